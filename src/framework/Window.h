#pragma once

#include "framework/ControlLayout.h"
#include "framework/PendingDisplay.h"
#include "framework/RepaintPacer.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <functional>

class ControlEvents;
class MenuBar;
class MenuItem;
class Toolbar;

// A window of the program. Left, Top, Width and Height describe the content area, below the
// menu bar and the toolbar, in screen pixels. Controls sit in the content area at pixel
// positions; their locked edges keep their distance when the window changes size.
//
// Building a window does not open it: the first Show or ShowModal raises the Open events of
// its controls, in the order they were added, then the window's own Event_Open, and then
// shows it. While the run time has not started its event loop, Show waits for it, so that
// the application's Open event comes first.
class Window : public QMainWindow {
    Q_OBJECT
public:
    // 0 document window; 1 movable modal dialog; 8 sheet.
    explicit Window(int frameType = 0);
    ~Window() override;

    int FrameType() const { return m_frameType; }

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int left);
    void SetTop(int top);
    void SetWidth(int width);
    void SetHeight(int height);
    int MinWidth() const { return m_minContent.width(); }
    int MinHeight() const { return m_minContent.height(); }
    void SetMinWidth(int width);
    void SetMinHeight(int height);
    void SetMaxSize(int width, int height);
    void SetResizable(bool resizable);
    // Whether the title bar offers a close button (and the minimize and maximize buttons of a
    // document window); set before the window is shown.
    void SetCloseButton(bool shown);

    // Where ShowModal puts the window: 1 centred over the window that was active before it,
    // 2 (the default) centred on the main screen.
    void SetPlacement(int placement) { m_placement = placement; }

    QString Title() const { return windowTitle(); }
    void SetTitle(const QString &title) { setWindowTitle(title); }

    void Show();
    void Hide();
    void Close();
    // Shows the window application-modal and returns once it is hidden or closed.
    void ShowModal();
    bool Visible() const { return isVisible(); }

    void SetMenuBar(MenuBar *bar);
    MenuBar *GetMenuBar() const { return m_menuBar; }
    void SetToolbar(Toolbar *toolbar);

    // The content area, parent of every control.
    QWidget *Content() const { return m_content; }
    // Adds a control under its name at its rectangle in the content area.
    void AddControl(QWidget *control, const QString &name, const QRect &rect, EdgeLocks locks = {});
    QWidget *ControlByName(const QString &name) const;

    // Binds the handler of the menu item with this Name while this window shows the bar.
    void AddMenuHandler(const QString &itemName, std::function<bool()> handler);
    // Runs the handler bound to the item's Name; false when there is none.
    bool HandleMenuItem(const QString &itemName);
    // Raised before a menu opens and before a shortcut is acted on. First every item of the
    // bar with AutoEnable is enabled exactly when a handler of this window, or the control
    // with the keyboard focus, carries out its command; then the window's own
    // Event_EnableMenuItems and that of the focused control set the states they decide.
    void RaiseEnableMenuItems();
    // Raised for a key press inside the window; true when it was handled.
    bool RaiseKeyDown(const QString &key);

    // Whether the window of the control would draw what changed at once, rather than hold it
    // back for its pace (RepaintPacer); true for a control outside a Window.
    static bool DrawsAtOnce(const QWidget *control);
    // Whether a control's new value waits to be shown until its window next draws: while a
    // loop of the program's own hands over to the event loop (Application::HandsOverNow) and
    // the window is shown. False for a control outside a Window.
    static bool ShowsLater(const QWidget *control);
    // Runs the display's ShowPending right before the control's window next draws, or as it
    // is hidden; the window is asked to draw, at its pace. The control asks once for each
    // value it holds back.
    static void ShowWhenDrawn(QWidget *control, PendingDisplay *display);

    // The order in which Tab moves the focus through the controls.
    void SetTabOrder(const QList<QWidget *> &controls);

    // The program ends while the window is still open: its controls close with it, so that
    // they keep what they keep at closing. The window's own Close event does not run.
    void EndWithProgram();

    // Raises the Open events once; Show and ShowModal do this themselves.
    void OpenOnce();
    bool IsOpen() const { return m_opened; }
    // Closed windows are discarded; an accessor of a single instance builds a new one.
    bool Closed() const { return m_closed; }
    // Discards every window without raising Close events, as the run time does at the end.
    static void DeleteAll();
    // True until the run time starts its event loop; Show then waits for it.
    static void SetEventLoopRunning(bool running);

signals:
    // The window was hidden or closed.
    void Dismissed();

protected:
    virtual void Event_Open() {}
    virtual void Event_Close() {}
    // Answering true refuses the close.
    virtual bool Event_CancelClose(bool appQuitting)
    {
        Q_UNUSED(appQuitting);
        return false;
    }
    virtual void Event_Activate() {}
    virtual void Event_EnableMenuItems() {}
    virtual bool Event_KeyDown(const QString &key)
    {
        Q_UNUSED(key);
        return false;
    }

    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The control with the keyboard focus, in whichever window: a modal window's field
    // carries out the editing commands of the menu bar too.
    static ControlEvents *FocusedControl();
    int ChromeHeight() const;
    void RaiseControlsClose();
    void ApplySizeLimits(const QRect &content);
    void SetContentGeometry(const QRect &rect);
    QRect ContentGeometry() const;
    void ShowPendingValues();

    int m_frameType;
    int m_placement = 2;
    QWidget *m_content;
    MenuBar *m_menuBar = nullptr;
    QSize m_minContent{0, 0};
    QSize m_maxContent{32000, 32000};
    bool m_opened = false;
    bool m_closed = false;
    bool m_pendingShow = false;
    QList<QWidget *> m_controls;
    QHash<QString, std::function<bool()>> m_menuHandlers;
    RepaintPacer m_repaintPacer{this};
    QList<std::pair<QPointer<QWidget>, PendingDisplay *>> m_pendingDisplays;
    bool m_drawAsked = false;
    bool m_showingPending = false;
};

// The accessor of a window class that exists at most once at a time: the instance held, while
// it is not closed, or else a newly built one whose Open events have run.
template <class W>
W &OpenInstance(QPointer<W> &held)
{
    if (!held || held->Closed()) {
        held = new W();
        held->OpenOnce();
    }
    return *held;
}
