/*
 * Answers two questions about the key of a guide's row: which kinds of rows still name it, and
 * which number a new row may take. Both work from one map that leads from a guide's table to the
 * columns holding its keys, built once and only read afterwards. For each such column a one-value
 * SELECT goes through a shared lookup, which tries the given connection first and the orders
 * database second. Nothing is written to a database, and a table that can be read on neither
 * connection is passed over without an error.
 */
#include "database/data/keyreferences.h"

#include "database/data/globals.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace brv {

namespace {

// The ten references, CB1 to CB10, share one description, which lets keyUsers() stop asking about
// the table at the first of them that holds the key.
QList<KeyReference> processingColumns(const QString &table, const QString &description)
{
    QList<KeyReference> columns;
    for (int k = 1; k <= 10; ++k)
        columns.append({table, QStringLiteral("CB%1").arg(k), description});
    return columns;
}

// The lambda runs on the first call and its map lives until the program ends, so the returned
// reference stays valid. Table names are matched exactly, case included. A guide without an entry
// has no references: keyUsers() then reports nobody and nextFreeKey() looks at the guide's own
// table alone, so a new column that holds a guide's keys has to be entered here too.
const QHash<QString, QList<KeyReference>> &referenceMap()
{
    static const QHash<QString, QList<KeyReference>> map = [] {
        const QString priceList = QStringLiteral("прайс-лист материалов");
        const QString protoParts = QStringLiteral("детали прототипов");
        const QString protoSizeParts = QStringLiteral("типоразмерные детали прототипов");
        const QString protoFittings = QStringLiteral("фурнитура прототипов");
        const QString orderParams = QStringLiteral("параметры заказов");
        const QString orderSpec = QStringLiteral("спецификации заказов");
        const QString orderAccess = QStringLiteral("аксессуары заказов");
        const QString itemParts = QStringLiteral("детали нестандартных изделий заказов");
        const QString itemSizeParts = QStringLiteral("типоразмерные детали нестандартных изделий заказов");
        const QString itemFittings = QStringLiteral("фурнитура нестандартных изделий заказов");
        const QString itemSpec = QStringLiteral("спецификации нестандартных изделий заказов");
        const QString longsPrices = QStringLiteral("цены длинномеров");

        QHash<QString, QList<KeyReference>> m;
        m.insert(QStringLiteral("Materials"),
                 {{QStringLiteral("Price"), QStringLiteral("MatID"), priceList},
                  {QStringLiteral("ProtoLibParamMatConnect"), QStringLiteral("MaterialID"),
                   QStringLiteral("материалы параметров библиотек")}});
        // The two fittings tables hold the unit in UnID, the others in UnitsID. A misspelt column
        // would raise no error: its SELECT would fail in lookUp() and the reference would simply
        // be skipped.
        m.insert(QStringLiteral("Units"),
                 {{QStringLiteral("Price"), QStringLiteral("UnitsID"), priceList},
                  {QStringLiteral("LongsPrice"), QStringLiteral("UnitsID"), longsPrices},
                  {QStringLiteral("ProtoFurn"), QStringLiteral("UnID"), protoFittings},
                  {QStringLiteral("CustomerSpec"), QStringLiteral("UnitsID"), orderSpec},
                  {QStringLiteral("CustomerAccess"), QStringLiteral("UnitsID"), orderAccess},
                  {QStringLiteral("CustomerNSItemSpec"), QStringLiteral("UnitsID"), itemSpec},
                  {QStringLiteral("CustomerNSItemFurn"), QStringLiteral("UnID"), itemFittings}});
        m.insert(QStringLiteral("ProcessingTypes"),
                 {{QStringLiteral("ProcessingBase"), QStringLiteral("ProcessingTypeID"), QStringLiteral("обработки")}});
        // Thirty columns under three descriptions. A prototype part with the key in both CB2 and
        // CB5 is still reported once.
        m.insert(QStringLiteral("ProcessingBase"), processingColumns(QStringLiteral("ProtoDet"), protoParts)
                                                       + processingColumns(QStringLiteral("CustomerNsPars"), orderParams)
                                                       + processingColumns(QStringLiteral("CustomerNSItemDet"), itemParts));
        // A price may also stand as the fixed material of a prototype's part, and as the
        // name of an order's accessory.
        m.insert(QStringLiteral("Price"),
                 {{QStringLiteral("ProcessingCalc"), QStringLiteral("PriceID"), QStringLiteral("расчет обработок")},
                  {QStringLiteral("LongsPrice"), QStringLiteral("PriceID"), longsPrices},
                  {QStringLiteral("ProtoDet"), QStringLiteral("RMatID"), protoParts},
                  {QStringLiteral("ProtoTDet"), QStringLiteral("RMatID"), protoSizeParts},
                  {QStringLiteral("ProtoFurn"), QStringLiteral("RMatID"), protoFittings},
                  {QStringLiteral("CustomerNsPars"), QStringLiteral("PriceID"), orderParams},
                  {QStringLiteral("CustomerSpec"), QStringLiteral("PriceID"), orderSpec},
                  {QStringLiteral("CustomerAccess"), QStringLiteral("MName"), orderAccess},
                  {QStringLiteral("CustomerNSItemDet"), QStringLiteral("PriceID"), itemParts},
                  {QStringLiteral("CustomerNSItemTDet"), QStringLiteral("PriceID"), itemSizeParts},
                  {QStringLiteral("CustomerNSItemFurn"), QStringLiteral("PriceID"), itemFittings},
                  {QStringLiteral("CustomerNSItemSpec"), QStringLiteral("PriceID"), itemSpec}});
        m.insert(QStringLiteral("PriceTr"),
                 {{QStringLiteral("CustomerSpec"), QStringLiteral("PriceTrID"), orderSpec},
                  {QStringLiteral("CustomerNSItemSpec"), QStringLiteral("PriceTrID"), itemSpec}});
        m.insert(QStringLiteral("Texnics"),
                 {{QStringLiteral("TxPrice"), QStringLiteral("TexID"), QStringLiteral("прайс техники и комплектующих")}});
        m.insert(QStringLiteral("TxPrice"),
                 {{QStringLiteral("CustomerTexnics"), QStringLiteral("PriceID"), QStringLiteral("техника заказов")}});
        // A row of CustomerLongs names two guides, this one by LongID and LongsPrice by LPriceID,
        // so it stands under both.
        m.insert(QStringLiteral("Longs"),
                 {{QStringLiteral("LongsProf"), QStringLiteral("LongID"), QStringLiteral("профили длинномеров")},
                  {QStringLiteral("CustomerLongs"), QStringLiteral("LongID"), QStringLiteral("длинномеры заказов")}});
        m.insert(QStringLiteral("LongsPrice"),
                 {{QStringLiteral("Longs"), QStringLiteral("LPriceID"), QStringLiteral("перечень длинномеров")},
                  {QStringLiteral("CustomerLongs"), QStringLiteral("LPriceID"), QStringLiteral("длинномеры заказов")}});
        m.insert(QStringLiteral("CurrentConstr"),
                 {{QStringLiteral("Price"), QStringLiteral("ConstrID"), priceList},
                  {QStringLiteral("ProtoLibParam"), QStringLiteral("ConstrID"), QStringLiteral("параметры библиотек прототипов")},
                  {QStringLiteral("CustomerSpec"), QStringLiteral("ConstrID"), orderSpec},
                  {QStringLiteral("CustomerNSItemSpec"), QStringLiteral("ConstrID"), itemSpec}});
        // One kind of key under two column names: PMatID in the parts and fittings, PLParID in
        // CustomerNsPars.
        m.insert(QStringLiteral("ProtoLibParam"),
                 {{QStringLiteral("ProtoDet"), QStringLiteral("PMatID"), protoParts},
                  {QStringLiteral("ProtoTDet"), QStringLiteral("PMatID"), protoSizeParts},
                  {QStringLiteral("ProtoFurn"), QStringLiteral("PMatID"), protoFittings},
                  {QStringLiteral("CustomerNsPars"), QStringLiteral("PLParID"), orderParams},
                  {QStringLiteral("CustomerNSItemDet"), QStringLiteral("PMatID"), itemParts},
                  {QStringLiteral("CustomerNSItemTDet"), QStringLiteral("PMatID"), itemSizeParts},
                  {QStringLiteral("CustomerNSItemFurn"), QStringLiteral("PMatID"), itemFittings}});
        m.insert(QStringLiteral("ProtoLib"),
                 {{QStringLiteral("Catalogs"), QStringLiteral("PrototypeLibraryID"), QStringLiteral("каталоги")}});
        m.insert(QStringLiteral("Proto"),
                 {{QStringLiteral("CustomerNSItems"), QStringLiteral("ProtoID"),
                   QStringLiteral("нестандартные изделия заказов")},
                  {QStringLiteral("CustomerNSItemPars"), QStringLiteral("ProtoID"),
                   QStringLiteral("параметры нестандартных изделий заказов")}});
        m.insert(QStringLiteral("ProtoPar"),
                 {{QStringLiteral("CustomerNSItemPars"), QStringLiteral("ParID"),
                   QStringLiteral("параметры нестандартных изделий заказов")}});
        m.insert(QStringLiteral("Catalogs"),
                 {{QStringLiteral("CatalogItems"), QStringLiteral("CatalogID"), QStringLiteral("изделия каталогов")},
                  {QStringLiteral("Groups"), QStringLiteral("CatalogID"), QStringLiteral("группы каталогов")},
                  {QStringLiteral("Customers"), QStringLiteral("CatalogID"), QStringLiteral("заказы")},
                  {QStringLiteral("CustomerModGr"), QStringLiteral("CatalogID"), QStringLiteral("модификации заказов")}});
        // A row of CustomerModGr names three guides at once: Catalogs by CatalogID, this one by
        // ModGrID and CatalogModifications by ModVarID. Each of the three has its own entry for
        // it.
        m.insert(QStringLiteral("CatalogItemsMode"),
                 {{QStringLiteral("CatalogModifications"), QStringLiteral("CatalogItemsModeID"),
                   QStringLiteral("модификации каталогов")},
                  {QStringLiteral("CustomerModGr"), QStringLiteral("ModGrID"), QStringLiteral("модификации заказов")}});
        m.insert(QStringLiteral("CatalogModifications"),
                 {{QStringLiteral("CustomerModGr"), QStringLiteral("ModVarID"), QStringLiteral("модификации заказов")}});
        m.insert(QStringLiteral("CatalogItems"),
                 {{QStringLiteral("CustomerItems"), QStringLiteral("CatalogItemID"), QStringLiteral("изделия заказов")}});
        m.insert(QStringLiteral("CurrentSaloons"),
                 {{QStringLiteral("CurrentStatus"), QStringLiteral("SaloonID"), QStringLiteral("текущие настройки")}});
        return m;
    }();
    return map;
}

// Runs a one-value statement with the bound values on the connection, then, when that fails
// (the table is not there), on the orders database's own connection. False when neither has
// the table.
bool lookUp(const QString &connection, const QString &sql, const QVariantList &values, QVariant &result)
{
    // The order decides the answer: the first connection on which the statement runs settles it,
    // even if it finds no row, and the other is then not asked.
    QStringList connections{connection};
    // Without the second test a caller that passes the orders database itself would have a failed
    // statement tried on it twice.
    if (!ordersDbPath().isEmpty() && ordersDbPath() != connection)
        connections << ordersDbPath();
    for (const QString &name : qAsConst(connections)) {
        if (name.isEmpty() || !QSqlDatabase::contains(name))
            continue;
        // The false keeps Qt from opening a closed connection as a side effect; preparing on it
        // then fails and the loop goes on to the next name.
        QSqlQuery query(QSqlDatabase::database(name, false));
        // SQLite compiles the statement here, so a missing table or column already shows at this
        // point, before anything is bound.
        if (!query.prepare(sql))
            continue;
        for (const QVariant &value : values)
            query.addBindValue(value);
        if (!query.exec())
            continue;
        // No row leaves an invalid value, which keyUsers() reads as "not named". SELECT MAX gives
        // a row even for an empty table, holding NULL, which nextFreeKey() reads as 0.
        result = query.next() ? query.value(0) : QVariant();
        return true;
    }
    // The result is left as the caller passed it, so it may be used only after true.
    return false;
}

} // namespace

QList<KeyReference> keyReferences(const QString &table)
{
    return referenceMap().value(table);
}

// The descriptions come in the order of the reference list, each once. Only direct references are
// followed: rows that name a user of the key are not looked for. A table that could not be read
// adds nothing to the list.
QStringList keyUsers(const QString &connection, const QString &table, const QString &key)
{
    QStringList users;
    for (const KeyReference &ref : keyReferences(table)) {
        // Once one column has given a description, further columns with the same one could add
        // nothing, so their queries are saved.
        if (users.contains(ref.description))
            continue;
        // Table and column names are the program's own; only the key is a value.
        QVariant found;
        // Two conditions, because lookUp() returns true whenever the statement ran; only a valid
        // value shows that a row was found. LIMIT 1 ends the search at the first match.
        if (lookUp(connection, QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1;").arg(ref.table, ref.column),
                   {key}, found)
            && found.isValid())
            users << ref.description;
    }
    return users;
}

// With own keys up to 12 and an order still naming a deleted row 15, the result is 16. The number
// is not reserved: a second call before the new row is stored gives the same one. The table and
// field names go into the SQL text as they are, so they must be the program's own.
qint64 nextFreeKey(const QString &connection, const QString &table, const QString &keyField)
{
    // Starting from 0 makes 1 the smallest key ever returned.
    qint64 largest = 0;
    auto take = [&](const QString &sql) {
        QVariant value;
        if (lookUp(connection, sql, {}, value))
            largest = qMax(largest, value.toLongLong());
    };
    // The guide's own key is compared as stored, while the referring columns below are cast first.
    // SQLite ranks any text above any number, so among 40 and "a+b" a plain MAX would pick the
    // text, which reads as 0, and the 40 would be lost.
    take(QStringLiteral("SELECT MAX(%1) FROM %2;").arg(keyField, table));
    // Texts that are no numbers (formulas in a column that may also hold a key) count as 0.
    for (const KeyReference &ref : keyReferences(table))
        take(QStringLiteral("SELECT MAX(CAST(%1 AS INTEGER)) FROM %2;").arg(ref.column, ref.table));
    return largest + 1;
}

} // namespace brv
