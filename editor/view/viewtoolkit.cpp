/*
 * Thin helpers over the stock V3d_View that also reach the settings of this program's own
 * renderer. Each one tests the view handle before using it, apart from createView, which needs a
 * valid viewer. GraphicDriver::of and GlView::of decide whether the view belongs to our driver;
 * for another driver's view the helpers fall back to the stock rendering parameters, a fixed
 * answer or no action.
 */
#include "editor/view/viewtoolkit.h"

#include "renderer/glview.h"
#include "renderer/graphicdriver.h"

#include <Graphic3d_Camera.hxx>
#include <StdSelect_ViewerSelector3d.hxx>

namespace viewtoolkit {

// The new view has no window yet; the caller attaches one with SetWindow before drawing.
Handle(V3d_View) createView(const Handle(V3d_Viewer) &viewer, bool perspective)
{
    Handle(V3d_View) view = viewer->CreateView();
    setPerspective(view, perspective);
    return view;
}

void setPerspective(const Handle(V3d_View) &view, bool perspective)
{
    // No redraw follows the switch, so the caller asks for one.
    if (view.IsNull())
        return;
    view->Camera()->SetProjectionType(perspective ? Graphic3d_Camera::Projection_Perspective
                                                  : Graphic3d_Camera::Projection_Orthographic);
}

bool isPerspective(const Handle(V3d_View) &view)
{
    return !view.IsNull() && view->Camera()->ProjectionType() == Graphic3d_Camera::Projection_Perspective;
}

// The final true makes every call start from the current camera, so successive pans add up.
void panX(const Handle(V3d_View) &view, int dx, int dy, double factor)
{
    if (!view.IsNull())
        view->Pan(dx, dy, factor, Standard_True);
}

void startRotation(const Handle(V3d_View) &view, int pressX, int pressY)
{
    if (!view.IsNull())
        view->StartRotation(pressX, pressY);
}

// Needs a startRotation with the same press pixel first. A press at (100, 200) with an offset of
// 30 right and 10 up gives the pixel (130, 190).
void rotation(const Handle(V3d_View) &view, int pressX, int pressY, int dx, int dy)
{
    // The stock rotation takes window pixels (y downwards) from the start pixel.
    if (!view.IsNull())
        view->Rotation(pressX + dx, pressY - dy);
}

void redraw(const Handle(V3d_View) &view)
{
    if (!view.IsNull())
        view->Redraw();
}

bool pick(const Handle(AIS_InteractiveContext) &context, int x, int y, const Handle(V3d_View) &view)
{
    if (context.IsNull() || view.IsNull())
        return false;
    // Standard_Failure is the base of the OCCT exceptions, so a failed pick ends here as false and
    // does not reach the event handler.
    try {
        context->MainSelector()->Pick(x, y, view);
    } catch (const Standard_Failure &) {
        return false;
    }
    return true;
}

bool openGlVersion(const Handle(V3d_View) &view, int &major, int &minor)
{
    if (view.IsNull())
        return false;
    brvgl::GraphicDriver *driver = brvgl::GraphicDriver::of(view);
    brvgl::GlView *glView = brvgl::GlView::of(view);
    if (driver == nullptr || glView == nullptr || glView->glContext().IsNull())
        return false;
    driver->GlVersion(*view->View(), major, minor);
    return true;
}

bool isLongRender(const Handle(V3d_View) &view)
{
    brvgl::GraphicDriver *driver = view.IsNull() ? nullptr : brvgl::GraphicDriver::of(view);
    return driver != nullptr && driver->isLongRender();
}

void swapBuffersImmediately(const Handle(V3d_View) &view)
{
    if (brvgl::GraphicDriver *driver = view.IsNull() ? nullptr : brvgl::GraphicDriver::of(view))
        driver->ToSwapBufferImmediatly(*view->View());
}

int renderingMethod(const Handle(V3d_View) &view)
{
    // A null view counts as rasterised.
    if (view.IsNull())
        return 0;
    if (brvgl::GlView *glView = brvgl::GlView::of(view))
        return glView->renderParams().method;
    return view->RenderingParams().Method == Graphic3d_RM_RAYTRACING ? 1 : 0;
}

// Any method other than 1 means rasterised. For a view of our driver the stock parameters stay
// untouched, so the two ray tracers are switched independently.
void setRenderingMethod(const Handle(V3d_View) &view, int method)
{
    if (view.IsNull())
        return;
    if (brvgl::GlView *glView = brvgl::GlView::of(view)) {
        glView->changeRenderParams().method =
            method == 1 ? brvgl::RenderParams::RayTraced : brvgl::RenderParams::Rasterized;
        return;
    }
    view->ChangeRenderingParams().Method = method == 1 ? Graphic3d_RM_RAYTRACING : Graphic3d_RM_RASTERIZATION;
}

// Views that our driver does not draw report true, although setFastRayTracing has no effect on
// them.
bool fastRayTracing(const Handle(V3d_View) &view)
{
    if (brvgl::GlView *glView = view.IsNull() ? nullptr : brvgl::GlView::of(view))
        return glView->renderParams().fast;
    return true;
}

void setFastRayTracing(const Handle(V3d_View) &view, bool fast)
{
    if (brvgl::GlView *glView = view.IsNull() ? nullptr : brvgl::GlView::of(view))
        glView->changeRenderParams().fast = fast;
}

// Zero gives grey; every other number gives cyan.
Quantity_Color alternateSelectionColour(int which)
{
    return which == 0 ? Quantity_Color(Quantity_NOC_GRAY80) : Quantity_Color(Quantity_NOC_CYAN1);
}

} // namespace viewtoolkit

namespace viewtoolkit {

// The pointer leads to the live parameters, so a change through it needs no call to store it.
brvgl::RenderParams *renderParams(const Handle(V3d_View) &view)
{
    brvgl::GlView *glView = view.IsNull() ? nullptr : brvgl::GlView::of(view);
    return glView ? &glView->changeRenderParams() : nullptr;
}

} // namespace viewtoolkit
