#pragma once
// The counts a macro or a command hands on to the geometry kernel, the stroke font or the
// history, each bounded on the quantity that grows the cost of what it makes, where that
// cost reaches a few seconds or a few hundred megabytes on two processor cores: whatever
// passes is built and saved in seconds. Each is checked before anything is handed on, and
// the refusal names the bound. The figures are measured in the real editor by
// bench/input_bounds_bench.cpp; bench/input_bounds.md keeps the curves.

#include <QString>

namespace inputbounds {

// A spline is approximated through all its points at once, and every point is then found
// on the curve: the cost grows with the points times the poles the curve needs, and a
// curve that bends at every point (a noisy or finely scalloped outline) needs as many
// poles as points. Such a spline of 800 points takes about 4.5 s, of 1,000 about 8 s (a
// gentle arc of 5,000 points 0.8 s: the bound is set by the points that bend it most).
constexpr int kMostSplinePoints = 800;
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

} // namespace inputbounds
