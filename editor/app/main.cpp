#include "editor/app/editormain.h"
#include "editor/app/mainwindow.h"
#include "editor/core/applicationglobals.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/protolibrary.h"
#include "editor/dialogs/dialogsregistry.h"
#include "editor/interior/interiorregistry.h"
#include "editor/interior/interiorscript.h"
#include "editor/modeling/modelingregistry.h"
#include "editor/script/scriptstartup.h"
#include "editor/drawing/vectorexporter.h"
#include "editor/view/mybrelvikview.h"
#include "editor/view/viewfactory.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// The active view's hidden-line drawing as SVG text, written through a temporary file.
QByteArray printDrawingOf(DocumentCommon *window)
{
    auto *view = dynamic_cast<myBrelvikView *>(window->activeView());
    QTemporaryDir folder;
    if (!view || !folder.isValid())
        return QByteArray();
    const QString file = folder.filePath(QStringLiteral("print.svg"));
    QFile drawing(file);
    if (!view->exportDrawing(file, ExportSvg) || !drawing.open(QIODevice::ReadOnly))
        return QByteArray();
    return drawing.readAll();
}

} // namespace

int main(int argc, char *argv[])
{
    // The libraries above the frame plug their commands and services in before start-up.
    prepareEditorScripts(argc, argv);
    installBrelvikViews();
    registerModelingBuilders();
    registerInteriorBuilders();
    registerEditDialogs();
    frameHooks().roomDialog = []() { macroAnalizer()->room(0, 0, 0, 0, false); };
    frameHooks().loadPrototypeLibrary = [](const QString &file) { loadPrototypeLibrary(file); };
    frameHooks().viewDrawing = [](DocumentCommon *window) { return printDrawingOf(window); };
    // The script engine is made with the room and prototype functions added.
    registerInteriorScriptFunctions();
    return brelvikMain(argc, argv);
}
