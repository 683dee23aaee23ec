#pragma once
#include "database/app/masterdetaildialog.h"
#include "database/app/referencedialog.h"

class QAction;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

// "Группы ценовых модификаций" (guide database, CatalogItemsMode): the groups into which
// the price modification variants of the catalogues are sorted.
class FCatalogModGr : public brv::ReferenceTableDialog
{
    Q_OBJECT
public:
    FCatalogModGr();
};

// "Каталоги": the furniture catalogues (Catalogs), each built on a prototype library, and
// below them the price modification variants of the current catalogue (CatalogModifications).
class FCatalogsGuide : public brv::MasterDetailDialog
{
    Q_OBJECT
public:
    FCatalogsGuide();

    QTableView *Catalogs = nullptr;
    QTableView *CatalogModVar = nullptr;
    QPushButton *BGroup = nullptr;
    QPushButton *GroupNames = nullptr;
    QPushButton *Close = nullptr;
    QAction *deleteCatalogAction = nullptr;
    QAction *deleteCatalogModVarAction = nullptr;

public slots:
    void showGroupDialog();
    void showModGrDialog();

protected:
    void detailLoaded(brv::ReferenceTable *table) override;

private slots:
    void markSharedLibrary(const QString &text);

private:
    void loadVariantGroups(brv::ReferenceTable *table);
};

// "Группы моделей текущего каталога" (guide database, Groups): the folders of one
// catalogue's models, relative to the models folder. Every save also rewrites the groups
// of all catalogues in the 3D editor's Settings.db.
class FCatalogGroups : public brv::ReferenceTableDialog
{
    Q_OBJECT
public:
    FCatalogGroups(const QString &catalogId, const QString &catalogName);

    QLineEdit *catName = nullptr;
    QToolButton *toTop = nullptr;
    QToolButton *toBottom = nullptr;
    QPushButton *Close = nullptr;

public slots:
    void ApplyChanges();
    void clickedAct(const QModelIndex &index);
    void moveTop();
    void moveBottom();

protected:
    brv::SqlBatch extraStatements() const override;
    bool save() override;

private:
    void swapWith(int offset);
};
