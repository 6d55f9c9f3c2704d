/*
 * Lets a line edit answer editing menu items by name, each carried out by the matching QLineEdit
 * slot.
 */
#include "framework/TextField.h"

TextField::TextField(QWidget *parent)
    : Control<QLineEdit>(parent)
{
    // textChanged also fires for SetText, so TextChange does not tell typing from program changes.
    connect(this, &QLineEdit::textChanged, this, &TextField::TextChange);
}

bool TextField::HandlesMenuAction(const QString &itemName) const
{
    using namespace Qt::Literals::StringLiterals;
    // Keep these names the same as the branches in RaiseMenuAction.
    static const QStringList editing{u"EditUndo"_s, u"EditCut"_s, u"EditCopy"_s, u"EditPaste"_s, u"EditClear"_s,
        u"EditSelectAll"_s};
    return editing.contains(itemName);
}

bool TextField::RaiseMenuAction(const QString &itemName)
{
    using namespace Qt::Literals::StringLiterals;
    if (itemName == u"EditUndo"_s)
        undo();
    else if (itemName == u"EditCut"_s)
        cut();
    else if (itemName == u"EditCopy"_s)
        copy();
    else if (itemName == u"EditPaste"_s)
        paste();
    else if (itemName == u"EditClear"_s)
        del();
    else if (itemName == u"EditSelectAll"_s)
        selectAll();
    else
        return false;
    // True means the name was known, even if there was nothing to undo or cut.
    return true;
}
