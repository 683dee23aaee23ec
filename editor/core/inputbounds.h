#pragma once
// The counts a macro or a command hands on to the geometry kernel, the stroke font or the
// history, each bounded on the quantity that grows the cost of what it makes, where that
// cost reaches a few seconds or a few hundred megabytes on two processor cores: whatever
// passes is built and saved in seconds. Each is checked before anything is handed on, and
// the refusal names the bound. The figures are measured in the real editor by
// bench/input_bounds_bench.cpp; bench/input_bounds.md keeps the curves.

#include <QString>

namespace inputbounds {

// A coordinate, a vector or a diameter typed at a step or into a dialog: at most
// 999 999 999,99 mm (1,000 km, the typed numbers' own bound), where a double still holds a
// step of 1.2e-7 mm, about the kernel's confusion tolerance, so a box of a millimetre keeps its
// size wherever it stands. At 1e29 mm a double's step is 1.6e13 mm and a box of 1,000 mm
// there has no width left.
constexpr double kMostCoordinate = 999999999.99;

// A spline is approximated through all its points at once, the kernel trying ever more
// knots (and every degree from 3 to 8 at each) until a curve passes within 0.001 of every
// point: each try costs the points times its poles, so the cost grows with the points times
// the square of the knots the curve needs, i.e. with how often it turns back for its points,
// not with their count. The work of the tries, the points times the poles of every fit tried,
// is bounded: 1e9 is some 3.5 to 4.5 s on two processor cores. So an arc or a traced outline
// of 10,000 points builds (5 and 21 knots, work 3e6 and 5e7), and so does a wavy one of
// 2,000 points with a bend every 15 (206 knots, 4.4 s), while at 5,000 points the curve may
// have 137 knots (that wavy outline needs more); up to 1,502 points any curve builds.
// Points that turn back more often than the knots allowed could follow are refused before
// the kernel runs (5,000 scattered points in 0.2 s), the others when its tries reach the
// bound (2,000 scattered points in under 4 s, which the kernel's own loop took 51 s to build).
constexpr double kMostSplineWork = 1e9;
// The points of a spline, however gently it bends: every point is a vertex of the edge, and
// the kernel's mesh of the edge, made to show it, looks each vertex up among all the others
// (the cost grows with the square of the points: an arc of 10,000 points 2.3 s, 20,000
// 6.7 s, 50,000 53 s).
constexpr int kMostSplinePoints = 10000;
// The kernel's Bezier curves take at most 25 degrees, i.e. 26 poles (its own limit; a
// curve of 26 poles is built in milliseconds).
constexpr int kMostBezierPoles = 26;
// A contour of straight sides (a polygon through points), each side a record of its own in
// the document and a face of the prism made from it: a prism of 10,000 sides takes about
// 3 s and 380 MB, of 20,000 sides 5.6 s and 680 MB (the contour itself 0.4 s).
constexpr int kMostContourPoints = 10000;
// A surface through points solves one system of equations over all of them at once, its
// time the cube of their count: 1,600 points (a grid of 40 x 40) about 3 s.
constexpr int kMostSurfacePoints = 1600;
// The lettering of a drawing's text: every stroke of every letter is an edge of its own in
// the shape, its mesh and its presentation (a blank costs nothing, a character the font
// lacks the four strokes of the box drawn in its place): 60,000 strokes (4,000 eights, some 12,800 characters of Russian prose) about
// 2 s and 310 MB with the save.
constexpr int kMostTextStrokes = 60000;
// The motifs of a hatch, three strokes each: 20,000 motifs about 2 s and 300 MB with the
// save.
constexpr int kMostHatchMotifs = 20000;
// A line of the history panel is shown cut, saying so, where it would cost more. Its
// characters are held and laid out at about 45 bytes each: 4 million about 1 s and 190 MB.
constexpr int kMostHistoryCharacters = 4000000;
// The panel lays out a run of characters without a place to break (a word, a name, a
// number of digits) at a cost that grows with the square of its length: a line costs the
// sum of the squares of its runs, and one run of 100,000 characters (about 1 s) or a
// hundred of 10,000 are as much as a line may cost.
constexpr qint64 kLongestHistoryRun = 100000;

// "<what>: <count>, допускается не больше <most>."
inline QString tooManyText(const QString &what, qint64 count, qint64 most)
{
    return QStringLiteral("%1: %2, допускается не больше %3.").arg(what).arg(count).arg(most);
}

// "Сплайн не построен: слишком извилистая кривая ..." for a spline whose approximation
// would need more knot spans than the bound of its work allows for its points. The counts
// stand in brackets, so that the words agree with any number.
inline QString splineTooCurvedText(qint64 points, qint64 mostSpans)
{
    return QStringLiteral("Сплайн не построен: слишком извилистая кривая для такого числа точек (%1): её "
                          "приближению нужно больше участков между узлами, чем допускается (не больше %2).")
        .arg(points)
        .arg(mostSpans);
}

} // namespace inputbounds
