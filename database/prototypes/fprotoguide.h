#pragma once
#include "database/app/referencetable.h"

#include <QDialog>
#include <QModelIndex>

class QAction;
class QLabel;
class QPushButton;
class QTableView;

// The editor of the prototypes of one library: the prototype list above, and below one of
// the six tables of the current prototype (parameters, expressions, parts, size types,
// fittings, costing rows), chosen by the buttons Sw1..Sw6.
class FProtoGuide : public QDialog
{
    Q_OBJECT
public:
    explicit FProtoGuide(const QString &libraryName);
    ~FProtoGuide() override;

    // Table kinds of the detail table.
    enum Kind { Params = 1, Expressions = 2, Parts = 3, SizeTypes = 4, Fittings = 5, Costing = 6 };

    int tableKind() const { return m_kind; }
    int currentProtoId() const { return m_protoId; }
    brv::ReferenceTable *listTable() const { return m_list; }
    brv::ReferenceTable *detailTable() const { return m_detail; }

    QPushButton *FSw1, *FSw2, *FSw3, *PBrowse, *BMacroEdit, *BTest, *BModule, *BCopy, *BPaste, *Close;
    QLabel *labPIC;
    QTableView *Proto;
    QPushButton *Sw1, *Sw2, *Sw3, *Sw4, *Sw5, *Sw6, *BParSubst, *BConstant, *BParGroups;
    QTableView *SomeTable;
    QAction *deleteProtoAction, *deleteSomeAction, *copySomeAction, *pasteSomeAction, *findSomeAction;

public slots:
    void groupSwUpdate();
    void nextEditingOfProto(const QModelIndex &current, const QModelIndex &previous);
    void nextEditingOfSameTable(const QModelIndex &current, const QModelIndex &previous);
    void nowEditedBase(const QString &text);
    void nowEditedList(const QString &text);
    void cellChangedOfSomeTable(QWidget *editor);
    void closeEvent(QCloseEvent *event) override;
    void ApplyChanges();
    void deleteProto();
    void deleteSomeRow();
    void copySomeRow();
    void pasteSomeRow();
    void findSomeRow();
    void clickedCopy();
    void clickedPaste();
    void editUserModule();
    // The file buttons: the file mode chooses the picture, the calculation macro or the object macro.
    void groupFSwUpdate();
    void clickedBrowse();
    void editMacro();
    void testProto();
    // The parameter value list, the formula constants and the group parameters.
    void setParSubst();
    void setConstants();
    void setParGroup();
    void reject() override;

private:
    void buildForm();
    void loadProtoList();
    bool saveProtoList();
    void loadSomeTable(const int &kind);
    bool saveSomeTable(const int &kind);
    void showProtoPicture();
    void showDetail(brv::ReferenceTable *table);
    void setDetailItems();
    void setParamRowEditors(const int &row);
    void applyParamType(const int &row, const int &type);
    void setParamColumnEditors();
    QString currentListKey() const;
    QString libraryFolder() const;
    bool hasUnsavedChanges() const;
    bool saveAll();

    QString m_libraryName;
    brv::ReferenceTable *m_list = nullptr;
    brv::ReferenceTable *m_detail = nullptr;
    int m_kind = Params;
    int m_fileMode = 1;
    int m_protoId = 0;
};
