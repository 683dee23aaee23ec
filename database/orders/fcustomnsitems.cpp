// The non-standard items window: the item list, the eight detail groups with their loading
// and storing, the calculation of the checked items and the editor run on one item.
#include "database/orders/fcustomnsitems.h"

#include "common/appfolder.h"
#include "database/app/formwidgets.h"
#include "database/app/referencetable.h"
#include "database/data/connections.h"
#include "database/data/globals.h"
#include "database/data/guidelookups.h"
#include "database/data/ordersaccess.h"
#include "database/data/settingsaccess.h"
#include "database/prototypes/editorrun.h"
#include "database/prototypes/formplacement.h"
#include "database/prototypes/itemcalculator.h"
#include "database/reports/pictures.h"
#include "tablekit/mymodel.h"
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

QSqlDatabase mainConnection()
{
    return QSqlDatabase::database(brv::settingsDbPath(), false);
}

QString text(const MyModel *model, int row, int column)
{
    return model->data(model->index(row, column), Qt::EditRole).toString();
}

QStringList processingFields()
{
    QStringList fields;
    for (int i = 1; i <= 10; ++i)
        fields << QStringLiteral("CB%1").arg(i);
    return fields;
}

// How a group is read and stored.
struct Group
{
    const char *table = nullptr;
    const char *key = nullptr;
    QStringList fields;     // set from the row's values by name
    bool setsOwner = false; // CustomID and CustomNSItemID of the item the group belonged to
    bool trailing = false;  // keeps an empty row for new rows
    QSet<int> ignored;      // columns that do not count as a row's content
};

const Group &group(int number)
{
    static const QVector<Group> groups = [] {
        QVector<Group> g(9);
        g[1] = {"CustomerNsPars", "CustomNsParsID", QStringList{"PriceID"} + processingFields(), false, false, {}};
        g[2] = {"CustomerNSItemPars", "CustomNSItemParsID", {"Value"}, false, false, {}};
        g[3] = {"CustomerNSItemDet", "CustomNSItemDetID",
                QStringList{"SortD", "DCh", "PMatID", "PriceID", "DetName", "XD", "YD", "ZD", "SpD", "KrCode", "LKr", "LBk",
                            "DCnt", "XZ", "YZ", "ZZ", "SpZ", "ZCnt"}
                    + processingFields(),
                true, true, {0, 1, 2, 4, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32}};
        g[4] = {"CustomerNSItemTDet", "CustomNSItemTDetID",
                {"SortD", "DCh", "PMatID", "PriceID", "DetName", "XD", "YD", "ZD", "DCnt"}, true, true,
                {0, 1, 2, 4, 8, 9, 10, 11, 12}};
        g[5] = {"CustomerNSItemFurn", "CustomNSItemFurnID", {"SortD", "FCh", "PMatID", "PriceID", "UnID", "FCount"}, true,
                true, {0, 1, 2, 4, 7, 8}};
        g[6] = {"CustomerNSItemDrw", "CustomNSItemDrwID", {"DrwNum", "DrwName"}, true, true, {0, 1, 2}};
        g[7] = {"CustomerNSItemSpec", "CustomNSItemSpecID", {"MatName", "Articul", "Cnt", "Price", "UnitsID"}, true, true,
                {0, 1, 2, 3, 4, 5}};
        g[8] = {"CustomerNSItemCalc", "CustomNSItemCalcID", {"CalcName", "Sm"}, false, false, {}};
        return g;
    }();
    return groups.at(number >= 1 && number <= 8 ? number : 0);
}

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
    setWindowFlags(Qt::Window);
    brv::placeInScreenCentre(this);
    if (brv::windowState(brv::WindowCustomNSItems) == Qt::WindowMaximized)
        setWindowState(Qt::WindowMaximized);
    currentGroup = 1;
    showPicturePanel(false, false);

    for (const IdName &type : brv::calcTypeItems()) {
        selectCalcType->addItem(type.name);
        calcTypeIds << type.id;
    }
    selectCalcType->setCurrentIndex(selectCalcType->count() > 1 ? 1 : selectCalcType->count() - 1);

    itemModel = new MyModel;
    tableModel = new MyModel;
    itemDelegate = new UniversalDelegate(itemModel);
    tableDelegate = new UniversalDelegate(tableModel);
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
    for (QProcess *editor : findChildren<QProcess *>()) {
        if (editor->state() == QProcess::NotRunning)
            continue;
        editor->disconnect(this);
        editor->setParent(nullptr);
        connect(editor, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), editor, &QObject::deleteLater);
    }
    for (MyModel *model : {itemModel, tableModel}) {
        model->clear();
        delete model; // the delegate goes with it
    }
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
        QPushButton *b = brv::namedButton(QStringLiteral("Sw%1").arg(i + 1), QString::fromUtf8(captions[i]), this);
        b->setCheckable(true);
        groupButtons << b;
        buttons->addWidget(b);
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
    m_panelShown = true;
    top->addLayout(m_detailRow, 1);
}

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
        m_detailRow->removeItem(m_picturePanel);
        m_picturePanel->setParent(nullptr);
        m_panelShown = false;
    }
}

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
    QHash<QString, QString> ticks;
    for (int r = 0; r < itemModel->rowCount(); ++r)
        ticks.insert(text(itemModel, r, 0), text(itemModel, r, 4));
    itemModel->editCache.clear();
    itemModel->changed = false;
    listItems();
    while (itemModel->canFetchMore(QModelIndex()))
        itemModel->fetchMore(QModelIndex());
    const QSignalBlocker blocker(ElemTable->selectionModel());
    for (int r = 0; r < itemModel->rowCount(); ++r) {
        const QString key = text(itemModel, r, 0);
        const auto tick = ticks.constFind(key);
        if (tick != ticks.constEnd() && tick.value() != text(itemModel, r, 4))
            itemModel->setData(itemModel->index(r, 4), tick.value(), Qt::EditRole);
        if (!currentKey.isEmpty() && key == currentKey)
            brv::restoreCurrentCell(ElemTable, itemModel->index(r, current.column()));
    }
    ElemTable->verticalScrollBar()->setValue(scroll);
    ElemTable->viewport()->update();
}

void FCustomNSItemsFull::listItems()
{
    itemModel->clear();
    itemDelegate->clearSettings();
    itemModel->setQuery(QString::fromLatin1(kItemListQuery).arg(QString::number(catalogId), customId), mainConnection());
    for (int c = 0; c < 3; ++c)
        ElemTable->hideColumn(c);
    itemModel->editableColumns = {3, 4, 6, 7, 8, 9, 10, 11};
    const QList<QPair<int, const char *>> headers{{3, "№"},        {4, "Выб."},         {5, "Прототип"},
                                                  {6, "Наименование изделия"}, {7, "Верх"}, {8, "На рис."},
                                                  {9, "Кол."},     {10, "Цена (у.е.)"}, {11, "Сумма (у.е.)"}};
    for (const auto &header : headers)
        itemModel->setHeaderData(header.first, Qt::Horizontal, QString::fromUtf8(header.second));
    itemModel->columnAlignment = {{4, 2}, {7, 2}};
    itemDelegate->columnKinds = {{3, 7}, {4, 1}, {7, 1}, {9, 7}, {10, 4}, {11, 11}};
    ElemTable->resizeColumnsToContents();
}

void FCustomNSItemsFull::saveItemList()
{
    if (itemModel->hasChanges(true)) {
        brv::SqlBatch batch;
        for (int row : itemModel->changedRows(true)) {
            const QSqlRecord record = itemModel->record(row);
            QVariantList values;
            for (const char *field : {"ItemSort", "ItemName", "Top", "ToSheme", "Cnt", "Price", "CustomNSItemID"})
                values << record.value(QLatin1String(field)).toString();
            batch << brv::SqlStatement("UPDATE CustomerNSItems SET ItemSort = ?, ItemName = ?, Top = ?, ToSheme = ?, "
                                       "Cnt = ?, Price = ? WHERE CustomNSItemID = ?;",
                                       values);
        }
        if (!brv::execSqlBatch(batch, brv::settingsDbPath()))
            return; // reported; the edits stay in the list for another try
    }
    // The model still holds the rows of its last query: the list is read again, so that it
    // shows what was stored and its next save writes what the user sees.
    reloadItemList();
}

void FCustomNSItemsFull::loadGroup(const int &previousGroup, const int &row)
{
    if (previousGroup != 0) {
        saveGroup(previousGroup, row);
        tableModel->columnWidths.clear();
    }
    setupGroup(currentGroup);
}

void FCustomNSItemsFull::setupGroup(int number)
{
    const QString item = itemKey();
    const QSqlDatabase db = mainConnection();
    tableModel->editableColumns.clear();
    tableModel->columnAlignment.clear();
    QSet<int> hidden{0, 1, 2};
    const QList<IdName> types = brv::processingTypeItems();
    auto processingColumns = [&](int first) {
        for (int j = 1; j <= 10; ++j) {
            const int c = first + j - 1;
            if (j > types.size()) {
                hidden.insert(c);
                continue;
            }
            const IdName &type = types.at(j - 1);
            tableDelegate->columnKinds.insert(c, 3);
            tableModel->columnWidths.insert(
                c, tableDelegate->setColumnItems(c, brv::processingBaseItems(QString::number(type.id))));
            tableModel->editableColumns.insert(c);
            tableModel->setHeaderData(c, Qt::Horizontal, type.name);
        }
    };
    auto headers = [&](const QList<QPair<int, const char *>> &list) {
        for (const auto &h : list)
            tableModel->setHeaderData(h.first, Qt::Horizontal, QString::fromUtf8(h.second));
    };
    auto nextKey = [&]() {
        tableModel->loadNextId(
            QStringLiteral("SELECT MAX(%1)+1 FROM %2;").arg(QLatin1String(group(number).key), QLatin1String(group(number).table)),
            db);
    };

    switch (number) {
    case 1: {
        tableModel->setQuery(
            QStringLiteral("SELECT CustomerNsPars.CustomNsParsID,CustomerNsPars.CustomID,CustomerNsPars.PLParID,"
                           "ProtoLibParam.Name,CustomerNsPars.PriceID,CustomerNsPars.CB1,CustomerNsPars.CB2,"
                           "CustomerNsPars.CB3,CustomerNsPars.CB4,CustomerNsPars.CB5,CustomerNsPars.CB6,CustomerNsPars.CB7,"
                           "CustomerNsPars.CB8,CustomerNsPars.CB9,CustomerNsPars.CB10 FROM CustomerNsPars INNER JOIN "
                           "ProtoLibParam ON CustomerNsPars.PLParID = ProtoLibParam.ProtoLibParamID WHERE CustomID='%1' "
                           "AND ProtoLibParam.ProtoLibID = (SELECT PrototypeLibraryID FROM Catalogs WHERE CatalogID = "
                           "'%2');")
                .arg(customId, QString::number(catalogId)),
            db);
        headers({{3, "Параметр"}, {4, "Значение"}});
        tableModel->editableColumns.insert(4);
        for (int r = 0; r < tableModel->rowCount(); ++r) {
            const QModelIndex cell = tableModel->index(r, 4);
            tableDelegate->cellKinds.insert(cell, 3);
            tableModel->expandColumnWidth(
                4, tableDelegate->setCellValueList(cell, brv::paramPriceItems(text(tableModel, r, 2).toInt())));
        }
        processingColumns(5);
        break;
    }
    case 2: {
        const QString proto = text(itemModel, ElemTable->currentIndex().row(), 2);
        const QString picture = proto.isEmpty() ? QString() : brv::protoPicturePath(proto.toInt());
        brv::showPictureInLabel(labPIC, picture.isEmpty() ? QString() : brv::protoPath() + picture);
        tableModel->setQuery(QStringLiteral("SELECT CustomerNSItemPars.CustomNSItemParsID,CustomerNSItemPars.CustomID,"
                                            "CustomerNSItemPars.ParID, ProtoPar.ParPromt,CustomerNSItemPars.Value, "
                                            "ProtoPar.ParType,ProtoPar.ParID, ProtoPar.MinValue, ProtoPar.MaxValue FROM "
                                            "CustomerNSItemPars  INNER JOIN ProtoPar ON CustomerNSItemPars.ParID = "
                                            "ProtoPar.ParID WHERE CustomNSItemID = '%1' ORDER BY ProtoPar.ParSort;")
                                 .arg(item),
                             db);
        headers({{3, "Параметр"}, {4, "Значение"}});
        hidden += {5, 6, 7, 8};
        tableModel->editableColumns.insert(4);
        tableModel->columnAlignment.insert(4, 0);
        for (int r = 0; r < tableModel->rowCount(); ++r) {
            const QModelIndex cell = tableModel->index(r, 4);
            const int type = text(tableModel, r, 5).toInt();
            if (type == 1) {
                tableDelegate->cellKinds.insert(cell, 6);
            } else if (type == 2) {
                tableDelegate->cellKinds.insert(cell, 7);
            } else if (type == 3) {
                tableDelegate->cellKinds.insert(cell, 1);
            } else if (type == 4 || type < 0) {
                tableDelegate->cellKinds.insert(cell, 3);
                const int list = type == 4 ? text(tableModel, r, 6).toInt() : type;
                tableModel->expandColumnWidth(4, tableDelegate->setCellValueList(cell, brv::paramValueItems(list)));
            }
        }
        break;
    }
    case 3: {
        tableModel->setQuery(
            QStringLiteral("SELECT * FROM CustomerNSItemDet WHERE CustomNSItemID = '%1' ORDER BY SortD;").arg(item), db);
        nextKey();
        headers({{3, "№"},     {4, "Oтобр."}, {5, "Пар.материал"}, {6, "Материал(ID)"}, {7, "Наименование"},
                 {8, "Xд"},    {9, "Yд"},     {10, "Zд"},          {11, "НШд"},         {12, "К.кр"},
                 {13, "Дл.кр."}, {14, "Дл.б.кр."}, {15, "Кол.д."}, {16, "Xз"},          {17, "Yз"},
                 {18, "Zз"},   {19, "НШз"},   {20, "Кол.з"}});
        for (int c = 3; c <= 20; ++c)
            tableModel->editableColumns.insert(c);
        tableModel->columnAlignment.insert(4, 2);
        tableDelegate->columnKinds = {{3, 7}, {4, 1}, {5, 3}, {6, 9}, {7, 0},  {8, 6},  {9, 6},  {10, 6}, {11, 3},
                                      {12, 3}, {13, 6}, {14, 6}, {15, 7}, {16, 6}, {17, 6}, {18, 6}, {19, 3}, {20, 7}};
        tableModel->columnWidths.insert(6, tableDelegate->setColumnItems(6, brv::partPriceItems()));
        const QList<IdName> veneer = brv::veneerDirectionItems();
        tableModel->columnWidths.insert(11, tableDelegate->setColumnItems(11, veneer));
        tableModel->columnWidths.insert(19, tableDelegate->setColumnItems(19, veneer));
        tableModel->columnWidths.insert(12, tableDelegate->setColumnItems(12, brv::edgeCodeItems()));
        processingColumns(21);
        hidden += {31, 32};
        break;
    }
    case 4: {
        tableModel->setQuery(
            QStringLiteral("SELECT * FROM CustomerNSItemTDet WHERE CustomNSItemID = '%1' ORDER BY SortD;").arg(item), db);
        nextKey();
        tableModel->insertColumns(7, 1);
        headers({{3, "№"}, {4, "Oтобр."}, {5, "Пар.материал"}, {6, "Материал(ID)"}, {7, "Наименование"},
                 {8, "..."}, {9, "Xд"}, {10, "Yд"}, {11, "Zд"}, {12, "Кол."}});
        for (int c = 3; c <= 12; ++c)
            tableModel->editableColumns.insert(c);
        hidden.insert(13);
        tableModel->columnAlignment.insert(4, 2);
        tableDelegate->columnKinds = {{3, 7}, {4, 1}, {5, 3}, {6, 9}, {7, 0}, {8, 0}, {9, 0}, {10, 0}, {11, 0}, {12, 6}};
        tableModel->columnWidths.insert(6, tableDelegate->setColumnItems(6, brv::sizeTypePriceItems()));
        break;
    }
    case 5: {
        tableModel->setQuery(
            QStringLiteral("SELECT * FROM CustomerNSItemFurn WHERE CustomNSItemID = '%1' ORDER BY SortD;").arg(item), db);
        nextKey();
        headers({{3, "№"}, {4, "Oтобр."}, {5, "Пар.материал"}, {6, "Материал(ID)"}, {7, "Ед.изм."}, {8, "Кол."}});
        for (int c = 3; c <= 8; ++c)
            tableModel->editableColumns.insert(c);
        tableModel->columnAlignment.insert(4, 2);
        tableDelegate->columnKinds = {{3, 7}, {4, 1}, {5, 3}, {6, 9}, {7, 3}, {8, 6}};
        tableModel->columnWidths.insert(6, tableDelegate->setColumnItems(6, brv::fittingPriceItems()));
        tableModel->columnWidths.insert(7, tableDelegate->setColumnItems(7, brv::unitsItems()));
        break;
    }
    case 6:
        tableModel->setQuery(
            QStringLiteral("SELECT * FROM CustomerNSItemDrw WHERE CustomNSItemID = '%1' ORDER BY DrwNum;").arg(item), db);
        nextKey();
        headers({{3, "№"}, {4, "Имя чертежа"}});
        tableModel->editableColumns = {3, 4};
        tableModel->columnAlignment = {{3, 0}, {4, 0}};
        tableDelegate->columnKinds = {{3, 7}, {4, 0}};
        break;
    case 7:
        tableModel->setQuery(QStringLiteral("SELECT CustomNSItemSpecID,CustomID,CustomNSItemID,MatName,Articul,UnitsID,"
                                            "Cnt,Price FROM CustomerNSItemSpec WHERE CustomNSItemID = '%1' ORDER BY "
                                            "MatName;")
                                 .arg(item),
                             db);
        nextKey();
        tableModel->insertColumns(8, 1);
        tableModel->editableColumns = {0, 1, 2, 3, 4, 5, 6, 7, 8};
        headers({{3, "Материал"}, {4, "Артикул"}, {5, "Ед.изм."}, {6, "Колич."}, {7, "Цена (у.е.)"}, {8, "Сумма (у.е.)"}});
        tableDelegate->columnKinds = {{3, 0}, {4, 0}, {5, 3}, {6, 6}, {7, 4}, {8, 10}};
        tableModel->columnWidths.insert(5, tableDelegate->setColumnItems(5, brv::unitsItems()));
        break;
    case 8:
        tableModel->setQuery(
            QStringLiteral("SELECT * FROM CustomerNSItemCalc WHERE CustomNSItemID = '%5' ORDER BY CalcName;").arg(item), db);
        hidden.insert(3);
        headers({{4, "Статья"}, {5, "Сумма (у.е.)"}});
        tableModel->editableColumns = {4, 5};
        tableDelegate->columnKinds = {{4, 0}, {5, 4}};
        break;
    default:
        break;
    }
    for (int c = 0; c < tableModel->columnCount(); ++c)
        SomeTable->setColumnHidden(c, hidden.contains(c));
    if (group(number).trailing)
        tableModel->appendRow();
    if (number == 6) {
        SomeTable->setCurrentIndex(tableModel->index(0, 4));
        nextEditingOfSomeTable(SomeTable->currentIndex(), QModelIndex());
    } else if (number == 7) {
        for (int r = 0; r + 1 < tableModel->rowCount(); ++r)
            updateSpecSum(r);
    }
    SomeTable->resizeColumnsToContents();
}

void FCustomNSItemsFull::saveGroup(const int &number, const int &row)
{
    const Group &g = group(number);
    brv::SqlBatch batch;
    const bool trailing = g.trailing;
    if (g.table && tableModel->hasChanges(!trailing)) {
        if (trailing) {
            for (const QString &statement : qAsConst(pendingSql))
                batch << brv::SqlStatement(statement);
        }
        const QString owner = itemKey(row);
        QStringList assignments;
        for (const QString &field : g.fields)
            assignments << field + QStringLiteral(" = ?");
        if (g.setsOwner)
            assignments << QStringLiteral("CustomID = ?") << QStringLiteral("CustomNSItemID = ?");
        const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?;")
                                .arg(QLatin1String(g.table), assignments.join(QStringLiteral(", ")), QLatin1String(g.key));
        for (int r : tableModel->changedRows(!trailing)) {
            const QSqlRecord record = tableModel->record(r);
            QVariantList values;
            for (const QString &field : g.fields)
                values << record.value(field).toString();
            // Size types: a name typed into "Наименование" is the size type's name.
            if (number == 4 && tableModel->editCache.contains(tableModel->index(r, 7)))
                values[g.fields.indexOf(QStringLiteral("DetName"))] = text(tableModel, r, 7);
            if (g.setsOwner)
                values << customId << owner;
            values << record.value(QLatin1String(g.key)).toString();
            batch << brv::SqlStatement(sql, values);
        }
    }
    brv::execSqlBatch(batch, brv::settingsDbPath());
    pendingSql.clear();
    tableModel->editCache.clear();
    tableModel->changed = false;
    tableModel->clear();
    tableDelegate->clearSettings();
}

void FCustomNSItemsFull::updateSpecSum(const int &row)
{
    const QSqlRecord record = tableModel->record(row);
    const double s = record.value(QStringLiteral("Cnt")).toDouble() * record.value(QStringLiteral("Price")).toDouble();
    const qint64 k = static_cast<qint64>(s / 0.01);
    const double b = k * 0.01;
    const double sum = s - b > 0.005 ? b + 0.01 : b;
    tableDelegate->cellCaptions.insert(tableModel->index(row, 8), QString::number(sum, 'f', 2));
}

void FCustomNSItemsFull::groupSwUpdate()
{
    auto *button = qobject_cast<QPushButton *>(sender());
    if (!button)
        return;
    button->setChecked(true);
    const int number = button->objectName().mid(2).toInt();
    if (number == currentGroup || number < 1 || number > 8)
        return;
    const int previous = currentGroup;
    currentGroup = number;
    const bool pictures = number == 2 || number == 6;
    showPicturePanel(pictures, number == 6);
    groupButtons.at(previous - 1)->setChecked(false);
    loadGroup(previous, -1);
}

void FCustomNSItemsFull::nowEditingOfSameTable(const QString &typed)
{
    const Group &g = group(currentGroup);
    if (!g.trailing)
        return;
    const QModelIndex current = SomeTable->currentIndex();
    const int r = current.row();
    const int n = tableModel->rowCount();
    if (r + 1 == n && !typed.isEmpty()) {
        tableModel->appendRow();
        pendingSql << QStringLiteral("INSERT INTO %1(%2) VALUES ('%3');")
                          .arg(QLatin1String(g.table), QLatin1String(g.key), text(tableModel, n - 1, 0));
    } else if (r + 2 == n && typed.isEmpty()) {
        if (tableModel->rowHasData(n - 1, g.ignored))
            return;
        QSet<int> skipped = g.ignored;
        skipped.insert(current.column());
        if (tableModel->rowHasData(r, skipped))
            return;
        pendingSql << QStringLiteral("DELETE FROM %1 WHERE %2 = '%3'")
                          .arg(QLatin1String(g.table), QLatin1String(g.key), text(tableModel, r, 0));
        tableModel->removeLastRow();
    }
}

void FCustomNSItemsFull::cellChangedOfElemTable(QWidget *)
{
    const QModelIndex current = ElemTable->currentIndex();
    if (current.column() == 9 || current.column() == 10) {
        const int r = current.row();
        itemModel->setData(itemModel->index(r, 11),
                           text(itemModel, r, 9).toDouble() * text(itemModel, r, 10).toDouble(), Qt::EditRole);
        ElemTable->viewport()->update();
    }
}

void FCustomNSItemsFull::cellChangedOfSomeTable(QWidget *)
{
    if (currentGroup < 3 || currentGroup > 5)
        return;
    const QModelIndex current = SomeTable->currentIndex();
    // A part, size type or fitting takes its material from a library parameter or directly.
    if (current.column() == 5)
        tableModel->setData(tableModel->index(current.row(), 6), QString(), Qt::EditRole);
    else if (current.column() == 6)
        tableModel->setData(tableModel->index(current.row(), 5), QString(), Qt::EditRole);
    SomeTable->viewport()->update();
}

void FCustomNSItemsFull::setChecks(int value)
{
    for (int r = 0; r < itemModel->rowCount(); ++r) {
        const QModelIndex cell = itemModel->index(r, 4);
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

void FCustomNSItemsFull::nextEditingOfElemTable(const QModelIndex &, const QModelIndex &previous)
{
    if (currentGroup != 1)
        loadGroup(currentGroup, previous.row());
}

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
    if (currentGroup == 2 || currentGroup == 6)
        brv::showPictureInLabel(labPIC, QStringLiteral("undefined"));
}

void FCustomNSItemsFull::startCalc()
{
    QStringList keys;
    for (int r = 0; r < itemModel->rowCount(); ++r) {
        if (text(itemModel, r, 4).toInt() == 1)
            keys << text(itemModel, r, 0);
    }
    if (keys.isEmpty())
        return;
    saveItemList();
    loadGroup(currentGroup, -1);
    const int index = selectCalcType->currentIndex();
    const int calcType = index >= 0 && index < calcTypeIds.size() ? calcTypeIds.at(index) : 0;
    {
        brv::ItemCalculator calculator(this);
        calculator.calculateItems(calcType, customId, keys);
    }
    if (currentGroup != 1 && currentGroup != 2)
        loadGroup(currentGroup, -1);
    loadItemList();
    raise();
}

void FCustomNSItemsFull::makeSomeWork()
{
    const QString item = itemKey();
    const QString macro = brv::itemMacroFile(item, brv::protoPath());
    if (macro.isEmpty()) {
        QMessageBox::warning(nullptr, QStringLiteral("Нет макроса расчета"),
                             QStringLiteral("Для выбранного элемента отсутствует макрос расчета."));
        return;
    }
    saveItemList();
    loadGroup(currentGroup, -1);

    const QString macroFile = QDir::tempPath() + QStringLiteral("/tmp.smac");
    const QString constants = QDir::tempPath() + QStringLiteral("/tmp.db");
    QFile::remove(constants);
    brv::SqlBatch batch{brv::SqlStatement("CREATE TABLE tmp.TempConstants(VARSETID INTEGER,VARNAME TEXT,VARVALUE REAL);")};
    QFile file(macroFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QMessageBox::warning(nullptr, QStringLiteral("Ошибка"),
                             QStringLiteral("Не удалось получить доступ к файлу:\n%1.\n\nНе удалось запустить расчет "
                                            "объекта.")
                                 .arg(macroFile));
        return;
    }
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
    batch << brv::SqlStatement(insert, {item, QStringLiteral("SVGPath"), brv::custPrjPath() + QStringLiteral("P") + item + QLatin1Char('_')})
          << brv::SqlStatement(insert, {item, QStringLiteral("ProtoPath"), brv::protoPath() + brv::protoSubPath(library)})
          << brv::SqlStatement(insert, {item, QStringLiteral("DrwEdit"), 1});
    file.write("\xEF\xBB\xBF");
    file.write(line.toUtf8());
    file.close();

    brv::attachDatabase(brv::settingsDbPath(), constants, brv::MissingFile::Create);
    brv::execSqlBatch(batch, brv::settingsDbPath());
    brv::detachDatabase(brv::settingsDbPath(), constants);

    auto *editor = new QProcess(this);
    // The editor's output goes where ours goes: a pipe nobody reads would stop it once full.
    editor->setProcessChannelMode(QProcess::ForwardedChannels);
    if (brv::startSibling(*editor, QStringLiteral("Brelvik"), {macroFile})) {
        connect(editor, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
                &FCustomNSItemsFull::afterRunSomeWork);
        return;
    }
    editor->deleteLater();
    QMessageBox::warning(this, QStringLiteral("Ошибка"), QStringLiteral("Не удалось запустить Графический редактор."));
}

void FCustomNSItemsFull::afterRunSomeWork(int, QProcess::ExitStatus)
{
    brv::showPictureInLabel(labPIC, svgPath->text());
}

void FCustomNSItemsFull::closeEvent(QCloseEvent *event)
{
    brv::setWindowState(brv::WindowCustomNSItems, windowState());
    saveItemList();
    saveGroup(currentGroup, ElemTable->currentIndex().row());
    event->accept();
}
