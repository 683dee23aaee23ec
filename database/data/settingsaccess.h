#pragma once
#include "common/idname.h"
#include "database/data/connections.h"

#include <QByteArray>
#include <QMap>
#include <QStringList>

namespace brv {

// Reading the settings database. Every function uses the connection set here; a failed
// query gives the empty or default result and shows nothing.
void setSettingsConnection(const QString &connection);

// A folder of the program as the settings database holds it now (CurrentPath, the later row
// of the name), ending with its separator; `atStart` when the database has none. The
// configuration tool may have corrected the folders since the program read them at start.
QString currentFolder(const QString &name, const QString &atStart);

QString firmName();
QByteArray firmLogoData();
QStringList firmRequisites(); // 24 texts per firm row, at least 24

// The firm's services of a type (0 delivery in town, 3 installation) are listed in the order
// of their keys; an order keeps its delivery and installation as places in those lists.
// The keys in that order; the services with their keys when asked.
QString serviceListSql(int type);
void deliveryServices(QStringList &names, QList<double> &prices, double &perKm, QStringList *keys = nullptr);
QString liftingFormula();
void installationServices(QStringList &names, QStringList &formulas, QStringList *keys = nullptr);
void serviceBonusRates(QString &liftingPay, QStringList &installationPay, QStringList &manufacturingPay);

// The statements that replace the saved status (operator position, rate, salon key and
// name), with the values bound; the caller adds them to its batch.
SqlBatch saveCurrentStatus(const QStringList &values);
// The saved status as stored texts (no row: no operator, rate "1", no salon).
QStringList currentStatus();
// The same with its numbers read through the stored-number gate: an empty or refused one is
// 0, as it always was; no row: the first operator, rate 1, no salon.
struct CurrentStatus
{
    int operatorPlace = 0;
    double rate = 1.0;
    int salonId = 0;
    QString salon;
};
CurrentStatus currentStatusValues();
void loadWindowStates();

QList<IdName> purposeItems();
QList<IdName> libParamTypeItems();
QList<IdName> viewItemTypeItems();
QList<IdName> veneerDirectionItems();
QList<IdName> edgeCodeItems();
QList<IdName> sizeTypeCalcItems();
QList<IdName> calcTypeItems();
QList<IdName> paramTypeItems();
QMap<int, QString> salonItems();
int paramTypeId(const QString &name);

} // namespace brv
