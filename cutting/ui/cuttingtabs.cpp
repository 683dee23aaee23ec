/*
 * Builds two tabs: the stock table of sheets and leftovers with a filter by material, and the
 * settings with calculation options, the materials table and the texture folders. Table edits wait
 * in the model, while added and removed rows queue INSERT and DELETE statements; pendingStatements
 * joins that queue with one UPDATE per changed row. TabRests runs the joined list itself before it
 * changes its filter, and TabSettings hands it out and starts afresh in reloadMaterials. Radio
 * buttons and folder paths skip the queue and go straight to setSetting. Stock rows refer to a
 * material by its position in the list, not by its key, so removing one also means renumbering the
 * rest.
 */
#include "cutting/ui/cuttingtabs.h"
#include "tablekit/windowfit.h"

#include "common/picturefile.h"
#include "common/storednumber.h"

#include "cutting/core/cuttingengine.h"
#include "cutting/core/cuttingsettings.h"
#include "cutting/core/texturepictures.h"
#include "cutting/core/workdatabase.h"
#include "cutting/ui/rowediting.h"
#include "database/data/textutils.h"
#include "tablekit/mymodel.h"
#include "tablekit/smallwidgets.h"
#include "tablekit/cuttingdelegate.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Stock table columns (the sheet table's layout, with the key shown).
enum { MaterialColumn = 1, XColumn = 2, YColumn = 3, CountColumn = 4, TrimColumn = 5, LeftColumn = 6 };
// Materials table columns.
enum { NameColumn = 1, CutwidthColumn = 2, ColorColumn = 3, PreviewColumn = 4, TextureColumn = 5 };

// The field order fixes the column numbers used all over TabRests: DR is number 5, the four trims
// are 6 to 9 and Description is 10. DR is an empty text made up by the query to give the trim cell
// a column of its own; the table has no such field, so it must stay out of every UPDATE.
const QString restsQuery = QStringLiteral(
    "SELECT Nmb,Material,X,Y,Cnt,'' AS DR,Left,Rigth,Top,Bottom,Description FROM Rests;");
// One arg() call fills both places, since it replaces every occurrence of the same marker. The
// columns must stay in the order of restsQuery, because the same headers, delegate and column
// numbers serve both.
const QString filteredRestsQuery = QStringLiteral(
    "SELECT Nmb,'%1' AS Material,X,Y,Cnt,'' AS DR,Left,Rigth,Top,Bottom,Description FROM Rests WHERE Material = '%1';");
// Preview is an empty column made up by the query, like DR above: the cell at 4 is for showing and
// clicking, and the file name it belongs to sits in Texture at 5.
const QString materialsQuery = QStringLiteral("SELECT Nmb,Name,Cutwidth,Color,'' AS Preview,Texture FROM Materials;");

// The false keeps Qt from opening the connection here: it has to be open already when a query is
// run on it.
QSqlDatabase workDatabase()
{
    return QSqlDatabase::database(cutting::workDatabaseName(), false);
}

// The row's database key as text, read from column 0. It works on hidden columns too, which the
// materials table needs because it hides its key.
QString key(const MyModel *model, int row)
{
    return model->index(row, 0).data(Qt::EditRole).toString();
}

// One UPDATE per changed row (the trailing row left out): the fields from column 1 on,
// each a quoted literal, for the row's key.
QStringList updateStatements(const MyModel *model, const QString &table, const QList<int> &columns)
{
    // Callers choose the columns by number and must leave out those the query makes up. All the
    // chosen fields of a changed row are written, not just the edited ones: with columns {1, 2}
    // and an edit in X alone, both Material and X are set again.
    QStringList list;
    if (!model->hasChanges(false))
        return list;
    for (int row : model->changedRows(false)) {
        const QSqlRecord record = model->record(row);
        QStringList sets;
        for (int column : columns)
            sets << QStringLiteral("%1 = %2").arg(record.fieldName(column),
                                                  cutting::sqlLiteral(record.value(column).toString()));
        list << QStringLiteral("UPDATE %1 SET %2 WHERE Nmb = %3")
                    .arg(table, sets.join(QStringLiteral(", ")))
                    .arg(brv::storedLongOr(record.value(0), brv::kLeastLong, brv::kMostLong, 0));
    }
    return list;
}

// The object name serves lookup and style sheets; the parent owns the button, so callers keep a
// plain pointer.
QToolButton *iconButton(const QString &name, const QString &icon, const QString &toolTip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(20, 20));
    button->setToolTip(toolTip);
    return button;
}

// The seven entries of a table's menu: select all, clear selection, a separator, copy,
// paste, cut, delete; in the button's menu and the row header's context menu.
template<class Owner>
void buildTableMenu(Owner *owner, QTableView *view, QToolButton *button, const QStringList &texts,
                    const QStringList &toolTips)
{
    // Names, icons, texts and tool tips run in parallel: index 3 is paste in all of them. The
    // caller has to pass six texts, because texts.at(i) does not allow a shorter list.
    const char *names[] = {"actionSelectAllLists", "actionUnSelectLists", "actionCopyLists",
                           "actionInsertLists", "actionCutLists", "actionDeleteLists"};
    const char *icons[] = {"selectall", "unselectall", "copy", "paste", "cut", "erase"};
    QList<QAction *> entries;
    for (int i = 0; i < 6; ++i) {
        auto *action = new QAction(QIcon(QStringLiteral(":/tables/Resurs/Table/%1.png").arg(QLatin1String(icons[i]))),
                                   texts.at(i), owner);
        action->setObjectName(QLatin1String(names[i]));
        // value(i) gives an empty string beyond the end of the list, so a table without tool tips
        // can pass an empty list; at(i) is reached only where there is an entry.
        if (!toolTips.value(i).isEmpty())
            action->setToolTip(toolTips.at(i));
        entries << action;
        // The separator goes in after the second action and takes index 2 in entries. From there
        // on an entry's index is one higher than in the arrays above: copy is 2 there and 3 here.
        if (i == 1) {
            auto *separator = new QAction(owner);
            separator->setSeparator(true);
            entries << separator;
        }
    }
    // Index 2 is the separator and gets no connection. Selection is handled by the view itself,
    // the other four by slots that Owner must provide under exactly these names.
    QObject::connect(entries.at(0), &QAction::triggered, view, &QAbstractItemView::selectAll);
    QObject::connect(entries.at(1), &QAction::triggered, view, &QAbstractItemView::clearSelection);
    QObject::connect(entries.at(3), &QAction::triggered, owner, &Owner::copyLists);
    QObject::connect(entries.at(4), &QAction::triggered, owner, &Owner::insertLists);
    QObject::connect(entries.at(5), &QAction::triggered, owner, &Owner::cutLists);
    QObject::connect(entries.at(6), &QAction::triggered, owner, &Owner::deleteLists);
    auto *menu = new QMenu(button);
    menu->addActions(entries);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    // The button menu and the row header share the same action objects, so a change to one, such
    // as disabling it, shows in both places. They belong to owner, as neither the menu nor the
    // header takes them over.
    view->verticalHeader()->addActions(entries);
    view->verticalHeader()->setContextMenuPolicy(Qt::ActionsContextMenu);
}

// The top-left corner of a material's texture, or a square of its colour.
QIcon materialIcon(const cutting::MaterialInfo &info)
{
    // An image without a texture comes back null and leads to the colour square. A picture smaller
    // than 48 by 48 still gives an icon of that size, as copy() fills the part beyond its edges
    // with zero pixels.
    const QImage picture = cutting::texturePicture(info.texture);
    if (!picture.isNull())
        return QIcon(QPixmap::fromImage(picture.copy(0, 0, 48, 48)));
    QPixmap square(48, 48);
    // A material whose colour text gave no valid colour is shown white.
    square.fill(info.colour.isValid() ? info.colour : QColor(Qt::white));
    return QIcon(square);
}

} // namespace

// ================================================================ TabRests

TabRests::TabRests(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Rests"));
    auto *layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("splitter"));
    layout->addWidget(splitter);

    auto *sortBox = new QGroupBox(QStringLiteral("Сортировка по материалу:"), splitter);
    sortBox->setObjectName(QStringLiteral("sortBox"));
    auto *sortLayout = new QVBoxLayout(sortBox);
    materialLists = new QListWidget(sortBox);
    materialLists->setObjectName(QStringLiteral("materialLists"));
    materialLists->setViewMode(QListView::IconMode);
    materialLists->setIconSize(QSize(48, 48));
    materialLists->setSpacing(10);
    materialLists->setUniformItemSizes(true);
    materialLists->setWordWrap(true);
    materialLists->setResizeMode(QListView::Adjust);
    materialLists->setMovement(QListView::Static);
    materialLists->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    materialLists->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sortLayout->addWidget(materialLists);
    reset = new QPushButton(QStringLiteral("Без сортировки"), sortBox);
    reset->setObjectName(QStringLiteral("reset"));
    sortLayout->addWidget(reset);

    auto *listsBox = new QGroupBox(QStringLiteral("Листы и остатки (склад материалов)"), splitter);
    listsBox->setObjectName(QStringLiteral("listsBox"));
    auto *boxLayout = new QVBoxLayout(listsBox);
    auto *row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("hLayout"));
    listsBaseFunc = iconButton(QStringLiteral("listsBaseFunc"), QStringLiteral(":/main/Resurs/tablebase.png"),
                               QStringLiteral("Правка таблицы листов"), listsBox);
    listsMaterial = new QComboBox(listsBox);
    listsMaterial->setObjectName(QStringLiteral("listsMaterial"));
    rowedit::fitMaterialChoice(listsMaterial);
    listsMaterial->setToolTip(QStringLiteral("Задайте материал для выделенных листов"));
    // The choice box, the material cells of the table and the library share this one model, so a
    // box index is at once the material number stored in a row. setModel does not take ownership.
    listsMaterial->setModel(cutting::materialsModel());
    editCut = iconButton(QStringLiteral("editCut"), QStringLiteral(":/main/Resurs/editcut.png"),
                         QStringLiteral("Задайте отступы для выделенных листов"), listsBox);
    row->addWidget(listsBaseFunc);
    row->addWidget(listsMaterial);
    row->addWidget(editCut);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    boxLayout->addLayout(row);
    listsView = new QTableView(listsBox);
    listsView->setObjectName(QStringLiteral("listsView"));
    applyTableLook(listsView);
    listsView->horizontalHeader()->setStretchLastSection(true);
    boxLayout->addWidget(listsView);
    // Both boxes are children of the splitter already; adding them again moves each to the end,
    // which leaves the material list on the left and the table on the right. The sizes 180 and 350
    // depend on that order.
    splitter->addWidget(sortBox);
    splitter->addWidget(listsBox);
    splitter->setSizes({180, 350});
    reloadMaterialList();

    // The table, set up as the sheet table of the main window.
    const QFontMetrics fm(font());
    // Column widths come from the font, not from fixed pixels: five digits for a size and three
    // for a count or number, plus 10 pixels for the margins.
    const int w5 = fm.horizontalAdvance(QStringLiteral("99999")) + 10;
    const int w3 = fm.horizontalAdvance(QStringLiteral("999")) + 10;
    // Created without a parent, so the destructor deletes it.
    restsModel = new MyModel;
    restsModel->setQuery(restsQuery, workDatabase());
    restsModel->loadNextId(QStringLiteral("SELECT MAX(Nmb)+1 FROM Rests;"), workDatabase());
    const QHash<int, QString> headers{{0, QStringLiteral("№")}, {MaterialColumn, QStringLiteral("Материал")},
                                      {CountColumn, QStringLiteral("Кол-во")}, {TrimColumn, QStringLiteral("Подрез")},
                                      {10, QStringLiteral("Описание")}};
    // The hash is walked in no particular order, which does no harm because each entry sets a
    // different column.
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        restsModel->setHeaderData(it.key(), Qt::Horizontal, it.value(), Qt::EditRole);
    restsModel->columnSet = {0, TrimColumn};
    restsModel->columnAlignment = {{0, 2}, {XColumn, 1}, {YColumn, 1}, {CountColumn, 2}};
    restsModel->columnWidths = {{0, w3}, {MaterialColumn, CuttingDelegate::listColumnWidth(cutting::materialsModel(), fm)},
                                {XColumn, w5}, {YColumn, w5}, {CountColumn, w3},
                                {TrimColumn, 25}};
    restsDelegate = new CuttingDelegate(restsModel);
    restsDelegate->columnKinds.insert(MaterialColumn, CuttingDelegate::ListCell);
    for (int column : {XColumn, YColumn, CountColumn})
        restsDelegate->columnKinds.insert(column, CuttingDelegate::IntegerCell);
    // The trim cell stands in the made-up column 5, while its four values live in columns 6 to 9,
    // which are hidden further down.
    restsDelegate->columnKinds.insert(TrimColumn, CuttingDelegate::TrimCell);
    // This assignment replaces the whole map, so the limits of the four trims have to be inserted
    // after it. X and Y get a lower limit as well through columnsAboveZero.
    restsDelegate->columnMaximum = {{XColumn, cutting::kMaxCellSize}, {YColumn, cutting::kMaxCellSize},
                                    {CountColumn, cutting::kMaxRowCount}};
    restsDelegate->columnsAboveZero = {XColumn, YColumn};
    // With i from 0 to 3 this covers Left, Rigth, Top and Bottom, columns 6 to 9, with the same
    // upper limit as the sheet sizes.
    for (int i = 0; i < 4; ++i)
        restsDelegate->columnMaximum.insert(LeftColumn + i, cutting::kMaxCellSize);
    restsDelegate->setColumnModel(MaterialColumn, cutting::materialsModel());
    listsView->setItemDelegate(restsDelegate);
    // The trailing row for new entries is added before the view gets the model, so it is there
    // from the first display and counts when the columns are fitted.
    appendListRow();
    listsView->setModel(restsModel);
    // Hiding works only once the model is set, because the header has no sections before that. The
    // trims stay in the model, where the trim cell and the UPDATE statements read them.
    for (int column = LeftColumn; column < LeftColumn + 4; ++column)
        listsView->hideColumn(column);
    brv::fitColumnsToContents(listsView);

    buildTableMenu(this, listsView, listsBaseFunc,
                   {QStringLiteral("&Выделить все"), QStringLiteral("&Снять выделение"),
                    QStringLiteral("&Копировать листы"), QStringLiteral("&Вставить листы"),
                    QStringLiteral("&Вырезать листы"), QStringLiteral("&Удалить листы")},
                   {});
    connect(listsView, &QTableView::clicked, this, &TabRests::clickedAtListsAct);
    connect(restsDelegate, &CuttingDelegate::valueChanged, this, &TabRests::nowEditedList);
    // activated comes only from a choice by the user, also when the same material is picked again,
    // so one material can be given to one selection after another. Changes of the index made in
    // code leave the rows alone.
    connect(listsMaterial, QOverload<int>::of(&QComboBox::activated), this, &TabRests::changeListMaterials);
    connect(editCut, &QToolButton::clicked, this, &TabRests::changeCutOfLists);
    // The filter follows a click, not a change of the current row. That lets reloadMaterialList
    // and changeTable set the current row without reloading the table.
    connect(materialLists, &QListWidget::clicked, this, &TabRests::filterChanged);
    connect(reset, &QPushButton::clicked, this, &TabRests::resetFilters);
}

TabRests::~TabRests()
{
    // The model has no parent. It goes before the child widgets do, and the view lets go of a
    // model that is destroyed.
    delete restsModel;
}

QStringList TabRests::pendingStatements() const
{
    // The order matters: a new row is first inserted with nothing but its key, and the UPDATE that
    // follows fills in its fields. Turned round, the UPDATE would find no row and the values would
    // be lost. Column 5 is missing from the list because it exists only in the query.
    return queuedStatements
           + updateStatements(restsModel, QStringLiteral("Rests"), {1, 2, 3, 4, 6, 7, 8, 9, 10});
}

void TabRests::appendListRow()
{
    // Also handed to the rowedit functions as a callback, so a table that has just taken in new
    // rows gets its empty last row in the same way as here.
    rowedit::appendTrailingRow(restsModel, listsMaterial, MaterialColumn);
}

void TabRests::reloadMaterialList()
{
    // Clearing also drops the current row, which is why it is set again below from filter.
    materialLists->clear();
    // The bound is included, so a last index of -1 gives an empty list. Items are added in library
    // order, and filterChanged relies on an item's row being the material's number.
    for (int i = 0; i <= cutting::lastMaterialIndex(); ++i) {
        const cutting::MaterialInfo info = cutting::materialInfo(i);
        auto *item = new QListWidgetItem(materialIcon(info), info.name, materialLists);
        item->setToolTip(info.name);
    }
    // A negative filter stands for all materials and leaves nothing marked. The upper check covers
    // a list that has become shorter.
    if (filter >= 0 && filter < materialLists->count())
        materialLists->setCurrentRow(filter);
    // Material names and looks are drawn by the delegate from the library, not stored in the rows,
    // so the table has to be repainted when the library changes.
    if (listsView)
        listsView->viewport()->update();
}

void TabRests::materialRemoved(int removed)
{
    // Rows store the material's position, so taking one out moves those after it: with materials 0
    // to 4 and number 2 removed, the former 3 is now 2. The open filter is a position as well and
    // has to follow in the same step. The icon list is not rebuilt here; reloadMaterialList does
    // that.
    rowedit::remapMaterials(restsModel, MaterialColumn, removed);
    if (filter >= 0)
        filter = cutting::WorkDatabase::materialAfterRemoval(filter, removed);
    listsView->viewport()->update();
}

void TabRests::load(int material)
{
    // Unsaved edits are dropped here without a question, so changeTable stores them before it
    // calls this. The cache is emptied before the new query so that old edits are not laid over
    // other rows.
    restsModel->editCache.clear();
    restsModel->changed = false;
    restsModel->clear();
    // A negative number means all materials; 0 is a real material, the first in the list.
    restsModel->setQuery(material < 0 ? restsQuery : filteredRestsQuery.arg(material), workDatabase());
    // The next key is taken from the whole table even when a filter is on. Taken from the visible
    // rows alone, it could meet the key of a row of another material.
    restsModel->loadNextId(QStringLiteral("SELECT MAX(Nmb)+1 FROM Rests;"), workDatabase());
    appendListRow();
    // Set last, when the table really shows this material; until then filter still names the one
    // the edits were made under.
    filter = material;
}

bool TabRests::changeTable(const int &aKey)
{
    // Stores first and loads afterwards, since load throws the edits away. Without pending changes
    // the batch is skipped and the table is just loaded. The result tells a caller whether the
    // change took place.
    const QStringList statements = pendingStatements();
    if (!statements.isEmpty() && !cutting::runBatch(statements, cutting::workDatabaseName())) {
        // Nothing was stored: the edits stay, and so does the material they were made under.
        materialLists->setCurrentRow(filter);
        return false;
    }
    // Emptied only after the batch has succeeded: on failure the statements are needed for the
    // next try, and left in after a success they would insert the same keys again.
    queuedStatements.clear();
    load(aKey);
    return true;
}

void TabRests::filterChanged(const QModelIndex &index)
{
    // The row in the list is the material's number. The result can be ignored, as changeTable
    // itself puts the mark back when it fails.
    changeTable(index.row());
}

void TabRests::resetFilters()
{
    // The mark is taken off first; if storing fails, changeTable sets it back to the material
    // still shown.
    materialLists->setCurrentRow(-1);
    changeTable(-1);
}

void TabRests::clickedAtListsAct(const QModelIndex &aClickedIndex)
{
    if (aClickedIndex.column() == TrimColumn)
        rowedit::changeTrimsOfRow(listsView, restsModel, aClickedIndex.row(), TrimColumn, LeftColumn);
}

void TabRests::queueInsert(int row)
{
    // Only the key is inserted here. The other fields follow with the UPDATE from
    // pendingStatements, which picks them up because the row counts as changed.
    queuedStatements << QStringLiteral("INSERT INTO Rests (Nmb) VALUES(%1);").arg(cutting::sqlLiteral(key(restsModel, row)));
}

void TabRests::queueDelete(int row)
{
    // The key is read from the model at the moment of the call, so the row must still be there. A
    // row added and deleted before storing leaves its INSERT and DELETE in the queue in that
    // order, which together leave nothing behind.
    queuedStatements << QStringLiteral("DELETE FROM Rests WHERE Nmb = %1;").arg(cutting::sqlLiteral(key(restsModel, row)));
}

void TabRests::nowEditedList(const QString &aNewValue)
{
    // The column set names the number columns only, without material and description. The
    // callbacks let the shared row code add a trailing row and queue statements without knowing
    // which database table it works for.
    rowedit::trailingRowEdit(listsView, restsModel, aNewValue, {XColumn, YColumn, CountColumn},
                             [this] { appendListRow(); }, [this](int row) { queueInsert(row); },
                             [this](int row) { queueDelete(row); });
}

void TabRests::copyLists()
{
    rowedit::copyRows(this, listsView, restsModel, QStringLiteral("Нет выделенных листов для копирования."));
}

void TabRests::insertLists()
{
    // Pasted rows are new rows with keys of their own, so each needs an INSERT; the delegate is
    // passed along because it holds the limits of the columns.
    rowedit::pasteRows(this, restsModel, restsDelegate, [this] { appendListRow(); },
                       [this](int row) { queueInsert(row); });
}

void TabRests::cutLists()
{
    rowedit::cutRows(this, listsView, restsModel, QStringLiteral("Нет выделенных листов для вырезания."),
                     [this](int row) { queueDelete(row); });
}

void TabRests::deleteLists()
{
    rowedit::deleteRows(this, listsView, restsModel, QStringLiteral("Действительно хотите удалить выделенные листы?"),
                        QStringLiteral("Нет выделенных листов для удаления."), [this](int row) { queueDelete(row); });
}

void TabRests::changeListMaterials(const int &newMaterial)
{
    // The index in the choice box is written into the rows as it is, because the box and the cells
    // use the same materials model.
    rowedit::setColumnOfSelected(this, listsView, restsModel, MaterialColumn, newMaterial,
                                 QStringLiteral("Нет выделенных листов для изменения материала."));
}

void TabRests::changeCutOfLists()
{
    rowedit::changeTrimsOfSelected(this, listsView, restsModel, TrimColumn, LeftColumn);
}

// ================================================================ TabSettings

TabSettings::TabSettings(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Settings"));
    resize(698, 538);
    auto *layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    setupList = new QListWidget(this);
    setupList->setObjectName(QStringLiteral("setupList"));
    // 75 pixels hold the page names in the fonts of Windows; wider fonts get what they need.
    const int nameWidth = QFontMetrics(setupList->font()).horizontalAdvance(QStringLiteral("Материалы"));
    // The 5 is the spacing set below, counted on both sides, then the frame on both sides and 8
    // pixels to spare. With a name 60 wide and a frame of 1 this gives 60 + 10 + 2 + 8 = 80; with
    // a name 50 wide it gives 70, and the minimum of 75 holds.
    setupList->setFixedWidth(qMax(75, nameWidth + 2 * 5 + 2 * setupList->frameWidth() + 8));
    setupList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setupList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setupList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    setupList->setIconSize(QSize(48, 48));
    setupList->setMovement(QListView::Static);
    setupList->setFlow(QListView::TopToBottom);
    setupList->setWrapping(false);
    setupList->setSpacing(5);
    setupList->setViewMode(QListView::IconMode);
    setupList->setWordWrap(true);
    // The order here must match the order in which the pages are added to stackedSetup, because
    // the row number is used directly as the page index.
    const struct { const char *text, *tip, *icon; } pages[] = {
        {"Общие", "Общие настройки", "base"},
        {"Материалы", "Библиотека материалов", "materials"},
        {"Система", "Системные настройки", "system"},
    };
    for (const auto &page : pages) {
        auto *item = new QListWidgetItem(QIcon(QStringLiteral(":/settings/Resurs/Settings/%1.png").arg(QLatin1String(page.icon))),
                                         QString::fromUtf8(page.text), setupList);
        item->setToolTip(QString::fromUtf8(page.tip));
        item->setTextAlignment(Qt::AlignCenter);
    }
    stackedSetup = new QStackedWidget(this);
    stackedSetup->setObjectName(QStringLiteral("stackedSetup"));
    // The three build functions also create the widgets that the rest of the constructor uses:
    // radio buttons, path fields, the materials table and its menu button. They have to run before
    // the settings are read and the menu is built.
    stackedSetup->addWidget(buildBasePage());
    stackedSetup->addWidget(buildMaterialsPage());
    stackedSetup->addWidget(buildSystemPage());
    stackedSetup->setCurrentIndex(0);
    layout->addWidget(setupList);
    layout->addWidget(stackedSetup);
    connect(setupList, &QListWidget::currentRowChanged, stackedSetup, &QStackedWidget::setCurrentIndex);

    // Filling the widgets does not write the settings back: the connections are made further down,
    // and neither clicked nor editingFinished is sent for changes made in code.
    const QHash<int, QVariant> settings = cutting::settingsHash();
    // A missing value reads as 0 and selects the first button. Any value other than 0 and 1
    // selects the third; the first cut below is read in the same way.
    const int level = settings.value(cutting::CalculationLevelKey).toInt();
    (level == 0 ? type0 : level == 1 ? type1 : type2)->setChecked(true);
    const int first = settings.value(cutting::FirstCutKey).toInt();
    (first == 0 ? first0 : first == 1 ? first1 : first2)->setChecked(true);
    pathWin->setText(settings.value(cutting::TextureFolderKey).toString());
    pathLin->setText(settings.value(cutting::LinuxTextureFolderKey).toString());
    pathMac->setText(settings.value(cutting::MacTextureFolderKey).toString());

    buildTableMenu(this, materialsTable, listsBaseFunc,
                   {QStringLiteral("&Выделить все"), QStringLiteral("&Снять выделение"),
                    QStringLiteral("&Копировать материал"), QStringLiteral("&Вставить материал"),
                    QStringLiteral("&Вырезать материал"), QStringLiteral("&Удалить материал")},
                   {QString(), QString(), QStringLiteral("Копировать материал"), QStringLiteral("Вставить материал"),
                    QStringLiteral("Вырезать материал"), QStringLiteral("Удалить материал")});

    materialsTableModel = new MyModel;
    loadTable();
    materialsTableModel->setHeaderData(NameColumn, Qt::Horizontal, QStringLiteral("Название"), Qt::EditRole);
    materialsTableModel->setHeaderData(CutwidthColumn, Qt::Horizontal, QStringLiteral("Ширина пропила"), Qt::EditRole);
    materialsTableModel->setHeaderData(ColorColumn, Qt::Horizontal, QStringLiteral("Цвет"), Qt::EditRole);
    materialsTableModel->setHeaderData(PreviewColumn, Qt::Horizontal, QStringLiteral("Текстура"), Qt::EditRole);
    materialsTableModel->setHeaderData(TextureColumn, Qt::Horizontal, QStringLiteral("Файл текстуры"), Qt::EditRole);
    materialsTableModel->columnAlignment = {{CutwidthColumn, 2}, {ColorColumn, 2}, {PreviewColumn, 2}};
    materialsTableModel->columnSet = {ColorColumn, PreviewColumn};
    materialsTableModel->columnWidths = {{ColorColumn, 70}, {PreviewColumn, 70}};
    materialsDelegate = new CuttingDelegate(materialsTableModel);
    // Name and texture file have no entry here and so no special kind of cell. Colour and preview
    // are changed by a click, in clickedAtListsAct.
    materialsDelegate->columnKinds = {{CutwidthColumn, CuttingDelegate::IntegerCell},
                                      {ColorColumn, CuttingDelegate::ColorCell},
                                      {PreviewColumn, CuttingDelegate::TextureCell}};
    // The kerf is bounded like a size: the same bound refuses it typed and read from the file.
    materialsDelegate->columnMaximum.insert(CutwidthColumn, cutting::kMaxCellSize);
    materialsTable->setItemDelegate(materialsDelegate);
    appendRow();
    materialsTable->setModel(materialsTableModel);
    // The key is hidden only after the model is set, as the header has no columns before. It stays
    // readable in the model, where key() needs it for the statements.
    materialsTable->hideColumn(0);
    brv::fitColumnsToContents(materialsTable);

    // All six buttons share one slot, which finds out by the sender which setting is meant.
    for (QRadioButton *button : {type0, type1, type2, first0, first1, first2})
        connect(button, &QRadioButton::clicked, this, &TabSettings::changeType);
    connect(changeWin, &QToolButton::clicked, this, &TabSettings::changePathWin);
    connect(changeLin, &QToolButton::clicked, this, &TabSettings::changePathLin);
    connect(changeMac, &QToolButton::clicked, this, &TabSettings::changePathMac);
    // editingFinished comes on Enter and when the field loses the focus, so a path is stored
    // without a button to confirm it.
    connect(pathWin, &QLineEdit::editingFinished, this, &TabSettings::changePathWinEdit);
    connect(pathLin, &QLineEdit::editingFinished, this, &TabSettings::changePathLinEdit);
    connect(pathMac, &QLineEdit::editingFinished, this, &TabSettings::changePathMacEdit);
    connect(materialsTable, &QTableView::clicked, this, &TabSettings::clickedAtListsAct);
    connect(materialsDelegate, &CuttingDelegate::valueChanged, this, &TabSettings::nowEditedList);
}

TabSettings::~TabSettings()
{
    delete materialsTableModel;
}

QWidget *TabSettings::buildBasePage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("setupBase"));
    auto *form = new QFormLayout(page);
    form->setObjectName(QStringLiteral("formLayout"));
    // Each group gets a box of its own as the buttons' parent. Radio buttons exclude one another
    // within a parent, so level and first cut can be chosen independently.
    auto group = [page](const QString &name, const QString &title, const QString &layoutName,
                        const QStringList &names, const QStringList &texts, QRadioButton **buttons) {
        auto *box = new QGroupBox(title, page);
        box->setObjectName(name);
        auto *layout = new QVBoxLayout(box);
        layout->setObjectName(layoutName);
        for (int i = 0; i < 3; ++i) {
            buttons[i] = new QRadioButton(texts.at(i), box);
            buttons[i]->setObjectName(names.at(i));
            layout->addWidget(buttons[i]);
        }
        return box;
    };
    // The helper fills arrays because it works by index; the members are assigned from them below,
    // and that index is also the value stored in the settings.
    QRadioButton *types[3];
    QRadioButton *firsts[3];
    QGroupBox *typeBox = group(QStringLiteral("typeBox"), QStringLiteral("Уровень расчета"), QStringLiteral("verticalLayout"),
                               {QStringLiteral("type0"), QStringLiteral("type1"), QStringLiteral("type2")},
                               {QStringLiteral("Простой (технологический)"), QStringLiteral("Оптимальный"),
                                QStringLiteral("Сложный")},
                               types);
    QGroupBox *firstBox = group(QStringLiteral("firstBox"), QStringLiteral("Первый пропил"), QStringLiteral("verticalLayout_3"),
                                {QStringLiteral("first0"), QStringLiteral("first1"), QStringLiteral("first2")},
                                {QStringLiteral("Все равно"), QStringLiteral("Вдоль стороны \"X\""),
                                 QStringLiteral("Вдоль стороны \"Y\"")},
                                firsts);
    type0 = types[0], type1 = types[1], type2 = types[2];
    first0 = firsts[0], first1 = firsts[1], first2 = firsts[2];
    // The two boxes stand side by side: the form takes the first one in the place of a label and
    // the second as its field.
    form->addRow(typeBox, firstBox);
    return page;
}

QWidget *TabSettings::buildMaterialsPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("setupMaterials"));
    auto *layout = new QVBoxLayout(page);
    layout->setObjectName(QStringLiteral("verticalLayout_8"));
    auto *row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("hl"));
    listsBaseFunc = iconButton(QStringLiteral("listsBaseFunc"), QStringLiteral(":/main/Resurs/tablebase.png"),
                               QStringLiteral("Правка таблицы листов"), page);
    row->addWidget(listsBaseFunc);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(row);
    materialsTable = new QTableView(page);
    materialsTable->setObjectName(QStringLiteral("materialsTable"));
    applyTableLook(materialsTable);
    materialsTable->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(materialsTable);
    return page;
}

QWidget *TabSettings::buildSystemPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("setupSystem"));
    auto *layout = new QVBoxLayout(page);
    layout->setObjectName(QStringLiteral("verticalLayout_5"));
    osWidget = new QTabWidget(page);
    osWidget->setObjectName(QStringLiteral("osWidget"));
    osWidget->setIconSize(QSize(20, 20));
    layout->addWidget(osWidget);
    // The edit field and the button are passed as references to pointers, so one helper can fill a
    // different pair of members for each system. The inner page hides the outer one of the same
    // name and is taken over by osWidget in addTab.
    auto tab = [this](const QString &name, const QString &title, const QString &icon, const QString &labelName,
                      const QString &rowName, const QString &editName, const QString &buttonName,
                      QLineEdit *&edit, QToolButton *&button) {
        auto *page = new QWidget;
        page->setObjectName(name);
        auto *column = new QVBoxLayout(page);
        auto *label = new QLabel(QStringLiteral("Стандартное расположение текстур:"), page);
        label->setObjectName(labelName);
        column->addWidget(label);
        auto *row = new QHBoxLayout;
        row->setObjectName(rowName);
        edit = new QLineEdit(page);
        edit->setObjectName(editName);
        button = new QToolButton(page);
        button->setObjectName(buttonName);
        button->setText(QStringLiteral("..."));
        row->addWidget(edit);
        row->addWidget(button);
        column->addLayout(row);
        // The stretching spacer keeps the label and the path at the top of the tab.
        column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
        osWidget->addTab(page, QIcon(QStringLiteral(":/settings/Resurs/Settings/%1.png").arg(icon)), title);
    };
    tab(QStringLiteral("tabWin"), QStringLiteral("Windows"), QStringLiteral("win_small"), QStringLiteral("labW"),
        QStringLiteral("l9"), QStringLiteral("pathWin"), QStringLiteral("changeWin"), pathWin, changeWin);
    tab(QStringLiteral("tabLin"), QStringLiteral("Linux"), QStringLiteral("lin_small"), QStringLiteral("labLin"),
        QStringLiteral("l10"), QStringLiteral("pathLin"), QStringLiteral("changeLin"), pathLin, changeLin);
    tab(QStringLiteral("tabMac"), QStringLiteral("MacOS"), QStringLiteral("apple_small"), QStringLiteral("labMac"),
        QStringLiteral("l11"), QStringLiteral("pathMac"), QStringLiteral("changeMac"), pathMac, changeMac);
    osWidget->setCurrentIndex(0);
    return page;
}

void TabSettings::loadTable()
{
    // Only fetches the rows and the next free key. The callers add the empty last row themselves,
    // and the constructor sets headers and delegate in between.
    materialsTableModel->setQuery(materialsQuery, workDatabase());
    materialsTableModel->loadNextId(QStringLiteral("SELECT MAX(Nmb)+1 FROM Materials;"), workDatabase());
}

void TabSettings::appendRow()
{
    materialsTableModel->appendRow();
}

QStringList TabSettings::pendingStatements() const
{
    // Queued inserts come before the updates that fill them, as in TabRests. Preview is left out
    // because only the query has that column.
    return queuedStatements + updateStatements(materialsTableModel, QStringLiteral("Materials"),
                                               {NameColumn, CutwidthColumn, ColorColumn, TextureColumn});
}

void TabSettings::reloadMaterials()
{
    // Throws away the queue and all edits, so whoever wants to keep them has to run
    // pendingStatements first. Queue, cache and flag go together: a queue left over would be run
    // again on rows that are already stored.
    queuedStatements.clear();
    materialsTableModel->editCache.clear();
    materialsTableModel->changed = false;
    materialsTableModel->clear();
    loadTable();
    appendRow();
}

void TabSettings::changeType()
{
    // Works only as a slot, since sender() is null in a direct call and then nothing matches. The
    // index of the matching button is the value stored, the same 0, 1 and 2 the constructor reads.
    const QObject *button = sender();
    const QRadioButton *levels[] = {type0, type1, type2};
    const QRadioButton *firsts[] = {first0, first1, first2};
    for (int i = 0; i < 3; ++i) {
        if (button == levels[i])
            cutting::setSetting(cutting::CalculationLevelKey, i);
        if (button == firsts[i])
            cutting::setSetting(cutting::FirstCutKey, i);
    }
}

void TabSettings::browseFolder(QLineEdit *edit, int settingKey, bool home)
{
    // With home set, the setting keeps the home folder as a tilde, so it does not depend on the
    // user's name. For the dialog it is written out: with the home folder /home/user,
    // "~/textures/" becomes "/home/user/textures/".
    QString start = edit->text();
    if (home && start.startsWith(QLatin1Char('~')))
        start = QDir::homePath() + start.mid(1);
    auto *dialog = new QFileDialog(this, QStringLiteral("Выберите стандартное расположение текстур"), start);
    dialog->setFileMode(QFileDialog::DirectoryOnly);
    const bool chosen = dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty();
    // The choice is copied out before the dialog is deleted. A cancelled dialog gives an empty
    // text and leaves both setting and field as they were.
    QString folder = chosen ? dialog->selectedFiles().first() : QString();
    delete dialog;
    if (folder.isEmpty())
        return;
    if (home && folder.startsWith(QDir::homePath()))
        folder = QLatin1Char('~') + folder.mid(QDir::homePath().size());
    // The slash at the end lets a file name follow the folder directly.
    folder += QLatin1Char('/');
    // Stored here explicitly, because setText does not send editingFinished and the slot of the
    // field is not called.
    cutting::setSetting(settingKey, folder);
    edit->setText(folder);
}

void TabSettings::changePathWin()
{
    browseFolder(pathWin, cutting::TextureFolderKey, false);
}

void TabSettings::changePathLin()
{
    // The Linux and macOS paths use the tilde form; the Windows path is kept as chosen.
    browseFolder(pathLin, cutting::LinuxTextureFolderKey, true);
}

void TabSettings::changePathMac()
{
    browseFolder(pathMac, cutting::MacTextureFolderKey, true);
}

void TabSettings::changePathWinEdit()
{
    // Typed text is stored just as it stands; the tilde form and the closing slash come from
    // browseFolder alone.
    cutting::setSetting(cutting::TextureFolderKey, pathWin->text());
}

void TabSettings::changePathLinEdit()
{
    cutting::setSetting(cutting::LinuxTextureFolderKey, pathLin->text());
}

void TabSettings::changePathMacEdit()
{
    cutting::setSetting(cutting::MacTextureFolderKey, pathMac->text());
}

void TabSettings::clickedAtListsAct(const QModelIndex &index)
{
    const int row = index.row();
    if (index.column() == ColorColumn) {
        // The dialog opens on the colour now in the cell. Cancelling returns an invalid colour,
        // and the cell stays unchanged; a chosen one is stored as text in the form #rrggbb.
        const QColor colour = QColorDialog::getColor(QColor(index.data(Qt::DisplayRole).toString()), nullptr, QString());
        if (colour.isValid())
            materialsTableModel->setData(index, colour.name(), Qt::EditRole);
        return;
    }
    if (index.column() != PreviewColumn)
        return;
    // The click is on the preview, but the file name is in the next column of the same row. The
    // dialog starts at the current texture.
    const QString current = materialsTableModel->index(row, TextureColumn).data(Qt::DisplayRole).toString();
    auto *dialog = new QFileDialog(this, QStringLiteral("Выберите текстуру"), cutting::texturePath(current),
                                   brv::imageFileFilter());
    dialog->setFileMode(QFileDialog::ExistingFile);
    const bool chosen = dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty();
    QString file = chosen ? dialog->selectedFiles().first() : QString();
    delete dialog;
    if (file.isEmpty())
        return;
    // A name without a dot has no suffix and is refused: "oak" stops here, "oak.png" goes on. All
    // the checks come before setData, so a refused file leaves the row as it was.
    if (QFileInfo(file).completeSuffix().isEmpty()) {
        QMessageBox::warning(nullptr, QStringLiteral("Ошибка"), QStringLiteral("Неверный формат файла"), QMessageBox::Close);
        return;
    }
    if (!QFile::exists(file)) {
        QMessageBox::warning(nullptr, QStringLiteral("Ошибка"),
                             QStringLiteral("Указанный файл не существует\n%1.").arg(file), QMessageBox::Close);
        return;
    }
    // An empty text means that nothing was found against the picture; otherwise it holds the
    // reason, which goes into the message.
    const QString problem = brv::pictureProblem(file);
    if (!problem.isEmpty()) {
        QMessageBox::warning(nullptr, QStringLiteral("Ошибка"),
                             brv::pictureRefusal(file, problem),
                             QMessageBox::Close);
        return;
    }
    // A file inside the texture folder is stored without the folder, so the library still fits
    // when the folder moves: with "D:/tex/" the file "D:/tex/oak.png" becomes "oak.png". A file
    // elsewhere keeps its full path.
    const QString folder = cutting::textureFolder();
    if (!folder.isEmpty() && file.startsWith(folder))
        file = file.mid(folder.size());
    materialsTableModel->setData(materialsTableModel->index(row, TextureColumn), file, Qt::EditRole);
    // The value was changed in the texture column, while index is the preview cell that draws it,
    // so that cell is repainted separately.
    materialsTable->update(index);
}

void TabSettings::queueInsert(int row)
{
    // As for stock rows, the key alone; name, kerf, colour and texture come with the UPDATE.
    queuedStatements << QStringLiteral("INSERT INTO Materials (Nmb) VALUES(%1);")
                            .arg(cutting::sqlLiteral(key(materialsTableModel, row)));
}

// A material leaves the library: the statements that keep every stored row on its own
// material go into the same batch as the deletion, and the tables shown elsewhere follow.
void TabSettings::removing(int row)
{
    // The DELETE uses the key, but the statements after it take the row number, because stored
    // rows refer to a material by position. When several are removed, each number refers to the
    // list as the earlier removals left it, so the queue must keep the order of the calls.
    queuedStatements << QStringLiteral("DELETE FROM Materials WHERE Nmb = %1;")
                            .arg(cutting::sqlLiteral(key(materialsTableModel, row)))
                     << cutting::WorkDatabase::materialRemovalStatements(row);
    // Sent at once, before the batch is stored, so that tables already open use the new positions
    // from then on.
    emit materialRemoved(row);
}

void TabSettings::nowEditedList(const QString &text)
{
    // Every column except the key belongs to the set, unlike in TabRests: with the six columns of
    // the query it is 1 to 5.
    QSet<int> data;
    for (int column = 1; column < materialsTableModel->columnCount(); ++column)
        data.insert(column);
    rowedit::trailingRowEdit(materialsTable, materialsTableModel, text, data, [this] { appendRow(); },
                             [this](int row) { queueInsert(row); }, [this](int row) { removing(row); });
}

void TabSettings::copyLists()
{
    rowedit::copyRows(this, materialsTable, materialsTableModel,
                      QStringLiteral("Нет выделенных строк с материалами для копирования."));
}

void TabSettings::insertLists()
{
    rowedit::pasteRows(this, materialsTableModel, materialsDelegate, [this] { appendRow(); },
                       [this](int row) { queueInsert(row); });
}

void TabSettings::cutLists()
{
    // Cutting and deleting both go through removing, not through a plain DELETE, so the stock rows
    // are renumbered and the other tables told in either case.
    rowedit::cutRows(this, materialsTable, materialsTableModel, QStringLiteral("Нет выделенных материалов для вырезания."),
                     [this](int row) { removing(row); });
}

void TabSettings::deleteLists()
{
    rowedit::deleteRows(this, materialsTable, materialsTableModel,
                        QStringLiteral("Действительно хотите удалить выделенные материалы?"),
                        QStringLiteral("Нет выделенных материалов для удаления."), [this](int row) { removing(row); });
}
