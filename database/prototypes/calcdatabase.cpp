// The working database of the item calculation: tables in "memdb", loading an item's
// existing rows, the drawing list and the statements that copy the results back.

#include "database/prototypes/itemcalculator.h"
#include "database/prototypes/calcqueries.h"

#include "database/data/globals.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cstring>
#include <iterator>

namespace brv {

namespace {

enum WorkingTable { Parts, SizeTypes, Fittings, Specification, Costing, Drawings };

const char *const kCreateTexts[] = {
    "CREATE TABLE memdb.CustomerNSItemDet(CustomNSItemDetID INTEGER PRIMARY KEY,CustomID INTEGER,CustomNSItemID INTEGER,SortD "
    "INTEGER,DCh INTEGER,PMatID INTEGER, PriceID INTEGER,DetName TEXT,XD REAL,YD REAL,ZD REAL,SpD INTEGER,KrCode INTEGER,LKr "
    "REAL,LBk REAL,DCnt INTEGER,XZ REAL,YZ REAL,ZZ REAL,SpZ INTEGER,ZCnt INTEGER,CB1 INTEGER, CB2 INTEGER, CB3 INTEGER, CB4 "
    "INTEGER, CB5 INTEGER,CB6 INTEGER, CB7 INTEGER, CB8 INTEGER, CB9 INTEGER, CB10 INTEGER,CoverText TEXT, ShpFlag INTEGER);",
    "CREATE TABLE memdb.CustomerNSItemTDet(CustomNSItemTDetID INTEGER PRIMARY KEY,CustomID INTEGER, CustomNSItemID "
    "INTEGER,SortD INTEGER, DCh INTEGER,PMatID INTEGER,PriceID INTEGER,DetName TEXT,XD REAL,YD REAL,ZD REAL,DCnt INTEGER, "
    "DCalcType INTEGER);",
    "CREATE TABLE memdb.CustomerNSItemFurn(CustomNSItemFurnID INTEGER PRIMARY KEY,CustomID INTEGER,CustomNSItemID INTEGER,SortD "
    "INTEGER,FCh INTEGER,PMatID INTEGER, PriceID INTEGER,UnID INTEGER, FCount REAL);",
    "CREATE TABLE memdb.CustomerNSItemSpec(CustomNSItemSpecID INTEGER PRIMARY KEY,CustomID INTEGER, CustomNSItemID "
    "INTEGER,ConstrID INTEGER,PriceID INTEGER, PriceTrID INTEGER,UnitsID INTEGER,MatName TEXT,Articul TEXT,Cnt REAL, Price "
    "REAL);",
    "CREATE TABLE memdb.CustomerNSItemCalc(CustomNSItemCalcID INTEGER PRIMARY KEY,CustomID INTEGER,CustomNSItemID "
    "INTEGER,CalcID INTEGER, CalcName TEXT,Sm REAL);",
    "CREATE TABLE memdb.CustomerNSItemDrw(CustomNSItemDrwID INTEGER PRIMARY KEY,CustomID INTEGER,CustomNSItemID INTEGER, DrwNum "
    "INTEGER ,DrwName TEXT);",
};

const char *const kTableNames[] = {"CustomerNSItemDet",  "CustomerNSItemTDet", "CustomerNSItemFurn",
                                   "CustomerNSItemSpec", "CustomerNSItemCalc", "CustomerNSItemDrw"};

const char *const kPartColumns = "CustomID,CustomNSItemID,SortD,DCh,PMatID,PriceID,DetName,XD,YD,ZD,SpD,KrCode,LKr,LBk,DCnt,XZ,"
                                 "YZ,ZZ,SpZ,ZCnt,CB1,CB2,CB3,CB4,CB5,CB6,CB7,CB8,CB9,CB10";
const char *const kSizeTypeColumns = "CustomID,CustomNSItemID,SortD,DCh,PMatID,PriceID,DetName,XD,YD,ZD,DCnt,DCalcType";
const char *const kFittingColumns = "CustomID,CustomNSItemID,SortD,FCh,PMatID,PriceID,UnID,FCount";
const char *const kSpecColumns = "CustomID,CustomNSItemID,ConstrID,PriceID,PriceTrID,UnitsID,MatName,Articul,Cnt,Price";
const char *const kCostingColumns = "CustomID,CustomNSItemID,CalcID,CalcName,Sm";

// The orders tables whose rows of an item a run replaces.
const WorkingTable kReplacedTables[] = {Parts, SizeTypes, Fittings, Specification, Costing};

// Replaces the item's rows of one orders table by its working rows; the copies get new keys.
// The orders tables have no index on the item: with the old rows listed at the start of the
// write-back, an item's rows are found by their keys instead of a scan of the whole table.
void appendReplace(SqlBatch &batch, const QString &table, const char *columns, const QString &itemId, bool listed)
{
    const QString list = QString::fromLatin1(columns);
    if (listed)
        batch.append(SqlStatement(QStringLiteral("DELETE FROM %1 WHERE rowid IN (SELECT RowKey FROM temp.CalcOldRows WHERE "
                                                 "TableName = '%1' AND CustomNSItemID = ?);")
                                      .arg(table),
                                  {itemId}));
    else
        batch.append(SqlStatement(QStringLiteral("DELETE FROM %1 WHERE CustomNSItemID= ?;").arg(table), {itemId}));
    batch.append(SqlStatement(QStringLiteral("INSERT INTO %1(%2) SELECT %2 FROM memdb.%1 WHERE CustomNSItemID= ?;").arg(table, list),
                              {itemId}));
}

// True when binding b where a is bound changes nothing: both are texts, equal to the
// character and null alike (other kinds are bound anew).
bool sameBinding(const QVariant &a, const QVariant &b)
{
    return a.userType() == QMetaType::QString && b.userType() == QMetaType::QString && a.isNull() == b.isNull()
        && *static_cast<const QString *>(a.constData()) == *static_cast<const QString *>(b.constData());
}

enum class Affinity { Integer, Real, Text };

// A column the materials step reads of a working row: its name, where the working insert
// binds it, and the affinity of its column in the working table.
struct KeptColumn
{
    const char *name;
    int position;
    Affinity affinity;
};

const KeptColumn kKeptParts[] = {
    {"PriceID", 3, Affinity::Integer}, {"DCnt", 14, Affinity::Integer}, {"ZCnt", 19, Affinity::Integer},
    {"DetName", 6, Affinity::Text},    {"XD", 7, Affinity::Real},        {"YD", 8, Affinity::Real},
    {"ZD", 9, Affinity::Real},         {"XZ", 15, Affinity::Real},       {"YZ", 16, Affinity::Real},
    {"ZZ", 17, Affinity::Real},        {"KrCode", 10, Affinity::Integer}, {"LKr", 11, Affinity::Real},
    {"LBk", 12, Affinity::Real},       {"CB1", 20, Affinity::Integer},   {"CB2", 21, Affinity::Integer},
    {"CB3", 22, Affinity::Integer},    {"CB4", 23, Affinity::Integer},   {"CB5", 24, Affinity::Integer},
    {"CB6", 25, Affinity::Integer},    {"CB7", 26, Affinity::Integer},   {"CB8", 27, Affinity::Integer},
    {"CB9", 28, Affinity::Integer},    {"CB10", 29, Affinity::Integer}};
const KeptColumn kKeptSizeTypes[] = {{"PriceID", 3, Affinity::Integer}, {"XD", 7, Affinity::Real}, {"YD", 8, Affinity::Real},
                                     {"ZD", 9, Affinity::Real},         {"DCnt", 10, Affinity::Integer}};
const KeptColumn kKeptFittings[] = {{"PriceID", 3, Affinity::Integer}, {"FCount", 7, Affinity::Real}};

// True for a whole number written as SQLite and Qt write it back (no sign but a leading
// minus, no leading zero, no blanks) of at most 15 digits, so that it is exact as a double.
bool isPlainWholeNumber(const QString &text)
{
    const int start = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    const int digits = text.size() - start;
    if (digits < 1 || digits > 15 || (text.at(start) == QLatin1Char('0') && (digits > 1 || start == 1)))
        return false;
    for (int i = start; i < text.size(); ++i) {
        if (text.at(i) < QLatin1Char('0') || text.at(i) > QLatin1Char('9'))
            return false;
    }
    return true;
}

// The value a query on the working table reads of a text bound into a column of the given
// affinity, as SQLite stores it and Qt reads it: false where that is not certain here (a
// fraction, an exponent, blanks or other text in a numeric column), and the row must be read
// back from the database.
bool storedValue(const QVariant &bound, Affinity affinity, QVariant &stored)
{
    if (bound.userType() != QMetaType::QString)
        return false;
    const QString &text = *static_cast<const QString *>(bound.constData());
    if (bound.isNull()) {
        stored = QVariant(QVariant::String); // how Qt reads NULL
        return true;
    }
    if (affinity == Affinity::Text || text.isEmpty()) {
        stored = bound; // kept as the text it is
        return true;
    }
    if (!isPlainWholeNumber(text))
        return false;
    const qlonglong number = text.toLongLong();
    stored = affinity == Affinity::Integer ? QVariant(number) : QVariant(double(number));
    return true;
}

} // namespace

void ItemCalculator::keepRow(KeptTable table, const QVector<QVariant> &values)
{
    if (m_rowsKept)
        m_keptRows[table].append(values);
}

QVector<CalcRow> ItemCalculator::itemRows(KeptTable table, const QString &sql, const QString &itemId)
{
    static const struct
    {
        const KeptColumn *columns;
        int count;
    } kTables[] = {{kKeptParts, int(std::size(kKeptParts))},
                   {kKeptSizeTypes, int(std::size(kKeptSizeTypes))},
                   {kKeptFittings, int(std::size(kKeptFittings))}};
    if (m_rowsKept && !m_workingFailed) {
        static QSharedPointer<const CalcRowLayout> layouts[3];
        QSharedPointer<const CalcRowLayout> &layout = layouts[table];
        if (!layout) {
            auto names = QSharedPointer<CalcRowLayout>::create();
            for (int i = 0; i < kTables[table].count; ++i)
                names->names << QLatin1String(kTables[table].columns[i].name);
            layout = names;
        }
        QVector<CalcRow> kept;
        kept.reserve(m_keptRows[table].size());
        bool certain = true;
        for (const QVector<QVariant> &bound : qAsConst(m_keptRows[table])) {
            QVector<QVariant> values(kTables[table].count);
            for (int i = 0; i < kTables[table].count && certain; ++i) {
                const KeptColumn &column = kTables[table].columns[i];
                certain = storedValue(bound.value(column.position), column.affinity, values[i]);
            }
            if (!certain)
                break;
            kept.append(CalcRow(layout, values));
        }
        if (certain) {
            ++m_rowsTaken;
            return kept;
        }
    }
    return rows(sql, {itemId});
}

int CalcRowLayout::position(const char *column) const
{
    for (const Known &known : qAsConst(m_known)) {
        if (known.column == column && known.name == column)
            return known.position;
    }
    int found = -1;
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i).compare(QLatin1String(column), Qt::CaseInsensitive) == 0) {
            found = i;
            break;
        }
    }
    m_known.append({column, QByteArray(column), found});
    return found;
}

const char *const kProcessingColumns[10] = {"CB1", "CB2", "CB3", "CB4", "CB5", "CB6", "CB7", "CB8", "CB9", "CB10"};

QVector<CalcRow> ItemCalculator::rows(const QString &sql, const QVariantList &values)
{
    // The same few queries are asked for every item: each is prepared once per run, and
    // its rows keep their values without a record of field descriptions each.
    QVector<CalcRow> result;
    auto found = m_readStatements.find(sql);
    if (found == m_readStatements.end()) {
        ReadStatement statement{QSqlQuery(QSqlDatabase::database(settingsDbPath(), false)), {}};
        statement.query.setForwardOnly(true);
        if (!statement.query.prepare(sql))
            return result; // a failing query reads as no rows: missing rows are missing data
        found = m_readStatements.insert(sql, statement);
    }
    QSqlQuery &q = found->query;
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    if (!q.exec())
        return result;
    if (!found->layout) {
        const QSqlRecord fields = q.record();
        auto layout = QSharedPointer<CalcRowLayout>::create();
        for (int i = 0; i < fields.count(); ++i)
            layout->names << fields.fieldName(i);
        found->layout = layout;
    }
    const int columns = found->layout->names.size();
    while (q.next()) {
        QVector<QVariant> rowValues;
        rowValues.reserve(columns);
        for (int i = 0; i < columns; ++i)
            rowValues.append(q.value(i));
        result.append(CalcRow(found->layout, std::move(rowValues)));
    }
    q.finish(); // no statement stays active between the steps
    return result;
}

QVector<CalcRow> ItemCalculator::cachedRows(const QString &sql, const QVariantList &values)
{
    // Guide rows and the order's material choices do not change during a run: each query
    // is asked once per run, not once per part or item.
    QString key = sql;
    for (const QVariant &v : values)
        key += QLatin1Char('\x1f') + v.toString();
    auto found = m_cache.constFind(key);
    if (found != m_cache.constEnd())
        return found.value();
    const QVector<CalcRow> result = rows(sql, values);
    m_cache.insert(key, result);
    return result;
}

void ItemCalculator::createWorkingTables(int calcType)
{
    QList<WorkingTable> tables;
    if (calcType == 5)
        tables = {Specification, Costing};
    else
        tables = {Parts, SizeTypes, Fittings, Specification, Costing};
    if (calcType == 1)
        tables.prepend(Drawings);
    QSqlQuery q(QSqlDatabase::database(settingsDbPath(), false));
    for (WorkingTable table : qAsConst(tables)) {
        q.exec(QString::fromLatin1(kCreateTexts[table])); // a failure shows up in the first batch on the table
        // Every step reads and copies the rows of one item: an index keeps a long run linear.
        q.exec(QStringLiteral("CREATE INDEX memdb.%1Item ON %1(CustomNSItemID);").arg(QLatin1String(kTableNames[table])));
    }
}

bool ItemCalculator::copyOrderValues(const QString &orderId)
{
    // The values keep their storage class (the columns have no type); the keys and the
    // columns compared with the bound item and order keep the affinity of the orders tables.
    const char *const statements[] = {
        "CREATE TABLE memdb.CalcItemPars(CustomNSItemParsID INTEGER PRIMARY KEY,CustomID INTEGER,CustomNSItemID INTEGER,"
        "ParID INTEGER,Value);",
        "CREATE INDEX memdb.CalcItemParsItem ON CalcItemPars(CustomNSItemID);",
        "INSERT INTO memdb.CalcItemPars(CustomNSItemParsID,CustomID,CustomNSItemID,ParID,Value) SELECT "
        "CustomNSItemParsID,CustomID,CustomNSItemID,ParID,Value FROM CustomerNSItemPars WHERE CustomID = ?;",
        "CREATE TABLE memdb.CalcItemAttrib(CustomUserAttribID INTEGER PRIMARY KEY,CustomID INTEGER,CustomNSItemID INTEGER,"
        "AtrName,AtrValue);",
        "CREATE INDEX memdb.CalcItemAttribItem ON CalcItemAttrib(CustomNSItemID);",
        "INSERT INTO memdb.CalcItemAttrib(CustomUserAttribID,CustomID,CustomNSItemID,AtrName,AtrValue) SELECT "
        "CustomUserAttribID,CustomID,CustomNSItemID,AtrName,AtrValue FROM CustomerNSItemUserAttrib WHERE CustomID = ?;"};
    QSqlQuery q(QSqlDatabase::database(settingsDbPath(), false));
    for (const char *statement : statements) {
        if (!q.prepare(QString::fromLatin1(statement)))
            return false;
        if (std::strchr(statement, '?'))
            q.bindValue(0, orderId);
        if (!q.exec())
            return false;
    }
    return true;
}

void ItemCalculator::loadItemRows(const QString &itemId, int calcType)
{
    QStringList tables;
    if (calcType == 3 || calcType == 4 || ((calcType == 1 || calcType == 2) && protoId == 0))
        tables = QStringList{QStringLiteral("CustomerNSItemDet"), QStringLiteral("CustomerNSItemTDet"), QStringLiteral("CustomerNSItemFurn")};
    else if (calcType == 5)
        tables = QStringList{QStringLiteral("CustomerNSItemSpec")};
    QSqlQuery q(QSqlDatabase::database(settingsDbPath(), false));
    for (const QString &table : qAsConst(tables)) {
        q.prepare(QStringLiteral("INSERT INTO memdb.%1 SELECT * FROM %1 WHERE CustomNSItemID = ?;").arg(table));
        q.addBindValue(itemId);
        q.exec();
    }
}

void ItemCalculator::registerDrawings(const QString &itemId, const QString &orderId, const QString &folder)
{
    writeBackBatch.append(SqlStatement(
        QStringLiteral("DELETE FROM CustomerNSItemDrw WHERE CustomNSItemID= ? OR IfNull(CustomNSItemID,'') = '';"), {itemId}));
    for (int n = 1;; ++n) {
        const QFileInfo drawing(folder + QLatin1Char('P') + itemId + QLatin1Char('_') + QString::number(n) + QStringLiteral(".svg"));
        if (!drawing.exists())
            break;
        // A drawing older than this run's batch lay beyond a gap and was kept: it is not
        // one of the item's drawings now, however the new ones closed the gap.
        if (m_drawingsSince.isValid() && drawing.lastModified() < m_drawingsSince)
            break;
        memdbBatch.append(WorkingRow(QStringLiteral("INSERT INTO memdb.CustomerNSItemDrw (DrwNum,CustomNSItemID,CustomID) VALUES(?,?,?);"),
                                       {n, itemId, orderId}));
    }
    writeBackBatch.append(SqlStatement(QStringLiteral("INSERT INTO CustomerNSItemDrw(CustomID,CustomNSItemID,DrwNum,DrwName) SELECT "
                                                      "CustomID,CustomNSItemID,DrwNum,DrwName FROM memdb.CustomerNSItemDrw WHERE "
                                                      "CustomNSItemID= ?;"),
                                       {itemId}));
}

void ItemCalculator::appendPartsWriteBack(const QString &itemId)
{
    appendReplace(writeBackBatch, QStringLiteral("CustomerNSItemDet"), kPartColumns, itemId, m_oldRowsListed);
    appendReplace(writeBackBatch, QStringLiteral("CustomerNSItemTDet"), kSizeTypeColumns, itemId, m_oldRowsListed);
    appendReplace(writeBackBatch, QStringLiteral("CustomerNSItemFurn"), kFittingColumns, itemId, m_oldRowsListed);
}

void ItemCalculator::appendSpecWriteBack(const QString &itemId)
{
    appendReplace(writeBackBatch, QStringLiteral("CustomerNSItemSpec"), kSpecColumns, itemId, m_oldRowsListed);
}

void ItemCalculator::appendCostingWriteBack(const QString &itemId)
{
    appendReplace(writeBackBatch, QStringLiteral("CustomerNSItemCalc"), kCostingColumns, itemId, m_oldRowsListed);
}

bool ItemCalculator::listOldRows(const QStringList &itemIds)
{
    // The list holds the rows each item has before the write-back; it stands for the rows
    // a per-item delete would find only while no item comes twice (a repeated item must
    // also lose the rows its first calculation wrote) and every key compares as the
    // number it reads as.
    QSet<qlonglong> distinct;
    for (const QString &itemId : itemIds) {
        bool isNumber = false;
        const qlonglong id = itemId.toLongLong(&isNumber);
        if (!isNumber || QString::number(id) != itemId || distinct.contains(id))
            return false;
        distinct.insert(id);
    }
    writeBackBatch.append(SqlStatement(QStringLiteral("DROP TABLE IF EXISTS temp.CalcRunItems;")));
    writeBackBatch.append(SqlStatement(QStringLiteral("DROP TABLE IF EXISTS temp.CalcOldRows;")));
    writeBackBatch.append(SqlStatement(QStringLiteral("CREATE TEMP TABLE CalcRunItems(CustomNSItemID INTEGER PRIMARY KEY);")));
    writeBackBatch.append(SqlStatement(QStringLiteral("CREATE TEMP TABLE CalcOldRows(TableName TEXT, CustomNSItemID INTEGER, "
                                                      "RowKey INTEGER, PRIMARY KEY(TableName,CustomNSItemID,RowKey)) WITHOUT ROWID;")));
    for (const QString &itemId : itemIds)
        writeBackBatch.append(SqlStatement(QStringLiteral("INSERT INTO temp.CalcRunItems(CustomNSItemID) VALUES(?);"), {itemId}));
    for (WorkingTable table : kReplacedTables)
        writeBackBatch.append(SqlStatement(QStringLiteral("INSERT INTO temp.CalcOldRows SELECT '%1',CustomNSItemID,rowid FROM %1 "
                                                          "WHERE CustomNSItemID IN (SELECT CustomNSItemID FROM temp.CalcRunItems);")
                                               .arg(QLatin1String(kTableNames[table]))));
    return true;
}

void ItemCalculator::dropOldRowsList()
{
    writeBackBatch.append(SqlStatement(QStringLiteral("DROP TABLE temp.CalcOldRows;")));
    writeBackBatch.append(SqlStatement(QStringLiteral("DROP TABLE temp.CalcRunItems;")));
}

void ItemCalculator::runWorkingBatch()
{
    QElapsedTimer clock;
    clock.start();
    // A failed batch is shown; the run then writes nothing, since the item's results are
    // incomplete. Every item runs the same few statements three times: they are prepared
    // once per run, not once per batch. Each batch is its own transaction: one open over
    // the steps between them would keep the order's and the guide's files locked against
    // other users while a question of the run waits for its answer.
    if (!memdbBatch.isEmpty()) {
        bool failed = false;
        QSqlDatabase db = QSqlDatabase::database(settingsDbPath(), false);
        db.transaction();
        for (const WorkingRow &statement : qAsConst(memdbBatch)) {
            auto found = m_workingStatements.find(statement.sql);
            if (found == m_workingStatements.end()) {
                QSqlQuery query(db);
                if (!query.prepare(statement.sql)) {
                    showSqlErrorBox(QStringLiteral("Не смогли выполнить SQL запрос:"), statement.sql, query.lastError().text());
                    failed = true;
                    break;
                }
                found = m_workingStatements.insert(statement.sql, {query, {}});
            }
            WorkingStatement &working = found.value();
            for (int i = 0; i < statement.values.size(); ++i) {
                const QVariant &value = statement.values.at(i);
                if (i < working.bound.size() && sameBinding(working.bound.at(i), value))
                    continue;
                working.query.bindValue(i, value);
                if (i < working.bound.size())
                    working.bound[i] = value;
                else
                    working.bound.append(value);
            }
            if (!working.query.exec()) {
                showSqlErrorBox(QStringLiteral("Не смогли выполнить SQL запрос:"), statement.sql, working.query.lastError().text());
                failed = true;
                break;
            }
        }
        for (WorkingStatement &working : m_workingStatements)
            working.query.finish();
        if (failed) {
            db.rollback();
            m_workingFailed = true;
        } else if (!db.commit()) {
            showSqlErrorBox(QStringLiteral("Не смогли сохранить изменения в базе данных:"), QStringLiteral("COMMIT"), db.lastError().text());
            db.rollback();
            m_workingFailed = true;
        }
    }
    memdbBatch.clear();
    m_profile.workingWrites += clock.nsecsElapsed();
}

} // namespace brv
