// Furniture placement and dropped models: the placed objects follow the pointer as a
// preview, against the room's walls, a wall or furniture under the pointer, or freely.

#include "editor/view/interactivebuilder.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/builderregistry.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/objectgeometry.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/core/ocafdocument.h"
#include "editor/core/prototyperebuild.h"
#include "editor/modeling/objecttransformer.h"

#include <AIS_Shape.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <BRepIntCurveSurface_Inter.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Face.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <IntAna_IntConicQuad.hxx>
#include <TDF_ChildIterator.hxx>
#include <TPrsStd_AISPresentation.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>

namespace {

// Builds a right-handed system at origin with Z up and X along the plan direction from "from" to
// "to": (0,0,0) to (600,0,50) gives X = (1,0,0). The two points must differ in plan, because
// gp_Dir raises an exception for a zero vector.
gp_Ax3 contactSystem(const gp_Pnt &origin, const gp_Pnt &from, const gp_Pnt &to)
{
    // The edge's direction made horizontal: the systems turn about the vertical only.
    gp_Vec along(from, to);
    along.SetZ(0);
    return gp_Ax3(origin, gp::DZ(), gp_Dir(along));
}

// Leaves hit untouched when it returns false, so callers can set a fallback first. angular is the
// angle below which the line counts as parallel to the plane; the 0.07 passed by several callers
// is about four degrees and rejects far-off hits from a nearly flat view.
bool hitOn(const gp_Lin &line, const gp_Pln &plane, double angular, gp_Pnt &hit)
{
    IntAna_IntConicQuad intersection(line, plane, angular, 0, 0);
    // The order matters: the later questions may be put to the intersection only once it is done,
    // and NbPoints only once it is known not to be parallel.
    if (!intersection.IsDone() || intersection.IsParallel() || intersection.NbPoints() < 1)
        return false;
    hit = intersection.Point(1);
    return true;
}

// Meant for components of unit directions, where 1e-12 separates a view exactly along an axis from
// an oblique one. It is far too fine for comparing lengths.
bool zero(double value)
{
    return Abs(value) < 1e-12;
}

// The room group of the document: the first group whose child 4/20 reads "myRoom".
TDF_Label findRoom(const TDF_Label &root)
{
    for (TDF_ChildIterator it(root); it.More(); it.Next()) {
        QString mark;
        if (isGroupObject(it.Value()) && textAt(it.Value(), {4, 20}, &mark) && mark == QLatin1String("myRoom"))
            return it.Value();
    }
    return TDF_Label();
}

// Returns absent when there is no room. The callers choose it to suit: 5 as a wall number lies
// outside 0 to 3 and so selects the default case in wallPlacement, while 2130 serves as the
// hanging level.
int roomInteger(const TDF_Label &room, int index, int absent)
{
    int value = absent;
    if (!room.IsNull())
        integerAt(room, {4, 20, index}, &value);
    return value;
}

// The returned shape is just a success flag: the input shape when a nearest point was found, a
// null shape otherwise. The line becomes an unbounded edge, and of several equally near solutions
// the last is taken. PointOnShape1 refers to shape because it is passed first.
TopoDS_Shape nearestTo(const TopoDS_Shape &shape, const gp_Lin &line, gp_Pnt &point)
{
    BRepExtrema_DistShapeShape distance(shape, BRepBuilderAPI_MakeEdge(line).Edge(), Extrema_ExtFlag_MINMAX,
                                        Extrema_ExtAlgo_Grad);
    if (!distance.IsDone() || distance.NbSolution() < 1)
        return TopoDS_Shape();
    point = distance.PointOnShape1(distance.NbSolution());
    return shape;
}

// Takes the object (a group: its leaves) off the screen while its preview moves, or shows
// it again.
void setObjectShown(const Handle(AIS_InteractiveContext) &context, const TDF_Label &object, bool shown)
{
    QVector<int> tags;
    if (isGroupObject(object) || !isTopLevelObject(object))
        collectGroupTree(object, tags, false);
    else
        tags.append(object.Tag());
    for (int tag : qAsConst(tags)) {
        Handle(TPrsStd_AISPresentation) presentation;
        // The tags are looked up beside the object, under its own father, so group leaves are
        // siblings of their group. Standard_False keeps the lookup from creating a label for a
        // missing tag.
        const TDF_Label label = object.Father().FindChild(tag, Standard_False);
        if (!label.IsNull() && label.FindAttribute(TPrsStd_AISPresentation::GetID(), presentation)
            && !presentation->GetAIS().IsNull()) {
            // Neither call updates the viewer, so several leaves change without a redraw for each;
            // the change shows at the next viewer update.
            if (shown)
                context->Display(presentation->GetAIS(), Standard_False);
            else
                context->Erase(presentation->GetAIS(), Standard_False);
        }
    }
}

} // namespace

// Fills the systems that the placing methods move onto their targets. A set of lines that cannot
// be read leaves its two systems as they were, whereas isHanging is set anew each time and is true
// just for the exact text "T".
void InteractiveBuilder::readContactData(const TDF_Label &group)
{
    double c[12];
    if (contactLines(group, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11])) {
        // The twelve numbers hold the first edge from first to last point, but the second edge
        // from last to first. Swapping the second pair would turn contactAxis1 round and move its
        // origin to the other end.
        const gp_Pnt e0First(c[0], c[1], c[2]), e0Last(c[3], c[4], c[5]);
        const gp_Pnt e1Last(c[6], c[7], c[8]), e1First(c[9], c[10], c[11]);
        contactAxis1 = contactSystem(e1First, e1Last, e1First);
        contactAxis0 = contactSystem(e0First, e0First, e0Last);
    }
    gp_Pnt aFirst, aLast, bLast, bFirst;
    if (contactLineGeometry(group, aFirst, aLast, bLast, bFirst)) {
        wallContactAxisB = contactSystem(bFirst, bLast, bFirst);
        wallContactAxisA = contactSystem(aFirst, aFirst, aLast);
    }
    QString hanging;
    isHanging = textAt(group, {4, 1, 0}, &hanging) && hanging == QLatin1String("T");
}

// During a drop the placed labels belong to dropDocument and were not hidden by beginPlacement, so
// there is nothing to bring back. Call this before endPlacement, which empties the list it walks.
void InteractiveBuilder::showPlacedObjects()
{
    if (!dropDocument.IsNull())
        return;
    for (TDF_ListIteratorOfLabelList it(placedObjects); it.More(); it.Next())
        setObjectShown(m_context, it.Value(), true);
}

// Keeps placedShape and the contact systems. A hangingLevel of 0 means "not read yet" to
// placeAtPointer, which then fetches it from the room. Callers that still need the placed objects
// must use them before this call.
void InteractiveBuilder::endPlacement()
{
    placementMode = 0;
    isHanging = false;
    hangingLevel = 0;
    placedObjects.Clear();
}

// Prepares one object, or the whole group it belongs to. Mode 3 moves freely, mode 1 uses walls
// and neighbouring furniture. False means refused: an unknown tag, a single wall or floor, or the
// room itself. Without copy, the original is hidden while the preview moves.
bool InteractiveBuilder::beginPlacement(const int &objectTag, const bool &copy)
{
    endPlacement();
    TopoDS_Compound compound;
    BRep_Builder builder;
    builder.MakeCompound(compound);
    // placedShape and compound share the same underlying shape, so whatever the builder adds to
    // compound later also appears in placedShape. The assignment must therefore come after
    // MakeCompound, but need not wait for the contents.
    placedShape = compound;
    const TDF_Label object = macroAnalizer()->rootLabel().FindChild(objectTag, Standard_False);
    if (object.IsNull())
        return false;
    if (isTopLevelObject(object) && !isGroupObject(object)) {
        const QString driver = driverName(object);
        if (driver == QLatin1String("Wall") || driver == QLatin1String("Floor"))
            return false;
        const TopoDS_Shape shape = objectShape(object);
        if (!shape.IsNull()) {
            placedObjects.Append(object);
            builder.Add(compound, shape);
            placementMode = 3;
            if (!copy)
                setObjectShown(m_context, object, false);
        }
        // Runs after the shape is added and the mode is set, since it measures the one and tests
        // the other. An object without a shape also ends here with true, but with an empty list,
        // so finishPlacement transforms nothing.
        updateBasePoint();
        return true;
    }
    const TDF_Label group = topLevelObjectLabel(object);
    QString mark;
    if (textAt(group, {4, 20}, &mark) && mark == QLatin1String("myRoom"))
        return false;
    placedObjects.Append(group);
    builder.Add(compound, groupCompoundWithoutDimensions(group));
    placementMode = 3;
    if (!copy)
        setObjectShown(m_context, group, false);
    // Contact lines outrank the free mode set just above. readContactData has to follow before
    // updateBasePoint, which in mode 1 measures halfWidth between the wall contact systems.
    if (hasContactLines(group))
        placementMode = 1;
    readContactData(group);
    updateBasePoint();
    return true;
}

// Takes the middle of the bounding box: 0..600, 0..500, 0..720 gives (300, 250, 360). An empty box
// keeps the earlier point. The shape must not carry a preview location yet, because placeAtPointer
// computes its translation from the unmoved base point.
void InteractiveBuilder::updateBasePoint()
{
    Bnd_Box box;
    BRepBndLib::Add(placedShape, box, Standard_True);
    if (!box.IsVoid()) {
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        basePoint.SetCoord((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2);
    }
    if (placementMode == 1 || placementMode == 2)
        halfWidth = wallContactAxisA.Location().Distance(wallContactAxisB.Location()) / 2;
}

// Decides which end of the hovered furniture the moving piece joins, and leaves the answer in
// nearFirstContact and targetContactAxis for placeAtPointer. If no nearest point on the real shape
// is found, its bounding box stands in.
void InteractiveBuilder::chooseContactSide(const gp_Lin &eyeLine, const TDF_Label &furniture)
{
    const TopoDS_Shape compound = groupCompound(furniture);
    gp_Pnt x;
    if (nearestTo(compound, eyeLine, x).IsNull()) {
        Bnd_Box box;
        BRepBndLib::Add(compound, box, Standard_True);
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        nearestTo(BRepPrimAPI_MakeBox(gp_Pnt(x0, y0, z0), gp_Pnt(x1, y1, z1)).Shape(), eyeLine, x);
    }
    double c[12];
    // The result is not tested here: the furniture must have contact lines, which placeAtPointer
    // checks with hasContactLines before calling. The array has no initial values.
    contactLines(furniture, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11]);
    const gp_Pnt e0First(c[0], c[1], c[2]), e0Last(c[3], c[4], c[5]);
    const gp_Pnt e1Last(c[6], c[7], c[8]), e1First(c[9], c[10], c[11]);
    // Compares with the first points of both edges: 100 from the first and 500 from the second
    // picks the first contact. A tie picks the second.
    nearFirstContact = x.Distance(e0First) < x.Distance(e1First);
    targetContactAxis = nearFirstContact ? contactSystem(e0First, e0First, e0Last)
                                         : contactSystem(e1First, e1First, e1Last);
}

gp_Trsf InteractiveBuilder::wallPlacement(const gp_Lin &eyeLine, const gp_Pnt &viewPoint, const gp_Dir &n,
                                          const TDF_Label &room) const
{
    // The room's extent along x and along y, from the interior library that made it.
    DialogCall sizes;
    sizes.root = room.IsNull() ? TDF_Label() : room.Father();
    // Without usable sizes both extents become 0, so the later steps still have three values to
    // read. Entry 0 is the extent along x, entry 2 the one along y.
    if (room.IsNull() || !builders::runDialog(QStringLiteral("RoomCommand::roomSizes"), sizes)
        || sizes.values.size() < 3)
        sizes.values = {0.0, 0.0, 0.0};
    const double sizeX = sizes.values.at(0);
    const double sizeY = sizes.values.at(2);
    int wall = 0;
    double p = 0;
    const gp_Pnt &x = viewPoint;
    // Walls are numbered 0 for y = 0, 1 for y = sizeY, 2 for x = sizeX and 3 for x = 0. Looking
    // along y, an eye at negative y gets the far wall 1. p is the pointer's coordinate along the
    // chosen wall.
    if (zero(n.X()) && zero(n.Z())) {
        wall = eyeLine.Location().Y() < 0 ? 1 : 0;
        p = x.X();
    } else if (zero(n.Y()) && zero(n.Z())) {
        wall = eyeLine.Location().X() > 0 ? 3 : 2;
        p = x.Y();
    } else if (zero(n.X()) && zero(n.Y())) {
        double distance;
        // From above, the nearest wall wins. In a 4000 by 3000 room with the pointer at (3900,
        // 1000), wall 0 starts at distance 1000, wall 2 then beats it with 100, wall 3 at 3900
        // does not, and p becomes 1000. Distances lose their fraction before they are compared
        // with the next wall's.
        if (2 * x.Y() > sizeY) {
            wall = 1;
            distance = int(sizeY - x.Y());
        } else {
            wall = 0;
            distance = int(x.Y());
        }
        if (sizeX - x.X() < distance) {
            wall = 2;
            distance = int(sizeX - x.X());
        }
        if (x.X() < distance)
            wall = 3;
        p = wall < 2 ? x.X() : x.Y();
    } else {
        // An oblique view does not tell which wall is meant, so the number stored in the room
        // decides. The planes are listed in wall order; if the eye line runs too flat to the
        // chosen one, p keeps the view point's coordinate.
        wall = roomInteger(room, 4, 5);
        p = wall < 2 ? x.X() : x.Y();
        const gp_Pln planes[4] = {gp_Pln(gp::Origin(), gp::DY()), gp_Pln(gp_Pnt(0, sizeY, 0), -gp::DY()),
                                  gp_Pln(gp_Pnt(sizeX, 0, 0), -gp::DX()), gp_Pln(gp::Origin(), gp::DX())};
        gp_Pnt hit;
        if (wall >= 0 && wall < 4 && hitOn(eyeLine, planes[wall], 0.07, hit))
            p = wall < 2 ? hit.X() : hit.Y();
    }
    // The wall as a line along the room's inside (origin, direction, length) and the
    // direction the furniture's contact edge takes on it, so that its front faces the room.
    const double z = isHanging ? hangingLevel : 0;
    gp_Pnt origin(0, 0, z);
    gp_Dir along = gp::DX(), contact = gp::DX();
    double length = sizeX;
    // In each case contact runs with the room's inside on its left, so the Y axis of the target
    // system points into the room. along instead runs from the origin towards larger coordinates,
    // so positions on any wall go from 0 to length.
    switch (wall) {
    case 0:
        break;
    case 1:
        origin.SetY(sizeY);
        contact = -gp::DX();
        break;
    case 2:
        origin.SetX(sizeX);
        along = contact = gp::DY();
        length = sizeY;
        break;
    case 3:
        along = gp::DY();
        contact = -gp::DY();
        length = sizeY;
        break;
    // With no known wall the contact system simply goes to the world origin, without sliding.
    default: {
        gp_Trsf none;
        none.SetDisplacement(wallContactAxisA, gp_Ax3());
        return none;
    }
    }
    // The furniture's back on the wall; then slid along it so that the middle of its contact
    // stretch is at the pointer's position, and back onto the wall where the wall ends: the
    // whole stretch stays inside the room.
    gp_Trsf onWall;
    onWall.SetDisplacement(wallContactAxisA, gp_Ax3(origin, gp::DZ(), contact));
    const auto at = [&](const gp_Pnt &point) { return gp_Vec(origin, point.Transformed(onWall)).Dot(gp_Vec(along)); };
    const double a = at(wallContactAxisA.Location()), b = at(wallContactAxisB.Location());
    // On a 4000 wall with a 600 stretch at 0..600 and p = 3900, shift is 3600, reaches 4200 and is
    // cut to 3400. Max and Min are needed because on walls 1 and 3 contact runs against along, so
    // b may lie below a.
    double shift = p - (a + b) / 2;
    if (Max(a, b) + shift > length)
        shift = length - Max(a, b);
    // Tested last, so the low end wins when the stretch is longer than the wall: 600 on a 500 wall
    // gets -100 from the test above and 0 here.
    if (Min(a, b) + shift < 0)
        shift = -Min(a, b);
    gp_Trsf slide;
    slide.SetTranslation(gp_Vec(along) * shift);
    // The right-hand factor acts first: the piece is put on the wall, then moved along it in room
    // coordinates.
    return slide * onWall;
}

// Finds the wall's side from its solid, so it does not depend on the room's wall numbers. It
// throws Standard_Failure when there is no body, no point under the pointer or no side towards the
// room; placeAtPointer catches that and leaves the preview alone.
gp_Trsf InteractiveBuilder::placementAtWall(const gp_Lin &eyeLine, const TDF_Label &wall, const TDF_Label &room) const
{
    const TopoDS_Shape solid = shapeAt(wall, {4, 0});
    if (solid.IsNull())
        throw Standard_Failure("Стена без тела");
    // The wall's point under the pointer: the eye line's first meeting with it, or (the
    // pointer at its very edge) its point nearest to a long stretch of that line.
    // The meetings are taken one by one and the first along the line kept, in place of
    // OCCT's nearest-point intersector, which frees an array it made with new[] by delete.
    gp_Pnt near;
    bool hit = false;
    double first = RealLast();
    BRepIntCurveSurface_Inter hits;
    for (hits.Init(solid, eyeLine, 1e-6); hits.More(); hits.Next()) {
        if (hits.W() < first) {
            first = hits.W();
            near = hits.Pnt();
            hit = true;
        }
    }
    if (!hit) {
        BRepExtrema_DistShapeShape distance(solid, BRepBuilderAPI_MakeEdge(eyeLine, -1e7, 1e7).Edge());
        if (!distance.IsDone() || distance.NbSolution() < 1)
            throw Standard_Failure("Нет точки стены под курсором");
        near = distance.PointOnShape1(1);
    }
    // The side of the room: its middle, or without a room the eye.
    gp_Pnt inside = eyeLine.Location();
    DialogCall sizes;
    sizes.root = room.IsNull() ? TDF_Label() : room.Father();
    const bool sized = !room.IsNull() && builders::runDialog(QStringLiteral("RoomCommand::roomSizes"), sizes)
                       && sizes.values.size() >= 3;
    if (sized)
        inside.SetCoord(sizes.values.at(0) / 2, sizes.values.at(2) / 2, near.Z());
    // The furniture stands against the wall's face towards the room: of the upright plane
    // faces looking that way, the largest (the wall's side, not its ends).
    TopoDS_Face side;
    gp_Pln sidePlane;
    double largest = 0;
    for (TopExp_Explorer faces(solid, TopAbs_FACE); faces.More(); faces.Next()) {
        const TopoDS_Face face = TopoDS::Face(faces.Current());
        BRepAdaptor_Surface surface(face, Standard_False);
        if (surface.GetType() != GeomAbs_Plane)
            continue;
        gp_Pln plane = surface.Plane();
        gp_Dir outward = plane.Axis().Direction();
        // A reversed face has its material on the other side of the plane's normal, so the normal
        // is flipped to point out of the solid. The test against the inside point relies on this.
        if (face.Orientation() == TopAbs_REVERSED)
            outward.Reverse();
        if (Abs(outward.Z()) > 1e-6)
            continue;
        GProp_GProps props;
        BRepGProp::SurfaceProperties(face, props);
        // Mass is the face's area here. For a wall 4000 long, 200 thick and 2700 high, the side
        // has 10,800,000 and an end 540,000, so the side wins even if the inside point lies in
        // front of both. Of equal areas the first is kept.
        if (gp_Vec(props.CentreOfMass(), inside).Dot(gp_Vec(outward)) <= 0 || props.Mass() <= largest)
            continue;
        largest = props.Mass();
        side = face;
        // Stores the outward direction in the plane itself, because the normal that turns the
        // furniture is read back from sidePlane.
        plane.SetAxis(gp_Ax1(plane.Location(), outward));
        sidePlane = plane;
    }
    if (side.IsNull())
        throw Standard_Failure("Стена без стороны к комнате");
    // The pointer's place on that side (or the wall's point under it), at the floor or the
    // hanging level; the furniture's front looks away from the wall.
    const gp_Dir normal = sidePlane.Axis().Direction();
    gp_Pnt t;
    // If the eye line runs nearly along the side, the wall point found earlier is dropped
    // perpendicularly onto the side's plane instead.
    if (!hitOn(eyeLine, sidePlane, 0.07, t))
        t = near.Translated(-gp_Vec(normal) * gp_Vec(sidePlane.Location(), near).Dot(gp_Vec(normal)));
    t.SetZ(isHanging ? hangingLevel : 0);
    const gp_Dir along = normal.Crossed(gp::DZ());
    gp_Trsf onWall;
    onWall.SetDisplacement(wallContactAxisA, gp_Ax3(t, gp::DZ(), along));
    // Slid along the side so that the middle of the contact stretch is at the pointer, and
    // kept within the side (and the room, where there is one).
    const auto at = [&](const gp_Pnt &point) { return gp_Vec(t, point).Dot(gp_Vec(along)); };
    double low = RealLast(), high = RealFirst();
    for (TopExp_Explorer vertices(side, TopAbs_VERTEX); vertices.More(); vertices.Next()) {
        const double v = at(BRep_Tool::Pnt(TopoDS::Vertex(vertices.Current())));
        low = Min(low, v);
        high = Max(high, v);
    }
    // The four room corners are projected on the side's direction, and the allowed range becomes
    // the overlap of the side and the room. A wall that extends past the room thus cannot carry
    // furniture out of it.
    if (sized) {
        double roomLow = RealLast(), roomHigh = RealFirst();
        for (const gp_Pnt &corner : {gp_Pnt(0, 0, 0), gp_Pnt(sizes.values.at(0), 0, 0), gp_Pnt(0, sizes.values.at(2), 0),
                                     gp_Pnt(sizes.values.at(0), sizes.values.at(2), 0)}) {
            const double v = at(gp_Pnt(corner.X(), corner.Y(), t.Z()));
            roomLow = Min(roomLow, v);
            roomHigh = Max(roomHigh, v);
        }
        low = Max(low, roomLow);
        high = Min(high, roomHigh);
    }
    const double a = at(wallContactAxisA.Location().Transformed(onWall));
    const double b = at(wallContactAxisB.Location().Transformed(onWall));
    double shift = -(a + b) / 2;
    // Positions are measured from the pointer at 0. With low = -200 and a stretch of 0..600,
    // centring gives -300..300 and the limit moves it to -200..400. If side and room do not
    // overlap, the stretch stays centred on the pointer.
    if (low < high) {
        if (Max(a, b) + shift > high)
            shift = high - Max(a, b);
        if (Min(a, b) + shift < low)
            shift = low - Min(a, b);
    }
    gp_Trsf slide;
    slide.SetTranslation(gp_Vec(along) * shift);
    return slide * onWall;
}

// Turns one pointer position into a complete transformation of the unmoved shape. A hovered wall
// is considered before furniture, and furniture counts just as part of a group with contact lines.
// Mode 3 ignores both and moves freely.
void InteractiveBuilder::placeAtPointer(const Handle(Graphic3d_Camera) &camera, const gp_Lin &eyeLine,
                                        const int &hoveredTag)
{
    const TDF_Label root = macroAnalizer()->rootLabel();
    const TDF_Label room = findRoom(root);
    if (isHanging && hangingLevel == 0)
        hangingLevel = roomInteger(room, 3, 2130);

    enum { Nothing, Wall, Furniture } under = Nothing;
    TDF_Label hovered = hoveredTag ? root.FindChild(hoveredTag, Standard_False) : TDF_Label();
    if (!hovered.IsNull() && driverName(hovered) == QLatin1String("Wall")) {
        under = Wall;
    } else if (!hovered.IsNull() && !isTopLevelObject(hovered) && hasContactLines(topLevelObjectLabel(hovered))) {
        under = Furniture;
        chooseContactSide(eyeLine, topLevelObjectLabel(hovered));
    }

    const gp_Dir n = camera->Direction().Reversed();
    gp_Pnt x;
    // The pointer's place on the plane through the camera's centre, facing the viewer. It is the
    // starting value for free movement and for wallPlacement.
    if (!hitOn(eyeLine, gp_Pln(camera->Center(), n), 1e-12, x))
        x = camera->Center();
    gp_Trsf transformation;
    if (placementMode == 3 || (under == Nothing && room.IsNull())) {
        // Looking along an axis, the pointer says nothing about depth, so that coordinate keeps
        // the base point's value. An oblique view instead slides over the horizontal plane at the
        // base point's height, unless the line is too flat to it.
        if (zero(n.X()) && zero(n.Z())) {
            x.SetY(basePoint.Y());
        } else if (zero(n.X()) && zero(n.Y())) {
            x.SetZ(basePoint.Z());
        } else if (zero(n.Y()) && zero(n.Z())) {
            x.SetX(basePoint.X());
        } else {
            sizePlane = gp_Pln(gp_Pnt(0, 0, basePoint.Z()), gp::DZ());
            gp_Pnt level;
            if (hitOn(eyeLine, sizePlane, 0.07, level))
                x = level;
        }
        transformation.SetTranslation(basePoint, x);
    } else if (under == Nothing) {
        transformation = wallPlacement(eyeLine, x, n, room);
    } else if (under == Furniture) {
        gp_Pnt origin = targetContactAxis.Location();
        // Keeps a standing piece on the floor and a hanging one up, whatever it joins: beside a
        // contact at 2130 a standing piece goes to 0, and beside a contact at 0 a hanging piece
        // goes to hangingLevel.
        if (!isHanging && origin.Z() > 1.0)
            origin.SetZ(0);
        else if (isHanging && int(origin.Z()) == 0)
            origin.SetZ(hangingLevel);
        targetContactAxis.SetLocation(origin);
        // The first contact of the target receives the moving piece's second edge and the other
        // way round. Reversing X and Y together is a half turn about the vertical, so the system
        // stays right-handed with Z up.
        if (nearFirstContact) {
            transformation.SetDisplacement(contactAxis1, targetContactAxis);
        } else {
            gp_Ax3 reversed = targetContactAxis;
            reversed.SetXDirection(targetContactAxis.XDirection().Reversed());
            reversed.SetYDirection(targetContactAxis.YDirection().Reversed());
            transformation.SetDisplacement(contactAxis0, reversed);
        }
    } else {
        try {
            transformation = placementAtWall(eyeLine, hovered, room);
        } catch (const Standard_Failure &) {
            return; // the preview stays where it was
        }
    }

    // Replaces the previous location rather than adding to it, so pointer moves do not accumulate.
    // finishPlacement and completeDrop read the final transformation from here.
    placedShape.Location(TopLoc_Location(transformation));
    if (shapePreview.displayed) {
        Handle(AIS_Shape)::DownCast(shapePreview.object)->Set(placedShape);
        m_context->Redisplay(shapePreview.object, Standard_True);
        return;
    }
    showShape(placedShape);
}

void InteractiveBuilder::showPlacedShape()
{
    if (!placedObjects.IsEmpty() && !shapePreview.displayed)
        showShape(placedShape);
}

// Transforms just the first entry, since beginPlacement appends at most one. The change lies in
// one command, and the list and the preview are released after the transformation has been read.
void InteractiveBuilder::finishPlacement(const bool &copy)
{
    MacroAnalizer *facade = macroAnalizer();
    if (!placedObjects.IsEmpty()) {
        facade->openCommand();
        ObjectTransformer().transformObject(facade->rootLabel(), placedObjects.First(),
                                            placedShape.Location().Transformation(), copy);
        facade->commitCommand();
        facade->redisplay();
    }
    endPlacement();
    dropShapePreview();
}

// Closes any earlier drop, then collects the top-level objects of the opened document into one
// preview. If no document opens, placedShape is an empty compound and the list is empty.
void InteractiveBuilder::beginDrop(const QString &fileName)
{
    cancelDrop();
    openDocumentFile(dropDocument, fileName);
    TopoDS_Compound compound;
    BRep_Builder builder;
    builder.MakeCompound(compound);
    placedShape = compound;
    endPlacement();
    if (dropDocument.IsNull())
        return;
    for (TDF_ChildIterator it(dropDocument->Main()); it.More(); it.Next()) {
        const TDF_Label object = it.Value();
        if (driverName(object).isEmpty() || !isTopLevelObject(object))
            continue;
        placedObjects.Append(object);
        if (isGroupObject(object)) {
            if (placementMode <= 2) {
                QString prototype;
                double rebuild = 0;
                const bool hasPrototype = textAt(object, {4, 0}, &prototype);
                if (hasPrototype && realAt(object, {4, 0, 0}, &rebuild)) {
                    // The first group with a prototype and a rebuild number sets the mode: 1 for
                    // 0, otherwise 2. A second such group makes it 3, because two pieces cannot
                    // share one set of contact systems. Once the mode is 3, later groups leave it
                    // so.
                    if (placementMode > 0) {
                        placementMode = 3;
                    } else {
                        placementMode = rebuild == 0 ? 1 : 2;
                        readContactData(object);
                    }
                } else if (placementMode == 1 || placementMode == 2) {
                    readContactData(object);
                }
            }
            builder.Add(compound, groupCompoundWithoutDimensions(object));
        } else {
            const TopoDS_Shape shape = objectShape(object);
            if (!shape.IsNull()) {
                builder.Add(compound, shape);
                // One plain object with a shape is enough to make the whole drop move freely.
                placementMode = 3;
            }
        }
    }
    updateBasePoint();
}

// The placed labels belong to the dropped document, so the list is emptied before that document is
// closed.
void InteractiveBuilder::cancelDrop()
{
    endPlacement();
    if (!dropDocument.IsNull())
        closeOcafDocument(dropDocument);
    dropShapePreview();
}

void InteractiveBuilder::completeDrop()
{
    MacroAnalizer *facade = macroAnalizer();
    if (!placedObjects.IsEmpty() && facade->hasActiveDocument()) {
        facade->openCommand();
        // In mode 2 the first object's prototype is rebuilt, and if that succeeds nothing is
        // copied. In the other modes, or when the rebuild returns false, every placed object is
        // copied with the preview's transformation.
        if (placementMode != 2 || !rebuildPrototype(placedObjects.First())) {
            const gp_Trsf transformation = placedShape.Location().Transformation();
            for (TDF_ListIteratorOfLabelList it(placedObjects); it.More(); it.Next())
                ObjectTransformer().transformObject(facade->rootLabel(), it.Value(), transformation, true);
        }
        facade->commitCommand();
        facade->redisplay();
    }
    // Has to come last: until here the labels are read from the dropped document, which this
    // closes. It also runs when there was nothing to place or no active document.
    cancelDrop();
}
