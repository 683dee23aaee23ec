// Hatches.

#include "editor/drawing/hatchcommand.h"

#include "editor/core/inputbounds.h"
#include "editor/core/shapemotion.h"
#include "editor/drawing/textcommand.h"
#include "editor/modeling/modelcommon.h"

#include <BRep_Builder.hxx>
#include <Standard_ConstructionError.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS_Compound.hxx>
#include <gp.hxx>
#include <gp_Ax3.hxx>
#include <gp_Trsf.hxx>
#include <gp_XY.hxx>

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>

namespace {

constexpr double DegreesToRadians = 0.017453292519943295;

// Repetitions beyond the first motif along one side: (side - 70s) / q cut towards zero;
// a quotient that is no finite number counts as none. A finite one past the int range
// is kept so that the bound refuses it.
double repetitions(double side, double scale, double spacing)
{
    const double quotient = (side - 70.0 * scale) / spacing;
    if (!std::isfinite(quotient))
        return 0.0;
    return std::trunc(quotient);
}

// Cuts the segment a-b to the rectangle [0, width] x [0, height] (Liang and Barsky); false
// when nothing of it lies inside.
bool clipToRectangle(gp_XY &a, gp_XY &b, double width, double height)
{
    const gp_XY delta = b - a;
    double enter = 0.0, leave = 1.0;
    const double p[4] = {-delta.X(), delta.X(), -delta.Y(), delta.Y()};
    const double q[4] = {a.X(), width - a.X(), a.Y(), height - a.Y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0.0)
            enter = std::max(enter, r);
        else
            leave = std::min(leave, r);
        if (enter > leave)
            return false;
    }
    const gp_XY start = a + delta * enter, end = a + delta * leave;
    a = start;
    b = end;
    return true;
}

} // namespace

double hatchMotifCount(const double &width, const double &height, const double &spacing, const double &scale)
{
    double ni = repetitions(width, scale, spacing), nj = repetitions(height, scale, spacing);
    if (ni < 1.0) {
        ni = 0.0;
        nj = 0.0;
    }
    nj = std::max(nj, 0.0);
    return (ni + 1.0) * (nj + 1.0);
}

int buildHatchPattern(const double &angle, const double &spacing, const double &scale, const int &kind,
                      const double &width, const double &height, TopoDS_Shape &out)
{
    if (kind != 1)
        return 1;
    const double s = scale;
    // The motif: three strokes along the height in a cell [20s, 120s] x [20s, 120s], each
    // turned about the middle of the cell.
    const gp_XY motif[3][2] = {
        {gp_XY(20 * s, 20 * s + 20), gp_XY(20 * s, 90 * s)},
        {gp_XY(40 * s, 20 * s), gp_XY(40 * s, 120 * s)},
        {gp_XY(60 * s, 20 * s + 30), gp_XY(60 * s, 100 * s)},
    };
    const gp_XY middle(70 * s, 70 * s);
    // Any finite angle turns the motif as its remainder of whole turns does (1e9 degrees as
    // 280), whose sine and cosine keep their digits.
    const double turn = std::fmod(angle, 360.0) * DegreesToRadians;
    const double c = std::cos(turn), sn = std::sin(turn);
    gp_XY turned[3][2];
    for (int k = 0; k < 3; ++k) {
        if ((motif[k][1] - motif[k][0]).Modulus() == 0.0)
            throw Standard_ConstructionError("buildHatchPattern: a stroke of the motif has no length");
        for (int e = 0; e < 2; ++e) {
            const gp_XY r = motif[k][e] - middle;
            turned[k][e] = middle + gp_XY(r.X() * c - r.Y() * sn, r.X() * sn + r.Y() * c);
        }
    }

    double ni = repetitions(width, s, spacing), nj = repetitions(height, s, spacing);
    if (ni < 1.0) {
        ni = 0.0;
        nj = 0.0;
    }
    nj = std::max(nj, 0.0);
    if (hatchMotifCount(width, height, spacing, scale) > inputbounds::kMostHatchMotifs)
        return 1;

    const TextCommand strokes;
    BRep_Builder builder;
    TopoDS_Compound pattern;
    builder.MakeCompound(pattern);
    bool any = false;
    for (int i = 0; i <= int(ni); ++i) {
        for (int j = 0; j <= int(nj); ++j) {
            const gp_XY shift(i * spacing, j * spacing);
            for (const auto &stroke : turned) {
                gp_XY a = stroke[0] + shift, b = stroke[1] + shift;
                if (!clipToRectangle(a, b, width, height) || (b - a).Modulus() <= modeling::EdgeTolerance)
                    continue;
                builder.Add(pattern, strokes.strokeSegment(gp_Pnt(0, a.X(), a.Y()), gp_Pnt(0, b.X(), b.Y())));
                any = true;
            }
        }
    }
    if (any)
        out = pattern;
    return 1;
}

QString HatchCommand::createHatch(const TDF_Label &root, int &tag, const double &x1, const double &y1,
                                  const double &z1, const double &x2, const double &y2, const double &z2,
                                  const QString &name, const double &angle, const double &spacing,
                                  const double &scale, const int &kind, const uchar &red, const uchar &green,
                                  const uchar &blue)
{
    const auto n = [](double value) { return QString::number(value, 'g', 6); };
    const QString coordinates = QStringLiteral(" X1 ") + n(x1) + QStringLiteral(" Y1 ") + n(y1)
                                + QStringLiteral(" Z1 ") + n(z1) + QStringLiteral("; X2 ") + n(x2)
                                + QStringLiteral(" Y2 ") + n(y2) + QStringLiteral(" Z2 ") + n(z2)
                                + QStringLiteral(" Имя: ") + name;
    const QString refused = QStringLiteral("По таким координатам штриховку не наносим:") + coordinates;

    // The plane of the rectangle: exactly one coordinate of the corners agrees.
    const bool sameX = x1 == x2, sameY = y1 == y2, sameZ = z1 == z2;
    if (int(sameX) + int(sameY) + int(sameZ) != 1)
        return refused;
    gp_Pnt corner;
    gp_Dir along, up;
    double width = 0.0, height = 0.0;
    if (sameX) {
        corner.SetCoord(x1, std::min(y1, y2), std::min(z1, z2));
        along = gp::DY();
        up = gp::DZ();
        width = std::fabs(y2 - y1);
        height = std::fabs(z2 - z1);
    } else if (sameY) {
        corner.SetCoord(std::min(x1, x2), y1, std::min(z1, z2));
        along = gp::DX();
        up = gp::DZ();
        width = std::fabs(x2 - x1);
        height = std::fabs(z2 - z1);
    } else {
        corner.SetCoord(std::min(x1, x2), std::min(y1, y2), z1);
        along = gp::DY();
        up = gp::DX();
        width = std::fabs(y2 - y1);
        height = std::fabs(x2 - x1);
    }

    // The motif is repeated every step: a step of no length or a negative one repeats nothing
    // over the rectangle, and an angle that is no number turns it nowhere.
    if (!(spacing > 0.0))
        return QStringLiteral("Штриховка не нанесена: шаг узора %1, а он должен быть больше 0.").arg(n(spacing));
    if (!std::isfinite(angle))
        return QStringLiteral("Штриховка не нанесена: угол узора %1 не число.").arg(n(angle));
    // Every motif is strokes of its own: the refusal of too many names the bound.
    const double motifs = hatchMotifCount(width, height, spacing, scale);
    if (kind == 1 && motifs > inputbounds::kMostHatchMotifs)
        return QStringLiteral("Штриховка не нанесена: слишком много повторений узора%1, допускается не больше %2.")
            .arg(motifs < 1e12 ? QStringLiteral(": ") + QString::number(motifs, 'f', 0) : QString(),
                 QString::number(inputbounds::kMostHatchMotifs));
    TopoDS_Shape pattern;
    try {
        buildHatchPattern(angle, spacing, scale, kind, width, height, pattern);
    } catch (const Standard_Failure &) {
        return QStringLiteral("Не удалось нанести штриховку. Ошибка системы построения.");
    } catch (const std::exception &) {
        return QStringLiteral("Не удалось нанести штриховку. Ошибка системы построения.");
    }
    if (pattern.IsNull())
        return refused;
    gp_Trsf placement;
    placement.SetDisplacement(gp_Ax3(gp::Origin(), gp::DY(), gp::DZ()), gp_Ax3(corner, along, up));
    pattern = transformedShape(pattern, placement);

    tag = modeling::createCurveObject(root, QStringLiteral("Hatch"), name, pattern, modeling::CurveLook::Contour,
                                      red, green, blue)
              .Tag();
    return QStringLiteral("Построили штриховку по координатам:") + coordinates;
}
