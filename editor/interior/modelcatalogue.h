#pragma once
// The model catalogue panel: the models folder as a tree of folders in a combo box, back
// and forward through the folders shown, and a list of the current folder's sub-folders and
// models (".xml" and ".bin" editor documents) with cached thumbnails, which come a few at a
// time after the folder is listed. A double-clicked model
// is inserted into the active document; a dragged item offers its path under the MIME type
// "brelvik/models" (UTF-8) and its name as text.

#include <QIcon>
#include <QListWidget>
#include <QStringList>
#include <QVector>

class QComboBox;
class QMimeData;
class QModelIndex;
class QStandardItem;
class QStandardItemModel;
class QTimer;
class QToolButton;
class QTreeView;

class ListBox : public QListWidget
{
    Q_OBJECT
public:
    explicit ListBox(QWidget *parent = nullptr);

    // What a dragged item offers: the path under "brelvik/models" and its name as text.
    static QMimeData *dragData(const QString &path);

protected:
    // The drag is built from the current item, not from the one under the press.
    void startDrag(Qt::DropActions supportedActions) override;
};

class AddObjects : public QWidget
{
    Q_OBJECT
public:
    AddObjects(const QString &folder, QWidget *parent = nullptr);

    QString currentFolder() const { return folderPath; }
    // Models of the folder shown whose thumbnails are still to be read or made.
    int thumbnailsPending() const { return int(m_pendingThumbnails.size()); }

public slots:
    void openFolder();
    void refresh();
    void indexComboChanged();
    void clickNonSelectable(const QModelIndex &index);
    void doubleClickOnItem(const QModelIndex &index);
    void undoIndex();
    void redoIndex();

private:
    bool buildFolderTree(const QString &folder, QStandardItem *parent);
    bool selectFolderInCombo(QStandardItemModel *model, int row, const QModelIndex &parent);
    void selectAndShowFolder();
    void showFolder();
    // A new folder chosen by the user: the old one goes to the back history.
    void goTo(const QString &folder);
    // The thumbnails of the next few models listed, read from the cache or made, put on
    // their items; the rest follow from the event loop, so that the catalogue is shown and
    // used before every thumbnail of a large folder is made.
    void makeNextThumbnails();

    QComboBox *folderCombo;
    ListBox *modelList;
    QToolButton *backButton;
    QToolButton *forwardButton;
    QString folderPath;
    QIcon folderIcon;
    QStandardItem *rootItem;
    QStringList backHistory;
    QStringList forwardHistory;
    QTreeView *m_tree;
    // Rows of modelList whose thumbnails are still to come, first shown first.
    QVector<int> m_pendingThumbnails;
    QTimer *m_thumbnailTimer;
    // How many thumbnails the next round reads or makes.
    int m_thumbnailRound = 8;
};
