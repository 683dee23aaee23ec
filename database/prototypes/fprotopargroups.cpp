/*
 * Holds two dialogs: one edits parameter groups and the values of the current group, the other
 * picks materials from the price list for such a group. The first saves its own edits before it
 * opens the second, because the second writes straight to the database. When the second closes,
 * the values are listed again so that the new rows appear. Values of a group are kept in
 * ProtoParSubst under the group's number with a minus sign.
 */
#include "database/prototypes/fprotopargroups.h"
#include "tablekit/windowfit.h"

#include "database/app/formwidgets.h"
#include "database/app/referencedialog.h"
#include "database/app/tablerows.h"
#include "database/data/globals.h"
#include "database/data/guidelookups.h"
#include "database/data/settingsaccess.h"
#include "database/prototypes/fprotoconstants.h"
#include "database/app/formplacement.h"
#include "tablekit/mymodel.h"
#include "tablekit/universaldelegate.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTableView>
#include <QVBoxLayout>

FProtoParGroups::FProtoParGroups()
{
    // The widgets and actions come first, as setupTables below receives their pointers.
    buildForm();

    brv::ReferenceTableSpec groups;
    groups.table = QStringLiteral("ProtoParGroups");
    groups.keyField = QStringLiteral("ParGroupID");
    // Sorting by the key after GroupSort keeps groups with the same number in a steady order from
    // one listing to the next.
    groups.selectSql = QStringLiteral("SELECT ParGroupID,GroupSort,GroupName FROM ProtoParGroups ORDER BY GroupSort,ParGroupID;");
    groups.updateFields = QStringList{QStringLiteral("GroupSort"), QStringLiteral("GroupName")};
    groups.headers = {{1, QStringLiteral("№")}, {2, QStringLiteral("Название")}};
    groups.editableColumns = {1, 2};
    groups.editorKinds = {{1, EditorKind::Integer}};
    groups.nameColumn = 2;
    // The values table takes its specification from paramValuesSpec; only the caption is given
    // here. Close and the two delete actions are passed along too, and this constructor connects
    // none of them itself.
    setupTables(groups, paramValuesSpec(QStringLiteral("Параметр")),
                QStringLiteral("Были внесены изменения в групповые параметры.\nСохранить их?"), Param, ParamValues, Close,
                deleteParamAction, deleteParamValueAction);
    // The copy and paste actions are attached to the row header of the values, since they work on
    // whole rows.
    for (QAction *action : {copyParamValueAction, pasteParamValueAction})
        ParamValues->verticalHeader()->addAction(action);
    Param->horizontalHeader()->setStretchLastSection(true);
    brv::fitColumnsToContents(Param);

    connect(AddFromPrice, &QPushButton::clicked, this, &FProtoParGroups::showAddFromPriceDialog);
    connect(NewNumber, &QPushButton::clicked, this, &FProtoParGroups::CreateNumber);
    connect(copyParamValueAction, &QAction::triggered, this, &FProtoParGroups::copyParamValuesRow);
    connect(pasteParamValueAction, &QAction::triggered, this, &FProtoParGroups::pasteParamValuesRow);
}

FProtoParGroups::~FProtoParGroups() = default;

void FProtoParGroups::buildForm()
{
    brv::setFormLook(this, QStringLiteral("FProtoParGroups"), QStringLiteral("Пользовательские групповые параметры"),
                     QSize(600, 600));
    brv::placeInScreenCentre(this);
    setWindowFlags(Qt::Window);

    Param = new QTableView(this);
    Param->setObjectName(QStringLiteral("Param"));
    Param->setMaximumWidth(220);
    ParamValues = new QTableView(this);
    ParamValues->setObjectName(QStringLiteral("ParamValues"));
    for (QTableView *view : {Param, ParamValues})
        brv::ReferenceTableDialog::styleTableView(view);
    AddFromPrice = brv::namedButton(QStringLiteral("AddFromPrice"), QStringLiteral("Добавить из прайса"), this);
    NewNumber = brv::namedButton(QStringLiteral("NewNumber"), QStringLiteral("Пронумеровать"), this);
    Close = brv::namedButton(QStringLiteral("Close"), QStringLiteral("Закрыть"), this, true);
    Close->setDefault(true);

    auto *left = new QVBoxLayout;
    left->addWidget(brv::boldLabel(QStringLiteral("label_25"), QStringLiteral("Групповой параметр:"), this));
    left->addWidget(Param);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(AddFromPrice);
    buttons->addWidget(NewNumber);
    buttons->addStretch();
    buttons->addWidget(Close);
    auto *right = new QVBoxLayout;
    right->addLayout(buttons);
    right->addWidget(brv::boldLabel(QStringLiteral("label_26"), QStringLiteral("Набор значений:"), this));
    right->addWidget(ParamValues);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(right);

    deleteParamAction = brv::namedDeleteAction(QStringLiteral("deleteParamAction"), this);
    deleteParamValueAction = brv::namedDeleteAction(QStringLiteral("deleteParamValueAction"), this);
    copyParamValueAction = brv::namedAction(QStringLiteral("copyParamValueAction"), QStringLiteral("&Копировать запись"), this);
    pasteParamValueAction = brv::namedAction(QStringLiteral("pasteParamValueAction"), QStringLiteral("&Вставить запись"), this);
}

void FProtoParGroups::copyParamValuesRow()
{
    brv::copySelectedRows(ParamValues);
}

void FProtoParGroups::pasteParamValuesRow()
{
    // A values table that has not been listed yet has no columns, and then there is nothing to
    // paste into.
    if (brv::ReferenceTable *values = detailTable(); values && values->model()->columnCount() > 0) {
        brv::pasteRows(values, ParamValues);
        ParamValues->scrollToBottom();
    }
}

// Numbers the values by the order of their texts. The rows stay where they are: only the number in
// column 2 is written, from the text in column 3.
void FProtoParGroups::CreateNumber()
{
    brv::ReferenceTable *values = detailTable();
    if (!values)
        return;
    MyModel *model = values->model();
    const int rows = model->rowCount() - 1; // the trailing row is not numbered
    // Texts compared code unit by code unit; a later row with the same text takes its place.
    QMap<QString, int> rowOfText;
    // The map sorts its keys, which gives the numbering its order. Texts are compared as texts, so
    // "10" comes before "9".
    for (int row = 0; row < rows; ++row)
        rowOfText.insert(model->data(model->index(row, 3), Qt::EditRole).toString(), row);
    // An empty model gives rows = -1, and a vector cannot have a negative size. Each row starts at
    // 0, and a row whose text occurs again further down keeps that 0.
    QVector<int> numbers(qMax(rows, 0), 0);
    int number = 0;
    // For the texts "b", "a", "b" the map holds a at row 1 and b at row 2, so the rows get the
    // numbers 0, 1 and 2.
    for (auto it = rowOfText.constBegin(); it != rowOfText.constEnd(); ++it)
        numbers[it.value()] = ++number;
    for (int row = 0; row < rows; ++row)
        model->setData(model->index(row, 2), QString::number(numbers.at(row)), Qt::EditRole);
    ParamValues->viewport()->update();
}

void FProtoParGroups::showAddFromPriceDialog()
{
    const QModelIndex current = Param->currentIndex();
    if (!current.isValid()) {
        QMessageBox::information(this, QStringLiteral("Не выбран групповой параметр"),
                                 QStringLiteral("Выберите групповой параметр в левом столбце"));
        return;
    }
    // The key is read before the save, which may list the groups anew and change the row numbers.
    const QString groupId = masterTable()->keyOfRow(current.row());
    // The price dialog writes the values at once, so the group and what is typed are stored
    // first: no value is left without its group.
    brv::commitOpenEditor(Param);
    // Both grids may have an open cell, and its text must reach the model before the save.
    brv::commitOpenEditor(ParamValues);
    // If the save fails the price dialog is not opened, so no value can be written for a group
    // that is not stored.
    if (!save())
        return;
    auto *prices = new FParFromPrice(groupId);
    prices->exec();
    prices->deleteLater();
    // The price dialog wrote to the database behind the model's back, so the values are read
    // again. The table is asked for only now, since the save may have changed which one is
    // current.
    if (brv::ReferenceTable *values = detailTable()) {
        brv::listRows(values, ParamValues, values->spec().selectSql.arg(detailLinkKey(QString::number(groupId.toLongLong()))));
        // The new listing can bring back the key and link columns, so both are hidden again.
        ParamValues->setColumnHidden(0, true);
        ParamValues->setColumnHidden(1, true);
    }
}

// ---- materials from the price list ----

FParFromPrice::FParFromPrice(const QString &groupId)
    : m_groupId(QString::number(groupId.toLongLong())), m_model(new MyModel(nullptr))
{
    // The combo boxes and the view used below are created here.
    buildForm();
    // Each box gets a list of ids filled in step with it, so that a position in the box is also
    // the position of its id. Anything added to one must be added to the other at the same place.
    for (const IdName &item : brv::purposeItems()) {
        selectType->addItem(item.name);
        m_purposeIds.append(item.id);
    }
    for (const IdName &item : brv::materialsItems()) {
        selectGrName->addItem(item.name);
        m_materialIds.append(item.id);
    }
    // Only the tick in column 0 can be changed; the id and the name of the material are for
    // reading.
    m_model->editableColumns = {0};
    m_model->columnAlignments.insert(0, 2);
    auto *delegate = new UniversalDelegate(m_model);
    delegate->columnKinds.insert(0, EditorKind::Check);
    Price->setItemDelegate(delegate);
    // The model is set before the first listing, because listPrices fits the columns of the view.
    Price->setModel(m_model);
    ShowAllPrice();
    Price->horizontalHeader()->setStretchLastSection(true);

    connect(ShowAll, &QPushButton::clicked, this, &FParFromPrice::ShowAllPrice);
    connect(Close, &QPushButton::clicked, this, &QDialog::close);
    // The signal activated comes only from a choice by the user, so filling the boxes does not
    // filter. The first listing is therefore complete although both boxes already show their first
    // entry.
    connect(selectType, QOverload<int>::of(&QComboBox::activated), this, &FParFromPrice::updateFilterWithType);
    connect(selectGrName, QOverload<int>::of(&QComboBox::activated), this, &FParFromPrice::updateFilterWithGrName);
    connect(Select, &QPushButton::clicked, this, &FParFromPrice::SelectColumn);
    connect(UnSelect, &QPushButton::clicked, this, &FParFromPrice::UnSelectColumn);
    connect(Insert, &QPushButton::clicked, this, &FParFromPrice::InsertValuesIntoGrPars);
}

FParFromPrice::~FParFromPrice()
{
    // The view is a child widget and is destroyed only after this body, so it must let go of the
    // model before the model is deleted.
    Price->setModel(nullptr);
    m_model->clear();
    delete m_model; // the delegate goes with it
}

void FParFromPrice::buildForm()
{
    brv::setFormLook(this, QStringLiteral("FParFromPrice"),
                     QStringLiteral("Выбор материалов для добавления в группу параметров"), QSize(504, 600));
    brv::placeInScreenCentre(this);
    setWindowFlags(Qt::Window);
    selectType = new QComboBox(this);
    selectType->setObjectName(QStringLiteral("selectType"));
    selectGrName = new QComboBox(this);
    selectGrName->setObjectName(QStringLiteral("selectGrName"));
    ShowAll = brv::namedButton(QStringLiteral("ShowAll"), QStringLiteral("Показать все"), this);
    Price = new QTableView(this);
    Price->setObjectName(QStringLiteral("Price"));
    brv::ReferenceTableDialog::styleTableView(Price);
    Select = brv::namedButton(QStringLiteral("Select"), QStringLiteral("Выделить все"), this);
    UnSelect = brv::namedButton(QStringLiteral("UnSelect"), QStringLiteral("Снять выдел"), this);
    Insert = brv::namedButton(QStringLiteral("Insert"), QStringLiteral("Добавить"), this);
    Close = brv::namedButton(QStringLiteral("Close"), QStringLiteral("Закрыть"), this, true);
    Close->setDefault(true);

    auto *filters = new QHBoxLayout;
    filters->addWidget(brv::boldLabel(QStringLiteral("label_25"), QStringLiteral("Фильтры:"), this));
    filters->addWidget(brv::namedLabel(QStringLiteral("label"), QStringLiteral("Назначение:"), this));
    filters->addWidget(selectType);
    filters->addWidget(brv::namedLabel(QStringLiteral("label_2"), QStringLiteral("Гр.имя:"), this));
    filters->addWidget(selectGrName);
    filters->addWidget(ShowAll);
    filters->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Select);
    buttons->addWidget(UnSelect);
    buttons->addStretch();
    buttons->addWidget(Insert);
    buttons->addWidget(Close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(Price);
    layout->addLayout(buttons);
}

// Replaces the listing with the materials whose field equals the id, or with the whole price list
// when no field is named. Only one condition is ever applied: choosing a purpose drops an earlier
// choice of material group, and the other way round.
void FParFromPrice::listPrices(const QString &where, int id)
{
    m_model->clear();
    // The edits and the changed mark belong to the previous listing; its ticks must not turn up on
    // other materials that now have the same row numbers.
    m_model->editCache.clear();
    m_model->changed = false;
    // The tick column is a constant with no field behind it, so each listing starts with nothing
    // ticked and ticks are never stored.
    QString sql = QStringLiteral("SELECT '0' AS CheckSt,PriceID,MName FROM Price");
    // Only the field name and a number are put into the text. The field name comes from the two
    // filter methods below, not from user input.
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE %1 = '%2'").arg(where).arg(id); // a key of the program's own tables
    // The connection is found by the settings database path as its name. The false means that it
    // is not opened here if it is closed.
    m_model->setQuery(sql + QStringLiteral(" ORDER BY MName;"), QSqlDatabase::database(brv::settingsDbPath(), false));
    // The headers are set after the query, which is what gives the model its three columns.
    m_model->setHeaderData(0, Qt::Horizontal, QStringLiteral("Выб."), Qt::EditRole);
    m_model->setHeaderData(1, Qt::Horizontal, QStringLiteral("ID"), Qt::EditRole);
    m_model->setHeaderData(2, Qt::Horizontal, QStringLiteral("Материал"), Qt::EditRole);
    brv::fitColumnsToContents(Price);
}

void FParFromPrice::ShowAllPrice()
{
    listPrices();
}

void FParFromPrice::updateFilterWithType(int index)
{
    // The box passes its position, and the id at the same position in the list is what the query
    // needs. A position outside the list is ignored.
    if (index >= 0 && index < m_purposeIds.size())
        listPrices(QStringLiteral("ConstrID"), m_purposeIds.at(index));
}

void FParFromPrice::updateFilterWithGrName(int index)
{
    if (index >= 0 && index < m_materialIds.size())
        listPrices(QStringLiteral("MatID"), m_materialIds.at(index));
}

// Sets the tick in the rows of the present listing only, so with a filter active just the filtered
// materials are affected. The repaint is asked for once, after the loop.
void FParFromPrice::tickAll(const QString &tick)
{
    for (int row = 0; row < m_model->rowCount(); ++row)
        m_model->setData(m_model->index(row, 0), tick, Qt::EditRole);
    Price->viewport()->update();
}

void FParFromPrice::SelectColumn()
{
    tickAll(QStringLiteral("1"));
}

void FParFromPrice::UnSelectColumn()
{
    tickAll(QStringLiteral("0"));
}

// Gathers one insertion for each ticked row and runs them together as one batch. Materials hidden
// by a filter are not in the model and so are not added.
void FParFromPrice::InsertValuesIntoGrPars()
{
    brv::SqlBatch batch;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QModelIndex tick = m_model->index(row, 0);
        if (m_model->data(tick, Qt::EditRole).toInt() != 1)
            continue;
        // Group 12 is written as ParID "-12". The constructor has already turned the id into a
        // plain decimal number, so the minus sign gives a proper negative one. TValue takes the
        // material's name from column 2, and Value its PriceID from column 1.
        batch << brv::SqlStatement(QStringLiteral("INSERT INTO ProtoParSubst (ParID,TValue,Value) VALUES (?,?,?);"),
                                   {QLatin1Char('-') + m_groupId,
                                    m_model->data(m_model->index(row, 2), Qt::EditRole).toString(),
                                    m_model->data(m_model->index(row, 1), Qt::EditRole).toString()});
        // The tick is taken off once the row is in the batch, so pressing the button again does
        // not add the same material a second time.
        m_model->setData(tick, QStringLiteral("0"), Qt::EditRole);
    }
    Price->viewport()->update();
    // With nothing ticked the database is not touched.
    if (!batch.isEmpty())
        brv::execSqlBatch(batch, brv::settingsDbPath());
}
