#include "cutting/ui/cuttingreport.h"

#include "cutting/core/cuttingengine.h"
#include "cutting/core/cuttingsettings.h"
#include "cutting/ui/diagramviews.h"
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
const QStringList trimCaptions{QStringLiteral("Слева от листа"), QStringLiteral("Сверху от листа"),
                               QStringLiteral("Справа от листа"), QStringLiteral("Снизу от листа")};
const QStringList partCaptions{QStringLiteral("№"), QStringLiteral("Наименование материала"), QStringLiteral("Размер"),
                               QStringLiteral("Количество"), QStringLiteral("Размещено"), QStringLiteral("Вращение"),
                               QStringLiteral("Описание")};

QString figure(float value)
{
    return QString::number(cutting::roundToStep(value, 0.01f), 'g', 6);
}

float share(float part, float whole)
{
    return whole > 0 ? part / whole * 100.0f : 0.0f;
}

int number(const MyModel *model, int row, int column)
{
    return cutting::CuttingEngine::cellNumber(model->index(row, column).data(Qt::DisplayRole));
}

QString text(const MyModel *model, int row, int column)
{
    return model->index(row, column).data(Qt::DisplayRole).toString();
}

float areaOf(qint64 x, qint64 y, qint64 count = 1)
{
    return float(x * y * count) / 1000000.0f;
}

void layoutColumns(int width, const QVector<double> &fractions, QVector<int> &widths, QVector<int> &starts)
{
    widths.clear();
    starts.clear();
    int start = 0;
    for (double f : fractions) {
        starts << start;
        widths << int(width * f);
        start += widths.last();
    }
}

} // namespace

RReport::RReport(SheetsView *sheets, PiecesView *unplaced, MyModel *lists, MyModel *parts,
                 const QStringList &sheetKeys, const QStringList &partKeys)
{
    QMap<int, float> sheetTotal, sheetUsed, partTotal, partPlaced, perimeter;
    // Counts by the key a row had when the diagrams were made (by position without keys).
    QHash<QString, int> placedSheets, placedParts;
    auto runKey = [](const QStringList &keys, int position) {
        return keys.isEmpty() ? QStringLiteral("#%1").arg(position) : keys.value(position - 1);
    };
    auto rowKey = [](const QStringList &keys, const MyModel *model, int row) {
        return keys.isEmpty() ? QStringLiteral("#%1").arg(row + 1) : text(model, row, 0);
    };

    for (const SheetItem *item : qAsConst(sheets->sheetsScene()->sheets)) {
        const cutting::SheetRecord &r = item->record;
        sheetUsed[r.material] += areaOf(r.X, r.Y);
        ++placedSheets[runKey(sheetKeys, r.row)];
    }
    for (int row = 0; row < lists->rowCount() - 1; ++row) {
        const int material = cutting::materialKey(number(lists, row, 1));
        const int x = number(lists, row, 2), y = number(lists, row, 3), count = number(lists, row, 4);
        sheetTotal[material] += areaOf(x, y, count);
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
        perimeter[r.material] += float(2 * qint64(r.X) + 2 * qint64(r.Y)) / 1000.0f;
        ++placedParts[runKey(partKeys, r.number)];
    }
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
    for (auto it = sheetTotal.cbegin(); it != sheetTotal.cend(); ++it)
        if (!partTotal.contains(it.key()))
            partTotal.insert(it.key(), 0.0f);
    for (auto it = partTotal.cbegin(); it != partTotal.cend(); ++it) {
        const int m = it.key();
        const float s = sheetTotal.value(m), u = sheetUsed.value(m), p = it.value(), q = partPlaced.value(m);
        const float d = u - q;
        summaryRows << QStringList{cutting::materialName(m), figure(s),
                                   QStringLiteral("%1 (%2%)").arg(figure(u), figure(share(u, s))), figure(p),
                                   QStringLiteral("%1 (%2%)").arg(figure(q), figure(share(q, p))),
                                   QStringLiteral("%1 (%2%)").arg(figure(d), figure(share(d, u))),
                                   figure(share(d, q)) + QLatin1Char('%'), figure(share(q, u)) + QLatin1Char('%'),
                                   figure(perimeter.value(m))};
    }
    createdText = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char(' ')
                  + QTime::currentTime().toString(QStringLiteral("hh:mm"));
    titleFont = font();
    titleFont.setPointSize(10);
    titleFont.setWeight(75);
    tableFont = font();
    tableFont.setPointSize(9);
    tableFont.setWeight(50);
}

RReport::~RReport() = default;

void RReport::showPreview()
{
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOrientation(QPrinter::Portrait);
    QPrintPreviewDialog preview(&printer, this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, &RReport::paintCuttingReport);
    preview.setWindowFlags(Qt::Window);
    preview.setWindowTitle(QStringLiteral("Отчет по раскрою"));
    preview.setGeometry(QGuiApplication::primaryScreen()->availableGeometry().adjusted(100, 50, -100, -50));
    if (auto *widget = preview.findChild<QPrintPreviewWidget *>())
        widget->fitToWidth();
    preview.exec();
}

int RReport::paginate()
{
    const int w = pageRight - 2 * pageLeft + 1;
    layoutColumns(w, {0.15, 0.11, 0.13, 0.09, 0.13, 0.13, 0.09, 0.09, 0.08}, summaryWidths, summaryStarts);
    layoutColumns(w, {0.05, 0.12, 0.16, 0.24, 0.10, 0.10, 0.10, 0.13}, sheetWidths, sheetStarts);
    layoutColumns(w, {0.05, 0.14, 0.19, 0.14, 0.14, 0.14, 0.20}, partWidths, partStarts);
    trimQuarter = sheetWidths.at(3) / 4;
    pageKinds.clear();
    pageStarts.clear();

    auto bandHeight = [this](const QStringList &captions, const QVector<int> &widths) {
        int lines = 1;
        for (int i = 0; i < captions.size(); ++i)
            lines = qMax(lines, cutting::wrappedLineCount(captions.at(i), tableFont, widths.at(i) - 4));
        return lines * lineHeight;
    };
    summaryHeaderHeight = bandHeight(summaryCaptions, summaryWidths);
    sheetsHeaderHeight = lineHeight * (cutting::wrappedLineCount(sheetCaptions.at(3), tableFont, sheetWidths.at(3) - 4)
                                       + cutting::wrappedLineCount(trimCaptions.at(0), tableFont, trimQuarter - 4));
    partsHeaderHeight = bandHeight(partCaptions, partWidths);

    int page = 1;
    int y = contentTop + lineHeight + summaryHeaderHeight;
    auto rows = [&](int count, char kind) {
        for (int i = 0; i < count; ++i) {
            y += lineHeight;
            if (y > contentBottom) {
                ++page;
                pageKinds << kind;
                pageStarts.insert(page, {kind, i});
                y = contentTop + lineHeight;
            }
        }
    };
    auto section = [&](int bandHeight, char kind) {
        y += gap;
        if (y + lineHeight + bandHeight > contentBottom) {
            ++page;
            pageKinds << kind;
            y = contentTop;
        }
        y += lineHeight + bandHeight;
    };
    rows(summaryRows.size(), 1);
    section(sheetsHeaderHeight, 2);
    rows(sheetRows.size(), 3);
    section(partsHeaderHeight, 4);
    rows(partRows.size(), 5);
    return page;
}

void RReport::paintCuttingReport(QPrinter *printer)
{
    const QRect page = printer->pageRect();
    pageLeft = page.left();
    pageTop = page.top();
    pageRight = page.right();
    pageBottom = page.bottom();
    contentTop = lineHeight + pageTop + gap;
    contentBottom = pageBottom - pageTop + 1 - lineHeight - gap;
    pageCount = paginate();
    const int first = printer->fromPage() == 0 ? 1 : printer->fromPage();
    const int last = printer->toPage() == 0 ? pageCount : qMin(printer->toPage(), pageCount);
    QPainter painter(printer);
    for (int p = first; p <= last; ++p) {
        paintPage(&painter, p);
        painter.setPen(QColor(Qt::darkGray));
        painter.drawLines(gridLines);
        painter.setPen(QColor(Qt::black));
        gridLines.clear();
        if (p < last)
            printer->newPage();
    }
    painter.end();
}

void RReport::paintHeader(QPainter *painter)
{
    painter->drawText(QRect(QPoint(pageLeft, pageTop), QPoint(pageRight - pageLeft, pageTop + 15)), Qt::AlignCenter,
                      QStringLiteral("Отчет по раскрою. Проект Ворпель версия 3.6. Составлен: ") + createdText);
}

void RReport::paintFooter(QPainter *painter, const int &page)
{
    painter->drawText(QRect(QPoint(pageLeft, pageBottom - pageTop - 15), QPoint(pageRight - pageLeft, pageBottom - pageTop)),
                      Qt::AlignCenter, QStringLiteral("Стр. %1 из %2").arg(page).arg(pageCount));
}

void RReport::title(QPainter *painter, const QString &text, int y)
{
    painter->setFont(titleFont);
    painter->drawText(QRect(QPoint(pageLeft, y), QPoint(pageRight - pageLeft, y + lineHeight - 1)), Qt::AlignCenter, text);
    painter->setFont(tableFont);
}

void RReport::cellText(QPainter *painter, int start, int width, int y, int height, const QString &text, int alignment)
{
    painter->drawText(QRect(QPoint(pageLeft + start + 2, y), QPoint(pageLeft + start + width - 3, y + height - 1)),
                      alignment, text);
}

void RReport::paintBand(QPainter *painter, int y, int height, const QStringList &captions, const QVector<int> &starts,
                        const QVector<int> &widths)
{
    const int x0 = pageLeft + 1, x1 = pageRight - pageLeft;
    for (int i = 0; i < captions.size(); ++i) {
        int lines = 0;
        const QString wrapped = brv::wrapToWidth(captions.at(i), tableFont, widths.at(i) - 4, lines);
        cellText(painter, starts.at(i), widths.at(i), y, qMax(1, lines) * lineHeight, wrapped,
                 Qt::AlignTop | Qt::AlignHCenter);
        if (i > 0)
            gridLines << QLine(pageLeft + starts.at(i), y, pageLeft + starts.at(i), y + height);
    }
    gridLines << QLine(x0, y, x1, y) << QLine(x0, y + height, x1, y + height) << QLine(x0, y, x0, y + height)
              << QLine(x1, y, x1, y + height);
}

void RReport::paintSheetsHeader(QPainter *painter, const int &y)
{
    QStringList spanning = sheetCaptions;
    spanning[3].clear();   // the trim group is drawn on two levels below
    paintBand(painter, y, sheetsHeaderHeight, spanning, sheetStarts, sheetWidths);
    int lines = 0;
    const int trimStart = sheetStarts.at(3), trimWidth = sheetWidths.at(3);
    const QString group = brv::wrapToWidth(sheetCaptions.at(3), tableFont, trimWidth - 4, lines);
    cellText(painter, trimStart, trimWidth, y, qMax(1, lines) * lineHeight, group, Qt::AlignTop | Qt::AlignHCenter);
    const int y2 = y + lineHeight * qMax(1, lines);
    const int offsets[] = {0, trimQuarter, trimWidth / 2, 3 * trimQuarter};
    for (int k = 0; k < 4; ++k) {
        int subLines = 0;
        const QString sub = brv::wrapToWidth(trimCaptions.at(k), tableFont, trimQuarter - 4, subLines);
        cellText(painter, trimStart + offsets[k], trimQuarter, y2, qMax(1, subLines) * lineHeight, sub,
                 Qt::AlignTop | Qt::AlignHCenter);
        if (k > 0)
            gridLines << QLine(pageLeft + trimStart + offsets[k], y2, pageLeft + trimStart + offsets[k], y + sheetsHeaderHeight);
    }
    gridLines << QLine(pageLeft + trimStart, y2, pageLeft + sheetStarts.at(4), y2);
}

void RReport::paintRow(QPainter *painter, const QStringList &cells, const int &y, const QVector<int> &starts,
                       const QVector<int> &widths, const QVector<int> &alignments, bool trims)
{
    const int x0 = pageLeft + 1, x1 = pageRight - pageLeft;
    int cell = 0;
    for (int column = 0; column < starts.size(); ++column) {
        if (column > 0)
            gridLines << QLine(pageLeft + starts.at(column), y, pageLeft + starts.at(column), y + lineHeight);
        if (trims && column == 3) {
            const int offsets[] = {0, trimQuarter, widths.at(3) / 2, 3 * trimQuarter};
            for (int k = 0; k < 4; ++k) {
                cellText(painter, starts.at(3) + offsets[k], trimQuarter, y, lineHeight,
                         brv::elideToWidth(cells.value(cell++), tableFont, trimQuarter - 4), Qt::AlignCenter);
                if (k > 0)
                    gridLines << QLine(pageLeft + starts.at(3) + offsets[k], y, pageLeft + starts.at(3) + offsets[k],
                                       y + lineHeight);
            }
            continue;
        }
        cellText(painter, starts.at(column), widths.at(column), y, lineHeight,
                 brv::elideToWidth(cells.value(cell++), tableFont, widths.at(column) - 4), alignments.at(column));
    }
    gridLines << QLine(x0, y + lineHeight, x1, y + lineHeight) << QLine(x0, y, x0, y + lineHeight)
              << QLine(x1, y, x1, y + lineHeight);
}

// The rows of one table that this page holds, from its continuation entry on. False when
// the page is full.
bool RReport::rowsOnPage(QPainter *painter, int page, char kind, const QList<QStringList> &rows, int &y,
                        const std::function<void(const QStringList &, int)> &paint)
{
    int first = 0;
    const auto starts = pageStarts.values(page);
    for (const PageStart &start : starts)
        if (start.kind == kind)
            first = start.row;
    if (first > 0)
        gridLines << QLine(pageLeft + 1, y, pageRight - pageLeft, y);
    Q_UNUSED(painter)
    for (int i = first; i < rows.size(); ++i) {
        if (y + lineHeight > contentBottom)
            return false;
        paint(rows.at(i), y);
        y += lineHeight;
    }
    y += gap;
    return true;
}

void RReport::paintPage(QPainter *painter, const int &page)
{
    paintHeader(painter);
    paintFooter(painter, page);
    int y = contentTop;
    int step = 3;
    if (page == 1) {
        title(painter, QStringLiteral("Отчет по раскрою"), y);
        y += lineHeight;
        paintBand(painter, y, summaryHeaderHeight, summaryCaptions, summaryStarts, summaryWidths);
        y += summaryHeaderHeight;
    } else {
        const int index = page - 2;
        if (index < 0 || index >= pageKinds.size())
            return;   // beyond the report: header and footer only
        step = 2 + pageKinds.at(index);
    }
    const QVector<int> summaryAlign{Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignCenter, Qt::AlignCenter, Qt::AlignCenter,
                                    Qt::AlignCenter, Qt::AlignCenter, Qt::AlignCenter, Qt::AlignCenter, Qt::AlignCenter};
    QVector<int> sheetAlign(8, Qt::AlignCenter);
    sheetAlign[1] = Qt::AlignLeft | Qt::AlignVCenter;
    const int left = Qt::AlignLeft | Qt::AlignVCenter;
    const QVector<int> partAlign{Qt::AlignCenter, left, Qt::AlignCenter, Qt::AlignCenter, Qt::AlignCenter, left, left};
    if (step <= 3 && !rowsOnPage(painter, page, 1, summaryRows, y, [&](const QStringList &cells, int at) {
            paintRow(painter, cells, at, summaryStarts, summaryWidths, summaryAlign, false);
        }))
        return;
    if (step <= 4) {
        if (y + lineHeight + sheetsHeaderHeight > contentBottom)
            return;
        title(painter, QStringLiteral("Листы"), y);
        y += lineHeight;
        paintSheetsHeader(painter, y);
        y += sheetsHeaderHeight;
    }
    if (step <= 5 && !rowsOnPage(painter, page, 3, sheetRows, y, [&](const QStringList &cells, int at) {
            paintRow(painter, cells, at, sheetStarts, sheetWidths, sheetAlign, true);
        }))
        return;
    if (step <= 6) {
        if (y + lineHeight + partsHeaderHeight > contentBottom)
            return;
        title(painter, QStringLiteral("Детали"), y);
        y += lineHeight;
        paintBand(painter, y, partsHeaderHeight, partCaptions, partStarts, partWidths);
        y += partsHeaderHeight;
    }
    rowsOnPage(painter, page, 5, partRows, y, [&](const QStringList &cells, int at) {
        paintRow(painter, cells, at, partStarts, partWidths, partAlign, false);
    });
}
