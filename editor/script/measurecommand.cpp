/*
 * Finds an object by name in the document tree, takes its exact shape and measures it with the
 * geometry kernel. Two ways lead from a name to a shape: measuredShape lets a group stand for its
 * members, while namedShape accepts just the object's own shape, so lengths, areas, volumes and
 * boxes work on groups but end points, vertices, circle centres and meeting points do not.
 * Failures come back as a message together with the failed flag, which is raised here but not
 * cleared, so a caller sets it to false beforehand. Point lists grow as flat script arrays of x,
 * y, z.
 */
#include "editor/script/measurecommand.h"

#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/modeling/circlecommand.h"

#include <BRepBndLib.hxx>
#include <Precision.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

namespace {

// The named object's shape; the two standard errors when there is none.
TopoDS_Shape namedShape(const QString &name, const TDF_Label &root, bool &failed, QString &error,
                        TDF_Label *found = nullptr)
{
    const TDF_Label object = oldestObjectNamed(root, name);
    // The label is handed out before the null test, so a caller gets the lookup's result even when
    // an error follows.
    if (found)
        *found = object;
    if (object.IsNull()) {
        failed = true;
        error = QStringLiteral("Объект с именем %1 не найден.").arg(name);
        return TopoDS_Shape();
    }
    const TopoDS_Shape shape = objectShape(object);
    if (shape.IsNull()) {
        failed = true;
        error = QStringLiteral("В указанном объекте %1 не содержится графической информации.").arg(name);
    }
    return shape;
}

// The box of the exact shape, without a margin: a stored mesh is coarser than the
// surfaces, and a shape read back from a file carries one that a new shape has not, so
// measuring the mesh would give different extents before and after a save.
Bnd_Box exactBox(const TopoDS_Shape &shape)
{
    Bnd_Box box;
    BRepBndLib::AddOptimal(shape, box, Standard_False, Standard_False);
    // Bnd_Box::Get widens the extents by the gap, so a gap left in the box would shift each side
    // outwards. An empty shape leaves the box void, and Get raises an exception on a void box;
    // callers test IsVoid first.
    box.SetGap(0.0);
    return box;
}

// Appends three numbers at the array's current end, so points lie flat: the first takes indexes 0
// to 2, the second 3 to 5. The value passed must be a script array, whose length grows with each
// index written; the next call relies on that.
void appendPoint(QScriptValue &array, const gp_Pnt &point)
{
    quint32 next = array.property(QStringLiteral("length")).toUInt32();
    array.setProperty(next++, point.X());
    array.setProperty(next++, point.Y());
    array.setProperty(next, point.Z());
}

} // namespace

double shapeLength(const TopoDS_Shape &shape)
{
    if (shape.IsNull())
        return 0.0;
    GProp_GProps props;
    BRepGProp::LinearProperties(shape, props);
    // With the default density of 1 the kernel's mass of a linear property is the length itself.
    return props.Mass();
}

double shapeArea(const TopoDS_Shape &shape)
{
    if (shape.IsNull())
        return 0.0;
    GProp_GProps props;
    BRepGProp::SurfaceProperties(shape, props);
    return props.Mass();
}

double shapeVolume(const TopoDS_Shape &shape)
{
    if (shape.IsNull())
        return 0.0;
    const TopAbs_ShapeEnum type = shape.ShapeType();
    // Faces, shells, wires and edges have no volume to report, even a shell that happens to be
    // closed.
    if (type != TopAbs_COMPOUND && type != TopAbs_COMPSOLID && type != TopAbs_SOLID)
        return 0.0;
    double sum = 0.0;
    // Each solid is integrated by itself, so loose faces or shells in a compound add nothing:
    // solids of 2 and 3 beside a loose shell give 5. Solids that overlap each count in full.
    for (TopExp_Explorer it(shape, TopAbs_SOLID); it.More(); it.Next()) {
        GProp_GProps props;
        BRepGProp::VolumeProperties(it.Current(), props, Standard_False);
        sum += props.Mass();
    }
    return sum;
}

namespace {

// What a measure by name is taken of: the object's shape, or a group's members' shapes
// (nested groups' members included).
TopoDS_Shape measuredShape(const TDF_Label &object)
{
    TopoDS_Shape shape = objectShape(object);
    // The object's own shape comes first; the members are gathered just when it has none.
    if (shape.IsNull() && !object.IsNull() && isGroupObject(object))
        shape = groupCompound(object);
    return shape;
}

} // namespace

QString MeasureCommand::measureProblem(const QString &name, const TDF_Label &root)
{
    const TDF_Label object = oldestObjectNamed(root, name);
    if (object.IsNull())
        return QStringLiteral("Объект с именем %1 не найден.").arg(name);
    // Uses the same shape lookup as length, area and volume, so an empty answer here means that
    // those have a shape to work on.
    if (measuredShape(object).IsNull())
        return QStringLiteral("В указанном объекте %1 не содержится графической информации.").arg(name);
    return QString();
}

// Has no way to report an error: a null shape gives 0, the same number as a true measure of
// nought. Call measureProblem first to tell the two apart; the same goes for area and volume.
double MeasureCommand::length(const QString &name, const TDF_Label &root)
{
    return shapeLength(measuredShape(oldestObjectNamed(root, name)));
}

double MeasureCommand::area(const QString &name, const TDF_Label &root)
{
    return shapeArea(measuredShape(oldestObjectNamed(root, name)));
}

double MeasureCommand::volume(const QString &name, const TDF_Label &root)
{
    return shapeVolume(measuredShape(oldestObjectNamed(root, name)));
}

QString MeasureCommand::boundingBox(const QString &name, const TDF_Label &root, double &xmin, double &ymin,
                                    double &zmin, double &xmax, double &ymax, double &zmax, bool &failed)
{
    const TDF_Label object = oldestObjectNamed(root, name);
    if (object.IsNull()) {
        failed = true;
        return QStringLiteral("Объект с именем %1 не найден.").arg(name);
    }
    const TopoDS_Shape shape = measuredShape(object);
    // A missing shape and a shape with no extent both end as a void box, so one test below refuses
    // both. The six output values are written on success alone.
    const Bnd_Box box = shape.IsNull() ? Bnd_Box() : exactBox(shape);
    if (box.IsVoid()) {
        failed = true;
        return QStringLiteral("В указанном объекте %1 не содержится графической информации.").arg(name);
    }
    box.Get(xmin, ymin, zmin, xmax, ymax, zmax);
    return QString();
}

QString MeasureCommand::lineGeometry(const QString &name, const TDF_Label &root, double &x1, double &y1,
                                     double &z1, double &x2, double &y2, double &z2, bool &failed)
{
    QString error;
    const TopoDS_Shape shape = namedShape(name, root, failed, error);
    if (shape.IsNull())
        return error;
    // The test is on the topology, not on straightness: an arc that is a single edge passes and
    // yields its two ends, while a wire of one edge is refused.
    if (shape.ShapeType() != TopAbs_EDGE) {
        failed = true;
        return QStringLiteral("Указанный объект %1 не является линией.").arg(name);
    }
    double first = 0.0, last = 0.0;
    const Handle(Geom_Curve) curve = BRep_Tool::Curve(TopoDS::Edge(shape), first, last);
    // An edge may carry no 3D curve, as a degenerated one does, and then there is nothing to
    // evaluate.
    if (curve.IsNull()) {
        failed = true;
        return QStringLiteral("Указанный объект %1 не является линией.").arg(name);
    }
    // The ends follow the curve's parameter range, not the edge's orientation, so a reversed edge
    // gives the same first and second point as a forward one.
    const gp_Pnt p1 = curve->Value(first), p2 = curve->Value(last);
    x1 = p1.X(), y1 = p1.Y(), z1 = p1.Z();
    x2 = p2.X(), y2 = p2.Y(), z2 = p2.Z();
    return QString();
}

QString MeasureCommand::controlPoints(const QString &name, const TDF_Label &root, QScriptValue &points, bool &failed)
{
    QString error;
    const TopoDS_Shape shape = namedShape(name, root, failed, error);
    if (shape.IsNull())
        return error;
    // The explorer visits a shared vertex once for each edge it is reached through. A closed wire
    // of four edges therefore appends 8 points, which is 24 numbers, not 4 points.
    for (TopExp_Explorer it(shape, TopAbs_VERTEX); it.More(); it.Next())
        appendPoint(points, BRep_Tool::Pnt(TopoDS::Vertex(it.Current())));
    return QString();
}

QString MeasureCommand::circleCentre(const QString &name, const TDF_Label &root, QScriptValue &centre, bool &failed)
{
    QString error;
    TDF_Label object;
    const TopoDS_Shape shape = namedShape(name, root, failed, error, &object);
    if (shape.IsNull())
        return error;
    static const QStringList circles = {"Circle2", "Circle3", "Arc", "Arc2"};
    TopExp_Explorer edges(shape, TopAbs_EDGE);
    // The driver name decides what counts as a circle, not the curve. The test for an edge must
    // stay as well, since Current may not be called on an exhausted explorer.
    if (!circles.contains(driverName(object)) || !edges.More()) {
        failed = true;
        return QStringLiteral("Указанный объект %1 не является окружностью.").arg(name);
    }
    appendPoint(centre, edgeCircleCentre(TopoDS::Edge(edges.Current())));
    return QString();
}

QString MeasureCommand::intersectionPoints(const QString &name1, const QString &name2, const TDF_Label &root,
                                           QScriptValue &points, bool &failed)
{
    // Both names are looked up before either shape is read.
    const bool firstMissing = oldestObjectNamed(root, name1).IsNull();
    // The second name is looked up just when the first was found, so when both are missing the
    // message names the first.
    if (firstMissing || oldestObjectNamed(root, name2).IsNull()) {
        failed = true;
        return QStringLiteral("Объект с именем %1 не найден.").arg(firstMissing ? name1 : name2);
    }
    // Either object without a shape (a group, say) is refused by its name: an empty answer
    // would read as two objects that do not meet.
    QString error;
    const TopoDS_Shape shape1 = namedShape(name1, root, failed, error);
    if (shape1.IsNull())
        return error;
    const TopoDS_Shape shape2 = namedShape(name2, root, failed, error);
    if (shape2.IsNull())
        return error;
    // One point of the first object per solution: where the objects meet, the meeting
    // points; where they are apart, its points nearest to the second object.
    BRepExtrema_DistShapeShape distance(shape1, shape2, Extrema_ExtFlag_MINMAX, Extrema_ExtAlgo_Grad);
    // A computation that did not finish leaves the array as it was and does not raise the failed
    // flag.
    if (!distance.IsDone())
        return QString();
    // Solutions are numbered from 1 in the kernel.
    for (int i = 1; i <= distance.NbSolution(); ++i)
        appendPoint(points, distance.PointOnShape1(i));
    return QString();
}

bool centreOfNamedObjects(const QStringList &names, QVector<double> &centre, const TDF_Label &root)
{
    Bnd_Box box;
    int taken = 0;
    // The objects bearing the names in the order of the main label's children, from the
    // document's name index.
    for (const int tag : objectTagsBearingAny(root, names)) {
        // The limit counts objects, not distinct names: with two names and three objects bearing
        // them, the first two that are taken fill it. An object without a shape is passed over and
        // does not use up a place.
        if (taken >= names.size())
            break;
        const TDF_Label child = objectLabel(root, tag);
        if (!isGroupObject(child) && isTopLevelObject(child)) {
            const TopoDS_Shape shape = objectShape(child);
            if (shape.IsNull())
                continue;
            box.Add(exactBox(shape));
        } else {
            // A group, or a member of one, brings in the box of its outermost group. Two members
            // of one group add the same box twice, which leaves the extents unchanged but uses two
            // places.
            const TopoDS_Shape group = groupCompound(topLevelObjectLabel(child));
            if (!group.IsNull())
                box.Add(exactBox(group));
        }
        ++taken;
    }
    if (taken == 0 || box.IsVoid())
        return false;
    double xmin, ymin, zmin, xmax, ymax, zmax;
    box.Get(xmin, ymin, zmin, xmax, ymax, zmax);
    // This is the middle of the joint box, not the mean of the objects' centres: spans 0 to 10 and
    // 10 to 12 along x give 6, not 8. The values are appended, so a centre that already holds
    // numbers keeps them in front.
    centre << (xmin + xmax) / 2 << (ymin + ymax) / 2 << (zmin + zmax) / 2;
    return true;
}
