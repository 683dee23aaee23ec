/*
 * Lays the same act twice through one routine, layCopy, from a single reading of the order form.
 * preview hands paintWrkAct to showReport; paintWrkAct first sets the page and the printer fonts,
 * which layCopy takes from the members, so that order must stay. A trial pass into a flow that is
 * never painted gives the height of a copy, and the gap for the two printed copies follows from
 * it. Drawing comes last, with flow.paint().
 */
#include "database/reports/wrkact.h"

#include "database/data/textutils.h"

#include <QPainter>

#include <algorithm>
#include <limits>

namespace brv {

namespace {

const int kLine = 20;

// Null and empty text both count as missing; a text of blanks does not. orBlank("", 9) gives nine
// underscores to write on by hand.
QString orBlank(const QString &text, int underscores)
{
    return text.isEmpty() ? QString(underscores, QLatin1Char('_')) : text;
}

} // namespace

// The report keeps the bare pointer and paintWrkAct reads through it without a check, so the form
// must still exist whenever the act is painted.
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
    m_title = QFont(m_titleFont, printer);
    m_body = QFont(m_bodyFont, printer);
    // One reading serves the trial pass and both copies, so the copies cannot differ and the
    // measured height belongs to the texts that are printed.
    const OrderFormData order = m_order->orderFormData();
    const int half = (m_page.B - m_page.T + 1) / 2;
    // The gaps share what the copy leaves of its half, the copy laid out without them first;
    // paper too short for the act, or texts that fill it, get no gaps.
    PaperFlow measure(printer, 0, std::numeric_limits<int>::max() / 2);
    layCopy(measure, order, 0);
    // A copy spends six gaps, 1 + 1 + 2 + 2, so taking a tenth of the free height leaves some
    // over. With half = 500 and a measured height of 280 the gap is (500 - 20 - 280) / 10 = 20 and
    // the copy takes 280 + 120 = 400. The 20 held back also covers the skip of 10 above the first
    // copy.
    const int gap = qMax(0, (half - 20 - measure.y()) / 10);

    PaperFlow flow(printer, 0, m_page.B - m_page.T);
    flow.skip(10);
    layCopy(flow, order, gap);
    // The second copy below the cut line, in the lower half where the first leaves it.
    flow.cutLine(half, 4 * kLine, m_page.L + 1, m_page.R - m_page.L);
    layCopy(flow, order, gap);
    flow.paint();
}

void RWrkAct::layCopy(PaperFlow &flow, const OrderFormData &order, int gap)
{
    const int L = m_page.L, W = m_page.usableWidth(), right = m_page.R - m_page.L;
    const QString number = orBlank(order.custNum, 9);
    // The contract's date goes with its number: without a number both are left to be written in.
    const QString date = order.custNum.isEmpty() ? QString(15, QLatin1Char('_')) : order.custDate;
    auto cell = [&](int from, int to, const QFont &font, int flags, const QString &text) {
        return PaperCell{from, std::max(1, to - from), font, flags | int(Qt::AlignVCenter), text};
    };
    flow.row({cell(L + 2, right, m_title, Qt::AlignHCenter, QStringLiteral("Акт приемки-сдачи № %1").arg(number))}, kLine, 0);
    flow.skip(gap);
    flow.row({cell(L + 1, right - 1, m_body, Qt::AlignLeft,
                   QStringLiteral("       Настоящий акт составлен в том, что в соответствии с договором № %1 от %2 г. "
                                  "Продавец доставил, установил и передал, а Покупатель принял следующие изделия:")
                       .arg(number, date))},
             kLine, 0);

    // The table: one row that stands for the whole order, and the quantity total.
    flow.skip(gap);
    const QVector<TableColumn> columns = tableColumns(W, {0.05, 0.67, 0.14, 0.14});
    auto x = [&](int k) { return L + columns.at(k - 1).start; };
    // Columns count from 1 here. The fourth has no successor to take its end from, as x(5) would
    // run past the list, so it ends at the table's edge. The name column keeps 3 units clear on
    // both sides, the others 1.
    auto column = [&](int k, int flags, const QString &text) {
        const int left = k == 2 ? x(2) + 3 : x(k) + 1;
        const int end = k == 4 ? right - 2 : x(k + 1) - (k == 2 ? 3 : 1);
        return cell(left, end, m_body, flags, text);
    };
    const QVector<int> rules{L + 1, x(2), x(3), x(4), right - 1};
    // Captured by value: layCopy has returned by the time paintWrkAct calls flow.paint(), so a
    // function kept until then needs its own copy of the numbers.
    auto grid = [rules, L, right](QPainter &painter, int top, int height) {
        for (int vx : rules)
            painter.drawLine(vx, top, vx, top + height);
        painter.drawLine(L + 1, top, right - 1, top);
        painter.drawLine(L + 1, top + height, right - 1, top + height);
    };
    flow.needRoom(3 * kLine);
    flow.row({column(1, Qt::AlignHCenter, QStringLiteral("№")), column(2, Qt::AlignLeft, QStringLiteral("Наименование")),
              column(3, Qt::AlignHCenter, QStringLiteral("Ед.изм.")), column(4, Qt::AlignHCenter, QStringLiteral("Кол."))},
             kLine, 0, grid);
    flow.row({column(1, Qt::AlignHCenter, QStringLiteral("1")), column(2, Qt::AlignLeft, order.custName),
              column(3, Qt::AlignHCenter, QStringLiteral("шт.")), column(4, Qt::AlignHCenter, QStringLiteral("1"))},
             kLine, 0, grid);
    const int x4 = x(4);
    // No top line here, since the order row above has already drawn its lower edge.
    flow.row({column(4, Qt::AlignHCenter, QStringLiteral("1"))}, kLine, 0, [x4, right](QPainter &painter, int top, int height) {
        painter.drawLine(x4, top, x4, top + height);
        painter.drawLine(right - 1, top, right - 1, top + height);
        painter.drawLine(x4, top + height, right - 1, top + height);
    });

    flow.skip(2 * gap);
    flow.row({cell(L + 1, right - 1, m_body, Qt::AlignLeft,
                   QStringLiteral("Потребительские свойства изделия соответствуют условиям заказа. Срок поставки товара "
                                  "Продавцом соблюден. К качеству изделий Покупатель претензий не имеет. Гарантийный срок "
                                  "эксплуатации изделий - 12 месяцев со дня подписания настоящего акта."))},
             kLine, 0);
    flow.skip(2 * gap);
    // The two signatures side by side, each in its half.
    const int middle = L + W / 2;
    flow.row({cell(L + 2, middle - 4, m_body, Qt::AlignLeft,
                   QStringLiteral("Покупатель __________________ /%1/").arg(orBlank(order.customer, 18))),
              cell(middle + 4, right, m_body, Qt::AlignRight, QStringLiteral("Продавец __________________ /__________________/"))},
             kLine, 0);
}

} // namespace brv
