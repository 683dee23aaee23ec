// Benchmark of the complex level's search over the sheets: the engine's passes alone
// ("before") and with the search ("after"), in one run, on
//  - the ten classes of two-dimensional bin packing of the literature, generated here from
//    their description (classes I-VI of Berkey and Wang, VII-X of Martello and Vigo; 20, 40,
//    60, 80 and 100 items, ten instances each, fixed seeds), each with rotation allowed and
//    with fixed orientation, against a maxrects packer written here (not guillotine, best
//    short side fit) and the lower bound (the area bound raised by the items larger than half
//    the sheet both ways; "bound+" also by the heights of the items wider than half the
//    sheet and the widths of those taller, with fixed orientation, and by the items too
//    large to share a sheet with those beside them, both ways; "bound2" the best of these
//    and the bounds by dual feasible functions, and with fixed orientation the bin packing
//    bounds of the side-by-side sizes, see bounds:: below), listing the instances where the
//    search ends with more sheets than the maxrects packer; an instance at bound2 ("opt" after
//    the search, "optbef" before it) can do with no fewer sheets;
//  - the furniture-like job files (`sheet W H KERF TRIM`, `part X Y COUNT ROT`) of the
//    nesting benchmark, against the bound ceil(part area / trimmed sheet area).
// Times are wall-clock per job (the search of a job runs on one core; jobs run side by side
// on the threads given), so they grow with the machine's load.
//
//   bench_nesting_search [JOB_FOLDER [THREADS [jobs|bounds]]]   (default: bench/nesting-jobs,
//       4 threads; "jobs": the furniture jobs only; "bounds": the classes' bounds only, no nesting)

#include "bench/nestingjob.h"
#include "cutting/core/cuttingengine.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTextStream>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

using namespace cutting;

namespace {

struct Item
{
    int w = 0;
    int h = 0;
};

struct Instance
{
    int cls = 0;
    int n = 0;
    int W = 0;
    int H = 0;
    std::vector<Item> items;
};

// A small generator of its own, so the instances are the same with every library.
struct Draw
{
    uint64_t state;
    // The seed mixed first, so that near seeds give unrelated sequences.
    explicit Draw(uint64_t seed) : state(seed)
    {
        state = next();
        state = (uint64_t(next()) << 32) | next();
    }
    uint32_t next()
    {
        uint64_t z = (state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return uint32_t((z ^ (z >> 31)) >> 32);
    }
    int in(int lo, int hi) { return lo + int(next() % uint32_t(hi - lo + 1)); }   // lo..hi
};

// Classes I-VI: square sheets, both sides of every item uniform in a range. Classes VII-X:
// sheets of 100 x 100, items of four types (wide, tall, large, small), 70 % of the class's
// own type and 10 % of each other.
Instance makeInstance(int cls, int n, int number)
{
    Instance in;
    in.cls = cls;
    in.n = n;
    Draw d(uint64_t(cls) * 100003u + uint64_t(n) * 101u + uint64_t(number));
    static const int sheet[6] = {10, 30, 40, 100, 100, 300};
    static const int top[6] = {10, 10, 35, 35, 100, 100};
    if (cls <= 6) {
        in.W = in.H = sheet[cls - 1];
        for (int i = 0; i < n; ++i)
            in.items.push_back({d.in(1, top[cls - 1]), d.in(1, top[cls - 1])});
        return in;
    }
    in.W = in.H = 100;
    const int own = cls - 7;   // 0 wide, 1 tall, 2 large, 3 small
    for (int i = 0; i < n; ++i) {
        int type = own;
        const int roll = d.in(0, 9);
        if (roll >= 7) {
            // One of the three other types, 10 % each.
            int k = roll - 7;
            type = 0;
            for (;; ++type)
                if (type != own && k-- == 0)
                    break;
        }
        Item it;
        switch (type) {
        case 0: it = {d.in(2 * in.W / 3, in.W), d.in(1, in.H / 2)}; break;
        case 1: it = {d.in(1, in.W / 2), d.in(2 * in.H / 3, in.H)}; break;
        case 2: it = {d.in(in.W / 2, in.W), d.in(in.H / 2, in.H)}; break;
        default: it = {d.in(1, in.W / 2), d.in(1, in.H / 2)}; break;
        }
        in.items.push_back(it);
    }
    return in;
}

int lowerBound(const Instance &in)
{
    int64_t area = 0;
    int large = 0;
    for (const Item &it : in.items) {
        area += int64_t(it.w) * it.h;
        if (2 * it.w > in.W && 2 * it.h > in.H)
            ++large;   // no two of them share a sheet
    }
    const int64_t sheet = int64_t(in.W) * in.H;
    return std::max(int((area + sheet - 1) / sheet), large);
}

// A stronger bound for fixed orientation: items wider than half the sheet never stand side
// by side, so their heights stack within the sheet's height on every sheet; the same for the
// items taller than half the sheet and their widths.
int strongerBound(const Instance &in, bool rotate)
{
    int bound = lowerBound(in);
    if (rotate)
        return bound;
    int64_t tall = 0, wide = 0;
    for (const Item &it : in.items) {
        if (2 * it.w > in.W)
            wide += it.h;
        if (2 * it.h > in.H)
            tall += it.w;
    }
    bound = std::max<int64_t>(bound, (wide + in.H - 1) / in.H);
    return int(std::max<int64_t>(bound, (tall + in.W - 1) / in.W));
}

// The bound of Martello and Vigo raised by items too large to share a sheet with those
// beside them: for every q (and p) up to half the sheet, the items larger than the sheet less
// q (and p) each take a sheet of their own, as do those larger than half the sheet both
// ways; no item at least q by p shares a sheet with the first ones, and the others' area
// beyond the second ones' sheets takes further sheets. With rotation only the items'
// shorter sides are looked at (the sheets are square), so each holds however an item lies.
int marginBound(const Instance &in, bool rotate)
{
    if (rotate && in.W != in.H)
        return lowerBound(in);
    const int64_t sheet = int64_t(in.W) * in.H;
    int best = lowerBound(in);
    for (int q = 1; 2 * q <= in.W; ++q)
        for (int p = rotate ? q : 1; 2 * p <= in.H && (!rotate || p == q); ++p) {
            int own = 0, large = 0;
            int64_t area = 0;
            for (const Item &it : in.items) {
                const int w = rotate ? std::min(it.w, it.h) : it.w, h = rotate ? std::min(it.w, it.h) : it.h;
                const int64_t a = int64_t(it.w) * it.h;
                if (w > in.W - q && h > in.H - p) {
                    ++own;
                } else if (2 * w > in.W && 2 * h > in.H) {
                    ++large;
                    area += a;
                } else if (w >= q && h >= p) {
                    area += a;
                }
            }
            const int64_t rest = area - int64_t(large) * sheet;
            best = std::max<int64_t>(best, own + large + std::max<int64_t>(0, (rest + sheet - 1) / sheet));
        }
    return best;
}

// Bounds by dual feasible functions: a function f of the sizes 0..C with f(C) as its
// capacity is dual feasible when sizes that fit side by side within C never sum to more
// than f(C) under it. Fekete and Schepers showed that the sizes of a feasible packing
// changed by such a function in each direction still pack, so the items' areas under
// f(w) g(h) sum to at most f(W) g(H) per sheet. The families tried are the identity, the
// ones of Fekete and Schepers (small sizes dropped, large ones taken whole; the steps of
// (k+1) x), those of Carlier, Clautiaux and Moukrim and the indicator of the sizes over half;
// each one's table is checked here (an unbounded knapsack over every size) before use, so a
// slip in a formula can only weaken the bound, never make it wrong.
namespace bounds {

struct Function
{
    std::vector<int64_t> value;   // per size 0..C; value[C] is the capacity
};

bool dualFeasible(const std::vector<int64_t> &f)
{
    const int C = int(f.size()) - 1;
    std::vector<int64_t> best(size_t(C) + 1, 0);
    for (int c = 1; c <= C; ++c)
        for (int x = 1; x <= c; ++x)
            best[size_t(c)] = std::max(best[size_t(c)], best[size_t(c - x)] + f[size_t(x)]);
    return best[size_t(C)] <= f[size_t(C)] && f[size_t(C)] > 0;
}

// The functions of capacity C worth trying for items of the given sizes.
std::vector<Function> family(int C, const std::vector<int> &sizes)
{
    std::vector<int> params;
    for (int s : sizes)
        if (s >= 1 && 2 * s <= C)
            params.push_back(s);
    std::sort(params.begin(), params.end());
    params.erase(std::unique(params.begin(), params.end()), params.end());
    std::vector<Function> out;
    auto add = [&](std::vector<int64_t> f) {
        if (dualFeasible(f))
            out.push_back({std::move(f)});
    };
    std::vector<int64_t> f(size_t(C) + 1);
    for (int x = 0; x <= C; ++x)
        f[size_t(x)] = x;
    add(f);
    for (int x = 0; x <= C; ++x)
        f[size_t(x)] = 2 * x > C ? 2 : 2 * x == C ? 1 : 0;
    add(f);
    for (int e : params) {
        for (int x = 0; x <= C; ++x)
            f[size_t(x)] = x > C - e ? C : x >= e ? x : 0;
        add(f);
        const int64_t whole = C / e;
        for (int x = 0; x <= C; ++x)
            f[size_t(x)] = 2 * x > C ? 2 * (whole - (C - x) / e) : 2 * x == C ? whole : 2 * (x / e);
        add(f);
    }
    for (int k = 1; k <= 10; ++k) {
        for (int x = 0; x <= C; ++x)
            f[size_t(x)] = (int64_t(k + 1) * x) % C == 0 ? int64_t(k) * x : (int64_t(k + 1) * x / C) * C;
        add(f);
    }
    return out;
}

int dffBound(const Instance &in, bool rotate)
{
    std::vector<int> ws, hs;
    for (const Item &it : in.items) {
        ws.push_back(it.w);
        hs.push_back(it.h);
        if (rotate) {
            ws.push_back(it.h);
            hs.push_back(it.w);
        }
    }
    const std::vector<Function> fs = family(in.W, ws), gs = family(in.H, hs);
    int best = 0;
    for (const Function &f : fs)
        for (const Function &g : gs) {
            int64_t sum = 0;
            for (const Item &it : in.items) {
                int64_t v = INT64_MAX;
                if (it.w <= in.W && it.h <= in.H)
                    v = f.value[size_t(it.w)] * g.value[size_t(it.h)];
                if (rotate && it.h <= in.W && it.w <= in.H)
                    v = std::min(v, f.value[size_t(it.h)] * g.value[size_t(it.w)]);
                sum += v == INT64_MAX ? 0 : v;
            }
            const int64_t cap = f.value.back() * g.value.back();
            best = std::max<int64_t>(best, (sum + cap - 1) / cap);
        }
    return best;
}

// Whether the sizes (largest first) go into `bins` bins of capacity C, by a depth-first
// search of at most `nodes` nodes: 1 yes, 0 no, -1 not known.
int fitsBins(const std::vector<int> &sizes, int C, int bins, int64_t nodes)
{
    std::vector<int> load(size_t(bins), 0);
    int64_t rest = 0;
    for (int s : sizes)
        rest += s;
    int64_t spent = 0;
    std::function<int(size_t, int64_t)> place = [&](size_t i, int64_t free) -> int {
        if (i == sizes.size())
            return 1;
        if (++spent > nodes)
            return -1;
        if (rest > free)
            return 0;
        const int s = sizes[i];
        bool unknown = false;
        for (int b = 0; b < bins; ++b) {
            if (load[size_t(b)] + s > C)
                continue;
            bool same = false;   // a bin loaded as an earlier one gives the same subtree
            for (int a = 0; a < b && !same; ++a)
                same = load[size_t(a)] == load[size_t(b)];
            if (same)
                continue;
            load[size_t(b)] += s;
            rest -= s;
            // A bin that cannot take even the smallest item left counts its room as lost.
            const int64_t lost = C - load[size_t(b)] < sizes.back() ? C - load[size_t(b)] : 0;
            const int r = place(i + 1, free - s - lost);
            rest += s;
            load[size_t(b)] -= s;
            if (r == 1)
                return 1;
            unknown = unknown || r < 0;
            if (spent > nodes)
                return -1;
        }
        return unknown ? -1 : 0;
    };
    return place(0, int64_t(bins) * C);
}

// With fixed orientation the items taller than half the sheet all cross its middle line
// across, so on each sheet they stand side by side: their widths are a one-dimensional bin
// packing into the sheet's width, its bound raised by a search as long as it proves that
// one bin more is needed. The same for the heights of the items wider than half the sheet.
int stripBound(const Instance &in, int from)
{
    int best = from;
    for (int across = 0; across < 2; ++across) {
        std::vector<int> sizes;
        const int C = across ? in.H : in.W;
        for (const Item &it : in.items)
            if (across ? 2 * it.w > in.W : 2 * it.h > in.H)
                sizes.push_back(across ? it.h : it.w);
        if (sizes.empty())
            continue;
        std::sort(sizes.rbegin(), sizes.rend());
        for (int bins = best; bins < int(sizes.size()); ++bins) {
            if (fitsBins(sizes, C, bins, 200000) != 0)
                break;
            best = bins + 1;
        }
    }
    return best;
}

} // namespace bounds

// A maxrects packer: every sheet keeps its maximal free rectangles; the items, largest area
// first, go each to the free rectangle of any open sheet that leaves the shortest side over
// (then the longest), a new sheet when none takes it. Its layouts need not be guillotine.
namespace maxrects {

struct Rect
{
    int x, y, w, h;
    bool contains(const Rect &o) const { return o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h; }
};

void place(std::vector<Rect> &free, const Rect &used)
{
    std::vector<Rect> next;
    for (const Rect &f : free) {
        if (used.x >= f.x + f.w || used.x + used.w <= f.x || used.y >= f.y + f.h || used.y + used.h <= f.y) {
            next.push_back(f);
            continue;
        }
        if (used.x > f.x)
            next.push_back({f.x, f.y, used.x - f.x, f.h});
        if (used.x + used.w < f.x + f.w)
            next.push_back({used.x + used.w, f.y, f.x + f.w - used.x - used.w, f.h});
        if (used.y > f.y)
            next.push_back({f.x, f.y, f.w, used.y - f.y});
        if (used.y + used.h < f.y + f.h)
            next.push_back({f.x, used.y + used.h, f.w, f.y + f.h - used.y - used.h});
    }
    free.clear();
    for (size_t i = 0; i < next.size(); ++i) {
        bool inside = false;
        for (size_t j = 0; j < next.size() && !inside; ++j)
            if (i != j && next[j].contains(next[i]) && (!next[i].contains(next[j]) || j < i))
                inside = true;
        if (!inside)
            free.push_back(next[i]);
    }
}

int run(std::vector<Item> items, int W, int H, bool rotate)
{
    std::stable_sort(items.begin(), items.end(), [](const Item &a, const Item &b) {
        const int64_t aa = int64_t(a.w) * a.h, ab = int64_t(b.w) * b.h;
        return aa != ab ? aa > ab : std::max(a.w, a.h) > std::max(b.w, b.h);
    });
    std::vector<std::vector<Rect>> sheets;
    for (const Item &it : items) {
        int bestSheet = -1;
        Rect bestRect{0, 0, 0, 0};
        int bestShort = INT_MAX, bestLong = INT_MAX;
        for (size_t s = 0; s < sheets.size(); ++s)
            for (const Rect &f : sheets[s])
                for (int t = 0; t < (rotate ? 2 : 1); ++t) {
                    const int w = t ? it.h : it.w, h = t ? it.w : it.h;
                    if (w > f.w || h > f.h)
                        continue;
                    const int a = std::min(f.w - w, f.h - h), b = std::max(f.w - w, f.h - h);
                    if (a < bestShort || (a == bestShort && b < bestLong)) {
                        bestShort = a;
                        bestLong = b;
                        bestSheet = int(s);
                        bestRect = {f.x, f.y, w, h};
                    }
                }
        if (bestSheet < 0) {
            bool turned = false;
            if (it.w > W || it.h > H) {
                if (!rotate || it.h > W || it.w > H)
                    continue;   // fits no sheet
                turned = true;
            }
            sheets.push_back({{0, 0, W, H}});
            bestSheet = int(sheets.size()) - 1;
            bestRect = {0, 0, turned ? it.h : it.w, turned ? it.w : it.h};
        }
        place(sheets[size_t(bestSheet)], bestRect);
    }
    return int(sheets.size());
}

} // namespace maxrects

struct Outcome
{
    int before = 0;
    int after = 0;
    double ms = 0;       // the run with the search
    int steps = 0;       // search steps run
    qint64 spent = 0;    // search effort spent
    qint64 budget = 0;   // search effort allowed
    bool capped = false; // ended by the time bound
};

int sheetsUsed(const CuttingResult &r)
{
    QSet<int> used;
    for (const PiecePlacement &p : r.placements)
        used.insert(p.sheet);
    return used.size();
}

Outcome nest(const QVector<SheetRow> &sheets, const QVector<PartRow> &parts, int kerf, int partCount)
{
    Outcome o;
    const quint32 seed = 20261229u;
    {
        CuttingEngine e(2, 0, seed);
        e.setCutWidthLookup([kerf](int) { return kerf; });
        e.setThreadCount(1);
        e.setSearchEffort(0);
        CuttingResult r;
        e.run(sheets, parts, r);
        o.before = sheetsUsed(r);
    }
    CuttingEngine e(2, 0, seed);
    e.setCutWidthLookup([kerf](int) { return kerf; });
    e.setThreadCount(1);
    CuttingResult r;
    QElapsedTimer timer;
    timer.start();
    e.run(sheets, parts, r);
    o.ms = double(timer.nsecsElapsed()) / 1e6;
    o.after = sheetsUsed(r);
    o.steps = e.searchStepsRun(0);
    o.spent = e.searchEffortSpent(0);
    o.budget = CuttingEngine::searchEffort(partCount);
    o.capped = o.spent < o.budget && o.ms >= double(CuttingEngine::searchMsCap(partCount));
    if (r.placements.size() != r.pieces.size())
        o.after = -1;   // never expected: every part fits an empty sheet
    return o;
}

void parallel(int count, int threads, const std::function<void(int)> &work)
{
    std::atomic<int> next(0);
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            for (int k = next++; k < count; k = next++)
                work(k);
        });
    for (std::thread &t : pool)
        t.join();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                    : QCoreApplication::applicationDirPath() + QStringLiteral("/nesting-jobs");
    const int threads = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 4;
    const QString only = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    const bool classes = only != QLatin1String("jobs"), nesting = only != QLatin1String("bounds");
    static const char *const names[10] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X"};

    std::vector<Instance> instances;
    for (int cls = 1; cls <= 10; ++cls)
        for (int n = 20; n <= 100; n += 20)
            for (int k = 1; k <= 10; ++k)
                instances.push_back(makeInstance(cls, n, k));

    out << "Ten classes, " << instances.size() << " instances each way, " << threads
        << " jobs side by side; sheets summed per class\n";
    for (int rotate = 1; rotate >= 0 && classes; --rotate) {
        std::vector<Outcome> outcomes(instances.size());
        std::vector<int> packer(instances.size()), bound(instances.size()), stronger(instances.size()),
            strongest(instances.size());
        parallel(int(instances.size()), threads, [&](int k) {
            const Instance &in = instances[size_t(k)];
            QVector<PartRow> rows;
            for (const Item &it : in.items) {
                PartRow row;
                row.X = it.w;
                row.Y = it.h;
                row.count = 1;
                row.rotate = rotate;
                rows.append(row);
            }
            SheetRow sheet;
            sheet.X = in.W;
            sheet.Y = in.H;
            sheet.count = in.n;
            if (nesting)
                outcomes[size_t(k)] = nest({sheet}, rows, 0, in.n);
            packer[size_t(k)] = maxrects::run(in.items, in.W, in.H, rotate != 0);
            bound[size_t(k)] = lowerBound(in);
            stronger[size_t(k)] = std::max(strongerBound(in, rotate != 0), marginBound(in, rotate != 0));
            const int dff = std::max(stronger[size_t(k)], bounds::dffBound(in, rotate != 0));
            strongest[size_t(k)] = rotate ? dff : bounds::stripBound(in, dff);
        });
        out << "\n" << (rotate ? "Rotation allowed" : "Fixed orientation") << "\n";
        out << qSetFieldWidth(7) << Qt::left << "class" << Qt::right << "bound" << "maxrx" << "before" << "after"
            << "aft/bd" << "bef/bd" << "worse" << "bound+" << "aft/b+" << "bound2" << "aft/b2" << "opt" << "optbef"
            << qSetFieldWidth(9) << "ms mean" << "ms max" << qSetFieldWidth(7)
            << "capped" << qSetFieldWidth(0) << "\n";
        int tb = 0, tm = 0, tbefore = 0, tafter = 0, tworse = 0, tcapped = 0, tbad = 0, ts = 0, atBound = 0, t2 = 0, topt = 0,
            toptBefore = 0;
        QStringList worseOnes, aboveLayout;   // the second never expected: a bound is wrong
        double tms = 0, tmax = 0;
        for (int cls = 1; cls <= 10; ++cls) {
            int b = 0, m = 0, before = 0, after = 0, worse = 0, capped = 0, count = 0, sb = 0, s2 = 0, opt = 0, optBefore = 0;
            double ms = 0, msMax = 0;
            for (size_t k = 0; k < instances.size(); ++k) {
                if (instances[k].cls != cls)
                    continue;
                const Outcome &o = outcomes[k];
                b += bound[k];
                m += packer[k];
                before += o.before;
                after += o.after;
                worse += o.after > packer[k] ? 1 : 0;
                if (o.after > packer[k])
                    worseOnes << QStringLiteral("%1 n=%2 #%3").arg(names[cls - 1]).arg(instances[k].n).arg(k % 10 + 1);
                sb += stronger[k];
                atBound += o.after == stronger[k] ? 1 : 0;
                s2 += strongest[k];
                opt += o.after == strongest[k] ? 1 : 0;
                optBefore += o.before == strongest[k] ? 1 : 0;
                if (strongest[k] > packer[k] || (nesting && strongest[k] > o.after))
                    aboveLayout << QStringLiteral("%1 n=%2 #%3").arg(names[cls - 1]).arg(instances[k].n).arg(k % 10 + 1);
                tbad += o.after < 0 ? 1 : 0;
                capped += o.capped ? 1 : 0;
                ms += o.ms;
                msMax = std::max(msMax, o.ms);
                ++count;
            }
            out << qSetFieldWidth(7) << Qt::left << names[cls - 1] << Qt::right << b << m << before << after
                << QString::number(double(after) / b, 'f', 3) << QString::number(double(before) / b, 'f', 3) << worse << sb
                << QString::number(double(after) / sb, 'f', 3) << s2 << QString::number(double(after) / s2, 'f', 3) << opt
                << optBefore << qSetFieldWidth(9) << QString::number(ms / count, 'f', 1) << QString::number(msMax, 'f', 1)
                << qSetFieldWidth(7) << capped << qSetFieldWidth(0) << "\n";
            tb += b;
            tm += m;
            tbefore += before;
            tafter += after;
            tworse += worse;
            ts += sb;
            t2 += s2;
            topt += opt;
            toptBefore += optBefore;
            tcapped += capped;
            tms += ms;
            tmax = std::max(tmax, msMax);
        }
        out << qSetFieldWidth(7) << Qt::left << "all" << Qt::right << tb << tm << tbefore << tafter
            << QString::number(double(tafter) / tb, 'f', 3) << QString::number(double(tbefore) / tb, 'f', 3) << tworse << ts
            << QString::number(double(tafter) / ts, 'f', 3) << t2 << QString::number(double(tafter) / t2, 'f', 3) << topt
            << toptBefore << qSetFieldWidth(9) << QString::number(tms / double(instances.size()), 'f', 1)
            << QString::number(tmax, 'f', 1) << qSetFieldWidth(7) << tcapped << qSetFieldWidth(0) << "\n";
        out << "after vs before: " << QString::number(100.0 * (tbefore - tafter) / tbefore, 'f', 2)
            << " % fewer sheets; instances at bound+ (no fewer sheets possible): " << atBound
            << ", at bound2 (the best bound, proven optimal): " << topt << " after, " << toptBefore << " before";
        if (tbad > 0)
            out << "; runs leaving parts unplaced: " << tbad;
        out << "\n";
        if (!aboveLayout.isEmpty())
            out << "bound2 above a layout found (a wrong bound): " << aboveLayout.join(QStringLiteral(", ")) << "\n";
        if (!worseOnes.isEmpty())
            out << "worse than maxrects: " << worseOnes.join(QStringLiteral(", ")) << "\n";
        out.flush();
    }

    if (!nesting)
        return 0;
    QStringList files = QDir(folder).entryList({QStringLiteral("job-*-*.txt")}, QDir::Files);
    std::vector<nestingbench::Job> jobs;
    for (const QString &name : files) {
        nestingbench::Job job;
        job.name = QFileInfo(name).completeBaseName();
        if (nestingbench::readJob(folder + QLatin1Char('/') + name, job))
            jobs.push_back(job);
    }
    std::sort(jobs.begin(), jobs.end(), [](const nestingbench::Job &a, const nestingbench::Job &b) {
        return a.parts != b.parts ? a.parts < b.parts : a.name < b.name;
    });
    if (jobs.empty()) {
        out << "\nNo furniture job files (job-N-S.txt) in " << folder << "\n";
        return 0;
    }
    std::vector<Outcome> outcomes(jobs.size());
    parallel(int(jobs.size()), threads, [&](int k) {
        const nestingbench::Job &job = jobs[size_t(k)];
        outcomes[size_t(k)] = nest(job.sheets, job.rows, job.kerf, job.parts);
    });
    out << "\nFurniture jobs\n";
    out << qSetFieldWidth(12) << Qt::left << "job" << qSetFieldWidth(7) << Qt::right << "parts" << "bound"
        << "before" << "after" << qSetFieldWidth(9) << "ms" << "cap ms" << "steps" << qSetFieldWidth(12) << "effort" << "budget" << qSetFieldWidth(0)
        << "\n";
    int tb = 0, tbefore = 0, tafter = 0, more = 0;
    for (size_t k = 0; k < jobs.size(); ++k) {
        const nestingbench::Job &job = jobs[k];
        const Outcome &o = outcomes[k];
        out << qSetFieldWidth(12) << Qt::left << job.name << qSetFieldWidth(7) << Qt::right << job.parts << job.lowerBound
            << o.before << o.after << qSetFieldWidth(9) << QString::number(o.ms, 'f', 0)
            << CuttingEngine::searchMsCap(job.parts) << o.steps << qSetFieldWidth(12) << o.spent << o.budget
            << qSetFieldWidth(0)
            << (o.capped ? "  capped" : "") << "\n";
        tb += job.lowerBound;
        tbefore += o.before;
        tafter += o.after;
        more += o.after > o.before ? 1 : 0;
    }
    out << "sum: bound " << tb << ", before " << tbefore << ", after " << tafter << ", jobs with more sheets after: "
        << more << "\n";
    return 0;
}
