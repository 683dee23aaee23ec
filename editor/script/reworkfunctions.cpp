// Functions that rework named bodies or join them: fillet, chamfer, hollowed, pipe,
// sewing, block, the thread body carving and the surface through points.

#include "editor/script/scriptfunctions.h"
#include "editor/script/scriptsupport.h"

#include "editor/modeling/blockcommand.h"
#include "editor/modeling/facecommand.h"
#include "editor/modeling/pipecommand.h"
#include "editor/modeling/solidedgecommands.h"

#include <functional>

using namespace script;

namespace {

// The builder of a hand-over function: the index's names, a copy of its tags, the texts
// and number read, the new name and the appearance; returns the log line.
using HandOverBuild = std::function<QString(QVector<int> &copy, const QStringList &texts, double value,
                                            const QString &name, const ObjectAppearance &a)>;

// The common course of a function whose builder edits the index: texts in arguments
// 0..textCount-1, a number after them when withNumber, the new name next, the appearance
// after it, then the document test and the builder; recorded by hand-over.
QScriptValue handOver(QScriptContext *context, const char *function, int textCount, bool withNumber,
                      const char *usage, const HandOverBuild &build)
{
    if (!texts(context, 0, textCount - 1) || (withNumber && !numbers(context, textCount, textCount)))
        return fail(context, QString::fromUtf8(usage));
    QStringList values;
    for (int i = 0; i < textCount; ++i)
        values << text(context, i);
    const int next = textCount + (withNumber ? 1 : 0);
    const double value = withNumber ? number(context, textCount) : 0.0;
    const QString name = text(context, next);
    const ObjectAppearance a = readAppearanceArguments(context, uchar(next + 1));
    if (!requireDocument(context, function))
        return QScriptValue(false);
    QVector<int> copy = scriptObjectTags();
    const QString log = build(copy, values, value, name, a);
    return recordByHandOver(context, copy, log);
}

} // namespace

SCRIPT_FUNCTION(fillet)
{
    Q_UNUSED(engine);
    return handOver(context, "fillet", 1, true,
                    "Не хватает параметров для построения скругления\nКоманда fillet. Необходимо имя объекта, "
                    "заключенное в кавычки,\nа также радиус скругления тела.",
                    [](QVector<int> &copy, const QStringList &t, double v, const QString &name, const ObjectAppearance &a) {
                        return FilletCommand().createFillet(scriptObjectNames(), root(), copy, t[0], v, name,
                                                            APPEARANCE_VALUES(a));
                    });
}

SCRIPT_FUNCTION(chamfer)
{
    Q_UNUSED(engine);
    return handOver(context, "chamfer", 1, true,
                    "Не хватает параметров для построения среза\nКоманда chamfer. Необходимо имя объекта, "
                    "заключенное в кавычки,\nа также глубина среза тела.",
                    [](QVector<int> &copy, const QStringList &t, double v, const QString &name, const ObjectAppearance &a) {
                        return ChamferCommand().createChamfer(scriptObjectNames(), root(), copy, t[0], v, name,
                                                              APPEARANCE_VALUES(a));
                    });
}

SCRIPT_FUNCTION(hollowed)
{
    Q_UNUSED(engine);
    return handOver(context, "hollowed", 1, true,
                    "Не хватает параметров для построения впалого тела\nКоманда hollowed. Необходимо имя объекта, "
                    "заключенное в кавычки,\nа также толщина стенок для результирующего тела.",
                    [](QVector<int> &copy, const QStringList &t, double v, const QString &name, const ObjectAppearance &a) {
                        return HollowedCommand().createHollowed(scriptObjectNames(), root(), copy, t[0], v, name,
                                                                APPEARANCE_VALUES(a));
                    });
}

SCRIPT_FUNCTION(pipe)
{
    Q_UNUSED(engine);
    return handOver(context, "pipe", 2, false,
                    "Не хватает параметров для построения трубы\nКоманда pipe. Необходимы имена направляющей и "
                    "образующей, заключенные в кавычки.",
                    [](QVector<int> &copy, const QStringList &t, double, const QString &name, const ObjectAppearance &a) {
                        return PipeCommand().createPipe(scriptObjectNames(), root(), copy, t[0], t[1], name,
                                                        APPEARANCE_VALUES(a));
                    });
}

SCRIPT_FUNCTION(sewing)
{
    Q_UNUSED(engine);
    return handOver(context, "sewing", 1, false,
                    "Не хватает параметров для сшивания поверхностей\nКоманда sewing. Необходимы имена поверхностей, "
                    "заключенные в кавычки.",
                    [](QVector<int> &copy, const QStringList &t, double, const QString &name, const ObjectAppearance &a) {
                        return SewingCommand().sewFaces(scriptObjectNames(), root(), copy, t[0], name,
                                                        APPEARANCE_VALUES(a));
                    });
}

SCRIPT_FUNCTION(block)
{
    Q_UNUSED(engine);
    return handOver(context, "block", 1, false,
                    "Не хватает параметров для построения блока\nКоманда block. Необходимы имена объектов, "
                    "заключенные в кавычки.",
                    [](QVector<int> &copy, const QStringList &t, double, const QString &name, const ObjectAppearance &a) {
                        return BlockCommand().createBlock(scriptObjectNames(), root(), copy, t[0], name,
                                                          APPEARANCE_VALUES(a));
                    });
}

SCRIPT_FUNCTION(carving)
{
    Q_UNUSED(engine);
    if (!numbers(context, 0, 7))
        return fail(context, QStringLiteral("Не хватает параметров для построения резьбы\nКоманда carving. Минимальное "
                                            "количество параметров - 8,\nначало резьбы, конец и радиусы "
                                            "внутренний/наружный."));
    const QVector<double> v = readNumbers(context, 0, 7);
    const QString name = text(context, 8);
    const ObjectAppearance a = readAppearanceArguments(context, 9);
    if (!requireDocument(context, "carving"))
        return QScriptValue(false);
    int tag = 0;
    const QString log = CarvingCommand().createCarving(tag, root(), v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7],
                                                       name, APPEARANCE_VALUES(a));
    return recordByTag(context, name, tag, log);
}

SCRIPT_FUNCTION(facefrpoints)
{
    Q_UNUSED(engine);
    const bool named = context->argument(0).isString();
    if (!named && !context->argument(0).isArray())
        return fail(context, QStringLiteral("Не хватает параметров для построения поверхности\nКоманда facefrpoints. "
                                            "Необходимы имена объектов, заключенные в кавычки.\nИли массив точек, по "
                                            "которым будет создана поверхность."));
    const QString name = text(context, 1);
    const ObjectAppearance a = readAppearanceArguments(context, 2);
    if (!requireDocument(context, "facefrpoints"))
        return QScriptValue(false);
    if (named) {
        QString points = text(context, 0);
        QVector<int> copy = scriptObjectTags();
        const QString log =
            FaceCommand().createFacePoints(scriptObjectNames(), root(), copy, points, name, APPEARANCE_VALUES(a));
        return recordByHandOver(context, copy, log);
    }
    int tag = 0;
    const QString log = FaceCommand().createFaceCoordinates(tag, root(), arrayNumbers(context, 0), name,
                                                            APPEARANCE_VALUES(a));
    return recordByTag(context, name, tag, log);
}

namespace {

using CurveFace = QString (FaceCommand::*)(QStringList &, const TDF_Label &, QVector<int> &, QString &, const uchar &,
                                           const QString &, MODELING_APPEARANCE_PARAMS);

// facefrsplines and facefrbeziers: names, the style, the new name, the appearance.
QScriptValue curveFace(QScriptContext *context, const char *function, const char *usage, CurveFace build)
{
    if (!context->argument(0).isString() || !numbers(context, 1, 1))
        return fail(context, QString::fromUtf8(usage));
    QString curves = text(context, 0);
    const uchar style = uchar(integerOr(context, 1, 0));
    const QString name = text(context, 2);
    const ObjectAppearance a = readAppearanceArguments(context, 3);
    if (!requireDocument(context, function))
        return QScriptValue(false);
    QVector<int> copy = scriptObjectTags();
    const QString log = (FaceCommand().*build)(scriptObjectNames(), root(), copy, curves, style, name,
                                               APPEARANCE_VALUES(a));
    return recordByHandOver(context, copy, log);
}

} // namespace

SCRIPT_FUNCTION(facefrsplines)
{
    Q_UNUSED(engine);
    return curveFace(context, "facefrsplines",
                     "Не хватает параметров для построения поверхности\nКоманда facefrsplines. Необходимы имена "
                     "сплайнов, заключенные в кавычки, количество сплайнов - от 2 до 4, можно использовать оператор "
                     "Last для получения последних созданных сплайнов; также необходимо указать вторым параметром "
                     "уровень скругления - число от 1 до 3.",
                     &FaceCommand::createFaceSplines);
}

SCRIPT_FUNCTION(facefrbeziers)
{
    Q_UNUSED(engine);
    return curveFace(context, "facefrbeziers",
                     "Не хватает параметров для построения поверхности Безье\nКоманда facefrbeziers. Необходимы имена "
                     "кривых Безье, заключенные в кавычки, количество кривых - от 2 до 4, можно использовать оператор "
                     "Last для получения последних созданных кривых Безье; также необходимо указать вторым параметром "
                     "уровень скругления - число от 1 до 3.",
                     &FaceCommand::createFaceBeziers);
}
