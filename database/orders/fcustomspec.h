#pragma once
#include "tablekit/numberfields.h"
#include "database/data/rowsave.h"
#include "database/data/connections.h"

#include <QDialog>
#include <QStringList>
#include <QVector>

#include <memory>

namespace brv {
class OwnerLock;
}

class MyModel;
class QAction;
class QComboBox;
class QDoubleSpinBox;
class QPushButton;
class QTableView;
class UniversalDelegate;

// "Спецификация по проекту": the consumables and other price-list materials of one order
// (CustomerSpec), either only the rows chosen for the order or the whole price list with
// the chosen counts filled in. The order's accessories are shown here as rows of purpose 5
// while the window is open and go back to the accessories when it closes or prints.
class FCustomSpec : public QDialog
{
    Q_OBJECT
public:
    explicit FCustomSpec(const QString &customId);
    ~FCustomSpec() override;
    // False when another window has this order's specification open (said already): this
    // one is not to be shown.
    bool sessionOpen() const;

    QString customId;
    bool allPricesMode = false;
    QComboBox *selectType = nullptr;
    QComboBox *selectGrName = nullptr;
    QPushButton *ShowAll = nullptr;
    QPushButton *ShowNeedOnly = nullptr;
    QPushButton *Print = nullptr;
    QPushButton *Close = nullptr;
    QTableView *Price = nullptr;
    brv::NumberBox *Summ = nullptr;
    QAction *deletePriceAction = nullptr;
    QAction *findPriceAction = nullptr;
    MyModel *model() const { return m_model; }
    UniversalDelegate *delegate() const { return m_delegate; }

public slots:
    void ApplyChanges();
    void closeEvent(QCloseEvent *event) override;
    void nextEditingOfPrice(const QString &text);
    void deletePriceRow();
    void updateFilterWithType(int index);
    void updateFilterWithGrName(int index);
    void loadCustomSpec();
    void ShowAllPrice();
    void cellChangedOfPriceTable(QWidget *editor);
    void previewCustomSpec();
    void findPrice();
    void reject() override;

private:
    void buildForm();
    QString chosenRowsSql(const QString &condition = QString()) const;
    QString wholeListSql(const QString &purpose = QString(), const QString &priceCondition = QString(),
                         const QString &orderCondition = QString()) const;
    void loadList(const QString &sql, bool save, bool resize);
    // The edits as a save (database/data/rowsave.h); the edits are given up.
    brv::RowSave changes();
    // The order's accessories as stored, in their order.
    brv::SqlStatement storedAccessories() const;
    void saveChanges();
    void copyAccessories();
    void returnAccessories();
    // The closing question and the return of the accessories, once however the window ends.
    void finishSession();
    void recalcRowSum(int row);
    void recalcTotal();
    QString cellText(int row, int column) const;

    MyModel *m_model = nullptr;
    UniversalDelegate *m_delegate = nullptr;
    brv::SqlBatch pendingRowStatements; // the INSERT and DELETE of rows added and dropped
    QVector<int> purposeIds;
    QVector<int> materialTypeIds;
    bool m_finished = false;
    // One general specification at a time works on an order (its opening copies the order's
    // accessories into it and its close gives them back): held while this window is open.
    std::unique_ptr<brv::OwnerLock> m_session;
    QByteArray m_accessories; // the accessories as the session found them (brv::rowsDigest)
};
