/*
 * Builds closed wires of four straight sides, either from two opposite corners in a plane parallel
 * to two axes or from three points in any plane, and stores them as curve objects. The two wire
 * functions work out the sides and pass them to a common joining step, which reports trouble
 * through a status character. The commands then turn wire and status into an object or a refusal.
 * Status is written only on failure, so callers must set it to 0 first.
 */
#include "editor/modeling/rectanglecommand.h"

#include "editor/modeling/linecommand.h"
#include "editor/modeling/modelcommon.h"

#include <BRepBuilderAPI_MakeWire.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>

using namespace modeling;

namespace {

// Joins the four sides; status 1 when a side is degenerate or the wire fails.
TopoDS_Wire joinSides(const gp_Pnt (&sides)[4][2], char &status)
{
    // The wire grows side by side, so the order of the array matters: a side that touches none of
    // the earlier ones leaves the builder not done. A side may attach to either end of the wire,
    // and its own direction does not matter.
    BRepBuilderAPI_MakeWire wire;
    try {
        for (const auto &side : sides) {
            bool failed = false;
            const TopoDS_Shape edge = makeLineShape(side[0].X(), side[0].Y(), side[0].Z(),
                                                    side[1].X(), side[1].Y(), side[1].Z(), failed);
            if (failed) {
                status = 1;
                return TopoDS_Wire();
            }
            // Every side must meet the sides before it.
            wire.Add(TopoDS::Edge(edge));
            if (!wire.IsDone()) {
                status = 1;
                return TopoDS_Wire();
            }
        }
        return wire.Wire();
    } catch (const Standard_Failure &) {
        status = 1;
        return TopoDS_Wire();
    }
}

QString rectangleLine(int &tag, const TDF_Label &root, const TopoDS_Wire &wire, char status,
                      const QString &parameters, const QString &name, int red, int green,
                      int blue, int selectionMode, int category)
{
    // Status 1 (a side or the wire failed) and status 2 (the corners span no rectangle) get the
    // same text, and tag keeps its value.
    if (status != 0)
        return QStringLiteral("По таким координатам прямоугольник не строим:") + parameters;
    tag = createCurveObject(root, QStringLiteral("Rectangle2"), name, wire, CurveLook::Curve, red,
                            green, blue, selectionMode, category)
              .Tag();
    return QStringLiteral("Построили прямоугольник по координатам:") + parameters;
}

} // namespace

TopoDS_Wire makeRectangleWire(const double &x1, const double &y1, const double &z1,
                              const double &x2, const double &y2, const double &z2,
                              char &status)
{
    // The extents decide the plane: exactly two must exceed t and the third must be below it. An
    // extent equal to t is neither, so it ends in status 2.
    const double dx = std::fabs(x1 - x2), dy = std::fabs(y1 - y2), dz = std::fabs(z1 - z2);
    const double t = 0.07;
    const gp_Pnt p1(x1, y1, z1), p2(x2, y2, z2);
    // An upright rectangle, in the XZ or YZ plane. Corners (0, 0, 0) and (4, 0, 3) run up to (0,
    // 0, 3), across to (4, 0, 3), down to (4, 0, 0) and back to the start. The last side mixes x2,
    // y1 with x1, y2 so that one list serves both planes: whichever coordinate is constant, it
    // joins the two lower corners.
    if (dz > t && ((dx > t && dy < t) || (dx < t && dy > t))) {
        const gp_Pnt sides[4][2] = {{p1, gp_Pnt(x1, y1, z2)},
                                    {gp_Pnt(x1, y1, z2), p2},
                                    {p2, gp_Pnt(x2, y2, z1)},
                                    {gp_Pnt(x2, y1, z1), gp_Pnt(x1, y2, z1)}};
        return joinSides(sides, status);
    }
    // A level rectangle, in the XY plane. Corners (0, 0, 0) and (4, 3, 0) give (0, 0) to (0, 3),
    // then (0, 3) to (4, 3). The third side, (4, 0) to (0, 0), attaches to the start of the wire,
    // and the fourth, (4, 0) to (4, 3), closes it.
    if (dx > t && dy > t && dz < t) {
        const gp_Pnt sides[4][2] = {{p1, gp_Pnt(x1, y2, z2)},
                                    {gp_Pnt(x1, y2, z1), p2},
                                    {gp_Pnt(x2, y1, z1), p1},
                                    {gp_Pnt(x2, y1, z1), gp_Pnt(x2, y2, z1)}};
        return joinSides(sides, status);
    }
    // Reached when the corners differ along all three axes, as (0, 0, 0) and (4, 3, 2) do, or
    // along one at most, as (0, 0, 0) and (5, 0, 0) do.
    status = 2;
    return TopoDS_Wire();
}

TopoDS_Wire makeRectangleWireThreePoints(const double &x1, const double &y1, const double &z1,
                                         const double &x2, const double &y2, const double &z2,
                                         const double &x3, const double &y3, const double &z3,
                                         char &status)
{
    const gp_Pnt p1(x1, y1, z1), p2(x2, y2, z2), p3(x3, y3, z3);
    // P1 and P2 are the ends of a diagonal, and the fourth corner is P3 mirrored through its
    // middle. For (0, 0, 0), (4, 3, 0) and P3 (4, 0, 0) the middle is (2, 1.5, 0) and the corner
    // (0, 3, 0). Opposite sides always come out parallel; the angles are right when P1-P3 is
    // perpendicular to P3-P2, as it is here.
    const gp_Pnt p4 = p3.Mirrored(gp_Pnt((x1 + x2) / 2, (y1 + y2) / 2, (z1 + z2) / 2));
    // The sides go round through P3 and P4, so each starts where the one before it ended.
    const gp_Pnt sides[4][2] = {{p1, p3}, {p3, p2}, {p2, p4}, {p4, p1}};
    return joinSides(sides, status);
}

QString RectangleCommand::createRectangle(int &tag, const TDF_Label &root, const double &x1,
                                          const double &y1, const double &z1, const double &x2,
                                          const double &y2, const double &z2,
                                          const QString &name, const uchar &red,
                                          const uchar &green, const uchar &blue,
                                          const uchar &selectionMode, const uchar &category)
{
    // Composed before the wire is built, because the refusal quotes the same parameters as the
    // success.
    const QString parameters = pointText("1", x1, y1, z1) + ';' + pointText("2", x2, y2, z2) +
                               QStringLiteral(" Имя: ") + name + colourText(red, green, blue);
    char status = 0;
    const TopoDS_Wire wire = makeRectangleWire(x1, y1, z1, x2, y2, z2, status);
    return rectangleLine(tag, root, wire, status, parameters, name, red, green, blue,
                         selectionMode, category);
}

QString RectangleCommand::createRectangleThreePoints(
    int &tag, const TDF_Label &root, const double &x1, const double &y1, const double &z1,
    const double &x2, const double &y2, const double &z2, const double &x3, const double &y3,
    const double &z3, const QString &name, const int &red, const int &green, const int &blue,
    const int &selectionMode, const int &category)
{
    const QString parameters = pointText("1", x1, y1, z1) + ';' + pointText("2", x2, y2, z2) +
                               ';' + pointText("3", x3, y3, z3) + QStringLiteral(" Имя: ") +
                               name + colourText(red, green, blue);
    // Must start at 0: a successful join leaves it alone, and any other value is read as a
    // refusal.
    char status = 0;
    const TopoDS_Wire wire =
        makeRectangleWireThreePoints(x1, y1, z1, x2, y2, z2, x3, y3, z3, status);
    return rectangleLine(tag, root, wire, status, parameters, name, red, green, blue,
                         selectionMode, category);
}
