/*
 * Drives the FOperators dialog against real SQLite files and checks what ends up in the Operators
 * table. For each test, and for each data row, a new environment supplies the file paths,
 * prepare() fills the files and opens the connection, and only then is a dialog built. The
 * sequence tests run short text steps on the dialog while a DialogAnswerer replies to the message
 * boxes. The stored rows are read back after the dialog is destroyed, so they show what was saved
 * and not what the view held.
 */
#include "database/app/foperators.h"
#include "tests/support/patience.h"
#include "database/data/connections.h"
#include "database/data/globals.h"
#include "database/data/schemas.h"
#include "tablekit/mymodel.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/sqlitefixture.h"
#include "tests/support/tablesteps.h"
#include "tests/support/testenv.h"

#include <QPushButton>
#include <QTableView>
#include <QtTest>

using brvtest::DialogAnswerer;
using brvtest::SqliteFixture;

namespace {

// Rows come back in the same "key|number|name" form the tests use as input. A number that was
// never entered leaves nothing between the bars, as in "3||Анна". The ORDER BY keeps the
// comparison independent of the order in which rows were written.
QStringList operatorRows(const QString &file)
{
    return SqliteFixture::rowTexts(file, QStringLiteral("SELECT OperatorID, Nmb, Operator FROM Operators ORDER BY OperatorID"));
}

// Answers are used in list order, so each data row must name them in the order its boxes appear. A
// name outside the table gives QMessageBox::NoButton, so add a new button here before a row uses
// it.
void queueAnswers(DialogAnswerer &answers, const QStringList &list)
{
    static const QHash<QString, QMessageBox::StandardButton> buttons{
        {QStringLiteral("Yes"), QMessageBox::Yes},   {QStringLiteral("No"), QMessageBox::No},
        {QStringLiteral("Ok"), QMessageBox::Ok},     {QStringLiteral("Save"), QMessageBox::Save},
        {QStringLiteral("Discard"), QMessageBox::Discard},
    };
    for (const QString &a : list)
        answers.button(buttons.value(a));
}

} // namespace

// Qt Test finds init(), cleanup() and the _data function by name. prepare() sits outside the slots
// section so that it is not run as a test itself.
class TestFOperators : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void layoutAndModel();
    void actionSequences_data();
    void actionSequences();
    void operatorAtWorkKeepsItsPlace();

private:
    QScopedPointer<brvtest::TestEnv> m_env;
    QString m_settings, m_orders;
    void prepare(const QStringList &rows, const QStringList &extraSql = {});
};

// Qt Test calls this before every test function and again before every data row, so no row sees
// what an earlier one stored. Only the paths are chosen here; prepare() puts the tables in place.
void TestFOperators::init()
{
    m_env.reset(new brvtest::TestEnv);
    m_settings = m_env->path(QStringLiteral("settings.db"));
    m_orders = m_env->path(QStringLiteral("customers.db"));
}

// This also runs after a failed test. Order matters: databases are detached while their
// connections still exist, the connections are removed next, and the environment that supplied the
// paths goes last.
void TestFOperators::cleanup()
{
    for (const QString &c : brv::openedConnections())
        brv::detachAllDatabases(c, false);
    brv::removeAllConnections();
    m_env.reset();
}

// Each row needs three fields split by bars. The key and the number go into the SQL unquoted, so
// neither may be empty: "1|1|Иван" becomes VALUES (1, 1, 'Иван'). The extra statements run after
// the inserts, so they can rely on the rows being there.
void TestFOperators::prepare(const QStringList &rows, const QStringList &extraSql)
{
    QVERIFY(SqliteFixture::create(m_settings, {QStringLiteral("CREATE TABLE CurrentPath (Sort INTEGER PRIMARY KEY, Name TEXT, Description TEXT, Path TEXT)")}));
    QVERIFY(brv::createOrdersDatabase(m_orders, true)); // the real orders database, Operators empty
    QStringList sql;
    for (const QString &row : rows) {
        const QStringList v = row.split(QLatin1Char('|'));
        sql << QStringLiteral("INSERT INTO Operators VALUES (%1, %2, '%3')").arg(v[0], v[1], v[2]);
    }
    QVERIFY(SqliteFixture::create(m_orders, sql + extraSql));
    // The settings file is the main connection, and the orders database is attached to it, so it
    // has to be opened first.
    QVERIFY(brv::openDatabase(m_settings));
    brv::setSettingsDbPath(m_settings);
    brv::attachDatabase(m_settings, m_orders);
}

void TestFOperators::layoutAndModel()
{
    prepare({QStringLiteral("1|1|Иван"), QStringLiteral("2|2|Пётр")});
    FOperators dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("FOperators"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Список операторов"));
    QCOMPARE(dialog.size(), QSize(262, 352));
    auto *view = dialog.findChild<QTableView *>(QStringLiteral("tableView"));
    QVERIFY(view);
    QVERIFY(dialog.findChild<QPushButton *>(QStringLiteral("Close")));
    QCOMPARE(view->model()->rowCount(), 3); // two rows and the trailing row
    QVERIFY(view->isColumnHidden(0));
    QCOMPARE(view->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("№"));
    QCOMPARE(view->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Оператор"));
    // The trailing row already shows the key it would get: the stored keys end at 2, so it shows
    // 3.
    QCOMPARE(view->model()->data(view->model()->index(2, 0), Qt::EditRole).toString(), QStringLiteral("3"));
    QVERIFY(!(view->model()->flags(view->model()->index(0, 0)) & Qt::ItemIsEditable));
    QVERIFY(view->model()->flags(view->model()->index(0, 2)) & Qt::ItemIsEditable);
}

// Steps use zero-based view rows and columns: "type:0:2:Анна" enters a name in the first row,
// column 1 being the number and column 0 the hidden key. "button:Close" saves without asking,
// while "close" and "escape" ask first if there are edits. boxTexts lists every box expected, in
// order, and stillOpen is the dialog's state after the last step.
void TestFOperators::actionSequences_data()
{
    QTest::addColumn<QStringList>("initial");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("boxTexts");
    QTest::addColumn<bool>("stillOpen");

    const QStringList two{QStringLiteral("1|1|Иван"), QStringLiteral("2|2|Пётр")};
    const QString question = QStringLiteral("Были внесены изменения в список операторов.\nСохранить их?");
    const QString reallyDelete = QStringLiteral("Действительно хотите удалить выделенные строки?");
    const QString noRows = QStringLiteral("Нет выделенных строк для удаления из базы данных.");

    QTest::newRow("open then close writes nothing and asks nothing")
        << two << QStringList{"close"} << QStringList{} << two << QStringList{} << false;
    // Typing in trailing row 0 gives it key 1 and opens a new trailing row, which gets key 2. The
    // last step numbers only the first row, so Борис keeps an empty number.
    QTest::newRow("keys on an empty table are 1, 2")
        << QStringList{} << QStringList{"type:0:2:Анна", "type:1:2:Борис", "type:0:1:5", "button:Close"} << QStringList{}
        << QStringList{"1|5|Анна", "2||Борис"} << QStringList{} << false;
    QTest::newRow("new keys continue after the stored ones")
        << two << QStringList{"type:2:2:Анна", "button:Close"} << QStringList{}
        << (two + QStringList{"3||Анна"}) << QStringList{} << false;
    QTest::newRow("only cells selected: nothing to delete")
        << two << QStringList{"cell:0:2", "delete", "close"} << QStringList{"Ok"} << two << QStringList{noRows} << false;
    QTest::newRow("No to the delete question deletes nothing")
        << two << QStringList{"rows:0,1", "delete", "close"} << QStringList{"No"} << two << QStringList{reallyDelete}
        << false;
    QTest::newRow("deleted rows go when saved")
        << two << QStringList{"rows:0,1", "delete", "button:Close"} << QStringList{"Yes"} << QStringList{}
        << QStringList{reallyDelete} << false;
    QTest::newRow("deleted rows stay with Discard")
        << two << QStringList{"rows:0", "delete", "close"} << QStringList{"Yes", "Discard"} << two
        << QStringList{reallyDelete, question} << false;
    // Row 2 is the trailing row, so of the selected rows 1 and 2 only Пётр is removed.
    QTest::newRow("the trailing row is never deleted")
        << two << QStringList{"rows:1,2", "delete", "button:Close"} << QStringList{"Yes"}
        << QStringList{"1|1|Иван"} << QStringList{reallyDelete} << false;
    // The remaining row keeps key 2; keys are not handed out again when an unsaved row goes.
    QTest::newRow("a row added and deleted leaves nothing")
        << QStringList{} << QStringList{"type:0:2:Анна", "type:1:2:Борис", "rows:0", "delete", "button:Close"}
        << QStringList{"Yes"} << QStringList{"2||Борис"} << QStringList{reallyDelete} << false;
    // Clearing both the number and the name removes the row, with no delete question. In the next
    // case the number 2 is left, so the row stays with an empty name.
    QTest::newRow("emptying the last row queues its delete")
        << two << QStringList{"clear:1:1", "clear:1:2", "button:Close"} << QStringList{}
        << QStringList{"1|1|Иван"} << QStringList{} << false;
    QTest::newRow("text left in another column keeps the row")
        << two << QStringList{"clear:1:2", "button:Close"} << QStringList{}
        << QStringList{"1|1|Иван", "2|2|"} << QStringList{} << false;
    QTest::newRow("close button asks and Save writes")
        << two << QStringList{"type:0:2:Олег", "close"} << QStringList{"Save"}
        << QStringList{"1|1|Олег", "2|2|Пётр"} << QStringList{question} << false;
    QTest::newRow("Discard drops typed rows")
        << two << QStringList{"type:2:2:Анна", "close"} << QStringList{"Discard"} << two << QStringList{question}
        << false;
    QTest::newRow("Escape with edits asks the question")
        << two << QStringList{"type:0:2:Олег", "escape"} << QStringList{"Save"}
        << QStringList{"1|1|Олег", "2|2|Пётр"} << QStringList{question} << false;
    QTest::newRow("Escape without edits closes at once")
        << two << QStringList{"escape"} << QStringList{} << two << QStringList{} << false;
    // The save is all or nothing: the refused update of row 0 also keeps the new row for Анна out
    // of the table.
    QTest::newRow("a failing save writes nothing and keeps the dialog")
        << two << QStringList{"type:2:2:Анна", "type:0:2:сбой", "button:Close"} << QStringList{"Ok"} << two
        << QStringList{QStringLiteral("Не смогли выполнить SQL запрос:")} << true;
    // Only the refused name is typed again. Анна is still stored with key 3, which shows that the
    // failed save did not drop the pending insert.
    QTest::newRow("after a failed save the edits are still there to save")
        << two << QStringList{"type:2:2:Анна", "type:0:2:сбой", "button:Close", "type:0:2:Олег", "button:Close"}
        << QStringList{"Ok"} << QStringList{"1|1|Олег", "2|2|Пётр", "3||Анна"}
        << QStringList{QStringLiteral("Не смогли выполнить SQL запрос:")} << false;
    QTest::newRow("a failed save asked on close keeps the dialog")
        << two << QStringList{"type:0:2:сбой", "close"} << QStringList{"Save", "Ok"} << two
        << QStringList{question, QStringLiteral("Не смогли выполнить SQL запрос:")} << true;
}

void TestFOperators::actionSequences()
{
    QFETCH(QStringList, initial);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, boxTexts);
    QFETCH(bool, stillOpen);

    // An UPDATE that writes "сбой" fails, as a locked or read-only database would.
    prepare(initial, {QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Operators WHEN NEW.Operator = 'сбой' "
                                     "BEGIN SELECT RAISE(ABORT, 'refused'); END")});
    // Created before the dialog, because a message box raised inside a step has to be answered
    // before that step can return.
    DialogAnswerer answerer;
    queueAnswers(answerer, answers);
    {
        FOperators dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog, brvtest::kPatienceMs));
        auto *view = dialog.findChild<QTableView *>(QStringLiteral("tableView"));
        for (const QString &step : steps) {
            QString error;
            QVERIFY2(brvtest::runStep(&dialog, view, step, &error), qPrintable(error));
        }
        // Checked inside the block, since the dialog is destroyed at its end even when it was
        // meant to stay open.
        QCOMPARE(dialog.isVisible(), stillOpen);
    }
    // Comparing the whole list catches an unexpected box as well as a missing one.
    QCOMPARE(answerer.texts(), boxTexts);
    QCOMPARE(operatorRows(m_orders), expected);
}

// The program's status keeps the operator at work as a place in the list by number: that
// operator is not deleted, and a deletion or a new number before it moves the place with it.
void TestFOperators::operatorAtWorkKeepsItsPlace()
{
    prepare({QStringLiteral("1|1|Иван"), QStringLiteral("2|2|Пётр"), QStringLiteral("3|3|Анна")});
    // The stored '1' is a zero-based place, so it means Пётр, second by number, and not the
    // operator whose key is 1.
    QVERIFY(SqliteFixture::create(m_settings, {QStringLiteral("CREATE TABLE CurrentStatus(Operator TEXT,Curs REAL,SaloonID "
                                                              "INTEGER,Saloon TEXT)"),
                                               QStringLiteral("INSERT INTO CurrentStatus VALUES ('1', 1, 0, '')")}));
    DialogAnswerer answerer;
    answerer.alwaysFirstOf({QMessageBox::Yes, QMessageBox::Ok});
    {
        FOperators dialog;
        dialog.show();
        auto *view = dialog.findChild<QTableView *>(QStringLiteral("tableView"));
        QString error;
        QVERIFY2(brvtest::runStep(&dialog, view, QStringLiteral("rows:1"), &error), qPrintable(error));
        QVERIFY2(brvtest::runStep(&dialog, view, QStringLiteral("delete"), &error), qPrintable(error));
        // A single title means the refusal came up on its own, with no delete question before it.
        QCOMPARE(answerer.titles(), QStringList{"Удаление невозможно"});
        QVERIFY2(answerer.texts().value(0).contains(QStringLiteral("«Пётр» (текущие настройки программы: оператор по умолчанию)")),
                 qPrintable(answerer.texts().value(0)));
        // Иван goes, and Анна's number puts her last: Пётр comes first now.
        QVERIFY2(brvtest::runStep(&dialog, view, QStringLiteral("rows:0"), &error), qPrintable(error));
        QVERIFY2(brvtest::runStep(&dialog, view, QStringLiteral("delete"), &error), qPrintable(error));
        // With Иван gone, Пётр is row 0 and Анна row 1, so this changes her number from 3 to 5.
        QVERIFY2(brvtest::runStep(&dialog, view, QStringLiteral("type:1:1:5"), &error), qPrintable(error));
        QVERIFY2(brvtest::runStep(&dialog, view, QStringLiteral("button:Close"), &error), qPrintable(error));
    }
    QCOMPARE(operatorRows(m_orders), (QStringList{"2|2|Пётр", "3|5|Анна"}));
    // Пётр still has key 2 and number 2; only his place has moved, from 1 to 0, and the saved
    // status must follow it.
    QCOMPARE(SqliteFixture::value(m_settings, QStringLiteral("SELECT Operator FROM CurrentStatus")).toString(),
             QStringLiteral("0"));
}

// QTEST_MAIN supplies the application object the widgets need. The moc include below is required
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestFOperators)
#include "tst_foperators.moc"
