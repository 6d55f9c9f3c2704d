#include "framework/Window.h"

#include "framework/Application.h"
#include "framework/Control.h"
#include "framework/MenuBar.h"
#include "framework/ModalAnswer.h"
#include "framework/PushButton.h"
#include "framework/Screen.h"
#include "framework/Toolbar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>

namespace {

bool g_eventLoopRunning = false;

// Enables each command below the menu exactly when someone carries it out.
void AutoEnable(const MenuItem &menu, const std::function<bool(const QString &)> &carriedOut)
{
    for (int i = 0; i < menu.Count(); ++i) {
        MenuItem *item = menu.Item(i);
        if (item->Count() > 0)
            AutoEnable(*item, carriedOut);
        else if (item->AutoEnable() && !item->IsSeparator())
            item->SetEnabled(carriedOut(item->Name()));
    }
}

} // namespace

Window::Window(int frameType)
    : m_frameType(frameType)
    , m_content(new QWidget(this))
{
    if (frameType != 0)
        setWindowFlags(Qt::Dialog);
    setCentralWidget(m_content);
    // Controls stand at fixed pixel positions.
    ControlLayout::UsePixelFont(m_content);
    m_content->installEventFilter(this);
}

Window::~Window() = default;

void Window::SetEventLoopRunning(bool running)
{
    g_eventLoopRunning = running;
    if (!running)
        return;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<Window *>(widget); window && window->m_pendingShow) {
            window->m_pendingShow = false;
            window->Show();
        }
    }
}

void Window::DeleteAll()
{
    // Deleting a window deletes the menus its controls own, which are top-level widgets too:
    // collect first, then delete what is still there.
    QList<QPointer<Window>> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<Window *>(widget))
            windows << window;
    }
    for (const QPointer<Window> &window : std::as_const(windows))
        delete window.data();
}

int Window::ChromeHeight() const
{
    // The layout places the menu bar and the toolbar above the content area; let it do so
    // now, also while the window is hidden, so that the answer is the one the shown window
    // will have.
    if (QLayout *frameLayout = layout()) {
        frameLayout->invalidate();
        frameLayout->activate();
    }
    return m_content->geometry().top();
}

QRect Window::ContentGeometry() const
{
    const QRect frame = geometry();
    const int chrome = ChromeHeight();
    return QRect(frame.x(), frame.y() + chrome, frame.width(), frame.height() - chrome);
}

void Window::SetContentGeometry(const QRect &rect)
{
    const int chrome = ChromeHeight();
    setGeometry(rect.x(), rect.y() - chrome, rect.width(), rect.height() + chrome);
    // Until the window is shown its layout has not sized the content area; do it now so that
    // controls added meanwhile measure their locked edges against the right size.
    if (!isVisible())
        m_content->resize(qMax(rect.width(), minimumWidth()), qMax(rect.height(), minimumHeight() - chrome));
}

int Window::Left() const { return ContentGeometry().x(); }
int Window::Top() const { return ContentGeometry().y(); }
int Window::Width() const { return ContentGeometry().width(); }
int Window::Height() const { return ContentGeometry().height(); }

void Window::SetLeft(int left)
{
    QRect rect = ContentGeometry();
    rect.moveLeft(left);
    SetContentGeometry(rect);
}

void Window::SetTop(int top)
{
    QRect rect = ContentGeometry();
    rect.moveTop(top);
    SetContentGeometry(rect);
}

void Window::SetWidth(int width)
{
    QRect rect = ContentGeometry();
    rect.setWidth(width);
    SetContentGeometry(rect);
}

void Window::SetHeight(int height)
{
    QRect rect = ContentGeometry();
    rect.setHeight(height);
    SetContentGeometry(rect);
}

void Window::ApplySizeLimits(const QRect &content)
{
    const int chrome = ChromeHeight();
    setMinimumSize(m_minContent.width(), m_minContent.height() + chrome);
    setMaximumSize(m_maxContent.width(), qMin(m_maxContent.height() + chrome, QWIDGETSIZE_MAX));
    SetContentGeometry(content);
}

void Window::SetMinWidth(int width)
{
    m_minContent.setWidth(width);
    ApplySizeLimits(ContentGeometry());
}

void Window::SetMinHeight(int height)
{
    m_minContent.setHeight(height);
    ApplySizeLimits(ContentGeometry());
}

void Window::SetMaxSize(int width, int height)
{
    m_maxContent = QSize(width, height);
    ApplySizeLimits(ContentGeometry());
}

void Window::SetResizable(bool resizable)
{
    if (resizable) {
        ApplySizeLimits(ContentGeometry());
        return;
    }
    const QRect rect = ContentGeometry();
    m_minContent = m_maxContent = rect.size();
    ApplySizeLimits(ContentGeometry());
}

void Window::SetCloseButton(bool shown)
{
    Qt::WindowFlags flags = (windowFlags() & Qt::WindowType_Mask) | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    flags.setFlag(Qt::WindowCloseButtonHint, shown);
    if (m_frameType == 0) {
        flags.setFlag(Qt::WindowMinimizeButtonHint, shown);
        flags.setFlag(Qt::WindowMaximizeButtonHint, shown);
    }
    setWindowFlags(flags);
}

void Window::AddControl(QWidget *control, const QString &name, const QRect &rect, EdgeLocks locks)
{
    control->setParent(m_content);
    control->setObjectName(name);
    ControlLayout::Attach(control, rect, locks);
    control->setVisible(true);
    m_controls.append(control);
}

QWidget *Window::ControlByName(const QString &name) const
{
    for (QWidget *control : m_controls) {
        if (control->objectName() == name)
            return control;
    }
    return nullptr;
}

void Window::SetMenuBar(MenuBar *bar)
{
    // The content area keeps its size: the bar makes the window taller.
    const QRect content = ContentGeometry();
    m_menuBar = bar;
    QMenuBar *qbar = menuBar();
    qbar->clear();
    if (!bar)
        return;
    for (int i = 0; i < bar->Count(); ++i)
        qbar->addMenu(bar->Item(i)->Menu());
    connect(bar, &MenuItem::Chosen, this, [this](MenuItem *item) { HandleMenuItem(item->Name()); });
    connect(bar, &MenuItem::AboutToShow, this, &Window::RaiseEnableMenuItems);
    ApplySizeLimits(content);
}

void Window::SetToolbar(Toolbar *toolbar)
{
    const QRect content = ContentGeometry();
    addToolBar(Qt::TopToolBarArea, toolbar);
    connect(toolbar, &Toolbar::DropDownMenuAboutToShow, this, &Window::RaiseEnableMenuItems);
    m_controls.append(toolbar);
    ApplySizeLimits(content);
}

void Window::AddMenuHandler(const QString &itemName, std::function<bool()> handler)
{
    m_menuHandlers.insert(itemName, std::move(handler));
}

ControlEvents *Window::FocusedControl()
{
    for (QWidget *focus = QApplication::focusWidget(); focus; focus = focus->parentWidget()) {
        const auto *owner = qobject_cast<const Window *>(focus->window());
        if (owner && owner->m_controls.contains(focus))
            return dynamic_cast<ControlEvents *>(focus);
    }
    return nullptr;
}

bool Window::HandleMenuItem(const QString &itemName)
{
    if (ControlEvents *focused = FocusedControl(); focused && focused->RaiseMenuAction(itemName))
        return true;
    const auto handler = m_menuHandlers.constFind(itemName);
    if (handler == m_menuHandlers.constEnd())
        return false;
    return (*handler)();
}

void Window::RaiseEnableMenuItems()
{
    ControlEvents *focused = FocusedControl();
    if (m_menuBar) {
        // A disabled command's shortcut never fires: the key then reaches the focused control,
        // which may well use it (Ctrl+A selects every row of a list).
        AutoEnable(*m_menuBar, [this, focused](const QString &name) {
            return m_menuHandlers.contains(name) || (focused && focused->HandlesMenuAction(name));
        });
    }
    Event_EnableMenuItems();
    if (focused)
        focused->RaiseEnableMenuItems();
}

bool Window::RaiseKeyDown(const QString &key)
{
    return Event_KeyDown(key);
}

void Window::OpenOnce()
{
    if (m_opened)
        return;
    m_opened = true;
    for (QWidget *control : std::as_const(m_controls)) {
        if (auto *events = dynamic_cast<ControlEvents *>(control))
            events->RaiseOpen();
    }
    Event_Open();
}

void Window::Show()
{
    if (!g_eventLoopRunning) {
        m_pendingShow = true;
        return;
    }
    OpenOnce();
    if (m_closed)
        return;
    // Minimised by the window manager, the window comes back in the state it had before.
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void Window::Hide()
{
    hide();
}

void Window::Close()
{
    close();
}

void Window::ShowModal()
{
    OpenOnce();
    if (m_closed)
        return;
    setWindowModality(Qt::ApplicationModal);
    const ModalAnswer answer;
    QRect area;
    QWidget *over = m_placement == 1 ? answer.Before() : nullptr;
    if (over && over != this) {
        area = over->geometry();
    } else {
        const ScreenInfo screen = Screen(0);
        area = QRect(screen.Left, screen.Top, screen.AvailableWidth, screen.AvailableHeight);
    }
    const QRect content = ContentGeometry();
    SetContentGeometry(QRect(area.x() + (area.width() - content.width()) / 2,
                             area.y() + (area.height() - content.height()) / 2, content.width(), content.height()));
    show();
    raise();
    activateWindow();
    if (!isVisible())
        return;
    QEventLoop loop;
    connect(this, &Window::Dismissed, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::DialogExec);
}

void Window::RaiseControlsClose()
{
    for (QWidget *control : std::as_const(m_controls)) {
        if (auto *events = dynamic_cast<ControlEvents *>(control))
            events->RaiseClose();
    }
}

void Window::EndWithProgram()
{
    if (m_closed)
        return;
    m_closed = true;
    RaiseControlsClose();
}

void Window::closeEvent(QCloseEvent *event)
{
    if (m_closed) {
        event->accept();
        return;
    }
    if (Event_CancelClose(false)) {
        event->ignore();
        return;
    }
    m_closed = true;
    Event_Close();
    RaiseControlsClose();
    event->accept();
    emit Dismissed();
    deleteLater();
}

void Window::keyPressEvent(QKeyEvent *event)
{
    // Reached when the control with the focus left the key alone.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool escape = event->key() == Qt::Key_Escape;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((enter || escape) && modifiers == Qt::NoModifier) {
        for (QWidget *control : std::as_const(m_controls)) {
            auto *button = qobject_cast<PushButton *>(control);
            if (button && button->isVisible() && button->isEnabled() && ((enter && button->Default()) || (escape && button->Cancel()))) {
                button->Push();
                return;
            }
        }
    }
    QMainWindow::keyPressEvent(event);
}

void Window::SetTabOrder(const QList<QWidget *> &controls)
{
    for (qsizetype i = 1; i < controls.size(); ++i)
        QWidget::setTabOrder(controls.at(i - 1), controls.at(i));
}

void Window::hideEvent(QHideEvent *event)
{
    // Shown again, the window draws at once from what its controls hold.
    ShowPendingValues();
    QMainWindow::hideEvent(event);
    if (!event->spontaneous())
        emit Dismissed();
}

bool Window::DrawsAtOnce(const QWidget *control)
{
    const auto *window = qobject_cast<const Window *>(control->window());
    return !window || window->m_repaintPacer.Due();
}

bool Window::ShowsLater(const QWidget *control)
{
    const auto *window = qobject_cast<const Window *>(control->window());
    return window && window->isVisible() && Application::HandsOverNow();
}

void Window::ShowWhenDrawn(QWidget *control, PendingDisplay *display)
{
    auto *window = qobject_cast<Window *>(control->window());
    if (!window) {
        display->ShowPending();
        return;
    }
    window->m_pendingDisplays.append({control, display});
    if (!window->m_drawAsked) {
        // Nothing may be marked for drawing yet: a held-back value alone must bring a drawing.
        window->m_drawAsked = true;
        QCoreApplication::postEvent(window, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
    }
}

void Window::ShowPendingValues()
{
    // A control that redraws itself at once as it takes a value (as a progress bar does) is
    // drawn with the rest in the drawing that follows.
    m_showingPending = true;
    // Showing one value may hold back another (a control that changes a second one).
    while (!m_pendingDisplays.isEmpty()) {
        const auto pending = std::exchange(m_pendingDisplays, {});
        for (const auto &[control, display] : pending) {
            if (control)
                display->ShowPending();
        }
    }
    m_showingPending = false;
    m_drawAsked = false;
}

bool Window::event(QEvent *event)
{
    if (event->type() == QEvent::UpdateRequest) {
        if (m_showingPending || m_repaintPacer.Defer())
            return true;
        // What the controls took since the last drawing is shown in this one.
        ShowPendingValues();
        const bool drawn = QMainWindow::event(event);
        m_repaintPacer.Drawn();
        return drawn;
    }
    if (event->type() == QEvent::WindowActivate)
        Event_Activate();
    return QMainWindow::event(event);
}

bool Window::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_content && event->type() == QEvent::Resize)
        ControlLayout::Follow(m_content);
    return QMainWindow::eventFilter(watched, event);
}
