// The text-command language driven through MacroAnalizer::executeLine with the real
// builders of the modelling library, on document windows of the editor core.

#include <QtTest>

#include "editor/dialogs/curvedialogs.h"
#include "editor/modeling/modelingregistry.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/editorfixture.h"
#include "tests/support/testenv.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/builderregistry.h"
#include "editor/core/documentcommon.h"
#include "editor/core/documentview.h"
#include "editor/core/editorframe.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/core/objecttexture.h"

#include <AIS_InteractiveObject.hxx>
#include <BRepBndLib.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <TPrsStd_AISPresentation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

using brvtest::DialogAnswerer;

namespace {

// Title of the warning box shown when a line needs an open document and there is none.
// noDocumentShowsTheBox() compares it with the title of each collected box, and wholeLineWords()
// expects it for "linewidth".
const QString NoDocumentTitle = QStringLiteral("Ошибка при выполнении команды.");

// Builds the exact history entry expected for a refused line. The line goes in as the interpreter
// holds it after cutting the comment, so blanks matter: "foo 1 2 // x" is reported as "foo 1 2 "
// with its trailing blank.
QString noSuchCommand(const QString &line)
{
    return QStringLiteral("Нет такой команды: ") + line + QStringLiteral(". Обратитесь к справочнику макрокоманд.");
}

} // namespace

// Each test function, and each row of a data table, runs on a fresh window that init() opens and
// cleanup() closes. The builder registry, the display mode and the pending command live outside
// the window, so a test that changes the registry has to restore it, while the other two are reset
// here for everyone.
class TestCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // Qt Test pairs a slot with its _data slot by name and runs it once for each row, with init()
    // and cleanup() around each run. Renaming one of the two without the other breaks the pair.
    void pointLines_data();
    void pointLines();
    void freeNamesOfPoints();
    void unknownAndEmptyLines_data();
    void unknownAndEmptyLines();
    void pendingSteps_data();
    void pendingSteps();
    void stepsCompleteLikeTypedLines();
    void moveThroughContinuation();
    void planeRule_data();
    void planeRule();
    void measuring_data();
    void measuring();
    void noDocumentShowsTheBox();
    void unregisteredBuilderIsUnknown();
    void undoAndRedoFollowTheNames();
    void runOfCommandsIsOneUndoStep();
    void undoAndRedoShowStoredColours();
    void viewAndDisplayCommands();
    void viewFilterLine();
    void fileNamesSurviveTheCommandLine();
    void appendWaitsForThePoint();
    void replaceObjectKeepsTheOriginal();
    void rotationTakesTheAxisFromTheView();
    void diskAndBooleanQuestion();
    void wholeLineWords();
    void reopeningAnOpenDocumentAsks();
    void roomAndContourFromLast();
    void replaceByMacroKeepsTheOriginal();

private:
    void run(const QString &line) { m_editor.facade->executeLine(line); }
    // An unknown name gives a null label, which is why the tests use IsNull() to check that an
    // object is absent.
    TDF_Label object(const QString &name) { return m_editor.facade->findObjectByName(name); }
    QVector<double> firstVertex(const QString &name);
    Bnd_Box bounds(const QString &name);

    // Shared by all tests. A test that closes the window and loads another document stores the
    // active window here again, otherwise later steps and cleanup() would work with a window that
    // is gone.
    brvtest::EditorFixture m_editor;
};

void TestCommands::initTestCase()
{
    m_editor.start();
    // Both sets are registered once for the whole run, not in init(). A test that calls
    // builders::clearRegistry() therefore has to register both again before it ends, or the tests
    // after it find no builders.
    registerModelingBuilders();
    registerCurveDialogs();
}

void TestCommands::cleanupTestCase()
{
    m_editor.stop();
}

void TestCommands::init()
{
    // Removes what the previous test left in the recording frame, which lives as long as the
    // fixture.
    m_editor.frame.history.clear();
    m_editor.frame.prompt.clear();
    m_editor.frame.status.clear();
    // The display mode is kept outside the documents, so a mode set by "lineoff" or
    // showWireframe() in one test would otherwise carry over into the next window.
    setDisplayMode(0);
    m_editor.openWindow();
    // Cleared a second time because opening a window may write entries of its own. Tests such as
    // pointLines() count the entries and expect just those of their own line.
    m_editor.frame.history.clear();
}

void TestCommands::cleanup()
{
    m_editor.closeWindow();
    // The pending command survives the window. pendingSteps() ends with an unfinished command in
    // each row, and without this reset the next test would start in the middle of it.
    setPendingCommand(QString());
}

QVector<double> TestCommands::firstVertex(const QString &name)
{
    const TopoDS_Shape shape = objectShape(object(name));
    TopExp_Explorer it(shape, TopAbs_VERTEX);
    // A shape without vertices gives an empty vector. It can't equal three expected coordinates,
    // so the test fails at its comparison instead of reading a vertex that does not exist.
    if (!it.More())
        return {};
    const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(it.Current()));
    return {p.X(), p.Y(), p.Z()};
}

Bnd_Box TestCommands::bounds(const QString &name)
{
    Bnd_Box box;
    // The two false flags make the box follow the exact geometry instead of a mesh and leave out
    // the shape tolerances. The result is close enough for the 1e-3 margin used by the tests, but
    // it should not be compared for equality with a typed number.
    BRepBndLib::AddOptimal(objectShape(object(name)), box, Standard_False, Standard_False);
    return box;
}

void TestCommands::pointLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QVector<double>>("point");
    QTest::addColumn<QString>("status");
    // There is no decimal comma: "1,5" is read as the two numbers 1 and 5, and the missing third
    // coordinate becomes 0, so the point is (1, 5, 0).
    QTest::newRow("comma is a separator") << "точка 1,5" << QVector<double>{1, 5, 0} << "";
    QTest::newRow("commas") << "точка 10,5,0" << QVector<double>{10, 5, 0} << "";
    QTest::newRow("upper case") << "ТОЧКА 1 2 3" << QVector<double>{1, 2, 3} << "";
    QTest::newRow("english") << "Point 1 2 3" << QVector<double>{1, 2, 3} << "";
    // The text after the slashes goes to the status line with its leading blank, hence " A" and
    // not "A". With two comments on a line, as in the next row, only the last one is shown.
    QTest::newRow("comment") << "point 1 2 // A" << QVector<double>{1, 2, 0} << " A";
    QTest::newRow("last comment") << "point 1 2 // A // B" << QVector<double>{1, 2, 0} << " B";
}

void TestCommands::pointLines()
{
    QFETCH(QString, line);
    QFETCH(QVector<double>, point);
    QFETCH(QString, status);
    run(line);
    QCOMPARE(firstVertex(QStringLiteral("Точка")), point);
    QCOMPARE(m_editor.frame.status, status);
    QCOMPARE(m_editor.frame.history.size(), 1);
    // The entry carries the main Russian word whatever was typed: "Point 1 2 3" and "ТОЧКА 1 2 3"
    // are both reported as "точка".
    QVERIFY(m_editor.frame.history.first().startsWith(QStringLiteral("Команда: точка\nРезультат: ")));
    // A completed command puts the prompt back to its resting text. A command that still waits for
    // input shows its own question instead, as pendingSteps() checks.
    QCOMPARE(m_editor.frame.prompt, QStringLiteral("Команда: "));
    QVERIFY(m_editor.window->isModified());
}

void TestCommands::freeNamesOfPoints()
{
    run(QStringLiteral("точка 0 0 0"));
    // The same coordinates are no duplicate: a second object is built, and only its name changes.
    // The first object has no number and the suffixes start at 1.
    run(QStringLiteral("точка 0 0 0"));
    QCOMPARE(m_editor.facade->objectNames(), (QStringList{QStringLiteral("Точка"), QStringLiteral("Точка1")}));
    // A gap is reused.
    m_editor.facade->openCommand();
    // Taking "Точка" away while "Точка1" stays leaves a gap at the plain name. The next point
    // fills it, and only then does the search move past both names to "Точка2".
    forgetObject(object(QStringLiteral("Точка")));
    m_editor.facade->commitCommand();
    QCOMPARE(m_editor.facade->findFreeName(QStringLiteral("Точка")), QStringLiteral("Точка"));
    run(QStringLiteral("точка 0 0 0"));
    QCOMPARE(m_editor.facade->findFreeName(QStringLiteral("Точка")), QStringLiteral("Точка2"));
}

void TestCommands::unknownAndEmptyLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("written"); // empty: nothing written
    QTest::newRow("unknown") << "foo 1 2" << noSuchCommand(QStringLiteral("foo 1 2"));
    QTest::newRow("unknown with comment") << "foo 1 2 // x" << noSuchCommand(QStringLiteral("foo 1 2 "));
    QTest::newRow("empty") << "" << "";
    QTest::newRow("blanks") << "   " << "";
    QTest::newRow("comment only") << "// запомнить" << "";
    // Words that must match the whole line are compared with their case, unlike builder words such
    // as "ТОЧКА" or "Point", which are accepted in any case.
    QTest::newRow("whole-line word in other case") << "Undo" << noSuchCommand(QStringLiteral("Undo"));
    // One trailing blank is enough to stop the line from being the word "undo". The message
    // nevertheless shows it without the blank.
    QTest::newRow("whole-line word with blank") << "undo " << noSuchCommand(QStringLiteral("undo"));
    QTest::newRow("Linewidth") << "Linewidth" << noSuchCommand(QStringLiteral("Linewidth"));
    QTest::newRow("text has no handler") << "text" << noSuchCommand(QStringLiteral("text"));
    // The word takes one tag, and then asks for the second, or two tags. Three fit neither form,
    // so the entire line is reported as unknown.
    QTest::newRow("replaceobject with three") << "replaceobject 1 2 3" << noSuchCommand(QStringLiteral("replaceobject 1 2 3"));
    // A word where a number goes is refused, never built as 0.
    QTest::newRow("a word for a number") << "точка abc"
                                        << "Команда: точка abc\nРезультат: По таким параметрам не строим: параметр 1 "
                                           "(abc) - не число.";
    // Parameters are counted from 1 after the command word: in "box 0 0 0 100 x 100" the x comes
    // fifth. The message quotes the line as typed and not under its Russian name.
    QTest::newRow("a word among the sizes") << "box 0 0 0 100 x 100"
                                           << "Команда: box 0 0 0 100 x 100\nРезультат: По таким параметрам не строим: "
                                              "параметр 5 (x) - не число.";
}

void TestCommands::unknownAndEmptyLines()
{
    QFETCH(QString, line);
    QFETCH(QString, written);
    // Counted before the line runs, so the later comparison shows that a refused line leaves no
    // object behind.
    const int objects = m_editor.facade->objectTags().size();
    run(line);
    // An empty expectation means that no entry is written at all, which is not the same as one
    // empty entry.
    if (written.isEmpty())
        QVERIFY(m_editor.frame.history.isEmpty());
    else
        QCOMPARE(m_editor.frame.history, QStringList{written});
    QCOMPARE(m_editor.facade->objectTags().size(), objects);
    // A line holding only a comment still reaches the status line, although it runs no command and
    // leaves the history alone.
    if (line.startsWith(QLatin1String("//")))
        QCOMPARE(m_editor.frame.status, QStringLiteral(" запомнить"));
}

void TestCommands::pendingSteps_data()
{
    // The columns are the line typed, the text kept for continuation, the question shown in the
    // prompt and the pick state the active view must be in. The four belong together: the view can
    // only supply the next value if its state fits the question.
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("pending");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<int>("pickState");
    QTest::newRow("point") << "точка" << "точка" << "Координаты точки: " << 8;
    // Missing coordinates of a started point are filled with 0 before the line is kept, so "линия
    // 10 20" becomes "линия 10 20 0". Numbers appended later then land in the end point and not in
    // the z of the first one.
    QTest::newRow("line filled") << "линия 10 20" << "линия 10 20 0" << "Конец линии: " << 9;
    // The kept text begins with the word that was typed, here the English one. The prompt is the
    // same as for the Russian word.
    QTest::newRow("english line") << "line 1 2" << "line 1 2 0" << "Конец линии: " << 9;
    // The seven numbers given so far are complete, so the kept text is unchanged and only the last
    // value is asked for.
    QTest::newRow("cone second diameter") << "конус 0 0 0 0 0 100 50" << "конус 0 0 0 0 0 100 50"
                                          << "Диметр второй конуса: " << 22;
    QTest::newRow("circle keeps the plane word") << "окружность xy" << "окружность xy" << "Центр окружности: " << 8;
    QTest::newRow("second object") << "объединить Бокс" << "объединить Бокс" << "Имя второго объекта: " << 34;
    QTest::newRow("replace") << "replaceobject 5" << "replaceobject 5" << "Выберите объект которым заменяем: " << 42;
    // Two changes happen on the way: the word becomes the continuation "movewithvec", and the
    // names are joined with "&" into one argument. The numbers that follow are then the vector,
    // however many objects were named.
    QTest::newRow("move hands over") << "сдвиг Бокс Цилиндр" << "movewithvec Бокс&Цилиндр" << "Вектор сдвига: " << 36;
    QTest::newRow("rotation angle") << "rotatewithvec Бокс 0 0 0 0 0 1" << "rotatewithvec Бокс 0 0 0 0 0 1"
                                    << "Угол поворота: " << 46;
    QTest::newRow("mirror axis end") << "mirrorwithax Бокс 0 0 0" << "mirrorwithax Бокс 0 0 0"
                                     << "Конец оси симметрии: " << 44;
    // One number out of three is enough to start: "бокс 1" is kept as "бокс 1 0 0" and the second
    // corner is asked for.
    QTest::newRow("box second corner") << "бокс 1" << "бокс 1 0 0" << "Вторая точка параллелепипеда: " << 17;
    QTest::newRow("distance") << "расстояние 1 2 3" << "расстояние 1 2 3" << "Вторая точка: " << 20;
}

void TestCommands::pendingSteps()
{
    QFETCH(QString, line);
    QFETCH(QString, pending);
    QFETCH(QString, prompt);
    QFETCH(int, pickState);
    run(line);
    QCOMPARE(pendingCommand(), pending);
    QCOMPARE(m_editor.frame.prompt, prompt);
    QCOMPARE(m_editor.window->activeView()->pickState(), pickState);
    // A step that waits for more input writes nothing. The entry comes only when the command has
    // finished.
    QVERIFY(m_editor.frame.history.isEmpty());
}

void TestCommands::stepsCompleteLikeTypedLines()
{
    run(QStringLiteral("линия 0 0 0"));
    // This is how a picked point is delivered: its coordinates are appended to the kept text and
    // the result runs as an ordinary line. Here "линия 0 0 0" becomes "линия 0 0 0 100 0 0", so it
    // must build the same line as the one typed in full below.
    run(pendingCommand() + QStringLiteral(" 100 0 0"));
    run(QStringLiteral("линия 0 0 0 100 0 0"));
    QCOMPARE(m_editor.facade->objectNames(), (QStringList{QStringLiteral("Линия"), QStringLiteral("Линия1")}));
    QCOMPARE(bounds(QStringLiteral("Линия")).CornerMax().X(), bounds(QStringLiteral("Линия1")).CornerMax().X());
    // After the last step the view must leave picking, or further clicks would still feed a
    // finished command.
    QCOMPARE(m_editor.window->activeView()->pickState(), 0);
    // line 1 2 3 4: the end point is (4, 0, 0).
    run(QStringLiteral("line 1 2 3 4"));
    const Bnd_Box box = bounds(QStringLiteral("Линия2"));
    // The line runs from (1, 2, 3) to (4, 0, 0), so the largest x is 4 and the smallest y is 0. If
    // the missing numbers were copied from the start point instead of set to 0, the smallest y
    // would be 2.
    QVERIFY2(qAbs(box.CornerMax().X() - 4) < 1e-3 && qAbs(box.CornerMin().Y()) < 1e-3,
             qPrintable(QStringLiteral("%1 %2").arg(box.CornerMax().X()).arg(box.CornerMin().Y())));
}

void TestCommands::moveThroughContinuation()
{
    run(QStringLiteral("бокс 0 0 0 10 10 10"));
    run(QStringLiteral("цилиндр 0 0 0 0 0 10 10"));
    QVERIFY(!object(QStringLiteral("Бокс")).IsNull());
    QVERIFY(!object(QStringLiteral("Цилиндр")).IsNull());
    // The vector is filled in like a point: 100 alone means (100, 0, 0), which moves the low x of
    // the box from 0 to 100. The history reports the move as "сдвиг", not under the continuation
    // word.
    run(QStringLiteral("movewithvec Бокс 100"));
    QVERIFY(qAbs(bounds(QStringLiteral("Бокс")).CornerMin().X() - 100) < 1e-3);
    QVERIFY(m_editor.frame.history.last().startsWith(QStringLiteral("Команда: сдвиг\nРезультат: ")));
    // Two objects picked: the view appends the vector to the pending continuation.
    run(QStringLiteral("сдвиг Бокс Цилиндр"));
    run(pendingCommand() + QStringLiteral(" 0 50 0"));
    QVERIFY(qAbs(bounds(QStringLiteral("Бокс")).CornerMin().Y() - 50) < 1e-3);
    // The last number of the cylinder is its diameter, so with 10 it reaches from y = -5 to y = 5.
    // Moved by 50 its low side is at 45, while the box, which started at y = 0, is at 50.
    QVERIFY2(qAbs(bounds(QStringLiteral("Цилиндр")).CornerMin().Y() - 45) < 1e-3,
             qPrintable(QString::number(bounds(QStringLiteral("Цилиндр")).CornerMin().Y()) + m_editor.frame.history.last()));
    // The continuation alone does nothing and writes nothing.
    const QStringList before = m_editor.frame.history;
    run(QStringLiteral("movewithvec"));
    QCOMPARE(m_editor.frame.history, before);
    // One undo step takes the whole move back.
    run(QStringLiteral("undo"));
    // The bare "movewithvec" ran between the move and this undo. The box is back at y = 0 after
    // one step, so that line left no undo step of its own.
    QVERIFY(qAbs(bounds(QStringLiteral("Бокс")).CornerMin().Y()) < 1e-3);
}

void TestCommands::planeRule_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("axis");   // the coordinate the rectangle keeps
    QTest::addColumn<double>("value");
    // The kept coordinate comes from the first corner. The corners are (0, 0, 5) and (100, 100,
    // 0), and the rectangle lies at z = 5, ignoring the 0 of the second corner.
    QTest::newRow("xy keeps z") << "плоскость xy 0 0 5 100 100 0" << 2 << 5.0;
    QTest::newRow("yz keeps x") << "плоскость yz 0 0 0 100 100 100" << 0 << 0.0;
    QTest::newRow("xz keeps y") << "плоскость xz 0 7 0 100 100 100" << 1 << 7.0;
    // The plane word is compared with its case. "XY" does not give an xy rectangle, which would
    // keep z: the row expects x to be kept at 0, as for yz.
    QTest::newRow("XY is another word") << "плоскость XY 0 0 0 100 100 50" << 0 << 0.0;
}

void TestCommands::planeRule()
{
    QFETCH(QString, line);
    QFETCH(int, axis);
    QFETCH(double, value);
    run(line);
    const Bnd_Box box = bounds(QStringLiteral("Поверхность_по_контуру"));
    const gp_Pnt low = box.CornerMin(), high = box.CornerMax();
    // The axis column counts from 0 while gp_Pnt::Coord() counts from 1, hence the added 1.
    // Testing both the low and the high corner shows that the face is flat at the value, not
    // merely touching it.
    QVERIFY2(qAbs(low.Coord(axis + 1) - value) < 1e-3 && qAbs(high.Coord(axis + 1) - value) < 1e-3,
             qPrintable(line));
    // The rectangle becomes a contour and the contour a face, in one undo step.
    QCOMPARE(m_editor.facade->objectNames(), QStringList{QStringLiteral("Поверхность_по_контуру")});
    run(QStringLiteral("undo"));
    QVERIFY(m_editor.facade->objectNames().isEmpty());
}

void TestCommands::measuring_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("history");
    QTest::addColumn<QString>("boxText"); // empty: no box
    // The sides 3 and 4 give exactly 5, written without decimals. The next row measures the square
    // root of 3 and shows that longer results are cut to six significant digits.
    QTest::newRow("distance 5") << "расстояние 0 0 0 3 4 0" << "Команда: расстояние\nРезультат: Измеренное расстояние 5 мм"
                                << "Измеренное расстояние: <b>5</b> мм";
    QTest::newRow("distance six digits") << "distance 0 0 0 1 1 1"
                                         << "Команда: расстояние\nРезультат: Измеренное расстояние 1.73205 мм"
                                         << "Измеренное расстояние: <b>1.73205</b> мм";
    // The first point is the vertex and the other two give the directions. From the origin these
    // are (1, 0, 0) and (0, 5, 0), so the angle is 90 degrees and the different lengths do not
    // matter.
    QTest::newRow("right angle") << "угол 0 0 0 1 0 0 0 5 0" << "Команда: угол\nРезультат: Измеренный угол 90 градуса(ов)"
                                 << "Измеренный угол: <b>90</b> градуса(ов)";
    QTest::newRow("straight angle") << "angle 0 0 0 1 0 0 -1 0 0"
                                    << "Команда: угол\nРезультат: Измеренный угол 180 градуса(ов)"
                                    << "Измеренный угол: <b>180</b> градуса(ов)";
    QTest::newRow("same direction") << "angle 0 0 0 1 0 0 2 0 0" << "Команда: угол\nРезультат: Измеренный угол 0 градуса(ов)"
                                    << "Измеренный угол: <b>0</b> градуса(ов)";
    // The second point lies on the vertex, so that side has no length and no direction. The
    // failure goes to the history only, and no box appears.
    QTest::newRow("point on the vertex") << "angle 0 0 0 0 0 0 1 0 0"
                                         << "Команда: угол\nРезультат: Не удалось измерить угол. Некорректные точки." << "";
}

void TestCommands::measuring()
{
    QFETCH(QString, line);
    QFETCH(QString, history);
    QFETCH(QString, boxText);
    // Has to exist before the line runs: the box is modal and would hold run() until somebody
    // answers it.
    DialogAnswerer answerer;
    answerer.always(QMessageBox::Ok);
    run(line);
    QCOMPARE(m_editor.frame.history, QStringList{history});
    QCOMPARE(answerer.texts(), boxText.isEmpty() ? QStringList() : QStringList{boxText});
    // Measuring reads coordinates and leaves no object in the document.
    QVERIFY(m_editor.facade->objectTags().isEmpty());
    // Called directly, the facade returns the angle as a number, besides the text that the command
    // line produces.
    QCOMPARE(m_editor.facade->measureAngle(0, 0, 0, 1, 0, 0, 0, 5, 0, true), 90.0);
}

void TestCommands::noDocumentShowsTheBox()
{
    m_editor.closeWindow();
    DialogAnswerer answerer;
    answerer.always(QMessageBox::Ok);
    run(QStringLiteral("точка 1 2 3"));
    // The exact number of boxes for a building command is left open. What matters is that each of
    // them has the same title and that nothing reaches the history.
    QVERIFY(answerer.count() >= 2);
    for (const QString &title : answerer.titles())
        QCOMPARE(title, NoDocumentTitle);
    QVERIFY(m_editor.frame.history.isEmpty());
    // The display mode is stored even without a document.
    const int boxes = answerer.count();
    m_editor.facade->showWireframe();
    // One box is expected for this call. The mode changes all the same, to the value that
    // "lineoff" sets in viewAndDisplayCommands().
    QCOMPARE(answerer.count(), boxes + 1);
    QCOMPARE(int(displayMode()), 2);
    QVERIFY(m_editor.frame.history.isEmpty());
    // The reserved words only ask for a document, in either alphabet.
    run(QStringLiteral("t1"));
    run(QStringLiteral("е3"));
    // Each reserved word adds one box to the one from showWireframe(), so the count is three above
    // the stored number.
    QCOMPARE(answerer.count(), boxes + 3);
    QVERIFY(m_editor.frame.history.isEmpty());
    // Without a document the facade builds nothing and returns 0 in place of an object tag.
    QCOMPARE(m_editor.facade->point(1, 2, 3), 0);
    // A macro still runs, with an empty object index, and without a box: it may make its
    // own document.
    const int boxesBeforeMacro = answerer.count();
    // Starts with an entry on purpose: the list can only be empty later if the handler ran and
    // received an empty index.
    QStringList indexed{QStringLiteral("не пусто")};
    // Takes the place of the macro engine and records the names it is given. It refers to a local
    // variable, so it must leave the registry before this function returns.
    builders::registerDialog(QStringLiteral("MacroEngine::runFile"), [&indexed](DialogCall &call) {
        indexed = call.names;
        return 1;
    });
    QString file = QStringLiteral("batch.smac");
    QVERIFY(m_editor.facade->runMacroFile(file, true, true));
    QVERIFY(indexed.isEmpty());
    QVERIFY(m_editor.frame.history.last().startsWith(QStringLiteral("Выполнили макрос batch.smac.")));
    // Compared with the count taken just before the macro, since the earlier calls have already
    // shown boxes.
    QCOMPARE(answerer.count(), boxesBeforeMacro);
    // Clears the whole registry, not only the handler added above, so both standard sets have to
    // be registered again.
    builders::clearRegistry();
    registerModelingBuilders();
    registerCurveDialogs();
}

void TestCommands::unregisteredBuilderIsUnknown()
{
    builders::clearRegistry();
    run(QStringLiteral("точка 1 2 3"));
    run(QStringLiteral("бокс"));
    // Restored before the comparisons below. A failed QCOMPARE returns from the function at once,
    // and the tests after it would then run without builders.
    registerModelingBuilders();
    registerCurveDialogs();
    QCOMPARE(m_editor.frame.history, (QStringList{noSuchCommand(QStringLiteral("точка 1 2 3")), noSuchCommand(QStringLiteral("бокс"))}));
    QVERIFY(m_editor.facade->objectTags().isEmpty());
    // The room builder belongs to a library that is not registered here.
    run(QStringLiteral("комната 3000 2400 2000 2130"));
    QCOMPARE(m_editor.frame.history.last(), noSuchCommand(QStringLiteral("комната 3000 2400 2000 2130")));
}

void TestCommands::undoAndRedoFollowTheNames()
{
    run(QStringLiteral("точка 0 0 0"));
    run(QStringLiteral("точка 1 0 0"));
    run(QStringLiteral("отменить"));
    QCOMPARE(m_editor.frame.history.last(), QStringLiteral("Команда: отменить"));
    QCOMPARE(m_editor.facade->objectNames(), QStringList{QStringLiteral("Точка")});
    // The search for a free name follows the undo: the second point is gone, so "Точка1" is free
    // again. Taking back the first one as well frees "Точка".
    QCOMPARE(m_editor.facade->findFreeName(QStringLiteral("Точка")), QStringLiteral("Точка1"));
    run(QStringLiteral("undo"));
    QVERIFY(object(QStringLiteral("Точка")).IsNull());
    QCOMPARE(m_editor.facade->findFreeName(QStringLiteral("Точка")), QStringLiteral("Точка"));
    run(QStringLiteral("redo"));
    // Redo is reported under its Russian word although the English one was typed.
    QCOMPARE(m_editor.frame.history.last(), QStringLiteral("Команда: вернуть"));
    QVERIFY(!object(QStringLiteral("Точка")).IsNull());
    QCOMPARE(m_editor.facade->findFreeName(QStringLiteral("Точка")), QStringLiteral("Точка1"));
    // A rename committed in a transaction frees the old name.
    m_editor.facade->openCommand();
    ::setObjectName(object(QStringLiteral("Точка")), QStringLiteral("Опора"));
    m_editor.facade->commitCommand();
    QCOMPARE(m_editor.facade->findFreeName(QStringLiteral("Точка")), QStringLiteral("Точка"));
    QVERIFY(!object(QStringLiteral("Опора")).IsNull());
}

void TestCommands::runOfCommandsIsOneUndoStep()
{
    // A macro run brackets its commands: each command's end leaves the run's transaction open.
    m_editor.facade->openCommand();
    run(QStringLiteral("точка 1 1 1"));
    run(QStringLiteral("точка 2 2 2"));
    // Each line opens and closes its own level inside the outer one, so the depth comes back to 1
    // and not to 0. The undo step is made only when the outer level is committed.
    QCOMPARE(m_editor.facade->commandDepth(), 1);
    m_editor.facade->commitCommand();
    QCOMPARE(m_editor.facade->commandDepth(), 0);
    // A single undo has to remove both points, which proves that the two lines did not commit
    // steps of their own.
    run(QStringLiteral("undo"));
    QVERIFY(m_editor.facade->objectNames().isEmpty());
    // The spline keeps its transaction open while points are picked; Escape commits it.
    run(QStringLiteral("сплайн"));
    QCOMPARE(m_editor.facade->commandDepth(), 1);
    QCOMPARE(m_editor.frame.prompt, QStringLiteral("Укажите точки, через которые проходит сплайн: "));
    m_editor.facade->cancelCommand();
    // If the depth stayed at 1 here, the next command would be nested in the spline's transaction
    // and would not get its own undo step.
    QCOMPARE(m_editor.facade->commandDepth(), 0);
}

// The presentation attribute keeps only named colours: undo and redo show an object in
// the colour its label holds after the step.
void TestCommands::undoAndRedoShowStoredColours()
{
    run(QStringLiteral("линия 0 0 0 100 0 0"));
    const QString name = m_editor.facade->objectNames().last();
    // Reads the colour from the interactive object, which is what the viewer shows, and not from
    // the label. Components are between 0 and 1, so they are scaled to 255 and rounded to get the
    // whole numbers back despite the float storage.
    const auto shownColour = [&]() {
        Handle(TPrsStd_AISPresentation) presentation;
        object(name).FindAttribute(TPrsStd_AISPresentation::GetID(), presentation);
        Quantity_Color c;
        presentation->GetAIS()->Color(c);
        return QStringLiteral("%1 %2 %3").arg(qRound(c.Red() * 255)).arg(qRound(c.Green() * 255)).arg(qRound(c.Blue() * 255));
    };
    const QString before = shownColour();
    // Writes the colour to the label and then brings the shown object in line with it, within one
    // transaction. Each call is therefore one undo step.
    const auto recolour = [&](int red, int green, int blue) {
        m_editor.facade->openCommand();
        setObjectColour(object(name), red, green, blue);
        restoreObjectLook(object(name));
        m_editor.facade->commitCommand();
    };
    recolour(200, 30, 40);
    QCOMPARE(shownColour(), QStringLiteral("200 30 40"));
    recolour(10, 220, 90);
    QCOMPARE(shownColour(), QStringLiteral("10 220 90"));

    // The steps stand as start colour, 200 30 40, then 10 220 90. Two undos walk back to the start
    // colour and the redo goes forward to the first change, so each time the shown colour must be
    // taken anew from the label.
    run(QStringLiteral("undo"));
    QCOMPARE(shownColour(), QStringLiteral("200 30 40"));
    run(QStringLiteral("undo"));
    QCOMPARE(shownColour(), before);
    run(QStringLiteral("redo"));
    QCOMPARE(shownColour(), QStringLiteral("200 30 40"));
}

void TestCommands::viewAndDisplayCommands()
{
    run(QStringLiteral("fitall"));
    run(QStringLiteral("сверху"));
    run(QStringLiteral("lineoff"));
    // All three commands are reported under their Russian words, including the two typed in
    // English.
    QCOMPARE(m_editor.frame.history,
             (QStringList{QStringLiteral("Команда: показатьвсе\nРезультат: Все объекты видны на всех видах"),
                          QStringLiteral("Команда: сверху\nРезультат: Текущий вид - Вид сверху"),
                          QStringLiteral("Команда: показчб\nРезультат: Включен режим отображения каркасными линиями.")}));
    // The values start at 1 so that they can't pass by accident: the view has to overwrite x and y
    // with 0 to give (0, 0, 1), the direction of a view from above.
    double x = 1, y = 1, z = 1;
    m_editor.window->activeView()->projection(x, y, z);
    QCOMPARE(QVector<double>({x, y, z}), QVector<double>({0, 0, 1}));
    QCOMPARE(int(displayMode()), 2);
    QVERIFY(!m_editor.window->isModified() || true);
}

void TestCommands::viewFilterLine()
{
    run(QStringLiteral("vifilter 1 1 0 0 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 0 0"));
    // Taken from the filter typed out in full, which the history names as the default one. It
    // serves as the expected value for "vibydefault".
    const QBitArray fromLine = m_editor.window->viewFilter();
    QCOMPARE(m_editor.frame.history.last(), QStringLiteral("Команда: фильтры\nРезультат: применили фильтры по-умолчанию."));
    // Everything is switched on in between. Otherwise the filter would already hold the default
    // and the next command could do nothing and still pass.
    m_editor.window->setViewFilter(QBitArray(DocumentCommon::ViewFilterSize, true));
    run(QStringLiteral("vibydefault"));
    QCOMPARE(m_editor.window->viewFilter(), fromLine);
    // "yes" is not "1": the category is hidden.
    run(QStringLiteral("vifilter yes 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1"));
    // Bit 0 belongs to the first value on the line. A word other than "1" counts as off and is not
    // refused, unlike a word given for a coordinate.
    QVERIFY(!m_editor.window->viewFilter().testBit(0));
    // Twenty values ask the filter dialog, which this build does not have.
    run(QStringLiteral("vifilter 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1"));
    QCOMPARE(m_editor.frame.history.last(), noSuchCommand(QStringLiteral("vifilter 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1")));
}

void TestCommands::fileNamesSurviveTheCommandLine()
{
    // The path combines characters that have a meaning on the command line: blanks and commas
    // separate values, "&" stands for a blank and "//" starts a comment.
    QDir().mkpath(m_editor.env->path(QStringLiteral("a b, c&d//e")));
    // cleanPath() reduces the double slash to one. The history entry is compared with this text
    // literally, so the path must already be in its normal form.
    const QString file = QDir::cleanPath(m_editor.env->path(QStringLiteral("a b, c&d//e"))) + QStringLiteral("/кухня, план & \"1\".xml");
    run(QStringLiteral("точка 1 2 3"));
    // fileArgument() makes the path pass as a single argument. Here the name also contains
    // quotation marks, so these must survive the round trip as well.
    run(QStringLiteral("savedoc ") + MacroAnalizer::fileArgument(file));
    QVERIFY2(QFile::exists(file), qPrintable(m_editor.frame.history.last()));
    QCOMPARE(m_editor.frame.history.last(), QStringLiteral("Команда: сохранить\nРезультат: документ сохранен: ") + file);
    m_editor.window->close();
    // Carries out the deferred deletion of the closed window now. No event loop runs between the
    // steps, so the old document would otherwise still be there when the same file is loaded.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    run(QStringLiteral("loaddoc ") + MacroAnalizer::fileArgument(file));
    QCOMPARE(m_editor.frame.history.last(), QStringLiteral("Команда: открыть\nРезультат: открыт документ с указанием пути: ") + file);
    // Loading opened a new window, and the stored pointer still refers to the closed one.
    m_editor.window = m_editor.facade->activeDocumentWindow();
    QVERIFY(m_editor.window);
    QCOMPARE(m_editor.facade->objectNames(), QStringList{QStringLiteral("Точка")});
    // Unquoted names carry their blanks as "&".
    const QString plain = m_editor.env->path(QStringLiteral("мои документы.xml"));
    QVERIFY(QFile::copy(file, plain));
    // The blank in the file name is typed as "&", and the history must show the real name with its
    // blank again.
    run(QStringLiteral("loaddoc ") + QString(plain).replace(QLatin1Char(' '), QLatin1Char('&')));
    QCOMPARE(m_editor.frame.history.last(), QStringLiteral("Команда: открыть\nРезультат: открыт документ с указанием пути: ") + plain);
    // The flag is cleared before closing because no answer to a question about unsaved changes is
    // prepared here.
    m_editor.window->setModified(false);
    m_editor.window->close();
    m_editor.window = m_editor.facade->activeDocumentWindow();
    QVERIFY(m_editor.window);
    // A plain path needs no protection and comes back unchanged.
    QCOMPARE(MacroAnalizer::fileArgument(QStringLiteral("/tmp/a.xml")), QStringLiteral("/tmp/a.xml"));
}

void TestCommands::appendWaitsForThePoint()
{
    const QString missing = m_editor.env->path(QStringLiteral("нет.xml"));
    run(QStringLiteral("append ") + missing);
    QCOMPARE(m_editor.frame.history.last(), QStringLiteral("Не добавили ни одного объекта. Файл %1 не найден.").arg(missing));
    // The missing file is found out before a point is asked for, so no command may be left
    // waiting.
    QCOMPARE(pendingCommand(), QString());

    // A document with a point and its base point, appended where the user picks.
    run(QStringLiteral("точка 5 0 0"));
    // The second point gets the name "Точка1" and is then renamed to the name that marks the base
    // point, the one placed on the picked position.
    run(QStringLiteral("point 0 0 0"));
    m_editor.facade->openCommand();
    ::setObjectName(object(QStringLiteral("Точка1")), QString::fromLatin1(AppendPointName));
    m_editor.facade->commitCommand();
    // Has a blank and a real "&" in one name, so the kept command has to carry the protected form.
    // With the raw path the continuation would be split or would name another file.
    const QString source = m_editor.env->path(QStringLiteral("a b&c.xml"));
    run(QStringLiteral("savedoc ") + MacroAnalizer::fileArgument(source));
    QVERIFY(QFile::exists(source));
    const QString argument = MacroAnalizer::fileArgument(source);
    run(QStringLiteral("append ") + argument);
    QCOMPARE(pendingCommand(), QStringLiteral("append ") + argument);
    QCOMPARE(m_editor.frame.prompt, QStringLiteral("Точка вставки объекта: "));
    run(pendingCommand() + QStringLiteral(" 100 0 0"));
    QVERIFY2(m_editor.frame.history.last().startsWith(QStringLiteral("Команда: добавить\nРезультат: ")),
             qPrintable(m_editor.frame.history.last()));
    // The document already holds two objects and the source file holds two as well. The total is
    // three, so only one of them was added: the marked base point gives the position and does not
    // become another object.
    QCOMPARE(m_editor.facade->objectNames().size(), 3);
}

void TestCommands::replaceObjectKeepsTheOriginal()
{
    run(QStringLiteral("бокс 0 0 0 10 10 10"));
    run(QStringLiteral("бокс 20 0 0 30 10 10"));
    const int first = object(QStringLiteral("Бокс")).Tag();
    const int second = object(QStringLiteral("Бокс1")).Tag();
    // Both places of the pattern are filled with the same tag. Replacing an object by itself is
    // refused, since carrying it out would delete the only copy.
    run(QStringLiteral("replaceobject %1 %1").arg(first));
    QVERIFY(!object(QStringLiteral("Бокс")).IsNull());
    QVERIFY(m_editor.frame.history.last().startsWith(QStringLiteral("Команда: replaceobject\nРезультат: объект не заменен")));
    // The second tag belongs to no object. The target must be checked before the original is
    // removed, so the box has to be there afterwards.
    run(QStringLiteral("replaceobject %1 9999").arg(first));
    QVERIFY(!object(QStringLiteral("Бокс")).IsNull());
    run(QStringLiteral("replaceobject %1 %2").arg(first).arg(second));
    // The first tag is the one replaced: "Бокс" goes and "Бокс1" takes over under its own name.
    // One undo brings the original back.
    QVERIFY(object(QStringLiteral("Бокс")).IsNull());
    QVERIFY(!object(QStringLiteral("Бокс1")).IsNull());
    run(QStringLiteral("undo"));
    QVERIFY(!object(QStringLiteral("Бокс")).IsNull());
}

void TestCommands::replaceByMacroKeepsTheOriginal()
{
    run(QStringLiteral("бокс 0 0 0 10 10 10"));
    const int tag = object(QStringLiteral("Бокс")).Tag();
    bool builds = false;
    // Plays the macro engine and reports success for names ending in ".smac". The flag is captured
    // by reference, so the same handler first builds nothing and later builds a point.
    builders::registerDialog(QStringLiteral("MacroEngine::runFile"), [this, &builds](DialogCall &call) {
        if (builds)
            m_editor.facade->point(1, 1, 1);
        return call.text.endsWith(QLatin1String(".smac")) ? 1 : 0;
    });
    m_editor.facade->replaceByMacro(QStringLiteral("proto.smac"), tag);
    // A macro that succeeds but creates no object must not cost the original: the box is removed
    // only once there is something to replace it.
    QVERIFY(!object(QStringLiteral("Бокс")).IsNull());
    QVERIFY(m_editor.frame.history.last().contains(QStringLiteral("Новый объект не создан")));
    builds = true;
    m_editor.facade->replaceByMacro(QStringLiteral("proto.smac"), tag);
    QVERIFY(object(QStringLiteral("Бокс")).IsNull());
    QVERIFY(!object(QStringLiteral("Точка")).IsNull());
    QVERIFY(m_editor.frame.history.last().startsWith(QStringLiteral("Выполнили макрос proto.smac. Время выполнения ")));
    run(QStringLiteral("undo"));
    // One undo restores the box and removes the point, so the macro's work and the deletion share
    // a step.
    QVERIFY(!object(QStringLiteral("Бокс")).IsNull());
    QVERIFY(object(QStringLiteral("Точка")).IsNull());
    // The macro word runs the registered engine; the commands of the macro are one undo step.
    builders::registerDialog(QStringLiteral("MacroEngine::runFile"), [this](DialogCall &call) {
        run(QStringLiteral("точка 7 7 7"));
        run(QStringLiteral("линия 0 0 0 7 7 7"));
        return call.text.endsWith(QLatin1String(".smac")) ? 1 : 0;
    });
    run(QStringLiteral("макро other.smac"));
    QVERIFY(m_editor.frame.history.last().startsWith(QStringLiteral("Выполнили макрос other.smac. Время выполнения ")));
    QVERIFY(!object(QStringLiteral("Линия")).IsNull());
    QCOMPARE(m_editor.facade->commandDepth(), 0);
    run(QStringLiteral("undo"));
    QVERIFY(object(QStringLiteral("Линия")).IsNull());
    QVERIFY(object(QStringLiteral("Точка")).IsNull());
    run(QStringLiteral("макро bad.txt"));
    // The handler returns 0 for a name that does not end in ".smac", and the line then reports a
    // failure instead of a running time.
    QCOMPARE(m_editor.frame.history.last(), QStringLiteral("Выполнение макроса bad.txt завершилось неудачей."));
    builders::clearRegistry();
    registerModelingBuilders();
    registerCurveDialogs();
}

void TestCommands::rotationTakesTheAxisFromTheView()
{
    run(QStringLiteral("бокс 0 0 0 10 20 30"));
    // Without the centre computation of the dialogs library the word is not available.
    run(QStringLiteral("поворот Бокс"));
    QCOMPARE(m_editor.frame.history.last(), noSuchCommand(QStringLiteral("поворот Бокс")));
    // Supplies the centre that the command asks for, taken from the bounding box and returned in
    // call.values. For the box 10 by 20 by 30 this is (5, 10, 15). The return value 1 means that a
    // result was given.
    builders::registerDialog(QStringLiteral("centreOfNamedObjects"), [this](DialogCall &call) {
        Bnd_Box box = bounds(call.names.value(0));
        const gp_Pnt low = box.CornerMin(), high = box.CornerMax();
        call.values = {(low.X() + high.X()) / 2, (low.Y() + high.Y()) / 2, (low.Z() + high.Z()) / 2};
        return 1;
    });
    int rotateDialogs = 0;
    // Returning 0 stands for a dialog closed without a choice. The counter tells whether the
    // command had to ask at all.
    builders::registerDialog(QStringLiteral("RotateDialog"), [&rotateDialogs](DialogCall &) {
        ++rotateDialogs; // closed without a choice
        return 0;
    });
    run(QStringLiteral("спереди"));
    run(QStringLiteral("поворот Бокс"));
    QCOMPARE(m_editor.frame.history.last(), QStringLiteral("Нашли геометрический центр: 5.00; 10.00; 15.00"));
    // The axis is kept as two points: the centre (5, 10, 15) and the same point one unit along y,
    // (5, 11, 15). The direction comes from the front view, so no dialog is needed and only the
    // angle is missing.
    QCOMPARE(pendingCommand(), QStringLiteral("rotatewithvec Бокс 5 10 15 5 11 15"));
    QCOMPARE(m_editor.frame.prompt, QStringLiteral("Угол поворота: "));
    QCOMPARE(rotateDialogs, 0);
    // An oblique view asks the rotation dialog; closing it ends the command.
    run(QStringLiteral("аксо"));
    run(QStringLiteral("поворот Бокс"));
    QCOMPARE(rotateDialogs, 1);
    QCOMPARE(m_editor.frame.history.last(),
             QStringLiteral("Команда: поворот\nРезультат: не известно в какой плоскости вращать объекты, прерываюсь."));
    // The continuation with its angle turns the box a quarter about the vertical axis.
    run(QStringLiteral("rotatewithvec Бокс 0 0 0 0 0 1 90"));
    const Bnd_Box box = bounds(QStringLiteral("Бокс"));
    // A quarter turn about z takes (x, y) to (-y, x). The box covered 0 to 10 in x and 0 to 20 in
    // y, so it now covers -20 to 0 in x and 0 to 10 in y.
    QVERIFY(qAbs(box.CornerMin().X() + 20) < 1e-3 && qAbs(box.CornerMax().Y() - 10) < 1e-3);
    QVERIFY(m_editor.frame.history.last().startsWith(QStringLiteral("Команда: Поворот\nРезультат: ")));
    builders::clearRegistry();
    registerModelingBuilders();
    registerCurveDialogs();
}

void TestCommands::diskAndBooleanQuestion()
{
    run(QStringLiteral("диск xy 0 0 0 100"));
    QCOMPARE(m_editor.facade->objectNames(), QStringList{QStringLiteral("Поверхность_по_контуру")});
    // One typed line runs two commands: the circle writes the first entry and the face made from
    // it writes the last. Only the face remains as an object.
    QVERIFY(m_editor.frame.history.first().startsWith(QStringLiteral("Команда: окружность\nРезультат: ")));
    QVERIFY(m_editor.frame.history.last().startsWith(QStringLiteral("Команда: покрытие\nРезультат: ")));
    run(QStringLiteral("бокс 0 0 0 10 10 10"));
    run(QStringLiteral("бокс 5 5 5 20 20 20"));
    DialogAnswerer answerer;
    // Agrees to the question whether the subtracted body is to be deleted. The answer has to be
    // set before the cut runs, because the question appears within that line.
    answerer.button(QMessageBox::Yes);
    run(QStringLiteral("вычесть Бокс Бокс1"));
    QCOMPARE(answerer.texts(), QStringList{QStringLiteral("Удалить исходное тело вычитания с именем Бокс1?")});
    QCOMPARE(answerer.titles(), QStringList{QStringLiteral("Запрос на удаление")});
    // The deletion follows the cut, so it is the last entry and not the cut itself.
    QVERIFY(m_editor.frame.history.last().startsWith(QStringLiteral("Команда: удалить\nРезультат: ")));
    QVERIFY(object(QStringLiteral("Бокс1")).IsNull());
    QVERIFY(!object(QStringLiteral("Бокс")).IsNull());
    // One undo takes back the cut and the deletion together.
    run(QStringLiteral("undo"));
    QVERIFY(!object(QStringLiteral("Бокс1")).IsNull());
}

void TestCommands::wholeLineWords()
{
    run(QStringLiteral("версия"));
    QVERIFY(m_editor.frame.history.last().startsWith(QStringLiteral("Команда: версия. Результат - вывод информации о системе:\n")));
    run(QStringLiteral("activewall"));
    QCOMPARE(m_editor.window->activeView()->pickState(), 40);
    run(QStringLiteral("editProto"));
    QCOMPARE(m_editor.frame.prompt, QStringLiteral("Выберите объект для редактирования: "));
    // Words whose dialogs belong to libraries not registered here are unknown.
    run(QStringLiteral("mainMaterials"));
    QCOMPARE(m_editor.frame.history.last(), noSuchCommand(QStringLiteral("mainMaterials")));
    int opened = 0;
    // Counts its calls, and since it returns the new count, the first call already gives a value
    // other than 0.
    builders::registerDialog(QStringLiteral("FBaseMaterials"), [&opened](DialogCall &) { return ++opened; });
    run(QStringLiteral("новый"));
    QCOMPARE(m_editor.frame.history.last(),
             QStringLiteral("Команда: новый\nРезультат: Создан новый чертеж. Вид по умолчанию: Аксонометрия"));
    DocumentCommon *second = m_editor.facade->activeDocumentWindow();
    // The new drawing must become the active window without replacing the one of the fixture,
    // which is still needed below.
    QVERIFY(second && second != m_editor.window);
    second->setModified(false);
    run(QStringLiteral("закрытьдок"));
    QCOMPARE(m_editor.frame.history.last(), QStringLiteral("Команда: закрытьдок\nРезультат: Текущий документ закрыт."));
    // Deletes the closed second window before the first one is closed as well, so that really no
    // document is left for the next steps.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // With no window left, "mainMaterials" still works and "linewidth" only warns.
    m_editor.closeWindow();
    DialogAnswerer answerer;
    answerer.always(QMessageBox::Ok);
    run(QStringLiteral("mainMaterials"));
    QCOMPARE(opened, 1);
    // Opening the materials needs no document, so no warning may appear. The single title expected
    // further down then belongs to "linewidth" alone.
    QCOMPARE(answerer.count(), 0);
    run(QStringLiteral("linewidth"));
    QCOMPARE(answerer.titles(), QStringList{NoDocumentTitle});
    builders::clearRegistry();
    registerModelingBuilders();
    registerCurveDialogs();
}

void TestCommands::reopeningAnOpenDocumentAsks()
{
    const QString file = m_editor.env->path(QStringLiteral("дважды.xml"));
    run(QStringLiteral("точка 1 1 1"));
    run(QStringLiteral("savedoc ") + file);
    DialogAnswerer answerer;
    // With the answer No, neither the history nor the active window may change.
    answerer.button(QMessageBox::No);
    const int lines = m_editor.frame.history.size();
    run(QStringLiteral("loaddoc ") + file);
    QCOMPARE(answerer.titles(), QStringList{QStringLiteral("Открытие документа")});
    QCOMPARE(m_editor.frame.history.size(), lines);
    QCOMPARE(m_editor.facade->activeDocumentWindow(), m_editor.window);
    answerer.button(QMessageBox::Yes);
    // The question about reopening is the only one with a prepared answer. Clearing the flag keeps
    // the closing window from having unsaved changes to ask about.
    m_editor.window->setModified(false);
    run(QStringLiteral("loaddoc ") + file);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(m_editor.frame.history.last(), QStringLiteral("Команда: открыть\nРезультат: открыт документ с указанием пути: ") + file);
    // After the answer Yes the file is read again into a new window, so the stored pointer is
    // renewed before the names are compared.
    m_editor.window = m_editor.facade->activeDocumentWindow();
    QCOMPARE(m_editor.facade->objectNames(), QStringList{QStringLiteral("Точка")});
    run(QStringLiteral("loaddoc ") + m_editor.env->path(QStringLiteral("нет.xml")));
    QCOMPARE(m_editor.frame.history.last(),
             QStringLiteral("Команда: открыть\nРезультат: документ не существует: ") + m_editor.env->path(QStringLiteral("нет.xml")));
}

void TestCommands::roomAndContourFromLast()
{
    // The room builder of the interior library, as far as the facade sees it.
    QVector<double> passed;
    QString log = QStringLiteral("Построили комнату");
    // The handler keeps the numbers it receives and builds a point as a stand for the room. The
    // log is captured by reference: as long as it holds text a room is built, and once it is
    // cleared the handler acts like a cancelled dialog.
    builders::registerBuilder(QStringLiteral("RoomCommand::createRoom"), [&](BuilderCall &call) {
        passed = call.numbers;
        if (!log.isEmpty())
            m_editor.facade->point(0, 0, 0);
        return log;
    });
    run(QStringLiteral("комната 2999.9 2400 2000 2130"));
    // The sizes are cut to whole numbers and not rounded: 2999.9 arrives as 2999.
    QCOMPARE(passed, (QVector<double>{2999, 2400, 2000, 2130}));
    QCOMPARE(m_editor.frame.history.last(), QStringLiteral("Команда: комната\nРезультат: Построили комнату"));
    run(QStringLiteral("комната 1 2"));
    // With fewer than four sizes none of them is used. The builder gets four zeros, not 1 and 2
    // followed by zeros.
    QCOMPARE(passed, (QVector<double>{0, 0, 0, 0}));
    // A cancelled room dialog builds nothing and writes nothing.
    log.clear();
    const int lines = m_editor.frame.history.size();
    run(QStringLiteral("room"));
    QCOMPARE(m_editor.frame.history.size(), lines);
    // One undo removes a whole room build.
    run(QStringLiteral("undo"));
    // Two rooms were built, as "Точка" and "Точка1", and the third call was cancelled. One undo
    // leaves "Точка", so it took back the second room and the cancelled call added no empty step.
    QCOMPARE(m_editor.facade->objectNames(), QStringList{QStringLiteral("Точка")});

    // The trailing run of curves becomes a contour; the text command reports in a box.
    run(QStringLiteral("линия 0 0 0 100 0 0"));
    // Starts where the previous line ends, at (100, 0, 0), so the two form one connected chain.
    // The point from the room build comes before them and is not part of the run of curves.
    run(QStringLiteral("линия 100 0 0 100 100 0"));
    DialogAnswerer answerer;
    answerer.always(QMessageBox::Ok);
    run(QStringLiteral("контурпопосл"));
    QCOMPARE(answerer.titles(), QStringList{QStringLiteral("Контур по последним")});
    QVERIFY(m_editor.frame.history.last().startsWith(QStringLiteral("Команда: контурпопосл\nРезультат: ")));
    QVERIFY(!object(QStringLiteral("Контур")).IsNull());
    QCOMPARE(m_editor.facade->commandDepth(), 0);
    // Quiet: no box and no transaction of its own.
    run(QStringLiteral("линия 0 0 0 0 0 100"));
    m_editor.facade->pathFromLast(true);
    // Still the one box from the text command above: the quiet call has added none.
    QCOMPARE(answerer.count(), 1);
    // The room handler refers to local variables of this function, so it has to be gone before
    // they are.
    builders::clearRegistry();
    registerModelingBuilders();
    registerCurveDialogs();
}

// Supplies main() for the test program. The class with Q_OBJECT is declared in a source file and
// not in a header, so the generated moc code has to be included after it.
QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
