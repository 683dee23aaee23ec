/*
 * Builds the small parts that forms made in code share: the form's head, buttons, labels and
 * actions, each given its object name at creation. Widgets and actions go to the parent passed in,
 * which then owns them.
 */
#include "database/app/formwidgets.h"

#include "database/app/appresources.h"
#include "database/app/referencedialog.h"
#include "tablekit/windowfit.h"

#include <QAction>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace brv {

void setFormLook(QWidget *form, const QString &objectName, const QString &title, const QSize &size)
{
    initBrvBaseResources(); // the icon lives in the program's resources
    form->setObjectName(objectName);
    form->setWindowTitle(title);
    form->setWindowIcon(QIcon(QStringLiteral(":/w_icons/Resurs/f_settings_head.png")));
    form->resize(size);
    // The designed size is a start: texts, data and fonts that need more get it on opening.
    fitWindowWhenShown(form);
}

QPushButton *namedButton(const QString &name, const QString &text, QWidget *parent, bool autoDefault)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(autoDefault);
    return button;
}

QLabel *namedLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QLabel *boldLabel(const QString &name, const QString &text, QWidget *parent)
{
    QLabel *label = namedLabel(name, text, parent);
    makeBold(label);
    return label;
}

void makeBold(QWidget *widget)
{
    // font() returns a copy, so the changed font has to be set back on the widget; its family and
    // size stay as they were.
    QFont font = widget->font();
    font.setBold(true);
    widget->setFont(font);
}

QAction *namedAction(const QString &name, const QString &text, QObject *parent, const QKeySequence &shortcut)
{
    auto *action = new QAction(text, parent);
    action->setObjectName(name);
    // Without a shortcut argument the default empty sequence arrives here and the action is left
    // with none.
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    return action;
}

QAction *namedDeleteAction(const QString &name, QObject *parent)
{
    QAction *action = ReferenceTableDialog::createDeleteAction(parent);
    action->setObjectName(name);
    // The shared delete action may bring a shortcut; an empty sequence clears it, so two such
    // actions in one form cannot compete for the same key.
    action->setShortcut(QKeySequence());
    return action;
}

} // namespace brv
