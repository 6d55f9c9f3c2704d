// Interim message windows on QMessageBox, until the program's own windows are built.
#include "core/MessageWindows.h"

#include <QMessageBox>

using namespace Qt::Literals::StringLiterals;

namespace Globals {

bool AskUser(const QString &message)
{
    return QMessageBox::question(nullptr, u"Trevallonix Shredder"_s, message) == QMessageBox::Yes;
}

void ErrorMsg(const QString &message)
{
    QMessageBox::warning(nullptr, u"Trevallonix Shredder"_s, message);
}

void ErrorBox(const QString &message)
{
    QMessageBox::warning(nullptr, u"Trevallonix Shredder"_s, message);
}

void InfoBox(const QString &message)
{
    QMessageBox::information(nullptr, u"Trevallonix Shredder"_s, message);
}

} // namespace Globals
