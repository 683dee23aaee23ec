/*
 * Builds three reference dialogs over the guide database: price modification groups, catalogues
 * with their price variants, and the model groups of one catalogue. Each constructor describes its
 * tables in a ReferenceTableSpec and hands it to the shared base, which supplies the tables,
 * models and delegates used afterwards. The catalogue window opens the other two; it saves and
 * reloads itself before the model groups, and refreshes its choice list after the modification
 * groups. Saving model groups also copies them into the 3D editor's settings file, which must be
 * attached for that time.
 */
#include "database/app/fcatalogs.h"
#include "tablekit/windowfit.h"

#include "database/app/editorsettings.h"
#include "database/app/formwidgets.h"
#include "database/data/globals.h"
#include "database/data/guidelookups.h"
#include "tablekit/mymodel.h"
#include "tablekit/smallwidgets.h"
#include "tablekit/universaldelegate.h"

#include <QAction>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

// ---- price modification groups ----

FCatalogModGr::FCatalogModGr()
{
    brv::setFormLook(this, QStringLiteral("FCatalogModGr"), QStringLiteral("Группы ценовых модификаций"), QSize(346, 341));
    buildStandardLayout();
    // Column numbers in a spec are positions in its SELECT list, here 0 for the key, 1 for
    // SortMode and 2 for Name. Adding a field in the middle of the SELECT shifts the numbers in
    // the maps below.
    brv::ReferenceTableSpec spec;
    spec.table = QStringLiteral("CatalogItemsMode");
    spec.keyField = QStringLiteral("CatalogItemsModeID");
    spec.selectSql = QStringLiteral("SELECT CatalogItemsModeID,SortMode,Name FROM CatalogItemsMode ORDER BY SortMode;");
    spec.updateFields = QStringList{QStringLiteral("SortMode"), QStringLiteral("Name")};
    spec.headers = {{1, QStringLiteral("№")}, {2, QStringLiteral("Имя ценовой модификации")}};
    spec.editableColumns = {1, 2};
    spec.editorKinds = {{1, EditorKind::Integer}, {2, EditorKind::Text}};
    setupTable(spec, QStringLiteral("Были внесены изменения в Группы ценовых модификаций.\nСохранить их?"));
}

// ---- catalogues ----

FCatalogsGuide::FCatalogsGuide()
{
    brv::setFormLook(this, QStringLiteral("FCatalogsGuide"), QStringLiteral("Каталоги"), QSize(800, 600));
    setWindowFlags(Qt::Window);
    Catalogs = new QTableView(this);
    Catalogs->setObjectName(QStringLiteral("Catalogs"));
    CatalogModVar = new QTableView(this);
    CatalogModVar->setObjectName(QStringLiteral("CatalogModVar"));
    BGroup = brv::namedButton(QStringLiteral("BGroup"), QStringLiteral("Группы"), this);
    GroupNames = brv::namedButton(QStringLiteral("GroupNames"), QStringLiteral("Настроить группы модификаций"), this);
    Close = brv::namedButton(QStringLiteral("Close"), QStringLiteral("Закрыть"), this, true);
    // Enter presses the default button, which here closes the window.
    Close->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout();
    top->addWidget(brv::boldLabel(QStringLiteral("label_25"), QStringLiteral("Каталоги:"), this));
    top->addStretch();
    top->addWidget(BGroup);
    top->addStretch();
    top->addWidget(Close);
    layout->addLayout(top);
    layout->addWidget(Catalogs);
    auto *note = brv::namedLabel(QStringLiteral("label"),
                                 QStringLiteral("Каталоги, созданные по разделяемым библиотекам являются \"Общими\" и доступны "
                                                "при работе с другими каталогами. Для создания разделяемой библиотеки необходимо "
                                                "в списке библиотек формы \"Библиотеки прототипов\" поставить галочку "
                                                "\"Разделяемая\"."),
                                 this);
    note->setWordWrap(true);
    layout->addWidget(note);
    auto *variants = new QHBoxLayout();
    variants->setObjectName(QStringLiteral("horizontalLayout_2"));
    variants->addWidget(brv::boldLabel(QStringLiteral("label_26"), QStringLiteral("Ценовые модификации:"), this));
    variants->addStretch();
    variants->addWidget(GroupNames);
    variants->addStretch();
    layout->addLayout(variants);
    layout->addWidget(CatalogModVar);
    for (QTableView *view : {Catalogs, CatalogModVar})
        applyTableLook(view);
    deleteCatalogAction = brv::namedDeleteAction(QStringLiteral("deleteCatalogAction"), this);
    deleteCatalogModVarAction = brv::namedDeleteAction(QStringLiteral("deleteCatalogModVarAction"), this);

    brv::ReferenceTableSpec catalogs;
    catalogs.table = QStringLiteral("Catalogs");
    catalogs.keyField = QStringLiteral("CatalogID");
    // An outer join: a catalogue stored before its library was chosen stays in the list.
    catalogs.selectSql = QStringLiteral("SELECT CatalogID,Sort,Name,Firm,Country,Description,PrototypeLibraryID, Share "
                                        "FROM Catalogs LEFT JOIN ProtoLib ON ProtoLib.ProtoLibID = PrototypeLibraryID "
                                        "ORDER BY Sort;");
    // These six fields are columns 1 to 6 of the SELECT, in the same order. Column 7, Share, is
    // left out because it belongs to ProtoLib and only comes in through the join.
    catalogs.updateFields = QStringList{QStringLiteral("Sort"), QStringLiteral("Name"), QStringLiteral("Firm"),
                                        QStringLiteral("Country"), QStringLiteral("Description"),
                                        QStringLiteral("PrototypeLibraryID")};
    catalogs.headers = {{0, QStringLiteral("ID")}, {1, QStringLiteral("№")}, {2, QStringLiteral("Название")},
                        {3, QStringLiteral("Фирма-производитель")}, {4, QStringLiteral("Страна")},
                        {5, QStringLiteral("Примечание")}, {6, QStringLiteral("Библиотека прототипов")},
                        {7, QStringLiteral("Общий")}};
    catalogs.editableColumns = {1, 2, 3, 4, 5, 6, 7}; // 7 is written by the dialog only
    // Column 6 holds the library's ID, but the user picks from a list; the items for that list are
    // set further down, once the delegate exists.
    catalogs.editorKinds = {{1, EditorKind::Integer}, {6, EditorKind::Choice}, {7, EditorKind::CheckShown}};
    catalogs.alignment = {{7, 2}};
    catalogs.emptySkipColumns = {7};
    catalogs.keyVisible = true;

    brv::ReferenceTableSpec variantsSpec;
    variantsSpec.table = QStringLiteral("CatalogModifications");
    variantsSpec.keyField = QStringLiteral("CatalogModificationsID");
    variantsSpec.linkField = QStringLiteral("CatalogID");
    // Here %1 stands for the catalogue whose variants are shown. CatalogID sits in column 1, so
    // the visible fields start at 2, one further than in the catalogue table.
    variantsSpec.selectSql = QStringLiteral("SELECT CatalogModificationsID,CatalogID,Sort,CatalogItemsModeID,Name,Coeff FROM CatalogModifications WHERE CatalogID = %1 ORDER BY Sort;");
    // CatalogID is missing on purpose: it ties a variant to its catalogue and is not something the
    // user edits.
    variantsSpec.updateFields = QStringList{QStringLiteral("Sort"), QStringLiteral("CatalogItemsModeID"),
                                            QStringLiteral("Name"), QStringLiteral("Coeff")};
    variantsSpec.headers = {{0, QStringLiteral("ID")}, {2, QStringLiteral("№")}, {3, QStringLiteral("Группа")},
                            {4, QStringLiteral("Конкретно")}, {5, QStringLiteral("% к базовой цене")}};
    variantsSpec.editableColumns = {2, 3, 4, 5};
    variantsSpec.editorKinds = {{2, EditorKind::Integer}, {3, EditorKind::Choice}, {5, EditorKind::Real}};
    // A variant may cost less than the base price.
    variantsSpec.numberRanges = {{5, brv::NumberRange::real(-brv::kMostTypedValue, brv::kMostTypedValue, brv::kAnyDecimals)}};
    variantsSpec.hiddenColumns = {1};
    variantsSpec.emptySkipColumns = {1};
    variantsSpec.keyVisible = true;

    // The master table, its model and its delegate are reached only after this call, so the lines
    // below cannot move above it.
    setupTables(catalogs, variantsSpec, QStringLiteral("Были внесены изменения в справочник каталогов.\nСохранить их?"),
                Catalogs, CatalogModVar, Close, deleteCatalogAction, deleteCatalogModVarAction);
    MyModel *model = masterTable()->model();
    // setColumnItems() both fills the choice list of column 6 and returns the width that the model
    // keeps for that column.
    model->columnWidths.insert(6, masterTable()->delegate()->setColumnItems(6, brv::protoLibraryItems()));
    Catalogs->horizontalHeader()->setStretchLastSection(false);
    CatalogModVar->horizontalHeader()->setStretchLastSection(false);
    // Fitted only after the library list and its width are in place.
    brv::fitColumnsToContents(Catalogs);

    // Connected after the set-up, so the slot finds a complete master table when it runs.
    connect(masterTable()->delegate(), &UniversalDelegate::valueChanged, this, &FCatalogsGuide::markSharedLibrary);
    connect(BGroup, &QPushButton::clicked, this, &FCatalogsGuide::showGroupDialog);
    connect(GroupNames, &QPushButton::clicked, this, &FCatalogsGuide::showModGrDialog);
}

// Runs when the delegate reports a changed value, with the chosen text as argument. Only a change
// in column 6, the library, matters here. Choosing a shared library in row 2 puts 1 into row 2,
// column 7, and another library puts 0 there.
void FCatalogsGuide::markSharedLibrary(const QString &text)
{
    const QModelIndex current = Catalogs->currentIndex();
    if (!current.isValid() || current.column() != 6)
        return;
    // "Общий" follows the chosen library at once; it is never written to Catalogs.
    const QModelIndex shared = masterTable()->model()->index(current.row(), 7);
    masterTable()->model()->setData(shared, brv::isLibraryShared(text) ? 1 : 0, Qt::EditRole);
    // Repaints the neighbouring cell, which is not the one being edited.
    Catalogs->update(shared);
}

// Reads the price modification groups anew and offers them in column 3 of the given variants
// table. It is used when a variants table has been loaded and again after the groups were edited.
void FCatalogsGuide::loadVariantGroups(brv::ReferenceTable *table)
{
    table->model()->columnWidths.insert(3, table->delegate()->setColumnItems(3, brv::catalogModeItems()));
}

// Works on the table passed in, not on detailTable(), so the list goes to exactly the table that
// was loaded.
void FCatalogsGuide::detailLoaded(brv::ReferenceTable *table)
{
    loadVariantGroups(table);
}

// Stores the guide, reloads it, selects the same catalogue again and then opens its model groups.
// The dialog is reached only if the save succeeds.
void FCatalogsGuide::showGroupDialog()
{
    // With four rows in the model, rows 0 to 2 are catalogues and row 3 is the blank line for a
    // new one.
    const QModelIndex current = Catalogs->currentIndex();
    // The trailing row is no catalogue yet: groups need a catalogue that exists.
    if (!current.isValid() || current.row() >= masterTable()->model()->rowCount() - 1) {
        QMessageBox::information(this, QStringLiteral("Выберите каталог"), QStringLiteral("Выберите необходимый каталог из списка."),
                                 QMessageBox::Ok);
        return;
    }
    // The key is taken before the save and reload, since afterwards the same row number may belong
    // to another catalogue.
    const QString key = masterTable()->keyOfRow(current.row());
    const QString name = masterTable()->model()->data(masterTable()->model()->index(current.row(), 2), Qt::EditRole).toString();
    // A new catalogue is stored before its groups are edited.
    brv::commitOpenEditor(Catalogs);
    // Text still being typed in either table must reach its model first, or the save would miss
    // it.
    brv::commitOpenEditor(CatalogModVar);
    // If the save fails, the current rows and their edits stay as they are.
    if (!save())
        return;
    // The stored rows are shown from the database again: the edits the save took out of the
    // table are there now.
    const int column = current.column();
    // From here on the old index must not be used; only the remembered column and key carry over.
    masterTable()->load();
    brv::fitColumnsToContents(Catalogs);
    // The list is sorted by Sort, so a catalogue whose number changed from 1 to 5 can come back
    // further down. If the key is not found, no row is selected again.
    const int row = masterTable()->rowOfKey(key);
    if (row >= 0)
        Catalogs->setCurrentIndex(masterTable()->model()->index(row, column));
    auto *groups = new FCatalogGroups(key, name);
    groups->exec();
    // The dialog has no parent, so nothing else would free it.
    groups->deleteLater();
}

// Needs no save beforehand: the groups are edited in a table of their own, and unsaved edits in
// this window stay because only the choice list is read again.
void FCatalogsGuide::showModGrDialog()
{
    auto *groups = new FCatalogModGr;
    groups->exec();
    groups->deleteLater();
    // Groups added or renamed there can be chosen at once.
    if (brv::ReferenceTable *table = detailTable()) {
        // Only the current variants table is refreshed here; one loaded later gets its list in
        // detailLoaded().
        loadVariantGroups(table);
        // Visible cells are drawn again so that a renamed group shows its new name.
        CatalogModVar->viewport()->update();
    }
}

// ---- model groups of a catalogue ----

FCatalogGroups::FCatalogGroups(const QString &catalogId, const QString &catalogName)
{
    brv::setFormLook(this, QStringLiteral("FCatalogGroups"), QStringLiteral("Группы моделей текущего каталога"), QSize(510, 621));
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout();
    top->setObjectName(QStringLiteral("horizontalLayout"));
    catName = new QLineEdit(catalogName, this);
    catName->setObjectName(QStringLiteral("catName"));
    // The name is shown for orientation only; it is changed in the catalogue window.
    catName->setReadOnly(true);
    brv::makeBold(catName);
    toTop = new QToolButton(this);
    toTop->setObjectName(QStringLiteral("toTop"));
    toTop->setArrowType(Qt::UpArrow);
    toBottom = new QToolButton(this);
    toBottom->setObjectName(QStringLiteral("toBottom"));
    toBottom->setArrowType(Qt::DownArrow);
    Close = brv::namedButton(QStringLiteral("Close"), QStringLiteral("Закрыть"), this, true);
    top->addWidget(catName);
    top->addWidget(toTop);
    top->addWidget(toBottom);
    top->addStretch();
    top->addWidget(Close);
    layout->addLayout(top);
    auto *view = new QTableView(this);
    view->setObjectName(QStringLiteral("tableView"));
    applyTableLook(view);
    layout->addWidget(view);

    brv::ReferenceTableSpec spec;
    spec.table = QStringLiteral("Groups");
    spec.keyField = QStringLiteral("GroupID");
    spec.linkField = QStringLiteral("CatalogID");
    spec.selectSql = QStringLiteral("SELECT GroupID,CatalogID,Name,Path FROM Groups WHERE CatalogID = %1;");
    // Only the name and the path are written for an existing group; its key and catalogue stay
    // fixed.
    spec.updateFields = QStringList{QStringLiteral("Name"), QStringLiteral("Path")};
    spec.headers = {{2, QStringLiteral("Имя группы")}, {3, QStringLiteral("Путь от корня")}};
    spec.editableColumns = {2, 3};
    spec.hiddenColumns = {1};
    spec.emptySkipColumns = {1};
    // catalogId limits the dialog to one catalogue. table() can be used only after this call.
    setupTable(spec, QStringLiteral("Были внесены изменения в группы моделей.\nСохранить их?"), view, nullptr, nullptr,
               catalogId);
    // The "..." column belongs to no field: a click in it chooses the folder.
    MyModel *model = table()->model();
    // The SELECT gives columns 0 to 3, so the extra one becomes number 4. If a field is added to
    // the SELECT, this number has to change here, in the maps below and in clickedAct().
    model->insertColumns(4, 1);
    model->columnAlignment.insert(4, 2);
    model->columnTexts.insert(4, QStringLiteral("..."));
    // The caption is set in both the model and the delegate, which keep separate column maps.
    table()->delegate()->columnKinds.insert(4, EditorKind::Caption);
    table()->delegate()->columnTexts.insert(4, QStringLiteral("..."));
    brv::fitColumnsToContents(view);

    // The button leads to ApplyChanges() and not straight to close(), so that a failed save can
    // keep the dialog open.
    connect(Close, &QPushButton::clicked, this, &FCatalogGroups::ApplyChanges);
    connect(view, &QTableView::clicked, this, &FCatalogGroups::clickedAct);
    connect(toTop, &QToolButton::clicked, this, &FCatalogGroups::moveTop);
    connect(toBottom, &QToolButton::clicked, this, &FCatalogGroups::moveBottom);
}

// These statements name the schema 'Settings', which exists only while save() holds the editor's
// file attached.
brv::SqlBatch FCatalogGroups::extraStatements() const
{
    // The editor takes the groups of every catalogue that exists, with its library's name.
    return brv::groupsCopyStatements();
}

// The base class's save runs only with the editor's file attached. If attaching fails, the result
// is false and nothing is stored, so the guide and the editor do not drift apart.
bool FCatalogGroups::save()
{
    // Has to be a named local: its destructor detaches the file, and that must happen after the
    // base class's save has finished.
    const brv::EditorSettingsFile editorFile;
    return editorFile.isAttached() && ReferenceTableDialog::save();
}

void FCatalogGroups::ApplyChanges()
{
    // "Закрыть" always rewrites the editor's groups, also without changes here.
    brv::commitOpenEditor(tableView());
    // After a failed save the dialog stays open with the edits still in the table.
    if (save())
        close();
}

// Lets the user pick the folder of a group and writes it into column 3 of the clicked row. This
// changes the model only; the database follows with the next save.
void FCatalogGroups::clickedAct(const QModelIndex &index)
{
    if (index.column() != 4)
        return;
    const QString models = brv::modelsPath();
    QFileDialog dialog(this, QStringLiteral("Выберите папку с моделями..."), models);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    // A cancelled choice leaves the path untouched.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString folder = dialog.selectedFiles().first();
    if (!folder.startsWith(models)) {
        QMessageBox::warning(this, QStringLiteral("Ошибка"),
                             QStringLiteral("Папка с моделями должна находится в общей директории моделей:\n%1").arg(models),
                             QMessageBox::Ok);
        return;
    }
    const QModelIndex path = table()->model()->index(index.row(), 3);
    // The path is kept relative to the models folder and ends in a slash. If models is "/m/" and
    // the user picks "/m/chairs", the cell gets "chairs/".
    table()->model()->setData(path, (folder + QLatin1Char('/')).mid(models.size()), Qt::EditRole);
    tableView()->update(path);
}

// Exchanges the name and path of the current row with those of the row at the given distance, and
// does nothing when either row is not a stored or newly entered group.
void FCatalogGroups::swapWith(int offset)
{
    brv::commitOpenEditor(tableView()); // an open editor would write its text back after the swap
    const QModelIndex current = tableView()->currentIndex();
    MyModel *model = table()->model();
    const int row = current.row();
    const int other = row + offset;
    // The last model row is the blank one for new entries: with five rows, lastReal is 3, so row 3
    // cannot move down and row 4 cannot move at all.
    const int lastReal = model->rowCount() - 2;
    // The validity test is needed on its own: without a current cell row is -1, and an offset of 1
    // would make other a valid-looking 0.
    if (!current.isValid() || row > lastReal || other < 0 || other > lastReal)
        return;
    // The keys stay: the order of the groups is the order of their keys.
    for (int column : {2, 3}) {
        const QModelIndex a = model->index(row, column);
        const QModelIndex b = model->index(other, column);
        // Both texts are read before either is written. Keys 10 and 11 with names A and B end up
        // as 10 with B and 11 with A.
        const QString moving = model->data(a, Qt::EditRole).toString();
        const QString staying = model->data(b, Qt::EditRole).toString();
        model->setData(b, moving, Qt::EditRole);
        model->setData(a, staying, Qt::EditRole);
        tableView()->update(a);
        tableView()->update(b);
    }
    // The selection follows the moved text and keeps its column, so repeated clicks carry the same
    // group further.
    tableView()->setCurrentIndex(model->index(other, current.column()));
}

// Moves the group up by one row, not to the top of the list; on the first row nothing happens.
void FCatalogGroups::moveTop()
{
    swapWith(-1);
}

// Moves the group down by one row; on the last group nothing happens.
void FCatalogGroups::moveBottom()
{
    swapWith(1);
}
