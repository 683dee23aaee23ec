// The drawing annotations: every glyph of the stroke font, the layout of a line of
// lettering, text objects saved and reopened in a real document, linear and radial
// dimensions, hatches, and the dimension command typed on the command line.

#include <QtTest>

#include <limits>

#include "editor/modeling/tests/modelingfixture.h"
#include "tests/support/editorfixture.h"
#include "tests/support/testenv.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/documentcommon.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/core/texturedshape.h"
#include "editor/core/uprightlettering.h"
#include "editor/drawing/dimensioncommand.h"
#include "editor/drawing/drawingregistry.h"
#include "editor/drawing/hatchcommand.h"
#include "editor/drawing/textcommand.h"

#include <BRep_Tool.hxx>
#include <Graphic3d_Group.hxx>
#include <Graphic3d_TransformPers.hxx>
#include <PrsMgr_Presentation.hxx>
#include <Bnd_Box.hxx>
#include <BRepBndLib.hxx>
#include <Standard_ConstructionError.hxx>
#include <Standard_Failure.hxx>
#include <StdFail_NotDone.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Iterator.hxx>
#include <TPrsStd_AISPresentation.hxx>

#include <cmath>

Q_DECLARE_METATYPE(gp_Vec)

namespace {

// An edge as its two end points.
struct Ends
{
    gp_Pnt first, last;
};

QVector<Ends> edgesOf(const TopoDS_Shape &shape)
{
    QVector<Ends> out;
    for (TopExp_Explorer it(shape, TopAbs_EDGE); it.More(); it.Next()) {
        TopoDS_Vertex v1, v2;
        TopExp::Vertices(TopoDS::Edge(it.Current()), v1, v2);
        out.append({BRep_Tool::Pnt(v1), BRep_Tool::Pnt(v2)});
    }
    return out;
}

int edgeCount(const TopoDS_Shape &shape)
{
    return edgesOf(shape).size();
}

QVector<TopoDS_Shape> members(const TopoDS_Shape &shape)
{
    QVector<TopoDS_Shape> out;
    for (TopoDS_Iterator it(shape); it.More(); it.Next())
        out << it.Value();
    return out;
}

bool same(const gp_Pnt &a, const gp_Pnt &b, double tolerance = 1e-6)
{
    return a.Distance(b) <= tolerance;
}

QString text(const gp_Pnt &p)
{
    return QStringLiteral("(%1, %2, %3)").arg(p.X()).arg(p.Y()).arg(p.Z());
}

// The segment runs from a to b.
#define COMPARE_EDGE(ends, a, b)                                                                             \
    QVERIFY2(same((ends).first, a) && same((ends).last, b),                                                  \
             qPrintable(text((ends).first) + " - " + text((ends).last) + " expected " + text(a) + " - " + text(b)))

Bnd_Box boxOf(const TopoDS_Shape &shape)
{
    Bnd_Box box;
    BRepBndLib::Add(shape, box);
    box.SetGap(0.0);
    return box;
}

// The lettering of the text, built unmoved, then carried so that its line starts at start,
// reads along read and stands along up: every end point agrees with the shape's.
bool letteringAt(const TopoDS_Shape &shape, const QString &value, double h, const gp_Pnt &start, const gp_Vec &read,
                 const gp_Vec &up)
{
    TopoDS_Shape plain;
    TextCommand().buildStrokeText(value, h, 0, 0, 0, 0, 0, 0, plain);
    const QVector<Ends> expected = edgesOf(plain), actual = edgesOf(shape);
    if (expected.size() != actual.size()) {
        qWarning() << "edges" << actual.size() << "expected" << expected.size();
        return false;
    }
    const auto carried = [&](const gp_Pnt &p) { return start.Translated(read * p.Y() + up * p.Z()); };
    for (int i = 0; i < expected.size(); ++i)
        if (!same(actual[i].first, carried(expected[i].first), 1e-6)
            || !same(actual[i].last, carried(expected[i].last), 1e-6)) {
            qWarning() << "edge" << i << text(actual[i].first) << "expected" << text(carried(expected[i].first));
            return false;
        }
    return true;
}

} // namespace

class TestAnnotations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // The stroke font.
    void everyGlyph_data();
    void everyGlyph();
    void glyphsGivenInFull();
    void latinLettersShareTheCyrillicGlyphs();
    void everyTypedCharacterHasAGlyph_data();
    void everyTypedCharacterHasAGlyph();
    void linesOfTheWorkshop_data();
    void linesOfTheWorkshop();
    void charactersWithoutAGlyphAreBoxesAndNamed();
    void lettersTypedAsTwoCharacters_data();
    void lettersTypedAsTwoCharacters();
    void zeroHeightRaisesAndKeepsTheCursor();
    void theDot();
    void widthTableAgreesWithTheAdvances();
    // Layout.
    void layoutOfALine();
    void turnedLettering_data();
    void turnedLettering();
    void numbersWithExponentKeepTheirSign();
    // Objects.
    void textObjectSavedAndReopened();
    void linearDimensionLong();
    void linearDimensionShortAndInner();
    void linearDimensionRefusals();
    void radialDimension();
    void radialDimensionShortTurnedAndVertical();
    void hatchOfARectangle();
    void hatchPlanesAndRefusals();
    void hatchStepsAndAngles_data();
    void hatchStepsAndAngles();
    void dimensionCommandTyped();
    void valueFacesTheViewer_data();
    void valueFacesTheViewer();

private:
    TDF_Label root() const { return m_document->Main(); }
    TDF_Label lastObject() const { return objectLabel(root(), modelingtest::objectTags(root()).last()); }

    Handle(TDocStd_Document) m_document;
    brvtest::EditorFixture m_editor;
};

void TestAnnotations::initTestCase()
{
    m_editor.start();
    registerDrawingBuilders();
}

void TestAnnotations::cleanupTestCase()
{
    m_editor.stop();
}

void TestAnnotations::init()
{
    m_document = modelingtest::newDocument();
}

void TestAnnotations::cleanup()
{
    m_document->AbortCommand();
    m_document.Nullify();
}

void TestAnnotations::everyGlyph_data()
{
    QTest::addColumn<QString>("glyph");
    QTest::addColumn<double>("advance");
    QTest::addColumn<int>("edges");
    const auto row = [](const char16_t *glyph, double advance, int edges) {
        QTest::newRow(QString::fromUtf16(glyph).toUtf8().constData())
            << QString::fromUtf16(glyph) << advance << edges;
    };
    row(u"0", 6, 8);
    row(u"1", 4, 2);
    row(u"2", 6, 4);
    row(u"3", 6, 4);
    row(u"4", 6, 3);
    row(u"5", 6, 5);
    row(u"6", 6, 10);
    row(u"7", 6, 3);
    row(u"8", 6, 15);
    row(u"9", 6, 10);
    row(u"R", 6, 7);
    row(u"А", 6, 3);
    row(u"Б", 5, 7);
    row(u"В", 5, 10);
    row(u"Г", 4.5, 2);
    row(u"Д", 6, 6);
    row(u"Е", 4.5, 4);
    row(u"Ж", 6.5, 6);
    row(u"З", 4.5, 7);
    row(u"И", 5, 3);
    row(u"Й", 5, 4);
    row(u"К", 5, 3);
    row(u"Л", 5, 3);
    row(u"М", 6, 4);
    row(u"Н", 5, 3);
    row(u"О", 5, 8);
    row(u"П", 5, 3);
    row(u"Р", 5, 6);
    row(u"С", 4.5, 5);
    row(u"Т", 5, 2);
    row(u"У", 5, 6);
    row(u"Ф", 6.5, 5);
    row(u"Х", 6, 2);
    row(u"Ц", 6, 4);
    row(u"Ч", 5, 4);
    row(u"Ш", 6.5, 4);
    row(u"Щ", 6.5, 5);
    row(u"Ъ", 6.5, 7);
    row(u"Ы", 6, 7);
    row(u"Ь", 5, 6);
    row(u"Э", 5, 6);
    row(u"Ю", 6, 10);
    row(u"Я", 5, 7);
    row(u"а", 4.5, 8);
    row(u"б", 4.5, 10);
    row(u"в", 4.5, 11);
    row(u"г", 4.5, 5);
    row(u"д", 4.5, 9);
    row(u"е", 4.5, 8);
    row(u"ж", 6, 6);
    row(u"з", 4.5, 5);
    row(u"и", 4.5, 4);
    row(u"й", 4.5, 5);
    row(u"к", 4.5, 3);
    row(u"л", 4.5, 3);
    row(u"м", 5, 4);
    row(u"н", 4.5, 3);
    row(u"о", 4.5, 8);
    row(u"п", 4.5, 4);
    row(u"р", 4.5, 6);
    row(u"с", 4, 5);
    row(u"т", 6, 5);
    row(u"у", 4.5, 6);
    row(u"ф", 6, 9);
    row(u"х", 4.5, 2);
    row(u"ц", 4.5, 5);
    row(u"ч", 4.5, 4);
    row(u"ш", 6, 5);
    row(u"щ", 6, 6);
    row(u"+", 5, 2);
    row(u"-", 4.5, 1);
}

void TestAnnotations::everyGlyph()
{
    QFETCH(QString, glyph);
    QFETCH(double, advance);
    QFETCH(int, edges);
    const TextCommand font;
    const double h = 14.0, u = h / 7.0, start = 3.0;
    double cursor = start;
    TopoDS_Shape shape;
    QVERIFY(font.buildGlyph(glyph[0], cursor, h, shape));
    QCOMPARE(shape.ShapeType(), TopAbs_COMPOUND);
    QCOMPARE(members(shape).size(), edges);
    QCOMPARE(edgeCount(shape), edges);
    QCOMPARE(cursor, start + advance * u);
    QCOMPARE(TextCommand::glyphAdvance(glyph[0]), advance);
    // In the glyph plane, within the band of the font (descenders to -2.1 u, the breve of
    // "Й" at 7.69 u), starting near the cursor.
    const Bnd_Box box = boxOf(shape);
    QVERIFY(std::fabs(box.CornerMin().X()) < 1e-9 && std::fabs(box.CornerMax().X()) < 1e-9);
    QVERIFY(box.CornerMin().Z() >= -2.1 * u - 1e-9);
    QVERIFY(box.CornerMax().Z() <= 7.69 * u + 1e-9);
    QVERIFY(box.CornerMin().Y() >= start - 0.6 * u);
    QVERIFY(box.CornerMax().Y() <= start + 7.4 * u);
    // Every stroke has a length (no point collapsed by a typing slip in the table).
    for (const Ends &e : edgesOf(shape))
        QVERIFY(e.first.Distance(e.last) > 0.0);

    // The same glyph further on is the same geometry moved along the line.
    double later = 50.0;
    TopoDS_Shape moved;
    font.buildGlyph(glyph[0], later, h, moved);
    const QVector<Ends> a = edgesOf(shape), b = edgesOf(moved);
    for (int i = 0; i < a.size(); ++i)
        QVERIFY(same(a[i].first.Translated(gp_Vec(0, 47.0, 0)), b[i].first));
}

void TestAnnotations::glyphsGivenInFull()
{
    // "1" and "А" with their coordinates as fractions of h.
    const TextCommand font;
    const double h = 7.0;
    double cursor = 0.0;
    TopoDS_Shape one;
    font.buildGlyph(QChar(u'1'), cursor, h, one);
    QVector<Ends> e = edgesOf(one);
    QVERIFY(same(e[0].first, gp_Pnt(0, h / 5.22, h / 1.4), 0.01));
    COMPARE_EDGE(e[0], e[0].first, gp_Pnt(0, 4 * h / 7, h));
    COMPARE_EDGE(e[1], gp_Pnt(0, 4 * h / 7, h), gp_Pnt(0, h / 3.5, 0));
    cursor = 0.0;
    TopoDS_Shape a;
    font.buildGlyph(QChar(u'А'), cursor, h, a);
    e = edgesOf(a);
    QVERIFY(same(e[0].last, gp_Pnt(0, h / 1.67, h), 0.01));
    QVERIFY(same(e[1].last, gp_Pnt(0, h / 1.43, 0), 0.01));
    QVERIFY(same(e[2].first, gp_Pnt(0, h / 5.77, 0.3 * h), 0.01));
    QVERIFY(same(e[2].last, gp_Pnt(0, h / 1.5, 0.3 * h), 0.01));
    QCOMPARE(cursor, 6.0);
}

void TestAnnotations::latinLettersShareTheCyrillicGlyphs()
{
    const TextCommand font;
    const QString latin = QStringLiteral("ABEKMHOPCTXaeopcxmnuy");
    const QString cyrillic = QStringLiteral("АВЕКМНОРСТХаеорсхтпиу");
    for (int i = 0; i < latin.size(); ++i)
        QCOMPARE(TextCommand::glyphFor(latin[i]), cyrillic[i]);
    TopoDS_Shape l, c;
    font.buildStrokeText(QStringLiteral("ABC"), 10, 0, 0, 0, 0, 0, 0, l);
    font.buildStrokeText(QStringLiteral("АВС"), 10, 0, 0, 0, 0, 0, 0, c);
    QVERIFY(modelingtest::near(modelingtest::vertices(l), modelingtest::vertices(c)));
    QVERIFY(!modelingtest::vertices(l).isEmpty());
    // The other Latin letters, "Ё", "ё" and the last small letters have glyphs of their own.
    for (QChar other : QStringLiteral("DFGZdfzЁёъыьэюя,!"))
        QCOMPARE(TextCommand::glyphFor(other), other);
    QCOMPARE(TextCommand::glyphCharacters().size(), 161);
}

// Everything a user types on the Russian and the English keyboard layouts, and the signs
// a workshop writes beside them.
const QString &typedCharacters()
{
    static const QString all = QStringLiteral("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"
                                              "абвгдеёжзийклмнопрстуфхцчшщъыьэюя"
                                              "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
                                              ".,:;!?\"'()[]{}/\\|-+=*%№#@&_<>~^`$"
                                              "×±°Øø⌀«»–—…·÷≈≤≥‘’“”„₽");
    return all;
}

void TestAnnotations::everyTypedCharacterHasAGlyph_data()
{
    QTest::addColumn<QChar>("character");
    for (QChar c : typedCharacters())
        QTest::newRow(QStringLiteral("%1 U+%2").arg(c).arg(c.unicode(), 4, 16, QLatin1Char('0')).toUtf8().constData())
            << c;
}

void TestAnnotations::everyTypedCharacterHasAGlyph()
{
    // Drawn by a glyph of the font (never the placeholder), with strokes of a length, in the
    // band of the font, and moving the line on by as much as the width counts.
    QFETCH(QChar, character);
    const TextCommand font;
    const double h = 14.0, u = h / 7.0;
    QVERIFY(TextCommand::missingGlyphs(QString(character)).isEmpty());
    const double width = font.strokeTextWidth(QString(character), h);
    QVERIFY(width > 0);
    TopoDS_Shape line;
    font.buildStrokeText(QString(character) + QLatin1Char('1'), h, 0, 0, 0, 0, 0, 0, line);
    const QVector<TopoDS_Shape> drawn = members(line);
    QCOMPARE(drawn.size(), 2);
    // The "1" after it starts where the character's advance ends.
    double cursor = 0.0;
    TopoDS_Shape own, one;
    if (character == QLatin1Char('.')) {
        font.strokeDot(cursor, h, own);
    } else {
        QVERIFY(font.buildGlyph(TextCommand::glyphFor(character), cursor, h, own));
        QVERIFY(modelingtest::near(modelingtest::vertices(drawn[0]), modelingtest::vertices(own)));
    }
    QVERIFY(cursor > 0);
    if (!QStringLiteral("1ДОOЭ").contains(character)) // reckoned otherwise by the width table
        QCOMPARE(cursor, width);
    font.buildGlyph(QChar(u'1'), cursor, h, one);
    QVERIFY(modelingtest::near(modelingtest::vertices(drawn[1]), modelingtest::vertices(one)));
    const Bnd_Box box = boxOf(own);
    QVERIFY(box.CornerMin().Z() >= -2.1 * u - 1e-9);
    QVERIFY(box.CornerMax().Z() <= 8.3 * u);
    QVERIFY(box.CornerMin().Y() >= -0.6 * u);
    QVERIFY(box.CornerMax().Y() <= cursor + 1.6 * u);
    for (const Ends &e : edgesOf(own))
        QVERIFY(e.first.Distance(e.last) > 0.0 || own.ShapeType() == TopAbs_EDGE);
}

void TestAnnotations::linesOfTheWorkshop_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("the issue's line") << QStringLiteral("…прихожая Ёлка, стол: 2 шт.");
    QTest::newRow("a kitchen") << QStringLiteral("Кухня");
    QTest::newRow("the small letters") << QStringLiteral("съёмная полка, подъём, объём; мы, вы, эта, юла, яма");
    QTest::newRow("a shelf") << QStringLiteral("Полка съёмная (левая) №1 — 2 шт.!");
    QTest::newRow("a hole") << QStringLiteral("Отв. Ø8×12 ±0,5 мм; 90° \"под петлю\"?");
    QTest::newRow("quotes and dashes") << QStringLiteral("«Шкаф-купе» – 100% „ДСП“ ‘a’ “b”");
    QTest::newRow("an address") << QStringLiteral("info@mebel.ru / C:\\Проекты | #12 & [3] {4} <5> ~^`_$ = 2*3+1");
    QTest::newRow("Latin") << QStringLiteral("Quick brown fox jumps over the lazy dog. SPHINX OF BLACK QUARTZ, JUDGE MY VOW");
}

void TestAnnotations::linesOfTheWorkshop()
{
    // Every character is drawn, each by its own glyph where the ones before it end; the
    // blanks only move the line on. Nothing is skipped and nothing is said to be missing.
    QFETCH(QString, line);
    const TextCommand font;
    const double h = 7.0;
    QVERIFY(TextCommand::missingGlyphs(line).isEmpty());
    TopoDS_Shape lettering;
    font.buildStrokeText(line, h, 0, 0, 0, 0, 0, 0, lettering);
    const QVector<TopoDS_Shape> drawn = members(lettering);
    double cursor = 0.0;
    int next = 0;
    for (QChar c : line) {
        if (c == QLatin1Char(' ')) {
            cursor += 4.0;
            continue;
        }
        TopoDS_Shape own;
        if (c == QLatin1Char('.'))
            font.strokeDot(cursor, h, own);
        else
            QVERIFY2(font.buildGlyph(TextCommand::glyphFor(c), cursor, h, own), qPrintable(QString(c)));
        QVERIFY2(next < drawn.size(), qPrintable(QString(c)));
        QVERIFY2(modelingtest::near(modelingtest::vertices(drawn[next++]), modelingtest::vertices(own)),
                 qPrintable(QString(c)));
    }
    QCOMPARE(drawn.size(), next);
    // The bound of a text counts the strokes it is drawn with.
    QCOMPARE(TextCommand::strokeCount(line), qint64(edgeCount(lettering)));
}

void TestAnnotations::charactersWithoutAGlyphAreBoxesAndNamed()
{
    // A sign the font does not know, a line break and a character beyond the plane of two
    // bytes (one placeholder for its pair of code units): each is the box of a character
    // cell, 4.5 units wide, and the text object's history line names them, once each.
    const TextCommand font;
    const QString line = QStringLiteral("a☺b\nc") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("☺");
    TopoDS_Shape lettering;
    font.buildStrokeText(line, 7, 0, 0, 0, 0, 0, 0, lettering);
    const QVector<TopoDS_Shape> drawn = members(lettering);
    QCOMPARE(drawn.size(), 7);
    double cursor = 4.5;
    TopoDS_Shape box;
    font.strokePlaceholder(cursor, 7, box);
    QCOMPARE(cursor, 9.0);
    QCOMPARE(edgeCount(box), 4);
    QVERIFY(modelingtest::near(modelingtest::vertices(drawn[1]), modelingtest::vertices(box)));
    const Bnd_Box cell = boxOf(box);
    QVERIFY(same(cell.CornerMin(), gp_Pnt(0, 4.5, 0)) && same(cell.CornerMax(), gp_Pnt(0, 4.5 + 3.5 + 1.78, 7)));
    for (int i : {3, 5, 6})
        QCOMPARE(edgeCount(drawn[i]), 4);
    QCOMPARE(font.strokeTextWidth(line, 7), 6 * 4.5 + 4); // "c" counts 4
    QCOMPARE(TextCommand::strokeCount(line), qint64(edgeCount(lettering)));
    const QString named = QStringLiteral("В шрифте нет начертания для знаков «☺» (U+263A), U+000A, «")
                          + QString::fromUcs4(U"\U0001F600") + QStringLiteral("» (U+1F600): на месте каждого "
                                                                                "нарисована рамка.");
    QCOMPARE(TextCommand::missingGlyphs(line), named);
    QCOMPARE(TextCommand::missingGlyphs(QStringLiteral("Шкаф")), QString());

    int tag = 0;
    const QString log = TextCommand().createText(tag, root(), line, 7, 0, 0, 0, QStringLiteral("t"), 0, 0, 0, 0, 0, 0, 0);
    QCOMPARE(log, QStringLiteral("Создана надпись согласно ГОСТ 2.304-68.\n") + named);
    QVERIFY(tag != 0);
    QString stored;
    QVERIFY(textAt(objectLabel(root(), tag), {ObjectPath::KindData, 3}, &stored));
    QCOMPARE(stored, line);
}

void TestAnnotations::lettersTypedAsTwoCharacters_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("drawnAs");
    QTest::newRow("Ё as Е and its diaeresis") << QStringLiteral("\u0415\u0308лка") << QStringLiteral("Ёлка");
    QTest::newRow("й as и and its breve") << QStringLiteral("лаки\u0306") << QStringLiteral("лакй");
    QTest::newRow("capital Й, small ё") << QStringLiteral("И\u0306е\u0308") << QStringLiteral("Йё");
    QTest::newRow("composed already") << QStringLiteral("Ёж Йод") << QStringLiteral("Ёж Йод");
}

// A letter pasted as its base and a combining mark is the letter the font draws, as wide
// and with as many strokes as the composed one, and nothing is said missing; the text is
// stored as it was typed.
void TestAnnotations::lettersTypedAsTwoCharacters()
{
    QFETCH(QString, typed);
    QFETCH(QString, drawnAs);
    const TextCommand font;
    TopoDS_Shape typedLettering, composedLettering;
    font.buildStrokeText(typed, 7, 0, 0, 0, 0, 0, 0, typedLettering);
    font.buildStrokeText(drawnAs, 7, 0, 0, 0, 0, 0, 0, composedLettering);
    QCOMPARE(edgeCount(typedLettering), edgeCount(composedLettering));
    QVERIFY(modelingtest::near(modelingtest::vertices(typedLettering), modelingtest::vertices(composedLettering)));
    QCOMPARE(font.strokeTextWidth(typed, 7), font.strokeTextWidth(drawnAs, 7));
    QCOMPARE(TextCommand::strokeCount(typed), TextCommand::strokeCount(drawnAs));
    QCOMPARE(TextCommand::missingGlyphs(typed), QString());
    int tag = 0;
    const QString log = TextCommand().createText(tag, root(), typed, 7, 0, 0, 0, QStringLiteral("t"), 0, 0, 0, 0, 0, 0, 0);
    QCOMPARE(log, QStringLiteral("Создана надпись согласно ГОСТ 2.304-68."));
    QString stored;
    QVERIFY(textAt(objectLabel(root(), tag), {ObjectPath::KindData, 3}, &stored));
    QCOMPARE(stored, typed);
    // A mark with no composed letter of its base is still a box, named by its own code.
    QCOMPARE(TextCommand::missingGlyphs(QStringLiteral("Д\u0308")),
             QStringLiteral("В шрифте нет начертания для знака «\u0308» (U+0308): на месте каждого нарисована рамка."));
}

void TestAnnotations::zeroHeightRaisesAndKeepsTheCursor()
{
    const TextCommand font;
    for (QChar glyph : {QChar(u'1'), QChar(u'2')}) { // first stroke a segment, an arc
        double cursor = 5.0;
        TopoDS_Shape out;
        bool raised = false;
        try {
            font.buildGlyph(glyph, cursor, 0.0, out);
        } catch (const Standard_ConstructionError &) {
            raised = glyph == QChar(u'1');
        } catch (const StdFail_NotDone &) {
            raised = glyph == QChar(u'2');
        }
        QVERIFY(raised);
        QCOMPARE(cursor, 5.0);
        QVERIFY(out.IsNull());
    }
    // A text of blanks and invisible characters builds nothing, so nothing fails.
    TopoDS_Shape blank;
    font.buildStrokeText(QStringLiteral("  \t\u00a0\u00ad\u200b"), 0.0, 0, 0, 0, 0, 0, 0, blank);
    QVERIFY(!blank.IsNull());
    QCOMPARE(members(blank).size(), 0);
    // A failing text leaves the caller's shape as it was.
    TopoDS_Shape kept;
    font.buildStrokeText(QStringLiteral("1"), 7, 0, 0, 0, 0, 0, 0, kept);
    QVERIFY_EXCEPTION_THROWN(font.buildStrokeText(QStringLiteral("11"), 0.0, 0, 0, 0, 0, 0, 0, kept),
                             Standard_Failure);
    QCOMPARE(edgeCount(kept), 2);
    // A very small height still builds every stroke.
    TopoDS_Shape tiny;
    font.buildStrokeText(QStringLiteral("Ж"), 1e-8, 0, 0, 0, 0, 0, 0, tiny);
    QCOMPARE(edgeCount(tiny), 6);
}

void TestAnnotations::theDot()
{
    const TextCommand font;
    double cursor = 1.0;
    TopoDS_Shape dot;
    font.strokeDot(cursor, 21.0, dot);
    QCOMPARE(dot.ShapeType(), TopAbs_EDGE);
    QCOMPARE(cursor, 7.0);
    const Bnd_Box box = boxOf(dot);
    QVERIFY(std::fabs(box.CornerMin().Y() - (1.0 + 21.0 / 42)) < 1e-6);
    QVERIFY(std::fabs(box.CornerMax().Y() - (1.0 + 21.0 / 6)) < 1e-6);
    QVERIFY(std::fabs(box.CornerMin().Z() - 1.5) < 1e-6);
    QVERIFY(std::fabs(box.CornerMax().Z() - 4.5) < 1e-6);
    double back = 0.0;
    QVERIFY_EXCEPTION_THROWN(font.strokeDot(back, -7.0, dot), Standard_ConstructionError);
}

void TestAnnotations::widthTableAgreesWithTheAdvances()
{
    // The width table is the font's own; it reckons six characters otherwise than they are
    // drawn, and agrees with the drawn advance for every other one.
    const TextCommand font;
    const QString reckonedOtherwise = QStringLiteral("1ДОЭ");
    for (QChar glyph : TextCommand::glyphCharacters()) {
        const double width = font.strokeTextWidth(QString(glyph), 7.0);
        if (reckonedOtherwise.contains(glyph))
            QVERIFY2(width != TextCommand::glyphAdvance(glyph), qPrintable(QString(glyph)));
        else
            QVERIFY2(width == TextCommand::glyphAdvance(glyph), qPrintable(QString(glyph)));
    }
    QCOMPARE(font.strokeTextWidth(QStringLiteral("10"), 7.0), 10.5);
    QCOMPARE(font.strokeTextWidth(QStringLiteral("25"), 7.0), 12.0);
    QCOMPARE(font.strokeTextWidth(QStringLiteral("O ."), 7.0), 12.5);
    QCOMPARE(font.strokeTextWidth(QString(), 7.0), 0.0);
    // A character the table does not list counts its drawn advance.
    QCOMPARE(font.strokeTextWidth(QStringLiteral("ёZ"), 7.0), 9.5);
    QCOMPARE(font.strokeTextWidth(QStringLiteral("\u00a0☺"), 7.0), 8.5);
}

void TestAnnotations::layoutOfALine()
{
    const TextCommand font;
    // "10": the "1" from the start of the line, the "0" 4 units on; a space moves 4 units.
    TopoDS_Shape line, spaced, one, zero;
    font.buildStrokeText(QStringLiteral("10"), 7, 0, 0, 0, 0, 0, 0, line);
    font.buildStrokeText(QStringLiteral("1 0"), 7, 0, 0, 0, 0, 0, 0, spaced);
    double cursor = 0.0;
    font.buildGlyph(QChar(u'1'), cursor, 7, one);
    cursor = 4.0;
    font.buildGlyph(QChar(u'0'), cursor, 7, zero);
    QCOMPARE(members(line).size(), 2);
    QVERIFY(modelingtest::near(modelingtest::vertices(members(line)[0]), modelingtest::vertices(one)));
    QVERIFY(modelingtest::near(modelingtest::vertices(members(line)[1]), modelingtest::vertices(zero)));
    QVERIFY(same(edgesOf(members(spaced)[1])[0].first, edgesOf(zero)[0].first.Translated(gp_Vec(0, 4, 0))));
    // Minus, comma: "-12,5" draws all five.
    TopoDS_Shape number;
    font.buildStrokeText(QStringLiteral("-12,5"), 7, 0, 0, 0, 0, 0, 0, number);
    QCOMPARE(members(number).size(), 5);
    // An empty text is an empty compound, still placed.
    TopoDS_Shape empty;
    font.buildStrokeText(QString(), 7, 10, 20, 30, 45, 0, 0, empty);
    QCOMPARE(empty.ShapeType(), TopAbs_COMPOUND);
    QCOMPARE(members(empty).size(), 0);
}

void TestAnnotations::turnedLettering_data()
{
    QTest::addColumn<double>("angleY");
    QTest::addColumn<double>("angleX");
    QTest::addColumn<double>("angleZ");
    QTest::addColumn<gp_Vec>("read");
    QTest::addColumn<gp_Vec>("up");
    QTest::newRow("unturned") << 0.0 << 0.0 << 0.0 << gp_Vec(0, 1, 0) << gp_Vec(0, 0, 1);
    QTest::newRow("about OZ by -90") << 0.0 << 0.0 << -90.0 << gp_Vec(1, 0, 0) << gp_Vec(0, 0, 1);
    QTest::newRow("about OY by 90") << 90.0 << 0.0 << 0.0 << gp_Vec(0, 1, 0) << gp_Vec(1, 0, 0);
    QTest::newRow("about OX by 90") << 0.0 << 90.0 << 0.0 << gp_Vec(0, 0, 1) << gp_Vec(0, -1, 0);
    QTest::newRow("full turn") << 360.0 << 0.0 << 0.0 << gp_Vec(0, 1, 0) << gp_Vec(0, 0, 1);
    // About OY first (the tops to +X), then OX (the line to +Z), then OZ (the tops to +Y).
    QTest::newRow("all three") << 90.0 << 90.0 << 90.0 << gp_Vec(0, 0, 1) << gp_Vec(0, 1, 0);
}

void TestAnnotations::turnedLettering()
{
    QFETCH(double, angleY);
    QFETCH(double, angleX);
    QFETCH(double, angleZ);
    QFETCH(gp_Vec, read);
    QFETCH(gp_Vec, up);
    TopoDS_Shape shape;
    TextCommand().buildStrokeText(QStringLiteral("Шкаф 1.5"), 7, 10, 20, 30, angleY, angleX, angleZ, shape);
    QVERIFY(letteringAt(shape, QStringLiteral("Шкаф 1.5"), 7, gp_Pnt(10, 20, 30), read, up));
}

void TestAnnotations::numbersWithExponentKeepTheirSign()
{
    // A million with six significant digits: "1", "е", "+", "0", "6"; a hundred-thousandth
    // keeps its minus.
    TopoDS_Shape big, small;
    TextCommand().buildStrokeText(QString::number(1e6, 'g', 6), 7, 0, 0, 0, 0, 0, 0, big);
    TextCommand().buildStrokeText(QString::number(1e-5, 'g', 6), 7, 0, 0, 0, 0, 0, 0, small);
    QCOMPARE(QString::number(1e6, 'g', 6), QStringLiteral("1e+06"));
    QCOMPARE(members(big).size(), 5);
    QCOMPARE(members(small).size(), 5);
    QCOMPARE(edgeCount(members(big)[2]), 2);   // the plus
    QCOMPARE(edgeCount(members(small)[2]), 1); // the minus
}

void TestAnnotations::textObjectSavedAndReopened()
{
    int tag = 0;
    const QString log = TextCommand().createText(tag, root(), QStringLiteral("10"), 7, 0, 0, 0, QStringLiteral("T1"),
                                                 11, 22, 33, 255, 0, 0, 0);
    QCOMPARE(log, QStringLiteral("Создана надпись согласно ГОСТ 2.304-68."));
    QVERIFY(tag != 0);
    // A second one, with a selection mode, further along.
    int second = 0;
    TextCommand().createText(second, root(), QStringLiteral("Шкаф"), 50, 100, 200, 300, QString(), 0, 0, 0, 0, 0,
                             255, 2);
    m_document->CommitCommand();

    const Handle(TDocStd_Document) reopened =
        modelingtest::saveAndReopen(m_document, m_editor.env->path(QStringLiteral("надписи.bin")));
    QVERIFY(!reopened.IsNull());
    const TDF_Label object = objectLabel(reopened->Main(), tag);
    QCOMPARE(driverName(object), QStringLiteral("Text"));
    QCOMPARE(::objectName(object), QStringLiteral("T1"));
    QVector<double> colour;
    QVERIFY(realArrayAt(object, {0, 1}, &colour));
    QCOMPARE(colour, (QVector<double>{255, 0, 0}));
    int red = 0, green = 1, blue = 1;
    QVERIFY(objectColour(object, &red, &green, &blue));
    QCOMPARE(QVector<int>({red, green, blue}), QVector<int>({255, 0, 0}));
    int category = 0;
    QVERIFY(integerAt(object, {0, 20}, &category));
    QCOMPARE(category, 21);
    int mode = 0;
    QVERIFY(!integerAt(object, {0, 21}, &mode));
    double width = 0, height = 0;
    QString content;
    QVERIFY(realAt(object, {1, 1}, &width) && realAt(object, {1, 2}, &height) && textAt(object, {1, 3}, &content));
    QCOMPARE(width, 10.5);
    QCOMPARE(height, 7.0);
    QCOMPARE(content, QStringLiteral("10"));
    // The lettering: "1" and "0", ending 10 units after its start (the table says 10.5).
    const TopoDS_Shape shape = objectShape(object);
    QCOMPARE(edgeCount(shape), 10);
    QVERIFY(letteringAt(shape, QStringLiteral("10"), 7, gp_Pnt(0, 0, 0), gp_Vec(0, 1, 0), gp_Vec(0, 0, 1)));

    const TDF_Label other = objectLabel(reopened->Main(), second);
    QCOMPARE(::objectName(other), QString());
    QVERIFY(integerAt(other, {0, 21}, &mode));
    QCOMPARE(mode, 2);
    QVERIFY(letteringAt(objectShape(other), QStringLiteral("Шкаф"), 50, gp_Pnt(100, 200, 300), gp_Vec(0, 1, 0),
                        gp_Vec(0, 0, 1)));
    reopened->Close();

    // A height of 0 fails in the kernel before anything is written.
    const int before = modelingtest::objectTags(root()).size();
    int none = 0;
    QVERIFY_EXCEPTION_THROWN(TextCommand().createText(none, root(), QStringLiteral("1"), 0, 0, 0, 0, QString(), 0, 0,
                                                      0, 0, 0, 0, 0),
                             Standard_Failure);
    QCOMPARE(none, 0);
    QCOMPARE(modelingtest::objectTags(root()).size(), before);
}

void TestAnnotations::linearDimensionLong()
{
    int tag = 0;
    const QString log = DimensionCommand().createLinear(tag, root(), 0, 0, 0, 100, 0, 0, 100, 30, 0, 5, 0,
                                                        QStringLiteral("D1"), 0, 128, 0);
    QCOMPARE(log, QStringLiteral("Проставили размер D1. Длина 100"));
    const TDF_Label object = objectLabel(root(), tag);
    QCOMPARE(driverName(object), QStringLiteral("Dimension"));
    QVector<int> colour;
    QVERIFY(integerArrayAt(object, {0, 1}, &colour));
    QCOMPARE(colour, (QVector<int>{0, 128, 0}));
    QCOMPARE(viewFilterCategory(object), 20);
    QCOMPARE(selectionMode(object), 0);

    const QVector<TopoDS_Shape> parts = members(objectShape(object));
    QCOMPARE(parts.size(), 12); // 2 extension lines, the dimension line, 2 x 4 arrowhead edges, the value
    QVector<Ends> e;
    for (int i = 0; i < 11; ++i)
        e << edgesOf(parts[i]);
    COMPARE_EDGE(e[0], gp_Pnt(100, 0, 0), gp_Pnt(100, 31, 0));
    COMPARE_EDGE(e[1], gp_Pnt(0, 31, 0), gp_Pnt(0, 0, 0));
    COMPARE_EDGE(e[2], gp_Pnt(96.8, 30, 0), gp_Pnt(3.2, 30, 0));
    COMPARE_EDGE(e[3], gp_Pnt(96, 29.375, 0), gp_Pnt(100, 30, 0));
    COMPARE_EDGE(e[4], gp_Pnt(96, 30.625, 0), gp_Pnt(100, 30, 0));
    COMPARE_EDGE(e[5], gp_Pnt(96.8, 30, 0), gp_Pnt(96, 29.375, 0));
    COMPARE_EDGE(e[6], gp_Pnt(96.8, 30, 0), gp_Pnt(96, 30.625, 0));
    COMPARE_EDGE(e[7], gp_Pnt(4, 30.625, 0), gp_Pnt(0, 30, 0));
    COMPARE_EDGE(e[8], gp_Pnt(4, 29.375, 0), gp_Pnt(0, 30, 0));
    COMPARE_EDGE(e[9], gp_Pnt(3.2, 30, 0), gp_Pnt(4, 30.625, 0));
    COMPARE_EDGE(e[10], gp_Pnt(3.2, 30, 0), gp_Pnt(4, 29.375, 0));
    const double width = 16.5 * 5 / 7;
    QVERIFY(letteringAt(parts[11], QStringLiteral("100"), 5, gp_Pnt((100 - width) / 2, 31, 0), gp_Vec(1, 0, 0),
                        gp_Vec(0, 1, 0)));

    // A placement point off the perpendicular: the extension lines take their factor from
    // |P2 - P3|, the rest does not move.
    int other = 0;
    DimensionCommand().createLinear(other, root(), 0, 0, 0, 100, 0, 0, -40, 30, 0, 5, 0, QString(), 0, 0, 0);
    const QVector<Ends> moved = edgesOf(objectShape(objectLabel(root(), other)));
    const double reach = 30 * (gp_Pnt(100, 0, 0).Distance(gp_Pnt(-40, 30, 0)) + 1) /
                         gp_Pnt(100, 0, 0).Distance(gp_Pnt(-40, 30, 0));
    COMPARE_EDGE(moved[0], gp_Pnt(100, 0, 0), gp_Pnt(100, reach, 0));
    COMPARE_EDGE(moved[2], gp_Pnt(96.8, 30, 0), gp_Pnt(3.2, 30, 0));

    // The borderline: at h = 35 the value "178.5" is 122.5 wide and the arrowheads 28
    // long, so a length of 178.5 just holds both and counts as long; 178.4 is short.
    int border = 0, under = 0;
    DimensionCommand().createLinear(border, root(), 0, 0, 0, 178.5, 0, 0, 0, 30, 0, 35, 0, QString(), 0, 0, 0);
    QCOMPARE(TextCommand().strokeTextWidth(QStringLiteral("178.5"), 35), 122.5);
    QCOMPARE(members(objectShape(objectLabel(root(), border))).size(), 12);
    DimensionCommand().createLinear(under, root(), 0, 0, 0, 178.4, 0, 0, 0, 30, 0, 35, 0, QString(), 0, 0, 0);
    QCOMPARE(members(objectShape(objectLabel(root(), under))).size(), 14);
}

void TestAnnotations::linearDimensionShortAndInner()
{
    int tag = 0;
    QCOMPARE(DimensionCommand().createLinear(tag, root(), 0, 0, 0, 10, 0, 0, 5, 20, 0, 5, 0, QStringLiteral("s"), 0, 0,
                                             0),
             QStringLiteral("Проставили размер s. Длина 10"));
    const QVector<TopoDS_Shape> parts = members(objectShape(objectLabel(root(), tag)));
    QCOMPARE(parts.size(), 14);
    QVector<Ends> e;
    for (int i = 0; i < 13; ++i)
        e << edgesOf(parts[i]);
    COMPARE_EDGE(e[2], gp_Pnt(10, 20, 0), gp_Pnt(0, 20, 0));
    COMPARE_EDGE(e[3], gp_Pnt(15.2, 20, 0), gp_Pnt(13.2, 20, 0));
    COMPARE_EDGE(e[4], gp_Pnt(-5.2, 20, 0), gp_Pnt(-3.2, 20, 0));
    COMPARE_EDGE(e[5], gp_Pnt(14, 20.625, 0), gp_Pnt(10, 20, 0));
    COMPARE_EDGE(e[6], gp_Pnt(14, 19.375, 0), gp_Pnt(10, 20, 0));
    COMPARE_EDGE(e[7], gp_Pnt(13.2, 20, 0), gp_Pnt(14, 20.625, 0));
    COMPARE_EDGE(e[9], gp_Pnt(-4, 19.375, 0), gp_Pnt(0, 20, 0));
    QVERIFY(letteringAt(parts[13], QStringLiteral("10"), 5, gp_Pnt((10 - 7.5) / 2, 21, 0), gp_Vec(1, 0, 0),
                        gp_Vec(0, 1, 0)));

    // Text side 1: between the dimension line and the measured points, tops towards them.
    int inner = 0;
    DimensionCommand().createLinear(inner, root(), 0, 0, 0, 100, 0, 0, 100, 30, 0, 5, 1, QString(), 0, 0, 0);
    const QVector<TopoDS_Shape> innerParts = members(objectShape(objectLabel(root(), inner)));
    QVERIFY(letteringAt(innerParts.last(), QStringLiteral("100"), 5, gp_Pnt((100 - 16.5 * 5 / 7) / 2, 29, 0),
                        gp_Vec(1, 0, 0), gp_Vec(0, -1, 0)));

    // A length shown with an exponent draws every character of its value.
    int big = 0;
    QCOMPARE(DimensionCommand().createLinear(big, root(), 0, 0, 0, 1234567, 0, 0, 0, 100, 0, 5, 0,
                                             QStringLiteral("b"), 0, 0, 0),
             QStringLiteral("Проставили размер b. Длина 1.23457e+06"));
    QCOMPARE(members(members(objectShape(objectLabel(root(), big))).last()).size(), 11);
    // From the command line: the same line.
    QCOMPARE(DimensionCommand().createLinearFromCommand(root(), 0, 0, 0, 100, 0, 0, 100, 30, 0, 5, 0,
                                                        QStringLiteral("D1"), 0, 0, 0),
             QStringLiteral("Проставили размер D1. Длина 100"));
}

void TestAnnotations::linearDimensionRefusals()
{
    const int before = modelingtest::objectTags(root()).size();
    int tag = 0;
    QCOMPARE(DimensionCommand().createLinear(tag, root(), 5, 5, 5, 5, 5, 5, 100, 30, 0, 5, 0, QString(), 0, 0, 0),
             QStringLiteral("Размер нулевой длины. Его не проставляем"));
    for (const gp_Pnt &third : {gp_Pnt(50, 0, 0), gp_Pnt(0, 0, 0), gp_Pnt(100, 0, 0), gp_Pnt(-20, 0, 0)})
        QCOMPARE(DimensionCommand().createLinear(tag, root(), 0, 0, 0, 100, 0, 0, third.X(), third.Y(), third.Z(), 5,
                                                 0, QString(), 0, 0, 0),
                 QStringLiteral("Неправильные координаты третьей точки"));
    QVERIFY_EXCEPTION_THROWN(DimensionCommand().createLinear(tag, root(), 0, 0, 0, 100, 0, 0, 100, 30, 0, 0, 0,
                                                             QString(), 0, 0, 0),
                             Standard_Failure);
    QCOMPARE(tag, 0);
    QCOMPARE(modelingtest::objectTags(root()).size(), before);
}

void TestAnnotations::radialDimension()
{
    int tag = 0;
    QCOMPARE(DimensionCommand().createRadial(tag, root(), 0, 0, 0, 100, 0, 0, 5, QStringLiteral("R1"), 0, 0, 0, 0,
                                             255),
             QStringLiteral("Проставили радиусный размер R100. Имя: R1"));
    const TDF_Label object = objectLabel(root(), tag);
    QCOMPARE(driverName(object), QStringLiteral("RDimension"));
    QCOMPARE(viewFilterCategory(object), 20);
    QVector<double> kept;
    for (int i = 1; i <= 8; ++i) {
        double value = -1;
        QVERIFY(realAt(object, {1, i}, &value));
        kept << value;
    }
    QCOMPARE(kept, (QVector<double>{0, 0, 0, 100, 0, 0, 5, 0}));
    const QVector<TopoDS_Shape> parts = members(objectShape(object));
    QCOMPARE(parts.size(), 3);
    COMPARE_EDGE(edgesOf(parts[0])[0], gp_Pnt(3.2, 0, 0), gp_Pnt(96.8, 0, 0));
    const QVector<Ends> head = edgesOf(parts[1]);
    QCOMPARE(head.size(), 4);
    COMPARE_EDGE(head[0], gp_Pnt(100, 0, 0), gp_Pnt(96, -0.625, 0));
    COMPARE_EDGE(head[1], gp_Pnt(100, 0, 0), gp_Pnt(96, 0.625, 0));
    COMPARE_EDGE(head[2], gp_Pnt(96, -0.625, 0), gp_Pnt(96.8, 0, 0));
    QVERIFY(letteringAt(parts[2], QStringLiteral("R100"), 5, gp_Pnt(46, 1, 0), gp_Vec(1, 0, 0), gp_Vec(0, 1, 0)));

    // Text side 1: the other side of the line, turned half round.
    int side = 0;
    DimensionCommand().createRadial(side, root(), 0, 0, 0, 100, 0, 0, 5, QString(), 0, 1, 0, 0, 0);
    QVERIFY(letteringAt(members(objectShape(objectLabel(root(), side)))[2], QStringLiteral("R100"), 5,
                        gp_Pnt(46, -1, 0), gp_Vec(-1, 0, 0), gp_Vec(0, -1, 0)));
    // A radius along +Y: the value stands towards -X.
    int alongY = 0;
    DimensionCommand().createRadial(alongY, root(), 0, 0, 0, 0, 100, 0, 5, QString(), 0, 0, 0, 0, 0);
    QVERIFY(letteringAt(members(objectShape(objectLabel(root(), alongY)))[2], QStringLiteral("R100"), 5,
                        gp_Pnt(-1, 46, 0), gp_Vec(0, 1, 0), gp_Vec(-1, 0, 0)));
}

void TestAnnotations::radialDimensionShortTurnedAndVertical()
{
    int tag = 0;
    DimensionCommand().createRadial(tag, root(), 0, 0, 0, 10, 0, 0, 5, QString(), 0, 0, 0, 0, 0);
    const QVector<TopoDS_Shape> parts = members(objectShape(objectLabel(root(), tag)));
    QCOMPARE(parts.size(), 4);
    COMPARE_EDGE(edgesOf(parts[0])[0], gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0));
    COMPARE_EDGE(edgesOf(parts[1])[0], gp_Pnt(13.2, 0, 0), gp_Pnt(15.2, 0, 0));
    const QVector<Ends> head = edgesOf(parts[2]);
    QVERIFY(same(head[0].first, gp_Pnt(10, 0, 0)));
    QVERIFY(same(head[0].last, gp_Pnt(14, 0.625, 0)) || same(head[0].last, gp_Pnt(14, -0.625, 0)));
    QVERIFY(same(head[2].last, gp_Pnt(13.2, 0, 0)));
    QVERIFY(letteringAt(parts[3], QStringLiteral("R10"), 5, gp_Pnt(1, 1, 0), gp_Vec(1, 0, 0), gp_Vec(0, 1, 0)));

    // Turned by 90 degrees about the radius: the value stands along +Z; the line stays.
    int turned = 0;
    DimensionCommand().createRadial(turned, root(), 0, 0, 0, 100, 0, 0, 5, QString(), 90, 0, 0, 0, 0);
    const QVector<TopoDS_Shape> turnedParts = members(objectShape(objectLabel(root(), turned)));
    COMPARE_EDGE(edgesOf(turnedParts[0])[0], gp_Pnt(3.2, 0, 0), gp_Pnt(96.8, 0, 0));
    QVERIFY(letteringAt(turnedParts[2], QStringLiteral("R100"), 5, gp_Pnt(46, 0, 1), gp_Vec(1, 0, 0),
                        gp_Vec(0, 0, 1)));

    // A vertical radius is drawn in the front plane and reads upwards, or downwards.
    int up = 0, down = 0;
    QCOMPARE(DimensionCommand().createRadial(up, root(), 0, 0, 0, 0, 0, 100, 5, QStringLiteral("v"), 0, 0, 0, 0, 0),
             QStringLiteral("Проставили радиусный размер R100. Имя: v"));
    QVERIFY(up != 0);
    QVERIFY(letteringAt(members(objectShape(objectLabel(root(), up)))[2], QStringLiteral("R100"), 5,
                        gp_Pnt(-1, 0, 46), gp_Vec(0, 0, 1), gp_Vec(-1, 0, 0)));
    DimensionCommand().createRadial(down, root(), 0, 0, 100, 0, 0, 0, 5, QString(), 0, 0, 0, 0, 0);
    QVERIFY(letteringAt(members(objectShape(objectLabel(root(), down)))[2], QStringLiteral("R100"), 5,
                        gp_Pnt(1, 0, 54), gp_Vec(0, 0, -1), gp_Vec(1, 0, 0)));

    // Refusals leave the document as it was.
    const int before = modelingtest::objectTags(root()).size();
    int none = 0;
    QCOMPARE(DimensionCommand().createRadial(none, root(), 1, 2, 3, 1, 2, 3, 5, QString(), 0, 0, 0, 0, 0),
             QStringLiteral("Размер нулевой длины. Его не проставляем"));
    QVERIFY_EXCEPTION_THROWN(
        DimensionCommand().createRadial(none, root(), 0, 0, 0, 100, 0, 0, 0, QString(), 0, 0, 0, 0, 0),
        Standard_Failure);
    QCOMPARE(none, 0);
    QCOMPARE(modelingtest::objectTags(root()).size(), before);
}

void TestAnnotations::hatchOfARectangle()
{
    int tag = 0;
    QCOMPARE(HatchCommand().createHatch(root(), tag, 0, 0, 0, 0, 300, 200, QStringLiteral("H1"), 30, 100, 1, 1, 0, 0,
                                        0),
             QStringLiteral("Построили штриховку по координатам: X1 0 Y1 0 Z1 0; X2 0 Y2 300 Z2 200 Имя: H1"));
    const TDF_Label object = objectLabel(root(), tag);
    QCOMPARE(driverName(object), QStringLiteral("Hatch"));
    QCOMPARE(viewFilterCategory(object), 0);
    QVector<int> colour;
    QVERIFY(integerArrayAt(object, {0, 1}, &colour));
    const QVector<Ends> strokes = edgesOf(objectShape(object));
    QCOMPARE(strokes.size(), 18);
    // Stroke 2 of the first motif: (40, 20)-(40, 120) turned by 30 degrees about (70, 70).
    const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    const auto turned = [&](double v, double w) {
        return gp_Pnt(0, 70 + (v - 70) * c - (w - 70) * s, 70 + (v - 70) * s + (w - 70) * c);
    };
    bool found = false;
    for (const Ends &e : strokes) {
        found = found || (same(e.first, turned(40, 20)) && same(e.last, turned(40, 120)));
        QVERIFY(std::fabs(e.first.X()) < 1e-9 && std::fabs(e.last.X()) < 1e-9);
    }
    QVERIFY(found);

    // Unturned, the top row passes the rectangle and is cut at its edge.
    int straight = 0;
    HatchCommand().createHatch(root(), straight, 0, 0, 0, 0, 300, 200, QString(), 0, 100, 1, 1, 0, 0, 0);
    const QVector<Ends> cut = edgesOf(objectShape(objectLabel(root(), straight)));
    QCOMPARE(cut.size(), 18);
    found = false;
    for (const Ends &e : cut) {
        found = found || (same(e.first, gp_Pnt(0, 240, 120)) && same(e.last, gp_Pnt(0, 240, 200)));
        QVERIFY(e.first.Z() <= 200 + 1e-9 && e.last.Z() <= 200 + 1e-9);
    }
    QVERIFY(found);

    // A long low strip: ten motifs in one row; a narrow high one: the single motif.
    int row = 0, single = 0;
    HatchCommand().createHatch(root(), row, 0, 0, 0, 0, 1000, 150, QString(), 30, 100, 1, 1, 0, 0, 0);
    QCOMPARE(edgeCount(objectShape(objectLabel(root(), row))), 30);
    HatchCommand().createHatch(root(), single, 0, 0, 0, 0, 150, 1000, QString(), 30, 100, 1, 1, 0, 0, 0);
    QCOMPARE(edgeCount(objectShape(objectLabel(root(), single))), 3);
}

void TestAnnotations::hatchPlanesAndRefusals()
{
    // Plane Y = 7: width along +X from x = 10, height along +Z from z = 20; the single
    // motif is cut to the 40 x 60 rectangle.
    int tag = 0;
    HatchCommand().createHatch(root(), tag, 50, 7, 20, 10, 7, 80, QString(), 30, 100, 1, 1, 0, 0, 0);
    QVERIFY(tag != 0);
    Bnd_Box box = boxOf(objectShape(objectLabel(root(), tag)));
    QVERIFY(std::fabs(box.CornerMin().Y() - 7) < 1e-9 && std::fabs(box.CornerMax().Y() - 7) < 1e-9);
    QVERIFY(box.CornerMin().X() >= 10 - 1e-9 && box.CornerMax().X() <= 50 + 1e-9);
    QVERIFY(box.CornerMin().Z() >= 20 - 1e-9 && box.CornerMax().Z() <= 80 + 1e-9);
    // Plane Z = 5: width along +Y, height along +X.
    int flat = 0;
    HatchCommand().createHatch(root(), flat, 50, 20, 5, 10, 80, 5, QString(), 0, 100, 1, 1, 0, 0, 0);
    const QVector<Ends> strokes = edgesOf(objectShape(objectLabel(root(), flat)));
    QVERIFY(!strokes.isEmpty());
    // Unturned strokes run along the height, which is +X here.
    for (const Ends &e : strokes) {
        QVERIFY(std::fabs(e.first.Z() - 5) < 1e-9);
        QVERIFY(std::fabs(e.first.Y() - e.last.Y()) < 1e-9);
        QVERIFY(e.first.X() >= 10 - 1e-9 && e.last.X() <= 50 + 1e-9);
    }

    const int before = modelingtest::objectTags(root()).size();
    int none = 0;
    const auto refused = [](const char *coordinates) {
        return QStringLiteral("По таким координатам штриховку не наносим:") + QString::fromUtf8(coordinates);
    };
    QCOMPARE(HatchCommand().createHatch(root(), none, 1, 2, 3, 4, 5, 6, QStringLiteral("h"), 30, 100, 1, 1, 0, 0, 0),
             refused(" X1 1 Y1 2 Z1 3; X2 4 Y2 5 Z2 6 Имя: h"));
    QCOMPARE(HatchCommand().createHatch(root(), none, 10, 0, 0, 10, 0, 50, QString(), 30, 100, 1, 1, 0, 0, 0),
             refused(" X1 10 Y1 0 Z1 0; X2 10 Y2 0 Z2 50 Имя: "));
    QCOMPARE(HatchCommand().createHatch(root(), none, 0, 0, 0, 0, 300, 200, QString(), 30, 100, 1, 2, 0, 0, 0),
             refused(" X1 0 Y1 0 Z1 0; X2 0 Y2 300 Z2 200 Имя: "));
    QCOMPARE(HatchCommand().createHatch(root(), none, 0, 0, 0, 0, 300, 200, QString(), 30, 100, 0, 1, 0, 0, 0),
             QStringLiteral("Не удалось нанести штриховку. Ошибка системы построения."));
    // A tiny spacing would ask for millions of motifs: refused at once.
    const QString tooMany = QStringLiteral("Штриховка не нанесена: слишком много повторений узора, допускается не больше "
                                           "20000.");
    QCOMPARE(HatchCommand().createHatch(root(), none, 0, 0, 0, 0, 300000, 200000, QString(), 30, 0.001, 1, 1, 0, 0,
                                        0),
             tooMany);
    QCOMPARE(HatchCommand().createHatch(root(), none, 0, 0, 0, 0, 300, 200, QString(), 30, 1e-300, 1, 1, 0, 0, 0),
             tooMany);
    // Past the bound by a little: the count is said.
    QCOMPARE(HatchCommand().createHatch(root(), none, 0, 0, 0, 0, 14470, 14070, QString(), 30, 100, 1, 1, 0, 0, 0),
             QStringLiteral("Штриховка не нанесена: слишком много повторений узора: 20445, допускается не больше 20000."));
    QCOMPARE(none, 0);
    QCOMPARE(modelingtest::objectTags(root()).size(), before);
    // The pattern alone: kind 2 leaves the shape as it was.
    TopoDS_Shape untouched;
    QCOMPARE(buildHatchPattern(30, 100, 1, 2, 300, 200, untouched), 1);
    QVERIFY(untouched.IsNull());
}

void TestAnnotations::hatchStepsAndAngles_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("sameAs"); // the angle drawing the same strokes; NaN: refused
    QTest::addColumn<QString>("refusal");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("step 0") << 30.0 << 0.0 << nan
                            << QStringLiteral("Штриховка не нанесена: шаг узора 0, а он должен быть больше 0.");
    QTest::newRow("step -5") << 30.0 << -5.0 << nan
                             << QStringLiteral("Штриховка не нанесена: шаг узора -5, а он должен быть больше 0.");
    QTest::newRow("1e9 degrees") << 1e9 << 500.0 << 280.0 << QString();
    QTest::newRow("-30 degrees") << -30.0 << 500.0 << 330.0 << QString();
    QTest::newRow("750 degrees") << 750.0 << 500.0 << 30.0 << QString();
    QTest::newRow("infinite angle") << std::numeric_limits<double>::infinity() << 500.0 << nan
                                    << QStringLiteral("Штриховка не нанесена: угол узора inf не число.");
}

// A hatch over 10 m x 10 m: a step that is no length is refused naming it, an angle of any
// size turns the motif by its remainder of whole turns.
void TestAnnotations::hatchStepsAndAngles()
{
    QFETCH(double, angle);
    QFETCH(double, step);
    QFETCH(double, sameAs);
    QFETCH(QString, refusal);
    const int before = modelingtest::objectTags(root()).size();
    int tag = 0;
    const QString log = HatchCommand().createHatch(root(), tag, 0, 0, 0, 10000, 10000, 0, QStringLiteral("h"), angle,
                                                   step, 1, 1, 0, 0, 0);
    if (!refusal.isEmpty()) {
        QCOMPARE(log, refusal);
        QCOMPARE(tag, 0);
        QCOMPARE(modelingtest::objectTags(root()).size(), before);
        return;
    }
    QVERIFY2(log.startsWith(QStringLiteral("Построили штриховку")), qPrintable(log));
    int same = 0;
    HatchCommand().createHatch(root(), same, 0, 0, 0, 10000, 10000, 0, QStringLiteral("g"), sameAs, step, 1, 1, 0, 0, 0);
    const TopoDS_Shape drawn = objectShape(objectLabel(root(), tag));
    const TopoDS_Shape expected = objectShape(objectLabel(root(), same));
    QCOMPARE(edgeCount(drawn), edgeCount(expected));
    QVERIFY(edgeCount(drawn) > 100);
    QVERIFY(modelingtest::near(modelingtest::vertices(drawn), modelingtest::vertices(expected)));
}

void TestAnnotations::dimensionCommandTyped()
{
    m_editor.openWindow();
    m_editor.frame.history.clear();
    QVERIFY(MacroAnalizer::commandAvailable(QStringLiteral("dim")));
    QVERIFY(!m_editor.window->viewFilter().testBit(ViewFilterCategory::Dimensions - 1));
    m_editor.facade->executeLine(QStringLiteral("размер 0 0 0 100 0 0 100 30 0"));
    QVERIFY2(m_editor.frame.history.last()
                 == QStringLiteral("Команда: размер\nРезультат: Проставили размер Размер. Длина 100"),
             qPrintable(m_editor.frame.history.join('#')));
    const TDF_Label object = m_editor.facade->findObjectByName(QStringLiteral("Размер"));
    QCOMPARE(driverName(object), QStringLiteral("Dimension"));
    QVector<int> colour;
    QVERIFY(integerArrayAt(object, {0, 1}, &colour));
    QCOMPARE(colour, (QVector<int>{0, 0, 0}));
    // Text height 50: the extension line passes the dimension line by 10.
    COMPARE_EDGE(edgesOf(objectShape(object))[0], gp_Pnt(100, 0, 0), gp_Pnt(100, 40, 0));

    // One undo takes the dimension back.
    m_editor.facade->executeLine(QStringLiteral("undo"));
    QVERIFY(m_editor.facade->findObjectByName(QStringLiteral("Размер")).IsNull());

    // Dimensions are hidden in a new window; the one placed is seen, with the texts.
    m_editor.facade->executeLine(QStringLiteral("размер 0 0 0 100 0 0 100 30 0"));
    QVERIFY(m_editor.window->viewFilter().testBit(ViewFilterCategory::Dimensions - 1));
    QVERIFY(m_editor.window->viewFilter().testBit(ViewFilterCategory::Texts - 1));
    Handle(TPrsStd_AISPresentation) shown;
    QVERIFY(m_editor.facade->findObjectByName(QStringLiteral("Размер"))
                .FindAttribute(TPrsStd_AISPresentation::GetID(), shown));
    QVERIFY(m_editor.window->context()->IsDisplayed(shown->GetAIS()));
    m_editor.facade->executeLine(QStringLiteral("undo"));

    // Picked step by step: the two measured points, then the place of the dimension line.
    m_editor.facade->executeLine(QStringLiteral("размер"));
    QCOMPARE(m_editor.frame.prompt, QStringLiteral("Первая точка: "));
    m_editor.facade->executeLine(QStringLiteral("размер 0 0 0"));
    QCOMPARE(pendingCommand(), QStringLiteral("размер 0 0 0"));
    QCOMPARE(m_editor.frame.prompt, QStringLiteral("Вторая точка: "));
    m_editor.facade->executeLine(QStringLiteral("размер 0 0 0 100 0 0"));
    QCOMPARE(m_editor.frame.prompt, QStringLiteral("Положение размерной линии: "));
    QVERIFY(m_editor.facade->findObjectByName(QStringLiteral("Размер")).IsNull());
    m_editor.facade->executeLine(QStringLiteral("размер 0 0 0 0 0 0 50 50 0"));
    QCOMPARE(m_editor.frame.history.last(),
             QStringLiteral("Команда: размер\nРезультат: Размер нулевой длины. Его не проставляем"));
    m_editor.closeWindow();
    setPendingCommand(QString());
}

// The value of a dimension is shown in its own frame, which the view keeps square to the
// screen: in that frame it must read along +X and stand along +Y, wherever the dimension
// put it and whichever side it was seen from.
void TestAnnotations::valueFacesTheViewer_data()
{
    QTest::addColumn<bool>("radial");
    QTest::addColumn<QVector<double>>("points");
    QTest::addColumn<int>("side");
    QTest::addColumn<double>("angle");
    QTest::addColumn<QString>("value");
    QTest::newRow("linear, line beyond +Y") << false << QVector<double>{0, 0, 0, 100, 0, 0, 100, 30, 0} << 0 << 0.0
                                            << "100";
    QTest::newRow("linear, line beyond -Y (mirrored from above)")
        << false << QVector<double>{0, 0, 0, 100, 0, 0, 50, -30, 0} << 0 << 0.0 << "100";
    QTest::newRow("linear, inner side") << false << QVector<double>{0, 0, 0, 100, 0, 0, 100, 30, 0} << 1 << 0.0
                                        << "100";
    QTest::newRow("linear, right to left") << false << QVector<double>{100, 0, 0, 0, 0, 0, 50, 30, 0} << 0 << 0.0
                                           << "100";
    QTest::newRow("linear, short") << false << QVector<double>{0, 0, 0, 10, 0, 0, 5, 20, 0} << 0 << 0.0 << "10";
    QTest::newRow("linear, upright in a wall")
        << false << QVector<double>{0, 0, 0, 0, 0, 100, 0, -30, 50} << 0 << 0.0 << "100";
    QTest::newRow("radial") << true << QVector<double>{0, 0, 0, 100, 0, 0} << 0 << 0.0 << "R100";
    QTest::newRow("radial, other side") << true << QVector<double>{0, 0, 0, 100, 0, 0} << 1 << 0.0 << "R100";
    QTest::newRow("radial, short") << true << QVector<double>{0, 0, 0, 10, 0, 0} << 1 << 0.0 << "R10";
    QTest::newRow("radial, turned") << true << QVector<double>{0, 0, 0, 0, 100, 0} << 0 << 90.0 << "R100";
}

void TestAnnotations::valueFacesTheViewer()
{
    QFETCH(bool, radial);
    QFETCH(QVector<double>, points);
    QFETCH(int, side);
    QFETCH(double, angle);
    QFETCH(QString, value);
    const QVector<double> &p = points;
    // In an editor window, where the dimension is shown.
    m_editor.openWindow();
    const Handle(TDocStd_Document) document = m_editor.window->document();
    document->OpenCommand();
    const TDF_Label root = document->Main();
    int tag = 0;
    if (radial)
        DimensionCommand().createRadial(tag, root, p[0], p[1], p[2], p[3], p[4], p[5], 5, QString(), angle,
                                        uchar(side), 0, 0, 0);
    else
        DimensionCommand().createLinear(tag, root, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], 5,
                                        uchar(side), QString(), 0, 0, 0);
    QVERIFY(tag != 0);
    const DimensionLettering split = splitDimensionLettering(objectShape(objectLabel(root, tag)), radial);
    QVERIFY(split.found);
    QCOMPARE(edgeCount(split.rest) + edgeCount(split.lettering), edgeCount(objectShape(objectLabel(root, tag))));

    // The plain lettering reads along +Y and stands along +Z; in the value's frame every end
    // point must be that one moved by one and the same offset in the plane z = 0.
    TopoDS_Shape plain;
    TextCommand().buildStrokeText(value, 5, 0, 0, 0, 0, 0, 0, plain);
    gp_Trsf toFrame;
    toFrame.SetTransformation(split.frame);
    const QVector<Ends> expected = edgesOf(plain), actual = edgesOf(split.lettering);
    QCOMPARE(actual.size(), expected.size());
    const auto local = [&toFrame](const gp_Pnt &q) { return q.Transformed(toFrame); };
    const auto flat = [](const gp_Pnt &q) { return gp_Pnt(q.Y(), q.Z(), 0); };
    const gp_Vec offset(flat(expected[0].first), local(actual[0].first));
    for (int i = 0; i < expected.size(); ++i) {
        QVERIFY2(same(local(actual[i].first), flat(expected[i].first).Translated(offset), 1e-6)
                     && same(local(actual[i].last), flat(expected[i].last).Translated(offset), 1e-6),
                 qPrintable(QStringLiteral("edge %1: %2").arg(i).arg(text(local(actual[i].first)))));
    }
    // Its frame stands at the middle of the value.
    const Bnd_Box box = boxOf(split.lettering);
    QVERIFY(same(split.frame.Location(), (box.CornerMin().XYZ() + box.CornerMax().XYZ()) / 2, 1e-6));

    // The shown object is drawn over the model, its value in a group the view keeps square to
    // the screen there.
    Handle(TPrsStd_AISPresentation) presentation;
    QVERIFY(objectLabel(root, tag).FindAttribute(TPrsStd_AISPresentation::GetID(), presentation));
    presentation->Display(Standard_True);
    const Handle(TexturedShape) shown = Handle(TexturedShape)::DownCast(presentation->GetAIS());
    QVERIFY(!shown.IsNull());
    QCOMPARE(shown->ZLayer(), Graphic3d_ZLayerId_Topmost); // over the floor it may lie on
    bool facing = false;
    for (const Handle(PrsMgr_Presentation) &prs : shown->Presentations())
        for (const Handle(Graphic3d_Group) &group : prs->Groups())
            if (!group->TransformPersistence().IsNull())
                facing = facing
                         || (group->TransformPersistence()->Mode() == Graphic3d_TMF_RotatePers
                             && same(group->TransformPersistence()->AnchorPoint(), split.frame.Location()));
    document->AbortCommand();
    m_editor.closeWindow();
    QVERIFY(facing);
}

QTEST_MAIN(TestAnnotations)
#include "test_annotations.moc"
