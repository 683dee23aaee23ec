/*
 * Turns the mouse, wheel, key and drag events of one document view into camera moves and into
 * steps of the interactive command under way. Outside dragging and object placement, the current
 * pick state is looked up as a PickStep, whose member pointers name the click and hover handlers
 * here and the builder or controller functions those handlers call. Pixels become eye rays, and
 * rays become points in the view plane or on the floor z = 0. The native view is created at the
 * first paint of sufficient size, so m_view can be null before that. m_pressX and m_pressY are
 * shared: they hold the press position, and panning, zooming and placement move them along with
 * the pointer.
 */
#include "editor/view/mybrelvikview.h"

#include "editor/view/interactivebuilder.h"
#include "editor/view/pickstates.h"
#include "editor/view/previewview2.h"
#include "editor/view/viewtoolkit.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/interactionmodes.h"
#include "editor/core/documentcommon.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/ocafdocument.h"
#include "editor/core/viewcursors.h"
#include "editor/core/viewframe.h"

#include <QCursor>
#include <QDragEnterEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolTip>
#include <QUrl>
#include <QWheelEvent>

#include <Aspect_DisplayConnection.hxx>
#include <Graphic3d_Camera.hxx>
#include <Graphic3d_GraphicDriver.hxx>
#include <IntAna_IntConicQuad.hxx>
#include <Precision.hxx>
#include <StdFail_NotDone.hxx>
#include <Xw_Window.hxx>
#include <gp_Pln.hxx>

#include <utility>

namespace {

// The viewer's window for a Qt widget: mapping, the mapped test and the size follow the
// widget; drawing goes to its native window.
class OcctWidgetWindow : public Xw_Window
{
public:
    // winId() makes Qt create a native window for the widget if it has none yet, so constructing
    // this object already has an effect on the widget.
    OcctWidgetWindow(const Handle(Aspect_DisplayConnection) &display, QWidget *widget)
        : Xw_Window(display, Aspect_Drawable(widget->winId()))
        , m_widget(widget)
    {
    }

    void Map() const override
    {
        m_widget->show();
        m_widget->update();
    }
    void Unmap() const override
    {
        m_widget->hide();
        m_widget->update();
    }
    // A minimised widget counts as unmapped too, so createOcctView() calls Map() for it just as
    // for a hidden one.
    Standard_Boolean IsMapped() const override { return !(m_widget->isMinimized() || m_widget->isHidden()); }
    void Size(Standard_Integer &width, Standard_Integer &height) const override
    {
        // Qt's widget units, the same ones in which the mouse positions passed to the view are
        // given.
        width = m_widget->width();
        height = m_widget->height();
    }

private:
    // Not owned; the widget has to outlive the calls made through this window.
    QWidget *m_widget;
};

// Pixels, per axis and inclusive: a release 10 pixels from the press is still a click, while 11
// pixels make it a drag.
const int PickThreshold = 10;
// Pixels the pointer must travel before placed objects are computed again. Callers pass
// PlacementStep - 1 to nearPress(), so 3 pixels change nothing and 4 do.
const int PlacementStep = 4;

// saveStateForNavigation() relies on this range: a state from 1 to 4 is not remembered as the one
// to return to.
bool isNavigationState(int state)
{
    return state >= 1 && state <= 4;
}

// The line meets the plane in one point; otherwise the kernel's failure is raised.
gp_Pnt intersect(const gp_Lin &line, const gp_Pln &plane)
{
    // The last argument is an angular tolerance in radians, so only a practically exact parallel
    // is treated as one.
    IntAna_IntConicQuad intersection(line, plane, 1e-12);
    // This test has to come first, because OCCT raises an exception when the results of an
    // unfinished intersection are read.
    if (!intersection.IsDone())
        throw StdFail_NotDone("IntAna_IntConicQuad");
    if (intersection.IsParallel() || intersection.NbPoints() < 1)
        throw Standard_Failure("Линия взгляда не пересекает плоскость вида");
    return intersection.Point(1);
}

} // namespace

myBrelvikView::myBrelvikView(QWidget *parent, const Handle(AIS_InteractiveContext) &context, const double &projX,
                             const double &projY, const double &projZ, bool active, InteractiveBuilder *builder,
                             PreviewView2 *controller)
    : DocumentView(parent, context, projX, projY, projZ, active)
    , m_builder(builder)
    , m_controller(controller)
{
    setBackgroundRole(QPalette::NoRole);
    setFocusPolicy(Qt::StrongFocus);
    // Closing the widget deletes it, so its owner must not keep using a plain pointer after
    // close().
    setAttribute(Qt::WA_DeleteOnClose);
    // Without tracking, Qt sends move events only while a button is held, and the hover previews
    // and highlights would not appear.
    setAttribute(Qt::WA_MouseTracking);
    setAcceptDrops(true);
}

myBrelvikView::~myBrelvikView() = default;

// Returns false while the view cannot be built, and paintEvent() then tries again at the next
// paint. On success m_view stays set, so this runs once.
bool myBrelvikView::createOcctView()
{
    if (!m_drawsNatively || m_context.IsNull())
        return false;
    const Handle(Aspect_DisplayConnection) display = viewerGraphicDriver()->GetDisplayConnection();
    Handle(OcctWidgetWindow) window = new OcctWidgetWindow(display, this);
    // Perspective needs both the user's setting and a view that is not an axis view, the same
    // condition applyPerspectiveSetting() uses later.
    m_view = viewtoolkit::createView(m_context->CurrentViewer(), perspectiveViews() && !m_axisView);
    m_view->SetWindow(window);
    if (!window->IsMapped())
        window->Map();
    // The direction is set before fitting because the extent to be fitted depends on where the
    // camera looks from.
    lookAlong(m_view, m_proj[0], m_proj[1], m_proj[2]);
    // A fit asked for before the view existed is carried out here once, and the flag is cleared so
    // that it is not repeated.
    if (m_fitPending) {
        m_fitPending = false;
        fitViewFrame(m_view, m_context);
    }
    m_view->TriedronDisplay();
    // A view activated before its window was first painted is white as well.
    setBackground(m_active ? 1.0 : 0.95);
    return true;
}

void myBrelvikView::paintEvent(QPaintEvent *)
{
    // A widget under 100 pixels in either direction is neither drawn nor given a native view.
    // Pending flags stay set and are served by the first paint that is large enough.
    if (width() < 100 || height() < 100)
        return;
    if (m_view.IsNull() && !createOcctView())
        return;
    // resizeEvent() only sets this flag, so several size changes between two paints cost one
    // MustBeResized(), and none is attempted before the view exists.
    if (m_resizePending) {
        m_resizePending = false;
        m_view->MustBeResized();
    }
    // With rendering method 1 a paint event does not start a new Redraw(); at most the existing
    // buffers are swapped during a long render.
    if (viewtoolkit::renderingMethod(m_view) == 1) {
        if (viewtoolkit::isLongRender(m_view))
            viewtoolkit::swapBuffersImmediately(m_view);
        return;
    }
    // The X server does not keep the picture of an exposed window.
    m_view->Redraw();
}

void myBrelvikView::resizeEvent(QResizeEvent *)
{
    m_resizePending = true;
}

// ---- operations ----------------------------------------------------------------------------

void myBrelvikView::activate()
{
    // Before the first paint there is no view to colour; createOcctView() then picks the
    // background from m_active.
    if (!m_view.IsNull())
        setBackground(1.0);
    // Emitted before m_active changes, so a directly connected slot still finds this view with its
    // previous flag.
    emit activateThis();
    m_active = true;
}

void myBrelvikView::deactivate()
{
    DocumentView::deactivate();
}

bool myBrelvikView::navigationAllowed() const
{
    // Method 0 navigates freely. Under any other method only fast ray tracing does, and the
    // handlers that move the camera ask here first.
    if (m_view.IsNull() || viewtoolkit::renderingMethod(m_view) == 0)
        return true;
    return viewtoolkit::fastRayTracing(m_view);
}

void myBrelvikView::resetState()
{
    if (m_builder)
        m_builder->reset();
    if (m_controller)
        m_controller->reset();
    // Qt hides the tooltip on display when it is given an empty text.
    if (toolTipsEnabled())
        QToolTip::showText(QCursor::pos(), QString());
    m_pickState = Pick::Rest;
    unsetCursor();
}

void myBrelvikView::applyPerspectiveSetting()
{
    if (m_view.IsNull())
        return;
    // An axis view keeps perspective suspended until the axonometric view or a rotation.
    viewtoolkit::setPerspective(m_view, perspectiveViews() && !m_axisView);
    m_view->Redraw();
}

void myBrelvikView::resumePerspective()
{
    // Does its work once: later calls return here. The flag is cleared even without a native view,
    // so a view created afterwards starts with the perspective setting.
    if (!m_axisView)
        return;
    m_axisView = false;
    if (!m_view.IsNull())
        viewtoolkit::setPerspective(m_view, perspectiveViews());
}

void myBrelvikView::setPickState(int state)
{
    // Stored before startPathEdit(), because that call can bring the view back to state 0 and a
    // later assignment would overwrite the result.
    m_pickState = state;
    // A failed start ends the command, which returns the view to state 0.
    if (state == Pick::ContourMarker && m_controller)
        m_controller->startPathEdit();
}

void myBrelvikView::completePathEdit()
{
    if (m_controller)
        m_controller->completePathEdit();
}

void myBrelvikView::clearSelection()
{
    m_context->ClearSelected(Standard_True);
    if (m_controller)
        m_controller->clearHighlights();
}

void myBrelvikView::saveStateForNavigation()
{
    // Navigation can start inside navigation. If the middle button pans during a rotation, the
    // saved state stays the one from before the rotation, and releasing the button returns there,
    // which ends the rotation as well.
    if (!isNavigationState(m_pickState))
        m_savedPickState = m_pickState;
}

void myBrelvikView::startZoom()
{
    saveStateForNavigation();
    m_pickState = Pick::Zoom;
    setCursor(*cursorForMode(Cursor::Zoom));
}

void myBrelvikView::startWindowZoom()
{
    saveStateForNavigation();
    m_pickState = Pick::WindowZoom;
}

void myBrelvikView::startPan()
{
    saveStateForNavigation();
    m_pickState = Pick::Pan;
    setCursor(*cursorForMode(Cursor::OpenHand));
}

void myBrelvikView::startRotation()
{
    saveStateForNavigation();
    m_pickState = Pick::Rotation;
    setCursor(*cursorForMode(Cursor::Rotation));
}

void myBrelvikView::endNavigation()
{
    m_pickState = m_savedPickState;
    unsetCursor();
}

void myBrelvikView::beginRotation()
{
    // Has to precede startRotation(), so that turning an axis view away from its axis starts with
    // the projection it will keep. The press position must already be set, as it becomes the start
    // of the rotation.
    resumePerspective();
    viewtoolkit::startRotation(m_view, m_pressX, m_pressY);
}

// Returns false without changing the pick state when there is nothing to place. leftDrag() uses
// that answer to choose rotation instead.
bool myBrelvikView::beginPlacement(int objectTag, bool copy)
{
    if (!m_controller || !m_builder)
        return false;
    // Tag 0 means that the caller named no object, and the first highlighted one is taken.
    if (objectTag == 0) {
        if (!m_controller->hasHighlighted())
            return false;
        objectTag = m_controller->highlighted().first();
    }
    // Comes after the tag was read from the highlighted list, which this call empties. The
    // highlights are gone even if the builder then refuses the object.
    m_controller->clearHighlights();
    if (!m_builder->beginPlacement(objectTag, copy))
        return false;
    m_pickState = copy ? Pick::PlaceCopy : Pick::PlaceMove;
    setCursor(*cursorForMode(Cursor::ClosedHand));
    macroAnalizer()->setPrompt(copy ? QStringLiteral("Щелкните левой кнопкой мыши там, где поставить копию объекта "
                                                     "(Esc - отмена): ")
                                    : QStringLiteral("Щелкните левой кнопкой мыши там, где поставить объект "
                                                     "(Esc - отмена): "));
    // The object is seen at once: under the pointer when it is over the view, otherwise
    // where it stands, until the pointer comes.
    const QPoint cursor = mapFromGlobal(QCursor::pos());
    // Set here and not only in placeAtPixel(), which is skipped when the pointer is outside the
    // view; mouseMoveEvent() measures its 4-pixel step from this position.
    m_pressX = cursor.x();
    m_pressY = cursor.y();
    if (rect().contains(cursor))
        placeAtPixel(cursor);
    else
        m_builder->showPlacedShape();
    return true;
}

bool myBrelvikView::startObjectMove(int objectTag)
{
    return beginPlacement(objectTag, false);
}

bool myBrelvikView::startObjectCopy()
{
    return beginPlacement(0, true);
}

void myBrelvikView::placeAtPixel(const QPoint &pixel)
{
    // Each placement becomes the reference for the next one, so the following update waits for
    // another 4 pixels from here, not from the original press.
    m_pressX = pixel.x();
    m_pressY = pixel.y();
    if (!m_builder || m_view.IsNull())
        return;
    const int tag = m_controller ? m_controller->objectTagAt(pixel.x(), pixel.y(), m_view) : 0;
    m_builder->placeAtPointer(m_view->Camera(), eyeLine(pixel.x(), pixel.y()), tag);
}

void myBrelvikView::startRayTracing(const bool &fast)
{
    // The zeros fail the version check that follows, should the query leave them unchanged.
    int major = 0, minor = 0;
    viewtoolkit::openGlVersion(m_view, major, minor);
    startRayTracingWithVersion(fast, major, minor);
}

void myBrelvikView::startRayTracingWithVersion(const bool &fast, int major, int minor)
{
    // Only the major number decides: 1.5 is refused with the message box and leaves the view as it
    // was, while 2.0 and 2.1 go on.
    if (major < 2) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Видеокарта не поддерживается"),
                        QStringLiteral("Ваша видеокарта не поддерживает команды, необходимые для запуска "
                                       "постобработки комплекса ВОРПЕЛЬ."),
                        QMessageBox::Ok);
        box.setInformativeText(QStringLiteral("Щелкните ниже, чтобы посмотреть технические детали."));
        box.setDetailedText(
            QStringLiteral("Описание проблемы:\n\nВ вашей системе установлена видеокарта с аппаратной поддержкой "
                           "OpenGL версии ")
            + QString::number(major) + QLatin1Char('.') + QString::number(minor)
            + QStringLiteral("\n\nВерсия OpenGL должна быть не ниже чем ") + QString::number(2) + QLatin1Char('.')
            + QString::number(0)
            + QStringLiteral(".\n\nПопробуйте также обновить драйвера для Вашей видеокарты с официального сайта "
                             "производителя видеокарты, либо свяжитесь с нами для решения этой проблемы."));
        box.exec();
        return;
    }
    macroAnalizer()->appendHistory(QStringLiteral("Запустили режим постобработки. Текущая версия OpenGL: ")
                                   + QString::number(major) + QLatin1Char('.') + QString::number(minor));
    viewtoolkit::setFastRayTracing(m_view, fast);
    viewtoolkit::setRenderingMethod(m_view, 1);
    if (m_controller)
        m_controller->setRayTracing(true);
    // The host is given the same rule that navigationAllowed() applies while ray tracing runs:
    // navigation goes with the fast mode only.
    if (DocumentHost *host = documentHost())
        host->setNavigationEnabled(fast);
}

void myBrelvikView::stopRayTracing()
{
    viewtoolkit::setRenderingMethod(m_view, 0);
    if (m_controller)
        m_controller->setRayTracing(false);
    if (DocumentHost *host = documentHost())
        host->setNavigationEnabled(true);
}

// The native view must exist. In perspective the rays fan out from the eye, so each pixel has its
// own direction; in a parallel projection the direction is the same across the view.
gp_Lin myBrelvikView::eyeLine(int x, int y) const
{
    double px = 0, py = 0, pz = 0, vx = 0, vy = 0, vz = 0;
    m_view->ProjReferenceAxe(x, y, px, py, pz, vx, vy, vz);
    return gp_Lin(gp_Pnt(px, py, pz), gp_Dir(vx, vy, vz));
}

// Intersects the eye ray with the plane through the camera's centre square to the line of sight.
// It raises an OCCT exception if they do not meet, and needs an existing native view.
void myBrelvikView::viewPlanePoint(int x, int y, double &X, double &Y, double &Z) const
{
    const Handle(Graphic3d_Camera) camera = m_view->Camera();
    const gp_Dir normal = camera->Direction().Reversed();
    const gp_Pnt point = intersect(eyeLine(x, y), gp_Pln(camera->Center(), normal));
    X = point.X();
    Y = point.Y();
    Z = point.Z();
    const auto zero = [](double value) { return Abs(value) < 1e-12; };
    // In an axis view the coordinate along the line of sight is set to exactly 0. Looking along Z
    // with the camera centre at z = 200, a hit at (12, 7, 200) becomes (12, 7, 0). hoverVector()
    // and the builder recognise an axis view by this exact zero, so rounding residue must not
    // remain.
    if (zero(normal.Y()) && zero(normal.Z()))
        X = 0;
    else if (zero(normal.X()) && zero(normal.Z()))
        Y = 0;
    else if (zero(normal.X()) && zero(normal.Y()))
        Z = 0;
}

void myBrelvikView::workingPlanePoint(int x, int y, double &X, double &Y, double &Z) const
{
    viewPlanePoint(x, y, X, Y, Z);
    const gp_Dir normal = m_view->Camera()->Direction().Reversed();
    const auto zero = [](double value) { return Abs(value) < 1e-12; };
    // Two zero components leave the normal along one coordinate axis. A normal of (0, 0, 1) gives
    // 2, while (0.6, 0, 0.8) gives 1 and is treated as a general view.
    const int zeros = (zero(normal.X()) ? 1 : 0) + (zero(normal.Y()) ? 1 : 0) + (zero(normal.Z()) ? 1 : 0);
    if (zeros >= 2)
        return; // an axis view: its plane through the origin
    // Any other view points at the floor plane z = 0, where the user sees the cursor,
    // unless it looks along the floor; then the view plane stays.
    const gp_Lin ray = eyeLine(x, y);
    // Below 0.001 the ray is within about 0.06 degrees of the floor's direction, and the division
    // that follows would send the point extremely far away or fail.
    if (Abs(ray.Direction().Z()) < 1e-3)
        return;
    // From (0, 0, 10) along (0.6, 0, -0.8), t is 12.5 and the point is (7.5, 0, 0). Reversing the
    // direction flips the sign of t too, so it does not matter which way along the sight line the
    // ray points.
    const double t = -ray.Location().Z() / ray.Direction().Z();
    X = ray.Location().X() + t * ray.Direction().X();
    Y = ray.Location().Y() + t * ray.Direction().Y();
    Z = 0;
}

void myBrelvikView::cameraParameters(double &vx, double &vy, double &vz, double &atX, double &atY, double &atZ,
                                     double &upX, double &upY, double &upZ, bool &perspective, double &focale,
                                     gp_Pnt &bottomLeft, gp_Pnt &topRight) const
{
    double x = 0, y = 0, z = 0;
    // Pixel rows count downwards, so the bottom left corner is (0, height) and the top right one
    // is (width, 0).
    viewPlanePoint(0, height(), x, y, z);
    bottomLeft.SetCoord(x, y, z);
    viewPlanePoint(width(), 0, x, y, z);
    topRight.SetCoord(x, y, z);
    m_view->Proj(vx, vy, vz);
    m_view->At(atX, atY, atZ);
    m_view->Up(upX, upY, upZ);
    perspective = m_view->Type() == V3d_PERSPECTIVE;
    // The distance from the eye to the target: Focale() is the height of the view plane's
    // window, which would put the eye of a perspective drawing too close.
    focale = perspective ? m_view->Camera()->Distance() : 0.0;
}

// ---- mouse ---------------------------------------------------------------------------------

bool myBrelvikView::nearPress(const QPoint &pixel, int threshold) const
{
    // A square around the press, not a circle: with a threshold of 10, an offset of (10, 10) is
    // still near.
    return qAbs(pixel.x() - m_pressX) <= threshold && qAbs(pixel.y() - m_pressY) <= threshold;
}

void myBrelvikView::mousePressEvent(QMouseEvent *event)
{
    // Done before the button is looked at, so any button makes this the active view, and the same
    // press still carries out its own action.
    if (!m_active)
        activate();
    const QPoint pixel = event->localPos().toPoint();
    switch (event->button()) {
    case Qt::LeftButton:
        // Lets the coming release count as a click; mouseReleaseEvent() clears it again.
        m_leftPressed = true;
        m_pressX = pixel.x();
        m_pressY = pixel.y();
        if (m_pickState == Pick::Rotation)
            beginRotation();
        else if (m_pickState == Pick::ContourMarker && m_controller)
            m_controller->pressMarker();
        else if (m_pickState == Pick::Zoom && !m_view.IsNull())
            m_view->StartZoomAtPoint(pixel.x(), pixel.y());
        break;
    case Qt::RightButton:
        if (m_pickState == Pick::ContourMarker) {
            if (m_controller)
                m_controller->showContourMenu(QCursor::pos());
            break;
        }
        if (m_pickState == Pick::MoveVector) {
            // In the move step the right button turns the moved objects; it opens no menu.
            if (m_builder && !m_view.IsNull()) {
                // The view-plane point, as hoverVector() also hands over for moves, not the floor
                // point that clicks use.
                double x = 0, y = 0, z = 0;
                viewPlanePoint(pixel.x(), pixel.y(), x, y, z);
                // The turn comes first and the move preview second, so the turned objects are
                // shown at the pointer at once.
                m_builder->turnMovedObjects();
                m_builder->showMoveVector(x, y, z, eyeLine(pixel.x(), pixel.y()));
            }
            break;
        }
        if (!m_controller)
            break;
        if (m_controller->hasHighlighted()) {
            // While this is set, leaveEvent() keeps the highlights. Otherwise the pointer moving
            // onto the menu would clear the objects the menu is about.
            m_menuOpen = true;
            m_controller->showObjectMenu(QCursor::pos());
            m_menuOpen = false;
        } else {
            m_controller->showBackgroundMenu(QCursor::pos(), m_view);
        }
        break;
    case Qt::MiddleButton:
        if (navigationAllowed()) {
            m_pressX = pixel.x();
            m_pressY = pixel.y();
            startPan();
        }
        break;
    default:
        break;
    }
}

// Reading and clearing the flag in one step gives at most one click per press. The second release
// of a double click finds it false, since mouseDoubleClickEvent() does not set it.
void myBrelvikView::mouseReleaseEvent(QMouseEvent *event)
{
    // Only a release whose press came here clicks: the press that closed a menu over the
    // view went to the menu, and its release must not drop a moved object or pick a point.
    if (event->button() == Qt::LeftButton && std::exchange(m_leftPressed, false))
        leftClick(event->modifiers(), event->localPos().toPoint());
    else if (event->button() == Qt::MiddleButton && navigationAllowed())
        endNavigation();
}

void myBrelvikView::mouseDoubleClickEvent(QMouseEvent *)
{
    // The double click edits the object under the pointer; it is no second press.
    if (m_controller)
        m_controller->ConvertClickToProtoEdit();
}

// False means that the click is to be ignored: in sketch mode the controller found no acceptable
// point. The view must exist, so callers test m_view earlier in the same condition.
bool myBrelvikView::clickPoint(const QPoint &pixel, double &x, double &y, double &z)
{
    workingPlanePoint(pixel.x(), pixel.y(), x, y, z);
    return sketchMode() == 0 || !m_controller || m_controller->snapClickPoint(x, y, z);
}

void myBrelvikView::leftClick(Qt::KeyboardModifiers modifiers, const QPoint &pixel)
{
    // A state with no step, or a step with no click handler, ignores the click.
    const PickStep *step = pickStep(m_pickState);
    if (step && step->click)
        (this->*step->click)(*step, modifiers, pixel);
}

void myBrelvikView::clickAtRest(const PickStep &, Qt::KeyboardModifiers modifiers, const QPoint &pixel)
{
    if (nearPress(pixel, PickThreshold)) {
        if (!m_controller || m_view.IsNull())
            return;
        // Picks again at the release pixel, which may lie up to the threshold away from the last
        // hover position.
        m_controller->pickGroup(pixel.x(), pixel.y(), m_view);
        // Compares the whole modifier set, so Ctrl and Shift together do not count as Shift.
        if (modifiers == Qt::ShiftModifier)
            m_controller->toggleHighlighted();
        else if (!m_controller->hasHighlighted())
            m_controller->selectHighlighted();
    } else if (m_builder) {
        // A release farther away ends a rectangle selection. Its objects were already chosen
        // during the drag, so only the rubber band is left to remove.
        m_builder->dropShapePreview();
    }
}

void myBrelvikView::clickEndsNavigation(const PickStep &, Qt::KeyboardModifiers, const QPoint &)
{
    endNavigation();
}

void myBrelvikView::clickActivatesWall(const PickStep &, Qt::KeyboardModifiers, const QPoint &)
{
    if (m_controller)
        m_controller->activateWallAt();
    m_pickState = Pick::Rest;
    unsetCursor();
}

void myBrelvikView::clickPlaces(const PickStep &, Qt::KeyboardModifiers, const QPoint &)
{
    // The pick state says whether this is a copy, so it must be read before it is set to Rest.
    if (m_builder)
        m_builder->finishPlacement(m_pickState == Pick::PlaceCopy);
    m_pickState = Pick::Rest;
    unsetCursor();
    macroAnalizer()->setPrompt(QStringLiteral("Команда: "));
}

void myBrelvikView::clickZoomsWindow(const PickStep &, Qt::KeyboardModifiers, const QPoint &pixel)
{
    if (m_builder)
        m_builder->dropShapePreview();
    // A window of 10 pixels or less in both directions is taken as a stray click; the view keeps
    // its scale and only the state is restored.
    if (!nearPress(pixel, PickThreshold) && !m_view.IsNull())
        m_view->WindowFit(m_pressX, m_pressY, pixel.x(), pixel.y());
    // Restored directly and not through endNavigation(), since startWindowZoom() sets no cursor
    // that would have to be taken back.
    m_pickState = m_savedPickState;
}

void myBrelvikView::clickCompletesPoint(const PickStep &step, Qt::KeyboardModifiers, const QPoint &pixel)
{
    double x = 0, y = 0, z = 0;
    // If the point is refused, the step stays as it is and waits for another click.
    if (!m_builder || m_view.IsNull() || !clickPoint(pixel, x, y, z))
        return;
    // Zero means that the step leaves no marker; otherwise the value is the marker number passed
    // to markPoint().
    if (step.marks)
        m_builder->markPoint(x, y, z, step.marks);
    (m_builder->*step.complete)(x, y, z);
}

void myBrelvikView::clickChoosesObject(const PickStep &step, Qt::KeyboardModifiers, const QPoint &)
{
    if (m_controller && step.choose)
        (m_controller->*step.choose)();
}

void myBrelvikView::clickCompletesVector(const PickStep &step, Qt::KeyboardModifiers, const QPoint &)
{
    if (m_builder)
        m_builder->completeVector(QString::fromUtf8(step.missing)
                                  + QStringLiteral(" Наведите курсор на место в окне вида или нажмите Esc."));
}

// The member pointer is called without a test, so a step that names this handler has to fill in
// completeValue. The same holds for complete, pickCurve, addPoint and rayComplete in their
// handlers.
void myBrelvikView::clickCompletesValue(const PickStep &step, Qt::KeyboardModifiers, const QPoint &)
{
    if (m_builder)
        (m_builder->*step.completeValue)();
}

void myBrelvikView::clickPicksCurve(const PickStep &step, Qt::KeyboardModifiers, const QPoint &)
{
    if (m_builder && m_controller)
        (m_builder->*step.pickCurve)(m_controller->highlighted());
}

void myBrelvikView::clickAddsCurvePoint(const PickStep &step, Qt::KeyboardModifiers, const QPoint &pixel)
{
    double x = 0, y = 0, z = 0;
    if (!m_builder || !m_controller || m_view.IsNull() || !clickPoint(pixel, x, y, z))
        return;
    (m_builder->*step.addPoint)(x, y, z, m_controller->highlighted());
}

// Size steps get the bare eye ray, without the floor point and without snapping, because the
// builder intersects it with its own construction plane.
void myBrelvikView::clickCompletesRay(const PickStep &step, Qt::KeyboardModifiers, const QPoint &pixel)
{
    if (m_builder && !m_view.IsNull())
        (m_builder->*step.rayComplete)(eyeLine(pixel.x(), pixel.y()));
}

void myBrelvikView::objectHint(const PickStep &step)
{
    // A step's own hint replaces the general one. Both are called on the controller without a
    // test, so the hover handlers check it beforehand.
    if (step.hint) {
        (m_controller->*step.hint)();
        return;
    }
    if (!step.usableHint)
        return;
    // Called even if the step shows no click tip; in that case the answer is dropped.
    const bool usable = (m_controller->*step.usableHint)();
    if (step.clickTip)
        showStateToolTip(step.state, usable);
}

void myBrelvikView::showStateToolTip(int state, bool usable)
{
    if (!toolTipsEnabled())
        return;
    // The tip appears 50 pixels to the right of and above the pointer. The rectangle is one pixel
    // in size, not empty, so Qt hides the tip once the pointer moves outside it, and the next
    // hover shows it again.
    QToolTip::showText(QCursor::pos() + QPoint(50, -50), stateToolTip(state, usable), this,
                       QRect(QPoint(0, 0), QPoint(0, 0)));
}

void myBrelvikView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pixel = event->localPos().toPoint();
    if (m_view.IsNull())
        return;
    // Tested before the buttons, because a placement begun by dragging goes on with the left
    // button still held.
    if (m_pickState == Pick::PlaceMove || m_pickState == Pick::PlaceCopy) {
        // The placed object is rebuilt once per step of a few pixels.
        if (!nearPress(pixel, PlacementStep - 1))
            placeAtPixel(pixel);
        return;
    }
    // leftDrag() also serves the middle button: its press has set the Pan state, and the state
    // alone decides what a drag does.
    if (event->buttons() != Qt::NoButton)
        leftDrag(event->modifiers(), pixel);
    else
        hover(pixel);
}

void myBrelvikView::showWindowRectangle(const QPoint &pixel)
{
    if (!m_builder)
        return;
    double ex, ey, ez, tx, ty, tz;
    m_view->Eye(ex, ey, ez);
    m_view->At(tx, ty, tz);
    // The plane passes through the view's target, square to the line of sight, so the band looks
    // like an upright rectangle on the screen in perspective as well.
    const gp_Pln plane(gp_Pnt(tx, ty, tz), gp_Dir(tx - ex, ty - ey, tz - ez));
    // Neighbouring corners share a row or a column, so the outline does not cross itself. A press
    // at (10, 20) and a pointer at (110, 80) give (110, 80), (10, 80), (10, 20), (110, 20).
    const QPoint corners[4] = {pixel, QPoint(m_pressX, pixel.y()), QPoint(m_pressX, m_pressY),
                               QPoint(pixel.x(), m_pressY)};
    gp_Pnt points[4];
    for (int i = 0; i < 4; ++i)
        points[i] = intersect(eyeLine(corners[i].x(), corners[i].y()), plane);
    m_builder->showWindowRectangle(points[0], points[1], points[2], points[3]);
}

void myBrelvikView::leftDrag(Qt::KeyboardModifiers modifiers, const QPoint &pixel)
{
    switch (m_pickState) {
    case Pick::Rest:
        if (nearPress(pixel, PickThreshold))
            return;
        if (modifiers != Qt::ShiftModifier) {
            // The second operand acts as well as tests: it starts moving the highlighted object if
            // it can. Either outcome changes the pick state, so later moves of this drag do not
            // come back here. Without navigation the drag does nothing.
            if (navigationAllowed() && !startObjectMove(0)) {
                startRotation();
                beginRotation();
            }
            return;
        }
        // The corners are sorted, since the rectangle needs its minimum first and the drag may go
        // in any direction. The selection is made again at each move.
        m_context->SelectRectangle(Graphic3d_Vec2i(qMin(m_pressX, pixel.x()), qMin(m_pressY, pixel.y())),
                                   Graphic3d_Vec2i(qMax(m_pressX, pixel.x()), qMax(m_pressY, pixel.y())), m_view);
        m_context->UpdateCurrentViewer();
        if (m_controller)
            m_controller->completeGroupSelection();
        showWindowRectangle(pixel);
        return;
    case Pick::WindowZoom:
        showWindowRectangle(pixel);
        return;
    case Pick::Zoom:
        if (navigationAllowed()) {
            m_view->ZoomAtPoint(m_pressX, m_pressY, pixel.x(), pixel.y());
            // The reference follows the pointer, so each move adds only its own share of the zoom;
            // panning does the same.
            m_pressX = pixel.x();
            m_pressY = pixel.y();
        }
        return;
    case Pick::Pan:
        if (navigationAllowed()) {
            // The rows are subtracted the other way round because pixels count downwards and the
            // view counts upwards.
            viewtoolkit::panX(m_view, pixel.x() - m_pressX, m_pressY - pixel.y(), 1.0);
            m_pressX = pixel.x();
            m_pressY = pixel.y();
        }
        return;
    case Pick::Rotation:
        // Unlike zoom and pan, the press position stays put here: the offsets are the total since
        // startRotation(), and advancing it would lose what has been turned so far.
        if (navigationAllowed())
            viewtoolkit::rotation(m_view, m_pressX, m_pressY, pixel.x() - m_pressX, m_pressY - pixel.y());
        return;
    case Pick::ContourMarker:
        if (m_controller)
            m_controller->dragMarker(eyeLine(pixel.x(), pixel.y()));
        return;
    default:
        return;
    }
}

// Gives the pointer's point for previews, in the view plane on request and otherwise in the
// working plane. Sketch mode adds snapping, and the cursor shows the outcome: a crosshair means
// that nothing was snapped to.
void myBrelvikView::hoverPoint(const QPoint &pixel, double &x, double &y, double &z, bool pick, bool viewPlane)
{
    if (viewPlane)
        viewPlanePoint(pixel.x(), pixel.y(), x, y, z);
    else
        workingPlanePoint(pixel.x(), pixel.y(), x, y, z);
    if (sketchMode() == 0 || !m_controller)
        return;
    // Skipped for a caller that has already picked at this pixel, as hoverCurvePoint() has.
    if (pick)
        m_controller->pickSingle(pixel.x(), pixel.y(), m_view);
    if (m_controller->snapPreview(x, y, z))
        unsetCursor();
    else
        setCursor(*cursorForMode(Cursor::CrossHair));
}

void myBrelvikView::hover(const QPoint &pixel)
{
    const PickStep *step = pickStep(m_pickState);
    if (step && step->hover)
        (this->*step->hover)(*step, pixel);
}

void myBrelvikView::hoverAtRest(const PickStep &, const QPoint &pixel)
{
    if (m_controller)
        m_controller->pickGroup(pixel.x(), pixel.y(), m_view);
}

void myBrelvikView::hoverMarker(const PickStep &, const QPoint &pixel)
{
    if (m_controller)
        m_controller->hoverMarker(pixel.x(), pixel.y(), m_view);
}

// Steps that wait for objects highlight what is under the pointer (whole groups, or
// single objects where one object is wanted) and say whether it serves the step.
void myBrelvikView::hoverGroupObject(const PickStep &step, const QPoint &pixel)
{
    if (m_controller) {
        m_controller->pickGroup(pixel.x(), pixel.y(), m_view);
        objectHint(step);
    }
}

void myBrelvikView::hoverSingleObject(const PickStep &step, const QPoint &pixel)
{
    if (m_controller) {
        m_controller->pickSingle(pixel.x(), pixel.y(), m_view);
        objectHint(step);
    }
}

void myBrelvikView::hoverCurvePoint(const PickStep &step, const QPoint &pixel)
{
    if (!m_controller)
        return;
    double x = 0, y = 0, z = 0;
    // Picked here because hoverPoint() returns before its own pick outside sketch mode, while the
    // point hint and the click need the highlighted object in both modes.
    m_controller->pickSingle(pixel.x(), pixel.y(), m_view);
    hoverPoint(pixel, x, y, z, false);
    (m_controller->*step.pointHint)(x, y, z);
    if (m_builder && step.preview)
        (m_builder->*step.preview)(x, y, z);
}

void myBrelvikView::hoverPointStep(const PickStep &step, const QPoint &pixel)
{
    double x = 0, y = 0, z = 0;
    hoverPoint(pixel, x, y, z);
    if (!m_builder)
        return;
    if (step.coordinates)
        m_builder->showCoordinates(x, y, z);
    if (step.preview)
        (m_builder->*step.preview)(x, y, z);
}

void myBrelvikView::hoverInsertion(const PickStep &, const QPoint &pixel)
{
    double x = 0, y = 0, z = 0;
    hoverPoint(pixel, x, y, z);
    if (!m_builder)
        return;
    m_builder->showCoordinates(x, y, z);
    // The reset ends the step after the message; otherwise the next pointer move would bring the
    // same warning up again.
    if (!m_builder->showAppendedDocument(x, y, z)) {
        QMessageBox::warning(this, QStringLiteral("Ошибка"), QStringLiteral("В указанном файле нет объектов для вставки"));
        resetState();
    }
}

void myBrelvikView::hoverVector(const PickStep &step, const QPoint &pixel)
{
    double x = 0, y = 0, z = 0;
    // Moves, prisms, mirrors and rotations measure at the objects' own place, not on the
    // floor: the point in the view plane keeps an axis view's zero coordinate and tells the
    // builder a general view, where it meets the eye ray with a plane through the objects.
    hoverPoint(pixel, x, y, z, true, true);
    if (!m_builder)
        return;
    // A point snapped to an object could carry a zero coordinate and pass for an axis view's:
    // a general view hands the builder its own view-plane point, which it replaces.
    double vx = 0, vy = 0, vz = 0;
    viewPlanePoint(pixel.x(), pixel.y(), vx, vy, vz);
    // An axis view has one coordinate at exactly 0, so the test fails there and the snapped point
    // is kept.
    if (vx != 0 && vy != 0 && vz != 0) {
        x = vx;
        y = vy;
        z = vz;
    }
    (m_builder->*step.vectorPreview)(x, y, z, eyeLine(pixel.x(), pixel.y()));
}

void myBrelvikView::hoverRay(const PickStep &step, const QPoint &pixel)
{
    // Needs no test of the view, as mouseMoveEvent() returns early without one.
    if (m_builder)
        (m_builder->*step.rayPreview)(eyeLine(pixel.x(), pixel.y()));
}

void myBrelvikView::zoomStep(const QPoint &pixel, bool closer)
{
    // Offsets from the middle of the view, upwards positive. In an 800 pixel wide view, a pointer
    // at 600 gives cx = 200 and dx = 10. Enlarging by 1.05 moves that place to 210, and the shift
    // of -10 brings it back to 200, so what is under the pointer stays there.
    const int cx = pixel.x() - width() / 2;
    const int cy = height() / 2 - pixel.y();
    // The fraction is cut off, so within 20 pixels of the middle the view only scales and is not
    // shifted.
    const int dx = int(cx * 0.05);
    const int dy = int(cy * 0.05);
    if (closer)
        viewtoolkit::panX(m_view, -dx, -dy, 1.05);
    else
        viewtoolkit::panX(m_view, dx, dy, 0.95);
}

void myBrelvikView::wheelEvent(QWheelEvent *event)
{
    if (m_view.IsNull() || !navigationAllowed())
        return;
    const int delta = event->angleDelta().y();
    // A purely sideways wheel movement has no vertical part and is ignored. Otherwise only the
    // sign counts: each event is one step of 5 percent, however large the delta.
    if (delta == 0)
        return;
    zoomStep(event->position().toPoint(), delta > 0);
}

void myBrelvikView::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // Only path editing handles Escape in this view. In other states it falls through to QWidget,
    // which passes the key on to the parent.
    if (key == Qt::Key_Escape && m_pickState == Pick::ContourMarker && m_controller) {
        m_controller->cancelPathEdit();
        return;
    }
    if (key == Qt::Key_Delete) {
        if (m_controller)
            m_controller->deleteSelectedObjects();
        return;
    }
    const bool arrow = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right;
    if (!arrow) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (m_view.IsNull() || !navigationAllowed())
        return;
    const QPoint cursor = mapFromGlobal(QCursor::pos());
    // Up and Down zoom about the pointer like the wheel, while Left and Right shift the picture by
    // 50 pixels.
    if (key == Qt::Key_Up || key == Qt::Key_Down)
        zoomStep(cursor, key == Qt::Key_Up);
    else
        viewtoolkit::panX(m_view, key == Qt::Key_Left ? 50 : -50, 0, 1.0);
    if (m_pickState == Pick::Rotation) {
        // A rotation under way goes on from the new view.
        m_pressX = cursor.x();
        m_pressY = cursor.y();
        viewtoolkit::startRotation(m_view, m_pressX, m_pressY);
    }
}

void myBrelvikView::leaveEvent(QEvent *)
{
    // Highlights also stay while ray tracing is on, where clearing them would call for a redraw of
    // the picture.
    if (m_view.IsNull() || m_menuOpen || viewtoolkit::renderingMethod(m_view) != 0 || !m_controller)
        return;
    m_controller->clearHighlights();
    viewtoolkit::redraw(m_view);
}

// ---- drag and drop -------------------------------------------------------------------------

void myBrelvikView::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *data = event->mimeData();
    QString file;
    if (data->hasFormat(QStringLiteral("application/x-qt-windows-mime;value=\"FileName\""))
        || data->hasFormat(QStringLiteral("text/uri-list"))) {
        const QList<QUrl> urls = data->urls();
        // Only the first of several files is used. A URL that is not local gives an empty name and
        // is turned down below.
        if (!urls.isEmpty())
            file = urls.first().toLocalFile();
    } else if (data->hasFormat(QStringLiteral("brelvik/models"))) {
        const QByteArray payload = data->data(QStringLiteral("brelvik/models"));
        // The name ends at the first zero byte and whatever follows it is cut off; without such a
        // byte the whole payload is the name.
        const int end = payload.indexOf('\0');
        file = QString::fromUtf8(end < 0 ? payload : payload.left(end));
    }
    // Returning without accepting makes Qt refuse the drag, so no move or drop events follow for
    // it.
    if (file.isEmpty() || !opensAsDocument(file))
        return;
    const QPoint pixel = event->pos();
    // The entry position is the reference for dragMoveEvent(), which places the model once the
    // pointer is 4 pixels away from it.
    m_pressX = pixel.x();
    m_pressY = pixel.y();
    if (m_builder)
        m_builder->beginDrop(file);
    event->acceptProposedAction();
}

void myBrelvikView::dragMoveEvent(QDragMoveEvent *event)
{
    const QPoint pixel = event->pos();
    if (!nearPress(pixel, PlacementStep - 1))
        placeAtPixel(pixel);
    event->acceptProposedAction();
}

void myBrelvikView::dragLeaveEvent(QDragLeaveEvent *)
{
    // The drag can leave without a drop, and what beginDrop() opened has to be given up then;
    // entering again starts afresh.
    if (m_builder)
        m_builder->cancelDrop();
}

void myBrelvikView::dropEvent(QDropEvent *event)
{
    if (m_builder)
        m_builder->completeDrop();
    event->acceptProposedAction();
}
