#include "database/app/referencetable.h"

#include "database/data/keyreferences.h"
#include "tablekit/mymodel.h"
#include "tablekit/universaldelegate.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QTableView>

#include <limits>

namespace brv {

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

void ReferenceTable::load(const QString &masterKey)
{
    const QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QString sql = m_spec.selectSql;
    if (!m_spec.linkField.isEmpty()) {
        // The master key is a number the program made; anything else matches no row.
        bool isNumber = false;
        const qlonglong key = masterKey.toLongLong(&isNumber);
        sql = sql.arg(isNumber ? QString::number(key) : QStringLiteral("NULL"));
    }
    m_model->setQuery(sql, db);
    for (auto it = m_spec.headers.constBegin(); it != m_spec.headers.constEnd(); ++it)
        m_model->setHeaderData(it.key(), Qt::Horizontal, it.value(), Qt::EditRole);
    loadNextKey();
    m_model->appendRow();
}

void ReferenceTable::loadNextKey()
{
    // The table's own query reports a failure; the keys other tables name come on top of it.
    m_model->loadNextId(m_spec.nextIdSql(), QSqlDatabase::database(m_connection, false));
    const qint64 free = nextFreeKey(m_connection, m_spec.table, m_spec.keyField);
    if (free > m_model->nextId && free <= std::numeric_limits<int>::max())
        m_model->nextId = int(free);
}

QStringList ReferenceTable::usersOfRow(int row) const
{
    const QString key = keyOfRow(row);
    if (key.isEmpty() || isUnsaved(key))
        return {};
    return keyUsers(m_connection, m_spec.table, key);
}

void ReferenceTable::showIn(QTableView *view) const
{
    view->setItemDelegate(m_delegate);
    view->setModel(m_model);
    view->setColumnHidden(0, !m_spec.keyVisible);
    for (int column : m_spec.hiddenColumns)
        view->setColumnHidden(column, true);
    view->resizeColumnsToContents();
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

SqlStatement ReferenceTable::deleteStatement(const QString &key) const
{
    return SqlStatement(QStringLiteral("DELETE FROM %1 WHERE %2 = ?;").arg(m_spec.table, m_spec.keyField), {key});
}

ReferenceTable::EditEffect ReferenceTable::edited(const QModelIndex &current, const QString &text, QString *key)
{
    const int r = current.row();
    const int n = m_model->rowCount();
    if (!current.isValid() || n == 0)
        return Unchanged;

    if (r == n - 1 && !text.isEmpty()) {
        if (!m_spec.growColumns.isEmpty() && !m_spec.growColumns.contains(current.column()))
            return Unchanged;
        m_model->appendRow();
        const QString newKey = keyOfRow(r);
        m_queue.append(SqlStatement(QStringLiteral("INSERT INTO %1 (%2) VALUES (?);").arg(m_spec.table, m_spec.keyField),
                                    {newKey}));
        m_unsavedKeys.insert(newKey);
        if (key)
            *key = newKey;
        return RowAdded;
    }

    if (r == n - 2 && text.isEmpty() && m_spec.shrinks) {
        QSet<int> skip = m_spec.emptySkipColumns;
        skip.insert(0);
        QSet<int> skipCurrent = skip;
        skipCurrent.insert(current.column());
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
    for (int row = m_model->rowCount() - 2; row >= 0; --row) {
        if (!selection || !selection->isRowSelected(row, QModelIndex()))
            continue;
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
    return !m_queue.isEmpty() || m_model->hasChanges(false);
}

SqlBatch ReferenceTable::statements(const QString &masterKey) const
{
    SqlBatch batch = m_queue;
    if (!m_model->hasChanges(false))
        return batch;

    QStringList assignments;
    for (const QString &field : m_spec.updateFields)
        assignments << field + QStringLiteral(" = ?");
    const bool linked = !m_spec.linkField.isEmpty();
    if (linked)
        assignments << m_spec.linkField + QStringLiteral(" = ?");
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?;")
                            .arg(m_spec.table, assignments.join(QStringLiteral(", ")), m_spec.keyField);

    for (int row : m_model->changedRows(false)) {
        const QSqlRecord record = m_model->record(row);
        QVariantList values;
        for (const QString &field : m_spec.updateFields)
            values << record.value(field).toString();
        if (linked)
            values << masterKey;
        values << record.value(0).toString();
        batch.append(SqlStatement(sql, values));
    }
    return batch;
}

void ReferenceTable::clearEdits()
{
    m_model->editCache.clear();
    m_model->changed = false;
    m_queue.clear();
    m_unsavedKeys.clear();
}

void restoreCurrentCell(QTableView *view, const QModelIndex &index)
{
    const QAbstractItemView::EditTriggers triggers = view->editTriggers();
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
        QMetaObject::invokeMethod(view, "commitData", Q_ARG(QWidget *, editor));
        QMetaObject::invokeMethod(view, "closeEditor", Q_ARG(QWidget *, editor),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    }
}

} // namespace brv
