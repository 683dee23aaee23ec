#pragma once
// Solid walls, floor and ceiling slabs of a room, and the openings that furniture cuts
// into the walls. A "Wall" object keeps the solid it was built with (its uncut solid) at
// 4/0 beside the displayed shape, so that all openings can be cut again from scratch.
//
// Nothing here opens an undo transaction: the callers (the room command, the object
// transformer, object deletion) run inside their own.

#include <QBitArray>
#include <QVector>

#include <TDF_Label.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>

struct ObjectMaterial;

// One piece of the room's shell in the floor plane: four corners p1..p4 (first inner,
// second inner, second outer, first outer); a rounded piece runs from p2 to p1 and from
// p4 to p3 along quadratic Bezier curves through its control points.
struct WallPiece
{
    gp_Pnt p[4];
    bool rounded = false;
    gp_Pnt innerControl, outerControl;
};

// An edge of the room's inner outline (straight, or a quadratic Bezier through control).
struct OutlineEdge
{
    gp_Pnt from, to;
    bool curved = false;
    gp_Pnt control;
};

// The plan of the shell: every wall piece in building order and the inner outline.
struct WallPlan
{
    QVector<WallPiece> pieces;
    QVector<OutlineEdge> outline;
};

// The plan for the room W x D with the wall flags and numbers of the room dialog (bit 0
// floor, 1 ceiling, 2 front, 3 right, 4 back, 5 left; numbers 3..14 the corners, 15 the
// thickness). withOutline asks for the outline edges.
WallPlan planWalls(int width, int depth, const QBitArray &flags, const QVector<int> &numbers,
                   bool withOutline);

// Fills edge with the quadratic Bezier curve start - control - end.
TopoDS_Edge &makeQuadraticBezierEdge(TopoDS_Edge &edge, const gp_Pnt &start, const gp_Pnt &control,
                                     const gp_Pnt &end);

class WallCommand
{
public:
    // Asks whether to replace or keep existing walls, then builds the walls, the floor and
    // the ceiling the flags ask for, and re-cuts the wall openings. The wall material
    // (numbers[2]) is checked before anything is removed.
    void createWalls(int &width, int &height, int &depth, const QBitArray &flags,
                     const QVector<int> &numbers, const TDF_Label &root);

    void createWallPrism(const gp_Pnt &p1, const gp_Pnt &p2, const gp_Pnt &p3, const gp_Pnt &p4,
                         uchar code, const double &height, int number,
                         const ObjectMaterial &material, const TDF_Label &root);
    void createRoundedWallPrism(const gp_Pnt &q1, const gp_Pnt &q2, const gp_Pnt &q3, const gp_Pnt &q4,
                                const gp_Pnt &innerControl, const gp_Pnt &outerControl, uchar flag,
                                const double &height, int number, const ObjectMaterial &material,
                                const TDF_Label &root);

    // Writes one wall piece ("Wall", with its uncut solid at 4/0) or slab ("Floor").
    void createWallObject(const TopoDS_Shape &shape, uchar &code, const ObjectMaterial &material,
                          const TDF_Label &root, const char *driver, const char *name);

    // Gives every wall its uncut solid minus the cutting bodies (4/1 of groups) that
    // reach it. Bodies whose bounding box misses the wall's are skipped; with prefilter
    // false every body is cut from every wall (kept for comparison).
    void cutWallOpenings(const TDF_Label &root, bool prefilter = true);
};
