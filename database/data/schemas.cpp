/*
 * Builds the SQLite files that hold the orders, the settings and the guide, and brings an existing
 * orders database up to the present set of tables. Each schema is a batch of CREATE and INSERT
 * statements, and createDatabaseFile turns a batch into a file: it fills a temporary database
 * beside the target, closes it and only then moves it into place. An orders database already in
 * use is handled through its open connection instead: the program finds which attached schema
 * holds the orders, compares its tables with the added ones and runs the missing CREATE
 * statements. The orders schema is also built once in memory, so that its tables and columns can
 * be read back as a list to check others against.
 */
#include "database/data/schemas.h"
#include "database/data/orderfields.h"
#include "database/data/globals.h"
#include "common/errortext.h"
#include "common/filewrite.h"

#include "common/prompts.h"

#include "database/data/connections.h"
#include "database/data/reportregistry.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>

#include <cstdio>
#include <sys/stat.h>

namespace brv {

namespace {

// Only shows the message. createDatabaseFile returns false right after it, and what happens to the
// program next is up to whoever asked for the file.
void showFolderError(const QString &folder)
{
    brv::Message message;
    message.kind = brv::PromptKind::Critical;
    message.title = QStringLiteral("Критическая ошибка");
    message.text = QStringLiteral("Не удается создать каталог для записи .");
    message.informative = QStringLiteral("Работа приложения будет завершена.");
    message.details = QStringLiteral("Ошибка при создании каталога:\n\n %1 \n\nВероятнее всего у Вас нет разрешения на запись. "
                                     "Обратитесь к администратору системы для решения этой проблемы. "
                                     "Дальнейшая работа программы невозможна.")
                          .arg(folder);
    brv::ask(message);
}

// The folder exists but the file cannot be made in it (a read-only folder, a full disk).
void showFileError(const QString &file, const QString &reason)
{
    brv::Message message;
    message.kind = brv::PromptKind::Critical;
    message.title = QStringLiteral("Критическая ошибка");
    message.text = QStringLiteral("Не удается создать файл базы данных:\n%1").arg(file);
    message.informative = QStringLiteral("Вероятнее всего у Вас нет разрешения на запись в каталог:\n%1\n"
                                         "Обратитесь к администратору системы для решения этой проблемы.")
                              .arg(QFileInfo(file).path());
    message.details = QStringLiteral("Описание ошибки:\n\n %1").arg(russianErrorText(reason));
    brv::ask(message);
}

// A file that this program has open, or has attached to one of its connections.
bool databaseInUse(const QString &file)
{
    // Both sides are made absolute before they are compared, so a connection opened under a
    // relative name still matches the same file given in full.
    const QString target = QFileInfo(file).absoluteFilePath();
    // The names of the open connections are read here as file paths, which works because databases
    // are opened under their path as the connection name. The attached files add the ones reached
    // through another connection.
    QStringList inUse = openedConnections();
    inUse += attachedFiles().values();
    for (const QString &name : qAsConst(inUse)) {
        // "memdb" is a connection with no file behind it. Without the exclusion it would be read
        // as a file of that name in the current folder.
        if (name != QLatin1String("memdb") && QFileInfo(name).absoluteFilePath() == target)
            return true;
    }
    return false;
}

// One insert with its values bound.
SqlStatement insertRow(const QString &table, const QString &columns, const QStringList &values)
{
    // Gives one mark and one bound value for each entry, so `values` must have as many entries as
    // `columns` names. The values are bound as text, and the column's type makes numbers of them:
    // "3000" put into a REAL column is stored as 3000.0.
    QStringList marks;
    QVariantList bound;
    for (const QString &v : values) {
        marks << QStringLiteral("?");
        bound << v;
    }
    // Table and column names cannot be bound in SQL, so they go into the text itself and have to
    // come from the code. For CurrentCromCode with two columns the result is "INSERT INTO
    // CurrentCromCode (CromCode,CromText) VALUES(?, ?);".
    return SqlStatement(QStringLiteral("INSERT INTO %1 (%2) VALUES(%3);").arg(table, columns, marks.join(QStringLiteral(", "))),
                        bound);
}

// Appends one INSERT for each row, in the order given. Where the column list leaves out an INTEGER
// PRIMARY KEY, SQLite numbers the rows of a new table 1, 2, 3 in that order, so moving a row in
// such a list gives it another key.
void addRows(SqlBatch &batch, const QString &table, const QString &columns, const QList<QStringList> &rows)
{
    for (const QStringList &row : rows)
        batch.append(insertRow(table, columns, row));
}

} // namespace

// Makes the target absolute and hands over the move. It does not look at whether anyone uses the
// target: createDatabaseFile does that before it builds anything.
bool replaceByBuiltFile(const QString &building, const QString &target, QString *reason)
{
    return replaceWithBuiltFile(building, QFileInfo(target).absoluteFilePath(), reason);
}

// Finds out by trying: it asks for an exclusive transaction on a connection of its own and sees
// whether SQLite refuses it as busy or locked. True means that a lock was held at the moment of
// the probe. False covers the rest: no such file, a file that does not open, or a refusal for
// another reason, so it does not promise that the file can be written.
bool databaseLockedElsewhere(const QString &file)
{
    // The SQLite driver creates a missing file when it is opened and locked, so without this check
    // the probe itself would leave an empty database behind.
    if (!QFileInfo(file).isFile())
        return false;
    // Each probe gets a connection name of its own, because addDatabase with a name already in use
    // would replace that connection.
    static int probes = 0;
    const QString name = QStringLiteral("brv-lock-probe-%1").arg(++probes);
    bool locked = false;
    {
        // The inner block makes the query and the connection object go out of scope before
        // removeDatabase, which otherwise warns that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        // Qt's SQLite driver waits several seconds for a lock by default. With zero the answer
        // comes at once and the window does not freeze.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("BEGIN EXCLUSIVE"))) {
                // Nothing was written, so the rollback only gives the lock back before the
                // connection is closed.
                query.exec(QStringLiteral("ROLLBACK"));
            } else {
                const QString code = query.lastError().nativeErrorCode();
                locked = code == QLatin1String("5") || code == QLatin1String("6"); // SQLITE_BUSY, SQLITE_LOCKED
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return locked;
}

// Returns true when a usable database stands at `file`, either the one built here or, with
// IfMissing, one that another program put there first. Unless closeAfter is set it is also open
// under its path when this returns. The order matters: refuse a file in use, make the folder,
// build, close, place, reopen. The statements run on an empty database, so the batch has to create
// its tables before it fills them.
bool createDatabaseFile(const QString &file, const SqlBatch &statements, const bool &closeAfter, DatabasePlacing placing,
                        bool *madeElsewhere)
{
    const QFileInfo info(file);
    // The pointer may be null. The flag is cleared before the first check, so that an early return
    // does not leave the caller with an old value.
    if (madeElsewhere)
        *madeElsewhere = false;
    // Applies to both ways of placing. Renaming a new file over one that is open would leave this
    // program's connection working on the old file, which no longer has a name, and what it wrote
    // there would be lost.
    if (databaseInUse(file)) {
        brv::tell(brv::PromptKind::Warning, QStringLiteral("Ошибка"),
                  QStringLiteral("База данных открыта программой и не может быть создана заново:\n%1.").arg(file));
        return false;
    }
    // Asked only for Replace, since IfMissing leaves a file that is already there as it is, locked
    // or not. It comes after the check of our own connections, so the user is told which program
    // holds the file.
    if (placing == DatabasePlacing::Replace && databaseLockedElsewhere(file)) {
        brv::tell(brv::PromptKind::Warning, QStringLiteral("Ошибка"),
                  QStringLiteral("База данных занята другой программой и не может быть создана заново:\n%1.").arg(file));
        return false;
    }
    const QString folder = info.absolutePath();
    // mkpath makes the missing parent folders too. A failure further down removes the temporary
    // file but leaves the folders made here.
    if (!QDir(folder).exists() && !QDir().mkpath(folder)) {
        showFolderError(info.path());
        return false;
    }

    // The new database is built beside the target and renamed over it only when complete,
    // so a failure never costs the file that was there before.
    QString building;
    {
        // Built in the target's own folder because a rename replaces a file in one step only
        // within one file system. For a target Orders.db the name is ".Orders.db." and six
        // characters that Qt puts in place of the X's, and the leading dot keeps it out of
        // ordinary listings.
        QTemporaryFile temporary(folder + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
        // The file has to outlive this object, so Qt must not delete it at the closing brace. In
        // exchange, the branches below that fail to open, fill or place it remove it themselves.
        temporary.setAutoRemove(false);
        if (!temporary.open()) {
            showFileError(info.filePath(), temporary.errorString());
            return false;
        }
        // The name is taken while the object exists. What remains after the block is a closed file
        // of zero length, which SQLite accepts as a new empty database.
        building = temporary.fileName();
    }
    // The temporary path is also the name of the connection: opening, running the batch and
    // removing the connection must all be given this same string.
    if (!openDatabase(building)) {
        removeConnection(building);
        QFile::remove(building);
        return false;
    }
    // The result is kept in a variable because the connection has to be closed in both cases:
    // before the file is deleted after a failure, and before it is moved after a success.
    const bool ok = execSqlBatch(statements, building);
    removeConnection(building);
    if (!ok) {
        QFile::remove(building);
        return false;
    }
    QString reason;
    bool existed = false;
    // Only the IfMissing placing is given `existed`, so with Replace it stays false and the branch
    // for another program's file is not taken.
    const bool placed = placing == DatabasePlacing::IfMissing
                            ? placeBuiltFileIfMissing(building, info.absoluteFilePath(), &existed, &reason)
                            : replaceByBuiltFile(building, info.absoluteFilePath(), &reason);
    // Looked at before `placed`: a file found at the target is a good outcome for the caller,
    // whatever the placing itself returned.
    if (existed) {
        // Another program made it first and works in it: this one uses it as it is.
        if (madeElsewhere)
            *madeElsewhere = true;
        // With closeAfter the file being there is enough and it is not opened. Otherwise the
        // result is whether the other program's database opens.
        return closeAfter || openDatabase(file);
    }
    if (!placed) {
        QFile::remove(building);
        brv::tell(brv::PromptKind::Warning, QStringLiteral("Ошибка"),
                  QStringLiteral("Не удалось записать файл базы данных:\n%1.\n%2").arg(file, reasonSentence(reason)));
        return false;
    }
    // The connection used for building had the temporary name and is gone, so the finished file is
    // opened anew under the path the caller knows.
    if (!closeAfter)
        return openDatabase(file);
    return true;
}

// The whole set of tables for a new orders file: the basic ones, then the added ones. A table
// meant to reach existing files as well belongs in kAddedOrderTables and not in the list below,
// because only the added ones are looked for by missingOrderTables and missingOrderTablesSql.
SqlBatch ordersSchema()
{
    // These are plain CREATE TABLE statements without IF NOT EXISTS, so they fail on a database
    // that already has the tables. The tables below that carry CustomID or CustomNSItemID are tied
    // to an order or an item by the value alone: no foreign key is declared, so deleting the
    // parent row does not delete its details.
    const QStringList creates = {
        QStringLiteral("CREATE TABLE Operators(OperatorID INTEGER PRIMARY KEY,Nmb INTEGER,Operator TEXT);"),
        customersCreateSql(),
        QStringLiteral("CREATE TABLE CustomerAccess(CustomAccessID INTEGER PRIMARY KEY,CustomID INTEGER,MName TEXT,UnitsID INTEGER,Count REAL,Price REAL);"),
        QStringLiteral("CREATE TABLE CustomerItems(CustomItemsID INTEGER PRIMARY KEY,CustomID INTEGER,CatalogItemID INTEGER,SymID INTEGER,ItemSort INTEGER, Cnt INTEGER, Price REAL, ToSheme TEXT);"),
        QStringLiteral("CREATE TABLE CustomerLongs(CustomLongsID INTEGER PRIMARY KEY,CustomID INTEGER,LongID INTEGER,LPriceID INTEGER, Price REAL,N1 INTEGER,N2 INTEGER,N3 INTEGER,N4 INTEGER,N5 INTEGER,N6 INTEGER,N7 INTEGER,N8 INTEGER,N9 INTEGER,N10 INTEGER,N11 INTEGER,N12 INTEGER,N13 INTEGER,N14 INTEGER,N15 INTEGER);"),
        QStringLiteral("CREATE TABLE CustomerModGr(CustomModGrID INTEGER PRIMARY KEY,CustomID INTEGER,CatalogID INTEGER,ModGrID INTEGER, ModVarID INTEGER);"),
        QStringLiteral("CREATE TABLE CustomerNsPars(CustomNsParsID INTEGER PRIMARY KEY,CustomID INTEGER, PLParID INTEGER,PriceID INTEGER,CB1 REAL,CB2 REAL,CB3 REAL,CB4 REAL,CB5 REAL,CB6 REAL,CB7 REAL,CB8 REAL,CB9 REAL,CB10 REAL);"),
        QStringLiteral("CREATE TABLE CustomerTexnics(CustomTexnicsID INTEGER PRIMARY KEY,CustomID INTEGER, PriceID INTEGER,TexName TEXT,Article TEXT, WPrice REAL,Cnt INTEGER,CntBrv INTEGER);"),
        QStringLiteral("CREATE TABLE CustomerSpec(CustomSpecID INTEGER PRIMARY KEY,CustomID INTEGER, ConstrID INTEGER,PriceID INTEGER,PriceTrID INTEGER, MName TEXT,UnitsID INTEGER,Cnt REAL,Price REAL);"),
        QStringLiteral("CREATE TABLE CustomerNSItems(CustomNSItemID INTEGER PRIMARY KEY,CustomID INTEGER,ItemSort INTEGER, ProtoID INTEGER,ItemName TEXT,Top INTEGER, ToSheme TEXT,Cnt INTEGER,Price REAL);"),
        QStringLiteral("CREATE TABLE CustomerNSItemCalc(CustomNSItemCalcID INTEGER PRIMARY KEY,CustomID INTEGER,CustomNSItemID INTEGER,CalcID INTEGER, CalcName TEXT,Sm REAL);"),
        QStringLiteral("CREATE TABLE CustomerNSItemDet(CustomNSItemDetID INTEGER PRIMARY KEY,CustomID INTEGER,CustomNSItemID INTEGER,SortD INTEGER,DCh INTEGER,PMatID INTEGER, PriceID INTEGER,DetName TEXT,XD REAL,YD REAL,ZD REAL,SpD INTEGER,KrCode INTEGER,LKr REAL,LBk REAL,DCnt INTEGER,XZ REAL,YZ REAL,ZZ REAL,SpZ INTEGER,ZCnt INTEGER,CB1 INTEGER, CB2 INTEGER, CB3 INTEGER, CB4 INTEGER, CB5 INTEGER,CB6 INTEGER, CB7 INTEGER, CB8 INTEGER, CB9 INTEGER, CB10 INTEGER,CoverText TEXT, ShpFlag INTEGER);"),
        QStringLiteral("CREATE TABLE CustomerNSItemDrw(CustomNSItemDrwID INTEGER PRIMARY KEY,CustomID INTEGER,CustomNSItemID INTEGER, DrwNum INTEGER ,DrwName TEXT);"),
        QStringLiteral("CREATE TABLE CustomerNSItemFurn(CustomNSItemFurnID INTEGER PRIMARY KEY,CustomID INTEGER,CustomNSItemID INTEGER,SortD INTEGER,FCh INTEGER,PMatID INTEGER, PriceID INTEGER,UnID INTEGER, FCount REAL);"),
        QStringLiteral("CREATE TABLE CustomerNSItemPars(CustomNSItemParsID INTEGER PRIMARY KEY,CustomID INTEGER,CustomNSItemID INTEGER,ParID INTEGER, ProtoID INTEGER,Value REAL);"),
        QStringLiteral("CREATE TABLE CustomerNSItemSpec(CustomNSItemSpecID INTEGER PRIMARY KEY,CustomID INTEGER, CustomNSItemID INTEGER,ConstrID INTEGER,PriceID INTEGER, PriceTrID INTEGER,UnitsID INTEGER,MatName TEXT,Articul TEXT,Cnt REAL, Price REAL);"),
        QStringLiteral("CREATE TABLE CustomerNSItemTDet(CustomNSItemTDetID INTEGER PRIMARY KEY,CustomID INTEGER, CustomNSItemID INTEGER,SortD INTEGER, DCh INTEGER,PMatID INTEGER,PriceID INTEGER,DetName TEXT,XD REAL,YD REAL,ZD REAL,DCnt INTEGER, DCalcType INTEGER);"),
        QStringLiteral("CREATE TABLE CustomerNSItemUserAttrib(CustomUserAttribID INTEGER PRIMARY KEY,CustomID INTEGER, CustomNSItemID INTEGER, AtrName TEXT,AtrValue TEXT);"),
    };
    SqlBatch batch;
    for (const QString &s : creates)
        batch.append(SqlStatement(s));
    // Taken from the same function that completes existing files, so a new file and a completed
    // one get the same definition. The empty alias leaves the names unqualified, which means the
    // main database of the new file.
    for (const QString &s : ordersSchemaAdditions(QString()))
        batch.append(SqlStatement(s));
    return batch;
}

namespace {
// `columns` is the text that goes between the parentheses of CREATE TABLE. Both are plain
// character pointers to literals, so the array needs no construction at startup and can be read at
// any time.
struct AddedTable
{
    const char *name;
    const char *columns;
};
// What the last import of the design wrote of each item: its object in the design and a
// digest of its values, so that the next import knows what the order changed since.
const AddedTable kAddedOrderTables[] = {
    {"CustomerNSItemImport",
     "CustomNSItemImportID INTEGER PRIMARY KEY,CustomID INTEGER,CustomNSItemID INTEGER,ObjID INTEGER,Digest TEXT"},
};
} // namespace

// Gives one statement for each entry of kAddedOrderTables, in its order; missingOrderTablesSql
// pairs them with addedOrderTables by index. With the alias "orders" a statement begins CREATE
// TABLE IF NOT EXISTS "orders".CustomerNSItemImport(, and with an empty one the name stands alone.
// IF NOT EXISTS lets the statement pass when another program has created the table since the
// check.
QStringList ordersSchemaAdditions(const QString &alias)
{
    const QString in = alias.isEmpty() ? QString() : QStringLiteral("\"%1\".").arg(alias);
    QStringList statements;
    for (const AddedTable &table : kAddedOrderTables)
        statements << QStringLiteral("CREATE TABLE IF NOT EXISTS %1%2(%3);")
                          .arg(in, QLatin1String(table.name), QLatin1String(table.columns));
    return statements;
}

// Walks the same array in the same order as ordersSchemaAdditions, so entry i here is the table
// that statement i creates. Filtering or sorting one of the two lists would break that pairing.
QStringList addedOrderTables()
{
    QStringList names;
    for (const AddedTable &table : kAddedOrderTables)
        names << QLatin1String(table.name);
    return names;
}

namespace {

// The database of the connection that holds the orders, as an unqualified name reaches it: the
// first (main, then the attached ones in their order) with a table Customers. An archive
// attached later holds the same tables, and is never the one.
QString ordersSchemaName(const QSqlDatabase &db, QStringList *tables)
{
    QSqlQuery list(db);
    QStringList schemas;
    if (list.exec(QStringLiteral("PRAGMA database_list"))) {
        while (list.next())
            schemas << list.value(1).toString();
    }
    list.finish();
    for (const QString &schema : qAsConst(schemas)) {
        QSqlQuery present(db);
        QStringList names;
        // SQLite does not tell table names apart by case, so they are gathered in lower case and
        // the callers lower their own names before comparing. A schema that cannot be queried
        // gives an empty list and is passed over.
        if (present.exec(QStringLiteral("SELECT lower(name) FROM \"%1\".sqlite_master WHERE type = 'table'").arg(schema))) {
            while (present.next())
                names << present.value(0).toString();
        }
        // `tables` is filled only when a schema is found, and must not be null. When none holds
        // the orders it stays as the caller passed it and the result is an empty name.
        if (names.contains(QStringLiteral("customers"))) {
            *tables = names;
            return schema;
        }
    }
    return QString();
}

} // namespace

// Gives the names as kAddedOrderTables spells them. An empty list means either that no table is
// missing or that the connection holds no orders. Missing header columns are not reported here;
// missingOrderTablesSql covers those as well.
QStringList missingOrderTables(const QString &connection)
{
    QStringList tables;
    if (ordersSchemaName(QSqlDatabase::database(connection, false), &tables).isEmpty())
        return {}; // no orders here: nothing to add
    QStringList missing;
    for (const QString &name : addedOrderTables()) {
        if (!tables.contains(name.toLower()))
            missing << name;
    }
    return missing;
}

// Gives the statements that complete the orders database without running them, so that a caller
// can put them in front of its own write. Tables come first, then header columns. They are
// qualified with the schema where the orders were found, so they do not land in another database
// of the connection.
QStringList missingOrderTablesSql(const QString &connection)
{
    QStringList tables;
    const QString schema = ordersSchemaName(QSqlDatabase::database(connection, false), &tables);
    if (schema.isEmpty())
        return {};
    // An orders database opened directly is "main" and needs no qualifier. One attached under a
    // name is addressed by that name, since an unqualified CREATE TABLE would go to main.
    const QString alias = schema == QLatin1String("main") ? QString() : schema;
    const QStringList statements = ordersSchemaAdditions(alias);
    const QStringList names = addedOrderTables();
    QStringList creates;
    // Names and statements run in parallel, so a missing name at position i picks the statement at
    // position i.
    for (int i = 0; i < names.size(); ++i) {
        if (!tables.contains(names.at(i).toLower()))
            creates << statements.at(i);
    }
    // The header's columns added since, in the order they were added.
    return creates + missingHeaderColumnsSql(QSqlDatabase::database(connection, false), alias);
}

// The order tables of the orders schema as this program creates them: read from an empty
// database built in memory from the schema, so that the check follows the schema.
const QList<OrderSchemaTable> &orderSchemaTables()
{
    // Built on the first call and kept for the life of the program, so the reference handed out
    // stays valid and the connection name below is used just once.
    static const QList<OrderSchemaTable> tables = [] {
        QList<OrderSchemaTable> list;
        const QString connection = QStringLiteral("brv-orders-shape");
        {
            // As in the lock probe, the block ends the query and the connection object before the
            // connection is removed by name. The database exists only in memory and disappears
            // when it is closed.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(QStringLiteral(":memory:"));
            if (db.open()) {
                QSqlQuery query(db);
                // Running the text alone is enough because the orders schema only creates tables
                // and has no bound values. A statement with parameters added to it would need them
                // bound here too.
                for (const SqlStatement &statement : ordersSchema())
                    query.exec(statement.sql);
                // Operators of an archive is never read.
                QStringList names;
                // The pattern takes in Customers itself and its detail tables, and leaves out
                // Operators. A new order table has to keep the "Customer" prefix to appear in this
                // list.
                if (query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE "
                                              "'Customer%' ORDER BY name"))) {
                    while (query.next())
                        names << query.value(0).toString();
                }
                for (const QString &name : qAsConst(names)) {
                    OrderSchemaTable table{name, {}};
                    query.prepare(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"));
                    query.addBindValue(name);
                    if (query.exec()) {
                        // Types are put in upper case so that Text and TEXT count as the same type
                        // when compared. Names keep their spelling, and the columns come in the
                        // order of the table's definition.
                        while (query.next())
                            table.columns << OrderSchemaColumn{query.value(0).toString(), query.value(1).toString().toUpper()};
                    }
                    list << table;
                }
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
        return list;
    }();
    return tables;
}

bool completeOrdersDatabase(const QString &connection, const QString &file)
{
    // A file that has them all is not written (it may be read-only, or another program's now).
    // One that cannot take them now (read-only, or another program writing) gains them with the
    // first write that names them (missingOrderTablesSql), which says why where it cannot, and
    // works without them until then: nothing is said at the start.
    Q_UNUSED(file)
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    // The list is worked out once, before the first statement runs. No transaction is opened here,
    // so tables created before a failure may already be stored. That does no harm, because the
    // next call looks again and asks only for what is still missing. True is also the answer for a
    // connection without orders.
    for (const QString &create : missingOrderTablesSql(connection)) {
        QSqlQuery query(db);
        if (!query.exec(create))
            return false;
    }
    return true;
}

bool createOrdersDatabase(const QString &file, const bool &closeAfter, DatabasePlacing placing, bool *madeElsewhere)
{
    return createDatabaseFile(file, ordersSchema(), closeAfter, placing, madeElsewhere);
}

// Gives the tables and their first rows for a settings file that lives in `folder`, which is
// expected without a slash at its end. With the folder /data and the year 2024 the project path is
// stored as /data/Проекты2024/. Each table is created before its rows, because the batch runs in
// order.
SqlBatch settingsSchema(const QString &folder, int year)
{
    SqlBatch batch;
    // A shorthand for statements that have no values. Rows go through insertRow or addRows, which
    // bind theirs.
    auto create = [&batch](const char *sql) { batch.append(SqlStatement(sql)); };

    // Sort is the primary key and is not given in the rows, so it follows their order: ModelsPath
    // is 1 and EditorPath is 4.
    create("CREATE TABLE CurrentPath(Sort INTEGER PRIMARY KEY,Name TEXT,Description TEXT,Path TEXT);");
    // Macros open in whatever program the desktop associates with text files.
    addRows(batch, QStringLiteral("CurrentPath"), QStringLiteral("Name,Path,Description"),
            {{QStringLiteral("ModelsPath"), folder + QStringLiteral("/Модели/"), QStringLiteral("Путь к моделям")},
             {QStringLiteral("CustPrjPath"), folder + QStringLiteral("/Проекты%1/").arg(year), QStringLiteral("Путь к проектам")},
             {QStringLiteral("ProtoPath"), folder + QStringLiteral("/Прототипы/"), QStringLiteral("Путь к прототипам")},
             {QStringLiteral("EditorPath"), QStringLiteral("xdg-open"), QStringLiteral("Текстовый редактор")}});
    create("CREATE TABLE CurrentWStates(Window INTEGER PRIMARY KEY,State INTEGER);");
    // Starts without a row, so code that reads the operator, the rate or the saloon must cope with
    // finding nothing.
    create("CREATE TABLE CurrentStatus(Operator TEXT,Curs REAL,SaloonID INTEGER,Saloon TEXT);");
    create("CREATE TABLE CurrentConstr(ConstID INTEGER PRIMARY KEY,Constr TEXT,Checked INTEGER,Srt INTEGER);");
    // ConstID follows the order of these rows while Srt says how they are sorted, and the two
    // differ: Типоразмер gets the key 4 but sorts second, and Фурнитура gets the key 2 but sorts
    // third. To change the display order change Srt; moving the rows would change their keys.
    addRows(batch, QStringLiteral("CurrentConstr"), QStringLiteral("Constr,Checked,Srt"),
            {{QStringLiteral("Деталь"), "1", "1"},
             {QStringLiteral("Фурнитура"), "1", "3"},
             {QStringLiteral("Обработка"), "1", "4"},
             {QStringLiteral("Типоразмер"), "1", "2"},
             {QStringLiteral("Аксессуары"), "0", "5"}});
    create("CREATE TABLE CurrentVariables(VarID INTEGER PRIMARY KEY,VarName TEXT,VarText TEXT,VarValue REAL);");
    // A row has two entries, or three when the variable starts with a value. SZ is the one that
    // does.
    const QList<QStringList> variables = {
        {"SD", QStringLiteral("Площадь детали(кв.м)")},
        {"SZ", QStringLiteral("Площадь заготовки(кв.м)"), "3"},
        {"LK", QStringLiteral("Длина кромки(п/м)")},
        {"LBK", QStringLiteral("Длина без кромки(п/м)")},
        {"SK", QStringLiteral("Площадь торцевая с кромкой(кв.м)")},
        {"SBK", QStringLiteral("Площадь торцевая без кромки(кв.м)")},
        {"VD", QStringLiteral("Объем детали(куб.м)")},
        {"VZ", QStringLiteral("Объем заготовок(куб.м)")},
        {"LD", QStringLiteral("Длина детали(п/м)")},
        {"LZ", QStringLiteral("Длина заготовки(п/м)")},
    };
    for (const QStringList &v : variables) {
        // The length of the row picks the column list, so that marks and columns agree. For SD,
        // with two entries, VarValue is left out and stays NULL rather than 0; for SZ, with three,
        // it becomes 3.
        batch.append(insertRow(QStringLiteral("CurrentVariables"),
                               v.size() == 3 ? QStringLiteral("VarName,VarText,VarValue") : QStringLiteral("VarName,VarText"), v));
    }
    create("CREATE TABLE CurrentReports(RepID INTEGER PRIMARY KEY,Srt INTEGER,RepText TEXT,RepName TEXT,Ch INTEGER,HideRep INTEGER);");
    // The reports come from the registry, so a report added there appears in new settings files
    // without a change here. Each starts with Ch and HideRep at 0, and RepID follows the order of
    // the registry's rows.
    for (const ReportRow &r : programReportRows())
        batch.append(insertRow(QStringLiteral("CurrentReports"), QStringLiteral("Srt,RepText,RepName,Ch,HideRep"),
                               {QString::number(r.sort), r.title, r.name, QStringLiteral("0"), QStringLiteral("0")}));
    create("CREATE TABLE CurrentViewItems(ViewItemCode INTEGER,ViewItemName TEXT);");
    // The position in this list is the code that gets stored, so the order is part of the data. A
    // new name belongs at the end, where it would take the code 21; put in the middle it would
    // shift the code of every name after it.
    const QStringList viewItems = {
        QStringLiteral("Стены"), QStringLiteral("Уровни"), QStringLiteral("Сетка на стене"), QStringLiteral("Сетка на полу"),
        QStringLiteral("Контур комнаты"), QStringLiteral("Элементы низа"), QStringLiteral("Элементы верха"),
        QStringLiteral("Столешницы"), QStringLiteral("Карнизы"), QStringLiteral("Стеновые панели"),
        QStringLiteral("Водоотбойники"), QStringLiteral("Профили карниза"), QStringLiteral("Цоколи"),
        QStringLiteral("Нижний профиль"), QStringLiteral("Балясины"), QStringLiteral("Поручни"), QStringLiteral("Техника"),
        QStringLiteral("Акссесуары"), QStringLiteral("Прочее"), QStringLiteral("Размеры"), QStringLiteral("Надписи"),
    };
    // Codes start at 0: Стены is 0, Уровни is 1 and Надписи is 20. They are written out because
    // the table has no key that SQLite would number, and its numbering would start at 1 anyway.
    for (int code = 0; code < viewItems.size(); ++code)
        batch.append(insertRow(QStringLiteral("CurrentViewItems"), QStringLiteral("ViewItemCode, ViewItemName"),
                               {QString::number(code), viewItems.at(code)}));
    create("CREATE TABLE CurrentParType(PLParType INTEGER PRIMARY KEY,PLParName TEXT);");
    addRows(batch, QStringLiteral("CurrentParType"), QStringLiteral("PLParName"), {{QStringLiteral("Материал")}});
    // The keys are not given, so they are 1 for Размер, 2 for Количество, 3 for Да/Нет and 4 for
    // Набор значений. The order of the four rows must stay as it is for those numbers to hold.
    create("CREATE TABLE CurrentProtoParType(ParTypeID INTEGER PRIMARY KEY,ParTName TEXT);");
    addRows(batch, QStringLiteral("CurrentProtoParType"), QStringLiteral("ParTName"),
            {{QStringLiteral("Размер")}, {QStringLiteral("Количество")}, {QStringLiteral("Да/Нет")}, {QStringLiteral("Набор значений")}});
    create("CREATE TABLE CurrentCromCode(CromCode INTEGER PRIMARY KEY,CromText TEXT);");
    // The code is three times the number of edges along X plus the number along Y, each from 0 to
    // 2. Two along X and one along Y give 3 * 2 + 1 = 7, and two along both give 8. The keys are
    // written out because the first is 0, where SQLite's own numbering would begin at 1.
    addRows(batch, QStringLiteral("CurrentCromCode"), QStringLiteral("CromCode,CromText"),
            {{"0", QStringLiteral("Нет кромок")},
             {"1", QStringLiteral("По X - нет. По Y - 1")},
             {"2", QStringLiteral("По X - нет. По Y - 2")},
             {"3", QStringLiteral("По X - 1. По Y - нет")},
             {"4", QStringLiteral("По X - 1. По Y - 1")},
             {"5", QStringLiteral("По X - 1. По Y - 2")},
             {"6", QStringLiteral("По X - 2. По Y - нет")},
             {"7", QStringLiteral("По X - 2. По Y - 1")},
             {"8", QStringLiteral("По X - 2. По Y - 2")}});
    create("CREATE TABLE CurrentShponDirect(NSp INTEGER PRIMARY KEY,SpText TEXT);");
    // The keys are given for the same reason as the edge codes: they begin at 0, the value for a
    // direction that is ignored.
    addRows(batch, QStringLiteral("CurrentShponDirect"), QStringLiteral("NSp,SpText"),
            {{"0", QStringLiteral("Игнорируется")}, {"1", QStringLiteral("Вдоль X")}, {"2", QStringLiteral("Вдоль Y")}});
    create("CREATE TABLE CurrentTDetCalcType(CalcType INTEGER PRIMARY KEY,CalcName TEXT);");
    addRows(batch, QStringLiteral("CurrentTDetCalcType"), QStringLiteral("CalcType,CalcName"),
            {{"1", QStringLiteral("Бл.больше")}, {"2", QStringLiteral("Бл.меньше")}, {"3", QStringLiteral("Заказ")}});
    create("CREATE TABLE CurrentCalcType(CalcType INTEGER PRIMARY KEY,CalcName TEXT);");
    // The keys are written out, so here the rows can be moved without changing what a stored
    // number means. What must not change is the pairing of number and text.
    addRows(batch, QStringLiteral("CurrentCalcType"), QStringLiteral("CalcType,CalcName"),
            {{"1", QStringLiteral("Полный")},
             {"2", QStringLiteral("Полный (без запуска Ворпеля)")},
             {"3", QStringLiteral("После смены материалов")},
             {"4", QStringLiteral("Только спецификация и калькуляция")},
             {"5", QStringLiteral("Только калькуляция")}});
    // This table and the two after it are created empty. The picture is kept in the row itself as
    // bytes, with its name in a column beside it.
    create("CREATE TABLE CurrentFirm(FirmID INTEGER PRIMARY KEY,IndexF INTEGER,FName TEXT,Director TEXT,AdressUr TEXT,AdressFis TEXT,OGRN TEXT,Vidano TEXT,DataVid TEXT,Osnovanie TEXT,Telephon TEXT,Bank TEXT,BIK TEXT,BankAdress TEXT,RCount TEXT,KorCount TEXT,OGRNbank TEXT,INN TEXT,KPP TEXT,ADD1 TEXT,ADD2 TEXT,ADD3 TEXT,ADD4 TEXT,ADD5 TEXT,PictureN TEXT,PictureData BLOB);");
    create("CREATE TABLE CurrentFirmService(ServiceID INTEGER PRIMARY KEY,ServiceType INTEGER,ServiceName TEXT,CalcCustom TEXT,CalcNM Text,CalcNI Text);");
    create("CREATE TABLE CurrentSaloons(SaloonID INTEGER PRIMARY KEY,Name TEXT,Adress TEXT,Telephon TEXT);");
    return batch;
}

// The folder of the settings file itself becomes the base of the stored paths, made absolute so
// that they do not depend on the current folder. The year is read once, at creation: a file made
// in one year keeps that year's project path afterwards. The paths are only stored; the folders
// they name are not created here.
bool createSettingsDatabase(const QString &file, const bool &closeAfter, DatabasePlacing placing, bool *madeElsewhere)
{
    const QString folder = QFileInfo(file).absolutePath();
    return createDatabaseFile(file, settingsSchema(folder, today().year()), closeAfter, placing, madeElsewhere);
}

// Gives the guide's tables, of which RoomInfo alone receives rows. Here too the links between
// tables, such as ProtoID or PriceID, are plain numbers without foreign keys, so the database does
// not check them.
SqlBatch guideSchema()
{
    // The Proto tables keep as TEXT many values that the order tables keep as numbers: XD, YD and
    // ZD are TEXT in ProtoDet but REAL in CustomerNSItemDet. The column types of the two sets
    // therefore cannot be copied from one to the other.
    const QStringList creates = {
        QStringLiteral("CREATE TABLE CatalogItems(CatalogItemsID INTEGER PRIMARY KEY,CatalogID INTEGER,SortItem INTEGER,BasePrice REAL,ItemName TEXT,Article TEXT,Sym INTEGER,Top INTEGER,PicName TEXT);"),
        QStringLiteral("CREATE TABLE CatalogItemsMode(CatalogItemsModeID INTEGER PRIMARY KEY,SortMode INTEGER,Name TEXT);"),
        QStringLiteral("CREATE TABLE CatalogModifications(CatalogModificationsID INTEGER PRIMARY KEY,CatalogID INTEGER,Sort INTEGER,CatalogItemsModeID INTEGER,Name TEXT,Coeff REAL);"),
        QStringLiteral("CREATE TABLE Catalogs(CatalogID INTEGER PRIMARY KEY,Sort INTEGER,Name TEXT,Firm TEXT,Country TEXT,Description TEXT,PrototypeLibraryID INTEGER);"),
        QStringLiteral("CREATE TABLE Constants(ConstantsID INTEGER PRIMARY KEY,Sort INTEGER,Name TEXT,Value REAL,Prompt TEXT);"),
        QStringLiteral("CREATE TABLE ProcessingCalc(ProcessingCalcID INTEGER PRIMARY KEY,ProcessingBaseID INTEGER,PriceID INTEGER,Code TEXT,Formula TEXT);"),
        QStringLiteral("CREATE TABLE ProcessingBase(ProcessingBaseID INTEGER PRIMARY KEY,ProcessingTypeID INTEGER,Name TEXT,Description TEXT,ReportName TEXT);"),
        QStringLiteral("CREATE TABLE ProcessingTypes(ProcessingTypeID INTEGER PRIMARY KEY,Name TEXT,Sort INTEGER,ShpFlag INTEGER);"),
        QStringLiteral("CREATE TABLE Groups(GroupID INTEGER PRIMARY KEY,CatalogID INTEGER,Name TEXT,Path TEXT);"),
        QStringLiteral("CREATE TABLE Longs(LongID INTEGER PRIMARY KEY,LongsName TEXT,Prefix TEXT,BrvLongID INTEGER,SortLong INTEGER,LPriceID INTEGER,Price REAL,N1 INTEGER,N2 INTEGER,N3 INTEGER,N4 INTEGER,N5 INTEGER,N6 INTEGER,N7 INTEGER,N8 INTEGER,N9 INTEGER,N10 INTEGER,N11 INTEGER,N12 INTEGER,N13 INTEGER,N14 INTEGER,N15 INTEGER);"),
        QStringLiteral("CREATE TABLE LongsPrice(LPriceID INTEGER PRIMARY KEY,LongsProfID INTEGER,PriceID INTEGER,UnitsID INTEGER,LPrice REAL,PMCoeff REAL);"),
        QStringLiteral("CREATE TABLE LongsProf(LongsProfID INTEGER PRIMARY KEY,LongID INTEGER,ProfName TEXT,MaxLen INTEGER,Vrez INTEGER,LLen INTEGER,DLen INTEGER,ProfFile TEXT,ProfX REAL,ProfY REAL,NstFile TEXT);"),
        QStringLiteral("CREATE TABLE Materials(MaterialID INTEGER PRIMARY KEY,Name TEXT);"),
        QStringLiteral("CREATE TABLE ProtoLibParam(ProtoLibParamID INTEGER PRIMARY KEY,ProtoLibID INTEGER,Sort INTEGER,Name TEXT,Type INTEGER,ConstrID INTEGER);"),
        QStringLiteral("CREATE TABLE ProtoLibParamMatConnect(ProtoLibParamMatConnectID INTEGER PRIMARY KEY,ProtoLibParamID INTEGER,MaterialID INTEGER);"),
        QStringLiteral("CREATE TABLE Price(PriceID INTEGER PRIMARY KEY,ConstrID INTEGER,MatID INTEGER,MName TEXT,UnitsID INTEGER,CntInUnits REAL,UnitVes REAL,Articul TEXT,Price REAL,Formula TEXT,ShpFlag INTEGER,Ch INTEGER,N1 REAL,N2 REAL,N3 REAL,S1 TEXT,S2 TEXT,S3 TEXT);"),
        QStringLiteral("CREATE TABLE PriceTr(PriceTrID INTEGER PRIMARY KEY,PriceID INTEGER,TpX REAL,TpY REAL,TpZ REAL,Price REAL);"),
        QStringLiteral("CREATE TABLE Proto(ProtoID INTEGER PRIMARY KEY,ProtoLibName TEXT,ProtoSort INTEGER,ProtoName TEXT,ProtoPic TEXT,ProtoDMacro TEXT,ProtoOMacro TEXT);"),
        QStringLiteral("CREATE TABLE ProtoCalc(CalcID INTEGER PRIMARY KEY,ProtoID INTEGER,Code TEXT,CalcName TEXT,Formula TEXT);"),
        QStringLiteral("CREATE TABLE ProtoDet(ProtoDetID INTEGER PRIMARY KEY,ProtoID INTEGER,SortD INTEGER,DCh INTEGER,DetName TEXT,PMatID INTEGER,RMatID TEXT,XD TEXT,YD TEXT,ZD TEXT,SpD TEXT,KrCode TEXT,LKr TEXT,LBk TEXT,DCnt TEXT,XZ TEXT,YZ TEXT,ZZ TEXT,SpZ TEXT,ZCnt TEXT,CB1 TEXT,CB2 TEXT,CB3 TEXT,CB4 TEXT,CB5 TEXT,CB6 TEXT,CB7 TEXT,CB8 TEXT,CB9 TEXT,CB10 TEXT);"),
        QStringLiteral("CREATE TABLE ProtoExpress(ExpressID INTEGER PRIMARY KEY,ProtoID INTEGER,ExpSort INTEGER,Code TEXT,Formula TEXT,Comment TEXT);"),
        QStringLiteral("CREATE TABLE ProtoFurn(ProtoFurnID INTEGER PRIMARY KEY,ProtoID INTEGER,SortD INTEGER,FCh INTEGER,PMatID INTEGER,RMatID TEXT,UnID INTEGER,FCount TEXT);"),
        QStringLiteral("CREATE TABLE ProtoLib(ProtoLibID INTEGER PRIMARY KEY,ProtoLibSort INTEGER,ProtoLibName TEXT,ProtoLibCaption TEXT,ProtoSubPath TEXT,Share INTEGER);"),
        QStringLiteral("CREATE TABLE ProtoPar(ParID INTEGER PRIMARY KEY,ProtoID INTEGER,ParSort INTEGER,ParName TEXT,ParPromt TEXT,ParType INTEGER,DefValue REAL,MinValue REAL,MaxValue REAL);"),
        QStringLiteral("CREATE TABLE ProtoParGroups(ParGroupID INTEGER PRIMARY KEY,GroupSort INTEGER,GroupName TEXT);"),
        QStringLiteral("CREATE TABLE ProtoParSubst(ProtoParSubstID INTEGER PRIMARY KEY,ParID INTEGER,SubstSort INTEGER,TValue TEXT,Value INTEGER);"),
        QStringLiteral("CREATE TABLE ProtoTDet(ProtoTDetID INTEGER PRIMARY KEY,ProtoID INTEGER,SortD INTEGER,DCh INTEGER,DetName TEXT,PMatID INTEGER,RMatID TEXT,XD TEXT,YD TEXT,ZD TEXT,DCnt TEXT,DCalcType INTEGER);"),
        QStringLiteral("CREATE TABLE RoomInfo(RoomID INTEGER PRIMARY KEY,PName TEXT,Par REAL);"),
        QStringLiteral("CREATE TABLE Texnics(TexID INTEGER PRIMARY KEY,TexType TEXT,TSort INTEGER,TCheck INTEGER);"),
        QStringLiteral("CREATE TABLE TxPrice(PriceID INTEGER PRIMARY KEY,TexID INTEGER,TName TEXT,Prim TEXT,Article TEXT,Price REAL,Cnt INTEGER);"),
        QStringLiteral("CREATE TABLE Units(UnitsID INTEGER PRIMARY KEY,UnitsName TEXT,UnitsOkr REAL,UnitsType TEXT);"),
        QStringLiteral("CREATE TABLE Views(ViewID INTEGER PRIMARY KEY,Srt INTEGER,Name TEXT,CurrView INTEGER,XV REAL,YV REAL,ZV REAL,Persp INTEGER,CurrFilter INTEGER);"),
        QStringLiteral("CREATE TABLE ViewItems(ViewItems INTEGER PRIMARY KEY,ViewID INTEGER,ViewItemCode INTEGER,TransparencyFlag INTEGER);"),
        QStringLiteral("CREATE TABLE UserModule(UserModuleID INTEGER PRIMARY KEY,MacroData BLOB);"),
    };
    SqlBatch batch;
    for (const QString &s : creates) {
        batch.append(SqlStatement(s));
        // Puts the rows right after the statement that creates their table. The match is on the
        // beginning of the SQL text, including the bracket, so renaming the table or changing the
        // spacing there without changing this line would leave RoomInfo empty with no error. The
        // RoomID values are written out because they jump from 3 to 200.
        if (s.startsWith(QLatin1String("CREATE TABLE RoomInfo(")))
            addRows(batch, QStringLiteral("RoomInfo"), QStringLiteral("RoomID, PName, Par"),
                    {{"1", QStringLiteral("Длина комнаты"), "3000"},
                     {"2", QStringLiteral("Ширина комнаты"), "2000"},
                     {"3", QStringLiteral("Высота комнаты"), "2500"},
                     {"200", QStringLiteral("Уровень навески станд"), "2130"},
                     {"201", QStringLiteral("Уровень навески1"), "2230"},
                     {"202", QStringLiteral("Уровень навески2"), "1500"},
                     {"203", QStringLiteral("Уровень навески3"), "1750"},
                     {"204", QStringLiteral("Уровень навески4"), "1850"}});
    }
    return batch;
}

// Unlike the settings, the guide's first contents depend on neither the file's place nor the date,
// so nothing is worked out before the file is built.
bool createGuideDatabase(const QString &file, const bool &closeAfter, DatabasePlacing placing, bool *madeElsewhere)
{
    return createDatabaseFile(file, guideSchema(), closeAfter, placing, madeElsewhere);
}

} // namespace brv
