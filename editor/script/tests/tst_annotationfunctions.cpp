// The annotation functions of the macro language (text, dim, rdim, hatch), run as macros by
// the real engine on a real document that is saved and reopened.

#include <QtTest>

#include "scriptfixture.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/testenv.h"

#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/core/ocafdocument.h"

#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>

using brvtest::DialogAnswerer;

namespace {

// Counts visits, not distinct edges: the explorer reaches an edge shared by two faces once through
// each, so a plain box would give 24, not 12.
int edgeCount(const TopoDS_Shape &shape)
{
    int count = 0;
    for (TopExp_Explorer it(shape, TopAbs_EDGE); it.More(); it.Next())
        ++count;
    return count;
}

// End points of the first edge of the shape.
QVector<double> firstEdge(const TopoDS_Shape &shape)
{
    // The shape must have at least one edge, because Current() is read without asking More().
    TopExp_Explorer it(shape, TopAbs_EDGE);
    TopoDS_Vertex a, b;
    TopExp::Vertices(TopoDS::Edge(it.Current()), a, b);
    const gp_Pnt p = BRep_Tool::Pnt(a), q = BRep_Tool::Pnt(b);
    QVector<double> out;
    // Rounding lets computed coordinates be compared with whole numbers: 30.9999999998 becomes 31.
    for (double v : {p.X(), p.Y(), p.Z(), q.X(), q.Y(), q.Z()})
        out << qRound64(v * 1e6) / 1e6; // to a millionth
    return out;
}

} // namespace

// Each test sends calls through the fixture and then looks at three traces they leave: the history
// lines, the labels of the document and the edges of the built shape. The document is made anew
// before every test function and every data row, so names, object counts and Last() do not carry
// over.
class TestAnnotationFunctions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { f.start(); }
    void cleanupTestCase() { f.stop(); }
    void init() { f.newDocument(); }

    void textWrittenAndSaved();
    void dimensionsWithTheirDefaults();
    void hatchWithItsDefaults();
    void refusalsBecomeScriptErrors_data();
    void refusalsBecomeScriptErrors();
    void withoutDocument();

private:
    // The error a call throws, or "no error".
    QString error(const QString &call)
    {
        // Clearing first leaves just the lines of this run, which refusalsBecomeScriptErrors
        // counts afterwards.
        f.frame.history.clear();
        // The macro catches the error itself, so a refused call still counts as a successful run.
        // A false result here means the macro as a whole failed, for instance because the call
        // does not parse.
        if (!f.run("try { " + call + "; history('no error'); } catch (e) { history('E:' + e.message); }"))
            return QStringLiteral("run failed");
        // The run adds a closing line of its own after the macro's, so the macro's line is the
        // last but one.
        return f.frame.history.value(f.frame.history.size() - 2);
    }
    ScriptFixture f;
};

// Builds four texts, then checks the stored values and shapes on a copy read back from disk, so
// that a value lost in saving fails the test too.
void TestAnnotationFunctions::textWrittenAndSaved()
{
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    // The last call gives no name, and its object ends up named "undefined". Last() returns that
    // same word, and the colour check at the end finds the object by it.
    QVERIFY2(f.run("text('10',7,0,0,0,'T1',0,0,0,255,0,0); text('АВС',10,0,0,0,'cyr'); text('ABC',10,0,0,0,'lat');"
                   "text('x', 5, 1, 2, 3); history('last ' + Last());"),
             qPrintable(answers.texts().join('#')));
    QVERIFY(f.frame.history.contains(QStringLiteral("Создана надпись согласно ГОСТ 2.304-68.")));
    QVERIFY(f.frame.history.contains(QStringLiteral("last undefined")));
    const QString file = f.env->path(QStringLiteral("надписи.xml"));
    QString failure;
    QVERIFY2(saveOcafDocument(f.document, file, &failure), qPrintable(failure));
    Handle(TDocStd_Document) reopened;
    // The format follows from the file name, here the XML one, as the suffix says.
    openOcafDocument(reopened, file, formatTypeForFile(file), &failure);
    QVERIFY2(!reopened.IsNull(), qPrintable(failure));
    // Searches the reopened document, which the fixture's object() cannot do as it looks in its
    // own. Tags 1 to 99 are tried in rising order, so the lowest tag with the name wins, and a
    // null label comes back when there is none.
    const auto named = [&](const char *name) {
        for (int tag = 1; tag < 100; ++tag) {
            const TDF_Label object = objectLabel(reopened->Main(), tag);
            if (!object.IsNull() && isObjectLabel(object) && ::objectName(object) == QString::fromUtf8(name))
                return object;
        }
        return TDF_Label();
    };
    const TDF_Label t1 = named("T1");
    QCOMPARE(driverName(t1), QStringLiteral("Text"));
    QVector<double> colour;
    // A text keeps its colour as real numbers, whereas the dimensions below keep theirs as
    // integers under the same path, hence the different readers.
    QVERIFY(realArrayAt(t1, {0, 1}, &colour));
    QCOMPARE(colour, (QVector<double>{255, 0, 0}));
    int category = 0;
    QVERIFY(integerAt(t1, {0, 20}, &category));
    QCOMPARE(category, 21);
    QString content;
    QVERIFY(textAt(t1, {1, 3}, &content));
    QCOMPARE(content, QStringLiteral("10"));
    // The Latin and the Cyrillic letters give the same points.
    TopoDS_Shape latin = objectShape(named("lat")), cyrillic = objectShape(named("cyr"));
    // Comparing the counts first gives a clearer failure than two long lists of coordinates would.
    QCOMPARE(edgeCount(latin), edgeCount(cyrillic));
    QVector<double> a, b;
    for (TopExp_Explorer it(latin, TopAbs_VERTEX); it.More(); it.Next()) {
        const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(it.Current()));
        a << p.X() << p.Y() << p.Z();
    }
    for (TopExp_Explorer it(cyrillic, TopAbs_VERTEX); it.More(); it.Next()) {
        const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(it.Current()));
        b << p.X() << p.Y() << p.Z();
    }
    // Two empty lists would compare equal, so the match means something only when there are
    // points.
    QVERIFY(!a.isEmpty());
    QCOMPARE(a, b);
    // Black when no colour is given.
    QVERIFY(realArrayAt(named("undefined"), {0, 1}, &colour));
    QCOMPARE(colour, (QVector<double>{0, 0, 0}));
    closeOcafDocument(reopened);
}

// Reads the height back from the drawing: the extension line starts at the second measured point
// and passes the dimension line, placed at Y 30, by a fifth of the height. Heights 5, 50 and 100
// therefore end it at 31, 40 and 50.
void TestAnnotationFunctions::dimensionsWithTheirDefaults()
{
    // After the name come the flag and then the height, here 0 and 5.
    QVERIFY(f.run("dim(0,0,0,100,0,0,100,30,0,'D1',0,5); history('last ' + Last());"));
    QCOMPARE(f.frame.history.value(0), QStringLiteral("Проставили размер D1. Длина 100"));
    QCOMPARE(f.frame.history.value(1), QStringLiteral("last D1"));
    // Height 5: the extension line passes the dimension line by 1.
    QCOMPARE(firstEdge(objectShape(f.object("D1"))), (QVector<double>{100, 0, 0, 100, 31, 0}));
    // Nine numbers and a name: height 50, the value outside, black.
    QVERIFY(f.run("dim(0,0,0,100,0,0,100,30,0,'D2');"));
    const TDF_Label d2 = f.object("D2");
    // The end at 40 is 30 + 50/5, which shows that the height left out was taken as 50.
    QCOMPARE(firstEdge(objectShape(d2)), (QVector<double>{100, 0, 0, 100, 40, 0}));
    QVector<int> colour;
    QVERIFY(integerArrayAt(d2, {0, 1}, &colour));
    QCOMPARE(colour, (QVector<int>{0, 0, 0}));
    // The flag left out while the height is given.
    QVERIFY(f.run("dim(0,0,0,100,0,0,100,30,0,'D3',undefined,100,0,0,255);"));
    QCOMPARE(firstEdge(objectShape(f.object("D3"))), (QVector<double>{100, 0, 0, 100, 50, 0}));
    QVERIFY(integerArrayAt(f.object("D3"), {0, 1}, &colour));
    QCOMPARE(colour, (QVector<int>{0, 0, 255}));

    f.frame.history.clear();
    QVERIFY(f.run("rdim(0,0,0,100,0,0,'R1',0,0,5);"));
    // The radius is the distance between the two points, from 0 to 100 along X.
    QCOMPARE(f.frame.history.value(0), QStringLiteral("Проставили радиусный размер R100. Имя: R1"));
    QCOMPARE(driverName(f.object("R1")), QStringLiteral("RDimension"));
    // Defaults: angle 0, flag 0, height 50.
    QVERIFY(f.run("rdim(0,0,0,0,0,300,'R2');"));
    QVector<double> kept;
    for (int i = 1; i <= 8; ++i) {
        // Starting from -1 makes a value that was not stored show up, since 0 is among the
        // expected ones.
        double value = -1;
        realAt(f.object("R2"), {1, i}, &value);
        kept << value;
    }
    // The two points come first, three coordinates each, then the height of 50 and a 0.
    QCOMPARE(kept, (QVector<double>{0, 0, 0, 0, 0, 300, 50, 0}));
}

// Both corners have X 0, so the rectangle lies in one coordinate plane and measures 300 by 200.
void TestAnnotationFunctions::hatchWithItsDefaults()
{
    QVERIFY(f.run("hatch(0,0,0,0,300,200,'H1');"));
    QCOMPARE(f.frame.history.value(0),
             QStringLiteral("Построили штриховку по координатам: X1 0 Y1 0 Z1 0; X2 0 Y2 300 Z2 200 Имя: H1"));
    QCOMPARE(driverName(f.object("H1")), QStringLiteral("Hatch"));
    QCOMPARE(edgeCount(objectShape(f.object("H1"))), 18);
    // Step 50 over the same rectangle, type given as a fraction (read as an integer).
    QVERIFY(f.run("hatch(0,0,0,0,300,200,'H2',0,50,0.5,1.9,255,0,0);"));
    // The exact count is left open; it need only exceed the 18 edges of the default pattern.
    QVERIFY(edgeCount(objectShape(f.object("H2"))) > 18);
}

// Each row pairs a call with the whole message it must throw, compared letter by letter. The rows
// go from arguments that are missing or of the wrong type to complete calls whose geometry or
// pattern cannot be drawn.
void TestAnnotationFunctions::refusalsBecomeScriptErrors_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("message");
    // The height is a string, not a number, and gets the same message as a call with too few
    // arguments.
    QTest::newRow("text height as text") << "text('1','7',0,0,0)"
                                         << "Не хватает параметров для создания текста\nКоманда text. Минимальное "
                                            "количество параметров - 5,\nсреди которых содержание, высота шрифта и "
                                            "координаты\nустановки текста";
    // Eight numbers leave the third point without its Z.
    QTest::newRow("dim with eight numbers") << "dim(0,0,0,100,0,0,100,30)"
                                            << "Не хватает параметров для построения размера\nКоманда dim. "
                                               "Минимальное количество параметров - 9,\nсреди которых первые две "
                                               "точки - расстояние, третья точка -\nместо установки размера.";
    QTest::newRow("rdim with five") << "rdim(0,0,0,100,0)"
                                    << "Не хватает параметров для построения размера\nКоманда rdim. Минимальное "
                                       "количество параметров - 6,\nсреди которых первые две точки - расстояние.";
    QTest::newRow("hatch with five") << "hatch(0,0,0,0,300)"
                                     << "Не хватает параметров для построения штриховки\nКоманда hatch. "
                                        "Минимальное количество параметров - 6,\nсреди которых первая и вторая "
                                        "точки прямоугольника.";
    QTest::newRow("dim of no length") << "dim(1,2,3,1,2,3,100,30,0,'D')"
                                      << "Размер нулевой длины. Его не проставляем";
    // The third point, at X 50 on the measured line itself, gives no side on which to place the
    // dimension.
    QTest::newRow("dim on its line") << "dim(0,0,0,100,0,0,50,0,0,'D')"
                                     << "Неправильные координаты третьей точки";
    QTest::newRow("rdim of no length") << "rdim(1,2,3,1,2,3,'R')"
                                       << "Размер нулевой длины. Его не проставляем";
    QTest::newRow("hatch of type 2") << "hatch(0,0,0,0,300,200,'H',30,100,1,2)"
                                     << "По таким координатам штриховку не наносим: X1 0 Y1 0 Z1 0; X2 0 Y2 300 Z2 "
                                        "200 Имя: H";
    // The corners differ in X, Y and Z alike, so no coordinate plane holds both.
    QTest::newRow("hatch not in a plane") << "hatch(1,2,3,4,5,6,'H')"
                                          << "По таким координатам штриховку не наносим: X1 1 Y1 2 Z1 3; X2 4 Y2 5 "
                                             "Z2 6 Имя: H";
    QTest::newRow("hatch of scale 0") << "hatch(0,0,0,0,300,200,'H',30,100,0)"
                                      << "Не удалось нанести штриховку. Ошибка системы построения.";
    // Crossing 300 units in steps of 0.0001 would take some three million repetitions, far above
    // the limit of 20000.
    QTest::newRow("hatch of a tiny step") << "hatch(0,0,0,0,300,200,'H',30,0.0001)"
                                          << "Штриховка не нанесена: слишком много повторений узора, допускается не "
                                             "больше 20000.";
}

void TestAnnotationFunctions::refusalsBecomeScriptErrors()
{
    QFETCH(QString, call);
    QFETCH(QString, message);
    // Gives Last() a known value, so that a refused call that changed it would be noticed.
    QVERIFY(f.run("point(0,0,0,'p');"));
    f.frame.history.clear();
    const int before = f.objectCount();
    QCOMPARE(error(call), "E:" + message);
    // Nothing built, no history line of the builder, Last unchanged.
    QCOMPARE(f.objectCount(), before);
    // The two lines are the caught error and the closing line of the run; a builder that reported
    // success before failing would add a third.
    QCOMPARE(f.frame.history.size(), 2);
    QVERIFY(f.run("history(Last());"));
    QCOMPARE(f.frame.history.value(f.frame.history.size() - 2), QStringLiteral("p"));
}

// The calls are not wrapped in try here, so the error stops the macro, run() returns false and the
// message arrives in a box, which the answerer closes and records.
void TestAnnotationFunctions::withoutDocument()
{
    f.closeDocument();
    for (const char *function : {"text", "dim", "rdim", "hatch"}) {
        // A new answerer for each function starts with empty lists, so the index found below
        // belongs to this run alone.
        DialogAnswerer answers;
        answers.always(QMessageBox::Ok);
        // Each in its own form: a text where a number goes is refused before the document
        // is looked for.
        const QString name = QString::fromUtf8(function);
        // The six numbers of the last form serve as two points for rdim and as two corners for
        // hatch.
        const QString call = name == QLatin1String("text")   ? QStringLiteral("text('1',7,0,0,0,'t');")
                             : name == QLatin1String("dim")  ? QStringLiteral("dim(0,0,0,100,0,0,100,30,0,'a');")
                                                             : QStringLiteral("%1(0,0,0,100,0,0,'a');").arg(name);
        QVERIFY(!f.run(call));
        const int shown = answers.titles().indexOf(QStringLiteral("Ошибка выполнения"));
        // Above zero rather than from zero: the error box must exist and must not be the first one
        // shown. A missing title gives -1 and fails as well.
        QVERIFY2(shown > 0, qPrintable(answers.titles().join("#")));
        QVERIFY2(answers.texts().value(shown).contains(
                     QStringLiteral("Нет ни одного активного документа\nКоманда %1.").arg(QString::fromUtf8(function))),
                 qPrintable(answers.texts().value(shown)));
    }
}

QTEST_MAIN(TestAnnotationFunctions)
#include "tst_annotationfunctions.moc"
