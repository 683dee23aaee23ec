#pragma once
// Program-wide state of the editor: the objects that exist once per process, the values
// every part of the editor reads, and the records the settings loaders fill at start-up.
// Everything is reached through these free functions; nothing is passed around.

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QVariant>

#include <functional>

#include "editor/core/objectmaterial.h"
#include "editor/core/protoinfo.h"
#include "editor/core/settingsrecords.h"

class MacroAnalizer;
class MacroEngine;
class MaterialTable;
class QWidget;

// ---- program-wide objects ----------------------------------------------------------

// Creates, once, in this order: the framework application, the graphic driver, the
// material table (reads appFolder() + "/Settings.db"), the command facade, the script
// engine (through the factory below) and the current material. Called by the main
// window after setAppFolder and before anything uses the objects; tests and batch tools
// call it the same way. Later calls do nothing.
void createApplicationGlobals();

// The script library registers how its engine is made; createApplicationGlobals calls
// the factory. Without one, macroEngine() stays null.
void setMacroEngineFactory(const std::function<MacroEngine *()> &factory);

MaterialTable *materialTable();
MacroAnalizer *macroAnalizer();
MacroEngine *macroEngine();
ObjectMaterial *currentObjectMaterial();

// Copies every field of from into to.
void copyObjectMaterial(ObjectMaterial *to, const ObjectMaterial *from);
// Copies from into the current material, which keeps its identity.
void setCurrentObjectMaterial(const ObjectMaterial *from);

// ---- values ------------------------------------------------------------------------

// Folder of the program's own files, without a trailing "/".
QString appFolder();
void setAppFolder(const QString &folder);
// Current models catalogue folder (line 1 of Brelvik.cfg).
QString modelsFolder();
void setModelsFolder(const QString &folder);
// Standard textures folder; relative texture file names resolve against it.
QString texturesFolder();
void setTexturesFolder(const QString &folder);
// Start folder of the file dialogs.
QString lastFolder();
void setLastFolder(const QString &folder);
// Command line of the interactive command under way: the command word and the
// arguments given so far, separated by one blank each.
QString pendingCommand();
void setPendingCommand(const QString &command);
// The last entered point as three numbers separated by blanks.
void setLastPointText(const QString &text);
// The document file named on the command line.
QString startupFile();
void setStartupFile(const QString &file);
// How documents are shown: 0 hidden lines, 1 textured, 2 wireframe.
char displayMode();
void setDisplayMode(const char &mode);
// Transparency 0..10 of new objects (a presentation gets value / 10).
uchar defaultTransparency();
void setDefaultTransparency(const uchar &value);
// Snapping mode of the views; 0 no snapping.
uchar sketchMode();
void setSketchMode(const uchar &mode);
// Mouse hints in the views.
bool toolTipsEnabled();
void setToolTipsEnabled(const bool &enabled);
// Perspective projection in the views.
bool perspectiveViews();
void setPerspectiveViews(const bool &enabled);
// Icon size of the material picker: 0 80x80, 1 120x120, 2 160x160.
uchar materialIconSizeIndex();
void setMaterialIconSizeIndex(const uchar &index);
// Category last chosen in the material dialogs (position in their list); starts at 1.
uchar currentMaterialCategory();
void setCurrentMaterialCategory(const uchar &category);

// Words of the pending command, split at every single blank with empty words kept.
QString pendingCommandWord();     // word 0
QString pendingCommandArgument(); // word 1; empty when missing
// Words index..index+2 as numbers (a word that is no number gives 0); x, y, z keep their
// values when the pending command has no more than index + 2 words.
void pendingCommandPoint(double &x, double &y, double &z, const int &index);
// The last point's words 0..2; x, y, z keep their values when it has fewer than three.
void lastPoint(double &x, double &y, double &z);

// ---- records held for other parts --------------------------------------------------

// The module takes ownership of the arrays (a previous array is freed).
void setViewPresets(ViewPreset *array, const int &count);
ViewPreset *viewPresets();
int viewPresetCount();
void setRoomParameters(RoomParameter *array, const int &count);
RoomParameter *roomParameters();
int roomParameterCount();

// Names of the group parameters (table GroupParam).
QSet<QString> &groupParameterNames();
// Prototypes of the attached prototype libraries, keyed by ProtoID.
QHash<int, ProtoInfo> &protoInfos();

// Material widgets of the scene materials panel in panel order.
QList<QWidget *> sceneMaterialWidgets();
void setSceneMaterialWidgets(const QList<QWidget *> &list);

// Library materials keyed by material number; the module owns the records.
ObjectMaterial *libraryMaterial(const int &number); // null when absent; never inserts
void setLibraryMaterial(ObjectMaterial *record, const int &number);
void clearLibraryMaterials();
// Empties the cache without freeing its records: the caller owns them from now on and frees
// them once nothing points at them any more.
QMap<int, ObjectMaterial *> takeLibraryMaterials();
QMap<int, ObjectMaterial *> libraryMaterials();
// Library categories: category number to name.
QMap<int, QString> libraryCategories();
void setLibraryCategories(const QMap<int, QString> &map);
void clearLibraryCategories();

// Formula constants of Settings.db (table Constants), replaced as a whole.
void setConstants(const QHash<QString, QVariant> &constants);
QHash<QString, QVariant> constants();
