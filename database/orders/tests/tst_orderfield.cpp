// A field added to the order's header as a new field is added: one row of the header's table
// (database/data/orderfields.h), one widget of the form named as its column. The test's own
// row, "TestNote", goes through everything the row makes: the schema, an earlier database
// brought up to date, the copy in the orders list, an archive carried by column names (from a
// database that holds the column elsewhere, and from an archive made before the column), and
// the form's loading and saving.
#include "database/data/globals.h"
#include "database/data/orderfields.h"
#include "database/data/ordersaccess.h"
#include "database/data/schemas.h"
#include "database/orders/fcustom.h"
#include "database/orders/fcustomslist.h"
#include "tablekit/mymodel.h"
#include "tests/support/databasefixture.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/sqlitefixture.h"

#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using brvtest::DialogAnswerer;

namespace {

// The Customers table as every database made before the test's field holds it.
const char kEarlierCustomers[] =
    "CustomID INTEGER PRIMARY KEY,CustNum TEXT,CustDate TEXT,Customer TEXT,CustName TEXT,PServis REAL,Discount REAL,"
    "PredDate TEXT,PredSum REAL,Saloon TEXT,Operator TEXT,CatalogID INTEGER,Adress TEXT,Telephone TEXT,FinalDate TEXT,"
    "Floor INTEGER, Curs REAL, PDidid REAL, PLongs REAL, PAccess REAL,PTexnics REAL,Sborka REAL, Kod TEXT, Dost INTEGER, "
    "Obl INTEGER";

bool run(const QString &program, const QStringList &arguments, const QString &folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The test field's one widget, named as its column, in the form's header.
void placeNoteWidget()
{
    FCustom::addedFieldWidgets() = [](FCustom *, QGridLayout *header) {
        auto *note = new QLineEdit;
        note->setObjectName(QStringLiteral("TestNote"));
        header->addWidget(note, 7, 1);
    };
}

} // namespace

class TestOrderField : public QObject
{
    Q_OBJECT
public:
    TestOrderField()
    {
        // The test's field, as a new one is added: at the end, with the next number.
        brv::OrderHeaderField note;
        note.column = "TestNote";
        note.sqlType = "TEXT";
        note.role = brv::OrderHeaderField::Entered;
        note.caption = "Примечание";
        note.addedIn = 1;
        note.defaultSql = "'нет'";
        brv::addOrderHeaderFieldForTest(note);
    }

private slots:
    void init();
    void cleanup();
    void schemaHoldsTheField();
    void earlierDatabaseGainsTheField();
    void copyKeepsTheField();
    void archiveCarriesTheFieldByName();
    void archiveOfBeforeTheFieldIsLoaded();
    void formLoadsAndSavesTheField();
    void formBringsAnEarlierDatabaseUpToDate();

private:
    void newInstallation();
    // The orders database's Customers made anew as `columns` declare it.
    void remakeCustomers(const QString &columns);
    QString exportAll(const QString &name);
    QString importArchive(const QString &archive);

    QScopedPointer<brvtest::DatabaseFixture> m_db;
    QScopedPointer<QTemporaryDir> m_out;
};

void TestOrderField::newInstallation()
{
    m_db.reset();
    m_db.reset(new brvtest::DatabaseFixture);
    QVERIFY(m_db->isValid());
    QVERIFY(QDir().mkpath(brv::custPrjPath()));
}

void TestOrderField::init()
{
    m_out.reset(new QTemporaryDir);
    QVERIFY(m_out->isValid());
    newInstallation();
}

void TestOrderField::cleanup()
{
    FCustom::addedFieldWidgets() = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_db.reset();
    m_out.reset();
}

void TestOrderField::remakeCustomers(const QString &columns)
{
    QVERIFY(m_db->exec({QStringLiteral("DROP TABLE customers.Customers"),
                        QStringLiteral("CREATE TABLE customers.Customers(%1)").arg(columns)}));
}

QString TestOrderField::exportAll(const QString &name)
{
    FCustomsList list;
    list.show();
    QTest::mouseClick(list.BAll, Qt::LeftButton);
    DialogAnswerer answers;
    answers.file(m_out->filePath(name)).always(QMessageBox::Ok);
    QTest::mouseClick(list.RunExp, Qt::LeftButton);
    return answers.texts().join(QLatin1Char('|'));
}

QString TestOrderField::importArchive(const QString &archive)
{
    FCustomsList list;
    list.show();
    DialogAnswerer answers;
    answers.file(archive).always(QMessageBox::Ok);
    QTest::mouseClick(list.RunImp, Qt::LeftButton);
    return answers.texts().join(QLatin1Char('|'));
}

void TestOrderField::schemaHoldsTheField()
{
    // The first files' columns as they always were, the new one after them as ALTER TABLE
    // writes it.
    QCOMPARE(brvtest::SqliteFixture::createText(m_db->orders(), "Customers"),
             QStringLiteral("CREATE TABLE Customers(%1, TestNote TEXT DEFAULT 'нет')").arg(QLatin1String(kEarlierCustomers)));
    QCOMPARE(brv::orderHeaderColumns().last(), QStringLiteral("TestNote"));
    QVERIFY(brv::headerColumnAddedLater(QStringLiteral("TestNote")));
    QVERIFY(!brv::headerColumnAddedLater(QStringLiteral("Obl")));
}

void TestOrderField::earlierDatabaseGainsTheField()
{
    const QString fresh = brvtest::SqliteFixture::createText(m_db->orders(), "Customers");
    remakeCustomers(QLatin1String(kEarlierCustomers));
    QVERIFY(m_db->exec({"INSERT INTO Customers (CustomID, CustNum, Obl) VALUES (4, '15', 60)"}));
    QCOMPARE(brv::missingOrderTablesSql(m_db->settings()),
             QStringList{"ALTER TABLE \"customers\".Customers ADD COLUMN TestNote TEXT DEFAULT 'нет';"});

    // As the program's start brings the orders database up to date.
    QVERIFY(brv::completeOrdersDatabase(m_db->settings(), m_db->orders()));
    QCOMPARE(brvtest::SqliteFixture::createText(m_db->orders(), "Customers"), fresh);
    QCOMPARE(m_db->rows("SELECT CustomID, CustNum, Obl, TestNote FROM Customers"), QStringList{"4|15|60|нет"});
    QCOMPARE(brv::missingOrderTablesSql(m_db->settings()), QStringList());
}

void TestOrderField::copyKeepsTheField()
{
    QVERIFY(m_db->exec({"INSERT INTO Customers (CustomID, CustNum, Customer, TestNote) VALUES (4, '15', 'Иванов', 'особое')"}));
    FCustomsList list;
    list.show();
    list.model()->setData(list.model()->index(0, 1), 1, Qt::EditRole);
    DialogAnswerer answers;
    answers.button(QMessageBox::Ok);
    QTest::mouseClick(list.Copy, Qt::LeftButton);
    QCOMPARE(answers.texts(), QStringList{"Успешно скопировали 1 проект."});
    QCOMPARE(m_db->rows("SELECT CustomID, CustNum, Customer, TestNote FROM Customers ORDER BY 1"),
             (QStringList{"4|15|Иванов|особое", "5|15|Иванов|особое"}));
}

void TestOrderField::archiveCarriesTheFieldByName()
{
    // A database whose table holds the field between two others: each value still goes into
    // its own column of the archive, and from there into its own column of another database.
    QString columns = QLatin1String(kEarlierCustomers);
    columns.replace(QStringLiteral("CustNum TEXT,"), QStringLiteral("CustNum TEXT,TestNote TEXT,"));
    remakeCustomers(columns);
    QVERIFY(m_db->exec({"INSERT INTO Customers (CustomID, CustNum, TestNote, CustDate, Customer, Obl) VALUES "
                        "(4, '15', 'особое', '17.12.2026', 'Иванов', 60)"}));
    QVERIFY(exportAll(QStringLiteral("orders.zip")).contains(QStringLiteral("Успешно выгрузили 1 проект.")));

    newInstallation();
    QVERIFY(importArchive(m_out->filePath(QStringLiteral("orders.zip"))).contains(QStringLiteral("Успешно загрузили")));
    QCOMPARE(m_db->rows("SELECT CustomID, CustNum, CustDate, Customer, Obl, TestNote FROM Customers"),
             QStringList{"1|15|17.12.2026|Иванов|60|особое"});
}

void TestOrderField::archiveOfBeforeTheFieldIsLoaded()
{
    QVERIFY(m_db->exec({"INSERT INTO Customers (CustomID, CustNum, Customer, TestNote) VALUES (4, '15', 'Иванов', 'особое')"}));
    QVERIFY(exportAll(QStringLiteral("orders.zip")).contains(QStringLiteral("Успешно выгрузили 1 проект.")));
    // The archive's database as a build before the field wrote it: its Customers lacks it.
    const QString files = m_out->filePath(QStringLiteral("files"));
    QVERIFY(QDir().mkpath(files));
    QVERIFY(run(QStringLiteral("unzip"), {QStringLiteral("-q"), m_out->filePath(QStringLiteral("orders.zip"))}, files));
    const QString archiveDb = files + QStringLiteral("/ExpImp.db");
    QStringList earlier = QString::fromLatin1(kEarlierCustomers).split(QLatin1Char(','));
    for (QString &column : earlier)
        column = column.trimmed().section(QLatin1Char(' '), 0, 0);
    QVERIFY(brvtest::SqliteFixture::create(archiveDb, {QStringLiteral("CREATE TABLE Earlier(%1)").arg(QLatin1String(kEarlierCustomers)),
                                              QStringLiteral("INSERT INTO Earlier SELECT %1 FROM Customers").arg(earlier.join(',')),
                                              QStringLiteral("DROP TABLE Customers"),
                                              QStringLiteral("ALTER TABLE Earlier RENAME TO Customers")}));
    QVERIFY(!brvtest::SqliteFixture::createText(archiveDb, "Customers").contains(QStringLiteral("TestNote")));
    const QString archive = m_out->filePath(QStringLiteral("earlier.zip"));
    QVERIFY(run(QStringLiteral("zip"), QStringList{QStringLiteral("-q"), archive} + QDir(files).entryList(QDir::Files), files));

    // Accepted, and the order takes the field's default.
    newInstallation();
    QVERIFY(importArchive(archive).contains(QStringLiteral("Успешно загрузили")));
    QCOMPARE(m_db->rows("SELECT CustomID, CustNum, Customer, TestNote FROM Customers"), QStringList{"1|15|Иванов|нет"});
}

void TestOrderField::formLoadsAndSavesTheField()
{
    placeNoteWidget();
    QVERIFY(m_db->exec({"INSERT INTO Customers (CustomID, CustNum, TestNote) VALUES (4, '15', 'особое')"}));
    {
        FCustom form(QStringLiteral("4"), false);
        auto *note = form.findChild<QLineEdit *>(QStringLiteral("TestNote"));
        QVERIFY(note);
        QCOMPARE(note->text(), QStringLiteral("особое"));
        note->setText(QStringLiteral("срочно"));
        QCOMPARE(form.orderFormData().header.value(QStringLiteral("TestNote")), QStringLiteral("срочно"));
        form.ApplyChanges();
    }
    QCOMPARE(m_db->rows("SELECT CustNum, TestNote FROM Customers WHERE CustomID = 4"), QStringList{"15|срочно"});

    // A new order opens with the column's default, and keeps it when nothing is typed there.
    const QString id = brv::createOrder();
    FCustom form(id, true);
    QCOMPARE(form.findChild<QLineEdit *>(QStringLiteral("TestNote"))->text(), QStringLiteral("нет"));
    form.CustNum->setText(QStringLiteral("16"));
    form.ApplyChanges();
    QCOMPARE(m_db->rows(QStringLiteral("SELECT CustNum, TestNote FROM Customers WHERE CustomID = %1").arg(id)),
             QStringList{"16|нет"});
}

void TestOrderField::formBringsAnEarlierDatabaseUpToDate()
{
    // An orders database the start could not bring up to date (busy then) gains the column when
    // an order is opened, and the field is written with the others.
    placeNoteWidget();
    remakeCustomers(QLatin1String(kEarlierCustomers));
    QVERIFY(m_db->exec({"INSERT INTO Customers (CustomID, CustNum) VALUES (4, '15')"}));
    FCustom form(QStringLiteral("4"), false);
    auto *note = form.findChild<QLineEdit *>(QStringLiteral("TestNote"));
    QCOMPARE(note->text(), QStringLiteral("нет"));
    note->setText(QStringLiteral("срочно"));
    form.ApplyChanges();
    QCOMPARE(m_db->rows("SELECT CustNum, TestNote FROM Customers WHERE CustomID = 4"), QStringList{"15|срочно"});
}

QTEST_MAIN(TestOrderField)
#include "tst_orderfield.moc"
