// The main window's form: its actions and menus, the page of the two job tables and the
// page of the cutting diagrams, and what the buttons and actions run.
#include "cutting/ui/mainwindow.h"

#include "cutting/ui/formparts.h"
#include "tablekit/numberfields.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSpacerItem>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

// Creates an action owned by the window and files it in the actions map under its object name.
// That name is the only link to the menus in buildForm, the tables in buildMenus and the signals
// in connectAll, so changing it here means changing it at each lookup as well.
QAction *MainWindow::action(const QString &name, const QString &text, const QString &icon,
                            const QKeySequence &shortcut)
{
    auto *a = new QAction(text, this);
    a->setObjectName(name);
    // A slash marks a full resource path, used as it stands; a bare file name goes through
    // mainIcon. So ":/tables/Resurs/Table/copy.png" is loaded directly, while "document-new.png"
    // is looked up among the main icons. An empty string leaves the action without an icon, as for
    // m_Quit.
    if (!icon.isEmpty())
        a->setIcon(icon.contains(QLatin1Char('/')) ? QIcon(icon) : cuttingform::mainIcon(icon));
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    actions.insert(name, a);
    return a;
}

// Runs before buildMenus and connectAll, which use the actions and widgets made here. Inside, the
// order matters too: actions come before the menus that look them up, and both built pages come
// before the last connect, which needs the scale slider and spin box.
void MainWindow::buildForm()
{
    setObjectName(QStringLiteral("MainWindow"));
    resize(1036, 600);
    setWindowIcon(cuttingform::mainIcon(QStringLiteral("m_window.png")));
    setWindowTitle(QStringLiteral("Проект Ворпель: Раскрой"));

    action(QStringLiteral("m_newSpec"), QStringLiteral("&Новая спецификация"), QStringLiteral("document-new.png"),
           QKeySequence(QStringLiteral("Ctrl+N")));
    action(QStringLiteral("m_openSpec"), QStringLiteral("&Открыть спецификацию"), QStringLiteral("document-open.png"),
           QKeySequence(QStringLiteral("Ctrl+O")));
    action(QStringLiteral("m_saveSpec"), QStringLiteral("&Сохранить спецификацию"), QStringLiteral("document-save.png"),
           QKeySequence(QStringLiteral("Ctrl+S")));
    action(QStringLiteral("m_saveAsSpec"), QStringLiteral("&Сохранить спецификацию как..."),
           QStringLiteral("document-save-as.png"), QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    action(QStringLiteral("m_addSpec"), QStringLiteral("&Добавить спецификацию"), QStringLiteral("document-add.png"),
           QKeySequence(QStringLiteral("Ctrl+A")));
    action(QStringLiteral("m_startCut"), QStringLiteral("&Выполнить раскрой"), QStringLiteral("start-cutting.png"),
           QKeySequence(QStringLiteral("Ctrl+R")));
    m_Quit = action(QStringLiteral("m_Quit"), QStringLiteral("&Выход"), QString(), QKeySequence(QStringLiteral("Ctrl+X")));
    action(QStringLiteral("m_help"), QStringLiteral("&Справка"), QStringLiteral("help-command.png"),
           QKeySequence(QStringLiteral("F1")));
    action(QStringLiteral("m_about"), QStringLiteral("&О программе"), QStringLiteral("help-about.png"),
           QKeySequence(QStringLiteral("Shift+F1")));
    // Each row yields two actions, one per table. The row "Copy" gives actionCopyLists with the
    // text for sheets and actionCopyParts with the text for parts, both with copy.png.
    const struct { const char *suffix; const char *lists; const char *parts; const char *icon; } tableActions[] = {
        {"SelectAll", "&Выделить все", "&Выделить все", "selectall.png"},
        {"UnSelect", "&Снять выделение", "&Снять выделение", "unselectall.png"},
        {"Copy", "&Копировать листы", "&Копировать детали", "copy.png"},
        {"Insert", "&Вставить листы", "&Вставить детали", "paste.png"},
        {"Cut", "&Вырезать листы", "&Вырезать детали", "cut.png"},
        {"Delete", "&Удалить листы", "&Удалить детали", "erase.png"},
    };
    for (const auto &t : tableActions) {
        const QString icon = QStringLiteral(":/tables/Resurs/Table/") + QLatin1String(t.icon);   // full path
        // The suffix is plain ASCII, so QLatin1String is enough, but the texts are Cyrillic and
        // have to be decoded as UTF-8 or the menu would show garbage.
        action(QStringLiteral("action%1Lists").arg(QLatin1String(t.suffix)), QString::fromUtf8(t.lists), icon);
        action(QStringLiteral("action%1Parts").arg(QLatin1String(t.suffix)), QString::fromUtf8(t.parts), icon);
    }

    QMenu *fileMenu = menuBar()->addMenu(QStringLiteral("Файл"));
    fileMenu->setObjectName(QStringLiteral("failmenu"));
    // The order of this list is the order of the menu items. A name that was never registered
    // would make value() return a null action instead of an item.
    for (const char *name : {"m_newSpec", "m_openSpec", "m_saveSpec", "m_saveAsSpec", "m_addSpec"})
        fileMenu->addAction(actions.value(QLatin1String(name)));
    fileMenu->addSeparator();
    fileMenu->addAction(actions.value(QStringLiteral("m_startCut")));
    fileMenu->addSeparator();
    fileMenu->addAction(m_Quit);
    QMenu *helpMenu = menuBar()->addMenu(QStringLiteral("Помощь"));
    helpMenu->setObjectName(QStringLiteral("helpmenu"));
    helpMenu->addAction(actions.value(QStringLiteral("m_help")));
    helpMenu->addAction(actions.value(QStringLiteral("m_about")));

    tabWidget = new QTabWidget(this);
    tabWidget->setObjectName(QStringLiteral("tabWidget"));
    tabWidget->setTabPosition(QTabWidget::South);
    tabWidget->setDocumentMode(true);
    listsTab = buildListsTab();
    cuttingTab = buildCuttingTab();
    // This page and the next get only an empty layout here, so whatever fills them later has a
    // layout to add to. They are made without a parent because addTab gives them one.
    partsTab = new QWidget;
    partsTab->setObjectName(QStringLiteral("partsTab"));
    new QHBoxLayout(partsTab);
    settingTab = new QWidget;
    settingTab->setObjectName(QStringLiteral("settingTab"));
    new QHBoxLayout(settingTab);
    tabWidget->addTab(listsTab, QStringLiteral("Листы и детали"));
    tabWidget->addTab(cuttingTab, QStringLiteral("Диаграммы раскроя"));
    tabWidget->addTab(partsTab, QStringLiteral("Остатки"));
    tabWidget->addTab(settingTab, QStringLiteral("Настройки"));
    // The first page is chosen before connectAll links currentChanged, so initTabs does not run
    // while the form is being built.
    tabWidget->setCurrentIndex(0);
    setCentralWidget(tabWidget);

    connect(m_Quit, &QAction::triggered, this, &QWidget::close);
    // A typed scale is passed to the slider, whose own valueChanged then runs scalyBySlider,
    // linked in connectAll. Typing 150 moves the slider to 150 and rescales once, just as dragging
    // to 150 does; an unchanged value emits nothing.
    connect(scaleSpin, QOverload<int>::of(&QSpinBox::valueChanged), scaleSlider, &QSlider::setValue);
}

// The page is returned without a parent and is owned by the tab widget after addTab. Only some of
// the buttons are kept in members; connectAll finds the others, such as saveSpec and getSquare, by
// the object names set here.
QWidget *MainWindow::buildListsTab()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("listsTab"));
    auto *layout = new QVBoxLayout(page);

    auto *top = new QHBoxLayout;
    // The page is the parent of each button, and the name doubles as the key for findChild in
    // connectAll. The result is used only where a member has to keep it, as for startCut.
    auto push = [page, top](const QString &name, const QString &text, const QString &icon) {
        auto *button = new QPushButton(cuttingform::mainIcon(icon), text, page);
        button->setObjectName(name);
        button->setIconSize(QSize(20, 20));
        top->addWidget(button);
        return button;
    };
    startCut = push(QStringLiteral("startCut"), QStringLiteral("Выполнить раскрой"), QStringLiteral("start-cutting.png"));
    push(QStringLiteral("saveSpec"), QStringLiteral("Сохранить спецификацию"), QStringLiteral("document-save.png"));
    push(QStringLiteral("openSpec"), QStringLiteral("Открыть спецификацию"), QStringLiteral("document-open.png"));
    push(QStringLiteral("addSpec"), QStringLiteral("Добавить спецификацию"), QStringLiteral("document-add.png"));
    // The expanding spacer takes the free width, which keeps the two buttons that follow at the
    // right edge.
    top->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    QToolButton *square = cuttingform::toolButton(QStringLiteral("getSquare"), QString(), QStringLiteral("Суммы площадей"), page);
    square->setText(QStringLiteral("Σ"));
    QToolButton *perimeter = cuttingform::toolButton(QStringLiteral("getPerimeter"), QString(), QStringLiteral("Периметры деталей"), page);
    perimeter->setText(QStringLiteral("P"));
    top->addWidget(square);
    top->addWidget(perimeter);
    layout->addLayout(top);

    specSplitter = new QSplitter(Qt::Horizontal, page);
    specSplitter->setObjectName(QStringLiteral("SpecSplitter"));
    // Both edit buttons are made before the table boxes because buildBox takes its button as an
    // argument.
    editCut = cuttingform::toolButton(QStringLiteral("editCut"), QStringLiteral("editcut.png"),
                         QStringLiteral("Задайте отступы для выделенных листов"), page);
    editRotate = cuttingform::toolButton(QStringLiteral("editRotate"), QString(),
                            QStringLiteral("Задайте вращение для выделенных деталей"), page);
    // One icon holds two pictures and the checked state picks between them: rotate.png while the
    // button is down, norotate.png while it is up. No code has to swap the icon on a click.
    QIcon rotateIcon;
    rotateIcon.addFile(QStringLiteral(":/main/Resurs/rotate.png"), QSize(), QIcon::Normal, QIcon::On);
    rotateIcon.addFile(QStringLiteral(":/main/Resurs/norotate.png"), QSize(), QIcon::Normal, QIcon::Off);
    editRotate->setIcon(rotateIcon);
    editRotate->setCheckable(true);
    // Starts in the checked state. The handler is linked to clicked, which setChecked does not
    // emit, so setting the state from code never runs changeRotateOfParts.
    editRotate->setChecked(true);
    sheetTable.buildBox(specSplitter, editCut);
    partTable.buildBox(specSplitter, editRotate);
    // Stretch 1 gives the spare height to the tables; the button row and the progress bar keep
    // their own height.
    layout->addWidget(specSplitter, 1);

    auto *bottom = new QHBoxLayout;
    progressBar = new QProgressBar(page);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setValue(0);
    bottom->addWidget(progressBar);
    layout->addLayout(bottom);
    return page;
}

// Makes the widgets the later steps depend on: the scale pair for buildForm, printButton for
// buildMenus, and the buttons for connectAll. Like the other page, it has no parent until addTab.
QWidget *MainWindow::buildCuttingTab()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("cuttingTab"));
    auto *layout = new QVBoxLayout(page);
    auto *top = new QHBoxLayout;
    remakeCut = cuttingform::toolButton(QStringLiteral("remakeCut"), QStringLiteral("start-cutting.png"), QStringLiteral("Пилить заново"), page);
    top->addWidget(remakeCut);
    top->addWidget(cuttingform::verticalLine(page));
    auto *label = new QLabel(QStringLiteral("Масштаб (%):"), page);
    label->setObjectName(QStringLiteral("mlab"));
    top->addWidget(label);
    scaleSlider = new QSlider(Qt::Horizontal, page);
    scaleSlider->setObjectName(QStringLiteral("scaleSlider"));
    // The range has to match that of scaleSpin below, since the value is handed over unchanged:
    // with a slider ending at 300, a typed 400 would be cut to 300 and the two would disagree.
    scaleSlider->setRange(15, 400);
    scaleSlider->setSingleStep(5);
    scaleSlider->setPageStep(15);
    // Slider and spin box both start at 100 before any signal is linked, so they agree from the
    // start and no rescaling is triggered.
    scaleSlider->setValue(100);
    scaleSlider->setTickPosition(QSlider::TicksBelow);
    scaleSlider->setTickInterval(28);
    scaleSlider->setMaximumWidth(120);
    scaleSlider->setToolTip(QStringLiteral("Перемещайте бегунок для задания масштаба"));
    top->addWidget(scaleSlider);
    scaleSpin = new brv::WholeNumberBox(QStringLiteral("Масштаб, %"), 15, 400, page);
    scaleSpin->setObjectName(QStringLiteral("scaleSpin"));
    scaleSpin->setSingleStep(15);
    scaleSpin->setValue(100);
    scaleSpin->setSuffix(QStringLiteral("%"));
    scaleSpin->setToolTip(QStringLiteral("Введите масштаб вручную"));
    top->addWidget(scaleSpin);
    top->addWidget(cuttingform::verticalLine(page));
    reportButton = cuttingform::toolButton(QStringLiteral("reportButton"), QStringLiteral("basicproperties.png"),
                              QStringLiteral("Отчет по раскрою"), page);
    printButton = cuttingform::toolButton(QStringLiteral("printButton"), QStringLiteral("print-preview.png"),
                             QStringLiteral("Печать результатов раскроя"), page);
    // Splits the button in two: the main part emits clicked and prints in the layout currently
    // ticked, while the arrow opens the menu that buildMenus attaches.
    printButton->setPopupMode(QToolButton::MenuButtonPopup);
    top->addWidget(reportButton);
    top->addWidget(printButton);
    top->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // The flag checkable also serves as the initial state: true makes a toggle that starts
    // pressed, false an ordinary push button. setCheckable has to come first, because setChecked
    // has no effect on a button that is not checkable.
    auto textButton = [this, page, top](const QString &name, const QString &text, const QString &tip, bool checkable) {
        QToolButton *button = cuttingform::toolButton(name, QString(), tip, page);
        button->setText(text);
        button->setCheckable(checkable);
        button->setChecked(checkable);
        top->addWidget(button);
        return button;
    };
    sendtocut = textButton(QStringLiteral("sendtocut"), QStringLiteral("ЧПУ"),
                           QStringLiteral("Передать раскрой в раскроечный центр"), false);
    showUnical = textButton(QStringLiteral("showUnical"), QStringLiteral("U"),
                            QStringLiteral("Показать только уникальные листы"), true);
    showRects = textButton(QStringLiteral("showRects"), QStringLiteral("R"), QStringLiteral("Показать обрезки на листах"), true);
    layout->addLayout(top);

    // The upper half holds the empty cutLayout and the lower half holds uncutLayout under its
    // label. Both layouts carry object names, by which they can be found when widgets are to be
    // added.
    cutSplitter = new QSplitter(Qt::Vertical, page);
    cutSplitter->setObjectName(QStringLiteral("CutSplitter"));
    auto *upper = new QWidget(cutSplitter);
    auto *cutLayout = new QVBoxLayout(upper);
    cutLayout->setObjectName(QStringLiteral("cutLayout"));
    cutLayout->setContentsMargins(0, 0, 0, 0);
    auto *lower = new QWidget(cutSplitter);
    auto *uncutLayout = new QVBoxLayout(lower);
    uncutLayout->setObjectName(QStringLiteral("uncutLayout"));
    uncutLayout->setContentsMargins(0, 0, 0, 0);
    auto *labelUn = new QLabel(QStringLiteral("Неразмещенные детали"), lower);
    labelUn->setObjectName(QStringLiteral("labelUn"));
    uncutLayout->addWidget(labelUn);
    // The halves are already in the splitter, being its children; addWidget moves an existing
    // child to the end instead of adding it twice, which fixes the order as upper, then lower.
    cutSplitter->addWidget(upper);
    cutSplitter->addWidget(lower);
    layout->addWidget(cutSplitter, 1);
    return page;
}

// Needs the actions map and printButton from buildForm, and makes the two print actions that
// connectAll links afterwards.
void MainWindow::buildMenus()
{
    // One separator action serves both tables, since a QAction may be shown in several places at
    // once.
    auto *separator = new QAction(this);
    separator->setSeparator(true);
    sheetTable.connectActions(actions, separator);
    partTable.connectActions(actions, separator);

    // The two layout choices are not in an action group: printCuttingOne and printCuttingTwo keep
    // exactly one of them ticked. The tick is also the stored choice that printCuttingByDefAction
    // reads, so one page per sheet is the starting default.
    onePagePerSheetAction = new QAction(QStringLiteral("1 страница на листе"), this);
    onePagePerSheetAction->setCheckable(true);
    onePagePerSheetAction->setChecked(true);
    twoPagesPerSheetAction = new QAction(QStringLiteral("2 страницы на листе"), this);
    twoPagesPerSheetAction->setCheckable(true);
    // setMenu does not take ownership, so the button is made the parent to have the menu deleted
    // with it.
    auto *printMenu = new QMenu(printButton);
    printMenu->addAction(onePagePerSheetAction);
    printMenu->addAction(twoPagesPerSheetAction);
    printButton->setMenu(printMenu);
}

// Runs once, after buildForm and buildMenus and when listsView exists. A null sender would leave
// its command unconnected with no more than a runtime warning, and a second run would make each
// click act twice.
void MainWindow::connectAll()
{
    auto on = [this](const char *name) { return actions.value(QLatin1String(name)); };
    connect(editCut, &QToolButton::clicked, this, &MainWindow::changeCutOfLists);
    connect(editRotate, &QToolButton::clicked, this, &MainWindow::changeRotateOfParts);
    connect(reportButton, &QToolButton::clicked, this, &MainWindow::printReport);
    // Only the slider is linked here; the spin box reaches scalyBySlider through it, by the
    // connection in buildForm.
    connect(scaleSlider, &QSlider::valueChanged, this, &MainWindow::scalyBySlider);
    connect(printButton, &QToolButton::clicked, this, &MainWindow::printCuttingByDefAction);
    connect(showRects, &QToolButton::clicked, this, &MainWindow::displayRects);
    connect(sendtocut, &QToolButton::clicked, this, &MainWindow::senttocut);
    // Triggered comes from the user's choice and not from setChecked, so the handlers can set both
    // ticks without calling each other.
    connect(onePagePerSheetAction, &QAction::triggered, this, &MainWindow::printCuttingOne);
    connect(twoPagesPerSheetAction, &QAction::triggered, this, &MainWindow::printCuttingTwo);
    connect(listsView, &QTableView::clicked, this, &MainWindow::clickedAtListsAct);
    connect(startCut, &QPushButton::clicked, this, &MainWindow::startCutting);
    connect(remakeCut, &QToolButton::clicked, this, &MainWindow::startCutting);
    // Searches the whole widget tree by object name, which works because setCentralWidget has put
    // the pages under the window. Button names have no "m_" prefix, while the matching actions do:
    // the button saveSpec and the action m_saveSpec both run saveSpec().
    auto button = [this](const char *name) { return findChild<QAbstractButton *>(QLatin1String(name)); };
    connect(button("saveSpec"), &QAbstractButton::clicked, this, &MainWindow::saveSpec);
    connect(button("openSpec"), &QAbstractButton::clicked, this, &MainWindow::openSpec);
    connect(button("addSpec"), &QAbstractButton::clicked, this, &MainWindow::addSpec);
    connect(button("getSquare"), &QAbstractButton::clicked, this, &MainWindow::getSquare);
    connect(button("getPerimeter"), &QAbstractButton::clicked, this, &MainWindow::getPerimeter);
    connect(on("m_newSpec"), &QAction::triggered, this, &MainWindow::newSpec);
    connect(on("m_openSpec"), &QAction::triggered, this, &MainWindow::openSpec);
    connect(on("m_saveSpec"), &QAction::triggered, this, &MainWindow::saveSpec);
    connect(on("m_saveAsSpec"), &QAction::triggered, this, &MainWindow::saveSpecAs);
    connect(on("m_addSpec"), &QAction::triggered, this, &MainWindow::addSpec);
    connect(on("m_startCut"), &QAction::triggered, this, &MainWindow::startCutting);
    connect(on("m_help"), &QAction::triggered, this, &MainWindow::help);
    connect(on("m_about"), &QAction::triggered, this, &MainWindow::about);
    // Linked after the pages are in place, so initTabs answers only later changes of page.
    connect(tabWidget, &QTabWidget::currentChanged, this, &MainWindow::initTabs);
}
