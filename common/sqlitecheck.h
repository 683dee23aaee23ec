#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QSqlDatabase;

namespace brv {

// Checks of SQLite files that come from outside (chosen by the user, left by another
// program, damaged on disk) before a program reads them: whether the file is a sound SQLite
// database, and which tables and columns it holds. The reasons are Russian, for messages.

// "файл поврежден или не является базой данных".
QString damagedDatabaseText();

// "это не файл": a name that is no regular file (a folder, a pipe, a device), which a program
// must not open, since reading a pipe or a device may never end.
QString notRegularFileText();
// That text for an existing path that is no regular file (links are followed), else empty.
QString regularFileProblem(const QString &file);

// Opens the file read-only through a connection of its own, so that nothing is written to
// it, and checks its header and the integrity of every page; then asks `more` (when given)
// about the contents. The reason it cannot be used, or an empty string.
// A hot journal beside the file is first judged by hotJournalProblem(); rolled back, the file
// is as it was before the interrupted write, and is judged as such. When that cannot be done
// (the file or its folder is read-only) the reason says so.
QString sqliteFileProblem(const QString &file, const std::function<QString(QSqlDatabase &)> &more = {});

// Every program calls this before it opens a database for writing (or attaches one), since
// SQLite rolls a hot rollback journal beside the file back into it at the first read, asking
// nothing: a journal another database left there (copied or placed beside it, a copy of this
// very database that went on in another installation) would write that database's pages over
// this one's. The journal is read as SQLite would play it back. Only one that would change no
// page of the file (each page it holds as the file holds it, and nothing of the file's beyond
// the size it would cut the file to) is rolled back unasked: that is provably no loss. One
// that would change pages is asked about, since nothing tells the file's own interrupted
// write from a copy's whose change counter has come as far ("Откатить по журналу" is then
// what Enter answers); one that cannot be the file's (another page size, no header of it, a
// change counter that does not follow) is said as such. The user rolls it back, puts it aside
// (renamed beside the file) and opens the file as it is, or does not open the file. The
// reason the file is not opened, or an empty string. Without widgets (a run nobody watches)
// nothing is answered and the file is not opened.
QString hotJournalProblem(const QString &file);

// Why an open database cannot be read whole: every page is checked. Empty when it can;
// "файл занят другой программой" when another program holds its lock, else the damage.
QString sqliteIntegrityProblem(QSqlDatabase &db);

// The names of the tables of an open database and the columns of one of them, in lower case.
QStringList sqliteTables(QSqlDatabase &db);
QStringList sqliteColumns(QSqlDatabase &db, const QString &table);

// Whether SQLite can write the file: the file opens for writing and its folder takes the
// journal SQLite keeps beside it. Tried rather than read from the mode bits, which do not
// tell what an administrator may do.
bool sqliteFileWritable(const QString &file);

// A table that a program reads, with the columns it reads from it.
struct RequiredTable
{
    QString name;
    QStringList columns;
};
// "в базе нет таблицы «X»" or "в таблице «X» нет столбца «Y»" for the first one missing, or
// an empty string.
QString missingTableProblem(QSqlDatabase &db, const QList<RequiredTable> &required);

} // namespace brv
