#pragma once
#include "database/app/referencetable.h"

#include <QDialog>

class QAction;
class QPushButton;
class QTableView;
class QVBoxLayout;

namespace brv {

// A modal dialog that edits one reference table: the table view with its trailing row,
// "Удалить запись" on the row header, and "Закрыть", which saves and closes. Everything is
// written in one transaction when the user saves.
//
// A save that fails keeps the edits and the dialog open; Escape and the window's close
// button ask the save question whenever something is unsaved.
class ReferenceTableDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ReferenceTableDialog(QWidget *parent = nullptr);
    ~ReferenceTableDialog() override;

    ReferenceTable *table() const { return m_table; }
    QTableView *tableView() const { return m_view; }

    // The look and editing of every reference table view.
    static void styleTableView(QTableView *view);
    static QAction *createDeleteAction(QObject *parent);
    // The standard layout of a table dialog: the view "tableView" above a row with a spacer
    // and the button "Закрыть" ("Close"); returns the dialog's vertical layout.
    static QVBoxLayout *buildTableLayout(QDialog *dialog, QTableView **view, QPushButton **closeButton);

public slots:
    void deleteRow();
    void ApplyChanges();
    void closeEvent(QCloseEvent *event) override;
    void nowEdited(const QString &text);
    void reject() override;

protected:
    // Builds the standard layout: the view, and below it a spacer and the button "Закрыть".
    void buildStandardLayout();
    // Loads the table into the view of the standard layout (or of the dialog's own form)
    // and connects the delete action, the button and the delegate.
    // A table of the rows that belong to one master row (spec.linkField) gets its key.
    void setupTable(const ReferenceTableSpec &spec, const QString &saveQuestion, QTableView *view = nullptr,
                    QPushButton *closeButton = nullptr, QAction *deleteAction = nullptr,
                    const QString &masterKey = QString());

    // Statements a dialog writes with its table in the same transaction.
    virtual SqlBatch extraStatements() const { return {}; }
    virtual bool hasExtraChanges() const { return false; }
    // Called after a successful save, before the dialog closes.
    virtual void saved() {}

    virtual bool save();
    bool hasUnsavedChanges() const;

private:
    ReferenceTable *m_table = nullptr;
    QTableView *m_view = nullptr;
    QPushButton *m_closeButton = nullptr;
    QAction *m_deleteAction = nullptr;
    QString m_saveQuestion;
    QString m_masterKey;
};

// The question asked when a dialog with unsaved edits closes: true for Save, false for Discard.
bool askToSave(QWidget *parent, const QString &question);

} // namespace brv
