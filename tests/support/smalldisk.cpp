/*
 * Mounts a size-limited file system on a fresh temporary folder, either a plain tmpfs or an ext4
 * image on a loop device whose backing file lies on a tmpfs. The constructor may stop after a
 * failed step; the members record what exists by then, and the destructor undoes just that, in
 * reverse order. Filling writes one file until the space runs out and then cuts it back, on
 * whichever tmpfs sets the real limit.
 */
#include "tests/support/smalldisk.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace brvtest {

namespace {

bool runTool(const QString &program, const QStringList &arguments, QString *output = nullptr)
{
    // The system's tools live in sbin, which a test's PATH may not name.
    const QString found = QStandardPaths::findExecutable(program, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"),
                                                                   QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
    if (found.isEmpty())
        return false;
    QProcess process;
    process.start(found, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning("%s: %s", qPrintable(found), process.readAllStandardError().constData());
        process.kill();
        process.waitForFinished(1000);
        return false;
    }
    if (output)
        *output = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    return true;
}

} // namespace

SmallDisk::SmallDisk(qint64 size, bool lateSpace)
{
    if (::geteuid() != 0) {
        m_skip = QStringLiteral("a file system of the test's own can only be mounted by root");
        return;
    }
    QByteArray base = QFile::encodeName(QDir::tempPath() + QStringLiteral("/brv-disk-XXXXXX"));
    if (!::mkdtemp(base.data())) {
        m_skip = QStringLiteral("no folder for the mount point: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    m_base = QFile::decodeName(base);
    m_path = m_base + QStringLiteral("/disk");
    QDir().mkpath(m_path);
    if (!lateSpace) {
        m_mounted = mountTmpfs(m_path, size);
        return;
    }
    m_back = m_base + QStringLiteral("/back");
    QDir().mkpath(m_back);
    if (!(m_backMounted = mountTmpfs(m_back, size)))
        return;
    // Blocks of a memory page each: with the 1 KiB blocks mkfs gives so small a disk, a new
    // file's first blocks could share a page the old file has on the tmpfs already, and be
    // written there after all, whichever blocks the allocator happened to hand out.
    const QString image = m_back + QStringLiteral("/disk.img");
    const int fd = ::open(QFile::encodeName(image).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    // The image claims 64 MiB (64 << 20 = 67,108,864 bytes) but starts as one hole; tmpfs pages
    // are taken only as blocks are written, so ext4 can promise more than the tmpfs holds.
    const bool sized = fd >= 0 && ::ftruncate(fd, 64 << 20) == 0;
    if (fd >= 0)
        ::close(fd);
    // Without a journal and with the inode tables left for later, mkfs writes little, which leaves
    // more of the small tmpfs free.
    if (!sized
        || !runTool(QStringLiteral("mkfs.ext4"), {QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("-b"),
                                                 QStringLiteral("4096"), QStringLiteral("-O"),
                                                 QStringLiteral("^has_journal"), QStringLiteral("-E"),
                                                 QStringLiteral("lazy_itable_init=1,lazy_journal_init=1"), image})) {
        m_skip = QStringLiteral("mkfs.ext4 could not make the disk image");
        return;
    }
    // losetup prints the device it picked, and m_loop keeps it; the destructor detaches a device
    // whenever m_loop is not empty, so a failed attempt must clear it.
    if (!runTool(QStringLiteral("losetup"), {QStringLiteral("-f"), QStringLiteral("--show"), image}, &m_loop)
        || m_loop.isEmpty()) {
        m_loop.clear();
        m_skip = QStringLiteral("no loop device for the disk image");
        return;
    }
    if (::mount(QFile::encodeName(m_loop).constData(), QFile::encodeName(m_path).constData(), "ext4", MS_NOSUID | MS_NODEV,
                nullptr)
        != 0) {
        m_skip = QStringLiteral("the disk image could not be mounted: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    m_mounted = true;
}

bool SmallDisk::mountTmpfs(const QString &folder, qint64 size)
{
    const QByteArray options = "size=" + QByteArray::number(size) + ",mode=0777";
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) != 0) {
        m_skip = QStringLiteral("tmpfs could not be mounted: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}

// The order matters: the loop device is in use while ext4 is mounted, and the image on the back
// tmpfs is in use while the loop device is attached. A mount that is still busy is detached lazily
// instead, and rmdir removes empty folders only, so nothing inside a mount that stayed is deleted.
SmallDisk::~SmallDisk()
{
    unfill();
    if (m_mounted && ::umount2(QFile::encodeName(m_path).constData(), 0) != 0)
        ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
    if (!m_loop.isEmpty())
        runTool(QStringLiteral("losetup"), {QStringLiteral("-d"), m_loop});
    if (m_backMounted && ::umount2(QFile::encodeName(m_back).constData(), 0) != 0)
        ::umount2(QFile::encodeName(m_back).constData(), MNT_DETACH);
    if (!m_base.isEmpty()) {
        ::rmdir(QFile::encodeName(m_path).constData());
        if (!m_back.isEmpty())
            ::rmdir(QFile::encodeName(m_back).constData());
        ::rmdir(QFile::encodeName(m_base).constData());
    }
}

// Returns true only if writing ended for lack of space and the cut succeeded. If 1,048,576 bytes
// fitted and left is 4,096, the file is cut to 1,044,480; a left larger than what was written
// empties it.
bool SmallDisk::fill(qint64 left)
{
    unfill();
    m_filler = (m_back.isEmpty() ? m_path : m_back) + QStringLiteral("/filler");
    const QByteArray name = QFile::encodeName(m_filler);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    static const QByteArray zeros(1 << 16, '\0');
    qint64 written = 0;
    errno = 0;
    for (;;) {
        const ssize_t done = ::write(fd, zeros.constData(), size_t(zeros.size()));
        if (done <= 0)
            break;
        written += done;
    }
    // Read before ftruncate() and close(), which may change errno.
    const bool full = errno == ENOSPC;
    const bool cut = ::ftruncate(fd, qMax<qint64>(0, written - left)) == 0;
    ::close(fd);
    return full && cut;
}

bool SmallDisk::makeReadOnly()
{
    // A remount sets the mount flags anew, so nosuid and nodev are given again to keep them; the
    // kernel refuses it while a file on the disk is open for writing.
    return m_mounted
           && ::mount(nullptr, QFile::encodeName(m_path).constData(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV,
                      nullptr)
                  == 0;
}

void SmallDisk::unfill()
{
    if (!m_filler.isEmpty())
        ::unlink(QFile::encodeName(m_filler).constData());
    m_filler.clear();
}

} // namespace brvtest
