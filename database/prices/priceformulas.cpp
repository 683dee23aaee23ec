/*
 * Lets the user edit a few columns of stored price rows, and shows the variables that formulas may
 * use. A derived constructor sets up its layout and delegate, then calls setupColumns, which runs
 * the query and connects the model to the view. Edits gather in the model until save() turns them
 * into row changes and writes them. The close button, the window's own close button and Escape all
 * end in closeEvent, which lets the window go only when nothing is left to save, the user declines
 * or the save succeeds.
 */
#include "database/prices/priceformulas.h"
#include "tablekit/windowfit.h"

#include "database/app/formwidgets.h"
#include "database/app/referencedialog.h"
#include "database/data/connections.h"
#include "database/data/globals.h"
#include "database/data/guidelookups.h"
#include "tablekit/mymodel.h"
#include "tablekit/rowchanges.h"
#include "tablekit/universaldelegate.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTableView>
#include <QVBoxLayout>

namespace brv {

namespace {

// As the default button it is pressed by Enter anywhere in the dialog, unless the focused widget
// takes the key or another auto-default button has the focus.
QPushButton *closeButton(QWidget *parent)
{
    auto *button = new QPushButton(QStringLiteral("Закрыть"), parent);
    button->setObjectName(QStringLiteral("Close"));
    button->setAutoDefault(true);
    button->setDefault(true);
    return button;
}

// A cell's text to bind: an empty cell is an empty text, not NULL.
QString textOf(const QVariant &value)
{
    const QString text = value.toString();
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace

// Switches off the stretched last column in both cases; callers that want it stretched turn it on
// again after this call.
void stylePriceTable(QTableView *view, bool alternateGrey)
{
    if (alternateGrey) {
        ReferenceTableDialog::styleTableView(view);
    } else {
        view->setAlternatingRowColors(true);
        view->setEditTriggers(QAbstractItemView::AllEditTriggers);
        view->verticalHeader()->setDefaultSectionSize(20);
    }
    view->horizontalHeader()->setStretchLastSection(false);
}

// The members are initialised in the order of their declaration, and m_delegate is built from
// m_model, so m_model must stay declared before it.
PriceColumnsDialog::PriceColumnsDialog()
    : QDialog(nullptr), m_view(new QTableView(this)), m_close(closeButton(this)), m_model(new MyModel(nullptr)),
      m_delegate(new UniversalDelegate(m_model))
{
    m_view->setObjectName(QStringLiteral("tableView"));
    stylePriceTable(m_view);
    connect(m_close, &QPushButton::clicked, this, &PriceColumnsDialog::ApplyChanges);
}

// The model has no parent, so it is deleted here. The view is a child widget and goes later, in
// the base destructor; a Qt view copes with its model being deleted first.
PriceColumnsDialog::~PriceColumnsDialog()
{
    m_model->clear();
    delete m_model;
}

// To be called last in a derived constructor, once the delegate knows its column kinds. The SELECT
// must start with PriceID: column 0 is hidden as the key, and the keys of headers and editable
// count from there.
void PriceColumnsDialog::setupColumns(const QString &select, const QStringList &updateFields,
                                      const QString &saveQuestion, const QHash<int, QString> &headers,
                                      const QSet<int> &editable)
{
    m_updateFields = updateFields;
    m_saveQuestion = saveQuestion;
    // The connection is fetched without being opened, so it must be open already.
    m_model->setQuery(select, QSqlDatabase::database(settingsDbPath(), false));
    for (auto it = headers.constBegin(); it != headers.constEnd(); ++it)
        m_model->setHeaderData(it.key(), Qt::Horizontal, it.value(), Qt::EditRole);
    m_model->editableColumns = editable;
    m_view->setItemDelegate(m_delegate);
    m_view->setModel(m_model);
    m_view->setColumnHidden(0, true);
    m_view->horizontalHeader()->setStretchLastSection(true);
    brv::fitColumnsToContents(m_view);
}

// Returns true also when there is nothing to write, so callers can take true as leave to close.
bool PriceColumnsDialog::save()
{
    if (!m_model->hasChanges(true))
        return true;
    // Only the cells the user changed, each where the price still holds what the dialog read.
    RowSave save = modelChanges(m_model, true, QStringLiteral("Price"), QStringLiteral("PriceID"), m_updateFields);
    // Replaces null values before writing, so a cleared formula is stored as an empty text.
    for (RowChange &row : save.rows) {
        for (ChangedCell &cell : row.cells)
            cell.written = textOf(cell.written);
    }
    // A failed or cancelled save has written nothing; the edits stay for another try.
    if (!stored(saveRows(settingsDbPath(), save, this, QStringLiteral("«%1»").arg(windowTitle()))))
        return false;
    // The pending edits are dropped only after a successful write. ApplyChanges then calls
    // close(), and closeEvent checks for changes again; edits left here would bring up the
    // question about data just saved.
    m_model->editCache.clear();
    m_model->rowsRemoved = false;
    return true;
}

// The open cell editor is committed first so that its text counts as a change. It ends with
// close() and not accept(), so exec() returns 0 even after a save.
void PriceColumnsDialog::ApplyChanges()
{
    commitOpenEditor(m_view);
    if (save())
        close();
}

void PriceColumnsDialog::closeEvent(QCloseEvent *event)
{
    commitOpenEditor(m_view);
    // The order of the conditions matters: the question appears only when there are changes, and
    // saving is tried only after a yes. Declining closes and loses the edits; only a failed save
    // keeps the window open.
    if (m_model->hasChanges(true) && askToSave(this, m_saveQuestion) && !save()) {
        event->ignore();
        return;
    }
    event->accept();
}

// This works because closeEvent does not pass the event to QDialog, whose own handler calls
// reject() and would lead back here.
void PriceColumnsDialog::reject()
{
    // Escape closes like the window's close button, so unsaved edits are asked about.
    close();
}

FOthod::FOthod()
{
    setFormLook(this, QStringLiteral("FOthod"),
                  QStringLiteral("Для  материалов деталей учет отходов раскроя и направления шпона"), QSize(643, 620));
    auto *variable = new QPushButton(QStringLiteral("Переменные"), this);
    variable->setObjectName(QStringLiteral("Variable"));
    // A focused auto-default button would take Enter for itself; without the flag Enter stays with
    // the close button.
    variable->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(variable);
    buttons->addStretch();
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_view);

    // Kinds and choices are set before setupColumns, which installs the delegate and fits the
    // column widths. Column 2 has a list of units, yet it is neither editable nor among the update
    // fields: only columns 3 and 4 are.
    m_delegate->columnKinds = {{2, EditorKind::Choice}, {4, EditorKind::Check}};
    m_model->expandColumnWidth(2, m_delegate->setColumnItems(2, unitsItems()));
    m_model->columnAlignments.insert(4, 2);
    setupColumns(QStringLiteral("SELECT PriceID,MName,UnitsID,Formula,ShpFlag FROM Price WHERE ConstrID = '1';"),
                 {QStringLiteral("Formula"), QStringLiteral("ShpFlag")},
                 QStringLiteral("Были внесены изменения в расчет отходов.\nСохранить их?"),
                 {{1, QStringLiteral("Материал")}, {2, QStringLiteral("Ед.изм.")},
                  {3, QStringLiteral("Формула отходов раскроя")}, {4, QStringLiteral("Н.Шп.")}},
                 {3, 4});
    connect(variable, &QPushButton::clicked, this, &FOthod::ShowVariable);
}

// exec() blocks until the list is closed. The dialog has no parent, so it is released here,
// through deleteLater, once control is back in the event loop.
void FOthod::ShowVariable()
{
    auto *variables = new FVariables;
    variables->exec();
    variables->deleteLater();
}

FFurnVes::FFurnVes()
{
    setFormLook(this, QStringLiteral("FFurnVes"), QStringLiteral("Штуко-килограммы"), QSize(392, 281));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_view);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_close);
    layout->addLayout(buttons);

    m_delegate->columnKinds = {{2, EditorKind::Caption}, {3, EditorKind::Real}, {4, EditorKind::Real}};
    // The query admits a single UnitsID, so one fixed text can stand in the unit column of every
    // row. If that condition is widened, the caption no longer fits all of them.
    m_delegate->columnTexts.insert(2, QStringLiteral("кг"));
    setupColumns(
        QStringLiteral("SELECT PriceID,MName,UnitsID,UnitVes,CntInUnits FROM Price WHERE ConstrID = '2' AND UnitsID = '5';"),
        {QStringLiteral("UnitVes"), QStringLiteral("CntInUnits")},
        QStringLiteral("Были внесены изменения в Штуко-килограммы.\nСохранить их?"),
        {{1, QStringLiteral("Материал")}, {2, QStringLiteral("Ед.изм.")}, {3, QStringLiteral("Вес штуки")},
         {4, QStringLiteral("Штук в кг.")}},
        {3, 4});
}

// There is no key column here, so column 0 is shown and the headers start at 0. No editable
// columns and no save are set up.
FVariables::FVariables() : QDialog(nullptr), m_view(new QTableView(this)), m_model(new MyModel(nullptr))
{
    setFormLook(this, QStringLiteral("FVariables"),
                  QStringLiteral("Список переменных, допустимых в формулах обработок"), QSize(333, 304));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_view);
    m_view->setObjectName(QStringLiteral("tableView"));
    stylePriceTable(m_view, false);
    m_model->setQuery(QStringLiteral("SELECT VarName,VarText FROM CurrentVariables;"),
                      QSqlDatabase::database(settingsDbPath(), false));
    m_model->setHeaderData(0, Qt::Horizontal, QStringLiteral("Имя"), Qt::EditRole);
    m_model->setHeaderData(1, Qt::Horizontal, QStringLiteral("Смысл"), Qt::EditRole);
    m_view->setModel(m_model);
    m_view->horizontalHeader()->setStretchLastSection(true);
    brv::fitColumnsToContents(m_view);
}

FVariables::~FVariables()
{
    m_model->clear();
    delete m_model;
}

} // namespace brv
