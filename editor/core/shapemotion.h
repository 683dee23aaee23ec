#pragma once
// Moving, turning, mirroring and scaling a shape that a document keeps. The kernel places a
// shape by a location that is a chain of factors, and moving a shape the kernel's way adds
// one factor to the chain: an object moved a thousand times kept a thousand factors, every
// move walked them all, and the document grew with every move. Here a transformation is
// composed with the location the shape has into one elementary location, so that an object
// moved ten thousand times is as small and as fast to move, draw, store and read as one
// moved once. Every transformation of a stored shape (moves, turns, mirrors, copies, scales,
// placing, appending, the members and bodies of groups) goes through transformedShape.

#include <TopLoc_Location.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Trsf.hxx>

// The shape transformed by trsf. A motion (no mirror, no scale) is composed with the shape's
// own location into one elementary location, the shape's topology shared as the kernel
// shares it; a mirror or a scale rewrites the geometry as the kernel's transformation does,
// under the shape's location composed into one.
TopoDS_Shape transformedShape(const TopoDS_Shape &shape, const gp_Trsf &trsf);

// Whether a location is a chain of more than one elementary factor (or one raised to a
// power), which composing would make one.
bool isChainedLocation(const TopLoc_Location &location);

// The shape under its own location composed into one elementary location; the shape as it
// is when its location is one already. Only the shape's own location is composed: the
// locations within it are what its curves and faces are recorded against.
TopoDS_Shape withComposedLocation(const TopoDS_Shape &shape);

class TDF_Label;

// Composes the own location of every shape the labels under root keep (named shapes of any
// evolution, their old shapes too) into one elementary location: a document written by an
// earlier build keeps a chain of one factor for every time an object was moved, and is saved
// composed. Shapes that were placed by the same chain stay placed by the same location. Made
// outside any transaction (on a document just read); the count of shapes composed.
int composeStoredLocations(const TDF_Label &root);
