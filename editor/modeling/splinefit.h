#pragma once
// The spline through points: the kernel's approximation of all the points at once (degree 3
// to 8, continuity C2, tolerance 0.001), run a try at a time so that it can be stopped where
// its cost passes the bound, and the place of every point on the curve it made.
//
// The approximation tries 2, 3, 4, ... knots, every degree from 3 to 8 at each, until a
// least-squares fit passes within the tolerance of every point, or gives up and interpolates
// every point by a cubic once a fit would need more poles than there are points. A try
// costs the points times its poles (its matrices are that big), so a curve that needs many
// knots costs the points times the square of its knots. The tries are the kernel's own
// (AppDef_BSplineCompute with the knots of each step, exactly as its own loop places them),
// so the curve made is, to the last bit, the one GeomAPI_PointsToBSpline makes.

#include <QString>
#include <QVector>

#include <Geom_BSplineCurve.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Pnt.hxx>

namespace splinefit {

// The approximation's tolerance: the curve passes within it of every point.
constexpr double kTolerance = 0.001;

// The points as the kernel takes them, numbered from 1.
TColgp_Array1OfPnt pointArray(const QVector<gp_Pnt> &points);

// The work of the tries of n points up to and with the one of the given knots: the points
// times the poles of every fit tried (the kernel's matrices of each are that big).
double workUpTo(int points, int knots);
// The most knots the approximation of n points may try within the bound of its work
// (inputbounds::kMostSplineWork); 0 when it may try every knot count it would (its last try,
// the interpolation of every point, lies within the bound).
int mostKnots(int points);
// The fewest knots any curve of the approximation can have that passes within the
// tolerance of every point: along any direction a piece of degree 8 turns back at most 7
// times, and the points turn back (by more than twice the tolerance) as often as they do.
// Computed in one pass over the points.
int leastKnots(const QVector<gp_Pnt> &points);

struct Approximation
{
    Handle(Geom_BSplineCurve) curve; // null when refused
    QVector<double> parameters;     // the approximation's own parameter of every point
    int knots = 0;                  // of the curve made, or the most tried when refused
    QString refusal;                // why it was not built, naming the bound
};

// The approximation of the points (at least two), refused before the kernel runs when the
// points alone show it would pass its bound, or when its tries reach the bound. A failure
// of the kernel is thrown as the kernel throws it (Standard_Failure).
Approximation approximate(const QVector<gp_Pnt> &points);

// The parameter of the point nearest to each point on the curve, as a search over the
// whole curve for each finds it (GeomAPI_ProjectPointOnCurve, lowest distance), found near
// the parameter the approximation gave the point: the same kernel search is run on the few
// knot spans around it, and the spans elsewhere are shown to lie farther off (every span
// lies within the box of its poles). A point the curve passes near twice is searched for
// on the whole curve. Throws StdFail_NotDone where the whole search finds nothing.
QVector<double> pointParameters(const Handle(Geom_BSplineCurve) &curve, const QVector<gp_Pnt> &points,
                                const QVector<double> &near);
// The search over the whole curve for each point, which costs the points times the spans.
QVector<double> pointParametersEverywhere(const Handle(Geom_BSplineCurve) &curve, const QVector<gp_Pnt> &points);

} // namespace splinefit
