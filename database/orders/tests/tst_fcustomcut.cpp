// The cutting hand-over: the panel materials of an order's parts marked for cutting, and
// the parts of each ticked material reaching a stand-in cutting program through Cutting.db.
#include "database/orders/fcustom.h"
#include "tests/support/patience.h"
#include "database/orders/fcustomcut.h"
#include "tablekit/universaldelegate.h"
#include "tests/support/databasefixture.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/sqlitefixture.h"

#include <QFile>
#include <memory>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QMessageBox>
#include <QtTest>

#include <sys/prctl.h>
#include <sys/wait.h>

using brvtest::DialogAnswerer;

namespace {

// Appends the parts it was started on, then a separator line, to cutting.log; its process
// number goes to cutting.pids.
const char kCutting[] = R"(#!/bin/sh
dir=$(dirname "$0")
echo $$ >> "$dir/cutting.pids"
sqlite3 -separator '|' "$dir/Cutting.db" "SELECT Nmb,Material,X,Y,Cnt,Rotate,Description FROM Parts ORDER BY Nmb" >> "$dir/cutting.log"
echo "--" >> "$dir/cutting.log"
if [ -f "$dir/hold" ]; then
  while [ ! -f "$dir/release" ]; do sleep 0.05; done
fi
)";

// The cutting program's library: the order's three materials, in another order than the
// order lists them (the position counts, by ascending Nmb).
const QStringList kLibrary{"INSERT INTO Materials (Nmb, Name, Cutwidth) VALUES (4, 'ЛДСП белый', 4)",
                           "INSERT INTO Materials (Nmb, Name, Cutwidth) VALUES (2, 'ЛДСП Белый', 4)",
                           "INSERT INTO Materials (Nmb, Name, Cutwidth) VALUES (1, 'МДФ О''Нил', 3)"};
const char kMaterials[] = "CREATE TABLE Materials(Nmb INTEGER PRIMARY KEY,Name TEXT,Cutwidth INTEGER,Color TEXT,"
                          "Texture TEXT,Cache BLOB)";

} // namespace

class TestFCustomCut : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void materialsListed();
    void nothingTicked();
    void oneMaterialExported();
    void everyTickedMaterialReachesCutting();
    void endedButUnreapedProgramLetsTheNextStart();
    void failedExportStartsNothing();
    void materialMissingFromLibrary();
    void quittingWhileMaterialsWaitSaysSo();
    void valuesBeyondARowAreRefused_data();
    void valuesBeyondARowAreRefused();
    void orderFormOpensDialogOnlyWithParts_data();
    void orderFormOpensDialogOnlyWithParts();

private:
    QStringList cuttingRuns() const;
    bool makeLibrary(const QStringList &extra = {});
    void tick(FCustomCut &dialog, int row);
    // Ticks the rows one after the other, then clicks "Раскрой".
    void startCutting(FCustomCut &dialog, const QList<int> &rows = {});
    QScopedPointer<brvtest::DatabaseFixture> m_db;
};

void TestFCustomCut::init()
{
    m_db.reset(new brvtest::DatabaseFixture);
    QVERIFY(m_db->isValid());
    QVERIFY(m_db->env().writeProgram(QStringLiteral("BrvCutting"), kCutting));
    QVERIFY(m_db->exec({
        "DELETE FROM CurrentFirmService",
        "INSERT INTO Customers (CustomID) VALUES (1), (2)",
        "INSERT INTO Price (PriceID, MName, ShpFlag) VALUES (1, 'ЛДСП Белый', 1), (2, 'ЛДСП белый', 0), (3, 'МДФ О''Нил', 0)",
        "INSERT INTO CustomerNSItems (CustomNSItemID, CustomID, ItemSort, Cnt) VALUES (70, 1, 2, 3), (71, 1, 1, 1), "
        "(72, 1, 3, 0), (80, 2, 1, 1)",
        "INSERT INTO CustomerNSItemDet (CustomID, CustomNSItemID, SortD, DCh, PriceID, DetName, XD, YD, DCnt) VALUES "
        "(1, 70, 1, 1, 1, 'Бок', 600, 400, 2), (1, 70, 2, 1, 3, 'Дверь', 700, 396, 1), (1, 70, 3, 0, 2, 'Задник', 1, 1, 1), "
        "(1, 71, 1, 1, 2, 'Полка', 500, 300, 1), (1, 71, 2, 1, 1, 'Пустая', 1, 1, 0), "
        "(1, 72, 1, 1, 3, 'Не заказана', 1, 1, 5), (2, 80, 1, 1, 3, 'Чужая', 1, 1, 1)"}));
}

void TestFCustomCut::cleanup()
{
    m_db.reset();
}

QStringList TestFCustomCut::cuttingRuns() const
{
    QFile log(m_db->env().path(QStringLiteral("cutting.log")));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    QStringList runs = QString::fromUtf8(log.readAll()).split(QStringLiteral("--\n"));
    runs.removeLast();
    return runs;
}

bool TestFCustomCut::makeLibrary(const QStringList &extra)
{
    return brvtest::SqliteFixture::create(m_db->env().path(QStringLiteral("Cutting.db")),
                                          QStringList{kMaterials} + kLibrary + extra);
}

void TestFCustomCut::tick(FCustomCut &dialog, int row)
{
    // A click on the check box painted in the middle of the cell.
    QTableView *view = dialog.tableView;
    const QRect rect = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    QCOMPARE(view->model()->data(view->model()->index(row, 0), Qt::EditRole).toInt(), 1);
}

void TestFCustomCut::startCutting(FCustomCut &dialog, const QList<int> &rows)
{
    for (const int row : rows)
        tick(dialog, row);
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("StartCutting")), Qt::LeftButton);
}

void TestFCustomCut::materialsListed()
{
    FCustomCut dialog(QStringLiteral("1"));
    QVERIFY(dialog.materialsFound);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Выбор материалов для раскроя"));
    QCOMPARE(dialog.materialNames, (QStringList{"ЛДСП белый", "ЛДСП Белый", "МДФ О'Нил"}));
    QCOMPARE(dialog.tableView->model()->rowCount(), 3);
    QCOMPARE(dialog.tableView->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Название материала"));
    QCOMPARE(m_db->rows("SELECT DetName, CoverText, ShpFlag FROM CustomerNSItemDet WHERE CustomNSItemID = 70 ORDER BY SortD"),
             (QStringList{"Бок|ЛДСП Белый|1", "Дверь|МДФ О'Нил|0", "Задник|ЛДСП белый|0"}));
}

void TestFCustomCut::nothingTicked()
{
    FCustomCut dialog(QStringLiteral("1"));
    dialog.show();
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    startCutting(dialog);
    QCOMPARE(answers.titles(), QStringList{"Не выбраны материалы для раскроя"});
    QVERIFY(!QFile::exists(m_db->env().path(QStringLiteral("Cutting.db"))));
}

void TestFCustomCut::oneMaterialExported()
{
    QVERIFY(makeLibrary({"CREATE TABLE Parts(Nmb INTEGER PRIMARY KEY,Material INTEGER,X INTEGER,"
                         "Y INTEGER,Cnt INTEGER, Rotate INTEGER,Description TEXT)",
                         "INSERT INTO Parts VALUES (7, 1, 1, 1, 1, 1, 'старая')"}));
    FCustomCut dialog(QStringLiteral("1"));
    dialog.show();
    startCutting(dialog, {1});
    QVERIFY(dialog.isVisible());
    // "ЛДСП Белый" is the library's second material.
    QTRY_COMPARE_WITH_TIMEOUT(cuttingRuns(), QStringList{"1|1|600|400|6|0|Бок\n"}, brvtest::kPatienceMs);
    QVERIFY(brvtest::SqliteFixture::tables(m_db->env().path(QStringLiteral("Cutting.db"))).contains(QStringLiteral("Lists")));
}

// Each material reaches its own run as that material of the library. The user is told at
// the start which materials follow and when each opens, in one box over the choice dialog
// (within reach while that dialog is modal), which OK closes and which goes with the dialog.
void TestFCustomCut::everyTickedMaterialReachesCutting()
{
    QVERIFY(makeLibrary());
    auto notes = [] {
        QList<QMessageBox *> found;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->objectName() == QLatin1String("cuttingQueueNote") && window->isVisible())
                found << qobject_cast<QMessageBox *>(window);
        }
        return found;
    };
    const QStringList runs{"1|2|500|300|1|0|Полка\n", "1|1|600|400|6|0|Бок\n", "1|0|700|396|3|0|Дверь\n"};
    auto dialog = std::make_unique<FCustomCut>(QStringLiteral("1"));
    dialog->show();
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("SelectAll")), Qt::LeftButton);
    startCutting(*dialog);
    QTRY_COMPARE_WITH_TIMEOUT(cuttingRuns(), runs, brvtest::kPatienceMs);
    QCOMPARE(notes().size(), 1);
    QMessageBox *note = notes().value(0);
    QCOMPARE(note->parentWidget(), dialog.get());
    QCOMPARE(note->windowModality(), Qt::NonModal);
    QCOMPARE(note->text(), QStringLiteral("Материалы раскраиваются по очереди, каждый в своём окне программы раскроя: "
                                          "сначала «ЛДСП белый», затем «ЛДСП Белый», «МДФ О'Нил».\nОкно раскроя "
                                          "следующего материала откроется, когда вы закроете окно предыдущего."));
    // The next hand-over says it in the same box.
    startCutting(*dialog);
    QTRY_COMPARE_WITH_TIMEOUT(cuttingRuns(), runs + runs, brvtest::kPatienceMs);
    QCOMPARE(notes().size(), 1);
    QTest::mouseClick(notes().value(0)->button(QMessageBox::Ok), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(notes().size(), 0, brvtest::kPatienceMs);
    // Left open, it goes with its dialog: nothing of the hand-over outlives the form.
    startCutting(*dialog);
    QTRY_COMPARE_WITH_TIMEOUT(cuttingRuns().size(), 9, brvtest::kPatienceMs);
    QCOMPARE(notes().size(), 1);
    dialog.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(notes().size(), 0);
    for (QWidget *window : QApplication::topLevelWidgets())
        QVERIFY2(window->objectName() != QLatin1String("cuttingQueueNote"), "a note outlived its dialog");
    QVERIFY(brv::cuttingQueueNote({QStringLiteral("ЛДСП")}).isEmpty());
}

void TestFCustomCut::endedButUnreapedProgramLetsTheNextStart()
{
    // This process adopts the programs it starts detached, and reaps none of them: an
    // ended program stays a zombie, which still answers a signal probe.
    QVERIFY(makeLibrary());
    QCOMPARE(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    FCustomCut dialog(QStringLiteral("1"));
    dialog.show();
    startCutting(dialog, {0, 1});
    QTRY_COMPARE_WITH_TIMEOUT(cuttingRuns().size(), 2, brvtest::kPatienceMs);
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    QFile pids(m_db->env().path(QStringLiteral("cutting.pids")));
    QVERIFY(pids.open(QIODevice::ReadOnly));
    const QList<QByteArray> started = pids.readAll().split('\n');
    QVERIFY(started.size() >= 2);
    // The first program had ended without being reaped when the second was started.
    const pid_t first = pid_t(started.first().toInt());
    siginfo_t info{};
    QCOMPARE(::waitid(P_PID, id_t(first), &info, WEXITED | WNOHANG | WNOWAIT), 0);
    QCOMPARE(info.si_pid, first);
    for (const QByteArray &pid : started) {
        if (!pid.isEmpty())
            ::waitpid(pid_t(pid.toInt()), nullptr, 0);
    }
    QCOMPARE(cuttingRuns(), (QStringList{"1|2|500|300|1|0|Полка\n", "1|1|600|400|6|0|Бок\n"}));
}

void TestFCustomCut::failedExportStartsNothing()
{
    // Parts without a name cannot be stored in this Cutting.db: that material is not handed over.
    QVERIFY(m_db->exec({"UPDATE CustomerNSItemDet SET DetName = NULL WHERE DetName = 'Полка'"}));
    QVERIFY(makeLibrary({"CREATE TABLE Parts(Nmb INTEGER PRIMARY KEY,Material INTEGER,X INTEGER,"
                         "Y INTEGER,Cnt INTEGER, Rotate INTEGER,Description TEXT NOT NULL)"}));
    FCustomCut dialog(QStringLiteral("1"));
    dialog.show();
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    startCutting(dialog, {0, 1});
    QCOMPARE(answers.texts(), QStringList{"Не смогли выполнить SQL запрос:"});
    QTRY_COMPARE_WITH_TIMEOUT(cuttingRuns(), QStringList{"1|1|600|400|6|0|Бок\n"}, brvtest::kPatienceMs);
}

// A material the cutting program's library does not name is said before anything is
// written, and its parts go to no run as another material; the other ticked ones go on.
void TestFCustomCut::materialMissingFromLibrary()
{
    QVERIFY(brvtest::SqliteFixture::create(m_db->env().path(QStringLiteral("Cutting.db")),
                                           {kMaterials, kLibrary.at(1),
                                            "CREATE TABLE Parts(Nmb INTEGER PRIMARY KEY,Material INTEGER,X INTEGER,"
                                            "Y INTEGER,Cnt INTEGER, Rotate INTEGER,Description TEXT)",
                                            "INSERT INTO Parts VALUES (7, 1, 1, 1, 1, 1, 'старая')"}));
    FCustomCut dialog(QStringLiteral("1"));
    dialog.show();
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    startCutting(dialog, {0, 1});
    QTRY_COMPARE_WITH_TIMEOUT(cuttingRuns(), QStringList{"1|0|600|400|6|0|Бок\n"}, brvtest::kPatienceMs);
    QCOMPARE(answers.count(), 1);
    QVERIFY2(answers.texts().value(0).startsWith("В библиотеке материалов программы раскроя нет материала «ЛДСП белый»."),
             qPrintable(answers.texts().value(0)));

    // With no library at all, nothing is written and nothing started.
    QFile::remove(m_db->env().path(QStringLiteral("cutting.log")));
    QVERIFY(QFile::remove(m_db->env().path(QStringLiteral("Cutting.db"))));
    QVERIFY(brvtest::SqliteFixture::create(m_db->env().path(QStringLiteral("Cutting.db")),
                                           {"CREATE TABLE Parts(Nmb INTEGER PRIMARY KEY,Material INTEGER,X INTEGER,"
                                            "Y INTEGER,Cnt INTEGER, Rotate INTEGER,Description TEXT)",
                                            "INSERT INTO Parts VALUES (7, 1, 1, 1, 1, 1, 'старая')"}));
    QVERIFY(!brv::exportCuttingParts(QStringLiteral("1"), QStringLiteral("ЛДСП Белый")));
    QCOMPARE(answers.count(), 2);
    QCOMPARE(brvtest::SqliteFixture::rowTexts(m_db->env().path(QStringLiteral("Cutting.db")), "SELECT Description FROM Parts"),
             QStringList{"старая"});
}

// The program ends while the cutting program of the first material runs and two more wait:
// the one running goes on, and the user hears which materials were not started.
void TestFCustomCut::quittingWhileMaterialsWaitSaysSo()
{
    QVERIFY(makeLibrary());
    QVERIFY(m_db->env().writeFile(QStringLiteral("hold"), ""));
    FCustomCut dialog(QStringLiteral("1"));
    dialog.show();
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("SelectAll")), Qt::LeftButton);
    startCutting(dialog);
    QTRY_COMPARE_WITH_TIMEOUT(cuttingRuns().size(), 1, brvtest::kPatienceMs);
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec(); // ends at once, and says it is about to quit
    QCOMPARE(answers.texts(), QStringList{"Программа завершает работу: раскрой материалов «ЛДСП Белый», «МДФ О'Нил» не "
                                          "запущен.\nЗапустите его снова из бланка заказа."});
    // The first cutting program ends by itself afterwards, and nothing follows it.
    QFile pids(m_db->env().path(QStringLiteral("cutting.pids")));
    QVERIFY(pids.open(QIODevice::ReadOnly));
    const QByteArray first = pids.readAll().trimmed();
    QVERIFY(QFile::exists(QStringLiteral("/proc/") + QString::fromLatin1(first)));
    QVERIFY(m_db->env().writeFile(QStringLiteral("release"), ""));
    QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(QStringLiteral("/proc/") + QString::fromLatin1(first)), brvtest::kPatienceMs);
    QCoreApplication::processEvents();
    QCOMPARE(cuttingRuns(), QStringList{"1|2|500|300|1|0|Полка\n"});
}

void TestFCustomCut::valuesBeyondARowAreRefused_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message");
    // "Бок": 2 pieces per item, 3 items.
    QTest::newRow("count past 32 bits") << "UPDATE CustomerNSItemDet SET DCnt = 4294967298 WHERE DetName = 'Бок'"
                                        << "деталь «Бок», количество: значение «4294967298» вне допустимых пределов (от 1 до 10000)";
    QTest::newRow("count times items beyond a row")
        << "UPDATE CustomerNSItemDet SET DCnt = 5000 WHERE DetName = 'Бок'"
        << "деталь «Бок», количество (5000 шт. × 3 изделий): значение «15000» вне допустимых пределов (от 1 до 10000)";
    QTest::newRow("items past 32 bits") << "UPDATE CustomerNSItems SET Cnt = 4294967299 WHERE CustomNSItemID = 70"
                                        << "количество изделий: значение «4294967299» вне допустимых пределов (от 1 до 10000)";
    QTest::newRow("length past 32 bits") << "UPDATE CustomerNSItemDet SET XD = 4294967796 WHERE DetName = 'Бок'"
                                         << "деталь «Бок», размер X: значение «4294967796» вне допустимых пределов (от 0 до 99999)";
    QTest::newRow("negative width") << "UPDATE CustomerNSItemDet SET YD = -400 WHERE DetName = 'Бок'"
                                    << "деталь «Бок», размер Y: значение «-400» вне допустимых пределов (от 0 до 99999)";
    QTest::newRow("count as words") << "UPDATE CustomerNSItemDet SET DCnt = 'два' WHERE DetName = 'Бок'"
                                    << "деталь «Бок», количество: значение «два» не число";
    QTest::newRow("fractional count") << "UPDATE CustomerNSItemDet SET DCnt = 2.5 WHERE DetName = 'Бок'"
                                      << "деталь «Бок», количество: значение «2.5» не целое число";
}

// What the order holds beyond a row of the cutting program is named, and the material is
// not handed over: the parts the table had stay, and no run starts on a wrapped count.
void TestFCustomCut::valuesBeyondARowAreRefused()
{
    QFETCH(QString, change);
    QFETCH(QString, message);
    QVERIFY(m_db->exec({change}));
    QVERIFY(makeLibrary({"CREATE TABLE Parts(Nmb INTEGER PRIMARY KEY,Material INTEGER,X INTEGER,"
                         "Y INTEGER,Cnt INTEGER, Rotate INTEGER,Description TEXT)",
                         "INSERT INTO Parts VALUES (7, 1, 1, 1, 1, 1, 'старая')"}));
    const QString cutting = m_db->env().path(QStringLiteral("Cutting.db"));
    const QStringList before = brvtest::SqliteFixture::contents(cutting);
    FCustomCut dialog(QStringLiteral("1"));
    dialog.show();
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    startCutting(dialog, {1});
    QCOMPARE(answers.count(), 1);
    QVERIFY2(answers.texts().value(0).startsWith("Детали материала «ЛДСП Белый» не переданы на раскрой"),
             qPrintable(answers.texts().value(0)));
    QVERIFY2(answers.texts().value(0).contains(message), qPrintable(answers.texts().value(0)));
    QCOMPARE(brvtest::SqliteFixture::contents(cutting), before);
    QCOMPARE(cuttingRuns(), QStringList());
}

void TestFCustomCut::orderFormOpensDialogOnlyWithParts_data()
{
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("title");
    QTest::newRow("parts to cut") << "1" << "Выбор материалов для раскроя";
    QTest::newRow("nothing to cut") << "3" << "Нет деталей для раскроя";
}

void TestFCustomCut::orderFormOpensDialogOnlyWithParts()
{
    QFETCH(QString, order);
    QFETCH(QString, title);
    QVERIFY(m_db->exec({"INSERT INTO Customers (CustomID) VALUES (3)"}));
    FCustom form(order, false);
    form.show();
    DialogAnswerer answers;
    answers.reject();
    QTest::mouseClick(form.cutButton, Qt::LeftButton);
    QCOMPARE(answers.titles(), QStringList{title});
}

QTEST_MAIN(TestFCustomCut)
#include "tst_fcustomcut.moc"
