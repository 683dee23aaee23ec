#include "editor/view/interactivebuilder.h"

#include "editor/core/shapecentre.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/commandregistry.h"
#include "editor/core/editorframe.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/objectlayout.h"
#include "editor/core/ocafdocument.h"
#include "editor/core/objectqueries.h"
#include "editor/core/shapemotion.h"
#include "editor/modeling/arccommand.h"
#include "editor/modeling/circlecommand.h"
#include "editor/modeling/linecommand.h"
#include "editor/modeling/rectanglecommand.h"
#include "editor/modeling/splinecommand.h"

#include <AIS_Line.hxx>
#include <TopoDS_Wire.hxx>
#include <AIS_Point.hxx>
#include <AIS_Shape.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <AIS_ListOfInteractive.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepLib_FindSurface.hxx>
#include <Geom_Plane.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <TDF_ChildIterator.hxx>
#include <TPrsStd_AISPresentation.hxx>
#include <TopoDS_Compound.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <IntAna_IntConicQuad.hxx>
#include <gp_Circ.hxx>
#include <BRep_Tool.hxx>
#include <Geom_BSplineCurve.hxx>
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

// The point the command under way was given last, however it was given (typed with the
// command, typed as a step's answer or clicked): its last three words, which are its numbers
// once a step waits for the next point. False while it has no such point: a point of an
// earlier command is never taken for it.
bool givenPoint(gp_Pnt &point)
{
    const QStringList words = pendingCommand().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() < 4)
        return false;
    double xyz[3];
    for (int i = 0; i < 3; ++i) {
        bool number = false;
        xyz[i] = words[words.size() - 3 + i].toDouble(&number);
        if (!number)
            return false;
    }
    point.SetCoord(xyz[0], xyz[1], xyz[2]);
    return true;
}

// The numbers the command under way was given so far (a word that is no number gives 0).
QVector<double> pendingNumbers()
{
    QVector<double> numbers;
    const QStringList words = pendingCommand().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int i = 1; i < words.size(); ++i)
        numbers << words[i].toDouble();
    return numbers;
}

// The preview the command under way registered: its builder's own shape of the call; a null
// shape when it has none or refuses the call.
TopoDS_Shape pendingPreview(const PreviewCall &call)
{
    const CommandDescription *command = commands::find(pendingCommandWord());
    return command ? commands::preview(command->id, call) : TopoDS_Shape();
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
    previewObject.Nullify();
    previewObjectFound = false;
    pickedPoints.Clear();
    // A click of the next command before any pointer move must not send what the last
    // preview of this one computed.
    previewVector = gp_XYZ(0, 0, 0);
    previewAngle = 0;
    previewValueSet = false;
    basePoint = gp::Origin();
    // A move given up shows the object where it was; a drag in progress keeps its model.
    const bool placing = !placedObjects.IsEmpty() && dropDocument.IsNull();
    if (placing) {
        showPlacedObjects();
        endPlacement();
    }
    remove(firstLine);
    remove(secondLine);
    remove(shapePreview);
    remove(firstMarker);
    remove(secondMarker);
    // The removals' own update leaves the picture of a placement on the screen (the object
    // shown again is not drawn yet): the views are drawn anew.
    if (placing && !m_context.IsNull() && !m_context->CurrentViewer().IsNull())
        m_context->CurrentViewer()->Redraw();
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

void InteractiveBuilder::showShapeOrNothing(const TopoDS_Shape &shape)
{
    if (shape.IsNull())
        remove(shapePreview);
    else
        showShape(shape);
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

void InteractiveBuilder::showLineFromGivenPoint(const double &x, const double &y, const double &z)
{
    const gp_Pnt c(x, y, z);
    gp_Pnt s;
    if (givenPoint(s) && s.Distance(c) >= MinimalLength)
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

bool InteractiveBuilder::setCoordinatePlaneAtGivenPoint()
{
    if (sizePlaneValid)
        return true;
    gp_Pnt c;
    if (!givenPoint(c))
        return false;
    const QString plane = pendingCommandArgument();
    const gp_Vec along = plane == QLatin1String("xz") ? gp_Vec(0, 1, 0)
                         : plane == QLatin1String("yz") ? gp_Vec(1, 0, 0)
                                                        : gp_Vec(0, 0, 1);
    setSizePlane(c, c.Translated(along));
    return true;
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
    if (!setCoordinatePlaneAtGivenPoint())
        return;
    showCircle(rayRadius(ray));
}

void InteractiveBuilder::showCircle(const double &r)
{
    // A diameter the circle's builder refuses shows no circle.
    showShapeOrNothing(circleDiameterAccepted(2 * r)
                           ? TopoDS_Shape(BRepBuilderAPI_MakeEdge(gp_Circ(sizePlane.Position().Ax2(), r)).Edge())
                           : TopoDS_Shape());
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
    if (!circleAxisAccepted(pendingPoint(1), pendingPoint(4)))
        return;
    setSizePlane(pendingPoint(1), pendingPoint(4));
    showCircle(rayRadius(ray));
}

void InteractiveBuilder::completeAxisDiameter(const gp_Lin &ray)
{
    completeDiameter(ray);
    // A cone's second diameter is measured in a plane of its own, at the top.
    sizePlaneValid = false;
}

void InteractiveBuilder::showRectangle(const gp_Lin &ray)
{
    gp_Pnt c1, c2;
    if (!givenPoint(c1) || !setCoordinatePlaneAtGivenPoint() || !hitOnPlane(ray, sizePlane, c2))
        return;
    char status = 0;
    const TopoDS_Wire wire = makeRectangleWire(c1.X(), c1.Y(), c1.Z(), c2.X(), c2.Y(), c2.Z(), status);
    showCoordinates(c2.X(), c2.Y(), c2.Z());
    // Corners the builder refuses (a rectangle without width or height) show nothing.
    showShapeOrNothing(status == 0 ? TopoDS_Shape(wire) : TopoDS_Shape());
}

void InteractiveBuilder::completeRectangle(const gp_Lin &ray)
{
    gp_Pnt hit;
    if (hitOnPlane(ray, sizePlane, hit))
        macroAnalizer()->executeLine(pendingCommand() + QLatin1Char(' ') + pointText(hit.X(), hit.Y(), hit.Z()));
}

void InteractiveBuilder::showCommandPreview(const double &x, const double &y, const double &z)
{
    showShapeOrNothing(pendingPreview({pendingNumbers() << x << y << z, {}}));
}

void InteractiveBuilder::showCommandDiameter(const double &diameter)
{
    showDiameterText(diameter);
    showShapeOrNothing(pendingPreview({pendingNumbers() << diameter, {}}));
}

void InteractiveBuilder::showCylinderDiameter(const gp_Lin &ray)
{
    const gp_Pnt base = pendingPoint(1);
    const gp_Pnt top = pendingPoint(4);
    if (base.Distance(top) <= 0)
        return;
    setSizePlane(base, top);
    const double r = rayRadius(ray);
    if (r <= 0)
        return;
    showCommandDiameter(2 * r);
}

void InteractiveBuilder::showSphereDiameter(const double &x, const double &y, const double &z)
{
    showCommandDiameter(2 * pendingPoint(1).Distance(gp_Pnt(x, y, z)));
}

void InteractiveBuilder::completeSphereDiameter(const double &x, const double &y, const double &z)
{
    macroAnalizer()->executeLine(pendingCommand() + QLatin1Char(' ')
                                 + commandNumber(2 * pendingPoint(1).Distance(gp_Pnt(x, y, z))));
}

void InteractiveBuilder::showTorusDiameter(const double &x, const double &y, const double &z)
{
    showCommandDiameter(Abs(pendingNumber(7) - 2 * pendingPoint(1).Distance(gp_Pnt(x, y, z))));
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
    if (top.Distance(base) <= 0)
        return;
    setSizePlane(top, base);
    showCommandDiameter(2 * rayRadius(ray));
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
    showShapeOrNothing(status == 0 ? TopoDS_Shape(edge) : TopoDS_Shape());
}

void InteractiveBuilder::showArcCentre(const double &x, const double &y, const double &z)
{
    const gp_Pnt c = pendingPoint(1), s = pendingPoint(4);
    TopoDS_Edge edge;
    char status = 0;
    makeArcEdgeCentre(edge, c.X(), c.Y(), c.Z(), s.X(), s.Y(), s.Z(), x, y, z, status);
    showShapeOrNothing(status == 0 ? TopoDS_Shape(edge) : TopoDS_Shape());
}

void InteractiveBuilder::showCircleThreePoints(const double &x, const double &y, const double &z)
{
    // Points the builder finds no circle through (on one line) show none.
    const gp_Pnt a = pendingPoint(1), b = pendingPoint(4);
    TopoDS_Edge edge;
    char status = 0;
    makeCircleEdgeThreePoints(edge, a.X(), a.Y(), a.Z(), b.X(), b.Y(), b.Z(), x, y, z, status);
    showShapeOrNothing(status == 0 ? TopoDS_Shape(edge) : TopoDS_Shape());
}

namespace {

// The points' coordinates one after the other, as the curve builders take them.
QVector<double> poleCoordinates(const TColgp_Array1OfPnt &poles)
{
    QVector<double> xyz;
    for (int i = poles.Lower(); i <= poles.Upper(); ++i)
        xyz << poles(i).X() << poles(i).Y() << poles(i).Z();
    return xyz;
}

} // namespace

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
    // The curve the spline's builder makes of the points; none where it refuses them.
    TColgp_Array1OfPnt poles(1, 1);
    if (!previewPoles(x, y, z, poles))
        return;
    bool failed = false;
    const TopoDS_Edge edge = makeSplineEdge(poleCoordinates(poles), failed);
    showShapeOrNothing(failed ? TopoDS_Shape() : TopoDS_Shape(edge));
}

void InteractiveBuilder::showBezierPreview(const double &x, const double &y, const double &z)
{
    TColgp_Array1OfPnt poles(1, 1);
    if (!previewPoles(x, y, z, poles))
        return;
    bool failed = false;
    const TopoDS_Edge edge = makeBezierEdge(poleCoordinates(poles), failed);
    showShapeOrNothing(failed ? TopoDS_Shape() : TopoDS_Shape(edge));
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

// ---- moves, mirrors, rotations, prisms and appended documents -------------------------------------

namespace {

// The normal of a planar profile; the vertical for anything else (an edge, a curved face).
gp_Dir profileNormal(const TopoDS_Shape &profile)
{
    try {
        BRepLib_FindSurface surface(profile, 1e-6, Standard_True);
        if (surface.Found()) {
            const Handle(Geom_Plane) plane = Handle(Geom_Plane)::DownCast(surface.Surface());
            if (!plane.IsNull())
                return plane->Axis().Direction();
        }
    } catch (const Standard_Failure &) {
    }
    return gp::DZ();
}

// The point under the pointer in the plane through the profile's centre that holds its
// normal and faces the eye; where the eye looks along the normal, the plane through the
// centre square to the ray. The fallback when the ray meets neither.
gp_XYZ prismEnd(const gp_Lin &ray, const gp_Pnt &centre, const gp_Dir &normal, const gp_XYZ &fallback)
{
    const gp_XYZ d = ray.Direction().XYZ();
    const gp_XYZ across = d - normal.XYZ() * d.Dot(normal.XYZ());
    gp_Pnt hit;
    if (across.Modulus() > 1e-6 && hitOnPlane(ray, gp_Pln(centre, gp_Dir(across)), hit))
        return hit.XYZ();
    if (hitOnPlane(ray, gp_Pln(centre, ray.Direction()), hit))
        return hit.XYZ();
    return fallback;
}

QString vectorText(const char *format, const gp_XYZ &v)
{
    return QString::fromUtf8(format).arg(commandNumber(v.X()), commandNumber(v.Y()), commandNumber(v.Z()));
}

} // namespace

TopoDS_Shape InteractiveBuilder::gatherNamedObjects(bool withDimensions) const
{
    const QStringList names =
        pendingCommandArgument().replace(QLatin1Char('&'), QLatin1Char(' ')).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (names.isEmpty() || macroAnalizer()->activeDocument().IsNull())
        return TopoDS_Shape();
    TopoDS_Compound compound;
    BRep_Builder builder;
    builder.MakeCompound(compound);
    int contributed = 0;
    const TDF_Label root = macroAnalizer()->rootLabel();
    for (const int tag : objectTagsBearingAny(root, names)) {
        if (contributed >= names.size())
            break;
        const TDF_Label object = objectLabel(root, tag);
        if (isGroupObject(object) || !isTopLevelObject(object)) {
            const TDF_Label group = topLevelObjectLabel(object);
            builder.Add(compound, withDimensions ? groupCompound(group) : groupCompoundWithoutDimensions(group));
        } else {
            const TopoDS_Shape shape = objectShape(object);
            if (shape.IsNull())
                break;
            builder.Add(compound, shape);
        }
        ++contributed;
    }
    return contributed > 0 ? TopoDS_Shape(compound) : TopoDS_Shape();
}

void InteractiveBuilder::showTransformed(const gp_Trsf &transformation, bool updateViewer)
{
    const TopoDS_Shape moved = transformedShape(previewSource, transformation);
    if (shapePreview.displayed && !updateViewer) {
        Handle(AIS_Shape)::DownCast(shapePreview.object)->Set(moved);
        m_context->Redisplay(shapePreview.object, Standard_False);
        return;
    }
    showShape(moved);
}

void InteractiveBuilder::showMoveVector(const double &x, const double &y, const double &z, const gp_Lin &ray)
{
    if (!shapePreview.displayed) {
        const TopoDS_Shape gathered = gatherNamedObjects(false);
        if (gathered.IsNull())
            return;
        previewSource = gathered;
        basePoint = boundingBoxCentre(gathered);
        previewAngle = 0;
    }
    const gp_Pnt &b = basePoint;
    gp_XYZ v;
    if (y == 0) {
        v.SetCoord(x - b.X(), 0, z - b.Z());
    } else if (x == 0) {
        v.SetCoord(0, y - b.Y(), z - b.Z());
    } else if (z == 0) {
        v.SetCoord(x - b.X(), y - b.Y(), 0);
    } else {
        sizePlane = gp_Pln(gp_Pnt(0, 0, b.Z()), gp::DZ());
        gp_Pnt hit;
        if (hitOnPlane(ray, sizePlane, hit))
            v.SetCoord(hit.X() - b.X(), hit.Y() - b.Y(), 0);
        else
            v = gp_XYZ(x, y, z) - b.XYZ();
    }
    previewVector = v;
    previewValueSet = true;
    macroAnalizer()->showStatusMessage(vectorText("Вектор сдвига: %1 %2 %3", v));
    gp_Trsf translation;
    translation.SetTranslation(gp_Vec(v));
    showTransformed(translation);
}

void InteractiveBuilder::turnMovedObjects()
{
    if (!shapePreview.displayed)
        return;
    gp_Trsf turn;
    turn.SetRotation(gp_Ax1(basePoint, gp::DZ()), -0.7853981633974483);
    previewSource = transformedShape(previewSource, turn);
    previewAngle = previewAngle == 315 ? 0 : previewAngle + 45;
}

void InteractiveBuilder::completeMove()
{
    if (refuseClickWithoutValue(QStringLiteral("Не могу определить вектор сдвига. Наведите курсор туда, куда "
                                               "сдвинуть объекты, или нажмите Esc.")))
        return;
    const QString line = pendingCommand() + QLatin1Char(' ') + pointText(previewVector.X(), previewVector.Y(),
                                                                         previewVector.Z());
    m_context->ClearSelected(Standard_False);
    if (previewAngle > 0) {
        QStringList words = pendingCommand().split(QLatin1Char(' '));
        words[0] = QStringLiteral("rotatewithvec");
        const gp_Pnt &b = basePoint;
        words << commandNumber(b.X()) << commandNumber(b.Y()) << commandNumber(b.Z()) << commandNumber(b.X())
              << commandNumber(b.Y()) << commandNumber(b.Z() + 1) << commandNumber(-previewAngle);
        macroAnalizer()->executeLine(words.join(QLatin1Char(' ')));
    }
    macroAnalizer()->executeLine(line);
}

namespace {

// A general view hands the builder a point of its view plane without a zero coordinate; an
// axis view a point with one.
bool generalViewPoint(const double &x, const double &y, const double &z)
{
    return x != 0 && y != 0 && z != 0;
}

// The point under the pointer at the height of `through`: the eye ray met with the horizontal
// plane there; the view-plane point where the ray runs along that plane.
gp_Pnt pointAtHeight(const gp_Lin &ray, const gp_Pnt &through, const gp_Pnt &viewPlanePoint)
{
    gp_Pnt hit;
    return hitOnPlane(ray, gp_Pln(through, gp::DZ()), hit) ? hit : viewPlanePoint;
}

} // namespace

void InteractiveBuilder::showPointMirror(const double &x, const double &y, const double &z, const gp_Lin &ray)
{
    if (!shapePreview.displayed) {
        const TopoDS_Shape gathered = gatherNamedObjects(true);
        if (gathered.IsNull())
            return;
        previewSource = gathered;
        basePoint = boundingBoxCentre(gathered);
    }
    // In a general view the point of symmetry lies at the objects' height, so that the
    // mirrored objects stay at theirs and the point is where the pointer shows it.
    const gp_Pnt c = generalViewPoint(x, y, z) ? pointAtHeight(ray, basePoint, gp_Pnt(x, y, z)) : gp_Pnt(x, y, z);
    previewVector = c.XYZ();
    previewValueSet = true;
    macroAnalizer()->showStatusMessage(vectorText("Точка симметрии: %1 %2 %3", previewVector));
    gp_Trsf mirror;
    mirror.SetMirror(c);
    showTransformed(mirror);
}

void InteractiveBuilder::showPlaneMirror(const double &x, const double &y, const double &z, const gp_Lin &ray)
{
    // The vector's end in a general view lies at the height of its start: the mirror plane
    // stands upright through the start, square to the line drawn on the screen.
    const gp_Pnt start = pendingPoint(2);
    const gp_Pnt c = generalViewPoint(x, y, z) ? pointAtHeight(ray, start, gp_Pnt(x, y, z)) : gp_Pnt(x, y, z);
    previewVector = c.XYZ();
    gp_Pnt s;
    const bool first = !shapePreview.displayed;
    if (first) {
        const TopoDS_Shape gathered = gatherNamedObjects(true);
        if (gathered.IsNull())
            return;
        previewSource = gathered;
        s = start;
        if (s.Distance(c) < MinimalLength)
            return;
        if (!firstLine.displayed)
            display(firstLine, new AIS_Line(new Geom_CartesianPoint(s), new Geom_CartesianPoint(c)), false);
    } else {
        Handle(Geom_Point) from, to;
        Handle(AIS_Line)::DownCast(firstLine.object)->Points(from, to);
        s = from->Pnt();
    }
    if (s.Distance(c) < gp::Resolution()) {
        previewValueSet = false;
        macroAnalizer()->showStatusMessage(QStringLiteral("Неудачный вектор для построения симметрии."));
        return;
    }
    previewValueSet = true;
    macroAnalizer()->showStatusMessage(vectorText("Конец вектора симметрии: %1 %2 %3", c.XYZ()));
    gp_Trsf mirror;
    mirror.SetMirror(gp_Ax2(s, gp_Dir(gp_Vec(s, c))));
    if (first) {
        showTransformed(mirror);
        return;
    }
    showTransformed(mirror, false);
    Handle(AIS_Line)::DownCast(firstLine.object)->SetPoints(new Geom_CartesianPoint(s), new Geom_CartesianPoint(c));
    m_context->Redisplay(firstLine.object, Standard_True);
}

void InteractiveBuilder::showRotation(const double &x, const double &y, const double &z, const gp_Lin &ray)
{
    const gp_Pnt c(x, y, z);
    const bool general = generalViewPoint(x, y, z);
    if (!shapePreview.displayed) {
        const TopoDS_Shape gathered = gatherNamedObjects(true);
        if (gathered.IsNull())
            return;
        previewSource = gathered;
        const gp_Pnt a = pendingPoint(2), e = pendingPoint(5);
        if (a.Distance(e) < gp::Resolution())
            return;
        rotationAxis = gp_Ax1(a, gp_Dir(gp_Vec(a, e)));
        basePoint = boundingBoxCentre(gathered);
        Bnd_Box box;
        BRepBndLib::Add(gathered, box, Standard_True);
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        // The reference arm of an axis view, measured in the view's plane.
        if (basePoint.Distance(a) > 0.005)
            rotationArmEnd = a;
        else
            rotationArmEnd = x == 0 && y != 0 ? basePoint.Translated(gp_Vec(0, (y1 - y0) / 2, 0))
                                              : basePoint.Translated(gp_Vec((x1 - x0) / 2, 0, 0));
        // The arm of a general view, in the plane square to the axis through the objects'
        // centre: from the axis to that centre, or, with the centre on the axis, half the
        // objects' extent seen in that plane; the pointer sweeps it about the axis.
        const gp_Dir &d = rotationAxis.Direction();
        rotationPivot = a.Translated(gp_Vec(d) * gp_Vec(a, basePoint).Dot(gp_Vec(d)));
        rotationArm = gp_Vec(rotationPivot, basePoint);
        for (const gp_Vec &extent : {gp_Vec((x1 - x0) / 2, 0, 0), gp_Vec(0, (y1 - y0) / 2, 0), gp_Vec(0, 0, (z1 - z0) / 2)}) {
            if (rotationArm.Magnitude() >= MinimalLength)
                break;
            rotationArm = extent - gp_Vec(d) * extent.Dot(gp_Vec(d));
        }
        const gp_Pnt from = general ? rotationPivot : basePoint;
        const gp_Pnt to = general ? rotationPivot.Translated(rotationArm) : rotationArmEnd;
        if (from.Distance(to) < MinimalLength)
            return;
        // One reference arm for the step, however often the first pass is made.
        remove(firstLine);
        display(firstLine, new AIS_Line(new Geom_CartesianPoint(from), new Geom_CartesianPoint(to)), false);
    }
    gp_Pnt p, pointer = c;
    double angle = 0;
    bool measured = false;
    if (general) {
        // The pointer where the eye ray meets the plane of the arm's sweep; seen along that
        // plane, the ray's meeting with the plane through the pivot facing the eye, brought
        // into the sweep's plane.
        const gp_Dir &d = rotationAxis.Direction();
        p = rotationPivot;
        gp_Pnt hit;
        if (hitOnPlane(ray, gp_Pln(p, d), hit)) {
            pointer = hit;
        } else if (hitOnPlane(ray, gp_Pln(p, ray.Direction()), hit)) {
            pointer = hit.Translated(-gp_Vec(d) * gp_Vec(p, hit).Dot(gp_Vec(d)));
        }
        if (p.Distance(pointer) < MinimalLength)
            return;
        angle = rotationArm.AngleWithRef(gp_Vec(p, pointer), gp_Vec(d)) / 0.017453292519943295;
        measured = true;
    } else {
        const gp_Pnt &b = basePoint, &r = rotationArmEnd;
        gp_Pnt rr = r;
        double sign = 1;
        p = b;
        if (y == 0) {
            p.SetCoord(b.X(), y, b.Z());
            rr.SetCoord(r.X(), y, r.Z());
            sign = z > b.Z() ? -1 : 1;
        } else if (x == 0) {
            p.SetCoord(x, b.Y(), b.Z());
            rr.SetCoord(x, r.Y(), r.Z());
            sign = z < b.Z() ? -1 : 1;
        } else if (z == 0) {
            p.SetCoord(b.X(), b.Y(), z);
            rr.SetCoord(r.X(), r.Y(), z);
            sign = y < b.Y() ? -1 : 1;
        }
        if (p.Distance(c) < MinimalLength)
            return;
        if (p.Distance(rr) >= gp::Resolution()) {
            angle = sign * gp_Vec(p, rr).Angle(gp_Vec(p, c)) / 0.017453292519943295;
            measured = true;
        }
    }
    if (!measured) {
        // No angle: the click must not send the one of an earlier position.
        previewValueSet = false;
        macroAnalizer()->showStatusMessage(QStringLiteral("Не могу определить угол поворота."));
        return;
    }
    previewAngle = angle;
    previewValueSet = true;
    macroAnalizer()->showStatusMessage(QStringLiteral("Угол поворота: %1 градуса(ов).").arg(commandNumber(previewAngle)));
    gp_Trsf rotation;
    rotation.SetRotation(rotationAxis, previewAngle * 0.017453292519943295);
    if (!secondLine.displayed) {
        showTransformed(rotation);
        display(secondLine, new AIS_Line(new Geom_CartesianPoint(p), new Geom_CartesianPoint(pointer)), false);
        return;
    }
    showTransformed(rotation, false);
    Handle(AIS_Line)::DownCast(secondLine.object)->SetPoints(new Geom_CartesianPoint(p), new Geom_CartesianPoint(pointer));
    m_context->Redisplay(secondLine.object, Standard_True);
}

bool InteractiveBuilder::refuseClickWithoutValue(const QString &what)
{
    if (previewValueSet)
        return false;
    // The step stays: the pointer can still give the value, or Escape end the command.
    macroAnalizer()->showStatusMessage(what);
    macroAnalizer()->appendHistory(what);
    return true;
}

void InteractiveBuilder::completeRotation()
{
    if (refuseClickWithoutValue(QStringLiteral("Не могу определить угол поворота. Наведите курсор так, чтобы "
                                               "был виден угол поворота, или нажмите Esc.")))
        return;
    m_context->ClearSelected(Standard_False);
    macroAnalizer()->executeLine(pendingCommand() + QLatin1Char(' ') + commandNumber(previewAngle));
}

void InteractiveBuilder::showPrism(const double &x, const double &y, const double &z, const gp_Lin &ray)
{
    if (!previewObjectFound) {
        // The object the builder will find under the name; the vector is measured from the
        // middle of its shape, whatever it is, so that a click reaches the builder, which
        // says itself what it refuses.
        previewObject = macroAnalizer()->findObjectByName(pendingCommandArgument());
        previewObjectFound = true;
        previewSource = previewObject.IsNull() ? TopoDS_Shape() : objectShape(previewObject);
        basePoint = previewSource.IsNull() ? gp::Origin() : boundingBoxCentre(previewSource);
        prismNormal = previewSource.IsNull() ? gp::DZ() : profileNormal(previewSource);
    }
    gp_XYZ end(x, y, z);
    if (x != 0 && y != 0 && z != 0)
        end = prismEnd(ray, basePoint, prismNormal, end);
    previewVector = end - basePoint.XYZ();
    previewValueSet = true;
    macroAnalizer()->showStatusMessage(vectorText("Вектор призмы: %1 %2 %3", previewVector));
    // What the builder refuses (an object that is no contour or surface, a vector in the
    // profile's plane) shows no prism.
    showShapeOrNothing(pendingPreview({{previewVector.X(), previewVector.Y(), previewVector.Z()}, previewObject}));
}

void InteractiveBuilder::completeVector(const QString &missing)
{
    if (refuseClickWithoutValue(missing))
        return;
    m_context->ClearSelected(Standard_False);
    macroAnalizer()->executeLine(pendingCommand() + QLatin1Char(' ')
                                 + pointText(previewVector.X(), previewVector.Y(), previewVector.Z()));
}

bool InteractiveBuilder::showAppendedDocument(const double &x, const double &y, const double &z)
{
    if (!shapePreview.displayed) {
        const QString file = pendingCommandArgument().replace(QLatin1Char('&'), QLatin1Char(' '));
        Handle(TDocStd_Document) document;
        openDocumentFile(document, file);
        if (document.IsNull())
            return false;
        bool hasBase = false;
        gp_Pnt base;
        QVector<TDF_Label> objects;
        for (TDF_ChildIterator it(document->Main()); it.More(); it.Next()) {
            if (::objectName(it.Value()) == QLatin1String("AppendPoint")) {
                const TopoDS_Shape vertex = objectShape(it.Value());
                if (!vertex.IsNull() && vertex.ShapeType() == TopAbs_VERTEX) {
                    base = BRep_Tool::Pnt(TopoDS::Vertex(vertex));
                    hasBase = true;
                }
            } else {
                objects.append(it.Value());
            }
        }
        if (objects.isEmpty()) {
            closeOcafDocument(document);
            return false;
        }
        Bnd_Box box;
        for (const TDF_Label &object : qAsConst(objects)) {
            if (!isTopLevelObject(object))
                continue;
            const TopoDS_Shape shape = isGroupObject(object) ? groupCompound(object) : objectShape(object);
            if (!shape.IsNull())
                BRepBndLib::Add(shape, box, Standard_True);
        }
        double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
        if (!box.IsVoid())
            box.Get(lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);
        for (int i = 0; i < 3; ++i) {
            if (lo[i] == hi[i])
                lo[i] -= 1;
        }
        previewSource = BRepPrimAPI_MakeBox(gp_Pnt(lo[0], lo[1], lo[2]), gp_Pnt(hi[0], hi[1], hi[2])).Shape();
        // The objects land with the insertion point, or without one the document's origin, at
        // the clicked point: the preview shows them where they will be.
        basePoint = hasBase ? base : gp::Origin();
        closeOcafDocument(document);
    }
    gp_Trsf translation;
    translation.SetTranslation(gp_Vec(basePoint, gp_Pnt(x, y, z)));
    showTransformed(translation);
    return true;
}
