/*
 * Presents the result of an SQL query as an editable table whose edits stay in memory. data looks
 * in editCache first and in the query second; setData, appendRow and the removals change the
 * cache, not the database, and hasChanges, changedRows, record and readRecord let a caller work
 * out what to store. prefetch loads rows in steps, with bottomRow as the last loaded row and atEnd
 * marking a complete result. colOffsets maps model columns to query columns; origins or queryRows
 * map model rows to query rows. setQuery must precede loadNextId, because it resets nextId.
 */
#include "tablekit/mymodel.h"

#include "database/data/connections.h"
#include "common/errortext.h"
#include "common/storednumber.h"
#include "database/data/program.h"

#include <QMessageBox>
#include <QSize>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlField>

#include <limits>

namespace {
// Step added to the last loaded row: the first fetch asks for row 255, the next for row 510.
const int kBlock = 255;

void showWarning(const QString &text, const QString &sql, const QString &details)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Ошибка"), text, QMessageBox::Ok);
    box.setInformativeText(sql);
    box.setDetailedText(details);
    box.exec();
}
} // namespace

MyModel::MyModel(QObject *parent) : QAbstractTableModel(parent)
{
    // columnSet has two meanings: in the Database program it lists the editable columns, in the
    // others the read-only ones.
    const brv::Program program = brv::currentProgram();
    columnSetIsReadOnly = program != brv::Program::Database;
    alwaysResetOffsets = program != brv::Program::Database;
}

MyModel::~MyModel()
{
    // The reader registered by setQuery captures this, so it must not outlive the model.
    brv::unregisterPendingReader(this);
}

int MyModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : bottomRow + 1;
}

int MyModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : rec.count();
}

QModelIndex MyModel::indexInQuery(const QModelIndex &item) const
{
    const int c = item.column();
    // Inserted columns are not generated and have no query column, so they get an invalid index.
    // For the rest the offset is subtracted: column 2 with offset 1 is query column 1.
    if (c < 0 || c >= rec.count() || !rec.isGenerated(c) || c >= colOffsets.size())
        return QModelIndex();
    return createIndex(item.row(), c - colOffsets[c]);
}

void MyModel::resizeColumnOffsets(int size)
{
    colOffsets.resize(size);
    for (int i = 0; i < size; ++i)
        colOffsets[i] = 0;
}

bool MyModel::columnEditable(int column) const
{
    return columnSetIsReadOnly ? !columnSet.contains(column) : columnSet.contains(column);
}

QVariant MyModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const QModelIndex key = cell(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        if (role == Qt::DisplayRole && columnTexts.contains(index.column()))
            return columnTexts.value(index.column());
        // The cache must be asked before the query: after removeRow the shifted rows no longer
        // stand at their query row, and they read correctly only because they were cached in full.
        const auto cached = editCache.constFind(key);
        if (cached != editCache.constEnd())
            return cached.value();
        const QModelIndex inQuery = indexInQuery(index);
        if (!inQuery.isValid())
            return QVariant();
        QSqlQuery &q = const_cast<QSqlQuery &>(query);
        if (!q.seek(inQuery.row())) {
            error = q.lastError();
            return QVariant();
        }
        return q.value(inQuery.column());
    }
    case Qt::TextAlignmentRole: {
        const int code = columnAlignment.value(index.column(), 0);
        if (code == 1)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (code != 0)
            return int(Qt::AlignHCenter | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    case Qt::SizeHintRole: {
        const auto width = columnWidths.constFind(index.column());
        if (width != columnWidths.constEnd())
            return QSize(width.value(), -1);
        return QVariant();
    }
    default:
        return QVariant();
    }
}

bool MyModel::setData(const QModelIndex &index, const QVariant &value, int)
{
    // The database program ignores columns outside the editable set; the other programs
    // store any column.
    if (!columnSetIsReadOnly && !columnSet.contains(index.column()))
        return true;
    // Values are cached as text. An unchanged one is not stored, because hasChanges takes any
    // cached cell within its row limit as an edit.
    const QString text = value.toString();
    if (text == data(index, Qt::EditRole).toString())
        return true;
    editCache.insert(cell(index.row(), index.column()), text);
    return true;
}

Qt::ItemFlags MyModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (columnEditable(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant MyModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        const QHash<int, QVariant> stored = headers.value(section);
        QVariant value = stored.value(role);
        // Lookup order: the role's own value, the EditRole value for display, the field name, then
        // the base class.
        if (role == Qt::DisplayRole && !value.isValid())
            value = stored.value(Qt::EditRole);
        if (value.isValid())
            return value;
        if (role == Qt::DisplayRole && section >= 0 && section < rec.count())
            return rec.fieldName(section);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool MyModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return false;
    if (headers.size() <= section)
        headers.resize(qMax(section + 1, 16));
    headers[section][role] = value;
    return true;
}

bool MyModel::insertColumns(int column, int count, const QModelIndex &parent)
{
    if (count <= 0 || parent.isValid() || column < 0 || column > rec.count())
        return false;
    beginInsertColumns(parent, column, column + count - 1);
    for (int c = 0; c < count; ++c) {
        QSqlField field;
        field.setReadOnly(true);
        field.setGenerated(false);
        rec.insert(column, field);
        // With offsets 0, 0, 0 a column inserted at 1 gives 0, 0, 1, 1, so model columns 2 and 3
        // read query columns 1 and 2.
        while (colOffsets.size() < rec.count())
            colOffsets.append(colOffsets.isEmpty() ? 0 : colOffsets[colOffsets.size() - 1]);
        for (int i = column + 1; i < colOffsets.size(); ++i)
            ++colOffsets[i];
    }
    endInsertColumns();
    return true;
}

bool MyModel::removeColumns(int column, int count, const QModelIndex &parent)
{
    if (count <= 0 || parent.isValid() || column < 0 || column >= rec.count())
        return false;
    beginRemoveColumns(parent, column, column + count - 1);
    for (int i = 0; i < count; ++i)
        rec.remove(column);
    // The removed columns' own offsets go with them; every later column then stands count
    // places further left of its query column.
    const int removable = qBound(0, colOffsets.size() - column, count);
    for (int i = column; i + removable < colOffsets.size(); ++i)
        colOffsets[i] = colOffsets[i + removable];
    colOffsets.resize(colOffsets.size() - removable);
    // Offsets may go negative: removing column 1 of four query columns leaves 0, -1, -1, and model
    // column 1 reads query column 1 + 1 = 2.
    for (int i = column; i < colOffsets.size(); ++i)
        colOffsets[i] -= count;
    endRemoveColumns();
    return true;
}

void MyModel::prefetch(int limit)
{
    // bottomColumn is -1 until setQuery has an active query, so a view asking for rows during the
    // reset gets none.
    if (atEnd || limit <= bottomRow || bottomColumn == -1)
        return;
    int newBottom;
    if (query.seek(limit)) {
        newBottom = limit;
    } else {
        // The target lies past the end, so the last row is found by stepping on from the last
        // known one. With 300 rows, loaded up to 255 and asked for 510, next() runs to 299 and
        // rows 256 to 299 are added.
        int i = qMax(bottomRow, 0);
        if (query.seek(i)) {
            while (query.next())
                ++i;
            newBottom = i;
        } else {
            newBottom = -1;
        }
        atEnd = true;
    }
    if (newBottom >= 0 && newBottom > bottomRow) {
        beginInsertRows(QModelIndex(), bottomRow + 1, newBottom);
        bottomRow = newBottom;
        endInsertRows();
    } else {
        bottomRow = newBottom;
    }
}

void MyModel::fetchMore(const QModelIndex &parent)
{
    if (!parent.isValid())
        prefetch(qMax(bottomRow, 0) + kBlock);
}

bool MyModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && !atEnd;
}

void MyModel::setQuery(const QString &sql, const QSqlDatabase &db)
{
    beginResetModel();
    nextId = 0;
    changed = false;
    origins.clear();
    originsKept = false;
    rereadRows.clear();
    queryRows = -1;
    query = QSqlQuery(sql, db);
    if (query.lastError().isValid()) {
        showWarning(brv::sqlFailureText(QStringLiteral("Не смогли выполнить SQL запрос для отображения таблицы:"),
                                        query.lastError().text()),
                    sql, brv::sqlFailureDetails(query.lastError().text()));
    }
    rec = query.record();
    if (alwaysResetOffsets || colOffsets.size() != rec.count())
        resizeColumnOffsets(rec.count());
    bottomRow = -1;
    bottomColumn = -1;
    error = QSqlError();
    atEnd = false;
    endResetModel();

    if (!query.isActive()) {
        atEnd = true;
        error = query.lastError();
        return;
    }
    // A statement left reading would keep its connection from detaching a database.
    brv::registerPendingReader(this, db.connectionName(), [this] {
        while (canFetchMore(QModelIndex()))
            fetchMore(QModelIndex());
    });
    bottomColumn = rec.count() - 1;
    // Where the driver knows the size of the result, all rows are announced at once and the fetch
    // below does nothing.
    if (query.driver() && query.driver()->hasFeature(QSqlDriver::QuerySize) && query.size() > 0) {
        beginInsertRows(QModelIndex(), 0, query.size() - 1);
        bottomRow = query.size() - 1;
        endInsertRows();
        atEnd = true;
    }
    fetchMore(QModelIndex());
}

void MyModel::loadNextId(const QString &sql, const QSqlDatabase &db)
{
    QSqlQuery q(sql, db);
    if (q.lastError().isValid()) {
        showWarning(QStringLiteral("Не удалось определить первичный ключ по запросу:"), sql,
                    QStringLiteral("Описание ошибки:\n\n%1").arg(brv::russianErrorText(q.lastError())));
        return;
    }
    if (!q.next())
        return;
    // MAX(key)+1 of an empty table is NULL: the first row takes 1 then (appendRow).
    qint64 next = 0;
    const brv::StoredNumber read =
        brv::storedWhole(q.value(0), 1, std::numeric_limits<qint64>::max(), &next, brv::Fractions::Refused);
    // nextId changes only on a successful read; an empty value passes silently, and other results
    // are reported.
    if (read == brv::StoredNumber::Read)
        nextId = next;
    else if (read != brv::StoredNumber::Empty)
        showWarning(QStringLiteral("Не удалось определить первичный ключ по запросу:"), sql,
                    brv::storedNumberProblem(q.value(0), read, QStringLiteral("1"),
                                             QString::number(std::numeric_limits<qint64>::max())));
}

void MyModel::clear()
{
    brv::unregisterPendingReader(this);
    error = QSqlError();
    atEnd = true;
    // Replacing the query releases its cursor. QSqlQuery::clear() is not used: it asks the
    // driver for a new result, and the driver is gone once the connection was removed, which
    // may happen before a dialog deleted later clears its model.
    query = QSqlQuery();
    rec.clear();
    colOffsets.clear();
    origins.clear();
    originsKept = false;
    rereadRows.clear();
    queryRows = -1;
    bottomRow = -1;
    bottomColumn = -1;
}

void MyModel::appendRow()
{
    // All query rows must be in first: the new row takes the index after the last one, which a
    // later fetch would otherwise also use.
    while (canFetchMore(QModelIndex()))
        fetchMore(QModelIndex());
    const int n = rowCount();
    // Marks the row as appended, so that queryRowOf gives -1 for it: by its own entry once origins
    // is kept, before that by noting where the appended rows begin.
    if (originsKept)
        origins.append(-1);
    else if (queryRows < 0)
        queryRows = n;
    beginInsertRows(QModelIndex(), n, n);
    bottomRow = n;
    bottomColumn = rec.count() - 1;
    endInsertRows();

    // Keys given out here live only in the cache, so the largest cached one counts beside nextId.
    // With nextId 8 and no cached key the first new row gets 8 and the second 9; with nextId 0 the
    // first gets 1. Cached rows from n on are left by removals and are skipped.
    qint64 largest = 0;
    for (auto it = editCache.constBegin(); it != editCache.constEnd(); ++it) {
        if (it.key().column() == 0 && it.key().row() >= 0 && it.key().row() < n)
            largest = qMax(largest, it.value().toLongLong());
    }
    const qint64 key = largest + 1 > nextId ? largest + 1 : nextId;
    editCache.insert(cell(n, 0), QString::number(key));
}

void MyModel::removeRow(const int &row)
{
    if (row < 0 || row >= rowCount())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    const int count = rowCount();
    const int fields = rec.count();
    // The first removal breaks the simple row numbering, so each row's query row is written down:
    // removing row 1 of 0, 1, 2, 3 leaves 0, 2, 3.
    if (!originsKept) {
        origins.reserve(count);
        for (int i = 0; i < count; ++i)
            origins.append(queryRowOf(i));
        originsKept = true;
    }
    origins.remove(row);
    bool moved = false;
    // Copies each later row one place up; ascending order reads a row before it is overwritten.
    for (int i = row; i < count - 1; ++i) {
        for (int j = 0; j < fields; ++j)
            editCache.insert(cell(i, j), data(cell(i + 1, j), Qt::EditRole).toString());
        moved = true;
    }
    if (moved) {
        // The vacated slot would otherwise show its old values when appendRow uses it again.
        // Column 0 is left out because appendRow writes a new key there.
        for (int j = 1; j < fields; ++j)
            editCache.insert(cell(count - 1, j), QString());
    }
    bottomRow = count - 2;
    endRemoveRows();
    changed = true;
}

void MyModel::removeLastRow()
{
    const int last = rowCount() - 1;
    if (last < 0)
        return;
    beginRemoveRows(QModelIndex(), last, last);
    if (originsKept)
        origins.resize(last);
    for (int j = 1; j < rec.count(); ++j)
        editCache.insert(cell(last, j), QString());
    bottomRow = last - 1;
    endRemoveRows();
    changed = true;
}

bool MyModel::hasChanges(const bool &includeLastRow) const
{
    if (changed)
        return true;
    // Without the last row, a table of 6 rows is checked for rows 0 to 4. Cached cells past the
    // end, left by removals, do not count.
    const int limit = includeLastRow ? rowCount() : rowCount() - 1;
    for (auto it = editCache.constBegin(); it != editCache.constEnd(); ++it) {
        if (it.key().row() < limit)
            return true;
    }
    return false;
}

ChangedRows MyModel::changedRows(const bool &includeLastRow) const
{
    const int limit = includeLastRow ? rowCount() : rowCount() - 1;
    ChangedRows rows;
    QSet<int> seen;
    for (auto it = editCache.constBegin(); it != editCache.constEnd(); ++it) {
        const int r = it.key().row();
        if (r < limit && !seen.contains(r)) {
            seen.insert(r);
            rows.append(r);
        }
    }
    return rows;
}

QSqlRecord MyModel::record(int row) const
{
    QSqlRecord result = rec;
    for (int c = 0; c < result.count(); ++c)
        result.setValue(c, data(cell(row, c), Qt::EditRole));
    return result;
}

int MyModel::queryRowOf(int row) const
{
    if (row < 0)
        return -1;
    if (originsKept)
        return origins.value(row, -1);
    // With queryRows 5, rows 0 to 4 are their own query rows and row 5 gives -1; while queryRows
    // is negative nothing has been appended.
    return queryRows >= 0 && row >= queryRows ? -1 : row;
}

// Makes the given stored values the row's new baseline: matched by field name, they go both to the
// cache, which data shows, and to rereadRows, which readRecord prefers over the query. Appended
// rows have no query row and are left alone.
void MyModel::takeStoredRow(int row, const QSqlRecord &stored)
{
    const int source = queryRowOf(row);
    if (source < 0)
        return;
    QSqlRecord read = readRecord(row);
    for (int c = 0; c < read.count(); ++c) {
        const int field = stored.indexOf(read.fieldName(c));
        if (field < 0)
            continue;
        read.setValue(c, stored.value(field));
        editCache.insert(cell(row, c), stored.value(field).toString());
    }
    rereadRows.insert(source, read);
    const QModelIndex first = cell(row, 0);
    emit dataChanged(first, cell(row, qMax(0, rec.count() - 1)));
}

// Gives the row as read, without the edits that record includes. An appended row yields invalid
// values throughout.
QSqlRecord MyModel::readRecord(int row) const
{
    const int source = queryRowOf(row);
    if (rereadRows.contains(source))
        return rereadRows.value(source);
    QSqlRecord result = rec;
    QSqlQuery &q = const_cast<QSqlQuery &>(query);
    const bool there = source >= 0 && q.seek(source);
    for (int c = 0; c < result.count(); ++c) {
        const QModelIndex inQuery = indexInQuery(createIndex(row, c));
        result.setValue(c, there && inQuery.isValid() ? q.value(inQuery.column()) : QVariant());
    }
    return result;
}

bool MyModel::rowHasData(const int &row, const QSet<int> &skipColumns) const
{
    // A key given by appendRow counts as data, so a new row looks filled unless column 0 is in
    // skipColumns.
    for (int c = 0; c < columnCount(); ++c) {
        if (!skipColumns.contains(c) && !data(cell(row, c), Qt::EditRole).toString().isEmpty())
            return true;
    }
    return false;
}

void MyModel::expandColumnWidth(const int &column, const int &width)
{
    // Widths only grow: 80 followed by 60 stays 80.
    if (width > columnWidths.value(column, 0))
        columnWidths.insert(column, width);
}
