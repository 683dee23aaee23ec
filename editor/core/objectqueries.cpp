/*
 * Reads names, kinds and owners of document objects from their labels, and edits the two-sided
 * link between a group and its members. Objects are sibling labels, so a stored tag is turned into
 * a label through the object's father. Questions about a tree first climb the owner tags to the
 * outermost object and then expand member lists downward; compounds and transformations are built
 * on that walk. When objects are added or taken out, the owner tag and the list change together,
 * and a group left empty is deleted, which can climb through its owners. Lookups by name use the
 * index following the document when there is one, and read the labels otherwise.
 */
#include "editor/core/objectqueries.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectnameindex.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <limits>
#include <vector>

#include <BRep_Builder.hxx>
#include <TDataStd_AsciiString.hxx>
#include <TDF_ChildIterator.hxx>
#include <TNaming_NamedShape.hxx>
#include <TopoDS_Compound.hxx>

namespace {

const QString GroupDriver = QStringLiteral("Group");

// Tags are unique just among the children of one father, so the tag is looked up beside the
// object. The result can be null when the tag names no label.
TDF_Label sibling(const TDF_Label &object, int tag)
{
    return objectLabel(object.Father(), tag);
}

QVector<int> memberList(const TDF_Label &group)
{
    QVector<int> tags;
    groupMemberTags(group, tags);
    return tags;
}

// Deletes a group left without members and takes it out of its own owner's list.
void deleteEmptyGroup(const TDF_Label &group);

// Removes the object's entry from its owner's list and clears its owner tag.
void detachFromOwner(const TDF_Label &object)
{
    // Besides sparing plain objects, this ends the climb begun by deleteEmptyGroup once the
    // outermost group is reached.
    if (isTopLevelObject(object))
        return;
    // The owner is found through the owner tag, so it has to be read before the tag is cleared.
    // Clearing happens before the owner is touched, which lets the mutual recursion with
    // deleteEmptyGroup end even on a circular owner chain.
    const TDF_Label owner = ownerGroupLabel(object);
    clearOwnerGroupTag(object);
    // The owner tag named no label: the object is top level by now and there is no list to repair.
    if (owner.IsNull())
        return;
    QVector<int> members = memberList(owner);
    members.removeOne(object.Tag());
    // With 9 the sole member of group 7, and 7 the sole member of group 4, detaching 9 deletes 7,
    // which is detached from 4 in turn, and so deletes 4 as well.
    if (members.isEmpty())
        deleteEmptyGroup(owner);
    else
        writeGroupMemberTags(owner, members);
}

void deleteEmptyGroup(const TDF_Label &group)
{
    // Detaching comes first because it reads the owner tag and the tag number from this label
    // while its data is still there.
    detachFromOwner(group);
    forgetObject(group);
}

void compoundOfTree(TopoDS_Shape &out, const TDF_Label &group, bool withDimensions)
{
    QVector<int> tags;
    // Groups are left out, so a shape stored on a group label is not added beside those of its
    // leaves. The walk starts at the outermost owner: a nested group gives the shapes of the whole
    // enclosing tree.
    collectGroupTree(group, tags, false);
    TopoDS_Compound compound;
    BRep_Builder builder;
    // The builder can add to a compound only after it was made. It also means that a tree without
    // shapes yields an empty compound, not a null shape.
    builder.MakeCompound(compound);
    for (int tag : tags) {
        const TDF_Label member = sibling(group, tag);
        if (member.IsNull())
            continue;
        if (!withDimensions && viewFilterCategory(member) == ViewFilterCategory::Dimensions)
            continue;
        const TopoDS_Shape shape = objectShape(member);
        if (!shape.IsNull())
            builder.Add(compound, shape);
    }
    out = compound;
}

} // namespace

QString objectName(const TDF_Label &object)
{
    QString name;
    textAt(object, {ObjectPath::Properties, ObjectPath::Name}, &name);
    return name;
}

QString driverName(const TDF_Label &object)
{
    // The empty path addresses the object's own label, where the kind is kept, instead of a child
    // of it.
    QString driver;
    textAt(object, {}, &driver);
    return driver;
}

QString objectKindTitle(const QString &driver)
{
    // Built once, at the first call. Keys are compared exactly, so "box" is not found and falls
    // through to the letter test below.
    static const QHash<QString, QString> titles = {
        {QStringLiteral("Box"), QStringLiteral("параллелепипед")},
        {QStringLiteral("Cylinder"), QStringLiteral("цилиндр")},
        {QStringLiteral("Cone"), QStringLiteral("конус")},
        {QStringLiteral("Sphere"), QStringLiteral("сфера")},
        {QStringLiteral("Torus"), QStringLiteral("тор")},
        {QStringLiteral("Prism"), QStringLiteral("призма")},
        {QStringLiteral("Pipe"), QStringLiteral("труба")},
        {QStringLiteral("Carving"), QStringLiteral("резьба")},
        {QStringLiteral("Block"), QStringLiteral("блок")},
        {QStringLiteral("Solid"), QStringLiteral("тело")},
        {QStringLiteral("Compound"), QStringLiteral("составной объект")},
        {QStringLiteral("Face"), QStringLiteral("поверхность")},
        {QStringLiteral("Path"), QStringLiteral("контур")},
        {QStringLiteral("Line"), QStringLiteral("отрезок")},
        {QStringLiteral("Arc"), QStringLiteral("дуга")},
        {QStringLiteral("Circle"), QStringLiteral("окружность")},
        {QStringLiteral("Point"), QStringLiteral("точка")},
        {QStringLiteral("Spline"), QStringLiteral("сплайн")},
        {QStringLiteral("Bezier"), QStringLiteral("кривая Безье")},
        {QStringLiteral("Group"), QStringLiteral("группа")},
        {QStringLiteral("Text"), QStringLiteral("текст")},
        {QStringLiteral("Hatch"), QStringLiteral("штриховка")},
        {QStringLiteral("Dimension"), QStringLiteral("размер")},
        {QStringLiteral("RDimension"), QStringLiteral("радиальный размер")},
        {QStringLiteral("Wall"), QStringLiteral("стена")},
        {QStringLiteral("Floor"), QStringLiteral("перекрытие")},
        {QStringLiteral("Room"), QStringLiteral("комната")},
        {QStringLiteral("Door"), QStringLiteral("дверь")},
        {QStringLiteral("Frame"), QStringLiteral("каркас")},
        {QStringLiteral("Part"), QStringLiteral("деталь")},
        {QStringLiteral("Fillet"), QStringLiteral("скругление")},
        {QStringLiteral("Chamfer"), QStringLiteral("фаска")},
        {QStringLiteral("Proto"), QStringLiteral("изделие")},
    };
    const auto found = titles.constFind(driver);
    if (found != titles.constEnd())
        return found.value();
    // toLatin1 gives 0 for characters outside Latin-1, Cyrillic among them. "Wall2" is therefore
    // replaced at its "W", while "Стена2" passes: its letters give 0 and the "2" is no letter.
    for (const QChar c : driver) {
        if (c.toLatin1() != 0 && c.isLetter())
            return QStringLiteral("объект");
    }
    return driver.isEmpty() ? QStringLiteral("объект") : driver;
}

QString driverOfObject(const TDF_Label &root, const QString &name)
{
    const TDF_Label object = oldestObjectNamed(root, name);
    return object.IsNull() ? QString() : driverName(object);
}

bool isGroupObject(const TDF_Label &object)
{
    return driverName(object) == GroupDriver;
}

bool isPrototypeObject(const TDF_Label &object)
{
    // Whether the text can be read is the answer; its content is not looked at.
    QString marker;
    return textAt(object, {ObjectPath::Attributes, ObjectPath::PrototypeMarker}, &marker);
}

bool isTopLevelObject(const TDF_Label &object)
{
    // The presence of the tag decides, not its value: an object whose owner tag names no label
    // still counts as owned.
    int tag = 0;
    return !integerAt(object, {ObjectPath::Owner, 0}, &tag);
}

TDF_Label ownerGroupLabel(const TDF_Label &object)
{
    return sibling(object, ownerGroupTag(object));
}

TDF_Label topLevelObjectLabel(const TDF_Label &object)
{
    TDF_Label current = object;
    // The start is marked as visited too. If 9 names 7 as owner and 7 names 9, starting at 9 moves
    // to 7, meets 9 again and returns 7; starting at 7 returns 9.
    QSet<int> visited{current.Tag()};
    while (!isTopLevelObject(current)) {
        const TDF_Label owner = ownerGroupLabel(current);
        // A dangling or circular owner chain ends at the last object reached.
        if (owner.IsNull() || visited.contains(owner.Tag()))
            break;
        visited.insert(owner.Tag());
        current = owner;
    }
    return current;
}

bool hasContactLines(const TDF_Label &object)
{
    return !contactEdge(object, 0).IsNull() && !contactEdge(object, 1).IsNull();
}

void groupMemberTags(const TDF_Label &group, QVector<int> &tags)
{
    int tag = 0;
    // The first missing index ends the list, so a list has to be written without gaps: entries
    // behind a gap would not be seen.
    for (int i = 0; integerAt(group, {ObjectPath::Members, i}, &tag); ++i)
        tags.append(tag);
}

void collectGroupTree(const TDF_Label &object, QVector<int> &tags, const bool &withGroups)
{
    const TDF_Label top = topLevelObjectLabel(object);
    QVector<int> leaves = memberList(top);
    QVector<int> groups{top.Tag()};
    QSet<int> expanded{top.Tag()};
    // Each round replaces the groups among the leaves by their members, which go to the end. If 4
    // lists 5, 7, 6 and group 7 lists 8, 9, the leaves become 5, 6, 8, 9 and the groups 4, 7; the
    // next round finds no group and stops.
    for (;;) {
        // The groups are gathered first because the list of leaves is changed while they are
        // expanded.
        QVector<int> found;
        for (int tag : leaves) {
            if (isGroupObject(sibling(top, tag)))
                found.append(tag);
        }
        if (found.isEmpty())
            break;
        for (int tag : found) {
            // Removed before the check for a repeat: a repeated group left among the leaves would
            // be found again in every round, and the loop would not end.
            leaves.removeOne(tag);
            // A group listed twice, or inside itself, is expanded only once.
            if (expanded.contains(tag))
                continue;
            expanded.insert(tag);
            groups.append(tag);
            leaves += memberList(sibling(top, tag));
        }
    }
    tags += leaves;
    if (withGroups)
        tags += groups;
}

void groupMemberNames(QStringList &names, const TDF_Label &root, const QString &groupName,
                      const bool &withGroups)
{
    const TDF_Label group = oldestObjectNamed(root, groupName);
    if (group.IsNull())
        return;
    QVector<int> tags;
    collectGroupTree(group, tags, withGroups);
    for (int tag : tags)
        names.append(objectName(objectLabel(root, tag)));
}

gp_Trsf groupTransformation(const TDF_Label &group)
{
    QVector<int> tags;
    collectGroupTree(group, tags, false);
    for (int tag : tags) {
        const TopoDS_Shape shape = objectShape(sibling(group, tag));
        // The first leaf with a shape speaks for the whole group; the locations of later leaves
        // are not compared with it.
        if (!shape.IsNull())
            return shape.Location().Transformation();
    }
    return gp_Trsf();
}

void groupTransformation(gp_Trsf &out, const TDF_Label &group)
{
    out = groupTransformation(group);
}

TopoDS_Shape groupCompound(const TDF_Label &group)
{
    TopoDS_Shape out;
    compoundOfTree(out, group, true);
    return out;
}

void groupCompound(TopoDS_Shape &out, const TDF_Label &group)
{
    compoundOfTree(out, group, true);
}

TopoDS_Shape groupCompoundWithoutDimensions(const TDF_Label &group)
{
    TopoDS_Shape out;
    compoundOfTree(out, group, false);
    return out;
}

void groupCompoundWithoutDimensions(TopoDS_Shape &out, const TDF_Label &group)
{
    compoundOfTree(out, group, false);
}

void addGroupMembers(const TDF_Label &group, const QVector<int> &tags)
{
    QVector<int> tree;
    // The tree is that of the outermost owner, so members do not move between groups of one tree:
    // if 4 holds 5 and group 7, adding 5 to 7 changes nothing.
    collectGroupTree(group, tree, true);
    QVector<int> kept;
    for (int tag : tags) {
        if (tree.contains(tag) || kept.contains(tag) || !isObjectLabel(sibling(group, tag)))
            continue;
        kept.append(tag);
    }
    if (kept.isEmpty())
        return;
    for (int tag : kept) {
        const TDF_Label member = sibling(group, tag);
        // The old group has to be left while the owner tag still names it; once overwritten, the
        // tag could no longer lead to the list that holds this member.
        detachFromOwner(member);
        setOwnerGroupTag(member, group.Tag());
    }
    // Taking members out of their old groups never touches this group's tree, so its
    // list is read after that.
    writeGroupMemberTags(group, memberList(group) + kept);
}

void removeGroupMembers(const TDF_Label &group, const QVector<int> &tags)
{
    QVector<int> members = memberList(group);
    for (int tag : tags) {
        const TDF_Label member = sibling(group, tag);
        // An object that another group owns keeps its owner tag even when it is among the tags
        // given.
        if (!member.IsNull() && ownerGroupTag(member) == group.Tag())
            clearOwnerGroupTag(member);
        members.removeOne(tag);
    }
    // A list that was empty from the start gets here too, so the group is deleted even when
    // nothing was taken out.
    if (members.isEmpty())
        deleteEmptyGroup(group);
    else
        writeGroupMemberTags(group, members);
}

void removeFromGroup(const TDF_Label &object)
{
    detachFromOwner(object);
}

void disbandGroup(const TDF_Label &group)
{
    QVector<int> members;
    // The list is read before the group's attributes are forgotten, as it is the one record here
    // of which objects to release.
    groupMemberTags(group, members);
    for (int member : qAsConst(members)) {
        const TDF_Label label = sibling(group, member);
        if (!label.IsNull())
            clearOwnerGroupTag(label);
    }
    // True also clears the labels below the group, where its name and member list are stored.
    group.ForgetAllAttributes(Standard_True);
}

TDF_Label findObjectInTags(const TDF_Label &root, const QVector<int> &tags, const QString &name)
{
    const QVector<int> found = entriesNamed(root, tags, {name}, 1);
    // The result holds positions in tags, not tags, hence the second lookup.
    return found.isEmpty() ? TDF_Label() : objectLabel(root, tags[found.first()]);
}

QVector<int> entriesNamed(const TDF_Label &root, const QVector<int> &tags, const QStringList &names, int most)
{
    QVector<int> found;
    ObjectNameIndex *index = ObjectNameIndex::of(root);
    if (!index) {
        const QSet<QString> wanted(names.cbegin(), names.cend());
        for (int i = tags.size() - 1; i >= 0 && found.size() < most; --i) {
            const TDF_Label object = objectLabel(root, tags[i]);
            if (isObjectLabel(object) && wanted.contains(objectName(object)))
                found.append(i);
        }
        return found;
    }
    // The tags bearing the names, as a set over their range.
    QVector<int> bearing;
    for (const QString &name : names)
        bearing += index->tagsBearing(name);
    // The range below is taken from the smallest and largest tag, which an empty list does not
    // have.
    if (bearing.isEmpty() || most <= 0)
        return found;
    const auto [low, high] = std::minmax_element(bearing.cbegin(), bearing.cend());
    const int first = *low, last = *high;
    // One flag for each tag in the range: for 120, 135 and 128 there are 16 flags, with 0, 15 and
    // 8 set. A tag found under a repeated name just sets its flag again.
    std::vector<bool> wanted(std::size_t(last - first + 1), false);
    for (int tag : bearing)
        wanted[std::size_t(tag - first)] = true;
    for (int i = tags.size() - 1; i >= 0 && found.size() < most; --i) {
        const int tag = tags[i];
        // The range test has to come first, since tags outside it have no flag.
        if (tag >= first && tag <= last && wanted[std::size_t(tag - first)])
            found.append(i);
    }
    return found;
}

QVector<int> objectTagsNamed(const TDF_Label &root, const QString &name)
{
    if (ObjectNameIndex *index = ObjectNameIndex::of(root))
        return index->tagsBearing(name);
    QVector<int> tags;
    // False keeps the walk to direct children, which come in the order of their tags, so the
    // result is oldest first like that of the index.
    for (TDF_ChildIterator it(root, Standard_False); it.More(); it.Next())
        if (isObjectLabel(it.Value()) && objectName(it.Value()) == name)
            tags.append(it.Value().Tag());
    return tags;
}

TDF_Label oldestObjectNamed(const TDF_Label &root, const QString &name)
{
    const QVector<int> tags = objectTagsNamed(root, name);
    return tags.isEmpty() ? TDF_Label() : objectLabel(root, tags.first());
}

QVector<int> objectTagsBearingAny(const TDF_Label &root, const QStringList &names)
{
    QVector<int> tags;
    // A name given twice would otherwise list its tags twice. Different names cannot share a tag,
    // as an object bears one name.
    const QSet<QString> distinct(names.cbegin(), names.cend());
    for (const QString &name : distinct)
        tags += objectTagsNamed(root, name);
    // Tags are ordered within one name, but the names come in the arbitrary order of the set.
    std::sort(tags.begin(), tags.end());
    return tags;
}

QHash<QString, TDF_Label> findObjectsInTags(const TDF_Label &root, const QVector<int> &tags, const QStringList &names)
{
    // Repeats are dropped so that the size of wanted can end the loop below: for A, A, B it is 2,
    // while a count of 3 would never be reached.
    const QSet<QString> set(names.cbegin(), names.cend());
    const QStringList wanted(set.cbegin(), set.cend());
    QHash<QString, TDF_Label> found;
    // Every entry bearing one of the names, the last first: the first met of each name is
    // the one findObjectInTags gives.
    for (const int i : entriesNamed(root, tags, wanted, std::numeric_limits<int>::max())) {
        const TDF_Label object = objectLabel(root, tags[i]);
        const QString name = objectName(object);
        if (!found.contains(name))
            found.insert(name, object);
        if (found.size() == wanted.size())
            break;
    }
    return found;
}
