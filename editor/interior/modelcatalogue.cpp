/*
 * Lets the user walk a tree of model folders in a combo box and an icon list, and drag or insert
 * models from it. The ways of moving share folderPath: a combo choice, a double click, back and
 * forward change it and then fill the list from it. Choices by the user pass through goTo, which
 * records history, while code that merely brings the combo in line with folderPath blocks its
 * signals. Listing a folder queues the rows of its models, and a zero timer works that queue off
 * in rounds from the event loop.
 */
#include "editor/interior/modelcatalogue.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/ocafdocument.h"
#include "editor/core/prototyperebuild.h"
#include "editor/core/settingsstore.h"
#include "editor/core/thumbnailcache.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QDrag>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QMimeData>
#include <QStandardItemModel>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Tree items and list items both keep their full path under this role, so a path taken from the
// list can be looked up in the tree by plain comparison.
constexpr int PathRole = Qt::UserRole;

QStringList subFolders(const QString &folder)
{
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

// The name of a model up to its first dot: "a.b.xml" is "a".
QString modelName(const QString &path)
{
    return QFileInfo(path).fileName().section(QLatin1Char('.'), 0, 0);
}

} // namespace

ListBox::ListBox(QWidget *parent) : QListWidget(parent)
{
    setUniformItemSizes(true);
    setViewMode(QListView::IconMode);
    setSpacing(0);
    setFixedWidth(278);
    setFocusPolicy(Qt::NoFocus);
    setIconSize(QSize(128, 128));
    setWordWrap(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

QMimeData *ListBox::dragData(const QString &path)
{
    auto *data = new QMimeData;
    data->setText(modelName(path));
    data->setData(QStringLiteral("brelvik/models"), path.toUtf8());
    return data;
}

void ListBox::startDrag(Qt::DropActions)
{
    QListWidgetItem *item = currentItem();
    if (!item)
        return;
    // Qt deletes the drag object itself once the drag is over, and the drag owns its MIME data, so
    // neither is deleted here.
    auto *drag = new QDrag(this);
    drag->setMimeData(dragData(item->data(PathRole).toString()));
    drag->exec(Qt::CopyAction);
}

AddObjects::AddObjects(const QString &folder, QWidget *parent)
    : QWidget(parent), folderCombo(new QComboBox), modelList(new ListBox), backButton(new QToolButton),
      forwardButton(new QToolButton), folderPath(folder), m_thumbnailTimer(new QTimer(this))
{
    // A single shot of 0 ms runs one round as soon as the event loop is idle. Each round starts
    // the timer again while rows are left, so input and painting get their turn in between.
    m_thumbnailTimer->setSingleShot(true);
    m_thumbnailTimer->setInterval(0);
    connect(m_thumbnailTimer, &QTimer::timeout, this, &AddObjects::makeNextThumbnails);
    const QIcon standard = style()->standardIcon(QStyle::SP_DirIcon);
    folderIcon.addPixmap(standard.pixmap(16, 16));
    folderIcon.addPixmap(standard.pixmap(32, 32));
    rootItem = new QStandardItem(folderIcon, QStringLiteral("Каталог моделей"));

    folderCombo->setObjectName(QStringLiteral("folderCombo"));
    modelList->setObjectName(QStringLiteral("modelList"));
    m_tree = new QTreeView;
    m_tree->setHeaderHidden(true);
    m_tree->setUniformRowHeights(true);
    m_tree->setMinimumHeight(350);
    m_tree->setAlternatingRowColors(true);
    m_tree->setTextElideMode(Qt::ElideNone);
    m_tree->setFixedWidth(276);
    auto *model = new QStandardItemModel(folderCombo);
    folderCombo->setModel(model);
    folderCombo->setView(m_tree);

    // The root can't be chosen by the combo's own means; a click on it is handled by
    // clickNonSelectable. Its path is set all the same, so that selectFolderInCombo can find the
    // models folder itself.
    rootItem->setSelectable(false);
    rootItem->setData(modelsFolder(), PathRole);
    model->appendRow(rootItem);
    buildFolderTree(modelsFolder(), rootItem);

    backButton->setText(QStringLiteral("<"));
    backButton->setToolTip(QStringLiteral("Назад"));
    backButton->setFixedSize(24, 24);
    backButton->setEnabled(false);
    forwardButton->setText(QStringLiteral(">"));
    forwardButton->setToolTip(QStringLiteral("Вперед"));
    forwardButton->setFixedSize(24, 24);
    forwardButton->setEnabled(false);

    auto *open = new QAction(QStringLiteral("Открыть в проводнике"), this);
    auto *reread = new QAction(QStringLiteral("Перечитать каталоги"), this);
    auto *menu = new QMenu(this);
    menu->addAction(open);
    menu->addAction(reread);
    auto *menuButton = new QToolButton;
    menuButton->setMenu(menu);
    menuButton->setPopupMode(QToolButton::MenuButtonPopup);
    menuButton->setAutoRaise(true);
    menuButton->setFixedSize(14, 24);

    auto *row = new QHBoxLayout;
    row->addWidget(folderCombo);
    row->addWidget(backButton);
    row->addWidget(forwardButton);
    row->addWidget(menuButton);
    auto *layout = new QVBoxLayout;
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(row);
    layout->addWidget(modelList);
    setLayout(layout);

    // A start folder that is not in the tree, for instance one deleted since it was stored, falls
    // back to the models folder, so folderPath names a folder of the tree before the list is
    // filled.
    if (!selectFolderInCombo(model, 0, QModelIndex()))
        folderPath = modelsFolder();
    showFolder();
    m_tree->expand(rootItem->index());

    // The signals are connected after the first folder has been selected and shown, so setting up
    // the panel leaves both histories empty.
    connect(backButton, &QToolButton::clicked, this, &AddObjects::undoIndex);
    connect(forwardButton, &QToolButton::clicked, this, &AddObjects::redoIndex);
    connect(open, &QAction::triggered, this, &AddObjects::openFolder);
    connect(reread, &QAction::triggered, this, &AddObjects::refresh);
    connect(folderCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &AddObjects::indexComboChanged);
    connect(m_tree, &QTreeView::clicked, this, &AddObjects::clickNonSelectable);
    connect(modelList, &QListWidget::doubleClicked, this, &AddObjects::doubleClickOnItem);
}

// Adds the sub-folders of a folder below the parent item, depth first, and returns true when there
// were none. The caller uses that answer to make an item selectable, so the combo by itself
// accepts leaf folders: with "a" holding "b" and "c", the items "b" and "c" are selectable and "a"
// is not.
bool AddObjects::buildFolderTree(const QString &folder, QStandardItem *parent)
{
    const QStringList names = subFolders(folder);
    for (const QString &name : names) {
        auto *item = new QStandardItem(folderIcon, name);
        const QString path = folder + QLatin1Char('/') + name;
        item->setData(path, PathRole);
        parent->appendRow(item);
        item->setSelectable(buildFolderTree(path, item));
    }
    return names.isEmpty();
}

// Searches depth first for the item whose path equals folderPath and makes it the combo's current
// one. The row is tried first, then its children; an invalid index ends the search with false and
// leaves the combo as it was. Paths are compared as text, so they must be joined with "/" as
// buildFolderTree joins them.
bool AddObjects::selectFolderInCombo(QStandardItemModel *model, int row, const QModelIndex &parent)
{
    const QModelIndex index = model->index(row, 0, parent);
    if (!index.isValid())
        return false;
    if (index.data(PathRole).toString() == folderPath) {
        m_tree->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
        // QComboBox counts rows below its root index, so the root has to be the item's parent
        // while the row is set. Afterwards it goes back to the top, or the popup would show just
        // that branch.
        folderCombo->setRootModelIndex(parent);
        // With the signal let through, indexComboChanged would run goTo, which adds a history
        // entry and clears the forward list in the middle of a back or forward step.
        const bool blocked = folderCombo->blockSignals(true);
        folderCombo->setCurrentIndex(row);
        folderCombo->blockSignals(blocked);
        folderCombo->setRootModelIndex(QModelIndex());
        return true;
    }
    for (int child = 0; child < model->rowCount(index); ++child)
        if (selectFolderInCombo(model, child, index))
            return true;
    return false;
}

void AddObjects::selectAndShowFolder()
{
    // The result is not needed: when the folder is not in the tree the combo stays where it was,
    // and the list still shows folderPath.
    selectFolderInCombo(qobject_cast<QStandardItemModel *>(folderCombo->model()), 0, QModelIndex());
    showFolder();
}

void AddObjects::showFolder()
{
    // The queue holds row numbers of this list, so clearing the list makes them stale. They are
    // dropped below before new rows are queued, and no event is handled in between.
    modelList->clear();
    modelList->scrollToTop();
    for (const QString &name : subFolders(folderPath)) {
        auto *item = new QListWidgetItem(folderIcon, name);
        item->setSizeHint(QSize(128, 82));
        item->setData(PathRole, folderPath + QLatin1Char('/') + name);
        modelList->addItem(item);
    }
    QDir dir(folderPath);
    dir.setNameFilters({QStringLiteral("*.bin"), QStringLiteral("*.xml")});
    // Suffixes in any case: "КУХНЯ.XML" is a model like "кухня.xml".
    dir.setFilter(QDir::Files);
    dir.setSorting(QDir::Name);
    const QStringList files = dir.entryList();
    m_pendingThumbnails.clear();
    for (const QString &file : files) {
        const QString path = folderPath + QLatin1Char('/') + file;
        auto *item = new QListWidgetItem(modelName(path));
        item->setSizeHint(QSize(128, 178));
        item->setData(PathRole, path);
        // The count before the item is added is the row it will get. With 3 sub-folders listed
        // first, the first model is queued as row 3.
        m_pendingThumbnails.append(modelList->count());
        modelList->addItem(item);
    }
    if (!m_pendingThumbnails.isEmpty())
        m_thumbnailTimer->start();
}

void AddObjects::makeNextThumbnails()
{
    // A thumbnail made costs a few to 15 ms, one read from the cache well under one, and each
    // round stores what it made in a transaction of its own (some 25 ms): a round takes as
    // many as last took about 40 to 80 ms, so that the panel answers between rounds and
    // cached thumbnails come in few of them.
    QElapsedTimer clock;
    clock.start();
    QVector<ThumbnailRequest> requests;
    QVector<QListWidgetItem *> items;
    // Rows are taken from the front, so thumbnails appear in list order. A round ends when it has
    // m_thumbnailRound requests or the queue is empty.
    while (!m_pendingThumbnails.isEmpty() && requests.size() < m_thumbnailRound) {
        QListWidgetItem *item = modelList->item(m_pendingThumbnails.takeFirst());
        if (!item)
            continue;
        const QString path = item->data(PathRole).toString();
        // The edit time goes with the path, so the cache is asked for the picture of this state of
        // the file.
        requests.append({path, thumbnailEditTime(path), 128, 128});
        items.append(item);
    }
    if (requests.isEmpty())
        return;
    // The cache connection is open for one round at a time and is closed before control goes back
    // to the event loop.
    openSettingsConnection(ConnectionKinds::CacheImage);
    const QMap<QString, QPixmap> thumbnails = cachedThumbnails(thumbnailCacheFile(), requests);
    closeSettingsConnection(ConnectionKinds::CacheImage);
    // A model without a thumbnail in the answer keeps its name and gets no icon; it is not queued
    // again.
    for (QListWidgetItem *item : qAsConst(items))
        if (thumbnails.contains(item->data(PathRole).toString()))
            item->setIcon(QIcon(thumbnails.value(item->data(PathRole).toString())));
    // The round size follows the measured time: 8 requests in 20 ms make the next round 16, and 16
    // in 100 ms bring it back to 8. It doubles just after a full round, since a short last one
    // says nothing about the speed, and stays within 1 to 1024.
    const qint64 took = clock.elapsed();
    if (took < 40 && requests.size() == m_thumbnailRound)
        m_thumbnailRound = std::min(m_thumbnailRound * 2, 1024);
    else if (took > 80)
        m_thumbnailRound = std::max(m_thumbnailRound / 2, 1);
    if (!m_pendingThumbnails.isEmpty())
        m_thumbnailTimer->start();
}

// Changes the state and the buttons but shows nothing; the caller fills the list afterwards. A new
// choice ends the forward branch, as in a web browser.
void AddObjects::goTo(const QString &folder)
{
    backHistory.append(folderPath);
    forwardHistory.clear();
    backButton->setEnabled(true);
    forwardButton->setEnabled(false);
    folderPath = folder;
}

void AddObjects::indexComboChanged()
{
    // The combo already stands on the new folder here, so the list alone has to follow.
    goTo(folderCombo->currentData(PathRole).toString());
    showFolder();
}

// Makes the clicked tree item current even when it is not selectable. Signals stay on, so a
// changed index reaches indexComboChanged and is recorded like any other choice.
void AddObjects::clickNonSelectable(const QModelIndex &index)
{
    folderCombo->setRootModelIndex(index.parent());
    folderCombo->setCurrentIndex(index.row());
    folderCombo->setRootModelIndex(QModelIndex());
    folderCombo->hidePopup();
}

void AddObjects::doubleClickOnItem(const QModelIndex &index)
{
    const QString path = index.data(PathRole).toString();
    if (isDocumentFile(path)) {
        insertLibraryObject(path);
        return;
    }
    goTo(path);
    selectAndShowFolder();
}

void AddObjects::undoIndex()
{
    if (backHistory.isEmpty())
        return;
    // The end of backHistory and the start of forwardHistory lie next to the current folder. After
    // A, B, C two steps back give A with the forward list B, C, and the next step forward takes B.
    forwardHistory.prepend(folderPath);
    folderPath = backHistory.takeLast();
    backButton->setEnabled(!backHistory.isEmpty());
    forwardButton->setEnabled(true);
    selectAndShowFolder();
}

void AddObjects::redoIndex()
{
    if (forwardHistory.isEmpty())
        return;
    backHistory.append(folderPath);
    folderPath = forwardHistory.takeFirst();
    forwardButton->setEnabled(!forwardHistory.isEmpty());
    backButton->setEnabled(true);
    selectAndShowFolder();
}

void AddObjects::refresh()
{
    // Folders in the histories may be gone after rereading, so both lists start empty.
    backHistory.clear();
    forwardHistory.clear();
    backButton->setEnabled(false);
    forwardButton->setEnabled(false);
    // The combo moves to the root item before the rows below it are removed. Removing its current
    // row would otherwise change the index by itself, and with signals on that would count as a
    // choice.
    const bool blocked = folderCombo->blockSignals(true);
    folderCombo->setCurrentIndex(0);
    folderCombo->blockSignals(blocked);
    rootItem->removeRows(0, rootItem->rowCount());
    buildFolderTree(modelsFolder(), rootItem);
    // When the folder shown has disappeared, the combo already stands on the root item, and the
    // path is set to match it.
    if (!selectFolderInCombo(qobject_cast<QStandardItemModel *>(folderCombo->model()), 0, QModelIndex()))
        folderPath = modelsFolder();
    showFolder();
}

void AddObjects::openFolder()
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(folderPath));
}
