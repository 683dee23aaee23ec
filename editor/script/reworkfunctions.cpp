// Functions that rework named bodies or join them: fillet, chamfer, hollowed, pipe,
// sewing, block, the thread body carving and the surface through points.

#include "editor/script/scriptfunctions.h"
#include "editor/script/scriptsupport.h"

using namespace script;

namespace {

// The common course of a function whose builder edits the index: texts in arguments
// 0..textCount-1, a number after them when withNumber, the new name next, the appearance
// after it, then the document test and the builder the function's command registers;
// recorded by hand-over.
QScriptValue handOver(QScriptContext *context, const char *function, int textCount, bool withNumber,
                      const char *usage)
{
    // The bounds are inclusive. For fillet (one text and a number) this tests argument 0 as text
    // and argument 1 as a number; for pipe (two texts, no number) it tests arguments 0 and 1 as
    // texts.
    if (!texts(context, 0, textCount - 1) || (withNumber && !numbers(context, textCount, textCount)))
        return fail(context, QString::fromUtf8(usage));
    QStringList values;
    for (int i = 0; i < textCount; ++i)
        values << text(context, i);
    // Index of the new object's name. With fillet it is 1 + 1 = 2 and the appearance starts at 3;
    // with pipe 2 and 3; with sewing 1 and 2. A change to the leading arguments therefore shifts
    // everything behind them.
    const int next = textCount + (withNumber ? 1 : 0);
    const double value = withNumber ? number(context, textCount) : 0.0;
    const QString name = text(context, next);
    const Appearance a = readAppearanceArguments(context, next + 1);
    // Tested after the arguments, so a wrong call gets its usage text even when no document is
    // open.
    if (!requireDocument(context, function))
        return QScriptValue(false);
    BuilderCall call;
    // value() returns an empty string for an index past the end, so a function with a single text
    // leaves text2 empty; operator[] would not allow that.
    call.text = values.value(0);
    call.text2 = values.value(1);
    // The list holds one number in every case, 0.0 when the function takes none.
    call.numbers = {value};
    call.name = name;
    call.appearance = a;
    // The same string selects the registered command and names the function in the document error,
    // so it must match the command's registration exactly. The tags are read from the call
    // afterwards, which is why the run comes before the recording.
    const QString log = runOnIndex(function, call);
    return recordByHandOver(context, call.indexTags, log);
}

} // namespace

// Arguments in order: the object's name, the radius, the new name, then the appearance from index
// 3. Chamfer and hollowed share this layout, with a depth or a wall thickness as the number.
SCRIPT_FUNCTION(fillet)
{
    Q_UNUSED(engine);
    return handOver(context, "fillet", 1, true,
                    "Не хватает параметров для построения скругления\nКоманда fillet. Необходимо имя объекта, "
                    "заключенное в кавычки,\nа также радиус скругления тела.");
}

SCRIPT_FUNCTION(chamfer)
{
    Q_UNUSED(engine);
    return handOver(context, "chamfer", 1, true,
                    "Не хватает параметров для построения среза\nКоманда chamfer. Необходимо имя объекта, "
                    "заключенное в кавычки,\nа также глубина среза тела.");
}

SCRIPT_FUNCTION(hollowed)
{
    Q_UNUSED(engine);
    return handOver(context, "hollowed", 1, true,
                    "Не хватает параметров для построения впалого тела\nКоманда hollowed. Необходимо имя объекта, "
                    "заключенное в кавычки,\nа также толщина стенок для результирующего тела.");
}

// The order of the two names matters: the guide is argument 0 and goes to call.text, the profile
// is argument 1 and goes to call.text2.
SCRIPT_FUNCTION(pipe)
{
    Q_UNUSED(engine);
    return handOver(context, "pipe", 2, false,
                    "Не хватает параметров для построения трубы\nКоманда pipe. Необходимы имена направляющей и "
                    "образующей, заключенные в кавычки.");
}

// The names of the surfaces share one string argument, which is why the text count is 1; handOver
// passes the string to the builder without splitting it.
SCRIPT_FUNCTION(sewing)
{
    Q_UNUSED(engine);
    return handOver(context, "sewing", 1, false,
                    "Не хватает параметров для сшивания поверхностей\nКоманда sewing. Необходимы имена поверхностей, "
                    "заключенные в кавычки.");
}

// As with sewing, several objects are named in the single string of argument 0, and the new name
// follows at index 1.
SCRIPT_FUNCTION(block)
{
    Q_UNUSED(engine);
    return handOver(context, "block", 1, false,
                    "Не хватает параметров для построения блока\nКоманда block. Необходимы имена объектов, "
                    "заключенные в кавычки.");
}

// Built from eight numbers and not from a named object, so it does not go through handOver. The
// new name is argument 8 and the appearance starts at 9, right behind the numbers.
SCRIPT_FUNCTION(carving)
{
    Q_UNUSED(engine);
    if (!numbers(context, 0, 7))
        return fail(context, QStringLiteral("Не хватает параметров для построения резьбы\nКоманда carving. Минимальное "
                                            "количество параметров - 8,\nначало резьбы, конец и радиусы "
                                            "внутренний/наружный."));
    const QVector<double> v = readNumbers(context, 0, 7);
    const QString name = text(context, 8);
    const Appearance a = readAppearanceArguments(context, 9);
    if (!requireDocument(context, "carving"))
        return QScriptValue(false);
    BuilderCall call;
    call.numbers = v;
    call.name = name;
    call.appearance = a;
    // The command takes no object names, so it runs through runCommand and the result is recorded
    // by its single tag, not by index tags.
    const QString log = runCommand("carving", call);
    return recordByTag(context, name, call.tag, log);
}

SCRIPT_FUNCTION(facefrpoints)
{
    Q_UNUSED(engine);
    // Two forms share this function: a string names existing objects, an array lists points. The
    // type of argument 0 picks the path, and anything else is a usage error.
    const bool named = context->argument(0).isString();
    if (!named && !context->argument(0).isArray())
        return fail(context, QStringLiteral("Не хватает параметров для построения поверхности\nКоманда facefrpoints. "
                                            "Необходимы имена объектов, заключенные в кавычки.\nИли массив точек, по "
                                            "которым будет создана поверхность."));
    // The new name and the appearance sit at the same indexes in both forms, so they are read
    // once, before the paths part.
    const QString name = text(context, 1);
    const Appearance a = readAppearanceArguments(context, 2);
    if (!requireDocument(context, "facefrpoints"))
        return QScriptValue(false);
    if (named) {
        BuilderCall call;
        call.text = text(context, 0);
        call.name = name;
        call.appearance = a;
        const QString log = runOnIndex("facefrpoints", call);
        return recordByHandOver(context, call.indexTags, log);
    }
    // The point form runs a command whose name differs from the script function's. It works on
    // coordinates, so it is recorded by tag, as in carving.
    BuilderCall call;
    call.numbers = arrayNumbers(context, 0);
    call.name = name;
    call.appearance = a;
    const QString log = runCommand("faceThroughCoordinates", call);
    return recordByTag(context, name, call.tag, log);
}

namespace {

// facefrsplines and facefrbeziers: names, the style, the new name, the appearance.
QScriptValue curveFace(QScriptContext *context, const char *function, const char *usage)
{
    // The style is required here, though it stands between the names and the new name; leaving it
    // out gives the usage text and not a default.
    if (!context->argument(0).isString() || !numbers(context, 1, 1))
        return fail(context, QString::fromUtf8(usage));
    QString curves = text(context, 0);
    // The usage texts ask for a level from 1 to 3, which a uchar holds easily.
    const uchar style = uchar(integerOr(context, 1, 0));
    const QString name = text(context, 2);
    const Appearance a = readAppearanceArguments(context, 3);
    if (!requireDocument(context, function))
        return QScriptValue(false);
    BuilderCall call;
    call.text = curves;
    call.style = style;
    call.name = name;
    call.appearance = a;
    // The function name again doubles as the command name, so facefrsplines and facefrbeziers
    // reach different builders through the same code.
    const QString log = runOnIndex(function, call);
    return recordByHandOver(context, call.indexTags, log);
}

} // namespace

// The two to four curves are named together in argument 0; the style is argument 1, the new name
// argument 2, and the appearance starts at 3.
SCRIPT_FUNCTION(facefrsplines)
{
    Q_UNUSED(engine);
    return curveFace(context, "facefrsplines",
                     "Не хватает параметров для построения поверхности\nКоманда facefrsplines. Необходимы имена "
                     "сплайнов, заключенные в кавычки, количество сплайнов - от 2 до 4, можно использовать оператор "
                     "Last для получения последних созданных сплайнов; также необходимо указать вторым параметром "
                     "уровень скругления - число от 1 до 3.");
}

SCRIPT_FUNCTION(facefrbeziers)
{
    Q_UNUSED(engine);
    return curveFace(context, "facefrbeziers",
                     "Не хватает параметров для построения поверхности Безье\nКоманда facefrbeziers. Необходимы имена "
                     "кривых Безье, заключенные в кавычки, количество кривых - от 2 до 4, можно использовать оператор "
                     "Last для получения последних созданных кривых Безье; также необходимо указать вторым параметром "
                     "уровень скругления - число от 1 до 3.");
}
