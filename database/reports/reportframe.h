#pragma once
#include "database/data/money.h"

#include <QDialog>
#include <QFont>
#include <QHash>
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

// Paints the pages the printer asks for (its print range, or all pages), one
// drawPage(painter, page) each, a new page between them.
void paintPages(QPrinter *printer, int pageCount, const std::function<void(QPainter &, int)> &drawPage);

// A cell of a row on a paper: where its text lies across (device units), its font,
// alignment and text (laid out by the papers' one text layout, database/data/papertext.h).
struct PaperCell
{
    int left = 0;
    int width = 0;
    QFont font;
    int flags = Qt::AlignLeft;
    QString text;
};

// A paper laid out from the top of its first page down. Each block takes the room it needs
// below the one before, or starts the next page where it no longer fits; a row of texts that
// is taller than the room a page has goes on over the next pages, line by line. What the
// blocks draw is kept by page and painted once every page is known, so that a print range
// paints its own pages and a footer can count them.
class PaperFlow
{
public:
    // The band of every page that the blocks lie in, from top to bottom (device units).
    PaperFlow(QPrinter *printer, int top, int bottom);

    QPrinter *printer() const { return m_printer; }
    int y() const { return m_y; }
    int page() const { return m_pages.size(); }
    int top() const { return m_top; }
    int bottom() const { return m_bottom; }
    bool atPageTop() const { return m_y == m_pageTop; }

    // Laid out at the top of every page after the first (a table's column header), before
    // anything else goes there.
    void setContinuation(const std::function<void(PaperFlow &)> &head) { m_head = head; }
    // Drawn on every page once their count is known (the page's number at its foot).
    void setPageDecoration(const std::function<void(QPainter &, int page, int pageCount)> &decoration)
    {
        m_decoration = decoration;
    }

    // Moves down; what passes the bottom starts the next page.
    void skip(int height);
    // Room for a block that stays whole (a picture, a frame): the next page where it does
    // not fit below, unless nothing is on this one yet. Returns its top; y is below it.
    int keep(int height);
    void newPage();
    // The next page where less than height is left below (unless this one is empty).
    void needRoom(int height);
    // On to the page (1, 2, ...) and down to y there, where the flow is not further on yet:
    // two flows side by side keep level so.
    void moveTo(int page, int y);
    // Draws on the page laid out now.
    void draw(const std::function<void(QPainter &)> &op);
    // Cells side by side from y on, each text wrapped within its width, padding above and
    // below; the row is as high as its tallest text (at least minHeight). rules(painter, top,
    // height) draws its frame on every page it covers. y is below the row afterwards.
    void row(const QVector<PaperCell> &cells, int minHeight, int padding,
             const std::function<void(QPainter &, int top, int height)> &rules = {});
    // One text across [left, left + width).
    void text(int left, int width, const QFont &font, int flags, const QString &text, int minHeight = 0);
    // The height a row of these cells takes when it fits on a page.
    int rowHeight(const QVector<PaperCell> &cells, int minHeight, int padding) const;

    int pageCount() const { return m_pages.size(); }
    // Paints the pages of the printer's print range.
    void paint();
    // Draws what was laid out on one page (1, 2, ...), for a paper of several flows side by side.
    void paintPage(QPainter &painter, int page) const;

private:
    QPrinter *m_printer;
    int m_top, m_bottom, m_y, m_pageTop;
    int m_headHeight = 0; // what the continuation took on the last page it began
    std::function<void(PaperFlow &)> m_head;
    std::function<void(QPainter &, int, int)> m_decoration;
    QVector<QVector<std::function<void(QPainter &)>>> m_pages;
};

// A table on a paper from the flow's y on: its column header (bold captions between thick
// rules), again at the top of every further page, then its rows, each as high as its most
// wrapped cell, between the column rules. flags gives each column's alignment.
void flowTable(PaperFlow &flow, const PageRect &page, const QVector<TableColumn> &columns, const QFont &headerFont,
               const QStringList &captions, const QFont &bodyFont, const QList<QStringList> &rows,
               const QVector<int> &flags, int rowHeight);

// The order's box at the head of the specification and the edge cards: "Заказ" with the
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
};

} // namespace brv
