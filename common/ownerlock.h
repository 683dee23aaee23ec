#pragma once
// One program at a time on a file that programs hand each other (the cutting program's
// working database): a lock on a lock file beside it, taken with flock, so that it dies with
// the process that held it (closed, crashed or killed) and is never kept by a record that
// outlives its writer. The lock file also says who holds it (program, user, process, since),
// for the message of whoever finds it held; that record is only read while the lock is held
// by somebody, so a record left by a process that ended tells nothing.

#include <QDateTime>
#include <QString>

namespace brv {

// Who holds a lock, as its holder wrote it.
struct LockHolder
{
    QString program;
    QString user;
    qint64 pid = 0;
    QDateTime since;
};

class OwnerLock
{
public:
    // lockFile: the lock file's path (made when missing).
    explicit OwnerLock(const QString &lockFile);
    ~OwnerLock(); // releases the lock
    OwnerLock(const OwnerLock &) = delete;
    OwnerLock &operator=(const OwnerLock &) = delete;

    enum Result {
        Taken,       // this object holds the lock now
        Held,        // another process holds it (holder() says who, when it could be read)
        Unavailable, // the lock file can be neither made nor opened (a read-only folder)
    };
    // Takes the lock without waiting; `program` is written into the record (a null one
    // writes none: a look).
    Result take(const QString &program);
    void release();
    bool holds() const { return m_fd >= 0; }
    // After Held: who holds it; after Unavailable: why not (Russian).
    LockHolder holder() const { return m_holder; }
    QString problem() const { return m_problem; }

    // Whether another process holds the lock on that file now, and who (no lock is taken
    // for long: one free for the asking is let go at once).
    static bool heldElsewhere(const QString &lockFile, LockHolder *holder = nullptr);
    // The holder in words for a message: "пользователь ivan, с 19.12.2026 в 14:03:11,
    // процесс 1234"; empty when nothing of it is known.
    static QString holderText(const LockHolder &holder);

private:
    QString m_path;
    int m_fd = -1;
    LockHolder m_holder;
    QString m_problem;
};

} // namespace brv
