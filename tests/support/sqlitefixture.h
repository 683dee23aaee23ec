#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace brvtest {

// Small SQLite fixtures for tests: a database file built from statements, and quick
// queries to check what code under test wrote. Each call uses its own connection and
// removes it again, so no connection outlives the call.
class SqliteFixture
{
public:
    // Creates (or extends) the database at path by running the statements in order.
    // Returns false and prints the failing statement when one fails.
    static bool create(const QString &path, const QStringList &statements);

    // The first column of every row of a query, as variants.
    static QVariantList column(const QString &path, const QString &sql);
    // The first column of the first row, or an invalid variant.
    static QVariant value(const QString &path, const QString &sql);
    // Every row as a list of its columns.
    static QList<QVariantList> rows(const QString &path, const QString &sql);
    // Every row as the texts of its columns joined by '|'.
    static QStringList rowTexts(const QString &path, const QString &sql);
    static QString rowText(const QVariantList &row);
    // The names of the tables in the database, sorted.
    static QStringList tables(const QString &path);
    // Every table with every row ("Table:row;row"), to compare a file before and after.
    static QStringList contents(const QString &path);
    // The CREATE text of a table as SQLite stores it.
    static QString createText(const QString &path, const QString &table);
};

} // namespace brvtest
