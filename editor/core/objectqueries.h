#pragma once
// Questions about document objects (name, kind, group membership, prototype data) and the
// operations that keep both sides of group membership consistent: a group lists its
// members at 2/i, every member names its owner at 3/0.
//
// None of these functions opens an undo transaction; callers that change the document
// wrap them in one.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <TDF_Label.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Trsf.hxx>

// The name at 0/0 decoded from UTF-8; empty when there is none (no label is created).
// Inside QObject classes call it as ::objectName (QObject has a member of that name).
QString objectName(const TDF_Label &object);

// The driver name (object kind) on the label; empty when absent.
QString driverName(const TDF_Label &object);

// The object's kind as the user reads it, in Russian ("Параллелепипед" for "Box"). A kind
// the editor does not know is shown as it is when it is written in Russian and as "объект"
// otherwise, so that no program word reaches a title or a message.
QString objectKindTitle(const QString &driver);

// The driver name of the oldest object of root named name; empty when none.
QString driverOfObject(const TDF_Label &root, const QString &name);

// The driver name is exactly "Group".
bool isGroupObject(const TDF_Label &object);

// 4/0 holds a name: the object was made by a prototype.
bool isPrototypeObject(const TDF_Label &object);

// 3/0 holds no owner tag.
bool isTopLevelObject(const TDF_Label &object);

// The sibling label whose tag is the owner tag at 3/0 (only for objects with an owner).
TDF_Label ownerGroupLabel(const TDF_Label &object);

// The outermost group that holds the object; the object itself when it is top level.
TDF_Label topLevelObjectLabel(const TDF_Label &object);

// Both contact edges 4/10/0 and 4/10/1 hold a shape.
bool hasContactLines(const TDF_Label &object);

// Appends the member tags at 2/0, 2/1, ... up to the first index without one.
void groupMemberTags(const TDF_Label &group, QVector<int> &tags);

// Appends the member tree of the object's top-level object, breadth first: every
// non-group object of the tree in discovery order, followed, with withGroups, by the
// top-level object and the nested groups level by level. A top-level object that is no
// group gives nothing, or its own tag with withGroups.
void collectGroupTree(const TDF_Label &object, QVector<int> &tags, const bool &withGroups);

// Appends the names of the member tree of the first direct child of root named
// groupName; nothing when no object has that name.
void groupMemberNames(QStringList &names, const TDF_Label &root, const QString &groupName,
                      const bool &withGroups);

// The location of the shape of the first leaf of the group's tree with a shape; the
// identity when none has one.
gp_Trsf groupTransformation(const TDF_Label &group);
void groupTransformation(gp_Trsf &out, const TDF_Label &group);

// A compound of the shapes of the leaves of the group's tree, in tree order; without
// dimensions (view-filter category 20) in the second form.
TopoDS_Shape groupCompound(const TDF_Label &group);
void groupCompound(TopoDS_Shape &out, const TDF_Label &group);
TopoDS_Shape groupCompoundWithoutDimensions(const TDF_Label &group);
void groupCompoundWithoutDimensions(TopoDS_Shape &out, const TDF_Label &group);

// Adds objects to a group: tags already in the group's top-level tree (the group itself
// and its owners included) and tags that name no object are skipped, so a group never
// becomes its own member. An object that belonged to another group is taken out of that
// group's list first (a group left without members is deleted). The kept tags get the
// group's tag at 3/0 and are appended to the group's list.
void addGroupMembers(const TDF_Label &group, const QVector<int> &tags);

// Takes the given objects out of the group: each listed one loses its owner tag and its
// entry in the list. A group that loses its last member is deleted (and taken out of its
// own owner's list).
void removeGroupMembers(const TDF_Label &group, const QVector<int> &tags);

// Takes an object out of the group that owns it (see removeGroupMembers); the object
// becomes top level. Nothing happens for a top-level object.
void removeFromGroup(const TDF_Label &object);

// Disbands a group: its members lose their owner tag and stay as objects of their own;
// the group object (name, list, shape, presentation) is forgotten.
void disbandGroup(const TDF_Label &group);

// Walks the tags from the last to the first and returns the child of root with that tag
// whose name equals name; a null label when none.
TDF_Label findObjectInTags(const TDF_Label &root, const QVector<int> &tags, const QString &name);

// The positions in tags of the objects bearing one of the names, from the last entry to the
// first, at most `most` of them: what walking the tags from the last one and reading the
// name of each object finds. The names are looked up in the index that follows the
// document of root (ObjectNameIndex), so only the tags are walked, and only as far as the
// last match; a document no index follows has its objects' names read.
QVector<int> entriesNamed(const TDF_Label &root, const QVector<int> &tags, const QStringList &names, int most);

// The tags of the objects of the document of root bearing exactly the name, oldest first
// (through the index that follows the document where one does).
QVector<int> objectTagsNamed(const TDF_Label &root, const QString &name);
// The oldest of them (the first of root's children bearing the name); null when none.
TDF_Label oldestObjectNamed(const TDF_Label &root, const QString &name);
// The tags of the objects bearing any of the names, oldest first: the children of root a
// walk from the first one finds by their names, without reading every name.
QVector<int> objectTagsBearingAny(const TDF_Label &root, const QStringList &names);

// The same for many names in one walk of the tags (a curve or a surface through thousands
// of named points would otherwise walk them once a name): each name found maps to the
// object findObjectInTags gives for it; names no object bears are not keys.
QHash<QString, TDF_Label> findObjectsInTags(const TDF_Label &root, const QVector<int> &tags, const QStringList &names);
