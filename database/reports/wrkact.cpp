#include "database/reports/wrkact.h"

#include "database/data/textutils.h"

#include <QPainter>

namespace brv {

namespace {

const int kLine = 20;

QString orBlank(const QString &text, int underscores)
{
    return text.isEmpty() ? QString(underscores, QLatin1Char('_')) : text;
}

} // namespace

RWrkAct::RWrkAct(OrderForm *order) : m_order(order)
{
    m_titleFont = reportFont(11, QFont::Bold);
    m_bodyFont = reportFont(10, QFont::Normal);
}

RWrkAct::~RWrkAct() = default;

void RWrkAct::preview(const QString &title)
{
    showReport(QPrinter::Portrait, title, [this](QPrinter *p) { paintWrkAct(p); });
}

void RWrkAct::paintWrkAct(QPrinter *printer)
{
    m_page = PageRect::of(printer);
    const OrderFormData order = m_order->orderFormData();
    const int half = (m_page.B - m_page.T + 1) / 2;
    // Paper too short for the act gets no gaps rather than absurd ones.
    const int gap = qMax(0, (half - 200) / 10);

    QPainter painter(printer);
    drawCopy(painter, order, 10, gap);
    drawCopy(painter, order, half + 10, gap);
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.drawLine(m_page.L + 1, half, m_page.R - m_page.L, half);
    painter.end();
}

void RWrkAct::drawCopy(QPainter &painter, const OrderFormData &order, int y, int gap)
{
    const int L = m_page.L, W = m_page.usableWidth(), right = m_page.R - m_page.L;
    const QString number = orBlank(order.custNum, 9);
    // The contract's date goes with its number: without a number both are left to be written in.
    const QString date = order.custNum.isEmpty() ? QString(15, QLatin1Char('_')) : order.custDate;

    painter.setFont(m_titleFont);
    painter.drawText(QRect(QPoint(L + 2, y), QPoint(right + 2, y + kLine - 1)), Qt::AlignHCenter,
                     QStringLiteral("Акт приемки-сдачи № %1").arg(number));
    painter.setFont(m_bodyFont);

    // A running text wrapped to the page; returns the top of the next block.
    auto paragraph = [&](int top, const QString &text) {
        int lines = 1;
        const QString wrapped = wrapToWidth(text, m_bodyFont, W - 10, lines);
        painter.drawText(QRect(QPoint(L + 1, top), QPoint(right - 1, top + kLine * lines - 1)), Qt::AlignLeft, wrapped);
        return top + kLine * lines;
    };

    y = paragraph(y + kLine + gap,
                  QStringLiteral("       Настоящий акт составлен в том, что в соответствии с договором № %1 от %2 г. "
                                 "Продавец доставил, установил и передал, а Покупатель принял следующие изделия:")
                      .arg(number, date));

    // The table: one row that stands for the whole order, and the quantity total.
    y += gap;
    const QVector<TableColumn> columns = tableColumns(W, {0.05, 0.67, 0.14, 0.14});
    auto x = [&](int k) { return L + columns.at(k - 1).start; };
    auto cell = [&](int k, int top, Qt::Alignment align, const QString &text) {
        const int left = k == 2 ? x(2) + 2 : x(k);
        const int end = k == 2 ? x(3) + 1 : x(k) + columns.at(k - 1).width - 1;
        painter.drawText(QRect(QPoint(left, top), QPoint(end, top + kLine - 1)), align, text);
    };
    cell(1, y, Qt::AlignHCenter, QStringLiteral("№"));
    cell(2, y, Qt::AlignLeft, QStringLiteral("Наименование"));
    cell(3, y, Qt::AlignHCenter, QStringLiteral("Ед.изм."));
    cell(4, y, Qt::AlignHCenter, QStringLiteral("Кол."));
    cell(1, y + kLine, Qt::AlignHCenter, QStringLiteral("1"));
    cell(2, y + kLine, Qt::AlignLeft, order.custName);
    cell(3, y + kLine, Qt::AlignHCenter, QStringLiteral("шт."));
    cell(4, y + kLine, Qt::AlignHCenter, QStringLiteral("1"));
    cell(4, y + 2 * kLine, Qt::AlignHCenter, QStringLiteral("1"));
    for (int r = 0; r < 3; ++r)
        painter.drawLine(L + 1, y + r * kLine, right - 1, y + r * kLine);
    painter.drawLine(x(4), y + 3 * kLine, right - 1, y + 3 * kLine);
    for (int vx : {L + 1, x(2), x(3)})
        painter.drawLine(vx, y, vx, y + 2 * kLine);
    for (int vx : {x(4), right - 1})
        painter.drawLine(vx, y, vx, y + 3 * kLine);

    y = paragraph(y + 3 * kLine + 2 * gap,
                  QStringLiteral("Потребительские свойства изделия соответствуют условиям заказа. Срок поставки товара "
                                 "Продавцом соблюден. К качеству изделий Покупатель претензий не имеет. Гарантийный срок "
                                 "эксплуатации изделий - 12 месяцев со дня подписания настоящего акта."));

    y += 2 * gap;
    painter.drawText(QRect(QPoint(L + 2, y), QPoint(right + 2, y + kLine - 1)), Qt::AlignLeft,
                     QStringLiteral("Покупатель __________________ /%1/").arg(orBlank(order.customer, 18)));
    painter.drawText(QRect(QPoint(L + 2, y), QPoint(right, y + kLine - 1)), Qt::AlignRight,
                     QStringLiteral("Продавец __________________ /__________________/"));
}

} // namespace brv
