// Solid functions: boxes, cylinders, spheres, tori, cones and prisms.

#include "editor/script/scriptfunctions.h"
#include "editor/script/scriptsupport.h"

using namespace script;

namespace {

// The common course of a primitive solid: count leading numbers, the name after them, the
// appearance after the name, then the builder its command registers; recorded by tag.
QScriptValue primitive(QScriptContext *context, const char *function, int count, const char *usage)
{
    if (!numbers(context, 0, count - 1))
        return fail(context, QString::fromUtf8(usage));
    BuilderCall call;
    call.numbers = readNumbers(context, 0, count - 1);
    call.name = text(context, count);
    call.appearance = readAppearanceArguments(context, count + 1);
    if (!requireDocument(context, function))
        return QScriptValue(false);
    const QString log = runCommand(function, call);
    return recordByTag(context, call.name, call.tag, log);
}

} // namespace

SCRIPT_FUNCTION(box)
{
    Q_UNUSED(engine);
    return primitive(context, "box", 6,
                     "Не хватает параметров для построения бокса\nКоманда box. Минимальное количество параметров - 6,\n"
                     "с указанием противоположных углов параллелепипеда.");
}

SCRIPT_FUNCTION(cylinder)
{
    Q_UNUSED(engine);
    return primitive(context, "cylinder", 7,
                     "Не хватает параметров для построения цилиндра\nКоманда cylinder. Минимальное количество "
                     "параметров - 7,\nсреди которых координаты начала и конца цилиндра, а также\nего диаметр.");
}

SCRIPT_FUNCTION(sphere)
{
    Q_UNUSED(engine);
    return primitive(context, "sphere", 4,
                     "Не хватает параметров для построения сферы\nКоманда sphere. Минимальное количество параметров - "
                     "4,\nс указанием центра сферы и ее диаметра.");
}

SCRIPT_FUNCTION(torus)
{
    Q_UNUSED(engine);
    return primitive(context, "torus", 8,
                     "Не хватает параметров для построения тора\nКоманда torus. Минимальное количество параметров - 8,\n"
                     "с указанием двух точек тора - координата центра и координата точки на оси,\nдвух диаметров - "
                     "направляющей и образующей окружностей.");
}

SCRIPT_FUNCTION(cone)
{
    Q_UNUSED(engine);
    return primitive(context, "cone", 8,
                     "Не хватает параметров для построения конуса\nКоманда cone. Минимальное количество параметров - 8.");
}

SCRIPT_FUNCTION(prism)
{
    Q_UNUSED(engine);
    if (!context->argument(0).isString() || !numbers(context, 1, 3))
        return fail(context, QStringLiteral("Не хватает параметров для построения призмы\nКоманда prism. Минимальное "
                                            "количество параметров - 4,\nсреди которых - имя объекта и направление "
                                            "вектора призмы."));
    BuilderCall call;
    call.text = text(context, 0);
    call.numbers = readNumbers(context, 1, 3);
    call.name = text(context, 4);
    call.appearance = readAppearanceArguments(context, 5);
    if (!requireDocument(context, "prism"))
        return QScriptValue(false);
    const QString log = runOnIndex("prism", call);
    return recordByHandOver(context, call.indexTags, log);
}

SCRIPT_FUNCTION(changeprism)
{
    Q_UNUSED(engine);
    if (!context->argument(0).isString() || !numbers(context, 1, 3))
        return fail(context, QStringLiteral("Не хватает параметров для изменения призмы\nКоманда changeprism. "
                                            "Минимальное количество параметров - 4,\nсреди которых - имя призмы и новое "
                                            "направление вектора призмы."));
    BuilderCall call;
    call.text = text(context, 0);
    call.numbers = readNumbers(context, 1, 3);
    if (!requireDocument(context, "changeprism"))
        return QScriptValue(false);
    const QString log = runOnIndex("changePrism", call);
    if (!call.done)
        return fail(context, log);
    history(log);
    return QScriptValue(false);
}
