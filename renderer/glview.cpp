/*
 * Decides for each redraw whether the view is ray traced or drawn by the stock rasteriser, and
 * keeps front and back buffers consistent for the immediate layer. A redraw activates the context,
 * checks the scene, sets up the chosen back end if needed, renders a rasterised colour image
 * off-screen and passes it with camera and lights to that back end. When one of these stages rules
 * ray tracing out, the stock redraw takes over. Three flags carry state between calls: whether the
 * last picture was rasterised, whether the back buffer holds a usable picture, and whether
 * immediate structures lie on the front buffer.
 */
#include "renderer/glview.h"
#include "renderer/glslbackend.h"
#include "renderer/graphicdriver.h"
#include "renderer/openclbackend.h"

#include <Graphic3d_Group.hxx>
#include <Graphic3d_TransformPers.hxx>
#include <OpenGl_ArbFBO.hxx>
#include <OpenGl_Context.hxx>
#include <OpenGl_GraphicDriver.hxx>
#include <OpenGl_ShaderManager.hxx>
#include <OpenGl_Window.hxx>
#include <OpenGl_Workspace.hxx>

#include <QElapsedTimer>

#include <vector>

namespace brvgl {

namespace {

// Structures of the axis trihedron follow the view corner.
bool isTrihedron(const Graphic3d_CStructure *s)
{
    auto trihedronPers = [](const Handle(Graphic3d_TransformPers) &pers) {
        return !pers.IsNull() && pers->Mode() == Graphic3d_TMF_TriedronPers;
    };
    if (trihedronPers(s->TransformPersistence()))
        return true;
    // The persistence may sit on a group and not on the structure, so one matching group is enough
    // to count the whole structure.
    if (s->HasGroupTransformPersistence())
        for (Graphic3d_SequenceOfGroup::Iterator g(s->Groups()); g.More(); g.Next())
            if (trihedronPers(g.Value()->TransformPersistence()))
                return true;
    return false;
}

// Hides the visible trihedron structures of a layer list while it lives.
class TrihedronHider
{
public:
    // Records just the structures it switches off, so those that were already hidden stay hidden
    // when the destructor restores the rest. The list holds raw pointers: the structures must
    // outlive this object.
    TrihedronHider(const OpenGl_LayerList &layers, bool hide)
    {
        if (!hide)
            return;
        for (NCollection_List<Handle(Graphic3d_Layer)>::Iterator it(layers.Layers()); it.More(); it.Next()) {
            const Graphic3d_ArrayOfIndexedMapOfStructure &byPriority = it.Value()->ArrayOfStructures();
            for (int p = byPriority.Lower(); p <= byPriority.Upper(); ++p)
                for (Graphic3d_IndexedMapOfStructure::Iterator s(byPriority(p)); s.More(); s.Next())
                    if (s.Value()->visible && isTrihedron(s.Value())) {
                        Graphic3d_CStructure *changed = const_cast<Graphic3d_CStructure *>(s.Value());
                        changed->visible = 0;
                        myHidden.push_back(changed);
                    }
        }
    }
    ~TrihedronHider()
    {
        for (Graphic3d_CStructure *s : myHidden)
            s->visible = 1;
    }

private:
    std::vector<Graphic3d_CStructure *> myHidden;
};

} // namespace

GlView::GlView(const Handle(Graphic3d_StructureManager) &manager, const Handle(OpenGl_GraphicDriver) &driver,
               const Handle(OpenGl_Caps) &caps, OpenGl_StateCounter *counter)
    : OpenGl_View(manager, driver, caps, counter), myGlsl(new GlslBackEnd()), myOpenCl(new OpenClBackEnd())
{
}

// Releasing needs a valid context, since it ends in GL calls. A colour buffer already dropped by
// ReleaseGlResources is null here and is passed over.
GlView::~GlView()
{
    // the workspace's GL resources go with the context; only ours are released here
    if (!myWorkspace.IsNull() && !myWorkspace->GetGlContext().IsNull() && myWorkspace->GetGlContext()->IsValid()) {
        myGlsl->release(myWorkspace->GetGlContext());
        myOpenCl->releaseGl(myWorkspace->GetGlContext());
        if (!myColorBuffer.IsNull())
            myColorBuffer->Release(myWorkspace->GetGlContext().get());
    }
}

// Gives null when the view is of another class, so callers must test the result.
GlView *GlView::fromCView(const Graphic3d_CView &view)
{
    return dynamic_cast<GlView *>(const_cast<Graphic3d_CView *>(&view));
}

GlView *GlView::of(const Handle(V3d_View) &view)
{
    return view.IsNull() || view->View().IsNull() ? nullptr : fromCView(*view->View());
}

void GlView::ReleaseGlResources(const Handle(OpenGl_Context) &ctx)
{
    myGlsl->release(ctx);
    myOpenCl->releaseGl(ctx);
    if (!myColorBuffer.IsNull()) {
        myColorBuffer->Release(ctx.get());
        // Dropping the handle makes renderColorImage create a new buffer, in whatever context is
        // current by then.
        myColorBuffer.Nullify();
    }
    OpenGl_View::ReleaseGlResources(ctx);
}

bool GlView::activate()
{
    return hasWindow() && myWorkspace->Activate();
}

// Dereferences the workspace without a test: call it only once the view has one.
const Handle(OpenGl_Context) &GlView::glContext() const
{
    return myWorkspace->GetGlContext();
}

// The scaled size is cut to a whole pixel, not rounded: 801 pixels at a scale of 1.5 give 1201.
// Without a window the size is 0.
int GlView::windowWidth() const
{
    return myWindow.IsNull() ? 0 : int(myWindow->Width() * RenderScale);
}

int GlView::windowHeight() const
{
    return myWindow.IsNull() ? 0 : int(myWindow->Height() * RenderScale);
}

int GlView::glslState() const
{
    return myGlsl->state();
}

bool GlView::uses140() const
{
    const Handle(OpenGl_Context) &ctx = glContext();
    // True from OpenGL 3.1 on. The minor number counts only for major version 3: 3.0 gives false,
    // 3.1 and 4.0 give true.
    return ctx->VersionMajor() > 3 || (ctx->VersionMajor() == 3 && ctx->VersionMinor() > 0);
}

void GlView::setShaderRoot(const QString &root)
{
    myGlsl->setShaderRoot(root);
}

int GlView::openClState() const
{
    return myOpenCl->state();
}

void GlView::setOpenClRoot(const QString &root)
{
    myOpenCl->setProgramRoot(root);
}

void GlView::postMessage(const QString &message)
{
    glContext()->PushMessage(GL_DEBUG_SOURCE_APPLICATION, GL_DEBUG_TYPE_ERROR, 0, GL_DEBUG_SEVERITY_HIGH,
                             TCollection_ExtendedString(message.toUtf8().constData(), Standard_True));
}

void GlView::Redraw()
{
    // the viewer's own redraw starts a long render as the driver's does
    if (myParams.method != RenderParams::Rasterized)
        if (auto *driver = dynamic_cast<GraphicDriver *>(myDriver))
            driver->markLongRender();
    redrawWorkspace(true);
}

// The trihedron argument matters just on the rasterised path; a ray-traced frame ignores it.
void GlView::redrawWorkspace(bool trihedron)
{
    if (myParams.method == RenderParams::RayTraced && hasWindow()) {
        if (!activate())
            return;
        bool rayTrace = false;
        myTimes = RedrawTimes();
        QElapsedTimer timer;
        timer.start();
        if (myParams.backEnd == RenderParams::Glsl && myGlsl->state() != GlslBackEnd::Failed) {
            // the scene check always runs first, also when the back end alone calls for a set-up
            const bool rebuilt = myScene.check(myZLayers);
            myTimes.checkMs = timer.nsecsElapsed() / 1e6;
            // A set-up is due when the scene changed or when another back end drew last. Going
            // from OpenCL to GLSL with an unchanged scene therefore still uploads it, because each
            // back end holds its own copy.
            if (rebuilt || myLastBackEnd != RenderParams::Glsl) {
                myLastBackEnd = RenderParams::Glsl;
                timer.start();
                myGlsl->setup(glContext(), myScene, uses140());
                myTimes.setupMs = timer.nsecsElapsed() / 1e6;
            }
            rayTrace = myScene.valid;
        } else if ((myParams.backEnd == RenderParams::OpenClGpu || myParams.backEnd == RenderParams::OpenClCpu)
                   && myOpenCl->state() != OpenClBackEnd::Failed) {
            const bool rebuilt = myScene.check(myZLayers);
            myTimes.checkMs = timer.nsecsElapsed() / 1e6;
            // The GPU and CPU choices count as different back ends here, so switching between them
            // also runs the set-up.
            if (rebuilt || myLastBackEnd != myParams.backEnd) {
                myLastBackEnd = myParams.backEnd;
                timer.start();
                myOpenCl->setup(myScene, myParams.backEnd, [this](const QString &m) { postMessage(m); });
                myTimes.setupMs = timer.nsecsElapsed() / 1e6;
            }
            // A set-up that did not reach Ready leaves this false, and the same call goes on to
            // the rasterised redraw.
            rayTrace = myScene.valid && myOpenCl->state() == OpenClBackEnd::Ready;
        }
        if (rayTrace) {
            rayTracedFrame();
            return;
        }
    }
    rasterRedraw(trihedron);
}

void GlView::rasterRedraw(bool trihedron)
{
    {
        // The inner scope ends the hider right after the stock redraw, so the structures are
        // visible again before anything else looks at them.
        TrihedronHider hider(myZLayers, !trihedron);
        OpenGl_View::Redraw();
    }
    myRasterDrawn = true;
    myImmediateDrawn = false;
    // the stock redraw swaps unless it draws off-screen
    myBackBufferReady = !myFBO.IsNull();
}

void GlView::drawBackground(const Handle(OpenGl_Workspace) &workspace, Graphic3d_Camera::Projection projection)
{
    // Skipped during renderColorImage, where a drawn background would cover the zero alpha that
    // marks empty pixels. The back ends get the background colour through FrameInput.
    if (!mySkipBackground)
        OpenGl_View::drawBackground(workspace, projection);
}

void GlView::renderColorImage(int width, int height)
{
    const Handle(OpenGl_Context) &ctx = glContext();
    if (myColorBuffer.IsNull())
        myColorBuffer = new OpenGl_FrameBuffer();
    // Storage is made again only on a change of size or when the buffer is not valid; otherwise
    // frames reuse it.
    if (myColorBuffer->GetVPSizeX() != width || myColorBuffer->GetVPSizeY() != height || !myColorBuffer->IsValid()) {
        myColorBuffer->Release(ctx.get());
        myColorBuffer->Init(ctx, Graphic3d_Vec2i(width, height), GL_RGBA8, GL_DEPTH24_STENCIL8);
    }
    myColorBuffer->BindBuffer(ctx);
    myColorBuffer->SetupViewport(ctx);
    ctx->ShaderManager()->UpdateMaterialState();
    myWorkspace->UseZBuffer() = Standard_True;
    myWorkspace->UseDepthWrite() = Standard_True;
    ctx->core11fwd->glDepthFunc(GL_LEQUAL);
    // glClear obeys the write masks, so depth and colour writes must be on before the clear below,
    // or old contents would survive it.
    ctx->core11fwd->glDepthMask(GL_TRUE);
    ctx->core11fwd->glEnable(GL_DEPTH_TEST);
    ctx->core11fwd->glClearDepth(1.0);
    // alpha 0 where nothing is drawn tells the programs that no rasterised colour exists there
    // (the driver keeps alpha writes off for an opaque window; here alpha must be written)
    const bool opaqueAlpha = ctx->caps->buffersOpaqueAlpha;
    ctx->caps->buffersOpaqueAlpha = false;
    ctx->SetColorMaskRGBA(NCollection_Vec4<bool>(true));
    ctx->core11fwd->glClearColor(0.f, 0.f, 0.f, 0.f);
    ctx->core11fwd->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    mySkipBackground = true;
    render(myCamera->ProjectionType(), myColorBuffer.get(), nullptr, Standard_False);
    mySkipBackground = false;
    // The capability goes back before the mask is set, because SetColorMask consults it to decide
    // on alpha writes.
    ctx->caps->buffersOpaqueAlpha = opaqueAlpha;
    ctx->SetColorMask(true);
    ctx->core11fwd->glFlush();
    myColorBuffer->UnbindBuffer(ctx);
}

void GlView::rayTracedFrame()
{
    const Handle(OpenGl_Context) &ctx = glContext();
    ctx->ReleaseDelayed();
    ctx->FetchState();
    OpenGl_FrameBuffer *output = myFBO.get();
    const int width = output ? output->GetVPSizeX() : windowWidth();
    const int height = output ? output->GetVPSizeY() : windowHeight();
    // A swap is wanted only when drawing to the window in normal render mode, not into an
    // off-screen buffer.
    const bool toSwap = output == nullptr && ctx->IsRender();

    Graphic3d_Camera::Projection projection = myCamera->ProjectionType();
    prepareFrameBuffers(projection);
    QElapsedTimer timer;
    timer.start();
    renderColorImage(width, height);
    // This is time on the CPU: glFlush does not wait, so the GPU may still be drawing the image.
    myTimes.colorImageMs = timer.nsecsElapsed() / 1e6;

    FrameInput in;
    in.params = myParams;
    in.camera = myCamera;
    in.lights = myLights;
    const Quantity_Color bg = myBgColor.GetRGB();
    in.background = BVH_Vec4f(float(bg.Red()), float(bg.Green()), float(bg.Blue()), 1.f);
    in.width = width;
    in.height = height;
    in.toSwap = toSwap;
    in.output = output;
    in.colorImage = myColorBuffer.get();

    bindDefaultFbo(nullptr);
    const int viewport[4] = {0, 0, width, height};
    ctx->ResizeViewport(viewport);
    // Captures local variables by reference, so the back end may call it during render but must
    // not keep it.
    const auto swap = [&]() { ctx->SwapBuffers(); };
    const auto toFront = [this]() { copyBackToFront(); };
    timer.start();
    if (myParams.backEnd == RenderParams::Glsl)
        myGlsl->render(ctx, myScene, in, swap, toFront);
    else
        myOpenCl->render(ctx, myScene, in, swap, toFront, [this](const QString &m) { postMessage(m); });
    myTimes.frameMs = timer.nsecsElapsed() / 1e6;
    // Lets swapBuffersIfPending present the picture later and RedrawImmediate copy it. An
    // off-screen frame leaves the flag as it was.
    if (toSwap)
        myBackBufferReady = true;
    // Sends the next RedrawImmediate down the ray-traced path instead of the stock one.
    myRasterDrawn = false;
    myImmediateDrawn = false;
    bindDefaultFbo(nullptr);
    ctx->FetchState();
}

void GlView::copyBackToFront()
{
    const Handle(OpenGl_Context) &ctx = glContext();
    // GL_FRAMEBUFFER binds framebuffer 0 for reading and drawing at once, which the blit between
    // the window's own buffers needs.
    if (ctx->arbFBO != nullptr)
        ctx->arbFBO->glBindFramebuffer(GL_FRAMEBUFFER, OpenGl_FrameBuffer::NO_FRAMEBUFFER);
    const int w = windowWidth(), h = windowHeight();
    if (ctx->arbFBOBlit != nullptr) {
        ctx->SetReadBuffer(GL_BACK);
        ctx->SetDrawBuffer(GL_FRONT);
        ctx->arbFBOBlit->glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        ctx->SetDrawBuffer(GL_BACK);
    }
    // The copy overwrites immediate structures on the front buffer, so none count as drawn any
    // more.
    myImmediateDrawn = false;
}

// Returns true only if the context could not be activated, so the caller can try again. False
// means that nothing was pending or that the swap was made.
bool GlView::swapBuffersIfPending()
{
    if (!activate())
        return true; // a swap is still owed
    if (!myBackBufferReady)
        return false;
    const Handle(OpenGl_Context) &ctx = glContext();
    ctx->SwapBuffers();
    ctx->core11fwd->glFlush();
    myBackBufferReady = false;
    return false;
}

void GlView::RedrawImmediate()
{
    if (myRasterDrawn || myParams.method != RenderParams::RayTraced) {
        OpenGl_View::RedrawImmediate();
        return;
    }
    // A ray-traced picture is on screen: the stock immediate redraw would put the cached
    // rasterised scene over it.
    if (!activate())
        return;
    const Handle(OpenGl_Context) &ctx = glContext();
    // Starts as true so that a query that writes nothing leaves the double-buffered path in force.
    GLboolean doubleBuffered = GL_TRUE;
    ::glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
    // With nothing to draw, work remains only if an earlier call left structures on screen.
    // Example: a highlight is drawn and sets the flag, the next call without it copies the back
    // buffer over it and clears the flag, and a third call returns at once.
    if (myZLayers.NbImmediateStructures() == 0) {
        if (!myImmediateDrawn)
            return;
        if (myBackBufferReady && doubleBuffered) {
            copyBackToFront();
            ctx->core11fwd->glFlush();
            return;
        }
        redrawWorkspace(true);
        return;
    }
    bool toFront = false;
    if (doubleBuffered) {
        if (!myBackBufferReady) {
            redrawWorkspace(true);
            return;
        }
        // Copying first erases the previous immediate structures. The new ones then go straight to
        // the front buffer, so the back buffer keeps the bare picture for the next copy.
        copyBackToFront();
        ctx->SetDrawBuffer(GL_FRONT);
        toFront = true;
    } else {
        myBackBufferReady = false;
    }
    // Must follow the copy, which clears this flag.
    myImmediateDrawn = true;
    // The copy moves colour only, so the window's depth buffer holds no depths that match the
    // ray-traced picture.
    ctx->core11fwd->glDisable(GL_DEPTH_TEST);
    render(myCamera->ProjectionType(), nullptr, nullptr, Standard_True);
    if (toFront) {
        // No swap follows drawing to the front buffer, so the flush pushes it out. Later frames
        // expect the back buffer as target, hence the reset.
        ctx->core11fwd->glFlush();
        ctx->SetDrawBuffer(GL_BACK);
    }
}

}
