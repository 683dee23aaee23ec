/*
 * Reads and writes the settings database and the order result database over named SQLite
 * connections, which the caller registers with openSettingsConnection before and removes with
 * closeSettingsConnection after. Readers open the file through openDatabase and hand what they
 * find to the program-wide state or to the caller's containers. Panels and exports are written in
 * a WriterTransaction; the editor's own settings go through a brv::RowSave that carries the values
 * last read, so that another program's change can be noticed. The attribute materials are
 * remembered between reading and writing in attributeMaterialsRead(), which both sides update.
 */
#include "editor/core/settingsstore.h"

#include "common/filewrite.h"
#include "common/prompts.h"
#include "database/data/rowsave.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/materialaspect.h"
#include "common/appfolder.h"
#include "common/filestamp.h"
#include "common/editorsettingsdb.h"
#include "common/errortext.h"
#include "common/fileopen.h"
#include "common/sqlitecheck.h"
#include "common/storednumber.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSet>
#include <QSqlRecord>
#include <QVariant>

#include <algorithm>
#include <cfloat>
#include <memory>

namespace {

const QString ErrorTitle = QStringLiteral("Ошибка");

void warn(const QString &text)
{
    brv::tell(brv::PromptKind::Warning, ErrorTitle, text);
}

// The opening step of every operation: the registered connection of the kind pointed at
// the file and opened. On failure the connection error box is shown.
bool openDatabase(const ConnectionKind &kind, const QString &file, QSqlDatabase &db)
{
    // A pipe or a device in the file's place would hold the program in SQLite's first read;
    // a hot journal beside it would be rolled into it, whoever's it is.
    QString problem = brv::readFileProblem(file, brv::kMaxDocumentFileBytes);
    if (problem.isEmpty())
        problem = brv::hotJournalProblem(file);
    if (!problem.isEmpty()) {
        warn(brv::withReasonSentence(QStringLiteral("Ошибка при подключении к базе данных %1.").arg(file), problem));
        return false;
    }
    // The false keeps Qt from opening the connection at once with the file name it held before.
    // The name and the options have to be set first, since they take effect at the open.
    db = QSqlDatabase::database(connectionName(kind), false);
    db.setDatabaseName(file);
    // A file another program holds locked is waited for briefly: the driver's default of
    // five seconds, paid by each of the readers at start-up, stalled the program for half
    // a minute without a word.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(SettingsBusyTimeoutMs));
    if (!db.open()) {
        warn(QStringLiteral("Ошибка при подключении к базе данных %1.").arg(file));
        return false;
    }
    return true;
}

// The text of a failed statement: a file in use is said as such, in Russian.
// The reason in the user's words: the library's own text is English.
QString settingsFailureText(const QSqlError &error)
{
    // The busy text says that changes were not written, so this function suits writing statements
    // and not readers.
    if (sqlBusy(error))
        return QStringLiteral("файл занят другой программой, изменения не записаны");
    return brv::russianErrorText(error);
}

// An empty or null cell, 0 and the word false in any letter case are false; other texts are true,
// so 1, 2 and yes all switch a setting on.
bool flag(const QVariant &value)
{
    const QString text = value.toString();
    return !(text.isEmpty() || text == QLatin1String("0") || text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0);
}

// Runs the statements of one writer in one transaction. The first failing statement
// shows its text and rolls everything back; later statements are not run.
class WriterTransaction
{
public:
    // The transaction begins here. If it cannot, ok() is false from the start, and later calls
    // return false without reaching the database, so a caller may go straight on and look at the
    // result of finish().
    explicit WriterTransaction(QSqlDatabase &db) : m_db(db), m_query(db)
    {
        if (!m_db.transaction())
            fail(QStringLiteral("Не смогли выполнить SQL запрос: %1").arg(settingsFailureText(m_db.lastError())));
    }

    QSqlQuery &query() { return m_query; }
    bool ok() const { return m_ok; }

    bool exec(const QString &sql, const QString &failureText)
    {
        // After an earlier failure m_ok keeps the statement from running. On a new failure fail()
        // reports it, and its false becomes the result. prepare and execPrepared work the same
        // way.
        return m_ok && (m_query.exec(sql) || fail(failureText));
    }
    bool prepare(const QString &sql, const QString &failureText)
    {
        return m_ok && (m_query.prepare(sql) || fail(failureText));
    }
    bool execPrepared(const QString &failureText)
    {
        return m_ok && (m_query.exec() || fail(failureText));
    }
    // A writer has to end with this call, because the class has no destructor that commits. The
    // statement is reset first, so that it is no longer pending when the commit comes. After a
    // failure nothing is committed and the result is false.
    bool finish()
    {
        m_query.finish();
        if (m_ok && !m_db.commit())
            fail(QStringLiteral("Не смогли выполнить SQL запрос: %1").arg(settingsFailureText(m_db.lastError())));
        return m_ok;
    }

private:
    bool fail(const QString &text)
    {
        // Just the first failure rolls back and warns, so the user sees one message however many
        // statements were still to come. The statement is finished before the rollback, which a
        // pending one could hold up.
        if (m_ok) {
            m_ok = false;
            m_query.finish();
            m_db.rollback();
            warn(text);
        }
        return false;
    }

    // Held by reference, so the caller's QSqlDatabase has to outlive the writer.
    QSqlDatabase &m_db;
    QSqlQuery m_query;
    bool m_ok = true;
};

} // namespace

bool sqlBusy(const QSqlError &error)
{
    // SQLITE_BUSY and SQLITE_LOCKED
    const QString code = error.nativeErrorCode();
    return code == QLatin1String("5") || code == QLatin1String("6");
}

// Opening an SQLite file takes no lock, so a lock held by another program shows up first when
// something is read; counting sqlite_master is a small query that has to read the file. Failures
// of another kind leave busy false and give an empty text, and settingsUnusable then looks for
// damage itself.
QString settingsInUse(const QString &file)
{
    // A connection of its own: the caller may hold the settings connection registered.
    const QString name = QStringLiteral("mySettingsProbe");
    bool busy = false;
    {
        // The handle and the query live in a block of their own, because removeDatabase needs both
        // gone; otherwise Qt warns that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1").arg(SettingsBusyTimeoutMs));
        if (db.open()) {
            QSqlQuery query(db);
            busy = !query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && sqlBusy(query.lastError());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (!busy)
        return QString();
    return QStringLiteral("Файл настроек %1 занят другой программой, которая не дает его читать. "
                          "Настройки не прочитаны: редактор работает с настройками по умолчанию, "
                          "изменения настроек в этом сеансе могут не сохраниться.")
        .arg(file);
}

// The first test that fails gives the text: the kind of the file, its absence, a lock, then
// damage. The lock is asked about before the damage, so a file that is merely busy is reported as
// in use. An empty result lets the readers go ahead, and a missing file with no creation error in
// notCreated gives one too.
QString settingsUnusable(const QString &file, const QString &notCreated)
{
    const QString tail = QStringLiteral(" Настройки не прочитаны: редактор работает с настройками по умолчанию, "
                                        "изменения настроек в этом сеансе могут не сохраниться.");
    const QString kind = brv::readFileProblem(file, brv::kMaxDocumentFileBytes);
    if (!kind.isEmpty())
        return QStringLiteral("Файл настроек %1 не может быть прочитан: %2.").arg(file, kind) + tail;
    if (!QFileInfo(file).exists()) {
        if (notCreated.isEmpty())
            return QString();
        // Every reader would fail on it, one message each.
        return QStringLiteral("Файл настроек %1 не создан. %2").arg(file, notCreated) + tail;
    }
    const QString inUse = settingsInUse(file);
    if (!inUse.isEmpty())
        return inUse;
    const QString damage = brv::sqliteFileProblem(file);
    if (!damage.isEmpty())
        return QStringLiteral("Файл настроек %1 не может быть прочитан: %2.").arg(file, damage) + tail;
    return QString();
}

QString connectionName(const ConnectionKind &kind)
{
    switch (kind) {
    case ConnectionKinds::Settings: return QStringLiteral("mySettingsConnect");
    case ConnectionKinds::BaseMaterial: return QStringLiteral("myBaseMaterialConnect");
    case ConnectionKinds::LibraryMaterial: return QStringLiteral("myLibraryMaterialConnect");
    case ConnectionKinds::Proto: return QStringLiteral("myProtoConnect");
    case ConnectionKinds::ExpProto: return QStringLiteral("myExpProtoConnect");
    case ConnectionKinds::TempConstants: return QStringLiteral("myTempConstantsConnect");
    case ConnectionKinds::CacheImage: return QStringLiteral("myCacheImageConnect");
    // An unknown kind has no name, and openSettingsConnection and closeSettingsConnection do
    // nothing for it.
    default: return QString();
    }
}

void openSettingsConnection(const ConnectionKind &kind)
{
    const QString name = connectionName(kind);
    // This registers the driver under the name and touches no file; openDatabase supplies the file
    // later. A connection already registered under the name is replaced, and handles to it stop
    // working.
    if (!name.isEmpty())
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
}

// Handles and queries on the connection have to be gone before this call. The functions here that
// call openDatabase keep theirs as locals, so they are gone once the function has returned.
void closeSettingsConnection(const ConnectionKind &kind)
{
    const QString name = connectionName(kind);
    if (!name.isEmpty())
        QSqlDatabase::removeDatabase(name);
}

// ---- readers -------------------------------------------------------------------------

namespace {

// Both bounds are inclusive, which makes eight materials. Messages number them from 1, so 10003 is
// shown as 10003 - 10001 + 1 = 3.
constexpr int FirstAttributeMaterial = 10001;
constexpr int LastAttributeMaterial = 10008;

// The scene attribute materials as this editor last read or wrote their rows: the stored
// texts, and the fields of the records it made from them.
struct AttributeMaterialsRead
{
    // The texts as the database gave them, eleven for a row; a number found in two rows has 22,
    // one row after the other.
    QMap<int, QStringList> stored;
    // The fields as attributeMaterialFields formats them from the record. Changes are looked for
    // against these and not against the stored texts, since a stored text 0.50 would come back as
    // 0.5 and look edited.
    QMap<int, QStringList> held;
};

AttributeMaterialsRead &attributeMaterialsRead()
{
    static AttributeMaterialsRead read;
    return read;
}

// The order is shared with two other places: attributeMaterialFields returns its values in it, and
// the SELECT of readLibraryMaterials has the same columns at positions 2 to 12. A column added or
// moved here has to follow in both, or values land in the wrong fields.
const QStringList &attributeMaterialColumns()
{
    static const QStringList columns = {"colorreg", "colorgreen", "colorblue", "material", "text", "scalex",
                                        "scaley", "repeatex", "repeatey", "autorepeat", "modulate"};
    return columns;
}

} // namespace

QStringList attributeMaterialFields(const ObjectMaterial *material)
{
    if (!material)
        return {};
    // Six significant digits decide whether a number counts as changed: 1.25 and 1.26 differ,
    // while 1 and 1.0000001 give the same text.
    auto real = [](double value) { return QString::number(value, 'g', 6); };
    auto yesNo = [](bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); };
    const Appearance &a = material->look;
    return {QString::number(a.red), QString::number(a.green), QString::number(a.blue), QString::number(a.material),
            a.textureFile, real(a.scaleX), real(a.scaleY), real(a.repeatX), real(a.repeatY), yesNo(a.autoRepeat),
            yesNo(a.modulate)};
}

// Compares the attribute materials now in the library with their fields when last read or written,
// and returns a setting for each that differs. A material that has a record but no row read has no
// held fields, so it is returned with its stored texts empty, and ownRow then makes its row
// optional.
QVector<OwnSetting> changedAttributeMaterials()
{
    const AttributeMaterialsRead &read = attributeMaterialsRead();
    QVector<OwnSetting> changed;
    for (int number = FirstAttributeMaterial; number <= LastAttributeMaterial; ++number) {
        const QStringList now = attributeMaterialFields(libraryMaterial(number));
        // A material that was never made has nothing to write.
        if (now.isEmpty() || now == read.held.value(number))
            continue;
        OwnSetting setting;
        setting.table = QStringLiteral("LibraryMaterials");
        setting.keyField = QStringLiteral("number");
        setting.fields = attributeMaterialColumns();
        setting.key = number;
        setting.stored = read.stored.value(number);
        setting.value = now;
        setting.what = QStringLiteral("материал атрибута сцены %1").arg(number - FirstAttributeMaterial + 1);
        setting.oneValue = true;
        changed << setting;
    }
    return changed;
}

// The records returned are new and belong to the caller. Since an empty map can also come from an
// empty table, ok is what tells a failed query from one without rows. After a failed query the
// remembered attribute materials stay as they were.
QMap<int, ObjectMaterial *> SettingsStore::readLibraryMaterials(QSqlDatabase db, bool *ok)
{
    QMap<int, ObjectMaterial *> materials;
    QSqlQuery query(db);
    const bool read = query.exec(QStringLiteral("SELECT category,name,colorreg,colorgreen,colorblue,material,text,"
                                                "scalex,scaley,repeatex,repeatey,autorepeat,modulate,number "
                                                "FROM LibraryMaterials"));
    if (ok)
        *ok = read;
    if (!read)
        return materials;
    AttributeMaterialsRead stored;
    while (query.next()) {
        brv::StoredRow row(query, "LibraryMaterials");
        const int number = row.whole(13, brv::kLeastInt, brv::kMostInt);
        if (row.refused())
            continue; // a material under no number of its own
        auto *material = new ObjectMaterial();
        material->category = row.whole(0, brv::kLeastInt, brv::kMostInt);
        material->name = query.value(1).toString();
        Appearance &a = material->look;
        // The range is applied before the cast, so a stored 300 cannot wrap round to 44.
        a.red = uchar(row.whole(2, 0, 255));
        a.green = uchar(row.whole(3, 0, 255));
        a.blue = uchar(row.whole(4, 0, 255));
        a.material = row.whole(5, brv::kLeastInt, brv::kMostInt);
        a.textureFile = query.value(6).toString();
        a.scaleX = row.real(7, -brv::kMostReal, brv::kMostReal);
        a.scaleY = row.real(8, -brv::kMostReal, brv::kMostReal);
        a.repeatX = row.real(9, -brv::kMostReal, brv::kMostReal);
        a.repeatY = row.real(10, -brv::kMostReal, brv::kMostReal);
        a.autoRepeat = row.whole(11, brv::kLeastInt, brv::kMostInt) != 0;
        a.modulate = row.whole(12, brv::kLeastInt, brv::kMostInt) != 0;
        a.rotation = 0;
        // When two rows carry the same number, the later record takes the place of the earlier
        // one, which is freed here because nothing but this map points to it yet. For a new number
        // this deletes a null pointer, which does nothing.
        delete materials.value(number, nullptr);
        materials.insert(number, material);
        if (number >= FirstAttributeMaterial && number <= LastAttributeMaterial) {
            // Every row of the number, as a write reads them back.
            QStringList &texts = stored.stored[number];
            for (int column = 2; column <= 12; ++column)
                texts << query.value(column).toString();
            // With several rows of one number the fields of the last one stay, matching the record
            // that stays in materials.
            stored.held.insert(number, attributeMaterialFields(material));
        }
    }
    // The remembered texts are replaced as a whole after the last row, so numbers that have gone
    // from the table are forgotten too.
    attributeMaterialsRead() = stored;
    return materials;
}

void SettingsStore::loadLibraryMaterials(const QString &file)
{
    QSqlDatabase db;
    if (!openDatabase(ConnectionKinds::Settings, file, db))
        return;
    bool read = false;
    const QMap<int, ObjectMaterial *> materials = readLibraryMaterials(db, &read);
    if (!read)
        return;
    for (auto it = materials.cbegin(); it != materials.cend(); ++it)
        setLibraryMaterial(it.value(), it.key());
    // The materials are already in the library at this point, so a failing category query leaves
    // them loaded and the earlier categories in force.
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT number,name FROM LibraryCategory ORDER BY number")))
        return;
    QMap<int, QString> categories;
    while (query.next()) {
        brv::StoredRow row(query, "LibraryCategory");
        const int number = row.whole(0, brv::kLeastInt, brv::kMostInt);
        if (!row.refused())
            categories.insert(number, query.value(1).toString());
    }
    setLibraryCategories(categories);
}

void SettingsStore::loadLastFiles(const QString &file, QStringList &paths, QStringList &times)
{
    QSqlDatabase db;
    if (!openDatabase(ConnectionKinds::Settings, file, db))
        return;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT * FROM LastFiles")))
        return;
    // SELECT * promises no column order, so the positions are found by name. Both lists grow
    // together, and a path and its time share an index if the lists came in equally long. Unused
    // rows arrive as 0 and 0, the filler that writeRecentFiles stores.
    const int pathColumn = query.record().indexOf(QStringLiteral("FilePath"));
    const int timeColumn = query.record().indexOf(QStringLiteral("DateTime"));
    while (query.next()) {
        paths.append(query.value(pathColumn).toString());
        times.append(query.value(timeColumn).toString());
    }
}

// Two of the values go to the caller's references and the others straight to the program-wide
// state. An id without a row leaves its target alone, so what the caller put into severalViews and
// panelFolder beforehand serves as the default.
void SettingsStore::loadSessionSettings(const QString &file, bool &severalViews, QString &panelFolder)
{
    QSqlDatabase db;
    if (!openDatabase(ConnectionKinds::Settings, file, db))
        return;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT id,value FROM Settings")))
        return;
    while (query.next()) {
        const QVariant value = query.value(1);
        switch (brv::StoredRow(query, "Settings").whole(0, brv::kLeastInt, brv::kMostInt)) {
        case 1: setTexturesFolder(value.toString()); break;
        case 30: severalViews = flag(value); break;
        case 31: panelFolder = value.toString(); break;
        case 32: setToolTipsEnabled(flag(value)); break;
        case 33: setPerspectiveViews(flag(value)); break;
        // A new installation ships no folder of its own: dialogs start in the user's home.
        case 34: setLastFolder(value.toString().isEmpty() ? QDir::homePath() : value.toString()); break;
        default: break;
        }
    }
}

// Adds to the names already held and does not clear them. rebuildPrototype tests its parameters
// against these names: a parameter listed here takes its value from a prototype object of the
// active document, when one there has it.
void SettingsStore::loadGroupParameters(const QString &file)
{
    QSqlDatabase db;
    if (!openDatabase(ConnectionKinds::Settings, file, db))
        return;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT count(*) FROM GroupParam")) || !query.next()
        || brv::StoredRow(query, "GroupParam").whole(0, 0, brv::kMostInt) <= 0)
        return;
    if (!query.exec(QStringLiteral("SELECT ParName,ParPromt FROM GroupParam ORDER BY id")))
        return;
    while (query.next())
        groupParameterNames().insert(query.value(0).toString());
}

namespace {

void loadRoomParameters(QSqlQuery &query)
{
    if (!query.exec(QStringLiteral("SELECT count(*) FROM Room")) || !query.next())
        return;
    const int roomCount = brv::StoredRow(query, "Room").whole(0, 0, brv::kMostInt);
    if (roomCount <= 0 || !query.exec(QStringLiteral("SELECT RoomID,Par FROM Room")))
        return;
    auto *room = new RoomParameter[roomCount];
    // The count sized the array, so the loop stops at the count or at the last row, whichever
    // comes first; a row added between the two queries is left out.
    for (int i = 0; i < roomCount && query.next(); ++i) {
        brv::StoredRow row(query, "Room");
        room[i].RoomID = row.whole(0, brv::kLeastInt, brv::kMostInt);
        room[i].Par = row.real(1, -brv::kMostReal, brv::kMostReal);
    }
    setRoomParameters(room, roomCount);
}

void loadViewPresets(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT count(*) FROM Views")) || !query.next())
        return;
    const int viewCount = brv::StoredRow(query, "Views").whole(0, 0, brv::kMostInt);
    if (viewCount <= 0
        || !query.exec(QStringLiteral("SELECT ViewID,Name,CurrView,XV,YV,ZV,Persp,CurrFilter FROM Views ORDER BY Srt")))
        return;
    auto *views = new ViewPreset[viewCount];
    QSqlQuery items(db);
    // Prepared once and bound anew for each view in the loop. Codes whose TransparencyFlag is 1
    // are the ones taken as hidden.
    items.prepare(QStringLiteral("SELECT ViewItemCode FROM ViewItems WHERE ViewID = :view AND TransparencyFlag = '1';"));
    for (int i = 0; i < viewCount && query.next(); ++i) {
        ViewPreset &view = views[i];
        brv::StoredRow row(query, "Views");
        view.ViewID = row.whole(0, brv::kLeastInt, brv::kMostInt);
        view.Name = query.value(1).toString();
        view.CurrView = flag(query.value(2));
        view.XV = row.real(3, -brv::kMostReal, brv::kMostReal);
        view.YV = row.real(4, -brv::kMostReal, brv::kMostReal);
        view.ZV = row.real(5, -brv::kMostReal, brv::kMostReal);
        view.Persp = flag(query.value(6));
        view.CurrFilter = flag(query.value(7));
        // A view that keeps the current filter hides nothing of its own, so its items are not
        // asked for and hiddenItemCodes stays empty.
        if (view.CurrFilter)
            continue;
        items.bindValue(QStringLiteral(":view"), view.ViewID);
        if (items.exec()) {
            while (items.next()) {
                brv::StoredRow item(items, "ViewItems");
                const int code = item.whole(0, brv::kLeastInt, brv::kMostInt);
                if (!item.refused())
                    view.hiddenItemCodes.append(code);
            }
        }
    }
    setViewPresets(views, viewCount);
}

} // namespace

void SettingsStore::loadConstantsRoomViews(const QString &file)
{
    QSqlDatabase db;
    if (!openDatabase(ConnectionKinds::Settings, file, db))
        return;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT * FROM Constants")))
        return;
    QHash<QString, QVariant> values;
    // The columns are taken by position, the name first and the value second. A name stored twice
    // ends with the value of the row read last.
    while (query.next())
        values.insert(query.value(0).toString(), query.value(1));
    setConstants(values);

    // loadRoomParameters runs its own statements on this query, which discards the Constants
    // result, so the constants have to be read to the end before.
    loadRoomParameters(query);
    // The saved views stand on their own: a fresh installation has no room parameters
    // until they are first edited, and its views must still let a project be saved.
    loadViewPresets(db);
}

void SettingsStore::loadDefaultPanels(const QString &file, QByteArray &geometry, QByteArray &layout)
{
    QSqlDatabase db;
    if (!openDatabase(ConnectionKinds::Settings, file, db))
        return;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT * FROM PanelsData")))
        return;
    const int layoutColumn = query.record().indexOf(QStringLiteral("LayoutData"));
    const int geometryColumn = query.record().indexOf(QStringLiteral("GeoData"));
    // With several rows the last one stands, and with none both arrays keep what the caller put in
    // them. A successful saveDefaultPanels leaves one row.
    while (query.next()) {
        layout = query.value(layoutColumn).toByteArray();
        geometry = query.value(geometryColumn).toByteArray();
    }
}

// Gives the table as plain texts by id and interprets nothing, unlike loadSessionSettings, which
// reads the same table and acts on it. An id already in the caller's map is overwritten; the other
// entries of the map remain.
void SettingsStore::loadSettingsMap(const QString &file, QMap<int, QString> &settings)
{
    QSqlDatabase db;
    if (!openDatabase(ConnectionKinds::Settings, file, db))
        return;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT * FROM Settings")))
        return;
    const int idColumn = query.record().indexOf(QStringLiteral("id"));
    const int valueColumn = query.record().indexOf(QStringLiteral("value"));
    while (query.next()) {
        brv::StoredRow row(query, "Settings");
        const int id = row.whole(idColumn, brv::kLeastInt, brv::kMostInt);
        if (!row.refused())
            settings.insert(id, query.value(valueColumn).toString());
    }
}

void SettingsStore::loadBaseMaterials(const QString &file, QHash<int, Graphic3d_MaterialAspect> &aspects,
                                      QMap<int, QString> &names)
{
    QSqlDatabase db;
    if (!openDatabase(ConnectionKinds::Settings, file, db))
        return;
    QSqlQuery query(db);
    // The columns are addressed by position below, so the column order of BaseMaterials is part of
    // what this reader relies on: a column inserted in the middle would shift the indexes after
    // it.
    if (!query.exec(QStringLiteral("SELECT * FROM BaseMaterials")))
        return;
    while (query.next()) {
        brv::StoredRow row(query, "BaseMaterials");
        // A stored channel of 0 to 255 becomes the 0 to 1 that the kernel's colours use: 255 gives
        // 1.0 and 51 gives 0.2.
        auto channel = [&row](int position) { return float(row.whole(position, 0, 255) / 255.0); };
        // The limits are those of float, because a larger double has no float value to be
        // converted to.
        auto real = [&row](int position) { return float(row.real(position, -FLT_MAX, FLT_MAX)); };
        const QString modes = query.value(20).toString();
        // The text holds a switch per character. mid() past its end gives an empty text, so a
        // short one leaves the rest off: 11 switches on positions 0 and 1 and leaves 2 and 3 off.
        auto on = [&modes](int i) { return modes.mid(i, 1) == QLatin1String("1"); };
        const bool physical = flag(query.value(21));
        const int number = row.whole(1, brv::kLeastInt, brv::kMostInt);
        // The first four lines of arguments have one pattern, a real, three channels and a switch,
        // but they do not follow the column order: the first takes real 15, channels 5 to 7 and
        // switch 1, the second real 14, channels 2 to 4 and switch 0.
        aspects.insert(number, makeMaterialAspect(
            real(15), channel(5), channel(6), channel(7), on(1),
            real(14), channel(2), channel(3), channel(4), on(0),
            real(16), channel(8), channel(9), channel(10), on(2),
            real(18), channel(11), channel(12), channel(13), on(3),
            real(17), real(19), real(22),
            physical ? Graphic3d_MATERIAL_PHYSIC : Graphic3d_MATERIAL_ASPECT));
        QString name = query.value(23).toString();
        // The mark in the name tells the user which materials are not of the physical type. The
        // key is the same number in both maps.
        if (!physical)
            name += QStringLiteral("(*)");
        names.insert(number, name);
    }
}

// ---- creators ------------------------------------------------------------------------

void SettingsCreator::createEditorSettingsDatabase(const QString &file)
{
    QSqlDatabase db;
    if (!openDatabase(ConnectionKinds::Settings, file, db))
        return;
    QString failure;
    if (!brv::createEditorSettingsTables(db, &failure))
        warn(failure);
}

void SettingsCreator::createExportDatabase(const QString &file)
{
    QSqlDatabase db;
    // SQLite makes a missing file when the connection is opened, so the tables can be created in
    // it at once. exportPrototypes calls this just when the file is not there.
    if (!openDatabase(ConnectionKinds::ExpProto, file, db))
        return;
    if (!db.transaction()) {
        warn(QStringLiteral("Не смогли выполнить SQL запрос: %1").arg(settingsFailureText(db.lastError())));
        return;
    }
    bool created = false;
    {
        // The query has a block of its own, so its statement is gone before the commit or the
        // rollback below.
        QSqlQuery query(db);
        created = createExportTables(query);
    }
    if (!created) {
        db.rollback();
        warn(QStringLiteral("Не смогли создать базу экспорта данных о прототипах."));
        return;
    }
    db.commit();
}

// The names have to agree with those in writePrototypeExport, which fills these tables. Of
// ExpProtoData it writes twelve of the seventeen columns; Article, UNITCODE, ELEMNAME, KONSKOD and
// PROPCOD get no value from it and stay null.
bool SettingsCreator::createExportTables(QSqlQuery &query)
{
    return brv::editorsettings::runAll(query, {
        QStringLiteral("CREATE TABLE ExpProto(ObjID INTEGER, LibName TEXT, ProtoID INTEGER, Position INTEGER,"
                       "Top INTEGER, ParID INTEGER, ParValue REAL);"),
        QStringLiteral("CREATE TABLE ExpProtoData(Position INTEGER, ObjType INTEGER, Article TEXT, LongsType INTEGER,"
                       "Length INTEGER, PlaceType INTEGER, UNITCODE INTEGER, ELEMNAME TEXT,GROUPID INTEGER, "
                       "PRICEID INTEGER, XUNIT REAL, YUNIT REAL, ZUNIT REAL,KONSKOD INTEGER, PROPCOD INTEGER, "
                       "NUnit INTEGER, ULAYERS INTEGER);"),
        QStringLiteral("CREATE TABLE ExpProtoUserData(ObjID INTEGER, ParamName TEXT, ParamValue TEXT);")});
}

// ---- writers -------------------------------------------------------------------------

bool SettingsWriter::saveDefaultPanels(const QString &file, const QByteArray &geometry, const QByteArray &layout)
{
    QSqlDatabase db;
    if (!openDatabase(ConnectionKinds::Settings, file, db))
        return false;
    const QString failure = QStringLiteral("Не смогли записать информацию о панелях.");
    WriterTransaction writer(db);
    // The old row goes and the new one comes in a single transaction, so a failing insert brings
    // the old panels back. The result need not be looked at here: after a failure prepare returns
    // false and the binding is skipped.
    writer.exec(QStringLiteral("DELETE FROM PanelsData;"), failure);
    if (writer.prepare(QStringLiteral("INSERT INTO PanelsData (LayoutData, GeoData) VALUES (:layout, :geo)"), failure)) {
        writer.query().bindValue(QStringLiteral(":layout"), layout);
        writer.query().bindValue(QStringLiteral(":geo"), geometry);
        writer.execPrepared(failure);
    }
    return writer.finish();
}

// Has to give just what recentTime can parse, since the text is stored in LastFiles and read back
// from there. It goes down to whole seconds, so two files opened within one second carry equal
// times.
QString recentTimeText(const QDateTime &time)
{
    return time.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" в ") + time.toString(QStringLiteral("hh:mm:ss"));
}

// The whole text has to match the pattern, with the letter в taken literally as it is no format
// sign. Other texts, the filler 0 among them, give an invalid time.
QDateTime recentTime(const QString &text)
{
    return QDateTime::fromString(text, QStringLiteral("dd.MM.yyyy в hh:mm:ss"));
}

// Gives one entry per file, newest first, and count entries at most. The session's entries are put
// in before the stored ones, which decides between equal times. With a count of 2, A opened at
// 10:00 in this session, and B at 11:00 and A at 09:00 stored, the result is B, then A with 10:00.
QVector<RecentFile> mergeRecentFiles(const RecentFilesChange &session, const QVector<RecentFile> &stored, int count)
{
    QVector<RecentFile> all = session.opened;
    for (const RecentFile &entry : stored) {
        // A path of 0 is the filler that writeRecentFiles puts into unused rows, not a file.
        if (entry.path.isEmpty() || entry.path == QLatin1String("0"))
            continue;
        // What the clear removed stays removed; what another editor opened after it stays.
        if (session.clearedAt.isValid()) {
            // The stored time has whole seconds, so an entry from the very second of the clear
            // counts as cleared. An entry whose time cannot be read cannot be shown to be later
            // than the clear, and it goes as well.
            const QDateTime time = recentTime(entry.time);
            if (!time.isValid() || time <= session.clearedAt)
                continue;
        }
        all << entry;
    }
    // Newest first; a time that cannot be read counts as the oldest. Entries of one time
    // keep their order (this session's first).
    std::stable_sort(all.begin(), all.end(), [](const RecentFile &a, const RecentFile &b) {
        const QDateTime ta = recentTime(a.time), tb = recentTime(b.time);
        if (ta.isValid() != tb.isValid())
            return ta.isValid();
        // Two unreadable times compare false both ways and so count as equal, which keeps the
        // ordering consistent, as std::stable_sort requires.
        return ta.isValid() && ta > tb;
    });
    QVector<RecentFile> merged;
    for (const RecentFile &entry : qAsConst(all)) {
        if (merged.size() >= count)
            break;
        // The list is already sorted, so the entry met first is the latest opening of its file and
        // later ones are dropped. sameFile is asked when the path texts differ, for two spellings
        // that lead to one file.
        const bool known = std::any_of(merged.cbegin(), merged.cend(), [&entry](const RecentFile &kept) {
            return kept.path == entry.path || brv::sameFile(kept.path, entry.path);
        });
        if (!known)
            merged << entry;
    }
    return merged;
}

namespace {

// The number of rows LastFiles has after each successful write: with four recent files the other
// five rows hold 0 in both columns.
const int RecentRows = 9;

// The stored fields of the rows of one key, in row order (none when they cannot be read).
QStringList storedValues(QSqlQuery &query, const OwnSetting &setting)
{
    QStringList values;
    // Table and column names cannot be bound in SQL, so they are put into the text, while the key
    // is bound. The rows come out end to end in one list: two rows of eleven fields give 22 texts,
    // with the row of the highest rowid last, where ownRow looks for it.
    const bool read = query.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :key ORDER BY rowid")
                                        .arg(setting.fields.join(QLatin1Char(',')), setting.table, setting.keyField))
                      && (query.bindValue(QStringLiteral(":key"), setting.key), query.exec());
    while (read && query.next())
        for (int column = 0; column < setting.fields.size(); ++column)
            values << query.value(column).toString();
    query.finish();
    return values;
}

QVector<RecentFile> storedRecentFiles(QSqlQuery &query)
{
    QVector<RecentFile> files;
    if (query.exec(QStringLiteral("SELECT FilePath, DateTime FROM LastFiles ORDER BY id")))
        while (query.next())
            files << RecentFile{query.value(0).toString(), query.value(1).toString()};
    query.finish();
    return files;
}

// This tells by table and key field alone and does not look at the number, so writeOwnChanges
// checks the range itself before it remembers a material.
bool isAttributeMaterial(const OwnSetting &setting)
{
    return setting.table == QLatin1String("LibraryMaterials") && setting.keyField == QLatin1String("number");
}

// The row as the gate writes it: its fields over every row of the key, guarded by the last of
// them as this editor read it. A row this editor made itself, or one it found missing, is
// written where it is and asked about nowhere: a row that is not there is not made.
brv::RowChange ownRow(const OwnSetting &setting)
{
    brv::RowChange row;
    row.table = setting.table;
    row.keyFields = QStringList{setting.keyField};
    row.keyValues = QVariantList{setting.key};
    row.rowName = setting.what;
    row.everyRowOfKey = true;
    row.oneValue = setting.oneValue;
    row.failure = setting.failure;
    if (isAttributeMaterial(setting))
        row.failure = QStringLiteral("Не смогли записать текущие атрибуты материалов.");
    const int count = setting.fields.size();
    const bool read = !setting.stored.isEmpty();
    // The stored texts may be several rows end to end, and the last count of them are the last
    // row: 22 texts with eleven fields start at 11, and 11 texts start at 0. qMax keeps the start
    // from going negative when there are fewer texts than fields.
    const QStringList last = read ? setting.stored.mid(qMax(0, setting.stored.size() - count)) : QStringList();
    for (int i = 0; i < count; ++i) {
        brv::ChangedCell cell;
        cell.field = setting.fields.at(i);
        // A null QVariant here means that no earlier value is known, which is different from an
        // empty text that was read.
        cell.read = read ? QVariant(last.value(i)) : QVariant();
        cell.written = setting.value.value(i);
        cell.guarded = setting.guarded;
        row.cells << cell;
    }
    row.optional = !setting.guarded || !read;
    return row;
}

// The recent files of the session merged with those stored now, in the save's transaction.
bool writeRecentFiles(const QSqlDatabase &db, const RecentFilesChange &recent, QString *failed)
{
    QSqlQuery query(db);
    // The stored rows are read again at this moment and not taken from start-up, so files that
    // another editor has added meanwhile are merged in before the DELETE removes them.
    const QVector<RecentFile> files = mergeRecentFiles(recent, storedRecentFiles(query), RecentRows);
    const QString clear = QStringLiteral("DELETE FROM LastFiles;");
    if (!query.exec(clear)) {
        *failed = clear;
        return false;
    }
    const QString insert = QStringLiteral("INSERT INTO LastFiles (FilePath, DateTime) VALUES (:path,:time)");
    if (!query.prepare(insert)) {
        *failed = insert;
        return false;
    }
    for (int i = 0; i < RecentRows; ++i) {
        query.bindValue(QStringLiteral(":path"), i < files.size() ? files.at(i).path : QStringLiteral("0"));
        query.bindValue(QStringLiteral(":time"), i < files.size() ? files.at(i).time : QStringLiteral("0"));
        if (!query.exec()) {
            *failed = insert;
            return false;
        }
    }
    return true;
}

} // namespace

// Gives a save with its texts and its question but without rows; the caller adds the rows and the
// closing steps.
brv::RowSave editorSettingsSave()
{
    brv::RowSave save;
    save.failure = QStringLiteral("Не смогли записать настройки программы.");
    // The editor writes at its close, its windows closed: there is no going back to them.
    save.question = brv::otherProgramsQuestion(
        brv::PromptKind::Question, QStringLiteral("Настройки изменены"),
        [](QStringList names) {
            // Sorted, so that the question lists the settings in the same order whichever row was
            // found changed first.
            std::sort(names.begin(), names.end());
            return QStringLiteral("Пока редактор работал, другая программа изменила в файле настроек то же, что и "
                                  "вы: %1.\nЗаписать ваши значения поверх?")
                .arg(names.join(QStringLiteral(", ")));
        },
        false);
    return save;
}

// With nothing to write the file is not even opened, so an unchanged session cannot bring up a
// connection message. The other overload repeats the test because it can be called directly with a
// database already open.
bool SettingsWriter::writeOwnChanges(const QString &file, QVector<OwnSetting> &changed, const RecentFilesChange &recent)
{
    if (changed.isEmpty() && recent.isEmpty())
        return true;
    QSqlDatabase db;
    if (!openDatabase(ConnectionKinds::Settings, file, db))
        return false;
    return writeOwnChanges(db, changed, recent);
}

// Writes the changed rows and the recent files in one save, then brings changed and the remembered
// attribute materials up to what is stored. When it returns false neither has been updated, so the
// same changes are still there for another attempt.
bool SettingsWriter::writeOwnChanges(QSqlDatabase db, QVector<OwnSetting> &changed, const RecentFilesChange &recent)
{
    if (changed.isEmpty() && recent.isEmpty())
        return true;
    if (!db.isOpen())
        return false;
    brv::RowSave save = editorSettingsSave();
    for (const OwnSetting &setting : qAsConst(changed))
        save.rows << ownRow(setting);
    if (!recent.isEmpty()) {
        save.lastSteps << brv::SaveStep(
            [recent](const QSqlDatabase &db, QString *failed, QString *) { return writeRecentFiles(db, recent, failed); },
            QStringLiteral("Не смогли записать информацию о последних используемых файлах."));
    }
    // What is stored at the end, written or kept, is what this editor knows of these rows.
    auto stored = std::make_shared<QVector<QStringList>>(changed.size());
    // The closing step works on this copy of the settings and puts its findings behind the shared
    // pointer, so they reach this function even if the save runs a copy of the step.
    const QVector<OwnSetting> rows = changed;
    // Added after the recent files, so it runs on the finished rows and reads them back. If the
    // user chose to keep another program's value, that value is what comes back, and the next save
    // is guarded by it.
    save.lastSteps << [rows, stored](const QSqlDatabase &db, QString *, QString *) {
        QSqlQuery query(db);
        for (int i = 0; i < rows.size(); ++i)
            (*stored)[i] = storedValues(query, rows.at(i));
        return true;
    };
    // The qualified brv::stored judges the outcome of the save; the local stored holds the texts
    // read back.
    if (!brv::stored(brv::saveRows(db.connectionName(), save)))
        return false;
    for (int i = 0; i < changed.size(); ++i)
        changed[i].stored = stored->at(i);
    AttributeMaterialsRead &read = attributeMaterialsRead();
    for (const OwnSetting &setting : qAsConst(changed)) {
        if (!isAttributeMaterial(setting))
            continue;
        const int number = setting.key.toInt();
        // Other library materials can come through here under the same table and key field, but
        // just the attribute materials are remembered.
        if (number < FirstAttributeMaterial || number > LastAttributeMaterial)
            continue;
        read.stored.insert(number, setting.stored);
        // Taken from the record in memory and not from the texts read back. If another program's
        // value was kept in the file, changedAttributeMaterials therefore does not report this
        // material again until the record is edited.
        read.held.insert(number, attributeMaterialFields(libraryMaterial(number)));
    }
    return true;
}

// Sets just the key and relies on the table and fields that a new OwnSetting starts with. An id
// without a row gets an entry with an empty list, while a file that cannot be opened gives an
// empty map, so the caller can tell the two apart.
QMap<int, QStringList> SettingsWriter::storedSettings(const QString &file, const QList<int> &ids)
{
    QMap<int, QStringList> values;
    QSqlDatabase db;
    if (!openDatabase(ConnectionKinds::Settings, file, db))
        return values;
    QSqlQuery query(db);
    for (int id : ids) {
        OwnSetting setting;
        setting.key = id;
        values.insert(id, storedValues(query, setting));
    }
    return values;
}

namespace {

// One table of the order result database emptied and filled again inside the writer's
// transaction: the key binds to the first name, the row's texts to the others, each
// converted by its kind ('i' integer, 'r' real, 't' text).
bool replaceExportRows(WriterTransaction &writer, const QString &table, const QStringList &names,
                       const char *kinds, const ExportRows &rows, const QString &failure)
{
    // The rows of an earlier export go in the same transaction as the new ones come, so a failing
    // insert brings them back.
    if (!writer.exec(QStringLiteral("DELETE FROM %1;").arg(table), failure))
        return false;
    QStringList placeholders;
    // The same strings stand in the SQL text and name the values in bindValue, so the two cannot
    // drift apart.
    for (const QString &name : names)
        placeholders << QLatin1Char(':') + name;
    if (!writer.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table, names.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", "))),
                        failure))
        return false;
    for (const auto &row : rows) {
        writer.query().bindValue(placeholders.at(0), row.first);
        // names and kinds run in step and need equal lengths; position 0 is the key, so text i - 1
        // belongs to name i. For ExpProtoUserData text 0 goes to ParamName and text 1 to
        // ParamValue. A row with too few texts gives an empty one, stored as 0 for the kinds i and
        // r.
        for (int i = 1; i < names.size(); ++i) {
            const QString text = row.second.value(i - 1);
            QVariant value;
            // toInt gives 0 for a text that is not a whole number, 12.5 included, so a column that
            // can hold fractions needs the kind r.
            switch (kinds[i]) {
            case 'i': value = text.toInt(); break;
            case 'r': value = text.toDouble(); break;
            default: value = text; break;
            }
            writer.query().bindValue(placeholders.at(i), value);
        }
        if (!writer.execPrepared(failure))
            return false;
    }
    return true;
}

} // namespace

bool SettingsWriter::writePrototypeExport(const QString &file, const ExportRows &prototypes, const ExportRows &data,
                                          const ExportRows &userAttributes)
{
    QSqlDatabase db;
    if (!openDatabase(ConnectionKinds::ExpProto, file, db))
        return false;
    const QString protoFailure = QStringLiteral("Не смогли записать информацию о прототипе.");
    WriterTransaction writer(db);
    // The && stops at the first table that fails. The result of the chain is not needed, because
    // the writer remembers the failure and finish() returns it. The eleven texts of a data row
    // from exportPrototypes fill ObjType to ULAYERS, and the running position lands in NUnit.
    replaceExportRows(writer, QStringLiteral("ExpProto"),
                      {"ObjID", "LibName", "ProtoID", "Position", "Top", "ParID", "ParValue"}, "itiiiir", prototypes,
                      protoFailure)
        && replaceExportRows(writer, QStringLiteral("ExpProtoData"),
                             {"Position", "ObjType", "LongsType", "Length", "PlaceType", "GROUPID", "PRICEID", "XUNIT",
                              "YUNIT", "ZUNIT", "NUnit", "ULAYERS"},
                             "iiiiiiirrrii", data, protoFailure)
        && replaceExportRows(writer, QStringLiteral("ExpProtoUserData"), {"ObjID", "ParamName", "ParamValue"}, "itt",
                             userAttributes, QStringLiteral("Не смогли записать пользовательские атрибуты."));
    return writer.finish();
}
