#pragma once

#include <QByteArray>
#include <QList>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QObject>

#include <memory>

// One running copy of the program per user. The first start holds a lock and listens on a
// local socket in the user's runtime folder; a later start hands its paths to it (none: a
// request to show the main window again) and ends. This needs no session bus.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    SingleInstance();
    ~SingleInstance() override;

    // True when this process is the one copy (also when no safe place for the lock exists,
    // in which case every start runs on its own).
    bool BecomePrimary();
    // Sends the paths to the running copy and waits for its answer.
    bool HandOver(const QList<QByteArray> &paths);

    // The folder holding the lock and the socket.
    static QString RuntimeFolder();

signals:
    void Received(const QList<QByteArray> &paths);

private:
    void Accept();
    // Answers the caller once its whole message is in; false while it is still arriving.
    bool Receive(QLocalSocket *socket);
    void Drop(QLocalSocket *socket);
    void Finish(QLocalSocket *socket);

    std::unique_ptr<QLockFile> m_lock;
    QLocalServer m_server;
};
