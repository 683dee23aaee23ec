#include "editor/drawing/drawingnumber.h"
#include "editor/drawing/vectorexporter.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace {

const char *const kCreator = "Brelvik";

// Our own prolog: a dictionary with the few procedures the page uses, then the setup and the
// page setup. The first line feed ends the bounding-box lines of the header.
const char *const kProlog = "\n%%EndComments\n"
                            "%%BeginProlog\n"
                            "/brvdict 8 dict def\n"
                            "brvdict begin\n"
                            "/BD { bind def } bind def\n"
                            "/C  { setrgbcolor } BD\n"
                            "/W  { setlinewidth } BD\n"
                            "/LS { newpath moveto } BD\n"
                            "/L  { lineto } BD\n"
                            "/LE { lineto stroke } BD\n"
                            "end\n"
                            "%%EndProlog\n"
                            "%%BeginSetup\n"
                            "/DeviceRGB setcolorspace\n"
                            "brvdict begin\n"
                            "%%EndSetup\n"
                            "%%Page: 1 1\n"
                            "%%BeginPageSetup\n"
                            "%%EndPageSetup\n"
                            "mark\n"
                            "gsave\n"
                            "1.0 1.0 scale\n"
                            "0 setlinecap 0 setlinejoin\n";

QByteArray creationDate()
{
    const std::time_t now = std::time(nullptr);
    return QByteArray(std::ctime(&now)); // 24 characters and a line feed
}

} // namespace

void VectorExporter::writePostScript(QByteArray &out, bool eps) const
{
    const int width = int(m_drawXMax - m_drawXMin);
    const int height = int(m_drawYMax - m_drawYMin);
    // A page puts the drawing's longer side across the short side of A4; an EPS file keeps
    // model units as points.
    double scale = 1.0;
    int mediaWidth = width, mediaHeight = height;
    if (!eps) {
        mediaWidth = 595;
        mediaHeight = 842;
        const int longer = std::max(width, height);
        scale = longer > 0 ? 595.0 / longer : 1.0;
    }
    const double boxWidth = width * scale, boxHeight = height * scale;
    // Rounding up must not turn a whole number a rounding error above it into the next one.
    const auto wholeAbove = [](double v) { return int(std::ceil(v - 1e-9)); };

    out += "%!PS-Adobe-3.0";
    if (eps)
        out += " EPSF-3.0";
    out += QByteArray("\n%%Title: Export to PostScript format by Brelvik project\n%%For: ") + kCreator
        + "\n%%CreationDate: " + creationDate();
    out += "%%LanguageLevel: 3\n%%DocumentData: Clean7Bit\n%%Pages: 1\n%%Orientation: ";
    out += width > height ? "Landscape" : "Portrait";
    out += "\n%%DocumentMedia: Default " + QByteArray::number(mediaWidth) + ' ' + QByteArray::number(mediaHeight)
        + " 0 () ()\n";
    // Readers want whole points in the bounding box; the exact one stands beside it.
    out += "%%BoundingBox: 0 0 " + QByteArray::number(wholeAbove(boxWidth)) + ' '
        + QByteArray::number(wholeAbove(boxHeight)) + "\n%%HiResBoundingBox: 0 0 " + postScriptNumber(boxWidth)
        + ' ' + postScriptNumber(boxHeight);
    out += kProlog;

    out += postScriptNumber(scale * m_lineWidth) + " W\n";
    const double x0 = m_drawXMin, y0 = m_drawYMin;
    forEachPolylineDrawn([&](const QVector<QPointF> &points, const QColor &colour, bool changed) {
        if (changed)
            out += postScriptNumber(colour.redF()) + ' ' + postScriptNumber(colour.greenF()) + ' '
                + postScriptNumber(colour.blueF()) + " C\n";
        const int last = points.size() - 1;
        for (int i = 0; i <= last; ++i) {
            out += postScriptNumber((points[i].x() - x0) * scale) + ' ' + postScriptNumber((points[i].y() - y0) * scale);
            out += i == 0 ? " LS\n" : i == last ? " LE\n" : " L\n";
        }
    });
    out += "grestore\nshowpage\ncleartomark\n%%PageTrailer\n%%Trailer\nend\n%%EOF";
}
