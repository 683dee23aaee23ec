#include "common/filestamp.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace brv {

namespace {

constexpr qint64 kNsPerSecond = 1000000000LL;
// The coarsest time resolution of the file systems a user keeps projects on (FAT keeps two
// seconds): a file whose time lies this close to the moment its stamp was taken may be
// changed again within the same tick, unseen by its time.
constexpr qint64 kCoarsestTickNs = 2 * kNsPerSecond;

qint64 nowNs()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * kNsPerSecond + now.tv_nsec;
}

void fill(FileStamp &stamp, const struct stat &info)
{
    stamp.exists = true;
    stamp.device = quint64(info.st_dev);
    stamp.inode = quint64(info.st_ino);
    stamp.size = qint64(info.st_size);
    stamp.modifiedNs = qint64(info.st_mtim.tv_sec) * kNsPerSecond + info.st_mtim.tv_nsec;
    stamp.owner = uint(info.st_uid);
}

QString userName(uint uid)
{
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd *found = nullptr;
    if (::getpwuid_r(uid_t(uid), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_name)
        return QString::number(uid);
    return QString::fromLocal8Bit(found->pw_name);
}

} // namespace

bool FileStamp::sameState(const FileStamp &other) const
{
    if (exists != other.exists)
        return false;
    return !exists
           || (device == other.device && inode == other.inode && size == other.size
               && modifiedNs == other.modifiedNs);
}

FileStamp statFile(const QString &path)
{
    FileStamp stamp;
    stamp.known = true;
    stamp.takenNs = nowNs();
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) == 0)
        fill(stamp, info);
    return stamp;
}

FileStamp stampFile(const QString &path)
{
    FileStamp stamp;
    stamp.known = true;
    stamp.takenNs = nowNs();
    // Without blocking: a pipe in the file's place is described, never read.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        struct stat info {};
        if (::stat(QFile::encodeName(path).constData(), &info) == 0)
            fill(stamp, info);
        return stamp;
    }
    struct stat before {};
    if (::fstat(fd, &before) != 0) {
        ::close(fd);
        return stamp;
    }
    fill(stamp, before);
    if (S_ISREG(before.st_mode)) {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        std::vector<char> buffer(1 << 20);
        bool whole = true;
        for (;;) {
            const ssize_t got = ::read(fd, buffer.data(), buffer.size());
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                whole = false;
                break;
            }
            if (got == 0)
                break;
            hash.addData(buffer.data(), int(got));
        }
        struct stat after {};
        FileStamp end;
        // Written while it was read: what was read is no state the file was ever in.
        if (whole && ::fstat(fd, &after) == 0 && (fill(end, after), end.sameState(stamp)))
            stamp.digest = hash.result();
    }
    ::close(fd);
    return stamp;
}

QByteArray contentDigest(const char *data, qint64 size)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const qint64 piece = 1 << 30;
    for (qint64 at = 0; at < size; at += piece)
        hash.addData(data + at, int(qMin(piece, size - at)));
    return hash.result();
}

FileChange fileChangeSince(const QString &path, const FileStamp &stamp)
{
    FileChange change;
    if (!stamp.known)
        return change;
    change.now = statFile(path);
    if (change.now.exists) {
        change.when = QDateTime::fromMSecsSinceEpoch(change.now.modifiedNs / 1000000);
        change.who = userName(change.now.owner);
    }
    if (!stamp.exists) {
        if (change.now.exists)
            change.kind = FileChange::Appeared;
        return change;
    }
    if (!change.now.exists) {
        change.kind = FileChange::Removed;
        return change;
    }
    // The same state, and not so near the moment of the stamp that a change within one tick
    // of the file system's clock could hide behind the same time: unchanged.
    const bool racy = stamp.modifiedNs + kCoarsestTickNs >= stamp.takenNs;
    if (stamp.sameState(change.now) && !racy)
        return change;
    if (stamp.digest.isEmpty()) {
        change.kind = FileChange::Changed;
        return change;
    }
    // The contents tell: a file copied back, touched or written with the same bytes is
    // the same file for whoever reads it.
    change.now = stampFile(path);
    if (change.now.digest != stamp.digest)
        change.kind = FileChange::Changed;
    return change;
}

QString fileChangeText(const FileChange &change)
{
    const QString at = change.when.isValid()
                           ? change.when.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" в ")
                                 + change.when.toString(QStringLiteral("hh:mm:ss"))
                           : QString();
    const QString by = change.who.isEmpty() ? QString() : QStringLiteral(" (пользователь %1)").arg(change.who);
    switch (change.kind) {
    case FileChange::None: return QString();
    case FileChange::Removed: return QStringLiteral("удалён");
    case FileChange::Appeared: return QStringLiteral("создан ") + at + by;
    case FileChange::Changed: break;
    }
    return QStringLiteral("изменён ") + at + by;
}

QString canonicalFilePath(const QString &path)
{
    if (path.isEmpty())
        return QString();
    const QFileInfo file(path);
    const QString resolved = file.canonicalFilePath();
    if (!resolved.isEmpty())
        return resolved;
    // Not there (yet): its folder resolved, its name as given.
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    if (!folder.isEmpty())
        return folder == QLatin1String("/") ? folder + file.fileName() : folder + QLatin1Char('/') + file.fileName();
    return QDir::cleanPath(file.absoluteFilePath());
}

bool sameFile(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    if (canonicalFilePath(a) == canonicalFilePath(b))
        return true;
    struct stat first {};
    struct stat second {};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0
           && ::stat(QFile::encodeName(b).constData(), &second) == 0 && first.st_dev == second.st_dev
           && first.st_ino == second.st_ino;
}

} // namespace brv
