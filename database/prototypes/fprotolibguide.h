#pragma once
#include "database/app/masterdetaildialog.h"

class QAction;
class QLabel;
class QPushButton;
class QTableView;

// The guide of prototype libraries: the libraries above, the material parameters of the
// current library below. From here the prototypes of a library are edited ("Состав") and
// the library's database file for the 3D editor is written ("Создать").
class FProtoLibGuide : public brv::MasterDetailDialog
{
    Q_OBJECT
public:
    FProtoLibGuide();
    ~FProtoLibGuide() override;

    QAction *deleteProtoLibAction = nullptr;
    QAction *deletePLParAction = nullptr;
    QPushButton *OpenCurrent = nullptr;
    QPushButton *Create = nullptr;
    QPushButton *Materials = nullptr;
    QPushButton *Close = nullptr;
    QTableView *ProtoLib = nullptr;
    QTableView *PLPar = nullptr;

public slots:
    void deleteProtoLib();
    void showCurrentProto();
    void showMatTypesDialog();
    void createLibrary();
    void clickedAct(const QModelIndex &index);
    void nowEditedPLPar(const QString &text);

protected:
    void detailLoaded(brv::ReferenceTable *table) override;
    void listMasterRows() override;
    // A renamed library takes its prototypes along, in the same transaction.
    void addExtras(brv::RowSave &save) const override;

private:
    void buildForm();
    // The read-only "..." column that opens the folder choice, inserted after every load.
    void insertFolderColumn();
    void reloadLibraries();
    // The library row the user works on: the current row, not the trailing one.
    bool currentLibraryRow(int *row, const QString &title, const QString &text);
};
