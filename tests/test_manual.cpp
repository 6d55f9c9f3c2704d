// The built user manual: its text, as a PDF reader extracts it for search, copy and screen
// readers, holds every word of the source once, page breaks notwithstanding.
#include "framework/ResourcesFolder.h"

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The words of a text, counted. Ligatures and other compatibility forms are taken apart, and
// hyphens are dropped, since the extractor joins a word hyphenated at a line's end.
QHash<QString, int> Words(const QString &text)
{
    QHash<QString, int> words;
    const QString plain = text.normalized(QString::NormalizationForm_KC).simplified();
    static const QRegularExpression listNumber(u"^\\d+\\.$"_s);
    for (QString word : plain.split(u' ', Qt::SkipEmptyParts)) {
        // The source's plain text has no list numbers; the pages show them.
        if (listNumber.match(word).hasMatch())
            continue;
        word.remove(u'-');
        if (!word.isEmpty())
            ++words[word];
    }
    return words;
}

// The words counted more often in one text than in the other, with the difference.
QStringList Surplus(const QHash<QString, int> &more, const QHash<QString, int> &fewer)
{
    QStringList surplus;
    for (auto it = more.constBegin(); it != more.constEnd(); ++it) {
        if (const int extra = it.value() - fewer.value(it.key()); extra > 0)
            surplus << u"%1 (%2x)"_s.arg(it.key()).arg(extra);
    }
    surplus.sort();
    return surplus;
}

} // namespace

TEST(Manual, EveryWordOfTheSourceIsInThePdfTextOnce)
{
    const QString pdftotext = QStandardPaths::findExecutable(u"pdftotext"_s);
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const QString pdf = QFile::decodeName(ResourcesFolder()->Child(u"help.pdf"_s).NativePath());
    ASSERT_TRUE(QFile::exists(pdf));

    QFile source(QStringLiteral(MANUAL_SOURCE));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QTextDocument document;
    document.setHtml(QString::fromUtf8(source.readAll()));

    QProcess extract;
    extract.start(pdftotext, {u"-enc"_s, u"UTF-8"_s, pdf, u"-"_s});
    ASSERT_TRUE(extract.waitForFinished(30000));
    ASSERT_EQ(extract.exitCode(), 0) << extract.readAllStandardError().constData();
    QString pages = QString::fromUtf8(extract.readAllStandardOutput());
    // Each page's footer: the title and the page number.
    static const QRegularExpression footer(u"Trevallonix Shredder User Manual\\s+Page \\d+ of \\d+"_s);
    const qsizetype pageCount = pages.count(footer);
    ASSERT_GT(pageCount, 1) << "the manual has page breaks to cross";
    pages.replace(footer, u" "_s);

    const QHash<QString, int> expected = Words(document.toPlainText());
    const QHash<QString, int> found = Words(pages);
    const QStringList repeated = Surplus(found, expected);
    EXPECT_TRUE(repeated.isEmpty()) << "in the PDF's text more often than in the manual: "
                                    << qPrintable(repeated.join(u", "_s));
    const QStringList missing = Surplus(expected, found);
    EXPECT_TRUE(missing.isEmpty()) << "missing from the PDF's text: " << qPrintable(missing.join(u", "_s));
}
