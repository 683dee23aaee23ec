/*
 * Looks through shapes already built in memory and refuses numbers that are not finite, tolerances
 * below zero and node numbers out of bounds. ShapeValues::check() runs a walker over a shape's
 * parts and on to the curves, surfaces, meshes and locations these name. Helpers throw Refused at
 * the first bad value, and check() turns that into the returned reason. The ShapeValues object
 * remembers by address what was seen and the period of each curve, so later calls skip geometry
 * shared with earlier shapes; those shapes must stay alive as long as it is in use, or a new
 * object could get a remembered address.
 */
#include "editor/core/shapevaluecheck.h"
#include "editor/core/documentcheck.h"

#include <BRep_CurveOnClosedSurface.hxx>
#include <BRep_CurveRepresentation.hxx>
#include <BRep_GCurve.hxx>
#include <BRep_PointRepresentation.hxx>
#include <BRep_TEdge.hxx>
#include <BRep_TFace.hxx>
#include <BRep_TVertex.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_BezierCurve.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom2d_Ellipse.hxx>
#include <Geom2d_Hyperbola.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_OffsetCurve.hxx>
#include <Geom2d_Parabola.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_BezierSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Hyperbola.hxx>
#include <Geom_Line.hxx>
#include <Geom_OffsetCurve.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_Parabola.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Poly_Polygon3D.hxx>
#include <Poly_PolygonOnTriangulation.hxx>
#include <Poly_Triangulation.hxx>
#include <TopLoc_Datum3D.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_TShape.hxx>

#include <algorithm>
#include <cmath>
#include <vector>

namespace documentcheck {

namespace {

// Leaves the walk from any depth, which is why the walking functions report no failure of their
// own. The reason comes without the common beginning of the message, which check() puts before it.
struct Refused
{
    QString reason;
};

// A number as the kernel's text writer writes one that is not finite.
QString writtenAs(double value)
{
    // Meant for values already known not to be finite; any other would come out as an infinity.
    // NaN has to be asked for first, because it compares false with 0, and its sign shows only
    // through signbit().
    if (std::isnan(value))
        return std::signbit(value) ? QStringLiteral("-nan") : QStringLiteral("nan");
    return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
}

// The overloads below break the kernel's types down until single numbers arrive here. The floats
// of mesh normals come here too: widening to double keeps NaN and infinity as they are.
void finite(double value)
{
    if (!std::isfinite(value))
        throw Refused{QStringLiteral("нечисловое значение «%1»").arg(writtenAs(value))};
}

void finite(const gp_XYZ &xyz)
{
    finite(xyz.X());
    finite(xyz.Y());
    finite(xyz.Z());
}

void finite(const gp_XY &xy)
{
    finite(xy.X());
    finite(xy.Y());
}

void finite(const gp_Pnt &point) { finite(point.XYZ()); }
void finite(const gp_Pnt2d &point) { finite(point.XY()); }
void finite(const gp_Dir &direction) { finite(direction.XYZ()); }
void finite(const gp_Dir2d &direction) { finite(direction.XY()); }

void finite(const gp_Ax2 &axes)
{
    // An axis system keeps its three directions as separate numbers, so all of them are looked at,
    // not just the two from which the third could be worked out.
    finite(axes.Location().XYZ());
    finite(axes.Direction().XYZ());
    finite(axes.XDirection().XYZ());
    finite(axes.YDirection().XYZ());
}

void finite(const gp_Ax3 &axes)
{
    finite(axes.Location().XYZ());
    finite(axes.Direction().XYZ());
    finite(axes.XDirection().XYZ());
    finite(axes.YDirection().XYZ());
}

void finite(const gp_Ax22d &axes)
{
    finite(axes.Location().XY());
    finite(axes.XDirection().XY());
    finite(axes.YDirection().XY());
}

void tolerance(double value)
{
    // Has to come first: NaN < 0 is false, so a NaN would slip through the comparison. A tolerance
    // of zero passes both tests.
    finite(value);
    if (value < 0)
        throw Refused{QStringLiteral("отрицательный допуск %1").arg(value)};
}

// Throws on every call, so callers need no return after it.
void outOfBounds(const char *what, qint64 value)
{
    throw Refused{QStringLiteral("%1 %2 вне допустимых пределов").arg(QString::fromUtf8(what)).arg(value)};
}

// The kernel's curve classes in space and in a plane, for one walk of both.
struct SpaceCurves
{
    using Curve = Geom_Curve;
    using Line = Geom_Line;
    using Conic = Geom_Conic;
    using Circle = Geom_Circle;
    using Ellipse = Geom_Ellipse;
    using Hyperbola = Geom_Hyperbola;
    using Parabola = Geom_Parabola;
    using Bezier = Geom_BezierCurve;
    using BSpline = Geom_BSplineCurve;
    using Trimmed = Geom_TrimmedCurve;
    using Offset = Geom_OffsetCurve;
    static void offsetDirection(const Geom_OffsetCurve &offset) { finite(offset.Direction().XYZ()); }
};

// Carries the same names as SpaceCurves, because anyCurve() takes either struct as Kinds and uses
// each of the names. A further kind of curve there needs its name in both structs.
struct PlaneCurves
{
    using Curve = Geom2d_Curve;
    using Line = Geom2d_Line;
    using Conic = Geom2d_Conic;
    using Circle = Geom2d_Circle;
    using Ellipse = Geom2d_Ellipse;
    using Hyperbola = Geom2d_Hyperbola;
    using Parabola = Geom2d_Parabola;
    using Bezier = Geom2d_BezierCurve;
    using BSpline = Geom2d_BSplineCurve;
    using Trimmed = Geom2d_TrimmedCurve;
    using Offset = Geom2d_OffsetCurve;
    static void offsetDirection(const Geom2d_OffsetCurve &) {} // an offset in the plane has none
};

} // namespace

// Walks the parts of shapes and the geometry they name, each once.
class ShapeValueWalker
{
public:
    // A walker lives for one check() only, while the marks it sets stay in the ShapeValues it
    // refers to.
    explicit ShapeValueWalker(ShapeValues &seen) : m_seen(seen) {}

    void shape(const TopoDS_Shape &root)
    {
        // Parts within parts without recursion: a document may nest them a thousand deep.
        std::vector<TopoDS_Shape> open{root};
        // The loop below looks at the locations of parts as it meets them; the root is nobody's
        // part, so its own location is taken here.
        location(root.Location());
        while (!open.empty()) {
            // A copy, since pop_back() destroys the element and the push_back() further down may
            // move the whole vector.
            const TopoDS_Shape current = open.back();
            open.pop_back();
            // The mark is set on the TShape, which holds the contents, and not on the placed
            // shape. A part used ten times with ten locations has its contents read once.
            if (current.IsNull() || !m_seen.m_shapes.insert(addressKey(current.TShape().get())))
                continue;
            switch (current.ShapeType()) {
            case TopAbs_VERTEX: vertex(Handle(BRep_TVertex)::DownCast(current.TShape())); break;
            case TopAbs_EDGE: edge(Handle(BRep_TEdge)::DownCast(current.TShape())); break;
            case TopAbs_FACE: face(Handle(BRep_TFace)::DownCast(current.TShape())); break;
            default: break;
            }
            // The two false arguments keep the iterator from combining each part's orientation and
            // location with those of current. The locations come out as they are stored, not
            // multiplied up along the way.
            for (TopoDS_Iterator parts(current, Standard_False, Standard_False); parts.More(); parts.Next()) {
                // Done at each use, before the part may be dropped as already seen: the same
                // TShape can stand elsewhere with a location not met before.
                location(parts.Value().Location());
                open.push_back(parts.Value());
            }
        }
    }

private:

    // False for a null handle as well as for an item already seen, so callers may pass a handle
    // that is not set and simply return. The item is marked at once, before its values are read.
    bool firstTime(const Handle(Standard_Transient) &item)
    {
        return !item.IsNull() && m_seen.m_geometry.insert(addressKey(item.get()));
    }

    // Every elementary location as written: its twelve numbers.
    void location(const TopLoc_Location &placed)
    {
        // A location is a chain of elementary ones, each with a power; only the elementary ones
        // are read here. One that was seen before is skipped on its own, since the rest of the
        // chain may still be new.
        for (TopLoc_Location rest = placed; !rest.IsIdentity(); rest = rest.NextLocation()) {
            const Handle(TopLoc_Datum3D) &datum = rest.FirstDatum();
            if (!firstTime(datum))
                continue;
            const gp_Trsf &trsf = datum->Transformation();
            for (int row = 1; row <= 3; ++row)
                for (int column = 1; column <= 4; ++column)
                    finite(trsf.Value(row, column));
        }
    }

    double curve(const Handle(Geom_Curve) &curve) { return anyCurve<SpaceCurves>(curve, 0); }
    double curve(const Handle(Geom2d_Curve) &curve) { return anyCurve<PlaneCurves>(curve, 0); }

    // The period of a circle or an ellipse (and of a curve offset from one), 0 for others;
    // the kernel's curves in space and in a plane alike.
    template<typename Kinds>
    double anyCurve(const Handle(typename Kinds::Curve) &curve, int nesting)
    {
        if (curve.IsNull())
            return 0;
        // A mark as in firstTime() would not do here: each edge on a shared curve needs the period
        // for its own range. Two edges on one circle both get 2 * pi, the second without walking
        // the curve again.
        if (const double *known = m_seen.m_periods.find(addressKey(curve.get())))
            return *known;
        double period = 0;
        if (const auto line = Handle(typename Kinds::Line)::DownCast(curve)) {
            finite(line->Position().Location());
            finite(line->Position().Direction());
        } else if (const auto conic = Handle(typename Kinds::Conic)::DownCast(curve)) {
            // The placement is common to all conics and is read once for them; the branches inside
            // add the sizes. A hyperbola and a parabola leave the period at 0.
            finite(conic->Position());
            if (const auto circle = Handle(typename Kinds::Circle)::DownCast(curve)) {
                finite(circle->Radius());
                period = 2 * M_PI;
            } else if (const auto ellipse = Handle(typename Kinds::Ellipse)::DownCast(curve)) {
                finite(ellipse->MajorRadius());
                finite(ellipse->MinorRadius());
                period = 2 * M_PI;
            } else if (const auto hyperbola = Handle(typename Kinds::Hyperbola)::DownCast(curve)) {
                finite(hyperbola->MajorRadius());
                finite(hyperbola->MinorRadius());
            } else if (const auto parabola = Handle(typename Kinds::Parabola)::DownCast(curve)) {
                finite(parabola->Focal());
            }
        } else if (const auto bezier = Handle(typename Kinds::Bezier)::DownCast(curve)) {
            for (int i = 1; i <= bezier->NbPoles(); ++i) {
                finite(bezier->Pole(i));
                // Weight() gives 1 for a curve without weights, so there is no need to ask first
                // whether it is rational. The same holds for the splines and the surfaces below.
                finite(bezier->Weight(i));
            }
        } else if (const auto spline = Handle(typename Kinds::BSpline)::DownCast(curve)) {
            for (int i = 1; i <= spline->NbPoles(); ++i) {
                finite(spline->Pole(i));
                finite(spline->Weight(i));
            }
            for (int i = 1; i <= spline->NbKnots(); ++i)
                finite(spline->Knot(i));
        } else if (const auto trimmed = Handle(typename Kinds::Trimmed)::DownCast(curve)) {
            finite(trimmed->FirstParameter());
            finite(trimmed->LastParameter());
            nested(nesting);
            // The period of the basis is not taken over: an arc cut from a circle counts as 0, as
            // in the walk over the text form. An offset curve, below, does take it.
            anyCurve<Kinds>(trimmed->BasisCurve(), nesting + 1);
        } else if (const auto offset = Handle(typename Kinds::Offset)::DownCast(curve)) {
            finite(offset->Offset());
            Kinds::offsetDirection(*offset);
            nested(nesting);
            period = anyCurve<Kinds>(offset->BasisCurve(), nesting + 1);
        }
        // Stored after the walk, when the period is known. The basis curves have put in entries of
        // their own during the recursion.
        m_seen.m_periods.insert(addressKey(curve.get()), period);
        return period;
    }

    void surface(const Handle(Geom_Surface) &surface, int nesting = 0)
    {
        if (!firstTime(surface))
            return;
        if (const Handle(Geom_ElementarySurface) elementary = Handle(Geom_ElementarySurface)::DownCast(surface)) {
            finite(elementary->Position());
            if (const Handle(Geom_CylindricalSurface) cylinder = Handle(Geom_CylindricalSurface)::DownCast(surface)) {
                finite(cylinder->Radius());
            } else if (const Handle(Geom_ConicalSurface) cone = Handle(Geom_ConicalSurface)::DownCast(surface)) {
                finite(cone->SemiAngle());
                finite(cone->RefRadius());
            } else if (const Handle(Geom_SphericalSurface) sphere = Handle(Geom_SphericalSurface)::DownCast(surface)) {
                finite(sphere->Radius());
            } else if (const Handle(Geom_ToroidalSurface) torus = Handle(Geom_ToroidalSurface)::DownCast(surface)) {
                finite(torus->MajorRadius());
                finite(torus->MinorRadius());
            }
        } else if (const Handle(Geom_SurfaceOfLinearExtrusion) extrusion =
                       Handle(Geom_SurfaceOfLinearExtrusion)::DownCast(surface)) {
            finite(extrusion->Direction().XYZ());
            nested(nesting, true);
            // Only the checks on the curve matter here, so its period is dropped. The nesting goes
            // on from the surface, so that a curve beneath several surfaces counts them too.
            anyCurve<SpaceCurves>(extrusion->BasisCurve(), nesting + 1);
        } else if (const Handle(Geom_SurfaceOfRevolution) revolution = Handle(Geom_SurfaceOfRevolution)::DownCast(surface)) {
            finite(revolution->Location().XYZ());
            finite(revolution->Direction().XYZ());
            nested(nesting, true);
            anyCurve<SpaceCurves>(revolution->BasisCurve(), nesting + 1);
        } else if (const Handle(Geom_BezierSurface) bezier = Handle(Geom_BezierSurface)::DownCast(surface)) {
            for (int u = 1; u <= bezier->NbUPoles(); ++u)
                for (int v = 1; v <= bezier->NbVPoles(); ++v) {
                    finite(bezier->Pole(u, v).XYZ());
                    finite(bezier->Weight(u, v));
                }
        } else if (const Handle(Geom_BSplineSurface) spline = Handle(Geom_BSplineSurface)::DownCast(surface)) {
            for (int u = 1; u <= spline->NbUPoles(); ++u)
                for (int v = 1; v <= spline->NbVPoles(); ++v) {
                    finite(spline->Pole(u, v).XYZ());
                    finite(spline->Weight(u, v));
                }
            for (int i = 1; i <= spline->NbUKnots(); ++i)
                finite(spline->UKnot(i));
            for (int i = 1; i <= spline->NbVKnots(); ++i)
                finite(spline->VKnot(i));
        } else if (const Handle(Geom_RectangularTrimmedSurface) trimmed =
                       Handle(Geom_RectangularTrimmedSurface)::DownCast(surface)) {
            double u1 = 0, u2 = 0, v1 = 0, v2 = 0;
            trimmed->Bounds(u1, u2, v1, v2);
            for (double bound : {u1, u2, v1, v2})
                finite(bound);
            nested(nesting, true);
            // this-> is needed because the parameter has the same name as the method and hides it.
            this->surface(trimmed->BasisSurface(), nesting + 1);
        } else if (const Handle(Geom_OffsetSurface) offset = Handle(Geom_OffsetSurface)::DownCast(surface)) {
            finite(offset->Offset());
            nested(nesting, true);
            this->surface(offset->BasisSurface(), nesting + 1);
        }
    }

    // As deep as the text form allows (the record check bounds the file's first).
    static void nested(int nesting, bool surface = false)
    {
        // Asked by a wrapping curve or surface just before it goes on to its basis. Wrappers at
        // levels 0 to 31 pass and may end in a plain one at level 32; a wrapper at level 32 is
        // refused, where the text walk would refuse its basis at 33.
        if (nesting >= 32)
            throw Refused{surface ? QStringLiteral("поверхности вложены слишком глубоко")
                                  : QStringLiteral("кривые вложены слишком глубоко")};
    }

    void polygon(const Handle(Poly_Polygon3D) &polygon)
    {
        if (!firstTime(polygon))
            return;
        // The same lower bound as in the text form: a polygon with a single node is refused there
        // as well.
        if (polygon->NbNodes() < 2)
            outOfBounds("число узлов", polygon->NbNodes());
        finite(polygon->Deflection());
        for (int i = 1; i <= polygon->NbNodes(); ++i)
            finite(polygon->Nodes().Value(i).XYZ());
        if (polygon->HasParameters())
            for (int i = 1; i <= polygon->NbNodes(); ++i)
                finite(polygon->Parameters().Value(i));
    }

    void polygon(const Handle(Poly_PolygonOnTriangulation) &polygon)
    {
        if (!firstTime(polygon))
            return;
        if (polygon->NbNodes() < 2)
            outOfBounds("число узлов", polygon->NbNodes());
        // Only the lower bound can be tested here, as the polygon does not come with the
        // triangulation its nodes belong to.
        for (int i = 1; i <= polygon->NbNodes(); ++i)
            if (polygon->Node(i) < 1)
                outOfBounds("узел", polygon->Node(i));
        finite(polygon->Deflection());
        if (polygon->HasParameters())
            for (int i = 1; i <= polygon->NbNodes(); ++i)
                finite(polygon->Parameter(i));
    }

    void mesh(const Handle(Poly_Triangulation) &mesh)
    {
        if (!firstTime(mesh))
            return;
        finite(mesh->Deflection());
        const int nodes = mesh->NbNodes();
        for (int i = 1; i <= nodes; ++i) {
            finite(mesh->Node(i).XYZ());
            if (mesh->HasUVNodes())
                finite(mesh->UVNode(i).XY());
        }
        for (int i = 1; i <= mesh->NbTriangles(); ++i) {
            int n[3];
            // The numbers refer to the nodes of this same mesh, so both ends can be tested: with 4
            // nodes, 0 and 5 are refused alike.
            mesh->Triangle(i).Get(n[0], n[1], n[2]);
            for (int node : n)
                if (node < 1 || node > nodes)
                    outOfBounds("узел треугольника", node);
        }
        if (mesh->HasNormals())
            for (int i = 1; i <= nodes; ++i) {
                gp_Vec3f normal;
                mesh->Normal(i, normal);
                finite(normal.x());
                finite(normal.y());
                finite(normal.z());
            }
    }

    void vertex(const Handle(BRep_TVertex) &vertex)
    {
        if (vertex.IsNull())
            return;
        tolerance(vertex->Tolerance());
        finite(vertex->Pnt().XYZ());
        for (BRep_ListIteratorOfListOfPointRepresentation it(vertex->Points()); it.More(); it.Next()) {
            const Handle(BRep_PointRepresentation) &point = it.Value();
            // Every kind of point has this first parameter; a point lying on a surface without a
            // curve has a second one, read in its own branch.
            finite(point->Parameter());
            if (point->IsPointOnCurve()) {
                curve(point->Curve());
            } else if (point->IsPointOnCurveOnSurface()) {
                curve(point->PCurve());
                surface(point->Surface());
            } else if (point->IsPointOnSurface()) {
                finite(point->Parameter2());
                surface(point->Surface());
            }
            location(point->Location());
        }
    }

    // The range of an edge on one of its curves (see EdgeRanges).
    void range(double first, double last, double period)
    {
        // Both ends are tested before they are added, so m_ranges receives finite numbers only. It
        // is the same class the text check uses, and its objections are passed on unchanged.
        finite(first);
        finite(last);
        const QString problem = m_ranges.add(first, last, period);
        if (!problem.isEmpty())
            throw Refused{problem};
    }

    void edge(const Handle(BRep_TEdge) &edge)
    {
        if (edge.IsNull())
            return;
        tolerance(edge->Tolerance());
        // Starts the ranges afresh for this edge. Without it those of the edge before would still
        // be in m_ranges when the first range is added.
        m_ranges.start(edge->SameRange());
        for (BRep_ListIteratorOfListOfCurveRepresentation it(edge->Curves()); it.More(); it.Next()) {
            const Handle(BRep_CurveRepresentation) &representation = it.Value();
            // Null for representations that have no range, such as polygons and regularities. It
            // is used only in the two branches for curves, whose classes derive from BRep_GCurve.
            const Handle(BRep_GCurve) ranged = Handle(BRep_GCurve)::DownCast(representation);
            if (representation->IsCurve3D()) {
                // An edge may have an entry for a curve in space without the curve itself. The
                // location and the range of such an entry are passed over along with it.
                if (representation->Curve3D().IsNull())
                    continue; // the writers leave it out
                const double period = curve(representation->Curve3D());
                location(representation->Location());
                range(ranged->First(), ranged->Last(), period);
            } else if (representation->IsCurveOnSurface()) {
                // This branch has to stand before the one for regularity: a curve on a closed
                // surface answers yes to IsRegularity() as well, and its plane curves and range
                // would then go unread.
                double period = curve(representation->PCurve());
                // The two curves of a seam share one range, so it is judged by the longer period:
                // with a line and a circle that is 2 * pi.
                if (representation->IsCurveOnClosedSurface())
                    period = std::max(period, curve(representation->PCurve2()));
                surface(representation->Surface());
                location(representation->Location());
                range(ranged->First(), ranged->Last(), period);
            } else if (representation->IsRegularity()) {
                surface(representation->Surface());
                location(representation->Location());
                surface(representation->Surface2());
                location(representation->Location2());
            } else if (representation->IsPolygon3D()) {
                polygon(representation->Polygon3D());
                location(representation->Location());
            } else if (representation->IsPolygonOnTriangulation()) {
                polygon(representation->PolygonOnTriangulation());
                if (representation->IsPolygonOnClosedTriangulation())
                    polygon(representation->PolygonOnTriangulation2());
                // Usually the mesh of a neighbouring face as well; whichever of the two comes
                // first reads it, and the other finds it marked.
                mesh(representation->Triangulation());
                location(representation->Location());
            }
        }
    }

    void face(const Handle(BRep_TFace) &face)
    {
        if (face.IsNull())
            return;
        tolerance(face->Tolerance());
        surface(face->Surface());
        location(face->Location());
        // A face can keep several triangulations, one of them active. The active one is asked for
        // again after the loop; if it was in the list, firstTime() turns it away, and if there is
        // none, the null handle is turned away too.
        for (Poly_ListOfTriangulation::Iterator it(face->Triangulations()); it.More(); it.Next())
            mesh(it.Value());
        mesh(face->Triangulation());
    }

    ShapeValues &m_seen;
    EdgeRanges m_ranges; // of the edge being looked through
};

QString ShapeValues::check(const TopoDS_Shape &shape)
{
    // Refused is the only exception caught here. The marks set before a refusal stay, so a shape
    // already walked is not looked at again by a later call, and its reason is given the first
    // time only.
    try {
        ShapeValueWalker(*this).shape(shape);
    } catch (const Refused &refused) {
        return QStringLiteral("геометрия объектов повреждена: ") + refused.reason;
    }
    return QString();
}

} // namespace documentcheck
