/*
 * Holds the steps the modelling builders have in common: printing log values, splitting name
 * lists, making edges with vertices, keeping the name and tag lists, and creating and showing
 * objects. A curve builder typically makes its edge with makeCurveEdge and passes it to
 * createCurveObject, which writes the label's attributes and shape before the presentation is
 * displayed. Showing and updating go through deferredpresentations.
 */
#include "editor/modeling/modelcommon.h"

#include "editor/core/deferredpresentations.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"

#include <AIS_InteractiveContext.hxx>
#include <algorithm>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>
#include <AIS_InteractiveObject.hxx>
#include <Quantity_Color.hxx>
#include <TNaming_NamedShape.hxx>
#include <TPrsStd_AISViewer.hxx>

namespace modeling {

QString num(double value)
{
    // 1234567 is printed as 1.23457e+06 and 2.50 as 2.5.
    return QString::number(value, 'g', 6);
}

QString pointText(const QString &n, double x, double y, double z)
{
    // The leading blank lets the text follow other text: "1" with 0, 2.5, 10 gives " X1 0 Y1 2.5
    // Z1 10".
    return QStringLiteral(" X") + n + QLatin1Char(' ') + num(x) + QStringLiteral(" Y") + n +
           QLatin1Char(' ') + num(y) + QStringLiteral(" Z") + n + QLatin1Char(' ') + num(z);
}

QString colourText(int red, int green, int blue)
{
    return QStringLiteral(" Цвет: %1 %2 %3").arg(red).arg(green).arg(blue);
}

QStringList splitNames(QString &text)
{
    // "a, b,,c" gives a, b and c. A name that itself contains a blank or comma cannot be passed
    // this way, as it would be cut in two.
    text.replace(QLatin1Char(','), QLatin1Char(' '));
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// points and params run in parallel and need at least one entry, since the first and last are read
// unchecked.
TopoDS_Edge makeCurveEdge(const Handle(Geom_Curve) &curve, double first, double last,
                          const QVector<gp_Pnt> &points, const QVector<double> &params)
{
    BRep_Builder builder;
    TopoDS_Edge edge;
    builder.MakeEdge(edge, curve, EdgeTolerance);
    builder.Range(edge, first, last);
    const int n = points.size();
    TopoDS_Vertex start;
    builder.MakeVertex(start, points[0], EdgeTolerance);
    start.Orientation(TopAbs_FORWARD);
    builder.Add(edge, start);
    // The vertex has joined the edge before its parameter is set, so that the kernel takes it for
    // the first end and not for an inner vertex.
    builder.UpdateVertex(start, params[0], edge, EdgeTolerance);
    // The inner vertices are placed on the curve before any of them joins the edge: the
    // kernel looks a vertex up among the edge's own to learn how it lies on it, which would
    // cost every vertex already there (a spline of 10,000 points 0.8 s). One not yet there
    // lies inside the edge, as it does once added.
    QVector<TopoDS_Vertex> inners;
    // With one point n - 2 is negative, which is no valid size to reserve.
    inners.reserve(std::max(0, n - 2));
    for (int i = 1; i + 1 < n; ++i) {
        TopoDS_Vertex inner;
        builder.MakeVertex(inner, points[i], EdgeTolerance);
        inner.Orientation(TopAbs_INTERNAL);
        builder.UpdateVertex(inner, params[i], edge, EdgeTolerance);
        inners << inner;
    }
    for (const TopoDS_Vertex &inner : inners)
        builder.Add(edge, inner);
    TopoDS_Vertex end;
    // Exact comparison: ends that differ by even 1e-9 get two vertices. A single point does not
    // count as closed.
    const bool closed = n > 1 && points[n - 1].IsEqual(points[0], 0.0);
    if (closed) {
        // The same vertex turned round, not a second one at the same place; this is what joins the
        // ends. Its orientation keeps the last parameter apart from the first.
        end = TopoDS::Vertex(start.Oriented(TopAbs_REVERSED));
    } else {
        builder.MakeVertex(end, points[n - 1], EdgeTolerance);
        end.Orientation(TopAbs_REVERSED);
    }
    builder.Add(edge, end);
    builder.UpdateVertex(end, params[n - 1], edge, EdgeTolerance);
    if (closed)
        edge.Closed(Standard_True);
    return edge;
}

void removeFirstTag(QVector<int> &tags, int tag)
{
    const int i = tags.indexOf(tag);
    if (i >= 0)
        tags.remove(i);
}

void removeFirstName(QStringList &names, const QString &name)
{
    const int i = names.indexOf(name);
    if (i >= 0)
        names.removeAt(i);
}

void removeLastName(QStringList &names, const QString &name)
{
    const int i = names.lastIndexOf(name);
    if (i >= 0)
        names.removeAt(i);
}

// The name goes from the end because names can repeat and the newest object is meant. With names
// A, B, A and tags 5, 6, 9, using up 9 leaves A, B and 5, 6. The lists stay in step only if object
// is the newest of its name.
void consumeObject(QStringList &names, QVector<int> &tags, const TDF_Label &object,
                   const QString &name)
{
    removeLastName(names, name);
    removeFirstTag(tags, object.Tag());
    forgetObject(object);
}

NamedPoints namedPoints(const TDF_Label &root, const QVector<int> &tags, const QStringList &names,
                        const QString &notPoint, const QString &noShape)
{
    NamedPoints found;
    const QHash<QString, TDF_Label> objects = findObjectsInTags(root, tags, names);
    for (const QString &name : names) {
        // A missing name yields a null label. A name given twice adds its point twice.
        const TDF_Label object = objects.value(name);
        if (object.IsNull())
            continue;
        if (driverName(object) != QLatin1String("Point")) {
            found.problems += notPoint.arg(name);
            continue;
        }
        const TopoDS_Shape shape = objectShape(object);
        // A null shape has no type to ask for, so the null test comes first.
        if (shape.IsNull() || shape.ShapeType() != TopAbs_VERTEX) {
            found.problems += noShape.arg(name);
            continue;
        }
        found.points << BRep_Tool::Pnt(TopoDS::Vertex(shape));
        found.objects << object;
    }
    return found;
}

void setPresentationColour(const Handle(TPrsStd_AISPresentation) &presentation, int red,
                           int green, int blue)
{
    // The divisor is a real number; integer division would turn each value below 255 into 0.
    const Quantity_Color colour(red / 255.0, green / 255.0, blue / 255.0, Quantity_TOC_RGB);
    // The attribute keeps a named colour (what documents store); the shown object gets
    // the exact colour.
    presentation->SetColor(colour.Name());
    // Without a shown object there is nothing more to colour than the attribute.
    const Handle(AIS_InteractiveObject) shown = presentation->GetAIS();
    if (shown.IsNull())
        return;
    const Handle(AIS_InteractiveContext) context = shown->GetContext();
    if (!context.IsNull())
        context->SetColor(shown, colour, Standard_False);
    else
        shown->SetColor(colour);
}

void displayPresentation(const Handle(TPrsStd_AISPresentation) &presentation)
{
    deferredpresentations::display(presentation);
}

Handle(TPrsStd_AISPresentation) setShapePresentation(const TDF_Label &object)
{
    return TPrsStd_AISPresentation::Set(object, TNaming_NamedShape::GetID());
}

void updatePresentation(const TDF_Label &object)
{
    Handle(TPrsStd_AISPresentation) presentation;
    // Looks for a presentation but does not create one, so an object without it stays without it.
    if (object.FindAttribute(TPrsStd_AISPresentation::GetID(), presentation))
        deferredpresentations::update(presentation);
}

TDF_Label createCurveObject(const TDF_Label &root, const QString &driver, const QString &name,
                            const TopoDS_Shape &shape, CurveLook look, int red, int green,
                            int blue, int selectionMode, int category)
{
    const TDF_Label object = newObjectLabel(root, driver);
    setObjectName(object, name);
    if (look != CurveLook::Point)
        setObjectColour(object, red, green, blue);
    if (look == CurveLook::Curve) {
        setViewFilterCategory(object, category);
        setSelectionMode(object, selectionMode);
    }
    setObjectShape(object, shape);
    const Handle(TPrsStd_AISPresentation) presentation = setShapePresentation(object);
    if (look != CurveLook::Point)
        setPresentationColour(presentation, red, green, blue);
    if (look == CurveLook::Curve)
        presentation->SetSelectionMode(selectionMode);
    // Display comes last, when shape, colour and selection mode are all in place.
    displayPresentation(presentation);
    return object;
}

} // namespace modeling
