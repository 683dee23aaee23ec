#pragma once
#include <QStringList>

namespace brv {

// The orders database on the connection set here. Order and item keys are the decimal
// texts of the keys; lookups give 0, a null text or an empty list when nothing is found.
void setOrdersConnection(const QString &connection);

void buildOrderSpec(const QString &customId);
int orderModVariant(const QString &customId, const QString &modGrId);
QString orderParamPriceId(const QString &customId, const int &plParId);
QString orderParamField(const QString &customId, const int &plParId, const QString &column);
int itemProtoId(const QString &customNSItemId);
QString itemMacroFile(const QString &customNSItemId, const QString &folder);
QString createOrder();
// The operators by number; the program's status keeps the one at work as a place in this list,
// whose keys in that order the first statement gives.
QString operatorListSql();
QStringList operatorNames();
// The operators by key and name, in the list's order (operatorListSql).
QList<QPair<int, QString>> operatorItems();

// The statements that remove an order from every order table (the working order 0 for the
// purge); empty when the key is not a number.
QStringList testOrderPurgeSql();
// The lock file beside the orders database that the prototype test holds while it works on
// the one test order "0" (brv::OwnerLock): a second test, in another window or program,
// waits for it to end.
QString testOrderLockPath();
// The lock file the general specification of an order holds while it is open, in a hidden
// folder beside the orders database (made when missing).
QString orderSpecLockPath(const QString &customId);
QStringList orderDeleteSql(const QString &customId);
// The eighteen tables an order's rows lie in, each with its CustomID: the order's own row,
// its goods, services and order parameters, its non-standard items, what is calculated for
// them and what the last import of the design wrote of them; in the order the export copies
// them.
const QStringList &orderTableNames();
QStringList orderDrawingFiles(const QString &customId);

} // namespace brv
