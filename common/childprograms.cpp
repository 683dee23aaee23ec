#include "common/childprograms.h"
#include "common/appfolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QTemporaryFile>
#include <QTimer>

#include <unistd.h>

namespace brv {

void releaseChildProgram(QProcess *process)
{
    if (!process)
        return;
    // No slot of the owner, nor any other, runs on what this program does from now on.
    process->disconnect();
    if (process->state() == QProcess::NotRunning) {
        delete process;
        return;
    }
    process->setParent(nullptr);
    QObject::connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), process,
                     &QObject::deleteLater);
}

bool processRuns(qint64 pid)
{
    // The state letter of /proc/<pid>/stat follows the name in parentheses: Z and X mean
    // the process has ended, only not yet been reaped.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const int end = line.lastIndexOf(')');
    if (end < 0 || end + 2 >= line.size())
        return false;
    const char state = line.at(end + 2);
    return state != 'Z' && state != 'X' && state != 'x';
}

void releaseChildPrograms(QObject *owner)
{
    if (!owner)
        return;
    // Collected first: releasing takes each one out of the owner's children.
    QList<QPointer<QProcess>> processes;
    for (QProcess *process : owner->findChildren<QProcess *>())
        processes << process;
    for (const QPointer<QProcess> &process : qAsConst(processes))
        releaseChildProgram(process.data());
}

namespace {

// A program in a session of its own, as a detached start makes it: closing the terminal that
// started the launcher or ending its group does not end it.
class OwnProgram : public QProcess
{
protected:
    void setupChildProcess() override { ::setsid(); }
};

// The last lines of the error output, at most a few kilobytes of it.
QString errorOutputTail(QFile &log)
{
    constexpr qint64 kMostBytes = 4096;
    constexpr int kMostLines = 12;
    if (!log.isOpen())
        return QString();
    const qint64 size = log.size();
    log.seek(qMax<qint64>(0, size - kMostBytes));
    QStringList lines = QString::fromLocal8Bit(log.read(kMostBytes)).split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = line.trimmed();
    lines.removeAll(QString());
    return lines.mid(qMax(0, lines.size() - kMostLines)).join(QLatin1Char('\n'));
}

} // namespace

QString endedAtOnceText(const QString &program, bool crashed, int exitCode, const QString &errorOutput)
{
    const QString how = crashed ? QStringLiteral("Программа %1 аварийно завершилась сразу после запуска (сигнал %2).")
                                : QStringLiteral("Программа %1 завершилась с ошибкой сразу после запуска (код завершения %2).");
    QString text = how.arg(QDir::toNativeSeparators(program)).arg(exitCode);
    if (!errorOutput.isEmpty())
        text += QStringLiteral("\n\nСообщение программы:\n") + errorOutput;
    return text;
}

bool startOwnProgram(const QString &program, const QStringList &arguments, QObject *context,
                     const QString &failureHead, const std::function<void(const QString &)> &say)
{
    // Never a child of the window: destroying a QProcess ends its program.
    auto *process = new OwnProgram;
    // The error output goes into a file, read only if the program ends at once: a pipe would
    // end the program at its next line once the starter has quit.
    auto *log = new QTemporaryFile(QDir::tempPath() + QStringLiteral("/brv-start-XXXXXX.log"), process);
    if (log->open())
        process->setStandardErrorFile(log->fileName());
    process->setProcessChannelMode(QProcess::ForwardedOutputChannel);
    process->setStandardInputFile(QProcess::nullDevice());
    QString reason;
    if (!startProgram(*process, program, arguments, &reason, 30000)) {
        delete process;
        // The window's own words whole, then the starter's reason.
        say(QStringLiteral("%1\nОбратитесь к разработчику системы для решения этой проблемы.\n\n%2.")
                .arg(failureHead, reason));
        return false;
    }
    // The program holds the file open from its start: its name goes at once, so that nothing
    // is left behind however the starter ends; the starter reads it through its own handle.
    if (log->isOpen())
        QFile::remove(log->fileName());
    QElapsedTimer clock;
    clock.start();
    const QPointer<QObject> guard(context);
    QObject::connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), process,
                     [process, log, clock, guard, program, say](int exitCode, QProcess::ExitStatus status) {
                         const bool failed = status == QProcess::CrashExit || exitCode != 0;
                         const bool atOnce = clock.elapsed() < kStartWatchMs;
                         const QString errors = failed && atOnce ? errorOutputTail(*log) : QString();
                         process->disconnect();
                         process->deleteLater();
                         if (failed && atOnce && guard)
                             say(endedAtOnceText(program, status == QProcess::CrashExit, exitCode, errors));
                     });
    // Past its first seconds the program is let go: what it does later is its own to say.
    QTimer::singleShot(kStartWatchMs, process, [process, log] {
        log->close();
        releaseChildProgram(process);
    });
    return true;
}

} // namespace brv
