// An installation deep in a user's folders, its root's path far longer than the 512 bytes that
// SQLite's own file layer takes, in long Russian names, works in every program as one at a
// short path does: the configuration tool writes its paths, every shipped database is found
// sound, the database program starts on its yearly database without a word, the cutting
// program works on its own database (not on one in memory) and writes it back, the editor runs
// a macro that saves and reopens a document there, the help opens on its start page and the
// start window lists the yearly databases.

#include "cutting/core/workdatabase.h"
#include "database/app/mainwindow.h"
#include "database/app/programforms.h"
#include "database/data/globals.h"
#include "database/data/program.h"
#include "tools/helpviewer/helpdialog.h"
#include "tools/launcher/launcherwindow.h"

#include "common/sqlitecheck.h"
#include "tests/corpus/corpuschecks.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/testenv.h"

#include <QDate>
#include <QDir>
#include <QListWidget>
#include <QSqlDatabase>
#include <QtTest>

using brvtest::DialogAnswerer;
using brvtest::TestEnv;

namespace {

const QString ThisYear = QString::number(QDate::currentDate().year());
// Far past SQLite's own bound of a path, and so deep that every file of the installation
// lies past it.
constexpr int kRootBytes = 1500;

} // namespace

class TestLongPaths : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void shippedDatabasesAreSound_data();
    void shippedDatabasesAreSound();
    void databaseProgramStartsWithoutAWord();
    void cuttingProgramWorksOnItsOwnDatabase();
    void editorSavesAndReopensADocumentThere();
    void helpOpensOnItsStartPage();
    void startWindowListsTheYearlyDatabases();

private:
    QScopedPointer<TestEnv> m_env;
};

void TestLongPaths::initTestCase()
{
    m_env.reset(new TestEnv(kRootBytes));
    QVERIFY(m_env->rootDir().toUtf8().size() >= kRootBytes);
    // The configuration tool's silent run writes the paths into every database: it ends in
    // failure at the first it cannot open.
    QVERIFY(m_env->installShipped());
}

void TestLongPaths::shippedDatabasesAreSound_data()
{
    QTest::addColumn<QString>("file"); // from the installation root
    for (const QString &file : {QStringLiteral("app/Settings.db"), QStringLiteral("app/Cutting.db"),
                                QStringLiteral("База%1.db").arg(ThisYear), QStringLiteral("Проекты%1/customers.db").arg(ThisYear),
                                QStringLiteral("Прототипы/prototypes.db"), QStringLiteral("Прототипы/Шкафы-купе/kupe.db"),
                                QStringLiteral("Прототипы/Общие элементы/share.db"), QStringLiteral("app/src/help/helpbrelvik.qhc")})
        QTest::newRow(qPrintable(file)) << file;
}

// The one check every program gives its databases finds them sound, and their paths written.
void TestLongPaths::shippedDatabasesAreSound()
{
    QFETCH(QString, file);
    const QString path = m_env->rootDir() + QLatin1Char('/') + file;
    QVERIFY(path.toUtf8().size() > 512);
    QCOMPARE(brv::sqliteFileProblem(path), QString());
}

void TestLongPaths::databaseProgramStartsWithoutAWord()
{
    brv::setCurrentProgram(brv::Program::Database);
    brv::registerProgramForms();
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    {
        MainWindow window(QString(), false, false);
        QVERIFY(window.isEnabled());
        QCOMPARE(answers.texts(), QStringList());
        QCOMPARE(brv::settingsDbPath(), m_env->rootDir() + QStringLiteral("/База%1.db").arg(ThisYear));
        // The orders database of the year is attached: its orders are read.
        QSqlQuery orders(QSqlDatabase::database(brv::settingsDbPath(), false));
        QVERIFY2(orders.exec(QStringLiteral("SELECT COUNT(*) FROM Customers")) && orders.next(),
                 qPrintable(orders.lastError().text()));
        orders.finish();
        window.close();
    }
    QCOMPARE(answers.texts(), QStringList());
}

void TestLongPaths::cuttingProgramWorksOnItsOwnDatabase()
{
    QString error;
    QVERIFY2(cutting::WorkDatabase::start(m_env->path(QStringLiteral("Cutting.db")), &error), qPrintable(error));
    QVERIFY(!cutting::WorkDatabase::inMemory());
    QVERIFY(!cutting::WorkDatabase::readOnly());
    QSqlQuery materials(QSqlDatabase::database(m_env->path(QStringLiteral("Cutting.db")), false));
    QVERIFY(materials.exec(QStringLiteral("SELECT COUNT(*) FROM Materials")) && materials.next());
    QVERIFY(materials.value(0).toInt() > 0);
    materials.finish();
    // Its close writes the tables back in one transaction, the journal beside the file.
    QVERIFY(brv::stored(cutting::WorkDatabase::finish({{}, {QStringLiteral("DELETE FROM Parts")}})));
}

void TestLongPaths::editorSavesAndReopensADocumentThere()
{
    const QString document = m_env->rootDir() + QStringLiteral("/Проекты%1/Кухня угловая.xml").arg(ThisYear);
    const QByteArray macro = "newdoc();\nbox(0, 0, 0, 600, 500, 720, 'Шкаф');\nsavedoc('" + document.toUtf8()
                             + "');\nclosedoc();\nloaddoc('" + document.toUtf8() + "');\n"
                               "if (Math.abs(volume('Шкаф') - 216000000) > 1) throw 'не тот документ';\nquit();\n";
    QString log;
    const int code = corpus::runEditorMacro(m_env->path(QStringLiteral("Brelvik")), m_env->path(QStringLiteral("macro.smac")),
                                            macro, &log);
    QVERIFY2(code == 0, qPrintable(log));
    // At its start the editor reads its Settings.db, and would say one it cannot use.
    QVERIFY2(!log.contains(QStringLiteral("Settings.db")), qPrintable(log));
    QVERIFY(QFileInfo(document).size() > 0);
}

void TestLongPaths::helpOpensOnItsStartPage()
{
    QVERIFY(helpviewer::helpFilesProblem().isEmpty());
    helpviewer::MyHelpDialog dialog;
    QVERIFY(dialog.browser()->toPlainText().contains(QStringLiteral("Программы комплекса")));
}

void TestLongPaths::startWindowListsTheYearlyDatabases()
{
    launcher::MainWindow window;
    auto *list = window.findChild<QListWidget *>(QStringLiteral("baselist"));
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << list->item(i)->text();
    QCOMPARE(rows, (QStringList{QStringLiteral("База текущего года"), QStringLiteral("База") + ThisYear}));
    list->setCurrentRow(1);
    QCOMPARE(window.selectedDatabase(), m_env->rootDir() + QStringLiteral("/База%1.db").arg(ThisYear));
}

QTEST_MAIN(TestLongPaths)
#include "tst_longpaths.moc"
