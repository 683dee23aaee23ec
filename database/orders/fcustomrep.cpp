#include "database/orders/fcustomrep.h"
#include "database/orders/fcustom.h"
#include "database/orders/orderwidgets.h"

#include "database/data/connections.h"
#include "database/data/globals.h"
#include "database/reports/customspec.h"
#include "database/reports/dogovor.h"
#include "database/reports/workorders.h"
#include "database/reports/zakazschet.h"
#include "tablekit/mymodel.h"
#include "tablekit/universaldelegate.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPixmapCache>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

namespace {

QPushButton *button(const char *name, const QString &text)
{
    auto *b = new QPushButton(text);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

FCustomRep::FCustomRep(FCustom *order) : QDialog(nullptr), m_order(order)
{
    brv::applyOrderDialogLook(this, QStringLiteral("FCustomRep"), QStringLiteral("Выбор отчетов для печати"), 296, 383);
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    auto *top = new QHBoxLayout;
    top->setObjectName(QStringLiteral("horizontalLayout_2"));
    QPushButton *selectAll = button("SelectAll", QStringLiteral("Все"));
    QPushButton *hideAll = button("HideAll", QStringLiteral("Сброс"));
    top->addWidget(selectAll);
    top->addWidget(hideAll);
    top->addStretch();
    layout->addLayout(top);
    tableView = new QTableView;
    tableView->setObjectName(QStringLiteral("tableView"));
    brv::applyOrderTableLook(tableView);
    layout->addWidget(tableView);
    auto *bottom = new QHBoxLayout;
    bottom->setObjectName(QStringLiteral("horizontalLayout"));
    bottom->addStretch();
    QPushButton *print = button("Print", QStringLiteral("Печать"));
    QPushButton *close = button("Close", QStringLiteral("Закрыть"));
    bottom->addWidget(print);
    bottom->addWidget(close);
    layout->addLayout(bottom);

    m_model = new MyModel;
    m_model->setQuery(QStringLiteral("SELECT RepID,RepName,Ch,RepText FROM CurrentReports WHERE HideRep != '1' ORDER BY Srt;"),
                      QSqlDatabase::database(brv::settingsDbPath()));
    m_model->setHeaderData(2, Qt::Horizontal, QStringLiteral("Выб."));
    m_model->setHeaderData(3, Qt::Horizontal, QStringLiteral("Название отчета"));
    m_model->columnAlignments.insert(2, 2);
    m_model->editableColumns.insert(2);
    m_delegate = new UniversalDelegate(m_model);
    m_delegate->columnKinds.insert(2, 1);
    tableView->setItemDelegate(m_delegate);
    tableView->setModel(m_model);
    tableView->hideColumn(0);
    tableView->hideColumn(1);
    tableView->resizeColumnsToContents();
    tableView->horizontalHeader()->setStretchLastSection(true);

    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(print, &QPushButton::clicked, this, &FCustomRep::startPrint);
    connect(selectAll, &QPushButton::clicked, this, &FCustomRep::SelectAll);
    connect(hideAll, &QPushButton::clicked, this, &FCustomRep::HideAll);
}

FCustomRep::~FCustomRep()
{
    m_model->clear();
    delete m_model;
}

void FCustomRep::SelectAll()
{
    brv::setAllTicks(tableView, 2, 1);
}

void FCustomRep::HideAll()
{
    brv::setAllTicks(tableView, 2, 0);
}

void FCustomRep::closeEvent(QCloseEvent *event)
{
    if (m_model->hasChanges(true)) {
        QStringList statements;
        for (int row : m_model->changedRows(true)) {
            statements << QStringLiteral("UPDATE CurrentReports SET Ch = '%1' WHERE RepID = '%2';")
                              .arg(m_model->data(m_model->index(row, 2), Qt::EditRole).toInt())
                              .arg(m_model->data(m_model->index(row, 0), Qt::EditRole).toInt());
        }
        brv::execSqlBatch(statements, brv::settingsDbPath());
        m_model->editCache.clear();
        m_model->changed = false;
    }
    QDialog::closeEvent(event);
}

void FCustomRep::startPrint()
{
    hide();
    bool recalculated = false;
    bool saved = false;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (m_model->data(m_model->index(row, 2), Qt::EditRole).toInt() != 1)
            continue;
        printReport(m_model->data(m_model->index(row, 1), Qt::EditRole).toString(),
                    m_model->data(m_model->index(row, 3), Qt::EditRole).toString(), recalculated, saved);
    }
    close();
}

void FCustomRep::printReport(const QString &name, const QString &title, bool &recalculated, bool &saved)
{
    auto recalculate = [&] {
        if (!recalculated)
            m_order->recalcAll();
        recalculated = true;
    };
    auto save = [&] {
        if (!saved)
            m_order->saveOrder(false);
        saved = true;
    };
    if (name == QLatin1String("reportZakazSchet")) {
        recalculate();
        brv::RCustomZakazSchet(m_order).preview(title);
    } else if (name == QLatin1String("reportGraphic") || name == QLatin1String("reportPKO")
               || name == QLatin1String("reportAct")) {
        // The order pictures, the cash receipt order and the acceptance act have no report
        // class in this program yet.
    } else if (name == QLatin1String("reportSpec")) {
        recalculate();
        save();
        brv::RCustomSpec(m_order->customId).preview(title);
    } else if (name == QLatin1String("reportCustomWrk")) {
        recalculate();
        save();
        // The edge-band cards have no report class in this program yet.
    } else if (name == QLatin1String("reportWrk")) {
        recalculate();
        brv::RWrk(m_order).preview(title);
    } else {
        recalculate();
        QString file = QStringLiteral("contract4.html");
        if (name == QLatin1String("reportDogovor50"))
            file = QStringLiteral("contract1.html");
        else if (name == QLatin1String("reportPodryad"))
            file = QStringLiteral("contract2.html");
        else if (name == QLatin1String("reportActPodryad"))
            file = QStringLiteral("contract3.html");
        brv::RCustomDogovor50 contract(m_order, file);
        if (contract.isLoaded())
            contract.preview(title);
    }
}
