/*
 * Holds the program-wide values in one shared struct and hands them out through free functions.
 * Getters return copies, so changing a returned list or hash changes nothing until the matching
 * setter stores it back. Plain values get their accessor pairs from a macro, while window states
 * and the clock have their own functions because they translate or choose a value.
 */
#include "database/data/globals.h"

#include <QDate>

namespace brv {

namespace {
struct Values
{
    QString settingsDbPath, guideDbPath, ordersDbPath, modelsPath, custPrjPath, protoPath, editorPath;
    QString constantsScript, userModuleScript;
    double currencyRate = 0.0;
    QByteArray firmLogo;
    int copiedProtoId = 0;
    QStringList findHistory;
    WindowStates windowStates;
    std::function<QDate()> clock;
};

// A function-local static is built on the first call, so accessors also work while other files'
// statics are still initialising.
Values &values()
{
    static Values v;
    return v;
}
} // namespace

// The getter's name is also the field's name in Values; the two must match.
#define BRV_VALUE(Type, getter, setter)                                \
    Type getter() { return values().getter; }                          \
    void setter(const Type &value) { values().getter = value; }

BRV_VALUE(QString, settingsDbPath, setSettingsDbPath)
BRV_VALUE(QString, guideDbPath, setGuideDbPath)
BRV_VALUE(QString, ordersDbPath, setOrdersDbPath)
BRV_VALUE(QString, modelsPath, setModelsPath)
BRV_VALUE(QString, custPrjPath, setCustPrjPath)
BRV_VALUE(QString, protoPath, setProtoPath)
BRV_VALUE(QString, editorPath, setEditorPath)
BRV_VALUE(QString, constantsScript, setConstantsScript)
BRV_VALUE(QString, userModuleScript, setUserModuleScript)
BRV_VALUE(double, currencyRate, setCurrencyRate)
BRV_VALUE(QByteArray, firmLogo, setFirmLogo)
BRV_VALUE(int, copiedProtoId, setCopiedProtoId)
BRV_VALUE(QStringList, findHistory, setFindHistory)

#undef BRV_VALUE

int windowState(const WindowId &id)
{
    return values().windowStates.value(id, 0);
}

void setWindowState(const WindowId &id, Qt::WindowStates state)
{
    // The comparison is exact: maximised combined with another state flag is stored as 0.
    values().windowStates.insert(id, state == Qt::WindowMaximized ? 2 : 0);
}

WindowStates windowStates() { return values().windowStates; }
void setWindowStates(const WindowStates &states) { values().windowStates = states; }

QDate today()
{
    return values().clock ? values().clock() : QDate::currentDate();
}

void setTodayClock(const std::function<QDate()> &clock)
{
    values().clock = clock;
}

} // namespace brv
