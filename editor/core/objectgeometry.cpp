/*
 * Object labels come in, their group tree is turned into leaf tags, and the shapes, contact edges
 * and presentations stored on those leaves are read, moved or dropped. Placement runs in one
 * chain: alignByContactLines obtains a reference line for each of the two objects from
 * contactLineGeometry, builds one rigid motion and hands it to transformObjectInPlace. No state is
 * kept between calls; everything lives in the document and is reached through the accessors of
 * objectlayout. Tags are resolved against the object's father, so the functions taking an object
 * expect a direct child of the object root.
 */
#include "editor/core/objectgeometry.h"

#include "editor/core/builderregistry.h"
#include "editor/core/deferredpresentations.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/core/shapemotion.h"

#include <BRepBuilderAPI_Copy.hxx>
#include <BRep_Tool.hxx>
#include <Geom_BezierCurve.hxx>
#include <Standard_TypeMismatch.hxx>
#include <TDataStd_AsciiString.hxx>
#include <TDataStd_RealArray.hxx>
#include <TPrsStd_AISPresentation.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Builder.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Ax3.hxx>
#include <gp_Trsf.hxx>

#include <cmath>

namespace {

// Absent edges give false and leave both points as they were; a stored shape that is no edge
// throws instead, because TopoDS::Edge may be used only on an edge.
bool edgeAt(const TDF_Label &object, int index, gp_Pnt &first, gp_Pnt &last)
{
    const TopoDS_Shape shape = contactEdge(object, index);
    if (shape.IsNull())
        return false;
    if (shape.ShapeType() != TopAbs_EDGE)
        throw Standard_TypeMismatch("contact edge");
    edgeEndPoints(TopoDS::Edge(shape), first, last);
    return true;
}

// The leaves of the object's top-level tree, or the object itself when it is top level
// and no group.
QVector<int> leafTags(const TDF_Label &object)
{
    QVector<int> tags;
    collectGroupTree(object, tags, false);
    // A lone object for which no tree was collected counts as its own single leaf. A group without
    // leaves stays empty, so nobody mistakes the group label for a leaf.
    if (tags.isEmpty() && !isGroupObject(topLevelObjectLabel(object)))
        tags.append(topLevelObjectLabel(object).Tag());
    return tags;
}

// The level comes from a registered dialog call. Without an answer, or with an answer of no
// values, the level is 0.0.
double roomHangingLevel(const TDF_Label &root)
{
    DialogCall call;
    call.root = root;
    if (builders::runDialog(QStringLiteral("RoomCommand::roomLevel"), call) && !call.values.isEmpty())
        return call.values.first();
    return 0.0;
}

template <class Act>
void forEachLeafPresentation(const TDF_Label &object, Act act)
{
    QVector<int> tags;
    collectGroupTree(object, tags, false);
    const TDF_Label root = object.Father();
    for (int tag : tags) {
        Handle(TPrsStd_AISPresentation) presentation;
        // Tags may outlive their objects, and a leaf may have no presentation; both are passed
        // over.
        const TDF_Label leaf = objectLabel(root, tag);
        if (!leaf.IsNull() && leaf.FindAttribute(TPrsStd_AISPresentation::GetID(), presentation))
            act(presentation);
    }
}

} // namespace

void edgeEndPoints(const TopoDS_Edge &edge, gp_Pnt &first, gp_Pnt &last)
{
    first = BRep_Tool::Pnt(TopExp::FirstVertex(edge));
    last = BRep_Tool::Pnt(TopExp::LastVertex(edge));
}

bool contactLines(const TDF_Label &object, double &x1, double &y1, double &z1, double &x2,
                  double &y2, double &z2, double &x3, double &y3, double &z3, double &x4,
                  double &y4, double &z4)
{
    gp_Pnt p1, p2, p3, p4;
    // Both edges are tested before anything is read, so the twelve outputs stay untouched on
    // false.
    if (contactEdge(object, 0).IsNull() || contactEdge(object, 1).IsNull())
        return false;
    edgeAt(object, 0, p1, p2);
    // Edge 1 is read backwards: running from (0,0,0) to (5,0,0) it gives P4 = (0,0,0) and P3 =
    // (5,0,0). contactLineGeometry keeps the same order.
    edgeAt(object, 1, p4, p3);
    p1.Coord(x1, y1, z1);
    p2.Coord(x2, y2, z2);
    p3.Coord(x3, y3, z3);
    p4.Coord(x4, y4, z4);
    return true;
}

bool contactLineGeometry(const TDF_Label &object, gp_Pnt &p1, gp_Pnt &p2, gp_Pnt &p3, gp_Pnt &p4)
{
    if (contactEdge(object, 2).IsNull()) {
        if (contactEdge(object, 0).IsNull() || contactEdge(object, 1).IsNull())
            return false;
        edgeAt(object, 0, p1, p2);
        edgeAt(object, 1, p4, p3);
        return true;
    }
    // With a third edge, that edge is tried as the reference line first, against edge 0 as the
    // contact line. The points may already be overwritten when false is returned further down.
    edgeAt(object, 2, p4, p3);
    if (!edgeAt(object, 0, p1, p2))
        return false;
    const gp_Dir d1(gp_Vec(p3, p4));
    const gp_Dir d0(gp_Vec(p1, p2));
    const double a = d1.Angle(d0);
    // Angles are in radians, and lines running opposite ways count as parallel too. If edge 0 lies
    // along X and edge 2 along Y, the angle is about 1.57, so edge 2 becomes the contact line and
    // edge 1 the reference line.
    if (a <= 0.01 || M_PI - a <= 0.01)
        return true;
    if (contactEdge(object, 1).IsNull())
        return false;
    edgeAt(object, 2, p1, p2);
    edgeAt(object, 1, p4, p3);
    return true;
}

bool alignByContactLines(const TDF_Label &place, const TDF_Label &object)
{
    gp_Pnt r1, r2, r3, r4, n1, n2, n3, n4;
    if (!contactLineGeometry(place, r1, r2, r3, r4) || !contactLineGeometry(object, n1, n2, n3, n4))
        return false;
    const bool placeHangs = isHangingObject(place);
    const bool objectHangs = isHangingObject(object);
    // Only the local points change, not the stored edges. Say the level is 2100: a standing object
    // with its line at 0, put where something hung at 2100, has its line taken as 2100 and so
    // keeps its height. A hanging object with its line at 1400, put on a standing place, rises by
    // 700.
    if (placeHangs != objectHangs) {
        const double level = roomHangingLevel(place.Father());
        if (placeHangs) {
            n3.SetZ(level);
            n4.SetZ(level);
        }
        if (objectHangs) {
            r3.SetZ(level);
            r4.SetZ(level);
        }
    }
    // The system has its origin at P4, its main axis along the line and its X axis as near to
    // vertical as the line permits, which keeps the object from rolling about the line. A vertical
    // line, or two equal points, leaves no direction, and gp_Dir throws.
    const auto system = [](const gp_Pnt &p3, const gp_Pnt &p4) {
        const gp_Dir main(gp_Vec(p3, p4));
        gp_Vec x(0, 0, 1);
        x -= gp_Vec(main) * x.Dot(gp_Vec(main));
        return gp_Ax3(p4, main, gp_Dir(x));
    };
    gp_Trsf trsf;
    // Only the P4 ends are made to coincide and the directions to agree; the lines may differ in
    // length, since nothing is scaled.
    trsf.SetDisplacement(system(n3, n4), system(r3, r4));
    transformObjectInPlace(object, trsf);
    return true;
}

void transformObjectInPlace(const TDF_Label &object, const gp_Trsf &transformation)
{
    const TDF_Label root = object.Father();
    const auto move = [&transformation](const TopoDS_Shape &shape) { return transformedShape(shape, transformation); };
    for (int tag : leafTags(object)) {
        const TDF_Label leaf = objectLabel(root, tag);
        if (leaf.IsNull())
            continue;
        const TopoDS_Shape shape = objectShape(leaf);
        if (!shape.IsNull())
            setObjectShape(leaf, move(shape));
        // Shapes kept among the kind data must follow the main shape, or later use of them would
        // work at the old place.
        transformKeptShapes(leaf, transformation);
        for (int i = 0; i < 3; ++i) {
            const TopoDS_Shape edge = contactEdge(leaf, i);
            if (!edge.IsNull())
                setContactEdge(leaf, i, move(edge));
        }
        Handle(TPrsStd_AISPresentation) presentation;
        // The presentation is updated last, once the leaf holds its moved shape.
        if (leaf.FindAttribute(TPrsStd_AISPresentation::GetID(), presentation))
            presentation->Update();
    }
    const TDF_Label top = topLevelObjectLabel(object);
    // The group's own contact edges and cutting body lie on the group label, which is not among
    // the leaves. For a plain object the TopFlag position holds the hanging flag, so it is left
    // alone.
    if (isGroupObject(top)) {
        for (int i = 0; i < 3; ++i) {
            const TopoDS_Shape edge = contactEdge(top, i);
            if (!edge.IsNull())
                setContactEdge(top, i, move(edge));
        }
        const TopoDS_Shape body = attributeShape(top, ObjectPath::TopFlag);
        if (!body.IsNull())
            setAttributeShape(top, ObjectPath::TopFlag, move(body));
    }
}

void deleteObject(const TDF_Label &object)
{
    const TDF_Label root = object.Father();
    QVector<int> tags;
    collectGroupTree(object, tags, true);
    if (tags.isEmpty())
        tags.append(object.Tag());
    // Any group of the tree may carry a cutting body, nested ones included.
    bool hadCuttingBody = false;
    for (int tag : tags) {
        const TDF_Label label = objectLabel(root, tag);
        if (label.IsNull())
            continue;
        // This has to be asked before forgetObject, which removes the very attributes it looks at.
        if (isGroupObject(label) && !attributeShape(label, ObjectPath::TopFlag).IsNull())
            hadCuttingBody = true;
        forgetObject(label);
    }
    // Cutting runs once, after the whole tree is gone, so the deleted bodies no longer take part.
    if (hadCuttingBody) {
        BuilderCall call;
        call.root = root;
        builders::runBuilder(QStringLiteral("WallCommand::cutWallOpenings"), call);
    }
}

void eraseObject(const TDF_Label &object)
{
    forEachLeafPresentation(object, [](const Handle(TPrsStd_AISPresentation) &p) {
        // A presentation still waiting to be shown is cancelled before the erase.
        deferredpresentations::cancel(p->Label());
        p->Erase();
    });
}

void displayObject(const TDF_Label &object)
{
    forEachLeafPresentation(object, [](const Handle(TPrsStd_AISPresentation) &p) { p->Display(Standard_True); });
}

void setCuttingShape(const TDF_Label &group, const TDF_Label &object)
{
    // The shape is read before its object is forgotten. An object without a shape is deleted all
    // the same, and the group keeps the body it had.
    const TopoDS_Shape shape = objectShape(object);
    if (!shape.IsNull())
        setAttributeShape(group, ObjectPath::TopFlag, shape);
    forgetObject(object);
}

TopoDS_Shape removeInnerVertices(const TopoDS_Shape &in)
{
    if (in.IsNull())
        return in;
    // A copy with its own topology: removing sub-shapes from shared topology would change
    // the shape stored on the object, behind the back of undo.
    BRepBuilderAPI_Copy copier(in, Standard_True, Standard_False);
    TopoDS_Shape out = copier.Shape();
    out.Location(in.Location());
    out.Orientation(in.Orientation());
    // The vertices are gathered first and removed afterwards, so that the explorer does not walk a
    // shape that is changing under it.
    QVector<TopoDS_Shape> parents, vertices;
    for (TopExp_Explorer edges(out, TopAbs_EDGE); edges.More(); edges.Next()) {
        for (TopoDS_Iterator it(edges.Current()); it.More(); it.Next()) {
            if (it.Value().ShapeType() == TopAbs_VERTEX) {
                parents.append(edges.Current());
                vertices.append(it.Value());
            }
        }
    }
    TopoDS_Builder builder;
    // Three chained edges list their vertices as a b, b c, c d; indices 1 to 4 go, and only a and
    // d remain. With two entries or fewer nothing is removed.
    for (int i = 1; i + 1 < vertices.size(); ++i) {
        TopoDS_Shape parent = parents[i];
        // The local parent shares its topology with the copy, so the removal reaches the result.
        // The builder refuses to change a shape that is not marked free.
        parent.Free(Standard_True);
        builder.Remove(parent, vertices[i]);
    }
    return out;
}

QVector<double> vertexCoordinates(const TopoDS_Shape &shape)
{
    QVector<double> values;
    // The explorer meets a shared vertex once for each edge that uses it: a wire of two joined
    // edges yields 4 points, 12 numbers.
    for (TopExp_Explorer it(shape, TopAbs_VERTEX); it.More(); it.Next()) {
        const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(it.Current()));
        values << p.X() << p.Y() << p.Z();
    }
    return values;
}

QVector<double> bezierPoles(const TopoDS_Edge &edge)
{
    QVector<double> values;
    double first = 0, last = 0;
    const Handle(Geom_BezierCurve) curve = Handle(Geom_BezierCurve)::DownCast(BRep_Tool::Curve(edge, first, last));
    // A missing 3D curve ends here as well as one of another type. BRep_Tool::Curve has applied
    // the edge's location, so the poles are in the placed position.
    if (curve.IsNull())
        throw Standard_TypeMismatch("not a Bezier curve");
    for (int i = 1; i <= curve->NbPoles(); ++i) {
        const gp_Pnt p = curve->Pole(i);
        values << p.X() << p.Y() << p.Z();
    }
    return values;
}

QHash<QString, QVector<double>> pathPoints(const TDF_Label &object)
{
    QHash<QString, QVector<double>> result;
    if (driverName(object) != QLatin1String("Path"))
        return result;
    // Records are pairs of neighbouring children: kind name at 0 and values at 1, then 2 and 3,
    // and so on. The first missing name ends the list, so there may be no gaps.
    for (int k = 0;; ++k) {
        QString kind;
        if (!textAt(object, {ObjectPath::KindData, 2 * k}, &kind))
            break;
        QVector<double> values;
        // A name without an array still makes an entry, with an empty list. Records of one kind
        // are all kept, the latest inserted coming first in values().
        realArrayAt(object, {ObjectPath::KindData, 2 * k + 1}, &values);
        result.insertMulti(kind, values);
    }
    return result;
}

QHash<QString, QVector<double>> dumpPath(const TDF_Label &root, const QString &name)
{
    if (root.IsNull())
        return {};
    // Where several objects share the name, oldestObjectNamed decides which one is read.
    const TDF_Label object = oldestObjectNamed(root, name);
    return object.IsNull() ? QHash<QString, QVector<double>>() : pathPoints(object);
}
