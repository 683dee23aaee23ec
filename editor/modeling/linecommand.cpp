/*
 * Makes straight edges and stores them, either as a new "Line" object or as a contact edge of an
 * existing object. The coordinates pass through makeLineShape, which turns coincident points into
 * a failure flag before makeSegmentEdge and makeLineEdge build the edge. Both commands look at
 * that flag before they store a shape.
 */
#include "editor/modeling/linecommand.h"

#include "editor/core/objectlayout.h"
#include "editor/modeling/modelcommon.h"

#include <Geom_Line.hxx>

using namespace modeling;

void makeLineEdge(TopoDS_Edge &edge, const gp_Pnt &p1, const gp_Pnt &p2, const double &length)
{
    // gp_Dir has length 1, so a parameter on the line is a distance from p1. For (0,0,0) and
    // (3,4,0) the range is 0 to 5 and p2 lies at 5; length therefore has to be the distance
    // between the points.
    const Handle(Geom_Line) line = new Geom_Line(p1, gp_Dir(gp_Vec(p1, p2)));
    edge = makeCurveEdge(line, 0.0, length, {p1, p2}, {0.0, length});
}

void makeSegmentEdge(TopoDS_Edge &edge, const gp_Pnt &p1, const gp_Pnt &p2)
{
    makeLineEdge(edge, p1, p2, p1.Distance(p2));
}

TopoDS_Shape makeLineShape(const double &x1, const double &y1, const double &z1,
                           const double &x2, const double &y2, const double &z2, bool &failed)
{
    const gp_Pnt p1(x1, y1, z1), p2(x2, y2, z2);
    // Tested first because gp_Dir cannot be made from a null vector. No tolerance is applied: only
    // a distance of exactly 0 is refused.
    if (p1.Distance(p2) <= 0.0) {
        failed = true;
        return TopoDS_Shape();
    }
    TopoDS_Edge edge;
    makeSegmentEdge(edge, p1, p2);
    return edge;
}

QString LineCommand::createLine(int &tag, const TDF_Label &root, const double &x1,
                                const double &y1, const double &z1, const double &x2,
                                const double &y2, const double &z2, const QString &name,
                                const uchar &red, const uchar &green, const uchar &blue,
                                const uchar &selectionMode, const uchar &category)
{
    const QString parameters = pointText("1", x1, y1, z1) + ';' + pointText("2", x2, y2, z2) +
                               QStringLiteral(" Имя: ") + name + colourText(red, green, blue);
    bool failed = false;
    const TopoDS_Shape edge = makeLineShape(x1, y1, z1, x2, y2, z2, failed);
    if (failed)
        return QStringLiteral("По таким координатам отрезок не строим:") + parameters;
    // Reached only with a real edge, so a refused line adds no object and leaves tag as it was.
    tag = createCurveObject(root, QStringLiteral("Line"), name, edge, CurveLook::Curve, red,
                            green, blue, selectionMode, category)
              .Tag();
    return QStringLiteral("Построили отрезок по координатам:") + parameters;
}

QString LineCommand::createContact(const TDF_Label &object, const double &x1, const double &y1,
                                   const double &z1, const double &x2, const double &y2,
                                   const double &z2, const int &index)
{
    objectChild(object, {ObjectPath::Attributes, ObjectPath::ContactEdges, index}, true);
    bool failed = false;
    const TopoDS_Shape edge = makeLineShape(x1, y1, z1, x2, y2, z2, failed);
    if (failed)
        return QStringLiteral("Неверные координаты контакта. Ничего не построили");
    setContactEdge(object, index, edge);
    return QStringLiteral("Построили контакт %1 %2 %3; %4 %5 %6.")
        .arg(num(x1), num(y1), num(z1), num(x2), num(y2), num(z2));
}
