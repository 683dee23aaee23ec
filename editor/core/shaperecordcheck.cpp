#include "editor/core/shaperecordcheck.h"

#include <BinTools_Curve2dSet.hxx>
#include <BinTools_CurveSet.hxx>
#include <BinTools_SurfaceSet.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <Standard_Failure.hxx>

#include <QtEndian>

namespace documentcheck {

namespace {

// The kinds of record, as the kernel numbers them.
enum Kind : int {
    Reference8 = 1,
    Reference16 = 2,
    Reference32 = 3,
    Reference64 = 4,
    Location = 5,
    SimpleLocation = 6,
    EmptyLocation = 7,
    LocationEnd = 8,
    Curve = 9,
    EmptyCurve = 10,
    Curve2d = 11,
    EmptyCurve2d = 12,
    Surface = 13,
    EmptySurface = 14,
    Polygon3d = 15,
    EmptyPolygon3d = 16,
    PolygonOnTriangulation = 17,
    EmptyPolygonOnTriangulation = 18,
    Triangulation = 19,
    EmptyTriangulation = 20,
    EmptyShape = 198,
    EndShape = 199,
    FirstShape = 200, // then four orientations of each of the eight shape types
    LastShape = 231,
};

enum ShapeType { Compound, CompSolid, Solid, Shell, Face, Wire, Edge, Vertex };

// Records not of the form the kernel's writer writes. They are refused as damage: the
// kernel's reader does not refuse them all but reads on (a location of a kind it does not
// know it takes for none, and reads the bytes after it as the shape's), into bytes of other
// records, where a reference may lead it back into the shape it is reading, without end.
struct Malformed
{
};

struct Refused
{
    QString reason;
    bool whole = false; // said as it is, not as damage
};

} // namespace

// Reads the records as the kernel's shape reader does, without building anything.
class RecordReader
{
public:
    RecordReader(std::istream &stream, ShapeRecords &records) : m_stream(stream), m_buffer(stream.rdbuf()), m_records(records) {}

    void shape(int depth)
    {
        const quint64 place = position();
        const int kind = byte();
        if (kind == EmptyShape || kind == EndShape) {
            m_records.m_noShape = m_records.m_noShape || depth == 0;
            return;
        }
        if (isReference(kind)) {
            referred(kind, m_records.m_shapes, "фигуру");
            location();
            byte(); // the orientation
            return;
        }
        if (kind < FirstShape || kind > LastShape)
            throw Malformed();
        if (depth > ShapeNestingBound)
            throw Refused{QStringLiteral("фигуры вложены глубже %1 уровней").arg(ShapeNestingBound)};
        m_records.m_deepest = qMax(m_records.m_deepest, depth);
        const int type = (kind - FirstShape) / 4;
        location();
        switch (type) {
        case Vertex:
            reals(4); // the tolerance and the point
            for (int representation = byte(); representation != 0; representation = byte()) {
                if (representation == 1) {
                    reals(1);
                    curve();
                } else if (representation == 2) {
                    reals(1);
                    curve2d();
                    surface();
                } else if (representation == 3) {
                    reals(2);
                    surface();
                } else {
                    throw Malformed();
                }
                location();
            }
            break;
        case Edge:
            reals(1);
            byte(); // same parameter, same range, degenerated
            for (int representation = byte(); representation != 0; representation = byte()) {
                switch (representation) {
                case 1:
                    curve();
                    location();
                    reals(2);
                    break;
                case 2:
                case 3:
                    curve2d();
                    if (representation == 3) {
                        curve2d();
                        byte();
                    }
                    surface();
                    location();
                    reals(2);
                    break;
                case 4:
                    byte();
                    surface();
                    location();
                    surface();
                    location();
                    break;
                case 5:
                    polygon3d();
                    location();
                    break;
                case 6:
                case 7:
                    polygon();
                    if (representation == 7)
                        polygon();
                    triangulation();
                    location();
                    break;
                default:
                    throw Malformed();
                }
            }
            break;
        case Face: {
            byte(); // natural restriction
            reals(1);
            surface();
            location();
            const int meshed = byte();
            if (meshed == 2)
                triangulation();
            else if (meshed != 0 && meshed != 1)
                throw Malformed();
            break;
        }
        default:
            break;
        }
        byte(); // free, modified, checked, orientable, closed, infinite, convex
        for (;;) {
            const int next = peek();
            if (next == EndShape) {
                byte();
                break;
            }
            shape(depth + 1);
            if (next == EmptyShape)
                break; // the kernel ends the sub-shapes at a null one too
        }
        m_records.m_shapes.insert(place);
    }

    // A location as the kernel reads it: empty, elementary, or a product of powers of
    // elementary ones, each named once and referred to afterwards.
    void location(bool factor = false)
    {
        const quint64 place = position();
        const int kind = byte();
        if (kind == EmptyLocation || kind == LocationEnd)
            return;
        if (isReference(kind)) {
            referred(kind, m_records.m_locationNumbers, "положение");
            return;
        }
        if (kind == SimpleLocation) {
            reals(12);
            numbered(place, true);
            return;
        }
        if (kind != Location)
            throw Malformed();
        if (factor)
            throw Refused{QStringLiteral("положение вложено в положение")};
        for (;;) {
            const int next = peek();
            if (next == EmptyLocation || next == LocationEnd) {
                byte();
                break;
            }
            location(true);
            qint64 number = 0;
            bool elementary = false;
            if (next == SimpleLocation) {
                number = m_records.m_counted;
                elementary = true;
            } else {
                const quint64 target = lastReferred();
                const qint64 *known = m_records.m_locationNumbers.find(target);
                number = known ? *known : 0;
                elementary = m_records.m_elementary.contains(target);
            }
            const qint32 power = integer();
            const QString problem = m_records.m_locations.factor(number, power);
            if (!problem.isEmpty())
                throw Refused{m_records.m_locations.refusal(problem), true};
            // The kernel's writer names only elementary locations as factors; a product
            // raised to a power is a product the kernel builds by recursion without a
            // bound, and one that cancels to nothing would end the factors early.
            if (!elementary)
                throw Refused{QStringLiteral("множитель положения %1 не элементарное положение").arg(number)};
        }
        numbered(place, false);
    }

private:
    static bool isReference(int kind) { return kind >= Reference8 && kind <= Reference64; }

    // The records are read from the stream's buffer itself: a document's shapes are some
    // thousand steps of a byte or a number each for every body, and each step through the
    // stream took a guard object of its own. Only the kernel's readers of curves and surfaces
    // read through the stream.
    quint64 position()
    {
        const std::streamoff place = m_buffer->pubseekoff(0, std::ios_base::cur, std::ios_base::in);
        if (place < 0)
            throw Malformed();
        return quint64(place);
    }

    int peek()
    {
        const int value = m_buffer->sgetc();
        if (value == std::char_traits<char>::eof())
            throw Malformed();
        return value;
    }

    int byte()
    {
        const int value = m_buffer->sbumpc();
        if (value == std::char_traits<char>::eof())
            throw Malformed();
        return value;
    }

    void bytes(char *to, int count)
    {
        if (m_buffer->sgetn(to, count) != count)
            throw Malformed();
    }

    qint32 integer()
    {
        char raw[4];
        bytes(raw, 4);
        return qFromLittleEndian<qint32>(raw);
    }

    void skip(qint64 count)
    {
        if (count < 0)
            throw Malformed();
        char scrap[4096];
        while (count > 0) {
            const int part = int(qMin<qint64>(count, sizeof scrap));
            bytes(scrap, part);
            count -= part;
        }
    }

    void reals(int count) { skip(qint64(count) * 8); }

    // The place a reference of that kind read now names: the place of its kind byte less
    // the distance written.
    template<typename Places>
    void referred(int kind, const Places &places, const char *what)
    {
        const quint64 start = position() - 1;
        quint64 distance = 0;
        if (kind == Reference8) {
            distance = quint64(byte());
        } else {
            const int size = kind == Reference16 ? 2 : kind == Reference32 ? 4 : 8;
            unsigned char raw[8] = {};
            bytes(reinterpret_cast<char *>(raw), size);
            for (int i = size - 1; i >= 0; --i)
                distance = distance << 8 | raw[i];
        }
        if (distance == 0 || distance > start)
            throw Malformed();
        m_lastReferred = start - distance;
        m_records.m_earliestReferred = qMin(m_records.m_earliestReferred, m_lastReferred);
        // The kernel reads whatever lies at the place named; the writer names only records
        // it wrote before, whole.
        if (!places.contains(m_lastReferred))
            throw Refused{QStringLiteral("ссылка на %1 указывает не на записанную раньше запись").arg(QString::fromUtf8(what))};
    }

    quint64 lastReferred() const { return m_lastReferred; }

    void numbered(quint64 place, bool elementary)
    {
        const qint64 number = ++m_records.m_counted;
        const QString problem = m_records.m_locations.end(number, elementary);
        if (!problem.isEmpty())
            throw Refused{m_records.m_locations.refusal(problem), true};
        m_records.m_locationNumbers.insert(place, number);
        if (elementary)
            m_records.m_elementary.insert(place);
    }

    // A geometry record: empty, a reference to an earlier one, or one read whole by the
    // kernel's reader of that geometry.
    template<typename Read>
    void geometry(int full, int empty, FlatSet &places, const char *what, Read read)
    {
        const quint64 place = position();
        const int kind = byte();
        if (kind == empty)
            return;
        if (isReference(kind)) {
            referred(kind, places, what);
            return;
        }
        if (kind != full)
            throw Malformed();
        // Lines and planes, most of the geometry of furniture, are of a fixed size: passed
        // without building them.
        if (const int size = fixedSize(full, peek())) {
            skip(size);
            places.insert(place);
            return;
        }
        if (full == Curve || full == Curve2d || full == Surface) {
            const std::streampos body = m_stream.tellg();
            nesting(full);
            m_stream.seekg(body);
        }
        try {
            read();
        } catch (const Standard_Failure &) {
            throw Malformed();
        }
        if (!m_stream)
            throw Malformed();
        places.insert(place);
    }

    // The bytes of a geometry record of that kind and type (its first byte) where they are
    // always as many, else 0: a line in space (its type, a point and a direction), in a plane,
    // a plane (its type, its point and three directions).
    static int fixedSize(int kind, int type)
    {
        if (type != 1)
            return 0;
        return kind == Curve ? 1 + 6 * 8 : kind == Curve2d ? 1 + 4 * 8 : kind == Surface ? 1 + 12 * 8 : 0;
    }

    // Curves and surfaces within curves and surfaces (trimmed and offset ones, extrusions
    // and revolutions of a curve) as deep as the text form allows: the kernel's readers
    // follow them recursively. The stream is left anywhere.
    void nesting(int kind)
    {
        static constexpr int MostNesting = 32;
        bool surface = kind == Surface;
        const bool plane = kind == Curve2d;
        for (int depth = 0;; ++depth) {
            if (depth > MostNesting)
                throw Refused{surface ? QStringLiteral("поверхности вложены слишком глубоко")
                                      : QStringLiteral("кривые вложены слишком глубоко")};
            const int type = byte();
            if (surface) {
                if (type == 6 || type == 7) { // extrusion, revolution of a curve
                    reals(type == 6 ? 3 : 6);
                    surface = false;
                } else if (type == 10 || type == 11) { // trimmed, offset
                    reals(type == 10 ? 4 : 1);
                } else {
                    return;
                }
            } else if (type == 8 || type == 9) { // trimmed, offset
                reals(type == 8 ? 2 : plane ? 1 : 4);
            } else {
                return;
            }
        }
    }

    void curve()
    {
        geometry(Curve, EmptyCurve, m_records.m_curves, "кривую", [this] {
            Handle(Geom_Curve) read;
            BinTools_CurveSet::ReadCurve(m_stream, read);
        });
    }

    void curve2d()
    {
        geometry(Curve2d, EmptyCurve2d, m_records.m_curves2d, "кривую", [this] {
            Handle(Geom2d_Curve) read;
            BinTools_Curve2dSet::ReadCurve2d(m_stream, read);
        });
    }

    void surface()
    {
        geometry(Surface, EmptySurface, m_records.m_surfaces, "поверхность", [this] {
            Handle(Geom_Surface) read;
            BinTools_SurfaceSet::ReadSurface(m_stream, read);
        });
    }

    // Nodes (three reals each) with their parameters or not, after their count, the flag
    // and the deflection.
    void polygon3d()
    {
        geometry(Polygon3d, EmptyPolygon3d, m_records.m_polygons3d, "ломаную", [this] {
            const qint32 nodes = integer();
            const bool parameters = byte() != 0;
            reals(1);
            skip(qint64(nodes) * 24 + (parameters ? qint64(nodes) * 8 : 0));
        });
    }

    // Node numbers (integers) after their count, the deflection, then their parameters or
    // not.
    void polygon()
    {
        geometry(PolygonOnTriangulation, EmptyPolygonOnTriangulation, m_records.m_polygons, "ломаную", [this] {
            const qint32 nodes = integer();
            skip(qint64(nodes) * 4);
            reals(1);
            const bool parameters = byte() != 0;
            skip(parameters ? qint64(nodes) * 8 : 0);
        });
    }

    // Nodes, their surface coordinates or not, triangles of three node numbers, normals of
    // three short reals or not.
    void triangulation()
    {
        geometry(Triangulation, EmptyTriangulation, m_records.m_triangulations, "сетку", [this] {
            const qint32 nodes = integer(), triangles = integer();
            const bool uv = byte() != 0;
            const bool normals = byte() != 0;
            reals(1);
            skip(qint64(nodes) * 24 + (uv ? qint64(nodes) * 16 : 0) + qint64(triangles) * 12
                 + (normals ? qint64(nodes) * 12 : 0));
        });
    }

    std::istream &m_stream;
    std::streambuf *m_buffer;
    ShapeRecords &m_records;
    quint64 m_lastReferred = 0;
};

QString ShapeRecords::checkShape(std::istream &stream)
{
    m_followed = false;
    m_earliestReferred = ~quint64(0);
    m_deepest = 0;
    m_noShape = false;
    if (!stream || stream.rdbuf() == nullptr)
        return QString(); // the kernel judges it
    RecordReader reader(stream, *this);
    try {
        reader.shape(0);
        m_followed = true;
    } catch (const Malformed &) {
        return damagedFileText();
    } catch (const Refused &refused) {
        return refused.whole ? refused.reason : QStringLiteral("геометрия объектов повреждена: ") + refused.reason;
    }
    return QString();
}

void ShapeRecords::clear()
{
    *this = ShapeRecords();
}

} // namespace documentcheck
