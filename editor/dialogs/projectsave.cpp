#include "editor/dialogs/projectsave.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/documentcommon.h"
#include "editor/core/documentview.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/settingsrecords.h"
#include "editor/view/mybrelvikview.h"

#include <QBitArray>
#include <QFileInfo>
#include <QMessageBox>

#include <Graphic3d_Camera.hxx>

namespace {

void warn(const QString &text)
{
    QMessageBox::warning(nullptr, QStringLiteral("Ошибка"), text, QMessageBox::Ok);
}

// The document under its own name; a window without one asks for it through the frame.
// Every way out of it that saves nothing says why, but the user's own cancel of the name.
bool saveDocument(DocumentCommon *window)
{
    const QString file = window->fileName();
    if (file.isEmpty()) {
        if (!documentHost()) {
            warn(QStringLiteral("Проект не сохранен: у документа нет имени файла."));
            return false;
        }
        documentHost()->saveDocumentWindow(window);
        return !window->fileName().isEmpty() && !window->isModified();
    }
    QString error;
    if (!window->saveTo(file, &error)) {
        // No reason: the user cancelled the save over a file somebody else changed.
        if (!error.isEmpty())
            warn(QStringLiteral("Не смогли сохранить документ:\n%1\n%2").arg(file, error));
        return false;
    }
    // What the order reads is the file: one that is not there, or empty, is no saved project.
    // (The user may have saved it under another name instead of over a file changed meanwhile.)
    const QString saved = window->fileName();
    if (QFileInfo(saved).size() <= 0) {
        warn(QStringLiteral("Проект не сохранен: файл %1 после записи пуст или отсутствует.").arg(saved));
        return false;
    }
    return true;
}

// One picture per chosen saved view; the user's own direction and filter come back after.
void writeViewPictures(DocumentCommon *window, const QVector<int> &views)
{
    auto *view = dynamic_cast<myBrelvikView *>(window->activeView());
    double dx = 0, dy = 0, dz = 0;
    window->projection(dx, dy, dz);
    // The user's whole camera (its turn, pan and zoom), not only its direction, comes back.
    Handle(Graphic3d_Camera) before;
    if (view && !view->occtView().IsNull()) {
        before = new Graphic3d_Camera();
        before->Copy(view->occtView()->Camera());
    }
    const QBitArray filter = window->viewFilter();
    for (int position : views) {
        if (position < 0 || position >= viewPresetCount())
            continue;
        const ViewPreset &preset = viewPresets()[position];
        const QString picture = savedViewPicturePath(window->fileName(), preset);
        QString error = QStringLiteral("Нет вида, с которого можно снять изображение.");
        applySavedView(window, preset);
        window->fitActiveView();
        if (!view || !view->saveImage(picture, -1, &error))
            warn(QStringLiteral("Не смогли сохранить изображение вида \"%1\":\n%2\n%3").arg(preset.Name, picture, error));
    }
    if (views.isEmpty())
        return;
    window->setViewFilter(filter);
    if (before.IsNull()) {
        window->setProjection(dx, dy, dz);
        window->fitActiveView();
    } else {
        view->occtView()->Camera()->Copy(before);
        view->occtView()->AutoZFit();
    }
    window->updateViewer();
}

} // namespace

void applySavedView(DocumentCommon *window, const ViewPreset &view)
{
    if (!view.CurrView)
        window->setProjection(view.XV, view.YV, view.ZV);
    if (!view.CurrFilter) {
        QBitArray filter(DocumentCommon::ViewFilterSize, true);
        for (int code : view.hiddenItemCodes)
            if (code >= 0 && code < DocumentCommon::ViewFilterSize)
                filter.clearBit(code);
        window->setViewFilter(filter);
        window->updateViewer();
    }
}

QString savedViewPicturePath(const QString &document, const ViewPreset &view)
{
    const QFileInfo file(document);
    return file.path() + QLatin1Char('/') + QString::number(view.ViewID) + QLatin1Char('_') + file.completeBaseName()
           + QStringLiteral(".jpg");
}

bool saveProjectWithViews(MacroAnalizer *commands, bool mode, const QVector<int> &views)
{
    // Both "saveproj" and "saveandquit" save alike; the latter's caller then closes the editor.
    Q_UNUSED(mode)
    if (!commands)
        return false;
    DocumentCommon *window = commands->activeDocumentWindow(); // says itself when there is no document
    if (!window) {
        if (!commands->activeDocument().IsNull())
            warn(QStringLiteral("Проект не сохранен: у активного документа нет окна."));
        return false;
    }
    if (!saveDocument(window))
        return false;
    const QString document = window->fileName();
    writeViewPictures(window, views);
    if (QFileInfo(document).suffix().compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0) {
        const QString result = document.left(document.size() - 4) + QStringLiteral(".db");
        if (!commands->exportPrototypes(result)) {
            warn(QStringLiteral("Проект сохранен, но не смогли записать данные для заказа:\n%1").arg(result));
            return false;
        }
    }
    return true;
}
