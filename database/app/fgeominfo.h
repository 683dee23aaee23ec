#pragma once
#include "database/app/fixedrowsdialog.h"

// "Параметры комнаты": the values of the fixed room parameters (guide database, table
// RoomInfo). Every save also copies them into table Room of the 3D editor's Settings.db.
class FGeomInfo : public brv::FixedRowsDialog
{
    Q_OBJECT
public:
    FGeomInfo();

protected:
    brv::SqlBatch extraStatements() const override;
    bool save() override;
};
