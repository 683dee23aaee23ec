// Nesting benchmark over furniture-like job files (`sheet W H KERF TRIM`, `part X Y COUNT ROT`
// per line; sheets unlimited), as written by the job generator into the build folder.
// For every job and level it prints the sheets used, the lower bound
// ceil(part area / trimmed sheet area), the utilisation of the used sheets, the time per pass
// and per run; beside them the best of the 72 variants of a plain guillotine packer run here on
// the same machine and build, and the sums per job size.
//
//   bench_nesting [JOB_FOLDER]   (default: bench/nesting-jobs beside the program)

#include "bench/nestingjob.h"
#include "cutting/core/cuttingengine.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <climits>
#include <vector>

using namespace cutting;
using nestingbench::Job;
using nestingbench::readJob;

namespace {

// The plain guillotine packer of the reference figures: parts one by one in a sort order,
// each into the best free rectangle of all sheets opened so far (a new sheet when none
// takes it), the rectangle split by a fixed rule. 6 choices x 6 split rules x 2 orders.
namespace plain {

// One part copy to pack; plainBest has already added the kerf to both sides, so run needs no cut
// width of its own.
struct Item
{
    int w, h;
    bool rot;
};

// A free rectangle of some opened sheet. Which sheet it belongs to is not kept, because only the
// number of sheets is wanted.
struct Free
{
    int x, y, w, h;
};

// Packs the items into sheets of W x H and returns how many were opened. The list comes by value
// because it is sorted here, so every variant starts again from the job's order.
int run(std::vector<Item> items, int W, int H, int choice, int split, int order)
{
    // Stable, so parts of equal size stay in job order and the count is repeatable.
    std::stable_sort(items.begin(), items.end(), [&](const Item &a, const Item &b) {
        // Order 0 sorts by area, largest first, in 64 bits so the product of two sides cannot
        // overflow an int; order 1 sorts by the longer side, then by the shorter.
        if (order == 0)
            return qint64(a.w) * a.h > qint64(b.w) * b.h;
        const int la = std::max(a.w, a.h), lb = std::max(b.w, b.h);
        return la != lb ? la > lb : std::min(a.w, a.h) > std::min(b.w, b.h);
    });
    std::vector<Free> free;
    int sheets = 0;
    for (const Item &it : items) {
        // The lowest pair (best, best2) wins; the maximum start values let the first rectangle
        // that fits win.
        qint64 best = LLONG_MAX, best2 = LLONG_MAX;
        int at = -1;
        bool turned = false;
        // Pass 0 tries the part as given, pass 1 turned by a quarter. A square is not tried twice,
        // since turning it changes nothing.
        for (int t = 0; t < 2; ++t) {
            if (t == 1 && (!it.rot || it.w == it.h))
                break;
            const int w = t ? it.h : it.w, h = t ? it.w : it.h;
            for (int i = 0; i < int(free.size()); ++i) {
                const Free &r = free[size_t(i)];
                if (r.w < w || r.h < h)
                    continue;
                // Leftover width, height and area if the part went here. A 400 x 500 part in a
                // 1000 x 600 rectangle leaves lw 600, lh 100 and a 400000.
                const qint64 lw = r.w - w, lh = r.h - h, a = qint64(r.w) * r.h - qint64(w) * h;
                qint64 s1, s2;
                // Choices 0 to 2 look for the tightest fit by area, shorter leftover or longer
                // leftover; 3 to 5 negate the same measures and so take the loosest. For the 400 x
                // 500 part above, choice 1 scores (100, 600) and choice 4 scores (-100, -600).
                switch (choice) {
                case 0: s1 = a; s2 = std::min(lw, lh); break;
                case 1: s1 = std::min(lw, lh); s2 = std::max(lw, lh); break;
                case 2: s1 = std::max(lw, lh); s2 = std::min(lw, lh); break;
                case 3: s1 = -a; s2 = -std::min(lw, lh); break;
                case 4: s1 = -std::min(lw, lh); s2 = -std::max(lw, lh); break;
                default: s1 = -std::max(lw, lh); s2 = -std::min(lw, lh); break;
                }
                // Strictly less, so on a full tie the earlier rectangle and the unturned position
                // are kept; the order of the free list therefore affects the result.
                if (s1 < best || (s1 == best && s2 < best2)) {
                    best = s1;
                    best2 = s2;
                    at = i;
                    turned = t == 1;
                }
            }
        }
        // Nothing open takes the part, so a new sheet is opened, with the unturned position
        // preferred. A part too large for an empty sheet is passed over before any sheet is opened
        // and does not show in the count.
        if (at < 0) {
            if (W >= it.w && H >= it.h)
                turned = false;
            else if (it.rot && W >= it.h && H >= it.w)
                turned = true;
            else
                continue;
            free.push_back({0, 0, W, H});
            ++sheets;
            at = int(free.size()) - 1;
        }
        const int w = turned ? it.h : it.w, h = turned ? it.w : it.h;
        // Copied before the erase, which would leave a reference pointing at another element or
        // past the end. Erasing in place also keeps the order that ties depend on.
        const Free r = free[size_t(at)];
        free.erase(free.begin() + at);
        const int lw = r.w - w, lh = r.h - h;
        // True when the cut runs the full width of the rectangle: the strip below then gets the
        // corner piece, otherwise the strip on the right gets it. With 400 x 500 in 1000 x 600,
        // true gives 600 x 500 and 1000 x 100, false gives 600 x 600 and 400 x 100.
        bool across;
        // The rules come in opposite pairs: by the sides of the rectangle, by the leftovers, and
        // by the areas below and beside the part. Rule 4 gives the corner to the larger of these
        // two areas, rule 5 to the smaller.
        switch (split) {
        case 0: across = r.w <= r.h; break;
        case 1: across = r.w > r.h; break;
        case 2: across = lw <= lh; break;
        case 3: across = lw > lh; break;
        case 4: across = qint64(w) * lh > qint64(lw) * h; break;
        default: across = qint64(w) * lh <= qint64(lw) * h; break;
        }
        const Free right{r.x + w, r.y, lw, across ? h : r.h};
        const Free below{r.x, r.y + h, across ? r.w : w, lh};
        // A strip without width or height is dropped, so a part that fits exactly leaves nothing
        // behind. The strips never overlap each other or the part.
        if (right.w > 0 && right.h > 0)
            free.push_back(right);
        if (below.w > 0 && below.h > 0)
            free.push_back(below);
    }
    return sheets;
}

} // namespace plain

struct PlainFigures
{
    int sheets = 0;
    double msPerVariant = 0;
};

// Uses only the first sheet row, as often as needed, so the job must have at least one.
PlainFigures plainBest(const Job &job)
{
    const SheetRow &s = job.sheets.first();
    std::vector<plain::Item> items;
    for (const PartRow &r : job.rows)
        for (int k = 0; k < r.count; ++k)
            items.push_back({r.X + job.kerf, r.Y + job.kerf, r.rotate != 0});
    const int W = s.X - s.left - s.right - job.kerf;
    const int H = s.Y - s.top - s.bottom - job.kerf;
    PlainFigures f;
    f.sheets = INT_MAX;
    QElapsedTimer timer;
    timer.start();
    for (int c = 0; c < 6; ++c)
        for (int sp = 0; sp < 6; ++sp)
            for (int o = 0; o < 2; ++o)
                f.sheets = std::min(f.sheets, plain::run(items, W, H, c, sp, o));
    // 72 is 6 x 6 x 2, the loops above, and must change with them. The time includes copying and
    // sorting the items for each variant.
    f.msPerVariant = double(timer.nsecsElapsed()) / 1e6 / 72.0;
    return f;
}

// The counts come from the first run, the times are means over all runs.
struct Measure
{
    int sheets = 0;
    int unplaced = 0;
    int passes = 0;
    double msPerPass = 0;
    double msRun = 0;
};

// Repeats the job until 200 ms have passed or 200 runs are done, but runs it at least once; a job
// of 3 ms is run 67 times. This steadies the times of small jobs.
Measure measure(const Job &job, int level, int threads)
{
    Measure m;
    QElapsedTimer timer;
    int runs = 0;
    int passes = 0;
    timer.start();
    do {
        // A new engine with the same arguments for every run, so no state carries over; its
        // construction counts in the time.
        CuttingEngine engine(level, 0, 20261217u);
        engine.setCutWidthLookup([&job](int) { return job.kerf; });
        engine.setThreadCount(threads);
        CuttingResult result;
        engine.run(job.sheets, job.rows, result);
        passes += engine.passesRun(0);
        if (runs == 0) {
            // A set, so a sheet holding many pieces counts once.
            QSet<int> used;
            for (const PiecePlacement &p : qAsConst(result.placements))
                used.insert(p.sheet);
            m.sheets = used.size();
            m.unplaced = result.pieces.size() - result.placements.size();
            m.passes = engine.passesRun(0);
        }
        ++runs;
    } while (timer.elapsed() < 200 && runs < 200);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    m.msRun = ms / runs;
    m.msPerPass = ms / passes;
    return m;
}

// Utilisation in percent: 4,500,000 of part area on 5 sheets of 1,000,000 gives 90.0. Without
// sheets it gives a dash instead of dividing by zero.
QString percent(qint64 area, qint64 sheetArea, int sheets)
{
    return sheets > 0 ? QString::number(100.0 * double(area) / double(sheetArea * sheets), 'f', 1) : QStringLiteral("-");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    out.setCodec("UTF-8");
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                    : QCoreApplication::applicationDirPath() + QStringLiteral("/nesting-jobs");
    const QStringList files = QDir(folder).entryList({QStringLiteral("job-*-*.txt")}, QDir::Files);
    // Sorted by number, so 50 parts come before 500 and 2000, which the file names would not give.
    QMap<int, QMap<int, Job>> jobs;   // parts -> seed -> job
    for (const QString &name : files) {
        // "job-500-3" splits into three pieces, with 500 as the part count and 3 as the seed;
        // names with further dashes match the filter but are left out here.
        const QStringList p = QFileInfo(name).completeBaseName().split(QLatin1Char('-'));
        Job job;
        if (p.size() == 3 && readJob(folder + QLatin1Char('/') + name, job)) {
            job.name = name;
            job.seed = p.at(2).toInt();
            jobs[p.at(1).toInt()].insert(job.seed, job);
        }
    }
    if (jobs.isEmpty()) {
        out << "No job files (job-N-S.txt) in " << folder << "\n";
        return 1;
    }
#ifdef BRV_BUILD_TYPE
    out << "Build type " << BRV_BUILD_TYPE << ", ";
#endif
    out << QThread::idealThreadCount() << " cores; levels 0 and 1 on one core, level 2 on one core and on all\n";
    out << "util: part area over the trimmed area of the used sheets; plain: best of 72 variants\n\n";
    // A field width stays set for everything written after it, so each row ends by setting it to 0
    // before the line break.
    out << qSetFieldWidth(10) << Qt::left << "job" << qSetFieldWidth(6) << Qt::right << "bound" << "plain"
        << qSetFieldWidth(10) << "ms/var" << qSetFieldWidth(6) << "level" << "sheets" << "util%"
        << "passes" << qSetFieldWidth(10) << "ms/pass" << "ms/run" << "ms/run*" << qSetFieldWidth(0) << "\n";
    struct Sum
    {
        int bound = 0;
        int plain = 0;
        int sheets[3] = {};
        // Number of jobs in which the level needed more sheets than the best plain variant.
        int worse[3] = {};
        // Added up over the three levels, so a part left out at each of them counts three times.
        int unplaced = 0;
        double msVariant = 0;
        double msPass[3] = {};
        double msRun[3] = {};
        double msRunAll = 0;
        int jobs = 0;
    };
    QMap<int, Sum> sums;
    for (auto size = jobs.cbegin(); size != jobs.cend(); ++size) {
        Sum &sum = sums[size.key()];
        for (const Job &job : size.value()) {
            const PlainFigures pf = plainBest(job);
            sum.bound += job.lowerBound;
            sum.plain += pf.sheets;
            sum.msVariant += pf.msPerVariant;
            ++sum.jobs;
            for (int level = 0; level <= 2; ++level) {
                const Measure m = measure(job, level, 1);
                // Level 2 is measured a second time with thread count 0, for all cores. Only the
                // run time of that measurement is used; sheets and passes come from the single
                // core.
                const Measure all = level == 2 ? measure(job, level, 0) : m;
                sum.sheets[level] += m.sheets;
                sum.worse[level] += m.sheets > pf.sheets ? 1 : 0;
                sum.unplaced += m.unplaced;
                sum.msPass[level] += m.msPerPass;
                sum.msRun[level] += m.msRun;
                if (level == 2)
                    sum.msRunAll += all.msRun;
                // Figures that belong to the job are written on the row of level 0 only; the empty
                // strings on the other rows keep the columns aligned.
                out << qSetFieldWidth(10) << Qt::left << (level == 0 ? QFileInfo(job.name).completeBaseName() : QString())
                    << qSetFieldWidth(6) << Qt::right << (level == 0 ? QString::number(job.lowerBound) : QString())
                    << (level == 0 ? QString::number(pf.sheets) : QString()) << qSetFieldWidth(10)
                    << (level == 0 ? QString::number(pf.msPerVariant, 'f', 3) : QString()) << qSetFieldWidth(6)
                    << level << m.sheets << percent(job.partArea, job.usableArea, m.sheets) << m.passes
                    << qSetFieldWidth(10) << QString::number(m.msPerPass, 'f', 3) << QString::number(m.msRun, 'f', 1)
                    << (level == 2 ? QString::number(all.msRun, 'f', 1) : QString()) << qSetFieldWidth(0);
                if (m.unplaced > 0)
                    out << "  unplaced " << m.unplaced;
                out << "\n";
                // Shows each row as soon as it is measured, since large jobs can take long.
                out.flush();
            }
        }
    }
    out << "\nms/run*: level 2 on all cores. Sums per job size (times: means per job):\n";
    out << qSetFieldWidth(7) << "parts" << "jobs" << "bound" << "plain" << qSetFieldWidth(9) << "ms/var"
        << qSetFieldWidth(7) << "level" << "sheets" << "vs bnd" << "worse" << qSetFieldWidth(9) << "ms/pass"
        << "pass/var" << "ms/run" << "ms/run*" << qSetFieldWidth(0) << "\n";
    for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
        const Sum &s = it.value();
        // An entry in sums is made only for a size that has a job, so the divisor is at least 1.
        const double var = s.msVariant / s.jobs;
        for (int level = 0; level <= 2; ++level) {
            // A mean of the jobs' own means, so each job weighs the same however many passes it
            // ran.
            const double pass = s.msPass[level] / s.jobs;
            // "vs bnd" is the excess over the lower bound: 31 sheets against a bound of 30 gives
            // 3.3%. "pass/var" is the time of one engine pass in units of one plain variant.
            out << qSetFieldWidth(7) << (level == 0 ? QString::number(it.key()) : QString())
                << (level == 0 ? QString::number(s.jobs) : QString())
                << (level == 0 ? QString::number(s.bound) : QString())
                << (level == 0 ? QString::number(s.plain) : QString()) << qSetFieldWidth(9)
                << (level == 0 ? QString::number(var, 'f', 3) : QString()) << qSetFieldWidth(7) << level
                << s.sheets[level]
                << QStringLiteral("%1%").arg(100.0 * (s.sheets[level] - s.bound) / s.bound, 0, 'f', 1)
                << s.worse[level] << qSetFieldWidth(9) << QString::number(pass, 'f', 3)
                << QString::number(pass / var, 'f', 2) << QString::number(s.msRun[level] / s.jobs, 'f', 1)
                << (level == 2 ? QString::number(s.msRunAll / s.jobs, 'f', 1) : QString()) << qSetFieldWidth(0)
                << "\n";
        }
        // Worth checking before the sheet sums are compared, since parts left out can lower a
        // count.
        if (s.unplaced > 0)
            out << "  unplaced parts: " << s.unplaced << "\n";
    }
    // Fixed text, not measured by this run; it compares with the plain column only when the folder
    // holds the same jobs.
    out << "\nPublished figures of the plain packer, sums over seeds 1..5: 50 parts 31 sheets, 500 parts 213, "
           "2000 parts 823; one variant at 2000 parts about 3.5 ms\n";
    return 0;
}
