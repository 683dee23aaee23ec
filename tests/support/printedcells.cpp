/*
 * Compares where cells were drawn with what pdftotext reads back from the finished PDF. A
 * PrintedCells object collects the drawn cells, misplacedCells() scales each to paper points and
 * looks up the words whose middle falls inside it, and printsWhole() works on the recorded cells
 * alone, without a PDF. Blanks are removed before texts are compared, so line breaks and word gaps
 * do not count as differences. The remaining functions supply long sample texts.
 */
#include "tests/support/printedcells.h"

#include <QProcess>
#include <QRegularExpression>

#include <algorithm>

namespace brvtest {

PrintedCells::PrintedCells()
{
    brv::recordPrintedCells(&cells);
}

PrintedCells::~PrintedCells()
{
    // The recorder was given a pointer to this object's list, so it must be withdrawn before the
    // list is destroyed.
    brv::recordPrintedCells(nullptr);
}

namespace {

struct LaidWord
{
    QString text;
    QRectF box;
    int page = 0;
    double lineTop = 0;
};

QList<LaidWord> layoutWords(const QString &pdfFile)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox-layout"), pdfFile, QStringLiteral("-")});
    // No words come back on failure, so misplacedCells() then reports each cell that has text as
    // reading nothing.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    QList<LaidWord> words;
    static const QRegularExpression item(
        QStringLiteral("<page |<line xMin=\"[-0-9.]+\" yMin=\"([-0-9.]+)\"|<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" "
                       "xMax=\"([-0-9.]+)\" yMax=\"([-0-9.]+)\">([^<]*)</word>"));
    // Becomes 1 at the first page tag, so cells must number their pages from 1 to match.
    int page = 0;
    double lineTop = 0;
    auto it = item.globalMatch(QString::fromUtf8(process.readAllStandardOutput()));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        if (m.captured(0).startsWith(QLatin1String("<line"))) {
            lineTop = m.captured(1).toDouble();
            continue;
        }
        QString text = m.captured(6);
        text.replace(QLatin1String("&quot;"), QLatin1String("\""));
        text.replace(QLatin1String("&lt;"), QLatin1String("<"));
        text.replace(QLatin1String("&gt;"), QLatin1String(">"));
        text.replace(QLatin1String("&apos;"), QLatin1String("'"));
        // The ampersand is decoded last; done first, an escaped ampersand followed by "lt;" would
        // be decoded a second time into «<».
        text.replace(QLatin1String("&amp;"), QLatin1String("&"));
        words << LaidWord{text,
                          QRectF(QPointF(m.captured(2).toDouble(), m.captured(3).toDouble()),
                                 QPointF(m.captured(4).toDouble(), m.captured(5).toDouble())),
                          page, lineTop};
    }
    return words;
}

QString withoutBlanks(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

QString shortened(const QString &text)
{
    return text.size() <= 60 ? text : text.left(60) + QStringLiteral("…");
}

} // namespace

QStringList misplacedCells(const QString &pdfFile, const QPointF &origin, const QSizeF &pageSize, double k,
                           const QList<brv::PrintedCell> &cells)
{
    QStringList problems;
    const QList<LaidWord> words = layoutWords(pdfFile);
    const QRectF page(QPointF(0, 0), pageSize);
    for (int i = 0; i < cells.size(); ++i) {
        const brv::PrintedCell &cell = cells.at(i);
        const QString name = QStringLiteral("«%1» (page %2)").arg(shortened(cell.text)).arg(cell.page);
        if (!page.adjusted(-0.5, -0.5, 0.5, 0.5).contains(cell.rect))
            problems << name + QStringLiteral(" lies off the page");
        // Starting at i + 1 reports an overlapping pair once; a shared strip up to 1 unit wide or
        // high, as between touching neighbours, is allowed.
        for (int j = i + 1; j < cells.size(); ++j) {
            const brv::PrintedCell &other = cells.at(j);
            const QRectF common = cell.rect.intersected(other.rect);
            if (other.page == cell.page && common.width() > 1 && common.height() > 1)
                problems << name + QStringLiteral(" overlaps «%1»").arg(shortened(other.text));
        }
        // From printer's units to points: with origin (20, 30) and k = 0.5, a cell at (100, 200)
        // sized 60 x 40 becomes a box at (70, 130) sized 30 x 20.
        const QRectF rect(origin + cell.rect.topLeft() * k, cell.rect.size() * k);
        QList<LaidWord> inside;
        for (const LaidWord &word : words) {
            if (word.page == cell.page && rect.adjusted(-0.5, -0.5, 0.5, 0.5).contains(word.box.center()))
                inside << word;
        }
        // Middles up to 1.5 points apart in height count as one line, so words with slightly
        // different boxes still read left to right.
        std::sort(inside.begin(), inside.end(), [](const LaidWord &a, const LaidWord &b) {
            if (qAbs(a.box.center().y() - b.box.center().y()) > 1.5)
                return a.box.center().y() < b.box.center().y();
            return a.box.left() < b.box.left();
        });
        QString read;
        for (const LaidWord &word : qAsConst(inside)) {
            read += word.text;
            // Glyph boxes reach a little past the line they are set on.
            if (!rect.adjusted(-1.0, -3.0, 1.0, 3.0).contains(word.box))
                problems << name + QStringLiteral(": «%1» reaches out of the cell").arg(word.text);
        }
        if (withoutBlanks(read) != withoutBlanks(cell.text))
            problems << name + QStringLiteral(" reads «%1»").arg(shortened(read));
    }
    return problems;
}

// The count "at" is how many characters of the blank-free text the cells so far have printed. For
// «abcdef» and the cells «xxabc», «zz», «def»: the first ends with «abc», so it becomes 3; the
// second fits nowhere and leaves it at 3; the third starts with the remaining «def», which gives
// true.
bool printsWhole(const QList<brv::PrintedCell> &cells, const QString &text)
{
    // The text may stand inside a cell with words of the paper's around it, or run from the
    // end of one cell through the cells that carry it on (cells of other columns between).
    const QString target = withoutBlanks(text);
    if (target.isEmpty())
        return true;
    int at = 0;
    for (const brv::PrintedCell &cell : cells) {
        const QString part = withoutBlanks(cell.text);
        if (part.isEmpty())
            continue;
        if (at > 0) {
            if (part.startsWith(target.midRef(at)))
                return true;
            // The part is shorter than what remains here, an equal one having matched above, so
            // the count stays below the target's length.
            if (target.midRef(at).startsWith(part)) {
                at += part.size();
                continue;
            }
        }
        // A start of the text: the cell holds it, or ends with its beginning.
        if (part.contains(target))
            return true;
        int start = 0;
        // Longest beginning first, so the greatest overlap wins; the full length is left out
        // because contains() has already ruled it out.
        for (int n = std::min(part.size(), target.size() - 1); n > 0 && start == 0; --n) {
            if (part.endsWith(target.leftRef(n)))
                start = n;
        }
        // A false start is dropped only for a true one: a cell of another column between the
        // parts keeps the count.
        if (start > 0 || at == 0)
            at = start;
    }
    return false;
}

QString realAddress()
{
    return QStringLiteral("г. Москва, ул. Большая Садовая, д. 10, корп. 2, стр. 1, подъезд 3, этаж 5, кв. 145, домофон 145К, "
                          "вход со двора");
}

QString realItemName()
{
    return QStringLiteral("Шкаф-купе трёхдверный с зеркалом и подсветкой, ЛДСП белый");
}

// For 9 characters and the stem «ab»: «ab1 ab2» has 7, a third word would make 11, so two words
// are returned.
QString manyWords(int characters, const QString &stem)
{
    // Whole words, as many as the length holds (one at least).
    QString text;
    for (int i = 1;; ++i) {
        const QString word = QStringLiteral("%1%2").arg(stem).arg(i);
        if (!text.isEmpty() && text.size() + 1 + word.size() > characters)
            return text;
        text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
}

QString oneLongWord(int characters)
{
    QString word;
    const QString letters = QStringLiteral("абвгдеёжзийклмнопрстуфхцчшщъыьэюя");
    for (int i = 0; i < characters; ++i)
        word += letters.at(i % letters.size());
    return word;
}

} // namespace brvtest
