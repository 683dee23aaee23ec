#pragma once
#include "database/app/referencedialog.h"

#include <QVector>

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace brv {

// The price list of appliances and components (table `TxPrice`): one row per model with its
// type, note, price and article, narrowed to one type by the filter, rows copied and pasted
// through the clipboard, and the button that opens the appliance types editor.
class FTxPrice : public ReferenceTableDialog
{
    Q_OBJECT
public:
    FTxPrice();
    ~FTxPrice() override;

    QLabel *label;
    QComboBox *selectType;
    QPushButton *ShowAll;
    QPushButton *setTypes;
    QPushButton *Close;
    QTableView *TxPrice;

    QAction *deletePriceAction;
    QAction *copyPriceAction;
    QAction *pastePriceAction;

    QVector<int> typeIds; // the TexID of each item of selectType

public slots:
    // Writes the changes, then lists the rows of the type at that index of selectType.
    void updateFilterWithType(int index);
    void ShowAllTxPrice();
    void copyPriceRow();
    void pastePriceRow();
    // Runs the appliance types editor, then offers its list again.
    void setTypesOfMat();

private:
    void buildForm();
    void fillTypes();
    // Saves what is pending; on success lists the rows of the SELECT given. A failed save
    // keeps the list and its edits.
    bool saveAndList(const QString &select);
};

} // namespace brv
