#include "database/orders/archivecheck.h"
#include "common/storednumber.h"

#include "common/sqlitecheck.h"
#include "database/data/orderfields.h"
#include "database/data/schemas.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>

namespace brv {

namespace {

using Column = OrderSchemaColumn;
using Table = OrderSchemaTable;

const QList<Table> &orderTables()
{
    return orderSchemaTables();
}

QString quoted(const QString &identifier)
{
    return QLatin1Char('"') + QString(identifier).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// The first row of a query: its first value (a null string when the query gives no row, an
// empty one for a null value) and, when it selects one, the order key in its second column.
struct Found
{
    QString value;
    qint64 order = 0;
};

Found firstRow(QSqlDatabase &db, const QString &sql, const QString &bound = QString())
{
    Found found;
    QSqlQuery query(db);
    if (!query.prepare(sql))
        return found;
    if (!bound.isNull())
        query.addBindValue(bound);
    if (!query.exec() || !query.next())
        return found;
    const QString value = query.value(0).toString();
    found.value = value.isNull() ? QStringLiteral("") : value;
    if (query.record().count() > 1)
        found.order = brv::StoredRow(query, "Customers").wholeLong(1, brv::kLeastLong, brv::kMostLong);
    return found;
}

QString firstValue(QSqlDatabase &db, const QString &sql, const QString &bound = QString())
{
    return firstRow(db, sql, bound).value;
}

// The start of a value for a message: a long text is named by its first characters.
QString shownValue(const QString &value)
{
    const int most = 40;
    return value.size() <= most ? value : value.left(most) + QStringLiteral("…");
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

// A value of the column longer than its bound. A text is counted as the bound counts it:
// the line fields' bound in UTF-16 units, as Qt counts them (a character outside the BMP
// takes two), an attribute's in characters. SQLite's length() counts characters only up to
// a NUL, so the bytes are weighed too: a text of more than three bytes a unit (four a
// character) is longer whatever it holds; one of more bytes than the bound is read and counted.
Found tooLongText(QSqlDatabase &db, const QString &name, const QString &col, qint64 bound, bool units)
{
    const QString over = QStringLiteral("SELECT %1, CustomID FROM %2 WHERE (typeof(%1) = 'text' AND (length(%1) > %3 OR "
                                        "length(CAST(%1 AS BLOB)) > %4)) OR (typeof(%1) = 'blob' AND length(%1) > %3) "
                                        "LIMIT 1");
    Found found = firstRow(db, over.arg(col, name).arg(bound).arg(bound * (units ? 3 : 4)));
    if (!found.value.isNull() || !units)
        return found;
    QSqlQuery texts(db);
    if (texts.exec(QStringLiteral("SELECT %1, CustomID FROM %2 WHERE typeof(%1) = 'text' AND length(CAST(%1 AS BLOB)) > %3")
                       .arg(col, name)
                       .arg(bound))) {
        while (texts.next()) {
            const QString text = texts.value(0).toString();
            if (text.size() > bound)
                return {text, brv::StoredRow(texts, name).wholeLong(1, brv::kLeastLong, brv::kMostLong)};
        }
    }
    return {};
}

QString tableProblem(QSqlDatabase &db, const Table &table, qint64 *order)
{
    const QString name = quoted(table.name);
    // Declared type and kind of each column of the archive's table (hidden 2 and 3: computed).
    QSqlQuery info(db);
    info.prepare(QStringLiteral("SELECT name, type, hidden FROM pragma_table_xinfo(?)"));
    info.addBindValue(table.name);
    QHash<QString, QPair<QString, int>> found;
    if (info.exec()) {
        while (info.next())
            found.insert(info.value(0).toString().toLower(),
                         {info.value(1).toString().toUpper(), brv::StoredRow(info, "pragma_table_xinfo").whole(2, brv::kLeastInt, brv::kMostInt)});
    }
    // An archive made before a header column was added lacks it: its orders take the
    // column's default as they are loaded.
    QList<Column> columns;
    for (const Column &column : table.columns) {
        const auto it = found.constFind(column.name.toLower());
        if (it == found.constEnd()) {
            if (table.name == QLatin1String("Customers") && headerColumnAddedLater(column.name))
                continue;
            return QStringLiteral("в таблице «%1» нет столбца «%2»").arg(table.name, column.name);
        }
        columns << column;
        if (it->second == 2 || it->second == 3)
            return QStringLiteral("в таблице «%1» столбец «%2» вычисляемый").arg(table.name, column.name);
        // Keys are compared with the program's whole numbers: only an integer column holds
        // them as such.
        if (isKey(table, column) && !it->first.contains(QLatin1String("INT")))
            return QStringLiteral("в таблице «%1» столбец «%2» не целого типа").arg(table.name, column.name);
    }
    // Every value within its bound first, whatever its column's type: the checks below and
    // the loading read values whole.
    for (const Column &column : qAsConst(columns)) {
        const qint64 bound = archiveTextBound(table.name, column.name);
        const Found tooLong = tooLongText(db, name, quoted(column.name), bound, bound == kArchiveTextBound);
        if (!tooLong.value.isNull()) {
            *order = tooLong.order;
            return QStringLiteral("в таблице «%1» в столбце «%2» значение «%3» длиннее %4 знаков")
                .arg(table.name, column.name, shownValue(tooLong.value))
                .arg(bound);
        }
    }
    for (const Column &column : qAsConst(columns)) {
        const QString col = quoted(column.name);
        if (isKey(table, column)) {
            // An order or an item under a key that is no whole number would be counted and
            // never loaded; the keys of the orders and items themselves may not be empty either.
            const bool own = (table.name == QLatin1String("Customers") && column.name == QLatin1String("CustomID"))
                             || (table.name == QLatin1String("CustomerNSItems")
                                 && column.name == QLatin1String("CustomNSItemID"));
            const Found bad = firstRow(db, QStringLiteral("SELECT %1, CustomID FROM %2 WHERE typeof(%1) NOT IN "
                                                          "('integer'%3) LIMIT 1")
                                               .arg(col, name, own ? QString() : QStringLiteral(", 'null'")));
            if (bad.value.isNull())
                continue;
            *order = bad.order;
            if (bad.value.isEmpty())
                return QStringLiteral("в таблице «%1» не задан ключ «%2»").arg(table.name, column.name);
            return QStringLiteral("в таблице «%1» значение «%2» столбца «%3» не является целым числом")
                .arg(table.name, shownValue(bad.value), column.name);
        }
        if (!column.type.contains(QLatin1String("INT")) && !column.type.contains(QLatin1String("REAL")))
            continue;
        // SQLite keeps an infinity as a number (a NaN never); any finite number is one a
        // form may have stored.
        Found bad = firstRow(db, QStringLiteral("SELECT %1, CustomID FROM %2 WHERE typeof(%1) = 'real' AND "
                                                "%1 IN (9e999, -9e999) LIMIT 1")
                                     .arg(col, name));
        if (bad.value.isNull()) {
            // A number written as text ("NaN", "inf", "1e400") is read as a number by the program.
            QSqlQuery texts(db);
            if (texts.exec(QStringLiteral("SELECT %1, CustomID FROM %2 WHERE typeof(%1) = 'text'").arg(col, name))) {
                while (bad.value.isNull() && texts.next()) {
                    static const QRegularExpression notFinite(QStringLiteral("^[+-]?(nan|inf|infinity)$"),
                                                              QRegularExpression::CaseInsensitiveOption);
                    bool number = false;
                    const QString text = texts.value(0).toString();
                    const double value = text.trimmed().toDouble(&number);
                    if (((number || std::isinf(value)) && !std::isfinite(value)) || notFinite.match(text.trimmed()).hasMatch())
                        bad = {text, brv::StoredRow(texts, name).wholeLong(1, brv::kLeastLong, brv::kMostLong)};
                }
            }
        }
        if (!bad.value.isNull()) {
            *order = bad.order;
            return QStringLiteral("в таблице «%1» в столбце «%2» недопустимое число «%3»")
                .arg(table.name, column.name, shownValue(bad.value));
        }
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

qint64 archiveTextBound(const QString &table, const QString &column)
{
    const bool attribute = table.compare(QLatin1String("CustomerNSItemUserAttrib"), Qt::CaseInsensitive) == 0
                           && (column.compare(QLatin1String("AtrName"), Qt::CaseInsensitive) == 0
                               || column.compare(QLatin1String("AtrValue"), Qt::CaseInsensitive) == 0);
    return attribute ? kArchiveAttributeBound : kArchiveTextBound;
}

QString archiveDatabaseProblem(const QString &file, qint64 *order)
{
    qint64 none = 0;
    qint64 &at = order ? *order : none;
    at = 0;
    return sqliteFileProblem(file, [&at](QSqlDatabase &db) {
        QString problem = activeContentProblem(db);
        const QStringList present = sqliteTables(db);
        for (const Table &table : orderTables()) {
            if (!problem.isEmpty())
                break;
            if (!present.contains(table.name.toLower())) {
                // An archive made before a table was added to the schema has none of its rows.
                if (!addedOrderTables().contains(table.name))
                    problem = QStringLiteral("в базе нет таблицы «%1»").arg(table.name);
            } else
                problem = tableProblem(db, table, &at);
        }
        if (problem.isEmpty())
            problem = keysRepeated(db, QStringLiteral("Customers"), QStringLiteral("CustomID"));
        if (problem.isEmpty())
            problem = keysRepeated(db, QStringLiteral("CustomerNSItems"), QStringLiteral("CustomNSItemID"));
        return problem;
    });
}

} // namespace brv
