// The order table (modifications and parameters) and the page switch of the item area.
#include "database/orders/fcustom.h"
#include "tablekit/windowfit.h"
#include "database/orders/fcustomnsitems.h"
#include "database/orders/fcustomspec.h"
#include "database/orders/orderimport.h"

#include "database/app/referencetable.h"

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
#include <QSqlRecord>
#include <QTableView>

#include <optional>

namespace {

QString cellText(MyModel *model, int row, int column)
{
    return model->data(model->index(row, column), Qt::EditRole).toString();
}

// A cell as the text the tables have always stored: an empty cell is '', not NULL.
QVariant storedCell(MyModel *model, int row, int column)
{
    const QString text = column < model->columnCount() ? cellText(model, row, column) : QString();
    return text.isNull() ? QVariant(QLatin1String("")) : QVariant(text);
}

bool hasId(const QList<IdName> &items, int id)
{
    for (const IdName &item : items) {
        if (item.id == id)
            return true;
    }
    return false;
}

} // namespace

void FCustom::groupChangeModeUpdate()
{
    QPushButton *button = qobject_cast<QPushButton *>(sender());
    if (!button)
        return;
    button->setChecked(true);
    const int mode = button->objectName() == QLatin1String("Swp1") ? 1 : 2;
    if (mode == paramMode)
        return;
    const int old = paramMode;
    paramMode = mode;
    (old == 1 ? Swp1 : Swp2)->setChecked(false);
    loadParamTable(old);
}

void FCustom::loadParamTable(const int &previousMode)
{
    if (!m_tablesReady)
        return;
    if (previousMode != 0) {
        saveParamTable(previousMode);
        paramModel->columnWidths.clear();
    }
    int catalog = 0;
    m_paramCatalogValid = currentCatalog(catalog);
    m_paramCatalogId = catalog;
    const QString k = m_paramCatalogValid ? QString::number(catalog) : QString();
    const QSqlDatabase db = QSqlDatabase::database(brv::settingsDbPath());

    if (paramMode == 1) {
        paramModel->setQuery(
            QStringLiteral("SELECT DISTINCT CatalogModifications.CatalogItemsModeID,CatalogItemsMode.Name FROM "
                           "CatalogModifications INNER JOIN CatalogItemsMode ON CatalogModifications.CatalogItemsModeID = "
                           "CatalogItemsMode.CatalogItemsModeID WHERE CatalogID= '%1' ORDER BY CatalogItemsMode.SortMode;")
                .arg(k),
            db);
        paramModel->insertColumns(2, 1);
        paramModel->editableColumns.insert(2);
        paramModel->setHeaderData(1, Qt::Horizontal, QStringLiteral("Модификации"));
        paramModel->setHeaderData(2, Qt::Horizontal, QStringLiteral("Конкретно"));
        tableSf2->hideColumn(0);
        for (int row = 0; row < paramModel->rowCount(); ++row) {
            const QString group = cellText(paramModel, row, 0);
            const QList<IdName> variants = brv::catalogModificationItems(group, catalog);
            const QModelIndex cell = paramModel->index(row, 2);
            paramDelegate->cellKinds.insert(cell, EditorKind::Choice);
            paramModel->expandColumnWidth(2, paramDelegate->setCellValueList(cell, variants));
            // The stored choice of this catalogue only: another catalogue may share the group.
            const int stored = brv::detail::firstValue(brv::settingsDbPath(),
                                                       QStringLiteral("SELECT ModVarID FROM CustomerModGr WHERE CustomID = ? "
                                                                      "AND CatalogID = ? AND ModGrID = ?;"),
                                                       {customId, k, group})
                                   .toInt();
            if (!variants.isEmpty())
                paramModel->setData(cell, hasId(variants, stored) ? stored : variants.first().id);
        }
    } else {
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
            if (!stored.isEmpty())
                paramModel->setData(cell, stored);
            else if (!materials.isEmpty())
                paramModel->setData(cell, materials.first().id);
        }
        const QList<IdName> types = brv::processingTypeItems();
        for (int k = 1; k <= types.size(); ++k) {
            const int c = k + 2;
            const IdName &type = types.at(k - 1);
            paramModel->insertColumns(c, 1);
            paramDelegate->columnKinds.insert(c, EditorKind::Choice);
            paramModel->columnWidths.insert(
                c, paramDelegate->setColumnItems(c, brv::processingBaseItems(QString::number(type.id))));
            paramModel->editableColumns.insert(c);
            paramModel->setHeaderData(c, Qt::Horizontal, type.name);
            for (int row = 0; row < paramModel->rowCount(); ++row) {
                const QString stored = brv::orderParamField(customId, cellText(paramModel, row, 0).toInt(),
                                                            QStringLiteral("CB%1").arg(k));
                if (!stored.isEmpty())
                    paramModel->setData(paramModel->index(row, c), stored);
            }
        }
        tableSf2->hideColumn(0);
    }
    // What loading put into the cells is no edit of the user's.
    paramModel->changed = false;
    m_paramLoaded = paramModel->editCache;
    brv::fitColumnsToContents(tableSf2);
}

void FCustom::saveParamTable(const int &mode)
{
    if (!m_tablesReady)
        return;
    if (paramModel->changed || paramModel->editCache != m_paramLoaded) {
        // The cells may hold what an imported archive stored: every value is bound.
        brv::SqlBatch batch;
        if (mode == 1) {
            // The rows belong to the catalogue the table was loaded for, whatever is chosen now.
            const QString k = m_paramCatalogValid ? QString::number(m_paramCatalogId) : QString();
            batch << brv::SqlStatement("DELETE FROM CustomerModGr WHERE CustomID = ? AND CatalogID = ?", {customId, k});
            for (int row = 0; row < paramModel->rowCount(); ++row) {
                batch << brv::SqlStatement("INSERT INTO CustomerModGr (CustomID,CatalogID,ModGrID,ModVarID) VALUES(?,?,?,?)",
                                           {customId, k, storedCell(paramModel, row, 0), storedCell(paramModel, row, 2)});
            }
        } else {
            batch << brv::SqlStatement("DELETE FROM CustomerNsPars WHERE CustomID = ?", {customId});
            for (int row = 0; row < paramModel->rowCount(); ++row) {
                QVariantList values = {customId};
                for (int c : {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})
                    values << storedCell(paramModel, row, c);
                batch << brv::SqlStatement("INSERT INTO CustomerNsPars (CustomID,PLParID,PriceID,CB1,CB2,CB3,CB4,CB5,CB6,"
                                           "CB7,CB8,CB9,CB10) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?)",
                                           values);
            }
        }
        brv::execSqlBatch(batch, brv::settingsDbPath());
    }
    paramModel->editCache.clear();
    paramModel->changed = false;
    paramModel->clear();
    paramDelegate->clearSettings();
    m_paramLoaded.clear();
}

namespace {

// The columns of the item pages as their statements select them. The articles (page 1) and
// the non-standard items (page 2) share theirs from the name on.
enum ItemColumn { ItemKey, ItemName = 4, ItemTop, ItemScheme, ItemCount, ItemPrice, ItemSum };
enum ArticleColumn { ArticleSort = 1, ArticleId, ArticleVariant };
enum NonStandardColumn { NonStandardOrder = 1, NonStandardSort, NonStandardProto };
enum AccessoryColumn { AccessoryKey, AccessoryOrder, AccessoryName, AccessoryUnits, AccessoryCount, AccessoryPrice, AccessorySum };

// The pages of the item area that keep a trailing row: their table, key and statements.
struct RowPage
{
    const char *table;
    const char *key;
    QSet<int> ignored; // columns that do not count as the row's content
};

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
    QStringList pieces;
    for (int i = 1; i <= 15; ++i)
        pieces << QStringLiteral("(SELECT N%1 FROM CustomerLongs WHERE CustomID = '%2' AND CustomerLongs.LongID = "
                                 "Longs.LongID) AS N%1")
                      .arg(i)
                      .arg(QStringLiteral("%1"));
    return pieces.join(QLatin1Char(','));
}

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
        return (QStringLiteral(
                    "SELECT LongID,LongsName,(SELECT LPriceID FROM CustomerLongs WHERE CustomID = '%1' AND "
                    "CustomerLongs.LongID = Longs.LongID) AS LPriceID,(SELECT UnitsName FROM Units WHERE UnitsID = "
                    "(SELECT UnitsID FROM Price WHERE PriceID = (SELECT PriceID FROM LongsPrice WHERE LPriceID = "
                    "(SELECT LPriceID FROM CustomerLongs WHERE CustomID = '%1' AND CustomerLongs.LongID = "
                    "Longs.LongID)))) AS EdIzm,(SELECT Price FROM CustomerLongs WHERE CustomID = '%1' AND "
                    "CustomerLongs.LongID = Longs.LongID) AS Price,'' AS Nsumm,(SELECT PMCoeff FROM LongsPrice WHERE "
                    "LPriceID = (SELECT LPriceID FROM CustomerLongs WHERE CustomID = '%1' AND CustomerLongs.LongID = "
                    "Longs.LongID)) AS Koef,'' AS Cnt,'' AS Summ, ")
                + longPieceQuery() + QStringLiteral(" FROM Longs ORDER BY SortLong;"))
            .arg(customId);
    case 4:
        return QStringLiteral("SELECT CustomAccessID,CustomID,MName,UnitsID,Count,Price,Count*Price AS Summ FROM CustomerAccess "
                              "WHERE CustomID = '%1';")
            .arg(customId);
    case 5:
        return QStringLiteral(
                   "SELECT TxPrice.PriceID,Texnics.TexType,TxPrice.TName,TxPrice.Prim, case when IfNull((SELECT "
                   "CustomerTexnics.WPrice FROM CustomerTexnics WHERE CustomerTexnics.CustomID = '%1' AND "
                   "CustomerTexnics.PriceID = TxPrice.PriceID),'') != '' then (SELECT CustomerTexnics.WPrice FROM "
                   "CustomerTexnics WHERE CustomerTexnics.CustomID = '%1' AND CustomerTexnics.PriceID = "
                   "TxPrice.PriceID) else TxPrice.Price end AS Price, IfNull((SELECT CustomerTexnics.Cnt FROM "
                   "CustomerTexnics WHERE CustomerTexnics.CustomID = '%1' AND CustomerTexnics.PriceID = "
                   "TxPrice.PriceID),'0') AS Cnt, '' AS Summ FROM TxPrice LEFT JOIN Texnics ON TxPrice.TexID = "
                   "Texnics.TexID ORDER BY TSort,TxPrice.PriceID, TxPrice.TName;")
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

double cellNumber(MyModel *model, int row, int column)
{
    return model->data(model->index(row, column), Qt::EditRole).toDouble();
}

void setCell(MyModel *model, int row, int column, const QVariant &value)
{
    model->setData(model->index(row, column), value, Qt::EditRole);
}

} // namespace

QString FCustom::functionElemCaption(int page)
{
    // The button is shown only on the pages whose detail window exists.
    if (page == 2)
        return QStringLiteral("Состав подробно");
    return page == 4 ? QStringLiteral("Общая спецификация") : QString();
}

void FCustom::showPageButtons()
{
    for (int i = 0; i < pageButtons.size(); ++i)
        pageButtons.at(i)->setChecked(i + 1 == itemPage);
    const QString caption = functionElemCaption(itemPage);
    FunctionElem->setVisible(!caption.isEmpty());
    if (!caption.isEmpty())
        FunctionElem->setText(caption);
}

void FCustom::groupSwUpdate()
{
    QPushButton *button = qobject_cast<QPushButton *>(sender());
    if (!button)
        return;
    button->setChecked(true);
    const int page = button->objectName().startsWith(QLatin1String("Sw")) ? button->objectName().mid(2).toInt() : 6;
    const int newPage = page >= 1 && page <= 5 ? page : 6;
    if (newPage == itemPage)
        return;
    const int old = itemPage;
    itemPage = newPage;
    showPageButtons();
    loadItemTable(old);
}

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
    const int keptScroll = tableSf1->verticalScrollBar()->value();
    itemDelegate->clearSettings();
    itemModel->clear();
    int catalog = 0;
    const QString k = currentCatalog(catalog) ? QString::number(catalog) : QString();
    const QSqlDatabase db = QSqlDatabase::database(brv::settingsDbPath());
    const int page = itemPage;

    if (page >= 1 && page <= 5) {
        itemModel->setQuery(itemPageQuery(page, k, customId), db);
        if (const RowPage *rows = rowPage(page))
            itemModel->loadNextId(QStringLiteral("SELECT MAX(%1)+1 FROM %2;").arg(QLatin1String(rows->key),
                                                                                    QLatin1String(rows->table)),
                                  db);
        tableSf1->hideColumn(0);
        // The order's key on the pages that select it (the articles show their number there).
        tableSf1->setColumnHidden(NonStandardOrder, page == 2 || page == 4);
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
            itemModel->columnWidths.insert(AccessoryUnits, itemDelegate->setColumnItems(AccessoryUnits, brv::unitsItems()));
            choiceColumn = AccessoryName;
            choices = brv::accessoryPriceItems();
        }
        if (choiceColumn >= 0)
            itemModel->columnWidths.insert(choiceColumn, itemDelegate->setColumnItems(choiceColumn, choices));
        if (page == 1 || page == 2)
            itemModel->columnAlignment.insert(ItemTop, 2);
        else
            itemModel->columnAlignment.remove(ItemTop);

        if (page == 3) {
            for (int row = 0; row < itemModel->rowCount(); ++row) {
                const int longId = cellText(itemModel, row, 0).toInt();
                const QModelIndex cell = itemModel->index(row, 2);
                itemDelegate->cellKinds.insert(cell, EditorKind::Choice);
                itemModel->expandColumnWidth(2, itemDelegate->setCellValueList(cell, brv::longPriceItems(longId)));
                recalcLongRow(cell);
            }
        }
        if (rowPage(page))
            itemModel->appendRow();
        brv::fitColumnsToContents(tableSf1);
        if (kept.isValid()) {
            while (kept.row() >= itemModel->rowCount() && itemModel->canFetchMore(QModelIndex()))
                itemModel->fetchMore(QModelIndex());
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
        recalcAll();
        showSums();
    }
}

bool FCustom::saveItemTable(const int &page)
{
    if (!m_tablesReady)
        return true;
    brv::SqlBatch batch;
    const RowPage *rows = rowPage(page);
    if (rows && itemModel->hasChanges(false)) {
        for (const QString &statement : qAsConst(pendingRowStatements))
            batch << brv::SqlStatement(statement);
        QStringList fields;
        if (page == 1)
            fields = QStringList{"CatalogItemID", "SymID", "ItemSort", "Cnt", "Price", "ToSheme"};
        else if (page == 2)
            fields = QStringList{"ItemSort", "ProtoID", "ItemName", "Top", "ToSheme", "Cnt", "Price"};
        else
            fields = QStringList{"MName", "UnitsID", "Count", "Price"};
        QStringList assignments{QStringLiteral("CustomID = ?")};
        for (const QString &field : qAsConst(fields))
            assignments << field + QStringLiteral(" = ?");
        const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?;")
                                .arg(QLatin1String(rows->table), assignments.join(QStringLiteral(", ")),
                                     QLatin1String(rows->key));
        for (int row : itemModel->changedRows(false)) {
            const QSqlRecord record = itemModel->record(row);
            QVariantList values{customId};
            for (const QString &field : qAsConst(fields))
                values << record.value(field).toString();
            values << record.value(QLatin1String(rows->key)).toString();
            if (page == 2) {
                batch << brv::itemUpdateSql(brv::SqlStatement(sql, values), customId,
                                            record.value(QLatin1String(rows->key)).toString(),
                                            record.value(QStringLiteral("ProtoID")).toString());
            } else {
                batch << brv::SqlStatement(sql, values);
            }
        }
    } else if ((page == 3 || page == 5) && itemModel->hasChanges(true)) {
        const bool longs = page == 3;
        batch << brv::SqlStatement(QStringLiteral("DELETE FROM %1 WHERE CustomID = '%2'")
                                       .arg(longs ? QStringLiteral("CustomerLongs") : QStringLiteral("CustomerTexnics"),
                                            customId));
        for (int row : itemModel->changedRows(true)) {
            if (cellNumber(itemModel, row, 5) == 0)
                continue;
            const QSqlRecord record = itemModel->record(row);
            if (longs) {
                QVariantList values{customId, record.value(QStringLiteral("LongID")).toString(),
                                    record.value(QStringLiteral("LPriceID")).toString(),
                                    record.value(QStringLiteral("Price")).toString()};
                QStringList pieces;
                for (int i = 1; i <= 15; ++i) {
                    pieces << QStringLiteral("N%1").arg(i);
                    values << record.value(QStringLiteral("N%1").arg(i)).toString();
                }
                batch << brv::SqlStatement(QStringLiteral("INSERT INTO CustomerLongs (CustomID,LongID,LPriceID,Price,%1) "
                                                          "VALUES(?,?,?,?%2);")
                                               .arg(pieces.join(QLatin1Char(',')), QStringLiteral(",?").repeated(15)),
                                           values);
            } else {
                batch << brv::SqlStatement(QStringLiteral("INSERT INTO CustomerTexnics (CustomID,PriceID,WPrice,Cnt) "
                                                          "VALUES(?,?,?,?);"),
                                           {customId, record.value(QStringLiteral("PriceID")).toString(),
                                            record.value(QStringLiteral("Price")).toString(),
                                            record.value(QStringLiteral("Cnt")).toString()});
            }
        }
    }
    // Pending row statements go only with a save of their page that has changes.
    if (!batch.isEmpty() && !brv::execSqlBatch(batch, brv::settingsDbPath()))
        return false; // reported; the edits and the queued rows stay in the form
    pendingRowStatements.clear();
    itemModel->editCache.clear();
    itemModel->changed = false;
    // The model still holds the rows of its last query: a page that stays on screen is read
    // again, so that it shows what was stored and its next save writes what the user sees.
    if (page == itemPage && page >= 1 && page <= 5)
        loadItemTable(0);
    return true;
}

void FCustom::FunctionElemClicked()
{
    int catalog = 0;
    currentCatalog(catalog);
    if (itemPage == 2) {
        if (!saveItemTable(2))
            return;
        auto *window = new FCustomNSItemsFull(customId, catalog);
        window->exec();
        window->deleteLater();
    } else if (itemPage == 4) {
        // The consumables list offers items of the order's catalogue: a new order names it first.
        if (isNew) {
            brv::execSqlBatch(brv::SqlBatch{brv::SqlStatement(QStringLiteral("UPDATE Customers SET CatalogID = ? WHERE CustomID = ?;"),
                                                              {catalog, customId})},
                              brv::settingsDbPath());
        }
        if (!saveItemTable(4))
            return;
        auto *window = new FCustomSpec(customId);
        window->exec();
        window->deleteLater();
    } else {
        return;
    }
    loadItemTable(0);
}

void FCustom::nowEditing(const QString &text)
{
    const RowPage *rows = rowPage(itemPage);
    if (!rows)
        return;
    const QModelIndex current = tableSf1->currentIndex();
    const int r = current.row();
    const int n = itemModel->rowCount();
    if (r + 1 == n && !text.isEmpty()) {
        itemModel->appendRow();
        pendingRowStatements << QStringLiteral("INSERT INTO %1 (%2) VALUES('%3');")
                                    .arg(QLatin1String(rows->table), QLatin1String(rows->key), cellText(itemModel, n - 1, 0));
    } else if (r + 2 == n && text.isEmpty()) {
        if (itemModel->rowHasData(n - 1, rows->ignored))
            return;
        QSet<int> skipped = rows->ignored;
        skipped.insert(current.column());
        if (itemModel->rowHasData(r, skipped))
            return;
        // A dropped item takes what was stored for it along: its key may pass to the next new row.
        const QStringList itemRows = itemPage == 2 ? brv::orderItemDeleteSql(cellText(itemModel, n - 2, 0)) : QStringList();
        if (!itemRows.isEmpty())
            pendingRowStatements << itemRows;
        else
            pendingRowStatements << QStringLiteral("DELETE FROM %1 WHERE %2 = '%3';")
                                        .arg(QLatin1String(rows->table), QLatin1String(rows->key), cellText(itemModel, n - 2, 0));
        itemModel->removeLastRow();
    }
}

void FCustom::cellChangedOfSomeTable(QWidget *editor)
{
    const QModelIndex current = tableSf1->currentIndex();
    if (!current.isValid())
        return;
    const int r = current.row();
    const int c = current.column();
    switch (itemPage) {
    case 1:
    case 2:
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
            if (!brv::priceByMaterialName(name, units, price))
                break;
            setCell(itemModel, r, AccessoryUnits, units);
            setCell(itemModel, r, AccessoryPrice, price);
            double count = cellNumber(itemModel, r, AccessoryCount);
            brv::roundToStep(count, brv::unitsRoundingByMaterialName(name));
            if (!cellText(itemModel, r, AccessoryCount).isEmpty())
                setCell(itemModel, r, AccessoryCount, QString::number(count, 'g', 6));
            recalcAccessoryRow(current);
        } else if (c == AccessoryUnits || c == AccessoryCount) {
            double count = cellNumber(itemModel, r, AccessoryCount);
            brv::roundToStep(count, brv::unitsRounding(cellText(itemModel, r, AccessoryUnits).toInt()));
            if (!cellText(itemModel, r, AccessoryCount).isEmpty())
                setCell(itemModel, r, AccessoryCount, QString::number(count, 'g', 6));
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
    tableSf1->viewport()->update();
}

void FCustom::recalcLongRow(const QModelIndex &index)
{
    const int r = index.row();
    int total = 0;
    for (int c = 9; c <= 23; ++c)
        total += cellText(itemModel, r, c).toInt();
    const double metres = total / 1000.0;
    setCell(itemModel, r, 5, metres);
    double k = 1;
    if (cellText(itemModel, r, 6).isEmpty())
        setCell(itemModel, r, 6, 1);
    else
        k = cellNumber(itemModel, r, 6);
    setCell(itemModel, r, 7, k * metres);
    setCell(itemModel, r, 8, cellNumber(itemModel, r, 4) * k * metres);
}

void FCustom::recalcAccessoryRow(const QModelIndex &index)
{
    const int r = index.row();
    setCell(itemModel, r, AccessorySum, cellNumber(itemModel, r, AccessoryCount) * cellNumber(itemModel, r, AccessoryPrice));
}

void FCustom::recalcApplianceRow(const QModelIndex &index)
{
    const int r = index.row();
    setCell(itemModel, r, 6, cellNumber(itemModel, r, 5) * cellNumber(itemModel, r, 4));
}
