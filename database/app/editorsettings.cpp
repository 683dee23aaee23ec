/*
 * Attaches the 3D editor's Settings.db to the main connection for the lifetime of an
 * EditorSettingsFile and builds the statements that copy guide tables into it. The statement
 * functions execute nothing: they name the schema 'Settings', so their batches work only while
 * such an object exists and isAttached() is true.
 */
#include "database/app/editorsettings.h"

#include "common/appfolder.h"
#include "common/editorsettingsdb.h"
#include "database/data/connections.h"
#include "database/data/globals.h"

#include <QFileInfo>
#include <QMessageBox>

namespace brv {

QString EditorSettingsFile::path()
{
    return applicationDir() + QStringLiteral("/Settings.db");
}

// Each early return leaves m_attached false, so callers have to ask isAttached() before running a
// copy.
EditorSettingsFile::EditorSettingsFile()
{
    const QString file = path();
    // Before the editor's first start there is no file yet: it is created as the editor
    // creates it, so that what is saved here is what the editor finds.
    QString failure;
    if (!createEditorSettingsFile(file, &failure)) {
        QMessageBox::warning(nullptr, QStringLiteral("Ошибка"),
                             QStringLiteral("Не удалось создать файл настроек графического редактора:\n%1.\n%2\n"
                                            "Изменения не сохранены.")
                                 .arg(file, failure));
        return;
    }
    // Attaching a missing file would make SQLite create an empty one, hence this second look.
    if (!QFileInfo(file).isFile()) {
        QMessageBox::warning(nullptr, QStringLiteral("Ошибка"),
                             QStringLiteral("Не найден файл настроек графического редактора:\n%1.\n"
                                            "Изменения не сохранены.").arg(file));
        return;
    }
    const QString connection = settingsDbPath();
    attachDatabase(connection, file); // a failure shows its own message
    // The result is read from the list of attached files, which then decides whether the
    // destructor detaches.
    m_attached = attachedFiles().contains(connection, file);
}

EditorSettingsFile::~EditorSettingsFile()
{
    if (m_attached)
        detachDatabase(settingsDbPath(), path());
}

// In each copy the DELETE precedes the INSERT, so rows removed from the guide also vanish from the
// editor's table.
SqlBatch roomCopyStatements()
{
    return {SqlStatement(QStringLiteral("DELETE FROM 'Settings'.Room;")),
            SqlStatement(QStringLiteral("INSERT INTO 'Settings'.Room (RoomID, Par) SELECT RoomID, Par FROM RoomInfo;"))};
}

SqlBatch viewsCopyStatements()
{
    // SQLite looks up an unqualified table name in the main database before attached ones, so the
    // plain Views is the guide's. SELECT * needs both Views tables to have the same columns in the
    // same order.
    return {SqlStatement(QStringLiteral("DELETE FROM 'Settings'.Views;")),
            SqlStatement(QStringLiteral("DELETE FROM 'Settings'.ViewItems;")),
            SqlStatement(QStringLiteral("INSERT INTO 'Settings'.Views SELECT * FROM Views;")),
            SqlStatement(QStringLiteral("INSERT INTO 'Settings'.ViewItems SELECT ViewID,ViewItemCode,TransparencyFlag "
                                        "FROM ViewItems;"))};
}

// The inner join drops groups whose catalogue no longer exists. The library name comes from a
// subquery instead, so a group whose catalogue has no library is still copied, with NULL as the
// name.
SqlBatch groupsCopyStatements()
{
    // The groups of every catalogue that exists, with its library's name.
    return {SqlStatement(QStringLiteral("DELETE FROM 'Settings'.Groups;")),
            SqlStatement(QStringLiteral(
                "INSERT INTO 'Settings'.Groups SELECT Groups.GroupID, (SELECT ProtoLib.ProtoLibName FROM ProtoLib WHERE "
                "Catalogs.PrototypeLibraryID = ProtoLib.ProtoLibID) AS ProtoLibName, Groups.Name, Groups.Path FROM Catalogs "
                "INNER JOIN Groups ON Catalogs.CatalogID = Groups.CatalogID;"))};
}

SqlBatch constantsCopyStatements()
{
    return {SqlStatement("DELETE FROM 'Settings'.Constants;"),
            SqlStatement("INSERT INTO 'Settings'.Constants SELECT Name,Value FROM Constants;")};
}

SqlBatch editorSettingsCopies()
{
    // The four parts write to different tables, so their order among themselves does not matter.
    return roomCopyStatements() + viewsCopyStatements() + groupsCopyStatements() + constantsCopyStatements();
}

} // namespace brv
