#pragma once
#include <atomic>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace cutting {

// Guillotine filling of one sheet at a time. Sizes are footprints: a part's size plus one
// kerf, on a sheet region that has already lost its trims and one kerf along the left and
// top edges, so that parts laid edge to edge keep a kerf apart and stay a kerf away from
// every trimmed edge.
struct PackShape
{
    int w = 0;
    int h = 0;
    bool rotatable = false;
};

struct PackRect
{
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

struct PackPart
{
    int shape = 0;
    int x = 0;   // top-left corner in the region
    int y = 0;
    bool turned = false;
};

// Which free rectangle is filled next: the one split off last, or the smallest.
enum class RectPick : uint8_t { Latest, Smallest };
// Which part a free rectangle takes: the one leaving the shortest leftover side, the
// shortest longer leftover side, or the largest area.
enum class PartPick : uint8_t { ShortSide, LongSide, Area };
// After a part is laid in the top-left corner of a free rectangle, whether the cut along X
// (below the part, through the whole width) comes first: decided by the shorter or the
// longer leftover, the smaller or the larger piece, the shorter or the longer side.
enum SplitRule : uint8_t {
    ShorterLeftover,
    LongerLeftover,
    SmallerPiece,
    LargerPiece,
    ShorterSide,
    LongerSide,
    SplitRuleCount
};

// Whether the cut along X (below a part of w x h laid in the top-left corner of r, through
// r's whole width) comes first, by a split rule; on a region of W x H first cut into strips
// (firstCut 1 along X, 2 along Y) a rectangle spanning the region keeps to the strips.
bool cutAlongXFirst(int firstCut, int rule, const PackRect &r, int w, int h, int W, int H);

struct PackVariant
{
    RectPick rects = RectPick::Latest;
    PartPick parts = PartPick::ShortSide;
    uint8_t splitRules = 0x3f;   // one bit per SplitRule: each is tried, the fullest sheet kept
    int tolerance = 0;           // leftovers that differ by less count as equal (mm)
    int firstCut = 0;            // 1: the sheet is first cut into full-width strips, 2: full-height
    std::vector<float> weight;   // per shape, scales its area in the choice; empty: all 1

    bool operator==(const PackVariant &o) const;
};

struct SheetLayout
{
    std::vector<PackPart> parts;
    std::vector<PackRect> offcuts;   // free rectangles where no part fitted
    int64_t area = 0;                // footprint area of the parts
};

// Lays a part of w x h (its footprint as it lies) in the top-left corner of the free
// rectangle r and adds the two pieces the cuts leave to `free`, the lower one first.
void layInCorner(SheetLayout &out, std::vector<PackRect> &free, const PackRect &r, const PackPart &part, int w, int h,
                 bool alongX);

// Fills sheets one after the other for one variant. It remembers, per free-rectangle size,
// the best part among those still free, so one filler serves one variant and one job.
class SheetFiller
{
public:
    SheetFiller(const std::vector<PackShape> &shapes, const PackVariant &variant);

    // A flag another thread may raise to stop a long fill: the fill then ends soon with what
    // it has laid, which the caller throws away. Left unraised it changes nothing.
    void setStopFlag(const std::atomic<bool> *stop) { m_stop = stop; }
    bool stopped() const { return m_stop && m_stop->load(std::memory_order_relaxed); }

    // Fills a region of w x h from the remaining counts per shape and takes what it laid
    // off the counts. False when nothing fits (the layout is empty then).
    bool fill(std::vector<int> &remaining, int w, int h, SheetLayout &out);

private:
    struct Choice
    {
        int shape = -1;
        bool turned = false;
    };
    void fillWith(const std::vector<int> &remaining, std::vector<int> &counts, int w, int h,
                  int rule, SheetLayout &out);
    Choice choose(const std::vector<int> &counts, const PackRect &r) const;

    const std::vector<PackShape> &m_shapes;
    const PackVariant &m_variant;
    std::vector<int> m_active;   // shapes with parts left at the start of the sheet
    int m_minW = 0;              // no active part fits a rectangle narrower or lower than these
    int m_minH = 0;
    std::vector<int> m_counts;
    std::vector<PackRect> m_stack;
    SheetLayout m_trial;
    std::unordered_map<uint64_t, Choice> m_memo;
    const std::atomic<bool> *m_stop = nullptr;
};

} // namespace cutting
