#pragma once
#include <QString>

namespace brvtest {

// A file system of its own for a test that needs a full disk: a tmpfs of `size` bytes
// mounted on a new folder (which only root may do; skipReason() says why there is none),
// unmounted and removed again when the object goes.
//
// With lateSpace, the folder is instead an ext4 file system kept in a sparse image on such a
// tmpfs, as on a thinly provisioned disk: it takes writes into memory as if it had room, and
// only the flush to the disk (fsync) finds that the space behind it is gone.
class SmallDisk
{
public:
    explicit SmallDisk(qint64 size = 1 << 20, bool lateSpace = false);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool isMounted() const { return m_mounted; }
    QString skipReason() const { return m_skip; }
    QString path() const { return m_path; }

    // Fills the disk with a file of its own ("filler" in the folder given, the disk's own by
    // default; for lateSpace, the tmpfs behind the image) so that about `left` bytes remain.
    bool fill(qint64 left);
    // Frees what fill() took.
    void unfill();
    // Makes the disk read-only, as a file system the system found faulty becomes.
    bool makeReadOnly();

private:
    bool mountTmpfs(const QString &folder, qint64 size);
    QString m_base;   // holds the mount points
    QString m_path;   // the disk the test writes to
    QString m_back;   // lateSpace: the tmpfs that holds the image
    QString m_loop;   // lateSpace: the loop device
    QString m_filler;
    bool m_mounted = false;
    bool m_backMounted = false;
    QString m_skip;
};

} // namespace brvtest
