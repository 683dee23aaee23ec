// Laying a picture file into the active document as a thin, grey, textured plate on the
// floor or a wall, to model over (a floor plan, a photograph).
#include "editor/app/mainwindow.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/macroanalizer.h"
#include "editor/modeling/primitivecommands.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace {

// Only shows the message, modally; the caller still has to return by itself.
void refuse(const QString &text)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Ошибка"), text, QMessageBox::Close);
    box.exec();
}

} // namespace

// All questions come before the document is touched, so every early return leaves it unchanged.
void MainWindow::on_ImportImage()
{
    DocumentCommon *window = activeDocument();
    // No message here: activeDocument() has already warned when there is no window.
    if (!window || !frameHooks().askPicturePlate)
        return;
    QFileDialog dialog(this, QStringLiteral("Выберите файл с изображением"), lastFolder(),
                       QStringLiteral("Изображения (*.jpg *.jpeg *.png *.bmp *.gif *.tif *.tiff)\nВсе файлы (*)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setModal(true);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString file = dialog.selectedFiles().value(0);
    if (file.isEmpty())
        return;
    // Only a name without any suffix is refused; "plan.txt" passes this test, since the dialog
    // also offers all files.
    if (QFileInfo(file).completeSuffix().isEmpty()) {
        refuse(QStringLiteral("Неверный формат файла"));
        return;
    }
    if (!QFileInfo::exists(file)) {
        refuse(QStringLiteral("Указанный файл не существует\n%1.").arg(file));
        return;
    }
    // Kept before the size question, so the folder is remembered even when that is cancelled.
    setLastFolder(QFileInfo(file).path());

    int placement = 0, X = 0, Y = 0;
    if (!frameHooks().askPicturePlate(file, placement, X, Y))
        return;

    const Handle(TDocStd_Document) &document = window->document();
    // Opened only after the last cancel point; with the commit below, the plate becomes a single
    // undo step.
    document->NewCommand();
    // A picture of the textures folder is kept relative to it.
    QString texture = file;
    const QString textures = texturesFolder();
    // The prefix comparison is case-sensitive; a picture elsewhere keeps its full path.
    if (!textures.isEmpty() && texture.startsWith(textures))
        texture.remove(0, textures.size());
    const QString name = macroAnalizer()->findFreeName(placement == 1 ? QStringLiteral("Пол")
                                                                      : QStringLiteral("Стеновая"));
    double c[6];
    // Two opposite corners, 1 thick. On the floor, X = 3000 and Y = 1500 give (3000, 2000, 0) to
    // (0, 500, 1).
    if (placement == 1) {
        const double corners[6] = {double(X), 2000, 0, 0, 2000.0 - Y, 1};
        std::copy(corners, corners + 6, c);
    } else if (placement == 2) {
        // Upright, thin along the second axis: the same numbers span heights 850 to 2350.
        const double corners[6] = {double(X), 0, 850, 0, 1, 850.0 + Y};
        std::copy(corners, corners + 6, c);
    } else {
        // Any other placement: upright too, but thin along the first axis, with X running along
        // the second.
        const double corners[6] = {0, 0, 850, 1, double(X), 850.0 + Y};
        std::copy(corners, corners + 6, c);
    }
    int tag = 0;
    Appearance look;
    look.textureFile = texture;
    BoxCommand().createBox(tag, document->Main(), c[0], c[1], c[2], c[3], c[4], c[5], name, look);
    document->CommitCommand();
    window->setModified(true);
    if (displayMode() == 1)
        window->applyTextures();
}
