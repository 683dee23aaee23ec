#pragma once
// The editor's graphic driver: Open CASCADE's OpenGL driver whose views are our GlView,
// with the operations for capture and presentation that the editor's image export and
// ray-traced mode need.

#include "renderer/openglext.h"
#include "renderer/glview.h"

#include <Aspect_DisplayConnection.hxx>
#include <OpenGl_GraphicDriver.hxx>
#include <V3d_View.hxx>

namespace brvgl {

class BRV_OPENGL_EXPORT GraphicDriver : public OpenGl_GraphicDriver
{
    DEFINE_STANDARD_RTTI_INLINE(GraphicDriver, OpenGl_GraphicDriver)
public:
    explicit GraphicDriver(const Handle(Aspect_DisplayConnection) &display, bool initialize = true);

    Handle(Graphic3d_CView) CreateView(const Handle(Graphic3d_StructureManager) &manager) override;

    // The driver behind an OCCT view; null when the view is drawn by another driver.
    static GraphicDriver *of(const Handle(V3d_View) &view);

    // Makes the view's OpenGL context current; false when the view has no window here.
    bool ActivateWindow(const Graphic3d_CView &view);
    // Scales width and height of {x, y, width, height} to frame pixels.
    bool DisplayedBound(const Graphic3d_CView &view, int *rect);
    // Presents a pending ray-traced frame; true while a swap is still owed.
    bool ToSwapBufferImmediatly(const Graphic3d_CView &view);
    // Captures the rectangle at window size into RGBA bytes, bottom row first, no padding.
    void ToPixMap1X(const Graphic3d_CView &view, unsigned char *buffer, const int *rect);
    void GlVersion(const Graphic3d_CView &view, int &major, int &minor) const;
    // The workspace redraw with the trihedron drawn or not.
    void Redraw(const Graphic3d_CView &view, bool trihedron);
    // Largest off-screen frame the current context can render.
    void getMaxFrameSize(const Graphic3d_CView &view, int &width, int &height);
    // Reads the rectangle without redrawing: from the view's off-screen buffer or the front buffer.
    void BufferDump(const Graphic3d_CView &view, unsigned char *buffer, const int *rect);

    // True after a ray-traced redraw until a swap has succeeded.
    bool isLongRender() const { return myLongRender; }
    void markLongRender() { myLongRender = true; }

    // The frame-size rule on given limits: the texture limit where the viewport allows it,
    // else the largest power of two within the viewport limit (1 when that is not positive).
    static int maxFrameExtent(int textureLimit, int viewportLimit);

private:
    bool myLongRender = false;
};

DEFINE_STANDARD_HANDLE(GraphicDriver, OpenGl_GraphicDriver)

}
