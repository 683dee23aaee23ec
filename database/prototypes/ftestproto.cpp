#include "database/prototypes/ftestproto.h"

#include "database/app/formwidgets.h"
#include "database/data/connections.h"
#include "database/data/globals.h"
#include "database/data/guidelookups.h"
#include "database/data/settingsaccess.h"
#include "database/app/formplacement.h"
#include "database/prototypes/itemcalculator.h"
#include "database/reports/pictures.h"
#include "tablekit/mymodel.h"
#include "tablekit/smallwidgets.h"
#include "tablekit/universaldelegate.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

namespace {

// What a group of the test item writes: its table, key and the fields of its update.
struct GroupTable
{
    QString table;
    QString key;
    QStringList fields;
    QSet<int> emptySkip;
    bool testItem = true; // the update also makes the row the test item's
};

QStringList numbered(const QString &prefix, int count)
{
    QStringList names;
    for (int k = 1; k <= count; ++k)
        names << prefix + QString::number(k);
    return names;
}

QSet<int> range(int from, int to)
{
    QSet<int> set;
    for (int c = from; c <= to; ++c)
        set.insert(c);
    return set;
}

GroupTable groupTable(int group)
{
    switch (group) {
    case 1:
        return {QStringLiteral("CustomerNsPars"), QStringLiteral("CustomNsParsID"),
                QStringList{QStringLiteral("PriceID")} + numbered(QStringLiteral("CB"), 10), {}, false};
    case 2:
        return {QStringLiteral("CustomerNSItemPars"), QStringLiteral("CustomNSItemParsID"), {QStringLiteral("Value")}, {}, false};
    case 3:
        return {QStringLiteral("CustomerNSItemDet"), QStringLiteral("CustomNSItemDetID"),
                QStringList{"SortD", "DCh",  "PMatID", "PriceID", "DetName", "XD", "YD", "ZD", "SpD", "KrCode", "LKr",
                            "LBk",   "DCnt", "XZ",     "YZ",      "ZZ",      "SpZ", "ZCnt"}
                    + numbered(QStringLiteral("CB"), 10),
                QSet<int>{0, 1, 2, 4} + range(21, 32)};
    case 4:
        return {QStringLiteral("CustomerNSItemTDet"), QStringLiteral("CustomNSItemTDetID"),
                {"SortD", "DCh", "PMatID", "PriceID", "DetName", "XD", "YD", "ZD", "DCnt"},
                {0, 1, 2, 4, 8, 9, 10, 11, 12}};
    case 5:
        return {QStringLiteral("CustomerNSItemFurn"), QStringLiteral("CustomNSItemFurnID"),
                {"SortD", "FCh", "PMatID", "PriceID", "UnID", "FCount"}, {0, 1, 2, 4, 7}};
    case 6:
        return {QStringLiteral("CustomerNSItemDrw"), QStringLiteral("CustomNSItemDrwID"), {"DrwNum", "DrwName"}, {0, 1, 2}};
    case 7:
        return {QStringLiteral("CustomerNSItemSpec"), QStringLiteral("CustomNSItemSpecID"),
                {"MatName", "Articul", "UnitsID", "Cnt", "Price"}, {0, 1, 2}};
    default:
        return {QStringLiteral("CustomerNSItemCalc"), QStringLiteral("CustomNSItemCalcID"), {"CalcName", "Sm"}, {0, 1, 2}};
    }
}

} // namespace

FTestProto::FTestProto(const int &protoId) : protoId(protoId)
{
    buildForm();
    setWindowFlag(Qt::Window);
    brv::placeInScreenCentre(this);
    if (brv::windowState(brv::WindowTestProto) == Qt::WindowMaximized)
        setWindowState(Qt::WindowMaximized);

    currentGroup = 1;
    someWork->hide();
    labPIC->hide();
    showPicturePanel(false);
    Proto->setText(brv::protoName(protoId));
    for (const IdName &item : brv::calcTypeItems()) {
        selectCalcType->addItem(item.name);
        calcTypeIds.append(item.id);
    }
    tableModel = new MyModel(nullptr);
    tableDelegate = new UniversalDelegate(tableModel);
    SomeTable->setItemDelegate(tableDelegate);
    SomeTable->setModel(tableModel);
    loadGroup(0);

    connect(tableDelegate, &QAbstractItemDelegate::closeEditor, this, &FTestProto::cellChangedOfSomeTable);
    connect(tableDelegate, &UniversalDelegate::valueChanged, this, &FTestProto::nowEdited);
    connect(SomeTable->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &FTestProto::nextEdited);
    for (QPushButton *button : {Sw1, Sw2, Sw3, Sw4, Sw5, Sw6, Sw7, Sw8})
        connect(button, &QPushButton::clicked, this, &FTestProto::groupSwUpdate);
    connect(Close, &QPushButton::clicked, this, &QDialog::close);
    connect(runCalc, &QPushButton::clicked, this, &FTestProto::startCalc);
}

FTestProto::~FTestProto()
{
    SomeTable->setModel(nullptr);
    tableModel->clear();
    delete tableModel; // the delegate goes with it
}

void FTestProto::buildForm()
{
    brv::setFormLook(this, QStringLiteral("FTestProto"), QStringLiteral("Тестирование расчетов по прототипу"), QSize(800, 600));
    QFont bold = font();
    bold.setWeight(75);
    auto labelled = [this](const QString &name, const QString &text, QWidget *field) {
        auto *column = new QVBoxLayout;
        QLabel *label = brv::namedLabel(name, text, this);
        label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        column->addWidget(label);
        column->addWidget(field);
        return column;
    };
    Proto = new QLineEdit(this);
    Proto->setObjectName(QStringLiteral("Proto"));
    Price = new QLineEdit(this);
    Price->setObjectName(QStringLiteral("Price"));
    selectCalcType = new QComboBox(this);
    selectCalcType->setObjectName(QStringLiteral("selectCalcType"));
    runCalc = brv::namedButton(QStringLiteral("runCalc"), QStringLiteral("Запуск расчета"), this);
    Close = brv::namedButton(QStringLiteral("Close"), QStringLiteral("Закрыть"), this, true);
    Close->setDefault(true);
    for (QLineEdit *field : {Proto, Price})
        field->setReadOnly(true);
    for (QWidget *widget : std::initializer_list<QWidget *>{Proto, Price, selectCalcType, runCalc})
        widget->setFont(bold);

    auto *top = new QHBoxLayout;
    top->addLayout(labelled(QStringLiteral("label_5"), QStringLiteral("Прототип:"), Proto));
    top->addLayout(labelled(QStringLiteral("label_4"), QStringLiteral("Цена:"), Price));
    top->addLayout(labelled(QStringLiteral("label_3"), QStringLiteral("Тип расчета:"), selectCalcType));
    top->addStretch();
    auto *buttons = new QVBoxLayout;
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addWidget(runCalc);
    buttonRow->addWidget(Close);
    buttons->addLayout(buttonRow);
    buttons->addSpacerItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Fixed));
    top->addLayout(buttons);

    const QStringList captions{"Пар.заказа", "Параметры", "Детали", "Типоразмеры", "Фурнитура", "Чертежи",
                               "Спецификация", "Калькуляция"};
    QPushButton **switches[] = {&Sw1, &Sw2, &Sw3, &Sw4, &Sw5, &Sw6, &Sw7, &Sw8};
    auto *groups = new QHBoxLayout;
    for (int k = 0; k < 8; ++k) {
        QPushButton *button = brv::namedButton(QStringLiteral("Sw%1").arg(k + 1), captions.at(k), this);
        button->setCheckable(true);
        *switches[k] = button;
        groups->addWidget(button);
        if (k == 0)
            groups->addStretch();
    }
    Sw1->setChecked(true);

    SomeTable = new QTableView(this);
    SomeTable->setObjectName(QStringLiteral("SomeTable"));
    applyTableLook(SomeTable);
    SomeTable->setContextMenuPolicy(Qt::ActionsContextMenu);
    someWork = brv::namedButton(QStringLiteral("someWork"), QStringLiteral("Доработка"), this);
    labPIC = new QLabel(this);
    labPIC->setObjectName(QStringLiteral("labPIC"));
    labPIC->setFrameShape(QFrame::StyledPanel);
    labPIC->setAlignment(Qt::AlignCenter);
    labPIC->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    picturePanel = new QWidget(this);
    verticalLayout_5 = new QVBoxLayout(picturePanel);
    verticalLayout_5->setContentsMargins(0, 0, 0, 0);
    auto *work = new QHBoxLayout;
    work->addWidget(someWork);
    work->addStretch();
    verticalLayout_5->addLayout(work);
    verticalLayout_5->addWidget(labPIC);
    horizontalLayout_4 = new QHBoxLayout;
    horizontalLayout_4->addWidget(SomeTable);
    horizontalLayout_4->addWidget(picturePanel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(groups);
    layout->addLayout(horizontalLayout_4);
}

void FTestProto::showPicturePanel(bool shown)
{
    // The panel stands in the row beside the table only while a group shows a picture.
    if (shown && horizontalLayout_4->indexOf(picturePanel) < 0)
        horizontalLayout_4->addWidget(picturePanel);
    else if (!shown)
        horizontalLayout_4->removeWidget(picturePanel);
    picturePanel->setVisible(shown);
}

void FTestProto::groupSwUpdate()
{
    auto *button = qobject_cast<QPushButton *>(sender());
    if (!button)
        return;
    button->setChecked(true);
    const QString name = button->objectName();
    int group = 8;
    for (int k = 1; k <= 7; ++k) {
        if (name == QStringLiteral("Sw%1").arg(k))
            group = k;
    }
    if (group == currentGroup)
        return;
    const int old = currentGroup;
    currentGroup = group;
    const bool pictured = group == 2 || group == 6;
    labPIC->setVisible(pictured);
    if (pictured != (old == 2 || old == 6))
        showPicturePanel(pictured);
    QPushButton *switches[] = {Sw1, Sw2, Sw3, Sw4, Sw5, Sw6, Sw7, Sw8};
    switches[old - 1]->setChecked(false);
    loadGroup(old);
}

void FTestProto::setProcessingColumns(int firstColumn, bool show)
{
    const QList<IdName> types = brv::processingTypeItems();
    for (int k = 1; k <= 10; ++k) {
        const int column = firstColumn + k;
        if (k > types.size()) {
            SomeTable->setColumnHidden(column, true);
            continue;
        }
        tableDelegate->columnKinds.insert(column, 3);
        tableModel->columnWidths.insert(
            column, tableDelegate->setColumnItems(column, brv::processingBaseItems(QString::number(types.at(k - 1).id))));
        tableModel->editableColumns.insert(column);
        tableModel->setHeaderData(column, Qt::Horizontal, types.at(k - 1).name, Qt::EditRole);
        if (show)
            SomeTable->setColumnHidden(column, false);
        else
            SomeTable->resizeColumnToContents(column);
    }
}

void FTestProto::loadGroup(const int &previousGroup)
{
    if (previousGroup != 0) {
        saveGroup(previousGroup);
        tableModel->columnWidths.clear();
    }
    const QSqlDatabase db = QSqlDatabase::database(brv::settingsDbPath(), false);
    auto caption = [this](int column, const QString &text) {
        tableModel->setHeaderData(column, Qt::Horizontal, text, Qt::EditRole);
    };
    auto show = [this](const QSet<int> &columns, bool editable) {
        for (int column : columns) {
            SomeTable->setColumnHidden(column, false);
            if (editable)
                tableModel->editableColumns.insert(column);
        }
    };
    auto hide = [this](const QSet<int> &columns) {
        for (int column : columns)
            SomeTable->setColumnHidden(column, true);
    };
    auto columnList = [this](int column, const QList<IdName> &items, int kind) {
        tableDelegate->columnKinds.insert(column, kind);
        tableModel->columnWidths.insert(column, tableDelegate->setColumnItems(column, items));
    };
    auto cellList = [this](int row, int column, const QList<IdName> &items) {
        const QModelIndex cell = tableModel->index(row, column);
        tableDelegate->cellKinds.insert(cell, 3);
        tableModel->expandColumnWidth(column, tableDelegate->setCellValueList(cell, items));
    };
    const GroupTable table = groupTable(currentGroup);
    auto loadTable = [&](const QString &select) {
        tableModel->setQuery(select, db);
        tableModel->loadNextId(QStringLiteral("SELECT MAX(%1)+1 FROM %2;").arg(table.key, table.table), db);
    };

    switch (currentGroup) {
    case 1:
        tableModel->setQuery(QStringLiteral(
            "SELECT CustomerNsPars.CustomNsParsID,CustomerNsPars.CustomID,CustomerNsPars.PLParID,ProtoLibParam.Name,"
            "CustomerNsPars.PriceID,CustomerNsPars.CB1,CustomerNsPars.CB2,CustomerNsPars.CB3,CustomerNsPars.CB4,"
            "CustomerNsPars.CB5,CustomerNsPars.CB6,CustomerNsPars.CB7,CustomerNsPars.CB8,CustomerNsPars.CB9,"
            "CustomerNsPars.CB10 FROM CustomerNsPars INNER JOIN ProtoLibParam ON CustomerNsPars.PLParID = "
            "ProtoLibParam.ProtoLibParamID WHERE CustomID='0';"), db);
        show({3, 4}, false);
        caption(3, QStringLiteral("Параметр"));
        caption(4, QStringLiteral("Значение"));
        hide({0, 1, 2});
        tableModel->editableColumns.remove(3);
        tableModel->editableColumns.insert(4);
        for (int row = 0; row < tableModel->rowCount(); ++row)
            cellList(row, 4, brv::paramPriceItems(tableModel->data(tableModel->index(row, 2), Qt::EditRole).toInt()));
        setProcessingColumns(4, true);
        break;
    case 2:
        brv::showPictureInLabel(labPIC, brv::protoPath() + brv::protoPicturePath(protoId));
        tableModel->setQuery(QStringLiteral(
            "SELECT CustomerNSItemPars.CustomNSItemParsID,CustomerNSItemPars.CustomID,CustomerNSItemPars.ParID, "
            "ProtoPar.ParPromt,CustomerNSItemPars.Value, ProtoPar.ParType,ProtoPar.ParID, ProtoPar.MinValue, "
            "ProtoPar.MaxValue FROM CustomerNSItemPars  INNER JOIN ProtoPar ON CustomerNSItemPars.ParID = "
            "ProtoPar.ParID WHERE CustomNSItemID = '0' ORDER BY ProtoPar.ParSort;"), db);
        tableModel->columnAlignment.insert(4, 2);
        for (int row = 0; row < tableModel->rowCount(); ++row) {
            const int type = tableModel->data(tableModel->index(row, 5), Qt::EditRole).toInt();
            const QModelIndex cell = tableModel->index(row, 4);
            if (type == 1)
                tableDelegate->cellKinds.insert(cell, 6);
            else if (type == 2)
                tableDelegate->cellKinds.insert(cell, 7);
            else if (type == 3)
                tableDelegate->cellKinds.insert(cell, 1);
            else
                cellList(row, 4,
                         brv::paramValueItems(type == 4 ? tableModel->data(tableModel->index(row, 6), Qt::EditRole).toInt()
                                                        : type));
        }
        tableModel->editableColumns.remove(3);
        show({3, 4}, false);
        tableModel->editableColumns.insert(4);
        caption(3, QStringLiteral("Параметр"));
        caption(4, QStringLiteral("Значение"));
        hide({0, 1, 2, 5, 6, 7, 8});
        break;
    case 3: {
        loadTable(QStringLiteral("SELECT * FROM CustomerNSItemDet WHERE CustomNSItemID = '0' ORDER BY SortD;"));
        hide({0, 1, 2});
        show(range(3, 20), true);
        const QStringList captions{"№", "Oтобр.", "Пар.материал", "Материал(ID)", "Наименование", "Xд", "Yд", "Zд",
                                   "НШд", "К.кр", "Дл.кр.", "Дл.б.кр.", "Кол.д.", "Xз", "Yз", "Zз", "НШз", "Кол.з"};
        for (int k = 0; k < captions.size(); ++k)
            caption(3 + k, captions.at(k));
        tableDelegate->columnKinds.insert(3, 7);
        tableDelegate->columnKinds.insert(4, 1);
        columnList(5, brv::protoPartParamItems(protoId), 3);
        columnList(6, brv::partPriceItems(), 9);
        for (int column : {8, 9, 10, 13, 14, 15, 16, 17, 18})
            tableDelegate->columnKinds.insert(column, 6);
        columnList(11, brv::veneerDirectionItems(), 3);
        columnList(12, brv::edgeCodeItems(), 3);
        columnList(19, brv::veneerDirectionItems(), 3);
        tableDelegate->columnKinds.insert(20, 7);
        setProcessingColumns(20, false);
        hide({31, 32}); // CoverText and ShpFlag
        tableModel->appendRow();
        tableModel->columnAlignment.insert(4, 2);
        break;
    }
    case 4:
        loadTable(QStringLiteral("SELECT * FROM CustomerNSItemTDet WHERE CustomNSItemID = '0' ORDER BY SortD;"));
        tableModel->insertColumns(7, 1);
        for (auto [column, text] : std::initializer_list<std::pair<int, const char *>>{
                 {3, "№"}, {4, "Oтобр."}, {5, "Пар.материал"}, {6, "Материал(ID)"}, {7, "Наименование"}, {8, "..."},
                 {9, "Xд"}, {10, "Yд"}, {11, "Zд"}, {12, "Кол."}})
            caption(column, QString::fromUtf8(text));
        tableModel->appendRow();
        tableModel->columnAlignment.insert(4, 2);
        show(range(3, 12), true);
        hide({0, 1, 2, 13});
        tableDelegate->columnKinds.insert(3, 7);
        tableDelegate->columnKinds.insert(4, 1);
        columnList(5, brv::protoSizeTypeParamItems(protoId), 3);
        columnList(6, brv::sizeTypePriceItems(), 9);
        tableDelegate->columnKinds.insert(12, 6);
        break;
    case 5:
        loadTable(QStringLiteral("SELECT * FROM CustomerNSItemFurn WHERE CustomNSItemID = '0' ORDER BY SortD;"));
        for (auto [column, text] : std::initializer_list<std::pair<int, const char *>>{
                 {3, "№"}, {4, "Oтобр."}, {5, "Пар.материал"}, {6, "Материал(ID)"}, {7, "Ед.изм."}, {8, "Кол."}})
            caption(column, QString::fromUtf8(text));
        tableModel->appendRow();
        tableModel->columnAlignment.insert(4, 2);
        hide({0, 1, 2});
        show(range(3, 8), true);
        tableDelegate->columnKinds.insert(3, 7);
        tableDelegate->columnKinds.insert(4, 1);
        columnList(5, brv::protoFittingParamItems(protoId), 3);
        columnList(6, brv::fittingPriceItems(), 9);
        columnList(7, brv::unitsItems(), 3);
        tableDelegate->columnKinds.insert(8, 6);
        break;
    case 6:
        loadTable(QStringLiteral("SELECT * FROM CustomerNSItemDrw WHERE CustomNSItemID = '0' ORDER BY DrwNum;"));
        caption(3, QStringLiteral("№"));
        caption(4, QStringLiteral("Имя чертежа"));
        tableDelegate->columnKinds.insert(3, 7);
        tableModel->appendRow();
        tableModel->columnAlignment.insert(3, 2);
        tableModel->columnAlignment.insert(4, 2);
        // The number is shown even where the costing table hid its column before.
        show({3, 4}, true);
        hide({0, 1, 2});
        if (tableModel->rowCount() > 0)
            SomeTable->setCurrentIndex(tableModel->index(0, 4));
        break;
    case 7:
        loadTable(QStringLiteral("SELECT CustomNSItemSpecID,CustomID,CustomNSItemID,MatName,Articul,UnitsID,Cnt,Price FROM "
                                 "CustomerNSItemSpec WHERE CustomNSItemID = '0' ORDER BY MatName;"));
        tableModel->insertColumns(8, 1);
        for (auto [column, text] : std::initializer_list<std::pair<int, const char *>>{
                 {3, "Материал"}, {4, "Артикул"}, {5, "Ед.изм."}, {6, "Колич."}, {7, "Цена (у.е.)"}, {8, "Сумма (у.е.)"}})
            caption(column, QString::fromUtf8(text));
        tableModel->appendRow();
        show(range(3, 8), true);
        hide({0, 1, 2});
        columnList(5, brv::unitsItems(), 3);
        tableDelegate->columnKinds.insert(6, 6);
        tableDelegate->columnKinds.insert(7, 4);
        tableDelegate->columnKinds.insert(8, 10);
        for (int row = 0; row < tableModel->rowCount() - 1; ++row)
            updateSpecSum(row);
        break;
    default:
        loadTable(QStringLiteral("SELECT * FROM CustomerNSItemCalc WHERE CustomNSItemID = '0' ORDER BY CalcName;"));
        tableModel->editableColumns.insert(4);
        tableModel->editableColumns.insert(5);
        caption(4, QStringLiteral("Статья"));
        caption(5, QStringLiteral("Сумма (у.е.)"));
        tableModel->appendRow();
        tableModel->columnAlignment.insert(4, 2);
        hide({0, 1, 2, 3});
        show({4, 5}, false);
        tableDelegate->columnKinds.insert(5, 4);
        break;
    }
    // Columns an earlier group showed and this table does not have stay out of sight.
    for (int column = tableModel->columnCount(); column < 40; ++column)
        SomeTable->setColumnHidden(column, true);
    SomeTable->resizeColumnsToContents();
}

void FTestProto::updateSpecSum(const int &row)
{
    const QSqlRecord record = tableModel->record(row);
    const double s = record.value(QStringLiteral("Cnt")).toDouble() * record.value(QStringLiteral("Price")).toDouble();
    const double b = std::trunc(s / 0.01) * 0.01;
    const double sum = s - b > 0.005 ? b + 0.01 : b;
    tableDelegate->cellCaptions.insert(tableModel->index(row, 8), QString::number(sum, 'f', 2));
}

void FTestProto::saveGroup(const int &group)
{
    const bool withLastRow = group <= 2;
    brv::SqlBatch batch;
    if (tableModel->hasChanges(withLastRow)) {
        const GroupTable table = groupTable(group);
        if (!withLastRow) {
            for (const QString &sql : qAsConst(pendingSql))
                batch << brv::SqlStatement(sql);
        }
        QStringList assignments;
        if (table.testItem)
            assignments << QStringLiteral("CustomID = 0") << QStringLiteral("CustomNSItemID = 0");
        for (const QString &field : table.fields)
            assignments << field + QStringLiteral(" = ?");
        const QString update = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?;")
                                   .arg(table.table, assignments.join(QStringLiteral(", ")), table.key);
        for (int row : tableModel->changedRows(withLastRow)) {
            const QSqlRecord record = tableModel->record(row);
            QVariantList values;
            for (const QString &field : table.fields)
                values << record.value(field).toString();
            values << record.value(table.key).toString();
            batch << brv::SqlStatement(update, values);
        }
    }
    if (!batch.isEmpty())
        brv::execSqlBatch(batch, brv::settingsDbPath());
    pendingSql.clear();
    tableModel->editCache.clear();
    tableModel->changed = false;
    tableModel->clear();
    tableDelegate->clearSettings();
}

void FTestProto::nowEdited(const QString &text)
{
    if (currentGroup < 3 || currentGroup > 7)
        return;
    const QModelIndex current = SomeTable->currentIndex();
    const int r = current.row();
    const int n = tableModel->rowCount();
    const GroupTable table = groupTable(currentGroup);
    auto keyOf = [this](int row) { return tableModel->data(tableModel->index(row, 0), Qt::EditRole).toString(); };
    if (r + 1 == n && !text.isEmpty()) {
        tableModel->appendRow();
        // The keys are numbers the model gave.
        pendingSql << QStringLiteral("INSERT INTO %1 (%2) VALUES('%3')").arg(table.table, table.key, keyOf(n - 1));
    } else if (r + 2 == n && text.isEmpty()) {
        QSet<int> skipCurrent = table.emptySkip;
        skipCurrent.insert(current.column());
        if (tableModel->rowHasData(n - 1, table.emptySkip) || tableModel->rowHasData(r, skipCurrent))
            return;
        pendingSql << QStringLiteral("DELETE FROM %1 WHERE %2 = '%3'").arg(table.table, table.key, keyOf(n - 2));
        tableModel->removeLastRow();
    }
}

void FTestProto::cellChangedOfSomeTable()
{
    if (currentGroup < 3 || currentGroup > 5)
        return;
    const QModelIndex current = SomeTable->currentIndex();
    // A row names its material either through a library parameter or directly, not both.
    if (current.column() == 5)
        tableModel->setData(tableModel->index(current.row(), 6), QString(), Qt::EditRole);
    else if (current.column() == 6)
        tableModel->setData(tableModel->index(current.row(), 5), QString(), Qt::EditRole);
}

void FTestProto::startCalc()
{
    loadGroup(currentGroup);
    const int index = selectCalcType->currentIndex();
    const int calcType = index >= 0 && index < calcTypeIds.size() ? calcTypeIds.at(index) : 0;
    auto *calculator = new brv::ItemCalculator(this);
    Price->setText(calculator->calculateTestItem(calcType, protoId));
    delete calculator;
    if (currentGroup != 1 && currentGroup != 2)
        loadGroup(currentGroup);
    raise();
}

void FTestProto::nextEdited(const QModelIndex &current, const QModelIndex &)
{
    if (currentGroup != 6)
        return;
    const QString number = current.isValid()
                               ? tableModel->data(tableModel->index(current.row(), 3), Qt::EditRole).toString()
                               : QString();
    brv::showPictureInLabel(labPIC, QDir::tempPath() + QStringLiteral("/P0_") + number + QStringLiteral(".svg"));
}

void FTestProto::resizeEvent(QResizeEvent *)
{
    if (currentGroup == 2 || currentGroup == 6)
        brv::showPictureInLabel(labPIC, QStringLiteral("undefined"));
}

void FTestProto::closeEvent(QCloseEvent *event)
{
    brv::setWindowState(brv::WindowTestProto, windowState());
    event->accept();
}
