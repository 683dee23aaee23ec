// Numbers in the cutting program's working database that no cell of its tables could hold:
// counts and sizes past 32 bits, counts above a row's bound, values that are no numbers. The
// real main window opens on the file and the real engine is asked to cut it: the row is
// named (table, row, column and the value as stored) before anything is nested, never cut
// as a wrapped number or skipped, and the file stays as it was. Sound values at the bounds
// are cut as they stand.

#include "cutting/ui/tests/cuttingtesthelpers.h"

#include "cutting/core/cuttingengine.h"
#include "cutting/ui/cuttingtabs.h"
#include "cutting/ui/diagramviews.h"
#include "tests/corpus/corpuschecks.h"
#include "tests/support/dialoganswerer.h"

#include <QAbstractButton>
#include <QAction>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QSqlQuery>
#include <QStandardItemModel>

using brvtest::DialogAnswerer;
using brvtest::SqliteFixture;
using namespace cuttingtest;

namespace {

const QString kSheet = QStringLiteral(
    "INSERT INTO Lists(Nmb,Material,X,Y,Cnt,Left,Rigth,Top,Bottom,Description) VALUES(1,0,2800,2070,%1,%2,10,10,10,'лист');");
const QString kPart = QStringLiteral(
    "INSERT INTO Parts(Nmb,Material,X,Y,Cnt,Rotate,Description) VALUES(%1,%2,%3,%4,%5,%6,'%7');");

QString sheet(const QString &count = QStringLiteral("5"), const QString &left = QStringLiteral("10"))
{
    return kSheet.arg(count, left);
}

QString part(int row, const QString &x, const QString &y, const QString &count, const QString &name,
             const QString &material = QStringLiteral("0"), const QString &rotate = QStringLiteral("1"))
{
    return kPart.arg(row).arg(material, x, y, count, rotate, name);
}

} // namespace

class TestCuttingValues : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void valueBeyondItsColumnIsNamed_data();
    void valueBeyondItsColumnIsNamed();
    void keyPastThirtyTwoBitsIsNoSetting();
    void stockKeyPastThirtyTwoBitsIsNotReused();
    void settingStoredAsRealIsItsChoice();
    void engineNamesWhatTheSqlTableHolds();

private:
    std::unique_ptr<brvtest::TestEnv> m_env;
    std::unique_ptr<MainWindow> m_window;
};

void TestCuttingValues::init()
{
    QVERIFY(freshFolder(m_env));
}

void TestCuttingValues::cleanup()
{
    closeAll(m_window, m_env);
}

void TestCuttingValues::valueBeyondItsColumnIsNamed_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("message"); // what the run says (empty: it cuts)
    QTest::addColumn<int>("pieces");      // parts laid when it cuts

    const QString parts = QStringLiteral("Раскрой невозможен: в таблице деталей, строка %1, столбец «%2»: ");
    const QString sheets = QStringLiteral("Раскрой невозможен: в таблице листов, строка %1, столбец «%2»: ");
    const QString beyond = QStringLiteral("значение «%1» вне допустимых пределов (от %2 до %3)");
    QTest::newRow("count past 32 bits")
        << QStringList{sheet(), part(1, "600", "400", "4294967301", "полка")}
        << parts.arg(1).arg("Кол-во") + beyond.arg("4294967301").arg(0).arg(10000) << 0;
    QTest::newRow("length past 32 bits")
        << QStringList{sheet(), part(1, "4294967796", "400", "2", "полка")}
        << parts.arg(1).arg("X") + beyond.arg("4294967796").arg(0).arg(99999) << 0;
    // 15,000 shelves and 2 sides: the shelves are named, not dropped while the sides are cut.
    QTest::newRow("count above a row")
        << QStringList{sheet(), part(1, "400", "300", "2", "бок"), part(2, "560", "300", "15000", "полка")}
        << parts.arg(2).arg("Кол-во") + beyond.arg("15000").arg(0).arg(10000) << 0;
    // Every row beyond its column is named, the first five in full.
    QStringList many{sheet("4294967297")};
    for (int i = 1; i <= 7; ++i)
        many << part(i, "600", "400", "15000", "полка");
    QTest::newRow("several rows beyond")
        << many
        << sheets.arg(1).arg("Кол-во") + beyond.arg("4294967297").arg(0).arg(10000) + QStringLiteral(";\nв таблице деталей, строка 1")
        << 0;
    QTest::newRow("negative count") << QStringList{sheet(), part(1, "600", "400", "-3", "полка")}
                                    << parts.arg(1).arg("Кол-во") + beyond.arg("-3").arg(0).arg(10000) << 0;
    QTest::newRow("material past 32 bits")
        << QStringList{sheet(), part(1, "600", "400", "2", "полка", "4294967296")}
        << parts.arg(1).arg("Материал") + beyond.arg("4294967296").arg(-2147483648LL).arg(2147483647) << 0;
    QTest::newRow("rotation past 32 bits")
        << QStringList{sheet(), part(1, "600", "400", "2", "полка", "0", "4294967296")}
        << parts.arg(1).arg("Вращение") + beyond.arg("4294967296").arg(-2147483648LL).arg(2147483647) << 0;
    QTest::newRow("size as words") << QStringList{sheet(), part(1, "'широкая'", "400", "2", "полка")}
                                   << parts.arg(1).arg("X") + QStringLiteral("значение «широкая» не число") << 0;
    QTest::newRow("size far beyond a double's integers")
        << QStringList{sheet(), part(1, "1e300", "400", "2", "полка")}
        << parts.arg(1).arg("X") + beyond.arg("1e+300").arg(0).arg(99999) << 0;
    QTest::newRow("sheets past 32 bits")
        << QStringList{sheet("4294967297"), part(1, "600", "400", "2", "полка")}
        << sheets.arg(1).arg("Кол-во") + beyond.arg("4294967297").arg(0).arg(10000) << 0;
    QTest::newRow("trim past 32 bits")
        << QStringList{sheet("5", "4294967306"), part(1, "600", "400", "2", "полка")}
        << sheets.arg(1).arg("Подрез слева") + beyond.arg("4294967306").arg(0).arg(99999) << 0;
    QTest::newRow("negative trim") << QStringList{sheet("5", "-500"), part(1, "600", "400", "2", "полка")}
                                   << sheets.arg(1).arg("Подрез слева") + beyond.arg("-500").arg(0).arg(99999) << 0;
    // At the bounds and with a fraction handed over by the order program: cut as stored.
    QTest::newRow("count at a row's bound")
        << QStringList{"INSERT INTO Lists(Nmb,Material,X,Y,Cnt) VALUES(1,0,2800,2070,40);",
                       part(1, "100", "100", "10000", "брусок")}
        << QString() << 10000;
    QTest::newRow("fractional size") << QStringList{sheet(), part(1, "596.5", "400", "2", "полка")} << QString() << 2;
}

void TestCuttingValues::valueBeyondItsColumnIsNamed()
{
    QFETCH(QStringList, rows);
    QFETCH(QString, message);
    QFETCH(int, pieces);
    const QString path = workDb(*m_env);
    QVERIFY(SqliteFixture::create(path, cutting::workTableStatements() + rows));
    const QStringList before = SqliteFixture::contents(path);
    QElapsedTimer timer;
    timer.start();
    QVERIFY(corpus::PeakMemory::start());
    const qint64 base = corpus::PeakMemory::nowMegabytes();
    {
        DialogAnswerer answers;
        answers.always(QMessageBox::Ok);
        m_window = openWindow(*m_env);
        QCOMPARE(answers.texts(), QStringList());
    }
    MainWindow &w = *m_window;
    // The sums of areas add no row beyond its column either: it is named instead.
    if (!message.isEmpty()) {
        DialogAnswerer answers;
        answers.always(QMessageBox::Ok);
        QTest::mouseClick(w.findChild<QAbstractButton *>("getSquare"), Qt::LeftButton);
        QCOMPARE(answers.count(), 1);
        const QString wrong = message.mid(message.indexOf(QStringLiteral(": ")) + 2);
        QVERIFY2(answers.texts().value(0).startsWith(QStringLiteral("Суммы не подсчитаны: ") + wrong),
                 qPrintable(answers.texts().value(0)));
    }
    {
        DialogAnswerer answers;
        answers.always(QMessageBox::Ok);
        w.findChild<QAction *>("m_startCut")->trigger();
        if (message.isEmpty()) {
            QCOMPARE(answers.texts(), QStringList());
        } else {
            QCOMPARE(answers.count(), 1);
            QVERIFY2(answers.texts().value(0).startsWith(message), qPrintable(answers.texts().value(0)));
            if (rows.size() > 3) {
                QVERIFY2(answers.texts().value(0).contains(QStringLiteral("строка 4, столбец")), qPrintable(answers.texts().value(0)));
                QVERIFY2(!answers.texts().value(0).contains(QStringLiteral("строка 5, столбец")), qPrintable(answers.texts().value(0)));
                QVERIFY2(answers.texts().value(0).contains(QStringLiteral("и еще строк с недопустимыми значениями: 3.\nИсправьте "
                                                                          "эти строки")),
                         qPrintable(answers.texts().value(0)));
            }
            QVERIFY2(corpus::speaksRussian(answers.texts().value(0)), qPrintable(answers.texts().value(0)));
        }
    }
    const qint64 peak = corpus::PeakMemory::peakMegabytes() - base;
    QVERIFY2(peak < 400, qPrintable(QString::number(peak)));
    qInfo("%s: %lld ms, %lld MB", QTest::currentDataTag(), qint64(timer.elapsed()), peak);
    // Nothing nested on a refusal; every part laid when it cuts.
    QCOMPARE(w.sheetsView->isEmpty(), !message.isEmpty());
    if (message.isEmpty()) {
        QCOMPARE(w.sheetsView->sheetsScene()->pieces.size(), pieces);
        QCOMPARE(w.progressBar->value(), 100);
    } else {
        QCOMPARE(w.progressBar->value(), 0);
    }
    {
        DialogAnswerer answers;
        answers.always(QMessageBox::Ok);
        QVERIFY(w.close());
    }
    QCOMPARE(SqliteFixture::contents(path), before);
}

// A settings row whose key is 4294967297 is no setting of the five; it must not pass for
// key 1 (the calculation level) once cut to 32 bits.
void TestCuttingValues::keyPastThirtyTwoBitsIsNoSetting()
{
    const QString path = workDb(*m_env);
    QVERIFY(SqliteFixture::create(path, cutting::workTableStatements()
                                            + QStringList{"INSERT INTO Settings(Nmb,Value) VALUES(4294967297,'2');",
                                                          "INSERT INTO Settings(Nmb,Value) VALUES(4294967298,'9');"}));
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    m_window = openWindow(*m_env);
    QCOMPARE(answers.texts(), QStringList());
    QCOMPARE(cutting::calculationLevel(), 1);
    QCOMPARE(cutting::firstCutSetting(), 0);
}

// A level stored as the real 2.0 (another tool's writing) is the choice 2, not 0; 1.5 is no
// choice and is named.
void TestCuttingValues::settingStoredAsRealIsItsChoice()
{
    const QString path = workDb(*m_env);
    QVERIFY(SqliteFixture::create(path, cutting::workTableStatements()
                                            + QStringList{"INSERT INTO Settings(Nmb,Value) VALUES(1,2.0);",
                                                          "INSERT INTO Settings(Nmb,Value) VALUES(2,1.5);"}));
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    m_window = openWindow(*m_env);
    QCOMPARE(cutting::calculationLevel(), 2);
    QCOMPARE(cutting::firstCutSetting(), 0);
    QCOMPARE(answers.count(), 1);
    QVERIFY2(answers.texts().value(0).contains(QStringLiteral("первый пропил «1.5»")), qPrintable(answers.texts().value(0)));
}

// A stock row keyed 4294967296 (beside row 1): the next row typed takes the key after it, not
// 1 again (MAX+1 cut to 32 bits), so the close stores both rows and loses none.
void TestCuttingValues::stockKeyPastThirtyTwoBitsIsNotReused()
{
    const QString path = workDb(*m_env);
    QVERIFY(SqliteFixture::create(path, cutting::workTableStatements()
                                            + QStringList{"INSERT INTO Rests(Nmb,Material,X,Y,Cnt) VALUES(1,0,1000,500,1);",
                                                          "INSERT INTO Rests(Nmb,Material,X,Y,Cnt) VALUES(4294967296,0,900,500,1);"}));
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    m_window = openWindow(*m_env);
    MainWindow &w = *m_window;
    w.tabWidget->setCurrentIndex(2);
    QCoreApplication::processEvents();
    TabRests *stock = w.stockTab;
    QVERIFY(stock);
    QCOMPARE(stock->restsModel->rowCount(), 3);
    enterValue(stock->listsView, 2, 2, QStringLiteral("800"));
    QCOMPARE(cell(stock->restsModel, 2, 0), QStringLiteral("4294967297"));
    QVERIFY(w.close());
    QCOMPARE(answers.texts(), QStringList());
    QCOMPARE(SqliteFixture::rowTexts(path, "SELECT Nmb, X FROM Rests ORDER BY Nmb;"),
             QStringList({"1|1000", "4294967296|900", "4294967297|800"}));
}

// The engine read straight from the rows SQLite gives (64-bit integers, doubles, text), the
// way a table model holds them, without the window.
void TestCuttingValues::engineNamesWhatTheSqlTableHolds()
{
    const QString path = workDb(*m_env);
    QVERIFY(SqliteFixture::create(path, cutting::workTableStatements()
                                            + QStringList{sheet(), part(1, "400", "300", "2", "бок"),
                                                          part(2, "560", "300", "4294967301", "полка")}));
    QStandardItemModel sheets, parts;
    for (auto table : {std::make_pair(&sheets, "SELECT Nmb,Material,X,Y,Cnt,'',Left,Rigth,Top,Bottom,Description FROM Lists"),
                       std::make_pair(&parts, "SELECT Nmb,Material,X,Y,Cnt,Rotate,Description FROM Parts")}) {
        const QList<QVariantList> rows = SqliteFixture::rows(path, QString::fromLatin1(table.second));
        for (const QVariantList &row : rows) {
            QList<QStandardItem *> items;
            for (const QVariant &value : row) {
                auto *item = new QStandardItem;
                item->setData(value, Qt::DisplayRole);
                items << item;
            }
            table.first->appendRow(items);
        }
        table.first->appendRow(new QStandardItem); // the trailing row
    }
    QCOMPARE(parts.index(1, 4).data().toLongLong(), 4294967301LL);
    cutting::CuttingEngine engine(0, 0, 7);
    cutting::CuttingResult result;
    QVERIFY(!engine.run(sheets, parts, result));
    QVERIFY2(engine.problem().startsWith(QStringLiteral("Раскрой невозможен: в таблице деталей, строка 2, столбец «Кол-во»: "
                                                        "значение «4294967301» вне допустимых пределов (от 0 до 10000)")),
             qPrintable(engine.problem()));
    QVERIFY(result.pieces.isEmpty() && result.sheets.isEmpty());
}

QTEST_MAIN(TestCuttingValues)
#include "tst_cuttingvalues.moc"
