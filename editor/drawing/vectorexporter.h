#pragma once
#include "editor/drawing/drawingsource.h"

#include <QByteArray>
#include <QColor>
#include <QPointF>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

class Adaptor3d_Curve;
class HLRAlgo_Projector;
class HLRBRep_HLRToShape;
class TopLoc_Location;
class gp_Ax3;
class PolylineEndIndex;

// Kinds of vector export; the numbers are those the callers pass around.
enum ExportFormat { ExportSvg = 0, ExportPdf = 1, ExportEmf = 2, ExportPostScript = 3, ExportEps = 4 };

// Turns shapes seen through a camera into a flat drawing: hidden-line removal along the
// camera, edges sampled into segments, clipped to the window and chained into coloured
// polylines. The writers read the polylines, the drawing box and the stroke width.
// One exporter serves one export.
class VectorExporter
{
public:
    // Durations of the steps of the last projection, in nanoseconds.
    struct StepTimes
    {
        qint64 hiddenLines = 0; // loading the shapes, hidden-line removal
        qint64 sampling = 0;    // extracting and sampling the visible edges (joins as it goes)
        qint64 joining = 0;     // the final merge of polylines
    };

    VectorExporter();
    ~VectorExporter();
    VectorExporter(const VectorExporter &) = delete;
    VectorExporter &operator=(const VectorExporter &) = delete;

    // How hidden lines are found: on the exact geometry (curves, surfaces and their middle
    // lines), or on the triangulation of the faces (straight pieces, no middle lines of the
    // faces; parallel views only, a perspective view is always projected exactly). Exact
    // takes the quick planar algorithm for the objects bounded by plane faces with straight
    // edges and the general one for the others; ExactGeneral takes the general one for all.
    enum class HiddenLineMethod { Exact, ExactGeneral, Polygonal };
    void setHiddenLineMethod(HiddenLineMethod method) { m_method = method; }

    // y grows downwards in the stored coordinates when set (SVG), upwards when clear.
    void setFlipY(bool flip) { m_flipY = flip; }
    bool flipY() const { return m_flipY; }

    // Projects the shapes. hideHidden is true in the display modes that do not show hidden
    // lines; then transparent objects and objects marked to be passed over take no part.
    // Annotations take no part in the hidden-line removal: their lines are drawn whole, over
    // the model's, and a dimension's value is turned to face the reader.
    void project(const DrawingCamera &camera, const QVector<DrawingShape> &shapes, bool hideHidden);

    // Projects with y growing downwards and appends the SVG document to out.
    void exportSvg(QByteArray &out, const DrawingCamera &camera, const QVector<DrawingShape> &shapes,
                   bool hideHidden);
    // Appends the SVG document of the current polylines to out (out is not cleared).
    void writeSvg(QByteArray &out) const;
    // Appends a one-page PDF 1.4 document; the cross-reference offsets count from the start
    // of out, which is empty when the writer starts. Needs y growing upwards.
    void writePdf(QByteArray &out) const;
    // Appends a one-page PostScript document, or an Encapsulated PostScript file when eps
    // is set. Needs y growing upwards.
    void writePostScript(QByteArray &out, bool eps) const;
    // Appends an enhanced metafile in hundredths of a millimetre, one model unit being 0.2 mm.
    // Writes nothing and returns false when there are no polylines. Needs y growing upwards.
    bool writeEmf(QByteArray &out) const;

    void addCurve(const Adaptor3d_Curve &curve, double first, double last, const QColor &colour);
    void addSegment(double x1, double y1, double x2, double y2, const QColor &colour);

    void setClipBox(double xMin, double xMax, double yMin, double yMax);
    // The drawing box and stroke width the writers use, for a drawing put together by hand
    // rather than projected.
    void setDrawingBox(double xMin, double xMax, double yMin, double yMax, double lineWidth);
    bool isOutside(const QPointF &p) const;
    void clipOneEnd(QPointF &outside, const QPointF &inside) const;
    bool clipBothEnds(QPointF &p1, QPointF &p2) const;

    // Merges polylines of one colour whose ends meet.
    void joinPolylines();

    // A page no longer on either side than longest units of its format (perMillimetre of
    // them to a millimetre of paper) is written as it is and 1 returned. A larger drawing is
    // drawn at the first scale 1:N of the standard row that brings it within the bound,
    // with the lettering «Масштаб 1:N» under it, and N is returned.
    double fitPage(double longest, double perMillimetre);
    // The scales fitPage chooses from, in turn.
    static double nextScale(double scale);

    const QVector<QVector<QPointF>> &polylines() const;
    const QVector<QColor> &colours() const;
    // Whether each polyline is an annotation's, drawn over the model. The annotations' come
    // first in the list, so that the writers, which draw from the last, draw them last.
    const QVector<bool> &overlays() const;

    bool boxEmpty() const { return m_boxEmpty; }
    double lineWidth() const { return m_lineWidth; }
    double drawXMin() const { return m_drawXMin; }
    double drawXMax() const { return m_drawXMax; }
    double drawYMin() const { return m_drawYMin; }
    double drawYMax() const { return m_drawYMax; }
    const StepTimes &stepTimes() const { return m_times; }
    // Whether the last projection took the quick algorithm for plane faces.
    bool planarUsed() const { return m_planarUsed; }

private:
    // Calls f(points, colour, changed) for each polyline from the last to the first, the
    // order every writer draws them in; changed tells that the colour differs from the one
    // before (opaque black before the first).
    template<typename F>
    void forEachPolylineDrawn(F f) const
    {
        const QVector<QVector<QPointF>> &lines = polylines();
        const QVector<QColor> &lineColours = colours();
        QColor current(0, 0, 0);
        for (int i = lines.size() - 1; i >= 0; --i) {
            const bool changed = lineColours.at(i) != current;
            current = lineColours.at(i);
            f(lines.at(i), current, changed);
        }
    }

    // Points of a polyline that grows at both ends in amortised constant time and turns
    // round in constant time.
    class PointChain
    {
    public:
        void push_back(const QPointF &p) { m_reversed ? pushLow(p) : pushHigh(p); }
        void push_front(const QPointF &p) { m_reversed ? pushHigh(p) : pushLow(p); }
        void pop_back() { m_reversed ? ++m_begin : --m_end; }
        void pop_front() { m_reversed ? --m_end : ++m_begin; }
        const QPointF &at(size_t i) const { return m_buf[m_reversed ? m_end - 1 - i : m_begin + i]; }
        const QPointF &front() const { return at(0); }
        const QPointF &back() const { return at(size() - 1); }
        size_t size() const { return m_end - m_begin; }
        void reverse() { m_reversed = !m_reversed; }
        void swap(PointChain &other);
        void clear();
        void scale(double factor);

    private:
        void pushLow(const QPointF &p);
        void pushHigh(const QPointF &p);
        void makeRoom();
        std::vector<QPointF> m_buf;
        size_t m_begin = 0, m_end = 0;
        bool m_reversed = false;
    };

    struct Chain
    {
        PointChain points;
        QColor colour;
        bool overlay = false;
        bool alive = true;
    };

    void finishDrawingBox();
    void widenBox(const QPointF &p1, const QPointF &p2);
    int findJoinCandidate(const QColor &colour, bool overlay, const QPointF &a, const QPointF &b, int below) const;
    void indexEnds(int chain);
    void unindexEnds(int chain);
    void materialise() const;
    static void appendToFirst(PointChain &j, const PointChain &k, const QPointF &kFirst, const QPointF &kLast);
    static void appendToSecond(PointChain &j, PointChain &k, const QPointF &kFirst, const QPointF &kLast);

    void projectPolygonal(const HLRAlgo_Projector &projector, const TopLoc_Location &toTarget,
                          const QVector<DrawingShape> &shapes,
                          const std::function<bool(const DrawingShape &)> &takesPart, bool hideHidden);
    void addVisibleEdges(const TopoDS_Shape &visible, const QColor &colour);
    void projectModel(const DrawingCamera &camera, const HLRAlgo_Projector &projector, const gp_Ax3 &screen,
                      const QVector<DrawingShape> &shapes, bool hideHidden);
    void addAnnotation(const HLRAlgo_Projector &projector, const gp_Ax3 &screen, const DrawingShape &shape);
    void addProjectedEdges(const HLRAlgo_Projector &projector, const TopoDS_Shape &shape, const QColor &colour);
    // Samples a curve into segments; the points are projected first when a projector is
    // given, else the curve is taken as lying in the drawing's plane already.
    void sampleCurve(const Adaptor3d_Curve &curve, double first, double last, const QColor &colour,
                     const HLRAlgo_Projector *projector);
    void addGeneralResult(HLRBRep_HLRToShape &extractor, const TopoDS_Shape &shape, const QColor &colour);
    bool projectPlanar(const HLRAlgo_Projector &projector, const QVector<DrawingShape> &shapes,
                       const std::function<bool(const DrawingShape &)> &takesPart, bool hideHidden);

    HiddenLineMethod m_method = HiddenLineMethod::Exact;
    bool m_planarUsed = false;
    bool m_boxEmpty = true;
    bool m_flipY = false;
    bool m_addingOverlay = false; // the segments added now are an annotation's
    double m_lineWidth = 1.0;
    // An empty drawing keeps this small fixed box, so every writer has sound bounds.
    double m_drawXMin = 0.0, m_drawXMax = 1.0, m_drawYMin = 0.0, m_drawYMax = 1.0;
    double m_clipXMin, m_clipXMax, m_clipYMin, m_clipYMax;

    std::vector<Chain> m_chains;
    std::unique_ptr<PolylineEndIndex> m_ends;
    StepTimes m_times;

    mutable bool m_dirty = false;
    mutable QVector<QVector<QPointF>> m_polylines;
    mutable QVector<QColor> m_colours;
    mutable QVector<bool> m_overlays;
};

// The deflection used to sample a curve between two parameters.
double curveDeflection(const Adaptor3d_Curve &curve, double first, double last);
// Gives an unbounded curve a finite range whose ends lie at least minDistance apart.
bool limitCurveRange(const Adaptor3d_Curve &curve, double minDistance, double &first, double &last);
