#pragma once
#include "database/data/rowsave.h"

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace brv {
struct LockHolder;
}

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

    // One cutting program at a time works on a working database: it holds the lock of this
    // file beside the file itself (brv::OwnerLock, brv::ownerLockPath) from its start to its
    // end, and BrvBase takes it while it hands an order's parts over; a lock that cannot be
    // taken stops either.
    static QString lockPath(const QString &path = defaultPath());
    // Why the working database cannot be taken now (another cutting program has it open:
    // "Программа раскроя уже открыта (пользователь ivan, с ... , процесс 1234)."), or an
    // empty text.
    static QString inUseText(const QString &path = defaultPath());
    // The same sentence for a holder found already.
    static QString inUseText(const QString &path, const brv::LockHolder &holder);

    // What this program read of the working database (its sheets, its parts, its settings
    // as stored, each as one value, brv::rowsDigest, and the settings as taken), so that its
    // close writes only what it changed and learns first what somebody else wrote since.
    // Taken at start and again after the program empties its job itself.
    static void noteRead();
    // The sheets and parts alone, after the program wrote them itself (a material removed
    // from the library renumbers their rows).
    static void noteTablesRead();

    // What a close writes: the statements of the sheets and of the parts where the window
    // changed them (empty: it did not), of the stock, and, when the settings tab was opened,
    // the materials queue.
    struct Close
    {
        QStringList lists;
        QStringList parts;
        QStringList stock;
        bool settingsOpened = false;
        QStringList materials;
    };
    // The close as one save of the programs' gate (brv::saveRows): the settings this program
    // changed, each alone, then the materials queue (its removals renumber the stored rows,
    // and the rows written after it already carry the new numbers), the sheets, the parts and
    // the stock, all through the program's batch runner in one transaction. A setting, the
    // sheets or the parts that another program wrote since this one read them are asked
    // about first: "Записать мои", "Оставить записанные" (theirs stay) or "Отмена".
    static brv::RowSave closeSave(const Close &close);
    // Runs it on the working database, asking over the parent. Saved or TookOthers: the
    // texture cache is rebuilt when materials were edited and the connection is removed.
    // Cancelled or Failed (said): nothing of the batch is stored and the connection stays
    // open, so that the window can stay open with its edits.
    static brv::SaveOutcome finish(const Close &close, QWidget *parent = nullptr);

    // Materials are referred to by their position in the library. When the material at
    // `removed` leaves the library, these statements keep every sheet, part and stock row
    // on its material: later positions move down by one, and rows of the removed material
    // fall back to the default material (a position outside the library).
    static QStringList materialRemovalStatements(int removed);
    // The same for a material held in a table cell.
    static int materialAfterRemoval(int material, int removed);
};

} // namespace cutting
