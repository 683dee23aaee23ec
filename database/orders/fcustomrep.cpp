/*
 * Shows the printable reports as a tick list and prints the ticked ones for the order given to the
 * constructor. The constructor first completes the report table, then reads it into the model that
 * the base dialog shows. The print button runs startPrint, which hands each ticked row to
 * printReport and then closes the window. Closing goes through closeEvent, which writes changed
 * ticks back, so printing and plain closing store them by the same path.
 */
#include "database/orders/fcustomrep.h"
#include "common/escapeclose.h"
#include "common/prompts.h"
#include "database/orders/fcustom.h"

#include "database/data/connections.h"
#include "database/data/globals.h"
#include "database/data/reportregistry.h"
#include "tablekit/mymodel.h"
#include "tablekit/rowchanges.h"

#include <QCloseEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlDatabase>

#include <memory>

FCustomRep::FCustomRep(FCustom *order)
    : TickListDialog(QStringLiteral("FCustomRep"), QStringLiteral("Выбор отчетов для печати"), 296, 383, 2, "Print",
                     QStringLiteral("Печать")),
      m_order(order)
{
    // The reports the program gained since the settings database was made get their rows at
    // the start; where it could not take them then (another program writing, a read-only
    // file), the list is completed now, or the window says which papers it cannot offer.
    QStringList unlisted;
    QString problem;
    if (!brv::completeReportList(brv::settingsDbPath(), &unlisted, &problem) && !unlisted.isEmpty())
        brv::tell(brv::PromptKind::Warning, QStringLiteral("Выбор отчетов для печати"),
                  QStringLiteral("В список отчетов не добавлены: «%1». Не смогли записать их в файл настроек %2: %3. "
                                 "Они появятся в списке, когда файл можно будет изменить.")
                      .arg(unlisted.join(QStringLiteral("», «")), brv::settingsDbPath(), problem),
                  this);
    // The order of the columns matters: closeEvent saves by the key RepID, and startPrint reads
    // RepName at 1, the tick at 2 and RepText at 3. A row whose HideRep is NULL is left out too,
    // since the SQL comparison is then not true.
    showRows(QStringLiteral("SELECT RepID,RepName,Ch,RepText FROM CurrentReports WHERE HideRep != '1' ORDER BY Srt;"),
             QSqlDatabase::database(brv::settingsDbPath()), 3, QStringLiteral("Название отчета"), {0, 1});
    connect(actionButton, &QPushButton::clicked, this, &FCustomRep::startPrint);
    brv::closeOnEscape(this);
}

FCustomRep::~FCustomRep() = default;

void FCustomRep::closeEvent(QCloseEvent *event)
{
    if (m_model->hasChanges(true)) {
        // Only the ticks the user changed, each where the row still holds what the window read.
        brv::RowSave save = brv::modelChanges(m_model, true, QStringLiteral("CurrentReports"), QStringLiteral("RepID"),
                                              {QStringLiteral("Ch")}, 3);
        // Ticks are written as plain number text: an empty or non-numeric value gives 0 in toInt
        // and is stored as "0".
        for (brv::RowChange &row : save.rows) {
            for (brv::ChangedCell &cell : row.cells)
                cell.written = QString::number(cell.written.toInt());
        }
        brv::saveRows(brv::settingsDbPath(), save, this, QStringLiteral("выбор документов"));
        m_model->editCache.clear();
        m_model->changed = false;
    }
    QDialog::closeEvent(event);
}

void FCustomRep::startPrint()
{
    hide();
    // Both flags live for one run and go by reference through all the calls, so several reports
    // share one recalculation and one save.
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
    const brv::ReportEntry *report = brv::findReport(name);
    // An unknown name costs a warning and this one report; startPrint goes on with the next row.
    if (!report) {
        QMessageBox::warning(m_order, QStringLiteral("Печать отчетов"),
                             QStringLiteral("Отчет «%1» (%2) не печатается: такого отчета в программе нет.")
                                 .arg(title, name));
        return;
    }
    // Saved differs from None as well, so a report that needs a saved order gets the recalculation
    // first and the save stores fresh sums. With two such reports ticked, the first does both
    // steps and the second neither.
    if (report->preparation != brv::ReportPreparation::None && !recalculated) {
        m_order->recalcAll();
        recalculated = true;
    }
    if (report->preparation == brv::ReportPreparation::Saved && !saved) {
        m_order->saveOrder(false);
        saved = true;
    }
    report->print(m_order, title);
}
