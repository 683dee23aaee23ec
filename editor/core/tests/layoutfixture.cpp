/*
 * Builds a document with known contents and turns a label tree into comparable text lines. fill
 * creates the single objects first and the groups after them, because a group refers to its
 * members by tag, and returns the tags. dump walks down from the given label and writes lines that
 * start with the label's entry, so two documents can be compared as string lists. The values in
 * fill are mostly different from one another, which lets a lost or swapped value show up in the
 * text.
 */
#include "layoutfixture.h"

#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <TDataStd_AsciiString.hxx>
#include <TDataStd_Integer.hxx>
#include <TDataStd_IntegerArray.hxx>
#include <TDataStd_Real.hxx>
#include <TDataStd_RealArray.hxx>
#include <TDF_ChildIterator.hxx>
#include <TDF_Tool.hxx>
#include <TNaming_NamedShape.hxx>
#include <TDataXtd_Presentation.hxx>
#include <TPrsStd_AISPresentation.hxx>
#include <TopExp_Explorer.hxx>
#include <gp_Ax2.hxx>

namespace layoutfixture {

Tags fill(const Handle(TDocStd_Document) &document)
{
    const TDF_Label root = document->Main();
    // The root is prepared before the first newObjectLabel call, as each object below is created
    // under it.
    prepareObjectRoot(root);
    Tags tags;

    gp_Trsf move;
    move.SetTranslation(gp_Vec(10, 20, 30));
    const TDF_Label box = newObjectLabel(root, QStringLiteral("Box"));
    // Moved puts the translation on the finished box, so its bounds run from 10, 20, 30 to 110,
    // 70, 50 instead of starting at the origin.
    setObjectShape(box, BRepPrimAPI_MakeBox(100, 50, 20).Shape().Moved(TopLoc_Location(move)));
    setObjectName(box, QStringLiteral("Шкаф нижний"));
    Appearance look; // colour 190, 190, 190, edge colour 0, 0, 0
    look.material = 14;
    look.textureFile = QStringLiteral("текстуры/дуб.jpg");
    look.scaleX = 0.5;
    look.repeatY = 3.25;
    look.autoRepeat = true;
    look.rotation = 2;
    setAppearance(box, look);
    setViewFilterCategory(box, 7);
    setSelectionMode(box, 2);
    setPrototypeMarker(box, QStringLiteral("Прототип"), 1.0);
    setHangingFlag(box, QStringLiteral("Верх"), true);
    setPrototypeString(box, QStringLiteral("Прото"), QStringLiteral("Кухни 12 1 600 2 Белый"));
    setUserAttribute(box, 3, QStringLiteral("Артикул"), QStringLiteral("ШН-600"));
    // The four user attributes differ in value type: text, a double with a fraction, an integer
    // and an invalid QVariant for an attribute that has a name but no value.
    setUserAttribute(box, 4, QStringLiteral("Цена"), 1234.5);
    setUserAttribute(box, 5, QStringLiteral("Количество"), 3);
    setUserAttribute(box, 6, QStringLiteral("Без значения"), QVariant());
    // The contact edges are passed in the coordinates of the unmoved box, x from 0 to 100, without
    // the translation given to the shape.
    setContactEdge(box, 0, BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(100, 0, 0)).Edge());
    setContactEdge(box, 1, BRepBuilderAPI_MakeEdge(gp_Pnt(0, 50, 0), gp_Pnt(100, 50, 0)).Edge());
    // The named shape GUID selects the driver that builds the presentation from the label's shape.
    // Mode, transparency and colour are set explicitly so that dump has definite values to print.
    Handle(TPrsStd_AISPresentation) presentation = TPrsStd_AISPresentation::Set(box, TNaming_NamedShape::GetID());
    presentation->SetMode(1);
    presentation->SetTransparency(0.3);
    presentation->SetColor(Quantity_NOC_RED);
    tags.box = box.Tag();

    const TDF_Label point = newObjectLabel(root, QStringLiteral("Point"));
    setObjectShape(point, BRepBuilderAPI_MakeVertex(gp_Pnt(1, 2, 3)).Vertex());
    setObjectName(point, QStringLiteral("Точка"));
    setObjectColour(point, 255, 0, 0);
    tags.point = point.Tag();

    const TDF_Label line = newObjectLabel(root, QStringLiteral("Line"));
    setObjectShape(line, BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(5, 5, 5)).Edge());
    setObjectName(line, QStringLiteral("Отрезок"));
    setObjectColour(line, 0, 0, 255);
    tags.line = line.Tag();

    const TDF_Label cylinder = newObjectLabel(root, QStringLiteral("Cylinder"));
    setObjectShape(cylinder, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 10, 40).Shape());
    setObjectName(cylinder, QStringLiteral("Ножка"));
    setMaterialNumber(cylinder, 0);
    setObjectColour(cylinder, 10, 20, 30);
    tags.cylinder = cylinder.Tag();

    const TDF_Label inner = newObjectLabel(root, QStringLiteral("Group"));
    setObjectName(inner, QStringLiteral("Внутренняя группа"));
    // Members are given as tags, so the point and the line must exist before this call. The outer
    // group later takes this group's tag, which makes the nesting two levels deep.
    addGroupMembers(inner, {tags.point, tags.line});
    tags.inner = inner.Tag();

    const TDF_Label outer = newObjectLabel(root, QStringLiteral("Group"));
    setObjectName(outer, QStringLiteral("Комната"));
    setRoomMarker(outer);
    setRoomValue(outer, 0, 4000);
    setRoomValue(outer, 3, 2100);
    // The one 0 in second place makes the order visible: reversed, the flags would read 1 1 0 1.
    setIntegerArrayAt(outer, {ObjectPath::Attributes, ObjectPath::RoomData, ObjectPath::RoomWallFlags}, {1, 0, 1, 1});
    setAttributeShape(outer, ObjectPath::TopFlag, BRepPrimAPI_MakeBox(10, 10, 10).Shape());
    addGroupMembers(outer, {tags.box, tags.inner});
    tags.outer = outer.Tag();

    // A deleted object stays as a label without attributes.
    const TDF_Label deleted = newObjectLabel(root, QStringLiteral("Sphere"));
    setObjectName(deleted, QStringLiteral("Удалённый"));
    // The tag of this object is not returned, since Tags describes the living objects only.
    forgetObject(deleted);
    return tags;
}

namespace {

QString shapeText(const TopoDS_Shape &shape)
{
    // A null shape has no type to ask for, and ShapeType would raise an exception.
    if (shape.IsNull())
        return QStringLiteral("null");
    Bnd_Box bounds;
    BRepBndLib::Add(shape, bounds);
    double x0, y0, z0, x1, y1, z1;
    bounds.Get(x0, y0, z0, x1, y1, z1);
    int vertices = 0;
    // The explorer meets a vertex once for each edge use, so a plain box counts 6 faces x 4 edges
    // x 2 ends = 48, not 8. The number serves for comparison, not as a count of distinct corners.
    for (TopExp_Explorer it(shape, TopAbs_VERTEX); it.More(); it.Next())
        ++vertices;
    QStringList numbers;
    // Three decimals hide the tiny enlargement that the shape tolerance adds to the bounds.
    for (double v : {x0, y0, z0, x1, y1, z1})
        numbers << QString::number(v, 'f', 3);
    return QStringLiteral("type %1 vertices %2 box %3").arg(int(shape.ShapeType())).arg(vertices).arg(numbers.join(' '));
}

// Looks up the attribute kinds in a fixed order, so the text does not depend on the order in which
// they were attached. A label with none of them adds no line, but its children are still visited.
void dumpLabel(const TDF_Label &label, QStringList &lines)
{
    TCollection_AsciiString entry;
    // The entry is the path of tags from the data root, such as 0:1:5, and tells equal values on
    // different labels apart.
    TDF_Tool::Entry(label, entry);
    const QString prefix = QString::fromLatin1(entry.ToCString()) + QLatin1Char(' ');
    Handle(TDataStd_AsciiString) text;
    if (label.FindAttribute(TDataStd_AsciiString::GetID(), text))
        lines << prefix + "text " + QString::fromUtf8(text->Get().ToCString());
    Handle(TDataStd_Integer) integer;
    if (label.FindAttribute(TDataStd_Integer::GetID(), integer))
        lines << prefix + "integer " + QString::number(integer->Get());
    Handle(TDataStd_Real) real;
    // Seventeen significant digits are enough to tell any two different doubles apart, so even a
    // change in the last bit is seen.
    if (label.FindAttribute(TDataStd_Real::GetID(), real))
        lines << prefix + "real " + QString::number(real->Get(), 'g', 17);
    Handle(TDataStd_IntegerArray) integers;
    if (label.FindAttribute(TDataStd_IntegerArray::GetID(), integers)) {
        QStringList values;
        for (int i = integers->Lower(); i <= integers->Upper(); ++i)
            values << QString::number(integers->Value(i));
        // The bounds are printed too, because the same values stored from index 1 instead of 0
        // would otherwise look equal.
        lines << prefix + QStringLiteral("integers %1..%2 ").arg(integers->Lower()).arg(integers->Upper()) + values.join(' ');
    }
    Handle(TDataStd_RealArray) reals;
    if (label.FindAttribute(TDataStd_RealArray::GetID(), reals)) {
        QStringList values;
        for (int i = reals->Lower(); i <= reals->Upper(); ++i)
            values << QString::number(reals->Value(i), 'g', 17);
        lines << prefix + "reals " + values.join(' ');
    }
    Handle(TDataXtd_Presentation) presentation;
    if (label.FindAttribute(TDataXtd_Presentation::GetID(), presentation))
        lines << prefix + QStringLiteral("presentation mode %1 transparency %2 colour %3")
                              .arg(presentation->Mode()).arg(presentation->Transparency())
                              .arg(int(presentation->Color()));
    Handle(TNaming_NamedShape) shape;
    if (label.FindAttribute(TNaming_NamedShape::GetID(), shape))
        lines << prefix + "shape " + shapeText(shape->Get());
    // Standard_False limits the iterator to direct children. The recursion reaches the deeper
    // levels, and iterating over all descendants here would list them repeatedly.
    for (TDF_ChildIterator it(label, Standard_False); it.More(); it.Next())
        dumpLabel(it.Value(), lines);
}

} // namespace

QStringList dump(const TDF_Label &label)
{
    QStringList lines;
    dumpLabel(label, lines);
    return lines;
}

} // namespace layoutfixture
