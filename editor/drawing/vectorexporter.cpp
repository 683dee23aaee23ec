#include "editor/drawing/vectorexporter.h"
#include "editor/drawing/planarhiddenlines.h"
#include "editor/drawing/textcommand.h"

#include "editor/core/shapemotion.h"
#include "editor/core/uprightlettering.h"

#include <QElapsedTimer>
#include <QLineF>

#include <Adaptor3d_Curve.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <Bnd_Box.hxx>
#include <BndLib_Add3dCurve.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_Algo.hxx>
#include <HLRBRep_HLRToShape.hxx>
#include <HLRBRep_PolyAlgo.hxx>
#include <HLRBRep_PolyHLRToShape.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <Precision.hxx>
#include <Prs3d_ShapeTool.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Pnt2d.hxx>
#include <TopLoc_Location.hxx>
#include <gp.hxx>
#include <gp_Ax3.hxx>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace {

// Two points coincide when each coordinate differs by at most this much.
constexpr double kCoincidence = 1e-12;

bool coincide(const QPointF &a, const QPointF &b)
{
    return std::abs(a.x() - b.x()) <= kCoincidence && std::abs(a.y() - b.y()) <= kCoincidence;
}

// Grid cells of the end-point index: far larger than the coincidence tolerance, so points
// that coincide lie in the same cell or in neighbouring ones.
constexpr double kCellsPerUnit = 1e6;

double cellOf(double v)
{
    return std::floor(v * kCellsPerUnit) + 0.0; // + 0.0 turns -0 into 0
}

// Where the hidden-line algorithm puts a point of the model on the drawing: the projector's
// whole transformation, then the perspective (the projector's own projection of a point, and
// its transformation of a parallel view, leave the move to the target out). A point at or
// behind the eye has no place.
gp_Pnt2d projectedPoint(const HLRAlgo_Projector &projector, gp_Pnt p)
{
    p.Transform(projector.FullTransformation());
    if (!projector.Perspective())
        return gp_Pnt2d(p.X(), p.Y());
    const double r = 1.0 - p.Z() / projector.Focus();
    if (!(r > 0.0))
        return gp_Pnt2d(std::nan(""), std::nan(""));
    return gp_Pnt2d(p.X() / r, p.Y() / r);
}

// Polylines join only within one colour and one layer (the model's or the annotations').
quint64 joinGroup(const QColor &colour, bool overlay)
{
    return quint64(colour.rgba()) | (overlay ? quint64(1) << 32 : 0);
}

} // namespace

// Where the ends of the polylines lie, per colour and grid cell, so that a segment or a
// polyline finds the polylines it may join without looking at all of them.
class PolylineEndIndex
{
public:
    struct End
    {
        int chain;
        bool last;
    };

    void insert(quint64 colour, const QPointF &p, End end) { m_cells[key(colour, p)].push_back(end); }

    void remove(quint64 colour, const QPointF &p, End end)
    {
        auto it = m_cells.find(key(colour, p));
        if (it == m_cells.end())
            return;
        auto &ends = it->second;
        for (size_t i = 0; i < ends.size(); ++i) {
            if (ends[i].chain == end.chain && ends[i].last == end.last) {
                ends[i] = ends.back();
                ends.pop_back();
                break;
            }
        }
        if (ends.empty())
            m_cells.erase(it);
    }

    // Calls f(end) for every indexed end that may coincide with p.
    template<typename F>
    void near(quint64 colour, const QPointF &p, F f) const
    {
        const double xs[2] = { cellOf(p.x() - 2 * kCoincidence), cellOf(p.x() + 2 * kCoincidence) };
        const double ys[2] = { cellOf(p.y() - 2 * kCoincidence), cellOf(p.y() + 2 * kCoincidence) };
        for (int i = 0; i < 2; ++i) {
            if (i == 1 && xs[1] == xs[0])
                break;
            for (int j = 0; j < 2; ++j) {
                if (j == 1 && ys[1] == ys[0])
                    break;
                auto it = m_cells.find(Key { colour, xs[i], ys[j] });
                if (it == m_cells.end())
                    continue;
                for (const End &e : it->second)
                    f(e);
            }
        }
    }

private:
    struct Key
    {
        quint64 colour;
        double x, y;
        bool operator==(const Key &o) const { return colour == o.colour && x == o.x && y == o.y; }
    };
    struct KeyHash
    {
        size_t operator()(const Key &k) const
        {
            quint64 bx, by;
            std::memcpy(&bx, &k.x, sizeof bx);
            std::memcpy(&by, &k.y, sizeof by);
            return size_t(mix(mix(mix(bx) ^ by) ^ k.colour));
        }
        // The finaliser of splitmix64: every input bit reaches every output bit.
        static quint64 mix(quint64 z)
        {
            z += 0x9E3779B97F4A7C15ull;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            return z ^ (z >> 31);
        }
    };
    static Key key(quint64 colour, const QPointF &p) { return Key { colour, cellOf(p.x()), cellOf(p.y()) }; }

    std::unordered_map<Key, std::vector<End>, KeyHash> m_cells;
};

DrawingCamera DrawingCamera::parallel(const gp_Pnt &target, const gp_Vec &projection, const gp_Vec &up,
                                      double width, double height)
{
    DrawingCamera c;
    c.target = target;
    c.projection = projection;
    c.up = up;
    const gp_Dir z(projection);
    const gp_Dir y(up);
    const gp_Dir x = y.Crossed(z);
    const gp_Dir yOnPlane = z.Crossed(x);
    const gp_Vec half = gp_Vec(x) * (width / 2) + gp_Vec(yOnPlane) * (height / 2);
    c.bottomLeft = target.Translated(-half);
    c.topRight = target.Translated(half);
    return c;
}

QColor drawingColour(double red, double green, double blue)
{
    return QColor(int(red * 255), int(green * 255), int(blue * 255));
}

VectorExporter::VectorExporter()
    : m_clipXMin(-DBL_MAX)
    , m_clipXMax(DBL_MAX)
    , m_clipYMin(-DBL_MAX)
    , m_clipYMax(DBL_MAX)
    , m_ends(new PolylineEndIndex)
{
}

VectorExporter::~VectorExporter() = default;

void VectorExporter::setClipBox(double xMin, double xMax, double yMin, double yMax)
{
    m_clipXMin = xMin;
    m_clipXMax = xMax;
    m_clipYMin = yMin;
    m_clipYMax = yMax;
}

void VectorExporter::setDrawingBox(double xMin, double xMax, double yMin, double yMax, double lineWidth)
{
    m_drawXMin = xMin;
    m_drawXMax = xMax;
    m_drawYMin = yMin;
    m_drawYMax = yMax;
    m_lineWidth = lineWidth;
    m_boxEmpty = false;
}

namespace {

// Runs the general algorithm on the shapes, hidden also by hidingOnly's faces when it is not
// null. Returns false when there was nothing to project.
bool runGeneral(const Handle(HLRBRep_Algo) &algo, const HLRAlgo_Projector &projector,
                const std::vector<TopoDS_Shape> &shapes, const TopoDS_Shape &hidingOnly, bool hideHidden)
{
    algo->Projector(projector);
    bool hasFaces = false;
    for (const TopoDS_Shape &s : shapes) {
        algo->Add(s, 1);
        if (!hasFaces)
            hasFaces = TopExp_Explorer(s, TopAbs_FACE).More();
    }
    if (!hidingOnly.IsNull() && TopExp_Explorer(hidingOnly, TopAbs_FACE).More()) {
        algo->Add(hidingOnly, 0);
        hasFaces = true;
    }
    algo->Update();
    if (hideHidden && hasFaces)
        algo->Hide();
    return !algo->DataStructure().IsNull();
}

} // namespace

void VectorExporter::project(const DrawingCamera &camera, const QVector<DrawingShape> &shapes, bool hideHidden)
{
    m_planarUsed = false;

    // The frame of the screen: x to the right, y up, z towards the eye.
    const gp_Dir z(camera.projection);
    const gp_Dir up(camera.up);
    const gp_Dir x = up.Crossed(z);
    const gp_Ax3 screen(camera.target, z, x);
    gp_Trsf toScreen;
    toScreen.SetTransformation(screen);
    const HLRAlgo_Projector projector(toScreen, camera.perspective, camera.focal);

    const gp_Pnt bottomLeft = camera.bottomLeft.Transformed(toScreen);
    const gp_Pnt topRight = camera.topRight.Transformed(toScreen);
    setClipBox(bottomLeft.X(), topRight.X(), bottomLeft.Y(), topRight.Y());

    QVector<DrawingShape> model;
    for (const DrawingShape &s : shapes)
        if (s.layer == DrawingLayer::Model)
            model.append(s);
    projectModel(camera, projector, screen, model, hideHidden);

    QElapsedTimer timer;
    timer.start();
    for (const DrawingShape &s : shapes)
        if (s.layer != DrawingLayer::Model && !s.shape.IsNull() && !(hideHidden && s.passOver))
            addAnnotation(projector, screen, s);
    m_times.sampling += timer.nsecsElapsed();

    timer.restart();
    joinPolylines();
    m_times.joining = timer.nsecsElapsed();
    finishDrawingBox();
}

void VectorExporter::projectModel(const DrawingCamera &camera, const HLRAlgo_Projector &projector,
                                  const gp_Ax3 &screen, const QVector<DrawingShape> &shapes, bool hideHidden)
{
    QElapsedTimer timer;
    timer.start();
    // In the modes without hidden lines, see-through and passed-over objects hide nothing.
    const std::function<bool(const DrawingShape &)> takesPart = [hideHidden](const DrawingShape &s) {
        if (s.shape.IsNull())
            return false;
        if (!hideHidden)
            return true;
        return !s.passOver && s.transparency == 0.0;
    };
    // The polygonal algorithm knows no perspective.
    if (m_method == HiddenLineMethod::Polygonal && !camera.perspective) {
        // The polygonal algorithm takes only the turning part of the projector's frame: the
        // shapes are moved so that the target lies at the origin instead.
        gp_Trsf turning;
        turning.SetTransformation(gp_Ax3(gp::Origin(), screen.Direction(), screen.XDirection()));
        gp_Trsf toTarget;
        toTarget.SetTranslation(gp_Vec(camera.target, gp::Origin()));
        projectPolygonal(HLRAlgo_Projector(turning, camera.perspective, camera.focal), TopLoc_Location(toTarget),
                         shapes, takesPart, hideHidden);
    } else if (m_method == HiddenLineMethod::ExactGeneral || !projectPlanar(projector, shapes, takesPart, hideHidden)) {
        std::vector<TopoDS_Shape> taking;
        for (const DrawingShape &s : shapes)
            if (takesPart(s))
                taking.push_back(s.shape);
        if (taking.empty())
            return;
        Handle(HLRBRep_Algo) algo = new HLRBRep_Algo();
        const bool projected = runGeneral(algo, projector, taking, TopoDS_Shape(), hideHidden);
        m_times.hiddenLines = timer.nsecsElapsed();
        if (!projected)
            return;

        timer.restart();
        HLRBRep_HLRToShape extractor(algo);
        for (const DrawingShape &s : shapes)
            if (takesPart(s))
                addGeneralResult(extractor, s.shape, s.lineColour);
        m_times.sampling = timer.nsecsElapsed();
    }
}

void VectorExporter::addAnnotation(const HLRAlgo_Projector &projector, const gp_Ax3 &screen, const DrawingShape &shape)
{
    m_addingOverlay = true;
    TopoDS_Shape lines = shape.shape;
    if (shape.layer == DrawingLayer::LinearDimension || shape.layer == DrawingLayer::RadialDimension) {
        const DimensionLettering split =
            splitDimensionLettering(shape.shape, shape.layer == DrawingLayer::RadialDimension);
        if (split.found) {
            // As the view shows it: the value in its own frame (reading along x, upright along
            // y), with that frame's axes along the screen's at the value's middle.
            gp_Trsf toOwnFrame;
            toOwnFrame.SetTransformation(split.frame);
            gp_Trsf facing;
            facing.SetDisplacement(gp_Ax3(), gp_Ax3(split.frame.Location(), screen.Direction(), screen.XDirection()));
            addProjectedEdges(projector, transformedShape(split.lettering, facing * toOwnFrame), shape.lineColour);
            lines = split.rest;
        }
    }
    addProjectedEdges(projector, lines, shape.lineColour);
    m_addingOverlay = false;
}

void VectorExporter::addProjectedEdges(const HLRAlgo_Projector &projector, const TopoDS_Shape &shape,
                                       const QColor &colour)
{
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(shape, TopAbs_EDGE, edges);
    for (int i = 1; i <= edges.Extent(); ++i) {
        const TopoDS_Edge &edge = TopoDS::Edge(edges(i));
        if (BRep_Tool::Degenerated(edge) || !BRep_Tool::IsGeometric(edge))
            continue;
        BRepAdaptor_Curve curve(edge);
        double first, last;
        if (limitCurveRange(curve, 500000.0, first, last))
            sampleCurve(curve, first, last, colour, &projector);
    }
}

void VectorExporter::projectPolygonal(const HLRAlgo_Projector &projector, const TopLoc_Location &toTarget,
                                      const QVector<DrawingShape> &shapes,
                                      const std::function<bool(const DrawingShape &)> &takesPart, bool hideHidden)
{
    QElapsedTimer timer;
    timer.start();
    Handle(HLRBRep_PolyAlgo) algo = new HLRBRep_PolyAlgo();
    algo->Projector(projector);
    QVector<DrawingShape> moved;
    for (const DrawingShape &s : shapes) {
        if (!takesPart(s))
            continue;
        // The faces' triangulation, made finer where a shown shape's is too coarse.
        BRepMesh_IncrementalMesh(s.shape, 0.001, Standard_True, 0.2);
        moved.append(s);
        moved.last().shape = transformedShape(s.shape, toTarget.Transformation());
        algo->Load(moved.last().shape);
    }
    if (moved.isEmpty())
        return;
    algo->Update();
    m_times.hiddenLines = timer.nsecsElapsed();

    timer.restart();
    HLRBRep_PolyHLRToShape extractor;
    extractor.Update(algo);
    for (const DrawingShape &s : moved) {
        addVisibleEdges(extractor.VCompound(s.shape), s.lineColour);
        addVisibleEdges(extractor.Rg1LineVCompound(s.shape), s.lineColour);
        addVisibleEdges(extractor.RgNLineVCompound(s.shape), s.lineColour);
        addVisibleEdges(extractor.OutLineVCompound(s.shape), s.lineColour);
        if (!hideHidden) {
            addVisibleEdges(extractor.HCompound(s.shape), s.lineColour);
            addVisibleEdges(extractor.Rg1LineHCompound(s.shape), s.lineColour);
            addVisibleEdges(extractor.RgNLineHCompound(s.shape), s.lineColour);
            addVisibleEdges(extractor.OutLineHCompound(s.shape), s.lineColour);
        }
    }
    m_times.sampling = timer.nsecsElapsed();
}

void VectorExporter::addGeneralResult(HLRBRep_HLRToShape &extractor, const TopoDS_Shape &shape, const QColor &colour)
{
    static const HLRBRep_TypeOfResultingEdge kinds[] = { HLRBRep_Sharp, HLRBRep_Rg1Line, HLRBRep_RgNLine,
                                                         HLRBRep_OutLine, HLRBRep_IsoLine };
    for (HLRBRep_TypeOfResultingEdge kind : kinds)
        addVisibleEdges(extractor.CompoundOfEdges(shape, kind, Standard_True, Standard_False), colour);
}

// Objects bounded by plane faces with straight edges take the quick planar algorithm, hidden
// also by the triangles of the other objects; those others take the general algorithm, hidden
// also by the plane faces that may cover them. The same drawing as the general algorithm gives
// for all, many times sooner. Returns false, having drawn nothing, when no object is planar.
bool VectorExporter::projectPlanar(const HLRAlgo_Projector &projector, const QVector<DrawingShape> &shapes,
                                   const std::function<bool(const DrawingShape &)> &takesPart, bool hideHidden)
{
    QElapsedTimer timer;
    timer.start();
    struct Drawn
    {
        bool planar;
        size_t index;
        QColor colour;
    };
    std::vector<Drawn> order;
    std::vector<TopoDS_Shape> planar, others;
    for (const DrawingShape &s : shapes) {
        if (!takesPart(s))
            continue;
        std::vector<TopoDS_Shape> &list = isPlanarShape(s.shape) ? planar : others;
        order.push_back({ &list == &planar, list.size(), s.lineColour });
        list.push_back(s.shape);
    }
    if (planar.empty())
        return false;
    if (hideHidden) {
        // The other objects hide the planar ones by their faces' triangulation, fine enough
        // (a thousandth of the size, a tenth of a radian) that where a line passes behind a
        // curved outline stays within a small fraction of a millimetre of the outline drawn.
        for (const TopoDS_Shape &s : others)
            BRepMesh_IncrementalMesh(s, 0.001, Standard_True, 0.1);
    }
    std::vector<PlanarSegment> segments;
    if (!planarHiddenLines(projector, planar, hideHidden ? others : std::vector<TopoDS_Shape>(), hideHidden, segments))
        return false;
    Handle(HLRBRep_Algo) algo;
    if (!others.empty()) {
        algo = new HLRBRep_Algo();
        runGeneral(algo, projector, others, hideHidden ? facesAround(projector, planar, others) : TopoDS_Shape(),
                   hideHidden);
    }
    m_times.hiddenLines = timer.nsecsElapsed();

    timer.restart();
    std::unique_ptr<HLRBRep_HLRToShape> extractor;
    if (!algo.IsNull() && !algo->DataStructure().IsNull())
        extractor.reset(new HLRBRep_HLRToShape(algo));
    size_t next = 0;
    for (const Drawn &d : order) {
        if (!d.planar) {
            if (extractor)
                addGeneralResult(*extractor, others[d.index], d.colour);
            continue;
        }
        for (; next < segments.size() && size_t(segments[next].shape) == d.index; ++next) {
            const PlanarSegment &s = segments[next];
            addSegment(s.x1, -s.y1, s.x2, -s.y2, d.colour);
        }
    }
    m_times.sampling = timer.nsecsElapsed();
    m_planarUsed = true;
    return true;
}

void VectorExporter::addVisibleEdges(const TopoDS_Shape &visible, const QColor &colour)
{
    if (visible.IsNull())
        return;
    Prs3d_ShapeTool tool(visible);
    for (tool.InitCurve(); tool.MoreCurve(); tool.NextCurve()) {
        BRepAdaptor_Curve curve(tool.GetCurve());
        double first, last;
        if (limitCurveRange(curve, 500000.0, first, last))
            addCurve(curve, first, last, colour);
    }
}

void VectorExporter::finishDrawingBox()
{
    if (m_boxEmpty)
        return; // nothing survived: the fixed empty box and the default width stay
    const double w = std::max((m_drawXMax - m_drawXMin) / 1000, (m_drawYMax - m_drawYMin) / 1000);
    m_lineWidth = w;
    m_drawXMin = std::floor(m_drawXMin - w / 2);
    m_drawXMax = std::ceil(m_drawXMax + w / 2);
    m_drawYMin = std::floor(m_drawYMin - w / 2);
    m_drawYMax = std::ceil(m_drawYMax + w / 2);
}

double VectorExporter::nextScale(double scale)
{
    // The reductions of the drafting standard, then on by 1, 2 and 5 in every decade.
    static const double row[] = { 2, 2.5, 4, 5, 10, 15, 20, 25, 40, 50, 75, 100, 200, 400, 500, 800, 1000,
                                  2000, 5000, 10000, 20000, 25000, 50000 };
    for (double n : row)
        if (n > scale)
            return n;
    double decade = 100000;
    while (true) {
        for (double step : { 1.0, 2.0, 5.0 })
            if (step * decade > scale)
                return step * decade;
        decade *= 10;
    }
}

double VectorExporter::fitPage(double longest, double perMillimetre)
{
    const double width = m_drawXMax - m_drawXMin, height = m_drawYMax - m_drawYMin;
    if (m_boxEmpty || std::max(width, height) <= longest)
        return 1.0;
    // The lettering under the drawing, half its height below it: at least 5 mm high on the
    // paper, and twenty times the lines' width (a thousandth of the drawing's longer side)
    // so that its strokes stay apart.
    double scale = 1.0, factor = 1.0, letters = 0.0;
    do {
        scale = nextScale(scale);
        factor = perMillimetre / scale;
        letters = std::max(5.0 * perMillimetre, std::max(width, height) * factor / 50);
    } while (std::max(width * factor, height * factor + 2 * letters) > longest && scale < 1e300);
    const double gap = letters / 2;

    for (Chain &chain : m_chains)
        chain.points.scale(factor);
    m_ends.reset(new PolylineEndIndex);
    for (size_t i = 0; i < m_chains.size(); ++i)
        if (m_chains[i].alive)
            indexEnds(int(i));
    m_dirty = true;
    m_drawXMin *= factor;
    m_drawXMax *= factor;
    m_drawYMin *= factor;
    m_drawYMax *= factor;
    m_lineWidth *= factor;
    const double xMin = m_drawXMin, yMin = m_drawYMin, yMax = m_drawYMax, w = m_lineWidth;

    // The lettering lies in the plane X = 0 (along Y, upright along Z): seen along X it lies
    // on the page with its Y along the page's x and its Z up the page.
    const QString caption = QStringLiteral("Масштаб 1:") + QString::number(scale, 'f', scale == std::floor(scale) ? 0 : 1).replace(QLatin1Char('.'), QLatin1Char(','));
    const double bottom = m_flipY ? -(yMax + gap + letters) : yMin - gap - letters;
    TopoDS_Shape lettering;
    TextCommand().buildStrokeText(caption, letters, 0.0, xMin + gap, bottom, 0.0, 0.0, 0.0, lettering);
    gp_Trsf along;
    along.SetTransformation(gp_Ax3(gp::Origin(), gp::DX(), gp::DY()));
    setClipBox(-DBL_MAX, DBL_MAX, -DBL_MAX, DBL_MAX);
    m_addingOverlay = true;
    addProjectedEdges(HLRAlgo_Projector(along, Standard_False, 0.0), lettering, QColor(0, 0, 0));
    m_addingOverlay = false;
    m_drawXMin = std::floor(m_drawXMin - w / 2);
    m_drawXMax = std::ceil(m_drawXMax + w / 2);
    m_drawYMin = std::floor(m_drawYMin - w / 2);
    m_drawYMax = std::ceil(m_drawYMax + w / 2);
    return scale;
}

void VectorExporter::exportSvg(QByteArray &out, const DrawingCamera &camera, const QVector<DrawingShape> &shapes,
                               bool hideHidden)
{
    setFlipY(true);
    project(camera, shapes, hideHidden);
    writeSvg(out);
}

double curveDeflection(const Adaptor3d_Curve &curve, double first, double last)
{
    Bnd_Box box;
    BndLib_Add3dCurve::Add(curve, first, last, 0.0, box);
    double extent = 0.0;
    if (!box.IsVoid()) {
        double xMin, yMin, zMin, xMax, yMax, zMax;
        box.Get(xMin, yMin, zMin, xMax, yMax, zMax);
        extent = (box.IsOpenXmin() || box.IsOpenXmax()) ? DBL_MAX : std::abs(xMax - xMin);
        if (!box.IsOpenYmin() && !box.IsOpenYmax())
            extent = std::max(extent, std::abs(yMax - yMin));
        if (!box.IsOpenZmin() && !box.IsOpenZmax())
            extent = std::max(extent, std::abs(zMax - zMin));
    }
    if (extent > 500000.0)
        return 500.0;
    if (extent >= 1e-7)
        return 0.001 * extent;
    return 1e-10;
}

bool limitCurveRange(const Adaptor3d_Curve &curve, double minDistance, double &first, double &last)
{
    first = curve.FirstParameter();
    last = curve.LastParameter();
    const bool openStart = first <= -1e100;
    const bool openEnd = last >= 1e100;
    if (!openStart && !openEnd)
        return true;
    const double fixedFirst = first, fixedLast = last;
    double d = 1.0;
    for (int round = 0; round < 100000; ++round) {
        d *= 2;
        if (openStart && openEnd) {
            first = -d;
            last = d;
        } else if (openStart) {
            first = fixedLast - d;
        } else {
            last = fixedFirst + d;
        }
        if (curve.Value(first).Distance(curve.Value(last)) >= minDistance)
            return true;
    }
    return false;
}

void VectorExporter::addCurve(const Adaptor3d_Curve &curve, double first, double last, const QColor &colour)
{
    sampleCurve(curve, first, last, colour, nullptr);
}

void VectorExporter::sampleCurve(const Adaptor3d_Curve &curve, double first, double last, const QColor &colour,
                                 const HLRAlgo_Projector *projector)
{
    auto addProjected = [&](const gp_Pnt &a, const gp_Pnt &b) {
        if (!projector) {
            addSegment(a.X(), -a.Y(), b.X(), -b.Y(), colour);
            return;
        }
        const gp_Pnt2d pa = projectedPoint(*projector, a), pb = projectedPoint(*projector, b);
        // A stroke seen end-on is no line of the drawing.
        if (!coincide(QPointF(pa.X(), pa.Y()), QPointF(pb.X(), pb.Y())))
            addSegment(pa.X(), -pa.Y(), pb.X(), -pb.Y(), colour);
    };

    if (curve.GetType() == GeomAbs_Line) {
        addProjected(curve.Value(first), curve.Value(last));
        return;
    }
    const double deflection = curveDeflection(curve, first, last);
    if (deflection <= 1e-7)
        return;

    const int n = curve.NbIntervals(GeomAbs_C1);
    TColStd_Array1OfReal bounds(1, n + 1);
    curve.Intervals(bounds, GeomAbs_C1);
    std::vector<gp_Pnt> points;
    gp_Pnt end;
    bool haveEnd = false;
    for (int i = 1; i <= n; ++i) {
        if (!(bounds(i + 1) > first && last > bounds(i)))
            continue;
        GCPnts_TangentialDeflection sampler(curve, std::max(bounds(i), first), std::min(bounds(i + 1), last), 0.2,
                                            deflection, 2, 1e-9);
        const int count = sampler.NbPoints();
        if (count < 1)
            continue;
        for (int p = 1; p < count; ++p)
            points.push_back(sampler.Value(p));
        // The end of the last interval that takes part closes the sequence.
        end = sampler.Value(count);
        haveEnd = true;
    }
    if (haveEnd) {
        // A closed curve ends exactly where it starts, not a rounding error away.
        if (points.size() > 1 && end.Distance(points.front()) <= Precision::Confusion())
            end = points.front();
        points.push_back(end);
    }
    for (size_t i = 1; i < points.size(); ++i)
        addProjected(points[i - 1], points[i]);
}

bool VectorExporter::isOutside(const QPointF &p) const
{
    return p.x() < m_clipXMin || p.x() > m_clipXMax || p.y() < m_clipYMin || p.y() > m_clipYMax;
}

void VectorExporter::clipOneEnd(QPointF &outside, const QPointF &inside) const
{
    const QLineF segment(outside, inside);
    const QLineF edges[4] = {
        QLineF(m_clipXMin, m_clipYMin, m_clipXMin, m_clipYMax), // left
        QLineF(m_clipXMin, m_clipYMin, m_clipXMax, m_clipYMin), // bottom
        QLineF(m_clipXMax, m_clipYMax, m_clipXMax, m_clipYMin), // right
        QLineF(m_clipXMax, m_clipYMax, m_clipXMin, m_clipYMax), // top
    };
    for (const QLineF &edge : edges) {
        QPointF crossing;
        if (segment.intersects(edge, &crossing) == QLineF::BoundedIntersection) {
            outside = crossing;
            return;
        }
    }
}

bool VectorExporter::clipBothEnds(QPointF &p1, QPointF &p2) const
{
    const QLineF segment(p1, p2);
    QPointF found[2];
    int count = 0;
    auto tryEdge = [&](const QLineF &edge) {
        QPointF crossing;
        if (count < 2 && segment.intersects(edge, &crossing) == QLineF::BoundedIntersection)
            found[count++] = crossing;
    };
    tryEdge(QLineF(m_clipXMin, m_clipYMin, m_clipXMin, m_clipYMax)); // left
    tryEdge(QLineF(m_clipXMin, m_clipYMin, m_clipXMax, m_clipYMin)); // bottom
    tryEdge(QLineF(m_clipXMax, m_clipYMax, m_clipXMax, m_clipYMin)); // right
    tryEdge(QLineF(m_clipXMax, m_clipYMax, m_clipXMin, m_clipYMax)); // top
    if (count != 2)
        return false;
    p1 = found[0];
    p2 = found[1];
    return true;
}

void VectorExporter::widenBox(const QPointF &p1, const QPointF &p2)
{
    const double xLo = std::min(p1.x(), p2.x()), xHi = std::max(p1.x(), p2.x());
    const double yLo = std::min(p1.y(), p2.y()), yHi = std::max(p1.y(), p2.y());
    if (m_boxEmpty) {
        m_drawXMin = xLo;
        m_drawXMax = xHi;
        m_drawYMin = yLo;
        m_drawYMax = yHi;
        m_boxEmpty = false;
        return;
    }
    m_drawXMin = std::min(m_drawXMin, xLo);
    m_drawXMax = std::max(m_drawXMax, xHi);
    m_drawYMin = std::min(m_drawYMin, yLo);
    m_drawYMax = std::max(m_drawYMax, yHi);
}

void VectorExporter::addSegment(double x1, double y1, double x2, double y2, const QColor &colour)
{
    // A point at no place (a projection through the eye, a curve that gave no value) is no
    // line of any drawing, and no file format can write it.
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return;
    if (!m_flipY) {
        y1 = -y1;
        y2 = -y2;
    }
    QPointF a(x1, y1), b(x2, y2);
    const bool aOut = isOutside(a), bOut = isOutside(b);
    if (aOut && bOut) {
        if (!clipBothEnds(a, b))
            return;
    } else if (aOut) {
        clipOneEnd(a, b);
    } else if (bOut) {
        clipOneEnd(b, a);
    }
    widenBox(a, b);

    // The newest polyline of the colour that has an end on the segment takes it.
    const int j = findJoinCandidate(colour, m_addingOverlay, a, b, int(m_chains.size()));
    m_dirty = true;
    if (j < 0) {
        Chain chain;
        chain.points.push_back(a);
        chain.points.push_back(b);
        chain.colour = colour;
        chain.overlay = m_addingOverlay;
        m_chains.push_back(std::move(chain));
        indexEnds(int(m_chains.size()) - 1);
        return;
    }
    unindexEnds(j);
    PointChain &pts = m_chains[size_t(j)].points;
    if (coincide(pts.back(), a))
        pts.push_back(b);
    else if (coincide(pts.back(), b))
        pts.push_back(a);
    else if (coincide(pts.front(), a))
        pts.push_front(b);
    else
        pts.push_front(a);
    indexEnds(j);
}

int VectorExporter::findJoinCandidate(const QColor &colour, bool overlay, const QPointF &a, const QPointF &b,
                                      int below) const
{
    int best = -1;
    auto consider = [&](const QPointF &p) {
        m_ends->near(joinGroup(colour, overlay), p, [&](const PolylineEndIndex::End &e) {
            if (e.chain <= best || e.chain >= below)
                return;
            const Chain &c = m_chains[size_t(e.chain)];
            if (c.alive && c.colour == colour && c.overlay == overlay && coincide(e.last ? c.points.back() : c.points.front(), p))
                best = e.chain;
        });
    };
    consider(a);
    consider(b);
    return best;
}

void VectorExporter::indexEnds(int chain)
{
    const Chain &c = m_chains[size_t(chain)];
    m_ends->insert(joinGroup(c.colour, c.overlay), c.points.front(), { chain, false });
    m_ends->insert(joinGroup(c.colour, c.overlay), c.points.back(), { chain, true });
}

void VectorExporter::unindexEnds(int chain)
{
    const Chain &c = m_chains[size_t(chain)];
    m_ends->remove(joinGroup(c.colour, c.overlay), c.points.front(), { chain, false });
    m_ends->remove(joinGroup(c.colour, c.overlay), c.points.back(), { chain, true });
}

void VectorExporter::joinPolylines()
{
    for (int k = int(m_chains.size()) - 1; k >= 1; --k) {
        Chain &ck = m_chains[size_t(k)];
        if (!ck.alive)
            continue;
        const QPointF kFirst = ck.points.front(), kLast = ck.points.back();
        const int j = findJoinCandidate(ck.colour, ck.overlay, kFirst, kLast, k);
        if (j < 0)
            continue;
        unindexEnds(j);
        unindexEnds(k);
        PointChain &pj = m_chains[size_t(j)].points;
        PointChain &pk = ck.points;
        // The shorter polyline is copied onto the longer one, so that a long polyline put
        // together from many pieces is not copied again for every piece.
        if (pj.size() >= pk.size())
            appendToFirst(pj, pk, kFirst, kLast);
        else
            appendToSecond(pj, pk, kFirst, kLast);
        ck.alive = false;
        ck.points.clear();
        indexEnds(j);
        m_dirty = true;
    }
}

// The merged polyline, built on j: the merging rules in the order of their tests.
void VectorExporter::appendToFirst(PointChain &j, const PointChain &k, const QPointF &kFirst, const QPointF &kLast)
{
    const size_t n = k.size();
    if (coincide(j.back(), kFirst)) { // j without its last point, then k
        j.pop_back();
        for (size_t i = 0; i < n; ++i)
            j.push_back(k.at(i));
    } else if (coincide(j.back(), kLast)) { // j, then k reversed without its first point
        for (size_t i = n - 1; i-- > 0;)
            j.push_back(k.at(i));
    } else if (coincide(j.front(), kFirst)) { // k reversed without its last point, then j
        for (size_t i = 1; i < n; ++i)
            j.push_front(k.at(i));
    } else { // k, then j without its first point
        j.pop_front();
        for (size_t i = n; i-- > 0;)
            j.push_front(k.at(i));
    }
}

// The same merged polyline, built on k and then handed to j.
void VectorExporter::appendToSecond(PointChain &j, PointChain &k, const QPointF &kFirst, const QPointF &kLast)
{
    const size_t m = j.size();
    if (coincide(j.back(), kFirst)) {
        for (size_t i = m - 1; i-- > 0;)
            k.push_front(j.at(i));
    } else if (coincide(j.back(), kLast)) {
        k.reverse();
        k.pop_front();
        for (size_t i = m; i-- > 0;)
            k.push_front(j.at(i));
    } else if (coincide(j.front(), kFirst)) {
        k.reverse();
        k.pop_back();
        for (size_t i = 0; i < m; ++i)
            k.push_back(j.at(i));
    } else {
        for (size_t i = 1; i < m; ++i)
            k.push_back(j.at(i));
    }
    j.swap(k);
}

void VectorExporter::materialise() const
{
    if (!m_dirty)
        return;
    m_polylines.clear();
    m_colours.clear();
    m_overlays.clear();
    // The annotations' first: the writers draw from the last polyline, so they come out over
    // the model's.
    for (bool overlay : {true, false})
        for (const Chain &c : m_chains) {
            if (!c.alive || c.overlay != overlay)
                continue;
            QVector<QPointF> points;
            points.reserve(int(c.points.size()));
            for (size_t i = 0; i < c.points.size(); ++i)
                points.append(c.points.at(i));
            m_polylines.append(points);
            m_colours.append(c.colour);
            m_overlays.append(c.overlay);
        }
    m_dirty = false;
}

const QVector<QVector<QPointF>> &VectorExporter::polylines() const
{
    materialise();
    return m_polylines;
}

const QVector<QColor> &VectorExporter::colours() const
{
    materialise();
    return m_colours;
}

const QVector<bool> &VectorExporter::overlays() const
{
    materialise();
    return m_overlays;
}

void VectorExporter::PointChain::pushHigh(const QPointF &p)
{
    if (m_end == m_buf.size())
        makeRoom();
    m_buf[m_end++] = p;
}

void VectorExporter::PointChain::pushLow(const QPointF &p)
{
    if (m_begin == 0)
        makeRoom();
    m_buf[--m_begin] = p;
}

void VectorExporter::PointChain::swap(PointChain &other)
{
    m_buf.swap(other.m_buf);
    std::swap(m_begin, other.m_begin);
    std::swap(m_end, other.m_end);
    std::swap(m_reversed, other.m_reversed);
}

void VectorExporter::PointChain::scale(double factor)
{
    for (size_t i = m_begin; i < m_end; ++i)
        m_buf[i] *= factor;
}

void VectorExporter::PointChain::clear()
{
    std::vector<QPointF>().swap(m_buf);
    m_begin = m_end = 0;
    m_reversed = false;
}

// Moves the points into the middle of a buffer twice as large, leaving room at both ends.
void VectorExporter::PointChain::makeRoom()
{
    const size_t n = size();
    std::vector<QPointF> buf(2 * n + 4);
    const size_t start = (buf.size() - n) / 2;
    std::copy(m_buf.begin() + m_begin, m_buf.begin() + m_end, buf.begin() + start);
    m_buf.swap(buf);
    m_begin = start;
    m_end = start + n;
}
