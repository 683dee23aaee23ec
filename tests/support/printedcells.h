#pragma once
// The tests of the printed papers: what the papers' one text layout drew where
// (database/data/papertext.h), checked against the PDF as poppler's pdftotext reads it back.
#include "database/data/papertext.h"

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace brvtest {

// The cells the papers print through their text layout while one lives (the last painting's).
class PrintedCells
{
public:
    PrintedCells();
    ~PrintedCells();
    QList<brv::PrintedCell> cells;
};

// What is wrong with the cells of a PDF, one line each: a cell whose own text is not printed
// whole inside its rectangle, in its order (read back with pdftotext -bbox-layout: the words
// whose middle lies in the cell, line by line, must spell the cell's text, and each of them
// must lie inside it), a cell that lies off the printable page, a cell that overlaps another
// one of its page. origin: where the printable page lies on the paper (points); pageSize:
// its size in the printer's units, pointsPerUnit points each.
QStringList misplacedCells(const QString &pdfFile, const QPointF &origin, const QSizeF &pageSize, double pointsPerUnit,
                           const QList<brv::PrintedCell> &cells);

// True when the text is printed whole by cells in the order they were drawn (a text that
// goes on over pages is drawn in parts).
bool printsWhole(const QList<brv::PrintedCell> &cells, const QString &text);

// Texts as users type them that a paper prints whole: a real address of 111 characters, a real
// item's name, a name of many whole words (numbered after the stem, so that their order shows),
// one word wider than any cell.
QString realAddress();
QString realItemName();
QString manyWords(int characters, const QString &stem = QStringLiteral("слово"));
QString oneLongWord(int characters);

} // namespace brvtest
