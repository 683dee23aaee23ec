#include "database/data/settingsaccess.h"
#include "common/storednumber.h"
#include "database/data/textutils.h"

#include "database/data/globals.h"
#include "database/data/queryhelpers.h"

#include <QSqlRecord>

namespace brv {

using namespace detail;

namespace {
const QString &conn() { return lookupConnection(LookupFamily::Settings); }

// A SELECT * list whose two columns are found by name.
QList<IdName> namedIdNames(const QString &sql, const QString &idColumn, const QString &nameColumn)
{
    QList<IdName> list;
    QSqlQuery q = query(conn());
    if (!run(q, sql))
        return list;
    const int idIndex = q.record().indexOf(idColumn);
    const int nameIndex = q.record().indexOf(nameColumn);
    while (q.next())
        list.append(IdName(brv::StoredRow(q, "IdName").whole(idIndex, brv::kLeastInt, brv::kMostInt), q.value(nameIndex).toString()));
    return list;
}
} // namespace

void setSettingsConnection(const QString &connection) { lookupConnection(LookupFamily::Settings) = connection; }

QString currentFolder(const QString &name, const QString &atStart)
{
    bool found = false;
    const QVariant path = firstValue(conn(), QStringLiteral("SELECT Path FROM CurrentPath WHERE Name = ? ORDER BY rowid DESC LIMIT 1;"),
                                     {name}, &found);
    return found && !path.toString().isEmpty() ? folderPath(path.toString()) : atStart;
}

QString firmName()
{
    return firstValue(conn(), QStringLiteral("SELECT FName FROM CurrentFirm")).toString();
}

QByteArray firmLogoData()
{
    return firstValue(conn(), QStringLiteral("SELECT PictureData FROM CurrentFirm;")).toByteArray();
}

QStringList firmRequisites()
{
    static const char *const columns[] = {"IndexF", "FName", "Director", "AdressUr", "AdressFis", "OGRN",
                                          "Vidano", "DataVid", "Osnovanie", "Telephon", "Bank", "BIK",
                                          "BankAdress", "RCount", "KorCount", "OGRNbank", "INN", "KPP",
                                          "ADD1", "ADD2", "ADD3", "ADD4", "ADD5", "PictureN"};
    QStringList result;
    QSqlQuery q = query(conn());
    if (run(q, QStringLiteral("SELECT * FROM CurrentFirm"))) {
        const QSqlRecord record = q.record();
        while (q.next()) {
            for (const char *column : columns)
                result << q.value(record.indexOf(QLatin1String(column))).toString();
        }
    }
    if (result.size() < 24) {
        result.clear();
        for (int i = 0; i < 24; ++i)
            result << QString();
    }
    return result;
}

QString serviceListSql(int type)
{
    return QStringLiteral("SELECT ServiceID FROM CurrentFirmService WHERE ServiceType = '%1' ORDER BY ServiceID;").arg(type);
}

void deliveryServices(QStringList &names, QList<double> &prices, double &perKm, QStringList *keys)
{
    bool found = false;
    const QVariant km = firstValue(conn(), QStringLiteral("SELECT CalcCustom FROM CurrentFirmService WHERE ServiceType = '1';"), {}, &found);
    if (found)
        perKm = km.toDouble();
    QSqlQuery q = query(conn());
    if (!run(q, QStringLiteral("SELECT ServiceName,CalcCustom,ServiceID FROM CurrentFirmService WHERE ServiceType = '0' "
                               "ORDER BY ServiceID;")))
        return;
    while (q.next()) {
        names << q.value(0).toString();
        prices << brv::StoredRow(q, "CurrentFirmService").real(1, -brv::kMostReal, brv::kMostReal);
        if (keys)
            *keys << q.value(2).toString();
    }
}

QString liftingFormula()
{
    return firstValue(conn(), QStringLiteral("SELECT CalcCustom FROM CurrentFirmService WHERE ServiceType = '2';")).toString();
}

void installationServices(QStringList &names, QStringList &formulas, QStringList *keys)
{
    QSqlQuery q = query(conn());
    if (!run(q, QStringLiteral("SELECT ServiceName,CalcCustom,ServiceID FROM CurrentFirmService WHERE ServiceType = '3' "
                               "ORDER BY ServiceID;")))
        return;
    while (q.next()) {
        names << q.value(0).toString();
        formulas << q.value(1).toString();
        if (keys)
            *keys << q.value(2).toString();
    }
}

void serviceBonusRates(QString &liftingPay, QStringList &installationPay, QStringList &manufacturingPay)
{
    bool found = false;
    const QVariant lifting = firstValue(conn(), QStringLiteral("SELECT CalcNM FROM CurrentFirmService WHERE ServiceType = '2';"), {}, &found);
    if (found)
        liftingPay = lifting.toString();
    QSqlQuery q = query(conn());
    if (!run(q, QStringLiteral("SELECT CalcNM,CalcNI FROM CurrentFirmService WHERE ServiceType = '3' ORDER BY ServiceID;")))
        return;
    while (q.next()) {
        installationPay << q.value(1).toString();
        manufacturingPay << q.value(0).toString();
    }
}

SqlBatch saveCurrentStatus(const QStringList &values)
{
    QVariantList bound;
    for (int i = 0; i < 4; ++i) {
        const QString value = values.value(i);
        bound << (value.isNull() ? QStringLiteral("") : value); // a missing value is stored as an empty text
    }
    return SqlBatch{SqlStatement(QStringLiteral("DELETE FROM CurrentStatus;")),
                    SqlStatement(QStringLiteral("INSERT INTO CurrentStatus (Operator,Curs,SaloonID,Saloon) VALUES(?, ?, ?, ?);"), bound)};
}

QStringList currentStatus()
{
    QSqlQuery q = query(conn());
    if (run(q, QStringLiteral("SELECT Operator,Curs,SaloonID,Saloon FROM CurrentStatus")) && q.next())
        return {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
    return {QString(), QStringLiteral("1"), QString(), QString()};
}

CurrentStatus currentStatusValues()
{
    CurrentStatus status;
    QSqlQuery q = query(conn());
    if (!run(q, QStringLiteral("SELECT Operator,Curs,SaloonID,Saloon FROM CurrentStatus")) || !q.next())
        return status;
    brv::StoredRow row(q, "CurrentStatus");
    status.operatorPlace = row.whole(0, kLeastInt, kMostInt);
    status.rate = row.real(1, -kMostReal, kMostReal);
    status.salonId = row.whole(2, kLeastInt, kMostInt);
    status.salon = q.value(3).toString();
    return status;
}

void loadWindowStates()
{
    QSqlQuery q = query(conn());
    if (!run(q, QStringLiteral("SELECT \"Window\",State FROM CurrentWStates")))
        return;
    WindowStates states;
    while (q.next()) {
        brv::StoredRow row(q, "CurrentWStates");
        const int window = row.whole(0, 0, 255);
        const int state = row.whole(1, 0, 255);
        if (!row.refused())
            states.insert(static_cast<unsigned char>(window), static_cast<unsigned char>(state));
    }
    setWindowStates(states);
}

QList<IdName> purposeItems()
{
    return idNames(conn(), QStringLiteral("SELECT ConstID,Constr FROM CurrentConstr ORDER BY Srt;"));
}

QList<IdName> libParamTypeItems()
{
    return namedIdNames(QStringLiteral("SELECT * FROM CurrentParType;"), QStringLiteral("PLParType"), QStringLiteral("PLParName"));
}

QList<IdName> viewItemTypeItems()
{
    return namedIdNames(QStringLiteral("SELECT * FROM CurrentViewItems"), QStringLiteral("ViewItemCode"), QStringLiteral("ViewItemName"));
}

QList<IdName> veneerDirectionItems()
{
    return namedIdNames(QStringLiteral("SELECT * FROM CurrentShponDirect"), QStringLiteral("NSp"), QStringLiteral("SpText"));
}

QList<IdName> edgeCodeItems()
{
    return namedIdNames(QStringLiteral("SELECT * FROM CurrentCromCode"), QStringLiteral("CromCode"), QStringLiteral("CromText"));
}

QList<IdName> sizeTypeCalcItems()
{
    return namedIdNames(QStringLiteral("SELECT * FROM CurrentTDetCalcType"), QStringLiteral("CalcType"), QStringLiteral("CalcName"));
}

QList<IdName> calcTypeItems()
{
    return namedIdNames(QStringLiteral("SELECT * FROM CurrentCalcType"), QStringLiteral("CalcType"), QStringLiteral("CalcName"));
}

QList<IdName> paramTypeItems()
{
    QList<IdName> list;
    QSqlQuery q = query(conn());
    if (!run(q, QStringLiteral("SELECT ParTypeID, ParTName FROM CurrentProtoParType ")))
        return list;
    while (q.next())
        list.append(IdName(brv::StoredRow(q, "CurrentProtoParType").whole(0, brv::kLeastInt, brv::kMostInt), q.value(1).toString()));
    if (!run(q, QStringLiteral("SELECT ParGroupID, GroupName FROM ProtoParGroups;")))
        return list;
    while (q.next())
        list.append(IdName(-brv::StoredRow(q, "ProtoParGroups").whole(0, -brv::kMostInt, brv::kMostInt), QLatin1Char('[') + q.value(1).toString() + QLatin1Char(']')));
    return list;
}

QMap<int, QString> salonItems()
{
    QMap<int, QString> salons;
    QSqlQuery q = query(conn());
    if (!run(q, QStringLiteral("SELECT SaloonID,Name FROM CurrentSaloons")))
        return salons;
    while (q.next())
        salons.insert(brv::StoredRow(q, "CurrentSaloons").whole(0, brv::kLeastInt, brv::kMostInt), q.value(1).toString());
    return salons;
}

int paramTypeId(const QString &name)
{
    QSqlQuery q = query(conn());
    if (!run(q, QStringLiteral("SELECT ParTypeID FROM CurrentProtoParType WHERE ParTName = ?;"), {name}))
        return 0;
    if (q.next())
        return brv::StoredRow(q, "CurrentProtoParType").whole(0, brv::kLeastInt, brv::kMostInt);
    const QString group = name.size() < 2 ? QString() : name.mid(1, name.size() - 2);
    bool found = false;
    const QVariant id = firstValue(conn(), QStringLiteral("SELECT ParGroupID FROM ProtoParGroups WHERE GroupName = ?;"), {group}, &found);
    return found ? -id.toInt() : 0;
}

} // namespace brv
