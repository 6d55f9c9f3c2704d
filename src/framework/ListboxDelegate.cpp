/*
 * Paints an item view's cell either wholly through the style or in two passes: the style draws
 * everything but the text, then a cached text layout is drawn on top. paint fills in the cell's
 * option first, since the choice between the two ways looks at the cell's text, features and
 * state. The layouts live in m_laid, which the const painting methods fill as they go, so cells
 * with equal text, font, area size and alignment share one entry.
 */
#include "framework/ListboxDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QTextLine>

using namespace Qt::Literals::StringLiterals;

// Takes in every field that operator== compares; a field added to TextKey must be added here too,
// or keys differing only in it all collide.
size_t qHash(const ListboxDelegate::TextKey &key, size_t seed)
{
    return qHashMulti(seed, key.text, key.font, key.width, key.height, key.alignment, key.direction, key.elideMode);
}

ListboxDelegate::ListboxDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

// Expects an option already filled by initStyleOption. False is the cautious answer: paint then
// leaves the whole cell, text included, to the style.
bool ListboxDelegate::DrawsTextLikeStyle(const QStyleOptionViewItem &option, const QStyle *style)
{
    // The common style's item drawing, which Fusion uses unchanged: its text area does not
    // depend on the text when the decoration sits beside the text and is shown selected.
    if (!style || style->metaObject()->className() != "QFusionStyle"_ba)
        return false;
    if ((option.features & QStyleOptionViewItem::WrapText) || !option.showDecorationSelected
        || (option.state & QStyle::State_Editing))
        return false;
    if (option.decorationPosition != QStyleOptionViewItem::Left
        && option.decorationPosition != QStyleOptionViewItem::Right)
        return false;
    // One line of text, elided as a whole: no breaks, no alternative lengths.
    for (const QChar c : option.text) {
        const char16_t u = c.unicode();
        if (u == u'\n' || u == u'\r' || u == 0x9c || u == QChar::LineSeparator || u == QChar::ParagraphSeparator)
            return false;
    }
    return true;
}

// The reference points into m_laid and holds only until the next call, which may empty the cache.
const ListboxDelegate::LaidText &ListboxDelegate::Laid(const QStyleOptionViewItem &option, const QRect &textArea) const
{
    // Colours are not part of the key because the pen is set at drawing time, so a selected and an
    // unselected cell can share a layout.
    const TextKey key{option.text, option.font, textArea.width(), textArea.height(),
        static_cast<int>(option.displayAlignment), static_cast<int>(option.direction),
        static_cast<int>(option.textElideMode)};
    if (const auto found = m_laid.constFind(key); found != m_laid.constEnd())
        return **found;
    // Texts seen lately: a long list rarely shows more than a few hundred cells between two
    // changes of its columns.
    constexpr qsizetype kKept = 512;
    // Reached only on a miss, so a hit never empties the cache, and it never holds more than 512
    // entries.
    if (m_laid.size() >= kKept)
        m_laid.clear();

    QTextOption textOption;
    textOption.setWrapMode(QTextOption::ManualWrap);
    textOption.setTextDirection(option.direction);
    textOption.setAlignment(QStyle::visualAlignment(option.direction, option.displayAlignment));
    const auto layOut = [&](const QString &text) {
        auto layout = std::make_unique<QTextLayout>(text, option.font);
        layout->setTextOption(textOption);
        // Keeps the shaped glyphs after endLayout, so that later drawings need not shape the text
        // again.
        layout->setCacheEnabled(true);
        layout->beginLayout();
        QTextLine line = layout->createLine();
        if (line.isValid()) {
            line.setLineWidth(textArea.width());
            line.setPosition(QPointF(0, 0));
        }
        layout->endLayout();
        return layout;
    };

    auto laid = std::make_shared<LaidText>();
    laid->layout = layOut(option.text);
    // Placed by the height of the whole text, elided or not.
    const QRect placed = QStyle::alignedRect(Qt::LayoutDirectionAuto, option.displayAlignment,
        laid->layout->boundingRect().size().toSize(), textArea);
    // Only the vertical shift is kept, as the line's own alignment places the text sideways: a
    // centred text 16 high in an area 20 high gets 10 - 8 = 2.
    laid->offset = QPointF(0, placed.top() - textArea.top());
    // A text 140 wide in an area of 100 is laid out again in its elided form, while the offset
    // from the full text stays.
    if (laid->layout->lineCount() > 0 && laid->layout->lineAt(0).naturalTextWidth() > textArea.width())
        laid->layout = layOut(QFontMetrics(option.font).elidedText(option.text, option.textElideMode, textArea.width()));
    return **m_laid.insert(key, std::move(laid));
}

void ListboxDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QWidget *widget = cell.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    if (cell.text.isEmpty() || !DrawsTextLikeStyle(cell, style)) {
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
        return;
    }

    // A second copy, because cell must keep its text for Laid.
    QStyleOptionViewItem withoutText = cell;
    withoutText.text.clear();
    withoutText.features &= ~QStyleOptionViewItem::HasDisplay;
    style->drawControl(QStyle::CE_ItemViewItem, &withoutText, painter, widget);

    // The inset applies on both sides: with a metric of 2 the margin is 3, and a text rectangle
    // 100 wide leaves 94.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textArea
        = style->subElementRect(QStyle::SE_ItemViewItemText, &withoutText, widget).adjusted(margin, 0, -margin, 0);
    // Disabled takes precedence over inactive.
    QPalette::ColorGroup group = (cell.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(cell.state & QStyle::State_Active))
        group = QPalette::Inactive;
    const LaidText &laid = Laid(cell, textArea);
    // The clip and pen set below must not carry over to whatever the painter draws next.
    painter->save();
    painter->setClipRect(cell.rect);
    painter->setPen(cell.palette.color(
        group, (cell.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
    laid.layout->draw(painter, textArea.topLeft() + laid.offset);
    painter->restore();
}
