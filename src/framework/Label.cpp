/*
 * Draws static text either through QLabel, when it is one line, or through its own wrapping and
 * painting when multiline. New one-line text may be held back until the window draws, while
 * multiline text is set at once because its truncation must be known straight away. WrapLines is
 * the shared layout step: painting uses the lines it returns, and UpdateTruncation uses the
 * truncation flag it sets to manage the help tag. The colour asked for is kept apart from the
 * palette, so it can be worked out again when the theme changes.
 */
#include "framework/Label.h"

#include "framework/ThemeColors.h"

#include <QApplication>

#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>

#include <utility>

using namespace Qt::Literals::StringLiterals;

Label::Label(QWidget *parent)
    : Control<QLabel>(parent)
{
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void Label::SetText(const QString &text)
{
    // A label that wraps its text answers Truncated and shows its help tag for the text it
    // was given: its text is laid out at once.
    if (!m_multiline && Window::ShowsLater(this)) {
        // Only the first held-back text registers with the window; later ones just replace
        // m_pendingText, so the last one set is shown.
        if (!m_textPending) {
            if (text == this->text())
                return;
            m_textPending = true;
            Window::ShowWhenDrawn(this, this);
        }
        m_pendingText = text;
        return;
    }
    // Text held back earlier is dropped here, so a later ShowPending cannot overwrite the newer
    // text.
    m_textPending = false;
    m_pendingText.clear();
    setText(text);
    UpdateTruncation();
}

void Label::ShowPending()
{
    if (!m_textPending)
        return;
    m_textPending = false;
    setText(std::exchange(m_pendingText, QString()));
    UpdateTruncation();
    // Drawn anew even when the text came back to the one shown: Refresh relies on it.
    update();
}

void Label::SetTextAlign(int align)
{
    Qt::Alignment horizontal = Qt::AlignLeft;
    if (align == 2)
        horizontal = Qt::AlignHCenter;
    else if (align == 3)
        horizontal = Qt::AlignRight;
    // Vertical placement depends on the mode, so SetMultiline has to set it again while keeping
    // the horizontal part.
    setAlignment(horizontal | (m_multiline ? Qt::AlignTop : Qt::AlignVCenter));
}

void Label::SetMultiline(bool multiline)
{
    // Done before the mode changes, so that the layout below measures the newest text rather than
    // the one still shown.
    ShowPending();
    m_multiline = multiline;
    setWordWrap(multiline);
    setAlignment((alignment() & Qt::AlignHorizontal_Mask) | (multiline ? Qt::AlignTop : Qt::AlignVCenter));
    UpdateTruncation();
    update();
}

QList<Label::WrappedLine> Label::WrapLines()
{
    const QRect area = contentsRect();
    QString text = this->text();
    // QTextLayout breaks lines at the separator, not at a newline. One character replaces one, so
    // the offsets stay valid.
    text.replace(u'\n', QChar::LineSeparator);
    QTextOption option(alignment() & Qt::AlignHorizontal_Mask);
    // Paths hold no blanks: they break where they must rather than run past the edge.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QTextLayout layout(text, font());
    layout.setTextOption(option);
    struct Laid {
        int start;
        int length;
        qreal height;
    };
    QList<Laid> laid;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(area.width());
        laid.append({line.textStart(), line.textLength(), line.height()});
    }
    layout.endLayout();

    qsizetype fit = 0;
    qreal y = 0;
    while (fit < laid.size() && y + laid.at(fit).height <= area.height())
        y += laid.at(fit++).height;
    // A label lower than one line still shows its first line.
    if (fit == 0 && !laid.isEmpty())
        fit = 1;
    m_truncated = fit < laid.size();

    QList<WrappedLine> lines;
    y = 0;
    for (qsizetype i = 0; i < fit; ++i) {
        QString shown = text.mid(laid.at(i).start, laid.at(i).length);
        if (m_truncated && i == fit - 1) {
            // The rest does not fit: the last visible line ends in an ellipsis to say so.
            shown = text.mid(laid.at(i).start).replace(QChar::LineSeparator, u' ');
            shown = QFontMetricsF(font()).elidedText(shown, Qt::ElideRight, area.width());
        }
        lines.append({shown.remove(QChar::LineSeparator), y});
        y += laid.at(i).height;
    }
    return lines;
}

void Label::UpdateTruncation()
{
    if (!m_multiline)
        return;
    // Saved first because WrapLines overwrites m_truncated; the help tag is cleared only when the
    // text goes from truncated to fitting.
    const bool before = m_truncated;
    WrapLines();
    if (m_truncated)
        setToolTip(text());
    else if (before)
        setToolTip(QString());
}

void Label::paintEvent(QPaintEvent *event)
{
    if (!m_multiline) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    const QRect area = contentsRect();
    const QFontMetricsF metrics(font());
    const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
    for (const WrappedLine &line : WrapLines()) {
        qreal x = area.x();
        const qreal width = metrics.horizontalAdvance(line.text);
        if (horizontal & Qt::AlignHCenter)
            x += (area.width() - width) / 2;
        else if (horizontal & Qt::AlignRight)
            x += area.width() - width;
        // drawText places the baseline, hence the ascent added to the line's top.
        painter.drawText(QPointF(x, area.y() + line.y + metrics.ascent()), line.text);
    }
}

void Label::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    UpdateTruncation();
}

void Label::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    emit MouseDown(at.x(), at.y());
    QLabel::mousePressEvent(event);
}

void Label::SetTextSize(int size)
{
    QFont f = font();
    f.setPixelSize(size);
    setFont(f);
    // Size and weight change the text's measurements, so the lines are wrapped again.
    UpdateTruncation();
}

void Label::SetBold(bool bold)
{
    QFont f = font();
    f.setBold(bold);
    setFont(f);
    UpdateTruncation();
}

void Label::SetUnderline(bool underline)
{
    QFont f = font();
    f.setUnderline(underline);
    setFont(f);
}

QColor Label::TextColor() const
{
    // May differ from the colour given to SetTextColor, since the palette holds the readable
    // counterpart.
    return palette().color(QPalette::WindowText);
}

void Label::SetTextColor(const QColor &color)
{
    m_textColor = color;
    ApplyTextColor();
}

void Label::ApplyTextColor()
{
    if (!m_textColor)
        return;
    // setPalette sends a PaletteChange back to changeEvent; the flag keeps that from calling this
    // method again without end.
    m_applyingColor = true;
    QPalette p = palette();
    // Starts from the requested colour and the application's palette, not the label's own, so
    // repeated theme changes do not build on an earlier adjustment.
    p.setColor(QPalette::WindowText, ThemeColors::ReadableText(*m_textColor, QApplication::palette(this)));
    setPalette(p);
    m_applyingColor = false;
}

void Label::changeEvent(QEvent *event)
{
    // The desktop's theme changed, or the window's: the text colour follows it.
    if (event->type() == QEvent::PaletteChange && !m_applyingColor)
        ApplyTextColor();
    Control<QLabel>::changeEvent(event);
}

void Label::enterEvent(QEnterEvent *event)
{
    emit MouseEnter();
    Control<QLabel>::enterEvent(event);
}

void Label::leaveEvent(QEvent *event)
{
    emit MouseExit();
    Control<QLabel>::leaveEvent(event);
}
