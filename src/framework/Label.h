#pragma once

#include "framework/Control.h"
#include "framework/PendingDisplay.h"

#include <QLabel>

#include <optional>

// Static text: one line, or with SetMultiline several lines wrapped inside the label.
class Label : public Control<QLabel>, public PendingDisplay {
    Q_OBJECT
public:
    explicit Label(QWidget *parent = nullptr);

    QString Text() const { return m_textPending ? m_pendingText : text(); }
    // During a loop that hands over to the event loop, a one-line label lays its new text out
    // and tells it to accessibility clients when its window next draws (PendingDisplay).
    void SetText(const QString &text);
    void ShowPending() override;
    bool Pending() const override { return m_textPending; }
    // 0 default (left), 1 left, 2 centre, 3 right.
    void SetTextAlign(int align);
    // Wraps the text at word boundaries (inside a word only when it is wider than the label)
    // from the top of the label. Text that does not fit ends in "…" on the last line that
    // fits, and the whole text becomes the label's help tag.
    void SetMultiline(bool multiline);
    bool Multiline() const { return m_multiline; }
    // Whether the last SetText (or resize) left text out of the visible lines.
    bool Truncated() const { return m_truncated; }
    // Text size in the window's text unit, the pixel, as the controls' geometry is.
    void SetTextSize(int size);
    void SetBold(bool bold);
    void SetUnderline(bool underline);
    // The colour the text is drawn in.
    QColor TextColor() const;
    // The text colour on a light theme; a dark theme gets a readable counterpart of it.
    void SetTextColor(const QColor &color);

signals:
    // A mouse button went down on the label (x and y inside it).
    void MouseDown(int x, int y);
    // The pointer came over the label, or left it.
    void MouseEnter();
    void MouseExit();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct WrappedLine {
        QString text;
        qreal y;
    };
    bool m_textPending = false;
    QString m_pendingText;
    // The lines that fit, the last one elided when text is left over.
    QList<WrappedLine> WrapLines();
    void UpdateTruncation();
    void ApplyTextColor();

    bool m_multiline = false;
    bool m_truncated = false;
    std::optional<QColor> m_textColor;
    bool m_applyingColor = false;
};
