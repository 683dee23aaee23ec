#pragma once
// The one way a window writes back the stored rows a user edits. Two windows (of one program
// or of two workstations) may hold the same row: each writes only the cells it changed, each
// guarded by the value the window read, in one transaction, and looks at the rows affected.
// A change another window saved meanwhile in a column this one did not change is kept as it
// is; one in a column this one changed too, or a row deleted there, is said, and the user
// keeps theirs, takes the other's, or goes back to editing with nothing written.
#include "database/data/connections.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QSqlDatabase;
class QWidget;

namespace brv {

// One cell a window writes: its column, what the window read there (as stored; a null
// value for an empty or a missing cell) and what it writes now.
struct ChangedCell
{
    QString field;
    QString caption;  // what the user calls the column; the field when empty
    QVariant read;
    QVariant written;
    // A value the window works out from other stored rows (a sum of the goods) rather than
    // one the user typed: written as it stands, never asked about.
    bool guarded = true;
};

// One stored row a window writes.
struct RowChange
{
    enum Kind {
        Update, // the changed cells, each only where the row still holds what was read
        Insert, // a new row of these cells, only where no row has the key yet (a window's
                // own new row, or one of a key of several columns that the window found absent)
        Delete, // only where the row still holds what was read in the cells given
        Exists, // nothing is written; the row must still be there (an order whose rows are written)
    };
    Kind kind = Update;
    QString table;
    QStringList keyFields;
    QVariantList keyValues;
    QString rowName; // what the user calls the row ("заказ №5", "«ДСП 16»")
    QList<ChangedCell> cells;
    // The cells that make the row anew when it was deleted in another window and the user
    // keeps theirs (the row as this window shows it, the changed cells included). Without
    // them such a row can only be left deleted.
    QList<ChangedCell> wholeRow;
    // Written only when nothing else changed the row meanwhile: a row the window stores for
    // its own completeness (a default nobody chose) is dropped without a question then.
    bool optional = false;
};

// Work of its own that a save does inside its transaction; false fails the save (the
// statement in *failed, the reason in *error or, when that is empty, the driver's).
using SaveStep = std::function<bool(const QSqlDatabase &db, QString *failed, QString *error)>;

// What a save runs: its first steps, statements (the program's own new rows, deletions),
// the guarded rows, statements after them and its last steps, all in one transaction.
struct RowSave
{
    QList<SaveStep> firstSteps;
    SqlBatch before;
    QList<RowChange> rows;
    SqlBatch after;
    QList<SaveStep> lastSteps;
    bool isEmpty() const
    {
        return before.isEmpty() && rows.isEmpty() && after.isEmpty() && firstSteps.isEmpty() && lastSteps.isEmpty();
    }
    RowSave &operator+=(const RowSave &other)
    {
        firstSteps += other.firstSteps;
        before += other.before;
        rows += other.rows;
        after += other.after;
        lastSteps += other.lastSteps;
        return *this;
    }
};

enum class SaveOutcome {
    Saved,      // everything as the window had it
    TookOthers, // the user took what another window saved for some cells: read the rows again
    Cancelled,  // nothing written; the window keeps its edits
    Failed,     // nothing written; said (the statement and the driver's error)
};

// Writes the save on the connection. A conflict is asked about over the parent; `what`
// names the data in the question ("бланк проекта", "справочник «Материалы»").
SaveOutcome saveRows(const QString &connection, const RowSave &save, QWidget *parent = nullptr,
                     const QString &what = QString());
// Saved or TookOthers: the window's edits are stored or given up, and it reads the rows again.
inline bool stored(SaveOutcome outcome)
{
    return outcome == SaveOutcome::Saved || outcome == SaveOutcome::TookOthers;
}

// Whether two stored values are the same value: both empty (null or an empty text), equal as
// numbers where one of them is stored as a number (1500 and "1500.00"), else equal as texts.
bool sameStoredValue(const QVariant &a, const QVariant &b);
// The text a value shows in a question (an empty one says so).
QString shownValue(const QVariant &value);

// A cell of a row the window made itself (its order, its link to its master), written as
// it stands.
ChangedCell ownCell(const QString &field, const QVariant &value);

// Adds the cell to `cells` when what the window would write now is another value than what
// it read there (sameStoredValue); true when it did.
bool addChangedCell(QList<ChangedCell> &cells, const QString &field, const QString &caption, const QVariant &read,
                    const QVariant &now);

// A stored row that a form shows in fields of its own (the firm's requisites, a service's
// formulas, an order's header): what the form read as it opened, to tell what the user
// changed and to guard it with. Without key fields the table's one row is meant.
class FormRow
{
public:
    FormRow(const QString &table, const QStringList &keyFields = {}, const QVariantList &keyValues = {});
    // Reads the fields of the row; false when there is none (a save then inserts it whole).
    bool read(const QString &connection, const QStringList &fields);
    bool isThere() const { return m_there; }
    QVariant value(const QString &field) const { return m_read.value(field); }
    // What the form writes: the fields whose value `now` is another than the one read (as
    // stored values, sameStoredValue); every field of `now` when there was no row.
    RowChange change(const QList<QPair<QString, QVariant>> &now, const QHash<QString, QString> &captions = {},
                     const QString &rowName = QString()) const;
    // The same for a form whose fields first showed `shown` (not always what was read: a
    // default in place of nothing): the fields the user changed since, guarded by what was read.
    RowChange changeSince(const QList<QPair<QString, QVariant>> &shown, const QList<QPair<QString, QVariant>> &now,
                          const QHash<QString, QString> &captions = {}, const QString &rowName = QString()) const;

private:
    QString m_table;
    QStringList m_keyFields;
    QVariantList m_keyValues;
    QHash<QString, QVariant> m_read;
    bool m_there = false;
};

} // namespace brv
