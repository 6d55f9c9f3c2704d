// The progress display on the screen during a run of many small files: it is drawn about as
// often as a person can see, never falls behind the work by more than that, and shows the
// last values as soon as the run waits or ends.
#include "ShredFixture.h"

#include "framework/BinaryStream.h"
#include "framework/Label.h"
#include "framework/Listbox.h"
#include "framework/ProgressBar.h"
#include "framework/RepaintPacer.h"
#include "framework/Window.h"

#include <QElapsedTimer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace Qt::Literals::StringLiterals;

namespace {

// What the progress display last drew, read as each control is painted: what a person saw.
class DrawnDisplay : public QObject {
public:
    explicit DrawnDisplay(class MainWindow &window)
        : m_window(window)
    {
        for (QObject *control : std::initializer_list<QObject *>{
                 window.stFile(), window.stPass(), window.stPercent(), window.ProgressBar1(), window.stCount()})
            control->installEventFilter(this);
        m_clock.start();
    }

    bool ShowsTheCurrentValues() const
    {
        return file == m_window.stFile()->Text() && pass == m_window.stPass()->Text()
            && percent == m_window.stPercent()->Text() && bar == m_window.ProgressBar1()->Value();
    }

    QString file, pass, percent, count;
    int bar = -1;
    // When the percentage was drawn, in ms since the run began.
    QList<qint64> percentDrawn;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            if (watched == m_window.stFile())
                file = m_window.stFile()->Text();
            else if (watched == m_window.stPass())
                pass = m_window.stPass()->Text();
            else if (watched == m_window.stPercent()) {
                percent = m_window.stPercent()->Text();
                percentDrawn << m_clock.elapsed();
            } else if (watched == m_window.ProgressBar1())
                bar = m_window.ProgressBar1()->Value();
            else
                count = m_window.stCount()->Text();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    class MainWindow &m_window;
    QElapsedTimer m_clock;
};

// How often each widget was drawn, and how often what it shows changed: taking a new text or
// value into the widget (laying the text out, telling accessibility clients) is what costs.
class Shown : public QObject {
public:
    explicit Shown(class MainWindow &window)
        : m_window(window)
    {
        for (QWidget *widget : Widgets())
            widget->installEventFilter(this);
    }
    QList<QWidget *> Widgets() const
    {
        return {m_window.stFile(), m_window.stPass(), m_window.stPercent(), m_window.ProgressBar1()};
    }
    // Looks at what each widget holds now.
    void Look()
    {
        const QStringList now{m_window.stFile()->QLabel::text(), m_window.stPass()->QLabel::text(),
            m_window.stPercent()->QLabel::text(), QString::number(m_window.ProgressBar1()->QProgressBar::value())};
        for (qsizetype i = 0; i < now.size(); ++i) {
            if (!m_last.isEmpty() && now.at(i) != m_last.at(i))
                ++m_changed[Widgets().at(i)];
        }
        m_last = now;
    }
    int Changed(QWidget *widget) const { return m_changed.value(widget); }
    int Drawn(QObject *widget) const { return m_drawn.value(widget); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_drawn[watched];
        return QObject::eventFilter(watched, event);
    }

private:
    class MainWindow &m_window;
    QStringList m_last;
    QHash<QObject *, int> m_changed;
    QHash<QObject *, int> m_drawn;
};

} // namespace

class ProgressDisplay : public ShredFixture {
protected:
    void SetUp() override
    {
        ShredFixture::SetUp();
        Window::SetEventLoopRunning(true);
        W().Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&W()));
        W().Listbox1()->DeleteAllRows();
    }
    void TearDown() override
    {
        Window::SetEventLoopRunning(false);
        ShredFixture::TearDown();
    }
};

TEST_F(ProgressDisplay, ManySmallFilesAreDrawnAsOftenAsSeenAndTheScreenCatchesUpWhenTheRunWaitsOrEnds)
{
    SetOn(Settings::ConfirmShred, false);
    SetOn(Settings::ShowFileNames, true);
    const int files = 40;
    for (int i = 0; i < files; ++i)
        MakeFile(u"many/file %1.txt"_s.arg(i, 2, 10, QChar(u'0')), "small");
    W().AddItem(Item(PathIn(u"many"_s)));

    DrawnDisplay drawn(W());
    QElapsedTimer clock;
    qint64 lastHandOver = 0;
    qint64 longestBetweenHandOvers = 0;
    int waits = 0;
    int caughtUp = 0;
    AtHandOver([&](int n) {
        // Each hand-over comes a little later than the last, as on a slow disk, so that the
        // run lasts long enough for the display to be drawn many times over.
        QThread::msleep(2);
        longestBetweenHandOvers = std::max(longestBetweenHandOvers, clock.elapsed() - lastHandOver);
        if (n % 25 == 0) {
            // The run waits, as it does while a window opened from the Help menu is up.
            ++waits;
            caughtUp += QTest::qWaitFor([&] { return drawn.ShowsTheCurrentValues(); }, 1000);
        }
        lastHandOver = clock.elapsed();
    });
    clock.start();

    W().ShredItems(false);
    const qint64 runMs = clock.elapsed();

    EXPECT_FALSE(Exists(PathIn(u"many"_s)));
    ASSERT_GE(waits, 4);
    EXPECT_EQ(caughtUp, waits) << "a waiting run shows its last file, pass and percentage";
    // Once the run is over the item count takes the progress display's place.
    EXPECT_TRUE(QTest::qWaitFor([&] { return drawn.count == W().stCount()->Text(); }, 1000));
    EXPECT_EQ(drawn.count, u"0 items for shredding"_s);

    // Every file changes the percentage four times; it is drawn at most once an interval
    // (and at once until the run first hands over).
    const qsizetype draws = drawn.percentDrawn.size();
    EXPECT_LE(draws, runMs / RepaintPacer::Interval + 5) << "over " << runMs << " ms";
    // ...and yet it never stands still for long while the values move on.
    ASSERT_GE(draws, 2);
    qint64 longestStill = 0;
    for (qsizetype i = 1; i < draws; ++i)
        longestStill = std::max(longestStill, drawn.percentDrawn.at(i) - drawn.percentDrawn.at(i - 1));
    EXPECT_LE(longestStill, RepaintPacer::LongestInterval + longestBetweenHandOvers + 30);
}

// On a display slow to draw, drawing would take a large share of a run of small files: the
// window is then drawn less often, but still several times a second.
TEST_F(ProgressDisplay, AWindowSlowToDrawIsDrawnLessOftenButNeverStandsStillLong)
{
    SetOn(Settings::ConfirmShred, false);
    for (int i = 0; i < 100; ++i)
        MakeFile(u"many/file %1.txt"_s.arg(i, 3, 10, QChar(u'0')), "small");
    W().AddItem(Item(PathIn(u"many"_s)));

    // Every drawing of the percentage takes 8 ms, as on a slow display.
    struct SlowPercent : QObject {
        QElapsedTimer clock;
        QList<qint64> drawn;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint) {
                drawn << clock.elapsed();
                QThread::msleep(8);
            }
            return false;
        }
    } slow;
    W().stPercent()->installEventFilter(&slow);
    qint64 longestBetweenHandOvers = 0;
    qint64 lastHandOver = 0;
    AtHandOver([&](int) {
        QThread::msleep(2);
        longestBetweenHandOvers = std::max(longestBetweenHandOvers, slow.clock.elapsed() - lastHandOver);
        lastHandOver = slow.clock.elapsed();
    });
    // Now and then a pass takes longer to reach the disk than the display may stand still,
    // as on a disk slow to sync: the run is under way all the same.
    int flushes = 0;
    BinaryStream::SetFailureHook([&flushes](BinaryStream::Operation operation) {
        if (operation == BinaryStream::Operation::Flush && ++flushes % 100 == 50)
            QThread::msleep(300);
        return false;
    });
    slow.clock.start();

    W().ShredItems(false);
    Application::SetDoEventsHook(nullptr);
    ASSERT_GE(flushes, 200);

    EXPECT_FALSE(Exists(PathIn(u"many"_s)));
    ASSERT_GE(slow.drawn.size(), 4);
    qint64 shortestStill = slow.drawn.at(1) - slow.drawn.at(0);
    qint64 longestStill = shortestStill;
    for (qsizetype i = 2; i < slow.drawn.size(); ++i) {
        shortestStill = std::min(shortestStill, slow.drawn.at(i) - slow.drawn.at(i - 1));
        longestStill = std::max(longestStill, slow.drawn.at(i) - slow.drawn.at(i - 1));
    }
    // 8 ms a drawing, forty times over, is more than the longest time the display may stand
    // still; drawing every 40 ms would give it a fifth of the run. (Where the percentage falls
    // within a drawing moves its paint by a few milliseconds either way.)
    EXPECT_GE(shortestStill, RepaintPacer::LongestInterval * 3 / 4);
    EXPECT_LE(longestStill, RepaintPacer::LongestInterval + longestBetweenHandOvers + 30);
}

TEST_F(ProgressDisplay, FilesListedOneByOneShowTheirValuesAtOnceAndPayForShowingThemOnlyWhenTheWindowDraws)
{
    SetOn(Settings::ConfirmShred, false);
    SetOn(Settings::ShowFileNames, true);
    // Files in memory are shredded far faster than the window draws, as small files on a
    // quick disk are.
    QTemporaryDir memory(u"/dev/shm/trevallonix-test-XXXXXX"_s);
    const QString folder = memory.isValid() ? memory.path() : PathIn(u"listed"_s);
    QDir().mkpath(folder);
    const int files = 100;
    QStringList names;
    for (int i = 0; i < files; ++i) {
        names << u"file %1.txt"_s.arg(i, 3, 10, QChar(u'0'));
        WriteFile(folder + u'/' + names.last(), Filled(4096, 'A'));
        W().AddItem(Item(folder + u'/' + names.last()));
    }
    Listbox &list = *W().Listbox1();
    int scrolled = 0;
    QObject::connect(list.verticalScrollBar(), &QScrollBar::valueChanged, &list, [&scrolled] { ++scrolled; });
    Shown shown(W());
    list.viewport()->installEventFilter(&shown);
    QSet<QString> filesSeen, passesSeen, percentsSeen;
    QSet<int> barSeen;
    AtHandOver([&](int) {
        shown.Look();
        // What the program reads back is what it set last, whether drawn yet or not.
        filesSeen << W().stFile()->Text();
        passesSeen << W().stPass()->Text();
        percentsSeen << W().stPercent()->Text();
        barSeen << W().ProgressBar1()->Value();
    });

    W().ShredItems(false);
    const int listDraws = shown.Drawn(list.viewport());
    Application::SetDoEventsHook(nullptr);

    EXPECT_EQ(list.ListCount(), 0);
    EXPECT_TRUE(QDir(folder).isEmpty());
    EXPECT_EQ(filesSeen, QSet<QString>(names.begin(), names.end()));
    EXPECT_EQ(passesSeen, (QSet<QString>{u"- Pass 1/3"_s, u"- Pass 2/3"_s, u"- Pass 3/3"_s}));
    EXPECT_TRUE(percentsSeen.contains(u"33%"_s) && percentsSeen.contains(u"67%"_s) && percentsSeen.contains(u"100%"_s));
    EXPECT_TRUE(barSeen.contains(33) && barSeen.contains(67) && barSeen.contains(100));

    // The run outpaces the drawing, or there would be nothing to tell apart.
    ASSERT_LT(shown.Drawn(W().stFile()) * 4, files);
    // What reached a widget between two drawings reached the screen: the values in between
    // cost nothing to show.
    for (QWidget *widget : shown.Widgets())
        EXPECT_LE(shown.Changed(widget), shown.Drawn(widget) + 1) << widget->objectName().toStdString();
    EXPECT_LE(scrolled, listDraws + 1) << "the list scrolls once a drawing, not once a row";
}
