// The progress display on the screen during a run of many small files: it is drawn about as
// often as a person can see, never falls behind the work by more than that, and shows the
// last values as soon as the run waits or ends.
#include "ShredFixture.h"

#include "framework/Label.h"
#include "framework/Listbox.h"
#include "framework/ProgressBar.h"
#include "framework/RepaintPacer.h"
#include "framework/Window.h"

#include <QElapsedTimer>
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
    EXPECT_LE(longestStill, 50 + longestBetweenHandOvers + 30);
}
