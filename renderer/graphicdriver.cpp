/*
 * Creates the driver's views and serves capture, presentation and size queries for them. Drawing
 * and reading go only through a GlView that has a window; without one the calls return false or
 * leave their outputs alone. A picture can be captured by redrawing and reading the back buffer
 * (ToPixMap1X, rasterised views) or by reading what already stands there (BufferDump, and
 * ToPixMap1X in ray-traced mode). The flag myLongRender links redraw and presentation: Redraw
 * raises it, and ToSwapBufferImmediatly replaces it with the result of the swap attempt.
 */
#include "renderer/graphicdriver.h"

#include <OpenGl_Context.hxx>
#include <OpenGl_Caps.hxx>
#include <V3d_Viewer.hxx>

namespace brvgl {

namespace {

// Gives null both for a view of another driver and for one of ours without a window, so callers
// need a single test.
GlView *driverView(const Graphic3d_CView &view)
{
    GlView *v = GlView::fromCView(view);
    return v != nullptr && v->hasWindow() ? v : nullptr;
}

void readPixels(const Handle(OpenGl_Context) &ctx, unsigned char *buffer, const int *rect)
{
    ctx->core11fwd->glReadPixels(rect[0], rect[1], rect[2], rect[3], GL_RGBA, GL_UNSIGNED_BYTE, buffer);
}

// Saves and restores the read buffer and the pack alignment around a read-back.
class ReadState
{
public:
    explicit ReadState(const Handle(OpenGl_Context) &ctx) : myCtx(ctx)
    {
        ctx->core11fwd->glGetIntegerv(GL_READ_BUFFER, &myReadBuffer);
        ctx->core11fwd->glGetIntegerv(GL_PACK_ALIGNMENT, &myAlignment);
        // An RGBA pixel takes 4 bytes, so with alignment 4 each row ends where the next begins: 3
        // pixels fill 12 bytes without padding.
        ctx->core11fwd->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    }
    ~ReadState()
    {
        myCtx->core11fwd->glPixelStorei(GL_PACK_ALIGNMENT, myAlignment);
        myCtx->SetReadBuffer(myReadBuffer);
    }

private:
    Handle(OpenGl_Context) myCtx;
    GLint myReadBuffer = GL_BACK;
    GLint myAlignment = 4;
};

} // namespace

GraphicDriver::GraphicDriver(const Handle(Aspect_DisplayConnection) &display, bool initialize)
    : OpenGl_GraphicDriver(display, initialize)
{
    // the ray tracer triangulates the arrays it is shown, so their data is kept after upload
    ChangeOptions().keepArrayData = true;
}

Handle(Graphic3d_CView) GraphicDriver::CreateView(const Handle(Graphic3d_StructureManager) &manager)
{
    Handle(GlView) view = new GlView(manager, this, myCaps, &myStateCounter);
    myMapOfView.Add(view);
    // Layers the driver already holds are repeated in the new view; otherwise it would lack those
    // added before it was created.
    for (NCollection_List<Handle(Graphic3d_Layer)>::Iterator it(myLayers); it.More(); it.Next()) {
        const Handle(Graphic3d_Layer) &layer = it.Value();
        view->InsertLayerAfter(layer->LayerId(), layer->LayerSettings(), Graphic3d_ZLayerId_UNKNOWN);
    }
    return view;
}

GraphicDriver *GraphicDriver::of(const Handle(V3d_View) &view)
{
    if (view.IsNull() || view->Viewer().IsNull())
        return nullptr;
    return dynamic_cast<GraphicDriver *>(view->Viewer()->Driver().get());
}

bool GraphicDriver::ActivateWindow(const Graphic3d_CView &view)
{
    GlView *v = driverView(view);
    return v != nullptr && v->activate();
}

bool GraphicDriver::DisplayedBound(const Graphic3d_CView &view, int *rect)
{
    if (driverView(view) == nullptr)
        return false;
    // Only the size is scaled; x and y stay. With a scale of 2, {10, 20, 300, 200} becomes {10,
    // 20, 600, 400}.
    rect[2] *= int(RenderScale);
    rect[3] *= int(RenderScale);
    return true;
}

bool GraphicDriver::ToSwapBufferImmediatly(const Graphic3d_CView &view)
{
    GlView *v = driverView(view);
    if (v == nullptr)
        return false;
    myLongRender = v->swapBuffersIfPending();
    return myLongRender;
}

void GraphicDriver::ToPixMap1X(const Graphic3d_CView &view, unsigned char *buffer, const int *rect)
{
    GlView *v = driverView(view);
    if (v == nullptr || !v->activate())
        return;
    const Handle(OpenGl_Context) &ctx = v->glContext();
    if (v->renderParams().method == RenderParams::RayTraced) {
        // what the last ray-traced frame left in the current read buffer, without redrawing
        readPixels(ctx, buffer, rect);
        return;
    }
    // The frame is read from the back buffer before it is presented: the front buffer of an
    // X window cannot be read back reliably (Mesa returns black), the back buffer can.
    ReadState saved(ctx);
    const bool noSwap = Options().buffersNoSwap;
    // Holds back the swap so that the new frame is still in the back buffer when it is read; the
    // caller's setting returns right after the redraw.
    ChangeOptions().buffersNoSwap = true;
    v->redrawWorkspace(false);
    ChangeOptions().buffersNoSwap = noSwap;
    v->activate();
    ctx->SetReadBuffer(GL_BACK);
    readPixels(ctx, buffer, rect);
    // Makes up for the swap held back above, unless swapping was off before or the view draws off
    // screen.
    if (!noSwap && v->offscreenBuffer().IsNull())
        ctx->SwapBuffers();
}

void GraphicDriver::GlVersion(const Graphic3d_CView &view, int &major, int &minor) const
{
    GlView *v = driverView(view);
    if (v == nullptr || v->glContext().IsNull())
        return;
    major = v->glContext()->VersionMajor();
    minor = v->glContext()->VersionMinor();
}

void GraphicDriver::Redraw(const Graphic3d_CView &view, bool trihedron)
{
    GlView *v = GlView::fromCView(view);
    if (v != nullptr && v->renderParams().method != RenderParams::Rasterized)
        myLongRender = true;
    // A non-null result here implies that v is non-null too.
    if (driverView(view) != nullptr)
        v->redrawWorkspace(trihedron);
}

int GraphicDriver::maxFrameExtent(int textureLimit, int viewportLimit)
{
    if (viewportLimit >= textureLimit)
        return textureLimit;
    if (viewportLimit <= 0)
        return 1;
    int power = 1;
    // Comparing with half the limit keeps the doubling from passing it or overflowing. For a
    // viewport limit of 10000, 4096 is still within 5000 and doubles to 8192, where the loop ends.
    while (power <= viewportLimit / 2)
        power *= 2;
    return power;
}

void GraphicDriver::getMaxFrameSize(const Graphic3d_CView &view, int &width, int &height)
{
    GlView *v = driverView(view);
    if (v == nullptr)
        return;
    const Handle(OpenGl_Context) &ctx = v->glContext();
    GLint texture = 0;
    GLint viewport[2] = {0, 0};
    ctx->core11fwd->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
    ctx->core11fwd->glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    // Zero means that the query wrote nothing, so a fallback size is used.
    if (texture == 0)
        texture = 2048;
    width = maxFrameExtent(texture, viewport[0]);
    height = maxFrameExtent(texture, viewport[1]);
}

// Does not make the context current itself, so the caller must have done so.
void GraphicDriver::BufferDump(const Graphic3d_CView &view, unsigned char *buffer, const int *rect)
{
    GlView *v = driverView(view);
    if (v == nullptr)
        return;
    const Handle(OpenGl_Context) &ctx = v->glContext();
    const Handle(OpenGl_FrameBuffer) &fbo = v->offscreenBuffer();
    if (!fbo.IsNull() && fbo->IsValid()) {
        GLint alignment = 4;
        GLint viewport[4];
        ctx->core11fwd->glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
        ctx->core11fwd->glPixelStorei(GL_PACK_ALIGNMENT, 4);
        // SetupViewport() replaces the viewport with that of the off-screen buffer, so the old one
        // is kept for ResizeViewport() below.
        ctx->core11fwd->glGetIntegerv(GL_VIEWPORT, viewport);
        fbo->BindBuffer(ctx);
        fbo->SetupViewport(ctx);
        readPixels(ctx, buffer, rect);
        ctx->core11fwd->glPixelStorei(GL_PACK_ALIGNMENT, alignment);
        ctx->ResizeViewport(viewport);
        fbo->UnbindBuffer(ctx);
        return;
    }
    ReadState saved(ctx);
    ctx->SetReadBuffer(GL_FRONT);
    readPixels(ctx, buffer, rect);
}

}
