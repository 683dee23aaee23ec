/*
 * Sets up the room parameter table, where only the value column can be edited, and ties its saving
 * to the editor's settings file.
 */
#include "database/app/fgeominfo.h"

#include "database/app/editorsettings.h"
#include "database/app/formwidgets.h"

#include <QTableView>

FGeomInfo::FGeomInfo()
{
    brv::setFormLook(this, QStringLiteral("FGeomInfo"), QStringLiteral("Параметры комнаты"), QSize(278, 314));
    buildStandardLayout();
    tableView()->setContextMenuPolicy(Qt::ActionsContextMenu);

    Spec spec;
    spec.table = QStringLiteral("RoomInfo");
    spec.keyField = QStringLiteral("RoomID");
    spec.selectSql = QStringLiteral("SELECT RoomID,PName,Par FROM RoomInfo;");
    spec.updateFields = QStringList{QStringLiteral("Par")};
    spec.headers = {{1, QStringLiteral("Параметр")}, {2, QStringLiteral("Значение")}};
    // Columns count from the SELECT: 0 is the key, 1 the name, 2 the value.
    spec.editableColumns = {2};
    spec.editorKinds = {{2, EditorKind::Real}};
    spec.alignment = {{2, 1}};
    setupTable(spec, QStringLiteral("Были внесены изменения в геометрической информации.\nСохранить их?"));
}

brv::SqlBatch FGeomInfo::extraStatements() const
{
    // The editor takes the room from its own file: every save leaves it equal to RoomInfo.
    return brv::roomCopyStatements();
}

bool FGeomInfo::save()
{
    // A named object lives until the base save has returned. If the file is not attached, the base
    // save is not run and the result is false.
    const brv::EditorSettingsFile editorFile;
    return editorFile.isAttached() && FixedRowsDialog::save();
}
