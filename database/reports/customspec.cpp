#include "database/reports/customspec.h"

#include "database/data/globals.h"
#include "database/data/ordersaccess.h"

#include <limits>

#include <QPainter>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace brv {

namespace {

const QVector<double> kFractions{0.05, 0.57, 0.09, 0.09, 0.1, 0.1};

QSqlDatabase mainConnection()
{
    return QSqlDatabase::database(settingsDbPath(), false);
}

// The order key is bound, never spliced: it comes from the caller.
QSqlQuery orderQuery(const QString &sql, const QString &customId)
{
    QSqlQuery query(mainConnection());
    if (query.prepare(sql)) {
        const int placeholders = sql.count(QLatin1Char('?'));
        for (int i = 0; i < placeholders; ++i)
            query.addBindValue(customId);
        query.exec();
    }
    return query;
}

} // namespace

RCustomSpec::RCustomSpec(const QString &customId)
{
    m_titleFont = reportFont(12, QFont::Bold);
    m_boldFont = reportFont(10, QFont::Bold);
    m_bodyFont = reportFont(10, QFont::Normal);

    buildOrderSpec(customId);

    double rate = 1.0;
    QSqlQuery curs = orderQuery(QStringLiteral("SELECT Curs FROM Customers WHERE CustomID = ?"), customId);
    if (curs.next())
        rate = curs.value(0).toDouble();

    QSqlQuery rows = orderQuery(
        QStringLiteral("SELECT MName,(SELECT UnitsName FROM Units WHERE Units.UnitsID = CustomerSpec.UnitsID) AS UnitsName,"
                       "Cnt,Price,(Cnt*Price) AS Summ,ConstrID FROM CustomerSpec WHERE CustomID = ? AND Cnt > 0 "
                       "UNION ALL SELECT IfNull((SELECT Price.MName FROM Price WHERE PriceID = CustomerAccess.MName),"
                       "CustomerAccess.MName) AS MName,(SELECT UnitsName FROM Units WHERE Units.UnitsID = CustomerAccess.UnitsID) "
                       "AS UnitsName,Count,Price,(Count*Price) AS Summ,'5' FROM CustomerAccess WHERE CustomID = ? AND Count > 0 "
                       "ORDER BY ConstrID,MName"),
        customId);
    while (rows.next()) {
        m_rows.append({rows.value(0).toString(), rows.value(1).toString(), quantityText(rows.value(2).toDouble()),
                       moneyText(rows.value(3).toDouble() * rate), moneyText(rows.value(4).toDouble() * rate)});
    }

    QSqlQuery header = orderQuery(
        QStringLiteral("SELECT ('№ ' || CustNum || ' ' || CustName) AS Descript, Customer, Adress, CustDate, Telephone "
                       "FROM Customers WHERE CustomID = ?;"),
        customId);
    if (header.next()) {
        m_description = header.value(0).toString();
        m_customer = header.value(1).toString();
        m_adress = header.value(2).toString();
        m_date = header.value(3).toString();
        m_telephone = header.value(4).toString();
    }
}

RCustomSpec::~RCustomSpec() = default;

QString RCustomSpec::totalText() const
{
    qint64 total = 0; // kopecks: the sum of the printed sums, exactly
    for (const QStringList &row : m_rows) {
        // Sums past 64 bits of kopecks stay at the largest one of their sign.
        if (__builtin_add_overflow(total, kopecks(row.at(4).toDouble()), &total))
            total = row.at(4).toDouble() < 0 ? -std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::max();
    }
    return moneyText(double(total) / 100.0);
}

void RCustomSpec::preview(const QString &title)
{
    showReport(QPrinter::Portrait, title, [this](QPrinter *p) { paintCustomSpec(p); });
}

void RCustomSpec::paintCustomSpec(QPrinter *printer)
{
    const QVector<double> fractions = withMoneyRoom(kFractions, {4, 5}, 1, printer, m_bodyFont);
    m_table = TableLayout::of(printer, fractions, m_rows.size(), m_rowHeight, m_gap, 6 * m_rowHeight + m_gap);
    paintPages(printer, m_table.pages.pageCount, [this](QPainter &painter, int page) { drawPage(painter, page); });
}

void RCustomSpec::drawPage(QPainter &painter, int page)
{
    const PageRect &p = m_table.page;
    const int h = m_rowHeight;
    m_y = p.T;
    if (page == 1) {
        painter.setFont(m_titleFont);
        painter.drawText(p.line(m_y, h), Qt::AlignHCenter | Qt::AlignVCenter,
                         QStringLiteral("Спецификация на расходные материалы"));
        m_y += h + m_gap;
        drawOrderHeader(painter);
    }
    painter.setFont(m_boldFont);
    drawColumnHeader(painter, p, m_y, h, m_table.columns,
                     {QStringLiteral("№"), QStringLiteral("Материал"), QStringLiteral("Ед.изм."), QStringLiteral("Колич."),
                      QStringLiteral("Цена ед."), QStringLiteral("Сумма")});
    painter.setFont(m_bodyFont);
    m_y += h;
    drawPageFooter(painter, p, h, page, m_table.pages.pageCount);

    m_y = m_table.drawRows(painter, page, m_rows.size(), m_y, [&](int i, int y) {
        const QStringList &row = m_rows.at(i);
        for (int k = 0; k < m_table.columns.size(); ++k) {
            const TableColumn &c = m_table.columns.at(k);
            painter.drawText(QRect(p.L + c.start + 2, y, c.width - 2, h), k < 3 ? Qt::AlignLeft : Qt::AlignRight,
                             k == 0 ? QString::number(i + 1) : row.at(k - 1));
        }
    });
}

void RCustomSpec::drawOrderHeader(QPainter &painter)
{
    const PageRect &p = m_table.page;
    const int h = m_rowHeight;
    const int W = p.usableWidth();
    const int a = int(0.096 * W), b = int(0.74 * W), c = int(0.059 * W), d = int(0.105 * W);
    const int e = int(0.5 * W), f = int(0.308 * W), g = int(0.1 * W);
    const int L = p.L, right = p.R - p.L, y = m_y;

    for (int r = 0; r <= 3; ++r)
        painter.drawLine(L + 1, y + r * h, right, y + r * h);
    for (int x : {L + 1, L + a, right})
        painter.drawLine(x, y, x, y + 3 * h);
    for (int x : {L + a + b, L + a + b + c})
        painter.drawLine(x, y, x, y + h);
    for (int x : {L + a + e - g, L + a + e})
        painter.drawLine(x, y + 2 * h, x, y + 3 * h);
    painter.setPen(QPen(Qt::black, 2.0, Qt::SolidLine));
    for (int x : {L + a + e, L + 2 * a + e, right})
        painter.drawLine(x, y + h, x, y + 2 * h);
    painter.drawLine(L + a + e, y + h, right, y + h);
    painter.drawLine(L + a + e, y + 2 * h, right, y + 2 * h);
    painter.setPen(QPen(Qt::black));

    painter.setFont(m_bodyFont);
    // A cell from x1 to x2: the text starts 2 units right of x1 and ends at x2 + 1.
    auto cell = [&](int row, int x1, int x2, const QString &text, Qt::Alignment align = Qt::AlignLeft) {
        painter.drawText(QRect(QPoint(x1 + 2, y + row * h), QPoint(x2 + 1, y + row * h + h - 1)), align, text);
    };
    cell(0, L, L + a, QStringLiteral("Заказ"));
    cell(0, L + a, L + a + b, m_description);
    cell(0, L + a + b, L + a + b + c, QStringLiteral("Дата"));
    cell(0, L + a + b + c, L + a + b + c + d, m_date, Qt::AlignHCenter);
    cell(1, L, L + a, QStringLiteral("Заказчик"));
    cell(1, L + a, L + a + b, m_customer);
    cell(1, L + a + e, L + 2 * a + e, QStringLiteral("Сумма"));
    painter.setFont(m_boldFont);
    cell(1, L + 2 * a + e, L + 2 * a + e + f, totalText(), Qt::AlignHCenter);
    painter.setFont(m_bodyFont);
    cell(2, L, L + a, QStringLiteral("Адрес"));
    cell(2, L + a, L + a + b, m_adress);
    cell(2, L + a + e - g, L + a + e, QStringLiteral("Телефон"));
    cell(2, L + a + e, L + 2 * a + e + f, m_telephone);
    m_y += 4 * h;
}

} // namespace brv
