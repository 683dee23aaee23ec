/*
 * Lays out two work orders on one sheet and paints them. The constructor fetches the wages once,
 * while preview() hands paintWrk() to the report window as its painting routine. paintWrk() first
 * sets the page, printer and fonts that the layout methods read, runs each layout without gaps to
 * measure it, and then lays both out again with the spare height shared among the gaps. Both
 * orders start with layTitleLines() and build their rows through cell() and a PaperFlow. Rules and
 * boxes are drawn by callbacks given to the flow along with the rows.
 */
#include "database/reports/workorders.h"

#include "database/data/textutils.h"

#include <QFontMetrics>

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace brv {

namespace {

// An empty value becomes a line of underscores, so that it can be filled in by hand on the printed
// sheet.
QString orBlank(const QString &text, int underscores)
{
    return text.isEmpty() ? QString(underscores, QLatin1Char('_')) : text;
}

// The square cap extends each line by half the pen's width, one unit here, so the separately drawn
// sides of a thick frame meet at the corners without a notch.
QPen thickPen()
{
    return QPen(QBrush(Qt::black, Qt::SolidPattern), 2.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

// The asterisk answers the one in "премия %*" and "в том числе премия*"; both orders end with this
// note.
const QString kBonusNote = QStringLiteral("*премия выплачивается, если изделия сданы в срок и нет замечаний по качеству");
const QString kApproved = QStringLiteral("\"Утверждаю\"");
const QString kSignature = QStringLiteral("_____________/__________________/");

// x of the start of each column (and one past the last) from truncated fractions of W.
QVector<int> columnStarts(int L, int W, const QVector<double> &fractions)
{
    // Nine fractions give ten values: column k, counted from 1, runs from at(k - 1) to at(k). The
    // extra last value lets the last column be addressed like the others.
    QVector<int> xs{L};
    for (const TableColumn &c : tableColumns(W, fractions))
        xs.append(L + c.start + c.width);
    return xs;
}

} // namespace

// The order is kept as a plain pointer and read again at painting, and nothing here deletes it, so
// it must outlive the report. The wages are taken once: a later change to the order reaches the
// printed texts but not these three amounts.
RWrk::RWrk(OrderForm *order) : m_order(order)
{
    // No printer is known yet, so these fonts are not tied to one; paintWrk() derives m_bold and
    // m_normal from them for the printer it is given.
    m_boldFont = reportFont(9, QFont::Bold);
    m_normalFont = reportFont(9, QFont::Normal);
    m_order->calcWorkOrderCosts(&m_manufacturing, &m_assembly, &m_lifting);
}

RWrk::~RWrk() = default;

void RWrk::preview(const QString &title)
{
    showReport(QPrinter::Portrait, title, [this](QPrinter *p) { paintWrk(p); });
}

// Page, printer and fonts are set before any layout, because cell(), layTitleLines() and the
// column widths depend on them. They are set anew on each call, so the same report can be painted
// on printers of different size or resolution.
void RWrk::paintWrk(QPrinter *printer)
{
    m_page = PageRect::of(printer);
    m_printer = printer;
    m_bold = QFont(m_boldFont, printer);
    m_normal = QFont(m_normalFont, printer);
    const OrderFormData order = m_order->orderFormData();
    const int h = m_rowHeight;
    const int half = (m_page.B - m_page.T + 1) / 2;
    // The gaps share what the rows leave of each half, the rows laid out without them first;
    // paper too small for the sheet, or texts that fill it, get no gaps.
    auto rows = [&](bool manufacturing) {
        // A trial flow that is never painted: its height is so large that no page end gets in the
        // way, and y() then tells what the rows need. Half of the largest int leaves room to add
        // to it without overflow.
        PaperFlow measure(printer, 0, std::numeric_limits<int>::max() / 2);
        if (manufacturing)
            layManufacturing(measure, order, 0);
        else
            layInstallation(measure, order, 0);
        return measure.y();
    };
    // The divisors count the gap units of each layout: 2 + 3 + 2 + 4 = 11 for manufacturing and 2
    // + 2 + 1 + 2 = 7 for installation. With half at 500 and rows of 279, g1 is (500 - 1 - 279) /
    // 11 = 20. A gap added to or removed from a layout has to change its divisor too.
    const int g1 = qMax(0, (half - 1 - rows(true)) / 11), g2 = qMax(0, (half - 10 - rows(false)) / 7);
    PaperFlow flow(printer, 1, m_page.B - m_page.T);
    layManufacturing(flow, order, g1);
    // The installation below the cut line, in the lower half where the upper one leaves it.
    flow.cutLine(half, 4 * h, m_page.L + 1, m_page.R - m_page.L);
    layInstallation(flow, order, g2);
    flow.paint();
    m_printer = nullptr;
}

// A cell without a vertical flag is centred vertically; a flag given by the caller is kept. The
// width is at least 1, even when a label pushes "to" to the left of "from".
PaperCell RWrk::cell(int from, int to, int flags, const QString &text, bool bold) const
{
    const int vertical = (flags & Qt::AlignVertical_Mask) ? 0 : int(Qt::AlignVCenter);
    return PaperCell{from, std::max(1, to - from), bold ? m_bold : m_normal, flags | vertical, text};
}

void RWrk::layTitleLines(PaperFlow &flow, const QString &title, const OrderFormData &order, bool withTerm)
{
    const int L = m_page.L, W = m_page.usableWidth(), right = m_page.R - m_page.L, h = m_rowHeight;
    const QFontMetrics metrics(m_normal, m_printer);
    // The title, then "бригадир" before its box at the right.
    const int leaderBox = right - W / 4 - 1;
    const int leaderLabel = leaderBox - 4 - metrics.horizontalAdvance(QStringLiteral("бригадир")) - 2;
    flow.row({cell(L + 2, leaderLabel - 6, Qt::AlignLeft | Qt::AlignTop, title.arg(orBlank(order.custNum, 14))),
              cell(leaderLabel, leaderBox - 4, Qt::AlignRight | Qt::AlignTop, QStringLiteral("бригадир"))},
             h, 0, [leaderBox, right](QPainter &painter, int top, int) {
                 const QRect box(QPoint(leaderBox, top), QPoint(right - 2, top + 20 - 1));
                 painter.drawRects(&box, 1);
             });
    // The buyer, then "выдан" with its box, and on the manufacturing order "срок" with its.
    const int issueBox = withTerm ? right - W / 3 - 1 : right - W / 4 - 1;
    const int issueEnd = withTerm ? right - W / 4 - 2 : right - 2;
    const double term = W / 6.5;
    const int termBox = int(std::floor(right - term));
    const int issueLabel = issueBox - 4 - metrics.horizontalAdvance(QStringLiteral("выдан")) - 2;
    QVector<PaperCell> cells{cell(L + 2, issueLabel - 6, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Покупатель: %1").arg(orBlank(order.customer, 28))),
                             cell(issueLabel, issueBox - 4, Qt::AlignRight | Qt::AlignTop, QStringLiteral("выдан"))};
    if (withTerm)
        cells << cell(issueEnd + 2, termBox - 4, Qt::AlignRight | Qt::AlignTop, QStringLiteral("срок"));
    // The values are captured by copy, so the callback stays valid when paintWrk() paints the flow
    // after this method has returned. References to these locals would dangle by then.
    flow.row(cells, h, 0, [issueBox, issueEnd, withTerm, termBox, term](QPainter &painter, int top, int) {
        const QRect issue(QPoint(issueBox, top), QPoint(issueEnd, top + 20 - 1));
        painter.drawRects(&issue, 1);
        if (withTerm) {
            const QRect box(termBox, top, int(std::floor(term)), 20);
            painter.drawRects(&box, 1);
        }
    });
    Q_UNUSED(h)
}

// A row of a table's cells with its rules: verticals at xs from the row's top to its bottom,
// a rule above (top) and below, from left to right.
static std::function<void(QPainter &, int, int)> gridRules(const QVector<int> &xs, int left, int right, bool top = true)
{
    // The lower rule lies at y + height, where the next row begins. That row passes top = false,
    // so the shared line is not drawn twice.
    return [xs, left, right, top](QPainter &painter, int y, int height) {
        for (int x : xs)
            painter.drawLine(x, y, x, y + height);
        if (top)
            painter.drawLine(left, y, right, y);
        painter.drawLine(left, y + height, right, y + height);
    };
}

void RWrk::layManufacturing(PaperFlow &flow, const OrderFormData &order, int g1)
{
    const int L = m_page.L, W = m_page.usableWidth(), right = m_page.R - m_page.L, h = m_rowHeight;
    layTitleLines(flow, QStringLiteral("Наряд на изготовление изделий № %1"), order, true);

    // The table: header, the item, totals.
    flow.skip(2 * g1);
    // The fractions add up to 1. The set {4, 5, 7, 8} counts from 0 and names the money columns,
    // which are 5, 6, 8 and 9 for X(). Room is measured in the bold font because the totals are
    // printed in bold.
    const QVector<double> fractions{0.04, 0.42, 0.045, 0.046, 0.09, 0.11, 0.05, 0.087, 0.112};
    const QVector<int> x = columnStarts(L, W, withMoneyRoom(fractions, {4, 5, 7, 8}, 1, m_printer, m_boldFont));
    auto X = [&](int k) { return x.at(k - 1); }; // x(k), columns counted from 1
    auto centred = [&](int k, const QString &text, int span = 1, bool bold = false) {
        return cell(X(k) + 1, x.at(k - 1 + span) - 1, Qt::AlignHCenter, text, bold);
    };
    auto named = [&](const QString &text) { return cell(X(2) + 3, X(3) - 3, Qt::AlignLeft, text); };
    // The bonus is a fifth of the wage; the base is the rest, so the two add up to the wage.
    const double cm = roundToKopecks(m_manufacturing);
    // For a wage of 1234.56 the bonus is 246.912, rounded to 246.91, and the base is 987.65.
    // Rounding the difference again removes the binary remainder of the subtraction.
    const double bonus = roundToKopecks(0.2 * cm);
    const double base = roundToKopecks(cm - bonus);
    // X(8) is left out because the heading "премия %*" spans columns 7 and 8. The item row adds
    // it, to part the rate of 20 from the bonus amount.
    const QVector<int> rules{L + 1, X(2), X(3), X(4), X(5), X(6), X(7), X(9), right - 1};
    flow.needRoom(4 * h);
    flow.row({centred(1, QStringLiteral("№")), named(QStringLiteral("Наименование")), centred(3, QStringLiteral("ед")),
              centred(4, QStringLiteral("кол")), centred(5, QStringLiteral("цена")), centred(6, QStringLiteral("стоимость")),
              centred(7, QStringLiteral("премия %*"), 2), centred(9, QStringLiteral("стоимость"))},
             h, 0, gridRules(rules, L + 1, right - 1));
    QVector<int> itemRules = rules;
    itemRules << X(8);
    flow.row({centred(1, QStringLiteral("1")), named(order.custName), centred(3, QStringLiteral("шт")), centred(4, QStringLiteral("1")),
              centred(5, moneyText(base)), centred(6, moneyText(base)), centred(7, QStringLiteral("20")),
              centred(8, moneyText(bonus)), centred(9, moneyText(cm))},
             h, 0, gridRules(itemRules, L + 1, right - 1, false));
    const QVector<int> totalX{X(6), X(7)};
    const int X8 = X(8), X9 = X(9);
    flow.row({centred(6, moneyText(base), 1, true), centred(8, moneyText(bonus), 1, true), centred(9, moneyText(cm), 1, true)},
             h, 0, [totalX, X8, X9, right](QPainter &painter, int top, int height) {
                 for (int vx : totalX)
                     painter.drawLine(vx, top, vx, top + height);
                 painter.drawLine(totalX.at(0), top + height, totalX.at(1), top + height);
                 painter.setPen(thickPen());
                 painter.drawLine(X8, top, right, top);
                 painter.drawLine(X8, top + height, right, top + height);
                 for (int vx : {X8, X9, right})
                     painter.drawLine(vx, top, vx, top + height);
             });

    // Signatures.
    flow.skip(3 * g1);
    const int middle = L + W / 2 + 2;
    // Puts two texts side by side, one in each half of the sheet. Height 0 stands for the usual
    // row height; the leader's signature passes 1, so that "ф.и.о." can follow close beneath it.
    auto both = [&](const QString &left, const QString &rightText, int height = 0) {
        flow.row({cell(L + 2, middle - 4, Qt::AlignLeft, left), cell(middle, L + W, Qt::AlignLeft, rightText)},
                 height ? height : h, 0);
    };
    both(QStringLiteral("наряд выдал__________________________"), QStringLiteral("наряд, спецификации, чертежи и накладные"));
    both(QString(), QStringLiteral("на отпуск материалов в производство получил"));
    // The row height is taken off this gap, and the result is held at 0 because a tight sheet
    // would make it negative: with g1 at 8 it would be 16 - 20 = -4, moving the flow back up over
    // the row above.
    flow.skip(std::max(0, 2 * g1 - h));
    both(kApproved, QString());
    both(QString(), QStringLiteral("бригадир_____________/__________________/"), 1);
    // "ф.и.о." under the name's part of the line.
    const int name = middle + QFontMetrics(m_normal, m_printer).horizontalAdvance(QStringLiteral("бригадир_____________/"));
    flow.row({cell(name, L + W, Qt::AlignLeft, QStringLiteral("ф.и.о."))}, 1, 0);
    both(kSignature, QString());
    flow.skip(4 * g1);
    flow.row({cell(L + 2, L + W, Qt::AlignLeft, kBonusNote, true)}, h, 0);
}

void RWrk::layInstallation(PaperFlow &flow, const OrderFormData &order, int g2)
{
    const int L = m_page.L, W = m_page.usableWidth(), right = m_page.R - m_page.L, h = m_rowHeight;
    layTitleLines(flow, QStringLiteral("Наряд на установку изделий № %1"), order, false);
    // The address, the code and the floor side by side, each in its part of the line.
    const int code = L + int(0.6 * W), floor = L + int(0.8 * W);
    flow.row({cell(L + 2, code - 6, Qt::AlignLeft, QStringLiteral("адрес: %1").arg(orBlank(order.adress, 28))),
              cell(code, floor - 6, Qt::AlignLeft, QStringLiteral("код: %1").arg(orBlank(order.kod, 10))),
              cell(floor, L + W - 2, Qt::AlignRight, QStringLiteral("этаж: %1").arg(orBlank(order.floor, 10)))},
             h, 0);
    flow.row({cell(L + 2, L + W, Qt::AlignLeft, QStringLiteral("тел.: %1").arg(orBlank(order.telephone, 28)))}, h, 0);

    flow.skip(2 * g2);
    const QVector<int> x =
        columnStarts(L, W, withMoneyRoom({0.04, 0.57, 0.06, 0.165, 0.165}, {3, 4}, 1, m_printer, m_boldFont));
    auto X = [&](int k) { return x.at(k - 1); };
    auto centred = [&](int k, const QString &text, bool bold = false) {
        return cell(X(k) + 1, x.at(k) - 1, Qt::AlignHCenter, text, bold);
    };
    auto named = [&](const QString &text) { return cell(X(2) + 3, X(3) - 3, Qt::AlignLeft, text); };
    // Both wages are rounded before they are added, so the printed total equals the sum of the
    // printed parts.
    const double ca = roundToKopecks(m_assembly), cl = roundToKopecks(m_lifting);
    const QVector<int> rules{L + 1, X(2), X(3), X(4), X(5), right - 1};
    // Seven rows follow: the header, the item and five totals rows. The room is asked for before
    // the first of them, so that the table need not be split at usual row heights.
    flow.needRoom(7 * h);
    flow.row({centred(1, QStringLiteral("№")), named(QStringLiteral("Наименование")), centred(3, QStringLiteral("кол")),
              centred(4, QStringLiteral("цена")), centred(5, QStringLiteral("стоимость"))},
             h, 0, gridRules(rules, L + 1, right - 1));
    flow.row({centred(1, QStringLiteral("1")), named(order.custName), centred(3, QStringLiteral("1")), centred(4, moneyText(ca)),
              centred(5, moneyText(ca))},
             h, 0, gridRules(rules, L + 1, right - 1, false));

    // Totals rows 1..5 below the item; row 3 stays empty.
    const int X3 = X(3), X5 = X(5), X6 = right;
    // The label spans columns 3 and 4 and the value stands in column 5. The row's own rule ends at
    // X5, so the value cell gets its sides from toRight or a full frame from thick, and neither
    // for the empty row.
    auto total = [&](const QString &label, const QString &value, bool bold, bool thick, bool toRight) {
        flow.row({cell(X3 + 2, X5 - 2, Qt::AlignLeft, label), centred(5, value, bold)}, h, 0,
                 [X3, X5, X6, thick, toRight](QPainter &painter, int top, int height) {
                     painter.drawLine(X3, top, X3, top + height);
                     painter.drawLine(X3, top + height, X5, top + height);
                     if (toRight) {
                         painter.drawLine(X5, top, X5, top + height);
                         painter.drawLine(X6, top, X6, top + height);
                     }
                     if (thick) {
                         painter.setPen(thickPen());
                         painter.drawRect(QRect(QPoint(X5, top), QPoint(X6 - 1, top + height - 1)));
                     }
                 });
    };
    total(QStringLiteral("Итого"), moneyText(ca), false, false, true);
    total(QStringLiteral("в том числе премия*"), moneyText(0.2 * ca), true, true, false);
    total(QString(), QString(), false, false, false);
    // Read after the empty row and before the next one moves the flow on, so this is the top edge
    // of the lifting row. The line across to X6 closes its value cell above, where total() draws
    // just the sides.
    const int lifting = flow.y();
    flow.draw([X3, X6, lifting](QPainter &painter) { painter.drawLine(X3, lifting, X6, lifting); });
    total(QStringLiteral("Подъем на этаж"), moneyText(cl), false, false, true);
    // The bonus is already part of the assembly wage, so it is not added again, and lifting
    // carries none. With 500 for assembly and 150 for lifting the rows read 500.00, 100.00, 150.00
    // and 650.00.
    total(QStringLiteral("Всего с премией"), moneyText(ca + cl), true, true, false);

    flow.skip(2 * g2);
    flow.row({cell(L + 1, L + W / 2 - 4, Qt::AlignLeft, QStringLiteral("наряд выдал_____________________")),
              cell(L + W / 2 + 4, L + W, Qt::AlignRight, QStringLiteral("наряд получил_____________________"))},
             h, 0);
    flow.skip(g2);
    flow.row({cell(L + 2, L + W, Qt::AlignLeft, kApproved)}, h, 0);
    // A fixed space for signing, kept even when g2 is 0. The trial run counts it among the rows,
    // so it is not one of the seven shared gap units.
    flow.skip(h);
    flow.row({cell(L + 2, L + W, Qt::AlignLeft, kSignature)}, h, 0);
    flow.skip(2 * g2);
    flow.row({cell(L + 2, L + W, Qt::AlignLeft, kBonusNote, true)}, h, 0);
}

} // namespace brv
