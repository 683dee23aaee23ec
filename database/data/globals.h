#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <Qt>

#include <functional>

class QDate;

namespace brv {

// Program-wide values of the database program, filled at start-up and read everywhere.
QString settingsDbPath();
void setSettingsDbPath(const QString &value);
QString guideDbPath();
void setGuideDbPath(const QString &value);
QString ordersDbPath();
void setOrdersDbPath(const QString &value);
QString modelsPath();
void setModelsPath(const QString &value);
QString custPrjPath();
void setCustPrjPath(const QString &value);
QString protoPath();
void setProtoPath(const QString &value);
QString editorPath();
void setEditorPath(const QString &value);
QString constantsScript();
void setConstantsScript(const QString &value);
QString userModuleScript();
void setUserModuleScript(const QString &value);
double currencyRate();
void setCurrencyRate(const double &value);
QByteArray firmLogo();
void setFirmLogo(const QByteArray &value);
int copiedProtoId();
void setCopiedProtoId(const int &value);

// Today's date as the program takes it (the system's; a test may give its own clock, an empty
// one puts the system's back). An order is dated, and stored under its year, by it.
QDate today();
void setTodayClock(const std::function<QDate()> &clock);

// The find patterns typed during this run (not stored between runs).
QStringList findHistory();
void setFindHistory(const QStringList &history);

// Saved states of the windows that remember being maximised.
enum WindowId : unsigned char {
    WindowCustom = 0,         // FCustom
    WindowCustomsList = 1,    // FCustomsList
    WindowCustomNSItems = 2,  // FCustomNSItemsFull
    WindowProtoGuide = 3,     // FProtoGuide
    WindowTestProto = 4,      // FTestProto
};
using WindowStates = QHash<unsigned char, unsigned char>;

int windowState(const WindowId &id);
void setWindowState(const WindowId &id, Qt::WindowStates state);
WindowStates windowStates();
void setWindowStates(const WindowStates &states);

} // namespace brv
