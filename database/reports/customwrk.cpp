#include "database/reports/customwrk.h"

#include "database/data/connections.h"
#include "database/data/globals.h"
#include "database/data/money.h"
#include "database/data/queryhelpers.h"
#include "database/data/textutils.h"
#include "database/reports/pictures.h"

#include <QFile>
#include <QFontMetrics>
#include <QPainter>
#include <QSqlQuery>

namespace brv {

void updatePartCoverTexts(const QString &customId)
{
    const QString sql = QStringLiteral(
        "UPDATE CustomerNSItemDet SET CoverText = IFNULL((SELECT MName FROM Price WHERE Price.PriceID = "
        "CustomerNSItemDet.PriceID), ''), ShpFlag = IFNULL((SELECT ShpFlag FROM Price WHERE Price.PriceID = "
        "CustomerNSItemDet.PriceID), 0) WHERE CustomID = ?;");
    execSqlBatch(SqlBatch{SqlStatement(sql, {customId})}, settingsDbPath());
}

namespace {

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

QString drawingFile(const QString &itemId, int n)
{
    return custPrjPath() + QLatin1Char('P') + itemId + QLatin1Char('_') + QString::number(n) + QStringLiteral(".svg");
}

QStringList coverTexts(const QString &itemId)
{
    return detail::texts(settingsDbPath(),
                         QStringLiteral("SELECT DISTINCT CoverText FROM CustomerNSItemDet WHERE CustomNSItemID = ? "
                                        "ORDER BY SortD"),
                         {itemId});
}

} // namespace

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
    m_y = 1;
    m_partNumbers.clear();
    m_page = PageRect::of(printer);
    const int hw = m_page.usableWidth() / 2 - 5;
    m_b1 = int(0.08 * hw);
    m_b2 = int(0.55 * hw);
    m_b3 = int(0.25 * hw);
    m_b4 = int(0.12 * hw);
    m_e1 = int(0.82 * hw);
    m_e2 = int(0.18 * hw);

    QPainter painter(printer);
    m_printer = printer;
    m_painter = &painter;
    m_pageNumber = 1;
    m_firstPage = printer->fromPage() == 0 ? 1 : printer->fromPage();
    m_lastPage = printer->toPage();

    QList<Item> items;
    QSqlQuery query = detail::query(settingsDbPath());
    if (detail::run(query,
                    QStringLiteral("SELECT CustomNSItemID,ItemName,Cnt FROM CustomerNSItems WHERE CustomID = ? AND Cnt > "
                                   "'0' ORDER BY ItemSort;"),
                    {m_customId})) {
        while (query.next())
            items.append({query.value(0).toString(), query.value(1).toString(), storedQuantityText(query.value(2))});
    }

    if (m_firstPage == 1) {
        drawHeader(painter);
        drawPageNumber(painter);
    }
    m_y += m_gap + 3 * m_rowH;
    for (const Item &item : qAsConst(items)) {
        if (!drawItem(painter, item))
            break;
    }
    painter.end();
    m_painter = nullptr;
    m_printer = nullptr;
}

bool RCustomWrk::pageBreak()
{
    if (m_lastPage != 0 && m_pageNumber >= m_lastPage)
        return false;
    if (printed())
        m_printer->newPage();
    ++m_pageNumber;
    m_y = 1;
    if (printed())
        drawPageNumber(*m_painter);
    return true;
}

void RCustomWrk::drawHeader(QPainter &painter)
{
    const int L = m_page.L, W = m_page.usableWidth(), right = m_page.R - m_page.L, h = m_rowH;
    const int a1 = int(0.096 * W), a2 = int(0.74 * W), a3 = int(0.059 * W), a4 = int(0.105 * W), a5 = int(0.5 * W),
              a6 = int(0.308 * W), a7 = int(0.1 * W);
    const int y0 = 1;
    painter.setFont(m_baseFont);
    for (int r = 0; r <= 3; ++r)
        painter.drawLine(L + 1, y0 + r * h, right, y0 + r * h);
    for (int x : {L + 1, L + a1, right})
        painter.drawLine(x, y0, x, y0 + 3 * h);
    for (int x : {L + a1 + a2, L + a1 + a2 + a3})
        painter.drawLine(x, y0, x, y0 + h);
    for (int x : {L + a1 + a5 - a7, L + a1 + a5})
        painter.drawLine(x, y0 + 2 * h, x, y0 + 3 * h);

    auto text = [&](int row, int from, int to, const QString &s, Qt::Alignment align = Qt::AlignLeft) {
        const int top = y0 + row * h;
        painter.drawText(QRect(QPoint(from, top), QPoint(to, top + h - 1)), align, s);
    };
    text(0, L + 2, L + a1 + 1, QStringLiteral("Заказ"));
    text(0, L + a1 + 2, L + a1 + a2 + 1, m_description);
    text(0, L + a1 + a2 + 2, L + a1 + a2 + a3 + 1, QStringLiteral("Дата"));
    text(0, L + a1 + a2 + a3 + 2, L + a1 + a2 + a3 + a4 + 1, m_custDate, Qt::AlignHCenter);
    text(1, L + 2, L + a1 + 1, QStringLiteral("Заказчик"));
    text(1, L + a1 + 2, L + a1 + a2 + 1, m_customer);
    text(2, L + 2, L + a1 + 1, QStringLiteral("Адрес"));
    text(2, L + a1 + 2, L + a1 + a2 + 1, m_adress);
    text(2, L + a1 + a5 - a7 + 2, L + a1 + a5 + 1, QStringLiteral("Телефон"));
    text(2, L + a1 + a5 + 2, L + 2 * a1 + a5 + a6 + 1, m_telephone);
}

void RCustomWrk::drawPageNumber(QPainter &painter)
{
    const int right = m_page.R - m_page.L, H = m_page.B - m_page.T + 1;
    painter.setFont(m_baseFont);
    painter.drawText(QRect(QPoint(right - 499, H - m_rowH), QPoint(right, H - 1)), Qt::AlignRight,
                     QStringLiteral("Стр %1").arg(m_pageNumber));
}

int RCustomWrk::tablesHeight(const QString &itemId) const
{
    const QString main = settingsDbPath();
    int height = 0;
    const QStringList groups = detail::texts(
        main, QStringLiteral("SELECT DISTINCT CoverText FROM CustomerNSItemDet WHERE CustomNSItemID = ?"), {itemId});
    for (const QString &cover : groups) {
        const int n = detail::texts(main,
                                    QStringLiteral("SELECT CustomNSItemDetID FROM CustomerNSItemDet WHERE CustomNSItemID "
                                                   "= ? AND CoverText = ? AND DCh = '1' AND DCnt > 0"),
                                    {itemId, cover})
                          .size();
        if (n > 0)
            height += 2 * m_gap + (n + 1) * m_rowH;
    }
    const int m = detail::texts(main,
                                QStringLiteral("SELECT CustomNSItemTDetID AS ID FROM CustomerNSItemTDet WHERE "
                                               "CustomNSItemID = ? AND DCh = '1' AND DCnt > '0' UNION ALL SELECT "
                                               "CustomNSItemFurnID AS ID FROM CustomerNSItemFurn WHERE CustomNSItemID = ? "
                                               "AND FCh = '1' AND FCount > '0'"),
                                {itemId, itemId})
                      .size();
    if (m > 0)
        height += (m + 1) * m_rowH;
    return height;
}

bool RCustomWrk::drawItem(QPainter &painter, const Item &item)
{
    if (!QFile::exists(drawingFile(item.id, 1)))
        return true; // an item without drawings is not for the workshop's lists

    const int H = m_page.B - m_page.T + 1;
    const int Q = (H - 2 * m_titleH - 3 * m_rowH - 3 * m_gap) / 2;
    if (freeHeight() < Q) {
        if (!pageBreak())
            return false;
    } else if (tablesHeight(item.id) + 2 * m_rowH > freeHeight()) {
        if (!pageBreak())
            return false;
    }

    if (printed()) {
        painter.setFont(m_titleFont);
        painter.drawText(QRect(QPoint(m_page.L, m_y), QPoint(m_page.L + m_page.usableWidth() - 1, m_y + m_titleH - 1)),
                         Qt::AlignLeft, item.name + QStringLiteral(" - ") + item.count + QStringLiteral(" шт"));
    }
    m_y += m_titleH;
    const int top = m_y;
    int tables = drawPartGroups(painter, item.id);
    tables += drawOtherParts(painter, item.id);

    // The drawings down the left half, beside the tables.
    m_y = top;
    int pictures = 0;
    bool broken = false;
    const int hw = m_page.usableWidth() / 2 - 5;
    for (int n = 1;; ++n) {
        const QString file = drawingFile(item.id, n);
        if (!QFile::exists(file))
            break;
        auto pictureHeight = [&] {
            return m_pageNumber == 1 ? (H - 4 * m_rowH - 2 * m_titleH - 3 * m_gap) / 2
                                     : (H - 2 * m_titleH - 3 * m_gap) / 2;
        };
        // A drawing that does not fit below the last one goes on to the next page whole.
        if (freeHeight() < pictureHeight()) {
            if (!pageBreak())
                return false;
            broken = true;
        }
        const int h = pictureHeight();
        if (printed())
            drawPictureInRect(file, QRect(QPoint(m_page.L + 1, m_y + 1), QPoint(m_page.L + hw, m_y + h)), painter);
        m_y += h;
        pictures += h;
    }
    if (!broken && pictures < tables)
        m_y = top + tables;
    return true;
}

int RCustomWrk::drawPartGroups(QPainter &painter, const QString &itemId)
{
    const int X0 = m_page.L + m_page.usableWidth() / 2 + 5, hw = m_page.usableWidth() / 2 - 5;
    const int right = m_page.R - m_page.L, h = m_rowH;
    painter.setFont(m_tableFont);
    int height = 0;
    for (const QString &cover : coverTexts(itemId)) {
        QSqlQuery parts = detail::query(settingsDbPath());
        if (!detail::run(parts, kPartsSql, {itemId, cover}) || !parts.next())
            continue;
        const int groupTop = m_y;
        int k = m_partNumbers.value(cover, 0);
        if (printed())
            painter.drawText(QRect(QPoint(X0, m_y), QPoint(X0 + hw - 1, m_y + h - 1)), Qt::AlignLeft, cover);
        m_y += h + m_gap;
        height += h + m_gap;
        do {
            ++k;
            if (printed()) {
                auto cell = [&](int from, int to, int dy, Qt::Alignment align, const QString &text) {
                    painter.drawText(QRect(QPoint(from, m_y + dy), QPoint(to, m_y + h + dy - 1)), align, text);
                };
                const int x2 = X0 + m_b1, x3 = x2 + m_b2, x4 = x3 + m_b3, x5 = x4 + m_b4;
                cell(X0, x2 - 2, 3, Qt::AlignHCenter, QString::number(k));
                cell(x2 + 1, x3 - 2, 3, Qt::AlignLeft, elideToWidth(parts.value(0).toString(), m_tableFont, m_b2 - 2));
                cell(x3 + 1, x4 - 2, 3, Qt::AlignHCenter,
                     storedQuantityText(parts.value(1)) + QStringLiteral(" x ") + storedQuantityText(parts.value(2)));
                cell(x4 + 1, x5 - 2, 3, Qt::AlignHCenter, storedQuantityText(parts.value(3)));
                cell(x3 + 1, x4 - 2, -1, Qt::AlignHCenter, edgeMark(parts.value(4).toInt()));
                painter.drawLine(X0, m_y, right, m_y);
            }
            m_y += h;
            height += h;
        } while (parts.next());
        m_partNumbers.insert(cover, k);
        if (printed()) {
            painter.drawLine(X0, m_y, right, m_y);
            for (int x : {X0, X0 + m_b1, X0 + m_b1 + m_b2, X0 + m_b1 + m_b2 + m_b3, right})
                painter.drawLine(x, groupTop + h + m_gap, x, m_y);
        }
        m_y += m_gap;
        height += m_gap;
    }
    return height;
}

int RCustomWrk::drawOtherParts(QPainter &painter, const QString &itemId)
{
    const int X0 = m_page.L + m_page.usableWidth() / 2 + 5, right = m_page.R - m_page.L, h = m_rowH;
    QSqlQuery rows = detail::query(settingsDbPath());
    if (!detail::run(rows, kOtherPartsSql, {itemId, itemId}) || !rows.next())
        return 0;
    painter.setFont(m_tableFont);
    const int top = m_y;
    m_y += h;
    int height = h;
    do {
        if (printed()) {
            const QString name =
                rows.value(0).toString() + QLatin1Char(' ') + pieceSizeText(rows.value(1), rows.value(2), rows.value(3));
            painter.drawText(QRect(QPoint(X0 + 1, m_y), QPoint(X0 + m_e1 - 2, m_y + h - 1)), Qt::AlignLeft,
                             elideToWidth(name, m_tableFont, m_e1 - 2));
            painter.drawText(QRect(QPoint(X0 + m_e1 + 1, m_y), QPoint(X0 + m_e1 + m_e2 - 2, m_y + h - 1)), Qt::AlignLeft,
                             storedQuantityText(rows.value(4)) + QLatin1Char(' ') + rows.value(5).toString());
            painter.drawLine(X0, m_y, right, m_y);
        }
        m_y += h;
        height += h;
    } while (rows.next());
    if (printed()) {
        painter.drawLine(X0, m_y, right, m_y);
        for (int x : {X0, X0 + m_e1, right})
            painter.drawLine(x, top + h, x, m_y);
    }
    return height;
}

} // namespace brv
