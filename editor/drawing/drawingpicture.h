#pragma once
// A picture of a drawing without a viewer: the lines a drawing of the view would have
// (hidden lines removed), painted dark on white. Made where no window can show the model,
// as for the previews of the models a new installation ships, which are drawn in a run of
// the installation's build without a display.

#include "editor/drawing/drawingsource.h"

#include <QImage>
#include <TDocStd_Document.hxx>

// The shapes drawn at side pixels on the longer side (the other in the drawing's
// proportions), a margin of a twentieth around them. A null picture when nothing was drawn.
QImage drawingPicture(const DrawingCamera &camera, const QVector<DrawingShape> &shapes, int side);

// The document's bodies seen in the axonometric view, framed whole, at side pixels on the
// longer side: the picture a document's preview can carry. A null picture for a document
// without bodies.
QImage documentLinePicture(const Handle(TDocStd_Document) &document, int side);
