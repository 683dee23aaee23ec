/*
 * Shows a group's name and members and turns each action into one command of the macro facade,
 * opened and committed within a single slot. Members are identified by their tags, which are
 * resolved against the father label of the group, so group and members are siblings in the tree.
 * Only OK stores an edited name; taking a member out or disbanding is committed at once, and
 * Cancel merely closes the window without taking such a step back.
 */
#include "editor/dialogs/groupeditdialog.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/dialogs/objecteditdialog.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The button has no parent yet; it gets one when the layout it is added to belongs to a widget.
QToolButton *toolButton(const char *icon, const QString &tip, const char *name)
{
    auto *button = new QToolButton;
    button->setObjectName(QLatin1String(name));
    button->setIcon(QIcon(QPixmap(QString::fromLatin1(icon))));
    button->setIconSize(QSize(20, 20));
    button->setToolTip(tip);
    return button;
}

} // namespace

GroupEditDialog::GroupEditDialog(const TDF_Label &group) : QScrollArea(nullptr), m_group(group)
{
    // close() also schedules the deletion of the window, so it has to be created with new, and a
    // slot must not rely on the window after control returns to the event loop.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);

    QToolButton *disband = toolButton(":/Tools/Resurs/tools/group_del.png", QStringLiteral("Разобрать группу"), "disband");
    connect(disband, &QToolButton::clicked, this, &GroupEditDialog::removegr);
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("groupName"));
    auto *groupBox = new QGroupBox(QStringLiteral("Группа:"));
    auto *groupRow = new QHBoxLayout(groupBox);
    groupRow->addWidget(new QLabel(QStringLiteral("Имя:")));
    groupRow->addWidget(m_name);
    groupRow->addWidget(disband);

    QToolButton *take = toolButton(":/Tools/Resurs/tools/extract.png",
                                   QStringLiteral("Извлечь из группы выбранный объект"), "extract");
    connect(take, &QToolButton::clicked, this, &GroupEditDialog::extract);
    m_members = new QListWidget;
    m_members->setObjectName(QStringLiteral("members"));
    m_members->setUniformItemSizes(true);
    m_members->setMaximumWidth(150);
    connect(m_members, &QListWidget::currentTextChanged, this, &GroupEditDialog::onBriefing);
    m_description = new QLabel(QStringLiteral("Описание выделенного объекта"));
    m_description->setObjectName(QStringLiteral("description"));
    auto *objectsBox = new QGroupBox(QStringLiteral("Объекты:"));
    auto *objectsLayout = new QVBoxLayout(objectsBox);
    auto *listRow = new QHBoxLayout;
    listRow->addWidget(m_members);
    listRow->addWidget(take);
    objectsLayout->addLayout(listRow);
    objectsLayout->addWidget(m_description);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    connect(buttons, &QDialogButtonBox::accepted, this, &GroupEditDialog::execandquit);
    connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::close);

    auto *layout = new QVBoxLayout;
    layout->addWidget(groupBox);
    layout->addWidget(objectsBox);
    layout->addWidget(buttons);
    auto *content = new QWidget;
    content->setLayout(layout);
    // The scroll area takes ownership of the content widget, and through its layouts of the boxes
    // and buttons created without a parent above.
    setWidget(content);
    placeEditWindow(this);
    setWindowFlags(Qt::Dialog);
    setWindowIcon(QIcon(QStringLiteral(":/Tools/Resurs/tools/group_edit.png")));
    setWindowTitle(QStringLiteral("Группа (Group)"));

    // The members in the order of the group's list (a list item keeps the member's tag).
    groupMemberTags(m_group, m_memberTags);
    // m_memberTags and the list rows start out in the same order and with the same members;
    // extract removes from both.
    for (int tag : qAsConst(m_memberTags)) {
        auto *item = new QListWidgetItem(::objectName(objectLabel(m_group.Father(), tag)), m_members);
        item->setData(Qt::UserRole, tag);
    }
    // Kept so that OK can tell an edited name from an untouched one and open no command for the
    // latter.
    m_loadedName = ::objectName(m_group);
    m_name->setText(m_loadedName);
}

// The text only tells whether something is selected. The kind is looked up through the tag stored
// in the item, so members with equal names are told apart.
void GroupEditDialog::onBriefing(const QString &text)
{
    if (text.isEmpty() || !m_members->currentItem())
        return;
    const int tag = m_members->currentItem()->data(Qt::UserRole).toInt();
    m_description->setText(
        QStringLiteral("Тип объекта: %1").arg(objectKindTitle(driverName(objectLabel(m_group.Father(), tag)))));
}

void GroupEditDialog::execandquit()
{
    if (m_name->text() != m_loadedName) {
        // The name is checked before a command is opened; a refusal returns early, leaving the
        // dialog open with the typed text and no command pending.
        const QString reason = unstorableTextReason(m_name->text());
        if (!reason.isEmpty()) {
            QMessageBox box(QMessageBox::Warning, QStringLiteral("Имя группы"),
                            unstorableTextRefusal(m_name->text(), reason) + QStringLiteral("\nИсправьте имя."),
                            QMessageBox::Ok);
            box.exec();
            return;
        }
        MacroAnalizer *facade = macroAnalizer();
        facade->openCommand();
        ::setObjectName(m_group, QString(m_name->text()).replace(QLatin1Char(' '), QLatin1Char('_')));
        facade->commitCommand();
    }
    close();
}

// Does not read the name field: a name typed but not confirmed with OK is dropped with the window.
void GroupEditDialog::removegr()
{
    MacroAnalizer *facade = macroAnalizer();
    facade->openCommand();
    disbandGroup(m_group);
    facade->commitCommand();
    close();
}

void GroupEditDialog::extract()
{
    const int row = m_members->currentRow();
    if (row < 0) {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Имя объекта"),
                        QStringLiteral("Нет ни одного выбранного объекта.\nВыберите элемент в левом столбце"),
                        QMessageBox::Close);
        box.exec();
        return;
    }
    // The tag is read from the row while the item still exists; it is needed for the tag list and
    // for the group itself.
    const int tag = m_members->item(row)->data(Qt::UserRole).toInt();
    m_memberTags.removeOne(tag);
    MacroAnalizer *facade = macroAnalizer();
    facade->openCommand();
    removeGroupMembers(m_group, {tag}); // the group goes with its last member
    facade->commitCommand();
    // With the last member the group is gone too, so m_group has nothing left to edit and the
    // window closes.
    if (m_memberTags.isEmpty()) {
        close();
        return;
    }
    // takeItem only detaches the item and hands its ownership to the caller, hence the delete.
    delete m_members->takeItem(row);
}
