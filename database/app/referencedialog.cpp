/*
 * Runs a dialog that edits one table of the settings database. setupTable() loads a ReferenceTable
 * into the view; edits and deletions then gather there until save() hands them over as one
 * RowSave. The close button saves without asking, while Escape and the window's close reach
 * closeEvent(), which asks first. On both paths a failed save keeps the dialog open.
 */
#include "database/app/referencedialog.h"

#include "database/app/appresources.h"
#include "database/data/globals.h"
#include "tablekit/mymodel.h"
#include "tablekit/smallwidgets.h"
#include "tablekit/universaldelegate.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QTableView>
#include <QVBoxLayout>

namespace brv {

// There is no cancel: any answer but Save returns false, and closeEvent() then closes without
// writing.
bool askToSave(QWidget *parent, const QString &question)
{
    return QMessageBox::question(parent, QStringLiteral("Сохранить изменения?"), question,
                                 QMessageBox::Save | QMessageBox::Discard)
           == QMessageBox::Save;
}

ReferenceTableDialog::ReferenceTableDialog(QWidget *parent) : QDialog(parent)
{
    initBrvBaseResources();
}

ReferenceTableDialog::~ReferenceTableDialog() = default;

void ReferenceTableDialog::styleTableView(QTableView *view)
{
    applyTableLook(view);
    view->horizontalHeader()->setStretchLastSection(true);
}

QAction *ReferenceTableDialog::createDeleteAction(QObject *parent)
{
    auto *action = new QAction(QStringLiteral("&Удалить запись"), parent);
    action->setObjectName(QStringLiteral("deleteAction"));
    action->setStatusTip(QStringLiteral("Deletes the current Row"));
    action->setShortcut(QKeySequence(QStringLiteral("Del")));
    return action;
}

// Works on the dialog passed in and touches no member, handing the view and button back through
// the pointers.
QVBoxLayout *ReferenceTableDialog::buildTableLayout(QDialog *dialog, QTableView **view, QPushButton **closeButton)
{
    auto *vertical = new QVBoxLayout(dialog);
    vertical->setObjectName(QStringLiteral("verticalLayout"));
    *view = new QTableView(dialog);
    (*view)->setObjectName(QStringLiteral("tableView"));
    vertical->addWidget(*view);
    auto *horizontal = new QHBoxLayout();
    horizontal->setObjectName(QStringLiteral("horizontalLayout"));
    horizontal->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    *closeButton = new QPushButton(QStringLiteral("Закрыть"), dialog);
    (*closeButton)->setObjectName(QStringLiteral("Close"));
    horizontal->addWidget(*closeButton);
    vertical->addLayout(horizontal);
    styleTableView(*view);
    return vertical;
}

void ReferenceTableDialog::buildStandardLayout()
{
    buildTableLayout(this, &m_view, &m_closeButton);
    m_deleteAction = createDeleteAction(this);
}

// A null view, button or action keeps what buildStandardLayout() made, so without a view that must
// run first. The master key is kept because save() needs the one the rows were loaded with.
void ReferenceTableDialog::setupTable(const ReferenceTableSpec &spec, const QString &saveQuestion, QTableView *view,
                                      QPushButton *closeButton, QAction *deleteAction, const QString &masterKey)
{
    m_masterKey = masterKey;
    if (view)
        m_view = view;
    if (closeButton)
        m_closeButton = closeButton;
    if (deleteAction)
        m_deleteAction = deleteAction;
    if (!m_deleteAction)
        m_deleteAction = createDeleteAction(this);
    m_saveQuestion = saveQuestion;

    m_table = new ReferenceTable(spec, settingsDbPath(), this);
    m_table->load(m_masterKey);
    m_table->showIn(m_view);

    // With ActionsContextMenu the row header builds its right-click menu from the actions added to
    // it.
    m_view->verticalHeader()->addAction(m_deleteAction);
    m_view->verticalHeader()->setContextMenuPolicy(Qt::ActionsContextMenu);

    connect(m_deleteAction, &QAction::triggered, this, &ReferenceTableDialog::deleteRow);
    if (m_closeButton)
        connect(m_closeButton, &QPushButton::clicked, this, &ReferenceTableDialog::ApplyChanges);
    connect(m_table->delegate(), &UniversalDelegate::valueChanged, this, &ReferenceTableDialog::nowEdited);
}

void ReferenceTableDialog::nowEdited(const QString &text)
{
    // The delegate's signal carries only the text, so the edited cell is taken to be the current
    // one.
    m_table->edited(m_view->currentIndex(), text);
}

void ReferenceTableDialog::deleteRow()
{
    m_table->deleteSelected(m_view);
}

bool ReferenceTableDialog::hasUnsavedChanges() const
{
    return m_table->hasChanges() || hasExtraChanges();
}

bool ReferenceTableDialog::save()
{
    RowSave save = m_table->changes(m_masterKey);
    // Extra statements travel in the same RowSave, after the rows.
    save.after += extraStatements();
    // A failed or cancelled save has written nothing; the edits stay for another try.
    if (!stored(saveRows(settingsDbPath(), save, this, QStringLiteral("«%1»").arg(windowTitle()))))
        return false;
    m_table->clearEdits();
    saved();
    return true;
}

void ReferenceTableDialog::ApplyChanges()
{
    commitOpenEditor(m_view);
    if (hasUnsavedChanges() && !save())
        return;
    // The edits are cleared by now, so closeEvent() asks again only if hasExtraChanges() still
    // returns true.
    close();
}

void ReferenceTableDialog::closeEvent(QCloseEvent *event)
{
    // Text still being typed must reach the table first, or hasUnsavedChanges() would miss it.
    commitOpenEditor(m_view);
    if (m_table && hasUnsavedChanges() && askToSave(this, m_saveQuestion) && !save()) {
        event->ignore();
        return;
    }
    // Accepted here directly: QDialog::closeEvent() would call reject(), which leads back to
    // close().
    event->accept();
}

void ReferenceTableDialog::reject()
{
    // Escape closes like the window's close button, so unsaved edits are asked about.
    close();
}

} // namespace brv
