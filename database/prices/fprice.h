#pragma once
#include "database/app/masterdetaildialog.h"

#include <QVector>

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace brv {

// The material price list: the prices (table `Price`) with, below, the prices by size of the
// current price row (table `PriceTr`), the purpose and material type filters, copy and paste
// of price rows, find, and the buttons that open the neighbouring guides and the price list
// report.
class FPrice : public MasterDetailDialog
{
    Q_OBJECT
public:
    FPrice();
    ~FPrice() override;

    QLabel *label_25;
    QLabel *label;
    QComboBox *selectType;
    QLabel *label_2;
    QComboBox *selectGrName;
    QPushButton *ShowAll;
    QPushButton *ShowAddInfo;
    QPushButton *Print;
    QPushButton *Close;
    QTableView *Price;
    QTableView *PriceTr;
    QPushButton *BOthod;
    QPushButton *BVes;
    QPushButton *BCovers;
    QPushButton *BUnits;
    QPushButton *BTypes;

    QAction *deletePriceAction;
    QAction *copyPriceAction;
    QAction *pastePriceAction;
    QAction *findPriceAction;
    QAction *deletePriceTrAction;

    QVector<int> constrIds;
    QVector<int> matIds;
    bool addInfoHidden = false;

public slots:
    // Saves both tables; with closeForm false the list is loaded again instead of closing.
    void ApplyChanges(const bool &closeForm = true);
    void showMatTypesDialog();
    void showUnitsDialog();
    void updateFilterWithType(const int &index);
    void updateFilterWithGrName(const int &index);
    void ShowOrHideAddInfo();
    void copyPriceRow();
    void pastePriceRow();
    void deletePriceRow();
    void ShowAllPrice();
    void setOthod();
    void setVes();
    void setCovers();
    void previewPrice();
    void findPrice();

protected:
    void detailLoaded(ReferenceTable *table) override;

private:
    void buildForm();
    void fillMatTypes();
    void fillUnits();
    // Saves what is pending; on success lists the prices of the SELECT given.
    bool saveAndList(const QString &select);
    void listPrices(const QString &select);
    // The key column stays visible and the additional columns as the user chose.
    void showColumns();

    QString m_select;
};

} // namespace brv
