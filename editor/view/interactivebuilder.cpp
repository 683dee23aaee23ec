#include "editor/view/interactivebuilder.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/editorframe.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/modeling/arccommand.h"
#include "editor/modeling/linecommand.h"
#include "editor/modeling/rectanglecommand.h"

#include <AIS_Line.hxx>
#include <TopoDS_Wire.hxx>
#include <AIS_Point.hxx>
#include <AIS_Shape.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <IntAna_IntConicQuad.hxx>
#include <gp_Circ.hxx>
#include <BRep_Tool.hxx>
#include <GC_MakeCircle.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_CartesianPoint.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <gp_Vec.hxx>

#include <QString>

QString commandNumber(const double &value)
{
    return QString::number(value, 'g', 6);
}

namespace {

const double MinimalLength = 0.01;

QString pointText(const double &x, const double &y, const double &z)
{
    return commandNumber(x) + QLatin1Char(' ') + commandNumber(y) + QLatin1Char(' ') + commandNumber(z);
}

gp_Pnt pendingPoint(int index)
{
    double x = 0, y = 0, z = 0;
    pendingCommandPoint(x, y, z, index);
    return gp_Pnt(x, y, z);
}

} // namespace

InteractiveBuilder::InteractiveBuilder(const Handle(AIS_InteractiveContext) &context)
    : sizePlane(gp::XOY())
    , rotationAxis(gp::Origin(), gp::DZ())
    , previewColour(0.f, 0.f, 0.804f, Quantity_TOC_RGB)
    , m_context(context)
{
}

InteractiveBuilder::~InteractiveBuilder()
{
    reset();
}

void InteractiveBuilder::reset()
{
    sizePlaneValid = false;
    previewSource.Nullify();
    pickedPoints.Clear();
    // A click of the next command before any pointer move must not send what the last
    // preview of this one computed.
    previewVector = gp_XYZ(0, 0, 0);
    previewAngle = 1.0;
    basePoint = gp::Origin();
    remove(firstLine);
    remove(secondLine);
    remove(shapePreview);
    remove(firstMarker);
    remove(secondMarker);
}

void InteractiveBuilder::display(Slot &slot, const Handle(AIS_InteractiveObject) &object, bool coloured)
{
    slot.object = object;
    slot.displayed = true;
    if (m_context.IsNull())
        return;
    if (coloured)
        m_context->SetColor(object, previewColour, Standard_False);
    m_context->Display(object, 0, -1, Standard_True, AIS_DS_Displayed);
}

void InteractiveBuilder::remove(Slot &slot)
{
    if (!slot.displayed)
        return;
    if (!m_context.IsNull() && !slot.object.IsNull())
        m_context->Remove(slot.object, Standard_True);
    slot.displayed = false;
}

void InteractiveBuilder::showLine(Slot &slot, const gp_Pnt &from, const gp_Pnt &to)
{
    Handle(Geom_CartesianPoint) start = new Geom_CartesianPoint(from);
    Handle(Geom_CartesianPoint) end = new Geom_CartesianPoint(to);
    if (slot.displayed) {
        Handle(AIS_Line)::DownCast(slot.object)->SetPoints(start, end);
        if (!m_context.IsNull())
            m_context->Redisplay(slot.object, Standard_True);
        return;
    }
    display(slot, new AIS_Line(start, end), true);
}

void InteractiveBuilder::showShape(const TopoDS_Shape &shape)
{
    if (shapePreview.displayed) {
        Handle(AIS_Shape)::DownCast(shapePreview.object)->Set(shape);
        if (!m_context.IsNull())
            m_context->Redisplay(shapePreview.object, Standard_True);
        return;
    }
    display(shapePreview, new AIS_Shape(shape), true);
}

void InteractiveBuilder::dropShapePreview()
{
    remove(shapePreview);
}

void InteractiveBuilder::showCoordinates(const double &x, const double &y, const double &z)
{
    macroAnalizer()->showStatusMessage(QStringLiteral("X = ") + commandNumber(x) + QStringLiteral("   Y = ")
                                       + commandNumber(y) + QStringLiteral("   Z = ") + commandNumber(z));
}

void InteractiveBuilder::completePoint(const double &x, const double &y, const double &z)
{
    const QString text = pointText(x, y, z);
    setLastPointText(text);
    macroAnalizer()->executeLine(pendingCommand() + QLatin1Char(' ') + text);
}

void InteractiveBuilder::completeLineEnd(const double &x, const double &y, const double &z)
{
    completePoint(x, y, z);
    // The finished segment leaves its word in the pending command; the next one starts here.
    macroAnalizer()->executeLine(pendingCommandWord() + QLatin1Char(' ') + pointText(x, y, z));
}

void InteractiveBuilder::markPoint(const double &x, const double &y, const double &z, const int &which)
{
    Slot *slot = which == 1 ? &firstMarker : which == 2 ? &secondMarker : nullptr;
    if (!slot || slot->displayed)
        return;
    display(*slot, new AIS_Point(new Geom_CartesianPoint(x, y, z)), false);
}

void InteractiveBuilder::showLineFromLastPoint(const double &x, const double &y, const double &z)
{
    const gp_Pnt c(x, y, z);
    if (firstLine.displayed) {
        const Handle(AIS_Line) line = Handle(AIS_Line)::DownCast(firstLine.object);
        Handle(Geom_Point) start, end;
        line->Points(start, end);
        if (start->Pnt().Distance(c) >= MinimalLength)
            showLine(firstLine, start->Pnt(), c);
        return;
    }
    double sx = 0, sy = 0, sz = 0;
    lastPoint(sx, sy, sz);
    const gp_Pnt s(sx, sy, sz);
    if (s.Distance(c) >= MinimalLength)
        showLine(firstLine, s, c);
}

void InteractiveBuilder::showMeasuredAngle(const double &x, const double &y, const double &z)
{
    const gp_Pnt c(x, y, z);
    const gp_Pnt a = pendingPoint(1);
    const gp_Pnt b = pendingPoint(4);
    // No angle is defined while the pointer or the first side sits on the vertex.
    if (a.Distance(c) < MinimalLength || a.Distance(b) < MinimalLength)
        return;
    const double angle = gp_Vec(a, b).Angle(gp_Vec(a, c)) / 0.017453292519943295;
    macroAnalizer()->showStatusMessage(QStringLiteral("Координаты: %1 %2 %3. Измеренный угол: %4 градуса(ов).")
                                           .arg(commandNumber(x), commandNumber(y), commandNumber(z),
                                                commandNumber(angle)));
    showLine(secondLine, a, c);
}

void InteractiveBuilder::showWindowRectangle(const gp_Pnt &p1, const gp_Pnt &p2, const gp_Pnt &p3,
                                             const gp_Pnt &p4)
{
    const gp_Pnt corners[5] = {p1, p2, p3, p4, p1};
    for (int i = 0; i < 4; ++i) {
        if (corners[i].Distance(corners[i + 1]) < MinimalLength)
            return;
    }
    try {
        BRepBuilderAPI_MakeWire wire;
        for (int i = 0; i < 4; ++i) {
            TopoDS_Edge edge;
            makeLineEdge(edge, corners[i], corners[i + 1], corners[i].Distance(corners[i + 1]));
            wire.Add(edge);
        }
        showShape(wire.Wire());
    } catch (const Standard_Failure &) {
        // The rubber band stays as it was.
    }
}

// ---- sizes of circles, rectangles and solids ---------------------------------------------------

namespace {

// The ray's hit on the plane; false when the ray runs along it (within 0.07 rad) or misses.
bool hitOnPlane(const gp_Lin &ray, const gp_Pln &plane, gp_Pnt &hit)
{
    IntAna_IntConicQuad intersection(ray, plane, 0.07, 0, 0);
    if (!intersection.IsDone() || intersection.IsParallel() || intersection.NbPoints() < 1)
        return false;
    hit = intersection.Point(1);
    return true;
}

// One word of the pending command as a number; 0 when it is missing or no number.
double pendingNumber(int index)
{
    return pendingCommand().split(QLatin1Char(' ')).value(index).toDouble();
}

} // namespace

void InteractiveBuilder::setSizePlane(const gp_Pnt &location, const gp_Pnt &towards)
{
    if (sizePlaneValid)
        return;
    sizePlane = gp_Pln(location, gp_Dir(gp_Vec(location, towards)));
    sizePlaneValid = true;
}

void InteractiveBuilder::setCoordinatePlaneAtLastPoint()
{
    double x = 0, y = 0, z = 0;
    lastPoint(x, y, z);
    const gp_Pnt c(x, y, z);
    const QString plane = pendingCommandArgument();
    const gp_Vec along = plane == QLatin1String("xz") ? gp_Vec(0, 1, 0)
                         : plane == QLatin1String("yz") ? gp_Vec(1, 0, 0)
                                                        : gp_Vec(0, 0, 1);
    setSizePlane(c, c.Translated(along));
}

double InteractiveBuilder::rayRadius(const gp_Lin &ray) const
{
    gp_Pnt hit;
    if (hitOnPlane(ray, sizePlane, hit))
        return hit.Distance(sizePlane.Location());
    return gp_Lin(sizePlane.Axis()).Distance(ray);
}

void InteractiveBuilder::showDiameterText(const double &diameter)
{
    macroAnalizer()->showStatusMessage(QStringLiteral("Диаметр: ") + commandNumber(diameter));
}

void InteractiveBuilder::showCircleDiameter(const gp_Lin &ray)
{
    setCoordinatePlaneAtLastPoint();
    const double r = rayRadius(ray);
    if (r <= 0)
        return;
    showShape(BRepBuilderAPI_MakeEdge(gp_Circ(sizePlane.Position().Ax2(), r)).Edge());
    showDiameterText(2 * r);
}

void InteractiveBuilder::completeDiameter(const gp_Lin &ray)
{
    const double r = rayRadius(ray);
    if (r <= 0)
        return;
    macroAnalizer()->executeLine(pendingCommand() + QLatin1Char(' ') + commandNumber(2 * r));
}

void InteractiveBuilder::showCircleAxisDiameter(const gp_Lin &ray)
{
    setSizePlane(pendingPoint(1), pendingPoint(4));
    const double r = rayRadius(ray);
    if (r <= 0)
        return;
    showShape(BRepBuilderAPI_MakeEdge(gp_Circ(sizePlane.Position().Ax2(), r)).Edge());
    showDiameterText(2 * r);
}

void InteractiveBuilder::completeAxisDiameter(const gp_Lin &ray)
{
    completeDiameter(ray);
    // A cone's second diameter is measured in a plane of its own, at the top.
    sizePlaneValid = false;
}

void InteractiveBuilder::showRectangle(const gp_Lin &ray)
{
    double x = 0, y = 0, z = 0;
    lastPoint(x, y, z);
    setCoordinatePlaneAtLastPoint();
    gp_Pnt c2;
    if (!hitOnPlane(ray, sizePlane, c2))
        return;
    char status = 0;
    const TopoDS_Wire wire = makeRectangleWire(x, y, z, c2.X(), c2.Y(), c2.Z(), status);
    if (status != 0)
        return;
    showCoordinates(c2.X(), c2.Y(), c2.Z());
    showShape(wire);
}

void InteractiveBuilder::completeRectangle(const gp_Lin &ray)
{
    gp_Pnt hit;
    if (hitOnPlane(ray, sizePlane, hit))
        macroAnalizer()->executeLine(pendingCommand() + QLatin1Char(' ') + pointText(hit.X(), hit.Y(), hit.Z()));
}

void InteractiveBuilder::showBox(const double &x, const double &y, const double &z)
{
    double c1[3] = {0, 0, 0};
    lastPoint(c1[0], c1[1], c1[2]);
    const double c2[3] = {x, y, z};
    for (int i = 0; i < 3; ++i) {
        if (c1[i] == c2[i])
            c1[i] -= 1;
    }
    showShape(BRepPrimAPI_MakeBox(gp_Pnt(c1[0], c1[1], c1[2]), gp_Pnt(x, y, z)).Shape());
}

void InteractiveBuilder::showCylinderDiameter(const gp_Lin &ray)
{
    const gp_Pnt base = pendingPoint(1);
    const gp_Pnt top = pendingPoint(4);
    const double height = base.Distance(top);
    if (height <= 0)
        return;
    setSizePlane(base, top);
    const double r = rayRadius(ray);
    if (r <= 0)
        return;
    showDiameterText(2 * r);
    showShape(BRepPrimAPI_MakeCylinder(sizePlane.Position().Ax2(), r, height).Shape());
}

void InteractiveBuilder::showSphereDiameter(const double &x, const double &y, const double &z)
{
    const gp_Pnt centre = pendingPoint(1);
    const double r = centre.Distance(gp_Pnt(x, y, z));
    showDiameterText(2 * r);
    if (r > 0)
        showShape(BRepPrimAPI_MakeSphere(centre, r).Shape());
}

void InteractiveBuilder::completeSphereDiameter(const double &x, const double &y, const double &z)
{
    double lx = 0, ly = 0, lz = 0;
    lastPoint(lx, ly, lz);
    macroAnalizer()->executeLine(pendingCommand() + QLatin1Char(' ')
                                 + commandNumber(2 * gp_Pnt(lx, ly, lz).Distance(gp_Pnt(x, y, z))));
}

void InteractiveBuilder::showTorusDiameter(const double &x, const double &y, const double &z)
{
    const gp_Pnt centre = pendingPoint(1);
    const gp_Pnt axis = pendingPoint(4);
    const double d1 = pendingNumber(7);
    const double d2 = Abs(d1 - 2 * centre.Distance(gp_Pnt(x, y, z)));
    showDiameterText(d2);
    if (centre.Distance(axis) > 0 && d2 != d1) {
        try {
            showShape(BRepPrimAPI_MakeTorus(gp_Ax2(centre, gp_Dir(gp_Vec(centre, axis))), d1 / 2, d2 / 2).Shape());
        } catch (const Standard_Failure &) {
            // The preview keeps its last shape.
        }
    }
}

void InteractiveBuilder::completeTorusDiameter(const double &x, const double &y, const double &z)
{
    const double d = Abs(pendingNumber(7) - 2 * pendingPoint(1).Distance(gp_Pnt(x, y, z)));
    macroAnalizer()->executeLine(pendingCommand() + QLatin1Char(' ') + commandNumber(d));
}

void InteractiveBuilder::showConeSecondDiameter(const gp_Lin &ray)
{
    const gp_Pnt base = pendingPoint(1);
    const gp_Pnt top = pendingPoint(4);
    const double d1 = pendingNumber(7);
    const double height = top.Distance(base);
    if (height <= 0)
        return;
    setSizePlane(top, base);
    const double r = rayRadius(ray);
    try {
        showShape(BRepPrimAPI_MakeCone(sizePlane.Position().Ax2(), r, d1 / 2, height).Shape());
    } catch (const Standard_Failure &) {
        // Both radii zero: no cone to show.
    }
    showDiameterText(2 * r);
}

void InteractiveBuilder::completeSecondConeDiameter(const gp_Lin &ray)
{
    const gp_Pnt top = pendingPoint(4);
    gp_Pnt hit;
    const double r = hitOnPlane(ray, sizePlane, hit) ? hit.Distance(top) : gp_Lin(sizePlane.Axis()).Distance(ray);
    macroAnalizer()->executeLine(pendingCommand() + QLatin1Char(' ') + commandNumber(2 * r));
}

// ---- curves through several points --------------------------------------------------------------

void InteractiveBuilder::showArcThreePoints(const double &x, const double &y, const double &z)
{
    const gp_Pnt s = pendingPoint(1), e = pendingPoint(4);
    TopoDS_Edge edge;
    char status = 0;
    makeArcEdgeThreePoints(edge, s.X(), s.Y(), s.Z(), e.X(), e.Y(), e.Z(), x, y, z, status);
    if (status == 0)
        showShape(edge);
}

void InteractiveBuilder::showArcCentre(const double &x, const double &y, const double &z)
{
    const gp_Pnt c = pendingPoint(1), s = pendingPoint(4);
    TopoDS_Edge edge;
    char status = 0;
    makeArcEdgeCentre(edge, c.X(), c.Y(), c.Z(), s.X(), s.Y(), s.Z(), x, y, z, status);
    if (status == 0)
        showShape(edge);
}

void InteractiveBuilder::showCircleThreePoints(const double &x, const double &y, const double &z)
{
    // Points on one line give no circle: the preview stays as it was.
    GC_MakeCircle circle(pendingPoint(1), pendingPoint(4), gp_Pnt(x, y, z));
    if (circle.IsDone())
        showShape(BRepBuilderAPI_MakeEdge(circle.Value()).Edge());
}

bool InteractiveBuilder::previewPoles(const double &x, const double &y, const double &z,
                                      TColgp_Array1OfPnt &poles) const
{
    const int n = pickedPoints.Length();
    if (n == 0)
        return false;
    poles.Resize(1, n + 1, Standard_False);
    for (int i = 1; i <= n; ++i)
        poles.SetValue(i, pickedPoints.Value(i));
    poles.SetValue(n + 1, gp_Pnt(x, y, z));
    return true;
}

void InteractiveBuilder::showSplinePreview(const double &x, const double &y, const double &z)
{
    TColgp_Array1OfPnt poles(1, 1);
    if (!previewPoles(x, y, z, poles))
        return;
    try {
        GeomAPI_PointsToBSpline fit(poles, 3, 8, GeomAbs_C2, 0.001);
        if (fit.IsDone())
            showShape(BRepBuilderAPI_MakeEdge(fit.Curve()).Edge());
    } catch (const Standard_Failure &) {
        // No curve fits yet: the preview stays as it was.
    }
}

void InteractiveBuilder::showBezierPreview(const double &x, const double &y, const double &z)
{
    TColgp_Array1OfPnt poles(1, 1);
    if (!previewPoles(x, y, z, poles))
        return;
    try {
        showShape(BRepBuilderAPI_MakeEdge(Handle(Geom_BezierCurve)(new Geom_BezierCurve(poles))).Edge());
    } catch (const Standard_Failure &) {
        // Too many poles: the preview stays as it was.
    }
}

QString InteractiveBuilder::pointObjectName(const double &x, const double &y, const double &z,
                                            const QVector<int> &highlighted, gp_Pnt &at)
{
    MacroAnalizer *facade = macroAnalizer();
    if (!highlighted.isEmpty()) {
        const TDF_Label object = facade->rootLabel().FindChild(highlighted.first(), Standard_False);
        if (!object.IsNull() && driverName(object) == QLatin1String("Point")) {
            at = BRep_Tool::Pnt(TopoDS::Vertex(objectShape(object)));
            return ::objectName(object);
        }
    }
    const int tag = facade->point(x, y, z);
    at = gp_Pnt(x, y, z);
    return ::objectName(facade->rootLabel().FindChild(tag, Standard_False));
}

namespace {

void appendToCommandLine(const QString &name)
{
    EditorFrame *frame = macroAnalizer()->frame();
    if (!frame)
        return;
    QString text = frame->commandLine();
    if (!text.isEmpty())
        text += QLatin1Char(' ');
    frame->setCommandLine(text + name);
}

} // namespace

void InteractiveBuilder::addCurvePoint(const double &x, const double &y, const double &z,
                                       const QVector<int> &highlighted)
{
    gp_Pnt at;
    const QString name = pointObjectName(x, y, z, highlighted, at);
    pickedPoints.Append(at);
    appendToCommandLine(name);
}

void InteractiveBuilder::addControlPoint(const double &x, const double &y, const double &z,
                                         const QVector<int> &highlighted)
{
    gp_Pnt at;
    appendToCommandLine(pointObjectName(x, y, z, highlighted, at));
}

void InteractiveBuilder::pickCurve(const QVector<int> &highlighted, const char *driver)
{
    if (highlighted.isEmpty())
        return;
    const TDF_Label object = macroAnalizer()->rootLabel().FindChild(highlighted.first(), Standard_False);
    if (!object.IsNull() && driverName(object) == QLatin1String(driver))
        appendToCommandLine(::objectName(object));
}

void InteractiveBuilder::pickSpline(const QVector<int> &highlighted)
{
    pickCurve(highlighted, "Spline");
}

void InteractiveBuilder::pickBezier(const QVector<int> &highlighted)
{
    pickCurve(highlighted, "Bezier");
}
