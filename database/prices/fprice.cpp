/*
 * Edits price rows together with the size rows of the current price, and changes what is listed by
 * running a new SELECT. The filters, the button that shows all rows and the report go through
 * saveAndList, which saves before it lists, because listing replaces the rows on screen. m_select
 * keeps the SELECT last listed, so the same rows can be loaded again. Each filter box has a list
 * of ids filled in the same order, which turns a position in the box into an id for the condition.
 * showColumns runs after a reload, a deletion or a change of row to put the column visibility
 * right.
 */
#include "database/prices/fprice.h"
#include "tablekit/windowfit.h"

#include "database/app/appresources.h"
#include "database/app/formplacement.h"
#include "database/app/formwidgets.h"
#include "database/app/referencedialog.h"
#include "database/data/globals.h"
#include "database/data/guidelookups.h"
#include "database/data/settingsaccess.h"
#include "database/prices/fcoversguide.h"
#include "database/prices/guideeditors.h"
#include "database/prices/priceformulas.h"
#include "database/app/tablerows.h"
#include "database/reports/pricelist.h"
#include "tablekit/ffinddialog.h"
#include "tablekit/mymodel.h"
#include "tablekit/universaldelegate.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace brv {

namespace {

// The order of the fields fixes the column numbers used in the window: PriceID is 0, Price is 6,
// N1 is 7 and S3 is 12. There is no closing semicolon, since priceSelect may put a condition
// before it.
const char *const kPriceColumns = "SELECT PriceID,ConstrID,MatID,MName,UnitsID,Articul,Price,N1,N2,N3,S1,S2,S3 FROM Price";
// Columns 7 to 12 are read but not named in updateFields, so the window shows them without writing
// them.
const int kFirstAddInfoColumn = 7;
const int kLastAddInfoColumn = 12;

// The condition must bring its own leading space, because the column text ends in the table name.
// Without a condition the result lists the whole table.
QString priceSelect(const QString &where = QString())
{
    return QString::fromLatin1(kPriceColumns) + where + QLatin1Char(';');
}

// Returns when the dialog is closed, so a caller can read changed data right after it. The dialog
// is created without a parent, so deleteLater is what frees it.
template<class Dialog>
void runGuide()
{
    auto *dialog = new Dialog;
    dialog->exec();
    dialog->deleteLater();
}

} // namespace

FPrice::FPrice()
{
    initBrvBaseResources();
    buildForm();
    setWindowFlag(Qt::Window);
    placeInScreenCentre(this);

    // Name and id are added in the same pass, so a position in the box and in constrIds stands for
    // the same purpose.
    for (const IdName &item : purposeItems()) {
        selectType->addItem(item.name);
        constrIds.append(item.id);
    }

    ReferenceTableSpec prices;
    prices.table = QStringLiteral("Price");
    prices.keyField = QStringLiteral("PriceID");
    prices.selectSql = priceSelect();
    prices.updateFields = QStringList{QStringLiteral("ConstrID"), QStringLiteral("MatID"), QStringLiteral("MName"),
                                      QStringLiteral("UnitsID"),  QStringLiteral("Articul"), QStringLiteral("Price")};
    prices.headers = {{0, QStringLiteral("ID")},      {1, QStringLiteral("Назначение")}, {2, QStringLiteral("Групп.имя")},
                      {3, QStringLiteral("Конкретно")}, {4, QStringLiteral("Ед.изм.")},   {5, QStringLiteral("Арт")},
                      {6, QStringLiteral("Цена (у.е.)")}};
    prices.editableColumns = {1, 2, 3, 4, 5, 6};
    // Columns 1, 2 and 4 hold ids, which the user picks by name from the lists given to the
    // delegate below.
    prices.editorKinds = {{1, EditorKind::Choice}, {2, EditorKind::Choice}, {4, EditorKind::Choice}, {6, EditorKind::Decimal4}};
    prices.alignment = {{6, 1}};
    prices.nameColumn = 3;

    ReferenceTableSpec sizes;
    sizes.table = QStringLiteral("PriceTr");
    sizes.keyField = QStringLiteral("PriceTrID");
    sizes.linkField = QStringLiteral("PriceID");
    sizes.selectSql = QStringLiteral("SELECT PriceTrID,PriceID,TpX,TpY,TpZ,Price FROM PriceTr WHERE PriceID='%1' ORDER BY TpX, TpY, TpZ;");
    sizes.updateFields = QStringList{QStringLiteral("TpX"), QStringLiteral("TpY"), QStringLiteral("TpZ"),
                                     QStringLiteral("Price")};
    sizes.headers = {{0, QStringLiteral("ID")},
                     {2, QStringLiteral("Т.р.X")},
                     {3, QStringLiteral("Т.р.Y")},
                     {4, QStringLiteral("Т.р.Z")},
                     {5, QStringLiteral("Цена (у.е.)")}};
    sizes.editableColumns = {2, 3, 4, 5};
    sizes.editorKinds = {{2, EditorKind::Integer}, {3, EditorKind::Integer}, {4, EditorKind::Integer}, {5, EditorKind::Decimal4}};
    sizes.alignment = {{5, 1}};
    // Column 1 is the key of the owning price: it is not shown, and it does not count as input
    // when a row is checked for being empty.
    sizes.hiddenColumns = {1};
    sizes.emptySkipColumns = {1};
    sizes.nameColumn = 2;

    // The delegate's lists come before the rows, so the columns are sized to the names.
    setupTables(prices, sizes, QStringLiteral("Были внесены изменения в прайс-листе.\nСохранить их?"), Price, PriceTr,
                Close, deletePriceAction, deletePriceTrAction);
    MyModel *model = masterTable()->model();
    model->columnWidths.insert(6, 70);
    model->columnWidths.insert(1, masterTable()->delegate()->setColumnItems(1, purposeItems()));
    fillMatTypes();
    fillUnits();
    // The first listing comes from the spec and not from listPrices, so m_select is set by hand.
    // Otherwise previewPrice would run an empty SELECT if no filter had been used yet.
    m_select = prices.selectSql;
    brv::fitColumnsToContents(Price);
    // addInfoHidden starts as false and is flipped here, so the window opens with the additional
    // columns hidden.
    ShowOrHideAddInfo();
    showColumns();

    // The sizes are shown again once a price row is deleted.
    disconnect(deletePriceAction, &QAction::triggered, this, &MasterDetailDialog::deleteMasterRow);
    // deletePriceRow calls the base's slot itself, so with both connected one click would run the
    // deletion twice.
    connect(deletePriceAction, &QAction::triggered, this, &FPrice::deletePriceRow);
    // After the base has shown the sizes of the new current row.
    connect(Price->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &FPrice::showColumns);

    for (QAction *action : {copyPriceAction, pastePriceAction, findPriceAction})
        Price->verticalHeader()->addAction(action);
    connect(BCovers, &QPushButton::clicked, this, &FPrice::setCovers);
    connect(BVes, &QPushButton::clicked, this, &FPrice::setVes);
    connect(BOthod, &QPushButton::clicked, this, &FPrice::setOthod);
    connect(ShowAll, &QPushButton::clicked, this, &FPrice::ShowAllPrice);
    connect(Print, &QPushButton::clicked, this, &FPrice::previewPrice);
    connect(copyPriceAction, &QAction::triggered, this, &FPrice::copyPriceRow);
    connect(findPriceAction, &QAction::triggered, this, &FPrice::findPrice);
    connect(pastePriceAction, &QAction::triggered, this, &FPrice::pastePriceRow);
    connect(ShowAddInfo, &QPushButton::clicked, this, &FPrice::ShowOrHideAddInfo);
    connect(BTypes, &QPushButton::clicked, this, &FPrice::showMatTypesDialog);
    connect(BUnits, &QPushButton::clicked, this, &FPrice::showUnitsDialog);
    // activated is sent for a choice made by the user and not when a box is filled in code, so
    // fillMatTypes can rebuild selectGrName without starting a save and a reload.
    connect(selectType, QOverload<int>::of(&QComboBox::activated), this, &FPrice::updateFilterWithType);
    connect(selectGrName, QOverload<int>::of(&QComboBox::activated), this, &FPrice::updateFilterWithGrName);
}

FPrice::~FPrice() = default;

void FPrice::buildForm()
{
    setFormLook(this, QStringLiteral("FPrice"), QStringLiteral("Прайс-лист расходных материалов"), QSize(800, 600));

    label_25 = namedLabel(QStringLiteral("label_25"), QStringLiteral("Фильтры:"), this);
    QFont bold = label_25->font();
    bold.setWeight(75);
    label_25->setFont(bold);
    label = namedLabel(QStringLiteral("label"), QStringLiteral("Назначение:"), this);
    selectType = new QComboBox(this);
    selectType->setObjectName(QStringLiteral("selectType"));
    label_2 = namedLabel(QStringLiteral("label_2"), QStringLiteral("Гр.имя:"), this);
    selectGrName = new QComboBox(this);
    selectGrName->setObjectName(QStringLiteral("selectGrName"));
    ShowAll = namedButton(QStringLiteral("ShowAll"), QStringLiteral("Показать все"), this);
    ShowAddInfo = namedButton(QStringLiteral("ShowAddInfo"), QStringLiteral("Доп.инф."), this);
    Print = namedButton(QStringLiteral("Print"), QStringLiteral("Печать"), this);
    Close = namedButton(QStringLiteral("Close"), QStringLiteral("Закрыть"), this, true);
    Close->setDefault(true);
    Price = new QTableView(this);
    Price->setObjectName(QStringLiteral("Price"));
    PriceTr = new QTableView(this);
    PriceTr->setObjectName(QStringLiteral("PriceTr"));
    PriceTr->setFixedHeight(150);
    BOthod = namedButton(QStringLiteral("BOthod"), QStringLiteral("Доп.для деталей"), this);
    BOthod->setMinimumWidth(180);
    BVes = namedButton(QStringLiteral("BVes"), QStringLiteral("Штуко-килограммы"), this);
    BCovers = namedButton(QStringLiteral("BCovers"), QStringLiteral("Обработка деталей"), this);
    BUnits = namedButton(QStringLiteral("BUnits"), QStringLiteral("Единицы измерения"), this);
    BTypes = namedButton(QStringLiteral("BTypes"), QStringLiteral("Типы материалов"), this);
    for (QTableView *view : {Price, PriceTr}) {
        stylePriceTable(view);
        // With this policy the actions added to the row header form its right-click menu.
        view->verticalHeader()->setContextMenuPolicy(Qt::ActionsContextMenu);
    }

    auto *filters = new QHBoxLayout;
    for (QWidget *widget : std::initializer_list<QWidget *>{label_25, label, selectType, label_2, selectGrName, ShowAll, ShowAddInfo})
        filters->addWidget(widget);
    filters->addStretch();
    filters->addWidget(Print);
    filters->addWidget(Close);
    auto *guides = new QVBoxLayout;
    guides->setSizeConstraint(QLayout::SetMinimumSize);
    guides->setContentsMargins(20, 0, 0, 0);
    for (QPushButton *button : {BOthod, BVes, BCovers, BUnits, BTypes})
        guides->addWidget(button);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(PriceTr);
    bottom->addLayout(guides);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(Price);
    layout->addLayout(bottom);

    deletePriceAction = namedAction(QStringLiteral("deletePriceAction"), QStringLiteral("&Удалить запись"), this);
    copyPriceAction = namedAction(QStringLiteral("copyPriceAction"), QStringLiteral("&Копировать запись"), this);
    pastePriceAction = namedAction(QStringLiteral("pastePriceAction"), QStringLiteral("&Вставить запись"), this);
    findPriceAction = namedAction(QStringLiteral("findPriceAction"), QStringLiteral("&Поиск"), this);
    findPriceAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+F")));
    findPriceAction->setShortcutContext(Qt::WindowShortcut);
    addAction(findPriceAction); // the shortcut acts anywhere in the window
    deletePriceTrAction = namedAction(QStringLiteral("deletePriceTrAction"), QStringLiteral("&Удалить запись"), this);
}

void FPrice::detailLoaded(ReferenceTable *table)
{
    table->model()->columnWidths.insert(5, 70);
}

// Neither spec asks for a visible key, so column 0 of both views is shown here. The loop includes
// both bounds, so six columns of the upper table follow addInfoHidden.
void FPrice::showColumns()
{
    Price->setColumnHidden(0, false);
    PriceTr->setColumnHidden(0, false);
    for (int column = kFirstAddInfoColumn; column <= kLastAddInfoColumn; ++column)
        Price->setColumnHidden(column, addInfoHidden);
}

// Reads the material types once and uses that one list for the filter box, matIds and the
// delegate, so the three agree. The box and matIds are cleared together: if old ids stayed in
// front, position 0 of the box would still lead to the old first id.
void FPrice::fillMatTypes()
{
    selectGrName->clear();
    matIds.clear();
    const QList<IdName> items = materialsItems();
    for (const IdName &item : items) {
        selectGrName->addItem(item.name);
        matIds.append(item.id);
    }
    masterTable()->model()->columnWidths.insert(2, masterTable()->delegate()->setColumnItems(2, items));
    Price->viewport()->update();
}

// The units have no filter box, so only the delegate's names and the width of column 4 are
// renewed.
void FPrice::fillUnits()
{
    masterTable()->model()->columnWidths.insert(4, masterTable()->delegate()->setColumnItems(4, unitsItems()));
    Price->viewport()->update();
}

// Records the SELECT as the current one, so it must be called only after a successful save. A
// switch that was refused then leaves m_select at the rows still on screen.
void FPrice::listPrices(const QString &select)
{
    m_select = select;
    listRows(masterTable(), Price, select);
    // No price row is current after the reload: the size table is empty until one is.
    nextRowOfView(QModelIndex(), QModelIndex());
    showColumns();
}

// An open editor holds text that the model has not received yet, so both views are committed
// before save. The reload comes last because it replaces the rows; a false result means that
// nothing was reloaded.
bool FPrice::saveAndList(const QString &select)
{
    commitOpenEditor(Price);
    commitOpenEditor(PriceTr);
    if (!save())
        return false; // the error was shown; the edits stay
    listPrices(select);
    return true;
}

void FPrice::ApplyChanges(const bool &closeForm)
{
    if (closeForm)
        MasterDetailDialog::ApplyChanges();
    else
        saveAndList(m_select);
}

// The prices are not listed again here, so unsaved edits stay in the table and only the type names
// are renewed.
void FPrice::showMatTypesDialog()
{
    runGuide<FMatTypes>();
    fillMatTypes();
}

void FPrice::showUnitsDialog()
{
    runGuide<FUnits>();
    fillUnits();
}

// The new SELECT carries this condition alone, so it replaces a filter by group name instead of
// narrowing it. If constrIds holds 3 and 7, index 1 gives ConstrID = '7'. An index outside the
// list, such as -1 for no choice, changes nothing.
void FPrice::updateFilterWithType(const int &index)
{
    if (index >= 0 && index < constrIds.size())
        saveAndList(priceSelect(QStringLiteral(" WHERE ConstrID = '%1'").arg(constrIds.at(index))));
}

void FPrice::updateFilterWithGrName(const int &index)
{
    if (index >= 0 && index < matIds.size())
        saveAndList(priceSelect(QStringLiteral(" WHERE MatID = '%1'").arg(matIds.at(index))));
}

void FPrice::ShowAllPrice()
{
    saveAndList(priceSelect());
}

void FPrice::ShowOrHideAddInfo()
{
    addInfoHidden = !addInfoHidden;
    showColumns();
}

void FPrice::copyPriceRow()
{
    copySelectedRows(Price);
}

void FPrice::pastePriceRow()
{
    pasteRows(masterTable(), Price);
}

void FPrice::deletePriceRow()
{
    deleteMasterRow();
    showColumns();
}

void FPrice::setOthod()
{
    runGuide<FOthod>();
}

void FPrice::setVes()
{
    runGuide<FFurnVes>();
}

void FPrice::setCovers()
{
    runGuide<FCoversGuide>();
}

// The report object is given no data by this window, so pending edits have to be stored before it
// starts. Passing m_select keeps the filtered list in place after the save.
void FPrice::previewPrice()
{
    if (!saveAndList(m_select))
        return; // the report would not show what the user sees
    RPriceList report;
    report.preview();
}

// Hands the dialog column 3, which is MName, and the current row, or 0 when no row is current. A
// hit goes to setCurrentIndex, so the found row becomes current as if it had been clicked, and its
// sizes are shown through the usual change of row.
void FPrice::findPrice()
{
    const QModelIndex current = Price->currentIndex();
    auto *find = new FFindDialog(masterTable()->model(), 3, current.isValid() ? current.row() : 0);
    connect(find, &FFindDialog::selectIndex, Price, &QTableView::setCurrentIndex);
    find->exec();
    find->deleteLater();
}

} // namespace brv
