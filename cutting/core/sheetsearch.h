#pragma once
#include "cutting/core/sheetfiller.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace cutting {

// A sheet the search may lay parts on: its position among the job's sheets and the region
// its footprints take (the trims and one kerf off, as SheetFiller expects).
struct SearchSheet
{
    int index = 0;
    int w = 0;
    int h = 0;
};

// How good a layout of one material is: fewer unplaced parts, then fewer sheets, then the
// smaller footprint area on the least-filled sheet (the closer it is to being emptied).
struct SearchScore
{
    int unplaced = 0;
    int sheets = 0;
    int64_t leastArea = 0;

    bool betterThan(const SearchScore &o) const;
};

// Ruin and recreate over the sheets of a finished layout. It may first take a layout built
// part by part instead, where that one is better. Whenever every part lies on the open
// sheets, the layout is kept as the best so far; some steps then gather the parts on fewer
// sheets (a few sheets laid again, the fuller first and each as full as some variants make
// it, the rest into the other sheets' offcuts, kept when every part is placed and the sum of
// the squared sheet areas does not fall), and the least-filled open sheet is closed: its
// parts join the unplaced ones. A step then draws a few open sheets (the emptier ones
// likelier), pools their parts with the unplaced ones, fills the drawn sheets anew from the
// pool with a variant of the filler drawn from the seed (half the time each as full as some
// variants make it, some of them starting from a pool part laid in the corner) and lays what
// is left into the offcuts of the other sheets (or the other way round). A step is kept when the unplaced
// area (the larger parts weighing more) is no larger than now or than some steps ago (late
// acceptance); long without getting nearer, the search goes back to the best layout and
// closes another of its less filled sheets. The best layout is judged by unplaced parts,
// sheets, then the area on its least-filled sheet. The steps depend on the seed only, and so
// does the effort they are counted in (about the filler's work), so a budget of effort gives
// the same layout on any machine.
class SheetSearch
{
public:
    SheetSearch(const std::vector<PackShape> &shapes, std::vector<SearchSheet> sheets, int firstCut,
                uint32_t seed);

    // The layouts to improve (sheet index and layout, used sheets only, any order) and the
    // parts per shape still unplaced; both are replaced by the best layout found. At most
    // Steps until `effort` is spent, ended sooner when `stop` is raised or after `msCap`
    // milliseconds. `progress` is told the share of the effort spent, in hundredths.
    void run(std::vector<std::pair<int, SheetLayout>> &layouts, std::vector<int> &unplaced, int64_t effort,
             int64_t msCap, const std::atomic<bool> *stop, const std::function<void(float)> &progress);

    int stepsRun() const { return m_stepsRun; }
    int64_t effortSpent() const { return m_spent; }
    SearchScore score() const;

private:
    uint32_t draw();
    // A variant of the filler for a sheet, drawn from the seed, for the parts left in counts.
    PackVariant drawVariant(const std::vector<int> &counts, const SearchSheet &s);
    // No layout of the parts can use fewer sheets than this.
    int sheetsBound() const;
    // Lays what it can of `counts` into the offcuts of the sheets at `targets` (and of sheets
    // not used yet, with openSheets), their changed layouts kept in `changed` (position,
    // layout), and takes it off the counts.
    void intoOffcuts(std::vector<int> &counts, std::vector<int> targets,
                     std::vector<std::pair<int, SheetLayout>> &changed, const PackVariant &v, int rule,
                     bool openSheets = false);
    // Adds the parts of the chosen sheets to `counts` and tells how many parts and shapes
    // the counts then hold.
    void poolOf(const std::vector<int> &chosen, std::vector<int> &counts, int64_t &parts, int64_t &shapes) const;
    // Draws open sheets into `chosen` until it holds `take`, the emptier likelier.
    void drawSheets(const std::vector<int> &open, size_t take, std::vector<int> &chosen);
    // Some of the open sheets not chosen, whose offcuts a step fills (all of them up to a few
    // dozen).
    void drawOthers(const std::vector<int> &open, const std::vector<int> &chosen, std::vector<int> &others);
    // Fills a sheet from `counts` with `tries` variants, the first one given, keeps the
    // fullest layout in `out` and takes its parts off the counts.
    void fillFullest(std::vector<int> &counts, const SearchSheet &s, const PackVariant &first, int tries,
                     const std::atomic<bool> *stop, SheetLayout &out);
    // A step on a layout placing every part that gathers the parts on fewer sheets.
    void polishStep(std::vector<int> &open, int64_t &spent, const std::atomic<bool> *stop);
    // Replaces the layout with one built part by part where that one is better.
    void buildAnew(std::vector<int> &open, int64_t &spent);

    const std::vector<PackShape> &m_shapes;
    std::vector<SearchSheet> m_sheets;
    std::vector<SheetLayout> m_layouts;   // per position in m_sheets; empty = unused
    std::vector<int> m_unplaced;
    std::vector<int> m_total;             // parts per shape, placed or not
    std::vector<int> m_order;
    SheetLayout m_trial, m_piece;         // fillFullest's work
    std::vector<PackRect> m_pieces;
    std::vector<int> m_trialCounts, m_bestCounts;
    int64_t m_scanned = 0;                // offcuts looked at in a step
    int m_firstCut = 0;
    uint64_t m_state = 0;
    int m_stepsRun = 0;
    int64_t m_spent = 0;
};

} // namespace cutting
