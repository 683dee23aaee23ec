#include "database/app/fixedrowsdialog.h"
#include "tablekit/windowfit.h"

#include "database/app/appresources.h"
#include "database/app/referencedialog.h"
#include "database/data/globals.h"
#include "tablekit/mymodel.h"
#include "tablekit/rowchanges.h"
#include "tablekit/universaldelegate.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSpacerItem>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

namespace brv {

FixedRowsDialog::FixedRowsDialog() : QDialog(nullptr)
{
    initBrvBaseResources();
}

FixedRowsDialog::~FixedRowsDialog()
{
    if (m_model) {
        m_model->clear();
        delete m_model; // the delegate goes with it
    }
}

QVBoxLayout *FixedRowsDialog::buildStandardLayout()
{
    return ReferenceTableDialog::buildTableLayout(this, &m_view, &m_close);
}

void FixedRowsDialog::setupTable(const Spec &spec, const QString &saveQuestion)
{
    m_spec = spec;
    m_saveQuestion = saveQuestion;
    m_model = new MyModel(nullptr);
    m_model->setQuery(spec.selectSql, QSqlDatabase::database(settingsDbPath(), false));
    for (auto it = spec.headers.constBegin(); it != spec.headers.constEnd(); ++it)
        m_model->setHeaderData(it.key(), Qt::Horizontal, it.value(), Qt::EditRole);
    m_model->columnSet = spec.editableColumns;
    for (auto it = spec.alignment.constBegin(); it != spec.alignment.constEnd(); ++it)
        m_model->columnAlignment.insert(it.key(), it.value());
    m_delegate = new UniversalDelegate(m_model);
    for (auto it = spec.editorKinds.constBegin(); it != spec.editorKinds.constEnd(); ++it)
        m_delegate->columnKinds.insert(it.key(), it.value());
    m_view->setItemDelegate(m_delegate);
    m_view->setModel(m_model);
    m_view->setColumnHidden(0, true);
    brv::fitColumnsToContents(m_view);
    m_view->horizontalHeader()->setStretchLastSection(true);
    connect(m_close, &QPushButton::clicked, this, &FixedRowsDialog::ApplyChanges);
}

bool FixedRowsDialog::hasChanges() const
{
    return m_model && m_model->hasChanges(true);
}

bool FixedRowsDialog::save()
{
    RowSave save;
    if (hasChanges())
        save = modelChanges(m_model, true, m_spec.table, m_spec.keyField, m_spec.updateFields, 1);
    save.after += extraStatements();
    if (save.isEmpty())
        return true;
    // A failed or cancelled save has written nothing; the edits stay for another try.
    if (!stored(saveRows(settingsDbPath(), save, this, QStringLiteral("«%1»").arg(windowTitle()))))
        return false;
    m_model->editCache.clear();
    m_model->changed = false;
    return true;
}

void FixedRowsDialog::ApplyChanges()
{
    commitOpenEditor(m_view);
    if (save())
        close();
}

void FixedRowsDialog::closeEvent(QCloseEvent *event)
{
    commitOpenEditor(m_view);
    if (hasChanges() && askToSave(this, m_saveQuestion) && !save()) {
        event->ignore();
        return;
    }
    event->accept();
}

void FixedRowsDialog::reject()
{
    // Escape closes like the window's close button, so unsaved edits are asked about.
    close();
}

} // namespace brv
