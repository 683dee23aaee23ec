// Solid functions: boxes, cylinders, spheres, tori, cones and prisms.

#include "editor/script/scriptfunctions.h"
#include "editor/script/scriptsupport.h"

#include "editor/modeling/primitivecommands.h"
#include "editor/modeling/prismcommand.h"

using namespace script;

namespace {

// The common course of a primitive solid: count leading numbers, the name after them, the
// appearance after the name, then the builder; recorded by tag.
template <typename Build>
QScriptValue primitive(QScriptContext *context, const char *function, int count, const char *usage, Build build)
{
    if (!numbers(context, 0, count - 1))
        return fail(context, QString::fromUtf8(usage));
    const QVector<double> v = readNumbers(context, 0, count - 1);
    const QString name = text(context, count);
    const ObjectAppearance a = readAppearanceArguments(context, uchar(count + 1));
    if (!requireDocument(context, function))
        return QScriptValue(false);
    int tag = 0;
    const QString log = build(tag, v, name, a);
    return recordByTag(context, name, tag, log);
}

} // namespace

SCRIPT_FUNCTION(box)
{
    Q_UNUSED(engine);
    return primitive(context, "box", 6,
                     "Не хватает параметров для построения бокса\nКоманда box. Минимальное количество параметров - 6,\n"
                     "с указанием противоположных углов параллелепипеда.",
                     [](int &tag, const QVector<double> &v, const QString &name, const ObjectAppearance &a) {
                         return BoxCommand().createBox(tag, root(), v[0], v[1], v[2], v[3], v[4], v[5], name,
                                                       APPEARANCE_VALUES(a));
                     });
}

SCRIPT_FUNCTION(cylinder)
{
    Q_UNUSED(engine);
    return primitive(context, "cylinder", 7,
                     "Не хватает параметров для построения цилиндра\nКоманда cylinder. Минимальное количество "
                     "параметров - 7,\nсреди которых координаты начала и конца цилиндра, а также\nего диаметр.",
                     [](int &tag, const QVector<double> &v, const QString &name, const ObjectAppearance &a) {
                         return CylinderCommand().createCylinder(tag, root(), v[0], v[1], v[2], v[3], v[4], v[5], v[6],
                                                                 name, APPEARANCE_VALUES(a));
                     });
}

SCRIPT_FUNCTION(sphere)
{
    Q_UNUSED(engine);
    return primitive(context, "sphere", 4,
                     "Не хватает параметров для построения сферы\nКоманда sphere. Минимальное количество параметров - "
                     "4,\nс указанием центра сферы и ее диаметра.",
                     [](int &tag, const QVector<double> &v, const QString &name, const ObjectAppearance &a) {
                         return SphereCommand().createSphere(tag, root(), v[0], v[1], v[2], v[3], name,
                                                             APPEARANCE_VALUES(a));
                     });
}

SCRIPT_FUNCTION(torus)
{
    Q_UNUSED(engine);
    return primitive(context, "torus", 8,
                     "Не хватает параметров для построения тора\nКоманда torus. Минимальное количество параметров - 8,\n"
                     "с указанием двух точек тора - координата центра и координата точки на оси,\nдвух диаметров - "
                     "направляющей и образующей окруностей.",
                     [](int &tag, const QVector<double> &v, const QString &name, const ObjectAppearance &a) {
                         return TorusCommand().createTorus(tag, root(), v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7],
                                                           name, APPEARANCE_VALUES(a));
                     });
}

SCRIPT_FUNCTION(cone)
{
    Q_UNUSED(engine);
    return primitive(context, "cone", 8,
                     "Не хватает параметров для построения конуса\nКоманда cone. Минимальное количество параметров - 8.",
                     [](int &tag, const QVector<double> &v, const QString &name, const ObjectAppearance &a) {
                         return ConeCommand().createCone(tag, root(), v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7],
                                                         name, APPEARANCE_VALUES(a));
                     });
}

SCRIPT_FUNCTION(prism)
{
    Q_UNUSED(engine);
    if (!context->argument(0).isString() || !numbers(context, 1, 3))
        return fail(context, QStringLiteral("Не хватает параметров для построения призмы\nКоманда prism. Минимальное "
                                            "количество параметров - 4,\nсреди которых - имя объекта и направление "
                                            "вектора призмы."));
    const QString source = text(context, 0);
    const QVector<double> v = readNumbers(context, 1, 3);
    const QString name = text(context, 4);
    const ObjectAppearance a = readAppearanceArguments(context, 5);
    if (!requireDocument(context, "prism"))
        return QScriptValue(false);
    QVector<int> copy = scriptObjectTags();
    const QString log = PrismCommand().createPrism(scriptObjectNames(), root(), copy, source, v[0], v[1], v[2], name,
                                                   APPEARANCE_VALUES(a));
    return recordByHandOver(context, copy, log);
}

SCRIPT_FUNCTION(changeprism)
{
    Q_UNUSED(engine);
    if (!context->argument(0).isString() || !numbers(context, 1, 3))
        return fail(context, QStringLiteral("Не хватает параметров для изменения призмы\nКоманда changeprism. "
                                            "Минимальное количество параметров - 4,\nсреди которых - имя призмы и новое "
                                            "направление вектора призмы."));
    const QString name = text(context, 0);
    const QVector<double> v = readNumbers(context, 1, 3);
    if (!requireDocument(context, "changeprism"))
        return QScriptValue(false);
    bool done = false;
    const QString log = PrismCommand().changePrism(scriptObjectTags(), root(), name, v[0], v[1], v[2], done);
    if (!done)
        return fail(context, log);
    history(log);
    return QScriptValue(false);
}
