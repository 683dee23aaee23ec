/*
 * Runs the order form: it shows one row of Customers with its goods and parameter tables, works
 * out the sums and writes changes back. The constructor builds the service lists and then calls
 * loadHeader, which fills the fields, keeps both what was read and what was shown, loads the
 * tables and connects the signals last. Saving goes through saveOrder: the parameter table, then
 * the goods, then saveHeader, which merges what other windows stored meanwhile. m_saveCancelled
 * stops the later parts of one save, and m_orderGone stops further saves once the order's row is
 * deleted. Closing is refused while an external editor runs on the order.
 */
#include "database/orders/fcustom.h"
#include "common/storednumber.h"

#include "common/childprograms.h"
#include "common/escapeclose.h"
#include "database/orders/fcustomcut.h"
#include "database/orders/fcustomrep.h"
#include "database/orders/fcustomslist.h"

#include "database/app/formregistry.h"
#include "database/data/connections.h"
#include "database/data/globals.h"
#include "database/data/guidelookups.h"
#include "database/data/money.h"
#include "database/data/orderfields.h"
#include "database/data/ordersaccess.h"
#include "database/data/rowsave.h"
#include "database/data/schemas.h"
#include "database/data/settingsaccess.h"
#include "database/prototypes/formplacement.h"
#include "tablekit/mymodel.h"
#include "tablekit/numberfields.h"
#include "tablekit/smallwidgets.h"
#include "tablekit/universaldelegate.h"

#include <QAbstractSpinBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTableView>

namespace {

// Script function that hands its first argument back as a string. Called without arguments it
// gives the text "undefined", because argument(0) is then the undefined value.
QScriptValue retres(QScriptContext *context, QScriptEngine *engine)
{
    return QScriptValue(engine, context->argument(0).toString());
}

// The row "Настроить стоимость..." that ends each service list.
QStandardItem *settingsRow()
{
    auto *item = new QStandardItem(QStringLiteral("Настроить стоимость..."));
    QFont italic;
    italic.setItalic(true);
    item->setFont(italic);
    item->setForeground(QBrush(Qt::darkGray));
    item->setSizeHint(QSize(1, 20));
    return item;
}

// QComboBox draws a row as a separator line when its accessible description is the word
// "separator". Having no flags keeps it from being chosen, but it still takes up a row number in
// the list.
QStandardItem *separatorRow()
{
    auto *item = new QStandardItem;
    item->setData(QStringLiteral("separator"), Qt::AccessibleDescriptionRole);
    item->setFlags(Qt::NoItemFlags);
    return item;
}

// A sum as the order row keeps it: the number itself, to the kopeck.
QVariant storedMoney(double amount)
{
    return brv::roundToKopecks(amount);
}

// A null value gives today. Text in another form than dd.MM.yyyy gives an invalid date, which
// QDateEdit::setDate ignores, so the field then keeps the date it already had.
QDate dateOrToday(const QVariant &value)
{
    if (value.isNull())
        return brv::today();
    return QDate::fromString(value.toString(), QStringLiteral("dd.MM.yyyy"));
}

} // namespace

// The service combos have to exist, with their object names, before loadHeader runs: it looks
// widgets up by name and leaves out of the form's fields any column whose widget it cannot find.
FCustom::FCustom(const QString &customId, const bool &isNew) : QDialog(nullptr), customId(customId), isNew(isNew)
{
    setupForm();
    setWindowFlags(windowFlags() | Qt::Window);
    brv::closeOnEscape(this);

    scriptEngine.globalObject().setProperty(QStringLiteral("retres"), scriptEngine.newFunction(retres));
    scriptEngine.evaluate(QStringLiteral("var A = 0.0; var B = 0.0; var C = 0.0; var D = 0.0; var E = 0.0; var Res = 0.0; "),
                          QString(), 1);

    buildServiceCombos();

    brv::placeInScreenCentre(this);
    if (brv::windowState(brv::WindowCustom) == Qt::WindowMaximized)
        setWindowState(Qt::WindowMaximized);

    // Layout items without a widget, such as spacers, return null from widget() and are skipped.
    for (int i = 0; i < grl1->count(); ++i) {
        if (QWidget *w = grl1->itemAt(i)->widget())
            w->hide();
    }

    loadHeader();
}

// The two table models are created without a parent, so the form deletes them itself. The null
// check covers a loadHeader that returned before creating them.
FCustom::~FCustom()
{
    // An editor still open on the order's project keeps running with the design it holds,
    // and nothing it does later reaches this form.
    brv::releaseChildPrograms(this);
    for (MyModel *model : {itemModel, paramModel}) {
        if (model) {
            model->clear();
            delete model;
        }
    }
}

// Builds the three service lists. For the delivery and assembly lists an order stores the row
// number (see fieldValue), so moving their rows changes what stored orders mean; the floor list is
// editable and is stored as its text.
void FCustom::buildServiceCombos()
{
    // Row numbers equal floors here: "нет" is row 0, floor 12 is row 12, floor 20 is row 20. The
    // separator and the settings row follow as rows 21 and 22.
    auto *floorModel = new QStandardItemModel(this);
    floorModel->appendRow(new QStandardItem(QStringLiteral("нет")));
    for (int floor = 1; floor <= 20; ++floor)
        floorModel->appendRow(new QStandardItem(QString::number(floor)));
    floorModel->appendRow(separatorRow());
    floorModel->appendRow(settingsRow());
    floorCombo = new CComboBox(this);
    floorCombo->setObjectName(QStringLiteral("floorCombo"));
    floorCombo->setModel(floorModel);
    floorCombo->setEditable(true);
    // The pointer is dereferenced unchecked, so the list of header fields must keep an entry named
    // "Floor"; its range and refusal text also guard what is typed into the combo.
    const brv::OrderHeaderField &floor = *brv::orderHeaderField(QStringLiteral("Floor"));
    brv::guardNumberEdit(floorCombo->lineEdit(), floor.refusalText(), floor.range);
    serviceGrid->addWidget(floorCombo, 0, 3);
    liftingFormulaText = brv::liftingFormula();

    deliveryModel = new QStandardItemModel(this);
    deliveryModel->appendRow(new QStandardItem(QStringLiteral("Доставка по области")));
    deliveryModel->appendRow(separatorRow());
    deliveryModel->appendRow(settingsRow());
    fillDeliveryCombo();
    deliveryCombo = new CComboBox(this);
    deliveryCombo->setObjectName(QStringLiteral("deliveryCombo"));
    deliveryCombo->setModel(deliveryModel);
    dummy->hide();
    serviceGrid->addWidget(deliveryCombo, 1, 3);

    assemblyModel = new QStandardItemModel(this);
    assemblyModel->appendRow(separatorRow());
    assemblyModel->appendRow(settingsRow());
    fillAssemblyCombo();
    assemblyCombo = new CComboBox(this);
    assemblyCombo->setObjectName(QStringLiteral("assemblyCombo"));
    assemblyCombo->setModel(assemblyModel);
    serviceGrid->addWidget(assemblyCombo, 0, 5);
}

// Fills the form from the database. The order of steps matters: the lists get their items before
// the stored values select among them, the snapshots are taken after the values are shown, and
// signals are connected at the very end.
void FCustom::loadHeader()
{
    const brv::CurrentStatus status = brv::currentStatusValues();
    {
        QSqlQuery query(QSqlDatabase::database(brv::settingsDbPath()));
        // A probe that the table can be read at all. When it fails the form stays without tables
        // and m_tablesReady is not set, so neither saveOrder nor closeEvent writes anything for
        // this order.
        if (!query.exec(QStringLiteral("SELECT 1 FROM Customers LIMIT 1;"))) {
            QMessageBox::warning(this, QStringLiteral("Ошибка"), QStringLiteral("Ошибка чтения информации о проекте."));
            return;
        }
    }
    // The fields the form shows and writes: every entered header column the orders database
    // holds (one it could not yet take keeps the widget's default and is not written).
    m_fields.clear();
    QStringList present = brv::presentHeaderColumns(QSqlDatabase::database(brv::settingsDbPath()), QString());
    if (present.size() < brv::orderHeaderFields().size()) {
        // A database that could not take the columns added since at the start (read-only or
        // busy then) is asked again, as silently.
        brv::completeOrdersDatabase(brv::settingsDbPath(), brv::ordersDbPath());
        present = brv::presentHeaderColumns(QSqlDatabase::database(brv::settingsDbPath()), QString());
    }
    // Pointers into the shared field list are kept, so that list must outlive the form unchanged.
    // Requiring a widget here lets the later loops over m_fields use findChild without checking
    // its result.
    for (const brv::OrderHeaderField &field : brv::orderHeaderFields()) {
        if (field.role == brv::OrderHeaderField::Entered && present.contains(field.name())
            && findChild<QWidget *>(field.widgetName()))
            m_fields << &field;
    }
    // The catalogue first, as the save has always named the fields.
    std::stable_partition(m_fields.begin(), m_fields.end(),
                          [](const brv::OrderHeaderField *f) { return f->name() == QLatin1String("CatalogID"); });
    // A missing row reads as all columns null.
    m_header = brv::FormRow(QStringLiteral("Customers"), {QStringLiteral("CustomID")}, {customId});
    m_header.read(brv::settingsDbPath(), headerColumns());

    // salonIds runs parallel to the rows of SalID: the key at position i belongs to row i. QMap
    // iterates in key order, so the salons appear by ascending key.
    const QMap<int, QString> salons = brv::salonItems();
    for (auto it = salons.constBegin(); it != salons.constEnd(); ++it) {
        SalID->addItem(it.value());
        salonIds << it.key();
    }
    Operator->addItems(brv::operatorNames());
    QString longest;
    // catalogIds is filled in step with the combo rows, and currentCatalog relies on the two
    // having the same order. The longest name is picked by its number of characters and only then
    // measured in pixels.
    const QList<IdName> catalogs = brv::catalogItems();
    for (const IdName &catalog : catalogs) {
        CatalogID->addItem(catalog.name);
        catalogIds << catalog.id;
        if (catalog.name.size() > longest.size())
            longest = catalog.name;
    }
    // A null column takes the new-order default where there is one, and this does not depend on
    // isNew: an older order with an empty Operator also opens with the current one. Null columns
    // without a default go through showHeaderValue, which shows today for a date and the first
    // catalogue for CatalogID.
    for (const brv::OrderHeaderField *field : qAsConst(m_fields)) {
        const QVariant value = m_header.value(field->name());
        if (!value.isNull() || !showNewOrderDefault(field->name(), status))
            showHeaderValue(field->name(), value);
    }
    // Only the drop-down list is widened, and only when the longest name plus 25 pixels does not
    // fit the box. With a box of 200 pixels, a name of 190 needs 215 and widens the list, while a
    // name of 170 needs 195 and does not.
    const int listWidth = QFontMetrics(CatalogID->font()).horizontalAdvance(longest) + 25;
    if (listWidth > CatalogID->width())
        CatalogID->view()->setFixedWidth(listWidth);

    // Two snapshots of the same fields: the displayed texts let isUntouchedOrder see whether
    // anything was edited, and the values as they would be written let saveHeader tell the user's
    // changes from the rest.
    m_loadedHeader = headerFields();
    m_headerShown = headerValues();
    sumItems = sumLongs = sumAccessories = sumAppliances = 0;
    assemblyCost = liftingCost = deliveryCost = 0;
    m_headerLoaded = true;

    itemModel = new MyModel;
    paramModel = new MyModel;
    // Column 0 is left out of the set of editable columns.
    for (int c = 1; c <= 23; ++c)
        itemModel->editableColumns.insert(c);
    tableSf1->setModel(itemModel);
    tableSf2->setModel(paramModel);
    itemDelegate = new UniversalDelegate(itemModel);
    paramDelegate = new UniversalDelegate(paramModel);
    tableSf1->setItemDelegate(itemDelegate);
    tableSf2->setItemDelegate(paramDelegate);
    m_tablesReady = true;

    loadParamTable(0);
    showPageButtons();
    loadItemTable(0);
    // Connected last, so that filling the boxes above, which changes the rate, the discount and
    // the distance, does not set off the recalculations or questions tied to those signals.
    makeConnections();
}

void FCustom::makeConnections()
{
    connect(itemDelegate, &UniversalDelegate::valueChanged, this, &FCustom::nowEditing);
    connect(exitButton, &QPushButton::clicked, this, &QWidget::close);
    for (QPushButton *b : {Swp1, Swp2})
        connect(b, &QPushButton::clicked, this, &FCustom::groupChangeModeUpdate);
    for (QPushButton *b : qAsConst(pageButtons))
        connect(b, &QPushButton::clicked, this, &FCustom::groupSwUpdate);
    connect(FunctionElem, &QPushButton::clicked, this, &FCustom::FunctionElemClicked);
    connect(itemDelegate, &QAbstractItemDelegate::closeEditor, this, [this](QWidget *w) { cellChangedOfSomeTable(w); });
    // activated fires only on a choice by the user, not on setCurrentIndex from code. Code that
    // changes a combo itself has to start the recalculation or reload too, as saveHeader does
    // after a merge. Typing a floor is caught separately through editTextChanged.
    connect(floorCombo, QOverload<int>::of(&QComboBox::activated), this, [this](int i) { selectFloor(i); });
    connect(floorCombo, &QComboBox::editTextChanged, this, &FCustom::recalcLifting);
    connect(deliveryCombo, QOverload<int>::of(&QComboBox::activated), this, &FCustom::recalcDelivery);
    connect(Obl, QOverload<int>::of(&QSpinBox::valueChanged), this, &FCustom::recalcDelivery);
    connect(assemblyCombo, QOverload<int>::of(&QComboBox::activated), this, &FCustom::recalcRigging);
    for (QDoubleSpinBox *box : {Curs, Discount})
        connect(box, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &FCustom::Pereshet);
    // Asked once the edit has ended, so that no question interrupts the focus passing on.
    for (brv::NumberBox *box : {Discount, PredSum})
        connect(box, &brv::NumberBox::committed, this, [this, box](double, double previous) {
            // The previous value is captured now, because by the time the queued call runs the box
            // holds only the new one. With this form as the context object, a call still waiting
            // when the form is destroyed is dropped.
            QMetaObject::invokeMethod(this, [this, box, previous]() { askAboutPrepayment(box, previous); },
                                      Qt::QueuedConnection);
        });
    connect(CatalogID, QOverload<int>::of(&QComboBox::activated), this, &FCustom::catalogUpdate);
    connect(runButton, &QPushButton::clicked, this, &FCustom::runBrelvik);
    connect(printButton, &QPushButton::clicked, this, &FCustom::printReports);
    connect(cutButton, &QPushButton::clicked, this, &FCustom::cutMaterials);
}

// Gives the key of the chosen catalogue. With nothing chosen it returns false and leaves catalogId
// as the caller set it, so callers that ignore the result must start from a sensible value.
bool FCustom::currentCatalog(int &catalogId) const
{
    const int row = CatalogID->currentIndex();
    if (row < 0 || row >= catalogIds.size())
        return false;
    catalogId = catalogIds.at(row);
    return true;
}

// Columns for each read of the order's row: the entered fields in the order of m_fields, then the
// sums. A save compares headerValues and sumValues with that row, so a column written there must
// be read here.
QStringList FCustom::headerColumns() const
{
    QStringList columns;
    for (const brv::OrderHeaderField *field : m_fields)
        columns << field->name();
    // The sums the form works out from the stored goods and the services (sumValues).
    for (const brv::OrderHeaderField &field : brv::orderHeaderFields()) {
        if (field.role == brv::OrderHeaderField::Sum)
            columns << field.name();
    }
    return columns;
}

// Returns true when it has set the field, and the caller then does not show the stored value. A
// salon key that is not in the list gives row -1, which leaves the salon box with no choice.
bool FCustom::showNewOrderDefault(const QString &field, const brv::CurrentStatus &status)
{
    // What an order whose row holds nothing there opens with: the operator, salon and rate at
    // work, no floor chosen, the distance of the nearest villages.
    if (field == QLatin1String("Saloon"))
        SalID->setCurrentIndex(salonIds.indexOf(status.salonId));
    else if (field == QLatin1String("Operator"))
        Operator->setCurrentIndex(status.operatorPlace);
    else if (field == QLatin1String("Curs"))
        Curs->setValue(status.rate);
    else if (field == QLatin1String("Floor"))
        floorCombo->setCurrentIndex(5);
    else if (field == QLatin1String("Obl"))
        Obl->setValue(50);
    else
        return false;
    return true;
}

// The counterpart of showHeaderValue: what is written here must be readable there, so the two have
// to change together.
QVariant FCustom::fieldValue(const QWidget *widget) const
{
    // A value as the form writes it: a number as its box stores it, a choice of the firm's
    // services by its place in the list, the catalogue by its key.
    if (widget == CatalogID) {
        int catalog = 0;
        // With no catalogue chosen the result is a null string and not "0", so the missing choice
        // stays distinguishable from a key.
        return currentCatalog(catalog) ? QVariant(QString::number(catalog)) : QVariant(QVariant::String);
    }
    // This test must come before the general spin box test, which a NumberBox also passes: there
    // the displayed text would be returned instead of the form the box stores.
    if (const auto *box = qobject_cast<const brv::NumberBox *>(widget))
        return box->storedText();
    // Date fields come through here too, since QDateEdit is a QAbstractSpinBox. Their display
    // format must therefore stay dd.MM.yyyy, the form that dateOrToday reads back.
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(widget))
        return spin->text();
    // An editable combo is stored as its text, a fixed one as its row number: the third row
    // becomes "2", and no choice becomes "-1".
    if (const auto *combo = qobject_cast<const QComboBox *>(widget))
        return combo->isEditable() ? combo->currentText() : QString::number(combo->currentIndex());
    if (const auto *edit = qobject_cast<const QLineEdit *>(widget))
        return edit->text();
    return QVariant();
}

// The text the user sees, not the stored form: for a fixed combo this is the item's text where
// fieldValue gives its row number. It serves the comparison in isUntouchedOrder and the data
// handed on by orderFormData.
QString FCustom::fieldText(const QWidget *widget)
{
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(widget))
        return spin->text();
    if (const auto *combo = qobject_cast<const QComboBox *>(widget))
        return combo->currentText();
    if (const auto *edit = qobject_cast<const QLineEdit *>(widget))
        return edit->text();
    return QString();
}

// The list follows the order of m_fields, so position i names the same field in two calls.
// saveHeader depends on this when it compares the current values with m_headerShown by position.
QList<QPair<QString, QVariant>> FCustom::headerValues() const
{
    QList<QPair<QString, QVariant>> values;
    for (const brv::OrderHeaderField *field : m_fields)
        values << qMakePair(field->name(), fieldValue(findChild<QWidget *>(field->widgetName())));
    return values;
}

// Takes the totals held in memory, so they must be recalculated before a save. The three services
// go into one column: assembly 1000, lifting 300 and delivery 250.50 are stored in PServis as
// 1550.50.
QList<QPair<QString, QVariant>> FCustom::sumValues() const
{
    return {
        {QStringLiteral("PServis"), storedMoney(assemblyCost + liftingCost + deliveryCost)},
        {QStringLiteral("PDidid"), storedMoney(sumItems)},
        {QStringLiteral("PLongs"), storedMoney(sumLongs)},
        {QStringLiteral("PAccess"), storedMoney(sumAccessories)},
        {QStringLiteral("PTexnics"), storedMoney(sumAppliances)},
    };
}

// Puts a stored value into the field's widget. A name that is unknown or has no widget changes
// nothing, and a number that cannot be read is shown as 0.
void FCustom::showHeaderValue(const QString &field, const QVariant &value)
{
    const brv::OrderHeaderField *header = brv::orderHeaderField(field);
    QWidget *widget = header ? findChild<QWidget *>(header->widgetName()) : nullptr;
    const auto whole = [&value] { return brv::storedIntOr(value, brv::kLeastInt, brv::kMostInt, 0); };
    if (widget == CatalogID) {
        // Null selects the first catalogue, or nothing when the list is empty. A key that is no
        // longer in the list gives -1, so the box shows no catalogue instead of a wrong one.
        CatalogID->setCurrentIndex(value.isNull() ? (catalogIds.isEmpty() ? -1 : 0) : catalogIds.indexOf(whole()));
    } else if (auto *date = qobject_cast<QDateEdit *>(widget)) {
        date->setDate(dateOrToday(value));
    } else if (auto *box = qobject_cast<brv::NumberBox *>(widget)) {
        box->setValue(brv::storedRealOr(value, -brv::kMostReal, brv::kMostReal, 0));
    } else if (auto *spin = qobject_cast<QSpinBox *>(widget)) {
        spin->setValue(whole());
    } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        if (combo->isEditable())
            combo->setEditText(value.toString());
        else
            combo->setCurrentIndex(whole());
    } else if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        edit->setText(value.toString());
    }
}

// Returns a function that words a stored value for messages, or an empty function for fields whose
// value needs no translation. The functions hold pointers to the form and its widgets, so they
// must not be kept longer than the form.
std::function<QString(const QVariant &)> FCustom::headerValueShown(const QString &field) const
{
    // A value as the form's field shows it: a number as its box writes it, a choice by its text.
    const brv::OrderHeaderField *header = brv::orderHeaderField(field);
    QWidget *widget = header ? findChild<QWidget *>(header->widgetName()) : nullptr;
    if (widget == CatalogID)
        return [this](const QVariant &value) {
            const int row = catalogIds.indexOf(brv::storedIntOr(value, brv::kLeastInt, brv::kMostInt, 0));
            return row >= 0 ? CatalogID->itemText(row) : value.toString();
        };
    if (auto *box = qobject_cast<brv::NumberBox *>(widget))
        return [box](const QVariant &value) {
            return brv::typedNumberText(brv::storedRealOr(value, -brv::kMostReal, brv::kMostReal, 0), box->decimals());
        };
    auto *combo = qobject_cast<QComboBox *>(widget);
    if (combo && !combo->isEditable())
        return [combo](const QVariant &value) {
            qint64 row = 0;
            // Only a whole number that is a row of the combo is turned into its text. With four
            // items, 2 gives the text of the third row, while 7 or 1.5 is shown as it is stored.
            const bool ok = brv::storedWhole(value, 0, combo->count() - 1, &row, brv::Fractions::Refused)
                            == brv::StoredNumber::Read;
            return ok ? combo->itemText(int(row)) : value.toString();
        };
    return {};
}

// Takes the table, key and name from an ordinary change of the row and strips the cells, which
// leaves a pure check that the row still exists.
brv::RowChange FCustom::orderGuard() const
{
    // A save of the goods needs the order's row. One deleted in another window took its goods,
    // designs and drawings along, which no window holds whole: it is not made anew, and the
    // save offers no keeping of the user's own.
    brv::RowChange guard = m_header.change(headerValues() + sumValues(), {}, orderName());
    guard.kind = brv::RowChange::Exists;
    guard.cells.clear();
    guard.wholeRow.clear();
    return guard;
}

// The name used for the order in messages: number 125 gives "проект №125", and an empty or blank
// number gives just "проект".
QString FCustom::orderName() const
{
    const QString number = CustNum->text().trimmed();
    return number.isEmpty() ? QStringLiteral("проект") : QStringLiteral("проект №%1").arg(number);
}

// Looks for the row only after the outcome TookOthers, the one case in which the user may have
// accepted its deletion. A query that fails counts as the order still being there. The answer
// stays in m_orderGone, which saveOrder checks after each part.
bool FCustom::orderIsGone(brv::SaveOutcome outcome)
{
    if (outcome != brv::SaveOutcome::TookOthers)
        return false;
    QSqlQuery query(QSqlDatabase::database(brv::settingsDbPath()));
    query.prepare(QStringLiteral("SELECT 1 FROM Customers WHERE CustomID = ?;"));
    query.addBindValue(customId);
    m_orderGone = query.exec() && !query.next();
    return m_orderGone;
}

// Saves the header by comparing four states: what was read (m_header), what the form then showed
// (m_headerShown), what the widgets hold now, and what the database holds now. Returns true when
// stored, and also when the order turned out to be deleted.
bool FCustom::saveHeader()
{
    // What another window saved meanwhile in a field this one did not change comes into the
    // form first, so that the services and sums are worked out from the merged order.
    brv::FormRow now(QStringLiteral("Customers"), {QStringLiteral("CustomID")}, {customId});
    now.read(brv::settingsDbPath(), headerColumns());
    const QList<QPair<QString, QVariant>> shown = headerValues();
    bool merged = false;
    bool catalogMerged = false;
    for (int i = 0; now.isThere() && i < shown.size(); ++i) {
        const QString &field = shown.at(i).first;
        const QVariant stored = now.value(field);
        // The user's edit is judged against what was shown, not what was read, since a null date
        // is shown as today without anyone changing it. If the discount was read as 5 and another
        // window stored 7, an untouched box takes 7; a box where the user typed 6 keeps it, and
        // the guarded save deals with the conflict.
        const bool mine = !brv::sameStoredValue(shown.at(i).second, m_headerShown.value(i).second);
        if (mine || brv::sameStoredValue(stored, m_header.value(field)))
            continue;
        showHeaderValue(field, stored);
        merged = true;
        catalogMerged = catalogMerged || field == QLatin1String("CatalogID");
    }
    if (merged) {
        // Setting the combo from code does not call catalogUpdate, so the tables that depend on
        // the catalogue are reloaded here.
        if (catalogMerged) {
            loadParamTable(0);
            loadItemTable(0);
        }
        recalcAll();
    }

    // Only the fields the user changed, each guarded by what the form read there; a new
    // order stores the defaults it opened with where its row holds nothing yet. The sums are
    // worked out anew and stored as they stand.
    const QList<QPair<QString, QVariant>> values = headerValues();
    QHash<QString, QString> captions;
    for (const brv::OrderHeaderField *field : qAsConst(m_fields))
        captions.insert(field->name(), field->captionText());
    brv::RowChange change = m_header.change(values + sumValues(), captions, orderName());
    QList<brv::ChangedCell> cells;
    for (const brv::ChangedCell &cell : qAsConst(change.cells)) {
        // Position of the cell among the entered fields, or -1 when the cell is one of the sums.
        const int i = [&] {
            for (int k = 0; k < values.size(); ++k) {
                if (values.at(k).first == cell.field)
                    return k;
            }
            return -1;
        }();
        if (i < 0) {
            brv::ChangedCell sum = cell;
            // A sum is compared with the row just read, so one that already matches is not
            // written. It goes unguarded because it is derived: another window's total is no user
            // decision to ask about.
            if (!brv::sameStoredValue(now.value(cell.field), cell.written)) {
                sum.guarded = false;
                cells << sum;
            }
            continue;
        }
        const bool mine = !brv::sameStoredValue(values.at(i).second, m_headerShown.value(i).second);
        // In a new order an untouched field such as Operator is still written while its column is
        // null, otherwise the default the user saw would not be stored.
        const bool filled = isNew && brv::sameStoredValue(cell.read, QVariant());
        // When the row was missing at loading, every entered field is written, changed or not.
        if (mine || filled || !m_header.isThere())
            cells << cell;
    }
    for (brv::ChangedCell &cell : cells)
        cell.shown = headerValueShown(cell.field);
    change.cells = cells;
    brv::RowSave save;
    // For a row that existed when read, the whole-row data is dropped and the existence check goes
    // ahead of the change, so that an order deleted in another window is not created again from
    // this form.
    if (m_header.isThere()) {
        change.wholeRow.clear();
        save.rows << orderGuard();
    }
    save.rows << change;
    const brv::SaveOutcome outcome = brv::saveRows(brv::settingsDbPath(), save, this, QStringLiteral("бланк проекта"));
    // The flag is only ever raised here; saveOrder clears it at its end, so a cancel in an earlier
    // part of the same save is kept.
    m_saveCancelled = m_saveCancelled || outcome == brv::SaveOutcome::Cancelled;
    if (!brv::stored(outcome))
        return false;
    if (orderIsGone(outcome))
        return true;
    // Reading again makes the stored row the new baseline. Without this the next save would
    // compare with outdated values and take this form's own changes for someone else's.
    m_header.read(brv::settingsDbPath(), headerColumns());
    if (outcome == brv::SaveOutcome::TookOthers) {
        // The fields the user gave up show what the other window stored.
        const QList<QPair<QString, QVariant>> written = headerValues();
        for (const auto &field : written) {
            if (!brv::sameStoredValue(field.second, m_header.value(field.first)))
                showHeaderValue(field.first, m_header.value(field.first));
        }
        recalcAll();
    }
    // Taken after the fields have been corrected, so that values accepted from the other window do
    // not count as the user's edits next time.
    m_headerShown = headerValues();
    return true;
}

// Saves the parameter table, the goods and the header in that order. True means there is nothing
// left to lose: everything was stored, there was nothing to save, or the order no longer exists.
// False means that the goods or the header were not stored.
bool FCustom::saveOrder(bool beforeExit)
{
    if (!m_tablesReady || m_orderGone)
        return true; // the header could not be read, or the order was let go: nothing to save
    // A number still being typed (the focus has not left its box) counts as the user sees it.
    brv::commitTypedNumbers(this);
    // «Отмена» to a question of one part of the save (the goods' save of recalcAll before it
    // too) goes back to editing with nothing more written: the parts after it are not asked
    // about again.
    saveParamTable(paramMode);
    // The short-circuit keeps a cancelled save from reaching the goods, and itemsSaved then
    // becomes false, so the caller sees an incomplete save.
    const bool itemsSaved = !m_saveCancelled && saveItemTable(itemPage);
    if (m_orderGone)
        return true;

    // A new order that has been saved is kept: discarding at close must not remove it.
    const bool headerSaved = !m_saveCancelled && saveHeader();
    if (headerSaved)
        isNew = false;
    if (m_orderGone)
        return true;

    // The order table was emptied by its save: it is read again wherever the form may stay
    // open, also when a save before closing failed and the user keeps the form.
    if (!beforeExit || !itemsSaved || !headerSaved)
        loadParamTable(0);
    // If the goods were not saved, their table is left as the user has it and is not reloaded.
    if (!beforeExit && itemsSaved)
        loadItemTable(0);
    // Cleared for the next attempt, which then asks its questions afresh.
    m_saveCancelled = false;
    return itemsSaved && headerSaved;
}

// Recalculates first, because the header save writes the totals held in memory.
void FCustom::ApplyChanges(bool beforeExit)
{
    recalcAll();
    saveOrder(beforeExit);
}

// Saves as before closing, so after a complete save the tables are not loaded again.
void FCustom::ApplyChanges()
{
    ApplyChanges(true);
}

// A process that is still starting also counts as running, since only the state NotRunning is let
// through.
bool FCustom::editorRunning() const
{
    for (const QProcess *process : m_editors) {
        if (process->state() != QProcess::NotRunning)
            return true;
    }
    return false;
}

// Returns true when closing must be refused, after telling the user why.
bool FCustom::refuseCloseWhileEditing()
{
    if (!editorRunning())
        return false;
    // Destroying the form would end the editor and lose the design: keep the form open.
    QMessageBox::information(this, QStringLiteral("Информация"),
                             QStringLiteral("Графический редактор работает с проектом этого заказа.\n"
                                            "Завершите работу в редакторе, затем закройте бланк проекта."));
    return true;
}

// accept() and reject() end here without passing through closeEvent, so the check for a running
// editor is needed in both places.
void FCustom::done(int result)
{
    if (refuseCloseWhileEditing())
        return;
    QDialog::done(result);
}

// A new order with no changes is discarded without a question, a changed new order asks whether to
// save, and an existing order is saved straight away. When the header could not be loaded, the
// form closes without saving.
void FCustom::closeEvent(QCloseEvent *event)
{
    if (refuseCloseWhileEditing()) {
        event->ignore();
        return;
    }
    brv::setWindowState(brv::WindowCustom, windowState());
    if (m_tablesReady) {
        const QMessageBox::StandardButton answer =
            isNew && isUntouchedOrder() ? QMessageBox::Discard
            : isNew ? QMessageBox::question(this, QStringLiteral("Сохранить?"), QStringLiteral("Сохранить проект?"),
                                          QMessageBox::Save | QMessageBox::Discard)
                  : QMessageBox::Save;
        if (answer == QMessageBox::Discard) {
            discardNewOrder();
        } else {
            recalcAll();
            // The question about closing comes only after an incomplete save, and its default
            // answer is No, so a stray Enter keeps the form and its unsaved edits open.
            if (!saveOrder(true)
                && QMessageBox::question(this, QStringLiteral("Сохранить?"),
                                         QStringLiteral("Проект сохранен не полностью.\nЗакрыть бланк проекта без "
                                                        "сохранения изменений?"),
                                         QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                       != QMessageBox::Yes) {
                event->ignore();
                return;
            }
        }
    }
    event->accept();
    QDialog::closeEvent(event);
}

QStringList FCustom::headerFields() const
{
    QStringList texts;
    for (const brv::OrderHeaderField *field : m_fields)
        texts << fieldText(findChild<QWidget *>(field->widgetName()));
    return texts;
}

// Decides whether a new order may be dropped on closing without asking. The checks go from memory
// to disk: header texts, unsaved table edits, the order's project file, then rows stored under its
// key.
bool FCustom::isUntouchedOrder() const
{
    // Any field changed from what the new order opened with counts, a prepayment or a
    // discount as much as a name.
    if (headerFields() != m_loadedHeader)
        return false;
    if (!pendingRowStatements.isEmpty() || itemModel->hasChanges(false) || paramModel->changed
        || paramModel->editCache != m_paramLoaded || QFile::exists(brv::custPrjPath() + customId + QStringLiteral(".xml")))
        return false;
    QSqlQuery query(QSqlDatabase::database(brv::settingsDbPath()));
    for (const char *table : {"CustomerItems", "CustomerNSItems", "CustomerLongs", "CustomerAccess", "CustomerTexnics",
                              "CustomerSpec", "CustomerModGr", "CustomerNsPars"}) {
        // A placeholder cannot stand for a table name, so the name is put into the text from the
        // fixed list above; the order key is bound as a value.
        query.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CustomID = ?;").arg(QLatin1String(table)));
        query.addBindValue(customId);
        // A failed query counts as touched, so in doubt the user is asked and the order is not
        // dropped unseen.
        if (!query.exec() || !query.next() || brv::StoredRow(query, table).wholeLong(0, 0, brv::kMostLong, 1) != 0)
            return false;
    }
    return true;
}

// Removes a new order completely: its files in the project folder, then its database rows. The
// file names are collected before anything is deleted.
void FCustom::discardNewOrder()
{
    const QStringList files = orderFiles(customId);
    for (const QString &file : files)
        QFile::remove(brv::custPrjPath() + file);
    brv::execSqlBatch(brv::orderDeleteSql(customId), brv::settingsDbPath());
}

// Runs when the user picks another catalogue. The parameters are reloaded for the current mode,
// but the goods are first saved and reloaded only if that succeeded, so a failed save leaves the
// edited table on screen.
void FCustom::catalogUpdate()
{
    loadParamTable(paramMode);
    if (saveItemTable(itemPage))
        loadItemTable(0);
}

void FCustom::printReports()
{
    FCustomRep *dialog = new FCustomRep(this);
    dialog->exec();
    dialog->deleteLater();
}

// The cutting form receives only the order's key and not the form's data, so the current edits are
// recalculated and saved before it is created. Saving with false reloads the tables, because this
// form stays open.
void FCustom::cutMaterials()
{
    recalcAll();
    saveOrder(false);
    FCustomCut *dialog = new FCustomCut(customId);
    // Read right after construction: the constructor has already looked for materials, and with
    // none found the dialog is not shown at all.
    if (dialog->materialsFound) {
        dialog->exec();
    } else {
        QMessageBox::information(
            this, QStringLiteral("Нет деталей для раскроя"),
            QStringLiteral("Для составления раскроя сохраните проект в Графическом редакторе (меню Мебель -> Проект -> "
                           "Сохранить) и затем нажмите кнопку \"Запуск расчета\" формы Состав подробно (в закладке "
                           "Нестандартных элементов)."),
            QMessageBox::Ok);
    }
    dialog->deleteLater();
}

void FCustom::runFirms(int page)
{
    brv::FormArguments arguments;
    arguments.page = page;
    brv::runForm(brv::formFirms(), arguments);
}

// Collects a snapshot from the widgets and the totals in memory, not from the database, so it
// includes edits that are not saved yet. The totals are those of the last recalculation.
brv::OrderFormData FCustom::orderFormData() const
{
    brv::OrderFormData data;
    data.customId = customId;
    data.custNum = CustNum->text();
    data.custDate = CustDate->text();
    data.customer = Customer->text();
    data.adress = Adress->text();
    data.telephone = Telephone->text();
    data.kod = Kod->text();
    data.custName = CustName->text();
    data.finalDate = FinalDate->text();
    data.salon = SalID->currentText();
    data.operatorName = Operator->currentText();
    data.floor = floorCombo->currentText();
    data.delivery = deliveryCombo->currentText();
    data.installation = assemblyCombo->currentText();
    data.predDate = PredDate->text();
    // The result is not needed: with no catalogue chosen, data.catalogId keeps its initial value.
    currentCatalog(data.catalogId);
    data.curs = Curs->value();
    data.discount = Discount->value();
    data.predSum = PredSum->value();
    data.pDidid = sumItems;
    data.pLongs = sumLongs;
    data.pAccess = sumAccessories;
    data.pTexnics = sumAppliances;
    data.deliveryCost = deliveryCost;
    data.liftingCost = liftingCost;
    data.installationCost = assemblyCost;
    // The same entered fields once more, keyed by column name and as displayed text, so a field of
    // m_fields is available here without a member of its own.
    for (const brv::OrderHeaderField *field : m_fields)
        data.header.insert(field->name(), fieldText(findChild<QWidget *>(field->widgetName())));
    return data;
}

