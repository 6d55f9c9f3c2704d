#pragma once

#include <QString>

// Every question and error message the program puts before the user. Each returns only
// after the user has dismissed its modal window.
namespace Globals {

// A Yes/No question; true only when Yes was pressed.
bool AskUser(const QString &message);
// An error in the sheet-style message window.
void ErrorMsg(const QString &message);
// An error in the movable message window.
void ErrorBox(const QString &message);
// Information in the movable message window.
void InfoBox(const QString &message);

} // namespace Globals
