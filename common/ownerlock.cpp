#include "common/ownerlock.h"

#include "common/errortext.h"
#include "common/filewrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace brv {

namespace {

// The record is a few short lines; anything longer is no record of ours.
constexpr int kMaxRecordBytes = 4096;

QString userName(uid_t user)
{
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd *found = nullptr;
    if (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(user);
}

QString currentUser()
{
    return userName(::getuid());
}

// The owner of a file by name, empty when it is this user.
QString ownerText(const struct stat &info)
{
    return info.st_uid == ::getuid() ? QString() : userName(info.st_uid);
}

// Opens (making it when missing) without following a link someone left in its place or in
// the place of its folder, and never blocking on what is no regular file. On failure `why`
// says what stands in the way.
int openLockFile(const QString &path, QString *why)
{
    const QFileInfo info(path);
    const QByteArray folder = QFile::encodeName(info.path());
    const QByteArray name = QFile::encodeName(info.fileName());
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) {
        const int code = errno;
        struct stat seen {};
        if (::lstat(folder.constData(), &seen) == 0 && S_ISLNK(seen.st_mode))
            *why = QStringLiteral("на месте папки «%1» лежит ссылка").arg(info.path());
        else if (code == ENOENT)
            *why = QStringLiteral("папки «%1» нет").arg(info.path());
        else if (code == ENOTDIR)
            *why = QStringLiteral("«%1» — не папка").arg(info.path());
        else
            *why = QStringLiteral("папку «%1» нельзя открыть: %2").arg(info.path(), writeFailureText(code, systemErrorText(code)));
        return -1;
    }
    int fd = ::openat(dir, name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    // A lock file another user made, which this one may only read, still carries the lock.
    if (fd < 0 && (errno == EACCES || errno == EROFS))
        fd = ::openat(dir, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    const int code = errno;
    struct stat seen {};
    const bool known = ::fstatat(dir, name.constData(), &seen, AT_SYMLINK_NOFOLLOW) == 0;
    ::close(dir);
    if (fd >= 0 && ::fstat(fd, &seen) == 0 && S_ISREG(seen.st_mode))
        return fd;
    if (fd >= 0)
        ::close(fd);
    if (known && S_ISLNK(seen.st_mode))
        *why = QStringLiteral("на месте файла блокировки «%1» лежит ссылка").arg(path);
    else if (known && S_ISDIR(seen.st_mode))
        *why = QStringLiteral("на месте файла блокировки «%1» лежит папка").arg(path);
    else if (known && !S_ISREG(seen.st_mode))
        *why = QStringLiteral("«%1» — не обычный файл").arg(path);
    else if (known && (code == EACCES || code == EPERM) && !ownerText(seen).isEmpty())
        *why = QStringLiteral("файл блокировки «%1» принадлежит пользователю %2 и закрыт для этого пользователя")
                   .arg(path, ownerText(seen));
    else if (known)
        *why = QStringLiteral("файл блокировки «%1» нельзя открыть: %2").arg(path, writeFailureText(code, systemErrorText(code)));
    else
        *why = QStringLiteral("файл блокировки «%1» нельзя создать: %2").arg(path, writeFailureText(code, systemErrorText(code)));
    return -1;
}

LockHolder readRecord(int fd)
{
    LockHolder holder;
    QByteArray bytes(kMaxRecordBytes, '\0');
    const ssize_t got = ::pread(fd, bytes.data(), size_t(bytes.size()), 0);
    if (got <= 0)
        return holder;
    bytes.truncate(int(got));
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    holder.program = lines.value(0);
    holder.user = lines.value(1);
    holder.pid = lines.value(2).toLongLong();
    holder.since = QDateTime::fromString(lines.value(3), Qt::ISODate);
    return holder;
}

// The record is written in place on the locked file (a replaced file would carry no lock).
void writeRecord(int fd, const QString &program)
{
    const QByteArray record = (QStringList{program, currentUser(), QString::number(::getpid()),
                                           QDateTime::currentDateTime().toString(Qt::ISODate)}
                                   .join(QLatin1Char('\n'))
                               + QLatin1Char('\n'))
                                  .toUtf8();
    if (::ftruncate(fd, 0) != 0)
        return;
    qint64 done = 0;
    while (done < record.size()) {
        const ssize_t put = ::pwrite(fd, record.constData() + done, size_t(record.size() - done), off_t(done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return;
        done += put;
    }
}

QString unavailableText(const QString &why)
{
    return QStringLiteral("Файл нельзя занять для одной программы: %1. Без этого две программы писали бы в него "
                          "одновременно, поэтому работа не начата; уберите помеху и повторите.")
        .arg(why);
}

} // namespace

QString realFilePath(const QString &file)
{
    // Links are followed by hand, so that a link to a file not made yet still leads to the
    // place the file will have (a canonical path is only known for what exists).
    QString path = QFileInfo(file).absoluteFilePath();
    for (int depth = 0; depth < 40; ++depth) {
        const QFileInfo info(path);
        if (!info.isSymLink())
            break;
        path = QFileInfo(info.symLinkTarget()).absoluteFilePath();
    }
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.path()).canonicalFilePath();
    return QDir::cleanPath((folder.isEmpty() ? info.path() : folder) + QLatin1Char('/') + info.fileName());
}

QString ownerLockPath(const QString &file, const QString &suffix)
{
    return realFilePath(file) + suffix;
}

const char *const OwnerLock::kHandedLockVariable = "BRV_HANDED_LOCK_FD";

OwnerLock::OwnerLock(const QString &lockFile) : m_path(lockFile) {}

bool OwnerLock::handOverEnvironment(QStringList *environment)
{
    if (m_fd < 0 || !environment)
        return false;
    if (m_handedFd < 0) {
        // A copy without close-on-exec: the one open file, and its lock, go with the start.
        m_handedFd = ::fcntl(m_fd, F_DUPFD, 3);
        if (m_handedFd < 0)
            return false;
    }
    ::ftruncate(m_fd, 0); // the started program writes who holds it now
    const QString name = QString::fromLatin1(kHandedLockVariable);
    for (int i = environment->size() - 1; i >= 0; --i) {
        if (environment->at(i).startsWith(name + QLatin1Char('=')))
            environment->removeAt(i);
    }
    environment->append(name + QLatin1Char('=') + QString::number(m_handedFd));
    return true;
}

void OwnerLock::leave()
{
    if (m_handedFd >= 0)
        ::close(m_handedFd);
    m_handedFd = -1;
    if (m_fd >= 0)
        ::close(m_fd); // the started program's copy keeps the lock
    m_fd = -1;
}

OwnerLock::Result OwnerLock::takeHandedOver(const QString &program)
{
    const QByteArray value = qgetenv(kHandedLockVariable);
    ::unsetenv(kHandedLockVariable);
    bool isNumber = false;
    const int fd = value.toInt(&isNumber);
    if (m_fd < 0 && isNumber && fd > 2) {
        // Only a copy of this very lock file is taken, and only while it carries the lock.
        struct stat handed {};
        struct stat own {};
        const QByteArray name = QFile::encodeName(m_path);
        if (::fstat(fd, &handed) == 0 && ::lstat(name.constData(), &own) == 0 && S_ISREG(handed.st_mode)
            && handed.st_dev == own.st_dev && handed.st_ino == own.st_ino && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
            if (!program.isNull())
                writeRecord(fd, program);
            m_fd = fd;
            return Taken;
        }
    }
    return take(program);
}

OwnerLock::~OwnerLock()
{
    release();
}

OwnerLock::Result OwnerLock::take(const QString &program)
{
    if (m_fd >= 0)
        return Taken;
    m_holder = LockHolder();
    m_problem.clear();
    QString why;
    const int fd = openLockFile(m_path, &why);
    if (fd < 0) {
        m_problem = unavailableText(why);
        return Unavailable;
    }
    // A holder without a record is one that looks whether the file is free (it lets go at
    // once) or one that has just taken it (its record follows at once): asked again a few
    // times before it counts as holding it.
    for (int attempt = 0;; ++attempt) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            break;
        const int failure = errno;
        if (failure == EINTR)
            continue;
        if (failure == EWOULDBLOCK) {
            m_holder = readRecord(fd);
            if (m_holder.pid == 0 && attempt < 20) {
                ::usleep(10000);
                continue;
            }
        } else {
            m_problem = unavailableText(QStringLiteral("файл блокировки «%1» не блокируется: %2")
                                            .arg(m_path, writeFailureText(failure, systemErrorText(failure))));
        }
        ::close(fd);
        return failure == EWOULDBLOCK ? Held : Unavailable;
    }
    if (!program.isNull())
        writeRecord(fd, program);
    m_fd = fd;
    return Taken;
}

void OwnerLock::release()
{
    if (m_handedFd >= 0)
        ::close(m_handedFd);
    m_handedFd = -1;
    if (m_fd < 0)
        return;
    // The record goes first: the next holder writes its own, and nobody reads a free one
    // (a look that found the file free leaves the last holder's record, of nobody now).
    ::ftruncate(m_fd, 0);
    ::close(m_fd); // and the lock with it
    m_fd = -1;
}

bool OwnerLock::heldElsewhere(const QString &lockFile, LockHolder *holder)
{
    // The look writes no record of its own.
    OwnerLock probe(lockFile);
    if (probe.take(QString()) != Held)
        return false;
    if (holder)
        *holder = probe.holder();
    return true;
}

QString OwnerLock::holderText(const LockHolder &holder)
{
    QStringList parts;
    if (!holder.user.isEmpty())
        parts << QStringLiteral("пользователь %1").arg(holder.user);
    if (holder.since.isValid())
        parts << QStringLiteral("с %1 в %2")
                     .arg(holder.since.toString(QStringLiteral("dd.MM.yyyy")),
                          holder.since.toString(QStringLiteral("hh:mm:ss")));
    if (holder.pid > 0)
        parts << QStringLiteral("процесс %1").arg(holder.pid);
    return parts.join(QStringLiteral(", "));
}

} // namespace brv
