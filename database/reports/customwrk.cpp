/*
 * Prints the workshop lists of an order, with each item's drawings down the left half of the page
 * and its part tables down the right. The constructor refreshes the cover texts in the database
 * and reads the order header, while items and parts are queried anew at each painting. Painting
 * first sets the page geometry, fonts and column widths in members, which the layout methods then
 * rely on. Two flows are filled side by side, brought level at the start of each item, and finally
 * painted over each other page by page.
 */
#include "database/reports/customwrk.h"
#include "common/storednumber.h"

#include "database/data/connections.h"
#include "database/data/globals.h"
#include "database/data/money.h"
#include "database/data/queryhelpers.h"
#include "database/data/papertext.h"
#include "database/data/textutils.h"
#include "database/reports/pictures.h"

#include <QFile>
#include <QFontMetrics>
#include <QPainter>
#include <QSqlQuery>

#include <algorithm>

namespace brv {

// Copies the name and ShpFlag of each part's Price row into the order's parts. A part without a
// Price row gets an empty text and 0 instead of NULL, because a NULL CoverText would never match
// the equality test in kPartsSql.
void updatePartCoverTexts(const QString &customId)
{
    const QString sql = QStringLiteral(
        "UPDATE CustomerNSItemDet SET CoverText = IFNULL((SELECT MName FROM Price WHERE Price.PriceID = "
        "CustomerNSItemDet.PriceID), ''), ShpFlag = IFNULL((SELECT ShpFlag FROM Price WHERE Price.PriceID = "
        "CustomerNSItemDet.PriceID), 0) WHERE CustomID = ?;");
    execSqlBatch(SqlBatch{SqlStatement(sql, {customId})}, settingsDbPath());
}

namespace {

// layPartGroups reads these columns by position, from DetName at 0 to KrCode at 4, so a change of
// order here must be made there too.
const QString kPartsSql = QStringLiteral(
    "SELECT DetName,XD,YD,DCnt,KrCode FROM CustomerNSItemDet WHERE CustomNSItemID = ? AND CoverText = ? AND DCh = '1' "
    "AND DCnt > 0 ORDER BY SortD;");

// The size of a size-type part is made from its columns by the program (pieceSizeText): SQL
// would join the real numbers as "800.0x2000.0".
const QString kOtherPartsSql = QStringLiteral(
    "SELECT (SELECT MName FROM Price WHERE CustomerNSItemTDet.PriceID = Price.PriceID) AS MName, XD, YD, ZD, DCnt AS Cnt, "
    "(SELECT UnitsName FROM Units WHERE Units.UnitsID = (SELECT UnitsID FROM Price WHERE CustomerNSItemTDet.PriceID = "
    "Price.PriceID)) AS UnitName, SortD FROM CustomerNSItemTDet WHERE CustomNSItemID = ? AND DCh = '1' AND DCnt > "
    "'0' UNION ALL SELECT (SELECT MName FROM Price WHERE CustomerNSItemFurn.PriceID = Price.PriceID) AS MName, NULL, NULL, "
    "NULL, FCount AS Cnt, (SELECT UnitsName FROM Units WHERE Units.UnitsID = (SELECT UnitsID FROM Price WHERE "
    "CustomerNSItemFurn.PriceID = Price.PriceID)) AS UnitName, SortD FROM CustomerNSItemFurn WHERE CustomNSItemID = ? "
    "AND FCh = '1' AND FCount > '0' ORDER BY SortD;");

// Item 12 with n = 1 gives P12_1.svg. No separator is added, so custPrjPath() has to end with one.
QString drawingFile(const QString &itemId, int n)
{
    return custPrjPath() + QLatin1Char('P') + itemId + QLatin1Char('_') + QString::number(n) + QStringLiteral(".svg");
}

// Lists covers without the DCh and DCnt conditions of kPartsSql, so a cover may come back that has
// no printable parts. layPartGroups passes over such covers.
QStringList coverTexts(const QString &itemId)
{
    return detail::texts(settingsDbPath(),
                         QStringLiteral("SELECT DISTINCT CoverText FROM CustomerNSItemDet WHERE CustomNSItemID = ? "
                                        "ORDER BY SortD"),
                         {itemId});
}

} // namespace

// The cover texts are written to the database here, before any painting, since the part tables are
// grouped by them. If the header query fails or finds nothing, the header strings stay empty.
RCustomWrk::RCustomWrk(const QString &customId) : m_customId(customId)
{
    updatePartCoverTexts(customId);
    QSqlQuery header = detail::query(settingsDbPath());
    if (detail::run(header,
                    QStringLiteral("SELECT ('№ ' || CustNum || ' ' || CustName) AS Descript, Customer, Adress, CustDate, "
                                   "Telephone FROM Customers WHERE CustomID = ?;"),
                    {customId})
        && header.next()) {
        m_description = header.value(0).toString();
        m_customer = header.value(1).toString();
        m_adress = header.value(2).toString();
        m_custDate = header.value(3).toString();
        m_telephone = header.value(4).toString();
    }
    m_baseFont = reportFont(9, QFont::Normal);
    m_titleFont = reportFont(11, QFont::Bold);
    m_titleFont.setItalic(true);
    m_titleFont.setUnderline(true);
    m_tableFont = reportFont(9, QFont::Bold);
    m_rowH = QFontMetrics(m_tableFont).height() + 1;
    m_titleH = QFontMetrics(m_titleFont).height();
}

RCustomWrk::~RCustomWrk() = default;

// The code counts in threes: krCode / 3 is the number of marks in the left group and krCode % 3
// the number in the right one. Code 5 gives one mark on the left and two on the right. A code
// outside 0 to 8 gives the blank string. All nine strings have the same length, and their padding
// sets the groups apart.
QString RCustomWrk::edgeMark(int krCode)
{
    static const char *const marks[] = {
        "                   ", "              '    ", "             ''    ",
        "    '              ", "    '         '    ", "    '        ''    ",
        "    ''             ", "    ''        '    ", "    ''       ''    ",
    };
    return QString::fromLatin1(krCode >= 0 && krCode <= 8 ? marks[krCode] : marks[0]);
}

void RCustomWrk::preview(const QString &title)
{
    showReport(QPrinter::Portrait, title, [this](QPrinter *p) { paintCustomWrk(p); });
}

void RCustomWrk::paintCustomWrk(QPrinter *printer)
{
    // Numbering starts afresh with each painting. Without this, printing after a preview would
    // carry on from the preview's last numbers.
    m_partNumbers.clear();
    m_page = PageRect::of(printer);
    // Set only while painting runs, for layPartGroups to measure its font on the printer, and
    // reset to null at the end.
    m_printer = printer;
    m_base = QFont(m_baseFont, printer);
    m_title = QFont(m_titleFont, printer);
    m_table = QFont(m_tableFont, printer);
    // Half the width less 5. The tables begin 5 to the right of the middle, which leaves a gutter
    // of about 10 between the columns.
    const int hw = m_page.usableWidth() / 2 - 5;
    // The shares of each table add up to 1, but each width is cut down to a whole number. With hw
    // = 345 the four columns are 27, 189, 86 and 41, together 343, so the tables draw their last
    // vertical line at the right edge and not at the sum of the widths.
    m_b1 = int(0.08 * hw);
    m_b2 = int(0.55 * hw);
    m_b3 = int(0.25 * hw);
    m_b4 = int(0.12 * hw);
    m_e1 = int(0.82 * hw);
    m_e2 = int(0.18 * hw);

    QList<Item> items;
    QSqlQuery query = detail::query(settingsDbPath());
    if (detail::run(query,
                    QStringLiteral("SELECT CustomNSItemID,ItemName,Cnt FROM CustomerNSItems WHERE CustomID = ? AND Cnt > "
                                   "'0' ORDER BY ItemSort;"),
                    {m_customId})) {
        while (query.next())
            items.append({query.value(0).toString(), query.value(1).toString(), storedQuantityText(query.value(2))});
    }

    // The drawings down the left half, the tables down the right half beside them; each item
    // starts where the longer column of the one before ended.
    const int H = m_page.B - m_page.T + 1;
    const int bottom = H - m_rowH - 1; // above the page number
    // Both flows get the same top and bottom. layItem compares their pages and heights directly,
    // which only makes sense while these limits agree.
    PaperFlow pictures(printer, 1, bottom), tables(printer, 1, bottom);
    flowOrderBox(pictures, m_page, m_base, m_base, {m_description, m_custDate, m_customer, m_adress, m_telephone, QString()},
                 m_rowH);
    pictures.skip(m_gap);
    // The order box lies in the left flow but takes up the page width, so the tables must start
    // below it as well.
    tables.moveTo(pictures.page(), pictures.y());
    for (const Item &item : qAsConst(items))
        layItem(pictures, tables, item);

    // Either column may run on longer, so the later last page decides the count.
    const int pages = std::max(pictures.pageCount(), tables.pageCount());
    const QFont base = m_base;
    const int rowH = m_rowH, pageRight = m_page.R - m_page.L;
    // Both flows are painted on the same sheet, then the page number goes into the last row, which
    // starts just below the limit given to the flows.
    paintPages(printer, pages, [&](QPainter &painter, int page) {
        pictures.paintPage(painter, page);
        tables.paintPage(painter, page);
        painter.setFont(base);
        drawCellText(painter, QRect(QPoint(pageRight - 499, H - rowH), QPoint(pageRight, H - 1)), Qt::AlignRight,
                     QStringLiteral("Стр %1").arg(page));
    });
    m_printer = nullptr;
}

// Lays the title across the page, then the tables, then the drawings from the same height as the
// tables. The caller's flows carry the position from one item to the next, so items must be laid
// in printing order.
void RCustomWrk::layItem(PaperFlow &pictures, PaperFlow &tables, const Item &item)
{
    if (!QFile::exists(drawingFile(item.id, 1)))
        return; // an item without drawings is not for the workshop's lists

    // Both columns go on from where the longer one ended.
    if (tables.page() > pictures.page() || (tables.page() == pictures.page() && tables.y() > pictures.y()))
        pictures.moveTo(tables.page(), tables.y());
    const int H = m_page.B - m_page.T + 1;
    // Sized so that two drawings share a page after allowing for two titles and three gaps. With H
    // = 1000, a title of 20 and a gap of 4, each gets (1000 - 40 - 12) / 2 = 474.
    const int pictureHeight = (H - 2 * m_titleH - 3 * m_gap) / 2;
    // An item starts on a new page where its first drawing and a few rows do not fit.
    pictures.needRoom(std::max(pictureHeight, m_titleH + 3 * m_rowH));
    pictures.row({PaperCell{m_page.L, m_page.usableWidth(), m_title, Qt::AlignLeft | Qt::AlignVCenter,
                            item.name + QStringLiteral(" - ") + item.count + QStringLiteral(" шт")}},
                 m_titleH, 0);
    tables.moveTo(pictures.page(), pictures.y());
    // Kept because the drawings start level with the first table, just under the title.
    const int top = pictures.y();
    layPartGroups(tables, item.id);
    layOtherParts(tables, item.id);

    // The drawings down the left half, beside the tables; one that does not fit below the
    // last one goes on to the next page whole.
    pictures.moveTo(pictures.page(), top);
    const int hw = m_page.usableWidth() / 2 - 5;
    // Drawings are numbered from 1 without gaps: the first missing file ends the loop, and later
    // numbers are not looked for.
    for (int n = 1;; ++n) {
        const QString file = drawingFile(item.id, n);
        if (!QFile::exists(file))
            break;
        // Capped at the full height of the flow, so that a drawing is never asked to take more
        // than one page.
        const int height = std::min(pictureHeight, pictures.bottom() - pictures.top());
        const int at = pictures.keep(height);
        const int L = m_page.L;
        // The painter arrives only when the pages are painted, after this method has returned, so
        // the lambda keeps copies of its values.
        pictures.draw([file, L, at, hw, height](QPainter &painter) {
            drawPictureInRect(file, QRect(QPoint(L + 1, at + 1), QPoint(L + hw, at + height)), painter);
        });
    }
}

// Lays one table for each cover of the item, with the cover's name above it. The parts are
// numbered per cover through the whole order, not per item.
void RCustomWrk::layPartGroups(PaperFlow &flow, const QString &itemId)
{
    const int X0 = m_page.L + m_page.usableWidth() / 2 + 5, hw = m_page.usableWidth() / 2 - 5;
    const int right = m_page.R - m_page.L, h = m_rowH;
    const int x2 = X0 + m_b1, x3 = x2 + m_b2, x4 = x3 + m_b3, x5 = x4 + m_b4;
    const int mark = QFontMetrics(m_table, m_printer).ascent() / 2;
    for (const QString &cover : coverTexts(itemId)) {
        QSqlQuery parts = detail::query(settingsDbPath());
        // The next() here already stands on the first part, hence the do-while below. A cover
        // without parts is left before its heading is laid.
        if (!detail::run(parts, kPartsSql, {itemId, cover}) || !parts.next())
            continue;
        // If an earlier item ended this cover at 4, the first part here gets number 5.
        int k = m_partNumbers.value(cover, 0);
        // Asks for three rows at once, to keep a heading from standing alone at the foot of a
        // page.
        flow.needRoom(3 * h);
        flow.row({PaperCell{X0, hw, m_table, Qt::AlignLeft | Qt::AlignVCenter, cover}}, h, 0);
        flow.skip(m_gap);
        do {
            ++k;
            const QString edges = edgeMark(brv::StoredRow(parts, "CustomerNSItemDet").whole(4, brv::kLeastInt, brv::kMostInt));
            const QFont font = m_table;
            // The width is held to at least 1, for the case where a narrow column leaves nothing
            // after the insets.
            auto cell = [&](int from, int to, int flags, const QString &text) {
                return PaperCell{from, std::max(1, to - from), m_table, flags | int(Qt::AlignVCenter), text};
            };
            // The edge-banding marks stand over the sizes, in the band the row leaves above them.
            flow.row({cell(X0 + 1, x2 - 2, Qt::AlignHCenter, QString::number(k)),
                      cell(x2 + 2, x3 - 2, Qt::AlignLeft, parts.value(0).toString()),
                      cell(x3 + 1, x4 - 2, Qt::AlignHCenter,
                           storedQuantityText(parts.value(1)) + QStringLiteral(" x ") + storedQuantityText(parts.value(2))),
                      cell(x4 + 1, x5 - 2, Qt::AlignHCenter, storedQuantityText(parts.value(3)))},
                     h, 3, [X0, x2, x3, x4, right, edges, font, mark](QPainter &painter, int top, int height) {
                         painter.drawLine(X0, top, right, top);
                         painter.drawLine(X0, top + height, right, top + height);
                         for (int x : {X0, x2, x3, x4, right})
                             painter.drawLine(x, top, x, top + height);
                         painter.setFont(font);
                         // The band is lifted by half the font's ascent so that the marks straddle
                         // the row's top line. With top 100, height 16 and mark 5 it runs from 95
                         // to 103.
                         painter.drawText(QRect(QPoint(x3 + 1, top - mark), QPoint(x4 - 2, top + height / 2 - mark)),
                                          Qt::AlignHCenter | Qt::AlignVCenter, edges);
                     });
        } while (parts.next());
        // Stored only after the whole group, for the next item with the same cover to go on from.
        m_partNumbers.insert(cover, k);
        flow.skip(m_gap);
    }
}

// Lists the remaining parts and the furniture in one table below the part groups. With no rows it
// returns before the skip, so no empty space is left.
void RCustomWrk::layOtherParts(PaperFlow &flow, const QString &itemId)
{
    const int X0 = m_page.L + m_page.usableWidth() / 2 + 5, right = m_page.R - m_page.L, h = m_rowH;
    QSqlQuery rows = detail::query(settingsDbPath());
    // The item id is bound twice, once for each half of the UNION.
    if (!detail::run(rows, kOtherPartsSql, {itemId, itemId}) || !rows.next())
        return;
    flow.skip(h);
    do {
        // Furniture rows have NULL in all three size columns, so pieceSizeText must cope with
        // missing sizes.
        const QString name =
            rows.value(0).toString() + QLatin1Char(' ') + pieceSizeText(rows.value(1), rows.value(2), rows.value(3));
        const QString count = storedQuantityText(rows.value(4)) + QLatin1Char(' ') + rows.value(5).toString();
        const int x1 = X0 + m_e1;
        // Each cell is inset by 2 on both sides, which is why 4 comes off its width, to hold the
        // text off the vertical lines.
        flow.row({PaperCell{X0 + 2, m_e1 - 4, m_table, Qt::AlignLeft | Qt::AlignVCenter, name},
                  PaperCell{x1 + 2, m_e2 - 4, m_table, Qt::AlignLeft | Qt::AlignVCenter, count}},
                 h, 0, [X0, x1, right](QPainter &painter, int top, int height) {
                     painter.drawLine(X0, top, right, top);
                     painter.drawLine(X0, top + height, right, top + height);
                     for (int x : {X0, x1, right})
                         painter.drawLine(x, top, x, top + height);
                 });
    } while (rows.next());
}

} // namespace brv
