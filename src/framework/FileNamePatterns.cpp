/*
 * Sorts the database's patterns once, at construction, by how cheaply a name can be tested against
 * them. Plain endings and whole names go into hash sets, and the rest become regular expressions.
 * MayMatch tries the sets first and runs the expressions only when both have failed.
 */
#include "framework/FileNamePatterns.h"

#include <QMimeDatabase>

namespace {

bool HasWildcard(QStringView pattern)
{
    return pattern.contains(u'*') || pattern.contains(u'?') || pattern.contains(u'[');
}

} // namespace

FileNamePatterns::FileNamePatterns(const QMimeDatabase &database)
{
    for (const QMimeType &type : database.allMimeTypes()) {
        for (const QString &pattern : type.globPatterns()) {
            const QString lower = pattern.toLower();
            // "*.tar.gz" has no wildcard after its first two characters and is kept as ".tar.gz";
            // "*.[1-9]" has one and becomes an expression.
            if (lower.startsWith(u"*.") && !HasWildcard(QStringView(lower).mid(2)))
                m_suffixes.insert(lower.mid(1));
            else if (!HasWildcard(lower))
                m_names.insert(lower);
            else
                m_wildcards.append(QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern),
                    QRegularExpression::CaseInsensitiveOption));
        }
    }
}

bool FileNamePatterns::MayMatch(const QString &fileName) const
{
    const QString lower = fileName.toLower();
    if (m_names.contains(lower))
        return true;
    // A name ends with ".tar.gz" exactly when what follows one of its dots is ".tar.gz".
    for (qsizetype dot = lower.indexOf(u'.'); dot >= 0; dot = lower.indexOf(u'.', dot + 1)) {
        // "a.tar.gz" is tried as ".tar.gz", then as ".gz".
        if (m_suffixes.contains(lower.mid(dot)))
            return true;
    }
    for (const QRegularExpression &wildcard : m_wildcards) {
        // The name goes in unlowered, since the expressions ignore letter case themselves.
        if (wildcard.match(fileName).hasMatch())
            return true;
    }
    return false;
}
