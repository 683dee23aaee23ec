#pragma once
#include "database/reports/orderform.h"
#include "database/reports/reportframe.h"

namespace brv {

// The two work orders of an order on one sheet: manufacturing above, installation below a
// dashed cut line, each with its labour cost and the brigade's 20 % bonus.
class RWrk : public ReportDialog
{
    Q_OBJECT
public:
    explicit RWrk(OrderForm *order);
    ~RWrk() override;

    void preview(const QString &title);

    double manufacturingCost() const { return m_manufacturing; }
    double assemblyCost() const { return m_assembly; }
    double liftingCost() const { return m_lifting; }

public slots:
    void paintWrk(QPrinter *printer);

private:
    void layManufacturing(PaperFlow &flow, const OrderFormData &order, int gap);
    void layInstallation(PaperFlow &flow, const OrderFormData &order, int gap);
    // The title with the brigade leader's box, the buyer with the issue box (and on the
    // manufacturing order the term's box).
    void layTitleLines(PaperFlow &flow, const QString &title, const OrderFormData &order, bool withTerm);
    PaperCell cell(int from, int to, int flags, const QString &text, bool bold = false) const;

    OrderForm *m_order;
    QFont m_boldFont;
    QFont m_normalFont;
    QFont m_bold, m_normal; // as the printer of the sheet measures them
    int m_rowHeight = 20;
    PageRect m_page;
    QPrinter *m_printer = nullptr; // while a sheet is painted
    double m_manufacturing = 0.0;
    double m_assembly = 0.0;
    double m_lifting = 0.0;
};

} // namespace brv
