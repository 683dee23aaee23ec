#include "cutting/core/cuttingengine.h"

#include "common/storednumber.h"
#include "cutting/core/cuttingsettings.h"
#include "cutting/core/sheetsearch.h"

#include <QAbstractItemModel>
#include <QMap>
#include <QRandomGenerator>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <thread>
#include <tuple>

namespace cutting {

// Parts of one material with equal sizes and the same turn permission behave alike, so
// the passes work on such shapes and their counts; only the kept pass hands out the part
// instances, in ascending part index per shape.
struct CuttingEngine::MaterialWork
{
    int material = 0;
    int cutWidth = 0;
    QVector<int> sheets;                 // ascending sheet indices
    std::vector<PackShape> shapes;       // footprints: part size plus one kerf
    std::vector<int> counts;             // instances per shape
    std::vector<QVector<int>> instances; // part indices per shape, ascending
    int parts = 0;
    // The kept layout: used sheets in sheet order, and the parts per shape left unplaced.
    std::vector<std::pair<int, SheetLayout>> layouts;
    std::vector<int> unplaced;
};

// Progress while the passes of one round run: parts laid so far by all of them, turned into
// a value between the material's start and its share of the bar.
struct CuttingEngine::BatchProgress
{
    std::atomic<qint64> placed{0};
    int base = 0;           // the value when the material started
    float share = 0.0f;     // its part of the bar
    int parts = 0;          // its part instances
    int done = 0;           // passes before this round
    int planned = 1;        // passes planned for the material
};

struct CuttingEngine::Pass
{
    PackVariant variant;
    std::vector<std::pair<int, SheetLayout>> layouts;   // used sheets in sheet order
    int placedCount = 0;
    PassScore score;
};

namespace {

bool rowUsable(int X, int Y, int count)
{
    return X > 0 && Y > 0 && count > 0 && count <= kMaxRowCount;
}


// A part's size plus one kerf, held to what an int can take.
int footprint(int size, int cutWidth)
{
    return int(qMin<qint64>(qint64(size) + cutWidth, std::numeric_limits<int>::max()));
}

// What a sheet side leaves for footprints once the trims and one kerf are off.
int regionSize(int size, int trimA, int trimB, int cutWidth)
{
    const qint64 room = qint64(size) - trimA - trimB - cutWidth;
    return int(qBound<qint64>(0, room, std::numeric_limits<int>::max()));
}

// A sheet whose trims take a whole side leaves nothing to cut on: its parts would all land
// among those not placed with no word about the sheet. (A row without a side or a count is
// no sheet, and is passed over; a side of 0 is refused where it is typed.)
QString sheetRowMeaningless(const SheetRow &row)
{
    if (!rowUsable(row.X, row.Y, row.count))
        return QString();
    auto eaten = [](const char *first, const char *second, int a, int b, const char *side, int size) {
        return QStringLiteral("столбцы «%1» и «%2»: %3 + %4, а %5 листа %6, места для деталей не остается")
            .arg(QString::fromUtf8(first), QString::fromUtf8(second))
            .arg(a)
            .arg(b)
            .arg(QString::fromUtf8(side))
            .arg(size);
    };
    if (qint64(row.left) + row.right >= row.X)
        return eaten("Подрез слева", "Подрез справа", row.left, row.right, "X", row.X);
    if (qint64(row.top) + row.bottom >= row.Y)
        return eaten("Подрез сверху", "Подрез снизу", row.top, row.bottom, "Y", row.Y);
    return QString();
}

} // namespace

bool PassScore::betterThan(const PassScore &other) const
{
    if (unplaced != other.unplaced)
        return unplaced < other.unplaced;
    if (usedSheets != other.usedSheets)
        return usedSheets < other.usedSheets;
    return meanFree < other.meanFree;
}

QString CuttingEngine::notEnoughDataMessage()
{
    return QStringLiteral("Не достаточно данных для выполнения раскроя.");
}

CuttingEngine::CuttingEngine(int level, int firstCut, quint32 seed)
    : m_level(level), m_firstCut(firstCut), m_seed(seed)
{
    // Levels 0, 1 and 2 only: a stray number must not make a million passes.
    m_extraPasses = level == 2 ? 49 : qBound(0, level, 1);
    m_cutWidthOf = [](int material) { return materialCutWidth(material); };
}

CuttingEngine::CuttingEngine()
    : CuttingEngine(calculationLevel(), firstCutSetting(), QRandomGenerator::global()->generate())
{
}

void CuttingEngine::setCutWidthLookup(std::function<int(int)> lookup)
{
    m_cutWidthOf = std::move(lookup);
}

void CuttingEngine::setProgressCallback(std::function<void(int)> callback)
{
    m_progressCallback = std::move(callback);
}

void CuttingEngine::setProgress(int value)
{
    std::lock_guard<std::mutex> lock(*m_progressMutex);
    if (value <= m_progress)
        return;
    m_progress = value;
    if (m_progressCallback)
        m_progressCallback(value);
}

void CuttingEngine::setCancelFlag(const std::atomic<bool> *cancel)
{
    m_cancel = cancel;
}

bool CuttingEngine::stopAsked() const
{
    return m_cancel && m_cancel->load(std::memory_order_relaxed);
}

// The passes of the complex level end at this share of the bar, the search takes the rest.
constexpr float kPassesBarShare = 0.4f;

qint64 CuttingEngine::searchEffort(int parts)
{
    // About 10 ns a unit on a desktop processor: a second for a hundred parts, a few seconds
    // for a few hundred, ten at most.
    return qint64(qBound(0, parts, 1000)) * 1000000;
}

qint64 CuttingEngine::searchMsCap(int parts)
{
    // Two and a half times what the effort takes on a desktop processor, and more for the
    // smallest jobs.
    return qBound<qint64>(2000, 2000 + qint64(parts) * 25, 30000);
}

void CuttingEngine::setThreadCount(int threads)
{
    m_threads = threads;
}

int CuttingEngine::cellNumber(const QVariant &value)
{
    return brv::storedIntOr(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 0);
}

namespace {

constexpr int kAnyInt = -1; // a column whose every int is a value (material, rotation)

// What a column of the tables holds: sizes and trims from 0 to kMaxCellSize, counts from 0
// to kMaxRowCount, material positions and the rotation flag any int.
struct ColumnBound
{
    const char *caption; // as the tables' headers name it
    int maximum;
};

// Rows 0 .. rowCount-2 of a sheet or part table: material, X, Y and count stand in columns
// 1 to 4 of both; fillRest reads the columns of its own kind through cell(column, bound).
// A cell out of its column's bounds reads 0 and is named in the row's `wrong`.
template<class Row, class FillRest>
QVector<Row> readTableRows(const QAbstractItemModel &model, FillRest fillRest)
{
    QVector<Row> rows;
    for (int r = 0; r < model.rowCount() - 1; ++r) {
        Row row;
        auto cell = [&](int c, const ColumnBound &bound) {
            const QVariant value = model.data(model.index(r, c), Qt::DisplayRole);
            const qint64 minimum = bound.maximum == kAnyInt ? std::numeric_limits<int>::min() : 0;
            const qint64 maximum = bound.maximum == kAnyInt ? std::numeric_limits<int>::max() : bound.maximum;
            qint64 number = 0;
            const brv::StoredNumber outcome = brv::storedWhole(value, minimum, maximum, &number);
            if (outcome == brv::StoredNumber::Read)
                return int(number);
            if (outcome != brv::StoredNumber::Empty && row.wrong.isEmpty())
                row.wrong = QStringLiteral("столбец «%1»: %2")
                                .arg(QString::fromUtf8(bound.caption),
                                     brv::storedNumberProblem(value, outcome, minimum, maximum));
            return 0;
        };
        row.material = cell(1, {"Материал", kAnyInt});
        row.X = cell(2, {"X", kMaxCellSize});
        row.Y = cell(3, {"Y", kMaxCellSize});
        row.count = cell(4, {"Кол-во", kMaxRowCount});
        fillRest(row, cell);
        rows.append(row);
    }
    return rows;
}

// The first value of a row beyond its column, for rows made in code as well as read.
QString rowOutOfRange(int count, const QVector<QPair<const char *, int>> &sizes)
{
    auto beyond = [](const char *caption, qint64 value, int maximum) {
        return QStringLiteral("столбец «%1»: %2")
            .arg(QString::fromUtf8(caption),
                 brv::storedNumberProblem(value, brv::StoredNumber::OutOfRange, 0, maximum));
    };
    if (count < 0 || count > kMaxRowCount)
        return beyond("Кол-во", count, kMaxRowCount);
    for (const auto &size : sizes)
        if (size.second < 0 || size.second > kMaxCellSize)
            return beyond(size.first, size.second, kMaxCellSize);
    return QString();
}

} // namespace

QVector<SheetRow> CuttingEngine::readSheetRows(const QAbstractItemModel &model)
{
    return readTableRows<SheetRow>(model, [](SheetRow &row, const auto &cell) {
        row.left = cell(6, {"Подрез слева", kMaxCellSize});
        row.right = cell(7, {"Подрез справа", kMaxCellSize});
        row.top = cell(8, {"Подрез сверху", kMaxCellSize});
        row.bottom = cell(9, {"Подрез снизу", kMaxCellSize});
    });
}

QVector<PartRow> CuttingEngine::readPartRows(const QAbstractItemModel &model)
{
    return readTableRows<PartRow>(model, [](PartRow &row, const auto &cell) { row.rotate = cell(5, {"Вращение", kAnyInt}); });
}

void CuttingEngine::readJob(const QAbstractItemModel &sheetModel, const QAbstractItemModel &partModel,
                            QVector<SheetRow> &sheets, QVector<PartRow> &parts)
{
    // The tables hold material positions as typed or handed over: -1 for a sheet typed
    // without a library, 0 for parts from the order program. Every position outside the
    // library is the one default material, so its sheets and parts are nested together.
    sheets = readSheetRows(sheetModel);
    parts = readPartRows(partModel);
    for (SheetRow &row : sheets)
        row.material = materialKey(row.material);
    for (PartRow &row : parts)
        row.material = materialKey(row.material);
}

bool CuttingEngine::run(const QAbstractItemModel &sheetModel, const QAbstractItemModel &partModel,
                        CuttingResult &result)
{
    QVector<SheetRow> sheets;
    QVector<PartRow> parts;
    readJob(sheetModel, partModel, sheets, parts);
    return run(sheets, parts, result);
}

QString CuttingEngine::rowsProblem(const QVector<SheetRow> &sheetRows, const QVector<PartRow> &partRows, int *rows)
{
    // Every such row is named (the first few in full), so that all of them can be mended
    // at once.
    const int shownRows = 5;
    QStringList named;
    int wrongRows = 0;
    auto note = [&](const QString &table, int row, const QString &wrong) {
        if (wrong.isEmpty())
            return;
        if (++wrongRows <= shownRows)
            named << QStringLiteral("в таблице %1, строка %2, %3").arg(table).arg(row).arg(wrong);
    };
    for (int i = 0; i < sheetRows.size(); ++i) {
        const SheetRow &row = sheetRows.at(i);
        QString wrong = !row.wrong.isEmpty() ? row.wrong
                                             : rowOutOfRange(row.count, {{"X", row.X}, {"Y", row.Y}, {"Подрез слева", row.left},
                                                                         {"Подрез справа", row.right}, {"Подрез сверху", row.top},
                                                                         {"Подрез снизу", row.bottom}});
        if (wrong.isEmpty())
            wrong = sheetRowMeaningless(row);
        note(QStringLiteral("листов"), i + 1, wrong);
    }
    for (int i = 0; i < partRows.size(); ++i) {
        const PartRow &row = partRows.at(i);
        note(QStringLiteral("деталей"), i + 1,
             !row.wrong.isEmpty() ? row.wrong : rowOutOfRange(row.count, {{"X", row.X}, {"Y", row.Y}}));
    }
    if (rows)
        *rows = wrongRows;
    QString text = named.join(QStringLiteral(";\n"));
    if (wrongRows > shownRows)
        text += QStringLiteral(";\nи еще строк с недопустимыми значениями: %1").arg(wrongRows - shownRows);
    return text;
}

QString CuttingEngine::mendRowsAdvice(int rows)
{
    return rows == 1 ? QStringLiteral("Исправьте строку (большое количество разделите на несколько строк)")
                     : QStringLiteral("Исправьте эти строки (большое количество разделите на несколько строк)");
}

QString CuttingEngine::jobProblem(const QVector<SheetRow> &sheetRows, const QVector<PartRow> &partRows)
{
    // A row is never skipped for a value beyond its column: a count of 15000 cut as nothing,
    // or one of 4294967301 cut as 5, would give a wrong result without a word.
    int wrongRows = 0;
    const QString wrong = rowsProblem(sheetRows, partRows, &wrongRows);
    if (wrongRows > 0)
        return QStringLiteral("Раскрой невозможен: %1.\n%2 и повторите раскрой.").arg(wrong, mendRowsAdvice(wrongRows));
    qint64 sheets = 0;
    for (const SheetRow &row : sheetRows)
        if (rowUsable(row.X, row.Y, row.count))
            sheets += row.count;
    qint64 parts = 0;
    for (const PartRow &row : partRows)
        if (rowUsable(row.X, row.Y, row.count))
            parts += row.count;
    auto tooMany = [](qint64 count, int bound, const QString &what) {
        return QStringLiteral("Задание слишком велико для раскроя: %1 %2 во всех строках вместе, допустимо не "
                              "более %3.\nРазделите задание на несколько раскроев.")
            .arg(count)
            .arg(what)
            .arg(bound);
    };
    if (parts > kMaxJobParts)
        return tooMany(parts, kMaxJobParts, QStringLiteral("деталей"));
    if (sheets > kMaxJobSheets)
        return tooMany(sheets, kMaxJobSheets, QStringLiteral("листов"));
    return QString();
}

bool CuttingEngine::run(const QVector<SheetRow> &sheetRows, const QVector<PartRow> &partRows,
                        CuttingResult &result)
{
    m_passesRun.clear();
    m_searchStepsRun.clear();
    m_searchEffortSpent.clear();
    m_cancelled = false;
    {
        std::lock_guard<std::mutex> lock(*m_progressMutex);
        m_progress = 0;
    }
    m_problem = jobProblem(sheetRows, partRows);
    if (!m_problem.isEmpty())
        return false;
    // Sizes of 0 (or below: nothing can be cut from them) and counts of 0 give no instance;
    // negative trims, and counts beyond what a job can hold, are refused the same way.
    QMap<int, QVector<int>> sheetsOf;
    for (int i = 0; i < sheetRows.size(); ++i) {
        const SheetRow &row = sheetRows.at(i);
        if (!rowUsable(row.X, row.Y, row.count) || row.left < 0 || row.right < 0 || row.top < 0 || row.bottom < 0)
            continue;
        SheetRecord rec;
        rec.row = i + 1;
        rec.material = row.material;
        rec.X = row.X;
        rec.Y = row.Y;
        rec.left = row.left;
        rec.right = row.right;
        rec.top = row.top;
        rec.bottom = row.bottom;
        // A negative kerf would lay parts over each other and off the sheet.
        rec.cutWidth = qBound(0, m_cutWidthOf ? m_cutWidthOf(row.material) : 0, kMaxCellSize);
        for (int k = 0; k < row.count; ++k) {
            sheetsOf[row.material].append(result.sheets.size());
            result.sheets.append(rec);
        }
    }
    setProgress(1);

    QMap<int, QVector<int>> partsOf;
    for (int i = 0; i < partRows.size(); ++i) {
        const PartRow &row = partRows.at(i);
        if (!rowUsable(row.X, row.Y, row.count))
            continue;
        PieceRecord rec;
        rec.number = i + 1;
        rec.material = row.material;
        rec.X = row.X;
        rec.Y = row.Y;
        rec.rotatable = row.rotate != 0 ? 1 : 0;
        for (int k = 0; k < row.count; ++k) {
            partsOf[row.material].append(result.pieces.size());
            result.pieces.append(rec);
        }
    }
    if (partsOf.isEmpty())
        return false;
    setProgress(2);
    const bool search = m_level == 2 && m_searchEffort != 0;
    m_progressStep = float(result.pieces.size()) / (search ? 98.0f * kPassesBarShare : 98.0f);

    m_sheets = &result.sheets;
    std::vector<MaterialWork> works;
    for (auto it = partsOf.cbegin(); it != partsOf.cend(); ++it) {
        if (!sheetsOf.contains(it.key()))
            continue;   // no sheet of this material: its parts stay unplaced
        MaterialWork work;
        work.material = it.key();
        work.sheets = sheetsOf.value(it.key());
        work.cutWidth = result.sheets.at(work.sheets.first()).cutWidth;
        std::map<std::tuple<int, int, bool>, int> shapeOf;
        for (int p : it.value()) {
            const PieceRecord &rec = result.pieces.at(p);
            const auto key = std::make_tuple(rec.X, rec.Y, rec.rotatable != 0);
            auto found = shapeOf.find(key);
            if (found == shapeOf.end()) {
                found = shapeOf.emplace(key, int(work.shapes.size())).first;
                PackShape shape;
                shape.w = footprint(rec.X, work.cutWidth);
                shape.h = footprint(rec.Y, work.cutWidth);
                shape.rotatable = rec.rotatable != 0;
                work.shapes.push_back(shape);
                work.counts.push_back(0);
                work.instances.emplace_back();
            }
            ++work.counts[size_t(found->second)];
            work.instances[size_t(found->second)].append(p);
            ++work.parts;
        }
        cutMaterial(work);
        if (stopAsked()) {
            // The passes stopped half-way: nothing of them is kept.
            m_cancelled = true;
            m_sheets = nullptr;
            return false;
        }
        works.push_back(std::move(work));
    }
    // Every material has a whole layout now: a cancel from here on ends the search with the
    // best layout found.
    if (search) {
        int parts = 0;
        for (const MaterialWork &work : works)
            parts += work.parts;
        const int base = m_progress;
        const float span = float(qMax(0, 95 - base));
        for (MaterialWork &work : works) {
            const float share = parts > 0 ? span * float(work.parts) / float(parts) : 0.0f;
            const int start = m_progress;
            searchMaterial(work, start, share);
            setProgress(qMin(95, int(float(start) + share)));
        }
    }
    for (const MaterialWork &work : works)
        handOut(work, result);
    m_sheets = nullptr;
    return true;
}

PackVariant CuttingEngine::variant(int pass, const PackVariant &best, int shapes) const
{
    // The fixed variants, best first: the one-pass levels take the head of the list.
    static const struct
    {
        RectPick rects;
        PartPick parts;
        quint8 splitRules;
        int tolerance;
    } fixed[] = {
        {RectPick::Latest, PartPick::ShortSide, 0x3f, 0},
        {RectPick::Smallest, PartPick::ShortSide, 0x3f, 0},
        {RectPick::Smallest, PartPick::Area, 0x3f, 0},
        {RectPick::Latest, PartPick::ShortSide, 0x03, 8},
        {RectPick::Latest, PartPick::Area, 0x3f, 0},
        {RectPick::Smallest, PartPick::ShortSide, 0x0f, 16},
        {RectPick::Latest, PartPick::ShortSide, 0x33, 24},
        {RectPick::Smallest, PartPick::ShortSide, 0x3c, 4},
    };
    constexpr int fixedCount = int(sizeof(fixed) / sizeof(fixed[0]));
    PackVariant v;
    if (pass < fixedCount) {
        v.rects = fixed[pass].rects;
        v.parts = fixed[pass].parts;
        v.splitRules = fixed[pass].splitRules;
        v.tolerance = fixed[pass].tolerance;
    } else {
        // A search around the best pass: its part weights shaken by up to 8 %, and now and
        // then another tolerance. The draw depends on the seed and the pass only.
        std::mt19937 draw(m_seed ^ (0x9e3779b9u * quint32(pass)));
        v = best;
        if (v.weight.size() != size_t(shapes))
            v.weight.assign(size_t(shapes), 1.0f);
        for (float &w : v.weight)
            w *= 0.92f + 0.16f * float(draw() % 1000u) / 1000.0f;
        if (draw() % 4u == 0)
            v.tolerance = int(draw() % 32u);
    }
    v.firstCut = m_firstCut;
    return v;
}

void CuttingEngine::cutMaterial(MaterialWork &work)
{
    const int planned = m_extraPasses + 1;
    const float share = float(work.parts) / m_progressStep;
    const int base = m_progress;
    // Rounds of a fixed size, so that the variants a round derives from the best pass do
    // not depend on the number of cores; within a round the passes are compared in order.
    constexpr int round = 8;
    int threads = m_threads > 0 ? m_threads : QThread::idealThreadCount();
    if (work.parts < 300)
        threads = 1;   // such passes take less than a millisecond: threads would cost more

    auto allOnOneSheet = [](const Pass &p) { return p.score.unplaced == 0 && p.score.usedSheets <= 1; };
    Pass best;
    bool haveBest = false;
    bool stop = false;
    int passes = 0;
    for (int first = 0; first < planned && !stop; first += round) {
        const int n = qMin(round, planned - first);
        std::vector<Pass> batch(static_cast<size_t>(n));
        for (int k = 0; k < n; ++k)
            batch[size_t(k)].variant = variant(first + k, best.variant, int(work.shapes.size()));
        BatchProgress progress;
        progress.base = base;
        progress.share = share;
        progress.parts = work.parts;
        progress.done = first;
        progress.planned = planned;
        std::atomic<int> next(0);
        auto worker = [&]() {
            for (int k = next++; k < n; k = next++)
                runPass(work, batch[size_t(k)].variant, batch[size_t(k)], &progress);
        };
        const int used = qMax(1, qMin(threads, n));
        std::vector<std::thread> pool;
        for (int t = 1; t < used; ++t)
            pool.emplace_back(worker);
        worker();
        for (std::thread &t : pool)
            t.join();
        if (stopAsked())
            return;   // the passes stopped half-way: nothing of them is kept

        for (int k = 0; k < n && !stop; ++k) {
            Pass &pass = batch[size_t(k)];
            ++passes;
            if (!haveBest) {
                haveBest = true;
                stop = pass.placedCount == 0 || allOnOneSheet(pass);
                best = std::move(pass);
            } else {
                if (pass.score.betterThan(best.score))
                    best = std::move(pass);
                stop = allOnOneSheet(best);
            }
            const float done = stop ? 1.0f : float(first + k + 1) / float(planned);
            const float placed = work.parts > 0 ? float(best.placedCount) / float(work.parts) : 0.0f;
            setProgress(qMin(95, int(float(base) + share * placed * done)));
        }
    }
    m_passesRun.insert(work.material, passes);
    work.layouts = std::move(best.layouts);
    work.unplaced = work.counts;
    for (const auto &entry : work.layouts)
        for (const PackPart &part : entry.second.parts)
            --work.unplaced[size_t(part.shape)];
}

void CuttingEngine::searchMaterial(MaterialWork &work, int base, float share)
{
    if (work.layouts.empty() || stopAsked())
        return;
    const QList<SheetRecord> &sheets = *m_sheets;
    std::vector<SearchSheet> places;
    for (int sheetIndex : qAsConst(work.sheets)) {
        const SheetRecord &sheet = sheets.at(sheetIndex);
        places.push_back({sheetIndex, regionSize(sheet.X, sheet.left, sheet.right, work.cutWidth),
                          regionSize(sheet.Y, sheet.top, sheet.bottom, work.cutWidth)});
    }
    SheetSearch search(work.shapes, places, m_firstCut, m_seed ^ (0x85ebca6bu * quint32(work.material + 1)));
    const qint64 effort = m_searchEffort < 0 ? searchEffort(work.parts) : m_searchEffort;
    search.run(work.layouts, work.unplaced, effort, searchMsCap(work.parts), m_cancel,
               [this, base, share](float done) { setProgress(qMin(95, int(float(base) + share * done))); });
    m_searchStepsRun.insert(work.material, search.stepsRun());
    m_searchEffortSpent.insert(work.material, search.effortSpent());

    // Copies of one sheet row are alike: the used ones are the first copies, fullest first,
    // as the passes lay them.
    QHash<int, std::vector<int>> copiesOf;   // row -> sheet indices, ascending
    for (int sheetIndex : qAsConst(work.sheets))
        copiesOf[sheets.at(sheetIndex).row].push_back(sheetIndex);
    QHash<int, std::vector<size_t>> usedOf;   // row -> positions in work.layouts
    for (size_t i = 0; i < work.layouts.size(); ++i)
        usedOf[sheets.at(work.layouts[i].first).row].push_back(i);
    for (auto it = usedOf.begin(); it != usedOf.end(); ++it) {
        std::vector<size_t> &used = it.value();
        std::stable_sort(used.begin(), used.end(), [&work](size_t a, size_t b) {
            const SheetLayout &la = work.layouts[a].second;
            const SheetLayout &lb = work.layouts[b].second;
            return la.area != lb.area ? la.area > lb.area : work.layouts[a].first < work.layouts[b].first;
        });
        const std::vector<int> &copies = copiesOf.value(it.key());
        for (size_t k = 0; k < used.size(); ++k)
            work.layouts[used[k]].first = copies[k];
    }
    std::sort(work.layouts.begin(), work.layouts.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
}

void CuttingEngine::handOut(const MaterialWork &work, CuttingResult &result) const
{
    // Hand the part instances out: per shape in ascending part index.
    const QList<SheetRecord> &sheets = *m_sheets;
    std::vector<int> next(work.shapes.size(), 0);
    for (const auto &entry : work.layouts) {
        const int sheetIndex = entry.first;
        const SheetRecord &sheet = sheets.at(sheetIndex);
        const int x0 = sheet.left + work.cutWidth;
        const int y0 = sheet.top + work.cutWidth;
        for (const PackPart &part : entry.second.parts) {
            const int p = work.instances[size_t(part.shape)].at(next[size_t(part.shape)]++);
            PiecePlacement pl;
            pl.sheet = sheetIndex;
            pl.x = x0 + part.x;
            pl.y = y0 + part.y;
            result.placements.insert(p, pl);
            if (part.turned)
                result.rotatedPieces.insert(p);
        }
        QList<QRect> free;
        for (const PackRect &r : entry.second.offcuts)
            free.append(QRect(x0 + r.x, y0 + r.y, r.w, r.h));
        if (!free.isEmpty())
            result.freeRects.insert(sheetIndex, free);
    }
}

void CuttingEngine::runPass(const MaterialWork &work, const PackVariant &variant, Pass &pass,
                            BatchProgress *progress)
{
    const QList<SheetRecord> &sheets = *m_sheets;
    const int cw = work.cutWidth;
    std::vector<int> remaining = work.counts;
    int left = work.parts;
    SheetFiller filler(work.shapes, variant);
    filler.setStopFlag(m_cancel);
    QVector<double> freeOnSheet;
    for (int sheetIndex : work.sheets) {
        if (left == 0 || stopAsked())
            break;
        const SheetRecord &sheet = sheets.at(sheetIndex);
        // The region for footprints: the trims and one kerf along the left and top edges
        // are off; a footprint carries the kerf on its right and bottom side.
        const int w = regionSize(sheet.X, sheet.left, sheet.right, cw);
        const int h = regionSize(sheet.Y, sheet.top, sheet.bottom, cw);
        SheetLayout layout;
        if (!filler.fill(remaining, w, h, layout))
            continue;
        left -= int(layout.parts.size());
        pass.placedCount += int(layout.parts.size());
        // A long pass moves the bar as it lays parts: the round's passes together, each
        // counted by the share of the material's parts it has laid.
        if (progress && progress->parts > 0) {
            const qint64 placed = progress->placed += qint64(layout.parts.size());
            const float passes = float(progress->done) + float(placed) / float(progress->parts);
            setProgress(qMin(95, int(float(progress->base)
                                     + progress->share * qMin(1.0f, passes / float(progress->planned)))));
        }
        ++pass.score.usedSheets;
        qint64 free = 0;
        for (const PackRect &r : layout.offcuts)
            free += qint64(r.w) * r.h;
        freeOnSheet.append(double(free) / 1e6);
        pass.layouts.emplace_back(sheetIndex, std::move(layout));
    }
    // The sheet that took the last part is not counted: the emptier it is, the fuller the
    // others, and the smaller their mean offcut.
    if (left == 0 && !freeOnSheet.isEmpty())
        freeOnSheet.removeLast();
    double free = 0.0;
    for (double f : qAsConst(freeOnSheet))
        free += f;
    pass.score.unplaced = left;
    pass.score.meanFree = freeOnSheet.isEmpty() ? 0.0 : free / double(freeOnSheet.size());
}

} // namespace cutting
