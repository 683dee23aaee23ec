// PENDING: stand-ins for database layer services that are not there yet; each goes as soon as
// the database layer provides it. The database creators are not built here: until then
// they report that they cannot create the file.
#include "database/app/dataservices.h"

#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

namespace brv {

namespace {
// The three connection names live in function-local statics, created on first use; returning a
// reference lets the setters below assign through the same function. Until a setter runs the name
// is empty.
QString &settingsConnection() { static QString name; return name; }
QString &guideConnection() { static QString name; return name; }
QString &ordersConnection() { static QString name; return name; }

// Runs one statement with its values bound in order to the "?" marks. Errors are not reported
// here: a failed query has no rows, so next() returns false and the readers below fall back to
// their empty results.
QSqlQuery run(const QString &connection, const QString &sql, const QVariantList &values = {})
{
    // The false keeps Qt from opening a closed connection as a side effect of the lookup.
    QSqlQuery query(QSqlDatabase::database(connection, false));
    query.prepare(sql);
    for (const QVariant &v : values)
        query.addBindValue(v);
    query.exec();
    return query;
}

bool notCreated(const QString &file)
{
    QMessageBox::warning(nullptr, QStringLiteral("Ошибка"),
                         QStringLiteral("Не удалось создать базу данных:\n%1").arg(file));
    return false;
}
} // namespace

void setSettingsConnection(const QString &connection) { settingsConnection() = connection; }
void setGuideConnection(const QString &connection) { guideConnection() = connection; }
void setOrdersConnection(const QString &connection) { ordersConnection() = connection; }

// The creators ignore the closing flag: each shows the message and returns false.
bool createSettingsDatabase(const QString &file, const bool &) { return notCreated(file); }
bool createGuideDatabase(const QString &file, const bool &) { return notCreated(file); }
bool createOrdersDatabase(const QString &file, const bool &) { return notCreated(file); }

void loadWindowStates()
{
    WindowStates states;
    QSqlQuery query = run(settingsConnection(), QStringLiteral("SELECT Window, State FROM CurrentWStates"));
    while (query.next())
        states.insert(static_cast<unsigned char>(query.value(0).toInt()), static_cast<unsigned char>(query.value(1).toInt()));
    // The new set is handed over whole, and is empty if nothing could be read.
    setWindowStates(states);
}

QString firmName()
{
    QSqlQuery query = run(settingsConnection(), QStringLiteral("SELECT FName FROM CurrentFirm"));
    return query.next() ? query.value(0).toString() : QString();
}

QByteArray firmLogoData()
{
    QSqlQuery query = run(settingsConnection(), QStringLiteral("SELECT PictureData FROM CurrentFirm"));
    return query.next() ? query.value(0).toByteArray() : QByteArray();
}

QMap<int, QString> salonItems()
{
    QMap<int, QString> items;
    QSqlQuery query = run(settingsConnection(), QStringLiteral("SELECT SaloonID, Name FROM CurrentSaloons"));
    while (query.next())
        items.insert(query.value(0).toInt(), query.value(1).toString());
    return items;
}

QStringList currentStatus()
{
    QStringList values;
    QSqlQuery query = run(settingsConnection(), QStringLiteral("SELECT Operator, Curs, SaloonID, Saloon FROM CurrentStatus"));
    if (query.next()) {
        for (int i = 0; i < 4; ++i)
            values << query.value(i).toString();
    }
    // The defaults are appended in both cases, so positions 0 to 3 always exist. Without a stored
    // row they are the defaults, with rate "1"; with one, the list has eight entries and the
    // stored four come first.
    return values + QStringList{QString(), QStringLiteral("1"), QString(), QString()};
}

// Only builds the batch; the caller has to run it. The DELETE comes first so that a single row
// remains. Only the first four entries count, which lets a list from currentStatus() be passed
// back, and value() gives an empty string for a missing one.
SqlBatch saveCurrentStatus(const QStringList &values)
{
    return {SqlStatement(QStringLiteral("DELETE FROM CurrentStatus;")),
            SqlStatement(QStringLiteral("INSERT INTO CurrentStatus (Operator, Curs, SaloonID, Saloon) VALUES (?, ?, ?, ?);"),
                         {values.value(0), values.value(1), values.value(2), values.value(3)})};
}

QByteArray loadUserModule(const int &moduleId)
{
    QSqlQuery query = run(guideConnection(), QStringLiteral("SELECT MacroData FROM UserModule WHERE UserModuleID = ?"), {moduleId});
    if (query.next())
        return query.value(0).toByteArray();
    // A missing module gets a row with just its number, so the next call finds it and does not
    // insert again.
    run(guideConnection(), QStringLiteral("INSERT INTO UserModule (UserModuleID) VALUES (?)"), {moduleId});
    return QByteArray();
}

// Joins the constants into one line of declarations: a row with Name H and Value 720 adds "const H
// = 720; ". The value goes in unquoted, as script text. Both arguments are passed to a single
// arg() call, so a "%1" inside a name is not replaced again.
QString buildConstantsScript()
{
    QString script;
    QSqlQuery query = run(guideConnection(), QStringLiteral("SELECT Name,Value FROM Constants;"));
    while (query.next())
        script += QStringLiteral("const %1 = %2; ").arg(query.value(0).toString(), query.value(1).toString());
    return script;
}

QStringList operatorNames()
{
    QStringList names;
    QSqlQuery query = run(ordersConnection(), QStringLiteral("SELECT Operator FROM Operators ORDER By Nmb;"));
    while (query.next())
        names << query.value(0).toString();
    return names;
}

QString createOrder()
{
    QSqlQuery query = run(ordersConnection(), QStringLiteral("SELECT MAX(CustomID)+1 FROM Customers;"));
    // MAX over an empty table is NULL, and NULL + 1 stays NULL, so the first order gets number 1.
    const QString id = (query.next() && !query.value(0).isNull()) ? query.value(0).toString() : QStringLiteral("1");
    // Ends the read before the same connection writes to the table.
    query.finish();
    QSqlQuery insert = run(ordersConnection(), QStringLiteral("INSERT INTO Customers (CustomID) VALUES (?)"), {id});
    // An empty string tells the caller that the order was not stored.
    return insert.lastError().isValid() ? QString() : id;
}

} // namespace brv
