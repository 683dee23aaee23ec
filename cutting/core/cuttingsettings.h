#pragma once
#include <QColor>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTransform>
#include <QVariant>
#include <QVector>
#include <functional>

class QFont;
class QStandardItemModel;

// Program-wide state of the cutting program, loaded from its working database:
// the five settings, the materials library, the paths and a few shared helpers.
// Everything here is touched from the GUI thread only.
namespace cutting {

// One entry of the materials table (rows of table Materials by ascending Nmb).
struct MaterialInfo
{
    QColor colour;
    QString texture;   // resolved texture path, empty for none
    QString name;
    int cutWidth = 0;  // kerf, mm
};

// Setting keys.
enum SettingKey {
    CalculationLevelKey = 1,
    FirstCutKey = 2,
    TextureFolderKey = 3,
    LinuxTextureFolderKey = 4,
    MacTextureFolderKey = 5
};

// CREATE statements of Lists and Parts (a specification file) ...
QStringList specTableStatements();
// ... and of all five tables of the working database.
QStringList workTableStatements();

// Statement batches run in one transaction; the runner reports failures its own way.
// The default runner shows nothing: it rolls back and keeps the error for lastBatchError().
using BatchRunner = std::function<bool(const QStringList &statements, const QString &connection)>;
void setBatchRunner(BatchRunner runner);   // an empty runner restores the default
bool runBatch(const QStringList &statements, const QString &connection);
bool plainBatch(const QStringList &statements, const QString &connection);
QString lastBatchError();                  // failing statement and driver text of plainBatch

// Settings.
void loadSettings(const QString &connection);
void applySettings(const QHash<int, QVariant> &loaded);
QStringList settingsStatements();
// The statements that write one setting alone, by its key.
QStringList settingStatements(int key);
// The settings rows as stored now on the connection, as texts by key (a key without a row
// is absent).
QHash<int, QString> storedSettingTexts(const QString &connection);
// The name of a setting in a message ("уровень расчета").
QString settingTitle(int key);
QHash<int, QVariant> settingsHash();
void setSetting(const int &key, const QVariant &value);
int calculationLevel();
int firstCutSetting();
QString textureFolder();
QString texturePath(const QString &file);

// Values the program refused while reading them (settings and kerfs out of range in the
// working database, pictures that cannot be read): each message is noted once per program
// run, and the listener hears of every new one, so that the window says it when it can
// (never from inside a paint).
void noteRefusal(const QString &message);
QStringList takeRefusals();
void setRefusalListener(std::function<void()> listener);

// Materials.
void loadMaterials();
void rebuildTextureCache();
void setMaterialTable(const QVector<MaterialInfo> &table);
MaterialInfo materialInfo(const int &material);
QString materialName(const int &material);
int materialCutWidth(const int &material);
int lastMaterialIndex();
// The position itself for a material of the library, -1 for every position outside it
// (they all name the default material).
int materialKey(int material);
QStandardItemModel *materialsModel();

// Paths.
QString workDatabaseName();
void setWorkDatabaseName(const QString &path);
QString specFileName();
void setSpecFileName(const QString &path);
QString lastSpecPath();
void setLastSpecPath(const QString &path);

// Shared helpers of the diagrams and reports.
QTransform verticalTextTransform();
float roundToStep(const float &value, const float &step);

// A text as an SQL string literal: in single quotes, each inner single quote doubled.
QString sqlLiteral(const QString &text);

} // namespace cutting
