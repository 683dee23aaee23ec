// The PDF, PostScript and EMF writers of a drawing: exact bytes where the format fixes them,
// and the files read back by other programs (qpdf, poppler, Ghostscript) or, for the
// metafile, by a reader written here from the format's published record layouts.

#include <QtTest>

#include "editor/drawing/drawingnumber.h"
#include "editor/drawing/exportfile.h"
#include "editor/drawing/tests/drawingfiles.h"
#include "editor/drawing/vectorexporter.h"

#include <BRepPrimAPI_MakeBox.hxx>


using namespace drawingfiles;

namespace {

const QColor kBlack(0, 0, 0);
const QColor kRed(255, 0, 0);

QString writeTemp(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

// Is any pixel within radius of (x, y) mostly of the colour?
bool colourNear(const QImage &image, int x, int y, const QColor &colour, int radius = 2)
{
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const QPoint p(x + dx, y + dy);
            if (!image.rect().contains(p))
                continue;
            const QColor c = image.pixelColor(p);
            if (std::abs(c.red() - colour.red()) < 80 && std::abs(c.green() - colour.green()) < 80
                && std::abs(c.blue() - colour.blue()) < 80)
                return true;
        }
    return false;
}

// Three polylines drawn from the last: red three-point, red two-point, black two-point.
void redRedBlack(VectorExporter &e)
{
    e.setFlipY(true); // points stored as given
    e.addSegment(0, 0, 100, 50, kBlack);
    e.addSegment(70, 10, 80, 10, kRed);
    e.addSegment(10, 10, 20, 10, kRed);
    e.addSegment(20, 10, 20, 40, kRed);
}

TopoDS_Shape box(double x, double y, double z, double dx, double dy, double dz)
{
    return BRepPrimAPI_MakeBox(gp_Pnt(x, y, z), dx, dy, dz).Shape();
}

DrawingShape shapeOf(const TopoDS_Shape &s, const QColor &c = kBlack)
{
    DrawingShape d;
    d.shape = s;
    d.lineColour = c;
    return d;
}

// Looking down onto the xy plane, y up on the screen.
DrawingCamera topView(double width, double height)
{
    return DrawingCamera::parallel(gp_Pnt(0, 0, 0), gp_Vec(0, 0, 1), gp_Vec(0, 1, 0), width, height);
}

} // namespace

class TestDrawingWriters : public QObject
{
    Q_OBJECT
private slots:
    void numbersOfTheFormats_data();
    void numbersOfTheFormats();
    void everyNumberIsOfItsFormat_data();
    void everyNumberIsOfItsFormat();
    void pdfStructure();
    void pdfColoursAndPaths();
    void pdfReadByOtherPrograms();
    void postScriptHeader_data();
    void postScriptHeader();
    void postScriptPage();
    void postScriptRenderedByGhostscript_data();
    void postScriptRenderedByGhostscript();
    void emfRecords();
    void emfLargeDrawingUsesLongPoints();
    void emfOfAProjectedBox();
    void exportWritesEachFormat_data();
    void exportWritesEachFormat();
    void emptyDrawingWritesNoFile_data();
    void emptyDrawingWritesNoFile();
};

void TestDrawingWriters::numbersOfTheFormats_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("text");
    // Fixed-point, six decimals at most, no trailing zeros, no exponent, no "-0".
    QTest::newRow("whole") << 1075.0 << QByteArray("1075");
    QTest::newRow("a rounding error below zero") << -1.1368683772161603e-13 << QByteArray("0");
    QTest::newRow("a rounding error above a whole") << 1075.0000000000002 << QByteArray("1075");
    QTest::newRow("minus zero") << -0.0 << QByteArray("0");
    QTest::newRow("half") << -0.5 << QByteArray("-0.5");
    QTest::newRow("a colour component") << 128.0 / 255 << QByteArray("0.501961");
    QTest::newRow("a hundred-thousandth") << 1e-5 << QByteArray("0.00001");
    QTest::newRow("below a millionth") << 4e-7 << QByteArray("0");
    QTest::newRow("a million and more") << 1234567.25 << QByteArray("1234567.25");
    QTest::newRow("far away") << -3e15 << QByteArray("-3000000000000000");
    QTest::newRow("no number") << std::nan("") << QByteArray("0");
    QTest::newRow("infinity") << HUGE_VAL << QByteArray("0");
}

void TestDrawingWriters::numbersOfTheFormats()
{
    QFETCH(double, value);
    QFETCH(QByteArray, text);
    QCOMPARE(svgNumber(value), text);
    QCOMPARE(pdfNumber(value), text);
    QCOMPARE(postScriptNumber(value), text);
}

void TestDrawingWriters::everyNumberIsOfItsFormat_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("SVG") << int(ExportSvg);
    QTest::newRow("PDF") << int(ExportPdf);
    QTest::newRow("PostScript") << int(ExportPostScript);
    QTest::newRow("EPS") << int(ExportEps);
    QTest::newRow("EMF") << int(ExportEmf);
}

void TestDrawingWriters::everyNumberIsOfItsFormat()
{
    // Lines through the middle of a view lie a rounding error off zero, lines far away have
    // more than six digits, a dark red is 128/255: the strict reader of the format takes
    // every number, finds the lines where they were put, and the other programs of the format
    // read the file without a word and draw the line along zero.
    QFETCH(int, format);
    const bool svg = format == ExportSvg;
    VectorExporter e;
    e.setFlipY(svg);
    const auto add = [&](double x1, double y1, double x2, double y2, const QColor &colour) {
        e.addSegment(x1, svg ? y1 : -y1, x2, svg ? y2 : -y2, colour); // stored as given
    };
    const double nearZero = -1.1368683772161603e-13;
    add(1000, nearZero, 1075, nearZero, kBlack);
    add(1075, nearZero, 1075, 8.0000000000001, kBlack);
    add(1000.25, 5, 1100.125, 5, QColor(128, 0, 0));
    add(1001, -1e-7, 1001, -8, kRed);
    add(std::nan(""), 0, 1050, 0, kRed); // no line of any drawing
    e.setDrawingBox(999, 1101, -10, 10, 0.25);
    QCOMPARE(e.polylines().size(), 3);

    QByteArray bytes;
    switch (format) {
    case ExportSvg: e.writeSvg(bytes); break;
    case ExportPdf: e.writePdf(bytes); break;
    case ExportEmf: QVERIFY(e.writeEmf(bytes)); break;
    default: e.writePostScript(bytes, format == ExportEps); break;
    }
    Drawing drawing;
    QString error;
    const bool read = svg ? readSvg(bytes, &drawing, &error)
                      : format == ExportPdf ? readPdf(bytes, &drawing, &error)
                      : format == ExportEmf ? readEmfDrawing(bytes, &drawing, &error)
                                            : readPostScript(bytes, &drawing, &error);
    QVERIFY2(read, qPrintable(error));
    if (format != ExportEmf)
        QVERIFY2(!QRegularExpression(QStringLiteral("\\d[eE][-+]?\\d")).match(QString::fromLatin1(bytes)).hasMatch(),
                 bytes.constData());

    // Where the file puts a stored point: as stored (SVG, PDF), from the box's corner at its
    // scale (PostScript), in twentieths from the top-left corner (EMF).
    const double scale = format == ExportPostScript ? 595.0 / 102 : 1.0;
    const auto inFile = [&](const QPointF &p) {
        if (format == ExportPostScript || format == ExportEps)
            return QPointF((p.x() - 999) * scale, (p.y() + 10) * scale);
        if (format == ExportEmf)
            return QPointF(std::trunc((p.x() - 999) * 20), std::trunc((p.y() - 10) * 20));
        return p;
    };
    QCOMPARE(drawing.paths.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QVector<QPointF> &stored = e.polylines().at(2 - i); // drawn from the last
        QCOMPARE(drawing.paths[i].points.size(), stored.size());
        QCOMPARE(drawing.paths[i].colour, e.colours().at(2 - i));
        for (int k = 0; k < stored.size(); ++k) {
            const QPointF expected = inFile(stored[k]), found = drawing.paths[i].points[k];
            QVERIFY2(std::abs(found.x() - expected.x()) < 1e-5 && std::abs(found.y() - expected.y()) < 1e-5,
                     qPrintable(QStringLiteral("%1, %2 for %3, %4").arg(found.x()).arg(found.y()).arg(expected.x()).arg(expected.y())));
        }
    }
    if (format == ExportEmf)
        return; // no other program of this system reads a metafile

    QTemporaryDir dir;
    const QString file = writeTemp(dir, format == ExportSvg ? "a.svg" : format == ExportPdf ? "a.pdf" : format == ExportEps ? "a.eps" : "a.ps", bytes);
    // Drawn with the lines two pixels wide: a thinner one may fall between the pixels of a
    // renderer that snaps to them, as the SVG asks.
    const double pixels = 2.0 / (e.lineWidth() * scale);
    const QImage picture = renderedByOtherPrograms(file, pixels, &error);
    QVERIFY2(!picture.isNull(), qPrintable(error));
    for (double x : {1010.0, 1037.5, 1070.0})
        QVERIFY2(darkNear(picture, pictureOf(file, drawing, inFile(QPointF(x, 0)), pixels)), qPrintable(QString::number(x)));
    QVERIFY(!darkNear(picture, pictureOf(file, drawing, inFile(QPointF(1037.5, -6)), pixels), 3));
}

void TestDrawingWriters::pdfStructure()
{
    VectorExporter e;
    redRedBlack(e);
    e.setDrawingBox(-1, 101, -1, 51, 0.1);
    QByteArray pdf;
    e.writePdf(pdf);
    QVERIFY(pdf.startsWith("%PDF-1.4\n1 0 obj\n<<\n/Title (Export to PDF format by Brelvik project)\n"));
    QVERIFY(pdf.endsWith("\n%%EOF"));

    // The table's offsets are where the objects start; startxref is where the table starts.
    const int xref = pdf.lastIndexOf("xref\n0 8\n");
    QVERIFY(xref > 0);
    QVERIFY(pdf.endsWith("startxref\n" + QByteArray::number(xref) + "\n%%EOF"));
    const QList<QByteArray> entries = pdf.mid(xref + 9, 8 * 20).split('\n');
    QCOMPARE(entries.at(0), QByteArray("0000000000 65535 f "));
    for (int k = 1; k <= 7; ++k) {
        const QByteArray object = QByteArray::number(k) + " 0 obj\n";
        const int at = pdf.indexOf(object);
        QCOMPARE(entries.at(k), QByteArray::number(at).rightJustified(10, '0') + " 00000 n ");
        QVERIFY(pdf.at(at - 1) == '\n');
    }
    QVERIFY(pdf.mid(xref + 9 + 8 * 20).startsWith("trailer\n<<\n/Size 8\n/Info 1 0 R\n/Root 2 0 R\n>>\n"));

    // The length object counts the stream's bytes up to the line feed after the last S.
    const int start = pdf.indexOf("stream\n") + 7;
    const int end = pdf.indexOf("endstream\n");
    QVERIFY(pdf.at(end - 1) == '\n' && pdf.mid(end - 2, 2) == "S\n");
    QVERIFY(pdf.contains("5 0 obj\n" + QByteArray::number(end - start) + "\nendobj\n"));
    QVERIFY(pdf.contains("/MediaBox [-1 -1 101 51]\n"));
    QVERIFY(QRegularExpression("/CreationDate \\(D:\\d{14}\\)\n").match(QString::fromLatin1(pdf)).hasMatch());
}

void TestDrawingWriters::pdfColoursAndPaths()
{
    VectorExporter e;
    e.setFlipY(true);
    e.addSegment(0, 0, 5, 5, kBlack);
    e.addSegment(0, 10, 5, 10, QColor(128, 0, 0));
    e.addSegment(10, 0, 10, 5, kRed);
    e.addSegment(20, 0, 20, 5, kRed);
    e.setDrawingBox(0, 20, 0, 10, 0.5);
    QByteArray pdf;
    e.writePdf(pdf);
    const int start = pdf.indexOf("stream\n") + 7;
    const QByteArray content = pdf.mid(start, pdf.indexOf("endstream\n") - start);
    // Drawn from the last polyline: one colour line for both reds, dark red as 128/255,
    // and black set back with zeros.
    QCOMPARE(content, QByteArray("/GSa gs\n0.5 w\n"
                                 "1 0 0 RG\n20 0 m\n20 5 l\nS\n10 0 m\n10 5 l\nS\n"
                                 "0.501961 0 0 RG\n0 10 m\n5 10 l\nS\n"
                                 "0 0 0 RG\n0 0 m\n5 5 l\nS\n"));
}

void TestDrawingWriters::pdfReadByOtherPrograms()
{
    VectorExporter e;
    e.project(topView(400, 300), { shapeOf(box(-100, -50, 0, 200, 100, 30), kRed) }, true);
    QByteArray pdf;
    e.writePdf(pdf);
    QTemporaryDir dir;
    const QString file = writeTemp(dir, "a.pdf", pdf);

    bool ok = false;
    const QByteArray check = runTool("qpdf", { "--check", file }, &ok);
    QVERIFY2(ok, check.constData());
    QVERIFY2(check.contains("No syntax or stream encoding errors found"), check.constData());
    const QByteArray info = runTool("pdfinfo", { file }, &ok);
    QVERIFY(ok);
    QVERIFY2(QRegularExpression("\nPages: +1\n").match(QString::fromLatin1(info)).hasMatch(), info.constData());
    QVERIFY2(QRegularExpression("\nPDF version: +1.4\n").match(QString::fromLatin1(info)).hasMatch(), info.constData());
    QVERIFY2(QRegularExpression("^Title: +Export to PDF format by Brelvik project\n")
                 .match(QString::fromLatin1(info))
                 .hasMatch(),
             info.constData());
    // The page is the drawing box, in model units as points.
    QVERIFY2(QRegularExpression("\nPage size: +202 x 102 pts\n").match(QString::fromLatin1(info)).hasMatch(),
             info.constData());

    // Rendered, the red outline of the box lies along the page's border, y upwards.
    runTool("pdftoppm", { "-png", "-r", "72", "-aa", "no", "-aaVector", "no", "-singlefile", file, dir.filePath("a") }, &ok);
    QVERIFY(ok);
    const QImage image(dir.filePath("a.png"));
    QCOMPARE(image.size(), QSize(202, 102));
    QVERIFY(colourNear(image, 1, 51, kRed));
    QVERIFY(colourNear(image, 101, 1, kRed));
    QVERIFY(colourNear(image, 101, 100, kRed));
    QVERIFY(!colourNear(image, 51, 76, kRed, 10));
}

void TestDrawingWriters::postScriptHeader_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<bool>("eps");
    QTest::addColumn<QByteArray>("header");
    QTest::newRow("landscape page") << 1000.0 << 500.0 << false
                                    << QByteArray("%!PS-Adobe-3.0\n%%Title: Export to PostScript format by Brelvik "
                                                  "project\n%%For: Brelvik\n%%CreationDate: *"
                                                  "%%LanguageLevel: 3\n%%DocumentData: Clean7Bit\n%%Pages: 1\n"
                                                  "%%Orientation: Landscape\n%%DocumentMedia: Default 595 842 0 () ()\n"
                                                  "%%BoundingBox: 0 0 595 298\n%%HiResBoundingBox: 0 0 595 297.5\n"
                                                  "%%EndComments\n");
    QTest::newRow("landscape EPS") << 1000.0 << 500.0 << true
                                   << QByteArray("%!PS-Adobe-3.0 EPSF-3.0\n%%Title: Export to PostScript format by "
                                                 "Brelvik project\n%%For: Brelvik\n%%CreationDate: *"
                                                 "%%LanguageLevel: 3\n%%DocumentData: Clean7Bit\n%%Pages: 1\n"
                                                 "%%Orientation: Landscape\n%%DocumentMedia: Default 1000 500 0 () ()\n"
                                                 "%%BoundingBox: 0 0 1000 500\n%%HiResBoundingBox: 0 0 1000 500\n"
                                                 "%%EndComments\n");
    QTest::newRow("square page") << 300.0 << 300.0 << false
                                 << QByteArray("%!PS-Adobe-3.0\n%%Title: Export to PostScript format by Brelvik "
                                               "project\n%%For: Brelvik\n%%CreationDate: *"
                                               "%%LanguageLevel: 3\n%%DocumentData: Clean7Bit\n%%Pages: 1\n"
                                               "%%Orientation: Portrait\n%%DocumentMedia: Default 595 842 0 () ()\n"
                                               "%%BoundingBox: 0 0 595 595\n%%HiResBoundingBox: 0 0 595 595\n"
                                               "%%EndComments\n");
    QTest::newRow("tall EPS, fractions cut") << 20.7 << 50.9 << true
                                             << QByteArray("%!PS-Adobe-3.0 EPSF-3.0\n%%Title: Export to PostScript "
                                                           "format by Brelvik project\n%%For: Brelvik\n"
                                                           "%%CreationDate: *%%LanguageLevel: 3\n"
                                                           "%%DocumentData: Clean7Bit\n%%Pages: 1\n"
                                                           "%%Orientation: Portrait\n"
                                                           "%%DocumentMedia: Default 20 50 0 () ()\n"
                                                           "%%BoundingBox: 0 0 20 50\n%%HiResBoundingBox: 0 0 20 50\n"
                                                           "%%EndComments\n");
}

void TestDrawingWriters::postScriptHeader()
{
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(bool, eps);
    QFETCH(QByteArray, header);
    VectorExporter e;
    e.setFlipY(true);
    e.addSegment(0, 0, width, height, kBlack);
    e.setDrawingBox(0, width, 0, height, 1.0);
    QByteArray ps;
    e.writePostScript(ps, eps);
    // The creation date is the C library's: 24 characters and a line feed.
    const int date = header.indexOf('*');
    QVERIFY(ps.startsWith(header.left(date)));
    QCOMPARE(ps.at(date + 24), '\n');
    QVERIFY(QRegularExpression("^[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\\d \\d\\d:\\d\\d:\\d\\d \\d{4}$")
                .match(QString::fromLatin1(ps.mid(date, 24)))
                .hasMatch());
    QCOMPARE(ps.mid(date + 25, header.size() - date - 1), header.mid(date + 1));
}

void TestDrawingWriters::postScriptPage()
{
    VectorExporter e;
    redRedBlack(e);
    e.setDrawingBox(-10, 990, 0, 500, 1.0);
    QByteArray ps;
    e.writePostScript(ps, false);
    const int page = ps.indexOf("1.0 1.0 scale\n");
    QVERIFY(page > 0);
    // Points from the box's lower-left corner, scaled so the longer side is 595 points.
    QCOMPARE(ps.mid(page),
             QByteArray("1.0 1.0 scale\n0 setlinecap 0 setlinejoin\n0.595 W\n"
                        "1 0 0 C\n11.9 5.95 LS\n17.85 5.95 L\n17.85 23.8 LE\n47.6 5.95 LS\n53.55 5.95 LE\n"
                        "0 0 0 C\n5.95 0 LS\n65.45 29.75 LE\n"
                        "grestore\nshowpage\ncleartomark\n%%PageTrailer\n%%Trailer\nend\n%%EOF"));
    // The prolog defines what the page uses, and the document's structure is complete.
    for (const char *definition : { "/C  { setrgbcolor } BD\n", "/W  { setlinewidth } BD\n",
                                    "/LS { newpath moveto } BD\n", "/L  { lineto } BD\n",
                                    "/LE { lineto stroke } BD\n" })
        QVERIFY2(ps.contains(definition), definition);
    for (const char *comment : { "\n%%EndComments\n%%BeginProlog\n", "\n%%EndProlog\n%%BeginSetup\n",
                                 "\n%%EndSetup\n%%Page: 1 1\n%%BeginPageSetup\n%%EndPageSetup\n" })
        QVERIFY2(ps.contains(comment), comment);
}

void TestDrawingWriters::postScriptRenderedByGhostscript_data()
{
    QTest::addColumn<bool>("eps");
    QTest::newRow("PostScript page") << false;
    QTest::newRow("EPS") << true;
}

void TestDrawingWriters::postScriptRenderedByGhostscript()
{
    QFETCH(bool, eps);
    VectorExporter e;
    e.project(topView(400, 300), { shapeOf(box(-100, -50, 0, 200, 100, 30), kRed) }, true);
    QByteArray ps;
    e.writePostScript(ps, eps);
    QTemporaryDir dir;
    const QString file = writeTemp(dir, eps ? "a.eps" : "a.ps", ps);
    QStringList args = { "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m", "-r72",
                         "-sOutputFile=" + dir.filePath("a.png") };
    if (eps)
        args << "-dEPSCrop";
    else
        args << "-sPAPERSIZE=a4";
    bool ok = false;
    const QByteArray output = runTool("gs", args << file, &ok);
    QVERIFY2(ok, output.constData());
    QVERIFY2(output.isEmpty(), output.constData());
    const QImage image(dir.filePath("a.png"));
    QVERIFY(!image.isNull());
    // The box's outline from the lower-left corner of the page, the longer side 595 points
    // on A4; an EPS file is cropped to its bounding box.
    const double scale = eps ? 1.0 : 595.0 / 202;
    QCOMPARE(image.size(), eps ? QSize(202, 102) : QSize(595, 842));
    auto at = [&](double x, double y) { return QPoint(int(x * scale), image.height() - 1 - int(y * scale)); };
    for (const QPoint &p : { at(1, 51), at(101, 1), at(201, 51), at(101, 101) })
        QVERIFY2(colourNear(image, p.x(), p.y(), kRed), qPrintable(QStringLiteral("%1 %2").arg(p.x()).arg(p.y())));
    // Inside, away from the middle lines of the faces, nothing is drawn.
    QVERIFY(!colourNear(image, at(51, 26).x(), at(51, 26).y(), kRed, 10));
}

void TestDrawingWriters::emfRecords()
{
    VectorExporter e;
    redRedBlack(e);
    e.setDrawingBox(0, 100, 0, 50, 0.1);
    QByteArray bytes;
    QVERIFY(e.writeEmf(bytes));
    QString error;
    const EmfFile emf = readEmf(bytes, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    QCOMPARE(emf.frame, QRect(QPoint(0, 0), QPoint(2000, 1000)));
    QCOMPARE(emf.handles, 3);
    QVector<quint32> types;
    for (const EmfRecord &r : emf.records)
        types << r.type;
    // Red pen, the red polylines from the last, a black pen selected before the red one is
    // deleted, the black line, the black pen deselected and deleted.
    const QVector<quint32> expected = { EmrHeader,       EmrSetMapMode,   EmrCreatePen, EmrSelectObject,
                                        EmrPolyline16,   EmrMoveToEx,     EmrLineTo,    EmrCreatePen,
                                        EmrSelectObject, EmrDeleteObject, EmrMoveToEx,  EmrLineTo,
                                        EmrSelectObject, EmrDeleteObject, EmrEof };
    QCOMPARE(types, expected);
    QCOMPARE(emf.count(EmrCreatePen), 2);

    const EmfRecord &redPen = emf.records[2];
    QCOMPARE(redPen.u32(12), 0u);        // solid
    QCOMPARE(redPen.i32(16), 2);         // 0.1 units are 2 hundredths of a millimetre
    QCOMPARE(redPen.u32(24), 0x0000ffu); // red in COLORREF order
    QCOMPARE(emf.records[7].u32(24), 0u);
    QCOMPARE(emf.records[7].i32(16), 2);

    // Points in hundredths of a millimetre from the top-left corner, y upwards (negative).
    QCOMPARE(emf.records[5].i32(8), 1400);
    QCOMPARE(emf.records[5].i32(12), -800);
    QCOMPARE(emf.records[6].i32(8), 1600);
    const EmfRecord &polyline = emf.records[4];
    QCOMPARE(polyline.u32(24), 3u);
    QCOMPARE(QPoint(polyline.i16(28), polyline.i16(30)), QPoint(200, -800));
    QCOMPARE(QPoint(polyline.i16(36), polyline.i16(38)), QPoint(400, -200));
    // The black line starts on the lower edge: y is minus the box height.
    QCOMPARE(QPoint(emf.records[10].i32(8), emf.records[10].i32(12)), QPoint(0, -1000));
    QCOMPARE(QPoint(emf.records[11].i32(8), emf.records[11].i32(12)), QPoint(2000, 0));

    // A thinner stroke gives pens of width 0, which draw one device pixel wide.
    VectorExporter thin;
    redRedBlack(thin);
    thin.setDrawingBox(0, 100, 0, 50, 0.04);
    QByteArray thinBytes;
    QVERIFY(thin.writeEmf(thinBytes));
    const EmfFile thinEmf = readEmf(thinBytes, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(thinEmf.records[2].i32(16), 0);

    // Without polylines nothing is written.
    VectorExporter empty;
    QByteArray none("kept");
    QVERIFY(!empty.writeEmf(none));
    QCOMPARE(none, QByteArray("kept"));
}

void TestDrawingWriters::emfLargeDrawingUsesLongPoints()
{
    // 6 m in millimetres is 120000 hundredths: beyond short points.
    VectorExporter e;
    e.setFlipY(true);
    e.addSegment(0, 0, 6000, 0, kBlack);
    e.addSegment(6000, 0, 6000, 2500, kBlack);
    e.setDrawingBox(0, 6000, 0, 2500, 6);
    QByteArray bytes;
    QVERIFY(e.writeEmf(bytes));
    QString error;
    const EmfFile emf = readEmf(bytes, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(emf.count(EmrPolyline16), 0);
    QCOMPARE(emf.count(EmrPolyline), 1);
    QCOMPARE(emf.handles, 2);
    for (const EmfRecord &r : emf.records)
        if (r.type == EmrPolyline) {
            QCOMPARE(QPoint(r.i32(28), r.i32(32)), QPoint(0, -50000));
            QCOMPARE(QPoint(r.i32(44), r.i32(48)), QPoint(120000, 0));
        }
}

void TestDrawingWriters::emfOfAProjectedBox()
{
    VectorExporter e;
    e.project(topView(400, 300), { shapeOf(box(-100, -50, 0, 200, 100, 30), kRed),
                                   shapeOf(box(-20, -20, 30, 40, 40, 10), QColor(0, 0, 255)) },
              true);
    QByteArray bytes;
    QVERIFY(e.writeEmf(bytes));
    QString error;
    const EmfFile emf = readEmf(bytes, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(emf.frame, QRect(QPoint(0, 0), QPoint(202 * 20, 102 * 20)));
    QCOMPARE(emf.count(EmrCreatePen), 2);
    QVERIFY(emf.count(EmrPolyline16) + emf.count(EmrLineTo) >= 2);
}

void TestDrawingWriters::exportWritesEachFormat_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("starts");
    QTest::addColumn<QByteArray>("topEdge");
    QTest::addColumn<QByteArray>("wrongWay");
    // A box seen from above: its corner at model (200, 100) is drawn at y -100 in SVG, which
    // counts downwards, and at 100 in the formats counting upwards.
    QTest::newRow("SVG") << int(ExportSvg) << QByteArray("<?xml") << QByteArray("200,-100") << QByteArray(",100");
    QTest::newRow("PDF") << int(ExportPdf) << QByteArray("%PDF-1.4\n") << QByteArray("200 100 ") << QByteArray(" -100");
    QTest::newRow("PostScript") << int(ExportPostScript) << QByteArray("%!PS-Adobe-3.0\n%%Title")
                                << QByteArray(" LS\n") << QByteArray(" -");
    QTest::newRow("EPS") << int(ExportEps) << QByteArray("%!PS-Adobe-3.0 EPSF-3.0\n") << QByteArray("201 101 L") << QByteArray(" -");
    QTest::newRow("EMF") << int(ExportEmf) << QByteArray("\x01\0\0\0", 4) << QByteArray(" EMF") << QByteArray();
}

void TestDrawingWriters::exportWritesEachFormat()
{
    QFETCH(int, format);
    QFETCH(QByteArray, starts);
    QFETCH(QByteArray, topEdge);
    QFETCH(QByteArray, wrongWay);
    QTemporaryDir dir;
    const QString file = dir.filePath("plan");
    QString error;
    QVERIFY2(writeVectorDrawing(file, format, topView(500, 300), { shapeOf(box(0, 0, 0, 200, 100, 30)) }, true,
                                &error),
             qPrintable(error));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY2(bytes.startsWith(starts), bytes.left(40).constData());
    QVERIFY2(bytes.contains(topEdge), bytes.constData());
    QVERIFY(wrongWay.isEmpty() || !bytes.contains(wrongWay));
}

void TestDrawingWriters::emptyDrawingWritesNoFile_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("anyShape");
    for (int format : { ExportSvg, ExportPdf, ExportEmf, ExportPostScript, ExportEps }) {
        QTest::addRow("format %d, nothing shown", format) << format << false;
        QTest::addRow("format %d, all outside the window", format) << format << true;
    }
}

void TestDrawingWriters::emptyDrawingWritesNoFile()
{
    QFETCH(int, format);
    QFETCH(bool, anyShape);
    QVector<DrawingShape> shapes;
    if (anyShape)
        shapes << shapeOf(box(5000, 0, 0, 100, 100, 100));
    QTemporaryDir dir;
    const QString file = dir.filePath("empty.drawing");
    QString error;
    QVERIFY(!writeVectorDrawing(file, format, topView(400, 300), shapes, true, &error));
    QCOMPARE(error, QStringLiteral("На виде нет линий для чертежа, файл не записан:\n") + file);
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

QTEST_GUILESS_MAIN(TestDrawingWriters)
#include "test_drawing_writers.moc"
