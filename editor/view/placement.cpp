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
#include <BRepBndLib.hxx>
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

gp_Ax3 contactSystem(const gp_Pnt &origin, const gp_Pnt &from, const gp_Pnt &to)
{
    // The edge's direction made horizontal: the systems turn about the vertical only.
    gp_Vec along(from, to);
    along.SetZ(0);
    return gp_Ax3(origin, gp::DZ(), gp_Dir(along));
}

bool hitOn(const gp_Lin &line, const gp_Pln &plane, double angular, gp_Pnt &hit)
{
    IntAna_IntConicQuad intersection(line, plane, angular, 0, 0);
    if (!intersection.IsDone() || intersection.IsParallel() || intersection.NbPoints() < 1)
        return false;
    hit = intersection.Point(1);
    return true;
}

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

int roomInteger(const TDF_Label &room, int index, int absent)
{
    int value = absent;
    if (!room.IsNull())
        integerAt(room, {4, 20, index}, &value);
    return value;
}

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
        const TDF_Label label = object.Father().FindChild(tag, Standard_False);
        if (!label.IsNull() && label.FindAttribute(TPrsStd_AISPresentation::GetID(), presentation)
            && !presentation->GetAIS().IsNull()) {
            if (shown)
                context->Display(presentation->GetAIS(), Standard_False);
            else
                context->Erase(presentation->GetAIS(), Standard_False);
        }
    }
}

} // namespace

void InteractiveBuilder::readContactData(const TDF_Label &group)
{
    double c[12];
    if (contactLines(group, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11])) {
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

void InteractiveBuilder::showPlacedObjects()
{
    if (!dropDocument.IsNull())
        return;
    for (TDF_ListIteratorOfLabelList it(placedObjects); it.More(); it.Next())
        setObjectShown(m_context, it.Value(), true);
}

void InteractiveBuilder::endPlacement()
{
    placementMode = 0;
    isHanging = false;
    hangingLevel = 0;
    placedObjects.Clear();
}

bool InteractiveBuilder::beginPlacement(const int &objectTag, const bool &copy)
{
    endPlacement();
    TopoDS_Compound compound;
    BRep_Builder builder;
    builder.MakeCompound(compound);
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
    if (hasContactLines(group))
        placementMode = 1;
    readContactData(group);
    updateBasePoint();
    return true;
}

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
    contactLines(furniture, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11]);
    const gp_Pnt e0First(c[0], c[1], c[2]), e0Last(c[3], c[4], c[5]);
    const gp_Pnt e1Last(c[6], c[7], c[8]), e1First(c[9], c[10], c[11]);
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
    if (room.IsNull() || !builders::runDialog(QStringLiteral("RoomCommand::roomSizes"), sizes)
        || sizes.values.size() < 3)
        sizes.values = {0.0, 0.0, 0.0};
    const double sizeX = sizes.values.at(0);
    const double sizeY = sizes.values.at(2);
    int wall = 0;
    double p = 0;
    const gp_Pnt &x = viewPoint;
    if (zero(n.X()) && zero(n.Z())) {
        wall = eyeLine.Location().Y() < 0 ? 1 : 0;
        p = x.X();
    } else if (zero(n.Y()) && zero(n.Z())) {
        wall = eyeLine.Location().X() > 0 ? 3 : 2;
        p = x.Y();
    } else if (zero(n.X()) && zero(n.Y())) {
        double distance;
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
        wall = roomInteger(room, 4, 5);
        p = wall < 2 ? x.X() : x.Y();
        const gp_Pln planes[4] = {gp_Pln(gp::Origin(), gp::DY()), gp_Pln(gp_Pnt(0, sizeY, 0), -gp::DY()),
                                  gp_Pln(gp_Pnt(sizeX, 0, 0), -gp::DX()), gp_Pln(gp::Origin(), gp::DX())};
        gp_Pnt hit;
        if (wall >= 0 && wall < 4 && hitOn(eyeLine, planes[wall], 0.07, hit))
            p = wall < 2 ? hit.X() : hit.Y();
    }
    const double z = isHanging ? hangingLevel : 0;
    const double h = halfWidth;
    gp_Ax3 target;
    double position = 0;
    switch (wall) {
    case 0:
        position = p + h;
        position = position > sizeX ? sizeX : (position - 2 * h < 0 ? 2 * h : position);
        target = gp_Ax3(gp_Pnt(position, 0, z), gp::DZ(), gp::DX());
        break;
    case 1:
        position = p - h;
        position = position + 2 * h > sizeX ? sizeX - 2 * h : (position < 0 ? 0 : position);
        target = gp_Ax3(gp_Pnt(position, sizeY, z), gp::DZ(), -gp::DX());
        break;
    case 2:
        position = p + h;
        position = position > sizeY ? sizeY : (position - 2 * h < 0 ? 2 * h : position);
        target = gp_Ax3(gp_Pnt(sizeX, position, z), gp::DZ(), gp::DY());
        break;
    case 3:
        position = p - h;
        position = position + 2 * h > sizeY ? sizeY - 2 * h : (position < 0 ? 0 : position);
        target = gp_Ax3(gp_Pnt(0, position, z), gp::DZ(), -gp::DY());
        break;
    default:
        break;
    }
    gp_Trsf transformation;
    transformation.SetDisplacement(wallContactAxisA, target);
    return transformation;
}

gp_Trsf InteractiveBuilder::placementAtWall(const gp_Lin &eyeLine, const TDF_Label &wall) const
{
    const TopoDS_Shape solid = shapeAt(wall, {4, 0});
    TopExp_Explorer faces(solid, TopAbs_FACE);
    if (faces.More())
        faces.Next();
    if (!faces.More())
        throw Standard_Failure("Стена без второй грани");
    const TopoDS_Shape face = faces.Current();
    TopExp_Explorer edges(face, TopAbs_EDGE);
    for (int i = 0; i < 2 && edges.More(); ++i)
        edges.Next();
    if (!edges.More())
        throw Standard_Failure("Стена без третьего ребра");
    gp_Pnt e1, e2;
    edgeEndPoints(TopoDS::Edge(edges.Current()), e1, e2);
    gp_Pnt near;
    if (nearestTo(face, eyeLine, near).IsNull())
        throw Standard_Failure("Нет точки стены под курсором");
    const gp_Pnt t(near.X(), near.Y(), isHanging ? hangingLevel : 0);
    const gp_Ax3 target = contactSystem(t, e1, e2);
    const gp_Pnt a = wallContactAxisA.Location(), b = wallContactAxisB.Location();
    const gp_Pnt m((a.XYZ() + b.XYZ()) / 2);
    gp_Ax3 source = wallContactAxisB;
    source.SetLocation(m);
    gp_Trsf transformation;
    transformation.SetDisplacement(source, target);
    // Keep the object on the wall's edge.
    const double h = halfWidth;
    const double length = e1.Distance(e2);
    gp_Pnt aImage = a.Transformed(transformation), bImage = b.Transformed(transformation);
    aImage.SetZ(e1.Z());
    bImage.SetZ(e1.Z());
    if (h > 0 && bImage.Distance(e2) > length) {
        const double s = (e1.Distance(bImage) + h) / h;
        source.SetLocation(gp_Pnt(a.XYZ() + s * (m.XYZ() - a.XYZ())));
        transformation.SetDisplacement(source, target);
    } else if (h > 0 && aImage.Distance(e1) > length) {
        const double s = (e2.Distance(aImage) + h) / h;
        source.SetLocation(gp_Pnt(b.XYZ() + s * (m.XYZ() - b.XYZ())));
        transformation.SetDisplacement(source, target);
    }
    return transformation;
}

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
    if (!hitOn(eyeLine, gp_Pln(camera->Center(), n), 1e-12, x))
        x = camera->Center();
    gp_Trsf transformation;
    if (placementMode == 3 || (under == Nothing && room.IsNull())) {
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
        if (!isHanging && origin.Z() > 1.0)
            origin.SetZ(0);
        else if (isHanging && int(origin.Z()) == 0)
            origin.SetZ(hangingLevel);
        targetContactAxis.SetLocation(origin);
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
            transformation = placementAtWall(eyeLine, hovered);
        } catch (const Standard_Failure &) {
            return; // the preview stays where it was
        }
    }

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

void InteractiveBuilder::beginDrop(const QString &fileName)
{
    cancelDrop();
    const int format = formatTypeForFile(fileName);
    openOcafDocument(dropDocument, fileName, format);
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
                placementMode = 3;
            }
        }
    }
    updateBasePoint();
}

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
        if (placementMode != 2 || !rebuildPrototype(placedObjects.First())) {
            const gp_Trsf transformation = placedShape.Location().Transformation();
            for (TDF_ListIteratorOfLabelList it(placedObjects); it.More(); it.Next())
                ObjectTransformer().transformObject(facade->rootLabel(), it.Value(), transformation, true);
        }
        facade->commitCommand();
        facade->redisplay();
    }
    cancelDrop();
}
