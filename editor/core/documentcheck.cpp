#include "editor/core/documentcheck.h"
#include "common/fileopen.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QVector>
#include <QXmlStreamReader>

#include <clocale>
#include <cmath>
#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace documentcheck {

namespace {

QString damagedShapes(const QString &what)
{
    return QStringLiteral("геометрия объектов повреждена: %1").arg(what);
}

// Walks the shape table token by token in the order the kernel's reader reads it. A table
// holds, in this order: the locations, the plane curves, the curves, the polygons, the
// polygons on triangulations, the surfaces, the triangulations and the shapes.
class ShapeTextWalker
{
public:
    explicit ShapeTextWalker(const QByteArray &text)
        : m_pos(text.constData())
        , m_end(text.constData() + text.size())
    {
    }

    QString walk()
    {
        skipSpace();
        if (m_pos == m_end)
            return QString(); // a document without shapes may hold an empty table
        QByteArray word;
        if (!token(word) || word != "CASCADE" || !token(word) || word != "Topology" || !token(word))
            return damagedShapes(QStringLiteral("нет заголовка таблицы фигур"));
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
        if (locations() && curves2d() && curves() && polygons3d() && polygonsOnTriangulations() && surfaces()
            && triangulations() && shapes()) {
            skipSpace();
            if (m_pos != m_end)
                fail(QStringLiteral("лишние данные после таблицы фигур"));
        }
        return m_error;
    }

    qint64 shapeCount() const { return m_shapes; }
    qint64 locationCount() const { return m_locations; }

private:
    // Curves within curves (trimmed and offset ones) nest at most this deep; the reader
    // follows them recursively.
    static constexpr int MaximumNesting = 32;
    static constexpr int MaximumDegree = 25;

    bool fail(const QString &what)
    {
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
        memcpy(out.data(), start, size_t(m_pos - start));
        return !out.isEmpty();
    }

    // An upper bound of the tokens left: each takes a character and a separator.
    qint64 tokensLeft() const { return (m_end - m_pos) / 2 + 1; }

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
        if (rest == word.constData() || *rest != '\0')
            return fail(QStringLiteral("вместо числа «%1»").arg(QString::fromLatin1(word.left(20))));
        if (!std::isfinite(value))
            return fail(QStringLiteral("нечисловое значение «%1»").arg(QString::fromLatin1(word.left(20))));
        return true;
    }

    bool reals(qint64 count)
    {
        if (count > tokensLeft())
            return truncated();
        for (qint64 i = 0; i < count; ++i)
            if (!real())
                return false;
        return true;
    }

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
        if (tokensEach > 0 && count > tokensLeft() / tokensEach)
            return fail(QStringLiteral("раздел «%1» объявляет %2 элементов, больше, чем вмещает файл")
                            .arg(QString::fromUtf8(what))
                            .arg(count));
        return true;
    }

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
        for (qint64 i = 1; i <= count; ++i) {
            qint64 kind = 0;
            if (!integer(kind, 1, 2, "вид положения"))
                return false;
            if (kind == 1) {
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
        return integer(rational, 0, 1, "признак") && integer(degree, 1, MaximumDegree, "степень кривой")
               && poles(degree + 1, dimension, rational != 0, 0);
    }

    bool bspline(qint64 dimension)
    {
        qint64 rational = 0, periodic = 0, degree = 0, count = 0, knots = 0;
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
        if (kind <= 5)
            return reals((dimension == 3 ? conics3d : conics2d)[kind - 1]);
        double inner = 0;
        switch (kind) {
        case 6: return bezier(dimension);
        case 7: return bspline(dimension);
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
        case 6: return reals(3) && curve(3, nesting + 1);
        case 7: return reals(6) && curve(3, nesting + 1);
        case 8: {
            qint64 urational = 0, vrational = 0, udegree = 0, vdegree = 0;
            return integer(urational, 0, 1, "признак") && integer(vrational, 0, 1, "признак")
                   && integer(udegree, 1, MaximumDegree, "степень поверхности")
                   && integer(vdegree, 1, MaximumDegree, "степень поверхности")
                   && poles((udegree + 1) * (vdegree + 1), 3, urational || vrational, 0);
        }
        case 9: {
            qint64 urational = 0, vrational = 0, uperiodic = 0, vperiodic = 0, udegree = 0, vdegree = 0;
            qint64 ucount = 0, vcount = 0, uknots = 0, vknots = 0;
            const qint64 most = std::numeric_limits<qint32>::max();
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
            if (!integer(nodes, 0, most, "число узлов") || !integer(triangles, 0, most, "число треугольников")
                || !integer(uv, 0, 1, "признак") || (m_version >= 3 && !integer(normals, 0, 1, "признак")) || !real())
                return false;
            const qint64 perNode = 3 + (uv ? 2 : 0) + (normals ? 3 : 0);
            if (nodes * perNode + triangles * 3 > tokensLeft())
                return fail(QStringLiteral("триангуляция объявляет %1 узлов и %2 треугольников, больше, чем вмещает файл")
                                .arg(nodes)
                                .arg(triangles));
            if (!reals(nodes * (3 + (uv ? 2 : 0))))
                return false;
            for (qint64 k = 0; k < triangles * 3; ++k) {
                qint64 node = 0;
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
            if (!real() || !integer(kind, 0, 3, "вид точки"))
                return false;
            if (kind == 0)
                return true;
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
                    if (digits == word.size() ? !regularity() : !isRegularity(word.mid(digits)))
                        return fail(QStringLiteral("неизвестная гладкость «%1»").arg(QString::fromLatin1(word.left(20))));
                }
                if (!index(m_surfaces, "поверхность") || !location() || !range(m_periods2d, number))
                    return false;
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
        m_pos = mark;
        return true;
    }

    bool shapes()
    {
        if (!keyword("TShapes", m_shapes, 3))
            return false;
        // How deep each shape nests (by its number): its parts have higher numbers.
        QVector<int> nesting(int(m_shapes) + 1, 0);
        for (qint64 i = 1; i <= m_shapes; ++i) {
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
                if (number < m_shapes - i + 2 || number > m_shapes)
                    return fail(QStringLiteral("ссылка на фигуру %1, которой нет в таблице").arg(number));
                // Shapes within shapes are walked recursively by the kernel, freed so too.
                nesting[int(own)] = std::max(nesting[int(own)], nesting[int(number)] + 1);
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

// Element and attribute names of the framework's XML format.
const QString LabelElement = QStringLiteral("label");
const QString ShapesElement = QStringLiteral("shapes");

const QString TriangulationElement = QStringLiteral("TDataXtd_Triangulation");
// Attributes of real numbers, written as their text, and the element attributes that hold one.
const QStringList RealElements = {QStringLiteral("TDataStd_Real"), QStringLiteral("TDataStd_RealArray"),
                                  QStringLiteral("TDataStd_RealList")};
const QStringList RealValues = {QStringLiteral("transparency"), QStringLiteral("width")};
const QStringList TextElements = {QStringLiteral("TDataStd_AsciiString"), QStringLiteral("TDataStd_Name"),
                                  QStringLiteral("TDataStd_Comment"), QStringLiteral("TDataStd_ExtStringArray")};

// What the kernel's XML reader takes otherwise than it stands (see Contents::ExactText): a
// text that begins with a blank, a text of up to ten digits, or a real of digits alone, that
// it takes for a whole number and cuts to 32 bits.
bool misreadText(const QString &text, bool number)
{
    // Whole texts only: "$" would take a final line break for the end ("8912345678\r\n",
    // which the reader keeps).
    static const QRegularExpression digitText(QRegularExpression::anchoredPattern(QStringLiteral("[+-]?[0-9]{1,10}")));
    static const QRegularExpression digitNumber(QRegularExpression::anchoredPattern(QStringLiteral("[+-]?[0-9]+")));
    if (!number && !text.isEmpty() && (text.at(0) == QLatin1Char(' ') || text.at(0) == QLatin1Char('\t')
                                       || text.at(0) == QLatin1Char('\n') || text.at(0) == QLatin1Char('\r')))
        return true;
    if (!(number ? digitNumber : digitText).match(text).hasMatch())
        return false;
    bool whole = false;
    const qlonglong value = text.toLongLong(&whole);
    return whole && (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max());
}
const QString StringElement = QStringLiteral("string");

QString tooMany(const QString &what, qint64 count)
{
    return QStringLiteral("%1 объявляет %2 элементов, больше, чем вмещает файл").arg(what).arg(count);
}

QString declaredTooMany(const QString &kind, qint64 count)
{
    return QStringLiteral("объявлено %1 элементов, больше, чем вмещает файл%2").arg(count).arg(attributeNote(kind));
}

// The words of a text, between blanks (spaces, tabs, line ends, form feeds), as the
// kernel's readers part the numbers of a text. Parted by hand: a text of every attribute
// is parted, and a pattern for it made each time took most of the check of a large file.
QVector<QStringRef> textWords(const QString &text)
{
    QVector<QStringRef> words;
    const QChar *begin = text.constData(), *end = begin + text.size();
    const auto blank = [](QChar c) {
        const ushort u = c.unicode();
        return u == ' ' || (u >= '\t' && u <= '\r');
    };
    for (const QChar *at = begin; at < end;) {
        while (at < end && blank(*at))
            ++at;
        const QChar *start = at;
        while (at < end && !blank(*at))
            ++at;
        if (at > start)
            words.append(text.midRef(int(start - begin), int(at - start)));
    }
    return words;
}

// The first word of a text of numbers that the kernel's reader would take for a number that
// is not finite ("nan", "inf", "1e999"), as the shape table's numbers are read; empty when
// there is none. A word that is no number at all the reader refuses by itself.
QString nonFiniteWord(const QString &text)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    QByteArray bytes;
    for (const QStringRef &word : textWords(text)) {
        bytes = word.toLatin1();
        char *rest = nullptr;
        const double value = strtod_l(bytes.constData(), &rest, cLocale);
        if (rest != bytes.constData() && !std::isfinite(value))
            return word.left(20).toString();
    }
    return QString();
}

QString nonFiniteText(const QString &element, const QString &word)
{
    return QStringLiteral("нечисловое значение «%1»%2").arg(word, attributeNote(element));
}

// A mesh attribute's text: its numbers of nodes and triangles, a flag of surface
// coordinates, the deflection, then the nodes, their coordinates on the surface and the
// triangles.
QString checkMesh(const QString &text)
{
    const QVector<QStringRef> numbers = textWords(text);
    if (numbers.size() < 4)
        return QString(); // the reader refuses it by itself
    const qint64 nodes = numbers.at(0).toLongLong(), triangles = numbers.at(1).toLongLong();
    const qint64 perNode = numbers.at(2).toInt() ? 5 : 3;
    if (nodes < 0 || triangles < 0 || nodes * perNode + triangles * 3 > numbers.size() - 4)
        return declaredTooMany(TriangulationElement, nodes + triangles);
    const QString word = nonFiniteWord(text);
    if (!word.isEmpty())
        return nonFiniteText(TriangulationElement, word);
    return QString();
}

// An array of named data: its name and length in the text, its values in an attribute.
QString checkNamedArray(const QString &text, const QString &values)
{
    const QVector<QStringRef> words = text.splitRef(QLatin1Char(' '), Qt::SkipEmptyParts);
    const qint64 length = words.isEmpty() ? 0 : words.last().toLongLong();
    if (length > values.size())
        return tooMany(QStringLiteral("массив «%1»").arg(words.first().toString()), length);
    return QString();
}

bool wholeNumber(const QStringRef &text, qint64 low, qint64 high, qint64 *value = nullptr)
{
    bool ok = false;
    const qint64 number = text.trimmed().toLongLong(&ok);
    if (value)
        *value = number;
    return ok && number >= low && number <= high;
}

// What the element being read holds while its end is not reached.
struct OpenElement
{
    bool label = false;
    qint64 start = 0;     // character offset of its start
    qint64 declared = -1; // elements declared by a size, -1 for none
    QString name;
    QSet<qint64> childTags;
};

} // namespace

QString EdgeRanges::add(double first, double last, double period)
{
    if (m_sameRange) {
        const auto near = [](double a, double b) {
            return std::fabs(a - b) <= 1e-6 * std::max({1.0, std::fabs(a), std::fabs(b)});
        };
        if (!m_ranged) {
            m_first = first;
            m_last = last;
            m_ranged = true;
        } else if (!near(first, m_first) || !near(last, m_last)) {
            return QStringLiteral("ребро одного диапазона на всех кривых имеет диапазоны %1 .. %2 и %3 .. %4")
                .arg(m_first)
                .arg(m_last)
                .arg(first)
                .arg(last);
        }
    }
    if (period > 0 && std::fabs(last - first) > period * (1 + 1e-6))
        return QStringLiteral("диапазон ребра на окружности %1 .. %2 длиннее одного оборота").arg(first).arg(last);
    return QString();
}

QString LocationCount::factor(qint64 location, qint64 power)
{
    if (power < -LocationPowerBound || power > LocationPowerBound)
        return QStringLiteral("положение %1 возведено в степень %2, допустимо не больше %3 по модулю")
            .arg(location)
            .arg(power)
            .arg(LocationPowerBound);
    const qint64 factors = location >= 1 && location <= m_factors.size() ? m_factors.at(int(location - 1)) : 0;
    const qint64 magnitude = power < 0 ? -power : power;
    // The kernel puts the factor before the product read so far, walking it.
    m_chainWork += m_chain + m_current;
    // One factor raised to a power stays one; a product of several is repeated.
    const qint64 raised = power == 0 ? 0 : factors == 1 ? 1 : factors * magnitude;
    if (factors == 1)
        m_chain += raised;
    else
        m_current += raised;
    // One bound on the elementary factors, however the location nests them.
    if (m_chain + m_current > LocationChainBound) {
        m_tooLong = true;
        return chainTooLongText();
    }
    // The kernel's work: the power's square times the factors for a product, then the
    // product with what came before.
    m_work += (factors > 1 ? factors * magnitude * magnitude : 1) + raised;
    if (m_work > MostWork)
        return QStringLiteral("положения таблицы составлены из слишком многих степеней произведений");
    if (m_chainWork > MostChainWork) {
        m_tooLong = true;
        return QStringLiteral("положения объектов составлены из слишком длинных цепочек множителей: документ "
                              "читался бы слишком долго");
    }
    return QString();
}

QString damagedFileText() { return QStringLiteral("файл поврежден или записан не до конца"); }

QString chainTooLongText()
{
    return QStringLiteral("положение объекта составлено из слишком длинной цепочки: больше %1 множителей "
                          "(сдвигов, поворотов и копий), допускается не больше %1")
        .arg(LocationChainBound);
}

QString LocationCount::refusal(const QString &problem) const
{
    return m_tooLong ? problem : damagedShapes(problem);
}

QString LocationCount::end(qint64 location, bool elementary)
{
    // An elementary location may be named inside the product being read (the binary form
    // of the current files does so): it leaves the product's count as it is.
    const qint64 factors = elementary ? 1 : m_current + m_chain;
    if (!elementary)
        m_current = m_chain = 0;
    m_all += factors;
    if (m_all > MostFactors) {
        m_tooLong = true;
        return QStringLiteral("положения объектов составлены из слишком длинных цепочек: вместе больше %1 множителей")
            .arg(MostFactors);
    }
    if (location >= 1 && location <= std::numeric_limits<int>::max()) {
        if (m_factors.size() < location)
            m_factors.resize(int(location));
        m_factors[int(location - 1)] = factors;
    }
    return QString();
}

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

// Whether the line of an XML file (counted from 1) holds a control character other than a
// tab or the ends of lines, as it stands or as a character reference, which no XML file may
// hold; a file that does not begin as an XML file is not looked at.
bool controlCharacterOnLine(const QString &fileName, qint64 wanted)
{
    QFile file(fileName);
    if (!brv::openForReading(file, brv::kMaxDocumentFileBytes) || !file.peek(5).startsWith("<?xml"))
        return false;
    QByteArray text; // the line, up to a megabyte of it
    qint64 line = 1;
    while (!file.atEnd() && line <= wanted) {
        const QByteArray chunk = file.read(1 << 16);
        for (const char c : chunk) {
            if (c == '\n')
                ++line;
            else if (line == wanted && text.size() < (1 << 20))
                text.append(c);
        }
    }
    for (const char c : text)
        if (uchar(c) < 0x20 && c != '\t' && c != '\r')
            return true;
    static const QRegularExpression reference(QStringLiteral("&#(x[0-9a-fA-F]{1,8}|[0-9]{1,10});"));
    for (auto it = reference.globalMatch(QString::fromLatin1(text)); it.hasNext();) {
        const QString number = it.next().captured(1);
        const qint64 code = number.startsWith(QLatin1Char('x')) ? number.mid(1).toLongLong(nullptr, 16) : number.toLongLong();
        if (code < 0x20 && code != '\t' && code != '\n' && code != '\r')
            return true;
    }
    return false;
}

QString checkXmlDocument(const QString &fileName, Contents *contents)
{
    QFile file(fileName);
    QString problem;
    if (!brv::openForReading(file, brv::kMaxDocumentFileBytes, &problem))
        return problem;
    QXmlStreamReader xml(&file);
    // The framework writes some element names with a prefix it never declares.
    xml.setNamespaceProcessing(false);
    QVector<OpenElement> open;
    QStringList labelTags; // of the labels open, from the root
    QSet<qint64> attributeIds;
    qint64 labelDepth = 0;
    qint64 shapeCount = -1; // no table read yet
    qint64 locationCount = 0;
    qint64 highestShape = 0, highestLocation = 0;
    Contents counted;
    const qint64 most = std::numeric_limits<qint32>::max();
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType type = xml.readNext();
        if (type == QXmlStreamReader::StartElement) {
            OpenElement element;
            element.name = xml.name().toString();
            element.start = xml.characterOffset();
            const QXmlStreamAttributes attributes = xml.attributes();
            const bool inLabel = !open.isEmpty() && open.last().label;
            if (element.name == LabelElement) {
                element.label = true;
                if (++labelDepth > MaximumLabelDepth)
                    return QStringLiteral("метки вложены глубже %1 уровней").arg(MaximumLabelDepth);
                qint64 tag = 0;
                if (!wholeNumber(attributes.value(QStringLiteral("tag")), -most - 1, most, &tag))
                    return QStringLiteral("у метки нет номера или он не число: «%1»")
                        .arg(attributes.value(QStringLiteral("tag")).left(20).toString());
                if (!open.isEmpty() && open.last().label) {
                    if (open.last().childTags.contains(tag))
                        return QStringLiteral("две метки с номером %1 в одной ветви").arg(tag);
                    open.last().childTags.insert(tag);
                }
                labelTags.append(QString::number(tag));
                ++counted.labels;
            } else if (inLabel) {
                ++counted.attributes;
                const QStringRef id = attributes.value(QStringLiteral("id"));
                qint64 number = 0;
                if (!wholeNumber(id, 1, most, &number))
                    return QStringLiteral("нет номера или он не число%1").arg(attributeNote(element.name));
                if (attributeIds.contains(number))
                    return QStringLiteral("два атрибута с одним номером %1").arg(number);
                attributeIds.insert(number);
            } else if (open.size() > MaximumLabelDepth * 2) {
                return QStringLiteral("элементы файла вложены слишком глубоко");
            }
            // A size that the reader allocates for before it reads the elements.
            if (attributes.hasAttribute(QStringLiteral("last"))) {
                qint64 first = 1, last = 0;
                if (attributes.hasAttribute(QStringLiteral("first"))
                    && !wholeNumber(attributes.value(QStringLiteral("first")), -most - 1, most, &first))
                    return QStringLiteral("неверные границы массива%1").arg(attributeNote(element.name));
                if (!wholeNumber(attributes.value(QStringLiteral("last")), -most - 1, most, &last))
                    return QStringLiteral("неверные границы массива%1").arg(attributeNote(element.name));
                element.declared = qMax<qint64>(0, last - first + 1);
            }
            if (attributes.hasAttribute(QStringLiteral("mapsize"))) {
                qint64 size = 0;
                if (!wholeNumber(attributes.value(QStringLiteral("mapsize")), 0, most, &size))
                    return QStringLiteral("неверный размер%1").arg(attributeNote(element.name));
                element.declared = size;
            }
            // A shape named by a named shape: "+12" is the twelfth of the table.
            if (attributes.hasAttribute(QStringLiteral("tshape"))) {
                const QStringRef reference = attributes.value(QStringLiteral("tshape"));
                qint64 number = 0;
                if (reference.isEmpty() || !QStringLiteral("+-ie").contains(reference.at(0))
                    || !wholeNumber(reference.mid(1), 1, most, &number))
                    return QStringLiteral("неверная ссылка на фигуру «%1»").arg(reference.left(20).toString());
                highestShape = qMax(highestShape, number);
                // Its place: a location of the table, 0 where it stays where it was made.
                if (attributes.hasAttribute(QStringLiteral("location"))) {
                    const QStringRef location = attributes.value(QStringLiteral("location"));
                    if (!wholeNumber(location, 0, most, &number))
                        return QStringLiteral("неверное положение фигуры «%1»").arg(location.left(20).toString());
                    highestLocation = qMax(highestLocation, number);
                }
            }
            // Identifiers (of a presentation's driver, a tree, an attribute of its own kind):
            // the reader takes a malformed one for none, and the editor then meets an
            // attribute without the identity it works by.
            if (inLabel) {
                static const QRegularExpression guid(
                    QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
                for (const QXmlStreamAttribute &attribute : attributes) {
                    const QStringRef name = attribute.name();
                    if ((name.endsWith(QLatin1String("guid")) || name == QLatin1String("treeid"))
                        && !guid.match(attribute.value().toString()).hasMatch())
                        return QStringLiteral("неверный идентификатор «%1»%2")
                            .arg(attribute.value().left(40).toString(), attributeNote(element.name));
                }
            }
            // Real numbers: finite, as every number a macro gives.
            if (inLabel) {
                for (const QString &name : RealValues) {
                    const QString word = nonFiniteWord(attributes.value(name).toString());
                    if (!word.isEmpty())
                        return nonFiniteText(element.name, word);
                }
            }
            const auto keepExact = [&](const QString &text, bool number) {
                if (!misreadText(text, number))
                    return;
                QString guid = attributes.value(QStringLiteral("guid")).toString();
                if (guid.isEmpty())
                    guid = attributes.value(QStringLiteral("nameguid")).toString();
                counted.exactTexts.append({labelTags.join(QLatin1Char(':')), element.name, guid, text});
            };
            if (inLabel && TextElements.contains(element.name)) {
                const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                if (xml.hasError())
                    break;
                // An array of texts is one text while it holds one.
                if (element.name != QLatin1String("TDataStd_ExtStringArray")
                    || attributes.value(QStringLiteral("last"))
                           == (attributes.hasAttribute(QStringLiteral("first"))
                                   ? attributes.value(QStringLiteral("first")).toString()
                                   : QStringLiteral("1")))
                    keepExact(text, false);
                continue; // the element has ended
            }
            if (inLabel && RealElements.contains(element.name)) {
                // A single value of an array is read as the one number of a real.
                const QString first = attributes.hasAttribute(QStringLiteral("first"))
                                          ? attributes.value(QStringLiteral("first")).toString()
                                          : QStringLiteral("1");
                const bool single = element.name == QLatin1String("TDataStd_Real")
                                    || (element.name == QLatin1String("TDataStd_RealArray")
                                        && attributes.value(QStringLiteral("last")) == first);
                const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                if (xml.hasError())
                    break;
                if (single)
                    keepExact(text.trimmed(), true);
                const QString word = nonFiniteWord(text);
                if (!word.isEmpty())
                    return nonFiniteText(element.name, word);
                if (element.declared > (xml.characterOffset() - element.start) * 8 + 8)
                    return declaredTooMany(element.name, element.declared);
                continue; // the element has ended
            }
            // Sizes written in the text: a mesh's nodes and triangles, the length of an
            // array of named data.
            if ((inLabel && element.name == TriangulationElement)
                || (element.name == StringElement && attributes.hasAttribute(QStringLiteral("value")))) {
                const QString value = attributes.value(QStringLiteral("value")).toString();
                const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                if (xml.hasError())
                    break;
                const QString problem = element.name == StringElement ? checkNamedArray(text, value) : checkMesh(text);
                if (!problem.isEmpty())
                    return problem;
                continue; // the element has ended
            }
            if (element.name == ShapesElement && !inLabel) {
                const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                if (xml.hasError())
                    break;
                const QString error = checkShapeText(text.toLatin1(), &shapeCount, &locationCount);
                if (!error.isEmpty())
                    return error;
                continue; // the element has ended
            }
            open.append(element);
        } else if (type == QXmlStreamReader::EndElement) {
            if (open.isEmpty())
                break;
            const OpenElement element = open.takeLast();
            if (element.label) {
                --labelDepth;
                labelTags.removeLast();
            }
            // Every value takes at least a character of the element (a bit packed in a
            // character for the arrays of truth values).
            const qint64 room = (xml.characterOffset() - element.start) * 8 + 8;
            if (element.declared > room)
                return declaredTooMany(element.name, element.declared);
        }
    }
    if (xml.hasError()) {
        // A text written with a character that XML cannot hold (a control character, written
        // by an earlier version as it stood): the reader refuses the whole file.
        const QString what = xml.errorString();
        const qint64 line = xml.lineNumber();
        if (what.startsWith(QLatin1String("Invalid character reference")) || what.startsWith(QLatin1String("Invalid XML character"))
            || controlCharacterOnLine(fileName, line))
            return QStringLiteral("в тексте файла символ, недопустимый в XML (строка %1)").arg(line);
        return QStringLiteral("неизвестный формат файла");
    }
    if (highestShape > qMax<qint64>(shapeCount, 0))
        return QStringLiteral("объект ссылается на фигуру %1, которой нет в файле").arg(highestShape);
    if (highestLocation > locationCount)
        return QStringLiteral("объект ссылается на положение %1, которого нет в файле").arg(highestLocation);
    if (contents)
        *contents = counted;
    return QString();
}

QString attributeKindText(const QString &kind)
{
    static const QHash<QString, QString> kinds = {
        {QStringLiteral("TDataStd_Real"), QStringLiteral("вещественное число (размер, параметр прототипа)")},
        {QStringLiteral("TDataStd_RealArray"), QStringLiteral("массив вещественных чисел (размеры, параметры прототипа)")},
        {QStringLiteral("TDataStd_RealList"), QStringLiteral("список вещественных чисел (размеры)")},
        {QStringLiteral("TDataStd_Integer"), QStringLiteral("целое число (вид, номер или признак объекта)")},
        {QStringLiteral("TDataStd_IntegerArray"),
         QStringLiteral("массив целых чисел (параметры комнаты, номера объектов группы)")},
        {QStringLiteral("TDataStd_IntegerList"), QStringLiteral("список целых чисел (номера объектов)")},
        {QStringLiteral("TDataStd_IntPackedMap"), QStringLiteral("набор целых чисел (номера объектов)")},
        {QStringLiteral("TDataStd_BooleanArray"), QStringLiteral("массив признаков «да/нет»")},
        {QStringLiteral("TDataStd_BooleanList"), QStringLiteral("список признаков «да/нет»")},
        {QStringLiteral("TDataStd_ByteArray"), QStringLiteral("массив байтов (служебные данные объекта)")},
        {QStringLiteral("TDataStd_Name"), QStringLiteral("имя объекта")},
        {QStringLiteral("TDataStd_Comment"), QStringLiteral("комментарий объекта")},
        {QStringLiteral("TDataStd_AsciiString"), QStringLiteral("текст (имя материала, текстуры, свойство объекта)")},
        {QStringLiteral("TDataStd_ExtStringArray"), QStringLiteral("массив текстов (надписи, атрибуты пользователя)")},
        {QStringLiteral("TDataStd_ExtStringList"), QStringLiteral("список текстов (надписи, атрибуты пользователя)")},
        {QStringLiteral("TDataStd_NamedData"), QStringLiteral("именованные значения (атрибуты пользователя, параметры прототипа)")},
        {QStringLiteral("TDataStd_ReferenceArray"), QStringLiteral("массив ссылок на объекты")},
        {QStringLiteral("TDataStd_ReferenceList"), QStringLiteral("список ссылок на объекты")},
        {QStringLiteral("TDataStd_TreeNode"), QStringLiteral("место объекта в дереве групп")},
        {QStringLiteral("TDataStd_UAttribute"), QStringLiteral("метка объекта")},
        {QStringLiteral("TDataStd_Directory"), QStringLiteral("раздел данных документа")},
        {QStringLiteral("TDataStd_Variable"), QStringLiteral("переменная документа")},
        {QStringLiteral("TDataStd_Expression"), QStringLiteral("выражение документа")},
        {QStringLiteral("TDataStd_Relation"), QStringLiteral("связь величин документа")},
        {QStringLiteral("TDataStd_Tick"), QStringLiteral("отметка объекта")},
        {QStringLiteral("TDF_Reference"), QStringLiteral("ссылка на объект")},
        {QStringLiteral("TDF_TagSource"), QStringLiteral("счётчик номеров объектов")},
        {QStringLiteral("TNaming_NamedShape"), QStringLiteral("геометрия объекта")},
        {QStringLiteral("TNaming_UsedShapes"), QStringLiteral("таблица геометрии документа")},
        {QStringLiteral("TPrsStd_AISPresentation"), QStringLiteral("показ объекта (цвет, прозрачность, толщина линий)")},
        {QStringLiteral("TDataXtd_Presentation"), QStringLiteral("показ объекта (цвет, прозрачность, толщина линий)")},
        {QStringLiteral("TDataXtd_Triangulation"), QStringLiteral("сетка треугольников (поверхность модели)")},
        {QStringLiteral("TDataXtd_Point"), QStringLiteral("точка построения")},
        {QStringLiteral("TDataXtd_Axis"), QStringLiteral("ось построения")},
        {QStringLiteral("TDataXtd_Plane"), QStringLiteral("плоскость построения")},
        {QStringLiteral("TDataXtd_Geometry"), QStringLiteral("вид геометрии объекта")},
        {QStringLiteral("TDataXtd_Constraint"), QStringLiteral("ограничение построения")},
        {QStringLiteral("TDataXtd_Placement"), QStringLiteral("положение объекта")},
        {QStringLiteral("TDocStd_Owner"), QStringLiteral("служебные данные документа")},
        {QStringLiteral("TDocStd_XLink"), QStringLiteral("ссылка на другой документ")},
        {QStringLiteral("TDocStd_XLinkRoot"), QStringLiteral("ссылки на другие документы")},
        {QStringLiteral("TFunction_Function"), QStringLiteral("служебные данные построения")},
    };
    return kinds.value(kind, QStringLiteral("данные неизвестного вида"));
}

QString attributeNote(const QString &kind)
{
    return QStringLiteral("; данные: %1").arg(attributeKindText(kind));
}

} // namespace documentcheck
