#pragma once
// The one layout of a text in a cell of a printed paper: every paper of the database program
// and the cutting program's reports print what a user typed through it. The text goes on at
// its blanks and its own line breaks onto further lines within the cell's width, and a word
// wider than the cell goes on between its letters, so every letter is printed and every line
// lies within its cell; the caller gives the cell the height its lines take.

#include <QList>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>

class QFontMetrics;
class QPainter;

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

} // namespace brv
