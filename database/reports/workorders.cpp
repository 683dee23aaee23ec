#include "database/reports/workorders.h"

#include "database/data/textutils.h"

#include <QPainter>

#include <cmath>

namespace brv {

namespace {

QString orBlank(const QString &text, int underscores)
{
    return text.isEmpty() ? QString(underscores, QLatin1Char('_')) : text;
}

QPen thickPen()
{
    return QPen(QBrush(Qt::black, Qt::SolidPattern), 2.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

const QString kBonusNote = QStringLiteral("*премия выплачивается, если изделия сданы в срок и нет замечаний по качеству");
const QString kApproved = QStringLiteral("\"Утверждаю\"");
const QString kSignature = QStringLiteral("_____________/__________________/");

// x of the start of each column (and one past the last) from truncated fractions of W.
QVector<int> columnStarts(int L, int W, const QVector<double> &fractions)
{
    QVector<int> xs{L};
    for (const TableColumn &c : tableColumns(W, fractions))
        xs.append(L + c.start + c.width);
    return xs;
}

} // namespace

RWrk::RWrk(OrderForm *order) : m_order(order)
{
    m_boldFont = reportFont(9, QFont::Bold);
    m_normalFont = reportFont(9, QFont::Normal);
    m_order->calcWorkOrderCosts(&m_manufacturing, &m_assembly, &m_lifting);
}

RWrk::~RWrk() = default;

void RWrk::preview(const QString &title)
{
    showReport(QPrinter::Portrait, title, [this](QPrinter *p) { paintWrk(p); });
}

void RWrk::paintWrk(QPrinter *printer)
{
    m_page = PageRect::of(printer);
    m_printer = printer;
    const OrderFormData order = m_order->orderFormData();
    const int h = m_rowHeight;
    const int half = (m_page.B - m_page.T + 1) / 2;
    m_y = 1;
    QPainter painter(printer);
    painter.setFont(m_normalFont);

    // Paper too small for the sheet gets no gaps rather than absurd ones.
    drawManufacturing(painter, order, qMax(0, (half - 10 * h) / 11));
    m_y = half + 10;
    drawInstallation(painter, order, qMax(0, (half - 17 * h) / 7));

    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.drawLine(m_page.L + 1, half, m_page.R - m_page.L, half);
    painter.end();
}

void RWrk::drawTitleLines(QPainter &painter, const QString &title, const OrderFormData &order)
{
    const int L = m_page.L, W = m_page.usableWidth(), right = m_page.R - m_page.L, h = m_rowHeight;
    painter.drawText(QRect(L + 2, m_y, W, h), Qt::AlignLeft, title.arg(orBlank(order.custNum, 14)));
    const QRect leaderLabel(QPoint(L, m_y), QPoint(L + W - W / 4 - 4, m_y + h - 1));
    painter.drawText(leaderLabel, Qt::AlignRight, QStringLiteral("бригадир"));
    const QRect leaderBox(QPoint(right - W / 4 - 1, m_y), QPoint(right - 2, m_y + h - 1));
    painter.drawRects(&leaderBox, 1);
    m_y += h;
    painter.drawText(QRect(L + 2, m_y, W, h), Qt::AlignLeft,
                     QStringLiteral("Покупатель: %1").arg(orBlank(order.customer, 28)));
}

void RWrk::drawManufacturing(QPainter &painter, const OrderFormData &order, int g1)
{
    const int L = m_page.L, W = m_page.usableWidth(), right = m_page.R - m_page.L, h = m_rowHeight;
    drawTitleLines(painter, QStringLiteral("Наряд на изготовление изделий № %1"), order);

    painter.drawText(QRect(QPoint(L, m_y), QPoint(L + W - W / 3 - 4, m_y + h - 1)), Qt::AlignRight,
                     QStringLiteral("выдан"));
    const QRect issueBox(QPoint(right - W / 3 - 1, m_y), QPoint(right - W / 4 - 2, m_y + h - 1));
    painter.drawRects(&issueBox, 1);
    const double term = W / 6.5;
    painter.drawText(QRect(QPoint(L, m_y), QPoint(L + int(std::floor(W - term - 3)) - 1, m_y + h - 1)), Qt::AlignRight,
                     QStringLiteral("срок"));
    const QRect termBox(int(std::floor(right - term)), m_y, int(std::floor(term)), h);
    painter.drawRects(&termBox, 1);

    // The table: header, the item, totals.
    m_y += h + 2 * g1;
    const QVector<double> fractions{0.04, 0.42, 0.045, 0.046, 0.09, 0.11, 0.05, 0.087, 0.112};
    const QVector<int> x = columnStarts(L, W, withMoneyRoom(fractions, {4, 5, 7, 8}, 1, m_printer, m_boldFont));
    auto X = [&](int k) { return x.at(k - 1); };             // x(k), columns counted from 1
    auto width = [&](int k) { return x.at(k) - x.at(k - 1); };
    auto centred = [&](int k, int y, const QString &text, int span = 1) {
        painter.drawText(QRect(X(k), y, x.at(k - 1 + span) - X(k), h), Qt::AlignHCenter, text);
    };
    const int top = m_y;
    // The bonus is a fifth of the wage; the base is the rest, so the two add up to the wage.
    const double cm = roundToKopecks(m_manufacturing);
    const double bonus = roundToKopecks(0.2 * cm);
    const double base = roundToKopecks(cm - bonus);
    centred(1, top, QStringLiteral("№"));
    painter.drawText(QRect(X(2) + 2, top, width(2), h), Qt::AlignLeft, QStringLiteral("Наименование"));
    centred(3, top, QStringLiteral("ед"));
    centred(4, top, QStringLiteral("кол"));
    centred(5, top, QStringLiteral("цена"));
    centred(6, top, QStringLiteral("стоимость"));
    centred(7, top, QStringLiteral("премия %*"), 2);
    centred(9, top, QStringLiteral("стоимость"));

    const int item = top + h;
    centred(1, item, QStringLiteral("1"));
    painter.drawText(QRect(X(2) + 2, item, width(2), h), Qt::AlignLeft,
                     elideToWidth(order.custName, m_normalFont, width(2) - 4));
    centred(3, item, QStringLiteral("шт"));
    centred(4, item, QStringLiteral("1"));
    centred(5, item, moneyText(base));
    centred(6, item, moneyText(base));
    centred(7, item, QStringLiteral("20"));
    centred(8, item, moneyText(bonus));
    centred(9, item, moneyText(cm));

    const int totals = item + h;
    painter.setFont(m_boldFont);
    centred(6, totals, moneyText(base));
    centred(8, totals, moneyText(bonus));
    centred(9, totals, moneyText(cm));
    painter.setFont(m_normalFont);

    for (int y : {top, item, totals})
        painter.drawLine(L + 1, y, right - 1, y);
    for (int vx : {L + 1, X(2), X(3), X(4), X(5), X(9), right - 1})
        painter.drawLine(vx, top, vx, totals);
    for (int vx : {X(6), X(7)})
        painter.drawLine(vx, top, vx, totals + h);
    painter.drawLine(X(6), totals + h, X(7), totals + h);
    painter.drawLine(X(8), item, X(8), totals);
    painter.setPen(thickPen());
    painter.drawLine(X(8), totals, right, totals);
    painter.drawLine(X(8), totals + h, right, totals + h);
    for (int vx : {X(8), X(9), right})
        painter.drawLine(vx, totals, vx, totals + h);
    painter.setPen(QPen(Qt::black, 1));

    // Signatures.
    m_y = totals + h + 3 * g1;
    auto left = [&](const QString &text) { painter.drawText(QRect(L + 2, m_y, W, h), Qt::AlignLeft, text); };
    auto rightHalf = [&](const QString &text) {
        painter.drawText(QRect(L + W / 2 + 2, m_y, W / 2 - 1, h), Qt::AlignLeft, text);
    };
    left(QStringLiteral("наряд выдал__________________________"));
    rightHalf(QStringLiteral("наряд, спецификации, чертежи и накладные"));
    m_y += h;
    rightHalf(QStringLiteral("на отпуск материалов в производство получил"));
    m_y += 2 * g1;
    left(kApproved);
    m_y += h;
    rightHalf(QStringLiteral("бригадир_____________/__________________/"));
    m_y += h / 2;
    rightHalf(QString(45, QLatin1Char(' ')) + QStringLiteral("ф.и.о."));
    m_y += h / 2;
    left(kSignature);
    m_y += h + 4 * g1;
    painter.setFont(m_boldFont);
    left(kBonusNote);
    painter.setFont(m_normalFont);
}

void RWrk::drawInstallation(QPainter &painter, const OrderFormData &order, int g2)
{
    const int L = m_page.L, W = m_page.usableWidth(), right = m_page.R - m_page.L, h = m_rowHeight;
    drawTitleLines(painter, QStringLiteral("Наряд на установку изделий № %1"), order);
    painter.drawText(QRect(QPoint(L, m_y), QPoint(L + W - W / 4 - 4, m_y + h - 1)), Qt::AlignRight,
                     QStringLiteral("выдан"));
    const QRect issueBox(QPoint(right - W / 4 - 1, m_y), QPoint(right - 2, m_y + h - 1));
    painter.drawRects(&issueBox, 1);

    m_y += h;
    painter.drawText(QRect(L + 2, m_y, W, h), Qt::AlignLeft, QStringLiteral("адрес: %1").arg(orBlank(order.adress, 28)));
    painter.drawText(QRect(L + 3 * (W / 4), m_y, W / 4, h), Qt::AlignLeft,
                     QStringLiteral("код: %1").arg(orBlank(order.kod, 10)));
    painter.drawText(QRect(QPoint(L + 1, m_y), QPoint(L + W - 2, m_y + h - 1)), Qt::AlignRight,
                     QStringLiteral("этаж: %1").arg(orBlank(order.floor, 10)));
    m_y += h;
    painter.drawText(QRect(L + 2, m_y, W, h), Qt::AlignLeft,
                     QStringLiteral("тел.: %1").arg(orBlank(order.telephone, 28)));

    m_y += 2 * g2;
    const QVector<int> x =
        columnStarts(L, W, withMoneyRoom({0.04, 0.57, 0.06, 0.165, 0.165}, {3, 4}, 1, m_printer, m_boldFont));
    auto X = [&](int k) { return x.at(k - 1); };
    auto width = [&](int k) { return x.at(k) - x.at(k - 1); };
    auto centred = [&](int k, int y, const QString &text) {
        painter.drawText(QRect(X(k), y, width(k), h), Qt::AlignHCenter, text);
    };
    const int top = m_y;
    const double ca = roundToKopecks(m_assembly), cl = roundToKopecks(m_lifting);
    centred(1, top, QStringLiteral("№"));
    painter.drawText(QRect(X(2) + 2, top, width(2), h), Qt::AlignLeft, QStringLiteral("Наименование"));
    centred(3, top, QStringLiteral("кол"));
    centred(4, top, QStringLiteral("цена"));
    centred(5, top, QStringLiteral("стоимость"));

    const int item = top + h;
    centred(1, item, QStringLiteral("1"));
    painter.drawText(QRect(X(2) + 2, item, width(2), h), Qt::AlignLeft,
                     elideToWidth(order.custName, m_normalFont, width(2) - 4));
    centred(3, item, QStringLiteral("1"));
    centred(4, item, moneyText(ca));
    centred(5, item, moneyText(ca));

    // Totals rows 1..5 below the item; row 3 stays empty.
    auto rowTop = [&](int r) { return item + r * h; };
    auto total = [&](int r, const QString &label, double value, bool bold) {
        painter.drawText(QRect(X(3) + 2, rowTop(r), width(3) + width(4), h), Qt::AlignLeft, label);
        painter.setFont(bold ? m_boldFont : m_normalFont);
        centred(5, rowTop(r), moneyText(value));
        painter.setFont(m_normalFont);
    };
    total(1, QStringLiteral("Итого"), ca, false);
    total(2, QStringLiteral("в том числе премия*"), 0.2 * ca, true);
    total(4, QStringLiteral("Подъем на этаж"), cl, false);
    total(5, QStringLiteral("Всего с премией"), ca + cl, true);

    for (int y : {top, item, rowTop(1)})
        painter.drawLine(L + 1, y, right - 1, y);
    for (int vx : {L + 1, X(2), X(4)})
        painter.drawLine(vx, top, vx, rowTop(1));
    for (int vx : {X(5), right - 1})
        painter.drawLine(vx, top, vx, rowTop(2));
    painter.drawLine(X(3), top, X(3), rowTop(3));
    for (int r : {2, 3})
        painter.drawLine(X(3), rowTop(r), X(5), rowTop(r));
    painter.drawLine(X(3), rowTop(4), right, rowTop(4));
    painter.drawLine(X(3), rowTop(4), X(3), rowTop(6));
    for (int vx : {X(5), right - 1})
        painter.drawLine(vx, rowTop(4), vx, rowTop(5));
    for (int r : {5, 6})
        painter.drawLine(X(3), rowTop(r), X(5), rowTop(r));
    painter.setPen(thickPen());
    for (int r : {2, 5}) {
        const QRect frame(QPoint(X(5), rowTop(r)), QPoint(X(5) + width(5) - 1, rowTop(r) + h - 1));
        painter.drawRect(frame);
    }
    painter.setPen(QPen(Qt::black, 1));

    m_y = rowTop(6) + 2 * g2;
    const QRect wide(QPoint(L + 1, m_y), QPoint(L + W, m_y + h - 1));
    painter.drawText(wide, Qt::AlignLeft, QStringLiteral("наряд выдал_____________________"));
    painter.drawText(wide, Qt::AlignRight, QStringLiteral("наряд получил_____________________"));
    m_y += h + g2;
    painter.drawText(QRect(L + 2, m_y, W, h), Qt::AlignLeft, kApproved);
    m_y += 2 * h;
    painter.drawText(QRect(L + 2, m_y, W, h), Qt::AlignLeft, kSignature);
    m_y += h + 2 * g2;
    painter.setFont(m_boldFont);
    painter.drawText(QRect(L + 2, m_y, W, h), Qt::AlignLeft, kBonusNote);
    painter.setFont(m_normalFont);
}

} // namespace brv
