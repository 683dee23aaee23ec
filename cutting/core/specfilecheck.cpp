/*
 * Decides whether a database file can be read as a specification or kept as the working database,
 * answering with an empty string for yes and a Russian phrase for the first problem found. One
 * static list of tables and columns drives the check: problemOf walks it, and tableProblem
 * compares each table with the file and, for a specification, reads its rows too. Both file checks
 * hand problemOf to brv::sqliteFileProblem, which supplies the connection. fileInUseProblem reads
 * no file contents and compares paths with the connections already open.
 */
#include "cutting/core/specfilecheck.h"
#include "common/filestamp.h"

#include "common/sqlitecheck.h"
#include "common/storednumber.h"
#include "cutting/core/cuttingrecords.h"
#include "cutting/core/cuttingsettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextCodec>

#include <cmath>
#include <limits>

namespace cutting {

namespace {

// These share one int with real upper bounds, so they are negative, which no bound is. AnyNumber
// still means a number within int, Text means valid UTF-8, and Unchecked asks only that the column
// exists.
enum : int { AnyNumber = -1, Text = -2, Unchecked = -3 };

struct Column
{
    const char *name;
    const char *caption; // as the table's header names it
    int maximum;         // the largest value a cell holds, or AnyNumber / Text
};

struct Table
{
    const char *name;
    const char *caption; // "листов", "деталей"
    QVector<Column> columns;
};

// The tables of a specification, then those only the working database holds.
const QVector<Table> &tables()
{
    // The order counts: a specification is checked against the first kSpecTables entries only.
    // Names are matched with the file's own columns, so they must stay spelled as they are,
    // "Rigth" included, or files that have such a column would be refused.
    static const QVector<Table> list{
        {"Lists", "листов",
         {{"Nmb", "Номер", Unchecked}, {"Material", "Материал", AnyNumber}, {"X", "X", kMaxCellSize},
          {"Y", "Y", kMaxCellSize}, {"Cnt", "Кол-во", kMaxRowCount}, {"Left", "Подрез слева", kMaxCellSize},
          {"Rigth", "Подрез справа", kMaxCellSize}, {"Top", "Подрез сверху", kMaxCellSize},
          {"Bottom", "Подрез снизу", kMaxCellSize}, {"Description", "Описание", Text}}},
        {"Parts", "деталей",
         {{"Nmb", "Номер", Unchecked}, {"Material", "Материал", AnyNumber}, {"X", "X", kMaxCellSize},
          {"Y", "Y", kMaxCellSize}, {"Cnt", "Кол-во", kMaxRowCount}, {"Rotate", "Вращение", AnyNumber},
          {"Description", "Описание", Text}}},
        {"Rests", "остатков",
         {{"Nmb", "Номер", Unchecked}, {"Material", "Материал", Unchecked}, {"X", "X", Unchecked},
          {"Y", "Y", Unchecked}, {"Cnt", "Кол-во", Unchecked}, {"Left", "Подрез слева", Unchecked},
          {"Rigth", "Подрез справа", Unchecked}, {"Top", "Подрез сверху", Unchecked},
          {"Bottom", "Подрез снизу", Unchecked}, {"Description", "Описание", Unchecked}}},
        {"Settings", "настроек", {{"Nmb", "Номер", Unchecked}, {"Value", "Значение", Unchecked}}},
        {"Materials", "материалов",
         {{"Nmb", "Номер", Unchecked}, {"Name", "Название", Unchecked}, {"Cutwidth", "Ширина реза", Unchecked},
          {"Color", "Цвет", Unchecked}, {"Texture", "Текстура", Unchecked}, {"Cache", "Образец", Unchecked}}},
    };
    return list;
}

// Lists and Parts, the first two entries of tables(). A table inserted before them would change
// what a specification must hold.
const int kSpecTables = 2;

QString damaged() { return brv::damagedDatabaseText(); }

// A stored number as the table would show it: empty cells pass, other values must be finite
// numbers within the column's bounds (sizes, trims and counts are never negative), read as
// the tables and the engine read them.
bool numberFits(const QVariant &value, int maximum)
{
    // AnyNumber admits negatives but nothing outside int: -5 passes, 4294967301 does not. With any
    // other bound the range starts at 0.
    const qint64 minimum = maximum == AnyNumber ? std::numeric_limits<int>::min() : 0;
    const qint64 top = maximum == AnyNumber ? std::numeric_limits<int>::max() : maximum;
    qint64 number = 0;
    const brv::StoredNumber outcome = brv::storedWhole(value, minimum, top, &number);
    return outcome == brv::StoredNumber::Read || outcome == brv::StoredNumber::Empty;
}

// Keeps a message short whatever the cell holds: a blob becomes a fixed phrase, and text longer
// than 40 characters is cut to 40 and an ellipsis.
QString shown(const QVariant &value)
{
    if (value.type() == QVariant::ByteArray)
        return QStringLiteral("(двоичные данные)");
    const QString text = value.toString();
    return text.size() > 40 ? text.left(40) + QStringLiteral("…") : text;
}

QString tableProblem(QSqlDatabase &db, const Table &table, bool checkValues)
{
    // The wanted name is lowered before the lookup, which therefore relies on sqliteColumns giving
    // its names in lower case.
    const QStringList stored = brv::sqliteColumns(db, QString::fromLatin1(table.name));
    for (const Column &column : table.columns) {
        if (!stored.contains(QString::fromLatin1(column.name).toLower()))
            return QStringLiteral("в таблице %1 нет столбца «%2»")
                .arg(QString::fromUtf8(table.caption), QString::fromUtf8(column.caption));
    }
    QSqlQuery query(db);
    // The working database leaves here: its columns were compared above, and its values are not
    // read.
    if (!checkValues)
        return QString();
    // Table names and column names are the program's own constants, never the file's.
    QStringList selected;
    // The cast makes SQLite hand over a description's bytes as stored. Read as text, they would
    // already be decoded and the UTF-8 test below would have nothing left to find. The selection
    // keeps the order of table.columns, so query.value(i) belongs to columns.at(i).
    for (const Column &column : table.columns)
        selected << (column.maximum == Text ? QStringLiteral("CAST(%1 AS BLOB)") : QStringLiteral("%1"))
                        .arg(QLatin1String(column.name));
    if (!query.exec(QStringLiteral("SELECT %1 FROM %2").arg(selected.join(QLatin1Char(',')), QLatin1String(table.name))))
        return damaged();
    QTextCodec *utf8 = QTextCodec::codecForName("UTF-8");
    // The copies of all rows together are bounded too: many rows each within its own bound
    // can still make a job no run could hold.
    const bool sheets = qstrcmp(table.name, "Lists") == 0;
    const qint64 jobBound = sheets ? kMaxJobSheets : kMaxJobParts;
    int countColumn = -1;
    for (int i = 0; i < table.columns.size(); ++i)
        if (qstrcmp(table.columns.at(i).name, "Cnt") == 0)
            countColumn = i;
    // 64 bits, because rows within their own bound can add up past int: 300000 rows of 10000
    // copies make 3000000000.
    qint64 copies = 0;
    int row = 0;
    while (query.next()) {
        ++row;
        for (int i = 0; i < table.columns.size(); ++i) {
            const Column &column = table.columns.at(i);
            const QVariant value = query.value(i);
            QString wrong;
            if (column.maximum == Unchecked) {
                continue;
            } else if (column.maximum == Text) {
                const QByteArray bytes = value.toByteArray();
                // A new state for each cell, so a sequence cut off in one cell cannot run on into
                // the next. invalidChars counts malformed input, remainingChars an unfinished
                // sequence at the end, such as a lone byte D0.
                QTextCodec::ConverterState state;
                utf8->toUnicode(bytes.constData(), bytes.size(), &state);
                if (state.invalidChars > 0 || state.remainingChars > 0)
                    wrong = QStringLiteral("текст записан не в кодировке UTF-8");
            } else if (!numberFits(value, column.maximum)) {
                wrong = column.maximum == AnyNumber
                            ? QStringLiteral("недопустимое значение %1").arg(shown(value))
                            : QStringLiteral("недопустимое значение %1 (допустимо от 0 до %2)")
                                  .arg(shown(value))
                                  .arg(column.maximum);
            }
            if (!wrong.isEmpty())
                return QStringLiteral("в таблице %1, строка %2, столбец «%3»: %4")
                    .arg(QString::fromUtf8(table.caption))
                    .arg(row)
                    .arg(QString::fromUtf8(column.caption), wrong);
        }
        qint64 count = 0;   // within its cell's bounds by now
        // An empty count is not Read and adds nothing to the total.
        if (countColumn >= 0
            && brv::storedWhole(query.value(countColumn), 0, kMaxRowCount, &count) == brv::StoredNumber::Read)
            copies += count;
    }
    // next() returns false at the end of the rows and on a failed read alike. Without this test a
    // table that broke off halfway would pass.
    if (query.lastError().isValid())
        return damaged();
    // Compared after the last row so that the message can give the full total. A total equal to
    // the bound passes.
    if (copies > jobBound)
        return QStringLiteral("в таблице %1 всего %2 шт. (столбец «%3» во всех строках вместе), допустимо не более %4")
            .arg(QString::fromUtf8(table.caption))
            .arg(copies)
            .arg(QStringLiteral("Кол-во"))
            .arg(jobBound);
    return QString();
}

// A specification must hold its two tables, with values the tables can show; the working
// database may lack tables (the program creates them), but those it has must be complete.
QString problemOf(QSqlDatabase &db, bool specification)
{
    const QStringList names = brv::sqliteTables(db);
    const int count = specification ? kSpecTables : tables().size();
    for (int i = 0; i < count; ++i) {
        const Table &table = tables().at(i);
        const bool present = names.contains(QString::fromLatin1(table.name).toLower());
        if (!present && specification)
            return QStringLiteral("в файле нет таблицы %1").arg(QString::fromUtf8(table.caption));
        // The specification flag doubles as checkValues. A table absent from the working database
        // gives no problem here.
        const QString problem = present ? tableProblem(db, table, specification) : QString();
        if (!problem.isEmpty())
            return problem;
    }
    return QString();
}

} // namespace

QString specFileProblem(const QString &path)
{
    // The prefix is added only to a real problem, since an empty answer has to stay empty.
    const QString problem = brv::sqliteFileProblem(path, [](QSqlDatabase &db) { return problemOf(db, true); });
    return problem.isEmpty() ? QString() : QStringLiteral("файл не является спецификацией раскроя: ") + problem;
}

} // namespace cutting

namespace cutting {

QString workDatabaseProblem(const QString &path)
{
    return brv::sqliteFileProblem(path, [](QSqlDatabase &db) { return problemOf(db, false); });
}

} // namespace cutting

namespace cutting {

QString fileInUseProblem(const QString &path, const QString &openSpec)
{
    // Tested before the loop, so it holds without an open connection and even when openSpec names
    // the same file.
    if (brv::sameFile(path, workDatabaseName()))
        return QStringLiteral("это рабочая база данных программы раскроя");
    for (const QString &name : QSqlDatabase::connectionNames()) {
        // The false keeps database() from opening a connection that is closed; looking must not
        // change its state.
        const QSqlDatabase db = QSqlDatabase::database(name, false);
        const QString file = db.databaseName();
        // Connections without a file of their own cannot clash with the path, and the open
        // specification is left for the caller to decide.
        if (!db.isOpen() || file.isEmpty() || file == QLatin1String(":memory:") || brv::sameFile(file, openSpec))
            continue;
        if (brv::sameFile(path, file))
            return QStringLiteral("файл уже открыт программой как база данных");
    }
    return QString();
}

} // namespace cutting
