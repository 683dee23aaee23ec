#include "database/app/masterdetaildialog.h"

#include "database/app/referencedialog.h"
#include "database/data/globals.h"
#include "tablekit/mymodel.h"
#include "tablekit/universaldelegate.h"

#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>

namespace brv {

MasterDetailDialog::MasterDetailDialog(QWidget *parent) : QDialog(parent) {}

MasterDetailDialog::~MasterDetailDialog() = default;

void MasterDetailDialog::setupTables(const ReferenceTableSpec &master, const ReferenceTableSpec &detail,
                                     const QString &saveQuestion, QTableView *masterView, QTableView *detailView,
                                     QPushButton *closeButton, QAction *masterDelete, QAction *detailDelete)
{
    m_detailSpec = detail;
    m_saveQuestion = saveQuestion;
    m_masterView = masterView;
    m_detailView = detailView;

    m_master = new ReferenceTable(master, settingsDbPath(), this);
    m_master->load();
    m_master->showIn(m_masterView);
    showDetailOf(QString()); // empty until a master row is current

    for (auto pair : {qMakePair(masterView, masterDelete), qMakePair(detailView, detailDelete)}) {
        pair.first->verticalHeader()->addAction(pair.second);
        pair.first->verticalHeader()->setContextMenuPolicy(Qt::ActionsContextMenu);
    }
    connect(m_masterView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &MasterDetailDialog::nextRowOfView);
    connect(m_master->delegate(), &UniversalDelegate::valueChanged, this, &MasterDetailDialog::nowEditedMaster);
    if (closeButton)
        connect(closeButton, &QPushButton::clicked, this, &MasterDetailDialog::ApplyChanges);
    connect(masterDelete, &QAction::triggered, this, &MasterDetailDialog::deleteMasterRow);
    connect(detailDelete, &QAction::triggered, this, &MasterDetailDialog::deleteDetailRow);
}

ReferenceTable *MasterDetailDialog::createDetail(const QString &masterKey)
{
    auto *table = new ReferenceTable(m_detailSpec, settingsDbPath(), this);
    if (!masterKey.isEmpty()) {
        // The details of a master row whose deletion is queued are gone for this dialog.
        table->load(m_removedMasters.contains(masterKey) ? QString() : detailLinkKey(masterKey));
    }
    connect(table->delegate(), &UniversalDelegate::valueChanged, this, &MasterDetailDialog::nowEditedDetail);
    detailLoaded(table);
    m_details.insert(masterKey, table);
    return table;
}

void MasterDetailDialog::dropDetail(const QString &masterKey)
{
    if (ReferenceTable *table = m_details.take(masterKey))
        table->deleteLater();
}

void MasterDetailDialog::leaveDetail()
{
    const QString key = m_detailKey;
    ReferenceTable *table = m_details.value(key);
    if (!table)
        return;
    if (!table->hasChanges() || key.isEmpty()) {
        dropDetail(key);
        return;
    }
    // Only the details of a master row that the database holds are written now; the others
    // wait for the master row to be saved.
    const int row = m_master->rowOfKey(key);
    const bool stored = !m_master->isUnsaved(key) && row >= 0 && row < m_master->model()->rowCount() - 1;
    if (stored && brv::stored(saveRows(settingsDbPath(), table->changes(detailLinkKey(key)), this, savedWhat())))
        dropDetail(key);
}

void MasterDetailDialog::showDetailOf(const QString &masterKey)
{
    ReferenceTable *table = m_details.value(masterKey);
    if (!table)
        table = createDetail(masterKey);
    m_detailKey = masterKey;
    table->showIn(m_detailView);
}

void MasterDetailDialog::showDetailOfCurrentRow()
{
    const QModelIndex current = m_masterView->currentIndex();
    const QString key = current.isValid() ? m_master->keyOfRow(current.row()) : QString();
    if (key == m_detailKey && m_details.contains(key))
        return;
    leaveDetail();
    showDetailOf(key);
}

void MasterDetailDialog::nextRowOfView(const QModelIndex &current, const QModelIndex &)
{
    if (m_switching)
        return;
    commitOpenEditor(m_detailView); // the text being typed belongs to the details being left
    leaveDetail();
    showDetailOf(current.isValid() ? m_master->keyOfRow(current.row()) : QString());
}

void MasterDetailDialog::forgetMaster(const QString &masterKey)
{
    // The details go with their master row, in the same save.
    m_master->enqueue(SqlStatement(
        QStringLiteral("DELETE FROM %1 WHERE %2 = ?;").arg(m_detailSpec.table, m_detailSpec.linkField),
        {detailLink(masterKey)}));
    m_removedMasters.insert(masterKey);
    dropDetail(masterKey);
}

void MasterDetailDialog::nowEditedMaster(const QString &text)
{
    QString key;
    switch (m_master->edited(m_masterView->currentIndex(), text, &key)) {
    case ReferenceTable::RowAdded:
        m_removedMasters.remove(key);
        break;
    case ReferenceTable::RowEmptied:
        forgetMaster(key);
        showDetailOf(key);
        break;
    case ReferenceTable::Unchanged:
        break;
    }
}

void MasterDetailDialog::nowEditedDetail(const QString &text)
{
    if (ReferenceTable *table = detailTable())
        table->edited(m_detailView->currentIndex(), text);
}

void MasterDetailDialog::deleteMasterRow()
{
    m_switching = true; // rows moving up may move the current index; handled below
    m_master->deleteSelected(m_masterView, [this](const QString &key) { forgetMaster(key); });
    m_switching = false;
    showDetailOfCurrentRow();
}

void MasterDetailDialog::deleteDetailRow()
{
    if (ReferenceTable *table = detailTable())
        table->deleteSelected(m_detailView);
}

QVariant MasterDetailDialog::detailLink(const QString &masterKey) const
{
    return m_master->keyValue(masterKey, detailLinkKey(QStringLiteral("%1")));
}

QString MasterDetailDialog::savedWhat() const
{
    return QStringLiteral("«%1»").arg(windowTitle());
}

void MasterDetailDialog::collectDetailStatements(RowSave &save) const
{
    const int masterRows = m_master->model()->rowCount() - 1; // without the trailing row
    for (auto it = m_details.constBegin(); it != m_details.constEnd(); ++it) {
        if (it.key().isEmpty() || !it.value()->hasChanges())
            continue;
        // Details typed under a master row that is no longer there are not written.
        const int row = m_master->rowOfKey(it.key());
        if (row < 0 || row >= masterRows)
            continue;
        save += it.value()->changes(detailLinkKey(it.key()), detailLink(it.key()));
    }
}

bool MasterDetailDialog::hasUnsavedChanges() const
{
    if (m_master->hasChanges() || hasExtraChanges())
        return true;
    for (ReferenceTable *table : m_details) {
        if (table->hasChanges())
            return true;
    }
    return false;
}

bool MasterDetailDialog::save()
{
    // A new row's key is only in the edits until the tables are read again.
    const QModelIndex current = m_masterView->currentIndex();
    const QString currentKey = current.isValid() ? m_master->keyOfRow(current.row()) : QString();
    RowSave save = m_master->changes();
    collectDetailStatements(save);
    addExtras(save);
    SaveReport report;
    if (!stored(saveRows(settingsDbPath(), save, this, savedWhat(), &report)))
        return false;
    m_master->clearEdits();
    for (ReferenceTable *table : qAsConst(m_details))
        table->clearEdits();
    m_removedMasters.clear();
    // A new row another window's took the key of is stored under another one.
    const auto moved = report.moved.constFind({m_master->spec().table, currentKey.toLongLong()});
    showStoredRows(moved == report.moved.cend() ? currentKey : QString::number(*moved), current.column());
    saved();
    return true;
}

void MasterDetailDialog::listMasterRows()
{
    m_master->load();
    m_master->showIn(m_masterView);
}

void MasterDetailDialog::showStoredRows(const QString &key, int column)
{
    // The models still hold the rows of their last queries and the edits are gone: both
    // tables are read again, so that the dialog shows what was stored (new rows with their
    // keys) and its next save writes what the user sees. The current row stays current.
    m_switching = true;
    listMasterRows();
    const int row = key.isEmpty() ? -1 : m_master->rowOfKey(key);
    if (row >= 0)
        restoreCurrentCell(m_masterView, m_master->model()->index(row, column));
    m_switching = false;
    const QStringList shown = m_details.keys();
    for (const QString &masterKey : shown)
        dropDetail(masterKey);
    showDetailOf(row >= 0 ? key : QString());
}

void MasterDetailDialog::ApplyChanges()
{
    commitOpenEditor(m_masterView);
    commitOpenEditor(m_detailView);
    if (save())
        close();
}

void MasterDetailDialog::closeEvent(QCloseEvent *event)
{
    commitOpenEditor(m_masterView);
    commitOpenEditor(m_detailView);
    if (m_master && hasUnsavedChanges() && askToSave(this, m_saveQuestion) && !save()) {
        event->ignore();
        return;
    }
    event->accept();
}

void MasterDetailDialog::reject()
{
    close();
}

} // namespace brv
