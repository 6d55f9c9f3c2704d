#include "framework/FileNameTypes.h"

using namespace Qt::Literals::StringLiterals;

namespace {

bool HasWildcard(QStringView pattern)
{
    return pattern.contains(u'*') || pattern.contains(u'?') || pattern.contains(u'[');
}

// The database's answer for a name that no pattern matches.
const QString kDefaultType = u"application/octet-stream"_s;

} // namespace

FileNameTypes::FileNameTypes()
{
    QStringList wildcards;
    for (const QMimeType &type : m_database.allMimeTypes()) {
        for (const QString &pattern : type.globPatterns()) {
            const QString lower = pattern.toLower();
            if (lower.startsWith(u"*.") && !HasWildcard(QStringView(lower).mid(2)))
                m_endings.insert(lower.mid(1));
            else if (!HasWildcard(lower))
                m_names.insert(lower);
            else
                wildcards << QRegularExpression::wildcardToRegularExpression(pattern);
        }
    }
    if (!wildcards.isEmpty())
        m_wildcards.emplace(wildcards.join(u'|'), QRegularExpression::CaseInsensitiveOption);
}

QString FileNameTypes::KnownEnding(const QString &fileName) const
{
    // A name ends with ".tar.gz" exactly when what follows one of its dots is ".tar.gz"; the
    // first such dot gives the longest ending.
    const QString lower = fileName.toLower();
    for (qsizetype dot = lower.indexOf(u'.'); dot >= 0; dot = lower.indexOf(u'.', dot + 1)) {
        if (m_endings.contains(lower.mid(dot)))
            return fileName.mid(dot);
    }
    return QString();
}

bool FileNameTypes::MatchesOtherPattern(const QString &fileName) const
{
    return m_names.contains(fileName.toLower()) || (m_wildcards && m_wildcards->match(fileName).hasMatch());
}

QString FileNameTypes::TypeOf(const QString &fileName)
{
    const QString ending = KnownEnding(fileName);
    const bool other = MatchesOtherPattern(fileName);
    if (ending.isEmpty() && !other)
        return kDefaultType;
    if (other)
        return m_database.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension).name();
    // The simple patterns that match a name are those that match its longest known ending:
    // when no other pattern matches either, a stand-in name with that ending has its type.
    // The ending keeps the name's letter case, since a few patterns heed it ("*.C").
    auto known = m_typeOfEnding.constFind(ending);
    if (known == m_typeOfEnding.constEnd()) {
        const QString standIn = u"x"_s + ending;
        known = m_typeOfEnding.insert(ending,
            MatchesOtherPattern(standIn) ? QString()
                                         : m_database.mimeTypeForFile(standIn, QMimeDatabase::MatchExtension).name());
    }
    if (known->isEmpty())
        return m_database.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension).name();
    return *known;
}
