/*
 * Drives the cutting program's main window through save, save as, open, add and new, and checks
 * the tables on screen, the specification file and the working database afterwards. Each test
 * opens a window on a temporary environment and queues the answers for the coming dialogs before
 * it triggers a command, because the call returns only once its modal dialogs have closed. The
 * open file's name, the last path and the batch runner are process-wide state, so init() resets
 * them before each test.
 */
#include "cuttingtesthelpers.h"

#include "cutting/core/workdatabase.h"
#include "cutting/ui/diagramviews.h"
#include "database/data/connections.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/permissions.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QSqlDatabase>

using namespace cuttingtest;
using brvtest::DialogAnswerer;
using brvtest::SqliteFixture;

namespace {

// Keys 5 and 9 neither start at 1 nor follow each other, which lets the tests tell renumbering
// from copying: save as writes them as 1 and 2, add goes on from 10. The doubled apostrophe is SQL
// for one, so the stored part name is Дверь O'Brien.
const QStringList jobRows{
    "INSERT INTO Lists(Nmb,Material,X,Y,Cnt,Left,Rigth,Top,Bottom,Description) VALUES(5,0,2800,2070,1,10,10,10,10,'целый');",
    "INSERT INTO Lists(Nmb,Material,X,Y,Cnt,Left,Rigth,Top,Bottom,Description) VALUES(9,0,1200,800,2,0,0,0,0,'обрезок');",
    "INSERT INTO Parts(Nmb,Material,X,Y,Cnt,Rotate,Description) VALUES(4,0,600,400,2,1,'Дверь O''Brien');"};

// Reads one column from top to bottom, the empty trailing row for new input included. Two stored
// sheets therefore give three texts, such as 2070, 800 and an empty one for column 3.
QStringList texts(const QAbstractItemModel *model, int column)
{
    QStringList list;
    for (int row = 0; row < model->rowCount(); ++row)
        list << cell(model, row, column);
    return list;
}

// The file dialog asks before it replaces a file, from inside its own accept (where the
// answerer that chose the file is still busy): this answers Yes to that question.
class ReplaceConfirmer : public QObject
{
public:
    ReplaceConfirmer()
    {
        // A modal dialog runs its own event loop, so a repeating timer still fires while the code
        // that opened the dialog is blocked; a single shot could come before the question is up.
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (box && box->button(QMessageBox::Yes)) {   // other boxes are the answerer's
                ++asked;
                box->button(QMessageBox::Yes)->click();
            }
        });
        m_timer.start(20);
    }
    int asked = 0;

private:
    QTimer m_timer;
};

} // namespace

class TestCuttingSpec : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void saveAsOpenAndNew();
    void addAppendsWithFollowingKeys();
    void newAsksAboutChanges_data();
    void newAsksAboutChanges();
    void failedSaveKeepsEdits();
    void failedSaveAsKeepsTheTarget();
    void workingDatabaseIsNoSpecification_data();
    void workingDatabaseIsNoSpecification();
    void openFileUnderAnotherPath();
    void saveOverAnotherProgramsWrite_data();
    void saveOverAnotherProgramsWrite();
    void newClearsDiagramsAndDialogsStartInUserFolder();

private:
    // Finds the button by its object name and uses the result at once, so the name has to exist in
    // the window. The click returns only after its slots have run, dialogs included; answers are
    // queued before it.
    void click(const char *button) { m_window->findChild<QPushButton *>(button)->click(); }
    QString file(const QString &name) const { return m_env->path(name); }

    // Declared before m_window: members are destroyed in reverse order, so a window still alive
    // goes before the environment whose files it uses.
    std::unique_ptr<brvtest::TestEnv> m_env;
    std::unique_ptr<MainWindow> m_window;
};

void TestCuttingSpec::init()
{
    m_env = std::make_unique<brvtest::TestEnv>();
    QVERIFY(m_env->isValid());
    cutting::setSpecFileName(QString());
    cutting::setLastSpecPath(m_env->appDir());
    // An empty runner brings back the normal batch execution. A test that fails in a QCOMPARE
    // returns at once and may leave its own runner installed, so the reset belongs here and not
    // only at the end of that test.
    cutting::setBatchRunner({});
}

void TestCuttingSpec::cleanup()
{
    closeAll(m_window, m_env);
}

void TestCuttingSpec::saveAsOpenAndNew()
{
    m_window = openWindow(*m_env, jobRows);
    MainWindow &w = *m_window;
    {
        // Save with no file open is save as; "job" becomes job.db.
        DialogAnswerer answers;
        answers.file(file("job"));
        click("saveSpec");
        QCOMPARE(answers.count(), 1);
    }
    const QString job = file("job.db");
    QCOMPARE(cutting::specFileName(), job);
    QCOMPARE(cutting::lastSpecPath(), job);
    QCOMPARE(SqliteFixture::tables(job), QStringList({"Lists", "Parts"}));
    // Looks for leftovers beside the file: a hidden .job.db* used while writing, or a job.db.*
    // copy. QDir::Hidden is needed because names with a leading dot are otherwise left out of the
    // listing.
    QCOMPARE(QDir(QFileInfo(job).absolutePath()).entryList({".job.db*", "job.db.*"}, QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(SqliteFixture::rowTexts(job, "SELECT Nmb,X,Description FROM Lists ORDER BY Nmb;"),
             QStringList({"1|2800|целый", "2|1200|обрезок"}));
    QCOMPARE(SqliteFixture::rowTexts(job, "SELECT Nmb,Description FROM Parts;"), QStringList({"1|Дверь O'Brien"}));
    QCOMPARE(texts(w.listsModel, 0), QStringList({"1", "2", "3"}));   // the tables show the file

    // New with no change asks nothing and empties the tables and the working copy.
    {
        DialogAnswerer answers;
        w.findChild<QAction *>("m_newSpec")->trigger();
        QCOMPARE(answers.count(), 0);
    }
    QVERIFY(cutting::specFileName().isNull());
    QCOMPARE(w.listsModel->rowCount(), 1);
    QCOMPARE(w.partsModel->rowCount(), 1);
    QCOMPARE(SqliteFixture::value(workDb(*m_env), "SELECT COUNT(*) FROM Lists").toInt(), 0);
    // Connections carry the file path as their name. New has to close this one, or the file would
    // stay open behind an empty window.
    QVERIFY(!brv::openedConnections().contains(job));

    // Open brings the job back, the apostrophe included.
    {
        DialogAnswerer answers;
        answers.file(job);
        click("openSpec");
    }
    QCOMPARE(cutting::specFileName(), job);
    QCOMPARE(texts(w.listsModel, 3), QStringList({"2070", "800", ""}));
    QCOMPARE(cell(w.partsModel, 0, 6), QStringLiteral("Дверь O'Brien"));

    // Save writes the changed table only; save as onto the open file is a plain save.
    enterValue(w.listsView, 1, 2, "1250");
    {
        DialogAnswerer answers;
        ReplaceConfirmer replace;
        answers.file(job);
        w.findChild<QAction *>("m_saveAsSpec")->trigger();
        QCOMPARE(replace.asked, 1);
    }
    QCOMPARE(SqliteFixture::rowTexts(job, "SELECT X FROM Lists ORDER BY Nmb;"), QStringList({"2800", "1250"}));
    QVERIFY(!w.listsModel->hasChanges(false));
}

// Adds three sheets and one part to a job of two and one. The file's own keys are dropped and the
// rows numbered on from the highest key on screen: 9 gives 10, 11 and 12, and the trailing row
// shows 13.
void TestCuttingSpec::addAppendsWithFollowingKeys()
{
    QVERIFY(SqliteFixture::create(file("more.db"), cutting::specTableStatements() + QStringList{
        "INSERT INTO Lists(Nmb,Material,X,Y,Cnt,Description) VALUES(1,0,100,100,1,'a');",
        "INSERT INTO Lists(Nmb,Material,X,Y,Cnt,Description) VALUES(2,0,200,200,1,'b');",
        "INSERT INTO Lists(Nmb,Material,X,Y,Cnt,Description) VALUES(3,0,300,300,1,'c''d');",
        "INSERT INTO Parts(Nmb,Material,X,Y,Cnt,Rotate,Description) VALUES(1,0,50,60,3,1,'p');"}));
    m_window = openWindow(*m_env, jobRows);
    MainWindow &w = *m_window;
    {
        DialogAnswerer answers;
        answers.file(file("more"));
        click("addSpec");
    }
    QCOMPARE(w.listsModel->rowCount(), 6);
    QCOMPARE(texts(w.listsModel, 0), QStringList({"5", "9", "10", "11", "12", "13"}));
    QCOMPARE(texts(w.listsModel, 10).mid(2, 3), QStringList({"a", "b", "c'd"}));
    QCOMPARE(texts(w.partsModel, 2), QStringList({"600", "50", ""}));
    QCOMPARE(cell(w.partsModel, 1, 5), QStringLiteral("1"));
    // Adding copies rows out of the file without making it the open specification, so a later save
    // would still ask for a name, and its connection is closed again.
    QVERIFY(cutting::specFileName().isNull());
    QVERIFY(!brv::openedConnections().contains(file("more.db")));

    // A file that is no specification adds nothing and says why.
    QVERIFY(SqliteFixture::create(file("other.db"), {"CREATE TABLE T(a);"}));
    {
        DialogAnswerer answers;
        answers.file(file("other.db")).button(QMessageBox::Ok);
        click("addSpec");
        // The file dialog is answer 0 and the error message answer 1; value(1) below gives an
        // empty text, not an assertion, when no message came.
        QCOMPARE(answers.count(), 2);
        QVERIFY(answers.texts().value(1).endsWith(QStringLiteral("в файле нет таблицы листов")));
    }
    QCOMPARE(w.listsModel->rowCount(), 6);
}

void TestCuttingSpec::newAsksAboutChanges_data()
{
    QTest::addColumn<bool>("fileOpen");
    QTest::newRow("file open") << true;
    QTest::newRow("no file") << false;
}

void TestCuttingSpec::newAsksAboutChanges()
{
    QFETCH(bool, fileOpen);
    QVERIFY(SqliteFixture::create(file("job.db"), cutting::specTableStatements() + jobRows));
    m_window = openWindow(*m_env, jobRows);
    MainWindow &w = *m_window;
    if (fileOpen) {
        DialogAnswerer answers;
        answers.file(file("job.db"));
        click("openSpec");
    }
    enterValue(w.listsView, 0, 2, "2750");

    // Cancel changes nothing.
    {
        DialogAnswerer answers;
        answers.button(QMessageBox::Cancel);
        w.findChild<QAction *>("m_newSpec")->trigger();
        QCOMPARE(answers.texts(), QStringList({"Сохранить изменения текущего раскроя?"}));
    }
    QCOMPARE(cell(w.listsModel, 0, 2), QStringLiteral("2750"));
    QCOMPARE(w.listsModel->rowCount(), 3);
    QCOMPARE(SqliteFixture::value(workDb(*m_env), "SELECT COUNT(*) FROM Lists").toInt(), 2);

    // Save keeps the job in its file first; then the tables and the working copy are emptied.
    {
        DialogAnswerer answers;
        answers.button(QMessageBox::Save);
        // Without an open file Save goes on as save as, so a file dialog follows the question and
        // needs its own answer.
        if (!fileOpen)
            answers.file(file("kept.db"));
        w.findChild<QAction *>("m_newSpec")->trigger();
    }
    const QString kept = fileOpen ? file("job.db") : file("kept.db");
    QCOMPARE(SqliteFixture::rowTexts(kept, "SELECT X FROM Lists ORDER BY Nmb;"), QStringList({"2750", "1200"}));
    QCOMPARE(w.listsModel->rowCount(), 1);
    QVERIFY(cutting::specFileName().isNull());
    QCOMPARE(SqliteFixture::value(workDb(*m_env), "SELECT COUNT(*) FROM Lists").toInt(), 0);
}

void TestCuttingSpec::failedSaveKeepsEdits()
{
    const QString job = file("job.db");
    QVERIFY(SqliteFixture::create(job, cutting::specTableStatements() + jobRows));
    // A file the user may read but not write.
    QVERIFY(QFile::setPermissions(job, QFile::ReadOwner | QFile::ReadGroup));
    // The superuser can write a file whatever its mode bits say, so the refusal expected below
    // depends on these bits being honoured for the process.
    brvtest::PermissionsHonoured honoured;
    m_window = openWindow(*m_env);
    MainWindow &w = *m_window;
    {
        DialogAnswerer answers;
        answers.file(job);
        click("openSpec");
    }
    enterValue(w.listsView, 0, 2, "2750");
    {
        DialogAnswerer answers;
        answers.always(QMessageBox::Ok);
        click("saveSpec");
        QCOMPARE(answers.titles().value(0), QStringLiteral("Ошибка"));
    }
    QCOMPARE(cell(w.listsModel, 0, 2), QStringLiteral("2750"));
    // Had the failure cleared this state, New would empty the tables without asking.
    QVERIFY(w.listsModel->hasChanges(false));
    QCOMPARE(SqliteFixture::value(job, "SELECT X FROM Lists WHERE Nmb = 5").toInt(), 2800);

    // At close too: the save fails, the window stays with its edits.
    {
        DialogAnswerer answers;
        answers.button(QMessageBox::Save).always(QMessageBox::Ok);
        QVERIFY(!w.close());
    }
    QVERIFY(w.isVisible());
    QCOMPARE(cell(w.listsModel, 0, 2), QStringLiteral("2750"));
    QVERIFY(QFile::setPermissions(job, QFile::ReadOwner | QFile::WriteOwner));
}

// The target has widths 2800 and 1200, the window a single 1000, so a write that reaches the
// target shows. Two failures are tried: the batch breaks while the new file is filled, and the
// folder refuses a new file.
void TestCuttingSpec::failedSaveAsKeepsTheTarget()
{
    const QString job = file("job.db");
    QVERIFY(SqliteFixture::create(job, cutting::specTableStatements() + jobRows));
    m_window = openWindow(*m_env, {"INSERT INTO Lists(Nmb,Material,X,Y,Cnt) VALUES(1,0,1000,1000,1);"});
    MainWindow &w = *m_window;
    // The disk fills up while the new file is written.
    cutting::setBatchRunner([](const QStringList &statements, const QString &connection) {
        // A specification's connection is named by its file path, so the file name tells which
        // batch to fail. Save as fills a hidden file beside the target before replacing it;
        // failing that batch alone leaves the others running through plainBatch().
        if (QFileInfo(connection).fileName().startsWith(QLatin1String(".job.db.")))
            return false; // the new file, written beside the target
        return cutting::plainBatch(statements, connection);
    });
    {
        DialogAnswerer answers;
        ReplaceConfirmer replace;
        answers.file(job);
        w.findChild<QAction *>("m_saveAsSpec")->trigger();
        QCOMPARE(replace.asked, 1);
    }
    QCOMPARE(SqliteFixture::rowTexts(job, "SELECT X FROM Lists ORDER BY Nmb;"), QStringList({"2800", "1200"}));
    QCOMPARE(QDir(QFileInfo(job).absolutePath()).entryList({".job.db*", "job.db.*"}, QDir::Files | QDir::Hidden), QStringList());
    QVERIFY(cutting::specFileName().isNull());
    QCOMPARE(cell(w.listsModel, 0, 2), QStringLiteral("1000"));

    // A folder that takes no new file: the user is told, nothing changes.
    cutting::setBatchRunner({});
    QDir(m_env->appDir()).mkdir("locked");
    const QString locked = file("locked");
    // Read and execute without write: the folder can be listed and entered, but no file can be
    // made in it.
    QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));
    {
        brvtest::PermissionsHonoured honoured;
        DialogAnswerer answers;
        answers.file(locked + "/job.db").always(QMessageBox::Ok);
        w.findChild<QAction *>("m_saveAsSpec")->trigger();
        QVERIFY(answers.texts().join('\n').contains("Ошибка при открытии файла " + locked + "/job.db"));
    }
    QVERIFY(cutting::specFileName().isNull());
}


// Commands come as object names, of a button or an action, and the paths reach one file in four
// spellings: with suffix, without, through a folder and back, and through a link. A comparison of
// plain strings would miss the last two.
void TestCuttingSpec::workingDatabaseIsNoSpecification_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("chosen");   // as the user writes it in the file dialog
    QTest::addColumn<bool>("replacing");   // the dialog asks before an existing file is replaced
    QTest::newRow("add") << "addSpec" << "Cutting.db" << false;
    QTest::newRow("add without suffix") << "m_addSpec" << "Cutting" << false;
    QTest::newRow("open") << "openSpec" << "Cutting.db" << false;
    QTest::newRow("open through another folder") << "m_openSpec" << "sub/../Cutting.db" << false;
    QTest::newRow("save as") << "m_saveAsSpec" << "Cutting.db" << true;
    QTest::newRow("save as through a link") << "m_saveAsSpec" << "link.db" << true;
}

// The working database offered as a specification in any dialog is refused with a message:
// its connection stays, the file keeps every table and row, and the job typed afterwards is
// stored in it at close.
void TestCuttingSpec::workingDatabaseIsNoSpecification()
{
    QFETCH(QString, command);
    QFETCH(QString, chosen);
    QFETCH(bool, replacing);
    m_window = openWindow(*m_env, jobRows + QStringList{
        "INSERT INTO Rests(Nmb,Material,X,Y,Cnt) VALUES(1,0,900,700,1);",
        "INSERT INTO Materials(Nmb,Name,Cutwidth,Color,Texture) VALUES(1,'Бук',4,'#c08040','');"});
    MainWindow &w = *m_window;
    const QString work = workDb(*m_env);
    // The folder must exist for sub/../Cutting.db to name a file, as the system walks through sub
    // before going back up.
    QVERIFY(QDir(m_env->appDir()).mkdir("sub"));
    QVERIFY(QFile::link(work, file("link.db")));
    // Taken once the window is open, so that whatever opening writes is part of the snapshot and a
    // difference can come only from the refused command.
    const QStringList before = SqliteFixture::contents(work);
    QCOMPARE(SqliteFixture::tables(work), QStringList({"Lists", "Materials", "Parts", "Rests", "Settings"}));
    {
        DialogAnswerer answers;
        // Only a save dialog asks about replacing. In the other rows the pointer stays null and no
        // timer runs.
        std::unique_ptr<ReplaceConfirmer> replace(replacing ? new ReplaceConfirmer : nullptr);
        answers.file(file(chosen)).always(QMessageBox::Ok);
        if (auto *button = w.findChild<QPushButton *>(command))
            button->click();
        else
            w.findChild<QAction *>(command)->trigger();
        QCOMPARE(answers.count(), 2);
        QCOMPARE(answers.titles().value(1), QStringLiteral("Ошибка"));
        QVERIFY2(answers.texts().value(1).contains(
                     QStringLiteral("не может быть спецификацией: это рабочая база данных программы раскроя")),
                 qPrintable(answers.texts().value(1)));
    }
    QVERIFY(cutting::specFileName().isNull());
    QCOMPARE(brv::openedConnections(), QStringList());
    // With false as its second argument database() only looks the connection up. The default would
    // open a closed one again and hide the loss.
    QVERIFY(QSqlDatabase::database(work, false).isOpen());
    QCOMPARE(texts(w.listsModel, 2), QStringList({"2800", "1200", ""}));
    QCOMPARE(SqliteFixture::contents(work), before);

    enterValue(w.listsView, 2, 2, "1500");
    enterValue(w.listsView, 2, 3, "1000");
    QVERIFY(w.close());
    QCOMPARE(SqliteFixture::tables(work), QStringList({"Lists", "Materials", "Parts", "Rests", "Settings"}));
    QCOMPARE(SqliteFixture::rowTexts(work, "SELECT X FROM Lists ORDER BY Nmb;"), QStringList({"2800", "1200", "1500"}));
    QCOMPARE(SqliteFixture::rowTexts(work, "SELECT X FROM Rests;"), QStringList({"900"}));
    QCOMPARE(SqliteFixture::rowTexts(work, "SELECT Name FROM Materials;"), QStringList({"Бук"}));
}

// The open specification chosen again under another spelling of its path is the open file:
// save as onto it is a plain save, and its one connection stays.
void TestCuttingSpec::openFileUnderAnotherPath()
{
    const QString job = file("job.db");
    QVERIFY(SqliteFixture::create(job, cutting::specTableStatements() + jobRows));
    QVERIFY(QDir(m_env->appDir()).mkdir("sub"));
    m_window = openWindow(*m_env);
    MainWindow &w = *m_window;
    {
        DialogAnswerer answers;
        answers.file(job);
        click("openSpec");
    }
    enterValue(w.listsView, 0, 2, "2750");
    {
        DialogAnswerer answers;
        ReplaceConfirmer replace;
        answers.file(file("sub/../job.db")).always(QMessageBox::Ok);
        w.findChild<QAction *>("m_saveAsSpec")->trigger();
        QCOMPARE(answers.count(), 1);
    }
    QCOMPARE(cutting::specFileName(), job);
    QCOMPARE(brv::openedConnections(), QStringList({job}));
    QCOMPARE(SqliteFixture::rowTexts(job, "SELECT X FROM Lists ORDER BY Nmb;"), QStringList({"2750", "1200"}));
    {
        DialogAnswerer answers;
        answers.file(file("sub/../job.db"));
        click("addSpec");
    }
    // Adding the open file to itself doubles the job: 2750 and 1200 twice, then the trailing row.
    QCOMPARE(texts(w.listsModel, 2), QStringList({"2750", "1200", "2750", "1200", ""}));
    // Add closes the connection of a foreign file, but this one belongs to the open specification
    // and must outlive the command.
    QCOMPARE(brv::openedConnections(), QStringList({job}));
}

void TestCuttingSpec::saveOverAnotherProgramsWrite_data()
{
    // The answer is a button's text. The sheet was 2800 when read, 3000 from the other program and
    // 2750 in the window, so the stored width tells whose value won.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("stored");
    QTest::newRow("cancel") << QStringLiteral("Отмена") << QStringList({"3000", "1200"});
    QTest::newRow("overwrite") << QStringLiteral("Перезаписать") << QStringList({"2750", "1200"});
}

// Another program (a cutting program of another installation) wrote the open specification
// file since it was read: the save asks before it writes over it.
void TestCuttingSpec::saveOverAnotherProgramsWrite()
{
    QFETCH(QString, answer);
    QFETCH(QStringList, stored);
    const QString job = file("job.db");
    QVERIFY(SqliteFixture::create(job, cutting::specTableStatements() + jobRows));
    m_window = openWindow(*m_env);
    MainWindow &w = *m_window;
    {
        DialogAnswerer answers;
        answers.file(job);
        click("openSpec");
    }
    // Run against the existing file after the window has opened it, since only a write later than
    // the reading counts as foreign.
    QVERIFY(SqliteFixture::create(job, {"UPDATE Lists SET X = 3000 WHERE Nmb = 5"}));
    enterValue(w.listsView, 0, 2, "2750");
    {
        DialogAnswerer answers;
        answers.buttonText(answer);
        click("saveSpec");
        QCOMPARE(answers.titles(), QStringList{QStringLiteral("Сохранение спецификации")});
        QVERIFY(answers.texts().value(0).contains(QStringLiteral("изменён")));
    }
    QCOMPARE(SqliteFixture::rowTexts(job, "SELECT X FROM Lists ORDER BY Nmb;"), stored);
    QCOMPARE(w.listsModel->hasChanges(false), answer == QStringLiteral("Отмена"));
    if (answer == QStringLiteral("Отмена"))
        return;
    // Written by this window: the next save asks nothing.
    enterValue(w.listsView, 1, 2, "1100");
    // No answer is queued: the window's own write has to become the new known state, or the next
    // save would take it for a foreign change.
    DialogAnswerer none;
    click("saveSpec");
    QCOMPARE(none.count(), 0);
    QCOMPARE(SqliteFixture::rowTexts(job, "SELECT X FROM Lists ORDER BY Nmb;"), QStringList({"2750", "1100"}));
}

// A new specification leaves no diagram and no progress of the old job; before any file was
// chosen the dialogs start in the user's folder of the settings tab, not the program's.
void TestCuttingSpec::newClearsDiagramsAndDialogsStartInUserFolder()
{
    const QString userFolder = QDir(m_env->tempDir()).filePath("Спецификации");
    QVERIFY(QDir().mkpath(userFolder));
    m_window = openWindow(*m_env, jobRows + QStringList{
        QString("INSERT INTO Settings(Nmb,Value) VALUES(4,'%1/');").arg(userFolder)});
    MainWindow &w = *m_window;
    w.findChild<QAction *>("m_startCut")->trigger();
    QCOMPARE(w.progressBar->value(), 100);
    QVERIFY(!w.sheetsView->isEmpty());
    {
        DialogAnswerer answers;
        answers.button(QMessageBox::Discard);
        w.findChild<QAction *>("m_newSpec")->trigger();
    }
    QVERIFY(w.sheetsView->isEmpty());
    QVERIFY(w.piecesView->isEmpty());
    QCOMPARE(w.progressBar->value(), 0);

    // init() has set a last path, which would win over the user's folder; a null one stands for no
    // file chosen yet.
    cutting::setLastSpecPath(QString());
    for (const char *action : {"m_saveAsSpec", "m_openSpec", "m_addSpec"}) {
        QString folder;
        // Set up before the trigger, which blocks in the dialog. The shot fires inside the
        // dialog's event loop, notes the folder and rejects, so nothing is chosen and the next
        // action starts from the same state. Without a dialog folder stays empty and the
        // comparison fails.
        QTimer::singleShot(50, [&folder] {
            if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
                folder = dialog->directory().absolutePath();
                dialog->reject();
            }
        });
        w.findChild<QAction *>(action)->trigger();
        QCOMPARE(folder, userFolder);
    }
}

QTEST_MAIN(TestCuttingSpec)
#include "tst_cuttingspec.moc"
