// Orders archives: export of the checked orders with their files, import under new keys into
// another installation, archives of other ZIP tools, and archives that are refused.
#include "database/data/globals.h"
#include "database/data/ordersaccess.h"
#include "database/data/schemas.h"
#include "database/orders/archivecheck.h"
#include "database/orders/fcustomslist.h"
#include "tablekit/mymodel.h"
#include "tests/support/databasefixture.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/permissions.h"

#include <QtGui/private/qzipwriter_p.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

using brvtest::DialogAnswerer;

namespace {

// Creates the file or empties an existing one, but makes no folders. False when the file cannot be
// opened or takes fewer bytes than given. The QFile destructor closes it, so the contents can be
// read as soon as this returns.
bool touch(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

QByteArray contentsOf(const QString &path)
{
    // A missing file reads as an empty array, so comparing the result with some expected bytes
    // also proves that the file exists.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs a program of the system; its standard output, or a null array when it failed.
QByteArray run(const QString &program, const QStringList &arguments, const QString &folder = QString())
{
    QProcess process;
    // With an empty folder the program runs in the working directory of the test itself.
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    // waitForFinished() is also false when the program could not be started, so a tool that is not
    // installed fails the caller's check after no longer than 30 seconds.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QByteArray();
    const QByteArray out = process.readAllStandardOutput();
    // Success without output becomes an empty but non-null array, so callers can test isNull() for
    // failure alone; a quiet zip or a DROP TABLE prints nothing.
    return out.isNull() ? QByteArray("") : out;
}

// The names come one per line in the order of the archive's directory, so tests can compare the
// order of the entries too. A failed unzip gives an empty list.
QStringList entryNames(const QString &archive)
{
    return QString::fromUtf8(run(QStringLiteral("unzip"), {QStringLiteral("-Z1"), archive}))
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The rows of every order table without their own keys, the keys of order and item given
// as their place among the order's keys, so that two databases can be compared.
QStringList orderRows(brvtest::DatabaseFixture &db, const QStringList &orders)
{
    QStringList rows;
    for (const QString &table : brv::orderTableNames()) {
        // The columns are read from the database, so a column added to the schema joins the
        // comparison by itself.
        const QStringList columns = db.rows(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table));
        QStringList kept;
        for (int i = 0; i < columns.size(); ++i) {
            const QString &c = columns.at(i);
            // An import gives new order keys, so CustomID is left out; the first column goes as
            // the table's own key.
            if ((i > 0 || table == QLatin1String("CustomerNSItems")) && c != QLatin1String("CustomID"))
                kept << c;
        }
        // Item keys change as well and are dropped rather than translated. The links from details
        // to items therefore need checks of their own, as importIntoAnotherInstallation() makes
        // for the attributes.
        kept.removeAll(QStringLiteral("CustomNSItemID"));
        for (int n = 0; n < orders.size(); ++n) {
            // Sorted by the first kept column. Order 9, second in its list, gives rows such as
            // "CustomerTexnics #1 ...", and so does order 42 when it stands second after the
            // import.
            const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE CustomID = %3 ORDER BY 1")
                                    .arg(kept.join(QLatin1Char(',')), table, orders.at(n));
            for (const QString &row : db.rows(sql))
                rows << QStringLiteral("%1 #%2 %3").arg(table).arg(n).arg(row);
        }
    }
    return rows;
}

} // namespace

// Drives FCustomsList through its export and import buttons with real archives in m_out. The usual
// path is fillTwoOrders(), exportChecked(), newInstallation() for an empty target,
// importArchive(), then a look at the rows and the project files. Other tests build or alter the
// archive themselves and check that a refusal leaves both the database and the folders as they
// were.
class TestOrdersArchive : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void exportWritesOrdersThenDatabase();
    void exportNamesAndWords_data();
    void exportNamesAndWords();
    void importIntoAnotherInstallation();
    void importRecordTravels();
    void importsArchivesOfZipTool_data();
    void importsArchivesOfZipTool();
    void refusedArchives_data();
    void refusedArchives();
    void databaseFormsAreReadWhole_data();
    void databaseFormsAreReadWhole();
    void valuesAtTheirBounds_data();
    void valuesAtTheirBounds();
    void failedImportLeavesNothing();
    void failedExportLeavesNoArchive();
    void exportRefusesWhatItsImportWouldNamingTheOrder();
    void unwritableArchiveIsReported();

private:
    void newInstallation();
    void fillTwoOrders();
    // Returns the titles of the dialogs joined with commas, in the order they appeared. The texts
    // and the orders still checked afterwards are handed out only when asked for. Pass replace
    // when the target file already exists, since the export then asks one question more.
    QString exportChecked(const QString &name, QStringList *texts = nullptr, bool replace = false, QStringList *checked = nullptr);
    // Returns the titles of all dialogs followed by all their texts: first() is the title of the
    // file dialog, last() the text of the final message, and two dialogs make four strings.
    QStringList importArchive(const QString &archive);
    // The name is appended directly, so custPrjPath() has to end with a separator.
    QString project(const QString &name) const { return brv::custPrjPath() + name; }

    // Replaced in the middle of a test by newInstallation(); whatever is needed of the old
    // database must be read before that.
    QScopedPointer<brvtest::DatabaseFixture> m_db;
    QScopedPointer<QTemporaryDir> m_out; // archives outlive an installation
};

// A QVERIFY that fails in here leaves only this helper; the calling test is marked failed but runs
// on.
void TestOrdersArchive::newInstallation()
{
    // The old fixture is destroyed first. A single reset(new ...) would build the second one while
    // the first still exists.
    m_db.reset();
    m_db.reset(new brvtest::DatabaseFixture);
    QVERIFY(m_db->isValid());
    // touch() makes no folders, so the project folder has to exist before the tests put files into
    // it.
    QVERIFY(QDir().mkpath(brv::custPrjPath()));
    // Fixed view keys, because the picture files are named after them: 11_4.svg is the picture of
    // view 11 for order 4.
    QVERIFY(m_db->exec({"DELETE FROM CurrentFirmService", "DELETE FROM Views",
                        "INSERT INTO Views (ViewID, Srt, Name) VALUES (11, 1, 'Вид 1'), (12, 2, 'Вид 2'), "
                        "(13, 3, 'Вид 3')"}));
}

void TestOrdersArchive::init()
{
    m_out.reset(new QTemporaryDir);
    QVERIFY(m_out->isValid());
    newInstallation();
}

void TestOrdersArchive::cleanup()
{
    // Objects handed to deleteLater() are destroyed here, while the fixture they may still refer
    // to exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_db.reset();
    m_out.reset();
}

// Order 4 (newer, listed first) with two items and their drawings, order 9 with one item.
void TestOrdersArchive::fillTwoOrders()
{
    // The item keys 7, 8 and 30 have a gap and are spread over two orders, so a mistake in
    // renumbering shows. Order 9 has a NULL address and order 4 one with an apostrophe.
    // CustomerNSItemImport gets no rows here; importRecordTravels() deals with it.
    QVERIFY(m_db->exec(
        {"INSERT INTO Customers (CustomID, CustNum, CustDate, Customer, Adress, PServis, Discount) VALUES "
         "(4, '15', '17.12.2026', 'Иванов', 'ул. О''Нила', 10.5, 5), (9, '16', '01.12.2026', 'Петров', NULL, 0, 0)",
         "INSERT INTO CustomerAccess (CustomID, MName, UnitsID, Count, Price) VALUES (4, 'Ручка', 1, 2, 5), (9, '77', 2, 1, 3)",
         "INSERT INTO CustomerItems (CustomID, CatalogItemID, Cnt, Price) VALUES (4, 3, 2, 100)",
         "INSERT INTO CustomerLongs (CustomID, LongID, Price, N1, N15) VALUES (9, 2, 7.5, 1, 15)",
         "INSERT INTO CustomerModGr (CustomID, CatalogID, ModGrID, ModVarID) VALUES (4, 1, 2, 3)",
         "INSERT INTO CustomerNsPars (CustomID, PLParID, PriceID, CB1) VALUES (4, 1, 12, 0.5)",
         "INSERT INTO CustomerTexnics (CustomID, PriceID, TexName, WPrice, Cnt) VALUES (9, 5, 'Плита', 300, 1)",
         "INSERT INTO CustomerSpec (CustomID, ConstrID, PriceID, MName, Cnt, Price) VALUES (4, 2, 8, 'Клей', 0.3, 2)",
         "INSERT INTO CustomerNSItems (CustomNSItemID, CustomID, ItemName, Cnt) VALUES (7, 4, 'Шкаф', 1), "
         "(8, 4, 'Тумба', 2), (30, 9, 'Стол', 1)",
         "INSERT INTO CustomerNSItemCalc (CustomID, CustomNSItemID, CalcID, CalcName, Sm) VALUES (4, 7, 1, 'Работа', 50)",
         "INSERT INTO CustomerNSItemDet (CustomID, CustomNSItemID, DetName, XD, YD) VALUES (4, 7, 'Бок', 700, 500), "
         "(4, 8, 'Дно', 400, 300), (9, 30, 'Крышка', 1200, 600)",
         "INSERT INTO CustomerNSItemDrw (CustomID, CustomNSItemID, DrwNum, DrwName) VALUES (4, 7, 1, 'Вид'), "
         "(4, 7, 2, 'Разрез'), (9, 30, 1, 'Стол')",
         "INSERT INTO CustomerNSItemFurn (CustomID, CustomNSItemID, PriceID, FCount) VALUES (4, 8, 3, 4)",
         "INSERT INTO CustomerNSItemPars (CustomID, CustomNSItemID, ParID, Value) VALUES (4, 7, 2, 1.5)",
         "INSERT INTO CustomerNSItemSpec (CustomID, CustomNSItemID, MatName, Cnt) VALUES (9, 30, 'ЛДСП', 1.25)",
         "INSERT INTO CustomerNSItemTDet (CustomID, CustomNSItemID, DetName, DCnt) VALUES (4, 8, 'Фасад', 1)",
         "INSERT INTO CustomerNSItemUserAttrib (CustomID, CustomNSItemID, AtrName, AtrValue) VALUES (4, 8, 'Цвет', 'Белый')"}));
    // The project file is named by the order's key, a picture by view and order, a drawing by item
    // and drawing number: P7_2.svg is drawing 2 of item 7. Drawing 1 of item 30 has a row but no
    // file, and the export has to pass over it.
    QVERIFY(touch(project("4.xml"), "<project n='4'/>"));
    QVERIFY(touch(project("11_4.svg"), "<svg n='11_4'/>"));
    QVERIFY(touch(project("11_4.png"), "png 11_4")); // the .svg comes first
    QVERIFY(touch(project("13_4.jpg"), "jpg 13_4"));
    QVERIFY(touch(project("P7_1.svg"), "<svg n='P7_1'/>"));
    QVERIFY(touch(project("P7_2.svg"), "<svg n='P7_2'/>"));
    QVERIFY(touch(project("9.xml"), "<project n='9'/>"));
    QVERIFY(touch(project("12_9.png"), "png 12_9"));
    // No item 99 exists, so this file must stay out of the archive.
    QVERIFY(touch(project("P99_1.svg"), "an item of no order"));
}

// Checks every order of the list and exports them under the name given.
QString TestOrdersArchive::exportChecked(const QString &name, QStringList *texts, bool replace, QStringList *checked)
{
    FCustomsList list;
    list.show();
    // Selects every order, so the database of the test alone decides what is exported.
    QTest::mouseClick(list.BAll, Qt::LeftButton);
    // The answers have to be lined up before the click, as the dialogs open while the click is
    // being handled.
    DialogAnswerer answers;
    // The replacing case answers the file dialog, then Yes to the question about the existing
    // file; any later message gets Ok.
    if (replace)
        answers.fileReplacing(m_out->filePath(name)).button(QMessageBox::Yes);
    else
        answers.file(m_out->filePath(name));
    answers.always(QMessageBox::Ok);
    QTest::mouseClick(list.RunExp, Qt::LeftButton);
    if (texts)
        *texts = answers.texts();
    // Read while the list still exists, to see what the export did to the selection.
    if (checked)
        *checked = list.checkedOrderIds();
    return answers.titles().join(QLatin1Char(','));
}

QStringList TestOrdersArchive::importArchive(const QString &archive)
{
    FCustomsList list;
    list.show();
    DialogAnswerer answers;
    // The file dialog takes the archive's path, and every message after it is answered with Ok.
    answers.file(archive).always(QMessageBox::Ok);
    QTest::mouseClick(list.RunImp, Qt::LeftButton);
    QStringList seen = answers.titles();
    // Titles first, then texts; the tests index into this order.
    seen << answers.texts();
    return seen;
}

void TestOrdersArchive::exportWritesOrdersThenDatabase()
{
    fillTwoOrders();
    QStringList texts, checked;
    // Only the lower-case suffix counts as one: X.ZIP is taken as a bare name and becomes
    // X.ZIP.zip.
    QCOMPARE(exportChecked(QStringLiteral("X.ZIP"), &texts, false, &checked),
             QStringLiteral("Выгрузить проекты...,Выгрузка завершена"));
    QCOMPARE(checked, (QStringList{"4", "9"})); // the orders stay checked
    const QString archive = m_out->filePath(QStringLiteral("X.ZIP.zip"));
    QCOMPARE(texts.last(), QStringLiteral("Успешно выгрузили 2 проекта.\n\nДанные находятся в архиве:\n") + archive);
    // The files go order by order, each project file ahead of its pictures and drawings, and the
    // database comes last. 11_4.png is missing because the .svg of the same view was taken.
    QCOMPARE(entryNames(archive), (QStringList{"4.xml", "11_4.svg", "13_4.jpg", "P7_1.svg", "P7_2.svg", "9.xml",
                                               "12_9.png", "ExpImp.db"}));
    QVERIFY(!QFile::exists(m_out->filePath(QStringLiteral("X.ZIP"))));

    // The archive database holds the two orders with the keys of this database, and no operator.
    QVERIFY(!run(QStringLiteral("unzip"), {QStringLiteral("-o"), archive, QStringLiteral("ExpImp.db"),
                                           QStringLiteral("11_4.svg")}, m_out->path()).isNull());
    QCOMPARE(contentsOf(m_out->filePath(QStringLiteral("11_4.svg"))), QByteArray("<svg n='11_4'/>"));
    const QString db = m_out->filePath(QStringLiteral("ExpImp.db"));
    {
        // A named connection of its own, so the default connection and those of the fixture are
        // not replaced.
        QSqlDatabase archiveDb = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("archive"));
        archiveDb.setDatabaseName(db);
        QVERIFY(archiveDb.open());
        // A query that fails gives an empty list and so fails the comparison. NULL turns into
        // empty text, which is why order 9 reads "9|Петров|" below.
        auto rows = [&archiveDb](const char *sql) {
            QStringList out;
            QSqlQuery q(archiveDb);
            if (q.exec(QString::fromLatin1(sql))) {
                while (q.next()) {
                    QStringList cells;
                    for (int i = 0; i < q.record().count(); ++i)
                        cells << q.value(i).toString();
                    out << cells.join(QLatin1Char('|'));
                }
            }
            return out;
        };
        QCOMPARE(rows("SELECT CustomID, Customer, Adress FROM Customers ORDER BY 1"),
                 (QStringList{"4|Иванов|ул. О'Нила", "9|Петров|"}));
        // The export keeps the keys of its source; giving new ones is the work of the import.
        QCOMPARE(rows("SELECT CustomNSItemID, CustomID FROM CustomerNSItems ORDER BY 1"), (QStringList{"7|4", "8|4", "30|9"}));
        QCOMPARE(rows("SELECT CustomID, CustomNSItemID, AtrValue FROM CustomerNSItemUserAttrib"), QStringList{"4|8|Белый"});
        QCOMPARE(rows("SELECT COUNT(*) FROM Operators"), QStringList{"0"});
    }
    // Allowed only now that the block has destroyed the connection object and its queries; Qt
    // warns when a connection is removed while still in use.
    QSqlDatabase::removeDatabase(QStringLiteral("archive"));
    // Nothing is left in the temporary folder, and the orders are untouched.
    QCOMPARE(QDir(m_db->env().tempDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).filter(QStringLiteral("ExpImp")),
             QStringList());
    // An export reads the orders and must not take them out of the list.
    QCOMPARE(m_db->value("SELECT COUNT(*) FROM Customers"), QStringLiteral("2"));
}

void TestOrdersArchive::exportNamesAndWords_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("older");
    // The counts 1, 3 and 5 cover the three Russian plural forms, the two suffix rules and both a
    // new and an existing target.
    QTest::newRow("1 .zip") << 1 << "a.zip" << "a.zip" << "проект" << true;
    QTest::newRow("3 no suffix") << 3 << "b" << "b.zip" << "проекта" << true;
    QTest::newRow("5 upper case") << 5 << "c.ZIP" << "c.ZIP.zip" << "проектов" << false;
}

void TestOrdersArchive::exportNamesAndWords()
{
    QFETCH(int, count);
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QFETCH(QString, word);
    QFETCH(bool, older);
    QStringList rows;
    // Both places marked %1 take the same number, so CustNum equals the key. These orders have no
    // files, and the archive will hold the database alone.
    for (int i = 1; i <= count; ++i)
        rows << QStringLiteral("INSERT INTO Customers (CustomID, CustNum, CustDate) VALUES (%1, '%1', '01.01.2026')").arg(i);
    QVERIFY(m_db->exec(rows));
    // An older file of that name is replaced whole, once the user agrees.
    if (older)
        QVERIFY(touch(m_out->filePath(written), "an older file"));
    QStringList texts;
    exportChecked(chosen, &texts, older);
    // The file dialog and the final message make two texts; the question about replacing makes
    // three.
    QCOMPARE(texts.size(), older ? 3 : 2);
    QCOMPARE(texts.last(), QStringLiteral("Успешно выгрузили %1 %2.\n\nДанные находятся в архиве:\n%3")
                               .arg(count).arg(word, m_out->filePath(written)));
    // Were the older file kept in part, unzip could not list exactly this one entry.
    QCOMPARE(entryNames(m_out->filePath(written)), QStringList{"ExpImp.db"});
}

void TestOrdersArchive::importIntoAnotherInstallation()
{
    fillTwoOrders();
    // Taken before newInstallation() destroys the source database.
    const QStringList source = orderRows(*m_db, {"4", "9"});
    QCOMPARE(exportChecked(QStringLiteral("orders.zip")), QStringLiteral("Выгрузить проекты...,Выгрузка завершена"));
    const QString archive = m_out->filePath(QStringLiteral("orders.zip"));

    newInstallation();
    // Order 40 and item 100 already exist, so imported orders must start at 41 and items at 101,
    // and no row may collide with these two.
    QVERIFY(m_db->exec({"INSERT INTO Customers (CustomID, CustNum, CustDate) VALUES (40, '1', '01.01.2026')",
                        "INSERT INTO CustomerNSItems (CustomNSItemID, CustomID) VALUES (100, 40)"}));
    // A picture of a view this installation does not have is not unpacked.
    QVERIFY(m_db->exec({"DELETE FROM Views WHERE ViewID = 13"}));
    const QStringList seen = importArchive(m_out->filePath(QStringLiteral("orders"))); // the suffix is added
    QCOMPARE(seen.mid(0, 2), (QStringList{"Загрузить проекты...", "Загрузка завершена"}));
    // The message names the orders by CustNum, which the import keeps, and not by their new keys.
    QCOMPARE(seen.last(), QStringLiteral("Успешно загрузили 2 проекта.\n\nЗагруженные заказы получили номера: №15, №16."));

    // Order 4 became 41 and order 9 became 42, in the order of the archive.
    QCOMPARE(m_db->rows("SELECT CustomID, CustNum, CustDate FROM Customers ORDER BY 1"),
             (QStringList{"40|1|01.01.2026", "41|15|17.12.2026", "42|16|01.12.2026"}));
    // Items 7, 8 and 30 became 101, 102 and 103, each under its order's new key.
    QCOMPARE(m_db->rows("SELECT CustomNSItemID, CustomID, ItemName FROM CustomerNSItems ORDER BY 1"),
             (QStringList{"100|40|", "101|41|Шкаф", "102|41|Тумба", "103|42|Стол"}));
    // The attribute belonged to item 8 of order 4, so both of its keys have to follow, to 102 and
    // 41.
    QCOMPARE(m_db->rows("SELECT CustomID, CustomNSItemID, AtrName, AtrValue FROM CustomerNSItemUserAttrib"),
             QStringList{"41|102|Цвет|Белый"});
    QCOMPARE(orderRows(*m_db, {"41", "42"}), source);

    QCOMPARE(contentsOf(project("41.xml")), QByteArray("<project n='4'/>"));
    QCOMPARE(contentsOf(project("11_41.svg")), QByteArray("<svg n='11_4'/>"));
    // Files are renamed by the same mapping as the rows: item 7 is now 101, so P7_2.svg becomes
    // P101_2.svg, while the drawing number stays.
    QCOMPARE(contentsOf(project("P101_2.svg")), QByteArray("<svg n='P7_2'/>"));
    QCOMPARE(contentsOf(project("P101_1.svg")), QByteArray("<svg n='P7_1'/>"));
    QCOMPARE(contentsOf(project("12_42.png")), QByteArray("png 12_9"));
    QCOMPARE(contentsOf(project("42.xml")), QByteArray("<project n='9'/>"));
    QVERIFY(!QFile::exists(project("13_41.jpg")));
    // Seven files were in the archive and the picture of the deleted view 13 was left out, which
    // makes six; nothing else, such as the database, may be unpacked here.
    QCOMPARE(QDir(brv::custPrjPath()).entryList(QDir::Files).size(), 6);

    // A second import gives a further, independent copy.
    importArchive(archive);
    // The keys go on from the highest in use, so the second copy gets 43 and 44 and its first item
    // 104.
    QCOMPARE(m_db->rows("SELECT CustomID FROM Customers ORDER BY 1"), (QStringList{"40", "41", "42", "43", "44"}));
    QCOMPARE(orderRows(*m_db, {"43", "44"}), source);
    QCOMPARE(contentsOf(project("P104_2.svg")), QByteArray("<svg n='P7_2'/>"));
}

// What the last import of the design wrote of an order's items travels with the order under
// the items' new keys, also for an item the order deleted since; an archive made before that
// record was kept loads without it.
void TestOrdersArchive::importRecordTravels()
{
    // The record for item 5 has no row in CustomerNSItems: that is the item deleted since.
    QVERIFY(m_db->exec({"INSERT INTO Customers (CustomID, CustNum, CustDate) VALUES (4, '15', '17.12.2026')",
                        "INSERT INTO CustomerNSItems (CustomNSItemID, CustomID, ItemName, Cnt) VALUES (7, 4, 'Шкаф', 1)",
                        "INSERT INTO CustomerNSItemImport (CustomID, CustomNSItemID, ObjID, Digest) VALUES "
                        "(4, 7, 0, 'abc'), (4, 5, 1, 'def')"}));
    exportChecked(QStringLiteral("orders.zip"));
    const QString archive = m_out->filePath(QStringLiteral("orders.zip"));

    newInstallation();
    QVERIFY(m_db->exec({"INSERT INTO Customers (CustomID) VALUES (40)",
                        "INSERT INTO CustomerNSItems (CustomNSItemID, CustomID) VALUES (100, 40)"}));
    QCOMPARE(importArchive(archive).last(),
             QStringLiteral("Успешно загрузили 1 проект.\n\nЗагруженный заказ получил номер №15."));
    // Item 7 is now 101. Item 5 has no new key, so its record arrives with an empty one instead of
    // a number that could belong to some item of the target.
    QCOMPARE(m_db->rows("SELECT CustomID, CustomNSItemID, ObjID, Digest FROM CustomerNSItemImport ORDER BY ObjID"),
             (QStringList{"41|101|0|abc", "41||1|def"}));
    // The record of a deleted item must not bring the item back.
    QCOMPARE(m_db->rows("SELECT CustomNSItemID FROM CustomerNSItems WHERE CustomID = 41"), QStringList{"101"});

    // The same archive as an earlier build wrote it: its database has no such table.
    QDir(m_out->path()).mkdir(QStringLiteral("files"));
    const QString files = m_out->filePath(QStringLiteral("files"));
    // Unpacked and packed again with the system's tools, because only the database inside has to
    // change.
    QVERIFY(!run(QStringLiteral("unzip"), {archive}, files).isNull());
    QVERIFY(!run(QStringLiteral("sqlite3"),
                 {QDir(files).filePath(QStringLiteral("ExpImp.db")), QStringLiteral("DROP TABLE CustomerNSItemImport")})
                 .isNull());
    const QString older = m_out->filePath(QStringLiteral("older.zip"));
    // Run inside the folder with bare names, so the entries carry no path, as in an exported
    // archive.
    QVERIFY(!run(QStringLiteral("zip"), QStringList{QStringLiteral("-q"), older} + QDir(files).entryList(QDir::Files), files)
                 .isNull());
    QVERIFY(importArchive(older).last().startsWith(QStringLiteral("Успешно загрузили 1 проект.")));
    // The second import continues with order 42 and item 102; the missing table costs nothing but
    // the records.
    QCOMPARE(m_db->rows("SELECT CustomNSItemID FROM CustomerNSItems WHERE CustomID = 42"), QStringList{"102"});
    QCOMPARE(m_db->value("SELECT COUNT(*) FROM CustomerNSItemImport WHERE CustomID = 42"), QStringLiteral("0"));
}

void TestOrdersArchive::importsArchivesOfZipTool_data()
{
    QTest::addColumn<QString>("level");
    // zip -0 only stores the data and -9 deflates it, so both ways of holding an entry are read.
    QTest::newRow("stored") << "-0";
    QTest::newRow("deflated") << "-9";
}

void TestOrdersArchive::importsArchivesOfZipTool()
{
    QFETCH(QString, level);
    fillTwoOrders();
    exportChecked(QStringLiteral("orders.zip"));
    QDir(m_out->path()).mkdir(QStringLiteral("files"));
    const QString files = m_out->filePath(QStringLiteral("files"));
    QVERIFY(!run(QStringLiteral("unzip"), {m_out->filePath(QStringLiteral("orders.zip"))}, files).isNull());
    const QString archive = m_out->filePath(QStringLiteral("other.zip"));
    // QDir lists the files by name, which puts ExpImp.db ahead of the drawings. The import may not
    // rely on the database being the last entry, as it is in its own exports.
    QVERIFY(!run(QStringLiteral("zip"), QStringList{QStringLiteral("-q"), level, archive}
                                           + QDir(files).entryList(QDir::Files), files).isNull());

    newInstallation();
    QCOMPARE(importArchive(archive).last(),
             QStringLiteral("Успешно загрузили 2 проекта.\n\nЗагруженные заказы получили номера: №15, №16."));
    // The new installation has no orders, so the keys begin at 1.
    QCOMPARE(m_db->rows("SELECT CustomID, Customer FROM Customers ORDER BY 1"), (QStringList{"1|Иванов", "2|Петров"}));
    QCOMPARE(m_db->rows("SELECT CustomNSItemID, CustomID FROM CustomerNSItems ORDER BY 1"),
             (QStringList{"1|1", "2|1", "3|2"}));
    // Item 7 became 1, and its drawing file has followed.
    QCOMPARE(contentsOf(project("P1_2.svg")), QByteArray("<svg n='P7_2'/>"));
    QCOMPARE(contentsOf(project("1.xml")), QByteArray("<project n='4'/>"));
}

void TestOrdersArchive::refusedArchives_data()
{
    // kind selects how refusedArchives() spoils the archive; because is a part of the reason the
    // user must be shown.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("because");
    // An absolute name into the test's own folder (%1), never into one other programs share.
    QTest::newRow("absolute name") << "absolute" << "т.к. файл %1 в архиве\nуказывает за пределы папки проектов";
    QTest::newRow("climbing name") << "climbing" << "т.к. файл ../1.xml в архиве\nуказывает за пределы папки проектов";
    QTest::newRow("symbolic link") << "link" << "т.к. файл 1.xml в архиве\nуказывает за пределы папки проектов";
    QTest::newRow("damaged data") << "damaged" << "т.к. файл 1.xml в архиве поврежден";
    // Only the beginning of the reason is compared, as the rest depends on the machine.
    QTest::newRow("more than the disk") << "huge" << "т.к. для файла ";
    QTest::newRow("more than an entry may hold") << "large" << "т.к. файл 1.xml в архиве слишком велик";
    QTest::newRow("more than declared") << "bomb" << "т.к. файл 1.xml в архиве поврежден";
    // The true reason, not a missing database, for an archive that cannot be read.
    QTest::newRow("truncated") << "truncated" << "т.к. архив неполон: его конец с оглавлением файлов отсутствует";
    QTest::newRow("no database") << "nodb" << "т.к. в этом архиве отсутствует файл\nбазы данных ExpImp.db";
    QTest::newRow("not an archive") << "text" << "т.к. файл не является ZIP-архивом";
    QTest::newRow("bad database") << "baddb" << "Битая база данных в архиве.";
}

void TestOrdersArchive::refusedArchives()
{
    QFETCH(QString, kind);
    QFETCH(QString, because);
    const QString absolute = QFileInfo(m_out->filePath(QStringLiteral("1.xml"))).absoluteFilePath();
    // The folder name differs on each run, so the path is filled in here and not in the table.
    if (kind == QLatin1String("absolute"))
        because = because.arg(absolute);
    // Order 1 gives the entry 1.xml an owner, so the archive is refused for its fault and not for
    // a file of no order. It also stays in the target, where the count is checked at the end.
    QVERIFY(m_db->exec({"INSERT INTO Customers (CustomID, CustNum, CustDate) VALUES (1, '15', '17.12.2026')"}));
    if (kind == QLatin1String("huge")) {
        // Drawings enough that their files, each within the bound of an entry, ask together
        // far more than any disk here has.
        QVERIFY(m_db->exec({"INSERT INTO CustomerNSItems (CustomNSItemID, CustomID) VALUES (7, 1)",
                            "INSERT INTO CustomerNSItemDrw (CustomID, CustomNSItemID, DrwNum) WITH RECURSIVE n(i) AS "
                            "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) SELECT 1, 7, i FROM n"}));
    }
    // The spoilt archives reuse the database of a proper export, so nothing but the intended
    // damage can cause the refusal.
    exportChecked(QStringLiteral("good.zip"));
    QVERIFY(!run(QStringLiteral("unzip"), {m_out->filePath(QStringLiteral("good.zip")), QStringLiteral("ExpImp.db")},
                 m_out->path()).isNull());
    const QByteArray database = contentsOf(m_out->filePath(QStringLiteral("ExpImp.db")));
    // Makes sure that real database bytes were unpacked; an empty array would turn most of the
    // cases into a bad database.
    QVERIFY(database.startsWith("SQLite format 3"));

    const QString archive = m_out->filePath(QStringLiteral("bad.zip"));
    QByteArray bytes;
    {
        // The archive is built in memory, because its bytes are patched after the writer has
        // finished.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QZipWriter zip(&buffer);
        // Stored data appears in the archive byte for byte, which lets the patches below find
        // "<project/>" by plain search.
        zip.setCompressionPolicy(QZipWriter::NeverCompress);
        // The placeholder names are as long as the real ones, "_" for the leading "/" and "__/"
        // for "../", so no offset or length field of the archive moves.
        const QByteArray project("<project/>");
        // Names the writer would not take as they are; patched in below.
        if (kind == QLatin1String("absolute"))
            zip.addFile(QLatin1Char('_') + absolute.mid(1), project);
        else if (kind == QLatin1String("climbing"))
            zip.addFile(QStringLiteral("__/1.xml"), project);
        else if (kind == QLatin1String("link"))
            zip.addSymLink(QStringLiteral("1.xml"), QStringLiteral("/etc/passwd"));
        else if (kind == QLatin1String("damaged") || kind == QLatin1String("large"))
            zip.addFile(QStringLiteral("1.xml"), project);
        if (kind == QLatin1String("bomb")) {
            // Compressed for this entry alone: 4 << 20 is 4194304 equal bytes, which shrink to a
            // small entry. The database after it is stored again.
            zip.setCompressionPolicy(QZipWriter::AlwaysCompress);
            zip.addFile(QStringLiteral("1.xml"), QByteArray(4 << 20, 'a'));
            zip.setCompressionPolicy(QZipWriter::NeverCompress);
        }
        if (kind == QLatin1String("huge")) {
            // Each drawing declares almost the 512 MiB an entry may hold.
            for (int i = 1; i <= 2000; ++i)
                zip.addFile(QStringLiteral("P7_%1.svg").arg(i), QByteArray("x"));
        }
        if (kind != QLatin1String("nodb"))
            zip.addFile(QStringLiteral("ExpImp.db"), kind == QLatin1String("baddb") ? QByteArray(4096, 'z') : database);
        // Writes the central directory. The patches need it, as the names and declared sizes are
        // repeated there.
        zip.close();
    }
    // The replacement has ten characters like the original, so sizes still agree and only the
    // checksum gives the damage away.
    if (kind == QLatin1String("damaged"))
        bytes.replace("<project/>", "<pro ject>");
    // replace() changes every occurrence, so the local header and the central directory keep the
    // same name. For the other kinds there is nothing to find.
    bytes.replace((QLatin1Char('_') + absolute.mid(1)).toUtf8(), absolute.toUtf8());
    bytes.replace("__/1.xml", "../1.xml");
    if (kind == QLatin1String("huge") || kind == QLatin1String("large")) {
        // The declared size of every order file in the central directory.
        for (int at = bytes.indexOf("PK\x01\x02"); at >= 0; at = bytes.indexOf("PK\x01\x02", at + 4)) {
            if (bytes.mid(at + 46, 9) != "ExpImp.db")
                qToLittleEndian<quint32>(kind == QLatin1String("huge") ? 0x1ff00000u : 0x7ffffff0u, bytes.data() + at + 24);
        }
    }
    if (kind == QLatin1String("bomb")) {
        // Four megabytes unpacked from an entry that declares ten bytes.
        const int at = bytes.indexOf("PK\x01\x02");
        qToLittleEndian<quint32>(10u, bytes.data() + at + 24);
    }
    // The first 200 bytes still begin like a ZIP archive, but the directory at its end is gone.
    if (kind == QLatin1String("truncated"))
        bytes = contentsOf(m_out->filePath(QStringLiteral("good.zip"))).left(200);
    if (kind == QLatin1String("text"))
        bytes = "just some text";
    QVERIFY(touch(archive, bytes));

    // The state before the import, to be found unchanged after it.
    const QStringList before = QDir(brv::custPrjPath()).entryList(QDir::Files);
    const QString orders = m_db->value("SELECT COUNT(*) FROM Customers");
    // Where ../1.xml would land if the name were followed: one level above the project folder.
    const QString outside = QFileInfo(brv::custPrjPath() + QStringLiteral("../1.xml")).absoluteFilePath();
    const QStringList seen = importArchive(archive);
    QCOMPARE(seen.first(), QStringLiteral("Загрузить проекты..."));
    QVERIFY2(seen.contains(QStringLiteral("Ошибка загрузки")), qPrintable(seen.join(QLatin1Char('|'))));
    QVERIFY2(seen.last().contains(because), qPrintable(seen.last()));
    // A bad database is reported by another message, which gives its own cause instead of the
    // archive's path.
    if (kind != QLatin1String("baddb"))
        QVERIFY(seen.last().startsWith(QStringLiteral("Не удалось загрузить проекты из архива:\n") + archive + "\n\n"));
    else
        QVERIFY2(seen.last().startsWith(QStringLiteral("Не удалось загрузить проекты\n\nБитая база данных в архиве.\nПричина: ")),
                 qPrintable(seen.last()));
    QVERIFY(!seen.join(QLatin1Char('|')).contains(QStringLiteral("Загрузка завершена")));
    QCOMPARE(m_db->value("SELECT COUNT(*) FROM Customers"), orders);
    QCOMPARE(QDir(brv::custPrjPath()).entryList(QDir::Files), before);
    // Refusing is not enough: neither of the two paths outside the project folder may have been
    // written on the way.
    QVERIFY(!QFile::exists(outside));
    QVERIFY(!QFile::exists(absolute));
}

void TestOrdersArchive::databaseFormsAreReadWhole_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<bool>("wal");
    QTest::addColumn<bool>("withLog");
    // wal puts the database into write-ahead mode; withLog leaves its last changes in the separate
    // log file, which then goes into the archive as well.
    QTest::newRow("write-ahead log with its log") << "UTF-8" << true << true;
    QTest::newRow("write-ahead log taken in") << "UTF-8" << true << false;
    QTest::newRow("UTF-16le") << "UTF-16le" << false << false;
    QTest::newRow("UTF-16be") << "UTF-16be" << false << false;
    QTest::newRow("UTF-16le, write-ahead log with its log") << "UTF-16le" << true << true;
}

// A sound SQLite file in any form SQLite reads, made by another program, loads whole: the
// last change committed to its write-ahead log included, whatever its text encoding.
void TestOrdersArchive::databaseFormsAreReadWhole()
{
    QFETCH(QString, encoding);
    QFETCH(bool, wal);
    QFETCH(bool, withLog);
    const QString database = m_out->filePath(QStringLiteral("ExpImp.db"));
    QByteArray bytes, log;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("made"));
        db.setDatabaseName(database);
        QVERIFY(db.open());
        QSqlQuery q(db);
        // Has to be the first statement: SQLite fixes the text encoding when the database is
        // created and ignores a later change.
        QVERIFY(q.exec(QStringLiteral("PRAGMA encoding = '%1'").arg(encoding)));
        for (const brv::SqlStatement &statement : brv::ordersSchema())
            QVERIFY2(q.exec(statement.sql), qPrintable(statement.sql));
        for (const char *sql : {"INSERT INTO Customers (CustomID, CustNum, CustDate, Customer, PServis) VALUES "
                                "(4, '15', '17.12.2026', 'Иванов «Ёлка» 😀', 2.5)",
                                "INSERT INTO CustomerNSItems (CustomNSItemID, CustomID, ItemName, Cnt) VALUES (7, 4, 'Шкаф', 1)",
                                "INSERT INTO CustomerNSItemUserAttrib (CustomID, CustomNSItemID, AtrName, AtrValue) VALUES "
                                "(4, 7, 'Цвет', 'Белый')"})
            QVERIFY(q.exec(QString::fromUtf8(sql)));
        if (wal) {
            QVERIFY(q.exec(QStringLiteral("PRAGMA journal_mode = WAL")));
            // Keeps SQLite from moving the log into the main file by itself, so the test decides
            // where the changes lie.
            QVERIFY(q.exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0")));
            // The last change lies in the log alone until the program that made it ends.
            QVERIFY(q.exec(QStringLiteral("UPDATE Customers SET Customer = 'Сидоров' WHERE CustomID = 4")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO CustomerNSItems (CustomNSItemID, CustomID, ItemName) VALUES "
                                          "(8, 4, 'Тумба')")));
            // The checkpoint moves the changes into the main file and cuts the log to nothing,
            // while the header of the file goes on saying write-ahead.
            if (!withLog)
                QVERIFY(q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")));
        }
        // Both files are read while the connection is open; closing the last connection would take
        // the log in and delete it.
        bytes = contentsOf(database);
        log = contentsOf(database + QStringLiteral("-wal"));
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("made"));
    // Bytes 18 and 19 of an SQLite header are the write and read versions: 1 for a rollback
    // journal, 2 for a write-ahead log. This proves that the case made the form it is named after.
    QCOMPARE(bytes.mid(18, 2), wal ? QByteArray("\x02\x02") : QByteArray("\x01\x01"));
    QCOMPARE(!log.isEmpty(), withLog);

    const QString archive = m_out->filePath(QStringLiteral("other.zip"));
    {
        QFile file(archive);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QZipWriter zip(&file);
        zip.addFile(QStringLiteral("ExpImp.db"), bytes);
        // The log lies beside the database under the name SQLite expects, the database's own with
        // -wal added.
        if (withLog)
            zip.addFile(QStringLiteral("ExpImp.db-wal"), log);
        zip.close();
    }
    const QStringList seen = importArchive(archive);
    QVERIFY2(seen.contains(QStringLiteral("Загрузка завершена")), qPrintable(seen.join(QLatin1Char('|'))));
    // The new name was written after switching to the log, so finding 'Сидоров' shows that the log
    // was read; in the other forms the first text, with its character outside the BMP, must
    // survive the encoding.
    const QString customer = wal ? QStringLiteral("Сидоров") : QStringLiteral("Иванов «Ёлка» 😀");
    QCOMPARE(m_db->rows("SELECT CustomID, CustNum, Customer, PServis FROM Customers"),
             QStringList{QStringLiteral("1|15|%1|2.5").arg(customer)});
    // 'Тумба' too was added through the log only, hence the second item in the write-ahead cases.
    QCOMPARE(m_db->rows("SELECT CustomNSItemID, ItemName FROM CustomerNSItems ORDER BY 1"),
             wal ? (QStringList{"1|Шкаф", "2|Тумба"}) : QStringList{"1|Шкаф"});
    QCOMPARE(m_db->rows("SELECT CustomID, CustomNSItemID, AtrName, AtrValue FROM CustomerNSItemUserAttrib"),
             QStringList{"1|1|Цвет|Белый"});
}

void TestOrdersArchive::valuesAtTheirBounds_data()
{
    QTest::addColumn<QString>("values"); // what the order's rows hold, as SQL
    QTest::addColumn<QString>("refusal"); // empty: the archive loads
    // %1 is the customer, %2 the sum in PServis and %3 the attribute's value. The test splits the
    // text at each semicolon, so no value may contain one.
    const QString order = QStringLiteral("INSERT INTO Customers (CustomID, CustNum, Customer, PServis, PredSum) VALUES (4, '15', %1, %2, 0);"
                                         "INSERT INTO CustomerNSItems (CustomNSItemID, CustomID, ItemName) VALUES (7, 4, 'Шкаф');"
                                         "INSERT INTO CustomerNSItemUserAttrib (CustomID, CustomNSItemID, AtrName, AtrValue) "
                                         "VALUES (4, 7, 'Цвет', %3)");
    // Builds a long text inside SQL: the hex form of n zero bytes is "00" n times, and each pair
    // is replaced. With 3 and "я" it gives "яяя".
    const QString name = QStringLiteral("replace(hex(zeroblob(%1)), '00', '%2')");
    QTest::newRow("a name as long as a line field holds") << order.arg(name.arg(32767).arg("я"), "1", "'Белый'") << QString();
    // The message shows the first 40 characters of the value and an ellipsis; 0x44F is "я".
    QTest::newRow("a name of one character more")
        << order.arg(name.arg(32768).arg("я"), "1", "'Белый'")
        << QStringLiteral("в таблице «Customers» в столбце «Customer» значение «%1…» длиннее 32767 знаков")
               .arg(QString(40, QChar(0x44F)));
    // A character outside the BMP takes two places of a line field.
    QTest::newRow("a name of emoji a line field holds") << order.arg(name.arg(16383).arg("😀") + "|| 'я'", "1", "'Белый'")
                                                        << QString();
    // 16384 emoji take 32768 places, one too many, though there are far fewer characters than the
    // bound.
    QTest::newRow("a name of emoji it does not")
        << order.arg(name.arg(16384).arg("😀"), "1", "'Белый'")
        << QStringLiteral("в таблице «Customers» в столбце «Customer» значение «");
    // The value of an attribute is not held to the bound of a line field: 1 << 20 is 1048576
    // characters.
    QTest::newRow("an attribute of a million characters")
        << order.arg("'Иванов'", "1", name.arg(1 << 20).arg("ц")) << QString();
    // The largest finite double, its negative and the smallest magnitude below zero have to pass;
    // only what is not finite is refused.
    QTest::newRow("sums of every finite magnitude")
        << order.arg("'Иванов'", "1.7976931348623157e308", "'Белый'")
               + ";UPDATE Customers SET PredSum = -4.9e-324, Discount = -1.7976931348623157e308" << QString();
    // SQLite reads 9e999 as infinity, as it is beyond the range of a double.
    QTest::newRow("an infinite sum") << order.arg("'Иванов'", "9e999", "'Белый'")
                                     << QStringLiteral("в таблице «Customers» в столбце «PServis» недопустимое число «inf»");
}

// Each value within its bound loads; one beyond it refuses the archive, naming the table, the
// column and the value.
void TestOrdersArchive::valuesAtTheirBounds()
{
    QFETCH(QString, values);
    QFETCH(QString, refusal);
    // The bound of a text is what the order's line fields hold.
    QCOMPARE(QLineEdit().maxLength(), brv::kArchiveTextBound);
    const QString database = m_out->filePath(QStringLiteral("ExpImp.db"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("made"));
        db.setDatabaseName(database);
        QVERIFY(db.open());
        QSqlQuery q(db);
        for (const brv::SqlStatement &statement : brv::ordersSchema())
            QVERIFY(q.exec(statement.sql));
        // Each part is run by itself, as QSqlQuery runs one statement per call with SQLite.
        for (const QString &sql : values.split(QLatin1Char(';')))
            QVERIFY2(q.exec(sql), qPrintable(sql));
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("made"));
    const QString archive = m_out->filePath(QStringLiteral("bounds.zip"));
    {
        QFile file(archive);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QZipWriter zip(&file);
        zip.addFile(QStringLiteral("ExpImp.db"), contentsOf(database));
        zip.close();
    }
    // Kept whole, so a refusal can be shown to have changed no column of any order.
    const QStringList stored = m_db->rows("SELECT * FROM Customers");
    const QStringList seen = importArchive(archive);
    if (refusal.isEmpty()) {
        QVERIFY2(seen.contains(QStringLiteral("Загрузка завершена")), qPrintable(seen.join(QLatin1Char('|')).left(2000)));
        QCOMPARE(m_db->value("SELECT COUNT(*) FROM Customers"), QString::number(stored.size() + 1));
        // Value for value, with its kind.
        const QString sql = QStringLiteral("SELECT typeof(Customer) || quote(Customer), typeof(PServis) || quote(PServis), "
                                           "typeof(PredSum) || quote(PredSum), typeof(Discount) || quote(Discount), "
                                           "(SELECT quote(AtrValue) FROM CustomerNSItemUserAttrib) FROM Customers");
        QStringList original;
        {
            // The same query runs on the source file, so the expected strings come from SQLite
            // itself and not from a formatting of the test.
            QSqlDatabase made = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("made"));
            made.setDatabaseName(database);
            QVERIFY(made.open());
            QSqlQuery q(made);
            QVERIFY(q.exec(sql) && q.next());
            for (int c = 0; c < 5; ++c)
                original << q.value(c).toString();
            q.finish();
            made.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("made"));
        // The cells of a row are joined with "|"; the values used here contain none, so the split
        // gives the five columns back.
        QCOMPARE(m_db->rows(sql).value(0).split(QLatin1Char('|')),
                 original);
    } else {
        QVERIFY2(seen.contains(QStringLiteral("Ошибка загрузки")), qPrintable(seen.join(QLatin1Char('|')).left(2000)));
        QVERIFY2(seen.last().contains(refusal), qPrintable(seen.last().left(2000)));
        // The refusal comes without even a part of the order being stored.
        QCOMPARE(m_db->rows("SELECT * FROM Customers"), stored);
    }
}

void TestOrdersArchive::failedImportLeavesNothing()
{
    fillTwoOrders();
    exportChecked(QStringLiteral("orders.zip"));
    newInstallation();
    // The trigger makes one insert fail in the middle of the import. fillTwoOrders() gives order 4
    // a row in that table, so it is sure to fire.
    QVERIFY(m_db->exec({"CREATE TRIGGER customers.refuse BEFORE INSERT ON CustomerNSItemTDet BEGIN "
                        "SELECT RAISE(ABORT, 'refused'); END"}));
    const QStringList seen = importArchive(m_out->filePath(QStringLiteral("orders.zip")));
    QVERIFY2(!seen.contains(QStringLiteral("Загрузка завершена")), qPrintable(seen.join(QLatin1Char('|'))));
    QCOMPARE(seen.size(), 4); // the file dialog and the failed statement
    // The rows stored before the failing one must be gone too, in every order table.
    for (const QString &table : brv::orderTableNames())
        QCOMPARE(m_db->value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), QStringLiteral("0"));
    // No project file may be left for an order that does not exist.
    QCOMPARE(QDir(brv::custPrjPath()).entryList(QDir::Files), QStringList());
}

void TestOrdersArchive::failedExportLeavesNoArchive()
{
    fillTwoOrders();
    QVERIFY(touch(m_out->filePath(QStringLiteral("kept.zip")), "an older archive"));
    // The archive database cannot take the rows of one table.
    QVERIFY(m_db->exec({"ALTER TABLE customers.CustomerNSItemTDet ADD COLUMN Extra TEXT"}));
    QStringList texts;
    const QString titles = exportChecked(QStringLiteral("kept.zip"), &texts, true);
    QVERIFY2(!titles.contains(QStringLiteral("Выгрузка завершена")), qPrintable(titles));
    QCOMPARE(texts.size(), 3); // the file, replacing it, the failed statement
    // The agreement to replace takes effect only once the new archive is complete; after a failure
    // the older one is still whole.
    QCOMPARE(contentsOf(m_out->filePath(QStringLiteral("kept.zip"))), QByteArray("an older archive"));
    // No half-written file is left beside it either.
    QCOMPARE(QDir(m_out->path()).entryList(QDir::Files), QStringList{"kept.zip"});
}

// A value the import refuses (a share of NaN stored by an earlier build) refuses the export
// before anything is written, naming the order and the value.
void TestOrdersArchive::exportRefusesWhatItsImportWouldNamingTheOrder()
{
    fillTwoOrders();
    // Stored as the text 'NaN', as SQLite has no such number and would keep NULL for it.
    QVERIFY(m_db->exec({"UPDATE Customers SET PServis = 'NaN' WHERE CustomID = 9"}));
    QStringList texts;
    QCOMPARE(exportChecked(QStringLiteral("orders.zip"), &texts), QStringLiteral("Выгрузить проекты...,Ошибка выгрузки"));
    // The order is named by the number and date the user sees in the list, not by its key 9. Order
    // 4 is sound, but nothing is exported without order 9.
    QCOMPARE(texts.last(), QStringLiteral("Не удалось записать архив:\n%1\n\nЗаказы не выгружены: заказ №16 от 01.12.2026 не "
                                          "загрузить из архива, т.к. в таблице «Customers» в столбце «PServis» недопустимое "
                                          "число «NaN».")
                               .arg(m_out->filePath(QStringLiteral("orders.zip"))));
    // Hidden entries are listed as well, so a temporary file left by the export would be found.
    QCOMPARE(QDir(m_out->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

void TestOrdersArchive::unwritableArchiveIsReported()
{
    fillTwoOrders();
    QDir(m_out->path()).mkdir(QStringLiteral("locked"));
    const QString folder = m_out->filePath(QStringLiteral("locked"));
    // The folder can be entered and listed, but no file can be created in it.
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    QStringList texts;
    QString titles;
    {
        // Lives in a block of its own, so it covers the export and nothing after it.
        brvtest::PermissionsHonoured honoured;
        titles = exportChecked(QStringLiteral("locked/a.zip"), &texts);
    }
    // Restored before the checks: a failing QCOMPARE returns at once and would leave the folder
    // locked.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(titles, QStringLiteral("Выгрузить проекты...,Ошибка выгрузки"));
    // Only the beginning is compared, up to the full path of the file, as what follows may depend
    // on the system.
    QVERIFY2(texts.last().startsWith(QStringLiteral("Не удалось записать архив:\n") + folder + "/a.zip"), qPrintable(texts.last()));
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

QTEST_MAIN(TestOrdersArchive)
#include "tst_ordersarchive.moc"
