/*
 * Lists the orders in an editable table with up to three pictures of the current one, and starts
 * the work on them: open, find, delete, copy, export and import. The model reads the rows by SQL
 * and holds the user's edits in its cache until saveRows turns them into changes per order and
 * writes them. Ticks in column 1 pick the orders for copying and export, while opening and
 * deleting take the current row. Reading the list again drops ticks and row numbers, so the
 * operations collect order keys first, save the edits next and only then do their work.
 */
#include "database/orders/fcustomslist.h"
#include "tablekit/windowfit.h"
#include "common/fileopen.h"
#include "common/escapeclose.h"
#include "database/orders/fcustom.h"
#include "database/orders/archiveexport.h"
#include "database/orders/archiveload.h"
#include "database/orders/orderarchive.h"
#include "database/orders/ordercopy.h"

#include "common/errortext.h"
#include "common/filewrite.h"
#include "database/app/formwidgets.h"
#include "database/data/globals.h"
#include "database/data/rowsave.h"
#include "database/data/importfolder.h"
#include "database/data/ordersaccess.h"
#include "database/data/schemas.h"
#include "database/data/guidelookups.h"
#include "database/data/textutils.h"
#include "database/prototypes/formplacement.h"
#include "database/reports/pictures.h"
#include "tablekit/ffinddialog.h"
#include "tablekit/mymodel.h"
#include "tablekit/smallwidgets.h"
#include "tablekit/universaldelegate.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPixmapCache>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Positions in this list are used as numbers all over the class: 0 is the key, 1 the tick, 2 to 13
// the headed columns. Adding or moving a column means changing storedColumns, the headers,
// columnKinds and the removals in openCustom too. Ch is a constant 0, so freshly read rows are
// unticked. A NULL in any of the five summed parts makes both PCustom and PDiscount NULL.
const char *const kListColumns =
    "SELECT CustomID,0 AS Ch,CustNum,CustDate,Customer,CustName, (PServis+PDidid+PLongs+PAccess+PTexnics) AS PCustom,"
    "PServis,Discount,((PServis+PDidid+PLongs+PAccess+PTexnics)*(1-Discount/100)) AS PDiscount,PredDate,PredSum,"
    "Saloon,Operator FROM Customers";

QString listSql()
{
    // CustDate is text with the day first, so sorting it whole would order by day. It is cut into
    // year, month and day instead: "05.03.2024" sorts by "2024", then "03", then "05", newest
    // first, and CustNum settles equal dates.
    return QString::fromLatin1(kListColumns)
           + QStringLiteral(" ORDER BY substr(CustDate,7,4) DESC, substr(CustDate,4,2) DESC, substr(CustDate,1,2) DESC, "
                            "CustNum DESC;");
}

QSqlDatabase mainConnection()
{
    // With false, Qt returns the named connection as it stands and does not open it, so it has to
    // be open before the list reads anything.
    return QSqlDatabase::database(brv::settingsDbPath(), false);
}

// The picture of a view of an order: the first of .jpg, .svg and .png that exists.
QString viewPicture(const QString &view, const QString &customId)
{
    // The view and key are joined straight to the folder, so the folder path has to end with a
    // separator. For view "A" and order 12 the names tried are "A_12.jpg", "A_12.svg" and
    // "A_12.png".
    const QString base = brv::custPrjPath() + view + QLatin1Char('_') + customId;
    for (const char *suffix : {".jpg", ".svg", ".png"}) {
        if (QFile::exists(base + QLatin1String(suffix)))
            return base + QLatin1String(suffix);
    }
    return QString();
}

// The columns the list writes back, with the order's fields they hold.
const QList<QPair<int, const char *>> &storedColumns()
{
    // The numbers are positions in kListColumns. The key, the tick and columns 6 to 9 (the sums
    // and Discount) are missing here, so rowChange never produces a write for them.
    static const QList<QPair<int, const char *>> columns{
        {2, "CustNum"}, {3, "CustDate"}, {4, "Customer"}, {5, "CustName"},
        {10, "PredDate"}, {11, "PredSum"}, {12, "Saloon"}, {13, "Operator"}};
    return columns;
}

} // namespace

QStringList orderFiles(const QString &customId)
{
    const QString folder = brv::custPrjPath();
    QStringList files;
    if (QFile::exists(folder + customId + QStringLiteral(".xml")))
        files << customId + QStringLiteral(".xml");
    for (const QString &view : brv::viewIds()) {
        const QString picture = viewPicture(view, customId);
        // viewPicture returns a full path; cutting off as many characters as the folder has leaves
        // the bare name, like the other entries of the list.
        if (!picture.isEmpty())
            files << picture.mid(folder.size());
    }
    for (const QString &drawing : brv::orderDrawingFiles(customId)) {
        if (QFile::exists(folder + drawing))
            files << drawing;
    }
    return files;
}

namespace {

const char *const kArchiveFilter = "Архив с проектами (*.zip)";

// The archive the user chose in a file dialog, with ".zip" added when the name lacks it;
// empty when the dialog was cancelled.
QString chosenArchive(QWidget *parent, const QString &caption, QFileDialog::AcceptMode mode, const QString &name)
{
    QFileDialog dialog(parent, caption, QDir::homePath(), QString::fromUtf8(kArchiveFilter));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without a suffix means the archive: the dialog asks before replacing it.
    dialog.setDefaultSuffix(QStringLiteral("zip"));
    // Export proposes a name here; import passes an empty one and starts with nothing selected.
    if (!name.isEmpty())
        dialog.selectFile(name);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    QString path = dialog.selectedFiles().first();
    if (path.isEmpty())
        return QString();
    // The dialog's default suffix is meant for names without one. The name proposed by expCustoms,
    // such as "Выгрузка_05.03.2024", already seems to have the suffix "2024", so ".zip" is still
    // added here.
    if (!path.endsWith(QLatin1String(".zip")))
        path += QLatin1String(".zip");
    return path;
}

QString projectsWord(int count)
{
    // The endings are those for one, for a few and for many: "1 проект", "2 проекта", "5
    // проектов".
    return QStringLiteral("%1 проект%2").arg(count).arg(brv::pluralForm(count, {QString(), QStringLiteral("а"), QStringLiteral("ов")}));
}

} // namespace

// The order of the steps matters. buildForm creates the widgets that the rest uses, the model has
// to be set on the table before columns are hidden or fitted, and the selection model connected
// below exists only once the table has its model.
FCustomsList::FCustomsList() : QDialog(nullptr)
{
    buildForm();
    brv::closeOnEscape(this);
    setWindowFlags(Qt::Window);
    brv::placeInScreenCentre(this);
    if (brv::windowState(brv::WindowCustomsList) == Qt::WindowMaximized)
        setWindowState(Qt::WindowMaximized);

    m_model = new MyModel;
    // All columns are opened for editing in the model; the delegate's columnKinds below then gives
    // the sums and the prepayment a read-only editor, the dates a date editor and the tick a check
    // box.
    for (int c = 0; c <= 13; ++c)
        m_model->editableColumns.insert(c);
    m_model->columnAlignment.insert(1, 2);
    loadList();
    const QStringList headers{QString(), QStringLiteral("Выб."), QStringLiteral("№"), QStringLiteral("Дата"),
                              QStringLiteral("Покупатель"), QStringLiteral("Проект"), QStringLiteral("Стоим. (у.е.)"),
                              QStringLiteral("В т.ч. ст. услуг (у.е.)"), QStringLiteral("Скидка(%)"),
                              QStringLiteral("Ст.со скидкой (у.е.)"), QStringLiteral("Дата предоплаты"),
                              QStringLiteral("Предоплата (по курсу)"), QStringLiteral("Место приема"),
                              QStringLiteral("Принимал")};
    // Starts at 1 because column 0 is the hidden key. These texts are more than decoration:
    // rowChange passes them on as the names of the changed cells.
    for (int c = 1; c < headers.size(); ++c)
        m_model->setHeaderData(c, Qt::Horizontal, headers.at(c), Qt::EditRole);
    tableView->setModel(m_model);
    m_delegate = new UniversalDelegate(m_model);
    tableView->setItemDelegate(m_delegate);
    m_delegate->columnKinds = {{1, EditorKind::Check}, {3, EditorKind::Date}, {10, EditorKind::Date}, {6, EditorKind::ReadOnlyMoney}, {7, EditorKind::ReadOnlyMoney}, {9, EditorKind::ReadOnlyMoney}, {11, EditorKind::ReadOnlyMoney}};
    // The key is hidden from the user but stays in the model, where cellText(row, 0) reads it for
    // each operation on an order.
    tableView->hideColumn(0);
    brv::fitColumnsToContents(tableView);
    // With ActionsContextMenu Qt builds the right-click menu of the row headers from the actions
    // added here.
    tableView->verticalHeader()->addAction(deleteAct);
    tableView->verticalHeader()->addAction(findAct);
    tableView->verticalHeader()->setContextMenuPolicy(Qt::ActionsContextMenu);

    connect(Open, &QPushButton::clicked, this, &FCustomsList::openCustom);
    connect(BAll, &QPushButton::clicked, this, &FCustomsList::SelectAll);
    connect(BClear, &QPushButton::clicked, this, &FCustomsList::HideAll);
    connect(Remove, &QPushButton::clicked, this, &FCustomsList::removeCustom);
    connect(deleteAct, &QAction::triggered, this, &FCustomsList::removeCustom);
    connect(Find, &QPushButton::clicked, this, &FCustomsList::findCustom);
    connect(findAct, &QAction::triggered, this, &FCustomsList::findCustom);
    connect(Copy, &QPushButton::clicked, this, &FCustomsList::copyCustoms);
    connect(RunExp, &QPushButton::clicked, this, &FCustomsList::expCustoms);
    connect(RunImp, &QPushButton::clicked, this, &FCustomsList::importCustoms);
    connect(Close, &QPushButton::clicked, this, &QWidget::close);
    // setModel gives the table a new selection model, so this connection would be lost if the
    // model were set again later. The signal comes on a change of row, not on a move between cells
    // of one row.
    connect(tableView->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &FCustomsList::updateImages);
    // A QLabel has no clicked signal, so mouse presses on the pictures are caught in eventFilter.
    for (QLabel *label : {labPIC1, labPIC2, labPIC3})
        label->installEventFilter(this);
}

// The model was created without a parent, so Qt does not delete it with the window and it has to
// be deleted here. QPixmapCache is shared by the whole application: clearing it also drops pixmaps
// other windows have cached.
FCustomsList::~FCustomsList()
{
    QPixmapCache::clear();
    m_model->clear();
    delete m_model; // the delegate goes with it
}

// Builds the actions, the three picture labels with the buttons beside them, and the table below.
// It fills the public widget pointers, which are null until it has run; signals are connected
// later, in the constructor.
void FCustomsList::buildForm()
{
    brv::setFormLook(this, QStringLiteral("FCustomsList"), QStringLiteral("Список проектов"), QSize(812, 600));
    deleteAct = brv::namedAction(QStringLiteral("deleteAct"), QStringLiteral("Удалить заказ"), this,
                                 QKeySequence(QStringLiteral("Del")));
    findAct = brv::namedAction(QStringLiteral("findAct"), QStringLiteral("Найти заказ"), this,
                               QKeySequence(QStringLiteral("Ctrl+F")));

    auto *top = new QVBoxLayout(this);
    top->setObjectName(QStringLiteral("verticalLayout_2"));
    auto *pictures = new QHBoxLayout;
    pictures->setObjectName(QStringLiteral("horizontalLayout_3"));
    QPalette white = palette();
    // The colours are set for all three groups, so the picture fields stay white when the window
    // is inactive or disabled too. A label paints this background only with setAutoFillBackground
    // on.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        white.setColor(group, QPalette::Base, Qt::white);
        white.setColor(group, QPalette::Window, Qt::white);
    }
    // The loop runs over the addresses of the members, so the assignment through label fills
    // labPIC1 to labPIC3 themselves and not copies.
    for (QLabel **label : {&labPIC1, &labPIC2, &labPIC3}) {
        const QString name = label == &labPIC1 ? QStringLiteral("labPIC1")
                             : label == &labPIC2 ? QStringLiteral("labPIC2") : QStringLiteral("labPIC3");
        *label = brv::namedLabel(name, QString(), this);
        (*label)->setFixedSize(170, 115);
        (*label)->setPalette(white);
        (*label)->setAutoFillBackground(true);
        (*label)->setFrameShape(QFrame::StyledPanel);
        (*label)->setAlignment(Qt::AlignCenter);
        pictures->addWidget(*label);
    }
    auto *side = new QVBoxLayout;
    side->setObjectName(QStringLiteral("verticalLayout"));
    auto *grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout"));
    Open = brv::namedButton(QStringLiteral("Open"), QStringLiteral("Открыть"), this);
    RunExp = brv::namedButton(QStringLiteral("RunExp"), QStringLiteral("Выгрузить"), this);
    RunImp = brv::namedButton(QStringLiteral("RunImp"), QStringLiteral("Загрузить"), this);
    Copy = brv::namedButton(QStringLiteral("Copy"), QStringLiteral("Копия"), this);
    Find = brv::namedButton(QStringLiteral("Find"), QStringLiteral("Поиск"), this);
    Remove = brv::namedButton(QStringLiteral("Remove"), QStringLiteral("Удалить"), this);
    grid->addWidget(Open, 0, 0);
    grid->addWidget(RunExp, 0, 1);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
    grid->addWidget(Copy, 0, 3);
    grid->addWidget(Find, 1, 0);
    grid->addWidget(RunImp, 1, 1);
    grid->addWidget(Remove, 1, 3);
    side->addLayout(grid);
    side->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto *bottom = new QHBoxLayout;
    bottom->setObjectName(QStringLiteral("horizontalLayout"));
    BAll = brv::namedButton(QStringLiteral("BAll"), QStringLiteral("Все"), this);
    BClear = brv::namedButton(QStringLiteral("BClear"), QStringLiteral("Сброс"), this);
    for (QPushButton *b : {BAll, BClear}) {
        b->setMaximumWidth(std::max(40, b->sizeHint().width())); // small, but with its text whole
        bottom->addWidget(b);
    }
    bottom->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    Close = brv::namedButton(QStringLiteral("Close"), QStringLiteral("Закрыть"), this);
    bottom->addWidget(Close);
    side->addLayout(bottom);
    pictures->addLayout(side);
    top->addLayout(pictures);

    tableView = new QTableView(this);
    tableView->setObjectName(QStringLiteral("tableView"));
    const QAbstractItemView::EditTriggers ownTriggers = tableView->editTriggers();
    applyTableLook(tableView);
    // A click picks the order (and shows its pictures); a cell opens for editing on a double
    // click, a typed key or the edit key, as a table view's own triggers have it.
    tableView->setEditTriggers(ownTriggers);
    tableView->setAlternatingRowColors(true);
    QPalette rows = tableView->palette();
    rows.setColor(QPalette::AlternateBase, QColor(232, 232, 232));
    tableView->setPalette(rows);
    tableView->verticalHeader()->setDefaultSectionSize(20);
    // The stretch of 1 gives the table the spare height when the window grows; the row of pictures
    // and buttons has none.
    top->addWidget(tableView, 1);
}

void FCustomsList::loadList()
{
    m_model->setQuery(listSql(), mainConnection());
    // The next key is one above the highest in use. On an empty table MAX gives NULL, and NULL + 1
    // is NULL as well, so the query then returns no number.
    m_model->loadNextId(QStringLiteral("SELECT MAX(CustomID)+1 FROM Customers;"), mainConnection());
}

// Throws away the rows together with their ticks and unsaved edits and reads the table anew.
// Callers save edits and collect the checked keys before it; row numbers and model indexes taken
// earlier no longer hold afterwards.
void FCustomsList::reloadOrdersList()
{
    tableView->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    m_model->clear();
    loadList();
}

QString FCustomsList::cellText(int row, int column) const
{
    // EditRole gives the value as edited in the list, not as last read; rowChange relies on this
    // when it sets it against readRecord.
    return m_model->data(m_model->index(row, column), Qt::EditRole).toString();
}

// Makes a cell still open in an editor hand its text to the model: the view commits the editor
// when the current cell changes. Moving to hidden column 0 of the same row does that without
// changing the current order or its pictures. Call it before reading ticks or edits, or the last
// typed value is missed.
void FCustomsList::commitCurrentCell()
{
    const QModelIndex current = tableView->currentIndex();
    if (current.isValid())
        tableView->setCurrentIndex(m_model->index(current.row(), 0));
}

// Looks at the rows fetched so far. That is enough, because rows not fetched yet are unticked: the
// query reads Ch as 0, and checkAll fetches everything before it sets ticks.
QStringList FCustomsList::checkedOrderIds() const
{
    QStringList ids;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (m_model->data(m_model->index(row, 1), Qt::EditRole).toInt() != 0)
            ids << cellText(row, 0);
    }
    return ids;
}

brv::RowChange FCustomsList::rowChange(int row) const
{
    brv::RowChange change;
    change.table = QStringLiteral("Customers");
    change.keyFields = QStringList{QStringLiteral("CustomID")};
    change.keyValues = QVariantList{cellText(row, 0)};
    // The name is for messages to the user: number "17" gives "проект №17", a blank one just
    // "проект". It uses the edited number, not the stored one.
    const QString number = cellText(row, 2).trimmed();
    change.rowName = number.isEmpty() ? QStringLiteral("проект") : QStringLiteral("проект №%1").arg(number);
    // Each stored column is passed with both values, the one the list read and the one it holds
    // now, so that the save can tell a change by the user from a change made elsewhere meanwhile.
    const QSqlRecord read = m_model->readRecord(row);
    for (const auto &column : storedColumns())
        brv::addChangedCell(change.cells, QLatin1String(column.second),
                            m_model->headerData(column.first, Qt::Horizontal).toString(), read.value(column.first),
                            cellText(row, column.first));
    return change;
}

brv::SaveOutcome FCustomsList::saveRows(const QList<int> &rows)
{
    brv::RowSave save;
    for (int row : rows) {
        const brv::RowChange change = rowChange(row);
        // A row can count as changed through its tick alone. The tick is not in storedColumns, so
        // such a row has no cells to write and is left out of the save.
        if (!change.cells.isEmpty())
            save.rows << change;
    }
    return brv::saveRows(brv::settingsDbPath(), save, this, QStringLiteral("список проектов"));
}

// Returns true at once when nothing was changed, and the list then keeps its ticks and position.
// After an actual save the list is read again, so a caller must not go on using row numbers from
// before the call.
bool FCustomsList::saveListEdits()
{
    if (!m_model->hasChanges(true))
        return true;
    // Only the cells the user changed, each where the order still holds what the list read.
    if (!brv::stored(saveRows(m_model->changedRows(true))))
        return false;
    // The cache is emptied only after the save has succeeded; emptied earlier, a failed save would
    // lose the user's edits.
    m_model->editCache.clear();
    m_model->changed = false;
    reloadOrdersList();
    return true;
}

void FCustomsList::checkAll(int value)
{
    // Every order, also those the list has not fetched yet.
    while (m_model->canFetchMore(QModelIndex()))
        m_model->fetchMore(QModelIndex());
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QModelIndex cell = m_model->index(row, 1);
        // Cells that already hold the value are passed over, so they do not become edits. With
        // three orders of which one is ticked, "all" sets two cells and "clear" sets one.
        if (m_model->data(cell, Qt::EditRole).toInt() != value)
            m_model->setData(cell, value, Qt::EditRole);
    }
    tableView->viewport()->update();
}

// The model reads rows in portions, and rowCount covers the part read so far. Loops that must meet
// every order need this first.
void FCustomsList::readWholeList()
{
    while (m_model->canFetchMore(QModelIndex()))
        m_model->fetchMore(QModelIndex());
}

void FCustomsList::SelectAll()
{
    checkAll(1);
}

void FCustomsList::HideAll()
{
    checkAll(0);
}

// Runs from the button and from a click on a picture. The edits of this one row are stored before
// the form opens, so the form works on what the user sees in the list; edits of other rows stay in
// the cache.
void FCustomsList::openCustom()
{
    const QModelIndex current = tableView->currentIndex();
    if (!current.isValid()) {
        QMessageBox::warning(this, QStringLiteral("Ошибка"),
                             QStringLiteral("Ошибка при открытии проекта:\nНет выбранного проекта.\n\nВыберите "
                                            "необходимый проект из списка и повторите попытку."),
                             QMessageBox::Ok);
        return;
    }
    // Row and key are kept as plain values, because they are needed again after the form has
    // closed.
    const int row = current.row();
    const QString key = cellText(row, 0);
    commitCurrentCell();
    if (m_model->changedRows(true).contains(row) && !brv::stored(saveRows({row})))
        return; // the edits stay in the list; the order opens once they are stored or given up

    auto *form = new FCustom(key, false);
    // exec holds this method until the form is closed, so the query below already sees what the
    // form stored. The form has no parent and is released by deleteLater.
    form->exec();
    form->deleteLater();

    // The row as the form left it, read as stored: it is no edit of the list's to write back.
    QSqlQuery query(mainConnection());
    query.prepare(QString::fromLatin1(kListColumns) + QStringLiteral(" WHERE CustomID = ?;"));
    query.addBindValue(key);
    // When the order can no longer be read, the list row simply stays as it was.
    if (query.exec() && query.next()) {
        QSqlRecord stored = query.record();
        // The later position goes first: removing 0 first would move the tick to 0 and CustNum to
        // 1, and the second call would then drop CustNum. After both removals the record starts
        // with CustNum.
        stored.remove(1); // the check mark is the list's own
        stored.remove(0);
        m_model->takeStoredRow(row, stored);
    }
    tableView->viewport()->update();
    updateImages();
}

// The labels are emptied first, so an order without pictures does not show those of the previous
// one. Pictures fill the labels from the left without gaps: if the first and third views have one,
// they go to labPIC1 and labPIC2. Views after the third picture found are not shown.
void FCustomsList::updateImages()
{
    QLabel *labels[3] = {labPIC1, labPIC2, labPIC3};
    for (QLabel *label : labels)
        label->clear();
    const QModelIndex current = tableView->currentIndex();
    if (!current.isValid())
        return;
    const QString key = cellText(current.row(), 0);
    int shown = 0;
    for (const QString &view : brv::viewIds()) {
        if (shown == 3)
            break;
        const QString picture = viewPicture(view, key);
        if (!picture.isEmpty())
            brv::showPictureFile(labels[shown++], picture);
    }
}

void FCustomsList::findCustom()
{
    const QModelIndex current = tableView->currentIndex();
    // Column 4 is the customer, and the search gets the current row or, without one, row 0. The
    // index it reports becomes the table's current cell, which also updates the pictures through
    // currentRowChanged.
    auto *dialog = new FFindDialog(m_model, 4, current.isValid() ? current.row() : 0);
    connect(dialog, &FFindDialog::selectIndex, tableView, &QTableView::setCurrentIndex);
    dialog->exec();
    dialog->deleteLater();
}

// Deletes the current order, whatever is ticked. Closing the question in another way than with
// "Да" counts as a refusal.
void FCustomsList::removeCustom()
{
    const QModelIndex current = tableView->currentIndex();
    if (!current.isValid()) {
        QMessageBox::warning(this, QStringLiteral("Ошибка"),
                             QStringLiteral("Нет выбранных проектов.\n\nВыберите необходимый проект из списка и "
                                            "повторите попытку."),
                             QMessageBox::Ok);
        return;
    }
    const int row = current.row();
    const QString key = cellText(row, 0);
    QMessageBox box(QMessageBox::Question, QStringLiteral("Удалить проект"),
                    QStringLiteral("Будет удален выбранный проект а также все чертежи этого проекта!\nПродолжить ?"),
                    QMessageBox::NoButton, this);
    QPushButton *yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
    box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.exec();
    if (box.clickedButton() != yes)
        return;

    // The rows go first: when that fails (reported), the order keeps its files and its row.
    const QStringList files = orderFiles(key);
    // The file names were collected above while the order's rows still existed, since the drawings
    // belong to its items; after this batch they could no longer be looked up.
    if (!brv::execSqlBatch(brv::orderDeleteSql(key), brv::settingsDbPath()))
        return;
    for (const QString &file : files)
        QFile::remove(brv::custPrjPath() + file);
    // The list was not read again in between, so the row number is still right and the ticks and
    // edits of the other orders are kept.
    m_model->removeRow(row);
    updateImages();
}

void FCustomsList::copyCustoms()
{
    commitCurrentCell();
    // The keys are taken before saveListEdits, which may read the list again and so clear the
    // ticks.
    const QStringList orders = checkedOrderIds();
    if (orders.isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("Ошибка копирования"),
                             QStringLiteral("Нет ни одного выбранного проекта для создания копии\n\nВыберите "
                                            "необходимые проекты и повторите попытку"),
                             QMessageBox::Ok);
        return;
    }
    if (!saveListEdits())
        return;

    // The wait cursor is set only now, so messages from the save above appear with the normal one.
    // From here each path has to reach the restore below, because Qt keeps override cursors on a
    // stack.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString folder = brv::custPrjPath();
    // All of each copy or none: the files are copied before the rows are committed, under the
    // write lock that the new keys are read under.
    QString failure;
    bool written = false;
    {
        // The inner block ends the life of the temporary folder before the list is read again and
        // the result is shown.
        brv::ImportFolder scratch(folder);
        if (!scratch.isValid()) {
            failure = QStringLiteral("т.к. не удалось создать временную папку в папке проектов\n%1").arg(folder);
        } else {
            auto planner = [&orders, &folder](OrderCopyPlan &plan, QList<QPair<qint64, QString>> &placing, qint64 orderKey,
                                              qint64 itemKey) {
                // The key comes in as the one before the first new key and is raised before use:
                // given 40, two orders become 41 and 42. The plan gathers the files of all orders
                // in one list, so the size before each call marks where this order's files start.
                // If the first order adds three files, entries 0 to 2 are placed under 41 and the
                // following ones under 42.
                for (const QString &old : orders) {
                    const int before = plan.files.size();
                    planOrderCopy(plan, QString(), old.toLongLong(), ++orderKey, itemKey,
                                  [&folder](const QString &name) { return QFile::exists(folder + name); });
                    for (int i = before; i < plan.files.size(); ++i)
                        placing << qMakePair(orderKey, plan.files.at(i).second);
                }
                return QString();
            };
            failure = brv::writeOrderCopies(scratch, planner, [&folder](const QString &name) { return folder + name; },
                                            false, QStringLiteral("скопирован"), QStringLiteral("запись заказов"));
            written = failure.isEmpty();
        }
    }
    // The list is read again after a failure too, so it shows what the database really holds.
    reloadOrdersList();
    QApplication::restoreOverrideCursor();
    if (!written) {
        QMessageBox::warning(this, QStringLiteral("Ошибка копирования"),
                             QStringLiteral("Не удалось скопировать проекты,\n%1").arg(failure), QMessageBox::Ok);
        return;
    }
    QMessageBox::information(this, QStringLiteral("Копирование завершено"),
                             QStringLiteral("Успешно скопировали %1.").arg(projectsWord(orders.size())));
}

// Takes the checked keys, asks for the archive name, stores the edits and then writes the archive
// from the stored orders. Cancelling the file dialog leaves everything untouched, as nothing has
// been saved by then.
void FCustomsList::expCustoms()
{
    commitCurrentCell();
    const QStringList orders = checkedOrderIds();
    if (orders.isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("Ошибка выгрузки"),
                             QStringLiteral("Нет ни одного выбранного проекта\n\nВыберите необходимые проекты и "
                                            "повторите попытку"),
                             QMessageBox::Ok);
        return;
    }
    const QString path = chosenArchive(this, QStringLiteral("Выгрузить проекты..."), QFileDialog::AcceptSave,
                                       QStringLiteral("Выгрузка_") + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    if (path.isEmpty())
        return;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    // why: the reason, in Russian; empty when it was said already.
    auto failed = [this, &path](const QString &why) {
        QApplication::restoreOverrideCursor();
        if (!why.isEmpty()) {
            QMessageBox::warning(this, QStringLiteral("Ошибка выгрузки"),
                                 QStringLiteral("Не удалось записать архив:\n%1\n\n%2").arg(path, why), QMessageBox::Ok);
        }
    };
    if (!saveListEdits())
        return failed(QString()); // reported
    // Storing the edits reads the list again; the orders stay checked for the next step, all
    // of them, also those past the rows the list has read.
    readWholeList();
    // Orders are found by key, since an edited date or number may have moved them to another row.
    // Where no save was needed the ticks are still there, and the test for 0 leaves those cells
    // alone.
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (orders.contains(cellText(row, 0)) && m_model->data(m_model->index(row, 1), Qt::EditRole).toInt() == 0)
            m_model->setData(m_model->index(row, 1), 1, Qt::EditRole);
    }

    const brv::ArchiveExport written = brv::writeOrdersArchive(path, orders);
    if (!written.written)
        return failed(written.refusal);

    QApplication::restoreOverrideCursor();
    QMessageBox::information(this, QStringLiteral("Выгрузка завершена"),
                             QStringLiteral("Успешно выгрузили %1.\n\nДанные находятся в архиве:\n%2")
                                 .arg(projectsWord(orders.size()), path));
}

// Loading runs to its end before anything is reported: the list is read again if the batch ran,
// the cursor is put back, and then the result decides between a warning, silence and the success
// message.
void FCustomsList::importCustoms()
{
    const QString path = chosenArchive(this, QStringLiteral("Загрузить проекты..."), QFileDialog::AcceptOpen, QString());
    if (path.isEmpty())
        return;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    brv::ArchiveLoad load;
    try {
        load = brv::loadOrdersArchive(path);
    } catch (const std::bad_alloc &) {
        // Whatever could not be held in memory, the archive is refused, not the program ended.
        load = brv::ArchiveLoad();
        load.refusal = QStringLiteral("Не удалось загрузить проекты из архива:\n%1\n\nт.к. для этого недостаточно памяти")
                           .arg(path);
    }
    if (load.batchRan)
        reloadOrdersList();
    QApplication::restoreOverrideCursor();
    auto warn = [this](const QString &text) {
        QMessageBox::warning(this, QStringLiteral("Ошибка загрузки"), text, QMessageBox::Ok);
    };
    // A refusal text is checked before loaded, because an empty text with loaded unset has its own
    // meaning: the user has already been told.
    if (!load.refusal.isEmpty())
        return warn(load.refusal);
    if (!load.loaded)
        return; // the failed statement was said, and nothing of the archive is in
    QMessageBox::information(this, QStringLiteral("Загрузка завершена"),
                             QStringLiteral("Успешно загрузили %1.\n\n%2").arg(projectsWord(load.orders), load.numbers));
}

void FCustomsList::closeEvent(QCloseEvent *event)
{
    // The constructor reads this state back and opens the next list window maximised if this one
    // was.
    brv::setWindowState(brv::WindowCustomsList, windowState());
    saveListEdits();
    QDialog::closeEvent(event);
}

bool FCustomsList::eventFilter(QObject *watched, QEvent *event)
{
    // Reacts to a press of any mouse button on any of the three labels and opens the current
    // order, whichever picture was hit. Returning true ends the handling of that press; other
    // events go on to QDialog.
    if (event->type() == QEvent::MouseButtonPress
        && (watched == labPIC1 || watched == labPIC2 || watched == labPIC3)) {
        openCustom();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
