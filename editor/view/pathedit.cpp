// Contour editing: the segments of a contour become temporary objects with a marker on each
// of their points; dragging a marker reshapes the segments that share the point.

#include "editor/view/previewview2.h"

#include "editor/view/viewtoolkit.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/macroparameters.h"
#include "editor/core/objectgeometry.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/core/protoregistry.h"
#include "editor/modeling/arccommand.h"
#include "editor/modeling/circlecommand.h"
#include "editor/modeling/linecommand.h"
#include "editor/modeling/pathcommand.h"
#include "editor/modeling/rectanglecommand.h"
#include "editor/modeling/segmentcodes.h"
#include "editor/modeling/splinecommand.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>

#include <AIS_Point.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <Geom_CartesianPoint.hxx>
#include <IntAna_IntConicQuad.hxx>
#include <Prs3d_PointAspect.hxx>
#include <SelectMgr_EntityOwner.hxx>
#include <StdSelect_ViewerSelector3d.hxx>
#include <TPrsStd_AISPresentation.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Circ.hxx>

namespace {

// Runs a contour edit from start to finish inside one open document transaction. startPathEdit
// hides the object, rebuilds its records as temporary segments and shows the markers; hoverMarker,
// pressMarker, dragMarker and releaseMarker then turn pointer events into new coordinates and
// shapes. The edit ends in completePathEdit or cancelPathEdit, and both finish through
// clearPathEdit. m_segmentPoints is the working copy of the coordinates, keyed by label number
// like m_segmentKinds. Markers and segments are linked only by exactly equal coordinates, so both
// must always receive the same doubles.
const Quantity_Color MarkerColour(0, 1, 0, Quantity_TOC_RGB);
const Quantity_Color HoveredColour(0, 1, 1, Quantity_TOC_RGB);
const Quantity_Color HeldColour(0.8, 0.8, 0.8, Quantity_TOC_RGB);
const Quantity_Color SegmentColour(0, 0, 0, Quantity_TOC_RGB);
const Quantity_Color HeldSegmentColour(0, 0, 1, Quantity_TOC_RGB);

// Modal: the call returns when the user closes the box, and events keep running meanwhile, so
// callers that give up at once end the command before warning.
void warn(const QString &text)
{
    QMessageBox::warning(nullptr, QStringLiteral("Ошибка"), text, QMessageBox::Ok);
}

// Reads the current position from the presentation itself, which dragMarker updates, whereas
// m_markerOrder keeps the starting positions. The object must be an AIS_Point, as the ones made by
// showMarkers are.
gp_Pnt markerPoint(const Handle(AIS_InteractiveObject) &marker)
{
    return Handle(AIS_Point)::DownCast(marker)->Component()->Pnt();
}

// Compares without a tolerance, which works because markers and segment values are filled from the
// same numbers. On a match, at receives the index of the x of the first matching triple: in
// (0,0,0, 10,0,0) the point (10,0,0) gives 3. An incomplete triple at the end is ignored.
bool containsPoint(const QVector<double> &values, const gp_Pnt &p, int *at = nullptr)
{
    for (int i = 0; i + 2 < values.size(); i += 3) {
        if (values[i] == p.X() && values[i + 1] == p.Y() && values[i + 2] == p.Z()) {
            if (at)
                *at = i;
            return true;
        }
    }
    return false;
}

// Creates the temporary object of a segment; 0 when the builder refuses.
int createSegment(const TDF_Label &root, const QString &kind, const QVector<double> &v)
{
    int tag = 0;
    // QVector::value yields 0 beyond the end instead of failing; the size checks below keep short
    // records from being built out of such zeros.
    const auto p = [&v](int i) { return v.value(i); };
    if (kind == QLatin1String("Line") && v.size() >= 6)
        LineCommand().createLine(tag, root, p(0), p(1), p(2), p(3), p(4), p(5), kind, 0, 0, 0, 1, 0);
    else if (kind == QLatin1String("Circle2") && v.size() >= 7)
        CircleCommand().createCircleAxis(tag, root, p(0), p(1), p(2), p(3), p(4), p(5), p(6), kind, 0, 0, 0, 1, 0);
    else if (kind == QLatin1String("Circle3") && v.size() >= 9)
        CircleCommand().createCircleThreePoints(tag, root, p(0), p(1), p(2), p(3), p(4), p(5), p(6), p(7), p(8), kind,
                                                0, 0, 0, 1, 0);
    else if (kind == QLatin1String("Arc") && v.size() >= 9)
        ArcCommand().createArcThreePoints(tag, root, p(0), p(1), p(2), p(6), p(7), p(8), p(3), p(4), p(5), kind, 0, 0,
                                          0, 1, 0);
    else if (kind == QLatin1String("Arc2") && v.size() >= 9)
        ArcCommand().createArcCentre(tag, root, p(3), p(4), p(5), p(0), p(1), p(2), p(6), p(7), p(8), kind, 0, 0, 0, 1,
                                     0);
    else if (kind == QLatin1String("Spline"))
        SplineCommand().createSplineCoordinates(tag, root, v, kind, 0, 0, 0, 1, 0);
    else if (kind == QLatin1String("Bezier"))
        BezierCommand().createBezierCoordinates(tag, root, v, kind, 0, 0, 0, 1, 0);
    else if (kind == QLatin1String("Rectangle2") && v.size() >= 9)
        RectangleCommand().createRectangleThreePoints(tag, root, p(0), p(1), p(2), p(3), p(4), p(5), p(6), p(7), p(8),
                                                      QStringLiteral("Rect2"), 0, 0, 0, 1, 0);
    // Still 0 when the kind is unknown or the record too short, which createSegmentObjects takes
    // as a segment to leave out.
    return tag;
}

} // namespace

// Entry point of an edit, with the object's name taken from the pending command. Each early exit
// cancels the command; the transaction is opened only once there are records to work on.
void PreviewView2::startPathEdit()
{
    clearHighlights();
    const QString name = pendingCommandArgument();
    MacroAnalizer *facade = macroAnalizer();
    const TDF_Label object = oldestObjectNamed(facade->rootLabel(), name);
    if (object.IsNull()) {
        facade->cancelCommand();
        warn(QStringLiteral("Объект для редактирования контура с именем %1 не найден").arg(name));
        return;
    }
    m_pathLabel = object;
    // Set before the object is hidden: if no records are found, cancelCommand resets the views,
    // and cancelPathEdit must then see an edit under way to show the object again and clear the
    // state.
    m_pathEditActive = true;
    gp_Trsf placement;
    SegmentRecords records;
    const QString driver = driverName(object);
    QString info;
    if (driver == QLatin1String("Path")) {
        Handle(TPrsStd_AISPresentation) presentation;
        if (object.FindAttribute(TPrsStd_AISPresentation::GetID(), presentation) && !presentation->GetAIS().IsNull())
            m_context->Erase(presentation->GetAIS(), Standard_False);
        // Record coordinates are relative to the object, so the placement is read along with them
        // and applied when the segments are created.
        records = segmentRecords(object);
        placement = objectShape(object).Location().Transformation();
    } else if (driver == QLatin1String("Group") && textAt(object, {4, 3}, &info) && info == QLatin1String("GeomInfo")) {
        eraseObject(object);
        records = segmentRecords(object);
        placement = groupTransformation(object);
        // Decides later how the object is shown again and how the edit is completed: a prototype
        // goes through its macro, a path is simply replaced.
        m_pathIsPrototype = true;
    }
    if (records.isEmpty()) {
        facade->cancelCommand();
        warn(QStringLiteral("Из объекта с именем %1 не удалось считать контрольные точки контура").arg(name));
        return;
    }
    // The whole edit is one transaction: completing it is one undo step, and giving it up
    // (or a failed completion) leaves the document as it was, temporary segments and all.
    facade->openCommand();
    createSegmentObjects(records, placement);
    showMarkers();
    facade->redisplay();
}

// Turns each record into a temporary object with markers at its points, then derives the plane on
// which markers are dragged. Expects the transaction to be open, since it writes to the document.
void PreviewView2::createSegmentObjects(const SegmentRecords &records, const gp_Trsf &placement)
{
    const TDF_Label root = macroAnalizer()->rootLabel();
    for (auto it = records.constBegin(); it != records.constEnd(); ++it) {
        const QString kind = it.key();
        QVector<double> values = it.value();
        // Circle2 carries two points and a seventh number that is no coordinate and must not be
        // transformed; the other kinds are plain triples.
        const int points = kind == QLatin1String("Circle2") ? 2 : values.size() / 3;
        for (int i = 0; i < points && 3 * i + 2 < values.size(); ++i) {
            gp_Pnt p(values[3 * i], values[3 * i + 1], values[3 * i + 2]);
            // Moves the point from the object's own system to the document's: with a placement
            // shifted by 100 along z, (10,0,0) becomes (10,0,100).
            p.Transform(placement);
            values[3 * i] = p.X();
            values[3 * i + 1] = p.Y();
            values[3 * i + 2] = p.Z();
        }
        const int number = createSegment(root, kind, values);
        if (number == 0)
            continue;
        // From here on a Circle2 is kept as its first point and a vertex of the built circle, six
        // values in all. Both get a marker, and rebuildSegments takes the distance between them as
        // the radius, so pulling the vertex resizes the circle.
        if (kind == QLatin1String("Circle2")) {
            const QVector<double> vertex = vertexCoordinates(objectShape(root.FindChild(number, Standard_False)));
            values = {values.value(0), values.value(1), values.value(2), vertex.value(0), vertex.value(1),
                      vertex.value(2)};
        }
        m_segmentKinds.insert(number, kind);
        m_segmentPoints.insert(number, values);
        addMarkers(number, values);
    }
    // The first three distinct marker positions are enough to fix the plane; it is not recomputed
    // during the edit, so every drag moves on the same plane.
    QVector<gp_Pnt> first;
    for (int i = 0; i < m_markerOrder.size() && first.size() < 3; ++i)
        first.append(gp_Pnt(m_markerOrder[i][0], m_markerOrder[i][1], m_markerOrder[i][2]));
    m_pathPlane = gp_Pln(gp_Ax3(gp::XOY()));
    try {
        // The normal is the cross product of the two vectors from the first point. For (0,0,0),
        // (10,0,0), (10,5,0) it is (10,0,0) x (10,5,0) = (0,0,50), so the plane is z = 0. Points
        // on one line give a zero vector, which gp_Dir refuses with an exception.
        if (first.size() == 3)
            m_pathPlane = gp_Pln(first[0], gp_Dir(gp_Vec(first[0], first[1]).Crossed(gp_Vec(first[0], first[2]))));
        else if (first.size() == 2)
            m_pathPlane = gp_Pln(gp_Ax3(first[0], gp::DZ(), gp_Dir(gp_Vec(first[0], first[1]))));
        else if (first.size() == 1)
            m_pathPlane = gp_Pln(first[0], gp::DZ());
    } catch (const Standard_Failure &) {
        // Points on one line: the plane through the first point across the vertical.
        m_pathPlane = gp_Pln(first[0], gp::DZ());
    }
}

void PreviewView2::addMarkers(int number, const QVector<double> &values)
{
    for (int i = 0; i + 2 < values.size(); i += 3) {
        const QVector<double> point{values[i], values[i + 1], values[i + 2]};
        // A point shared by neighbouring segments gets one marker, so that dragging it keeps them
        // joined. Lines (0,0,0)-(10,0,0) and (10,0,0)-(10,5,0) give three markers, not four.
        if (m_markerOrder.contains(point))
            continue;
        m_markerOrder.append(point);
        m_markerPoints.insert(number, point);
    }
}

void PreviewView2::showMarkers()
{
    for (const QVector<double> &point : qAsConst(m_markerOrder)) {
        Handle(AIS_Point) marker = new AIS_Point(new Geom_CartesianPoint(point[0], point[1], point[2]));
        marker->SetMarker(Aspect_TOM_STAR);
        marker->Attributes()->SetPointAspect(new Prs3d_PointAspect(Aspect_TOM_STAR, MarkerColour, 2.5));
        m_markerPresentations.Append(marker);
        // Display mode 0 and selection mode 0: the second makes the marker pickable, which
        // hoverMarker depends on. The viewer is redrawn once after the loop.
        m_context->Display(marker, 0, 0, Standard_False);
        m_context->SetColor(marker, MarkerColour, Standard_False);
    }
    m_context->UpdateCurrentViewer();
}

// Zero tolerance, so the point has to be the marker's exact current position; a null handle means
// that there is none.
Handle(AIS_InteractiveObject) PreviewView2::markerAt(const gp_Pnt &point) const
{
    for (const Handle(AIS_InteractiveObject) &marker : m_markerPresentations) {
        if (markerPoint(marker).IsEqual(point, 0))
            return marker;
    }
    return Handle(AIS_InteractiveObject)();
}

// Finds the marker under the pointer and keeps the colours in step: green at rest, cyan under the
// pointer, grey while held.
void PreviewView2::hoverMarker(int x, int y, const Handle(V3d_View) &view)
{
    Handle(AIS_InteractiveObject) found;
    if (viewtoolkit::pick(m_context, x, y, view)) {
        const Handle(StdSelect_ViewerSelector3d) selector = m_context->MainSelector();
        // Goes through all the picked entities, counted from 1, because a segment passing through
        // the marker may be picked ahead of it.
        for (int i = 1; i <= selector->NbPicked() && found.IsNull(); ++i) {
            const Handle(SelectMgr_EntityOwner) owner = selector->Picked(i);
            const Handle(AIS_InteractiveObject) object =
                owner.IsNull() ? Handle(AIS_InteractiveObject)() : Handle(AIS_InteractiveObject)::DownCast(owner->Selectable());
            if (!object.IsNull() && m_markerPresentations.Contains(object))
                found = object;
        }
    }
    if (found.IsNull()) {
        unhoverMarker();
        return;
    }
    // Nothing changed since the last move, so the redraw is spared.
    if (m_markerHovered && found == m_hoveredMarker)
        return;
    // The marker that the pointer left turns green again, except the held one, whose grey lasts
    // until releaseMarker.
    if (m_markerHovered && !(m_markerHeld && m_hoveredMarker == m_heldMarker))
        m_context->SetColor(m_hoveredMarker, MarkerColour, Standard_False);
    if (!(m_markerHeld && found == m_heldMarker)) {
        m_context->SetColor(found, HoveredColour, Standard_False);
        m_hoveredMarker = found;
        m_markerHovered = true;
    }
    m_context->UpdateCurrentViewer();
}

void PreviewView2::unhoverMarker()
{
    if (m_markerHeld && m_markerHovered && m_hoveredMarker == m_heldMarker)
        return;
    if (m_markerHovered) {
        m_context->SetColor(m_hoveredMarker, MarkerColour, Standard_False);
        m_context->UpdateCurrentViewer();
    }
    // With a marker held, the hover state falls back to that marker instead of to nothing, so a
    // following pressMarker finds it already held and leaves it alone.
    m_markerHovered = m_markerHeld;
    m_hoveredMarker = m_markerHeld ? m_heldMarker : Handle(AIS_InteractiveObject)();
}

// Lets go of the marker only. Its segments stay in m_heldSegments and stay blue until the next
// pressMarker compares them with the new choice.
void PreviewView2::releaseMarker()
{
    if (!m_markerHeld)
        return;
    m_context->SetColor(m_heldMarker, MarkerColour, Standard_False);
    m_context->UpdateCurrentViewer();
    m_markerHeld = false;
    m_heldMarker.Nullify();
}

// A segment without a label or presentation is passed over silently. The viewer is not redrawn
// here; callers do that once after colouring everything.
void PreviewView2::setSegmentColour(int number, const Quantity_Color &colour)
{
    Handle(TPrsStd_AISPresentation) presentation;
    const TDF_Label label = macroAnalizer()->rootLabel().FindChild(number, Standard_False);
    if (!label.IsNull() && label.FindAttribute(TPrsStd_AISPresentation::GetID(), presentation)
        && !presentation->GetAIS().IsNull())
        m_context->SetColor(presentation->GetAIS(), colour, Standard_False);
}

void PreviewView2::highlightSegment(int number)
{
    // Segments in m_heldSegments are already blue, so this works only while that list still
    // describes the previous press.
    if (!m_heldSegments.contains(number))
        setSegmentColour(number, HeldSegmentColour);
}

// Turns the given segments black and empties the caller's list. pressMarker passes a copy that
// holds just the segments no longer in use.
void PreviewView2::resetHeldSegments(QVector<int> &old)
{
    for (int number : qAsConst(old))
        setSegmentColour(number, SegmentColour);
    old.clear();
}

// Takes hold of the hovered marker and marks the segments that dragging it will reshape. Does
// nothing without a hovered marker or when that marker is already held.
void PreviewView2::pressMarker()
{
    if (!m_markerHovered)
        return;
    if (m_markerHeld) {
        if (m_heldMarker == m_hoveredMarker)
            return;
        releaseMarker();
    }
    m_heldMarker = m_hoveredMarker;
    m_markerHeld = true;
    m_context->SetColor(m_heldMarker, HeldColour, Standard_False);
    m_context->UpdateCurrentViewer();
    const gp_Pnt held = markerPoint(m_heldMarker);
    // Works out the difference from the previous press. With segments 4 and 5 held and a marker
    // shared by 5 and 6 pressed, 5 keeps its colour, 6 turns blue, and 4 is left in old and turns
    // black.
    QVector<int> old = m_heldSegments;
    QVector<int> found;
    // At most two segments are taken for a point. dragMarker walks the same container with the
    // same limit, so the blue segments are the ones it reshapes.
    for (auto it = m_segmentKinds.constBegin(); it != m_segmentKinds.constEnd() && found.size() < 2; ++it) {
        if (!containsPoint(m_segmentPoints.value(it.key()), held))
            continue;
        highlightSegment(it.key());
        found.append(it.key());
        old.removeAll(it.key());
    }
    resetHeldSegments(old);
    m_heldSegments = found;
    m_context->UpdateCurrentViewer();
}

// Moves the held marker to where the pick ray meets the contour's plane, writes the new position
// into the segments that had the old one, and rebuilds those.
void PreviewView2::dragMarker(const gp_Lin &ray)
{
    if (!m_markerHeld)
        return;
    // Must be read before SetComponent replaces it: the old position is the key by which the
    // segments are found.
    const gp_Pnt p = markerPoint(m_heldMarker);
    m_context->ClearDetected(Standard_False);
    // The third argument is an angular tolerance in radians, about 4 degrees. A ray closer than
    // that to the plane counts as parallel, and the marker stays put rather than jumping far away.
    IntAna_IntConicQuad intersection(ray, m_pathPlane, 0.07, 0, 0);
    if (!intersection.IsDone() || intersection.IsParallel() || intersection.NbPoints() < 1)
        return;
    const gp_Pnt q = intersection.Point(1);
    Handle(AIS_Point)::DownCast(m_heldMarker)->SetComponent(new Geom_CartesianPoint(q));
    m_context->Redisplay(m_heldMarker, Standard_False);
    QVector<int> changed;
    for (auto it = m_segmentKinds.constBegin(); it != m_segmentKinds.constEnd() && changed.size() < 2; ++it) {
        // A reference, so the change goes straight into the stored values that rebuildSegments
        // reads.
        QVector<double> &values = m_segmentPoints[it.key()];
        int at = 0;
        if (!containsPoint(values, p, &at))
            continue;
        // The segment gets the very doubles given to the marker, which keeps the next exact search
        // working. With (0,0,0, 10,0,0), the old point (10,0,0) and the new one (12,4,0), at is 3
        // and the values become (0,0,0, 12,4,0).
        values[at] = q.X();
        values[at + 1] = q.Y();
        values[at + 2] = q.Z();
        changed.append(it.key());
    }
    rebuildSegments(changed);
    m_context->UpdateCurrentViewer();
}

// Replaces the shapes on the existing labels instead of creating new objects, so the numbers used
// as keys in m_segmentKinds and m_segmentPoints stay valid throughout a drag.
void PreviewView2::rebuildSegments(const QVector<int> &numbers)
{
    const TDF_Label root = macroAnalizer()->rootLabel();
    for (int number : numbers) {
        const QString kind = m_segmentKinds.value(number);
        const QVector<double> v = m_segmentPoints.value(number);
        const auto p = [&v](int i) { return v.value(i); };
        TopoDS_Shape shape;
        char status = 0;
        bool failed = false;
        try {
            if (kind == QLatin1String("Line")) {
                shape = makeLineShape(p(0), p(1), p(2), p(3), p(4), p(5), failed);
            } else if (kind == QLatin1String("Circle2")) {
                const gp_Pnt centre(p(0), p(1), p(2));
                // The radius is the distance between the two stored points and the axis is the
                // normal of the contour's plane: centre (0,0,0) and point (3,4,0) give radius 5.
                shape = BRepBuilderAPI_MakeEdge(
                            gp_Circ(gp_Ax2(centre, m_pathPlane.Axis().Direction()), centre.Distance(gp_Pnt(p(3), p(4), p(5)))))
                            .Edge();
            } else if (kind == QLatin1String("Circle3")) {
                TopoDS_Edge edge;
                makeCircleEdgeThreePoints(edge, p(0), p(1), p(2), p(3), p(4), p(5), p(6), p(7), p(8), status);
                shape = edge;
            } else if (kind == QLatin1String("Arc")) {
                TopoDS_Edge edge;
                // The third stored point is passed before the second, the same order as in
                // createSegment; the two must agree or the arc would change its form on the first
                // drag. Arc2 below likewise passes its second point first.
                makeArcEdgeThreePoints(edge, p(0), p(1), p(2), p(6), p(7), p(8), p(3), p(4), p(5), status);
                shape = edge;
            } else if (kind == QLatin1String("Arc2")) {
                TopoDS_Edge edge;
                makeArcEdgeCentre(edge, p(3), p(4), p(5), p(0), p(1), p(2), p(6), p(7), p(8), status);
                shape = edge;
            } else if (kind == QLatin1String("Rectangle2")) {
                shape = makeRectangleWireThreePoints(p(0), p(1), p(2), p(3), p(4), p(5), p(6), p(7), p(8), status);
            } else if (kind == QLatin1String("Spline")) {
                shape = makeSplineEdge(v, failed);
            } else if (kind == QLatin1String("Bezier")) {
                shape = makeBezierEdge(v, failed);
            }
        } catch (const Standard_Failure &) {
            failed = true;
        }
        const TDF_Label label = root.FindChild(number, Standard_False);
        if (label.IsNull())
            continue;
        // A kind matched by no branch also lands here, through its null shape. The label is left
        // with an empty shape while the points stay in m_segmentPoints, so a later drag can build
        // the segment again.
        if (failed || status != 0 || shape.IsNull()) {
            setObjectShape(label, TopoDS_Shape());
            continue;
        }
        setObjectShape(label, shape);
        Handle(TPrsStd_AISPresentation) presentation;
        // The presentation still draws the former shape until it is told to read the label again.
        if (label.FindAttribute(TPrsStd_AISPresentation::GetID(), presentation))
            presentation->Update();
    }
}

void PreviewView2::showContourMenu(const QPoint &pos)
{
    QMenu menu;
    auto *complete = new QAction(QStringLiteral("Завершить редактирование (Enter)"), this);
    auto *cancel = new QAction(QStringLiteral("Отменить редактирование (Escape)"), this);
    connect(complete, SIGNAL(triggered()), this, SLOT(completePathEdit()));
    connect(cancel, SIGNAL(triggered()), this, SLOT(cancelPathEdit()));
    menu.addAction(complete);
    menu.addAction(cancel);
    // Blocks until the menu closes, with pos in screen coordinates. A chosen action has run its
    // slot by then, so the edit may already be over on return.
    menu.exec(pos);
    // The menu does not own actions added this way; their parent is this long-lived controller,
    // where they would pile up with each opening.
    delete complete;
    delete cancel;
}

// Undoes the hiding done by startPathEdit, using the counterpart of whichever call hid the object.
// Needs m_pathLabel and m_pathIsPrototype, so it has to run before clearPathEdit.
void PreviewView2::showEditedObject()
{
    if (m_pathLabel.IsNull())
        return;
    if (m_pathIsPrototype) {
        displayObject(m_pathLabel);
        return;
    }
    Handle(TPrsStd_AISPresentation) presentation;
    if (m_pathLabel.FindAttribute(TPrsStd_AISPresentation::GetID(), presentation) && !presentation->GetAIS().IsNull())
        m_context->Display(presentation->GetAIS(), Standard_True);
}

// Builds the final contour from the temporary segments and either replaces the edited path with it
// or hands it to the prototype's macro. A failure at any stage ends in cancelPathEdit, which
// brings the old object back.
void PreviewView2::completePathEdit()
{
    if (!m_pathEditActive)
        return;
    MacroAnalizer *facade = macroAnalizer();
    const TDF_Label root = facade->rootLabel();
    const TDF_Label edited = m_pathLabel;
    // A prototype's contour is finished by the prototype's macro: the prototype must be
    // known before anything is built.
    QString prototype;
    int number = 0;
    if (m_pathIsPrototype) {
        textAt(edited, {4, 2, 0}, &prototype);
        // The text is split at spaces: the second word is the prototype's number, followed by
        // pairs of parameter number and value.
        const QString numberText = prototype.split(QLatin1Char(' ')).value(1);
        number = numberText.toInt();
        if (!protoInfos().contains(number)) {
            warn(QStringLiteral("Параметрический объект с номером %1 в текущей библиотеке\nпрототипов отсутствует.")
                     .arg(numberText));
            cancelPathEdit();
            return;
        }
    }
    // The keys are the label numbers of the temporary segments, which buildPathObject joins.
    QVector<int> members = m_segmentKinds.keys().toVector();
    // A path hands its name on to its successor. A prototype still exists while its macro runs, so
    // the new contour needs a free name of its own.
    const QString name =
        m_pathIsPrototype ? facade->findFreeName(QStringLiteral("Контур")) : ::objectName(m_pathLabel);
    int red = 0, green = 0, blue = 0;
    objectColour(m_pathLabel, &red, &green, &blue);
    bool done = buildPathObject(root, members, name, uchar(red), uchar(green), uchar(blue), false);
    if (!done) {
        warn(QStringLiteral("Не удалось обновить контур объекта. Отменяю редактирование."));
    } else if (!m_pathIsPrototype) {
        // The old path is emptied, sub-labels included, only after its replacement has been built.
        edited.ForgetAllAttributes(Standard_True);
    } else {
        const QStringList parts = prototype.split(QLatin1Char(' '));
        QHash<int, double> given;
        // For the words "A 12 3 450 5 20" the number is 12 and the pairs are 3 = 450 and 5 = 20. A
        // last number without a value is skipped.
        for (int i = 2; i + 1 < parts.size(); i += 2)
            given.insert(parts[i].toInt(), parts[i + 1].toDouble());
        QHash<QString, QVariant> variables;
        const ProtoParameter *parameters = protoParameters(number);
        for (int i = 0; parameters && i < protoParameterCount(number); ++i) {
            const ProtoParameter &parameter = parameters[i];
            // Parameters recorded in the object keep their values and the rest take the
            // prototype's defaults, so the macro finds each one defined.
            variables.insert(parameter.ParName,
                             given.contains(parameter.ParID) ? QVariant(given.value(parameter.ParID)) : parameter.value);
        }
        const ProtoInfo info = protoInfos().value(number);
        // absolutePath ends without a slash, and both ProtoPath and the macro's file name below
        // need one.
        const QString folder = QFileInfo(info.libraryFile).absolutePath() + QLatin1Char('/');
        variables.insert(QStringLiteral("CurrentProtoInfo"), prototype);
        variables.insert(QStringLiteral("isProto"), true);
        variables.insert(QStringLiteral("ProtoPath"), folder);
        setMacroVariables(variables);
        QString macro = folder + info.protoOMacro + QStringLiteral(".smac");
        done = facade->runMacroFile(macro, false, false);
        // The former prototype goes only once the macro has succeeded; otherwise it must survive
        // for cancelPathEdit to restore.
        if (done)
            deleteObject(edited);
    }
    if (!done) {
        cancelPathEdit();
        return;
    }
    facade->commitCommand();
    clearPathEdit();
    facade->redisplay();
    facade->cancelCommand();
}

// Gives the edit up. The object is shown first, while its label is still known; the call does
// nothing when no edit is under way, so a reset of the views can make it freely.
void PreviewView2::cancelPathEdit()
{
    if (!m_pathEditActive)
        return;
    showEditedObject();
    MacroAnalizer *facade = macroAnalizer();
    // Everything the edit did (the temporary segments with it) is dropped with its
    // transaction.
    facade->abortCommand();
    clearPathEdit();
    facade->redisplay();
    // Comes last because it resets the views and so leads back here; by now the edit is marked as
    // over and the nested call returns at once.
    facade->cancelCommand();
}

// Common end of both outcomes: empties the labels of the temporary segments, then forgets all the
// edit's state. It neither commits nor aborts the transaction, which its callers settle
// beforehand.
void PreviewView2::clearPathEdit()
{
    // Cleared first: the command's end resets the views, which cancels an edit under way.
    m_pathEditActive = false;
    m_pathIsPrototype = false;
    // Without an open document there is no root to ask for; the null label skips the segment loop,
    // while the lists and markers are still cleared.
    const TDF_Label root = macroAnalizer()->activeDocument().IsNull() ? TDF_Label() : macroAnalizer()->rootLabel();
    for (auto it = m_segmentKinds.constBegin(); it != m_segmentKinds.constEnd() && !root.IsNull(); ++it) {
        const TDF_Label label = root.FindChild(it.key(), Standard_False);
        if (!label.IsNull())
            label.ForgetAllAttributes(Standard_True);
    }
    m_segmentKinds.clear();
    m_segmentPoints.clear();
    m_markerPoints.clear();
    m_markerOrder.clear();
    m_heldSegments.clear();
    m_markerHovered = false;
    m_markerHeld = false;
    m_hoveredMarker.Nullify();
    m_heldMarker.Nullify();
    // Markers live in the interactive context and not in the document, so ending the transaction
    // does not remove them.
    for (const Handle(AIS_InteractiveObject) &marker : m_markerPresentations)
        m_context->Remove(marker, Standard_False);
    m_markerPresentations.Clear();
    m_pathLabel.Nullify();
}
