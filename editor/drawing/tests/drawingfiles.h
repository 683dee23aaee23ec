#pragma once
// Strict readers of the drawing files the editor writes, for the tests: each takes a whole
// file, checks it against the grammar of its format as far as the writers use it (every
// number, every operator, every attribute, the structure and its counts) and gives its
// polylines back. Other programs read the files too (xmllint, rsvg-convert, qpdf, poppler,
// Ghostscript); the metafile has no reader on this system beside the one written here from the
// format's published record layouts.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QtEndian>

namespace drawingfiles {

struct Path
{
    QColor colour;
    QVector<QPointF> points; // in the file's own coordinates and units
};

// A drawing as a file holds it: its box (SVG: the view box, y downwards; PDF: the media box,
// y upwards; PostScript: the bounding box from 0 0, y upwards; metafile: the frame in
// hundredths of a millimetre, y upwards from 0 at the top edge), its stroke width and its
// polylines in the order they are drawn.
struct Drawing
{
    QRectF box;
    double lineWidth = 0.0;
    QVector<Path> paths;
};

// The reader of the format named by a file's suffix ("svg", "pdf", "eps" or "ps", "emf").
bool readDrawing(const QString &format, const QByteArray &bytes, Drawing *drawing, QString *error);
bool readSvg(const QByteArray &bytes, Drawing *drawing, QString *error);
bool readPdf(const QByteArray &bytes, Drawing *drawing, QString *error);
bool readPostScript(const QByteArray &bytes, Drawing *drawing, QString *error);

// ---- the enhanced metafile, record by record ---------------------------------------------

enum : quint32 {
    EmrHeader = 1, EmrPolyline = 4, EmrEof = 14, EmrSetMapMode = 17, EmrMoveToEx = 27,
    EmrSelectObject = 37, EmrCreatePen = 38, EmrDeleteObject = 40, EmrLineTo = 54, EmrPolyline16 = 87,
};

struct EmfRecord
{
    quint32 type = 0;
    QByteArray data; // the whole record, type and size included
    quint32 u32(int at) const { return qFromLittleEndian<quint32>(data.constData() + at); }
    qint32 i32(int at) const { return qFromLittleEndian<qint32>(data.constData() + at); }
    qint16 i16(int at) const { return qFromLittleEndian<qint16>(data.constData() + at); }
};

struct EmfFile
{
    QVector<EmfRecord> records;
    QRect frame; // hundredths of a millimetre, as left, top, right, bottom
    int handles = 0;
    int count(quint32 type) const;
};

// Reads every record and checks its size and type against the layout of its type, the
// header's counts against the file, and the use of object handles: a pen is created in a
// free slot, selected and deleted only while it exists, never deleted while selected, and
// every pen is deleted by the end. Fills error with the first fault found.
EmfFile readEmf(const QByteArray &bytes, QString *error);
// The lines the records draw, in the pens' colours, in logical units.
bool readEmfDrawing(const QByteArray &bytes, Drawing *drawing, QString *error);

// ---- other programs ----------------------------------------------------------------------

// Runs a program and gives its standard output; a failure to start or a non-zero exit is
// false, with the program's error output in the output. Whatever it writes on its error
// channel goes to errors.
QByteArray runTool(const QString &program, const QStringList &args, bool *ok, QByteArray *errors = nullptr);

// The file read by the other programs of its format and drawn at `pixelsPerUnit` (SVG by
// xmllint and rsvg-convert, PDF by qpdf, poppler's pdfinfo and pdftoppm and Ghostscript, PostScript and EPS by
// Ghostscript), each of which must say nothing of a fault; null with the reason otherwise.
// The SVG asks for its lines to be snapped to the pixels, so draw it with them at least two
// pixels wide: a thinner line may fall between the rows and vanish.
QImage renderedByOtherPrograms(const QString &file, double pixelsPerUnit, QString *error);

// Where a point of the file lies in its picture drawn at pixelsPerUnit (a PostScript page
// is scaled as the page scales it: pass its own scale).
QPointF pictureOf(const QString &file, const Drawing &drawing, const QPointF &point, double pixelsPerUnit);

// Is any pixel within radius of p ink (a line of a drawing on white paper, drawn a pixel wide
// and so grey where it falls between two rows)?
bool darkNear(const QImage &image, const QPointF &p, int radius = 2);

} // namespace drawingfiles
