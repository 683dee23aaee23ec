// The main window's document file dialogs: open, append and save with a preview pane that
// shows the picture stored in the document file under the cursor, save-as and the save of
// the selected objects into a document of their own.
#include "editor/app/mainwindow.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/documentpreview.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/ocafdocument.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/drawing/exportfile.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QImageWriter>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QSet>
#include <QVBoxLayout>

#include <AIS_InteractiveContext.hxx>
#include <AIS_InteractiveObject.hxx>
#include <TDF_CopyLabel.hxx>
#include <TDF_TagSource.hxx>
#include <TPrsStd_AISPresentation.hxx>

namespace {

const QString kOpenFilters = QStringLiteral("Документ XML 1.0 (*.xml)\nДвоичный документ 1.0 (*.bin)\n"
                                            "Все форматы (*.xml *.bin)");
const QString kSaveFilters = QStringLiteral("Документ XML 1.0 (*.xml)\nДвоичный документ 1.0 (*.bin)");

void setLabelBackground(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::All, QPalette::Window, colour);
    label->setPalette(palette);
}

} // namespace

QString MainWindow::runDocumentDialog(const QString &caption, const QString &icon, const QString &filters, bool save,
                                      QString *chosenFilter, const QString &startFolder)
{
    QFileDialog dialog(this, caption, startFolder.isEmpty() ? lastFolder() : startFolder, filters);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setWindowIcon(QIcon(icon));
    dialog.setModal(true);
    if (save)
        dialog.setAcceptMode(QFileDialog::AcceptSave);

    // The preview pane right of the file list.
    auto *box = new QGroupBox(QStringLiteral("Просмотр"));
    box->setCheckable(true);
    box->setChecked(m_previewEnabled);
    m_previewLabel = new QLabel(box);
    m_previewLabel->setObjectName(QStringLiteral("previewLabel"));
    m_previewLabel->setAutoFillBackground(true);
    setLabelBackground(m_previewLabel, m_previewEnabled ? QColor(255, 255, 255) : QColor(232, 232, 232));
    m_previewLabel->setFixedSize(150, 150);
    m_previewLabel->setAlignment(Qt::AlignCenter);
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(m_previewLabel);
    auto *pane = new QVBoxLayout;
    pane->addWidget(box);
    // The fit only matters where documents are saved with their picture.
    if (save && frameHooks().previewPicture) {
        auto *fit = new QCheckBox(QStringLiteral("Вписать изображение"));
        fit->setChecked(m_fitImage);
        connect(fit, &QCheckBox::clicked, this, &MainWindow::setInsertImage);
        pane->addWidget(fit);
    }
    pane->addStretch(2);
    if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout()))
        grid->addLayout(pane, 0, 4, 2, 1);
    connect(&dialog, &QFileDialog::currentChanged, this, &MainWindow::updatePreviewImage);
    connect(box, &QGroupBox::clicked, this, &MainWindow::setPreviewImage);

    QString file;
    if (dialog.exec() == QDialog::Accepted) {
        file = dialog.selectedFiles().value(0);
        if (chosenFilter)
            *chosenFilter = dialog.selectedNameFilter();
    }
    m_previewLabel = nullptr;
    return file;
}

void MainWindow::updatePreviewImage(const QString &fName)
{
    if (!m_previewEnabled || !m_previewLabel)
        return;
    QPixmap picture;
    if (loadDocumentPreview(fName, picture))
        m_previewLabel->setPixmap(picture.scaled(145, 145, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        m_previewLabel->clear();
}

void MainWindow::setPreviewImage()
{
    m_previewEnabled = !m_previewEnabled;
    if (!m_previewLabel)
        return;
    if (m_previewEnabled) {
        setLabelBackground(m_previewLabel, QColor(255, 255, 255));
    } else {
        setLabelBackground(m_previewLabel, QColor(232, 232, 232));
        m_previewLabel->clear();
    }
}

void MainWindow::setInsertImage()
{
    m_fitImage = !m_fitImage;
}

QString MainWindow::chooseDocumentFile(const QString &caption, const QString &icon)
{
    const QString file = runDocumentDialog(caption, icon, kOpenFilters, false);
    if (file.isEmpty())
        return QString();
    // Judged by its content, as every opening is: "Кухня" or "план.xml.bak" that the editor
    // saved opens, a file that holds no document is refused here (a missing one by the opening,
    // which says so).
    if (QFileInfo::exists(file) && !opensAsDocument(file)) {
        QMessageBox::warning(this, QStringLiteral("Ошибка"), QStringLiteral("Неверный формат файла"));
        return QString();
    }
    return file;
}

void MainWindow::onSaveAs()
{
    if (DocumentCommon *window = activeDocument())
        saveWindowAs(window, sender() && sender() == action("saveSelected"));
}

bool MainWindow::saveDocumentWindowAs(DocumentCommon *window)
{
    return window && saveWindowAs(window, false);
}

bool MainWindow::saveWindowAs(DocumentCommon *window, bool selected)
{
    if (selected) {
        if (!window->hasSelection()) {
            QMessageBox::information(this, QStringLiteral("Выделите объекты"),
                                     QStringLiteral("В текущем документе нет ни одного выделенного объекта. Выделите "
                                                    "необходимые объекты, чтобы их сохранить."),
                                     QMessageBox::Ok);
            return false;
        }
        m_previewEnabled = true;
    }
    // Selected objects are saved as models: their dialog starts in the models folder.
    const QString start = selected && !lastFolder().startsWith(modelsFolder()) ? modelsFolder() : lastFolder();
    QString filter;
    QString file = runDocumentDialog(selected ? QStringLiteral("Сохранить выделенные объекты")
                                              : QStringLiteral("Сохранить чертеж как..."),
                                     QStringLiteral(":/Brelvik/icons/Resurs/document-save-as.png"), kSaveFilters, true,
                                     &filter, start);
    if (file.isEmpty())
        return false;
    if (QFileInfo(file).completeSuffix().isEmpty())
        file += filter.mid(filter.size() - 5, 4);
    bool written = false;
    if (selected) {
        QString error;
        written = writeSelectedObjects(window, file, &error);
        if (!written)
            QMessageBox::warning(this, QStringLiteral("Ошибка"),
                                 QStringLiteral("Не смогли сохранить документ:\n%1\n%2").arg(file, error),
                                 QMessageBox::Ok);
    } else {
        written = writeDocumentWindow(window, file, m_fitImage);
    }
    setLastFolder(QFileInfo(file).path());
    return written;
}

QImage MainWindow::previewPicture(DocumentCommon *window, bool fit, bool selected) const
{
    return frameHooks().previewPicture ? frameHooks().previewPicture(window, fit, selected) : QImage();
}

bool MainWindow::writeDocumentWindow(DocumentCommon *window, const QString &target, bool fit)
{
    storeDocumentPreview(window->document(), previewPicture(window, fit, false));
    QString error;
    if (window->saveTo(target, &error))
        return true;
    // No reason: the user cancelled the save over a file somebody else changed.
    if (!error.isEmpty())
        QMessageBox::warning(this, QStringLiteral("Ошибка"),
                             QStringLiteral("Не смогли сохранить документ:\n%1\n%2").arg(target, error),
                             QMessageBox::Ok);
    return false;
}

// A document of its own with a copy of every selected object (its whole label with the
// attributes below it), so that it opens, appends and previews like any document file.
bool MainWindow::writeSelectedObjects(DocumentCommon *window, const QString &target, QString *error)
{
    const TDF_Label source = window->document()->Main();
    QList<TDF_Label> objects;
    const Handle(AIS_InteractiveContext) &context = window->context();
    for (context->InitSelected(); context->MoreSelected(); context->NextSelected()) {
        const Handle(TPrsStd_AISPresentation) owner =
            Handle(TPrsStd_AISPresentation)::DownCast(context->SelectedInteractive()->GetOwner());
        if (owner.IsNull())
            continue;
        // The object is the child of the main label that holds the presentation.
        TDF_Label object = owner->Label();
        while (!object.IsNull() && !object.Father().IsNull() && object.Father() != source)
            object = object.Father();
        if (!object.IsNull() && object.Father() == source && !objects.contains(object))
            objects.append(object);
    }

    // A group is never selected itself: the groups of the selected members (and the groups
    // above them) go with them, so that the file is a whole document.
    for (int i = 0; i < objects.size(); ++i) {
        if (isTopLevelObject(objects.at(i)))
            continue;
        const TDF_Label owner = ownerGroupLabel(objects.at(i));
        if (!owner.IsNull() && isGroupObject(owner) && !objects.contains(owner))
            objects.append(owner);
    }

    Handle(TDocStd_Document) copy;
    newOcafDocument(copy, formatTypeForFile(target));
    prepareObjectRoot(copy->Main());
    storeDocumentPreview(copy, previewPicture(window, m_fitImage, true));
    // Each object keeps its tag, so that owner and member tags, and the references of a
    // room to its walls, stay true in the new file.
    bool copied = true;
    QSet<int> kept;
    int lastTag = 1;
    for (const TDF_Label &object : qAsConst(objects)) {
        TDF_CopyLabel copier(object, copy->Main().FindChild(object.Tag(), Standard_True));
        copier.Perform();
        copied = copied && copier.IsDone();
        kept.insert(object.Tag());
        lastTag = qMax(lastTag, object.Tag());
    }
    TDF_TagSource::Set(copy->Main())->Set(lastTag);
    for (const TDF_Label &object : qAsConst(objects)) {
        const TDF_Label written = objectLabel(copy->Main(), object.Tag());
        // A group holds the saved members only; an owner that was not saved is none.
        if (isGroupObject(object)) {
            QVector<int> members;
            groupMemberTags(object, members);
            QVector<int> savedMembers;
            for (int member : qAsConst(members))
                if (kept.contains(member))
                    savedMembers << member;
            writeGroupMemberTags(written, savedMembers);
        }
        if (!isTopLevelObject(object) && !kept.contains(ownerGroupTag(object)))
            clearOwnerGroupTag(written);
    }
    const bool saved = copied && saveOcafDocument(copy, target, error);
    if (!copied && error)
        *error = QStringLiteral("Не удалось скопировать выделенные объекты.");
    closeOcafDocument(copy);
    return saved;
}

namespace {

// The picture formats first, each offered only where an image writer for it is installed,
// so that a chosen format always writes; then the drawings, which the program writes itself.
QString exportFilter()
{
    static const struct
    {
        const char *title;
        const char *suffix;
    } pictures[] = {{"Рисунок JPEG", "jpg"},
                    {"Рисунок JPEG", "jpeg"},
                    {"Рисунок PNG", "png"},
                    {"Точечный рисунок Windows", "bmp"},
                    {"Переносимый растровый рисунок", "ppm"},
                    {"Рисунок TIFF", "tiff"},
                    {"Чёрно-белый рисунок X11", "xbm"},
                    {"Цветной рисунок X11", "xpm"}};
    const QList<QByteArray> writers = QImageWriter::supportedImageFormats();
    QStringList lines;
    for (const auto &picture : pictures)
        if (writers.contains(picture.suffix))
            lines << QStringLiteral("%1 (*.%2)").arg(QString::fromUtf8(picture.title), QLatin1String(picture.suffix));
    lines << QStringLiteral("Портативный документ (*.pdf)") << QStringLiteral("Векторная графика (*.svg)")
          << QStringLiteral("Метафайл (*.emf)") << QStringLiteral("Документ постскрипт (*.ps)")
          << QStringLiteral("Закрытый постскрипт (*.eps)");
    return lines.join(QLatin1Char('\n'));
}

} // namespace

void MainWindow::on_ExportImage()
{
    DocumentCommon *window = activeDocument();
    if (!window || !frameHooks().exportView)
        return;
    QFileDialog dialog(this, QStringLiteral("Сохранить изображение как..."), lastFolder(), exportFilter());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setModal(true);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString filter = dialog.selectedNameFilter();
    QString file = dialog.selectedFiles().value(0);
    if (file.isEmpty())
        return;
    setLastFolder(QFileInfo(file).path());
    if (QFileInfo(file).completeSuffix().isEmpty()) {
        // The chosen filter's suffix: between its last "." and the closing ")".
        const int close = filter.lastIndexOf(QLatin1Char(')'));
        const int dot = filter.lastIndexOf(QLatin1Char('.'), close - 1);
        if (dot > 0 && close > dot)
            file += QLatin1Char('.') + filter.mid(dot + 1, close - dot - 1);
    }
    // The format follows the name's last suffix in any case, so that "plan.v2.svg" and
    // "plan.PDF" are drawings too.
    frameHooks().exportView(window, file, exportFormatForFile(file));
}
