// The main window's fixed actions, its menu bar and its tool panels.
#include "editor/app/mainwindow.h"

#include "editor/app/actioncatalogue.h"
#include "editor/core/applicationglobals.h"
#include "editor/core/commandregistry.h"
#include "editor/core/macroanalizer.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

void MainWindow::buildActions()
{
    for (const ActionSpec &spec : actionCatalogue()) {
        auto *action = new QAction(QString::fromUtf8(spec.text), this);
        if (spec.toolTip)
            action->setToolTip(QString::fromUtf8(spec.toolTip));
        if (spec.shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(spec.shortcut)));
        if (spec.icon)
            action->setIcon(QIcon(QString::fromUtf8(spec.icon)));
        action->setCheckable(spec.flags & ActionSpec::Checkable);
        action->setAutoRepeat(spec.flags & ActionSpec::AutoRepeat);
        m_actions.insert(spec.number, action);
        if (spec.command) {
            const QString command = QString::fromUtf8(spec.command);
            action->setData(command);
            connect(action, &QAction::triggered, this, &MainWindow::MacroSlot);
            // A command whose handler this program was built without is not shown: a
            // greyed entry would promise what no part of the program does.
            action->setVisible(MacroAnalizer::commandAvailable(command));
        } else {
            connectSlotAction(action, spec.number);
        }
    }
    for (const CommandDescription *command : commands::all())
        if (!command->actionText.isEmpty())
            addCommandAction(*command);
    // The display mode the program starts in.
    const int mode = displayMode();
    action(LinesAction)->setChecked(mode == 0);
    action(TexturedAction)->setChecked(mode == 1);
    action(EdgesAction)->setChecked(mode == 2);
    action(ShowAddObjectsAction)->setChecked(true);
}

// A registered command's action: its text, tool tip and picture come with its registration,
// and it hands the command's id to the command interpreter.
void MainWindow::addCommandAction(const CommandDescription &command)
{
    auto *action = new QAction(command.actionText, this);
    if (!command.actionTip.isEmpty())
        action->setToolTip(command.actionTip);
    if (!command.icon.isEmpty())
        action->setIcon(QIcon(command.icon));
    action->setData(command.id);
    connect(action, &QAction::triggered, this, &MainWindow::MacroSlot);
    action->setVisible(MacroAnalizer::commandAvailable(command.id));
    m_commandActions.insert(command.id, action);
}

QAction *MainWindow::action(const ActionKey &key) const
{
    return key.command ? commandAction(QString::fromLatin1(key.command)) : action(key.number);
}

// Slot actions. Those whose operation the editor does not offer yet are not shown.
void MainWindow::connectSlotAction(QAction *a, int number)
{
    MacroAnalizer *facade = macroAnalizer();
    const auto to = [this, a](void (MainWindow::*slot)()) { connect(a, &QAction::triggered, this, slot); };
    // An action whose service the program was built without is not shown.
    const auto offered = [a, &to](bool available, void (MainWindow::*slot)()) {
        if (available)
            to(slot);
        else
            a->setVisible(false);
    };
    const auto toFacade = [a, facade](void (MacroAnalizer::*slot)()) {
        connect(a, &QAction::triggered, facade, slot);
    };
    switch (number) {
    case 1: to(&MainWindow::Init); break;
    case 2: to(&MainWindow::onOpenDocument); break;
    case 3: to(&MainWindow::clearRecent); break;
    case 4: to(&MainWindow::onAppendDocument); break;
    case 8: to(&MainWindow::onSaveDocument); break;
    case 9:
    case 11: to(&MainWindow::onSaveAs); break;
    case 5: offered(bool(frameHooks().askPicturePlate), &MainWindow::on_ImportImage); break;
    case 12: offered(bool(frameHooks().exportView), &MainWindow::on_ExportImage); break;
    case 13: offered(frameHooks().viewDrawing || frameHooks().viewPicture, &MainWindow::onPrint); break;
    case 14: connect(a, &QAction::triggered, this, &QWidget::close); break;
    case 15: toFacade(&MacroAnalizer::Undo); break;
    case 16: toFacade(&MacroAnalizer::Redo); break;
    case 17: to(&MainWindow::SelectAllObj); break;
    case 18: to(&MainWindow::UnSelectAllObj); break;
    case 19:
        // The panels with their visibility, as the panel area's own context menu offers them.
        connect(a, &QAction::triggered, this, [this]() {
            if (QMenu *panels = createPopupMenu()) {
                panels->setAttribute(Qt::WA_DeleteOnClose);
                panels->popup(QCursor::pos());
            }
        });
        break;
    case 20: to(&MainWindow::docWorkspace); break;
    case 21:
    case 22: to(&MainWindow::changeViewsPersp); break;
    case 23: toFacade(&MacroAnalizer::viewaxo); break;
    case 24: toFacade(&MacroAnalizer::viewfront); break;
    case 25: toFacade(&MacroAnalizer::viewleft); break;
    case 27: toFacade(&MacroAnalizer::viewright); break;
    case 28: toFacade(&MacroAnalizer::viewback); break;
    case 29: toFacade(&MacroAnalizer::viewbottom); break;
    case 30: toFacade(&MacroAnalizer::fitall); break;
    case 31: toFacade(&MacroAnalizer::fitallcur); break;
    case 32: to(&MainWindow::onViewSelected); break;
    case 33: to(&MainWindow::onViewLoop); break;
    case 34: to(&MainWindow::onLocalPan); break;
    case 35: to(&MainWindow::onDynamicRotation); break;
    case 36:
    case 37:
    case 38:
    case 39:
    case 40: to(&MainWindow::onChangeViewMode); break;
    case 41: to(&MainWindow::on_actionSetup_triggered); break;
    case 42: to(&MainWindow::saveDefPanels); break;
    case 43: to(&MainWindow::loadDefPanels); break;
    case 44: to(&MainWindow::savePanels); break;
    case 45: to(&MainWindow::loadPanels); break;
    case 128: connect(a, &QAction::triggered, this, &MainWindow::showOrHideAddObjects); break;
    case 141: toFacade(&MacroAnalizer::wtile); break;
    case 142: toFacade(&MacroAnalizer::wcascade); break;
    case 143: to(&MainWindow::setupToolTip); break;
    case 144: to(&MainWindow::runHelp); break;
    case 145: toFacade(&MacroAnalizer::about); break;
    default: a->setVisible(false); break;
    }
}

void MainWindow::buildMenus()
{
    // Fills a menu with actions by number or command id; 0 is a separator. A command that
    // is not registered has no action and no entry.
    const auto put = [this](QMenu *menu, std::initializer_list<ActionKey> keys) {
        for (const ActionKey &key : keys) {
            if (!key.command && key.number == 0)
                menu->addSeparator();
            else if (QAction *entry = action(key))
                menu->addAction(entry);
        }
    };
    const auto top = [this](const QString &title) {
        QMenu *menu = menuBar()->addMenu(title);
        m_menus.insert(title, menu);
        return menu;
    };
    const auto sub = [this](QMenu *parent, const QString &title, const char *icon = nullptr) {
        auto *menu = new QMenu(title, this);
        if (icon)
            menu->setIcon(QIcon(QString::fromUtf8(icon)));
        parent->addMenu(menu);
        m_menus.insert(m_menus.key(parent) + QLatin1Char('/') + title, menu);
        return menu;
    };

    QMenu *file = top(QStringLiteral("Файл"));
    put(file, {1, 2});
    QMenu *recent = sub(file, QStringLiteral("Недавние проекты"));
    for (int i = 0; i < RecentCount; ++i) {
        auto *entry = new QAction(this);
        entry->setVisible(false);
        connect(entry, &QAction::triggered, this, &MainWindow::MacroSlot);
        recent->addAction(entry);
        m_recentActions.append(entry);
    }
    recent->addSeparator();
    put(recent, {3});
    put(file, {4, 5, 6, 7, 0, 8, 9, 10, 11, 12, 0, 13, 0, 14});

    put(top(QStringLiteral("Правка")), {15, 16, 17, 18});

    QMenu *view = top(QStringLiteral("Вид"));
    put(view, {0, 19, 0, 20});
    put(sub(view, QStringLiteral("Переключить виды")), {21, 22});
    put(sub(view, QStringLiteral("Текущий вид")), {23, 24, 25, 26, 27, 28, 29});
    put(sub(view, QStringLiteral("Показать все")), {30, 31});
    put(view, {32, 33, 34, 35, 0, 36, 37, 38, 39, 40});

    QMenu *options = top(QStringLiteral("Параметры"));
    put(options, {41});
    put(sub(options, QStringLiteral("Панели")), {42, 43, 44, 45});

    QMenu *vorpel = top(QStringLiteral("Ворпель"));
    QMenu *create = sub(vorpel, QStringLiteral("Создать"));
    QMenu *lines = sub(create, QStringLiteral("Линии"));
    put(lines, {"point", "line"});
    put(sub(lines, QStringLiteral("Дуга"), BRV_CREATE2D "2Darc.png"), {"arc", "arc2"});
    put(sub(lines, QStringLiteral("Окружность"), BRV_CREATE2D "2Dcircle.png"), {"circle", "circle3", "circle2"});
    put(lines, {53, "spline", "bezier"});
    put(sub(lines, QStringLiteral("Прямоугольник"), BRV_PRIMITIVES "rectangle.png"), {"rectangle", 57});
    QMenu *primitives = sub(create, QStringLiteral("Примитивы"));
    put(sub(primitives, QStringLiteral("Диск"), BRV_PRIMITIVES "disk.png"), {58, 59, 60});
    put(sub(primitives, QStringLiteral("Плоскость"), BRV_PRIMITIVES "plane.png"), {61, 62});
    put(primitives, {"box", "cylinder", "cone", "sphere", "torus"});
    put(sub(create, QStringLiteral("Преобразования")), {"fillet2d", "prism", "pipe", "chamfer", "fillet", "hollowed"});
    put(sub(create, QStringLiteral("Контур")), {"polygon", "path", "pathlast", 77, 78});
    put(sub(create, QStringLiteral("Поверхность")),
        {"face", 80, "facefrsplines", "facefrbeziers", "facefrpoints", "sewing", 85, 86, 87});
    put(sub(create, QStringLiteral("Булевы операции")), {88, 89, 90, "section"});
    put(sub(create, QStringLiteral("Графика")), {92, 93});
    put(sub(vorpel, QStringLiteral("Структ операции")), {"group", 95, 96, 97, 98, "block"});
    QMenu *edit = sub(vorpel, QStringLiteral("Редактировать"));
    put(edit, {"erase"});
    put(sub(edit, QStringLiteral("Сдвиг")), {101, 102});
    put(sub(edit, QStringLiteral("Поворот")), {103, 104});
    put(sub(edit, QStringLiteral("Симметрия")), {105, 106, 107, 108});
    put(sub(edit, QStringLiteral("Масштаб")), {109, 110});
    put(sub(vorpel, QStringLiteral("Информация")), {111, 112, 113, 114, 115, 116});
    put(sub(vorpel, QStringLiteral("Материалы")), {117, 118, 119});
    put(sub(vorpel, QStringLiteral("Визуализация")), {120});
    put(sub(vorpel, QStringLiteral("Прототип")), {121, 122, 123, 124});
    put(sub(vorpel, QStringLiteral("Проект")), {125, 10});

    QMenu *furniture = top(QStringLiteral("Мебель"));
    put(sub(furniture, QStringLiteral("Комната")), {126, 127});
    put(sub(furniture, QStringLiteral("Объекты")), {128, 129, 130, 131, 132, 133, 134, 135, 136});
    QMenu *display = sub(furniture, QStringLiteral("Отображение"));
    put(sub(display, QStringLiteral("Виды")), {137, 138});
    put(sub(display, QStringLiteral("Фильтры")), {139, 140});
    put(sub(furniture, QStringLiteral("Проект")), {125, 10});

    put(top(QStringLiteral("Окна")), {141, 142});
    buildExamplesMenu(top(QStringLiteral("Примеры")));
    put(top(QStringLiteral("Справка")), {143, 144, 145});
    placeRegisteredCommands();

    // A menu none of whose entries is offered yet stays in its place, greyed.
    for (QMenu *menu : qAsConst(m_menus)) {
        bool offered = false;
        for (QAction *entry : menu->actions())
            offered = offered || (!entry->isSeparator() && entry->isVisible());
        if (!offered && menu != m_menus.value(QStringLiteral("Примеры")))
            menu->menuAction()->setEnabled(false);
    }
}

void MainWindow::placeRegisteredCommands()
{
    for (const CommandDescription *command : commands::all()) {
        QAction *entry = commandAction(command->id);
        QMenu *place = m_menus.value(command->menuPlace);
        if (entry && place && !place->actions().contains(entry))
            place->addAction(entry);
    }
}

// One submenu per folder of Examples (also an empty one), then the macros of the folder
// itself; entries are named by the file's name up to its first dot.
void MainWindow::buildExamplesMenu(QMenu *examples)
{
    const QString folder = appFolder() + QStringLiteral("/Examples");
    const auto addExamples = [this](QMenu *menu, const QString &dir) {
        const QFileInfoList files = QDir(dir, QStringLiteral("*.smac"), QDir::Name, QDir::Files).entryInfoList();
        for (const QFileInfo &file : files) {
            QAction *entry = menu->addAction(QIcon(QStringLiteral(BRV_ICONS "text-x-c.png")), file.baseName());
            entry->setData(file.filePath());
            connect(entry, &QAction::triggered, this, &MainWindow::exampleShow);
        }
    };
    const QFileInfoList folders = QDir(folder, QString(), QDir::Name, QDir::Dirs).entryInfoList();
    for (const QFileInfo &sub : folders) {
        if (sub.baseName().isEmpty())
            continue;
        auto *menu = new QMenu(sub.baseName(), this);
        addExamples(menu, sub.absoluteFilePath());
        examples->addMenu(menu);
        m_menus.insert(QStringLiteral("Примеры/") + sub.baseName(), menu);
    }
    addExamples(examples, folder);
}

QToolBar *MainWindow::addPanel(int id, const QString &objectName, const QString &title, Qt::ToolBarArea area)
{
    auto *panel = new QToolBar(title, this);
    addToolBar(area, panel);
    panel->setObjectName(objectName);
    m_panels.insert(id, panel);
    return panel;
}

QToolButton *MainWindow::dropDownButton(QMenu *menu, const ActionKey &defaultAction, bool menuButtonPopup)
{
    auto *button = new QToolButton(this);
    if (menu)
        button->setMenu(menu);
    button->setDefaultAction(action(defaultAction));
    if (menuButtonPopup)
        button->setPopupMode(QToolButton::MenuButtonPopup);
    return button;
}

// The eight scene attribute tiles, attributes 1 to 4 in the first row and 5 to 8 in the
// second, in a group box that fills the menu. A tile that starts a fill closes the menu, so
// the user can pick the objects at once. The tiles are handed to the program-wide list,
// through which they load their materials once the settings are read and again whenever
// the library materials are edited.
QMenu *MainWindow::sceneMaterialsMenu()
{
    if (!frameHooks().makeSceneMaterialTile)
        return nullptr;
    auto *menu = new QMenu(this);
    auto *box = new QGroupBox(QStringLiteral("Материалы сцены"), this);
    auto *grid = new QGridLayout;
    for (int attribute = 1; attribute <= 8; ++attribute) {
        QWidget *tile = frameHooks().makeSceneMaterialTile(attribute, [menu]() { menu->hide(); });
        grid->addWidget(tile, (attribute - 1) / 4, (attribute - 1) % 4);
        m_sceneMaterialTiles << tile;
    }
    box->setLayout(grid);
    auto *tiles = new QWidgetAction(this);
    tiles->setDefaultWidget(box);
    menu->addAction(tiles);
    setSceneMaterialWidgets(m_sceneMaterialTiles);
    return menu;
}

void MainWindow::buildToolPanels()
{
    const auto put = [this](QToolBar *panel, std::initializer_list<ActionKey> keys) {
        for (const ActionKey &key : keys) {
            if (!key.command && key.number == 0)
                panel->addSeparator();
            else if (QAction *entry = action(key))
                panel->addAction(entry);
        }
    };

    QToolBar *tools = addPanel(ToolPanel, QStringLiteral("ToolPanel"), QStringLiteral("Управление отображением"));
    put(tools, {37, 36, 38, 0, 39});
    auto *rendering = new QMenu(this);
    connect(rendering->addAction(QStringLiteral("Параметры отрисовки")), &QAction::triggered, this,
            &MainWindow::changeRenderParams);
    tools->addWidget(dropDownButton(rendering, ImprovedRenderAction, true));
    tools->addSeparator();
    m_perspectivePanelAction = new QAction(QIcon(QStringLiteral(BRV_ICONS "view_perspective.png")),
                                           QStringLiteral("Перспектива"), this);
    m_perspectivePanelAction->setToolTip(QStringLiteral("Включить/выключить перспективу"));
    m_perspectivePanelAction->setCheckable(true);
    connect(m_perspectivePanelAction, &QAction::triggered, this, &MainWindow::changeViewsPersp);
    auto *perspective = new QMenu(this);
    connect(perspective->addAction(QStringLiteral("Параметры вида")), &QAction::triggered, this,
            &MainWindow::changePerspParams);
    auto *perspectiveButton = new QToolButton(this);
    perspectiveButton->setMenu(perspective);
    perspectiveButton->setDefaultAction(m_perspectivePanelAction);
    perspectiveButton->setPopupMode(QToolButton::MenuButtonPopup);
    tools->addWidget(perspectiveButton);

    QToolBar *soft = addPanel(SoftPanel, QStringLiteral("SoftPanel"), QStringLiteral("Общие команды"));
    put(soft, {1, 2});
    auto *save = new QMenu(QStringLiteral("Сохранить чертеж"), this);
    save->setIcon(QIcon(QStringLiteral(BRV_ICONS "document-save.png")));
    save->addActions({action(SaveAction), action(SaveAsAction), action(SaveSelectedAction)});
    soft->addWidget(dropDownButton(save, SaveAction, true));
    put(soft, {0, 15, 16, 0, 20});
    soft->addWidget(dropDownButton(menu(QStringLiteral("Вид/Текущий вид")), TopViewAction, true));
    put(soft, {31, 32, 33, 34, 35});

    QToolBar *lines = addPanel(LinesPanel, QStringLiteral("LinesPanel"), QStringLiteral("Создание простых объектов"));
    const QString linesMenu = QStringLiteral("Ворпель/Создать/Линии/");
    put(lines, {"point", "line"});
    lines->addWidget(dropDownButton(menu(linesMenu + QStringLiteral("Дуга")), "arc", false));
    lines->addWidget(dropDownButton(menu(linesMenu + QStringLiteral("Окружность")), "circle", false));
    put(lines, {53, "spline", "bezier"});
    lines->addWidget(dropDownButton(menu(linesMenu + QStringLiteral("Прямоугольник")), "rectangle", false));

    // The command panels take two rows, so that none is folded away on a usual screen.
    addToolBarBreak(Qt::TopToolBarArea);
    QToolBar *primitives = addPanel(PrimitivPanel, QStringLiteral("PrimitivPanel"), QStringLiteral("Создание примитивов"));
    const QString primitivesMenu = QStringLiteral("Ворпель/Создать/Примитивы/");
    primitives->addWidget(dropDownButton(menu(primitivesMenu + QStringLiteral("Диск")), 58, false));
    primitives->addWidget(dropDownButton(menu(primitivesMenu + QStringLiteral("Плоскость")), 61, false));
    put(primitives, {"box", "cylinder", "cone", "sphere", "torus"});

    put(addPanel(GeomUtilityPanel, QStringLiteral("GeomUtilityPanel"), QStringLiteral("Геометрические преобразования")),
        {"fillet2d", "prism", "pipe", "chamfer", "fillet", "hollowed", 87});

    QToolBar *filter = addPanel(FilterPanel, QStringLiteral("FilterPanel"), QStringLiteral("Пользовательский набор"));
    filter->addWidget(dropDownButton(sceneMaterialsMenu(), 119, true));
    m_dimensionPanelAction = new QAction(QIcon(QStringLiteral(BRV_TOOLS "distance.png")),
                                         QStringLiteral("Показать размеры"), this);
    m_dimensionPanelAction->setCheckable(true);
    connect(m_dimensionPanelAction, &QAction::triggered, this, &MainWindow::showDimension);
    filter->addAction(m_dimensionPanelAction);
    put(filter, {97, 0, 126, 127});
    m_gridPanelAction = new QAction(QIcon(QStringLiteral(BRV_TOOLS "gridact.png")),
                                    QStringLiteral("Показать сетку комнаты"), this);
    m_gridPanelAction->setCheckable(true);
    m_gridPanelAction->setChecked(true);
    connect(m_gridPanelAction, &QAction::triggered, this, &MainWindow::showGrid);
    filter->addAction(m_gridPanelAction);
    put(filter, {128, 129, 131, 132, 130, 77, 0, 10});
}
