#pragma once

#include <QFont>
#include <QHash>
#include <QStyledItemDelegate>
#include <QTextLayout>

#include <memory>

// Draws a Listbox's cells exactly as Qt's own delegate does, with less work for the texts.
// Qt lays out a cell's text five times for one drawing (three times to place it, once to
// elide it, once to draw it); a list scrolled to each row in turn during a run draws a few
// dozen cells 25 times a second. Here the style draws the cell without its text, and the text
// is laid out once and drawn where the style would have drawn it; the layout is kept for the
// next drawing of the same text in a cell of the same size (a column of one folder, repeated
// row after row). Only where the style is known to draw the text that way; any other style,
// and any text that needs more than one line, goes Qt's own way.
class ListboxDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ListboxDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    struct TextKey {
        QString text;
        QFont font;
        int width;
        int height;
        int alignment;
        int direction;
        int elideMode;
        bool operator==(const TextKey &other) const = default;
    };
    friend size_t qHash(const TextKey &key, size_t seed);
    // A text laid out for a cell's text area, and where its top left goes within that area.
    struct LaidText {
        std::unique_ptr<QTextLayout> layout;
        QPointF offset;
    };

    static bool DrawsTextLikeStyle(const QStyleOptionViewItem &option, const QStyle *style);
    const LaidText &Laid(const QStyleOptionViewItem &option, const QRect &textArea) const;

    mutable QHash<TextKey, std::shared_ptr<const LaidText>> m_laid;
};
