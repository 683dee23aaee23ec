#pragma once
#include <QByteArray>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>

namespace brvtest {

// An X display of the test's own for a program the test starts: the keys and clicks sent
// to it reach that program alone, whatever other tests show meanwhile on the shared display.
class OwnDisplay
{
public:
    OwnDisplay();
    ~OwnDisplay();
    OwnDisplay(const OwnDisplay &) = delete;
    OwnDisplay &operator=(const OwnDisplay &) = delete;

    // Whether the X server and xdotool that a display of its own needs are installed.
    static bool available();

    // ":N" once the display serves clients, or empty when no server could be started.
    QString name() const { return m_name; }

    // Runs xdotool on this display; its output, or nothing when it failed or timed out.
    QString xdotool(const QStringList &arguments, int timeout = 20000) const;
    // The first visible window of the process whose title matches the pattern, waiting for it
    // with this program's events running: as long as a loaded machine needs for the program
    // to draw it (up to timeoutMs), but no longer than the program runs. Empty when it did
    // not appear.
    QString window(qint64 pid, const QString &title, int timeoutMs = 180000) const;
    bool shown(qint64 pid, const QString &title) const;
    // The size of a window, empty when it cannot be read.
    QSize windowSize(const QString &window) const;
    // A picture of the whole display (for looking at a failure); false when none was taken.
    bool screenshot(const QString &file) const;
    // Starts a program that draws on this display (whatever platform this test runs on), its
    // standard error passed on to the test's; false when it did not start.
    bool start(QProcess &process, const QString &program, const QStringList &arguments = {}) const;

private:
    // Starts the server and names its display once a client of it is served; leaves the name
    // empty (and no server running) when it ended or took no client.
    void startServer();
    void stopServer();
    static bool takesClients(const QString &display);

    QProcess m_server;
    QByteArray m_output;
    QByteArray m_errors; // what the server said while it started
    QString m_name;
};

// Programs started while this lives draw on the given display.
class DisplayForChildren
{
public:
    explicit DisplayForChildren(const QString &display);
    ~DisplayForChildren();

private:
    QByteArray m_old;
};

} // namespace brvtest
