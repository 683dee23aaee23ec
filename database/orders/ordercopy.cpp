/*
 * Plans the copy of one order from a source schema to new keys without writing anything itself:
 * planOrderCopy appends INSERT ... SELECT statements and pairs of old and new file names to the
 * caller's plan. The header comes first, then the order's other tables, then rows that belong to
 * no item, then each item with its drawings. Key lists and column names are read while planning
 * and the rows when the statements run, so the source schema must be reachable on the settings
 * connection at both times. The largest-key functions give the highest keys in use, from which new
 * ones can be counted up.
 */
#include "database/orders/ordercopy.h"
#include "common/storednumber.h"

#include "database/data/globals.h"
#include "database/data/orderfields.h"
#include "database/data/guidelookups.h"
#include "database/data/textutils.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

QSqlDatabase mainConnection()
{
    // The false keeps Qt from opening the connection here if it is closed, so the settings
    // database must already be open.
    return QSqlDatabase::database(brv::settingsDbPath(), false);
}

// %1, %2 and %3 are keys; %4 is the schema the rows are read from.
QString fill(const char *sql, const QString &source, qint64 a, qint64 b, qint64 c = 0)
{
    // The source goes straight in front of the table name, so it must bring its own dot: with
    // "arc.", a = 57 and b = 12, an order table is read from arc.CustomerAccess where CustomID =
    // '12' and written under '57'. Templates without %3 leave c at 0.
    return brv::fillTemplate(QString::fromLatin1(sql),
                             {QString::number(a), QString::number(b), QString::number(c), source});
}

// The order's header read from source with its key %2, written under the key %1: every header
// column the source holds, named (one an earlier source lacks takes its default).
QString headerCopy(const QString &source)
{
    // The column lookup takes a bare schema name, while the statement needs the prefix with its
    // dot, so the dot is cut from a copy.
    QString schema = source;
    if (schema.endsWith(QLatin1Char('.')))
        schema.chop(1);
    QStringList columns = brv::presentHeaderColumns(mainConnection(), schema);
    // The statement supplies CustomID itself with the new key; left in the list, the column would
    // be named twice.
    columns.removeAll(QStringLiteral("CustomID"));
    const QString list = columns.join(QLatin1Char(','));
    // The four-argument arg() replaces in one pass, so the markers it inserts survive for the
    // later fill: here %2 turns into %1 (new key), %3 into %4 (source) and %4 into %2 (old key).
    // Chained arg() calls would replace those inserted markers again.
    return QStringLiteral("INSERT INTO Customers(CustomID,%1) SELECT '%2' AS CustomID, %1 FROM %3Customers WHERE "
                          "CustomID = '%4';")
        .arg(list, QStringLiteral("%1"), QStringLiteral("%4"), QStringLiteral("%2"));
}

// The rows of the order's other tables read from source with its key %2, written under the key %1.
const char *const kOrderTables[] = {
    "INSERT INTO CustomerAccess(CustomID,MName,UnitsID,Count,Price) SELECT '%1' AS CustomID,MName,UnitsID,Count,Price "
    "FROM %4CustomerAccess WHERE CustomID = '%2';",
    "INSERT INTO CustomerItems(CustomID,CatalogItemID,SymID,ItemSort,Cnt,Price,ToSheme) SELECT '%1' AS CustomID,"
    "CatalogItemID,SymID,ItemSort,Cnt,Price,ToSheme FROM %4CustomerItems WHERE CustomID = '%2';",
    "INSERT INTO CustomerLongs(CustomID,LongID,LPriceID,Price,N1,N2,N3,N4,N5,N6,N7,N8,N9,N10,N11,N12,N13,N14,N15) "
    "SELECT '%1' AS CustomID,LongID,LPriceID,Price,N1,N2,N3,N4,N5,N6,N7,N8,N9,N10,N11,N12,N13,N14,N15 FROM "
    "%4CustomerLongs WHERE CustomID = '%2';",
    "INSERT INTO CustomerModGr(CustomID,CatalogID,ModGrID,ModVarID) SELECT '%1' AS CustomID,CatalogID,ModGrID,ModVarID "
    "FROM %4CustomerModGr WHERE CustomID = '%2';",
    "INSERT INTO CustomerNsPars(CustomID,PLParID,PriceID,CB1,CB2,CB3,CB4,CB5,CB6,CB7,CB8,CB9,CB10) SELECT '%1' AS "
    "CustomID,PLParID,PriceID,CB1,CB2,CB3,CB4,CB5,CB6,CB7,CB8,CB9,CB10 FROM %4CustomerNsPars WHERE CustomID = '%2';",
    "INSERT INTO CustomerTexnics(CustomID,PriceID,TexName,Article,WPrice,Cnt,CntBrv) SELECT '%1' AS CustomID,PriceID,"
    "TexName,Article,WPrice,Cnt,CntBrv FROM %4CustomerTexnics WHERE CustomID = '%2';",
    "INSERT INTO CustomerSpec(CustomID,ConstrID,PriceID,PriceTrID,MName,UnitsID,Cnt,Price) SELECT '%1' AS CustomID,"
    "ConstrID,PriceID,PriceTrID,MName,UnitsID,Cnt,Price FROM %4CustomerSpec WHERE CustomID = '%2';",
};

// What the last import of the design wrote of the item.
const char kImportStateCopy[] =
    "INSERT INTO CustomerNSItemImport(CustomID,CustomNSItemID,ObjID,Digest) SELECT '%1' AS CustomID,'%2' AS "
    "CustomNSItemID,ObjID,Digest FROM %4CustomerNSItemImport WHERE CustomNSItemID = '%3';";

// The rows of one item read from source with its key %3, written under the order %1 and item %2.
const char *const kItemTables[] = {
    "INSERT INTO CustomerNSItems(CustomNSItemID,CustomID,ItemSort,ProtoID,ItemName, Top,ToSheme,Cnt,Price) SELECT '%2' "
    "AS CustomNSItemID,'%1' AS CustomID,ItemSort,ProtoID,ItemName,Top,ToSheme,Cnt,Price FROM %4CustomerNSItems WHERE "
    "CustomNSItemID = '%3';",
    "INSERT INTO CustomerNSItemCalc(CustomID,CustomNSItemID,CalcID,CalcName,Sm) SELECT '%1' AS CustomID,'%2' AS "
    "CustomNSItemID,CalcID,CalcName,Sm FROM %4CustomerNSItemCalc WHERE CustomNSItemID = '%3';",
    "INSERT INTO CustomerNSItemUserAttrib(CustomID,CustomNSItemID,AtrName,AtrValue) SELECT '%1' AS CustomID,'%2' AS "
    "CustomNSItemID,AtrName,AtrValue FROM %4CustomerNSItemUserAttrib WHERE CustomNSItemID = '%3';",
    "INSERT INTO CustomerNSItemDet(CustomID,CustomNSItemID,SortD,DCh,PMatID,PriceID,DetName,XD,YD,ZD,SpD,KrCode,LKr,"
    "LBk,DCnt,XZ,YZ,ZZ,SpZ,ZCnt,CB1,CB2,CB3,CB4,CB5,CB6,CB7,CB8,CB9,CB10,CoverText,ShpFlag) SELECT '%1' AS CustomID,"
    "'%2' AS CustomNSItemID,SortD,DCh,PMatID,PriceID,DetName,XD,YD,ZD,SpD,KrCode,LKr,LBk,DCnt,XZ,YZ,ZZ,SpZ,ZCnt,CB1,CB2,"
    "CB3,CB4,CB5,CB6,CB7,CB8,CB9,CB10,CoverText,ShpFlag FROM %4CustomerNSItemDet WHERE CustomNSItemID = '%3';",
    "INSERT INTO CustomerNSItemDrw(CustomID,CustomNSItemID,DrwNum,DrwName) SELECT '%1' AS CustomID,'%2' AS "
    "CustomNSItemID,DrwNum,DrwName FROM %4CustomerNSItemDrw WHERE CustomNSItemID = '%3';",
    "INSERT INTO CustomerNSItemFurn(CustomID,CustomNSItemID,SortD,FCh,PMatID,PriceID,UnID,FCount) SELECT '%1' AS "
    "CustomID,'%2' AS CustomNSItemID,SortD,FCh,PMatID,PriceID,UnID,FCount FROM %4CustomerNSItemFurn WHERE "
    "CustomNSItemID = '%3';",
    "INSERT INTO CustomerNSItemPars(CustomID,CustomNSItemID,ParID,ProtoID,Value) SELECT '%1' AS CustomID,'%2' AS "
    "CustomNSItemID,ParID,ProtoID,Value FROM %4CustomerNSItemPars WHERE CustomNSItemID = '%3';",
    "INSERT INTO CustomerNSItemSpec(CustomID,CustomNSItemID,ConstrID,PriceID,PriceTrID,UnitsID,MatName,Articul,Cnt,"
    "Price) SELECT '%1' AS CustomID,'%2' AS CustomNSItemID,ConstrID,PriceID,PriceTrID,UnitsID,MatName,Articul,Cnt,Price "
    "FROM %4CustomerNSItemSpec WHERE CustomNSItemID = '%3';",
    "INSERT INTO CustomerNSItemTDet(CustomID,CustomNSItemID,SortD,DCh,PMatID,PriceID,DetName,XD,YD,ZD,DCnt,DCalcType) "
    "SELECT '%1' AS CustomID,'%2' AS CustomNSItemID,SortD,DCh,PMatID,PriceID,DetName,XD,YD,ZD,DCnt,DCalcType FROM "
    "%4CustomerNSItemTDet WHERE CustomNSItemID = '%3';",
    kImportStateCopy,
};

// Collects the whole first column before returning, so the caller can run further queries while
// walking the list. A query that fails gives an empty list, just as one without rows does.
QList<qint64> integers(const QString &sql, qint64 key)
{
    QList<qint64> values;
    QSqlQuery query(mainConnection());
    query.prepare(sql);
    query.addBindValue(key);
    if (query.exec()) {
        while (query.next())
            values << brv::StoredRow(query, "keys").wholeLong(0, brv::kLeastLong, brv::kMostLong);
    }
    return values;
}

// Gives 0 when the query fails. MAX over an empty table still yields one row, holding NULL, so
// that case goes through wholeLong and not through the 0 here.
qint64 largest(const char *sql)
{
    QSqlQuery query(mainConnection());
    return query.exec(QString::fromLatin1(sql)) && query.next()
               ? brv::StoredRow(query, "keys").wholeLong(0, brv::kLeastLong, brv::kMostLong)
               : 0;
}

} // namespace

// The table name has no source prefix, so this is the highest key where the copies are written; a
// new order needs a key above it.
qint64 largestOrderKey()
{
    return largest("SELECT MAX(CustomID) FROM Customers;");
}

// Can be passed to planOrderCopy as it stands, without adding one, because the key is raised there
// before each use.
qint64 largestItemKey()
{
    return largest("SELECT MAX(CustomNSItemID) FROM CustomerNSItems;");
}

// old is the order's key in source, order its new one. itemKey is the last item key taken; it is
// left at the last one handed out, so planning several orders with the same variable keeps their
// items apart. available is asked for the old file names, and a file it denies is left out of the
// plan.
void planOrderCopy(OrderCopyPlan &plan, const QString &source, qint64 old, qint64 order, qint64 &itemKey,
                   const std::function<bool(const QString &)> &available)
{
    const QString oldName = QString::number(old), newName = QString::number(order);
    if (available(oldName + QStringLiteral(".xml")))
        plan.files << qMakePair(oldName + QStringLiteral(".xml"), newName + QStringLiteral(".xml"));
    for (const QString &view : brv::viewIds()) {
        // The first suffix found wins, so a view brings at most one picture: for order 12 copied
        // to 57, a view's _12.jpg becomes _57.jpg and an .svg beside it is not planned.
        for (const char *suffix : {".jpg", ".svg", ".png"}) {
            const QString picture = view + QLatin1Char('_') + oldName + QLatin1String(suffix);
            if (available(picture)) {
                plan.files << qMakePair(picture, view + QLatin1Char('_') + newName + QLatin1String(suffix));
                break;
            }
        }
    }
    plan.statements << brv::fillTemplate(headerCopy(source), {QString::number(order), QString::number(old), QString(), source});
    for (const char *sql : kOrderTables)
        plan.statements << fill(sql, source, order, old);
    // Rows of the item tables that earlier builds stored under no item (typed into a group of
    // the items window that listed none): the order's still, they come along as they stand.
    for (const char *sql : kItemTables) {
        QString orphans = QString::fromLatin1(sql);
        // The item rows get their keys in the loop below, and the import's record has its own
        // statement at the end. Comparing pointers is enough for the latter, as the table holds
        // the address of kImportStateCopy itself.
        if (orphans.startsWith(QLatin1String("INSERT INTO CustomerNSItems(")) || sql == kImportStateCopy)
            continue;
        // Both replacements match the exact wording of the templates, so a new entry in
        // kItemTables must spell these two parts the same way. Afterwards %3 stands for the old
        // order's key instead of an item's, and %2 is gone, hence the empty second value.
        orphans.replace(QLatin1String("'%2' AS CustomNSItemID"), QLatin1String("NULL AS CustomNSItemID"))
            .replace(QLatin1String("WHERE CustomNSItemID = '%3'"), QLatin1String("WHERE CustomID = '%3' AND CustomNSItemID IS NULL"));
        plan.statements << brv::fillTemplate(orphans, {QString::number(order), QString(), QString::number(old), source});
    }

    // An archive made before the import's record of the items was kept has none.
    const bool importState = QSqlQuery(mainConnection())
                                 .exec(QStringLiteral("SELECT 1 FROM %1CustomerNSItemImport LIMIT 0;").arg(source));
    const QList<qint64> items =
        integers(QStringLiteral("SELECT CustomNSItemID FROM %1CustomerNSItems WHERE CustomID = ?;").arg(source), old);
    for (const qint64 oldItem : items) {
        // With itemKey at 40, an order of two items gets 41 and 42.
        const qint64 item = ++itemKey;
        for (const char *sql : kItemTables) {
            // A source without the import table would make this statement fail when the plan is
            // run, so it is left out.
            if (importState || sql != kImportStateCopy)
                plan.statements << fill(sql, source, order, item, oldItem);
        }
        // Two drawings of the item may carry one number: they name one file, placed once.
        const QList<qint64> drawings = integers(QStringLiteral("SELECT DISTINCT DrwNum FROM %1CustomerNSItemDrw WHERE "
                                                               "CustomNSItemID = ? AND DrwNum IS NOT NULL;")
                                                    .arg(source),
                                                oldItem);
        for (const qint64 number : drawings) {
            // The file name holds the item's key and the drawing's number, and only the key
            // changes: drawing 3 of item 7 copied to 41 goes from P7_3.svg to P41_3.svg. The
            // copied rows keep DrwNum, so they still match.
            const QString drawing = QStringLiteral("P%1_%2.svg").arg(oldItem).arg(number);
            if (available(drawing))
                plan.files << qMakePair(drawing, QStringLiteral("P%1_%2.svg").arg(item).arg(number));
        }
    }
    // The loop above has copied the records of items that still exist; the last statement takes
    // the rest. If the order has items 7 and 9 and a record names 8, that one is written with
    // NULL. The subquery must leave out NULL keys, because NOT IN against a list containing NULL
    // is never true and would drop such records.
    if (!importState)
        return;
    // Items the last import wrote that the order has deleted since: the copy knows them as
    // deleted too, under no item (a key of theirs could be a new item's).
    plan.statements << fill("INSERT INTO CustomerNSItemImport(CustomID,CustomNSItemID,ObjID,Digest) SELECT '%1' AS "
                            "CustomID,NULL,ObjID,Digest FROM %4CustomerNSItemImport WHERE CustomID = '%2' AND "
                            "(CustomNSItemID IS NULL OR CustomNSItemID NOT IN (SELECT CustomNSItemID FROM "
                            "%4CustomerNSItems WHERE CustomID = '%2' AND CustomNSItemID IS NOT NULL));",
                            source, order, old);
}
