/*
 * Builds and changes face objects from wires: a contour is covered with a face, closed contours
 * become holes in an existing face, and a body is split into a group of its faces. Each command
 * checks its objects first, does the geometry on local shapes, and writes to the document only
 * once that has succeeded. Source objects are used up last, because their names, looks and group
 * links are needed until then. Kernel exceptions in the geometry steps become refusals.
 */
#include "editor/modeling/facecommand.h"

#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/modeling/groupcommand.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRep_Tool.hxx>
#include <ShapeExtend_WireData.hxx>
#include <ShapeFix_Face.hxx>
#include <ShapeFix_ShapeTolerance.hxx>
#include <ShapeFix_Wire.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

using namespace modeling;

namespace {

// The contour's wire closed by the shape fixer (vertex tolerances up to 50).
TopoDS_Wire closedWire(const TopoDS_Wire &wire)
{
    // Collects the loose edges, lets the fixer put them in order, and joins them again into a new
    // wire. It does not promise a closed result, so createFace tests the wire once more.
    Handle(ShapeExtend_WireData) data = new ShapeExtend_WireData;
    for (TopExp_Explorer it(wire, TopAbs_EDGE); it.More(); it.Next())
        data->Add(TopoDS::Edge(it.Current()));
    ShapeFix_Wire fixer;
    fixer.Load(data);
    fixer.Perform();
    fixer.FixReorder();
    fixer.SetMaxTolerance(50.0);
    BRepBuilderAPI_MakeWire make;
    ShapeFix_ShapeTolerance tolerance;
    const Handle(ShapeExtend_WireData) fixed = fixer.WireData();
    // Edges of the wire data are numbered from 1. The wide vertex tolerance is set before an edge
    // is added, because the wire builder joins an edge only where its vertices coincide with those
    // already there within tolerance.
    for (int i = 1; i <= fixed->NbEdges(); ++i) {
        const TopoDS_Edge edge = fixed->Edge(i);
        tolerance.SetTolerance(edge, 50.0, TopAbs_VERTEX);
        make.Add(edge);
    }
    // Raises a Standard_Failure when the edges could not be joined, which createFace turns into
    // its build error.
    return make.Wire();
}

} // namespace

QString FaceCommand::createFace(QStringList &names, const TDF_Label &root, QVector<int> &tags,
                                const QString &pathName, const QString &name,
                                const Appearance &appearance)
{
    const TDF_Label path = findObjectInTags(root, tags, pathName);
    if (path.IsNull())
        return QStringLiteral("Покрытие не построено. Объекта с таким именем не существует: ") + pathName;
    if (driverName(path) != QLatin1String("Path"))
        return QStringLiteral("На объект %1 не может быть нанесено покрытие, т.к. он не является контуром.")
            .arg(pathName);
    const TopoDS_Shape shape = objectShape(path);
    if (shape.IsNull())
        return QStringLiteral("На объект %1 не может быть нанесено покрытие, т.к. в нем не содержится графической информации.")
            .arg(pathName);
    TopoDS_Face face;
    try {
        // The cast raises a Standard_Failure for a shape that is not a wire, so it belongs inside
        // the try block.
        TopoDS_Wire wire = TopoDS::Wire(shape);
        // A wire that is already closed is used untouched. Only an open one goes through the fixer
        // with its wide tolerance.
        if (!BRep_Tool::IsClosed(wire)) {
            wire = closedWire(wire);
            if (!BRep_Tool::IsClosed(wire))
                return QStringLiteral("Не смогли построить покрытие. Указанный контур не замкнутый.");
        }
        // False means the face is not limited to a plane, so a contour whose edges lie on another
        // common surface can be covered too.
        BRepBuilderAPI_MakeFace make(wire, Standard_False);
        if (!make.IsDone())
            return QStringLiteral("Не смогли построить покрытие. Ошибка системы построения.");
        face = make.Face();
    } catch (const Standard_Failure &) {
        return QStringLiteral("Не смогли построить покрытие. Ошибка системы построения.");
    }
    const TDF_Label object =
        createSolidObject(root, QStringLiteral("Face"), name, face, appearance);
    consumeObject(names, tags, path, pathName);
    names << name;
    tags << object.Tag();
    return QStringLiteral("На объект %1 нанесено покрытие. Создана структура покрытия: %2.")
        .arg(pathName, name);
}

bool FaceCommand::holeWire(const TDF_Label &path, const TopoDS_Face &face, TopoDS_Wire &wire)
{
    const TopoDS_Shape shape = objectShape(path);
    if (shape.IsNull() || shape.ShapeType() != TopAbs_WIRE || !BRep_Tool::IsClosed(shape))
        return false;
    try {
        BRepExtrema_DistShapeShape distance(face, shape);
        // The face is the first shape, so its support type tells where on the face a nearest point
        // lies. One solution on an edge or vertex of the face is enough to reject the contour, as
        // when a hole touches the outline. Solutions are numbered from 1.
        for (int i = 1; distance.IsDone() && i <= distance.NbSolution(); ++i)
            if (distance.SupportTypeShape1(i) != BRepExtrema_IsInFace)
                return false;
    } catch (const Standard_Failure &) {
        return false;
    }
    wire = TopoDS::Wire(shape);
    return true;
}

QString FaceCommand::makeHoles(QStringList &names, const TDF_Label &root, QVector<int> &tags,
                               const QString &faceName, QString &pathNames)
{
    const TDF_Label faceObject = findObjectInTags(root, tags, faceName);
    if (faceObject.IsNull())
        return QStringLiteral("Поверхность с отверстиями не построена. Объекта с таким именем не существует: ") +
               faceName;
    if (driverName(faceObject) != QLatin1String("Face"))
        return QStringLiteral("Объект %1 не является поверхностью, на нем невозможно создать отверстие по контуру.")
            .arg(faceName);
    const TopoDS_Shape faceShape = objectShape(faceObject);
    if (faceShape.IsNull() || faceShape.ShapeType() != TopAbs_FACE)
        return QStringLiteral("На объекте %1 не могут быть созданы отверстия, т.к. в нем не содержится графической информации.")
            .arg(faceName);
    const QStringList wanted = splitNames(pathNames);
    if (wanted.isEmpty())
        return QStringLiteral("Поверхность с отверстиями не построена. Некорректные имена контуров ") +
               pathNames;
    const TopoDS_Face face = TopoDS::Face(faceShape);
    QString message;
    QVector<TDF_Label> holes;
    QVector<TopoDS_Wire> wires;
    // Counts the contours tried, including those that fail the hole check, but not objects of
    // another kind. If the one name given belongs to a line and to an earlier contour, the line is
    // reported and the search still reaches the contour.
    int counted = 0;
    for (int i = tags.size() - 1; i >= 0 && counted < wanted.size(); --i) {
        const TDF_Label object = objectLabel(root, tags[i]);
        const QString objectName = ::objectName(object);
        if (!wanted.contains(objectName))
            continue;
        if (driverName(object) != QLatin1String("Path")) {
            message += QStringLiteral("Объект %1 не является контуром, его нельзя использовать для построения отверстия в поверхности.\n")
                           .arg(objectName);
            continue;
        }
        ++counted;
        TopoDS_Wire wire;
        if (holeWire(object, face, wire)) {
            holes << object;
            wires << wire;
        } else {
            message += QStringLiteral("Контур %1 не замкнут или не лежит внутри поверхности %2, отверстие по нему не сделано.\n")
                           .arg(objectName, faceName);
        }
    }
    if (wires.isEmpty())
        return message + QStringLiteral("Отверстия на поверхности %1 не сделаны.").arg(faceName);
    TopoDS_Face result = face;
    try {
        // Each pass adds one wire to the face of the pass before, so the holes build up in result.
        // The stored face is untouched until the loop and the orientation fix are done, and a
        // failure at the second of three wires leaves no half-cut face in the document.
        for (const TopoDS_Wire &wire : wires) {
            BRepBuilderAPI_MakeFace make(result, wire);
            if (!make.IsDone())
                return QStringLiteral("Не смогли построить отверстия в покрытии. Ошибка системы построения.");
            result = make.Face();
        }
        // A hole runs against the outline whatever sense its contour was drawn in.
        ShapeFix_Face fixer(result);
        fixer.FixOrientation();
        result = fixer.Face();
    } catch (const Standard_Failure &) {
        return QStringLiteral("Не смогли построить отверстия в покрытии. Ошибка системы построения.");
    }
    // The shape is replaced on the same label, so the face keeps its tag and its place in the
    // index. Only contours that became holes are used up afterwards.
    setObjectShape(faceObject, result);
    updatePresentation(faceObject);
    for (const TDF_Label &hole : holes)
        consumeObject(names, tags, hole, ::objectName(hole));
    return message + QStringLiteral("На поверхности %1 сделаны отверстия.").arg(faceName);
}

bool FaceCommand::extractFaces(const TDF_Label &object, QString &history)
{
    const TopoDS_Shape shape = objectShape(object);
    if (shape.IsNull())
        return false;
    // The explorer meets a face once for each place it is used, so a face shared by two solids of
    // a compound gives two entries and two objects.
    QVector<TopoDS_Shape> faces;
    for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next())
        faces << it.Current();
    if (faces.size() < 2)
        return false;

    const QString name = ::objectName(object);
    // Each face looks as the object did; a colour the object lacks is black, an edge
    // colour it lacks the light blue of edges.
    Appearance absent;
    absent.red = absent.green = absent.blue = 0;
    absent.edgeRed = 50, absent.edgeGreen = 150, absent.edgeBlue = 200;
    Appearance a = readAppearance(object, absent);
    // Here a texture flag stored as anything but 0 is on, and the rotation code is kept as
    // the byte it is.
    int flag = 0;
    // A flag that is not stored reads as off, because the left side of the test is then false.
    a.autoRepeat = integerAt(object, {ObjectPath::Properties, ObjectPath::TextureAutoRepeat}, &flag) && flag != 0;
    flag = 0;
    a.modulate = integerAt(object, {ObjectPath::Properties, ObjectPath::TextureModulate}, &flag) && flag != 0;
    a.rotation = uchar(a.rotation);

    // The new faces are created beside the object, under the same parent, because group members
    // are recorded by their tags under that label.
    const TDF_Label parent = object.Father();
    QVector<int> members;
    for (int k = 0; k < faces.size(); ++k)
        members << createSolidObject(parent, QStringLiteral("Face"),
                                     QStringLiteral("Поверхность") + QString::number(k + 1),
                                     faces[k], a)
                       .Tag();
    int group = 0;
    createGroupObject(group, parent, members, name);
    // When the object was itself a member, the new group takes over its position in the owner. If
    // the owner lists 5, 8, 9 and object 8 became group 14, the list is rewritten as 5, 14, 9.
    // Both directions of the link are set: the owner's tag on the group and the group's tag in the
    // owner.
    if (!isTopLevelObject(object)) {
        const TDF_Label owner = ownerGroupLabel(object);
        setOwnerGroupTag(objectLabel(parent, group), owner.Tag());
        QVector<int> ownerMembers;
        groupMemberTags(owner, ownerMembers);
        const int at = ownerMembers.indexOf(object.Tag());
        if (at >= 0) {
            ownerMembers[at] = group;
            writeGroupMemberTags(owner, ownerMembers);
        }
    }
    // Must come last, since the name, the appearance and the owner are all read from this label
    // above.
    forgetObject(object);
    history = QStringLiteral("Команда: извлповерхн\nРезультат: Извлекли %1 поверхностей и создали из них группу с заменой существующего тела %2.")
                  .arg(QString::number(faces.size()), name);
    return true;
}
