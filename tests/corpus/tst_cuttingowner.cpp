// One cutting program at a time on one Cutting.db. A real cutting program holds the working
// database with a user's job of 10,000 parts; a second one started by hand, the start
// window's tile and BrvBase's hand-over of an order (this test program's own order form)
// meet it: the second start is refused with the reason, the tile says so and starts nothing,
// the hand-over waits until it closes or is cancelled, and nothing is written under it. The
// file is compared after each step.

#include "tests/corpus/corpuschecks.h"
#include "tests/support/patience.h"
#include "tests/support/databasefixture.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/owndisplay.h"
#include "tests/support/permissions.h"
#include "tests/support/sqlitefixture.h"
#include "tests/support/testenv.h"

#include "common/ownerlock.h"
#include "cutting/core/workdatabase.h"
#include "cutting/core/cuttingsettings.h"
#include "database/data/globals.h"
#include "database/data/ordersaccess.h"
#include "database/orders/fcustomcut.h"
#include "database/orders/fcustomspec.h"
#include "tools/launcher/launcherwindow.h"

#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include <csignal>
#include <unistd.h>
#include <memory>

using brvtest::DialogAnswerer;
using brvtest::OwnDisplay;
using brvtest::SqliteFixture;

class TestCuttingOwner : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void secondStartIsRefused();
    void handOverWaitsForTheOpenProgram_data();
    void handOverWaitsForTheOpenProgram();
    void handOverLeavesNoGap();
    void plantedLockStopsTheWork_data();
    void plantedLockStopsTheWork();
    void secondInstallationMeetsTheLockOfTheFile();

private:
    QString workDb() const { return m_db->env().path(QStringLiteral("Cutting.db")); }
    // The cutting program started as a user starts it, on a display of its own; true once its
    // window is shown and it holds the working database.
    bool startCutting(QProcess &program);
    // A cutting program started that is to refuse to run: its box "Раскрой" closed with Enter,
    // its exit status; -1 when it showed no such box.
    int refusedStart(const QString &program);
    qint64 holderPid() const;
    std::unique_ptr<brvtest::DatabaseFixture> m_db;
    std::unique_ptr<OwnDisplay> m_display;
    bool m_handedOver = false;
};

namespace {

// The order form's material choice shown, its first material ticked as the user ticks it.
bool tickFirstMaterial(FCustomCut &dialog)
{
    if (!dialog.materialsFound)
        return false;
    dialog.show();
    QTableView *view = dialog.tableView;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      view->visualRect(view->model()->index(0, 0)).center());
    return true;
}

const QStringList kLibrary{"INSERT INTO Materials (Nmb, Name, Cutwidth) VALUES (1, 'ЛДСП Белый', 4)"};

} // namespace

void TestCuttingOwner::init()
{
    m_db = std::make_unique<brvtest::DatabaseFixture>();
    QVERIFY(m_db->isValid());
    QVERIFY(m_db->env().installBuiltApp());
    QVERIFY(m_db->exec({"DELETE FROM CurrentFirmService", "INSERT INTO Customers (CustomID) VALUES (1)",
                        "INSERT INTO Price (PriceID, MName, ShpFlag) VALUES (1, 'ЛДСП Белый', 1)",
                        "INSERT INTO CustomerNSItems (CustomNSItemID, CustomID, ItemSort, Cnt) VALUES (70, 1, 1, 2)",
                        "INSERT INTO CustomerNSItemDet (CustomID, CustomNSItemID, SortD, DCh, PriceID, DetName, XD, YD, "
                        "DCnt) VALUES (1, 70, 1, 1, 1, 'Бок', 600, 400, 2)"}));
    QVERIFY(SqliteFixture::create(workDb(), cutting::workTableStatements() + kLibrary + corpus::tenThousandPartsJob()));
}

void TestCuttingOwner::cleanup()
{
    // A cutting program the hand-over started runs detached: it goes with the test (and
    // with it the output it shares with the test).
    if (m_handedOver)
        QTRY_VERIFY_WITH_TIMEOUT(holderPid() > 0, brvtest::kPatienceMs);
    const qint64 pid = holderPid();
    if (pid > 0 && pid != QCoreApplication::applicationPid())
        ::kill(pid_t(pid), SIGKILL);
    m_handedOver = false;
    QTRY_VERIFY_WITH_TIMEOUT(!brv::OwnerLock::heldElsewhere(cutting::WorkDatabase::lockPath(workDb())), brvtest::kPatienceMs);
    m_display.reset();
    m_db.reset();
}

bool TestCuttingOwner::startCutting(QProcess &program)
{
    if (!m_display)
        m_display = std::make_unique<OwnDisplay>();
    if (!m_display->start(program, m_db->env().path(QStringLiteral("BrvCutting"))))
        return false;
    return !m_display->window(program.processId(), QStringLiteral("Проект Ворпель: Раскрой")).isEmpty()
           && holderPid() == program.processId();
}

int TestCuttingOwner::refusedStart(const QString &path)
{
    if (!m_display)
        m_display = std::make_unique<OwnDisplay>();
    QProcess program;
    if (!m_display->start(program, path))
        return -1;
    const QString refusal = m_display->window(program.processId(), QStringLiteral("^Раскрой$"));
    if (refusal.isEmpty()) {
        program.kill();
        program.waitForFinished();
        return -1;
    }
    m_display->xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), refusal});
    m_display->xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    return program.waitForFinished(30000) ? program.exitCode() : -1;
}

qint64 TestCuttingOwner::holderPid() const
{
    brv::LockHolder holder;
    if (!brv::OwnerLock::heldElsewhere(cutting::WorkDatabase::lockPath(workDb()), &holder))
        return 0;
    return holder.pid;
}

// A second cutting program, started by hand or from the start window, finds the first one
// holding the working database: it is said, no second one runs, and nothing is written.
void TestCuttingOwner::secondStartIsRefused()
{
    if (!OwnDisplay::available())
        QSKIP("xdotool or Xvfb is not installed");
    QProcess first;
    QVERIFY2(startCutting(first), "the cutting program did not start");
    const QByteArray before = corpus::readBytes(workDb());

    QCOMPARE(refusedStart(m_db->env().path(QStringLiteral("BrvCutting"))), 1);
    QCOMPARE(holderPid(), first.processId());
    QCOMPARE(corpus::readBytes(workDb()), before);

    // The start window's tile says the same and starts nothing.
    launcher::MainWindow start;
    start.show();
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    auto *tile = start.findChild<QLabel *>(QStringLiteral("labcut"));
    QVERIFY(tile);
    QTest::mouseClick(tile, Qt::LeftButton);
    QCOMPARE(answers.titles(), QStringList{QStringLiteral("Раскрой")});
    QVERIFY2(answers.texts().value(0).contains(QStringLiteral("Программа раскроя уже открыта")),
             qPrintable(answers.texts().value(0)));
    QVERIFY(answers.texts().value(0).contains(QStringLiteral("процесс %1").arg(first.processId())));
    QCOMPARE(holderPid(), first.processId());
    QCOMPARE(corpus::readBytes(workDb()), before);
    first.kill();
    first.waitForFinished();
}

void TestCuttingOwner::handOverWaitsForTheOpenProgram_data()
{
    QTest::addColumn<bool>("waits");
    QTest::newRow("cancelled") << false;
    QTest::newRow("waits for the close") << true;
}

// BrvBase's "Раскрой" while the cutting program is open: said, and either cancelled (the
// user's 10,000 parts stay) or carried out once the open program has ended.
void TestCuttingOwner::handOverWaitsForTheOpenProgram()
{
    QFETCH(bool, waits);
    if (!OwnDisplay::available())
        QSKIP("xdotool or Xvfb is not installed");
    QProcess open;
    QVERIFY2(startCutting(open), "the cutting program did not start");
    const QByteArray before = corpus::readBytes(workDb());

    FCustomCut dialog(QStringLiteral("1"));
    QVERIFY(tickFirstMaterial(dialog));
    DialogAnswerer answers;
    QString shown;
    m_handedOver = waits;
    if (waits) {
        // While the question stands the user closes the cutting program: the hand-over goes on.
        QTimer::singleShot(500, this, [&] {
            if (QWidget *box = QApplication::activeModalWidget())
                shown = box->windowTitle();
            open.kill();
        });
    } else {
        answers.buttonText(QStringLiteral("Отменить раскрой"));
    }
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("StartCutting")), Qt::LeftButton);
    if (waits) {
        QCOMPARE(shown, QStringLiteral("Раскрой"));
        QTRY_COMPARE_WITH_TIMEOUT(open.state(), QProcess::NotRunning, brvtest::kPatienceMs);
        // The order's parts, as the material of the library, and a cutting program on them.
        QCOMPARE(SqliteFixture::rowTexts(workDb(), "SELECT Material, X, Y, Cnt, Description FROM Parts"),
                 QStringList{"0|600|400|4|Бок"});
        QTRY_VERIFY_WITH_TIMEOUT(holderPid() > 0, brvtest::kPatienceMs);
        QVERIFY(holderPid() != open.processId());
    } else {
        QCOMPARE(answers.titles(), QStringList{QStringLiteral("Раскрой")});
        QVERIFY2(answers.texts().value(0).contains(QStringLiteral("Программа раскроя уже открыта")),
                 qPrintable(answers.texts().value(0)));
        QVERIFY(answers.texts().value(0).contains(QStringLiteral("ЛДСП Белый")));
        QCOMPARE(corpus::readBytes(workDb()), before);
        QCOMPARE(holderPid(), open.processId());
        open.kill();
        open.waitForFinished();
        QCOMPARE(SqliteFixture::value(workDb(), "SELECT COUNT(*) FROM Parts").toInt(), 10000);
    }
}

// The order's parts are written and the cutting program started on them: from then on the
// working database is that program's, even before it has come up. Another BrvBase handing
// its own order over at that moment (a second window, another workstation) finds it held
// and writes nothing over the first order's parts.
void TestCuttingOwner::handOverLeavesNoGap()
{
    if (!OwnDisplay::available())
        QSKIP("xdotool or Xvfb is not installed");
    QVERIFY(m_db->exec({"INSERT INTO Customers (CustomID) VALUES (2)",
                        "INSERT INTO CustomerNSItems (CustomNSItemID, CustomID, ItemSort, Cnt) VALUES (71, 2, 1, 1)",
                        "INSERT INTO CustomerNSItemDet (CustomID, CustomNSItemID, SortD, DCh, PriceID, DetName, XD, YD, "
                        "DCnt) VALUES (2, 71, 1, 1, 1, 'Полка', 500, 300, 1)"}));
    FCustomCut dialog(QStringLiteral("1"));
    QVERIFY(tickFirstMaterial(dialog));
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    m_handedOver = true;
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("StartCutting")), Qt::LeftButton);
    QCOMPARE(answers.count(), 0);
    // At once, before the started program has shown anything.
    QVERIFY(!brv::exportCuttingParts(QStringLiteral("2"), QStringLiteral("ЛДСП Белый")));
    QCOMPARE(answers.titles(), QStringList{QStringLiteral("Раскрой")});
    QVERIFY2(answers.texts().value(0).contains(QStringLiteral("Программа раскроя уже открыта")),
             qPrintable(answers.texts().value(0)));
    QCOMPARE(SqliteFixture::rowTexts(workDb(), "SELECT Material, X, Y, Cnt, Description FROM Parts"),
             QStringList{"0|600|400|4|Бок"});
    // The started program holds the file under its own name.
    QTRY_VERIFY_WITH_TIMEOUT(holderPid() > 0, brvtest::kPatienceMs);
    QVERIFY(holderPid() != QCoreApplication::applicationPid());
    QCOMPARE(SqliteFixture::rowTexts(workDb(), "SELECT Material, X, Y, Cnt, Description FROM Parts"),
             QStringList{"0|600|400|4|Бок"});
}

namespace {

// What may be found where a lock file belongs.
enum Planted { LinkToAnotherFile, DanglingLink, Folder, AnotherUsersClosedFile };

bool plant(Planted kind, const QString &lockFile, const QString &elsewhere)
{
    QFile::remove(lockFile);
    switch (kind) {
    case LinkToAnotherFile:
        return (QFileInfo::exists(elsewhere) || SqliteFixture::create(elsewhere, {"CREATE TABLE Mine (a INTEGER)"}))
               && QFile::link(elsewhere, lockFile);
    case DanglingLink:
        return QFile::link(elsewhere + QStringLiteral(".nowhere"), lockFile);
    case Folder:
        return QDir().mkpath(lockFile);
    case AnotherUsersClosedFile: {
        QFile file(lockFile);
        return file.open(QIODevice::WriteOnly) && ::chown(QFile::encodeName(lockFile).constData(), 65534, 65534) == 0
               && ::chmod(QFile::encodeName(lockFile).constData(), 0600) == 0;
    }
    }
    return false;
}

} // namespace

void TestCuttingOwner::plantedLockStopsTheWork_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("asProgram"); // the cutting program started as a process meets it too
    QTest::newRow("link to another file") << int(LinkToAnotherFile) << true;
    QTest::newRow("dangling link") << int(DanglingLink) << true;
    QTest::newRow("folder") << int(Folder) << true;
    // Root opens any file: the program (run by the test's user) would lock it all the same.
    QTest::newRow("another user's file, mode 0600") << int(AnotherUsersClosedFile) << false;
}

// A lock that cannot be taken stops what it guards, with the reason: the cutting program's
// start, BrvBase's hand-over of an order's parts, the order's general specification and the
// prototype test's lock. Nothing is written without it.
void TestCuttingOwner::plantedLockStopsTheWork()
{
    QFETCH(int, kind);
    QFETCH(bool, asProgram);
    const QString elsewhere = QDir(m_db->env().tempDir()).filePath(QStringLiteral("someone-elses.db"));
    const QByteArray before = corpus::readBytes(workDb());
    const QString cuttingLock = cutting::WorkDatabase::lockPath(workDb());
    QVERIFY(plant(Planted(kind), cuttingLock, elsewhere));
    const QByteArray elsewhereBefore = corpus::readBytes(elsewhere);

    if (asProgram && OwnDisplay::available())
        QCOMPARE(refusedStart(m_db->env().path(QStringLiteral("BrvCutting"))), 1);

    {
        brvtest::PermissionsHonoured honoured;
        DialogAnswerer answers;
        answers.always(QMessageBox::Ok);
        QVERIFY(!brv::exportCuttingParts(QStringLiteral("1"), QStringLiteral("ЛДСП Белый")));
        QCOMPARE(answers.titles(), QStringList{QStringLiteral("Раскрой")});
        const QString text = answers.texts().value(0);
        QVERIFY2(text.startsWith(QStringLiteral("Файл нельзя занять для одной программы: ")) && text.contains(cuttingLock)
                     && text.contains(QStringLiteral("«ЛДСП Белый» не переданы на раскрой")),
                 qPrintable(text));
        QVERIFY2(corpus::speaksRussian(text, {cuttingLock, elsewhere, QStringLiteral("nobody")}), qPrintable(text));
    }
    QCOMPARE(corpus::readBytes(workDb()), before);
    if (kind == LinkToAnotherFile)
        QCOMPARE(corpus::readBytes(elsewhere), elsewhereBefore);

    // The order's general specification: its accessories are not copied a second time.
    const QString specLock = brv::orderSpecLockPath(QStringLiteral("1"));
    QVERIFY(plant(Planted(kind), specLock, elsewhere));
    {
        brvtest::PermissionsHonoured honoured;
        DialogAnswerer answers;
        answers.always(QMessageBox::Ok);
        FCustomSpec spec(QStringLiteral("1"));
        QVERIFY(!spec.sessionOpen());
        QCOMPARE(answers.titles(), QStringList{QStringLiteral("Спецификация по проекту")});
        QVERIFY2(answers.texts().value(0).contains(specLock), qPrintable(answers.texts().value(0)));
        spec.close();
    }
    QCOMPARE(m_db->value("SELECT COUNT(*) FROM CustomerSpec WHERE CustomID = 1"), QStringLiteral("0"));

    // The prototype test's lock says the same.
    const QString testLock = brv::testOrderLockPath();
    QVERIFY(plant(Planted(kind), testLock, elsewhere));
    {
        brvtest::PermissionsHonoured honoured;
        brv::OwnerLock testing(testLock);
        QCOMPARE(testing.take(QStringLiteral("BrvBase")), brv::OwnerLock::Unavailable);
        QVERIFY2(testing.problem().contains(testLock), qPrintable(testing.problem()));
    }
    for (const QString &lock : {cuttingLock, specLock, testLock}) {
        QFile::remove(lock);
        QDir(lock).removeRecursively();
    }
}

// A second program folder whose Cutting.db is a link to this one's: its cutting program
// meets the lock of the file itself, held by the first, and does not start; the orders
// database reached by a link has the locks of the file it leads to.
void TestCuttingOwner::secondInstallationMeetsTheLockOfTheFile()
{
    if (!OwnDisplay::available())
        QSKIP("xdotool or Xvfb is not installed");
    QProcess first;
    QVERIFY2(startCutting(first), "the cutting program did not start");
    const QByteArray before = corpus::readBytes(workDb());

    const QString second = QDir(m_db->env().tempDir()).filePath(QStringLiteral("вторая установка/bin"));
    QVERIFY(QDir().mkpath(second));
    QVERIFY(brvtest::TestEnv::copyBuiltAppTo(second));
    QFile::remove(second + QStringLiteral("/Cutting.db"));
    QVERIFY(QFile::link(workDb(), second + QStringLiteral("/Cutting.db")));
    QCOMPARE(cutting::WorkDatabase::lockPath(second + QStringLiteral("/Cutting.db")),
             cutting::WorkDatabase::lockPath(workDb()));

    QCOMPARE(refusedStart(second + QStringLiteral("/BrvCutting")), 1);
    QCOMPARE(holderPid(), first.processId());
    QCOMPARE(corpus::readBytes(workDb()), before);
    first.kill();
    first.waitForFinished();

    const QString orders = brv::ordersDbPath();
    const QString linked = QDir(m_db->env().tempDir()).filePath(QStringLiteral("customers.db"));
    QVERIFY(QFile::link(orders, linked));
    QCOMPARE(brv::ownerLockPath(linked, QStringLiteral(".test.lock")), brv::testOrderLockPath());
}

QTEST_MAIN(TestCuttingOwner)
#include "tst_cuttingowner.moc"
