// Linear and radial dimensions.

#include "editor/drawing/dimensioncommand.h"

#include "editor/core/objectlayout.h"
#include "editor/core/shapemotion.h"
#include "editor/drawing/textcommand.h"
#include "editor/modeling/modelcommon.h"

#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <gp.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax3.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

namespace {

constexpr double DegreesToRadians = 0.017453292519943295;

// The sizes of the annotation, all proportional to the text height h.
struct Sizes
{
    explicit Sizes(double h)
        : arrow(4.0 * h / 5.0), notch(16.0 * h / 25.0), barb(h / 8.0), gap(h / 5.0), tail(2.0 * h / 5.0)
    {
    }
    double arrow; // length of an arrowhead
    double notch; // depth of its notch behind the tip
    double barb;  // half the width of an arrowhead
    double gap;   // between the dimension line and the value
    double tail;  // of the line outside a short dimension's arrowheads
};

// A dimension is long when its value and both arrowheads fit between its ends.
bool isLong(double length, double textWidth, const Sizes &sizes)
{
    return length >= textWidth + 2.0 * sizes.arrow;
}

QString valueText(double length)
{
    return QString::number(length, 'g', 6);
}

gp_Pnt shifted(const gp_Pnt &p, const gp_Vec &v)
{
    return p.Translated(v);
}

// The point reflection of p through centre.
gp_Pnt reflected(const gp_Pnt &p, const gp_Pnt &centre)
{
    return p.Mirrored(centre);
}

// Gathers the edges of an annotation in the order they are added.
class Strokes
{
public:
    Strokes() { m_builder.MakeCompound(m_compound); }
    void segment(const gp_Pnt &from, const gp_Pnt &to) { add(m_text.strokeSegment(from, to)); }
    void add(const TopoDS_Shape &shape)
    {
        if (!shape.IsNull())
            m_builder.Add(m_compound, shape);
    }
    const TopoDS_Compound &shape() const { return m_compound; }

private:
    TextCommand m_text;
    BRep_Builder m_builder;
    TopoDS_Compound m_compound;
};

void move(TopoDS_Shape &shape, const gp_Trsf &motion)
{
    shape = transformedShape(shape, motion);
}

gp_Trsf displacement(const gp_Ax3 &from, const gp_Ax3 &to)
{
    gp_Trsf motion;
    motion.SetDisplacement(from, to);
    return motion;
}

const QString ZeroLength = QStringLiteral("Размер нулевой длины. Его не проставляем");

} // namespace

QString DimensionCommand::createLinear(int &tag, const TDF_Label &root, const double &x1, const double &y1,
                                       const double &z1, const double &x2, const double &y2, const double &z2,
                                       const double &x3, const double &y3, const double &z3, const double &h,
                                       const uchar &textSide, const QString &name, const uchar &red,
                                       const uchar &green, const uchar &blue)
{
    const gp_Pnt p1(x1, y1, z1), p2(x2, y2, z2), p3(x3, y3, z3);
    const double length = p1.Distance(p2);
    if (length == 0.0)
        return ZeroLength;
    const gp_Vec u = gp_Vec(p1, p2) / length;
    const gp_Vec toThird(p1, p3);
    const double offset = u.Crossed(toThird).Magnitude();
    if (offset == 0.0)
        return QStringLiteral("Неправильные координаты третьей точки");

    const QString value = valueText(length);
    // The dimension line is the measured one moved by d, perpendicular to it, through P3.
    const gp_Vec d = toThird - u * toThird.Dot(u);
    const gp_Vec n = d / offset;
    const gp_Pnt q1 = shifted(p1, d), q2 = shifted(p2, d);
    const Sizes sizes(h);
    const TextCommand text;
    const double width = text.strokeTextWidth(value, h);
    const bool longDimension = isLong(length, width, sizes);

    Strokes strokes;
    // The extension lines cross the dimension line and pass it by about h/5.
    const double beyond = (p2.Distance(p3) + sizes.gap) / p2.Distance(p3);
    strokes.segment(p2, shifted(p2, d * beyond));
    strokes.segment(shifted(p1, d * beyond), p1);
    if (longDimension) {
        strokes.segment(shifted(q2, -u * sizes.notch), shifted(q1, u * sizes.notch));
    } else {
        strokes.segment(q2, q1);
        strokes.segment(shifted(q2, u * (sizes.notch + sizes.tail)), shifted(q2, u * sizes.notch));
        strokes.segment(shifted(q1, -u * (sizes.notch + sizes.tail)), shifted(q1, -u * sizes.notch));
    }
    // The arrowhead at Q2; a short dimension has its arrowheads outside, pointing in.
    gp_Pnt notch = shifted(q2, -u * sizes.notch);
    gp_Pnt barb1 = shifted(q2, -u * sizes.arrow - n * sizes.barb);
    gp_Pnt barb2 = shifted(q2, -u * sizes.arrow + n * sizes.barb);
    if (!longDimension) {
        notch = reflected(notch, q2);
        barb1 = reflected(barb1, q2);
        barb2 = reflected(barb2, q2);
    }
    const auto arrowhead = [&](const gp_Pnt &tip, const gp_Pnt &b1, const gp_Pnt &b2, const gp_Pnt &nt) {
        strokes.segment(b1, tip);
        strokes.segment(b2, tip);
        strokes.segment(nt, b1);
        strokes.segment(nt, b2);
    };
    arrowhead(q2, barb1, barb2, notch);
    // The one at Q1 is its point reflection through the middle of the dimension line.
    const gp_Pnt middle((q1.XYZ() + q2.XYZ()) / 2.0);
    arrowhead(q1, reflected(barb1, middle), reflected(barb2, middle), reflected(notch, middle));

    // The value, centred by its width, h/5 clear of the line, upright away from the measured
    // points (or towards them on the inner side).
    const double side = textSide == 1 ? -1.0 : 1.0;
    const gp_Pnt start = shifted(p1, n * (offset + side * sizes.gap) + u * ((length - width) / 2.0));
    TopoDS_Shape lettering;
    text.buildStrokeText(value, h, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, lettering);
    move(lettering, displacement(gp_Ax3(gp::Origin(), gp::DY(), gp::DZ()), gp_Ax3(start, gp_Dir(u), gp_Dir(n * side))));
    strokes.add(lettering);

    const QString log = QStringLiteral("Проставили размер %1. Длина %2").arg(name, value);
    tag = modeling::createCurveObject(root, QStringLiteral("Dimension"), name, strokes.shape(),
                                      modeling::CurveLook::Curve, red, green, blue, 0,
                                      ViewFilterCategory::Dimensions)
              .Tag();
    return log;
}

QString DimensionCommand::createLinearFromCommand(const TDF_Label &root, const double &x1, const double &y1,
                                                  const double &z1, const double &x2, const double &y2,
                                                  const double &z2, const double &x3, const double &y3,
                                                  const double &z3, const double &h, const uchar &textSide,
                                                  const QString &name, const uchar &red, const uchar &green,
                                                  const uchar &blue)
{
    int tag = 0;
    return createLinear(tag, root, x1, y1, z1, x2, y2, z2, x3, y3, z3, h, textSide, name, red, green, blue);
}

QString DimensionCommand::createRadial(int &tag, const TDF_Label &root, const double &x1, const double &y1,
                                       const double &z1, const double &x2, const double &y2, const double &z2,
                                       const double &h, const QString &name, const double &angle,
                                       const uchar &textSide, const uchar &red, const uchar &green,
                                       const uchar &blue)
{
    const gp_Pnt centre(x1, y1, z1), point(x2, y2, z2);
    const double radius = centre.Distance(point);
    if (radius == 0.0)
        return ZeroLength;
    const QString value = QStringLiteral("R") + valueText(radius);
    const gp_Vec u = gp_Vec(centre, point) / radius;
    // The side of the annotation: the radius turned by -90 degrees about the vertical, so
    // that a horizontal radius is annotated in the horizontal plane. A vertical radius has
    // no horizontal part; it is turned by +90 degrees about +Y instead, so that it is
    // annotated in the front plane, readable from the front.
    gp_Vec side((y2 - y1) / 2.0, -(x2 - x1) / 2.0, 0.0);
    if (side.Magnitude() <= gp::Resolution())
        side = gp_Vec(z2 > z1 ? 1.0 : -1.0, 0.0, 0.0);
    const gp_Dir k(side);
    const Sizes sizes(h);
    const TextCommand text;
    const double width = text.strokeTextWidth(value, h);
    const bool longDimension = isLong(radius, width, sizes);

    Strokes strokes;
    if (longDimension) {
        strokes.segment(shifted(centre, u * sizes.notch), shifted(point, -u * sizes.notch));
    } else {
        strokes.segment(centre, point);
        strokes.segment(shifted(point, u * sizes.notch), shifted(point, u * (sizes.notch + sizes.tail)));
    }

    // The arrowhead and the value are drawn in a frame whose +Z runs along the radius and
    // whose +X is the side direction, with the arrowhead's tip at (0, 0, a).
    const gp_Ax3 local(gp_Pnt(0.0, 0.0, sizes.arrow), gp::DZ(), gp::DX());
    Strokes arrowhead;
    const gp_Pnt tip(0.0, 0.0, sizes.arrow), barb1(sizes.barb, 0.0, 0.0), barb2(-sizes.barb, 0.0, 0.0);
    const gp_Pnt notch(0.0, 0.0, sizes.arrow - sizes.notch);
    arrowhead.segment(tip, barb1);
    arrowhead.segment(tip, barb2);
    arrowhead.segment(barb1, notch);
    arrowhead.segment(barb2, notch);
    TopoDS_Shape head = arrowhead.shape();
    move(head, displacement(local, gp_Ax3(point, gp_Dir(u), k)));
    if (!longDimension) {
        gp_Trsf outside;
        outside.SetMirror(point);
        move(head, outside);
    }

    TopoDS_Shape lettering;
    text.buildStrokeText(value, h, -sizes.gap, 0.0, radius / 2.0, 0.0, 90.0, -90.0, lettering);
    if (textSide == 1) {
        gp_Trsf turned;
        turned.SetMirror(gp_Pnt(0.0, 0.0, radius / 2.0));
        move(lettering, turned);
    }
    move(lettering, displacement(local, gp_Ax3(centre, gp_Dir(u), k)));
    if (angle != 0.0) {
        gp_Trsf rotation;
        rotation.SetRotation(gp_Ax1(centre, gp_Dir(u)), angle * DegreesToRadians);
        move(head, rotation);
        move(lettering, rotation);
    }
    strokes.add(head);
    strokes.add(lettering);

    const TDF_Label object = modeling::createCurveObject(root, QStringLiteral("RDimension"), name, strokes.shape(),
                                                         modeling::CurveLook::Curve, red, green, blue, 0,
                                                         ViewFilterCategory::Dimensions);
    const double kept[] = {x1, y1, z1, x2, y2, z2, h, angle};
    for (int i = 0; i < 8; ++i)
        setRealAt(object, {ObjectPath::KindData, i + 1}, kept[i]);
    tag = object.Tag();
    return QStringLiteral("Проставили радиусный размер %1. Имя: %2").arg(value, name);
}
