/*
 * Collects the order's view pictures when the report is built and sets them out, one sheet per
 * picture, when it is painted. The constructor fills parallel lists of picture paths and view
 * names, which painting indexes by sheet number minus one. Painting passes header rows, frame and
 * signatures through one PaperFlow, whose current position decides where the next piece goes, and
 * ends with its paint call. The order's texts are read anew at each painting, while the pictures
 * stay those found at construction.
 */
#include "database/reports/graphic.h"

#include "database/data/globals.h"
#include "database/data/papertext.h"
#include "database/reports/pictures.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <algorithm>

namespace brv {

RCustomGraphic::RCustomGraphic(OrderForm *order) : m_order(order)
{
    m_textFont = reportFont(10, QFont::Normal);
    m_captionFont = reportFont(10, QFont::Normal);
    m_captionFont.setStyle(QFont::StyleItalic);
    m_captionWidth = QFontMetrics(m_captionFont).horizontalAdvance(QStringLiteral("Материал корпуса: "));
    m_logo = firmLogoPicture();

    // One sheet per view with a picture, in the views' order; a photograph is preferred to
    // a drawing of the same view.
    const QString customId = m_order->orderFormData().customId;
    // Fonts and logo are set before this query, so a report whose query fails still paints, as one
    // sheet without a picture.
    QSqlQuery views(QSqlDatabase::database(settingsDbPath(), false));
    if (!views.exec(QStringLiteral("SELECT ViewID,Name FROM Views ORDER BY Srt;")))
        return;
    while (views.next()) {
        // View 3 of order 12 is looked for as 3_12.jpg, then 3_12.svg, then 3_12.png; stopping at
        // the first hit keeps a view from taking two sheets.
        const QString base = custPrjPath() + views.value(0).toString() + QLatin1Char('_') + customId;
        for (const char *extension : {".jpg", ".svg", ".png"}) {
            const QFileInfo file(base + QLatin1String(extension));
            if (file.isFile()) {
                m_pictures.append(file.filePath());
                m_viewNames.append(views.value(1).toString());
                ++m_sheetCount;
                break;
            }
        }
    }
}

RCustomGraphic::~RCustomGraphic() = default;

void RCustomGraphic::preview(const QString &title)
{
    showReport(QPrinter::Landscape, title, [this](QPrinter *p) { paintCustomGraphic(p); });
}

void RCustomGraphic::paintCustomGraphic(QPrinter *printer)
{
    m_page = PageRect::of(printer);
    const OrderFormData order = m_order->orderFormData();
    const QFont text(m_textFont, printer), caption(m_captionFont, printer);
    const int L = m_page.L, W = m_page.usableWidth(), H = m_page.B - m_page.T + 1, h = m_rowHeight;
    // Measured again with the printer's metrics, because the column beside the frame must fit the
    // font as it prints.
    const int captionWidth = QFontMetrics(caption, printer).horizontalAdvance(QStringLiteral("Материал корпуса: "));

    QPixmap logo;
    if (!m_logo.isNull())
        logo = QPixmap::fromImage(m_logo).scaled(W, 4 * h, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // The texts at the top keep clear of the logo in the middle.
    const int logoLeft = logo.isNull() ? L + W / 2 : L + (W - logo.width()) / 2 - 4;
    // With L = 0, W = 1000 and a logo 200 wide, the texts end at 396 and resume at 604, and the
    // logo is drawn from 400. Without a logo both limits are the middle of the page.
    const int logoRight = logo.isNull() ? L + W / 2 : L + (W + logo.width()) / 2 + 4;

    PaperFlow flow(printer, 0, H - 1);
    // An order without pictures still gets one sheet, with an empty frame and a blank view name.
    const int count = qMax(1, m_sheetCount);
    for (int sheet = 1; sheet <= count; ++sheet) {
        if (sheet > 1)
            flow.newPage();
        const int top = flow.y();
        if (!logo.isNull())
            flow.draw([logo, logoLeft, top](QPainter &painter) { painter.drawPixmap(logoLeft + 4, top, logo); });
        auto cell = [&](int from, int to, int flags, const QString &s) {
            // A logo as wide as the page leaves no room beside it, so the width is held at 1 or
            // more.
            return PaperCell{from, std::max(1, to - from), text, flags | int(Qt::AlignTop), s};
        };
        flow.row({cell(L + 2, logoLeft, Qt::AlignLeft, order.custName),
                  cell(logoRight, L + W - 3, Qt::AlignRight, QStringLiteral("Приложение №2 (Лист %1 из %2)").arg(sheet).arg(count))},
                 h, 0);
        flow.row({cell(logoRight, L + W - 3, Qt::AlignRight, QStringLiteral("к договору № %1 от ").arg(order.custNum) + order.custDate)},
                 h, 0);
        // Moves below the logo when it reaches lower than the two header rows; the skip is never
        // negative, so rows taller than the logo are not overprinted.
        flow.skip(std::max(0, top + (logo.isNull() ? 0 : logo.height()) - flow.y()));
        flow.skip(h);
        flow.row({cell(L + 2, L + W - 3, Qt::AlignLeft, sheet - 1 < m_viewNames.size() ? m_viewNames.at(sheet - 1) : QString())},
                 h, 0);

        // The frame fills what the texts leave of the page above the signatures; texts that
        // leave it too little room put it on a page of its own.
        const int half = W / 2;
        const QVector<PaperCell> signatures{
            cell(L + 2, L + half - 4, Qt::AlignLeft, QStringLiteral("Продавец ______________________ ") + order.operatorName),
            cell(L + half + 4, L + W - 3, Qt::AlignRight, QStringLiteral("Покупатель ______________________ ") + order.customer)};
        // The signatures are measured before the frame is drawn, since their height sets where the
        // frame must end.
        const int signatureHeight = flow.rowHeight(signatures, h, 0);
        if (flow.bottom() - signatureHeight - h - flow.y() < 10 * h)
            flow.newPage();
        const int frameTop = flow.y();
        // With the flow's bottom at 700, signatures 20 high and h = 20, the frame ends at 660 and
        // the signatures take 680 to 700. The lower limit keeps the frame at least ten rows high.
        const int frameBottom = std::max(frameTop + 10 * h, flow.bottom() - signatureHeight - h);
        const int frameRight = sheet == 1 ? L + W - captionWidth - 3 : L + W - 2;
        const QString picture = sheet - 1 < m_pictures.size() ? m_pictures.at(sheet - 1) : QString();
        // The values are captured by copy, so the drawing does not depend on this pass of the loop
        // still being alive.
        flow.draw([L, frameTop, frameRight, frameBottom, picture](QPainter &painter) {
            painter.drawRect(QRect(QPoint(L + 1, frameTop), QPoint(frameRight, frameBottom)));
            if (!picture.isEmpty())
                drawPictureInRect(picture, QRect(QPoint(L + 2, frameTop + 2), QPoint(frameRight - 1, frameBottom - 2)), painter);
        });
        // Must come before the skip below, because the captions take the flow's current position
        // as the top of the frame.
        if (sheet == 1)
            flowCaptions(flow, order.catalogId, L + W - captionWidth, captionWidth - 1, frameBottom);
        flow.skip(std::max(0, frameBottom + h - flow.y()));
        flow.row(signatures, h, 0);
    }
    flow.paint();
}

void RCustomGraphic::flowCaptions(PaperFlow &flow, int catalogId, int left, int width, int bottom)
{
    const int h = m_rowHeight;
    // Only catalogue 1 gets the long list; any other key, including 0 for none chosen, gets the
    // short one.
    const bool kitchen = catalogId == 1;
    const QStringList captions =
        kitchen ? QStringList{QStringLiteral("Материал корпуса:"), QStringLiteral("Фасады:"), QStringLiteral("Столешница:"),
                              QStringLiteral("Стеновая:"), QStringLiteral("Ручки:"), QStringLiteral("Тип рамки:"),
                              QStringLiteral("Стекло:"), QStringLiteral("Светильники:"),
                              QStringLiteral("Лампы дн света:"), QStringLiteral("Мойка:"), QStringLiteral("Тип опоры:"),
                              QStringLiteral("Тип выдвижения:")}
                : QStringList{QStringLiteral("Материал корпуса:"), QStringLiteral("Комплектующие:"),
                              QStringLiteral("Светильники:"), QStringLiteral("Скос под плинтус:")};
    const QFont font(m_captionFont, flow.printer());
    // The column right of the frame, from the frame's top; it draws on the frame's page
    // without moving the flow.
    int y = flow.y();
    QList<QPair<int, QString>> placed;
    for (int i = 0; i < captions.size(); ++i) {
        placed << qMakePair(y, captions.at(i));
        // Other furniture leaves a tall space for its description under the last caption.
        y = (!kitchen && i == captions.size() - 1) ? y + 20 * h : int(y + 2.2 * h);
    }
    placed << qMakePair(y, QStringLiteral("Дополнительно:"));
    flow.draw([placed, font, left, width, h, bottom](QPainter &painter) {
        painter.setFont(font);
        for (const auto &caption : placed) {
            // A caption that would cross the frame's bottom edge is left out whole, not cut.
            if (caption.first + h <= bottom)
                drawCellText(painter, QRect(left, caption.first, width, h), Qt::AlignLeft | Qt::AlignTop, caption.second);
        }
    });
}

} // namespace brv
