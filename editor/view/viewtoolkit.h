#pragma once
// The viewer operations the views and the view controller need beyond the stock OCCT
// classes: a view made with a projection kind, the perspective switch, a pan with a
// scale factor, rotation measured from a remembered press pixel, a pick that reports
// failure, and the OpenGL driver's version, long-render state, immediate swap and
// ray-tracing parameters.

#include <AIS_InteractiveContext.hxx>
#include <Quantity_Color.hxx>
#include <V3d_View.hxx>
#include <V3d_Viewer.hxx>

namespace viewtoolkit {

// A new view of the viewer, perspective when the flag is set, orthographic otherwise.
Handle(V3d_View) createView(const Handle(V3d_Viewer) &viewer, bool perspective);
// Switches the projection kind; nothing else of the view changes.
void setPerspective(const Handle(V3d_View) &view, bool perspective);
bool isPerspective(const Handle(V3d_View) &view);
// Moves the view by dx, dy pixels (y upwards) and scales it by factor about its centre.
void panX(const Handle(V3d_View) &view, int dx, int dy, double factor);
// Marks the current orientation as the start of a rotation about the press pixel.
void startRotation(const Handle(V3d_View) &view, int pressX, int pressY);
// Turns the view from that start by the pointer's offset (dx, dy; y upwards) from the press.
void rotation(const Handle(V3d_View) &view, int pressX, int pressY, int dx, int dy);
// Redraws at once.
void redraw(const Handle(V3d_View) &view);

// The stock pick of the context's main selector at the pixel; false when it failed, in
// which case nothing may be read of the selector.
bool pick(const Handle(AIS_InteractiveContext) &context, int x, int y, const Handle(V3d_View) &view);

// OpenGL version of the view's context; false when the view is not drawn by our driver
// or has no context yet (major and minor are then left as they were).
bool openGlVersion(const Handle(V3d_View) &view, int &major, int &minor);
// A ray-traced frame is still being computed.
bool isLongRender(const Handle(V3d_View) &view);
// Shows the frame computed so far.
void swapBuffersImmediately(const Handle(V3d_View) &view);
// Rendering method (0 rasterised, 1 ray traced) and the fast flag of the ray tracing.
int renderingMethod(const Handle(V3d_View) &view);
void setRenderingMethod(const Handle(V3d_View) &view, int method);
bool fastRayTracing(const Handle(V3d_View) &view);
void setFastRayTracing(const Handle(V3d_View) &view, bool fast);

// The two alternate selection colours the controller switches between.
Quantity_Color alternateSelectionColour(int which);

} // namespace viewtoolkit

namespace brvgl {
struct RenderParams;
}

namespace viewtoolkit {

// The ray-tracing parameters of a view drawn by our driver, edited in place; null for
// other views.
brvgl::RenderParams *renderParams(const Handle(V3d_View) &view);

} // namespace viewtoolkit
