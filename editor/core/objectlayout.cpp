/*
 * Every property of an object is an attribute on a label at a fixed path below the object's own
 * label, and this code turns those paths into typed reads and writes. Named setters and getters go
 * through a few generic ones (text, integer, real, array, shape), which reach their label by
 * objectChild. Writers create the labels on the way; readers never do, and report a missing value
 * instead. Objects are numbered by the tag counter on the root: prepareObjectRoot sets it up,
 * newObjectLabel draws from it and takeBackObjectsAfter winds it back. An optional, program-wide
 * label table speeds up finding an object by its tag.
 */
#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/core/deferredpresentations.h"
#include "editor/core/kernelfailure.h"
#include "editor/core/objectnameindex.h"
#include "editor/core/shapemotion.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

#include <TDataStd_AsciiString.hxx>
#include <TDataStd_Integer.hxx>
#include <TDataStd_IntegerArray.hxx>
#include <TDataStd_Real.hxx>
#include <TDataStd_RealArray.hxx>
#include <TDF_ChildIterator.hxx>
#include <TDF_Data.hxx>
#include <TDF_TagSource.hxx>
#include <TNaming_Builder.hxx>
#include <TNaming_NamedShape.hxx>

const char *const AppendPointName = "AppendPoint";
const char *const RoomMarkerName = "myRoom";

namespace {
// How many object labels are made at once (see newObjectLabel).
constexpr int kObjectLabelsMadeTogether = 64;
} // namespace

namespace {

// A missing label and a missing attribute both come back as a null handle, which is what the
// readers below turn into false.
template <class Attribute>
Handle(Attribute) attributeAt(const TDF_Label &object, std::initializer_list<int> path)
{
    Handle(Attribute) attribute;
    const TDF_Label label = objectChild(object, path, false);
    if (!label.IsNull())
        label.FindAttribute(Attribute::GetID(), attribute);
    return attribute;
}

// Only the attribute of the given type goes; other attributes on the label and everything below it
// stay.
template <class Attribute>
void forgetAt(const TDF_Label &object, std::initializer_list<int> path)
{
    const TDF_Label label = objectChild(object, path, false);
    if (!label.IsNull() && label.IsAttribute(Attribute::GetID()))
        label.ForgetAttribute(Attribute::GetID());
}

// The kernel string keeps plain bytes and ends at the first zero byte; setTextAt has refused such
// a character before.
TCollection_AsciiString utf8(const QString &text)
{
    return TCollection_AsciiString(text.toUtf8().constData());
}

void setColourAt(const TDF_Label &object, int child, int red, int green, int blue)
{
    setIntegerArrayAt(object, {ObjectPath::Properties, child}, {red, green, blue});
}

bool colourAt(const TDF_Label &object, int child, int *red, int *green, int *blue)
{
    QVector<int> rgb;
    if (!integerArrayAt(object, {ObjectPath::Properties, child}, &rgb)) {
        // Text objects keep their colour as reals.
        QVector<double> reals;
        // Reals are cut, not rounded: 127.9 becomes 127. If there is no real array either, the
        // list stays empty and the size test below reports no colour.
        realArrayAt(object, {ObjectPath::Properties, child}, &reals);
        for (double value : reals)
            rgb << int(value);
    }
    if (rgb.size() < 3)
        return false;
    *red = rgb[0];
    *green = rgb[1];
    *blue = rgb[2];
    return true;
}

// A null label passes through as null, so a chain of steps needs no test in between.
TDF_Label childOf(const TDF_Label &label, int tag, bool create)
{
    return label.IsNull() ? TDF_Label() : label.FindChild(tag, create);
}

} // namespace

void prepareObjectRoot(const TDF_Label &root)
{
    // An existing counter is kept by Set. Before this call issuedObjectTag answers -1; on a fresh
    // root it then answers 0, and the first object gets tag 1.
    root.FindChild(1, Standard_True);
    TDF_TagSource::Set(root);
}

TDF_Label newObjectLabel(const TDF_Label &root, const QString &driverName)
{
    // Committing a transaction of the framework goes through the main label's children one
    // after another, at every changing call of a macro run. Made one by one, each object's
    // label lay among the labels of the object before it, so that going from one to the next
    // missed the processor's cache every time; the labels of the next objects are made
    // together instead, so that they lie side by side. A label without attributes is
    // neither an object nor stored.
    const int next = issuedObjectTag(root) + 1;
    // On a fresh root label 1 is already there, so the first object makes no batch. The second
    // finds 2 missing and makes 2 to 65, the next batch being due at 66. A root without a counter
    // gives 0 here and skips this.
    if (next > 0 && root.FindChild(next, Standard_False).IsNull()) {
        for (int tag = next; tag < next + kObjectLabelsMadeTogether; ++tag)
            root.FindChild(tag, Standard_True);
    }
    // The counter decides the tag; NewChild takes the label made in advance if there is one.
    // Writing the driver name afterwards is what makes the label an object for isObjectLabel.
    const TDF_Label object = TDF_TagSource::NewChild(root);
    setDriverName(object, driverName);
    return object;
}

namespace {
// Null means that objectLabel asks the framework directly.
ObjectLabelTable *labelTable = nullptr;
} // namespace

void setObjectLabelTable(ObjectLabelTable *table)
{
    // The pointer is borrowed: the table has to live for as long as it is set here.
    labelTable = table;
}

ObjectLabelTable *objectLabelTable()
{
    return labelTable;
}

void ObjectLabelTable::follow(const TDF_Label &root)
{
    // Following the same root again keeps what was found. Another root empties the list, which
    // makes the next find walk its labels afresh.
    if (root == m_root)
        return;
    m_root = root;
    m_labels.clear();
}

TDF_Label ObjectLabelTable::find(int tag)
{
    // The tag is the index. Labels live as long as their document data, even after their
    // attributes are forgotten, so a kept entry stays valid but need not be an object any more.
    if (std::size_t(tag) < m_labels.size() && !m_labels[std::size_t(tag)].IsNull())
        return m_labels[std::size_t(tag)];
    if (m_labels.empty()) {
        // The labels there are now, in one walk; those made later are found near the one
        // the framework found last, the newest.
        for (TDF_ChildIterator it(m_root, Standard_False); it.More(); it.Next()) {
            const std::size_t at = std::size_t(it.Value().Tag());
            // Growing at least twofold keeps repeated growth cheap: with 64 slots, tag 64 leads to
            // 128 slots, while tag 200 leads to 201.
            if (at >= m_labels.size())
                m_labels.resize(std::max(at + 1, m_labels.size() * 2));
            m_labels[at] = it.Value();
        }
        if (std::size_t(tag) < m_labels.size() && !m_labels[std::size_t(tag)].IsNull())
            return m_labels[std::size_t(tag)];
    }
    const TDF_Label label = m_root.FindChild(tag, Standard_False);
    // A tag not handed out yet has no label: nothing is kept for it.
    if (!label.IsNull()) {
        if (std::size_t(tag) >= m_labels.size())
            m_labels.resize(std::max(std::size_t(tag) + 1, m_labels.size() * 2));
        m_labels[std::size_t(tag)] = label;
    }
    return label;
}

TDF_Label objectLabel(const TDF_Label &root, int tag)
{
    // Tags start at 1, so 0 and negative values name no object. The table relies on this test,
    // since it uses the tag as an index.
    if (root.IsNull() || tag <= 0)
        return TDF_Label();
    // The table serves one root only; labels of other documents are looked up directly.
    if (labelTable && labelTable->root() == root)
        return labelTable->find(tag);
    return root.FindChild(tag, Standard_False);
}

// The last tag handed out, 0 when there was none yet, and -1 when the root is null or has no
// counter.
int issuedObjectTag(const TDF_Label &root)
{
    Handle(TDF_TagSource) source;
    if (root.IsNull() || !root.FindAttribute(TDF_TagSource::GetID(), source))
        return -1;
    return source->Get();
}

void takeBackObjectsAfter(const TDF_Label &root, int issued)
{
    Handle(TDF_TagSource) source;
    if (root.IsNull() || !root.FindAttribute(TDF_TagSource::GetID(), source) || source->Get() <= issued)
        return;
    // With issued 10 and the counter at 13, labels 11, 12 and 13 are emptied and the next object
    // gets 11 again. The counter is reset only after the loop, because the loop reads its end from
    // it.
    for (int tag = issued + 1; tag <= source->Get(); ++tag) {
        const TDF_Label object = root.FindChild(tag, Standard_False);
        if (object.IsNull())
            continue;
        // Pending presentation work is cancelled while the label still has its attributes.
        deferredpresentations::cancel(object);
        object.ForgetAllAttributes(Standard_True);
    }
    source->Set(issued);
}

// Changes are switched on for the lifetime of this object, unless they were allowed already or
// there is no root.
DocumentChangesAllowed::DocumentChangesAllowed(const TDF_Label &root)
    : m_root(root), m_allowed(root.IsNull() || root.Data()->IsModificationAllowed())
{
    if (!m_allowed)
        root.Data()->AllowModification(Standard_True);
}

DocumentChangesAllowed::~DocumentChangesAllowed()
{
    // Only the instance that switched changes on switches them off, so a nested one does not end
    // the permission of the outer one.
    if (!m_allowed)
        m_root.Data()->AllowModification(Standard_False);
}

bool isObjectLabel(const TDF_Label &label)
{
    // The driver name is the mark of an object. Other labels carrying text, such as a name below
    // the properties, would pass too, so the question makes sense only for children of the root.
    return !label.IsNull() && label.IsAttribute(TDataStd_AsciiString::GetID());
}

TDF_Label objectChild(const TDF_Label &object, std::initializer_list<int> path, bool create)
{
    // An empty path gives the object's own label. Without create, the first missing step ends the
    // walk with a null label.
    TDF_Label label = object;
    for (int tag : path) {
        label = childOf(label, tag, create);
        if (label.IsNull())
            break;
    }
    return label;
}

void forgetObject(const TDF_Label &object)
{
    if (!object.IsNull())
        object.ForgetAllAttributes(Standard_True);
}

// An empty answer means that the text can be stored. The limits are those of XML 1.0 characters,
// checked on UTF-16 units, and the position reported counts those units from 1.
QString unstorableTextReason(const QString &text)
{
    // At least four hexadecimal digits: 0xB becomes U+000B.
    const auto code = [](ushort c) { return QStringLiteral("U+") + QString::number(c, 16).toUpper().rightJustified(4, QLatin1Char('0')); };
    for (int i = 0; i < text.size(); ++i) {
        const ushort c = text.at(i).unicode();
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
            return QStringLiteral("управляющий символ %1 (знак %2) в документе не хранится").arg(code(c)).arg(i + 1);
        // A complete pair is one valid character above U+FFFF; both halves are stepped over so
        // that the second is not taken for a lone one.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            ++i;
            continue;
        }
        // What arrives here is a high half without its partner or a low half with nothing before
        // it.
        if (QChar::isSurrogate(c))
            return QStringLiteral("половина суррогатной пары %1 без второй половины (знак %2) в документе не хранится")
                .arg(code(c))
                .arg(i + 1);
        if (c == 0xFFFE || c == 0xFFFF)
            return QStringLiteral("%1 (знак %2) не символ текста и в документе не хранится").arg(code(c)).arg(i + 1);
    }
    return QString();
}

QString unstorableTextRefusal(const QString &text, const QString &reason)
{
    // The text shown with what cannot be shown put as "?", and cut short.
    QString shown;
    // Both halves of a pair are replaced, so one emoji appears as two question marks, and a cut
    // through a pair at unit 60 does no harm.
    for (const QChar c : text.left(60))
        shown += c.unicode() < 0x20 || c.isSurrogate() || c.unicode() >= 0xFFFE ? QLatin1Char('?') : c;
    if (text.size() > 60)
        shown += QStringLiteral("…");
    // Both arguments are filled in by one call, so a "%1" inside the user's text is not taken for
    // a placeholder.
    return QStringLiteral("Текст «%1» нельзя сохранить в документе: %2.").arg(shown, reason);
}

void setTextAt(const TDF_Label &object, std::initializer_list<int> path, const QString &text)
{
    // The text is tested before the path is created, so a refused text leaves no new labels and
    // the old value in place.
    const QString reason = unstorableTextReason(text);
    if (!reason.isEmpty())
        throw RefusedCall(unstorableTextRefusal(text, reason));
    TDataStd_AsciiString::Set(objectChild(object, path, true), utf8(text));
}

bool textAt(const TDF_Label &object, std::initializer_list<int> path, QString *text)
{
    const Handle(TDataStd_AsciiString) attribute = attributeAt<TDataStd_AsciiString>(object, path);
    // On false the target is not touched. The integer and real readers behave alike, which lets
    // callers preset a default and ignore the result.
    if (attribute.IsNull())
        return false;
    *text = QString::fromUtf8(attribute->Get().ToCString());
    return true;
}

void setIntegerAt(const TDF_Label &object, std::initializer_list<int> path, int value)
{
    TDataStd_Integer::Set(objectChild(object, path, true), value);
}

bool integerAt(const TDF_Label &object, std::initializer_list<int> path, int *value)
{
    const Handle(TDataStd_Integer) attribute = attributeAt<TDataStd_Integer>(object, path);
    if (attribute.IsNull())
        return false;
    *value = attribute->Get();
    return true;
}

namespace {
// A real closer to 0 than the smallest normal number is written by the XML form as it
// stands, but its reader refuses it and with it the whole document; nothing the editor
// measures or keeps is that small, so it is kept as 0 (of its sign).
double storableReal(double value)
{
    // 1e-310 becomes 0 and -1e-310 becomes -0, while 1e-300 stays, being above the smallest normal
    // number of about 2.2e-308. Infinities and NaN pass unchanged.
    return std::fpclassify(value) == FP_SUBNORMAL ? std::copysign(0.0, value) : value;
}
} // namespace

void setRealAt(const TDF_Label &object, std::initializer_list<int> path, double value)
{
    TDataStd_Real::Set(objectChild(object, path, true), storableReal(value));
}

bool realAt(const TDF_Label &object, std::initializer_list<int> path, double *value)
{
    const Handle(TDataStd_Real) attribute = attributeAt<TDataStd_Real>(object, path);
    if (attribute.IsNull())
        return false;
    *value = attribute->Get();
    return true;
}

namespace {
// Integer and real arrays are stored alike: one array attribute numbered from 1, none at
// all for an empty list.
template <class Array, class T>
void setArrayAt(const TDF_Label &object, std::initializer_list<int> path, const QVector<T> &values)
{
    const TDF_Label label = objectChild(object, path, true);
    // The old array goes first, so a shorter list leaves no tail and an empty one leaves no
    // attribute. An empty list therefore reads back as absent, not as an empty array.
    forgetAt<Array>(label, {});
    if (values.isEmpty())
        return;
    Handle(Array) array = Array::Set(label, 1, values.size());
    for (int i = 0; i < values.size(); ++i)
        array->SetValue(i + 1, values[i]);
}

template <class Array, class T>
bool arrayAt(const TDF_Label &object, std::initializer_list<int> path, QVector<T> *values)
{
    const Handle(Array) attribute = attributeAt<Array>(object, path);
    if (attribute.IsNull())
        return false;
    // The target is cleared only once an array was found; otherwise the caller's values survive.
    values->clear();
    for (int i = attribute->Lower(); i <= attribute->Upper(); ++i)
        values->append(attribute->Value(i));
    return true;
}
} // namespace

void setIntegerArrayAt(const TDF_Label &object, std::initializer_list<int> path, const QVector<int> &values)
{
    setArrayAt<TDataStd_IntegerArray>(object, path, values);
}

bool integerArrayAt(const TDF_Label &object, std::initializer_list<int> path, QVector<int> *values)
{
    return arrayAt<TDataStd_IntegerArray>(object, path, values);
}

void setRealArrayAt(const TDF_Label &object, std::initializer_list<int> path, const QVector<double> &values)
{
    // Each element gets the same treatment as a single real, on a copy because the argument is
    // constant.
    QVector<double> stored = values;
    for (double &value : stored)
        value = storableReal(value);
    setArrayAt<TDataStd_RealArray>(object, path, stored);
}

bool realArrayAt(const TDF_Label &object, std::initializer_list<int> path, QVector<double> *values)
{
    return arrayAt<TDataStd_RealArray>(object, path, values);
}

void setShapeAt(const TDF_Label &object, std::initializer_list<int> path, const TopoDS_Shape &shape)
{
    // A builder on a label that already holds a named shape empties it first, so the new shape
    // replaces the old one.
    TNaming_Builder builder(objectChild(object, path, true));
    builder.Generated(shape);
}

TopoDS_Shape shapeAt(const TDF_Label &object, std::initializer_list<int> path)
{
    const Handle(TNaming_NamedShape) attribute = attributeAt<TNaming_NamedShape>(object, path);
    // A missing attribute and an emptied one look the same to callers: a null shape, to be tested
    // with IsNull.
    if (attribute.IsNull() || attribute->IsEmpty())
        return TopoDS_Shape();
    return attribute->Get();
}

void transformKeptShapes(const TDF_Label &object, const gp_Trsf &trsf)
{
    const TDF_Label data = object.FindChild(ObjectPath::KindData, Standard_False);
    if (data.IsNull())
        return;
    // Only the direct children of the kind data are visited; numbers and texts among them carry no
    // named shape and are skipped.
    for (TDF_ChildIterator it(data); it.More(); it.Next()) {
        Handle(TNaming_NamedShape) kept;
        if (!it.Value().FindAttribute(TNaming_NamedShape::GetID(), kept) || kept->IsEmpty())
            continue;
        // The moved shape is computed before the builder is made, because the builder clears the
        // attribute that holds the original.
        const TopoDS_Shape moved = transformedShape(kept->Get(), trsf);
        TNaming_Builder builder(it.Value());
        builder.Generated(moved);
    }
}

void forgetIntegerAt(const TDF_Label &object, std::initializer_list<int> path)
{
    forgetAt<TDataStd_Integer>(object, path);
}

void setDriverName(const TDF_Label &object, const QString &driver)
{
    // The empty path puts the name on the object's own label, where isObjectLabel looks for it.
    setTextAt(object, {}, driver);
}

void setObjectName(const TDF_Label &object, const QString &name)
{
    setTextAt(object, {ObjectPath::Properties, ObjectPath::Name}, name);
    // The name index is told after the new name is stored, since it receives only the label.
    ObjectNameIndex::objectNamed(object);
}

void setObjectColour(const TDF_Label &object, int red, int green, int blue)
{
    setColourAt(object, ObjectPath::Colour, red, green, blue);
}

bool objectColour(const TDF_Label &object, int *red, int *green, int *blue)
{
    return colourAt(object, ObjectPath::Colour, red, green, blue);
}

void setMaterialNumber(const TDF_Label &object, int number)
{
    setIntegerAt(object, {ObjectPath::Properties, ObjectPath::Material}, number);
}

bool materialNumber(const TDF_Label &object, int *number)
{
    return integerAt(object, {ObjectPath::Properties, ObjectPath::Material}, number);
}

void setEdgeColour(const TDF_Label &object, int red, int green, int blue)
{
    setColourAt(object, ObjectPath::EdgeColour, red, green, blue);
}

bool edgeColour(const TDF_Label &object, int *red, int *green, int *blue)
{
    return colourAt(object, ObjectPath::EdgeColour, red, green, blue);
}

namespace {

void setTextureAt(const TDF_Label &object, const Appearance &a)
{
    using namespace ObjectPath;
    setTextAt(object, {Properties, TextureFile}, a.textureFile);
    setRealAt(object, {Properties, TextureScaleX}, a.scaleX);
    setRealAt(object, {Properties, TextureScaleY}, a.scaleY);
    setRealAt(object, {Properties, TextureRepeatX}, a.repeatX);
    setRealAt(object, {Properties, TextureRepeatY}, a.repeatY);
    // The two switches are stored as 1 or 0; readAppearance takes only 1 for true.
    setIntegerAt(object, {Properties, TextureAutoRepeat}, a.autoRepeat ? 1 : 0);
    setIntegerAt(object, {Properties, TextureModulate}, a.modulate ? 1 : 0);
    setIntegerAt(object, {Properties, TextureRotation}, a.rotation);
}

} // namespace

void setAppearance(const TDF_Label &object, const Appearance &a)
{
    setObjectColour(object, a.red, a.green, a.blue);
    setEdgeColour(object, a.edgeRed, a.edgeGreen, a.edgeBlue);
    setMaterialNumber(object, a.material);
    setTextureAt(object, a);
}

// Unlike setAppearance this leaves the edge colour as it is stored.
void setMaterialAppearance(const TDF_Label &object, const Appearance &a)
{
    setObjectColour(object, a.red, a.green, a.blue);
    setMaterialNumber(object, a.material);
    setTextureAt(object, a);
}

Appearance readAppearance(const TDF_Label &object, const Appearance &absent)
{
    using namespace ObjectPath;
    // The result starts as the caller's defaults, and each stored value replaces its own field
    // only. An object with a colour but no texture gets its colour and the texture settings of
    // absent.
    Appearance a = absent;
    int red = 0, green = 0, blue = 0;
    // The three parts are taken together or not at all. Narrowing to uchar wraps outside 0..255,
    // so a stored 256 would read as 0.
    if (objectColour(object, &red, &green, &blue))
        a.red = uchar(red), a.green = uchar(green), a.blue = uchar(blue);
    if (edgeColour(object, &red, &green, &blue))
        a.edgeRed = uchar(red), a.edgeGreen = uchar(green), a.edgeBlue = uchar(blue);
    materialNumber(object, &a.material);
    textAt(object, {Properties, TextureFile}, &a.textureFile);
    realAt(object, {Properties, TextureScaleX}, &a.scaleX);
    realAt(object, {Properties, TextureScaleY}, &a.scaleY);
    realAt(object, {Properties, TextureRepeatX}, &a.repeatX);
    realAt(object, {Properties, TextureRepeatY}, &a.repeatY);
    int flag = 0;
    if (integerAt(object, {Properties, TextureAutoRepeat}, &flag))
        a.autoRepeat = flag == 1;
    if (integerAt(object, {Properties, TextureModulate}, &flag))
        a.modulate = flag == 1;
    integerAt(object, {Properties, TextureRotation}, &a.rotation);
    return a;
}

int textureRotationDegrees(int rotationCode)
{
    // The codes do not follow the order of the angles. Every code other than 0, 1 and 2 gives 180,
    // so 3 and -1 are alike.
    switch (rotationCode) {
    case 1: return 0;
    case 0: return 90;
    case 2: return 270;
    default: return 180;
    }
}

void setViewFilterCategory(const TDF_Label &object, int category)
{
    setIntegerAt(object, {ObjectPath::Properties, ObjectPath::ViewFilter}, category);
}

int viewFilterCategory(const TDF_Label &object)
{
    // Objects without a stored category belong to category 0.
    int category = 0;
    integerAt(object, {ObjectPath::Properties, ObjectPath::ViewFilter}, &category);
    return category;
}

void setSelectionMode(const TDF_Label &object, int mode)
{
    // Mode 0 is expressed by the absence of the attribute, which selectionMode reads back as 0.
    if (mode != 0)
        setIntegerAt(object, {ObjectPath::Properties, ObjectPath::SelectionMode}, mode);
    else
        forgetIntegerAt(object, {ObjectPath::Properties, ObjectPath::SelectionMode});
}

int selectionMode(const TDF_Label &object)
{
    int mode = 0;
    integerAt(object, {ObjectPath::Properties, ObjectPath::SelectionMode}, &mode);
    return mode;
}

void setObjectShape(const TDF_Label &object, const TopoDS_Shape &shape)
{
    setShapeAt(object, {}, shape);
}

TopoDS_Shape objectShape(const TDF_Label &object)
{
    return shapeAt(object, {});
}

void writeGroupMemberTags(const TDF_Label &group, const QVector<int> &tags)
{
    // The old list is emptied first. Going from tags 4, 7, 9 to 4, 9 would otherwise leave the old
    // 9 at position 2, and it would be listed twice.
    const TDF_Label members = group.FindChild(ObjectPath::Members, Standard_False);
    if (!members.IsNull())
        members.ForgetAllAttributes(Standard_True);
    // Positions count from 0 in the order given. The members' own owner tags are not touched here;
    // setOwnerGroupTag and clearOwnerGroupTag keep that side of the link.
    for (int i = 0; i < tags.size(); ++i)
        setIntegerAt(group, {ObjectPath::Members, i}, tags[i]);
}

void setOwnerGroupTag(const TDF_Label &object, int groupTag)
{
    setIntegerAt(object, {ObjectPath::Owner, 0}, groupTag);
}

void clearOwnerGroupTag(const TDF_Label &object)
{
    forgetIntegerAt(object, {ObjectPath::Owner, 0});
}

int ownerGroupTag(const TDF_Label &object)
{
    // 0 stands for no owner, which cannot clash with a group because objectLabel accepts only tags
    // above 0.
    int tag = 0;
    integerAt(object, {ObjectPath::Owner, 0}, &tag);
    return tag;
}

void setPrototypeMarker(const TDF_Label &object, const QString &name, double value)
{
    // The name sits on the label and the value on its child 0, the layout that user attributes
    // have as well.
    setTextAt(object, {ObjectPath::Attributes, ObjectPath::PrototypeMarker}, name);
    setRealAt(object, {ObjectPath::Attributes, ObjectPath::PrototypeMarker, 0}, value);
}

bool prototypeMarkerValue(const TDF_Label &object, double *value)
{
    return realAt(object, {ObjectPath::Attributes, ObjectPath::PrototypeMarker, 0}, value);
}

void setHangingFlag(const TDF_Label &object, const QString &name, bool hanging)
{
    // A group keeps its cutting body at this same position. Text and shape are attributes of
    // different types, so one does not overwrite the other.
    setTextAt(object, {ObjectPath::Attributes, ObjectPath::TopFlag}, name);
    setTextAt(object, {ObjectPath::Attributes, ObjectPath::TopFlag, 0},
              hanging ? QStringLiteral("T") : QStringLiteral("F"));
}

bool isHangingObject(const TDF_Label &object)
{
    QString flag;
    // Without a flag the answer is no, so isFloorObject is true for every object not explicitly
    // marked "T".
    return textAt(object, {ObjectPath::Attributes, ObjectPath::TopFlag, 0}, &flag)
        && flag == QLatin1String("T");
}

bool isFloorObject(const TDF_Label &object)
{
    return !isHangingObject(object);
}

PrototypeString PrototypeString::parse(const QString &text)
{
    PrototypeString result;
    // Empty parts are kept so that an empty value does not shift the pairs: "lib 12 3  5 60", with
    // two spaces after the 3, gives parameter 3 with an empty value and parameter 5 with "60".
    const QStringList words = text.split(QLatin1Char(' '), Qt::KeepEmptyParts);
    result.library = words.value(0);
    result.protoId = words.value(1).toInt();
    // Words from the third on are read as number and value; a last number without a value is
    // dropped. A word that is no number gives 0.
    for (int i = 2; i + 1 < words.size(); i += 2)
        result.parameters.append({words[i].toInt(), words[i + 1]});
    return result;
}

QString PrototypeString::toString() const
{
    QStringList words{library, QString::number(protoId)};
    for (const Parameter &parameter : parameters)
        words << QString::number(parameter.parId) << parameter.value;
    // parse reads this back unchanged only if the library and the values contain no spaces, as
    // nothing is quoted.
    return words.join(QLatin1Char(' '));
}

void setPrototypeString(const TDF_Label &object, const QString &name, const QString &text)
{
    setTextAt(object, {ObjectPath::Attributes, ObjectPath::PrototypeData}, name);
    setTextAt(object, {ObjectPath::Attributes, ObjectPath::PrototypeData, 0}, text);
}

QString prototypeString(const TDF_Label &object)
{
    QString text;
    textAt(object, {ObjectPath::Attributes, ObjectPath::PrototypeData, 0}, &text);
    return text;
}

void setUserAttribute(const TDF_Label &object, int position, const QString &name, const QVariant &value)
{
    const TDF_Label label = objectChild(object, {ObjectPath::Attributes, position}, true);
    setTextAt(label, {}, name);
    // The old value must go first: it may be of another type, and userAttributes looks for text
    // before numbers, so a leftover text would hide a new number.
    const TDF_Label valueLabel = label.FindChild(0, Standard_False);
    if (!valueLabel.IsNull())
        valueLabel.ForgetAllAttributes(Standard_False);
    // An invalid value leaves an attribute that has a name only; it reads back with an invalid
    // value again.
    if (!value.isValid())
        return;
    // The type is compared as an int because QMetaType::Float has no counterpart in the
    // enumeration that type() returns.
    switch (int(value.type())) {
    case QMetaType::Double:
    case QMetaType::Float:
        setRealAt(label, {0}, value.toDouble());
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        // The integer attribute holds an int, so the original type is lost: true comes back as the
        // number 1, and 64-bit values must fit the int range.
        setIntegerAt(label, {0}, value.toInt());
        break;
    default:
        // Whatever is neither a real nor an integer is kept as its text; types without a text form
        // become an empty string.
        setTextAt(label, {0}, value.toString());
        break;
    }
}

QVector<UserAttribute> userAttributes(const TDF_Label &object)
{
    QVector<UserAttribute> result;
    const TDF_Label attributes = object.FindChild(ObjectPath::Attributes, Standard_False);
    if (attributes.IsNull())
        return result;
    for (TDF_ChildIterator it(attributes, Standard_False); it.More(); it.Next()) {
        const int position = it.Value().Tag();
        // Positions below the first user one, the contact edges and the room data have fixed
        // meanings and must not show up as the user's own.
        if (position < ObjectPath::FirstUserAttribute || position == ObjectPath::ContactEdges
            || position == ObjectPath::RoomData)
            continue;
        UserAttribute attribute;
        attribute.position = position;
        // An attribute exists by its name; a label without one is passed over even if a value lies
        // below it.
        if (!textAt(it.Value(), {}, &attribute.name))
            continue;
        QString text;
        double real = 0;
        int integer = 0;
        // setUserAttribute leaves at most one of the three types, so the order of the tests
        // matters only for labels filled in another way.
        if (textAt(it.Value(), {0}, &text))
            attribute.value = text;
        else if (realAt(it.Value(), {0}, &real))
            attribute.value = real;
        else if (integerAt(it.Value(), {0}, &integer))
            attribute.value = integer;
        result.append(attribute);
    }
    // Callers get the attributes by ascending position.
    std::sort(result.begin(), result.end(),
              [](const UserAttribute &a, const UserAttribute &b) { return a.position < b.position; });
    return result;
}

int nextUserAttributePosition(const TDF_Label &object)
{
    // The answer is one past the highest used position, or the first user position when there is
    // none. Gaps left by removed attributes are not filled.
    int position = ObjectPath::FirstUserAttribute;
    for (const UserAttribute &attribute : userAttributes(object))
        position = qMax(position, attribute.position + 1);
    // A loop is used because stepping over one reserved position may land on the other.
    while (position == ObjectPath::ContactEdges || position == ObjectPath::RoomData)
        ++position;
    return position;
}

void setContactEdge(const TDF_Label &object, int index, const TopoDS_Shape &edge)
{
    // Indices 0 to 2 are the ones that transformObjectInPlace moves; an edge stored at another
    // index would stay behind.
    setShapeAt(object, {ObjectPath::Attributes, ObjectPath::ContactEdges, index}, edge);
}

TopoDS_Shape contactEdge(const TDF_Label &object, int index)
{
    return shapeAt(object, {ObjectPath::Attributes, ObjectPath::ContactEdges, index});
}

void setAttributeShape(const TDF_Label &object, int position, const TopoDS_Shape &shape)
{
    setShapeAt(object, {ObjectPath::Attributes, position}, shape);
}

TopoDS_Shape attributeShape(const TDF_Label &object, int position)
{
    // A position that holds only text, such as a plain object's hanging flag, gives a null shape
    // here.
    return shapeAt(object, {ObjectPath::Attributes, position});
}

void setRoomMarker(const TDF_Label &group)
{
    // The marker lies on the room data label itself and the numbered room values on its children,
    // so neither disturbs the other.
    setTextAt(group, {ObjectPath::Attributes, ObjectPath::RoomData}, QString::fromLatin1(RoomMarkerName));
}

bool isRoomGroup(const TDF_Label &object)
{
    QString marker;
    // The text has to match, not merely exist: another text at this position makes no room.
    return textAt(object, {ObjectPath::Attributes, ObjectPath::RoomData}, &marker)
        && marker == QLatin1String(RoomMarkerName);
}

void setRoomValue(const TDF_Label &group, int index, int value)
{
    setIntegerAt(group, {ObjectPath::Attributes, ObjectPath::RoomData, index}, value);
}

bool roomValue(const TDF_Label &group, int index, int *value)
{
    // False means that the value was not stored, and the caller's variable keeps what it held.
    return integerAt(group, {ObjectPath::Attributes, ObjectPath::RoomData, index}, value);
}
