#pragma once
// The frame of a view: what "показать все" shows, what a document's preview pictures and
// hence what a drawing of the view puts on its page. It holds every shown object whole, the
// annotations as the view draws them: a dimension's value turned square to the screen at
// its middle (the viewer's own extent of the objects takes only that middle point of a value
// kept facing the screen, so a value at the window's edge was cut in half).

#include <AIS_InteractiveContext.hxx>
#include <Bnd_Box.hxx>
#include <V3d_View.hxx>

// The box of everything the view shows, as it shows it from its present direction.
Bnd_Box shownExtent(const Handle(V3d_View) &view, const Handle(AIS_InteractiveContext) &context);

// Frames the view on shownExtent with the margin (a share of the window); false when the
// view shows nothing. The depth range is fitted too.
bool fitViewFrame(const Handle(V3d_View) &view, const Handle(AIS_InteractiveContext) &context,
                  double margin = 0.01);
