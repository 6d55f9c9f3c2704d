#pragma once

#include <QHash>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QSet>
#include <QString>

#include <bitset>
#include <optional>

// The MIME type of a file by its name alone, the answer of the MIME database given quickly.
// Asked itself, the database costs more than all the rest of adding a row to the item list:
// a name that matches none of its simple patterns makes it build a regular expression for
// each of its few wildcard patterns, and every answer is made up afresh. Here a name that
// matches no pattern at all has the default type at once, and a name whose type follows from
// its extension alone ("*.tar.gz", "*.C") gets the answer once given for that extension.
class FileNameTypes {
public:
    FileNameTypes();

    QString TypeOf(const QString &fileName);

private:
    // Where the longest ending of the lower-cased name that a simple pattern ("*.tar.gz")
    // names begins; -1 when there is none.
    qsizetype KnownEndingAt(const QString &lower) const;
    // Whether the name (lower: the same lower-cased, which may also be its folded case) is
    // matched by a whole-name pattern ("Makefile") or a wildcard one ("README*", "*~"), which
    // the ending alone does not decide.
    bool MatchesOtherPattern(const QString &fileName, const QString &lower, bool lowerIsFolded = false) const;
    // Whether some wildcard pattern may match the name: a name that lacks the longest run of
    // plain characters of every pattern, or ends with a character none of them can end with,
    // needs no regular expression (which costs more than all the rest of finding its type).
    // The name's folded case is given where it is known already.
    bool MayMatchWildcard(const QString &fileName, const QString *folded = nullptr) const;
    void AddWildcardHint(const QString &pattern);

    QMimeDatabase m_database;
    // The endings of the simple patterns, ".tar.gz" for "*.tar.gz", in lower case.
    QSet<QString> m_endings;
    // Whole names without wildcards ("makefile"), in lower case.
    QSet<QString> m_names;
    // The wildcard patterns ("README*", "*~", "*.[1-9]") as one expression; none when the
    // database has no such pattern.
    std::optional<QRegularExpression> m_wildcards;
    // What each wildcard pattern needs of a name, case-folded as the expression ignores
    // letter case: the longest run of plain characters it holds (and whether the pattern
    // begins with it), and the characters it may end with (empty for any).
    struct WildcardHint {
        QString run;
        bool runBegins = false;
        QString lastCharacters;
        // The ASCII ones among them, one bit each: every name's last character is looked up.
        std::bitset<128> lastAscii;
    };
    QList<WildcardHint> m_hints;
    // A pattern was too unusual to tell what it needs: every name is tried against them all.
    bool m_hintsComplete = true;
    // The name MayMatchWildcard last folded, and the name TypeOf last lower-cased.
    mutable QString m_folded;
    QString m_lower;
    // The type of each ending asked for so far; empty when a stand-in name with the ending
    // would itself match another pattern, and the database is asked for each name.
    QHash<QString, QString> m_typeOfEnding;
};
