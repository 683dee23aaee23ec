#pragma once
#include <QString>
#include <QStringList>

namespace cutting {

// The cutting program's working database Cutting.db: opened and completed at start-up
// (missing tables created, settings and materials library loaded) and written back
// in one transaction when the main window closes.
class WorkDatabase
{
public:
    // Cutting.db in the application folder.
    static QString defaultPath();

    // Opens an SQLite file on a connection named by its path (a connection opened here
    // before is reused) with the program's pragmas. False, with the reason in *error,
    // when the file cannot be opened.
    static bool openConnection(const QString &path, QString *error = nullptr);
    // Removes a connection opened by openConnection; others are left alone.
    static void removeConnection(const QString &path);

    // Start-up: the path becomes the working database; it is opened, its missing tables
    // are created and the settings and the materials library are loaded. A file that cannot
    // be opened or created, is damaged, or holds a table without one of its columns is left
    // alone: the connection of that name then opens an empty database in memory with the
    // program's tables (every setting at its default, the library empty), so the program
    // works, and nothing of it is kept. False, with the reason in Russian in *error, then.
    static bool start(const QString &path = defaultPath(), QString *error = nullptr);
    // True after a start that fell back to the database in memory.
    static bool inMemory();
    // True when the working database is read but cannot be written: the file or its folder
    // (where SQLite keeps its journal) is read-only.
    static bool readOnly();

    // The statements of one close: when the settings tab was opened, the settings and the
    // materials queue; then the rewritten sheet and part tables and the stock queue.
    static QStringList closeStatements(const QStringList &tableStatements,
                                       const QStringList &stockStatements, bool settingsOpened,
                                       const QStringList &materialStatements);
    // Runs them as one batch on the working database. On success the texture cache is
    // rebuilt when materials were edited and the connection is removed. On failure nothing
    // of the batch is stored and the connection stays open, so that the window can stay
    // open with its edits.
    static bool finish(const QStringList &tableStatements, const QStringList &stockStatements,
                       bool settingsOpened, const QStringList &materialStatements);

    // Materials are referred to by their position in the library. When the material at
    // `removed` leaves the library, these statements keep every sheet, part and stock row
    // on its material: later positions move down by one, and rows of the removed material
    // fall back to the default material (a position outside the library).
    static QStringList materialRemovalStatements(int removed);
    // The same for a material held in a table cell.
    static int materialAfterRemoval(int material, int removed);
};

} // namespace cutting
