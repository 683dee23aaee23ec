/*
 * Turns the dialog's sizes, flags and corner settings into a flat plan of four-cornered pieces,
 * extrudes the pieces into wall solids and stores them as objects under a root label. planWalls
 * does only floor-plane geometry: corners are shaped first, because they move the end points that
 * the straight runs then copy. createWalls asks about an old shell, checks the wall material,
 * removes what is to be replaced, builds walls and slabs, and cuts the openings last.
 * cutWallOpenings starts from each wall's stored uncut solid, so repeating it does not pile cut
 * upon cut.
 */
#include "editor/interior/wallcommand.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/kernelfailure.h"
#include "editor/core/kernelstop.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectmaterial.h"
#include "editor/core/objectqueries.h"
#include "editor/core/shapemotion.h"
#include "editor/modeling/linecommand.h"
#include "editor/modeling/modelcommon.h"

#include <QMessageBox>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <Geom_BezierCurve.hxx>
#include <Message_ProgressScope.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TDF_ChildIterator.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>

#include <cmath>

namespace {

// The two points of one side at one corner: the inner and the outer end point, and the
// side's other outer point (its outer edge runs between the two outer points).
struct CornerSide
{
    // These point at the corner variables inside planWalls, so shaping a corner changes the ends
    // of both walls in place; they are valid only during that call.
    gp_Pnt *inner;
    gp_Pnt *outer;
    gp_Pnt *otherOuter;
};

// The point of the unbounded line through a and direction d (in the floor plane) nearest to
// the segment s1-s2: their intersection when the line crosses the segment, otherwise the
// foot of the nearer segment end.
gp_Pnt nearestOnLine(const gp_Pnt &a, const gp_Vec &d, const gp_Pnt &s1, const gp_Pnt &s2)
{
    const gp_Vec e(s1, s2);
    const double denominator = d.X() * e.Y() - d.Y() * e.X();
    // The denominator is the cross product of d and e; near zero the two are parallel and there is
    // no single crossing to compute.
    if (std::fabs(denominator) > 1e-12) {
        const gp_Vec w(a, s1);
        const double u = (w.X() * d.Y() - w.Y() * d.X()) / denominator;
        // u is the position along s1-s2 and s the position along d. With a = (220,-60), d =
        // (-300,400), s1 = (1000,-100) and s2 = (0,-100), u is 0.75 and s is -0.1, which gives
        // (250,-100).
        if (u >= 0.0 && u <= 1.0) {
            const double s = (w.X() * e.Y() - w.Y() * e.X()) / denominator;
            return a.Translated(d * s);
        }
    }
    // Perpendicular projection of p onto the line. It divides by the squared length of d, so d
    // must not be zero; shapeCorner guarantees that, since both legs are at least 1 when it calls.
    auto foot = [&](const gp_Pnt &p) {
        const double s = gp_Vec(a, p).Dot(d) / d.SquareMagnitude();
        return a.Translated(d * s);
    };
    const gp_Pnt f1 = foot(s1), f2 = foot(s2);
    return f1.Distance(s1) <= f2.Distance(s2) ? f1 : f2;
}

// Shapes one corner where two requested walls meet. K is the room point of the corner,
// (dx, dy) the direction from K into the room; xSide is the side parallel to X (front or
// back), ySide the side parallel to Y (left or right).
void shapeCorner(WallPlan &plan, bool withOutline, const gp_Pnt &K, int dx, int dy, double t,
                 int type, int a, int b, CornerSide xSide, CornerSide ySide)
{
    // A type outside 0..3 leaves all the end points as they were, so both walls keep their square
    // ends.
    if (type < 0 || type > 3)
        return;
    const bool flipped = dx * dy > 0; // the front-right and back-left corners
    // Plain mitre, also used when either leg is below 1. Both outer ends move to one shared point
    // while the inner ends stay at K: for K = (0,0), dx = dy = 1 and t = 100 it is (-100,-100). No
    // extra piece is needed.
    if (type == 0 || a < 1 || b < 1) {
        *xSide.outer = *ySide.outer = gp_Pnt(K.X() - dx * t, K.Y() - dy * t, 0.0);
        return;
    }
    gp_Pnt &xi = *xSide.inner, &xo = *xSide.outer, &yi = *ySide.inner, &yo = *ySide.outer;
    xi = gp_Pnt(K.X() + dx * a, K.Y(), 0.0);
    yi = gp_Pnt(K.X(), K.Y() + dy * b, 0.0);
    // A box-shaped corner standing into the room. With K = (0,0), dx = dy = 1, a = 300, b = 400
    // and t = 100, the inner points are (300,0), (300,400) and (0,400), and the outer ones
    // (200,-100), (200,300) and (-100,300). The two pieces meet along the slanted joint n-n2.
    if (type == 1) {
        xo = gp_Pnt(K.X() + dx * (a - t), K.Y() - dy * t, 0.0);
        yo = gp_Pnt(K.X() - dx * t, K.Y() + dy * (b - t), 0.0);
        const gp_Pnt n(K.X() + dx * a, K.Y() + dy * b, 0.0);
        const gp_Pnt n2(n.X() - dx * t, n.Y() - dy * t, 0.0);
        WallPiece first, second;
        // The point order depends on the corner so that every piece winds the same way as the
        // straight walls: inner edge first, then the outer edge running back.
        if (flipped) {
            first.p[0] = n, first.p[1] = yi, first.p[2] = yo, first.p[3] = n2;
            second.p[0] = xi, second.p[1] = n, second.p[2] = n2, second.p[3] = xo;
        } else {
            first.p[0] = yi, first.p[1] = n, first.p[2] = n2, first.p[3] = yo;
            second.p[0] = n, second.p[1] = xi, second.p[2] = xo, second.p[3] = n2;
        }
        plan.pieces << first << second;
        if (withOutline)
            plan.outline << OutlineEdge{yi, n, false, {}} << OutlineEdge{xi, n, false, {}};
        return;
    }
    // Bevel and rounding: the outer line runs parallel to the chord at the distance t on
    // the corner's side.
    const double length = std::sqrt(double(a) * a + double(b) * b);
    // v is perpendicular to the chord and has length t. For a = 300, b = 400, t = 100 and dx = dy
    // = 1 it is (-80,-60), which moves xi from (300,0) to (220,-60).
    const gp_Vec v(-dx * b * t / length, -dy * a * t / length, 0.0);
    const gp_Pnt start = xi.Translated(v);
    const gp_Vec direction(xi, yi);
    // The outer line is cut with each wall's outer edge, giving (250,-100) on the X side in the
    // same example. With a = 10 the crossing lies near x = -87.5, beyond the wall's end at 0, so
    // the foot of that end is taken instead. otherOuter may already have been moved by the corner
    // shaped before.
    xo = nearestOnLine(start, direction, *xSide.otherOuter, xo);
    yo = nearestOnLine(start, direction, *ySide.otherOuter, yo);
    WallPiece piece;
    if (flipped)
        piece.p[0] = xi, piece.p[1] = yi, piece.p[2] = yo, piece.p[3] = xo;
    else
        piece.p[0] = yi, piece.p[1] = xi, piece.p[2] = xo, piece.p[3] = yo;
    if (type == 3) {
        piece.rounded = true;
        // K as control point makes the inner curve leave each leg along the wall's own inner line,
        // so it joins the straight runs without a kink. The outer control is K shifted by the same
        // v as the chord.
        piece.innerControl = K;
        piece.outerControl = K.Translated(v);
    }
    plan.pieces << piece;
    if (withOutline)
        plan.outline << OutlineEdge{piece.p[0], piece.p[1], type == 3, K};
}

// Adds one straight run between the corners. The outline edge is added even when the wall itself
// is not requested, so a floor or ceiling still gets a closed contour.
void addStraight(WallPlan &plan, bool build, bool withOutline, bool hasLength, const gp_Pnt &p1,
                 const gp_Pnt &p2, const gp_Pnt &p3, const gp_Pnt &p4)
{
    if (!hasLength)
        return;
    if (build) {
        WallPiece piece;
        piece.p[0] = p1, piece.p[1] = p2, piece.p[2] = p3, piece.p[3] = p4;
        plan.pieces << piece;
    }
    if (withOutline)
        plan.outline << OutlineEdge{p1, p2, false, {}};
}

TopoDS_Edge segment(const gp_Pnt &a, const gp_Pnt &b)
{
    TopoDS_Edge edge;
    makeSegmentEdge(edge, a, b);
    return edge;
}

// Fills the closed wire with a face and sweeps it along Z; a negative dz sweeps downwards, as the
// floor slab needs. An unfinished face raises StdFail_NotDone when it is converted.
TopoDS_Shape extrude(const TopoDS_Wire &wire, double dz)
{
    const TopoDS_Face face = BRepBuilderAPI_MakeFace(wire, Standard_False);
    return BRepPrimAPI_MakePrism(face, gp_Vec(0, 0, dz), Standard_False, Standard_True).Shape();
}

} // namespace

WallPlan planWalls(int width, int depth, const QBitArray &flags, const QVector<int> &numbers,
                   bool withOutline)
{
    // The room spans 0..W in X and 0..D in Y. Front lies at Y = 0, back at Y = D, right at X = 0
    // and left at X = W; each wall's thickness goes outwards from there.
    const double W = width, D = depth;
    // value() returns 0 for an index past the end, so missing corner numbers mean a plain mitre.
    const double t = numbers.value(15);
    gp_Pnt F1(W, 0, 0), F2(0, 0, 0), F3(0, -t, 0), F4(W, -t, 0);
    gp_Pnt R1(0, 0, 0), R2(0, D, 0), R3(-t, D, 0), R4(-t, 0, 0);
    gp_Pnt B1(0, D, 0), B2(W, D, 0), B3(W, D + t, 0), B4(0, D + t, 0);
    gp_Pnt L1(W, D, 0), L2(W, 0, 0), L3(W + t, 0, 0), L4(W + t, D, 0);
    // testBit, unlike value(), has no default: flags must hold at least six bits.
    const bool front = flags.testBit(2), right = flags.testBit(3), back = flags.testBit(4),
               left = flags.testBit(5);
    auto corner = [&](int first) {
        return std::make_tuple(numbers.value(first), numbers.value(first + 1), numbers.value(first + 2));
    };
    WallPlan plan;
    auto shape = [&](int first, const gp_Pnt &K, int dx, int dy, CornerSide xs, CornerSide ys) {
        int type, a, b;
        // Each corner takes three consecutive numbers: its type, the leg along X and the leg along
        // Y.
        std::tie(type, a, b) = corner(first);
        shapeCorner(plan, withOutline, K, dx, dy, t, type, a, b, xs, ys);
    };
    // A corner is shaped only when both of its walls are requested; otherwise the ends stay square
    // at the room's corner.
    if (front) {
        if (left)
            shape(3, gp_Pnt(W, 0, 0), -1, 1, {&F1, &F4, &F3}, {&L2, &L3, &L4});
        if (right)
            shape(6, gp_Pnt(0, 0, 0), 1, 1, {&F2, &F3, &F4}, {&R1, &R4, &R3});
    }
    // The front run can be added only now, after both of its corners have settled F1..F4, because
    // the plan copies the points. It is dropped when the corners use up the whole side: with W =
    // 1000 and legs of 600 and 400, F1 and F2 both end at X = 400.
    addStraight(plan, front, withOutline, F2.X() < F1.X(), F1, F2, F3, F4);
    if (right && back)
        shape(9, gp_Pnt(0, D, 0), 1, -1, {&B1, &B4, &B3}, {&R2, &R3, &R4});
    // R1 was settled by the front-right corner and R2 by the back-right one just above.
    addStraight(plan, right, withOutline, R1.Y() < R2.Y(), R1, R2, R3, R4);
    if (back && left)
        shape(12, gp_Pnt(W, D, 0), -1, -1, {&B2, &B3, &B4}, {&L1, &L4, &L3});
    // The last corner is done here, so both remaining runs have their final ends.
    addStraight(plan, back, withOutline, B1.X() < B2.X(), B1, B2, B3, B4);
    addStraight(plan, left, withOutline, L2.Y() < L1.Y(), L1, L2, L3, L4);
    return plan;
}

TopoDS_Edge &makeQuadraticBezierEdge(TopoDS_Edge &edge, const gp_Pnt &start, const gp_Pnt &control,
                                     const gp_Pnt &end)
{
    // A Bezier curve with three poles is quadratic: it passes through start and end and is only
    // pulled towards control.
    TColgp_Array1OfPnt poles(1, 3);
    poles.SetValue(1, start);
    poles.SetValue(2, control);
    poles.SetValue(3, end);
    Handle(Geom_BezierCurve) curve = new Geom_BezierCurve(poles);
    BRep_Builder builder;
    builder.MakeEdge(edge);
    builder.UpdateEdge(edge, curve, TopLoc_Location(), modeling::EdgeTolerance);
    TopoDS_Vertex first, last;
    builder.MakeVertex(first);
    builder.UpdateVertex(first, start, modeling::EdgeTolerance);
    // Orientation ties a vertex to the curve's range: FORWARD stands for the first parameter,
    // REVERSED for the last. Swapping them would put the vertices at the wrong ends.
    first.Orientation(TopAbs_FORWARD);
    builder.Add(edge, first);
    builder.MakeVertex(last);
    builder.UpdateVertex(last, end, modeling::EdgeTolerance);
    last.Orientation(TopAbs_REVERSED);
    builder.Add(edge, last);
    return edge;
}

void WallCommand::createWalls(int &width, int &height, int &depth, const QBitArray &flags,
                              const QVector<int> &numbers, const TDF_Label &root)
{
    // Existing shell: count it and ask once whether to replace it or add to it.
    int walls = 0, slabs = 0, answer = -1;
    QVector<TDF_Label> existing;
    for (TDF_ChildIterator it(root, Standard_False); it.More(); it.Next()) {
        const QString driver = driverName(it.Value());
        if (driver == QLatin1String("Floor"))
            ++slabs;
        else if (driver == QLatin1String("Wall"))
            ++walls;
        else
            continue;
        // Labels are collected first and removed later, so the tree does not change under the
        // iterator.
        existing << it.Value();
        // The answer is the button's index: 0 replaces, 1 adds, 2 cancels, and Escape also gives
        // 2. Once it is set, the loop only goes on counting.
        if (answer < 0) {
            answer = QMessageBox::question(nullptr, QStringLiteral("Обнаружены существующие стены"),
                                           QStringLiteral("Заменить существующие стены новыми?\n"
                                                          "Можно также добавить новые стены к существующим."),
                                           QStringLiteral("Заменить стены"), QStringLiteral("Добавить новые"),
                                           QStringLiteral("Отмена"), 0, 2);
            if (answer == 2)
                return;
        }
    }
    // The wall material is checked before anything is replaced, so that a missing one
    // leaves the old shell in place.
    const ObjectMaterial *wallMaterial = libraryMaterial(numbers.value(2));
    if (!wallMaterial) {
        QMessageBox::warning(nullptr, QStringLiteral("Ошибка построения стен"),
                             QStringLiteral("Библиотечный материал с номером %1 необходимый для построения стен не найден.\n"
                                            "Необходимо доработать библиотеку материалов.")
                                 .arg(numbers.value(2)),
                             QMessageBox::Ok);
        return;
    }
    if (answer == 0) {
        for (const TDF_Label &label : existing)
            forgetObject(label);
        // Numbering restarts after a replacement. When walls are added it goes on from the count,
        // so four existing walls make the next one number 5.
        walls = slabs = 0;
    }

    const bool withOutline = flags.testBit(0) || flags.testBit(1);
    const WallPlan plan = planWalls(width, depth, flags, numbers, withOutline);
    for (const WallPiece &piece : plan.pieces) {
        ++walls;
        if (piece.rounded)
            createRoundedWallPrism(piece.p[0], piece.p[1], piece.p[2], piece.p[3], piece.innerControl,
                                   piece.outerControl, 0, height, walls, *wallMaterial, root);
        else
            createWallPrism(piece.p[0], piece.p[1], piece.p[2], piece.p[3], 1, height, walls,
                            *wallMaterial, root);
    }
    // The slab follows the inner outline, so it ends at the inner faces of the walls and does not
    // reach under them.
    if (withOutline && !plan.outline.isEmpty()) {
        TopTools_ListOfShape edges;
        for (const OutlineEdge &e : plan.outline) {
            TopoDS_Edge edge;
            if (e.curved)
                makeQuadraticBezierEdge(edge, e.from, e.control, e.to);
            else
                edge = segment(e.from, e.to);
            edges.Append(edge);
        }
        BRepBuilderAPI_MakeWire wire;
        // The list form of Add joins edges by their coinciding ends in any order; the plan lists
        // corner edges and runs mixed, so adding them one by one could fail.
        wire.Add(edges);
        const TopoDS_Shape slab = extrude(wire.Wire(), -1.0);
        uchar code = 0;
        // A missing slab material just skips that slab, unlike a missing wall material, which
        // stops the whole command.
        const ObjectMaterial *floor = flags.testBit(0) ? libraryMaterial(numbers.value(0)) : nullptr;
        if (floor) {
            ++slabs;
            createWallObject(slab, code, *floor, root, "Floor",
                             QStringLiteral("Пол%1").arg(slabs).toUtf8().constData());
        }
        const ObjectMaterial *ceiling = flags.testBit(1) ? libraryMaterial(numbers.value(1)) : nullptr;
        if (ceiling) {
            gp_Trsf up;
            // The slab fills Z from -1 to 0, so the raised copy fills height - 1 to height: 2499
            // to 2500 for a height of 2500.
            up.SetTranslation(gp_Vec(0, 0, height));
            const TopoDS_Shape top = transformedShape(slab, up);
            createWallObject(top, code, *ceiling, root, "Floor",
                             QStringLiteral("Потолок%1").arg(slabs).toUtf8().constData());
        }
    }
    // Walks all walls under root, so walls kept from before are cut again together with the new
    // ones.
    cutWallOpenings(root);
}

void WallCommand::createWallPrism(const gp_Pnt &p1, const gp_Pnt &p2, const gp_Pnt &p3, const gp_Pnt &p4,
                                  uchar code, const double &height, int number,
                                  const ObjectMaterial &material, const TDF_Label &root)
{
    // The edges are given head to tail, p3-p2-p1-p4-p3, because this constructor connects each
    // edge to the wire built so far.
    BRepBuilderAPI_MakeWire wire(segment(p3, p2), segment(p2, p1), segment(p1, p4), segment(p4, p3));
    createWallObject(extrude(wire.Wire(), height), code, material, root, "Wall",
                     QStringLiteral("Стена%1").arg(number).toUtf8().constData());
}

void WallCommand::createRoundedWallPrism(const gp_Pnt &q1, const gp_Pnt &q2, const gp_Pnt &q3,
                                         const gp_Pnt &q4, const gp_Pnt &innerControl,
                                         const gp_Pnt &outerControl, uchar flag, const double &height,
                                         int number, const ObjectMaterial &material, const TDF_Label &root)
{
    TopoDS_Edge inner, outer;
    // The curves run q2 to q1 and q4 to q3 so that they fit between the two straight ends in the
    // same head-to-tail order.
    makeQuadraticBezierEdge(inner, q2, innerControl, q1);
    makeQuadraticBezierEdge(outer, q4, outerControl, q3);
    BRepBuilderAPI_MakeWire wire(segment(q3, q2), inner, segment(q1, q4), outer);
    // The lowest bit is inverted: createWalls passes 0 here and 1 to createWallPrism, so both
    // kinds of wall are stored with code 1.
    uchar code = flag ^ 1;
    createWallObject(extrude(wire.Wire(), height), code, material, root, "Wall",
                     QStringLiteral("Стена%1").arg(number).toUtf8().constData());
}

void WallCommand::createWallObject(const TopoDS_Shape &shape, uchar &code, const ObjectMaterial &material,
                                   const TDF_Label &root, const char *driver, const char *name)
{
    const QString kind = QString::fromLatin1(driver);
    const TDF_Label object = newObjectLabel(root, kind);
    setObjectName(object, QString::fromUtf8(name));
    // A copy, so that setting the rotation and the black edges leaves the library material
    // unchanged.
    Appearance look = material.look;
    look.rotation = code;
    look.edgeRed = look.edgeGreen = look.edgeBlue = 0;
    setAppearance(object, look);
    setViewFilterCategory(object, ViewFilterCategory::Walls);
    setObjectShape(object, shape);
    // Only walls keep the uncut solid; cutWallOpenings reads it back and passes over any wall that
    // lacks it.
    if (kind == QLatin1String("Wall"))
        setAttributeShape(object, ObjectPath::PrototypeMarker, shape);
    modeling::presentSolid(object, look);
}

void WallCommand::cutWallOpenings(const TDF_Label &root, bool prefilter)
{
    struct Body
    {
        TopoDS_Shape shape;
        Bnd_Box box;
    };
    QVector<TDF_Label> walls;
    QVector<Body> bodies;
    // Only direct children of root are visited; walls and groups nested deeper take no part.
    for (TDF_ChildIterator it(root, Standard_False); it.More(); it.Next()) {
        const QString driver = driverName(it.Value());
        if (driver == QLatin1String("Wall")) {
            walls << it.Value();
        } else if (driver == QLatin1String("Group")) {
            const TopoDS_Shape shape = attributeShape(it.Value(), ObjectPath::TopFlag);
            if (shape.IsNull())
                continue;
            // Boxes of the cutting bodies are computed once here and then compared with every
            // wall.
            Body body{shape, {}};
            BRepBndLib::Add(shape, body.box);
            bodies << body;
        }
    }
    for (const TDF_Label &wall : walls) {
        // Starting from the uncut solid, not the displayed shape, closes an opening again once its
        // furniture has moved or gone.
        TopoDS_Shape shape = attributeShape(wall, ObjectPath::PrototypeMarker);
        if (shape.IsNull())
            continue;
        Bnd_Box wallBox;
        BRepBndLib::Add(shape, wallBox);
        // Overlapping boxes are only a coarse test: a body may pass it and still remove nothing
        // from the wall.
        TopTools_ListOfShape tools;
        for (const Body &body : bodies)
            if (!prefilter || !wallBox.IsOut(body.box))
                tools.Append(body.shape);
        if (!tools.IsEmpty()) {
            // On the kernel's worker thread, on copies, as every Boolean: Escape stops the
            // cuts, and the command that called for them is taken back.
            const TopoDS_Shape wallCopy = kernelstop::copyForWork(shape);
            TopTools_ListOfShape toolCopies;
            for (TopTools_ListIteratorOfListOfShape it(tools); it.More(); it.Next())
                toolCopies.Append(kernelstop::copyForWork(it.Value()));
            QString stopped;
            const TopoDS_Shape cutShape = kernelstop::run(
                [wallCopy, toolCopies, prefilter](const Message_ProgressRange &range) {
                    TopoDS_Shape result = wallCopy;
                    if (prefilter) {
                        // One Boolean with all the bodies that reach the wall.
                        TopTools_ListOfShape arguments;
                        arguments.Append(result);
                        BRepAlgoAPI_Cut cut;
                        cut.SetArguments(arguments);
                        cut.SetTools(toolCopies);
                        cut.Build(range);
                        // If the Boolean fails, the result stays the uncut copy and the wall is
                        // shown without openings.
                        if (cut.IsDone())
                            result = cut.Shape();
                        return result;
                    }
                    // One progress step per body. Each cut works on the result of the one before,
                    // and a failed cut leaves that result as it was.
                    Message_ProgressScope scope(range, nullptr, toolCopies.Extent());
                    for (TopTools_ListIteratorOfListOfShape it(toolCopies); it.More() && scope.More(); it.Next()) {
                        TopTools_ListOfShape arguments, one;
                        arguments.Append(result);
                        one.Append(it.Value());
                        BRepAlgoAPI_Cut cut;
                        cut.SetArguments(arguments);
                        cut.SetTools(one);
                        cut.Build(scope.Next());
                        if (cut.IsDone())
                            result = cut.Shape();
                    }
                    return result;
                },
                &stopped, kernelstop::Beside::Allowed);
            // Checked before cutShape is used, so a partly cut wall is not stored. Walls handled
            // earlier in the loop are already rewritten by then, and undoing them is left to the
            // caller.
            if (!stopped.isEmpty())
                throw RefusedCall(QStringLiteral("Вырезы проёмов в стенах остановлены: %1").arg(stopped));
            if (!cutShape.IsNull())
                shape = cutShape;
        }
        // Reached also when no body touches the wall; writing the uncut solid is then what removes
        // its old openings.
        setObjectShape(wall, shape);
        modeling::displayPresentation(modeling::setShapePresentation(wall));
    }
}
