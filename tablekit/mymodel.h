#pragma once
#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVarLengthArray>
#include <QVector>

class QSqlDatabase;

// The rows a model holds edits for. The editor's forms keep them as a set, the other
// programs as a list; the result converts to either.
class ChangedRows : public QList<int>
{
public:
    using QList<int>::QList;
    operator QSet<int>() const { return QSet<int>(begin(), end()); }
};

// Editable model over one SELECT. Rows are read lazily in blocks of 255; every edited,
// appended or moved cell is kept as text in editCache. The model never writes to the
// database: its form reads the changes back and writes them in one batch.
class MyModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit MyModel(QObject *parent = nullptr);
    ~MyModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role = Qt::EditRole) override;
    bool insertColumns(int column, int count, const QModelIndex &parent = QModelIndex()) override;
    bool removeColumns(int column, int count, const QModelIndex &parent = QModelIndex()) override;
    void fetchMore(const QModelIndex &parent) override;
    bool canFetchMore(const QModelIndex &parent) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    void setQuery(const QString &sql, const QSqlDatabase &db);
    void loadNextId(const QString &sql, const QSqlDatabase &db);
    void clear();

    void appendRow();
    void removeRow(const int &row);
    void removeLastRow();
    bool hasChanges(const bool &includeLastRow) const;
    ChangedRows changedRows(const bool &includeLastRow) const;
    QSqlRecord record(int row) const;
    // The row as the query read it: the stored values, before any edit, of the row the model
    // shows at `row` (a row moved up by removeRow keeps its own); every value null for a row
    // the model added (appendRow).
    QSqlRecord readRecord(int row) const;
    // Whether the row shown at `row` is one the query read (not one added here).
    bool isReadRow(int row) const { return queryRowOf(row) >= 0; }
    // The row as read again from the database (by name, the fields of the select): it shows
    // and counts as read those values, so that they are no edit to write back.
    void takeStoredRow(int row, const QSqlRecord &stored);
    bool rowHasData(const int &row, const QSet<int> &skipColumns) const;
    void expandColumnWidth(const int &column, const int &width);

    QSqlError lastError() const { return error; }

    QHash<QModelIndex, QString> editCache;
    // In the database program the editable columns; in the editor and the cutting
    // program the read-only ones (see columnSetIsReadOnly).
    QSet<int> columnSet;
    QHash<int, QString> columnTexts;
    QHash<int, int> columnAlignment; // 1 right, other non-zero centred, 0 left
    QHash<int, int> columnWidths;
    qint64 nextId = 0; // keys are 64-bit in SQLite: a larger one must not wrap onto a small one
    bool changed = false;

    // The price guides name the same members so.
    QSet<int> &editableColumns = columnSet;
    QHash<int, int> &columnAlignments = columnAlignment;
    bool &rowsRemoved = changed;

    // How this model reads columnSet and reloads; taken from the program at construction.
    bool columnSetIsReadOnly = false;
    bool alwaysResetOffsets = false;

private:
    int queryRowOf(int row) const;
    void prefetch(int limit);
    QModelIndex indexInQuery(const QModelIndex &item) const;
    void resizeColumnOffsets(int size);
    bool columnEditable(int column) const;
    QModelIndex cell(int row, int column) const { return createIndex(row, column); }

    QSqlQuery query;
    mutable QSqlError error;
    int bottomRow = -1;
    int bottomColumn = -1;
    QSqlRecord rec;
    bool atEnd = false;
    QVector<QHash<int, QVariant>> headers;
    QVarLengthArray<int, 56> colOffsets;
    // Which query row each shown row is, kept once a row was removed (before: the shown row
    // itself); -1 for rows the model added.
    QVector<int> origins;
    bool originsKept = false;
    QHash<int, QSqlRecord> rereadRows; // by query row
    int queryRows = -1; // the rows the query had when the first row was added; -1: none added yet
};
