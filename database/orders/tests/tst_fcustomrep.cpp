// The report choice of the order form: the listed documents and their stored ticks, and the
// printing of the ticked ones with the recalculation and saving each needs.
#include "database/orders/fcustom.h"
#include "database/orders/fcustomrep.h"
#include "database/reports/orderreports.h"
#include "database/reports/reportframe.h"
#include "tests/support/databasefixture.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/plainpicture.h"
#include "database/data/globals.h"
#include "database/data/reportregistry.h"
#include "database/data/settingsaccess.h"

#include <QLineEdit>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using brvtest::DialogAnswerer;

namespace {

// Records the previews instead of showing them, with the number of saves of the order so far.
class RecordingOutput : public brv::ReportOutput
{
public:
    explicit RecordingOutput(const brvtest::DatabaseFixture &db) : m_db(db) {}
    void show(QWidget *, QPrinter::Orientation orientation, const QString &title,
              const std::function<void(QPrinter *)> &paint) override
    {
        shown << title + QLatin1Char('@') + m_db.value("SELECT COUNT(*) FROM SaveLog");
        if (!paintInto.isEmpty()) {
            QPrinter printer(QPrinter::ScreenResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOrientation(orientation);
            printer.setOutputFileName(QStringLiteral("%1/%2.pdf").arg(paintInto).arg(shown.size()));
            paint(&printer);
        }
    }
    QString paintInto; // when set, each report is also painted into a PDF file there
    QStringList shown;

private:
    const brvtest::DatabaseFixture &m_db;
};

} // namespace

class TestFCustomRep : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { brv::registerOrderReports(); }
    void init();
    void cleanup();
    void ticksListedAndStored();
    void escapeStoresTicks();
    void printTicked_data();
    void printTicked();
    void everyReportPrints();
    void unknownReportRefused();
    void reportsTheStartCouldNotList();
    void papersReadTheLogoThroughThePictureCheck_data();
    void papersReadTheLogoThroughThePictureCheck();

private:
    QScopedPointer<brvtest::DatabaseFixture> m_db;
    QScopedPointer<RecordingOutput> m_output;
};

void TestFCustomRep::init()
{
    m_db.reset(new brvtest::DatabaseFixture);
    QVERIFY(m_db->isValid());
    QVERIFY(m_db->exec({"DELETE FROM CurrentFirmService", "INSERT INTO Customers (CustomID, CustNum) VALUES (1, '15')",
                        "CREATE TEMP TABLE SaveLog(n INTEGER)",
                        "CREATE TEMP TRIGGER CountSaves AFTER UPDATE ON customers.Customers BEGIN "
                        "INSERT INTO SaveLog VALUES (1); END"}));
    QVERIFY(m_db->env().writeFile(QStringLiteral("Reports/contract1.html"), "<p>Договор %1</p>"));
    m_output.reset(new RecordingOutput(*m_db));
    brv::setReportOutput(m_output.data());
}

void TestFCustomRep::cleanup()
{
    brv::setReportOutput(nullptr);
    m_output.reset();
    m_db.reset();
}

void TestFCustomRep::ticksListedAndStored()
{
    QVERIFY(m_db->exec({"UPDATE CurrentReports SET HideRep = 1 WHERE RepName = 'reportPKO'"}));
    FCustom form(QStringLiteral("1"), false);
    {
        FCustomRep dialog(&form);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Выбор отчетов для печати"));
        QTableView *view = dialog.tableView;
        QCOMPARE(view->model()->rowCount(), 10);
        QVERIFY(view->isColumnHidden(0) && view->isColumnHidden(1));
        QCOMPARE(view->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Выб."));
        QCOMPARE(view->model()->data(view->model()->index(0, 3)).toString(), QStringLiteral("Приложение №1(Заказ-счет)"));
        dialog.show();
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("SelectAll")), Qt::LeftButton);
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("Close")), Qt::LeftButton);
    }
    QCOMPARE(m_db->rows("SELECT RepName FROM CurrentReports WHERE Ch = 0"), QStringList{"reportPKO"});
    {
        FCustomRep dialog(&form);
        QCOMPARE(dialog.tableView->model()->data(dialog.tableView->model()->index(9, 2), Qt::EditRole).toInt(), 1);
        dialog.show();
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("HideAll")), Qt::LeftButton);
        QVERIFY(dialog.close());
    }
    QCOMPARE(m_db->value("SELECT COUNT(*) FROM CurrentReports WHERE Ch = 1"), QStringLiteral("0"));
}

// Escape closes the choice as "Закрыть" does: the ticks are kept for the next print.
void TestFCustomRep::escapeStoresTicks()
{
    FCustom form(QStringLiteral("1"), false);
    {
        FCustomRep dialog(&form);
        dialog.show();
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("SelectAll")), Qt::LeftButton);
        QTest::keyClick(dialog.tableView, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
    }
    QCOMPARE(m_db->value("SELECT COUNT(*) FROM CurrentReports WHERE Ch = 0"), QStringLiteral("0"));
}

void TestFCustomRep::printTicked_data()
{
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<int>("saves");
    QTest::addColumn<bool>("recalculated");
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("specification and edge cards: one save before the first")
        << QStringList{"reportSpec", "reportCustomWrk"}
        << QStringList{"Спецификация на материалы@1", "Кромочные карты@1"} << 1 << true << QStringList();
    QTest::newRow("receipt and act: the form as it stands, no save")
        << QStringList{"reportPKO", "reportAct"} << QStringList{"Квитанция об оплате@0", "Акты выполненных работ@0"} << 0
        << false << QStringList();
    QTest::newRow("in list order, missing template skipped")
        << QStringList{"reportWrk", "reportSpecDet", "reportDogovor50", "reportZakazSchet"}
        << QStringList{"Приложение №1(Заказ-счет)@0", "Договор 50.50 (вариант 1)@0", "Наряды@0"} << 0 << true
        << QStringList{"Ошибка загрузки отчета"};
}

void TestFCustomRep::printTicked()
{
    QFETCH(QStringList, ticked);
    QFETCH(QStringList, shown);
    QFETCH(int, saves);
    QFETCH(bool, recalculated);
    QFETCH(QStringList, boxes);
    QStringList statements;
    for (const QString &name : ticked)
        statements << QStringLiteral("UPDATE CurrentReports SET Ch = 1 WHERE RepName = '%1'").arg(name);
    QVERIFY(m_db->exec(statements));
    FCustom form(QStringLiteral("1"), false);
    QVERIFY(m_db->exec({"INSERT INTO CustomerAccess (CustomID, Count, Price) VALUES (1, 1, 70)"}));
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    FCustomRep dialog(&form);
    dialog.show();
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("Print")), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(m_output->shown, shown);
    QCOMPARE(m_db->value("SELECT COUNT(*) FROM SaveLog").toInt(), saves);
    QCOMPARE(form.sumAccessories, recalculated ? 70.0 : 0.0);
    QCOMPARE(answers.titles(), boxes);
    QCOMPARE(m_db->value("SELECT COUNT(*) FROM CurrentReports WHERE Ch = 1").toInt(), ticked.size());
}

void TestFCustomRep::everyReportPrints()
{
    // A fresh settings file lists each report the program prints, with its sort and title.
    QStringList registered;
    for (const brv::ReportEntry &report : brv::registeredReports())
        registered << QStringLiteral("%1|%2|%3|0|0").arg(report.sort).arg(report.title, report.name);
    QCOMPARE(registered.size(), 11);
    QCOMPARE(m_db->rows("SELECT Srt,RepText,RepName,Ch,HideRep FROM CurrentReports ORDER BY RepID"), registered);
    for (int n = 2; n <= 4; ++n)
        QVERIFY(m_db->env().writeFile(QStringLiteral("Reports/contract%1.html").arg(n), "<p>Договор %1</p>"));
    m_output->paintInto = m_db->env().tempDir();
    FCustom form(QStringLiteral("1"), false);
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    FCustomRep dialog(&form);
    dialog.show();
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("SelectAll")), Qt::LeftButton);
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("Print")), Qt::LeftButton);
    QCOMPARE(m_output->shown,
             (QStringList{"Приложение №1(Заказ-счет)@0", "Приложение №2(Графика)@0", "Квитанция об оплате@0",
                          "Договор 50.50 (вариант 1)@0", "Договор 50.50 (вариант 2)@0", "Договор 50.50 (вариант 3)@0",
                          "Договор 50.50 (вариант 4)@0", "Спецификация на материалы@1", "Кромочные карты@1",
                          "Наряды@1", "Акты выполненных работ@1"}));
    QCOMPARE(answers.titles(), QStringList());
    for (int n = 1; n <= 11; ++n)
        QVERIFY2(QFileInfo(QStringLiteral("%1/%2.pdf").arg(m_output->paintInto).arg(n)).size() > 0, qPrintable(QString::number(n)));
}

// A listed report the program does not have is refused with a message naming it, instead of
// printing some other document; the other ticked reports print.
void TestFCustomRep::unknownReportRefused()
{
    QVERIFY(m_db->exec({"INSERT INTO CurrentReports (Srt,RepText,RepName,Ch,HideRep) VALUES (20,'Старый бланк','reportOld',1,0)",
                        "UPDATE CurrentReports SET Ch = 1 WHERE RepName = 'reportPKO'"}));
    for (int n = 1; n <= 4; ++n)
        QVERIFY(m_db->env().writeFile(QStringLiteral("Reports/contract%1.html").arg(n), "<p>Договор %1</p>"));
    FCustom form(QStringLiteral("1"), false);
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    FCustomRep dialog(&form);
    dialog.show();
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("Print")), Qt::LeftButton);
    QCOMPARE(m_output->shown, QStringList{"Квитанция об оплате@0"});
    QCOMPARE(answers.titles(), QStringList{"Печать отчетов"});
    QVERIFY(answers.texts().value(0).contains(QStringLiteral("«Старый бланк»")));
}

// A report the program gained since the settings database was made, which the start could not
// list (another program was writing the file), is listed when the print window opens; while the
// file still cannot take its row, the window says which papers it cannot offer, and why.
void TestFCustomRep::reportsTheStartCouldNotList()
{
    QVERIFY(m_db->exec({"DELETE FROM CurrentReports WHERE RepName = 'reportAct'"}));
    FCustom form(QStringLiteral("1"), false);
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other program"));
        other.setDatabaseName(m_db->settings());
        QVERIFY(other.open());
        QSqlQuery writing(other);
        QVERIFY(writing.exec(QStringLiteral("BEGIN IMMEDIATE")));
        // The window waits for the other program as long as its connection does; not here.
        QVERIFY(m_db->exec({"PRAGMA busy_timeout = 50"}));
        DialogAnswerer answers;
        answers.always(QMessageBox::Ok);
        {
            FCustomRep dialog(&form);
            QCOMPARE(dialog.tableView->model()->rowCount(), 10);
        }
        QCOMPARE(answers.titles(), QStringList{"Выбор отчетов для печати"});
        const QString said = answers.texts().value(0);
        QVERIFY2(said.startsWith(QStringLiteral("В список отчетов не добавлены: «Акты выполненных работ».")), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("файл занят другой программой")), qPrintable(said));
        QVERIFY(writing.exec(QStringLiteral("ROLLBACK")));
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other program"));
    DialogAnswerer answers;
    {
        FCustomRep dialog(&form);
        QAbstractItemModel *list = dialog.tableView->model();
        QCOMPARE(list->rowCount(), 11);
        QCOMPARE(list->data(list->index(10, 3)).toString(), QStringLiteral("Акты выполненных работ"));
    }
    QCOMPARE(answers.count(), 0);
    QCOMPARE(m_db->rows("SELECT Ch || '|' || HideRep FROM CurrentReports WHERE RepName = 'reportAct'"), QStringList{"0|0"});
}

void TestFCustomRep::papersReadTheLogoThroughThePictureCheck_data()
{
    QTest::addColumn<QByteArray>("logo"); // as stored in the settings database
    QTest::addColumn<QString>("refusal"); // "" when the papers print it
    QTest::newRow("a logo of 2000 x 1000") << brvtest::plainPng(2000, 1000) << QString();
    QTest::newRow("a sound logo of 8200 x 8200") << brvtest::plainPng(8200, 8200)
                                                 << QStringLiteral("изображение слишком велико: 8200 × 8200 точек");
    QTest::newRow("a sound logo of 23,000 x 23,000 in 1.5 MB")
        << brvtest::plainPng(23000, 23000) << QStringLiteral("изображение слишком велико: 23000 × 23000 точек");
    QByteArray damaged = brvtest::plainPng(200, 100);
    damaged.replace(60, 40, QByteArray(40, 'x'));
    QTest::newRow("a damaged logo") << damaged << QStringLiteral("файл не является изображением или поврежден");
}

// The order's papers with the firm's logo ("Приложение №1" and "Приложение №2") read it from
// the settings database through the picture check, once per paper: a logo past the check's
// bound is never decoded (a 1.5 MB PNG of 23,000 x 23,000 points took 2.2 GB and 9 s for
// each preview and print), the paper prints without it and says why.
void TestFCustomRep::papersReadTheLogoThroughThePictureCheck()
{
    QFETCH(QByteArray, logo);
    QFETCH(QString, refusal);
    {
        QSqlQuery store(QSqlDatabase::database(brv::settingsDbPath()));
        QVERIFY(store.exec(QStringLiteral("DELETE FROM CurrentFirm")));
        QVERIFY(store.prepare(QStringLiteral("INSERT INTO CurrentFirm (FirmID, FName, PictureData) VALUES (1, 'Мебель', ?)")));
        store.addBindValue(logo);
        QVERIFY(store.exec());
    }
    brv::setFirmLogo(brv::firmLogoData()); // as the program reads it at its start
    QVERIFY(m_db->exec({"UPDATE CurrentReports SET Ch = 1 WHERE RepName IN ('reportZakazSchet', 'reportGraphic')"}));
    m_output->paintInto = m_db->env().tempDir();
    FCustom form(QStringLiteral("1"), false);
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    FCustomRep dialog(&form);
    dialog.show();
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("Print")), Qt::LeftButton);
    QCOMPARE(m_output->shown, (QStringList{"Приложение №1(Заказ-счет)@0", "Приложение №2(Графика)@0"}));
    const QString said = QStringLiteral("Документ будет напечатан без логотипа фирмы: %1.").arg(refusal);
    const QStringList boxes = refusal.isEmpty() ? QStringList() : QStringList{said, said};
    QCOMPARE(answers.texts(), boxes);
    // The logo is the papers' only picture: in the PDFs exactly when it passed the check.
    for (int n = 1; n <= 2; ++n) {
        QProcess list;
        list.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), QStringLiteral("%1/%2.pdf").arg(m_output->paintInto).arg(n)});
        QVERIFY(list.waitForFinished(30000));
        const int images = QString::fromUtf8(list.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size() - 2;
        QCOMPARE(images > 0, refusal.isEmpty());
    }
}

QTEST_MAIN(TestFCustomRep)
#include "tst_fcustomrep.moc"
