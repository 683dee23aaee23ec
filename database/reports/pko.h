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
    void layOrder(PaperFlow &flow, const OrderFormData &order);
    void layReceipt(PaperFlow &flow, const OrderFormData &order);
    // A signature row from a to b millimetres: the role, the line, the director's name at the
    // line's end. Where the name leaves the line less than 20 mm, the line runs on to b and
    // the name goes under it, so that a long name never covers the line.
    void signature(PaperFlow &flow, const QString &role, double a, double b);
    // x of the position m millimetres right of L.
    int X(double m) const { return m_page.L + int(m * m_g); }
    // The cell between a and b millimetres.
    PaperCell cellAt(double a, double b, const QFont &font, int flags, const QString &text) const;

    OrderForm *m_order;
    QFont m_titleFont;
    QFont m_normalFont;
    QFont m_smallFont;
    int m_h = 0;
    double m_g = 1.0;
    double m_v = 1.0;
    PageRect m_page;
    QString m_firmName;
    QString m_director;
};

} // namespace brv
