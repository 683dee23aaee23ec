// The order table (modifications and parameters) and the page switch of the item area.
#include "database/orders/fcustom.h"
#include "common/storednumber.h"
#include "tablekit/windowfit.h"

#include "common/typednumber.h"
#include "database/orders/fcustomnsitems.h"
#include "database/orders/fcustomspec.h"
#include "database/orders/orderimport.h"

#include "database/app/referencetable.h"
#include "tablekit/rowchanges.h"

#include "database/data/connections.h"
#include "database/data/globals.h"
#include "database/data/guidelookups.h"
#include "database/data/ordersaccess.h"
#include "database/data/queryhelpers.h"
#include "database/data/textutils.h"
#include "tablekit/mymodel.h"
#include "tablekit/universaldelegate.h"

#include <QComboBox>
#include <QGridLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>

#include <optional>

namespace {

// An empty or NULL cell comes back as an empty string, so callers test isEmpty() and do not need
// the variant.
QString cellText(MyModel *model, int row, int column)
{
    return model->data(model->index(row, column), Qt::EditRole).toString();
}

// A cell as the text the tables have always stored: an empty cell is '', not NULL.
QVariant storedCell(MyModel *model, int row, int column)
{
    // A column past the last one counts as empty. This happens for the parameter rows: they are
    // saved with CB1 to CB10, but the table has one column for each processing type. With four
    // types the columns end at 6, so CB5 (column 7) is written as ''.
    const QString text = column < model->columnCount() ? cellText(model, row, column) : QString();
    // A null QString would be bound as NULL; the Latin-1 literal gives an empty string that is not
    // null.
    return text.isNull() ? QVariant(QLatin1String("")) : QVariant(text);
}

// Tells whether a stored key is still among the choices offered, so that a choice which has left
// the list can be replaced by a default.
bool hasId(const QList<IdName> &items, int id)
{
    for (const IdName &item : items) {
        if (item.id == id)
            return true;
    }
    return false;
}

} // namespace

// Slot of the two mode buttons. It works only through a signal, since the mode is taken from the
// sender; a direct call finds no button and returns.
void FCustom::groupChangeModeUpdate()
{
    QPushButton *button = qobject_cast<QPushButton *>(sender());
    if (!button)
        return;
    // A click on the button that is already down would release it. Checking it again before the
    // mode is compared keeps one of the two buttons pressed.
    button->setChecked(true);
    const int mode = button->objectName() == QLatin1String("Swp1") ? 1 : 2;
    if (mode == paramMode)
        return;
    const int old = paramMode;
    // The new mode is set before loading, because loadParamTable reads paramMode to choose what to
    // show. The old mode travels as the argument, since the rows still in the model belong to it.
    paramMode = mode;
    (old == 1 ? Swp1 : Swp2)->setChecked(false);
    loadParamTable(old);
}

// Fills the table for the current paramMode: 1 shows the modifications, another value the
// parameters. A previousMode other than 0 says that the model still holds edited rows of that
// mode, which are saved first; 0 loads without saving.
void FCustom::loadParamTable(const int &previousMode)
{
    if (!m_tablesReady)
        return;
    // The save must come before the catalogue is read again below. The modification rows are keyed
    // by m_paramCatalogId, which still names the catalogue they were loaded for; once overwritten,
    // they would be stored under the newly chosen one.
    if (previousMode != 0) {
        saveParamTable(previousMode);
        // The widths are kept by column number, and the same number means another column in the
        // other mode.
        paramModel->columnWidths.clear();
    }
    int catalog = 0;
    m_paramCatalogValid = currentCatalog(catalog);
    m_paramCatalogId = catalog;
    // Without a chosen catalogue the key is an empty text, and the saving code uses the same empty
    // text for CatalogID.
    const QString k = m_paramCatalogValid ? QString::number(catalog) : QString();
    const QSqlDatabase db = QSqlDatabase::database(brv::settingsDbPath());

    if (paramMode == 1) {
        // DISTINCT is needed because a catalogue can have several CatalogModifications rows for
        // one group, while the table shows one row for each group.
        paramModel->setQuery(
            QStringLiteral("SELECT DISTINCT CatalogModifications.CatalogItemsModeID,CatalogItemsMode.Name FROM "
                           "CatalogModifications INNER JOIN CatalogItemsMode ON CatalogModifications.CatalogItemsModeID = "
                           "CatalogItemsMode.CatalogItemsModeID WHERE CatalogID= '%1' ORDER BY CatalogItemsMode.SortMode;")
                .arg(k),
            db);
        // The query yields two columns, the hidden key (0) and the caption (1). Column 2 is added
        // by hand to hold the choice, so its value has to be put into each row by the loop below.
        paramModel->insertColumns(2, 1);
        paramModel->editableColumns.insert(2);
        paramModel->setHeaderData(1, Qt::Horizontal, QStringLiteral("Модификации"));
        paramModel->setHeaderData(2, Qt::Horizontal, QStringLiteral("Конкретно"));
        tableSf2->hideColumn(0);
        for (int row = 0; row < paramModel->rowCount(); ++row) {
            const QString group = cellText(paramModel, row, 0);
            // Each group has its own list of variants, so the list and the editor kind are set on
            // the cell and not on the column.
            const QList<IdName> variants = brv::catalogModificationItems(group, catalog);
            const QModelIndex cell = paramModel->index(row, 2);
            paramDelegate->cellKinds.insert(cell, EditorKind::Choice);
            paramModel->expandColumnWidth(2, paramDelegate->setCellValueList(cell, variants));
            // The stored choice of this catalogue only: another catalogue may share the group.
            const int stored = brv::storedIntOr(
                brv::detail::firstValue(brv::settingsDbPath(),
                                        QStringLiteral("SELECT ModVarID FROM CustomerModGr WHERE CustomID = ? "
                                                       "AND CatalogID = ? AND ModGrID = ?;"),
                                        {customId, k, group}),
                brv::kLeastInt, brv::kMostInt, 0);
            // A stored variant that is no longer offered gives way to the first one. With variants
            // 3 and 7, a stored 7 stays 7 and a stored 9 becomes 3. A group without variants
            // leaves its cell empty.
            if (!variants.isEmpty())
                paramModel->setData(cell, hasId(variants, stored) ? stored : variants.first().id);
        }
    } else {
        // The parameters come from the prototype library of the chosen catalogue, so two
        // catalogues with the same library show the same rows. Their stored values are looked up
        // by order and parameter, without the catalogue.
        paramModel->setQuery(QStringLiteral("SELECT ProtoLibParamID,Name FROM ProtoLibParam WHERE ProtoLibID = (SELECT "
                                            "PrototypeLibraryID FROM Catalogs WHERE CatalogID = '%1') ORDER BY Sort")
                                 .arg(k),
                             db);
        paramModel->insertColumns(2, 1);
        paramModel->editableColumns.insert(2);
        paramModel->setHeaderData(1, Qt::Horizontal, QStringLiteral("Параметр"));
        paramModel->setHeaderData(2, Qt::Horizontal, QStringLiteral("Значение"));
        for (int row = 0; row < paramModel->rowCount(); ++row) {
            const int parameter = cellText(paramModel, row, 0).toInt();
            const QList<IdName> materials = brv::paramPriceItems(parameter);
            const QModelIndex cell = paramModel->index(row, 2);
            paramDelegate->cellKinds.insert(cell, EditorKind::Choice);
            paramModel->expandColumnWidth(2, paramDelegate->setCellValueList(cell, materials));
            const QString stored = brv::orderParamPriceId(customId, parameter);
            // Unlike a modification, a stored price is shown even if the list no longer offers it.
            // The first material is the default just for a parameter with nothing stored.
            if (!stored.isEmpty())
                paramModel->setData(cell, stored);
            else if (!materials.isEmpty())
                paramModel->setData(cell, materials.first().id);
        }
        const QList<IdName> types = brv::processingTypeItems();
        // Type number k, counted from 1 in list order, is stored in field CBk and shown in column
        // k + 2: the first type is CB1 in column 3, the second CB2 in column 4. This k hides the
        // catalogue text of the same name for the length of the loop.
        for (int k = 1; k <= types.size(); ++k) {
            const int c = k + 2;
            const IdName &type = types.at(k - 1);
            paramModel->insertColumns(c, 1);
            // The choices for a processing type are the same in each row, so they belong to the
            // column, whereas the materials in column 2 belong to single cells.
            paramDelegate->columnKinds.insert(c, EditorKind::Choice);
            paramModel->columnWidths.insert(
                c, paramDelegate->setColumnItems(c, brv::processingBaseItems(QString::number(type.id))));
            paramModel->editableColumns.insert(c);
            paramModel->setHeaderData(c, Qt::Horizontal, type.name);
            for (int row = 0; row < paramModel->rowCount(); ++row) {
                const QString stored = brv::orderParamField(customId, cellText(paramModel, row, 0).toInt(),
                                                            QStringLiteral("CB%1").arg(k));
                // Processing has no default: a field with nothing stored leaves the cell empty.
                if (!stored.isEmpty())
                    paramModel->setData(paramModel->index(row, c), stored);
            }
        }
        tableSf2->hideColumn(0);
    }
    // What loading put into the cells is no edit of the user's; what the order stores for
    // each row is kept to guard the save with.
    paramModel->changed = false;
    // This copy must be taken after the last setData above. A later cell counts as typed when it
    // differs from the copy, so a default put in afterwards would look like an edit of the user's.
    m_paramLoaded = paramModel->editCache;
    // One entry for each row, in row order, because paramRowChange finds the stored values by row
    // number. An empty entry marks a row the order does not store yet.
    m_paramStored.clear();
    for (int row = 0; row < paramModel->rowCount(); ++row)
        m_paramStored << storedParamRow(paramMode, row);
    brv::fitColumnsToContents(tableSf2);
}

namespace {

// The order table's stored columns: the key of the row's table, then the cells written.
const char *const kModificationFields[] = {"ModVarID"};
// The order is binding: entry i is shown in column 2 + i and is value i of what storedParamRow
// reads. CB3 is entry 3, so it sits in column 5 and is the fourth value of the SELECT.
const char *const kParameterFields[] = {"PriceID", "CB1", "CB2", "CB3", "CB4", "CB5", "CB6", "CB7", "CB8", "CB9", "CB10"};

// A stored key of a choice cell as a question shows it: by the name its list gives it.
std::function<QString(const QVariant &)> choiceShown(const QList<IdName> &items)
{
    // The list is captured by copy, because the function is kept in the changed cell and is called
    // after the caller's list is gone. Keys are compared as text, since a value may arrive as a
    // number or as a string; one that is not in the list is shown as it is.
    return [items](const QVariant &value) {
        for (const IdName &item : items) {
            if (QString::number(item.id) == value.toString())
                return item.name;
        }
        return value.toString();
    };
}

} // namespace

// Describes one table row as a change to store. A row the order already has brings just the cells
// the user altered, so it may come back without cells, and saveParamTable then leaves it out. A
// row not stored yet brings its full set of fields.
brv::RowChange FCustom::paramRowChange(int mode, int row) const
{
    brv::RowChange change;
    if (mode == 1) {
        // The rows belong to the catalogue the table was loaded for, whatever is chosen now.
        change.table = QStringLiteral("CustomerModGr");
        change.keyFields = QStringList{"CustomID", "CatalogID", "ModGrID"};
        change.keyValues = {customId, m_paramCatalogValid ? QString::number(m_paramCatalogId) : QString(),
                            storedCell(paramModel, row, 0)};
    } else {
        change.table = QStringLiteral("CustomerNsPars");
        change.keyFields = QStringList{"CustomID", "PLParID"};
        change.keyValues = {customId, storedCell(paramModel, row, 0)};
    }
    change.rowName = QStringLiteral("«%1»").arg(cellText(paramModel, row, 1));
    // A row without an entry yields an empty list here, which is read below as not stored yet.
    const QVariantList stored = m_paramStored.value(row);
    // A modification has one stored field, a parameter eleven: the price and CB1 to CB10.
    const int count = mode == 1 ? 1 : 11;
    bool rowTyped = false;
    for (int i = 0; i < count; ++i) {
        const int column = 2 + i;
        brv::ChangedCell cell;
        cell.field = QLatin1String(mode == 1 ? kModificationFields[i] : kParameterFields[i]);
        // With fewer than ten processing types the last CB fields have no column and thus no
        // header, so the field name serves as the caption.
        cell.caption = column < paramModel->columnCount() ? paramModel->headerData(column, Qt::Horizontal).toString()
                                                          : cell.field;
        cell.read = stored.value(i);
        cell.written = storedCell(paramModel, row, column);
        const QModelIndex index = paramModel->index(row, column);
        // The cell's own list goes first, because column 2 keeps its lists by cell; the processing
        // columns have none there and fall back to the list of the column.
        QList<IdName> choices = paramDelegate->cellValueList(index);
        if (choices.isEmpty())
            choices = paramDelegate->columnItems.value(column);
        if (!choices.isEmpty())
            cell.shown = choiceShown(choices);
        // The present text is compared with the text at loading, not with the database. A cell
        // changed and then set back is therefore not typed, and a default that replaced an
        // outdated stored choice is not written to a stored row by itself.
        const bool typed = column < paramModel->columnCount()
                           && m_paramLoaded.value(index) != paramModel->data(index, Qt::EditRole).toString();
        rowTyped = rowTyped || typed;
        if (stored.isEmpty() || typed)
            change.cells << cell;
    }
    // A row the order does not store yet is stored as shown, its defaults too; one that
    // another window stored meanwhile is theirs unless the user changed it here.
    change.kind = stored.isEmpty() ? brv::RowChange::Insert : brv::RowChange::Update;
    // Marks a row that holds nothing but defaults. One typed cell is enough to make it a row the
    // user asked for.
    change.optional = stored.isEmpty() && !rowTyped;
    return change;
}

// Reads what the order stores for the row now, in the order of the field tables above. An empty
// list means there is no such row; a stored row whose fields are NULL still gives a list with one
// entry for each field.
QVariantList FCustom::storedParamRow(int mode, int row) const
{
    QSqlQuery query(QSqlDatabase::database(brv::settingsDbPath()));
    if (mode == 1) {
        query.prepare(QStringLiteral("SELECT ModVarID FROM CustomerModGr WHERE CustomID = ? AND CatalogID = ? AND ModGrID = ?;"));
        query.addBindValue(customId);
        // The catalogue is the one the rows were loaded for, as in paramRowChange, so that the
        // value read and the key written speak of the same row.
        query.addBindValue(m_paramCatalogValid ? QString::number(m_paramCatalogId) : QString());
        query.addBindValue(storedCell(paramModel, row, 0));
    } else {
        // These columns must stay in the order of kParameterFields, because the values are matched
        // to the fields by position.
        query.prepare(QStringLiteral("SELECT PriceID,CB1,CB2,CB3,CB4,CB5,CB6,CB7,CB8,CB9,CB10 FROM CustomerNsPars WHERE "
                                     "CustomID = ? AND PLParID = ?;"));
        query.addBindValue(customId);
        query.addBindValue(storedCell(paramModel, row, 0));
    }
    QVariantList values;
    if (query.exec() && query.next()) {
        for (int i = 0; i < query.record().count(); ++i)
            values << query.value(i);
    }
    return values;
}

// Stores the rows in the model and then empties it. The mode must be that of the loaded rows:
// during a switch paramMode already names the next one. The table has to be loaded again before it
// can be used.
void FCustom::saveParamTable(const int &mode)
{
    if (!m_tablesReady)
        return;
    // Two signs of an edit are accepted, the model's flag and a difference from the copy taken at
    // loading. Once the order is gone nothing is written, but the model is still emptied below.
    if (!m_orderGone && (paramModel->changed || paramModel->editCache != m_paramLoaded)) {
        // The rows the user changed, each only in its changed cells; the rows the order does
        // not store yet are stored as shown. The cells may hold what an imported archive
        // stored: every value is bound.
        brv::RowSave save;
        for (int row = 0; row < paramModel->rowCount(); ++row) {
            const brv::RowChange change = paramRowChange(mode, row);
            if (!change.cells.isEmpty())
                save.rows << change;
        }
        if (!save.rows.isEmpty()) {
            // The guard of the order goes in front of the rows, and only when there is something
            // to store, so that a table without changes causes no write.
            save.rows.prepend(orderGuard());
            const brv::SaveOutcome outcome = brv::saveRows(brv::settingsDbPath(), save, this, QStringLiteral("бланк проекта"));
            // The flag collects: a save that succeeds later does not take back an earlier
            // cancellation.
            m_saveCancelled = m_saveCancelled || outcome == brv::SaveOutcome::Cancelled;
            orderIsGone(outcome);
        }
    }
    // This part runs whatever the outcome of the save, unlike in saveItemTable, which keeps the
    // edits after a failure.
    paramModel->editCache.clear();
    paramModel->changed = false;
    paramModel->clear();
    // The editor kinds and lists are tied to cells and columns of the rows just dropped, and would
    // otherwise apply to the next rows at the same places.
    paramDelegate->clearSettings();
    m_paramLoaded.clear();
    m_paramStored.clear();
}

namespace {

// The columns of the item pages as their statements select them. The articles (page 1) and
// the non-standard items (page 2) share theirs from the name on.
enum ItemColumn { ItemKey, ItemName = 4, ItemTop, ItemScheme, ItemCount, ItemPrice, ItemSum };
// The first columns differ from page to page: column 1 is the visible sort number of an article,
// but the hidden order key of a non-standard item.
enum ArticleColumn { ArticleSort = 1, ArticleId, ArticleVariant };
enum NonStandardColumn { NonStandardOrder = 1, NonStandardSort, NonStandardProto };
// The accessories have a layout of their own, so the Item constants do not fit page 4: its name is
// in column 2, not 4.
enum AccessoryColumn { AccessoryKey, AccessoryOrder, AccessoryName, AccessoryUnits, AccessoryCount, AccessoryPrice, AccessorySum };
// Past the shown columns of the longs (page 3) and the appliances (page 5): what the order
// stores of the row, to tell the user's changes by (hidden).
const int kLongStoredKey = 24;
// The query of page 5 selects seven shown columns, 0 to 6, then the stored key (7), the stored
// price (8) and the stored count (9). A column added before them has to move this number.
const int kApplianceStoredKey = 7;

bool hiddenOnPage(int page, int column)
{
    if (column == 0)
        return true;
    // Column 1 holds CustomID on both pages; AccessoryOrder has the same value, so one constant
    // serves for the two.
    if (column == NonStandardOrder && (page == 2 || page == 4))
        return true;
    return (page == 3 && column >= kLongStoredKey) || (page == 5 && column >= kApplianceStoredKey);
}

// The pages of the item area that keep a trailing row: their table, key and statements.
struct RowPage
{
    const char *table;
    const char *key;
    // nowEditing uses this set to decide whether a row is empty enough to be dropped.
    QSet<int> ignored; // columns that do not count as the row's content
};

// Gives null for pages 3, 5 and 6, whose rows the user can neither add nor drop; callers use that
// as the test for a trailing row. The objects are static, so the pointer stays valid after the
// call.
const RowPage *rowPage(int page)
{
    // The sum columns, and on page 1 the name and "Верх" that follow the article, are
    // worked out from other cells: a row whose typed cells are empty can be dropped even
    // though they show a 0 sum or the article's name.
    static const RowPage items{"CustomerItems",
                               "CustomItemsID",
                               {ItemKey, ArticleSort, ArticleId, ArticleVariant, ItemName, ItemTop, ItemCount, ItemSum}};
    static const RowPage nonStandard{"CustomerNSItems",
                                     "CustomNSItemID",
                                     {ItemKey, NonStandardOrder, NonStandardProto, ItemTop, ItemScheme, ItemSum}};
    static const RowPage accessories{"CustomerAccess", "CustomAccessID", {AccessoryKey, AccessoryOrder, AccessoryUnits, AccessorySum}};
    switch (page) {
    case 1:
        return &items;
    case 2:
        return &nonStandard;
    case 4:
        return &accessories;
    default:
        return nullptr;
    }
}

// The N1..N15 piece lengths of a long item; the query's columns 9 to 23.
QString longPieceQuery()
{
    // The first arg() puts the number into both N%1 marks, since it replaces the lowest marker.
    // The second replaces %2 by the literal text %1, which leaves a place for the order's key. For
    // i = 2 the result reads N2 with CustomID = '%1', and itemPageQuery fills in the order.
    QStringList pieces;
    for (int i = 1; i <= 15; ++i)
        pieces << QStringLiteral("(SELECT N%1 FROM CustomerLongs WHERE CustomID = '%2' AND CustomerLongs.LongID = "
                                 "Longs.LongID) AS N%1")
                      .arg(i)
                      .arg(QStringLiteral("%1"));
    return pieces.join(QLatin1Char(','));
}

// Builds the SELECT of a page. The positions of its columns are used by number in the enums, in
// pageColumns and in the recalculations, so a column cannot be inserted or moved here alone. Page
// 6 has no table and gets an empty text.
QString itemPageQuery(int page, const QString &k, const QString &customId)
{
    switch (page) {
    case 1:
        // A row saved without an article (page 2: without a prototype) belongs to no
        // catalogue: it is listed with every catalogue so that it can be seen, completed or
        // dropped, and it counts in the items sum.
        return QStringLiteral("SELECT CustomerItems.CustomItemsID,CustomerItems.ItemSort,CustomerItems.CatalogItemID, "
                              "CustomerItems.SymID, CatalogItems.ItemName, CatalogItems.Top, ToSheme, Cnt, Price, "
                              "(Price*Cnt) AS SUMM FROM CustomerItems LEFT JOIN CatalogItems ON "
                              "CustomerItems.CatalogItemID = CatalogItems.CatalogItemsID WHERE "
                              "(CatalogItems.CatalogID='%1' OR IfNull(CustomerItems.CatalogItemID,'') = '') AND "
                              "CustomerItems.CustomID='%2' ORDER BY Top, ItemSort;")
            .arg(k, customId);
    case 2:
        // An item is listed in three cases: its prototype belongs to the library of the chosen
        // catalogue, its prototype belongs to a shared library, or it has no prototype.
        return QStringLiteral("SELECT CustomNSItemID,CustomID,ItemSort,ProtoID,ItemName,Top,ToSheme,Cnt,Price,(Cnt*Price) AS "
                              "Sm FROM CustomerNSItems WHERE ((SELECT "
                              "Catalogs.PrototypeLibraryID FROM Catalogs WHERE Catalogs.CatalogID='%1') = (SELECT "
                              "ProtoLib.ProtoLibID FROM ProtoLib WHERE (ProtoLib.ProtoLibName = (SELECT "
                              "Proto.ProtoLibName FROM Proto WHERE Proto.ProtoID = CustomerNSItems.ProtoID))) OR "
                              "CustomerNSItems.ProtoID IN (SELECT ProtoID FROM Proto WHERE ProtoLibName IN (SELECT "
                              "ProtoLibName FROM ProtoLib WHERE Share = '1')) OR IfNull(CustomerNSItems.ProtoID,'') = '') "
                              "AND CustomID='%2' ORDER BY ItemSort;")
            .arg(k, customId);
    case 3:
        // Lists every long, whether the order has it or not; what the order stores comes from
        // subqueries and is NULL when there is none. The columns selected as '' are filled by
        // recalcLongRow. The three parts are joined inside the brackets so that the final arg()
        // also reaches the %1 left by longPieceQuery.
        return (QStringLiteral(
                    "SELECT LongID,LongsName,(SELECT LPriceID FROM CustomerLongs WHERE CustomID = '%1' AND "
                    "CustomerLongs.LongID = Longs.LongID) AS LPriceID,(SELECT UnitsName FROM Units WHERE UnitsID = "
                    "(SELECT UnitsID FROM Price WHERE PriceID = (SELECT PriceID FROM LongsPrice WHERE LPriceID = "
                    "(SELECT LPriceID FROM CustomerLongs WHERE CustomID = '%1' AND CustomerLongs.LongID = "
                    "Longs.LongID)))) AS EdIzm,(SELECT Price FROM CustomerLongs WHERE CustomID = '%1' AND "
                    "CustomerLongs.LongID = Longs.LongID) AS Price,'' AS Nsumm,(SELECT PMCoeff FROM LongsPrice WHERE "
                    "LPriceID = (SELECT LPriceID FROM CustomerLongs WHERE CustomID = '%1' AND CustomerLongs.LongID = "
                    "Longs.LongID)) AS Koef,'' AS Cnt,'' AS Summ, ")
                + longPieceQuery()
                + QStringLiteral(",(SELECT CustomLongsID FROM CustomerLongs WHERE CustomID = '%1' AND CustomerLongs.LongID = "
                                 "Longs.LongID) AS StoredKey FROM Longs ORDER BY SortLong;"))
            .arg(customId);
    case 4:
        return QStringLiteral("SELECT CustomAccessID,CustomID,MName,UnitsID,Count,Price,Count*Price AS Summ FROM CustomerAccess "
                              "WHERE CustomID = '%1';")
            .arg(customId);
    case 5:
        // Lists every appliance of the price list. The price shown is the order's own WPrice if it
        // has one, otherwise the list price: with a list price of 300 and a stored 280 the page
        // shows 280. ReadWPrice and ReadCnt repeat the stored values unaltered, because the shown
        // ones no longer tell whether something was stored.
        return QStringLiteral(
                   "SELECT TxPrice.PriceID,Texnics.TexType,TxPrice.TName,TxPrice.Prim, case when IfNull((SELECT "
                   "CustomerTexnics.WPrice FROM CustomerTexnics WHERE CustomerTexnics.CustomID = '%1' AND "
                   "CustomerTexnics.PriceID = TxPrice.PriceID),'') != '' then (SELECT CustomerTexnics.WPrice FROM "
                   "CustomerTexnics WHERE CustomerTexnics.CustomID = '%1' AND CustomerTexnics.PriceID = "
                   "TxPrice.PriceID) else TxPrice.Price end AS Price, IfNull((SELECT CustomerTexnics.Cnt FROM "
                   "CustomerTexnics WHERE CustomerTexnics.CustomID = '%1' AND CustomerTexnics.PriceID = "
                   "TxPrice.PriceID),'0') AS Cnt, '' AS Summ, (SELECT CustomTexnicsID FROM CustomerTexnics WHERE "
                   "CustomerTexnics.CustomID = '%1' AND CustomerTexnics.PriceID = TxPrice.PriceID) AS StoredKey, (SELECT "
                   "WPrice FROM CustomerTexnics WHERE CustomerTexnics.CustomID = '%1' AND CustomerTexnics.PriceID = "
                   "TxPrice.PriceID) AS ReadWPrice, (SELECT Cnt FROM CustomerTexnics WHERE CustomerTexnics.CustomID = '%1' "
                   "AND CustomerTexnics.PriceID = TxPrice.PriceID) AS ReadCnt FROM TxPrice LEFT JOIN Texnics ON "
                   "TxPrice.TexID = Texnics.TexID ORDER BY TSort,TxPrice.PriceID, TxPrice.TName;")
            .arg(customId);
    default:
        return QString();
    }
}

// Header text and editor kind of each column of a page (none: the cells have kinds of their own).
struct PageColumn
{
    int column;
    const char *header;
    // Without a value no kind is set for the column. This is the case for column 2 of the longs,
    // where loadItemTable gives each cell its own list.
    std::optional<EditorKind> kind;
};

QList<PageColumn> pageColumns(int page)
{
    switch (page) {
    case 1:
        return {{ArticleSort, "№", EditorKind::Integer},
                {ArticleId, "Артикул", EditorKind::Choice},
                {ArticleVariant, "Вар.", EditorKind::Text},
                {ItemName, "Наименование", EditorKind::Text},
                {ItemTop, "Верх", EditorKind::Check},
                {ItemScheme, "На рис.", EditorKind::Text},
                {ItemCount, "Кол.", EditorKind::Integer},
                {ItemPrice, "Цена (у.е.)", EditorKind::Money},
                {ItemSum, "Сумма (у.е.)", EditorKind::ReadOnlyMoney}};
    case 2:
        return {{NonStandardSort, "№", EditorKind::Integer},
                {NonStandardProto, "Прототип", EditorKind::Choice},
                {ItemName, "Наименование изделия", EditorKind::Text},
                {ItemTop, "Верх", EditorKind::Check},
                {ItemScheme, "На рис.", EditorKind::Text},
                {ItemCount, "Кол.", EditorKind::Integer},
                {ItemPrice, "Цена (у.е.)", EditorKind::Money},
                {ItemSum, "Сумма (у.е.)", EditorKind::ReadOnlyMoney}};
    case 3: {
        QList<PageColumn> columns{{1, "Наименование", EditorKind::ReadOnlyText}, {2, "Конкретно", std::nullopt}, {3, "Ед.изм.", EditorKind::ReadOnlyText},
                                  {4, "Цена (у.е.)", EditorKind::Money},   {5, "Общ.дл.", EditorKind::ReadOnlyText},   {6, "Коэфф.", EditorKind::ReadOnlyText},
                                  {7, "Кол.", EditorKind::ReadOnlyText},         {8, "Сумма (у.е.)", EditorKind::ReadOnlyMoney}};
        static const char *const numbers[15] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15"};
        // The piece columns start at 9, right after the nine columns selected first: piece 1 is
        // column 9 and piece 15 is column 23, just before the hidden stored key.
        for (int i = 0; i < 15; ++i)
            columns.append({9 + i, numbers[i], EditorKind::Integer});
        return columns;
    }
    case 4:
        return {{AccessoryName, "Наименование", EditorKind::ChoiceOrText},
                {AccessoryUnits, "Ед.изм.", EditorKind::Choice},
                {AccessoryCount, "Колич.", EditorKind::Real},
                {AccessoryPrice, "Цена (у.е.)", EditorKind::Money},
                {AccessorySum, "Сумма (у.е.)", EditorKind::ReadOnlyMoney}};
    case 5:
        return {{1, "Назначение", EditorKind::ReadOnlyText}, {2, "Модель", EditorKind::ReadOnlyText}, {3, "Прим.", EditorKind::ReadOnlyText},
                {4, "Цена (у.е.)", EditorKind::Money}, {5, "Колич.", EditorKind::Integer},  {6, "Сумма (у.е.)", EditorKind::ReadOnlyMoney}};
    default:
        return {};
    }
}

// An empty cell or a text that is not a number counts as 0, so a sum over an unfinished row is 0.
double cellNumber(MyModel *model, int row, int column)
{
    return model->data(model->index(row, column), Qt::EditRole).toDouble();
}

void setCell(MyModel *model, int row, int column, const QVariant &value)
{
    model->setData(model->index(row, column), value, Qt::EditRole);
}

} // namespace

// An empty caption is the sign by which showPageButtons hides the button.
QString FCustom::functionElemCaption(int page)
{
    // The button is shown only on the pages whose detail window exists.
    if (page == 2)
        return QStringLiteral("Состав подробно");
    return page == 4 ? QStringLiteral("Общая спецификация") : QString();
}

void FCustom::showPageButtons()
{
    // The buttons are matched to pages by position: the one at index 0 stands for page 1, so the
    // list must follow the page order.
    for (int i = 0; i < pageButtons.size(); ++i)
        pageButtons.at(i)->setChecked(i + 1 == itemPage);
    const QString caption = functionElemCaption(itemPage);
    FunctionElem->setVisible(!caption.isEmpty());
    if (!caption.isEmpty())
        FunctionElem->setText(caption);
}

// Slot of the page buttons; like the mode switch it depends on the sender. The clicked button is
// checked again even when its page is already open, so that a second click does not release it.
void FCustom::groupSwUpdate()
{
    QPushButton *button = qobject_cast<QPushButton *>(sender());
    if (!button)
        return;
    button->setChecked(true);
    // The page number is read from the object name: Sw3 gives 3. A name without that beginning, or
    // without a number from 1 to 5 after it, leads to page 6.
    const int page = button->objectName().startsWith(QLatin1String("Sw")) ? button->objectName().mid(2).toInt() : 6;
    const int newPage = page >= 1 && page <= 5 ? page : 6;
    if (newPage == itemPage)
        return;
    // itemPage changes before the old page is saved. saveItemTable relies on this to see that the
    // page is being left and need not be read again; loadItemTable sets the number back if the
    // save fails.
    const int old = itemPage;
    itemPage = newPage;
    showPageButtons();
    loadItemTable(old);
}

// With a previousPage other than 0 that page is saved and left for itemPage. With 0 the current
// page is read again without saving, so edits not stored by then are dropped: callers save first.
void FCustom::loadItemTable(const int &previousPage)
{
    if (!m_tablesReady)
        return;
    if (previousPage != 0) {
        if (!saveItemTable(previousPage)) {
            // The edits stay where they were typed: the page is not left.
            itemPage = previousPage;
            showPageButtons();
            return;
        }
        itemModel->columnWidths.clear();
        // Page 6 replaces the table by the widgets of the grid, so leaving it reverses this: the
        // table is shown, the widgets are hidden and the stretches go back to 0.
        if (previousPage == 6)
            tableSf1->show();
        for (int i = 0; i < grl1->count(); ++i) {
            if (QWidget *w = grl1->itemAt(i)->widget())
                w->hide();
        }
        grl1->setColumnStretch(4, 0);
        grl1->setRowStretch(10, 0);
    }
    // The same page read again keeps the cell the user was at.
    const QModelIndex kept = previousPage == 0 ? tableSf1->currentIndex() : QModelIndex();
    // Taken before the model is cleared, because an emptied table has no scroll range left to
    // remember the position.
    const int keptScroll = tableSf1->verticalScrollBar()->value();
    itemDelegate->clearSettings();
    itemModel->clear();
    int catalog = 0;
    const QString k = currentCatalog(catalog) ? QString::number(catalog) : QString();
    const QSqlDatabase db = QSqlDatabase::database(brv::settingsDbPath());
    const int page = itemPage;

    if (page >= 1 && page <= 5) {
        itemModel->setQuery(itemPageQuery(page, k, customId), db);
        // Pages with a trailing row need a key for rows that are not in the database yet; it is
        // counted on from the highest key in the page's table.
        if (const RowPage *rows = rowPage(page))
            itemModel->loadNextId(QStringLiteral("SELECT MAX(%1)+1 FROM %2;").arg(QLatin1String(rows->key),
                                                                                    QLatin1String(rows->table)),
                                  db);
        // The keys, the order's key on the pages that select it (the articles show their number
        // there) and what the order stores of a long or an appliance are not shown.
        for (int c = 0; c < itemModel->columnCount(); ++c)
            tableSf1->setColumnHidden(c, hiddenOnPage(page, c));
        // The query selects the sum as an empty text, so it is worked out here for each loaded
        // row.
        if (page == 5) {
            for (int row = 0; row < itemModel->rowCount(); ++row)
                recalcApplianceRow(itemModel->index(row, 0));
        }
        for (const PageColumn &column : pageColumns(page)) {
            itemModel->setHeaderData(column.column, Qt::Horizontal, QString::fromUtf8(column.header));
            if (column.kind)
                itemDelegate->columnKinds.insert(column.column, *column.kind);
        }
        QList<IdName> choices;
        int choiceColumn = -1;
        if (page == 1) {
            choiceColumn = ArticleId;
            choices = brv::catalogProductItems(catalog);
        } else if (page == 2) {
            choiceColumn = NonStandardProto;
            choices = brv::catalogProtoItems(catalog);
        } else if (page == 4) {
            // Page 4 has two columns with lists. The units are set here, the names through
            // choiceColumn below.
            itemModel->columnWidths.insert(AccessoryUnits, itemDelegate->setColumnItems(AccessoryUnits, brv::unitsItems()));
            choiceColumn = AccessoryName;
            choices = brv::accessoryPriceItems();
        }
        if (choiceColumn >= 0)
            itemModel->columnWidths.insert(choiceColumn, itemDelegate->setColumnItems(choiceColumn, choices));
        // ItemTop is column 5, which is a length, a price or a count on the other pages. The
        // setting therefore has to be removed there, or it would stay from the page shown before.
        if (page == 1 || page == 2)
            itemModel->columnAlignment.insert(ItemTop, 2);
        else
            itemModel->columnAlignment.remove(ItemTop);

        if (page == 3) {
            for (int row = 0; row < itemModel->rowCount(); ++row) {
                const int longId = cellText(itemModel, row, 0).toInt();
                const QModelIndex cell = itemModel->index(row, 2);
                itemDelegate->cellKinds.insert(cell, EditorKind::Choice);
                // The price choices differ from one long to the next, so the list is looked up by
                // the key in column 0 and set on the cell.
                itemModel->expandColumnWidth(2, itemDelegate->setCellValueList(cell, brv::longPriceItems(longId)));
                recalcLongRow(cell);
            }
        }
        // The empty row at the end is where a new item is typed; nowEditing counts on it being the
        // last one.
        if (rowPage(page))
            itemModel->appendRow();
        brv::fitColumnsToContents(tableSf1);
        if (kept.isValid()) {
            // The model may load its rows in portions, so the remembered row can lie beyond those
            // present. Fetching goes on until it is reached or no rows are left.
            while (kept.row() >= itemModel->rowCount() && itemModel->canFetchMore(QModelIndex()))
                itemModel->fetchMore(QModelIndex());
            // The page may have become shorter since, and then no cell is restored.
            if (kept.row() < itemModel->rowCount())
                brv::restoreCurrentCell(tableSf1, itemModel->index(kept.row(), kept.column()));
            tableSf1->verticalScrollBar()->setValue(keptScroll);
        }
    } else if (page == 6) {
        tableSf1->hide();
        for (int i = 0; i < grl1->count(); ++i) {
            if (QWidget *w = grl1->itemAt(i)->widget())
                w->show();
        }
        grl1->setColumnStretch(4, 1);
        grl1->setRowStretch(10, 1);
        // The sums are worked out before they are shown.
        recalcAll();
        showSums();
    }
}

// Returns false when the rows were not stored, and the caller must then stay on the page. It
// returns true when they were stored, when there was nothing to store and when the order is gone.
// A page that stays open is reloaded at the end through loadItemTable(0), which does not save, so
// the two methods do not call each other in a circle.
bool FCustom::saveItemTable(const int &page)
{
    if (!m_tablesReady || m_orderGone)
        return true;
    brv::RowSave save;
    const RowPage *rows = rowPage(page);
    if (rows && itemModel->hasChanges(false)) {
        // The queued inserts and deletes go ahead of the changed cells, in the order in which the
        // user caused them. That order matters when a dropped key is given out again to a new row.
        save.before += pendingRowStatements;
        QStringList fields;
        // Name and "Верх" are not among the fields of page 1, because there they come from the
        // catalogue and not from the order's item.
        if (page == 1)
            fields = QStringList{"CatalogItemID", "SymID", "ItemSort", "Cnt", "Price", "ToSheme"};
        else if (page == 2)
            fields = QStringList{"ItemSort", "ProtoID", "ItemName", "Top", "ToSheme", "Cnt", "Price"};
        else
            fields = QStringList{"MName", "UnitsID", "Count", "Price"};
        const int nameColumn = page == 4 ? int(AccessoryName) : int(ItemName);
        for (int row : itemModel->changedRows(false)) {
            const QString name = itemDelegate->cellText(itemModel->index(row, nameColumn));
            brv::RowChange change = brv::modelRowChange(itemModel, row, QLatin1String(rows->table), QLatin1String(rows->key),
                                                        fields, name.isEmpty() ? QString() : QStringLiteral("«%1»").arg(name));
            // A question shows a choice by its name and a number as the table does.
            for (brv::ChangedCell &cell : change.cells) {
                // The column is found by field name, because the fields are listed in another
                // order than the query's columns.
                const int column = itemModel->record(row).indexOf(cell.field);
                const QList<IdName> items = itemDelegate->columnItems.value(column);
                // The test for ID keeps out the accessory name: its column has a list too, but the
                // field stores the name itself, not a key.
                if (cell.field.endsWith(QLatin1String("ID")) && !items.isEmpty())
                    cell.shown = choiceShown(items);
                else if (cell.field == QLatin1String("Cnt") || cell.field == QLatin1String("Count")
                         || cell.field == QLatin1String("Price"))
                    cell.shown = [](const QVariant &value) {
                        bool number = false;
                        const double v = value.toDouble(&number);
                        return number ? brv::typedNumberText(v) : value.toString();
                    };
            }
            if (!itemModel->isReadRow(row))
                change.cells << brv::ownCell(QStringLiteral("CustomID"), customId); // a new row joins the order
            // A row that was read and has no changed cells is left out. A new row passes, since it
            // has at least its CustomID.
            if (change.cells.isEmpty())
                continue;
            const QVariant key = change.keyValues.value(0);
            bool protoChanged = false;
            for (const brv::ChangedCell &cell : qAsConst(change.cells))
                protoChanged = protoChanged || cell.field == QLatin1String("ProtoID");
            // An item given another prototype, or typed in anew, gets the parameters of its prototype.
            const bool parameters = page == 2 && (protoChanged || !itemModel->isReadRow(row));
            const QString proto = itemModel->record(row).value(QStringLiteral("ProtoID")).toString();
            // The two parameter statements frame the item rows: the leaving one is in save.before,
            // the arriving one in save.after. Both are given the same key and prototype, and both
            // depend on the same condition, so they have to be changed together.
            if (parameters)
                save.before << brv::itemParametersLeaving(key, proto);
            save.rows << change;
            if (parameters)
                save.after << brv::itemParametersArriving(customId, key, proto);
        }
    } else if ((page == 3 || page == 5) && itemModel->hasChanges(true)) {
        save.rows += pieceRowChanges(page);
    }
    // Pending row statements go only with a save of their page that has changes.
    if (!save.isEmpty()) {
        save.rows.prepend(orderGuard());
        const brv::SaveOutcome outcome = brv::saveRows(brv::settingsDbPath(), save, this, QStringLiteral("бланк проекта"));
        m_saveCancelled = m_saveCancelled || outcome == brv::SaveOutcome::Cancelled;
        // This return has to stay ahead of the clearing below, otherwise a cancelled save would
        // lose the typed cells and the queued statements.
        if (!brv::stored(outcome))
            return false; // reported or cancelled; the edits and the queued rows stay in the form
        if (orderIsGone(outcome))
            return true;
    }
    // Emptied so that the next save does not send the statements a second time. It also happens
    // when the page had no changes to store.
    pendingRowStatements.clear();
    itemModel->editCache.clear();
    itemModel->changed = false;
    // The model still holds the rows of its last query: a page that stays on screen is read
    // again, so that it shows what was stored and its next save writes what the user sees.
    if (page == itemPage && page >= 1 && page <= 5)
        loadItemTable(0);
    return true;
}

// Compares the page with what was read and chooses for each changed row: insert if it has an
// amount but no stored row, delete if it has a stored row but no amount, otherwise update the
// cells that differ.
QList<brv::RowChange> FCustom::pieceRowChanges(int page) const
{
    // A long (page 3) or an appliance (page 5) of the order is a row of its table only while
    // the page shows a length or a count for it; the page's rows are every long and every
    // appliance there is, each with the order's row of it when there is one.
    const bool longs = page == 3;
    QStringList fields;
    if (longs) {
        fields = QStringList{"LPriceID", "Price"};
        for (int i = 1; i <= 15; ++i)
            fields << QStringLiteral("N%1").arg(i);
    } else {
        fields = QStringList{"WPrice", "Cnt"};
    }
    const int storedKey = longs ? kLongStoredKey : kApplianceStoredKey;
    QList<brv::RowChange> changes;
    for (int row : itemModel->changedRows(true)) {
        const QSqlRecord now = itemModel->record(row);
        const QSqlRecord read = itemModel->readRecord(row);
        // The stored key comes from a subquery, which is NULL when the order has no row for this
        // long or appliance.
        const bool there = !read.value(storedKey).isNull();
        // Column 5 is the total length of a long and the count of an appliance. Pieces of 1200 and
        // 800 give 2, so the long is kept; when they are emptied the total is 0 and the stored row
        // is to go.
        const bool wanted = cellNumber(itemModel, row, 5) != 0;
        brv::RowChange change;
        change.table = longs ? QStringLiteral("CustomerLongs") : QStringLiteral("CustomerTexnics");
        change.keyFields = QStringList{QStringLiteral("CustomID"), longs ? QStringLiteral("LongID") : QStringLiteral("PriceID")};
        change.keyValues = QVariantList{customId, now.value(0).toString()};
        change.rowName = QStringLiteral("«%1»").arg(now.value(longs ? 1 : 2).toString());
        for (const QString &field : qAsConst(fields)) {
            // The appliance's price is its own (WPrice) only once the order stores it; before,
            // the page shows the price list's.
            const QString shown = longs ? field : (field == QLatin1String("WPrice") ? QStringLiteral("Price") : field);
            // The value read has to be the stored one. For a long that is the column of the same
            // name; for an appliance the shown price and count may be substitutes, so the hidden
            // Read columns are used.
            const QString readField = longs ? field : (field == QLatin1String("WPrice") ? QStringLiteral("ReadWPrice") : QStringLiteral("ReadCnt"));
            brv::ChangedCell cell;
            cell.field = field;
            cell.caption = itemModel->headerData(now.indexOf(shown), Qt::Horizontal).toString();
            cell.read = read.value(readField);
            cell.written = now.value(shown).toString();
            // A row not stored yet takes every field, while a stored one takes those that differ
            // from what was read.
            if (!there || !brv::sameStoredValue(cell.read, cell.written))
                change.cells << cell;
            else if (!wanted)
                change.cells << cell; // the cells a deletion is guarded by
        }
        if (wanted && !there) {
            change.kind = brv::RowChange::Insert;
        } else if (!wanted && there) {
            change.kind = brv::RowChange::Delete;
            // The cells are rebuilt from the full list of fields with just the values read, since
            // a deletion writes nothing and needs them merely to compare the stored row.
            change.cells.clear();
            for (const QString &field : qAsConst(fields)) {
                brv::ChangedCell cell;
                cell.field = field;
                cell.read = read.value(longs ? field
                                             : (field == QLatin1String("WPrice") ? QStringLiteral("ReadWPrice")
                                                                                 : QStringLiteral("ReadCnt")));
                change.cells << cell;
            }
        } else if (!wanted || change.cells.isEmpty()) {
            continue;
        }
        changes << change;
    }
    return changes;
}

// Opens the detail window of page 2 or page 4. The page is saved first, because the window is
// given just the keys and not the rows on screen; if the save fails or the order is gone, it does
// not open.
void FCustom::FunctionElemClicked()
{
    int catalog = 0;
    currentCatalog(catalog);
    if (itemPage == 2) {
        if (!saveItemTable(2) || m_orderGone)
            return;
        auto *window = new FCustomNSItemsFull(customId, catalog);
        window->exec();
        // deleteLater() leaves the deletion to the event loop, after exec() has returned and
        // events still waiting for the window have been handled.
        window->deleteLater();
    } else if (itemPage == 4) {
        // The consumables list offers items of the order's catalogue: a new order names it first.
        if (isNew && !saveHeader())
            return;
        if (!saveItemTable(4) || m_orderGone)
            return;
        auto *window = new FCustomSpec(customId);
        if (window->sessionOpen())
            window->exec();
        window->deleteLater();
    } else {
        return;
    }
    // The page is read again because the window may have changed stored rows. Passing 0 is right
    // here, as the edits were saved before it opened.
    loadItemTable(0);
}

// Runs while a cell is being typed in and keeps one empty row at the end of pages 1, 2 and 4. Rows
// gained or lost this way are queued as statements and reach the database with the next
// saveItemTable.
void FCustom::nowEditing(const QString &text)
{
    const RowPage *rows = rowPage(itemPage);
    if (!rows)
        return;
    const QModelIndex current = tableSf1->currentIndex();
    const int r = current.row();
    const int n = itemModel->rowCount();
    // Typing in the last row makes it a real item. With n = 5 and r = 4 a new empty row 5 is
    // appended and an insert is queued for row 4; n was counted before the append, so n - 1 is
    // still the row being typed in.
    if (r + 1 == n && !text.isEmpty()) {
        itemModel->appendRow();
        pendingRowStatements << brv::modelRowInsert(itemModel, n - 1, QLatin1String(rows->table), QLatin1String(rows->key));
    } else if (r + 2 == n && text.isEmpty()) {
        if (itemModel->rowHasData(n - 1, rows->ignored))
            return;
        QSet<int> skipped = rows->ignored;
        // The cell being edited is left out of the test, because the model can still hold its old
        // text while the editor is already empty.
        skipped.insert(current.column());
        if (itemModel->rowHasData(r, skipped))
            return;
        // A dropped item takes what was stored for it along: its key may pass to the next new row.
        if (itemPage == 2)
            pendingRowStatements << brv::orderItemDeleteSql(
                brv::modelRowKey(itemModel, n - 2, QLatin1String(rows->table), QLatin1String(rows->key)));
        else
            pendingRowStatements << brv::modelRowDelete(itemModel, n - 2, QLatin1String(rows->table), QLatin1String(rows->key));
        itemModel->removeLastRow();
    }
}

// Works out the cells that depend on the one just edited. The cell is taken from the editor and
// not from the table's current index, which may have moved on by the time the editor closes.
void FCustom::cellChangedOfSomeTable(QWidget *editor)
{
    const QModelIndex current = TableDelegate::editedCell(editor);
    if (!current.isValid())
        return;
    const int r = current.row();
    const int c = current.column();
    switch (itemPage) {
    case 1:
    case 2:
        // The count is taken as a whole number: 3 pieces at 125.5 give 376.5.
        if (c == ItemCount || c == ItemPrice)
            setCell(itemModel, r, ItemSum, cellText(itemModel, r, ItemCount).toInt() * cellNumber(itemModel, r, ItemPrice));
        break;
    case 3:
        if (c >= 9 && c <= 23) {
            recalcLongRow(current);
        } else if (c == 4) {
            setCell(itemModel, r, 8, cellNumber(itemModel, r, 4) * cellNumber(itemModel, r, 7));
        } else if (c == 2) {
            QString units, price, coeff;
            brv::longPriceInfo(cellText(itemModel, r, 2).toInt(), units, price, coeff);
            setCell(itemModel, r, 3, units);
            setCell(itemModel, r, 4, price);
            setCell(itemModel, r, 6, coeff);
            const double length = cellNumber(itemModel, r, 5);
            // A choice without a coefficient counts as 1, and the 1 is written into the cell so
            // that the row shows what it was calculated with. With a length of 2.4, a coefficient
            // of 1.5 and a price of 10, the quantity is 3.6 and the sum 36.
            double k = 1;
            if (cellText(itemModel, r, 6).isEmpty())
                setCell(itemModel, r, 6, 1);
            else
                k = cellNumber(itemModel, r, 6);
            setCell(itemModel, r, 7, k * length);
            setCell(itemModel, r, 8, price.toDouble() * k * length);
        }
        break;
    case 4:
        if (c == AccessoryName) {
            auto *combo = qobject_cast<QComboBox *>(editor);
            if (!combo)
                break;
            const QString name = combo->currentText();
            QString units, price;
            // A name typed freely may not be in the price list. The units, price and count already
            // in the row then stay as they are.
            if (!brv::priceByMaterialName(name, units, price))
                break;
            setCell(itemModel, r, AccessoryUnits, units);
            setCell(itemModel, r, AccessoryPrice, price);
            double count = cellNumber(itemModel, r, AccessoryCount);
            brv::roundToStep(count, brv::unitsRoundingByMaterialName(name));
            // An empty count reads as 0; without this test the rounding would write that 0 into a
            // cell the user has not filled in.
            if (!cellText(itemModel, r, AccessoryCount).isEmpty())
                setCell(itemModel, r, AccessoryCount, brv::storedNumberText(count));
            recalcAccessoryRow(current);
        } else if (c == AccessoryUnits || c == AccessoryCount) {
            double count = cellNumber(itemModel, r, AccessoryCount);
            // Here the step comes from the unit in the row and not from the material, so a unit
            // chosen by hand determines the rounding.
            brv::roundToStep(count, brv::unitsRounding(cellText(itemModel, r, AccessoryUnits).toInt()));
            if (!cellText(itemModel, r, AccessoryCount).isEmpty())
                setCell(itemModel, r, AccessoryCount, brv::storedNumberText(count));
            recalcAccessoryRow(current);
        } else if (c == AccessoryPrice) {
            recalcAccessoryRow(current);
        }
        break;
    case 5:
        if (c == 4 || c == 5)
            recalcApplianceRow(current);
        break;
    default:
        break;
    }
    // The calculated cells lie beside the edited one, so the whole visible table is repainted.
    tableSf1->viewport()->update();
}

// Works out a long from its pieces in columns 9 to 23: total length (5), quantity (7) and sum (8).
// loadItemTable calls it for each loaded row, the editing slot after a piece has changed. An empty
// piece counts as 0.
void FCustom::recalcLongRow(const QModelIndex &index)
{
    const int r = index.row();
    int total = 0;
    for (int c = 9; c <= 23; ++c)
        total += cellText(itemModel, r, c).toInt();
    // Dividing by 1000.0 keeps the fraction, which integer division would drop. Pieces of 1200,
    // 800 and 450 add up to 2450 and give 2.45; with a coefficient of 2 and a price of 10 the
    // quantity is 4.9 and the sum 49.
    const double metres = total / 1000.0;
    // pieceRowChanges reads this cell to decide whether the long belongs to the order, so it has
    // to be brought up to date whenever a piece changes.
    setCell(itemModel, r, 5, metres);
    double k = 1;
    if (cellText(itemModel, r, 6).isEmpty())
        setCell(itemModel, r, 6, 1);
    else
        k = cellNumber(itemModel, r, 6);
    setCell(itemModel, r, 7, k * metres);
    setCell(itemModel, r, 8, cellNumber(itemModel, r, 4) * k * metres);
}

// Reads count and price from the cells, so callers put the rounded count and the new price there
// first.
void FCustom::recalcAccessoryRow(const QModelIndex &index)
{
    const int r = index.row();
    setCell(itemModel, r, AccessorySum, cellNumber(itemModel, r, AccessoryCount) * cellNumber(itemModel, r, AccessoryPrice));
}

// Called for each row at loading, because the query leaves the sum empty, and again when the price
// (4) or the count (5) is edited.
void FCustom::recalcApplianceRow(const QModelIndex &index)
{
    const int r = index.row();
    setCell(itemModel, r, 6, cellNumber(itemModel, r, 5) * cellNumber(itemModel, r, 4));
}
