/*
 * Composes the specification sheet from top to bottom in one PaperFlow and draws it with
 * flow.paint() as the last step. The firm's details and the logo are read once in the constructor,
 * while the order and its amounts are taken anew in each paintZakazSchet call, which preview
 * passes to showReport. Small lambdas for lines, cells, table rows and total rows share the page
 * edges and the row height. The goods table and the totals box use the same column starts, which
 * keeps their sums in line.
 */
#include "database/reports/zakazschet.h"

#include "database/data/globals.h"
#include "database/data/textutils.h"

#include <QFontMetrics>

#include <algorithm>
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

    // The false keeps Qt from opening the connection here: it must already be open under this
    // name, or the query fails and the firm's lines print without their values.
    QSqlQuery query(QSqlDatabase::database(settingsDbPath(), false));
    const bool found = query.exec(QStringLiteral("SELECT FName,IndexF,AdressUr,INN,OGRN,Vidano,DataVid FROM CurrentFirm;"))
                       && query.next();
    // Seven entries are added whether or not a row was found, because paintZakazSchet reads
    // m_firm.at(0) to m_firm.at(6) unconditionally.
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
    // Texts and amounts come from this one snapshot, so an edit in the form shows up at the next
    // painting and not halfway down a sheet.
    const OrderFormData order = m_order->orderFormData();
    const OrderAmounts money = OrderAmounts::of(order, order.curs);
    const int L = m_page.L, right = m_page.R - m_page.L;
    const int W = m_page.usableWidth();
    const int h = m_rowHeight;
    const QFont title(m_titleFont, printer), label(m_labelFont, printer), body(m_bodyFont, printer);

    PaperFlow flow(printer, 0, m_page.B - m_page.T + 1);
    // A text across the page, or from x, w wide; each line at least a row high.
    auto line = [&](Qt::Alignment align, const QString &text, const QFont &font) {
        flow.text(L + 2, W - 4, font, align | Qt::AlignVCenter, text, h);
    };
    // Takes a start and a width, not an end. The width is raised to at least 1 because the
    // subtractions in the calls below can reach zero or less on narrow paper or beside a wide
    // label.
    auto cell = [&](int x, int w, Qt::Alignment align, const QString &text) {
        return PaperCell{x, std::max(1, w), body, int(align | Qt::AlignVCenter), text};
    };

    line(Qt::AlignRight, QStringLiteral("Приложение №1"), body);
    // Both values go into one arg call, which fills the places in a single pass: a contract number
    // that itself contains %2 stays as typed.
    line(Qt::AlignRight, QStringLiteral("к договору купли-продажи мебели № %1 от %2").arg(order.custNum, order.custDate),
         body);
    flow.skip(h);
    if (!m_logo.isNull()) {
        // Fits the logo into W by 8 rows without distorting it. With W = 700 and h = 20 a picture
        // of 400 x 100 grows by 1.6 to 640 x 160, as the height is the tighter limit, and is then
        // drawn 30 units in from L to stand centred.
        const QPixmap scaled = QPixmap::fromImage(m_logo).scaled(W, 8 * h, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        const int top = flow.keep(8 * h);
        flow.draw([scaled, top, L, W](QPainter &painter) { painter.drawPixmap(L + (W - scaled.width()) / 2, top, scaled); });
    } else {
        // Without a logo the same height stays free, so the firm's lines begin at the same place
        // either way.
        flow.skip(8 * h);
    }
    flow.skip(3 * h);
    line(Qt::AlignLeft, m_firm.at(0), body);
    line(Qt::AlignLeft, QStringLiteral("%1 %2 ИНН ").arg(m_firm.at(1), m_firm.at(2)) + m_firm.at(3), body);
    // The indexes follow the column order of the constructor's query: 4 is OGRN and 6 the date.
    // Entry 5, who issued the certificate, goes on the line after, so the print order differs from
    // the query's.
    line(Qt::AlignLeft, QStringLiteral("Свидетельство о регистрации № %1 от ").arg(m_firm.at(4)) + m_firm.at(6), body);
    line(Qt::AlignLeft, QStringLiteral("Выдано ") + m_firm.at(5), body);
    flow.skip(h);
    line(Qt::AlignHCenter, QStringLiteral("Спецификация № %1 от %2").arg(order.custNum, order.custDate), title);
    flow.skip(2 * h);

    // Order header: labels right-aligned in a column as wide as the widest label; the side
    // column holds the code and the floor, the right part of the first row who took the order.
    const int wl = QFontMetrics(label, printer).horizontalAdvance(QStringLiteral("Место приема: ")) + 4;
    // The side values as wide as they need, between a tenth and a quarter of the page.
    const QFontMetrics bodyMetrics(body, printer);
    const int sideLabel = int(0.1 * W);
    // The 8 added is air around the wider of the two texts. With W = 700 the limits are 70 and
    // 175: a text 90 wide gives 98, one 30 wide gives 70, one 300 wide gives 175. sideStart then
    // moves left by whatever this column takes, at the cost of the address and telephone cells.
    const int sideValue = std::clamp(std::max(bodyMetrics.horizontalAdvance(order.kod), bodyMetrics.horizontalAdvance(order.floor)) + 8,
                                     int(0.1 * W), int(0.25 * W));
    const int sideStart = L + W - sideLabel - sideValue;
    const int takenStart = L + int(0.55 * W);
    // A label ends a blank before its value, so that the two stay two words.
    auto label2 = [&](const QString &text) { return cell(L + 2, wl - 4, Qt::AlignRight, text); };
    flow.row({label2(QStringLiteral("Место приема: ")), cell(L + wl + 2, takenStart - L - wl - 6, Qt::AlignLeft, order.salon),
              cell(takenStart, right - takenStart, Qt::AlignRight, QStringLiteral("Заказ принял: ") + order.operatorName)},
             h, 0);
    flow.row({label2(QStringLiteral("Заказчик: ")), cell(L + wl + 2, right - L - wl - 2, Qt::AlignLeft, order.customer)}, h, 0);
    auto sideRow = [&](const QString &name, const QString &value, const QString &sideName, const QString &sideText) {
        flow.row({label2(name), cell(L + wl + 2, sideStart - L - wl - 6, Qt::AlignLeft, value),
                  cell(sideStart + 2, sideLabel - 6, Qt::AlignRight, sideName),
                  cell(sideStart + sideLabel, right - sideStart - sideLabel, Qt::AlignLeft, sideText)},
                 h, 0);
    };
    sideRow(QStringLiteral("Адрес: "), order.adress, QStringLiteral("код: "), order.kod);
    sideRow(QStringLiteral("Телефон: "), order.telephone, QStringLiteral("этаж: "), order.floor);
    flow.skip(2 * h);

    // Goods table: one line standing for the whole order.
    // Price and sum wide enough for the largest amount; the name gives the room.
    const QVector<double> fractions =
        withMoneyRoom({0.044, 0.6, 0.075, 0.07, 0.1, 0.111}, {4, 5}, 1, printer, m_bodyFont);
    const QVector<TableColumn> columns = tableColumns(W, fractions);
    // Columns count from 0 here. The cell starts 3 after the column's start and ends 2 before the
    // next one, while the vertical rules stand 1 after each start, so text keeps clear of them on
    // both sides.
    auto column = [&](int k, Qt::Alignment align, const QString &text) {
        return cell(L + 3 + columns.at(k).start, columns.at(k).width - 5, align, text);
    };
    // Six columns need seven rules: the left edge, the five inner starts and the right edge.
    const QVector<int> xs = [&] {
        QVector<int> x{L + 1};
        for (int k = 1; k < columns.size(); ++k)
            x << L + columns.at(k).start + 1;
        x << right;
        return x;
    }();
    auto gridRow = [&](const QVector<PaperCell> &cells) {
        flow.row(cells, h, 0, [xs, L, right](QPainter &painter, int top, int height) {
            for (int x : xs)
                painter.drawLine(x, top, x, top + height);
            painter.drawLine(L + 1, top, right, top);
            painter.drawLine(L + 1, top + height, right, top + height);
        });
    };
    const Qt::Alignment aligns[6] = {Qt::AlignHCenter, Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignHCenter,
                                     Qt::AlignRight, Qt::AlignRight};
    const QStringList headers{QStringLiteral("№"), QStringLiteral("Наименование"), QStringLiteral("Ед."),
                              QStringLiteral("Кол."), QStringLiteral("Цена"), QStringLiteral("Сумма")};
    // The line stands for the whole order with a quantity of 1, so price and sum are the same
    // amount.
    const QStringList goodsLine{QStringLiteral("1"), order.custName, QStringLiteral("шт"), QStringLiteral("1"),
                                moneyText(money.goods), moneyText(money.goods)};
    QVector<PaperCell> head, goods;
    for (int k = 0; k < 6; ++k) {
        head << column(k, aligns[k], headers.at(k));
        goods << column(k, aligns[k], goodsLine.at(k));
    }
    // Asks for the header and the goods line together, so that the header is not left alone at the
    // foot of a page.
    flow.needRoom(2 * h);
    gridRow(head);
    gridRow(goods);
    flow.skip(h);

    // Totals box: a label across to the sum column (to the price column where it holds a
    // figure too), the sum in its column.
    const int sumStart = L + columns.at(5).start + 1, priceStart = L + columns.at(4).start + 1;
    // A null sum, not merely an empty one, leaves out both the sum cell and its rule, which makes
    // an unbroken heading row as for the additional services. hasPrice moves the label's end left
    // to the price column and adds a rule there, so the label never runs under the figure.
    auto total = [&](const QString &text, const QString &sum, const QString &price = QString(), bool hasPrice = false) {
        const int labelEnd = hasPrice ? priceStart : sumStart;
        QVector<PaperCell> cells{cell(L + 3, labelEnd - L - 6, Qt::AlignLeft, text)};
        QVector<int> rules{L + 1, right};
        if (!sum.isNull()) {
            cells << column(5, Qt::AlignRight, sum);
            rules << sumStart;
        }
        if (hasPrice) {
            cells << column(4, Qt::AlignRight, price);
            rules << priceStart;
        }
        flow.row(cells, h, 0, [rules, L, right](QPainter &painter, int top, int height) {
            for (int x : rules)
                painter.drawLine(x, top, x, top + height);
            painter.drawLine(L + 1, top, right, top);
            painter.drawLine(L + 1, top + height, right, top + height);
        });
    };
    // Eight total rows follow; a row added to the box must be counted here too.
    flow.needRoom(8 * h);
    total(QStringLiteral("Итого по мебели"), moneyText(money.goods));
    total(QStringLiteral("Дополнительные услуги:"), QString());
    total(QStringLiteral("Доставка: ") + order.delivery, moneyText(money.delivery));
    total(QStringLiteral("Подъём на этаж"), moneyText(money.lifting));
    total(QStringLiteral("Сборка и установка: ") + order.installation, moneyText(money.installation));
    total(QStringLiteral("Итого"), moneyText(money.total));
    // The one row that uses the price column: the percentage stands there and the amount it comes
    // to in the sum column.
    total(QStringLiteral("Скидка, %"), moneyText(money.discount), quantityText(money.discountPercent) + QStringLiteral(" %"),
          true);
    total(QStringLiteral("Сумма к оплате"), moneyText(money.payable));

    flow.skip(3 * h);
    line(Qt::AlignLeft, amountInWords(money.payable), body);
    line(Qt::AlignLeft, QStringLiteral("НДС не облагается"), body);
    flow.skip(3 * h);
    // The two signatures side by side, each in its half.
    const int half = W / 2;
    // The second width is W - half and not half, so an odd W loses nothing: with W = 701 the
    // halves are 350 and 351, and the right cell ends at L + 699, 2 short of the full width.
    flow.row({cell(L + 2, half - 6, Qt::AlignLeft, QStringLiteral("Продавец ______________________ ") + order.operatorName),
              cell(L + half + 2, W - half - 4, Qt::AlignRight,
                   QStringLiteral("Покупатель ______________________ ") + order.customer)},
             h, 0);
    flow.row({cell(L + 2, W / 4, Qt::AlignRight, QStringLiteral("м.п."))}, h, 0);
    flow.paint();
}

} // namespace brv
