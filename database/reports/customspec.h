#pragma once
#include "database/reports/reportframe.h"

namespace brv {

// The consumables specification of one order: the order header with its total, then the
// order's specification lines and accessories with quantities, prices and sums in roubles.
class RCustomSpec : public ReportDialog
{
    Q_OBJECT
public:
    explicit RCustomSpec(const QString &customId);
    ~RCustomSpec() override;

    void preview(const QString &title);

    // Name, unit, quantity, unit price and sum of each line.
    const QList<QStringList> &rows() const { return m_rows; }
    // The order total: the sum of the printed line sums.
    QString totalText() const;

public slots:
    void paintCustomSpec(QPrinter *printer);

private:
    QList<QStringList> m_rows;
    QFont m_titleFont;
    QFont m_boldFont;
    QFont m_bodyFont;
    QString m_description;
    QString m_customer;
    QString m_adress;
    QString m_date;
    QString m_telephone;
    int m_gap = 4;
    int m_rowHeight = 20;
};

} // namespace brv
