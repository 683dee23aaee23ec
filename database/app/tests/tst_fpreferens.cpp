/*
 * Edits the path table of the FPreferens dialog over a four-row SQLite file and checks where an
 * edit stands: pending in the dialog's model, or written to the file by Apply or by Save on
 * closing. init() makes the file and publishes its path before a test constructs the dialog.
 * dialog.model() then gives what the user sees and storedPaths() what the file holds, so a
 * difference between them is a pending edit. Answers for modal dialogs are queued in
 * DialogAnswerer before the action that opens them, because that action returns after the dialog
 * is closed.
 */
#include "database/app/fpreferens.h"
#include "database/data/connections.h"
#include "database/data/globals.h"
#include "tablekit/mymodel.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/sqlitefixture.h"
#include "tests/support/tablesteps.h"
#include "tests/support/testenv.h"

#include <QDir>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

using brvtest::DialogAnswerer;
using brvtest::SqliteFixture;

class TestFPreferens : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void layout();
    void pickInRow_data();
    void pickInRow();
    void clicksOutsideTheButtonColumnOpenNothing();
    void applyWithoutEditsDoesNothing();
    void applyWritesAndReloads();
    void closeQuestion_data();
    void closeQuestion();
    void failedApplyKeepsEdits();

private:
    // Renewed by init() and dropped by cleanup(); its path() turns a short name into a path
    // belonging to the current test.
    QScopedPointer<brvtest::TestEnv> m_env;
    QString m_db;
    QStringList storedPaths() const;
    static void clickCell(QTableView *view, int row, int column);
};

// Qt Test skips the test function when a check fails here, so no test runs on a half-made file.
void TestFPreferens::init()
{
    m_env.reset(new brvtest::TestEnv);
    m_db = m_env->path(QStringLiteral("settings.db"));
    // The trigger refuses one particular text, 'сбой', and lets other paths through.
    // failedApplyKeepsEdits() types that text to get a real SQL error from an otherwise working
    // file.
    QVERIFY(SqliteFixture::create(m_db, {
        QStringLiteral("CREATE TABLE CurrentPath (Sort INTEGER PRIMARY KEY, Name TEXT, Description TEXT, Path TEXT)"),
        QStringLiteral("INSERT INTO CurrentPath VALUES (1, 'ModelsPath', 'Папка моделей', '/m/')"),
        QStringLiteral("INSERT INTO CurrentPath VALUES (2, 'CustPrjPath', 'Папка проектов', '/c/')"),
        QStringLiteral("INSERT INTO CurrentPath VALUES (3, 'ProtoPath', 'Папка прототипов', '/p/')"),
        QStringLiteral("INSERT INTO CurrentPath VALUES (4, 'EditorPath', 'Редактор макросов', '/usr/bin/ed')"),
        QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON CurrentPath WHEN NEW.Path = 'сбой' "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END"),
    }));
    QVERIFY(brv::openDatabase(m_db));
    // The tests construct FPreferens without arguments, so the file to edit has to be set globally
    // beforehand.
    brv::setSettingsDbPath(m_db);
}

void TestFPreferens::cleanup()
{
    // Connections go while the environment that supplied their file's path still exists.
    brv::removeAllConnections();
    m_env.reset();
}

// Ordered by Sort, so list index and table row agree: index 2 is the row with Sort 3, ProtoPath.
QStringList TestFPreferens::storedPaths() const
{
    QStringList paths;
    for (const QVariant &v : SqliteFixture::column(m_db, QStringLiteral("SELECT Path FROM CurrentPath ORDER BY Sort")))
        paths << v.toString();
    return paths;
}

// The click goes to the viewport because visualRect() answers in viewport coordinates. The view
// has to be shown and the column visible, otherwise there is no cell rectangle to hit.
void TestFPreferens::clickCell(QTableView *view, int row, int column)
{
    const QRect rect = view->visualRect(view->model()->index(row, column));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
}

void TestFPreferens::layout()
{
    FPreferens dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("FPreferens"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Настройка путей программы"));
    QTableView *view = dialog.tableView();
    QCOMPARE(view->model()->rowCount(), 4); // no trailing row
    // Four columns come from CurrentPath; the fifth holds the "..." buttons and exists in the
    // model alone.
    QCOMPARE(view->model()->columnCount(), 5);
    QVERIFY(view->isColumnHidden(0));
    QVERIFY(view->isColumnHidden(1));
    QCOMPARE(view->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Параметр"));
    QCOMPARE(view->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Путь"));
    QCOMPARE(view->model()->data(view->model()->index(1, 4)).toString(), QStringLiteral("..."));
    QVERIFY(view->model()->flags(view->model()->index(0, 3)) & Qt::ItemIsEditable);
    QVERIFY(!(view->model()->flags(view->model()->index(0, 2)) & Qt::ItemIsEditable));
    QVERIFY(!(view->model()->flags(view->model()->index(0, 4)) & Qt::ItemIsEditable));
    QVERIFY(dialog.findChild<QPushButton *>(QStringLiteral("Apply")));
    QVERIFY(dialog.findChild<QPushButton *>(QStringLiteral("Close")));
}

void TestFPreferens::pickInRow_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("pick");     // relative to the test folder
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("stored");   // relative to the test folder
    QTest::newRow("a folder gets a trailing slash") << 2 << "protos" << "Папка прототипов" << "protos/";
    QTest::newRow("the editor is a file, no slash") << 3 << "tools/myeditor" << "Редактор макросов" << "tools/myeditor";
}

void TestFPreferens::pickInRow()
{
    QFETCH(int, row);
    QFETCH(QString, pick);
    QFETCH(QString, title);
    QFETCH(QString, stored);
    // Both targets exist on disk before the file dialog is answered with them.
    QDir(m_env->appDir()).mkpath(QStringLiteral("protos"));
    QVERIFY(m_env->writeFile(QStringLiteral("tools/myeditor"), "#!/bin/sh\n"));

    DialogAnswerer answers;
    answers.file(m_env->path(pick));
    FPreferens dialog;
    dialog.show();
    clickCell(dialog.tableView(), row, 4);
    QCOMPARE(answers.titles(), QStringList{title});
    QCOMPARE(dialog.model()->data(dialog.model()->index(row, 3), Qt::DisplayRole).toString(), m_env->path(stored));
    // The data rows use table rows 2 and 3, so the two paths written by init() cover both cases.
    QCOMPARE(storedPaths().at(row), row == 2 ? QStringLiteral("/p/") : QStringLiteral("/usr/bin/ed")); // not yet written
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("Apply")), Qt::LeftButton);
    QCOMPARE(storedPaths().at(row), m_env->path(stored));
}

void TestFPreferens::clicksOutsideTheButtonColumnOpenNothing()
{
    DialogAnswerer answers;
    // count() counts dialogs that opened, not answers queued. This answer therefore stays unused,
    // with a count of 0, until the click in column 4.
    answers.reject(); // a file dialog would be cancelled
    FPreferens dialog;
    dialog.show();
    clickCell(dialog.tableView(), 0, 2);
    QCOMPARE(answers.count(), 0);
    brvtest::typeInto(dialog.tableView(), 0, 3, QStringLiteral("/typed/"));
    QCOMPARE(answers.count(), 0);
    QCOMPARE(dialog.model()->data(dialog.model()->index(0, 3)).toString(), QStringLiteral("/typed/"));
    clickCell(dialog.tableView(), 1, 4);
    QCOMPARE(answers.count(), 1); // the cancelled file dialog changes nothing
    QCOMPARE(dialog.model()->data(dialog.model()->index(1, 3)).toString(), QStringLiteral("/c/"));
}

void TestFPreferens::applyWithoutEditsDoesNothing()
{
    FPreferens dialog;
    QSignalSpy resets(dialog.model(), &QAbstractItemModel::modelReset);
    // A model reset is the sign of a reload. With nothing pending there must be none, whereas
    // applyWritesAndReloads() expects exactly one.
    dialog.ApplyChanges(false);
    QCOMPARE(resets.count(), 0);
}

void TestFPreferens::applyWritesAndReloads()
{
    // No answer is queued: the count at the end shows that neither Apply nor close() asked
    // anything.
    DialogAnswerer answers;
    FPreferens dialog;
    dialog.show();
    QSignalSpy resets(dialog.model(), &QAbstractItemModel::modelReset);
    brvtest::typeInto(dialog.tableView(), 1, 3, QStringLiteral("/orders/"));
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("Apply")), Qt::LeftButton);
    QCOMPARE(resets.count(), 1);
    QVERIFY(dialog.isVisible());
    // An empty cache means no pending edits, which is why the close() below raises no question.
    QVERIFY(dialog.model()->editCache.isEmpty());
    QCOMPARE(dialog.model()->data(dialog.model()->index(1, 4)).toString(), QStringLiteral("...")); // column added again
    QCOMPARE(storedPaths(), (QStringList{"/m/", "/orders/", "/p/", "/usr/bin/ed"}));
    dialog.close(); // nothing left to ask about
    QCOMPARE(answers.count(), 0);
}

// The edit is the same in both rows, '/m/' to '/models/'; the answer decides which of the two the
// file holds afterwards. The button travels as int and is cast back in closeQuestion().
void TestFPreferens::closeQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("stored");
    QTest::newRow("Discard") << int(QMessageBox::Discard) << "/m/";
    QTest::newRow("Save") << int(QMessageBox::Save) << "/models/";
}

void TestFPreferens::closeQuestion()
{
    QFETCH(int, answer);
    QFETCH(QString, stored);
    DialogAnswerer answers;
    answers.button(QMessageBox::StandardButton(answer));
    FPreferens dialog;
    dialog.show();
    QSignalSpy resets(dialog.model(), &QAbstractItemModel::modelReset);
    brvtest::typeInto(dialog.tableView(), 0, 3, QStringLiteral("/models/"));
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("Close")), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(answers.titles(), QStringList{QStringLiteral("Сохранить изменения?")});
    QCOMPARE(answers.texts(),
             QStringList{QStringLiteral("Были внесены изменения в настройках путей программы.\nСохранить их?")});
    QCOMPARE(resets.count(), 0); // saving on close does not reload
    QCOMPARE(storedPaths().first(), stored);
}

// The refused UPDATE leaves '/m/' in the file while the model still shows 'сбой', so the user can
// correct the text and apply again instead of retyping it.
void TestFPreferens::failedApplyKeepsEdits()
{
    DialogAnswerer answers;
    answers.button(QMessageBox::Ok);
    FPreferens dialog;
    dialog.show();
    brvtest::typeInto(dialog.tableView(), 0, 3, QStringLiteral("сбой"));
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("Apply")), Qt::LeftButton);
    QCOMPARE(answers.texts(), QStringList{QStringLiteral("Не смогли выполнить SQL запрос:")});
    QCOMPARE(storedPaths().first(), QStringLiteral("/m/"));
    QCOMPARE(dialog.model()->data(dialog.model()->index(0, 3)).toString(), QStringLiteral("сбой"));
}

QTEST_MAIN(TestFPreferens)
#include "tst_fpreferens.moc"
