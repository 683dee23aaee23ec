#pragma once
// The editor's one top-level window: the MDI area with the document windows, the actions
// and menus, the tool panels with the command history and the console, the recent
// projects, and the loading and saving of the session settings.

#include <QBitArray>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QStringList>

#include <functional>

#include "tablekit/lineedit.h"
#include "editor/core/documentcommon.h"
#include "editor/core/editorframe.h"
#include "editor/core/framehooks.h"
#include "editor/core/settingsstore.h"

struct CommandDescription;
class QAbstractButton;
class QLabel;
class QMenu;
class QPrinter;
class QMdiArea;
class QMdiSubWindow;
class QTextEdit;
class QToolBar;
class QToolButton;
class SimpleButton;

class MainWindow : public QMainWindow, public EditorFrame, public DocumentHost
{
    Q_OBJECT
public:
    static constexpr int RecentCount = 9;
    // Tool panel ids.
    enum PanelId {
        SoftPanel = 0, ToolPanel, LinesPanel, PrimitivPanel, HistoryPanel, PanelMac, HelperPan,
        GeomUtilityPanel, FilterPanel
    };
    static constexpr int PanelCount = 9;

    MainWindow();
    ~MainWindow() override;

    // Settings.db and the paths file Brelvik.cfg, at start-up.
    void loadSettings();
    // True when the library was read (a missing or unusable file is said and refused).
    bool attachPrototypeLibrary(const QString &file);

    // The active document window, or null after the warning box.
    DocumentCommon *activeDocument();
    bool hasActiveDocument();
    // Pick state of the active view of the active document; 1 without a document.
    int activePickState();
    void setPerspectiveViews(const bool &perspective);

    // Console and history.
    QWidget *frameWidget() override { return this; }
    void appendHistory(const QString &line) override;
    void clearHistory() override;
    void showStatusMessage(const QString &text) override;
    void setCommandPrompt(const QString &text) override;
    void setCommandLine(const QString &text);
    QString commandLine() const;
    bool cancelCommand();

    // Document windows.
    void setNavigationEnabled(const bool &enabled) override;
    void saveDocumentWindow(DocumentCommon *window) override;
    bool saveDocumentWindowAs(DocumentCommon *window) override;

    // Recent projects; "undefined" only refreshes the menu.
    void updateRecentFiles(const QString &path);
    QStringList recentPaths() const { return m_recentPaths; }
    QStringList recentTimes() const { return m_recentTimes; }
    QAction *recentAction(int index) const { return m_recentActions.value(index); }

    // The argument of the command line: a document to open or a macro to run. False when
    // it was rejected and a new project must be started.
    bool openStartupFile(const QString &path);

    // The document operations of start-up: a new window, a file in a new window, closing
    // the active window (discard: without the save question), the system information line,
    // and a macro run.
    void newDocument(const bool &singleView);
    void openDocument(const QString &file, const bool &singleView);
    void closeDocument(const bool &discard);
    void version();
    bool runMacroFile(const QString &file, bool redisplayAfter, bool quiet);

    QMdiArea *mdiArea() const { return m_mdiArea; }
    // One of the window's own actions by its name ("saveAs", actioncatalogue.cpp), or else a
    // registered command's action by the command's id ("prism"); null when there is none.
    QAction *action(const QString &name) const;
    // One of the window's own actions by its reference number; null when none has it.
    QAction *action(int number) const;
    // The action of a registered command by the command's id; null when the command is not
    // registered or brings no action.
    QAction *commandAction(const QString &id) const { return m_commandActions.value(id); }
    // The names the menu and panel lists give that found no action to place: with every
    // library of the program registered, a name here is a slip of the lists.
    const QStringList &namesPlacedNothing() const { return m_namesPlacedNothing; }
    QToolBar *panel(int id) const { return m_panels.value(id); }
    // Top menus and submenus by their path of titles: "Файл", "Вид/Текущий вид",
    // "Ворпель/Создать/Линии/Дуга", "Мебель/Проект", "Примеры", ...
    QMenu *menu(const QString &title) const { return m_menus.value(title); }
    // The panels' own actions: "Перспектива", "Показать размеры", "Показать сетку комнаты".
    QAction *perspectivePanelAction() const { return m_perspectivePanelAction; }
    QAction *dimensionPanelAction() const { return m_dimensionPanelAction; }
    QAction *gridPanelAction() const { return m_gridPanelAction; }
    QTextEdit *historyText() const { return m_historyText; }
    QLabel *promptLabel() const { return m_promptLabel; }
    LineEdit *consoleLine() const { return m_consoleLine; }
    QAbstractButton *executeButton() const;
    // Folder of the model catalogue read from the settings (written back on closing).
    QString panelFolder() const { return m_panelFolder; }
    // The model catalogue widget on HelperPan; null when HelperPan was not built.
    QWidget *cataloguePanel() const { return m_cataloguePanel; }

    // Panel layouts. Bit i of the visibility set (0..8) tells whether tool panel i is shown;
    // bit 9 is always set. setPanelVisible shows or hides panel 0..8; panel 255 stores the
    // current layout as the default; other numbers do nothing.
    QBitArray panelVisibility() const;
    void setPanelVisible(const uchar &panel, const uchar &visible);
    // The drawing printDocument paints.
    void setPrintDrawing(const QByteArray &svg) { m_printDrawing = svg; }

public slots:
    void Init();
    void runMacrosRoomDialog();
    void onActivateDocument(QMdiSubWindow *subWindow);
    void clearRecent();
    void onOpenDocument() override;
    void onAppendDocument() override;
    void onSaveDocument() override;
    // Zoom, pan and rotation of the active view with the left button held.
    void onViewLoop();
    void onLocalPan();
    void onDynamicRotation();
    void textChangedMacro(const QString &text);
    void sendClickedMacroExec();
    // Runs the sending action's data as a command line.
    void MacroSlot();
    void onSaveAs();
    void SelectAllObj();
    void UnSelectAllObj();
    void docWorkspace();
    void changeViewsPersp();
    // The pop-up windows of the active view's rendering parameters and perspective.
    void changeRenderParams();
    void changePerspParams();
    void onViewSelected();
    void onChangeViewMode();
    void SetTransparency(int transp);
    void showDimension(bool on);
    void showGrid(bool on);
    void showOrHideAddObjects(bool on);
    void setupToolTip();
    void runHelp();
    // Runs the example macro of the sending action in the active document.
    void exampleShow();
    // The window geometry and the panel arrangement in a ".pan" file chosen by the user, or
    // as the default layout in Settings.db.
    // The preview of the document file under the cursor of a file dialog, and the pane's
    // switch.
    void updatePreviewImage(const QString &fName);
    void setPreviewImage();
    // The save dialog's "Вписать изображение": the preview frames the objects.
    void setInsertImage();
    // Paints the print drawing (SVG text) onto the printer's page: across the page's width
    // keeping its proportions, or across its height when that would be too tall.
    void printDocument(QPrinter *printer);
    // Paints the print picture onto the printer's page at its origin, rendering the active
    // view at the page's size first unless the picture kept from the last print fits it.
    void printPhoto(QPrinter *printer);
    // The print command: the active document's drawing in the print preview.
    void onPrint();
    // The active view saved as a picture or a vector drawing in a file the user names.
    void on_ExportImage();
    // A picture file laid into the active document as a thin textured plate.
    void on_ImportImage();
    // The settings dialog "Установки", run modally.
    void on_actionSetup_triggered();
    void savePanels();
    void loadPanels();
    void saveDefPanels();
    void loadDefPanels();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildActions();
    void buildMenus();
    void buildExamplesMenu(QMenu *examples);
    void buildToolPanels();
    QToolBar *addPanel(int id, const QString &objectName, const QString &title,
                       Qt::ToolBarArea area = Qt::TopToolBarArea);
    QToolButton *dropDownButton(QMenu *menu, const QString &defaultAction, bool menuButtonPopup);
    void addCommandAction(const CommandDescription &command);
    // A window action or a registered command that names a menu place the lists of
    // buildMenus() do not put it in comes last there (the window's actions first).
    void placeUnlistedActions();
    QMenu *sceneMaterialsMenu();
    // Sets one bit of the active document's view filter and the bit before it alike.
    void setFilterPair(int bit, bool on);
    void showViewFilterSwitches();
    void buildHistoryPanel();
    void buildConsolePanel();
    void readPathsFile();
    // The texts of Settings 30-34 as this editor holds them (31: the catalogue's folder).
    QMap<int, QString> sessionSettingTexts(const QString &catalogueFolder) const;
    // The folder the catalogue panel shows (the one read at start-up without the panel).
    QString catalogueFolder() const;
    // The document file dialogs with their preview pane (documentdialogs.cpp). The open
    // and append dialog gives the chosen document file, or an empty name when the dialog
    // was cancelled or the name was refused.
    QString chooseDocumentFile(const QString &caption, const QString &icon);
    QString runDocumentDialog(const QString &caption, const QString &icon, const QString &filters, bool save,
                              QString *chosenFilter = nullptr, const QString &startFolder = QString());
    // The save dialog for the window (selected: only its selected objects), then the write;
    // true when it was written.
    bool saveWindowAs(DocumentCommon *window, bool selected);
    // Writes the window's document under target with its preview (fit: framing all
    // objects); a failure is shown. True when it was written (under target, or under the
    // name the user chose instead of a file somebody else changed).
    bool writeDocumentWindow(DocumentCommon *window, const QString &target, bool fit = false);
    bool writeSelectedObjects(DocumentCommon *window, const QString &target, QString *error);
    QImage previewPicture(DocumentCommon *window, bool fit, bool selected) const;
    void startNavigation(void (DocumentView::*start)());
    DocumentCommon *addDocumentWindow(const QString &file, const bool &singleView);
    void onDocumentDestroyed(QObject *window);
    void history(const QString &command, const QString &result);

    QMdiArea *m_mdiArea = nullptr;
    QTextEdit *m_historyText = nullptr;
    QLabel *m_promptLabel = nullptr;
    LineEdit *m_consoleLine = nullptr;
    SimpleButton *m_executeButton = nullptr;
    QAction *m_perspectivePanelAction = nullptr;
    QAction *m_dimensionPanelAction = nullptr;
    QAction *m_gridPanelAction = nullptr;
    QHash<QString, QAction *> m_actions;
    QHash<QString, QAction *> m_commandActions;
    QStringList m_namesPlacedNothing;
    QHash<QString, QMenu *> m_menus;
    QHash<int, QToolBar *> m_panels;
    QList<QAction *> m_recentActions;
    QStringList m_recentPaths;
    QStringList m_recentTimes;
    // What this session did to the recent list, merged at the close with what another
    // editor wrote meanwhile.
    RecentFilesChange m_recentChange;
    // Settings 30-34 as stored when they were read, and the texts this editor would have
    // written for them then: the close writes only those it changed.
    QMap<int, QStringList> m_sessionStored;
    QMap<int, QString> m_sessionHeld;
    QString m_panelFolder;
    QWidget *m_cataloguePanel = nullptr;
    QList<QWidget *> m_sceneMaterialTiles;
    bool m_previewEnabled = true;
    bool m_fitImage = false;
    QLabel *m_previewLabel = nullptr; // of the file dialog that is open
    QByteArray m_printDrawing;
    QImage m_printPicture;
};

// The main window, from the moment its constructor has made the MDI area.
MainWindow *mainWindow();
