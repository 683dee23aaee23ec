/*
 * Moves, rotates, scales and mirrors modelled objects, or makes transformed copies of them, and
 * answers named commands with a Russian status text. The named commands build a gp_Trsf, pick the
 * objects by name, and pass each one through transformOnce to transformObject, which handles
 * either a lone object or a group tree. Within one command, m_doneTrees keeps a tree from being
 * transformed twice, so it must be cleared before a new pass over the objects. Copies are logged
 * in createdNames and createdTags, which grow in step; callers take the part added since their own
 * starting size.
 */
#include "editor/modeling/objecttransformer.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/materialtable.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectnameindex.h"
#include "editor/core/objectqueries.h"
#include "editor/core/builderregistry.h"
#include "editor/core/shapemotion.h"
#include "editor/modeling/modelcommon.h"

#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <QHash>
#include <QSet>

#include <functional>
#include <TDF_ChildIterator.hxx>
#include <TDF_CopyLabel.hxx>
#include <TDF_TagSource.hxx>

using namespace modeling;

namespace {

constexpr double DegreesToRadians = 0.017453292519943295;

bool isWall(const TDF_Label &object)
{
    return driverName(object) == QLatin1String("Wall");
}

// Shows a copy with the colours and material it carries.
void presentCopy(const TDF_Label &copy)
{
    // Colours, material and selection mode are all put on this one presentation before it is
    // displayed at the end. A copy with a material gets its face colour through the material
    // table, while one without gets the plain colour directly.
    Handle(TPrsStd_AISPresentation) presentation = setShapePresentation(copy);
    // Grey is the starting value, so the colour is defined even if objectColour leaves the
    // variables as they are.
    int red = 190, green = 190, blue = 190;
    objectColour(copy, &red, &green, &blue);
    int material = 0;
    if (materialNumber(copy, &material)) {
        int er = 0, eg = 0, eb = 0;
        if (edgeColour(copy, &er, &eg, &eb))
            setPresentationColour(presentation, er, eg, eb);
        if (MaterialTable *table = materialTable())
            table->applyMaterial(material, red, green, blue, presentation);
    } else {
        setPresentationColour(presentation, red, green, blue);
    }
    int mode = 0;
    if (integerAt(copy, {ObjectPath::Properties, ObjectPath::SelectionMode}, &mode))
        presentation->SetSelectionMode(mode);
    displayPresentation(presentation);
}

} // namespace

// The shape must not be null, because ShapeType cannot be asked of a null shape; rotateAboutCentre
// checks this first. A shape with nothing to measure and no vertices gives the origin, which is
// where a default gp_Pnt lies.
void centreOfMass(const TopoDS_Shape &shape, double &x, double &y, double &z)
{
    gp_Pnt centre;
    if (shape.ShapeType() == TopAbs_VERTEX) {
        centre = BRep_Tool::Pnt(TopoDS::Vertex(shape));
    } else {
        // Bodies by their volume, surfaces by their area, curves by their length: a
        // compound of curves or faces has no volume to weigh.
        GProp_GProps props;
        // The order of these tests matters: a solid also contains faces and edges, so testing for
        // edges first would weigh a body by its outline.
        if (TopExp_Explorer(shape, TopAbs_SOLID).More())
            BRepGProp::VolumeProperties(shape, props, Standard_False);
        else if (TopExp_Explorer(shape, TopAbs_FACE).More())
            BRepGProp::SurfaceProperties(shape, props);
        else if (TopExp_Explorer(shape, TopAbs_EDGE).More())
            BRepGProp::LinearProperties(shape, props);
        else {
            // Lone vertices: their mean point.
            int count = 0;
            // A default gp_XYZ is zero, so the sum needs no further setup. Vertices at (0,0,0) and
            // (4,2,0) add up to (4,2,0), and dividing by 2 gives the centre (2,1,0).
            gp_XYZ sum;
            for (TopExp_Explorer it(shape, TopAbs_VERTEX); it.More(); it.Next(), ++count)
                sum += BRep_Tool::Pnt(TopoDS::Vertex(it.Current())).XYZ();
            if (count > 0)
                centre = gp_Pnt(sum / count);
        }
        // For lone vertices no properties were added, so the mass is zero and the mean point found
        // above is kept.
        if (props.Mass() > 0.0)
            centre = props.CentreOfMass();
    }
    x = centre.X();
    y = centre.Y();
    z = centre.Z();
}

// Only an object that is neither a group nor a member of one takes the single route. A member goes
// through the tree route, so that the links between group and members are looked after. Copies are
// made as children of the target label.
bool ObjectTransformer::transformObject(const TDF_Label &target, const TDF_Label &object,
                                        const gp_Trsf &trsf, const bool &copy)
{
    if (!isGroupObject(object) && isTopLevelObject(object))
        transformSingleObject(object, trsf, copy, target);
    else
        transformGroupTree(object, trsf, copy, target);
    return true;
}

// Works on one given label rather than on names, and does not consult m_doneTrees, so calling it
// twice moves the object twice. The caller's lists are extended only when copying, and only by the
// copies made in this call.
bool ObjectTransformer::moveObjectTwoPoints(QStringList &names, QVector<int> &tags,
                                            const TDF_Label &object, const double &x1,
                                            const double &y1, const double &z1,
                                            const double &x2, const double &y2,
                                            const double &z2, const bool &copy,
                                            const TDF_Label &target)
{
    gp_Trsf trsf;
    trsf.SetTranslation(gp_Vec(x2 - x1, y2 - y1, z2 - z1));
    const int before = createdTags.size();
    transformObject(target, object, trsf, copy);
    if (copy) {
        names << createdNames.mid(before);
        tags << createdTags.mid(before);
    }
    return true;
}

// Returns the label that now carries the transformed shape: the new copy, or the object itself
// when changed in place. A null label means there was no shape to transform. That is tested before
// copyObjectLabel runs, so no empty copy or unused name is left behind.
TDF_Label ObjectTransformer::transformSingleObject(const TDF_Label &object, const gp_Trsf &trsf,
                                                   const bool &copy, const TDF_Label &target)
{
    // A wall is computed from the shape kept under PrototypeMarker, not from its present object
    // shape, and the result is then stored in both places.
    const bool wall = isWall(object);
    const TopoDS_Shape source =
        wall ? attributeShape(object, ObjectPath::PrototypeMarker) : objectShape(object);
    if (source.IsNull())
        return TDF_Label();
    const TopoDS_Shape result = transformedShape(source, trsf);
    const TDF_Label label = copy ? copyObjectLabel(object, target) : object;
    setObjectShape(label, result);
    transformKeptShapes(label, trsf);
    // Written after transformKeptShapes, so whatever that call did to this slot, it ends up equal
    // to the new object shape, with the transformation applied exactly once.
    if (wall)
        setAttributeShape(label, ObjectPath::PrototypeMarker, result);
    if (copy)
        presentCopy(label);
    else
        displayPresentation(setShapePresentation(label));
    return label;
}

// Works in two passes. The first transforms or copies each object of the tree and notes which copy
// came from which source; the second, for copies only, rewrites the group links. The links have to
// wait because a copied label still carries the tags of its source, and the tags of all copies are
// known only after the first pass.
void ObjectTransformer::transformGroupTree(const TDF_Label &object, const gp_Trsf &trsf,
                                           const bool &copy, const TDF_Label &target)
{
    QVector<int> tree;
    collectGroupTree(object, tree, true);
    // The collected tags are looked up as children of this label, so the whole tree is taken to
    // lie directly under the father of the given object.
    const TDF_Label parent = object.Father();
    QHash<int, int> groupCopies;           // source group -> its copy
    QVector<QPair<int, int>> copyOwners;   // copy -> source owner group, in order made
    for (int tag : tree) {
        const TDF_Label source = parent.FindChild(tag, Standard_True);
        TDF_Label result;
        if (!isGroupObject(source)) {
            result = transformSingleObject(source, trsf, copy, target);
        } else if (copy) {
            result = copyObjectLabel(source, target);
            transformAttachedShapes(result, trsf);
            groupCopies.insert(tag, result.Tag());
        } else {
            transformAttachedShapes(source, trsf);
        }
        // An object whose shape was null has no copy and is left out, so no group copy will list
        // it. A nested group is recorded here like any other member.
        if (copy && !result.IsNull() && !isTopLevelObject(source))
            copyOwners << qMakePair(result.Tag(), ownerGroupTag(source));
    }
    if (!copy)
        return;
    // The copied tree refers only to copies: copied groups list the copies of their
    // members, and each copied member names the copy of its group.
    for (auto it = groupCopies.cbegin(); it != groupCopies.cend(); ++it) {
        // Example: group 5 with members 6 and 7 is copied to 10, 11 and 12. Then groupCopies holds
        // 5 -> 10 and copyOwners holds (11, 5) and (12, 5), so group 10 lists 11 and 12, and both
        // of these name 10 as their owner. The hash has no fixed order, but each group is filled
        // independently, and its members keep the order in which they were copied.
        const TDF_Label groupCopy = target.FindChild(it.value(), Standard_True);
        QVector<int> members;
        for (const auto &entry : copyOwners)
            if (entry.second == it.key())
                members << entry.first;
        writeGroupMemberTags(groupCopy, members);
        for (int member : members)
            setOwnerGroupTag(target.FindChild(member, Standard_True), groupCopy.Tag());
    }
}

// Carries along the shapes a group holds itself, as opposed to those of its members: up to three
// contact edges and a body under TopFlag. Missing ones are skipped, and a group without a body
// ends here without having any walls cut.
void ObjectTransformer::transformAttachedShapes(const TDF_Label &group, const gp_Trsf &trsf)
{
    for (int i = 0; i < 3; ++i) {
        const TopoDS_Shape edge = contactEdge(group, i);
        if (!edge.IsNull())
            setContactEdge(group, i, transformedShape(edge, trsf));
    }
    const TopoDS_Shape body = attributeShape(group, ObjectPath::TopFlag);
    if (body.IsNull())
        return;
    setAttributeShape(group, ObjectPath::TopFlag, transformedShape(body, trsf));
    // The walls are cut again against the moved body by the interior code.
    BuilderCall call;
    // The builder is run on the label that holds the group, not on the group itself, since the
    // walls to be cut are outside the group's own label.
    call.root = group.Father();
    builders::runBuilder(QStringLiteral("WallCommand::cutWallOpenings"), call);
}

// TDF_CopyLabel brings over the attributes and sub-labels, including the source's name and group
// links. The name is replaced here; the links of grouped objects are replaced later by
// transformGroupTree.
TDF_Label ObjectTransformer::copyObjectLabel(const TDF_Label &object, const TDF_Label &target)
{
    const TDF_Label copy = TDF_TagSource::NewChild(target);
    TDF_CopyLabel copier(object, copy);
    copier.Perform();
    QString name;
    if (textAt(object, {ObjectPath::Properties, ObjectPath::Name}, &name)) {
        name = freeCopyName(name.toUtf8().constData(), target);
        setObjectName(copy, name);
    }
    // Done for an unnamed object too, so that an index means the same copy in both lists.
    createdNames << name;
    createdTags << copy.Tag();
    return copy;
}

// Strips the trailing digits and looks for a free name from that base, so copies of copies do not
// pile up numbers. "Box12" gives the base "Box"; if "Box" and "Box1" are taken, the search below
// yields "Box2". A name made only of digits, or an empty one, falls back to "undefined".
QString ObjectTransformer::freeCopyName(const char *sourceName, const TDF_Label &target)
{
    QString base = QString::fromUtf8(sourceName).trimmed();
    while (!base.isEmpty() && base.at(base.size() - 1).isDigit())
        base.chop(1);
    if (base.isEmpty())
        base = QStringLiteral("undefined");
    // The names the document bears, from the index that follows it (the copy just made bears
    // its source's name too).
    if (ObjectNameIndex *index = ObjectNameIndex::of(target))
        return index->freeName(base);
    // Without an index, the names are gathered from the direct children of the target. The set is
    // finite, so the counting loop below always reaches a free number.
    QSet<QString> taken;
    for (TDF_ChildIterator it(target, Standard_False); it.More(); it.Next())
        taken.insert(::objectName(it.Value()));
    if (!taken.contains(base))
        return base;
    for (int n = 1;; ++n)
        if (!taken.contains(base + QString::number(n)))
            return base + QString::number(n);
}

// Turns an object about its own centre of mass. A group, or any member of one, turns about the
// common centre of the whole top-level group, so the parts keep their places relative to each
// other. False means there was no shape to find a centre for, and nothing has been changed by
// then.
bool ObjectTransformer::rotateAboutCentre(const TDF_Label &object, const double &dx,
                                          const double &dy, const double &dz,
                                          const double &angleDegrees, const bool &copy)
{
    TopoDS_Shape shape;
    if (!isGroupObject(object) && isTopLevelObject(object))
        shape = objectShape(object);
    else
        shape = groupCompound(topLevelObjectLabel(object));
    if (shape.IsNull())
        return false;
    double x = 0, y = 0, z = 0;
    centreOfMass(shape, x, y, z);
    gp_Trsf trsf;
    trsf.SetRotation(gp_Ax1(gp_Pnt(x, y, z), gp_Dir(dx, dy, dz)), angleDegrees * DegreesToRadians);
    transformOnce(object, trsf, copy);
    return true;
}

// Several wanted names may belong to one group, and transforming any of them handles the tree.
// Without this check, naming two members of a group in a move by 10 would shift it by 20. Copies
// are placed beside their source, under the same father.
void ObjectTransformer::transformOnce(const TDF_Label &object, const gp_Trsf &trsf,
                                      const bool &copy)
{
    const int tree = topLevelObjectLabel(object).Tag();
    if (m_doneTrees.contains(tree))
        return;
    m_doneTrees << tree;
    transformObject(object.Father(), object, trsf, copy);
}

// Runs the action on each entry of tags that matches a wanted name and returns how many there
// were. The count is of matched objects, so two named members of one group count as two although
// their tree is transformed once.
int ObjectTransformer::walk(QStringList &names, const TDF_Label &root, QVector<int> &tags,
                            const QStringList &wanted, const bool &copy,
                            const std::function<void(const TDF_Label &)> &act)
{
    m_doneTrees.clear();
    const int before = createdTags.size();
    int count = 0;
    // The values are positions in tags, not tags themselves. The caller's list is extended only
    // after the loop, so the positions stay valid while it runs.
    for (const int i : entriesNamed(root, tags, wanted, wanted.size())) {
        act(objectLabel(root, tags[i]));
        ++count;
    }
    if (copy) {
        names << createdNames.mid(before);
        tags << createdTags.mid(before);
    }
    found = count;
    return count;
}

QString ObjectTransformer::nothingFound(const QStringList &wanted)
{
    return QStringLiteral("Ничего не сделали. Не найдено ни одного объекта с именами: %1.")
        .arg(wanted.join(QLatin1Char(' ')));
}

// Shared ending of the commands that use one transformation for all objects. It returns noNames
// when the list is empty, the not-found text when nothing matched, and otherwise the done text
// with its %1 replaced by the count.
QString ObjectTransformer::byName(QStringList &names, const TDF_Label &root, QVector<int> &tags,
                                  QString &objectNames, const gp_Trsf &trsf, const bool &copy,
                                  const QString &done, const QString &noNames)
{
    const QStringList wanted = splitNames(objectNames);
    if (wanted.isEmpty())
        return noNames;
    const int count = walk(names, root, tags, wanted, copy,
                           [&](const TDF_Label &object) { transformOnce(object, trsf, copy); });
    return count == 0 ? nothingFound(wanted) : done.arg(count);
}

QString ObjectTransformer::scaleObjects(QStringList &names, const TDF_Label &root,
                                        QVector<int> &tags, QString objectNames, const double &x,
                                        const double &y, const double &z, const double &factor,
                                        const bool &copy)
{
    if (splitNames(objectNames).isEmpty())
        return QStringLiteral("Нет имен объектов для масштабирования.");
    gp_Trsf trsf;
    // Distances from the given point are multiplied by the factor: with centre (1,0,0) and factor
    // 2, the point (3,0,0) goes to (5,0,0).
    trsf.SetScale(gp_Pnt(x, y, z), factor);
    return byName(names, root, tags, objectNames, trsf, copy,
                  QStringLiteral("Произвели масштабирование для %1 объекта(ов)."), QString());
}

QString ObjectTransformer::mirrorPlane(QStringList &names, const TDF_Label &root,
                                       QVector<int> &tags, QString objectNames, const double &x1,
                                       const double &y1, const double &z1, const double &x2,
                                       const double &y2, const double &z2, const bool &copy)
{
    // Tested before the direction is built, so an empty list gets its message even if the two
    // points coincide, which gp_Dir cannot accept.
    if (splitNames(objectNames).isEmpty())
        return QStringLiteral("Нет имен объектов для симметрии.");
    gp_Trsf trsf;
    // The plane passes through the first point, and the line to the second point is its normal,
    // not a line within it. Points (0,0,0) and (0,0,5) therefore mirror in the XY plane and turn z
    // into -z.
    trsf.SetMirror(gp_Ax2(gp_Pnt(x1, y1, z1), gp_Dir(x2 - x1, y2 - y1, z2 - z1)));
    return byName(names, root, tags, objectNames, trsf, copy,
                  QStringLiteral("Симметрия для %1 объекта(ов)."), QString());
}

QString ObjectTransformer::mirrorPoint(QStringList &names, const TDF_Label &root,
                                       QVector<int> &tags, QString objectNames, const double &x,
                                       const double &y, const double &z, const bool &copy)
{
    gp_Trsf trsf;
    // Each point goes to the opposite side of the centre: with centre (1,0,0), the point (3,0,0)
    // lands on (-1,0,0).
    trsf.SetMirror(gp_Pnt(x, y, z));
    return byName(names, root, tags, objectNames, trsf, copy,
                  QStringLiteral("Симметрия для %1 объекта(ов)."),
                  QStringLiteral("Нет имен объектов для симметрии."));
}

QString ObjectTransformer::rotateAxis(QStringList &names, const TDF_Label &root,
                                      QVector<int> &tags, QString objectNames, const double &x1,
                                      const double &y1, const double &z1, const double &x2,
                                      const double &y2, const double &z2,
                                      const double &angleDegrees, const bool &copy)
{
    if (splitNames(objectNames).isEmpty())
        return QStringLiteral("Нет имен объектов для поворота.");
    gp_Trsf trsf;
    // The axis runs from the first point towards the second, so swapping the points reverses the
    // sense of rotation. The points must differ, or there is no direction.
    trsf.SetRotation(gp_Ax1(gp_Pnt(x1, y1, z1), gp_Dir(x2 - x1, y2 - y1, z2 - z1)),
                     angleDegrees * DegreesToRadians);
    return byName(names, root, tags, objectNames, trsf, copy,
                  QStringLiteral("Повернули %1 объекта(ов)."), QString());
}

// Does not go through byName, because each object turns about its own centre and so needs its own
// transformation, which rotateAboutCentre works out.
QString ObjectTransformer::rotateObjects(QStringList &names, const TDF_Label &root,
                                         QVector<int> &tags, QString objectNames,
                                         const double &dx, const double &dy, const double &dz,
                                         const double &angleDegrees, const bool &copy)
{
    const QStringList wanted = splitNames(objectNames);
    if (wanted.isEmpty())
        return QStringLiteral("Нет имен объектов для поворота.");
    const gp_Dir axis(dx, dy, dz); // a zero direction fails here, before anything changes
    Q_UNUSED(axis);
    // Every object that cannot be rotated is reported; the others are rotated.
    QString failures;
    const int count = walk(names, root, tags, wanted, copy, [&](const TDF_Label &object) {
        if (!rotateAboutCentre(object, dx, dy, dz, angleDegrees, copy))
            failures += QStringLiteral("Не удалось повернуть объект %1. Ошибка системы построения.\n")
                            .arg(::objectName(object));
    });
    if (count == 0)
        return nothingFound(wanted);
    return failures + QStringLiteral("Повернули %1 объекта(ов).").arg(count);
}

QString ObjectTransformer::moveTwoPoints(QStringList &names, const TDF_Label &root,
                                         QVector<int> &tags, QString objectNames,
                                         const double &x1, const double &y1, const double &z1,
                                         const double &x2, const double &y2, const double &z2,
                                         const bool &copy)
{
    gp_Trsf trsf;
    // Only the difference of the points counts: from (1,2,0) to (4,2,0) is a shift by (3,0,0),
    // wherever the object lies.
    trsf.SetTranslation(gp_Vec(x2 - x1, y2 - y1, z2 - z1));
    return byName(names, root, tags, objectNames, trsf, copy,
                  QStringLiteral("Сдвиг по двум точкам для %1 объекта(ов)."),
                  QStringLiteral("Нет имен объектов для сдвига."));
}

QString ObjectTransformer::moveVector(QStringList &names, const TDF_Label &root,
                                      QVector<int> &tags, QString objectNames, const double &dx,
                                      const double &dy, const double &dz, const bool &copy)
{
    // The same move as by two points, said as what was given: a vector.
    gp_Trsf trsf;
    trsf.SetTranslation(gp_Vec(dx, dy, dz));
    return byName(names, root, tags, objectNames, trsf, copy,
                  QStringLiteral("Сдвиг по вектору для %1 объекта(ов)."),
                  QStringLiteral("Нет имен объектов для сдвига."));
}

// Finds the objects through the document itself instead of a caller's tag list, and so hands back
// no names or tags of copies. It does not use walk, and therefore clears m_doneTrees and sets
// found on its own.
QString ObjectTransformer::scaleDocumentObjects(const TDF_Label &root, QString objectNames,
                                                const double &x, const double &y,
                                                const double &z, const double &factor,
                                                const bool &copy)
{
    const QStringList wanted = splitNames(objectNames);
    if (wanted.isEmpty())
        return QStringLiteral("Нет имен объектов для масштабирования.");
    gp_Trsf trsf;
    trsf.SetScale(gp_Pnt(x, y, z), factor);
    m_doneTrees.clear();
    int count = 0;
    // Copies made during the walk are new children and are not visited.
    for (const int tag : objectTagsBearingAny(root, wanted)) {
        // At most as many objects are handled as names were given: if one name is given and two
        // objects bear it, only the first one visited is scaled.
        if (count >= wanted.size())
            break;
        const TDF_Label child = objectLabel(root, tag);
        if (!wanted.contains(::objectName(child)))
            continue;
        transformOnce(child, trsf, copy);
        ++count;
    }
    found = count;
    if (count == 0)
        return nothingFound(wanted);
    return QStringLiteral("Произвели масштабирование для %1 объекта(ов).").arg(count);
}
