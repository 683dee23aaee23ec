/*
 * Creates SQLite files for tests and reads them back as values or text. Each call that touches a
 * file works through a connection opened for that purpose alone, and most readers build on
 * runRows(), which fetches the whole result before the connection goes. A failed query there is
 * logged and yields no rows, so an empty answer can also mean a failure.
 */
#include "tests/support/sqlitefixture.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtDebug>

namespace brvtest {

namespace {
// Opens a connection of its own for one call and removes it on the way out.
class Conn
{
public:
    explicit Conn(const QString &path)
    {
        // Qt keeps connections by name in one registry, and adding a name twice replaces the
        // first; the atomic counter keeps names distinct, also between threads.
        static QAtomicInt counter;
        m_name = QStringLiteral("brvtest_fixture_%1").arg(counter.fetchAndAddRelaxed(1));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        if (!db.open())
            qWarning() << "fixture: cannot open" << path << db.lastError().text();
    }
    ~Conn() { QSqlDatabase::removeDatabase(m_name); }
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
};

QList<QVariantList> runRows(const QString &path, const QString &sql)
{
    QList<QVariantList> result;
    Conn c(path);
    {
        // The block ends the query and its database handle before c is destroyed, since
        // removeDatabase() warns and leaves queries unusable if the connection is still in use.
        QSqlQuery q(c.db());
        if (!q.exec(sql)) {
            qWarning() << "fixture: query failed" << sql << q.lastError().text();
            return result;
        }
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < q.record().count(); ++i)
                row << q.value(i);
            result << row;
        }
    }
    return result;
}
} // namespace

// Stops at the first statement that fails; those before it keep their effect unless the list
// itself opened a transaction.
bool SqliteFixture::create(const QString &path, const QStringList &statements)
{
    Conn c(path);
    bool ok = true;
    {
        QSqlQuery q(c.db());
        for (const QString &s : statements) {
            if (!q.exec(s)) {
                qWarning() << "fixture: statement failed" << s << q.lastError().text();
                ok = false;
                break;
            }
        }
    }
    return ok;
}

QList<QVariantList> SqliteFixture::rows(const QString &path, const QString &sql)
{
    return runRows(path, sql);
}

QStringList SqliteFixture::rowTexts(const QString &path, const QString &sql)
{
    QStringList texts;
    for (const QVariantList &row : runRows(path, sql))
        texts << rowText(row);
    return texts;
}

// NULL and an empty text both give an empty cell: (1, NULL, 'a') becomes «1||a».
QString SqliteFixture::rowText(const QVariantList &row)
{
    QStringList cells;
    for (const QVariant &v : row)
        cells << v.toString();
    return cells.join(QLatin1Char('|'));
}

QVariantList SqliteFixture::column(const QString &path, const QString &sql)
{
    QVariantList r;
    for (const QVariantList &row : runRows(path, sql))
        r << row.value(0);
    return r;
}

// When no row came back the result is an invalid QVariant.
QVariant SqliteFixture::value(const QString &path, const QString &sql)
{
    const auto r = runRows(path, sql);
    return r.isEmpty() ? QVariant() : r.first().value(0);
}

// A table t with the rows (1, 'a') and (2, 'b') gives «t:1|a;2|b». The order by table name and
// first column makes two dumps comparable as long as first columns hold no duplicates.
QStringList SqliteFixture::contents(const QString &path)
{
    QStringList all;
    for (const QString &table : tables(path))
        all << table + QLatin1Char(':')
                   + rowTexts(path, QStringLiteral("SELECT * FROM \"%1\" ORDER BY 1;").arg(table)).join(QLatin1Char(';'));
    return all;
}

QStringList SqliteFixture::tables(const QString &path)
{
    QStringList names;
    for (const QVariant &v : column(path, QStringLiteral(
             "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY name")))
        names << v.toString();
    return names;
}

QString SqliteFixture::createText(const QString &path, const QString &table)
{
    Conn c(path);
    QString text;
    {
        QSqlQuery q(c.db());
        q.prepare(QStringLiteral("SELECT sql FROM sqlite_master WHERE type='table' AND name=?"));
        q.addBindValue(table);
        if (q.exec() && q.next())
            text = q.value(0).toString();
    }
    return text;
}

} // namespace brvtest
