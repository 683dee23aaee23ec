#pragma once
// The counts a macro or a command hands on to the geometry kernel, the stroke font or the
// history, each bounded by what the feature serves, so that whatever passes its bound
// is built in seconds and a few hundred megabytes. Each is checked before anything is
// handed on, and the refusal names the bound.

#include <QString>

namespace inputbounds {

// A spline is approximated through all its points at once, at a cost that grows far faster
// than their count: a furniture outline is drawn through tens of points, rarely hundreds.
constexpr int kMostSplinePoints = 500;
// The kernel's Bezier curves take at most 25 degrees, i.e. 26 poles.
constexpr int kMostBezierPoles = 26;
// A contour of straight sides (a polygon, a face through points): the outline of a part,
// a worktop or a cut, each side a record of its own in the document.
constexpr int kMostContourPoints = 10000;
// A surface through points solves one system of equations over all of them at once, its
// cost the cube of their count: a curved panel is fitted through tens of points.
constexpr int kMostSurfacePoints = 400;
// The text of a drawing (a label, a note on a plan), every letter strokes of its own.
constexpr int kMostTextCharacters = 4000;
// A line of the history panel.
constexpr int kMostHistoryCharacters = 100000;

// "<what>: <count>, допускается не больше <most>."
inline QString tooManyText(const QString &what, qint64 count, qint64 most)
{
    return QStringLiteral("%1: %2, допускается не больше %3.").arg(what).arg(count).arg(most);
}

} // namespace inputbounds
