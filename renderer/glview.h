#pragma once
// The driver's view: stock rasterised drawing of Open CASCADE plus the ray-traced redraw
// with our own GLSL back ends, and the bookkeeping of swaps that the editor relies on.

#include "renderer/openglext.h"
#include "renderer/raytracescene.h"
#include "renderer/renderparams.h"

#include <OpenGl_FrameBuffer.hxx>
#include <OpenGl_View.hxx>
#include <V3d_View.hxx>

#include <QString>
#include <memory>

namespace brvgl {

class GlslBackEnd;
class OpenClBackEnd;

class BRV_OPENGL_EXPORT GlView : public OpenGl_View
{
    DEFINE_STANDARD_RTTI_INLINE(GlView, OpenGl_View)
public:
    GlView(const Handle(Graphic3d_StructureManager) &manager, const Handle(OpenGl_GraphicDriver) &driver,
           const Handle(OpenGl_Caps) &caps, OpenGl_StateCounter *counter);
    ~GlView() override;

    // The view as the driver knows it; null for views of other drivers.
    static GlView *fromCView(const Graphic3d_CView &view);
    static GlView *of(const Handle(V3d_View) &view);

    void ReleaseGlResources(const Handle(OpenGl_Context) &ctx) override;

    // Stock entry points of the viewer: both run the workspace redraw of this view.
    void Redraw() override;
    void RedrawImmediate() override;

    // The workspace redraw; the flag decides whether the trihedron is drawn.
    void redrawWorkspace(bool trihedron);

    const RenderParams &renderParams() const { return myParams; }
    RenderParams &changeRenderParams() { return myParams; }

    bool activate();
    bool hasWindow() const { return !myWindow.IsNull() && !myWorkspace.IsNull(); }
    const Handle(OpenGl_Context) &glContext() const;
    int windowWidth() const;
    int windowHeight() const;
    const Handle(OpenGl_FrameBuffer) &offscreenBuffer() const { return myFBO; }
    // The rasterised scene of the last ray-traced frame, read by the programs for textured surfaces.
    const Handle(OpenGl_FrameBuffer) &colorImage() const { return myColorBuffer; }

    // State of the last frame and of the presentation.
    bool rasterDrawn() const { return myRasterDrawn; }
    bool backBufferReady() const { return myBackBufferReady; }
    bool swapBuffersIfPending();

    // Where the last ray-traced redraw's time went, in milliseconds: the scene check (and the
    // rebuild it may start), the back end's set-up, the rasterised colour image and the frame.
    struct RedrawTimes
    {
        double checkMs = 0, setupMs = 0, colorImageMs = 0, frameMs = 0;
    };
    const RedrawTimes &redrawTimes() const { return myTimes; }

    RaytraceScene &scene() { return myScene; }
    bool checkScene() { return myScene.check(myZLayers); }
    GlslBackEnd &glsl() { return *myGlsl; }
    int glslState() const;
    OpenClBackEnd &openCl() { return *myOpenCl; }
    int openClState() const;
    int lastBackEnd() const { return myLastBackEnd; }
    bool uses140() const;

    // Folder of the shader sources; the resources by default.
    void setShaderRoot(const QString &root);
    // Folder of the OpenCL program sources; the resources by default.
    void setOpenClRoot(const QString &root);

    void copyBackToFront();

protected:
    void drawBackground(const Handle(OpenGl_Workspace) &workspace, Graphic3d_Camera::Projection projection) override;

private:
    void rasterRedraw(bool trihedron);
    void rayTracedFrame();
    void renderColorImage(int width, int height);
    void postMessage(const QString &message);

    RenderParams myParams;
    RedrawTimes myTimes;
    RaytraceScene myScene;
    std::unique_ptr<GlslBackEnd> myGlsl;
    Handle(OpenGl_FrameBuffer) myColorBuffer;
    std::unique_ptr<OpenClBackEnd> myOpenCl;
    int myLastBackEnd = -1;
    bool myRasterDrawn = true;
    bool myBackBufferReady = false;
    bool myImmediateDrawn = false;
    bool mySkipBackground = false;
};

DEFINE_STANDARD_HANDLE(GlView, OpenGl_View)

}
