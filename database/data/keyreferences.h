#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace brv {

// A column of another table that holds keys of a guide's rows, and what the user calls the
// rows of that table.
struct KeyReference
{
    QString table;
    QString column;
    QString description;
};

// Every column of the program's databases that names rows of the guide table by their key:
// the rows of other guides, of prototypes and of orders that would lose their meaning, or
// pass to another row, if the row went. Detail rows that are deleted together with their
// guide row (the sizes of a price, the lines of a processing) are not among them.
QList<KeyReference> keyReferences(const QString &table);

// What the rows that still name the key are, as the user calls them (empty when nothing
// names it). Looked up on the connection, and in the orders database when it is not
// attached there.
QStringList keyUsers(const QString &connection, const QString &table, const QString &key);

// The key for the next new row of the table: one more than the largest key of the table and
// of every column that names its rows. A key that old rows may still name is never handed
// out again, even after its row was deleted. 1 for an empty table.
qint64 nextFreeKey(const QString &connection, const QString &table, const QString &keyField);

} // namespace brv
