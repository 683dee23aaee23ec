// The main window of the cutting program: its start, the tabs, the cutting run and its
// diagrams, the sums and the small commands.
#include "cutting/ui/mainwindow.h"

#include "common/appfolder.h"
#include "common/childprograms.h"
#include "common/picturefile.h"
#include "cutting/core/cuttingengine.h"
#include "cutting/core/cuttingsettings.h"
#include "cutting/core/workdatabase.h"
#include "cutting/ui/cuttingtabs.h"
#include "cutting/ui/diagramviews.h"
#include "cutting/ui/rowediting.h"
#include "cutting/ui/smalldialogs.h"
#include "cutting/ui/summarydialogs.h"
#include "database/data/connections.h"
#include "tablekit/mymodel.h"
#include "tablekit/cuttingdelegate.h"
#include "tablekit/windowfit.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMessageBox>
#include <QProgressBar>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QSqlDatabase>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

static void initCuttingResources()
{
    Q_INIT_RESOURCE(cutting_ui);
}

using namespace jobcolumns;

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

// ---------------------------------------------------------------- tables

void MainWindow::setupTables(const QString &connection)
{
    const QFontMetrics fm(font());
    const QSqlDatabase db = QSqlDatabase::database(connection, false);
    sheetTable.setup(db, fm);
    partTable.setup(db, fm);
}

void MainWindow::closeCellEditors()
{
    sheetTable.closeCellEditor();
    partTable.closeCellEditor();
}

void MainWindow::changeRotateOfParts(const bool &rotate)
{
    rowedit::setColumnOfSelected(this, partsView, partsModel, Rotate, rotate ? 1 : 0,
                                 QStringLiteral("Нет выделенных деталей для изменения вращения."));
}

void MainWindow::changeCutOfLists()
{
    rowedit::changeTrimsOfSelected(this, listsView, listsModel, Trim, Left);
}

void MainWindow::clickedAtListsAct(const QModelIndex &index)
{
    if (index.column() == Trim)
        rowedit::changeTrimsOfRow(listsView, listsModel, index.row(), Trim, Left);
}

void MainWindow::materialRemoved(int removed)
{
    // The stored rows are renumbered alike when the library is written: tables the user had
    // not changed stay unchanged for the close.
    const bool listsAsRead = jobDigest(saveLists()) == shownLists;
    const bool partsAsRead = jobDigest(saveParts()) == shownParts;
    rowedit::remapMaterials(listsModel, Material, removed);
    rowedit::remapMaterials(partsModel, Material, removed);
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

QStringList MainWindow::saveLists()
{
    return sheetTable.statements();
}

QStringList MainWindow::saveParts()
{
    return partTable.statements();
}

QStringList MainWindow::saveSpecList()
{
    closeCellEditors();
    return saveLists() + saveParts();
}

// ---------------------------------------------------------------- tabs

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
    sheetTable.fitMaterialColumn(width);
    partTable.fitMaterialColumn(width);
    listsView->viewport()->update();
    partsView->viewport()->update();
    sheetsView->refreshMaterialLook();
    piecesView->refreshMaterialLook();
    if (stockTabCreated)
        stockTab->reloadMaterialList();
}

// ---------------------------------------------------------------- cutting run and diagrams

void MainWindow::startCutting()
{
    if (engineRun.running())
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
    const EngineRun::End end =
        engineRun.run(this, progressBar, tabWidget, actions.values(), engine, sheetRows, partRows, result);
    if (end != EngineRun::End::Done) {
        QGuiApplication::restoreOverrideCursor();
        progressBar->setValue(0);
        // A cancelled run leaves everything as it was; the user asked for it.
        if (end == EngineRun::End::NoParts)
            QMessageBox::information(this, QStringLiteral("Информация"), cutting::CuttingEngine::notEnoughDataMessage(),
                                     QMessageBox::Ok);
        else if (end == EngineRun::End::OutOfMemory)
            QMessageBox::warning(this, QStringLiteral("Раскрой"),
                                 QStringLiteral("Не хватило памяти для раскроя. Разделите задание на несколько раскроев."),
                                 QMessageBox::Ok);
        return;
    }
    progressBar->setValue(95);
    // The result names rows by their position now; the keys keep it with its rows when the
    // tables are edited later.
    runSheetKeys = sheetTable.rowKeys();
    runPartKeys = partTable.rowKeys();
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
