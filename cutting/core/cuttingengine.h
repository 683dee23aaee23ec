#pragma once
#include "cutting/core/cuttingrecords.h"
#include "cutting/core/sheetfiller.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QAbstractItemModel;

namespace cutting {

// One row of the sheet table, as the engine reads it.
struct SheetRow
{
    int material = 0;
    int X = 0;
    int Y = 0;
    int count = 0;
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    QString wrong;   // the first cell read from a table that holds no value of its column
};

// One row of the part table, as the engine reads it.
struct PartRow
{
    int material = 0;
    int X = 0;
    int Y = 0;
    int count = 0;
    int rotate = 0;   // non-zero: the part may be turned
    QString wrong;    // the first cell read from a table that holds no value of its column
};

// How good one pass of a material is: fewer unplaced parts first, then fewer sheets
// used, then the smaller mean offcut area (m²) on the full sheets (every used sheet but
// the one that took the last part).
struct PassScore
{
    int unplaced = 0;
    int usedSheets = 0;
    double meanFree = 0.0;

    bool betterThan(const PassScore &other) const;
};

// Guillotine nesting of rectangular parts on stock sheets, one material at a time.
// It has no widgets: it is driven by plain rows (or the display texts of two table
// models) and a seed, and reports progress through a callback.
//
// A pass fills the material's sheets one after the other (SheetFiller): each free
// rectangle takes the part that fits it best, and of the split rules a pass tries on a
// sheet the one that puts the most area on it is kept. The passes of a level are distinct
// variants (choice of rectangle and part, split rules, tolerance, part weights); the first
// ones are fixed, the later ones of the complex level search around the best pass so far,
// which is judged by unplaced parts, sheets, then the offcuts on the full sheets (the
// emptier the last sheet, the better). Passes run on several cores in rounds of fixed size,
// so the result depends on the seed only.
//
// After its passes the complex level searches on from the best one (SheetSearch): it empties
// the least-filled sheets into the others, step by step. Its effort is counted out from the
// material's part count, so that the result depends on the seed and not on the machine's
// speed; a time bound (searchMsCap) only ends a search a slow machine would take too long for.
class CuttingEngine
{
public:
    // level: 0 simple (1 pass), 1 optimal (2 passes), 2 complex (50 passes).
    // firstCut: 0 either direction, 1 along side X, 2 along side Y: every sheet is first cut
    // into strips running through its whole usable width (1) or height (2).
    CuttingEngine(int level, int firstCut, quint32 seed);
    // Settings from the program-wide settings, a fresh seed each time.
    CuttingEngine();

    // Kerf of a material; the program-wide materials table by default.
    void setCutWidthLookup(std::function<int(int material)> lookup);
    // Called with each new progress value (1, 2, then up to 95), rising only; from the
    // calling thread or, while a pass runs, from the thread of that pass (one call at a time).
    void setProgressCallback(std::function<void(int)> callback);
    // A flag another thread raises to stop the run. Raised during the passes: they stop soon,
    // and run() returns false with cancelled() true and nothing in the result worth showing.
    // Raised during the complex level's search: the search ends soon and run() returns the
    // best layout found so far, cancelled() false.
    void setCancelFlag(const std::atomic<bool> *cancel);
    bool cancelled() const { return m_cancelled; }
    // Why the last run refused the job (too many part or sheet instances), or empty.
    QString problem() const { return m_problem; }
    // Threads the passes may use; 0 (the default) takes the processor's cores.
    void setThreadCount(int threads);
    // The effort of the complex level's search per material (about the work of its sheet
    // fills, see SheetSearch): -1 (the default) counts it out from the material's part count
    // (searchEffort), 0 searches not at all.
    void setSearchEffort(qint64 effort) { m_searchEffort = effort; }
    static qint64 searchEffort(int parts);
    // The longest a material's search may take however much effort is left (ms): a bound for
    // a machine far slower than expected, where the result would then depend on its speed.
    static qint64 searchMsCap(int parts);
    // Steps the search ran for a material in the last run, and the effort they spent.
    int searchStepsRun(int material) const { return m_searchStepsRun.value(material); }
    qint64 searchEffortSpent(int material) const { return m_searchEffortSpent.value(material); }

    // The whole nesting. False only when the parts yield no part instance; the result
    // then holds only the sheets. `result` is expected empty on entry.
    bool run(const QVector<SheetRow> &sheetRows, const QVector<PartRow> &partRows,
             CuttingResult &result);
    bool run(const QAbstractItemModel &sheetModel, const QAbstractItemModel &partModel,
             CuttingResult &result);

    // The job as the tables hold it, materials named by their library position (every
    // position outside the library is the default material).
    static void readJob(const QAbstractItemModel &sheetModel, const QAbstractItemModel &partModel,
                        QVector<SheetRow> &sheets, QVector<PartRow> &parts);
    // Why the job cannot be cut, or empty: a row holding a value beyond its column (a count
    // above kMaxRowCount, a size or trim below 0 or above kMaxCellSize, a cell of the tables
    // that is no number or past what the engine's numbers hold), named by table, row and
    // column; or more part or sheet instances, all rows together, than a job may hold.
    // Counted without making a single instance.
    static QString jobProblem(const QVector<SheetRow> &sheetRows, const QVector<PartRow> &partRows);
    // The rows among them that hold a value beyond their column, named ("в таблице деталей,
    // строка 2, столбец «Кол-во»: …", the first five, then how many more), or empty; their
    // number in *rows. What a run or a summary says of them, with mendRowsAdvice(rows).
    static QString rowsProblem(const QVector<SheetRow> &sheetRows, const QVector<PartRow> &partRows,
                               int *rows = nullptr);
    static QString mendRowsAdvice(int rows);

    // Rows 0 .. rowCount-2 of the tables (the last row is the empty trailing row).
    static QVector<SheetRow> readSheetRows(const QAbstractItemModel &model);
    static QVector<PartRow> readPartRows(const QAbstractItemModel &model);
    // A cell's display value as a whole number (fractions rounded); an empty cell, text
    // that is no number and a value beyond int give 0 (readSheetRows and readPartRows name
    // them in the row's `wrong`).
    static int cellNumber(const QVariant &value);
    // What the cutting run shows when the part table yields no part instance.
    static QString notEnoughDataMessage();

    // The variant of pass `pass` for `shapes` shapes: the fixed ones first, then (pass 8 on)
    // `best` with its part weights and tolerance drawn anew from the seed and the pass.
    PackVariant variant(int pass, const PackVariant &best, int shapes) const;

    int level() const { return m_level; }
    int firstCut() const { return m_firstCut; }
    int passCount() const { return m_extraPasses + 1; }
    // Passes actually run for a material in the last run (0 when it was not nested).
    int passesRun(int material) const { return m_passesRun.value(material); }
    int progressValue() const { return m_progress; }

private:
    struct MaterialWork;
    struct Pass;
    struct BatchProgress;
    void cutMaterial(MaterialWork &work);
    void searchMaterial(MaterialWork &work, int base, float share);
    void handOut(const MaterialWork &work, CuttingResult &result) const;
    bool stopAsked() const;
    void runPass(const MaterialWork &work, const PackVariant &variant, Pass &pass, BatchProgress *progress);
    void setProgress(int value);

    int m_level = 1;
    int m_firstCut = 0;
    quint32 m_seed = 0;
    int m_extraPasses = 1;
    int m_threads = 0;
    float m_progressStep = 1.0f;
    int m_progress = 0;
    std::function<int(int)> m_cutWidthOf;
    std::function<void(int)> m_progressCallback;
    std::unique_ptr<std::mutex> m_progressMutex = std::make_unique<std::mutex>();
    const std::atomic<bool> *m_cancel = nullptr;
    QString m_problem;
    qint64 m_searchEffort = -1;
    bool m_cancelled = false;
    QHash<int, int> m_passesRun;
    QHash<int, int> m_searchStepsRun;
    QHash<int, qint64> m_searchEffortSpent;
    const QList<SheetRecord> *m_sheets = nullptr;
};

} // namespace cutting
