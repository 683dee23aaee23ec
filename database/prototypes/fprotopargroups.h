#pragma once
#include "database/app/masterdetaildialog.h"

#include <QVector>

class MyModel;
class QAction;
class QComboBox;
class QPushButton;
class QTableView;

// The group parameters: named value sets that prototype parameters share (table
// ProtoParGroups), with the values of the current group below (rows of ProtoParSubst owned
// by minus the group's key).
class FProtoParGroups : public brv::MasterDetailDialog
{
    Q_OBJECT
public:
    FProtoParGroups();
    ~FProtoParGroups() override;

    QTableView *Param;
    QTableView *ParamValues;
    QPushButton *AddFromPrice;
    QPushButton *NewNumber;
    QPushButton *Close;
    QAction *deleteParamAction;
    QAction *deleteParamValueAction;
    QAction *copyParamValueAction;
    QAction *pasteParamValueAction;

public slots:
    void copyParamValuesRow();
    void pasteParamValuesRow();
    // Adds materials of the price list to the values of the current group.
    void showAddFromPriceDialog();
    // Numbers the values by their texts in ascending order; a text that occurs again further
    // down gets 0 in its earlier rows.
    void CreateNumber();

protected:
    QString detailLinkKey(const QString &masterKey) const override { return QLatin1Char('-') + masterKey; }

private:
    void buildForm();
};

// Materials of the price list ticked and added as values of one group parameter; each press
// of "Добавить" stores the ticked ones at once.
class FParFromPrice : public QDialog
{
    Q_OBJECT
public:
    explicit FParFromPrice(const QString &groupId);
    ~FParFromPrice() override;

    QComboBox *selectType;
    QComboBox *selectGrName;
    QPushButton *ShowAll;
    QTableView *Price;
    QPushButton *Select;
    QPushButton *UnSelect;
    QPushButton *Insert;
    QPushButton *Close;

public slots:
    void ShowAllPrice();
    void updateFilterWithType(int index);
    void updateFilterWithGrName(int index);
    void SelectColumn();
    void UnSelectColumn();
    void InsertValuesIntoGrPars();

private:
    void buildForm();
    // Lists the prices of the condition (or all), every tick dropped.
    void listPrices(const QString &where = QString(), int id = 0);
    void tickAll(const QString &tick);

    QString m_groupId;
    QVector<int> m_purposeIds;
    QVector<int> m_materialIds;
    MyModel *m_model;
};
