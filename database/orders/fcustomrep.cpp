#include "database/orders/fcustomrep.h"
#include "database/orders/fcustom.h"

#include "database/data/connections.h"
#include "database/data/globals.h"
#include "database/reports/customspec.h"
#include "database/reports/customwrk.h"
#include "database/reports/dogovor.h"
#include "database/reports/graphic.h"
#include "database/reports/pko.h"
#include "database/reports/workorders.h"
#include "database/reports/wrkact.h"
#include "database/reports/zakazschet.h"
#include "tablekit/mymodel.h"

#include <QCloseEvent>
#include <QPixmapCache>
#include <QPushButton>
#include <QSqlDatabase>

#include <memory>

FCustomRep::FCustomRep(FCustom *order)
    : TickListDialog(QStringLiteral("FCustomRep"), QStringLiteral("Выбор отчетов для печати"), 296, 383, 2, "Print",
                     QStringLiteral("Печать")),
      m_order(order)
{
    showRows(QStringLiteral("SELECT RepID,RepName,Ch,RepText FROM CurrentReports WHERE HideRep != '1' ORDER BY Srt;"),
             QSqlDatabase::database(brv::settingsDbPath()), 3, QStringLiteral("Название отчета"), {0, 1});
    connect(actionButton, &QPushButton::clicked, this, &FCustomRep::startPrint);
}

FCustomRep::~FCustomRep() = default;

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
    } else if (name == QLatin1String("reportGraphic")) {
        brv::RCustomGraphic(m_order).preview(title);
        // The pictures of the sheets are large: they go with the report.
        QPixmapCache::clear();
    } else if (name == QLatin1String("reportPKO")) {
        // The receipt and the act print the form as it stands, unsaved edits included.
        brv::RCustomPKO(m_order).preview(title);
    } else if (name == QLatin1String("reportAct")) {
        brv::RWrkAct(m_order).preview(title);
    } else if (name == QLatin1String("reportSpec")) {
        recalculate();
        save();
        brv::RCustomSpec(m_order->customId).preview(title);
    } else if (name == QLatin1String("reportCustomWrk")) {
        recalculate();
        save();
        brv::RCustomWrk(m_order->customId).preview(title);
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
