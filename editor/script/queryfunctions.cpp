// Query functions: distances and angles from coordinates, measures, points and extents of
// named objects, their kind and the stored segments of contours.

#include "editor/script/measurecommand.h"
#include "editor/script/scriptfunctions.h"
#include "editor/script/scriptsupport.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/objectgeometry.h"
#include "editor/core/objectqueries.h"

#include <cmath>

using namespace script;

namespace {

// The first steps of every query by name: the usage test, then the document test.
bool nameQuery(QScriptContext *context, const char *function, const char *usage)
{
    // An absent argument is undefined and fails this test too. In either failing case the script
    // error is already raised when false comes back, so a caller only has to return. The usage
    // texts are narrow literals with Cyrillic letters, hence fromUtf8.
    if (!context->argument(0).isString()) {
        context->throwError(QString::fromUtf8(usage));
        return false;
    }
    return requireDocument(context, function);
}

// Keeps the order of the list: {x1, y1, z1, x2, y2, z2} fills indexes 0 to 5 of a script array of
// length 6.
QScriptValue numberArray(QScriptEngine *engine, std::initializer_list<double> values)
{
    QScriptValue array = engine->newArray(uint(values.size()));
    quint32 i = 0;
    for (const double value : values)
        array.setProperty(i++, value);
    return array;
}

using Measure = double (MeasureCommand::*)(const QString &, const TDF_Label &);
// The shared body of length, area and volume, which differ in the member pointer and the texts
// they pass. An empty string from measureProblem means that the object can be measured.
QScriptValue measure(QScriptContext *context, const char *function, const char *usage, Measure operation)
{
    if (!nameQuery(context, function, usage))
        return QScriptValue(false);
    // A name that names nothing has no measure: 0 would read as an empty body.
    const QString problem = MeasureCommand().measureProblem(text(context, 0), root());
    if (!problem.isEmpty())
        return fail(context, problem);
    // This is a second temporary MeasureCommand, so nothing found by the problem test is carried
    // over; the name is resolved again from the same text and root.
    return QScriptValue((MeasureCommand().*operation)(text(context, 0), root()));
}

using PointList = QString (MeasureCommand::*)(const QString &, const TDF_Label &, QScriptValue &, bool &);
// The operation answers in three ways: it fills the array through the reference, sets the flag,
// and returns a text. The flag alone decides the outcome, so an empty array without the flag is a
// valid answer, and on failure the array is dropped in favour of the error.
QScriptValue pointList(QScriptContext *context, QScriptEngine *engine, const char *function, const char *usage,
                       PointList operation)
{
    if (!nameQuery(context, function, usage))
        return QScriptValue(false);
    QScriptValue points = engine->newArray();
    bool failed = false;
    const QString error = (MeasureCommand().*operation)(text(context, 0), root(), points, failed);
    return failed ? fail(context, error) : points;
}

} // namespace

SCRIPT_FUNCTION(distance)
{
    Q_UNUSED(engine);
    // The six arguments are two points, x, y, z each: distance(0, 0, 0, 3, 4, 0) gives sqrt(9 + 16
    // + 0) = 5. It is plain arithmetic on the arguments and needs no document.
    const QVector<double> v = readNumbers(context, 0, 5);
    return QScriptValue(std::sqrt((v[3] - v[0]) * (v[3] - v[0]) + (v[4] - v[1]) * (v[4] - v[1])
                                  + (v[5] - v[2]) * (v[5] - v[2])));
}

SCRIPT_FUNCTION(angle)
{
    Q_UNUSED(engine);
    // Nine numbers, arguments 0 to 8, go to the facade in the order given; no object is named and
    // no document test is made here.
    const QVector<double> v = readNumbers(context, 0, 8);
    return QScriptValue(macroAnalizer()->measureAngle(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], true));
}

SCRIPT_FUNCTION(intpoint)
{
    // Two names are needed, so nameQuery, which looks at argument 0 alone, does not fit. The order
    // of its tests is kept: usage first, then the document.
    if (!texts(context, 0, 1))
        return fail(context, QStringLiteral("Не хватает параметров для вычисления точек пересечения\nКоманда intpoint. "
                                            "Необходимы имена 2-х объектов, заключенные в кавычки."));
    if (!requireDocument(context, "intpoint"))
        return QScriptValue(false);
    QScriptValue points = engine->newArray();
    bool failed = false;
    // The contract is the one pointList relies on: the points arrive through the reference, and
    // the returned text matters only when the flag is set.
    const QString error = MeasureCommand().intersectionPoints(text(context, 0), text(context, 1), root(), points, failed);
    return failed ? fail(context, error) : points;
}

// The name passed here appears in the no-document error, and the usage text is shown when argument
// 0 is not a string.
SCRIPT_FUNCTION(length)
{
    Q_UNUSED(engine);
    return measure(context, "length",
                   "Не хватает параметров для вычисления длины граней\nКоманда length. Необходимо указать имя объекта.",
                   &MeasureCommand::length);
}

SCRIPT_FUNCTION(area)
{
    Q_UNUSED(engine);
    return measure(context, "area",
                   "Не хватает параметров для вычисления площади тела\nКоманда area. Необходимо указать имя объекта.",
                   &MeasureCommand::area);
}

SCRIPT_FUNCTION(volume)
{
    Q_UNUSED(engine);
    return measure(context, "volume",
                   "Не хватает параметров для вычисления объема тела\nКоманда volume. Необходимо указать имя объекта.",
                   &MeasureCommand::volume);
}

SCRIPT_FUNCTION(getlinegeo)
{
    if (!nameQuery(context, "getlinegeo",
                   "Не хватает параметров для получения координат линии\nКоманда getlinegeo. Необходимо указать имя "
                   "линии."))
        return QScriptValue(false);
    // The six values are filled by reference and reach the macro as one flat array: the first
    // point at indexes 0 to 2, the second at 3 to 5. They are not returned when the flag reports a
    // failure.
    double x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
    bool failed = false;
    const QString error = MeasureCommand().lineGeometry(text(context, 0), root(), x1, y1, z1, x2, y2, z2, failed);
    return failed ? fail(context, error) : numberArray(engine, {x1, y1, z1, x2, y2, z2});
}

// The layout of the returned array is decided by the MeasureCommand method, since pointList passes
// it on unchanged.
SCRIPT_FUNCTION(getcontrolpnts)
{
    return pointList(context, engine, "getcontrolpnts",
                     "Не хватает параметров для получения контрольных точек объекта\nКоманда getcontrolpnts. "
                     "Необходимо указать имя объекта.",
                     &MeasureCommand::controlPoints);
}

// The spelling is part of the macro language: it stands in the handler's name and in the error
// texts, so correcting it would break macros that call it.
SCRIPT_FUNCTION(getcirlecenter)
{
    return pointList(context, engine, "getcirlecenter",
                     "Не хватает параметров для получения центра окружности\nКоманда getcirlecenter. Необходимо "
                     "указать имя объекта.",
                     &MeasureCommand::circleCentre);
}

SCRIPT_FUNCTION(getgabarit)
{
    if (!nameQuery(context, "getgabarit",
                   "Не хватает параметров для получения габаритов тела\nКоманда getgabarit. Необходимо указать имя "
                   "объекта."))
        return QScriptValue(false);
    // The result has the same flat layout as in getlinegeo, with the two triples bounding the
    // object along x, y and z.
    double x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
    bool failed = false;
    const QString error = MeasureCommand().boundingBox(text(context, 0), root(), x1, y1, z1, x2, y2, z2, failed);
    return failed ? fail(context, error) : numberArray(engine, {x1, y1, z1, x2, y2, z2});
}

SCRIPT_FUNCTION(driver)
{
    Q_UNUSED(engine);
    if (!nameQuery(context, "driver",
                   "Не хватает имени объекта для получения драйвера\nКоманда driver. Минимальное количество "
                   "параметров - 1."))
        return QScriptValue(false);
    // The lookup's result goes to the macro as it is; no failure is raised after the two tests in
    // nameQuery.
    return QScriptValue(driverOfObject(root(), text(context, 0)));
}

SCRIPT_FUNCTION(DumpPath)
{
    if (!nameQuery(context, "DumpPath",
                   "Не хватает имени контура для его дампа\nКоманда DumpPath. Минимальное количество параметров - 1."))
        return QScriptValue(false);
    // The segments come in a QHash, whose iteration order is unspecified. A macro should find a
    // segment by its key and not by its position; no segments give an empty array.
    const QHash<QString, QVector<double>> segments = dumpPath(root(), text(context, 0));
    QScriptValue outer = engine->newArray(uint(segments.size()));
    quint32 index = 0;
    for (auto it = segments.constBegin(); it != segments.constEnd(); ++it) {
        // One slot more than there are numbers, because the key takes index 0. A segment "a" with
        // the numbers 5, 6, 7 becomes ["a", 5, 6, 7], so number i sits at index i + 1.
        QScriptValue inner = engine->newArray(uint(it.value().size() + 1));
        inner.setProperty(0, it.key());
        for (int i = 0; i < it.value().size(); ++i)
            inner.setProperty(quint32(i + 1), it.value().at(i));
        outer.setProperty(index++, inner);
    }
    return outer;
}
