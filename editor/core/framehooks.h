#pragma once
// The hooks of the editor's main window: what the libraries above the frame (scripts,
// interior design, view widgets, dialogs) plug in before start-up. They live below the
// frame so that those libraries set them without the main window's header.

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>

class DocumentCommon;
class QWidget;

// What later parts of the editor plug into the frame: running macro files (the script
// library), the room dialog (the interior design) and reading a prototype library.
// Unset hooks do nothing.
struct FrameHooks
{
    std::function<bool(const QString &file, bool redisplayAfter, bool quiet)> runMacroFile;
    std::function<void()> roomDialog;
    std::function<bool(const QString &file)> loadPrototypeLibrary;
    // The model catalogue widget of HelperPan, made on the models folder and opened on
    // the folder stored in the settings; and the folder it shows (stored on closing).
    std::function<QWidget *(const QString &modelsFolder, const QString &panelFolder)> makeCataloguePanel;
    std::function<QString(QWidget *panel)> catalogueFolder;
    // Shows an example macro's text after the Examples menu ran it (modal).
    std::function<void(const QString &file)> showMacro;
    // The SVG drawing of the window's active view, for printing; empty when it cannot be
    // drawn. Without it the print command is not offered.
    std::function<QByteArray(DocumentCommon *window)> viewDrawing;
    // Writes the window's active view to the file: a vector drawing of the format (0 svg,
    // 1 pdf, 2 emf, 3 ps, 4 eps), or for -1 a picture after asking its size; reports its
    // own failures. Without it the image export is not offered.
    std::function<void(DocumentCommon *window, const QString &file, int vectorFormat)> exportView;
    // Asks where and how large a picture file is laid: placement 1 floor, 2 front wall,
    // 3 side wall, sizes in millimetres; false when the user declined. Without it the
    // picture import is not offered.
    std::function<bool(const QString &file, int &placement, int &sizeX, int &sizeY)> askPicturePlate;
    // The window's active view as a small picture for the preview a saved document carries;
    // fit: framing all objects (selected: the selected ones) instead of what the view shows.
    // Without it documents are saved without a preview.
    std::function<QImage(DocumentCommon *window, bool fit, bool selected)> previewPicture;
    // The window's active view rendered as a picture of about the size given, for printing
    // it as a photograph. Without it textured views are printed as drawings.
    std::function<QImage(DocumentCommon *window, int width, int height)> viewPicture;
    // The scene attribute tiles of FilterPanel's materials drop-down: the tile of an
    // attribute (1 to 8), which calls startsPaint when a click on it starts filling objects
    // with its material; and a tile taking its material from the library material cache.
    // Without them the drop-down offers no tiles.
    std::function<QWidget *(int attribute, const std::function<void()> &startsPaint)> makeSceneMaterialTile;
    std::function<void(QWidget *tile)> loadSceneMaterialTile;
};
FrameHooks &frameHooks();
