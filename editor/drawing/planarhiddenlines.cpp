/*
 * Projects straight edges and face middle lines to the drawing plane and keeps the parts that no
 * plane face hides. Shapes are taken in first: edges and middle lines become pieces to draw, while
 * faces, and the triangles of meshed shapes, become occluders. Then the tolerances are derived
 * from the drawing's size, a grid is built over the occluders and the pieces are tested, on
 * several threads if there are many. A piece is cut where its visibility can change, the midpoint
 * decides each interval, and hidden intervals are merged. A separate function picks the planar
 * faces that may hide other shapes.
 */
#include "editor/drawing/planarhiddenlines.h"

#include <QThread>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <ElSLib.hxx>
#include <HLRAlgo_Projector.hxx>
#include <Precision.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <Poly_Triangulation.hxx>
#include <TopLoc_Location.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <thread>
#include <cmath>
#include <utility>

namespace {

struct Flat
{
    double x, y;
};

Flat operator-(const Flat &a, const Flat &b)
{
    return { a.x - b.x, a.y - b.y };
}

double cross(const Flat &a, const Flat &b)
{
    return a.x * b.y - a.y * b.x;
}

double dot(const Flat &a, const Flat &b)
{
    return a.x * b.x + a.y * b.y;
}

// The projector's frame (x to the right, y up, z towards the eye) and its projection.
class Frame
{
public:
    explicit Frame(const HLRAlgo_Projector &projector)
        : m_toFrame(projector.FullTransformation())
        , m_perspective(projector.Perspective())
        , m_focus(m_perspective ? projector.Focus() : 0.0)
    {
    }
    // The whole transformation, its translation included, as the general algorithm projects.
    gp_XYZ of(const gp_Pnt &p) const
    {
        gp_XYZ q = p.XYZ();
        m_toFrame.Transforms(q);
        return q;
    }
    // How far a point's projection is pulled towards the centre: 1 in a parallel view.
    double shrink(const gp_XYZ &q) const { return m_perspective ? 1.0 - q.Z() / m_focus : 1.0; }
    // With focus 100, a point at x = 10, z = 50 has shrink 0.5 and lands at x = 20. The divisor is
    // zero at the eye and negative behind it, which is why add and addMesh refuse points whose
    // shrink is below 1e-6.
    Flat projected(const gp_XYZ &q) const
    {
        const double r = shrink(q);
        return { q.X() / r, q.Y() / r };
    }
    bool perspective() const { return m_perspective; }
    gp_XYZ eye() const { return gp_XYZ(0.0, 0.0, m_focus); }

private:
    gp_Trsf m_toFrame;
    bool m_perspective;
    double m_focus;
};

// A face as something that hides: its plane in the frame and its projected boundary.
struct Occluder
{
    gp_XYZ normal;
    double offset = 0.0; // the plane is normal . p = offset
    double eyeSide = 0.0; // +1 or -1: the sign of the plane function on the eye's side; 0 edge-on
    std::vector<std::pair<Flat, Flat>> boundary;
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;

    // Positive on the eye's side of the plane, negative behind it, and zero for an edge-on face,
    // which therefore never counts as hiding.
    double side(const gp_XYZ &p) const { return (normal.Dot(p) - offset) * eyeSide; }
};

// A straight piece that may be drawn: an edge between cuts, or a middle line of a face.
struct Piece
{
    gp_XYZ a, b; // in the frame
    int shape;
    int owners[2] = { -1, -1 }; // faces the piece lies on: they do not hide it
};

// The faces whose projected boxes meet a cell of a grid over the drawing. Queries from
// several threads at once each bring their own record of the faces already visited.
class OccluderGrid
{
public:
    struct Visits
    {
        explicit Visits(size_t faces)
            : seen(faces, 0)
        {
        }
        // The stamp of the last query that met each face. A new query raises the stamp instead of
        // clearing the list; 0 means not met yet, so the stamp is raised before use.
        std::vector<unsigned> seen;
        unsigned stamp = 0;
    };

    // Keeps a reference to faces, so the vector must outlive the grid and not change while the
    // grid is in use.
    OccluderGrid(const std::vector<Occluder> &faces)
        : m_faces(faces)
    {
        if (faces.empty())
            return;
        m_xMin = faces[0].xMin, m_xMax = faces[0].xMax, m_yMin = faces[0].yMin, m_yMax = faces[0].yMax;
        for (const Occluder &f : faces) {
            m_xMin = std::min(m_xMin, f.xMin);
            m_xMax = std::max(m_xMax, f.xMax);
            m_yMin = std::min(m_yMin, f.yMin);
            m_yMax = std::max(m_yMax, f.yMax);
        }
        // About four cells per face, up to 128 each way: 100 faces give 20 by 20.
        m_n = std::max(1, std::min(128, int(std::sqrt(double(faces.size())) * 2)));
        m_cells.resize(size_t(m_n) * size_t(m_n));
        for (size_t i = 0; i < faces.size(); ++i) {
            // An edge-on face hides nothing, so it stays out of the cells and near never reports
            // it.
            if (faces[i].eyeSide == 0.0)
                continue;
            int x0, x1, y0, y1;
            cells(faces[i].xMin, faces[i].xMax, faces[i].yMin, faces[i].yMax, x0, x1, y0, y1);
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    m_cells[size_t(y) * size_t(m_n) + size_t(x)].push_back(int(i));
        }
    }

    // Calls f(index) once for every face whose box may meet the given box.
    template<typename F>
    void near(Visits &visits, double xMin, double xMax, double yMin, double yMax, F f) const
    {
        if (m_cells.empty() || xMax < m_xMin || xMin > m_xMax || yMax < m_yMin || yMin > m_yMax)
            return;
        const unsigned stamp = ++visits.stamp;
        int x0, x1, y0, y1;
        cells(xMin, xMax, yMin, yMax, x0, x1, y0, y1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                for (int i : m_cells[size_t(y) * size_t(m_n) + size_t(x)]) {
                    // A face may span several cells and would otherwise be reported once for each
                    // of them.
                    if (visits.seen[size_t(i)] == stamp)
                        continue;
                    visits.seen[size_t(i)] = stamp;
                    const Occluder &o = m_faces[size_t(i)];
                    if (o.xMax >= xMin && o.xMin <= xMax && o.yMax >= yMin && o.yMin <= yMax)
                        f(i);
                }
    }

private:
    int cell(double v, double lo, double hi) const
    {
        if (hi <= lo)
            return 0;
        // The upper limit itself falls past the end: with 20 cells over 0 to 10, v = 10 gives 20
        // and is clamped to 19.
        return std::max(0, std::min(m_n - 1, int((v - lo) / (hi - lo) * m_n)));
    }
    void cells(double xMin, double xMax, double yMin, double yMax, int &x0, int &x1, int &y0, int &y1) const
    {
        x0 = cell(xMin, m_xMin, m_xMax);
        x1 = cell(xMax, m_xMin, m_xMax);
        y0 = cell(yMin, m_yMin, m_yMax);
        y1 = cell(yMax, m_yMin, m_yMax);
    }

    const std::vector<Occluder> &m_faces;
    std::vector<std::vector<int>> m_cells;
    int m_n = 1;
    double m_xMin = 0, m_xMax = 0, m_yMin = 0, m_yMax = 0;
};

double squaredDistanceToSegment(const Flat &p, const Flat &a, const Flat &b)
{
    const Flat ab = b - a, ap = p - a;
    const double len2 = dot(ab, ab);
    // Clamping t keeps the nearest point on the segment; a segment of no length counts as its
    // first point.
    const double t = len2 > 0 ? std::max(0.0, std::min(1.0, dot(ap, ab) / len2)) : 0.0;
    const double dx = a.x + t * ab.x - p.x, dy = a.y + t * ab.y - p.y;
    return dx * dx + dy * dy;
}

// Inside the projected face or on its boundary.
bool covers(const Occluder &o, const Flat &p, double tolerance)
{
    bool inside = false;
    for (const auto &s : o.boundary) {
        if (squaredDistanceToSegment(p, s.first, s.second) <= tolerance * tolerance)
            return true;
        const Flat &c = s.first, &d = s.second;
        // Counts the sides crossed by a ray towards larger x. An odd count means inside, so the
        // sides of a hole make its interior uncovered. Comparing one end strictly and not the
        // other counts a boundary passing through a corner once, and skips level sides, which
        // would divide by zero.
        if ((c.y > p.y) != (d.y > p.y) && p.x < c.x + (p.y - c.y) * (d.x - c.x) / (d.y - c.y))
            inside = !inside;
    }
    return inside;
}

// The middle line of a face across one parameter at the middle of the other, cut by the
// face's boundary. Calls cut(edge, along) for each boundary edge it ends on and line(p, q) for
// each piece inside the face.
template<typename Cut, typename Line>
void middleLines(const gp_Pln &plane, const std::vector<std::pair<gp_Pnt, gp_Pnt>> &boundary,
                 const std::vector<int> &edgeOfSide, Cut cut, Line line)
{
    std::vector<std::pair<Flat, Flat>> uv;
    double uMin = 1e300, uMax = -1e300, vMin = 1e300, vMax = -1e300;
    for (const auto &side : boundary) {
        Flat a, b;
        ElSLib::Parameters(plane, side.first, a.x, a.y);
        ElSLib::Parameters(plane, side.second, b.x, b.y);
        uv.emplace_back(a, b);
        uMin = std::min({ uMin, a.x, b.x });
        uMax = std::max({ uMax, a.x, b.x });
        vMin = std::min({ vMin, a.y, b.y });
        vMax = std::max({ vMax, a.y, b.y });
    }
    if (uv.empty())
        return;
    for (int across = 0; across < 2; ++across) {
        // across 0: the line u = middle, running along v; across 1: v = middle, along u.
        const double middle = across == 0 ? (uMin + uMax) / 2 : (vMin + vMax) / 2;
        struct Crossing
        {
            double along;
            size_t side;
            double at; // where on the side, 0 at its first point
        };
        std::vector<Crossing> crossings;
        for (size_t i = 0; i < uv.size(); ++i) {
            const double a = across == 0 ? uv[i].first.x : uv[i].first.y;
            const double b = across == 0 ? uv[i].second.x : uv[i].second.y;
            // A side wholly on one side of the middle, or along it, gives no crossing. A corner
            // exactly on the line counts as above it, so a closed boundary passing through is
            // counted once and the crossings stay even in number.
            if ((a < middle) == (b < middle))
                continue;
            const double t = (middle - a) / (b - a);
            const double aAlong = across == 0 ? uv[i].first.y : uv[i].first.x;
            const double bAlong = across == 0 ? uv[i].second.y : uv[i].second.x;
            crossings.push_back({ aAlong + t * (bAlong - aAlong), i, t });
        }
        std::sort(crossings.begin(), crossings.end(),
                  [](const Crossing &p, const Crossing &q) { return p.along < q.along; });
        // Sorted along the line, the crossings alternate between entering and leaving the face, so
        // each pair bounds a piece inside it; a notch or hole can add a further pair.
        for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
            const Crossing &p = crossings[k], &q = crossings[k + 1];
            cut(edgeOfSide[p.side], p.at);
            cut(edgeOfSide[q.side], q.at);
            if (across == 0)
                line(ElSLib::Value(middle, p.along, plane), ElSLib::Value(middle, q.along, plane));
            else
                line(ElSLib::Value(p.along, middle, plane), ElSLib::Value(q.along, middle, plane));
        }
    }
}

// Gathers pieces and occluders through add and addMesh, then draws in finish, which must come last
// because the tolerances are zero until then. The owners of a piece are indices into m_faces, so
// faces may be appended but not reordered.
class Scene
{
public:
    Scene(const HLRAlgo_Projector &projector, bool hideHidden)
        : m_frame(projector)
        , m_hide(hideHidden)
    {
    }

    bool add(const TopoDS_Shape &shape, int index);
    bool addMesh(const TopoDS_Shape &shape);
    void finish(std::vector<PlanarSegment> &out);

private:
    void addOccluder(const gp_Pnt &onPlane, const gp_Vec &normal, const std::vector<std::pair<gp_Pnt, gp_Pnt>> &boundary);
    void hiddenParts(const Piece &piece, const OccluderGrid &grid, OccluderGrid::Visits &visits,
                     std::vector<std::pair<double, double>> &hidden) const;
    void visibleParts(size_t from, size_t to, const OccluderGrid &grid, std::vector<PlanarSegment> &out) const;

    Frame m_frame;
    bool m_hide;
    std::vector<Occluder> m_faces;
    std::vector<Piece> m_pieces;
    double m_xMin = 1e300, m_xMax = -1e300, m_yMin = 1e300, m_yMax = -1e300, m_zExtent = 0;
    double m_flatTolerance = 0, m_depthTolerance = 0;
    // What is left visible between hidden parts is kept from this length on: a shorter piece
    // is a crumb where a line grazes a face at a corner, too small to see at any scale.
    double m_crumb = 0;
};

// Expects a shape that passes isPlanarShape, as edges are reduced to their two ends and faces to
// planes. The edges are visited twice: the faces need their ends first, and the edges can be split
// only after the faces' middle lines have marked the cuts.
bool Scene::add(const TopoDS_Shape &shape, int index)
{
    // These maps ignore orientation, so an edge shared by two faces has one index. Indices start
    // at 1.
    TopTools_IndexedMapOfShape edges, faces;
    TopExp::MapShapes(shape, TopAbs_EDGE, edges);
    TopExp::MapShapes(shape, TopAbs_FACE, faces);
    TopTools_IndexedDataMapOfShapeListOfShape facesOfEdge;
    TopExp::MapShapesAndAncestors(shape, TopAbs_EDGE, TopAbs_FACE, facesOfEdge);
    const int firstFace = int(m_faces.size());

    std::vector<std::pair<gp_Pnt, gp_Pnt>> ends(size_t(edges.Extent()));
    for (int i = 1; i <= edges.Extent(); ++i) {
        BRepAdaptor_Curve c(TopoDS::Edge(edges(i)));
        // The ends follow the curve's parameter, whichever way a face runs along the edge, so a
        // cut fraction found from either neighbouring face means the same point.
        ends[size_t(i - 1)] = { c.Value(c.FirstParameter()), c.Value(c.LastParameter()) };
        for (const gp_Pnt &p : { ends[size_t(i - 1)].first, ends[size_t(i - 1)].second }) {
            const gp_XYZ q = m_frame.of(p);
            // Shrink changes linearly along a straight edge, so testing both ends covers the
            // points between them.
            if (m_frame.shrink(q) < 1e-6)
                return false;
            const Flat f = m_frame.projected(q);
            m_xMin = std::min(m_xMin, f.x);
            m_xMax = std::max(m_xMax, f.x);
            m_yMin = std::min(m_yMin, f.y);
            m_yMax = std::max(m_yMax, f.y);
            m_zExtent = std::max(m_zExtent, std::abs(q.Z()));
        }
    }

    std::vector<std::vector<double>> cuts(size_t(edges.Extent()));
    std::vector<Piece> middles;
    for (int fi = 1; fi <= faces.Extent(); ++fi) {
        const TopoDS_Face face = TopoDS::Face(faces(fi));
        const gp_Pln plane = BRepAdaptor_Surface(face, Standard_False).Plane();
        std::vector<std::pair<gp_Pnt, gp_Pnt>> boundary;
        std::vector<int> edgeOfSide;
        for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next()) {
            const int ei = edges.FindIndex(e.Current()) - 1;
            boundary.push_back(ends[size_t(ei)]);
            edgeOfSide.push_back(ei);
        }
        // addOccluder runs once per face in this loop, so this is the index the face is about to
        // receive.
        const int faceIndex = firstFace + fi - 1;
        middleLines(
            plane, boundary, edgeOfSide, [&](int edge, double at) { cuts[size_t(edge)].push_back(at); },
            [&](const gp_Pnt &p, const gp_Pnt &q) {
                Piece piece;
                piece.a = m_frame.of(p);
                piece.b = m_frame.of(q);
                piece.shape = index;
                piece.owners[0] = faceIndex;
                middles.push_back(piece);
            });

        addOccluder(plane.Position().Location(), gp_Vec(plane.Position().Direction()), boundary);
    }

    for (int i = 1; i <= edges.Extent(); ++i) {
        // On a cube, both faces at an edge cut it at 0.5, so the sorted list is 0, 0.5, 0.5, 1.
        // That gives two pieces, the empty interval being skipped below.
        std::vector<double> &at = cuts[size_t(i - 1)];
        at.push_back(0.0);
        at.push_back(1.0);
        std::sort(at.begin(), at.end());
        const gp_XYZ a = m_frame.of(ends[size_t(i - 1)].first), b = m_frame.of(ends[size_t(i - 1)].second);
        Piece piece;
        piece.shape = index;
        int owner = 0;
        if (const TopTools_ListOfShape *of = facesOfEdge.Seek(edges(i))) {
            for (const TopoDS_Shape &f : *of) {
                const int fi = faces.FindIndex(f);
                // A face listed twice for the same edge takes one slot. With more than two faces
                // at an edge, the further ones are kept from hiding it by the depth tolerance.
                if (fi > 0 && owner < 2 && piece.owners[0] != firstFace + fi - 1)
                    piece.owners[owner++] = firstFace + fi - 1;
            }
        }
        for (size_t k = 1; k < at.size(); ++k) {
            if (at[k] - at[k - 1] <= 1e-9)
                continue;
            piece.a = a + (b - a) * at[k - 1];
            piece.b = a + (b - a) * at[k];
            m_pieces.push_back(piece);
        }
    }
    m_pieces.insert(m_pieces.end(), middles.begin(), middles.end());
    return true;
}

void Scene::addOccluder(const gp_Pnt &onPlane, const gp_Vec &normal,
                        const std::vector<std::pair<gp_Pnt, gp_Pnt>> &boundary)
{
    Occluder o;
    // The plane in the frame.
    const gp_XYZ o0 = m_frame.of(onPlane), o1 = m_frame.of(onPlane.Translated(normal));
    // The difference of two transformed points cancels the translation, which a direction must not
    // carry.
    o.normal = o1 - o0;
    o.offset = o.normal.Dot(o0);
    // A parallel view has its eye infinitely far along z, so the sign of the normal's z decides.
    // With normal (0, 0, -1) and the plane at z = 5, offset is -5 and eyeSide is -1, and a point
    // at z = 3 gets side -2: behind.
    const double eyeValue = m_frame.perspective() ? o.normal.Dot(m_frame.eye()) - o.offset : o.normal.Z();
    o.eyeSide = std::abs(eyeValue) < 1e-9 ? 0.0 : (eyeValue > 0 ? 1.0 : -1.0);
    o.xMin = o.yMin = 1e300;
    o.xMax = o.yMax = -1e300;
    for (const auto &side : boundary) {
        const Flat a = m_frame.projected(m_frame.of(side.first)), b = m_frame.projected(m_frame.of(side.second));
        o.boundary.emplace_back(a, b);
        o.xMin = std::min({ o.xMin, a.x, b.x });
        o.xMax = std::max({ o.xMax, a.x, b.x });
        o.yMin = std::min({ o.yMin, a.y, b.y });
        o.yMax = std::max({ o.yMax, a.y, b.y });
    }
    if (o.boundary.empty()) {
        // A face without sides hides nothing but must still take its place in m_faces, or the
        // owner indices worked out in add would shift.
        o.eyeSide = 0.0;
        o.xMin = o.xMax = o.yMin = o.yMax = 0.0;
    }
    m_faces.push_back(std::move(o));
}

// The triangles of the faces' triangulation hide like plane faces.
bool Scene::addMesh(const TopoDS_Shape &shape)
{
    for (TopExp_Explorer e(shape, TopAbs_FACE); e.More(); e.Next()) {
        TopLoc_Location location;
        const Handle(Poly_Triangulation) mesh = BRep_Tool::Triangulation(TopoDS::Face(e.Current()), location);
        if (mesh.IsNull())
            continue;
        // The nodes are stored in the face's local coordinates; this brings them to where the
        // shape stands.
        const gp_Trsf placed = location.Transformation();
        std::vector<std::pair<gp_Pnt, gp_Pnt>> sides(3);
        for (int t = 1; t <= mesh->NbTriangles(); ++t) {
            int n[3];
            mesh->Triangle(t).Get(n[0], n[1], n[2]);
            gp_Pnt p[3];
            for (int k = 0; k < 3; ++k) {
                p[k] = mesh->Node(n[k]).Transformed(placed);
                if (m_frame.shrink(m_frame.of(p[k])) < 1e-6)
                    return false;
            }
            const gp_Vec normal = gp_Vec(p[0], p[1]).Crossed(gp_Vec(p[0], p[2]));
            // Three points in a line span no plane, and their zero normal could not be normalised
            // below.
            if (normal.Magnitude() <= gp::Resolution())
                continue;
            for (int k = 0; k < 3; ++k)
                sides[size_t(k)] = { p[k], p[(k + 1) % 3] };
            addOccluder(p[0], normal.Normalized(), sides);
        }
    }
    return true;
}

// Collects the intervals of the piece, as fractions of its length in space, that lie behind some
// face and within its outline. Cuts are gathered where either can change, so the midpoint settles
// a whole interval. The result is unsorted and may overlap from face to face; visibleParts merges
// it. Of what is passed in, only visits and hidden are written, which lets threads share the
// scene.
void Scene::hiddenParts(const Piece &piece, const OccluderGrid &grid, OccluderGrid::Visits &visits,
                        std::vector<std::pair<double, double>> &hidden) const
{
    hidden.clear();
    const Flat a = m_frame.projected(piece.a), b = m_frame.projected(piece.b);
    // Where both are equal, the two fractions agree. With ra = 1 and rb = 0.5, the drawn middle s
    // = 0.5 becomes 0.5 / 0.75 = 2/3 in space, since the end nearer the eye is drawn larger.
    const double ra = m_frame.shrink(piece.a), rb = m_frame.shrink(piece.b);
    const Flat ab = b - a;
    const double length = std::hypot(ab.x, ab.y);
    // Where along the drawn piece (0..1) becomes where along the piece in space.
    auto inSpace = [&](double s) { return s * ra / ((1 - s) * rb + s * ra); };
    std::vector<double> at;
    grid.near(visits, std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y), [&](int i) {
        if (i == piece.owners[0] || i == piece.owners[1])
            return;
        const Occluder &o = m_faces[size_t(i)];
        const double sa = o.side(piece.a), sb = o.side(piece.b);
        // Depths within the tolerance count as in front, so a face that merely touches the piece
        // or lies in one plane with it does not hide it.
        if (sa >= -m_depthTolerance && sb >= -m_depthTolerance)
            return; // nowhere behind the face's plane
        at.clear();
        at.push_back(0.0);
        at.push_back(1.0);
        // Cuts where the piece passes the tolerance depth. Opposite signs mean that sa and sb
        // differ, so the division holds: from 2 to -2 the cut is at about 0.5.
        if ((sa + m_depthTolerance) * (sb + m_depthTolerance) < 0)
            at.push_back((-m_depthTolerance - sa) / (sb - sa));
        for (const auto &s : o.boundary) {
            const Flat &c = s.first, &d = s.second;
            const Flat cd = d - c;
            const double denominator = cross(ab, cd);
            // The limit is relative to both lengths, so it amounts to an angle. Nearly parallel
            // lines, and sides or pieces of no length, are passed over before the division.
            if (std::abs(denominator) > 1e-12 * length * std::hypot(cd.x, cd.y)) {
                // t is the fraction along the drawn piece, u along the side. The slack in u keeps
                // a crossing right at a corner from slipping between two sides; t leaves out the
                // ends, which are in the list already.
                const double t = cross(c - a, cd) / denominator;
                const double u = cross(c - a, ab) / denominator;
                if (t > 0 && t < 1 && u >= -1e-9 && u <= 1 + 1e-9)
                    at.push_back(inSpace(t));
            }
            // Ends of the side that touch the piece: it may run along the side.
            if (length > 0) {
                for (const Flat &p : { c, d }) {
                    // A side along the piece is parallel to it and gives no crossing above, so
                    // without these cuts one midpoint could speak for a stretch that is partly
                    // covered.
                    if (squaredDistanceToSegment(p, a, b) <= m_flatTolerance * m_flatTolerance) {
                        const double t = dot(p - a, ab) / (length * length);
                        if (t > 0 && t < 1)
                            at.push_back(inSpace(t));
                    }
                }
            }
        }
        std::sort(at.begin(), at.end());
        for (size_t k = 1; k < at.size(); ++k) {
            const double t0 = at[k - 1], t1 = at[k];
            if (t1 - t0 <= 1e-12)
                continue;
            const double tm = (t0 + t1) / 2;
            const gp_XYZ m = piece.a + (piece.b - piece.a) * tm;
            if (o.side(m) < -m_depthTolerance && covers(o, m_frame.projected(m), m_flatTolerance))
                hidden.emplace_back(t0, t1);
        }
    });
}

void Scene::finish(std::vector<PlanarSegment> &out)
{
    // The 1.0 keeps the tolerances above zero, also when no shape was added and the limits are
    // still reversed. An extent of 1000 gives tolerances of 0.0001 and drops crumbs up to 0.01.
    const double extent = std::max({ m_xMax - m_xMin, m_yMax - m_yMin, m_zExtent, 1.0 });
    m_flatTolerance = 1e-7 * extent;
    m_depthTolerance = 1e-7 * extent;
    m_crumb = 1e-5 * extent;
    const OccluderGrid grid(m_faces);
    // The pieces are independent of each other: large drawings share them out among the
    // processors, each writing its own list, the lists joined in the pieces' order.
    const size_t count = m_pieces.size();
    // At most one thread per 500 pieces: 2000 pieces use up to four, fewer than 1000 stay on the
    // calling thread.
    const size_t threads = m_hide ? std::max<size_t>(1, std::min<size_t>(size_t(QThread::idealThreadCount()), count / 500)) : 1;
    std::vector<std::vector<PlanarSegment>> parts(threads);
    std::vector<std::thread> helpers;
    // k is copied because it changes while the helpers run. The ranges meet end to end: 1001
    // pieces on two threads are 0 to 500 and 500 to 1001, the upper bound excluded.
    for (size_t k = 1; k < threads; ++k)
        helpers.emplace_back([&, k] { visibleParts(count * k / threads, count * (k + 1) / threads, grid, parts[k]); });
    visibleParts(0, count / threads, grid, parts[0]);
    for (std::thread &t : helpers)
        t.join();
    for (const std::vector<PlanarSegment> &part : parts)
        out.insert(out.end(), part.begin(), part.end());
}

void Scene::visibleParts(size_t from, size_t to, const OccluderGrid &grid, std::vector<PlanarSegment> &out) const
{
    OccluderGrid::Visits visits(m_faces.size());
    std::vector<std::pair<double, double>> hidden;
    for (size_t i = from; i < to; ++i) {
        const Piece &piece = m_pieces[i];
        const Flat a = m_frame.projected(piece.a), b = m_frame.projected(piece.b);
        // A line seen end-on draws nothing.
        if (std::hypot(b.x - a.x, b.y - a.y) <= m_flatTolerance)
            continue;
        if (!m_hide) {
            out.push_back({ a.x, a.y, b.x, b.y, piece.shape });
            continue;
        }
        hiddenParts(piece, grid, visits, hidden);
        if (hidden.empty()) {
            out.push_back({ a.x, a.y, b.x, b.y, piece.shape });
            continue;
        }
        // The fractions are in space, as hiddenParts reports them, so the point is found there and
        // projected afterwards.
        auto keep = [&](double t0, double t1) {
            const Flat p = m_frame.projected(piece.a + (piece.b - piece.a) * t0);
            const Flat q = m_frame.projected(piece.a + (piece.b - piece.a) * t1);
            if (std::hypot(q.x - p.x, q.y - p.y) > m_crumb)
                out.push_back({ p.x, p.y, q.x, q.y, piece.shape });
        };
        std::sort(hidden.begin(), hidden.end());
        double done = 0.0;
        // done is the end of the hidden stretch so far. Hidden parts (0.2, 0.5) and (0.4, 0.7)
        // keep 0 to 0.2 and 0.7 to 1: the second starts before done and merely extends it. The
        // maximum matters when one part lies within another.
        for (const auto &h : hidden) {
            if (h.first > done + 1e-9)
                keep(done, h.first);
            done = std::max(done, h.second);
        }
        if (done < 1 - 1e-9)
            keep(done, 1.0);
    }
}

} // namespace

bool isPlanarShape(const TopoDS_Shape &shape)
{
    for (TopExp_Explorer e(shape, TopAbs_FACE); e.More(); e.Next())
        if (BRepAdaptor_Surface(TopoDS::Face(e.Current()), Standard_False).GetType() != GeomAbs_Plane)
            return false;
    for (TopExp_Explorer e(shape, TopAbs_EDGE); e.More(); e.Next()) {
        const TopoDS_Edge &edge = TopoDS::Edge(e.Current());
        // Comes before the adaptor is built, which needs an edge with geometry; a degenerated edge
        // has shrunk to a point.
        if (BRep_Tool::Degenerated(edge) || !BRep_Tool::IsGeometric(edge))
            return false;
        BRepAdaptor_Curve c(edge);
        if (c.GetType() != GeomAbs_Line || Precision::IsInfinite(c.FirstParameter())
            || Precision::IsInfinite(c.LastParameter()))
            return false;
    }
    return true;
}

bool planarHiddenLines(const HLRAlgo_Projector &projector, const std::vector<TopoDS_Shape> &shapes,
                       const std::vector<TopoDS_Shape> &meshed, bool hideHidden, std::vector<PlanarSegment> &out)
{
    // The scene belongs to this call and segments are written by finish alone, so a refusal
    // halfway leaves out untouched.
    Scene scene(projector, hideHidden);
    for (size_t i = 0; i < shapes.size(); ++i)
        if (!scene.add(shapes[i], int(i)))
            return false;
    // Meshed shapes serve as occluders alone, so without hiding they are skipped, and their points
    // are not checked against the eye either.
    if (hideHidden)
        for (const TopoDS_Shape &s : meshed)
            if (!scene.addMesh(s))
                return false;
    scene.finish(out);
    return true;
}

TopoDS_Compound facesAround(const HLRAlgo_Projector &projector, const std::vector<TopoDS_Shape> &planar,
                            const std::vector<TopoDS_Shape> &others)
{
    const Frame frame(projector);
    // The drawn box and the depth range (z grows towards the eye) of a shape or face.
    struct Box
    {
        // The limits start reversed, so a box to which no point was added overlaps nothing.
        double xMin = 1e300, xMax = -1e300, yMin = 1e300, yMax = -1e300, zMin = 1e300, zMax = -1e300;
        void add(const Frame &frame, const gp_Pnt &p)
        {
            const gp_XYZ q = frame.of(p);
            const Flat f = frame.projected(q);
            xMin = std::min(xMin, f.x);
            xMax = std::max(xMax, f.x);
            yMin = std::min(yMin, f.y);
            yMax = std::max(yMax, f.y);
            zMin = std::min(zMin, q.Z());
            zMax = std::max(zMax, q.Z());
        }
        // Whether this face may hide some of the shape o: it overlaps o's drawing and is not
        // wholly farther from the eye than o.
        bool mayHide(const Box &o) const
        {
            // Touching counts as overlapping, and the face's nearest depth is set against the
            // shape's farthest, so doubtful faces are kept rather than lost.
            return xMax >= o.xMin && xMin <= o.xMax && yMax >= o.yMin && yMin <= o.yMax && zMax >= o.zMin;
        }
    };
    std::vector<Box> around;
    for (const TopoDS_Shape &s : others) {
        Bnd_Box box;
        BRepBndLib::Add(s, box);
        // An empty shape has no limits to read and nothing that could be hidden.
        if (box.IsVoid())
            continue;
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        Box drawn;
        // Bits 0, 1 and 2 of i pick the x, y and z limit: i = 5 gives x1, y0, z1. All eight
        // corners are needed because the projector may turn the box any way.
        for (int i = 0; i < 8; ++i)
            drawn.add(frame, gp_Pnt(i & 1 ? x1 : x0, i & 2 ? y1 : y0, i & 4 ? z1 : z0));
        around.push_back(drawn);
    }
    BRep_Builder builder;
    TopoDS_Compound faces;
    builder.MakeCompound(faces);
    for (const TopoDS_Shape &s : planar) {
        for (TopExp_Explorer f(s, TopAbs_FACE); f.More(); f.Next()) {
            Box drawn;
            // The face is flat with straight edges, so its corners are enough to bound it.
            for (TopExp_Explorer v(f.Current(), TopAbs_VERTEX); v.More(); v.Next())
                drawn.add(frame, BRep_Tool::Pnt(TopoDS::Vertex(v.Current())));
            if (std::any_of(around.begin(), around.end(), [&](const Box &b) { return drawn.mayHide(b); }))
                builder.Add(faces, f.Current());
        }
    }
    return faces;
}
