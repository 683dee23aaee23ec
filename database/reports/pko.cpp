#include "database/reports/pko.h"

#include "database/data/globals.h"
#include "database/data/textutils.h"

#include <QDate>
#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace brv {

RCustomPKO::RCustomPKO(OrderForm *order) : m_order(order)
{
    m_titleFont = reportFont(12, QFont::Bold);
    m_normalFont = reportFont(9, QFont::Normal);
    m_smallFont = reportFont(8, QFont::Normal);

    QSqlQuery query(QSqlDatabase::database(settingsDbPath(), false));
    if (query.exec(QStringLiteral("SELECT FName,Director FROM CurrentFirm;")) && query.next()) {
        m_firmName = query.value(0).toString();
        m_director = query.value(1).toString();
    }
    const QFontMetrics metrics(m_normalFont);
    m_directorWidth = metrics.horizontalAdvance(m_director);
    m_sumLabelWidth = metrics.horizontalAdvance(QStringLiteral("Сумма: "));
}

RCustomPKO::~RCustomPKO() = default;

void RCustomPKO::preview(const QString &title)
{
    showReport(QPrinter::Portrait, title, [this](QPrinter *p) { paintPKO(p); });
}

void RCustomPKO::paintPKO(QPrinter *printer)
{
    m_page = PageRect::of(printer);
    const QRectF millimetres = printer->pageRect(QPrinter::Millimeter);
    m_g = millimetres.width() > 0 ? (m_page.R - m_page.L + 1) / millimetres.width() : 1.0;
    m_v = millimetres.height() > 0 ? (m_page.B - m_page.T + 1) / millimetres.height() : 1.0;
    m_h = int(4 * m_v);
    const OrderFormData order = m_order->orderFormData();
    // The widths are measured as the printer draws the text.
    m_titleFont = QFont(m_titleFont, printer);
    m_normalFont = QFont(m_normalFont, printer);
    m_smallFont = QFont(m_smallFont, printer);
    const QFontMetrics metrics(m_normalFont);
    m_directorWidth = metrics.horizontalAdvance(m_director);
    m_sumLabelWidth = metrics.horizontalAdvance(QStringLiteral("Сумма: "));

    QPainter painter(printer);
    drawOrder(painter, order);
    drawReceipt(painter, order);

    painter.setPen(QPen(Qt::black, 0, Qt::DashLine));
    const int bottom = m_page.T + int(122 * m_v);
    painter.drawLine(X(118), m_page.T + 1, X(118), bottom);
    painter.drawLine(m_page.L + 1, bottom, X(190), bottom);
    painter.end();
}

void RCustomPKO::drawOrder(QPainter &painter, const OrderFormData &order)
{
    const int h = m_h;
    const int T = m_page.T;
    auto hline = [&](double a, double b, int y) { painter.drawLine(X(a), y, X(b), y); };
    auto vline = [&](double m, int top, int bottom) { painter.drawLine(X(m), top, X(m), bottom); };
    auto text = [&](const QRect &r, Qt::Alignment align, const QString &s) { painter.drawText(r, align, s); };
    const Qt::Alignment centre = Qt::AlignHCenter;

    m_y = T + 1;
    painter.setFont(m_smallFont);
    const QRect heading(QPoint(m_page.L + 1, m_y), QPoint(X(116), m_y + h - 1));
    text(heading, Qt::AlignRight, QStringLiteral("Унифицированная форма №КО-1"));
    m_y += h;
    text(heading.translated(0, h), Qt::AlignRight,
         QStringLiteral("Утверждена постановлением Госкомстата России от 18.08.1998г №88"));

    // The code box.
    m_y += h;
    for (int r = 0; r <= 4; ++r)
        hline(88, 116, m_y + r * h);
    vline(88, m_y, m_y + 4 * h);
    vline(116, m_y, m_y + 4 * h);
    text(cell(88, 116), centre, QStringLiteral("код"));
    const QRect codeLabel(QPoint(m_page.L + 1, m_y + h), QPoint(m_page.L + int(88 * m_g - 2), m_y + 2 * h - 1));
    text(codeLabel, Qt::AlignRight, QStringLiteral("Форма по ОКУД"));
    text(cell(88, 116).translated(0, h), centre, QStringLiteral("0310001"));
    text(codeLabel.translated(0, h), Qt::AlignRight, QStringLiteral("по ОКПО"));
    m_y += 4 * h;

    // The document box.
    m_y += h;
    for (int r = 0; r <= 2; ++r)
        hline(68, 116, m_y + r * h);
    for (double m : {68.0, 88.0, 116.0})
        vline(m, m_y, m_y + 2 * h);
    text(cell(68, 88), centre, QStringLiteral("№ документа"));
    text(cell(88, 116), centre, QStringLiteral("дата составления"));
    m_y += h;
    text(cell(88, 116), centre, order.predDate);

    // The accounting table.
    m_y += 2 * h;
    const int y0 = m_y;
    for (int y : {y0, y0 + 5 * h, y0 + 6 * h})
        hline(2, 116, y);
    hline(14, 69, y0 + h);
    for (double m : {2.0, 14.0, 69.0, 102.0, 116.0})
        vline(m, y0, y0 + 6 * h);
    for (double m : {32.0, 50.0})
        vline(m, y0 + h, y0 + 6 * h);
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
        text(cell(hd.a, hd.b).translated(0, hd.row * h), centre, QString::fromUtf8(hd.text));
    }
    painter.setFont(m_normalFont);
    m_y = y0 + 5 * h;
    text(cell(69, 102), centre, moneyText(order.predSum));

    m_y += int(2.5 * h);
    text(cell(2, 118), Qt::AlignLeft, QStringLiteral("Принято от ") + order.customer);
    m_y += int(1.5 * h);
    text(cell(2, 118), Qt::AlignLeft,
         QStringLiteral("Основание: договор купли-продажи мебели №%1 от ").arg(order.custNum) + order.custDate);
    m_y += int(1.5 * h);
    int lines = 1;
    text(cell(2, 118, 2), Qt::AlignLeft,
         QStringLiteral("Сумма: ")
             + wrapToWidth(amountInWords(order.predSum), m_normalFont, int(116 * m_g - m_sumLabelWidth), lines));
    m_y += 3 * h;
    text(cell(2, 118), Qt::AlignLeft, QStringLiteral("НДС не облагается"));
    m_y += h;
    text(cell(2, 118), Qt::AlignLeft, QStringLiteral("Приложение"));

    const QFontMetrics metrics(m_normalFont);
    for (const QString &role : {QStringLiteral("Главный бухгалтер"), QStringLiteral("Получил кассир")}) {
        m_y += 2 * h;
        const int roleWidth = metrics.horizontalAdvance(role);
        text(QRect(X(2), m_y, roleWidth, h), Qt::AlignLeft, role);
        signature(painter, int(m_page.L + 3 * m_g + roleWidth), int(m_page.L + 115 * m_g), cell(2, 117));
    }

    // The firm's name in the five rows left of the code box.
    painter.setFont(m_titleFont);
    const int firmWidth = int(50 * m_g);
    text(QRect(QPoint(X(2), T + 4 * h), QPoint(X(2) + firmWidth - 1, T + 9 * h - 1)), centre,
         wrapToWidth(m_firmName, m_titleFont, firmWidth, lines));
}

void RCustomPKO::signature(QPainter &painter, int lineStart, int nameRight, const QRect &nameCell)
{
    const int lineEnd = nameRight - m_directorWidth;
    if (m_director.isEmpty() || lineEnd - lineStart >= int(20 * m_g)) {
        painter.drawText(nameCell, Qt::AlignRight, m_director);
        painter.drawLine(lineStart, m_y + m_h, lineEnd, m_y + m_h);
        return;
    }
    painter.drawLine(lineStart, m_y + m_h, nameRight, m_y + m_h);
    // A name wider than its part of the form is written smaller, so that it stays on its part.
    const QFont font = painter.font();
    if (m_directorWidth > nameCell.width()) {
        QFont smaller = font;
        smaller.setPointSizeF(qMax(5.0, font.pointSizeF() * nameCell.width() / m_directorWidth));
        painter.setFont(smaller);
    }
    painter.drawText(QRect(nameCell.left(), m_y + m_h + 1, nameCell.width(), m_h), Qt::AlignRight, m_director);
    painter.setFont(font);
}

void RCustomPKO::drawReceipt(QPainter &painter, const OrderFormData &order)
{
    const int h = m_h;
    const int width = int(70 * m_g);
    int lines = 1;
    auto text = [&](int rows, Qt::Alignment align, const QString &s) { painter.drawText(cell(120, 190, rows), align, s); };

    m_y = m_page.T + 1;
    painter.setFont(m_titleFont);
    text(3, Qt::AlignHCenter, wrapToWidth(m_firmName, m_titleFont, width, lines));
    m_y += 3 * h;
    painter.setFont(m_normalFont);
    text(1, Qt::AlignHCenter, QStringLiteral("Квитанция"));
    m_y += h;
    text(1, Qt::AlignHCenter, QStringLiteral("к приходному кассовому ордеру"));
    m_y += 4 * h;
    text(2, Qt::AlignLeft, wrapToWidth(QStringLiteral("Принято от ") + order.customer, m_normalFont, width, lines));
    m_y += 4 * h;
    text(2, Qt::AlignLeft,
         QStringLiteral("Основание: договор купли-продажи\nмебели №%1 от ").arg(order.custNum) + order.custDate);
    m_y += 4 * h;
    text(2, Qt::AlignLeft, QStringLiteral("Сумма: %1 руб.").arg(moneyText(order.predSum)));
    m_y += h;
    text(2, Qt::AlignLeft, wrapToWidth(amountInWords(order.predSum), m_normalFont, width, lines));
    m_y += 4 * h;
    text(1, Qt::AlignLeft, QStringLiteral("НДС не облагается"));
    m_y += h;
    // The receipt's date in words, in Russian whatever the machine's locale.
    const QDate paid = QDate::fromString(order.predDate, QStringLiteral("dd.MM.yyyy"));
    text(1, Qt::AlignLeft,
         QLocale(QLocale::Russian, QLocale::Russia).toString(paid, QStringLiteral("dd MMMM yyyy")) + QStringLiteral(" г."));
    m_y += 2 * h;
    text(2, Qt::AlignHCenter, QStringLiteral("м.п."));
    m_y += int(1.5 * h);
    text(2, Qt::AlignLeft, QStringLiteral("Главный"));

    const QFontMetrics metrics(m_normalFont);
    const int P = m_page.R - m_page.L + 1;
    bool first = true;
    for (const QString &role : {QStringLiteral("бухгалтер"), QStringLiteral("Кассир")}) {
        m_y += first ? h : 2 * h;
        first = false;
        const int roleWidth = metrics.horizontalAdvance(role);
        painter.drawText(QRect(X(120), m_y, roleWidth, h), Qt::AlignLeft, role);
        signature(painter, int(m_page.L + 121 * m_g + roleWidth), int(P - m_g), cell(120, 190, 2));
    }
}

} // namespace brv
