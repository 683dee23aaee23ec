// The check of a shape table in the kernel's text form (documentcheck::checkShapeText): the
// walker reads the table token by token, as the kernel's reader would, building nothing.
#include "editor/core/documentcheck.h"

#include <QVector>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace documentcheck {

namespace {

// Walks the shape table token by token in the order the kernel's reader reads it. A table
// holds, in this order: the locations, the plane curves, the curves, the polygons, the
// polygons on triangulations, the surfaces, the triangulations and the shapes.
class ShapeTextWalker
{
public:
    // The two pointers run through the caller's bytes and nothing of the text is copied here, so
    // the text must outlive the walker. m_end lies one past the last byte, and the loops below
    // compare with it before they look at a byte.
    explicit ShapeTextWalker(const QByteArray &text)
        : m_pos(text.constData())
        , m_end(text.constData() + text.size())
    {
    }

    // Gives the first reason found, or an empty string for a sound table. Each section starts
    // reading right behind the last token of the one before it, and one that returns false has
    // already put its reason into m_error.
    QString walk()
    {
        skipSpace();
        if (m_pos == m_end)
            return QString(); // a document without shapes may hold an empty table
        QByteArray word;
        // One buffer serves all three words because || goes from left to right: each word is
        // compared before the next token overwrites it. Afterwards word holds the version.
        if (!token(word) || word != "CASCADE" || !token(word) || word != "Topology" || !token(word))
            return damagedShapes(QStringLiteral("нет заголовка таблицы фигур"));
        // Tokens end at white space alone, so the comma is still part of the word. The version
        // decides what is read further on: version 2 has four more numbers after a plane curve of
        // an edge, version 3 a flag for normals in each triangulation.
        if (word == "V1,")
            m_version = 1;
        else if (word == "V2,")
            m_version = 2;
        else if (word == "V3,")
            m_version = 3;
        else
            return damagedShapes(QStringLiteral("неизвестная версия таблицы фигур «%1»").arg(QString::fromLatin1(word.left(20))));
        // The rest of the header line is the maker's note.
        while (m_pos < m_end && *m_pos != '\n')
            ++m_pos;
        // The chain stops at the first section that fails. The shapes can only come last: they
        // name entries of all the other sections by number, and those numbers are bounded by the
        // counts, and the edge ranges compared with the periods, that the earlier calls left in
        // the members.
        if (locations() && curves2d() && curves() && polygons3d() && polygonsOnTriangulations() && surfaces()
            && triangulations() && shapes()) {
            skipSpace();
            if (m_pos != m_end)
                fail(QStringLiteral("лишние данные после таблицы фигур"));
        }
        return m_error;
    }

    // Meaningful only after walk() has found nothing wrong: m_shapes takes the declared number
    // before the shapes are followed, while m_locations is set once its whole section has been
    // read.
    qint64 shapeCount() const { return m_shapes; }
    qint64 locationCount() const { return m_locations; }

private:
    // Curves within curves (trimmed and offset ones) nest at most this deep; the reader
    // follows them recursively.
    static constexpr int MaximumNesting = 32;
    // Bounds more than the degree: a Bezier form has degree + 1 poles in a direction, so 26 at
    // most, and the multiplicity of a knot may not exceed 26 either.
    static constexpr int MaximumDegree = 25;

    bool fail(const QString &what)
    {
        // The first reason stays. A caller further up may fail again with a broader one, and that
        // later text is dropped. The result is false each time, so a check can end with "return
        // fail(...)".
        if (m_error.isEmpty())
            m_error = damagedShapes(what);
        return false;
    }

    bool truncated() { return fail(QStringLiteral("таблица фигур обрывается")); }

    void skipSpace()
    {
        while (m_pos < m_end && (*m_pos == ' ' || *m_pos == '\t' || *m_pos == '\n' || *m_pos == '\r'))
            ++m_pos;
    }

    bool token(QByteArray &out)
    {
        skipSpace();
        const char *start = m_pos;
        while (m_pos < m_end && !(*m_pos == ' ' || *m_pos == '\t' || *m_pos == '\n' || *m_pos == '\r'))
            ++m_pos;
        // Copied into the caller's buffer, which keeps its room from one token to the next.
        out.resize(int(m_pos - start));
        // The copy also gives the word a closing zero byte, which a word in the middle of the text
        // does not have and which strtod_l() in real() needs to find its end.
        memcpy(out.data(), start, size_t(m_pos - start));
        return !out.isEmpty();
    }

    // An upper bound of the tokens left: each takes a character and a separator.
    qint64 tokensLeft() const { return (m_end - m_pos) / 2 + 1; }

    // Reads one whole decimal number and lets both ends of the range through. The value is written
    // before the range is tested, so a caller may rely on it only when true came back.
    bool integer(qint64 &value, qint64 low, qint64 high, const char *what)
    {
        QByteArray &word = m_word;
        if (!token(word))
            return truncated();
        bool ok = false;
        value = word.toLongLong(&ok);
        if (!ok)
            return fail(QStringLiteral("вместо числа «%1» (%2)")
                            .arg(QString::fromLatin1(word.left(20)), QString::fromUtf8(what)));
        if (value < low || value > high)
            return fail(QStringLiteral("%1 %2 вне допустимых пределов").arg(QString::fromUtf8(what)).arg(value));
        return true;
    }

    bool real()
    {
        double value = 0;
        return real(value);
    }

    bool real(double &value)
    {
        QByteArray &word = m_word;
        if (!token(word))
            return truncated();
        // Read as the kernel reads it (in the C locale, whatever the user's), so that a
        // number it would take for infinity is refused here; a number too small for a
        // double is read as the nearest one.
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
        char *rest = nullptr;
        value = strtod_l(word.constData(), &rest, cLocale);
        // The number must fill the whole word: for "1.5x" the reading stops at the x, which is not
        // the closing zero byte, and the word is refused.
        if (rest == word.constData() || *rest != '\0')
            return fail(QStringLiteral("вместо числа «%1»").arg(QString::fromLatin1(word.left(20))));
        // strtod also takes the words "inf" and "nan" for numbers and makes infinity of 1e999. All
        // three pass the test above and are stopped here.
        if (!std::isfinite(value))
            return fail(QStringLiteral("нечисловое значение «%1»").arg(QString::fromLatin1(word.left(20))));
        return true;
    }

    bool reals(qint64 count)
    {
        // Tested before the loop, so that a count larger than the text can hold is refused at
        // once. With the five characters "1 2 3" left, tokensLeft() gives 5 / 2 + 1 = 3, and a
        // count of 4 ends here.
        if (count > tokensLeft())
            return truncated();
        for (qint64 i = 0; i < count; ++i)
            if (!real())
                return false;
        return true;
    }

    // Opens a section by its name and the number of its items. tokensEach is a lower bound of the
    // tokens one item takes: where 2 are asked for each and 100 tokens can be left, 50 items may
    // be declared, 51 not.
    bool keyword(const char *expected, qint64 &count, qint64 tokensEach)
    {
        QByteArray word;
        if (!token(word))
            return truncated();
        if (word != expected)
            return fail(QStringLiteral("нет раздела «%1»").arg(QString::fromLatin1(expected)));
        return declared(count, tokensEach, expected);
    }

    // A count the reader allocates for: at most what the rest of the text can hold.
    bool declared(qint64 &count, qint64 tokensEach, const char *what)
    {
        if (!integer(count, 0, std::numeric_limits<qint32>::max(), what))
            return false;
        return fits(count, tokensEach, what);
    }

    bool fits(qint64 count, qint64 tokensEach, const char *what)
    {
        // Dividing the room left, instead of multiplying the count, leaves nothing to overflow. A
        // tokensEach of 0 skips the test and so keeps the division from a zero.
        if (tokensEach > 0 && count > tokensLeft() / tokensEach)
            return fail(QStringLiteral("раздел «%1» объявляет %2 элементов, больше, чем вмещает файл")
                            .arg(QString::fromUtf8(what))
                            .arg(count));
        return true;
    }

    // Reads a reference into a table numbered from 1. Besides the numbers of the table 0 is let
    // through, so for an empty section 0 is the only number that passes.
    bool index(qint64 high, const char *what)
    {
        qint64 value = 0;
        return integer(value, 0, high, what);
    }

    bool index(qint64 high, const char *what, qint64 &value) { return integer(value, 0, high, what); }

    // A tolerance of a vertex, an edge or a face: a distance, never below zero.
    bool tolerance()
    {
        double value = 0;
        if (!real(value))
            return false;
        if (value < 0)
            return fail(QStringLiteral("отрицательный допуск %1").arg(value));
        return true;
    }

    // The range of an edge on a curve of that number (see EdgeRanges).
    bool range(const QVector<double> &periods, qint64 curve)
    {
        double first = 0, last = 0;
        if (!real(first) || !real(last))
            return false;
        // A number without an entry counts as period 0, the value also stored for curves that have
        // no period. edge() has to call m_ranges.start() before the first range is added, as one
        // m_ranges serves all edges in turn.
        const double period = curve > 0 && curve < periods.size() ? periods.at(int(curve)) : 0;
        return counted(m_ranges.add(first, last, period));
    }

    bool flag()
    {
        qint64 value = 0;
        return integer(value, 0, 1, "признак");
    }

    bool locations()
    {
        qint64 count = 0;
        if (!keyword("Locations", count, 2))
            return false;
        // Location i may be built only from locations 1 to i - 1, so references cannot form a
        // loop. Each factor is handed to m_locationCount as soon as it is read, and an objection
        // stops the walk there instead of at the end of the product.
        for (qint64 i = 1; i <= count; ++i) {
            qint64 kind = 0;
            if (!integer(kind, 1, 2, "вид положения"))
                return false;
            if (kind == 1) {
                // The second argument of end() tells an elementary location (true) from a product
                // (false, below).
                if (!reals(12) || !located(m_locationCount.end(i, true)))
                    return false;
                continue;
            }
            // A product of earlier locations with powers, ended by 0.
            for (;;) {
                qint64 location = 0, power = 0;
                if (!integer(location, 0, i - 1, "положение"))
                    return false;
                if (location == 0)
                    break;
                // A power may be any 32-bit number, negative ones included. What it costs is left
                // to factor() to judge.
                if (!integer(power, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), "степень"))
                    return false;
                if (!located(m_locationCount.factor(location, power)))
                    return false;
            }
            if (!located(m_locationCount.end(i, false)))
                return false;
        }
        m_locations = count;
        return true;
    }

    bool counted(const QString &problem) { return problem.isEmpty() || fail(problem); }
    // The counterpart of counted() for locations: the message is worded by
    // m_locationCount.refusal() instead of damagedShapes(). As in fail(), an earlier reason is
    // kept.
    bool located(const QString &problem)
    {
        if (problem.isEmpty())
            return true;
        if (m_error.isEmpty())
            m_error = m_locationCount.refusal(problem);
        return false;
    }

    bool poles(qint64 count, qint64 dimension, bool rational, qint64 knots)
    {
        // A weight adds one number to each pole, and each knot comes with its multiplicity. Five
        // plane poles without weights and three knots need 5 * 2 + 3 * 2 = 16 tokens. The sum is
        // tested first, so a spline that cannot fit is refused before its poles are read.
        const qint64 needed = count * (dimension + (rational ? 1 : 0)) + knots * 2;
        if (needed > tokensLeft())
            return fail(QStringLiteral("сплайн объявляет %1 полюсов, больше, чем вмещает файл").arg(count));
        if (!reals(count * (dimension + (rational ? 1 : 0))))
            return false;
        for (qint64 i = 0; i < knots; ++i) {
            qint64 multiplicity = 0;
            if (!real() || !integer(multiplicity, 1, MaximumDegree + 1, "кратность узла"))
                return false;
        }
        return true;
    }

    bool bezier(qint64 dimension)
    {
        qint64 rational = 0, degree = 0;
        // There is no count of poles in the text; it follows from the degree. Degree 3 with
        // weights in space means 4 * (3 + 1) = 16 numbers, and no knots.
        return integer(rational, 0, 1, "признак") && integer(degree, 1, MaximumDegree, "степень кривой")
               && poles(degree + 1, dimension, rational != 0, 0);
    }

    bool bspline(qint64 dimension)
    {
        qint64 rational = 0, periodic = 0, degree = 0, count = 0, knots = 0;
        // The periodic flag changes nothing in what follows, but it has to be read to keep the
        // tokens in step.
        return integer(rational, 0, 1, "признак") && integer(periodic, 0, 1, "признак")
               && integer(degree, 1, MaximumDegree, "степень кривой")
               && integer(count, 2, std::numeric_limits<qint32>::max(), "число полюсов")
               && integer(knots, 2, std::numeric_limits<qint32>::max(), "число узлов")
               && poles(count, dimension, rational != 0, knots);
    }

    // A curve; period receives the period of a circle or an ellipse (and of a curve offset
    // from one), 0 for the others.
    bool curve(qint64 dimension, int nesting, double &period)
    {
        period = 0;
        // A curve of the table starts at 0 and each basis curve is one deeper, so 32 curves can
        // wrap a last one. The test stands before any reading, which ends the recursion at the
        // first call beyond that.
        if (nesting > MaximumNesting)
            return fail(QStringLiteral("кривые вложены слишком глубоко"));
        qint64 kind = 0;
        if (!integer(kind, 1, 9, "вид кривой"))
            return false;
        // Line, circle, ellipse, parabola, hyperbola: a placement and their sizes.
        static const qint64 conics3d[] = {6, 13, 14, 13, 14};
        static const qint64 conics2d[] = {4, 7, 8, 7, 8};
        if (kind == 2 || kind == 3)
            period = 2 * M_PI;
        // The tables start at kind 1: a circle, kind 2, takes conics3d[1] = 13 numbers in space
        // and conics2d[1] = 7 in the plane.
        if (kind <= 5)
            return reals((dimension == 3 ? conics3d : conics2d)[kind - 1]);
        double inner = 0;
        switch (kind) {
        case 6: return bezier(dimension);
        case 7: return bspline(dimension);
        // The period of the basis curve stops here: a trimmed circle reports 0. An offset curve,
        // below, hands the inner period on.
        case 8: return reals(2) && curve(dimension, nesting + 1, inner);
        default:
            if (!reals(dimension == 3 ? 4 : 1) || !curve(dimension, nesting + 1, inner))
                return false;
            period = inner;
            return true;
        }
    }

    bool curve(qint64 dimension, int nesting)
    {
        double period = 0;
        return curve(dimension, nesting, period);
    }

    bool curveTable(const char *name, qint64 dimension, qint64 &count)
    {
        if (!keyword(name, count, 2))
            return false;
        QVector<double> &periods = dimension == 3 ? m_periods : m_periods2d;
        // Leaves a single 0 in the place of number 0, so that the first curve appended gets index
        // 1 and a curve's number can be used as the index directly.
        periods.fill(0, 1); // numbered from 1
        for (qint64 i = 0; i < count; ++i) {
            double period = 0;
            if (!curve(dimension, 0, period))
                return false;
            periods.append(period);
        }
        return true;
    }

    bool curves2d() { return curveTable("Curve2ds", 2, m_curves2d); }
    bool curves() { return curveTable("Curves", 3, m_curves); }

    bool surface(int nesting)
    {
        if (nesting > MaximumNesting)
            return fail(QStringLiteral("поверхности вложены слишком глубоко"));
        qint64 kind = 0;
        if (!integer(kind, 1, 11, "вид поверхности"))
            return false;
        static const qint64 elementary[] = {12, 13, 14, 13, 14};
        if (kind <= 5)
            return reals(elementary[kind - 1]);
        switch (kind) {
        // The basis curve goes on with the surface's own count instead of starting at 0, so
        // surfaces and the curves beneath them share one bound.
        case 6: return reals(3) && curve(3, nesting + 1);
        case 7: return reals(6) && curve(3, nesting + 1);
        case 8: {
            qint64 urational = 0, vrational = 0, udegree = 0, vdegree = 0;
            // One flag set is enough for every pole to carry a weight. Degrees 3 and 2 give 4 * 3
            // = 12 poles: 36 numbers without weights, 48 with them.
            return integer(urational, 0, 1, "признак") && integer(vrational, 0, 1, "признак")
                   && integer(udegree, 1, MaximumDegree, "степень поверхности")
                   && integer(vdegree, 1, MaximumDegree, "степень поверхности")
                   && poles((udegree + 1) * (vdegree + 1), 3, urational || vrational, 0);
        }
        case 9: {
            qint64 urational = 0, vrational = 0, uperiodic = 0, vperiodic = 0, udegree = 0, vdegree = 0;
            qint64 ucount = 0, vcount = 0, uknots = 0, vknots = 0;
            const qint64 most = std::numeric_limits<qint32>::max();
            // Each pole count is held against the text left before the two are multiplied, so that
            // two counts near the 32-bit limit do not meet in one product. The u knots follow the
            // poles directly and are read by the same call; the second call, with no poles, reads
            // the v knots.
            return integer(urational, 0, 1, "признак") && integer(vrational, 0, 1, "признак")
                   && integer(uperiodic, 0, 1, "признак") && integer(vperiodic, 0, 1, "признак")
                   && integer(udegree, 1, MaximumDegree, "степень поверхности")
                   && integer(vdegree, 1, MaximumDegree, "степень поверхности")
                   && integer(ucount, 2, most, "число полюсов") && integer(vcount, 2, most, "число полюсов")
                   && integer(uknots, 2, most, "число узлов") && integer(vknots, 2, most, "число узлов")
                   && fits(ucount, 1, "полюса") && fits(vcount, 1, "полюса")
                   && poles(ucount * vcount, 3, urational || vrational, uknots) && poles(0, 3, false, vknots);
        }
        case 10: return reals(4) && surface(nesting + 1);
        default: return reals(1) && surface(nesting + 1);
        }
    }

    bool surfaces()
    {
        if (!keyword("Surfaces", m_surfaces, 2))
            return false;
        for (qint64 i = 0; i < m_surfaces; ++i)
            if (!surface(0))
                return false;
        return true;
    }

    bool polygons3d()
    {
        if (!keyword("Polygon3D", m_polygons3d, 3))
            return false;
        for (qint64 i = 0; i < m_polygons3d; ++i) {
            qint64 nodes = 0, parameters = 0;
            if (!integer(nodes, 2, std::numeric_limits<qint32>::max(), "число узлов")
                || !integer(parameters, 0, 1, "признак") || !real())
                return false;
            // Three coordinates for each node, and one parameter more when the flag is 1: 10 nodes
            // with parameters take 40 numbers.
            if (!fits(nodes, 3 + parameters, "Polygon3D") || !reals(nodes * (3 + parameters)))
                return false;
        }
        return true;
    }

    bool polygonsOnTriangulations()
    {
        if (!keyword("PolygonOnTriangulations", m_polygonsOnTriangulations, 4))
            return false;
        for (qint64 i = 0; i < m_polygonsOnTriangulations; ++i) {
            qint64 nodes = 0, parameters = 0;
            if (!integer(nodes, 2, std::numeric_limits<qint32>::max(), "число узлов")
                || !fits(nodes, 1, "PolygonOnTriangulations"))
                return false;
            // Which triangulation these nodes lie on is told only by an edge further on, and the
            // triangulations come later in the table. So a node is bounded here by 1 and the
            // 32-bit range alone.
            for (qint64 k = 0; k < nodes; ++k) {
                qint64 node = 0;
                if (!integer(node, 1, std::numeric_limits<qint32>::max(), "узел"))
                    return false;
            }
            QByteArray word;
            if (!token(word))
                return truncated();
            if (word != "p")
                return fail(QStringLiteral("вместо числа «%1»").arg(QString::fromLatin1(word.left(20))));
            if (!real() || !integer(parameters, 0, 1, "признак") || !reals(parameters ? nodes : 0))
                return false;
        }
        return true;
    }

    bool triangulations()
    {
        if (!keyword("Triangulations", m_triangulations, 5))
            return false;
        for (qint64 i = 0; i < m_triangulations; ++i) {
            const qint64 most = std::numeric_limits<qint32>::max();
            qint64 nodes = 0, triangles = 0, uv = 0, normals = 0;
            // The flag for normals is read from version 3 on. In older tables normals stays 0, and
            // nothing below expects any.
            if (!integer(nodes, 0, most, "число узлов") || !integer(triangles, 0, most, "число треугольников")
                || !integer(uv, 0, 1, "признак") || (m_version >= 3 && !integer(normals, 0, 1, "признак")) || !real())
                return false;
            const qint64 perNode = 3 + (uv ? 2 : 0) + (normals ? 3 : 0);
            // Four nodes with plane coordinates and two triangles need 4 * 5 + 2 * 3 = 26 tokens.
            // With 32-bit counts and at most 8 numbers for a node the sum stays well within 64
            // bits.
            if (nodes * perNode + triangles * 3 > tokensLeft())
                return fail(QStringLiteral("триангуляция объявляет %1 узлов и %2 треугольников, больше, чем вмещает файл")
                                .arg(nodes)
                                .arg(triangles));
            if (!reals(nodes * (3 + (uv ? 2 : 0))))
                return false;
            for (qint64 k = 0; k < triangles * 3; ++k) {
                qint64 node = 0;
                // With no nodes the range is 1 to 0, which no number meets, so triangles in a mesh
                // without nodes are refused.
                if (!integer(node, 1, nodes, "узел треугольника"))
                    return false;
            }
            if (!reals(normals ? nodes * 3 : 0))
                return false;
        }
        return true;
    }

    bool location() { return index(m_locations, "положение"); }

    // A curve's continuity across an edge: C0, G1, C1, G2, C2, C3 or CN.
    static bool isRegularity(const QByteArray &word)
    {
        static const char *const names[] = {"C0", "G1", "C1", "G2", "C2", "C3", "CN"};
        for (const char *name : names)
            if (word == name)
                return true;
        return false;
    }

    bool regularity()
    {
        QByteArray word;
        if (!token(word))
            return truncated();
        return isRegularity(word) || fail(QStringLiteral("неизвестная гладкость «%1»").arg(QString::fromLatin1(word.left(20))));
    }

    bool vertex()
    {
        if (!tolerance() || !reals(3))
            return false;
        for (;;) {
            qint64 kind = 0;
            // The number stands before the kind even in the entry that ends the list, so the end
            // is a pair such as "0 0". Testing for the end before reading both would leave a token
            // over for the flags.
            if (!real() || !integer(kind, 0, 3, "вид точки"))
                return false;
            if (kind == 0)
                return true;
            // Kinds 1, 2 and 3 differ only in what stands before the location: a curve, a plane
            // curve with its surface, or a second number with a surface.
            const bool placed = kind == 1   ? index(m_curves, "кривая")
                                : kind == 2 ? index(m_curves2d, "кривая") && index(m_surfaces, "поверхность")
                                            : real() && index(m_surfaces, "поверхность");
            if (!placed || !location())
                return false;
        }
    }

    bool edge()
    {
        qint64 sameRange = 0;
        // Of the three flags the middle one is kept, since m_ranges.start() needs it. The others
        // only have to be 0 or 1.
        if (!tolerance() || !flag() || !integer(sameRange, 0, 1, "признак") || !flag())
            return false;
        m_ranges.start(sameRange != 0);
        for (;;) {
            qint64 kind = 0;
            if (!integer(kind, 0, 7, "вид представления ребра"))
                return false;
            switch (kind) {
            case 0: return true;
            case 1: {
                qint64 number = 0;
                if (!index(m_curves, "кривая", number) || !location() || !range(m_periods, number))
                    return false;
                break;
            }
            case 2:
            case 3: {
                qint64 number = 0;
                if (!index(m_curves2d, "кривая", number))
                    return false;
                if (kind == 3) {
                    // The second curve's number may run into the continuity: "6CN".
                    QByteArray word;
                    if (!token(word))
                        return truncated();
                    int digits = 0;
                    // "6CN" splits into the number 6 and the continuity "CN"; a plain "6" leaves
                    // the continuity to the next token. A word without leading digits gives an
                    // empty number, which toLongLong() reports as a failure.
                    while (digits < word.size() && word.at(digits) >= '0' && word.at(digits) <= '9')
                        ++digits;
                    bool ok = false;
                    const qint64 second = word.left(digits).toLongLong(&ok);
                    if (!ok || second < 0 || second > m_curves2d)
                        return fail(QStringLiteral("кривая %1 вне допустимых пределов")
                                        .arg(QString::fromLatin1(word.left(20))));
                    // The range is that of both curves of the seam.
                    if (m_periods2d.value(int(second)) > m_periods2d.value(int(number)))
                        number = second;
                    // When regularity() fails it has already set its own reason and fail() leaves
                    // that in place. The text given here is thus the one for a bad ending, as in
                    // "6XX".
                    if (digits == word.size() ? !regularity() : !isRegularity(word.mid(digits)))
                        return fail(QStringLiteral("неизвестная гладкость «%1»").arg(QString::fromLatin1(word.left(20))));
                }
                // For a seam, number now means the curve with the longer period: a line paired
                // with a circle is checked with 2 * pi.
                if (!index(m_surfaces, "поверхность") || !location() || !range(m_periods2d, number))
                    return false;
                // Only version 2 has these four numbers. Reading them in another version, or
                // leaving them out in this one, would shift every token after them.
                if (m_version == 2 && !reals(4))
                    return false;
                break;
            }
            case 4:
                if (!regularity() || !index(m_surfaces, "поверхность") || !location()
                    || !index(m_surfaces, "поверхность") || !location())
                    return false;
                break;
            case 5:
                if (!index(m_polygons3d, "полигон") || !location())
                    return false;
                break;
            default:
                // Kinds 6 and 7 share this path; kind 7 names a second polygon before the
                // triangulation.
                if (!index(m_polygonsOnTriangulations, "полигон")
                    || (kind == 7 && !index(m_polygonsOnTriangulations, "полигон"))
                    || !index(m_triangulations, "триангуляция") || !location())
                    return false;
                break;
            }
        }
    }

    bool face()
    {
        if (!flag() || !tolerance() || !index(m_surfaces, "поверхность") || !location())
            return false;
        // A triangulation may follow: "2" and its number (the flags never read "2").
        const char *mark = m_pos;
        QByteArray word;
        if (token(word) && word == "2")
            return index(m_triangulations, "триангуляция");
        // The word read ahead was the row of flags, which shapes() expects to read itself, so the
        // position goes back. Where the text ended instead, shapes() meets the end again and
        // reports it.
        m_pos = mark;
        return true;
    }

    bool shapes()
    {
        // A shape takes three tokens at least: its kind, its flags and the closing "*". This also
        // bounds the vector below, which holds a number for each declared shape.
        if (!keyword("TShapes", m_shapes, 3))
            return false;
        // How deep each shape nests (by its number): its parts have higher numbers.
        QVector<int> nesting(int(m_shapes) + 1, 0);
        for (qint64 i = 1; i <= m_shapes; ++i) {
            // Shapes stand in the table from the highest number down to 1: of five shapes, the
            // third one read has number 3.
            const qint64 own = m_shapes - i + 1;
            QByteArray word;
            if (!token(word))
                return truncated();
            bool read = true;
            if (word == "Ve")
                read = vertex();
            else if (word == "Ed")
                read = edge();
            else if (word == "Fa")
                read = face();
            else if (word != "Wi" && word != "Sh" && word != "So" && word != "CS" && word != "Co")
                return fail(QStringLiteral("неизвестный вид фигуры «%1»").arg(QString::fromLatin1(word.left(20))));
            if (!read)
                return false;
            // The shape's flags: a row of 0 and 1.
            if (!token(word))
                return truncated();
            // Every byte must be a 0 or a 1, so the two counts add up to the size. token() has
            // already made sure that the word is not empty.
            if (word.size() > 16 || word.count('0') + word.count('1') != word.size())
                return fail(QStringLiteral("вместо признаков фигуры «%1»").arg(QString::fromLatin1(word.left(20))));
            // Its parts: shapes written before it, counted back from the end of the table,
            // each with an orientation and a location; "*" ends them.
            for (;;) {
                if (!token(word))
                    return truncated();
                if (word == "*")
                    break;
                const char orientation = word.at(0);
                bool ok = false;
                const qint64 number = word.mid(1).toLongLong(&ok);
                if (!ok || !QByteArray("+-ie").contains(orientation))
                    return fail(QStringLiteral("вместо ссылки на фигуру «%1»").arg(QString::fromLatin1(word.left(20))));
                // Of five shapes the third one read may name 4 and 5, while the first one has the
                // empty range 6 to 5 and can have no parts. Since a part has to come earlier,
                // shapes cannot contain themselves, and the nesting of a part is final when it is
                // looked up below.
                if (number < m_shapes - i + 2 || number > m_shapes)
                    return fail(QStringLiteral("ссылка на фигуру %1, которой нет в таблице").arg(number));
                // Shapes within shapes are walked recursively by the kernel, freed so too.
                nesting[int(own)] = std::max(nesting[int(own)], nesting[int(number)] + 1);
                // A shape without parts counts 0, one made of such shapes 1, and so on upwards.
                // Testing at each part ends the walk at the first one that goes too deep.
                if (nesting[int(own)] > ShapeNestingBound)
                    return fail(QStringLiteral("фигуры вложены глубже %1 уровней").arg(ShapeNestingBound));
                if (!location())
                    return false;
            }
        }
        return true;
    }

    const char *m_pos;
    const char *m_end;
    LocationCount m_locationCount;
    QByteArray m_word; // the number being read
    QVector<double> m_periods, m_periods2d; // of the curves by number, 0 when not a turn
    EdgeRanges m_ranges; // of the edge being read
    QString m_error;
    int m_version = 0;
    qint64 m_locations = 0, m_curves2d = 0, m_curves = 0, m_polygons3d = 0, m_polygonsOnTriangulations = 0,
           m_surfaces = 0, m_triangulations = 0, m_shapes = 0;
};

} // namespace

// Either count may be left out by passing null. Both are filled on a refusal too, with what the
// walk had reached by then, so they should be used only along with an empty result.
QString checkShapeText(const QByteArray &text, qint64 *shapes, qint64 *locations)
{
    ShapeTextWalker walker(text);
    const QString error = walker.walk();
    if (shapes)
        *shapes = walker.shapeCount();
    if (locations)
        *locations = walker.locationCount();
    return error;
}

} // namespace documentcheck
