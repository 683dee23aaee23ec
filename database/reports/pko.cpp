/*
 * Lays out and paints the cash receipt order as two independent flows on the same pages, the order
 * on the left and the buyer's receipt on the right. paintPKO first derives the scale, the row
 * height and the printer's fonts, which the layout methods and X() then rely on. layOrder and
 * layReceipt fill their flows from one snapshot of the order form, and both use signature for the
 * signing rows. Only when both flows are complete are the page count and the cut lines known, and
 * then the pages are painted.
 */
#include "database/reports/pko.h"

#include "database/data/globals.h"
#include "database/data/papertext.h"
#include "database/data/textutils.h"

#include <QDate>
#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <algorithm>

namespace brv {

// The order form is kept as a plain pointer and read at each painting, so it must outlive this
// dialog. The firm's name and director are read once, here.
RCustomPKO::RCustomPKO(OrderForm *order) : m_order(order)
{
    m_titleFont = reportFont(12, QFont::Bold);
    m_normalFont = reportFont(9, QFont::Normal);
    m_smallFont = reportFont(8, QFont::Normal);

    // The false argument takes the connection without opening it. If the query fails or finds no
    // row, both names stay empty and the form is laid out without them.
    QSqlQuery query(QSqlDatabase::database(settingsDbPath(), false));
    if (query.exec(QStringLiteral("SELECT FName,Director FROM CurrentFirm;")) && query.next()) {
        m_firmName = query.value(0).toString();
        m_director = query.value(1).toString();
    }
}

RCustomPKO::~RCustomPKO() = default;

void RCustomPKO::preview(const QString &title)
{
    showReport(QPrinter::Portrait, title, [this](QPrinter *p) { paintPKO(p); });
}

// Each call works out the geometry anew from the printer it is given, so a changed paper or
// resolution is followed. Nothing may be laid out before m_page, m_g, m_v and m_h are set.
void RCustomPKO::paintPKO(QPrinter *printer)
{
    m_page = PageRect::of(printer);
    const QRectF millimetres = printer->pageRect(QPrinter::Millimeter);
    // Printer units per millimetre across, and below it the same downwards. R and B are the last
    // units inside the page, hence the plus 1: with L = 0, R = 759 and a width of 190 mm, the
    // scale is 760 / 190 = 4. An empty page falls back to 1 rather than dividing by zero.
    m_g = millimetres.width() > 0 ? (m_page.R - m_page.L + 1) / millimetres.width() : 1.0;
    m_v = millimetres.height() > 0 ? (m_page.B - m_page.T + 1) / millimetres.height() : 1.0;
    // One text row is 4 mm high; the vertical distances of the form are mostly multiples of it.
    m_h = int(4 * m_v);
    const OrderFormData order = m_order->orderFormData();
    // The widths are measured as the printer draws the text.
    m_titleFont = QFont(m_titleFont, printer);
    m_normalFont = QFont(m_normalFont, printer);
    m_smallFont = QFont(m_smallFont, printer);

    // The order on the left and the buyer's receipt on the right, each laid out from the top
    // down: a long text makes its part longer, and the cut lines run below the longer part.
    const int bottom = m_page.B - m_page.T;
    PaperFlow left(printer, m_page.T + 1, bottom), right(printer, m_page.T + 1, bottom);
    layOrder(left, order);
    layReceipt(right, order);
    const int pages = std::max(left.pageCount(), right.pageCount());
    // A part that ended on an earlier page has no text on the last one, so its y there must not
    // push the cut line down; the page top stands in for it.
    auto end = [&](const PaperFlow &flow) { return flow.pageCount() == pages ? flow.y() : m_page.T; };
    // The form is at least 122 mm high even when both parts are short. Below a longer part one row
    // is left free.
    const int formBottom = std::max(m_page.T + int(122 * m_v), std::max(end(left), end(right)) + m_h);
    const int x118 = X(118), x190 = X(190), L = m_page.L;
    paintPages(printer, pages, [&](QPainter &painter, int page) {
        left.paintPage(painter, page);
        right.paintPage(painter, page);
        painter.setPen(QPen(Qt::black, 0, Qt::DashLine));
        // The upright cut runs the full height on pages before the last and stops at the form's
        // end on the last one. The level cut is left out when the form's end falls below the page,
        // as nothing remains to cut off there.
        const int cut = page == pages ? std::min(formBottom, bottom) : bottom;
        painter.drawLine(x118, m_page.T + 1, x118, cut);
        if (page == pages && formBottom <= bottom)
            painter.drawLine(L + 1, cut, x190, cut);
    });
}

// The width is the difference of two rounded positions, not a rounded width, so neighbouring cells
// meet exactly. It is kept at 1 or more.
PaperCell RCustomPKO::cellAt(double a, double b, const QFont &font, int flags, const QString &text) const
{
    return PaperCell{X(a), std::max(1, X(b) - X(a)), font, flags, text};
}

void RCustomPKO::layOrder(PaperFlow &flow, const OrderFormData &order)
{
    const int h = m_h;
    auto line = [&](double a, double b, const QFont &font, int flags, const QString &text, int rows = 1) {
        flow.row({cellAt(a, b, font, flags | Qt::AlignTop, text)}, rows * h, 0);
    };
    line(2, 116, m_smallFont, Qt::AlignRight, QStringLiteral("Унифицированная форма №КО-1"));
    line(2, 116, m_smallFont, Qt::AlignRight, QStringLiteral("Утверждена постановлением Госкомстата России от 18.08.1998г №88"));

    // The code box and the document box on the right; the firm's name left of them, as
    // many lines as it needs; the accounting table below both.
    const int firmWidth = int(50 * m_g);
    // The name gets at least five rows. It starts two rows below the top of the block, so at the
    // minimum it ends at row 7 and leaves one row free above the table at row 8.
    const int firmHeight = std::max(5 * h, cellTextHeight(QFontMetrics(m_titleFont, flow.printer()), m_firmName, firmWidth));
    const QString predDate = order.predDate, predSum = moneyText(order.predSum);
    // The height is the upper boxes or the name, whichever reaches lower, plus six rows of table:
    // with a short name 8 + 6 = 14 rows. The table's top inside the drawing uses the same max(),
    // so the two expressions must change together.
    const int y0 = flow.keep(std::max(8 * h, 3 * h + firmHeight) + 6 * h);
    // The drawing takes its values by copy, so it does not depend on the locals of this method
    // staying alive until the page is painted.
    flow.draw([this, y0, h, firmWidth, firmHeight, predDate, predSum](QPainter &painter) {
        auto hline = [&](double a, double b, int y) { painter.drawLine(X(a), y, X(b), y); };
        auto vline = [&](double m, int top, int bottom) { painter.drawLine(X(m), top, X(m), bottom); };
        // The form's own texts fill their boxes from rule to rule, as the form sets them, in
        // smaller print where a printer's measure leaves a box a little narrow for them.
        auto text = [&](double a, double b, int y, int flags, const QString &s) {
            const QRect box(X(a), y, X(b) - X(a), h);
            const QFont font = painter.font();
            const int width = painter.fontMetrics().horizontalAdvance(s);
            // The size shrinks in proportion to the excess: an 8 point text 140 units wide in a
            // box of 112 is set in 6.4 points. It does not go below 5 points.
            if (width > box.width()) {
                QFont smaller = font;
                smaller.setPointSizeF(std::max(5.0, font.pointSizeF() * box.width() / width));
                painter.setFont(smaller);
            }
            drawCellText(painter, box, flags, s);
            // The font is put back so that one narrow box does not shrink the texts after it.
            painter.setFont(font);
        };
        // Top-aligned in its box, as the form sets its texts.
        const int centre = Qt::AlignHCenter | Qt::AlignTop;
        for (int r = 0; r <= 4; ++r)
            hline(88, 116, y0 + r * h);
        vline(88, y0, y0 + 4 * h);
        vline(116, y0, y0 + 4 * h);
        painter.setFont(m_smallFont);
        text(88, 116, y0, centre, QStringLiteral("код"));
        text(55, 88, y0 + h, Qt::AlignRight | Qt::AlignTop, QStringLiteral("Форма по ОКУД"));
        text(88, 116, y0 + h, centre, QStringLiteral("0310001"));
        text(55, 88, y0 + 2 * h, Qt::AlignRight | Qt::AlignTop, QStringLiteral("по ОКПО"));
        // The document box takes rows 5 and 6, one row below the code box, which ends at row 4.
        const int d = y0 + 5 * h;
        for (int r = 0; r <= 2; ++r)
            hline(68, 116, d + r * h);
        for (double m : {68.0, 88.0, 116.0})
            vline(m, d, d + 2 * h);
        text(68, 88, d, centre, QStringLiteral("№ документа"));
        text(88, 116, d, centre, QStringLiteral("дата составления"));
        text(88, 116, d + h, centre, predDate);
        painter.setFont(m_titleFont);
        drawCellText(painter, QRect(X(2), y0 + 2 * h, firmWidth, firmHeight), centre, m_firmName);

        // The accounting table.
        const int t = y0 + std::max(8 * h, 3 * h + firmHeight);
        // Five rows of captions and one row of values, so the level rules stand at rows 0, 5 and
        // 6.
        for (int y : {t, t + 5 * h, t + 6 * h})
            hline(2, 116, y);
        // This rule closes the credit caption from below. It spans just the three credit columns,
        // and the rules between them therefore start one row lower than the others.
        hline(14, 69, t + h);
        for (double m : {2.0, 14.0, 69.0, 102.0, 116.0})
            vline(m, t, t + 6 * h);
        for (double m : {32.0, 50.0})
            vline(m, t + h, t + 6 * h);
        // Captions longer than their column are split by hand into one piece per row. Each entry
        // holds the column's edges in millimetres, the row within the table, the choice of font
        // and the text.
        struct Header { double a, b; int row; bool small; const char *text; };
        static const Header headers[] = {
            {14, 69, 0, false, "Кредит"},       {102, 116, 0, true, "Код"},
            {2, 14, 1, false, "Дебет"},         {14, 32, 1, true, "код"},          {32, 50, 1, true, "корреспон-"},
            {50, 69, 1, true, "код"},           {69, 102, 1, false, "Сумма,"},     {102, 116, 1, true, "целевого"},
            {14, 32, 2, true, "структур-"},     {32, 50, 2, true, "дирующий"},     {50, 69, 2, true, "аналитичес-"},
            {69, 102, 2, false, "руб.коп."},    {102, 116, 2, true, "назначе-"},
            {14, 32, 3, true, "ного подраз-"},  {32, 50, 3, true, "счет"},         {50, 69, 3, true, "кого учета"},
            {102, 116, 3, true, "ния"},         {14, 32, 4, true, "деления"},
        };
        for (const Header &hd : headers) {
            painter.setFont(hd.small ? m_smallFont : m_normalFont);
            text(hd.a, hd.b, t + hd.row * h, centre, QString::fromUtf8(hd.text));
        }
        painter.setFont(m_normalFont);
        text(69, 102, t + 5 * h, centre, predSum);
    });
    flow.skip(h + h / 2);

    const int left = Qt::AlignLeft | Qt::AlignTop;
    line(2, 118, m_normalFont, left, QStringLiteral("Принято от ") + order.customer);
    flow.skip(h / 2);
    line(2, 118, m_normalFont, left,
         QStringLiteral("Основание: договор купли-продажи мебели №%1 от ").arg(order.custNum) + order.custDate);
    flow.skip(h / 2);
    // The label is measured with its trailing space, so the amount in words starts clear of it.
    // The words have a cell of their own and wrap beside the label, not under it.
    const int labelWidth = QFontMetrics(m_normalFont, flow.printer()).horizontalAdvance(QStringLiteral("Сумма: "));
    const int words = X(2) + labelWidth + 4;
    flow.row({PaperCell{X(2), labelWidth, m_normalFont, left, QStringLiteral("Сумма:")},
              PaperCell{words, X(118) - words, m_normalFont, left, amountInWords(order.predSum)}},
             2 * h, 0);
    flow.skip(h);
    line(2, 118, m_normalFont, left, QStringLiteral("НДС не облагается"));
    line(2, 118, m_normalFont, left, QStringLiteral("Приложение"));
    for (const QString &role : {QStringLiteral("Главный бухгалтер"), QStringLiteral("Получил кассир")}) {
        flow.skip(h);
        signature(flow, role, 2, 115);
    }
}

// With 4 units to a millimetre, L = 0, from 2 to 115, a role 100 wide and a name 120 wide, the
// line runs from 112 to 338. That is 226 units, more than the 80 that make 20 mm, so the name
// stays beside the line.
void RCustomPKO::signature(PaperFlow &flow, const QString &role, double from, double to)
{
    const int h = m_h;
    const QFontMetrics metrics(m_normalFont, flow.printer());
    const int roleWidth = metrics.horizontalAdvance(role);
    const int lineStart = X(from) + int(m_g) + roleWidth, nameRight = X(to);
    const int nameWidth = metrics.horizontalAdvance(m_director);
    const int lineEnd = nameRight - nameWidth - 2;
    const int left = Qt::AlignLeft | Qt::AlignTop, rightAligned = Qt::AlignRight | Qt::AlignTop;
    // Without a director there is no name to move, so the one-row form is used however short the
    // line is.
    const bool beside = m_director.isEmpty() || lineEnd - lineStart >= int(20 * m_g);
    const int top = flow.y();
    if (beside) {
        flow.row({PaperCell{X(from), roleWidth + 2, m_normalFont, left, role},
                  PaperCell{nameRight - nameWidth - 1, nameWidth + 1, m_normalFont, rightAligned, m_director}},
                 h, 0);
    } else {
        flow.row({PaperCell{X(from), roleWidth + 2, m_normalFont, left, role}}, h, 0);
    }
    // The line lies one row height below the top of the role, at the foot of its first row.
    const int lineY = top + h, lineTo = beside ? lineEnd : nameRight;
    flow.draw([lineStart, lineTo, lineY](QPainter &painter) { painter.drawLine(lineStart, lineY, lineTo, lineY); });
    if (beside)
        return;
    // A name that leaves the line less than 20 mm goes under it, on its part of the form:
    // written smaller (down to 7 points) to stay on one line, and on further lines beyond that.
    QFont smaller = m_normalFont;
    const int room = nameRight - X(from);
    // A 9 point name 500 wide with room for 452 is set in about 8.1 points.
    if (nameWidth > room)
        smaller.setPointSizeF(std::max(7.0, m_normalFont.pointSizeF() * room / nameWidth));
    // One unit keeps the name off the line above it.
    flow.skip(1);
    flow.row({PaperCell{X(from), room, QFont(smaller, flow.printer()), rightAligned, m_director}}, h, 0);
}

// Uses the same amount, customer and contract as layOrder, in the column from 120 to 190 mm, which
// begins 2 mm right of the upright cut line.
void RCustomPKO::layReceipt(PaperFlow &flow, const OrderFormData &order)
{
    const int h = m_h;
    const int left = Qt::AlignLeft | Qt::AlignTop, centre = Qt::AlignHCenter | Qt::AlignTop;
    auto text = [&](int rows, int flags, const QString &s, const QFont &font) {
        flow.row({cellAt(120, 190, font, flags, s)}, rows * h, 0);
    };
    text(3, centre, m_firmName, m_titleFont);
    text(1, centre, QStringLiteral("Квитанция"), m_normalFont);
    text(1, centre, QStringLiteral("к приходному кассовому ордеру"), m_normalFont);
    flow.skip(3 * h);
    text(2, left, QStringLiteral("Принято от ") + order.customer, m_normalFont);
    flow.skip(2 * h);
    text(2, left, QStringLiteral("Основание: договор купли-продажи мебели №%1 от ").arg(order.custNum) + order.custDate,
         m_normalFont);
    flow.skip(2 * h);
    text(1, left, QStringLiteral("Сумма: %1 руб.").arg(moneyText(order.predSum)), m_normalFont);
    text(2, left, amountInWords(order.predSum), m_normalFont);
    flow.skip(2 * h);
    text(1, left, QStringLiteral("НДС не облагается"), m_normalFont);
    // The receipt's date in words, in Russian whatever the machine's locale.
    const QDate paid = QDate::fromString(order.predDate, QStringLiteral("dd.MM.yyyy"));
    // A stored date of 05.03.2024 is printed as "05 марта 2024 г.". A text that is not a date in
    // that form gives an invalid QDate, for which the locale returns an empty string.
    text(1, left, QLocale(QLocale::Russian, QLocale::Russia).toString(paid, QStringLiteral("dd MMMM yyyy")) + QStringLiteral(" г."),
         m_normalFont);
    flow.skip(h);
    text(1, centre, QStringLiteral("м.п."), m_normalFont);
    flow.skip(h / 2);
    // The two words of this role stand on separate rows, so that the narrow receipt keeps more
    // width for the signature line beside the second word.
    text(1, left, QStringLiteral("Главный"), m_normalFont);
    signature(flow, QStringLiteral("бухгалтер"), 120, 189);
    flow.skip(h);
    signature(flow, QStringLiteral("Кассир"), 120, 189);
}

} // namespace brv
