/*
 * Makes random documents from a seed, plays them in a real editor window, saves them in the XML
 * and binary forms, and checks that what is read back equals what was made. A Generator writes
 * macro statements and wall steps into a Case while tracking in memory which objects should exist.
 * Runner::run joins the steps into macro programs, saves and loads through further macros, and
 * compares snapshots: the label tree flattened to keyed lines that differences() matches by key.
 * Runner::start has to succeed before run, as it creates the window that later cases share.
 */
#include "documentcases.h"

#include "tests/support/dialoganswerer.h"
#include "tests/support/testenv.h"

#include "editor/app/mainwindow.h"
#include "editor/core/applicationglobals.h"
#include "editor/core/documentcommon.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/objectlayout.h"
#include "editor/core/protolibrary.h"
#include "editor/interior/interiorregistry.h"
#include "editor/interior/interiorscript.h"
#include "editor/interior/wallcommand.h"
#include "editor/script/scriptstartup.h"

#include <QBitArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRandomGenerator>
#include <QTextEdit>

#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <Standard_GUID.hxx>
#include <TColStd_ListIteratorOfListOfInteger.hxx>
#include <TColStd_ListIteratorOfListOfReal.hxx>
#include <TDF_AttributeIterator.hxx>
#include <TDF_ChildIterator.hxx>
#include <TDF_ListIteratorOfLabelList.hxx>
#include <TDF_Reference.hxx>
#include <TDF_TagSource.hxx>
#include <TDF_Tool.hxx>
#include <TDataStd_AsciiString.hxx>
#include <TDataStd_BooleanArray.hxx>
#include <TDataStd_ByteArray.hxx>
#include <TDataStd_Comment.hxx>
#include <TDataStd_ExtStringArray.hxx>
#include <TDataStd_ExtStringList.hxx>
#include <TDataStd_Integer.hxx>
#include <TDataStd_IntegerArray.hxx>
#include <TDataStd_IntegerList.hxx>
#include <TDataStd_Name.hxx>
#include <TDataStd_Real.hxx>
#include <TDataStd_RealArray.hxx>
#include <TDataStd_RealList.hxx>
#include <TDataStd_ReferenceList.hxx>
#include <TDataStd_TreeNode.hxx>
#include <TDataStd_UAttribute.hxx>
#include <TDataXtd_Presentation.hxx>
#include <TNaming_NamedShape.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Shape.hxx>

#include <cmath>
#include <functional>

namespace documentcases {

namespace {

// ---- the generator ----------------------------------------------------------------------

// A text as a literal of the macro language.
QString literal(const QString &text)
{
    QString out = QStringLiteral("'");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\'': out += QStringLiteral("\\'"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        default: out += c;
        }
    }
    return out + QLatin1Char('\'');
}

// The shortest text that reads back as the same number.
QString num(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// Writes one case without running anything: m_objects is its own picture of the document, kept on
// the assumption that the statements succeed. Where the editor refuses one, later statements may
// name an object that does not exist; they are caught and reported in the same way. make() appends
// to m_case, so a generator serves for one case, and generate() builds a new one for each call.
class Generator
{
public:
    Generator(quint32 seed, int mostMoves) : m_random(seed), m_mostMoves(mostMoves) { m_case.seed = seed; }

    Case make(int steps);

private:
    // The kind decides which steps may take an object, not what the kernel makes of it: prism()
    // records a tube as a Curve so that Booleans and fillets pass it by. A Piece is a prototype or
    // model inserted whole.
    enum Kind { Solid, Curve, Annotation, Group, Piece };
    struct Object
    {
        QString var;   // the macro variable that holds its name
        Kind kind;
        int moves = 0; // moves, rotations and mirrors applied to it
        // Set once the object is put into a group. Steps that ask usable() for top objects then
        // skip it, while attribute() and material() may still name it inside its group.
        bool member = false;
        bool gone = false; // used up by a Boolean or a rework
        // Cut by a cylinder across it: the kernel's fillet of the edges that leaves ran for
        // more than half an hour (seed 40145 of the long run: a cylinder whose common with a
        // crossing one is filleted). Escape stops such a call (longKernelCallStopsOnEscape),
        // but a generated run has no one to press it, so such a body is not filleted or
        // chamfered.
        bool crossed = false;
    };

    // Gives 0 to n - 1. For n of 0 or less it gives 0 without drawing, so it does not advance the
    // random sequence.
    int below(int n) { return n <= 0 ? 0 : int(m_random.bounded(quint32(n))); }
    // below(100) gives 0 to 99, so chance(30) holds for 0 to 29, chance(0) for none and
    // chance(100) for all of them.
    bool chance(int percent) { return below(100) < percent; }
    double real(double low, double high)
    {
        // Whole millimetres mostly, a few with decimals that no binary fraction holds.
        const double value = low + m_random.generateDouble() * (high - low);
        // Half of the draws take the default case. Rounding comes after the draw, so with a
        // fractional bound the result can lie a little outside the range: 0.3 drawn from real(0.1,
        // 4) comes back as 0 when rounded to a whole number.
        switch (below(4)) {
        case 0: return std::round(value * 1000) / 1000;
        case 1: return std::round(value * 10) / 10;
        default: return std::round(value);
        }
    }
    // The list must not be empty, since below(0) would give index 0 all the same; callers that
    // pick from usable() test for that first. The result refers into the list, so where a
    // temporary list is passed it has to be copied within the same expression, as the callers do.
    template <typename T> const T &pick(const QVector<T> &list) { return list.at(below(list.size())); }

    QString freshVar() { return QStringLiteral("o%1").arg(++m_vars); }
    // A name that later steps name again: no blank and no comma, which separate names.
    QString objectName();
    // A name never named again: blanks and commas too.
    QString leafName();
    QString textValue();
    QString attributeValue();
    QString look();

    // The objects of a kind that later steps may name.
    QVector<int> usable(std::initializer_list<Kind> kinds, bool topOnly = false) const;
    void add(const QString &var, Kind kind) { m_objects.append({var, kind}); }
    void statement(const QString &call, const QString &after = QString())
    {
        // What follows the call sits inside the same try: with "o7 = Last();" as the second text,
        // a refused copy leaves o7 unset instead of naming some older object. refused() is not
        // defined here but in the prelude that the runner puts before the steps. Both texts go in
        // through one arg() call, so a percent sign in the first is not taken for a place of the
        // second.
        m_case.steps.append({Step::Statement, QStringLiteral("try { %1;%2 } catch (e) { refused(e); }")
                                                  .arg(call, after.isEmpty() ? QString() : QLatin1Char(' ') + after)});
    }

    void solid();
    void contour();
    void prism();
    void boolean();
    void rework();
    void transform();
    void drag();
    void group();
    void annotation();
    void attribute();
    void material();
    void furniture();
    void model();
    void erase();
    void room();

    // The one source of randomness. Its draws form a single sequence, so a draw added, removed or
    // moved anywhere changes what every later draw of the same seed is used for, and a seed noted
    // from an earlier failure then stands for another case.
    QRandomGenerator m_random;
    // An object that has reached this many moves is no longer offered by usable(), which takes it
    // out of all steps that choose an existing object, not just out of the moving ones.
    int m_mostMoves;
    int m_vars = 0;
    // Counts object names and leaf names together, so that the number at the end of a name differs
    // from that of any other name in the case.
    int m_names = 0;
    QVector<Object> m_objects;
    Case m_case;
};

QString Generator::objectName()
{
    static const QVector<QString> words = {
        QStringLiteral("Бок"),      QStringLiteral("Полка"),    QStringLiteral("Дверь"),   QStringLiteral("Ящик"),
        QStringLiteral("Цоколь"),   QStringLiteral("Фасад"),    QStringLiteral("Стойка"),  QStringLiteral("Ножка"),
        QStringLiteral("Крышка"),   QStringLiteral("Карниз"),   QStringLiteral("Ручка"),   QStringLiteral("Столешница"),
        QStringLiteral("Задняя_стенка"), QStringLiteral("Перегородка"), QStringLiteral("Ёлка"), QStringLiteral("Box")};
    // The percent sign is followed by a letter, not a digit. Names are put into statements with
    // arg(), often with a second arg() after it, and a percent sign with a digit would be filled
    // in as a place of the statement.
    static const QVector<QString> marks = {
        QStringLiteral("\"левый\""), QStringLiteral("«верх»"), QStringLiteral("'купе'"), QStringLiteral("№"),
        QStringLiteral(";"),         QStringLiteral("!"),      QStringLiteral("(1)"),    QStringLiteral("[2]"),
        QStringLiteral("{3}"),       QStringLiteral("&"),      QStringLiteral("<низ>"),  QStringLiteral("—"),
        QStringLiteral("…"),         QStringLiteral("\\"),     QStringLiteral("/"),      QStringLiteral(":"),
        QStringLiteral("%а"),        QStringLiteral("$"),      QStringLiteral("#"),      QStringLiteral("@"),
        QStringLiteral("+"),         QStringLiteral("="),      QStringLiteral("?"),      QStringLiteral("„нижн.“"),
        QStringLiteral("§"),         QStringLiteral("ё"),      QStringLiteral("*"),      QStringLiteral("."),
        QStringLiteral("-"),         QStringLiteral("_")};
    QString name = pick(words);
    const int count = below(3);
    for (int i = 0; i < count; ++i)
        name += pick(marks);
    // The number makes the name unique however few words and marks there are. It can't run
    // together with the text before it, because none of the words and marks ends in a digit: "Box"
    // with the mark "(1)" becomes Box(1)7.
    return name + QString::number(++m_names);
}

QString Generator::leafName()
{
    static const QVector<QString> names = {
        QStringLiteral("Надпись \"Кухня\" "), QStringLiteral("Размер ширины, мм "), QStringLiteral("Штриховка «пол» "),
        QStringLiteral("Шкаф 'Мария', левый "), QStringLiteral(" ведущий пробел "), QStringLiteral("Итог: 600 × 400 ")};
    return pick(names) + QString::number(++m_names);
}

QString Generator::textValue()
{
    static const QVector<QString> texts = {
        QStringLiteral("Шкаф ШК-1"),
        QStringLiteral("Кухня \"Мария\""),
        QStringLiteral("Размер: 600×400 мм; «верх»"),
        QStringLiteral("Строка один\nстрока два"),
        QStringLiteral("Windows\r\nстрока"),
        QStringLiteral("Табуляция\tи «кавычки» 'одинарные'"),
        QStringLiteral("  пробелы по краям  "),
        QStringLiteral("<тег> & амперсанд &amp; ]]>"),
        QStringLiteral("ЁЖ ёж ЪЫЬ № § ©"),
        QStringLiteral("R 25 +- 0.5"),
        QStringLiteral("8912345678"),
        QStringLiteral("\t\tс табуляции")};
    return pick(texts);
}

QString Generator::attributeValue()
{
    // Cases 5 to 7 fall to the default, so three in eight values are plain texts. Numbers go in
    // bare and texts through literal(); the difference matters, as CreateAttrib is given a number
    // in one case and a string in the other.
    switch (below(8)) {
    case 0: return num(real(-1e6, 1e6));
    // Entries without inner quotes are expressions the macro evaluates, those with quotes are
    // strings that look like numbers. 1/3 has no finite binary form, 9007199254740993 is 2^53 + 1
    // and is read as the double 9007199254740992, -2147483649 is one below the smallest 32-bit
    // integer, 1e-310 is below the normal range of a double, and '00123' loses its zeros if it is
    // ever taken for a number.
    case 1: return pick(QVector<QString>{QStringLiteral("0.1"), QStringLiteral("-0"), QStringLiteral("1e-7"),
                                         QStringLiteral("123456789.123456"), QStringLiteral("1/3"),
                                         QStringLiteral("9007199254740993"), QStringLiteral("2.5e300"),
                                         QStringLiteral("10000000000"), QStringLiteral("-2147483649"),
                                         QStringLiteral("1e-310"), QStringLiteral("'8912345678'"),
                                         QStringLiteral("'4294967296'"), QStringLiteral("'00123'")});
    case 2: return literal(QString());
    case 3: {
        // A long comment as a user pastes it: lines, blanks, quotes.
        QString text;
        const int lines = 1 + below(40);
        for (int i = 0; i < lines; ++i)
            text += textValue() + (chance(50) ? QStringLiteral("\r\n") : QStringLiteral("\n"));
        return literal(text);
    }
    case 4: return literal(QStringLiteral("   "));
    default: return literal(textValue());
    }
}

// Appearance arguments of a solid: none, a library material, a colour, or a colour with a
// base material and a texture of the installation.
QString Generator::look()
{
    static const QVector<int> library = {600, 601, 602, 603, 604, 605, 606};
    static const QVector<QString> textures = {QStringLiteral("textures/oak.png"), QStringLiteral("textures/beech.png"),
                                              QStringLiteral("textures/walnut.png")};
    // The text begins with a comma because it is appended to the arguments of a call already
    // written: box(..., o1 and ", 604" give box(..., o1, 604). The default case gives an empty
    // text, which leaves the call without appearance arguments; a caller that needs some has to
    // put in its own.
    switch (below(5)) {
    case 0: return QStringLiteral(", %1").arg(pick(library));
    case 1: return QStringLiteral(", %1, %2").arg(pick(library)).arg(below(4));
    case 2: return QStringLiteral(", %1, %2, %3").arg(below(256)).arg(below(256)).arg(below(256));
    case 3:
        return QStringLiteral(", 255, 255, 255, %1, %2, %3, %4, %5, %6, %7, %8, %9")
            .arg(below(4))
            .arg(literal(pick(textures)))
            .arg(num(real(0.1, 4)))
            .arg(num(real(0.1, 4)))
            .arg(num(real(0.5, 3)))
            .arg(num(real(0.5, 3)))
            .arg(below(2))
            .arg(below(2))
            .arg(below(4));
    default: return QString();
    }
}

QVector<int> Generator::usable(std::initializer_list<Kind> kinds, bool topOnly) const
{
    // Gives indexes into m_objects, not copies. They hold while objects are appended but not once
    // erase() removes one, so they are asked for anew in each step and not kept. An empty result
    // is normal early in a case, and the callers then fall back to making something.
    QVector<int> found;
    for (int i = 0; i < m_objects.size(); ++i) {
        const Object &o = m_objects.at(i);
        if (std::find(kinds.begin(), kinds.end(), o.kind) != kinds.end() && !(topOnly && o.member) && !o.gone
            && o.moves < m_mostMoves)
            found.append(i);
    }
    return found;
}

void Generator::solid()
{
    // Also the last resort of the steps that find no object to work on. It needs none itself, so a
    // chain such as attribute() to group() to solid() ends here, and the step still yields one
    // statement.
    const QString var = freshVar();
    const QString name = objectName();
    const double x = real(-2000, 2000), y = real(-2000, 2000), z = real(0, 2000);
    if (chance(60)) {
        statement(QStringLiteral("%1 = %2; box(%3, %4, %5, %6, %7, %8, %1%9)")
                      .arg(var, literal(name), num(x), num(y), num(z), num(x + real(10, 900)), num(y + real(10, 900)),
                           num(z + real(10, 900)), look()));
    } else {
        // The cylinder runs along one coordinate axis: the length is added to a single coordinate
        // of the second point. With axis 1 the points are (x, y, z) and (x, y + length, z); as the
        // length is at least 20, they do not coincide.
        const int axis = below(3);
        const double length = real(20, 900);
        // One arg() call takes at most nine texts, so the appearance waits in %10 for the second
        // call, which fills the lowest place left.
        statement(QStringLiteral("%1 = %2; cylinder(%3, %4, %5, %6, %7, %8, %9, %1%10)")
                      .arg(var, literal(name), num(x), num(y), num(z), num(x + (axis == 0 ? length : 0)),
                           num(y + (axis == 1 ? length : 0)), num(z + (axis == 2 ? length : 0)), num(real(10, 400)))
                      .arg(look()));
    }
    add(var, Solid);
}

void Generator::contour()
{
    const QString var = freshVar();
    const QString name = objectName();
    const double x = real(-2000, 2000), y = real(-2000, 2000), z = real(0, 2000);
    switch (below(5)) {
    case 0:
        statement(QStringLiteral("%1 = %2; rectangle(%3, %4, %5, %6, %7, %5, %1)")
                      .arg(var, literal(name), num(x), num(y), num(z), num(x + real(10, 900)), num(y + real(10, 900))));
        break;
    case 1:
        statement(QStringLiteral("%1 = %2; circle(%3, %4, %5, %6, %7, %1)")
                      .arg(var, literal(name), literal(pick(QVector<QString>{"xy", "xz", "yz"})), num(x), num(y),
                           num(z), num(real(10, 800))));
        break;
    case 2:
        // The points are (x, y), (x + 200, y) and (x + 100, y + 20 or more), all at height z. The
        // third lies off the line through the other two, so the three do fix an arc.
        statement(QStringLiteral("%1 = %2; arc(%3, %4, %5, %6, %7, %5, %8, %9, %5, %1, %10, %11, %12)")
                      .arg(var, literal(name), num(x), num(y), num(z), num(x + 200), num(y), num(x + 100),
                           num(y + real(20, 300)))
                      .arg(below(256))
                      .arg(below(256))
                      .arg(below(256)));
        break;
    case 3: {
        QStringList points;
        // Three to eight points, each 100 further along x than the one before. However y and z
        // scatter, no two points coincide and the curve does not turn back in x.
        const int count = 3 + below(6);
        for (int i = 0; i < count; ++i)
            points << num(x + i * 100) << num(y + real(-100, 100)) << num(z + real(-50, 50));
        statement(QStringLiteral("%1 = %2; spline([%3], %1)").arg(var, literal(name), points.join(QStringLiteral(", "))));
        break;
    }
    default: {
        // Two lines joined into a path, as a user draws a corner.
        const QString a = freshVar(), b = freshVar();
        // The first line runs along x from (x, y, z), the second along y from where the first
        // ends, so the two share the corner point the path needs. The variables of the two lines
        // are not added to m_objects, so no later step names the lines themselves.
        statement(QStringLiteral("%1 = %2; %3 = %4; %5 = %6; line(%7, %8, %9, %10, %8, %9, %3); "
                                 "line(%10, %8, %9, %10, %11, %9, %5); path(%3 + ' ' + %5, %1)")
                      .arg(var, literal(name), a, literal(objectName()), b, literal(objectName()), num(x), num(y), num(z))
                      .arg(num(x + real(10, 500)), num(y + real(10, 500))));
        break;
    }
    }
    add(var, Curve);
}

void Generator::prism()
{
    const QString var = freshVar(), outline = freshVar();
    const double x = real(-2000, 2000), y = real(-2000, 2000), z = real(0, 2000);
    QString drawn;
    if (chance(50)) {
        // A rectangle is extruded as the contour made of it.
        drawn = QStringLiteral("rectangle(%1, %2, %3, %4, %5, %3, %6 + '_'); path(%6 + '_', %6)")
                    .arg(num(x), num(y), num(z), num(x + real(10, 900)), num(y + real(10, 900)), outline);
    } else {
        // Both ways of drawing end with a contour under the name held by the outline variable,
        // which the lines after them rely on.
        QStringList points;
        const int corners = 3 + below(4);
        for (int i = 0; i < corners; ++i) {
            const double angle = 2 * M_PI * i / corners;
            const double radius = real(50, 400);
            // The angle grows steadily while the radius is drawn anew for each corner, so the
            // corners go round the centre in order and the outline does not cross itself. They are
            // rounded to whole millimetres.
            points << num(std::round(x + radius * std::cos(angle))) << num(std::round(y + radius * std::sin(angle)))
                   << num(z);
        }
        // Repeats the three coordinates of the first corner to close the outline: a triangle is
        // written as four points, twelve numbers.
        points << points.at(0) << points.at(1) << points.at(2);
        drawn = QStringLiteral("polygon([%1], %2)").arg(points.join(QStringLiteral(", ")), outline);
    }
    // A contour extrudes to the walls of a tube, the face on it to a body (which Booleans
    // take).
    const bool tube = chance(25);
    // For a body, the macro variable is set to the name of the face, so the prism() call written
    // below takes the face without knowing which of the two was chosen.
    if (!tube)
        drawn += QStringLiteral("; face(%1, %1 + '_'); %1 = %1 + '_'").arg(outline);
    statement(QStringLiteral("%1 = %2; %3 = %4; %5; prism(%3, %6, %7, %8, %1%9)")
                  .arg(var, literal(objectName()), outline, literal(objectName()), drawn, num(real(-30, 30)),
                       num(real(-30, 30)), num(real(5, 800)))
                  .arg(look()));
    // The outline is left out of m_objects; later steps know just the prism.
    add(var, tube ? Curve : Solid);
}

void Generator::boolean()
{
    const QVector<int> solids = usable({Solid}, true);
    if (solids.isEmpty())
        return solid();
    // A reference into m_objects, valid until the next add(), which may move the whole list. That
    // is why the name is copied and crossed is set before the tool is added at the end.
    Object &target = m_objects[pick(solids)];
    const QString body = target.var;
    const QString tool = freshVar();
    const QString op = pick(QVector<QString>{"cut", "fuse", "common"});
    // The tool goes through the middle of the body wherever earlier steps have put it. The
    // body takes the result; the tool stays, and is now and then erased as a user would.
    const bool cylinder = chance(50);
    // Once set, the mark stays: a later cut by a box does not clear it. It is set here when the
    // statement is written, so a body whose Boolean the editor refuses counts as crossed too.
    target.crossed = target.crossed || cylinder;
    // The macro reads g[0] to g[2] as the low corner and g[3] to g[5] as the high one. For a body
    // from (0, 0, 0) to (600, 400, 800) and a half width of 20 the box becomes (280, -5, 380) to
    // (320, 405, 420): it passes right through in y with 5 to spare at both ends. The cylinder
    // does the same in z. The place is worked out when the macro runs because the generator does
    // not follow where moves have taken a body.
    const QString shape = cylinder
                              ? QStringLiteral("cylinder((g[0] + g[3]) / 2, (g[1] + g[4]) / 2, g[2] - 5, (g[0] + g[3]) / 2, "
                                               "(g[1] + g[4]) / 2, g[5] + 5, %1, %2)")
                                    .arg(num(real(5, 60)), tool)
                              : QStringLiteral("box((g[0] + g[3]) / 2 - %1, g[1] - 5, (g[2] + g[5]) / 2 - %1, "
                                               "(g[0] + g[3]) / 2 + %1, g[4] + 5, (g[2] + g[5]) / 2 + %1, %2)")
                                    .arg(num(real(2, 40)), tool);
    const bool erased = chance(50);
    statement(QStringLiteral("%1 = %2; var g = getgabarit(%3); %4; %5(%3, %1)%6")
                  .arg(tool, literal(objectName()), body, shape, op, erased ? QStringLiteral("; erase(%1)").arg(tool) : QString()));
    // An erased tool is simply not recorded, which has the same effect as recording it and taking
    // it out again.
    if (!erased)
        add(tool, Solid);
}

void Generator::rework()
{
    // Crossed bodies are taken out after usable() has chosen, so the test for an empty list has to
    // come after the removal: a document whose solids are all crossed gets a new solid instead.
    QVector<int> solids = usable({Solid}, true);
    solids.erase(std::remove_if(solids.begin(), solids.end(), [this](int i) { return m_objects.at(i).crossed; }),
                 solids.end());
    if (solids.isEmpty())
        return solid();
    Object &body = m_objects[pick(solids)];
    const QString result = freshVar();
    // Fillet is listed twice, which makes it two choices in three.
    const QString op = pick(QVector<QString>{"fillet", "fillet", "chamfer"});
    statement(QStringLiteral("%1 = %2; %3(%4, %5, %1)").arg(result, literal(objectName()), op, body.var, num(real(0.5, 6))));
    // The body stays in the list, marked as used up, since its name may no longer be taken by a
    // later step. The mark has to be set before add(), which may move the list and leave the
    // reference pointing nowhere. The result starts afresh with no moves counted.
    body.gone = true;
    add(result, Solid);
}

void Generator::transform()
{
    const QVector<int> movable = usable({Solid, Curve, Annotation, Group, Piece}, true);
    if (movable.isEmpty())
        return solid();
    Object &o = m_objects[pick(movable)];
    // One transformation in four leaves the original and makes a copy. The editor names the copy,
    // so the macro fetches that name with Last() right after the call, before another statement
    // can make something newer.
    const bool copy = chance(25);
    const QString copyVar = copy ? freshVar() : QString();
    const QString after = copy ? QStringLiteral("%1 = Last();").arg(copyVar) : QString();
    const QString flag = copy ? QStringLiteral(", 1") : QString();
    switch (below(5)) {
    case 0:
    case 1:
        statement(QStringLiteral("move(%1, %2, %3, %4%5)")
                      .arg(o.var, num(real(-500, 500)), num(real(-500, 500)), num(real(-300, 300)), flag),
                  after);
        break;
    case 2:
        // The third of the three numbers is fixed at 1, so they are never all zero, whatever the
        // two draws before it give.
        statement(QStringLiteral("rotate(%1, %2, %3, %4, %5%6)")
                      .arg(o.var, QString::number(below(2)), QString::number(below(2)), QStringLiteral("1"),
                           num(real(-180, 180)), flag),
                  after);
        break;
    case 3:
        // The first point has height 0 and the second a height of at least 100, so the two cannot
        // coincide, even if their x and y are drawn alike. Eight texts go in at once and the copy
        // flag fills %9 afterwards.
        statement(QStringLiteral("rotate(%1, %2, %3, %4, %5, %6, %7, %8, %9)")
                      .arg(o.var, num(real(-500, 500)), num(real(-500, 500)), num(0), num(real(-500, 500)),
                           num(real(-500, 500)), num(real(100, 500)), num(real(-90, 90)))
                      .arg(copy ? 1 : 0),
                  after);
        break;
    default:
        if (chance(50))
            statement(QStringLiteral("mirror(%1, %2, %3, %4%5)")
                          .arg(o.var, num(real(-500, 500)), num(real(-500, 500)), num(real(0, 500)), flag),
                      after);
        else
            statement(QStringLiteral("mirror(%1, %2, %3, 0, %4, %5, 0, %6)")
                          .arg(o.var, num(real(-500, 500)), num(real(-500, 500)), num(real(-500, 500)),
                               num(real(-500, 500)))
                          .arg(copy ? 1 : 0),
                      after);
        break;
    }
    // Counted on the original even when a copy was made; the copy starts at zero.
    ++o.moves;
    if (copy) {
        // Read before add(), because appending may move the list that o refers into. The copy has
        // the same shape as its original, so it takes over the mark that keeps it from being
        // filleted.
        const bool crossed = o.crossed;
        add(copyVar, o.kind);
        m_objects.last().crossed = crossed;
    }
}

// A body dragged about the room: many small moves one after the other, as the view's
// placement makes them.
void Generator::drag()
{
    const QVector<int> movable = usable({Solid, Group, Piece}, true);
    if (movable.isEmpty())
        return solid();
    Object &o = m_objects[pick(movable)];
    // At least one move, and no more than the object has left: with a limit of 100 and 90 moves
    // made, the smaller of 10 and 45 is 10, so 1 to 10 moves are drawn. usable() offers just
    // objects below the limit, so what is left is at least 1.
    const int moves = 1 + below(qMin(m_mostMoves - o.moves, 20 + m_mostMoves / 4));
    // The shift is drawn once and repeated, so the object travels in a straight line. The loop
    // stands inside one try: the first refused move ends it, though the full number is counted
    // below.
    statement(QStringLiteral("for (var i = 0; i < %1; ++i) move(%2, %3, %4, 0)")
                  .arg(moves)
                  .arg(o.var, num(real(-20, 20)), num(real(-20, 20))));
    o.moves += moves;
}

void Generator::group()
{
    QVector<int> free = usable({Solid, Curve, Group, Piece}, true);
    // A group takes at least two objects, so a document with fewer gets a solid instead.
    if (free.size() < 2)
        return solid();
    QStringList members;
    // Two to four members, never more than there are: with two free objects below(1) gives 0 and
    // the count is 2, with three it is 2 or 3, from four on it is 2 to 4.
    const int count = 2 + below(qMin(3, free.size() - 1));
    for (int i = 0; i < count; ++i) {
        const int at = below(free.size());
        members << m_objects.at(free.at(at)).var;
        m_objects[free.at(at)].member = true;
        // Taking the chosen index out of the list keeps an object from being named twice in one
        // group.
        free.remove(at);
    }
    const QString var = freshVar();
    // The names are joined when the macro runs, with a blank between them: group(o1 + ' ' + o4,
    // o5). The blank is what separates names here, hence the rule that object names hold none.
    statement(QStringLiteral("%1 = %2; group(%3, %1)").arg(var, literal(objectName()), members.join(QStringLiteral(" + ' ' + "))));
    add(var, Group);
}

void Generator::annotation()
{
    const double x = real(-2000, 2000), y = real(-2000, 2000), z = real(0, 2000);
    const QString name = chance(50) ? leafName() : objectName();
    const QString var = freshVar();
    switch (below(4)) {
    case 0:
        // The appearance is either left out or given in full: three zeros followed by three drawn
        // numbers. It is built as a text of its own first, so its place markers do not mix with
        // those of the statement.
        statement(QStringLiteral("%1 = %2; text(%3, %4, %5, %6, %7, %1%8)")
                      .arg(var, literal(name), literal(textValue()), num(real(5, 120)), num(x), num(y), num(z),
                           chance(50) ? QStringLiteral(", 0, 0, 0, %1, %2, %3").arg(below(256)).arg(below(256)).arg(below(256))
                                      : QString()));
        break;
    case 1:
        // The dimension line is set 50 to 300 below the measured points in y, and the points are
        // at least 50 apart in x, so neither distance is zero.
        statement(QStringLiteral("%1 = %2; dim(%3, %4, %5, %6, %4, %5, %6, %7, %5, %1, %8, %9)")
                      .arg(var, literal(name), num(x), num(y), num(z), num(x + real(50, 1500)), num(y - real(50, 300)))
                      .arg(below(2))
                      .arg(num(real(10, 80))));
        break;
    case 2:
        statement(QStringLiteral("%1 = %2; rdim(%3, %4, %5, %6, %4, %5, %1, %7)")
                      .arg(var, literal(name), num(x), num(y), num(z), num(x + real(20, 600)), num(real(-90, 90))));
        break;
    default:
        statement(QStringLiteral("%1 = %2; hatch(%3, %4, %5, %3, %6, %7, %1, %8, %9)")
                      .arg(var, literal(name), num(x), num(y), num(z), num(y + real(100, 800)), num(z + real(100, 800)),
                           num(real(0, 90)), num(real(40, 200))));
        break;
    }
    // An annotation with a blank or comma in its name stays in the document, where the comparison
    // covers it, but is not offered to later steps, which could not name it.
    if (!name.contains(QLatin1Char(' ')) && !name.contains(QLatin1Char(',')))
        add(var, Annotation);
}

void Generator::attribute()
{
    // Attributes belong to groups: a piece of furniture, or parts grouped by the user.
    const QVector<int> named = usable({Group, Piece});
    // Falls back to making a group, so that a later attribute step may find one; group() in turn
    // falls back to a solid where too few objects are free.
    if (named.isEmpty())
        return group();
    static const QVector<QString> names = {QStringLiteral("Артикул"), QStringLiteral("Цвет \"кромки\""),
                                           QStringLiteral("Примечание"), QStringLiteral("Материал; «фасад»"),
                                           QStringLiteral("Цена, руб.")};
    // Positions 3 to 9: the user's attributes (the lower ones are the prototype's own).
    statement(QStringLiteral("CreateAttrib(%1, %2, %3, %4)")
                  .arg(m_objects.at(pick(named)).var, literal(pick(names)), QString::number(3 + below(7)), attributeValue()));
}

void Generator::material()
{
    const QVector<int> bodies = usable({Solid, Group, Piece});
    if (bodies.isEmpty())
        return solid();
    // look() may give nothing, which suits a new solid but would leave SetMaterial without a
    // material, so a fixed one stands in.
    QString appearance = look();
    if (appearance.isEmpty())
        appearance = QStringLiteral(", 604");
    statement(QStringLiteral("SetMaterial(%1%2)").arg(m_objects.at(pick(bodies)).var, appearance));
}

void Generator::furniture()
{
    // The prototypes of a fresh installation: the shared elements and the wardrobe.
    static const QVector<int> prototypes = {1, 2, 3, 4, 5, 10};
    const QString var = freshVar();
    // AddProto is given no name, so the variable gets the one the editor chose. Should the
    // insertion be refused, the variable stays unset, and steps that name the piece are refused in
    // their turn.
    statement(QStringLiteral("AddProto(%1, %2, %3, 0); %4 = Last()")
                  .arg(pick(prototypes))
                  .arg(num(real(0, 3000)), num(real(0, 2000)), var));
    add(var, Piece);
}

void Generator::model()
{
    // The models of a fresh installation, inserted as the catalogue inserts them.
    static const QVector<QString> models = {QStringLiteral("Мебель/Стул.xml"), QStringLiteral("Мебель/Столик журнальный.xml"),
                                            QStringLiteral("Декор/Торшер.xml"), QStringLiteral("Декор/Ваза напольная.xml")};
    const QString var = freshVar();
    // models is a variable set by the runner's prelude to the folder of the models. The case
    // itself thus holds no absolute path and reads the same wherever the installation lies.
    statement(QStringLiteral("append(models + %1, %2, %3, 0); %4 = Last()")
                  .arg(literal(pick(models)), num(real(0, 3000)), num(real(0, 2000)), var));
    add(var, Piece);
}

void Generator::erase()
{
    const QVector<int> top = usable({Solid, Curve, Annotation}, true);
    if (top.isEmpty())
        return solid();
    const int at = pick(top);
    statement(QStringLiteral("erase(%1)").arg(m_objects.at(at).var));
    // Removed outright, unlike the used-up body of rework(). The indexes behind it shift down by
    // one, which does no harm as none is kept from step to step.
    m_objects.remove(at);
}

void Generator::room()
{
    const int width = 2000 + below(3000), height = 2400 + below(600), depth = 1500 + below(2500);
    // The room is made by a statement and its walls by a separate step that the runner carries out
    // in C++. The statement has to come first, as the walls are built in the document it leaves.
    statement(QStringLiteral("room(%1, %2, %3, %4)").arg(width).arg(height).arg(depth).arg(1800 + below(500)));
    QStringList walls;
    walls << QString::number(width) << QString::number(height) << QString::number(depth);
    // Floor, ceiling and the four walls, as the room dialog's boxes tick them.
    QString flags;
    // Six characters of 0 or 1 without blanks, so that they stay one field when the runner splits
    // the line. A whole line reads, for example, "3000 2500 2000 110111 801 900 1000".
    for (int i = 0; i < 6; ++i)
        flags += chance(i < 2 ? 50 : 80) ? QLatin1Char('1') : QLatin1Char('0');
    walls << flags << QString::number(800 + below(4)) << QString::number(900 + below(3))
          << QString::number(1000 + below(2));
    m_case.steps.append({Step::Walls, walls.join(QLatin1Char(' '))});
}

Case Generator::make(int steps)
{
    // The later statements need a document to work in. The room can come just here, before any
    // object has been made, and the runner counts on that when it starts a new macro program after
    // the walls.
    m_case.steps.append({Step::Statement, QStringLiteral("newdoc();")});
    if (chance(30))
        room();
    // A weight and the method it stands for; the method is called on this generator through the
    // member pointer.
    struct Choice
    {
        int weight;
        void (Generator::*step)();
    };
    static const Choice choices[] = {{14, &Generator::solid},      {6, &Generator::contour},  {6, &Generator::prism},
                                     {7, &Generator::boolean},     {4, &Generator::rework},   {22, &Generator::transform},
                                     {7, &Generator::group},       {8, &Generator::annotation}, {8, &Generator::attribute},
                                     {7, &Generator::material},    {3, &Generator::furniture}, {2, &Generator::model},
                                     {2, &Generator::erase},       {1, &Generator::drag}};
    // Summed from the table, so a weight can be changed or a row added without touching anything
    // else.
    int total = 0;
    for (const Choice &choice : choices)
        total += choice.weight;
    for (int i = 0; i < steps; ++i) {
        // Walks down the table, taking off the weights passed over: a draw of 20 becomes 6 after
        // solid (14) and 0 after contour (6), and 0 is below the weight of prism, which is run. As
        // the draw is below the total, one row does match.
        int at = below(total);
        for (const Choice &choice : choices) {
            if (at < choice.weight) {
                (this->*choice.step)();
                break;
            }
            at -= choice.weight;
        }
    }
    // The names the document is saved under: every form of name a user gives, the binary
    // form among them.
    static const QVector<QString> bases = {QStringLiteral("Кухня"), QStringLiteral("К4"), QStringLiteral("план"),
                                           QStringLiteral("Кухня \"Мария\" №2"), QStringLiteral("проект, вариант 'Б'")};
    static const QVector<QString> xmlSuffixes = {QStringLiteral(".xml"), QStringLiteral(".XML"), QString(),
                                                 QStringLiteral(".txt"), QStringLiteral(".xml.bak")};
    static const QVector<QString> binSuffixes = {QStringLiteral(".bin"), QStringLiteral(".BIN")};
    const QString base = pick(bases) + QString::number(m_case.seed);
    // The order is what the runner goes by: it takes the first name for the XML form, the second
    // for the binary one, and a third, if there is one, for the second saving. The number before
    // the suffix keeps the names of a case apart, even where the same suffix is picked twice.
    m_case.files << base + QStringLiteral(" 1") + pick(xmlSuffixes) << base + QStringLiteral(" 2") + pick(binSuffixes);
    // Every other case saves what it read from the binary file again, in either form.
    if (m_case.seed % 2 == 1)
        m_case.files << base + QStringLiteral(" 3") + pick(xmlSuffixes + binSuffixes);
    return m_case;
}

} // namespace

QString Case::listing() const
{
    QStringList lines;
    // Together with the number of steps and the limit of moves, the seed is what generate() needs
    // to build the case again.
    lines << QStringLiteral("seed %1").arg(seed);
    for (const Step &step : steps)
        lines << (step.kind == Step::Walls ? QStringLiteral("[стены: %1]").arg(step.text) : step.text);
    lines << QStringLiteral("[сохранить как: %1]").arg(files.join(QStringLiteral(" | ")));
    return lines.join(QLatin1Char('\n'));
}

Case generate(quint32 seed, int steps, int mostMovesPerObject)
{
    return Generator(seed, mostMovesPerObject).make(steps);
}

// ---- the snapshot -----------------------------------------------------------------------

namespace {

QString entryOf(const TDF_Label &label)
{
    // The entry is the path of tags from the root, such as 0:1:4. It depends on the place in the
    // tree and not on memory, so a label of the document read back can be matched with the one
    // that was saved.
    TCollection_AsciiString entry;
    TDF_Tool::Entry(label, entry);
    return QString::fromLatin1(entry.ToCString());
}

QString extended(const TCollection_ExtendedString &text)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(text.ToExtString()), text.Length());
}

QString guidText(const Standard_GUID &id)
{
    char text[Standard_GUID_SIZE_ALLOC];
    id.ToCString(text);
    return QString::fromLatin1(text);
}

// What a shape is: its kind, orientation and location, how many of each sub-shape it has,
// and its measures.
void describeShape(const TopoDS_Shape &shape, Snapshot::Line &line)
{
    // Kind, orientation and counts go into the text, which has to match exactly; location,
    // measures and box go into the numbers, which are compared with a tolerance. A null shape adds
    // just a word, so one that was lost or gained shows as a change of text.
    if (shape.IsNull()) {
        line.text += QStringLiteral(" пусто");
        return;
    }
    line.text += QStringLiteral(" фигура %1 %2").arg(int(shape.ShapeType())).arg(int(shape.Orientation()));
    const gp_Trsf trsf = shape.Location().Transformation();
    for (int row = 1; row <= 3; ++row)
        for (int column = 1; column <= 4; ++column)
            line.numbers << trsf.Value(row, column);
    for (TopAbs_ShapeEnum kind : {TopAbs_SOLID, TopAbs_SHELL, TopAbs_FACE, TopAbs_WIRE, TopAbs_EDGE, TopAbs_VERTEX}) {
        // The map holds a sub-shape shared by several others once. A plain box therefore counts 1
        // solid, 1 shell, 6 faces, 6 wires, 12 edges and 8 vertices, not 24 edges for its six
        // faces.
        TopTools_IndexedMapOfShape map;
        TopExp::MapShapes(shape, kind, map);
        line.text += QStringLiteral(" %1").arg(map.Extent());
    }
    GProp_GProps volume, area, length;
    BRepGProp::VolumeProperties(shape, volume);
    BRepGProp::SurfaceProperties(shape, area);
    BRepGProp::LinearProperties(shape, length);
    line.numbers << volume.Mass() << area.Mass() << length.Mass();
    // The box of the geometry itself, not of a mesh nor of a curve's description (a trimmed
    // circle written as its circle and range gives a wider quick box).
    Bnd_Box box;
    BRepBndLib::AddOptimal(shape, box, Standard_False, Standard_False);
    // A shape without geometry gives a void box, and Get() throws on one, so this has to be asked
    // first.
    if (box.IsVoid()) {
        line.text += QStringLiteral(" без габарита");
        return;
    }
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    // Marks where the box begins, so that differences() can allow these six numbers a wider slack.
    // With 12 numbers of the location and 3 measures before it, the box starts at index 15.
    line.boxFrom = line.numbers.size();
    line.numbers << x0 << y0 << z0 << x1 << y1 << z1;
}

// An array of numbers (or of truth values, as 0 and 1) with its bounds.
template <class Array>
bool describeArray(const Handle(TDF_Attribute) &attribute, Snapshot::Line &line)
{
    // The downcast gives a null handle for another type, and then nothing is written to the line.
    // This lets describe() try one array type after another with the same line.
    const Handle(Array) a = Handle(Array)::DownCast(attribute);
    if (a.IsNull())
        return false;
    // The bounds are part of the text, so an array whose values are the same but whose first index
    // has changed counts as different.
    line.text = QStringLiteral("%1..%2").arg(a->Lower()).arg(a->Upper());
    for (int i = a->Lower(); i <= a->Upper(); ++i)
        line.numbers << double(a->Value(i));
    return true;
}

void describe(const Handle(TDF_Attribute) &attribute, Snapshot::Line &line)
{
    // An attribute that matches no type here leaves its line empty. It is still recorded under its
    // key, so its loss or appearance is noticed, though not a change of its contents.
    if (describeArray<TDataStd_IntegerArray>(attribute, line) || describeArray<TDataStd_RealArray>(attribute, line)
        || describeArray<TDataStd_ByteArray>(attribute, line) || describeArray<TDataStd_BooleanArray>(attribute, line))
        return;
    if (auto a = Handle(TDataStd_Name)::DownCast(attribute)) {
        line.text = extended(a->Get());
    } else if (auto a = Handle(TDataStd_Comment)::DownCast(attribute)) {
        line.text = extended(a->Get());
    } else if (auto a = Handle(TDataStd_AsciiString)::DownCast(attribute)) {
        line.text = QString::fromUtf8(a->Get().ToCString(), a->Get().Length());
    } else if (auto a = Handle(TDataStd_Integer)::DownCast(attribute)) {
        line.numbers << a->Get();
    } else if (auto a = Handle(TDataStd_Real)::DownCast(attribute)) {
        line.numbers << a->Get();
    } else if (auto a = Handle(TDataStd_ExtStringArray)::DownCast(attribute)) {
        QStringList texts;
        for (int i = a->Lower(); i <= a->Upper(); ++i)
            texts << extended(a->Value(i));
        // Joined with a control character, not a blank, so that the lists "a b", "c" and "a", "b
        // c" do not come out the same.
        line.text = QStringLiteral("%1..%2 ").arg(a->Lower()).arg(a->Upper()) + texts.join(QChar(0x1f));
    } else if (auto a = Handle(TDataStd_ExtStringList)::DownCast(attribute)) {
        QStringList texts;
        for (TDataStd_ListIteratorOfListOfExtendedString it(a->List()); it.More(); it.Next())
            texts << extended(it.Value());
        line.text = texts.join(QChar(0x1f));
    } else if (auto a = Handle(TDataStd_IntegerList)::DownCast(attribute)) {
        for (TColStd_ListIteratorOfListOfInteger it(a->List()); it.More(); it.Next())
            line.numbers << it.Value();
    } else if (auto a = Handle(TDataStd_RealList)::DownCast(attribute)) {
        for (TColStd_ListIteratorOfListOfReal it(a->List()); it.More(); it.Next())
            line.numbers << it.Value();
    } else if (auto a = Handle(TDataStd_ReferenceList)::DownCast(attribute)) {
        QStringList entries;
        for (TDF_ListIteratorOfLabelList it(a->List()); it.More(); it.Next())
            entries << entryOf(it.Value());
        line.text = entries.join(QLatin1Char(' '));
    } else if (auto a = Handle(TDF_Reference)::DownCast(attribute)) {
        line.text = entryOf(a->Get());
    } else if (auto a = Handle(TDF_TagSource)::DownCast(attribute)) {
        line.numbers << a->Get();
    } else if (auto a = Handle(TDataStd_TreeNode)::DownCast(attribute)) {
        // The links of the tree are written as the labels they lead to, with an empty text where
        // there is none. A node hung elsewhere or put in another order thus shows up without
        // comparing pointers, which differ from one document in memory to the next.
        line.text = QStringLiteral("над %1 первый %2 следующий %3")
                        .arg(a->HasFather() ? entryOf(a->Father()->Label()) : QString(),
                             a->HasFirst() ? entryOf(a->First()->Label()) : QString(),
                             a->HasNext() ? entryOf(a->Next()->Label()) : QString());
    } else if (auto a = Handle(TNaming_NamedShape)::DownCast(attribute)) {
        // Shapes are the one kind of line given a tolerance here. The text with the evolution is
        // set first because describeShape() appends to it.
        line.tolerance = 1e-6;
        line.text = QStringLiteral("развитие %1").arg(int(a->Evolution()));
        describeShape(a->Get(), line);
    } else if (auto a = Handle(TDataXtd_Presentation)::DownCast(attribute)) {
        // What is stored of the look; the colours and transparency the window gives a
        // presentation again when it opens a document are the window's, not the file's.
        line.text = guidText(a->GetDriverGUID());
    }
}

bool kept(const Handle(TDF_Attribute) &attribute)
{
    // The map of the shapes in use and the viewer are rebuilt by the framework and the
    // window for every open document; the owner names the document in memory.
    const QString type = QString::fromLatin1(attribute->DynamicType()->Name());
    return type != QLatin1String("TNaming_UsedShapes") && type != QLatin1String("TPrsStd_AISViewer")
           && type != QLatin1String("TDocStd_Owner") && type != QLatin1String("TPrsStd_AISPresentation");
}

void walk(const TDF_Label &label, Snapshot &out)
{
    const QString entry = entryOf(label);
    for (TDF_AttributeIterator it(label); it.More(); it.Next()) {
        const Handle(TDF_Attribute) attribute = it.Value();
        if (!kept(attribute))
            continue;
        Snapshot::Line line;
        line.key = entry + QLatin1Char(' ') + QString::fromLatin1(attribute->DynamicType()->Name());
        // A label may carry several tree nodes or user attributes that differ in their GUID.
        // Without it in the key they would share one, and differences() would find the last of
        // them for all.
        if (Handle(TDataStd_TreeNode)::DownCast(attribute) || Handle(TDataStd_UAttribute)::DownCast(attribute))
            line.key += QLatin1Char(' ') + guidText(attribute->ID());
        describe(attribute, line);
        out.lines.append(line);
    }
    // The iterator gives direct children, and the recursion goes down from there, so a label is
    // visited once and its attributes come before those of its children.
    for (TDF_ChildIterator it(label); it.More(); it.Next())
        walk(it.Value(), out);
}

// Stored numbers read back as they were. A shape's numbers may move a little: the kernel's
// XML writer gives the locations of shapes 15 digits (the binary one every bit, but it reads
// a chain of locations back as a product taken in another order), so a turned or mirrored
// body reads back within 1e-12 of a millimetre; integrated over spline surfaces its measures
// then move in their seventh digit, and the optimal box, which the kernel searches for to a
// tolerance of its own, by a thousandth of a millimetre. Below 1e-6 (the volume of a face:
// its computation's noise) nothing the editor shows or measures differs.
bool sameNumber(double a, double b, double tolerance, double slack)
{
    // Equality comes first, so that with a tolerance of 0 it is the only thing accepted. Otherwise
    // either limit will do: the slack serves numbers near zero, where a relative limit shrinks to
    // nothing, and the tolerance large ones. A volume of 120000000 may differ by 120 at 1e-6,
    // while 0 and 5e-7 agree by a slack of 1e-6.
    if (a == b)
        return true;
    if (tolerance == 0)
        return false;
    return std::fabs(a - b) <= slack || std::fabs(a - b) <= tolerance * std::max(std::fabs(a), std::fabs(b));
}

QString shown(const Snapshot::Line &line)
{
    QStringList numbers;
    // Seventeen digits tell any two doubles apart, so two numbers reported as different also look
    // different. A shape has at most 21 numbers and is shown whole; it is long arrays that are
    // cut, with their full count added.
    for (int i = 0; i < line.numbers.size() && i < 24; ++i)
        numbers << QString::number(line.numbers.at(i), 'g', 17);
    if (line.numbers.size() > 24)
        numbers << QStringLiteral("… (%1)").arg(line.numbers.size());
    QString text = line.text;
    text.replace(QLatin1Char('\r'), QStringLiteral("\\r")).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    if (text.size() > 160)
        text = text.left(160) + QStringLiteral("…");
    return QStringLiteral("«%1» [%2]").arg(text, numbers.join(QLatin1Char(' ')));
}

} // namespace

Snapshot snapshot(const Handle(TDocStd_Document) &document)
{
    Snapshot out;
    // No document gives an empty snapshot rather than a crash. Compared with a made one, its lines
    // are all missing and are reported as lost, up to the limit.
    if (document.IsNull())
        return out;
    // Starts at the root, not at the main label, so data kept beside the objects is compared too.
    // The count of objects looks only at the direct children of the main label.
    walk(document->GetData()->Root(), out);
    for (TDF_ChildIterator it(document->Main()); it.More(); it.Next())
        out.objects += isObjectLabel(it.Value()) ? 1 : 0;
    return out;
}

QStringList differences(const Snapshot &a, const Snapshot &b, int most)
{
    QStringList found;
    // Lines are matched by key and not by position, so one attribute lost or added does not make
    // all that follow it look changed.
    QHash<QString, int> inB;
    for (int i = 0; i < b.lines.size(); ++i)
        inB.insert(b.lines.at(i).key, i);
    QSet<QString> seen;
    for (const Snapshot::Line &line : a.lines) {
        seen.insert(line.key);
        const auto at = inB.constFind(line.key);
        if (at == inB.constEnd()) {
            found << QStringLiteral("потерян %1 %2").arg(line.key, shown(line));
        } else {
            const Snapshot::Line &other = b.lines.at(*at);
            // The lengths are compared before the loop, which indexes both lists by the same i and
            // stops at the first number that differs.
            bool same = line.text == other.text && line.numbers.size() == other.numbers.size();
            // A window showing hidden lines uses up an object number each time it redraws
            // (editor/core/documentcommon.cpp): the next number may grow, never fall back.
            const bool grows = line.key.endsWith(QLatin1String(" TDF_TagSource"));
            // Object numbers may only grow from a to b, so the order of the arguments matters: a
            // is the document as made, b the one read. Of a shape's numbers, those from boxFrom on
            // get a slack of 0.01, those before it 1e-6.
            for (int i = 0; same && i < line.numbers.size(); ++i)
                same = grows ? other.numbers.at(i) >= line.numbers.at(i)
                             : sameNumber(line.numbers.at(i), other.numbers.at(i), line.tolerance,
                                          line.boxFrom >= 0 && i >= line.boxFrom ? 0.01 : 1e-6);
            if (!same)
                found << QStringLiteral("изменился %1: было %2, стало %3").arg(line.key, shown(line), shown(other));
        }
        // Stops once enough is found, so that a document read back badly wrong does not produce a
        // report of thousands of lines. In that case the search below for added lines is not
        // reached.
        if (found.size() >= most)
            return found;
    }
    for (const Snapshot::Line &line : b.lines) {
        if (!seen.contains(line.key))
            found << QStringLiteral("появился %1 %2").arg(line.key, shown(line));
        if (found.size() >= most)
            break;
    }
    return found;
}

// ---- the runner -------------------------------------------------------------------------

struct Runner::Private
{
    brvtest::TestEnv env;
    // Null until start() has made it, and deleted by the destructor of Runner. The same window is
    // used for one case after another, which is why each run clears the history and closes the
    // documents left over.
    MainWindow *window = nullptr;
    QString folder;
    // Numbers the macro files, so no two runs of this runner use the same file name.
    int runs = 0;

    QString run(const Case &c, Figures *figures);
    void closeWindows()
    {
        for (QMdiSubWindow *sub : window->mdiArea()->subWindowList()) {
            if (auto *document = qobject_cast<DocumentCommon *>(sub)) {
                document->setModified(false);
                document->close();
            }
        }
        // Objects given to deleteLater() are destroyed when control returns to the event loop,
        // which does not happen between cases here. Sending these events by hand destroys the
        // closed windows now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Runs a macro of the statements; false with the history's last lines when it failed.
    bool runMacro(const QString &program, QString *problem)
    {
        // The program goes through a file because that is how the window runs a macro; a byte
        // order mark marks it as UTF-8. The file is closed before the run, so that all of it is on
        // disk, and removed whether the run succeeded or not.
        const QString file = QDir(folder).filePath(QStringLiteral("шаги %1.smac").arg(++runs));
        QFile macro(file);
        if (!macro.open(QIODevice::WriteOnly) || macro.write("\xEF\xBB\xBF" + program.toUtf8()) < 0) {
            *problem = QStringLiteral("макрос не записан: ") + file;
            return false;
        }
        macro.close();
        const bool ran = window->runMacroFile(file, false, true);
        QFile::remove(file);
        // Refused steps do not lead here, as their own try catches them. What does is an error
        // outside one, such as a failing savedoc or loaddoc. The ends of the program and the
        // history are quoted, where the failure is most likely to show.
        if (!ran) {
            const QString history = window->historyText()->toPlainText();
            *problem = QStringLiteral("макрос не выполнен:\n") + program.right(2000) + QStringLiteral("\nистория:\n")
                       + history.right(1500);
        }
        return ran;
    }
};

Runner::Runner() : d(new Private) {}

Runner::~Runner()
{
    // There is no window if start() was not called or failed early, and closeWindows() would
    // follow the null pointer.
    if (d->window) {
        d->closeWindows();
        d->window->close();
        delete d->window;
    }
}

bool Runner::start(QString *problem)
{
    if (!d->env.installShipped()) {
        *problem = QStringLiteral("нет установки build/shipped");
        return false;
    }
    setAppFolder(d->env.appDir());
    // The program's own start-up registrations but for the views, which need a display.
    prepareEditorScripts(0, nullptr);
    // These registrations and the hook have to be in place before the window is created: its
    // history is read directly afterwards and must already tell of both prototype libraries.
    registerInteriorBuilders();
    frameHooks().loadPrototypeLibrary = [](const QString &file) { return loadPrototypeLibrary(file); };
    registerInteriorScriptFunctions();
    d->window = new MainWindow();
    const QString history = d->window->historyText()->toPlainText();
    // Counts the messages, so a single missing library fails the start here and not later in cases
    // that insert furniture. The history is handed on because it holds the reason.
    if (history.count(QStringLiteral("Подключили библиотеку прототипов")) != 2) {
        *problem = QStringLiteral("библиотеки прототипов не подключены:\n") + history;
        return false;
    }
    d->folder = d->env.tempDir() + QStringLiteral("/документы");
    QDir().mkpath(d->folder);
    return true;
}

MainWindow *Runner::window() const { return d->window; }
QString Runner::folder() const { return d->folder; }

QString Runner::run(const Case &c, Figures *figures)
{
    // Nothing a case does asks the user anything: a message or question is answered, and
    // said with the failure.
    brvtest::DialogAnswerer answers;
    answers.alwaysFirstOf({QMessageBox::Ok, QMessageBox::Yes, QMessageBox::Discard});
    QString failure = d->run(c, figures);
    // A case that failed half-way leaves its windows: the next one starts without them.
    d->closeWindows();
    // Makes the result non-empty even if the case itself passed: a dialog on its own counts as a
    // failure.
    if (answers.count() > 0) {
        QStringList seen;
        for (const brvtest::DialogAnswerer::Seen &box : answers.seen())
            seen << QStringLiteral("%1: %2 %3").arg(box.title, box.text, box.informative);
        failure += QStringLiteral("\nокна, которые показал редактор:\n") + seen.join(QLatin1Char('\n'));
    }
    // A failing case's files are kept where BRV_ROUNDTRIP_KEEP names a folder.
    const QString keep = QString::fromLocal8Bit(qgetenv("BRV_ROUNDTRIP_KEEP"));
    // Runs after the dialogs have been added, so a case that failed through them alone has its
    // files kept as well. QFile::copy does not overwrite, so a file of the same name kept earlier
    // stays. Removing a name that was never saved does nothing.
    for (const QString &file : c.files) {
        const QString path = QDir(d->folder).filePath(file);
        if (!failure.isEmpty() && !keep.isEmpty())
            QFile::copy(path, QDir(keep).filePath(file));
        QFile::remove(path);
    }
    return failure;
}

QString Runner::Private::run(const Case &c, Figures *figures)
{
    Private *d = this;
    Figures local;
    // The caller may pass no figures; the sums then go into a local object and are dropped, and
    // the code below needs no test.
    Figures &f = figures ? *figures : local;
    MainWindow *window = d->window;
    MacroAnalizer *facade = macroAnalizer();
    // The refusals are counted in the whole history later on, so what earlier cases left there has
    // to go first.
    window->clearHistory();
    QElapsedTimer timer;
    timer.start();
    QString problem;

    // The steps, in runs split where the walls are built. A refused step is said in the
    // history and the run goes on.
    const QString prelude = QStringLiteral("function refused(e) { history('#отказ ' + e.message); }\n"
                                           "var models = %1;\n")
                                .arg(literal(d->env.rootDir() + QStringLiteral("/Модели/")));
    // Statements are gathered into one program and run together, up to the next wall step or the
    // end.
    QString program = prelude;
    for (const Step &step : c.steps) {
        if (step.kind == Step::Statement) {
            program += step.text + QLatin1Char('\n');
            continue;
        }
        // The statements so far have to run now, since the walls are built directly in the
        // document they make.
        if (!d->runMacro(program, &problem))
            return problem;
        // The new program gets the prelude again, as refused() and models are needed in it too.
        // Object variables need not be carried over: a case has its wall step straight after
        // newdoc and room, before the first object.
        program = prelude;
        // Takes apart the line written by Generator::room(): three sizes, six flags in one field,
        // three numbers. The flags are read by position, so that field must hold six characters.
        const QStringList v = step.text.split(QLatin1Char(' '));
        int width = v.value(0).toInt(), height = v.value(1).toInt(), depth = v.value(2).toInt();
        QBitArray flags(6);
        for (int i = 0; i < 6; ++i)
            flags.setBit(i, v.value(3).at(i) == QLatin1Char('1'));
        // The fields are not stored in the order they are written. For a line ending in "801 900
        // 1000", index 2 gets 801, index 0 gets 900 and index 1 gets 1000; the rest stay 0 but for
        // the last.
        QVector<int> numbers(16, 0);
        numbers[2] = v.value(4).toInt();
        numbers[0] = v.value(5).toInt();
        numbers[1] = v.value(6).toInt();
        numbers[15] = 100;
        facade->openCommand();
        WallCommand().createWalls(width, height, depth, flags, numbers, facade->rootLabel());
        facade->commitCommand();
    }
    if (!d->runMacro(program, &problem))
        return problem;
    const QString history = window->historyText()->toPlainText();
    if (qEnvironmentVariableIsSet("BRV_ROUNDTRIP_VERBOSE"))
        qInfo("%s\n%s", qPrintable(c.listing()), qPrintable(history));
    // A refused step is counted but does not fail the case: the document without its effect is
    // still a document to save and compare.
    f.refusedSteps += history.count(QStringLiteral("#отказ "));
    // Groups the refusals by message. The marker with its blank is 7 characters long, so mid(7)
    // leaves the message, and 60 characters of it serve as the key.
    for (const QString &line : history.split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("#отказ ")))
            ++f.refusals[line.mid(7).left(60)];
    f.steps += c.steps.size();
    f.buildSeconds += timer.nsecsElapsed() / 1e9;

    const auto path = [&](int i) { return QDir(d->folder).filePath(c.files.at(i)); };
    // Looks at whichever document is active, so it has to follow a load. Every file is compared
    // with the document as first made and not with the one read before, so small changes cannot
    // add up unnoticed over several savings.
    const auto compare = [&](const Snapshot &made, const QString &what) {
        QElapsedTimer compareTimer;
        compareTimer.start();
        const Snapshot read = snapshot(facade->activeDocument());
        const QStringList found = differences(made, read);
        f.compareSeconds += compareTimer.nsecsElapsed() / 1e9;
        if (found.isEmpty())
            return QString();
        return QStringLiteral("%1 не совпал с сохраненным:\n%2").arg(what, found.join(QLatin1Char('\n')));
    };
    // Saves through a macro, as a user's macro would, so the measured time includes writing and
    // running that macro. The size is added even if the saving failed; for a file that does not
    // exist it is 0.
    const auto save = [&](int i) {
        QElapsedTimer saveTimer;
        saveTimer.start();
        const bool saved = d->runMacro(QStringLiteral("savedoc(%1);").arg(literal(path(i))), &problem);
        f.saveSeconds += saveTimer.nsecsElapsed() / 1e9;
        ++f.files;
        f.bytes += QFileInfo(path(i)).size();
        return saved;
    };
    // Closes the open document first, so the one compared afterwards can only come from the file.
    // The closed window is destroyed within the measured time.
    const auto load = [&](int i) {
        QElapsedTimer loadTimer;
        loadTimer.start();
        const bool loaded = d->runMacro(QStringLiteral("closedoc(); loaddoc(%1);").arg(literal(path(i))), &problem);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        f.loadSeconds += loadTimer.nsecsElapsed() / 1e9;
        return loaded;
    };

    timer.restart();
    // Taken before the first save, so a change that saving itself makes to the document would show
    // in the comparison too.
    const Snapshot made = snapshot(facade->activeDocument());
    f.compareSeconds += timer.nsecsElapsed() / 1e9;
    f.objects += made.objects;
    ++f.cases;
    // Both files are written before the first load, because load() closes the document as made.
    // From there on its snapshot is all that is left of it.
    QString failure;
    // The document as made, saved in both forms; the one read from the binary file saved
    // again under the third name, where the case names one.
    if (!save(0) || !save(1) || !load(0))
        return problem;
    if (!(failure = compare(made, c.files.at(0))).isEmpty())
        return failure;
    if (!load(1))
        return problem;
    if (!(failure = compare(made, c.files.at(1))).isEmpty())
        return failure;
    // At this point the document read from the binary file is the active one, so this save writes
    // that one and not the original. The step depends on load(1) being the last load before it.
    if (c.files.size() > 2 && (!save(2) || !load(2)))
        return problem;
    if (c.files.size() > 2
        && !(failure = compare(made, c.files.at(2) + QStringLiteral(" (из ") + c.files.at(1) + QLatin1Char(')'))).isEmpty())
        return failure;
    // Leaves the window without a document for the next case. An early return above skips this,
    // and Runner::run() then closes what is left.
    if (!d->runMacro(QStringLiteral("closedoc();"), &problem))
        return problem;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return QString();
}

} // namespace documentcases
