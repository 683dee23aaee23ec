/*
 * Holds the state shared across the application behind plain functions. It sits in three
 * function-local statics: objects made once by createApplicationGlobals(), simple settings, and
 * records such as presets and library materials. Settings and records work from the first call,
 * but the made objects are null until createApplicationGlobals() has run, and a macro engine
 * factory must be set before that. Nothing here locks, so access from several threads needs its
 * own ordering.
 */
#include "editor/core/applicationglobals.h"

#include "editor/core/macroanalizer.h"
#include "editor/core/materialtable.h"
#include "editor/core/graphicdriver.h"
#include "editor/core/ocafdocument.h"

#include <QStringList>

#include <memory>

namespace {

// Raw pointers that are not deleted in this file, so the objects stay valid for callers once they
// are made.
struct Singletons
{
    bool created = false;
    MaterialTable *materialTable = nullptr;
    MacroAnalizer *macroAnalizer = nullptr;
    MacroEngine *macroEngine = nullptr;
    ObjectMaterial *currentMaterial = nullptr;
    std::function<MacroEngine *()> engineFactory;
};

Singletons &singletons()
{
    // Built on the first call, so the accessors also work from static initialisers of other source
    // files, whatever their order.
    static Singletons s;
    return s;
}

struct Values
{
    QString appFolder;
    QString modelsFolder;
    QString texturesFolder;
    QString lastFolder;
    QString pendingCommand;
    QString lastPoint;
    QString startupFile;
    char displayMode = 0;
    uchar defaultTransparency = 0;
    uchar sketchMode = 0;
    bool toolTips = true;
    bool perspective = true;
    uchar materialIconSize = 0;
    uchar materialCategory = 1;
};

Values &values()
{
    static Values v;
    return v;
}

// The two arrays are owned by their unique_ptr. The library materials are plain pointers, freed
// only by clearLibraryMaterials() or by whoever takes them.
struct Records
{
    std::unique_ptr<ViewPreset[]> viewPresets;
    int viewPresetCount = 0;
    std::unique_ptr<RoomParameter[]> roomParameters;
    int roomParameterCount = 0;
    QSet<QString> groupParameterNames;
    QHash<int, ProtoInfo> protoInfos;
    QList<QWidget *> sceneMaterialWidgets;
    QMap<int, ObjectMaterial *> libraryMaterials;
    QMap<int, QString> libraryCategories;
    QHash<QString, QVariant> constants;
};

Records &records()
{
    static Records r;
    return r;
}

QStringList words(const QString &text)
{
    // Empty parts are kept, so each single space moves the index by one: "Box  5" with two spaces
    // gives "Box", "" and "5".
    return text.split(QLatin1Char(' '), Qt::KeepEmptyParts);
}

void pointFromWords(const QStringList &list, double &x, double &y, double &z, int index)
{
    // Three words must be there from index on. With four words, index 1 is read and index 2 is
    // refused. On refusal x, y and z keep their values, so callers should set them beforehand.
    if (index < 0 || list.size() <= index + 2)
        return;
    x = list[index].toDouble();
    y = list[index + 1].toDouble();
    z = list[index + 2].toDouble();
}

} // namespace

void createApplicationGlobals()
{
    Singletons &s = singletons();
    if (s.created)
        return;
    // Set before the work starts, so a call made from one of the constructors below returns at
    // once and does not create everything twice.
    s.created = true;
    frameworkApplication();
    Handle(Graphic3d_GraphicDriver) driver;
    graphicDriver(driver);
    s.materialTable = new MaterialTable();
    s.macroAnalizer = new MacroAnalizer();
    // Without a factory the engine stays null. One set later has no effect, as this function does
    // its work only once.
    if (s.engineFactory)
        s.macroEngine = s.engineFactory();
    s.currentMaterial = new ObjectMaterial();
}

void setMacroEngineFactory(const std::function<MacroEngine *()> &factory)
{
    singletons().engineFactory = factory;
}

MaterialTable *materialTable() { return singletons().materialTable; }
MacroAnalizer *macroAnalizer() { return singletons().macroAnalizer; }
MacroEngine *macroEngine() { return singletons().macroEngine; }
ObjectMaterial *currentObjectMaterial() { return singletons().currentMaterial; }

void copyObjectMaterial(ObjectMaterial *to, const ObjectMaterial *from)
{
    // A null on either side leaves the target unchanged, which also covers
    // setCurrentObjectMaterial() called before the globals exist.
    if (to && from && to != from)
        *to = *from;
}

void setCurrentObjectMaterial(const ObjectMaterial *from)
{
    copyObjectMaterial(currentObjectMaterial(), from);
}

QString appFolder() { return values().appFolder; }
void setAppFolder(const QString &folder) { values().appFolder = folder; }
QString modelsFolder() { return values().modelsFolder; }
void setModelsFolder(const QString &folder) { values().modelsFolder = folder; }
QString texturesFolder() { return values().texturesFolder; }
void setTexturesFolder(const QString &folder) { values().texturesFolder = folder; }
QString lastFolder() { return values().lastFolder; }
void setLastFolder(const QString &folder) { values().lastFolder = folder; }
QString pendingCommand() { return values().pendingCommand; }
void setPendingCommand(const QString &command) { values().pendingCommand = command; }
void setLastPointText(const QString &text) { values().lastPoint = text; }
QString startupFile() { return values().startupFile; }
void setStartupFile(const QString &file) { values().startupFile = file; }
char displayMode() { return values().displayMode; }
void setDisplayMode(const char &mode) { values().displayMode = mode; }
uchar defaultTransparency() { return values().defaultTransparency; }
void setDefaultTransparency(const uchar &value) { values().defaultTransparency = value; }
uchar sketchMode() { return values().sketchMode; }
void setSketchMode(const uchar &mode) { values().sketchMode = mode; }
bool toolTipsEnabled() { return values().toolTips; }
void setToolTipsEnabled(const bool &enabled) { values().toolTips = enabled; }
bool perspectiveViews() { return values().perspective; }
void setPerspectiveViews(const bool &enabled) { values().perspective = enabled; }
uchar materialIconSizeIndex() { return values().materialIconSize; }
void setMaterialIconSizeIndex(const uchar &index) { values().materialIconSize = index; }
uchar currentMaterialCategory() { return values().materialCategory; }
void setCurrentMaterialCategory(const uchar &category) { values().materialCategory = category; }

QString pendingCommandWord()
{
    // value() gives an empty string when there is no such word, so an empty command needs no
    // check.
    return words(values().pendingCommand).value(0);
}

QString pendingCommandArgument()
{
    // Only the second word: "Open a b" gives "a", so an argument containing a space is cut short.
    return words(values().pendingCommand).value(1);
}

void pendingCommandPoint(double &x, double &y, double &z, const int &index)
{
    // The index counts the command word as 0: for "Point 1 2 3" index 1 gives 1, 2, 3.
    pointFromWords(words(values().pendingCommand), x, y, z, index);
}

void lastPoint(double &x, double &y, double &z)
{
    // This text has no command word in front, so the coordinates start at 0.
    pointFromWords(words(values().lastPoint), x, y, z, 0);
}

void setViewPresets(ViewPreset *array, const int &count)
{
    // Takes ownership of an array made with new[] and frees the previous one. Passing the current
    // array again only changes the count; without the check reset() would delete the array it goes
    // on holding.
    if (records().viewPresets.get() != array)
        records().viewPresets.reset(array);
    // A null array forces the count to 0, so a loop over the count never touches it.
    records().viewPresetCount = array ? count : 0;
}

ViewPreset *viewPresets() { return records().viewPresets.get(); }
int viewPresetCount() { return records().viewPresetCount; }

void setRoomParameters(RoomParameter *array, const int &count)
{
    // Same ownership rule as for the view presets: the array must come from new[], and the one
    // held before is freed.
    if (records().roomParameters.get() != array)
        records().roomParameters.reset(array);
    records().roomParameterCount = array ? count : 0;
}

RoomParameter *roomParameters() { return records().roomParameters.get(); }
int roomParameterCount() { return records().roomParameterCount; }

// Returned by reference, so callers change the stored set itself; sceneMaterialWidgets() below
// returns a copy.
QSet<QString> &groupParameterNames() { return records().groupParameterNames; }
QHash<int, ProtoInfo> &protoInfos() { return records().protoInfos; }

QList<QWidget *> sceneMaterialWidgets() { return records().sceneMaterialWidgets; }
void setSceneMaterialWidgets(const QList<QWidget *> &list) { records().sceneMaterialWidgets = list; }

ObjectMaterial *libraryMaterial(const int &number)
{
    // Null for a number that has no record.
    return records().libraryMaterials.value(number, nullptr);
}

void setLibraryMaterial(ObjectMaterial *record, const int &number)
{
    // A replaced record is not freed: holders of its pointer may still use it.
    records().libraryMaterials.insert(number, record);
}

void clearLibraryMaterials()
{
    // Frees the records themselves, so pointers obtained earlier from libraryMaterial() or
    // libraryMaterials() must no longer be used.
    qDeleteAll(records().libraryMaterials);
    records().libraryMaterials.clear();
}

QMap<int, ObjectMaterial *> takeLibraryMaterials()
{
    QMap<int, ObjectMaterial *> taken;
    // The swap leaves the store empty, so a later clearLibraryMaterials() does not free these
    // records; deleting them is now up to the caller.
    taken.swap(records().libraryMaterials);
    return taken;
}

// The map is a copy but its pointers are the stored records: changing a record is seen everywhere,
// adding an entry is not.
QMap<int, ObjectMaterial *> libraryMaterials() { return records().libraryMaterials; }
QMap<int, QString> libraryCategories() { return records().libraryCategories; }
void setLibraryCategories(const QMap<int, QString> &map) { records().libraryCategories = map; }
void clearLibraryCategories() { records().libraryCategories.clear(); }

void setConstants(const QHash<QString, QVariant> &constants) { records().constants = constants; }
QHash<QString, QVariant> constants() { return records().constants; }
