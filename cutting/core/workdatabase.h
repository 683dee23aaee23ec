#pragma once
#include <QList>
#include <QString>
#include <QStringList>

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
    // file beside it (brv::OwnerLock) from its start to its end, and BrvBase takes it while
    // it hands an order's parts over.
    static QString lockPath(const QString &path = defaultPath());
    // Why the working database cannot be taken now (another cutting program has it open:
    // "Программа раскроя уже открыта (пользователь ivan, с ... , процесс 1234)."), or an
    // empty text.
    static QString inUseText(const QString &path = defaultPath());
    // The same sentence for a holder found already.
    static QString inUseText(const QString &path, const brv::LockHolder &holder);

    // What this program read of the working database (its sheets, its parts, its settings
    // as stored and as taken), so that its close writes only what it changed and learns
    // first what somebody else wrote since. Taken at start and again after the program
    // empties its job itself.
    static void noteRead();
    // The sheets and parts alone, after the program wrote them itself (a material removed
    // from the library renumbers their rows).
    static void noteTablesRead();
    // The parts of the job another program wrote since they were read.
    struct ChangedElsewhere
    {
        bool lists = false;
        bool parts = false;
        QList<int> settings; // keys this program changed too
        bool any() const { return lists || parts || !settings.isEmpty(); }
        QStringList names() const; // "листы", "детали", "настройка «уровень расчета»"
    };
    static ChangedElsewhere changedElsewhere();
    // The settings this program changed since they were read, but those of `kept`.
    static QList<int> changedSettings();

    // The statements of one close: the settings this program changed (but `keptSettings`),
    // when the settings tab was opened its materials queue, then the rewritten sheet and part
    // tables and the stock queue.
    static QStringList closeStatements(const QStringList &tableStatements,
                                       const QStringList &stockStatements, bool settingsOpened,
                                       const QStringList &materialStatements,
                                       const QList<int> &keptSettings = {});
    // Runs them as one batch on the working database. On success the texture cache is
    // rebuilt when materials were edited and the connection is removed. On failure nothing
    // of the batch is stored and the connection stays open, so that the window can stay
    // open with its edits.
    static bool finish(const QStringList &tableStatements, const QStringList &stockStatements,
                       bool settingsOpened, const QStringList &materialStatements,
                       const QList<int> &keptSettings = {});

    // Materials are referred to by their position in the library. When the material at
    // `removed` leaves the library, these statements keep every sheet, part and stock row
    // on its material: later positions move down by one, and rows of the removed material
    // fall back to the default material (a position outside the library).
    static QStringList materialRemovalStatements(int removed);
    // The same for a material held in a table cell.
    static int materialAfterRemoval(int material, int removed);
};

} // namespace cutting
