/*
 * Paints the line drawing of a set of shapes into a small picture on white, without needing a
 * view. For a document, the shapes of its top-level objects are gathered with their common box, a
 * parallel camera is aimed at the middle of that box, and both go on to the painting function.
 * There a VectorExporter projects them to coloured polylines, which are scaled to the size asked
 * for. When there is nothing to draw the result is a null QImage.
 */
#include "editor/drawing/drawingpicture.h"
#include "editor/drawing/vectorexporter.h"

#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"

#include <QPainter>
#include <QPainterPath>

#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <TDF_ChildIterator.hxx>

#include <algorithm>
#include <cmath>

QImage drawingPicture(const DrawingCamera &camera, const QVector<DrawingShape> &shapes, int side)
{
    VectorExporter exporter;
    exporter.setFlipY(true); // y downwards, as a picture counts it
    exporter.project(camera, shapes, true);
    if (exporter.polylines().isEmpty() || side <= 0)
        return QImage();
    const double width = exporter.drawXMax() - exporter.drawXMin();
    const double height = exporter.drawYMax() - exporter.drawYMin();
    const double longer = std::max(width, height);
    // Written this way round, the test also refuses NaN. A zero extent would make the scale
    // infinite.
    if (!(longer > 0))
        return QImage();
    const double inner = side * 0.9;
    const double scale = inner / longer;
    // With side 300, a drawing of 2000 by 1000 gets the scale 0.135 and a picture of 300 by 165,
    // margins of 15 included.
    const int w = std::max(1, int(std::lround(width * scale + side * 0.1)));
    const int h = std::max(1, int(std::lround(height * scale + side * 0.1)));
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // Points pass through these steps from the last to the first: the drawing's corner goes to the
    // origin, is scaled, then moves in by the margin.
    painter.translate(side * 0.05, side * 0.05);
    painter.scale(scale, scale);
    painter.translate(-exporter.drawXMin(), -exporter.drawYMin());
    const QVector<QVector<QPointF>> &lines = exporter.polylines();
    const QVector<QColor> &colours = exporter.colours();
    // Painting backwards leaves the first polylines on top. The pen width is divided by the scale
    // so that lines come out 1.2 pixels wide.
    for (int i = lines.size() - 1; i >= 0; --i) {
        QPen pen(colours.at(i), 1.2 / scale);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        painter.drawPolyline(lines.at(i).constData(), lines.at(i).size());
    }
    painter.end();
    return picture;
}

QImage documentLinePicture(const Handle(TDocStd_Document) &document, int side)
{
    if (document.IsNull())
        return QImage();
    QVector<DrawingShape> shapes;
    Bnd_Box box;
    for (TDF_ChildIterator it(document->Main(), Standard_False); it.More(); it.Next()) {
        const TDF_Label object = it.Value();
        if (isGroupObject(object))
            continue;
        // Annotations are left out before the box is measured, so they do not widen it either.
        const QString driver = driverName(object);
        if (driver.isEmpty() || driver == QLatin1String("Dimension") || driver == QLatin1String("RDimension")
            || driver == QLatin1String("Text") || driver == QLatin1String("Hatch"))
            continue;
        const TopoDS_Shape shape = objectShape(object);
        // An infinite shape would leave the box without usable limits.
        if (shape.IsNull() || shape.Infinite())
            continue;
        DrawingShape drawn;
        drawn.shape = shape;
        drawn.lineColour = QColor(60, 60, 64);
        shapes.append(drawn);
        BRepBndLib::Add(shape, box, Standard_False);
    }
    if (shapes.isEmpty() || box.IsVoid())
        return QImage();
    double xMin, yMin, zMin, xMax, yMax, zMax;
    box.Get(xMin, yMin, zMin, xMax, yMax, zMax);
    const gp_Pnt centre((xMin + xMax) / 2, (yMin + yMax) / 2, (zMin + zMax) / 2);
    // The window of the projection plane is wide enough for the box seen from any side.
    const double reach = 2 * gp_Pnt(xMin, yMin, zMin).Distance(gp_Pnt(xMax, yMax, zMax)) + 1;
    // The added 1 keeps the window above zero even for a box shrunk to a point; a diagonal of 500
    // gives 1001.
    const DrawingCamera camera =
        DrawingCamera::parallel(centre, gp_Vec(1, 1, 1), gp_Vec(0, 0, 1), reach, reach);
    return drawingPicture(camera, shapes, side);
}
