#pragma once
#include "database/data/connections.h"
#include "database/prototypes/itemtables.h"

#include <QDialog>
#include <QList>
#include <QProcess>
#include <QStringList>
#include <QVector>

class MyModel;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QVBoxLayout;
class UniversalDelegate;

// "Состав подробно": the non-standard items of one order with one detail table that shows
// one of eight groups: the order's library parameters, or the current item's parameters,
// parts, size types, fittings, drawings, materials specification or costing. The checked
// items are calculated from here, and the editor is started on the current item.
class FCustomNSItemsFull : public QDialog
{
    Q_OBJECT
public:
    FCustomNSItemsFull(const QString &customId, const int &catalogId);
    ~FCustomNSItemsFull() override;

    MyModel *itemModel = nullptr;
    MyModel *tableModel = nullptr;
    UniversalDelegate *itemDelegate = nullptr;
    UniversalDelegate *tableDelegate = nullptr;
    int currentGroup = 1;
    QString customId;
    int catalogId = 0;
    QVector<int> calcTypeIds;
    brv::SqlBatch pendingSql;

    // Form.
    QPushButton *selectAll = nullptr;
    QPushButton *unselectAll = nullptr;
    QComboBox *selectCalcType = nullptr;
    QPushButton *runCalc = nullptr;
    QPushButton *Close = nullptr;
    QTableView *ElemTable = nullptr;
    QList<QPushButton *> groupButtons; // Sw1 .. Sw8
    QTableView *SomeTable = nullptr;
    QLabel *labPIC = nullptr;
    QLabel *svgDescr = nullptr;
    QLineEdit *svgPath = nullptr;
    QPushButton *someWork = nullptr;

    // Lists the items and makes the first one current with its group.
    void loadItemList();
    // Writes the edits of the item list and lists it again, the current item and the ticks kept.
    void saveItemList();
    void loadGroup(const int &previousGroup, const int &row);
    void saveGroup(const int &group, const int &row);
    // The key of the item in a row of the item list (-1: the current row).
    QString itemKey(int row = -1) const;
    // The item of a row of the item list (-1: the current row) as its tables are read and stored.
    brv::ItemTableOwner itemOwner(int row = -1) const;

public slots:
    void closeEvent(QCloseEvent *event) override;
    void groupSwUpdate();
    void cellChangedOfElemTable(QWidget *editor);
    void cellChangedOfSomeTable(QWidget *editor);
    void startCalc();
    void nextEditingOfElemTable(const QModelIndex &current, const QModelIndex &previous);
    void nextEditingOfSomeTable(const QModelIndex &current, const QModelIndex &previous);
    void nowEditingOfSameTable(const QString &text);
    void resizeEvent(QResizeEvent *event) override;
    void CheckAll();
    void UnCheckAll();
    void makeSomeWork();
    void afterRunSomeWork(int exitCode, QProcess::ExitStatus exitStatus);

private:
    void buildForm();
    void showPicturePanel(bool shown, bool drawingRow);
    void setChecks(int value);
    void setupGroup(int group);
    void listItems();
    // Drops the edits and lists the items again as stored; the current item and the ticks stay.
    void reloadItemList();

    QVBoxLayout *m_picturePanel = nullptr;
    QHBoxLayout *m_detailRow = nullptr;
    bool m_panelShown = false;
};
