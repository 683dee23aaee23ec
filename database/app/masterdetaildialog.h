#pragma once
#include "database/app/referencetable.h"

#include <QDialog>
#include <QHash>
#include <QPointer>

class QAction;
class QPushButton;
class QTableView;

namespace brv {

// Two reference tables in one dialog: the detail table below shows the rows whose link
// column holds the key of the master table's current row.
//
// The details of a master row that is stored already are written when another master row
// becomes current. The details of a master row added in this dialog wait for the save and
// are written with it, or dropped with it when the user discards; so are the deletions of
// the details of a deleted or emptied master row. Details whose writing failed stay in the
// dialog and are written with the save.
class MasterDetailDialog : public QDialog
{
    Q_OBJECT
public:
    explicit MasterDetailDialog(QWidget *parent = nullptr);
    ~MasterDetailDialog() override;

    ReferenceTable *masterTable() const { return m_master; }
    // The detail table shown now (for the master's current row).
    ReferenceTable *detailTable() const { return m_details.value(m_detailKey); }
    QString shownMasterKey() const { return m_detailKey; }

public slots:
    void ApplyChanges();
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    void deleteMasterRow();
    void deleteDetailRow();
    void nextRowOfView(const QModelIndex &current, const QModelIndex &previous);
    void nowEditedMaster(const QString &text);
    void nowEditedDetail(const QString &text);

protected:
    void setupTables(const ReferenceTableSpec &master, const ReferenceTableSpec &detail, const QString &saveQuestion,
                     QTableView *masterView, QTableView *detailView, QPushButton *closeButton,
                     QAction *masterDelete, QAction *detailDelete);

    virtual SqlBatch extraStatements() const { return {}; }
    // Work of the form's own inside the save's transaction (by default the statements above,
    // after the rows).
    virtual void addExtras(RowSave &save) const { save.after += extraStatements(); }
    virtual bool hasExtraChanges() const { return false; }
    virtual void saved() {}
    // A new detail table was loaded for a master key, before it is shown.
    virtual void detailLoaded(ReferenceTable *) {}
    // What the detail rows of a master row hold in their link column: its key, unless told otherwise.
    virtual QString detailLinkKey(const QString &masterKey) const { return masterKey; }

    // Writes every edit in one batch; then both tables are read again (see listMasterRows).
    virtual bool save();
    // Lists the master rows anew after a save; a dialog that lists them its own way says so.
    virtual void listMasterRows();
    bool hasUnsavedChanges() const;

private:
    ReferenceTable *createDetail(const QString &masterKey);
    // Leaves the details shown now: written at once for a stored master row, kept otherwise.
    void leaveDetail();
    void showDetailOf(const QString &masterKey);
    void showDetailOfCurrentRow();
    void dropDetail(const QString &masterKey);
    void forgetMaster(const QString &masterKey);
    void collectDetailStatements(RowSave &save) const;
    // What the link column of the master row's details holds in a save: a master row added in
    // this dialog names the key the save stores it under.
    QVariant detailLink(const QString &masterKey) const;
    // What the question of a conflicting save names: the window's title.
    QString savedWhat() const;
    // Both tables read again after a save, the row of the key current.
    void showStoredRows(const QString &key, int column);

    ReferenceTableSpec m_detailSpec;
    ReferenceTable *m_master = nullptr;
    QHash<QString, ReferenceTable *> m_details; // master key to its detail table
    QSet<QString> m_removedMasters;             // master rows whose deletion is queued
    QString m_detailKey;                        // master key of the details shown
    QTableView *m_masterView = nullptr;
    QTableView *m_detailView = nullptr;
    QString m_saveQuestion;
    bool m_switching = false;
};

} // namespace brv
