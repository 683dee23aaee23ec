#pragma once
// Builders, dialogs and engines that live in libraries built on top of the editor core
// (modelling, interior, drawing, script, property dialogs). The core cannot link them, so
// each library registers its parts here at start-up under the name of the class operation
// (e.g. "PointCommand::createPoint"); the command facade calls them by that name. A text
// command whose part is not registered is treated as an unknown command, never faked.

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

#include <TDF_Label.hxx>

#include "editor/core/appearance.h"

// One call of a builder: what the facade passes and what the builder gives back.
struct BuilderCall
{
    TDF_Label root;            // the active document's main label
    QString name;              // free name of the object the builder makes (may be empty)
    QVector<double> numbers;   // coordinates, sizes and angles in the builder's order
    QString text;              // plane word, object name or blank-separated name list
    QString text2;             // second object name
    QStringList indexNames;    // object index: names (empty from text commands) ...
    QVector<int> indexTags;    // ... and tags of the active document's objects
    uchar red = 0, green = 0, blue = 0; // curve colour of text commands
    bool copy = false;         // transformations: work on copies
    int operation = 0;         // Boolean operations: 1 fuse, 2 cut, 3 common
    uchar style = 0;           // surface style of splined faces
    bool noDialog = false;     // room: build without its dialog
    Appearance appearance;     // solids and surfaces: how the new object looks (a text
                               // command's defaults unless a macro gives it)

    int tag = 0;               // out: tag of the new object (0 when none)
    bool done = false;         // out: Boolean result built; transformations: a name matched
    QVector<int> tags;         // out: tags of inserted objects (append)
};

// A builder returns its log line.
using BuilderFunction = std::function<QString(BuilderCall &call)>;

// A dialog or engine step: a few values in, a few values out; returns the dialog's result
// code (QDialog::exec) or the engine's success as 1/0.
struct DialogCall
{
    QString text;          // in/out: command text a plane dialog extends, file names
    QStringList names;     // object names
    TDF_Label root;
    QVector<double> values;// in/out: centre computation, rotation axis
    uchar style = 0;       // out: surface style
    bool quiet = false;
    bool flag = true;      // out: constructors that clear it have nothing to show
    std::function<void()> changed; // in: told when a non-modal window changed a shared setting
};
using DialogFunction = std::function<int(DialogCall &call)>;

namespace builders {

void registerBuilder(const QString &id, const BuilderFunction &builder);
void registerDialog(const QString &id, const DialogFunction &dialog);
// Removes every registration (tests).
void clearRegistry();

bool hasBuilder(const QString &id);
bool hasDialog(const QString &id);
// Runs a registered builder; an unregistered one returns an empty log and builds nothing.
QString runBuilder(const QString &id, BuilderCall &call);
// Runs a registered dialog; an unregistered one returns 0 (as a cancelled dialog).
int runDialog(const QString &id, DialogCall &call);

} // namespace builders
