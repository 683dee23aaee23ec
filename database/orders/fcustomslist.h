#pragma once
#include "database/data/rowsave.h"

#include "database/data/connections.h"

#include <QDialog>
#include <QStringList>

class MyModel;
class QAction;
class QLabel;
class QPushButton;
class QTableView;
class UniversalDelegate;

// The files of an order in the orders projects folder, as names without the folder: the
// editor's project file, the first existing picture of each view (.jpg before .svg before
// .png) and the drawings of its items. Only files that exist are named.
QStringList orderFiles(const QString &customId);

// "Список проектов": every order of the orders database with its sums, the pictures of the
// current order, and the order operations: open, find, check, delete and copy. The cells
// edited in the list are written to their orders when the list closes, before a copy and
// before the edited order is opened. Orders travel between installations in ZIP archives
// (export and import).
class FCustomsList : public QDialog
{
    Q_OBJECT
public:
    FCustomsList();
    ~FCustomsList() override;

    QLabel *labPIC1 = nullptr;
    QLabel *labPIC2 = nullptr;
    QLabel *labPIC3 = nullptr;
    QPushButton *Open = nullptr;
    QPushButton *RunExp = nullptr;
    QPushButton *RunImp = nullptr;
    QPushButton *Copy = nullptr;
    QPushButton *Find = nullptr;
    QPushButton *Remove = nullptr;
    QPushButton *BAll = nullptr;
    QPushButton *BClear = nullptr;
    QPushButton *Close = nullptr;
    QTableView *tableView = nullptr;
    QAction *deleteAct = nullptr;
    QAction *findAct = nullptr;

    MyModel *model() const { return m_model; }
    // The keys of the checked orders, in list order.
    QStringList checkedOrderIds() const;
    // Writes the edited cells of the list to their orders; false when that failed (the edits
    // stay and are written by the next save).
    bool saveListEdits();
    void reloadOrdersList();

public slots:
    void openCustom();
    void SelectAll();
    void HideAll();
    void removeCustom();
    void updateImages();
    void copyCustoms();
    void findCustom();
    // Writes the checked orders with their files into a ZIP archive the user names.
    void expCustoms();
    // Loads every order of such an archive under new keys.
    void importCustoms();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    void loadList();
    void commitCurrentCell();
    void checkAll(int value);
    // Reads the rest of the list.
    void readWholeList();
    // The cells of a row the user changed, and their save (database/data/rowsave.h).
    brv::RowChange rowChange(int row) const;
    brv::SaveOutcome saveRows(const QList<int> &rows);
    QString cellText(int row, int column) const;

    MyModel *m_model = nullptr;
    UniversalDelegate *m_delegate = nullptr;
};
