#include "cutting/core/sheetsearch.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>

namespace cutting {

bool SearchScore::betterThan(const SearchScore &o) const
{
    if (unplaced != o.unplaced)
        return unplaced < o.unplaced;
    if (sheets != o.sheets)
        return sheets < o.sheets;
    return leastArea < o.leastArea;
}

SheetSearch::SheetSearch(const std::vector<PackShape> &shapes, std::vector<SearchSheet> sheets, int firstCut,
                         uint32_t seed)
    : m_shapes(shapes), m_sheets(std::move(sheets)), m_firstCut(firstCut),
      m_state(0x853c49e6748fea9bull ^ (uint64_t(seed) << 17) ^ seed)
{
    m_layouts.resize(m_sheets.size());
}

uint32_t SheetSearch::draw()
{
    // splitmix64: the same numbers on every machine and library.
    uint64_t z = (m_state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return uint32_t((z ^ (z >> 31)) >> 32);
}

SearchScore SheetSearch::score() const
{
    SearchScore s;
    for (int c : m_unplaced)
        s.unplaced += c;
    s.leastArea = INT64_MAX;
    for (const SheetLayout &l : m_layouts)
        if (!l.parts.empty()) {
            ++s.sheets;
            s.leastArea = std::min(s.leastArea, l.area);
        }
    if (s.sheets == 0)
        s.leastArea = 0;
    return s;
}


PackVariant SheetSearch::drawVariant(const std::vector<int> &counts, const SearchSheet &s)
{
    PackVariant v;
    v.rects = draw() % 2u ? RectPick::Latest : RectPick::Smallest;
    const uint32_t pick = draw() % 4u;
    v.parts = pick == 3 ? PartPick::Area : pick == 2 ? PartPick::LongSide : PartPick::ShortSide;
    v.firstCut = m_firstCut;
    if (draw() % 3u == 0)
        v.tolerance = int(int64_t(std::min(s.w, s.h)) * int64_t(draw() % 4u) / 100);
    if (draw() % 2u == 0) {
        v.weight.assign(m_shapes.size(), 1.0f);
        for (size_t k = 0; k < m_shapes.size(); ++k)
            if (counts[k] > 0)
                v.weight[k] = 0.7f + 0.6f * float(draw() % 1000u) / 1000.0f;
    }
    return v;
}

void SheetSearch::intoOffcuts(std::vector<int> &counts, std::vector<int> targets,
                              std::vector<std::pair<int, SheetLayout>> &changed, const PackVariant &v, int rule,
                              bool openSheets)
{
    // The parts, largest first (as the variant weighs them), each into the offcut that
    // leaves the least over along its shorter side; the offcut is split as the filler splits.
    m_order.clear();
    for (size_t k = 0; k < counts.size(); ++k)
        if (counts[k] > 0)
            m_order.push_back(int(k));
    if (m_order.empty() || (targets.empty() && !openSheets))
        return;
    auto weighed = [&](int k) {
        const double a = double(m_shapes[size_t(k)].w) * m_shapes[size_t(k)].h;
        return v.weight.empty() ? a : a * v.weight[size_t(k)];
    };
    std::sort(m_order.begin(), m_order.end(), [&](int a, int b) {
        const double wa = weighed(a), wb = weighed(b);
        return wa != wb ? wa > wb : a < b;
    });
    auto layoutOf = [&](int at) -> SheetLayout & {
        for (auto &c : changed)
            if (c.first == at)
                return c.second;
        changed.emplace_back(at, m_layouts[size_t(at)]);
        return changed.back().second;
    };
    for (int k : m_order) {
        const PackShape &sh = m_shapes[size_t(k)];
        while (counts[size_t(k)] > 0) {
            int bestAt = -1;
            size_t bestRect = 0;
            bool bestTurned = false;
            int64_t bestShort = INT64_MAX, bestLong = INT64_MAX;
            for (int at : targets) {
                const SheetLayout *l = &m_layouts[size_t(at)];
                for (const auto &c : changed)
                    if (c.first == at)
                        l = &c.second;
                m_scanned += int64_t(l->offcuts.size());
                for (size_t i = 0; i < l->offcuts.size(); ++i) {
                    const PackRect &r = l->offcuts[i];
                    for (int t = 0; t < 2; ++t) {
                        if (t == 1 && (!sh.rotatable || sh.w == sh.h))
                            break;
                        const int w = t ? sh.h : sh.w, h = t ? sh.w : sh.h;
                        if (w > r.w || h > r.h)
                            continue;
                        const int64_t a = std::min(r.w - w, r.h - h), b = std::max(r.w - w, r.h - h);
                        if (a < bestShort || (a == bestShort && b < bestLong)) {
                            bestShort = a;
                            bestLong = b;
                            bestAt = at;
                            bestRect = i;
                            bestTurned = t == 1;
                        }
                    }
                }
            }
            if (bestAt < 0 && openSheets) {
                // The next sheet not yet used that takes the part, laid in its corner.
                for (int at = 0; at < int(m_sheets.size()) && bestAt < 0; ++at) {
                    const SearchSheet &s = m_sheets[size_t(at)];
                    if (std::find(targets.begin(), targets.end(), at) != targets.end())
                        continue;
                    for (int t = 0; t < 2 && bestAt < 0; ++t) {
                        if (t == 1 && (!sh.rotatable || sh.w == sh.h))
                            break;
                        if ((t ? sh.h : sh.w) <= s.w && (t ? sh.w : sh.h) <= s.h) {
                            bestAt = at;
                            bestTurned = t == 1;
                        }
                    }
                }
                if (bestAt >= 0) {
                    targets.push_back(bestAt);
                    SheetLayout &fresh = layoutOf(bestAt);
                    fresh = SheetLayout();
                    fresh.offcuts.push_back({0, 0, m_sheets[size_t(bestAt)].w, m_sheets[size_t(bestAt)].h});
                    bestRect = 0;
                }
            }
            if (bestAt < 0)
                break;   // no offcut takes this shape
            SheetLayout &l = layoutOf(bestAt);
            const PackRect r = l.offcuts[bestRect];
            l.offcuts[bestRect] = l.offcuts.back();
            l.offcuts.pop_back();
            const int w = bestTurned ? sh.h : sh.w, h = bestTurned ? sh.w : sh.h;
            --counts[size_t(k)];
            const SearchSheet &s = m_sheets[size_t(bestAt)];
            layInCorner(l, l.offcuts, r, {k, r.x, r.y, bestTurned}, w, h,
                        cutAlongXFirst(m_firstCut, rule, r, w, h, s.w, s.h));
        }
    }
}

void SheetSearch::buildAnew(std::vector<int> &open, int64_t &spent)
{
    // A start of another kind beside the passes': the parts one by one, largest first, each
    // into the offcut of any sheet so far that leaves the least over, a new sheet when none
    // takes it; with every split rule, and with the parts' order shaken. Kept when better.
    constexpr int kLargest = 1000;   // beyond, a part looks at too many offcuts
    int parts = 0;
    for (int c : m_total)
        parts += c;
    if (parts > kLargest)
        return;
    std::vector<std::pair<int, SheetLayout>> changed;
    std::vector<int> left;
    for (int round = 0; round < 2 * SplitRuleCount; ++round) {
        PackVariant v;
        if (round >= SplitRuleCount) {
            v.weight.assign(m_shapes.size(), 1.0f);
            for (float &w : v.weight)
                w = 0.8f + 0.4f * float(draw() % 1000u) / 1000.0f;
        }
        left = m_total;
        changed.clear();
        m_scanned = 0;
        intoOffcuts(left, {}, changed, v, round % SplitRuleCount, true);
        spent += m_scanned;
        SearchScore built;
        built.leastArea = INT64_MAX;
        for (int c : left)
            built.unplaced += c;
        for (const auto &c : changed)
            if (!c.second.parts.empty()) {
                ++built.sheets;
                built.leastArea = std::min(built.leastArea, c.second.area);
            }
        if (!built.betterThan(score()))
            continue;
        m_layouts.assign(m_sheets.size(), SheetLayout());
        open.clear();
        for (auto &c : changed) {
            open.push_back(c.first);
            m_layouts[size_t(c.first)] = std::move(c.second);
        }
        std::sort(open.begin(), open.end());
        m_unplaced = left;
    }
}

void SheetSearch::poolOf(const std::vector<int> &chosen, std::vector<int> &counts, int64_t &parts, int64_t &shapes) const
{
    for (int at : chosen)
        for (const PackPart &p : m_layouts[size_t(at)].parts)
            ++counts[size_t(p.shape)];
    for (int c : counts)
        if (c > 0) {
            parts += c;
            ++shapes;
        }
}

void SheetSearch::drawSheets(const std::vector<int> &open, size_t take, std::vector<int> &chosen)
{
    while (chosen.size() < take) {
        int pick = open[draw() % open.size()];
        if (draw() % 2u == 0) {
            const int rival = open[draw() % open.size()];
            if (m_layouts[size_t(rival)].area < m_layouts[size_t(pick)].area)
                pick = rival;
        }
        if (std::find(chosen.begin(), chosen.end(), pick) == chosen.end())
            chosen.push_back(pick);
    }
}

void SheetSearch::drawOthers(const std::vector<int> &open, const std::vector<int> &chosen, std::vector<int> &others)
{
    constexpr size_t kOffcutSheets = 24;   // the other sheets whose offcuts a step looks at
    others.clear();
    for (int at : open)
        if (std::find(chosen.begin(), chosen.end(), at) == chosen.end())
            others.push_back(at);
    for (size_t i = others.size(); i > kOffcutSheets; --i)
        std::swap(others[i - 1], others[draw() % i]);
    if (others.size() > kOffcutSheets)
        others.resize(kOffcutSheets);
}

void SheetSearch::fillFullest(std::vector<int> &counts, const SearchSheet &s, const PackVariant &first, int tries,
                              const std::atomic<bool> *stop, SheetLayout &out)
{
    // Beside the filler's own start (the part fitting the sheet best), every other try may
    // start from a part drawn from the pool, the larger likelier, laid in the corner; the
    // two pieces its cuts leave are filled as regions of their own.
    for (int t = 0; t < tries; ++t) {
        const PackVariant v = t == 0 ? first : drawVariant(counts, s);
        SheetFiller filler(m_shapes, v);
        filler.setStopFlag(stop);
        m_trialCounts = counts;
        int seed = -1;
        bool turned = false;
        if (t % 2 == 1) {
            m_order.clear();
            for (size_t k = 0; k < counts.size(); ++k)
                if (counts[k] > 0)
                    m_order.push_back(int(k));
            if (!m_order.empty()) {
                seed = m_order[draw() % m_order.size()];
                const int rival = m_order[draw() % m_order.size()];
                const auto area = [&](int k) { return int64_t(m_shapes[size_t(k)].w) * m_shapes[size_t(k)].h; };
                if (area(rival) > area(seed))
                    seed = rival;
                const PackShape &sh = m_shapes[size_t(seed)];
                turned = sh.rotatable && draw() % 2u == 0;
                for (int k = 0; k < 2; ++k, turned = sh.rotatable && !turned)
                    if ((turned ? sh.h : sh.w) <= s.w && (turned ? sh.w : sh.h) <= s.h)
                        break;
                if ((turned ? sh.h : sh.w) > s.w || (turned ? sh.w : sh.h) > s.h)
                    seed = -1;   // fits the sheet neither way
            }
        }
        if (seed >= 0) {
            const PackShape &sh = m_shapes[size_t(seed)];
            const int w = turned ? sh.h : sh.w, h = turned ? sh.w : sh.h;
            const PackRect whole{0, 0, s.w, s.h};
            m_trial = SheetLayout();
            m_pieces.clear();
            --m_trialCounts[size_t(seed)];
            layInCorner(m_trial, m_pieces, whole, {seed, 0, 0, turned}, w, h,
                        cutAlongXFirst(m_firstCut, int(draw() % uint32_t(SplitRuleCount)), whole, w, h, s.w, s.h));
            for (const PackRect &r : m_pieces) {
                if (!filler.fill(m_trialCounts, r.w, r.h, m_piece)) {
                    m_trial.offcuts.push_back(r);
                    continue;
                }
                for (PackPart p : m_piece.parts) {
                    p.x += r.x;
                    p.y += r.y;
                    m_trial.parts.push_back(p);
                }
                for (PackRect o : m_piece.offcuts) {
                    o.x += r.x;
                    o.y += r.y;
                    m_trial.offcuts.push_back(o);
                }
                m_trial.area += m_piece.area;
            }
        } else if (!filler.fill(m_trialCounts, s.w, s.h, m_trial)) {
            m_trial.offcuts.assign(1, PackRect{0, 0, s.w, s.h});   // all of it free
        }
        if (t == 0 || m_trial.area > out.area) {
            std::swap(out, m_trial);
            std::swap(m_bestCounts, m_trialCounts);
        }
    }
    counts.swap(m_bestCounts);
}

void SheetSearch::polishStep(std::vector<int> &open, int64_t &spent, const std::atomic<bool> *stop)
{
    // A few sheets, the least-filled one half the time, the emptier likelier; their parts
    // are laid again, the fuller sheets first and each as full as some variants make it,
    // the rest into the other sheets' offcuts and then onto the emptiest drawn sheet. Kept
    // when every part is placed and the sum of the squared sheet areas is no smaller: the
    // parts then gather on fewer sheets.
    if (open.size() < 2)
        return;
    std::vector<int> chosen;
    if (draw() % 2u == 0)
        chosen.push_back(*std::min_element(open.begin(), open.end(), [&](int a, int b) {
            return m_layouts[size_t(a)].area < m_layouts[size_t(b)].area;
        }));
    const int take = std::min<int>(int(open.size()), 2 + int(draw() % 2u));
    drawSheets(open, size_t(take), chosen);
    std::sort(chosen.begin(), chosen.end(), [&](int a, int b) {
        const int64_t aa = m_layouts[size_t(a)].area, ab = m_layouts[size_t(b)].area;
        return aa != ab ? aa > ab : a < b;
    });
    std::vector<int> counts(m_shapes.size(), 0);
    double before = 0;
    for (int at : chosen)
        before += double(m_layouts[size_t(at)].area) * double(m_layouts[size_t(at)].area);
    int64_t poolParts = 0, poolShapes = 0;
    poolOf(chosen, counts, poolParts, poolShapes);
    constexpr int kTries = 4;
    std::vector<SheetLayout> refilled(chosen.size());
    auto fill = [&](size_t i, int tries) {
        const SearchSheet &s = m_sheets[size_t(chosen[i])];
        fillFullest(counts, s, drawVariant(counts, s), tries, stop, refilled[i]);
        spent += poolParts * (poolShapes + 24) * tries * SplitRuleCount;
    };
    for (size_t i = 0; i + 1 < chosen.size(); ++i)
        fill(i, kTries);
    std::vector<int> others;
    drawOthers(open, chosen, others);
    std::vector<std::pair<int, SheetLayout>> changed;
    PackVariant v = drawVariant(counts, m_sheets[size_t(chosen.back())]);
    m_scanned = 0;
    intoOffcuts(counts, others, changed, v, int(draw() % uint32_t(SplitRuleCount)));
    spent += m_scanned + int64_t(m_shapes.size()) + int64_t(open.size());
    fill(chosen.size() - 1, 1);
    if (stop && stop->load(std::memory_order_relaxed))
        return;
    for (int c : counts)
        if (c > 0)
            return;   // not every part placed again
    double after = 0;
    for (const SheetLayout &l : refilled)
        after += double(l.area) * double(l.area);
    for (const auto &c : changed) {
        const double a0 = double(m_layouts[size_t(c.first)].area), a1 = double(c.second.area);
        after += a1 * a1 - a0 * a0;
    }
    if (after < before)
        return;
    for (size_t i = 0; i < chosen.size(); ++i)
        std::swap(m_layouts[size_t(chosen[i])], refilled[i]);
    for (auto &c : changed)
        std::swap(m_layouts[size_t(c.first)], c.second);
    for (int at : chosen)
        if (m_layouts[size_t(at)].parts.empty()) {
            m_layouts[size_t(at)] = SheetLayout();
            open.erase(std::find(open.begin(), open.end(), at));
        }
}

int SheetSearch::sheetsBound() const
{
    // Every sheet takes at most the largest region's area; and parts larger than half a
    // region both ways, however they are turned, never share one (on sheets of one size).
    int64_t area = 0;
    int64_t largest = 0;
    bool oneSize = true;
    for (const SearchSheet &s : m_sheets) {
        largest = std::max(largest, int64_t(s.w) * s.h);
        oneSize = oneSize && s.w == m_sheets.front().w && s.h == m_sheets.front().h;
    }
    if (largest <= 0)
        return 0;
    int large = 0;
    for (size_t k = 0; k < m_shapes.size(); ++k) {
        const PackShape &sh = m_shapes[k];
        const int count = m_total[k];
        area += int64_t(sh.w) * sh.h * count;
        if (!oneSize || count == 0)
            continue;
        const int W = m_sheets.front().w, H = m_sheets.front().h;
        bool alone = 2 * int64_t(sh.w) > W && 2 * int64_t(sh.h) > H;
        if (sh.rotatable)
            alone = alone && 2 * int64_t(sh.h) > W && 2 * int64_t(sh.w) > H;
        if (alone)
            large += count;
    }
    return std::max<int64_t>(large, (area + largest - 1) / largest);
}

void SheetSearch::run(std::vector<std::pair<int, SheetLayout>> &layouts, std::vector<int> &unplaced, int64_t effort,
                      int64_t msCap, const std::atomic<bool> *stop, const std::function<void(float)> &progress)
{
    m_stepsRun = 0;
    m_unplaced = unplaced;
    m_total = unplaced;
    for (auto &entry : layouts) {
        for (const PackPart &p : entry.second.parts)
            ++m_total[size_t(p.shape)];
        for (size_t at = 0; at < m_sheets.size(); ++at)
            if (m_sheets[at].index == entry.first) {
                m_layouts[at] = std::move(entry.second);
                break;
            }
    }
    const int bound = sheetsBound();

    // The open sheets: those of the layout being searched. Once every part lies on them the
    // layout is kept as the best, and the least-filled open sheet is closed, its parts
    // left to place on the others.
    std::vector<int> open;
    for (int at = 0; at < int(m_layouts.size()); ++at)
        if (!m_layouts[size_t(at)].parts.empty())
            open.push_back(at);
    auto costOf = [this](const std::vector<int> &left) {
        // Unplaced area, the larger parts weighing more: they are the harder to place.
        double cost = 0;
        for (size_t k = 0; k < left.size(); ++k)
            if (left[k] > 0) {
                const double a = double(m_shapes[k].w) * double(m_shapes[k].h);
                cost += double(left[k]) * a * std::sqrt(a);
            }
        return cost;
    };
    int64_t spent = 0;
    buildAnew(open, spent);
    SearchScore best = score();
    std::vector<std::pair<int, SheetLayout>> bestLayouts;   // position, layout
    std::vector<int> bestUnplaced;
    auto keepBest = [&] {
        best = score();
        bestLayouts.clear();
        for (int at : open)
            if (!m_layouts[size_t(at)].parts.empty())
                bestLayouts.emplace_back(at, m_layouts[size_t(at)]);
        bestUnplaced = m_unplaced;
    };
    keepBest();

    constexpr int kHistory = 40;   // late acceptance: a step may end no worse than this many steps ago
    // Steps without getting nearer before another sheet is closed: the more sheets, the
    // longer a step takes to reach the one that matters.
    const int patience = std::max(1000, 200 * int(open.size()));
    std::vector<double> history;
    double cost = costOf(m_unplaced);
    history.assign(kHistory, cost);

    // Closing a sheet: the rank-th least filled of the open ones (ranks beyond wrap around).
    int closing = 0;
    // Steps that move parts from the emptier sheets to the fuller ones of a layout placing
    // every part, before its least-filled sheet is closed: the emptier it is then, the less
    // the other sheets must take.
    const int polishSteps = std::max(200, 40 * int(open.size()));
    int polishLeft = 0;
    int lastGain = 0;
    double phaseLeast = 0;
    int step = 0;
    auto closeSheet = [&](int rank) {
        if (open.size() <= 1)
            return false;
        std::vector<int> byArea = open;
        std::stable_sort(byArea.begin(), byArea.end(),
                         [&](int a, int b) { return m_layouts[size_t(a)].area < m_layouts[size_t(b)].area; });
        const int shut = byArea[size_t(rank) % byArea.size()];
        for (const PackPart &p : m_layouts[size_t(shut)].parts)
            ++m_unplaced[size_t(p.shape)];
        m_layouts[size_t(shut)] = SheetLayout();
        open.erase(std::find(open.begin(), open.end(), shut));
        cost = costOf(m_unplaced);
        history.assign(kHistory, cost);
        phaseLeast = cost;
        lastGain = step;
        return true;
    };
    const auto start = std::chrono::steady_clock::now();
    auto stopped = [&] { return stop && stop->load(std::memory_order_relaxed); };
    std::vector<int> chosen;
    std::vector<int> counts;
    std::vector<SheetLayout> refilled;
    constexpr int kFullestTries = 6;
    std::vector<int> others;
    std::vector<std::pair<int, SheetLayout>> changed;
    int shown = -1;
    for (; spent < effort; ++step) {
        if (stopped())
            break;
        if ((step & 7) == 0 && msCap >= 0
            && std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count()
                   >= msCap)
            break;
        const int done = int(100 * spent / effort);
        if (progress && done != shown) {
            shown = done;
            progress(float(done) / 100.0f);
        }

        if (cost == 0) {
            // Every part placed: as good as the best, or better; then one sheet fewer.
            if (score().betterThan(best)) {
                keepBest();
                closing = 0;
                polishLeft = polishSteps;
            }
            if (best.sheets <= std::max(1, bound))
                break;   // no layout can do with fewer sheets
            if (polishLeft > 0) {
                --polishLeft;
                ++m_stepsRun;
                polishStep(open, spent, stop);
                continue;
            }
            if (!closeSheet(closing))
                break;
        } else if (step - lastGain > patience) {
            // Long without getting nearer: back to the best layout, closing another of its
            // less filled sheets this time.
            m_layouts.assign(m_sheets.size(), SheetLayout());
            open.clear();
            for (const auto &b : bestLayouts) {
                open.push_back(b.first);
                m_layouts[size_t(b.first)] = b.second;
            }
            m_unplaced = bestUnplaced;
            if (!closeSheet(++closing))
                break;
        }
        ++m_stepsRun;

        // The sheets to fill anew from their parts and the unplaced ones; the emptier a
        // sheet, the likelier it is drawn.
        chosen.clear();
        const int take = std::min<int>(int(open.size()), 1 + int(draw() % 3u));
        drawSheets(open, size_t(take), chosen);

        counts = m_unplaced;
        // What the step costs, in about the machine's work: the filler weighs every free shape
        // for every rectangle it cuts; the offcuts are counted as they are looked at.
        int64_t poolParts = 0, poolShapes = 0;
        poolOf(chosen, counts, poolParts, poolShapes);
        spent += int64_t(m_shapes.size()) + int64_t(open.size())
                 + poolParts * poolShapes * int64_t(chosen.size()) * SplitRuleCount;
        m_scanned = 0;

        const PackVariant v = drawVariant(counts, m_sheets[size_t(chosen.front())]);
        // The pool goes into the offcuts the other sheets left, before or after the drawn
        // sheets are filled anew.
        drawOthers(open, chosen, others);
        const bool offcutsFirst = draw() % 2u == 0;
        const int rule = int(draw() % uint32_t(SplitRuleCount));
        changed.clear();
        if (offcutsFirst)
            intoOffcuts(counts, others, changed, v, rule);
        refilled.resize(chosen.size());
        // Now and then each drawn sheet is filled as full as some variants can, the others
        // drawn afresh: the fuller the sheets, the less is left for the offcuts.
        const int tries = draw() % 2u ? 1 : kFullestTries;
        for (size_t i = 0; i < chosen.size(); ++i) {
            const SearchSheet &s = m_sheets[size_t(chosen[i])];
            fillFullest(counts, s, v, tries, stop, refilled[i]);
            if (tries > 1)
                spent += poolParts * (poolShapes + 24) * (tries - 1) * SplitRuleCount;
        }
        if (stopped())
            break;   // the fill ended half-way: not a layout
        if (!offcutsFirst)
            intoOffcuts(counts, others, changed, v, rule);

        spent += m_scanned;
        const double next = costOf(counts);
        double &late = history[size_t(step % kHistory)];
        if (next <= cost || next <= late) {
            for (size_t i = 0; i < chosen.size(); ++i)
                std::swap(m_layouts[size_t(chosen[i])], refilled[i]);
            for (auto &c : changed)
                std::swap(m_layouts[size_t(c.first)], c.second);
            m_unplaced = counts;
            cost = next;
            if (cost < phaseLeast) {
                phaseLeast = cost;
                lastGain = step;
                // Too few sheets for every part: each part more placed is a better layout.
                if (best.unplaced > 0 && score().betterThan(best))
                    keepBest();
            }
        }
        late = cost;
    }
    if (cost == 0 && score().betterThan(best))
        keepBest();

    m_spent = spent;
    layouts = std::move(bestLayouts);
    for (auto &entry : layouts)
        entry.first = m_sheets[size_t(entry.first)].index;
    std::sort(layouts.begin(), layouts.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    unplaced = bestUnplaced;
    m_layouts.assign(m_sheets.size(), SheetLayout());
}

} // namespace cutting
