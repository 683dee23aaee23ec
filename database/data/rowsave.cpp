#include "database/data/rowsave.h"

#include "common/prompts.h"
#include "database/data/keyreferences.h"

#include <QCryptographicHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSet>

#include <algorithm>

namespace brv {

namespace {

// A save met what another window did only so many times in a row before it gives up asking:
// each round follows an answer of the user's, so this bounds nothing a user does.
const int kRounds = 20;
// The conflicts a question lists; the rest are counted.
const int kShownLines = 25;

bool isNumberType(const QVariant &value)
{
    switch (int(value.type())) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// ---- the keys of new rows ------------------------------------------------------------------

bool isNewKey(const QVariant &value)
{
    return value.userType() == qMetaTypeId<NewKey>();
}

// The value as the statement binds it: a new row's key as the key it is stored under.
QVariant boundValue(const QVariant &value, const KeyMoves &moves)
{
    if (!isNewKey(value))
        return value;
    const NewKey key = value.value<NewKey>();
    const qint64 stored = moves.value({key.table, key.key}, key.key);
    return key.form.isEmpty() ? QVariant(stored) : QVariant(key.form.arg(stored));
}

void bindKeys(QVariantList &values, const KeyMoves &moves)
{
    for (QVariant &value : values)
        value = boundValue(value, moves);
}

void bindKeys(SqlBatch &batch, const KeyMoves &moves)
{
    for (SqlStatement &statement : batch)
        bindKeys(statement.values, moves);
}

void bindKeys(QList<ChangedCell> &cells, const KeyMoves &moves)
{
    for (ChangedCell &cell : cells)
        cell.written = boundValue(cell.written, moves);
}

// The save with every new row's key as it is stored.
RowSave withStoredKeys(RowSave save, const KeyMoves &moves)
{
    bindKeys(save.before, moves);
    bindKeys(save.after, moves);
    for (RowChange &row : save.rows) {
        bindKeys(row.keyValues, moves);
        bindKeys(row.cells, moves);
        bindKeys(row.wholeRow, moves);
    }
    for (WholeRows &whole : save.wholes) {
        bindKeys(whole.select.values, moves);
        bindKeys(whole.write, moves);
    }
    return save;
}

void noteNewKeys(const QVariantList &values, QList<NewKey> *keys)
{
    for (const QVariant &value : values) {
        if (!isNewKey(value))
            continue;
        const NewKey key = value.value<NewKey>();
        auto known = std::find_if(keys->begin(), keys->end(), [&key](const NewKey &other) {
            return other.table == key.table && other.key == key.key;
        });
        if (known == keys->end())
            keys->append(key);
        else
            known->shown = known->shown || key.shown;
    }
}

// Every new row's key a save names, each once.
QList<NewKey> newKeysOf(const RowSave &save)
{
    QList<NewKey> keys;
    for (const SqlBatch *batch : {&save.before, &save.after})
        for (const SqlStatement &statement : *batch)
            noteNewKeys(statement.values, &keys);
    for (const RowChange &row : save.rows) {
        noteNewKeys(row.keyValues, &keys);
        for (const QList<ChangedCell> *cells : {&row.cells, &row.wholeRow})
            for (const ChangedCell &cell : *cells)
                noteNewKeys({cell.written}, &keys);
    }
    for (const WholeRows &whole : save.wholes) {
        noteNewKeys(whole.select.values, &keys);
        for (const SqlStatement &statement : whole.write)
            noteNewKeys(statement.values, &keys);
    }
    return keys;
}

bool run(QSqlQuery &query, const QString &sql, const QVariantList &values, QString *failed)
{
    if (!query.prepare(sql)) {
        *failed = sql;
        return false;
    }
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (!query.exec()) {
        *failed = sql;
        return false;
    }
    return true;
}

// Where each new row goes, under the write lock: under the key its window took while the table
// has no row of it, else under the next free key (past the table's keys, the keys other tables
// still name and the window's own new keys). A key the user sees is not moved unless
// `moveShown`: those another window took go to *shownTaken instead. False on a failed look-up.
bool settleKeys(const QSqlDatabase &db, QSqlQuery &query, const QList<NewKey> &keys, bool moveShown, KeyMoves *moves,
                QList<NewKey> *shownTaken, QString *failed)
{
    QList<QPair<QString, QString>> tables;
    for (const NewKey &key : keys) {
        if (!tables.contains({key.table, key.keyField}))
            tables << qMakePair(key.table, key.keyField);
    }
    for (const auto &table : qAsConst(tables)) {
        qint64 largest = 0;
        QList<NewKey> taken;
        for (const NewKey &key : keys) {
            if (key.table != table.first || key.keyField != table.second)
                continue;
            largest = qMax(largest, key.key);
            if (!run(query, QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1;").arg(table.first, table.second),
                     {key.key}, failed))
                return false;
            if (query.next())
                taken << key;
            query.finish();
        }
        if (taken.isEmpty())
            continue;
        bool asked = false;
        for (const NewKey &key : qAsConst(taken)) {
            if (key.shown && !moveShown) {
                shownTaken->append(key);
                asked = true;
            }
        }
        if (asked)
            continue;
        std::sort(taken.begin(), taken.end(), [](const NewKey &a, const NewKey &b) { return a.key < b.key; });
        qint64 next = qMax(largest + 1, nextFreeKey(db.connectionName(), table.first, table.second));
        for (const NewKey &key : qAsConst(taken))
            moves->insert({key.table, key.key}, next++);
    }
    return true;
}

// The user sees the keys of these new rows, and another window stored rows under them
// meanwhile: true when the user lets them take other ones.
bool askToMoveKeys(const QList<NewKey> &taken, QWidget *parent, const QString &what)
{
    QStringList keys;
    for (const NewKey &key : taken)
        keys << QString::number(key.key);
    Message message;
    message.kind = PromptKind::Warning;
    message.title = QStringLiteral("Номера новых строк заняты");
    message.text = QStringLiteral("Пока вы правили %1, в другом окне программы или на другом рабочем месте добавили "
                                  "строки под номерами, которые это окно показало у ваших новых строк: %2.")
                       .arg(what.isEmpty() ? QStringLiteral("данные") : what, keys.join(QStringLiteral(", ")));
    message.informative = QStringLiteral("«Сохранить под другими номерами» — записать ваши строки под следующими "
                                         "свободными номерами.\n«Отмена» — ничего не записывать и вернуться к правке.");
    message.buttons = AnswerSave | AnswerCancel;
    message.buttonTexts = {{AnswerSave, QStringLiteral("Сохранить под другими номерами")},
                           {AnswerCancel, QStringLiteral("Отмена")}};
    message.defaultButton = AnswerCancel;
    message.parent = parent;
    return ask(message) == AnswerSave;
}

// ---- the guarded rows ------------------------------------------------------------------------

QString keyCondition(const RowChange &row, QVariantList &values)
{
    if (row.keyFields.isEmpty())
        return QStringLiteral("1"); // the table's one row
    QStringList parts;
    for (int i = 0; i < row.keyFields.size(); ++i) {
        parts << row.keyFields.at(i) + QStringLiteral(" = ?");
        values << row.keyValues.value(i);
    }
    return parts.join(QStringLiteral(" AND "));
}

// Each guarded cell as it was read: in the row itself, or, where the key names several rows,
// in the last of them (the one every reader takes).
QString guardCondition(const RowChange &row, QVariantList &values)
{
    QString text;
    for (const ChangedCell &cell : row.cells) {
        if (!cell.guarded)
            continue;
        if (row.everyRowOfKey) {
            const QString where = keyCondition(row, values);
            text += QStringLiteral(" AND (SELECT %1 FROM %2 WHERE %3 ORDER BY rowid DESC LIMIT 1) IS ?")
                        .arg(cell.field, row.table, where);
        } else {
            text += QStringLiteral(" AND ") + cell.field + QStringLiteral(" IS ?");
        }
        values << cell.read;
    }
    return text;
}

bool rowExists(QSqlQuery &query, const RowChange &row, QString *failed, bool *exists)
{
    QVariantList values;
    const QString where = keyCondition(row, values);
    if (!run(query, QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1;").arg(row.table, where), values, failed))
        return false;
    *exists = query.next();
    query.finish();
    return true;
}

bool insertRow(QSqlQuery &query, const RowChange &row, const QList<ChangedCell> &cells, QString *failed, bool *inserted)
{
    QStringList fields = row.keyFields;
    QVariantList values = row.keyValues.mid(0, fields.size());
    for (const ChangedCell &cell : cells) {
        if (fields.contains(cell.field))
            continue;
        fields << cell.field;
        values << cell.written;
    }
    QStringList marks;
    for (int i = 0; i < fields.size(); ++i)
        marks << QStringLiteral("?");
    const QString where = keyCondition(row, values);
    if (!run(query,
             QStringLiteral("INSERT INTO %1 (%2) SELECT %3 WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE %4);")
                 .arg(row.table, fields.join(QLatin1Char(',')), marks.join(QLatin1Char(',')), where),
             values, failed))
        return false;
    *inserted = query.numRowsAffected() > 0;
    return true;
}

enum class Met { Written, Changed, Vanished };

// Runs the statement (its text up to its condition, and the values of its marks so far) on
// the row where it still holds what was read; when it wrote nothing, *met says whether the
// row is there (another window changed it) or not (`gone`).
bool writeGuarded(QSqlQuery &query, const RowChange &row, const QString &statement, QVariantList values, Met gone,
                  QString *failed, Met *met)
{
    QString where = keyCondition(row, values);
    where += guardCondition(row, values); // the values in the order of the marks
    if (!run(query, statement + where + QLatin1Char(';'), values, failed))
        return false;
    if (query.numRowsAffected() > 0)
        return true;
    bool exists = false;
    if (!rowExists(query, row, failed, &exists))
        return false;
    *met = exists ? Met::Changed : gone;
    return true;
}

// Writes one row in the open transaction; false on a statement that failed (*failed names it).
bool writeRow(QSqlQuery &query, const RowChange &row, QString *failed, Met *met)
{
    *met = Met::Written;
    bool exists = false;
    switch (row.kind) {
    case RowChange::Exists:
        if (!rowExists(query, row, failed, &exists))
            return false;
        *met = exists ? Met::Written : Met::Vanished;
        return true;
    case RowChange::Insert: {
        bool inserted = false;
        if (!insertRow(query, row, row.cells, failed, &inserted))
            return false;
        *met = inserted ? Met::Written : Met::Changed;
        return true;
    }
    case RowChange::Delete:
        // Gone already, as the window wanted.
        return writeGuarded(query, row, QStringLiteral("DELETE FROM %1 WHERE ").arg(row.table), {}, Met::Written, failed, met);
    case RowChange::Update:
        break;
    }
    if (row.cells.isEmpty())
        return true;
    QStringList assignments;
    QVariantList values;
    for (const ChangedCell &cell : row.cells) {
        assignments << cell.field + QStringLiteral(" = ?");
        values << cell.written;
    }
    return writeGuarded(query, row,
                        QStringLiteral("UPDATE %1 SET %2 WHERE ").arg(row.table, assignments.join(QStringLiteral(", "))), values,
                        Met::Vanished, failed, met);
}

// What another window has in the row now, for the fields of its cells; false when the row is gone.
bool currentValues(const QSqlDatabase &db, const RowChange &row, QList<QVariant> *values)
{
    QStringList fields;
    for (const ChangedCell &cell : row.cells)
        fields << cell.field;
    if (fields.isEmpty())
        fields << QStringLiteral("1");
    QVariantList bound;
    const QString where = keyCondition(row, bound);
    QSqlQuery query(db);
    QString failed;
    if (!run(query,
             QStringLiteral("SELECT %1 FROM %2 WHERE %3%4 LIMIT 1;")
                 .arg(fields.join(QLatin1Char(',')), row.table, where,
                      row.everyRowOfKey ? QStringLiteral(" ORDER BY rowid DESC") : QString()),
             bound, &failed)
        || !query.next())
        return false;
    for (int i = 0; i < row.cells.size(); ++i)
        values->append(query.value(i));
    return true;
}

QString rowTitle(const RowChange &row)
{
    if (!row.rowName.isEmpty())
        return row.rowName;
    QStringList keys;
    for (const QVariant &key : row.keyValues)
        keys << key.toString();
    return QStringLiteral("запись %1 таблицы %2").arg(keys.join(QLatin1Char('/')), row.table);
}

QString captionOf(const ChangedCell &cell)
{
    return cell.caption.isEmpty() ? cell.field : cell.caption;
}

// A value of the cell as the window shows it.
QString shownCell(const ChangedCell &cell, const QVariant &value)
{
    if (!cell.shown || value.isNull() || value.toString().isEmpty())
        return shownValue(value);
    return cell.shown(value);
}

// One row, or rows written whole, that met another window's work, with what the user is
// asked about it.
struct Conflict
{
    int row = -1;   // in the save's rows
    int whole = -1; // or in its rows written whole
    Met met = Met::Written;
    QList<QVariant> others; // the row's cells as stored now (Changed)
    QByteArray digest;      // the rows written whole as stored now
    QList<int> cells;       // the cells both windows changed, to other values
    QString name;           // what the user calls the row
    QStringList lines;
    // A row the others need was deleted and cannot be made anew: nothing of the save can
    // be kept.
    bool lost = false;
};

QSet<QString> &connectionsSaving()
{
    static QSet<QString> names;
    return names;
}

// The connection held by a save's transaction for as long as the object lives.
class Holding
{
public:
    explicit Holding(const QString &connection) : m_connection(connection) { connectionsSaving().insert(connection); }
    ~Holding() { connectionsSaving().remove(m_connection); }
    Holding(const Holding &) = delete;
    Holding &operator=(const Holding &) = delete;

private:
    QString m_connection;
};

// One round of a save, under the write lock.
struct Round
{
    KeyMoves moves;
    QList<NewKey> shownTaken; // keys the user sees that another window took: asked first
    QList<Conflict> conflicts;
    RowSave written;          // the save as it was run, every new row's key as stored
};

SaveOutcome failedStatement(QSqlQuery &rollback, const QString &text, const QString &statement, const QString &error,
                            SaveReport *report)
{
    rollback.exec(QStringLiteral("ROLLBACK"));
    if (report) {
        report->failed = statement;
        report->error = error;
    }
    showSqlErrorBox(text, statement, error);
    return SaveOutcome::Failed;
}

// What a failure of the transaction itself is said as: the save's own words where its window
// has them ("Не смогли записать информацию о компании."), else the gate's.
QString transactionFailure(const RowSave &save, const QString &gate)
{
    static const QString general = RowSave().failure;
    return save.failure == general ? gate : save.failure;
}

// One round in one transaction: committed when nothing met another window's work.
SaveOutcome writeRound(const QSqlDatabase &db, const RowSave &save, bool moveShown, Round *round, SaveReport *report)
{
    QSqlQuery control(db);
    if (!control.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        if (report) {
            report->failed = QStringLiteral("BEGIN IMMEDIATE");
            report->error = control.lastError().text();
        }
        showSqlErrorBox(transactionFailure(save, QStringLiteral("Не смогли начать запись в базу данных:")),
                        QStringLiteral("BEGIN IMMEDIATE"), control.lastError().text());
        return SaveOutcome::Failed;
    }
    const Holding holding(db.connectionName());
    QSqlQuery query(db);
    QString failed;
    if (!settleKeys(db, query, newKeysOf(save), moveShown, &round->moves, &round->shownTaken, &failed))
        return failedStatement(control, save.failure, failed, query.lastError().text(), report);
    if (!round->shownTaken.isEmpty()) {
        control.exec(QStringLiteral("ROLLBACK"));
        return SaveOutcome::Cancelled; // not yet: the caller asks
    }
    round->written = withStoredKeys(save, round->moves);
    const RowSave &now = round->written; // the save as it runs: every new key as stored
    QList<Conflict> &conflicts = round->conflicts;
    // What is written whole is looked at before anything of the save changes it.
    for (int i = 0; i < now.wholes.size(); ++i) {
        if (now.wholes.at(i).select.sql.isEmpty())
            continue; // written as it stands
        const QByteArray stored = rowsDigest(db, now.wholes.at(i).select);
        if (stored == now.wholes.at(i).read)
            continue;
        Conflict conflict;
        conflict.whole = i;
        conflict.met = Met::Changed;
        conflict.digest = stored;
        conflicts.append(conflict);
    }
    // The rows written whole are mostly the same few inserts again and again.
    PreparedStatements statements(db);
    QString statementError;
    auto runAll = [&](const SqlBatch &batch) {
        for (const SqlStatement &statement : batch) {
            if (!statements.run(statement)) {
                failed = statement.sql;
                statementError = statements.failed().lastError().text();
                return false;
            }
        }
        return true;
    };
    auto runSteps = [&](const QList<SaveStep> &steps, QString *text, QString *reason) {
        for (const SaveStep &step : steps) {
            if (!step.run(db, &failed, reason)) {
                if (!step.failure.isEmpty())
                    *text = step.failure;
                return false;
            }
        }
        return true;
    };
    QString text = save.failure;
    QString reason;
    if (!runSteps(now.firstSteps, &text, &reason))
        return failedStatement(control, text, failed, reason.isEmpty() ? query.lastError().text() : reason, report);
    if (!runAll(now.before))
        return failedStatement(control, text, failed, statementError, report);
    for (int i = 0; i < now.rows.size(); ++i) {
        const RowChange &row = now.rows.at(i);
        Met met = Met::Written;
        if (!writeRow(query, row, &failed, &met))
            return failedStatement(control, row.failure.isEmpty() ? text : row.failure, failed, query.lastError().text(),
                                   report);
        query.finish();
        if (met != Met::Written) {
            Conflict conflict;
            conflict.row = i;
            conflict.met = met;
            conflicts.append(conflict);
        }
    }
    SqlBatch wholes;
    for (int i = 0; i < now.wholes.size(); ++i) {
        if (std::none_of(conflicts.cbegin(), conflicts.cend(), [i](const Conflict &c) { return c.whole == i; }))
            wholes += now.wholes.at(i).write;
    }
    if (now.runWholes && !wholes.isEmpty()) {
        if (!now.runWholes(db, wholes)) {
            control.exec(QStringLiteral("ROLLBACK")); // the runner has said why
            return SaveOutcome::Failed;
        }
    } else if (!runAll(wholes)) {
        return failedStatement(control, text, failed, statementError, report);
    }
    if (!runAll(now.after))
        return failedStatement(control, text, failed, statementError, report);
    if (!runSteps(now.lastSteps, &text, &reason))
        return failedStatement(control, text, failed, reason.isEmpty() ? query.lastError().text() : reason, report);
    if (!conflicts.isEmpty()) {
        control.exec(QStringLiteral("ROLLBACK"));
        return SaveOutcome::Cancelled; // not yet: the caller asks
    }
    if (!control.exec(QStringLiteral("COMMIT"))) {
        const QString error = control.lastError().text();
        control.exec(QStringLiteral("ROLLBACK"));
        if (report) {
            report->failed = QStringLiteral("COMMIT");
            report->error = error;
        }
        showSqlErrorBox(transactionFailure(save, QStringLiteral("Не смогли сохранить изменения в базе данных:")),
                        QStringLiteral("COMMIT"), error);
        return SaveOutcome::Failed;
    }
    return SaveOutcome::Saved;
}

// Looks at what another window stored in each row that met its work: the cells both changed
// to other values, or the row gone. A row whose cells the other window changed only as this
// one did, or not at all, needs no question.
void describe(const QSqlDatabase &db, const RowSave &save, QList<Conflict> &conflicts)
{
    for (Conflict &conflict : conflicts) {
        if (conflict.whole >= 0) {
            conflict.name = save.wholes.at(conflict.whole).name;
            conflict.lines << QStringLiteral("%1: изменены в другом окне").arg(conflict.name);
            continue;
        }
        const RowChange &row = save.rows.at(conflict.row);
        const QString title = rowTitle(row);
        conflict.name = title;
        if (row.optional)
            continue; // dropped without a question
        if (conflict.met == Met::Changed && !currentValues(db, row, &conflict.others))
            conflict.met = Met::Vanished; // gone since
        if (conflict.met == Met::Vanished) {
            if (row.kind == RowChange::Delete)
                continue;
            // Said without a gender: the rows are projects, records, materials and the like.
            conflict.lost = row.kind == RowChange::Exists && row.wholeRow.isEmpty();
            conflict.lines << (row.wholeRow.isEmpty()
                                   ? QStringLiteral("%1: удалили в другом окне, ваши изменения не сохранить").arg(title)
                                   : QStringLiteral("%1: удалили в другом окне").arg(title));
            continue;
        }
        for (int c = 0; c < row.cells.size(); ++c) {
            const ChangedCell &cell = row.cells.at(c);
            const QVariant &other = conflict.others.at(c);
            if (row.kind == RowChange::Insert) {
                conflict.cells << c;
                conflict.lines << QStringLiteral("%1: добавили в другом окне, «%2»: там «%3», у вас «%4»")
                                      .arg(title, captionOf(cell), shownCell(cell, other), shownCell(cell, cell.written));
            } else if (row.kind == RowChange::Delete) {
                if (cell.guarded && !sameStoredValue(other, cell.read)) {
                    conflict.cells << c;
                    conflict.lines << QStringLiteral("%1: вы удалили, а в другом окне изменили «%2»: было «%3», стало «%4»")
                                          .arg(title, captionOf(cell), shownCell(cell, cell.read), shownCell(cell, other));
                }
            } else if (cell.guarded && !sameStoredValue(other, cell.read) && !sameStoredValue(other, cell.written)) {
                conflict.cells << c;
                conflict.lines << QStringLiteral("%1, «%2»: было «%3», в другом окне сохранили «%4», у вас «%5»")
                                      .arg(title, captionOf(cell), shownCell(cell, cell.read), shownCell(cell, other),
                                           shownCell(cell, cell.written));
            }
        }
    }
}

int askUser(const QList<Conflict> &conflicts, QWidget *parent, const QString &what, const ConflictQuestion &question)
{
    QStringList items;
    for (const Conflict &conflict : conflicts) {
        if (!question.byRow) {
            for (const QString &line : conflict.lines) {
                if (!items.contains(line)) // an order's guard and its header name it alike
                    items << line;
            }
        } else if (!conflict.lines.isEmpty() && !items.contains(conflict.name))
            items << conflict.name;
    }
    const int all = items.size();
    if (all > kShownLines) {
        items = items.mid(0, kShownLines);
        items << QStringLiteral("… и ещё %1").arg(all - kShownLines);
    }
    Message message;
    message.kind = question.kind;
    message.title = question.title;
    message.text = question.text ? question.text(items)
                                 : QStringLiteral("Пока вы правили %1, эти данные изменили и сохранили в другом окне "
                                                  "программы или на другом рабочем месте:\n\n%2")
                                       .arg(what.isEmpty() ? QStringLiteral("данные") : what, items.join(QLatin1Char('\n')));
    // Where a row the save needs is gone for good (an order deleted with its goods), keeping
    // one's own would write a part of it: the choice is not offered.
    const bool keepable = std::none_of(conflicts.cbegin(), conflicts.cend(), [](const Conflict &c) { return c.lost; });
    message.informative = question.informative;
    if (!keepable) {
        QStringList lines = question.informative.split(QLatin1Char('\n'));
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [&](const QString &line) {
                                       return line.startsWith(QStringLiteral("«%1»").arg(question.keepText));
                                   }),
                    lines.end());
        message.informative = lines.join(QLatin1Char('\n'));
    }
    message.buttons = question.takeTheirs;
    message.buttonTexts = {{question.takeTheirs, question.takeText}};
    if (keepable) {
        message.buttons |= question.keepMine;
        message.buttonTexts.insert(question.keepMine, question.keepText);
    }
    if (question.cancel != NoAnswer) {
        message.buttons |= question.cancel;
        message.buttonTexts.insert(question.cancel, question.cancelText);
    }
    message.defaultButton = question.defaultAnswer;
    message.parent = parent;
    return ask(message);
}

// The save of the next round after the user's answer: kept cells are guarded by what the
// other window stored now, taken ones are dropped; rows that only met a change like theirs
// go on guarded by the values stored now.
// A row that must be there for the others to be written (an order whose goods are saved)
// and is not, nor made anew, leaves nothing to write: *abandoned.
RowSave nextRound(const RowSave &save, const QList<Conflict> &conflicts, bool keepMine, bool *tookOthers,
                  bool *abandoned)
{
    RowSave next = save;
    QList<int> dropped;
    QList<int> droppedWholes;
    for (const Conflict &conflict : conflicts) {
        if (conflict.whole >= 0) {
            if (keepMine) {
                next.wholes[conflict.whole].read = conflict.digest;
            } else {
                droppedWholes << conflict.whole;
                *tookOthers = true;
            }
            continue;
        }
        RowChange &row = next.rows[conflict.row];
        if (row.optional) {
            dropped << conflict.row;
            continue;
        }
        if (conflict.met == Met::Vanished) {
            if (row.kind == RowChange::Delete)
                continue;
            if (keepMine && !row.wholeRow.isEmpty()) {
                row.kind = RowChange::Insert;
                row.cells = row.wholeRow;
            } else if (row.kind == RowChange::Exists) {
                *abandoned = true;
                *tookOthers = true;
                return next;
            } else {
                dropped << conflict.row;
                *tookOthers = true;
            }
            continue;
        }
        if (row.kind == RowChange::Insert) {
            if (keepMine) {
                row.kind = RowChange::Update;
                for (int c = 0; c < row.cells.size(); ++c)
                    row.cells[c].read = conflict.others.at(c);
            } else {
                dropped << conflict.row;
                *tookOthers = true;
            }
            continue;
        }
        if ((row.kind == RowChange::Delete || row.oneValue) && !keepMine && !conflict.cells.isEmpty()) {
            dropped << conflict.row;
            *tookOthers = true;
            continue;
        }
        QList<ChangedCell> cells;
        for (int c = 0; c < row.cells.size(); ++c) {
            ChangedCell cell = row.cells.at(c);
            const bool conflicted = conflict.cells.contains(c);
            if (conflicted && !keepMine) {
                *tookOthers = true;
                continue;
            }
            cell.read = conflict.others.at(c);
            cells << cell;
        }
        row.cells = cells;
        if (row.kind == RowChange::Update && cells.isEmpty())
            dropped << conflict.row;
    }
    std::sort(dropped.begin(), dropped.end());
    for (int i = dropped.size() - 1; i >= 0; --i)
        next.rows.removeAt(dropped.at(i));
    std::sort(droppedWholes.begin(), droppedWholes.end());
    for (int i = droppedWholes.size() - 1; i >= 0; --i)
        next.wholes.removeAt(droppedWholes.at(i));
    return next;
}

} // namespace

ConflictQuestion otherProgramsQuestion(PromptKind kind, const QString &title,
                                       const std::function<QString(const QStringList &names)> &text, bool cancel)
{
    ConflictQuestion question;
    question.kind = kind;
    question.title = title;
    question.byRow = true;
    question.text = text;
    question.informative.clear();
    question.keepMine = AnswerYes;
    question.keepText = QStringLiteral("Записать мои");
    question.takeTheirs = AnswerNo;
    question.takeText = QStringLiteral("Оставить записанные");
    question.cancel = cancel ? int(AnswerCancel) : int(NoAnswer);
    question.defaultAnswer = cancel ? AnswerCancel : AnswerNo;
    return question;
}

bool saveHolds(const QString &connection)
{
    return connectionsSaving().contains(connection);
}

QVariant newKeyValue(const NewKey &key)
{
    return QVariant::fromValue(key);
}

QByteArray rowsDigest(const QSqlDatabase &db, const SqlStatement &select)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    QSqlQuery query(db);
    QString failed;
    if (!run(query, select.sql, select.values, &failed))
        return QByteArray();
    while (query.next()) {
        const int columns = query.record().count();
        for (int column = 0; column < columns; ++column) {
            const QByteArray value = query.value(column).toString().toUtf8();
            hash.addData(QByteArray::number(value.size()) + ':' + value);
        }
        hash.addData("\n", 1);
    }
    return hash.result();
}

bool sameStoredValue(const QVariant &a, const QVariant &b)
{
    const bool emptyA = a.isNull() || (a.type() == QVariant::String && a.toString().isEmpty());
    const bool emptyB = b.isNull() || (b.type() == QVariant::String && b.toString().isEmpty());
    if (emptyA || emptyB)
        return emptyA == emptyB;
    if (isNumberType(a) || isNumberType(b)) {
        bool okA = false, okB = false;
        const double x = a.toString().trimmed().toDouble(&okA);
        const double y = b.toString().trimmed().toDouble(&okB);
        if (okA && okB)
            return x == y;
    }
    if (a.type() == QVariant::ByteArray || b.type() == QVariant::ByteArray)
        return a.toByteArray() == b.toByteArray();
    return a.toString() == b.toString();
}

QString shownValue(const QVariant &value)
{
    if (value.isNull() || value.toString().isEmpty())
        return QStringLiteral("пусто");
    if (value.type() == QVariant::Double)
        return QString::number(value.toDouble(), 'g', 15);
    if (value.type() == QVariant::ByteArray)
        return QStringLiteral("%1 байт").arg(value.toByteArray().size());
    return value.toString();
}

ChangedCell ownCell(const QString &field, const QVariant &value)
{
    ChangedCell cell;
    cell.field = field;
    cell.written = value;
    cell.guarded = false;
    return cell;
}

bool addChangedCell(QList<ChangedCell> &cells, const QString &field, const QString &caption, const QVariant &read,
                    const QVariant &now)
{
    if (sameStoredValue(read, now))
        return false;
    ChangedCell cell;
    cell.field = field;
    cell.caption = caption;
    cell.read = read;
    cell.written = now;
    cells << cell;
    return true;
}

SaveOutcome saveRows(const QString &connection, const RowSave &save, QWidget *parent, const QString &what,
                     SaveReport *report)
{
    if (save.isEmpty())
        return SaveOutcome::Saved;
    const QSqlDatabase db = QSqlDatabase::database(connection, false);
    RowSave round = save;
    bool tookOthers = false;
    bool moveShown = false;
    for (int i = 0; i < kRounds; ++i) {
        Round result;
        const SaveOutcome outcome = writeRound(db, round, moveShown, &result, report);
        if (outcome == SaveOutcome::Failed)
            return outcome;
        if (!result.shownTaken.isEmpty()) {
            if (!askToMoveKeys(result.shownTaken, parent, what))
                return SaveOutcome::Cancelled;
            moveShown = true;
            continue;
        }
        if (result.conflicts.isEmpty()) {
            if (outcome == SaveOutcome::Saved && report)
                report->moved = result.moves;
            return outcome == SaveOutcome::Saved && tookOthers ? SaveOutcome::TookOthers : outcome;
        }
        describe(db, result.written, result.conflicts);
        bool asked = false;
        for (const Conflict &conflict : qAsConst(result.conflicts))
            asked = asked || !conflict.lines.isEmpty();
        bool keepMine = true;
        if (asked) {
            const ConflictQuestion &question = save.question;
            const int answer = askUser(result.conflicts, parent, what, question);
            if (answer == question.keepMine)
                keepMine = true;
            else if (answer == question.takeTheirs || question.cancel == NoAnswer)
                keepMine = false;
            else
                return SaveOutcome::Cancelled;
        }
        bool abandoned = false;
        round = nextRound(round, result.conflicts, keepMine, &tookOthers, &abandoned);
        if (abandoned)
            return SaveOutcome::TookOthers;
    }
    tell(PromptKind::Warning, QStringLiteral("Ошибка"),
         QStringLiteral("Не смогли сохранить %1: эти данные всё время меняют в другом окне. Повторите сохранение позже.")
             .arg(what.isEmpty() ? QStringLiteral("данные") : what),
         parent);
    return SaveOutcome::Failed;
}

} // namespace brv

namespace brv {

FormRow::FormRow(const QString &table, const QStringList &keyFields, const QVariantList &keyValues)
    : m_table(table), m_keyFields(keyFields), m_keyValues(keyValues)
{
}

bool FormRow::read(const QString &connection, const QStringList &fields)
{
    m_read.clear();
    m_there = false;
    RowChange row;
    row.table = m_table;
    row.keyFields = m_keyFields;
    row.keyValues = m_keyValues;
    QVariantList values;
    const QString where = keyCondition(row, values);
    QSqlQuery query(QSqlDatabase::database(connection, false));
    QString failed;
    if (!run(query, QStringLiteral("SELECT %1 FROM %2 WHERE %3 LIMIT 1;").arg(fields.join(QLatin1Char(',')), m_table, where),
             values, &failed)
        || !query.next())
        return false;
    for (int i = 0; i < fields.size(); ++i)
        m_read.insert(fields.at(i), query.value(i));
    m_there = true;
    return true;
}

RowChange FormRow::change(const QList<QPair<QString, QVariant>> &now, const QHash<QString, QString> &captions,
                          const QString &rowName) const
{
    RowChange row;
    row.table = m_table;
    row.keyFields = m_keyFields;
    row.keyValues = m_keyValues;
    row.rowName = rowName;
    row.kind = m_there ? RowChange::Update : RowChange::Insert;
    for (const auto &field : now) {
        ChangedCell cell;
        cell.field = field.first;
        cell.caption = captions.value(field.first);
        cell.read = m_read.value(field.first);
        cell.written = field.second;
        row.wholeRow << cell;
        if (!m_there || !sameStoredValue(cell.read, cell.written))
            row.cells << cell;
    }
    return row;
}

RowChange FormRow::changeSince(const QList<QPair<QString, QVariant>> &shown, const QList<QPair<QString, QVariant>> &now,
                               const QHash<QString, QString> &captions, const QString &rowName) const
{
    RowChange row = change(now, captions, rowName);
    if (!m_there)
        return row;
    QList<ChangedCell> cells;
    for (const ChangedCell &cell : qAsConst(row.cells)) {
        for (const auto &field : shown) {
            if (field.first == cell.field && !sameStoredValue(field.second, cell.written))
                cells << cell;
        }
    }
    row.cells = cells;
    return row;
}

} // namespace brv
