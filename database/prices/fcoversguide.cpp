/*
 * Edits two linked tables in one dialog: processings above and, below, the materials used by the
 * current one. The constructor describes each table in a ReferenceTableSpec and hands both to
 * setupTables() of the base class, which works with them from then on. This class adds the choice
 * lists: processing types for the upper table, filled at the start and after the types dialog, and
 * priced materials for the lower one, filled in detailLoaded(). The two extra buttons open modal
 * dialogs.
 */
#include "database/prices/fcoversguide.h"
#include "tablekit/windowfit.h"

#include "database/app/formwidgets.h"
#include "database/app/referencedialog.h"
#include "database/data/guidelookups.h"
#include "database/prices/guideeditors.h"
#include "database/prices/priceformulas.h"
#include "tablekit/mymodel.h"
#include "tablekit/universaldelegate.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace brv {

FCoversGuide::FCoversGuide()
{
    setFormLook(this, QStringLiteral("FCoversGuide"), QStringLiteral("Материалы при обработке деталей"), QSize(514, 400));

    BCoverTypes = namedButton(QStringLiteral("BCoverTypes"), QStringLiteral("Типы обработок"), this, true);
    RunVar = namedButton(QStringLiteral("RunVar"), QStringLiteral("Переменные"), this, true);
    Close = namedButton(QStringLiteral("Close"), QStringLiteral("Закрыть"), this, true);
    CoverBase = new QTableView(this);
    CoverBase->setObjectName(QStringLiteral("CoverBase"));
    CoverAdd = new QTableView(this);
    CoverAdd->setObjectName(QStringLiteral("CoverAdd"));
    auto *top = new QHBoxLayout;
    top->addWidget(boldLabel(QStringLiteral("label_25"), QStringLiteral("Обработки:"), this));
    top->addWidget(BCoverTypes);
    top->addWidget(RunVar);
    top->addStretch();
    top->addWidget(Close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(CoverBase);
    layout->addWidget(boldLabel(QStringLiteral("label_26"), QStringLiteral("Затраты материалов на обработку:"), this));
    layout->addWidget(CoverAdd);
    ReferenceTableDialog::styleTableView(CoverBase);
    ReferenceTableDialog::styleTableView(CoverAdd);
    deleteBaseItemAction = namedDeleteAction(QStringLiteral("deleteBaseItemAction"), this);
    deleteAddItemAction = namedDeleteAction(QStringLiteral("deleteAddItemAction"), this);

    // Column numbers in the spec count the fields of selectSql from 0: the key is 0, the type 1,
    // Name 2, ReportName 3 and Description 4. A field added to or moved in the SELECT shifts the
    // headers, editable columns, editor kinds and nameColumn with it.
    ReferenceTableSpec base;
    base.table = QStringLiteral("ProcessingBase");
    base.nameColumn = 2;
    base.keyField = QStringLiteral("ProcessingBaseID");
    base.selectSql = QStringLiteral("SELECT ProcessingBaseID,ProcessingTypeID,Name,ReportName,Description "
                                    "FROM ProcessingBase ORDER BY ProcessingTypeID,Name;");
    base.updateFields = QStringList{QStringLiteral("ProcessingTypeID"), QStringLiteral("Name"),
                                    QStringLiteral("Description"), QStringLiteral("ReportName")};
    base.headers = {{1, QStringLiteral("Тип обработки")}, {2, QStringLiteral("Усл. обозначение")},
                    {3, QStringLiteral("Для отчета")}, {4, QStringLiteral("Прим.")}};
    base.editableColumns = {1, 2, 3, 4};
    // The column holds a ProcessingTypeID, which the user picks from a list; fillProcessingTypes()
    // supplies the entries.
    base.editorKinds = {{1, EditorKind::Choice}};

    ReferenceTableSpec add;
    add.table = QStringLiteral("ProcessingCalc");
    add.keyField = QStringLiteral("ProcessingCalcID");
    add.linkField = QStringLiteral("ProcessingBaseID");
    // %1 takes the ProcessingBaseID of the processing whose materials are listed, the same field
    // that linkField names.
    add.selectSql = QStringLiteral("SELECT ProcessingCalcID,ProcessingBaseID,Code,PriceID,Formula "
                                   "FROM ProcessingCalc WHERE ProcessingBaseID='%1';");
    add.updateFields = QStringList{QStringLiteral("PriceID"), QStringLiteral("Code"), QStringLiteral("Formula")};
    add.headers = {{2, QStringLiteral("Код")}, {3, QStringLiteral("Материал")}, {4, QStringLiteral("Формула")}};
    add.editableColumns = {2, 3, 4};
    add.editorKinds = {{3, EditorKind::Choice}};
    // The link to the processing is the same in all listed rows, so it is not shown and has no
    // header above.
    add.hiddenColumns = {1};
    add.emptySkipColumns = {1};

    // The widgets and delete actions are passed in pairs, upper table first, so they must all
    // exist by now.
    setupTables(base, add, QStringLiteral("Были внесены изменения в информации об обработке деталей.\nСохранить их?"),
                CoverBase, CoverAdd, Close, deleteBaseItemAction, deleteAddItemAction);
    // Has to follow setupTables(), since it needs the master table's model and delegate. The
    // columns are fitted after it, once the type column has its list and width.
    fillProcessingTypes();
    brv::fitColumnsToContents(CoverBase);

    connect(BCoverTypes, &QPushButton::clicked, this, &FCoversGuide::SetCoverTypes);
    connect(RunVar, &QPushButton::clicked, this, &FCoversGuide::ShowVariable);
}

FCoversGuide::~FCoversGuide() = default;

void FCoversGuide::fillProcessingTypes()
{
    MyModel *model = masterTable()->model();
    // setColumnItems() gives the delegate the list and returns a width, which the model keeps for
    // the same column. Column 1 is ProcessingTypeID in the master SELECT.
    model->columnWidths.insert(1, masterTable()->delegate()->setColumnItems(1, processingTypeItems()));
    // The rows themselves have not changed, so the model gives the view no reason to redraw;
    // without this, renamed types could keep their old text on screen.
    CoverBase->viewport()->update();
}

void FCoversGuide::detailLoaded(ReferenceTable *table)
{
    // Column 3 is PriceID in the detail SELECT. The list is built anew at each call and goes to
    // the table passed in, so it reaches the model and delegate that have just been loaded.
    table->model()->columnWidths.insert(3, table->delegate()->setColumnItems(3, processingPriceItems()));
}

void FCoversGuide::SetCoverTypes()
{
    auto *types = new FCoverTypes;
    // Blocks until the dialog is closed. The result is ignored, and the type list is read again
    // even after a cancel.
    types->exec();
    types->deleteLater();
    fillProcessingTypes();
}

void FCoversGuide::ShowVariable()
{
    auto *variables = new FVariables;
    // Unlike after the types dialog, nothing is refilled here: neither choice list is built from
    // the variables.
    variables->exec();
    variables->deleteLater();
}

} // namespace brv
