#pragma once
#include "database/orders/ticklistdialog.h"

class FCustom;

// "Выбор отчетов для печати": the documents of CurrentReports with a tick each; prints the
// ticked ones of the open order one after the other and remembers the ticks.
class FCustomRep : public TickListDialog
{
    Q_OBJECT
public:
    explicit FCustomRep(FCustom *order);
    ~FCustomRep() override;

public slots:
    void startPrint();
    void closeEvent(QCloseEvent *event) override;

private:
    void printReport(const QString &name, const QString &title, bool &recalculated, bool &saved);

    FCustom *m_order;
};
