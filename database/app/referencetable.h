#pragma once
#include "common/typednumber.h"
#include "database/data/connections.h"
#include "database/data/rowsave.h"
#include "tablekit/editorkind.h"

#include <QHash>
#include <QModelIndex>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class MyModel;
class QTableView;
class UniversalDelegate;

namespace brv {

// A column of another table that names rows of a list by their place in it (0 for the first,
// in the list's order), as stored files keep it: an order's delivery and installation among
// the firm's services, the operator at work among the operators.
struct PositionReference
{
    QString table;
    QString column;
    QString description; // what the user calls its rows ("заказы")
    QString nameSql;     // what names one of its rows in a refusal (an expression of its columns)
    // The place just past the list means something too (the delivery by distance after the
    // city deliveries): it moves with the list's end.
    bool endFollows = false;
};

// What one editable reference table is: its table, columns and editors. The table's key
// is column 0 of the SELECT.
struct ReferenceTableSpec
{
    QString table;         // the table the statements write
    QString keyField;      // its key, column 0 of the SELECT
    QString selectSql;     // the rows shown; a detail table's SELECT has "%1" for the master key
    QString linkField;     // detail tables: the column that holds the master key
    QStringList updateFields;        // the fields an UPDATE of a changed row writes
    QHash<int, QString> headers;     // header text per shown column
    QSet<int> editableColumns;
    QHash<int, EditorKind> editorKinds; // column to the delegate's editor kind
    QHash<int, NumberRange> numberRanges; // what a number column takes beyond its kind's default (signs)
    QHash<int, int> alignment;       // column to 1 (right) or 2 (centred)
    QSet<int> hiddenColumns;         // hidden besides the key column
    QSet<int> growColumns;           // typing here grows the table; empty: every column
    QSet<int> emptySkipColumns;      // ignored besides the key when deciding a row is empty
    bool shrinks = true;             // emptying the last row turns it back into the trailing row
    bool keyVisible = false;         // the key column is shown
    int nameColumn = 1;              // the column that names a row in messages
    // Lists whose rows others name by place: the keys in the list's order ("%1": the master
    // key) and the columns that name them. A row so named is not deleted, and a save that
    // adds or removes rows moves every such place with its row.
    QString positionSql;
    QList<PositionReference> positionReferences;

    // The largest key plus one.
    QString nextIdSql() const { return QStringLiteral("SELECT MAX(%1)+1 FROM %2;").arg(keyField, table); }
};

// One editable table of a reference dialog: the model with its trailing row, the delegate,
// and the queue of INSERT and DELETE statements that wait for the dialog to save.
// Nothing is written here; statements() gives what saving has to run.
class ReferenceTable : public QObject
{
    Q_OBJECT
public:
    ReferenceTable(const ReferenceTableSpec &spec, const QString &connection, QObject *parent = nullptr);
    ~ReferenceTable() override;

    const ReferenceTableSpec &spec() const { return m_spec; }
    MyModel *model() const { return m_model; }
    UniversalDelegate *delegate() const { return m_delegate; }
    const SqlBatch &queue() const { return m_queue; }
    void enqueue(const SqlStatement &statement) { m_queue.append(statement); }

    // Runs the SELECT (for a detail table, of the master key given; an empty master key shows
    // no rows) and the next-key query, and appends the trailing row.
    void load(const QString &masterKey = QString());
    // The model's next key: past every key of the table and every key that rows of other
    // tables still name (keyReferences), so that a deleted row's key is not handed out again.
    void loadNextKey();
    // Puts the model and its delegate into the view and hides the key and hidden columns.
    void showIn(QTableView *view) const;

    QString keyOfRow(int row) const;
    int rowOfKey(const QString &key) const;

    enum EditEffect { Unchanged, RowAdded, RowEmptied };
    // The user types text into the current cell of the view: the first character in the
    // trailing row adds a new trailing row and queues the INSERT of the row being typed;
    // emptying the last row turns it back into the trailing row and queues its DELETE, unless
    // other tables still name the stored row: then it stays, with the cell emptied.
    EditEffect edited(const QModelIndex &current, const QString &text, QString *key = nullptr);

    // Removes the rows selected whole in the view, after asking; beforeRemove gets the key of
    // each row just before it is removed. Returns the keys removed (none when refused).
    // Stored rows that other tables still name are not removed: "Удаление невозможно" says
    // where they are used, and nothing is removed.
    QStringList deleteSelected(QTableView *view, const std::function<void(const QString &)> &beforeRemove = {});
    // The refusal on its own, for forms that delete rows their own way: true (after saying
    // so) when a stored row selected whole in the view is still named by other rows.
    bool refusesUsedRows(QTableView *view) const;

    // Rows typed or queued since the last save (the trailing row never counts).
    bool hasChanges() const;
    // True while the key's row was added in this dialog and its INSERT is not yet saved.
    bool isUnsaved(const QString &key) const { return m_unsavedKeys.contains(key); }
    // The key as a statement of the next save names it: a key this table took for a row it
    // added since the last save follows the key the save stores the row under (newKeyValue),
    // written in `form` ("-%1") by a value that refers to it; any other key as it stands.
    QVariant keyValue(const QString &key, const QString &form = QString()) const;

    // What a save writes (database/data/rowsave.h): the queue first, then each changed row,
    // only its changed cells, each where the row still holds what the table read; a new row
    // writes every field and, in a detail table, the link column: `link`, or the master key
    // when it is not given.
    RowSave changes(const QString &masterKey = QString(), const QVariant &link = QVariant()) const;
    // After a successful save: the edits, the changed flag and the queue are dropped.
    void clearEdits();

private:
    SqlStatement deleteStatement(const QString &key) const;
    // What still names the row's key, as the user calls it; nothing for rows not yet saved.
    QStringList usersOfRow(int row) const;
    // What names the stored row of the key by its place in the list.
    QStringList placeUsers(const QString &key) const;

    ReferenceTableSpec m_spec;
    QString m_connection;
    MyModel *m_model;
    UniversalDelegate *m_delegate;
    SqlBatch m_queue;
    QSet<QString> m_unsavedKeys;
    QSet<QString> m_takenKeys; // every key taken for a new row since the last save
    QString m_masterKey; // the master key of the last load
};

// Commits the text of an open cell editor of the view into its model.
void commitOpenEditor(QTableView *view);
// Makes the cell current again after a reload without opening its editor, which would
// hand the cell back to the model as an edit.
void restoreCurrentCell(QTableView *view, const QModelIndex &index);

} // namespace brv
