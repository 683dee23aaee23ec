#pragma once
#include "editor/drawing/drawingsource.h"

#include <QImage>
#include <QVector>

#include <functional>

#include <AIS_InteractiveContext.hxx>
#include <AIS_InteractiveObject.hxx>
#include <AIS_Shape.hxx>
#include <V3d_View.hxx>

// What the drawing and picture export need of the viewer, on the stock viewer classes.

// Renders the view off screen at width x height into an image in the driver's buffer
// layout (red, green, blue, alpha bytes, bottom row first), ready for convertPixelBuffer.
// A null image when the view has no window or cannot draw.
QImage renderViewBuffer(const Handle(V3d_View) &view, int width, int height, bool alpha);

// The sized capture of a view of windowWidth x windowHeight pixels: rendered at the size
// captureSize gives, converted, cropped when asked, scaled back to width x height when the
// asked size was below the window's. The caller keeps the view's selection and pick state.
QImage captureView(const Handle(V3d_View) &view, int windowWidth, int windowHeight, int width, int height,
                   bool alpha, bool crop);

// The camera of a view whose window is width x height pixels, with the window's corners on
// the plane through the target normal to the view direction.
DrawingCamera drawingCameraOfView(const Handle(V3d_View) &view, int width, int height);

// The line colour of a shown shape: the colour of the lines drawn along the faces' boundaries.
QColor shapeLineColour(const Handle(AIS_InteractiveObject) &object);

// What a shown shape is to the drawing: a part of the model, or an annotation (a dimension's
// value turned to the reader as the view turns it).
DrawingLayer drawingLayerOf(const Handle(AIS_Shape) &presentation);

// Every shape presentation the context shows, with its line colour, transparency and layer, in the
// context's order; passOver tells which objects picking passes over (none when empty).
QVector<DrawingShape> displayedDrawingShapes(
    const Handle(AIS_InteractiveContext) &context,
    const std::function<bool(const Handle(AIS_InteractiveObject) &)> &passOver = {});
