/*
 * Reads the material prices once, when the dialog is built, and prints them as a numbered table.
 * The constructor turns each query row into four finished texts in m_rows. paintPriceList adds the
 * number column and lets the flow split the table into pages, so repeated painting shows the same
 * prices without a new query.
 */
#include "database/reports/pricelist.h"
#include "common/storednumber.h"

#include "database/data/globals.h"
#include "database/data/money.h"

#include <QDate>
#include <QPainter>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace brv {

namespace {

// Mat orders the lines as it always has; the name printed is made by the program from the
// same columns (SQL would join the real sizes as "800.0x2000.0").
const char *const kPriceListSql =
    "SELECT case when IfNull(PriceTr.TpX,'') != '' and IfNull(PriceTr.TpY,'') = '' and IfNull(PriceTr.TpZ,'') = '' "
    "then Price.MName || ' L = ' || PriceTr.TpX "
    "when IfNull(PriceTr.TpX,'') != '' and IfNull(PriceTr.TpY,'') != '' and IfNull(PriceTr.TpZ,'') = '' "
    "then Price.MName || ' ' || PriceTr.TpX || 'x' || PriceTr.TpY "
    "when IfNull(PriceTr.TpX,'') != '' and IfNull(PriceTr.TpY,'') != '' and IfNull(PriceTr.TpZ,'') != '' "
    "then Price.MName || ' ' || PriceTr.TpX || 'x' || PriceTr.TpY || 'x' || PriceTr.TpZ else Price.MName end AS Mat, "
    "Price.Articul, Units.UnitsName, "
    "case when IfNull(PriceTr.PriceTrID,'') != '' then PriceTr.Price else Price.Price end AS Price, "
    "Price.MName, PriceTr.TpX, PriceTr.TpY, PriceTr.TpZ "
    "FROM ((Price LEFT JOIN PriceTr ON Price.PriceID = PriceTr.PriceID) "
    "LEFT JOIN Units ON Price.UnitsID = Units.UnitsID) "
    "LEFT JOIN CurrentConstr ON Price.ConstrID = CurrentConstr.ConstID "
    "ORDER BY CurrentConstr.Srt,Mat,PriceTr.TpX,PriceTr.TpY,PriceTr.TpZ;";

// In the order of the captions: number, name, article, unit, price. They add up to 1, so the table
// fills the usable width.
const QVector<double> kFractions{0.05, 0.6, 0.13, 0.1, 0.12};

} // namespace

RPriceList::RPriceList()
{
    m_titleFont = reportFont(12, QFont::Bold);
    m_headerFont = reportFont(10, QFont::Bold);
    m_bodyFont = reportFont(10, QFont::Normal);

    QSqlQuery query(QSqlDatabase::database(settingsDbPath(), false));
    // If the query fails the list stays empty, and the printout has the captions without any rows.
    if (!query.exec(QString::fromLatin1(kPriceListSql)))
        return;
    // Read once before the loop, so that the whole list uses the same rate.
    const double rate = currencyRate();
    while (query.next()) {
        // Columns 5 to 7 are the sizes of the joined size row. A material without one yields no
        // size text and is printed under its bare name.
        const QString size = pieceSizeText(query.value(5), query.value(6), query.value(7));
        const QString name = size.isEmpty() ? query.value(4).toString() : query.value(4).toString() + QLatin1Char(' ') + size;
        // Column 3 is the price chosen by the query: that of the size row where there is one,
        // otherwise the material's own.
        m_rows.append({name, query.value(1).toString(), query.value(2).toString(),
                       moneyText(brv::StoredRow(query, "Price").real(3, -brv::kMostReal, brv::kMostReal) * rate)});
    }
}

RPriceList::~RPriceList() = default;

void RPriceList::preview()
{
    showReport(QPrinter::Portrait, QStringLiteral("Прайс-лист на материалы"),
               [this](QPrinter *p) { paintPriceList(p); });
}

void RPriceList::paintPriceList(QPrinter *printer)
{
    // If an amount needs more than the price column's 0.12, the difference comes out of the name
    // column, number 1.
    const QVector<double> fractions = withMoneyRoom(kFractions, {4}, 1, printer, m_bodyFont);
    const PageRect p = PageRect::of(printer);
    const int h = m_rowHeight;
    const QFont title(m_titleFont, printer), header(m_headerFont, printer), body(m_bodyFont, printer);
    // The flow ends above the footer. On a page 1000 units high it stops at 976, while the page
    // number takes the last 20 units, from 980.
    PaperFlow flow(printer, p.T, (p.B - p.T + 1) - h - m_gap);
    flow.setPageDecoration(pageNumberFooter(p, body, h));
    flow.text(p.L, p.usableWidth(), title, Qt::AlignHCenter | Qt::AlignVCenter,
              QStringLiteral("Прайс-лист на расходные материалы"), h);
    flow.skip(m_gap);
    flow.text(p.L, p.usableWidth(), header, Qt::AlignLeft | Qt::AlignVCenter,
              QStringLiteral("Дата составления: ") + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")), h);
    flow.skip(m_gap);
    // numberedRows puts the number in front of the four stored texts, which gives the five cells
    // that the captions, fractions and alignments expect.
    flowTable(flow, p, tableColumns(p.usableWidth(), fractions), header,
              {QStringLiteral("№"), QStringLiteral("Наименование"), QStringLiteral("Артикул"), QStringLiteral("Ед.изм."),
               QStringLiteral("Цена")},
              body, numberedRows(m_rows), {Qt::AlignLeft, Qt::AlignLeft, Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight}, h);
    flow.paint();
}

} // namespace brv
