/*
 * Lets the user edit a stored shape through the few numbers that define it. A dialog's constructor
 * reads points and diameters out of the stored shape into property widgets; its buildShape turns
 * the widgets' values into a new shape, or returns false with a text for the user. The two share
 * m_points and m_diameters, where a kind leaves the slots it does not need null.
 * makeShapeEditDialog picks the class by driver name and tests the shape's form first, because the
 * constructors cast shapes and index vertices without tests of their own. With no widget changed,
 * buildShape returns true and leaves its shape argument untouched.
 */
#include "editor/dialogs/shapeeditdialogs.h"

#include "editor/core/objectgeometry.h"
#include "editor/core/objectlayout.h"
#include "editor/dialogs/propertywidgets.h"
#include "editor/modeling/arccommand.h"
#include "editor/modeling/circlecommand.h"
#include "editor/modeling/linecommand.h"
#include "editor/modeling/primitivecommands.h"
#include "editor/modeling/rectanglecommand.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Circ.hxx>
#include <gp_Cone.hxx>
#include <gp_Cylinder.hxx>
#include <gp_Sphere.hxx>
#include <gp_Torus.hxx>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// The smallest positive normal double, about 2.2e-308, so comparing with it rejects in effect only
// coinciding points. gp_Dir throws on a vector this short, which the comparison in axisBetween
// prevents.
constexpr double SmallestLength = std::numeric_limits<double>::min();

gp_Pnt pointOf(const XYZWidget *widget)
{
    double x = 0, y = 0, z = 0;
    widget->values(x, y, z);
    return gp_Pnt(x, y, z);
}

// Vertex k (from 1) of the vertices met by an explorer.
gp_Pnt vertexAt(const QVector<double> &coordinates, int k)
{
    // Three values per vertex: k = 3 gives i = 6 and reads positions 6, 7 and 8. The caller must
    // know that the list holds at least 3 * k values.
    const int i = 3 * (k - 1);
    return gp_Pnt(coordinates[i], coordinates[i + 1], coordinates[i + 2]);
}

// The titles are Cyrillic literals, so they have to be decoded as UTF-8. The widget is made
// without a parent; each caller hands it on to addPropertyWidget.
XYZWidget *pointWidget(const gp_Pnt &p, const char *title)
{
    return new XYZWidget(p.X(), p.Y(), p.Z(), QString::fromUtf8(title));
}

// Takes the member arrays whole and skips null slots, so the same test serves a line with two
// points and a cone with two points and two diameters.
bool anyChanged(XYZWidget *const points[3], DiamWidget *const diameters[2])
{
    for (int i = 0; i < 3; ++i)
        if (points[i] && points[i]->isChanged())
            return true;
    for (int i = 0; i < 2; ++i)
        if (diameters[i] && diameters[i]->isChanged())
            return true;
    return false;
}

// The last face of the shape whose surface is of the type (placement applied).
TopoDS_Face lastFaceOfType(const TopoDS_Shape &shape, GeomAbs_SurfaceType type)
{
    // Stays null when no face matches; hasSurface relies on that to tell whether a dialog can be
    // opened at all.
    TopoDS_Face found;
    for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
        const TopoDS_Face face = TopoDS::Face(it.Current());
        // Standard_True limits the adaptor to the face's own parameter range. The type would be
        // the same without it, but the constructors that read end points from the range need it.
        if (BRepAdaptor_Surface(face, Standard_True).GetType() == type)
            found = face;
    }
    return found;
}

// The nearest point of the axis line to p.
gp_Pnt onAxis(const gp_Ax1 &axis, const gp_Pnt &p)
{
    // d has unit length, so the dot product is the signed distance of p along the axis. For an
    // axis through the origin along Z and p = (3, 4, 10) it is 10, which gives (0, 0, 10).
    const gp_XYZ d = axis.Direction().XYZ();
    return gp_Pnt(axis.Location().XYZ() + d * (p.XYZ() - axis.Location().XYZ()).Dot(d));
}

// The placement from p1 towards p2 with the height between them; false when they coincide.
bool axisBetween(const gp_Pnt &p1, const gp_Pnt &p2, gp_Ax2 &axis, double &height, QString &failure)
{
    // The height is written even when the points are refused; the axis is written only on success.
    height = p1.Distance(p2);
    if (height <= SmallestLength) {
        failure = QStringLiteral("Точки оси совпадают.");
        return false;
    }
    // Only the main direction is given, and gp_Ax2 chooses the X direction itself. That is enough
    // for solids of revolution, where X decides no more than where the seam lies.
    axis = gp_Ax2(p1, gp_Dir(gp_Vec(p1, p2)));
    return true;
}

// Gives the failure text for a curve, not a window title. The kind is put into the middle of the
// sentence, so it must be passed in the accusative, as "дугу" is.
QString curveTitle(const char *kind)
{
    return QStringLiteral("Через эти точки %1 не построить.").arg(QString::fromUtf8(kind));
}

// The curve builders that take three points and report by a status (0 built).
using ThreePointEdgeBuilder = void (*)(TopoDS_Edge &, const double &, const double &, const double &, const double &,
                                       const double &, const double &, const double &, const double &, const double &,
                                       char &);

// Hands the points to the builder in widget order, so each dialog must fill m_points in the order
// its builder expects. All three slots must be set.
bool buildThreePointEdge(XYZWidget *const points[3], ThreePointEdgeBuilder build, TopoDS_Shape &shape)
{
    const gp_Pnt a = pointOf(points[0]), b = pointOf(points[1]), c = pointOf(points[2]);
    TopoDS_Edge edge;
    // Starts at 0, the value for success, so a builder that leaves it alone counts as having
    // built; the test for a null edge below covers the case where nothing came out.
    char status = 0;
    build(edge, a.X(), a.Y(), a.Z(), b.X(), b.Y(), b.Z(), c.X(), c.Y(), c.Z(), status);
    // Assigned even when the build failed, so the caller must go by the returned bool and not by
    // the shape.
    shape = edge;
    return status == 0 && !edge.IsNull();
}

} // namespace

// ---- point and curves ---------------------------------------------------------------

PointEditWDialog::PointEditWDialog(const TDF_Label &object) : EditWDialogBase(object)
{
    m_points[0] = pointWidget(BRep_Tool::Pnt(TopoDS::Vertex(objectShape(object))), "Координаты точки:");
    addPropertyWidget(m_points[0]);
    finishWindow(false, false, QStringLiteral(":/Brelvik/Create2D/Resurs/2Dpoint.png"), QStringLiteral("Точка (Point)"));
}

// Has no failure text to give, since any three coordinates make a vertex.
bool PointEditWDialog::buildShape(TopoDS_Shape &shape, QString &)
{
    if (!m_points[0]->isChanged())
        return true;
    TopoDS_Vertex vertex;
    // 1e-7 is the vertex's tolerance, the same value as the kernel's usual confusion distance.
    BRep_Builder().MakeVertex(vertex, pointOf(m_points[0]), 1e-7);
    shape = vertex;
    return true;
}

LineEditWDialog::LineEditWDialog(const TDF_Label &object) : EditWDialogBase(object)
{
    gp_Pnt first, last;
    edgeEndPoints(TopoDS::Edge(objectShape(object)), first, last);
    m_points[0] = pointWidget(first, "Координаты первой точки:");
    m_points[1] = pointWidget(last, "Координаты второй точки:");
    addPropertyWidget(m_points[0]);
    addPropertyWidget(m_points[1]);
    finishWindow(true, false, QStringLiteral(":/Brelvik/Create2D/Resurs/2Dline.png"), QStringLiteral("Отрезок (Line)"));
}

// Rebuilds through makeLineShape, which reports coinciding ends by its last argument; a null shape
// is treated as the same failure.
bool LineEditWDialog::buildShape(TopoDS_Shape &shape, QString &failure)
{
    if (!anyChanged(m_points, m_diameters))
        return true;
    const gp_Pnt p1 = pointOf(m_points[0]), p2 = pointOf(m_points[1]);
    bool failed = false;
    shape = makeLineShape(p1.X(), p1.Y(), p1.Z(), p2.X(), p2.Y(), p2.Z(), failed);
    if (failed || shape.IsNull()) {
        failure = QStringLiteral("Начало и конец отрезка совпадают.");
        return false;
    }
    return true;
}

// The stored edge carries three vertices in the order start, point on the arc, end, while the
// widgets show start, end, point on the arc. Hence the indices 1, 3, 2. The widget order is also
// the argument order for makeArcEdgeThreePoints, so changing one means changing the other.
ArcEditWDialog::ArcEditWDialog(const TDF_Label &object) : EditWDialogBase(object)
{
    const QVector<double> v = vertexCoordinates(objectShape(object));
    m_points[0] = pointWidget(vertexAt(v, 1), "Начало дуги:");
    m_points[1] = pointWidget(vertexAt(v, 3), "Конец дуги:");
    m_points[2] = pointWidget(vertexAt(v, 2), "Точка на дуге:");
    for (XYZWidget *w : m_points)
        addPropertyWidget(w);
    finishWindow(true, false, QStringLiteral(":/Brelvik/Create2D/Resurs/2Darc.png"), QStringLiteral("Дуга (Arc)"));
}

bool ArcEditWDialog::buildShape(TopoDS_Shape &shape, QString &failure)
{
    if (!anyChanged(m_points, m_diameters))
        return true;
    // The text is set before the build because buildThreePointEdge reports no reason. It stays set
    // after a success too, so only the return value tells the outcome.
    failure = curveTitle("дугу");
    return buildThreePointEdge(m_points, makeArcEdgeThreePoints, shape);
}

// The centre is not among the vertices and is worked out from the edge's circle, so two vertices
// are enough here. They are read in reverse: vertex 2 is shown as the start and vertex 1 as the
// end, and makeArcEdgeCentre gets centre, start, end.
Arc2EditWDialog::Arc2EditWDialog(const TDF_Label &object) : EditWDialogBase(object)
{
    const TopoDS_Shape stored = objectShape(object);
    const QVector<double> v = vertexCoordinates(stored);
    m_points[0] = pointWidget(edgeCircleCentre(TopoDS::Edge(stored)), "Центр дуги:");
    m_points[1] = pointWidget(vertexAt(v, 2), "Начало дуги:");
    m_points[2] = pointWidget(vertexAt(v, 1), "Конец дуги:");
    for (XYZWidget *w : m_points)
        addPropertyWidget(w);
    finishWindow(true, false, QStringLiteral(":/Brelvik/Create2D/Resurs/2Darccenter.png"),
                 QStringLiteral("Дуга с заданием центра (Arc2)"));
}

bool Arc2EditWDialog::buildShape(TopoDS_Shape &shape, QString &failure)
{
    if (!anyChanged(m_points, m_diameters))
        return true;
    failure = QStringLiteral("По этому центру и этим точкам дугу не построить.");
    return buildThreePointEdge(m_points, makeArcEdgeCentre, shape);
}

// edgeCircleParameters gives a flat list that vertexAt can read as well: positions 0..2 are the
// centre, 3..5 a point on the axis and 6 the diameter.
Circle2EditWDialog::Circle2EditWDialog(const TDF_Label &object) : EditWDialogBase(object)
{
    const QVector<double> v = edgeCircleParameters(TopoDS::Edge(objectShape(object)));
    m_points[0] = pointWidget(vertexAt(v, 1), "Координаты центра окружности:");
    m_points[1] = pointWidget(vertexAt(v, 2), "Координаты точки на оси:");
    m_diameters[0] = new DiamWidget(v.value(6), QStringLiteral("Диаметр окружности:"));
    addPropertyWidget(m_points[0]);
    addPropertyWidget(m_points[1]);
    addPropertyWidget(m_diameters[0]);
    finishWindow(true, false, QStringLiteral(":/Brelvik/Create2D/Resurs/2Dcirclepointvector.png"),
                 QStringLiteral("Окружность2 (Circle2)"));
}

// The axis runs from the centre to the second point, so moving only one of them tilts the circle
// as well.
bool Circle2EditWDialog::buildShape(TopoDS_Shape &shape, QString &failure)
{
    if (!anyChanged(m_points, m_diameters))
        return true;
    const gp_Pnt c = pointOf(m_points[0]), a = pointOf(m_points[1]);
    // Must come before the gp_Dir below, which throws when the two points coincide.
    if (!circleAxisAccepted(c, a)) {
        failure = QStringLiteral("Точка на оси совпадает с центром.");
        return false;
    }
    if (!circleDiameterAccepted(m_diameters[0]->value())) {
        failure = QStringLiteral("Диаметр окружности должен быть больше нуля.");
        return false;
    }
    // The widget holds a diameter and gp_Circ takes a radius: 50 typed gives a radius of 25.
    const gp_Circ circle(gp_Ax2(c, gp_Dir(gp_Vec(c, a))), m_diameters[0]->value() / 2);
    shape = BRepBuilderAPI_MakeEdge(circle).Edge();
    return true;
}

// Unlike the three-point arc, the vertices are shown in their stored order, so widget k holds
// vertex k + 1 and goes to the builder in that place.
Circle3EditWDialog::Circle3EditWDialog(const TDF_Label &object) : EditWDialogBase(object)
{
    const QVector<double> v = vertexCoordinates(objectShape(object));
    m_points[0] = pointWidget(vertexAt(v, 1), "Начало окружности:");
    m_points[1] = pointWidget(vertexAt(v, 2), "Конец окружности:");
    m_points[2] = pointWidget(vertexAt(v, 3), "Точка на окружности:");
    for (XYZWidget *w : m_points)
        addPropertyWidget(w);
    finishWindow(true, false, QStringLiteral(":/Brelvik/Create2D/Resurs/2Dcircle3.png"),
                 QStringLiteral("Окружность3 (Circle3)"));
}

bool Circle3EditWDialog::buildShape(TopoDS_Shape &shape, QString &failure)
{
    if (!anyChanged(m_points, m_diameters))
        return true;
    failure = curveTitle("окружность");
    return buildThreePointEdge(m_points, makeCircleEdgeThreePoints, shape);
}

// Vertices 1 and 4 of the stored order serve as the opposite corners, which is why the kind table
// asks for a wire with at least four vertices.
RectangleEditWDialog::RectangleEditWDialog(const TDF_Label &object) : EditWDialogBase(object)
{
    const QVector<double> v = vertexCoordinates(objectShape(object));
    m_points[0] = pointWidget(vertexAt(v, 1), "Координаты первой точки:");
    m_points[1] = pointWidget(vertexAt(v, 4), "Координаты второй точки:");
    addPropertyWidget(m_points[0]);
    addPropertyWidget(m_points[1]);
    finishWindow(true, false, QStringLiteral(":/Primitives/Resurs/Primitives/rectangle2.png"),
                 QStringLiteral("Прямоугольник (Rectangle2)"));
}

bool RectangleEditWDialog::buildShape(TopoDS_Shape &shape, QString &failure)
{
    if (!anyChanged(m_points, m_diameters))
        return true;
    const gp_Pnt p1 = pointOf(m_points[0]), p2 = pointOf(m_points[1]);
    char status = 0;
    const TopoDS_Wire wire = makeRectangleWire(p1.X(), p1.Y(), p1.Z(), p2.X(), p2.Y(), p2.Z(), status);
    // Two corners fix a rectangle only in a plane parallel to a coordinate plane: (0, 0, 5) and
    // (10, 20, 5) share z and span 10 by 20. The builder's status or a null wire reports corners
    // that do not fit this.
    if (status != 0 || wire.IsNull()) {
        failure = QStringLiteral("Углы прямоугольника должны различаться двумя координатами и совпадать третьей.");
        return false;
    }
    shape = wire;
    return true;
}

// Adds no property widgets and does not read the shape, so this kind puts no demand on the shape's
// form in the kind table.
PathEditWDialog::PathEditWDialog(const TDF_Label &object) : EditWDialogBase(object)
{
    finishWindow(true, false, QStringLiteral(":/Tools/Resurs/tools/Path.png"), QStringLiteral("Контур (Path)"));
}

bool PathEditWDialog::buildShape(TopoDS_Shape &, QString &)
{
    return true; // the contour is edited by its own command
}

// ---- solids -------------------------------------------------------------------------

BoxEditWDialog::BoxEditWDialog(const TDF_Label &object) : EditWDialogBase(object)
{
    // The lowest and the highest corner, whatever the order of the vertices.
    const QVector<double> v = vertexCoordinates(objectShape(object));
    // Both corners start at vertex 1, so the loop begins with the second vertex and a list of one
    // vertex would leave them equal.
    gp_Pnt low = vertexAt(v, 1), high = low;
    for (int k = 2; 3 * k <= v.size(); ++k) {
        const gp_Pnt p = vertexAt(v, k);
        // One smaller coordinate is enough to replace low, and one larger to replace high. With
        // edges along the axes the true lowest corner is always taken when met and never replaced,
        // since no vertex is below it in any coordinate; the same holds for the highest. From (0,
        // 0, 30), the vertex (0, 0, 0) becomes low, (0, 20, 30) becomes high and (10, 20, 30) then
        // replaces it for good.
        if (p.X() < low.X() || p.Y() < low.Y() || p.Z() < low.Z())
            low = p;
        else if (p.X() > high.X() || p.Y() > high.Y() || p.Z() > high.Z())
            high = p;
    }
    m_points[0] = pointWidget(low, "Координаты первой точки:");
    m_points[1] = pointWidget(high, "Координаты второй точки:");
    addPropertyWidget(m_points[0]);
    addPropertyWidget(m_points[1]);
    finishWindow(true, true, QStringLiteral(":/Primitives/Resurs/Primitives/box2points.png"),
                 QStringLiteral("Параллелепипед (Box)"));
}

bool BoxEditWDialog::buildShape(TopoDS_Shape &shape, QString &failure)
{
    if (!anyChanged(m_points, m_diameters))
        return true;
    const gp_Pnt p1 = pointOf(m_points[0]), p2 = pointOf(m_points[1]);
    // A corner that shares a coordinate with the other makes no box; the user is told
    // rather than the box being thickened by a unit behind his back.
    const double tolerance = 1e-7;
    // The absolute difference is compared because the corners may be typed in either order; the
    // box maker accepts any two opposite corners. Without this test it would throw on a flat box.
    if (std::fabs(p1.X() - p2.X()) <= tolerance || std::fabs(p1.Y() - p2.Y()) <= tolerance
        || std::fabs(p1.Z() - p2.Z()) <= tolerance) {
        failure = QStringLiteral("Углы параллелепипеда должны различаться всеми тремя координатами.");
        return false;
    }
    shape = BRepPrimAPI_MakeBox(p1, p2).Shape();
    return true;
}

// The first point is the origin of the cylinder's own placement. The second comes from the point
// at the end of the face's range, moved onto the axis: for radius 5 and height 30 along Z from the
// origin, (5, 0, 30) becomes (0, 0, 30).
CylinderEditWDialog::CylinderEditWDialog(const TDF_Label &object) : EditWDialogBase(object)
{
    // Limiting the surface to the face is essential here: a cylindrical surface by itself is
    // endless along its axis, and its last V would give no usable end point.
    const BRepAdaptor_Surface surface(lastFaceOfType(objectShape(object), GeomAbs_Cylinder), Standard_True);
    const gp_Cylinder cylinder = surface.Cylinder();
    const gp_Pnt origin = cylinder.Location();
    const gp_Pnt far = onAxis(cylinder.Axis(), surface.Value(surface.LastUParameter(), surface.LastVParameter()));
    m_points[0] = pointWidget(origin, "Координаты первой точки:");
    m_points[1] = pointWidget(far, "Координаты второй точки:");
    m_diameters[0] = new DiamWidget(2 * cylinder.Radius(), QStringLiteral("Диаметр цилиндра:"));
    addPropertyWidget(m_points[0]);
    addPropertyWidget(m_points[1]);
    addPropertyWidget(m_diameters[0]);
    finishWindow(true, true, QStringLiteral(":/Primitives/Resurs/Primitives/cylinderpointvector.png"),
                 QStringLiteral("Цилиндр (Cylinder)"));
}

bool CylinderEditWDialog::buildShape(TopoDS_Shape &shape, QString &failure)
{
    if (!anyChanged(m_points, m_diameters))
        return true;
    gp_Ax2 axis;
    double height = 0;
    // Runs first because it fills both axis and height, and sets its own failure text when the
    // points coincide.
    if (!axisBetween(pointOf(m_points[0]), pointOf(m_points[1]), axis, height, failure))
        return false;
    if (!cylinderLengthAccepted(height)) {
        failure = QStringLiteral("Точки оси совпадают.");
        return false;
    }
    // Set ahead of the test, so it replaces nothing that is still needed: the earlier failures
    // have already returned.
    failure = QStringLiteral("Диаметр цилиндра должен быть больше нуля.");
    if (!cylinderLengthAccepted(m_diameters[0]->value()))
        return false;
    shape = BRepPrimAPI_MakeCylinder(axis, m_diameters[0]->value() / 2, height).Shape();
    return true;
}

// The V parameter of a cone runs along its slanted side, so the end points are found by moving
// points of the surface onto the axis. The distance from each point to its image is the radius at
// that end: 5 and 2 show as diameters 10 and 4.
ConeEditWDialog::ConeEditWDialog(const TDF_Label &object) : EditWDialogBase(object)
{
    const BRepAdaptor_Surface surface(lastFaceOfType(objectShape(object), GeomAbs_Cone), Standard_True);
    const gp_Ax1 axis = surface.Cone().Axis();
    // The two points are taken at opposite ends of U as well as V; U does not matter, because
    // turning about the axis changes neither the projection nor the distance.
    const gp_Pnt pa = surface.Value(surface.FirstUParameter(), surface.FirstVParameter());
    const gp_Pnt pb = surface.Value(surface.LastUParameter(), surface.LastVParameter());
    const gp_Pnt qa = onAxis(axis, pa), qb = onAxis(axis, pb);
    m_points[0] = pointWidget(qa, "Координаты первой точки:");
    m_points[1] = pointWidget(qb, "Координаты второй точки:");
    m_diameters[0] = new DiamWidget(2 * pa.Distance(qa), QStringLiteral("Диаметр 1:"));
    m_diameters[1] = new DiamWidget(2 * pb.Distance(qb), QStringLiteral("Диаметр 2:"));
    addPropertyWidget(m_points[0]);
    addPropertyWidget(m_points[1]);
    addPropertyWidget(m_diameters[0]);
    addPropertyWidget(m_diameters[1]);
    finishWindow(true, true, QStringLiteral(":/Primitives/Resurs/Primitives/conepointvector.png"),
                 QStringLiteral("Конус (Cone)"));
}

bool ConeEditWDialog::buildShape(TopoDS_Shape &shape, QString &failure)
{
    if (!anyChanged(m_points, m_diameters))
        return true;
    gp_Ax2 axis;
    double height = 0;
    if (!axisBetween(pointOf(m_points[0]), pointOf(m_points[1]), axis, height, failure))
        return false;
    failure = QStringLiteral("Диаметры конуса должны различаться.");
    // Equal diameters describe a cylinder, which the kernel's cone maker refuses. One diameter may
    // be 0, which gives a pointed cone.
    if (std::fabs(m_diameters[0]->value() - m_diameters[1]->value()) <= 1e-7)
        return false;
    shape = BRepPrimAPI_MakeCone(axis, m_diameters[0]->value() / 2, m_diameters[1]->value() / 2, height).Shape();
    return true;
}

// Centre and radius come from the underlying sphere and not from the face's bounds, so the face's
// extent has no influence on the numbers shown.
SphereEditWDialog::SphereEditWDialog(const TDF_Label &object) : EditWDialogBase(object)
{
    const BRepAdaptor_Surface surface(lastFaceOfType(objectShape(object), GeomAbs_Sphere), Standard_True);
    const gp_Sphere sphere = surface.Sphere();
    m_points[0] = pointWidget(sphere.Location(), "Центр сферы:");
    m_diameters[0] = new DiamWidget(2 * sphere.Radius(), QStringLiteral("Диаметр сферы:"));
    addPropertyWidget(m_points[0]);
    addPropertyWidget(m_diameters[0]);
    finishWindow(true, true, QStringLiteral(":/Primitives/Resurs/Primitives/spherepoint.png"),
                 QStringLiteral("Сфера (Sphere)"));
}

bool SphereEditWDialog::buildShape(TopoDS_Shape &shape, QString &failure)
{
    if (!anyChanged(m_points, m_diameters))
        return true;
    failure = QStringLiteral("Диаметр сферы должен быть больше нуля.");
    // Tested against exactly 0, so every positive diameter goes on to the kernel.
    if (m_diameters[0]->value() <= 0.0)
        return false;
    shape = BRepPrimAPI_MakeSphere(pointOf(m_points[0]), m_diameters[0]->value() / 2).Shape();
    return true;
}

// A torus stores a direction but no second point, so one is made a unit away from the centre: for
// a centre at (0, 0, 0) and an axis along Z it is (0, 0, 1).
TorusEditWDialog::TorusEditWDialog(const TDF_Label &object) : EditWDialogBase(object)
{
    const BRepAdaptor_Surface surface(lastFaceOfType(objectShape(object), GeomAbs_Torus), Standard_True);
    const gp_Torus torus = surface.Torus();
    const gp_Pnt centre = torus.Location();
    m_points[0] = pointWidget(centre, "Координаты центра:");
    m_points[1] = pointWidget(centre.Translated(gp_Vec(torus.Axis().Direction())), "Координаты точки на оси:");
    m_diameters[0] = new DiamWidget(2 * torus.MajorRadius(), QStringLiteral("Диаметр направляющей:"));
    m_diameters[1] = new DiamWidget(2 * torus.MinorRadius(), QStringLiteral("Диаметр образующей:"));
    addPropertyWidget(m_points[0]);
    addPropertyWidget(m_points[1]);
    addPropertyWidget(m_diameters[0]);
    addPropertyWidget(m_diameters[1]);
    finishWindow(true, true, QStringLiteral(":/Primitives/Resurs/Primitives/toruspointvector.png"),
                 QStringLiteral("Тор (Torus)"));
}

// Only the direction between the two points counts. The length is needed for the call to
// axisBetween and is not used afterwards, so typing (0, 0, 7) instead of (0, 0, 1) gives the same
// torus.
bool TorusEditWDialog::buildShape(TopoDS_Shape &shape, QString &failure)
{
    if (!anyChanged(m_points, m_diameters))
        return true;
    gp_Ax2 axis;
    double length = 0;
    if (!axisBetween(pointOf(m_points[0]), pointOf(m_points[1]), axis, length, failure))
        return false;
    failure = QStringLiteral("Диаметр образующей должен быть больше нуля и меньше диаметра направляющей.");
    // A tube as wide as its guide circle or wider would run into itself at the centre. The two
    // conditions together also force the guide diameter above 0. Diameters 40 and 10 pass and
    // become radii 20 and 5.
    if (m_diameters[1]->value() <= 0.0 || m_diameters[1]->value() >= m_diameters[0]->value())
        return false;
    shape = BRepPrimAPI_MakeTorus(axis, m_diameters[0]->value() / 2, m_diameters[1]->value() / 2).Shape();
    return true;
}

// ---- choice by kind -----------------------------------------------------------------

namespace {

int vertexCount(const TopoDS_Shape &shape)
{
    return vertexCoordinates(shape).size() / 3;
}

// Must not be called on a null shape, since ShapeType reads the underlying data. Passing 0 for the
// vertices accepts any edge, as Circle2 does.
bool isEdge(const TopoDS_Shape &shape, int vertices)
{
    return shape.ShapeType() == TopAbs_EDGE && vertexCount(shape) >= vertices;
}

// Ensures that the constructor will find a face of this type; asking an adaptor for a surface of
// another type throws.
bool hasSurface(const TopoDS_Shape &shape, GeomAbs_SurfaceType type)
{
    return !lastFaceOfType(shape, type).IsNull();
}

// A constructor has no address, so this gives each class a plain function of one signature that
// the kind table can store.
template <class Dialog> EditWDialogBase *make(const TDF_Label &object)
{
    return new Dialog(object);
}

} // namespace

// To add a kind, give it a row whose test covers everything its constructor reads without
// checking, such as the highest vertex index.
EditWDialogBase *makeShapeEditDialog(const TDF_Label &object, const QString &driver)
{
    struct Kind
    {
        const char *driver;
        std::function<bool(const TopoDS_Shape &)> fits;
        EditWDialogBase *(*make)(const TDF_Label &);
    };
    // Built once, on the first call. The driver names differ from row to row, so the order of the
    // rows does not matter.
    static const Kind kinds[] = {
        {"Point", [](const TopoDS_Shape &s) { return s.ShapeType() == TopAbs_VERTEX; }, &make<PointEditWDialog>},
        {"Line", [](const TopoDS_Shape &s) { return isEdge(s, 2); }, &make<LineEditWDialog>},
        {"Arc", [](const TopoDS_Shape &s) { return isEdge(s, 3); }, &make<ArcEditWDialog>},
        {"Arc2", [](const TopoDS_Shape &s) { return isEdge(s, 2); }, &make<Arc2EditWDialog>},
        {"Circle2", [](const TopoDS_Shape &s) { return isEdge(s, 0); }, &make<Circle2EditWDialog>},
        {"Circle3", [](const TopoDS_Shape &s) { return isEdge(s, 3); }, &make<Circle3EditWDialog>},
        {"Rectangle2", [](const TopoDS_Shape &s) { return s.ShapeType() == TopAbs_WIRE && vertexCount(s) >= 4; },
         &make<RectangleEditWDialog>},
        {"Path", [](const TopoDS_Shape &) { return true; }, &make<PathEditWDialog>},
        {"Box", [](const TopoDS_Shape &s) { return vertexCount(s) >= 2; }, &make<BoxEditWDialog>},
        {"Cylinder", [](const TopoDS_Shape &s) { return hasSurface(s, GeomAbs_Cylinder); }, &make<CylinderEditWDialog>},
        {"Cone", [](const TopoDS_Shape &s) { return hasSurface(s, GeomAbs_Cone); }, &make<ConeEditWDialog>},
        {"Sphere", [](const TopoDS_Shape &s) { return hasSurface(s, GeomAbs_Sphere); }, &make<SphereEditWDialog>},
        {"Torus", [](const TopoDS_Shape &s) { return hasSurface(s, GeomAbs_Torus); }, &make<TorusEditWDialog>},
    };
    const TopoDS_Shape shape = objectShape(object);
    for (const Kind &kind : kinds) {
        if (driver != QLatin1String(kind.driver))
            continue;
        // The null test has to stand first, as the fits functions look into the shape. A known
        // driver with a shape of another form ends the search at once.
        if (shape.IsNull() || !kind.fits(shape))
            return nullptr;
        // The dialog is created with new and passed to the caller.
        return kind.make(object);
    }
    return nullptr;
}
