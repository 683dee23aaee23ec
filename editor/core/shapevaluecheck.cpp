#include "editor/core/shapevaluecheck.h"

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

struct Refused
{
    QString reason;
};

// A number as the kernel's text writer writes one that is not finite.
QString writtenAs(double value)
{
    if (std::isnan(value))
        return std::signbit(value) ? QStringLiteral("-nan") : QStringLiteral("nan");
    return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
}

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

void finite(const gp_Ax2 &axes)
{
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
    finite(value);
    if (value < 0)
        throw Refused{QStringLiteral("отрицательный допуск %1").arg(value)};
}

void outOfBounds(const char *what, qint64 value)
{
    throw Refused{QStringLiteral("%1 %2 вне допустимых пределов").arg(QString::fromUtf8(what)).arg(value)};
}

} // namespace

// Walks the parts of shapes and the geometry they name, each once.
class ShapeValueWalker
{
public:
    explicit ShapeValueWalker(ShapeValues &seen) : m_seen(seen) {}

    void shape(const TopoDS_Shape &root)
    {
        // Parts within parts without recursion: a document may nest them a thousand deep.
        std::vector<TopoDS_Shape> open{root};
        location(root.Location());
        while (!open.empty()) {
            const TopoDS_Shape current = open.back();
            open.pop_back();
            if (current.IsNull() || !m_seen.m_shapes.insert(address(current.TShape().get())))
                continue;
            switch (current.ShapeType()) {
            case TopAbs_VERTEX: vertex(Handle(BRep_TVertex)::DownCast(current.TShape())); break;
            case TopAbs_EDGE: edge(Handle(BRep_TEdge)::DownCast(current.TShape())); break;
            case TopAbs_FACE: face(Handle(BRep_TFace)::DownCast(current.TShape())); break;
            default: break;
            }
            for (TopoDS_Iterator parts(current, Standard_False, Standard_False); parts.More(); parts.Next()) {
                location(parts.Value().Location());
                open.push_back(parts.Value());
            }
        }
    }

private:
    static std::uint64_t address(const void *item) { return std::uint64_t(reinterpret_cast<std::uintptr_t>(item)); }

    bool firstTime(const Handle(Standard_Transient) &item)
    {
        return !item.IsNull() && m_seen.m_geometry.insert(address(item.get()));
    }

    // Every elementary location as written: its twelve numbers.
    void location(const TopLoc_Location &placed)
    {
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

    // The period of a circle or an ellipse (and of a curve offset from one), 0 for others.
    double curve(const Handle(Geom_Curve) &curve, int nesting = 0)
    {
        if (curve.IsNull())
            return 0;
        if (const double *known = m_seen.m_periods.find(address(curve.get())))
            return *known;
        double period = 0;
        if (const Handle(Geom_Line) line = Handle(Geom_Line)::DownCast(curve)) {
            finite(line->Position().Location().XYZ());
            finite(line->Position().Direction().XYZ());
        } else if (const Handle(Geom_Conic) conic = Handle(Geom_Conic)::DownCast(curve)) {
            finite(conic->Position());
            if (const Handle(Geom_Circle) circle = Handle(Geom_Circle)::DownCast(curve)) {
                finite(circle->Radius());
                period = 2 * M_PI;
            } else if (const Handle(Geom_Ellipse) ellipse = Handle(Geom_Ellipse)::DownCast(curve)) {
                finite(ellipse->MajorRadius());
                finite(ellipse->MinorRadius());
                period = 2 * M_PI;
            } else if (const Handle(Geom_Hyperbola) hyperbola = Handle(Geom_Hyperbola)::DownCast(curve)) {
                finite(hyperbola->MajorRadius());
                finite(hyperbola->MinorRadius());
            } else if (const Handle(Geom_Parabola) parabola = Handle(Geom_Parabola)::DownCast(curve)) {
                finite(parabola->Focal());
            }
        } else if (const Handle(Geom_BezierCurve) bezier = Handle(Geom_BezierCurve)::DownCast(curve)) {
            for (int i = 1; i <= bezier->NbPoles(); ++i) {
                finite(bezier->Pole(i).XYZ());
                finite(bezier->Weight(i));
            }
        } else if (const Handle(Geom_BSplineCurve) spline = Handle(Geom_BSplineCurve)::DownCast(curve)) {
            for (int i = 1; i <= spline->NbPoles(); ++i) {
                finite(spline->Pole(i).XYZ());
                finite(spline->Weight(i));
            }
            for (int i = 1; i <= spline->NbKnots(); ++i)
                finite(spline->Knot(i));
        } else if (const Handle(Geom_TrimmedCurve) trimmed = Handle(Geom_TrimmedCurve)::DownCast(curve)) {
            finite(trimmed->FirstParameter());
            finite(trimmed->LastParameter());
            nested(nesting);
            this->curve(trimmed->BasisCurve(), nesting + 1);
        } else if (const Handle(Geom_OffsetCurve) offset = Handle(Geom_OffsetCurve)::DownCast(curve)) {
            finite(offset->Offset());
            finite(offset->Direction().XYZ());
            nested(nesting);
            period = this->curve(offset->BasisCurve(), nesting + 1);
        }
        m_seen.m_periods.insert(address(curve.get()), period);
        return period;
    }

    double curve(const Handle(Geom2d_Curve) &curve, int nesting = 0)
    {
        if (curve.IsNull())
            return 0;
        if (const double *known = m_seen.m_periods.find(address(curve.get())))
            return *known;
        double period = 0;
        if (const Handle(Geom2d_Line) line = Handle(Geom2d_Line)::DownCast(curve)) {
            finite(line->Position().Location().XY());
            finite(line->Position().Direction().XY());
        } else if (const Handle(Geom2d_Conic) conic = Handle(Geom2d_Conic)::DownCast(curve)) {
            finite(conic->Position());
            if (const Handle(Geom2d_Circle) circle = Handle(Geom2d_Circle)::DownCast(curve)) {
                finite(circle->Radius());
                period = 2 * M_PI;
            } else if (const Handle(Geom2d_Ellipse) ellipse = Handle(Geom2d_Ellipse)::DownCast(curve)) {
                finite(ellipse->MajorRadius());
                finite(ellipse->MinorRadius());
                period = 2 * M_PI;
            } else if (const Handle(Geom2d_Hyperbola) hyperbola = Handle(Geom2d_Hyperbola)::DownCast(curve)) {
                finite(hyperbola->MajorRadius());
                finite(hyperbola->MinorRadius());
            } else if (const Handle(Geom2d_Parabola) parabola = Handle(Geom2d_Parabola)::DownCast(curve)) {
                finite(parabola->Focal());
            }
        } else if (const Handle(Geom2d_BezierCurve) bezier = Handle(Geom2d_BezierCurve)::DownCast(curve)) {
            for (int i = 1; i <= bezier->NbPoles(); ++i) {
                finite(bezier->Pole(i).XY());
                finite(bezier->Weight(i));
            }
        } else if (const Handle(Geom2d_BSplineCurve) spline = Handle(Geom2d_BSplineCurve)::DownCast(curve)) {
            for (int i = 1; i <= spline->NbPoles(); ++i) {
                finite(spline->Pole(i).XY());
                finite(spline->Weight(i));
            }
            for (int i = 1; i <= spline->NbKnots(); ++i)
                finite(spline->Knot(i));
        } else if (const Handle(Geom2d_TrimmedCurve) trimmed = Handle(Geom2d_TrimmedCurve)::DownCast(curve)) {
            finite(trimmed->FirstParameter());
            finite(trimmed->LastParameter());
            nested(nesting);
            this->curve(trimmed->BasisCurve(), nesting + 1);
        } else if (const Handle(Geom2d_OffsetCurve) offset = Handle(Geom2d_OffsetCurve)::DownCast(curve)) {
            finite(offset->Offset());
            nested(nesting);
            period = this->curve(offset->BasisCurve(), nesting + 1);
        }
        m_seen.m_periods.insert(address(curve.get()), period);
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
            nested(nesting);
            curve(extrusion->BasisCurve(), nesting + 1);
        } else if (const Handle(Geom_SurfaceOfRevolution) revolution = Handle(Geom_SurfaceOfRevolution)::DownCast(surface)) {
            finite(revolution->Location().XYZ());
            finite(revolution->Direction().XYZ());
            nested(nesting);
            curve(revolution->BasisCurve(), nesting + 1);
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
        if (nesting >= 32)
            throw Refused{surface ? QStringLiteral("поверхности вложены слишком глубоко")
                                  : QStringLiteral("кривые вложены слишком глубоко")};
    }

    void polygon(const Handle(Poly_Polygon3D) &polygon)
    {
        if (!firstTime(polygon))
            return;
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

    // The range of an edge on one of its curves: the edge is meshed by walking it along
    // the curve (see documentcheck::checkShapeText).
    void range(double first, double last, double period)
    {
        finite(first);
        finite(last);
        if (m_sameRange) {
            const auto near = [](double a, double b) {
                return std::fabs(a - b) <= 1e-6 * std::max({1.0, std::fabs(a), std::fabs(b)});
            };
            if (!m_ranged) {
                m_first = first;
                m_last = last;
                m_ranged = true;
            } else if (!near(first, m_first) || !near(last, m_last)) {
                throw Refused{QStringLiteral("ребро одного диапазона на всех кривых имеет диапазоны %1 .. %2 и %3 .. %4")
                                  .arg(m_first)
                                  .arg(m_last)
                                  .arg(first)
                                  .arg(last)};
            }
        }
        if (period > 0 && std::fabs(last - first) > period * (1 + 1e-6))
            throw Refused{QStringLiteral("диапазон ребра на окружности %1 .. %2 длиннее одного оборота").arg(first).arg(last)};
    }

    void edge(const Handle(BRep_TEdge) &edge)
    {
        if (edge.IsNull())
            return;
        tolerance(edge->Tolerance());
        m_sameRange = edge->SameRange();
        m_ranged = false;
        for (BRep_ListIteratorOfListOfCurveRepresentation it(edge->Curves()); it.More(); it.Next()) {
            const Handle(BRep_CurveRepresentation) &representation = it.Value();
            const Handle(BRep_GCurve) ranged = Handle(BRep_GCurve)::DownCast(representation);
            if (representation->IsCurve3D()) {
                if (representation->Curve3D().IsNull())
                    continue; // the writers leave it out
                const double period = curve(representation->Curve3D());
                location(representation->Location());
                range(ranged->First(), ranged->Last(), period);
            } else if (representation->IsCurveOnSurface()) {
                double period = curve(representation->PCurve());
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
        for (Poly_ListOfTriangulation::Iterator it(face->Triangulations()); it.More(); it.Next())
            mesh(it.Value());
        mesh(face->Triangulation());
    }

    ShapeValues &m_seen;
    bool m_sameRange = false, m_ranged = false;
    double m_first = 0, m_last = 0;
};

QString ShapeValues::check(const TopoDS_Shape &shape)
{
    try {
        ShapeValueWalker(*this).shape(shape);
    } catch (const Refused &refused) {
        return QStringLiteral("геометрия объектов повреждена: ") + refused.reason;
    }
    return QString();
}

} // namespace documentcheck
