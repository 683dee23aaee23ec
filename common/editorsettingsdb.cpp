/*
 * Builds the settings database in two layers. createEditorSettingsFile makes a temporary file
 * beside the target, opens it over a named SQLite connection, has createEditorSettingsTables fill
 * it and then puts it in place, giving way to a file that appeared meanwhile.
 * createEditorSettingsTables walks a list of step functions inside one transaction, and the steps
 * share a single QSqlQuery, so none may rely on what another left in it. Failure travels back as
 * false; the two outer functions also put a text in the caller's string when one is given.
 */
#include "common/editorsettingsdb.h"

#include "common/appfolder.h"
#include "common/errortext.h"
#include "common/filewrite.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace brv {
namespace editorsettings {

// Statements before the failing one stay executed; undoing them is left to the caller's
// transaction. An empty list succeeds.
bool runAll(QSqlQuery &query, const QStringList &statements)
{
    for (const QString &sql : statements) {
        if (!query.exec(sql))
            return false;
    }
    return true;
}

// As in the other steps, the statement has no IF NOT EXISTS: on a database that already has the
// table it fails, and the whole creation with it.
bool createBaseMaterialsTable(QSqlQuery &query)
{
    return query.exec(QStringLiteral(
        "CREATE TABLE BaseMaterials(id INTEGER PRIMARY KEY,number INTEGER,colorambred INTEGER, "
        "colorambgreen INTEGER, colorambblue INTEGER,colordifred INTEGER, colordifgreen INTEGER, "
        "colordifblue INTEGER,colorspecred INTEGER, colorspecgreen INTEGER, colorspecblue INTEGER,"
        "coloremissred INTEGER, coloremissgreen INTEGER, coloremissblue INTEGER,ambient REAL, "
        "diffuse REAL, specular REAL, transparency REAL, emissive REAL,shiness REAL, ReflectionMode TEXT, "
        "MaterialType INTEGER, envreflection REAL,materialName TEXT);"));
}

namespace {

// The starter library of a new installation: a few plain colours and textures of our own
// (staged in the application folder's "textures"), so that furniture can be coloured and a
// room gets walls, floor and ceiling out of the box. Categories 80, 90 and 100 are those of
// the room's walls, floors and ceilings.
struct StarterCategory
{
    // The value that the category column of LibraryMaterials repeats; the schema declares no
    // foreign key between the two.
    int number;
    const char *name;
};
const StarterCategory starterCategories[] = {
    {60, "ЛДСП и МДФ"}, {80, "Стены"}, {90, "Полы"}, {100, "Потолки"}};

struct StarterMaterial
{
    // The library's own number, apart from the row id. In the room and board categories numbers
    // begin at ten times the category (category 80 holds 800 to 803); the attribute materials,
    // 10001 to 10008, do not follow that.
    int number;
    int category;
    const char *name;
    // Components from 0 to 255; the rows with a texture all have white here.
    int red, green, blue;
    int material; // 0 plastic, 3 satin: both take the colour of the object
    // Empty for a plain colour, but not null: insertStarterLibrary reads its first character.
    const char *texture;
};
const StarterMaterial starterMaterials[] = {
    {600, 60, "Белый", 250, 250, 250, 0, ""},
    {601, 60, "Серый", 160, 160, 160, 0, ""},
    {602, 60, "Графит", 60, 60, 64, 0, ""},
    {603, 60, "Бежевый", 230, 215, 185, 0, ""},
    {604, 60, "Дуб", 255, 255, 255, 0, "textures/oak.png"},
    {605, 60, "Бук", 255, 255, 255, 0, "textures/beech.png"},
    {606, 60, "Орех", 255, 255, 255, 0, "textures/walnut.png"},
    {800, 80, "Стена белая", 240, 240, 235, 3, ""},
    {801, 80, "Стена бежевая", 230, 215, 185, 3, ""},
    {802, 80, "Обои в полоску", 255, 255, 255, 3, "textures/wallstripes.png"},
    {803, 80, "Штукатурка", 255, 255, 255, 3, "textures/plaster.png"},
    {900, 90, "Ламинат", 255, 255, 255, 0, "textures/laminate.png"},
    {901, 90, "Плитка серая", 255, 255, 255, 0, "textures/floortile.png"},
    {902, 90, "Пол серый", 150, 150, 150, 3, ""},
    {1000, 100, "Потолок белый", 250, 250, 250, 3, ""},
    {1001, 100, "Потолок штукатурка", 255, 255, 255, 3, "textures/plaster.png"},
    // The eight scene attribute materials, as their tiles make them: closing the editor
    // updates these rows, so without them a changed attribute material would be lost.
    {10001, 70, "Атрибут 1", 190, 190, 190, 0, ""},
    {10002, 70, "Атрибут 2", 190, 190, 190, 0, ""},
    {10003, 70, "Атрибут 3", 190, 190, 190, 0, ""},
    {10004, 70, "Атрибут 4", 190, 190, 190, 0, ""},
    {10005, 70, "Атрибут 5", 190, 190, 190, 0, ""},
    {10006, 70, "Атрибут 6", 190, 190, 190, 0, ""},
    {10007, 70, "Атрибут 7", 190, 190, 190, 0, ""},
    {10008, 70, "Атрибут 8", 190, 190, 190, 0, ""},
};

// Needs both library tables to exist. Each list goes in through one prepared statement executed
// once per row, and the id column is left out so that SQLite numbers the rows itself.
bool insertStarterLibrary(QSqlQuery &query)
{
    if (!query.prepare(QStringLiteral("INSERT INTO LibraryCategory (number, name) VALUES (?, ?)")))
        return false;
    for (const StarterCategory &c : starterCategories) {
        // Positional values meet the question marks in the order they are added, and after exec()
        // the counting starts again, so each turn must add exactly one row's values.
        query.addBindValue(c.number);
        query.addBindValue(QString::fromUtf8(c.name));
        if (!query.exec())
            return false;
    }
    if (!query.prepare(QStringLiteral("INSERT INTO LibraryMaterials (number, category, name, colorreg, colorgreen, "
                                      "colorblue, material, text, scalex, scaley, repeatex, repeatey, autorepeat, "
                                      "modulate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, 1, 1, 1, ?, 0)")))
        return false;
    for (const StarterMaterial &m : starterMaterials) {
        // Nine values for the nine question marks, in the order of the column list; the other five
        // columns are literals in the statement. The last value, autorepeat, follows from the
        // texture: 604 with textures/oak.png gets 1, 600 with an empty string gets 0.
        for (const QVariant &value : {QVariant(m.number), QVariant(m.category), QVariant(QString::fromUtf8(m.name)),
                                      QVariant(m.red), QVariant(m.green), QVariant(m.blue), QVariant(m.material),
                                      QVariant(QString::fromUtf8(m.texture)), QVariant(*m.texture ? 1 : 0)})
            query.addBindValue(value);
        if (!query.exec())
            return false;
    }
    return true;
}

} // namespace

// The && puts the starter rows in only after both tables have been made.
bool createLibraryTables(QSqlQuery &query)
{
    return runAll(query, {
        QStringLiteral("CREATE TABLE LibraryMaterials(id INTEGER PRIMARY KEY,number INTEGER, category INTEGER, "
                       "name TEXT, colorreg INTEGER,colorgreen INTEGER, colorblue INTEGER, material INTEGER,"
                       "text TEXT, scalex REAL, scaley REAL, repeatex REAL, repeatey REAL,autorepeat INTEGER, "
                       "modulate INTEGER);"),
        QStringLiteral("CREATE TABLE LibraryCategory(id INTEGER PRIMARY KEY,number INTEGER, name TEXT);")})
        && insertStarterLibrary(query);
}

bool createPanelsTable(QSqlQuery &query)
{
    return query.exec(QStringLiteral("CREATE TABLE PanelsData(LayoutData BLOB,GeoData BLOB);"));
}

// On the new table the rows get ids 1 to 9, so nine slots exist from the start, each holding the
// text '0' in both columns instead of an empty value or NULL.
bool createLastFilesTable(QSqlQuery &query)
{
    if (!query.exec(QStringLiteral("CREATE TABLE LastFiles(id INTEGER PRIMARY KEY,FilePath TEXT,DateTime TEXT);")))
        return false;
    for (int i = 0; i < 9; ++i) {
        if (!query.exec(QStringLiteral("INSERT INTO LastFiles (FilePath, DateTime)VALUES('0','0');")))
            return false;
    }
    return true;
}

// The id column is a plain INTEGER and no key, so the schema would accept a repeated id; the rows
// below use each one once. Numbers are stored as text, like the paths.
bool createSettingsTable(QSqlQuery &query)
{
    if (!query.exec(QStringLiteral("CREATE TABLE Settings(id INTEGER,value TEXT);")))
        return false;
    const QString home = QDir::homePath();
    // The paths are those of the moment of creation: moving the program or the home folder later
    // does not change the stored rows. Only row 1 gets a slash appended.
    const QList<QPair<int, QString>> rows = {
        {1, brv::applicationDir() + QLatin1Char('/')},
        {11, home}, {21, home},
        {30, QStringLiteral("0")}, {31, QStringLiteral("150")},
        {32, QStringLiteral("1")}, {33, QStringLiteral("1")},
        {34, home}};
    if (!query.prepare(QStringLiteral("INSERT INTO Settings (id, value) VALUES (:id, :value)")))
        return false;
    for (const auto &row : rows) {
        // Binding by name replaces the previous row's value, so the statement prepared once serves
        // all eight rows.
        query.bindValue(QStringLiteral(":id"), row.first);
        query.bindValue(QStringLiteral(":value"), row.second);
        if (!query.exec())
            return false;
    }
    return true;
}

bool createGroupParamTable(QSqlQuery &query)
{
    return query.exec(QStringLiteral("CREATE TABLE GroupParam(id INTEGER PRIMARY KEY,ParName TEXT,ParPromt TEXT);"));
}

bool createConstantsTable(QSqlQuery &query)
{
    return query.exec(QStringLiteral("CREATE TABLE Constants(CName TEXT,CValue REAL);"));
}

bool createGroupsTable(QSqlQuery &query)
{
    return query.exec(QStringLiteral(
        "CREATE TABLE Groups(GroupID INTEGER PRIMARY KEY,ProtoLibName TEXT,Name TEXT,Path Text);"));
}

bool createRoomTable(QSqlQuery &query)
{
    return query.exec(QStringLiteral("CREATE TABLE Room(RoomID INTEGER,Par REAL);"));
}

// ViewItems names its view by ViewID alone; with no foreign key declared, deleting a view does not
// remove its items.
bool createViewTables(QSqlQuery &query)
{
    return runAll(query, {
        QStringLiteral("CREATE TABLE Views(ViewID INTEGER PRIMARY KEY,Srt INTEGER,Name TEXT,CurrView INTEGER,"
                       "XV REAL,YV REAL,ZV REAL, Persp INTEGER,CurrFilter INTEGER);"),
        QStringLiteral("CREATE TABLE ViewItems(ViewID INTEGER, ViewItemCode INTEGER,TransparencyFlag INTEGER);")});
}

} // namespace editorsettings

// The database must be open with no transaction running, as SQLite does not nest them. The
// transaction covers the CREATE TABLE statements as well as the rows, because SQLite can roll back
// both.
bool createEditorSettingsTables(QSqlDatabase &db, QString *failure)
{
    using namespace editorsettings;
    const auto fail = [failure](const QString &text) {
        if (failure)
            *failure = text;
        return false;
    };
    if (!db.transaction())
        return fail(QStringLiteral("Не смогли выполнить SQL запрос: %1").arg(db.lastError().text()));
    struct Step
    {
        bool (*create)(QSqlQuery &);
        const char *failure;
    };
    // No step uses another's table, so the order only decides which message is reported first.
    const Step steps[] = {
        {createBaseMaterialsTable, "Не смогли создать базовые таблицы."},
        {createLibraryTables, "Не смогли создать библиотечные таблицы материалов."},
        {createPanelsTable, "Не смогли создать базу размещения панелей."},
        {createLastFilesTable, "Не смогли создать таблицу последних используемых файлов."},
        {createSettingsTable, "Не смогли создать таблицу настроек."},
        {createGroupParamTable, "Не смогли создать таблицу настроек."},
        {createConstantsTable, "Не смогли создать таблицу констант."},
        {createGroupsTable, "Не смогли создать таблицу групп моделей."},
        {createRoomTable, "Не смогли создать таблицу параметров комнаты."},
        {createViewTables, "Не смогли создать таблицы видов."},
    };
    {
        // The query lives only in this block, so that its last statement is gone before the
        // commit, which SQLite refuses while a write is still pending.
        QSqlQuery query(db);
        for (const Step &step : steps) {
            if (!step.create(query)) {
                // Here the query object is still alive, so its statement is reset by hand before
                // the rollback.
                query.finish();
                db.rollback();
                return fail(QString::fromUtf8(step.failure));
            }
        }
    }
    if (!db.commit()) {
        // Read before the rollback, which may replace the connection's last error.
        const QString error = db.lastError().text();
        db.rollback();
        return fail(QStringLiteral("Не смогли выполнить SQL запрос: %1").arg(error));
    }
    return true;
}

bool createEditorSettingsFile(const QString &file, QString *failure)
{
    // An empty file is what attaching a missing one leaves behind: the editor takes it for
    // missing too.
    const QFileInfo info(file);
    // The order of the tests matters: remove() is reached only for a plain file of size 0, so a
    // filled file or a folder is left alone. Once the empty file is removed, the creation goes on
    // as for a missing one.
    if (info.exists() && (info.size() > 0 || !info.isFile() || !QFile::remove(file)))
        return true;
    const auto fail = [failure](const QString &text) {
        if (failure)
            *failure = text;
        return false;
    };
    const QString folder = QFileInfo(file).absolutePath();
    // Makes missing parent folders too, and succeeds when the folder is already there.
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("Не удалось создать папку:\n%1").arg(folder));
    // SQLite creates the file itself, with the permissions any new file of the user gets.
    const QString temporary =
        folder + QStringLiteral("/.Settings.db.%1.tmp").arg(QCoreApplication::applicationPid());
    // The process id keeps two running programs from sharing the name. A leftover of an earlier
    // process with the same id must go, or O_EXCL below would refuse to create the file.
    QFile::remove(temporary);
    // Made first by the system, so that a folder the user may not write into, a full disk or
    // a file in a folder's place is said as it is.
    const int made = ::open(QFile::encodeName(temporary).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (made < 0) {
        // Saved at once, since later calls may change errno.
        const int code = errno;
        // Empty for a code that the table of wordings lacks; the number is then shown instead, as
        // EINTR would give "ошибка системы 4".
        const QString why = systemErrorText(code);
        return fail(QStringLiteral("Не удалось создать файл в папке %1: %2.")
                        .arg(folder, why.isEmpty() ? QStringLiteral("ошибка системы %1").arg(code) : why));
    }
    ::close(made);
    // A name of its own keeps this connection apart from the program's default one.
    const QString connection = QStringLiteral("brvEditorSettingsCreation");
    QString reason;
    bool created = false;
    {
        // The handle must be gone before removeDatabase(), or Qt warns that the connection is
        // still in use; hence the block around it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(temporary);
        if (!db.open())
            reason = withReasonSentence(QStringLiteral("Ошибка при подключении к базе данных %1.").arg(temporary),
                                        russianErrorText(db.lastError()));
        else
            created = createEditorSettingsTables(db, &reason);
        // Lets go of the file while it still has its temporary name, before it is placed.
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    // Another program may have created the file meanwhile: its file stays.
    bool existed = false;
    // Only a complete database is offered for placing. Either outcome counts as success: this file
    // was placed, or another was found there.
    const bool placed = created && (placeBuiltFileIfMissing(temporary, file, &existed) || existed);
    // Done whatever the outcome, so that a failed or unneeded build is not left behind; the result
    // is ignored, as the name may already be gone.
    QFile::remove(temporary);
    // Asked first, because placed is false in this case too and its message would hide the real
    // reason.
    if (!created)
        return fail(reason);
    if (!placed)
        return fail(QStringLiteral("Не удалось записать файл:\n%1").arg(file));
    return true;
}

} // namespace brv
