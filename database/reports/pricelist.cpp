#include "database/reports/pricelist.h"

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

const QVector<double> kFractions{0.05, 0.6, 0.13, 0.1, 0.12};

} // namespace

RPriceList::RPriceList()
{
    m_titleFont = reportFont(12, QFont::Bold);
    m_headerFont = reportFont(10, QFont::Bold);
    m_bodyFont = reportFont(10, QFont::Normal);

    QSqlQuery query(QSqlDatabase::database(settingsDbPath(), false));
    if (!query.exec(QString::fromLatin1(kPriceListSql)))
        return;
    const double rate = currencyRate();
    while (query.next()) {
        const QString size = pieceSizeText(query.value(5), query.value(6), query.value(7));
        const QString name = size.isEmpty() ? query.value(4).toString() : query.value(4).toString() + QLatin1Char(' ') + size;
        m_rows.append({name, query.value(1).toString(), query.value(2).toString(),
                       moneyText(query.value(3).toDouble() * rate)});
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
    const QVector<double> fractions = withMoneyRoom(kFractions, {4}, 1, printer, m_bodyFont);
    m_table = TableLayout::of(printer, fractions, m_rows.size(), m_rowHeight, m_gap, 3 * m_rowHeight + 2 * m_gap);
    paintPages(printer, m_table.pages.pageCount, [this](QPainter &painter, int page) { drawPage(painter, page); });
}

void RPriceList::drawPage(QPainter &painter, int page)
{
    const PageRect &p = m_table.page;
    const int h = m_rowHeight;
    m_y = p.T;
    if (page == 1) {
        painter.setFont(m_titleFont);
        painter.drawText(p.line(m_y, h), Qt::AlignHCenter | Qt::AlignVCenter,
                         QStringLiteral("Прайс-лист на расходные материалы"));
        m_y += h + m_gap;
        painter.setFont(m_headerFont);
        painter.drawText(p.line(m_y, h), Qt::AlignLeft,
                         QStringLiteral("Дата составления: ") + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
        m_y += h + m_gap;
    }
    painter.setFont(m_headerFont);
    drawColumnHeader(painter, p, m_y, h, m_table.columns,
                     {QStringLiteral("№"), QStringLiteral("Наименование"), QStringLiteral("Артикул"),
                      QStringLiteral("Ед.изм."), QStringLiteral("Цена")});
    painter.setFont(m_bodyFont);
    m_y += h;
    drawPageFooter(painter, p, h, page, m_table.pages.pageCount);

    m_y = m_table.drawRows(painter, page, m_rows.size(), m_y, [&](int i, int y) {
        const QStringList &row = m_rows.at(i);
        for (int k = 0; k < 4; ++k) {
            const TableColumn &c = m_table.columns.at(k);
            painter.drawText(QRect(p.L + c.start + 2, y, c.width, h), Qt::AlignLeft,
                             k == 0 ? QString::number(i + 1) : row.at(k - 1));
        }
        const TableColumn &price = m_table.columns.at(4);
        painter.drawText(QRect(p.L + price.start + 2, y, price.width - 2, h), Qt::AlignRight, row.at(3));
    });
}

} // namespace brv
