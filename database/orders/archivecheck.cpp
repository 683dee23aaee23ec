#include "database/orders/archivecheck.h"

#include "common/sqlitecheck.h"
#include "database/data/schemas.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <cmath>

namespace brv {

namespace {

struct Column
{
    QString name;
    QString type; // as declared, in upper case
};

struct Table
{
    QString name;
    QList<Column> columns;
};

// The order tables of the orders schema as this program creates them: read from an empty
// database built in memory from the schema, so that the check follows the schema.
const QList<Table> &orderTables()
{
    static const QList<Table> tables = [] {
        QList<Table> list;
        const QString connection = QStringLiteral("brv-orders-shape");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(QStringLiteral(":memory:"));
            if (db.open()) {
                QSqlQuery query(db);
                for (const SqlStatement &statement : ordersSchema())
                    query.exec(statement.sql);
                // Operators of an archive is never read.
                QStringList names;
                if (query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE "
                                              "'Customer%' ORDER BY name"))) {
                    while (query.next())
                        names << query.value(0).toString();
                }
                for (const QString &name : qAsConst(names)) {
                    Table table{name, {}};
                    query.prepare(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"));
                    query.addBindValue(name);
                    if (query.exec()) {
                        while (query.next())
                            table.columns << Column{query.value(0).toString(), query.value(1).toString().toUpper()};
                    }
                    list << table;
                }
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
        return list;
    }();
    return tables;
}

QString quoted(const QString &identifier)
{
    return QLatin1Char('"') + QString(identifier).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// The first value of a query, or a null string when it gives no row.
QString firstValue(QSqlDatabase &db, const QString &sql, const QString &bound = QString())
{
    QSqlQuery query(db);
    if (!query.prepare(sql))
        return QString();
    if (!bound.isNull())
        query.addBindValue(bound);
    if (!query.exec() || !query.next())
        return QString();
    const QString value = query.value(0).toString();
    return value.isNull() ? QStringLiteral("") : value;
}

bool isKey(const Table &table, const Column &column)
{
    return column.name == QLatin1String("CustomID")
           || (column.name == QLatin1String("CustomNSItemID") && table.name != QLatin1String("Customers"))
           || column.name == QLatin1String("DrwNum");
}

// Runs nothing of the file: views and triggers would run code of the file's author while it
// is read or written, a virtual table needs a module, a computed column computes.
QString activeContentProblem(QSqlDatabase &db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE type IN ('view', 'trigger') OR "
                                   "(type = 'table' AND sql LIKE 'CREATE VIRTUAL%')")))
        return damagedDatabaseText();
    if (query.next()) {
        const QString type = query.value(0).toString();
        const QString what = type == QLatin1String("view")      ? QStringLiteral("представление")
                             : type == QLatin1String("trigger") ? QStringLiteral("триггер")
                                                                : QStringLiteral("виртуальная таблица");
        return QStringLiteral("в базе есть %1 «%2»").arg(what, query.value(1).toString());
    }
    return QString();
}

QString tableProblem(QSqlDatabase &db, const Table &table)
{
    const QString name = quoted(table.name);
    // Declared type and kind of each column of the archive's table (hidden 2 and 3: computed).
    QSqlQuery info(db);
    info.prepare(QStringLiteral("SELECT name, type, hidden FROM pragma_table_xinfo(?)"));
    info.addBindValue(table.name);
    QHash<QString, QPair<QString, int>> found;
    if (info.exec()) {
        while (info.next())
            found.insert(info.value(0).toString().toLower(), {info.value(1).toString().toUpper(), info.value(2).toInt()});
    }
    for (const Column &column : table.columns) {
        const auto it = found.constFind(column.name.toLower());
        if (it == found.constEnd())
            return QStringLiteral("в таблице «%1» нет столбца «%2»").arg(table.name, column.name);
        if (it->second == 2 || it->second == 3)
            return QStringLiteral("в таблице «%1» столбец «%2» вычисляемый").arg(table.name, column.name);
        // Keys are compared with the program's whole numbers: only an integer column holds
        // them as such.
        if (isKey(table, column) && !it->first.contains(QLatin1String("INT")))
            return QStringLiteral("в таблице «%1» столбец «%2» не целого типа").arg(table.name, column.name);
    }
    // Every value within its bound first, whatever its column's type: the checks below and
    // the loading read values whole.
    for (const Column &column : table.columns) {
        const QString col = quoted(column.name);
        const QString tooLong = firstValue(db, QStringLiteral("SELECT 1 FROM %2 WHERE typeof(%1) IN ('text', 'blob') AND "
                                                              "length(%1) > %3 LIMIT 1")
                                                   .arg(col, name)
                                                   .arg(kArchiveTextBound));
        if (!tooLong.isNull())
            return QStringLiteral("в таблице «%1» в столбце «%2» значение длиннее %3 знаков")
                .arg(table.name, column.name)
                .arg(kArchiveTextBound);
    }
    for (const Column &column : table.columns) {
        const QString col = quoted(column.name);
        if (isKey(table, column)) {
            // An order or an item under a key that is no whole number would be counted and
            // never loaded; the keys of the orders and items themselves may not be empty either.
            const bool own = (table.name == QLatin1String("Customers") && column.name == QLatin1String("CustomID"))
                             || (table.name == QLatin1String("CustomerNSItems")
                                 && column.name == QLatin1String("CustomNSItemID"));
            const QString bad = firstValue(db, QStringLiteral("SELECT %1 FROM %2 WHERE typeof(%1) NOT IN "
                                                              "('integer'%3) LIMIT 1")
                                                   .arg(col, name, own ? QString() : QStringLiteral(", 'null'")));
            if (bad.isNull())
                continue;
            if (bad.isEmpty())
                return QStringLiteral("в таблице «%1» не задан ключ «%2»").arg(table.name, column.name);
            return QStringLiteral("в таблице «%1» значение «%2» столбца «%3» не является целым числом")
                .arg(table.name, bad, column.name);
        }
        if (!column.type.contains(QLatin1String("INT")) && !column.type.contains(QLatin1String("REAL")))
            continue;
        QString bad = firstValue(db, QStringLiteral("SELECT %1 FROM %2 WHERE typeof(%1) IN ('integer', 'real') AND "
                                                    "NOT (%1 BETWEEN -%3 AND %3) LIMIT 1")
                                         .arg(col, name, QString::number(kArchiveNumberBound, 'f', 0)));
        if (bad.isNull()) {
            // A number written as text ("NaN", "inf", "1e400") is read as a number by the program.
            QSqlQuery texts(db);
            if (texts.exec(QStringLiteral("SELECT %1 FROM %2 WHERE typeof(%1) = 'text'").arg(col, name))) {
                while (bad.isNull() && texts.next()) {
                    static const QRegularExpression notFinite(QStringLiteral("^[+-]?(nan|inf|infinity)$"),
                                                              QRegularExpression::CaseInsensitiveOption);
                    bool number = false;
                    const QString text = texts.value(0).toString();
                    const double value = text.trimmed().toDouble(&number);
                    if ((number && !(std::fabs(value) <= kArchiveNumberBound)) || notFinite.match(text.trimmed()).hasMatch())
                        bad = text;
                }
            }
        }
        if (!bad.isNull())
            return QStringLiteral("в таблице «%1» в столбце «%2» недопустимое число «%3»").arg(table.name, column.name, bad);
    }
    return QString();
}

QString keysRepeated(QSqlDatabase &db, const QString &table, const QString &key)
{
    const QString bad = firstValue(
        db, QStringLiteral("SELECT %1 FROM %2 GROUP BY %1 HAVING COUNT(*) > 1 LIMIT 1").arg(quoted(key), quoted(table)));
    return bad.isNull() ? QString()
                        : QStringLiteral("в таблице «%1» ключ «%2» встречается больше одного раза").arg(table, bad);
}

} // namespace

QString archiveDatabaseProblem(const QString &file)
{
    return sqliteFileProblem(file, [](QSqlDatabase &db) {
        QString problem = activeContentProblem(db);
        const QStringList present = sqliteTables(db);
        for (const Table &table : orderTables()) {
            if (!problem.isEmpty())
                break;
            if (!present.contains(table.name.toLower()))
                problem = QStringLiteral("в базе нет таблицы «%1»").arg(table.name);
            else
                problem = tableProblem(db, table);
        }
        if (problem.isEmpty())
            problem = keysRepeated(db, QStringLiteral("Customers"), QStringLiteral("CustomID"));
        if (problem.isEmpty())
            problem = keysRepeated(db, QStringLiteral("CustomerNSItems"), QStringLiteral("CustomNSItemID"));
        return problem;
    });
}

} // namespace brv
