// The main window's fixed actions, its menu bar and its tool panels.
#include "editor/app/mainwindow.h"

#include "editor/app/actioncatalogue.h"
#include "editor/core/applicationglobals.h"
#include "editor/core/commandregistry.h"
#include "editor/core/macroanalizer.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <cstring>

namespace {

// Fills a menu or a panel with actions by name; "-" is a separator. A command that is not
// registered has no action and no entry.
template <class Place>
void placeActions(const MainWindow &window, Place *where, std::initializer_list<const char *> names,
                  QStringList *placedNothing)
{
    for (const char *name : names) {
        if (std::strcmp(name, "-") == 0)
            where->addSeparator();
        else if (QAction *entry = window.action(QString::fromLatin1(name)))
            where->addAction(entry);
        else
            placedNothing->append(QString::fromLatin1(name));
    }
}

} // namespace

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
        m_actions.insert(QString::fromLatin1(spec.name), action);
        if (spec.command) {
            const QString command = QString::fromUtf8(spec.command);
            action->setData(command);
            connect(action, &QAction::triggered, this, &MainWindow::MacroSlot);
            // A command whose handler this program was built without is not shown: a
            // greyed entry would promise what no part of the program does.
            action->setVisible(MacroAnalizer::commandAvailable(command));
        } else if (spec.handler) {
            spec.handler(*this, action);
        } else {
            // An operation the editor does not offer yet is not shown.
            action->setVisible(false);
        }
    }
    for (const CommandDescription *command : commands::all())
        if (!command->actionText.isEmpty())
            addCommandAction(*command);
    // The display mode the program starts in.
    const int mode = displayMode();
    action("lines")->setChecked(mode == 0);
    action("textured")->setChecked(mode == 1);
    action("edges")->setChecked(mode == 2);
    action("showAddObjects")->setChecked(true);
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

QAction *MainWindow::action(const QString &name) const
{
    if (QAction *own = m_actions.value(name))
        return own;
    return commandAction(name);
}

QAction *MainWindow::action(int number) const
{
    for (const ActionSpec &spec : actionCatalogue())
        if (number && spec.number == number)
            return m_actions.value(QString::fromLatin1(spec.name));
    return nullptr;
}

void MainWindow::buildMenus()
{
    const auto put = [this](QMenu *menu, std::initializer_list<const char *> names) {
        placeActions(*this, menu, names, &m_namesPlacedNothing);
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
    put(file, {"new", "open"});
    QMenu *recent = sub(file, QStringLiteral("Недавние проекты"));
    for (int i = 0; i < RecentCount; ++i) {
        auto *entry = new QAction(this);
        entry->setVisible(false);
        connect(entry, &QAction::triggered, this, &MainWindow::MacroSlot);
        recent->addAction(entry);
        m_recentActions.append(entry);
    }
    recent->addSeparator();
    put(recent, {"clearRecent"});
    put(file,
        {"appendDocument", "importImage", "runMacro", "closeDocument", "-", "save", "saveAs", "saveAndQuit",
         "saveSelected", "exportImage", "-", "print", "-", "quit"});

    put(top(QStringLiteral("Правка")), {"undo", "redo", "selectAll", "unselectAll"});

    QMenu *view = top(QStringLiteral("Вид"));
    put(view, {"-", "panels", "-", "severalViews"});
    put(sub(view, QStringLiteral("Переключить виды")), {"orthographic", "perspective"});
    put(sub(view, QStringLiteral("Текущий вид")),
        {"axonometry", "frontView", "leftView", "topView", "rightView", "backView", "bottomView"});
    put(sub(view, QStringLiteral("Показать все")), {"fitAll", "fitCurrent"});
    put(view,
        {"showSelected", "zoom", "pan", "rotation", "-", "edges", "lines", "textured", "fastRender", "improvedRender"});

    QMenu *options = top(QStringLiteral("Параметры"));
    put(options, {"setup"});
    put(sub(options, QStringLiteral("Панели")), {"saveDefaultLayout", "loadDefaultLayout", "saveLayout", "loadLayout"});

    QMenu *vorpel = top(QStringLiteral("Ворпель"));
    QMenu *create = sub(vorpel, QStringLiteral("Создать"));
    QMenu *lines = sub(create, QStringLiteral("Линии"));
    put(lines, {"point", "line"});
    put(sub(lines, QStringLiteral("Дуга"), BRV_CREATE2D "2Darc.png"), {"arc", "arc2"});
    put(sub(lines, QStringLiteral("Окружность"), BRV_CREATE2D "2Dcircle.png"), {"circle", "circle3", "circle2"});
    put(lines, {"ellipse", "spline", "bezier"});
    put(sub(lines, QStringLiteral("Прямоугольник"), BRV_PRIMITIVES "rectangle.png"),
        {"rectangle", "rectangleByThreePoints"});
    QMenu *primitives = sub(create, QStringLiteral("Примитивы"));
    put(sub(primitives, QStringLiteral("Диск"), BRV_PRIMITIVES "disk.png"),
        {"diskOnPlane", "diskByVector", "diskByThreePoints"});
    put(sub(primitives, QStringLiteral("Плоскость"), BRV_PRIMITIVES "plane.png"),
        {"planeByTwoPoints", "planeByThreePoints"});
    put(primitives, {"box", "cylinder", "cone", "sphere", "torus"});
    put(sub(create, QStringLiteral("Преобразования")), {"fillet2d", "prism", "pipe", "chamfer", "fillet", "hollowed"});
    put(sub(create, QStringLiteral("Контур")), {"polygon", "path", "pathlast", "editContour", "closeContour"});
    put(sub(create, QStringLiteral("Поверхность")),
        {"face", "addHole", "facefrsplines", "facefrbeziers", "facefrpoints", "sewing", "joinSolids",
         "joinSolidsWithoutLines", "solidToFaces"});
    put(sub(create, QStringLiteral("Булевы операции")), {"union", "subtraction", "intersection", "section"});
    put(sub(create, QStringLiteral("Графика")), {"addText", "addDimension"});
    put(sub(vorpel, QStringLiteral("Структ операции")),
        {"group", "editGroup", "addToGroup", "extractFromGroup", "ungroup", "block"});
    QMenu *edit = sub(vorpel, QStringLiteral("Редактировать"));
    put(edit, {"erase"});
    put(sub(edit, QStringLiteral("Сдвиг")), {"shift", "shiftCopy"});
    put(sub(edit, QStringLiteral("Поворот")), {"turn", "turnCopy"});
    put(sub(edit, QStringLiteral("Симметрия")),
        {"symmetry", "symmetryCopy", "symmetryByVector", "symmetryByVectorCopy"});
    put(sub(edit, QStringLiteral("Масштаб")), {"scaling", "scalingCopy"});
    put(sub(vorpel, QStringLiteral("Информация")),
        {"baseProperties", "bounds", "centreOfMass", "inertia", "distance", "angle"});
    put(sub(vorpel, QStringLiteral("Материалы")), {"baseMaterials", "libraryMaterials", "fillMaterial"});
    put(sub(vorpel, QStringLiteral("Визуализация")), {"lineWidth"});
    put(sub(vorpel, QStringLiteral("Прототип")),
        {"addPrototype", "editPrototype", "editGroupParameters", "setGroupParameters"});
    put(sub(vorpel, QStringLiteral("Проект")), {"saveProject", "saveAndQuit"});

    QMenu *furniture = top(QStringLiteral("Мебель"));
    put(sub(furniture, QStringLiteral("Комната")), {"room", "activeWall"});
    put(sub(furniture, QStringLiteral("Объекты")),
        {"showAddObjects", "editObject", "editObjectGroup", "moveObject", "copyObject", "replaceObject", "eraseObject",
         "turnObject", "shiftObject"});
    QMenu *display = sub(furniture, QStringLiteral("Отображение"));
    put(sub(display, QStringLiteral("Виды")), {"viewsByList", "defaultViews"});
    put(sub(display, QStringLiteral("Фильтры")), {"filtersByList", "defaultFilters"});
    put(sub(furniture, QStringLiteral("Проект")), {"saveProject", "saveAndQuit"});

    put(top(QStringLiteral("Окна")), {"tile", "cascade"});
    buildExamplesMenu(top(QStringLiteral("Примеры")));
    put(top(QStringLiteral("Справка")), {"toolTips", "help", "about"});
    placeUnlistedActions();

    // A menu none of whose entries is offered yet stays in its place, greyed.
    for (QMenu *menu : qAsConst(m_menus)) {
        bool offered = false;
        for (QAction *entry : menu->actions())
            offered = offered || (!entry->isSeparator() && entry->isVisible());
        if (!offered && menu != m_menus.value(QStringLiteral("Примеры")))
            menu->menuAction()->setEnabled(false);
    }
}

void MainWindow::placeUnlistedActions()
{
    const auto placeLast = [this](QAction *entry, const QString &menuPlace) {
        QMenu *place = m_menus.value(menuPlace);
        if (entry && place && !place->actions().contains(entry))
            place->addAction(entry);
    };
    for (const ActionSpec &spec : actionCatalogue())
        if (spec.menuPlace)
            placeLast(action(QString::fromLatin1(spec.name)), QString::fromUtf8(spec.menuPlace));
    for (const CommandDescription *command : commands::all())
        placeLast(commandAction(command->id), command->menuPlace);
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

QToolButton *MainWindow::dropDownButton(QMenu *menu, const QString &defaultAction, bool menuButtonPopup)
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
    const auto put = [this](QToolBar *panel, std::initializer_list<const char *> names) {
        placeActions(*this, panel, names, &m_namesPlacedNothing);
    };

    QToolBar *tools = addPanel(ToolPanel, QStringLiteral("ToolPanel"), QStringLiteral("Управление отображением"));
    put(tools, {"lines", "edges", "textured", "-", "fastRender"});
    auto *rendering = new QMenu(this);
    connect(rendering->addAction(QStringLiteral("Параметры отрисовки")), &QAction::triggered, this,
            &MainWindow::changeRenderParams);
    tools->addWidget(dropDownButton(rendering, "improvedRender", true));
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
    put(soft, {"new", "open"});
    auto *save = new QMenu(QStringLiteral("Сохранить чертеж"), this);
    save->setIcon(QIcon(QStringLiteral(BRV_ICONS "document-save.png")));
    save->addActions({action("save"), action("saveAs"), action("saveSelected")});
    soft->addWidget(dropDownButton(save, "save", true));
    put(soft, {"-", "undo", "redo", "-", "severalViews"});
    soft->addWidget(dropDownButton(menu(QStringLiteral("Вид/Текущий вид")), "topView", true));
    put(soft, {"fitCurrent", "showSelected", "zoom", "pan", "rotation"});

    QToolBar *lines = addPanel(LinesPanel, QStringLiteral("LinesPanel"), QStringLiteral("Создание простых объектов"));
    const QString linesMenu = QStringLiteral("Ворпель/Создать/Линии/");
    put(lines, {"point", "line"});
    lines->addWidget(dropDownButton(menu(linesMenu + QStringLiteral("Дуга")), "arc", false));
    lines->addWidget(dropDownButton(menu(linesMenu + QStringLiteral("Окружность")), "circle", false));
    put(lines, {"ellipse", "spline", "bezier"});
    lines->addWidget(dropDownButton(menu(linesMenu + QStringLiteral("Прямоугольник")), "rectangle", false));

    // The command panels take two rows, so that none is folded away on a usual screen.
    addToolBarBreak(Qt::TopToolBarArea);
    QToolBar *primitives = addPanel(PrimitivPanel, QStringLiteral("PrimitivPanel"), QStringLiteral("Создание примитивов"));
    const QString primitivesMenu = QStringLiteral("Ворпель/Создать/Примитивы/");
    primitives->addWidget(dropDownButton(menu(primitivesMenu + QStringLiteral("Диск")), "diskOnPlane", false));
    primitives->addWidget(
        dropDownButton(menu(primitivesMenu + QStringLiteral("Плоскость")), "planeByTwoPoints", false));
    put(primitives, {"box", "cylinder", "cone", "sphere", "torus"});

    put(addPanel(GeomUtilityPanel, QStringLiteral("GeomUtilityPanel"), QStringLiteral("Геометрические преобразования")),
        {"fillet2d", "prism", "pipe", "chamfer", "fillet", "hollowed", "solidToFaces"});

    QToolBar *filter = addPanel(FilterPanel, QStringLiteral("FilterPanel"), QStringLiteral("Пользовательский набор"));
    filter->addWidget(dropDownButton(sceneMaterialsMenu(), "fillMaterial", true));
    m_dimensionPanelAction = new QAction(QIcon(QStringLiteral(BRV_TOOLS "distance.png")),
                                         QStringLiteral("Показать размеры"), this);
    m_dimensionPanelAction->setCheckable(true);
    connect(m_dimensionPanelAction, &QAction::triggered, this, &MainWindow::showDimension);
    filter->addAction(m_dimensionPanelAction);
    put(filter, {"extractFromGroup", "-", "room", "activeWall"});
    m_gridPanelAction = new QAction(QIcon(QStringLiteral(BRV_TOOLS "gridact.png")),
                                    QStringLiteral("Показать сетку комнаты"), this);
    m_gridPanelAction->setCheckable(true);
    m_gridPanelAction->setChecked(true);
    connect(m_gridPanelAction, &QAction::triggered, this, &MainWindow::showGrid);
    filter->addAction(m_gridPanelAction);
    put(filter,
        {"showAddObjects", "editObject", "moveObject", "copyObject", "editObjectGroup", "editContour", "-",
         "saveAndQuit"});
}
