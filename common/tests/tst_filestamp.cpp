// What a program knew of a file and whether somebody changed it since (common/filestamp.h),
// one file whatever path reaches it, and the lock one program holds on a file it works on
// (common/ownerlock.h), which goes with its process.
#include "common/filestamp.h"
#include "tests/support/patience.h"
#include "common/filewrite.h"
#include "common/ownerlock.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class TestFileStamp : public QObject
{
    Q_OBJECT
private slots:
    void changes_data();
    void changes();
    void writtenStampKnowsItsOwnWrite();
    void sameFileWhateverPath();
    void lockIsOneHoldersAtATime();
    void lockGoesWithItsProcess();
    void lockBelongsToTheFileItself();
    void lockThatCannotBeTakenSaysWhy_data();
    void lockThatCannotBeTakenSaysWhy();

private:
    QTemporaryDir m_dir;
};

namespace {

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Writes over the file's bytes where it stands and gives it back its time: nothing the file
// system keeps tells the change.
bool writeInPlaceKeepingTime(const QString &path, const QByteArray &bytes)
{
    struct stat before {};
    const QByteArray name = QFile::encodeName(path);
    if (::stat(name.constData(), &before) != 0)
        return false;
    const int fd = ::open(name.constData(), O_WRONLY);
    if (fd < 0)
        return false;
    const bool written = ::pwrite(fd, bytes.constData(), size_t(bytes.size()), 0) == bytes.size();
    const timespec times[2] = {before.st_atim, before.st_mtim};
    const bool timed = ::futimens(fd, times) == 0;
    ::close(fd);
    return written && timed;
}

} // namespace

void TestFileStamp::changes_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("expected");
    QTest::newRow("untouched") << "none" << int(brv::FileChange::None);
    QTest::newRow("replaced by another writer") << "replace" << int(brv::FileChange::Changed);
    QTest::newRow("same size in place, time kept") << "inplace" << int(brv::FileChange::Changed);
    QTest::newRow("touched, same bytes") << "touch" << int(brv::FileChange::None);
    QTest::newRow("written back with the same bytes") << "same" << int(brv::FileChange::None);
    QTest::newRow("removed") << "remove" << int(brv::FileChange::Removed);
}

void TestFileStamp::changes()
{
    QFETCH(QString, step);
    QFETCH(int, expected);
    const QString path = m_dir.filePath(QStringLiteral("p2-%1.xml").arg(QTest::currentDataTag()));
    QVERIFY(writeBytes(path, "<document>A</document>"));
    const brv::FileStamp stamp = brv::stampFile(path);
    QVERIFY(stamp.known && stamp.exists && !stamp.digest.isEmpty());
    if (step == "replace")
        QVERIFY(brv::writeFileAtomically(path, QByteArray("<document>B, longer</document>")));
    else if (step == "inplace")
        QVERIFY(writeInPlaceKeepingTime(path, "<document>B</document>"));
    else if (step == "touch")
        QVERIFY(QProcess::execute(QStringLiteral("touch"), {QStringLiteral("-d"), QStringLiteral("+1 hour"), path}) == 0);
    else if (step == "same")
        QVERIFY(brv::writeFileAtomically(path, QByteArray("<document>A</document>")));
    else if (step == "remove")
        QVERIFY(QFile::remove(path));
    const brv::FileChange change = brv::fileChangeSince(path, stamp);
    QCOMPARE(int(change.kind), expected);
    if (change.kind == brv::FileChange::Changed) {
        const QString text = brv::fileChangeText(change);
        QVERIFY2(text.startsWith(QStringLiteral("изменён ")) && text.contains(QStringLiteral("(пользователь ")),
                 qPrintable(text));
    }

    // Nothing was there: a file made since is a change too.
    const QString absent = m_dir.filePath(QStringLiteral("absent-%1.xml").arg(QTest::currentDataTag()));
    const brv::FileStamp none = brv::stampFile(absent);
    QCOMPARE(int(brv::fileChangeSince(absent, none).kind), int(brv::FileChange::None));
    QVERIFY(writeBytes(absent, "x"));
    QCOMPARE(int(brv::fileChangeSince(absent, none).kind), int(brv::FileChange::Appeared));
    // A stamp never taken knows of no change.
    QCOMPARE(int(brv::fileChangeSince(path, brv::FileStamp()).kind), int(brv::FileChange::None));
}

// The writer's own stamp of what it placed: its next look finds its own write, a later write
// by anybody else is a change.
void TestFileStamp::writtenStampKnowsItsOwnWrite()
{
    const QString path = m_dir.filePath(QStringLiteral("own.xml"));
    brv::FileStamp placed;
    QVERIFY(brv::writeFileAtomically(path, QByteArray("first"), nullptr, &placed));
    QVERIFY(placed.known && placed.exists);
    QCOMPARE(placed.digest, brv::contentDigest(QByteArray("first")));
    QVERIFY(placed.sameState(brv::statFile(path)));
    QCOMPARE(int(brv::fileChangeSince(path, placed).kind), int(brv::FileChange::None));
    QVERIFY(writeInPlaceKeepingTime(path, "other"));
    QCOMPARE(int(brv::fileChangeSince(path, placed).kind), int(brv::FileChange::Changed));
}

void TestFileStamp::sameFileWhateverPath()
{
    const QString folder = m_dir.filePath(QStringLiteral("проекты"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(writeBytes(folder + QStringLiteral("/p2.xml"), "x"));
    QVERIFY(QFile::link(folder, m_dir.filePath(QStringLiteral("ссылка"))));
    QVERIFY(::link(QFile::encodeName(folder + QStringLiteral("/p2.xml")).constData(),
                   QFile::encodeName(m_dir.filePath(QStringLiteral("жёсткая.xml"))).constData())
            == 0);
    const QString direct = folder + QStringLiteral("/p2.xml");
    QVERIFY(brv::sameFile(direct, m_dir.filePath(QStringLiteral("ссылка/p2.xml"))));
    QVERIFY(brv::sameFile(direct, m_dir.filePath(QStringLiteral("ссылка/../проекты/./p2.xml"))));
    QVERIFY(brv::sameFile(direct, m_dir.filePath(QStringLiteral("жёсткая.xml"))));
    // Not there yet: the same name in one folder, whatever path names the folder.
    QVERIFY(brv::sameFile(folder + QStringLiteral("/new.xml"), m_dir.filePath(QStringLiteral("ссылка/new.xml"))));
    QCOMPARE(brv::canonicalFilePath(m_dir.filePath(QStringLiteral("ссылка/new.xml"))),
             QFileInfo(folder).canonicalFilePath() + QStringLiteral("/new.xml"));
    QVERIFY(!brv::sameFile(direct, folder + QStringLiteral("/new.xml")));
    QVERIFY(!brv::sameFile(direct, QString()));
}

void TestFileStamp::lockIsOneHoldersAtATime()
{
    const QString lockFile = m_dir.filePath(QStringLiteral("Cutting.db.lock"));
    brv::OwnerLock first(lockFile);
    QCOMPARE(first.take(QStringLiteral("BrvCutting")), brv::OwnerLock::Taken);
    QVERIFY(first.holds());
    brv::OwnerLock second(lockFile);
    QCOMPARE(second.take(QStringLiteral("BrvBase")), brv::OwnerLock::Held);
    QCOMPARE(second.holder().program, QStringLiteral("BrvCutting"));
    QCOMPARE(second.holder().pid, qint64(QCoreApplication::applicationPid()));
    QVERIFY(second.holder().since.isValid());
    QVERIFY(brv::OwnerLock::holderText(second.holder()).contains(QStringLiteral("процесс ")));
    brv::LockHolder holder;
    QVERIFY(brv::OwnerLock::heldElsewhere(lockFile, &holder));
    QCOMPARE(holder.program, QStringLiteral("BrvCutting"));
    first.release();
    QVERIFY(!brv::OwnerLock::heldElsewhere(lockFile));
    QCOMPARE(second.take(QStringLiteral("BrvBase")), brv::OwnerLock::Taken);

    // A folder where no lock file can be made: no lock, and why.
    brv::OwnerLock nowhere(m_dir.filePath(QStringLiteral("нет/такой/папки.lock")));
    QCOMPARE(nowhere.take(QStringLiteral("BrvCutting")), brv::OwnerLock::Unavailable);
    QVERIFY(!nowhere.problem().isEmpty());
}

// A holder that is killed leaves its record behind but no lock: the next one takes it.
void TestFileStamp::lockGoesWithItsProcess()
{
    const QString flock = QStandardPaths::findExecutable(QStringLiteral("flock"));
    if (flock.isEmpty())
        QSKIP("flock(1) is not installed");
    const QString lockFile = m_dir.filePath(QStringLiteral("killed.lock"));
    {
        brv::OwnerLock recorded(lockFile);
        QCOMPARE(recorded.take(QStringLiteral("BrvCutting")), brv::OwnerLock::Taken);
    }
    // The lock is on the file as the shell opened it; sleep, which takes the shell's place,
    // holds it alone.
    QProcess holder;
    holder.start(QStringLiteral("/bin/sh"),
                 {QStringLiteral("-c"), QStringLiteral("exec 9>>\"$1\"; flock -x 9; exec sleep 60"), QStringLiteral("sh"),
                  lockFile});
    QVERIFY(holder.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(brv::OwnerLock::heldElsewhere(lockFile), brvtest::kPatienceMs);
    holder.kill();
    QVERIFY(holder.waitForFinished());
    QVERIFY(!brv::OwnerLock::heldElsewhere(lockFile));
    brv::OwnerLock next(lockFile);
    QCOMPARE(next.take(QStringLiteral("BrvCutting")), brv::OwnerLock::Taken);
}

// Every name of one file (a link to it, a link to a link, a link to where it is still to be
// made) leads to one lock file beside the file itself.
void TestFileStamp::lockBelongsToTheFileItself()
{
    const QString real = m_dir.filePath(QStringLiteral("установка/Cutting.db"));
    QVERIFY(QDir().mkpath(QFileInfo(real).absolutePath()));
    const QString link = m_dir.filePath(QStringLiteral("вторая/Cutting.db"));
    QVERIFY(QDir().mkpath(QFileInfo(link).absolutePath()));
    QVERIFY(QFile::link(real, link)); // the file is not made yet
    const QString second = m_dir.filePath(QStringLiteral("третья"));
    QVERIFY(QFile::link(QFileInfo(link).absolutePath(), second)); // a folder that is a link
    const QString expected = QFileInfo(QFileInfo(real).absolutePath()).canonicalFilePath() + QStringLiteral("/Cutting.db.lock");
    QCOMPARE(brv::ownerLockPath(real), expected);
    QCOMPARE(brv::ownerLockPath(link), expected);
    QCOMPARE(brv::ownerLockPath(second + QStringLiteral("/Cutting.db")), expected);
    QVERIFY(brv::writeFileAtomically(real, "x"));
    QCOMPARE(brv::ownerLockPath(link), expected);

    brv::OwnerLock first(brv::ownerLockPath(real));
    QCOMPARE(first.take(QStringLiteral("BrvCutting")), brv::OwnerLock::Taken);
    brv::OwnerLock other(brv::ownerLockPath(second + QStringLiteral("/Cutting.db")));
    QCOMPARE(other.take(QStringLiteral("BrvCutting")), brv::OwnerLock::Held);
}

void TestFileStamp::lockThatCannotBeTakenSaysWhy_data()
{
    QTest::addColumn<QString>("planted");
    QTest::addColumn<QString>("said");
    QTest::newRow("link to another file") << "link" << "лежит ссылка";
    QTest::newRow("dangling link") << "dangling" << "лежит ссылка";
    QTest::newRow("folder") << "folder" << "лежит папка";
    QTest::newRow("its folder a link") << "folder link" << "на месте папки";
    QTest::newRow("no folder") << "no folder" << "нет";
    QTest::newRow("a pipe") << "pipe" << "не обычный файл";
}

// What stands where a lock file belongs is never taken as no lock: Unavailable, and the
// reason names the lock file; nothing outside is touched.
void TestFileStamp::lockThatCannotBeTakenSaysWhy()
{
    QFETCH(QString, planted);
    QFETCH(QString, said);
    QTemporaryDir dir;
    const QString other = dir.filePath(QStringLiteral("чужой"));
    QVERIFY(brv::writeFileAtomically(other, "not a lock"));
    QString lockFile = dir.filePath(QStringLiteral("locks/spec-1.lock"));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("locks"))));
    if (planted == QLatin1String("link")) {
        QVERIFY(QFile::link(other, lockFile));
    } else if (planted == QLatin1String("dangling")) {
        QVERIFY(QFile::link(other + QStringLiteral(".nowhere"), lockFile));
    } else if (planted == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(lockFile));
    } else if (planted == QLatin1String("folder link")) {
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("locks")), dir.filePath(QStringLiteral("linked"))));
        lockFile = dir.filePath(QStringLiteral("linked/spec-1.lock"));
    } else if (planted == QLatin1String("no folder")) {
        lockFile = dir.filePath(QStringLiteral("нет такой/spec-1.lock"));
    } else {
        QVERIFY(::mkfifo(QFile::encodeName(lockFile).constData(), 0600) == 0);
    }
    brv::OwnerLock lock(lockFile);
    QCOMPARE(lock.take(QStringLiteral("BrvBase")), brv::OwnerLock::Unavailable);
    QVERIFY(!lock.holds());
    QVERIFY2(lock.problem().contains(said) && lock.problem().contains(QStringLiteral("работа не начата")), qPrintable(lock.problem()));
    QVERIFY(!brv::OwnerLock::heldElsewhere(lockFile));
    QFile file(other);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("not a lock"));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("нет такой"))));
}

QTEST_GUILESS_MAIN(TestFileStamp)
#include "tst_filestamp.moc"
