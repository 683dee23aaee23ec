#include "database/data/program.h"
#include "editor/app/editormain.h"
#include "editor/app/mainwindow.h"
#include "editor/core/applicationglobals.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/protolibrary.h"
#include "editor/dialogs/dialogsregistry.h"
#include "editor/dialogs/viewhooks.h"
#include "editor/drawing/drawingregistry.h"
#include "editor/interior/interiorregistry.h"
#include "editor/interior/interiorscript.h"
#include "editor/interior/modelcatalogue.h"
#include "editor/libraries/librariesregistry.h"
#include "editor/modeling/modelingregistry.h"
#include "editor/script/scriptstartup.h"
#include "editor/script/showmacrosdialog.h"
#include "editor/view/viewfactory.h"

int main(int argc, char *argv[])
{
    brv::setCurrentProgram(brv::Program::Editor);
    // The libraries above the frame plug their commands and services in before start-up.
    prepareEditorScripts(argc, argv);
    installEditorPrompts();
    installBrelvikViews();
    registerModelingBuilders();
    registerDrawingBuilders();
    registerInteriorBuilders();
    registerEditDialogs();
    registerLibraryEditors();
    frameHooks().roomDialog = []() { macroAnalizer()->room(0, 0, 0, 0, false); };
    frameHooks().loadPrototypeLibrary = [](const QString &file) { return loadPrototypeLibrary(file); };
    installViewHooks();
    registerMacroViewer();
    frameHooks().makeCataloguePanel = [](const QString &, const QString &folder) { return new AddObjects(folder); };
    frameHooks().catalogueFolder = [](QWidget *panel) {
        auto *catalogue = qobject_cast<AddObjects *>(panel);
        return catalogue ? catalogue->currentFolder() : QString();
    };
    // The script engine is made with the room and prototype functions added.
    registerInteriorScriptFunctions();
    return brelvikMain(argc, argv);
}
