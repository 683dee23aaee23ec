// The main window's commands on specification files: a cutting job (the sheet and the
// part table) saved to, opened from and added from its own SQLite file.
#include "cutting/ui/mainwindow.h"
#include "common/filestamp.h"
#include "common/fileopen.h"

#include "common/errortext.h"
#include "common/filewrite.h"
#include "common/sqlitecheck.h"
#include "cutting/core/cuttingengine.h"
#include "cutting/core/cuttingsettings.h"
#include "cutting/core/specfilecheck.h"
#include "database/data/connections.h"
#include "tablekit/mymodel.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

namespace {

const QString specFilter = QStringLiteral("Спецификация SQLite3 (*.db)");

void fileError(QWidget *parent, const QString &path, const QString &error)
{
    QMessageBox::warning(parent, QStringLiteral("Ошибка"),
                         QStringLiteral("Ошибка при открытии файла %1\n%2").arg(path, brv::russianErrorText(error)), QMessageBox::Ok);
}

// A file is read as a specification only when it is one: a damaged file, a database of
// another kind or values the tables cannot hold are refused with the reason, before the
// tables or the open file change.
bool readable(QWidget *parent, const QString &path)
{
    // Opening a pipe or a device for reading may never return: the check says so first.
    if (!brv::regularFileProblem(path).isEmpty()) {
        fileError(parent, path, cutting::specFileProblem(path));
        return false;
    }
    QFile file(path);
    QString reason;
    if (!brv::openForReading(file, brv::kMaxDocumentFileBytes, &reason)) {
        fileError(parent, path, reason);
        return false;
    }
    file.close();
    const QString problem = cutting::specFileProblem(path);
    if (!problem.isEmpty()) {
        fileError(parent, path, problem);
        return false;
    }
    return true;
}

// The rows of a query appended to a table through its trailing row: the given fields
// into the given model columns, then a new trailing row.
void appendRows(QSqlQuery &query, JobTable &table)
{
    MyModel *model = table.model;
    const QList<QPair<int, QString>> columns = table.storedColumns();
    while (query.next()) {
        const int trailing = model->rowCount() - 1;
        for (const auto &column : columns) {
            const QVariant value = query.value(column.second);
            model->setData(model->index(trailing, column.first),
                           column.second == QLatin1String("Description")
                               ? QVariant(value.toString())
                               // within the cells' bounds: the file was checked before it was read
                               : QVariant(cutting::CuttingEngine::cellNumber(value)),
                           Qt::EditRole);
        }
        table.appendRow();
    }
}

// Where the dialogs of cutting lists start: the file chosen last; before that the user's own
// folder of the settings tab (Linux), not the program's folder beside Cutting.db.
QString specDialogStart()
{
    if (!cutting::lastSpecPath().isEmpty())
        return cutting::lastSpecPath();
    QString folder = cutting::settingsHash().value(cutting::LinuxTextureFolderKey).toString();
    if (folder.startsWith(QLatin1Char('~')))
        folder = QDir::homePath() + folder.mid(1);
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

} // namespace

QString MainWindow::askSpecFile(const QString &title, bool save)
{
    QFileDialog dialog(this, title, specDialogStart(), specFilter);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    QString path = dialog.selectedFiles().value(0);
    if (path.isEmpty())
        return QString();
    if (!path.endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
        path += QLatin1String(".db");
    // The open file, however the dialog writes its path, is the open file.
    const QString open = cutting::specFileName();
    if (brv::sameFile(path, open))
        return open;
    // A database the program holds (the working database above all) is never opened, added
    // or written as a specification.
    const QString held = cutting::fileInUseProblem(path, open);
    if (!held.isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("Ошибка"),
                             QStringLiteral("Файл %1 не может быть спецификацией: %2.\nВыберите другой файл.")
                                 .arg(QDir::toNativeSeparators(path), held),
                             QMessageBox::Ok);
        return QString();
    }
    return path;
}

// True to go on. With a file open and changes made: Save, Discard or Cancel. A job that
// lives only in the tables (no file open) is asked about too when it is to be emptied.
bool MainWindow::askToSave(bool withoutFile)
{
    const bool fileOpen = !cutting::specFileName().isNull();
    const bool ask = fileOpen ? listsModel->hasChanges(false) || partsModel->hasChanges(false)
                              : withoutFile && (listsModel->rowCount() > 1 || partsModel->rowCount() > 1);
    if (!ask)
        return true;
    const auto answer = QMessageBox::question(this, QStringLiteral("Текущий раскрой"),
                                              QStringLiteral("Сохранить изменения текущего раскроя?"),
                                              QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel)
        return false;
    if (answer == QMessageBox::Save)
        return fileOpen ? writeSpec() : writeSpecAs();
    return true;
}

void MainWindow::dropTables()
{
    for (MyModel *model : {listsModel, partsModel}) {
        model->editCache.clear();
        model->changed = false;
        model->clear();
    }
}

void MainWindow::reloadTables(const QString &connection)
{
    const QSqlDatabase db = QSqlDatabase::database(connection, false);
    sheetTable.reload(db);
    partTable.reload(db);
    // A save renumbers the keys of the same rows; another job has other rows.
    runSheetKeys = listsModel->rowCount() - 1 == runSheetKeys.size() ? sheetTable.rowKeys() : QStringList();
    runPartKeys = partsModel->rowCount() - 1 == runPartKeys.size() ? partTable.rowKeys() : QStringList();
}

// The tables show the file, which becomes the open one.
void MainWindow::useSpecFile(const QString &path)
{
    dropTables();
    const QString open = cutting::specFileName();
    if (!open.isNull())
        brv::removeConnection(open);
    if (!brv::openDatabase(path)) {
        // Said by the connection layer; the tables show the working copy again.
        cutting::setSpecFileName(QString());
        reloadTables(cutting::workDatabaseName());
        return;
    }
    reloadTables(path);
    cutting::setLastSpecPath(path);
    cutting::setSpecFileName(path);
    specStamp = brv::stampFile(path);
}

void MainWindow::newSpec()
{
    closeCellEditors();
    if (!askToSave(true))
        return;
    dropTables();
    const QString open = cutting::specFileName();
    if (!open.isNull())
        brv::removeConnection(open);
    cutting::runBatch({QStringLiteral("DELETE FROM Lists;"), QStringLiteral("DELETE FROM Parts;")},
                      cutting::workDatabaseName());
    reloadTables(cutting::workDatabaseName());
    cutting::setSpecFileName(QString());
    // The empty job is what the working database holds now, by this window's own hand.
    noteJobRead();
    clearDiagrams();
}

void MainWindow::openSpec()
{
    closeCellEditors();
    const QString path = askSpecFile(QStringLiteral("Открыть спецификацию..."), false);
    if (path.isEmpty() || !readable(this, path) || !askToSave(false))
        return;
    useSpecFile(path);
}

void MainWindow::saveSpec()
{
    writeSpec();
}

// Only the changed tables are written, in one transaction on the open file. A failed
// batch stored nothing and has said why: the tables keep their edits.
bool MainWindow::writeSpec()
{
    const QString path = cutting::specFileName();
    if (path.isNull())
        return writeSpecAs();
    closeCellEditors();
    QStringList statements;
    if (listsModel->hasChanges(false))
        statements += saveLists();
    if (partsModel->hasChanges(false))
        statements += saveParts();
    if (statements.isEmpty())
        return true;
    // Another program wrote the file since this window read it: the user says whether to
    // write over it.
    const brv::FileChange change = brv::fileChangeSince(path, specStamp);
    if (change.kind != brv::FileChange::None) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Сохранение спецификации"),
                        QStringLiteral("Файл спецификации %1 %2 после того, как его открыли или сохранили в этом "
                                       "окне.\nЕсли записать листы и детали поверх, то, что записала туда другая "
                                       "программа, пропадёт.")
                            .arg(path, brv::fileChangeText(change)),
                        QMessageBox::NoButton, this);
        box.addButton(QMessageBox::Yes)->setText(QStringLiteral("Перезаписать"));
        box.addButton(QMessageBox::No)->setText(QStringLiteral("Сохранить как..."));
        box.setDefaultButton(box.addButton(QMessageBox::Cancel));
        const int answer = box.exec();
        if (answer == QMessageBox::No)
            return writeSpecAs();
        if (answer != QMessageBox::Yes)
            return false;
    }
    if (!cutting::runBatch(statements, path))
        return false;
    specStamp = brv::stampFile(path);
    dropTables();
    reloadTables(path);
    return true;
}

void MainWindow::saveSpecAs()
{
    writeSpecAs();
}

// The job goes into a new file beside the target, which replaces the target only when
// everything was written: a failed save leaves the file that was there as it was.
bool MainWindow::writeSpecAs()
{
    const QString path = askSpecFile(QStringLiteral("Сохранить спецификацию как..."), true);
    if (path.isEmpty())
        return false;
    if (path == cutting::specFileName())
        return writeSpec();
    // SQLite fills the temporary file of the checked writer, which flushes it and puts it
    // over the target in one step.
    brv::FileWrite file(path);
    if (!file.open()) {
        fileError(this, path, file.reason());
        return false;
    }
    const QString part = file.temporaryPath();
    if (!brv::openDatabase(part))
        return false;
    const bool written = cutting::runBatch(cutting::specTableStatements() + saveSpecList(), part);
    brv::removeConnection(part);
    if (!written)
        return false;
    if (!file.commit()) {
        fileError(this, path, file.reason());
        return false;
    }
    useSpecFile(path);
    return true;
}

void MainWindow::addSpec()
{
    closeCellEditors();
    const QString path = askSpecFile(QStringLiteral("Добавить спецификацию..."), false);
    if (path.isEmpty() || !readable(this, path))
        return;
    const bool other = path != cutting::specFileName();
    if (other && !brv::openDatabase(path))
        return;
    {
        QSqlQuery query(QSqlDatabase::database(path, false));
        if (query.exec(sheetTable.query())) {
            appendRows(query, sheetTable);
            if (query.exec(partTable.query()))
                appendRows(query, partTable);
        }
    }
    if (other)
        brv::removeConnection(path);
}
