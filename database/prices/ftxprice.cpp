/*
 * Edits a single price table, listed either whole or for one type. The constructor builds the
 * widgets, passes a spec to setupTable, and then adds the widths, type names and connections. Both
 * listing commands end in saveAndList, which stores pending edits before the rows are replaced.
 * The filter box and typeIds are filled together at the start and after the type editor closes,
 * and the filter relies on their having the same order.
 */
#include "database/prices/ftxprice.h"
#include "tablekit/windowfit.h"

#include "database/app/formplacement.h"
#include "database/app/formwidgets.h"
#include "database/data/guidelookups.h"
#include "database/prices/guideeditors.h"
#include "database/prices/priceformulas.h"
#include "database/app/tablerows.h"
#include "tablekit/mymodel.h"
#include "tablekit/universaldelegate.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace brv {

namespace {

// The column numbers in the spec follow this order, from PriceID as 0 to Article as 5. The tails
// added below start with a space, since this text ends without one.
const char *const kTxPriceColumns = "SELECT PriceID,TexID,TName,Prim,Price,Article FROM TxPrice";

QString allRows()
{
    return QString::fromLatin1(kTxPriceColumns) + QStringLiteral(" ORDER BY TexID,TName;");
}

// TexID is the same in all the rows listed, so TName alone sorts them. For texId 4 the text ends
// in WHERE TexID = '4' ORDER BY TName;
QString rowsOfType(int texId)
{
    return QString::fromLatin1(kTxPriceColumns) + QStringLiteral(" WHERE TexID = '%1' ORDER BY TName;").arg(texId);
}

} // namespace

FTxPrice::FTxPrice()
{
    buildForm();
    setWindowFlag(Qt::Window);
    placeInScreenCentre(this);

    ReferenceTableSpec spec;
    spec.table = QStringLiteral("TxPrice");
    spec.keyField = QStringLiteral("PriceID");
    spec.selectSql = allRows();
    spec.updateFields = QStringList{QStringLiteral("TexID"), QStringLiteral("TName"), QStringLiteral("Prim"),
                                    QStringLiteral("Price"), QStringLiteral("Article")};
    spec.headers = {{0, QStringLiteral("ID")},   {1, QStringLiteral("Назначение")},  {2, QStringLiteral("Модель")},
                    {3, QStringLiteral("Прим.")}, {4, QStringLiteral("Цена (у.е.)")}, {5, QStringLiteral("Арт")}};
    spec.editableColumns = {1, 2, 3, 4, 5};
    spec.editorKinds = {{1, EditorKind::Choice}, {4, EditorKind::Money}};
    spec.alignment = {{4, 1}};
    // The key is shown but is in neither editableColumns nor updateFields, so it can be read and
    // not typed.
    spec.keyVisible = true;
    spec.nameColumn = 2;
    setupTable(spec, QStringLiteral("Были внесены изменения в прайс-лист техники.\nСохранить их?"), TxPrice, Close,
               deletePriceAction);
    // The model and delegate come from setupTable, so widths and type names are set after it, and
    // the columns are fitted once both are known.
    table()->model()->columnWidths.insert(4, 80);
    fillTypes();
    brv::fitColumnsToContents(TxPrice);

    for (QAction *action : {copyPriceAction, pastePriceAction})
        TxPrice->verticalHeader()->addAction(action);
    connect(setTypes, &QPushButton::clicked, this, &FTxPrice::setTypesOfMat);
    connect(ShowAll, &QPushButton::clicked, this, &FTxPrice::ShowAllTxPrice);
    connect(copyPriceAction, &QAction::triggered, this, &FTxPrice::copyPriceRow);
    connect(pastePriceAction, &QAction::triggered, this, &FTxPrice::pastePriceRow);
    // activated is sent only for a choice by the user, so refilling the box in fillTypes starts no
    // save or reload.
    connect(selectType, QOverload<int>::of(&QComboBox::activated), this, &FTxPrice::updateFilterWithType);
}

FTxPrice::~FTxPrice() = default;

void FTxPrice::buildForm()
{
    setFormLook(this, QStringLiteral("FTxPrice"), QStringLiteral("Прайс-лист техники и комплектующих"), QSize(694, 433));
    label = namedLabel(QStringLiteral("label"), QStringLiteral("Фильтр по назначению:"), this);
    selectType = new QComboBox(this);
    selectType->setObjectName(QStringLiteral("selectType"));
    ShowAll = namedButton(QStringLiteral("ShowAll"), QStringLiteral("Показать все"), this);
    setTypes = namedButton(QStringLiteral("setTypes"), QStringLiteral("Типы"), this);
    Close = namedButton(QStringLiteral("Close"), QStringLiteral("Закрыть"), this, true);
    Close->setDefault(true);
    TxPrice = new QTableView(this);
    TxPrice->setObjectName(QStringLiteral("TxPrice"));
    stylePriceTable(TxPrice);
    TxPrice->verticalHeader()->setContextMenuPolicy(Qt::ActionsContextMenu);

    auto *filter = new QHBoxLayout;
    filter->addWidget(label);
    filter->addWidget(selectType);
    filter->addWidget(ShowAll);
    filter->addStretch();
    filter->addWidget(setTypes);
    filter->addStretch();
    filter->addWidget(Close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filter);
    layout->addWidget(TxPrice);

    deletePriceAction = namedAction(QStringLiteral("deletePriceAction"), QStringLiteral("&Удалить запись"), this,
                                    QKeySequence(QStringLiteral("Del")));
    copyPriceAction = namedAction(QStringLiteral("copyPriceAction"), QStringLiteral("&Копировать запись"), this,
                                  QKeySequence(QStringLiteral("Ctrl+C")));
    pastePriceAction = namedAction(QStringLiteral("pastePriceAction"), QStringLiteral("&Вставить запись"), this,
                                   QKeySequence(QStringLiteral("Ctrl+V")));
    for (QAction *action : {deletePriceAction, copyPriceAction, pastePriceAction})
        action->setStatusTip(QStringLiteral("Deletes the current Row"));
}

// Box, typeIds and delegate get the same items in the same order. Position 2 of the box means the
// id at position 2 of typeIds, so clearing or filling just one of them would make the filter pick
// another type.
void FTxPrice::fillTypes()
{
    selectType->clear();
    typeIds.clear();
    const QList<IdName> items = texnicsItems();
    for (const IdName &item : items) {
        selectType->addItem(item.name);
        typeIds.append(item.id);
    }
    table()->model()->columnWidths.insert(1, table()->delegate()->setColumnItems(1, items));
    TxPrice->viewport()->update();
}

// The open editor is committed first, because its text is not yet in the model and
// hasUnsavedChanges would miss it. With nothing to save, the rows are listed at once.
bool FTxPrice::saveAndList(const QString &select)
{
    commitOpenEditor(TxPrice);
    if (hasUnsavedChanges() && !save())
        return false; // the error was shown; the edits stay
    listRows(table(), TxPrice, select);
    return true;
}

// An index outside typeIds, such as -1 for no choice, is ignored and the list stays as it was.
void FTxPrice::updateFilterWithType(int index)
{
    if (index >= 0 && index < typeIds.size())
        saveAndList(rowsOfType(typeIds.at(index)));
}

void FTxPrice::ShowAllTxPrice()
{
    saveAndList(allRows());
}

void FTxPrice::copyPriceRow()
{
    copySelectedRows(TxPrice);
}

void FTxPrice::pastePriceRow()
{
    pasteRows(table(), TxPrice);
    TxPrice->scrollToBottom();
}

// The types are read again once the editor has closed. The price rows are not reloaded, so unsaved
// edits stay in the table.
void FTxPrice::setTypesOfMat()
{
    auto *types = new FTexnics;
    types->exec();
    types->deleteLater();
    fillTypes();
}

} // namespace brv
