/*
 * Provides what the printed documents share: where a report is shown, how a page is divided into
 * columns and rows, and ready-made blocks for tables and the order's heading. A dialog hands its
 * paint function to showReport, which passes it to the installed output or, without one, to the
 * print preview. There are two ways to lay out a table: TableLayout works with rows of one fixed
 * height and counts the pages beforehand, while flowTable and flowOrderBox add rows to a
 * PaperFlow. Both take their columns as offsets from the page's left edge.
 */
#include "database/reports/reportframe.h"

#include "common/picturefile.h"
#include "common/printedfile.h"
#include "database/data/papertext.h"
#include "database/data/globals.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QFontMetrics>
#include <QPainter>
#include <QMessageBox>
#include <QPrintPreviewDialog>

#include <algorithm>

namespace brv {

// Returns when the preview is closed. Because exec() blocks until then, the connection may hold
// the paint function by reference; a preview that did not block would need its own copy.
void ReportOutput::show(QWidget *report, QPrinter::Orientation orientation, const QString &title,
                        const std::function<void(QPrinter *)> &paint)
{
    auto *printer = new QPrinter(QPrinter::ScreenResolution);
    printer->setOrientation(orientation);
    auto *dialog = new QPrintPreviewDialog(printer, report);
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog,
                     [&paint](QPrinter *p) { paintPrintout(p, paint); });
    dialog->setWindowFlags(Qt::Window);
    dialog->setWindowTitle(title);
    const QRect available = QApplication::desktop()->availableGeometry(-1);
    // The inset geometry is the one for the window's normal state, as it opens maximised.
    dialog->setGeometry(available.adjusted(50, 50, -50, -50));
    dialog->setWindowState(Qt::WindowMaximized);
    dialog->exec();
    // The dialog goes first, because it works on a printer it does not own.
    delete dialog;
    delete printer;
}

namespace {
// Returns the pointer by reference, so the same function serves for reading and for setting.
ReportOutput *&installedOutput()
{
    static ReportOutput *output = nullptr;
    return output;
}
} // namespace

ReportOutput *reportOutput()
{
    static ReportOutput preview;
    return installedOutput() ? installedOutput() : &preview;
}

// The output is not owned: it must live until another one is set. A null pointer brings the
// preview back.
void setReportOutput(ReportOutput *output)
{
    installedOutput() = output;
}

// QRect's right and bottom are the last units inside the rectangle, so a height is B - T + 1.
PageRect PageRect::of(QPrinter *printer)
{
    const QRect r = printer->pageRect();
    PageRect page;
    page.L = r.left();
    page.T = r.top();
    page.R = r.right();
    page.B = r.bottom();
    return page;
}

// y is the bottom of the row being placed. With 5 rows of 20, firstRowTop and laterRowBottom 40
// and yMax 100, rows 0 to 2 end at 60, 80 and 100; row 3 would end at 120 and opens page 2. Its
// own bottom there is laterRowBottom, so row 4 ends at 60. Without rows there is still one page,
// starting at row 0.
Pagination Pagination::of(int rowCount, int firstRowTop, int laterRowBottom, int rowHeight, int yMax)
{
    Pagination result;
    result.firstRow.insert(1, 0);
    int y = firstRowTop;
    for (int i = 0; i < rowCount; ++i) {
        y += rowHeight;
        if (y > yMax) {
            ++result.pageCount;
            result.firstRow.insert(result.pageCount, i);
            y = laterRowBottom;
        }
    }
    return result;
}

// Widths are cut down to whole units, and each start is the sum of the widths before it, so
// columns touch without gaps. For 755 units, the fractions 0.05 and 0.13 give widths of 37 and 98,
// starting at 0 and 37. What rounding loses stays at the right-hand end.
QVector<TableColumn> tableColumns(int usableWidth, const QVector<double> &fractions)
{
    QVector<TableColumn> columns;
    int start = 0;
    for (double f : fractions) {
        const int width = int(usableWidth * f);
        columns.append({start, width});
        start += width;
    }
    return columns;
}

// A measure for column widths, not a limit on the amounts that can be printed.
const double kLargestAmount = 99999999.99;

// Widens the money columns that are too narrow and takes the difference from roomColumn, so the
// sum of the fractions stays the same. If 84 of 700 units are needed, the share is 0.12; a column
// of 0.1 grows by 0.02 and roomColumn shrinks by 0.02. roomColumn must be a valid index, while
// money columns out of range are skipped.
QVector<double> withMoneyRoom(QVector<double> fractions, const QList<int> &moneyColumns, int roomColumn,
                              QPrinter *printer, const QFont &font)
{
    const int usable = PageRect::of(printer).usableWidth();
    if (usable <= 0)
        return fractions;
    // Two units of margin on each side of the text, one more for the rule and the rounding of
    // the fractions to whole units.
    const int needed = QFontMetrics(font, printer).horizontalAdvance(moneyText(kLargestAmount)) + 8;
    const double share = double(needed) / usable;
    for (int k : moneyColumns) {
        if (k < 0 || k >= fractions.size() || fractions.at(k) >= share)
            continue;
        fractions[roomColumn] -= share - fractions.at(k);
        fractions[k] = share;
    }
    return fractions;
}

namespace {

// x of the rules around the columns: L + 1, the start of every later column, R - L.
QVector<int> ruleXs(const PageRect &page, const QVector<TableColumn> &columns)
{
    QVector<int> xs{page.L + 1};
    for (int k = 1; k < columns.size(); ++k)
        xs.append(page.L + columns.at(k).start);
    xs.append(page.R - page.L);
    return xs;
}

} // namespace

// The texts are drawn first with the painter's current font and pen. The thick pen for the rules
// is then replaced by a plain black one, which is what the caller's painter keeps.
void drawColumnHeader(QPainter &painter, const PageRect &page, int y, int rowHeight,
                      const QVector<TableColumn> &columns, const QStringList &texts)
{
    for (int k = 0; k < columns.size() && k < texts.size(); ++k) {
        const QRect cell(page.L + columns.at(k).start + 2, y, columns.at(k).width, rowHeight);
        painter.drawText(cell, Qt::AlignHCenter | Qt::AlignVCenter, texts.at(k));
    }
    painter.setPen(QPen(Qt::black, 2.0, Qt::SolidLine));
    for (int x : ruleXs(page, columns))
        painter.drawLine(x, y, x, y + rowHeight);
    painter.drawLine(page.L + 1, y, page.R - page.L, y);
    painter.drawLine(page.L + 1, y + rowHeight, page.R - page.L, y + rowHeight);
    painter.setPen(QPen(Qt::black));
}

void drawBodyRules(QPainter &painter, const PageRect &page, int top, int bottom,
                   const QVector<TableColumn> &columns)
{
    for (int x : ruleXs(page, columns))
        painter.drawLine(x, top, x, bottom);
}

// Both corners belong to the QRect, so the plus 1 makes the cell exactly rowHeight high.
void drawPageFooter(QPainter &painter, const PageRect &page, int rowHeight, int pageNumber, int pageCount)
{
    const QRect cell(QPoint(page.L, page.B - page.T - rowHeight + 1), QPoint(page.R - page.L, page.B - page.T));
    painter.drawText(cell, Qt::AlignHCenter | Qt::AlignVCenter,
                     QStringLiteral("Стр. %1 из %2").arg(pageNumber).arg(pageCount));
}

TableLayout TableLayout::of(QPrinter *printer, const QVector<double> &fractions, int rowCount, int rowHeight, int gap,
                            int firstRowTop)
{
    TableLayout layout;
    layout.page = PageRect::of(printer);
    layout.columns = tableColumns(layout.page.usableWidth(), fractions);
    layout.rowHeight = rowHeight;
    // Rows must end above the footer row and the gap: 976 for a height of 1000, a row of 20 and a
    // gap of 4.
    layout.yMax = (layout.page.B - layout.page.T + 1) - rowHeight - gap;
    // On later pages the first row's bottom is two rows down, one for the repeated header and one
    // for the row itself. A caller that draws a header of another height there would no longer
    // match this page count.
    layout.pages = Pagination::of(rowCount, layout.page.T + firstRowTop, layout.page.T + 2 * rowHeight, rowHeight,
                                  layout.yMax);
    return layout;
}

int TableLayout::drawRows(QPainter &painter, int pageNumber, int rowCount, int y,
                          const std::function<void(int row, int y)> &drawRow) const
{
    const int top = y;
    // A row that opens the page is drawn even when it does not fit, so it is not lost between two
    // pages. Other rows stop at yMax.
    for (int i = pages.startRow(pageNumber); i < rowCount && (y + rowHeight <= yMax || pages.opensPage(pageNumber, i));
         ++i) {
        drawRow(i, y);
        painter.drawLine(page.L + 1, y + rowHeight, page.R - page.L, y + rowHeight);
        y += rowHeight;
    }
    // The upright rules come last, because their lower end is known only after the rows. The
    // returned y is the bottom of the last row, where the caller can go on drawing.
    drawBodyRules(painter, page, top, y, columns);
    return y;
}


// Numbers start at 1. Each row grows by one text at the front, so the columns, captions and flags
// used with it need a leading entry as well.
QList<QStringList> numberedRows(const QList<QStringList> &rows)
{
    QList<QStringList> numbered;
    numbered.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i)
        numbered << (QStringList{QString::number(i + 1)} + rows.at(i));
    return numbered;
}

// Lays out the captions and then the rows, with the captions repeated by the flow's continuation.
// Room is asked for the captions together with the first row, but a tall first row counts for at
// most three row heights. A missing text leaves its cell empty, and a missing flag means left
// alignment.
void flowTable(PaperFlow &flow, const PageRect &page, const QVector<TableColumn> &columns, const QFont &headerFont,
               const QStringList &captions, const QFont &bodyFont, const QList<QStringList> &rows,
               const QVector<int> &flags, int rowHeight)
{
    auto cells = [&](const QStringList &texts, const QFont &font, bool header) {
        QVector<PaperCell> row;
        for (int k = 0; k < columns.size(); ++k) {
            const TableColumn &c = columns.at(k);
            const int flag = header ? int(Qt::AlignHCenter | Qt::AlignVCenter) : flags.value(k, Qt::AlignLeft) | Qt::AlignVCenter;
            row << PaperCell{page.L + c.start + 3, std::max(1, c.width - 5), font, flag, texts.value(k)};
        }
        return row;
    };
    const QVector<int> xs = ruleXs(page, columns);
    const int left = page.L + 1, right = page.R - page.L;
    auto header = [&, xs, left, right](PaperFlow &f) {
        // The rule positions are copied into the drawing function, so that it can run after this
        // call has returned.
        f.row(cells(captions, headerFont, true), rowHeight, 2, [xs, left, right](QPainter &painter, int top, int height) {
            painter.setPen(QPen(Qt::black, 2.0, Qt::SolidLine));
            for (int x : xs)
                painter.drawLine(x, top, x, top + height);
            painter.drawLine(left, top, right, top);
            painter.drawLine(left, top + height, right, top + height);
        });
    };
    // The header stays with the first row (or its first lines).
    flow.needRoom(flow.rowHeight(cells(captions, headerFont, true), rowHeight, 2)
                  + (rows.isEmpty() ? 0 : std::min(flow.rowHeight(cells(rows.first(), bodyFont, false), rowHeight, 2), 3 * rowHeight)));
    header(flow);
    // Set after the first header has been laid, so that header is not itself preceded by another.
    flow.setContinuation(header);
    for (const QStringList &row : rows) {
        // A row draws its sides and its lower rule; the upper one is already there from the row or
        // the header above.
        flow.row(cells(row, bodyFont, false), rowHeight, 2, [xs, left, right](QPainter &painter, int top, int height) {
            for (int x : xs)
                painter.drawLine(x, top, x, top + height);
            painter.drawLine(left, top + height, right, top + height);
        });
    }
    // The header function refers to this call's columns, captions and font, so it must not stay in
    // the flow once they are gone.
    flow.setContinuation(nullptr);
}

// Lays three rows: order and date, customer and sum, address and telephone. The right-hand label
// and value have fixed widths and the left-hand value gets the rest. For W = 700 and labels up to
// 60 wide, a = 67, g = 70 and v = 140 if the texts need no more, so the right-hand label begins
// 490 units from L.
void flowOrderBox(PaperFlow &flow, const PageRect &page, const QFont &font, const QFont &totalFont, const OrderBox &box,
                  int rowHeight)
{
    const int W = page.usableWidth();
    const int L = page.L, right = page.R - page.L;
    const QFontMetrics metrics(font, flow.printer());
    // The labels' column as wide as the widest label.
    int labels = 0;
    for (const char *label : {"Заказ", "Заказчик", "Адрес", "Дата", "Сумма", "Телефон"})
        labels = std::max(labels, metrics.horizontalAdvance(QString::fromUtf8(label)) + 8);
    const int a = std::max(int(0.096 * W), labels), g = std::max(int(0.1 * W), labels);
    // The right-hand values hold a date and the largest amount on one line.
    const int v = std::max({int(0.2 * W), QFontMetrics(totalFont, flow.printer()).horizontalAdvance(moneyText(kLargestAmount)) + 10,
                            metrics.horizontalAdvance(QStringLiteral("00.00.0000")) + 10});
    const int valueEnd = L + W - g - v; // where the right-hand label of a row begins
    auto cell = [&](int from, int to, const QString &text, int flags = Qt::AlignLeft, const QFont *f = nullptr) {
        return PaperCell{from + 3, std::max(1, to - from - 5), f ? *f : font, flags | Qt::AlignVCenter, text};
    };
    // Makes the drawing function of one row from the positions of its thin and thick rules.
    // Everything is captured by copy, as the lists passed in are temporaries.
    auto rules = [L, right](const QVector<int> &xs, const QVector<int> &thick) {
        return [L, right, xs, thick](QPainter &painter, int top, int height) {
            painter.drawLine(L + 1, top, right, top);
            painter.drawLine(L + 1, top + height, right, top + height);
            for (int x : xs)
                painter.drawLine(x, top, x, top + height);
            painter.setPen(QPen(Qt::black, 2.0, Qt::SolidLine));
            for (int x : thick)
                painter.drawLine(x, top, x, top + height);
            // Two or more thick positions are joined above and below into a heavy frame; the thin
            // rules were drawn first, so the frame lies over them.
            if (thick.size() > 1) {
                painter.drawLine(thick.first(), top, thick.last(), top);
                painter.drawLine(thick.first(), top + height, thick.last(), top + height);
            }
            painter.setPen(QPen(Qt::black));
        };
    };
    const int labelEnd = L + a, secondLabel = valueEnd, secondValue = valueEnd + g;
    Q_UNUSED(v)
    flow.row({cell(L, labelEnd, QStringLiteral("Заказ")), cell(labelEnd, secondLabel, box.description),
              cell(secondLabel, secondValue, QStringLiteral("Дата")), cell(secondValue, right, box.date, Qt::AlignHCenter)},
             rowHeight, 1, rules({L + 1, labelEnd, secondLabel, secondValue, right}, {}));
    // Without a total the sum's label and cell are left out, and the customer takes the whole
    // width up to the right edge.
    if (box.total.isEmpty()) {
        flow.row({cell(L, labelEnd, QStringLiteral("Заказчик")), cell(labelEnd, right, box.customer)}, rowHeight, 1,
                 rules({L + 1, labelEnd, right}, {}));
    } else {
        // The sum's label and value stand in the heavy frame, so their three positions go in the
        // thick list and not in the thin one.
        flow.row({cell(L, labelEnd, QStringLiteral("Заказчик")), cell(labelEnd, secondLabel, box.customer),
                  cell(secondLabel, secondValue, QStringLiteral("Сумма")),
                  cell(secondValue, right, box.total, Qt::AlignHCenter, &totalFont)},
                 rowHeight, 1, rules({L + 1, labelEnd}, {secondLabel, secondValue, right}));
    }
    flow.row({cell(L, labelEnd, QStringLiteral("Адрес")), cell(labelEnd, secondLabel, box.address),
              cell(secondLabel, secondValue, QStringLiteral("Телефон")), cell(secondValue, right, box.telephone)},
             rowHeight, 1, rules({L + 1, labelEnd, secondLabel, secondValue, right}, {}));
}

// The page and the font are copied, so the footer can be used after the caller's own have gone. It
// sets the font itself, as the painter may still hold that of the last text.
std::function<void(QPainter &, int, int)> pageNumberFooter(const PageRect &page, const QFont &font, int rowHeight)
{
    return [page, font, rowHeight](QPainter &painter, int number, int count) {
        painter.setFont(font);
        drawPageFooter(painter, page, rowHeight, number, count);
    };
}

ReportDialog::ReportDialog() : QDialog(nullptr) {}

ReportDialog::~ReportDialog() = default;

// Changes just the size and the weight of the dialog's own font. The result is not tied to a
// printer, so the reports rebind it with QFont(font, printer) before measuring.
QFont ReportDialog::reportFont(int pointSize, int weight) const
{
    QFont f = font();
    f.setPointSize(pointSize);
    f.setWeight(weight);
    return f;
}

void ReportDialog::showReport(QPrinter::Orientation orientation, const QString &title,
                              const std::function<void(QPrinter *)> &paint)
{
    reportOutput()->show(this, orientation, title, paint);
}

// Returns a null image both when no logo is stored and when it cannot be read, so callers must be
// ready for one. Only the second case warns the user, with the reason, and the document can still
// be printed.
QImage ReportDialog::firmLogoPicture()
{
    const QByteArray bytes = firmLogo();
    if (bytes.isEmpty())
        return QImage();
    QString problem;
    const QImage logo = readPictureData(bytes, &problem);
    if (logo.isNull())
        QMessageBox::warning(this, QStringLiteral("Логотип фирмы"),
                             QStringLiteral("Документ будет напечатан без логотипа фирмы: %1.").arg(problem), QMessageBox::Ok);
    return logo;
}

} // namespace brv
