#include "common/childprograms.h"

#include <QFile>
#include <QPointer>
#include <QProcess>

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

} // namespace brv
