#include "editor/dialogs/viewhooks.h"
#include "common/fileopen.h"

#include "editor/core/documentcommon.h"
#include "editor/core/framehooks.h"
#include "editor/core/viewframe.h"
#include "editor/dialogs/imagedialogs.h"
#include "editor/drawing/vectorexporter.h"
#include "editor/view/mybrelvikview.h"

#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>

#include <AIS_InteractiveContext.hxx>
#include <Graphic3d_Camera.hxx>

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
    if (!view->exportDrawing(file, ExportSvg) || !brv::openForReading(drawing, brv::kMaxDocumentFileBytes))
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
        QMessageBox::warning(window->window(), QStringLiteral("Ошибка"), error);
}

// The active view's picture for the preview of a saved document, about 300 pixels on its
// longer side in the view's proportions; fit frames all objects (or the selected ones) for
// the picture and gives the view its own framing back afterwards.
QImage previewPictureOf(DocumentCommon *window, bool fit, bool selected)
{
    auto *view = dynamic_cast<myBrelvikView *>(window->activeView());
    if (!view || view->width() <= 0 || view->height() <= 0)
        return QImage();
    const int side = 300;
    int width = view->width() >= view->height() ? side : qMax(1, side * view->width() / view->height());
    int height = view->width() >= view->height() ? qMax(1, side * view->height() / view->width()) : side;
    const Handle(V3d_View) &occt = view->occtView();
    if (!fit || occt.IsNull())
        return view->renderImage(width, height, false);
    Handle(Graphic3d_Camera) kept = new Graphic3d_Camera();
    kept->Copy(occt->Camera());
    if (selected)
        window->context()->FitSelected(occt, 0.01, Standard_False);
    else
        fitViewFrame(occt, window->context());
    const QImage picture = view->renderImage(width, height, false);
    occt->Camera()->Copy(kept);
    occt->Redraw();
    return picture;
}

} // namespace

void installViewHooks()
{
    frameHooks().viewDrawing = printDrawingOf;
    frameHooks().exportView = exportViewOf;
    frameHooks().previewPicture = previewPictureOf;
    frameHooks().viewPicture = [](DocumentCommon *window, int width, int height) {
        auto *view = dynamic_cast<myBrelvikView *>(window->activeView());
        return view ? view->renderImage(width, height, false) : QImage();
    };
    frameHooks().askPicturePlate = [](const QString &file, int &placement, int &sizeX, int &sizeY) {
        AppendImage dialog(file);
        if (dialog.exec() == 0)
            return false;
        placement = dialog.plane == 1 || dialog.plane == 2 ? dialog.plane : 3;
        sizeX = dialog.sizeX;
        sizeY = dialog.sizeY;
        return true;
    };
}
