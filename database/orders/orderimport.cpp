#include "database/orders/orderimport.h"
#include "common/storednumber.h"

#include "database/data/globals.h"
#include "database/data/schemas.h"
#include "database/data/money.h"
#include "database/data/ordersaccess.h"
#include "database/data/queryhelpers.h"
#include "database/orders/archivecheck.h"
#include "common/prompts.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <QCryptographicHash>
#include <QFile>
#include <QMap>
#include <QRegularExpression>

namespace brv {

SqlBatch orderItemDeleteSql(const QVariant &customNSItemId)
{
    static const char *const tables[] = {"CustomerNSItemCalc", "CustomerNSItemDet",  "CustomerNSItemDrw",
                                         "CustomerNSItemFurn", "CustomerNSItemPars", "CustomerNSItems",
                                         "CustomerNSItemSpec", "CustomerNSItemTDet", "CustomerNSItemUserAttrib"};
    SqlBatch statements;
    for (const char *table : tables) {
        statements << SqlStatement(QStringLiteral("DELETE FROM %1 WHERE CustomNSItemID = ?;").arg(QLatin1String(table)),
                                   {customNSItemId});
    }
    return statements;
}

namespace {
// No prototype is ''.
QVariant prototypeValue(const QString &protoId)
{
    return protoId.isNull() ? QVariant(QLatin1String("")) : QVariant(protoId);
}
} // namespace

SqlStatement itemParametersLeaving(const QVariant &customNSItemId, const QString &protoId)
{
    // Runs before the update: the stored prototype is still the old one.
    return SqlStatement("DELETE FROM CustomerNSItemPars WHERE CustomNSItemID = ? AND CAST(IfNull((SELECT ProtoID FROM "
                        "CustomerNSItems WHERE CustomNSItemID = ?), '') AS TEXT) <> CAST(? AS TEXT);",
                        {customNSItemId, customNSItemId, prototypeValue(protoId)});
}

SqlStatement itemParametersArriving(const QString &customId, const QVariant &customNSItemId, const QString &protoId)
{
    return SqlStatement("INSERT INTO CustomerNSItemPars (CustomID, CustomNSItemID, ParID, ProtoID, Value) SELECT ?, ?, "
                        "ParID, ProtoID, DefValue FROM ProtoPar WHERE ProtoID = ? AND ParID NOT IN (SELECT ParID FROM "
                        "CustomerNSItemPars WHERE CustomNSItemID = ?) ORDER BY ParSort, ParID;",
                        {customId, customNSItemId, prototypeValue(protoId), customNSItemId});
}

SqlBatch itemUpdateSql(const SqlStatement &update, const QString &customId, const QString &customNSItemId,
                       const QString &protoId)
{
    return {itemParametersLeaving(customNSItemId, protoId), update,
            itemParametersArriving(customId, customNSItemId, protoId)};
}

namespace {

// Objects of the catalogue's library or of a shared one; %1 is the column naming the library.
QString libraryTest(const char *column)
{
    return QStringLiteral("(%1 = ? OR %1 IN (SELECT ProtoLibName FROM ProtoLib WHERE Share = '1'))")
        .arg(QLatin1String(column));
}

// The prototype objects of the design that become items, one row each: ObjID, ItemSort,
// ProtoID, Top, Cnt (binds the catalogue's library name).
QString designedItems()
{
    return QStringLiteral("SELECT ObjID, MIN(Position) AS ItemSort, ProtoID, Top, COUNT(*) AS Cnt FROM "
                          "(SELECT DISTINCT ObjID, ProtoID, LibName, Top, Position FROM ExpProto) "
                          "GROUP BY ObjID, ProtoID, Top, LibName HAVING %1")
        .arg(libraryTest("LibName"));
}

// The value the design gives the parameter p of the object %1: its own, else the default.
QString designedValue(const QString &object)
{
    return QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM ExpProto e WHERE e.ParID = p.ParID AND e.ObjID = %1) THEN "
                          "(SELECT e.ParValue FROM ExpProto e WHERE e.ParID = p.ParID AND e.ObjID = %1 LIMIT 1) "
                          "ELSE p.DefValue END")
        .arg(object);
}

// The label and the name an item of the object gets: "T - " and its number plus one, its
// prototype's name.
const char kDesignedLabel[] = "'T - ' || (%1 + 1)";

QSqlDatabase mainConnection()
{
    return QSqlDatabase::database(settingsDbPath(), false);
}

} // namespace

SqlBatch orderImportBatch(const QString &customId, const QString &libraryName)
{
    SqlBatch batch;
    const QString main = settingsDbPath();
    // The record of the import is kept in a table this build added: made first where the
    // orders database still lacks it.
    for (const QString &create : missingOrderTablesSql(main))
        batch << SqlStatement(create);
    const QStringList items = detail::texts(
        main, QStringLiteral("SELECT CustomNSItemID FROM CustomerNSItems WHERE CustomID=?"), {customId});
    for (const QString &item : items) {
        batch << orderItemDeleteSql(item);
    }
    batch << SqlStatement(QStringLiteral("DELETE FROM CustomerSpec WHERE CustomID='%1'").arg(customId));
    batch << SqlStatement(QStringLiteral("DELETE FROM CustomerNSItemImport WHERE CustomID='%1'").arg(customId));

    batch << SqlStatement(QStringLiteral("INSERT INTO CustomerNSItems (CustomID, ItemSort, ProtoID, ItemName, Top, Cnt) "
                                         "SELECT '%1', ItemSort, ProtoID, ObjID, Top, Cnt FROM (%2) ORDER BY ItemSort;")
                              .arg(customId, designedItems()),
                          {libraryName});
    batch << SqlStatement(
        QStringLiteral("INSERT INTO CustomerNSItemPars (CustomID, CustomNSItemID, ParID, ProtoID, Value) "
                       "SELECT i.CustomID, i.CustomNSItemID, p.ParID, i.ProtoID, %3 "
                       "FROM CustomerNSItems i JOIN ProtoPar p ON p.ProtoID = i.ProtoID "
                       "WHERE i.CustomID = '%1' AND i.ProtoID IN (SELECT ProtoID FROM Proto WHERE %2) "
                       "ORDER BY i.CustomNSItemID, p.ParSort;")
            .arg(customId, libraryTest("ProtoLibName"), designedValue(QStringLiteral("CAST(i.ItemName AS INTEGER)"))),
        {libraryName});
    batch << SqlStatement(
        QStringLiteral("INSERT INTO CustomerNSItemUserAttrib (CustomID, CustomNSItemID, AtrName, AtrValue) "
                       "SELECT i.CustomID, i.CustomNSItemID, u.ParamName, u.ParamValue FROM ExpProtoUserData u "
                       "JOIN CustomerNSItems i ON CAST(i.ItemName AS INTEGER) = u.ObjID WHERE i.CustomID = '%1';")
            .arg(customId));
    // Which object each item comes from, while its name still says so; the digests of what
    // the items hold follow once everything is written (importOrderResult).
    batch << SqlStatement(QStringLiteral("INSERT INTO CustomerNSItemImport (CustomID, CustomNSItemID, ObjID) SELECT "
                                         "CustomID, CustomNSItemID, CAST(ItemName AS INTEGER) FROM CustomerNSItems WHERE "
                                         "CustomID = '%1';")
                              .arg(customId));
    batch << SqlStatement(QStringLiteral("UPDATE CustomerNSItems SET ToSheme = %2, ItemName = (SELECT "
                                         "Proto.ProtoName FROM Proto WHERE Proto.ProtoID = CustomerNSItems.ProtoID) "
                                         "WHERE CustomerNSItems.CustomID = '%1';")
                              .arg(customId, QString::fromLatin1(kDesignedLabel).arg(QStringLiteral("ItemName"))));
    return batch;
}

// ---- what the order changed since the last import ----------------------------------

namespace {

// The values of an item that the design gives it, as the order holds them or as the design
// would write them; the parameters by ParID.
struct ItemValues
{
    qint64 key = 0;     // CustomNSItemID in the order; 0 for an object of the design
    qint64 object = -1; // ObjID of the design
    QVariant sort, proto, name, top, label, count, price;
    QMap<qint64, QVariant> parameters;
};

// A stored value in one form whatever its storage class: a whole number and a real of the same
// value are one, a text is itself.
QString canonical(const QVariant &value)
{
    if (value.isNull())
        return QStringLiteral("n");
    switch (value.userType()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::ULongLong:
    case QMetaType::UInt:
    case QMetaType::Double:
        return QStringLiteral("r") + QString::number(value.toDouble(), 'g', 17);
    default:
        return QStringLiteral("t") + value.toString();
    }
}

QString digestOf(const ItemValues &item)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QVariant *value : {&item.sort, &item.proto, &item.name, &item.top, &item.label, &item.count}) {
        hash.addData(canonical(*value).toUtf8());
        hash.addData("\x1f", 1);
    }
    for (auto it = item.parameters.constBegin(); it != item.parameters.constEnd(); ++it) {
        hash.addData(QByteArray::number(it.key()) + '=' + canonical(it.value()).toUtf8());
        hash.addData("\x1f", 1);
    }
    return QString::fromLatin1(hash.result().toHex());
}

// The values both the order's and the design's statements give in columns 1 to 6.
ItemValues itemOfRow(const QSqlQuery &query)
{
    ItemValues item;
    item.sort = query.value(1);
    item.proto = query.value(2);
    item.name = query.value(3);
    item.top = query.value(4);
    item.label = query.value(5);
    item.count = query.value(6);
    return item;
}

// The parameters a query gives as (item key, parameter, value), added to their items.
void addParameters(QSqlQuery &query, QMap<qint64, ItemValues> &items)
{
    if (!query.exec())
        return;
    while (query.next()) {
        brv::StoredRow row(query, "CustomerNsPars");
        const qint64 item = row.wholeLong(0, brv::kLeastLong, brv::kMostLong);
        const qint64 parameter = row.wholeLong(1, brv::kLeastLong, brv::kMostLong);
        const auto it = row.refused() ? items.end() : items.find(item);
        if (it != items.end())
            it->parameters.insert(parameter, query.value(2));
    }
}

// The non-standard items of the order as stored, by key, in the order of their keys.
QMap<qint64, ItemValues> orderItems(const QString &customId)
{
    QMap<qint64, ItemValues> items;
    QSqlQuery query(mainConnection());
    query.prepare(QStringLiteral("SELECT CustomNSItemID, ItemSort, ProtoID, ItemName, Top, ToSheme, Cnt, Price FROM "
                                 "CustomerNSItems WHERE CustomID = ?;"));
    query.addBindValue(customId);
    if (query.exec()) {
        while (query.next()) {
            ItemValues item = itemOfRow(query);
            item.key = brv::StoredRow(query, "CustomerNSItems").wholeLong(0, brv::kLeastLong, brv::kMostLong);
            item.price = query.value(7);
            items.insert(item.key, item);
        }
    }
    query.prepare(QStringLiteral("SELECT CustomNSItemID, ParID, Value FROM CustomerNSItemPars WHERE CustomID = ?;"));
    query.addBindValue(customId);
    addParameters(query, items);
    return items;
}

// What the import would write from the attached result database, by object.
QMap<qint64, ItemValues> designItems(const QString &libraryName)
{
    QMap<qint64, ItemValues> items;
    QSqlQuery query(mainConnection());
    query.prepare(QStringLiteral("SELECT d.ObjID, d.ItemSort, d.ProtoID, (SELECT ProtoName FROM Proto WHERE Proto.ProtoID "
                                 "= d.ProtoID), d.Top, %2, d.Cnt FROM (%1) d ORDER BY d.ItemSort;")
                      .arg(designedItems(), QString::fromLatin1(kDesignedLabel).arg(QStringLiteral("d.ObjID"))));
    query.addBindValue(libraryName);
    if (query.exec()) {
        while (query.next()) {
            brv::StoredRow row(query, "ExpProto");
            const qint64 object = row.wholeLong(0, brv::kLeastLong, brv::kMostLong);
            if (row.refused() || items.contains(object))
                continue; // one object is one item; the first of its kind, as the list shows it
            ItemValues item = itemOfRow(query);
            item.object = object;
            items.insert(object, item);
        }
    }
    query.prepare(QStringLiteral("SELECT d.ObjID, p.ParID, %3 FROM (%1) d JOIN ProtoPar p ON p.ProtoID = d.ProtoID WHERE "
                                 "d.ProtoID IN (SELECT ProtoID FROM Proto WHERE %2);")
                      .arg(designedItems(), libraryTest("ProtoLibName"), designedValue(QStringLiteral("d.ObjID"))));
    query.addBindValue(libraryName);
    query.addBindValue(libraryName);
    addParameters(query, items);
    return items;
}

struct ImportRecord
{
    qint64 object = -1;
    QString digest;
};

// What the last import wrote of each item of the order, by item key; the items a copy of the
// order knew as deleted since have no key.
struct ImportRecords
{
    QMap<qint64, ImportRecord> byItem;
    QList<ImportRecord> deleted;
    bool isEmpty() const { return byItem.isEmpty() && deleted.isEmpty(); }
};

ImportRecords importRecords(const QString &customId)
{
    ImportRecords records;
    QSqlQuery query(mainConnection());
    query.prepare(QStringLiteral("SELECT CustomNSItemID, ObjID, Digest FROM CustomerNSItemImport WHERE CustomID = ?;"));
    query.addBindValue(customId);
    if (query.exec()) {
        while (query.next()) {
            brv::StoredRow row(query, "CustomerNSItemImport");
            const ImportRecord record{row.wholeLong(1, brv::kLeastLong, brv::kMostLong, -1), query.value(2).toString()};
            if (query.value(0).isNull())
                records.deleted << record;
            else
                records.byItem.insert(row.wholeLong(0, brv::kLeastLong, brv::kMostLong), record);
        }
    }
    return records;
}

// The object an item's label names ("T - 5" is object 4); -1 when it names none.
qint64 labelledObject(const QVariant &label)
{
    static const QRegularExpression pattern(QStringLiteral("^T - (\\d+)$"));
    const QRegularExpressionMatch match = pattern.match(label.toString().trimmed());
    return match.hasMatch() ? match.captured(1).toLongLong() - 1 : -1;
}

QString shownValue(const QVariant &value)
{
    if (value.isNull() || value.toString().isEmpty())
        return QStringLiteral("пусто");
    const QString text = storedQuantityText(value);
    const int most = 60;
    return text.size() <= most ? text : text.left(most) + QStringLiteral("…");
}

QString prototypeName(const QVariant &proto)
{
    QSqlQuery query(mainConnection());
    query.prepare(QStringLiteral("SELECT ProtoName FROM Proto WHERE ProtoID = ?;"));
    query.addBindValue(proto);
    return query.exec() && query.next() ? query.value(0).toString() : shownValue(proto);
}

QString parameterName(qint64 parameter)
{
    QSqlQuery query(mainConnection());
    query.prepare(QStringLiteral("SELECT ParPromt, ParName FROM ProtoPar WHERE ParID = ?;"));
    query.addBindValue(parameter);
    if (query.exec() && query.next()) {
        const QString prompt = query.value(0).toString().trimmed();
        return prompt.isEmpty() ? query.value(1).toString() : prompt;
    }
    return QStringLiteral("параметр %1").arg(parameter);
}

QString itemName(const ItemValues &item)
{
    QString name = item.name.toString().trimmed();
    if (name.size() > 60)
        name = name.left(60) + QStringLiteral("…");
    const QString label = item.label.toString().trimmed();
    QString text = name.isEmpty() ? QStringLiteral("Изделие без названия") : QStringLiteral("«%1»").arg(name);
    if (!label.isEmpty())
        text += QStringLiteral(" (%1)").arg(label.left(20));
    return text;
}

// The values of the design and of the order that differ, as "what: в проекте a, в заказе b".
QStringList differences(const ItemValues &design, const ItemValues &order)
{
    QStringList lines;
    auto compare = [&lines](const QString &what, const QVariant &a, const QVariant &b, const QString &shownA,
                            const QString &shownB) {
        if (canonical(a) != canonical(b))
            lines << QStringLiteral("%1: в проекте %2, в заказе %3").arg(what, shownA, shownB);
    };
    auto plain = [&compare](const QString &what, const QVariant &a, const QVariant &b) {
        compare(what, a, b, shownValue(a), shownValue(b));
    };
    auto yesNo = [](const QVariant &v) { return v.toInt() != 0 ? QStringLiteral("да") : QStringLiteral("нет"); };
    plain(QStringLiteral("№"), design.sort, order.sort);
    compare(QStringLiteral("прототип"), design.proto, order.proto, prototypeName(design.proto), prototypeName(order.proto));
    plain(QStringLiteral("наименование"), design.name, order.name);
    compare(QStringLiteral("верх"), design.top, order.top, yesNo(design.top), yesNo(order.top));
    plain(QStringLiteral("на рис."), design.label, order.label);
    plain(QStringLiteral("количество"), design.count, order.count);
    QList<qint64> parameters = design.parameters.keys();
    for (const qint64 parameter : order.parameters.keys()) {
        if (!parameters.contains(parameter))
            parameters << parameter;
    }
    for (const qint64 parameter : qAsConst(parameters))
        plain(parameterName(parameter), design.parameters.value(parameter), order.parameters.value(parameter));
    return lines;
}

} // namespace

QList<OrderEditLost> orderEditsTheDesignReplaces(const QString &customId, const QString &libraryName)
{
    QList<OrderEditLost> lost;
    const QMap<qint64, ItemValues> order = orderItems(customId);
    const ImportRecords imported = importRecords(customId);
    const QMap<qint64, ImportRecord> &records = imported.byItem;
    const QMap<qint64, ItemValues> design = designItems(libraryName);
    for (const ItemValues &item : order) {
        qint64 object = -1;
        const auto record = records.constFind(item.key);
        if (record != records.constEnd()) {
            if (record->digest == digestOf(item))
                continue; // as the last import wrote it
            object = record->object;
        } else if (imported.isEmpty()) {
            // No import has been recorded for the order (it was made by an earlier build or
            // typed by hand): an item that holds what the design gives loses nothing.
            object = labelledObject(item.label);
        }
        const auto designed = design.constFind(object);
        if (designed == design.constEnd()) {
            lost << OrderEditLost{itemName(item), {record != records.constEnd() || imported.isEmpty()
                                                       ? QStringLiteral("в проекте этого изделия нет, оно будет удалено")
                                                       : QStringLiteral("добавлено в заказе, в проекте его нет, оно будет удалено")}};
            continue;
        }
        const QStringList changed = differences(*designed, item);
        if (!changed.isEmpty())
            lost << OrderEditLost{itemName(item), changed};
    }
    // Items the order deleted since the last import that the design still has.
    QList<ImportRecord> deleted = imported.deleted;
    for (auto it = records.constBegin(); it != records.constEnd(); ++it) {
        if (!order.contains(it.key()))
            deleted << *it;
    }
    for (const ImportRecord &record : qAsConst(deleted)) {
        const auto designed = design.constFind(record.object);
        if (designed != design.constEnd())
            lost << OrderEditLost{itemName(*designed), {QStringLiteral("удалено в заказе, проект добавит его снова")}};
    }
    return lost;
}

bool orderHasPricedItems(const QString &customId)
{
    QSqlQuery query(mainConnection());
    query.prepare(QStringLiteral("SELECT 1 FROM CustomerNSItems i WHERE i.CustomID = ? AND ((i.Price IS NOT NULL AND "
                                 "i.Price <> '' AND i.Price <> 0) OR EXISTS (SELECT 1 FROM CustomerNSItemCalc c WHERE "
                                 "c.CustomNSItemID = i.CustomNSItemID)) LIMIT 1;"));
    query.addBindValue(customId);
    return query.exec() && query.next();
}

QString orderImportAttributeProblem()
{
    QSqlQuery query(mainConnection());
    query.prepare(QStringLiteral("SELECT ObjID, substr(ParamName, 1, 40) FROM ExpProtoUserData WHERE length(ParamName) > ? OR "
                                 "length(ParamValue) > ? OR length(CAST(ParamName AS BLOB)) > ? OR "
                                 "length(CAST(ParamValue AS BLOB)) > ? LIMIT 1"));
    for (const qint64 bound : {kArchiveAttributeBound, kArchiveAttributeBound, 4 * kArchiveAttributeBound,
                               4 * kArchiveAttributeBound})
        query.addBindValue(bound);
    if (query.exec() && query.next()) {
        return QStringLiteral("Проект из графического редактора не загружен в заказ: пользовательский атрибут «%1» "
                              "объекта проекта длиннее %2 знаков.")
            .arg(query.value(1).toString().left(40))
            .arg(kArchiveAttributeBound);
    }
    return QString();
}

OrderImport importOrderResult(const QString &customId, const QString &libraryName, const QString &resultFile,
                              const std::function<bool(const QList<OrderEditLost> &)> &replaceEdits)
{
    const QString main = settingsDbPath();
    // The drawings are listed before the batch removes their rows.
    const QStringList drawings = orderDrawingFiles(customId);
    attachDatabase(main, resultFile);
    if (!attachedFiles().contains(main, resultFile))
        return OrderImport::Failed; // attachDatabase has said why; the file stays for the next try
    // The order takes only what an orders archive carries (the attributes within their bound).
    const QString refused = orderImportAttributeProblem();
    if (!refused.isEmpty()) {
        detachDatabase(main, resultFile);
        tell(PromptKind::Warning, QStringLiteral("Проект не загружен"), refused);
        return OrderImport::Failed;
    }
    // What was typed into the order since the last import is never replaced unasked.
    const QList<OrderEditLost> lost = orderEditsTheDesignReplaces(customId, libraryName);
    if (!lost.isEmpty() && !(replaceEdits && replaceEdits(lost))) {
        detachDatabase(main, resultFile);
        QFile::remove(resultFile);
        return OrderImport::Kept;
    }
    const bool priced = orderHasPricedItems(customId);
    const bool imported = execSqlBatch(orderImportBatch(customId, libraryName), main, [&customId]() {
        SqlBatch digests;
        for (const ItemValues &item : orderItems(customId))
            digests << SqlStatement(QStringLiteral("UPDATE CustomerNSItemImport SET Digest = ? WHERE CustomNSItemID = ?;"),
                                    {digestOf(item), item.key});
        return digests;
    });
    detachDatabase(main, resultFile);
    if (!imported)
        return OrderImport::Failed;
    for (const QString &drawing : drawings)
        QFile::remove(custPrjPath() + drawing);
    QFile::remove(resultFile);
    return priced ? OrderImport::ReplacedPriced : OrderImport::Replaced;
}

} // namespace brv
