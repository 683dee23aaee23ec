/*
 * Keeps the edits of a table in memory, as a model and a queue of statements, and turns both into
 * a RowSave on request. load() fills the model and appends the trailing row; edited() and
 * deleteSelected() then change model and queue together, so the queue follows the order of the
 * user's actions. changes() reads both without altering them, and clearEdits() drops them after a
 * successful save. Two key sets steer this: an unsaved key has no stored row to look up, while a
 * taken key is written through newKeyValue.
 */
#include "database/app/referencetable.h"
#include "tablekit/windowfit.h"

#include "database/data/keyreferences.h"
#include "tablekit/mymodel.h"
#include "tablekit/rowchanges.h"
#include "tablekit/universaldelegate.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>

#include <limits>
#include <memory>

namespace brv {

// m_model is declared before m_delegate, so it is already set when the delegate's constructor
// receives it; swapping the two members in the class would pass an uninitialised pointer. The
// model has no parent, which is why the destructor deletes it.
ReferenceTable::ReferenceTable(const ReferenceTableSpec &spec, const QString &connection, QObject *parent)
    : QObject(parent), m_spec(spec), m_connection(connection), m_model(new MyModel(nullptr)),
      m_delegate(new UniversalDelegate(m_model))
{
    m_model->columnSet = spec.editableColumns;
    for (auto it = spec.alignment.constBegin(); it != spec.alignment.constEnd(); ++it)
        m_model->columnAlignment.insert(it.key(), it.value());
    for (auto it = spec.editorKinds.constBegin(); it != spec.editorKinds.constEnd(); ++it)
        m_delegate->columnKinds.insert(it.key(), it.value());
    for (auto it = spec.numberRanges.constBegin(); it != spec.numberRanges.constEnd(); ++it)
        m_delegate->columnRanges.insert(it.key(), it.value());
}

ReferenceTable::~ReferenceTable()
{
    m_model->clear();
    delete m_model; // the delegate goes with it
}

namespace {

// The program's own key texts only: anything else matches no row.
QString masterNumber(const QString &masterKey)
{
    // Only a parsed and reprinted number reaches the SQL text: "12" gives 12, while an empty or
    // non-numeric key gives NULL, and a comparison with NULL is not true for any row.
    bool isNumber = false;
    const qlonglong key = masterKey.toLongLong(&isNumber);
    return isNumber ? QString::number(key) : QStringLiteral("NULL");
}

// The list's statement for the master key (a detail list names it as "%1").
QString positionList(const ReferenceTableSpec &spec, const QString &masterKey)
{
    return spec.positionSql.contains(QLatin1String("%1")) ? spec.positionSql.arg(masterNumber(masterKey)) : spec.positionSql;
}

// The index of a key in the result is its place, so the statement must order its rows. An empty
// result can be a list without rows or a failed query; callers have to look at *ok to tell them
// apart.
QStringList listKeys(const QSqlDatabase &db, const QString &sql, bool *ok)
{
    QSqlQuery query(db);
    *ok = query.exec(sql);
    QStringList keys;
    while (*ok && query.next())
        keys << query.value(0).toString();
    return keys;
}

// Moves every place that names a row of the list from the row's place before the save to its
// place after it; a place of a row that is gone, still named, fails the save.
bool movePlaces(const QSqlDatabase &db, const ReferenceTableSpec &spec, const QString &sql, const QStringList &before,
                QString *failed, QString *error)
{
    bool ok = false;
    const QStringList after = listKeys(db, sql, &ok);
    if (!ok) {
        *failed = sql;
        return false;
    }
    // With keys 3, 5, 8 before and 3, 8 after, place 1 (key 5) is gone and place 2 (key 8) moves
    // to 1. Key 3 stays at 0 and needs no entry.
    QHash<int, int> moves;
    QList<int> gone;
    for (int place = 0; place < before.size(); ++place) {
        const int now = after.indexOf(before.at(place));
        if (now < 0)
            gone << place;
        else if (now != place)
            moves.insert(place, now);
    }
    for (const PositionReference &ref : spec.positionReferences) {
        // A database without the table has nothing that names the list's rows.
        QSqlQuery there(db);
        if (!there.exec(QStringLiteral("SELECT 1 FROM %1 LIMIT 0;").arg(ref.table)))
            continue;
        // A copy for each reference, because the entry for the list's end applies only where
        // endFollows is set. In a list that shrinks from three rows to two it adds 3 to 2.
        QHash<int, int> refMoves = moves;
        if (ref.endFollows && before.size() != after.size())
            refMoves.insert(before.size(), after.size());
        QSqlQuery query(db);
        // This check has to come before the UPDATE below: once places have moved, a row that named
        // place 2 may hold 1, and would look like a user of the deleted row that was at 1.
        for (int place : qAsConst(gone)) {
            const QString used = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = %3 LIMIT 1;").arg(ref.table, ref.column).arg(place);
            if (!query.exec(used) || query.next()) {
                *failed = used;
                *error = QStringLiteral("строку списка, удалённую при сохранении, используют %1").arg(ref.description);
                return false;
            }
        }
        if (refMoves.isEmpty())
            continue;
        QStringList cases, places;
        for (auto it = refMoves.constBegin(); it != refMoves.constEnd(); ++it) {
            cases << QStringLiteral("WHEN %1 THEN %2").arg(it.key()).arg(it.value());
            places << QString::number(it.key());
        }
        // One statement moves all places at once. If two rows swap, 0 to 1 and 1 to 0, separate
        // updates would merge them at one place. The WHERE keeps out the places without a WHEN,
        // which the CASE would turn into NULL.
        const QString update = QStringLiteral("UPDATE %1 SET %2 = CASE %2 %3 END WHERE %2 IN (%4);")
                                   .arg(ref.table, ref.column, cases.join(QLatin1Char(' ')), places.join(QLatin1Char(',')));
        if (!query.exec(update)) {
            *failed = update;
            *error = query.lastError().text();
            return false;
        }
    }
    return true;
}

} // namespace

void ReferenceTable::load(const QString &masterKey)
{
    const QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    // Kept for placeUsers(), which needs the same master key to find a row's place in a detail
    // list.
    m_masterKey = masterKey;
    QString sql = m_spec.selectSql;
    if (!m_spec.linkField.isEmpty())
        sql = sql.arg(masterNumber(masterKey)); // a number the program made
    m_model->setQuery(sql, db);
    for (auto it = m_spec.headers.constBegin(); it != m_spec.headers.constEnd(); ++it)
        m_model->setHeaderData(it.key(), Qt::Horizontal, it.value(), Qt::EditRole);
    // The next key is set before the trailing row is appended, and counted again at each load.
    loadNextKey();
    m_model->appendRow();
}

void ReferenceTable::loadNextKey()
{
    // The table's own query reports a failure; the keys other tables name come on top of it.
    m_model->loadNextId(m_spec.nextIdSql(), QSqlDatabase::database(m_connection, false));
    // If the table's largest key is 7 but another table still names 11, the query gives 8 and the
    // free key is 12, so 12 wins. A free key beyond the range of int is left out, as nextId could
    // not hold it.
    const qint64 free = nextFreeKey(m_connection, m_spec.table, m_spec.keyField);
    if (free > m_model->nextId && free <= std::numeric_limits<int>::max())
        m_model->nextId = int(free);
}

QStringList ReferenceTable::usersOfRow(int row) const
{
    const QString key = keyOfRow(row);
    // A row that is not stored yet cannot be named by stored rows, so no query is run for it.
    if (key.isEmpty() || isUnsaved(key))
        return {};
    return keyUsers(m_connection, m_spec.table, key) + placeUsers(key);
}

QStringList ReferenceTable::placeUsers(const QString &key) const
{
    if (m_spec.positionReferences.isEmpty())
        return {};
    const QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    bool ok = false;
    // The place is looked up in the stored list, not in the model: until the save, other tables
    // refer to the stored order, whatever rows were added or removed on screen.
    const int place = listKeys(db, positionList(m_spec, m_masterKey), &ok).indexOf(key);
    if (!ok || place < 0)
        return {};
    QStringList users;
    for (const PositionReference &ref : m_spec.positionReferences) {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?;").arg(ref.nameSql, ref.table, ref.column));
        query.addBindValue(place);
        QStringList names;
        if (query.exec()) {
            while (query.next())
                names << query.value(0).toString();
        }
        if (!names.isEmpty()) {
            // Keeps the message short: of 13 names the first ten are listed, followed by "и ещё
            // 3".
            const int shown = 10;
            QString list = names.mid(0, shown).join(QStringLiteral(", "));
            if (names.size() > shown)
                list += QStringLiteral(" и ещё %1").arg(names.size() - shown);
            users << QStringLiteral("%1: %2").arg(ref.description, list);
        }
    }
    return users;
}

void ReferenceTable::showIn(QTableView *view) const
{
    view->setItemDelegate(m_delegate);
    view->setModel(m_model);
    // Columns are hidden after setModel(), since the header has no sections to hide until it has a
    // model. The view takes ownership of neither model nor delegate, so this table has to outlive
    // its use in the view.
    view->setColumnHidden(0, !m_spec.keyVisible);
    for (int column : m_spec.hiddenColumns)
        view->setColumnHidden(column, true);
    brv::fitColumnsToContents(view);
}

QString ReferenceTable::keyOfRow(int row) const
{
    return m_model->data(m_model->index(row, 0), Qt::EditRole).toString();
}

int ReferenceTable::rowOfKey(const QString &key) const
{
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (keyOfRow(row) == key)
            return row;
    }
    return -1;
}

QVariant ReferenceTable::keyValue(const QString &key, const QString &form) const
{
    // m_takenKeys is asked rather than m_unsavedKeys, because a key stays taken after its new row
    // is deleted again: the queued DELETE must name the same key as the INSERT before it. A key
    // that was not taken is only put into the form, so 12 with "-%1" becomes "-12".
    if (!m_takenKeys.contains(key))
        return form.isEmpty() ? QVariant(key) : QVariant(form.arg(key));
    NewKey taken;
    taken.table = m_spec.table;
    taken.keyField = m_spec.keyField;
    taken.key = key.toLongLong();
    taken.form = form == QLatin1String("%1") ? QString() : form;
    // A key the table shows is one the user may have noted: it moves only when asked.
    taken.shown = m_spec.keyVisible;
    return newKeyValue(taken);
}

SqlStatement ReferenceTable::deleteStatement(const QString &key) const
{
    return SqlStatement(QStringLiteral("DELETE FROM %1 WHERE %2 = ?;").arg(m_spec.table, m_spec.keyField), {keyValue(key)});
}

ReferenceTable::EditEffect ReferenceTable::edited(const QModelIndex &current, const QString &text, QString *key)
{
    const int r = current.row();
    const int n = m_model->rowCount();
    if (!current.isValid() || n == 0)
        return Unchanged;

    // True only for the first character. With n = 4 and r = 3 the row is the trailing one;
    // appendRow() makes n 5, so further typing in row 3 no longer matches and queues no second
    // INSERT.
    if (r == n - 1 && !text.isEmpty()) {
        if (!m_spec.growColumns.isEmpty() && !m_spec.growColumns.contains(current.column()))
            return Unchanged;
        m_model->appendRow();
        const QString newKey = keyOfRow(r);
        // The key has to be in the set before keyValue() is called for the INSERT below, or it
        // would be written as a plain key.
        m_takenKeys.insert(newKey);
        m_queue.append(SqlStatement(QStringLiteral("INSERT INTO %1 (%2) VALUES (?);").arg(m_spec.table, m_spec.keyField),
                                    {keyValue(newKey)}));
        m_unsavedKeys.insert(newKey);
        if (key)
            *key = newKey;
        return RowAdded;
    }

    // Only the row directly above the trailing row can shrink back; emptying a row higher up
    // leaves it in place.
    if (r == n - 2 && text.isEmpty() && m_spec.shrinks) {
        QSet<int> skip = m_spec.emptySkipColumns;
        skip.insert(0);
        QSet<int> skipCurrent = skip;
        skipCurrent.insert(current.column());
        // The current column is skipped because its new text is already known to be empty,
        // whatever the model holds for it. The trailing row is checked too, as it is the one
        // removed here.
        if (m_model->rowHasData(n - 1, skip) || m_model->rowHasData(r, skipCurrent) || !usersOfRow(r).isEmpty())
            return Unchanged;
        const QString oldKey = keyOfRow(r);
        m_queue.append(deleteStatement(oldKey));
        m_unsavedKeys.remove(oldKey);
        m_model->removeLastRow();
        if (key)
            *key = oldKey;
        return RowEmptied;
    }
    return Unchanged;
}

bool ReferenceTable::refusesUsedRows(QTableView *view) const
{
    QItemSelectionModel *selection = view->selectionModel();
    QStringList used;
    // The bound leaves out the trailing row, which has no stored row behind it. Without a
    // selection model the loop does not run and nothing is refused.
    for (int row = 0; selection && row < m_model->rowCount() - 1; ++row) {
        if (!selection->isRowSelected(row, QModelIndex()))
            continue;
        const QStringList users = usersOfRow(row);
        if (!users.isEmpty()) {
            used << QStringLiteral("«%1» (%2)")
                        .arg(m_delegate->cellText(m_model->index(row, m_spec.nameColumn)),
                             users.join(QStringLiteral(", ")));
        }
    }
    if (used.isEmpty())
        return false;
    QMessageBox::warning(view->window(), QStringLiteral("Удаление невозможно"),
                         QStringLiteral("Эти записи используются и не могут быть удалены:\n%1")
                             .arg(used.join(QLatin1Char('\n'))),
                         QMessageBox::Ok);
    return true;
}

QStringList ReferenceTable::deleteSelected(QTableView *view, const std::function<void(const QString &)> &beforeRemove)
{
    if (refusesUsedRows(view))
        return {};

    QItemSelectionModel *selection = view->selectionModel();
    QList<int> rows;
    // Starts above the trailing row, so that row cannot be deleted even when it is selected.
    for (int row = m_model->rowCount() - 2; row >= 0; --row) {
        if (!selection || !selection->isRowSelected(row, QModelIndex()))
            continue;
        // The question appears at the first selected row found, so it is asked once, and not at
        // all when nothing is selected. Up to this point nothing has been changed.
        if (rows.isEmpty()
            && QMessageBox::question(view->window(), QStringLiteral("Подтверждение"),
                                     QStringLiteral("Действительно хотите удалить выделенные строки?"),
                                     QMessageBox::Yes | QMessageBox::No)
                   != QMessageBox::Yes)
            return {};
        rows.append(row);
    }
    if (rows.isEmpty()) {
        QMessageBox::information(view->window(), QStringLiteral("Информация"),
                                 QStringLiteral("Нет выделенных строк для удаления из базы данных."), QMessageBox::Ok);
        return {};
    }

    QStringList keys;
    for (int row : qAsConst(rows)) { // bottom up: removing a row moves only the rows below it
        const QString key = keyOfRow(row);
        // The callback runs while the row is still in the model and before its DELETE is queued,
        // so statements it enqueues, such as those for dependent rows, run ahead of that DELETE.
        if (beforeRemove)
            beforeRemove(key);
        m_queue.append(deleteStatement(key));
        m_unsavedKeys.remove(key);
        m_model->removeRow(row);
        keys.append(key);
    }
    return keys;
}

bool ReferenceTable::hasChanges() const
{
    // The queue counts on its own, since a deleted row leaves no changed cell behind in the model.
    return !m_queue.isEmpty() || m_model->hasChanges(false);
}

RowSave ReferenceTable::changes(const QString &masterKey, const QVariant &link) const
{
    RowSave save;
    save.before = m_queue;
    if (!m_spec.positionReferences.isEmpty() && hasChanges()) {
        // Rows added, removed or put in another order move the places after them: every
        // place others keep moves with its row, in the same transaction.
        const ReferenceTableSpec spec = m_spec;
        const QString sql = positionList(m_spec, masterKey);
        // Carries the list from the first step to the last. The steps run after this method has
        // returned, so they hold the shared pointer and copies of the specification and the SQL,
        // not references to locals.
        auto before = std::make_shared<QStringList>();
        save.firstSteps << [sql, before](const QSqlDatabase &db, QString *failed, QString *) {
            bool ok = false;
            *before = listKeys(db, sql, &ok);
            if (!ok)
                *failed = sql;
            return ok;
        };
        save.lastSteps << [spec, sql, before](const QSqlDatabase &db, QString *failed, QString *error) {
            return movePlaces(db, spec, sql, *before, failed, error);
        };
    }
    if (!m_model->hasChanges(false))
        return save;
    const bool linked = !m_spec.linkField.isEmpty();
    for (int row : m_model->changedRows(false)) {
        const QString name = m_delegate->cellText(m_model->index(row, m_spec.nameColumn));
        RowChange change = modelRowChange(m_model, row, m_spec.table, m_spec.keyField, m_spec.updateFields,
                                          name.isEmpty() ? QString() : QStringLiteral("«%1»").arg(name));
        // An added row has to be found under the key its queued INSERT stores, which may differ
        // from the number shown; keyValue() gives both statements the same value.
        if (!m_model->isReadRow(row))
            change.keyValues = QVariantList{keyValue(keyOfRow(row))};
        // Only added rows get the link; a row that was read already belongs to its master. A link
        // passed by the caller goes ahead of the master key text.
        if (linked && !m_model->isReadRow(row))
            change.cells << ownCell(m_spec.linkField, link.isValid() ? link : QVariant(masterKey));
        if (!change.cells.isEmpty())
            save.rows << change;
    }
    return save;
}

void ReferenceTable::clearEdits()
{
    m_model->editCache.clear();
    m_model->changed = false;
    // Call this only once the save has succeeded: the queue is the only record of pending inserts
    // and deletes.
    m_queue.clear();
    m_unsavedKeys.clear();
    m_takenKeys.clear();
}

void restoreCurrentCell(QTableView *view, const QModelIndex &index)
{
    const QAbstractItemView::EditTriggers triggers = view->editTriggers();
    // With the CurrentChanged trigger set, setCurrentIndex() would open the editor. Only that
    // trigger is taken out, and the view's own set is put back afterwards.
    view->setEditTriggers(triggers & ~QAbstractItemView::CurrentChanged);
    view->setCurrentIndex(index);
    view->setEditTriggers(triggers);
}

void commitOpenEditor(QTableView *view)
{
    // Cell editors are the visible children of the viewport; the view ignores any other widget.
    const auto children = view->viewport()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *editor : children) {
        if (!editor->isVisible())
            continue;
        // Both are protected slots of the view, so they are invoked by name. The commit comes
        // first, because closing the editor does not write its text to the model; NoHint keeps the
        // view from moving on to another cell.
        QMetaObject::invokeMethod(view, "commitData", Q_ARG(QWidget *, editor));
        QMetaObject::invokeMethod(view, "closeEditor", Q_ARG(QWidget *, editor),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    }
}

} // namespace brv
