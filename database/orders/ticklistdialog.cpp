/*
 * Lists the rows of a query with a tick column that can be edited cell by cell or set for all rows
 * at once. The constructor only builds the widgets; a derived dialog then calls showRows(), which
 * creates the model and the delegate and brings the tick buttons to life. Both buttons end in
 * setAllTicks(), which writes through the model. releaseModel() ends the model's life and has to
 * run while the query's database is still open.
 */
#include "database/orders/ticklistdialog.h"
#include "tablekit/windowfit.h"

#include "database/app/formwidgets.h"
#include "tablekit/mymodel.h"
#include "tablekit/smallwidgets.h"
#include "tablekit/universaldelegate.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTableView>
#include <QVBoxLayout>

TickListDialog::TickListDialog(const QString &objectName, const QString &title, int width, int height,
                               int tickColumn, const char *actionName, const QString &actionText)
    : QDialog(nullptr), m_tickColumn(tickColumn)
{
    brv::setFormLook(this, objectName, title, QSize(width, height));
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    auto *top = new QHBoxLayout;
    top->setObjectName(QStringLiteral("horizontalLayout_2"));
    // Created without a parent: adding the row to the dialog's layout makes the dialog their
    // owner.
    m_selectAll = brv::namedButton(QStringLiteral("SelectAll"), QStringLiteral("Все"), nullptr);
    m_hideAll = brv::namedButton(QStringLiteral("HideAll"), QStringLiteral("Сброс"), nullptr);
    top->addWidget(m_selectAll);
    top->addWidget(m_hideAll);
    top->addStretch();
    layout->addLayout(top);
    tableView = new QTableView;
    tableView->setObjectName(QStringLiteral("tableView"));
    applyTableLook(tableView);
    layout->addWidget(tableView);
    auto *bottom = new QHBoxLayout;
    bottom->setObjectName(QStringLiteral("horizontalLayout"));
    bottom->addStretch();
    actionButton = brv::namedButton(QLatin1String(actionName), actionText, nullptr);
    QPushButton *close = brv::namedButton(QStringLiteral("Close"), QStringLiteral("Закрыть"), nullptr);
    bottom->addWidget(actionButton);
    bottom->addWidget(close);
    layout->addLayout(bottom);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
}

TickListDialog::~TickListDialog()
{
    // This runs after the derived class's destructor, so a dialog that closes its database there
    // has to call releaseModel() itself beforehand.
    releaseModel();
}

void TickListDialog::showRows(const QString &sql, const QSqlDatabase &database, int nameColumn,
                              const QString &nameHeader, const QList<int> &hiddenColumns)
{
    m_model = new MyModel;
    m_model->setQuery(sql, database);
    m_model->setHeaderData(m_tickColumn, Qt::Horizontal, QStringLiteral("Выб."));
    m_model->setHeaderData(nameColumn, Qt::Horizontal, nameHeader);
    m_model->columnAlignments.insert(m_tickColumn, 2);
    // Only the tick column is opened for editing here.
    m_model->editableColumns.insert(m_tickColumn);
    m_delegate = new UniversalDelegate(m_model);
    m_delegate->columnKinds.insert(m_tickColumn, EditorKind::Check);
    tableView->setItemDelegate(m_delegate);
    tableView->setModel(m_model);
    // Columns can be hidden only after setModel(), as the header has no sections before it.
    for (int column : hiddenColumns)
        tableView->hideColumn(column);
    brv::fitColumnsToContents(tableView);
    tableView->horizontalHeader()->setStretchLastSection(true);

    // Connected here and not in the constructor, because the slots use m_model, which is null
    // until now.
    connect(m_selectAll, &QPushButton::clicked, this, &TickListDialog::SelectAll);
    connect(m_hideAll, &QPushButton::clicked, this, &TickListDialog::HideAll);
}

void TickListDialog::releaseModel()
{
    // Makes a second call harmless, such as the destructor's after a derived class has released
    // the model, and covers a dialog that never showed rows.
    if (!m_model)
        return;
    m_model->clear();
    delete m_model;
    m_model = nullptr;
}

void TickListDialog::SelectAll()
{
    setAllTicks(1);
}

void TickListDialog::HideAll()
{
    setAllTicks(0);
}

// Row by row, leaving the rows that have the value already.
void TickListDialog::setAllTicks(int value)
{
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QModelIndex cell = m_model->index(row, m_tickColumn);
        // With ticks 1, 0, 1 and value 1, only the middle row is written. A NULL tick converts to
        // 0, so clearing leaves it as it is.
        if (m_model->data(cell, Qt::EditRole).toInt() != value) {
            m_model->setData(cell, value, Qt::EditRole);
            tableView->update(cell);
        }
    }
}
