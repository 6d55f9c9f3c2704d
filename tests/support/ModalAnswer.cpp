/*
 * Answers modal windows from inside the event loop that runs while they are open. A test queues
 * the answer first and opens the window afterwards, since the opening call may not return until
 * the window closes. The button and question helpers only supply an action; the waiting is shared.
 */
#include "support/ModalAnswer.h"

#include "core/AskWindow.h"
#include "framework/Label.h"
#include "framework/PushButton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Looks every 10 ms and runs the action at most once. The window is checked before the deadline,
// so one that is up at the last look is still answered; after that it gives up silently.
void Poll(std::shared_ptr<std::function<void(QWidget *)>> action, QDeadlineTimer deadline)
{
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
        (*action)(modal);
        return;
    }
    if (deadline.hasExpired())
        return;
    QTimer::singleShot(10, [action, deadline] { Poll(action, deadline); });
}

} // namespace

void AnswerNextModal(std::function<void(QWidget *)> action, int timeoutMs)
{
    auto shared = std::make_shared<std::function<void(QWidget *)>>(std::move(action));
    // The deadline starts when the event loop first runs this timer, not at the call.
    QTimer::singleShot(0, [shared, timeoutMs] { Poll(shared, QDeadlineTimer(timeoutMs)); });
}

void PressInNextModal(const QString &buttonTextOrName, int timeoutMs)
{
    AnswerNextModal(
        [buttonTextOrName](QWidget *modal) {
            for (QAbstractButton *button : modal->findChildren<QAbstractButton *>()) {
                QString text = button->text();
                // Drops the shortcut marker, so a button labelled "&Stop" matches "Stop".
                text.remove(QLatin1Char('&'));
                if (text == buttonTextOrName || button->objectName() == buttonTextOrName) {
                    QTest::mouseClick(button, Qt::LeftButton);
                    // The click may close the window, so its other buttons are not touched
                    // afterwards.
                    return;
                }
            }
        },
        timeoutMs);
}

void AnswerQuestion(const QString &button, QString *question, int timeoutMs)
{
    // The question pointer is written later, so its target must outlive the wait. A modal window
    // of another kind uses up the answer and leaves the text unset.
    AnswerNextModal(
        [button, question](QWidget *modal) {
            auto *ask = qobject_cast<AskWindow *>(modal);
            if (!ask)
                return;
            *question = ask->stMsg()->Text();
            QTest::mouseClick(button == QStringLiteral("Yes") ? ask->btnYes() : ask->btnNo(), Qt::LeftButton);
        },
        timeoutMs);
}

bool WaitForNoModal(int timeoutMs)
{
    return QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, timeoutMs);
}
