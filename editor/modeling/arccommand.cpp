/*
 * Turns three points, or a centre and two points, into a circular arc edge and stores it as a
 * curve object under a given document label. Each command formats its coordinates for the reply,
 * calls its edge builder and reads back a status: 0 means the edge is ready, 1 means two input
 * points coincide, 2 means the geometry could not be built. Only status 0 goes on to create the
 * object and write the tag, so a failed command leaves the caller's tag unchanged.
 */
#include "editor/modeling/arccommand.h"

#include "editor/modeling/modelcommon.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <ElCLib.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GC_MakeCircle.hxx>
#include <Geom_Circle.hxx>
#include <Standard_Failure.hxx>
#include <gce_MakeCirc.hxx>

using namespace modeling;

namespace {

// Compares coordinates exactly, with no tolerance. Points that differ by a tiny amount pass this
// test and are left to the circle construction to accept or refuse.
bool anyCoincide(const gp_Pnt &a, const gp_Pnt &b, const gp_Pnt &c)
{
    auto same = [](const gp_Pnt &p, const gp_Pnt &q) {
        return p.X() == q.X() && p.Y() == q.Y() && p.Z() == q.Z();
    };
    return same(a, b) || same(b, c) || same(a, c);
}

// The parameter of p on the circle in [from, from + 2 pi).
double parameterAfter(const gp_Circ &circle, const gp_Pnt &p, double from)
{
    double u = ElCLib::Parameter(circle, p);
    // With from = 6, a raw parameter of 1 becomes about 7.28, so a point reached after crossing
    // the circle's zero angle still sorts after the start. A value equal to from is kept as it is.
    while (u < from)
        u += 2 * M_PI;
    while (u >= from + 2 * M_PI)
        u -= 2 * M_PI;
    return u;
}

QString arcParameters(double x1, double y1, double z1, double x2, double y2, double z2,
                      double x3, double y3, double z3, const QString &name)
{
    return pointText("1", x1, y1, z1) + ';' + pointText("2", x2, y2, z2) + ';' +
           pointText("3", x3, y3, z3) + QStringLiteral(" Имя: ") + name;
}

} // namespace

// The second point is the far end of the arc and the third is the one it passes through. Status 1
// returns before edge is touched.
void makeArcEdgeThreePoints(TopoDS_Edge &edge, const double &x1, const double &y1,
                            const double &z1, const double &x2, const double &y2,
                            const double &z2, const double &x3, const double &y3,
                            const double &z3, char &status)
{
    const gp_Pnt start(x1, y1, z1), end(x2, y2, z2), onArc(x3, y3, z3);
    if (anyCoincide(start, end, onArc)) {
        status = 1;
        return;
    }
    try {
        // The points go in travel order, start, onArc, end, which orients the circle so that its
        // parameter grows from start through onArc to end.
        gce_MakeCirc make(start, onArc, end);
        if (!make.IsDone()) {
            status = 2;
            return;
        }
        const gp_Circ circle = make.Value();
        const double u0 = ElCLib::Parameter(circle, start);
        // Both later parameters are measured from u0, giving u0 < u1 < u2. The upper bound may
        // exceed 2 pi, which a periodic circle allows.
        const double u1 = parameterAfter(circle, onArc, u0);
        const double u2 = parameterAfter(circle, end, u0);
        // Points and parameters are listed in the same order, so each point sits at the index of
        // its own parameter.
        edge = makeCurveEdge(new Geom_Circle(circle), u0, u2, {start, onArc, end}, {u0, u1, u2});
        status = 0;
    } catch (const Standard_Failure &) {
        // An exception may arrive after edge was assigned, so it is cleared to keep a failed call
        // from handing back a shape.
        edge.Nullify();
        status = 2;
    }
}

void makeArcEdgeCentre(TopoDS_Edge &edge, const double &cx, const double &cy, const double &cz,
                       const double &x1, const double &y1, const double &z1, const double &x2,
                       const double &y2, const double &z2, char &status)
{
    const gp_Pnt centre(cx, cy, cz), start(x1, y1, z1), end(x2, y2, z2);
    if (anyCoincide(centre, start, end)) {
        status = 1;
        return;
    }
    try {
        // Reflecting end through the centre gives the opposite end of a diameter. For centre
        // (0,0,0), start (1,0,0) and end (0,1,0) it is (0,-1,0), and the three points fix a circle
        // of radius 1 around that centre.
        const gp_Pnt mirrored(2 * cx - x2, 2 * cy - y2, 2 * cz - z2);
        GC_MakeCircle circle(mirrored, start, end);
        if (!circle.IsDone()) {
            status = 2;
            return;
        }
        // The circle runs mirrored, start, end, so following its direction from start reaches end
        // without passing the mirrored point. In the example that is the quarter turn, not the
        // three quarters.
        GC_MakeArcOfCircle arc(circle.Value()->Circ(), start, end, Standard_True);
        if (!arc.IsDone()) {
            status = 2;
            return;
        }
        BRepBuilderAPI_MakeEdge make(arc.Value());
        if (!make.IsDone()) {
            status = 2;
            return;
        }
        edge = make.Edge();
        status = 0;
    } catch (const Standard_Failure &) {
        edge.Nullify();
        status = 2;
    }
}

QString ArcCommand::createArcThreePoints(int &tag, const TDF_Label &root, const double &x1,
                                         const double &y1, const double &z1, const double &x2,
                                         const double &y2, const double &z2, const double &x3,
                                         const double &y3, const double &z3,
                                         const QString &name, const uchar &red,
                                         const uchar &green, const uchar &blue,
                                         const uchar &selectionMode, const uchar &category)
{
    const QString parameters = arcParameters(x1, y1, z1, x2, y2, z2, x3, y3, z3, name);
    TopoDS_Edge edge;
    char status = 0;
    makeArcEdgeThreePoints(edge, x1, y1, z1, x2, y2, z2, x3, y3, z3, status);
    if (status == 1)
        return QStringLiteral("По таким координатам дугу не строим:") + parameters;
    if (status != 0)
        return QStringLiteral("Не удалось построить дугу. Ошибка системы построения.");
    // Reached only with a finished edge, since both failure statuses have already returned.
    tag = createCurveObject(root, QStringLiteral("Arc"), name, edge, CurveLook::Curve, red, green,
                            blue, selectionMode, category)
              .Tag();
    return QStringLiteral("Построили дугу по трем точкам с координатами:") + parameters;
}

// Here the first point is the centre, the second the start and the third the end, unlike the
// three-point command, where the third lies between the other two.
QString ArcCommand::createArcCentre(int &tag, const TDF_Label &root, const double &x1,
                                    const double &y1, const double &z1, const double &x2,
                                    const double &y2, const double &z2, const double &x3,
                                    const double &y3, const double &z3, const QString &name,
                                    const uchar &red, const uchar &green, const uchar &blue,
                                    const uchar &selectionMode, const uchar &category)
{
    const QString parameters = arcParameters(x1, y1, z1, x2, y2, z2, x3, y3, z3, name);
    TopoDS_Edge edge;
    char status = 0;
    makeArcEdgeCentre(edge, x1, y1, z1, x2, y2, z2, x3, y3, z3, status);
    if (status == 1)
        return QStringLiteral("По таким координатам дугу не строим:") + parameters;
    if (status != 0)
        return QStringLiteral("Не удалось построить дугу с заданием центра. Ошибка системы построения.");
    tag = createCurveObject(root, QStringLiteral("Arc2"), name, edge, CurveLook::Curve, red,
                            green, blue, selectionMode, category)
              .Tag();
    return QStringLiteral("Построили дугу по центру с координатами:") + parameters;
}
