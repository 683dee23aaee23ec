#include "cutting/core/specfilecheck.h"

#include "cutting/core/cuttingrecords.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextCodec>

#include <cmath>
#include <limits>

namespace cutting {

namespace {

const char *const kCheckConnection = "cutting-specfile-check";

enum : int { AnyNumber = -1, Text = -2 };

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

const QVector<Table> &tables()
{
    static const QVector<Table> list{
        {"Lists", "листов",
         {{"Material", "Материал", AnyNumber}, {"X", "X", kMaxCellSize}, {"Y", "Y", kMaxCellSize},
          {"Cnt", "Кол-во", kMaxRowCount}, {"Left", "Подрез слева", kMaxCellSize},
          {"Rigth", "Подрез справа", kMaxCellSize}, {"Top", "Подрез сверху", kMaxCellSize},
          {"Bottom", "Подрез снизу", kMaxCellSize}, {"Description", "Описание", Text}}},
        {"Parts", "деталей",
         {{"Material", "Материал", AnyNumber}, {"X", "X", kMaxCellSize}, {"Y", "Y", kMaxCellSize},
          {"Cnt", "Кол-во", kMaxRowCount}, {"Rotate", "Вращение", AnyNumber},
          {"Description", "Описание", Text}}},
    };
    return list;
}

QString damaged() { return QStringLiteral("файл поврежден или не является базой данных"); }

// A stored number as the table would show it: empty cells pass, other values must be finite
// numbers within the column's bounds (sizes, trims and counts are never negative).
bool numberFits(const QVariant &value, int maximum)
{
    if (value.isNull())
        return true;
    double number = 0;
    if (value.type() == QVariant::String) {
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return true;
        bool ok = false;
        number = text.toDouble(&ok);
        if (!ok)
            return false;
    } else if (value.type() == QVariant::LongLong || value.type() == QVariant::Int || value.type() == QVariant::Double) {
        number = value.toDouble();
    } else {
        return false; // a blob where a number belongs
    }
    if (!std::isfinite(number))
        return false;
    if (maximum == AnyNumber)
        return number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
    return number >= 0 && number <= maximum;
}

QString shown(const QVariant &value)
{
    if (value.type() == QVariant::ByteArray)
        return QStringLiteral("(двоичные данные)");
    const QString text = value.toString();
    return text.size() > 40 ? text.left(40) + QStringLiteral("…") : text;
}

QString tableProblem(QSqlDatabase &db, const Table &table)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(QLatin1String(table.name))))
        return damaged();
    QStringList stored;
    while (query.next())
        stored << query.value(1).toString().toLower();
    for (const Column &column : table.columns) {
        if (!stored.contains(QString::fromLatin1(column.name).toLower()))
            return QStringLiteral("в таблице %1 нет столбца «%2»")
                .arg(QString::fromUtf8(table.caption), QString::fromUtf8(column.caption));
    }
    // Table names and column names are the program's own constants, never the file's.
    QStringList selected;
    for (const Column &column : table.columns)
        selected << (column.maximum == Text ? QStringLiteral("CAST(%1 AS BLOB)") : QStringLiteral("%1"))
                        .arg(QLatin1String(column.name));
    if (!query.exec(QStringLiteral("SELECT %1 FROM %2").arg(selected.join(QLatin1Char(',')), QLatin1String(table.name))))
        return damaged();
    QTextCodec *utf8 = QTextCodec::codecForName("UTF-8");
    int row = 0;
    while (query.next()) {
        ++row;
        for (int i = 0; i < table.columns.size(); ++i) {
            const Column &column = table.columns.at(i);
            const QVariant value = query.value(i);
            QString wrong;
            if (column.maximum == Text) {
                const QByteArray bytes = value.toByteArray();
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
    }
    if (query.lastError().isValid())
        return damaged();
    return QString();
}

QString problemOf(QSqlDatabase &db)
{
    QSqlQuery query(db);
    // The whole file is read once: a file cut short or overwritten in the middle is refused
    // here instead of failing half-way through the tables.
    if (!query.exec(QStringLiteral("PRAGMA quick_check")) || !query.next()
        || query.value(0).toString() != QLatin1String("ok"))
        return damaged();
    QStringList names;
    if (!query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")))
        return damaged();
    while (query.next())
        names << query.value(0).toString().toLower();
    for (const Table &table : tables()) {
        if (!names.contains(QString::fromLatin1(table.name).toLower()))
            return QStringLiteral("в файле нет таблицы %1").arg(QString::fromUtf8(table.caption));
    }
    for (const Table &table : tables()) {
        const QString problem = tableProblem(db, table);
        if (!problem.isEmpty())
            return problem;
    }
    return QString();
}

} // namespace

QString specFileProblem(const QString &path)
{
    QString problem;
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return file.errorString();
        // SQLite reads an empty file as an empty database; anything else must carry its header.
        const QByteArray head = file.read(16);
        if (!head.isEmpty() && head != QByteArray("SQLite format 3\0", 16))
            problem = damaged();
    }
    if (problem.isEmpty()) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QLatin1String(kCheckConnection));
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        problem = db.open() ? problemOf(db) : damaged();
        db.close();
    }
    QSqlDatabase::removeDatabase(QLatin1String(kCheckConnection));
    return problem.isEmpty() ? QString() : QStringLiteral("файл не является спецификацией раскроя: ") + problem;
}

} // namespace cutting
