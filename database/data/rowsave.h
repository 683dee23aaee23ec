#pragma once
// The one way the programs write back the stored rows and settings a user edits. Two windows
// (of one program, of two programs or of two workstations) may hold the same row: each writes
// only the cells it changed, each guarded by the value the window read, in one transaction
// (BEGIN IMMEDIATE), and looks at the rows affected. A change another window saved meanwhile
// in a column this one did not change is kept as it is; one in a column this one changed too,
// or a row deleted there, is said in one question, and the user keeps theirs, takes the
// other's, or goes back to editing with nothing written. BrvBase's forms and tables, the
// editor's Settings.db (SettingsWriter::writeOwnChanges) and the cutting program's close
// write through it; where they ask otherwise, the save says so (ConflictQuestion).
#include "common/prompts.h"
#include "database/data/connections.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <type_traits>

class QSqlDatabase;
class QWidget;

namespace brv {

// A key a window gave a row it added (the table's largest key plus one, when the row was
// added): two windows adding rows to one table at once take the same one. Every value of a
// save that is that key (the row's INSERT and its cells, a DELETE of it, the link of its
// detail rows) is given as newKeyValue(); the save stores the row under it while the table
// has no row of it, else under the next free key taken inside its transaction, and every
// such value follows.
struct NewKey
{
    QString table;
    QString keyField;
    qint64 key = 0;
    // How a value that refers to the row writes its key ("-%1"); empty: the key itself.
    QString form;
    // The user sees the key (the number column of a catalogue): another one is not given
    // unasked.
    bool shown = false;
};
QVariant newKeyValue(const NewKey &key);
// The key a save gave a new row in place of the one the window took: by table and that key.
using KeyMoves = QHash<QPair<QString, qint64>, qint64>;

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
    // How the window shows a value of the cell (a number as its box shows it, a choice by its
    // name); empty: as stored (shownValue).
    std::function<QString(const QVariant &)> shown;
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
    // The cells are one value (a material's colour, texture and scales): a change elsewhere
    // in any of them is asked about, and taking the other's takes the whole row, since a
    // colour of one program's red and another's green is nobody's.
    bool oneValue = false;
    // The key may name several rows (the editor's Settings, where files of earlier builds hold
    // an id twice): they are one value, written together, guarded by the last of them, the
    // one every reader takes.
    bool everyRowOfKey = false;
    // What the message says when its statement fails; empty: the save's.
    QString failure;
};

// Rows a window writes whole (a table it rewrites in its order), guarded together by what the
// window read of them: a digest of the rows `select` gives (rowsDigest). When another program
// changed them since, the save asks about them by name, and writes `write` only where the
// user keeps theirs. Statements with no `select` are written as they stand, in their place
// among the others.
struct WholeRows
{
    QString name;     // what the user calls them in a question ("листы")
    SqlStatement select;
    QByteArray read;  // rowsDigest of them as the window read (or last wrote) them
    SqlBatch write;
};
// The rows a statement gives, in its order, as one value (what WholeRows keeps of them):
// an empty value when the statement fails.
QByteArray rowsDigest(const QSqlDatabase &db, const SqlStatement &select);

// Work of its own that a save does inside its transaction; false fails the save (the
// statement in *failed, the reason in *error or, when that is empty, the driver's). The
// message then says `failure` (empty: the save's).
struct SaveStep
{
    using Work = std::function<bool(const QSqlDatabase &db, QString *failed, QString *error)>;
    Work run;
    QString failure;
    SaveStep() = default;
    template <typename F, typename = std::enable_if_t<!std::is_same<std::decay_t<F>, SaveStep>::value>>
    SaveStep(F work, const QString &failureText = QString()) : run(std::move(work)), failure(failureText)
    {
    }
};

// How a save asks when what it writes met another window's or program's work. The default is
// BrvBase's question: a line for each cell, "Сохранить мои", "Взять сохранённые", "Отмена".
// A program that asks otherwise says so in its save: the editor names its settings and offers
// no cancel (its close has closed its windows by then, and a run nobody watches keeps theirs);
// the cutting program names the parts of its job.
struct ConflictQuestion
{
    PromptKind kind = PromptKind::Warning;
    QString title = QStringLiteral("Данные изменены в другом окне");
    // The text for what met another's work: a line for each cell, or the names of the rows
    // (each once, in the save's order) with `byRow`. Empty: BrvBase's, naming what the save
    // names.
    std::function<QString(const QStringList &items)> text;
    bool byRow = false;
    QString informative = QStringLiteral("«Сохранить мои» — записать ваши значения поверх сохранённых там.\n"
                                         "«Взять сохранённые» — оставить то, что сохранили в другом окне; ваши правки "
                                         "этих значений отбросить.\n«Отмена» — ничего не записывать и вернуться к правке.");
    int keepMine = AnswerSave;
    QString keepText = QStringLiteral("Сохранить мои");
    int takeTheirs = AnswerDiscard;
    QString takeText = QStringLiteral("Взять сохранённые");
    // NoAnswer: no cancel is offered, and any answer but keepMine takes theirs.
    int cancel = AnswerCancel;
    QString cancelText = QStringLiteral("Отмена");
    int defaultAnswer = NoAnswer;
};

// The question of a program about a file other programs write too (the editor's Settings.db,
// the cutting program's working database): the rows asked about by name, "Записать мои" or
// "Оставить записанные", and "Отмена" (its default) where the caller can still go back;
// without it a question nobody answers keeps theirs.
ConflictQuestion otherProgramsQuestion(PromptKind kind, const QString &title,
                                       const std::function<QString(const QStringList &names)> &text, bool cancel);

// What a save runs: the key of every new row settled, the guards of the rows written whole
// looked at, its first steps, statements (the program's own new rows, deletions), the guarded
// rows, the rows written whole, statements after them and its last steps, all in one
// transaction.
struct RowSave
{
    QList<SaveStep> firstSteps;
    SqlBatch before;
    QList<RowChange> rows;
    QList<WholeRows> wholes;
    SqlBatch after;
    QList<SaveStep> lastSteps;
    // How the rows written whole reach the database, all at once in their order (empty: as
    // the other statements). The cutting program hands them to its batch runner, which says
    // its own failures; false then fails the save without another message.
    std::function<bool(const QSqlDatabase &db, const SqlBatch &statements)> runWholes;
    ConflictQuestion question;
    // What the message says when a statement fails.
    QString failure = QStringLiteral("Не смогли выполнить SQL запрос:");
    bool isEmpty() const
    {
        return before.isEmpty() && rows.isEmpty() && wholes.isEmpty() && after.isEmpty() && firstSteps.isEmpty()
               && lastSteps.isEmpty();
    }
    RowSave &operator+=(const RowSave &other)
    {
        firstSteps += other.firstSteps;
        before += other.before;
        rows += other.rows;
        wholes += other.wholes;
        after += other.after;
        lastSteps += other.lastSteps;
        if (!runWholes)
            runWholes = other.runWholes;
        return *this;
    }
};

// What a save tells its caller besides its outcome.
struct SaveReport
{
    KeyMoves moved; // the keys new rows were stored under in place of those their windows took
    QString failed; // a statement that failed, and the driver's reason
    QString error;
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
                     const QString &what = QString(), SaveReport *report = nullptr);
// Whether a save holds the connection's write transaction now (its steps run): a batch run
// there joins it rather than begin and commit one of its own.
bool saveHolds(const QString &connection);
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

Q_DECLARE_METATYPE(brv::NewKey)
