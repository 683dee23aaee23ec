#pragma once
#include "database/reports/orderform.h"
#include "database/reports/reportframe.h"

namespace brv {

// Appendix no. 1 to the furniture sales contract: one page with the firm's logo and
// requisites, the order header, one goods line for the whole order, the services, the
// discount and the amount payable in figures and in words.
class RCustomZakazSchet : public ReportDialog
{
    Q_OBJECT
public:
    explicit RCustomZakazSchet(OrderForm *order);
    ~RCustomZakazSchet() override;

    void preview(const QString &title);


public slots:
    void paintZakazSchet(QPrinter *printer);

private:
    OrderForm *m_order;
    QStringList m_firm;   // FName, IndexF, AdressUr, INN, OGRN, Vidano, DataVid
    int m_y = 0;
    QFont m_titleFont;
    QFont m_labelFont;
    QFont m_bodyFont;
    int m_rowHeight = 20;
    PageRect m_page;
    QImage m_logo; // read once, through the picture check
};

} // namespace brv
