/*
 * Text is first broken into lines by cellLines, and those same lines are used both to measure a
 * cell and to draw it, so the height a row reserves is the height its text fills. PaperFlow moves
 * a position down the page and stores each drawing as a function in the list of its page; nothing
 * reaches the printer until paint() replays those lists. All blocks must therefore be laid out
 * before paint() is called. The list of recorded cells and the current page number are shared by
 * the whole program, outside any flow.
 */
#include "database/data/papertext.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPrinter>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace brv {

namespace {

// Returned by reference so that recordPrintedCells can replace the pointer itself. Null means
// nothing is recorded. The list belongs to the caller and must live until another pointer, or
// null, is set.
QList<PrintedCell> *&recorder()
{
    static QList<PrintedCell> *cells = nullptr;
    return cells;
}

int &printedPage()
{
    static int page = 1;
    return page;
}

// The places between the letters of a word where it may go on (grapheme boundaries, so a
// letter with its marks or a pair of surrogates stays whole).
QVector<int> letterBreaks(const QString &word)
{
    // Each entry is the offset at which a letter ends: an "e" with a combining accent followed by
    // "a" gives 2 and 3. The last entry is the word's size, which breakWord relies on to reach the
    // end.
    QVector<int> breaks;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word);
    for (int at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
        breaks << at;
    if (breaks.isEmpty() || breaks.last() != word.size())
        breaks << word.size();
    return breaks;
}

// Puts a word wider than the cell on lines of its own, as many letters on each as fit (one at
// least); the last piece is left in line to be continued.
void breakWord(const QFontMetrics &metrics, const QString &word, int width, QStringList &lines, QString &line)
{
    const QVector<int> breaks = letterBreaks(word);
    int start = 0;
    int k = 0;
    // k is the first break after start. With ten letters of 10 units each and a width of 35, the
    // pieces have 3, 3, 3 and 1 letters; the first three become lines and the last stays in line,
    // where the next word may join it. As best begins at k, a letter wider than the cell is still
    // taken and the loop moves on.
    while (k < breaks.size()) {
        // The longest piece from start that fits, found by halving, one letter at least.
        int low = k, high = int(breaks.size()) - 1, best = k;
        while (low <= high) {
            const int middle = (low + high) / 2;
            if (metrics.horizontalAdvance(word.mid(start, breaks.at(middle) - start)) <= width) {
                best = middle;
                low = middle + 1;
            } else {
                high = middle - 1;
            }
        }
        const QString piece = word.mid(start, breaks.at(best) - start);
        start = breaks.at(best);
        k = best + 1;
        if (k < breaks.size())
            lines << piece;
        else
            line = piece;
    }
}

} // namespace

CellLines cellLines(const QFontMetrics &metrics, const QString &text, int width)
{
    CellLines result;
    result.lineHeight = metrics.lineSpacing();
    width = std::max(width, 1);
    QString normal = text;
    // The pair goes first; otherwise one Windows line break would become two and add an empty
    // line.
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    normal.replace(QLatin1Char('\t'), QLatin1Char(' '));
    for (const QString &paragraph : normal.split(QLatin1Char('\n'))) {
        QString line;
        // Runs of blanks count as one and leading blanks vanish, because empty parts are skipped.
        for (const QString &word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (!line.isEmpty()) {
                const QString longer = line + QLatin1Char(' ') + word;
                if (metrics.horizontalAdvance(longer) <= width) {
                    line = longer;
                    continue;
                }
                result.lines << line;
                line.clear();
            }
            if (metrics.horizontalAdvance(word) <= width)
                line = word;
            else
                breakWord(metrics, word, width, result.lines, line);
        }
        // Added even when the paragraph has no words, so "a\n\nb" gives three lines and an empty
        // text gives one.
        result.lines << line;
    }
    return result;
}

int cellTextHeight(const QFontMetrics &metrics, const QString &text, int width)
{
    return cellLines(metrics, text, width).height();
}

void drawCellLines(QPainter &painter, const QRect &cell, int flags, const CellLines &lines)
{
    const int height = lines.height();
    int y = cell.top();
    if (height < cell.height()) {
        // QRect::bottom() is the last row inside the cell, hence the + 1: for a top of 100, a
        // height of 50 and lines taking 30, y is 149 + 1 - 30 = 120, and the block ends at 150.
        if (flags & Qt::AlignBottom)
            y = cell.bottom() + 1 - height;
        else if (flags & Qt::AlignVCenter)
            y = cell.top() + (cell.height() - height) / 2;
    }
    const int horizontal = (flags & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
    for (const QString &line : lines.lines) {
        painter.drawText(QRect(cell.left(), y, cell.width(), lines.lineHeight), horizontal | Qt::TextDontClip, line);
        y += lines.lineHeight;
    }
    // The lines are joined with blanks, so a word broken between its letters is recorded with a
    // blank at each break.
    if (QList<PrintedCell> *cells = recorder())
        cells->append({printedPage(), painter.transform().mapRect(QRectF(cell)), lines.lines.join(QLatin1Char(' '))});
}

int drawCellText(QPainter &painter, const QRect &cell, int flags, const QString &text)
{
    const CellLines lines = cellLines(painter.fontMetrics(), text, cell.width());
    if (qEnvironmentVariableIsSet("DBGCELL")) qDebug("%s w=%d adv=%d n=%d", qPrintable(text), cell.width(), painter.fontMetrics().horizontalAdvance(text), int(lines.lines.size()));
    drawCellLines(painter, cell, flags, lines);
    return lines.height();
}

void paintPages(QPrinter *printer, int pageCount, const std::function<void(QPainter &, int)> &drawPage)
{
    // QPrinter gives 0 for a bound that is not set, which here stands for the first or the last
    // page.
    const int first = printer->fromPage() == 0 ? 1 : printer->fromPage();
    const int last = printer->toPage() == 0 ? pageCount : printer->toPage();
    QPainter painter(printer);
    for (int page = first; page <= last; ++page) {
        // The painter begins on a page that is already open, so a new one is asked for only
        // between pages.
        if (page != first)
            printer->newPage();
        // Set before drawing, so recorded cells carry the paper's own page number: a range from 3
        // to 5 records 3, 4 and 5.
        setPrintedPage(page);
        drawPage(painter, page);
    }
    painter.end();
    setPrintedPage(1);
}

// One empty page exists from the start, so draw() has a last page to append to.
PaperFlow::PaperFlow(QPrinter *printer, int top, int bottom)
    : m_printer(printer), m_top(top), m_bottom(bottom), m_y(top), m_pageTop(top)
{
    m_pages.resize(1);
}

void PaperFlow::newPage()
{
    m_pages.append(QVector<std::function<void(QPainter &)>>());
    m_y = m_top;
    m_pageTop = m_top;
    if (m_head) {
        const std::function<void(PaperFlow &)> head = m_head;
        m_head = nullptr; // a head that does not fit an empty page does not start another one
        head(*this);
        m_head = head;
        m_headHeight = m_y - m_top;
    }
    // The page's top is now below the head, so a page holding only its head still counts as empty
    // in atPageTop(). Without this, a block too tall for the page would start one needless page
    // more.
    m_pageTop = m_y;
}

void PaperFlow::cutLine(int half, int room, int left, int right)
{
    const int cut = std::max(half, m_y + 4);
    if (cut + room > m_bottom)
        newPage();
    else
        skip(cut - m_y);
    // Read only now, since newPage() or skip() has just moved the position.
    const int line = m_y;
    draw([line, left, right](QPainter &painter) {
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.drawLine(left, line, right, line);
    });
    skip(10);
}

void PaperFlow::skip(int height)
{
    m_y += height;
    // The excess is not carried over: with the bottom at 1000, a skip of 50 from 980 ends at the
    // next page's start, not 30 below it.
    if (m_y > m_bottom)
        newPage();
}

// A block taller than the page is still placed on an empty one, and y then lies past the bottom,
// so the next block goes to a new page.
int PaperFlow::keep(int height)
{
    if (m_y + height > m_bottom && !atPageTop())
        newPage();
    const int top = m_y;
    m_y += height;
    return top;
}

void PaperFlow::needRoom(int height)
{
    if (m_y + height > m_bottom && !atPageTop())
        newPage();
}

void PaperFlow::moveTo(int page, int y)
{
    if (page < this->page())
        return;
    while (this->page() < page)
        newPage();
    // Never moves up: a head on a page just begun may already reach below y.
    m_y = std::max(m_y, y);
}

// The function runs during painting, long after the caller has returned, so it must capture its
// values by copy.
void PaperFlow::draw(const std::function<void(QPainter &)> &op)
{
    m_pages.last().append(op);
}

namespace {

struct LaidCell
{
    PaperCell cell;
    CellLines lines;
};

} // namespace

int PaperFlow::rowHeight(const QVector<PaperCell> &cells, int minHeight, int padding) const
{
    // Measured with the printer's own metrics, as row() does. A tallest text of 36 with padding 5
    // gives 46, or minHeight if that is larger.
    int height = 0;
    for (const PaperCell &cell : cells)
        height = std::max(height, cellTextHeight(QFontMetrics(cell.font, m_printer), cell.text, cell.width));
    return std::max(minHeight, height + 2 * padding);
}

void PaperFlow::row(const QVector<PaperCell> &cells, int minHeight, int padding,
                    const std::function<void(QPainter &, int, int)> &rules)
{
    QVector<LaidCell> rest;
    int textHeight = 0;
    for (const PaperCell &cell : cells) {
        LaidCell laid{cell, cellLines(QFontMetrics(cell.font, m_printer), cell.text, cell.width)};
        textHeight = std::max(textHeight, laid.lines.height());
        rest << laid;
    }
    // Draws the lines of a row, or of its part on this page, into the band from top.
    auto place = [this, &rules, padding](const QVector<LaidCell> &part, int height, int flagsMask) {
        // The top is copied into the stored function, because m_y has moved on by the time it is
        // painted. The frame is drawn before the texts, and also where a cell has no lines left on
        // this page.
        const int top = m_y;
        draw([part, rules, top, height, padding, flagsMask](QPainter &painter) {
            if (rules)
                rules(painter, top, height);
            for (const LaidCell &laid : part) {
                if (laid.lines.lines.isEmpty())
                    continue;
                painter.setFont(laid.cell.font);
                drawCellLines(painter, QRect(laid.cell.left, top + padding, laid.cell.width, height - 2 * padding),
                              laid.cell.flags & flagsMask, laid.lines);
            }
        });
        m_y += height;
    };
    const int whole = std::max(minHeight, textHeight + 2 * padding);
    // The room below a repeated head: from 100 to 1100 with a head of 50 it is 950. A taller row
    // is not moved to a new page but split from where it stands.
    const int pageRoom = m_bottom - (m_top + m_headHeight);
    if (m_y + whole > m_bottom && !atPageTop() && whole <= pageRoom)
        newPage(); // the row stays whole where a page can hold it
    if (m_y + whole <= m_bottom) {
        place(rest, whole, ~0);
        return;
    }
    // Taller than a page: as many lines of each cell as the page has room for, the rest on
    // the pages after, each part from its page's top.
    for (;;) {
        const int room = m_bottom - m_y - 2 * padding;
        QVector<LaidCell> part = rest;
        bool any = false;
        for (int i = 0; i < rest.size(); ++i) {
            const int lineHeight = std::max(1, rest.at(i).lines.lineHeight);
            const int n = std::min<int>(std::max(0, room / lineHeight), rest.at(i).lines.lines.size());
            part[i].lines.lines = rest.at(i).lines.lines.mid(0, n);
            any = any || n > 0;
        }
        if (!any) {
            if (!atPageTop()) {
                newPage();
                continue;
            }
            // Not one line fits an empty page: a line a page all the same, rather than none.
            for (int i = 0; i < rest.size(); ++i)
                part[i].lines.lines = rest.at(i).lines.lines.mid(0, 1);
        }
        bool more = false;
        int partHeight = 0;
        for (int i = 0; i < rest.size(); ++i) {
            // At least one line leaves rest in each pass that gets here, so the loop ends.
            rest[i].lines.lines = rest.at(i).lines.lines.mid(part.at(i).lines.lines.size());
            more = more || !rest.at(i).lines.lines.isEmpty();
            partHeight = std::max(partHeight, part.at(i).lines.height());
        }
        // A part that continues is stretched to the page's bottom, so its frame reaches it; the
        // last part is only as high as its lines and padding. Vertical alignment is masked out,
        // which keeps the lines of a split row at the top of each part.
        place(part, more ? std::max(partHeight + 2 * padding, m_bottom - m_y) : partHeight + 2 * padding,
              Qt::AlignHorizontal_Mask);
        if (!more)
            return;
        newPage();
    }
}

void PaperFlow::text(int left, int width, const QFont &font, int flags, const QString &text, int minHeight)
{
    row({PaperCell{left, width, font, flags, text}}, minHeight, 0);
}

void PaperFlow::paint()
{
    const int count = pageCount();
    // A range typed past the last page ends at the last page.
    if (m_printer->fromPage() > count || m_printer->toPage() > count)
        m_printer->setFromTo(std::min(m_printer->fromPage(), count), std::min(m_printer->toPage(), count));
    // The decoration is drawn after the page's blocks and so lies over them.
    paintPages(m_printer, count, [this, count](QPainter &painter, int page) {
        paintPage(painter, page);
        if (m_decoration && page >= 1 && page <= count)
            m_decoration(painter, page, count);
    });
}

void PaperFlow::paintPage(QPainter &painter, int page) const
{
    if (page < 1 || page > m_pages.size())
        return;
    for (const auto &op : m_pages.at(page - 1)) {
        // Keeps a font or pen set by one block from reaching the next.
        painter.save();
        op(painter);
        painter.restore();
    }
}

void recordPrintedCells(QList<PrintedCell> *cells)
{
    recorder() = cells;
}

void setPrintedPage(int page)
{
    printedPage() = page;
}

} // namespace brv
