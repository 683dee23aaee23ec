// Orders archives through the database program's real export and import: archives past
// the ZIP limits of 65,535 entries, written by this program and by another tool, archives
// the import cannot read (each refused with its true reason), imports cut short by SIGKILL
// and the next start's cleaning, two programs loading into one orders database at once, a
// list of more orders than the list reads at a time, and the program's command line.
//
// Run with the argument "import-child" and five paths, the program is a second BrvBase that
// loads one archive into the orders database given and ends: see childImport().

#include "database/app/mainwindow.h"
#include "tests/support/patience.h"
#include "database/app/programforms.h"
#include "database/app/tests/programdatabases.h"
#include "database/app/tests/startupfixture.h"
#include "database/data/connections.h"
#include "database/data/globals.h"
#include "database/data/guidelookups.h"
#include "database/data/importfolder.h"
#include "database/data/ordersaccess.h"
#include "database/data/settingsaccess.h"
#include "common/prompts.h"
#include "database/orders/archiveload.h"
#include "database/orders/fcustom.h"
#include "database/orders/fcustomslist.h"
#include "tests/corpus/archivebuilding.h"
#include "tests/corpus/corpuschecks.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/sqlitefixture.h"
#include "tests/support/testenv.h"

#include <QElapsedTimer>
#include <QLockFile>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStorageInfo>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>

using brvtest::DialogAnswerer;
using brvtest::SqliteFixture;
using corpus::ZipEntry;

namespace {

const char *const kChild = "import-child";

// The second program: opens the settings database as BrvBase does, attaches the guide and
// orders databases, loads the archive and says on its standard output what came of it.
int childImport(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    brv::installPrompter(nullptr); // nobody watches: every message goes to the standard error
    const QStringList a = app.arguments();
    if (a.size() != 7)
        return 3;
    const QString settings = a.at(2), guide = a.at(3), orders = a.at(4), projects = a.at(5), archive = a.at(6);
    if (!brv::openDatabase(settings))
        return 3;
    brv::setSettingsDbPath(settings);
    brv::setSettingsConnection(settings);
    brv::setGuideConnection(settings);
    brv::setOrdersConnection(settings);
    brv::setGuideDbPath(guide);
    brv::setOrdersDbPath(orders);
    brv::attachDatabase(settings, guide);
    brv::attachDatabase(settings, orders);
    brv::setCustPrjPath(projects);
    const brv::ArchiveLoad load = brv::loadOrdersArchive(archive);
    std::fputs((load.loaded ? QStringLiteral("loaded %1\n").arg(load.orders) : load.refusal + QLatin1Char('\n'))
                   .toUtf8()
                   .constData(),
               stdout);
    std::fflush(stdout);
    brv::detachAllDatabases(settings, false);
    brv::removeAllConnections();
    return load.loaded ? 0 : 1;
}

// The archive database of `count` orders (keys 1..count, numbers 1001..), each with an item
// (key 100 + order) with one drawing, and then the statements that spoil it.
QByteArray ordersDatabase(const QString &folder, int count, const QStringList &spoiling = {})
{
    QStringList statements{QStringLiteral("BEGIN")};
    for (const brv::SqlStatement &statement : brv::ordersSchema())
        statements << statement.sql;
    statements << QStringLiteral("INSERT INTO Customers (CustomID, CustNum, CustDate, Customer) WITH RECURSIVE n(i) AS "
                                 "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) SELECT i, 1000 + i, "
                                 "'17.12.2026', 'Покупатель ' || i FROM n")
                      .arg(count)
               << QStringLiteral("INSERT INTO CustomerNSItems (CustomNSItemID, CustomID, ItemName, Cnt) SELECT 100 + "
                                 "CustomID, CustomID, 'Шкаф', 1 FROM Customers")
               << QStringLiteral("INSERT INTO CustomerNSItemDrw (CustomID, CustomNSItemID, DrwNum, DrwName) SELECT "
                                 "CustomID, CustomNSItemID, 1, 'Вид' FROM CustomerNSItems")
               << spoiling << QStringLiteral("COMMIT");
    return corpus::databaseBytes(QDir(folder).filePath(QStringLiteral("made-orders.db")), statements);
}

// The files of those orders: the project and the item's drawing.
QList<ZipEntry> ordersFiles(int count)
{
    QList<ZipEntry> files;
    for (int i = 1; i <= count; ++i) {
        files << corpus::stored(QStringLiteral("%1.xml").arg(i), QStringLiteral("<project n='%1'/>").arg(i).toUtf8())
              << corpus::stored(QStringLiteral("P%1_1.svg").arg(100 + i), QStringLiteral("<svg n='%1'/>").arg(i).toUtf8());
    }
    return files;
}

QByteArray ordersArchive(const QString &folder, int count, const QStringList &spoiling = {})
{
    return corpus::zipOf(ordersFiles(count)
                         + QList<ZipEntry>{corpus::stored(QStringLiteral("ExpImp.db"), ordersDatabase(folder, count, spoiling))});
}

// Runs a program; its exit code (-1 when it did not end normally), and what it wrote.
struct Run
{
    int code = -1;
    QString out, err;
};

Run run(const QString &program, const QStringList &arguments, const QString &folder = QString(), int ms = 60000)
{
    QProcess process;
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, arguments);
    Run result;
    if (!process.waitForFinished(ms)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

QStringList childArguments(const ProgramDatabases &db, const QString &archive)
{
    return {QLatin1String(kChild), db.settings(), db.guide(), db.orders(), brv::custPrjPath(), archive};
}

QStringList projectFiles()
{
    return QDir(brv::custPrjPath()).entryList(QDir::Files | QDir::Hidden | QDir::AllDirs | QDir::NoDotAndDotDot,
                                              QDir::Name);
}

// Every order of the database has its project file and drawing, and no file is left of an
// order that is not there: the orders folder and the database agree.
bool ordersWhole(const ProgramDatabases &db, QString *why)
{
    QSet<QString> expected{QStringLiteral("customers.db")};
    const QStringList orders = db.rows(QStringLiteral("SELECT c.CustomID, i.CustomNSItemID FROM Customers c JOIN "
                                                      "CustomerNSItems i ON i.CustomID = c.CustomID"));
    for (const QString &row : orders) {
        expected << row.section(QLatin1Char('|'), 0, 0) + QStringLiteral(".xml")
                 << QStringLiteral("P%1_1.svg").arg(row.section(QLatin1Char('|'), 1, 1));
    }
    const QStringList present = projectFiles();
    const QSet<QString> found(present.begin(), present.end());
    if (found != expected) {
        *why = QStringLiteral("%1 orders; files missing: %2; files of no order: %3")
                   .arg(orders.size())
                   .arg(QStringList((expected - found).values()).mid(0, 5).join(QLatin1Char(',')),
                        QStringList((found - expected).values()).mid(0, 5).join(QLatin1Char(',')));
        return false;
    }
    return true;
}

} // namespace

class TestArchiveInputs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { brv::registerProgramForms(); }
    void cleanup();
    void exportAndImportPastZipLimits();
    void largeFileIsStreamed();
    void archivePastFourGigabytes();
    void zip64OfAnotherToolIsRead_data();
    void zip64OfAnotherToolIsRead();
    void wrappedCountIsReadWhole();
    void endRecordInACommentIsPassedOver();
    void unreadableArchiveSaysWhy_data();
    void unreadableArchiveSaysWhy();
    void hugeCustomerNameIsRefused();
    void killedImportIsCleanedAtNextStart_data();
    void killedImportIsCleanedAtNextStart();
    void plantedRecordsAreNotObeyed_data();
    void plantedRecordsAreNotObeyed();
    void exportFolderIsPrivate();
    void busyOrdersDatabaseRefusesWhole();
    void twoProgramsImportAtOnce();
    void longListExportsAndImports();
    void linkedOrderFilesAreRefused_data();
    void linkedOrderFilesAreRefused();
    void missingArchiveIsSaidMissing();
    void commandLineOptionsAreNoFiles_data();
    void commandLineOptionsAreNoFiles();

private:
    QString childProgram() const { return QCoreApplication::applicationFilePath(); }
};

void TestArchiveInputs::cleanup()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestArchiveInputs::linkedOrderFilesAreRefused_data()
{
    QTest::addColumn<QString>("linked"); // the order's file that is a link to a file outside
    QTest::addColumn<int>("step"); // 0 export, 1 import, 2 the design in the editor, 3 the editor's result
    QTest::newRow("design, export") << QStringLiteral("1.xml") << 0;
    QTest::newRow("drawing, export") << QStringLiteral("P1_1.svg") << 0;
    QTest::newRow("design's place, import") << QStringLiteral("2.xml") << 1;
    QTest::newRow("drawing's place, import") << QStringLiteral("P2_1.svg") << 1;
    QTest::newRow("design, editor") << QStringLiteral("1.xml") << 2;
    QTest::newRow("editor's result") << QStringLiteral("1.db") << 3;
}

// An order's design or drawing that is a link to a file outside the orders folder is refused
// as a pipe is: an export carries no outside file, and an import writes over none through a
// link planted where a loaded order's file goes. Nothing of it is left.
void TestArchiveInputs::linkedOrderFilesAreRefused()
{
    QFETCH(QString, linked);
    QFETCH(int, step);
    ProgramDatabases db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec({"INSERT INTO Customers (CustomID, CustNum, CustDate, Customer) VALUES (1, '7', '17.12.2026', 'Иванов')",
                     "INSERT INTO CustomerNSItems (CustomNSItemID, CustomID, ItemName) VALUES (1, 1, 'Шкаф')",
                     "INSERT INTO CustomerNSItemDrw (CustomID, CustomNSItemID, DrwNum, DrwName) VALUES (1, 1, 1, 'Вид')"}));
    const QString outside = QDir(db.env().tempDir()).filePath(QStringLiteral("чужой.txt"));
    QVERIFY(corpus::writeBytes(outside, "secret of another user"));
    const QString archive = QDir(db.env().tempDir()).filePath(QStringLiteral("one.zip"));
    for (const QString &name : {QStringLiteral("1.xml"), QStringLiteral("P1_1.svg")})
        QVERIFY(corpus::writeBytes(brv::custPrjPath() + name, "<project/>"));
    if (step >= 2) {
        // The order's form hands its design to the editor and takes the editor's result in.
        QFile::remove(brv::custPrjPath() + linked);
        QVERIFY(QFile::link(outside, brv::custPrjPath() + linked));
        DialogAnswerer answers;
        answers.always(QMessageBox::Ok);
        FCustom form(QStringLiteral("1"), false);
        form.show();
        if (step == 2) {
            QTest::mouseClick(form.runButton, Qt::LeftButton);
            QVERIFY(!form.editorRunning());
        } else {
            QVERIFY(QMetaObject::invokeMethod(&form, "afterRunBrelvik", Q_ARG(int, 0),
                                              Q_ARG(QProcess::ExitStatus, QProcess::NormalExit)));
        }
        QCOMPARE(answers.titles(), QStringList{"Ошибка"});
        QVERIFY2(answers.texts().value(0).contains(QStringLiteral("Это ссылка, а не сам файл")),
                 qPrintable(answers.texts().value(0)));
        form.close();
        QCOMPARE(corpus::readBytes(outside), QByteArray("secret of another user"));
        return;
    }
    if (step == 0) {
        QFile::remove(brv::custPrjPath() + linked);
        QVERIFY(QFile::link(outside, brv::custPrjPath() + linked));
        QStringList texts;
        QCOMPARE(corpus::exportAllThroughOrdersList(archive, &texts), (QStringList{"Выгрузить проекты...", "Ошибка выгрузки"}));
        QVERIFY2(texts.value(1).contains(QStringLiteral("это ссылка, а не сам файл")) && texts.value(1).contains(linked),
                 qPrintable(texts.value(1)));
        QVERIFY(!QFileInfo::exists(archive));
        return;
    }
    QCOMPARE(corpus::exportAllThroughOrdersList(archive), (QStringList{"Выгрузить проекты...", "Выгрузка завершена"}));
    QVERIFY(QFile::link(outside, brv::custPrjPath() + linked));
    const corpus::Loading seen = corpus::loadThroughOrdersList(archive);
    QCOMPARE(seen.titles.value(1), QStringLiteral("Ошибка загрузки"));
    QVERIFY2(seen.texts.value(1).contains(QStringLiteral("это ссылка, а не сам файл")), qPrintable(seen.texts.value(1)));
    QCOMPARE(corpus::readBytes(outside), QByteArray("secret of another user"));
    QCOMPARE(db.value(QStringLiteral("SELECT COUNT(*) FROM Customers")), QStringLiteral("1"));
    QCOMPARE(projectFiles().filter(QStringLiteral(".import-")), QStringList());
    QVERIFY(!QFileInfo::exists(brv::custPrjPath() + (linked == QLatin1String("2.xml") ? "P2_1.svg" : "2.xml")));
}

// «Загрузить» with a name that leads to no file says so.
void TestArchiveInputs::missingArchiveIsSaidMissing()
{
    ProgramDatabases db;
    QVERIFY(db.isValid());
    const QString archive = QDir(db.env().tempDir()).filePath(QStringLiteral("нет такого.zip"));
    const brv::ArchiveLoad load = brv::loadOrdersArchive(archive);
    QVERIFY(!load.loaded);
    QVERIFY2(load.refusal.endsWith(QStringLiteral("т.к. такого файла нет")), qPrintable(load.refusal));
}

// One order whose item has 66,000 drawings: the program's export writes 66,002 entries (the
// ZIP64 end record holds the count), unzip lists them all, and the program's import loads
// them all back under new keys.
void TestArchiveInputs::exportAndImportPastZipLimits()
{
    const int drawings = 66000;
    ProgramDatabases db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec({"INSERT INTO Customers (CustomID, CustNum, CustDate, Customer) VALUES (1, '7', '17.12.2026', "
                     "'Иванов')",
                     "INSERT INTO CustomerNSItems (CustomNSItemID, CustomID, ItemName) VALUES (1, 1, 'Шкаф')",
                     QStringLiteral("INSERT INTO CustomerNSItemDrw (CustomID, CustomNSItemID, DrwNum, DrwName) WITH "
                                    "RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) SELECT 1, "
                                    "1, i, 'Вид' FROM n")
                         .arg(drawings)}));
    QVERIFY(corpus::writeBytes(brv::custPrjPath() + QStringLiteral("1.xml"), "<project/>"));
    for (int i = 1; i <= drawings; ++i)
        QVERIFY(corpus::writeBytes(brv::custPrjPath() + QStringLiteral("P1_%1.svg").arg(i), QByteArray::number(i)));
    const QString archive = QDir(db.env().tempDir()).filePath(QStringLiteral("all.zip"));

    QElapsedTimer clock;
    clock.start();
    QCOMPARE(corpus::exportAllThroughOrdersList(archive), (QStringList{"Выгрузить проекты...", "Выгрузка завершена"}));
    const qint64 exported = clock.restart();

    // Another tool reads every entry.
    const Run listed = run(QStringLiteral("unzip"), {QStringLiteral("-Z1"), archive});
    QCOMPARE(listed.code, 0);
    const QStringList names = listed.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(names.size(), drawings + 2);
    QCOMPARE(names.first(), QStringLiteral("1.xml"));
    QCOMPARE(names.last(), QStringLiteral("ExpImp.db"));
    QVERIFY(corpus::readBytes(archive).contains(QByteArray("PK\x06\x06", 4)));
    QCOMPARE(run(QStringLiteral("unzip"), {QStringLiteral("-tqq"), archive}).code, 0);

    const corpus::Loading seen = corpus::loadThroughOrdersList(archive);
    qInfo("%d entries: exported in %lld ms, imported in %lld ms adding %lld MB; the archive has %lld bytes", drawings + 2,
          exported, seen.milliseconds, seen.megabytes, QFileInfo(archive).size());
    QCOMPARE(seen.titles, (QStringList{"Загрузить проекты...", "Загрузка завершена"}));
    QVERIFY2(seen.megabytes < 300, qPrintable(QString::number(seen.megabytes)));
    QCOMPARE(db.rows(QStringLiteral("SELECT CustomID, CustNum, Customer FROM Customers ORDER BY 1")),
             (QStringList{"1|7|Иванов", "2|7|Иванов"}));
    QCOMPARE(db.value(QStringLiteral("SELECT COUNT(*) FROM CustomerNSItemDrw WHERE CustomNSItemID = 2")),
             QString::number(drawings));
    QCOMPARE(corpus::readBytes(brv::custPrjPath() + QStringLiteral("2.xml")), QByteArray("<project/>"));
    QCOMPARE(corpus::readBytes(brv::custPrjPath() + QStringLiteral("P2_%1.svg").arg(drawings)),
             QByteArray::number(drawings));
    QCOMPARE(projectFiles().size(), 1 + 2 * (drawings + 1));
    QCOMPARE(projectFiles().filter(QStringLiteral(".import-")), QStringList());
}

// A project file of 200 MB: the export copies it into the archive in pieces (stored, its
// checksum read first) without holding it, and the import gives it back byte for byte.
void TestArchiveInputs::largeFileIsStreamed()
{
    ProgramDatabases db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec({"INSERT INTO Customers (CustomID, CustNum, CustDate) VALUES (1, '7', '17.12.2026')"}));
    const QString project = brv::custPrjPath() + QStringLiteral("1.xml");
    {
        QFile file(project);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray piece = corpus::randomBytes(1 << 20, 9);
        for (int i = 0; i < 200; ++i)
            QCOMPARE(file.write(piece), qint64(piece.size()));
    }
    const QByteArray hash = corpus::fileHash(project);
    const QString archive = QDir(db.env().tempDir()).filePath(QStringLiteral("large.zip"));
    QVERIFY(corpus::PeakMemory::start());
    const qint64 start = corpus::PeakMemory::nowMegabytes();
    QCOMPARE(corpus::exportAllThroughOrdersList(archive), (QStringList{"Выгрузить проекты...", "Выгрузка завершена"}));
    const qint64 added = corpus::PeakMemory::peakMegabytes() - start;
    qInfo("a project file of 200 MB exported adding %lld MB", added);
    QVERIFY2(added < 100, qPrintable(QString::number(added)));
    QCOMPARE(run(QStringLiteral("unzip"), {QStringLiteral("-tqq"), archive}).code, 0);

    const corpus::Loading seen = corpus::loadThroughOrdersList(archive);
    QCOMPARE(seen.titles, (QStringList{"Загрузить проекты...", "Загрузка завершена"}));
    QCOMPARE(corpus::fileHash(brv::custPrjPath() + QStringLiteral("2.xml")), hash);
}

// Nine project files of 500 MB (sparse files of zeros, so that only the archive and the
// loaded files take the disk): the archive passes 4 GiB, its later entries lie past the
// offsets 32 bits hold, and the import reads them there and gives every file back.
void TestArchiveInputs::archivePastFourGigabytes()
{
    const int orders = 9;
    const qint64 size = qint64(500) << 20;
    ProgramDatabases db;
    QVERIFY(db.isValid());
    QStorageInfo disk(db.env().appDir());
    if (disk.bytesAvailable() < qint64(orders) * size * 2 + (qint64(4) << 30))
        QSKIP("less than 13 GB free on the disk of the temporary folder");
    for (int i = 1; i <= orders; ++i) {
        QVERIFY(db.exec({QStringLiteral("INSERT INTO Customers (CustomID, CustNum, CustDate) VALUES (%1, '%1', "
                                        "'17.12.2026')").arg(i)}));
        QFile file(brv::custPrjPath() + QStringLiteral("%1.xml").arg(i));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(QStringLiteral("<project n='%1'/>").arg(i).toUtf8()) > 0);
        QVERIFY(file.resize(size));
    }
    const QString archive = QDir(db.env().tempDir()).filePath(QStringLiteral("big.zip"));
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(corpus::exportAllThroughOrdersList(archive), (QStringList{"Выгрузить проекты...", "Выгрузка завершена"}));
    const qint64 exported = clock.elapsed();
    QVERIFY(QFileInfo(archive).size() > (qint64(4) << 30));
    for (int i = 1; i <= orders; ++i)
        QVERIFY(QFile::remove(brv::custPrjPath() + QStringLiteral("%1.xml").arg(i)));
    const Run listed = run(QStringLiteral("unzip"), {QStringLiteral("-Z1"), archive});
    QCOMPARE(listed.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), orders + 1);

    const corpus::Loading seen = corpus::loadThroughOrdersList(archive);
    qInfo("an archive of %lld bytes: exported in %lld ms, imported in %lld ms adding %lld MB", QFileInfo(archive).size(),
          exported, seen.milliseconds, seen.megabytes);
    QVERIFY(QFile::remove(archive));
    QCOMPARE(seen.titles, (QStringList{"Загрузить проекты...", "Загрузка завершена"}));
    QVERIFY2(seen.megabytes < 200, qPrintable(QString::number(seen.megabytes)));
    for (int i = 1; i <= orders; ++i) {
        QFile file(brv::custPrjPath() + QStringLiteral("%1.xml").arg(orders + i));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.size(), size);
        QCOMPARE(file.read(20).left(16), QStringLiteral("<project n='%1'/>").arg(i).toUtf8().left(16));
        QVERIFY(file.seek(size - 4));
        QCOMPARE(file.read(4), QByteArray(4, '\0'));
    }
}

void TestArchiveInputs::zip64OfAnotherToolIsRead_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("fillers"); // entries no order uses
    QTest::newRow("70,001 entries") << QStringList{"-q", "-0"} << 69996;
    QTest::newRow("ZIP64 forced on a small archive") << QStringList{"-q", "-fz"} << 0;
}

// Archives of Info-ZIP's zip: past 65,535 entries it writes the ZIP64 end records; with -fz
// every size and offset lies in ZIP64 fields. Both are read whole and their orders loaded.
void TestArchiveInputs::zip64OfAnotherToolIsRead()
{
    QFETCH(QStringList, options);
    QFETCH(int, fillers);
    ProgramDatabases db;
    QVERIFY(db.isValid());
    const QString files = QDir(db.env().tempDir()).filePath(QStringLiteral("files"));
    QVERIFY(QDir().mkpath(files));
    for (const ZipEntry &entry : ordersFiles(2))
        QVERIFY(corpus::writeBytes(QDir(files).filePath(entry.name), entry.packed));
    QVERIFY(corpus::writeBytes(QDir(files).filePath(QStringLiteral("ExpImp.db")), ordersDatabase(db.env().tempDir(), 2)));
    for (int i = 0; i < fillers; ++i)
        QVERIFY(corpus::writeBytes(QDir(files).filePath(QStringLiteral("f%1").arg(i)), QByteArray()));
    const QString archive = QDir(db.env().tempDir()).filePath(QStringLiteral("other.zip"));
    const Run zipped = run(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("ls | zip %1 %2 -@")
                                                                            .arg(options.join(QLatin1Char(' ')), archive)},
                           files);
    QCOMPARE(zipped.code, 0);
    QVERIFY(QDir(files).removeRecursively());
    QVERIFY(corpus::readBytes(archive).contains(QByteArray("PK\x06\x06", 4)));

    const corpus::Loading seen = corpus::loadThroughOrdersList(archive);
    QCOMPARE(seen.titles, (QStringList{"Загрузить проекты...", "Загрузка завершена"}));
    QCOMPARE(seen.texts.value(1), QStringLiteral("Успешно загрузили 2 проекта.\n\nЗагруженные заказы получили номера: "
                                                 "№1001, №1002."));
    QString why;
    QVERIFY2(ordersWhole(db, &why), qPrintable(why));
    QCOMPARE(corpus::readBytes(brv::custPrjPath() + QStringLiteral("2.xml")), QByteArray("<project n='2'/>"));
}

// An archive of 65,541 entries whose end record gives the count modulo 65,536 (5) and no
// ZIP64 record, as this program wrote them before: its directory is read up to its size,
// and all of it is there, the database at its end included.
void TestArchiveInputs::wrappedCountIsReadWhole()
{
    ProgramDatabases db;
    QVERIFY(db.isValid());
    QList<ZipEntry> entries = ordersFiles(2);
    for (int i = 0; i < 65536; ++i)
        entries << corpus::stored(QStringLiteral("f%1").arg(i), QByteArray());
    entries << corpus::stored(QStringLiteral("ExpImp.db"), ordersDatabase(db.env().tempDir(), 2));
    const QByteArray bytes = corpus::zipOf(entries);
    QCOMPARE(qFromLittleEndian<quint16>(bytes.constData() + bytes.size() - 12), quint16(5));
    QVERIFY(!bytes.contains(QByteArray("PK\x06\x06", 4)));
    const QString archive = QDir(db.env().tempDir()).filePath(QStringLiteral("wrapped.zip"));
    QVERIFY(corpus::writeBytes(archive, bytes));
    const corpus::Loading seen = corpus::loadThroughOrdersList(archive);
    QCOMPARE(seen.titles, (QStringList{"Загрузить проекты...", "Загрузка завершена"}));
    QCOMPARE(db.value(QStringLiteral("SELECT COUNT(*) FROM Customers")), QStringLiteral("2"));
    QString why;
    QVERIFY2(ordersWhole(db, &why), qPrintable(why));
}

// An archive comment that holds the four bytes of an end record, and more: the real end
// record is the one whose comment reaches the end of the file.
void TestArchiveInputs::endRecordInACommentIsPassedOver()
{
    ProgramDatabases db;
    QVERIFY(db.isValid());
    QByteArray bytes = ordersArchive(db.env().tempDir(), 1);
    const QByteArray comment = QByteArray("made by hand PK\x05\x06", 17) + QByteArray(30, '\x01');
    qToLittleEndian<quint16>(quint16(comment.size()), bytes.data() + bytes.size() - 2);
    bytes += comment;
    const QString archive = QDir(db.env().tempDir()).filePath(QStringLiteral("comment.zip"));
    QVERIFY(corpus::writeBytes(archive, bytes));
    const corpus::Loading seen = corpus::loadThroughOrdersList(archive);
    QCOMPARE(seen.titles, (QStringList{"Загрузить проекты...", "Загрузка завершена"}));
    QString why;
    QVERIFY2(ordersWhole(db, &why), qPrintable(why));
}

void TestArchiveInputs::unreadableArchiveSaysWhy_data()
{
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<QString>("reason");
    const QString dir = QDir::tempPath();
    const QByteArray good = ordersArchive(dir, 1);
    const int directory = good.indexOf(QByteArray("PK\x01\x02", 4));
    const int end = good.lastIndexOf(QByteArray("PK\x05\x06", 4));

    QTest::newRow("two entries of one name")
        << corpus::zipOf(ordersFiles(1) + QList<ZipEntry>{corpus::stored(QStringLiteral("1.xml"), "<other/>"),
                                                          corpus::stored(QStringLiteral("ExpImp.db"), ordersDatabase(dir, 1))})
        << QStringLiteral("т.к. в архиве больше одного файла с именем 1.xml");
    QTest::newRow("two databases")
        << corpus::zipOf(ordersFiles(1) + QList<ZipEntry>{corpus::stored(QStringLiteral("ExpImp.db"), ordersDatabase(dir, 1)),
                                                          corpus::stored(QStringLiteral("ExpImp.db"), ordersDatabase(dir, 2))})
        << QStringLiteral("т.к. в архиве больше одного файла с именем ExpImp.db");
    QTest::newRow("cut before its directory") << good.left(directory)
                                              << QStringLiteral("т.к. архив неполон: его конец с оглавлением файлов "
                                                                "отсутствует (файл обрезан)");
    QTest::newRow("not a ZIP archive") << corpus::randomBytes(5000, 3) << QStringLiteral("т.к. файл не является ZIP-архивом");
    QTest::newRow("an empty file") << QByteArray() << QStringLiteral("т.к. файл не является ZIP-архивом");
    QByteArray wrongCount = good;
    qToLittleEndian<quint16>(2, wrongCount.data() + end + 10);
    qToLittleEndian<quint16>(2, wrongCount.data() + end + 8);
    QTest::newRow("a count the directory does not hold") << wrongCount << QStringLiteral("т.к. оглавление архива повреждено");
    QByteArray volume = good;
    qToLittleEndian<quint16>(1, volume.data() + end + 4);
    QTest::newRow("one volume of several") << volume << QStringLiteral("т.к. это часть многотомного архива");
    // A ZIP64 end record whose directory lies past the end of the file.
    QByteArray far = good.left(end);
    {
        QByteArray record;
        auto u16 = [&record](quint16 v) { record.append(char(v & 0xff)).append(char(v >> 8)); };
        auto u32 = [&u16](quint32 v) { u16(quint16(v & 0xffff)); u16(quint16(v >> 16)); };
        auto u64 = [&u32](quint64 v) { u32(quint32(v)); u32(quint32(v >> 32)); };
        const quint64 at = quint64(far.size());
        u32(0x06064b50u), u64(44), u16(45), u16(45), u32(0), u32(0), u64(3), u64(3), u64(1000), u64(quint64(1) << 40);
        u32(0x07064b50u), u32(0), u64(at), u32(1);
        u32(0x06054b50u), u16(0), u16(0), u16(0xffff), u16(0xffff), u32(0xffffffffu), u32(0xffffffffu), u16(0);
        far += record;
    }
    QTest::newRow("a ZIP64 directory past the end") << far << QStringLiteral("т.к. оглавление архива повреждено");
    QByteArray encrypted = good;
    qToLittleEndian<quint16>(1, encrypted.data() + directory + 8);
    QTest::newRow("an encrypted entry") << encrypted << QStringLiteral("т.к. файл 1.xml в архиве зашифрован или сжат "
                                                                       "неизвестным способом");
    QTest::newRow("no database") << corpus::zipOf(ordersFiles(1))
                                 << QStringLiteral("т.к. в этом архиве отсутствует файл\nбазы данных ExpImp.db");
}

// An archive the import cannot read is refused with what is wrong with it, in Russian,
// before the orders database or the orders folder change.
void TestArchiveInputs::unreadableArchiveSaysWhy()
{
    QFETCH(QByteArray, archive);
    QFETCH(QString, reason);
    ProgramDatabases db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec({"INSERT INTO Customers (CustomID, CustNum, CustDate) VALUES (1, '5', '01.12.2026')"}));
    const QString path = QDir(db.env().tempDir()).filePath(QStringLiteral("bad.zip"));
    QVERIFY(corpus::writeBytes(path, archive));
    const QMap<QString, QByteArray> before = corpus::folderHashes(db.env().appDir());
    const QStringList rows = db.rows(QStringLiteral("SELECT * FROM Customers"));

    const corpus::Loading seen = corpus::loadThroughOrdersList(path);
    QCOMPARE(seen.titles, (QStringList{"Загрузить проекты...", "Ошибка загрузки"}));
    const QString text = seen.texts.value(1);
    QCOMPARE(text, QStringLiteral("Не удалось загрузить проекты из архива:\n%1\n\n").arg(path) + text.mid(text.indexOf("т.к.")));
    QVERIFY2(text.contains(reason), qPrintable(text));
    QVERIFY2(corpus::speaksRussian(text, {path, QStringLiteral("ExpImp.db")}), qPrintable(text));
    QCOMPARE(db.rows(QStringLiteral("SELECT * FROM Customers")), rows);
    QCOMPARE(corpus::folderHashes(db.env().appDir()), before);
}

// A customer's name of 50 million characters in an archive of a few hundred kilobytes: the
// import refuses it at once with the bound, in little time and memory.
void TestArchiveInputs::hugeCustomerNameIsRefused()
{
    ProgramDatabases db;
    QVERIFY(db.isValid());
    const QString files = QDir(db.env().tempDir()).filePath(QStringLiteral("files"));
    QVERIFY(QDir().mkpath(files));
    const QString database = QDir(files).filePath(QStringLiteral("ExpImp.db"));
    QStringList statements{QStringLiteral("BEGIN")};
    for (const brv::SqlStatement &statement : brv::ordersSchema())
        statements << statement.sql;
    statements << QStringLiteral("INSERT INTO Customers (CustomID, CustNum, Customer) VALUES (1, '1', "
                                 "replace(hex(zeroblob(25000000)), '00', 'яя'))")
               << QStringLiteral("COMMIT");
    QVERIFY(SqliteFixture::create(database, statements));
    const QString archive = QDir(db.env().tempDir()).filePath(QStringLiteral("name.zip"));
    QCOMPARE(run(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("-9"), archive, QStringLiteral("ExpImp.db")},
                 files).code, 0);
    QVERIFY(QDir(files).removeRecursively());
    QVERIFY2(QFileInfo(archive).size() < (1 << 20), qPrintable(QString::number(QFileInfo(archive).size())));
    const QMap<QString, QByteArray> before = corpus::folderHashes(db.env().appDir());

    QVERIFY(corpus::PeakMemory::start());
    const qint64 start = corpus::PeakMemory::nowMegabytes();
    const corpus::Loading seen = corpus::loadThroughOrdersList(archive);
    const qint64 added = corpus::PeakMemory::peakMegabytes() - start;
    qInfo("50 M characters in an archive of %lld bytes refused in %lld ms, %lld MB above the start",
          QFileInfo(archive).size(), seen.milliseconds, added);
    QVERIFY2(added < 400, qPrintable(QString::number(added)));
    QCOMPARE(seen.titles, (QStringList{"Загрузить проекты...", "Ошибка загрузки"}));
    QVERIFY2(seen.texts.value(1).contains(QStringLiteral("в таблице «Customers» в столбце «Customer» значение «%1…» "
                                                         "длиннее 32767 знаков")
                                              .arg(QString(40, QChar(0x44F)))),
             qPrintable(seen.texts.value(1)));
    QCOMPARE(db.value(QStringLiteral("SELECT COUNT(*) FROM Customers")), QStringLiteral("0"));
    QCOMPARE(corpus::folderHashes(db.env().appDir()), before);
}

void TestArchiveInputs::killedImportIsCleanedAtNextStart_data()
{
    QTest::addColumn<bool>("committed");
    QTest::newRow("killed at its commit, the files placed") << false;
    QTest::newRow("killed after its commit, its folder left") << true;
}

// SIGKILL ends an import; the next start of the program leaves every order whole or absent
// and removes the import's folder. Killed while it commits (its files placed, the database
// held by a reader), the import leaves nothing: the rows are rolled back and the files go.
// Killed after the commit, the orders stay with all their files.
void TestArchiveInputs::killedImportIsCleanedAtNextStart()
{
    QFETCH(bool, committed);
    const int count = 300;
    brvtest::TestEnv env;
    StartupFixture fixture;
    QVERIFY(fixture.write(env, true, false));
    QStringList schema;
    for (const brv::SqlStatement &statement : brv::ordersSchema())
        schema << statement.sql;
    QVERIFY(SqliteFixture::create(fixture.orders, schema + QStringList{"INSERT INTO Customers (CustomID, CustNum, CustDate) "
                                                                       "VALUES (1, '5', '01.12.2026')"}));
    const QString projects = QFileInfo(fixture.orders).absolutePath() + QLatin1Char('/');
    QVERIFY(corpus::writeBytes(projects + QStringLiteral("1.xml"), "<kept/>"));
    const QString archive = QDir(env.tempDir()).filePath(QStringLiteral("orders.zip"));
    QVERIFY(corpus::writeBytes(archive, ordersArchive(env.tempDir(), count)));
    const QByteArray ordersBefore = corpus::fileHash(fixture.orders);
    const QString folder = QFileInfo(fixture.orders).absolutePath();
    const QMap<QString, QByteArray> before = corpus::folderHashes(folder);
    const QStringList child{QLatin1String(kChild), fixture.settings, fixture.guide, fixture.orders, projects, archive};

    if (!committed) {
        // A reader holds the orders database: the import waits at its commit with its files in place.
        {
            QSqlDatabase reader = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reader"));
            reader.setDatabaseName(fixture.orders);
            QVERIFY(reader.open());
            QSqlQuery read(reader);
            QVERIFY(read.exec(QStringLiteral("BEGIN")));
            QVERIFY(read.exec(QStringLiteral("SELECT COUNT(*) FROM Customers")) && read.next());
            QProcess process;
            process.start(childProgram(), child);
            QVERIFY(process.waitForStarted());
            // The items get the keys 1..count: the last drawing placed means all are.
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(projects + QStringLiteral("P%1_1.svg").arg(count))
                                         || process.state() == QProcess::NotRunning, brvtest::kPatienceMs);
            QCOMPARE(process.state(), QProcess::Running);
            ::kill(pid_t(process.processId()), SIGKILL);
            QVERIFY(process.waitForFinished());
            QCOMPARE(process.exitStatus(), QProcess::CrashExit);
            read.finish();
            QVERIFY(read.exec(QStringLiteral("ROLLBACK")));
            reader.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("reader"));
        QVERIFY(!QDir(projects).entryList({".import-*"}, QDir::Dirs | QDir::Hidden).isEmpty());
    } else {
        QCOMPARE(run(childProgram(), child).code, 0);
        // What a run killed between its commit and the removal of its folder leaves: the
        // folder with its record of the files placed, and the lock of a process that ended.
        QProcess ended;
        ended.start(QStringLiteral("true"));
        QVERIFY(ended.waitForFinished());
        const qint64 dead = ended.processId();
        const QString left = projects + QStringLiteral(".import-Ab12Cd");
        QVERIFY(QDir().mkpath(left));
        QByteArray placing;
        for (int i = 1; i <= count; ++i)
            placing += QByteArray::number(1 + i) + "\t" + QByteArray::number(1 + i) + ".xml\n";
        QVERIFY(corpus::writeBytes(left + QStringLiteral("/placing"), placing));
        QVERIFY(corpus::writeBytes(left + QStringLiteral("/5.xml"), "unpacked, not yet placed"));
        const QByteArray deadLock = QByteArray::number(dead > 0 ? dead : 999999) + "\nBrvBase\n"
                                    + QSysInfo::machineHostName().toUtf8() + "\n";
        QVERIFY(corpus::writeBytes(left + QStringLiteral("/lock"), deadLock));
        // And what an export killed meanwhile leaves in the temporary folder.
        const QString exported = QDir::temp().filePath(QStringLiteral(".import-Ex12Pt"));
        QVERIFY(QDir().mkpath(exported));
        QVERIFY(::chmod(QFile::encodeName(exported).constData(), 0700) == 0); // private, as the export makes it
        QVERIFY(corpus::writeBytes(exported + QStringLiteral("/ExpImp.db"), "half a database"));
        QVERIFY(corpus::writeBytes(exported + QStringLiteral("/lock"), deadLock));
    }

    // The next start.
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    {
        MainWindow window(fixture.settings, false, false);
        QVERIFY(window.isEnabled());
    }
    brv::removeAllConnections();
    QCOMPARE(answers.texts(), QStringList());
    QVERIFY(QDir(projects).entryList({".import-*"}, QDir::Dirs | QDir::Hidden).isEmpty());
    QVERIFY(QDir::temp().entryList({".import-*"}, QDir::Dirs | QDir::Hidden).isEmpty());
    QCOMPARE(SqliteFixture::value(fixture.orders, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    const int orders = SqliteFixture::value(fixture.orders, QStringLiteral("SELECT COUNT(*) FROM Customers")).toInt();
    if (!committed) {
        QCOMPARE(orders, 1);
        QCOMPARE(corpus::fileHash(fixture.orders), ordersBefore);
        // SQLite may leave the killed writer's journal, no longer hot, until the next write.
        QCOMPARE(corpus::folderHashes(folder, {QStringLiteral("customers.db-journal")}), before);
        return;
    }
    QCOMPARE(orders, 1 + count);
    for (int i = 1; i <= count; ++i) {
        QCOMPARE(corpus::readBytes(projects + QStringLiteral("%1.xml").arg(1 + i)), QStringLiteral("<project n='%1'/>").arg(i).toUtf8());
        QVERIFY(QFileInfo::exists(projects + QStringLiteral("P%1_1.svg").arg(i)));
    }
    QCOMPARE(corpus::readBytes(projects + QStringLiteral("1.xml")), QByteArray("<kept/>"));
}

namespace {

// A folder of ended runs as someone left it: where, whose, with what record of placed files.
struct Planted
{
    bool inTemp = false;  // the temporary folder, not the orders folder
    int folderUid = -1;   // -1: the user's own
    int folderMode = 0700;
    QByteArray record;    // empty: none
    int recordUid = -1;
    int recordMode = 0600;
    bool recordLink = false;   // the record a link to one elsewhere
    bool recordLater = false;  // the record dated after everything (its run started later)
};

const int kStranger = 4242; // a uid that is not the user's

bool takeOwnerAndMode(const QString &path, int uid, int mode)
{
    const QByteArray name = QFile::encodeName(path);
    if (uid >= 0 && ::lchown(name.constData(), uid_t(uid), gid_t(uid)) != 0)
        return false;
    return ::chmod(name.constData(), mode_t(mode)) == 0;
}

} // namespace

Q_DECLARE_METATYPE(Planted)

void TestArchiveInputs::plantedRecordsAreNotObeyed_data()
{
    QTest::addColumn<Planted>("planted");
    QTest::addColumn<QStringList>("placed");  // written into the orders folder after the record
    QTest::addColumn<QStringList>("removed"); // gone after the start; every other file stays
    QTest::addColumn<bool>("folderGoes");
    auto row = [](const char *name, const Planted &planted, const QStringList &placed, const QStringList &removed,
                  bool goes) { QTest::newRow(name) << planted << placed << removed << goes; };
    Planted own;
    own.record = "7\t7.xml\n7\tВид1_7.jpg\n7\tP77_1.svg\n";
    row("the user's own ended import: what it placed goes", own, {"7.xml", "Вид1_7.jpg", "P77_1.svg"},
        {"7.xml", "Вид1_7.jpg", "P77_1.svg"}, true);
    Planted database;
    database.record = "424242\tcustomers.db\n424242\tcustomers.db-journal\n";
    row("the orders database named", database, {}, {}, true);
    Planted design;
    design.record = "99999\t1.xml\n99999\tВид1_1.jpg\n";
    row("another order's design named", design, {}, {}, true);
    Planted outside;
    outside.record = "7\t../outside.txt\n7\t/tmp/outside.txt\n7\t.hidden.xml\n";
    row("files outside the folder named", outside, {}, {}, true);
    Planted heldItem;
    heldItem.record = "7\tP78_1.svg\n";
    row("the drawing of an item another order holds", heldItem, {}, {}, true);
    Planted older;
    older.record = "8\t8.xml\n";
    older.recordLater = true;
    row("a file that was there before the record", older, {"8.xml"}, {}, true);
    Planted stranger = own;
    stranger.folderUid = kStranger;
    row("a folder of another user", stranger, {"7.xml", "P77_1.svg"}, {}, false);
    Planted open = own;
    open.folderMode = 0777;
    row("a folder anyone may write", open, {"7.xml"}, {}, false);
    Planted foreignRecord = own;
    foreignRecord.recordUid = kStranger;
    row("a record of another user", foreignRecord, {"7.xml"}, {}, false);
    Planted writableRecord = own;
    writableRecord.recordMode = 0666;
    row("a record anyone may write", writableRecord, {"7.xml"}, {}, false);
    Planted linkedRecord = own;
    linkedRecord.recordLink = true;
    row("a record that is a link", linkedRecord, {"7.xml"}, {}, false);
    Planted temp = own;
    temp.inTemp = true;
    row("the temporary folder: its own export, no record obeyed", temp, {"7.xml"}, {}, true);
    Planted tempStranger;
    tempStranger.inTemp = true;
    tempStranger.folderUid = kStranger;
    tempStranger.record = "424242\tcustomers.db\n1\t1.xml\n";
    row("the temporary folder: a folder of another user", tempStranger, {}, {}, false);
    Planted tempOpen = tempStranger;
    tempOpen.folderUid = -1;
    tempOpen.folderMode = 0755;
    row("the temporary folder: a folder not private", tempOpen, {}, {}, false);
}

// Folders of ended runs planted in the temporary folder (which every user shares) and in
// the orders folder, as another user, or by the user with a record that names what no run
// of theirs placed: the next start removes only what the user's own ended import placed
// for orders the database does not hold, and never the orders database, another order's
// files or a file outside the orders folder. It says nothing either way.
void TestArchiveInputs::plantedRecordsAreNotObeyed()
{
    QFETCH(Planted, planted);
    QFETCH(QStringList, placed);
    QFETCH(QStringList, removed);
    QFETCH(bool, folderGoes);
    if ((planted.folderUid >= 0 || planted.recordUid >= 0) && ::geteuid() != 0)
        QSKIP("planting as another user needs root");
    brvtest::TestEnv env;
    StartupFixture fixture;
    QVERIFY(fixture.write(env, true, false));
    QStringList schema;
    for (const brv::SqlStatement &statement : brv::ordersSchema())
        schema << statement.sql;
    QVERIFY(SqliteFixture::create(fixture.orders,
                                  schema + QStringList{"INSERT INTO Customers (CustomID, CustNum, CustDate) VALUES (1, '5', "
                                                       "'01.12.2026')",
                                                       "INSERT INTO CustomerNSItems (CustomNSItemID, CustomID) VALUES (78, 1)"}));
    const QString projects = QFileInfo(fixture.orders).absolutePath() + QLatin1Char('/');
    for (const char *name : {"1.xml", "Вид1_1.jpg", "P78_1.svg"})
        QVERIFY(corpus::writeBytes(projects + QString::fromUtf8(name), "of order 1"));
    const QString outsideFile = QDir(env.tempDir()).filePath(QStringLiteral("outside.txt"));
    QVERIFY(corpus::writeBytes(outsideFile, "outside"));
    if (!placed.isEmpty() && planted.recordLater) {
        for (const QString &name : placed)
            QVERIFY(corpus::writeBytes(projects + name, "there before"));
    }

    QProcess ended;
    ended.start(QStringLiteral("true"));
    QVERIFY(ended.waitForFinished());
    const QByteArray deadLock = QByteArray::number(ended.processId() > 0 ? ended.processId() : 999999) + "\nBrvBase\n"
                                + QSysInfo::machineHostName().toUtf8() + "\n";
    const QString base = planted.inTemp ? QDir::tempPath() : QDir(projects).absolutePath();
    const QString folder = QDir(base).filePath(QStringLiteral(".import-Pl4nt3"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(corpus::writeBytes(folder + QStringLiteral("/lock"), deadLock));
    QVERIFY(corpus::writeBytes(folder + QStringLiteral("/7.xml"), "unpacked, not yet placed"));
    const QString record = folder + QStringLiteral("/placing");
    if (!planted.record.isEmpty()) {
        if (planted.recordLink) {
            const QString elsewhere = QDir(env.tempDir()).filePath(QStringLiteral("record-elsewhere"));
            QVERIFY(corpus::writeBytes(elsewhere, planted.record));
            QVERIFY(QFile::link(elsewhere, record));
        } else {
            QVERIFY(corpus::writeBytes(record, planted.record));
            QVERIFY(takeOwnerAndMode(record, planted.recordUid, planted.recordMode));
        }
        if (planted.recordLater) {
            const struct timespec later[2] = {{::time(nullptr) + 3600, 0}, {::time(nullptr) + 3600, 0}};
            QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(record).constData(), later, AT_SYMLINK_NOFOLLOW) == 0);
        }
    }
    if (!planted.recordLater) {
        for (const QString &name : placed)
            QVERIFY(corpus::writeBytes(projects + name, "placed by the run"));
    }
    QVERIFY(takeOwnerAndMode(folder, planted.folderUid, planted.folderMode));
    if (planted.folderUid >= 0)
        QVERIFY(::lchown(QFile::encodeName(folder + QStringLiteral("/lock")).constData(), uid_t(planted.folderUid),
                         gid_t(planted.folderUid)) == 0);
    const QByteArray ordersBefore = corpus::fileHash(fixture.orders);
    QStringList before = QDir(projects).entryList(QDir::Files | QDir::Hidden);

    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    {
        MainWindow window(fixture.settings, false, false);
        QVERIFY(window.isEnabled());
    }
    brv::removeAllConnections();
    QCOMPARE(answers.texts(), QStringList());
    QCOMPARE(corpus::fileHash(fixture.orders), ordersBefore);
    QCOMPARE(corpus::readBytes(outsideFile), QByteArray("outside"));
    QStringList after = QDir(projects).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : removed)
        before.removeAll(name);
    before.sort();
    after.sort();
    QCOMPARE(after, before);
    QCOMPARE(QFileInfo::exists(folder), !folderGoes);
    if (!folderGoes)
        QDir(folder).removeRecursively();
}

// The export's database is made in a folder of the temporary folder that only the user may
// open, so that nobody sharing the temporary folder reads the orders or puts a file in it.
void TestArchiveInputs::exportFolderIsPrivate()
{
    brvtest::TestEnv env;
    brv::ImportFolder scratch(QDir::tempPath());
    QVERIFY(scratch.isValid());
    struct stat st;
    QVERIFY(::lstat(QFile::encodeName(scratch.path()).constData(), &st) == 0);
    QVERIFY(S_ISDIR(st.st_mode));
    QCOMPARE(int(st.st_mode & 0777), 0700);
    QCOMPARE(st.st_uid, ::geteuid());
    QVERIFY(QFileInfo(scratch.path()).fileName().startsWith(QLatin1String(".import-")));
}

// Another program writing the orders database for longer than the import will wait: the
// import is refused whole, saying so, and nothing of it stays.
void TestArchiveInputs::busyOrdersDatabaseRefusesWhole()
{
    ProgramDatabases db;
    QVERIFY(db.isValid());
    const QString archive = QDir(db.env().tempDir()).filePath(QStringLiteral("orders.zip"));
    QVERIFY(corpus::writeBytes(archive, ordersArchive(db.env().tempDir(), 3)));
    const QMap<QString, QByteArray> before = corpus::folderHashes(QDir(brv::custPrjPath()).absolutePath());
    Run result;
    {
        QSqlDatabase writer = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("writer"));
        writer.setDatabaseName(db.orders());
        QVERIFY(writer.open());
        QSqlQuery write(writer);
        QVERIFY(write.exec(QStringLiteral("BEGIN IMMEDIATE")));
        QVERIFY(write.exec(QStringLiteral("INSERT INTO Customers (CustomID, CustNum) VALUES (1, 'другой')")));
        result = run(childProgram(), childArguments(db, archive));
        QVERIFY(write.exec(QStringLiteral("ROLLBACK")));
        writer.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("writer"));
    QCOMPARE(result.code, 1);
    QVERIFY2(result.out.contains(QStringLiteral("занята: в неё сейчас записывает другая программа")), qPrintable(result.out));
    QVERIFY2(!result.out.contains(QStringLiteral("разрешения")), qPrintable(result.out));
    QVERIFY2(corpus::speaksRussian(result.out, {archive, db.orders()}), qPrintable(result.out));
    QCOMPARE(db.value(QStringLiteral("SELECT COUNT(*) FROM Customers")), QStringLiteral("0"));
    QCOMPARE(corpus::folderHashes(QDir(brv::custPrjPath()).absolutePath()), before);
}

// Two programs load archives into one orders database at the same moment: each loads all
// its orders under keys of its own or is refused whole with the reason; no order is doubled
// or left without its files.
void TestArchiveInputs::twoProgramsImportAtOnce()
{
    const int count = 400;
    ProgramDatabases db;
    QVERIFY(db.isValid());
    const QString archive = QDir(db.env().tempDir()).filePath(QStringLiteral("orders.zip"));
    QVERIFY(corpus::writeBytes(archive, ordersArchive(db.env().tempDir(), count)));
    QProcess first, second;
    first.start(childProgram(), childArguments(db, archive));
    second.start(childProgram(), childArguments(db, archive));
    QVERIFY(first.waitForFinished(60000) && second.waitForFinished(60000));
    int loaded = 0;
    for (QProcess *process : {&first, &second}) {
        QCOMPARE(process->exitStatus(), QProcess::NormalExit);
        const QString out = QString::fromUtf8(process->readAllStandardOutput());
        if (process->exitCode() == 0) {
            QCOMPARE(out, QStringLiteral("loaded %1\n").arg(count));
            ++loaded;
        } else {
            QVERIFY2(out.contains(QStringLiteral("занята")), qPrintable(out));
        }
    }
    QVERIFY(loaded >= 1);
    qInfo("%d of the two imports loaded", loaded);
    QCOMPARE(db.value(QStringLiteral("SELECT COUNT(*) FROM Customers")), QString::number(loaded * count));
    QCOMPARE(db.value(QStringLiteral("SELECT COUNT(DISTINCT CustNum) FROM Customers")), QString::number(count));
    QString why;
    QVERIFY2(ordersWhole(db, &why), qPrintable(why));
}

// More orders than the list reads at a time (it reads 255 a time, and keeps its statement
// reading the orders database meanwhile): an archive is loaded into the list as it opens,
// then every order is exported, and no step says it could not detach the archive's database.
void TestArchiveInputs::longListExportsAndImports()
{
    const int count = 300;
    ProgramDatabases db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec({QStringLiteral("INSERT INTO Customers (CustomID, CustNum, CustDate) WITH RECURSIVE n(i) AS (SELECT 1 "
                                    "UNION ALL SELECT i + 1 FROM n WHERE i < %1) SELECT i, i, '01.12.2026' FROM n")
                         .arg(count)}));
    const QString small = QDir(db.env().tempDir()).filePath(QStringLiteral("small.zip"));
    QVERIFY(corpus::writeBytes(small, ordersArchive(db.env().tempDir(), 2)));
    const QString archive = QDir(db.env().tempDir()).filePath(QStringLiteral("long.zip"));
    {
        DialogAnswerer answers;
        {
            FCustomsList list;
            list.show();
            answers.file(small).always(QMessageBox::Ok);
            QTest::mouseClick(list.RunImp, Qt::LeftButton);
            QTest::mouseClick(list.BAll, Qt::LeftButton);
            answers.file(archive).always(QMessageBox::Ok);
            QTest::mouseClick(list.RunExp, Qt::LeftButton);
            QCOMPARE(list.checkedOrderIds().size(), count + 2); // the orders stay checked
            list.close();
        }
        QCOMPARE(answers.titles(), (QStringList{"Загрузить проекты...", "Загрузка завершена", "Выгрузить проекты...",
                                                "Выгрузка завершена"}));
        QCOMPARE(answers.texts().value(3).section(QLatin1Char('\n'), 0, 0),
                 QStringLiteral("Успешно выгрузили %1 проекта.").arg(count + 2));
        // Nothing is left attached for the end of the program to detach.
        QVERIFY(!brv::attachedFiles().values().join(QLatin1Char(' ')).contains(QStringLiteral("ExpImp")));
    }
    QCOMPARE(db.value(QStringLiteral("SELECT COUNT(*) FROM Customers")), QString::number(count + 2));
    const QString rows = QDir(db.env().tempDir()).filePath(QStringLiteral("ExpImp.db"));
    QCOMPARE(run(QStringLiteral("unzip"), {QStringLiteral("-o"), QStringLiteral("-q"), archive, QStringLiteral("ExpImp.db"),
                                           QStringLiteral("-d"), db.env().tempDir()})
                 .code,
             0);
    QCOMPARE(SqliteFixture::value(rows, QStringLiteral("SELECT COUNT(*) FROM Customers")).toInt(), count + 2);
}

void TestArchiveInputs::commandLineOptionsAreNoFiles_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("said");
    QTest::newRow("--help") << QStringList{"--help"} << 0 << "Использование: BrvBase [-n | -l] [файл настроек]";
    QTest::newRow("-h with a switch") << QStringList{"-l", "-h"} << 0 << "Использование: BrvBase";
    QTest::newRow("an unknown option") << QStringList{"--version"} << 2 << "BrvBase: неизвестный параметр «--version».";
    QTest::newRow("an unknown short option") << QStringList{"-x", "base.db"} << 2 << "неизвестный параметр «-x»";
}

// An option is never a file name: asked for help, the program says how it is used; given
// an option it does not know, it says so and ends. Neither creates a file or a folder.
void TestArchiveInputs::commandLineOptionsAreNoFiles()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(QString, said);
    brvtest::TestEnv env;
    QVERIFY(env.installBuiltApp());
    const QString folder = QDir(env.tempDir()).filePath(QStringLiteral("here"));
    QVERIFY(QDir().mkpath(folder));
    const QMap<QString, QByteArray> before = corpus::folderHashes(env.appDir());
    const Run result = run(env.path(QStringLiteral("BrvBase")), arguments, folder, 20000);
    QCOMPARE(result.code, code);
    // Qt's own notes on its environment are no part of what the program says.
    QStringList lines = (code == 0 ? result.out : result.err).split(QLatin1Char('\n'));
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const QString &line) { return line.startsWith(QLatin1String("QStandardPaths:")); }),
                lines.end());
    const QString text = lines.join(QLatin1Char('\n'));
    QVERIFY2(text.contains(said), qPrintable(text));
    QVERIFY2(corpus::speaksRussian(text, {QStringLiteral("BrvBase"), QStringLiteral("--help")}), qPrintable(text));
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    QCOMPARE(corpus::folderHashes(env.appDir()), before);
}

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], kChild) == 0)
        return childImport(argc, argv);
    QApplication app(argc, argv);
    TestArchiveInputs test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_archiveinputs.moc"
