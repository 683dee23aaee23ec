#pragma once
#include "database/data/connections.h"
#include <QDialog>
#include <QDir>
#include <QTemporaryDir>
#include <QStringList>
#include <QVector>

class MyModel;
class UniversalDelegate;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QVBoxLayout;

// Tries the calculation of one prototype on the test item (the rows of the orders tables with
// CustomID 0 and CustomNSItemID 0): the order's library parameters and the item's parameters
// are edited, the calculation runs, and its parts, size types, fittings, drawings,
// specification and costing are shown, one table at a time, chosen by Sw1..Sw8.
class FTestProto : public QDialog
{
    Q_OBJECT
public:
    explicit FTestProto(const int &protoId);
    ~FTestProto() override;

    QLineEdit *Proto;
    QLineEdit *Price;
    QComboBox *selectCalcType;
    QPushButton *runCalc;
    QPushButton *Close;
    QPushButton *Sw1, *Sw2, *Sw3, *Sw4, *Sw5, *Sw6, *Sw7, *Sw8;
    QTableView *SomeTable;
    QPushButton *someWork; // no action in this dialog, so never shown
    QLabel *labPIC;

    int group() const { return currentGroup; }

public slots:
    void groupSwUpdate();
    void cellChangedOfSomeTable(QWidget *editor);
    void startCalc();
    void nowEdited(const QString &text);
    void nextEdited(const QModelIndex &current, const QModelIndex &previous);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildForm();
    void loadGroup(const int &previousGroup);
    void saveGroup(const int &group);
    void showPicturePanel(bool shown);

    MyModel *tableModel;
    UniversalDelegate *tableDelegate;
    int currentGroup = 1;
    int protoId;
    // The test item's drawings: a folder of this window's own, so two windows testing at
    // once never show each other's pictures; removed with the window.
    QTemporaryDir m_drawings{QDir::tempPath() + QStringLiteral("/brv-test-XXXXXX")};
    QVector<int> calcTypeIds;
    brv::SqlBatch pendingSql;
    QHBoxLayout *horizontalLayout_4 = nullptr;
    QVBoxLayout *verticalLayout_5 = nullptr;
    QWidget *picturePanel = nullptr;
};
