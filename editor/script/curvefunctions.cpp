// Curve functions: points, segments, arcs, rectangles, circles, splines, Bezier curves,
// polylines, contours, 2D fillets and contact segments.

#include "editor/script/scriptfunctions.h"
#include "editor/script/scriptsupport.h"

#include "editor/core/objectqueries.h"
#include "editor/modeling/linecommand.h"

using namespace script;

namespace {

// Colour channels r, g, b from position first on; missing ones are 0.
struct Colour
{
    // colourAt fills these by a braced list, so their order has to stay red, green, blue: swapped
    // fields would still compile and give the wrong colour.
    uchar r, g, b;
};
Colour colourAt(QScriptContext *context, int first)
{
    // Each channel is read at its own position. For line the call is colourAt(context, 7), so the
    // channels are arguments 7, 8 and 9.
    return {byteOr(context, first), byteOr(context, first + 1), byteOr(context, first + 2)};
}

// A builder call for a new curve: its name and colour.
BuilderCall curveCall(const QString &name, const Colour &c)
{
    // Just the name and colour are set here; the caller adds numbers, text or index tags,
    // whichever its command needs.
    BuilderCall call;
    call.name = name;
    call.red = c.r;
    call.green = c.g;
    call.blue = c.b;
    return call;
}

// The common course of a curve from numbers: count numbers from first on, the name after
// them, the colour after the name, then the builder its command registers; recorded by tag.
// A text before the numbers (circle's plane) is the call's text.
QScriptValue numberedCurve(QScriptContext *context, const char *function, int first, int count, const char *usage)
{
    // The last index is inclusive, hence the - 1. For circle, first = 1 and count = 4: argument 0
    // must be a string and arguments 1 to 4 numbers. With first = 0 there is no leading text, and
    // the string test is skipped.
    if ((first > 0 && !context->argument(0).isString()) || !numbers(context, first, first + count - 1))
        return fail(context, QString::fromUtf8(usage));
    // Name and colour are read before the document check, since reading an object argument can run
    // the macro's own code (its valueOf). For line the name is argument 6, for circle argument 5.
    BuilderCall call = curveCall(text(context, first + count), colourAt(context, first + count + 1));
    call.numbers = readNumbers(context, first, first + count - 1);
    if (first > 0)
        call.text = text(context, 0);
    if (!requireDocument(context, function))
        return QScriptValue(false);
    // The command gets a statement of its own because call.tag is read after it: inside the
    // argument list of recordByTag the tag could be read before the command has run. An exception
    // that leaves the command passes through here to callGuarded, which takes the changes back and
    // raises a script error.
    const QString log = runCommand(function, call);
    return recordByTag(context, call.name, call.tag, log);
}

// spline, bezier and polygon: a names text (hand-over, the function's command) or an array
// of coordinates (by tag, the builder byCoordinates).
QScriptValue namesOrCoordinates(QScriptContext *context, const char *function, const char *usage,
                                const char *byCoordinates)
{
    const QScriptValue first = context->argument(0);
    // The type of the first argument alone picks the branch. An empty string still counts as
    // names; a number, an object that is no array or a missing argument is refused before anything
    // else is read.
    const bool names = first.isString();
    if (!names && !first.isArray())
        return fail(context, QString::fromUtf8(usage));
    const QString name = text(context, 1);
    const Colour c = colourAt(context, 2);
    if (!requireDocument(context, function))
        return QScriptValue(false);
    BuilderCall call = curveCall(name, c);
    if (names) {
        call.text = text(context, 0);
        // Several objects may be involved, so the result is recorded from call.indexTags as they
        // stand after the run, not from call.tag.
        const QString log = runOnIndex(function, call);
        return recordByHandOver(context, call.indexTags, log);
    }
    // In this branch call.text stays unset: the builder works from the numbers alone and looks up
    // no named objects.
    call.numbers = arrayNumbers(context, 0);
    const QString log = runCommand(byCoordinates, call);
    return recordByTag(context, name, call.tag, log);
}

} // namespace

// Takes three coordinates and then the name. It does not go through numberedCurve because it reads
// no colour and is recorded by recordAlways instead of recordByTag.
SCRIPT_FUNCTION(point)
{
    Q_UNUSED(engine);
    if (!numbers(context, 0, 2))
        return fail(context, QStringLiteral("Не хватает параметров для построения точки\nКоманда point. "
                         "Минимальное количество параметров - 3."));
    const QVector<double> v = readNumbers(context, 0, 2);
    const QString name = text(context, 3);
    if (!requireDocument(context, "point"))
        return QScriptValue(false);
    BuilderCall call;
    call.numbers = v;
    call.name = name;
    const QString log = runCommand("point", call);
    return recordAlways(name, call.tag, log);
}

// Arguments 0 to 5 are the two ends, 6 is the name and 7 to 9 the colour.
SCRIPT_FUNCTION(line)
{
    Q_UNUSED(engine);
    return numberedCurve(context, "line", 0, 6,
                         "Не хватает параметров для построения отрезка\nКоманда line. "
                         "Минимальное количество параметров - 6.");
}

// The nine numbers are three points in the order start, end, point on the arc. arc2 takes the same
// count in another order, so swapping the two commands passes the checks here but gives another
// curve.
SCRIPT_FUNCTION(arc)
{
    Q_UNUSED(engine);
    return numberedCurve(context, "arc", 0, 9,
                         "Не хватает параметров для построения дуги\nКоманда arc. Минимальное количество параметров - "
                         "9,среди них - начало дуги, конец дуги, точка на дуге.");
}

// Centre first, then start and end of the arc; the name is argument 9 and the colour 10 to 12, as
// for arc.
SCRIPT_FUNCTION(arc2)
{
    Q_UNUSED(engine);
    return numberedCurve(context, "arc2", 0, 9,
                         "Не хватает параметров для построения дуги\nКоманда arc2. Минимальное количество параметров - "
                         "9,среди них - точка центра дуги, точка начала дуги, точка конца дуги.");
}

SCRIPT_FUNCTION(circle3)
{
    Q_UNUSED(engine);
    return numberedCurve(context, "circle3", 0, 9,
                         "Не хватает параметров для построения окружности по трем точкам\nКоманда circle3. Минимальное "
                         "количество параметров - 9:\nкоординаты 3-х точек, через которые проходит окружность.");
}

// Shares the argument layout of line, but the two points are opposite corners.
SCRIPT_FUNCTION(rectangle)
{
    Q_UNUSED(engine);
    return numberedCurve(context, "rectangle", 0, 6,
                         "Не хватает параметров для построения прямоугольника\nКоманда rectangle. "
                         "Минимальное количество параметров - 6,\nс указанием противоположных углов "
                         "прямоугольника.");
}

// Argument 0 is the plane, 1 to 3 the centre and 4 the diameter, not the radius. That the plane is
// a string is all that is checked here; its value goes on to the command in call.text.
SCRIPT_FUNCTION(circle)
{
    Q_UNUSED(engine);
    return numberedCurve(context, "circle", 1, 4,
                         "Не хватает параметров для построения окружности по плоскости\nКоманда "
                         "circle. Минимальное количество параметров - 5:\nплоскость, в которой лежит "
                         "окружность (xy,xz или yz),\nкоординаты центра окружности и диметр "
                         "окружности.");
}

// The plane comes from a vector instead of a text: centre in 0 to 2, end of the vector in 3 to 5,
// diameter in 6, so the name is argument 7.
SCRIPT_FUNCTION(circle2)
{
    Q_UNUSED(engine);
    return numberedCurve(context, "circle2", 0, 7,
                         "Не хватает параметров для построения окружности по вектору\nКоманда "
                         "circle2. Минимальное количество параметров - 7:\nкоординаты центра "
                         "окружности, координаты конца вектора,\nпостроенного из центра окружности и "
                         "диметр окружности.");
}

SCRIPT_FUNCTION(spline)
{
    Q_UNUSED(engine);
    return namesOrCoordinates(
        context, "spline",
        "Не хватает параметров для построения сплайна\nКоманда spline. Необходимы имена точек, заключенные в кавычки.\n"
        "Также вы можете использовать массив, заполненный координатами\nточек, по которым будет построен сплайн.",
        "splineThroughCoordinates");
}

SCRIPT_FUNCTION(bezier)
{
    Q_UNUSED(engine);
    return namesOrCoordinates(
        context, "bezier",
        "Не хватает параметров для построения кривой Безье\nКоманда bezier. Необходимы имена точек, заключенные в "
        "кавычки.\nТакже вы можете использовать массив, заполненный координатами\nточек, по которым будет построена "
        "кривая.",
        "bezierThroughCoordinates");
}

SCRIPT_FUNCTION(polygon)
{
    Q_UNUSED(engine);
    return namesOrCoordinates(
        context, "polygon",
        "Не хватает параметров для построения контура по точкам\nКоманда polygon. Необходимы имена объектов, "
        "заключенные в кавычки,\nвозможно использование оператора Last\nИли массив точек, по которым будет создан "
        "контур.",
        "polygonThroughCoordinates");
}

// Takes names alone: an array, which polygon accepts, is refused here. Otherwise it follows the
// names branch of namesOrCoordinates.
SCRIPT_FUNCTION(path)
{
    Q_UNUSED(engine);
    if (!context->argument(0).isString())
        return fail(context, QStringLiteral("Не хватает параметров для построения контура\nКоманда path. Необходимы "
                         "имена объектов, заключенные в кавычки."));
    QString names = text(context, 0);
    const QString name = text(context, 1);
    const Colour c = colourAt(context, 2);
    if (!requireDocument(context, "path"))
        return QScriptValue(false);
    BuilderCall call = curveCall(name, c);
    call.text = names;
    const QString log = runOnIndex("path", call);
    return recordByHandOver(context, call.indexTags, log);
}

SCRIPT_FUNCTION(fillet2d)
{
    Q_UNUSED(engine);
    if (!texts(context, 0, 1) || !context->argument(2).isNumber())
        return fail(context, QStringLiteral("Не хватает параметров для скругления отрезков.\nКоманда fillet2d. "
                         "Необходимы имена объектов, заключенные в кавычки\nи радиус скругления."));
    const QString first = text(context, 0), second = text(context, 1);
    const double radius = number(context, 2);
    const QString name = text(context, 3);
    const Colour c = colourAt(context, 4);
    if (!requireDocument(context, "fillet2d"))
        return QScriptValue(false);
    BuilderCall call = curveCall(name, c);
    // This command goes through runCommand and not runOnIndex, so the tags of the script's objects
    // are put into the call by hand, next to the two names.
    call.indexTags = scriptObjectTags();
    call.text = first;
    call.text2 = second;
    call.numbers = {radius};
    const QString log = runCommand("fillet2d", call);
    return recordByTag(context, name, call.tag, log);
}

// Unlike the curves above, the name comes first and denotes an existing object. Six coordinates
// follow in 1 to 6 and the level in 7, so all eight arguments are required.
SCRIPT_FUNCTION(ContactLine)
{
    Q_UNUSED(engine);
    if (!context->argument(0).isString() || !numbers(context, 1, 7))
        return fail(context, QStringLiteral("Не хватает параметров для построения контакта\nКоманда ContactLine. "
                         "Минимальное количество параметров - 8."));
    const int level = integerOr(context, 7, 0);
    // Levels 0, 1 and 2 pass; -1 or 3 ends the call before the document is touched.
    if (level < 0 || level > 2)
        return fail(context, QStringLiteral("Ошибка при выполнении команды ContactLine.\nКонтакт может быть на 0, 1 "
                         "или 2-ом уровне."));
    // Has to come before the lookup, which starts from the document's root().
    if (!requireDocument(context, "ContactLine"))
        return QScriptValue(false);
    const QString name = text(context, 0);
    const TDF_Label object = findObjectInTags(root(), scriptObjectTags(), name);
    // A name not found among the script's objects gives a null label; stopping here keeps it from
    // reaching createContact.
    if (object.IsNull())
        return fail(context, QStringLiteral("Ошибка при выполнении команды ContactLine.\nОбъект с именем %1 не найден.")
                                 .arg(name));
    // Argument 7, the level, is left out, so v holds six values and v[0] is argument 1.
    const QVector<double> v = readNumbers(context, 1, 6);
    // Calls LineCommand directly instead of a registered builder, so there is no tag to record and
    // the macro gets plain true.
    history(LineCommand().createContact(object, v[0], v[1], v[2], v[3], v[4], v[5], level));
    return QScriptValue(true);
}
