// manual-builder: turns the user manual's HTML source into the PDF that the
// program opens from Help > Help.
//
//   manual-builder <input.html> <output.pdf>
//
// Runs at build time with QT_QPA_PLATFORM=offscreen. The document is laid out
// with QTextDocument and paginated here (rather than with QTextDocument::print)
// so that the margins are ours, paragraphs, headings and small tables are not
// torn apart, every page holds the text of its own lines only, and every page
// gets a footer with the title and page number.

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QList>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QAbstractTextDocumentLayout>

#include <cmath>
#include <cstdio>

namespace {

const auto kTitle = QStringLiteral("Trevallonix Shredder User Manual");

int fail(const QString &message)
{
    std::fprintf(stderr, "manual-builder: %s\n", qPrintable(message));
    return 1;
}

qreal mmToDevice(qreal mm, int resolution)
{
    return mm / 25.4 * resolution;
}

int pageOf(qreal y, qreal pageHeight)
{
    return int(std::floor(y / pageHeight));
}

// Line positions are kept in 1/64 units: a line moved to the top of the next
// page may start a hair above that page's edge. A line belongs to the page that
// holds its middle.
int pageOfLine(const QTextBlock &block, const QRectF &blockBox, int line, qreal pageHeight)
{
    const QTextLine textLine = block.layout()->lineAt(line);
    return pageOf(blockBox.top() + textLine.y() + textLine.height() / 2, pageHeight);
}

// Whether the paragraph's lines stand on more than one page.
bool splitAcrossPages(const QTextBlock &block, const QRectF &blockBox, qreal pageHeight)
{
    const int lines = block.layout()->lineCount();
    return lines > 1
        && pageOfLine(block, blockBox, 0, pageHeight) != pageOfLine(block, blockBox, lines - 1, pageHeight);
}

// One unit of the page flow: a paragraph of the top level, or a whole table.
struct Unit {
    QTextBlock block;
    QTextTable *table = nullptr;
    QRectF box;
    bool leadIn = false; // a heading, or a paragraph ending with a colon
};

QList<Unit> unitsOf(QTextDocument &doc)
{
    QAbstractTextDocumentLayout *layout = doc.documentLayout();
    QList<Unit> units;
    for (auto it = doc.rootFrame()->begin(); !it.atEnd(); ++it) {
        Unit unit;
        if (QTextFrame *frame = it.currentFrame()) {
            unit.table = qobject_cast<QTextTable *>(frame);
            if (!unit.table)
                continue;
            unit.box = layout->frameBoundingRect(frame);
        } else {
            unit.block = it.currentBlock();
            unit.box = layout->blockBoundingRect(unit.block);
            unit.leadIn = unit.block.blockFormat().headingLevel() > 0
                || unit.block.text().trimmed().endsWith(u':');
        }
        units.append(unit);
    }
    return units;
}

bool hasBreakBefore(const Unit &unit)
{
    const QTextFormat::PageBreakFlags policy = unit.table
        ? unit.table->format().pageBreakPolicy()
        : unit.block.blockFormat().pageBreakPolicy();
    return policy.testFlag(QTextFormat::PageBreak_AlwaysBefore);
}

void breakBefore(const Unit &unit)
{
    if (unit.table) {
        QTextTableFormat format = unit.table->format();
        format.setPageBreakPolicy(format.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
        unit.table->setFormat(format);
    } else {
        QTextBlockFormat format = unit.block.blockFormat();
        format.setPageBreakPolicy(format.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(unit.block).setBlockFormat(format);
    }
}

// Makes one page break that the document needs, and answers whether it made
// one. Three rules, in document order:
// - a paragraph that fits in less than half a page is not split: the document
//   layout draws every line of a paragraph that touches the page being drawn,
//   so the lines of a split paragraph would go into both pages' text (hidden by
//   the clip, but found by search, copy and screen readers);
// - a table that fits on one page is not split: a split one repeats its
//   heading row, and its cells' lines would go into both pages' text;
// - a heading, or a paragraph that ends with a colon and so introduces what
//   follows, does not stand at the foot of a page without its text.
// The page then breaks before the unit, or before the headings and lead-in
// lines right above it, which go to the next page with it.
bool addOneBreak(QTextDocument &doc, qreal pageHeight, qreal keepBelow)
{
    const QList<Unit> units = unitsOf(doc);
    const auto atPageTop = [pageHeight](const Unit &unit) {
        return unit.box.top() - pageOf(unit.box.top(), pageHeight) * pageHeight < 1.0;
    };
    for (qsizetype i = 0; i < units.size(); ++i) {
        const Unit &unit = units.at(i);
        const int page = pageOf(unit.box.top(), pageHeight);
        bool move = false;
        if (unit.table) {
            move = unit.box.height() < pageHeight
                && pageOf(unit.box.bottom() - 1, pageHeight) != page;
        } else if (unit.box.height() < pageHeight / 2 && splitAcrossPages(unit.block, unit.box, pageHeight)) {
            move = true;
        } else if (unit.leadIn && i + 1 < units.size()) {
            move = pageOf(units.at(i + 1).box.top(), pageHeight) != page
                || unit.box.bottom() + keepBelow > (page + 1) * pageHeight;
        }
        if (!move)
            continue;
        qsizetype first = i;
        while (first > 0 && units.at(first - 1).leadIn && !atPageTop(units.at(first)))
            --first;
        if (atPageTop(units.at(first)) || hasBreakBefore(units.at(first)))
            continue; // moving would gain nothing
        breakBefore(units.at(first));
        return true;
    }
    return false;
}

void avoidAwkwardBreaks(QTextDocument &doc, qreal pageHeight, qreal keepBelow)
{
    // Each break moves everything after it, so the document is laid out
    // afresh and searched again from its start after every break. Setting the
    // page size again lays the whole document out at once; a format change by
    // itself would leave most of that work to a timer that never runs here.
    // Breaks are only ever added, so this ends.
    while (addOneBreak(doc, pageHeight, keepBelow))
        doc.setPageSize(doc.pageSize());
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);

    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3)
        return fail(QStringLiteral("usage: manual-builder <input.html> <output.pdf>"));
    const QString inputPath = args.at(1);
    const QString outputPath = args.at(2);

    QFile input(inputPath);
    if (!input.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1: %2").arg(inputPath, input.errorString()));
    const QString html = QString::fromUtf8(input.readAll());
    input.close();
    if (html.trimmed().isEmpty())
        return fail(QStringLiteral("%1 is empty").arg(inputPath));

    // Write to a temporary name and move it into place at the end, so that a
    // failed run never leaves a half-written help.pdf that looks up to date.
    const QString partialPath = outputPath + QStringLiteral(".part");
    QFile::remove(partialPath);

    constexpr int kResolution = 300;
    constexpr qreal kEdge = 0.5;
    QPdfWriter writer(partialPath);
    writer.setResolution(kResolution);
    writer.setTitle(kTitle);
    writer.setCreator(QStringLiteral("Trevallonix Shredder manual-builder"));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(20.0, 18.0, 20.0, 14.0), QPageLayout::Millimeter));

    QTextDocument doc;
    // Lay out in the writer's own units, so that point sizes come out as points.
    doc.documentLayout()->setPaintDevice(&writer);
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Noto Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(10.5);
    doc.setDefaultFont(font);
    doc.setDocumentMargin(0);
    doc.setHtml(html);
    if (doc.isEmpty() || doc.toPlainText().trimmed().isEmpty())
        return fail(QStringLiteral("%1 holds no text").arg(inputPath));

    const qreal footerHeight = mmToDevice(10.0, kResolution);
    const qreal pageWidth = writer.width();
    const qreal pageHeight = writer.height() - footerHeight;
    if (pageWidth <= 0 || pageHeight <= 0)
        return fail(QStringLiteral("page area is empty"));
    doc.setPageSize(QSizeF(pageWidth, pageHeight));
    avoidAwkwardBreaks(doc, pageHeight, mmToDevice(22.0, kResolution));

    const int pageCount = doc.pageCount();
    if (pageCount < 1)
        return fail(QStringLiteral("the document has no pages"));

    QPainter painter;
    if (!painter.begin(&writer)) {
        QFile::remove(partialPath);
        return fail(QStringLiteral("cannot write %1").arg(outputPath));
    }

    QFont footerFont = font;
    footerFont.setPointSizeF(8.0);
    const QColor footerColor(0x55, 0x55, 0x55);

    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    context.palette.setColor(QPalette::Link, QColor(0x1a, 0x4f, 0x8b));

    for (int page = 0; page < pageCount; ++page) {
        if (page > 0 && !writer.newPage()) {
            painter.end();
            QFile::remove(partialPath);
            return fail(QStringLiteral("cannot start page %1").arg(page + 1));
        }
        const QRectF view(0, page * pageHeight, pageWidth, pageHeight);
        painter.save();
        painter.setClipRect(QRectF(0, 0, pageWidth, pageHeight));
        painter.translate(0, -view.top());
        // A hair inside the page, so that a line that merely touches its
        // edge (see pageOfLine) is left to the page it belongs to.
        context.clip = view.adjusted(0, kEdge, 0, -kEdge);
        doc.documentLayout()->draw(&painter, context);
        painter.restore();

        const qreal ruleY = writer.height() - footerHeight + mmToDevice(3.0, kResolution);
        painter.setPen(QPen(footerColor, mmToDevice(0.2, kResolution)));
        painter.drawLine(QPointF(0, ruleY), QPointF(pageWidth, ruleY));
        painter.setFont(footerFont);
        const QRectF footer(0, ruleY, pageWidth, writer.height() - ruleY);
        painter.drawText(footer, Qt::AlignLeft | Qt::AlignVCenter, kTitle);
        painter.drawText(footer, Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("Page %1 of %2").arg(page + 1).arg(pageCount));
    }
    if (!painter.end()) {
        QFile::remove(partialPath);
        return fail(QStringLiteral("cannot finish %1").arg(outputPath));
    }

    if (QFileInfo(partialPath).size() <= 0) {
        QFile::remove(partialPath);
        return fail(QStringLiteral("nothing was written to %1").arg(outputPath));
    }
    if (QFile::exists(outputPath) && !QFile::remove(outputPath)) {
        QFile::remove(partialPath);
        return fail(QStringLiteral("cannot replace %1").arg(outputPath));
    }
    if (!QFile::rename(partialPath, outputPath)) {
        QFile::remove(partialPath);
        return fail(QStringLiteral("cannot move the PDF into place as %1").arg(outputPath));
    }
    return 0;
}
