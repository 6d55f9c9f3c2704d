#include "framework/FrameworkRunTime.h"

#include "framework/Application.h"
#include "framework/Exceptions.h"
#include "framework/Keyboard.h"
#include "framework/ModalAnswer.h"
#include "framework/SingleInstance.h"
#include "framework/Window.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <optional>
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

// The working folder's path as the system gives it; none when the folder cannot be found,
// such as one deleted while a shell still stood in it.
std::optional<QByteArray> WorkingFolder()
{
    QByteArray folder(PATH_MAX, '\0');
    while (!::getcwd(folder.data(), static_cast<size_t>(folder.size()))) {
        if (errno != ERANGE)
            return std::nullopt;
        folder.resize(folder.size() * 2);
    }
    folder.truncate(static_cast<qsizetype>(std::strlen(folder.constData())));
    // Older C libraries give a folder out of reach as "(unreachable)/..." rather than fail.
    if (!folder.startsWith('/'))
        return std::nullopt;
    return folder;
}

// The item an argument names, as every other program takes it: a relative argument is taken
// from the working folder, and ".." is resolved by the system, through the real parent of
// what stands before it (for a link, the parent of the folder it points to). The components
// after the last ".." stay as given, so a link named last is the link itself; "." and
// repeated "/" change nothing. No item when what stands before a ".." does not exist. The
// bytes are kept as they are, so a name that is not valid UTF-8 stays what it is. A relative
// argument names nothing while the working folder cannot be found (it was deleted): taken
// from no folder at all it would name an item under "/", one the user never meant.
std::optional<QByteArray> AbsoluteArgument(const QByteArray &argument)
{
    QByteArray path = argument;
    if (!argument.startsWith('/')) {
        const std::optional<QByteArray> folder = WorkingFolder();
        if (!folder)
            return std::nullopt;
        path = *folder + '/' + argument;
    }
    QList<QByteArray> parts = path.split('/');
    QByteArray absolute;
    const qsizetype lastUp = parts.lastIndexOf("..");
    if (lastUp >= 0) {
        char resolved[PATH_MAX];
        if (!::realpath(parts.mid(0, lastUp + 1).join('/').constData(), resolved))
            return std::nullopt;
        absolute = resolved;
        parts = parts.mid(lastUp + 1);
    }
    for (const QByteArray &part : std::as_const(parts)) {
        if (part.isEmpty() || part == ".")
            continue;
        if (!absolute.endsWith('/'))
            absolute += '/';
        absolute += part;
    }
    return absolute.isEmpty() ? QByteArray("/") : absolute;
}

// Another start handed over its paths (none: it asked for the main window). While a modal
// window is up, the user is answering something about the list as it stands, such as the
// question before a shred: what arrives then waits until the code that asked has the answer,
// not just until the window is gone, or a run could take a row nobody was asked about.
void DeliverHandOver(const QList<QByteArray> &paths)
{
    if (QApplication::activeModalWidget() || ModalAnswer::Awaited()) {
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
    // The program has no options: every argument is an item to open, "-reverse" or
    // "-style" too. Qt would take such arguments as its own, so it sees the program's name
    // alone.
    static char fallbackName[] = "trevallonix-shredder";
    int qtArgc = 1;
    char *qtArgv[] = {argc > 0 ? argv[0] : fallbackName, nullptr};
    FrameworkRunTime runTime(qtArgc, qtArgv);

    QList<QByteArray> documents;
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '\0')
            continue;
        if (const std::optional<QByteArray> path = AbsoluteArgument(QByteArray(argv[i])))
            documents << *path;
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
