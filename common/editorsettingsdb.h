#pragma once
// The 3D editor's settings database Settings.db: its tables with their default rows. The
// editor creates it on its first start; the database program creates it too when it must
// write the editor's groups, views, room or constants before the editor has ever run.

#include <QString>

class QSqlDatabase;
class QSqlQuery;

namespace brv {

// Builds every table of Settings.db with its default rows on an open database, in one
// transaction; at the first failing step everything is rolled back and false is returned
// with the step's message (Russian) in *failure.
bool createEditorSettingsTables(QSqlDatabase &db, QString *failure = nullptr);

// Creates a missing Settings.db at file: built beside it under a temporary name and renamed
// into place when complete, so that nobody ever opens half a file. An existing file is left
// as it is (true), unless it is empty, as the editor too takes an empty file for none. False,
// with the reason in *failure, when it could not be created.
bool createEditorSettingsFile(const QString &file, QString *failure = nullptr);

namespace editorsettings {

// Runs the statements in turn on the query's connection; false at the first that fails.
bool runAll(QSqlQuery &query, const QStringList &statements);

// The steps of the creation, each running its statements on the query; false at the first
// failing statement.
bool createBaseMaterialsTable(QSqlQuery &query);
bool createLibraryTables(QSqlQuery &query);
bool createPanelsTable(QSqlQuery &query);
bool createLastFilesTable(QSqlQuery &query);
bool createSettingsTable(QSqlQuery &query);
bool createGroupParamTable(QSqlQuery &query);
bool createConstantsTable(QSqlQuery &query);
bool createGroupsTable(QSqlQuery &query);
bool createRoomTable(QSqlQuery &query);
bool createViewTables(QSqlQuery &query);

} // namespace editorsettings
} // namespace brv
