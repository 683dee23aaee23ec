#pragma once
#include "database/reports/orderform.h"
#include "database/reports/reportframe.h"

namespace brv {

// The acceptance act of an order: two identical copies on one portrait sheet, one in each
// half, with a dashed cut line between them. It shows no amounts and reads no database:
// everything comes from the open order form at paint time.
class RWrkAct : public ReportDialog
{
    Q_OBJECT
public:
    explicit RWrkAct(OrderForm *order);
    ~RWrkAct() override;

    void preview(const QString &title);

public slots:
    void paintWrkAct(QPrinter *printer);

private:
    void layCopy(PaperFlow &flow, const OrderFormData &order, int gap);

    QFont m_titleFont;
    QFont m_bodyFont;
    QFont m_title, m_body; // as the printer of the sheet measures them
    OrderForm *m_order;
    PageRect m_page;
};

} // namespace brv
