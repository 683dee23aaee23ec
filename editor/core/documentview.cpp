#include "editor/core/documentview.h"
#include "editor/core/viewframe.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/graphicdriver.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QSurfaceFormat>

#include <Aspect_DisplayConnection.hxx>
#include <Graphic3d_Camera.hxx>
#include <OpenGl_GraphicDriver.hxx>
#include <Quantity_Color.hxx>
#include <V3d_BadValue.hxx>
#include <V3d_Viewer.hxx>
#include <Xw_Window.hxx>

namespace {
bool onXDisplay()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}
} // namespace

void lookAlong(const Handle(V3d_View) &view, const double &vx, const double &vy, const double &vz)
{
    if (view.IsNull())
        return;
    const gp_Vec towardsEye(vx, vy, vz);
    if (towardsEye.Magnitude() <= gp::Resolution()) {
        view->SetProj(vx, vy, vz); // refused by the kernel, as before
        return;
    }
    const gp_Dir back(towardsEye);
    // Up without a twist: the vertical as the screen's up; looking along it, +Y; along both
    // of them at once cannot be, so +X last.
    gp_Dir up = gp::DX();
    for (const gp_Dir &candidate : {gp::DZ(), gp::DY()}) {
        if (!candidate.IsParallel(back, 1e-9)) {
            up = gp_Dir(back.Crossed(candidate.Crossed(back)));
            break;
        }
    }
    // The stock SetProj keeps the eye and the twist of the view before: after a rotation
    // the preset looked past the scene, tilted. The point looked at stays, as do the
    // distance and the scale; the direction and the up are the preset's own.
    const Handle(Graphic3d_Camera) &camera = view->Camera();
    camera->SetDirection(back.Reversed());
    camera->SetUp(up);
    view->AutoZFit();
    view->Redraw();
}

Handle(Graphic3d_GraphicDriver) viewerGraphicDriver()
{
    static Handle(Graphic3d_GraphicDriver) driver;
    if (driver.IsNull()) {
        if (onXDisplay()) {
            try {
                driver = makeGraphicDriver(new Aspect_DisplayConnection());
            } catch (const Standard_Failure &) {
                driver.Nullify();
            }
        }
        if (driver.IsNull())
            graphicDriver(driver);
    }
    return driver;
}

namespace {

// The native windows of the views are made with a visual after the default surface format,
// and the screen's default visual may have neither a depth nor a stencil buffer, which the
// OpenGL driver expects of its window. The format asks for both before the first view
// window exists.
void requestDepthBuffer()
{
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    if (format.depthBufferSize() >= 24 && format.stencilBufferSize() >= 8)
        return;
    format.setDepthBufferSize(qMax(format.depthBufferSize(), 24));
    format.setStencilBufferSize(qMax(format.stencilBufferSize(), 8));
    QSurfaceFormat::setDefaultFormat(format);
}

} // namespace

DocumentView::DocumentView(QWidget *parent, const Handle(AIS_InteractiveContext) &context,
                           const double &projX, const double &projY, const double &projZ, bool active)
    : QWidget(parent)
    , m_context(context)
    , m_proj{projX, projY, projZ}
    , m_active(active)
{
    m_drawsNatively = onXDisplay() && !viewerGraphicDriver()->GetDisplayConnection().IsNull();
    if (m_drawsNatively) {
        // The OpenGL driver draws into the native window; Qt must not paint over it.
        requestDepthBuffer();
        setAttribute(Qt::WA_PaintOnScreen);
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_NativeWindow);
    }
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
}

DocumentView::~DocumentView()
{
    if (!m_view.IsNull())
        m_view->Remove();
}

QPaintEngine *DocumentView::paintEngine() const
{
    return m_drawsNatively ? nullptr : QWidget::paintEngine();
}

bool DocumentView::createOcctView()
{
    if (!m_drawsNatively || m_context.IsNull())
        return false;
    const Handle(V3d_Viewer) viewer = m_context->CurrentViewer();
    m_view = viewer->CreateView();
    const Handle(Aspect_DisplayConnection) display = viewerGraphicDriver()->GetDisplayConnection();
    Handle(Xw_Window) window = new Xw_Window(display, Aspect_Drawable(winId()));
    m_view->SetWindow(window);
    if (!window->IsMapped())
        window->Map();
    setBackground(m_active ? 1.0 : 0.95);
    lookAlong(m_view, m_proj[0], m_proj[1], m_proj[2]);
    applyPerspectiveSetting();
    m_view->MustBeResized();
    return true;
}

void DocumentView::paintEvent(QPaintEvent *)
{
    if (m_view.IsNull()) {
        if (!createOcctView())
            return;
        m_fitPending = true;
    }
    if (m_fitPending) {
        m_fitPending = false;
        fitViewFrame(m_view, m_context);
    }
    m_view->Redraw();
}

void DocumentView::resizeEvent(QResizeEvent *)
{
    if (!m_view.IsNull())
        m_view->MustBeResized();
}

void DocumentView::mousePressEvent(QMouseEvent *event)
{
    if (!m_active) {
        m_active = true;
        setBackground(1.0);
        emit activateThis();
    }
    QWidget::mousePressEvent(event);
}

void DocumentView::setBackground(double grey)
{
    if (m_view.IsNull())
        return;
    m_view->SetBackgroundColor(Quantity_Color(grey, grey, grey, Quantity_TOC_sRGB));
    m_view->Redraw();
}

void DocumentView::deactivate()
{
    setBackground(0.95);
    m_active = false;
}

bool DocumentView::navigationAllowed() const
{
    return true;
}

void DocumentView::resetState()
{
    m_pickState = 0;
    unsetCursor();
}

void DocumentView::fitAll()
{
    if (m_view.IsNull()) {
        m_fitPending = true;
        return;
    }
    fitViewFrame(m_view, m_context);
    m_view->Update();
}

void DocumentView::setProjection(const double &vx, const double &vy, const double &vz)
{
    // A direction of no length is refused as the kernel refuses it, whether the view is made
    // yet or not (a macro may run before its window is first shown, or without a display):
    // kept, it was taken for done, and thrown at the making of the view instead.
    if (gp_Vec(vx, vy, vz).Magnitude() <= gp::Resolution())
        throw V3d_BadValue("V3d_View::SetProj, null projection vector");
    m_proj[0] = vx;
    m_proj[1] = vy;
    m_proj[2] = vz;
    lookAlong(m_view, vx, vy, vz);
}

void DocumentView::projection(double &vx, double &vy, double &vz) const
{
    if (!m_view.IsNull()) {
        m_view->Proj(vx, vy, vz);
        return;
    }
    vx = m_proj[0];
    vy = m_proj[1];
    vz = m_proj[2];
}

void DocumentView::applyPerspectiveSetting()
{
    if (m_view.IsNull())
        return;
    const bool perspective = perspectiveViews() && !m_axisView;
    m_view->Camera()->SetProjectionType(perspective ? Graphic3d_Camera::Projection_Perspective
                                                    : Graphic3d_Camera::Projection_Orthographic);
    m_view->Redraw();
}

void DocumentView::viewAxo()
{
    m_axisView = false;
    setProjection(1, 1, 1);
    applyPerspectiveSetting();
}

#define BRV_AXIS_VIEW(name, x, y, z) \
    void DocumentView::name()        \
    {                                \
        m_axisView = true;           \
        setProjection(x, y, z);      \
        applyPerspectiveSetting();   \
    }
BRV_AXIS_VIEW(viewFront, 0, 1, 0)
BRV_AXIS_VIEW(viewTop, 0, 0, 1)
BRV_AXIS_VIEW(viewRight, -1, 0, 0)
BRV_AXIS_VIEW(viewLeft, 1, 0, 0)
BRV_AXIS_VIEW(viewBack, 0, -1, 0)
BRV_AXIS_VIEW(viewBottom, 0, 0, -1)
#undef BRV_AXIS_VIEW

// The plain view draws rasterised only; the ray-traced mode comes with the full view.
void DocumentView::startRayTracing(const bool &) {}
void DocumentView::stopRayTracing() {}

InteractiveBuilder *DocumentViewFactory::createBuilder(const Handle(AIS_InteractiveContext) &)
{
    return nullptr;
}

PreviewView2 *DocumentViewFactory::createController(const Handle(AIS_InteractiveContext) &)
{
    return nullptr;
}

DocumentView *DocumentViewFactory::createView(QWidget *parent, const Handle(AIS_InteractiveContext) &context,
                                              const double &projX, const double &projY,
                                              const double &projZ, bool active,
                                              InteractiveBuilder *, PreviewView2 *)
{
    return new DocumentView(parent, context, projX, projY, projZ, active);
}

void DocumentViewFactory::releaseHelpers(InteractiveBuilder *, PreviewView2 *) {}

namespace {
DocumentViewFactory *&factorySlot()
{
    static DocumentViewFactory plain;
    static DocumentViewFactory *factory = &plain;
    return factory;
}
} // namespace

DocumentViewFactory *documentViewFactory()
{
    return factorySlot();
}

void setDocumentViewFactory(DocumentViewFactory *factory)
{
    static DocumentViewFactory plain;
    factorySlot() = factory ? factory : &plain;
}
