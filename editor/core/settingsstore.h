#pragma once
// The editor's SQLite files reached through named connections, and the operations on
// Settings.db: creating it with its tables and default rows, reading it into the
// program-wide state and writing the session back.
//
// Access discipline: register the connection of the kind (openSettingsConnection), run
// one or more operations with the file path, remove the connection again
// (closeSettingsConnection). Every operation opens the registered connection on the
// path it is given and releases its queries before it returns.

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <Graphic3d_MaterialAspect.hxx>

namespace brv {
struct RowSave;
}

class QSqlQuery;

// Selects the fixed name of a connection; values without a name register nothing.
using ConnectionKind = unsigned char;

namespace ConnectionKinds {
constexpr ConnectionKind Settings = 2;       // "mySettingsConnect": Settings.db
constexpr ConnectionKind BaseMaterial = 3;   // "myBaseMaterialConnect" (no operation)
constexpr ConnectionKind LibraryMaterial = 4;// "myLibraryMaterialConnect" (no operation)
constexpr ConnectionKind Proto = 7;          // "myProtoConnect": a prototype library
constexpr ConnectionKind ExpProto = 8;       // "myExpProtoConnect": the order result database
constexpr ConnectionKind TempConstants = 9;  // "myTempConstantsConnect": tmp.db
constexpr ConnectionKind CacheImage = 10;    // "myCacheImageConnect": imgcache.db
} // namespace ConnectionKinds

// The connection name of a kind; empty for kinds without one.
QString connectionName(const ConnectionKind &kind);

// Registers a QSQLITE connection under the kind's name (nothing is opened yet).
void openSettingsConnection(const ConnectionKind &kind);
// Removes the registration of the kind's name, which also closes it.
void closeSettingsConnection(const ConnectionKind &kind);

// How long a statement waits for a file another program holds locked.
constexpr int SettingsBusyTimeoutMs = 300;
class QSqlError;
// The error is SQLite's "in use" (SQLITE_BUSY or SQLITE_LOCKED).
bool sqlBusy(const QSqlError &error);
// Why Settings.db cannot be read now because another program holds it locked (a
// Russian sentence for the user), or an empty text.
QString settingsInUse(const QString &file);
// Why Settings.db cannot serve at all (no regular file, larger than a database of settings
// ever is, held locked, damaged), as a Russian sentence for the user, or an empty text; a
// file that does not exist yet is no problem, the editor creates it, unless its creation
// failed (`notCreated`: why, in a sentence).
QString settingsUnusable(const QString &file, const QString &notCreated = QString());

struct ObjectMaterial;

// ---- what this editor writes back --------------------------------------------------------
// Settings.db is shared by every editor of the installation, BrvBase and BrvConfig. The
// editor writes back only what it changed itself, and a row that somebody else changed
// since this editor read it only after asking; the recent files are merged with the ones
// another editor wrote meanwhile. It writes through the programs' one gate of edited rows
// (database/data/rowsave.h), asking as the editor asks (editorSettingsSave).

// What this editor writes of one stored row of Settings.db: some fields of the rows of one
// key (a Settings row by its id, a scene attribute material by its number, a row of a table
// an editor of the library shows by its id).
struct OwnSetting
{
    QString table = QStringLiteral("Settings");
    QString keyField = QStringLiteral("id");
    QVariant key;
    QStringList fields = {QStringLiteral("value")};
    // The fields of the key's rows (in row order) as this editor last read or wrote them;
    // empty: no row.
    QStringList stored;
    QStringList value;   // the fields as this editor writes them (one row's)
    bool guarded = true; // false: a row this editor made itself, written as it stands
    QString what;        // its name in a question ("несколько видов")
    QString failure;     // what the message says when its row cannot be written (empty: the save's)
    // The fields are one value (a scene attribute material): see brv::RowChange::oneValue.
    bool oneValue = false;
};

// The recent files a session opened (newest first) and whether it cleared the list, for
// merging with what is stored at its close.
struct RecentFile
{
    QString path;
    QString time; // "dd.MM.yyyy в hh:mm:ss"
};
struct RecentFilesChange
{
    QVector<RecentFile> opened;
    QDateTime clearedAt; // invalid: not cleared
    bool isEmpty() const { return opened.isEmpty() && !clearedAt.isValid(); }
};
// The time text of a recent entry, and back (invalid for "0" and any other text).
QString recentTimeText(const QDateTime &time);
QDateTime recentTime(const QString &text);
// The recent list after a session: what it opened and what is stored now (another editor's
// entries among them), one entry per file (sameFile), newest first, at most `count`; a clear
// drops the stored entries no newer than it.
QVector<RecentFile> mergeRecentFiles(const RecentFilesChange &session, const QVector<RecentFile> &stored, int count);

// A save into Settings.db as the editor makes it: a row another program changed too is asked
// about by its name, "Записать мои" or "Оставить записанные" (no cancel: the editor's close
// has closed its windows when it writes, and a run nobody watches keeps theirs), and a
// statement that fails says the settings were not written.
brv::RowSave editorSettingsSave();

// The eleven texts a scene attribute material's row stores, as the writer binds them.
QStringList attributeMaterialFields(const ObjectMaterial *material);
// The scene attribute materials 10001-10008 whose cached records differ from what their rows
// held when this editor last read or wrote them: what it has to write back.
QVector<OwnSetting> changedAttributeMaterials();

// Connection operations and readers.
class SettingsStore
{
public:
    // Library materials into the library material cache (setLibraryMaterial), then the
    // categories (setLibraryCategories). The scene attribute materials are noted as read.
    void loadLibraryMaterials(const QString &file);
    // The library material rows of an open settings database, keyed by number (the caller
    // owns the records; two rows of one number: the later one); the scene attribute
    // materials among them are noted as read.
    static QMap<int, ObjectMaterial *> readLibraryMaterials(QSqlDatabase db, bool *ok = nullptr);
    // Appends FilePath and DateTime of every LastFiles row.
    void loadLastFiles(const QString &file, QStringList &paths, QStringList &times);
    // Settings ids 1 (textures folder), 30 (several views), 31 (panel folder),
    // 32 (tool tips), 33 (perspective), 34 (last folder).
    void loadSessionSettings(const QString &file, bool &severalViews, QString &panelFolder);
    // ParName of every GroupParam row into groupParameterNames().
    void loadGroupParameters(const QString &file);
    // Formula constants, then room parameters and saved views; the views are read
    // whatever the room table holds.
    void loadConstantsRoomViews(const QString &file);
    // The saved panel layout; the last row wins, nothing changes without one.
    void loadDefaultPanels(const QString &file, QByteArray &geometry, QByteArray &layout);
    // Every Settings row: id to value.
    void loadSettingsMap(const QString &file, QMap<int, QString> &settings);
    // The user base materials: aspects keyed by number, names with "(*)" appended for
    // non-physical ones.
    void loadBaseMaterials(const QString &file, QHash<int, Graphic3d_MaterialAspect> &aspects,
                           QMap<int, QString> &names);
};

// Creators.
class SettingsCreator
{
public:
    // Builds every table of Settings.db with its default rows in one transaction
    // (common/editorsettingsdb.h); at the first failing step everything is rolled back and
    // its message is shown.
    void createEditorSettingsDatabase(const QString &file);

    // The order result database: its three tables in one transaction (rolled back with a
    // message when a statement fails).
    void createExportDatabase(const QString &file);
    static bool createExportTables(QSqlQuery &query);
};

// Rows of the order result database: each a list of column texts, converted on binding,
// keyed by item number (prototype and user attribute rows) or running number (data rows);
// several rows may share a key. Rows are written in their order.
using ExportRows = QVector<QPair<int, QStringList>>;

// Writers. Each writes all its statements in one transaction: a failing statement shows
// its message, the transaction is rolled back and the stored rows stay as they were.
// The result tells whether everything was written.
class SettingsWriter
{
public:
    bool saveDefaultPanels(const QString &file, const QByteArray &geometry, const QByteArray &layout);
    // The editor writes back its own values so: only the rows given (the caller gives those
    // it changed), through brv::saveRows, in one write transaction. A row whose stored values
    // are no longer what this editor read (another program changed it) is written only when
    // the user says so, in one question for all of them (a run nobody watches keeps theirs).
    // A Settings row is updated (all rows of its id) and an attribute material where its
    // row is: a row that is not there is not made. The recent files, when the session
    // changed them, are merged with those stored now, a step of the same transaction. On
    // success every row written or kept is noted as read again (`changed` gets the stored
    // values), so that the next write compares with it. False after a failure (said,
    // nothing written).
    bool writeOwnChanges(const QString &file, QVector<OwnSetting> &changed,
                         const RecentFilesChange &recent = RecentFilesChange());
    // The same on an open settings database.
    bool writeOwnChanges(QSqlDatabase db, QVector<OwnSetting> &changed,
                         const RecentFilesChange &recent = RecentFilesChange());
    // The Settings rows of these ids as stored now (their values in row order).
    static QMap<int, QStringList> storedSettings(const QString &file, const QList<int> &ids);
    // Replaces the rows of ExpProto, ExpProtoData and ExpProtoUserData. Prototype rows:
    // LibName, ProtoID, Position, Top, ParID, ParValue; data rows: ObjType, LongsType,
    // Length, PlaceType, GROUPID, PRICEID, XUNIT, YUNIT, ZUNIT, NUnit, ULAYERS; user rows:
    // ParamName, ParamValue.
    bool writePrototypeExport(const QString &file, const ExportRows &prototypes, const ExportRows &data,
                              const ExportRows &userAttributes);
};
