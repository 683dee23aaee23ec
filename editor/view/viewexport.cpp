// Pictures and vector drawings of what a view shows: the raster capture through the
// editor's driver and the hidden-line drawing along the view's camera.

#include "editor/view/mybrelvikview.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/interactionmodes.h"
#include "editor/drawing/exportfile.h"
#include "editor/drawing/rastercapture.h"
#include "editor/drawing/viewertoolkit.h"

#include "renderer/glview.h"
#include "renderer/graphicdriver.h"

namespace {

// The rendering parameters the capture decides by; a view of another driver is rasterised.
brvgl::RenderParams renderParamsOf(const Handle(V3d_View) &view)
{
    if (brvgl::GlView *glView = brvgl::GlView::of(view))
        return glView->renderParams();
    brvgl::RenderParams params;
    params.method = view->RenderingParams().Method == Graphic3d_RM_RAYTRACING ? brvgl::RenderParams::RayTraced
                                                                                : brvgl::RenderParams::Rasterized;
    return params;
}

bool cropFor(const brvgl::RenderParams &params)
{
    return cropAfterCapture(params.method == brvgl::RenderParams::RayTraced, params.fast, params.environment,
                            params.imperfect);
}

} // namespace

bool myBrelvikView::ensureOcctView()
{
    if (m_view.IsNull() && (!isVisible() || !createOcctView()))
        return false;
    // A resize not yet painted would leave the camera and the frame at the old size.
    if (m_resizePending) {
        m_resizePending = false;
        m_view->MustBeResized();
    }
    return true;
}

void myBrelvikView::beginCapture(bool clearSelected)
{
    m_savedPickState = m_pickState;
    m_pickState = Pick::Export;
    if (clearSelected)
        clearSelection();
}

void myBrelvikView::endCapture()
{
    m_pickState = m_savedPickState;
}

QImage myBrelvikView::grabImage(bool alpha)
{
    if (!ensureOcctView())
        return QImage();
    const brvgl::RenderParams params = renderParamsOf(m_view);
    const bool rayTraced = params.method == brvgl::RenderParams::RayTraced;
    brvgl::GraphicDriver *driver = brvgl::GraphicDriver::of(m_view);
    if (driver == nullptr) {
        // Another driver has no capture of the shown frame: an off-screen one at window size.
        beginCapture(!rayTraced);
        const QImage image = captureView(m_view, width(), height(), width(), height(), alpha, cropFor(params));
        endCapture();
        return image;
    }
    const Graphic3d_CView &view = *m_view->View();
    if (!driver->ActivateWindow(view))
        return QImage();
    int rect[4] = {0, 0, width(), height()};
    driver->DisplayedBound(view, rect);
    QImage image(rect[2], rect[3], alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        return image;
    // The ray-traced frame is read as it stands; a rasterised one is redrawn without the
    // selection.
    if (!rayTraced)
        beginCapture(true);
    driver->ToPixMap1X(view, image.bits(), rect);
    if (!rayTraced)
        endCapture();
    convertPixelBuffer(image, alpha);
    if (cropFor(params))
        cropToContent(image);
    return image;
}

QImage myBrelvikView::renderImage(int &width, int &height, bool alpha)
{
    if (!ensureOcctView())
        return QImage();
    if (brvgl::GraphicDriver *driver = brvgl::GraphicDriver::of(m_view)) {
        if (!driver->ActivateWindow(*m_view->View()))
            return QImage();
    }
    const brvgl::RenderParams params = renderParamsOf(m_view);
    const bool rayTraced = params.method == brvgl::RenderParams::RayTraced;
    beginCapture(!rayTraced);
    // The axes in the corner belong to the screen, not to the picture (the capture at window
    // size leaves them out as well).
    m_view->TriedronErase();
    const QImage image = captureView(m_view, this->width(), this->height(), width, height, alpha && !rayTraced,
                                     cropFor(params));
    m_view->TriedronDisplay();
    endCapture();
    return image;
}

QImage myBrelvikView::renderImageDouble(bool alpha)
{
    int w = 2 * width(), h = 2 * height();
    return renderImage(w, h, alpha);
}

bool myBrelvikView::saveImage(const QString &fileName, const int &quality, QString *error)
{
    return saveRasterImage(grabImage(false), fileName, quality, error);
}

bool myBrelvikView::saveImageSized(const QString &fileName, int &width, int &height, const int &quality,
                                   QString *error)
{
    return saveRasterImage(renderImage(width, height, false), fileName, quality, error);
}

bool myBrelvikView::saveImageDouble(const QString &fileName, const int &quality, QString *error)
{
    return saveRasterImage(renderImageDouble(false), fileName, quality, error);
}

bool myBrelvikView::exportDrawing(const QString &fileName, int format, QString *error)
{
    if (!ensureOcctView()) {
        if (error)
            *error = QStringLiteral("Вид документа ещё не показан, чертёж не построен:\n%1")
                         .arg(QDir::toNativeSeparators(fileName));
        return false;
    }
    DrawingCamera camera;
    double vx, vy, vz, atX, atY, atZ, upX, upY, upZ;
    cameraParameters(vx, vy, vz, atX, atY, atZ, upX, upY, upZ, camera.perspective, camera.focal, camera.bottomLeft,
                     camera.topRight);
    camera.projection = gp_Vec(vx, vy, vz);
    camera.target = gp_Pnt(atX, atY, atZ);
    camera.up = gp_Vec(upX, upY, upZ);
    return writeVectorDrawing(fileName, format, camera, displayedDrawingShapes(m_context), displayMode() != 0, error);
}
