// The costs the editor's input bounds guard, measured in the real program: the editor copied
// from the build into a temporary folder and run on a macro without a display, as a batch
// run is, once for each size of each input. For every size it prints the time of the call
// itself (taken inside the macro, from before the call until what it made is shown), the
// time of saving the document it made (for what is kept in the document), the processor
// time and the peak memory of the whole run, and how the call ended: built, or refused with
// the bound it names. A bound is put where these reach a few seconds or a few hundred
// megabytes on a 2-core machine; the figures behind the bounds of editor/core/inputbounds.h
// and editor/script/scriptsupport.h stand in bench/input_bounds.md.
//
// The spline's points are made here and written into the macro, so that the figures of its
// bound are printed beside each run: the knots the approximation ended with (or the most it
// was let try when refused), the fewest the points show it needs, the most allowed for
// their count, and the work of its tries (points times poles) against its bound.
//
// Usage: bench_input_bounds [kind ...] [--sizes n,n,...] [--limit seconds]
// Without a kind every kind runs over its own sizes (a few minutes); --sizes replaces them,
// --limit ends a run that lasts longer (60 s by default) and says so.

#include "bench/editorrun.h"
#include "editor/core/inputbounds.h"
#include "editor/modeling/splinefit.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

namespace {

// A deterministic generator in the macro's own language, so that every run of a size gets
// the same points.
const char *const Random = "var seed = 12345;\n"
                           "function rnd() { seed = (seed * 1103515245 + 12345) % 2147483648; return seed / 2147483648; }\n";

// Points named p0..p(n-1) at the coordinates the expression gives for i, and their names
// in one text.
const char *const NamedPoints = "var names = [];\n"
                                "for (var i = 0; i < n; ++i) { var q = at(i); point(q[0], q[1], q[2], 'p' + i); "
                                "names.push('p' + i); }\nvar list = names.join(' ');\n";

// The points of the spline kinds, n of them.
using Points = QVector<gp_Pnt> (*)(qint64 n);

// A gentle outline: one sweep of an arc, whatever the number of points.
QVector<gp_Pnt> arc(qint64 n)
{
    QVector<gp_Pnt> p;
    for (qint64 i = 0; i < n; ++i)
        p << gp_Pnt(1000 * std::cos(M_PI * i / n), 600 * std::sin(M_PI * i / n), 0);
    return p;
}

// A wavy one: a new bend every few tens of points (a bend every 15 points).
QVector<gp_Pnt> wavy(qint64 n)
{
    QVector<gp_Pnt> p;
    for (qint64 i = 0; i < n; ++i)
        p << gp_Pnt(i * 10, 300 * std::sin(i / 15.0), 100 * std::cos(i / 40.0));
    return p;
}

// A traced outline: a closed contour with five lobes and three dents, its coordinates given
// to a thousandth (as a digitiser writes them), or to a hundredth, which is coarser than the
// spline's tolerance and makes the curve follow every rounding.
QVector<gp_Pnt> outline(qint64 n, double step)
{
    QVector<gp_Pnt> p;
    for (qint64 i = 0; i < n; ++i) {
        const double t = 2 * M_PI * i / (n - 1);
        const double r = 400 + 40 * std::sin(5 * t) + 15 * std::cos(3 * t);
        p << gp_Pnt(std::round(r * std::cos(t) / step) * step, std::round(r * std::sin(t) / step) * step, 0);
    }
    return p;
}
QVector<gp_Pnt> traced(qint64 n) { return outline(n, 0.001); }
QVector<gp_Pnt> tracedCoarse(qint64 n) { return outline(n, 0.01); }

QVector<gp_Pnt> scattered(qint64 n)
{
    std::mt19937 random(12345);
    std::uniform_real_distribution<double> unit(0, 1000);
    QVector<gp_Pnt> p;
    for (qint64 i = 0; i < n; ++i) {
        const double x = unit(random), y = unit(random), z = unit(random);
        p << gp_Pnt(x, y, z);
    }
    return p;
}

// The macro's array of the points, every number as it is.
QByteArray pointsArray(const QVector<gp_Pnt> &points)
{
    QByteArray text = "var p = [";
    for (int i = 0; i < points.size(); ++i) {
        if (i)
            text += ',';
        text += QByteArray::number(points[i].X(), 'g', 17) + ',' + QByteArray::number(points[i].Y(), 'g', 17) + ','
                + QByteArray::number(points[i].Z(), 'g', 17);
    }
    return text + "];\n";
}

// The figures of the spline's bound for the points: the approximation's knots (or the most
// tried when refused), the fewest the points show, the most allowed, the work of the tries.
QByteArray splineMeasure(const QVector<gp_Pnt> &points)
{
    const int n = points.size();
    if (n > inputbounds::kMostSplinePoints)
        return "past the points' bound";
    const splinefit::Approximation fit = splinefit::approximate(points);
    const int most = splinefit::mostKnots(n);
    return QStringLiteral("knots %1%2, least %3, most %4, work %5")
        .arg(fit.knots)
        .arg(fit.curve.IsNull() ? QStringLiteral(" (refused)") : QString())
        .arg(splinefit::leastKnots(points))
        .arg(most == 0 ? QStringLiteral("any") : QString::number(most))
        .arg(splinefit::workUpTo(n, fit.knots), 0, 'g', 3)
        .toUtf8();
}

struct Kind
{
    const char *name;
    const char *what; // what the size counts
    const char *make; // sets up the input of n (the macro's variable n)
    const char *call; // the call measured
    const char *shown; // a query that shows what the call made (held back while a macro runs)
    bool save;        // what it made is saved and the save timed
    QList<qint64> sizes;
    Points points = nullptr; // the spline's points, made here (make is then empty)
};

const QList<Kind> &kinds()
{
    static const QList<Kind> all = {
        {"spline-arc", "points", "", "spline(p, 'c');", "length('c')", true, {1000, 5000, 8000, 10000, 10001}, arc},
        {"spline-smooth", "points", "", "spline(p, 'c');", "length('c')", true, {1000, 2000, 2200, 3000, 5000}, wavy},
        {"spline-traced", "points", "", "spline(p, 'c');", "length('c')", true, {2000, 5000, 10000}, traced},
        {"spline-traced-coarse", "points", "", "spline(p, 'c');", "length('c')", true, {1000, 1500, 2000}, tracedCoarse},
        {"spline-scattered", "points", "", "spline(p, 'c');", "length('c')", true, {1000, 1500, 1600, 2000, 2500, 5000},
         scattered},
        {"spline-names", "points",
         "function at(i) { return [i * 10, 300 * Math.sin(i / 15), 0]; }\n", "spline(list, 'c');", "length('c')", true,
         {200, 800, 2000}},
        {"bezier", "poles", "var p = [];\nfor (var i = 0; i < n; ++i) p.push(i * 10, 300 * Math.sin(i / 3), 0);\n",
         "bezier(p, 'c');", "length('c')", true, {10, 26, 27}},
        {"polygon", "points",
         "var p = [];\nfor (var i = 0; i < n; ++i) p.push(i, (i % 2) * 5 + rnd(), 0);\n", "polygon(p, 'c');",
         "length('c')", true, {1000, 5000, 10000, 10001}},
        // A ring contour of n points (the last the first again) in zigzag, and the prism a
        // contour is drawn for.
        {"contour-prism", "points",
         "var p = [];\nfor (var i = 0; i < n - 1; ++i) { var a = 2 * Math.PI * i / (n - 1); var r = 1000 + 5 * (i % 2);\n"
         "  p.push(r * Math.cos(a), r * Math.sin(a), 0); }\np.push(p[0], p[1], p[2]);\n",
         "polygon(p, 'k'); prism('k', 0, 0, 50, 'c');", "length('c')", true, {1000, 5000, 10000, 10001}},
        {"polygon-names", "points", "function at(i) { return [i, (i % 2) * 5, 0]; }\n", "polygon(list, 'c');",
         "length('c')", true, {1000, 2000, 4000}},
        {"surface-scattered", "points",
         "var p = [];\nfor (var i = 0; i < n; ++i) p.push(rnd() * 1000, rnd() * 1000, rnd() * 50);\n",
         "facefrpoints(p, 'c');", "area('c')", true, {400, 900, 1600, 1601}},
        {"surface-grid", "points",
         "var k = Math.round(Math.sqrt(n));\nvar p = [];\nfor (var i = 0; i < k; ++i) for (var j = 0; j < k; ++j)\n"
         "  p.push(i * 1000 / (k - 1), j * 1000 / (k - 1), 40 * Math.sin(i / k * 3) * Math.cos(j / k * 2));\n",
         "facefrpoints(p, 'c');", "area('c')", true, {441, 900, 1600, 2025}},
        {"surface-names", "points",
         "function at(i) { return [rnd() * 1000, rnd() * 1000, rnd() * 50]; }\n", "facefrpoints(list, 'c');",
         "area('c')", true, {400, 900}},
        {"text", "characters",
         "var t = '';\nfor (var i = 0; i < n; ++i) t += String.fromCharCode(65 + i % 26);\n", "text(t, 5, 0, 0, 0, 'c');",
         "Last()", true, {4000, 20000, 27000, 28000}},
        // The letters of the most strokes: each is several edges of the shape.
        {"text-dense", "characters", "var t = '';\nfor (var i = 0; i < n; ++i) t += (i % 2 ? 'Ж' : 'Щ');\n",
         "text(t, 5, 0, 0, 0, 'c');", "Last()", true, {4000, 10000, 10910}},
        // The glyph of the most strokes (an 8 is fifteen), a dot of one stroke for the rest.
        {"text-strokes", "strokes",
         "var t = '';\nfor (var i = 0; i < Math.floor(n / 15); ++i) t += '8';\nfor (var i = 0; i < n % 15; ++i) t += '.';\n",
         "text(t, 5, 0, 0, 0, 'c');", "Last()", true, {15000, 30000, 60000, 60001}},
        {"text-blank", "characters", "var t = '';\nfor (var i = 0; i < n; ++i) t += (i % 100 ? ' ' : 'A');\n",
         "text(t, 5, 0, 0, 0, 'c');", "Last()", true, {4000, 100000, 1000000}},
        // Motifs of 100 spaced 100 apart: a square of k x k motifs.
        {"hatch", "motifs", "var k = Math.round(Math.sqrt(n));\nvar side = 70 + 100 * (k - 1);\n",
         "hatch(0, 0, 0, side, side, 0, 'c', 30, 100, 1, 1);", "Last()", true,
         {5000, 10000, 19881, 20164}},
        {"history-word", "characters", "var t = 'x';\nwhile (t.length * 2 <= n) t += t;\nt += t.substring(0, n - t.length);\n",
         "history(t);", "Last()", false, {100000, 1000000, 4000000, 16000000}},
        {"history-words", "characters",
         "var t = 'слово, ';\nwhile (t.length * 2 <= n) t += t;\nt += t.substring(0, n - t.length);\n", "history(t);",
         "Last()", false, {100000, 1000000, 4000000, 16000000}},
        // Runs of 100,000 letters, one blank between them: the layout's cost is that of
        // its runs together.
        {"history-runs", "characters",
         "var r = 'x';\nwhile (r.length < 100000) r += r;\nr = r.substring(0, 99999) + ' ';\nvar t = '';\n"
         "while (t.length < n) t += r;\nt = t.substring(0, n);\n",
         "history(t);", "Last()", false, {100000, 1000000, 4000000, 16000000}},
        // Words joined by no-break spaces: blanks that give the layout no place to break.
        {"history-nbsp", "characters", "var t = 'x\u00a0';\nwhile (t.length * 2 <= n) t += t;\nt += t.substring(0, n - t.length);\n",
         "history(t);", "Last()", false, {100000, 1000000, 16000000}},
        // An array handed to a nested macro, which takes it back with GetPar: a dense one of
        // numbers, then one of holes.
        {"array-dense", "elements", "var a = [];\nfor (var i = 0; i < n; ++i) a.push(i);\n", "macro('@WORK/back.smac', a);",
         "Last()", false, {65536, 1048576, 1048577}},
        {"array-holes", "elements", "var a = [];\na.length = n;\n", "macro('@WORK/back.smac', a);", "Last()", false,
         {65536, 1048576, 1048577, 16000000}},
        // The numbers of an array, read for a curve (which then refuses so many points).
        {"array-numbers", "elements", "var a = [];\na.length = n;\n",
         "try { spline(a, 'c'); } catch (e) { if (String(e).indexOf('Сплайн') < 0) throw e; }", "Last()", false,
         {65536, 1048576, 1048577, 16000000}},
        // Arrays inside one another, handed to a nested macro as one value and taken back.
        {"nesting", "levels", "var d = 1;\nfor (var k = 0; k < n; ++k) d = [d];\n", "macro('@WORK/back.smac', d);",
         "Last()", false, {16, 1000, 1001, 1002, 20000}},
    };
    return all;
}

// One run on the program, its macro and log removed after it.
bench::EditorRun run(const QString &appFolder, const QString &work, const QByteArray &program, int limitSeconds)
{
    static int count = 0;
    const QString macro = work + QStringLiteral("/run%1.smac").arg(++count);
    const bench::EditorRun done = bench::runEditor(appFolder, macro, program, limitSeconds);
    QFile::remove(macro);
    QFile::remove(macro + QStringLiteral(".log"));
    return done;
}

QByteArray program(const Kind &kind, qint64 n, const QString &work)
{
    QByteArray text = "\xEF\xBB\xBFnewdoc();\nvar n = " + QByteArray::number(n) + ";\n" + Random + kind.make;
    if (kind.points)
        text += pointsArray(kind.points(n));
    if (QByteArray(kind.call).contains("list"))
        text += NamedPoints;
    const QByteArray call = QByteArray(kind.call).replace("@WORK", QFile::encodeName(work));
    text += QByteArray("var t0 = Date.now();\nvar outcome = 'built';\ntry {\n  ") + call + "\n  " + kind.shown
            + ";\n} catch (e) { outcome = 'refused: ' + e; }\n"
              "var t1 = Date.now();\n";
    if (kind.save)
        text += "if (outcome == 'built') savedoc('" + QFile::encodeName(work) + "/made.xml');\n";
    text += "var t2 = Date.now();\nhistory('#figures ' + (t1 - t0) + ' ' + (t2 - t1) + ' ' + outcome.split('\\n')[0]);\n"
            "quit();\n";
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QStringList wanted;
    QList<qint64> sizes;
    int limit = 60;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--sizes") == 0 && i + 1 < argc) {
            for (const QString &size : QString::fromLatin1(argv[++i]).split(QLatin1Char(',')))
                sizes << size.toLongLong();
        } else if (std::strcmp(argv[i], "--limit") == 0 && i + 1 < argc) {
            limit = std::atoi(argv[++i]);
        } else {
            wanted << QString::fromLatin1(argv[i]);
        }
    }
    QTemporaryDir work;
    const QString appFolder = work.path() + QStringLiteral("/app");
    if (!bench::copyFolder(QStringLiteral(BRV_APP_DIR), appFolder)) {
        std::fprintf(stderr, "cannot copy %s\n", BRV_APP_DIR);
        return 1;
    }
    // The nested macro that takes back what it is handed.
    QFile back(work.path() + QStringLiteral("/back.smac"));
    if (!back.open(QIODevice::WriteOnly) || back.write("var v = GetPar();\n") < 0)
        return 1;
    back.close();
    // The start-up alone: the second of two runs, once the files are in the cache.
    const QByteArray idle = "newdoc();\nquit();\n";
    run(appFolder, work.path(), idle, limit);
    const bench::EditorRun empty = run(appFolder, work.path(), idle, limit);
    std::printf("start-up: %.2f s (cpu %.2f s), peak %ld MB\n", empty.seconds, empty.cpuSeconds, empty.peakKilobytes / 1024);
    std::printf("%-20s %10s %10s %9s %9s %9s %9s  %s\n", "kind", "size", "unit", "call s", "save s", "run cpu s",
                "peak MB", "outcome");
    const QRegularExpression figuresLine(QStringLiteral("#figures (\\d+) (\\d+) ([^\\n]*)"));
    for (const Kind &kind : kinds()) {
        if (!wanted.isEmpty() && !wanted.contains(QLatin1String(kind.name)))
            continue;
        for (const qint64 n : sizes.isEmpty() ? kind.sizes : sizes) {
            const bench::EditorRun f = run(appFolder, work.path(), program(kind, n, work.path()), limit);
            const QRegularExpressionMatch m = figuresLine.match(f.history);
            if (!f.finished || !m.hasMatch()) {
                std::printf("%-20s %10lld %10s  %s\n", kind.name, n, kind.what,
                            f.finished ? qPrintable(QStringLiteral("failed: ") + f.history.right(300).simplified())
                                       : qPrintable(QStringLiteral("over %1 s").arg(limit)));
            } else {
                std::printf("%-20s %10lld %10s %9.2f %9.2f %9.2f %9ld  %s\n", kind.name, n, kind.what,
                            m.captured(1).toDouble() / 1e3, m.captured(2).toDouble() / 1e3, f.cpuSeconds,
                            f.peakKilobytes / 1024, qPrintable(m.captured(3).left(110)));
            }
            if (kind.points)
                std::printf("%-20s %10lld %10s  %s\n", "", n, "", splineMeasure(kind.points(n)).constData());
            std::fflush(stdout);
        }
    }
    return 0;
}
