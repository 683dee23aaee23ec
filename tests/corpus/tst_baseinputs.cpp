// Bad databases given to the database program's real main window at its start: the settings
// database named on its command line, and the guide and orders databases its settings point
// to. Each is refused with a Russian message before anything reads or writes it; the user
// may choose other folders or end the program, and no file changes.

#include "database/app/ffirms.h"
#include "database/app/firmpages.h"
#include "database/app/formregistry.h"
#include "database/app/mainwindow.h"
#include "database/app/programforms.h"
#include "database/app/tests/programdatabases.h"
#include "database/app/tests/startupfixture.h"
#include "database/data/connections.h"
#include "database/data/globals.h"
#include "database/data/schemas.h"
#include "database/orders/fcustomslist.h"
#include "tests/corpus/archivebuilding.h"
#include "tests/corpus/corpuschecks.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/permissions.h"
#include "tests/support/sqlitefixture.h"
#include "tests/support/testenv.h"

#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>

#include <zlib.h>

using brvtest::DialogAnswerer;
using brvtest::SqliteFixture;
using corpus::ZipEntry;
using corpus::Loading;
using corpus::stored;
using corpus::zeros;
using corpus::zipOf;
using corpus::archiveDatabase;
using corpus::orderFiles;
using corpus::loadThroughOrdersList;

namespace {

// Feeds damaged, foreign, locked, read-only or half-written files to real windows of the program
// and checks three things: the message shown, the state of the window, and the files left on disk.
// The _data slots supply rows of contents and expected reasons, and the slot of the same name runs
// once for each row. Dialogs are modal, so each test queues its answers before it opens the window
// and counts afterwards how many were used. Folder hashes are taken once the bad file is in place
// and compared after the window has gone. The tests of the program's start write their databases
// into m_env, while those of the firm form and of archives drop it and use a ProgramDatabases of
// their own.
enum Target { Settings, Guide, Orders };

// Builds a database from the statements and returns its bytes, so that a row can carry it as plain
// data. The process id and the running count give each call its own file name, so two calls, or
// two test programs at once, do not meet in one file.
QByteArray made(const QStringList &statements)
{
    static int count = 0;
    return corpus::databaseBytes(
        QDir::temp().filePath(QStringLiteral("corpus-base-%1-%2.db").arg(QCoreApplication::applicationPid()).arg(++count)),
        statements);
}

// 200 rows of 300 letters "ф", written in one statement (one commit, not two hundred).
QStringList padding()
{
    // zeroblob(300) in hex is 300 pairs "00", and each pair becomes one "ф" of two bytes in UTF-8.
    // That is 600 bytes a row and about 120 KB for 200 rows, enough pages for a cut or an
    // overwrite to hit real content.
    return {QStringLiteral("CREATE TABLE Padding(Id INTEGER PRIMARY KEY, Text TEXT)"),
            QStringLiteral("INSERT INTO Padding(Text) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                           "WHERE i < 200) SELECT replace(hex(zeroblob(300)), '00', 'ф') FROM n")};
}

} // namespace

// Lets Target be the type of a test column and be read back by QFETCH. The macro specialises a Qt
// template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Target)

class TestBaseInputs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { brv::registerProgramForms(); }
    // Qt Test calls init and cleanup around every data row, not once for a test function, so each
    // row starts with a fresh folder and no open connections.
    void init();
    void cleanup();
    void badDatabaseIsRefused_data();
    void badDatabaseIsRefused();
    void readOnlySettingsAreOnlyRead_data();
    void readOnlySettingsAreOnlyRead();
    void badLogoIsRefused_data();
    void badLogoIsRefused();
    void killedWriteIsRolledBack_data();
    void killedWriteIsRolledBack();
    void badArchiveIsRefused_data();
    void badArchiveIsRefused();
    void unusedArchiveEntriesAreNotRead();
    void loadedOrderNumberIsSaid();

private:
    // Replaced for each row. A test that makes a ProgramDatabases resets it first, because that
    // object brings an environment of its own.
    std::unique_ptr<brvtest::TestEnv> m_env;
    StartupFixture m_db;
};

void TestBaseInputs::init()
{
    m_env = std::make_unique<brvtest::TestEnv>();
    // The window states live in the process, not in the test folder, so they are emptied here lest
    // one row's states reach the next.
    brv::setWindowStates({});
}

void TestBaseInputs::cleanup()
{
    // No event loop runs between the tests, so objects given to deleteLater are destroyed only by
    // this call. It comes first because such objects may still hold queries on the connections
    // removed below, and the folder goes last, when no connection has a file in it open.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QString &c : brv::openedConnections())
        brv::detachAllDatabases(c, false);
    brv::removeAllConnections();
    m_env.reset();
}

void TestBaseInputs::badDatabaseIsRefused_data()
{
    QTest::addColumn<Target>("target");
    // Three values are not contents but words to the test body: "truncated" cuts the sound file,
    // "locked" leaves it sound and locks it, and "pipe" puts a named pipe in its place.
    QTest::addColumn<QByteArray>("contents"); // "sound": the fixture's own file
    QTest::addColumn<QString>("reason");
    const QString damaged = QStringLiteral("файл поврежден или не является базой данных");
    const QByteArray random = corpus::randomBytes(8192, 11);
    const QByteArray other = made({"CREATE TABLE Orders(Id INTEGER PRIMARY KEY, Name TEXT)",
                                   "INSERT INTO Orders(Name) VALUES('заказ')"});
    // Holds both tables that the guide rows below name, so once it is cut or overwritten the
    // expected reason is the damage and not a missing table.
    const QByteArray largeGuide = made(QStringList{"CREATE TABLE UserModule (UserModuleID INTEGER PRIMARY KEY, MacroData BLOB)",
                                                   "CREATE TABLE Constants (ConstantsID INTEGER PRIMARY KEY, Name TEXT, Value TEXT)"}
                                       + padding());

    QTest::newRow("settings: random bytes") << Settings << random << damaged;
    // SQLite takes a file of zero bytes for a valid database without tables, so the reason is the
    // first missing table and not damage.
    QTest::newRow("settings: empty file") << Settings << QByteArray() << QStringLiteral("в базе нет таблицы «CurrentPath»");
    QTest::newRow("settings: truncated") << Settings << QByteArray("truncated") << damaged;
    QTest::newRow("settings: another schema") << Settings << other << QStringLiteral("в базе нет таблицы «CurrentPath»");
    QTest::newRow("settings: no window states")
        << Settings
        << made({"CREATE TABLE CurrentPath (Sort INTEGER PRIMARY KEY, Name TEXT, Description TEXT, Path TEXT)",
                 "CREATE TABLE CurrentStatus (Operator TEXT, Curs TEXT, SaloonID TEXT, Saloon TEXT)"})
        << QStringLiteral("в базе нет таблицы «CurrentWStates»");
    // CurrentStatus and CurrentWStates are absent too, yet the message has to name the missing
    // column of CurrentPath.
    QTest::newRow("settings: paths without a path")
        << Settings << made({"CREATE TABLE CurrentPath (Sort INTEGER PRIMARY KEY, Name TEXT, Description TEXT)"})
        << QStringLiteral("в таблице «CurrentPath» нет столбца «Path»");
    QTest::newRow("settings: locked by another program") << Settings << QByteArray("locked")
                                                         << QStringLiteral("файл занят другой программой");
    QTest::newRow("guide: random bytes") << Guide << random << damaged;
    // The first third keeps the SQLite header, so unlike the random bytes this still looks like a
    // database at its beginning. Only the pages it refers to further on are gone.
    QTest::newRow("guide: truncated") << Guide << largeGuide.left(largeGuide.size() / 3) << damaged;
    QByteArray overwritten = largeGuide;
    // As many bytes go in as come out, so the length and the header stay right and the damage
    // shows only when the pages themselves are read.
    overwritten.replace(largeGuide.size() / 2, 5000, corpus::randomBytes(5000, 5));
    QTest::newRow("guide: overwritten in the middle") << Guide << overwritten << damaged;
    QTest::newRow("guide: another schema") << Guide << other << QStringLiteral("в базе нет таблицы «UserModule»");
    QTest::newRow("guide: macros without data")
        << Guide
        << made({"CREATE TABLE UserModule (UserModuleID INTEGER PRIMARY KEY)",
                 "CREATE TABLE Constants (ConstantsID INTEGER PRIMARY KEY, Name TEXT, Value TEXT)"})
        << QStringLiteral("в таблице «UserModule» нет столбца «MacroData»");
    QTest::newRow("orders: random bytes") << Orders << random << damaged;
    QTest::newRow("orders: empty file") << Orders << QByteArray() << QStringLiteral("в базе нет таблицы «Operators»");
    const QString pipe = QStringLiteral("это не файл");
    QTest::newRow("settings: a pipe") << Settings << QByteArray("pipe") << pipe;
    QTest::newRow("guide: a pipe") << Guide << QByteArray("pipe") << pipe;
    QTest::newRow("orders: a pipe") << Orders << QByteArray("pipe") << pipe;
    // Operators is present here, so the reason moves on to Customers, where the empty orders file
    // above stops at Operators.
    QTest::newRow("orders: no customers")
        << Orders << made({"CREATE TABLE Operators (OperatorID INTEGER PRIMARY KEY, Nmb INTEGER, Operator TEXT)"})
        << QStringLiteral("в базе нет таблицы «Customers»");
}

void TestBaseInputs::badDatabaseIsRefused()
{
    QFETCH(Target, target);
    QFETCH(QByteArray, contents);
    QFETCH(QString, reason);
    // Padding goes in only when the settings are the target: without it the settings file could be
    // too small for the size check of the "truncated" row.
    QVERIFY(m_db.write(*m_env, true, true, target == Settings ? padding() : QStringList()));
    const QString file = target == Settings ? m_db.settings : target == Guide ? m_db.guide : m_db.orders;
    if (contents == "truncated") {
        const QByteArray sound = corpus::readBytes(file);
        // Guards the row itself: a third of a file of more than 40000 bytes has surely lost whole
        // pages. A tiny database might lose too little to prove anything.
        QVERIFY(sound.size() > 40000);
        contents = sound.left(sound.size() / 3);
    }
    // A locked file keeps its sound contents, so the lock is the only reason left for refusing it.
    const bool locked = contents == "locked";
    if (contents == "pipe")
        QVERIFY(corpus::makePipe(file)); // the program must not wait on it for ever
    else if (!locked)
        QVERIFY(corpus::writeBytes(file, contents));
    // Taken after the bad contents are written and before the lock is held. The lock is released
    // again before the second hash, so the other program's hold on the file plays no part in the
    // comparison.
    const QMap<QString, QByteArray> before = corpus::folderHashes(m_env->appDir());
    std::unique_ptr<corpus::LockedByAnotherProgram> lock;
    if (locked) {
        lock = std::make_unique<corpus::LockedByAnotherProgram>(file, QStringLiteral("CurrentWStates"));
        QVERIFY(lock->held());
    }

    // The dialogs open inside the constructor of MainWindow, so the answers must be queued before
    // the window is made or the test would wait at the first message.
    DialogAnswerer answers;
    if (target == Settings) {
        answers.button(QMessageBox::Ok);
    } else {
        // Other folders first: the paths dialog is left as it is, and the check comes again.
        answers.buttonText(QStringLiteral("Настроить")).reject().buttonText(QStringLiteral("Завершить работу"));
    }
    {
        // The inner scope destroys the window, and with it what it holds, before the files are
        // compared. A window left disabled is the sign that the start was refused.
        MainWindow window(m_db.settings, false, false);
        QVERIFY(!window.isEnabled());
    }
    // Bad settings leave nothing to choose, so one message ends the start. For the guide and the
    // orders there are three dialogs: the error, the paths dialog that is rejected, and the same
    // error again.
    QCOMPARE(answers.count(), target == Settings ? 1 : 3);
    // The step of two picks the error messages, at 0 and 2, and passes over the paths dialog at 1.
    // With the settings as target only 0 exists.
    for (int i = 0; i < answers.count(); i += 2) {
        const DialogAnswerer::Seen &seen = answers.seen().at(i);
        QCOMPARE(seen.title, QStringLiteral("Ошибка"));
        QVERIFY2(seen.text.contains(file + QStringLiteral(" не открыт")), qPrintable(seen.text));
        // The colon before and the full stop after make this a match of the whole reason, so a
        // longer reason that merely begins with the same words fails.
        QVERIFY2(seen.text.contains(QStringLiteral(": ") + reason + QLatin1Char('.')), qPrintable(seen.text));
        QVERIFY2(corpus::speaksRussian(seen.text, {file}), qPrintable(seen.text));
    }
    lock.reset();
    QVERIFY(!brv::attachedFiles().values().contains(file));
    QCOMPARE(corpus::folderHashes(m_env->appDir()), before);
}

void TestBaseInputs::readOnlySettingsAreOnlyRead_data()
{
    QTest::addColumn<bool>("folder"); // the folder read-only, else the file
    QTest::newRow("read-only file") << false;
    QTest::newRow("read-only folder") << true;
}

// A settings database that cannot be written is said at start; the program works on it
// and leaves it as it was, with no error at close.
void TestBaseInputs::readOnlySettingsAreOnlyRead()
{
    QFETCH(bool, folder);
    QVERIFY(m_db.write(*m_env));
    const QMap<QString, QByteArray> before = corpus::folderHashes(m_env->appDir());
    // In the folder case the file keeps its own mode, but SQLite must create a journal beside a
    // database to write it, so a read-only folder stops writing as well.
    const QString locked = folder ? m_env->appDir() : m_db.settings;
    const QFile::Permissions mode = QFile::permissions(locked);
    // A folder needs the execute bit for the files in it to be reached at all. Without ExeOwner
    // the row would test a database that cannot be opened instead of one that cannot be written.
    QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner | (folder ? QFile::ExeOwner : QFile::Permissions())));
    {
        brvtest::PermissionsHonoured honoured;
        DialogAnswerer answers;
        // Every further message is answered too, so an unexpected one shows up as a wrong count
        // and does not leave the test waiting.
        answers.always(QMessageBox::Ok);
        {
            MainWindow window(m_db.settings, false, false);
            QVERIFY(window.isEnabled());
            QCOMPARE(answers.count(), 1);
            QCOMPARE(answers.texts().value(0),
                     QStringLiteral("Файл с настройками %1 открыт только для чтения: изменения настроек и справочников "
                                    "не сохранятся.")
                         .arg(m_db.settings));
            QVERIFY(brv::attachedFiles().values().contains(m_db.orders));
            window.show();
            window.close();
            QVERIFY(!window.isEnabled());
        }
        // Counted again after the window is closed and destroyed: still one, so saving at close
        // raised no second message.
        QCOMPARE(answers.count(), 1);
    }
    QVERIFY(QFile::setPermissions(locked, mode));
    QCOMPARE(corpus::folderHashes(m_env->appDir()), before);
}

void TestBaseInputs::badLogoIsRefused_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("reason");
    // These rows fill the two columns above, so the columns have to be declared first, with these
    // types and in this order.
    corpus::addBadPictureRows();
    QTest::newRow("a pipe") << QByteArray("pipe") << QStringLiteral("это не файл");
}

// The firm's logo chosen in the firm form: a file that is no readable picture is refused,
// the form keeps the logo it had and nothing is stored.
void TestBaseInputs::badLogoIsRefused()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, reason);
    m_env.reset();
    ProgramDatabases db;
    QVERIFY(db.isValid());
    const QString picture = QDir(db.env().tempDir()).filePath(QStringLiteral("logo.png"));
    const bool pipe = contents == "pipe";
    QVERIFY(pipe ? corpus::makePipe(picture) : corpus::writeBytes(picture, contents));
    const QMap<QString, QByteArray> before = corpus::folderHashes(db.env().appDir());
    {
        FFirms dialog(0);
        dialog.show();
        DialogAnswerer answers;
        // The click opens two dialogs in turn: the file dialog, which is given the picture, and
        // the error, which is closed with OK. That is why the error is at index 1 below.
        answers.file(picture).button(QMessageBox::Ok);
        QTest::mouseClick(dialog.firmInfo->logoButton, Qt::LeftButton);
        QCOMPARE(answers.count(), 2);
        QCOMPARE(answers.titles().value(1), QStringLiteral("Ошибка"));
        // A file that cannot be read at all is said in the form's own words.
        QCOMPARE(answers.texts().value(1),
                 pipe ? QStringLiteral("Не смогли прочитать файл:\n%1.\nЭто не файл.").arg(picture)
                      : QStringLiteral("Не удалось загрузить изображение из файла:\n%1\n%2.").arg(picture, reason));
        QVERIFY(dialog.firmInfo->logoName->text().isEmpty());
        QVERIFY(!dialog.firmInfo->isChanged());
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Opening a pipe that has no writer would wait, so the contents are read back only for an
    // ordinary file.
    QVERIFY(pipe || corpus::readBytes(picture) == contents);
    QCOMPARE(corpus::folderHashes(db.env().appDir()), before);
}

void TestBaseInputs::killedWriteIsRolledBack_data()
{
    QTest::addColumn<Target>("target");
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("settings") << Settings << false;
    QTest::newRow("orders") << Orders << false;
    QTest::newRow("settings, read-only") << Settings << true;
}

// A database left by a program killed while it wrote it (its rollback journal hot beside it,
// pages of the write in the file): nothing tells that journal from a copy's of the same
// database, so the start asks, and rolled back as the user answers (Enter's answer) it is what
// it was before that write, and the program goes on with every row. A file that may not be
// written cannot be rolled back: that is said, and the file stays as it is.
void TestBaseInputs::killedWriteIsRolledBack()
{
    QFETCH(Target, target);
    QFETCH(bool, readOnly);
    // Both the settings and the orders get the Padding table, because either may be the target,
    // and its 200 rows are what the last check counts.
    QVERIFY(m_db.write(*m_env, true, true, padding(), padding()));
    const QString file = target == Settings ? m_db.settings : m_db.orders;
    // SQLite looks for a rollback journal under exactly this name, the database's file name with
    // "-journal" added.
    const QString journal = file + QStringLiteral("-journal");
    QVERIFY(corpus::killedWhileWriting(file, QStringLiteral("Padding")));
    QVERIFY(QFile::exists(journal));
    std::unique_ptr<brvtest::PermissionsHonoured> honoured;
    // The journal is already there, so in the read-only row this hash requires both the
    // half-written file and its journal to stay.
    const QMap<QString, QByteArray> before = corpus::folderHashes(m_env->appDir());
    if (readOnly) {
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner));
        honoured = std::make_unique<brvtest::PermissionsHonoured>();
    }

    DialogAnswerer answers;
    // The first answer is for the question about the journal, and OK is for whatever follows. A
    // writable file gives one dialog, a read-only one two: the question, then the message that the
    // file was not restored.
    answers.buttonText(QStringLiteral("Откатить по журналу")).always(QMessageBox::Ok);
    {
        MainWindow window(m_db.settings, false, false);
        QCOMPARE(window.isEnabled(), !readOnly);
    }
    QCOMPARE(answers.titles().value(0), QStringLiteral("Журнал прерванной записи"));
    honoured.reset();
    if (readOnly) {
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
        QCOMPARE(answers.count(), 2);
        const QString text = answers.texts().value(1);
        QVERIFY2(text.contains(QStringLiteral("файл не восстановлен после прерванной записи")), qPrintable(text));
        QVERIFY2(corpus::speaksRussian(text, {file}), qPrintable(text));
        QCOMPARE(corpus::folderHashes(m_env->appDir()), before);
        return;
    }
    QCOMPARE(answers.count(), 1);
    // SQLite removes the journal when a rollback is complete, so its absence shows that the
    // rollback ran to its end. The integrity check and the row count then show that the pages are
    // the old ones.
    QVERIFY(!QFile::exists(journal));
    QCOMPARE(SqliteFixture::value(file, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    QCOMPARE(SqliteFixture::value(file, QStringLiteral("SELECT count(*) FROM Padding")).toInt(), 200);
}

void TestBaseInputs::badArchiveIsRefused_data()
{
    QTest::addColumn<QByteArray>("archive"); // "pipe": a named pipe in its place
    QTest::addColumn<QString>("reason");
    const QString dir = QDir::tempPath();
    // Runs the spoiling statements on the database of a good archive and packs it with the order's
    // files, so each row has a single fault and the expected reason can come only from that.
    auto archive = [&dir](const QStringList &spoiling, const QList<ZipEntry> &more = {}) {
        return zipOf(orderFiles() + more + QList<ZipEntry>{stored(QStringLiteral("ExpImp.db"), archiveDatabase(dir, spoiling))});
    };
    const QString columns = QStringLiteral(
        "CustNum,CustDate,Customer,CustName,PServis,Discount,PredDate,PredSum,Saloon,Operator,CatalogID,Adress,Telephone,"
        "FinalDate,Floor,Curs,PDidid,PLongs,PAccess,PTexnics,Sborka,Kod,Dost,Obl");
    // The two-argument arg fills both places in one pass, so the "%1" it inserts stays as a place
    // for the type. Chained calls would put the column list there. With "TEXT" given later the
    // statement begins "CREATE TABLE Customers(CustomID TEXT, CustNum,".
    const QString recreated = QStringLiteral("CREATE TABLE Customers(CustomID %1, %2)").arg(QStringLiteral("%1"), columns);
    // SELECT * copies by position, so the list of columns above has to follow the order of the
    // archive's own table.
    const QString copied = QStringLiteral("INSERT INTO Customers SELECT * FROM Old");

    QTest::newRow("order key as text")
        << archive({"ALTER TABLE Customers RENAME TO Old", recreated.arg(QStringLiteral("TEXT")), copied,
                    "UPDATE Customers SET CustomID = 'abc'"})
        << QStringLiteral("в таблице «Customers» столбец «CustomID» не целого типа");
    // The new table declares CustomID INTEGER without PRIMARY KEY. SQLite then keeps 'abc' as text
    // in the column, where a real integer primary key would reject the UPDATE and the archive
    // could not be made.
    QTest::newRow("text in an integer key")
        << archive({"ALTER TABLE Customers RENAME TO Old", recreated.arg(QStringLiteral("INTEGER")), copied,
                    "UPDATE Customers SET CustomID = 'abc'"})
        << QStringLiteral("в таблице «Customers» значение «abc» столбца «CustomID» не является целым числом");
    // Without a primary key the same rows can be copied twice, which gives key 7 two times.
    QTest::newRow("an order key twice")
        << archive({"ALTER TABLE Customers RENAME TO Old", recreated.arg(QStringLiteral("INTEGER")), copied, copied})
        << QStringLiteral("в таблице «Customers» ключ «7» встречается больше одного раза");
    // The view offers every column that the table had, but its recursion has no end, so reading
    // even its row count would never finish. The refusal has to come from the schema, before any
    // row is read.
    QTest::newRow("orders as an endless recursive view")
        << archive({"DROP TABLE Customers",
                    QStringLiteral("CREATE VIEW Customers AS WITH RECURSIVE n(CustomID) AS (SELECT 1 UNION ALL SELECT "
                                   "CustomID + 1 FROM n) SELECT CustomID, %1 FROM n, (SELECT NULL AS CustNum, NULL AS "
                                   "CustDate, NULL AS Customer, NULL AS CustName, NULL AS PServis, NULL AS Discount, NULL "
                                   "AS PredDate, NULL AS PredSum, NULL AS Saloon, NULL AS Operator, NULL AS CatalogID, "
                                   "NULL AS Adress, NULL AS Telephone, NULL AS FinalDate, NULL AS Floor, NULL AS Curs, "
                                   "NULL AS PDidid, NULL AS PLongs, NULL AS PAccess, NULL AS PTexnics, NULL AS Sborka, "
                                   "NULL AS Kod, NULL AS Dost, NULL AS Obl)")
                        .arg(columns)})
        << QStringLiteral("в базе есть представление «Customers»");
    QTest::newRow("a trigger")
        << archive({"CREATE TRIGGER Spy AFTER INSERT ON CustomerSpec BEGIN DELETE FROM CustomerItems; END"})
        << QStringLiteral("в базе есть триггер «Spy»");
    QTest::newRow("a computed column")
        << archive({"DROP TABLE CustomerAccess",
                    "CREATE TABLE CustomerAccess(CustomAccessID INTEGER PRIMARY KEY,CustomID INTEGER,MName TEXT,"
                    "UnitsID INTEGER,Count REAL,Price REAL AS (Count * 2))"})
        << QStringLiteral("в таблице «CustomerAccess» столбец «Price» вычисляемый");
    QTest::newRow("no item table") << archive({"DROP TABLE CustomerNSItems"})
                                   << QStringLiteral("в базе нет таблицы «CustomerNSItems»");
    // A double ends near 1.8e308, so SQLite turns -1e999 into minus infinity and, in the next row,
    // 1e999 into plus infinity.
    QTest::newRow("a price of -1e999") << archive({"UPDATE CustomerItems SET Price = -1e999"})
                                       << QStringLiteral("в таблице «CustomerItems» в столбце «Price» недопустимое число");
    QTest::newRow("an infinite sum") << archive({"UPDATE CustomerNSItems SET Price = 1e999"})
                                     << QStringLiteral("в таблице «CustomerNSItems» в столбце «Price» недопустимое число");
    // SQLite stores no NaN as a number, so it can arrive only as text. The column keeps that text,
    // and the message can quote it.
    QTest::newRow("a service share of NaN") << archive({"UPDATE Customers SET PServis = 'NaN'"})
                                            << QStringLiteral("в таблице «Customers» в столбце «PServis» недопустимое "
                                                              "число «NaN»");
    QTest::newRow("a count of '-1e400'") << archive({"UPDATE CustomerItems SET Cnt = '-1e400'"})
                                         << QStringLiteral("в таблице «CustomerItems» в столбце «Cnt» недопустимое число");
    QTest::newRow("a size of 'inf' as text") << archive({"INSERT INTO CustomerNSItemDet (CustomID, CustomNSItemID, DetName, XD) VALUES "
                                                       "(7, 70, 'Бок', 'inf')"})
                                             << QStringLiteral("в таблице «CustomerNSItemDet» в столбце «XD» недопустимое "
                                                               "число «inf»");
    QTest::newRow("database of random bytes")
        << zipOf(orderFiles() + QList<ZipEntry>{stored(QStringLiteral("ExpImp.db"), corpus::randomBytes(8192, 31))})
        << QStringLiteral("файл поврежден или не является базой данных");
    // The drawing and the database are good here, so only the unpacked size of 7.xml can cause the
    // refusal. The packed file itself is small.
    QTest::newRow("project file of 1.9 GB of zeros")
        << zipOf(QList<ZipEntry>{zeros(QStringLiteral("7.xml"), 113), stored(QStringLiteral("P70_1.svg"), "<svg/>"),
                                 stored(QStringLiteral("ExpImp.db"), archiveDatabase(dir, {}))})
        << QStringLiteral("т.к. файл 7.xml в архиве слишком велик");
    QTest::newRow("a pipe") << QByteArray("pipe") << QStringLiteral("т.к. это не файл");
}

// An archive that cannot be loaded whole is refused with the reason, quickly and in little
// memory, before the orders database or the orders folder change.
void TestBaseInputs::badArchiveIsRefused()
{
    QFETCH(QByteArray, archive);
    QFETCH(QString, reason);
    m_env.reset();
    ProgramDatabases db;
    QVERIFY(db.isValid());
    // An order that is there beforehand makes the later comparison of rows mean something: an
    // empty table would also match one that had been emptied.
    QVERIFY(db.exec({"INSERT INTO Customers (CustomID, CustNum, CustDate) VALUES (1, '5', '01.12.2026')"}));
    const QString path = QDir(db.env().tempDir()).filePath(QStringLiteral("bad.zip"));
    QVERIFY(archive == "pipe" ? corpus::makePipe(path) : corpus::writeBytes(path, archive));
    const QMap<QString, QByteArray> before = corpus::folderHashes(db.env().appDir());
    const QStringList rows = db.rows(QStringLiteral("SELECT * FROM Customers"));

    const Loading seen = loadThroughOrdersList(path);
    // The limit lies far below the 1.9 GB that one entry unpacks to, so it is passed only if no
    // such entry is ever held whole in memory.
    QVERIFY2(seen.megabytes < 200, qPrintable(QString::number(seen.megabytes)));
    QCOMPARE(seen.titles, (QStringList{"Загрузить проекты...", "Ошибка загрузки"}));
    const QString text = seen.texts.value(1);
    // An archive whose database cannot be read is said as the import has always said it, the
    // reason after; any other with the archive's path.
    const bool brokenDatabase = text.startsWith(QStringLiteral("Не удалось загрузить проекты\n\nБитая база данных в архиве.\nПричина: "));
    QVERIFY2(brokenDatabase || text.startsWith(QStringLiteral("Не удалось загрузить проекты из архива:\n%1\n\n").arg(path)),
             qPrintable(text));
    QVERIFY2(text.contains(reason), qPrintable(text));
    QVERIFY2(corpus::speaksRussian(text, {path}), qPrintable(text));
    QCOMPARE(db.rows(QStringLiteral("SELECT * FROM Customers")), rows);
    // The order inserted above has no items, so a single row here would have come from the refused
    // archive.
    QCOMPARE(db.value(QStringLiteral("SELECT COUNT(*) FROM CustomerItems")), QStringLiteral("0"));
    QCOMPARE(corpus::folderHashes(db.env().appDir()), before);
}

// Entries that no order uses are never unpacked, whatever they declare: three of 1.9 GB of
// zeros each (a 6 MB archive) are passed over, and the order loads at once.
void TestBaseInputs::unusedArchiveEntriesAreNotRead()
{
    m_env.reset();
    ProgramDatabases db;
    QVERIFY(db.isValid());
    const QString path = QDir(db.env().tempDir()).filePath(QStringLiteral("zeros.zip"));
    QList<ZipEntry> entries = orderFiles();
    for (const char *name : {"unused1.bin", "unused2.bin", "unused3.bin"})
        entries << zeros(QLatin1String(name), 113);
    entries << stored(QStringLiteral("ExpImp.db"), archiveDatabase(db.env().tempDir(), {}));
    QVERIFY(corpus::writeBytes(path, zipOf(entries)));
    // The shift binds tighter than the comparison, so the limit is 8 * 1048576 = 8388608 bytes. It
    // shows that the archive is small although its entries unpack to some 5.7 GB.
    QVERIFY(QFileInfo(path).size() < 8 << 20);

    const Loading seen = loadThroughOrdersList(path);
    QVERIFY2(seen.megabytes < 200, qPrintable(QString::number(seen.megabytes)));
    QCOMPARE(seen.titles, (QStringList{"Загрузить проекты...", "Загрузка завершена"}));
    // The database was empty, so the order with key 7 in the archive gets key 1 here and keeps its
    // number 101.
    QCOMPARE(db.rows(QStringLiteral("SELECT CustomID, CustNum FROM Customers")), QStringList{"1|101"});
    // The files follow the new keys: 7.xml is stored as 1.xml and P70_1.svg as P1_1.svg. Their
    // contents are copied unchanged, so the text still says n='7'.
    QCOMPARE(corpus::readBytes(brv::custPrjPath() + QStringLiteral("1.xml")), QByteArray("<project n='7'/>"));
    QCOMPARE(corpus::readBytes(brv::custPrjPath() + QStringLiteral("P1_1.svg")), QByteArray("<svg/>"));
    QVERIFY(!QFile::exists(brv::custPrjPath() + QStringLiteral("unused1.bin")));
}

// An order loaded back keeps its number; the closing message says which number it has, and
// that another order of the database has it too.
void TestBaseInputs::loadedOrderNumberIsSaid()
{
    m_env.reset();
    ProgramDatabases db;
    QVERIFY(db.isValid());
    // Takes number 101 before the archive's order brings the same one, and key 3 makes the next
    // free key 4.
    QVERIFY(db.exec({"INSERT INTO Customers (CustomID, CustNum, CustDate) VALUES (3, '101', '01.12.2026')"}));
    const QString path = QDir(db.env().tempDir()).filePath(QStringLiteral("back.zip"));
    QVERIFY(corpus::writeBytes(path, zipOf(orderFiles() + QList<ZipEntry>{stored(
                                                              QStringLiteral("ExpImp.db"),
                                                              archiveDatabase(db.env().tempDir(), {}))})));
    QCOMPARE(loadThroughOrdersList(path).texts.value(1), QStringLiteral("Успешно загрузили 1 проект.\n\nЗагруженный заказ получил номер №101.\n"
                                                      "Такой же номер уже есть у другого заказа в базе: №101."));
    // The loaded order gets a new key but not a new number: both orders stay, 3 and 4, each with
    // 101.
    QCOMPARE(db.rows(QStringLiteral("SELECT CustomID, CustNum FROM Customers ORDER BY 1")), (QStringList{"3|101", "4|101"}));
}

// Supplies main with the application object that the windows need. The class with Q_OBJECT is
// declared in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(TestBaseInputs)
#include "tst_baseinputs.moc"
