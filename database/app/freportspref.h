#pragma once
#include "database/app/fixedrowsdialog.h"

class QPushButton;

// "Отчеты": the order, names and hidden marks of the printed documents of an order
// (settings database, table CurrentReports). The order form offers the rows not hidden.
class FReportsPref : public brv::FixedRowsDialog
{
    Q_OBJECT
public:
    FReportsPref();

public slots:
    void SelectAll();
    void HideAll();

private:
    void markAll(const QString &hidden);
};
