#pragma once

#include <QList>
#include <QString>

#include <array>
#include <utility>

// Every setting the program keeps, with its first-start default, in the order in which a
// first start stores them. Readers and writers name keys through this table only.
namespace Settings {

struct Setting {
    QString key;
    QString firstStartDefault;
};

inline const QString X = QStringLiteral("X");
inline const QString Y = QStringLiteral("Y");
inline const QString W = QStringLiteral("W");
inline const QString H = QStringLiteral("H");
inline const QString ColWidths = QStringLiteral("ColWidths");
inline const QString ConfirmShred = QStringLiteral("ConfirmShred");
inline const QString Save = QStringLiteral("Save");
inline const QString Passes = QStringLiteral("Passes");
inline const QString Random = QStringLiteral("Random");
inline const QString Rename = QStringLiteral("Rename");
inline const QString Date = QStringLiteral("Date");
inline const QString IgnoreFolders = QStringLiteral("IgnoreFolders");
inline const QString ShowFileNames = QStringLiteral("ShowFileNames");

// The stored texts of a Boolean.
QString TrueText();
QString FalseText();
QString BoolText(bool value);
// A stored text counts as on only when it equals the text of true.
bool IsOn(const QString &stored);
// A stored text counts as off for certain only when it equals the text of false.
bool IsOff(const QString &stored);

const std::array<Setting, 13> &All();

// The default of one key; "" for a key that is not in the table.
QString FirstStartDefault(const QString &key);
// Every key with its first-start default, in the table's order.
QList<std::pair<QString, QString>> FirstStartDefaults();

} // namespace Settings
