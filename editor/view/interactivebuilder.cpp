#include "editor/view/interactivebuilder.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/macroanalizer.h"
#include "editor/modeling/linecommand.h"

#include <AIS_Line.hxx>
#include <TopoDS_Wire.hxx>
#include <AIS_Point.hxx>
#include <AIS_Shape.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <Geom_CartesianPoint.hxx>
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
