#include "framework/FileNameTypes.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

bool HasWildcard(QStringView pattern)
{
    return pattern.contains(u'*') || pattern.contains(u'?') || pattern.contains(u'[');
}

// The database's answer for a name that no pattern matches.
const QString kDefaultType = u"application/octet-stream"_s;

// Letter case folded one character at a time, as the expression matches without regard to it,
// into a string that may be reused from one name to the next.
void FoldInto(QStringView text, QString &folded)
{
    folded.resize(text.size());
    QChar *out = folded.data();
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = text[i].toCaseFolded();
}

// The name in lower case, into a string reused from one name to the next, for a name of ASCII
// characters alone, whose lower case is also their folded case; false for any other name.
bool AsciiLowerInto(QStringView text, QString &lower)
{
    lower.resize(text.size());
    QChar *out = lower.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80)
            return false;
        out[i] = QChar(c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c);
    }
    return true;
}

QString Folded(QStringView text)
{
    QString folded;
    FoldInto(text, folded);
    return folded;
}

// The patterns of every type as the files the database is made from list them ("globs2", one
// "weight:type:pattern[:flags]" a line), read in one go: asked type by type, the database
// reads and parses the description file of each of its several hundred types. A pattern
// listed there that the database does not use only sends the names it matches the slow way.
// Nothing when a folder of the database has no such file, when none holds the main
// description (the library then adds a database of its own) or when a line is not as expected.
std::optional<QStringList> PatternsFromGlobFiles()
{
    const QStringList folders
        = QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, u"mime"_s, QStandardPaths::LocateDirectory);
    bool mainDescription = false;
    QStringList patterns;
    for (const QString &folder : folders) {
        QFile globs(folder + u"/globs2"_s);
        if (!globs.open(QIODevice::ReadOnly))
            return std::nullopt;
        mainDescription = mainDescription || QFileInfo::exists(folder + u"/packages/freedesktop.org.xml"_s);
        const QList<QByteArray> lines = globs.readAll().split('\n');
        for (const QByteArray &line : lines) {
            if (line.isEmpty() || line.startsWith('#'))
                continue;
            const QList<QByteArray> fields = line.split(':');
            if (fields.size() < 3 || fields.size() > 4 || fields.at(2).isEmpty())
                return std::nullopt;
            // The mark that drops a type's patterns listed in other folders is no pattern; the
            // patterns it drops are kept, which only costs their names the slow way.
            if (fields.at(2) != "__NOGLOBS__")
                patterns << QString::fromUtf8(fields.at(2));
        }
    }
    if (!mainDescription)
        return std::nullopt;
    return patterns;
}

} // namespace

FileNameTypes::FileNameTypes()
{
    std::optional<QStringList> patterns = PatternsFromGlobFiles();
    if (!patterns) {
        patterns.emplace();
        for (const QMimeType &type : m_database.allMimeTypes())
            *patterns << type.globPatterns();
    }
    QStringList wildcards;
    QSet<QString> wildcardsSeen;
    for (const QString &pattern : std::as_const(*patterns)) {
        const QString lower = pattern.toLower();
        if (lower.startsWith(u"*.") && !HasWildcard(QStringView(lower).mid(2)))
            m_endings.insert(lower.mid(1));
        else if (!HasWildcard(lower))
            m_names.insert(lower);
        else if (!wildcardsSeen.contains(pattern)) {
            wildcardsSeen.insert(pattern);
            wildcards << QRegularExpression::wildcardToRegularExpression(pattern);
            AddWildcardHint(pattern);
        }
    }
    if (!wildcards.isEmpty())
        m_wildcards.emplace(wildcards.join(u'|'), QRegularExpression::CaseInsensitiveOption);
}

qsizetype FileNameTypes::KnownEndingAt(const QString &lower) const
{
    // A name ends with ".tar.gz" exactly when what follows one of its dots is ".tar.gz"; the
    // first such dot gives the longest ending. Each ending is looked up in place, not copied.
    for (qsizetype dot = lower.indexOf(u'.'); dot >= 0; dot = lower.indexOf(u'.', dot + 1)) {
        if (m_endings.contains(QString::fromRawData(lower.constData() + dot, lower.size() - dot)))
            return dot;
    }
    return -1;
}

void FileNameTypes::AddWildcardHint(const QString &pattern)
{
    // A pattern of "*", "?", "[...]" and plain characters; anything else (an escape, a class
    // left open, a negated class or a wide range) leaves the hints incomplete.
    WildcardHint hint;
    QString run;
    bool anyLast = false;
    qsizetype runStart = 0;
    const auto endRun = [&] {
        if (run.size() > hint.run.size()) {
            hint.run = run;
            hint.runBegins = runStart == 0;
        }
        run.clear();
    };
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == u'\\') {
            m_hintsComplete = false;
            return;
        }
        if (c == u'*' || c == u'?') {
            endRun();
            anyLast = true;
            hint.lastCharacters.clear();
            continue;
        }
        if (c == u'[') {
            endRun();
            const qsizetype close = pattern.indexOf(u']', i + 2);
            if (close < 0 || pattern.at(i + 1) == u'!' || pattern.at(i + 1) == u'^') {
                m_hintsComplete = false;
                return;
            }
            QString members;
            for (qsizetype k = i + 1; k < close; ++k) {
                if (k + 2 < close && pattern.at(k + 1) == u'-') {
                    const char16_t from = pattern.at(k).unicode();
                    const char16_t to = pattern.at(k + 2).unicode();
                    if (to < from || to - from > 255) {
                        m_hintsComplete = false;
                        return;
                    }
                    for (char32_t member = from; member <= to; ++member)
                        members += QChar(static_cast<char16_t>(member));
                    k += 2;
                } else {
                    members += pattern.at(k);
                }
            }
            anyLast = false;
            hint.lastCharacters = Folded(members);
            i = close;
            continue;
        }
        if (run.isEmpty())
            runStart = i;
        run += c;
        anyLast = false;
        hint.lastCharacters = Folded(QStringView(&c, 1));
    }
    endRun();
    hint.run = Folded(hint.run);
    if (anyLast)
        hint.lastCharacters.clear();
    for (const QChar c : std::as_const(hint.lastCharacters)) {
        if (c.unicode() < hint.lastAscii.size())
            hint.lastAscii.set(c.unicode());
    }
    m_hints << hint;
}

bool FileNameTypes::MayMatchWildcard(const QString &fileName, const QString *folded) const
{
    if (!m_hintsComplete)
        return true;
    if (fileName.isEmpty())
        return !m_hints.isEmpty();
    // Most names end with a character that rules most patterns out: the whole name is folded
    // only for a pattern that the last character leaves, into the same buffer each time.
    const QChar last = folded ? folded->back() : fileName.back().toCaseFolded();
    return std::any_of(m_hints.cbegin(), m_hints.cend(), [&](const WildcardHint &hint) {
        if (!hint.lastCharacters.isEmpty()
            && !(last.unicode() < hint.lastAscii.size() ? hint.lastAscii.test(last.unicode())
                                                        : hint.lastCharacters.contains(last)))
            return false;
        if (!folded) {
            FoldInto(fileName, m_folded);
            folded = &m_folded;
        }
        return hint.runBegins ? folded->startsWith(hint.run) : folded->contains(hint.run);
    });
}

bool FileNameTypes::MatchesOtherPattern(const QString &fileName, const QString &lower, bool lowerIsFolded) const
{
    return m_names.contains(lower)
        || (m_wildcards && MayMatchWildcard(fileName, lowerIsFolded ? &lower : nullptr)
            && m_wildcards->match(fileName).hasMatch());
}

QString FileNameTypes::TypeOf(const QString &fileName)
{
    // Every row of a long list asks for its name's type: the lower case of a plain name is
    // made in place, without a new string each time.
    const bool ascii = AsciiLowerInto(fileName, m_lower);
    if (!ascii)
        m_lower = fileName.toLower();
    const QString &lower = m_lower;
    const bool other = MatchesOtherPattern(fileName, lower, ascii);
    // A few capitals have a lower case two characters long (U+0130, "İ"): the lower-cased
    // name's places are then not the name's own, and the database is asked itself.
    if (other || lower.size() != fileName.size())
        return m_database.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension).name();
    const qsizetype endingAt = KnownEndingAt(lower);
    if (endingAt < 0)
        return kDefaultType;
    // The simple patterns that match a name are those that match its longest known ending:
    // when no other pattern matches either, a stand-in name with that ending has its type.
    // The ending keeps the name's letter case, since a few patterns heed it ("*.C").
    const QString ending = QString::fromRawData(fileName.constData() + endingAt, fileName.size() - endingAt);
    auto known = m_typeOfEnding.constFind(ending);
    if (known == m_typeOfEnding.constEnd()) {
        // The table keeps a copy of its own, not the name's characters.
        const QString standIn = u"x"_s + ending;
        known = m_typeOfEnding.insert(QString(ending.constData(), ending.size()),
            MatchesOtherPattern(standIn, standIn.toLower())
                ? QString()
                : m_database.mimeTypeForFile(standIn, QMimeDatabase::MatchExtension).name());
    }
    if (known->isEmpty())
        return m_database.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension).name();
    return *known;
}
