#pragma once
#include "database/data/connections.h"

namespace brv {

// How a new database takes its place.
enum class DatabasePlacing {
    // The user asked for a new database over whatever lies there: refused while another
    // program holds the old file's lock.
    Replace,
    // The file is meant to be missing (a first start, a new year): when another program made
    // it meanwhile (two started at once), theirs is kept and used, never renamed over, since
    // that program goes on writing into the file it made.
    IfMissing,
};

// The database program's three databases. Each creator puts a new database with its schema
// and default rows at file; the new file is built beside the target and takes its place
// only when complete. With closeAfter false the new file stays open under the connection
// named by its path. *madeElsewhere (IfMissing) tells that another program's file was found
// and is used instead (true is returned).
bool createSettingsDatabase(const QString &file, const bool &closeAfter, DatabasePlacing placing = DatabasePlacing::Replace,
                            bool *madeElsewhere = nullptr);
bool createGuideDatabase(const QString &file, const bool &closeAfter, DatabasePlacing placing = DatabasePlacing::Replace,
                         bool *madeElsewhere = nullptr);
bool createOrdersDatabase(const QString &file, const bool &closeAfter, DatabasePlacing placing = DatabasePlacing::Replace,
                          bool *madeElsewhere = nullptr);

// The statements of each schema, in the order they run.
SqlBatch settingsSchema(const QString &folder, int year);
SqlBatch guideSchema();
SqlBatch ordersSchema();
// The tables this program added to the orders schema after its first files were made (in the
// attached database of the alias given; empty: the main one). Each is created only where it
// is missing, so an orders database made before it gains it and keeps everything else.
QStringList ordersSchemaAdditions(const QString &alias);
// The names of those tables: an orders archive made before them does not hold them.
QStringList addedOrderTables();
// Creates what ordersSchemaAdditions lists in the orders database file attached to the
// connection; false when the file cannot take them now (nothing said: the writes that need
// them make them).
bool completeOrdersDatabase(const QString &connection, const QString &file);
// The statements that add those tables, and the header's columns added since the first files
// (`missingHeaderColumnsSql`, database/data/orderfields.h), where the orders database of the
// connection (the one an unqualified name reaches: main, or the first attached database with
// the orders) still lacks them; none when it has them all. Every write that names an added table runs them
// first, in its own transaction: an orders database that could not take them at start
// (read-only or busy then) gains them with the first write that needs them, and a write the
// file cannot take fails for its own reason. Readers take a missing table as empty.
QStringList missingOrderTablesSql(const QString &connection);
// The names of the added tables the orders database of the connection lacks.
QStringList missingOrderTables(const QString &connection);

struct OrderSchemaColumn
{
    QString name;
    QString type; // as declared, in upper case
};
struct OrderSchemaTable
{
    QString name;
    QList<OrderSchemaColumn> columns;
};
// The order tables of the orders schema as this program creates them (every table named
// Customer..., Operators aside), with their columns in order: read once from an empty database
// built in memory from the schema, so that what reads their shape follows the schema.
const QList<OrderSchemaTable> &orderSchemaTables();

// Builds a database from the statements in a file beside the target and places it as
// `placing` says; refuses a file this program has open or attached.
bool createDatabaseFile(const QString &file, const SqlBatch &statements, const bool &closeAfter,
                        DatabasePlacing placing = DatabasePlacing::Replace, bool *madeElsewhere = nullptr);

// Whether another connection holds a lock on the database file now (its exclusive lock
// cannot be had at once). An idle connection of another program holds none and is not seen.
bool databaseLockedElsewhere(const QString &file);

// Renames a file built beside target over it in one step. The result keeps the mode of the
// file it replaces, or gets the mode a file created there normally gets (the umask's), so
// other accounts keep what access they had. False when the rename failed (nothing changed).
bool replaceByBuiltFile(const QString &building, const QString &target, QString *reason = nullptr);

} // namespace brv
