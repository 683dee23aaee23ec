#include "editor/drawing/vectorexporter.h"

namespace {

QByteArray number(double v)
{
    return QByteArray::number(v, 'g', 6);
}

} // namespace

void VectorExporter::writeSvg(QByteArray &out) const
{
    const double width = m_drawXMax - m_drawXMin;
    const double height = m_drawYMax - m_drawYMin;

    out += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\"\n"
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\"\n"
           "width=\"";
    out += number(width) + "px\" height=\"" + number(height) + "px\" viewBox=\"" + number(m_drawXMin) + ' '
        + number(m_drawYMin) + ' ' + number(width) + ' ' + number(height) + '"';
    out += ">\n<title>Export to SVG format by Brelvik project</title>\n<desc>Brelvik</desc>\n"
           "<g stroke-width=\"";
    out += number(m_lineWidth);
    out += "\" stroke=\"#000000\" fill=\"none\" shape-rendering=\"crispEdges\">\n";

    const QVector<QVector<QPointF>> &lines = polylines();
    const QVector<QColor> &lineColours = colours();
    const QColor black(0, 0, 0);
    for (int i = lines.size() - 1; i >= 0; --i) {
        const QVector<QPointF> &points = lines.at(i);
        QByteArray stroke;
        if (lineColours.at(i) != black)
            stroke = "stroke=\"" + lineColours.at(i).name().toLatin1() + "\" ";
        if (points.size() == 2) {
            out += "<line " + stroke + "x1=\"" + number(points[0].x()) + "\" y1=\"" + number(points[0].y())
                + "\" x2=\"" + number(points[1].x()) + "\" y2=\"" + number(points[1].y()) + "\"/>\n";
            continue;
        }
        out += "<polyline " + stroke + "points=\"";
        for (const QPointF &p : points)
            out += number(p.x()) + ',' + number(p.y()) + ' ';
        out.chop(1);
        out += "\"/>\n";
    }
    out += "</g>\n</svg>";
}
