#include "database/reports/zakazschet.h"

#include "database/data/globals.h"
#include "database/data/textutils.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace brv {

RCustomZakazSchet::RCustomZakazSchet(OrderForm *order) : m_order(order)
{
    m_titleFont = reportFont(12, QFont::Bold);
    m_labelFont = reportFont(10, QFont::Bold);
    m_bodyFont = reportFont(10, QFont::Normal);

    QSqlQuery query(QSqlDatabase::database(settingsDbPath(), false));
    const bool found = query.exec(QStringLiteral("SELECT FName,IndexF,AdressUr,INN,OGRN,Vidano,DataVid FROM CurrentFirm;"))
                       && query.next();
    for (int i = 0; i < 7; ++i)
        m_firm.append(found ? query.value(i).toString() : QString());
    m_logo = firmLogoPicture();
}

RCustomZakazSchet::~RCustomZakazSchet() = default;

void RCustomZakazSchet::preview(const QString &title)
{
    showReport(QPrinter::Portrait, title, [this](QPrinter *p) { paintZakazSchet(p); });
}

void RCustomZakazSchet::paintZakazSchet(QPrinter *printer)
{
    m_page = PageRect::of(printer);
    const OrderFormData order = m_order->orderFormData();
    const OrderAmounts money = OrderAmounts::of(order, order.curs);
    const int L = m_page.L, right = m_page.R - m_page.L;
    const int W = m_page.usableWidth();
    const int h = m_rowHeight;

    QPainter painter(printer);
    // The line cell at y, or a cell from x of width w.
    auto line = [&](int y, Qt::Alignment align, const QString &text) {
        painter.drawText(QRect(L + 2, y, W, h), align, text);
    };
    auto cell = [&](int x, int y, int w, Qt::Alignment align, const QString &text) {
        painter.drawText(QRect(x, y, w, h), align, text);
    };

    painter.setFont(m_bodyFont);
    m_y = 0;
    line(m_y, Qt::AlignRight, QStringLiteral("Приложение №1"));
    m_y = h;
    line(m_y, Qt::AlignRight,
         QStringLiteral("к договору купли-продажи мебели № %1 от %2").arg(order.custNum, order.custDate));

    m_y = 3 * h;
    if (!m_logo.isNull()) {
        const QPixmap scaled = QPixmap::fromImage(m_logo).scaled(W, 8 * h, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        painter.drawPixmap(L + (W - scaled.width()) / 2, m_y, scaled);
    }

    m_y = 14 * h;
    line(m_y, Qt::AlignLeft, m_firm.at(0));
    m_y = 15 * h;
    line(m_y, Qt::AlignLeft, QStringLiteral("%1 %2 ИНН ").arg(m_firm.at(1), m_firm.at(2)) + m_firm.at(3));
    m_y = 16 * h;
    line(m_y, Qt::AlignLeft, QStringLiteral("Свидетельство о регистрации № %1 от ").arg(m_firm.at(4)) + m_firm.at(6));
    m_y = 17 * h;
    line(m_y, Qt::AlignLeft, QStringLiteral("Выдано ") + m_firm.at(5));

    m_y = 19 * h;
    painter.setFont(m_titleFont);
    line(m_y, Qt::AlignHCenter, QStringLiteral("Спецификация № %1 от %2").arg(order.custNum, order.custDate));
    painter.setFont(m_bodyFont);

    // Order header: labels right-aligned in a column as wide as the widest label.
    const int wl = QFontMetrics(m_labelFont).horizontalAdvance(QStringLiteral("Место приема: "));
    auto headerRow = [&](int y, const QString &label, const QString &value) {
        cell(L + 2, y, wl, Qt::AlignRight, label);
        cell(L + wl + 2, y, W - wl, Qt::AlignLeft, value);
    };
    auto sideRow = [&](int y, const QString &label, const QString &value) {
        cell(int(L + W - 0.2 * W + 2), y, int(0.1 * W), Qt::AlignRight, label);
        cell(int(L + W - 0.1 * W), y, W, Qt::AlignLeft, value);
    };
    headerRow(22 * h, QStringLiteral("Место приема: "), order.salon);
    line(22 * h, Qt::AlignRight, QStringLiteral("Заказ принял: ") + order.operatorName);
    headerRow(23 * h, QStringLiteral("Заказчик: "), order.customer);
    headerRow(24 * h, QStringLiteral("Адрес: "), order.adress);
    sideRow(24 * h, QStringLiteral("код: "), order.kod);
    headerRow(25 * h, QStringLiteral("Телефон: "), order.telephone);
    sideRow(25 * h, QStringLiteral("этаж: "), order.floor);

    // Goods table: one line standing for the whole order.
    // Price and sum wide enough for the largest amount; the name gives the room.
    const QVector<double> fractions =
        withMoneyRoom({0.044, 0.6, 0.075, 0.07, 0.1, 0.111}, {4, 5}, 1, printer, m_bodyFont);
    const QVector<TableColumn> columns = tableColumns(W, fractions);
    int start[6];
    int c[6];
    for (int k = 0; k < 6; ++k) {
        start[k] = columns.at(k).start;
        c[k] = columns.at(k).width;
    }
    auto column = [&](int k, int y, Qt::Alignment align, const QString &text) {
        cell(L + 2 + start[k], y, k < 4 ? c[k] : c[k] - 4, align, text);
    };
    const QStringList headers{QStringLiteral("№"), QStringLiteral("Наименование"), QStringLiteral("Ед."),
                              QStringLiteral("Кол."), QStringLiteral("Цена"), QStringLiteral("Сумма")};
    const QStringList goodsLine{QStringLiteral("1"), order.custName, QStringLiteral("шт"), QStringLiteral("1"),
                                moneyText(money.goods), moneyText(money.goods)};
    const Qt::Alignment aligns[6] = {Qt::AlignHCenter, Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignHCenter,
                                     Qt::AlignRight, Qt::AlignRight};
    for (int k = 0; k < 6; ++k) {
        column(k, 28 * h, aligns[k], headers.at(k));
        column(k, 29 * h, aligns[k], goodsLine.at(k));
    }
    for (int x : {L + 1, right})
        painter.drawLine(x, 28 * h, x, 30 * h);
    for (int k = 1; k < 6; ++k)
        painter.drawLine(L + start[k] + 1, 28 * h, L + start[k] + 1, 30 * h);
    for (int r = 28; r <= 30; ++r)
        painter.drawLine(L + 1, r * h, right, r * h);

    // Totals box.
    line(31 * h, Qt::AlignLeft, QStringLiteral("Итого по мебели"));
    column(5, 31 * h, Qt::AlignRight, moneyText(money.goods));
    line(32 * h, Qt::AlignLeft, QStringLiteral("Дополнительные услуги:"));
    line(33 * h, Qt::AlignLeft, QStringLiteral("Доставка: ") + order.delivery);
    column(5, 33 * h, Qt::AlignRight, moneyText(money.delivery));
    line(34 * h, Qt::AlignLeft, QStringLiteral("Подъём на этаж"));
    column(5, 34 * h, Qt::AlignRight, moneyText(money.lifting));
    line(35 * h, Qt::AlignLeft, QStringLiteral("Сборка и установка: ") + order.installation);
    column(5, 35 * h, Qt::AlignRight, moneyText(money.installation));
    line(36 * h, Qt::AlignLeft, QStringLiteral("Итого"));
    column(5, 36 * h, Qt::AlignRight, moneyText(money.total));
    line(37 * h, Qt::AlignLeft, QStringLiteral("Скидка, %"));
    column(4, 37 * h, Qt::AlignRight, quantityText(money.discountPercent) + QStringLiteral(" %"));
    column(5, 37 * h, Qt::AlignRight, moneyText(money.discount));
    line(38 * h, Qt::AlignLeft, QStringLiteral("Сумма к оплате"));
    column(5, 38 * h, Qt::AlignRight, moneyText(money.payable));

    for (int x : {L + 1, right})
        painter.drawLine(x, 31 * h, x, 39 * h);
    for (int r = 31; r <= 39; ++r)
        painter.drawLine(L + 1, r * h, right, r * h);
    const int rule6 = L + start[5] + 1, rule5 = L + start[4] + 1;
    painter.drawLine(rule6, 31 * h, rule6, 32 * h);
    painter.drawLine(rule6, 33 * h, rule6, 39 * h);
    painter.drawLine(rule5, 37 * h, rule5, 38 * h);

    line(42 * h, Qt::AlignLeft, amountInWords(money.payable));
    line(43 * h, Qt::AlignLeft, QStringLiteral("НДС не облагается"));
    line(47 * h, Qt::AlignLeft, QStringLiteral("Продавец ______________________ ") + order.operatorName);
    line(47 * h, Qt::AlignRight, QStringLiteral("Покупатель ______________________ ") + order.customer);
    cell(L + 2, 48 * h, W / 4, Qt::AlignRight, QStringLiteral("м.п."));
    painter.end();
}

} // namespace brv
