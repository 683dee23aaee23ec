#pragma once
#include "common/filestamp.h"
#include "cutting/ui/enginerun.h"
#include "cutting/ui/jobtable.h"
#include <QHash>
#include <QMainWindow>
#include <QSet>
#include <QStringList>
#include <QVector>

class MyModel;
class PiecesView;
class QAction;
class QComboBox;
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

// The main window of the cutting program: the sheet and part tables, the cutting
// diagrams, the stock and settings tabs. It starts on the working database Cutting.db
// and writes the tables back into it when it closes. Its code stands in files by what it
// does: the window and its tabs (mainwindow.cpp), its form (mainwindowform.cpp), the two
// job tables (jobtable.h, one piece of code for both), the parts lists read from and
// written to files (mainwindowspec.cpp), the close (mainwindowclose.cpp), the engine's run on its thread
// (enginerun.h) and the printing (mainwindowprint.cpp).
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(const QStringList &arguments = QStringList(), QWidget *parent = nullptr);
    ~MainWindow() override;

    void setupTables(const QString &connection);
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

private:
    // The sheet table and the part table.
    JobTable sheetTable{JobTable::Sheets, this};
    JobTable partTable{JobTable::Parts, this};

public:
    // Form.
    QTabWidget *tabWidget;
    QWidget *listsTab;
    QWidget *cuttingTab;
    QWidget *partsTab;
    QWidget *settingTab;
    // The tables' widgets by the names the window has always given them.
    QTableView *&listsView = sheetTable.view;
    QTableView *&partsView = partTable.view;
    QComboBox *&listsMaterial = sheetTable.material;
    QComboBox *&partsMaterial = partTable.material;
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
    MyModel *&listsModel = sheetTable.model;
    MyModel *&partsModel = partTable.model;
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
    // Specification files.
    bool askToSave(bool withoutFile);
    QString askSpecFile(const QString &title, bool save);
    bool writeSpec();
    bool writeSpecAs();
    void dropTables();
    // The rows of a table as the close would write them, for telling whether they changed.
    static QByteArray jobDigest(const QStringList &statements);
    // The diagrams, the unplaced parts and the progress of the last run go: a new job has none.
    void clearDiagrams();
    void reloadTables(const QString &connection);
    void useSpecFile(const QString &path);
    // The open specification file as this window read or last wrote it: a save over it that
    // another program (or another installation's cutting program) changed since asks first.
    brv::FileStamp specStamp;

    // The library was stored and read again: tables, diagrams and the stock list show it.
    void libraryChanged();
    QWidget *buildListsTab();
    QWidget *buildCuttingTab();
    void buildMenus();
    void connectAll();
    QAction *action(const QString &name, const QString &text, const QString &icon,
                    const QKeySequence &shortcut = QKeySequence());

    QHash<QString, QAction *> actions;
    bool refusalsQueued = false;
    EngineRun engineRun;
};
