#pragma once
#include "database/orders/orderimport.h"
#include "database/data/connections.h"
#include "tablekit/numberfields.h"
#include "database/data/rowsave.h"
#include "database/data/orderfields.h"
#include "database/data/settingsaccess.h"
#include "database/reports/orderform.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QModelIndex>
#include <QProcess>
#include <QScriptEngine>
#include <QStringList>
#include <QVector>

#include <functional>

class CComboBox;
class MyModel;
class QDateEdit;
class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStandardItemModel;
class QTableView;
class UniversalDelegate;

// The window of one order ("Бланк проекта"): header, services, the order table of
// modifications and parameters, the item area with its sums page, and the starts of the
// editor, the report choice and the cutting hand-over. Widgets carry their object names
// and are public so that the report choice and the reports can read them.
class FCustom : public QDialog, public brv::OrderForm
{
    Q_OBJECT
public:
    FCustom(const QString &customId, const bool &isNew);
    ~FCustom() override;

    QString customId;
    bool isNew = false;
    int itemPage = 1;
    int paramMode = 1;
    MyModel *itemModel = nullptr;
    MyModel *paramModel = nullptr;
    QList<int> salonIds;
    QList<int> catalogIds;
    UniversalDelegate *paramDelegate = nullptr;
    UniversalDelegate *itemDelegate = nullptr;
    brv::SqlBatch pendingRowStatements; // the INSERT and DELETE of rows added and dropped

    // Money in conventional units, each rounded to kopecks when it is calculated.
    double sumItems = 0;
    double sumLongs = 0;
    double sumAccessories = 0;
    double sumAppliances = 0;
    double assemblyCost = 0;
    double liftingCost = 0;
    double deliveryCost = 0;

    QScriptEngine scriptEngine;
    QString liftingFormulaText;
    QVector<double> deliveryPrices;
    double deliveryKmRate = 0;
    QStringList assemblyFormulas;
    // The keys of the firm's services in the lists' order: an order keeps its choice as the
    // place in the list.
    QStringList deliveryKeys;
    QStringList assemblyKeys;
    CComboBox *floorCombo = nullptr;
    CComboBox *deliveryCombo = nullptr;
    CComboBox *assemblyCombo = nullptr;
    QStandardItemModel *deliveryModel = nullptr;
    QStandardItemModel *assemblyModel = nullptr;

    // Form widgets.
    QLineEdit *CustNum = nullptr;
    QDateEdit *CustDate = nullptr;
    CComboBox *SalID = nullptr;
    CComboBox *Operator = nullptr;
    brv::NumberBox *Curs = nullptr;
    QLineEdit *CustName = nullptr;
    brv::NumberBox *Discount = nullptr;
    QLineEdit *Customer = nullptr;
    QLineEdit *Adress = nullptr;
    QLineEdit *Telephone = nullptr;
    QLineEdit *Kod = nullptr;
    QLabel *dummy = nullptr;
    brv::WholeNumberBox *Obl = nullptr;
    QGridLayout *serviceGrid = nullptr;
    QPushButton *Swp1 = nullptr;
    QPushButton *Swp2 = nullptr;
    QTableView *tableSf2 = nullptr;
    CComboBox *CatalogID = nullptr;
    QLineEdit *FinalDate = nullptr;
    QDateEdit *PredDate = nullptr;
    brv::NumberBox *PredSum = nullptr;
    QPushButton *runButton = nullptr;
    QPushButton *cutButton = nullptr;
    QPushButton *printButton = nullptr;
    QPushButton *exitButton = nullptr;
    QList<QPushButton *> pageButtons; // Sw1 .. Sw6
    QPushButton *FunctionElem = nullptr;
    QTableView *tableSf1 = nullptr;
    QGridLayout *grl1 = nullptr;

    // Sums.
    void calcItemsSum();
    void calcLongsSum();
    void calcAccessoriesSum();
    void calcAppliancesSum();
    void recalcAll();
    void calcServices(const char &which);
    void fillDeliveryCombo();
    void fillAssemblyCombo();
    void reloadServices();
    void showSums();

    // Tables.
    void loadParamTable(const int &previousMode);
    void saveParamTable(const int &mode);
    // What the order stores for a row of the order table (empty: nothing), and the row's change.
    QVariantList storedParamRow(int mode, int row) const;
    brv::RowChange paramRowChange(int mode, int row) const;
    // With 0 the page shown is read again and keeps its current cell.
    void loadItemTable(const int &previousPage);
    // False when the batch failed (reported): the page keeps its edits and queued rows.
    // Otherwise the page, when it is the one shown, is read again from the database.
    bool saveItemTable(const int &page);
    // The rows of the longs (page 3) or the appliances (page 5) the user changed: each kept
    // as a row of the order while the page shows a length or a count for it.
    QList<brv::RowChange> pieceRowChanges(int page) const;
    void recalcLongRow(const QModelIndex &index);
    void recalcAccessoryRow(const QModelIndex &index);
    void recalcApplianceRow(const QModelIndex &index);

    // False when something could not be stored (reported); the form keeps the edits.
    bool saveOrder(bool beforeExit);

    // The catalogue key of the current catalogue row; false when there is none.
    bool currentCatalog(int &catalogId) const;
    // Whether an editor started from this form still runs.
    bool editorRunning() const;

    // For a test that shows how a field is added: places the widgets of its own fields in the
    // header grid as the form is laid out (a field of the product's is laid out in setupForm).
    static std::function<void(FCustom *, QGridLayout *)> &addedFieldWidgets();

    // brv::OrderForm
    brv::OrderFormData orderFormData() const override;
    void calcWorkOrderCosts(double *manufacturing, double *assembly, double *lifting) override;

public slots:
    void ApplyChanges(bool beforeExit);
    void ApplyChanges();
    void closeEvent(QCloseEvent *event) override;
    void groupChangeModeUpdate();
    void groupSwUpdate();
    void FunctionElemClicked();
    void nowEditing(const QString &text);
    void cellChangedOfSomeTable(QWidget *editor);
    void Pereshet();
    void catalogUpdate();
    void runBrelvik();
    void printReports();
    void cutMaterials();
    void selectFloor(const int &aIndex);
    void recalcRigging();
    void recalcLifting();
    void recalcDelivery();
    void afterRunBrelvik(int exitCode, QProcess::ExitStatus exitStatus);

public:
    void done(int result) override;

private:
    void setupForm();
    void buildServiceCombos();
    void loadHeader();
    void makeConnections();
    void discardNewOrder();
    // A new order nothing was typed into, with no goods and no project: closing drops it.
    bool isUntouchedOrder() const;
    // The texts of every header and service field, to tell what the user changed.
    QStringList headerFields() const;
    // The stored header: the columns the form reads and writes, the values its fields would
    // write (as the form's own fields show them) and the sums it works out.
    QStringList headerColumns() const;
    QList<QPair<QString, QVariant>> headerValues() const;
    QList<QPair<QString, QVariant>> sumValues() const;
    // Each field's widget is the form's child named by its row (database/data/orderfields.h),
    // read and set by its kind: a line edit, a date, a number box, a choice by its text or by
    // its place, the catalogue by its key.
    void showHeaderValue(const QString &field, const QVariant &value);
    // What a new order (a row holding nothing in the field) shows; false: the field's own empty value.
    bool showNewOrderDefault(const QString &field, const brv::CurrentStatus &status);
    QVariant fieldValue(const QWidget *widget) const;
    static QString fieldText(const QWidget *widget);
    QString orderName() const;
    // The guard a save of the order's goods carries: the order's row must still be there.
    brv::RowChange orderGuard() const;
    std::function<QString(const QVariant &)> headerValueShown(const QString &field) const;
    // After a save that took another window's work: whether that was the order's deletion
    // (then the form writes nothing more and closes).
    bool orderIsGone(brv::SaveOutcome outcome);
    // The header's fields the user changed, after what another window changed meanwhile in
    // the others came into the form; false when nothing was written (said, or cancelled).
    bool saveHeader();
    // The check marks of the page buttons and the detail button of the page shown.
    void showPageButtons();
    // The caption of the detail button on a page; empty where the page has none.
    static QString functionElemCaption(int page);
    bool refuseCloseWhileEditing();
    // Takes the design the editor saved into the order, asking first where the order's own
    // edits would be replaced, and says when the items must be priced again.
    void importDesign(const QString &resultFile);
    bool askReplaceOrderEdits(const QList<brv::OrderEditLost> &lost);
    void runFirms(int page);
    // Evaluates "Res = formula; retres(Res);" after the environment; false on a script
    // error, with the error text.
    bool evaluateServiceFormula(const QString &formula, double &value, QString &error);
    void setFormulaEnvironment();
    // Asks whether to open the firm settings after a failed formula.
    bool askOpenSettings(const QString &text);
    int floorNumber() const;
    // A prepayment above what the order comes to (after a new prepayment or discount) is
    // asked about; No puts the box's previous value back.
    void askAboutPrepayment(brv::NumberBox *changed, double previous);
    // The sum a statement gives, rounded to kopecks; 0 without one.
    double sumQuery(const QString &sql) const;

    bool m_headerLoaded = false;
    bool m_tablesReady = false;
    int m_paramCatalogId = 0;       // the catalogue the order table was loaded for
    bool m_paramCatalogValid = false;
    QHash<QModelIndex, QString> m_paramLoaded; // the cells as loading filled them
    QList<QVariantList> m_paramStored;         // what the order stored for each row then
    QStringList m_loadedHeader;                // headerFields() as the order was opened
    QList<const brv::OrderHeaderField *> m_fields; // the header fields the form shows and writes
    brv::FormRow m_header{QStringLiteral("Customers")}; // the stored header as the form read it
    QList<QPair<QString, QVariant>> m_headerShown;      // headerValues() as the form showed it then
    bool m_orderGone = false; // deleted in another window, and the user let it go
    // The user answered a question of this save with «Отмена»: nothing more of it is written.
    bool m_saveCancelled = false;
    QList<QProcess *> m_editors;
};
