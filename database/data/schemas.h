#pragma once
#include "database/data/connections.h"

namespace brv {

// The database program's three databases. Each creator replaces whatever lies at file by a
// new database with its schema and default rows; the new file is built beside the old one
// and takes its place only when complete. With closeAfter false the new file stays open
// under the connection named by its path.
bool createSettingsDatabase(const QString &file, const bool &closeAfter);
bool createGuideDatabase(const QString &file, const bool &closeAfter);
bool createOrdersDatabase(const QString &file, const bool &closeAfter);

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
// connection; false (said) when the file cannot take them.
bool completeOrdersDatabase(const QString &connection, const QString &file);

// Builds a database from the statements in a file beside the target and renames it over
// the target; refuses a file this program has open or attached.
bool createDatabaseFile(const QString &file, const SqlBatch &statements, const bool &closeAfter);

// Renames a file built beside target over it in one step. The result keeps the mode of the
// file it replaces, or gets the mode a file created there normally gets (the umask's), so
// other accounts keep what access they had. False when the rename failed (nothing changed).
bool replaceByBuiltFile(const QString &building, const QString &target, QString *reason = nullptr);

} // namespace brv
