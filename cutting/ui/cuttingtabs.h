#pragma once
#include <QStringList>
#include <QWidget>

class MyModel;
class QButtonGroup;
class QComboBox;
class QLineEdit;
class QListWidget;
class QModelIndex;
class QPushButton;
class QRadioButton;
class QSplitter;
class QStackedWidget;
class QTabWidget;
class QTableView;
class QToolButton;
class CuttingDelegate;

// The tabs "Остатки" and "Настройки" of the main window. They are created when first
// opened. Their tables write themselves row by row: rows that become data or leave are
// queued as INSERT and DELETE statements when it happens, changed rows become UPDATEs
// when the queue is taken, and the queue runs on the working database in one batch.

// The stock of whole sheets and offcuts (table Rests), filtered by material.
class TabRests : public QWidget
{
    Q_OBJECT
public:
    explicit TabRests(QWidget *parent = nullptr);
    ~TabRests() override;

    // The queue followed by one UPDATE per changed row; the queue itself is kept.
    QStringList pendingStatements() const;
    void appendListRow();
    // The material at this position left the library: every row keeps its own material.
    void materialRemoved(int removed);
    // The library changed: the material list and the pickers show it.
    void reloadMaterialList();

public slots:
    // Stores the queue, then shows the stock of one material (-1: all). When the batch
    // fails, nothing is stored and the table keeps its edits and its filter.
    bool changeTable(const int &aKey);
    void filterChanged(const QModelIndex &index);
    void resetFilters();
    void clickedAtListsAct(const QModelIndex &aClickedIndex);
    void nowEditedList(const QString &aNewValue);
    void copyLists();
    void insertLists();
    void cutLists();
    void deleteLists();
    void changeListMaterials(const int &newMaterial);
    void changeCutOfLists();

public:
    QSplitter *splitter;
    QListWidget *materialLists;
    QPushButton *reset;
    QToolButton *listsBaseFunc;
    QComboBox *listsMaterial;
    QToolButton *editCut;
    QTableView *listsView;
    MyModel *restsModel = nullptr;
    CuttingDelegate *restsDelegate = nullptr;
    QStringList queuedStatements;
    int filter = -1;   // the material shown, -1 for all

private:
    void load(int material);
    void queueDelete(int row);
    void queueInsert(int row);
};

// Calculation level, first cut, texture folders and the materials library.
class TabSettings : public QWidget
{
    Q_OBJECT
public:
    explicit TabSettings(QWidget *parent = nullptr);
    ~TabSettings() override;

    // The queued statements of the materials library followed by one UPDATE per changed
    // row; the queue itself is kept until reloadMaterials.
    QStringList pendingStatements() const;
    // Empties the queue and reads the library again.
    void reloadMaterials();

signals:
    // The material at this position left the library: rows shown elsewhere follow it.
    void materialRemoved(int index);

public slots:
    void changeType();
    void changePathWin();
    void changePathLin();
    void changePathMac();
    void changePathWinEdit();
    void changePathLinEdit();
    void changePathMacEdit();
    void clickedAtListsAct(const QModelIndex &index);
    void nowEditedList(const QString &text);
    void copyLists();
    void insertLists();
    void cutLists();
    void deleteLists();

public:
    QListWidget *setupList;
    QStackedWidget *stackedSetup;
    QRadioButton *type0, *type1, *type2;
    QRadioButton *first0, *first1, *first2;
    QToolButton *listsBaseFunc;
    QTableView *materialsTable;
    QTabWidget *osWidget;
    QLineEdit *pathWin, *pathLin, *pathMac;
    QToolButton *changeWin, *changeLin, *changeMac;
    MyModel *materialsTableModel = nullptr;
    CuttingDelegate *materialsDelegate = nullptr;
    QStringList queuedStatements;

private:
    QWidget *buildBasePage();
    QWidget *buildMaterialsPage();
    QWidget *buildSystemPage();
    void loadTable();
    void appendRow();
    void queueInsert(int row);
    void removing(int row);
    void browseFolder(QLineEdit *edit, int key, bool home);
};
