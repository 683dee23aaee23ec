#pragma once
#include "database/data/money.h"
#include "database/data/papertext.h"

#include <QDialog>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPrinter>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class QPainter;

namespace brv {

// Where a report goes when it is shown. The standard output is the maximised print
// preview; tests install an output of their own that paints straight into a PDF file.
class ReportOutput
{
public:
    virtual ~ReportOutput() = default;

    // Creates the printer (screen resolution, the given orientation) and its preview with
    // the report as parent, lets paint draw on the printer whenever the preview asks, and
    // returns when the user closes the preview.
    virtual void show(QWidget *report, QPrinter::Orientation orientation, const QString &title,
                      const std::function<void(QPrinter *)> &paint);
};

ReportOutput *reportOutput();
// Installs another output (not owned); nullptr restores the print preview.
void setReportOutput(ReportOutput *output);

// The printable rectangle of a page in device units, read from the printer at every paint.
struct PageRect
{
    int L = 0;
    int T = 0;
    int R = -1;
    int B = -1;

    static PageRect of(QPrinter *printer);
    int usableWidth() const { return R - 2 * L + 1; }
    // A text line of the given height across the page at y.
    QRect line(int y, int height) const { return QRect(QPoint(L, y), QPoint(R - L, y + height - 1)); }
};

// The pages of a table: how many, and which row starts each page after the first.
struct Pagination
{
    int pageCount = 1;
    QHash<int, int> firstRow;

    // firstRowTop: top of the first row on page 1; laterRowBottom: bottom of the first row
    // on later pages (below the repeated column header); a row whose bottom would pass
    // yMax starts the next page.
    static Pagination of(int rowCount, int firstRowTop, int laterRowBottom, int rowHeight, int yMax);

    int startRow(int page) const { return firstRow.value(page, 0); }
    // True for the row that the pass put first on a later page: it is drawn there even
    // when it does not fit, so that no row is lost on paper too small for it.
    bool opensPage(int page, int row) const { return page > 1 && firstRow.value(page, -1) == row; }
};

// A column of a painted table: its start offset from L and its width.
struct TableColumn
{
    int start = 0;
    int width = 0;
};

// Widths of the columns as truncated fractions of the usable width, with running starts.
QVector<TableColumn> tableColumns(int usableWidth, const QVector<double> &fractions);

// The widest amount a money column has to hold whole: an order may reach 99 999 999.99.
extern const double kLargestAmount;
// The fractions of a table's columns with each money column widened, where it is too narrow,
// to hold the largest amount in the font on the printer's page (with the cell's margins); the
// room is taken from the column given, the one that holds names.
QVector<double> withMoneyRoom(QVector<double> fractions, const QList<int> &moneyColumns, int roomColumn,
                              QPrinter *printer, const QFont &font);

// A paginated table on the printer's pages: its columns, the last y a row may end at
// (above the footer) and the rows each page holds.
struct TableLayout
{
    PageRect page;
    QVector<TableColumn> columns;
    int rowHeight = 0;
    int yMax = 0;
    Pagination pages;

    // firstRowTop: how far below the page top the first row starts on page 1; on later
    // pages the rows start below the repeated column header.
    static TableLayout of(QPrinter *printer, const QVector<double> &fractions, int rowCount, int rowHeight, int gap,
                          int firstRowTop);
    // Draws the rows of a page from y on: each through drawRow(row, y) with a rule under it,
    // then the body's vertical rules. Returns the y below the last row drawn.
    int drawRows(QPainter &painter, int pageNumber, int rowCount, int y,
                 const std::function<void(int row, int y)> &drawRow) const;
};

// The column header of a paginated table at y: centred texts in cells 2 units right of each
// rule and the frame in the thick pen. Leaves the thin pen selected.
void drawColumnHeader(QPainter &painter, const PageRect &page, int y, int rowHeight,
                      const QVector<TableColumn> &columns, const QStringList &texts);
// The vertical rules of the body, from top to bottom, at the header's positions.
void drawBodyRules(QPainter &painter, const PageRect &page, int top, int bottom,
                   const QVector<TableColumn> &columns);
// "Стр. n из m" centred at the bottom of the page.
void drawPageFooter(QPainter &painter, const PageRect &page, int rowHeight, int pageNumber, int pageCount);


// A table on a paper from the flow's y on: its column header (bold captions between thick
// rules), again at the top of every further page, then its rows, each as high as its most
// wrapped cell, between the column rules. flags gives each column's alignment.
void flowTable(PaperFlow &flow, const PageRect &page, const QVector<TableColumn> &columns, const QFont &headerFont,
               const QStringList &captions, const QFont &bodyFont, const QList<QStringList> &rows,
               const QVector<int> &flags, int rowHeight);

// The rows with their number ("1", "2", ...) put before each.
QList<QStringList> numberedRows(const QList<QStringList> &rows);

// The order's box at the head of the Спецификация paper and the edge cards: "Заказ" with the
// order's description and date, "Заказчик" with the customer (and, where a total is given,
// "Сумма" with it), "Адрес" with the address and "Телефон" with the telephone; each row as
// high as its most wrapped text.
struct OrderBox
{
    QString description, date, customer, address, telephone;
    QString total; // empty: no "Сумма"
};
void flowOrderBox(PaperFlow &flow, const PageRect &page, const QFont &font, const QFont &totalFont, const OrderBox &box,
                  int rowHeight);

// The footer of a paper's pages: "Стр. n из m" centred at the page's foot.
std::function<void(QPainter &, int, int)> pageNumberFooter(const PageRect &page, const QFont &font, int rowHeight);

// Base of the report classes: a dialog that is never shown itself; it carries the data,
// the fonts and the paint slot, and is the parent of its preview.
class ReportDialog : public QDialog
{
    Q_OBJECT
public:
    ReportDialog();
    ~ReportDialog() override;

protected:
    // A copy of the dialog's own font (the application font) with size and weight set.
    QFont reportFont(int pointSize, int weight) const;
    // Shows the report through the current output; returns when the preview closes.
    void showReport(QPrinter::Orientation orientation, const QString &title,
                    const std::function<void(QPrinter *)> &paint);
    // The firm's logo, read from the settings database through the picture check (a paper
    // reads it once, when it is made): one the check refuses is left off the paper, and the
    // report says so with the reason.
    QImage firmLogoPicture();
};

} // namespace brv
