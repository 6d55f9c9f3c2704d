#pragma once

#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QString>

class QMimeDatabase;

// The file-name patterns of the MIME database, held in a form that tells at once whether a
// name can match any of them. A name that matches none has the database's default type;
// asking the database itself would find that out the slow way, making a new regular
// expression for each of its wildcard patterns, which costs more than the rest of adding a
// row to the item list. A name that may match is left to the database, which gives the type.
class FileNamePatterns {
public:
    explicit FileNamePatterns(const QMimeDatabase &database);

    // False only when no pattern matches the name, letter case ignored.
    bool MayMatch(const QString &fileName) const;

private:
    // "*.tar.gz" as ".tar.gz", in lower case.
    QSet<QString> m_suffixes;
    // Whole names without wildcards ("makefile"), in lower case.
    QSet<QString> m_names;
    // The few others ("README*", "*~", "*.[1-9]").
    QList<QRegularExpression> m_wildcards;
};
