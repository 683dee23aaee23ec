/*
 * Edits the materials of one order in a table and keeps the order's accessories there for as long
 * as the window holds the order's lock. The constructor takes the lock, copies the accessories
 * into CustomerSpec and reads a list into m_model. Edits wait in the model and in
 * pendingRowStatements until changes() turns them into one save, which runs before another list is
 * loaded, before printing and, unless the user discards the edits, at closing. finishSession()
 * then moves the accessories back and gives up the lock. That order matters: edits first,
 * accessories next, the lock last.
 */
#include "database/orders/fcustomspec.h"
#include "tablekit/windowfit.h"

#include "common/typednumber.h"

#include "common/ownerlock.h"
#include "common/prompts.h"

#include "database/app/formplacement.h"
#include "database/app/formwidgets.h"
#include "database/data/globals.h"
#include "database/data/guidelookups.h"
#include "database/data/ordersaccess.h"
#include "database/data/settingsaccess.h"
#include "database/data/textutils.h"
#include "database/reports/customspec.h"
#include "tablekit/ffinddialog.h"
#include "tablekit/numberfields.h"
#include "tablekit/mymodel.h"
#include "tablekit/rowchanges.h"
#include "tablekit/universaldelegate.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The connection goes by the path of the settings database. The false leaves it as it is: a closed
// connection is not opened here.
QSqlDatabase mainConnection()
{
    return QSqlDatabase::database(brv::settingsDbPath(), false);
}

// The columns of the order's materials table (CustomerSpec), in the order both of its statements
// select them.
enum SpecColumn {
    SpecKey,     // CustomSpecID: empty on a price row the order does not hold yet
    SpecOrder,   // CustomID
    SpecPurpose, // ConstrID
    SpecPriceId, // PriceID
    SpecVariant, // PriceTrID
    SpecName,    // MName
    SpecUnits,   // UnitsID
    SpecCount,   // Cnt
    SpecPrice,   // Price
    SpecSum      // Cnt*Price
};

// Cells are read by position through SpecColumn, so a column added or moved here has to change
// there and in wholeListSql() too. Summ is worked out by the query; recalcRowSum() keeps it
// current after an edit.
const char *const kSpecColumns = "CustomSpecID,CustomID,ConstrID,PriceID,PriceTrID,MName,UnitsID,Cnt,Price,(Cnt*Price) AS Summ";

// Accessories and rows without a purpose belong to the order's accessories.
const char *const kAccessoryRows = "(ConstrID = '5' OR ifnull(ConstrID, '') = '')";

// A size of a price variant in its name: 19, not the 19.0 a stored real number gives.
QString sizeText(const char *column)
{
    // A 19.5 differs from its integer cast, 19, and stays as stored. One arg() call fills every
    // %1, so the column name is given once.
    return QStringLiteral("(CASE WHEN PriceTr.%1 = CAST(PriceTr.%1 AS INTEGER) THEN CAST(CAST(PriceTr.%1 AS INTEGER) AS TEXT) "
                          "ELSE PriceTr.%1 END)")
        .arg(QLatin1String(column));
}

} // namespace

// toLongLong() gives 0 for a text that is no number, so what reaches the statements is digits, at
// most with a minus sign. The parameter has the member's name and hides it in the body:
// this->customId is the converted key, plain customId the text as it came.
FCustomSpec::FCustomSpec(const QString &customId)
    : QDialog(nullptr), customId(QString::number(customId.toLongLong())) // the key goes into statements
{
    buildForm();
    setWindowFlags(Qt::Window);
    brv::placeInScreenCentre(this);

    // The box and the id list grow together, so row i of selectType stands for purposeIds[i], and
    // row i of selectGrName for materialTypeIds[i]. The filter slots turn a chosen index into an
    // id on the strength of this.
    for (const IdName &purpose : brv::purposeItems()) {
        selectType->addItem(purpose.name);
        purposeIds << purpose.id;
    }
    for (const IdName &type : brv::materialsItems()) {
        selectGrName->addItem(type.name);
        materialTypeIds << type.id;
    }

    m_model = new MyModel;
    // The keys before SpecName are not for editing. SpecSum is inside the editable range, but the
    // editor kind it gets below is a read-only one.
    for (int c = SpecName; c <= SpecSum; ++c)
        m_model->editableColumns.insert(c);
    m_delegate = new UniversalDelegate(m_model);
    Price->setItemDelegate(m_delegate);
    m_model->columnWidths.insert(SpecUnits, m_delegate->setColumnItems(SpecUnits, brv::unitsItems()));
    m_delegate->columnKinds = {{SpecUnits, EditorKind::Choice},
                               {SpecCount, EditorKind::Real},
                               {SpecPrice, EditorKind::Money},
                               {SpecSum, EditorKind::ReadOnlyMoney}};
    Price->setModel(m_model);
    Price->verticalHeader()->addAction(deletePriceAction);
    Price->verticalHeader()->addAction(findPriceAction);
    Price->verticalHeader()->setContextMenuPolicy(Qt::ActionsContextMenu);

    // The lock comes before the first write to CustomerSpec. When it is not gained, the emptied
    // m_session makes sessionOpen() false, and m_finished keeps the closing from running
    // returnAccessories(), which would replace the order's accessories from rows this window never
    // copied.
    m_session = std::make_unique<brv::OwnerLock>(brv::orderSpecLockPath(this->customId));
    const brv::OwnerLock::Result taken = m_session->take(QStringLiteral("BrvBase"));
    if (taken == brv::OwnerLock::Unavailable) {
        // Unlocked, a second window could open on the order just as well.
        QMessageBox::warning(this, QStringLiteral("Спецификация по проекту"),
                             m_session->problem() + QStringLiteral("\nСпецификация проекта не открыта."));
        m_session.reset();
        m_finished = true;
    } else if (taken == brv::OwnerLock::Held) {
        // A second window would copy the accessories a second time, and the first to close
        // would give both copies back.
        const QString who = brv::OwnerLock::holderText(m_session->holder());
        QMessageBox::warning(this, QStringLiteral("Спецификация по проекту"),
                             QStringLiteral("Спецификация этого проекта уже открыта в другом окне%1.\nЗакройте её там и "
                                            "откройте снова.")
                                 .arg(who.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(who)));
        m_session.reset();
        m_finished = true; // nothing was copied, nothing goes back
    } else {
        // The copy must come before the load, or the first list would lack the accessories.
        brv::buildOrderSpec(this->customId);
        copyAccessories();
        loadCustomSpec();
    }

    const char *const headers[] = {"Материал", "Ед.изм.", "Кол.", "Цена (у.е.)", "Сумма (у.е.)"};
    // The headings cover the visible columns alone: headers[0] belongs to SpecName, column 5, and
    // headers[4] to SpecSum, column 9.
    for (int c = SpecName; c <= SpecSum; ++c)
        m_model->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(headers[c - SpecName]), Qt::EditRole);
    // Hidden columns stay in the model: changes() reads the key, the purpose and the price ids
    // from them.
    for (int c = SpecKey; c < SpecName; ++c)
        Price->hideColumn(c);
    brv::fitColumnsToContents(Price);

    connect(m_delegate, &UniversalDelegate::valueChanged, this, &FCustomSpec::nextEditingOfPrice);
    connect(ShowAll, &QPushButton::clicked, this, &FCustomSpec::ShowAllPrice);
    connect(ShowNeedOnly, &QPushButton::clicked, this, &FCustomSpec::loadCustomSpec);
    connect(deletePriceAction, &QAction::triggered, this, &FCustomSpec::deletePriceRow);
    connect(Close, &QPushButton::clicked, this, &FCustomSpec::ApplyChanges);
    // activated is sent when the user picks an entry, not when code sets the index, so filling the
    // two boxes loads no list.
    connect(selectType, QOverload<int>::of(&QComboBox::activated), this, &FCustomSpec::updateFilterWithType);
    connect(selectGrName, QOverload<int>::of(&QComboBox::activated), this, &FCustomSpec::updateFilterWithGrName);
    connect(Print, &QPushButton::clicked, this, &FCustomSpec::previewCustomSpec);
    connect(m_delegate, &QAbstractItemDelegate::closeEditor, this, &FCustomSpec::cellChangedOfPriceTable);
    connect(findPriceAction, &QAction::triggered, this, &FCustomSpec::findPrice);
}

// The lock object lives as long as the session: it is dropped when the lock cannot be taken and
// again in finishSession(), so this turns false after closing as well.
bool FCustomSpec::sessionOpen() const
{
    return m_session != nullptr;
}

// The accessories do not go back from here but from finishSession(), which closeEvent() and
// reject() call. A window with an open session therefore has to be closed before it is deleted.
FCustomSpec::~FCustomSpec()
{
    m_model->clear();
    delete m_model; // the delegate goes with it
}

void FCustomSpec::buildForm()
{
    brv::setFormLook(this, QStringLiteral("FCustomSpec"), QStringLiteral("Спецификация по проекту"), QSize(828, 600));
    deletePriceAction = brv::namedAction(QStringLiteral("deletePriceAction"), QStringLiteral("&Удалить запись"), this,
                                         QKeySequence(QStringLiteral("Del")));
    deletePriceAction->setStatusTip(QStringLiteral("Deletes the current Row"));
    findPriceAction = brv::namedAction(QStringLiteral("findPriceAction"), QStringLiteral("Поиск"), this,
                                       QKeySequence(QStringLiteral("Ctrl+F")));

    auto *top = new QVBoxLayout(this);
    top->setObjectName(QStringLiteral("verticalLayout"));
    auto *filters = new QHBoxLayout;
    filters->setObjectName(QStringLiteral("horizontalLayout"));
    filters->addWidget(brv::boldLabel(QStringLiteral("label_25"), QStringLiteral("Фильтры:"), this));
    filters->addWidget(brv::namedLabel(QStringLiteral("label"), QStringLiteral("Назначение:"), this));
    selectType = new QComboBox(this);
    selectType->setObjectName(QStringLiteral("selectType"));
    filters->addWidget(selectType);
    filters->addWidget(brv::namedLabel(QStringLiteral("label_2"), QStringLiteral("Гр.имя:"), this));
    selectGrName = new QComboBox(this);
    selectGrName->setObjectName(QStringLiteral("selectGrName"));
    filters->addWidget(selectGrName);
    ShowAll = brv::namedButton(QStringLiteral("ShowAll"), QStringLiteral("Показать все"), this);
    ShowNeedOnly = brv::namedButton(QStringLiteral("ShowNeedOnly"), QStringLiteral("Только выбранные"), this);
    brv::makeBold(ShowNeedOnly);
    // Both buttons start checked. Each loader takes an unchecked partner button as the sign that
    // its own list is already shown, so the first loadCustomSpec() needs ShowAll checked to go
    // ahead.
    for (QPushButton *b : {ShowAll, ShowNeedOnly}) {
        b->setCheckable(true);
        b->setChecked(true);
        filters->addWidget(b);
    }
    filters->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    Print = brv::namedButton(QStringLiteral("Print"), QStringLiteral("Печать"), this);
    filters->addWidget(Print);
    Close = brv::namedButton(QStringLiteral("Close"), QStringLiteral("Закрыть"), this, true);
    // Enter works as Close, and its slot ApplyChanges() saves without a question.
    Close->setDefault(true);
    filters->addWidget(Close);
    top->addLayout(filters);

    Price = new QTableView(this);
    Price->setObjectName(QStringLiteral("Price"));
    QPalette rows = Price->palette();
    // The colour is set for the three groups so that the stripes stay the same when the window
    // loses focus or is disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        rows.setColor(group, QPalette::AlternateBase, QColor(232, 232, 232));
    Price->setPalette(rows);
    // Editing starts as soon as a cell becomes current, not just on a double click, so counts can
    // be typed while moving from row to row.
    Price->setEditTriggers(QAbstractItemView::AllEditTriggers);
    Price->setAlternatingRowColors(true);
    Price->verticalHeader()->setDefaultSectionSize(20);
    top->addWidget(Price, 1);

    auto *bottom = new QHBoxLayout;
    bottom->setObjectName(QStringLiteral("horizontalLayout_2"));
    bottom->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    bottom->addWidget(brv::namedLabel(QStringLiteral("label_3"), QStringLiteral("Итого:"), this));
    // A large order must show its whole total, never a clamped one.
    Summ = new brv::NumberBox(QStringLiteral("Итого"), brv::NumberRange::real(0, 1e13, 2), this);
    Summ->setObjectName(QStringLiteral("Summ"));
    Summ->setFixedWidth(100);
    brv::makeBold(Summ);
    // The number comes from recalcTotal() and is not typed.
    Summ->setReadOnly(true);
    Summ->setButtonSymbols(QAbstractSpinBox::NoButtons);
    bottom->addWidget(Summ);
    top->addLayout(bottom);
}

// Gives the stored value as text, not the form shown on the screen. A NULL comes out as an empty
// text, which is how the callers recognise a row that has no key yet.
QString FCustomSpec::cellText(int row, int column) const
{
    return m_model->data(m_model->index(row, column), Qt::EditRole).toString();
}

// A condition takes the place of the Cnt > 0 test and is not added to it, so a filtered list also
// holds the order's rows of zero count. The texts go in by one arg() call: a percent sign inside
// the condition is not taken for a place to fill.
QString FCustomSpec::chosenRowsSql(const QString &condition) const
{
    if (condition.isEmpty()) {
        return QStringLiteral("SELECT %1 FROM CustomerSpec WHERE CustomID = '%2' AND Cnt > 0 ORDER BY ConstrID,MName")
            .arg(QLatin1String(kSpecColumns), customId);
    }
    return QStringLiteral("SELECT %1 FROM CustomerSpec WHERE CustomID = '%2' AND %3 ORDER BY ConstrID,MName")
        .arg(QLatin1String(kSpecColumns), customId, condition);
}

// A price row and the order's row of the same material are one group; the largest key is the
// order's (price rows have none), and the group's other values are taken from its row. The
// columns are those of kSpecColumns, in its order.
QString FCustomSpec::wholeListSql(const QString &purpose, const QString &priceCondition, const QString &orderCondition) const
{
    // The inner list puts price rows, with no key and count 0, together with the order's rows.
    // Sizes go into the name: TpX 19 alone gives "name L = 19", with TpY 5 "name 19x5", with TpZ 2
    // "name 19x5x2"; another mix leaves the plain name. A price of 0 in Price gives way to the
    // variant's. Name and price are part of the grouping, so an order row edited from 100 to 120
    // no longer meets its price row, and both are listed.
    return QStringLiteral(
               "SELECT MAX(CustomSpecID) AS CustomSpecID,'%1' AS CustomID,%2,PriceID,PriceTrID,MName,UnitsID,Cnt,Price,"
               "(Cnt*Price) AS Summ FROM (SELECT NULL AS CustomSpecID,Price.ConstrID, Price.PriceID, PriceTr.PriceTrID, case when IfNull(PriceTr.TpX,'') "
               "!= '' and IfNull(PriceTr.TpY,'') = '' and IfNull(PriceTr.TpZ,'') = '' then Price.MName || ' L = ' || "
               "%5TpX when IfNull(PriceTr.TpX,'') != '' and IfNull(PriceTr.TpY,'') != '' and IfNull(PriceTr.TpZ,'') = "
               "'' then Price.MName || ' ' || %5TpX || 'x' || %5TpY when IfNull(PriceTr.TpX,'') != '' and "
               "IfNull(PriceTr.TpY,'') != '' and IfNull(PriceTr.TpZ,'') != '' then Price.MName || ' ' || %5TpX || 'x' "
               "|| %5TpY || 'x' || %5TpZ else Price.MName end AS MName, Price.UnitsID, '0' AS Cnt, case when "
               "Price.Price==0 then PriceTr.Price else Price.Price end AS Price FROM (Price LEFT JOIN PriceTr ON "
               "Price.PriceID = PriceTr.PriceID) LEFT JOIN Materials ON Price.MatID = Materials.MaterialID%3 UNION ALL "
               "SELECT CustomSpecID,ConstrID,PriceID,PriceTrID,MName,UnitsID,Cnt,Price FROM CustomerSpec WHERE CustomID = "
               "'%1'%4) GROUP BY ConstrID, PriceID, MName, UnitsID, Price ORDER BY ConstrID,MName")
        .arg(customId, purpose.isEmpty() ? QStringLiteral("ConstrID") : QStringLiteral("'%1' AS ConstrID").arg(purpose),
             priceCondition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + priceCondition,
             orderCondition.isEmpty() ? QString() : QStringLiteral(" AND ") + orderCondition)
        .replace(QLatin1String("%5TpX"), sizeText("TpX"))
        .replace(QLatin1String("%5TpY"), sizeText("TpY"))
        .replace(QLatin1String("%5TpZ"), sizeText("TpZ"));
}

// Replaces the list by the result of a statement whose columns follow SpecColumn, and puts one
// blank row after it for typing a new material. That extra row is why the editing and deleting
// methods treat the last row apart.
void FCustomSpec::loadList(const QString &sql, bool save, bool resize)
{
    // The edits live in the model that clear() empties, so they are written first. The saved rows
    // are then there for the new query and for the MAX(CustomSpecID) that gives the next key.
    if (save)
        saveChanges();
    m_model->clear();
    m_model->setQuery(sql, mainConnection());
    m_model->loadNextId(QStringLiteral("SELECT MAX(CustomSpecID)+1 FROM CustomerSpec;"), mainConnection());
    m_model->appendRow();
    if (resize)
        brv::fitColumnsToContents(Price);
}

// A checkable button has already toggled when clicked arrives. If ShowNeedOnly is off, the whole
// list is on the screen and the click has just unchecked ShowAll: it is checked again and nothing
// is reloaded.
void FCustomSpec::ShowAllPrice()
{
    if (!ShowNeedOnly->isChecked()) {
        ShowAll->setChecked(true);
        return;
    }
    ShowNeedOnly->setChecked(false);
    loadList(wholeListSql(), true, true);
    recalcTotal();
    allPricesMode = true;
}

// Mirrors ShowAllPrice(), and the constructor calls it for the first list. loadList() saves before
// it queries, so a count just given in the whole list is found among the chosen rows here.
void FCustomSpec::loadCustomSpec()
{
    if (!ShowAll->isChecked()) {
        ShowNeedOnly->setChecked(true);
        return;
    }
    ShowAll->setChecked(false);
    loadList(chosenRowsSql(), true, false);
    recalcTotal();
    allPricesMode = false;
}

// The other box is not consulted: choosing a purpose replaces a filter by material type instead of
// narrowing it, and the reverse holds in updateFilterWithGrName().
void FCustomSpec::updateFilterWithType(int index)
{
    if (index < 0 || index >= purposeIds.size())
        return;
    const QString purpose = QString::number(purposeIds.at(index));
    // The whole list needs the condition twice, once for the price rows and once for the order's,
    // because the two halves of the statement reach the value differently. Left out of one half,
    // it would let rows of other purposes in from there.
    const QString sql = allPricesMode
                            ? wholeListSql(purpose, QStringLiteral("Price.ConstrID = '%1'").arg(purpose),
                                           QStringLiteral("ConstrID = '%1'").arg(purpose))
                            : chosenRowsSql(QStringLiteral("ConstrID = '%1'").arg(purpose));
    loadList(sql, true, false);
    recalcTotal();
}

void FCustomSpec::updateFilterWithGrName(int index)
{
    if (index < 0 || index >= materialTypeIds.size())
        return;
    const QString type = QString::number(materialTypeIds.at(index));
    // An order row is matched through its price entry. A row without a PriceID, such as a free
    // accessory, gives NULL here, which equals no type, so it drops out under this filter.
    const QString ofType =
        QStringLiteral("(SELECT MatID FROM Price WHERE Price.PriceID = CustomerSpec.PriceID) = '%1'").arg(type);
    const QString sql = allPricesMode ? wholeListSql(QString(), QStringLiteral("Price.MatID = '%1'").arg(type), ofType)
                                      : chosenRowsSql(ofType);
    loadList(sql, true, false);
    recalcTotal();
}

// Follows up an edit as the cell's editor closes. The rounding step belongs to the unit, so a
// changed unit rounds the count again; a changed price renews just the sums, and a changed name
// needs neither.
void FCustomSpec::cellChangedOfPriceTable(QWidget *editor)
{
    const QModelIndex current = TableDelegate::editedCell(editor);
    if (!current.isValid())
        return;
    const int r = current.row();
    const int c = current.column();
    if (c == SpecUnits || c == SpecCount) {
        const QString typed = cellText(r, SpecCount);
        // An empty count stays empty and is not turned into 0, though recalcRowSum() reckons with
        // it as 0.
        if (!typed.isEmpty()) {
            double count = typed.toDouble();
            brv::roundToStep(count, brv::unitsRounding(cellText(r, SpecUnits).toInt()));
            // Fifteen significant digits: a count reads as it was typed, without binary noise
            // and without digits dropped.
            const QString shown = brv::storedNumberText(count);
            if (shown != typed)
                m_model->setData(m_model->index(r, SpecCount), shown, Qt::EditRole);
        }
        Price->update(m_model->index(r, SpecCount));
        recalcRowSum(r);
    } else if (c == SpecPrice) {
        recalcRowSum(r);
    }
}

// A price of 12.5 and a count of 3 give 37.5; an empty text counts as 0. The product is for the
// screen: changes() leaves it out of the saved fields, and the queries work it out anew.
void FCustomSpec::recalcRowSum(int row)
{
    const double sum = cellText(row, SpecPrice).toDouble() * cellText(row, SpecCount).toDouble();
    m_model->setData(m_model->index(row, SpecSum), QString::number(sum, 'g', 15), Qt::EditRole);
    Price->update(m_model->index(row, SpecSum));
    recalcTotal();
}

// Adds up the rows the table holds now, so under a filter this is the total of the filtered rows.
// The blank last row has no count and adds nothing.
void FCustomSpec::recalcTotal()
{
    double total = 0;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (cellText(row, SpecCount).toDouble() != 0)
            total += cellText(row, SpecSum).toDouble();
    }
    Summ->setValue(total);
}

// Keeps one blank row at the end while the user types. With 5 rows, text in row 4 appends row 5
// and queues an INSERT for row 4. Emptying row 4 again, now with 6 rows, queues a DELETE for it
// and drops row 5, so row 4 is the blank one once more.
void FCustomSpec::nextEditingOfPrice(const QString &text)
{
    const QModelIndex current = Price->currentIndex();
    if (!current.isValid())
        return;
    const int r = current.row();
    const int n = m_model->rowCount();
    if (r + 1 == n && !text.isEmpty()) {
        m_model->appendRow();
        pendingRowStatements << brv::modelRowInsert(m_model, r, QStringLiteral("CustomerSpec"), QStringLiteral("CustomSpecID"));
    } else if (r + 2 == n && text.isEmpty()) {
        // The row is kept while it, or the blank row after it, holds anything else. The key and
        // the cell being emptied are left out of the test.
        if (m_model->rowHasData(n - 1, {SpecKey}) || m_model->rowHasData(r, {SpecKey, current.column()}))
            return;
        // The INSERT queued when the row was begun stays in the batch, and this DELETE has to come
        // after it to undo it.
        pendingRowStatements << brv::modelRowDelete(m_model, r, QStringLiteral("CustomerSpec"), QStringLiteral("CustomSpecID"));
        m_model->removeLastRow();
    }
}

// One selected cell is enough to take its row. The scan starts above the blank last row and asks
// once, at the first selected row it meets. The DELETE statements are queued for the next save and
// not run here.
void FCustomSpec::deletePriceRow()
{
    QItemSelectionModel *selection = Price->selectionModel();
    auto selected = [selection, this](int row) {
        for (int c = 0; c < m_model->columnCount(); ++c) {
            if (selection->isSelected(m_model->index(row, c)))
                return true;
        }
        return false;
    };
    QList<int> rows;
    for (int row = m_model->rowCount() - 2; row >= 0; --row) {
        if (!selected(row))
            continue;
        if (rows.isEmpty()
            && QMessageBox::question(this, QStringLiteral("Подтверждение"),
                                     QStringLiteral("Действительно хотите удалить выделенные строки?"),
                                     QMessageBox::Yes | QMessageBox::No)
                   != QMessageBox::Yes)
            return;
        rows << row; // from the bottom up
    }
    if (rows.isEmpty()) {
        QMessageBox::information(this, QStringLiteral("Информация"),
                                 QStringLiteral("Нет выделенных строк для удаления из базы данных."));
        return;
    }
    // Going from the bottom keeps the row numbers still to come valid: with row 7 removed, row 3
    // is still row 3. The DELETE is built before removeRow() takes its row away. A row without a
    // key is not stored for the order and just leaves the list.
    for (int row : qAsConst(rows)) {
        const QString key = cellText(row, SpecKey);
        if (!key.isEmpty())
            pendingRowStatements << brv::modelRowDelete(m_model, row, QStringLiteral("CustomerSpec"),
                                                        QStringLiteral("CustomSpecID"));
        m_model->removeRow(row);
        recalcTotal();
    }
}

// Sorts the edits into three parts: the queued INSERTs and DELETEs of rows, the changed cells of
// rows that have a key, and new rows chosen from the price list. The changed cells of a typed row
// need its queued INSERT to come first.
brv::RowSave FCustomSpec::changes()
{
    brv::RowSave save;
    if (m_model->hasChanges(false)) {
        save.before += pendingRowStatements;
        const QStringList fields{QStringLiteral("MName"), QStringLiteral("UnitsID"), QStringLiteral("Cnt"), QStringLiteral("Price")};
        for (int row : m_model->changedRows(false)) {
            const QString key = cellText(row, SpecKey);
            if (!key.isEmpty()) {
                // The cells the user changed, each where the row still holds what the list read.
                brv::RowChange change = brv::modelRowChange(m_model, row, QStringLiteral("CustomerSpec"),
                                                            QStringLiteral("CustomSpecID"), fields,
                                                            QStringLiteral("«%1»").arg(cellText(row, SpecName)));
                // A row that was not read by the query was typed here and has yet to get its
                // order's key. Without it neither list would find the row, as both select by
                // CustomID.
                if (!m_model->isReadRow(row))
                    change.cells << brv::ownCell(QStringLiteral("CustomID"), customId);
                if (!change.cells.isEmpty())
                    save.rows << change;
            } else if (cellText(row, SpecCount).toDouble() != 0) {
                // A price row has no key until the order holds it. It is stored once its count is
                // not 0; a name or price edited on a row of count 0 is not kept. The statement
                // names no CustomSpecID, which leaves the key to the database.
                save.after << brv::SqlStatement(
                    QStringLiteral("INSERT INTO CustomerSpec (CustomID, ConstrID, PriceID, PriceTrID, MName, UnitsID, Cnt, "
                                   "Price) VALUES (?, ?, ?, ?, ?, ?, ?, ?);"),
                    {customId, cellText(row, SpecPurpose), cellText(row, SpecPriceId), cellText(row, SpecVariant),
                     cellText(row, SpecName), cellText(row, SpecUnits), cellText(row, SpecCount), cellText(row, SpecPrice)});
            }
        }
    }
    pendingRowStatements.clear();
    m_model->editCache.clear();
    m_model->changed = false;
    return save;
}

// After this the callers either load the list again or close the window. That is needed: the rows
// just inserted still have no key in the model, so a further edit and save from the same list
// would insert them a second time.
void FCustomSpec::saveChanges()
{
    const brv::RowSave save = changes();
    if (!save.isEmpty())
        brv::saveRows(brv::settingsDbPath(), save, this, QStringLiteral("спецификацию заказа"));
}

void FCustomSpec::ApplyChanges()
{
    saveChanges();
    close();
}

// One statement serves both the digest taken at the start and the comparison at the end, so the
// two see the same columns. The sort by key keeps unchanged rows in the same sequence.
brv::SqlStatement FCustomSpec::storedAccessories() const
{
    return brv::SqlStatement(QStringLiteral("SELECT CustomAccessID, MName, UnitsID, Count, Price FROM CustomerAccess "
                                            "WHERE CustomID = ? ORDER BY CustomAccessID;"),
                             {customId});
}

void FCustomSpec::copyAccessories()
{
    // The accessories as they are now: what goes back at the end replaces them, unless
    // another window changed them meanwhile.
    m_accessories = brv::rowsDigest(mainConnection(), storedAccessories());
    // CustomerAccess.MName holds a free name or a price key. If it matches a PriceID, the copy
    // gets that key and the name from Price: MName 57 becomes PriceID 57 under the name of entry
    // 57. Otherwise PriceID is NULL and the name stays. returnAccessories() turns this round.
    brv::execSql(QStringLiteral("INSERT INTO CustomerSpec ( CustomID, ConstrID, PriceID, PriceTrID, MName, UnitsID, Cnt, "
                                "Price) SELECT CustomID, '5' AS ConstrID, (SELECT Price.PriceID FROM Price WHERE PriceID = "
                                "CustomerAccess.MName) AS PriceID, '' As PriceTrID, IfNull((SELECT Price.MName FROM Price "
                                "WHERE PriceID = CustomerAccess.MName),CustomerAccess.MName) AS MName,CustomerAccess.UnitsID, "
                                "CustomerAccess.Count AS Cnt, CustomerAccess.Price FROM CustomerAccess WHERE "
                                "CustomerAccess.CustomID = '%1' ")
                     .arg(customId),
                 brv::settingsDbPath());
}

void FCustomSpec::returnAccessories()
{
    // The accessories go back whole, where they are still as the session found them; the
    // session's copies leave the Спецификация window either way.
    brv::RowSave save;
    brv::WholeRows accessories;
    accessories.name = QStringLiteral("аксессуары проекта");
    accessories.select = storedAccessories();
    // This is the digest copyAccessories() took, against which the rows stored now are compared.
    accessories.read = m_accessories;
    // An accessory chosen from the price list goes back under its price key, as the order
    // form keeps it; a free one under its name.
    accessories.write = {
        brv::SqlStatement(QStringLiteral("DELETE FROM CustomerAccess WHERE CustomID = %1;").arg(customId)),
        brv::SqlStatement(QStringLiteral("INSERT INTO CustomerAccess(CustomID,MName,UnitsID,Count,Price) SELECT '%1', CASE "
                                         "WHEN ifnull(PriceID, '') <> '' THEN PriceID ELSE MName END, UnitsID, Cnt, Price "
                                         "FROM CustomerSpec WHERE CustomID = '%1' AND %2;")
                              .arg(customId, QLatin1String(kAccessoryRows)))};
    save.wholes << accessories;
    // The INSERT above reads the session's copies, so their removal belongs after it. Rows with an
    // empty purpose go too, since the same condition has made accessories of them.
    save.after << brv::SqlStatement(
        QStringLiteral("DELETE FROM CustomerSpec WHERE CustomID = %1 AND %2;").arg(customId, QLatin1String(kAccessoryRows)));
    brv::ConflictQuestion &question = save.question;
    question.text = [](const QStringList &) {
        return QStringLiteral("Пока была открыта общая спецификация, аксессуары этого проекта изменили и сохранили в "
                              "другом окне программы или на другом рабочем месте.");
    };
    question.informative = QStringLiteral("«Сохранить мои» — записать аксессуары так, как они в этой спецификации.\n"
                                          "«Взять сохранённые» — оставить аксессуары, сохранённые в другом окне; "
                                          "правки аксессуаров в этой спецификации отбросить.");
    question.cancel = brv::NoAnswer; // the Спецификация window is closing
    brv::saveRows(brv::settingsDbPath(), save, this);
}

void FCustomSpec::finishSession()
{
    if (m_finished)
        return;
    // Set before the question is asked, because the message box runs an event loop of its own. It
    // also stops a second pass: on a visible dialog QDialog::closeEvent() calls reject(), which
    // leads back here.
    m_finished = true;
    if (m_model->hasChanges(false)) {
        const auto answer = QMessageBox::question(this, QStringLiteral("Сохранить изменения?"),
                                                  QStringLiteral("Были внесены изменения в спецификацию заказа.\nСохранить их?"),
                                                  QMessageBox::Save | QMessageBox::Discard);
        if (answer == QMessageBox::Save)
            saveChanges();
    }
    // The accessories are taken from the CustomerSpec table, not from the model, so the edits must
    // be stored by now; after Discard they go back as last saved. Were the lock released earlier,
    // another window could copy them before they are back.
    returnAccessories();
    m_session.reset(); // the next window may open it
}

void FCustomSpec::closeEvent(QCloseEvent *event)
{
    finishSession();
    QDialog::closeEvent(event);
}

void FCustomSpec::reject()
{
    // Escape ends the window as closing it does: the accessories must go back.
    finishSession();
    QDialog::reject();
}

// Puts the accessories back into their own table before the report is made and copies them in
// again afterwards. The second copy also takes a new digest, which is needed because the return
// has written the CustomerAccess rows anew. The lock is held all the while.
void FCustomSpec::previewCustomSpec()
{
    saveChanges();
    returnAccessories();
    auto *report = new brv::RCustomSpec(customId);
    report->preview(QStringLiteral("Спецификация на расходные материалы"));
    delete report;
    copyAccessories();
    // Loaded without saving: the model still shows copies that returnAccessories() has removed,
    // under keys that are no longer in the table.
    if (allPricesMode)
        loadList(wholeListSql(), false, true);
    else
        loadList(chosenRowsSql(), false, false);
}

void FCustomSpec::findPrice()
{
    const QModelIndex current = Price->currentIndex();
    // The search starts at the current row, or at the top when there is none. The signal is
    // connected before exec(), which does not return until the dialog is closed.
    auto *dialog = new FFindDialog(m_model, SpecPriceId, current.isValid() ? current.row() : 0);
    connect(dialog, &FFindDialog::selectIndex, Price, &QTableView::setCurrentIndex);
    dialog->exec();
    dialog->deleteLater();
}
