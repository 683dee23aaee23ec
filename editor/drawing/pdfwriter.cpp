/*
 * Builds a one-page PDF in memory as seven numbered objects, then an index of where each one
 * starts. Each object's offset is noted just before its text is appended, so the notes and the
 * appends must stay in step. The offsets are plain sizes of the buffer, which therefore has to be
 * empty on entry. The drawing becomes the page's content stream, one stroked path per polyline, in
 * drawing coordinates with the page box set to the drawing's limits.
 */
#include "editor/drawing/drawingnumber.h"
#include "editor/drawing/vectorexporter.h"

#include <QDateTime>

namespace {

const char *const kCreator = "Brelvik";

// One entry of the cross-reference table: ten digits, generation, kind; 20 bytes.
QByteArray xrefEntry(int offset, const char *rest)
{
    // The padding keeps the width fixed: offset 345 gives 0000000345, and the ten bytes of rest
    // complete the entry.
    return QByteArray::number(offset).rightJustified(10, '0') + rest;
}

} // namespace

void VectorExporter::writePdf(QByteArray &out) const
{
    // offsets[k] is where object k + 1 starts.
    int offsets[7];
    out += "%PDF-1.4\n";
    offsets[0] = out.size();
    out += QByteArray("1 0 obj\n<<\n/Title (Export to PDF format by Brelvik project)\n/Creator (") + kCreator
        + ")\n/Producer (" + kCreator + ")\n/CreationDate (D:"
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddhhmmss")).toLatin1() + ")\n>>\nendobj\n";
    offsets[1] = out.size();
    out += "2 0 obj\n<<\n/Type /Catalog\n/Pages 3 0 R\n>>\nendobj\n";
    offsets[2] = out.size();
    out += "3 0 obj\n<<\n/Type /Pages\n/Kids [6 0 R]\n/Count 1\n>>\nendobj\n";
    offsets[3] = out.size();

    out += "4 0 obj\n<<\n/Length 5 0 R\n>>\nstream\n";
    // The length is unknown while the stream's dictionary is written, so that refers to object 5,
    // filled in once start and end are measured.
    const int start = out.size();
    out += "/GSa gs\n" + pdfNumber(m_lineWidth) + " w\n";
    forEachPolylineDrawn([&out](const QVector<QPointF> &points, const QColor &colour, bool changed) {
        if (changed)
            out += pdfNumber(colour.redF()) + ' ' + pdfNumber(colour.greenF()) + ' '
                + pdfNumber(colour.blueF()) + " RG\n";
        for (int i = 0; i < points.size(); ++i)
            out += pdfNumber(points[i].x()) + ' ' + pdfNumber(points[i].y()) + (i == 0 ? " m\n" : " l\n");
        out += "S\n";
    });
    const int end = out.size();
    out += "endstream\nendobj\n";
    offsets[4] = out.size();
    out += "5 0 obj\n" + QByteArray::number(end - start) + "\nendobj\n";
    offsets[5] = out.size();

    out += "6 0 obj\n<<\n/Type /Page\n/Parent 3 0 R\n/MediaBox [" + pdfNumber(m_drawXMin) + ' '
        + pdfNumber(m_drawYMin) + ' ' + pdfNumber(m_drawXMax) + ' ' + pdfNumber(m_drawYMax) + "]\n";
    out += "/Contents 4 0 R\n/Resources\n<<\n/ProcSet [/PDF /Text /ImageB /ImageC] %/ImageI\n/ExtGState\n<<\n"
           "/GSa 7 0 R\n>>\n/Shading\n<<\n>>\n/XObject\n<<\n>>\n>>\n>>\nendobj\n";
    offsets[6] = out.size();
    out += "7 0 obj\n<<\n/Type /ExtGState\n/SA false\n/SM 0.02\n/OP false\n/op false\n/OPM 0\n/BG2 /Default\n"
           "/UCR2 /Default\n/TR2 /Default\n>>\nendobj\n";
    const int xref = out.size();

    // Eight entries: the free entry of object 0, then objects 1 to 7 in order.
    out += "xref\n0 8\n" + xrefEntry(0, " 65535 f \n");
    for (int offset : offsets)
        out += xrefEntry(offset, " 00000 n \n");
    out += "trailer\n<<\n/Size 8\n/Info 1 0 R\n/Root 2 0 R\n>>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF";
}
