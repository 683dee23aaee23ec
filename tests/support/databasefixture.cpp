/*
 * Builds a temporary set of databases for a test and runs SQL on them. The constructor creates the
 * files, points the program's global paths at them and attaches the guide and orders files to the
 * settings connection, so one connection reaches them all. The member queries pass that
 * connection's name, the settings file's path, to the free functions, which look the connection up
 * on each call.
 */
#include "tests/support/databasefixture.h"

#include "database/data/connections.h"
#include "database/data/globals.h"
#include "database/data/guidelookups.h"
#include "database/data/ordersaccess.h"
#include "database/data/schemas.h"
#include "database/data/settingsaccess.h"
#include "tests/support/sqlitefixture.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtDebug>

namespace brvtest {

DatabaseFixture::DatabaseFixture(Databases databases) : m_env(new TestEnv)
{
    m_settings = m_env->path(QStringLiteral("Settings.db"));
    m_guide = m_env->path(QStringLiteral("prototypes.db"));
    if (databases == WithOrders)
        m_orders = m_env->path(QStringLiteral("customers.db"));
    QDir().mkpath(protoFolder());
    QDir().mkpath(projectsFolder());
    // A failed creation returns with m_valid still false and the program's paths and connections
    // not yet set, so check isValid() before using the fixture.
    if (!brv::createSettingsDatabase(m_settings, false) || !brv::createGuideDatabase(m_guide, true)
        || (!m_orders.isEmpty() && !brv::createOrdersDatabase(m_orders, true)))
        return;
    brv::setSettingsDbPath(m_settings);
    brv::setSettingsConnection(m_settings);
    // The guide has no connection of its own: it is read through the settings connection, once
    // attached below.
    brv::setGuideConnection(m_settings);
    brv::setGuideDbPath(m_guide);
    brv::attachDatabase(m_settings, m_guide);
    m_valid = brv::attachedFiles().contains(m_settings, m_guide);
    brv::setOrdersDbPath(m_orders);
    if (!m_orders.isEmpty()) {
        brv::setOrdersConnection(m_settings);
        brv::attachDatabase(m_settings, m_orders);
        m_valid = m_valid && brv::attachedFiles().contains(m_settings, m_orders);
    }
    brv::setProtoPath(protoFolder());
    brv::setCustPrjPath(projectsFolder());
    brv::setModelsPath(m_env->path(QStringLiteral("Модели")) + QLatin1Char('/'));
    brv::setCopiedProtoId(0);
    brv::setConstantsScript(QString());
    brv::setUserModuleScript(QString());
}

DatabaseFixture::~DatabaseFixture()
{
    // Detaching works through the connection, so it comes before the connections are removed; the
    // environment holding the files goes last.
    brv::detachAllDatabases(m_settings, false);
    brv::removeAllConnections();
    m_env.reset();
}

QString DatabaseFixture::protoFolder() const
{
    return m_env->path(QStringLiteral("Прототипы")) + QLatin1Char('/');
}

QString DatabaseFixture::projectsFolder() const
{
    return m_env->path(QStringLiteral("Проекты")) + QLatin1Char('/');
}

bool DatabaseFixture::exec(const QStringList &statements) const
{
    return execOn(m_settings, statements);
}

QStringList DatabaseFixture::rows(const QString &sql) const
{
    return rowsOn(m_settings, sql);
}

bool execOn(const QString &connection, const QStringList &statements)
{
    QSqlQuery query(QSqlDatabase::database(connection));
    for (const QString &sql : statements) {
        // No transaction is opened here, so the statements before a failing one keep their effect.
        if (!query.exec(sql)) {
            qWarning() << sql << query.lastError().text();
            return false;
        }
    }
    return true;
}

QStringList rowsOn(const QString &connection, const QString &sql)
{
    QStringList result;
    QSqlQuery query(QSqlDatabase::database(connection));
    if (!query.exec(sql)) {
        qWarning() << sql << query.lastError().text();
        // The same empty list as for a query without rows; only the warning tells them apart.
        return result;
    }
    while (query.next()) {
        QVariantList row;
        for (int c = 0; c < query.record().count(); ++c)
            row << query.value(c);
        result << SqliteFixture::rowText(row);
    }
    return result;
}

QString DatabaseFixture::value(const QString &sql) const
{
    // A first row "5|abc" gives "5"; no rows, or a failed query, give an empty string.
    return rows(sql).value(0).section(QLatin1Char('|'), 0, 0);
}

QStringList schemaNames(const QString &connection)
{
    QStringList names;
    QSqlQuery q(QSqlDatabase::database(connection, false));
    q.exec(QStringLiteral("PRAGMA database_list"));
    while (q.next())
        names << q.value(1).toString();
    return names;
}

} // namespace brvtest
