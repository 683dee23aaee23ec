// The one writer of the programs' files: a file is replaced whole or not at all, whatever
// fails on the way (a write cut short, a full disk, a flush that finds no room, a folder that
// goes away, a target that is no file), and the reason is said in Russian.
#include "common/filewrite.h"
#include "tests/support/smalldisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using brvtest::SmallDisk;

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() && file.flush();
}

QByteArray pattern(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char('a' + i % 26);
    return bytes;
}

// What a folder holds besides the files named: a temporary left behind would show here.
QStringList entries(const QString &folder, const QStringList &skipped = {})
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : skipped)
        names.removeAll(name);
    return names;
}

// A limit on the size of files this process writes: the write that crosses it is cut
// short, the next one fails with EFBIG (its signal ignored, as the programs do not ask for it).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        m_set = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    bool isSet() const { return m_set; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_set = false;
};

} // namespace

class TestFileWrite : public QObject
{
    Q_OBJECT
private slots:
    void replacesWholeKeepingModeAndLink();
    void namedWriterAndDevice();
    void refusedTargets_data();
    void refusedTargets();
    void writeCutShort();
    void folderGoneBeforeCommit();
    void fullDisk_data();
    void fullDisk();
    void flushFindsNoRoom_data();
    void flushFindsNoRoom();
    void readOnlyDisk();
    void killedWriteLeavesNoTemporary();
};

void TestFileWrite::replacesWholeKeepingModeAndLink()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("план.xml"));
    QVERIFY(put(file, "old"));
    QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    QString reason;
    QVERIFY2(brv::writeFileAtomically(file, pattern(100000), &reason), qPrintable(reason));
    QCOMPARE(readAll(file), pattern(100000));
    struct stat mode;
    QCOMPARE(::stat(QFile::encodeName(file).constData(), &mode), 0);
    QCOMPARE(mode.st_mode & 07777, mode_t(0640));
    // A new file gets the mode any new file of the user gets.
    const mode_t mask = ::umask(027);
    const bool made = brv::writeFileAtomically(dir.filePath(QStringLiteral("new.xml")), "new");
    ::umask(mask);
    QVERIFY(made);
    QCOMPARE(::stat(QFile::encodeName(dir.filePath(QStringLiteral("new.xml"))).constData(), &mode), 0);
    QCOMPARE(mode.st_mode & 07777, mode_t(0640));
    QVERIFY(QFile::remove(dir.filePath(QStringLiteral("new.xml"))));
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("план.xml")});

    // A link stays a link: the file it names is replaced.
    const QString link = dir.filePath(QStringLiteral("link.xml"));
    QVERIFY(QFile::link(file, link));
    QVERIFY(brv::writeFileAtomically(link, "through the link"));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readAll(file), QByteArray("through the link"));

    // An empty file is a file too.
    QVERIFY(brv::writeFileAtomically(file, QByteArray()));
    QCOMPARE(QFileInfo(file).size(), 0);

    QVERIFY(brv::copyFileAtomically(link, dir.filePath(QStringLiteral("copy.xml"))));
    QVERIFY(!brv::copyFileAtomically(dir.filePath(QStringLiteral("missing")), file, &reason));
    QCOMPARE(reason, QStringLiteral("исходный файл не найден"));
    QCOMPARE(entries(dir.path()).size(), 3);
}

void TestFileWrite::namedWriterAndDevice()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("spec.db"));
    QVERIFY(put(file, "old"));
    {
        // A writer that takes a name fills the temporary; the commit puts it in place.
        brv::FileWrite write(file);
        QVERIFY(write.open());
        QVERIFY(QFileInfo(write.temporaryPath()).absolutePath() == dir.path());
        QVERIFY(put(write.temporaryPath(), "written by name"));
        QVERIFY(write.commit());
    }
    QCOMPARE(readAll(file), QByteArray("written by name"));
    {
        // Not committed: taken back.
        brv::FileWrite write(file);
        QVERIFY(write.open());
        QVERIFY(write.write("never"));
    }
    QCOMPARE(readAll(file), QByteArray("written by name"));
    {
        brv::FileWriteDevice device(file);
        QVERIFY(device.open(QIODevice::WriteOnly));
        QCOMPARE(device.write("streamed "), qint64(9));
        QCOMPARE(device.write("in pieces"), qint64(9));
        QVERIFY(device.commit());
    }
    QCOMPARE(readAll(file), QByteArray("streamed in pieces"));
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("spec.db")});
}

void TestFileWrite::refusedTargets_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("folder missing") << "missing folder" << "папка не найдена";
    QTest::newRow("path through a file") << "through a file" << "папка не найдена";
    QTest::newRow("a folder in place of the file") << "folder" << "на месте файла стоит папка";
    QTest::newRow("a pipe in place of the file") << "pipe" << "на месте файла стоит не обычный файл";
    QTest::newRow("a loop of links") << "link loop" << "слишком много символических ссылок";
    QTest::newRow("no name") << "empty" << "не задано имя файла";
    QTest::newRow("a name longer than the system takes") << "long name" << "слишком длинное имя файла";
}

void TestFileWrite::refusedTargets()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(put(dir.filePath(QStringLiteral("plain")), "plain"));
    QString target;
    if (kind == QLatin1String("missing folder"))
        target = dir.filePath(QStringLiteral("no/such/folder/doc.xml"));
    else if (kind == QLatin1String("through a file"))
        target = dir.filePath(QStringLiteral("plain/doc.xml"));
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(target = dir.filePath(QStringLiteral("doc.xml"))));
    else if (kind == QLatin1String("pipe"))
        QCOMPARE(::mkfifo(QFile::encodeName(target = dir.filePath(QStringLiteral("doc.xml"))).constData(), 0600), 0);
    else if (kind == QLatin1String("long name"))
        target = dir.filePath(QString(300, QLatin1Char('x')) + QStringLiteral(".xml"));
    else if (kind == QLatin1String("link loop")) {
        target = dir.filePath(QStringLiteral("a"));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("b")), target));
        QVERIFY(QFile::link(target, dir.filePath(QStringLiteral("b"))));
    }
    const QStringList before = entries(dir.path());
    QString said;
    QVERIFY(!brv::writeFileAtomically(target, "new", &said));
    QCOMPARE(said, reason);
    QCOMPARE(entries(dir.path()), before);
    QCOMPARE(readAll(dir.filePath(QStringLiteral("plain"))), QByteArray("plain"));
}

void TestFileWrite::writeCutShort()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("doc.bin"));
    QVERIFY(put(file, "the last good copy"));
    QString reason;
    {
        // The first write is cut at the limit, the rest refused.
        FileSizeLimit limit(4096);
        QVERIFY(limit.isSet());
        QVERIFY(!brv::writeFileAtomically(file, pattern(10000), &reason));
    }
    QCOMPARE(reason, QStringLiteral("файл слишком велик"));
    QCOMPARE(readAll(file), QByteArray("the last good copy"));
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("doc.bin")});

    // Streamed writes the same.
    {
        FileSizeLimit limit(4096);
        brv::FileWriteDevice device(file);
        QVERIFY(device.open(QIODevice::WriteOnly));
        QCOMPARE(device.write(pattern(3000)), qint64(3000));
        QCOMPARE(device.write(pattern(3000)), qint64(-1));
        QVERIFY(!device.commit());
        QCOMPARE(device.reason(), QStringLiteral("файл слишком велик"));
    }
    QCOMPARE(readAll(file), QByteArray("the last good copy"));
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("doc.bin")});
}

void TestFileWrite::folderGoneBeforeCommit()
{
    // The rename that commits finds no folder: the removable disk went, or another program
    // removed the folder meanwhile.
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("project"));
    QVERIFY(QDir().mkpath(folder));
    brv::FileWrite write(folder + QStringLiteral("/doc.xml"));
    QVERIFY(write.open());
    QVERIFY(write.write(pattern(5000)));
    QVERIFY(QDir(folder).removeRecursively());
    QVERIFY(!write.commit());
    QCOMPARE(write.reason(), QStringLiteral("папка не найдена"));
    QVERIFY(entries(dir.path()).isEmpty());
}

void TestFileWrite::fullDisk_data()
{
    QTest::addColumn<qint64>("left");  // bytes left on the disk
    QTest::addColumn<int>("size");     // of the new file
    QTest::addColumn<bool>("written");
    QTest::newRow("full disk, small file") << qint64(0) << 100 << false;
    QTest::newRow("full disk, empty file") << qint64(0) << 0 << true;
    QTest::newRow("nearly full, the file larger than the room") << qint64(16384) << 65536 << false;
    QTest::newRow("room enough") << qint64(131072) << 65536 << true;
}

void TestFileWrite::fullDisk()
{
    QFETCH(qint64, left);
    QFETCH(int, size);
    QFETCH(bool, written);
    SmallDisk disk(1 << 20);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.skipReason()));
    const QString file = disk.path() + QStringLiteral("/doc.xml");
    const QByteArray old = pattern(3000);
    QVERIFY(put(file, old));
    QVERIFY(disk.fill(left));
    QString reason;
    QCOMPARE(brv::writeFileAtomically(file, pattern(size), &reason), written);
    QCOMPARE(readAll(file), written ? pattern(size) : old);
    if (!written)
        QCOMPARE(reason, QStringLiteral("на диске нет места"));
    QCOMPARE(entries(disk.path(), {QStringLiteral("filler")}), QStringList{QStringLiteral("doc.xml")});

    // A copy onto the full disk keeps the target as well.
    if (!written) {
        // A folder of this run's own: two runs at once must not take each other's source.
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const QString source = scratch.path() + QStringLiteral("/copy-source");
        QVERIFY(put(source, pattern(size)));
        QVERIFY(!brv::copyFileAtomically(source, file, &reason));
        QCOMPARE(reason, QStringLiteral("на диске нет места"));
        QCOMPARE(readAll(file), old);
        QCOMPARE(entries(disk.path(), {QStringLiteral("filler")}), QStringList{QStringLiteral("doc.xml")});
    }
}

void TestFileWrite::flushFindsNoRoom_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("file far larger than the old one") << (3 << 20);
    // Written by the same thread right after the old one, so that the allocator puts it beside
    // the old file's blocks: the flush must still find no room for it.
    QTest::newRow("small file beside the old one") << 1500;
}

void TestFileWrite::flushFindsNoRoom()
{
    QFETCH(int, size);
    // The disk takes the write into memory; only the flush finds that the space is gone.
    SmallDisk disk(8 << 20, true);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.skipReason()));
    const QString file = disk.path() + QStringLiteral("/doc.bin");
    const QByteArray old = pattern(5000);
    QVERIFY(put(file, old));
    QFile flushed(file);
    QVERIFY(flushed.open(QIODevice::ReadOnly));
    QVERIFY(::fsync(flushed.handle()) == 0);
    flushed.close();
    QVERIFY(disk.fill(0));
    QString reason;
    QVERIFY(!brv::writeFileAtomically(file, pattern(size), &reason));
    QCOMPARE(reason, QStringLiteral("на диске нет места"));
    QCOMPARE(readAll(file), old);
    QCOMPARE(entries(disk.path(), {QStringLiteral("lost+found")}), QStringList{QStringLiteral("doc.bin")});
}

void TestFileWrite::readOnlyDisk()
{
    SmallDisk disk(1 << 20);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.skipReason()));
    const QString file = disk.path() + QStringLiteral("/doc.xml");
    QVERIFY(put(file, "kept"));
    QVERIFY(disk.makeReadOnly());
    QString reason;
    QVERIFY(!brv::writeFileAtomically(file, "new", &reason));
    QCOMPARE(reason, QStringLiteral("диск доступен только для чтения"));
    QCOMPARE(readAll(file), QByteArray("kept"));
}

// A writer in a process of its own that opens its temporary of the target, writes a part
// and then waits to be killed; its pid, once the temporary is there.
static pid_t writerHolding(const QString &target)
{
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ready[0]);
        brv::FileWrite write(target);
        if (write.open() && write.write(QByteArray("half of a document")))
            (void)!::write(ready[1], "r", 1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char byte = 0;
    const bool started = pid > 0 && ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    return started ? pid : -1;
}

// A write killed in the middle (SIGKILL) leaves its hidden temporary, named with its pid;
// the next write of the same target removes it, and only it: not the temporary of a writer
// still running, nor what merely looks alike (a link, a folder, another form of name,
// another target's).
void TestFileWrite::killedWriteLeavesNoTemporary()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("doc.xml"));
    QVERIFY(put(target, "old"));

    const pid_t killed = writerHolding(target);
    const pid_t running = writerHolding(target);
    // Whatever the test's end, no writer outlives it.
    struct Reaper
    {
        QList<pid_t> pids;
        ~Reaper()
        {
            for (pid_t pid : pids) {
                if (pid > 0 && ::kill(pid, SIGKILL) == 0)
                    ::waitpid(pid, nullptr, 0);
            }
        }
    } reaper{{running}};
    QVERIFY(killed > 0);
    QVERIFY(running > 0);
    QVERIFY(::kill(killed, SIGKILL) == 0);
    int status = 0;
    QCOMPARE(::waitpid(killed, &status, 0), killed);
    QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    const QStringList left = entries(dir.path(), {QStringLiteral("doc.xml")});
    const QRegularExpression ofKilled(QStringLiteral("^\\.doc\\.xml\\.%1\\.[A-Za-z0-9]{6}$").arg(killed));
    const QRegularExpression ofRunning(QStringLiteral("^\\.doc\\.xml\\.%1\\.[A-Za-z0-9]{6}$").arg(running));
    const QStringList killedTemporary = left.filter(ofKilled);
    QCOMPARE(killedTemporary.size(), 1);
    QCOMPARE(left.filter(ofRunning).size(), 1);
    QCOMPARE(left.size(), 2);

    // Look-alikes of the dead writer's pid, all to stay.
    const QString dead = QString::number(killed);
    QVERIFY(QFile::link(target, dir.filePath(".doc.xml." + dead + ".Linked")));
    QVERIFY(QDir(dir.path()).mkdir(".doc.xml." + dead + ".Folder"));
    QVERIFY(put(dir.filePath(".doc.xml." + dead + ".short"), "five letters"));
    QVERIFY(put(dir.filePath(".doc.xml.Qw3rTy"), "a name without a pid"));
    QVERIFY(put(dir.filePath(".other.xml." + dead + ".Abc123"), "another target's"));
    QVERIFY(put(dir.filePath(".doc.xml.0" + dead + ".Abc123"), "a pid written otherwise"));
    const QStringList lookAlikes{".doc.xml." + dead + ".Linked", ".doc.xml." + dead + ".Folder",
                                 ".doc.xml." + dead + ".short", QStringLiteral(".doc.xml.Qw3rTy"),
                                 ".other.xml." + dead + ".Abc123", ".doc.xml.0" + dead + ".Abc123"};

    brv::FileWrite write(target);
    QVERIFY(write.open());
    QVERIFY(write.write(QByteArray("new")));
    QVERIFY2(write.commit(), qPrintable(write.reason()));
    QCOMPARE(readAll(target), QByteArray("new"));
    const QStringList after = entries(dir.path(), {QStringLiteral("doc.xml")});
    QVERIFY2(!after.contains(killedTemporary.first()), qPrintable(killedTemporary.first()));
    QCOMPARE(after.filter(ofRunning).size(), 1);
    for (const QString &name : lookAlikes)
        QVERIFY2(after.contains(name), qPrintable(name));
    QCOMPARE(after.size(), 1 + lookAlikes.size());
}

QTEST_GUILESS_MAIN(TestFileWrite)
#include "tst_filewrite.moc"
