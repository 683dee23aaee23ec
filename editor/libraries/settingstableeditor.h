#pragma once
// What the editor's settings table editors share: one table of Settings.db shown through
// MyModel with a trailing empty row that carries the next key; row insertions and
// deletions recorded at once as statements, the changed rows added as updates when the
// user applies, everything run in one transaction; the row operations of one menu (cut,
// copy, paste, delete, find, select all, clear the selection) on a tool button above the
// table and on its row header; a question before a close that would lose changes.

#include "database/data/connections.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QStringList>

#include <memory>

class MyModel;
class QAction;
class QPushButton;
class QTableView;
class QToolButton;
#include "tablekit/editortabledelegate.h"

// The connection the settings editors work on: "mySettingsConnect" on appFolder() +
// "/Settings.db", registered and opened for as long as the object lives.
class SettingsConnection
{
public:
    SettingsConnection();
    ~SettingsConnection();
    static QString name();
};

class SettingsTableEditor : public QDialog
{
    Q_OBJECT
public:
    ~SettingsTableEditor() override;

    // The statements recorded so far and not yet written.
    QStringList pendingStatements() const;

public slots:
    void deleteRow();
    void copyRow();
    virtual void pasteRow();
    void cutRow();
    void findRow();
    void nowEdited(const QString &text);
    void reject() override;

protected:
    // table: the table's name in the delete and insert statements. ownConnection: the
    // editor opens the settings connection for its lifetime (else it uses its opener's).
    SettingsTableEditor(const QString &table, const QString &closeQuestion, bool ownConnection = true);
    static QSqlDatabase settingsDatabase();

    // The form of the one-table editors: the tool button, the table "tableView" whose last
    // column stretches, and "Закрыть" at the bottom right, with the table of the given name
    // loaded ("SELECT * FROM table;"), its column titles from column 1 on, the trailing row,
    // the delegate (kinds by column) and the row actions. Returns the "Закрыть" button.
    QPushButton *buildSingleTableForm(const QString &objectName, const QString &title, const QString &table,
                                      const QStringList &titles, const QHash<int, EditorTableDelegate::EditorCell> &kinds);
    // Builds the tool button's menu and the row header's menu of view with the actions.
    void buildRowActions(QTableView *view, QToolButton *button);
    // The copy and find operations on the given table: every whole selected row, fields
    // joined by a tab, rows by a line feed, onto the clipboard; the find dialog over the
    // table's model, starting at its current cell.
    static void copySelectedRows(QTableView *view);
    static void findIn(QTableView *view);
    // The model and delegate that the row operations work on.
    void setTable(MyModel *model, EditorTableDelegate *delegate, QTableView *view);
    // Columns that do not count when nowEdited decides whether a row is empty; 0 always.
    void setEmptinessSkips(const QSet<int> &columns) { m_emptinessSkips = columns; }

    // The stored fields of one row as the editor writes them: the model's column each comes
    // from (-1: none, written only for a new row), the field's name and its value as stored.
    struct StoredField
    {
        int column;
        QString field;
        QString value;
    };
    virtual QList<StoredField> storedFields(int row) const = 0;
    // What the user calls a row in a question (by default the text of its first shown column).
    virtual QString rowName(int row) const { return cellText(row, 1); }
    // Before a write: false refuses it (the editor has told the user why).
    virtual bool beforeSave() { return true; }
    // After a successful write: refresh what the program keeps of the table.
    virtual void afterSave() {}

    // Writes the recorded statements and the cells the user changed in one transaction
    // (brv::saveRows, asking as the editor asks: each cell where its row still holds what the
    // model's query read there, a row another program changed meanwhile asked about; a new
    // row under the key it took, or the next free one when another program took that). On
    // success the model's edit cache is emptied and afterSave runs; on a failure (the error
    // box has been shown) nothing is refreshed and the edits stay, so that the user can mend
    // them or leave without saving.
    bool saveChanges();
    // Ends an edit in progress: its text reaches the model.
    void commitOpenEditor();
    void closeEvent(QCloseEvent *event) override;

    // A value as an SQL string literal: quoted, with every quote inside doubled.
    static QString literal(const QString &value);
    QString cellText(int row, int column) const;

    // The statements recorded, and the keys of the rows added, since the last save.
    void dropPending();

    MyModel *m_model = nullptr;
    EditorTableDelegate *m_delegate = nullptr;
    QTableView *m_view = nullptr;

private:
    QList<int> selectedRows(bool withTrailing) const;
    // The row's INSERT, or its DELETE, among the statements of the next save.
    void recordInsert(int row);
    void recordDelete(int row);
    // The key of the row as a save writes it: one the editor took for a row it added follows
    // the key the row is stored under.
    QVariant keyValue(const QString &key) const;

    std::unique_ptr<SettingsConnection> m_connection;
    QString m_table;
    brv::SqlBatch m_pending;
    QSet<QString> m_taken; // keys of rows added since the last save
    QString m_closeQuestion;
    QSet<int> m_emptinessSkips{0};
};
