#include "database/data/ordersaccess.h"

#include "common/ownerlock.h"
#include "common/storednumber.h"
#include "database/data/globals.h"

#include "database/data/queryhelpers.h"
#include "database/data/schemas.h"
#include "database/data/textutils.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace brv {

using namespace detail;

namespace {
const QString &conn() { return lookupConnection(LookupFamily::Orders); }

QString textOrNull(const QString &sql, const QVariantList &values)
{
    bool found = false;
    const QVariant value = firstValue(conn(), sql, values, &found);
    return found ? value.toString() : QString();
}
} // namespace

void setOrdersConnection(const QString &connection) { lookupConnection(LookupFamily::Orders) = connection; }

void buildOrderSpec(const QString &customId)
{
    bool exists = false;
    firstValue(conn(), QStringLiteral("SELECT * FROM CustomerSpec WHERE CustomID = ?"), {customId}, &exists);
    if (exists)
        return;
    QSqlQuery q = query(conn());
    run(q,
        QStringLiteral(
            "INSERT INTO CustomerSpec (CustomID,ConstrID,PriceID,PriceTrID,MName,UnitsID,Cnt,Price) "
            "SELECT ?, S.ConstrID, S.PriceID, S.PriceTrID, S.MatName AS MName, S.UnitsID, SUM(S.Cnt * I.Cnt) AS Cnt, S.Price "
            "FROM CustomerNSItemSpec S LEFT OUTER JOIN CustomerNSItems I ON I.CustomNSItemID = S.CustomNSItemID "
            "LEFT OUTER JOIN Proto P ON P.ProtoID = I.ProtoID "
            "WHERE S.CustomID = ? AND (P.ProtoLibName = (SELECT ProtoLib.ProtoLibName FROM ProtoLib WHERE ProtoLib.ProtoLibID = "
            "(SELECT Catalogs.PrototypeLibraryID FROM Catalogs WHERE Catalogs.CatalogID = (SELECT Customers.CatalogID FROM "
            "Customers WHERE Customers.CustomID = ?))) OR P.ProtoLibName IN (SELECT ProtoLibName FROM ProtoLib WHERE Share = '1')) "
            "GROUP BY S.ConstrID, S.PriceID, S.PriceTrID, S.MatName, S.UnitsID, S.Price;"),
        {customId, customId, customId});
}

int orderModVariant(const QString &customId, const QString &modGrId)
{
    return brv::storedIntOr(firstValue(conn(), QStringLiteral("SELECT ModVarID FROM CustomerModGr WHERE CustomID = ? AND ModGrID = ?"),
                      {customId, modGrId}), brv::kLeastInt, brv::kMostInt, 0);
}

QString orderParamPriceId(const QString &customId, const int &plParId)
{
    return textOrNull(QStringLiteral("SELECT PriceID FROM CustomerNsPars WHERE CustomID = ? AND PLParID = ?"), {customId, plParId});
}

QString orderParamField(const QString &customId, const int &plParId, const QString &column)
{
    // The column name goes into the statement itself: only the table's own columns pass.
    static const QStringList columns = [] {
        QStringList c{QStringLiteral("CustomNsParsID"), QStringLiteral("CustomID"), QStringLiteral("PLParID"),
                      QStringLiteral("PriceID")};
        for (int i = 1; i <= 10; ++i)
            c << QStringLiteral("CB%1").arg(i);
        return c;
    }();
    if (!columns.contains(column))
        return QString();
    return textOrNull(QStringLiteral("SELECT %1 FROM CustomerNsPars WHERE CustomID = ? AND PLParID = ?").arg(column),
                      {customId, plParId});
}

int itemProtoId(const QString &customNSItemId)
{
    return brv::storedIntOr(firstValue(conn(), QStringLiteral("SELECT ProtoID FROM CustomerNSItems WHERE CustomNSItemID = ?;"), {customNSItemId}), brv::kLeastInt, brv::kMostInt, 0);
}

QString itemMacroFile(const QString &customNSItemId, const QString &folder)
{
    QSqlQuery q = query(conn());
    if (!run(q, QStringLiteral("SELECT ProtoDMacro,ProtoLibName FROM Proto WHERE ProtoID = (SELECT ProtoID FROM CustomerNSItems "
                               "WHERE CustomNSItemID = ?);"),
             {customNSItemId})
        || !q.next())
        return QString();
    const QString macro = q.value(0).toString();
    const QString library = q.value(1).toString();
    if (macro.isEmpty())
        return QString();
    bool found = false;
    const QVariant subPath = firstValue(conn(), QStringLiteral("SELECT ProtoSubPath FROM ProtoLib WHERE ProtoLibName = ?"),
                                        {library}, &found);
    if (!found)
        return QString();
    return folder + folderPath(subPath.toString()) + macro + QStringLiteral(".smac");
}

namespace {
// The tables whose rows belong to an order by its key.
const char *const kOrderDetailTables[] = {
    "CustomerAccess",     "CustomerSpec",       "CustomerItems",      "CustomerLongs",      "CustomerModGr",
    "CustomerNsPars",     "CustomerTexnics",    "CustomerNSItemCalc", "CustomerNSItemDet",  "CustomerNSItemDrw",
    "CustomerNSItemFurn", "CustomerNSItemPars", "CustomerNSItems",    "CustomerNSItemSpec", "CustomerNSItemTDet",
    "CustomerNSItemUserAttrib", "CustomerNSItemImport"};
} // namespace

QString createOrder()
{
    // Past every key that rows of an order still name: rows an order left behind when it was
    // deleted (by another window, while a form wrote to it) never pass to a new order. A
    // table the database lacks names none. The key is found and stored in one statement, so
    // two windows making an order at once never take the same one.
    QStringList largest{QStringLiteral("COALESCE((SELECT MAX(CustomID) FROM Customers), 0)")};
    for (const char *table : kOrderDetailTables) {
        QSqlQuery probe = query(conn());
        if (probe.exec(QStringLiteral("SELECT 1 FROM %1 LIMIT 0;").arg(QLatin1String(table))))
            largest << QStringLiteral("COALESCE((SELECT MAX(CAST(CustomID AS INTEGER)) FROM %1), 0)")
                           .arg(QLatin1String(table));
    }
    // max() of one argument is the aggregate, which takes one row as well.
    QSqlQuery q = query(conn());
    if (!run(q, QStringLiteral("INSERT INTO Customers (CustomID) SELECT max(%1) + 1;").arg(largest.join(QStringLiteral(", ")))))
        return QString();
    const QVariant key = q.lastInsertId();
    return key.isValid() ? QString::number(key.toLongLong()) : QString();
}

QString operatorListSql()
{
    return QStringLiteral("SELECT OperatorID FROM Operators ORDER BY Nmb, OperatorID;");
}

QList<QPair<int, QString>> operatorItems()
{
    QList<QPair<int, QString>> items;
    QSqlQuery q = query(conn());
    if (!run(q, QStringLiteral("SELECT OperatorID, Operator FROM Operators ORDER BY Nmb, OperatorID;")))
        return items;
    while (q.next())
        items.append({brv::StoredRow(q, "Operators").whole(0, brv::kLeastInt, brv::kMostInt), q.value(1).toString()});
    return items;
}

QStringList operatorNames()
{
    return texts(conn(), QStringLiteral("SELECT Operator FROM Operators ORDER BY Nmb, OperatorID;"));
}

QStringList orderDeleteSql(const QString &customId)
{
    bool number = false;
    const qlonglong key = customId.toLongLong(&number);
    if (!number)
        return {};
    // The order's own row goes last; the tables this build added come first where the orders
    // database still lacks them.
    QStringList statements = missingOrderTablesSql(conn());
    for (const char *table : kOrderDetailTables)
        statements << QStringLiteral("DELETE FROM %1 WHERE CustomID='%2';").arg(QLatin1String(table)).arg(key);
    statements << QStringLiteral("DELETE FROM Customers WHERE CustomID='%1';").arg(key);
    return statements;
}

const QStringList &orderTableNames()
{
    static const QStringList tables{
        "CustomerAccess",     "CustomerItems",      "CustomerLongs",      "CustomerModGr",      "CustomerNSItemCalc",
        "CustomerNSItemDet",  "CustomerNSItemDrw",  "CustomerNSItemFurn", "CustomerNSItemPars", "CustomerNSItems",
        "CustomerNSItemSpec", "CustomerNSItemTDet", "CustomerNsPars",     "Customers",          "CustomerTexnics",
        "CustomerSpec",       "CustomerNSItemUserAttrib", "CustomerNSItemImport"};
    return tables;
}

QStringList testOrderPurgeSql()
{
    return orderDeleteSql(QStringLiteral("0"));
}

QString testOrderLockPath()
{
    return ownerLockPath(ordersDbPath(), QStringLiteral(".test.lock"));
}

QString orderSpecLockPath(const QString &customId)
{
    // Beside the orders database itself, wherever the name it is reached by leads.
    const QFileInfo orders(realFilePath(ordersDbPath()));
    const QString folder = orders.absolutePath() + QStringLiteral("/.") + orders.fileName() + QStringLiteral(".locks");
    QDir().mkpath(folder);
    return folder + QStringLiteral("/spec-") + QString::number(customId.toLongLong()) + QStringLiteral(".lock");
}

QStringList orderDrawingFiles(const QString &customId)
{
    QStringList files;
    QSqlQuery q = query(conn());
    if (!run(q, QStringLiteral("SELECT CustomNSItemID, DrwNum FROM CustomerNSItemDrw WHERE CustomID=?;"), {customId}))
        return files;
    // Two drawings of an item may carry one number (the number is typed): they name one file.
    // The names seen are kept in a set: an order may have tens of thousands of drawings.
    QSet<QString> seen;
    while (q.next()) {
        if (q.value(1).isNull())
            continue; // a drawing without a number has no file
        const QString file = QStringLiteral("P%1_%2.svg").arg(q.value(0).toString(), q.value(1).toString());
        if (!seen.contains(file)) {
            seen.insert(file);
            files << file;
        }
    }
    return files;
}

} // namespace brv
