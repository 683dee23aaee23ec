#include "database/reports/reportframe.h"

#include "common/picturefile.h"
#include "common/printedfile.h"
#include "database/data/globals.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QFontMetrics>
#include <QPainter>
#include <QMessageBox>
#include <QPrintPreviewDialog>

namespace brv {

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
    dialog->setGeometry(available.adjusted(50, 50, -50, -50));
    dialog->setWindowState(Qt::WindowMaximized);
    dialog->exec();
    delete dialog;
    delete printer;
}

namespace {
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

void setReportOutput(ReportOutput *output)
{
    installedOutput() = output;
}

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

const double kLargestAmount = 99999999.99;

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
    layout.yMax = (layout.page.B - layout.page.T + 1) - rowHeight - gap;
    layout.pages = Pagination::of(rowCount, layout.page.T + firstRowTop, layout.page.T + 2 * rowHeight, rowHeight,
                                  layout.yMax);
    return layout;
}

int TableLayout::drawRows(QPainter &painter, int pageNumber, int rowCount, int y,
                          const std::function<void(int row, int y)> &drawRow) const
{
    const int top = y;
    for (int i = pages.startRow(pageNumber); i < rowCount && (y + rowHeight <= yMax || pages.opensPage(pageNumber, i));
         ++i) {
        drawRow(i, y);
        painter.drawLine(page.L + 1, y + rowHeight, page.R - page.L, y + rowHeight);
        y += rowHeight;
    }
    drawBodyRules(painter, page, top, y, columns);
    return y;
}

void paintPages(QPrinter *printer, int pageCount, const std::function<void(QPainter &, int)> &drawPage)
{
    const int first = printer->fromPage() == 0 ? 1 : printer->fromPage();
    const int last = printer->toPage() == 0 ? pageCount : printer->toPage();
    QPainter painter(printer);
    for (int page = first; page <= last; ++page) {
        if (page != first)
            printer->newPage();
        drawPage(painter, page);
    }
    painter.end();
}

ReportDialog::ReportDialog() : QDialog(nullptr) {}

ReportDialog::~ReportDialog() = default;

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
