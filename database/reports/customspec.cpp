/*
 * Loads one order's consumables when constructed and prints them later as a portrait table. The
 * constructor does the database reading and leaves finished texts in the header strings and in
 * m_rows, so the painting code formats no amounts except the total. That total is rebuilt from the
 * printed sums in m_rows, which ties it to the text format stored there.
 */
#include "database/reports/customspec.h"
#include "common/storednumber.h"

#include "database/data/globals.h"
#include "database/data/ordersaccess.h"

#include <limits>

#include <QPainter>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace brv {

namespace {

// Shares of the page width for the six columns, in the order of the table headings. They add up to
// 1.0, so widening one column means taking the same share from another.
const QVector<double> kFractions{0.05, 0.57, 0.09, 0.09, 0.1, 0.1};

// The false argument tells Qt not to open the connection. It has to be open already, or the
// queries below yield no rows.
QSqlDatabase mainConnection()
{
    return QSqlDatabase::database(settingsDbPath(), false);
}

// The order key is bound, never spliced: it comes from the caller.
QSqlQuery orderQuery(const QString &sql, const QString &customId)
{
    // The same key is bound once for each question mark, so the UNION query with its two
    // placeholders gets it twice. A question mark inside an SQL literal would be counted too.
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

    // Stays at 1.0 when the order has no Customers row, which leaves the prices unconverted.
    double rate = 1.0;
    QSqlQuery curs = orderQuery(QStringLiteral("SELECT Curs FROM Customers WHERE CustomID = ?"), customId);
    if (curs.next())
        rate = brv::StoredRow(curs, "Customers").real(0, -brv::kMostReal, brv::kMostReal);

    // CustomerAccess.MName may hold a PriceID or a plain name: where Price gives no name, the
    // stored value itself is shown. Accessories carry '5' as ConstrID and are sorted by it
    // together with the other lines.
    QSqlQuery rows = orderQuery(
        QStringLiteral("SELECT MName,(SELECT UnitsName FROM Units WHERE Units.UnitsID = CustomerSpec.UnitsID) AS UnitsName,"
                       "Cnt,Price,(Cnt*Price) AS Summ,ConstrID FROM CustomerSpec WHERE CustomID = ? AND Cnt > 0 "
                       "UNION ALL SELECT IfNull((SELECT Price.MName FROM Price WHERE PriceID = CustomerAccess.MName),"
                       "CustomerAccess.MName) AS MName,(SELECT UnitsName FROM Units WHERE Units.UnitsID = CustomerAccess.UnitsID) "
                       "AS UnitsName,Count,Price,(Count*Price) AS Summ,'5' FROM CustomerAccess WHERE CustomID = ? AND Count > 0 "
                       "ORDER BY ConstrID,MName"),
        customId);
    while (rows.next()) {
        brv::StoredRow row(rows, "CustomerSpec");
        m_rows.append({rows.value(0).toString(), rows.value(1).toString(), quantityText(row.real(2, -brv::kMostReal, brv::kMostReal)),
                       moneyText(row.real(3, -brv::kMostReal, brv::kMostReal) * rate), moneyText(row.real(4, -brv::kMostReal, brv::kMostReal) * rate)});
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
    const PageRect p = PageRect::of(printer);
    const int h = m_rowHeight;
    const QFont title(m_titleFont, printer), bold(m_boldFont, printer), body(m_bodyFont, printer);
    // The flow ends one row and one gap above the page bottom, 24 units at the default sizes, to
    // keep the footer clear of the table.
    PaperFlow flow(printer, p.T, (p.B - p.T + 1) - h - m_gap);
    flow.setPageDecoration(pageNumberFooter(p, body, h));
    flow.text(p.L, p.usableWidth(), title, Qt::AlignHCenter | Qt::AlignVCenter,
              QStringLiteral("Спецификация на расходные материалы"), h);
    flow.skip(m_gap);
    flowOrderBox(flow, p, body, bold, {m_description, m_date, m_customer, m_adress, m_telephone, totalText()}, h);
    flow.skip(h);
    flowTable(flow, p, tableColumns(p.usableWidth(), fractions), bold,
              {QStringLiteral("№"), QStringLiteral("Материал"), QStringLiteral("Ед.изм."), QStringLiteral("Колич."),
               QStringLiteral("Цена ед."), QStringLiteral("Сумма")},
              body, numberedRows(m_rows), {Qt::AlignLeft, Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight, Qt::AlignRight}, h);
    flow.paint();
}

} // namespace brv
