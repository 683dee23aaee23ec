#pragma once
#include <QDialog>

class FCustom;
class MyModel;
class QTableView;
class UniversalDelegate;

// "Выбор отчетов для печати": the documents of CurrentReports with a tick each; prints the
// ticked ones of the open order one after the other and remembers the ticks.
class FCustomRep : public QDialog
{
    Q_OBJECT
public:
    explicit FCustomRep(FCustom *order);
    ~FCustomRep() override;

    QTableView *tableView = nullptr;

public slots:
    void SelectAll();
    void HideAll();
    void startPrint();
    void closeEvent(QCloseEvent *event) override;

private:
    void printReport(const QString &name, const QString &title, bool &recalculated, bool &saved);

    FCustom *m_order;
    MyModel *m_model = nullptr;
    UniversalDelegate *m_delegate = nullptr;
};
