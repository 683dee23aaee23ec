#include "database/data/rowsave.h"

#include "common/prompts.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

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

QString guardCondition(const QList<ChangedCell> &cells, QVariantList &values)
{
    QString text;
    for (const ChangedCell &cell : cells) {
        if (!cell.guarded)
            continue;
        text += QStringLiteral(" AND ") + cell.field + QStringLiteral(" IS ?");
        values << cell.read;
    }
    return text;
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
    where += guardCondition(row.cells, values); // the values in the order of the marks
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
    if (!run(query, QStringLiteral("SELECT %1 FROM %2 WHERE %3 LIMIT 1;").arg(fields.join(QLatin1Char(',')), row.table, where),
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

// One row that met another window's work, with what the user is asked about it.
struct Conflict
{
    int row = -1;
    Met met = Met::Written;
    QList<QVariant> others; // the row's cells as stored now (Changed)
    QList<int> cells;       // the cells both windows changed, to other values
    QStringList lines;
};

SaveOutcome failedStatement(QSqlQuery &rollback, const QString &statement, const QString &error)
{
    rollback.exec(QStringLiteral("ROLLBACK"));
    showSqlErrorBox(QStringLiteral("Не смогли выполнить SQL запрос:"), statement, error);
    return SaveOutcome::Failed;
}

// One round in one transaction: committed when nothing met another window's work.
SaveOutcome writeRound(const QSqlDatabase &db, const RowSave &save, QList<Conflict> *conflicts)
{
    QSqlQuery control(db);
    if (!control.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        showSqlErrorBox(QStringLiteral("Не смогли начать запись в базу данных:"), QStringLiteral("BEGIN IMMEDIATE"),
                        control.lastError().text());
        return SaveOutcome::Failed;
    }
    QSqlQuery query(db);
    auto runAll = [&](const SqlBatch &batch, QString *failed) {
        for (const SqlStatement &statement : batch) {
            if (!run(query, statement.sql, statement.values, failed))
                return false;
            query.finish();
        }
        return true;
    };
    QString failed;
    auto runSteps = [&](const QList<SaveStep> &steps, QString *reason) {
        for (const SaveStep &step : steps) {
            if (!step(db, &failed, reason))
                return false;
        }
        return true;
    };
    QString reason;
    if (!runSteps(save.firstSteps, &reason))
        return failedStatement(control, failed, reason.isEmpty() ? query.lastError().text() : reason);
    if (!runAll(save.before, &failed))
        return failedStatement(control, failed, query.lastError().text());
    for (int i = 0; i < save.rows.size(); ++i) {
        Met met = Met::Written;
        if (!writeRow(query, save.rows.at(i), &failed, &met))
            return failedStatement(control, failed, query.lastError().text());
        query.finish();
        if (met != Met::Written) {
            Conflict conflict;
            conflict.row = i;
            conflict.met = met;
            conflicts->append(conflict);
        }
    }
    if (!runAll(save.after, &failed))
        return failedStatement(control, failed, query.lastError().text());
    if (!runSteps(save.lastSteps, &reason))
        return failedStatement(control, failed, reason);
    if (!conflicts->isEmpty()) {
        control.exec(QStringLiteral("ROLLBACK"));
        return SaveOutcome::Cancelled; // not yet: the caller asks
    }
    if (!control.exec(QStringLiteral("COMMIT"))) {
        const QString error = control.lastError().text();
        control.exec(QStringLiteral("ROLLBACK"));
        showSqlErrorBox(QStringLiteral("Не смогли сохранить изменения в базе данных:"), QStringLiteral("COMMIT"), error);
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
        const RowChange &row = save.rows.at(conflict.row);
        const QString title = rowTitle(row);
        if (row.optional)
            continue; // dropped without a question
        if (conflict.met == Met::Changed && !currentValues(db, row, &conflict.others))
            conflict.met = Met::Vanished; // gone since
        if (conflict.met == Met::Vanished) {
            if (row.kind == RowChange::Delete)
                continue;
            conflict.lines << (row.wholeRow.isEmpty()
                                   ? QStringLiteral("%1: удалена в другом окне, ваши изменения в ней не сохранить").arg(title)
                                   : QStringLiteral("%1: удалена в другом окне").arg(title));
            continue;
        }
        for (int c = 0; c < row.cells.size(); ++c) {
            const ChangedCell &cell = row.cells.at(c);
            const QVariant &other = conflict.others.at(c);
            if (row.kind == RowChange::Insert) {
                conflict.cells << c;
                conflict.lines << QStringLiteral("%1: добавлена в другом окне, «%2»: там «%3», у вас «%4»")
                                      .arg(title, captionOf(cell), shownValue(other), shownValue(cell.written));
            } else if (row.kind == RowChange::Delete) {
                if (cell.guarded && !sameStoredValue(other, cell.read)) {
                    conflict.cells << c;
                    conflict.lines << QStringLiteral("%1: вы её удалили, а в другом окне изменили «%2»: было «%3», стало «%4»")
                                          .arg(title, captionOf(cell), shownValue(cell.read), shownValue(other));
                }
            } else if (cell.guarded && !sameStoredValue(other, cell.read) && !sameStoredValue(other, cell.written)) {
                conflict.cells << c;
                conflict.lines << QStringLiteral("%1, «%2»: было «%3», в другом окне сохранили «%4», у вас «%5»")
                                      .arg(title, captionOf(cell), shownValue(cell.read), shownValue(other),
                                           shownValue(cell.written));
            }
        }
    }
}

int askUser(const QList<Conflict> &conflicts, QWidget *parent, const QString &what)
{
    QStringList lines;
    for (const Conflict &conflict : conflicts)
        lines += conflict.lines;
    const int all = lines.size();
    if (all > kShownLines) {
        lines = lines.mid(0, kShownLines);
        lines << QStringLiteral("… и ещё %1").arg(all - kShownLines);
    }
    Message message;
    message.kind = PromptKind::Warning;
    message.title = QStringLiteral("Данные изменены в другом окне");
    message.text = QStringLiteral("Пока вы правили %1, эти данные изменили и сохранили в другом окне программы или на "
                                  "другом рабочем месте:\n\n%2")
                       .arg(what.isEmpty() ? QStringLiteral("данные") : what, lines.join(QLatin1Char('\n')));
    message.informative = QStringLiteral("«Сохранить мои» — записать ваши значения поверх сохранённых там.\n"
                                         "«Взять сохранённые» — оставить то, что сохранили в другом окне; ваши правки "
                                         "этих значений отбросить.\n«Отмена» — ничего не записывать и вернуться к правке.");
    message.buttons = AnswerSave | AnswerDiscard | AnswerCancel;
    message.buttonTexts = {{AnswerSave, QStringLiteral("Сохранить мои")},
                           {AnswerDiscard, QStringLiteral("Взять сохранённые")},
                           {AnswerCancel, QStringLiteral("Отмена")}};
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
    for (const Conflict &conflict : conflicts) {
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
        if (row.kind == RowChange::Delete && !keepMine && !conflict.cells.isEmpty()) {
            dropped << conflict.row;
            continue;
        }
        row.cells = cells;
        if (row.kind == RowChange::Update && cells.isEmpty())
            dropped << conflict.row;
    }
    std::sort(dropped.begin(), dropped.end());
    for (int i = dropped.size() - 1; i >= 0; --i)
        next.rows.removeAt(dropped.at(i));
    return next;
}

} // namespace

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

SaveOutcome saveRows(const QString &connection, const RowSave &save, QWidget *parent, const QString &what)
{
    if (save.isEmpty())
        return SaveOutcome::Saved;
    const QSqlDatabase db = QSqlDatabase::database(connection, false);
    RowSave round = save;
    bool tookOthers = false;
    for (int i = 0; i < kRounds; ++i) {
        QList<Conflict> conflicts;
        const SaveOutcome outcome = writeRound(db, round, &conflicts);
        if (conflicts.isEmpty())
            return outcome == SaveOutcome::Saved && tookOthers ? SaveOutcome::TookOthers : outcome;
        describe(db, round, conflicts);
        bool asked = false;
        for (const Conflict &conflict : qAsConst(conflicts))
            asked = asked || !conflict.lines.isEmpty();
        bool keepMine = true;
        if (asked) {
            const int answer = askUser(conflicts, parent, what);
            if (answer != AnswerSave && answer != AnswerDiscard)
                return SaveOutcome::Cancelled;
            keepMine = answer == AnswerSave;
        }
        bool abandoned = false;
        round = nextRound(round, conflicts, keepMine, &tookOthers, &abandoned);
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
