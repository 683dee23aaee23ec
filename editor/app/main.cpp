#include "database/data/program.h"
#include "editor/app/editormain.h"
#include "editor/app/mainwindow.h"
#include "editor/core/applicationglobals.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/protolibrary.h"
#include "editor/dialogs/dialogsregistry.h"
#include "editor/dialogs/imagedialogs.h"
#include "editor/interior/interiorregistry.h"
#include "editor/interior/interiorscript.h"
#include "editor/libraries/librariesregistry.h"
#include "editor/modeling/modelingregistry.h"
#include "editor/script/scriptstartup.h"
#include "editor/drawing/vectorexporter.h"
#include "editor/view/mybrelvikview.h"
#include "editor/view/viewfactory.h"

#include <QFile>
#include <QMessageBox>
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

// The active view in the file: a vector drawing of the format, or (-1) a picture of the size
// the user asks for.
void exportViewOf(DocumentCommon *window, const QString &file, int vectorFormat)
{
    auto *view = dynamic_cast<myBrelvikView *>(window->activeView());
    if (!view)
        return;
    QString error;
    bool written = true;
    if (vectorFormat >= 0) {
        written = view->exportDrawing(file, vectorFormat, &error);
    } else {
        GetImageSizes sizes;
        if (sizes.exec() != QDialog::Accepted)
            return;
        if (sizes.screenSize) {
            written = sizes.directCapture ? view->saveImage(file, sizes.quality, &error)
                                          : view->saveImageDouble(file, sizes.quality, &error);
        } else {
            int width = sizes.imageWidth, height = sizes.imageHeight;
            written = view->saveImageSized(file, width, height, sizes.quality, &error);
        }
    }
    if (!written && !error.isEmpty())
        QMessageBox::warning(mainWindow(), QStringLiteral("Ошибка"), error);
}

} // namespace

int main(int argc, char *argv[])
{
    brv::setCurrentProgram(brv::Program::Editor);
    // The libraries above the frame plug their commands and services in before start-up.
    prepareEditorScripts(argc, argv);
    installBrelvikViews();
    registerModelingBuilders();
    registerInteriorBuilders();
    registerEditDialogs();
    registerLibraryEditors();
    frameHooks().roomDialog = []() { macroAnalizer()->room(0, 0, 0, 0, false); };
    frameHooks().loadPrototypeLibrary = [](const QString &file) { loadPrototypeLibrary(file); };
    frameHooks().viewDrawing = [](DocumentCommon *window) { return printDrawingOf(window); };
    frameHooks().exportView = exportViewOf;
    frameHooks().askPicturePlate = [](const QString &file, int &placement, int &sizeX, int &sizeY) {
        AppendImage dialog(file);
        if (dialog.exec() == 0)
            return false;
        placement = dialog.plane == 1 || dialog.plane == 2 ? dialog.plane : 3;
        sizeX = dialog.sizeX;
        sizeY = dialog.sizeY;
        return true;
    };
    // The script engine is made with the room and prototype functions added.
    registerInteriorScriptFunctions();
    return brelvikMain(argc, argv);
}
