/*
 * Reads points out of shapes and stored path records, strips extra vertices from edges, finds
 * centres of mass, and deletes objects while keeping wall openings up to date. The readers return
 * flat lists of x, y, z triples or fill the caller's variables, and leave the shape as it is.
 * Deletion and wall cutting work together on the document: deleteObject forgets a whole group tree
 * and, when a cutting body went with it, has cutWallOpenings rebuild the walls under the same
 * parent.
 */
#include "editor/modeling/coreshim.h"

#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/modeling/modelcommon.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepGProp.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Geom_BezierCurve.hxx>
#include <TDF_ChildIterator.hxx>
#include <TDataStd_AsciiString.hxx>
#include <TDataStd_RealArray.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>

namespace coreshim {

// A vertex is listed once for each place it is met, not once per shape: a box gives 48 triples,
// from 6 faces with 4 edges of 2 vertices.
QVector<double> vertexCoordinates(const TopoDS_Shape &shape)
{
    QVector<double> out;
    for (TopExp_Explorer it(shape, TopAbs_VERTEX); it.More(); it.Next()) {
        const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(it.Current()));
        out << p.X() << p.Y() << p.Z();
    }
    return out;
}

QVector<double> bezierPoles(const TopoDS_Edge &edge)
{
    QVector<double> out;
    double first = 0, last = 0;
    // The curve comes with the edge's placement applied, so the poles are in the same space as the
    // vertices. Another type of curve gives an empty list.
    const Handle(Geom_BezierCurve) curve =
        Handle(Geom_BezierCurve)::DownCast(BRep_Tool::Curve(edge, first, last));
    if (curve.IsNull())
        return out;
    for (int i = 1; i <= curve->NbPoles(); ++i) {
        const gp_Pnt p = curve->Pole(i);
        out << p.X() << p.Y() << p.Z();
    }
    return out;
}

TopoDS_Shape removeInnerVertices(const TopoDS_Shape &in)
{
    // Builder edits reach every shape that shares the edge, so the work is done on a copy.
    BRepBuilderAPI_Copy copier(in);
    TopoDS_Shape out = copier.Shape();
    // The curves that keep defining points carry them as vertices of their one edge,
    // between its first and its last vertex.
    for (TopExp_Explorer edges(out, TopAbs_EDGE); edges.More(); edges.Next()) {
        TopoDS_Shape edge = edges.Current();
        // Children are collected before the removal because it changes the list being iterated.
        // They are taken without the edge's orientation and placement, as stored in it, so that
        // Remove can match them.
        QVector<TopoDS_Shape> children;
        for (TopoDS_Iterator sub(edge, Standard_False, Standard_False); sub.More(); sub.Next())
            children << sub.Value();
        if (children.size() <= 2)
            continue;
        // The builder refuses to change a shape that is not free.
        edge.Free(Standard_True);
        BRep_Builder builder;
        // Of children 0, 1, 2, 3 this removes 1 and 2. An edge met again through a second face has
        // two left and is skipped above.
        for (int i = 1; i + 1 < children.size(); ++i)
            builder.Remove(edge, children[i]);
    }
    return out;
}

void edgeEndPoints(const TopoDS_Edge &edge, gp_Pnt &first, gp_Pnt &last)
{
    // These follow the curve's direction: a reversed edge gives the same two points in the same
    // order.
    first = BRep_Tool::Pnt(TopExp::FirstVertex(edge));
    last = BRep_Tool::Pnt(TopExp::LastVertex(edge));
}

QMultiHash<QString, QVector<double>> pathPoints(const TDF_Label &object)
{
    QMultiHash<QString, QVector<double>> out;
    if (driverName(object) != QLatin1String("Path"))
        return out;
    const TDF_Label records = objectChild(object, {ObjectPath::KindData}, false);
    if (records.IsNull())
        return out;
    // Record k keeps its kind at child 2k and its numbers at 2k + 1, so the third record uses 4
    // and 5. The first missing kind ends the list; records of the same kind are all kept.
    for (int k = 0;; ++k) {
        QString kind;
        if (!textAt(records, {2 * k}, &kind))
            break;
        QVector<double> values;
        realArrayAt(records, {2 * k + 1}, &values);
        out.insert(kind, values);
    }
    return out;
}

void deleteObject(const TDF_Label &object)
{
    QVector<int> tree;
    collectGroupTree(object, tree, true);
    // The parent is taken before anything is forgotten, since the labels and the wall update below
    // depend on it.
    const TDF_Label parent = object.Father();
    bool hadCuttingBody = false;
    for (int i = 0; i < tree.size(); ++i) {
        const TDF_Label label = objectLabel(parent, tree[i]);
        // The last label of the tree alone decides whether walls are recut, and it is examined
        // before forgetObject runs on it.
        if (i == tree.size() - 1)
            hadCuttingBody = !objectChild(label, {ObjectPath::Attributes, ObjectPath::TopFlag}, false)
                                   .IsNull();
        forgetObject(label);
    }
    // Recutting waits until the whole tree is forgotten, as the bodies are gathered afresh from
    // the parent.
    if (hadCuttingBody)
        cutWallOpenings(parent);
}

void cutWallOpenings(const TDF_Label &parent)
{
    // Bodies are gathered in a pass of their own because a wall may come before the group that
    // cuts it.
    QVector<TopoDS_Shape> bodies;
    for (TDF_ChildIterator it(parent, Standard_False); it.More(); it.Next()) {
        if (!isGroupObject(it.Value()))
            continue;
        const TopoDS_Shape body = attributeShape(it.Value(), ObjectPath::TopFlag);
        if (!body.IsNull())
            bodies << body;
    }
    for (TDF_ChildIterator it(parent, Standard_False); it.More(); it.Next()) {
        const TDF_Label wall = it.Value();
        if (driverName(wall) != QLatin1String("Wall"))
            continue;
        // Cutting starts from the stored uncut shape, not the current one. If body A is deleted
        // and B remains, the wall is cut by B alone and A's opening closes. A wall without that
        // shape is left alone.
        TopoDS_Shape shape = attributeShape(wall, ObjectPath::PrototypeMarker);
        if (shape.IsNull())
            continue;
        for (const TopoDS_Shape &body : bodies) {
            BRepAlgoAPI_Cut cut(shape, body);
            // A failed cut keeps the shape so far, and the remaining bodies are still applied.
            if (cut.IsDone())
                shape = cut.Shape();
        }
        setObjectShape(wall, shape);
        modeling::displayPresentation(modeling::setShapePresentation(wall));
    }
}

void centreOfMass(const TopoDS_Shape &shape, double &x, double &y, double &z)
{
    gp_Pnt centre;
    // A vertex has no length, area or volume to weigh, so its own point is used. The shape must
    // not be null, as its type is read first.
    if (shape.ShapeType() == TopAbs_VERTEX) {
        centre = BRep_Tool::Pnt(TopoDS::Vertex(shape));
    } else {
        GProp_GProps props;
        switch (shape.ShapeType()) {
        case TopAbs_EDGE:
        case TopAbs_WIRE:
            BRepGProp::LinearProperties(shape, props);
            break;
        case TopAbs_FACE:
        case TopAbs_SHELL:
            BRepGProp::SurfaceProperties(shape, props);
            break;
        // Solids and compounds are among those weighed by volume.
        default:
            BRepGProp::VolumeProperties(shape, props);
        }
        centre = props.CentreOfMass();
    }
    x = centre.X();
    y = centre.Y();
    z = centre.Z();
}

} // namespace coreshim
