/*
 * Creates the settings, guide and orders databases in a test's folder, points the program's global
 * paths and connection names at them, and lets tests run SQL on the result. Statements go through
 * the settings connection, to which the other two files are attached, so one query can reach the
 * tables of all three. Construction reports failure through isValid() alone, and the editor's file
 * is read apart from that connection.
 */
#include "programdatabases.h"

#include "database/data/connections.h"
#include "database/data/globals.h"
#include "database/data/guidelookups.h"
#include "database/data/ordersaccess.h"
#include "database/data/schemas.h"
#include "database/data/settingsaccess.h"
#include "tests/support/databasefixture.h"
#include "tests/support/sqlitefixture.h"

#include <QDir>
#include <QSqlDatabase>

using brvtest::SqliteFixture;

ProgramDatabases::ProgramDatabases() : m_env(new brvtest::TestEnv)
{
    m_settings = m_env->path(QStringLiteral("base.db"));
    m_guide = m_env->path(QStringLiteral("protos/prototypes.db"));
    m_orders = m_env->path(QStringLiteral("projects/customers.db"));
    QDir().mkpath(m_env->path(QStringLiteral("protos")));
    QDir().mkpath(m_env->path(QStringLiteral("projects")));
    QDir().mkpath(m_env->path(QStringLiteral("models")));
    // On a failed creation the constructor stops here with m_valid still false, before the global
    // paths and connection names below are set.
    if (!brv::createSettingsDatabase(m_settings, false) || !brv::createGuideDatabase(m_guide, true)
        || !brv::createOrdersDatabase(m_orders, true))
        return;
    brv::setSettingsDbPath(m_settings);
    brv::setSettingsConnection(m_settings);
    brv::setGuideConnection(m_settings);
    brv::setOrdersConnection(m_settings);
    brv::setGuideDbPath(m_guide);
    brv::setOrdersDbPath(m_orders);
    // The guide and orders connection names above are the settings one too, because their tables
    // are reached as attachments of it.
    brv::attachDatabase(m_settings, m_guide);
    brv::attachDatabase(m_settings, m_orders);
    brv::setProtoPath(m_env->path(QStringLiteral("protos/")));
    brv::setCustPrjPath(m_env->path(QStringLiteral("projects/")));
    brv::setModelsPath(m_env->path(QStringLiteral("models/")));
    brv::setUserModuleScript(QString());
    // Validity is read from the record of attached files: one missing attachment is enough to make
    // it false.
    m_valid = brv::attachedFiles().contains(m_settings, m_guide) && brv::attachedFiles().contains(m_settings, m_orders);
}

ProgramDatabases::~ProgramDatabases()
{
    // Attachments go first, then the connections, and the environment last, when the connections
    // no longer hold files in its folder.
    brv::detachAllDatabases(m_settings, false);
    brv::removeAllConnections();
    m_env.reset();
}

QString ProgramDatabases::editorSettings() const
{
    return m_env->path(QStringLiteral("Settings.db"));
}

bool ProgramDatabases::writeEditorSettings() const
{
    return SqliteFixture::create(editorSettings(), {
        QStringLiteral("CREATE TABLE Groups(GroupID INTEGER PRIMARY KEY,ProtoLibName TEXT,Name TEXT,Path Text);"),
        QStringLiteral("CREATE TABLE Room(RoomID INTEGER,Par REAL);"),
        QStringLiteral("CREATE TABLE Views(ViewID INTEGER PRIMARY KEY,Srt INTEGER,Name TEXT,CurrView INTEGER,"
                       "XV REAL,YV REAL,ZV REAL,Persp INTEGER,CurrFilter INTEGER);"),
        QStringLiteral("CREATE TABLE ViewItems(ViewID INTEGER, ViewItemCode INTEGER,TransparencyFlag INTEGER);"),
        QStringLiteral("INSERT INTO Room VALUES (99, 1.0);"),
    });
}

bool ProgramDatabases::exec(const QStringList &statements) const
{
    return brvtest::execOn(m_settings, statements);
}

QStringList ProgramDatabases::rows(const QString &sql) const
{
    return brvtest::rowsOn(m_settings, sql);
}

QString ProgramDatabases::value(const QString &sql) const
{
    // The first column of the first row: "7|x" gives "7", no row gives an empty string, and a text
    // holding "|" is cut at it.
    return rows(sql).value(0).section(QLatin1Char('|'), 0, 0);
}

QStringList ProgramDatabases::editorRows(const QString &sql) const
{
    return SqliteFixture::rowTexts(editorSettings(), sql);
}
