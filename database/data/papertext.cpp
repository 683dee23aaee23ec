#include "database/data/papertext.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace brv {

namespace {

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
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    normal.replace(QLatin1Char('\t'), QLatin1Char(' '));
    for (const QString &paragraph : normal.split(QLatin1Char('\n'))) {
        QString line;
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

void recordPrintedCells(QList<PrintedCell> *cells)
{
    recorder() = cells;
}

void setPrintedPage(int page)
{
    printedPage() = page;
}

} // namespace brv
