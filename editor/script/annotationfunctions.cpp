// Annotation functions: stroke-font texts, linear and radial dimensions and hatches.

#include "editor/script/scriptfunctions.h"
#include "editor/script/scriptsupport.h"

#include "editor/drawing/dimensioncommand.h"
#include "editor/drawing/hatchcommand.h"
#include "editor/drawing/textcommand.h"

using namespace script;

SCRIPT_FUNCTION(text)
{
    Q_UNUSED(engine);
    if (!texts(context, 0, 0) || !numbers(context, 1, 4))
        return fail(context, QStringLiteral("Не хватает параметров для создания текста\nКоманда text. Минимальное "
                                            "количество параметров - 5,\nсреди которых содержание, высота шрифта и "
                                            "координаты\nустановки текста"));
    const QString content = text(context, 0);
    const QVector<double> v = readNumbers(context, 1, 4);
    const QString name = text(context, 5);
    const QVector<double> angles = readNumbers(context, 6, 8);
    const uchar r = byteOr(context, 9), g = byteOr(context, 10), b = byteOr(context, 11);
    if (!requireDocument(context, "text"))
        return QScriptValue(false);
    int tag = 0;
    const QString log = TextCommand().createText(tag, root(), content, v[0], v[1], v[2], v[3], name, angles[0],
                                                 angles[1], angles[2], r, g, b, 0);
    return recordByTag(context, name, tag, log);
}

SCRIPT_FUNCTION(dim)
{
    Q_UNUSED(engine);
    if (!numbers(context, 0, 8))
        return fail(context, QStringLiteral("Не хватает параметров для построения размера\nКоманда dim. Минимальное "
                                            "количество параметров - 9,\nсреди которых первые две точки - "
                                            "расстояние, третья точка -\nместо установки размера."));
    const QVector<double> v = readNumbers(context, 0, 8);
    const QString name = text(context, 9);
    const uchar side = byteOr(context, 10);
    const double height = numberOr(context, 11, 50.0);
    const uchar r = byteOr(context, 12), g = byteOr(context, 13), b = byteOr(context, 14);
    if (!requireDocument(context, "dim"))
        return QScriptValue(false);
    int tag = 0;
    const QString log = DimensionCommand().createLinear(tag, root(), v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7],
                                                        v[8], height, side, name, r, g, b);
    return recordByTag(context, name, tag, log);
}

SCRIPT_FUNCTION(rdim)
{
    Q_UNUSED(engine);
    if (!numbers(context, 0, 5))
        return fail(context, QStringLiteral("Не хватает параметров для построения размера\nКоманда rdim. Минимальное "
                                            "количество параметров - 6,\nсреди которых первые две точки - "
                                            "расстояние."));
    const QVector<double> v = readNumbers(context, 0, 5);
    const QString name = text(context, 6);
    const double angle = numberOr(context, 7, 0.0);
    const uchar side = byteOr(context, 8);
    const double height = numberOr(context, 9, 50.0);
    const uchar r = byteOr(context, 10), g = byteOr(context, 11), b = byteOr(context, 12);
    if (!requireDocument(context, "rdim"))
        return QScriptValue(false);
    int tag = 0;
    const QString log = DimensionCommand().createRadial(tag, root(), v[0], v[1], v[2], v[3], v[4], v[5], height,
                                                        name, angle, side, r, g, b);
    return recordByTag(context, name, tag, log);
}

SCRIPT_FUNCTION(hatch)
{
    Q_UNUSED(engine);
    if (!numbers(context, 0, 5))
        return fail(context, QStringLiteral("Не хватает параметров для построения штриховки\nКоманда hatch. "
                                            "Минимальное количество параметров - 6,\nсреди которых первая и вторая "
                                            "точки прямоугольника."));
    const QVector<double> v = readNumbers(context, 0, 5);
    const QString name = text(context, 6);
    const double angle = numberOr(context, 7, 30.0);
    const double spacing = numberOr(context, 8, 100.0);
    const double scale = numberOr(context, 9, 1.0);
    const int kind = integerOr(context, 10, 1);
    const uchar r = byteOr(context, 11), g = byteOr(context, 12), b = byteOr(context, 13);
    if (!requireDocument(context, "hatch"))
        return QScriptValue(false);
    int tag = 0;
    const QString log = HatchCommand().createHatch(root(), tag, v[0], v[1], v[2], v[3], v[4], v[5], name, angle,
                                                   spacing, scale, kind, r, g, b);
    return recordByTag(context, name, tag, log);
}
