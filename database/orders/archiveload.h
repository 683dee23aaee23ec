#pragma once
#include <QString>
#include <QStringList>

namespace brv {

// What loading an orders archive came to.
struct ArchiveLoad
{
    bool batchRan = false; // the rows were offered to the orders database (the list changes)
    bool loaded = false;   // ... and are in
    QString refusal;       // why nothing was loaded (the message to show), when refused
    int orders = 0;        // orders loaded
    QString numbers;       // the sentences on the numbers the loaded orders got
};

// Loads every order of the archive at path into the orders database of the main connection
// and places its files in the orders folder, all or nothing. The archive is checked first and
// nothing is written unless all of it can be used: entry names, the archive's database as
// every outside database and as plain tables of the orders schema, then the entries the
// orders use (only those are unpacked, each within a bound, into an ImportFolder). The rows
// go in one transaction, begun with the write lock before the new keys are read; the files
// are put in place before it commits and taken away again when it does not. A failure
// refuses the whole archive with the reason.
ArchiveLoad loadOrdersArchive(const QString &path);

} // namespace brv
