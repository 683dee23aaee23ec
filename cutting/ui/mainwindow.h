#pragma once
#include "common/filestamp.h"
#include <QHash>
#include <atomic>
#include <QMainWindow>
#include <QSet>
#include <QStringList>
#include <QVector>

namespace cutting {
class CuttingEngine;
struct CuttingResult;
struct PartRow;
struct SheetRow;
} // namespace cutting

class MyModel;
class PiecesView;
class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QModelIndex;
class QProgressBar;
class QPrinter;
class QPushButton;
class QSlider;
class QSpinBox;
class QSplitter;
class QTabWidget;
class QTableView;
class QToolButton;
class SheetsView;
class TabRests;
class TabSettings;
class CuttingDelegate;

// The main window of the cutting program: the sheet and part tables, the cutting
// diagrams, the stock and settings tabs. It starts on the working database Cutting.db
// and writes the tables back into it when it closes.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(const QStringList &arguments = QStringList(), QWidget *parent = nullptr);
    ~MainWindow() override;

    void setupTables(const QString &connection);
    void appendListRow();
    void appendPartRow();
    // Commits and closes a cell editor left open in either table.
    void closeCellEditors();

    // The statements that rewrite tables Lists and Parts from the two tables.
    QStringList saveSpecList();
    QStringList saveLists();
    QStringList saveParts();

public slots:
    void scalyBySlider(const int &value);
    void senttocut();
    void printReport();
    void displayRects(const bool &show);
    void printCuttingByDefAction();
    void printCuttingOne();
    void printCuttingTwo();
    void clickedAtListsAct(const QModelIndex &index);
    void nowEditedList(const QString &text);
    void nowEditedParts(const QString &text);
    void newSpec();
    void openSpec();
    void saveSpec();
    void saveSpecAs();
    void addSpec();
    void startCutting();
    void help();
    void about();
    void initTabs(const int &index);
    void getSquare();
    void getPerimeter();
    void copyLists();
    void insertLists();
    void cutLists();
    void deleteLists();
    void copyParts();
    void insertParts();
    void cutParts();
    void deleteParts();
    void changeListMaterials(const int &material);
    void changePartMaterials(const int &material);
    void changeCutOfLists();
    void changeRotateOfParts(const bool &rotate);
    // The material at this position left the library: every row keeps its own material.
    void materialRemoved(int removed);
    // Says what the program refused while reading (settings out of range, pictures it
    // cannot read), each once, in one box.
    void sayRefusals();

protected:
    void closeEvent(QCloseEvent *event) override;
    // The question after a failed or impossible write of the working database: true to leave.
    bool askLeaveUnsaved();
    // The job as the window showed it when it was read from the working database (its sheet
    // and part rows as they would be written): the close writes a table only when its rows
    // are no longer these.
    void noteJobRead();
    QByteArray shownLists;
    QByteArray shownParts;

public:
    // Form.
    QTabWidget *tabWidget;
    QWidget *listsTab;
    QWidget *cuttingTab;
    QWidget *partsTab;
    QWidget *settingTab;
    QTableView *listsView;
    QTableView *partsView;
    QComboBox *listsMaterial;
    QComboBox *partsMaterial;
    QToolButton *listsBaseFunc;
    QToolButton *partsBaseFunc;
    QToolButton *editCut;
    QToolButton *editRotate;
    QPushButton *startCut;
    QProgressBar *progressBar;
    QSplitter *specSplitter;
    QSplitter *cutSplitter;
    QToolButton *remakeCut;
    QSlider *scaleSlider;
    QSpinBox *scaleSpin;
    QToolButton *reportButton;
    QToolButton *printButton;
    QToolButton *sendtocut;
    QToolButton *showUnical;
    QToolButton *showRects;
    QAction *m_Quit;

    SheetsView *sheetsView = nullptr;
    PiecesView *piecesView = nullptr;
    MyModel *listsModel = nullptr;
    MyModel *partsModel = nullptr;
    CuttingDelegate *listsDelegate = nullptr;
    CuttingDelegate *partsDelegate = nullptr;
    TabRests *stockTab = nullptr;
    TabSettings *settingsTab = nullptr;
    bool stockTabCreated = false;
    bool settingsTabCreated = false;
    QAction *onePagePerSheetAction = nullptr;
    // Keys of the table rows at the last cutting run, by position.
    QStringList runSheetKeys;
    QStringList runPartKeys;
    QAction *twoPagesPerSheetAction = nullptr;

private:
    void buildForm();
    bool printerFound(const QPrinter &printer);
    bool rowsSummable(const QString &title, bool withSheets);
    void printDiagrams(char perPage);
    static QStringList rowKeys(const MyModel *model);
    // Specification files.
    bool askToSave(bool withoutFile);
    QString askSpecFile(const QString &title, bool save);
    bool writeSpec();
    bool writeSpecAs();
    void dropTables();
    // The diagrams, the unplaced parts and the progress of the last run go: a new job has none.
    void clearDiagrams();
    void reloadTables(const QString &connection);
    void useSpecFile(const QString &path);
    // The open specification file as this window read or last wrote it: a save over it that
    // another program (or another installation's cutting program) changed since asks first.
    brv::FileStamp specStamp;
    static const QString listsQuery;
    static const QString partsQuery;

    // The library was stored and read again: tables, diagrams and the stock list show it.
    void libraryChanged();
    QWidget *buildListsTab();
    QWidget *buildCuttingTab();
    void buildMenus();
    void connectAll();
    QAction *action(const QString &name, const QString &text, const QString &icon,
                    const QKeySequence &shortcut = QKeySequence());
    QToolButton *toolButton(const QString &name, const QString &icon, const QString &toolTip,
                            QWidget *parent);
    void setTableMenu(QToolButton *button, QTableView *view, const QList<QAction *> &actions);

    QHash<QString, QAction *> actions;
    bool refusalsQueued = false;
    bool cuttingRuns = false;
    std::atomic<bool> *runCancel = nullptr;   // the running run's cancel flag

    enum class RunEnd { Done, NoParts, Cancelled, OutOfMemory };
    RunEnd runEngine(cutting::CuttingEngine &engine, const QVector<cutting::SheetRow> &sheetRows,
                     const QVector<cutting::PartRow> &partRows, cutting::CuttingResult &result);
};
