#include "editor/modeling/splinefit.h"

#include "editor/core/inputbounds.h"

#include <AppDef_BSplineCompute.hxx>
#include <AppDef_MultiLine.hxx>
#include <AppParCurves_MultiBSpCurve.hxx>
#include <Extrema_ExtPC.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomConvert_BSplineCurveToBezierCurve.hxx>
#include <Geom_BezierCurve.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <StdFail_NotDone.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>

#include <QThread>

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <limits>
#include <thread>
#include <vector>

namespace splinefit {

namespace {

constexpr int kLeastDegree = 3;
constexpr int kMostDegree = 8;

// The poles of a fit of the given knots and degree: the end knots of multiplicity degree + 1,
// the inner ones of degree - 2 (continuity C2, at least 1).
long long polesOf(int knots, int degree)
{
    return degree + 1 + (long long)(knots - 2) * std::max(1, degree - 2);
}

// The work of the try of the given knots, and whether the approximation ends there by
// interpolating every point (a fit of a degree would have more poles than there are points).
double tryWork(int points, int knots, bool *interpolates)
{
    double work = 0;
    for (int degree = kLeastDegree; degree <= kMostDegree; ++degree) {
        const long long poles = polesOf(knots, degree);
        if (poles > points) {
            *interpolates = true;
            return work + double(points) * (points + 2);
        }
        work += double(points) * double(poles);
    }
    *interpolates = false;
    return work;
}

// One try of the approximation: the knots placed as the kernel's own loop places them for
// this count (between the parameters of the points, at even steps of the point index), the
// degrees from 3 to 8 fitted by least squares.
struct Try
{
    int knots = 0;
    bool done = false;   // the fit passes within the tolerance (or interpolates)
    bool thrown = false; // the kernel failed
    std::exception_ptr failure;
    Handle(Geom_BSplineCurve) curve;
    QVector<double> parameters; // the parameters of the points, as the kernel took them
};

void runTry(const TColgp_Array1OfPnt &points, const QVector<double> &parameters, Try &attempt)
{
    try {
        const int n = points.Length();
        const int k = attempt.knots;
        AppDef_MultiLine line(points);
        AppDef_BSplineCompute computer(kLeastDegree, kMostDegree, kTolerance, 0.0, 2, Standard_False,
                                       Approx_ChordLength, Standard_True);
        computer.SetContinuity(2);
        TColStd_Array1OfReal knots(1, k);
        knots(1) = 0.0;
        knots(k) = 1.0;
        for (int i = 2; i <= k - 1; ++i) {
            const double l = (n - 1) * double(i - 1) / double(k - 1);
            const int ll = int(l);
            const double a = l - ll;
            knots(i) = (1. - a) * parameters[ll] + a * parameters[ll + 1];
        }
        computer.SetKnots(knots);
        computer.Perform(line);
        if (parameters.isEmpty()) {
            const TColStd_Array1OfReal &taken = computer.Parameters();
            for (int i = taken.Lower(); i <= taken.Upper(); ++i)
                attempt.parameters << taken(i);
        }
        attempt.done = computer.IsAllApproximated();
        if (attempt.done) {
            const AppParCurves_MultiBSpCurve &fit = computer.Value();
            TColgp_Array1OfPnt poles(1, fit.NbPoles());
            fit.Curve(1, poles);
            attempt.curve = new Geom_BSplineCurve(poles, fit.Knots(), fit.Multiplicities(), fit.Degree());
        }
    } catch (...) {
        attempt.thrown = true;
        attempt.failure = std::current_exception();
    }
}

// Two tries at once where the machine has the processors: the tries are independent, and
// the first in the order of the knots that fits decides, as in the kernel's loop.
int parallelTries()
{
    return std::max(1, std::min(2, QThread::idealThreadCount()));
}

QString tooCurvedText(int points, int mostKnots)
{
    return inputbounds::splineTooCurvedText(points, mostKnots - 1);
}

// Alternations of the values along one direction, each move by more than the step.
int moves(const QVector<gp_Pnt> &points, const gp_XYZ &direction, double step)
{
    int count = 0;
    int state = 0; // 1 rising, -1 falling, 0 not yet moved
    double low = 0, high = 0, extreme = 0;
    for (int i = 0; i < points.size(); ++i) {
        const double v = points[i].XYZ().Dot(direction);
        if (i == 0) {
            low = high = v;
            continue;
        }
        if (state == 0) {
            low = std::min(low, v);
            high = std::max(high, v);
            if (v - low > step) {
                state = 1;
                extreme = v;
                count = 1;
            } else if (high - v > step) {
                state = -1;
                extreme = v;
                count = 1;
            }
        } else if (state == 1) {
            if (v > extreme) {
                extreme = v;
            } else if (extreme - v > step) {
                state = -1;
                extreme = v;
                ++count;
            }
        } else {
            if (v < extreme) {
                extreme = v;
            } else if (v - extreme > step) {
                state = 1;
                extreme = v;
                ++count;
            }
        }
    }
    return count;
}

} // namespace

TColgp_Array1OfPnt pointArray(const QVector<gp_Pnt> &points)
{
    TColgp_Array1OfPnt array(1, points.size());
    for (int i = 0; i < points.size(); ++i)
        array.SetValue(i + 1, points[i]);
    return array;
}

double workUpTo(int points, int knots)
{
    double work = 0;
    for (int k = 2; k <= knots; ++k) {
        bool interpolates = false;
        work += tryWork(points, k, &interpolates);
        if (interpolates)
            break;
    }
    return work;
}

int mostKnots(int points)
{
    double work = 0;
    for (int k = 2;; ++k) {
        bool interpolates = false;
        work += tryWork(points, k, &interpolates);
        if (work > inputbounds::kMostSplineWork)
            return k - 1;
        if (interpolates)
            return 0;
    }
}

int leastKnots(const QVector<gp_Pnt> &points)
{
    double scale = 0;
    for (const gp_Pnt &p : points)
        scale = std::max({scale, std::abs(p.X()), std::abs(p.Y()), std::abs(p.Z())});
    // A fit within the tolerance keeps every point's value along a unit direction within it;
    // the margin covers the rounding of the kernel's distances.
    const double step = 2 * kTolerance + 1e-9 * (1 + scale);
    const double d = 1 / std::sqrt(3.0);
    const gp_XYZ directions[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {d, d, d}, {d, d, -d}, {d, -d, d}, {-d, d, d}};
    int most = 0;
    for (const gp_XYZ &direction : directions)
        most = std::max(most, moves(points, direction, step));
    // m alternating moves make the derivative along the direction change sign m - 1 times;
    // on k knots (k - 1 pieces of degree 8 at most) it changes sign at most 7 (k - 1) times.
    if (most <= 1)
        return 2;
    return 1 + (most - 1 + 6) / 7;
}

Approximation approximate(const QVector<gp_Pnt> &points)
{
    Approximation result;
    const int n = points.size();
    const int most = mostKnots(n);
    if (most != 0 && (most < 2 || leastKnots(points) > most)) {
        result.knots = std::max(most, 1);
        result.refusal = tooCurvedText(n, std::max(most, 1));
        return result;
    }
    const TColgp_Array1OfPnt array = pointArray(points);
    // The first try (two knots) is cheap and gives the parameters the later ones place
    // their knots by.
    Try first;
    first.knots = 2;
    runTry(array, QVector<double>(), first);
    if (first.thrown)
        std::rethrow_exception(first.failure);
    const QVector<double> parameters = first.parameters;
    Try found = first;
    const int threads = parallelTries();
    for (int k = 3; !found.done; k += threads) {
        if (most != 0 && k > most) {
            result.knots = most;
            result.refusal = tooCurvedText(n, most);
            return result;
        }
        const int count = most != 0 ? std::min(threads, most - k + 1) : threads;
        std::vector<Try> attempts(count);
        for (int t = 0; t < count; ++t)
            attempts[t].knots = k + t;
        std::vector<std::thread> helpers;
        for (int t = 1; t < count; ++t)
            helpers.emplace_back([&, t] { runTry(array, parameters, attempts[t]); });
        runTry(array, parameters, attempts[0]);
        for (std::thread &helper : helpers)
            helper.join();
        for (const Try &attempt : attempts) {
            if (attempt.thrown)
                std::rethrow_exception(attempt.failure);
            if (attempt.done) {
                found = attempt;
                break;
            }
        }
    }
    result.curve = found.curve;
    result.parameters = parameters;
    result.knots = found.knots;
    return result;
}

namespace {

// Where the knot spans of a curve lie: the box of each span's poles (the span lies within
// their hull), a tree of boxes over runs of spans, and each span as a Bezier piece, halved
// where its box alone cannot tell whether it comes near a point.
class SpanBoxes
{
public:
    explicit SpanBoxes(const Handle(Geom_BSplineCurve) &curve) : m_spans(curve->NbKnots() - 1)
    {
        GeomConvert_BSplineCurveToBezierCurve pieces(curve);
        m_degree = curve->Degree();
        m_poles.reserve(size_t(m_spans) * (m_degree + 1));
        m_leaf.resize(m_spans);
        for (int j = 1; j <= m_spans; ++j) {
            const Handle(Geom_BezierCurve) piece = pieces.Arc(j);
            Box box;
            for (int pole = 1; pole <= piece->NbPoles(); ++pole) {
                m_poles.push_back(piece->Pole(pole).XYZ());
                box.add(piece->Pole(pole).XYZ());
            }
            m_leaf[j - 1] = box;
        }
        m_tree.resize(4 * size_t(std::max(1, m_spans)));
        build(1, 0, m_spans);
    }

    // The first and last span (counted from 0) outside [from, to] that may come within reach
    // of the point; false when there is none, or when telling costs more than it may.
    bool near(const gp_XYZ &point, double reach, int from, int to, int &first, int &last, bool &unsure) const
    {
        first = std::numeric_limits<int>::max();
        last = -1;
        std::vector<int> candidates;
        visit(1, 0, m_spans, point, reach * reach, from, to, candidates);
        int budget = kMostHalvings;
        for (const int span : candidates) {
            if (comesNear(span, point, reach * reach, budget)) {
                first = std::min(first, span);
                last = std::max(last, span);
            }
            if (budget < 0) {
                unsure = true;
                return true;
            }
        }
        return last >= 0;
    }

private:
    struct Box
    {
        double low[3] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                         std::numeric_limits<double>::max()};
        double high[3] = {-std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                          -std::numeric_limits<double>::max()};
        void add(const gp_XYZ &p)
        {
            for (int c = 0; c < 3; ++c) {
                low[c] = std::min(low[c], p.Coord(c + 1));
                high[c] = std::max(high[c], p.Coord(c + 1));
            }
        }
        void add(const Box &b)
        {
            for (int c = 0; c < 3; ++c) {
                low[c] = std::min(low[c], b.low[c]);
                high[c] = std::max(high[c], b.high[c]);
            }
        }
        double squareDistance(const gp_XYZ &p) const
        {
            double sum = 0;
            for (int c = 0; c < 3; ++c) {
                const double v = p.Coord(c + 1);
                const double d = v < low[c] ? low[c] - v : (v > high[c] ? v - high[c] : 0);
                sum += d * d;
            }
            return sum;
        }
    };

    // Halvings of the Bezier pieces one point may cost before its search goes over the
    // whole curve, and how fine a piece gets before it counts as near.
    static constexpr int kMostHalvings = 20000;
    static constexpr int kFinestHalving = 24;

    void build(int node, int begin, int end)
    {
        if (end - begin == 1) {
            m_tree[node] = m_leaf[begin];
            return;
        }
        const int middle = (begin + end) / 2;
        build(2 * node, begin, middle);
        build(2 * node + 1, middle, end);
        m_tree[node] = m_tree[2 * node];
        m_tree[node].add(m_tree[2 * node + 1]);
    }

    void visit(int node, int begin, int end, const gp_XYZ &point, double reach2, int from, int to,
               std::vector<int> &candidates) const
    {
        if (begin >= from && end - 1 <= to)
            return; // wholly among the spans searched
        if (m_tree[node].squareDistance(point) > reach2)
            return;
        if (end - begin == 1) {
            candidates.push_back(begin);
            return;
        }
        const int middle = (begin + end) / 2;
        visit(2 * node, begin, middle, point, reach2, from, to, candidates);
        visit(2 * node + 1, middle, end, point, reach2, from, to, candidates);
    }

    // Whether the span may come within reach: its pieces halved (de Casteljau) until each
    // box lies out of reach, or one is so fine that it does not.
    bool comesNear(int span, const gp_XYZ &point, double reach2, int &budget) const
    {
        Piece piece;
        const gp_XYZ *poles = m_poles.data() + size_t(span) * (m_degree + 1);
        std::copy(poles, poles + m_degree + 1, piece.begin());
        return pieceComesNear(piece, point, reach2, 0, budget);
    }

    using Piece = std::array<gp_XYZ, 9>; // the kernel's splines have degree 8 at most

    bool pieceComesNear(const Piece &poles, const gp_XYZ &point, double reach2, int depth, int &budget) const
    {
        const int count = m_degree + 1;
        Box box;
        for (int i = 0; i < count; ++i)
            box.add(poles[i]);
        if (box.squareDistance(point) > reach2)
            return false;
        if (depth == kFinestHalving || --budget < 0)
            return true;
        // The two halves' poles: the first and last of each row of de Casteljau's scheme.
        Piece row = poles, left, right;
        for (int r = 0; r < count; ++r) {
            left[r] = row[0];
            right[count - 1 - r] = row[count - 1 - r];
            for (int i = 0; i + 1 < count - r; ++i)
                row[i] = (row[i] + row[i + 1]) * 0.5;
        }
        return pieceComesNear(left, point, reach2, depth + 1, budget)
               || pieceComesNear(right, point, reach2, depth + 1, budget);
    }

    int m_spans;
    int m_degree = 0;
    std::vector<gp_XYZ> m_poles; // degree + 1 for each span
    std::vector<Box> m_leaf;
    std::vector<Box> m_tree;
};

double everywhere(const gp_Pnt &point, const Handle(Geom_BSplineCurve) &curve)
{
    return GeomAPI_ProjectPointOnCurve(point, curve).LowerDistanceParameter();
}

// How far the search of a point may grow around its span before the whole curve is
// searched instead.
constexpr int kFarthestReach = 6;
constexpr int kMostSearchedSpans = 40;

} // namespace

QVector<double> pointParameters(const Handle(Geom_BSplineCurve) &curve, const QVector<gp_Pnt> &points,
                                const QVector<double> &near)
{
    if (curve->Degree() > 8 || curve->IsPeriodic())
        return pointParametersEverywhere(curve, points);
    const int spans = curve->NbKnots() - 1;
    TColStd_Array1OfReal knots(1, curve->NbKnots());
    curve->Knots(knots);
    const SpanBoxes boxes(curve);
    GeomAdaptor_Curve adaptor(curve);
    Extrema_ExtPC search;
    QVector<double> found;
    found.reserve(points.size());
    int span = 0; // of the last point's parameter, counted from 0
    for (int i = 0; i < points.size(); ++i) {
        const gp_Pnt &point = points[i];
        const double u = near[i];
        while (span > 0 && u < knots(span + 1))
            --span;
        while (span + 1 < spans && u >= knots(span + 2))
            ++span;
        // The kernel's search on spans [from, to], which runs as the search over the whole
        // curve does there: the same samples of each span, the same intervals around them.
        // What it finds in the spans at either end of the run may differ (the whole
        // search would have begun there from the span before), so only what lies within
        // the inner spans counts, and the end spans must lie as far off as the spans outside.
        int from = std::max(0, span - 2), to = std::min(spans - 1, span + 2);
        bool known = false;
        double parameter = 0;
        while (to - from + 1 <= kMostSearchedSpans) {
            search.Initialize(adaptor, knots(from + 1), knots(to + 2));
            search.Perform(point);
            if (!search.IsDone() || search.NbExt() == 0)
                break;
            int best = 1;
            for (int e = 2; e <= search.NbExt(); ++e) {
                if (search.SquareDistance(e) < search.SquareDistance(best))
                    best = e;
            }
            const double at = search.Point(best).Parameter();
            const double reach = std::sqrt(search.SquareDistance(best)) + Precision::Confusion()
                                 + 1e-12 * point.XYZ().Modulus();
            const int inner = from == 0 ? from : from + 1;
            const int innerTo = to == spans - 1 ? to : to - 1;
            if (at < knots(inner + 1) || at > knots(innerTo + 2)) {
                // Found in an end span: search wider on that side.
                if (at < knots(inner + 1))
                    from = std::max(0, from - 2);
                if (at > knots(innerTo + 2))
                    to = std::min(spans - 1, to + 2);
                continue;
            }
            int first = 0, last = 0;
            bool unsure = false;
            if (!boxes.near(point.XYZ(), reach, inner, innerTo, first, last, unsure)) {
                parameter = at;
                known = true;
                break;
            }
            if (unsure)
                break;
            // Spans that may come nearer: search them too where they are close by, else
            // the curve passes near the point again farther on.
            if (first < from - kFarthestReach || last > to + kFarthestReach)
                break;
            from = std::max(0, std::min(from, first - 1));
            to = std::min(spans - 1, std::max(to, last + 1));
        }
        found << (known ? parameter : everywhere(point, curve));
    }
    return found;
}

QVector<double> pointParametersEverywhere(const Handle(Geom_BSplineCurve) &curve, const QVector<gp_Pnt> &points)
{
    QVector<double> found;
    found.reserve(points.size());
    for (const gp_Pnt &point : points)
        found << everywhere(point, curve);
    return found;
}

} // namespace splinefit
