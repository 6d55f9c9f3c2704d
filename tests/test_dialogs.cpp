// The Preferences and About windows, as the user meets them.
#include "core/Globals.h"
#include "core/Settings.h"
#include "core/SupPrefs.h"
#include "dialogs/AboutWindow.h"
#include "dialogs/PrefsWindow.h"
#include "framework/Canvas.h"
#include "framework/AppleMenuItem.h"
#include "framework/CheckBox.h"
#include "framework/Label.h"
#include "framework/PrefsMenuItem.h"
#include "framework/PushButton.h"
#include "framework/ShowURL.h"
#include "framework/TextField.h"
#include "mainwindow/MainWindow.h"
#include "support/ModalAnswer.h"
#include "support/ProgramFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QPalette>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

// Drives the Preferences and About windows with simulated clicks and keys and compares what their
// controls show with what the settings store holds. The Preferences tests store eight texts, open
// the window, act in it and read the texts back, so screen and store are compared in one form.
// Scripts run inside the window's own modal loop, which blocks the test until the window closes;
// whatever is to act in a modal window must therefore be armed before the call that opens it.
// Colours, layout, links and the Help menu are checked on the same windows.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Set up with the file's other statics, normally before main runs, so BoolText has to work without
// an application object.
const QString kTrue = Settings::BoolText(true);
const QString kFalse = Settings::BoolText(false);

// Shows the window modally and runs the script once it is up, as a user acting in it would.
// The script must leave the window closed; a window it leaves open is closed afterwards
// (so the test ends) and counts as a failure.
void RunModal(Window &window, std::function<void()> script)
{
    // Becomes null if closing destroys the window, so the check after the script never touches a
    // dead object.
    QPointer<Window> held(&window);
    // Armed before ShowModal, which does not return until the window has closed. That wait also
    // keeps alive the locals that a script captures by reference.
    AnswerNextModal([held, script](QWidget *) {
        // An expectation, not an assertion: an assertion would leave the lambda here with the
        // window still open, and ShowModal would keep waiting.
        EXPECT_TRUE(QTest::qWaitForWindowActive(held.data()));
        script();
        // The pointer is tested first, since the script may have closed and destroyed the window.
        if (held && !held->Closed()) {
            ADD_FAILURE() << "the window stayed open";
            held->Close();
        }
    });
    window.ShowModal();
}

// Waits for a modal window other than the one given, notes the texts it shows and presses
// its button.
void AnswerMessage(QWidget *notThis, QStringList *shown, const QString &button)
{
    // The step lives in a shared function object so that it can hand itself to the next timer. The
    // caption is captured as a copy, but shown is captured as a pointer, so the caller's list must
    // outlive the polling.
    auto poll = std::make_shared<std::function<void()>>();
    // After five seconds the polling stops without reporting anything; the caller notices by
    // finding its list empty.
    const QDeadlineTimer deadline(5000);
    *poll = [=] {
        QWidget *modal = QApplication::activeModalWidget();
        // The window under test is modal too, so it has to be excluded or its own OK button would
        // be pressed.
        if (modal && modal != notThis && modal->isVisible()) {
            // Texts are noted before the button is looked for. If the button is not there yet, the
            // next round adds them again, so callers test for presence and not for an exact list.
            for (const QLabel *label : modal->findChildren<QLabel *>())
                *shown << label->text();
            for (QAbstractButton *candidate : modal->findChildren<QAbstractButton *>()) {
                // Removes the mnemonic mark from a copy of the caption, so "&OK" matches "OK".
                if (candidate->text().remove(u'&') == button) {
                    QTest::mouseClick(candidate, Qt::LeftButton);
                    return;
                }
            }
        }
        if (!deadline.hasExpired())
            QTimer::singleShot(10, *poll);
    };
    // Starts from the event loop, not at once: the caller goes on to the click that brings up the
    // message, and the message's own loop then runs the polling.
    QTimer::singleShot(0, *poll);
}

// Members are texts, not booleans, so that odd stored values such as "yes" can be expressed. Their
// order is a contract with Stored, Shown and every braced list below: all eight have the same
// type, so two swapped values would still compile.
struct EightSettings {
    QString confirm, save, passes, random, rename, date, ignoreFolders, showFileNames;
    bool operator==(const EightSettings &) const = default;
};

// Has to stay in the namespace of EightSettings, where the test framework finds it by argument
// lookup; a failed comparison then prints eight readable texts instead of raw bytes.
void PrintTo(const EightSettings &s, std::ostream *out)
{
    *out << QStringList{s.confirm, s.save, s.passes, s.random, s.rename, s.date, s.ignoreFolders, s.showFileNames}
                .join(u',')
                .toStdString();
}

// Returns the texts as the store gives them, without the window's reading of them, so an odd or
// empty text stays visible to the test.
EightSettings Stored()
{
    using namespace Settings;
    return {SupPrefs::GetPref(ConfirmShred), SupPrefs::GetPref(Save),  SupPrefs::GetPref(Passes),
            SupPrefs::GetPref(Random),       SupPrefs::GetPref(Rename), SupPrefs::GetPref(Settings::Date),
            SupPrefs::GetPref(IgnoreFolders), SupPrefs::GetPref(ShowFileNames)};
}

// Puts all eight, empty texts included, so nothing from an earlier Store remains.
void Store(const EightSettings &s)
{
    using namespace Settings;
    SupPrefs::PutPref(ConfirmShred, s.confirm);
    SupPrefs::PutPref(Save, s.save);
    SupPrefs::PutPref(Passes, s.passes);
    SupPrefs::PutPref(Random, s.random);
    SupPrefs::PutPref(Rename, s.rename);
    SupPrefs::PutPref(Settings::Date, s.date);
    SupPrefs::PutPref(IgnoreFolders, s.ignoreFolders);
    SupPrefs::PutPref(ShowFileNames, s.showFileNames);
}

// What the window shows: the eight controls in the order of the settings above.
EightSettings Shown(class PrefsWindow &w)
{
    // Turns a box's state into the text the store uses, so Shown can be compared directly with
    // Stored or with a stored case.
    const auto b = [](const CheckBox *box) { return Settings::BoolText(box->Value()); };
    return {b(w.cbConfirmDelete()), b(w.cbSave()),   w.edPasses()->Text(),       b(w.cbRandom()),
            b(w.cbRename()),        b(w.cbRedate()), b(w.cbIgnoreFolders()), b(w.cbShowFileNames())};
}

// Flips each box relative to its present state, so the result depends on what was stored. The pass
// count is left alone; TypeInto changes that.
void ToggleAllBoxes(class PrefsWindow &w)
{
    // Clicks 8 pixels from the left edge at half height, (8, 10) for a box 20 high. The default
    // spot, the middle of a box 393 wide, could lie to the right of a short caption, where a click
    // does nothing.
    for (CheckBox *box : {w.cbConfirmDelete(), w.cbSave(), w.cbRandom(), w.cbRename(), w.cbRedate(),
                          w.cbIgnoreFolders(), w.cbShowFileNames()})
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

void TypeInto(TextField *field, const QString &text)
{
    // Selecting and deleting first makes the text replace the old one; with an empty text the
    // field simply ends up empty.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

} // namespace

class DialogTest : public ProgramTest {};

TEST_F(DialogTest, PreferencesShowTheStoredSettings)
{
    struct Case {
        const char *what;
        // When set, stored is ignored and the file must still be absent after Cancel.
        bool noFile;
        EightSettings stored;
        EightSettings shown;
    };
    // Differs from what a missing file gives in the last setting: these defaults turn the file
    // names on, while with no file the box is off.
    const EightSettings defaults{kTrue, kFalse, u"3"_s, kFalse, kFalse, kFalse, kFalse, kTrue};
    // Confirm is off only for kFalse, the other boxes on only for kTrue. In the 35-pass row "yes"
    // leaves Confirm on, while "1", "Truth", "on" and "TRUE " show as off. A count outside 1 to
    // 35, or without a leading number, shows as 3; "12abc" shows as 12.
    const Case cases[] = {
        // The question before a run is asked unless it was turned off in so many words, and
        // the box shows what a run will do.
        {"no preferences file", true, {}, {kTrue, kFalse, u"3"_s, kFalse, kFalse, kFalse, kFalse, kFalse}},
        {"empty texts", false, {u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s},
         {kTrue, kFalse, u"3"_s, kFalse, kFalse, kFalse, kFalse, kFalse}},
        {"first-start defaults", false, defaults, defaults},
        {"every box on, 1 pass", false, {kTrue, kTrue, u"1"_s, kTrue, kTrue, kTrue, kTrue, kTrue},
         {kTrue, kTrue, u"1"_s, kTrue, kTrue, kTrue, kTrue, kTrue}},
        {"35 passes, other texts for true", false, {u"yes"_s, u"1"_s, u"35"_s, u"Truth"_s, u"on"_s, u""_s, kTrue, u"TRUE "_s},
         {kTrue, kFalse, u"35"_s, kFalse, kFalse, kFalse, kTrue, kFalse}},
        {"0 passes", false, {kFalse, kFalse, u"0"_s, kFalse, kFalse, kFalse, kFalse, kFalse}, {kFalse, kFalse, u"3"_s, kFalse, kFalse, kFalse, kFalse, kFalse}},
        {"36 passes", false, {kFalse, kFalse, u"36"_s, kFalse, kFalse, kFalse, kFalse, kFalse}, {kFalse, kFalse, u"3"_s, kFalse, kFalse, kFalse, kFalse, kFalse}},
        {"empty passes", false, {kFalse, kFalse, u""_s, kFalse, kFalse, kFalse, kFalse, kFalse}, {kFalse, kFalse, u"3"_s, kFalse, kFalse, kFalse, kFalse, kFalse}},
        {"passes without a number", false, {kFalse, kFalse, u"abc"_s, kFalse, kFalse, kFalse, kFalse, kFalse}, {kFalse, kFalse, u"3"_s, kFalse, kFalse, kFalse, kFalse, kFalse}},
        {"12abc passes", false, {kFalse, kFalse, u"12abc"_s, kFalse, kFalse, kFalse, kFalse, kFalse}, {kFalse, kFalse, u"12"_s, kFalse, kFalse, kFalse, kFalse, kFalse}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts without a file, so one left by the case before cannot hide a
        // difference.
        QFile::remove(PrefsPath());
        if (!c.noFile)
            Store(c.stored);
        const QByteArray before = ReadFile(PrefsPath());
        // The function PrefsWindow hides the class of the same name, so the type has to be written
        // with the word class.
        class PrefsWindow &w = PrefsWindow();
        EXPECT_EQ(Shown(w), c.shown);
        w.btnCancel()->Push();
        EXPECT_TRUE(w.Closed());
        EXPECT_EQ(ReadFile(PrefsPath()), before) << "opening and cancelling writes nothing";
        // Checked apart from the bytes, because a newly created empty file could read the same as
        // no file.
        EXPECT_EQ(QFile::exists(PrefsPath()), !c.noFile);
        // Lets events queued by the closing run before the next case opens the window.
        QApplication::processEvents();
    }
}

TEST_F(DialogTest, PreferencesLayoutAndTexts)
{
    class PrefsWindow &w = PrefsWindow();
    EXPECT_EQ(w.Title(), u"Preferences"_s);
    EXPECT_EQ(w.Width(), 433);
    EXPECT_EQ(w.Height(), 415);
    EXPECT_EQ(w.stPassesCaption()->Text(), u"Passes when erasing data (1-35)"_s);
    EXPECT_EQ(w.stPassInfo()->Text(),
              u"A minimum of three passes is recommended for data erasing.\n\n"
              "1st pass - data is overwritten with a byte value of 0 (0 hex)\n"
              "2nd pass - data is overwritten with a byte value of 255 (FF hex)\n"
              "3rd pass - data is overwritten with a random byte value between 1 and 254"_s);
    // One sentence, a blank line and three pass lines share a label 86 pixels high, about 17
    // pixels each, so a larger font or a longer text can break this.
    EXPECT_FALSE(w.stPassInfo()->Truncated()) << "the five lines fit their label";
    EXPECT_EQ(w.stPassInfo()->font().pixelSize(), 10);
    EXPECT_EQ(w.stPassInfo()->TextColor(), QColor(0x3F, 0x3F, 0x3F));

    // The rectangle is x, y, width and height inside the window. The text is compared only for
    // buttons and check boxes, so it stays empty for the others.
    struct Control {
        QWidget *widget;
        QRect rect;
        QString text;
    };
    const Control controls[] = {
        {w.btnCancel(), {339, 375, 80, 20}, u"Cancel"_s},
        {w.btnOK(), {247, 375, 80, 20}, u"OK"_s},
        {w.cbConfirmDelete(), {20, 14, 217, 20}, u"Confirm shredding operations"_s},
        {w.cbSave(), {20, 46, 288, 20}, u"Save the item list when application quits"_s},
        {w.cbRandom(), {20, 208, 399, 20}, u"Always use random byte values (0-255) regardless of pass"_s},
        {w.stPassInfo(), {20, 110, 393, 86}, QString()},
        {w.edPasses(), {233, 78, 32, 22}, QString()},
        {w.stPassesCaption(), {20, 79, 209, 20}, QString()},
        {w.cbRename(), {20, 240, 224, 20}, u"Rename items prior to deleting"_s},
        {w.cbRedate(), {20, 272, 393, 20}, u"Re-date items prior to deleting (up to year 2040)"_s},
        {w.cbIgnoreFolders(), {20, 304, 393, 20}, u"Do not shred folders, only the files within their structure"_s},
        {w.cbShowFileNames(), {20, 336, 393, 20}, u"Show names of items being shredded during shredding"_s},
    };
    for (const Control &c : controls) {
        EXPECT_EQ(c.widget->geometry(), c.rect) << qPrintable(c.widget->objectName());
        // Gives null for the labels and the text field, which skips the caption checks for them.
        if (auto *button = qobject_cast<QAbstractButton *>(c.widget)) {
            EXPECT_EQ(button->text(), c.text);
            // Every caption is readable in full.
            EXPECT_LE(button->sizeHint().width(), c.rect.width() + 2) << qPrintable(c.text);
        }
    }

    // Tab goes through the controls in the order they were made.
    RunModal(w, [&w] {
        w.btnCancel()->setFocus();
        QStringList order;
        // Ten rounds for ten controls that take the focus; the two labels take none. If the focus
        // is lost the loop ends early, and the comparison below reports the short list.
        for (int i = 0; i < 10 && QApplication::focusWidget(); ++i) {
            order << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        // Not the order from top to bottom: edPasses sits at y 78 but follows cbRandom at y 208.
        EXPECT_EQ(order, (QStringList{u"btnCancel"_s, u"btnOK"_s, u"cbConfirmDelete"_s, u"cbSave"_s, u"cbRandom"_s,
                                      u"edPasses"_s, u"cbRename"_s, u"cbRedate"_s, u"cbIgnoreFolders"_s,
                                      u"cbShowFileNames"_s}));
        w.btnCancel()->Push();
    });
}

TEST_F(DialogTest, OkChecksThePassCount)
{
    struct Case {
        QString typed;
        QString stored; // "" when the count is refused
    };
    // An accepted count is stored as the number read from the start of the text, not as typed:
    // "07" becomes "7", "2.9" becomes "2" and "12abc" becomes "12".
    const Case cases[] = {
        {u""_s, u""_s},     {u"abc"_s, u""_s},  {u"0"_s, u""_s},      {u"-1"_s, u""_s},  {u"36"_s, u""_s},
        {u"1"_s, u"1"_s},   {u"35"_s, u"35"_s}, {u"12abc"_s, u"12"_s}, {u"07"_s, u"7"_s}, {u"2.9"_s, u"2"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // No accepted case stores 5, so finding 5 afterwards means nothing was written.
        SupPrefs::PutPref(Settings::Passes, u"5"_s);
        class PrefsWindow &w = PrefsWindow();
        QStringList message;
        RunModal(w, [&] {
            TypeInto(w.edPasses(), c.typed);
            // Armed only for refused counts and before the click, since the click does not return
            // until the message has been dismissed.
            if (c.stored.isEmpty())
                AnswerMessage(&w, &message, u"OK"_s);
            QTest::mouseClick(w.btnOK(), Qt::LeftButton);
            if (c.stored.isEmpty()) {
                EXPECT_TRUE(message.contains(u"Number of passes must be between 1 and 35."_s)) << message.join(u'|').toStdString();
                EXPECT_TRUE(w.isVisible()) << "the window stays open";
                EXPECT_EQ(w.edPasses()->Text(), c.typed) << "the field keeps what was typed";
                // The focus may come back to the field slightly after the message closes, hence
                // the wait of up to two seconds.
                EXPECT_TRUE(QTest::qWaitFor([&w] { return QApplication::focusWidget() == w.edPasses(); }, 2000))
                    << "the field has the focus";
                // An accepted count closes the window by itself; a refused one leaves it open, and
                // RunModal would count that as a failure.
                w.btnCancel()->Push();
            }
        });
        EXPECT_EQ(SupPrefs::GetPref(Settings::Passes), c.stored.isEmpty() ? u"5"_s : c.stored);
        QApplication::processEvents();
    }
}

// A refused count has already stored the first four boxes; Cancel keeps them and drops the
// rest, and the next opening shows what is stored, not the abandoned edits. Correcting the
// count stores all eight.
TEST_F(DialogTest, RefusedCountStoresTheFirstFourThenCancelKeepsThem)
{
    // Everything starts off, so after one toggle each kTrue in the store marks a box that OK has
    // written.
    const EightSettings old{kFalse, kFalse, u"4"_s, kFalse, kFalse, kFalse, kFalse, kFalse};
    Store(old);
    QStringList message;
    // PrefsWindow() called inside the script must give the window already open, not a second one;
    // the test relies on that.
    RunModal(PrefsWindow(), [&message] {
        class PrefsWindow &w = PrefsWindow();
        ToggleAllBoxes(w);
        TypeInto(w.edPasses(), u"0"_s);
        AnswerMessage(&w, &message, u"OK"_s);
        QTest::mouseClick(w.btnOK(), Qt::LeftButton);
        w.btnCancel()->Push();
    });
    EXPECT_FALSE(message.isEmpty());
    // The four stored boxes are Confirm, Save, Ignore Folders and Show File Names, the first two
    // and last two members here. The count keeps its 4, and Random, Rename and Date stay off.
    const EightSettings partial{kTrue, kTrue, u"4"_s, kFalse, kFalse, kFalse, kTrue, kTrue};
    EXPECT_EQ(Stored(), partial);
    QApplication::processEvents();

    class PrefsWindow &again = PrefsWindow();
    EXPECT_EQ(Shown(again), partial);
    RunModal(again, [&again] {
        // Starts from the mixed state above: the four boxes that are on go off, and the three that
        // are off go on.
        ToggleAllBoxes(again);
        TypeInto(again.edPasses(), u"0"_s);
        QStringList refused;
        AnswerMessage(&again, &refused, u"OK"_s);
        QTest::mouseClick(again.btnOK(), Qt::LeftButton);
        EXPECT_FALSE(refused.isEmpty());
        TypeInto(again.edPasses(), u"9"_s);
        QTest::mouseClick(again.btnOK(), Qt::LeftButton);
    });
    // All from the second attempt: the boxes as flipped from the partial state, and 9 in place of
    // the refused 0.
    EXPECT_EQ(Stored(), (EightSettings{kFalse, kFalse, u"9"_s, kTrue, kTrue, kTrue, kFalse, kFalse}));
}

TEST_F(DialogTest, EscapeAndTheCloseButtonWriteNothing)
{
    Store({kFalse, kFalse, u"4"_s, kFalse, kFalse, kFalse, kFalse, kFalse});
    const QByteArray before = ReadFile(PrefsPath());
    for (const char *way : {"escape in the field", "close button"}) {
        SCOPED_TRACE(way);
        RunModal(PrefsWindow(), [way] {
            class PrefsWindow &w = PrefsWindow();
            ToggleAllBoxes(w);
            w.edPasses()->setFocus();
            // Other keys reach the field.
            QTest::keyClick(w.edPasses(), Qt::Key_7);
            // The field opened with the stored 4 and the key adds a 7. The result is above 35, yet
            // no message may appear, since neither way of closing checks the count.
            EXPECT_EQ(w.edPasses()->Text(), u"47"_s);
            // Wrapped in a QByteArray to compare the characters; two plain char pointers would be
            // compared by address.
            if (QByteArray(way) == "close button")
                w.Close();
            else
                QTest::keyClick(w.edPasses(), Qt::Key_Escape);
        });
        // Every box and the count were changed, so a write of the edits would show up in the
        // bytes.
        EXPECT_EQ(ReadFile(PrefsPath()), before);
        QApplication::processEvents();
    }
}

TEST_F(DialogTest, AboutShowsNameVersionAndLinks)
{
    // The second round shows that the window comes up complete again after it has been closed.
    for (int opening = 0; opening < 2; ++opening) {
        class AboutWindow &w = AboutWindow();
        EXPECT_EQ(w.Title(), u"About"_s);
        EXPECT_EQ(w.Width(), 401);
        EXPECT_EQ(w.Height(), 228);
        EXPECT_EQ(w.stProgramName()->Text(), u"Trevallonix Shredder"_s);
        EXPECT_TRUE(w.stProgramName()->font().bold());
        EXPECT_EQ(w.stProgramName()->font().pixelSize(), 14);
        EXPECT_EQ(w.stVersion()->Text(), u"Version "_s + Globals::GetVersionStr());
        EXPECT_FALSE(w.stCopyright()->Text().isEmpty());
        EXPECT_EQ(w.stEmail()->Text(), u"support@trevallonix.example"_s);
        EXPECT_EQ(w.stURL()->Text(), u"www.trevallonix.example"_s);
        for (Label *link : {w.stEmail(), w.stURL()}) {
            EXPECT_TRUE(link->font().underline());
            EXPECT_EQ(link->TextColor(), QColor(0, 0, 0xFF));
            EXPECT_EQ(link->font().pixelSize(), 12);
            // The whole address is visible.
            EXPECT_LE(link->sizeHint().width(), link->width());
        }
        EXPECT_EQ(w.stEmail()->HelpTag(), u"Open default email application to compose an email"_s);
        EXPECT_FALSE(w.Canvas1()->Backdrop().isNull());
        EXPECT_EQ(w.btnOk()->Caption(), u"OK"_s);
        RunModal(w, [&w] {
            // Neither Return nor Escape presses OK.
            QTest::keyClick(&w, Qt::Key_Return);
            QTest::keyClick(&w, Qt::Key_Escape);
            EXPECT_TRUE(w.isVisible());
            // A focused button receives Return directly, a different route from the key sent to
            // the window above, so it is tried as well.
            if (w.btnOk()->hasFocus())
                QTest::keyClick(w.btnOk(), Qt::Key_Return);
            EXPECT_TRUE(w.isVisible());
            QTest::mouseClick(w.btnOk(), Qt::LeftButton);
        });
        EXPECT_TRUE(w.Closed());
        QApplication::processEvents();
    }
}

// The windows' fixed text colours are made for a light background; a dark desktop theme gets
// readable counterparts, and a light one the colours themselves.
// The windows' fixed text colours are made for a light background; a dark desktop theme gets
// readable counterparts, and a light one the colours themselves.
TEST_F(DialogTest, FixedTextColoursStayReadableInADarkTheme)
{
    const QPalette light = QApplication::palette();
    // The palette belongs to the whole application, so it is put back however the test ends;
    // otherwise later tests would run with the dark one.
    const auto restore = qScopeGuard([&] { QApplication::setPalette(light); });
    QPalette dark = light;
    dark.setColor(QPalette::Window, QColor(0x2D, 0x2D, 0x2D));
    dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Link, QColor(0x8A, 0xB4, 0xF8));
    // Contrast as the web's accessibility guidelines measure it: at least 4.5 for text.
    const auto luminance = [](const QColor &c) {
        // Undoes the screen's gamma curve for one channel from 0 to 1, with a straight line near
        // black. The window's 0x2D is 0.176, which gives about 0.026.
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };

    for (const bool isDark : {true, false}) {
        SCOPED_TRACE(isDark ? "dark theme" : "light theme");
        // Set before the windows are opened, so they meet the theme from the start. The light
        // round comes second and shows that the dark colours do not stick.
        QApplication::setPalette(isDark ? dark : light);
        class PrefsWindow &prefs = PrefsWindow();
        class AboutWindow &about = AboutWindow();
        if (!isDark) {
            EXPECT_EQ(prefs.stPassInfo()->TextColor(), QColor(0x3F, 0x3F, 0x3F));
            EXPECT_EQ(prefs.stPassesCaption()->TextColor(), QColor(Qt::black));
            EXPECT_EQ(about.stEmail()->TextColor(), QColor(0, 0, 0xFF));
            EXPECT_EQ(about.stVersion()->TextColor(), QColor(Qt::black));
        } else {
            for (Label *label : {prefs.stPassInfo(), prefs.stPassesCaption(), about.stProgramName(), about.stVersion(),
                     about.stCopyright(), about.stEmail(), about.stURL()}) {
                // The text's luminance is on top, so text darker than the window gives less than 1
                // and fails. With the window at about 0.026 the text needs about 0.29; black would
                // reach only 0.66 as a ratio.
                const double ratio = (luminance(label->TextColor()) + 0.05) / (luminance(dark.color(QPalette::Window)) + 0.05);
                EXPECT_GE(ratio, 4.5) << label->objectName().toStdString() << " " << label->TextColor().name().toStdString();
            }
            EXPECT_EQ(about.stEmail()->TextColor(), dark.color(QPalette::Link));
            EXPECT_EQ(about.stURL()->TextColor(), dark.color(QPalette::Link));
            // The description stays a shade quieter than the ordinary text.
            EXPECT_LT(prefs.stPassInfo()->TextColor().lightness(), prefs.stPassesCaption()->TextColor().lightness());
            // What is drawn: the description's lightest pixels are its text, light on the dark window.
            prefs.show();
            const QImage drawn = prefs.stPassInfo()->grab().toImage();
            int lightest = 0;
            for (int y = 0; y < drawn.height(); ++y)
                for (int x = 0; x < drawn.width(); ++x)
                    lightest = std::max(lightest, QColor(drawn.pixel(x, y)).lightness());
            // The window's own grey has a lightness of 45, so missing or dark text would leave the
            // maximum near that. The margin of 10 allows for smoothed glyph edges that never reach
            // the full colour.
            EXPECT_GE(lightest, prefs.stPassInfo()->TextColor().lightness() - 10);
        }
        prefs.Close();
        about.Close();
        QApplication::processEvents();
    }
}

TEST_F(DialogTest, AboutLinksOpenOnMouseDownWithAPointingHand)
{
    QStringList opened;
    // The hook receives the addresses in a local list, so it must be cleared before the list goes
    // out of scope.
    SetShowURLHook([&opened](const QUrl &url) { opened << url.toString(); });
    class AboutWindow &w = AboutWindow();
    RunModal(w, [&w, &opened] {
        // Starting on a plain label makes the later move onto a link a real entry, which is what
        // changes the cursor.
        QTest::mouseMove(w.stVersion());
        EXPECT_EQ(w.stEmail()->cursor().shape(), Qt::ArrowCursor);
        for (Label *link : {w.stEmail(), w.stURL()}) {
            QTest::mouseMove(link);
            EXPECT_TRUE(QTest::qWaitFor([link] { return link->cursor().shape() == Qt::PointingHandCursor; }, 1000))
                << qPrintable(link->objectName());
            // The press opens the address and the release must add nothing: the list checked below
            // holds each address once.
            QTest::mousePress(link, Qt::LeftButton);
            QTest::mouseRelease(link, Qt::LeftButton);
            QTest::mouseMove(w.stVersion());
            EXPECT_TRUE(QTest::qWaitFor([link] { return link->cursor().shape() == Qt::ArrowCursor; }, 1000));
        }
        EXPECT_EQ(w.stVersion()->cursor().shape(), Qt::ArrowCursor);
        EXPECT_EQ(opened, (QStringList{u"mailto:support@trevallonix.example"_s, u"https://www.trevallonix.example"_s}));
        EXPECT_TRUE(w.isVisible()) << "a link leaves the window open";
        w.Close();
    });
    SetShowURLHook(nullptr);
}

TEST_F(DialogTest, AddressesHandedToTheDesktop)
{
    const std::pair<QString, QString> cases[] = {
        {u"www.trevallonix.example"_s, u"https://www.trevallonix.example"_s},
        {u"mailto:support@trevallonix.example"_s, u"mailto:support@trevallonix.example"_s},
        {u"http://example.org/a b"_s, u"http://example.org/a%20b"_s},
        {u"https://example.org/"_s, u"https://example.org/"_s},
    };
    // An address without a scheme gets https, one with a scheme keeps it. The fully encoded form
    // is compared because the default form may show %20 as a plain space.
    for (const auto &[given, url] : cases)
        EXPECT_EQ(URLForShowing(given).toString(QUrl::FullyEncoded), url);
}

// The Help menu opens both windows and the web site; they work also during a run.
TEST_F(DialogTest, HelpMenuOpensTheWindowsAndTheWebSite)
{
    StartProgram();
    // In the fixture, Window() is a method giving the main window and hides the class of that
    // name, which is why the handler below writes ::Window.
    class MainWindow &main = Window();
    QStringList opened;
    SetShowURLHook([&opened](const QUrl &url) { opened << url.toString(); });
    // Triggers the action directly, without opening the menu.
    main.HelpWebsite()->Action()->trigger();
    EXPECT_EQ(opened, QStringList{u"https://www.trevallonix.example"_s});
    SetShowURLHook(nullptr);

    QStringList titles;
    // The casts give both items one type, which the braced list needs for the loop.
    for (MenuItem *item : {static_cast<MenuItem *>(main.HelpAbout()), static_cast<MenuItem *>(main.HelpPreferences())}) {
        // Armed anew for each item and before the trigger, which returns only after the modal
        // window has closed.
        AnswerNextModal([&titles](QWidget *modal) {
            titles << modal->windowTitle();
            static_cast<::Window *>(modal)->Close();
        });
        item->Action()->trigger();
    }
    EXPECT_EQ(titles, (QStringList{u"About"_s, u"Preferences"_s}));
}
