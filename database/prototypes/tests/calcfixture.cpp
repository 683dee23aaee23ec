#include "calcfixture.h"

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
#include <QtTest>

CalcFixture::CalcFixture() : m_env(new brvtest::TestEnv)
{
    m_settings = m_env->path(QStringLiteral("Settings.db"));
    m_guide = m_env->path(QStringLiteral("prototypes.db"));
    m_orders = m_env->path(QStringLiteral("customers.db"));
    QDir().mkpath(protoFolder());
    QDir().mkpath(projectsFolder());
    if (!brv::createSettingsDatabase(m_settings, false) || !brv::createGuideDatabase(m_guide, true)
        || !brv::createOrdersDatabase(m_orders, true))
        return;
    brv::setSettingsDbPath(m_settings);
    brv::setSettingsConnection(m_settings);
    brv::setGuideConnection(m_settings);
    brv::setOrdersConnection(m_settings);
    brv::setGuideDbPath(m_guide);
    brv::setOrdersDbPath(m_orders);
    brv::attachDatabase(m_settings, m_guide);
    brv::attachDatabase(m_settings, m_orders);
    brv::setProtoPath(protoFolder());
    brv::setCustPrjPath(projectsFolder());
    brv::setModelsPath(m_env->path(QStringLiteral("Модели")) + QLatin1Char('/'));
    brv::setConstantsScript(QString());
    brv::setUserModuleScript(QString());
    m_valid = brv::attachedFiles().contains(m_settings, m_guide) && brv::attachedFiles().contains(m_settings, m_orders);
}

CalcFixture::~CalcFixture()
{
    brv::detachAllDatabases(m_settings, false);
    brv::removeAllConnections();
    m_env.reset();
}

QString CalcFixture::protoFolder() const { return m_env->path(QStringLiteral("Прототипы")) + QLatin1Char('/'); }
QString CalcFixture::projectsFolder() const { return m_env->path(QStringLiteral("Заказы")) + QLatin1Char('/'); }

bool CalcFixture::exec(const QStringList &statements) const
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

QStringList CalcFixture::rows(const QString &sql) const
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

QString CalcFixture::value(const QString &sql) const { return rows(sql).value(0).section(QLatin1Char('|'), 0, 0); }

double CalcFixture::number(const QString &sql) const
{
    QSqlQuery query(QSqlDatabase::database(m_settings));
    if (!query.exec(sql) || !query.next())
        return -1;
    return query.value(0).toDouble();
}

QMap<QString, QByteArray> CalcFixture::databaseBytes() const
{
    QMap<QString, QByteArray> bytes;
    for (const QString &file : {m_settings, m_guide, m_orders}) {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        bytes.insert(file, f.readAll());
    }
    return bytes;
}

bool CalcFixture::writeEditorStub(int exitCode, const QString &extraCommands) const
{
    const QString script = QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/editor-args.txt\"\n%1\nexit %2\n")
                               .arg(extraCommands, QString::number(exitCode));
    if (!m_env->writeFile(QStringLiteral("Brelvik"), script.toUtf8()))
        return false;
    return QFile::setPermissions(m_env->path(QStringLiteral("Brelvik")),
                                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QString CalcFixture::editorArguments() const
{
    QFile f(m_env->path(QStringLiteral("editor-args.txt")));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}
