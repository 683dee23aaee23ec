/*
 * Shows the prototype libraries in a grid above and the parameters of the current library below,
 * both described to the base dialog as table specifications. The library grid has one column more
 * than its query, put in at index 5 after a load, so the column numbers here count it in. Edits
 * are stored by the shared save, which is extended here so that prototypes follow a renamed
 * library. Opening a library's prototypes has a fixed order: commit the open editors, save, find
 * the row again, edit, then export the library file.
 */
#include "database/prototypes/fprotolibguide.h"
#include "tablekit/windowfit.h"

#include "database/app/formwidgets.h"
#include "database/app/referencedialog.h"
#include "database/data/globals.h"
#include "database/data/guidelookups.h"
#include "database/data/queryhelpers.h"
#include "database/data/settingsaccess.h"
#include "database/app/formplacement.h"
#include "database/prototypes/fplparsubst.h"
#include "database/prototypes/fprotoguide.h"
#include "database/prototypes/protolibexport.h"
#include "tablekit/mymodel.h"
#include "tablekit/universaldelegate.h"

#include <QAction>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

FProtoLibGuide::FProtoLibGuide()
{
    // The views, buttons and actions must exist first, because setupTables below is handed their
    // pointers.
    buildForm();

    brv::ReferenceTableSpec libraries;
    libraries.table = QStringLiteral("ProtoLib");
    libraries.keyField = QStringLiteral("ProtoLibID");
    // The query gives columns 0 to 5, with Share last at 5. The field order matters, since the
    // rest of the class reads the name at column 2 and the folder at column 4 by number.
    libraries.selectSql = QStringLiteral("SELECT ProtoLibID,ProtoLibSort,ProtoLibName,ProtoLibCaption,ProtoSubPath,Share FROM ProtoLib;");
    libraries.updateFields = QStringList{QStringLiteral("ProtoLibSort"), QStringLiteral("ProtoLibName"),
                                         QStringLiteral("ProtoLibCaption"), QStringLiteral("ProtoSubPath"),
                                         QStringLiteral("Share")};
    libraries.headers = {{1, QStringLiteral("№")}, {2, QStringLiteral("Имя файла")}, {3, QStringLiteral("Название")},
                         {4, QStringLiteral("Путь от корня")}};
    // These numbers describe the grid after insertFolderColumn has run: Share is column 5 of the
    // query but column 6 here. Column 5 is left out because it only opens the folder choice.
    libraries.editableColumns = {1, 2, 3, 4, 6};
    libraries.editorKinds = {{1, EditorKind::Integer}, {5, EditorKind::Caption}, {6, EditorKind::Check}};
    libraries.alignment = {{5, 2}, {6, 2}};
    libraries.nameColumn = 2;

    brv::ReferenceTableSpec parameters;
    parameters.table = QStringLiteral("ProtoLibParam");
    parameters.keyField = QStringLiteral("ProtoLibParamID");
    parameters.linkField = QStringLiteral("ProtoLibID");
    parameters.selectSql = QStringLiteral("SELECT ProtoLibParamID,ProtoLibID,Sort,Name,Type,ConstrID FROM ProtoLibParam WHERE ProtoLibID = %1;");
    parameters.updateFields = QStringList{QStringLiteral("Sort"), QStringLiteral("Name"), QStringLiteral("Type"),
                                          QStringLiteral("ConstrID")};
    parameters.headers = {{2, QStringLiteral("№")}, {3, QStringLiteral("Имя")}, {4, QStringLiteral("Тип")},
                          {5, QStringLiteral("Тип материала")}};
    parameters.editableColumns = {2, 3, 4, 5};
    parameters.editorKinds = {{4, EditorKind::Choice}, {5, EditorKind::Choice}};
    // Column 1 is the link to the library. The query filters by it, so it is the same in each
    // listed row and has nothing to tell the user.
    parameters.hiddenColumns = {1};
    parameters.emptySkipColumns = {1};
    parameters.nameColumn = 3;

    // Close and deletePLParAction are passed in here and get no connection of their own in this
    // constructor.
    setupTables(libraries, parameters,
                QStringLiteral("Были внесены изменения в Справочник библиотеки прототипов.\nСохранить их?"), ProtoLib,
                PLPar, Close, deleteProtoLibAction, deletePLParAction);
    masterTable()->delegate()->columnCaptions.insert(5, QStringLiteral("..."));
    insertFolderColumn();
    // The library rows are deleted here only when empty; the pattern's own deletion is not used.
    disconnect(deleteProtoLibAction, nullptr, this, nullptr);
    // This has to come after the disconnect, which cuts every connection from the action to this
    // dialog and would take this one too.
    connect(deleteProtoLibAction, &QAction::triggered, this, &FProtoLibGuide::deleteProtoLib);
    connect(OpenCurrent, &QPushButton::clicked, this, &FProtoLibGuide::showCurrentProto);
    connect(Create, &QPushButton::clicked, this, &FProtoLibGuide::createLibrary);
    connect(Materials, &QPushButton::clicked, this, &FProtoLibGuide::showMatTypesDialog);
    connect(ProtoLib, &QTableView::clicked, this, &FProtoLibGuide::clickedAct);
}

FProtoLibGuide::~FProtoLibGuide() = default;

void FProtoLibGuide::buildForm()
{
    brv::setFormLook(this, QStringLiteral("FProtoLibGuide"), QStringLiteral("Библиотеки прототипов"), QSize(661, 684));
    setWindowFlags(Qt::Window);
    brv::placeInScreenCentre(this);

    deleteProtoLibAction = brv::namedDeleteAction(QStringLiteral("deleteProtoLibAction"), this);
    deletePLParAction = brv::namedDeleteAction(QStringLiteral("deletePLParAction"), this);

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout();
    top->addWidget(brv::boldLabel(QStringLiteral("label_25"), QStringLiteral("Библиотеки прототипов:"), this));
    OpenCurrent = brv::namedButton(QStringLiteral("OpenCurrent"), QStringLiteral("Состав"), this);
    Create = brv::namedButton(QStringLiteral("Create"), QStringLiteral("Создать"), this);
    Materials = brv::namedButton(QStringLiteral("Materials"), QStringLiteral("Материалы"), this);
    // Stays disabled until nowEditedPLPar finds that the edited parameter row has its other data.
    Materials->setEnabled(false);
    Close = new QPushButton(QStringLiteral("Закрыть"), this);
    Close->setObjectName(QStringLiteral("Close"));
    Close->setDefault(true);
    top->addWidget(OpenCurrent);
    top->addWidget(Create);
    top->addStretch();
    top->addWidget(Materials);
    top->addWidget(Close);
    layout->addLayout(top);

    ProtoLib = new QTableView(this);
    ProtoLib->setObjectName(QStringLiteral("ProtoLib"));
    layout->addWidget(ProtoLib);
    auto *note = new QLabel(
        QStringLiteral("В случае, если библиотека является разделяемой, то элементы этой библиотеки будут доступны "
                       "при работе с любой другой библиотекой. С целью увеличения производительности не все "
                       "библиотеки являются разделяемыми. Делайте разделяемыми те библиотеки, объекты которых "
                       "универсальны для той или иной библиотеки прототипов."),
        this);
    note->setObjectName(QStringLiteral("label"));
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addWidget(brv::boldLabel(QStringLiteral("label_26"), QStringLiteral("Параметры библиотеки:"), this));
    PLPar = new QTableView(this);
    PLPar->setObjectName(QStringLiteral("PLPar"));
    PLPar->setFixedHeight(150);
    layout->addWidget(PLPar);
    for (QTableView *view : {ProtoLib, PLPar}) {
        // The common style is applied first, so that switching the stretch off afterwards has the
        // last word.
        brv::ReferenceTableDialog::styleTableView(view);
        view->horizontalHeader()->setStretchLastSection(false);
    }
}

// Must run exactly once after a load. The insertion moves Share from 5 to 6, where the
// specification expects it; a second run on the same load would push it to 7, and without any run
// column 5 would be Share, so a click on it would open the folder choice.
void FProtoLibGuide::insertFolderColumn()
{
    MyModel *model = masterTable()->model();
    model->insertColumns(5, 1);
    // Columns 5 and 6 get their headers here and not in the specification, which names only
    // columns 1 to 4. The folder column has an empty header.
    model->setHeaderData(5, Qt::Horizontal, QString(), Qt::EditRole);
    model->setHeaderData(6, Qt::Horizontal, QStringLiteral("Разделяемая"), Qt::EditRole);
    ProtoLib->setColumnHidden(0, true);
    brv::fitColumnsToContents(ProtoLib);
}

void FProtoLibGuide::reloadLibraries()
{
    masterTable()->load();
    insertFolderColumn();
}

// Overridden so that a listing asked for by the base dialog also gets the folder column back.
void FProtoLibGuide::listMasterRows()
{
    reloadLibraries();
}

// Fills the choice lists of Type (4) and ConstrID (5) for the table just loaded. setColumnItems
// returns a width for its list, which is kept as the width of that column in the model.
void FProtoLibGuide::detailLoaded(brv::ReferenceTable *table)
{
    MyModel *model = table->model();
    model->columnWidths.insert(4, table->delegate()->setColumnItems(4, brv::libParamTypeItems()));
    model->columnWidths.insert(5, table->delegate()->setColumnItems(5, brv::purposeItems()));
    connect(table->delegate(), &UniversalDelegate::valueChanged, this, &FProtoLibGuide::nowEditedPLPar);
}

void FProtoLibGuide::nowEditedPLPar(const QString &text)
{
    if (text.isEmpty())
        return;
    const QModelIndex current = PLPar->currentIndex();
    brv::ReferenceTable *table = detailTable();
    if (!current.isValid() || !table)
        return;
    // The edited column is skipped because its new text is already known to be non-empty, and
    // columns 0 to 3 do not count. After an edit of Type (4) only ConstrID (5) is left to test,
    // and after an edit of ConstrID only Type; an edit of the name (3) leaves both.
    const QSet<int> skip{0, 1, 2, 3, current.column()};
    Materials->setEnabled(table->model()->rowHasData(current.row(), skip));
}

void FProtoLibGuide::addExtras(brv::RowSave &save) const
{
    // A library's prototypes name it by its name: they follow a rename, as the save leaves the
    // names stored (another window's name where the user took that one), in the same transaction.
    MyModel *model = masterTable()->model();
    // Only changed rows that are already stored matter: a library not yet saved has no earlier
    // name that prototypes could carry. With no such row the save gets no extra steps.
    QStringList keys;
    for (int row : model->changedRows(false)) {
        if (!masterTable()->isUnsaved(masterTable()->keyOfRow(row)))
            keys << masterTable()->keyOfRow(row);
    }
    if (keys.isEmpty())
        return;
    // The two steps run after this method has returned, so the names read by the first must
    // outlive it. Both lambdas share ownership of the hash: the first step fills it, the last one
    // reads it.
    auto before = std::make_shared<QHash<QString, QString>>();
    // Reads the stored name of each key over the connection of the running save. A key without a
    // row is simply absent from the result, while a failed query ends the reading with false.
    auto names = [keys](const QSqlDatabase &db, QHash<QString, QString> *found) {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("SELECT ProtoLibName FROM ProtoLib WHERE ProtoLibID = ?;"));
        for (const QString &key : keys) {
            query.bindValue(0, key);
            if (!query.exec())
                return false;
            if (query.next())
                found->insert(key, query.value(0).toString());
            // Releases the result so that the prepared query can be bound and run again for the
            // next key.
            query.finish();
        }
        return true;
    };
    // Runs before the rows are written, while the table still holds the old names.
    save.firstSteps << [names, before](const QSqlDatabase &db, QString *failed, QString *) {
        if (names(db, before.get()))
            return true;
        *failed = QStringLiteral("SELECT ProtoLibName FROM ProtoLib");
        return false;
    };
    // Compares the names after the write with those read before it. If library 7 was stored as "A"
    // and is now "B", the hashes hold 7:A and 7:B, and the prototypes with "A" are updated to "B".
    save.lastSteps << [names, before](const QSqlDatabase &db, QString *failed, QString *error) {
        QHash<QString, QString> after;
        if (!names(db, &after)) {
            *failed = QStringLiteral("SELECT ProtoLibName FROM ProtoLib");
            return false;
        }
        QSqlQuery rename(db);
        rename.prepare(QStringLiteral("UPDATE Proto SET ProtoLibName = ? WHERE ProtoLibName = ?;"));
        for (auto it = before->constBegin(); it != before->constEnd(); ++it) {
            const QString now = after.value(it.key());
            // Skipped are a library that had no name, since the update would catch prototypes with
            // an empty library name, one whose row is gone, and one whose name did not change.
            if (it.value().isEmpty() || !after.contains(it.key()) || now == it.value())
                continue;
            rename.bindValue(0, now);
            rename.bindValue(1, it.value());
            if (!rename.exec()) {
                *failed = rename.lastQuery();
                *error = rename.lastError().text();
                return false;
            }
        }
        return true;
    };
}

// Checks each selected library by itself: one that still has prototypes is refused with a warning,
// while the empty ones in the same selection are still deleted.
void FProtoLibGuide::deleteProtoLib()
{
    if (masterTable()->refusesUsedRows(ProtoLib))
        return;
    MyModel *model = masterTable()->model();
    QItemSelectionModel *selection = ProtoLib->selectionModel();
    QList<int> chosen;
    // Starts at rowCount() - 2 to leave out the trailing row. Going downwards also puts the rows
    // into the list in descending order, which the removal below relies on.
    for (int row = model->rowCount() - 2; row >= 0; --row) {
        if (!selection->isRowSelected(row, QModelIndex()))
            continue;
        // Both the name shown and the name stored must have no prototypes: a library renamed
        // in this dialog still owns the prototypes of its stored name.
        const QString key = masterTable()->keyOfRow(row);
        const QString shown = model->data(model->index(row, 2), Qt::EditRole).toString();
        const QString stored = brv::detail::firstValue(brv::settingsDbPath(),
                                                       QStringLiteral("SELECT ProtoLibName FROM ProtoLib WHERE ProtoLibID = ?;"),
                                                       {key})
                                   .toString();
        if (brv::isLibraryEmpty(shown) && brv::isLibraryEmpty(stored)) {
            chosen << row;
            continue;
        }
        QMessageBox::warning(this, QStringLiteral("Невозможно удалить библиотеку"),
                             QStringLiteral("Данная библиотека не пуста.\nФункция удаления библиотеки отключена из "
                                            "соображений безопасности. Библиотека - целая структура, состоящая из "
                                            "множества таблиц и файлов. Для полного удаления зайдите в библиотеку "
                                            "прототипов и удаляйте каждый объект библиотеки, а затем эту строку."));
    }
    if (chosen.isEmpty()) {
        QMessageBox::information(this, QStringLiteral("Информация"),
                                 QStringLiteral("Нет выделенных или подходящих строк для удаления из базы данных."));
        return;
    }
    // The rows come highest first, so a removal does not shift those still to come: with rows 5
    // and 2 chosen, row 2 is still row 2 after row 5 has gone. The key is read before its row is
    // removed.
    for (int row : qAsConst(chosen)) {
        // A library added since the last save goes with the key the save would store it under.
        const QVariant key = masterTable()->keyValue(masterTable()->keyOfRow(row));
        masterTable()->enqueue(brv::SqlStatement(QStringLiteral("DELETE FROM ProtoLib WHERE ProtoLibID = ?;"), {key}));
        // Must stand before the deletion from ProtoLibParam, because the subquery finds the
        // connections through the parameters of this library.
        masterTable()->enqueue(brv::SqlStatement(
            QStringLiteral("DELETE FROM ProtoLibParamMatConnect WHERE ProtoLibParamID IN "
                           "(SELECT ProtoLibParamID FROM ProtoLibParam WHERE ProtoLibID = ?);"),
            {key}));
        masterTable()->enqueue(
            brv::SqlStatement(QStringLiteral("DELETE FROM ProtoLibParam WHERE ProtoLibID = ?;"), {key}));
        model->removeRow(row);
    }
    nextRowOfView(ProtoLib->currentIndex(), QModelIndex());
}

// Returns false after showing the caller's message when no library is chosen. The row is written
// only on success, so callers must check the result before using it.
bool FProtoLibGuide::currentLibraryRow(int *row, const QString &title, const QString &text)
{
    const QModelIndex current = ProtoLib->currentIndex();
    // The trailing row holds no library yet: there is nothing to open or write.
    if (!current.isValid() || current.row() >= masterTable()->model()->rowCount() - 1) {
        QMessageBox::information(this, title, text);
        return false;
    }
    *row = current.row();
    return true;
}

// Takes the name and the folder from the grid's model, not from the database, and saves nothing
// itself. It serves the button and is also the last step of showCurrentProto.
void FProtoLibGuide::createLibrary()
{
    int row = 0;
    if (!currentLibraryRow(&row, QStringLiteral("Выберите прототип"), QStringLiteral("Необходимо выбрать прототип из списка.")))
        return;
    MyModel *model = masterTable()->model();
    const QString name = model->data(model->index(row, 2), Qt::EditRole).toString();
    const QString folder = model->data(model->index(row, 4), Qt::EditRole).toString();
    brv::exportPrototypeLibrary(name, brv::prototypeLibraryFile(folder, name));
}

void FProtoLibGuide::showCurrentProto()
{
    int row = 0;
    if (!currentLibraryRow(&row, QStringLiteral("Выберите библиотеку"),
                           QStringLiteral("Выберите в списке необходимую\nбиблиотеку прототипов.")))
        return;
    // The row is remembered by its key, because the save can list the rows anew and a row number
    // taken now might then point at another library.
    const QString key = masterTable()->keyOfRow(row);
    // Text still being typed in an open cell would not be part of the save, so the editors of both
    // grids are committed first.
    brv::commitOpenEditor(ProtoLib);
    brv::commitOpenEditor(PLPar);
    if (!save())
        return; // the error was shown; the edits stay
    const int reloaded = masterTable()->rowOfKey(key);
    if (reloaded < 0)
        return;
    MyModel *model = masterTable()->model();
    const QString name = model->data(model->index(reloaded, 2), Qt::EditRole).toString();
    {
        // The editor finds its prototypes by the library name, so the name is read after the save.
        // The inner block destroys the dialog before the export starts.
        FProtoGuide editor(name);
        editor.exec();
    }
    // createLibrary works on the current row, so the edited library is made current again first.
    // Column 1 is used because column 0 is hidden.
    ProtoLib->setCurrentIndex(model->index(reloaded, 1));
    createLibrary();
}

void FProtoLibGuide::showMatTypesDialog()
{
    brv::ReferenceTable *table = detailTable();
    const QModelIndex current = PLPar->currentIndex();
    if (!table || !current.isValid())
        return;
    // The values are taken by field name, so they do not depend on the order of the grid's
    // columns.
    const QSqlRecord record = table->model()->record(current.row());
    FPLParSubst dialog(record.value(QStringLiteral("ProtoLibParamID")).toString(),
                       record.value(QStringLiteral("ConstrID")).toString());
    dialog.exec();
}

// Reacts only to the folder column. The chosen folder is stored relative to the prototype root, in
// column 4 of the clicked row.
void FProtoLibGuide::clickedAct(const QModelIndex &index)
{
    if (index.column() != 5)
        return;
    const QString root = brv::protoPath();
    QFileDialog dialog(this, QStringLiteral("Выберите папку библиотеки"), root);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString chosen = dialog.selectedFiles().first();
    // The folder must lie below the root: the root itself is refused, as it would leave an empty
    // relative path, and with no root set every choice is refused.
    if (!root.isEmpty() && chosen.startsWith(root) && chosen.size() > root.size()) {
        MyModel *model = masterTable()->model();
        // With the root "D:/proto/" and the choice "D:/proto/doors" the cell gets "doors/". It is
        // set in the model like a typed value, so it still has to be saved.
        model->setData(model->index(index.row(), 4), chosen.mid(root.size()) + QLatin1Char('/'), Qt::EditRole);
        ProtoLib->update(model->index(index.row(), 4));
        return;
    }
    QMessageBox::information(this, QStringLiteral("Ошибка при выборе папки"),
                             QStringLiteral("Папка должна находиться в директории прототипов, а именно:\n") + root);
}
