/*
 * Builds full circles as edges, stores them as curve objects and reads a circle's parameters back
 * from an edge. The three-point command goes through makeCircleEdgeThreePoints, which keeps the
 * given points on the edge, while the plane command turns its plane into an axis point and hands
 * over to the axis command, where the size checks are made. The commands return a message for the
 * user and write the tag just on success, so a caller must not read a new tag after a refusal.
 */
#include "editor/modeling/circlecommand.h"

#include "editor/modeling/modelcommon.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <ElCLib.hxx>
#include <GC_MakeCircle.hxx>
#include <Geom_Circle.hxx>
#include <Standard_Failure.hxx>

using namespace modeling;

// When the kernel finds no circle the edge is left as the caller passed it; when it throws, the
// edge is nullified. Both cases give status 1, so test the status before using the edge.
void makeCircleEdgeThreePoints(TopoDS_Edge &edge, const double &x1, const double &y1,
                               const double &z1, const double &x2, const double &y2,
                               const double &z2, const double &x3, const double &y3,
                               const double &z3, char &status)
{
    const gp_Pnt p1(x1, y1, z1), p2(x2, y2, z2), p3(x3, y3, z3);
    try {
        GC_MakeCircle make(p1, p2, p3);
        if (!make.IsDone()) {
            status = 1;
            return;
        }
        const Handle(Geom_Circle) circle = make.Value();
        const gp_Circ c = circle->Circ();
        // The circle starts at the first point, wherever the kernel puts parameter zero, so the
        // seam of the closed edge falls on a point the user gave.
        const double u0 = ElCLib::Parameter(c, p1);
        // ElCLib gives parameters from 0 to 2 pi, which may lie before the start. With u0 = 5.0, a
        // point at 1.0 becomes 1.0 + 6.283 = 7.283, inside the edge's range of 5.0 to 11.283.
        auto after = [&](const gp_Pnt &p) {
            double u = ElCLib::Parameter(c, p);
            while (u < u0)
                u += 2 * M_PI;
            return u;
        };
        // The first point is listed twice because it both opens and closes the edge; the points
        // and parameters must stay paired by position.
        edge = makeCurveEdge(circle, u0, u0 + 2 * M_PI, {p1, p2, p3, p1},
                             {u0, after(p2), after(p3), u0 + 2 * M_PI});
        status = 0;
    } catch (const Standard_Failure &) {
        edge.Nullify();
        status = 1;
    }
}

// The edge must lie on a circle: the adaptor throws for another kind of curve.
gp_Pnt edgeCircleCentre(const TopoDS_Edge &edge)
{
    return BRepAdaptor_Curve(edge).Circle().Location();
}

QVector<double> edgeCircleParameters(const TopoDS_Edge &edge)
{
    const gp_Circ circle = BRepAdaptor_Curve(edge).Circle();
    const gp_Pnt c = circle.Location();
    // The axis direction has length 1, so the point read back passes circleAxisAccepted. A circle
    // of radius 5 about (1, 2, 3) with normal Z gives 1, 2, 3, 1, 2, 4, 10, the order in which
    // createCircleAxis takes its numbers.
    const gp_Pnt a = c.Translated(gp_Vec(circle.Axis().Direction()));
    return {c.X(), c.Y(), c.Z(), a.X(), a.Y(), a.Z(), 2 * circle.Radius()};
}

bool circleDiameterAccepted(double diameter)
{
    // A diameter of exactly 0.001 passes here, while an axis point at exactly that distance is
    // refused below. Zero, negative and NaN diameters are refused.
    return diameter >= SmallestCircleLength;
}

bool circleAxisAccepted(const gp_Pnt &centre, const gp_Pnt &axisPoint)
{
    // An axis point on the centre gives no direction, and gp_Dir throws on a zero vector; this
    // test turns that case away first.
    return centre.Distance(axisPoint) > SmallestCircleLength;
}

QString CircleCommand::createCircleThreePoints(int &tag, const TDF_Label &root,
                                               const double &x1, const double &y1,
                                               const double &z1, const double &x2,
                                               const double &y2, const double &z2,
                                               const double &x3, const double &y3,
                                               const double &z3, const QString &name,
                                               const uchar &red, const uchar &green,
                                               const uchar &blue, const uchar &selectionMode,
                                               const uchar &category)
{
    const QString parameters = pointText("1", x1, y1, z1) + ';' + pointText("2", x2, y2, z2) +
                               ';' + pointText("3", x3, y3, z3) + QStringLiteral(" Имя: ") +
                               name + colourText(red, green, blue);
    TopoDS_Edge edge;
    char status = 0;
    makeCircleEdgeThreePoints(edge, x1, y1, z1, x2, y2, z2, x3, y3, z3, status);
    if (status != 0)
        return QStringLiteral("Не смогли построить окружность. Ошибка системы построения.");
    tag = createCurveObject(root, QStringLiteral("Circle3"), name, edge, CurveLook::Curve, red,
                            green, blue, selectionMode, category)
              .Tag();
    return QStringLiteral("Построили окружность по трем точкам с координатами:") + parameters;
}

QString CircleCommand::createCircleAxis(int &tag, const TDF_Label &root, const double &cx,
                                        const double &cy, const double &cz, const double &ax,
                                        const double &ay, const double &az,
                                        const double &diameter, const QString &name,
                                        const uchar &red, const uchar &green, const uchar &blue,
                                        const uchar &selectionMode, const uchar &category)
{
    // The name is joined on after the numbers are filled in, so a percent sign in it is not taken
    // for a placeholder.
    const QString parameters =
        QStringLiteral(" Центр окр %1 %2 %3 Точка оси %4 %5 %6 Диаметр %7")
            .arg(num(cx), num(cy), num(cz), num(ax), num(ay), num(az), num(diameter)) +
        QStringLiteral(" Имя: ") + name + colourText(red, green, blue);
    const gp_Pnt centre(cx, cy, cz), axisPoint(ax, ay, az);
    if (!circleDiameterAccepted(diameter) || !circleAxisAccepted(centre, axisPoint))
        return QStringLiteral("По таким параметрам окружность не строим:") + parameters;
    TopoDS_Edge edge;
    try {
        // Just the direction to the axis point counts, as gp_Dir normalises it: points 1 and 50
        // away along the same ray give the same circle.
        const gp_Circ circle(gp_Ax2(centre, gp_Dir(gp_Vec(centre, axisPoint))), diameter / 2);
        edge = BRepBuilderAPI_MakeEdge(circle).Edge();
    } catch (const Standard_Failure &) {
        return QStringLiteral("Не смогли построить окружность. Ошибка системы построения.");
    }
    tag = createCurveObject(root, QStringLiteral("Circle2"), name, edge, CurveLook::Curve, red,
                            green, blue, selectionMode, category)
              .Tag();
    return QStringLiteral("Построили окружность по оси:") + parameters;
}

QString CircleCommand::createCirclePlane(int &tag, const TDF_Label &root, const QString &plane,
                                         const double &cx, const double &cy, const double &cz,
                                         const double &diameter, const QString &name,
                                         const uchar &red, const uchar &green,
                                         const uchar &blue, const uchar &selectionMode,
                                         const uchar &category)
{
    // The axis point starts on the centre and moves one unit along the plane's normal, well past
    // the 0.001 limit. Centre (1, 2, 3) with "xz" gives (1, 3, 3).
    double ax = cx, ay = cy, az = cz;
    if (plane == QLatin1String("xy"))
        az += 1.0;
    else if (plane == QLatin1String("xz"))
        ay += 1.0;
    else
        ax += 1.0;
    return createCircleAxis(tag, root, cx, cy, cz, ax, ay, az, diameter, name, red, green, blue,
                            selectionMode, category);
}
