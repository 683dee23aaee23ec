/*
 * Fills one sheet with rectangular parts by guillotine cuts, trying several split rules and
 * keeping the layout with the largest part area. fill runs fillWith once for each rule enabled in
 * the variant; fillWith takes free rectangles from a stack, asks choose for the best part, and
 * lets layInCorner place it and push the two leftovers back. Rectangles that can take no part
 * become offcuts. Sizes are used as given, with no kerf added here. The working buffers are
 * members shared between these methods, so fill must prepare them before choose or fillWith runs.
 */
#include "cutting/core/sheetfiller.h"

#include <algorithm>
#include <climits>

namespace cutting {

bool cutAlongXFirst(int firstCut, int rule, const PackRect &r, int w, int h, int W, int H)
{
    // A firstCut of 1 or 2 overrides the rule only while the rectangle still spans the whole sheet
    // in that direction. With 1, the strip left below a part is again full width, so the sheet
    // keeps being divided into full-width strips.
    if (firstCut == 1 && r.x == 0 && r.w == W)
        return true;
    if (firstCut == 2 && r.y == 0 && r.h == H)
        return false;
    const int64_t lw = r.w - w;
    const int64_t lh = r.h - h;
    switch (rule) {
    case ShorterLeftover: return lw <= lh;
    case LongerLeftover: return lw > lh;
    // Compares the two leftovers without the corner area they compete for. For 400 x 300 in 1000 x
    // 600 that is 400 * 300 = 120000 below against 600 * 300 = 180000 to the right, so
    // SmallerPiece returns false and the corner goes to the right-hand piece. The 64-bit products
    // avoid overflow.
    case SmallerPiece: return int64_t(w) * lh > lw * int64_t(h);
    case LargerPiece: return int64_t(w) * lh <= lw * int64_t(h);
    case ShorterSide: return r.w <= r.h;
    default: return r.w > r.h;
    }
}

bool PackVariant::operator==(const PackVariant &o) const
{
    return rects == o.rects && parts == o.parts && splitRules == o.splitRules && tolerance == o.tolerance
           && firstCut == o.firstCut && weight == o.weight;
}

SheetFiller::SheetFiller(const std::vector<PackShape> &shapes, const PackVariant &variant)
    : m_shapes(shapes), m_variant(variant)
{
}

bool SheetFiller::fill(std::vector<int> &remaining, int w, int h, SheetLayout &out)
{
    out.parts.clear();
    out.offcuts.clear();
    out.area = 0;
    m_active.clear();
    m_minW = m_minH = INT_MAX;
    for (int s = 0; s < int(m_shapes.size()); ++s) {
        if (remaining[s] <= 0)
            continue;
        m_active.push_back(s);
        const PackShape &sh = m_shapes[s];
        const int shortSide = std::min(sh.w, sh.h);
        // A rotatable part may lie either way, so its short side is the lower bound for both width
        // and height. fillWith uses these minimums to turn narrow rectangles into offcuts without
        // searching the parts.
        m_minW = std::min(m_minW, sh.rotatable ? shortSide : sh.w);
        m_minH = std::min(m_minH, sh.rotatable ? shortSide : sh.h);
    }
    if (m_active.empty() || w <= 0 || h <= 0)
        return false;
    bool first = true;
    for (int rule = 0; rule < SplitRuleCount; ++rule) {
        if (!(m_variant.splitRules & (1u << rule)))
            continue;
        if (stopped())
            break;
        // Each rule starts from the same counts and works on a copy; remaining is reduced only
        // once, for the winning layout.
        m_counts = remaining;
        fillWith(remaining, m_counts, w, h, rule, m_trial);
        // The strict comparison lets the earlier rule win when areas are equal. After the swap
        // m_trial holds the old layout, which fillWith clears before reuse.
        if (first || m_trial.area > out.area) {
            std::swap(out, m_trial);
            first = false;
        }
    }
    for (const PackPart &p : out.parts)
        --remaining[p.shape];
    return !out.parts.empty();
}

SheetFiller::Choice SheetFiller::choose(const std::vector<int> &counts, const PackRect &r) const
{
    const PackVariant &v = m_variant;
    const int tolerance = std::max(1, v.tolerance);
    Choice best;
    int64_t key1 = INT64_MIN;
    double key2 = 0;
    for (int s : m_active) {
        if (counts[s] <= 0)
            continue;
        const PackShape &sh = m_shapes[s];
        const double weight = v.weight.empty() ? 1.0 : double(v.weight[size_t(s)]);
        for (int t = 0; t < 2; ++t) {
            // Turning a square changes nothing, so its second orientation is skipped.
            if (t == 1 && (!sh.rotatable || sh.w == sh.h))
                break;
            const int w = t ? sh.h : sh.w;
            const int h = t ? sh.w : sh.h;
            if (w > r.w || h > r.h)
                continue;
            const int lw = r.w - w;
            const int lh = r.h - h;
            const double area = double(w) * double(h) * weight;
            int64_t a;
            double b;
            switch (v.parts) {
            case PartPick::ShortSide:
                // Integer division puts close leftovers into one band, where the larger weighted
                // area decides. With tolerance 5, leftovers of 5 to 9 all give -1, while 0 to 4
                // give 0 and win.
                a = -(std::min(lw, lh) / tolerance);
                b = area;
                break;
            case PartPick::LongSide:
                a = -(std::max(lw, lh) / tolerance);
                b = area;
                break;
            default:
                a = int64_t(area);
                b = -std::min(lw, lh);
                break;
            }
            // On a full tie the earlier shape, and its unturned position, is kept.
            if (a > key1 || (a == key1 && b > key2)) {
                key1 = a;
                key2 = b;
                best.shape = s;
                best.turned = t == 1;
            }
        }
    }
    return best;
}

void SheetFiller::fillWith(const std::vector<int> &remaining, std::vector<int> &counts, int W, int H,
                           int rule, SheetLayout &out)
{
    out.parts.clear();
    out.offcuts.clear();
    out.area = 0;
    m_stack.clear();
    m_stack.push_back({0, 0, W, H});
    while (!m_stack.empty() && !stopped()) {
        size_t at = m_stack.size() - 1;
        if (m_variant.rects == RectPick::Smallest) {
            int64_t least = INT64_MAX;
            for (size_t i = 0; i < m_stack.size(); ++i) {
                const int64_t a = int64_t(m_stack[i].w) * m_stack[i].h;
                if (a < least) {
                    least = a;
                    at = i;
                }
            }
        }
        // Copied out before its slot is overwritten by the last entry; the pushes in layInCorner
        // could also move the stack's storage.
        const PackRect r = m_stack[at];
        m_stack[at] = m_stack.back();
        m_stack.pop_back();
        if (r.w < m_minW || r.h < m_minH) {
            out.offcuts.push_back(r);
            continue;
        }

        // The best part for a rectangle of this size among the parts free at the start of
        // the sheet stays the best while it is not used up, since counts only fall.
        const uint64_t key = (uint64_t(uint32_t(r.w)) << 32) | uint32_t(r.h);
        // The key holds only the size, so rectangles at different positions share one search, as
        // do the trials of different split rules.
        auto memo = m_memo.find(key);
        if (memo == m_memo.end())
            memo = m_memo.emplace(key, choose(remaining, r)).first;
        Choice pick = memo->second;
        // The remembered part may have run out during this trial, so the search is repeated with
        // the current counts; that result is not stored, because other trials start with the full
        // counts.
        if (pick.shape >= 0 && counts[size_t(pick.shape)] <= 0)
            pick = choose(counts, r);
        if (pick.shape < 0) {
            out.offcuts.push_back(r);
            continue;
        }

        const PackShape &sh = m_shapes[size_t(pick.shape)];
        const int w = pick.turned ? sh.h : sh.w;
        const int h = pick.turned ? sh.w : sh.h;
        --counts[size_t(pick.shape)];
        layInCorner(out, m_stack, r, {pick.shape, r.x, r.y, pick.turned}, w, h,
                    cutAlongXFirst(m_variant.firstCut, rule, r, w, h, W, H));
    }
}

void layInCorner(SheetLayout &out, std::vector<PackRect> &free, const PackRect &r, const PackPart &part, int w, int h,
                 bool alongX)
{
    out.parts.push_back(part);
    out.area += int64_t(w) * h;
    // The leftovers never overlap: alongX decides which one gets the corner. For 400 x 300 in 1000
    // x 600, cutting along X gives 600 x 300 on the right and 1000 x 300 below; otherwise 600 x
    // 600 and 400 x 300. The right one is pushed last, so it is taken first unless the smallest
    // rectangle is being picked.
    const PackRect right{r.x + w, r.y, r.w - w, alongX ? h : r.h};
    const PackRect below{r.x, r.y + h, alongX ? r.w : w, r.h - h};
    if (below.w > 0 && below.h > 0)
        free.push_back(below);
    if (right.w > 0 && right.h > 0)
        free.push_back(right);
}

} // namespace cutting
