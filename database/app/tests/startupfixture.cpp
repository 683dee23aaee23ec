/*
 * Writes small settings, guide and orders databases by plain SQL, with a few tables and rows for a
 * start of the program. write() fills in the path fields first and then creates the files,
 * settings before guide before orders, stopping with false at the first failure. The paths are set
 * even for a database that was not asked for, so a test can name the absent file.
 */
#include "startupfixture.h"

#include "database/data/schemas.h"
#include "tests/support/sqlitefixture.h"
#include "tests/support/testenv.h"

#include <QDir>

using brvtest::SqliteFixture;

bool StartupFixture::write(const brvtest::TestEnv &env, bool withGuide, bool withOrders,
                           const QStringList &settingsExtra, const QStringList &ordersExtra)
{
    settings = env.path(QStringLiteral("settings.db"));
    guide = env.path(QStringLiteral("protos/prototypes.db"));
    orders = env.path(QStringLiteral("orders/customers.db"));
    models = env.path(QStringLiteral("models/"));
    QDir().mkpath(env.path(QStringLiteral("protos")));
    QDir().mkpath(env.path(QStringLiteral("orders")));
    // Name and Description get the same text. The number goes in first, then name and path in one
    // call, so a "%" sequence in a path is not taken for a place marker: (4, "EditorPath", "")
    // gives VALUES (4, 'EditorPath', 'EditorPath', '').
    const auto pathRow = [](int sort, const QString &name, const QString &path) {
        return QStringLiteral("INSERT INTO CurrentPath VALUES (%1, '%2', '%2', '%3')").arg(sort).arg(name, path);
    };
    QStringList settingsSql{
        QStringLiteral("CREATE TABLE CurrentPath (Sort INTEGER PRIMARY KEY, Name TEXT, Description TEXT, Path TEXT)"),
        QStringLiteral("CREATE TABLE CurrentStatus (Operator TEXT, Curs TEXT, SaloonID TEXT, Saloon TEXT)"),
        QStringLiteral("CREATE TABLE CurrentWStates (Window INTEGER, State INTEGER)"),
        QStringLiteral("CREATE TABLE CurrentFirm (FirmID INTEGER PRIMARY KEY, FName TEXT, PictureData BLOB)"),
        QStringLiteral("CREATE TABLE CurrentSaloons (SaloonID INTEGER PRIMARY KEY, Name TEXT, Adress TEXT, Telephon TEXT)"),
        pathRow(1, QStringLiteral("ModelsPath"), models),
        pathRow(2, QStringLiteral("CustPrjPath"), env.path(QStringLiteral("orders/"))),
        pathRow(3, QStringLiteral("ProtoPath"), env.path(QStringLiteral("protos/"))),
        pathRow(4, QStringLiteral("EditorPath"), QString()),
    };
    // The extra statements run last, so they can add rows to the tables above or change the paths.
    if (!SqliteFixture::create(settings, settingsSql + settingsExtra))
        return false;
    if (withGuide
        && !SqliteFixture::create(guide, {
               QStringLiteral("CREATE TABLE UserModule (UserModuleID INTEGER PRIMARY KEY, MacroData BLOB)"),
               QStringLiteral("CREATE TABLE Constants (ConstantsID INTEGER PRIMARY KEY, Sort INTEGER, Name TEXT, Value TEXT, Prompt TEXT)"),
               QStringLiteral("INSERT INTO UserModule VALUES (1, CAST('function f() {}\r\nvar x = 1;' AS BLOB))"),
               QStringLiteral("INSERT INTO Constants VALUES (1, 1, 'A', '1.5', '')"),
           }))
        return false;
    // ordersExtra runs after the schema additions, so it may use their tables unless
    // ordersOfEarlierBuild leaves them out.
    if (withOrders
        && !SqliteFixture::create(orders, QStringList{
               QStringLiteral("CREATE TABLE Operators (OperatorID INTEGER PRIMARY KEY, Nmb INTEGER, Operator TEXT)"),
               QStringLiteral("CREATE TABLE Customers (CustomID INTEGER PRIMARY KEY)"),
           } + (ordersOfEarlierBuild ? QStringList() : brv::ordersSchemaAdditions(QString())) + ordersExtra))
        return false;
    return true;
}
