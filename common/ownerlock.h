#pragma once
// One program at a time on a file that programs hand each other (the cutting program's
// working database): a lock on a lock file beside it, taken with flock, so that it dies with
// the process that held it (closed, crashed or killed) and is never kept by a record that
// outlives its writer. The lock file also says who holds it (program, user, process, since),
// for the message of whoever finds it held; that record is only read while the lock is held
// by somebody, so a record left by a process that ended tells nothing.
//
// A lock belongs to the file it guards, not to the name it was reached by: its lock file lies
// beside the file's real path (ownerLockPath), so two installations whose files are links to
// one file find one lock. A lock that cannot be taken (its lock file a link, a folder, another
// user's file this one may not open, a folder where none can be made) is never taken as no
// lock: take() answers Unavailable, problem() says why, and the caller stops what it was to do.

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

// The lock file of `file`: `suffix` added to the file's real path (every link on the way and
// the file itself, when it is a link, resolved, even one that leads to no file yet).
QString ownerLockPath(const QString &file, const QString &suffix = QStringLiteral(".lock"));
// The real path of a file, links resolved as ownerLockPath resolves them.
QString realFilePath(const QString &file);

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
        Unavailable, // the lock file can be neither made nor opened (problem() says why)
    };
    // Takes the lock without waiting; `program` is written into the record (a null one
    // writes none: a look).
    Result take(const QString &program);
    void release();
    bool holds() const { return m_fd >= 0; }

    // Handing the lock to a program this one starts, with no moment in which the lock is
    // free (another program would take the file in it): the environment the program is
    // started with names a copy of the lock's open file that the program inherits
    // (kHandedLockVariable), and the program takes it with takeHandedOver(). The record is
    // cleared until the program writes its own. After the start, leave() lets this process
    // go of the lock without freeing it; a program that never started frees it with the copy.
    // False when this object holds no lock or no copy can be made.
    static const char *const kHandedLockVariable;
    bool handOverEnvironment(QStringList *environment);
    // Closes this process's copies of a lock handed over.
    void leave();
    // In the started program: takes the lock handed over by the starter (its inherited copy,
    // checked to be of this lock file), else takes it as take() does. The variable is removed
    // from the environment so that no program this one starts takes the lock too.
    Result takeHandedOver(const QString &program);
    // After Held: who holds it; after Unavailable: why not, a Russian sentence naming the
    // lock file and what is wrong with it, and that nothing was done without it.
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
    int m_handedFd = -1;
};

} // namespace brv
