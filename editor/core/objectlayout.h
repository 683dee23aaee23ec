#pragma once
// Layout of document objects on framework labels.
//
// Every object of a document is a direct child label of the document's main label; the
// label's tag is the object's number. The object's data are framework attributes on that
// label and on its child labels at fixed paths (a path {a, b} is child b of child a of the
// object label). Writers create the child labels they need; readers never create labels.
//
// Nothing here opens an undo transaction: callers that change a document bracket their
// changes with one (MacroAnalizer::openCommand / commitCommand).

#include "editor/core/appearance.h"

#include <QString>
#include <QVariant>
#include <QVector>

#include <initializer_list>
#include <vector>

#include <TDF_Label.hxx>
#include <TopoDS_Shape.hxx>

class gp_Trsf;

// Child paths of the object layout, relative to the object label.
namespace ObjectPath {
// Children of the object label.
constexpr int Properties = 0;  // 0/...: name, colours, material, texture, view filter
constexpr int KindData = 1;    // 1/...: data specific to the object kind
constexpr int Members = 2;     // 2/i: member tags of a group
constexpr int Owner = 3;       // 3/0: tag of the owning group
constexpr int Attributes = 4;  // 4/...: prototype data, user attributes, room data

// Children of 0.
constexpr int Name = 0;
constexpr int Colour = 1;
constexpr int Material = 2;
constexpr int EdgeColour = 3;
constexpr int TextureFile = 10;
constexpr int TextureScaleX = 11;
constexpr int TextureScaleY = 12;
constexpr int TextureRepeatX = 13;
constexpr int TextureRepeatY = 14;
constexpr int TextureAutoRepeat = 15;
constexpr int TextureModulate = 16;
constexpr int TextureRotation = 17;
constexpr int ViewFilter = 20;
constexpr int SelectionMode = 21;

// Positions under 4.
constexpr int PrototypeMarker = 0;    // 4/0 name, 4/0/0 value; 4/0 shape of walls and floors
constexpr int TopFlag = 1;            // 4/1 name, 4/1/0 "T" or "F"; 4/1 cutting body of groups
constexpr int PrototypeData = 2;      // 4/2 name, 4/2/0 prototype string
constexpr int FirstUserAttribute = 3; // 4/i for i >= 3 other than 10 and 20
constexpr int ContactEdges = 10;      // 4/10/0 .. 4/10/2
constexpr int RoomData = 20;          // 4/20 "myRoom", 4/20/0 .. 4/20/12
constexpr int RoomWallFlags = 11;     // 4/20/11
constexpr int RoomMaterials = 12;     // 4/20/12
} // namespace ObjectPath

// View-filter categories with a fixed meaning.
namespace ViewFilterCategory {
constexpr int Walls = 1;       // walls, floor and ceiling
constexpr int WallGrid = 3;
constexpr int FloorGrid = 4;
constexpr int Dimensions = 20;
constexpr int Texts = 21;
} // namespace ViewFilterCategory

// The reserved name of the base point of a document that is appended to another one.
extern const char *const AppendPointName; // "AppendPoint"
// The name at 4/20 that marks the room group.
extern const char *const RoomMarkerName;  // "myRoom"

// ---- labels -------------------------------------------------------------------------

// Prepares the main label of a new document for objects: creates child 1 and the tag
// source from which every new object label is taken.
void prepareObjectRoot(const TDF_Label &root);

// A new object label under root (tags increase in creation order and are never reused)
// carrying the given driver name (the object's kind, e.g. "Box", "Group", "Wall").
TDF_Label newObjectLabel(const TDF_Label &root, const QString &driverName);

// The child of root with the tag, or a null label when there is none (never created).
TDF_Label objectLabel(const TDF_Label &root, int tag);

// The labels of one document's objects by tag. The framework keeps a label's children in a
// list and finds one by its tag from the child it found last onwards, or else from the
// first: looking the objects up newest first, as the script index is walked, went through
// every object before each one. A label, once made, lives as long as its document, so the
// table keeps each label it found; objectLabel looks there first for the document the
// table follows (the editor's facade has its table follow the active document, whose
// document it holds).
class ObjectLabelTable
{
public:
    // Follows the document of root (a null label: none); labels of another are forgotten.
    void follow(const TDF_Label &root);
    const TDF_Label &root() const { return m_root; }
    TDF_Label find(int tag);

private:
    TDF_Label m_root;
    std::vector<TDF_Label> m_labels;
};
// The table objectLabel consults; null for none. Its owner keeps the document it follows.
void setObjectLabelTable(ObjectLabelTable *table);
ObjectLabelTable *objectLabelTable();

// The highest tag the tag source of root has handed out; -1 without a tag source.
int issuedObjectTag(const TDF_Label &root);

// Takes back the objects made after the tag source of root stood at issued: their
// attributes are forgotten and the tag source is set back. Inside the transaction in which
// they were made the attributes vanish without a trace, as if the transaction had been
// aborted for them alone.
void takeBackObjectsAfter(const TDF_Label &root, int issued);

// Lets changes of the document of root through while it lives where the document refuses
// them, and has it refuse them again after; nothing where it takes them anyway.
class DocumentChangesAllowed
{
public:
    explicit DocumentChangesAllowed(const TDF_Label &root);
    ~DocumentChangesAllowed();
    DocumentChangesAllowed(const DocumentChangesAllowed &) = delete;
    DocumentChangesAllowed &operator=(const DocumentChangesAllowed &) = delete;

private:
    TDF_Label m_root;
    bool m_allowed;
};

// While a call that only adds objects runs, the document refuses every change (see
// MacroAnalizer::guardKernelCall); writing one new object is the one change let through,
// for the lifetime of this guard. Only a writer that writes nothing but the new object
// and the tag source may hold one.
class NewObjectWrite : public DocumentChangesAllowed
{
public:
    using DocumentChangesAllowed::DocumentChangesAllowed;
};

// True when the label carries a driver name; labels of deleted objects do not.
bool isObjectLabel(const TDF_Label &label);

// The label at the path below the object; with create false a null label when any
// child on the way does not exist.
TDF_Label objectChild(const TDF_Label &object, std::initializer_list<int> path, bool create);

// Deletes an object: forgets every attribute of its label and of all its children.
// The label and its tag stay.
void forgetObject(const TDF_Label &object);

// ---- typed values at a path (an empty path is the object label itself) ---------------

// Texts are stored as the UTF-8 bytes of the string. A text holds only what both file
// formats write so that it reads back (the characters of XML: no control character but tab,
// line feed and carriage return, no half of a surrogate pair alone, neither U+FFFE nor
// U+FFFF, no U+0000, which would end it): unstorableTextReason says why one cannot be kept
// (empty when it can), and setTextAt refuses such a text with a RefusedCall
// (editor/core/kernelfailure.h), so that a name is refused when it is given, before the
// call that gives it has changed anything that stays.
QString unstorableTextReason(const QString &text);
// The refusal of a text that cannot be kept: "Текст «...» нельзя сохранить в документе: ...".
QString unstorableTextRefusal(const QString &text, const QString &reason);
void setTextAt(const TDF_Label &object, std::initializer_list<int> path, const QString &text);
bool textAt(const TDF_Label &object, std::initializer_list<int> path, QString *text);
void setIntegerAt(const TDF_Label &object, std::initializer_list<int> path, int value);
bool integerAt(const TDF_Label &object, std::initializer_list<int> path, int *value);
// A real closer to 0 than the smallest normal number is kept as 0: the XML form cannot read
// it back.
void setRealAt(const TDF_Label &object, std::initializer_list<int> path, double value);
bool realAt(const TDF_Label &object, std::initializer_list<int> path, double *value);
void setIntegerArrayAt(const TDF_Label &object, std::initializer_list<int> path, const QVector<int> &values);
bool integerArrayAt(const TDF_Label &object, std::initializer_list<int> path, QVector<int> *values);
void setRealArrayAt(const TDF_Label &object, std::initializer_list<int> path, const QVector<double> &values);
bool realArrayAt(const TDF_Label &object, std::initializer_list<int> path, QVector<double> *values);
// Shapes are written with TNaming_Builder::Generated.
void setShapeAt(const TDF_Label &object, std::initializer_list<int> path, const TopoDS_Shape &shape);
// The shape at the path; a null shape when there is none.
TopoDS_Shape shapeAt(const TDF_Label &object, std::initializer_list<int> path);
// Shapes an object keeps beside its own under its kind data (the profile a prism is
// extruded from anew) follow every transform of the object.
void transformKeptShapes(const TDF_Label &object, const gp_Trsf &trsf);
// Removes the Integer at the path, if any.
void forgetIntegerAt(const TDF_Label &object, std::initializer_list<int> path);

// ---- the attributes of the layout --------------------------------------------------

// Driver name (the object's kind) on the object label. Read with driverName().
void setDriverName(const TDF_Label &object, const QString &driver);

// Object name at 0/0. Read with objectName(). Inside QObject classes call it as
// ::setObjectName (QObject has a member of that name).
void setObjectName(const TDF_Label &object, const QString &name);

// Object colour (the material colour) at 0/1: red, green, blue 0..255. Text objects keep
// it as reals, which objectColour reads as well.
void setObjectColour(const TDF_Label &object, int red, int green, int blue);
bool objectColour(const TDF_Label &object, int *red, int *green, int *blue);

// Material number at 0/2 (a number of the material table).
void setMaterialNumber(const TDF_Label &object, int number);
bool materialNumber(const TDF_Label &object, int *number);

// Edge colour at 0/3 (presentation colour of solids and surfaces).
void setEdgeColour(const TDF_Label &object, int red, int green, int blue);
bool edgeColour(const TDF_Label &object, int *red, int *green, int *blue);

// The whole appearance at 0/1, 0/3, 0/2 and 0/10 .. 0/17, in this order (a new solid or
// surface).
void setAppearance(const TDF_Label &object, const Appearance &appearance);
// What a material gives an object: the appearance without the edge colour, at 0/1, 0/2 and
// 0/10 .. 0/17.
void setMaterialAppearance(const TDF_Label &object, const Appearance &appearance);
// The appearance on the label. A slot the label lacks keeps its value in absent; a texture
// flag is on only when it is stored as 1.
Appearance readAppearance(const TDF_Label &object, const Appearance &absent = Appearance());
// Degrees of a texture rotation code.
int textureRotationDegrees(int rotationCode);

// View-filter category at 0/20; 0 when absent (never hidden by the view filter).
void setViewFilterCategory(const TDF_Label &object, int category);
int viewFilterCategory(const TDF_Label &object);

// Selection mode at 0/21, written only when it is not 0; 0 when absent.
void setSelectionMode(const TDF_Label &object, int mode);
int selectionMode(const TDF_Label &object);

// The object's shape on the object label; a null shape for objects without one (groups).
void setObjectShape(const TDF_Label &object, const TopoDS_Shape &shape);
TopoDS_Shape objectShape(const TDF_Label &object);

// Member list of a group at 2/0, 2/1, ... rewritten without gaps (an empty list removes
// every member entry). Read with groupMemberTags(). Owner tags are not touched.
void writeGroupMemberTags(const TDF_Label &group, const QVector<int> &tags);

// Owner group tag at 3/0; 0 when the object is top level.
void setOwnerGroupTag(const TDF_Label &object, int groupTag);
void clearOwnerGroupTag(const TDF_Label &object);
int ownerGroupTag(const TDF_Label &object);

// Prototype marker: name at 4/0 and its value at 4/0/0. Its presence makes the object a
// prototype object.
void setPrototypeMarker(const TDF_Label &object, const QString &name, double value);
bool prototypeMarkerValue(const TDF_Label &object, double *value);

// Top flag at 4/1/0 with its name at 4/1: "T" hangs at the room's hanging level, "F"
// stands on the floor; an object without the flag stands on the floor.
void setHangingFlag(const TDF_Label &object, const QString &name, bool hanging);
bool isHangingObject(const TDF_Label &object);   // 4/1/0 is "T"
bool isFloorObject(const TDF_Label &object);     // 4/1/0 is not "T"

// Prototype string at 4/2/0 (with its name at 4/2): "library protoId parId value ...".
struct PrototypeString
{
    struct Parameter
    {
        int parId = 0;
        QString value;
        bool operator==(const Parameter &o) const { return parId == o.parId && value == o.value; }
    };
    QString library;            // base name of the prototype library file
    int protoId = 0;            // the prototype's number in the library
    QVector<Parameter> parameters;

    // Splits at every blank keeping empty parts; pairs start at element 2.
    static PrototypeString parse(const QString &text);
    QString toString() const;
};
void setPrototypeString(const TDF_Label &object, const QString &name, const QString &text);
QString prototypeString(const TDF_Label &object); // empty when absent

// A user attribute: a name at 4/i and an optional value at 4/i/0 (text, real or integer).
struct UserAttribute
{
    int position = 0;
    QString name;
    QVariant value; // QString, double or int; invalid when the attribute has no value
};
// Writes the name and, when value is valid, the value (a QVariant of type double is
// stored as a real, of an integer type as an integer, anything else as text).
void setUserAttribute(const TDF_Label &object, int position, const QString &name, const QVariant &value);
// The attributes at positions 3 and upwards, except 10 and 20, in position order.
QVector<UserAttribute> userAttributes(const TDF_Label &object);
// The first free position for a new user attribute (3 or higher, never 10 or 20).
int nextUserAttributePosition(const TDF_Label &object);

// Contact edges at 4/10/0 .. 4/10/2 (index 0..2). Read the pair with hasContactLines().
void setContactEdge(const TDF_Label &object, int index, const TopoDS_Shape &edge);
TopoDS_Shape contactEdge(const TDF_Label &object, int index);

// Shapes under child 4 by position: 0 the solid of a wall or floor before openings are
// cut, 1 the cutting body of a group.
void setAttributeShape(const TDF_Label &object, int position, const TopoDS_Shape &shape);
TopoDS_Shape attributeShape(const TDF_Label &object, int position);

// Room group data: marker "myRoom" at 4/20, values at 4/20/0 .. 4/20/10 and the two
// integer arrays at 4/20/11 (wall flags) and 4/20/12 (material numbers).
void setRoomMarker(const TDF_Label &group);
bool isRoomGroup(const TDF_Label &object);
void setRoomValue(const TDF_Label &group, int index, int value);
bool roomValue(const TDF_Label &group, int index, int *value);
