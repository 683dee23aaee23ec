#pragma once
#include "database/app/masterdetaildialog.h"

class QAction;
class QPushButton;
class QTableView;

// "Виды": the named views of the 3D editor (guide database, table Views) and, per view, the
// display elements hidden in it (ViewItems). Every save also copies both tables into the
// editor's Settings.db, from which the editor reads its views.
class FViews : public brv::MasterDetailDialog
{
    Q_OBJECT
public:
    FViews();

    QTableView *Views = nullptr;
    QTableView *ViewsItems = nullptr;
    QPushButton *Close = nullptr;
    QAction *deleteViewAction = nullptr;
    QAction *deleteViewItemAction = nullptr;

protected:
    brv::SqlBatch extraStatements() const override;
    void detailLoaded(brv::ReferenceTable *table) override;
    bool save() override;
};
