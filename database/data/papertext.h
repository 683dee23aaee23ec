#pragma once
// The one layout of a text in a cell of a printed paper: every paper of the database program
// and the cutting program's reports print what a user typed through it. The text goes on at
// its blanks and its own line breaks onto further lines within the cell's width, and a word
// wider than the cell goes on between its letters, so every letter is printed and every line
// lies within its cell; the caller gives the cell the height its lines take.

#include <QFont>
#include <QList>
#include <QVector>

#include <functional>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>

class QFontMetrics;
class QPainter;
class QPrinter;

namespace brv {

struct CellLines
{
    QStringList lines;  // at least one (an empty text is one empty line)
    int lineHeight = 0;
    int height() const { return int(lines.size()) * lineHeight; }
};

// The lines of the text in a cell width units wide, in the font the metrics measure (those
// of the device that draws it).
CellLines cellLines(const QFontMetrics &metrics, const QString &text, int width);
// The height those lines take.
int cellTextHeight(const QFontMetrics &metrics, const QString &text, int width);

// Draws lines made by cellLines in the painter's font into the cell: each line placed
// horizontally as flags say, the block vertically as flags say where the cell is higher
// than the lines, from the cell's top otherwise.
void drawCellLines(QPainter &painter, const QRect &cell, int flags, const CellLines &lines);
// Lays the text out in the painter's font at the cell's width and draws it; the height the
// lines took.
int drawCellText(QPainter &painter, const QRect &cell, int flags, const QString &text);

// What the papers printed where, for their tests: while a list is given, every cell drawn
// through this layout adds its page, its rectangle (in the device's units, as the painter
// maps it) and its text.
struct PrintedCell
{
    int page = 1;
    QRectF rect;
    QString text;
};
void recordPrintedCells(QList<PrintedCell> *cells);
// The page the cells drawn next lie on (the painters of pages say it as they begin one).
void setPrintedPage(int page);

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
    // A dashed cut line across [left, right) no higher than half (the lower half of a paper
    // of two parts), below what is laid out; the next page where less than room is left
    // under it. y is a little below the line afterwards.
    void cutLine(int half, int room, int left, int right);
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

} // namespace brv
