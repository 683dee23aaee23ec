#include "cutting/core/cuttingengine.h"

#include "cutting/core/cuttingsettings.h"

#include <QAbstractItemModel>
#include <QMap>
#include <algorithm>
#include <cmath>
#include <limits>

namespace cutting {

// Parts of one material with equal sizes and the same turn permission behave alike in
// every fit test and strip, so the engine works on such shapes and keeps, per shape,
// the instances that are still unplaced in the current pass.
struct CuttingEngine::Shape
{
    int X = 0;
    int Y = 0;
    bool rotatable = false;
    QVector<int> rowMates;      // shapes that may share a row with this one (itself included)
    QVector<int> columnMates;   // shapes that may share a column
    QVector<int> instances;     // part indices, in the material's order
    QVector<int> unplaced;      // this pass
    QVector<int> liveRowMates;  // this pass: mates not yet used up (dropped as they run out)
    QVector<int> liveColumnMates;
};

struct CuttingEngine::MaterialWork
{
    int material = 0;
    int cutWidth = 0;
    QVector<int> sheets;        // ascending sheet indices
    QVector<int> parts;         // part indices, last copy of the last row first
    QVector<int> orderByX;
    QVector<int> orderByY;
    QVector<Shape> shapes;
    QVector<int> shapeOf;       // part index -> shape (global size)
    QVector<int> slot;          // part index -> position in its shape's unplaced list
    QVector<char> placed;       // part index -> placed in this pass
    QVector<int> refusedOn;     // part index -> stamp of the sheet that refused it
    int stamp = 0;
};

struct CuttingEngine::Pass
{
    QHash<int, PiecePlacement> placements;
    QHash<int, QList<QRect>> freeRects;
    QSet<int> rotated;
    int remaining = 0;          // parts of the material still unplaced
    int placedCount = 0;
    QVector<int> countedSheets; // full sheets: every used sheet but the one that took the last part
    PassScore score;
};

namespace {

// A sequence of part indices that takes "insert before the first entry whose value is below
// a key" in O(log n): a treap ordered by position, each node keeping the smallest value of
// its subtree. The values are fixed per part (its X, or its Y).
class PartSequence
{
public:
    explicit PartSequence(const std::function<int(int)> &valueOf) : m_valueOf(valueOf) {}

    int size() const { return sizeOf(m_root); }

    // Position of the first entry whose value is below key, or -1.
    int firstBelow(int key) const
    {
        int node = m_root;
        int offset = 0;
        while (node >= 0 && m_nodes[node].least < key) {
            const Node &n = m_nodes[node];
            if (n.left >= 0 && m_nodes[n.left].least < key) {
                node = n.left;
                continue;
            }
            offset += sizeOf(n.left);
            if (n.value < key)
                return offset;
            ++offset;
            node = n.right;
        }
        return -1;
    }

    void insert(int position, int part)
    {
        Node n;
        n.part = part;
        n.value = n.least = m_valueOf(part);
        m_seed ^= m_seed << 13;
        m_seed ^= m_seed >> 17;
        m_seed ^= m_seed << 5;
        n.priority = m_seed;
        m_nodes.push_back(n);
        int left = -1;
        int right = -1;
        split(m_root, position, left, right);
        m_root = merge(merge(left, int(m_nodes.size()) - 1), right);
    }

    void prepend(int part) { insert(0, part); }
    void append(int part) { insert(size(), part); }

    // Before the first entry whose value is below key, else at the end; false when appended.
    bool insertDescending(int part, int key)
    {
        const int at = firstBelow(key);
        insert(at < 0 ? size() : at, part);
        return at >= 0;
    }

    QVector<int> toVector() const
    {
        QVector<int> out;
        out.reserve(size());
        std::vector<int> stack;
        int node = m_root;
        while (node >= 0 || !stack.empty()) {
            while (node >= 0) {
                stack.push_back(node);
                node = m_nodes[node].left;
            }
            node = stack.back();
            stack.pop_back();
            out.append(m_nodes[node].part);
            node = m_nodes[node].right;
        }
        return out;
    }

private:
    struct Node
    {
        int part = 0;
        int value = 0;
        int least = 0;
        int size = 1;
        quint32 priority = 0;
        int left = -1;
        int right = -1;
    };

    int sizeOf(int node) const { return node < 0 ? 0 : m_nodes[node].size; }

    void update(int node)
    {
        Node &n = m_nodes[node];
        n.size = 1 + sizeOf(n.left) + sizeOf(n.right);
        n.least = n.value;
        if (n.left >= 0)
            n.least = std::min(n.least, m_nodes[n.left].least);
        if (n.right >= 0)
            n.least = std::min(n.least, m_nodes[n.right].least);
    }

    // The first `count` entries of the subtree go to left, the rest to right.
    void split(int node, int count, int &left, int &right)
    {
        if (node < 0) {
            left = right = -1;
            return;
        }
        if (sizeOf(m_nodes[node].left) < count) {
            int rest = -1;
            split(m_nodes[node].right, count - sizeOf(m_nodes[node].left) - 1, rest, right);
            m_nodes[node].right = rest;
            left = node;
        } else {
            int rest = -1;
            split(m_nodes[node].left, count, left, rest);
            m_nodes[node].left = rest;
            right = node;
        }
        update(node);
    }

    int merge(int a, int b)
    {
        if (a < 0)
            return b;
        if (b < 0)
            return a;
        if (m_nodes[a].priority > m_nodes[b].priority) {
            m_nodes[a].right = merge(m_nodes[a].right, b);
            update(a);
            return a;
        }
        m_nodes[b].left = merge(a, m_nodes[b].left);
        update(b);
        return b;
    }

    std::function<int(int)> m_valueOf;
    std::vector<Node> m_nodes;
    int m_root = -1;
    quint32 m_seed = 2463534242u;
};

bool rowUsable(int X, int Y, int count)
{
    return X > 0 && Y > 0 && count > 0 && count <= kMaxRowCount;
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
    : m_level(level), m_firstCut(firstCut), m_random(seed)
{
    m_extraPasses = level == 2 ? 49 : level;
    if (m_extraPasses < 0)
        m_extraPasses = 0;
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
    m_progress = value;
    if (m_progressCallback)
        m_progressCallback(value);
}

int CuttingEngine::draw()
{
    return int(m_random.generate() % 2u) + 1;
}

int CuttingEngine::cellNumber(const QVariant &value)
{
    bool ok = false;
    const int i = value.toInt(&ok);
    if (ok)
        return i;
    const double d = value.toDouble(&ok);
    if (ok && std::isfinite(d) && d > double(std::numeric_limits<int>::min())
        && d < double(std::numeric_limits<int>::max()))
        return qRound(d);
    return 0;
}

namespace {

// Rows 0 .. rowCount-2 of a sheet or part table: material, X, Y and count stand in columns
// 1 to 4 of both; fillRest reads the columns of its own kind through cell(column).
template<class Row, class FillRest>
QVector<Row> readTableRows(const QAbstractItemModel &model, FillRest fillRest)
{
    QVector<Row> rows;
    for (int r = 0; r < model.rowCount() - 1; ++r) {
        auto cell = [&](int c) { return CuttingEngine::cellNumber(model.data(model.index(r, c), Qt::DisplayRole)); };
        Row row;
        row.material = cell(1);
        row.X = cell(2);
        row.Y = cell(3);
        row.count = cell(4);
        fillRest(row, cell);
        rows.append(row);
    }
    return rows;
}

} // namespace

QVector<SheetRow> CuttingEngine::readSheetRows(const QAbstractItemModel &model)
{
    return readTableRows<SheetRow>(model, [](SheetRow &row, const auto &cell) {
        row.left = cell(6);
        row.right = cell(7);
        row.top = cell(8);
        row.bottom = cell(9);
    });
}

QVector<PartRow> CuttingEngine::readPartRows(const QAbstractItemModel &model)
{
    return readTableRows<PartRow>(model, [](PartRow &row, const auto &cell) { row.rotate = cell(5); });
}

bool CuttingEngine::run(const QAbstractItemModel &sheetModel, const QAbstractItemModel &partModel,
                        CuttingResult &result)
{
    return run(readSheetRows(sheetModel), readPartRows(partModel), result);
}

bool CuttingEngine::run(const QVector<SheetRow> &sheetRows, const QVector<PartRow> &partRows,
                        CuttingResult &result)
{
    m_passesRun.clear();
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
        rec.cutWidth = m_cutWidthOf ? m_cutWidthOf(row.material) : 0;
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
    m_progressStep = float(result.pieces.size()) / 98.0f;

    m_pieces = &result.pieces;
    m_sheets = &result.sheets;
    for (auto it = partsOf.cbegin(); it != partsOf.cend(); ++it) {
        if (!sheetsOf.contains(it.key()))
            continue;   // no sheet of this material: its parts stay unplaced
        MaterialWork work;
        work.material = it.key();
        work.sheets = sheetsOf.value(it.key());
        work.parts = it.value();
        std::reverse(work.parts.begin(), work.parts.end());
        work.cutWidth = result.sheets.at(work.sheets.first()).cutWidth;
        cutMaterial(work, result);
    }
    m_pieces = nullptr;
    m_sheets = nullptr;
    return true;
}

void CuttingEngine::buildOrderings(const QList<PieceRecord> &pieces, const QVector<int> &parts,
                                  QVector<int> &orderByX, QVector<int> &orderByY)
{
    auto X = [&](int p) { return pieces.at(p).X; };
    auto Y = [&](int p) { return pieces.at(p).Y; };
    PartSequence byX(X);
    PartSequence byY(Y);
    for (int p : parts) {
        const bool rot = pieces.at(p).rotatable;
        if (byX.size() == 0 && byY.size() == 0) {
            byX.append(p);
            byY.append(p);
            if (rot) {
                if (Y(p) > X(p)) {
                    byX.prepend(p);
                    byY.append(p);
                } else {
                    byX.append(p);
                    byY.prepend(p);
                }
            }
            continue;
        }
        byX.insertDescending(p, X(p));
        if (rot)
            byX.insertDescending(p, Y(p));
        const bool insertedY = byY.insertDescending(p, Y(p));
        if (rot) {
            const int i = byY.firstBelow(X(p));
            if (i >= 0)
                byY.insert(i, p);
            else if (!insertedY)
                byY.append(p);
        }
    }
    orderByX = byX.toVector();
    orderByY = byY.toVector();
}

void CuttingEngine::cutMaterial(MaterialWork &work, CuttingResult &result)
{
    const QList<PieceRecord> &pieces = *m_pieces;
    buildOrderings(pieces, work.parts, work.orderByX, work.orderByY);

    // Shapes and their mates.
    work.shapeOf.fill(-1, pieces.size());
    work.slot.fill(-1, pieces.size());
    work.placed.fill(0, pieces.size());
    work.refusedOn.fill(-1, pieces.size());
    QHash<quint64, int> shapeIds;
    for (int p : qAsConst(work.parts)) {
        const PieceRecord &rec = pieces.at(p);
        const quint64 key = (quint64(quint32(rec.X)) << 33) | (quint64(quint32(rec.Y)) << 1)
                            | quint64(rec.rotatable ? 1 : 0);
        int id = shapeIds.value(key, -1);
        if (id < 0) {
            id = work.shapes.size();
            shapeIds.insert(key, id);
            Shape s;
            s.X = rec.X;
            s.Y = rec.Y;
            s.rotatable = rec.rotatable;
            work.shapes.append(s);
        }
        work.shapes[id].instances.append(p);
        work.shapeOf[p] = id;
    }
    for (int a = 0; a < work.shapes.size(); ++a) {
        Shape &sa = work.shapes[a];
        for (int b = 0; b < work.shapes.size(); ++b) {
            const Shape &sb = work.shapes.at(b);
            const bool same = a == b;
            const bool column = same || sa.X == sb.X || (sa.rotatable && sa.Y == sb.X)
                                || (sa.rotatable && sb.rotatable && sa.Y == sb.Y)
                                || (!sa.rotatable && sb.rotatable && sa.X == sb.Y);
            const bool row = same || sa.Y == sb.Y || (sa.rotatable && sa.X == sb.Y)
                             || (sa.rotatable && sb.rotatable && sa.X == sb.X)
                             || (!sa.rotatable && sb.rotatable && sa.Y == sb.X);
            if (column)
                sa.columnMates.append(b);
            if (row)
                sa.rowMates.append(b);
        }
    }

    auto allOnOneSheet = [](const Pass &p) { return p.remaining == 0 && p.score.usedSheets <= 1; };

    Pass best;
    int passes = 0;
    for (int n = 0; n <= m_extraPasses; ++n) {
        Pass pass;
        runPass(work, pass);
        ++passes;
        if (n == 0) {
            const int value = int(float(m_progress) + float(pass.placedCount) / m_progressStep);
            setProgress(qMin(95, value));
            const bool stop = pass.placedCount == 0 || allOnOneSheet(pass);
            best = std::move(pass);
            if (stop)
                break;
            continue;
        }
        if (pass.score.betterThan(best.score))
            best = std::move(pass);
        if (allOnOneSheet(best))
            break;
    }
    m_passesRun.insert(work.material, passes);

    for (auto it = best.placements.cbegin(); it != best.placements.cend(); ++it)
        result.placements.insert(it.key(), it.value());
    for (auto it = best.freeRects.cbegin(); it != best.freeRects.cend(); ++it)
        result.freeRects.insert(it.key(), it.value());
    result.rotatedPieces.unite(best.rotated);
}

bool CuttingEngine::placeFirstPart(const SheetRecord &sheet, const PieceRecord &piece,
                                   bool &turned) const
{
    const qint64 cw = sheet.cutWidth;
    const qint64 room = qint64(sheet.X) - sheet.left - sheet.right - cw - cw;
    const qint64 height = qint64(sheet.Y) - sheet.top - sheet.bottom - cw - cw;
    if (room >= piece.X && height >= piece.Y) {
        turned = false;
        return true;
    }
    if (piece.rotatable && room >= piece.Y && height >= piece.X) {
        turned = true;
        return true;
    }
    return false;
}

void CuttingEngine::place(MaterialWork &work, Pass &pass, int piece, int sheet, int x, int y,
                          bool turned)
{
    PiecePlacement pl;
    pl.sheet = sheet;
    pl.x = x;
    pl.y = y;
    pass.placements.insert(piece, pl);
    if (turned)
        pass.rotated.insert(piece);
    work.placed[piece] = 1;
    Shape &shape = work.shapes[work.shapeOf.at(piece)];
    const int at = work.slot.at(piece);
    const int last = shape.unplaced.last();
    shape.unplaced[at] = last;
    work.slot[last] = at;
    shape.unplaced.removeLast();
    work.slot[piece] = -1;
    --pass.remaining;
    ++pass.placedCount;
}

void CuttingEngine::runPass(MaterialWork &work, Pass &pass)
{
    const QList<PieceRecord> &pieces = *m_pieces;
    const QList<SheetRecord> &sheets = *m_sheets;
    for (Shape &shape : work.shapes) {
        shape.unplaced = shape.instances;
        shape.liveRowMates = shape.rowMates;
        shape.liveColumnMates = shape.columnMates;
        for (int i = 0; i < shape.unplaced.size(); ++i) {
            work.slot[shape.unplaced.at(i)] = i;
            work.placed[shape.unplaced.at(i)] = 0;
        }
    }
    pass.remaining = work.parts.size();
    const int cw = work.cutWidth;

    for (int sheetIndex : qAsConst(work.sheets)) {
        if (pass.remaining == 0)
            break;
        const SheetRecord &sheet = sheets.at(sheetIndex);
        int cutOrientation;
        int firstOrder;
        if (m_firstCut != 0) {
            cutOrientation = firstOrder = m_firstCut;
        } else if (m_level == 0) {
            cutOrientation = 1;
            firstOrder = draw();
        } else {
            cutOrientation = draw();
            firstOrder = draw();
        }

        // First part: the first unplaced entry of the list drawn first; after a refusal
        // the lists swap. Entries skipped once stay excluded on this sheet, so each list
        // is walked once.
        const QVector<int> &listA = firstOrder == 1 ? work.orderByY : work.orderByX;
        const QVector<int> &listB = firstOrder == 1 ? work.orderByX : work.orderByY;
        const int stamp = ++work.stamp;
        auto excluded = [&](int p) { return work.placed.at(p) || work.refusedOn.at(p) == stamp; };
        int curA = 0;
        int curB = 0;
        auto firstUnused = [&](const QVector<int> &primary, int &cp, const QVector<int> &secondary,
                               int &cs) {
            while (cp < primary.size() && excluded(primary.at(cp)))
                ++cp;
            if (cp < primary.size())
                return primary.at(cp);
            while (cs < secondary.size() && excluded(secondary.at(cs)))
                ++cs;
            return cs < secondary.size() ? secondary.at(cs) : -1;
        };
        bool turned = false;
        int candidate = firstUnused(listA, curA, listB, curB);
        while (candidate >= 0 && !placeFirstPart(sheet, pieces.at(candidate), turned)) {
            work.refusedOn[candidate] = stamp;
            candidate = firstUnused(listB, curB, listA, curA);
        }
        if (candidate < 0)
            continue;

        const int x0 = sheet.left + cw;
        const int y0 = sheet.top + cw;
        place(work, pass, candidate, sheetIndex, x0, y0, turned);
        ++pass.score.usedSheets;
        const QRect usable(QPoint(x0, y0), QPoint(sheet.X - sheet.right - 1, sheet.Y - sheet.bottom - 1));
        const QList<QRect> pieceRects =
            splitRect(usable, placedSize(pieces.at(candidate), turned), cw, cutOrientation);
        if (pieceRects.isEmpty())
            continue;
        if (pass.remaining == 0) {
            pass.freeRects.insert(sheetIndex, pieceRects);
            break;
        }
        QList<QRect> collected;
        for (int i = pieceRects.size() - 1; i >= 0; --i)
            if (!fillSheet(work, pass, sheetIndex, pieceRects.at(i), collected))
                collected.append(pieceRects.at(i));
        pass.freeRects.insert(sheetIndex, collected);
        if (pass.remaining == 0)
            break;
        pass.countedSheets.append(sheetIndex);
    }

    double free = 0.0;
    for (int s : qAsConst(pass.countedSheets))
        free += areaM2(pass.freeRects.value(s));
    pass.score.unplaced = pass.remaining;
    pass.score.meanFree = pass.countedSheets.isEmpty() ? 0.0 : free / double(pass.countedSheets.size());
}

bool CuttingEngine::examineStrip(MaterialWork &work, int self, bool row, int length, int room,
                                 QVector<QPair<int, int>> &chosen, int &leftover)
{
    const int cw = work.cutWidth;
    std::vector<StripEntry> &entries = m_stripEntries;
    entries.clear();
    // Mates that are used up are dropped from the list on the way, in order.
    QVector<int> &mates = row ? work.shapes[self].liveRowMates : work.shapes[self].liveColumnMates;
    int kept = 0;
    for (int i = 0; i < mates.size(); ++i) {
        const int m = mates.at(i);
        const Shape &s = work.shapes.at(m);
        if (s.unplaced.isEmpty())
            continue;
        mates[kept++] = m;
        const int available = s.unplaced.size() - (m == self ? 1 : 0);
        if (available <= 0)
            continue;
        int take;
        if (row) {
            if (s.Y == length)
                take = s.X;
            else if (s.rotatable && s.X == length)
                take = s.Y;
            else
                continue;
        } else {
            if (s.X == length)
                take = s.Y;
            else if (s.rotatable && s.Y == length)
                take = s.X;
            else
                continue;
        }
        if (qint64(take) + cw < room)
            entries.push_back({take, available, m, i, 0});
    }
    mates.resize(kept);
    if (entries.empty())
        return false;
    // Shorter first; among equal lengths the later-listed mate first.
    std::sort(entries.begin(), entries.end(), [](const StripEntry &a, const StripEntry &b) {
        return a.take != b.take ? a.take < b.take : a.listed > b.listed;
    });
    leftover = greedyStrip(entries.data(), int(entries.size()), cw, room);
    chosen.clear();
    for (const StripEntry &e : entries)
        if (e.taken > 0)
            chosen.append(qMakePair(e.shape, e.taken));
    return true;
}

int CuttingEngine::greedyStrip(StripEntry *entries, int n, int cutWidth, int room)
{
    // Adds entries while they fit, each part taking its length and one kerf, and stops at
    // the first one that does not; once from the shortest up, once from the longest down.
    auto fill = [&](bool ascending, bool write) {
        qint64 sum = 0;
        bool stopped = false;
        for (int k = 0; k < n; ++k) {
            StripEntry &e = entries[ascending ? k : n - 1 - k];
            int count = 0;
            if (!stopped) {
                const qint64 step = qint64(e.take) + cutWidth;
                const qint64 fit = step > 0 ? (room - sum) / step : 0;
                count = int(qMin<qint64>(e.available, qMax<qint64>(fit, 0)));
                sum += count * step;
                stopped = count < e.available;
            }
            if (write)
                e.taken = count;
        }
        return sum;
    };
    const qint64 up = fill(true, false);
    const qint64 down = fill(false, false);
    const bool useDown = down > up;
    fill(!useDown, true);
    return int(room - (useDown ? down : up));
}

bool CuttingEngine::chooseStrip(const QVector<QPair<int, int>> &entries, int cutWidth, int room,
                                StripChoice &choice)
{
    std::vector<StripEntry> usable;
    for (int i = 0; i < entries.size(); ++i)
        if (entries.at(i).second > 0 && qint64(entries.at(i).first) + cutWidth < room)
            usable.push_back({entries.at(i).first, entries.at(i).second, i, i, 0});
    if (usable.empty())
        return false;
    choice.leftover = greedyStrip(usable.data(), int(usable.size()), cutWidth, room);
    choice.taken.fill(0, entries.size());
    for (const StripEntry &e : usable)
        choice.taken[e.shape] = e.taken;
    return true;
}

QList<QRect> CuttingEngine::splitRect(const QRect &rect, const QSize &blockSize, int cutWidth,
                                      int orientation)
{
    const int nx = rect.left() + blockSize.width() + cutWidth;
    const int ny = rect.top() + blockSize.height() + cutWidth;
    QList<QRect> pieces;
    if (orientation == 1) {
        if (nx <= rect.right())
            pieces.append(QRect(QPoint(nx, rect.top()), QPoint(rect.right(), ny - 1)));
        if (ny <= rect.bottom())
            pieces.append(QRect(QPoint(rect.left(), ny), QPoint(rect.right(), rect.bottom())));
    } else {
        if (nx <= rect.right())
            pieces.append(QRect(QPoint(nx, rect.top()), QPoint(rect.right(), rect.bottom())));
        if (ny <= rect.bottom())
            pieces.append(QRect(QPoint(rect.left(), ny), QPoint(nx - 1, rect.bottom())));
    }
    return pieces;
}

bool CuttingEngine::fillSheet(MaterialWork &work, Pass &pass, int sheet, const QRect &rect,
                              QList<QRect> &freeOut)
{
    if (pass.remaining == 0)
        return false;
    const QList<PieceRecord> &pieces = *m_pieces;
    const int cw = work.cutWidth;
    const int W = rect.width() - cw;
    const int H = rect.height() - cw;

    struct Strip
    {
        int shape = -1;
        int size = 0;                    // row height or column width
        QVector<QPair<int, int>> mates;  // (shape, how many)
        int leftover = 0;
    };
    Strip bestRow;
    bestRow.leftover = W;
    Strip bestColumn;
    bestColumn.leftover = H;
    bool anyCandidate = false;
    QVector<QPair<int, int>> chosen;
    for (int s = 0; s < work.shapes.size(); ++s) {
        const Shape &shape = work.shapes.at(s);
        if (shape.unplaced.isEmpty())
            continue;
        int w;
        int h;
        if (W >= shape.X && H >= shape.Y) {
            w = shape.X;
            h = shape.Y;
        } else if (shape.rotatable && W >= shape.Y && H >= shape.X) {
            w = shape.Y;
            h = shape.X;
        } else {
            continue;
        }
        anyCandidate = true;

        // Each strip kind ends the whole examination once it leaves nothing over.
        auto consider = [&](Strip &best, bool row, int size, int room) {
            int leftover = room;
            chosen.clear();
            if (room != 0 && !examineStrip(work, s, row, size, room, chosen, leftover))
                leftover = room;
            if (room == 0 || leftover == 0 || leftover < best.leftover) {
                best.shape = s;
                best.size = size;
                best.mates = room == 0 ? QVector<QPair<int, int>>() : chosen;
                best.leftover = leftover;
            }
            return leftover == 0;
        };
        if (consider(bestRow, true, h, W - w))
            break;
        if (consider(bestColumn, false, w, H - h))
            break;
    }
    if (!anyCandidate)
        return false;

    const bool column = bestColumn.shape >= 0
                        && (bestRow.shape < 0 || bestColumn.leftover <= bestRow.leftover);
    const Strip &strip = column ? bestColumn : bestRow;

    // Lay the strip: the candidate first, then its mates.
    int pos = column ? rect.top() : rect.left();
    auto lay = [&](int p) {
        const PieceRecord &rec = pieces.at(p);
        bool turned;
        int advance;
        if (column) {
            turned = rec.X != strip.size;
            advance = turned ? rec.X : rec.Y;
            place(work, pass, p, sheet, rect.left(), pos, turned);
        } else {
            turned = rec.Y != strip.size;
            advance = turned ? rec.Y : rec.X;
            place(work, pass, p, sheet, pos, rect.top(), turned);
        }
        pos += advance + cw;
    };
    lay(work.shapes.at(strip.shape).unplaced.first());
    for (const auto &mate : strip.mates)
        for (int k = 0; k < mate.second; ++k)
            lay(work.shapes.at(mate.first).unplaced.first());
    const QSize block = column ? QSize(strip.size, pos - rect.top() - cw)
                               : QSize(pos - rect.left() - cw, strip.size);

    const int orientation = m_firstCut != 0 ? m_firstCut : (m_level == 0 ? 1 : draw());
    const QList<QRect> pieceRects = splitRect(rect, block, cw, orientation);
    for (int i = pieceRects.size() - 1; i >= 0; --i)
        if (!fillSheet(work, pass, sheet, pieceRects.at(i), freeOut))
            freeOut.append(pieceRects.at(i));
    return true;
}

} // namespace cutting
