#pragma once
#include "database/reports/orderform.h"
#include "database/reports/reportframe.h"

namespace brv {

// The cash receipt order (unified form KO-1) for an order's prepayment: the order on the
// left, the buyer's receipt on the right, with dashed cut lines. Laid out in millimetres, so
// the form keeps its size on any paper; the prepayment and the order's texts are read from
// the open order form at paint time.
class RCustomPKO : public ReportDialog
{
    Q_OBJECT
public:
    explicit RCustomPKO(OrderForm *order);
    ~RCustomPKO() override;

    void preview(const QString &title);

public slots:
    void paintPKO(QPrinter *printer);

private:
    void drawOrder(QPainter &painter, const OrderFormData &order);
    void drawReceipt(QPainter &painter, const OrderFormData &order);
    // A signature row: the line from lineStart to the director's name, which ends at nameRight.
    // Where the name leaves the line less than 20 mm, the line runs on to nameRight and the
    // name goes under it, so that a long name never covers the line.
    void signature(QPainter &painter, int lineStart, int nameRight, const QRect &nameCell);
    // x of the position m millimetres right of L.
    int X(double m) const { return m_page.L + int(m * m_g); }
    // The cell between a and b millimetres at the current y, rows rows high.
    QRect cell(double a, double b, int rows = 1) const { return QRect(X(a), m_y, int((b - a) * m_g), rows * m_h); }

    OrderForm *m_order;
    int m_y = 0;
    QFont m_titleFont;
    QFont m_normalFont;
    QFont m_smallFont;
    int m_h = 0;
    double m_g = 1.0;
    double m_v = 1.0;
    PageRect m_page;
    int m_directorWidth = 0;
    int m_sumLabelWidth = 0;
    QString m_firmName;
    QString m_director;
};

} // namespace brv
