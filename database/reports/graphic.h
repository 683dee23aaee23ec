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
    // The captions of the materials in the column right of the first sheet's frame.
    void flowCaptions(PaperFlow &flow, int catalogId, int left, int width, int bottom);

    OrderForm *m_order;
    int m_rowHeight = 20;
    QFont m_textFont;
    QFont m_captionFont;
    int m_captionWidth = 0;
    int m_sheetCount = 0;
    QStringList m_pictures;
    QStringList m_viewNames;
    PageRect m_page;
    QImage m_logo; // read once, through the picture check
};

} // namespace brv
