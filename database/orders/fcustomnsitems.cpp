// The non-standard items window: the item list, the eight detail groups with their loading
// and storing, the calculation of the checked items and the editor run on one item.
#include "database/orders/fcustomnsitems.h"
#include "tablekit/windowfit.h"
#include "common/escapeclose.h"

#include "common/appfolder.h"
#include "common/childprograms.h"
#include "common/filewrite.h"
#include "database/app/formwidgets.h"
#include "database/app/referencetable.h"
#include "database/data/connections.h"
#include "database/data/globals.h"
#include "database/data/rowsave.h"
#include "database/data/guidelookups.h"
#include "database/data/ordersaccess.h"
#include "database/data/settingsaccess.h"
#include "database/prototypes/editorrun.h"
#include "database/prototypes/formplacement.h"
#include "database/prototypes/itemcalculator.h"
#include "database/prototypes/itemtables.h"
#include "database/reports/pictures.h"
#include "tablekit/mymodel.h"
#include "tablekit/rowchanges.h"
#include "tablekit/smallwidgets.h"
#include "tablekit/universaldelegate.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The connection is registered under the path of the database file. False keeps this lookup from
// opening it, so it must have been opened before the first query runs.
QSqlDatabase mainConnection()
{
    return QSqlDatabase::database(brv::settingsDbPath(), false);
}

QString text(const MyModel *model, int row, int column)
{
    return model->data(model->index(row, column), Qt::EditRole).toString();
}

// The order of the columns is fixed: the rest of the window addresses them by number. 0 is the
// item key, 2 the prototype key, 3 the sort number, 4 the tick, 9 the count, 10 the price and 11
// the sum. The tick is the constant '1', so the query itself delivers items as ticked. An item is
// listed if its prototype's library is the one of the catalog (%1) or is marked as shared, and if
// it belongs to the order (%2).
const char *const kItemListQuery =
    "SELECT CustomNSItemID,CustomID,ProtoID,ItemSort,'1' AS Ch,(SELECT Proto.ProtoName FROM Proto WHERE Proto.ProtoID = "
    "CustomerNSItems.ProtoID) AS ProtoName,ItemName,Top,ToSheme,Cnt,Price,(Cnt*Price) AS Sm FROM CustomerNSItems WHERE "
    "((SELECT Catalogs.PrototypeLibraryID FROM Catalogs WHERE Catalogs.CatalogID='%1') = (SELECT ProtoLib.ProtoLibID FROM "
    "ProtoLib WHERE (ProtoLib.ProtoLibName = (SELECT Proto.ProtoLibName FROM Proto WHERE Proto.ProtoID = "
    "CustomerNSItems.ProtoID))) OR CustomerNSItems.ProtoID IN (SELECT ProtoID FROM Proto WHERE ProtoLibName IN (SELECT "
    "ProtoLibName FROM ProtoLib WHERE Share = '1'))) AND CustomID='%2' ORDER BY ItemSort;";

} // namespace

FCustomNSItemsFull::FCustomNSItemsFull(const QString &customId, const int &catalogId)
    : QDialog(nullptr), customId(customId), catalogId(catalogId)
{
    buildForm();
    brv::closeOnEscape(this);
    setWindowFlags(Qt::Window);
    brv::placeInScreenCentre(this);
    if (brv::windowState(brv::WindowCustomNSItems) == Qt::WindowMaximized)
        setWindowState(Qt::WindowMaximized);
    // The group must be set before the first loadItemList, which fills the detail table by it.
    // Group 1 shows no picture, so the panel that buildForm put into the layout is taken out
    // again.
    currentGroup = 1;
    showPicturePanel(false, false);

    for (const IdName &type : brv::calcTypeItems()) {
        selectCalcType->addItem(type.name);
        calcTypeIds << type.id;
    }
    // The second type is preselected if there is one, with a single type the first. An empty list
    // gives 0 - 1 = -1, no selection, which startCalc turns into type 0.
    selectCalcType->setCurrentIndex(selectCalcType->count() > 1 ? 1 : selectCalcType->count() - 1);

    itemModel = new MyModel;
    tableModel = new MyModel;
    itemDelegate = new UniversalDelegate(itemModel);
    tableDelegate = new UniversalDelegate(tableModel);
    // Connected before setItemDelegate, which connects the view to the same signal. Slots run in
    // the order of connection, so these handlers see the editor before the view lets go of it and
    // perhaps moves the current cell.
    connect(itemDelegate, &QAbstractItemDelegate::closeEditor, this, [this](QWidget *w) { cellChangedOfElemTable(w); });
    connect(tableDelegate, &QAbstractItemDelegate::closeEditor, this, [this](QWidget *w) { cellChangedOfSomeTable(w); });
    ElemTable->setItemDelegate(itemDelegate);
    ElemTable->setModel(itemModel);
    SomeTable->setItemDelegate(tableDelegate);
    SomeTable->setModel(tableModel);

    loadItemList();

    connect(tableDelegate, &UniversalDelegate::valueChanged, this, &FCustomNSItemsFull::nowEditingOfSameTable);
    for (QPushButton *button : qAsConst(groupButtons))
        connect(button, &QPushButton::clicked, this, &FCustomNSItemsFull::groupSwUpdate);
    // setModel gives a view a new selection model, so these connections must come after it.
    // Setting another model on a table later would lose them.
    connect(ElemTable->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &FCustomNSItemsFull::nextEditingOfElemTable);
    connect(SomeTable->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &FCustomNSItemsFull::nextEditingOfSomeTable);
    connect(runCalc, &QPushButton::clicked, this, &FCustomNSItemsFull::startCalc);
    connect(Close, &QPushButton::clicked, this, &QWidget::close);
    connect(selectAll, &QPushButton::clicked, this, &FCustomNSItemsFull::CheckAll);
    connect(unselectAll, &QPushButton::clicked, this, &FCustomNSItemsFull::UnCheckAll);
    connect(someWork, &QPushButton::clicked, this, &FCustomNSItemsFull::makeSomeWork);
}

FCustomNSItemsFull::~FCustomNSItemsFull()
{
    // An editor still open on an item keeps running: the designer's work is not cut off.
    brv::releaseChildPrograms(this);
    // The models were created without a parent, so they are deleted here by hand.
    for (MyModel *model : {itemModel, tableModel}) {
        model->clear();
        delete model; // the delegate goes with it
    }
    // While the panel is in the detail row, the layout deletes it. The widgets in it are children
    // of the dialog either way, so only the layout object needs care here.
    if (!m_panelShown)
        delete m_picturePanel; // not in a layout: nobody else owns it
}

void FCustomNSItemsFull::buildForm()
{
    brv::setFormLook(this, QStringLiteral("FCustomNSItemsFull"), QStringLiteral("Состав подробно"), QSize(800, 600));
    auto *top = new QVBoxLayout(this);
    top->setObjectName(QStringLiteral("verticalLayout"));

    auto *head = new QHBoxLayout;
    head->setObjectName(QStringLiteral("horizontalLayout"));
    selectAll = brv::namedButton(QStringLiteral("selectAll"), QStringLiteral("Все"), this);
    unselectAll = brv::namedButton(QStringLiteral("unselectAll"), QStringLiteral("Сброс"), this);
    for (QPushButton *b : {selectAll, unselectAll}) {
        b->setMaximumWidth(std::max(40, b->sizeHint().width())); // small, but with its text whole
        head->addWidget(b);
    }
    head->addWidget(brv::namedLabel(QStringLiteral("label_3"), QStringLiteral("Тип расчета:"), this));
    selectCalcType = new QComboBox(this);
    selectCalcType->setObjectName(QStringLiteral("selectCalcType"));
    brv::makeBold(selectCalcType);
    head->addWidget(selectCalcType);
    head->addStretch(1);
    runCalc = brv::namedButton(QStringLiteral("runCalc"), QStringLiteral("Запуск расчета"), this);
    brv::makeBold(runCalc);
    head->addWidget(runCalc);
    Close = brv::namedButton(QStringLiteral("Close"), QStringLiteral("Закрыть"), this, true);
    Close->setDefault(true);
    head->addWidget(Close);
    top->addLayout(head);

    // Both tables get the same look. The stripe colour is set for each colour group, so the rows
    // keep it when the window loses focus or the table is disabled.
    auto makeTable = [this](const char *name) {
        auto *view = new QTableView(this);
        view->setObjectName(QLatin1String(name));
        applyTableLook(view);
        view->setAlternatingRowColors(true);
        QPalette rows = view->palette();
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            rows.setColor(g, QPalette::AlternateBase, QColor(232, 232, 232));
        view->setPalette(rows);
        view->setEditTriggers(QAbstractItemView::AllEditTriggers);
        view->verticalHeader()->setDefaultSectionSize(20);
        return view;
    };
    ElemTable = makeTable("ElemTable");
    ElemTable->setFixedHeight(150);
    top->addWidget(ElemTable);

    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout_3"));
    const char *const captions[8] = {"Пар.заказа", "Параметры", "Детали",      "Типоразмеры",
                                     "Фурнитура",  "Чертежи",   "Спецификация", "Калькуляция"};
    for (int i = 0; i < 8; ++i) {
        // The number in the object name is more than a label: groupSwUpdate reads the group from
        // it. The names run from Sw1 to Sw8, while the list counts from 0, so group 6 is
        // groupButtons.at(5).
        QPushButton *b = brv::namedButton(QStringLiteral("Sw%1").arg(i + 1), QString::fromUtf8(captions[i]), this);
        b->setCheckable(true);
        groupButtons << b;
        buttons->addWidget(b);
        // The first button stands apart, since its group belongs to the order and the other seven
        // to the current item.
        if (i == 0)
            buttons->addStretch(1);
    }
    groupButtons.first()->setChecked(true);
    top->addLayout(buttons);

    m_detailRow = new QHBoxLayout;
    m_detailRow->setObjectName(QStringLiteral("horizontalLayout_4"));
    SomeTable = makeTable("SomeTable");
    m_detailRow->addWidget(SomeTable, 1);
    m_picturePanel = new QVBoxLayout;
    m_picturePanel->setObjectName(QStringLiteral("verticalLayout_5"));
    labPIC = brv::namedLabel(QStringLiteral("labPIC"), QString(), this);
    labPIC->setFrameShape(QFrame::StyledPanel);
    labPIC->setAlignment(Qt::AlignCenter);
    labPIC->setMinimumSize(200, 200);
    m_picturePanel->addWidget(labPIC, 1);
    auto *pathRow = new QHBoxLayout;
    pathRow->setObjectName(QStringLiteral("horizontalLayout_5"));
    svgDescr = brv::namedLabel(QStringLiteral("svgDescr"), QStringLiteral("Изображение:"), this);
    svgPath = new QLineEdit(this);
    svgPath->setObjectName(QStringLiteral("svgPath"));
    svgPath->setReadOnly(true);
    someWork = brv::namedButton(QStringLiteral("someWork"), QStringLiteral("Доработать"), this);
    pathRow->addWidget(svgDescr);
    pathRow->addWidget(svgPath);
    pathRow->addWidget(someWork);
    m_picturePanel->addLayout(pathRow);
    m_detailRow->addLayout(m_picturePanel);
    // The flag tells whether the panel is in the detail row. It must follow each add and removal,
    // because the destructor decides by it who deletes the panel.
    m_panelShown = true;
    top->addLayout(m_detailRow, 1);
}

// The picture label follows the first flag alone, the row with the path and the button needs both.
// Group 2 calls with (true, false) and shows just the picture, group 6 with (true, true) and shows
// the row too. A call that repeats the present state leaves the layout alone.
void FCustomNSItemsFull::showPicturePanel(bool shown, bool drawingRow)
{
    labPIC->setVisible(shown);
    for (QWidget *w : {static_cast<QWidget *>(svgDescr), static_cast<QWidget *>(svgPath),
                       static_cast<QWidget *>(someWork)})
        w->setVisible(shown && drawingRow);
    if (shown && !m_panelShown) {
        m_detailRow->addLayout(m_picturePanel);
        m_panelShown = true;
    } else if (!shown && m_panelShown) {
        // Hiding the widgets is not enough to give the table the whole width in a clean way, so
        // the nested layout is removed as well. It must be left without a parent, because
        // addLayout refuses a layout that already has one.
        m_detailRow->removeItem(m_picturePanel);
        m_picturePanel->setParent(nullptr);
        m_panelShown = false;
    }
}

// An empty string means that there is no such item: the list is empty, no row is current or the
// row is out of range. The callers test for that and not for the row.
QString FCustomNSItemsFull::itemKey(int row) const
{
    if (row < 0)
        row = ElemTable->currentIndex().row();
    if (row < 0 || row >= itemModel->rowCount())
        return QString();
    return text(itemModel, row, 0);
}

void FCustomNSItemsFull::loadItemList()
{
    listItems();
    if (itemModel->rowCount() > 0) {
        // With its signals live, the selection model would call nextEditingOfElemTable, which
        // stores the group shown before loading the next. Here nothing is to be stored, hence the
        // blocker and the previous group 0.
        const QSignalBlocker blocker(ElemTable->selectionModel());
        ElemTable->setCurrentIndex(itemModel->index(0, 0));
        loadGroup(0, -1);
    }
}

void FCustomNSItemsFull::reloadItemList()
{
    // The item stays current, so that the group shown still belongs to it, and the ticks of
    // "Выб.", which the database does not keep, stay as the user set them.
    const QModelIndex current = ElemTable->currentIndex();
    const QString currentKey = itemKey();
    const int scroll = ElemTable->verticalScrollBar()->value();
    // The ticks are kept by item key and not by row, since a changed sort number can put an item
    // on another row after the query.
    QHash<QString, QString> ticks;
    for (int r = 0; r < itemModel->rowCount(); ++r)
        ticks.insert(text(itemModel, r, 0), text(itemModel, r, 4));
    itemModel->editCache.clear();
    itemModel->changed = false;
    listItems();
    // The model can hand over its rows in portions, and rowCount counts those fetched so far.
    // Without this loop, an item further down would lose its tick or its place as the current one.
    while (itemModel->canFetchMore(QModelIndex()))
        itemModel->fetchMore(QModelIndex());
    // Making the same item current again must not look like a move to another item, which would
    // store and reload the detail group.
    const QSignalBlocker blocker(ElemTable->selectionModel());
    for (int r = 0; r < itemModel->rowCount(); ++r) {
        const QString key = text(itemModel, r, 0);
        const auto tick = ticks.constFind(key);
        // The query delivers 1, so a write is needed just for items the user had unticked: an old
        // 0 against a new 1 is set back to 0, an old 1 is left alone. An item that was not in the
        // list before keeps the 1.
        if (tick != ticks.constEnd() && tick.value() != text(itemModel, r, 4))
            itemModel->setData(itemModel->index(r, 4), tick.value(), Qt::EditRole);
        // A key that is not empty also proves that the old index was valid, so its column can be
        // used.
        if (!currentKey.isEmpty() && key == currentKey)
            brv::restoreCurrentCell(ElemTable, itemModel->index(r, current.column()));
    }
    ElemTable->verticalScrollBar()->setValue(scroll);
    ElemTable->viewport()->update();
}

// Runs the query and sets the columns up anew, because the delegate's settings are cleared with
// the old rows. It neither stores edits nor chooses a current item; that is left to loadItemList
// and reloadItemList.
void FCustomNSItemsFull::listItems()
{
    itemModel->clear();
    itemDelegate->clearSettings();
    itemModel->setQuery(QString::fromLatin1(kItemListQuery).arg(QString::number(catalogId), customId), mainConnection());
    // The three keys are hidden but still read through the model, by itemKey and itemOwner among
    // others.
    for (int c = 0; c < 3; ++c)
        ElemTable->hideColumn(c);
    itemModel->editableColumns = {3, 4, 6, 7, 8, 9, 10, 11};
    const QList<QPair<int, const char *>> headers{{3, "№"},        {4, "Выб."},         {5, "Прототип"},
                                                  {6, "Наименование изделия"}, {7, "Верх"}, {8, "На рис."},
                                                  {9, "Кол."},     {10, "Цена (у.е.)"}, {11, "Сумма (у.е.)"}};
    for (const auto &header : headers)
        itemModel->setHeaderData(header.first, Qt::Horizontal, QString::fromUtf8(header.second));
    itemModel->columnAlignment = {{4, 2}, {7, 2}};
    // The sum has a read-only editor: its value comes from the query or from
    // cellChangedOfElemTable.
    itemDelegate->columnKinds = {{3, EditorKind::Integer}, {4, EditorKind::Check}, {7, EditorKind::Check}, {9, EditorKind::Integer}, {10, EditorKind::Money}, {11, EditorKind::ReadOnlyMoney}};
    brv::fitColumnsToContents(ElemTable);
}

void FCustomNSItemsFull::saveItemList()
{
    if (itemModel->hasChanges(true)) {
        brv::RowSave save;
        // The tick and the sum are not among the stored fields: the first lives in the window
        // alone, the second is worked out by the query.
        const QStringList fields{QStringLiteral("ItemSort"), QStringLiteral("ItemName"), QStringLiteral("Top"),
                                 QStringLiteral("ToSheme"), QStringLiteral("Cnt"), QStringLiteral("Price")};
        for (int row : itemModel->changedRows(true)) {
            const brv::RowChange change = brv::modelRowChange(itemModel, row, QStringLiteral("CustomerNSItems"),
                                                              QStringLiteral("CustomNSItemID"), fields,
                                                              QStringLiteral("«%1»").arg(text(itemModel, row, 6)));
            // A row can count as changed and still have nothing to store, for example when just
            // its tick was switched. Such a row is left out.
            if (!change.cells.isEmpty())
                save.rows << change;
        }
        if (!brv::stored(brv::saveRows(brv::settingsDbPath(), save, this, QStringLiteral("список изделий"))))
            return; // reported or cancelled; the edits stay in the list for another try
    }
    // The model still holds the rows of its last query: the list is read again, so that it
    // shows what was stored and its next save writes what the user sees.
    reloadItemList();
}

// Stores the group that was shown, then fills the table with currentGroup, so the caller must set
// currentGroup first. The row says which item the edits belong to, -1 meaning the current one.
// Going from group 3 to 6 is loadGroup(3, -1) with currentGroup 6; going from item row 2 to row 5
// in group 3 is loadGroup(3, 2), which stores for row 2 and loads for row 5. The order is
// essential, as both groups use the same model.
void FCustomNSItemsFull::loadGroup(const int &previousGroup, const int &row)
{
    if (previousGroup != 0) {
        saveGroup(previousGroup, row);
        tableModel->columnWidths.clear();
    }
    setupGroup(currentGroup);
}

brv::ItemTableOwner FCustomNSItemsFull::itemOwner(int row) const
{
    // The row is resolved here as well as in itemKey, since the prototype key is read from it too.
    // Without a valid row the owner has an empty item key and prototype 0.
    if (row < 0)
        row = ElemTable->currentIndex().row();
    brv::ItemTableOwner owner;
    owner.customId = customId;
    owner.itemId = itemKey(row);
    owner.protoId = row >= 0 && row < itemModel->rowCount() ? text(itemModel, row, 2).toInt() : 0;
    owner.catalogId = catalogId;
    return owner;
}

// Fills the detail table for the current item without storing what was there. Edits must therefore
// have gone through saveGroup before, as loadGroup sees to.
void FCustomNSItemsFull::setupGroup(int number)
{
    const brv::ItemTableOwner owner = itemOwner();
    // The groups but the order's own parameters belong to an item: with none listed (the
    // order's items are of other libraries, or it has none) they offer no row to type into,
    // which would be stored under no item and never shown again.
    if (number != 1 && owner.itemId.isEmpty()) {
        tableModel->clear();
        tableDelegate->clearSettings();
        tableModel->editableColumns.clear();
        return;
    }
    if (number == 2) {
        const QString picture = owner.protoId == 0 ? QString() : brv::protoPicturePath(owner.protoId);
        brv::showPictureInLabel(labPIC, picture.isEmpty() ? QString() : brv::protoPath() + picture);
    }
    // The view keeps its hidden columns from one group to the next, so each column is set
    // explicitly, shown as well as hidden.
    const QSet<int> hidden = brv::loadItemTable(number, owner, tableModel, tableDelegate);
    for (int c = 0; c < tableModel->columnCount(); ++c)
        SomeTable->setColumnHidden(c, hidden.contains(c));
    if (number == 6) {
        SomeTable->setCurrentIndex(tableModel->index(0, 4));
        // The handler is called directly because currentRowChanged may not come, for instance when
        // the row stays the same or the signal is not connected yet during construction. In an
        // empty table the index is invalid and the handler returns at once.
        nextEditingOfSomeTable(SomeTable->currentIndex(), QModelIndex());
    }
    brv::fitColumnsToContents(SomeTable);
}

// Joins the edited rows with the statements gathered in pendingSql and stores them for the item in
// the given row. Afterwards the model is empty, so a window that stays open needs setupGroup next.
// The gathered statements and the edit cache are dropped here, otherwise they would be stored
// again with the next group.
void FCustomNSItemsFull::saveGroup(const int &number, const int &row)
{
    brv::saveRows(brv::settingsDbPath(), brv::itemTableUpdates(number, itemOwner(row), tableModel, pendingSql), this,
                  QStringLiteral("состав изделия"));
    pendingSql.clear();
    tableModel->editCache.clear();
    tableModel->changed = false;
    tableModel->clear();
    tableDelegate->clearSettings();
}

void FCustomNSItemsFull::groupSwUpdate()
{
    auto *button = qobject_cast<QPushButton *>(sender());
    if (!button)
        return;
    // The buttons are checkable, so a click on the active one has just unchecked it. This puts it
    // back before the early return for an unchanged group.
    button->setChecked(true);
    // Skips the two letters of the name: "Sw6" gives 6.
    const int number = button->objectName().mid(2).toInt();
    if (number == currentGroup || number < 1 || number > 8)
        return;
    const int previous = currentGroup;
    // Must change before loadGroup, which stores the group in its argument but loads the one in
    // this field.
    currentGroup = number;
    const bool pictures = number == 2 || number == 6;
    showPicturePanel(pictures, number == 6);
    groupButtons.at(previous - 1)->setChecked(false);
    loadGroup(previous, -1);
}

void FCustomNSItemsFull::nowEditingOfSameTable(const QString &typed)
{
    // Nothing is written while the user types. The statements wait here until saveGroup, so they
    // must not outlive the group and item they were made for.
    pendingSql += brv::itemRowEdited(brv::ItemWindow::OrderItems, currentGroup, tableModel, SomeTable->currentIndex(), typed);
}

void FCustomNSItemsFull::cellChangedOfElemTable(QWidget *editor)
{
    const QModelIndex current = TableDelegate::editedCell(editor);
    if (current.column() == 9 || current.column() == 10) {
        const int r = current.row();
        itemModel->setData(itemModel->index(r, 11),
                           text(itemModel, r, 9).toDouble() * text(itemModel, r, 10).toDouble(), Qt::EditRole);
        ElemTable->viewport()->update();
    }
}

void FCustomNSItemsFull::cellChangedOfSomeTable(QWidget *editor)
{
    brv::pairMaterialColumns(currentGroup, tableModel, TableDelegate::editedCell(editor));
    SomeTable->viewport()->update();
}

void FCustomNSItemsFull::setChecks(int value)
{
    for (int r = 0; r < itemModel->rowCount(); ++r) {
        const QModelIndex cell = itemModel->index(r, 4);
        // Rows that already have the wanted value are skipped, so they do not become edits for no
        // reason.
        if (text(itemModel, r, 4).toInt() != value)
            itemModel->setData(cell, value, Qt::EditRole);
    }
    ElemTable->viewport()->update();
}

void FCustomNSItemsFull::CheckAll()
{
    setChecks(1);
}

void FCustomNSItemsFull::UnCheckAll()
{
    setChecks(0);
}

// Group 1 belongs to the order and stays as it is when the item changes. For the others the
// current row is already the new one, so the row just left is passed on, or the edits would be
// stored under the wrong item.
void FCustomNSItemsFull::nextEditingOfElemTable(const QModelIndex &, const QModelIndex &previous)
{
    if (currentGroup != 1)
        loadGroup(currentGroup, previous.row());
}

// Acts in the drawings group alone. The file name is made of the item key and column 3 of the
// drawing's row: item 15 with 2 in that column gives P15_2.svg. makeSomeWork hands the editor the
// same folder and the prefix P15_, so the two must be changed together.
void FCustomNSItemsFull::nextEditingOfSomeTable(const QModelIndex &current, const QModelIndex &)
{
    if (currentGroup != 6 || !current.isValid())
        return;
    const QString path = brv::custPrjPath() + QStringLiteral("P") + itemKey() + QLatin1Char('_')
                         + text(tableModel, current.row(), 3) + QStringLiteral(".svg");
    brv::showPictureInLabel(labPIC, path);
    svgPath->setText(path);
}

void FCustomNSItemsFull::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Just these two groups show the picture label, so the others have nothing to redraw after a
    // change of size.
    if (currentGroup == 2 || currentGroup == 6)
        brv::showPictureInLabel(labPIC, QStringLiteral("undefined"));
}

void FCustomNSItemsFull::startCalc()
{
    QStringList keys;
    for (int r = 0; r < itemModel->rowCount(); ++r) {
        // The keys are collected as text before the list is read again, so they hold whatever
        // happens to the rows. With nothing ticked the method ends before it stores anything.
        if (text(itemModel, r, 4).toInt() == 1)
            keys << text(itemModel, r, 0);
    }
    if (keys.isEmpty())
        return;
    // The calculator is given keys and not the edited values, so the edits in both tables must be
    // in the database before it starts.
    saveItemList();
    loadGroup(currentGroup, -1);
    const int index = selectCalcType->currentIndex();
    const int calcType = index >= 0 && index < calcTypeIds.size() ? calcTypeIds.at(index) : 0;
    {
        // The inner block ends the calculator's life before the tables are read again.
        brv::ItemCalculator calculator(this);
        calculator.calculateItems(calcType, customId, keys);
    }
    if (currentGroup != 1 && currentGroup != 2)
        loadGroup(currentGroup, -1);
    // Unlike saveItemList this makes the first item current, and the detail group is loaded for
    // that item.
    loadItemList();
    raise();
}

// Starts the graphic editor on the current item with a macro and a small database of constants.
// The order matters: find the macro, store the edits, write the macro and the constants, detach,
// start. The method returns while the editor runs, and afterRunSomeWork picks up the result.
void FCustomNSItemsFull::makeSomeWork()
{
    const QString item = itemKey();
    const QString macro = brv::itemMacroFile(item, brv::protoPath());
    if (macro.isEmpty()) {
        QMessageBox::warning(nullptr, QStringLiteral("Нет макроса расчета"),
                             QStringLiteral("Для выбранного элемента отсутствует макрос расчета."));
        return;
    }
    // The statements below read the item's parameters from the database, so edits still in the
    // tables would not reach the editor.
    saveItemList();
    loadGroup(currentGroup, -1);

    // The run's files stand in a folder of its own, which goes with the editor's process.
    auto *editor = new QProcess(this);
    const auto *run = new brv::EditorRunFolder(editor);
    const QString macroFile = run->macroPath();
    const QString constants = run->constantsPath();
    // The table is created in the attached file under the name tmp, so this statement must stay
    // the first of the batch.
    brv::SqlBatch batch{brv::SqlStatement("CREATE TABLE tmp.TempConstants(VARSETID INTEGER,VARNAME TEXT,VARVALUE REAL);")};
    // For item 15 the line reads newdoc(); LoadConstants(file,15); macro(file); with both paths
    // quoted as script strings. The three values go into one arg call, so a percent sign with a
    // digit in a path is not taken for a placeholder.
    const QString line = QStringLiteral("newdoc(); LoadConstants(%1,%2); macro(%3); ")
                             .arg(brv::scriptStringLiteral(constants), item, brv::scriptStringLiteral(macro));
    batch << brv::SqlStatement(QStringLiteral("INSERT INTO tmp.TempConstants SELECT '%1' AS VARSETID,ProtoPar.ParName AS "
                                              "VARNAME,Value AS VARVALUE FROM CustomerNSItemPars INNER JOIN ProtoPar ON "
                                              "ProtoPar.ParID = CustomerNSItemPars.ParID WHERE CustomNSItemID = '%1';")
                                   .arg(item))
          << brv::SqlStatement(QStringLiteral("INSERT INTO tmp.TempConstants SELECT '%1' AS VARSETID,AtrName AS VARNAME,"
                                              "AtrValue AS VARVALUE FROM CustomerNSItemUserAttrib WHERE CustomNSItemID = "
                                              "'%1';")
                                   .arg(item));
    const QString library = brv::protoLibraryName(text(itemModel, ElemTable->currentIndex().row(), 2).toInt());
    const QString insert = QStringLiteral("INSERT INTO tmp.TempConstants (VARSETID,VARNAME,VARVALUE) VALUES (?,?,?);");
    // These values are bound, so quotes in a path do no harm to the statement. SQLite keeps a text
    // that is no number as it is even in a REAL column, which lets paths and numbers share
    // VARVALUE.
    batch << brv::SqlStatement(insert, {item, QStringLiteral("SVGPath"), brv::custPrjPath() + QStringLiteral("P") + item + QLatin1Char('_')})
          << brv::SqlStatement(insert, {item, QStringLiteral("ProtoPath"), brv::protoPath() + brv::protoSubPath(library)})
          << brv::SqlStatement(insert, {item, QStringLiteral("DrwEdit"), 1});
    if (!brv::writeEditorMacro(*run, line)) {
        // The process has not been started, so it can be deleted at once, and its folder goes with
        // it.
        delete editor;
        return;
    }

    // The batch knows its target by the name tmp, so it can run only between attaching and
    // detaching. The file is released before the editor is started and opens it.
    brv::attachDatabase(brv::settingsDbPath(), constants, brv::MissingFile::Create);
    brv::execSqlBatch(batch, brv::settingsDbPath());
    brv::detachDatabase(brv::settingsDbPath(), constants);

    // The editor's output goes where ours goes: a pipe nobody reads would stop it once full.
    editor->setProcessChannelMode(QProcess::ForwardedChannels);
    if (brv::startSibling(*editor, QStringLiteral("Brelvik"), {macroFile})) {
        // The picture is refreshed first and the process object deleted after it, once control is
        // back in the event loop.
        connect(editor, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
                &FCustomNSItemsFull::afterRunSomeWork);
        connect(editor, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), editor, &QObject::deleteLater);
        return;
    }
    editor->deleteLater();
    QMessageBox::warning(this, QStringLiteral("Ошибка"), QStringLiteral("Не удалось запустить Графический редактор."));
}

// The path is read when the editor ends, so the picture is that of the drawing named in the field
// at that moment. Exit code and status play no part: the file is read again after a crash too.
void FCustomNSItemsFull::afterRunSomeWork(int, QProcess::ExitStatus)
{
    brv::showPictureInLabel(labPIC, svgPath->text());
}

void FCustomNSItemsFull::closeEvent(QCloseEvent *event)
{
    brv::setWindowState(brv::WindowCustomNSItems, windowState());
    saveItemList();
    // The row is asked for after saveItemList, not before: a new sort number may have moved the
    // current item to another row, and the group must be stored under the item it was shown for.
    saveGroup(currentGroup, ElemTable->currentIndex().row());
    event->accept();
}
