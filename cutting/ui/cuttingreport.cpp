/*
 * Builds and prints two reports on a cutting: three tables (materials, sheets, parts), and the
 * sheet diagrams with their part lists. The constructors turn table texts and totals into stored
 * strings, and showPreview opens a modal preview that calls paintCuttingReport for every
 * rendering. A rendering takes the page edges from the printer, binds the fonts to it, then
 * measures columns or paginates, and paints last. Each step reads fields the one before has
 * filled, so their order matters. The diagram report reads the scene's items again at each
 * painting, so these must outlive its preview.
 */
#include "cutting/ui/cuttingreport.h"

#include "common/printedfile.h"
#include "cutting/core/cuttingengine.h"
#include "cutting/core/cuttingsettings.h"
#include "cutting/ui/diagramviews.h"
#include "database/data/papertext.h"
#include "database/data/textutils.h"
#include "tablekit/mymodel.h"

#include <QDate>
#include <QGuiApplication>
#include <QMap>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QTime>

#include <cmath>

namespace {

// The captions of the three tables.
const QStringList summaryCaptions{
    QStringLiteral("Наименование материала"), QStringLiteral("Суммарная площадь листов"),
    QStringLiteral("Суммарная площадь распределенных листов"), QStringLiteral("Суммарная площадь деталей"),
    QStringLiteral("Суммарная площадь распределенных деталей"), QStringLiteral("Суммарная площадь отходов"),
    QStringLiteral("S отходов / S размещ. деталей"), QStringLiteral("S размещ. деталей / S размещ. листов"),
    QStringLiteral("Периметр размещ. деталей")};
// Sheet columns; column 3 is the trim group with its four sub-captions below.
const QStringList sheetCaptions{QStringLiteral("№"), QStringLiteral("Наименование материала"), QStringLiteral("Размер"),
                                QStringLiteral("Обрез листа"), QStringLiteral("Количество"), QStringLiteral("Размещено"),
                                QStringLiteral("Ширина режущей части (мм)"), QStringLiteral("Описание")};
// The order left, top, right, bottom is shared by position with the trims in sheetRows (strings 3
// to 6) and with the offsets in laySheets. A change of order here has to be made there too.
const QStringList trimCaptions{QStringLiteral("Слева от листа"), QStringLiteral("Сверху от листа"),
                               QStringLiteral("Справа от листа"), QStringLiteral("Снизу от листа")};
// One caption for each string of a partRows row, in the same order; measureColumns passes seven
// fractions to match.
const QStringList partCaptions{QStringLiteral("№"), QStringLiteral("Наименование материала"), QStringLiteral("Размер"),
                               QStringLiteral("Количество"), QStringLiteral("Размещено"), QStringLiteral("Вращение"),
                               QStringLiteral("Описание")};

QString figure(float value)
{
    return QString::number(cutting::roundToStep(value, 0.01f), 'g', 6);
}

// A percentage: part 1.5 of whole 2 gives 75. A whole of zero gives 0 instead of a division by
// zero; this happens for a material with no used sheets or no placed parts.
float share(float part, float whole)
{
    return whole > 0 ? part / whole * 100.0f : 0.0f;
}

// Goes through the engine's conversion of cell values, so that a cell is turned into a number by
// one rule. Row and column count from 0.
int number(const MyModel *model, int row, int column)
{
    return cutting::CuttingEngine::cellNumber(model->index(row, column).data(Qt::DisplayRole));
}

QString text(const MyModel *model, int row, int column)
{
    return model->index(row, column).data(Qt::DisplayRole).toString();
}

// The modal print preview of a report, fitted to the page width, on a screen-resolution
// printer; every rendering (first display, page set-up, printing) paints anew.
void runPreview(QDialog *report, QPrinter::Orientation orientation, const QString &title, const QMargins &inset,
                const std::function<void(QPrinter *)> &paint)
{
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOrientation(orientation);
    // Declared after the printer it points to, so it is destroyed before it. The handler below
    // holds paint by reference, which is valid because exec() does not return until the dialog is
    // closed, and the connection ends with the dialog.
    QPrintPreviewDialog preview(&printer, report);
    // Printed to a PDF file, the file goes through the checked writer.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, report,
                     [&paint](QPrinter *p) { brv::paintPrintout(p, paint); });
    preview.setWindowFlags(Qt::Window);
    preview.setWindowTitle(title);
    // The inset is taken off the usable screen area on each side: 1920 x 1040 with 100, 50, 100,
    // 50 leaves a window of 1720 x 940.
    preview.setGeometry(QGuiApplication::primaryScreen()->availableGeometry().marginsRemoved(inset));
    // The dialog has no call of its own for the zoom, so its inner preview widget is looked up; if
    // none is found, the default zoom stays.
    if (auto *widget = preview.findChild<QPrintPreviewWidget *>())
        widget->fitToWidth();
    preview.exec();
}

// Sides in millimetres, result in square metres: 2000 x 1000 x 3 gives 6. The qint64 parameters
// widen the sides before they are multiplied; in a 32-bit int the product would overflow above
// about 2147 square metres.
float areaOf(qint64 x, qint64 y, qint64 count = 1)
{
    return float(x * y * count) / 1000000.0f;
}

// The width of the longest word of a caption, with the cell's margins, so that a word is
// wrapped onto a line of its own but never cut.
int longestWord(const QString &caption, const QFont &font)
{
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString &word : caption.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        widest = qMax(widest, metrics.horizontalAdvance(word));
    // The 6 pixels are the margins that cells() takes off a column's width, 3 on each side. The
    // two numbers have to change together, or the longest word no longer fits the column measured
    // for it.
    return widest + 6;
}

// Columns share the width by their fractions, but none is narrower than its least width: what
// the narrow ones need is taken from the others in proportion to their shares.
void layoutColumns(int width, const QVector<double> &fractions, const QVector<int> &least, QVector<int> &widths,
                   QVector<int> &starts, const QVector<int> &floors = {})
{
    const int n = fractions.size();
    // A pinned column stays at its least width for all later rounds; the others share what is
    // left.
    QVector<bool> pinned(n, false);
    widths = QVector<int>(n, 0);
    // Each round that changes anything pins at least one column, so n + 1 rounds are enough. Width
    // 100, fractions 0.5, 0.3, 0.2 and least widths 0, 0, 30: the first round gives 50, 30, 20 and
    // pins the last column; the second shares the remaining 70 as 43 and 26 beside the 30, and
    // nothing changes any more.
    for (int round = 0; round <= n; ++round) {
        int free = width;
        double shares = 0;
        for (int i = 0; i < n; ++i) {
            if (pinned.at(i))
                free -= least.value(i);
            else
                shares += fractions.at(i);
        }
        bool changed = false;
        for (int i = 0; i < n; ++i) {
            if (pinned.at(i)) {
                widths[i] = least.value(i);
            } else {
                // Cutting to whole pixels can leave the sum a few pixels short of the width, never
                // over it through rounding. Dividing by the shares still open means the fractions
                // need not add up to 1.
                widths[i] = shares > 0 ? int(free * fractions.at(i) / shares) : 0;
                if (widths.at(i) < least.value(i)) {
                    pinned[i] = true;
                    changed = true;
                }
            }
        }
        if (!changed)
            break;
    }
    // Least widths that pass the page together (long caption words in many columns) give up
    // what they need above their floors (the widest letter of the column), each by its share:
    // a word then goes on between its letters, never past the page's edge.
    int total = 0, reducible = 0;
    for (int i = 0; i < n; ++i) {
        total += widths.at(i);
        reducible += qMax(0, widths.at(i) - floors.value(i));
    }
    // Width 100, widths 60, 50, 10, floors 20, 10, 10: the excess is 20 and the room above the
    // floors 40 + 40 + 0, so the first two give up 10 each and the result is 50, 40, 10. With too
    // little room above the floors, all widths are scaled down alike and the floors no longer
    // hold.
    if (total > width && n > 0) {
        const int excess = total - width;
        int used = 0;
        for (int i = 0; i < n; ++i) {
            if (reducible >= excess) {
                const int room = qMax(0, widths.at(i) - floors.value(i));
                // Rounded up, so that the columns together give up at least the whole excess; no
                // column gives more than its own room, because the excess is at most the reducible
                // sum.
                widths[i] -= int(std::ceil(double(excess) * room / reducible));
            } else {
                widths[i] = int(double(widths.at(i)) * double(width) / double(total));
            }
            used += widths.at(i);
        }
        // Both ways of shrinking round towards narrower columns, so a few pixels can be left over;
        // the last column takes them and the sum is exactly the width.
        widths[n - 1] += width - used;
    }
    // Starts are counted from the table's left edge, not the page's: users add pageLeft. Widths
    // 50, 40, 10 give starts 0, 50, 90.
    starts.clear();
    int start = 0;
    for (int w : qAsConst(widths)) {
        starts << start;
        start += w;
    }
}

// The least widths of a table's columns: the longest word of each caption, and as far as the
// page has room, the widest cell of the column (up to a quarter of the page), so that a
// figure such as "5.32 (91.72%)" is not cut either.
QVector<int> leastWidths(const QStringList &captions, const QFont &font, int width = 0,
                         const QList<QVector<QString>> &cells = {}, const QVector<int> &floors = {})
{
    // The floor is looked up by the index about to be appended. A missing floor reads as 0, so
    // callers may leave the list short or out.
    QVector<int> least;
    for (const QString &caption : captions)
        least << qMax(longestWord(caption, font), floors.value(least.size()));
    if (cells.isEmpty())
        return least;
    // A cell counts with its whole text, unlike a caption, which may wrap at its blanks. The cap
    // of a quarter page keeps one long description from taking the room of the other columns.
    const QFontMetrics metrics(font);
    QVector<int> withCells = least;
    for (const QVector<QString> &row : cells)
        for (int i = 0; i < row.size() && i < withCells.size(); ++i)
            withCells[i] = qMax(withCells.at(i), qMin(width / 4, metrics.horizontalAdvance(row.at(i)) + 6));
    // Where the cells ask for more than the page has, each gets its share of the room left.
    int total = 0, words = 0;
    for (int i = 0; i < least.size(); ++i) {
        total += withCells.at(i);
        words += least.at(i);
    }
    if (total <= width)
        return withCells;
    // Here even the captions' words do not fit, so the cells get nothing extra; layoutColumns then
    // shrinks the columns towards their floors.
    if (words >= width)
        return least;
    // Width 400, word widths adding up to 300, cell widths to 500: the factor is (400 - 300) /
    // (500 - 300) = 0.5, so a column with 50 for its words and 100 for its cells gets 75. The
    // divisor is above zero, since at this point total > width > words.
    const double room = double(width - words) / double(total - words);
    for (int i = 0; i < least.size(); ++i)
        least[i] += int((withCells.at(i) - least.at(i)) * room);
    return least;
}

// The least width of each column that still holds a letter of its caption and cells, with
// the cell's margins.
QVector<int> letterFloors(const QStringList &captions, const QFont &font, const QList<QVector<QString>> &cells = {})
{
    const QFontMetrics metrics(font);
    QVector<int> floors;
    for (int i = 0; i < captions.size(); ++i) {
        int widest = 0;
        // Caption and cells are joined into one string, because just the widest single letter
        // matters here. Cells are read by value(), so a row shorter than the captions adds
        // nothing.
        QString texts = captions.at(i);
        for (const QVector<QString> &row : cells)
            texts += row.value(i);
        for (const QChar c : qAsConst(texts))
            widest = qMax(widest, metrics.horizontalAdvance(c));
        floors << widest + 8;
    }
    return floors;
}

} // namespace

// Gathers the areas per material and the placed counts per row first, then writes the table rows,
// since each row prints totals from the diagrams. The views and models are read here and not kept
// for the painting.
RReport::RReport(SheetsView *sheets, PiecesView *unplaced, MyModel *lists, MyModel *parts,
                 const QStringList &sheetKeys, const QStringList &partKeys)
{
    // Keyed by material, in square metres, the perimeter in metres. A material met for the first
    // time starts from 0, and QMap's order makes the summary run by ascending material key.
    QMap<int, float> sheetTotal, sheetUsed, partTotal, partPlaced, perimeter;
    // Counts by the key a row had when the diagrams were made (by position without keys).
    QHash<QString, int> placedSheets, placedParts;
    // Gives the key for a position counted from 1 in the tables as they were at the run. With keys
    // {"17", "18"}, position 2 gives "18"; without keys it gives "#2".
    auto runKey = [](const QStringList &keys, int position) {
        return keys.isEmpty() ? QStringLiteral("#%1").arg(position) : keys.value(position - 1);
    };
    // The counterpart for a row of the present table: its key is the text of column 0. A row that
    // has moved since the run still finds its count, and a row added later finds none and prints
    // 0.
    auto rowKey = [](const QStringList &keys, const MyModel *model, int row) {
        return keys.isEmpty() ? QStringLiteral("#%1").arg(row + 1) : text(model, row, 0);
    };

    // Each item is one used sheet, so a table row placed three times is counted three times here,
    // in area as well as in number.
    for (const SheetItem *item : qAsConst(sheets->sheetsScene()->sheets)) {
        const cutting::SheetRecord &r = item->record;
        sheetUsed[r.material] += areaOf(r.X, r.Y);
        ++placedSheets[runKey(sheetKeys, r.row)];
    }
    // The model's last row is left out, as it is in every loop over a table here. The available
    // area comes from the table's count, the used area from the diagrams above.
    for (int row = 0; row < lists->rowCount() - 1; ++row) {
        const int material = cutting::materialKey(number(lists, row, 1));
        const int x = number(lists, row, 2), y = number(lists, row, 3), count = number(lists, row, 4);
        sheetTotal[material] += areaOf(x, y, count);
        // Eleven strings for eight columns, as the four trims share one. Model columns 6, 8, 7, 9
        // are taken in this order so that they fall under left, top, right, bottom of
        // trimCaptions. measureColumns and laySheets depend on these positions.
        sheetRows << QStringList{QString::number(row + 1), cutting::materialName(material),
                                 QStringLiteral("%1 x %2").arg(x).arg(y), QString::number(number(lists, row, 6)),
                                 QString::number(number(lists, row, 8)), QString::number(number(lists, row, 7)),
                                 QString::number(number(lists, row, 9)), QString::number(count),
                                 QString::number(placedSheets.value(rowKey(sheetKeys, lists, row))),
                                 QString::number(cutting::materialCutWidth(material)), text(lists, row, 10)};
    }
    for (const PieceItem *item : qAsConst(sheets->sheetsScene()->pieces)) {
        const cutting::PieceRecord &r = item->record;
        partPlaced[r.material] += areaOf(r.X, r.Y);
        // Millimetres to metres: a 600 x 400 part adds 2. Only placed parts count, which is what
        // the caption of the column says.
        perimeter[r.material] += float(2 * qint64(r.X) + 2 * qint64(r.Y)) / 1000.0f;
        ++placedParts[runKey(partKeys, r.number)];
    }
    // The total is what was placed plus what was left over, both taken from the diagrams rather
    // than from the counts in the parts table.
    partTotal = partPlaced;
    for (const PieceItem *item : qAsConst(unplaced->piecesScene()->pieces))
        partTotal[item->record.material] += areaOf(item->record.X, item->record.Y);
    for (int row = 0; row < parts->rowCount() - 1; ++row) {
        const int material = cutting::materialKey(number(parts, row, 1));
        partRows << QStringList{QString::number(row + 1), cutting::materialName(material),
                                QStringLiteral("%1 x %2").arg(number(parts, row, 2)).arg(number(parts, row, 3)),
                                QString::number(number(parts, row, 4)),
                                QString::number(placedParts.value(rowKey(partKeys, parts, row))),
                                number(parts, row, 5) != 0 ? QStringLiteral("да") : QStringLiteral("нет"),
                                text(parts, row, 6)};
    }
    // A material that has sheets but no parts still gets its summary row, because the loop below
    // runs over partTotal.
    for (auto it = sheetTotal.cbegin(); it != sheetTotal.cend(); ++it)
        if (!partTotal.contains(it.key()))
            partTotal.insert(it.key(), 0.0f);
    for (auto it = partTotal.cbegin(); it != partTotal.cend(); ++it) {
        const int m = it.key();
        // s and u are the areas of all and of used sheets, p and q those of all and of placed
        // parts. With s = 10, u = 5.8, p = 5, q = 4.64 the waste d is 1.16, and the row shows u as
        // 58% of s, q as 92.8% of p, d as 20% of u, then 25% of q, and q as 80% of u.
        const float s = sheetTotal.value(m), u = sheetUsed.value(m), p = it.value(), q = partPlaced.value(m);
        const float d = u - q;
        summaryRows << QStringList{cutting::materialName(m), figure(s),
                                   QStringLiteral("%1 (%2%)").arg(figure(u), figure(share(u, s))), figure(p),
                                   QStringLiteral("%1 (%2%)").arg(figure(q), figure(share(q, p))),
                                   QStringLiteral("%1 (%2%)").arg(figure(d), figure(share(d, u))),
                                   figure(share(d, q)) + QLatin1Char('%'), figure(share(q, u)) + QLatin1Char('%'),
                                   figure(perimeter.value(m))};
    }
    // Taken once, so every rendering of this report carries the same time, however late it is
    // printed.
    createdText = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char(' ')
                  + QTime::currentTime().toString(QStringLiteral("hh:mm"));
    titleFont = font();
    titleFont.setPointSize(10);
    // On Qt 5's scale 75 is QFont::Bold, and the 50 below is QFont::Normal.
    titleFont.setWeight(75);
    tableFont = font();
    tableFont.setPointSize(9);
    tableFont.setWeight(50);
}

RReport::~RReport() = default;

// A flat list of all captions, in the order summary, sheets, trims, parts. Texts used by more than
// one table, such as "Размер", occur more than once.
QStringList RReport::captions()
{
    return summaryCaptions + sheetCaptions + trimCaptions + partCaptions;
}

void RReport::showPreview()
{
    runPreview(this, QPrinter::Portrait, QStringLiteral("Отчет по раскрою"), QMargins(100, 50, 100, 50),
               [this](QPrinter *printer) { paintCuttingReport(printer); });
}

// Needs the page edges and the printer-bound fonts, so paintCuttingReport sets both before calling
// it. It fills the starts and widths that layTable and laySheets read.
void RReport::measureColumns()
{
    // The tables run from pageLeft to pageRight - pageLeft, both included: with 20 and 800 that is
    // 20 to 780, or 761 pixels.
    const int w = pageRight - 2 * pageLeft + 1;
    // The sheet table's cells by column (the four trims share the trim group).
    QList<QVector<QString>> sheetCells, partCells;
    for (const QStringList &row : qAsConst(sheetRows)) {
        // Brings the eleven strings to eight columns: strings 0 to 2, an empty one for the trim
        // group, then 7 to 10. Without the placeholder, every column after the third would be
        // measured by its neighbour's texts.
        QVector<QString> cells = row.mid(0, 3).toVector();
        cells << QString();
        cells += row.mid(7).toVector();
        sheetCells << cells;
    }
    for (const QStringList &row : qAsConst(partRows))
        partCells << row.toVector();
    // The trim group holds its four sub-captions side by side.
    int trimLeast = 0;
    for (const QString &caption : trimCaptions)
        trimLeast = qMax(trimLeast, longestWord(caption, tableFont));
    // The trim column is held to four times the widest sub-caption word, as the four parts are
    // equally wide and the widest one decides.
    const QVector<int> sheetLeast = leastWidths(sheetCaptions, tableFont, w, sheetCells, {0, 0, 0, 4 * trimLeast});
    QList<QVector<QString>> summaryCells;
    for (const QStringList &row : qAsConst(summaryRows))
        summaryCells << row.toVector();
    layoutColumns(w, {0.15, 0.11, 0.13, 0.09, 0.13, 0.13, 0.09, 0.09, 0.08},
                  leastWidths(summaryCaptions, tableFont, w, summaryCells), summaryWidths, summaryStarts,
                  letterFloors(summaryCaptions, tableFont, summaryCells));
    QVector<int> sheetFloors = letterFloors(sheetCaptions, tableFont, sheetCells);
    sheetFloors[3] = 4 * letterFloors(trimCaptions, tableFont).value(0); // four sub-captions side by side
    // The same rule for the floor: the sub-caption with the widest letter sets it for all four.
    for (const int floor : letterFloors(trimCaptions, tableFont))
        sheetFloors[3] = qMax(sheetFloors.at(3), 4 * floor);
    layoutColumns(w, {0.05, 0.12, 0.16, 0.24, 0.10, 0.10, 0.10, 0.13}, sheetLeast, sheetWidths, sheetStarts, sheetFloors);
    layoutColumns(w, {0.05, 0.14, 0.19, 0.14, 0.14, 0.14, 0.20}, leastWidths(partCaptions, tableFont, w, partCells),
                  partWidths, partStarts, letterFloors(partCaptions, tableFont, partCells));
    // Whole pixels, so a group 203 wide has quarters of 50; laySheets takes the middle line from
    // the full width to keep it centred.
    trimQuarter = sheetWidths.at(3) / 4;
}

namespace {

// The rules of a cutting report's row: the columns' verticals and the lines above and below,
// in the report's grey.
std::function<void(QPainter &, int, int)> gridRules(const QVector<int> &xs, int left, int right)
{
    // The lists and edges are captured by copy, because the returned function outlives this call
    // and its arguments. It leaves the pen black, so that text drawn afterwards does not come out
    // grey.
    return [xs, left, right](QPainter &painter, int top, int height) {
        painter.setPen(QColor(Qt::darkGray));
        for (int x : xs)
            painter.drawLine(x, top, x, top + height);
        painter.drawLine(left, top, right, top);
        painter.drawLine(left, top + height, right, top + height);
        painter.setPen(QColor(Qt::black));
    };
}

} // namespace

QVector<brv::PaperCell> RReport::cells(const QStringList &texts, const QVector<int> &starts, const QVector<int> &widths,
                                       const QVector<int> &alignments) const
{
    QVector<brv::PaperCell> row;
    // Missing texts become empty cells and missing alignments are centred, so a short row still
    // yields a cell for every column. The 3 pixels on the left and 6 in all are the margins the
    // column widths were measured with; the width never falls below 1.
    for (int i = 0; i < starts.size(); ++i)
        row << brv::PaperCell{pageLeft + starts.at(i) + 3, qMax(1, widths.at(i) - 6), tableFont, alignments.value(i, Qt::AlignCenter),
                              texts.value(i)};
    return row;
}

QVector<int> RReport::ruleXs(const QVector<int> &starts) const
{
    // The outer lines stand at the page's table edges and not at the sum of the widths, so pixels
    // lost in rounding do not leave a gap at the right border.
    QVector<int> xs{pageLeft + 1};
    for (int i = 1; i < starts.size(); ++i)
        xs << pageLeft + starts.at(i);
    xs << pageRight - pageLeft;
    return xs;
}

void RReport::layTitle(brv::PaperFlow &flow, const QString &text)
{
    // One cell over the whole table width, without a rule function, so that the title stands
    // without a frame.
    flow.row({brv::PaperCell{pageLeft, pageRight - 2 * pageLeft, titleFont, Qt::AlignCenter, text}}, lineHeight, 0);
}

void RReport::layTable(brv::PaperFlow &flow, const QStringList &captions, const QList<QStringList> &rows,
                       const QVector<int> &starts, const QVector<int> &widths, const QVector<int> &alignments)
{
    // The columns must already be measured. The caption row and the data rows get the same
    // verticals, so the lines run on from one row to the next.
    const int left = pageLeft + 1, right = pageRight - pageLeft;
    const QVector<int> xs = ruleXs(starts);
    flow.row(cells(captions, starts, widths, QVector<int>(captions.size(), Qt::AlignTop | Qt::AlignHCenter)), lineHeight, 0,
             gridRules(xs, left, right));
    for (const QStringList &row : rows)
        flow.row(cells(row, starts, widths, alignments), lineHeight, 0, gridRules(xs, left, right));
}

void RReport::laySheets(brv::PaperFlow &flow)
{
    // The trim column is divided in four, so the header and rows cannot go through layTable. The
    // header's height is worked out first, then its place is asked for, and the drawing is handed
    // over as a function.
    const int left = pageLeft + 1, right = pageRight - pageLeft;
    // The header on two levels: the trim group over its four sub-captions.
    const int trimStart = sheetStarts.at(3), trimWidth = sheetWidths.at(3);
    // For a group 203 wide with a quarter of 50 these are 0, 50, 101 and 150.
    const int offsets[] = {0, trimQuarter, trimWidth / 2, 3 * trimQuarter};
    QStringList spanning = sheetCaptions;
    // The group's caption is emptied here, so it does not count in the height of the upper cells,
    // and is added as a cell of its own below.
    spanning[3].clear();
    const QVector<brv::PaperCell> upper = cells(spanning, sheetStarts, sheetWidths,
                                                QVector<int>(sheetCaptions.size(), Qt::AlignTop | Qt::AlignHCenter));
    const brv::PaperCell group{pageLeft + trimStart + 3, qMax(1, trimWidth - 6), tableFont, Qt::AlignTop | Qt::AlignHCenter,
                               sheetCaptions.at(3)};
    QVector<brv::PaperCell> subs;
    for (int k = 0; k < 4; ++k)
        subs << brv::PaperCell{pageLeft + trimStart + offsets[k] + 3, qMax(1, trimQuarter - 6), tableFont,
                               Qt::AlignTop | Qt::AlignHCenter, trimCaptions.at(k)};
    const int groupHeight = flow.rowHeight({group}, lineHeight, 0), subHeight = flow.rowHeight(subs, lineHeight, 0);
    // The header is as high as its tallest single caption or the two trim levels together,
    // whichever is more. With 30 for the captions, 15 for the group and 30 for the sub-captions it
    // is 45.
    const int height = qMax(flow.rowHeight(upper, lineHeight, 0), groupHeight + subHeight);
    const int top = flow.keep(height);
    const QVector<int> xs = ruleXs(sheetStarts);
    const int subTop = top + groupHeight, trimLeft = pageLeft + trimStart, trimRight = pageLeft + sheetStarts.at(4);
    // A local copy, because [=] would reach the member through this and read it when the function
    // runs, while the copy keeps the value of this layout.
    const int pageL = pageLeft;
    flow.draw([=](QPainter &painter) {
        gridRules(xs, left, right)(painter, top, height);
        painter.setPen(QColor(Qt::darkGray));
        painter.drawLine(trimLeft, subTop, trimRight, subTop);
        for (int k = 1; k < 4; ++k)
            painter.drawLine(pageL + trimStart + offsets[k], subTop, pageL + trimStart + offsets[k], top + height);
        painter.setPen(QColor(Qt::black));
        for (const brv::PaperCell &cell : upper) {
            if (cell.text.isEmpty())
                continue; // the trim group's place, drawn on its two levels below
            painter.setFont(cell.font);
            brv::drawCellText(painter, QRect(cell.left, top, cell.width, height), cell.flags, cell.text);
        }
        painter.setFont(group.font);
        brv::drawCellText(painter, QRect(group.left, top, group.width, groupHeight), group.flags, group.text);
        // The sub-captions' boxes reach down to the foot of the header, so any height gained from
        // a tall caption in another column goes to this lower level.
        for (const brv::PaperCell &cell : subs)
            brv::drawCellText(painter, QRect(cell.left, subTop, cell.width, top + height - subTop), cell.flags, cell.text);
    });
    // The rows: the four trims of a sheet under their sub-captions.
    QVector<int> rowXs = xs;
    for (int k = 1; k < 4; ++k)
        rowXs << pageLeft + trimStart + offsets[k];
    const int leftAlign = Qt::AlignLeft | Qt::AlignVCenter;
    for (const QStringList &row : qAsConst(sheetRows)) {
        QVector<brv::PaperCell> line;
        // Counts strings while column counts table columns; the two part ways at column 3, which
        // uses strings 3 to 6, so that column 4 goes on with string 7.
        int cell = 0;
        for (int column = 0; column < sheetStarts.size(); ++column) {
            if (column == 3) {
                for (int k = 0; k < 4; ++k)
                    line << brv::PaperCell{pageLeft + trimStart + offsets[k] + 3, qMax(1, trimQuarter - 6), tableFont,
                                           Qt::AlignCenter, row.value(cell++)};
                continue;
            }
            line << brv::PaperCell{pageLeft + sheetStarts.at(column) + 3, qMax(1, sheetWidths.at(column) - 6), tableFont,
                                   column == 1 ? leftAlign : int(Qt::AlignCenter), row.value(cell++)};
        }
        flow.row(line, lineHeight, 0, gridRules(rowXs, left, right));
    }
}

// Runs anew for each rendering, as the page set-up may have changed the paper. Edges, fonts,
// measuring, laying and painting have to follow in this order.
void RReport::paintCuttingReport(QPrinter *printer)
{
    const QRect page = printer->pageRect();
    pageLeft = page.left();
    pageTop = page.top();
    pageRight = page.right();
    pageBottom = page.bottom();
    // The content keeps a line height and a gap clear at both ends, where the page decoration
    // prints its heading and page number.
    const int contentTop = lineHeight + pageTop + gap;
    const int contentBottom = pageBottom - pageTop + 1 - lineHeight - gap;
    // Widths are measured as the printer draws the text, whose resolution need not be the
    // screen's: measured on the screen, a word that seemed to fit was cut on paper.
    tableFont = QFont(tableFont, printer);
    titleFont = QFont(titleFont, printer);
    measureColumns();

    brv::PaperFlow flow(printer, contentTop, contentBottom);
    layTitle(flow, QStringLiteral("Отчет по раскрою"));
    const int left = Qt::AlignLeft | Qt::AlignVCenter;
    layTable(flow, summaryCaptions, summaryRows, summaryStarts, summaryWidths,
             {left, Qt::AlignCenter, Qt::AlignCenter, Qt::AlignCenter, Qt::AlignCenter, Qt::AlignCenter, Qt::AlignCenter,
              Qt::AlignCenter, Qt::AlignCenter});
    flow.skip(gap);
    // Asked for before the title is laid, so that the title and the start of its table are
    // considered together; the same is done for the parts table.
    flow.needRoom(3 * lineHeight);
    layTitle(flow, QStringLiteral("Листы"));
    laySheets(flow);
    flow.skip(gap);
    flow.needRoom(3 * lineHeight);
    layTitle(flow, QStringLiteral("Детали"));
    layTable(flow, partCaptions, partRows, partStarts, partWidths,
             {Qt::AlignCenter, left, Qt::AlignCenter, Qt::AlignCenter, Qt::AlignCenter, left, left});
    // Read after the last table, when every row has been laid.
    pageCount = flow.pageCount();
    const QFont font = tableFont;
    const QString created = createdText;
    // Copied for the decoration, like the font and the date, so that the function holds its own
    // values and no pointer to this report.
    const int L = pageLeft, T = pageTop, R = pageRight, B = pageBottom;
    flow.setPageDecoration([=](QPainter &painter, int number, int count) {
        painter.setFont(font);
        brv::drawCellText(painter, QRect(QPoint(L, T), QPoint(R - L, T + 15)), Qt::AlignCenter,
                          QStringLiteral("Отчет по раскрою. Проект Ворпель версия 3.6. Составлен: ") + created);
        brv::drawCellText(painter, QRect(QPoint(L, B - T - 15), QPoint(R - L, B - T)), Qt::AlignCenter,
                          QStringLiteral("Стр. %1 из %2").arg(number).arg(count));
    });
    flow.paint();
}

// ================================================================ ReportCutOne

namespace {

// The font comes in by value, so the caller's font keeps its size and weight.
QFont sizedFont(QFont font, int points, int weight)
{
    font.setPointSize(points);
    font.setWeight(weight);
    return font;
}

// Descriptions of the table rows by their position at the run (the current row with the
// key that position had), by position when no keys were kept.
QHash<int, QString> descriptions(const MyModel *model, int column, const QStringList &keys)
{
    // With keys {"a", "b", "c"} and a present table of b and c, the result holds positions 2 and
    // 3; position 1 has no entry and later reads as an empty text. If two rows carry the same key,
    // the later one wins.
    QHash<QString, QString> byKey;
    QHash<int, QString> result;
    for (int row = 0; row < model->rowCount() - 1; ++row) {
        if (keys.isEmpty())
            result.insert(row + 1, text(model, row, column));
        else
            byKey.insert(text(model, row, 0), text(model, row, column));
    }
    for (int i = 0; i < keys.size(); ++i)
        if (byKey.contains(keys.at(i)))
            result.insert(i + 1, byKey.value(keys.at(i)));
    return result;
}

QString decimal(float value)
{
    return QString::number(value, 'g', 6);
}

} // namespace

// Descriptions and the date are fixed here, whereas sheets and pieces are read through their items
// at each painting. perPage must be at least 1, because it divides the sheet count.
ReportCutOne::ReportCutOne(SheetsView *sheetsView, MyModel *lists, MyModel *parts, const char &perPageCount,
                           const QStringList &sheetKeys, const QStringList &partKeys)
    : sheets(sheetsView->sheetsScene()->sheets), pieces(sheetsView->sheetsScene()->pieces), perPage(perPageCount)
{
    dateText = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char(' ')
               + QTime::currentTime().toString(QStringLiteral("hh:mm"));
    // Rounded up: 5 sheets at 2 a page give (5 + 1) / 2 = 3. paginate() replaces the number, as
    // long part lists can add pages.
    pageCount = (sheets.size() + perPage - 1) / perPage;
    boldFont = sizedFont(font(), 9, 75);
    textFont = sizedFont(font(), 9, 50);
    labelFont = sizedFont(font(), 10, 50);
    smallFont = sizedFont(font(), 7, 50);
    partDescriptions = descriptions(parts, 6, partKeys);
    sheetDescriptions = descriptions(lists, 10, sheetKeys);
}

ReportCutOne::~ReportCutOne() = default;

void ReportCutOne::showPreview()
{
    runPreview(this, QPrinter::Landscape, QStringLiteral("Результаты раскроя"), QMargins(50, 50, 50, 50),
               [this](QPrinter *printer) { paintCuttingReport(printer); });
}

void ReportCutOne::paintCuttingReport(QPrinter *printer)
{
    // Edges, orientation and fonts are all set before paginate(), which derives the boxes and line
    // breaks from them. Orientation is read from the printer, since the user can change it in the
    // preview.
    const QRect page = printer->pageRect();
    pageLeft = page.left();
    pageTop = page.top();
    pageRight = page.right();
    pageBottom = page.bottom();
    orientation = printer->orientation() == QPrinter::Landscape ? 1 : 0;
    // Captions are measured as the printer draws them.
    boldFont = QFont(boldFont, printer);
    textFont = QFont(textFont, printer);
    labelFont = QFont(labelFont, printer);
    smallFont = QFont(smallFont, printer);
    paginate();
    // QPrinter gives 0 for both ends when no range is set, which means all pages. The end is held
    // to pageCount, so this has to follow paginate().
    const int first = printer->fromPage() == 0 ? 1 : printer->fromPage();
    const int last = qMin(printer->toPage() == 0 ? pageCount : printer->toPage(), pageCount);
    // Both gather during painting, so each rendering starts them empty; otherwise a second preview
    // would go on numbering the copies from the first.
    sheetCopies.clear();
    captions.clear();
    // The copies of a sheet are counted from the first sheet on, also in a print range.
    for (int p = 0; p < first - 1 && p < pages.size(); ++p) {
        if (pages.at(p).sheet >= 0)
            for (int k = 0; k < perPage && pages.at(p).sheet + k < sheets.size(); ++k)
                ++sheetCopies[sheets.at(pages.at(p).sheet + k)->record.row];
    }
    QPainter painter(printer);
    for (int p = first; p <= last; ++p) {
        // The printer already stands on its first page when the painter starts; a newPage() before
        // it would print an empty sheet.
        if (p > first)
            printer->newPage();
        brv::setPrintedPage(p);
        paintPage(&painter, p);
    }
    painter.end();
    brv::setPrintedPage(1);
}

QList<QString> ReportCutOne::partLines(int sheetIndex) const
{
    // The parts on the sheet by number, with their size and count.
    const SheetItem *sheet = sheets.at(sheetIndex);
    // Keyed by part number in a QMap, so the lines come out in ascending order.
    QMap<int, int> counts;
    QHash<int, QString> sizes;
    for (const PieceItem *piece : qAsConst(pieces)) {
        // A part belongs to the sheet whose rectangle holds its position; paintSheet uses the same
        // test, so list and drawing agree.
        if (!sheet->sheetRect.contains(piece->position))
            continue;
        const cutting::PieceRecord &r = piece->record;
        ++counts[r.number];
        // The size is the record's own X by Y, the same for turned and unturned copies; two copies
        // of part 3 give one line such as "№ 3 600x400 - 2 шт". The description goes in with the
        // last arg(), so a percent sign and digit in it cannot be taken for a marker.
        if (!sizes.contains(r.number))
            sizes.insert(r.number, QStringLiteral("%1x%2").arg(r.X).arg(r.Y));
    }
    QList<QString> lines;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        lines << QStringLiteral("№ %1 %2 - %3 шт %4")
                     .arg(it.key())
                     .arg(sizes.value(it.key()))
                     .arg(it.value())
                     .arg(partDescriptions.value(it.key()));
    return lines;
}

void ReportCutOne::paginate()
{
    pages.clear();
    const int L = pageLeft, T = pageTop, R = pageRight, B = pageBottom;
    // The top of the content, below the heading. paintPage computes the same value, and the two
    // must stay equal, or lists and frames drift apart.
    const int c0 = T + lineHeight + captionGap;
    // With several sheets a page no part lists are printed, so each page is just the index of its
    // first sheet.
    if (perPage != 1) {
        for (int i = 0; i < sheets.size(); i += perPage)
            pages << Page{i, {}, QRect(), false};
        pageCount = pages.size();
        return;
    }
    // The box of a sheet's parts beside or below its drawing, and the box of a page that
    // carries on a list too long for it.
    QRect listBox;
    bool twoColumns = false;
    if (orientation == 1) {
        // About two thirds for the drawing, one third for the list: W = 1000 gives a = 667 and b =
        // 334. paintPage repeats this arithmetic for the frames, which stand 10 pixels outside the
        // box, so both places change together.
        const int W = R + 1 - 2 * L, a = W - W / 3, b = W - 2 * (W / 3);
        listBox = QRect(QPoint(L + a + 10, c0 + 10), QPoint(L + a + b - 16, B - T - 10));
    } else {
        // Upright, the list takes about the lowest third: with T = 0 and B = 999, hh is 980 and
        // the list starts a = 674 below the content's top. paintPage has the same formula.
        const int hh = B - T + 1 - 20, a = B + 1 - 2 * T - hh / 3;
        listBox = QRect(QPoint(L + 10, c0 + a + 10), QPoint(R - L - 10, B - T - 12));
        twoColumns = true;
    }
    const QRect onwards(QPoint(L + 10, c0 + 10), QPoint(R - L - 10, B - T - 10));
    const QFontMetrics metrics(textFont);
    // Entries go on at their blanks within their column; what no longer fits a box goes on
    // to a page of its own.
    auto fill = [&](QList<QStringList> &entries, const QRect &box, bool columns) {
        // The 20 pixels are the title's place in paintPartsList, which computes rows by the same
        // expression. At least one row is granted even in a tiny box, so every call takes
        // something and the loop over continuation pages ends.
        const int rows = qMax(1, (box.height() - 20) / metrics.lineSpacing());
        QList<QStringList> taken;
        int used = 0, column = 0;
        while (!entries.isEmpty()) {
            const int n = int(entries.first().size());
            // With 6 rows, entries of 4, 3 and 2 lines: 4 + 3 passes 6, so the second entry opens
            // column two, and 3 + 2 fits there. A further entry of 2 lines stops the filling and
            // stays in entries for the next page.
            if (used + n > rows && used > 0) {
                if (!columns || column == 1)
                    break;
                column = 1;
                used = 0;
                continue;
            }
            if (n > rows) {
                // An entry taller than a column goes on in the next one, line by line.
                taken << entries.first().mid(0, rows);
                // The rest stays at the front as an entry of its own. Setting used to the full
                // column makes the next pass change column or stop.
                entries.first() = entries.first().mid(rows);
                used = rows;
                continue;
            }
            taken << entries.takeFirst();
            used += n;
        }
        return taken;
    };
    for (int i = 0; i < sheets.size(); ++i) {
        QList<QStringList> entries;
        // Lines are wrapped to the column less 4 pixels, the width paintPartsList later draws them
        // in.
        const int width = twoColumns ? listBox.width() / 2 : listBox.width();
        for (const QString &line : partLines(i))
            entries << brv::cellLines(metrics, line, width - 4).lines;
        // fill() removes what it has taken, so whatever is left in entries after this belongs on
        // continuation pages, marked by sheet -1.
        pages << Page{i, fill(entries, listBox, twoColumns), listBox, twoColumns};
        // The continuation's entries keep the width of the sheet's list.
        while (!entries.isEmpty())
            pages << Page{-1, fill(entries, onwards, true), onwards, true};
    }
    pageCount = pages.size();
}

void ReportCutOne::paintHeader(QPainter *painter, const int &page)
{
    // Both texts share one band: the heading in the middle, the page number at the right end.
    const QRect band(QPoint(pageLeft, pageTop), QPoint(pageRight - pageLeft, pageTop + 15));
    painter->setPen(Qt::black);
    painter->setFont(textFont);
    painter->drawText(band, Qt::AlignCenter,
                      QStringLiteral("Результаты раскроя. Проект Ворпель версия 3.6. Составлен: ") + dateText);
    painter->setFont(boldFont);
    painter->drawText(band, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Стр. %1 из %2").arg(page).arg(pageCount));
}

void ReportCutOne::frame(QPainter *painter, const QRect &rect)
{
    painter->setPen(Qt::darkGray);
    // Without this the frame would be filled with the last brush used, white after a sheet has
    // been painted, and cover what lies inside. The pen goes back to black for the text that
    // follows.
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect);
    painter->setPen(Qt::black);
}

// Pages count from 1. A page outside the list gets its heading and nothing else, so paginate()
// must have run before.
void ReportCutOne::paintPage(QPainter *painter, const int &page)
{
    const int L = pageLeft, T = pageTop, R = pageRight, B = pageBottom;
    const int c0 = T + lineHeight + captionGap;
    paintHeader(painter, page);
    if (page < 1 || page > pages.size())
        return;
    const Page &content = pages.at(page - 1);
    // An index past the last sheet draws neither frame nor sheet: with 5 sheets at two a page, the
    // second half of page 3 stays empty.
    auto sheetIn = [&](int index, const QRect &frameRect, const QRect &box) {
        if (index >= sheets.size())
            return;
        frame(painter, frameRect);
        paintSheet(painter, box, index);
    };
    if (content.sheet < 0) {
        // A list carried on from the sheet before.
        frame(painter, QRect(QPoint(L + 1, c0), QPoint(R - L, B - T - 1)));
        paintPartsList(painter, content, QStringLiteral("Детали (продолжение)"));
    } else if (perPage == 1 && orientation == 1) {
        // The same split as in paginate(), whose listBox lies inside the second frame. The sheet's
        // own box is kept 10 pixels inside the first.
        const int W = R + 1 - 2 * L, a = W - W / 3, b = W - 2 * (W / 3);
        sheetIn(content.sheet, QRect(QPoint(L + 1, c0), QPoint(L + a - 5, B - T - 1)),
                QRect(QPoint(L + 10, c0 + 10), QPoint(L + a - 16, B - T - 10)));
        frame(painter, QRect(QPoint(L + a, c0), QPoint(L + a + b - 6, B - T - 1)));
        paintPartsList(painter, content, QStringLiteral("Детали"));
    } else if (perPage == 1) {
        const int hh = B - T + 1 - 20, a = B + 1 - 2 * T - hh / 3, b = B - T + 1 - c0 - a;
        sheetIn(content.sheet, QRect(QPoint(L + 1, c0), QPoint(R - L, c0 + a - 6)),
                QRect(QPoint(L + 10, c0 + 10), QPoint(R - L - 10, c0 + a - 16)));
        frame(painter, QRect(QPoint(L + 1, c0 + a), QPoint(R - L, B - T - 2)));
        // The dashed line parts the two list columns; c0 + a + b - 2 comes to B - T - 1, the foot
        // of the lower frame.
        painter->setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
        painter->drawLine((R - L + 1) / 2, c0 + a, (R - L + 1) / 2, c0 + a + b - 2);
        painter->setPen(Qt::black);
        paintPartsList(painter, content, QStringLiteral("Детали"));
    } else if (orientation == 1) {
        // Two halves side by side, the odd pixel going to e: W = 1000 gives e = 500, so the frames
        // run from L + 1 to L + 495 and from L + 500 to L + 994.
        const int W = R + 1 - 2 * L, e = W - W / 2;
        sheetIn(content.sheet, QRect(QPoint(L + 1, c0), QPoint(L + e - 5, B - T - 1)),
                QRect(QPoint(L + 10, c0 + 10), QPoint(L + e - 16, B - T - 10)));
        sheetIn(content.sheet + 1, QRect(QPoint(L + e, c0), QPoint(L + 2 * e - 6, B - T - 1)),
                QRect(QPoint(L + e + 10, c0 + 10), QPoint(L + 2 * e - 16, B - T - 10)));
    } else {
        // The same halving from top to bottom, with 20 pixels taken off the height first.
        const int hh = B + 1 - 2 * T - 20, e = hh - hh / 2;
        sheetIn(content.sheet, QRect(QPoint(L + 1, c0), QPoint(R - L, c0 + e - 6)),
                QRect(QPoint(L + 10, c0 + 10), QPoint(R - L - 10, c0 + e - 16)));
        sheetIn(content.sheet + 1, QRect(QPoint(L + 1, c0 + e), QPoint(R - L, c0 + 2 * e - 6)),
                QRect(QPoint(L + 10, c0 + e + 10), QPoint(R - L - 10, c0 + 2 * e - 16)));
    }
}

// Counts the copy and adds to captions, so it must run once for each printed sheet, in order.
void ReportCutOne::paintSheet(QPainter *painter, const QRect &box, int index)
{
    const SheetItem *sheet = sheets.at(index);
    const cutting::SheetRecord &record = sheet->record;
    // The caption first: its lines go on at their blanks where the box is narrower than a
    // line (a long material name), and the sheet is drawn to the scale that leaves them room.
    int count = 0;
    float partsArea = 0, partsPerimeter = 0;
    for (const PieceItem *piece : qAsConst(pieces)) {
        if (!sheet->sheetRect.contains(piece->position))
            continue;
        const cutting::PieceRecord &r = piece->record;
        ++count;
        partsArea += float(qint64(r.X) * r.Y) / 1000000.0f;
        partsPerimeter += float(2 * (qint64(r.X) + r.Y)) / 1000.0f;
    }
    // The first sheet made from a table row shows (1), the next (2); paintCuttingReport has
    // already counted those on pages before the print range.
    const int copy = ++sheetCopies[record.row];
    const float sheetArea = float(qint64(record.X) * record.Y) / 1000000.0f;
    // A 2000 x 1000 sheet has 2 square metres; with 1.5 of parts on it the waste is 0.5, or 25%.
    const float waste = sheetArea - partsArea;
    // Material name and description go in through one arg() call with two strings, which fills
    // both markers at once, so a percent sign in the name cannot catch the description. The
    // unwrapped lines are kept for captions at the end.
    const QStringList lines{
        QStringLiteral("Лист №: %1 (%2) Размер: %3x%4 мм Площадь: %5 кв.м.")
            .arg(record.row).arg(copy).arg(record.X).arg(record.Y).arg(decimal(cutting::roundToStep(sheetArea, 0.01f))),
        QStringLiteral("Материал: %1 Описание: %2")
            .arg(cutting::materialName(record.material), sheetDescriptions.value(record.row)),
        QStringLiteral("Кол-во деталей: %1 шт Отходы: %2 кв.м. (%3%) Пер-тр деталей: %4 п.м.")
            .arg(count)
            .arg(decimal(cutting::roundToStep(waste, 0.01f)))
            .arg(decimal(cutting::roundToStep(sheetArea > 0 ? waste / sheetArea * 100.0f : 0.0f, 0.01f)))
            .arg(decimal(partsPerimeter))};
    QList<brv::CellLines> printedLines;
    int captionHeight = 0;
    for (const QString &line : lines) {
        printedLines << brv::cellLines(QFontMetrics(textFont), line, box.width());
        captionHeight += printedLines.last().height();
    }
    // The tighter direction decides. With 700 pixels left in height for Y = 2800 the scale is
    // 0.25, with 400 in width for X = 2000 it is 0.2, so 0.2 is used and the sheet is drawn 400 x
    // 560. At least three line heights are reserved below, and a side of 0 is taken as 1 in the
    // division.
    const float s = qMin(float(box.height() - qMax(3 * lineHeight, captionHeight) - captionGap)
                             / float(qMax(1, record.Y)),
                         float(box.width()) / float(qMax(1, record.X)));
    const int x1 = box.left(), y1 = box.top();
    painter->setPen(Qt::black);
    painter->setBrush(QColor(238, 238, 238));
    // QPainter draws a rectangle's outline one pixel beyond its right and lower edge, so the size
    // is reduced by one to keep it in the scaled area.
    painter->drawRect(QRect(x1, y1, int(record.X * s), int(record.Y * s)).adjusted(0, 0, -1, -1));
    painter->setBrush(Qt::white);
    // Positions are in the scene's coordinates, so the sheet's corner is subtracted before
    // scaling: x = 1300 with the corner at 1000, a scale of 0.2 and x1 = 30 lands at 90.
    const QPoint corner = sheet->sheetRect.topLeft();
    for (const PieceItem *piece : qAsConst(pieces)) {
        if (!sheet->sheetRect.contains(piece->position))
            continue;
        const cutting::PieceRecord &r = piece->record;
        // The size as drawn, also used for the figures on the part, so that each figure stands at
        // the side it measures. The parts list prints the record's X by Y instead.
        const QSize shown = cutting::placedSize(r, r.rotated);
        const int left = int((piece->position.x() - corner.x()) * s + x1);
        const int top = int((piece->position.y() - corner.y()) * s + y1);
        const int w = int(shown.width() * s), h = int(shown.height() * s);
        painter->setPen(Qt::black);
        painter->drawRect(left, top, w, h);
        const QRect inner(QPoint(left + 1, top + 1), QPoint(left + w - 2, top + h - 2));

        const QString description = partDescriptions.value(r.number);
        const QFontMetrics small(smallFont);
        painter->setFont(smallFont);
        painter->setPen(Qt::darkGray);
        // The description runs along the bottom edge, or for a rotated part up the right edge.
        // Where it is longer than that edge it is left out, as the parts list can still show it.
        if (!r.rotated && small.horizontalAdvance(description) < w - 2) {
            painter->drawText(QRect(QPoint(left + 1, top + h - small.height() - 1), QPoint(left + w - 2, top + h - 2)),
                              Qt::AlignLeft, description);
        } else if (r.rotated && small.horizontalAdvance(description) < h - 2) {
            painter->save();
            // After a turn by 270 degrees text runs upwards and its baseline offset points right,
            // so the origin is the lower end of the strip along the right edge. restore() takes
            // back the shift and the turn; without it the next parts would be drawn askew.
            painter->translate(left + w - small.height(), top + h - 1);
            painter->rotate(270);
            painter->drawText(0, small.ascent(), description);
            painter->restore();
        }
        painter->setPen(Qt::black);

        const QString nt = QString::number(r.number), wt = QString::number(shown.width()),
                      ht = QString::number(shown.height());
        const QString full = nt + QLatin1Char('(') + wt + QLatin1Char('x') + ht + QLatin1Char(')');
        const QFontMetrics label(labelFont);
        // The full labelling needs a line's height free on both sides of the width figure, as the
        // height figure stands upright at the left. With a line height of 16 and w = 100 the width
        // figure may take 64 pixels, and h must be over 51.
        if (label.horizontalAdvance(wt) <= w - 2 * label.height() - 4 && label.horizontalAdvance(ht) < h - 3
            && h > 3 * label.height() + 3) {
            painter->setFont(labelFont);
            painter->drawText(inner, Qt::AlignCenter, nt);
            painter->drawText(inner, Qt::AlignTop | Qt::AlignHCenter, wt);
            painter->save();
            // The text runs up from here, so it starts half its length below the middle: with h =
            // 200 and a text of 40 it reaches from 120 up to 80.
            painter->translate(left, top + h / 2 + label.horizontalAdvance(ht) / 2);
            painter->rotate(270);
            painter->drawText(0, label.ascent(), ht);
            // Three smaller forms follow in turn: number and size on one line in the small font,
            // the same line upright for a narrow tall part, and at last the number alone.
            painter->restore();
        } else if (small.horizontalAdvance(full) + 2 < w && small.height() + 2 < h) {
            painter->setFont(smallFont);
            painter->drawText(inner, Qt::AlignCenter, full);
        } else if (h > small.horizontalAdvance(full) + 2 && small.height() + 2 < w) {
            painter->setFont(smallFont);
            painter->save();
            painter->translate(left + w / 2 - small.height() / 2, top + h / 2 + small.horizontalAdvance(full) / 2);
            painter->rotate(270);
            painter->drawText(0, small.ascent(), full);
            painter->restore();
        } else {
            QFont tiny = font();
            int size = 10;
            // Tries 10 pixels down to 3 and stops at the first size that fits. If none does, the
            // loop ends with size 2 and the number is drawn at that size.
            for (; size > 2; --size) {
                tiny.setPixelSize(size);
                const QFontMetrics m(tiny);
                if (m.height() < h - 1 && m.horizontalAdvance(nt) < w - 1)
                    break;
            }
            tiny.setPixelSize(size);
            painter->setFont(tiny);
            painter->drawText(inner, Qt::AlignCenter, nt);
        }
    }
    // The part labels have changed the font, and the caption lines were wrapped by textFont's
    // metrics, so it is set again before they are drawn.
    painter->setFont(textFont);
    int y0 = int(y1 + record.Y * s + captionGap);
    for (const brv::CellLines &line : qAsConst(printedLines)) {
        brv::drawCellLines(*painter, QRect(x1, y0, box.right() - x1 + 1, line.height()), Qt::AlignLeft | Qt::AlignTop, line);
        y0 += line.height();
    }
    // The texts are recorded unwrapped, three for each sheet.
    captions += lines;
}

void ReportCutOne::paintPartsList(QPainter *painter, const Page &page, const QString &title)
{
    const QRect &box = page.listBox;
    painter->setPen(Qt::black);
    painter->setFont(boldFont);
    brv::drawCellText(*painter, QRect(QPoint(box.left(), box.top()), QPoint(box.right(), box.top() + 15)), Qt::AlignLeft, title);
    painter->setFont(textFont);
    const QFontMetrics metrics(textFont);
    const int columnWidth = page.twoColumns ? box.width() / 2 : box.width();
    // Same rows as in fill() for the same box. If the two differed, the column would change at
    // another entry than planned and lines could run past the box.
    const int rows = qMax(1, (box.height() - 20) / metrics.lineSpacing());
    const int top = box.top() + 16 + 4;
    int used = 0, column = 0;
    for (const QStringList &entry : page.entries) {
        // Repeats fill()'s change of column. No check for a full second column is needed, because
        // fill() took no more than the box holds.
        if (used + entry.size() > rows && used > 0 && page.twoColumns && column == 0) {
            column = 1;
            used = 0;
        }
        brv::CellLines lines;
        lines.lines = entry;
        lines.lineHeight = metrics.lineSpacing();
        const int x = box.left() + column * (box.width() / 2);
        brv::drawCellLines(*painter, QRect(x, top + used * lines.lineHeight, columnWidth - 4, lines.height()),
                           Qt::AlignLeft | Qt::AlignTop, lines);
        // An entry's wrapped lines are joined by blanks again, so captions holds it as one text;
        // an entry split over two columns is recorded as two.
        captions << entry.join(QLatin1Char(' '));
        used += entry.size();
    }
}
