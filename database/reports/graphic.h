#pragma once
#include "database/reports/orderform.h"
#include "database/reports/reportframe.h"

#include <QStringList>

namespace brv {

// Appendix no. 2 to the sales contract: one landscape sheet per editor view the order has a
// picture of, with the product, the contract reference, the firm's logo, the view's name, the
// picture in a frame and the signature lines; the first sheet also carries the captions of
// the materials, left blank for handwriting.
class RCustomGraphic : public ReportDialog
{
    Q_OBJECT
public:
    explicit RCustomGraphic(OrderForm *order);
    ~RCustomGraphic() override;

    void preview(const QString &title);

    int sheetCount() const { return m_sheetCount; }
    const QStringList &pictureFiles() const { return m_pictures; }
    const QStringList &viewNames() const { return m_viewNames; }

public slots:
    void paintCustomGraphic(QPrinter *printer);

private:
    void drawSheet(QPainter &painter, const OrderFormData &order, const QPixmap &logo, int sheet);
    void drawCaptions(QPainter &painter, int catalogId);

    OrderForm *m_order;
    int m_rowHeight = 20;
    QFont m_textFont;
    QFont m_captionFont;
    int m_captionWidth = 0;
    int m_sheetCount = 0;
    QStringList m_pictures;
    QStringList m_viewNames;
    int m_y = 0;
    PageRect m_page;
    QImage m_logo; // read once, through the picture check
};

} // namespace brv
