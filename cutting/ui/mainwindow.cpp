#include "cutting/ui/mainwindow.h"

#include "common/appfolder.h"
#include "common/childprograms.h"
#include "common/filestamp.h"
#include "common/picturefile.h"
#include "cutting/core/cuttingengine.h"
#include "cutting/core/cuttingsettings.h"
#include "cutting/core/workdatabase.h"
#include "cutting/ui/cuttingtabs.h"
#include "cutting/ui/diagramviews.h"
#include "cutting/ui/cuttingreport.h"
#include "cutting/ui/rowediting.h"
#include "cutting/ui/smalldialogs.h"
#include "cutting/ui/summarydialogs.h"
#include "database/data/connections.h"
#include "tablekit/mymodel.h"
#include "tablekit/numberfields.h"
#include "tablekit/smallwidgets.h"
#include "tablekit/cuttingdelegate.h"
#include "tablekit/windowfit.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPrinter>
#include <QEventLoop>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QSpacerItem>
#include <QSpinBox>
#include <QSplitter>
#include <QSqlDatabase>
#include <QStyle>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <atomic>
#include <new>
#include <thread>

static void initCuttingResources()
{
    Q_INIT_RESOURCE(cutting_ui);
}

const QString MainWindow::listsQuery = QStringLiteral(
    "SELECT Nmb,Material,X,Y,Cnt,'' AS DR,Left,Rigth,Top,Bottom,Description FROM Lists;");
const QString MainWindow::partsQuery = QStringLiteral("SELECT * FROM Parts;");

namespace {

// Sheet table columns.
enum { MaterialColumn = 1, XColumn = 2, YColumn = 3, CountColumn = 4, TrimColumn = 5, RotateColumn = 5,
       LeftColumn = 6 };

QIcon mainIcon(const QString &file)
{
    return file.isEmpty() ? QIcon() : QIcon(QStringLiteral(":/main/Resurs/") + file);
}

QFrame *verticalLine(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// One INSERT of a table row; every value an SQL string literal.
QString insertStatement(const QString &table, const QString &columns, const MyModel *model, int row,
                        const QList<int> &modelColumns)
{
    QStringList values;
    for (int column : modelColumns)
        values << cutting::sqlLiteral(model->index(row, column).data(Qt::DisplayRole).toString());
    return QStringLiteral("INSERT INTO %1(%2) VALUES(%3);").arg(table, columns, values.join(QLatin1Char(',')));
}

// The rows of a table as the close would write them, for telling whether they changed.
QByteArray jobDigest(const QStringList &statements)
{
    return brv::contentDigest(statements.join(QLatin1Char('\n')).toUtf8());
}

} // namespace

MainWindow::MainWindow(const QStringList &arguments, QWidget *parent) : QMainWindow(parent)
{
    Q_UNUSED(arguments)   // both callers start the program without arguments
    initCuttingResources();
    cutting::setBatchRunner([](const QStringList &statements, const QString &connection) {
        return brv::execSqlBatch(statements, connection);
    });
    CuttingDelegate::setTexturePathResolver([](const QString &file) { return cutting::texturePath(file); });
    // Refusals met while reading (at start, in a run, while a table paints) are said once,
    // out of the paint that met them.
    cutting::setRefusalListener([this] {
        if (refusalsQueued)
            return;
        refusalsQueued = true;
        QTimer::singleShot(0, this, &MainWindow::sayRefusals);
    });
    CuttingDelegate::setPictureRefusalHandler([](const QString &file, const QString &problem) {
        cutting::noteRefusal(brv::pictureRefusal(file, problem));
    });

    buildForm();
    const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
    move(desktop.width() / 2 - 485, desktop.height() / 2 - 300);
    // The sheet and part tables open with their columns side by side, names whole.
    brv::fitWindowWhenShown(this);

    sheetsView = new SheetsView;
    sheetsView->setObjectName(QStringLiteral("sheetsView"));
    piecesView = new PiecesView;
    piecesView->setObjectName(QStringLiteral("piecesView"));
    findChild<QVBoxLayout *>(QStringLiteral("cutLayout"))->addWidget(sheetsView, 0);
    findChild<QVBoxLayout *>(QStringLiteral("uncutLayout"))->addWidget(piecesView, 1);
    specSplitter->setSizes({200, 350});
    cutSplitter->setSizes({500, 150});

    // A working database that cannot serve is left as it is and said so once: the program
    // then works on an empty database in memory, and a read-only one is only read.
    const QString path = cutting::WorkDatabase::defaultPath();
    QString error;
    if (!cutting::WorkDatabase::start(path, &error)) {
        QMessageBox::warning(this, QStringLiteral("Ошибка"),
                             QStringLiteral("Рабочая база данных %1 не открыта: %2.\n\nПрограмма работает без неё: "
                                            "листы, детали, остатки и настройки при выходе не сохранятся.")
                                 .arg(path, error));
    } else if (cutting::WorkDatabase::readOnly()) {
        QMessageBox::warning(this, QStringLiteral("Ошибка"),
                             QStringLiteral("Рабочая база данных %1 открыта только для чтения: листы, детали, "
                                            "остатки и настройки при выходе не сохранятся.")
                                 .arg(path));
    }

    listsMaterial->setModel(cutting::materialsModel());
    partsMaterial->setModel(cutting::materialsModel());
    setupTables(cutting::workDatabaseName());
    // The two tables share the width by what their columns need, so that the window fitted
    // to them when it opens shows both whole.
    const auto needed = [](const QTableView *view) {
        return 2 * view->frameWidth() + view->verticalHeader()->sizeHint().width() + view->horizontalHeader()->length()
               + view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view) + 24;
    };
    const int lists = needed(listsView), parts = needed(partsView);
    specSplitter->setSizes({lists, parts});
    const int wanted = lists + parts + specSplitter->handleWidth() + 80;
    if (wanted > width()) {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        resize(qMin(wanted, area.width()), height());
        move(area.left() + (area.width() - width()) / 2, y());
    }
    buildMenus();
    connectAll();
    noteJobRead();
    sayRefusals();
}

void MainWindow::noteJobRead()
{
    shownLists = jobDigest(saveLists());
    shownParts = jobDigest(saveParts());
    cutting::WorkDatabase::noteRead();
}

MainWindow::~MainWindow()
{
    cutting::setRefusalListener(nullptr);
    CuttingDelegate::setPictureRefusalHandler(nullptr);
}

void MainWindow::sayRefusals()
{
    refusalsQueued = false;
    const QStringList refused = cutting::takeRefusals();
    if (!refused.isEmpty())
        QMessageBox::warning(this, QStringLiteral("Ошибка"), refused.join(QStringLiteral("\n\n")), QMessageBox::Ok);
}

// ---------------------------------------------------------------- form

QAction *MainWindow::action(const QString &name, const QString &text, const QString &icon,
                            const QKeySequence &shortcut)
{
    auto *a = new QAction(text, this);
    a->setObjectName(name);
    if (!icon.isEmpty())
        a->setIcon(icon.contains(QLatin1Char('/')) ? QIcon(icon) : mainIcon(icon));
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    actions.insert(name, a);
    return a;
}

QToolButton *MainWindow::toolButton(const QString &name, const QString &icon, const QString &toolTip,
                                    QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    if (!icon.isEmpty())
        button->setIcon(mainIcon(icon));
    button->setIconSize(QSize(20, 20));
    button->setToolTip(toolTip);
    return button;
}

void MainWindow::buildForm()
{
    setObjectName(QStringLiteral("MainWindow"));
    resize(1036, 600);
    setWindowIcon(mainIcon(QStringLiteral("m_window.png")));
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
        action(QStringLiteral("action%1Lists").arg(QLatin1String(t.suffix)), QString::fromUtf8(t.lists), icon);
        action(QStringLiteral("action%1Parts").arg(QLatin1String(t.suffix)), QString::fromUtf8(t.parts), icon);
    }

    QMenu *fileMenu = menuBar()->addMenu(QStringLiteral("Файл"));
    fileMenu->setObjectName(QStringLiteral("failmenu"));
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
    tabWidget->setCurrentIndex(0);
    setCentralWidget(tabWidget);

    connect(m_Quit, &QAction::triggered, this, &QWidget::close);
    connect(scaleSpin, QOverload<int>::of(&QSpinBox::valueChanged), scaleSlider, &QSlider::setValue);
}

QWidget *MainWindow::buildListsTab()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("listsTab"));
    auto *layout = new QVBoxLayout(page);

    auto *top = new QHBoxLayout;
    auto push = [page, top](const QString &name, const QString &text, const QString &icon) {
        auto *button = new QPushButton(mainIcon(icon), text, page);
        button->setObjectName(name);
        button->setIconSize(QSize(20, 20));
        top->addWidget(button);
        return button;
    };
    startCut = push(QStringLiteral("startCut"), QStringLiteral("Выполнить раскрой"), QStringLiteral("start-cutting.png"));
    push(QStringLiteral("saveSpec"), QStringLiteral("Сохранить спецификацию"), QStringLiteral("document-save.png"));
    push(QStringLiteral("openSpec"), QStringLiteral("Открыть спецификацию"), QStringLiteral("document-open.png"));
    push(QStringLiteral("addSpec"), QStringLiteral("Добавить спецификацию"), QStringLiteral("document-add.png"));
    top->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    QToolButton *square = toolButton(QStringLiteral("getSquare"), QString(), QStringLiteral("Суммы площадей"), page);
    square->setText(QStringLiteral("Σ"));
    QToolButton *perimeter = toolButton(QStringLiteral("getPerimeter"), QString(), QStringLiteral("Периметры деталей"), page);
    perimeter->setText(QStringLiteral("P"));
    top->addWidget(square);
    top->addWidget(perimeter);
    layout->addLayout(top);

    specSplitter = new QSplitter(Qt::Horizontal, page);
    specSplitter->setObjectName(QStringLiteral("SpecSplitter"));
    auto tableBox = [this](const QString &name, const QString &title, QToolButton *&baseFunc, const QString &baseTip,
                           QComboBox *&combo, const QString &comboTip, QToolButton *extra, QTableView *&view,
                           const QString &viewName) {
        auto *box = new QGroupBox(title, specSplitter);
        box->setObjectName(name);
        auto *boxLayout = new QVBoxLayout(box);
        auto *row = new QHBoxLayout;
        baseFunc = toolButton(name == QLatin1String("listsBox") ? QStringLiteral("listsBaseFunc") : QStringLiteral("partsBaseFunc"),
                              QStringLiteral("tablebase.png"), baseTip, box);
        baseFunc->setPopupMode(QToolButton::MenuButtonPopup);
        combo = new QComboBox(box);
        combo->setObjectName(name == QLatin1String("listsBox") ? QStringLiteral("listsMaterial") : QStringLiteral("partsMaterial"));
        rowedit::fitMaterialChoice(combo);
        combo->setToolTip(comboTip);
        extra->setParent(box);
        row->addWidget(baseFunc);
        row->addWidget(combo);
        row->addWidget(extra);
        row->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
        boxLayout->addLayout(row);
        view = new QTableView(box);
        view->setObjectName(viewName);
        applyTableLook(view);
        view->horizontalHeader()->setStretchLastSection(true);
        boxLayout->addWidget(view);
        specSplitter->addWidget(box);
    };
    editCut = toolButton(QStringLiteral("editCut"), QStringLiteral("editcut.png"),
                         QStringLiteral("Задайте отступы для выделенных листов"), page);
    editRotate = toolButton(QStringLiteral("editRotate"), QString(),
                            QStringLiteral("Задайте вращение для выделенных деталей"), page);
    QIcon rotateIcon;
    rotateIcon.addFile(QStringLiteral(":/main/Resurs/rotate.png"), QSize(), QIcon::Normal, QIcon::On);
    rotateIcon.addFile(QStringLiteral(":/main/Resurs/norotate.png"), QSize(), QIcon::Normal, QIcon::Off);
    editRotate->setIcon(rotateIcon);
    editRotate->setCheckable(true);
    editRotate->setChecked(true);
    tableBox(QStringLiteral("listsBox"), QStringLiteral("Таблица листов"), listsBaseFunc,
             QStringLiteral("Правка таблицы листов"), listsMaterial, QStringLiteral("Задайте материал для выделенных листов"),
             editCut, listsView, QStringLiteral("listsView"));
    tableBox(QStringLiteral("detsBox"), QStringLiteral("Таблица деталей"), partsBaseFunc,
             QStringLiteral("Правка таблицы деталей"), partsMaterial, QStringLiteral("Задайте материал для выделенных деталей"),
             editRotate, partsView, QStringLiteral("partsView"));
    layout->addWidget(specSplitter, 1);

    auto *bottom = new QHBoxLayout;
    progressBar = new QProgressBar(page);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setValue(0);
    bottom->addWidget(progressBar);
    layout->addLayout(bottom);
    return page;
}

QWidget *MainWindow::buildCuttingTab()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("cuttingTab"));
    auto *layout = new QVBoxLayout(page);
    auto *top = new QHBoxLayout;
    remakeCut = toolButton(QStringLiteral("remakeCut"), QStringLiteral("start-cutting.png"), QStringLiteral("Пилить заново"), page);
    top->addWidget(remakeCut);
    top->addWidget(verticalLine(page));
    auto *label = new QLabel(QStringLiteral("Масштаб (%):"), page);
    label->setObjectName(QStringLiteral("mlab"));
    top->addWidget(label);
    scaleSlider = new QSlider(Qt::Horizontal, page);
    scaleSlider->setObjectName(QStringLiteral("scaleSlider"));
    scaleSlider->setRange(15, 400);
    scaleSlider->setSingleStep(5);
    scaleSlider->setPageStep(15);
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
    top->addWidget(verticalLine(page));
    reportButton = toolButton(QStringLiteral("reportButton"), QStringLiteral("basicproperties.png"),
                              QStringLiteral("Отчет по раскрою"), page);
    printButton = toolButton(QStringLiteral("printButton"), QStringLiteral("print-preview.png"),
                             QStringLiteral("Печать результатов раскроя"), page);
    printButton->setPopupMode(QToolButton::MenuButtonPopup);
    top->addWidget(reportButton);
    top->addWidget(printButton);
    top->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto textButton = [this, page, top](const QString &name, const QString &text, const QString &tip, bool checkable) {
        QToolButton *button = toolButton(name, QString(), tip, page);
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
    cutSplitter->addWidget(upper);
    cutSplitter->addWidget(lower);
    layout->addWidget(cutSplitter, 1);
    return page;
}

void MainWindow::setTableMenu(QToolButton *button, QTableView *view, const QList<QAction *> &entries)
{
    auto *menu = new QMenu(button);
    menu->addActions(entries);
    button->setMenu(menu);
    view->verticalHeader()->addActions(entries);
    view->verticalHeader()->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void MainWindow::buildMenus()
{
    auto *separator = new QAction(this);
    separator->setSeparator(true);
    auto entries = [this, separator](const QString &table) {
        QList<QAction *> list;
        for (const char *suffix : {"SelectAll", "UnSelect", "", "Copy", "Insert", "Cut", "Delete"}) {
            if (!*suffix)
                list << separator;
            else
                list << actions.value(QStringLiteral("action%1%2").arg(QLatin1String(suffix), table));
        }
        return list;
    };
    setTableMenu(listsBaseFunc, listsView, entries(QStringLiteral("Lists")));
    setTableMenu(partsBaseFunc, partsView, entries(QStringLiteral("Parts")));

    onePagePerSheetAction = new QAction(QStringLiteral("1 страница на листе"), this);
    onePagePerSheetAction->setCheckable(true);
    onePagePerSheetAction->setChecked(true);
    twoPagesPerSheetAction = new QAction(QStringLiteral("2 страницы на листе"), this);
    twoPagesPerSheetAction->setCheckable(true);
    auto *printMenu = new QMenu(printButton);
    printMenu->addAction(onePagePerSheetAction);
    printMenu->addAction(twoPagesPerSheetAction);
    printButton->setMenu(printMenu);
}

void MainWindow::connectAll()
{
    auto on = [this](const char *name) { return actions.value(QLatin1String(name)); };
    connect(on("actionSelectAllLists"), &QAction::triggered, listsView, &QAbstractItemView::selectAll);
    connect(on("actionUnSelectLists"), &QAction::triggered, listsView, &QAbstractItemView::clearSelection);
    connect(on("actionCopyLists"), &QAction::triggered, this, &MainWindow::copyLists);
    connect(on("actionInsertLists"), &QAction::triggered, this, &MainWindow::insertLists);
    connect(on("actionCutLists"), &QAction::triggered, this, &MainWindow::cutLists);
    connect(on("actionDeleteLists"), &QAction::triggered, this, &MainWindow::deleteLists);
    connect(on("actionSelectAllParts"), &QAction::triggered, partsView, &QAbstractItemView::selectAll);
    connect(on("actionUnSelectParts"), &QAction::triggered, partsView, &QAbstractItemView::clearSelection);
    connect(on("actionCopyParts"), &QAction::triggered, this, &MainWindow::copyParts);
    connect(on("actionInsertParts"), &QAction::triggered, this, &MainWindow::insertParts);
    connect(on("actionCutParts"), &QAction::triggered, this, &MainWindow::cutParts);
    connect(on("actionDeleteParts"), &QAction::triggered, this, &MainWindow::deleteParts);
    connect(listsMaterial, QOverload<int>::of(&QComboBox::activated), this, &MainWindow::changeListMaterials);
    connect(partsMaterial, QOverload<int>::of(&QComboBox::activated), this, &MainWindow::changePartMaterials);
    connect(editCut, &QToolButton::clicked, this, &MainWindow::changeCutOfLists);
    connect(editRotate, &QToolButton::clicked, this, &MainWindow::changeRotateOfParts);
    connect(reportButton, &QToolButton::clicked, this, &MainWindow::printReport);
    connect(scaleSlider, &QSlider::valueChanged, this, &MainWindow::scalyBySlider);
    connect(printButton, &QToolButton::clicked, this, &MainWindow::printCuttingByDefAction);
    connect(showRects, &QToolButton::clicked, this, &MainWindow::displayRects);
    connect(sendtocut, &QToolButton::clicked, this, &MainWindow::senttocut);
    connect(onePagePerSheetAction, &QAction::triggered, this, &MainWindow::printCuttingOne);
    connect(twoPagesPerSheetAction, &QAction::triggered, this, &MainWindow::printCuttingTwo);
    connect(listsView, &QTableView::clicked, this, &MainWindow::clickedAtListsAct);
    connect(listsDelegate, &CuttingDelegate::valueChanged, this, &MainWindow::nowEditedList);
    connect(partsDelegate, &CuttingDelegate::valueChanged, this, &MainWindow::nowEditedParts);
    connect(startCut, &QPushButton::clicked, this, &MainWindow::startCutting);
    connect(remakeCut, &QToolButton::clicked, this, &MainWindow::startCutting);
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
    connect(tabWidget, &QTabWidget::currentChanged, this, &MainWindow::initTabs);
}

// ---------------------------------------------------------------- tables

void MainWindow::setupTables(const QString &connection)
{
    const QFontMetrics fm(font());
    const int w5 = fm.width(QStringLiteral("99999")) + 10;
    const int w3 = fm.width(QStringLiteral("999")) + 10;
    const QSqlDatabase db = QSqlDatabase::database(connection, false);

    auto build = [&](MyModel *&model, CuttingDelegate *&delegate, QTableView *view, const QString &sql,
                     const QString &keySql, const QHash<int, QString> &headers, CuttingDelegate::CellKind lastKind) {
        model = new MyModel(this);
        model->setQuery(sql, db);
        model->loadNextId(keySql, db);
        for (auto it = headers.cbegin(); it != headers.cend(); ++it)
            model->setHeaderData(it.key(), Qt::Horizontal, it.value(), Qt::EditRole);
        model->columnAlignment.insert(XColumn, 1);
        model->columnAlignment.insert(YColumn, 1);
        model->columnAlignment.insert(CountColumn, 2);
        model->columnWidths.insert(MaterialColumn, CuttingDelegate::listColumnWidth(cutting::materialsModel(), fm));
        model->columnWidths.insert(XColumn, w5);
        model->columnWidths.insert(YColumn, w5);
        model->columnWidths.insert(CountColumn, w3);
        model->columnWidths.insert(5, 25);
        delegate = new CuttingDelegate(model);
        delegate->columnKinds.insert(MaterialColumn, CuttingDelegate::ListCell);
        for (int column : {XColumn, YColumn, CountColumn})
            delegate->columnKinds.insert(column, CuttingDelegate::IntegerCell);
        delegate->columnMaximum.insert(XColumn, cutting::kMaxCellSize);
        delegate->columnMaximum.insert(YColumn, cutting::kMaxCellSize);
        delegate->columnMaximum.insert(CountColumn, cutting::kMaxRowCount);
        delegate->columnsAboveZero = {XColumn, YColumn};
        delegate->columnKinds.insert(5, lastKind);
        delegate->setColumnModel(MaterialColumn, cutting::materialsModel());
        view->setItemDelegate(delegate);
    };
    build(listsModel, listsDelegate, listsView, listsQuery, QStringLiteral("SELECT MAX(Nmb)+1 FROM Lists;"),
          {{MaterialColumn, QStringLiteral("Материал")}, {CountColumn, QStringLiteral("Кол-во")},
           {TrimColumn, QStringLiteral("Подрез")}, {10, QStringLiteral("Описание")}},
          CuttingDelegate::TrimCell);
    listsModel->columnSet.insert(TrimColumn);
    for (int i = 0; i < 4; ++i)
        listsDelegate->columnMaximum.insert(LeftColumn + i, cutting::kMaxCellSize);   // as in the trim dialog
    appendListRow();
    listsView->setModel(listsModel);
    for (int column : {0, 6, 7, 8, 9})
        listsView->hideColumn(column);
    brv::fitColumnsToContents(listsView);

    build(partsModel, partsDelegate, partsView, partsQuery, QStringLiteral("SELECT MAX(Nmb)+1 FROM Parts;"),
          {{MaterialColumn, QStringLiteral("Материал")}, {XColumn, QStringLiteral("X")}, {YColumn, QStringLiteral("Y")},
           {CountColumn, QStringLiteral("Кол-во")}, {RotateColumn, QStringLiteral("Вращение")},
           {6, QStringLiteral("Описание")}},
          CuttingDelegate::RotateCell);
    appendPartRow();
    partsView->setModel(partsModel);
    partsView->hideColumn(0);
    brv::fitColumnsToContents(partsView);
}

void MainWindow::appendListRow()
{
    rowedit::appendTrailingRow(listsModel, listsMaterial, MaterialColumn);
}

void MainWindow::appendPartRow()
{
    rowedit::appendTrailingRow(partsModel, partsMaterial, MaterialColumn);
    const int n = partsModel->rowCount();
    const int rotate = n == 1 ? 0 : cutting::CuttingEngine::cellNumber(partsModel->index(n - 2, RotateColumn).data(Qt::DisplayRole));
    partsModel->setData(partsModel->index(n - 1, RotateColumn), rotate, Qt::EditRole);
}

void MainWindow::closeCellEditors()
{
    for (QTableView *view : {listsView, partsView}) {
        QWidget *editor = view->indexWidget(view->currentIndex());
        if (!editor)
            continue;
        QAbstractItemDelegate *delegate = view->itemDelegate();
        emit delegate->commitData(editor);
        emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void MainWindow::nowEditedList(const QString &text)
{
    rowedit::trailingRowEdit(listsView, listsModel, text, {XColumn, YColumn, CountColumn}, [this] { appendListRow(); });
}

void MainWindow::nowEditedParts(const QString &text)
{
    rowedit::trailingRowEdit(partsView, partsModel, text, {XColumn, YColumn, CountColumn}, [this] { appendPartRow(); });
}

void MainWindow::copyLists()
{
    rowedit::copyRows(this, listsView, listsModel, QStringLiteral("Нет выделенных листов для копирования."));
}

void MainWindow::copyParts()
{
    rowedit::copyRows(this, partsView, partsModel, QStringLiteral("Нет выделенных деталей для копирования."));
}

void MainWindow::cutLists()
{
    rowedit::cutRows(this, listsView, listsModel, QStringLiteral("Нет выделенных листов для вырезания."));
}

void MainWindow::cutParts()
{
    rowedit::cutRows(this, partsView, partsModel, QStringLiteral("Нет выделенных деталей для вырезания."));
}

void MainWindow::insertLists()
{
    rowedit::pasteRows(this, listsModel, listsDelegate, [this] { appendListRow(); });
}

void MainWindow::insertParts()
{
    rowedit::pasteRows(this, partsModel, partsDelegate, [this] { appendPartRow(); });
}

void MainWindow::deleteLists()
{
    rowedit::deleteRows(this, listsView, listsModel, QStringLiteral("Действительно хотите удалить выделенные листы?"),
                        QStringLiteral("Нет выделенных листов для удаления."));
}

void MainWindow::deleteParts()
{
    rowedit::deleteRows(this, partsView, partsModel, QStringLiteral("Действительно хотите удалить выделенные детали?"),
                        QStringLiteral("Нет выделенных деталей для удаления."));
}

void MainWindow::changeListMaterials(const int &material)
{
    rowedit::setColumnOfSelected(this, listsView, listsModel, MaterialColumn, material,
                                 QStringLiteral("Нет выделенных листов для изменения материала."));
}

void MainWindow::changePartMaterials(const int &material)
{
    rowedit::setColumnOfSelected(this, partsView, partsModel, MaterialColumn, material,
                                 QStringLiteral("Нет выделенных деталей для изменения материала."));
}

void MainWindow::changeRotateOfParts(const bool &rotate)
{
    rowedit::setColumnOfSelected(this, partsView, partsModel, RotateColumn, rotate ? 1 : 0,
                                 QStringLiteral("Нет выделенных деталей для изменения вращения."));
}

void MainWindow::changeCutOfLists()
{
    rowedit::changeTrimsOfSelected(this, listsView, listsModel, TrimColumn, LeftColumn);
}

void MainWindow::clickedAtListsAct(const QModelIndex &index)
{
    if (index.column() == TrimColumn)
        rowedit::changeTrimsOfRow(listsView, listsModel, index.row(), TrimColumn, LeftColumn);
}

void MainWindow::materialRemoved(int removed)
{
    // The stored rows are renumbered alike when the library is written: tables the user had
    // not changed stay unchanged for the close.
    const bool listsAsRead = jobDigest(saveLists()) == shownLists;
    const bool partsAsRead = jobDigest(saveParts()) == shownParts;
    rowedit::remapMaterials(listsModel, MaterialColumn, removed);
    rowedit::remapMaterials(partsModel, MaterialColumn, removed);
    if (listsAsRead)
        shownLists = jobDigest(saveLists());
    if (partsAsRead)
        shownParts = jobDigest(saveParts());
    listsView->viewport()->update();
    partsView->viewport()->update();
    if (stockTabCreated)
        stockTab->materialRemoved(removed);
    sheetsView->materialRemoved(removed);
    piecesView->materialRemoved(removed);
}

// ---------------------------------------------------------------- statements

QStringList MainWindow::saveLists()
{
    QStringList list{QStringLiteral("DELETE FROM Lists;")};
    for (int row = 0; row < listsModel->rowCount() - 1; ++row)
        list << insertStatement(QStringLiteral("Lists"),
                                QStringLiteral("Material,X,Y,Cnt,Left,Rigth,Top,Bottom,Description"), listsModel, row,
                                {1, 2, 3, 4, 6, 7, 8, 9, 10});
    return list;
}

QStringList MainWindow::saveParts()
{
    QStringList list{QStringLiteral("DELETE FROM Parts;")};
    for (int row = 0; row < partsModel->rowCount() - 1; ++row)
        list << insertStatement(QStringLiteral("Parts"), QStringLiteral("Material,X,Y,Cnt,Rotate,Description"),
                                partsModel, row, {1, 2, 3, 4, 5, 6});
    return list;
}

QStringList MainWindow::saveSpecList()
{
    closeCellEditors();
    return saveLists() + saveParts();
}

// ---------------------------------------------------------------- tabs and close

void MainWindow::initTabs(const int &index)
{
    if (settingsTabCreated) {
        const QStringList pending = settingsTab->pendingStatements();
        // A failed batch stored nothing and has said why: the library keeps its edits and
        // the next change of tab (or the close) tries again.
        if (!pending.isEmpty() && cutting::runBatch(pending, cutting::workDatabaseName())) {
            // A removed material renumbered the stored sheets and parts: by this program's hand.
            cutting::WorkDatabase::noteTablesRead();
            cutting::rebuildTextureCache();
            settingsTab->reloadMaterials();
            cutting::loadMaterials();
            libraryChanged();
        }
    }
    if (index == 2 && !stockTabCreated) {
        stockTab = new TabRests;
        partsTab->layout()->addWidget(stockTab);
        stockTabCreated = true;
    } else if (index >= 3 && !settingsTabCreated) {
        settingsTab = new TabSettings;
        connect(settingsTab, &TabSettings::materialRemoved, this, &MainWindow::materialRemoved);
        settingTab->layout()->addWidget(settingsTab);
        settingsTabCreated = true;
    }
}

void MainWindow::libraryChanged()
{
    // A renamed or new material may be wider than the column was.
    const int width = CuttingDelegate::listColumnWidth(cutting::materialsModel(), QFontMetrics(font()));
    for (QTableView *view : {listsView, partsView}) {
        if (auto *model = qobject_cast<MyModel *>(view->model())) {
            model->columnWidths.insert(MaterialColumn, width);
            view->resizeColumnToContents(MaterialColumn);
        }
    }
    listsView->viewport()->update();
    partsView->viewport()->update();
    sheetsView->refreshMaterialLook();
    piecesView->refreshMaterialLook();
    if (stockTabCreated)
        stockTab->reloadMaterialList();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Closing while a run goes on stops the run; the window closes at the next request.
    if (cuttingRuns) {
        if (runCancel)
            *runCancel = true;
        event->ignore();
        return;
    }
    closeCellEditors();
    const QString specFile = cutting::specFileName();
    if (!specFile.isNull() && (listsModel->hasChanges(false) || partsModel->hasChanges(false))) {
        const auto answer = QMessageBox::question(this, QStringLiteral("Текущий раскрой"),
                                                  QStringLiteral("Сохранить изменения текущего раскроя?"),
                                                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel) {
            event->ignore();
            return;
        }
        // A save that failed or was not made over another program's file has said why; the
        // window stays open with every edit.
        if (answer == QMessageBox::Save && !writeSpec()) {
            event->ignore();
            return;
        }
    }
    // A working database that could not be opened was reported at start; there is
    // nothing to write into, and refusing to close would leave no way out. One that can
    // only be read is not written either: the user chooses to stay (and save the job into
    // a specification file) or to leave.
    const bool readOnly = cutting::WorkDatabase::readOnly();
    if (readOnly || cutting::WorkDatabase::inMemory()
        || !QSqlDatabase::database(cutting::workDatabaseName(), false).isOpen()) {
        if (readOnly && !askLeaveUnsaved()) {
            event->ignore();
            return;
        }
        cutting::WorkDatabase::removeConnection(cutting::workDatabaseName());
        if (!specFile.isNull())
            brv::removeConnection(specFile);
        event->accept();
        return;
    }
    // Only what this window changed: a table whose rows are still those it read is not
    // written, and what another program wrote since it was read is not undone unasked.
    cutting::WorkDatabase::Close job;
    job.stock = stockTabCreated ? stockTab->pendingStatements() : QStringList();
    job.settingsOpened = settingsTabCreated;
    job.materials = settingsTabCreated ? settingsTab->pendingStatements() : QStringList();
    const QStringList lists = saveLists();
    const QStringList parts = saveParts();
    if (jobDigest(lists) != shownLists)
        job.lists = lists;
    if (jobDigest(parts) != shownParts)
        job.parts = parts;
    // "Отмена" keeps the window open with every edit. A failed batch stores nothing (its box
    // has said which statement failed and why): the user chooses to stay with every edit and
    // try again, or to leave without saving; a working database that cannot be written (a
    // read-only file) must not keep the program open.
    switch (cutting::WorkDatabase::finish(job, this)) {
    case brv::SaveOutcome::Cancelled:
        event->ignore();
        return;
    case brv::SaveOutcome::Failed:
        if (!askLeaveUnsaved()) {
            event->ignore();
            return;
        }
        cutting::WorkDatabase::removeConnection(cutting::workDatabaseName());
        break;
    case brv::SaveOutcome::Saved:
    case brv::SaveOutcome::TookOthers:
        break;
    }
    if (!specFile.isNull())
        brv::removeConnection(specFile);
    event->accept();
}

bool MainWindow::askLeaveUnsaved()
{
    const auto answer = QMessageBox::question(
        this, QStringLiteral("Выход"),
        QStringLiteral("Не удалось записать листы, детали, остатки и настройки в рабочую базу данных:\n%1\n\n"
                       "Выйти без сохранения? Изменения будут потеряны.")
            .arg(cutting::workDatabaseName()),
        QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Cancel);
    return answer == QMessageBox::Discard;
}

// ---------------------------------------------------------------- cutting run and diagrams

void MainWindow::startCutting()
{
    if (cuttingRuns)
        return;   // a shortcut pressed while a run goes on
    closeCellEditors();
    QVector<cutting::SheetRow> sheetRows;
    QVector<cutting::PartRow> partRows;
    cutting::CuttingEngine::readJob(*listsModel, *partsModel, sheetRows, partRows);
    // A job beyond what a run can hold is refused before anything is made for it.
    const QString tooLarge = cutting::CuttingEngine::jobProblem(sheetRows, partRows);
    if (!tooLarge.isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("Раскрой"), tooLarge, QMessageBox::Ok);
        return;
    }

    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    progressBar->setValue(0);
    cutting::CuttingEngine engine;   // the settings as they are now
    cutting::CuttingResult result;
    const RunEnd end = runEngine(engine, sheetRows, partRows, result);
    if (end != RunEnd::Done) {
        QGuiApplication::restoreOverrideCursor();
        progressBar->setValue(0);
        // A cancelled run leaves everything as it was; the user asked for it.
        if (end == RunEnd::NoParts)
            QMessageBox::information(this, QStringLiteral("Информация"), cutting::CuttingEngine::notEnoughDataMessage(),
                                     QMessageBox::Ok);
        else if (end == RunEnd::OutOfMemory)
            QMessageBox::warning(this, QStringLiteral("Раскрой"),
                                 QStringLiteral("Не хватило памяти для раскроя. Разделите задание на несколько раскроев."),
                                 QMessageBox::Ok);
        return;
    }
    progressBar->setValue(95);
    // The result names rows by their position now; the keys keep it with its rows when the
    // tables are edited later.
    runSheetKeys = rowKeys(listsModel);
    runPartKeys = rowKeys(partsModel);
    sheetsView->clear();
    piecesView->clear();
    sheetsView->showResults(result, progressBar);
    if (showRects->isChecked())
        sheetsView->showFreeAreas(true);
    const QList<cutting::PieceRecord> unplaced = cutting::unplacedPieces(result);
    if (!unplaced.isEmpty())
        piecesView->showUnplaced(unplaced);
    progressBar->setValue(100);
    if (tabWidget->currentIndex() != 1) {
        tabWidget->setCurrentIndex(1);
        for (QGraphicsView *view : {static_cast<QGraphicsView *>(sheetsView), static_cast<QGraphicsView *>(piecesView)}) {
            view->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
            view->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
        }
    }
    QGuiApplication::restoreOverrideCursor();
    sayRefusals();   // pictures the diagrams could not read
}

// The nesting runs on a thread of its own while the window goes on drawing itself; a run that
// lasts shows its progress in a dialog whose "Отмена" stops it. The window's commands wait
// until the run ends.
MainWindow::RunEnd MainWindow::runEngine(cutting::CuttingEngine &engine, const QVector<cutting::SheetRow> &sheetRows,
                                         const QVector<cutting::PartRow> &partRows, cutting::CuttingResult &result)
{
    std::atomic<bool> cancel(false);
    engine.setCancelFlag(&cancel);
    QProgressBar *bar = progressBar;
    engine.setProgressCallback([bar](int value) {
        QMetaObject::invokeMethod(bar, [bar, value] { bar->setValue(value); }, Qt::QueuedConnection);
    });

    QProgressDialog dialog(QStringLiteral("Выполняется раскрой..."), QStringLiteral("Отмена"), 0, 100, this);
    dialog.setObjectName(QStringLiteral("cuttingProgress"));
    dialog.setWindowTitle(QStringLiteral("Раскрой"));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setMinimumDuration(700);   // a short run shows no dialog
    connect(progressBar, &QProgressBar::valueChanged, &dialog, &QProgressDialog::setValue);
    connect(&dialog, &QProgressDialog::canceled, &dialog, [&cancel] { cancel = true; });

    cuttingRuns = true;
    runCancel = &cancel;
    QList<QAction *> enabled;
    for (QAction *a : qAsConst(actions))
        if (a->isEnabled()) {
            enabled << a;
            a->setEnabled(false);
        }
    tabWidget->setEnabled(false);

    QEventLoop loop;
    bool ran = false;
    bool outOfMemory = false;
    std::thread worker([&] {
        try {
            ran = engine.run(sheetRows, partRows, result);
        } catch (const std::bad_alloc &) {
            outOfMemory = true;
        }
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    // Progress values still queued belong to this run: they land before the bar is set anew.
    QCoreApplication::sendPostedEvents(bar, QEvent::MetaCall);

    tabWidget->setEnabled(true);
    for (QAction *a : qAsConst(enabled))
        a->setEnabled(true);
    cuttingRuns = false;
    runCancel = nullptr;
    dialog.hide();
    if (outOfMemory)
        return RunEnd::OutOfMemory;
    if (engine.cancelled())
        return RunEnd::Cancelled;
    return ran ? RunEnd::Done : RunEnd::NoParts;
}

void MainWindow::clearDiagrams()
{
    sheetsView->clear();
    piecesView->clear();
    runSheetKeys.clear();
    runPartKeys.clear();
    progressBar->setValue(0);
}

void MainWindow::displayRects(const bool &show)
{
    sheetsView->showFreeAreas(show);
}

void MainWindow::scalyBySlider(const int &value)
{
    scaleSpin->setValue(value);
    sheetsView->setZoomPercent(value);
    piecesView->setZoomPercent(value);
}

// ---------------------------------------------------------------- small slots

void MainWindow::help()
{
    // Said with the reason when it does not start or ends in failure at once.
    brv::startOwnProgram(brv::siblingProgram(QStringLiteral("BrvHelp")), {}, this,
                         QStringLiteral("Не удалось запустить справочную систему Ворпель."),
                         [this](const QString &text) { QMessageBox::warning(this, QStringLiteral("Ошибка"), text, QMessageBox::Ok); });
}

// The sums add the rows as the tables hold them: a value beyond its column (a count past 32
// bits) would be added as nothing, so such rows are named instead of summed.
bool MainWindow::rowsSummable(const QString &title, bool withSheets)
{
    QVector<cutting::SheetRow> sheetRows;
    QVector<cutting::PartRow> partRows;
    cutting::CuttingEngine::readJob(*listsModel, *partsModel, sheetRows, partRows);
    if (!withSheets)
        sheetRows.clear();
    int rows = 0;
    const QString wrong = cutting::CuttingEngine::rowsProblem(sheetRows, partRows, &rows);
    if (rows == 0)
        return true;
    QMessageBox::warning(this, title,
                         QStringLiteral("Суммы не подсчитаны: %1.\n%2 и повторите подсчет.")
                             .arg(wrong, cutting::CuttingEngine::mendRowsAdvice(rows)),
                         QMessageBox::Ok);
    return false;
}

void MainWindow::getSquare()
{
    closeCellEditors();
    if (rowsSummable(QStringLiteral("Суммы площадей"), true))
        (new SquareDialog(listsModel, partsModel))->exec();
}

void MainWindow::getPerimeter()
{
    closeCellEditors();
    if (rowsSummable(QStringLiteral("Периметры деталей"), false))
        (new PerimDialog(partsModel))->exec();
}

// Every print command refuses alike without a printer.
bool MainWindow::printerFound(const QPrinter &printer)
{
    if (printer.isValid())
        return true;
    QMessageBox::warning(this, QStringLiteral("Не найден принтер"),
                         QStringLiteral("В Вашей системе нет ни одного установленного принтера.\n"
                                        "Проведите настройку печатающего устройства\n"
                                        "(можно без перезапуска модуля раскроя)\n"
                                        "и попробуйте снова."),
                         QMessageBox::Ok);
    return false;
}

void MainWindow::printReport()
{
    QPrinter printer(QPrinter::ScreenResolution);
    if (!printerFound(printer))
        return;
    if (sheetsView->isEmpty() && piecesView->isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("Нет данных для распечатки"),
                             QStringLiteral("В сцене раскроя нет ни одного листа материала,\n"
                                            "а также нет ни одной неразмещенной детали. \n"
                                            "Возможно Вы не выполнили раскрой.\n\n"
                                            "Нажмите кнопку \"Выполнить раскрой\" и попробуйте снова распечатать."),
                             QMessageBox::Ok);
        return;
    }
    RReport report(sheetsView, piecesView, listsModel, partsModel, runSheetKeys, runPartKeys);
    report.showPreview();
}

QStringList MainWindow::rowKeys(const MyModel *model)
{
    QStringList keys;
    for (int row = 0; row < model->rowCount() - 1; ++row)
        keys << model->index(row, 0).data(Qt::EditRole).toString();
    return keys;
}

void MainWindow::about()
{
    (new AboutDialog)->exec();
}

void MainWindow::senttocut()
{
    if (sheetsView->isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("Нет данных для отправки на ЧПУ"),
                             QStringLiteral("В сцене раскроя нет ни одного листа материала.\nВозможно Вы не выполнили раскрой.\n\n"
                                            "Нажмите кнопку \"Выполнить раскрой\" и попробуйте снова отправить данные."),
                             QMessageBox::Ok);
        return;
    }
    (new CutDialog)->exec();
}

void MainWindow::printCuttingByDefAction()
{
    if (onePagePerSheetAction->isChecked())
        printCuttingOne();
    else
        printCuttingTwo();
}

void MainWindow::printCuttingOne()
{
    twoPagesPerSheetAction->setChecked(false);
    onePagePerSheetAction->setChecked(true);
    printDiagrams(1);
}

void MainWindow::printCuttingTwo()
{
    onePagePerSheetAction->setChecked(false);
    twoPagesPerSheetAction->setChecked(true);
    printDiagrams(2);
}

void MainWindow::printDiagrams(char perPage)
{
    QPrinter printer(QPrinter::ScreenResolution);
    if (!printerFound(printer))
        return;
    if (sheetsView->isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("Нет данных для распечатки"),
                             QStringLiteral("В сцене раскроя нет ни одного листа материала.\n"
                                            "Возможно Вы не выполнили раскрой.\n\n"
                                            "Нажмите кнопку \"Выполнить раскрой\" и попробуйте снова распечатать."),
                             QMessageBox::Ok);
        return;
    }
    ReportCutOne report(sheetsView, listsModel, partsModel, perPage, runSheetKeys, runPartKeys);
    report.showPreview();
}

