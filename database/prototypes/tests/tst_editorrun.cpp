// Hand-over to the editor: the macro and constants files written for it, and how its start
// and exit are reported. The editor is a shell script standing in the application folder.

#include "calcfixture.h"
#include "tests/support/patience.h"

#include "database/data/globals.h"
#include "database/prototypes/editorrun.h"
#include "database/prototypes/itemcalculator.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/permissions.h"
#include "tests/support/sqlitefixture.h"

#include <QDir>
#include <QFile>
#include <QPaintEvent>
#include <QPushButton>
#include <QtTest>

using brvtest::DialogAnswerer;
using brvtest::SqliteFixture;

namespace {

// The message expected both when the editor cannot be started and when a batch run ends with a
// nonzero exit code.
const QString kEditorFailed = QStringLiteral("Не удалось запустить Графический редактор.");
// The macro files are expected to start with the UTF-8 byte order mark, so comparisons of raw
// bytes have to include it.
const QByteArray kBom("\xEF\xBB\xBF");
// The start of each batch macro: it remembers the perspective mode and switches it off, and the
// macro's last statements restore it. The macro of a prototype test has no such opening.
const QString kOpening = QStringLiteral("var isPerspectiva = IsPerspective(); if (isPerspectiva) SetPerspective(false); ");

// Library "Шкафы" in "lib1/", prototype 7 with the drawing macro "draw" and parameters W
// and H, prototype 8 without a drawing macro.
QStringList libraryRows()
{
    // The statements name no columns, so the values have to match the tables' column count and
    // order.
    return {"INSERT INTO ProtoLib VALUES(1,1,'Шкафы','Шкафы','lib1/',0)",
            "INSERT INTO Proto VALUES(7,'Шкафы',1,'Тумба','','draw','place')",
            "INSERT INTO Proto VALUES(8,'Шкафы',2,'Полка','','','place')",
            "INSERT INTO ProtoPar VALUES(1,7,1,'W','Ширина',1,600,0,0)",
            "INSERT INTO ProtoPar VALUES(2,7,2,'H','Высота',1,400,0,0)"};
}

QByteArray fileBytes(const QString &path)
{
    // A missing file reads as empty bytes. That lets a test poll for a file which the editor has
    // yet to write.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList constants(const QString &db)
{
    // Ordering by rowid gives the order of insertion, so the comparisons check the order of the
    // constants as well as their values.
    return SqliteFixture::rowTexts(db, QStringLiteral("SELECT VARSETID,VARNAME,VARVALUE FROM TempConstants ORDER BY rowid"));
}

// The editor's runs that are left in the temporary folder.
QStringList runFolders()
{
    // The temporary folder is asked for at each call, so a test that changes TMPDIR looks in the
    // new place.
    return QDir(QDir::tempPath()).entryList({QStringLiteral("brv-editor-*")}, QDir::AllEntries | QDir::Hidden);
}

// A run's folder is private, its own and gone once the editor has ended.
#define CHECK_RUN_FOLDER(fx)                                                                       \
    do {                                                                                           \
        QVERIFY((fx).runFolder().startsWith(QDir::tempPath() + QStringLiteral("/brv-editor-")));   \
        QCOMPARE((fx).runMode(), QStringLiteral("700"));                                           \
        QTRY_VERIFY_WITH_TIMEOUT(runFolders().isEmpty(), brvtest::kPatienceMs);                                                       \
    } while (false)

} // namespace

// Each test builds its own CalcFixture and so starts from fresh databases, and a DialogAnswerer
// closes the message boxes that would otherwise block it. Two ways of running the editor are
// covered: a prototype test starts it and returns at once, so its traces have to be polled for,
// while a batch waits for the exit and reports a nonzero code. The slots ending in _data supply
// the rows for the test of the same name.
class TestEditorRun : public QObject
{
    Q_OBJECT

private slots:
    void prototypeTestStartsEditorOnItsMacro();
    void prototypeTestWithoutEditorStillExports();
    void testBatch_data();
    void testBatch();
    void batchWaitKeepsTheProgramAlive();
    void testBatchNeedsDrawingMacro_data();
    void testBatchNeedsDrawingMacro();
    void drawingBatchOfOrderItems();
    void drawingBatchWithoutItems();
    void macroThatCannotBeWritten();
};

void TestEditorRun::prototypeTestStartsEditorOnItsMacro()
{
    CalcFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(fx.exec(libraryRows()));
    // The exit code 3 would be an error for a batch. Here it shows that the code is not looked at.
    QVERIFY(fx.writeEditorStub(3));
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);

    brv::runEditorPrototypeTest(7);

    // The script runs beside the test, so the copied macro is polled for. It writes its arguments
    // before it copies the folder, so once the copy has the expected content the arguments can be
    // read without waiting.
    QTRY_COMPARE_WITH_TIMEOUT(fileBytes(fx.runCopy("tmp.smac")), kBom + QByteArray("newdoc(); AddProto(7,0,0,0); fitall(); EditProto(Last());"), brvtest::kPatienceMs);
    QCOMPARE(fx.editorArguments(), fx.runFolder() + QStringLiteral("/tmp.smac\n"));
    CHECK_RUN_FOLDER(fx);
    // The editor reads only the prototype's own library, rebuilt from the guide.
    const QString library = fx.protoFolder() + QStringLiteral("lib1/Шкафы.db");
    // One models line and one library line: libraries other than the prototype's own do not belong
    // in the file.
    QCOMPARE(fileBytes(fx.env().path(QStringLiteral("Brelvik.cfg"))),
             (brv::modelsPath() + QLatin1Char('\n') + library + QLatin1Char('\n')).toUtf8());
    // The whole library is exported, so prototype 8 is there although only 7 is tested.
    QCOMPARE(SqliteFixture::column(library, QStringLiteral("SELECT ProtoID FROM Proto ORDER BY ProtoID")), (QVariantList{7, 8}));
    QCOMPARE(answers.count(), 0); // a started editor's exit code is not waited for
}

void TestEditorRun::prototypeTestWithoutEditorStillExports()
{
    CalcFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(fx.exec(libraryRows()));
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);

    brv::runEditorPrototypeTest(7);

    QCOMPARE(answers.titles(), QStringList{"Ошибка"});
    QCOMPARE(answers.texts(), QStringList{kEditorFailed});
    QVERIFY(QFile::exists(fx.protoFolder() + QStringLiteral("lib1/Шкафы.db")));
    QVERIFY(QFile::exists(fx.env().path(QStringLiteral("Brelvik.cfg"))));
}

void TestEditorRun::testBatch_data()
{
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("messages");
    // An exit code of 0 gives no message and 3 gives exactly one.
    QTest::newRow("editor ends with 0") << 0 << QStringList();
    QTest::newRow("editor ends with 3") << 3 << QStringList{kEditorFailed};
}

void TestEditorRun::testBatch()
{
    QFETCH(int, exitCode);
    QFETCH(QStringList, messages);

    CalcFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(fx.exec(libraryRows()));
    // The rows with order 0 and item 0 hold the values of a test calculation. The colour attribute
    // is there to be left out: the constants compared at the end must not contain it.
    QVERIFY(fx.exec({"INSERT INTO CustomerNSItemPars(CustomID,CustomNSItemID,ParID,ProtoID,Value) VALUES(0,0,1,7,600)",
                     "INSERT INTO CustomerNSItemPars(CustomID,CustomNSItemID,ParID,ProtoID,Value) VALUES(0,0,2,7,400)",
                     "INSERT INTO CustomerNSItemUserAttrib(CustomID,CustomNSItemID,AtrName,AtrValue) VALUES(0,0,'Цвет','белый')"}));
    // The drawing macro has to exist as a file, named by the prototype's macro field plus ".smac"
    // in the library's subfolder; without it the batch is refused.
    QVERIFY(fx.env().writeFile(QStringLiteral("Прототипы/lib1/draw.smac"), "newdoc();"));
    QVERIFY(fx.writeEditorStub(exitCode));
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);

    brv::ItemCalculator calculator(nullptr);
    calculator.protoId = 7;
    const QString drawings = fx.env().path(QStringLiteral("drawings"));
    // Returns only after the editor has ended, so the messages can be compared at once without
    // polling.
    brv::runEditorTestBatch(&calculator, drawings);

    QCOMPARE(answers.texts(), messages);
    CHECK_RUN_FOLDER(fx);
    const QString macroFile = fx.runCopy("tmp.smac");
    const QString constantsFile = fx.runCopy("tmp.db");
    QCOMPARE(fx.editorArguments(), fx.runFolder() + QStringLiteral("/tmp.smac\n"));
    // The macro names tmp.db by its path in the run's own folder, not in the copy the test reads.
    // Set 0 is the item number of the test calculation.
    QCOMPARE(QString::fromUtf8(fileBytes(macroFile)),
             QString::fromUtf8(kBom) + kOpening + "newdoc(); LoadConstants('" + fx.runFolder() + "/tmp.db',0); macro('"
                 + fx.protoFolder() + "lib1/draw.smac'); closedoc(); SetPerspective(isPerspectiva); quit()");
    QCOMPARE(SqliteFixture::tables(constantsFile), QStringList{"TempConstants"});
    // VARVALUE is TEXT here but REAL in the drawing batch, which is why the same parameter reads
    // "600.0" in this test and "600" in that one.
    QCOMPARE(SqliteFixture::createText(constantsFile, "TempConstants"),
             QStringLiteral("CREATE TABLE TempConstants(VARSETID INTEGER,VARNAME TEXT,VARVALUE TEXT)"));
    // Parameter values are reals turned into text by the TEXT column; no user attributes.
    QCOMPARE(constants(constantsFile), (QStringList{"0|W|600.0", "0|H|400.0", "0|SVGPath|" + drawings + "/P0_",
                                                      "0|ProtoPath|" + fx.protoFolder() + "lib1/", "0|DrwEdit|0"}));
}

// The batch call blocks this function, so everything done during the wait comes from a timer that
// fires in the event loop kept running by the call. The timer presses Escape and clicks, waits for
// a repaint and then lets the editor finish.
void TestEditorRun::batchWaitKeepsTheProgramAlive()
{
    // The stand-in editor works until the test lets it finish, then fails.
    CalcFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(fx.exec(libraryRows()));
    QVERIFY(fx.env().writeFile(QStringLiteral("Прототипы/lib1/draw.smac"), "newdoc();"));
    const QString finish = fx.env().path(QStringLiteral("finish"));
    // The extra commands run after the folder has been copied and before the exit: the script
    // sleeps in short steps until a file named "finish" appears beside it, then ends with 3.
    QVERIFY(fx.writeEditorStub(3, QStringLiteral("while [ ! -e \"$(dirname \"$0\")/finish\" ]; do sleep 0.05; done")));
    // Compared again at the end: the run may not change a byte of the three databases.
    const QMap<QString, QByteArray> before = fx.databaseBytes();

    struct Window : QWidget
    {
        int paints = 0;
        void paintEvent(QPaintEvent *) override { ++paints; }
    } window;
    auto *button = new QPushButton(QStringLiteral("Расчет"), &window);
    int clicks = 0;
    connect(button, &QPushButton::clicked, [&clicks]() { ++clicks; });
    window.resize(300, 200);
    window.show();
    // A window that is not on screen gets no paint events, so counting starts from an exposed one.
    QVERIFY(QTest::qWaitForWindowExposed(&window, brvtest::kPatienceMs));

    // While the editor runs: the window repaints, the note answers Escape by staying, and a
    // click on the window does not start anything over the waiting run.
    int paintsWhileWaiting = 0;
    bool noteStayed = false;
    QTimer probe;
    probe.setInterval(20);
    connect(&probe, &QTimer::timeout, [&]() {
        QWidget *note = QApplication::activeModalWidget();
        // Before the note appears, and while the later error box is open, the probe only asks for
        // a repaint.
        if (!note || note->objectName() != QLatin1String("EditorBusyNote") || !note->isVisible()) {
            window.update();
            return;
        }
        // paintsWhileWaiting also holds the probe's state: 0 means not begun, a negative number is
        // the paint count at the start, a positive one is the number of paints since. With 2
        // paints so far it becomes -2. At least one paint has to have happened by then, or it
        // would stay 0 and this step would repeat.
        if (paintsWhileWaiting == 0) {
            paintsWhileWaiting = -window.paints;
            QTest::keyClick(note, Qt::Key_Escape);
            // The click goes to the native window rather than to the button, so it passes through
            // Qt's modal blocking like a real one. The button is a direct child of the window, so
            // its geometry is already in window coordinates.
            QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, button->geometry().center());
            window.update();
            return;
        }
        // Continuing the example, a third paint gives 3 - 2 = 1, which is stored and ends the
        // probe's work, since neither condition holds for a positive number.
        if (paintsWhileWaiting < 0 && window.paints + paintsWhileWaiting > 0) {
            paintsWhileWaiting += window.paints;
            noteStayed = note->isVisible();
            // Opening for writing creates the file the script waits for. Without this step the
            // batch would not return.
            QFile(finish).open(QIODevice::WriteOnly);
        }
    });
    probe.start();
    DialogAnswerer answers;
    // Two dialogs are expected in turn, the note shown during the wait and the error box after it;
    // the titles below check that order.
    answers.reject().button(QMessageBox::Ok);

    brv::ItemCalculator calculator(nullptr);
    calculator.protoId = 7;
    brv::runEditorTestBatch(&calculator, QDir::tempPath());
    probe.stop();

    // Positive only if the window was repainted while the note was open.
    QVERIFY(paintsWhileWaiting > 0);
    QVERIFY(noteStayed);
    // The click was swallowed by the modal note, so no second run could be started over the first.
    QCOMPARE(clicks, 0);
    QCOMPARE(answers.titles(), (QStringList{"Графический редактор", "Ошибка"}));
    QCOMPARE(answers.texts().last(), kEditorFailed);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(fx.databaseBytes(), before);
}

void TestEditorRun::testBatchNeedsDrawingMacro_data()
{
    QTest::addColumn<int>("protoId");
    QTest::addColumn<QString>("message");
    // Prototype 8 has an empty macro name. Prototype 7 has one, but this test does not write the
    // file it names.
    QTest::newRow("no drawing macro") << 8 << QStringLiteral("Имя файла макроса для расчетов не указано.\nНе удалось запустить расчет объекта.");
    // The %1 stays open because the path depends on the fixture's folder, which does not exist yet
    // when the rows are built.
    QTest::newRow("macro file missing") << 7 << QStringLiteral("Файл макроса, указанный для расчетов не существует:\n%1.\n\nНе удалось запустить расчет объекта.");
}

void TestEditorRun::testBatchNeedsDrawingMacro()
{
    QFETCH(int, protoId);
    QFETCH(QString, message);

    CalcFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(fx.exec(libraryRows()));
    QVERIFY(fx.writeEditorStub(0));
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);

    brv::ItemCalculator calculator(nullptr);
    calculator.protoId = protoId;
    brv::runEditorTestBatch(&calculator, QDir::tempPath());

    if (message.contains(QLatin1String("%1")))
        message = message.arg(fx.protoFolder() + QStringLiteral("lib1/draw.smac"));
    QCOMPARE(answers.texts(), QStringList{message});
    QVERIFY(runFolders().isEmpty());
    QVERIFY(fx.editorArguments().isEmpty());
}

void TestEditorRun::drawingBatchOfOrderItems()
{
    CalcFixture fx;
    QVERIFY(fx.isValid());
    // Folders with an apostrophe must still give a correct macro and correct constants.
    const QString temp = fx.env().tempDir() + QStringLiteral("/it's");
    QVERIFY(QDir().mkpath(temp));
    // On Unix QDir::tempPath() follows TMPDIR, so the run's folder is created below the folder
    // with the apostrophe.
    qputenv("TMPDIR", temp.toLocal8Bit());
    // The path ends with "/" because the drawing names are appended directly, as in "P10_".
    const QString projects = fx.env().path(QStringLiteral("O'Brien")) + QLatin1Char('/');
    QVERIFY(QDir().mkpath(projects));
    brv::setCustPrjPath(projects);

    QVERIFY(fx.exec(libraryRows()));
    // Order 5 has three items. Items 10 and 12 use the prototype with a drawing macro, 11 the one
    // without. Item 11 still gets a parameter value, so its absence from the constants comes from
    // the missing macro and not from missing data.
    QVERIFY(fx.exec({"INSERT INTO CustomerNSItems(CustomNSItemID,CustomID,ItemSort,ProtoID) VALUES(10,5,1,7)",
                     "INSERT INTO CustomerNSItems(CustomNSItemID,CustomID,ItemSort,ProtoID) VALUES(11,5,2,8)",
                     "INSERT INTO CustomerNSItems(CustomNSItemID,CustomID,ItemSort,ProtoID) VALUES(12,5,3,7)",
                     "INSERT INTO CustomerNSItemPars(CustomID,CustomNSItemID,ParID,ProtoID,Value) VALUES(5,10,1,7,600)",
                     "INSERT INTO CustomerNSItemPars(CustomID,CustomNSItemID,ParID,ProtoID,Value) VALUES(5,10,2,7,400)",
                     "INSERT INTO CustomerNSItemPars(CustomID,CustomNSItemID,ParID,ProtoID,Value) VALUES(5,11,1,8,900)",
                     "INSERT INTO CustomerNSItemUserAttrib(CustomID,CustomNSItemID,AtrName,AtrValue) VALUES(5,10,'Цвет','белый')"}));
    // The gap at number 3 matters: 1 and 2 are expected to be deleted, while 4, beyond the gap, is
    // expected to stay.
    for (const char *name : {"P10_1.svg", "P10_2.svg", "P10_4.svg"})
        QVERIFY(fx.env().writeFile(QStringLiteral("O'Brien/") + QLatin1String(name), "<svg/>"));
    QVERIFY(fx.writeEditorStub(3));
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);

    brv::runEditorDrawingBatch({QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12")});

    // One editor run serves all items, so its exit code 3 gives a single message.
    QCOMPARE(answers.texts(), QStringList{kEditorFailed});
    QVERIFY(fx.runFolder().startsWith(temp + QStringLiteral("/brv-editor-")));
    QCOMPARE(fx.editorArguments(), fx.runFolder() + QStringLiteral("/tmp.smac\n"));
    // Inside the macro's quoted text the apostrophe is written as \'. The run folder's name is
    // random, so it is taken from the recorded path and the escaped part is put together by hand.
    const QString db = QStringLiteral("'") + fx.env().tempDir() + QStringLiteral("/it\\'s/") + QFileInfo(fx.runFolder()).fileName()
                       + QStringLiteral("/tmp.db'");
    const QString drawMacro = QStringLiteral("'") + fx.protoFolder() + QStringLiteral("lib1/draw.smac'");
    // Each drawable item has its own block from newdoc() to closedoc(), in the order of the
    // numbers passed in. All blocks load from the same tmp.db and differ in the set number, 10 or
    // 12. Restoring the perspective and quitting come once, at the end.
    QCOMPARE(QString::fromUtf8(fileBytes(fx.runCopy("tmp.smac"))),
             QString::fromUtf8(kBom) + kOpening + "newdoc(); LoadConstants(" + db + ",10); macro(" + drawMacro + "); closedoc(); "
                 + "newdoc(); LoadConstants(" + db + ",12); macro(" + drawMacro + "); closedoc(); "
                 + "SetPerspective(isPerspectiva); quit(); ");
    const QString tmpDb = fx.runCopy("tmp.db");
    // A REAL column turns numbers into reals but keeps text that is no number, so the colour
    // attribute can stand beside the parameter values.
    QCOMPARE(SqliteFixture::createText(tmpDb, "TempConstants"),
             QStringLiteral("CREATE TABLE TempConstants(VARSETID INTEGER,VARNAME TEXT,VARVALUE REAL)"));
    // Item 11 has no drawing macro and gets no set; item 12 has only the three fixed rows.
    QCOMPARE(constants(tmpDb), (QStringList{"10|W|600", "10|H|400", "10|Цвет|белый", "10|SVGPath|" + projects + "P10_",
                                            "10|ProtoPath|" + fx.protoFolder() + "lib1/", "10|DrwEdit|0",
                                            "12|SVGPath|" + projects + "P12_", "12|ProtoPath|" + fx.protoFolder() + "lib1/",
                                            "12|DrwEdit|0"}));
    // The old drawings are gone although the editor failed and drew nothing new.
    QVERIFY(!QFile::exists(projects + QStringLiteral("P10_1.svg")));
    QVERIFY(!QFile::exists(projects + QStringLiteral("P10_2.svg")));
    QVERIFY(QFile::exists(projects + QStringLiteral("P10_4.svg")));
}

void TestEditorRun::drawingBatchWithoutItems()
{
    CalcFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(fx.writeEditorStub(0));
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);

    // An empty list is no error: the editor still starts, on a macro that only switches the
    // perspective off and back on, with an empty table of constants.
    brv::runEditorDrawingBatch({});

    QCOMPARE(answers.count(), 0);
    QCOMPARE(fileBytes(fx.runCopy("tmp.smac")), kBom + (kOpening + QStringLiteral("SetPerspective(isPerspectiva); quit(); ")).toUtf8());
    QCOMPARE(SqliteFixture::tables(fx.runCopy("tmp.db")), QStringList{"TempConstants"});
    QVERIFY(constants(fx.runCopy("tmp.db")).isEmpty());
    QCOMPARE(fx.editorArguments(), fx.runFolder() + QStringLiteral("/tmp.smac\n"));
    CHECK_RUN_FOLDER(fx);
}

void TestEditorRun::macroThatCannotBeWritten()
{
    CalcFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(fx.exec(libraryRows()));
    QVERIFY(fx.exec({"INSERT INTO CustomerNSItems(CustomNSItemID,CustomID,ItemSort,ProtoID) VALUES(10,5,1,7)"}));
    // An old drawing that the batch would delete if it got that far. It has to survive a run that
    // fails earlier.
    QVERIFY(fx.env().writeFile(QStringLiteral("Проекты/P10_1.svg"), "<svg/>"));
    // A temporary folder that is no folder: the run gets no folder of its own.
    const QString notAFolder = fx.env().path(QStringLiteral("not-a-folder"));
    // A plain file in the place of the temporary folder makes creating a subfolder fail whatever
    // the user's rights, even for root.
    QVERIFY(fx.env().writeFile(QStringLiteral("not-a-folder"), "x"));
    qputenv("TMPDIR", notAFolder.toLocal8Bit());
    QVERIFY(fx.writeEditorStub(0));
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);

    // Both ways of starting the editor need a run folder, so each call is expected to show one
    // message.
    brv::runEditorDrawingBatch({QStringLiteral("10")});
    brv::runEditorPrototypeTest(7);

    const QString message = QStringLiteral("Не удалось создать временную папку в %1.\n").arg(notAFolder);
    QCOMPARE(answers.count(), 2);
    // Only the beginning and the end are compared; the text between them is left open.
    for (const QString &text : answers.texts()) {
        QVERIFY2(text.startsWith(message), qPrintable(text));
        QVERIFY2(text.endsWith(QStringLiteral("\n\nНе удалось запустить расчет объекта.")), qPrintable(text));
    }
    QVERIFY(QFile::exists(fx.projectsFolder() + QStringLiteral("P10_1.svg")));
    QVERIFY(fx.editorArguments().isEmpty());
}

// The tests show widgets and message boxes, so they need the application object that this macro's
// main() creates. The generated moc file is included below because the class with Q_OBJECT is
// declared in a source file.
QTEST_MAIN(TestEditorRun)
#include "tst_editorrun.moc"
