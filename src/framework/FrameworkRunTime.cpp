#include "framework/FrameworkRunTime.h"

#include "framework/Application.h"
#include "framework/Exceptions.h"
#include "framework/Keyboard.h"
#include "framework/SingleInstance.h"
#include "framework/Window.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>

#include <cstdio>
#include <typeinfo>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

std::function<void(const QString &)> g_unhandledHandler;

Window *WindowOf(QObject *receiver)
{
    if (!receiver->isWidgetType())
        return nullptr;
    return qobject_cast<Window *>(static_cast<QWidget *>(receiver)->window());
}

// Item icons come from the desktop's icon theme by MIME type; make sure a theme is found
// also where no desktop session set one.
void SetUpIconTheme()
{
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString &folder : {u"/usr/share/icons"_s, u"/usr/local/share/icons"_s}) {
        if (!paths.contains(folder) && QDir(folder).exists())
            paths << folder;
    }
    QIcon::setThemeSearchPaths(paths);
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == u"hicolor"_s)
        QIcon::setThemeName(u"Adwaita"_s);
    QIcon::setFallbackThemeName(u"hicolor"_s);
}

// An argument as an absolute path, folded as the shell would ("a/./b", "a/../b", "a//b"), on
// the bytes themselves so that a name that is not valid UTF-8 stays what it is.
QByteArray AbsoluteArgument(const QByteArray &argument)
{
    const QByteArray path = argument.startsWith('/') ? argument : QFile::encodeName(QDir::currentPath()) + '/' + argument;
    QList<QByteArray> parts;
    for (const QByteArray &part : path.split('/')) {
        if (part.isEmpty() || part == ".")
            continue;
        if (part == "..") {
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts << part;
    }
    return '/' + parts.join('/');
}

// Another start handed over its paths (none: it asked for the main window). While a modal
// window is up, the user is answering something about the list as it stands, such as the
// question before a shred: what arrives then waits until the answer is given.
void DeliverHandOver(const QList<QByteArray> &paths)
{
    if (QApplication::activeModalWidget()) {
        QTimer::singleShot(100, qApp, [paths] { DeliverHandOver(paths); });
        return;
    }
    Application *app = Application::Instance();
    if (!app)
        return;
    if (paths.isEmpty()) {
        app->Event_HandleAppleEvent(AppleEvent{u"aevt"_s, u"rapp"_s}, u"aevt"_s, u"rapp"_s);
        return;
    }
    FrameworkRunTime::OpenDocuments(paths);
    // Opening items with a program that runs brings it to the front, as the desktop does for
    // a program it starts; a window the user hid stays hidden.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<Window *>(widget) && widget->isVisible()) {
            widget->raise();
            widget->activateWindow();
            break;
        }
    }
}

} // namespace

FrameworkRunTime::FrameworkRunTime(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setQuitOnLastWindowClosed(false);
    SetUpIconTheme();
}

void FrameworkRunTime::SetUnhandledExceptionHandler(std::function<void(const QString &)> handler)
{
    g_unhandledHandler = std::move(handler);
}

void FrameworkRunTime::HandleUnhandledException(const QString &className, const QString &what)
{
    QString message = u"An exception of class %1 was not handled. The application must shut down."_s.arg(className);
    if (!what.isEmpty())
        message += u"\n\n"_s + what;
    if (g_unhandledHandler) {
        g_unhandledHandler(message);
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(message));
    QMessageBox::critical(nullptr, u"Trevallonix Shredder"_s, message);
    std::fflush(nullptr);
    // The program's state is unknown from here on: end at once rather than run on.
    ::_exit(1);
}

bool FrameworkRunTime::notify(QObject *receiver, QEvent *event)
{
    try {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const auto *key = static_cast<QKeyEvent *>(event);
            Keyboard::NoteEvent(key->modifiers());
            if (Window *window = WindowOf(receiver); window && window->RaiseKeyDown(Keyboard::KeyText(*key)))
                return true;
            break;
        }
        case QEvent::ShortcutOverride: {
            Keyboard::NoteEvent(static_cast<QKeyEvent *>(event)->modifiers());
            if (Window *window = WindowOf(receiver))
                window->RaiseEnableMenuItems();
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            Keyboard::NoteEvent(mouse->modifiers());
            Keyboard::NoteMouseButton(mouse->button());
            break;
        }
        default:
            break;
        }
        return QApplication::notify(receiver, event);
    } catch (const RuntimeException &exception) {
        HandleUnhandledException(QString::fromLatin1(exception.ClassName()), QString::fromUtf8(exception.what()));
    } catch (const std::exception &exception) {
        HandleUnhandledException(QString::fromLatin1(typeid(exception).name()), QString::fromUtf8(exception.what()));
    } catch (...) {
        HandleUnhandledException(u"unknown"_s, QString());
    }
    return false;
}

void FrameworkRunTime::StartEvents(const QList<QByteArray> &documents)
{
    if (Application *app = Application::Instance())
        app->Event_Open();
    Window::SetEventLoopRunning(true);
    OpenDocuments(documents);
}

void FrameworkRunTime::OpenDocuments(const QList<QByteArray> &documents)
{
    Application *app = Application::Instance();
    if (!app)
        return;
    for (const QByteArray &path : documents)
        app->Event_OpenDocument(FolderItem::FromNativePath(path));
}

int FrameworkRunTime::Run(int argc, char **argv, void (*startup)())
{
    FrameworkRunTime runTime(argc, argv);

    // Qt has taken its own options out of argv; what is left are the items to open.
    QList<QByteArray> documents;
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] != '\0')
            documents << AbsoluteArgument(QByteArray(argv[i]));
    }

    SingleInstance instance;
    if (!instance.BecomePrimary())
        return instance.HandOver(documents) ? 0 : 1;

    QObject::connect(&instance, &SingleInstance::Received, &runTime, &DeliverHandOver);

    try {
        startup();
    } catch (const RuntimeException &exception) {
        HandleUnhandledException(QString::fromLatin1(exception.ClassName()), QString::fromUtf8(exception.what()));
    }
    QTimer::singleShot(0, &runTime, [documents] { StartEvents(documents); });
    const int exitCode = runTime.exec();
    Window::SetEventLoopRunning(false);
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<Window *>(widget))
            window->EndWithProgram();
    }
    Window::DeleteAll();
    delete Application::Instance();
    return exitCode;
}
