#pragma once
#include <QString>
#include <QStringList>

namespace brv {

// What writing an orders archive came to.
struct ArchiveExport
{
    bool written = false;
    QString refusal; // why nothing was written, for the message; empty when it was said already
};

// Writes the orders (their keys, in this order) with their files into a new ZIP archive at
// `path`: the files of each order (orderFiles) under their names, then "ExpImp.db" with the
// orders' rows of the orders database of the main connection. The archive takes back only
// what its import takes: its database is built and checked as the import checks it, and
// every file is weighed and opened, before a byte of the archive is written; what the import
// would refuse refuses the export, naming the order and the value. The file at `path` is
// replaced only by a complete archive.
ArchiveExport writeOrdersArchive(const QString &path, const QStringList &orders);

} // namespace brv
