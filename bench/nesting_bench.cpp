// Nesting benchmark: furniture-like jobs of 50, 200, 500 and 2000 parts on 2800 x 2070
// sheets with a 4 mm kerf, fixed seeds. Prints the time per pass and the sheets used at
// each calculation level beside the lower bound ceil(total part area / usable sheet area),
// the growth of the time of one pass with the job size, and the time of a complex run.

#include "cutting/core/cuttingengine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSet>
#include <QTextStream>
#include <cmath>

using namespace cutting;

namespace {

const int sheetX = 2800;
const int sheetY = 2070;
const int kerf = 4;

struct Job
{
    QVector<SheetRow> sheets;
    QVector<PartRow> parts;
    qint64 partArea = 0;   // mm², 64 bits: 3050 * 2070 * 400 does not fit 32
    int instances = 0;
};

// Parts of cabinets: sides, tops and bottoms, shelves, doors, drawer fronts and boxes,
// plinths. Carcass parts may be turned; fronts keep their grain direction.
Job makeJob(int parts, quint32 seed)
{
    QRandomGenerator rnd(seed);
    static const int depths[] = {300, 350, 450, 520, 560, 580};
    static const int heights[] = {720, 900, 1200, 1800, 2000, 2040};
    static const int widths[] = {300, 400, 450, 500, 600, 800, 900, 1000};
    Job job;
    while (job.instances < parts) {
        const int h = heights[rnd.bounded(6)];
        const int d = depths[rnd.bounded(6)];
        const int w = widths[rnd.bounded(8)];
        const int inner = w - 32;
        QVector<PartRow> cabinet;
        auto add = [&cabinet](int x, int y, int count, bool rotate) {
            PartRow p;
            p.X = x;
            p.Y = y;
            p.count = count;
            p.rotate = rotate ? 1 : 0;
            cabinet.append(p);
        };
        add(d, h, 2, true);                           // sides
        add(inner, d, 2, true);                       // top and bottom
        add(inner, d - 20, rnd.bounded(0, 4), true);  // shelves
        add(w / 2 - 3, h - 4, rnd.bounded(0, 2) * 2, false);   // pair of doors
        const int drawers = rnd.bounded(0, 4);
        add(w - 4, 140 + 20 * rnd.bounded(0, 8), drawers, false);   // drawer fronts
        add(d - 60, 120, drawers * 2, true);          // drawer box sides
        add(inner - 30, 120, drawers * 2, true);      // drawer box fronts and backs
        add(inner, 100, 1, true);                     // plinth
        for (PartRow p : qAsConst(cabinet)) {
            p.count = qMin(p.count, parts - job.instances);
            if (p.count <= 0)
                continue;
            job.parts.append(p);
            job.instances += p.count;
            job.partArea += qint64(p.X) * qint64(p.Y) * p.count;
        }
    }
    SheetRow sheet;
    sheet.X = sheetX;
    sheet.Y = sheetY;
    sheet.count = int(job.partArea / (qint64(sheetX) * sheetY)) * 2 + 3;
    job.sheets.append(sheet);
    return job;
}

qint64 lowerBound(const Job &job)
{
    const qint64 usable = qint64(sheetX - 2 * kerf) * qint64(sheetY - 2 * kerf);
    return (job.partArea + usable - 1) / usable;
}

struct Measure
{
    double msPerPass = 0;
    double msRun = 0;
    int sheetsUsed = 0;
    int unplaced = 0;
    int passes = 0;
};

Measure measure(const Job &job, int level, quint32 seed)
{
    Measure m;
    // Small jobs are run several times so that the timer has something to measure.
    QElapsedTimer timer;
    int runs = 0;
    int passes = 0;
    timer.start();
    do {
        CuttingEngine engine(level, 0, seed + quint32(runs));
        engine.setCutWidthLookup([](int) { return kerf; });
        CuttingResult result;
        engine.run(job.sheets, job.parts, result);
        passes += engine.passesRun(0);
        if (runs == 0) {
            QSet<int> used;
            for (const PiecePlacement &p : qAsConst(result.placements))
                used.insert(p.sheet);
            m.sheetsUsed = used.size();
            m.unplaced = result.pieces.size() - result.placements.size();
            m.passes = engine.passesRun(0);
        }
        ++runs;
    } while (timer.elapsed() < 300 && runs < 1000);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    m.msRun = ms / runs;
    m.msPerPass = ms / passes;
    return m;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    out.setCodec("UTF-8");
    const int sizes[] = {50, 200, 500, 2000};
    const quint32 seed = 20261217;

    out << "Nesting on " << sheetX << " x " << sheetY << " sheets, kerf " << kerf << " mm\n\n";
    out << qSetFieldWidth(7) << "parts" << "level" << "passes" << qSetFieldWidth(12)
        << "ms/pass" << "ms/run" << qSetFieldWidth(9) << "sheets" << "bound" << "unplaced"
        << qSetFieldWidth(0) << "\n";
    double onePass[4] = {};
    double complex500 = 0;
    for (int i = 0; i < 4; ++i) {
        const Job job = makeJob(sizes[i], seed + quint32(i));
        for (int level = 0; level <= 2; ++level) {
            const Measure m = measure(job, level, seed);
            if (level == 0)
                onePass[i] = m.msPerPass;
            if (level == 2 && sizes[i] == 500)
                complex500 = m.msRun;
            out << qSetFieldWidth(7) << sizes[i] << level << m.passes << qSetFieldWidth(12)
                << QString::number(m.msPerPass, 'f', 3) << QString::number(m.msRun, 'f', 1)
                << qSetFieldWidth(9) << m.sheetsUsed << lowerBound(job) << m.unplaced
                << qSetFieldWidth(0) << "\n";
            out.flush();
        }
    }

    out << QStringLiteral("\nGrowth of one pass (level 0) between job sizes, against n and n²:\n");
    for (int i = 1; i < 4; ++i) {
        const double n = double(sizes[i]) / sizes[i - 1];
        out << "  " << sizes[i - 1] << " -> " << sizes[i] << ": time x"
            << QString::number(onePass[i] / onePass[i - 1], 'f', 2) << "  (n x"
            << QString::number(n, 'f', 2) << QStringLiteral(", n² x") << QString::number(n * n, 'f', 2) << ")\n";
    }
    out << "\nComplex level (50 passes), 500 parts: " << QString::number(complex500, 'f', 0)
        << " ms for the whole run\n";
    return 0;
}
