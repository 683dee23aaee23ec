#pragma once
// PENDING: the settings, guide and orders database services that the start-up and the main
// window use. They belong to the database layer; until it provides them, the lookups are
// defined in dataservices_pending.cpp and the database creators are declared here only.
#include "database/data/connections.h"
#include "database/data/globals.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

namespace brv {

void setSettingsConnection(const QString &connection);
void setGuideConnection(const QString &connection);
void setOrdersConnection(const QString &connection);

bool createSettingsDatabase(const QString &file, const bool &closeAfter);
bool createGuideDatabase(const QString &file, const bool &closeAfter);
bool createOrdersDatabase(const QString &file, const bool &closeAfter);

void loadWindowStates();
QString firmName();
QByteArray firmLogoData();
QMap<int, QString> salonItems();
QStringList currentStatus();
SqlBatch saveCurrentStatus(const QStringList &values);
QByteArray loadUserModule(const int &moduleId);
QString buildConstantsScript();
QStringList operatorNames();
QString createOrder();

} // namespace brv
