/*
 * Builds a settings, a guide and an orders database under the test environment's paths, points the
 * program's global paths and connections at them, and attaches the last two to the settings
 * connection. The SQL helpers all run on that one connection, so a statement can reach tables of
 * all three. Teardown undoes this in reverse.
 */
#include "orderfixture.h"

#include "database/data/connections.h"
#include "database/data/globals.h"
#include "database/data/guidelookups.h"
#include "database/data/ordersaccess.h"
#include "database/data/schemas.h"
#include "database/data/settingsaccess.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtDebug>

OrderFixture::OrderFixture() : m_env(new brvtest::TestEnv)
{
    m_settings = m_env->path(QStringLiteral("Settings.db"));
    const QString guide = m_env->path(QStringLiteral("prototypes.db"));
    const QString orders = m_env->path(QStringLiteral("customers.db"));
    QDir().mkpath(projects());
    QDir().mkpath(m_env->path(QStringLiteral("protos")));
    // A failed creation returns here, before any global path or connection is changed.
    if (!brv::createSettingsDatabase(m_settings, false) || !brv::createGuideDatabase(guide, true)
        || !brv::createOrdersDatabase(orders, true))
        return;
    brv::setSettingsDbPath(m_settings);
    brv::setSettingsConnection(m_settings);
    brv::setGuideConnection(m_settings);
    brv::setOrdersConnection(m_settings);
    brv::setGuideDbPath(guide);
    brv::setOrdersDbPath(orders);
    brv::attachDatabase(m_settings, guide);
    brv::attachDatabase(m_settings, orders);
    brv::setCustPrjPath(projects());
    brv::setProtoPath(m_env->path(QStringLiteral("protos")) + QLatin1Char('/'));
    brv::setModelsPath(m_env->path(QStringLiteral("models")) + QLatin1Char('/'));
    // Validity rests on the orders database being listed as attached.
    m_valid = brv::attachedFiles().contains(m_settings, orders);
}

OrderFixture::~OrderFixture()
{
    // Connections go before m_env is released, because their database files lie under its paths.
    brv::detachAllDatabases(m_settings, false);
    brv::removeAllConnections();
    m_env.reset();
}

QString OrderFixture::projects() const
{
    return m_env->path(QStringLiteral("Проекты")) + QLatin1Char('/');
}

// Stops at the first failure; no transaction is opened here, so earlier statements stay applied.
bool OrderFixture::exec(const QStringList &statements) const
{
    QSqlQuery query(QSqlDatabase::database(m_settings));
    for (const QString &sql : statements) {
        if (!query.exec(sql)) {
            qWarning() << sql << query.lastError().text();
            return false;
        }
    }
    return true;
}

// A failed query and an empty result both return an empty list; only the warning distinguishes
// them. NULL cells become empty text.
QStringList OrderFixture::rows(const QString &sql) const
{
    QStringList result;
    QSqlQuery query(QSqlDatabase::database(m_settings));
    if (!query.exec(sql)) {
        qWarning() << sql << query.lastError().text();
        return result;
    }
    while (query.next()) {
        QStringList cells;
        for (int c = 0; c < query.record().count(); ++c)
            cells << query.value(c).toString();
        result << cells.join(QLatin1Char('|'));
    }
    return result;
}

QString OrderFixture::value(const QString &sql) const
{
    // A first row "7|abc" gives "7"; no row gives an empty string.
    return rows(sql).value(0).section(QLatin1Char('|'), 0, 0);
}

bool OrderFixture::writeProgram(const QString &name, const QByteArray &script) const
{
    if (!m_env->writeFile(name, script))
        return false;
    // setPermissions replaces the whole set, so read and write are listed beside execute.
    return QFile::setPermissions(m_env->path(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
