// The PDF, PostScript and EMF writers of a drawing: exact bytes where the format fixes them,
// and the files read back by other programs (qpdf, poppler, Ghostscript) or, for the
// metafile, by a reader written here from the format's published record layouts.

#include <QtTest>

#include "editor/drawing/exportfile.h"
#include "editor/drawing/vectorexporter.h"

#include <BRepPrimAPI_MakeBox.hxx>

#include <QtEndian>

namespace {

const QColor kBlack(0, 0, 0);
const QColor kRed(255, 0, 0);

// Runs a program and gives its standard output; a failure to start or a non-zero exit is a
// test failure, with the program's error output.
QByteArray runTool(const QString &program, const QStringList &args, bool *ok)
{
    *ok = false;
    if (QStandardPaths::findExecutable(program).isEmpty()) {
        qWarning("%s is not installed (scripts/install-deps installs it)", qPrintable(program));
        return QByteArray();
    }
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000)) {
        qWarning("%s did not finish", qPrintable(program));
        return QByteArray();
    }
    const QByteArray output = p.readAllStandardOutput();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning("%s failed: %s%s", qPrintable(program), output.constData(), p.readAllStandardError().constData());
        return output;
    }
    *ok = true;
    return output;
}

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

// ---- an enhanced metafile reader, after the format's published record layouts ----------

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
    int count(quint32 type) const
    {
        int n = 0;
        for (const EmfRecord &r : records)
            n += r.type == type ? 1 : 0;
        return n;
    }
};

enum : quint32 {
    EmrHeader = 1, EmrPolyline = 4, EmrEof = 14, EmrSetMapMode = 17, EmrMoveToEx = 27,
    EmrSelectObject = 37, EmrCreatePen = 38, EmrDeleteObject = 40, EmrLineTo = 54, EmrPolyline16 = 87,
};

// Reads every record and checks its size and type against the layout of its type, the
// header's counts against the file, and the use of object handles: a pen is created in a
// free slot, selected and deleted only while it exists, never deleted while selected, and
// every pen is deleted by the end. Fills error with the first fault found.
EmfFile readEmf(const QByteArray &bytes, QString *error)
{
    EmfFile file;
    auto fail = [&](const QString &text) {
        if (error->isEmpty())
            *error = text;
        return file;
    };
    QSet<quint32> live;
    quint32 selected = 0;
    int at = 0;
    while (at < bytes.size()) {
        if (bytes.size() - at < 8)
            return fail(QStringLiteral("record at %1 cut short").arg(at));
        EmfRecord r;
        r.type = qFromLittleEndian<quint32>(bytes.constData() + at);
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        if (size < 8 || size % 4 != 0 || size > quint32(bytes.size() - at))
            return fail(QStringLiteral("record %1 at %2 has size %3").arg(r.type).arg(at).arg(size));
        r.data = bytes.mid(at, int(size));
        if (file.records.isEmpty() != (r.type == EmrHeader))
            return fail(QStringLiteral("the header is not the first record alone"));
        quint32 expected = 0;
        switch (r.type) {
        case EmrHeader: {
            if (size < 88 || r.u32(40) != 0x464D4520 || r.u32(44) != 0x00010000)
                return fail(QStringLiteral("bad header"));
            if (r.u32(48) != quint32(bytes.size()))
                return fail(QStringLiteral("header counts %1 bytes, the file has %2").arg(r.u32(48)).arg(bytes.size()));
            file.frame = QRect(QPoint(r.i32(24), r.i32(28)), QPoint(r.i32(32), r.i32(36)));
            file.handles = quint16(r.i16(56));
            expected = size;
            const quint32 description = r.u32(60), descriptionAt = r.u32(64);
            if (description != 0 && (descriptionAt < 88 || descriptionAt + 2 * description > size))
                return fail(QStringLiteral("description outside the header"));
            break;
        }
        case EmrSetMapMode:
            expected = 12;
            if (r.u32(8) != 3)
                return fail(QStringLiteral("map mode %1 is not MM_HIMETRIC").arg(r.u32(8)));
            break;
        case EmrCreatePen:
            expected = 28;
            if (r.u32(8) == 0 || int(r.u32(8)) >= file.handles || live.contains(r.u32(8)))
                return fail(QStringLiteral("pen created in slot %1").arg(r.u32(8)));
            live.insert(r.u32(8));
            break;
        case EmrSelectObject:
            expected = 12;
            if (!(r.u32(8) & 0x80000000u) && !live.contains(r.u32(8)))
                return fail(QStringLiteral("selects missing object %1").arg(r.u32(8)));
            selected = r.u32(8);
            break;
        case EmrDeleteObject:
            expected = 12;
            if (!live.contains(r.u32(8)) || selected == r.u32(8))
                return fail(QStringLiteral("deletes object %1, missing or still selected").arg(r.u32(8)));
            live.remove(r.u32(8));
            break;
        case EmrMoveToEx:
        case EmrLineTo:
            expected = 16;
            break;
        case EmrPolyline16:
            expected = size >= 28 ? 28 + 4 * r.u32(24) : 28;
            break;
        case EmrPolyline:
            expected = size >= 28 ? 28 + 8 * r.u32(24) : 28;
            break;
        case EmrEof:
            expected = 20;
            if (size == 20 && (r.u32(8) != 0 || r.u32(16) != 20))
                return fail(QStringLiteral("bad end record"));
            if (at + int(size) != bytes.size())
                return fail(QStringLiteral("bytes after the end record"));
            break;
        default:
            return fail(QStringLiteral("unexpected record type %1").arg(r.type));
        }
        if (size != expected)
            return fail(QStringLiteral("record %1 has size %2, its layout %3").arg(r.type).arg(size).arg(expected));
        file.records.append(r);
        at += int(size);
    }
    if (file.records.isEmpty() || file.records.last().type != EmrEof)
        return fail(QStringLiteral("no end record"));
    if (file.records.first().u32(52) != quint32(file.records.size()))
        return fail(QStringLiteral("header counts %1 records, the file has %2")
                        .arg(file.records.first().u32(52))
                        .arg(file.records.size()));
    if (!live.isEmpty())
        return fail(QStringLiteral("%1 objects never deleted").arg(live.size()));
    return file;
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
