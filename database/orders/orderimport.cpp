#include "database/orders/orderimport.h"

#include "database/data/globals.h"
#include "database/data/ordersaccess.h"
#include "database/data/queryhelpers.h"
#include "database/orders/archivecheck.h"
#include "common/prompts.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <QFile>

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

SqlBatch orderImportBatch(const QString &customId, const QString &libraryName)
{
    SqlBatch batch;
    const QString main = settingsDbPath();
    const QStringList items = detail::texts(
        main, QStringLiteral("SELECT CustomNSItemID FROM CustomerNSItems WHERE CustomID=?"), {customId});
    for (const QString &item : items) {
        batch << orderItemDeleteSql(item);
    }
    batch << SqlStatement(QStringLiteral("DELETE FROM CustomerSpec WHERE CustomID='%1'").arg(customId));

    // Objects of the catalogue's library or of a shared one.
    const QString libraryTest =
        QStringLiteral("(%1 = ? OR %1 IN (SELECT ProtoLibName FROM ProtoLib WHERE Share = '1'))");
    batch << SqlStatement(
        QStringLiteral("INSERT INTO CustomerNSItems (CustomID, ItemSort, ProtoID, ItemName, Top, Cnt) "
                       "SELECT '%1', MIN(Position), ProtoID, ObjID, Top, COUNT(*) FROM "
                       "(SELECT DISTINCT ObjID, ProtoID, LibName, Top, Position FROM ExpProto) "
                       "GROUP BY ObjID, ProtoID, Top, LibName HAVING %2 ORDER BY MIN(Position);")
            .arg(customId, libraryTest.arg(QStringLiteral("LibName"))),
        {libraryName});
    batch << SqlStatement(
        QStringLiteral("INSERT INTO CustomerNSItemPars (CustomID, CustomNSItemID, ParID, ProtoID, Value) "
                       "SELECT i.CustomID, i.CustomNSItemID, p.ParID, i.ProtoID, "
                       "CASE WHEN EXISTS (SELECT 1 FROM ExpProto e WHERE e.ParID = p.ParID AND e.ObjID = "
                       "CAST(i.ItemName AS INTEGER)) THEN (SELECT e.ParValue FROM ExpProto e WHERE e.ParID = p.ParID "
                       "AND e.ObjID = CAST(i.ItemName AS INTEGER) LIMIT 1) ELSE p.DefValue END "
                       "FROM CustomerNSItems i JOIN ProtoPar p ON p.ProtoID = i.ProtoID "
                       "WHERE i.CustomID = '%1' AND i.ProtoID IN (SELECT ProtoID FROM Proto WHERE %2) "
                       "ORDER BY i.CustomNSItemID, p.ParSort;")
            .arg(customId, libraryTest.arg(QStringLiteral("ProtoLibName"))),
        {libraryName});
    batch << SqlStatement(
        QStringLiteral("INSERT INTO CustomerNSItemUserAttrib (CustomID, CustomNSItemID, AtrName, AtrValue) "
                       "SELECT i.CustomID, i.CustomNSItemID, u.ParamName, u.ParamValue FROM ExpProtoUserData u "
                       "JOIN CustomerNSItems i ON CAST(i.ItemName AS INTEGER) = u.ObjID WHERE i.CustomID = '%1';")
            .arg(customId));
    batch << SqlStatement(
        QStringLiteral("UPDATE CustomerNSItems SET ToSheme = 'T - ' || (ItemName + 1), ItemName = (SELECT "
                       "Proto.ProtoName FROM Proto WHERE Proto.ProtoID = CustomerNSItems.ProtoID) WHERE "
                       "CustomerNSItems.CustomID = '%1';")
            .arg(customId));
    return batch;
}

bool importOrderResult(const QString &customId, const QString &libraryName, const QString &resultFile)
{
    const QString main = settingsDbPath();
    // The drawings are listed before the batch removes their rows.
    const QStringList drawings = orderDrawingFiles(customId);
    attachDatabase(main, resultFile);
    if (!attachedFiles().contains(main, resultFile))
        return false; // attachDatabase has said why; the file stays for the next try
    // The order takes only what an orders archive carries (the attributes within their bound).
    {
        QSqlQuery query(QSqlDatabase::database(main, false));
        query.prepare(QStringLiteral("SELECT ObjID, substr(ParamName, 1, 40) FROM ExpProtoUserData WHERE length(ParamName) > ? OR "
                                     "length(ParamValue) > ? OR length(CAST(ParamName AS BLOB)) > ? OR "
                                     "length(CAST(ParamValue AS BLOB)) > ? LIMIT 1"));
        for (const qint64 bound : {kArchiveAttributeBound, kArchiveAttributeBound, 4 * kArchiveAttributeBound,
                                   4 * kArchiveAttributeBound})
            query.addBindValue(bound);
        if (query.exec() && query.next()) {
            const QString name = query.value(1).toString().left(40);
            query.finish();
            detachDatabase(main, resultFile);
            tell(PromptKind::Warning, QStringLiteral("Проект не загружен"),
                 QStringLiteral("Проект из графического редактора не загружен в заказ: пользовательский атрибут «%1» "
                                "объекта проекта длиннее %2 знаков.")
                     .arg(name)
                     .arg(kArchiveAttributeBound));
            return false;
        }
    }
    const bool imported = execSqlBatch(orderImportBatch(customId, libraryName), main);
    detachDatabase(main, resultFile);
    if (!imported)
        return false;
    for (const QString &drawing : drawings)
        QFile::remove(custPrjPath() + drawing);
    QFile::remove(resultFile);
    return true;
}

} // namespace brv
