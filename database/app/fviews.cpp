/*
 * Edits views in an upper table and the display elements of the current view in a lower one. The
 * constructor builds the widgets and describes both tables in specs; the master-detail base class
 * loads and saves them and calls back into the three overrides here. save() lets the base class
 * write only while the editor's settings file is attached, because extraStatements() adds
 * statements that copy the views there.
 */
#include "database/app/fviews.h"

#include "database/app/appresources.h"
#include "database/app/editorsettings.h"
#include "database/app/formwidgets.h"
#include "database/app/referencedialog.h"
#include "database/data/settingsaccess.h"
#include "tablekit/mymodel.h"
#include "tablekit/universaldelegate.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

FViews::FViews()
{
    initBrvBaseResources();
    brv::setFormLook(this, QStringLiteral("FViews"), QStringLiteral("Виды"), QSize(647, 500));
    Views = new QTableView(this);
    Views->setObjectName(QStringLiteral("Views"));
    ViewsItems = new QTableView(this);
    ViewsItems->setObjectName(QStringLiteral("ViewsItems"));
    Close = brv::namedButton(QStringLiteral("Close"), QStringLiteral("Закрыть"), this, true);
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->addWidget(brv::boldLabel(QStringLiteral("label_25"), QStringLiteral("Виды:"), this));
    layout->addWidget(Views);
    layout->addWidget(brv::boldLabel(QStringLiteral("label_26"), QStringLiteral("Элементы отображения для текущего вида:"), this));
    layout->addWidget(ViewsItems);
    auto *buttons = new QHBoxLayout();
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    buttons->addStretch();
    buttons->addWidget(Close);
    layout->addLayout(buttons);
    brv::ReferenceTableDialog::styleTableView(Views);
    brv::ReferenceTableDialog::styleTableView(ViewsItems);
    deleteViewAction = brv::namedAction(QStringLiteral("deleteViewAction"), QStringLiteral("&Удалить вид"), this);
    deleteViewAction->setStatusTip(QStringLiteral("Deletes the current Row"));
    deleteViewItemAction = brv::namedAction(QStringLiteral("deleteViewItemAction"),
                                            QStringLiteral("&Удалить элемент отображения"), this);
    deleteViewItemAction->setStatusTip(QStringLiteral("Deletes the current Row"));

    // Column numbers in this spec follow selectSql: ViewID 0, Srt 1, Name 2, CurrView 3, XV 4, YV
    // 5, ZV 6, Persp 7, CurrFilter 8. The fields are repeated in updateFields, headers and the
    // column lists, so a new field has to be added in each place it concerns.
    brv::ReferenceTableSpec views;
    views.table = QStringLiteral("Views");
    views.keyField = QStringLiteral("ViewID");
    views.selectSql = QStringLiteral("SELECT ViewID,Srt,Name,CurrView,XV,YV,ZV,Persp,CurrFilter FROM Views ORDER BY Srt;");
    views.updateFields = QStringList{QStringLiteral("Srt"), QStringLiteral("Name"), QStringLiteral("CurrView"),
                                     QStringLiteral("XV"), QStringLiteral("YV"), QStringLiteral("ZV"),
                                     QStringLiteral("Persp"), QStringLiteral("CurrFilter")};
    views.headers = {{1, QStringLiteral("№")}, {2, QStringLiteral("Имя")}, {3, QStringLiteral("Исп.тек.вид")},
                     {7, QStringLiteral("Персп.")}, {8, QStringLiteral("Исп.тек.фильтры")}};
    views.editableColumns = {1, 2, 3, 4, 5, 6, 7, 8};
    views.editorKinds = {{1, EditorKind::Integer}, {2, EditorKind::Text}, {3, EditorKind::Check}, {4, EditorKind::Real}, {5, EditorKind::Real}, {6, EditorKind::Real}, {7, EditorKind::Check}, {8, EditorKind::Check}};
    views.alignment = {{3, 2}, {7, 2}, {8, 2}};
    // The three numbers of a view's direction take either sign.
    for (int column : {4, 5, 6})
        views.numberRanges.insert(column, brv::NumberRange::real(-brv::kMostTypedValue, brv::kMostTypedValue, brv::kAnyDecimals));
    // Ticked boxes are no text: they neither make a view nor keep an emptied one.
    views.growColumns = {1, 2, 4, 5, 6};
    // These are the three check columns, exactly the editable ones left out of growColumns, so the
    // two lists must change together.
    views.emptySkipColumns = {3, 7, 8};

    brv::ReferenceTableSpec items;
    items.table = QStringLiteral("ViewItems");
    items.keyField = QStringLiteral("ViewItems");
    // ViewID ties an element to its view: the %1 in the query below takes the key of the view
    // whose elements are shown.
    items.linkField = QStringLiteral("ViewID");
    items.selectSql = QStringLiteral("SELECT ViewItems,ViewID,ViewItemCode,TransparencyFlag FROM ViewItems WHERE ViewID = %1;");
    items.updateFields = QStringList{QStringLiteral("ViewItemCode"), QStringLiteral("TransparencyFlag")};
    items.headers = {{2, QStringLiteral("Элемент отображения")}, {3, QStringLiteral("Скрыть")}};
    items.editableColumns = {2, 3};
    items.editorKinds = {{2, EditorKind::Choice}, {3, EditorKind::Check}};
    items.alignment = {{3, 2}};
    // Column 1 is ViewID. It is the same in all rows shown, so it is hidden, and emptySkipColumns
    // lists it too, because a filled link alone does not make a row count as filled.
    items.hiddenColumns = {1};
    items.growColumns = {2}; // a display element is added only by choosing it
    items.emptySkipColumns = {1};
    items.shrinks = false;

    // The specs and widgets must be complete by now, since this call hands them to the base class,
    // which runs the dialog from here on.
    setupTables(views, items, QStringLiteral("Были внесены изменения в информации о видах.\nСохранить их?"), Views,
                ViewsItems, Close, deleteViewAction, deleteViewItemAction);
}

void FViews::detailLoaded(brv::ReferenceTable *table)
{
    // The choices of column 2 are set for the loaded detail table, and the value setColumnItems()
    // returns becomes that column's width. Column 2 is ViewItemCode, the Choice column of the
    // items spec.
    table->model()->columnWidths.insert(2, table->delegate()->setColumnItems(2, brv::viewItemTypeItems()));
}

brv::SqlBatch FViews::extraStatements() const
{
    // The editor reads its views from its own file: every save leaves it equal to the guide.
    return brv::viewsCopyStatements();
}

bool FViews::save()
{
    // The object lives until the function returns, so the editor's file stays attached through the
    // whole base save. When it could not be attached, the base save is not called and false is
    // returned: the guide is not written without its copy.
    const brv::EditorSettingsFile editorFile;
    return editorFile.isAttached() && MasterDetailDialog::save();
}
