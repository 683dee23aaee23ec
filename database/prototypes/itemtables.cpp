/*
 * Shows the eight groups of an order item's data (parameters, parts, size types, fittings,
 * drawings, specification, costing) as editable tables, and turns the user's edits back into
 * database changes. itemTable is the shared description: loading, saving and row editing all take
 * the table, key, stored fields and growth rules from it. loadItemTable queries a group, sets
 * captions and editors, and returns the columns to hide. While the user types, itemRowEdited adds
 * or drops lines and hands back statements, which itemTableUpdates later accepts as pending and
 * places before the changed cells. Column numbers are fixed by position, so a query, its captions,
 * its hidden set and the ignored set must change together.
 */
#include "database/prototypes/itemtables.h"
#include "common/storednumber.h"

#include "database/data/globals.h"
#include "database/data/guidelookups.h"
#include "database/data/settingsaccess.h"
#include "tablekit/mymodel.h"
#include "tablekit/rowchanges.h"
#include "tablekit/universaldelegate.h"

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QVector>

#include <cmath>

namespace brv {

namespace {

// Gives CB1 to CB10 in order; the position in this list fixes the model column of each processing,
// which processingColumns relies on.
QStringList processingFields()
{
    QStringList fields;
    for (int k = 1; k <= 10; ++k)
        fields << QStringLiteral("CB%1").arg(k);
    return fields;
}

// Both ends are included, so columnRange(21, 32) holds twelve columns; a start above the end gives
// an empty set.
QSet<int> columnRange(int from, int to)
{
    QSet<int> set;
    for (int c = from; c <= to; ++c)
        set.insert(c);
    return set;
}

// Reads the edit value, not the displayed one, and works on hidden columns too. An empty or
// non-numeric text becomes 0 where callers apply toInt().
QString cell(const MyModel *model, int row, int column)
{
    return model->data(model->index(row, column), Qt::EditRole).toString();
}

// How one group's columns are shown and edited.
struct ItemColumn
{
    int column;
    const char *caption;
    EditorKind kind;
};

// Writes the look of one table into the model (captions, widths, editable columns) and the
// delegate (editor kinds, choices, ranges). It only borrows both pointers. Cell settings are keyed
// by model index, so the query must be loaded, and extra columns inserted, before they are made.
class ItemTableSetup
{
public:
    ItemTableSetup(MyModel *model, UniversalDelegate *delegate) : m_model(model), m_delegate(delegate) {}

    // Each column listed here gets its caption, its editor and its place in editableColumns in one
    // step; a column left out gets none of the three. Captions are UTF-8 literals, hence fromUtf8.
    void columns(const QList<ItemColumn> &columns)
    {
        for (const ItemColumn &c : columns) {
            m_model->setHeaderData(c.column, Qt::Horizontal, QString::fromUtf8(c.caption), Qt::EditRole);
            m_model->editableColumns.insert(c.column);
            m_delegate->columnKinds.insert(c.column, c.kind);
        }
    }
    // An editable column whose cells have kinds of their own.
    void cellsColumn(int column, const char *caption)
    {
        m_model->setHeaderData(column, Qt::Horizontal, QString::fromUtf8(caption), Qt::EditRole);
        m_model->editableColumns.insert(column);
    }
    // Gives the whole column one list of choices; the width that list needs comes back from the
    // delegate and replaces the stored one.
    void columnItems(int column, const QList<IdName> &items)
    {
        m_model->columnWidths.insert(column, m_delegate->setColumnItems(column, items));
    }
    void cellKind(int row, int column, EditorKind kind)
    {
        m_delegate->cellKinds.insert(m_model->index(row, column), kind);
    }
    // A number cell named by its row (a parameter), taking what its range says.
    void cellNumber(int row, int column, EditorKind kind, const NumberRange &range, const QString &name)
    {
        const QModelIndex index = m_model->index(row, column);
        m_delegate->cellKinds.insert(index, kind);
        m_delegate->cellRanges.insert(index, range);
        m_delegate->cellFieldNames.insert(index, name);
    }
    // Here every row can have a list of its own, so the column's width goes through
    // expandColumnWidth instead of being overwritten by the last row's list.
    void cellItems(int row, int column, const QList<IdName> &items)
    {
        const QModelIndex index = m_model->index(row, column);
        m_delegate->cellKinds.insert(index, EditorKind::Choice);
        m_model->expandColumnWidth(column, m_delegate->setCellValueList(index, items));
    }
    // The k-th processing type owns column first + k - 1 (CBk); columns of missing types are hidden.
    void processingColumns(int first, QSet<int> *hidden)
    {
        const QList<IdName> types = processingTypeItems();
        for (int k = 1; k <= 10; ++k) {
            const int column = first + k - 1;
            if (k > types.size()) {
                hidden->insert(column);
                continue;
            }
            const IdName &type = types.at(k - 1);
            m_delegate->columnKinds.insert(column, EditorKind::Choice);
            columnItems(column, processingBaseItems(QString::number(type.id)));
            m_model->editableColumns.insert(column);
            m_model->setHeaderData(column, Qt::Horizontal, type.name, Qt::EditRole);
        }
    }

private:
    MyModel *m_model;
    UniversalDelegate *m_delegate;
};

} // namespace

// The description of a group for one of the two windows. The reference stays valid for the
// program's life, because both sets are built once, on first use, and kept as statics.
const ItemTable &itemTable(ItemWindow window, int group)
{
    auto describe = [](ItemWindow window) {
        const bool test = window == ItemWindow::PrototypeTest;
        // Nine entries let the group number serve as the index; entry 0 stays empty.
        QVector<ItemTable> t(9);
        t[1] = {QStringLiteral("CustomerNsPars"), QStringLiteral("CustomNsParsID"),
                QStringList{QStringLiteral("PriceID")} + processingFields(), false, false, {}};
        t[2] = {QStringLiteral("CustomerNSItemPars"), QStringLiteral("CustomNSItemParsID"), {QStringLiteral("Value")}, false,
                false, {}};
        // The ignored columns are those that do not count as content when a row is checked for
        // being empty. For parts these are the keys, the display flag (4), the processings (21 to
        // 30) and the two extra columns (31 and 32) that loadItemTable adds after the stored
        // fields.
        t[3] = {QStringLiteral("CustomerNSItemDet"), QStringLiteral("CustomNSItemDetID"),
                QStringList{"SortD", "DCh", "PMatID", "PriceID", "DetName", "XD", "YD", "ZD", "SpD", "KrCode", "LKr", "LBk",
                            "DCnt", "XZ", "YZ", "ZZ", "SpZ", "ZCnt"}
                    + processingFields(),
                true, true, QSet<int>{0, 1, 2, 4} + columnRange(21, 32)};
        // The ignored numbers are places in the shown table, after the note column has been
        // inserted at 7. So 8 to 12 are DetName, XD, YD, ZD and DCnt, and a size type row is kept
        // by its number, its material or its note.
        t[4] = {QStringLiteral("CustomerNSItemTDet"), QStringLiteral("CustomNSItemTDetID"),
                {"SortD", "DCh", "PMatID", "PriceID", "DetName", "XD", "YD", "ZD", "DCnt"}, true, true,
                {0, 1, 2, 4, 8, 9, 10, 11, 12}};
        // In an order a fitting's count is the calculation's: a row cleared of the rest goes.
        t[5] = {QStringLiteral("CustomerNSItemFurn"), QStringLiteral("CustomNSItemFurnID"),
                {"SortD", "FCh", "PMatID", "PriceID", "UnID", "FCount"}, true, true,
                test ? QSet<int>{0, 1, 2, 4, 7} : QSet<int>{0, 1, 2, 4, 7, 8}};
        t[6] = {QStringLiteral("CustomerNSItemDrw"), QStringLiteral("CustomNSItemDrwID"), {"DrwNum", "DrwName"}, true, true,
                {0, 1, 2}};
        // In an order a specification row is its count and price: names alone do not keep it.
        t[7] = {QStringLiteral("CustomerNSItemSpec"), QStringLiteral("CustomNSItemSpecID"),
                {"MatName", "Articul", "Cnt", "Price", "UnitsID"}, true, true,
                test ? QSet<int>{0, 1, 2} : columnRange(0, 5)};
        // Costing lines are made by the calculation: edited here, never added or removed. The
        // test shows an empty last line as its other tables do; what is typed there is not stored.
        t[8] = {QStringLiteral("CustomerNSItemCalc"), QStringLiteral("CustomNSItemCalcID"), {"CalcName", "Sm"}, test, false,
                {}};
        return t;
    };
    static const QVector<ItemTable> orderTables = describe(ItemWindow::OrderItems);
    static const QVector<ItemTable> testTables = describe(ItemWindow::PrototypeTest);
    const QVector<ItemTable> &tables = window == ItemWindow::PrototypeTest ? testTables : orderTables;
    // A group outside 1 to 8 gets the costing description, matching the default branch of
    // loadItemTable.
    return tables.at(group >= 1 && group <= 8 ? group : 8);
}

// Fills the model for one group and returns the columns the view should hide. The order of steps
// matters: query, inserted columns, captions and editors, then the empty last line, and the
// specification sums at the end.
QSet<int> loadItemTable(int group, const ItemTableOwner &owner, MyModel *model, UniversalDelegate *delegate)
{
    // The second argument keeps Qt from opening the connection here; it is used in the state it is
    // in.
    const QSqlDatabase db = QSqlDatabase::database(settingsDbPath(), false);
    const bool test = owner.window == ItemWindow::PrototypeTest;
    const ItemTable &table = itemTable(owner.window, group);
    // The model may have shown another group before, whose column numbers mean something else, so
    // its editable columns and alignments go first.
    model->editableColumns.clear();
    model->columnAlignment.clear();
    ItemTableSetup setup(model, delegate);
    // The first three columns are keys in every query below. They are hidden but stay in the
    // model, where the code still reads them.
    QSet<int> hidden{0, 1, 2};
    // The keys are numbers the program made.
    const QString item = owner.itemId;
    // The columns are named, so that a column's place is the statement's, not the table's.
    auto rowsOf = [&](const QString &order) {
        // Three keys come first, so the first stored field is column 3 and SortD, for example, is
        // found there. For costing, CalcID takes column 3 and moves the fields on by one. Columns
        // added after the fields are read but are not among those saved.
        QStringList columns{table.key, QStringLiteral("CustomID"), QStringLiteral("CustomNSItemID")};
        if (group == 8)
            columns << QStringLiteral("CalcID");
        columns += table.fields;
        if (group == 3)
            columns << QStringLiteral("CoverText") << QStringLiteral("ShpFlag");
        else if (group == 4)
            columns << QStringLiteral("DCalcType");
        model->setQuery(QStringLiteral("SELECT %1 FROM %2 WHERE CustomNSItemID = '%3' ORDER BY %4;")
                            .arg(columns.join(QLatin1Char(',')), table.table, item, order),
                        db);
    };

    switch (group) {
    case 1: {
        // These parameters belong to the whole order, so the filter is CustomID and not the item.
        // The inner join leaves out rows whose library parameter no longer exists.
        QString sql = QStringLiteral(
            "SELECT CustomerNsPars.CustomNsParsID,CustomerNsPars.CustomID,CustomerNsPars.PLParID,ProtoLibParam.Name,"
            "CustomerNsPars.PriceID,CustomerNsPars.CB1,CustomerNsPars.CB2,CustomerNsPars.CB3,CustomerNsPars.CB4,"
            "CustomerNsPars.CB5,CustomerNsPars.CB6,CustomerNsPars.CB7,CustomerNsPars.CB8,CustomerNsPars.CB9,"
            "CustomerNsPars.CB10 FROM CustomerNsPars INNER JOIN ProtoLibParam ON CustomerNsPars.PLParID = "
            "ProtoLibParam.ProtoLibParamID WHERE CustomID='%1'")
                          .arg(owner.customId);
        // A catalog narrows the list to the parameters of its prototype library; with catalogId 0
        // the parameters of every library in the order are shown.
        if (owner.catalogId != 0)
            sql += QStringLiteral(" AND ProtoLibParam.ProtoLibID = (SELECT PrototypeLibraryID FROM Catalogs WHERE "
                                  "CatalogID = '%1')")
                       .arg(owner.catalogId);
        model->setQuery(sql + QLatin1Char(';'), db);
        setup.cellsColumn(4, "Значение");
        model->setHeaderData(3, Qt::Horizontal, QStringLiteral("Параметр"), Qt::EditRole);
        // The choices of a value depend on the parameter in its row, taken from the hidden PLParID
        // in column 2, so each cell gets its own list.
        for (int row = 0; row < model->rowCount(); ++row)
            setup.cellItems(row, 4, paramPriceItems(cell(model, row, 2).toInt()));
        setup.processingColumns(5, &hidden);
        break;
    }
    case 2:
        model->setQuery(QStringLiteral(
                            "SELECT CustomerNSItemPars.CustomNSItemParsID,CustomerNSItemPars.CustomID,CustomerNSItemPars.ParID, "
                            "ProtoPar.ParPromt,CustomerNSItemPars.Value, ProtoPar.ParType,ProtoPar.ParID, ProtoPar.MinValue, "
                            "ProtoPar.MaxValue FROM CustomerNSItemPars  INNER JOIN ProtoPar ON CustomerNSItemPars.ParID = "
                            "ProtoPar.ParID WHERE CustomNSItemID = '%1' ORDER BY ProtoPar.ParSort;")
                            .arg(item),
                        db);
        setup.cellsColumn(4, "Значение");
        model->setHeaderData(3, Qt::Horizontal, QStringLiteral("Параметр"), Qt::EditRole);
        // Type, parameter key, least and largest value are hidden from the user, but the loop
        // below picks each cell's editor and range from them.
        hidden += {5, 6, 7, 8};
        model->columnAlignment.insert(4, test ? 2 : 0);
        // One column holds values of different types, so the editor is set cell by cell. A type
        // that does not read as a number counts as 0 and follows the rule for any other type.
        for (int row = 0; row < model->rowCount(); ++row) {
            // 1 real, 2 integer, 3 yes/no, 4 a list of its own, negative: the list of a group
            // parameter. Any other type is plain text in an order; the test offers the list
            // stored under the type, so that its author sees what the type names.
            const int type = cell(model, row, 5).toInt();
            // A number between the parameter's least and largest value, named by its prompt.
            if (type == 1 || type == 2)
                setup.cellNumber(row, 4, type == 1 ? EditorKind::Real : EditorKind::Integer,
                                 storedBoundsRange(cell(model, row, 7), cell(model, row, 8),
                                                   type == 1 ? kAnyDecimals : 0),
                                 cell(model, row, 3));
            else if (type == 3)
                setup.cellKind(row, 4, EditorKind::Check);
            else if (type == 4)
                setup.cellItems(row, 4, paramValueItems(cell(model, row, 6).toInt()));
            else if (type < 0 || test)
                setup.cellItems(row, 4, paramValueItems(type));
        }
        break;
    case 3:
        // The captions below follow the order of the fields in the description: SortD is 3, the
        // ten fields from XD to DCnt would not line up again if one were added in the middle.
        rowsOf(QStringLiteral("SortD"));
        setup.columns({{3, "№", EditorKind::Integer},        {4, "Oтобр.", EditorKind::Check},
                       {5, "Пар.материал", EditorKind::Choice}, {6, "Материал(ID)", EditorKind::ChoiceOrText},
                       {7, "Наименование", EditorKind::Text}, {8, "Xд", EditorKind::Real},
                       {9, "Yд", EditorKind::Real},          {10, "Zд", EditorKind::Real},
                       {11, "НШд", EditorKind::Choice},       {12, "К.кр", EditorKind::Choice},
                       {13, "Дл.кр.", EditorKind::Real},      {14, "Дл.б.кр.", EditorKind::Real},
                       {15, "Кол.д.", test ? EditorKind::Real : EditorKind::Integer},
                       {16, "Xз", EditorKind::Real},
                       {17, "Yз", EditorKind::Real},          {18, "Zз", EditorKind::Real},
                       {19, "НШз", EditorKind::Choice},       {20, "Кол.з", EditorKind::Integer}});
        // Column 5 offers the material parameters of the prototype, while column 6 offers price
        // rows and also takes free text; pairMaterialColumns keeps a row to one of the two.
        setup.columnItems(5, protoPartParamItems(owner.protoId));
        setup.columnItems(6, partPriceItems());
        setup.columnItems(11, veneerDirectionItems());
        setup.columnItems(12, edgeCodeItems());
        setup.columnItems(19, veneerDirectionItems());
        setup.processingColumns(21, &hidden);
        hidden += {31, 32}; // CoverText and ShpFlag
        model->columnAlignment.insert(4, 2);
        break;
    case 4:
        rowsOf(QStringLiteral("SortD"));
        // A column of its own for a note on the size type, never stored (the name is DetName,
        // "..."): DetName and the fields after it move on.
        model->insertColumns(7, 1);
        // These numbers count the inserted column: DetName was read as column 7 and is now 8, and
        // DCnt moved from 11 to 12.
        setup.columns({{3, "№", EditorKind::Integer},          {4, "Oтобр.", EditorKind::Check},
                       {5, "Пар.материал", EditorKind::Choice}, {6, "Материал(ID)", EditorKind::ChoiceOrText},
                       {7, "Наименование", EditorKind::Text},   {8, "...", EditorKind::Text},
                       {9, "Xд", EditorKind::Text},             {10, "Yд", EditorKind::Text},
                       {11, "Zд", EditorKind::Text},            {12, "Кол.", EditorKind::Real}});
        setup.columnItems(5, protoSizeTypeParamItems(owner.protoId));
        setup.columnItems(6, sizeTypePriceItems());
        // DCalcType was column 12 of the query; the inserted column makes it 13.
        hidden.insert(13); // DCalcType
        model->columnAlignment.insert(4, 2);
        break;
    case 5:
        rowsOf(QStringLiteral("SortD"));
        setup.columns({{3, "№", EditorKind::Integer},
                       {4, "Oтобр.", EditorKind::Check},
                       {5, "Пар.материал", EditorKind::Choice},
                       {6, "Материал(ID)", EditorKind::ChoiceOrText},
                       {7, "Ед.изм.", EditorKind::Choice},
                       {8, "Кол.", EditorKind::Real}});
        setup.columnItems(5, protoFittingParamItems(owner.protoId));
        setup.columnItems(6, fittingPriceItems());
        setup.columnItems(7, unitsItems());
        model->columnAlignment.insert(4, 2);
        break;
    case 6:
        rowsOf(QStringLiteral("DrwNum"));
        setup.columns({{3, "№", EditorKind::Integer}, {4, "Имя чертежа", EditorKind::Text}});
        model->columnAlignment.insert(3, test ? 2 : 0);
        model->columnAlignment.insert(4, test ? 2 : 0);
        break;
    case 7:
        // This query is written out because the shown order differs from the stored fields:
        // UnitsID stands before Cnt and Price, and the captions and ignored columns rely on that.
        model->setQuery(QStringLiteral("SELECT CustomNSItemSpecID,CustomID,CustomNSItemID,MatName,Articul,UnitsID,Cnt,Price "
                                       "FROM CustomerNSItemSpec WHERE CustomNSItemID = '%1' ORDER BY MatName;")
                            .arg(item),
                        db);
        model->insertColumns(8, 1); // the row's sum
        setup.columns({{3, "Материал", EditorKind::Text},
                       {4, "Артикул", EditorKind::Text},
                       {5, "Ед.изм.", EditorKind::Choice},
                       {6, "Колич.", EditorKind::Real},
                       {7, "Цена (у.е.)", EditorKind::Money},
                       {8, "Сумма (у.е.)", EditorKind::Caption}});
        setup.columnItems(5, unitsItems());
        break;
    default:
        rowsOf(QStringLiteral("CalcName"));
        setup.columns({{4, "Статья", EditorKind::Text}, {5, "Сумма (у.е.)", EditorKind::Money}});
        // CalcID only takes up column 3, so the name is at 4 and the sum at 5.
        hidden.insert(3);
        if (test)
            model->columnAlignment.insert(4, 2);
        break;
    }
    // The next key is the largest in the whole table plus one, not the largest of this item, since
    // all items share the key column. It is loaded before the empty line is appended.
    if (table.trailing) {
        model->loadNextId(QStringLiteral("SELECT MAX(%1)+1 FROM %2;").arg(table.key, table.table), db);
        model->appendRow();
    }
    // The last line is the empty one and gets no sum: four stored rows make five lines, and rows 0
    // to 3 are captioned. This must come after appendRow, or the last stored row would be taken
    // for the empty line.
    if (group == 7) {
        for (int row = 0; row + 1 < model->rowCount(); ++row)
            delegate->cellCaptions.insert(model->index(row, 8), itemSpecSum(model->record(row)));
    }
    return hidden;
}

// Collects what has to be saved for one group: the pending inserts and deletes of growing tables,
// then one change per edited row. Without changes the result is empty.
RowSave itemTableUpdates(int group, const ItemTableOwner &owner, const MyModel *model, const SqlBatch &pending)
{
    const ItemTable &table = itemTable(owner.window, group);
    RowSave save;
    if (!model->hasChanges(!table.trailing))
        return save;
    // Lines added while typing exist in the database only after their insert has run, so the
    // pending statements go into the part named before.
    if (table.growing)
        save.before = pending;
    for (int row : model->changedRows(!table.trailing)) {
        // The cells the user changed, each where the row still holds what the table read; a
        // row of the table's own new rows joins the order's item.
        RowChange change = modelRowChange(model, row, table.table, table.key, table.fields);
        // A line the user added has no owner yet, so the order and item keys join its cells;
        // without them the query by CustomNSItemID would not find it again.
        if (table.trailing && !model->isReadRow(row))
            change.cells << ownCell(QStringLiteral("CustomID"), owner.customId)
                         << ownCell(QStringLiteral("CustomNSItemID"), owner.itemId);
        if (!change.cells.isEmpty())
            save.rows << change;
    }
    return save;
}

// Keeps exactly one empty line at the end of a growing table. Call it for each edit with the text
// typed, and collect the returned statements in order, since they become the pending batch of
// itemTableUpdates. It returns nothing when no line is added or dropped.
SqlBatch itemRowEdited(ItemWindow window, int group, MyModel *model, const QModelIndex &current, const QString &typed)
{
    const ItemTable &table = itemTable(window, group);
    if (!table.growing || !current.isValid())
        return {};
    const int row = current.row();
    const int count = model->rowCount();
    // Typing into the empty last line makes it a real row and adds a new empty one below. With
    // four lines, an edit in row 3 appends row 4; count still holds 4, so count - 1 names the row
    // typed into.
    if (row + 1 == count && !typed.isEmpty()) {
        model->appendRow();
        return {modelRowInsert(model, count - 1, table.table, table.key)};
    }
    if (row + 2 == count && typed.isEmpty()) {
        // The edited column is left out of the check, because the typed text already says that it
        // is empty.
        QSet<int> others = table.ignored;
        others.insert(current.column());
        if (model->rowHasData(count - 1, table.ignored) || model->rowHasData(row, others))
            return {};
        // The delete statement takes the row's key from the model, so it is built before the model
        // changes.
        const SqlStatement drop = modelRowDelete(model, row, table.table, table.key);
        model->removeLastRow();
        return {drop};
    }
    return {};
}

// A row takes its material either from a prototype parameter (column 5) or from a price row
// (column 6), so an edit in one clears the other. The numbers hold for parts, size types and
// fittings alike, as the size types' extra column comes after both.
void pairMaterialColumns(int group, MyModel *model, const QModelIndex &current)
{
    if (group < 3 || group > 5)
        return;
    if (current.column() == 5)
        model->setData(model->index(current.row(), 6), QString(), Qt::EditRole);
    else if (current.column() == 6)
        model->setData(model->index(current.row(), 5), QString(), Qt::EditRole);
}

// Count times price as text with two decimals. The fields are read by name, so their place in the
// query does not matter, and each factor is held to the limits of kMostReal.
QString itemSpecSum(const QSqlRecord &record)
{
    brv::StoredRow row(record, "CustomerNSItemSpec");
    const double s = row.real(QStringLiteral("Cnt"), -brv::kMostReal, brv::kMostReal) * row.real(QStringLiteral("Price"), -brv::kMostReal, brv::kMostReal);
    // The product is cut to whole hundredths, and one is added when more than 0.005 was cut off.
    // For 2.5 × 1.235 = 3.0875 the cut gives 3.08, the rest is 0.0075, and the result is "3.09".
    const double b = std::trunc(s / 0.01) * 0.01;
    const double sum = s - b > 0.005 ? b + 0.01 : b;
    return QString::number(sum, 'f', 2);
}

} // namespace brv
