#include "tests/support/owndisplay.h"
#include "tests/support/patience.h"

#include "common/childprograms.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTest>

namespace brvtest {

namespace {

// As long as a loaded machine may need to start a server and let it take its first client.
constexpr int kServerStartMs = 180000;

} // namespace

OwnDisplay::OwnDisplay()
{
    // A server that ends before it takes a client (its display taken by another one meanwhile,
    // killed) is replaced by another.
    for (int attempt = 0; attempt < 3 && m_name.isEmpty(); ++attempt)
        startServer();
}

void OwnDisplay::startServer()
{
    m_output.clear();
    // Without -noreset the server starts anew each time its last client leaves, and refuses
    // whoever connects meanwhile: the client that found it serving was that last one, and the
    // program started next, on a loaded machine, could not connect.
    m_server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
                                            QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1280x1024x24"),
                                            QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!m_server.waitForStarted(kServerStartMs))
        return;
    // The server writes its display number once it listens, however long a loaded machine
    // takes to start it.
    QDeadlineTimer deadline(kServerStartMs);
    QString name;
    while (name.isEmpty() && m_server.state() == QProcess::Running && !deadline.hasExpired()) {
        if (m_server.waitForReadyRead(int(qMin<qint64>(deadline.remainingTime(), 1000))))
            m_output += m_server.readAllStandardOutput();
        m_errors += m_server.readAllStandardError();
        if (m_output.contains('\n'))
            name = QLatin1Char(':') + QString::fromLatin1(m_output).trimmed();
    }
    // Handed over only once a client of it is served: a program started on it must find it.
    while (!name.isEmpty() && m_server.state() == QProcess::Running && !deadline.hasExpired()) {
        if (takesClients(name)) {
            m_name = name;
            return;
        }
        m_server.waitForFinished(100); // a server that ends is seen at once
    }
    m_errors += m_server.readAllStandardError();
    // Why, for whoever reads the test's output.
    qWarning("Xvfb gave no display that takes clients (%s): %s", name.isEmpty() ? "no number" : qPrintable(name),
             m_errors.right(4000).constData());
    m_errors.clear();
    stopServer();
}

bool OwnDisplay::takesClients(const QString &display)
{
    QProcess client;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    client.setProcessEnvironment(environment);
    client.start(QStringLiteral("xdotool"), {QStringLiteral("getdisplaygeometry")});
    if (!client.waitForFinished(kServerStartMs)) {
        client.kill();
        client.waitForFinished();
        return false;
    }
    return client.exitStatus() == QProcess::NormalExit && client.exitCode() == 0;
}

void OwnDisplay::stopServer()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.terminate();
    if (!m_server.waitForFinished(5000)) {
        m_server.kill();
        m_server.waitForFinished();
    }
}

bool OwnDisplay::available()
{
    return !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()
           && !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty();
}

OwnDisplay::~OwnDisplay()
{
    stopServer();
}

namespace {

QProcessEnvironment environmentFor(const QString &display)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    return environment;
}

} // namespace

QString OwnDisplay::xdotool(const QStringList &arguments, int timeout) const
{
    QProcess tool;
    tool.setProcessEnvironment(environmentFor(m_name));
    tool.start(QStringLiteral("xdotool"), arguments);
    if (!tool.waitForFinished(timeout)) {
        tool.kill();
        tool.waitForFinished();
        return QString();
    }
    return tool.exitCode() == 0 ? QString::fromUtf8(tool.readAllStandardOutput()).trimmed() : QString();
}

QString OwnDisplay::window(qint64 pid, const QString &title, int timeoutMs) const
{
    // Asked again and again rather than with xdotool's own --sync, whose wait blocks this
    // program's events and ends with the tool's timeout however long the start takes.
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        const QString found = xdotool({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                                       QStringLiteral("--pid"), QString::number(pid), QStringLiteral("--name"), title})
                                  .section(QLatin1Char('\n'), 0, 0);
        if (!found.isEmpty())
            return found;
        if (deadline.hasExpired() || !brv::processRuns(pid)) {
            // Why, for whoever reads the test's output: the server may have said it.
            auto &server = const_cast<QProcess &>(m_server);
            qWarning("no window \"%s\" of process %lld on %s (server %s, exit %d): %s", qPrintable(title), pid,
                     qPrintable(m_name), server.state() == QProcess::Running ? "running" : "ended", server.exitCode(),
                     (m_errors + server.readAllStandardError()).right(4000).constData());
            return QString();
        }
        QTest::qWait(100);
    }
}

bool OwnDisplay::shown(qint64 pid, const QString &title) const
{
    return !xdotool({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                     QString::number(pid), QStringLiteral("--name"), title})
                .isEmpty();
}

QSize OwnDisplay::windowSize(const QString &window) const
{
    const QString geometry = xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
    const auto value = [&geometry](const QString &key) {
        return geometry.section(key, 1).section(QLatin1Char('\n'), 0, 0).toInt();
    };
    return QSize(value(QStringLiteral("WIDTH=")), value(QStringLiteral("HEIGHT=")));
}

bool OwnDisplay::screenshot(const QString &file) const
{
    QProcess import;
    import.setProcessEnvironment(environmentFor(m_name));
    import.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), file});
    return import.waitForFinished(brvtest::kPatienceMs) && import.exitCode() == 0;
}

bool OwnDisplay::start(QProcess &process, const QString &program, const QStringList &arguments) const
{
    if (m_name.isEmpty() || m_server.state() != QProcess::Running)
        return false;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_name);
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    return process.waitForStarted();
}

DisplayForChildren::DisplayForChildren(const QString &display) : m_old(qgetenv("DISPLAY"))
{
    qputenv("DISPLAY", display.toLatin1());
}

DisplayForChildren::~DisplayForChildren() { qputenv("DISPLAY", m_old); }

} // namespace brvtest
