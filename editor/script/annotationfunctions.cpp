// Annotation functions: stroke-font texts, linear and radial dimensions and hatches.

#include "editor/script/scriptfunctions.h"
#include "editor/script/scriptsupport.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/macroanalizer.h"

using namespace script;

namespace {

// The common end of an annotation: the colour from argument colour on, the document, then
// the builder its registration names; recorded by tag.
QScriptValue annotation(QScriptContext *context, const char *function, const char *builder, BuilderCall &call,
                        int colour)
{
    // The colour takes three arguments in a row, so each caller passes the index just past its own
    // last argument.
    call.red = byteOr(context, colour);
    call.green = byteOr(context, colour + 1);
    call.blue = byteOr(context, colour + 2);
    if (!requireDocument(context, function))
        return QScriptValue(false);
    // The tag is read only after the builder has run. Zero means there is nothing to show, yet the
    // call still goes through recordByTag with the log, and that result is what the script gets.
    const QString log = runCommand(builder, call);
    if (call.tag != 0)
        macroAnalizer()->showPlacedAnnotation(call.tag);
    return recordByTag(context, call.name, call.tag, log);
}

} // namespace

SCRIPT_FUNCTION(text)
{
    Q_UNUSED(engine);
    // Arguments 0 to 4 are required: the content, then four numbers. Later ones aren't checked
    // here.
    if (!texts(context, 0, 0) || !numbers(context, 1, 4))
        return fail(context, QStringLiteral("Не хватает параметров для создания текста\nКоманда text. Минимальное "
                                            "количество параметров - 5,\nсреди которых содержание, высота шрифта и "
                                            "координаты\nустановки текста"));
    BuilderCall call;
    call.text = text(context, 0);
    call.numbers = readNumbers(context, 1, 4);
    call.name = text(context, 5);
    // The name at argument 5 splits the numbers, so the list has to be joined: arguments 1 to 4
    // come first, then 6 to 8. The colour follows at 9 to 11.
    call.numbers += readNumbers(context, 6, 8);
    return annotation(context, "text", "textThroughCoordinates", call, 9);
}

SCRIPT_FUNCTION(dim)
{
    Q_UNUSED(engine);
    if (!numbers(context, 0, 8))
        return fail(context, QStringLiteral("Не хватает параметров для построения размера\nКоманда dim. Минимальное "
                                            "количество параметров - 9,\nсреди которых первые две точки - "
                                            "расстояние, третья точка -\nместо установки размера."));
    BuilderCall call;
    call.numbers = readNumbers(context, 0, 8);
    call.name = text(context, 9);
    const uchar side = byteOr(context, 10);
    // The builder's order differs from the script's: after the nine coordinates comes argument 11,
    // or 50 when it isn't given, and then the side from argument 10. Swapping them would hand the
    // builder the side in place of that number.
    call.numbers << numberOr(context, 11, 50.0) << side;
    return annotation(context, "dim", "dimThroughCoordinates", call, 12);
}

SCRIPT_FUNCTION(rdim)
{
    Q_UNUSED(engine);
    if (!numbers(context, 0, 5))
        return fail(context, QStringLiteral("Не хватает параметров для построения размера\nКоманда rdim. Минимальное "
                                            "количество параметров - 6,\nсреди которых первые две точки - "
                                            "расстояние."));
    BuilderCall call;
    call.numbers = readNumbers(context, 0, 5);
    call.name = text(context, 6);
    const double angle = numberOr(context, 7, 0.0);
    const uchar side = byteOr(context, 8);
    // Arguments 7, 8 and 9 are stored as 9, 7, 8. A call giving 45 as argument 7 and nothing after
    // it therefore appends 50, 45 and then the side's default behind the six coordinates.
    call.numbers << numberOr(context, 9, 50.0) << angle << side;
    return annotation(context, "rdim", "rdimThroughCoordinates", call, 10);
}

SCRIPT_FUNCTION(hatch)
{
    Q_UNUSED(engine);
    if (!numbers(context, 0, 5))
        return fail(context, QStringLiteral("Не хватает параметров для построения штриховки\nКоманда hatch. "
                                            "Минимальное количество параметров - 6,\nсреди которых первая и вторая "
                                            "точки прямоугольника."));
    BuilderCall call;
    call.numbers = readNumbers(context, 0, 5);
    call.name = text(context, 6);
    // Here the list keeps the script's order. With only the six coordinates and a name, it ends in
    // 30, 100, 1, 1, so the builder finds its options at the same places however many were given.
    call.numbers << numberOr(context, 7, 30.0) << numberOr(context, 8, 100.0) << numberOr(context, 9, 1.0)
                 << integerOr(context, 10, 1);
    return annotation(context, "hatch", "hatchThroughCoordinates", call, 11);
}
