#include "editor/app/mainwindow.h"
#include "common/editorsettingsdb.h"
#include "common/fileopen.h"
#include "tablekit/lineedit.h"
#include "tablekit/simplebutton.h"
#include "tablekit/numberfields.h"
#include "editor/core/ocafdocument.h"

#include "editor/app/splash.h"
#include "editor/core/objectlayout.h"
#include "editor/core/applicationglobals.h"
#include "editor/core/builderregistry.h"
#include "editor/core/documentview.h"
#include "editor/core/interactionmodes.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/objecttexture.h"
#include "editor/core/settingsstore.h"
#include "editor/core/viewcursors.h"

#include "common/appfolder.h"
#include "common/childprograms.h"
#include "common/filestamp.h"

#include <QApplication>
#include <QBitArray>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QToolButton>

#include <algorithm>

namespace {
MainWindow *g_mainWindow = nullptr;

const char *const UnusedEntry = "0";
const int MinimumHistoryHeight = 60;

QString settingsFile()
{
    return appFolder() + QStringLiteral("/Settings.db");
}
} // namespace

MainWindow *mainWindow()
{
    return g_mainWindow;
}

// ---- construction ----------------------------------------------------------------------

MainWindow::MainWindow()
    : QMainWindow(nullptr)
{
    initEditorResources();
    m_mdiArea = new QMdiArea(this);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &MainWindow::onActivateDocument);
    setCentralWidget(m_mdiArea);
    g_mainWindow = this;

    setAppFolder(brv::applicationDir());
    createApplicationGlobals();
    macroAnalizer()->setFrame(this);
    setDocumentHost(this);

    // The about window belongs to this program; the command words reach it by name.
    builders::registerDialog(QStringLiteral("splash::about"), [](DialogCall &) {
        (new splash(true))->show();
        return 1;
    });

    buildActions();
    buildMenus();
    buildToolPanels();
    buildHistoryPanel();
    buildConsolePanel();
    loadSettings();
    // Where no window manager maximizes the window, it still starts as large as the screen
    // allows, so that the panels have their rows; a stored layout comes after.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    loadDefPanels();
    // Without the catalogue panel there is nothing to show or hide.
    action("showAddObjects")->setEnabled(m_panels.contains(HelperPan));
    updateRecentFiles(QStringLiteral("undefined"));
    // The library materials are read now: each scene attribute tile takes its own, and one
    // that is missing is made, so that closing the window can write all eight back.
    if (frameHooks().loadSceneMaterialTile)
        for (QWidget *tile : sceneMaterialWidgets())
            frameHooks().loadSceneMaterialTile(tile);
    statusBar()->showMessage(QStringLiteral("Готов к работе!"), 5000);
}

MainWindow::~MainWindow()
{
    // The document windows go with the MDI area after this body: they must not call back.
    for (QMdiSubWindow *sub : m_mdiArea->subWindowList())
        disconnect(sub, nullptr, this, nullptr);
    if (macroAnalizer())
        macroAnalizer()->setActiveDocument(Handle(TDocStd_Document)(), nullptr);
    if (macroAnalizer() && macroAnalizer()->frame() == this)
        macroAnalizer()->setFrame(nullptr);
    if (documentHost() == this)
        setDocumentHost(nullptr);
    if (g_mainWindow == this)
        g_mainWindow = nullptr;
    // The tiles go with the window; nothing may reach them through the program-wide list.
    if (!m_sceneMaterialTiles.isEmpty() && sceneMaterialWidgets() == m_sceneMaterialTiles)
        setSceneMaterialWidgets({});
}

namespace {
// The band along the history's edge: dragging it makes the history taller or lower, from
// its three lines up to half the window. Panels keep the height their widgets ask for, so
// this is the only way a user can see more of the history.
class HeightGrip : public QWidget
{
public:
    HeightGrip(QWidget *target, QToolBar *panel, QMainWindow *window)
        : QWidget(panel)
        , m_target(target)
        , m_panel(panel)
        , m_window(window)
    {
        setObjectName(QStringLiteral("historyGrip"));
        setFixedHeight(5);
        setCursor(Qt::SizeVerCursor);
        setToolTip(QStringLiteral("Потяните, чтобы изменить высоту истории команд"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Dark));
        const int middle = width() / 2;
        for (int x = middle - 12; x <= middle + 12; x += 4)
            painter.drawPoint(x, height() / 2);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        m_start = event->globalPos().y();
        m_startHeight = m_target->height();
        // Below the documents the history grows upwards, above them downwards.
        m_sign = m_window->toolBarArea(m_panel) == Qt::BottomToolBarArea ? -1 : 1;
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (!(event->buttons() & Qt::LeftButton))
            return;
        const int wanted = m_startHeight + m_sign * (event->globalPos().y() - m_start);
        m_target->setFixedHeight(qBound(MinimumHistoryHeight, wanted, qMax(MinimumHistoryHeight, m_window->height() / 2)));
    }

private:
    QWidget *m_target;
    QToolBar *m_panel;
    QMainWindow *m_window;
    int m_start = 0;
    int m_startHeight = 0;
    int m_sign = 1;
};
} // namespace

void MainWindow::buildHistoryPanel()
{
    m_historyText = new QTextEdit(this);
    m_historyText->setFixedHeight(MinimumHistoryHeight);
    m_historyText->setReadOnly(true);
    m_historyText->setUndoRedoEnabled(false);
    // The history and the console have the rows below the documents to themselves, across
    // the whole width.
    QToolBar *panel = addPanel(HistoryPanel, QStringLiteral("HistoryPanel"), QStringLiteral("История команд"),
                               Qt::BottomToolBarArea);
    auto *box = new QWidget(this);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new HeightGrip(m_historyText, panel, this));
    column->addWidget(m_historyText);
    panel->addWidget(box);
}

void MainWindow::buildConsolePanel()
{
    auto *menu = new QMenu(this);
    // Puts the keyboard into the console line, ready for one command.
    QAction *oneCommand = menu->addAction(QIcon(QStringLiteral(":/Macro/Resurs/manual_line.png")),
                                          QStringLiteral("Ввод одной команды"));
    connect(oneCommand, &QAction::triggered, this, [this]() {
        m_consoleLine->setFocus(Qt::ShortcutFocusReason);
        m_consoleLine->selectAll();
    });
    menu->addActions({action("runMacro"), action("help")});
    menu->addSeparator();
    QAction *clearHistoryAction = menu->addAction(QIcon(QStringLiteral(":/Macro/Resurs/eraseall.png")),
                                                  QStringLiteral("Очистить историю команд"));
    connect(clearHistoryAction, &QAction::triggered, macroAnalizer(), &MacroAnalizer::clear);

    // The drop-down button with the menu at the left end of the line, the execute button
    // at its right end.
    auto *menuButton = new SimpleButton(QIcon(QStringLiteral(":/Macro/Resurs/manual_line.png")));
    menuButton->setMenu(menu);
    m_executeButton = new SimpleButton(QIcon(QStringLiteral(":/Macro/Resurs/start_analize.png")));
    m_executeButton->setToolTip(QStringLiteral("Выполнить"));

    m_consoleLine = new LineEdit(this);
    m_consoleLine->setMinimumHeight(20);
    m_consoleLine->setMinimumWidth(400); // room for a command with its coordinates
    m_consoleLine->setSideWidget(0, menuButton);
    m_consoleLine->setSideWidget(1, m_executeButton);
    m_consoleLine->setHintText(QStringLiteral("Введите команду для обработки в Анализаторе команд"));
    m_promptLabel = new QLabel(QStringLiteral("Команда: "), this);

    m_consoleLine->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QToolBar *panel = addPanel(PanelMac, QStringLiteral("PanelMac"), QStringLiteral("Ввод команд"), Qt::BottomToolBarArea);
    // The console has the bottom row, the history the row above it.
    QToolBar *history = m_panels.value(HistoryPanel);
    insertToolBar(history, panel);
    insertToolBarBreak(history);
    panel->addWidget(m_promptLabel);
    panel->addWidget(m_consoleLine);
    m_executeButton->setEnabled(false);
    connect(m_consoleLine, &QLineEdit::textChanged, this, &MainWindow::textChangedMacro);
    connect(m_executeButton, &SimpleButton::clicked, this, &MainWindow::sendClickedMacroExec);
}

QAbstractButton *MainWindow::executeButton() const
{
    return m_executeButton;
}

// ---- settings --------------------------------------------------------------------------

void MainWindow::loadSettings()
{
    const QString file = settingsFile();
    openSettingsConnection(ConnectionKinds::Settings);
    const QFileInfo info(file);
    QString notCreated;
    if (!info.exists() || (info.isFile() && info.size() == 0)) {
        QMessageBox::information(this, QStringLiteral("Создаю настройки"),
                                 QStringLiteral("Не найден файл с настройками. Создаю пустой шаблон."),
                                 QMessageBox::Ok);
        // Built beside it and put in place whole; a folder it cannot be made in is said below.
        brv::createEditorSettingsFile(file, &notCreated);
    }
    SettingsStore store;
    bool severalViews = false;
    // Locked by another program, damaged, not made, or no file at all: said once, and the
    // program goes on with its defaults instead of waiting at every reader.
    const QString unusable = settingsUnusable(file, notCreated);
    if (!unusable.isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("Настройки недоступны"), unusable, QMessageBox::Ok);
    } else {
        store.loadLibraryMaterials(file);
        store.loadLastFiles(file, m_recentPaths, m_recentTimes);
        store.loadSessionSettings(file, severalViews, m_panelFolder);
        store.loadGroupParameters(file);
        store.loadConstantsRoomViews(file);
    }
    // A LastFiles table edited down to fewer rows: the missing entries count as unused.
    while (m_recentPaths.size() < RecentCount)
        m_recentPaths.append(QLatin1String(UnusedEntry));
    while (m_recentTimes.size() < m_recentPaths.size())
        m_recentTimes.append(QLatin1String(UnusedEntry));

    action("severalViews")->setChecked(severalViews);
    action("toolTips")->setChecked(toolTipsEnabled());
    action("orthographic")->setChecked(!perspectiveViews());
    action("perspective")->setChecked(perspectiveViews());
    if (m_perspectivePanelAction)
        m_perspectivePanelAction->setChecked(perspectiveViews());
    // What the close compares with: it writes a setting only when this editor changed it.
    if (unusable.isEmpty())
        m_sessionStored = SettingsWriter::storedSettings(file, {30, 31, 32, 33, 34});
    closeSettingsConnection(ConnectionKinds::Settings);

    readPathsFile();
    m_sessionHeld = sessionSettingTexts(catalogueFolder());
}

QString MainWindow::catalogueFolder() const
{
    // Without the catalogue panel the folder read at start-up is kept.
    return m_cataloguePanel && frameHooks().catalogueFolder ? frameHooks().catalogueFolder(m_cataloguePanel)
                                                            : m_panelFolder;
}

QMap<int, QString> MainWindow::sessionSettingTexts(const QString &catalogueFolder) const
{
    const auto yesNo = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    return {{30, yesNo(action("severalViews")->isChecked())},
            {31, catalogueFolder},
            {32, yesNo(action("toolTips")->isChecked())},
            {33, yesNo(perspectiveViews())},
            // The home folder is kept as an empty value, which reads back as the home of
            // whoever runs the program: a settings file copied to another machine or user
            // names no folder of this one.
            {34, lastFolder() == QDir::homePath() ? QString() : lastFolder()}};
}

void MainWindow::readPathsFile()
{
    QFile paths(appFolder() + QStringLiteral("/Brelvik.cfg"));
    if (!paths.exists()) {
        macroAnalizer()->appendHistory(QStringLiteral("Не найден файл с настройками путей. Пропускаем."));
        return;
    }
    QStringList lines;
    QString problem;
    if (!brv::openForReading(paths, brv::kMaxTextFileBytes, &problem)) {
        macroAnalizer()->appendHistory(brv::readRefusal(paths.fileName(), problem) + QStringLiteral(" Пропускаем."));
        return;
    }
    {
        while (!paths.atEnd()) {
            QByteArray line = paths.readLine();
            const int zero = line.indexOf('\0');
            if (zero >= 0)
                line.truncate(zero);
            lines.append(QString::fromUtf8(line));
        }
        paths.close();
    }
    if (lines.size() < 2) {
        macroAnalizer()->appendHistory(QStringLiteral("Некорректные данные с настройками путей. Пропускаем."));
        return;
    }
    QString models = lines.takeFirst();
    models.chop(2); // the final "/" and the line break, as the configuration tool writes them
    QStringList libraries;
    for (QString line : qAsConst(lines)) {
        line.chop(1);
        if (!line.isEmpty())
            libraries.append(line);
    }
    setModelsFolder(models);
    if (frameHooks().makeCataloguePanel) {
        m_cataloguePanel = frameHooks().makeCataloguePanel(models, m_panelFolder);
        // The catalogue is a tall column: beside the documents it leaves them the height that
        // it would take from them among the command panels.
        addPanel(HelperPan, QStringLiteral("HelperPan"), QStringLiteral("Вспомогательная панель"),
                 Qt::RightToolBarArea)
            ->addWidget(m_cataloguePanel);
    }
    macroAnalizer()->appendHistory(QStringLiteral("Установили текущий каталог моделей:\n") + models);
    for (const QString &library : qAsConst(libraries)) {
        if (attachPrototypeLibrary(library))
            macroAnalizer()->appendHistory(QStringLiteral("Подключили библиотеку прототипов:\n") + library);
    }
}

bool MainWindow::attachPrototypeLibrary(const QString &file)
{
    if (!QFile::exists(file)) {
        QMessageBox::warning(this, QStringLiteral("Ошибка"),
                             QStringLiteral("Файл %1 не найден.\nНе смогли загрузить библиотеку прототипов.").arg(file),
                             QMessageBox::Ok);
        return false;
    }
    openSettingsConnection(ConnectionKinds::Proto);
    const bool attached = frameHooks().loadPrototypeLibrary && frameHooks().loadPrototypeLibrary(file);
    closeSettingsConnection(ConnectionKinds::Proto);
    return attached;
}

// ---- documents ---------------------------------------------------------------------------

DocumentCommon *MainWindow::activeDocument()
{
    if (auto *current = qobject_cast<DocumentCommon *>(m_mdiArea->currentSubWindow()))
        return current;
    const QList<QMdiSubWindow *> windows = m_mdiArea->subWindowList();
    for (QMdiSubWindow *window : windows) {
        if (auto *document = qobject_cast<DocumentCommon *>(window)) {
            document->setFocus(Qt::OtherFocusReason);
            return document;
        }
    }
    QMessageBox::warning(this, QStringLiteral("Ошибка при выполнении команды."),
                         QStringLiteral("Нет ни одного активного документа. Для начала необходимо создать документ. "
                                        "Меню Файл -> Новый проект или открыть существующий."),
                         QMessageBox::Ok);
    return nullptr;
}

bool MainWindow::hasActiveDocument()
{
    return activeDocument() != nullptr;
}

int MainWindow::activePickState()
{
    DocumentCommon *document = activeDocument();
    if (!document || !document->activeView())
        return 1;
    return document->activeView()->pickState();
}

void MainWindow::onActivateDocument(QMdiSubWindow *subWindow)
{
    auto *document = qobject_cast<DocumentCommon *>(subWindow);
    // A closed window keeps no document while it waits for its deletion; it may still be
    // activated once more when the area is shown, and must not become the facade's window.
    if (!document || document->document().IsNull())
        return;
    macroAnalizer()->setActiveDocument(document->document(), document);
    if (document->activeView())
        setNavigationEnabled(document->activeView()->navigationAllowed());
    connect(document, &DocumentCommon::viewFilterChanged, this, &MainWindow::showViewFilterSwitches,
            Qt::UniqueConnection);
    showViewFilterSwitches();
}

// "Показать размеры" and "Показать сетку комнаты" show what the active document's view
// filter shows, whoever changed it.
void MainWindow::showViewFilterSwitches()
{
    // Asked without a command: no document is no error here, the switches stay as they are.
    auto *document = qobject_cast<DocumentCommon *>(m_mdiArea->currentSubWindow());
    if (!document || document->document().IsNull())
        return;
    const QBitArray filter = document->viewFilter();
    if (m_dimensionPanelAction)
        m_dimensionPanelAction->setChecked(filter.testBit(ViewFilterCategory::Dimensions - 1));
    if (m_gridPanelAction)
        m_gridPanelAction->setChecked(filter.testBit(ViewFilterCategory::FloorGrid - 1));
}

// A closed window hands the facade over to the window that is current now, or to none.
void MainWindow::onDocumentDestroyed(QObject *window)
{
    if (!macroAnalizer())
        return;
    DocumentCommon *next = nullptr;
    for (QMdiSubWindow *sub : m_mdiArea->subWindowList()) {
        auto *document = qobject_cast<DocumentCommon *>(sub);
        if (document && document != window && !document->document().IsNull()) {
            next = document;
            if (sub == m_mdiArea->currentSubWindow())
                break;
        }
    }
    if (next)
        macroAnalizer()->setActiveDocument(next->document(), next);
    else
        macroAnalizer()->setActiveDocument(Handle(TDocStd_Document)(), nullptr);
}

void MainWindow::setNavigationEnabled(const bool &enabled)
{
    if (action("zoom")->isEnabled() == enabled)
        return;
    for (const char *name : {"zoom", "pan", "rotation"})
        action(name)->setEnabled(enabled);
}

void MainWindow::setPerspectiveViews(const bool &perspective)
{
    action("perspective")->setChecked(perspective);
    action("orthographic")->setChecked(!perspective);
    if (perspectiveViews() == perspective)
        return;
    ::setPerspectiveViews(perspective);
    for (QMdiSubWindow *sub : m_mdiArea->subWindowList()) {
        if (auto *document = qobject_cast<DocumentCommon *>(sub))
            document->applyPerspective();
    }
}

DocumentCommon *MainWindow::addDocumentWindow(const QString &file, const bool &singleView)
{
    const bool first = m_mdiArea->subWindowList().isEmpty();
    auto *window = new DocumentCommon(m_mdiArea, file, singleView);
    m_mdiArea->addSubWindow(window);
    connect(window, &QObject::destroyed, this, &MainWindow::onDocumentDestroyed);
    if (first) {
        window->showMaximized();
    } else {
        window->show();
        m_mdiArea->tileSubWindows();
    }
    // The facade works on the new window even before the MDI area has activated it.
    macroAnalizer()->setActiveDocument(window->document(), window);
    QCoreApplication::processEvents();
    return window;
}

void MainWindow::history(const QString &command, const QString &result)
{
    macroAnalizer()->appendHistory(QStringLiteral("Команда: ") + command + QStringLiteral("\nРезультат: ") + result);
}

void MainWindow::newDocument(const bool &singleView)
{
    addDocumentWindow(QString(), singleView);
    history(QStringLiteral("новый"), QStringLiteral("Создан новый чертеж. Вид по умолчанию: Аксонометрия"));
}

// The facade's opening refuses a file it cannot read: no window, no recent entry.
void MainWindow::openDocument(const QString &file, const bool &singleView)
{
    if (DocumentCommon *window = macroAnalizer()->openDocumentWindow(file, singleView))
        connect(window, &QObject::destroyed, this, &MainWindow::onDocumentDestroyed);
}

void MainWindow::closeDocument(const bool &discard)
{
    DocumentCommon *window = activeDocument();
    if (!window)
        return;
    if (discard)
        window->setModified(false);
    // The window is deleted only later: the facade moves on at once.
    if (window->close())
        onDocumentDestroyed(window);
    history(QStringLiteral("закрытьдок"), QStringLiteral("Текущий документ закрыт."));
}

void MainWindow::version()
{
    macroAnalizer()->appendHistory(QStringLiteral("Команда: версия. Результат - вывод информации о системе:\n")
                                   + productTitle());
}

bool MainWindow::runMacroFile(const QString &file, bool redisplayAfter, bool quiet)
{
    if (!frameHooks().runMacroFile)
        return false;
    return frameHooks().runMacroFile(file, redisplayAfter, quiet);
}

void MainWindow::onOpenDocument()
{
    const QString file = chooseDocumentFile(QStringLiteral("Открыть чертеж..."),
                                            QStringLiteral(":/Brelvik/icons/Resurs/document-open.png"));
    if (file.isEmpty())
        return;
    macroAnalizer()->openDocument(file, !action("severalViews")->isChecked());
    setLastFolder(QFileInfo(file).path());
}

// The append command then asks for the insertion point.
void MainWindow::onAppendDocument()
{
    if (!hasActiveDocument())
        return;
    const QString file = chooseDocumentFile(QStringLiteral("Добавить чертеж..."),
                                            QStringLiteral(":/Brelvik/icons/Resurs/add.png"));
    if (file.isEmpty())
        return;
    macroAnalizer()->executeLine(QStringLiteral("append ") + MacroAnalizer::fileArgument(file));
    setLastFolder(QFileInfo(file).path());
}

void MainWindow::startNavigation(void (DocumentView::*start)())
{
    // Without a document the action says so, as every other action on the active view does.
    if (!activeDocument())
        return;
    if (DocumentView *view = macroAnalizer()->activeView())
        (view->*start)();
}

void MainWindow::onViewLoop()
{
    startNavigation(&DocumentView::startZoom);
}

void MainWindow::onLocalPan()
{
    startNavigation(&DocumentView::startPan);
}

void MainWindow::onDynamicRotation()
{
    startNavigation(&DocumentView::startRotation);
}

void MainWindow::onSaveDocument()
{
    if (DocumentCommon *window = activeDocument())
        saveDocumentWindow(window);
}

void MainWindow::saveDocumentWindow(DocumentCommon *window)
{
    if (!window)
        return;
    if (window->fileName().isEmpty())
        saveWindowAs(window, false);
    else
        writeDocumentWindow(window, window->fileName());
}

// ---- start-up ---------------------------------------------------------------------------

bool MainWindow::openStartupFile(const QString &path)
{
    if (!QFile::exists(path)) {
        QMessageBox::warning(this, QStringLiteral("Ошибка"),
                             QStringLiteral("Файл указанный для открытия не существует:\n%1.").arg(path),
                             QMessageBox::Ok);
        return false;
    }
    const QString suffix = QFileInfo(path).suffix();
    // A document opens by whatever name it was saved under; a macro goes by its suffix.
    if (suffix != QLatin1String("smac") && opensAsDocument(path)) {
        setStartupFile(path);
        openDocument(path, true);
        showMaximized();
        if (QFileInfo(path).size() == 0) {
            runMacroFile(appFolder() + QStringLiteral("/autorun.smac"), false, true);
            QTimer::singleShot(1, this, &MainWindow::runMacrosRoomDialog);
        }
        version();
        return true;
    }
    if (suffix == QLatin1String("smac")) {
        newDocument(true);
        closeDocument(true);
        showMaximized();
        runMacroFile(path, true, false);
        return true;
    }
    QMessageBox::warning(this, QStringLiteral("Ошибка"),
                         QStringLiteral("Неизвестный ключ запуска программы:\n%1.\nКлючом может быть имя "
                                        "графического файла(*.xml,*.bin) или файла макроса(*.smac)").arg(path),
                         QMessageBox::Ok);
    return false;
}

void MainWindow::Init()
{
    newDocument(!action("severalViews")->isChecked());
    runMacroFile(appFolder() + QStringLiteral("/autorun.smac"), false, true);
    QTimer::singleShot(1, this, &MainWindow::runMacrosRoomDialog);
    version();
}

void MainWindow::runMacrosRoomDialog()
{
    if (frameHooks().roomDialog)
        frameHooks().roomDialog();
}

// ---- console and history ------------------------------------------------------------------

void MainWindow::appendHistory(const QString &line)
{
    // As plain text: a line a macro wrote in markup would otherwise be read as rich text,
    // and a picture it names read from its file (a pipe would hold the program).
    QTextCursor end(m_historyText->document());
    end.movePosition(QTextCursor::End);
    if (!m_historyText->document()->isEmpty())
        end.insertBlock();
    end.insertText(line);
    m_historyText->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
}

void MainWindow::clearHistory()
{
    m_historyText->clear();
}

void MainWindow::showStatusMessage(const QString &text)
{
    statusBar()->showMessage(text);
}

void MainWindow::setCommandPrompt(const QString &text)
{
    m_promptLabel->setText(text);
}

void MainWindow::setCommandLine(const QString &text)
{
    m_consoleLine->setText(text);
}

QString MainWindow::commandLine() const
{
    return m_consoleLine->text();
}

void MainWindow::textChangedMacro(const QString &text)
{
    m_executeButton->setEnabled(!text.isEmpty());
}

// Between pick states 7 and 54 a command step waits: the console line answers it (a point
// where a point is expected), an empty line cancels the command, and Enter while a contour
// is edited completes the edit. Outside them the line is a command of its own.
void MainWindow::sendClickedMacroExec()
{
    // The states from the first that waits for an answer to the last; the navigation and
    // placing states before them take no typed answer.
    enum { FirstWaitingState = Pick::SewingFace, LastWaitingState = Pick::ControlPoint,
           ContourEditState = Pick::ContourMarker, ChainedPointState = Pick::LineEnd };
    // Without a document no step waits; the line is a command of its own ("new" among them).
    const int state = m_mdiArea->subWindowList().isEmpty() ? 1 : activePickState();
    const QString text = commandLine();
    if (state < FirstWaitingState || state > LastWaitingState) {
        macroAnalizer()->executeLine(text);
    } else if (state == ContourEditState) {
        if (DocumentView *view = macroAnalizer()->activeView())
            view->completePathEdit();
    } else if (!m_executeButton->isEnabled()) {
        // An empty answer ends the command; the history says so, with what it waited for.
        QString wanted = m_promptLabel->text().trimmed();
        if (wanted.endsWith(QLatin1Char(':')))
            wanted.chop(1);
        cancelCommand();
        macroAnalizer()->appendHistory(QStringLiteral("Команда прервана: не введено значение \"%1\".").arg(wanted));
    } else {
        // The answer as a person writes numbers ("12,5", "100,5 200 0"); one the step cannot
        // take is said, and the line stays for the user to mend.
        const StepAnswer typed = typedStepAnswer(state, m_promptLabel->text(), text);
        if (!typed.taken) {
            brv::sayNumberRefusal(this, typed.problem);
            return;
        }
        const QString answer = typed.values;
        setLastPointText(answer);
        macroAnalizer()->executeLine(pendingCommand() + QLatin1Char(' ') + answer);
        // The same command starts again at the point just entered.
        if (state == ChainedPointState)
            macroAnalizer()->executeLine(pendingCommandWord() + QLatin1Char(' ') + answer);
    }
    m_consoleLine->setText(QString());
}

bool MainWindow::cancelCommand()
{
    DocumentCommon *window = activeDocument();
    if (!window)
        return false;
    statusBar()->clearMessage();
    m_consoleLine->clear();
    m_promptLabel->setText(QStringLiteral("Команда: "));
    window->resetViews();
    macroAnalizer()->commitCommand();
    return true;
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        sendClickedMacroExec();
        break;
    case Qt::Key_Escape:
        cancelCommand();
        break;
    default: {
        // While a command step waits for a typed value, what is typed in a view (which keeps
        // the focus after a pick there) goes on the console line, where the step reads it.
        enum { FirstWaitingState = 7, LastWaitingState = 54 };
        const QString text = event->text();
        const int state = m_mdiArea->subWindowList().isEmpty() ? 1 : activePickState();
        if (state >= FirstWaitingState && state <= LastWaitingState && !text.isEmpty() && text.at(0).isPrint()
            && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            m_consoleLine->setFocus(Qt::OtherFocusReason);
            m_consoleLine->insert(text);
            return;
        }
        QMainWindow::keyPressEvent(event);
        break;
    }
    }
}

// ---- recent projects -----------------------------------------------------------------------

void MainWindow::updateRecentFiles(const QString &path)
{
    if (path != QLatin1String("undefined")) {
        const QString time = recentTimeText(QDateTime::currentDateTime());
        // One file is one entry whatever path opened it.
        const auto samePath = [&path](const QString &entry) {
            return entry == path || brv::sameFile(entry, path);
        };
        const auto found = std::find_if(m_recentPaths.cbegin(), m_recentPaths.cend(), samePath);
        const int at = found == m_recentPaths.cend() ? -1 : int(found - m_recentPaths.cbegin());
        if (at >= 0) {
            m_recentPaths.removeAt(at);
            if (at < m_recentTimes.size())
                m_recentTimes.removeAt(at);
        }
        QVector<RecentFile> &opened = m_recentChange.opened;
        opened.erase(std::remove_if(opened.begin(), opened.end(),
                                    [&samePath](const RecentFile &entry) { return samePath(entry.path); }),
                     opened.end());
        opened.prepend(RecentFile{path, time});
        m_recentPaths.prepend(path);
        m_recentTimes.prepend(time);
        if (at < 0) {
            m_recentPaths.removeLast();
            m_recentTimes.removeLast();
        }
    }
    bool anyShown = false;
    for (int i = 0; i < m_recentActions.size(); ++i) {
        QAction *entry = m_recentActions.at(i);
        const QString entryPath = m_recentPaths.value(i, QLatin1String(UnusedEntry));
        if (entryPath != QLatin1String(UnusedEntry)) {
            entry->setText(QStringLiteral("%1: %2 %3").arg(i + 1).arg(entryPath, m_recentTimes.value(i)));
            entry->setData(QStringLiteral("loaddoc ") + MacroAnalizer::fileArgument(entryPath));
            entry->setVisible(true);
            anyShown = true;
        } else if (entry->isVisible()) {
            entry->setVisible(false);
        }
    }
    if (!anyShown) {
        m_recentActions.first()->setText(QStringLiteral("Список пуст"));
        m_recentActions.first()->setData(QStringLiteral("loaddoc"));
        m_recentActions.first()->setVisible(true);
        action("clearRecent")->setVisible(false);
    } else {
        action("clearRecent")->setVisible(true);
    }
}

void MainWindow::clearRecent()
{
    m_recentChange.opened.clear();
    m_recentChange.clearedAt = recentTime(recentTimeText(QDateTime::currentDateTime()));
    m_recentPaths.clear();
    m_recentTimes.clear();
    for (int i = 0; i < RecentCount; ++i) {
        m_recentPaths.append(QLatin1String(UnusedEntry));
        m_recentTimes.append(QLatin1String(UnusedEntry));
    }
    updateRecentFiles(QStringLiteral("undefined"));
}

// ---- closing --------------------------------------------------------------------------------

void MainWindow::closeEvent(QCloseEvent *event)
{
    int refused = 0;
    for (QMdiSubWindow *window : m_mdiArea->subWindowList()) {
        if (!window->close())
            ++refused;
    }
    if (refused > 0) {
        event->ignore();
        return;
    }
    // Only what this editor changed: another editor of the installation, closing before or
    // after it, keeps what it wrote, and its recent files are merged with these.
    // Each setting with its name in a question and what is said when it cannot be written.
    static const QMap<int, QPair<const char *, const char *>> names = {
        {30, {"несколько видов", "Не смогли записать настройки видовых окон."}},
        {31, {"папка вспомогательной панели", "Не смогли записать ширину вспомогательной панели."}},
        {32, {"всплывающие подсказки", "Не смогли записать состояние всплывающих подсказок."}},
        {33, {"перспективные виды", "Не смогли записать состояние перспективных видов."}},
        {34, {"текущая папка", "Не смогли записать текущий используемый каталог."}}};
    QVector<OwnSetting> changed;
    const QMap<int, QString> now = sessionSettingTexts(catalogueFolder());
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        if (it.value() == m_sessionHeld.value(it.key()))
            continue;
        OwnSetting setting;
        setting.key = it.key();
        setting.stored = m_sessionStored.value(it.key());
        setting.value = QStringList{it.value()};
        setting.what = QString::fromUtf8(names.value(it.key()).first);
        setting.failure = QString::fromUtf8(names.value(it.key()).second);
        changed << setting;
    }
    changed += changedAttributeMaterials();
    // Settings the start could not make were said then: the close has nothing to write into.
    if (QFileInfo::exists(settingsFile())) {
        openSettingsConnection(ConnectionKinds::Settings);
        SettingsWriter().writeOwnChanges(settingsFile(), changed, m_recentChange);
        closeSettingsConnection(ConnectionKinds::Settings);
    }
    event->accept();
}

// ---- command and view slots ---------------------------------------------------------------

void MainWindow::MacroSlot()
{
    if (auto *a = qobject_cast<QAction *>(sender()))
        macroAnalizer()->executeLine(a->data().toString());
}

void MainWindow::SelectAllObj()
{
    if (DocumentCommon *document = activeDocument())
        document->selectAll();
}

void MainWindow::UnSelectAllObj()
{
    if (DocumentCommon *document = activeDocument())
        document->unselectAll();
}

void MainWindow::docWorkspace()
{
    if (DocumentCommon *document = activeDocument())
        document->setMultipleViews(!action("severalViews")->isChecked());
}

void MainWindow::changeViewsPersp()
{
    if (sender() == action("orthographic"))
        setPerspectiveViews(false);
    else if (sender() == action("perspective"))
        setPerspectiveViews(true);
    else
        setPerspectiveViews(!perspectiveViews());
}

void MainWindow::changeRenderParams()
{
    if (!activeDocument())
        return;
    DialogCall call;
    call.flag = action("improvedRender")->isChecked();
    builders::runDialog(QStringLiteral("FRenderParams"), call);
}

void MainWindow::changePerspParams()
{
    if (!activeDocument())
        return;
    DialogCall call;
    call.changed = [this] { m_perspectivePanelAction->trigger(); };
    builders::runDialog(QStringLiteral("FPerspectParams"), call);
}

void MainWindow::onViewSelected()
{
    if (DocumentCommon *document = activeDocument())
        if (document->activeView())
            document->activeView()->startWindowZoom();
}

// The five display actions exclude each other; the two rendering ones switch the view to
// ray tracing under the wait cursor.
void MainWindow::onChangeViewMode()
{
    auto *sent = qobject_cast<QAction *>(sender());
    if (!sent)
        return;
    for (const char *name : {"edges", "lines", "textured", "fastRender", "improvedRender"})
        action(name)->setChecked(action(name) == sent);
    if (sent == action("textured")) {
        macroAnalizer()->showTextured();
    } else if (sent == action("lines")) {
        macroAnalizer()->showHiddenLines();
    } else if (sent == action("edges")) {
        macroAnalizer()->showWireframe();
    } else {
        QApplication::setOverrideCursor(*cursorForMode(Cursor::Wait));
        macroAnalizer()->startRayTracing(sent == action("fastRender"));
        QApplication::restoreOverrideCursor();
    }
}

void MainWindow::SetTransparency(int transp)
{
    DocumentCommon *document = activeDocument();
    if (!document)
        return;
    if (!document->hasSelection())
        setDefaultTransparency(uchar(transp));
    document->setTransparency(uchar(transp));
}

void MainWindow::setFilterPair(int bit, bool on)
{
    DocumentCommon *document = activeDocument();
    if (!document)
        return;
    QBitArray filter = document->viewFilter();
    if (filter.size() <= bit)
        filter.resize(21);
    filter.setBit(bit, on);
    filter.setBit(bit - 1, filter.testBit(bit));
    document->setViewFilter(filter);
    document->updateViewer();
}

// Dimensions and texts together (categories 20 and 21).
void MainWindow::showDimension(bool on)
{
    setFilterPair(20, on);
}

// Wall and floor grids together (categories 3 and 4).
void MainWindow::showGrid(bool on)
{
    setFilterPair(3, on);
}

void MainWindow::showOrHideAddObjects(bool on)
{
    if (QToolBar *helper = panel(HelperPan))
        helper->setVisible(on);
}

void MainWindow::setupToolTip()
{
    setToolTipsEnabled(action("toolTips")->isChecked());
}

void MainWindow::runHelp()
{
    // Said with the reason when it does not start or ends in failure at once.
    brv::startOwnProgram(brv::siblingProgram(QStringLiteral("BrvHelp")), {}, this,
                         QStringLiteral("Не удалось запустить справочную систему Ворпель."),
                         [this](const QString &text) { QMessageBox::warning(this, QStringLiteral("Ошибка"), text); });
}

void MainWindow::exampleShow()
{
    auto *sent = qobject_cast<QAction *>(sender());
    if (!sent || !hasActiveDocument())
        return;
    runMacroFile(sent->data().toString(), true, false);
    if (frameHooks().showMacro)
        frameHooks().showMacro(sent->data().toString());
}
