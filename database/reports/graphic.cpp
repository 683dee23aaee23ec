#include "database/reports/graphic.h"

#include "database/data/globals.h"
#include "database/reports/pictures.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <QSqlDatabase>
#include <QSqlQuery>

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
    QSqlQuery views(QSqlDatabase::database(settingsDbPath(), false));
    if (!views.exec(QStringLiteral("SELECT ViewID,Name FROM Views ORDER BY Srt;")))
        return;
    while (views.next()) {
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
    QPainter painter(printer);
    painter.setFont(m_textFont);

    QPixmap logo;
    if (!m_logo.isNull())
        logo = QPixmap::fromImage(m_logo).scaled(m_page.usableWidth(), 4 * m_rowHeight, Qt::KeepAspectRatio,
                                                 Qt::SmoothTransformation);

    if (m_sheetCount == 0) {
        drawSheet(painter, order, logo, 1);
    } else {
        // A range typed past the last sheet ends at the last sheet.
        const int first = printer->fromPage() == 0 ? 1 : printer->fromPage();
        const int last = printer->toPage() == 0 ? m_sheetCount : qMin(printer->toPage(), m_sheetCount);
        for (int sheet = first; sheet <= last; ++sheet) {
            if (sheet != first)
                printer->newPage();
            drawSheet(painter, order, logo, sheet);
        }
    }
    painter.end();
}

void RCustomGraphic::drawSheet(QPainter &painter, const OrderFormData &order, const QPixmap &logo, int sheet)
{
    const int L = m_page.L, W = m_page.usableWidth(), H = m_page.B - m_page.T + 1, h = m_rowHeight;
    const int count = qMax(1, m_sheetCount);
    m_y = 0;
    auto line = [&](int y, Qt::Alignment align, const QString &text) {
        painter.drawText(QRect(QPoint(L + 2, y), QPoint(L + W - 3, y + h - 1)), align, text);
    };
    line(m_y, Qt::AlignLeft, order.custName);
    line(m_y, Qt::AlignRight, QStringLiteral("Приложение №2 (Лист %1 из %2)").arg(sheet).arg(count));
    m_y += h;
    line(m_y, Qt::AlignRight, QStringLiteral("к договору № %1 от ").arg(order.custNum) + order.custDate);
    if (!logo.isNull())
        painter.drawPixmap(L + (W - logo.width()) / 2, 0, logo);
    m_y += 2 * h;
    if (sheet - 1 < m_viewNames.size())
        line(m_y, Qt::AlignLeft, m_viewNames.at(sheet - 1));
    m_y += h;

    const int frameRight = sheet == 1 ? L + W - m_captionWidth - 3 : L + W - 2;
    const int frameBottom = H - 2 * h - 1;
    painter.drawRect(QRect(QPoint(L + 1, m_y), QPoint(frameRight, frameBottom)));
    if (sheet - 1 < m_pictures.size())
        drawPictureInRect(m_pictures.at(sheet - 1), QRect(QPoint(L + 2, m_y + 2), QPoint(frameRight - 1, frameBottom - 2)),
                          painter);
    if (sheet == 1)
        drawCaptions(painter, order.catalogId);

    const QRect bottom(QPoint(L + 2, H - h), QPoint(L + W - 3, m_page.B - m_page.T));
    painter.drawText(bottom, Qt::AlignLeft, QStringLiteral("Продавец ______________________ ") + order.operatorName);
    painter.drawText(bottom, Qt::AlignRight, QStringLiteral("Покупатель ______________________ ") + order.customer);
}

void RCustomGraphic::drawCaptions(QPainter &painter, int catalogId)
{
    const int L = m_page.L, W = m_page.usableWidth(), h = m_rowHeight;
    const bool kitchen = catalogId == 1;
    const QStringList captions =
        kitchen ? QStringList{QStringLiteral("Материал корпуса:"), QStringLiteral("Фасады:"), QStringLiteral("Столешница:"),
                              QStringLiteral("Стеновая:"), QStringLiteral("Ручки:"), QStringLiteral("Тип рамки:"),
                              QStringLiteral("Стекло:"), QStringLiteral("Светильники:"),
                              QStringLiteral("Лампы дн света:"), QStringLiteral("Мойка:"), QStringLiteral("Тип опоры:"),
                              QStringLiteral("Тип выдвижения:")}
                : QStringList{QStringLiteral("Материал корпуса:"), QStringLiteral("Комплектующие:"),
                              QStringLiteral("Светильники:"), QStringLiteral("Скос под плинтус:")};
    painter.setFont(m_captionFont);
    auto caption = [&](const QString &text) {
        painter.drawText(QRect(QPoint(L + W - m_captionWidth, m_y), QPoint(L + W - 1, m_y + h - 1)), Qt::AlignLeft, text);
    };
    for (int i = 0; i < captions.size(); ++i) {
        caption(captions.at(i));
        // Other furniture leaves a tall space for its description under the last caption.
        m_y = (!kitchen && i == captions.size() - 1) ? m_y + 20 * h : int(m_y + 2.2 * h);
    }
    caption(QStringLiteral("Дополнительно:"));
    m_y = int(m_y + 2.2 * h);
    painter.setFont(m_textFont);
}

} // namespace brv
