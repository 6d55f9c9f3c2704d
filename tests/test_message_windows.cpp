/*
 * Raises the program's modal message windows through the Globals functions and checks what the
 * user sees and how each window is answered. Such a call returns only once its window has been
 * answered, so a test hands AnswerNextModal a callback first. The callback gets the open window,
 * records it in a Seen by way of Look, and then clicks a button or presses a key. The checks on
 * the Seen follow after the call, and WaitForNoModal separates one message from the next.
 */
#include "core/AskWindow.h"
#include "core/MessageWindows.h"
#include "core/NotifyBoxWindow.h"
#include "core/NotifyWindow.h"
#include "core/Pictures.h"
#include "framework/Canvas.h"
#include "framework/Label.h"
#include "framework/PushButton.h"
#include "framework/Screen.h"
#include "support/ModalAnswer.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// GoogleTest finds this by argument-dependent lookup in the namespace of QPoint, so it has to stay
// outside the anonymous namespace below. With it a failed position check prints as (766, 467).
inline void PrintTo(const QPoint &point, std::ostream *out)
{
    *out << '(' << point.x() << ", " << point.y() << ')';
}

namespace {

// What the user saw in a message window before answering it.
struct Seen {
    QString className;
    QString title;
    QString text;
    // The picture's cacheKey; 0 is also what Qt gives for a null picture.
    qint64 pictureKey = 0;
    QSize size;
    // This default and the next two differ from what the tests expect, so a Seen that was never
    // filled fails their checks.
    bool fixedSize = false;
    bool closeButton = true;
    int frameType = -1;
    bool truncated = false;
    QPoint topLeft;
};

// Copies everything out by value, because the window may be gone once it is answered. A modal that
// is not a W yields an untouched Seen, whose empty className fails a caller that checks it. The
// name comes from the object's own meta-object, so W may be a base class and the actual class is
// still reported.
template <class W> Seen Look(QWidget *modal)
{
    Seen seen;
    auto *window = qobject_cast<W *>(modal);
    if (!window)
        return seen;
    seen.className = QString::fromLatin1(window->metaObject()->className());
    seen.title = window->Title();
    seen.text = window->stMsg()->Text();
    // Unaltered copies of a Qt picture share their key, so equal keys mean the same picture
    // without comparing pixels.
    seen.pictureKey = window->Canvas1()->Backdrop().cacheKey();
    seen.size = QSize(window->Width(), window->Height());
    seen.fixedSize = window->minimumSize() == window->maximumSize();
    seen.closeButton = window->windowFlags().testFlag(Qt::WindowCloseButtonHint);
    seen.frameType = window->FrameType();
    seen.truncated = window->stMsg()->Truncated();
    seen.topLeft = QPoint(window->Left(), window->Top());
    return seen;
}

// Where a window of this size stands when centred on the main screen.
QPoint CentredOnMainScreen(QSize size)
{
    // Integer division drops a half: a width of 387 on 1920 gives 1533 / 2 = 766. The screen's
    // Left and Top are added because its available area need not begin at 0.
    const ScreenInfo screen = Screen(0);
    return QPoint(screen.Left + (screen.AvailableWidth - size.width()) / 2,
        screen.Top + (screen.AvailableHeight - size.height()) / 2);
}

// A window of the program, active off the screen's centre, as the main window may be when a
// message comes.
class ActiveElsewhere {
public:
    // The centre of this frame is at 105, 55, so a message centred on the active window instead of
    // the screen would fail the topLeft checks.
    ActiveElsewhere() { m_window.setGeometry(5, 5, 200, 100); }
    void Activate()
    {
        m_window.show();
        m_window.activateWindow();
        // Activation is asynchronous; without the wait the message could come while this window is
        // not yet active, and its position would prove nothing.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m_window));
    }

private:
    QWidget m_window;
};

// Presses a key where the keyboard focus is in the modal window.
void PressKey(QWidget *modal, Qt::Key key)
{
    // A real key press goes to the focused widget, such as a button, so the key is sent there if
    // it lies inside the modal. With no focus, or with the focus in another window, the modal
    // itself gets the key.
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus && modal->isAncestorOf(focus) ? focus : modal, key);
}

// Matches the whole caption, including any mnemonic ampersand, and searches nested children too.
// Returns nullptr when no button fits.
QPushButton *Button(QWidget *modal, const QString &caption)
{
    for (QPushButton *button : modal->findChildren<QPushButton *>()) {
        if (button->text() == caption)
            return button;
    }
    return nullptr;
}

} // namespace

TEST(MessageWindows, QuestionIsAnsweredOnlyByItsButtons)
{
    ActiveElsewhere activeWindow;
    // A null picture has the key 0, so without this check a missing picture would pass as equal to
    // an empty backdrop.
    ASSERT_FALSE(help_48().isNull()) << "the pictures are copied beside the test programs";
    struct Case {
        const char *what;
        std::function<void(QWidget *)> answer;
        bool expected;
    };
    const Case cases[] = {
        {"Yes", [](QWidget *modal) { QTest::mouseClick(Button(modal, u"Yes"_s), Qt::LeftButton); }, true},
        {"No", [](QWidget *modal) { QTest::mouseClick(Button(modal, u"No"_s), Qt::LeftButton); }, false},
        {"Return and Escape, then Yes",
            [](QWidget *modal) {
                PressKey(modal, Qt::Key_Return);
                PressKey(modal, Qt::Key_Enter);
                PressKey(modal, Qt::Key_Escape);
                PressKey(modal, Qt::Key_Space);
                // The window is still open only if none of the keys closed it. A key taken as No
                // would make AskUser return false here, against the expected true.
                if (modal->isVisible())
                    QTest::mouseClick(Button(modal, u"Yes"_s), Qt::LeftButton);
            },
            true},
        {"Return and Escape, then No",
            [](QWidget *modal) {
                PressKey(modal, Qt::Key_Return);
                PressKey(modal, Qt::Key_Escape);
                // The mirror of the case before: a Return or Escape taken as Yes shows up only
                // where false is expected.
                if (modal->isVisible())
                    QTest::mouseClick(Button(modal, u"No"_s), Qt::LeftButton);
            },
            false},
        {"closed by the desktop", [](QWidget *modal) { modal->close(); }, false},
    };
    for (const Case &c : cases) {
        // Done anew for each case, since the activation may have moved when the last message
        // closed.
        activeWindow.Activate();
        Seen seen;
        AnswerNextModal([&](QWidget *modal) {
            seen = Look<AskWindow>(modal);
            c.answer(modal);
        });
        EXPECT_EQ(Globals::AskUser(u"Are you sure you want to shred \"notes.txt\"?"_s), c.expected) << c.what;
        EXPECT_TRUE(WaitForNoModal()) << c.what;
        EXPECT_EQ(seen.className, u"AskWindow"_s) << c.what;
        EXPECT_EQ(seen.title, u"Trevallonix Shredder"_s);
        EXPECT_EQ(seen.text, u"Are you sure you want to shred \"notes.txt\"?"_s);
        EXPECT_EQ(seen.pictureKey, help_48().cacheKey());
        EXPECT_EQ(seen.size, QSize(387, 114));
        EXPECT_EQ(seen.topLeft, CentredOnMainScreen(seen.size));
        EXPECT_TRUE(seen.fixedSize);
        EXPECT_FALSE(seen.closeButton);
        EXPECT_EQ(seen.frameType, 8);
    }
}

TEST(MessageWindows, NotifyWindowsShowTheirPictureAndCloseWithOk)
{
    ActiveElsewhere activeWindow;
    ASSERT_FALSE(alert_48().isNull());
    ASSERT_FALSE(info_48().isNull());
    struct Case {
        const char *what;
        void (*show)(const QString &);
        QString className;
        int frameType;
        // Taken before the window exists, so the check also relies on the picture function handing
        // out the same loaded picture each time.
        qint64 pictureKey;
        bool pressReturn;
    };
    // ErrorMsg is expected to open a NotifyWindow with frame type 8; ErrorBox and InfoBox open a
    // NotifyBoxWindow with frame type 1 and differ in their picture.
    const Case cases[] = {
        {"ErrorMsg, OK clicked", Globals::ErrorMsg, u"NotifyWindow"_s, 8, alert_48().cacheKey(), false},
        {"ErrorMsg, Return", Globals::ErrorMsg, u"NotifyWindow"_s, 8, alert_48().cacheKey(), true},
        {"ErrorBox, OK clicked", Globals::ErrorBox, u"NotifyBoxWindow"_s, 1, alert_48().cacheKey(), false},
        {"ErrorBox, Return", Globals::ErrorBox, u"NotifyBoxWindow"_s, 1, alert_48().cacheKey(), true},
        {"InfoBox, OK clicked", Globals::InfoBox, u"NotifyBoxWindow"_s, 1, info_48().cacheKey(), false},
    };
    for (const Case &c : cases) {
        activeWindow.Activate();
        Seen seen;
        AnswerNextModal([&](QWidget *modal) {
            // The word class is needed because a function of the same name hides the type. The
            // cast accepts a NotifyBoxWindow as well, and the className check tells the two apart.
            seen = Look<class NotifyWindow>(modal);
            if (c.pressReturn)
                PressKey(modal, Qt::Key_Return);
            else
                QTest::mouseClick(Button(modal, u"OK"_s), Qt::LeftButton);
        });
        c.show(u"The file does not exist."_s);
        EXPECT_TRUE(WaitForNoModal()) << c.what;
        EXPECT_EQ(seen.className, c.className) << c.what;
        EXPECT_EQ(seen.title, u"Trevallonix Shredder"_s) << c.what;
        EXPECT_EQ(seen.text, u"The file does not exist."_s) << c.what;
        EXPECT_EQ(seen.pictureKey, c.pictureKey) << c.what;
        EXPECT_EQ(seen.frameType, c.frameType) << c.what;
        EXPECT_EQ(seen.size, QSize(387, 146)) << c.what;
        EXPECT_EQ(seen.topLeft, CentredOnMainScreen(seen.size)) << c.what;
        EXPECT_TRUE(seen.fixedSize) << c.what;
        EXPECT_FALSE(seen.closeButton) << c.what;
    }
}

TEST(MessageWindows, EachMessageGetsAFreshWindowOfFixedSize)
{
    // Two messages in a row: the second is a new window, titled again, and shown although
    // the first one closed only a moment before.
    const QString longMessage = u"Unable to open the user manual. "_s.repeated(12)
        + u"/home/ann/Documents/a/folder/with/a/very/long/path/that/has/no/blanks/at/all/notes.txt"_s;
    QList<Seen> seen;
    QList<QWidget *> windows;
    // The empty text comes first, to show that it replaces whatever the window was built with. The
    // long one has 384 characters before a path that offers no blank to wrap at.
    for (const QString &message : {u""_s, longMessage}) {
        AnswerNextModal([&](QWidget *modal) {
            seen.append(Look<class NotifyWindow>(modal));
            windows.append(modal);
            QTest::mouseClick(Button(modal, u"OK"_s), Qt::LeftButton);
        });
        Globals::ErrorMsg(message);
        // An ASSERT, because the next message must not be raised while this window is still open.
        ASSERT_TRUE(WaitForNoModal());
    }
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen.at(0).text, QString()) << "the designed text never shows";
    EXPECT_FALSE(seen.at(0).truncated);
    EXPECT_EQ(seen.at(1).title, u"Trevallonix Shredder"_s);
    // Text() still gives the whole message, so the cut checked below is one of display only.
    EXPECT_EQ(seen.at(1).text, longMessage);
    EXPECT_EQ(seen.at(1).size, QSize(387, 146)) << "a long message does not enlarge the window";
    EXPECT_TRUE(seen.at(1).truncated) << "text beyond the label's lines ends in an ellipsis";

    // The notify windows are independent single instances.
    class NotifyWindow &notify = NotifyWindow();
    class NotifyBoxWindow &box = NotifyBoxWindow();
    EXPECT_EQ(&NotifyWindow(), &notify);
    EXPECT_EQ(&NotifyBoxWindow(), &box);
    EXPECT_NE(static_cast<QWidget *>(&notify), static_cast<QWidget *>(&box));
    notify.Close();
    box.Close();
    // Comparing addresses works only while the closed window still occupies its memory; once
    // freed, its place could be given to the new one.
    EXPECT_NE(&NotifyWindow(), &notify) << "closing discards the window";
    // The comparison above has itself created a window, which is closed here so that none is left
    // for later tests.
    NotifyWindow().Close();
}
