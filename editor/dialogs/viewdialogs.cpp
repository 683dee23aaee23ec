/*
 * Lets the user switch categories of the view filter, apply a saved view, or save the project
 * together with chosen saved views. registerViewDialogs() files each dialog under a name, and the
 * registered functions build it, run it modally and return its result. The first two act on the
 * document window that is active at that moment, while the save dialog passes its choice to a save
 * function installed through setProjectSave(). Saved views come from the global preset table, so
 * it has to be loaded before a dialog is constructed; without presets, exec() reports an error
 * instead of opening.
 */
#include "editor/dialogs/viewdialogs.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/builderregistry.h"
#include "editor/core/documentcommon.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/settingsrecords.h"
#include "editor/dialogs/projectsave.h"
#include "editor/dialogs/rotatedialog.h"
#include "tablekit/windowfit.h"

#include <QBitArray>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QVBoxLayout>

namespace {

const QString noSavedViews = QStringLiteral(
    "Нет настроек для видов. Возможно не был создан файл Views.db.\nПопробуйте зайти в базе в настройку видов и "
    "обновить текущее состояние.");

// A function-local static is built on first use, so installing the save function does not depend
// on the order in which global objects are initialised. The reference lets setProjectSave()
// replace it.
SaveByListDialog::ProjectSave &projectSave()
{
    static SaveByListDialog::ProjectSave save;
    return save;
}

void setWindowFrame(QDialog *dialog, const QString &title)
{
    dialog->setWindowTitle(title);
    dialog->setWindowIcon(QIcon(QStringLiteral(":/Brelvik/icons/Resurs/MainWindow.png")));
    // A short list of views makes a narrow window whose frame would cut the title.
    brv::fitWindowWhenShown(dialog);
}

// Only Cancel is connected here; each dialog connects accepted to its own slot, because accepting
// has to do work before closing.
QDialogButtonBox *okCancel(QDialog *dialog)
{
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
    return buttons;
}

bool hasSavedViews()
{
    return viewPresets() && viewPresetCount() > 0;
}

} // namespace

// The position of a name is its bit number in the view filter: 0 for "Стены", 19 for "Размеры", 20
// for "Надписи". Reordering would put captions on the wrong categories, and the list must cover
// ViewFilterSize entries because the filter dialog indexes it that far.
const QStringList &viewFilterCategoryNames()
{
    static const QStringList names = {
        QStringLiteral("Стены"),          QStringLiteral("Уровни"),          QStringLiteral("Сетка на стене"),
        QStringLiteral("Сетка на полу"),  QStringLiteral("Контур комнаты"),  QStringLiteral("Элементы низа"),
        QStringLiteral("Элементы верха"), QStringLiteral("Столешницы"),      QStringLiteral("Карнизы"),
        QStringLiteral("Стеновые панели"), QStringLiteral("Водоотбойники"),  QStringLiteral("Профили карниза"),
        QStringLiteral("Цоколи"),         QStringLiteral("Нижний профиль"),  QStringLiteral("Балясины"),
        QStringLiteral("Поручни"),        QStringLiteral("Техника"),         QStringLiteral("Аксессуары"),
        QStringLiteral("Прочее"),         QStringLiteral("Размеры"),         QStringLiteral("Надписи"),
    };
    return names;
}

// ---- view filter ------------------------------------------------------------------------

ViewFilterDialog::ViewFilterDialog(DocumentCommon *document)
    : QDialog(nullptr), m_document(document)
{
    // The dialog frees itself once closed, so it must be created with new and its pointer not used
    // after exec().
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFrame(this, QStringLiteral("Текущие фильтры"));
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(5);
    const QBitArray filter = document->viewFilter();
    for (int i = 0; i < DocumentCommon::ViewFilterSize; ++i) {
        auto *box = new QCheckBox(viewFilterCategoryNames().at(i), this);
        // A filter shorter than the category list shows the remaining categories as off instead of
        // being read past its end.
        box->setChecked(i < filter.size() && filter.testBit(i));
        layout->addWidget(box);
        m_boxes << box;
    }
    QDialogButtonBox *buttons = okCancel(this);
    connect(buttons, &QDialogButtonBox::accepted, this, &ViewFilterDialog::execandquit);
    layout->addWidget(buttons);
}

void ViewFilterDialog::execandquit()
{
    // Starts with all bits set and clears the unticked ones, so the result has full size whatever
    // the length of the filter read at opening.
    QBitArray filter(DocumentCommon::ViewFilterSize, true);
    for (int i = 0; i < m_boxes.size(); ++i)
        if (!m_boxes[i]->isChecked())
            filter.clearBit(i);
    m_document->setViewFilter(filter);
    m_document->updateViewer();
    done(QDialog::Accepted);
}

// ---- saved views ------------------------------------------------------------------------

ViewByListDialog::ViewByListDialog(DocumentCommon *document)
    : QDialog(nullptr), m_document(document)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFrame(this, QStringLiteral("Выберите вид"));
    // Leaves m_list unset when there is nothing to choose from, which is how exec() recognises the
    // case.
    if (!hasSavedViews())
        return;
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(5);
    m_list = new QComboBox(this);
    const ViewPreset *views = viewPresets();
    for (int i = 0; i < viewPresetCount(); ++i)
        m_list->addItem(QString::number(i + 1) + QStringLiteral(". ") + views[i].Name);
    layout->addWidget(m_list);
    QDialogButtonBox *buttons = okCancel(this);
    connect(buttons, &QDialogButtonBox::accepted, this, &ViewByListDialog::execandquit);
    layout->addWidget(buttons);
}

int ViewByListDialog::exec()
{
    if (!m_list) {
        showDialogError(noSavedViews);
        // The window was never shown, so no close will trigger the delete-on-close attribute; the
        // dialog has to be released explicitly.
        deleteLater();
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

void ViewByListDialog::execandquit()
{
    const int index = m_list->currentIndex();
    // Checks the index against the current preset count, since an empty selection gives -1 and the
    // table is read again here.
    if (index >= 0 && index < viewPresetCount())
        applySavedView(m_document, viewPresets()[index]);
    done(QDialog::Accepted);
}

// ---- saving a project with pictures of saved views ---------------------------------------

void SaveByListDialog::setProjectSave(const ProjectSave &save)
{
    projectSave() = save;
    // An empty function is stored but registers no dialog.
    if (save) {
        builders::registerDialog(QStringLiteral("SaveByListDialog"), [](DialogCall &call) {
            // Lives on the stack, so unlike the other two dialogs it does not set delete-on-close.
            // A missing first value counts as 1.0 and gives mode true; only an explicit 0 gives
            // false.
            SaveByListDialog dialog(macroAnalizer(), call.values.value(0, 1.0) != 0.0);
            return dialog.exec();
        });
    }
}

SaveByListDialog::SaveByListDialog(MacroAnalizer *commands, bool mode)
    : QDialog(nullptr), m_commands(commands), m_mode(mode)
{
    setWindowFrame(this, QStringLiteral("Сохранить проект"));
    m_hasViews = hasSavedViews();
    if (!m_hasViews)
        return;
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(5);
    layout->setContentsMargins(2, 2, 2, 2);
    auto *group = new QGroupBox(QStringLiteral("Выберите виды:"), this);
    auto *column = new QVBoxLayout(group);
    const ViewPreset *views = viewPresets();
    for (int i = 0; i < viewPresetCount(); ++i) {
        auto *box = new QCheckBox(views[i].Name, group);
        // Remembers the view's index in the preset table, which YesNoChanged() reads back from the
        // sender.
        box->setProperty("ListPos", i);
        connect(box, &QCheckBox::clicked, this, &SaveByListDialog::YesNoChanged);
        column->addWidget(box);
    }
    layout->addWidget(group);
    QDialogButtonBox *buttons = okCancel(this);
    connect(buttons, &QDialogButtonBox::accepted, this, &SaveByListDialog::save);
    layout->addWidget(buttons);
}

int SaveByListDialog::exec()
{
    if (!m_hasViews) {
        showDialogError(noSavedViews);
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

// Keeps the chosen indexes in the order of ticking, not of the list: ticking the third box and
// then the first gives 2, 0, and unticking the third leaves 0.
void SaveByListDialog::YesNoChanged(bool checked)
{
    const int position = sender() ? sender()->property("ListPos").toInt() : -1;
    if (checked)
        m_chosen.append(position);
    else
        m_chosen.removeOne(position);
}

// With no save function installed the condition is false as well, and the dialog stays open.
void SaveByListDialog::save()
{
    // A failed save leaves the dialog open: the save reports its own reason.
    if (projectSave() && projectSave()(m_commands, m_mode, m_chosen))
        done(QDialog::Accepted);
}

// ---- registration ------------------------------------------------------------------------

void registerViewDialogs()
{
    // The saved-view dialog saves projects, and with them the order result database.
    SaveByListDialog::setProjectSave(saveProjectWithViews);
    builders::registerDialog(QStringLiteral("ViewFilterDialog"), [](DialogCall &) {
        // The window is looked up at each call, as the active one may change. Without one the
        // result is 0, the same value as QDialog::Rejected.
        DocumentCommon *document = macroAnalizer() ? macroAnalizer()->activeDocumentWindow() : nullptr;
        if (!document)
            return 0;
        auto *dialog = new ViewFilterDialog(document);
        return dialog->exec();
    });
    builders::registerDialog(QStringLiteral("ViewByListDialog"), [](DialogCall &) {
        DocumentCommon *document = macroAnalizer() ? macroAnalizer()->activeDocumentWindow() : nullptr;
        if (!document)
            return 0;
        auto *dialog = new ViewByListDialog(document);
        return dialog->exec();
    });
}
