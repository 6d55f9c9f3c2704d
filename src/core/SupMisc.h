#pragma once

#include <QString>

// Text and path functions shared by the windows and the shredding engine. Paths are
// absolute POSIX paths; a folder's path from the file system ends with the separator.
namespace SupMisc {

// The path separator, "/".
QString SepChar();
// The count with its digits grouped by thousands ("1,234,567"), plus " Bytes" when asked.
QString ToBytes(qint64 count, bool withUnit);
// The thousands-grouped number alone, as ToBytes writes it.
QString FormatCount(qint64 count);
// The text in double quotes, nothing escaped.
QString QStr(const QString &text);
// The folder that holds the item the path names; with dropSeparator its path has no
// trailing separator.
QString GetFolderName(const QString &path, bool dropSeparator);
// Joins a folder path and a name with exactly one separator.
QString MakeFullFolderAndName(const QString &folder, const QString &name);
// The first character of the text, count times.
QString AnyString(const QString &text, int count);

} // namespace SupMisc
