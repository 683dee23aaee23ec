#pragma once
#include <QDialog>
#include <QModelIndex>

class MyModel;
class QPushButton;
class QTableView;

// The program's folders (table CurrentPath of the settings database): a fixed list of rows
// whose paths are typed or picked in a file dialog with the "..." column.
class FPreferens : public QDialog
{
    Q_OBJECT
public:
    FPreferens();
    ~FPreferens() override;

    QTableView *tableView() const { return m_view; }
    MyModel *model() const { return m_model; }

public slots:
    void ApplyChanges(const bool &exit = false);
    void clickedAct(QModelIndex index);
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void loadTable();

    MyModel *m_model;
    QTableView *m_view;
    QPushButton *m_apply;
    QPushButton *m_close;
};
