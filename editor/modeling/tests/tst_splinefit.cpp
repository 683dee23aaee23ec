// The spline's approximation run a try at a time makes the kernel's own curve, and the points
// found near where it placed them lie where a search over the whole curve finds them, over
// many generated curves: gentle, wavy, scattered, noisy, closed, and curves that pass near
// a point twice.

#include <QtTest>

#include "editor/core/inputbounds.h"
#include "editor/modeling/splinefit.h"

#include <GeomAPI_PointsToBSpline.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Precision.hxx>
#include <TColgp_Array1OfPnt.hxx>

#include <cmath>
#include <random>

namespace {

// Points of a kind, n of them, from a seed.
QVector<gp_Pnt> shape(const QString &kind, int n, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    const double a = 0.5 + unit(random), b = 0.5 + unit(random), c = unit(random);
    QVector<gp_Pnt> points;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / (n - 1);
        if (kind == QLatin1String("arc")) {
            points << gp_Pnt(1000 * a * std::cos(M_PI * t), 600 * b * std::sin(M_PI * t), 50 * c * t);
        } else if (kind == QLatin1String("wavy")) {
            points << gp_Pnt(i * 10 * a, 300 * b * std::sin(i / (8 + 10 * c)), 100 * std::cos(i / 40.0));
        } else if (kind == QLatin1String("scattered")) {
            points << gp_Pnt(unit(random) * 1000, unit(random) * 1000, unit(random) * 1000);
        } else if (kind == QLatin1String("noisy")) {
            points << gp_Pnt(1000 * std::cos(M_PI * t) + (unit(random) - 0.5) * 0.02 * a,
                             600 * std::sin(M_PI * t) + (unit(random) - 0.5) * 0.02 * b, 0);
        } else if (kind == QLatin1String("digitised")) {
            // A traced outline: a lobed contour, its coordinates rounded to a tenth.
            const double r = 400 + 60 * a * std::sin(5 * 2 * M_PI * t) + 20 * b * std::cos(3 * 2 * M_PI * t);
            points << gp_Pnt(std::round(10 * r * std::cos(2 * M_PI * t)) / 10,
                             std::round(10 * r * std::sin(2 * M_PI * t)) / 10, 0);
        } else if (kind == QLatin1String("closed")) {
            // A lobed ring whose last point is its first: the curve comes back to the start.
            const double r = 300 + 80 * a * std::cos(3 * 2 * M_PI * t);
            points << gp_Pnt(r * std::cos(2 * M_PI * t), r * std::sin(2 * M_PI * t), 30 * c * std::sin(2 * M_PI * t));
        } else if (kind == QLatin1String("eight")) {
            // A figure eight in one plane: the curve passes its middle twice.
            const double s = 2 * M_PI * t * 1.02;
            points << gp_Pnt(400 * a * std::sin(s), 300 * b * std::sin(s) * std::cos(s), 0);
        } else if (kind == QLatin1String("hairpin")) {
            // Out and back along nearly the same line, the two legs a little apart.
            const double s = 2 * t - 1;
            points << gp_Pnt(1000 * (1 - s * s), 0.05 * a * s + 2 * s * s * s, 0);
        } else if (kind == QLatin1String("helix")) {
            // Turns close above each other.
            points << gp_Pnt(200 * std::cos(12 * M_PI * t), 200 * std::sin(12 * M_PI * t), 3 * b * 6 * t);
        } else {
            qFatal("unknown shape");
        }
    }
    return points;
}

// Whether the two curves are one, bit for bit.
QString difference(const Handle(Geom_BSplineCurve) &a, const Handle(Geom_BSplineCurve) &b)
{
    if (a->Degree() != b->Degree() || a->NbPoles() != b->NbPoles() || a->NbKnots() != b->NbKnots())
        return QStringLiteral("degree %1/%2, poles %3/%4, knots %5/%6")
            .arg(a->Degree()).arg(b->Degree()).arg(a->NbPoles()).arg(b->NbPoles()).arg(a->NbKnots()).arg(b->NbKnots());
    for (int i = 1; i <= a->NbPoles(); ++i) {
        if (a->Pole(i).X() != b->Pole(i).X() || a->Pole(i).Y() != b->Pole(i).Y() || a->Pole(i).Z() != b->Pole(i).Z())
            return QStringLiteral("pole %1").arg(i);
    }
    for (int i = 1; i <= a->NbKnots(); ++i) {
        if (a->Knot(i) != b->Knot(i) || a->Multiplicity(i) != b->Multiplicity(i))
            return QStringLiteral("knot %1").arg(i);
    }
    return QString();
}

} // namespace

class TestSplineFit : public QObject
{
    Q_OBJECT

private slots:
    void approximationIsTheKernels_data();
    void approximationIsTheKernels();
    void pointsLieWhereTheWholeSearchFindsThem_data();
    void pointsLieWhereTheWholeSearchFindsThem();
    void leastKnotsNeverExceedTheKernels();
    void mostKnotsKeepTheWorkWithinItsBound();
    void pointsTurningBackTooOftenAreRefusedAtOnce();
};

void TestSplineFit::approximationIsTheKernels_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("points");
    QTest::newRow("two points") << "arc" << 2;
    QTest::newRow("three points") << "arc" << 3;
    QTest::newRow("five points") << "wavy" << 5;
    QTest::newRow("nine points") << "scattered" << 9;
    QTest::newRow("arc of 300") << "arc" << 300;
    QTest::newRow("wavy of 300") << "wavy" << 300;
    QTest::newRow("scattered of 120, interpolated") << "scattered" << 120;
    QTest::newRow("noisy arc of 150") << "noisy" << 150;
    QTest::newRow("digitised outline of 250") << "digitised" << 250;
    QTest::newRow("closed ring of 200") << "closed" << 200;
    QTest::newRow("figure eight of 200") << "eight" << 200;
    QTest::newRow("hairpin of 200") << "hairpin" << 200;
    QTest::newRow("helix of 300") << "helix" << 300;
}

// The tries one at a time (two at once where there are processors) end in the curve the
// kernel's own loop makes, bit for bit, and the points' parameters are the kernel's.
void TestSplineFit::approximationIsTheKernels()
{
    QFETCH(QString, kind);
    QFETCH(int, points);
    for (unsigned seed = 1; seed <= 2; ++seed) {
        const QVector<gp_Pnt> p = shape(kind, points, seed);
        const splinefit::Approximation ours = splinefit::approximate(p);
        QVERIFY2(!ours.curve.IsNull(), qPrintable(ours.refusal));
        GeomAPI_PointsToBSpline kernel(splinefit::pointArray(p), 3, 8, GeomAbs_C2, splinefit::kTolerance);
        QVERIFY(kernel.IsDone());
        const QString differs = difference(ours.curve, kernel.Curve());
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
        QCOMPARE(ours.parameters.size(), points);
        QCOMPARE(ours.parameters.first(), 0.0);
        QCOMPARE(ours.parameters.last(), 1.0);
        for (int i = 1; i < points; ++i)
            QVERIFY(ours.parameters[i] >= ours.parameters[i - 1]);
    }
}

void TestSplineFit::pointsLieWhereTheWholeSearchFindsThem_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("curves");
    QTest::newRow("arcs") << "arc" << 200 << 12;
    QTest::newRow("wavy outlines") << "wavy" << 250 << 12;
    QTest::newRow("scattered points") << "scattered" << 80 << 12;
    QTest::newRow("noisy arcs") << "noisy" << 100 << 12;
    QTest::newRow("digitised outlines") << "digitised" << 150 << 12;
    QTest::newRow("closed rings") << "closed" << 150 << 12;
    QTest::newRow("figure eights") << "eight" << 150 << 12;
    QTest::newRow("hairpins") << "hairpin" << 150 << 12;
    QTest::newRow("helices") << "helix" << 250 << 12;
}

// Each point is kept at the parameter the search over the whole curve gives it, within the
// kernel's parametric tolerance of the curve; and nearly always to the bit, since the same
// search runs on the spans around it.
void TestSplineFit::pointsLieWhereTheWholeSearchFindsThem()
{
    QFETCH(QString, kind);
    QFETCH(int, points);
    QFETCH(int, curves);
    int compared = 0, same = 0;
    for (int curve = 0; curve < curves; ++curve) {
        const QVector<gp_Pnt> p = shape(kind, points, 100 + curve);
        const splinefit::Approximation fit = splinefit::approximate(p);
        QVERIFY2(!fit.curve.IsNull(), qPrintable(fit.refusal));
        const QVector<double> near = splinefit::pointParameters(fit.curve, p, fit.parameters);
        const QVector<double> everywhere = splinefit::pointParametersEverywhere(fit.curve, p);
        const double tolerance = GeomAdaptor_Curve(fit.curve).Resolution(Precision::Confusion());
        QCOMPARE(near.size(), p.size());
        for (int i = 0; i < p.size(); ++i) {
            ++compared;
            if (near[i] == everywhere[i]) {
                ++same;
                continue;
            }
            QVERIFY2(std::abs(near[i] - everywhere[i]) <= tolerance,
                     qPrintable(QStringLiteral("curve %1, point %2: %3 against %4 (tolerance %5)")
                                    .arg(curve).arg(i).arg(near[i], 0, 'g', 17).arg(everywhere[i], 0, 'g', 17)
                                    .arg(tolerance)));
        }
    }
    qInfo("%s: %d points, %d to the bit", QTest::currentDataTag(), compared, same);
    QVERIFY(same >= compared * 99 / 100);
}

// The fewest knots the points show a curve needs never pass the knots the kernel ends with.
void TestSplineFit::leastKnotsNeverExceedTheKernels()
{
    for (const QString &kind : {"arc", "wavy", "scattered", "noisy", "digitised", "closed", "eight", "hairpin", "helix"}) {
        for (unsigned seed = 1; seed <= 4; ++seed) {
            const QVector<gp_Pnt> p = shape(kind, 150, seed);
            const splinefit::Approximation fit = splinefit::approximate(p);
            QVERIFY(!fit.curve.IsNull());
            QVERIFY2(splinefit::leastKnots(p) <= fit.knots,
                     qPrintable(QStringLiteral("%1: %2 > %3").arg(kind).arg(splinefit::leastKnots(p)).arg(fit.knots)));
        }
    }
    // Scattered points turn back at nearly every point: some 2/3 of them along an axis.
    QVERIFY(splinefit::leastKnots(shape("scattered", 3000, 1)) > 3000 / 12);
    QCOMPARE(splinefit::leastKnots(shape("arc", 3000, 1)), 2);
}

// The most knots allowed for a count of points keep the work of the tries within its bound,
// and one more would not; the fewer the points, the more knots, until every curve builds.
void TestSplineFit::mostKnotsKeepTheWorkWithinItsBound()
{
    int before = 0;
    for (const int n : {20000, 10000, 5000, 3000, 2000}) {
        const int most = splinefit::mostKnots(n);
        QVERIFY2(most > before, qPrintable(QString::number(n)));
        QVERIFY(splinefit::workUpTo(n, most) <= inputbounds::kMostSplineWork);
        QVERIFY(splinefit::workUpTo(n, most + 1) > inputbounds::kMostSplineWork);
        before = most;
    }
    // The wavy outline of 2,000 points needs 206 knots.
    QVERIFY(splinefit::mostKnots(2000) >= 206);
    QCOMPARE(splinefit::mostKnots(1000), 0);
    QCOMPARE(splinefit::mostKnots(2), 0);
}

// Points that turn back at nearly every point are refused before the kernel tries anything,
// naming the bound.
void TestSplineFit::pointsTurningBackTooOftenAreRefusedAtOnce()
{
    const splinefit::Approximation fit = splinefit::approximate(shape("scattered", 5000, 7));
    QVERIFY(fit.curve.IsNull());
    QCOMPARE(fit.refusal, inputbounds::splineTooCurvedText(5000, splinefit::mostKnots(5000) - 1));
}

QTEST_GUILESS_MAIN(TestSplineFit)
#include "tst_splinefit.moc"
