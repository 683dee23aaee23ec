#pragma once
#include <QDialog>

class MyModel;
class QPushButton;
class QSqlDatabase;
class QTableView;
class UniversalDelegate;

// An order dialog that lists rows with a tick each: "Все" and "Сброс" above the list tick
// or clear every row, the dialog's action button and "Закрыть" below it.
class TickListDialog : public QDialog
{
    Q_OBJECT
public:
    ~TickListDialog() override;

    QTableView *tableView = nullptr;

public slots:
    void SelectAll();
    void HideAll();

protected:
    TickListDialog(const QString &objectName, const QString &title, int width, int height, int tickColumn,
                   const char *actionName, const QString &actionText);

    // Lists the rows of the query with the tick column ("Выб.") and the name column;
    // the tick buttons work from then on.
    void showRows(const QString &sql, const QSqlDatabase &database, int nameColumn, const QString &nameHeader,
                  const QList<int> &hiddenColumns = {});
    // Deletes the model (before its database goes away).
    void releaseModel();

    QPushButton *actionButton = nullptr;
    MyModel *m_model = nullptr;

private:
    void setAllTicks(int value);

    int m_tickColumn;
    QPushButton *m_selectAll = nullptr;
    QPushButton *m_hideAll = nullptr;
    UniversalDelegate *m_delegate = nullptr;
};
