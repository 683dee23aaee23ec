#include "common/childprograms.h"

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
