/*
 * Parses SVG, PDF, PostScript and EMF bytes strictly into one Drawing of box, line width and
 * coloured paths, and has other programs draw such files for comparison. readDrawing picks the
 * reader by format; each reader clears the Drawing and fills it as it goes, so after a false
 * return it may be half filled. Faults travel up as false plus a text, where the first text set
 * wins. On the picture side renderedByOtherPrograms gives an image, pictureOf turns a point of the
 * Drawing into a pixel position at the same scale, and darkNear looks for ink there.
 */
#include "editor/drawing/tests/drawingfiles.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace drawingfiles {

namespace {

// Returns false in every case, so that a check can be written as condition || fail(...). A null
// error is accepted and the text is dropped.
bool fail(QString *error, const QString &text)
{
    // The innermost check speaks first, so a width of "abcpx" is reported as no SVG number and the
    // wider text that readSvg adds is ignored. The string has to be empty before a reading, or its
    // old text hides the new fault.
    if (error && error->isEmpty())
        *error = text;
    return false;
}

// A number of SVG 1.1 (an exponent is allowed there), and one of PDF and of PostScript as the
// writers print them: digits with at most one point, no exponent.
const QRegularExpression &svgNumberPattern()
{
    // Anchored at both ends, so the whole token has to be a number: "1.5e-3" and "5." match, "."
    // and "5px" do not.
    static const QRegularExpression pattern(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    return pattern;
}

const QRegularExpression &plainNumberPattern()
{
    // "-.25" matches here and "1e-5" does not, so a writer that slips into exponents is caught.
    static const QRegularExpression pattern(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    return pattern;
}

// Leaves value untouched when the text does not fit the pattern.
bool number(const QString &text, const QRegularExpression &pattern, double *value)
{
    if (!pattern.match(text).hasMatch())
        return false;
    bool ok = false;
    *value = text.toDouble(&ok);
    // "1e999" fits the SVG pattern but is beyond the range of a double, and is refused here.
    return ok && std::isfinite(*value);
}

// ---- SVG ------------------------------------------------------------------------------------

const QString kSvgNamespace = QStringLiteral("http://www.w3.org/2000/svg");

// where is the name of the attribute and serves the message alone.
bool svgNumber(const QString &text, double *value, QString *error, const QString &where)
{
    return number(text, svgNumberPattern(), value) || fail(error, QStringLiteral("%1: \"%2\" is no SVG number").arg(where, text));
}

bool svgColour(const QString &text, QColor *colour, QString *error)
{
    // Lower case only, which is how QColor::name() prints a colour in writeSvg; "#FF0000" is
    // refused.
    static const QRegularExpression hex(QStringLiteral("^#[0-9a-f]{6}$"));
    if (!hex.match(text).hasMatch())
        return fail(error, QStringLiteral("\"%1\" is no colour #rrggbb").arg(text));
    *colour = QColor(text);
    return true;
}

// The attributes of an element, each named exactly once and none other than those allowed.
bool svgAttributes(const QXmlStreamReader &xml, const QStringList &required, const QStringList &optional,
                   QHash<QString, QString> *values, QString *error)
{
    for (const QXmlStreamAttribute &a : xml.attributes()) {
        // The qualified name keeps a prefix, so "xlink:width" does not pass for "width". The xmlns
        // declarations of the root are not among the attributes, since the stream reader reports
        // them separately.
        const QString name = a.qualifiedName().toString();
        if (!required.contains(name) && !optional.contains(name))
            return fail(error, QStringLiteral("<%1> has the attribute %2").arg(xml.name().toString(), name));
        values->insert(name, a.value().toString());
    }
    // Optional names are not looked for here; the caller asks the hash whether they were given.
    for (const QString &name : required)
        if (!values->contains(name))
            return fail(error, QStringLiteral("<%1> has no %2").arg(xml.name().toString(), name));
    return true;
}

bool svgPoints(const QString &text, QVector<QPointF> *points, QString *error)
{
    // Coordinate pairs separated by white space or a comma with white space about it.
    static const QRegularExpression separator(QStringLiteral("\\s*,\\s*|\\s+"));
    // The split keeps empty parts, so "1,,2 3" gives four parts of which the second is empty, and
    // svgNumber refuses that one below.
    const QStringList numbers = text.trimmed().split(separator);
    // At least two pairs are needed, and blanks at either end are an error, so a writer must not
    // leave a separator after the last pair. "0,0 10,5" gives four numbers and two points.
    if (text.trimmed() != text || numbers.size() < 4 || numbers.size() % 2 != 0)
        return fail(error, QStringLiteral("points \"%1\" are no list of pairs").arg(text.left(80)));
    for (int i = 0; i < numbers.size(); i += 2) {
        double x = 0, y = 0;
        if (!svgNumber(numbers[i], &x, error, QStringLiteral("points")) || !svgNumber(numbers[i + 1], &y, error, QStringLiteral("points")))
            return false;
        points->append(QPointF(x, y));
    }
    return true;
}

// ---- PDF and PostScript ------------------------------------------------------------------

bool plainNumber(const QByteArray &token, double *value)
{
    return number(QString::fromLatin1(token), plainNumberPattern(), value);
}

// Walks a page of operands and operators. Each operator takes as many operands as the table
// says, numbers of the format (a negative count: that many names, such as /GSa); f gets the
// operator, its numbers and its names. False at the first token that is neither an operand
// nor an operator of the table, at an operator with other operands, or when operands are
// left at the end.
template<typename F>
bool walkOperators(const QList<QByteArray> &tokens, const QHash<QByteArray, int> &arity, const char *format,
                   QString *error, F f)
{
    // Operands gathered since the last operator. Numbers and names are kept apart, so their order
    // relative to each other is not checked.
    QVector<double> numbers;
    QList<QByteArray> names;
    for (const QByteArray &t : tokens) {
        double value = 0;
        if (plainNumber(t, &value)) {
            numbers << value;
            continue;
        }
        if (t.startsWith('/')) {
            names << t;
            continue;
        }
        const auto op = arity.constFind(t);
        if (op == arity.constEnd())
            return fail(error, QStringLiteral("%1: \"%2\" is neither a number nor an operator of the drawing")
                                   .arg(QLatin1String(format), QString::fromLatin1(t)));
        const int wanted = *op;
        // A wrong kind of operand fails like a wrong count. With RG at 3, "1 0 0 RG" passes, while
        // "1 0 RG" and "/GSa 1 0 0 RG" fail; with gs at -1, exactly one name and no number is
        // wanted.
        if (wanted >= 0 ? numbers.size() != wanted || !names.isEmpty() : names.size() != -wanted || !numbers.isEmpty())
            return fail(error, QStringLiteral("%1: %2 with %3 numbers and %4 names")
                                   .arg(QLatin1String(format), QString::fromLatin1(t))
                                   .arg(numbers.size())
                                   .arg(names.size()));
        // No text is set here: a callback that returns false has already called fail itself.
        if (!f(t, numbers, names))
            return false;
        // Operands belong to one operator only; without clearing, the next one would see too many.
        numbers.clear();
        names.clear();
    }
    return (numbers.isEmpty() && names.isEmpty())
        || fail(error, QStringLiteral("%1: operands without an operator at the end").arg(QLatin1String(format)));
}

// Splits at spaces and line feeds only. Runs of them give no empty tokens, but a tab or a carriage
// return stays inside its token, which walkOperators then refuses.
QList<QByteArray> tokensOf(const QByteArray &text)
{
    QList<QByteArray> tokens;
    for (const QByteArray &line : text.split('\n'))
        for (const QByteArray &token : line.split(' '))
            if (!token.isEmpty())
                tokens << token;
    return tokens;
}

} // namespace

// Accepts just the structure that writeSvg produces: a root with title, description and one group,
// and lines and polylines directly inside that group. The depth of the element stack decides what
// may stand where.
bool readSvg(const QByteArray &bytes, Drawing *drawing, QString *error)
{
    *drawing = Drawing();
    QXmlStreamReader xml(bytes);
    QStringList open; // the elements entered and not yet left
    bool inGroup = false, sawGroup = false;
    QColor groupColour;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            // The stream reader pairs end tags with start tags, so the last name entered is the
            // one being left. Only one group is ever accepted, hence a flag is enough to tell
            // whether the reader is inside it.
            if (open.takeLast() == QLatin1String("g"))
                inGroup = false;
            continue;
        }
        if (token == QXmlStreamReader::Characters && !xml.isWhitespace()) {
            // Text stands only in the title and the description.
            if (open.size() != 2 || (open.last() != QLatin1String("title") && open.last() != QLatin1String("desc")))
                return fail(error, QStringLiteral("text \"%1\" outside the title").arg(xml.text().left(40).toString()));
            continue;
        }
        // Comments and the document's start and end are skipped. A parse error arrives here too as
        // an invalid token; it ends the loop and is reported by the hasError test after it.
        if (token != QXmlStreamReader::StartElement)
            continue;
        // Pushed before the checks so that depth counts the element itself: the root is at 1, the
        // group at 2, a line at 3.
        open << xml.name().toString();
        const int depth = open.size();
        if (xml.namespaceUri() != kSvgNamespace)
            return fail(error, QStringLiteral("<%1> outside the SVG namespace").arg(xml.name().toString()));
        const QString name = xml.name().toString();
        QHash<QString, QString> a;
        if (depth == 1) {
            if (name != QLatin1String("svg")
                || !svgAttributes(xml, {QStringLiteral("width"), QStringLiteral("height"), QStringLiteral("viewBox")}, {}, &a, error))
                return fail(error, QStringLiteral("the root is no <svg> of width, height and view box"));
            double w = 0, h = 0;
            // The unit is tested before chopped(2) cuts it off, so "120px" is read as 120 while a
            // bare "120" is refused.
            if (!a.value(QStringLiteral("width")).endsWith(QLatin1String("px")) || !a.value(QStringLiteral("height")).endsWith(QLatin1String("px"))
                || !svgNumber(a.value(QStringLiteral("width")).chopped(2), &w, error, QStringLiteral("width"))
                || !svgNumber(a.value(QStringLiteral("height")).chopped(2), &h, error, QStringLiteral("height")))
                return fail(error, QStringLiteral("width and height are no lengths in pixels"));
            const QStringList box = a.value(QStringLiteral("viewBox")).split(QLatin1Char(' '));
            double v[4] = {0, 0, 0, 0};
            if (box.size() != 4)
                return fail(error, QStringLiteral("the view box is no four numbers"));
            for (int i = 0; i < 4; ++i)
                if (!svgNumber(box[i], &v[i], error, QStringLiteral("viewBox")))
                    return false;
            // An exact comparison of doubles works because writeSvg prints the same number in both
            // places, and equal text parses to equal values. Origin coordinates may be negative,
            // the size must be positive.
            if (v[2] <= 0 || v[3] <= 0 || v[2] != w || v[3] != h)
                return fail(error, QStringLiteral("the view box is not the size of the picture"));
            drawing->box = QRectF(v[0], v[1], v[2], v[3]);
        } else if (depth == 2 && (name == QLatin1String("title") || name == QLatin1String("desc"))) {
            if (!xml.attributes().isEmpty())
                return fail(error, QStringLiteral("<%1> has attributes").arg(name));
        } else if (depth == 2 && name == QLatin1String("g") && !sawGroup) {
            if (!svgAttributes(xml, {QStringLiteral("stroke-width"), QStringLiteral("stroke"), QStringLiteral("fill"), QStringLiteral("shape-rendering")}, {}, &a, error)
                || !svgNumber(a.value(QStringLiteral("stroke-width")), &drawing->lineWidth, error, QStringLiteral("stroke-width"))
                || !svgColour(a.value(QStringLiteral("stroke")), &groupColour, error))
                return false;
            if (a.value(QStringLiteral("fill")) != QLatin1String("none") || a.value(QStringLiteral("shape-rendering")) != QLatin1String("crispEdges"))
                return fail(error, QStringLiteral("the group fills or renders otherwise"));
            inGroup = sawGroup = true;
        } else if (depth == 3 && inGroup && (name == QLatin1String("line") || name == QLatin1String("polyline"))) {
            Path path;
            // The group's colour is the default, as SVG inherits stroke; an own stroke attribute
            // replaces it further down.
            path.colour = groupColour;
            const bool line = name == QLatin1String("line");
            const QStringList required = line ? QStringList{QStringLiteral("x1"), QStringLiteral("y1"), QStringLiteral("x2"), QStringLiteral("y2")}
                                              : QStringList{QStringLiteral("points")};
            if (!svgAttributes(xml, required, {QStringLiteral("stroke")}, &a, error))
                return false;
            if (a.contains(QStringLiteral("stroke")) && !svgColour(a.value(QStringLiteral("stroke")), &path.colour, error))
                return false;
            if (line) {
                double v[4];
                // Relies on the order of the names in required: x1, y1, x2, y2 land in v[0] to
                // v[3].
                for (int i = 0; i < 4; ++i)
                    if (!svgNumber(a.value(required[i]), &v[i], error, required[i]))
                        return false;
                path.points = {QPointF(v[0], v[1]), QPointF(v[2], v[3])};
            } else if (!svgPoints(a.value(QStringLiteral("points")), &path.points, error)) {
                return false;
            }
            // Paths keep the order of the file. As writeSvg counts down, the first path here is
            // the exporter's last polyline.
            drawing->paths.append(path);
        } else {
            return fail(error, QStringLiteral("unexpected <%1> at depth %2").arg(name).arg(depth));
        }
    }
    if (xml.hasError())
        return fail(error, QStringLiteral("not well-formed XML: %1 (line %2)").arg(xml.errorString()).arg(xml.lineNumber()));
    // The group itself is required, but it may be empty: the result is then true with no paths.
    if (!sawGroup)
        return fail(error, QStringLiteral("no group of lines"));
    return true;
}

// Checks the file from its end to its front, as a PDF viewer finds its way: startxref, the
// cross-reference table, the objects it points at, the trailer. Only then are the content stream
// and the media box read. The layout is fixed at seven objects.
bool readPdf(const QByteArray &bytes, Drawing *drawing, QString *error)
{
    *drawing = Drawing();
    if (!bytes.startsWith("%PDF-1.4\n") || !bytes.endsWith("\n%%EOF"))
        return fail(error, QStringLiteral("PDF: no header or no end"));
    static const QRegularExpression tail(QStringLiteral("startxref\\n(\\d+)\\n%%EOF$"));
    // The end is enough, since the offset and its two keywords fit in 40 bytes; Latin-1 turns each
    // byte into one character, so nothing is lost.
    const QRegularExpressionMatch m = tail.match(QString::fromLatin1(bytes.right(40)));
    if (!m.hasMatch())
        return fail(error, QStringLiteral("PDF: no startxref"));
    const int xref = m.captured(1).toInt();
    // The table's head "xref\n0 8\n" is 9 bytes long and each entry 20, so entry 0, the head of
    // the free list, begins at xref + 9.
    if (bytes.mid(xref, 9) != "xref\n0 8\n" || bytes.mid(xref + 9, 20) != "0000000000 65535 f \n")
        return fail(error, QStringLiteral("PDF: startxref points at no table"));
    for (int k = 1; k <= 7; ++k) {
        // Entry 1 begins at xref + 29, entry 7 at xref + 149.
        const QByteArray entry = bytes.mid(xref + 9 + 20 * k, 20);
        static const QRegularExpression entryPattern(QStringLiteral("^(\\d{10}) 00000 n \\n$"));
        const QRegularExpressionMatch e = entryPattern.match(QString::fromLatin1(entry));
        if (!e.hasMatch())
            return fail(error, QStringLiteral("PDF: entry %1 of the table is malformed").arg(k));
        const int at = e.captured(1).toInt();
        // The offset must hit the object's number exactly. The byte before has to be a line feed,
        // or an offset one too far into "14 0 obj" would pass for object 4.
        if (bytes.mid(at, 8) != QByteArray::number(k) + " 0 obj\n" || (at > 0 && bytes.at(at - 1) != '\n'))
            return fail(error, QStringLiteral("PDF: entry %1 points at no object %1").arg(k));
    }
    // 160 bytes are the eight entries of 20, so the trailer has to follow the table without a gap.
    if (!bytes.mid(xref + 9 + 160).startsWith("trailer\n<<\n/Size 8\n/Info 1 0 R\n/Root 2 0 R\n>>\nstartxref\n"))
        return fail(error, QStringLiteral("PDF: bad trailer"));

    const QByteArray streamHead = "4 0 obj\n<<\n/Length 5 0 R\n>>\nstream\n";
    const int head = bytes.indexOf(streamHead);
    const int start = head + streamHead.size();
    // Searching from start keeps the end marker behind the head. The length is counted from the
    // byte after "stream\n" up to "endstream", so a line feed before that keyword belongs to it.
    const int end = bytes.indexOf("endstream\nendobj\n", start);
    if (head < 0 || end < 0)
        return fail(error, QStringLiteral("PDF: no content stream"));
    static const QRegularExpression lengthPattern(QStringLiteral("\\n5 0 obj\\n(\\d+)\\nendobj\\n"));
    // The stream gives its length as a reference to object 5, which holds the bare number.
    const QRegularExpressionMatch length = lengthPattern.match(QString::fromLatin1(bytes));
    if (!length.hasMatch() || length.captured(1).toInt() != end - start)
        return fail(error, QStringLiteral("PDF: the stream's length is not its size"));
    static const QRegularExpression mediaPattern(QStringLiteral("\\n/MediaBox \\[(\\S+) (\\S+) (\\S+) (\\S+)\\]\\n"));
    const QRegularExpressionMatch media = mediaPattern.match(QString::fromLatin1(bytes));
    double box[4];
    if (!media.hasMatch())
        return fail(error, QStringLiteral("PDF: no media box"));
    for (int i = 0; i < 4; ++i)
        if (!plainNumber(media.captured(i + 1).toLatin1(), &box[i]))
            return fail(error, QStringLiteral("PDF: \"%1\" of the media box is no PDF number").arg(media.captured(i + 1)));
    if (box[2] <= box[0] || box[3] <= box[1])
        return fail(error, QStringLiteral("PDF: empty media box"));
    // The media box lists two corners, whereas QRectF wants a corner and a size: [10 20 110 70]
    // becomes 100 wide and 50 high.
    drawing->box = QRectF(box[0], box[1], box[2] - box[0], box[3] - box[1]);

    // The content: the graphics state, the width, colours and paths of moves and lines.
    QColor colour(0, 0, 0);
    // The path being built. It is empty between strokes, and the checks in the callback depend on
    // that.
    Path path;
    const QHash<QByteArray, int> arity{{"gs", -1}, {"w", 1}, {"RG", 3}, {"m", 2}, {"l", 2}, {"S", 0}};
    const bool walked = walkOperators(
        tokensOf(bytes.mid(start, end - start)), arity, "PDF", error,
        [&](const QByteArray &op, const QVector<double> &v, const QList<QByteArray> &names) {
            if (op == "gs")
                return names.first() == "/GSa" || fail(error, QStringLiteral("PDF: gs of another state"));
            if (op == "w") {
                // A later w overwrites an earlier one, so the Drawing holds the last width set.
                drawing->lineWidth = v[0];
            } else if (op == "RG") {
                for (double c : v)
                    if (c < 0 || c > 1)
                        return fail(error, QStringLiteral("PDF: colour component %1 out of 0..1").arg(c));
                colour = QColor::fromRgbF(v[0], v[1], v[2]);
            } else if (op == "S") {
                // Refuses S without a path and S after a single move, so each stored path has at
                // least two points.
                if (path.points.size() < 2)
                    return fail(error, QStringLiteral("PDF: a stroke of no path"));
                // RG stays in force for the strokes that follow, so colour outlives the path and
                // is copied into each one.
                path.colour = colour;
                drawing->paths.append(path);
                path = Path();
            } else {
                // A move is allowed only on an empty path and a line only on a started one. "m l l
                // S" passes; "l S" and "m m" fail.
                if ((op == "m") != path.points.isEmpty())
                    return fail(error, QStringLiteral("PDF: a path that does not start with one move"));
                path.points.append(QPointF(v[0], v[1]));
            }
            return true;
        });
    // Points left over mean a path that was never stroked. If the walk failed, its own text stands
    // and this test is not reached.
    return walked && (path.points.isEmpty() || fail(error, QStringLiteral("PDF: the content ends within a path")));
}

// Reads PS and EPS alike, telling them apart by the first line. The operators on the page are
// short names from the prolog, so their definitions are checked first; the walk gives them that
// meaning without interpreting PostScript.
bool readPostScript(const QByteArray &bytes, Drawing *drawing, QString *error)
{
    *drawing = Drawing();
    const bool eps = bytes.startsWith("%!PS-Adobe-3.0 EPSF-3.0\n");
    if (!eps && !bytes.startsWith("%!PS-Adobe-3.0\n"))
        return fail(error, QStringLiteral("PostScript: no header"));
    if (!bytes.endsWith("%%Trailer\nend\n%%EOF"))
        return fail(error, QStringLiteral("PostScript: no end"));
    static const QRegularExpression boxPattern(QStringLiteral("\\n%%BoundingBox: 0 0 (\\d+) (\\d+)\\n%%HiResBoundingBox: 0 0 (\\S+) (\\S+)\\n"));
    static const QRegularExpression mediaPattern(QStringLiteral("\\n%%DocumentMedia: Default (\\d+) (\\d+) 0 \\(\\) \\(\\)\\n"));
    const QRegularExpressionMatch box = boxPattern.match(QString::fromLatin1(bytes));
    const QRegularExpressionMatch media = mediaPattern.match(QString::fromLatin1(bytes));
    double w = 0, h = 0;
    if (!box.hasMatch() || !media.hasMatch() || !plainNumber(box.captured(3).toLatin1(), &w)
        || !plainNumber(box.captured(4).toLatin1(), &h))
        return fail(error, QStringLiteral("PostScript: no bounding box or media"));
    // The whole numbers must cover the exact size: for a width of 100.4 a box of 100 fails and 101
    // passes. The small allowance absorbs rounding.
    if (box.captured(1).toInt() < w - 1e-9 || box.captured(2).toInt() < h - 1e-9)
        return fail(error, QStringLiteral("PostScript: the whole bounding box is smaller than the exact one"));
    // An EPS is as large as its exact bounding box, a PS page as large as its medium, whatever the
    // drawing covers.
    drawing->box = eps ? QRectF(0, 0, w, h) : QRectF(0, 0, media.captured(1).toInt(), media.captured(2).toInt());
    for (const char *definition : {"/C  { setrgbcolor } BD\n", "/W  { setlinewidth } BD\n",
                                   "/LS { newpath moveto } BD\n", "/L  { lineto } BD\n", "/LE { lineto stroke } BD\n"})
        if (!bytes.contains(definition))
            return fail(error, QStringLiteral("PostScript: the prolog does not define %1").arg(QLatin1String(definition).trimmed()));

    const QByteArray pageStart = "0 setlinecap 0 setlinejoin\n";
    const int start = bytes.indexOf(pageStart);
    const int end = bytes.indexOf("grestore\nshowpage\ncleartomark\n", start);
    if (start < 0 || end < 0)
        return fail(error, QStringLiteral("PostScript: no page"));
    QColor colour(0, 0, 0);
    Path path;
    const QHash<QByteArray, int> arity{{"W", 1}, {"C", 3}, {"LS", 2}, {"L", 2}, {"LE", 2}};
    // The text between the line-cap setting and grestore is the drawing; the setup before it is
    // not walked, as its operators are not in the table.
    const bool walked = walkOperators(
        tokensOf(bytes.mid(start + pageStart.size(), end - start - pageStart.size())), arity, "PostScript", error,
        [&](const QByteArray &op, const QVector<double> &v, const QList<QByteArray> &) {
            if (op == "W") {
                drawing->lineWidth = v[0];
            } else if (op == "C") {
                // Components outside 0 to 1 are clamped here, where readPdf refuses them: 1.2
                // counts as 1.
                colour = QColor::fromRgbF(qBound(0.0, v[0], 1.0), qBound(0.0, v[1], 1.0), qBound(0.0, v[2], 1.0));
            } else {
                // LS opens a path; L and LE need an open one. As LE adds its own point, the
                // shortest path, LS then LE, already has two points and no size check is needed.
                if ((op == "LS") != path.points.isEmpty())
                    return fail(error, QStringLiteral("PostScript: a line that does not start with one LS"));
                path.points.append(QPointF(v[0], v[1]));
                if (op == "LE") {
                    path.colour = colour;
                    drawing->paths.append(path);
                    path = Path();
                }
            }
            return true;
        });
    return walked && (path.points.isEmpty() || fail(error, QStringLiteral("PostScript: the page ends within a line")));
}

// Counts the records of one type in a file read before, the header and the end record included.
int EmfFile::count(quint32 type) const
{
    int n = 0;
    for (const EmfRecord &r : records)
        n += r.type == type ? 1 : 0;
    return n;
}

// Splits the bytes into records and checks each against its layout, the pens against their slots
// and the header's totals against the file. The result is returned on failure too, holding what
// was read so far, so the error text is the only sign of a fault.
EmfFile readEmf(const QByteArray &bytes, QString *error)
{
    EmfFile file;
    auto failed = [&](const QString &text) {
        fail(error, text);
        return file;
    };
    // Slots that hold a pen at this point of the file, and the last handle selected. Together they
    // catch the use of a missing object and the deletion of one still in use.
    QSet<quint32> live;
    quint32 selected = 0;
    int at = 0;
    while (at < bytes.size()) {
        // Type and size take 8 bytes, which must be there before either is read.
        if (bytes.size() - at < 8)
            return failed(QStringLiteral("record at %1 cut short").arg(at));
        EmfRecord r;
        r.type = qFromLittleEndian<quint32>(bytes.constData() + at);
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        // The size includes those 8 bytes. A size of 0 would leave the loop standing at the same
        // place forever, and one beyond the end would make mid return a shortened record.
        if (size < 8 || size % 4 != 0 || size > quint32(bytes.size() - at))
            return failed(QStringLiteral("record %1 at %2 has size %3").arg(r.type).arg(at).arg(size));
        r.data = bytes.mid(at, int(size));
        // A record is appended only after its checks, so the list is empty for the first record
        // alone. A missing header and a second one both fail here.
        if (file.records.isEmpty() != (r.type == EmrHeader))
            return failed(QStringLiteral("the header is not the first record alone"));
        quint32 expected = 0;
        switch (r.type) {
        case EmrHeader: {
            if (size < 88 || r.u32(40) != 0x464D4520 || r.u32(44) != 0x00010000)
                return failed(QStringLiteral("bad header"));
            if (r.u32(48) != quint32(bytes.size()))
                return failed(QStringLiteral("header counts %1 bytes, the file has %2").arg(r.u32(48)).arg(bytes.size()));
            file.frame = QRect(QPoint(r.i32(24), r.i32(28)), QPoint(r.i32(32), r.i32(36)));
            // The number of slots counts slot 0, which no pen may take: 3 handles leave slots 1
            // and 2.
            file.handles = quint16(r.i16(56));
            // The header may be longer than 88 bytes for its description, so its own size is taken
            // as right.
            expected = size;
            const quint32 description = r.u32(60), descriptionAt = r.u32(64);
            // The length is in characters of two bytes: 10 characters at offset 88 need a header
            // of at least 108 bytes. Without a description the offset is not looked at.
            if (description != 0 && (descriptionAt < 88 || descriptionAt + 2 * description > size))
                return failed(QStringLiteral("description outside the header"));
            break;
        }
        case EmrSetMapMode:
            expected = 12;
            if (r.u32(8) != 3)
                return failed(QStringLiteral("map mode %1 is not MM_HIMETRIC").arg(r.u32(8)));
            break;
        case EmrCreatePen:
            expected = 28;
            // A slot can be used again, but only after its pen has been deleted.
            if (r.u32(8) == 0 || int(r.u32(8)) >= file.handles || live.contains(r.u32(8)))
                return failed(QStringLiteral("pen created in slot %1").arg(r.u32(8)));
            live.insert(r.u32(8));
            break;
        case EmrSelectObject:
            expected = 12;
            // The top bit marks a stock object, which exists without being created.
            if (!(r.u32(8) & 0x80000000u) && !live.contains(r.u32(8)))
                return failed(QStringLiteral("selects missing object %1").arg(r.u32(8)));
            selected = r.u32(8);
            break;
        case EmrDeleteObject:
            expected = 12;
            // A pen must be deselected first, by selecting another object, stock ones included.
            if (!live.contains(r.u32(8)) || selected == r.u32(8))
                return failed(QStringLiteral("deletes object %1, missing or still selected").arg(r.u32(8)));
            live.remove(r.u32(8));
            break;
        case EmrMoveToEx:
        case EmrLineTo:
            expected = 16;
            break;
        case EmrPolyline16:
            // The count is read only if the record reaches that far; a shorter one gets 28 as
            // expected size and fails below. Three points of 4 bytes give 28 + 12 = 40.
            expected = size >= 28 ? 28 + 4 * r.u32(24) : 28;
            break;
        case EmrPolyline:
            // Points take 8 bytes here, so three of them give 28 + 24 = 52.
            expected = size >= 28 ? 28 + 8 * r.u32(24) : 28;
            break;
        case EmrEof:
            expected = 20;
            // The fields are read only at the right length; any other length is reported by the
            // size check below.
            if (size == 20 && (r.u32(8) != 0 || r.u32(16) != 20))
                return failed(QStringLiteral("bad end record"));
            if (at + int(size) != bytes.size())
                return failed(QStringLiteral("bytes after the end record"));
            break;
        default:
            return failed(QStringLiteral("unexpected record type %1").arg(r.type));
        }
        if (size != expected)
            return failed(QStringLiteral("record %1 has size %2, its layout %3").arg(r.type).arg(size).arg(expected));
        file.records.append(r);
        at += int(size);
    }
    // Empty input never enters the loop and is caught here, before first() is used.
    if (file.records.isEmpty() || file.records.last().type != EmrEof)
        return failed(QStringLiteral("no end record"));
    // The header's count can be compared only now that all records have been read; it includes the
    // header and the end record.
    if (file.records.first().u32(52) != quint32(file.records.size()))
        return failed(QStringLiteral("header counts %1 records, the file has %2")
                          .arg(file.records.first().u32(52))
                          .arg(file.records.size()));
    // Each pen created has to be deleted before the file ends.
    if (!live.isEmpty())
        return failed(QStringLiteral("%1 objects never deleted").arg(live.size()));
    return file;
}

bool readDrawing(const QString &format, const QByteArray &bytes, Drawing *drawing, QString *error)
{
    // Makes the choice independent of case, so "SVG" and "svg" are the same.
    const QString suffix = format.toLower();
    if (suffix == QLatin1String("svg"))
        return readSvg(bytes, drawing, error);
    if (suffix == QLatin1String("pdf"))
        return readPdf(bytes, drawing, error);
    if (suffix == QLatin1String("eps") || suffix == QLatin1String("ps"))
        return readPostScript(bytes, drawing, error);
    // Any other format is read as EMF, so a mistyped name shows up as an EMF fault.
    return readEmfDrawing(bytes, drawing, error);
}

// Runs readEmf for the structure first, then plays the records back, keeping pens, colour and
// current point as a player would.
bool readEmfDrawing(const QByteArray &bytes, Drawing *drawing, QString *error)
{
    *drawing = Drawing();
    // A string of its own: the caller's may already hold a text, and emptiness is how success is
    // told from failure.
    QString fault;
    const EmfFile file = readEmf(bytes, &fault);
    if (!fault.isEmpty())
        return fail(error, QStringLiteral("EMF: ") + fault);
    // Subtracts the edges because QRect::width() adds one: a frame from 0 to 2100 is 2100 wide,
    // not 2101.
    drawing->box = QRectF(file.frame.left(), file.frame.top(), file.frame.right() - file.frame.left(),
                          file.frame.bottom() - file.frame.top());
    QHash<quint32, QColor> pens;
    QColor colour(0, 0, 0);
    QPointF current;
    bool moved = false;
    for (const EmfRecord &r : file.records) {
        switch (r.type) {
        case EmrCreatePen: {
            // Red is in the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
            const quint32 c = r.u32(24);
            pens.insert(r.u32(8), QColor(int(c & 0xff), int(c >> 8 & 0xff), int(c >> 16 & 0xff)));
            // Each new pen overwrites the width, so the last one created decides it.
            drawing->lineWidth = r.i32(16);
            break;
        }
        case EmrSelectObject:
            // A stock object is not in the hash and counts as black. Entries of deleted pens may
            // stay, since readEmf has refused their selection and a new pen in the slot replaces
            // them.
            colour = pens.value(r.u32(8), QColor(0, 0, 0));
            break;
        case EmrMoveToEx:
            current = QPointF(r.i32(8), r.i32(12));
            moved = true;
            break;
        case EmrLineTo:
            if (!moved)
                return fail(error, QStringLiteral("EMF: a line from no point"));
            // Each LineTo becomes a path of its own, and its end is where the next one starts: a
            // move to (0,0) with lines to (10,0) and (10,5) gives two paths, not one of three
            // points.
            drawing->paths.append({colour, {current, QPointF(r.i32(8), r.i32(12))}});
            current = drawing->paths.last().points.last();
            break;
        case EmrPolyline16:
        case EmrPolyline: {
            Path path{colour, {}};
            const bool shortPoints = r.type == EmrPolyline16;
            // Point 2 is read at offsets 36 and 38 in the 16-bit form, at 44 and 48 in the 32-bit
            // form. Polylines neither use nor move the current point.
            for (quint32 i = 0; i < r.u32(24); ++i)
                path.points.append(shortPoints ? QPointF(r.i16(28 + 4 * int(i)), r.i16(30 + 4 * int(i)))
                                               : QPointF(r.i32(28 + 8 * int(i)), r.i32(32 + 8 * int(i))));
            if (path.points.size() < 2)
                return fail(error, QStringLiteral("EMF: a polyline of fewer than two points"));
            drawing->paths.append(path);
            break;
        }
        // Header, map mode, deletions and the end record draw nothing; readEmf has refused other
        // types.
        default:
            break;
        }
    }
    return true;
}

// Returns the program's standard output, or a message for people if ok comes back false. errors
// may be null, and is set only once the program has finished.
QByteArray runTool(const QString &program, const QStringList &args, bool *ok, QByteArray *errors)
{
    *ok = false;
    // Looked up beforehand so that a missing tool is named as such and does not look like a failed
    // run.
    if (QStandardPaths::findExecutable(program).isEmpty())
        return program.toUtf8() + " is not installed (scripts/install-deps installs it)";
    QProcess p;
    p.start(program, args);
    // Waits at most 60 seconds. After the kill a second wait lets the process end before its
    // QProcess is destroyed.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return program.toUtf8() + " did not finish";
    }
    const QByteArray output = p.readAllStandardOutput();
    const QByteArray errorOutput = p.readAllStandardError();
    if (errors)
        *errors = errorOutput;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return program.toUtf8() + " failed: " + output + errorOutput;
    *ok = true;
    return output;
}

// Runs the programs for the file's suffix one after the other, checkers first and the one that
// draws last. Any failure, complaint or unreadable picture gives a null image and a text in error.
QImage renderedByOtherPrograms(const QString &file, double pixelsPerUnit, QString *error)
{
    // The folder and the picture in it vanish on return, so the image has to be loaded within this
    // function.
    QTemporaryDir dir;
    const QString suffix = QFileInfo(file).suffix().toLower();
    // Pictures without compression, which would cost more than drawing them.
    const bool svg = suffix == QLatin1String("svg");
    const QString picture = dir.filePath(svg ? QStringLiteral("picture.png") : QStringLiteral("picture.ppm"));
    // A unit is taken as 1/72 inch, so 2 pixels per unit ask for 144.000 dots per inch.
    const QString resolution = QString::number(72.0 * pixelsPerUnit, 'f', 3);
    struct Run
    {
        QString program;
        QStringList args;
    };
    QVector<Run> runs;
    if (suffix == QLatin1String("svg")) {
        runs = {{QStringLiteral("xmllint"), {QStringLiteral("--noout"), file}},
                {QStringLiteral("rsvg-convert"),
                 {QStringLiteral("-z"), QString::number(pixelsPerUnit, 'f', 6), QStringLiteral("-b"), QStringLiteral("white"),
                  QStringLiteral("-o"), picture, file}}};
    } else if (suffix == QLatin1String("pdf")) {
        // The nullpage device makes gs interpret the whole page without output, as a check alone.
        // pdftoppm adds ".ppm" to the name it is given, which yields the path in picture.
        runs = {{QStringLiteral("qpdf"), {QStringLiteral("--check"), file}},
                {QStringLiteral("pdfinfo"), {file}},
                {QStringLiteral("gs"), {QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"),
                                        QStringLiteral("-dNOPAUSE"), QStringLiteral("-sDEVICE=nullpage"), file}},
                {QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), resolution, QStringLiteral("-singlefile"), file, dir.filePath(QStringLiteral("picture"))}}};
    } else if (suffix == QLatin1String("eps") || suffix == QLatin1String("ps")) {
        QStringList args{QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"), QStringLiteral("-dNOPAUSE"),
                         QStringLiteral("-sDEVICE=ppmraw"), QStringLiteral("-r") + resolution,
                         QStringLiteral("-sOutputFile=") + picture};
        // An EPS is cropped to its bounding box, a PS page is drawn on A4.
        args << (suffix == QLatin1String("eps") ? QStringLiteral("-dEPSCrop") : QStringLiteral("-sPAPERSIZE=a4")) << file;
        runs = {{QStringLiteral("gs"), args}};
    } else {
        fail(error, QStringLiteral("no other program reads %1").arg(file));
        return QImage();
    }
    for (const Run &run : runs) {
        bool ok = false;
        QByteArray errors;
        const QByteArray output = runTool(run.program, run.args, &ok, &errors);
        if (!ok) {
            fail(error, QString::fromUtf8(output));
            return QImage();
        }
        // qpdf says that it found nothing, pdfinfo tells the document's properties and
        // nothing on its error channel; the others say nothing at all.
        const bool quiet = run.program == QLatin1String("qpdf")
                               ? output.contains("No syntax or stream encoding errors found") && errors.isEmpty()
                           : run.program == QLatin1String("pdfinfo") ? output.contains("Page size:") && errors.isEmpty()
                                                                      : output.isEmpty() && errors.isEmpty();
        // An exit code of 0 is not enough: a warning printed by a tool that succeeds also fails
        // the file.
        if (!quiet) {
            fail(error, QStringLiteral("%1 on %2: %3").arg(run.program, file, QString::fromUtf8(output + errors)));
            return QImage();
        }
    }
    QImage image(picture);
    if (image.isNull())
        fail(error, QStringLiteral("no picture of %1").arg(file));
    // One pixel format whether the picture was PNG or PPM; a null image stays null.
    return image.convertToFormat(QImage::Format_RGB32);
}

// pixelsPerUnit must be the scale used for rendering. With a box of 100 by 50 at the origin and
// scale 2, point (10,20) lands at (20,40) for SVG and at (20,60) for the others.
QPointF pictureOf(const QString &file, const Drawing &drawing, const QPointF &point, double pixelsPerUnit)
{
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (suffix == QLatin1String("svg"))
        return (point - drawing.box.topLeft()) * pixelsPerUnit;
    // The others count y upwards from the box's lower edge.
    return QPointF(point.x() - drawing.box.left(), drawing.box.top() + drawing.box.height() - point.y())
        * pixelsPerUnit;
}

// Looks at a square of 2 * radius + 1 pixels a side, so radius 1 covers nine pixels. Pixels
// outside the image are passed over, and a point far outside gives false.
bool darkNear(const QImage &image, const QPointF &p, int radius)
{
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            // floor and not a cast, which would pull -0.5 to pixel 0 instead of -1.
            const QPoint q(int(std::floor(p.x())) + dx, int(std::floor(p.y())) + dy);
            // White is 255, so the limit lets softened edges and light colours count as ink: pure
            // yellow has a qGray of 215.
            if (image.rect().contains(q) && qGray(image.pixel(q)) < 220)
                return true;
        }
    return false;
}

} // namespace drawingfiles
