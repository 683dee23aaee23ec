/*
 * Writes the polylines as one SVG document: a head sized by the drawing bounds, a single group
 * with the shared line width and black stroke, then one element for each polyline.
 */
#include "editor/drawing/drawingnumber.h"
#include "editor/drawing/vectorexporter.h"

void VectorExporter::writeSvg(QByteArray &out) const
{
    const double width = m_drawXMax - m_drawXMin;
    const double height = m_drawYMax - m_drawYMin;

    out += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\"\n"
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\"\n"
           "width=\"";
    out += svgNumber(width) + "px\" height=\"" + svgNumber(height) + "px\" viewBox=\"" + svgNumber(m_drawXMin) + ' '
        + svgNumber(m_drawYMin) + ' ' + svgNumber(width) + ' ' + svgNumber(height) + '"';
    out += ">\n<title>Export to SVG format by Brelvik project</title>\n<desc>Brelvik</desc>\n"
           "<g stroke-width=\"";
    out += svgNumber(m_lineWidth);
    out += "\" stroke=\"#000000\" fill=\"none\" shape-rendering=\"crispEdges\">\n";

    const QVector<QVector<QPointF>> &lines = polylines();
    const QVector<QColor> &lineColours = colours();
    const QColor black(0, 0, 0);
    // Later SVG elements paint over earlier ones, so counting down leaves polyline 0 on top.
    // Colours are looked up by the same index, so there must be one for each polyline.
    for (int i = lines.size() - 1; i >= 0; --i) {
        const QVector<QPointF> &points = lines.at(i);
        QByteArray stroke;
        // Black comes from the group, so only other colours need an attribute.
        if (lineColours.at(i) != black)
            stroke = "stroke=\"" + lineColours.at(i).name().toLatin1() + "\" ";
        if (points.size() == 2) {
            out += "<line " + stroke + "x1=\"" + svgNumber(points[0].x()) + "\" y1=\"" + svgNumber(points[0].y())
                + "\" x2=\"" + svgNumber(points[1].x()) + "\" y2=\"" + svgNumber(points[1].y()) + "\"/>\n";
            continue;
        }
        out += "<polyline " + stroke + "points=\"";
        for (const QPointF &p : points)
            out += svgNumber(p.x()) + ',' + svgNumber(p.y()) + ' ';
        // Drops the space after the last pair: "0,0 5,5 " becomes "0,0 5,5".
        out.chop(1);
        out += "\"/>\n";
    }
    out += "</g>\n</svg>";
}
