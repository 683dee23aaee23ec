#include "editor/modeling/splinecommand.h"
#include "editor/core/inputbounds.h"

#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/modeling/modelcommon.h"
#include "editor/modeling/splinefit.h"

#include <BRep_Tool.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BezierCurve.hxx>
#include <Standard_Failure.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopoDS.hxx>

using namespace modeling;

namespace {

QVector<gp_Pnt> pointsOf(const QVector<double> &xyz)
{
    QVector<gp_Pnt> points;
    for (int i = 0; i + 2 < xyz.size(); i += 3)
        points << gp_Pnt(xyz[i], xyz[i + 1], xyz[i + 2]);
    return points;
}

// What differs between the two kinds of free curves.
struct CurveKind
{
    const char *driver;
    TopoDS_Edge (*make)(const QVector<double> &, bool &, QString *);
    QString built;       // success head, the name follows
    QString failed;      // kernel failure line
    QString notPoint;    // %1: a named object that is no point
    QString noShape;     // %1: a point without a shape
    QString noneFound;   // the names follow
    bool firstNameLeaves; // a used point's first (not last) entry leaves the name list
    int mostPoints;       // the most points handed to the kernel
    QString tooMany;      // the refusal's head before the count
};

// The refusal of more points than the curve takes, or an empty text.
QString pointCountProblem(const CurveKind &kind, int points)
{
    if (points <= kind.mostPoints)
        return QString();
    return inputbounds::tooManyText(kind.tooMany, points, kind.mostPoints);
}

const CurveKind &splineKind()
{
    static const CurveKind kind{
        "Spline", [](const QVector<double> &xyz, bool &failed, QString *refusal) { return makeSplineEdge(xyz, failed, refusal); },
        QStringLiteral("Построили сплайн. Имя: "),
        QStringLiteral("Не удалось построить сплайн. Ошибка системы построения."),
        QStringLiteral("По объекту %1 не можем строить сплайн, т.к. он не является точкой.\n"),
        QStringLiteral("По объекту %1 не может быть построен Сплайн, т.к. в нем не содержится графической информации.\n"),
        QStringLiteral("Сплайн не построен. Объектов с такими именами не существует: "), true,
        inputbounds::kMostSplinePoints, QStringLiteral("Сплайн не построен: слишком много точек")};
    return kind;
}

const CurveKind &bezierKind()
{
    static const CurveKind kind{
        "Bezier", [](const QVector<double> &xyz, bool &failed, QString *) { return makeBezierEdge(xyz, failed); },
        QStringLiteral("Построили кривую Безье. Имя: "),
        QStringLiteral("Не удалось построить кривую Безье. Ошибка системы построения."),
        QStringLiteral("По объекту %1 не можем строить кривую Безье, т.к. он не является точкой.\n"),
        QStringLiteral("По объекту %1 не может быть построена кривая Безье, т.к. в нем не содержится графической информации.\n"),
        QStringLiteral("Кривая Безье не построена. Объектов с такими именами не существует: "), false,
        inputbounds::kMostBezierPoles, QStringLiteral("Кривая Безье не построена: слишком много точек")};
    return kind;
}

QString createFromCoordinates(const CurveKind &kind, int &tag, const TDF_Label &root,
                              const QVector<double> &xyz, const QString &name, int red,
                              int green, int blue, int selectionMode, int category)
{
    const QString tooMany = pointCountProblem(kind, xyz.size() / 3);
    if (!tooMany.isEmpty())
        return tooMany;
    bool failed = false;
    QString refusal;
    const TopoDS_Edge edge = kind.make(xyz, failed, &refusal);
    if (failed)
        return refusal.isEmpty() ? kind.failed : refusal;
    tag = createCurveObject(root, QLatin1String(kind.driver), name, edge, CurveLook::Curve, red,
                            green, blue, selectionMode, category)
              .Tag();
    return kind.built + name;
}

QString createFromPoints(const CurveKind &kind, QStringList &names, const TDF_Label &root,
                         QVector<int> &tags, QString &pointNames, const QString &name, int red,
                         int green, int blue, int selectionMode, int category)
{
    QStringList wanted = splitNames(pointNames);
    wanted.removeDuplicates();
    const QString tooMany = pointCountProblem(kind, wanted.size());
    if (!tooMany.isEmpty())
        return tooMany;
    // The curve follows the order of the names.
    const NamedPoints found = namedPoints(root, tags, wanted, kind.notPoint, kind.noShape);
    const QString &message = found.problems;
    const QVector<TDF_Label> &used = found.objects;
    QVector<double> xyz;
    for (const gp_Pnt &p : found.points)
        xyz << p.X() << p.Y() << p.Z();
    if (used.isEmpty())
        return message.isEmpty() ? kind.noneFound + pointNames : message;
    bool failed = false;
    QString refusal;
    const TopoDS_Edge edge = kind.make(xyz, failed, &refusal);
    if (failed)
        return refusal.isEmpty() ? kind.failed : refusal;
    const TDF_Label curve = createCurveObject(root, QLatin1String(kind.driver), name, edge,
                                              CurveLook::Curve, red, green, blue, selectionMode,
                                              category);
    for (const TDF_Label &point : used) {
        const QString pointName = objectName(point);
        if (kind.firstNameLeaves)
            removeFirstName(names, pointName);
        else
            removeLastName(names, pointName);
        removeFirstTag(tags, point.Tag());
        forgetObject(point);
    }
    tags << curve.Tag();
    names << name;
    return message + kind.built + name;
}

} // namespace

TopoDS_Edge makeSplineEdge(const QVector<double> &xyz, bool &failed, QString *refusal)
{
    const QVector<gp_Pnt> points = pointsOf(xyz);
    if (points.size() < 2 || xyz.size() % 3 != 0 || points.size() > inputbounds::kMostSplinePoints) {
        failed = true;
        return TopoDS_Edge();
    }
    try {
        const splinefit::Approximation approximation = splinefit::approximate(points);
        if (approximation.curve.IsNull()) {
            if (refusal)
                *refusal = approximation.refusal;
            failed = true;
            return TopoDS_Edge();
        }
        const Handle(Geom_BSplineCurve) &curve = approximation.curve;
        // Each inner point is kept at the parameter of its nearest point on the curve,
        // searched near where the approximation placed it.
        QVector<double> params;
        params << curve->FirstParameter();
        if (points.size() > 2)
            params << splinefit::pointParameters(curve, points.mid(1, points.size() - 2),
                                                 approximation.parameters.mid(1, points.size() - 2));
        params << curve->LastParameter();
        return makeCurveEdge(curve, curve->FirstParameter(), curve->LastParameter(), points,
                             params);
    } catch (const Standard_Failure &) {
        failed = true;
        return TopoDS_Edge();
    }
}

TopoDS_Edge makeBezierEdge(const QVector<double> &xyz, bool &failed)
{
    const QVector<gp_Pnt> points = pointsOf(xyz);
    if (points.size() < 2 || xyz.size() % 3 != 0) {
        failed = true;
        return TopoDS_Edge();
    }
    try {
        const Handle(Geom_BezierCurve) curve = new Geom_BezierCurve(splinefit::pointArray(points));
        return makeCurveEdge(curve, curve->FirstParameter(), curve->LastParameter(),
                             {points.first(), points.last()},
                             {curve->FirstParameter(), curve->LastParameter()});
    } catch (const Standard_Failure &) {
        failed = true;
        return TopoDS_Edge();
    }
}

QString SplineCommand::createSplineCoordinates(int &tag, const TDF_Label &root,
                                               const QVector<double> &xyz, const QString &name,
                                               const uchar &red, const uchar &green,
                                               const uchar &blue, const uchar &selectionMode,
                                               const uchar &category)
{
    return createFromCoordinates(splineKind(), tag, root, xyz, name, red, green, blue,
                                 selectionMode, category);
}

QString SplineCommand::createSplinePoints(QStringList &names, const TDF_Label &root,
                                          QVector<int> &tags, QString &pointNames,
                                          const QString &name, const uchar &red,
                                          const uchar &green, const uchar &blue,
                                          const uchar &selectionMode, const uchar &category)
{
    return createFromPoints(splineKind(), names, root, tags, pointNames, name, red, green, blue,
                            selectionMode, category);
}

QString BezierCommand::createBezierCoordinates(int &tag, const TDF_Label &root,
                                               const QVector<double> &xyz, const QString &name,
                                               const uchar &red, const uchar &green,
                                               const uchar &blue, const uchar &selectionMode,
                                               const uchar &category)
{
    return createFromCoordinates(bezierKind(), tag, root, xyz, name, red, green, blue,
                                 selectionMode, category);
}

QString BezierCommand::createBezierPoints(QStringList &names, const TDF_Label &root,
                                          QVector<int> &tags, QString &pointNames,
                                          const QString &name, const uchar &red,
                                          const uchar &green, const uchar &blue,
                                          const uchar &selectionMode, const uchar &category)
{
    return createFromPoints(bezierKind(), names, root, tags, pointNames, name, red, green, blue,
                            selectionMode, category);
}

