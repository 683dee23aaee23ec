#include "common/filewrite.h"
#include "common/errortext.h"
#include "common/fileopen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brv {

namespace {

// The mode open() gives a new file: read and write for everyone, less the umask. The mask is
// read where the system shows it, since setting it to read it would hold for every thread
// meanwhile.
mode_t newFileMode()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return 0666 & ~mode_t(mask);
            }
        }
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

QString notRegularText() { return QStringLiteral("на месте файла стоит не обычный файл"); }
QString readOnlyTargetText() { return QStringLiteral("файл доступен только для чтения"); }

// Temporaries are named ".<target name>.<writer's pid>.XXXXXX" and locked (flock) by their
// writer while it writes; a writer killed in the middle leaves its temporary, which the next
// write of the same target removes. One is taken as this writer's leftover only when its
// name has exactly that form, it is a regular file of the user's, the process of its pid no
// longer runs (a running one, even another program that got the pid again, keeps it) and its
// lock can be taken (so a writer on another machine sharing the folder keeps its file).
// Each folder is listed once per run of the program, at its first write: the writes of a
// program into a folder of many files stay one listing, not one per file.
bool isTemporaryTail(const QByteArray &tail, qint64 *pid)
{
    // "<digits>.XXXXXX", the six of mkostemp's letters and digits
    const int dot = tail.lastIndexOf('.');
    if (dot <= 0 || tail.size() - dot - 1 != 6 || dot > 10)
        return false;
    for (int i = dot + 1; i < tail.size(); ++i) {
        const char c = tail.at(i);
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    }
    qint64 value = 0;
    for (int i = 0; i < dot; ++i) {
        const char c = tail.at(i);
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    if (value <= 0 || (dot > 1 && tail.at(0) == '0'))
        return false;
    *pid = value;
    return true;
}

struct Leftover
{
    QByteArray file;   // the temporary's own name in the folder
    qint64 pid = 0;
};

QMutex &leftoversMutex()
{
    static QMutex mutex;
    return mutex;
}

// Per folder listed in this run: the leftover candidates by the (cut) target name.
QHash<QByteArray, QHash<QByteArray, QList<Leftover>>> &listedFolders()
{
    static QHash<QByteArray, QHash<QByteArray, QList<Leftover>>> folders;
    return folders;
}

QHash<QByteArray, QList<Leftover>> listCandidates(const QByteArray &folder)
{
    QHash<QByteArray, QList<Leftover>> byName;
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return byName;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray file(entry->d_name);
        if (file.size() < 12 || file.at(0) != '.')
            continue;
        // ".<name>.<pid>.<six>": the pid is the second field from the end.
        const int last = file.lastIndexOf('.');
        const int second = last > 1 ? file.lastIndexOf('.', last - 1) : -1;
        if (second <= 1)
            continue;
        qint64 pid = 0;
        if (!isTemporaryTail(file.mid(second + 1), &pid))
            continue;
        byName[file.mid(1, second - 1)].append({file, pid});
    }
    ::closedir(dir);
    return byName;
}

bool processRuns(qint64 pid)
{
    if (pid > std::numeric_limits<pid_t>::max())
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
}

void removeLeftover(const QByteArray &folder, const Leftover &leftover)
{
    if (leftover.pid == ::getpid() || processRuns(leftover.pid))
        return;
    const QByteArray path = folder + '/' + leftover.file;
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat opened {}, named {};
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid()
        && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.constData(), &named) == 0
        && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
        ::unlink(path.constData());
    ::close(fd);
}

// Removes what killed writes of the target left in its folder.
void removeLeftovers(const QByteArray &folder, const QByteArray &name)
{
    QList<Leftover> found;
    {
        QMutexLocker lock(&leftoversMutex());
        auto &folders = listedFolders();
        auto listed = folders.find(folder);
        if (listed == folders.end())
            listed = folders.insert(folder, listCandidates(folder));
        found = listed->take(name);
    }
    for (const Leftover &leftover : qAsConst(found))
        removeLeftover(folder, leftover);
}

// The file a write replaces: the one a symbolic link names, else the target itself.
QString resolvedTarget(const QString &target)
{
    const QFileInfo info(target);
    QString path = info.absoluteFilePath();
    for (int links = 0; links < 40; ++links) {
        const QFileInfo step(path);
        if (!step.isSymLink())
            return path;
        path = step.symLinkTarget();
    }
    return path; // a loop of links: the write fails with the system's own error
}

// Whether an existing target may be replaced; 0 or the error (with its words, when the
// system's would mislead) when not. A missing file is no obstacle.
int checkTarget(const QByteArray &path, mode_t *mode, QString *words)
{
    struct stat old;
    if (::stat(path.constData(), &old) != 0)
        return errno == ENOENT ? 0 : errno;
    if (S_ISDIR(old.st_mode))
        return EISDIR;
    if (!S_ISREG(old.st_mode)) {
        *words = notRegularText();
        return EINVAL;
    }
    if (::access(path.constData(), W_OK) != 0) {
        if (errno == EACCES || errno == EPERM)
            *words = readOnlyTargetText();
        return errno;
    }
    *mode = old.st_mode & 07777;
    return 0;
}

// Every byte written, or the error of the write that failed.
int writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t done = ::write(fd, data, size_t(qMin<qint64>(size, 1 << 30)));
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (done == 0)
            return ENOSPC; // a regular file that takes nothing has no room left
        data += done;
        size -= done;
    }
    return 0;
}

// fsync, then close, each result checked: the last write's errors surface in one of them.
int syncAndClose(int fd, bool flush = true)
{
    int code = 0;
    if (flush && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        code = errno;
    if (::close(fd) != 0 && code == 0 && errno != EINTR)
        code = errno;
    return code;
}

} // namespace

QString writeFailureText(int code, const QString &otherwise)
{
    switch (code) {
    case ENOSPC: return QStringLiteral("на диске нет места");
    case EDQUOT: return QStringLiteral("превышена квота диска");
    case EROFS: return QStringLiteral("диск доступен только для чтения");
    case EACCES:
    case EPERM: return QStringLiteral("нет прав на запись в эту папку");
    case ENOENT:
    case ENOTDIR: return QStringLiteral("папка не найдена");
    case EISDIR: return QStringLiteral("на месте файла стоит папка");
    case ENAMETOOLONG: return QStringLiteral("слишком длинное имя файла");
    case EFBIG: return QStringLiteral("файл слишком велик");
    case EIO: return QStringLiteral("ошибка записи на диск");
    default: break;
    }
    const QString system = systemErrorText(code);
    if (!system.isEmpty())
        return system;
    return otherwise.isEmpty() ? QStringLiteral("файл не записан") : otherwise;
}

QString reasonSentence(const QString &reason)
{
    QString text = reason.trimmed();
    if (text.isEmpty())
        return text;
    text[0] = text.at(0).toUpper();
    if (!text.endsWith(QLatin1Char('.')) && !text.endsWith(QLatin1Char('!')) && !text.endsWith(QLatin1Char('?')))
        text += QLatin1Char('.');
    return text;
}

QString withReasonSentence(const QString &message, const QString &reason)
{
    const QString sentence = reasonSentence(reason);
    return sentence.isEmpty() ? message : message + QLatin1Char(' ') + sentence;
}

FileWrite::FileWrite(const QString &target, Kind kind) : m_target(target), m_kind(kind) {}

FileWrite::~FileWrite()
{
    cancel();
}

bool FileWrite::fail(int code, const QString &reason)
{
    m_code = code;
    m_reason = reason.isEmpty() ? writeFailureText(code) : reason;
    cancel();
    return false;
}

void FileWrite::cancel()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_committed && !m_temporary.isEmpty())
        ::unlink(QFile::encodeName(m_temporary).constData());
    m_temporary.clear();
}

bool FileWrite::open()
{
    cancel();
    m_committed = false;
    m_code = 0;
    m_reason.clear();
    if (m_target.isEmpty())
        return fail(ENOENT, QStringLiteral("не задано имя файла"));
    m_resolved = resolvedTarget(m_target);
    const QByteArray path = QFile::encodeName(m_resolved);
    mode_t mode = newFileMode();
    QString words;
    if (const int code = checkTarget(path, &mode, &words))
        return fail(code, words);

    // Hidden beside the target, so that the rename stays on one file system; a long name is
    // cut so that the temporary's name still fits.
    const QFileInfo info(m_resolved);
    QByteArray name = QFile::encodeName(info.fileName()).left(200);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    // An import's scratch folder is removed whole; its many entries are never listed.
    if (m_kind == Kept)
        removeLeftovers(folder, name);
    QByteArray pattern = folder + "/." + name + '.' + QByteArray::number(qint64(::getpid())) + ".XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return fail(errno);
    m_fd = fd;
    m_temporary = QFile::decodeName(pattern);
    // Held while the temporary is written: a later write takes it as a leftover only when
    // it can take this lock, which ends with the process however it ends.
    ::flock(m_fd, LOCK_EX | LOCK_NB);
    if (::fchmod(m_fd, mode) != 0)
        return fail(errno);
    return true;
}

bool FileWrite::write(const char *data, qint64 size)
{
    if (m_fd < 0)
        return m_code != 0 ? false : fail(EBADF, QStringLiteral("файл не открыт для записи"));
    if (const int code = writeAll(m_fd, data, size))
        return fail(code);
    return true;
}

bool FileWrite::commit()
{
    if (m_fd < 0)
        return m_code != 0 ? false : fail(EBADF, QStringLiteral("файл не открыт для записи"));
    const int fd = m_fd;
    m_fd = -1;
    // The file as it will stand at the target: a rename keeps its inode, size and time.
    struct stat written {};
    const bool described = ::fstat(fd, &written) == 0;
    if (const int code = syncAndClose(fd, m_kind == Kept))
        return fail(code);
    const QByteArray path = QFile::encodeName(m_resolved);
    // The target may have become something else while the file was written.
    mode_t mode = 0;
    QString words;
    if (const int code = checkTarget(path, &mode, &words))
        return fail(code, words);
    if (::rename(QFile::encodeName(m_temporary).constData(), path.constData()) != 0)
        return fail(errno);
    // The folder is not flushed: its failure would no longer bring the old file back, and it
    // costs more than the file's own flush, many times over where many files are written.
    m_committed = true;
    m_temporary.clear();
    m_placed = FileStamp();
    m_placed.known = described;
    if (described) {
        m_placed.takenNs = QDateTime::currentMSecsSinceEpoch() * 1000000;
        m_placed.exists = true;
        m_placed.device = quint64(written.st_dev);
        m_placed.inode = quint64(written.st_ino);
        m_placed.size = qint64(written.st_size);
        m_placed.modifiedNs = qint64(written.st_mtim.tv_sec) * 1000000000LL + written.st_mtim.tv_nsec;
        m_placed.owner = uint(written.st_uid);
    }
    return true;
}

bool FileWriteDevice::open(OpenMode mode)
{
    if (!(mode & WriteOnly) || (mode & ReadOnly) || !m_file.open())
        return false;
    return QIODevice::open(WriteOnly | Unbuffered);
}

qint64 FileWriteDevice::writeData(const char *data, qint64 size)
{
    if (!m_file.write(data, size)) {
        setErrorString(m_file.reason());
        return -1;
    }
    return size;
}

bool FileWriteDevice::commit()
{
    const bool done = m_file.commit();
    QIODevice::close();
    return done;
}

void FileWriteDevice::cancel()
{
    m_file.cancel();
    QIODevice::close();
}

bool writeFileAtomically(const QString &target, const char *data, qint64 size, QString *reason, FileStamp *placed)
{
    FileWrite file(target);
    const bool ok = file.open() && file.write(data, size) && file.commit();
    if (!ok && reason)
        *reason = file.reason();
    if (ok && placed) {
        *placed = file.placed();
        if (placed->known)
            placed->digest = contentDigest(data, size);
    }
    return ok;
}

bool copyFileAtomically(const QString &from, const QString &to, QString *reason)
{
    const auto failed = [reason](const QString &text) {
        if (reason)
            *reason = text;
        return false;
    };
    // A pipe or a device would never end, a folder cannot be copied.
    if (!QFileInfo::exists(from))
        return failed(QStringLiteral("исходный файл не найден"));
    QFile in(from);
    QString problem;
    if (!openForReading(in, std::numeric_limits<qint64>::max(), &problem))
        return failed(problem);
    FileWrite out(to);
    if (!out.open())
        return failed(out.reason());
    QByteArray chunk;
    for (;;) {
        chunk = in.read(1 << 20);
        if (chunk.isEmpty())
            break;
        if (!out.write(chunk))
            return failed(out.reason());
    }
    if (in.error() != QFileDevice::NoError)
        return failed(QStringLiteral("исходный файл не читается: ") + russianErrorText(in.errorString()));
    if (!out.commit())
        return failed(out.reason());
    return true;
}

namespace {

// A file another writer built, flushed to the disk before it takes its place: 0, or the error.
int flushBuiltFile(const QByteArray &builtPath)
{
    const int fd = ::open(builtPath.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    return syncAndClose(fd);
}

} // namespace

bool replaceWithBuiltFile(const QString &built, const QString &target, QString *reason)
{
    const QByteArray builtPath = QFile::encodeName(built);
    const auto failed = [&](int code, const QString &words = QString()) {
        ::unlink(builtPath.constData());
        if (reason)
            *reason = words.isEmpty() ? writeFailureText(code) : words;
        return false;
    };
    if (const int code = flushBuiltFile(builtPath))
        return failed(code);
    const QString resolved = resolvedTarget(target);
    const QByteArray path = QFile::encodeName(resolved);
    // The file built is private to its owner (a temporary file) or has the mode its writer
    // chose; the result gets the mode of the file it replaces, or that of any new file.
    mode_t mode = newFileMode();
    QString words;
    if (const int code = checkTarget(path, &mode, &words))
        return failed(code, words);
    if (::chmod(builtPath.constData(), mode) != 0)
        return failed(errno);
    if (::rename(builtPath.constData(), path.constData()) != 0)
        return failed(errno);
    return true;
}

bool moveFileAtomically(const QString &from, const QString &to, FileWrite::Kind kind, QString *reason)
{
    const QByteArray fromPath = QFile::encodeName(from);
    if (const int code = kind == FileWrite::Kept ? flushBuiltFile(fromPath) : 0) {
        if (reason)
            *reason = writeFailureText(code);
        return false;
    }
    if (::rename(fromPath.constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    return copyFileAtomically(from, to, reason);
}

bool placeBuiltFileIfMissing(const QString &built, const QString &target, bool *existed, QString *reason)
{
    if (existed)
        *existed = false;
    const QByteArray builtPath = QFile::encodeName(built);
    const auto failed = [&](int code) {
        ::unlink(builtPath.constData());
        if (reason)
            *reason = writeFailureText(code);
        return false;
    };
    if (const int code = flushBuiltFile(builtPath))
        return failed(code);
    const QByteArray path = QFile::encodeName(resolvedTarget(target));
    if (::chmod(builtPath.constData(), newFileMode()) != 0)
        return failed(errno);
    // One step that fails where a file stands: whoever placed theirs first keeps it. A file
    // system without the exclusive rename still makes hard links, which never replace.
    int code = ::renameat2(AT_FDCWD, builtPath.constData(), AT_FDCWD, path.constData(), RENAME_NOREPLACE) == 0 ? 0 : errno;
    if (code == EINVAL || code == ENOSYS) {
        code = ::link(builtPath.constData(), path.constData()) == 0 ? 0 : errno;
        ::unlink(builtPath.constData());
    }
    if (code == EEXIST) {
        ::unlink(builtPath.constData());
        if (existed)
            *existed = true;
        return false;
    }
    if (code != 0)
        return failed(code);
    return true;
}

} // namespace brv
