#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A test with its own temporary folder and its own configuration folder, so that settings
// and list files never leak from one test to the next.
class SandboxTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A path inside the temporary folder.
    QString PathIn(const QString &relative) const;
    // Creates a file with the content (folders on the way included) and answers its path.
    QString MakeFile(const QString &relative, const QByteArray &content = QByteArray());
    QString MakeFolder(const QString &relative);
    // The settings file of this test program.
    QString PrefsPath() const;
    QByteArray ReadFile(const QString &path) const;
    void WriteFile(const QString &path, const QByteArray &content) const;
    // A file of the first bytes, then zero bytes up to the size given, then the last bytes:
    // a long line at once, since the zero bytes are a hole that takes no time to write.
    void WriteFileWithHole(const QString &path, const QByteArray &first, qint64 size, const QByteArray &last) const;

    // Puts a program of that name, a shell script, first on PATH for the rest of the test: a
    // stand-in for a desktop helper such as xdg-open.
    void PutOnPath(const QString &name, const QByteArray &script);

    QTemporaryDir m_root;
    QString m_work;

private:
    QByteArray m_path;
};

// True when the tests run as root, where permission checks do not hold.
bool RunningAsRoot();
