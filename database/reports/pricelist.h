#pragma once
#include "database/reports/reportframe.h"

namespace brv {

// The material price list: every price line once per size row, grouped by purpose, in
// roubles at the program's currency rate.
class RPriceList : public ReportDialog
{
    Q_OBJECT
public:
    RPriceList();
    ~RPriceList() override;

    void preview();

    // Name, article, unit name and price text of each printed line.
    const QList<QStringList> &rows() const { return m_rows; }

public slots:
    void paintPriceList(QPrinter *printer);

private:
    QFont m_titleFont;
    QFont m_headerFont;
    QFont m_bodyFont;
    int m_gap = 4;
    int m_rowHeight = 20;
    QList<QStringList> m_rows;
};

} // namespace brv
