// Failures of the geometry kernel and numbers that are not finite, reached through the real
// script engine and the real console: each becomes a script error (or the command's
// failure line), the program goes on, and the document is as it was - its saved form
// before and after is the same. Stored data that must follow its object: the profile a
// prism keeps, the records of a contour.

#include <QtTest>
#include "tests/support/patience.h"

#include "scriptfixture.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/testenv.h"

#include "editor/core/documentcommon.h"
#include "editor/core/kernelstop.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/core/ocafdocument.h"
#include "editor/core/objectmaterial.h"
#include "editor/core/texturedshape.h"
#include "editor/interior/interiorregistry.h"
#include "editor/interior/wallcommand.h"

#include "editor/modeling/modelcommon.h"
#include "editor/modeling/segmentcodes.h"

#include <BRepPrimAPI_MakeBox.hxx>
#include <Standard_ConstructionError.hxx>
#include <TDF_ChildIterator.hxx>
#include <TPrsStd_AISPresentation.hxx>
#include <TopExp_Explorer.hxx>

using brvtest::DialogAnswerer;

namespace {

QStringList objectsOf(const Handle(TDocStd_Document) &document)
{
    QStringList names;
    for (TDF_ChildIterator it(document->Main()); it.More(); it.Next())
        if (isObjectLabel(it.Value()))
            names << driverName(it.Value()) + ":" + ::objectName(it.Value());
    return names;
}

} // namespace

class TestRobustness : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { f.stop(); }
    void init();
    void cleanup();

    void scriptFailuresLeaveTheDocument_data();
    void scriptFailuresLeaveTheDocument();
    void consoleFailuresLeaveTheDocument_data();
    void consoleFailuresLeaveTheDocument();
    void wordsWhereNamesAreExpected_data();
    void wordsWhereNamesAreExpected();
    void failedCallKeepsTheRunsEarlierWork();
    void runOnItsOwnDocumentIsOneUndoStep_data();
    void runOnItsOwnDocumentIsOneUndoStep();
    void argumentCallbackIsTheFailedCalls();
    void failedAddingCallTakesBackWhatItMade_data();
    void failedAddingCallTakesBackWhatItMade();
    void prismProfileFollowsItsPrism_data();
    void prismProfileFollowsItsPrism();
    void polygonRecordsMatchItsWire();
    void longCommandsStopOnEscape_data();
    void longCommandsStopOnEscape();
    // Last: the call it stops goes on in the background.
    void longKernelCallStopsOnEscape();
    void openingStopsOnEscape();
    void openingStopsOnEscapeWhileShown();

private:
    QByteArray saved(const QString &name);
    QString path(const QString &name) const { return f.env->path(name); }
    ScriptFixture f;
    DocumentCommon *window = nullptr;
};

void TestRobustness::initTestCase()
{
    f.start();
    registerInteriorBuilders(); // the walls cut again when a group with a cutting body moves
    // A document whose base point for appending is a line, not a point.
    init();
    QVERIFY(f.run(QStringLiteral("box(0,0,0,5,5,5,'part'); line(0,0,0,5,0,0,'AppendPoint'); savedoc('%1');")
                      .arg(path("linebase.xml"))));
    cleanup();
}

void TestRobustness::init()
{
    window = f.facade->newDocumentWindow(true);
    QVERIFY(window);
    f.frame.history.clear();
}

void TestRobustness::cleanup()
{
    if (window) {
        window->setModified(false);
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    window = nullptr;
}

QByteArray TestRobustness::saved(const QString &name)
{
    QFile file(path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestRobustness::scriptFailuresLeaveTheDocument_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("message");
    // Failures of the kernel inside builders and views.
    QTest::newRow("rotate about no axis") << QStringLiteral("rotate('B',0,0,0,90)") << QStringLiteral("Ошибка № 2. Ошибка построения.");
    QTest::newRow("scale by zero") << QStringLiteral("scale('B',0,0,0,0)") << QStringLiteral("Ошибка №");
    QTest::newRow("append onto a line") << QStringLiteral("append('%1')").arg(path("linebase.xml")) << QStringLiteral("Ошибка № 15. Несоответствие типов.");
    // Numbers that are not finite reach no builder.
    QTest::newRow("sphere NaN") << QStringLiteral("sphere(0,0,0,NaN,'S')") << QStringLiteral("не конечное число");
    QTest::newRow("box NaN") << QStringLiteral("box(0,0,0,NaN,10,10,'BN')") << QStringLiteral("не конечное число");
    QTest::newRow("line NaN") << QStringLiteral("line(0,0,0,NaN,0,0,'L')") << QStringLiteral("не конечное число");
    QTest::newRow("box infinite") << QStringLiteral("box(0,0,0,1/0,10,10,'BI')") << QStringLiteral("не конечное число");
    QTest::newRow("move by NaN") << QStringLiteral("move('B',0,0,0,NaN,0,0)") << QStringLiteral("не конечное число");
    // Checks that come after a builder ran, or in its writing, refuse the whole call.
    QTest::newRow("library material that does not exist") << QStringLiteral("box(0,0,0,2,2,2,'b',777,0)")
                                                          << QStringLiteral("Библиотечного материала с номером 777 не существует.");
    QTest::newRow("name with a control character") << QStringLiteral("box(0,0,0,2,2,2,'b\\u0001')")
                                                   << QStringLiteral("управляющий символ U+0001 (знак 2)");
    QTest::newRow("group name with a lone surrogate") << QStringLiteral("group('B','g\\uDC00')")
                                                      << QStringLiteral("половина суррогатной пары U+DC00");
    QTest::newRow("text with U+FFFF") << QStringLiteral("text('a\\uFFFFb',5,0,0,0,'t')")
                                      << QStringLiteral("U+FFFF (знак 2) не символ текста");
    QTest::newRow("library material of SetMaterial that does not exist") << QStringLiteral("SetMaterial('B',777,0)")
                                                                        << QStringLiteral("Библиотечного материала с номером 777 не существует.");
    QTest::newRow("error of a callback after the build")
        << QStringLiteral("box(0,0,0,2,2,2,{toString: function() { box(5,5,5,6,6,6,'inner'); throw new Error('no name'); }})")
        << QStringLiteral("no name");
}

void TestRobustness::scriptFailuresLeaveTheDocument()
{
    QFETCH(QString, call);
    QFETCH(QString, message);
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    QVERIFY(f.run(QStringLiteral("box(0,0,0,10,10,10,'B'); savedoc('%1');\n"
                                 "var caught = 'nothing';\n"
                                 "try { %2; } catch (e) { caught = e.message; }\n"
                                 "history('caught: ' + caught);\n"
                                 "savedoc('%3');\n")
                      .arg(path("before.xml"), call, path("after.xml"))));
    QString line;
    for (const QString &entry : qAsConst(f.frame.history))
        if (entry.startsWith(QLatin1String("caught: ")))
            line = entry;
    QVERIFY2(line.contains(message), qPrintable(line + " | " + f.frame.history.join("#")));
    QVERIFY(!saved("before.xml").isEmpty());
    QCOMPARE(saved("after.xml"), saved("before.xml"));
    QCOMPARE(answers.count(), 0);
}

void TestRobustness::consoleFailuresLeaveTheDocument_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("message");
    QTest::newRow("rotation about no axis") << QStringLiteral("rotatewithvec B 0 0 0 0 0 0 90") << QStringLiteral("Ошибка № 2. Ошибка построения.");
    QTest::newRow("box NaN") << QStringLiteral("box 0 0 0 nan 10 10") << QStringLiteral("не конечное число");
    QTest::newRow("sphere infinite") << QStringLiteral("sphere 0 0 0 inf") << QStringLiteral("не конечное число");
    QTest::newRow("line huge") << QStringLiteral("line 0 0 0 1e999 0 0") << QStringLiteral("не конечное число");
    QTest::newRow("moved past the coordinates") << QStringLiteral("movewithvec B 123456789012345678901234567890 0 0")
                                                << QStringLiteral("больше 999 999 999,99 по модулю");
    QTest::newRow("box past the coordinates") << QStringLiteral("box 0 0 0 -1000000000 10 10")
                                              << QStringLiteral("больше 999 999 999,99 по модулю");
}

void TestRobustness::consoleFailuresLeaveTheDocument()
{
    QFETCH(QString, line);
    QFETCH(QString, message);
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    QVERIFY(f.run(QStringLiteral("box(0,0,0,10,10,10,'B'); savedoc('%1');").arg(path("before.xml"))));
    f.facade->executeLine(line);
    QVERIFY2(f.lastHistory().contains(message), qPrintable(f.lastHistory()));
    QCOMPARE(f.facade->commandDepth(), 0);
    QVERIFY(f.run(QStringLiteral("savedoc('%1');").arg(path("after.xml"))));
    QCOMPARE(saved("after.xml"), saved("before.xml"));
    QCOMPARE(answers.count(), 0);
}

void TestRobustness::wordsWhereNamesAreExpected_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("gabarits"); // of Inf, NaN and -inf after the line, or the refusal
    const QString untouched = QStringLiteral("0,0,0,10,10,10 20,0,0,30,10,10 40,0,0,50,10,10");
    QTest::newRow("erase Inf") << "удалить Inf" << "- 20,0,0,30,10,10 40,0,0,50,10,10";
    QTest::newRow("erase NaN and -inf") << "erase NaN -inf" << "0,0,0,10,10,10 - -";
    QTest::newRow("move NaN") << "movewithvec NaN 0 0 5" << "0,0,0,10,10,10 20,0,5,30,10,15 40,0,0,50,10,10";
    QTest::newRow("move two by their list") << "movewithvec Inf&-inf 0 5 0"
                                            << "0,5,0,10,15,10 20,0,0,30,10,10 40,5,0,50,15,10";
    QTest::newRow("scale -inf") << "scalewithpoint -inf 40 0 0 2" << "0,0,0,10,10,10 20,0,0,30,10,10 40,0,0,60,20,20";
    // Where a number is expected, the word is still refused.
    QTest::newRow("a vector of Inf") << "movewithvec NaN Inf 0 0" << "параметр 2 (Inf) - не конечное число.";
    QTest::newRow("untouched") << "movewithvec NaN 0 0 0" << untouched;
}

void TestRobustness::wordsWhereNamesAreExpected()
{
    QFETCH(QString, line);
    QFETCH(QString, gabarits);
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    QVERIFY(f.run("box(0,0,0,10,10,10,'Inf'); box(20,0,0,30,10,10,'NaN'); box(40,0,0,50,10,10,'-inf');"));
    f.facade->executeLine(line);
    if (gabarits.contains(QStringLiteral("не конечное число"))) {
        QVERIFY2(f.lastHistory().contains(gabarits), qPrintable(f.lastHistory()));
        return;
    }
    QVERIFY(f.run("var g = [];\n"
                  "['Inf', 'NaN', '-inf'].forEach(function (n) {\n"
                  "  g.push(driver(n) == '' ? '-' : getgabarit(n).map(Math.round).join(',')); });\n"
                  "history('gabarits ' + g.join(' '));"));
    QVERIFY2(f.frame.history.contains(QStringLiteral("gabarits ") + gabarits), qPrintable(f.frame.history.join('#')));
    QCOMPARE(answers.count(), 0);
}

void TestRobustness::failedCallKeepsTheRunsEarlierWork()
{
    // Run from the menu (one transaction for the run), the failed call is taken back alone:
    // what came before and after it stays, and the run is one undo step.
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    QVERIFY(f.run("box(0,0,0,10,10,10,'A');\n"
                  "try { rotate('A',0,0,0,90); } catch (e) {}\n"
                  "box(20,0,0,10,10,10,'C');\n"));
    QStringList names;
    for (TDF_ChildIterator it(window->document()->Main()); it.More(); it.Next())
        if (isObjectLabel(it.Value()))
            names << driverName(it.Value()) + ":" + ::objectName(it.Value());
    QCOMPARE(names, (QStringList{"Box:A", "Box:C"}));
    QVERIFY(f.facade->activeDocument()->GetAvailableUndos() >= 1);
    f.facade->activeDocument()->Undo();
    int left = 0;
    for (TDF_ChildIterator it(window->document()->Main()); it.More(); it.Next())
        left += isObjectLabel(it.Value()) ? 1 : 0;
    QCOMPARE(left, 0);
    QCOMPARE(answers.count(), 0);
}

void TestRobustness::runOnItsOwnDocumentIsOneUndoStep_data()
{
    QTest::addColumn<bool>("fromMenu");
    QTest::newRow("batch run") << false;
    QTest::newRow("run from the menu") << true;
}

void TestRobustness::runOnItsOwnDocumentIsOneUndoStep()
{
    // A batch run starts without a document and makes its own; a run from the menu may
    // leave its document for one it makes. The transaction the first call on the new
    // document opens serves the rest of the run, a failed call is still taken back alone,
    // and the run ends with the transaction committed as one undo step.
    QFETCH(bool, fromMenu);
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    DocumentCommon *menuWindow = window;
    const Handle(TDocStd_Document) menuDocument = window->document();
    if (!fromMenu) {
        cleanup();
        QVERIFY(f.facade->activeDocument().IsNull());
    }
    QVERIFY(f.run(QString(fromMenu ? "box(0,0,0,10,10,10,'W');\n" : "") + "newdoc();\n"
                  "box(0,0,0,10,10,10,'A');\n"
                  "try { rotate('A',0,0,0,90); } catch (e) { history('caught ' + e.message); }\n"
                  "try { box(0,0,0,NaN,10,10,'N'); } catch (e) { history('caught ' + e.message); }\n"
                  "box(20,0,0,30,10,10,'C');\n"));
    window = f.facade->activeDocumentWindow();
    QVERIFY(window);
    const Handle(TDocStd_Document) document = window->document();
    QCOMPARE(f.frame.history.filter(QStringLiteral("caught ")).size(), 2);
    QCOMPARE(objectsOf(document), (QStringList{"Box:A", "Box:C"}));
    QVERIFY(!document->HasOpenCommand());
    QCOMPARE(f.facade->commandDepth(), 0);
    QCOMPARE(document->GetAvailableUndos(), 1);
    QVERIFY(document->Undo());
    QCOMPARE(objectsOf(document), QStringList());
    if (fromMenu) {
        // What the run did before it left its first document is that one's undo step.
        QVERIFY(!menuDocument->HasOpenCommand());
        QCOMPARE(objectsOf(menuDocument), (QStringList{"Box:W"}));
        QCOMPARE(menuDocument->GetAvailableUndos(), 1);
        menuWindow->setModified(false);
        menuWindow->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QVERIFY2(answers.count() == 0, qPrintable(answers.texts().join('|')));
}

void TestRobustness::argumentCallbackIsTheFailedCalls()
{
    // What the macro's own code did while a failed call read its arguments is that call's
    // and is taken back with it, also for a call that only adds objects.
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    QVERIFY(f.run("box(0,0,0,10,10,10,'B');\n"
                  "try { box(0,0,0,5,5,5,'V',{valueOf: function () { erase('B'); return 1/0; }}); }\n"
                  "catch (e) { history('caught ' + e.message); }\n"
                  "history('left [' + driver('B') + '][' + driver('V') + ']');\n"));
    QVERIFY2(f.frame.history.filter(QStringLiteral("не конечное число")).size() == 1, qPrintable(f.frame.history.join('#')));
    QVERIFY2(f.frame.history.contains(QStringLiteral("left [Box][]")), qPrintable(f.frame.history.join('#')));
    QCOMPARE(answers.count(), 0);
}

void TestRobustness::failedAddingCallTakesBackWhatItMade_data()
{
    QTest::addColumn<bool>("changesOther");
    QTest::addColumn<QString>("message");
    QTest::newRow("fails after writing its object") << false << QStringLiteral("Ошибка № 2. Ошибка построения.");
    // The document refuses, before anything changes, what such a call may not do.
    QTest::newRow("renames an existing object") << true << QStringLiteral("Ошибка №");
}

void TestRobustness::failedAddingCallTakesBackWhatItMade()
{
    // A call that only adds objects takes no nested transaction: when it fails, the objects
    // it made are taken back, and the tag it took is handed out again, as an aborted
    // transaction would; what the run made before it stays, in the run's one undo step.
    QFETCH(bool, changesOther);
    QFETCH(QString, message);
    const Handle(TDocStd_Document) document = window->document();
    const TDF_Label main = document->Main();
    MacroAnalizer *facade = f.facade;
    const auto make = [&](const QString &name) {
        return modeling::createSolidObject(main, QStringLiteral("Box"), name,
                                           BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 10, 10, 10).Shape(),
                                           Appearance());
    };
    const auto adds = MacroAnalizer::CallEffect::AddsObjects;
    facade->openCommand();
    QString failure;
    int first = 0;
    QVERIFY(facade->guardKernelCall([&] { first = make("A").Tag(); }, adds, &failure));
    QVERIFY(!facade->guardKernelCall(
        [&] {
            if (changesOther)
                ::setObjectName(objectLabel(main, first), QStringLiteral("Z"));
            make("B");
            throw Standard_ConstructionError("M");
        },
        adds, &failure));
    QVERIFY2(failure.contains(message), qPrintable(failure));
    QCOMPARE(objectsOf(document), (QStringList{"Box:A"}));
    QCOMPARE(issuedObjectTag(main), first);
    QVERIFY(document->GetData()->IsModificationAllowed());
    int next = 0;
    QVERIFY(facade->guardKernelCall([&] { next = make("C").Tag(); }, adds, &failure));
    QCOMPARE(next, first + 1);
    facade->commitCommand();
    QCOMPARE(objectsOf(document), (QStringList{"Box:A", "Box:C"}));
    QVERIFY(document->Undo());
    QCOMPARE(objectsOf(document), QStringList());
}

void TestRobustness::prismProfileFollowsItsPrism_data()
{
    QTest::addColumn<QString>("transform");
    QTest::addColumn<QString>("gabarit");
    QTest::newRow("moved") << QStringLiteral("move('P',100,0,0)") << QStringLiteral("100,0,0,110,10,20");
    QTest::newRow("moved twice") << QStringLiteral("move('P',100,0,0); move('P',0,50,0)") << QStringLiteral("100,50,0,110,60,20");
    QTest::newRow("scaled") << QStringLiteral("scale('P',0,0,0,2)") << QStringLiteral("0,0,0,20,20,20");
}

void TestRobustness::prismProfileFollowsItsPrism()
{
    QFETCH(QString, transform);
    QFETCH(QString, gabarit);
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    QVERIFY(f.run("polygon([0,0,0, 10,0,0, 10,10,0, 0,10,0, 0,0,0], 'K'); prism('K',0,0,5,'P');\n" + transform
                  + ";\nchangeprism('P',0,0,20);\nhistory('gabarit ' + getgabarit('P').map(Math.round).join(','));\n"));
    QVERIFY2(f.frame.history.contains("gabarit " + gabarit), qPrintable(f.frame.history.join("#")));
    QCOMPARE(answers.count(), 0);
}

void TestRobustness::polygonRecordsMatchItsWire()
{
    // Coincident neighbours make no side: three sides, three "Line" records.
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    QVERIFY(f.run("polygon([0,0,0, 10,0,0, 10,0,0, 10,10,0, 10,10,0, 0,10,0], 'K');"));
    const TDF_Label contour = f.facade->findObjectByName(QStringLiteral("K"));
    QVERIFY(!contour.IsNull());
    const SegmentRecords records = segmentRecords(contour);
    int edges = 0;
    for (TopExp_Explorer it(objectShape(contour), TopAbs_EDGE); it.More(); it.Next())
        ++edges;
    QCOMPARE(edges, 3);
    QCOMPARE(records.size(), 3);
    QCOMPARE(records.keys(), (QList<QString>{"Line", "Line", "Line"}));
}

void TestRobustness::longCommandsStopOnEscape_data()
{
    QTest::addColumn<QString>("setup");   // the macro that builds what the command works on
    QTest::addColumn<bool>("walls");      // a wall stands across the group "G" to be moved
    QTest::addColumn<QString>("line");    // typed in the window, or
    QTest::addColumn<QString>("macro");   // run as a macro
    QTest::addColumn<QString>("stopped"); // what the history says
    // Seconds of work each (on one processor): polygons of many sides.
    const QString gon = QStringLiteral("function gon(n, r, cx, cy, z, turn) { var a = []; for (var i = 0; i <= n; i++) {"
                                       " var t = turn + 2 * Math.PI * (i % n) / n; a.push(cx + r * Math.cos(t), cy + r * Math.sin(t), z); }"
                                       " return a; }\n");
    QTest::newRow("section") << gon + QStringLiteral("polygon(gon(1500, 500, 0, 0, 0, 0), 'c1'); prism('c1', 0, 0, 300, 'P1');\n"
                                                     "polygon(gon(1500, 500, 0, 0, 100, Math.PI / 1500), 'c2'); prism('c2', 0, 0, 300, 'P2');")
                             << false << QStringLiteral("section P1 P2") << QString()
                             << QStringLiteral("Сечение остановлено: нажата клавиша Esc.");
    QTest::newRow("pipe") << gon + QStringLiteral("arc(0, 0, 0, 2000, 0, 2000, 1000, 0, 1500, 'a1'); path('a1', 'K');\n"
                                                  "polygon(gon(6000, 20, 0, 0, 0, 0), 'O');")
                          << false << QStringLiteral("pipe K O") << QString()
                          << QStringLiteral("Построение трубы остановлено: нажата клавиша Esc.");
    QTest::newRow("wall cut") << gon + QStringLiteral("polygon(gon(4000, 300, 2000, -50, 200, 0), 'c'); prism('c', 0, 0, 1500, 'W');\n"
                                                      "box(1900, 100, 0, 2100, 300, 800, 'B'); group('B', 'G'); CuttingShape('G', 'W');")
                              << true << QStringLiteral("movewithvec G 0 10 0") << QString()
                              << QStringLiteral("Вырезы проёмов в стенах остановлены: нажата клавиша Esc.");
    // A thread runs on the worker thread too, but one long enough to take seconds is refused
    // before the kernel builds it (its turns would cross), so it has no row here.
}

// Sections, wall cuts, pipes and threads run on the kernel's worker thread as cuts and fillets
// do: Escape pressed while one works stops it, the window's events go on, and the document
// is as before.
void TestRobustness::longCommandsStopOnEscape()
{
    QFETCH(QString, setup);
    QFETCH(bool, walls);
    QFETCH(QString, line);
    QFETCH(QString, macro);
    QFETCH(QString, stopped);
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    if (walls) {
        window->document()->NewCommand();
        uchar code = 0;
        WallCommand().createWallObject(BRepPrimAPI_MakeBox(gp_Pnt(0, -100, 0), gp_Pnt(4000, 0, 2500)).Shape(), code,
                                       ObjectMaterial(), window->document()->Main(), "Wall", "Стена1");
        window->document()->CommitCommand();
    }
    QVERIFY(f.run(setup + QStringLiteral("\nsavedoc('%1');").arg(path("long before.xml"))));
    QCOMPARE(kernelstop::abandonedCalls(), 0);
    // Escape is pressed only while the kernel works: the key the user presses then.
    int pressed = 0;
    QTimer escape;
    escape.setInterval(20);
    connect(&escape, &QTimer::timeout, window, [this, &pressed] {
        if (kernelstop::callsUnderWay() > 0) {
            QTest::keyClick(window, Qt::Key_Escape);
            ++pressed;
        }
    });
    escape.start();
    f.frame.history.clear();
    if (!line.isEmpty())
        f.facade->executeLine(line);
    else
        QVERIFY(!f.run(macro));
    escape.stop();
    QVERIFY(pressed > 0);
    const QString said = (f.frame.history + answers.texts()).join(QLatin1Char('\n'));
    QVERIFY2(said.contains(stopped), qPrintable(said));
    QCOMPARE(f.facade->commandDepth(), 0);
    QVERIFY(!window->document()->HasOpenCommand());
    // A call that looks at no indicator ends on its own thread; the next one waits for it.
    QTRY_COMPARE_WITH_TIMEOUT(kernelstop::abandonedCalls(), 0, 300000);
    QVERIFY(f.run(QStringLiteral("savedoc('%1');").arg(path("long after.xml"))));
    // As before but for the counters of the framework and the display: the tags handed out
    // (a command that names its new object takes one), the versions of the shapes a
    // taken-back command had put in place, the display mode of an object the command's
    // steps showed.
    const auto content = [this](const QString &name) {
        QString text = QString::fromUtf8(saved(name));
        text.replace(QRegularExpression(QStringLiteral("<TDF_TagSource id=\"(\\d+)\">\\d+<")),
                     QStringLiteral("<TDF_TagSource id=\"\\1\">*<"));
        text.replace(QRegularExpression(QStringLiteral(" (version|mode)=\"\\d+\"")), QString());
        return text;
    };
    QVERIFY(!content(QStringLiteral("long before.xml")).isEmpty());
    QVERIFY(content(QStringLiteral("long after.xml")) == content(QStringLiteral("long before.xml")));
}

// A cylinder whose common with a thin one across it is filleted: the kernel's approximation
// of the blend walks on for more than half an hour and looks at no progress indicator (a
// case the generated round trips found). Escape stops the call within a moment and the
// document is as before, saves and reopens; the stopped call goes on in the background,
// and later calls of its kind are refused until it ended.
void TestRobustness::longKernelCallStopsOnEscape()
{
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    QVERIFY(f.run(QStringLiteral("cylinder(588.6, 1742, 1917, 741.3, 1742, 1917, 142.659, 'C');\n"
                                 "var g = getgabarit('C');\n"
                                 "cylinder((g[0] + g[3]) / 2, (g[1] + g[4]) / 2, g[2] - 5, (g[0] + g[3]) / 2, "
                                 "(g[1] + g[4]) / 2, g[5] + 5, 22.646, 'T');\n"
                                 "common('C', 'T'); erase('T'); savedoc('%1');\n")
                      .arg(path("crossed before.xml"))));
    QCOMPARE(kernelstop::abandonedCalls(), 0);
    QTimer::singleShot(700, window, [this] { QTest::keyClick(window, Qt::Key_Escape); });
    QElapsedTimer clock;
    clock.start();
    f.facade->executeLine(QStringLiteral("fillet C 4.3"));
    const qint64 stopped = clock.elapsed();
    qInfo("stopped after %lld ms", stopped);
    QVERIFY2(f.lastHistory().contains(QStringLiteral("Скругление остановлено: нажата клавиша Esc.")),
             qPrintable(f.lastHistory()));
    QCOMPARE(kernelstop::abandonedCalls(), 1);
    QCOMPARE(f.facade->commandDepth(), 0);
    QCOMPARE(objectsOf(window->document()).size(), 1);
    QVERIFY(!window->document()->HasOpenCommand());
    // The stop is forgotten: the next macro runs to its end; the fillet and the chamfer are
    // refused while the stopped one goes on.
    QVERIFY(f.run(QStringLiteral("var caught = [];\n"
                                 "try { fillet('C', 4.3, 'F'); } catch (e) { caught.push(e.message); }\n"
                                 "try { chamfer('C', 2, 'F'); } catch (e) { caught.push(e.message); }\n"
                                 "history('caught: ' + caught.join(' | '));\n"
                                 "savedoc('%1');\n")
                      .arg(path("crossed after.xml"))));
    const QStringList caught = f.frame.history.filter(QStringLiteral("caught: "));
    QCOMPARE(caught.size(), 1);
    QVERIFY2(caught.first().contains(QStringLiteral("Скругление остановлено: ещё не завершилось построение, "
                                                    "остановленное ранее"))
                 && caught.first().contains(QStringLiteral("Срез остановлен: ещё не завершилось")),
             qPrintable(caught.first()));
    QCOMPARE(saved("crossed after.xml"), saved("crossed before.xml"));
    cleanup();
    QVERIFY(f.run(QStringLiteral("loaddoc('%1'); history('volume ' + Math.round(volume('C')));")
                      .arg(path("crossed after.xml"))));
    const QStringList volume = f.frame.history.filter(QRegularExpression(QStringLiteral("^volume [1-9]")));
    QVERIFY2(volume.size() == 1, qPrintable(f.frame.history.join('\n')));
    QVERIFY2(answers.count() == 0, qPrintable(answers.texts().join('\n')));
}

// Escape pressed while a document is opened stops the reading: the document is not opened,
// the user is told why, and the window goes on as before; opened again, the document is all
// there.
void TestRobustness::openingStopsOnEscape()
{
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    QVERIFY(f.run(QStringLiteral("for (var i = 0; i < 20; i++) box(i * 10, 0, 0, i * 10 + 5, 5, 5, 'b' + i);\n"
                                 "savedoc('%1');\n")
                      .arg(path("stopped opening.bin"))));
    cleanup();
    init();
    const Handle(TDocStd_Document) before = f.facade->activeDocument();
    // The key the user pressed as the opening began.
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    QVERIFY(!f.facade->openDocument(path("stopped opening.bin"), true));
    QVERIFY2(f.facade->openFailure().endsWith(QStringLiteral(": открытие документа остановлено: нажата клавиша Esc.")),
             qPrintable(f.facade->openFailure()));
    QCOMPARE(f.facade->activeDocument(), before);
    QCOMPARE(kernelstop::callsUnderWay(), 0);
    // The window is the user's again: a macro runs in it, and the document opens.
    QVERIFY(f.run(QStringLiteral("box(0, 0, 0, 1, 1, 1, 'after'); history('volume ' + Math.round(volume('after')));")));
    QVERIFY2(f.frame.history.contains(QStringLiteral("volume 1")), qPrintable(f.frame.history.join(QLatin1Char('\n'))));
    QVERIFY2(f.facade->openDocument(path("stopped opening.bin"), true), qPrintable(f.facade->openFailure()));
    QCOMPARE(objectsOf(f.facade->activeDocument()).size(), 20);
    f.facade->activeDocumentWindow()->setModified(false);
    f.facade->activeDocumentWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Escape pressed while the bodies of a document opened are being shown (its file read, the
// showing's thread at work) stops the opening as Escape during its reading does: the user is
// told in the same words, nothing of the document is left shown or open, and the window is
// the user's again.
void TestRobustness::openingStopsOnEscapeWhileShown()
{
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    // Four thousand curves, each some milliseconds of lines and picking: seconds in all on
    // every processor.
    QVERIFY(brvtest::writeSlowlyShownDocument(path("slowly shown.bin"), 4000, 200));
    QVERIFY(f.run(QStringLiteral("box(0, 0, 0, 5, 5, 5, 'small'); savedoc('%1');").arg(path("small.bin"))));
    cleanup();
    init();
    const Handle(TDocStd_Document) before = f.facade->activeDocument();
    const int documents = frameworkApplication()->NbDocuments();
    // Pressed once, when the showing's thread works: the events are looked at while it does.
    int pressed = 0;
    QTimer escape;
    escape.setInterval(10);
    connect(&escape, &QTimer::timeout, window, [this, &pressed] {
        if (pressed == 0 && brvtest::runsThreadNamed(QCoreApplication::applicationPid(), ShowingBatch::ThreadName)) {
            QTest::keyClick(window, Qt::Key_Escape);
            ++pressed;
        }
    });
    escape.start();
    QVERIFY(!f.facade->openDocument(path("slowly shown.bin"), true));
    escape.stop();
    QCOMPARE(pressed, 1);
    QVERIFY2(f.facade->openFailure().endsWith(QStringLiteral(": открытие документа остановлено: нажата клавиша Esc.")),
             qPrintable(f.facade->openFailure()));
    QCOMPARE(answers.texts(), QStringList{QStringLiteral("Не смогли открыть документ:\n%1\nоткрытие документа остановлено: "
                                                         "нажата клавиша Esc.").arg(path("slowly shown.bin"))});
    QCOMPARE(f.facade->activeDocument(), before);
    QCOMPARE(kernelstop::callsUnderWay(), 0);
    // Its thread has done its work; the system takes it away a moment later.
    QTRY_VERIFY_WITH_TIMEOUT(!brvtest::runsThreadNamed(QCoreApplication::applicationPid(), ShowingBatch::ThreadName), brvtest::kPatienceMs);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(frameworkApplication()->NbDocuments(), documents);
    // The window is the user's again: a macro runs in it, and a document opens and is shown.
    QVERIFY(f.run(QStringLiteral("box(0, 0, 0, 1, 1, 1, 'after'); history('volume ' + Math.round(volume('after')));")));
    QVERIFY2(f.frame.history.contains(QStringLiteral("volume 1")), qPrintable(f.frame.history.join(QLatin1Char('\n'))));
    QVERIFY2(f.facade->openDocument(path("small.bin"), true), qPrintable(f.facade->openFailure()));
    DocumentCommon *opened = f.facade->activeDocumentWindow();
    QCOMPARE(objectsOf(opened->document()), QStringList{QStringLiteral("Box:small")});
    for (TDF_ChildIterator it(opened->document()->Main()); it.More(); it.Next()) {
        Handle(TPrsStd_AISPresentation) shown;
        if (isObjectLabel(it.Value()))
            QVERIFY(it.Value().FindAttribute(TPrsStd_AISPresentation::GetID(), shown)
                    && opened->context()->IsDisplayed(shown->GetAIS()));
    }
    QCOMPARE(answers.count(), 1);
    opened->setModified(false);
    opened->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QTEST_MAIN(TestRobustness)
#include "tst_robustness.moc"
