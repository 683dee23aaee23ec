// The main window's close: the job, the stock and the library written back into the working
// database, only what this window changed, and the questions when they cannot be.
#include "cutting/ui/mainwindow.h"

#include "common/filestamp.h"
#include "cutting/core/cuttingsettings.h"
#include "cutting/core/workdatabase.h"
#include "cutting/ui/cuttingtabs.h"
#include "database/data/connections.h"
#include "tablekit/mymodel.h"

#include <QCloseEvent>
#include <QMessageBox>
#include <QSqlDatabase>

// The rows of a table as the close would write them, for telling whether they changed.
QByteArray MainWindow::jobDigest(const QStringList &statements)
{
    return brv::contentDigest(statements.join(QLatin1Char('\n')).toUtf8());
}

void MainWindow::noteJobRead()
{
    shownLists = jobDigest(sheetTable.statements());
    shownParts = jobDigest(partTable.statements());
    cutting::WorkDatabase::noteRead();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Closing while a run goes on stops the run; the window closes at the next request.
    if (engineRun.running()) {
        engineRun.cancel();
        event->ignore();
        return;
    }
    closeCellEditors();
    const QString specFile = cutting::specFileName();
    if (!specFile.isNull() && (listsModel->hasChanges(false) || partsModel->hasChanges(false))) {
        const auto answer = QMessageBox::question(this, QStringLiteral("Текущий раскрой"),
                                                  QStringLiteral("Сохранить изменения текущего раскроя?"),
                                                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel) {
            event->ignore();
            return;
        }
        // A save that failed or was not made over another program's file has said why; the
        // window stays open with every edit.
        if (answer == QMessageBox::Save && !writeSpec()) {
            event->ignore();
            return;
        }
    }
    // A working database that could not be opened was reported at start; there is
    // nothing to write into, and refusing to close would leave no way out. One that can
    // only be read is not written either: the user chooses to stay (and save the job into
    // a specification file) or to leave.
    const bool readOnly = cutting::WorkDatabase::readOnly();
    if (readOnly || cutting::WorkDatabase::inMemory()
        || !QSqlDatabase::database(cutting::workDatabaseName(), false).isOpen()) {
        if (readOnly && !askLeaveUnsaved()) {
            event->ignore();
            return;
        }
        cutting::WorkDatabase::removeConnection(cutting::workDatabaseName());
        if (!specFile.isNull())
            brv::removeConnection(specFile);
        event->accept();
        return;
    }
    // Only what this window changed: a table whose rows are still those it read is not
    // written, and what another program wrote since it was read is not undone unasked.
    cutting::WorkDatabase::Close job;
    job.stock = stockTabCreated ? stockTab->pendingStatements() : QStringList();
    job.settingsOpened = settingsTabCreated;
    job.materials = settingsTabCreated ? settingsTab->pendingStatements() : QStringList();
    const QStringList lists = sheetTable.statements();
    const QStringList parts = partTable.statements();
    if (jobDigest(lists) != shownLists)
        job.lists = lists;
    if (jobDigest(parts) != shownParts)
        job.parts = parts;
    // "Отмена" keeps the window open with every edit. A failed batch stores nothing (its box
    // has said which statement failed and why): the user chooses to stay with every edit and
    // try again, or to leave without saving; a working database that cannot be written (a
    // read-only file) must not keep the program open.
    switch (cutting::WorkDatabase::finish(job, this)) {
    case brv::SaveOutcome::Cancelled:
        event->ignore();
        return;
    case brv::SaveOutcome::Failed:
        if (!askLeaveUnsaved()) {
            event->ignore();
            return;
        }
        cutting::WorkDatabase::removeConnection(cutting::workDatabaseName());
        break;
    case brv::SaveOutcome::Saved:
    case brv::SaveOutcome::TookOthers:
        break;
    }
    if (!specFile.isNull())
        brv::removeConnection(specFile);
    event->accept();
}

bool MainWindow::askLeaveUnsaved()
{
    const auto answer = QMessageBox::question(
        this, QStringLiteral("Выход"),
        QStringLiteral("Не удалось записать листы, детали, остатки и настройки в рабочую базу данных:\n%1\n\n"
                       "Выйти без сохранения? Изменения будут потеряны.")
            .arg(cutting::workDatabaseName()),
        QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Cancel);
    return answer == QMessageBox::Discard;
}
