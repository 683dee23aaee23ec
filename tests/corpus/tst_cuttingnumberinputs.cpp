// Numbers typed the way a workshop writes them into the number fields of the real cutting
// program on a fresh installation: a part's length and count in its table, and a sheet's
// trim in the trim dialog of its row. Each typed text is read back from the working
// database as the program stored it when its window closed, or its refusal is the message
// the user saw (typedcases.h).
#include "cutting/core/cuttingsettings.h"
#include "tests/support/patience.h"
#include "cutting/core/workdatabase.h"
#include "cutting/ui/mainwindow.h"
#include "cutting/ui/margindialog.h"
#include "database/data/connections.h"
#include "database/data/program.h"
#include "tablekit/mymodel.h"
#include "tests/support/sqlitefixture.h"
#include "tests/support/tablesteps.h"
#include "tests/support/testenv.h"
#include "typedcases.h"

#include <QLineEdit>
#include <QSpinBox>
#include <QTableView>
#include <QtTest>

#include <memory>

using namespace typedcases;

namespace {

QString workValue(const brvtest::TestEnv &env, const QString &sql)
{
    const QStringList rows = brvtest::SqliteFixture::rowTexts(env.path(QStringLiteral("Cutting.db")), sql);
    return rows.isEmpty() ? QStringLiteral("(no row)") : rows.first();
}

// A cell given the text over its whole old text and closed with Enter.
void typeIntoCell(QTableView *view, int row, int column, const QString &text)
{
    view->setFocus();
    QLineEdit *editor = brvtest::cellEditor<QLineEdit>(view, row, column);
    QVERIFY2(editor, "no editor");
    editor->selectAll();
    if (text.isEmpty())
        QTest::keyClick(editor, Qt::Key_Delete);
    typeText(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(!brvtest::openEditor<QLineEdit>(view), brvtest::kPatienceMs);
}

} // namespace

class TestCuttingNumberInputs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void partCells_data();
    void partCells();
    void sheetTrim();
    void refusedCellTakesTheNextText();

private:
    std::unique_ptr<MainWindow> openWindow();
    void closeWindow();
    brvtest::TestEnv m_env;
    std::unique_ptr<MainWindow> m_window;
};

void TestCuttingNumberInputs::initTestCase()
{
    qInfo("locale: %s", qPrintable(systemLocale()));
    QVERIFY(m_env.installShipped());
    brv::setCurrentProgram(brv::Program::Cutting);
}

std::unique_ptr<MainWindow> TestCuttingNumberInputs::openWindow()
{
    auto window = std::make_unique<MainWindow>();
    window->show();
    return window;
}

// The window goes (storing its tables), then the working database's connection.
void TestCuttingNumberInputs::closeWindow()
{
    if (m_window)
        m_window->close();
    m_window.reset();
    cutting::WorkDatabase::removeConnection(cutting::workDatabaseName());
}

void TestCuttingNumberInputs::cleanup()
{
    closeWindow();
}

void TestCuttingNumberInputs::partCells_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QVector<Case>>("cases");
    const QString R = notNumber(), O = outside(), W = notWhole();
    // A part of no length is nothing to cut: 0 is refused as a negative size is.
    QTest::newRow("length") << 2 << "X" << "X"
                            << fieldCases("100000", "-5", {W, W, W, "=12", O, R, R, "=", R, O, O},
                                          {{"thousands", "1 234", "=1234"}, {"zero", "0", O}, {"a size", "600", "=600"}});
    QTest::newRow("count") << 4 << "Кол-во" << "Cnt"
                           << fieldCases("10001", "-5", {W, W, W, "=12", "=0", R, R, "=", R, O, O},
                                         {{"thousands", "1 000", "=1000"}});
}

// A part of the parts table: begun once with its sizes, then each case typed into the cell
// and the window closed, which stores the table.
void TestCuttingNumberInputs::partCells()
{
    QFETCH(int, column);
    QFETCH(QString, field);
    QFETCH(QString, stored);
    QFETCH(QVector<Case>, cases);
    QVERIFY(brvtest::SqliteFixture::create(m_env.path(QStringLiteral("Cutting.db")), {QStringLiteral("DELETE FROM Parts"), QStringLiteral("INSERT INTO Parts VALUES(1,0,600,400,2,0,'дверь')")}));
    const auto value = [&] { return workValue(m_env, QStringLiteral("SELECT %1 FROM Parts WHERE Nmb = 1").arg(stored)); };
    for (const Case &c : cases) {
        check(field, c,
              [&](const QString &text) {
                  m_window = openWindow();
                  QVERIFY(QTest::qWaitForWindowExposed(m_window.get(), brvtest::kPatienceMs));
                  typeIntoCell(m_window->partsView, 0, column, text);
                  QCoreApplication::processEvents();
                  closeWindow();
              },
              value);
        if (QTest::currentTestFailed())
            return;
    }
}

// "Подрез слева" of a sheet: the trim dialog of the sheet's row, opened by a click on its trim
// cell, takes a whole number of millimetres from 0 to 99 999. A refusal closes the pop-up,
// which takes nothing.
void TestCuttingNumberInputs::sheetTrim()
{
    const QString R = notNumber(), O = outside(), W = notWhole(), N = nothing();
    const QVector<Case> cases = fieldCases("100000", "-5", {W, W, W, "=12", "=0", R, R, N, R, O, O},
                                           {{"thousands", "1 200", "=1200"}});
    QVERIFY(brvtest::SqliteFixture::create(m_env.path(QStringLiteral("Cutting.db")), {QStringLiteral("DELETE FROM Lists"),
                             QStringLiteral("INSERT INTO Lists(Nmb,Material,X,Y,Cnt,Left,Rigth,Top,Bottom,Description) "
                                            "VALUES(1,0,2800,2070,1,10,20,30,40,NULL)")}));
    const auto value = [&] { return workValue(m_env, QStringLiteral("SELECT Left FROM Lists WHERE Nmb = 1")); };
    for (const Case &c : cases) {
        check(QStringLiteral("Подрез слева"), c,
              [&](const QString &text) {
                  m_window = openWindow();
                  QVERIFY(QTest::qWaitForWindowExposed(m_window.get(), brvtest::kPatienceMs));
                  bool typed = false;
                  QTimer poll;
                  poll.setInterval(10);
                  connect(&poll, &QTimer::timeout, this, [&] {
                      auto *dialog = qobject_cast<MarginDialog *>(QApplication::activeModalWidget());
                      if (!dialog || !dialog->isVisible() || typed)
                          return;
                      typed = true;
                      QSpinBox *left = dialog->findChild<QSpinBox *>(QStringLiteral("leftM"));
                      QVERIFY(left);
                      left->setFocus();
                      left->selectAll();
                      if (text.isEmpty())
                          QTest::keyClick(left, Qt::Key_Delete);
                      typeText(left, text);
                      QTest::keyClick(left, Qt::Key_Return);
                  });
                  poll.start();
                  QTableView *lists = m_window->listsView;
                  const QRect trim = lists->visualRect(lists->model()->index(0, 5));
                  QTest::mouseClick(lists->viewport(), Qt::LeftButton, {}, trim.center());
                  QVERIFY(typed);
                  QCoreApplication::processEvents();
                  closeWindow();
              },
              value);
        if (QTest::currentTestFailed())
            return;
    }
}

// A new part typed as a user goes along its row: a refused size leaves the cell as it was and
// open to the next text, which is taken, and no text typed lands anywhere else.
void TestCuttingNumberInputs::refusedCellTakesTheNextText()
{
    QVERIFY(brvtest::SqliteFixture::create(m_env.path(QStringLiteral("Cutting.db")), {QStringLiteral("DELETE FROM Parts")}));
    m_window = openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get(), brvtest::kPatienceMs));
    QTableView *parts = m_window->partsView;
    brvtest::DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    typeIntoCell(parts, 0, 2, QStringLiteral("1 234"));
    typeIntoCell(parts, 0, 3, QStringLiteral("600,5"));
    QTRY_COMPARE_WITH_TIMEOUT(answers.count(), 1, brvtest::kPatienceMs);
    QVERIFY2(answers.texts().first().startsWith(QStringLiteral("«Y»: «600,5» не целое число")), qPrintable(answers.texts().first()));
    typeIntoCell(parts, 0, 3, QStringLiteral("400"));
    typeIntoCell(parts, 0, 4, QStringLiteral("2"));
    QCoreApplication::processEvents();
    QCOMPARE(answers.count(), 1);
    closeWindow();
    QCOMPARE(workValue(m_env, QStringLiteral("SELECT X || '|' || Y || '|' || Cnt FROM Parts")), QStringLiteral("1234|400|2"));
}

QTEST_MAIN(TestCuttingNumberInputs)
#include "tst_cuttingnumberinputs.moc"
