// A fresh installation as the build ships it, used the way a new workshop starts: BrvBase
// opens without a question, a new order goes to the 3D editor, which inserts the shipped
// floor cabinet and interior door from its prototype list into a room and saves and quits,
// the order prices the cabinet through its parts, materials and formulas, and the order's
// parts nest in the cutting program on the shipped sheets, each material's parts in a cutting
// run of their own, as that material, on its own sheets. No dialog but the calculation's
// closing note may appear on the way.

#include "cutting/core/cuttingengine.h"
#include "tests/support/patience.h"
#include "cutting/core/cuttingrecords.h"
#include "cutting/core/cuttingsettings.h"
#include "cutting/core/workdatabase.h"
#include "database/app/mainwindow.h"
#include "database/app/programforms.h"
#include "database/data/connections.h"
#include "database/data/globals.h"
#include "database/data/money.h"
#include "database/data/program.h"
#include "database/orders/fcustom.h"
#include "database/orders/fcustomcut.h"
#include "database/orders/fcustomnsitems.h"
#include "database/prototypes/fprotoguide.h"
#include "database/prototypes/ftestproto.h"
#include "database/reports/tests/reportsupport.h"
#include "tests/support/owndisplay.h"
#include "tests/support/sqlitefixture.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTableView>
#include <QImage>
#include <QColor>
#include <QtTest>

#include <functional>

using brvtest::DisplayForChildren;
using brvtest::OwnDisplay;
using brvtest::SqliteFixture;
using brvtest::TestEnv;

namespace {

// Drives the modal windows of the road in the order they come: each step takes the window
// it expects (by class) and must close it; anything else that opens is recorded and closed,
// and fails the test.
class ModalRoad : public QObject
{
public:
    using Step = std::function<void(QWidget *)>;
    ModalRoad()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start(50);
    }
    void expect(const char *className, const Step &step) { m_steps.append({className, step}); }
    // A window that the current step opens before the ones expected after it.
    void expectNext(const char *className, const Step &step) { m_steps.prepend({className, step}); }
    void clear() { m_steps.clear(); }
    // A window that may show at any time and closes itself (the note shown while the
    // editor works): left alone.
    void tolerate(const char *className) { m_tolerated.append(className); }
    QStringList unexpected;
    int pending() const { return m_steps.size(); }

private:
    void poll()
    {
        // A step may open the next modal window from inside its own: that one is taken in
        // turn while the outer step waits.
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || m_handling.contains(modal))
            return;
        for (const char *className : qAsConst(m_tolerated))
            if (modal->inherits(className) || modal->objectName() == QLatin1String(className))
                return;
        m_handling.append(modal);
        if (!m_steps.isEmpty() && modal->inherits(m_steps.first().first)) {
            // Run outside this timer's own event: Qt does not fire a timer again while its
            // event is handled, and the step waits in nested event loops.
            const Step step = m_steps.takeFirst().second;
            QTimer::singleShot(0, this, [this, step, modal] {
                step(modal);
                m_handling.removeAll(modal);
            });
            return;
        }
        auto *box = qobject_cast<QMessageBox *>(modal);
        unexpected << modal->windowTitle() + QLatin1String(": ") + (box ? box->text() : QString());
        modal->close();
        m_handling.removeAll(modal);
    }

    QTimer m_timer;
    QList<QPair<const char *, Step>> m_steps;
    QList<QWidget *> m_handling;
    QList<const char *> m_tolerated;
};

// The rows of a cutting table as the program's table shows them: its columns, then the
// empty trailing row that every table of the program keeps for a new entry.
void fillTable(QStandardItemModel &model, const QString &connection, const QString &sql)
{
    QSqlQuery query(QSqlDatabase::database(connection, false));
    QVERIFY2(query.exec(sql), qPrintable(query.lastError().text()));
    const int columns = query.record().count();
    model.setColumnCount(columns);
    while (query.next()) {
        QList<QStandardItem *> row;
        for (int c = 0; c < columns; ++c)
            row << new QStandardItem(query.value(c).toString());
        model.appendRow(row);
    }
    model.appendRow(QList<QStandardItem *>{new QStandardItem});
}

// The text of a PDF in the order it was drawn, a line per printed line (pdftotext -raw).
QString rawPdfText(const QString &pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                                QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString itemsOf(const QString &orders)
{
    return SqliteFixture::rowTexts(orders, QStringLiteral("SELECT ProtoID, ItemName, Cnt FROM CustomerNSItems ORDER BY ItemSort"))
        .join(QLatin1Char(';'));
}

} // namespace

class TestFreshInstallation : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void orderFromEditorToCutting();
    void papersOfTheShippedItems();
    void prototypeTestDrawsEveryShippedPrototype_data();
    void prototypeTestDrawsEveryShippedPrototype();

private:
    void designInEditor(FCustom *form, const OwnDisplay &display);
    void designCabinetAndDoor(FCustom *form, const OwnDisplay &display, const QString &orders);
    bool designedCabinetAndDoor(FCustom *form, const OwnDisplay &display, ModalRoad &road, const QString &orders,
                                const QString &screenshot);
};

void TestFreshInstallation::cleanup()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QString &c : brv::openedConnections())
        brv::detachAllDatabases(c, false);
    brv::removeAllConnections();
}

// In the editor the order's project opens on a new room; the designer inserts the floor
// cabinet and the door from the prototype list, each dropped against a wall with a click,
// and ends with "Сохранить и выйти", ticking the first view.
void TestFreshInstallation::designInEditor(FCustom *form, const OwnDisplay &display)
{
    {
        const DisplayForChildren editorDisplay(display.name());
        QTest::mouseClick(form->runButton, Qt::LeftButton);
    }
    QVERIFY(form->editorRunning());
    QProcess *editor = form->findChild<QProcess *>();
    QVERIFY(editor);
    const qint64 pid = editor->processId();

    // A new project opens on the room dialog: its defaults make the room.
    const QString room = display.window(pid, QStringLiteral("Стены, пол, потолок"));
    QVERIFY2(!room.isEmpty(), "the room dialog did not appear");
    display.xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), room});
    display.xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    // Waits are event-driven and generous: a loaded machine takes long to build the room.
    QTRY_VERIFY_WITH_TIMEOUT(!display.shown(pid, QStringLiteral("Стены, пол, потолок")), 120000);

    const QString mainWindow = display.window(pid, QStringLiteral("1\\.xml"));
    QVERIFY2(!mainWindow.isEmpty(), "the editor's window did not appear");
    const int width = display.windowSize(mainWindow).width();
    const int height = display.windowSize(mainWindow).height();
    QVERIFY(width > 0 && height > 100);
    const auto click = [&](int x, int y) {
        display.xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), mainWindow, QString::number(x),
                         QString::number(y)});
        display.xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), mainWindow, QString::number(x + 3),
                         QString::number(y + 3), QStringLiteral("click"), QStringLiteral("1")});
    };
    // The command line is the last bar at the foot of the window, 39 px above its lower edge.
    const auto typeCommand = [&](const QString &command) {
        display.xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), mainWindow});
        click(width / 2, height - 42);
        display.xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), command});
        display.xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    };
    // The prototype list is sorted by name: "Дверь межкомнатная" first, "Шкаф напольный" fifth.
    const auto insertPrototype = [&](int position, int x, int y) {
        typeCommand(QStringLiteral("addProto"));
        const QString dialog = display.window(pid, QStringLiteral("Добавление прототипа"));
        QVERIFY2(!dialog.isEmpty(), "the prototype list did not appear");
        display.xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), dialog});
        // End, then Home: the first row is selected, not only current.
        QStringList keys{QStringLiteral("key"), QStringLiteral("End"), QStringLiteral("Home")};
        for (int i = 0; i < position; ++i)
            keys << QStringLiteral("Down");
        keys << QStringLiteral("Return");
        display.xdotool(keys);
        QTRY_VERIFY_WITH_TIMEOUT(!display.shown(pid, QStringLiteral("Добавление прототипа")), 120000);
        // The new piece follows the pointer in the view and lands where it is clicked.
        click(x, y);
    };
    insertPrototype(4, width * 45 / 100, height * 62 / 100);
    insertPrototype(0, width * 62 / 100, height * 55 / 100);

    typeCommand(QStringLiteral("saveandquit"));
    const QString save = display.window(pid, QStringLiteral("Сохранить проект"));
    QVERIFY2(!save.isEmpty(), "the project save dialog did not appear");
    display.xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), save});
    // Every view the installation ships is ticked: each is a picture of the order.
    display.xdotool({QStringLiteral("key"), QStringLiteral("space"), QStringLiteral("Tab"), QStringLiteral("space"),
                     QStringLiteral("Return")});
    QTRY_VERIFY_WITH_TIMEOUT(!form->editorRunning(), 120000);
}

// How much of a view's picture is drawn in dark lines (the edges of the furniture and of the
// room's outline; the grids are light grey), in per mille of its pixels.
int darkPerMille(const QImage &picture)
{
    if (picture.isNull())
        return 0;
    qint64 dark = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            dark += c.red() + c.green() + c.blue() < 250;
        }
    return int(dark * 1000 / (qint64(picture.width()) * picture.height()));
}

// The cabinet and the door designed in the editor come back as the order's two items.
void TestFreshInstallation::designCabinetAndDoor(FCustom *form, const OwnDisplay &display, const QString &orders)
{
    designInEditor(form, display);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(itemsOf(orders), QStringLiteral("1|Шкаф напольный|1;4|Дверь межкомнатная|1"));
    // Each shipped view's picture shows the room's furniture, not a blank page.
    const QString folder = QFileInfo(orders).absolutePath();
    const QStringList views = SqliteFixture::rowTexts(folder + QStringLiteral("/../Прототипы/prototypes.db"),
                                                      QStringLiteral("SELECT ViewID FROM Views ORDER BY Srt"));
    QVERIFY(views.size() >= 2);
    for (const QString &view : views) {
        const QStringList pictures = QDir(folder).entryList({view + QStringLiteral("_*.jpg")}, QDir::Files);
        QCOMPARE(pictures.size(), 1);
        const QImage picture(folder + QLatin1Char('/') + pictures.first());
        const int drawn = darkPerMille(picture);
        QVERIFY2(drawn >= 10, qPrintable(pictures.first() + QStringLiteral(": ") + QString::number(drawn)));
    }
}

// The same, and on a failure the road is given up: a screenshot, the editor ended, the form
// closed, so that the test ends instead of waiting for windows that never come.
bool TestFreshInstallation::designedCabinetAndDoor(FCustom *form, const OwnDisplay &display, ModalRoad &road,
                                                   const QString &orders, const QString &screenshot)
{
    designCabinetAndDoor(form, display, orders);
    if (!QTest::currentTestFailed())
        return true;
    display.screenshot(QDir::temp().filePath(screenshot));
    if (QProcess *editor = form->findChild<QProcess *>()) {
        editor->kill();
        editor->waitForFinished();
    }
    road.clear();
    form->close();
    return false;
}

void TestFreshInstallation::orderFromEditorToCutting()
{
    if (!OwnDisplay::available())
        QSKIP("xdotool or Xvfb is not installed");
    TestEnv env;
    QVERIFY(env.installShipped());
    // The cutting program that the order starts stands here for the one this test opens
    // itself on the working database as each run found it: every run keeps a copy.
    QVERIFY(env.writeProgram(QStringLiteral("BrvCutting"),
                             "#!/bin/sh\ndir=$(dirname \"$0\")\nn=$(ls \"$dir\" | grep -c '^cutting-run-')\n"
                             "cp \"$dir/Cutting.db\" \"$dir/cutting-run-$n.db\"\n"));
    const auto cuttingRuns = [&env] {
        return QDir(env.appDir()).entryList({QStringLiteral("cutting-run-*.db")}, QDir::Files, QDir::Name);
    };
    QStringList handedOver;
    const QString year = QString::number(QDate::currentDate().year());
    const QString orders = env.rootDir() + QStringLiteral("/Проекты%1/customers.db").arg(year);
    const OwnDisplay display;
    QVERIFY2(!display.name().isEmpty(), "Xvfb did not start");

    brv::setCurrentProgram(brv::Program::Database);
    brv::registerProgramForms();
    ModalRoad road;
    {
        // BrvBase starts on the installation's own databases without a question.
        MainWindow window(QString(), false, false);
        QVERIFY(window.isEnabled());
        QCOMPARE(brv::settingsDbPath(), env.rootDir() + QStringLiteral("/База%1.db").arg(year));
        QCOMPARE(road.unexpected, QStringList());
        window.show();

        road.expect("FCustom", [&](QWidget *w) {
            auto *form = static_cast<FCustom *>(w);
            if (!designedCabinetAndDoor(form, display, road, orders, QStringLiteral("freshinstallation.png")))
                return;
            QTest::mouseClick(form->pageButtons.at(1), Qt::LeftButton);
            QTest::mouseClick(form->FunctionElem, Qt::LeftButton);
            QTest::mouseClick(form->cutButton, Qt::LeftButton);
            QTest::mouseClick(form->exitButton, Qt::LeftButton);
        });
        // "Состав подробно": every item ticked, the calculation without the editor run.
        road.expect("FCustomNSItemsFull", [&](QWidget *w) {
            auto *runCalc = w->findChild<QPushButton *>(QStringLiteral("runCalc"));
            QVERIFY(runCalc);
            road.expectNext("QMessageBox", [](QWidget *box) {
                QCOMPARE(static_cast<QMessageBox *>(box)->text(), QStringLiteral("Расчет успешно закончен."));
                box->close();
            });
            QTest::mouseClick(runCalc, Qt::LeftButton);
            w->close();
        });
        // "Выбор материалов для раскроя": "Все", then "Раскрой": the chipboard and the
        // fibreboard of the back panels go to the cutting program one after the other.
        road.expect("FCustomCut", [&](QWidget *w) {
            auto *cut = static_cast<FCustomCut *>(w);
            handedOver = cut->materialNames;
            QVERIFY2(handedOver.contains(QStringLiteral("ЛДСП 16 мм Белый")), qPrintable(handedOver.join(';')));
            QVERIFY2(handedOver.contains(QStringLiteral("ДВП 3,2 мм Белый")), qPrintable(handedOver.join(';')));
            QTest::mouseClick(cut->findChild<QPushButton *>(QStringLiteral("SelectAll")), Qt::LeftButton);
            QTest::mouseClick(cut->findChild<QPushButton *>(QStringLiteral("StartCutting")), Qt::LeftButton);
            QTRY_COMPARE_WITH_TIMEOUT(cuttingRuns().size(), handedOver.size(), 60000);
            if (cut->isVisible())
                cut->close();
        });
        QTest::mouseClick(window.findChild<QLabel *>(QStringLiteral("label_act1")), Qt::LeftButton);
        QCOMPARE(road.unexpected, QStringList());
        QCOMPARE(road.pending(), 0);
        if (QTest::currentTestFailed())
            return;
        // Closing detaches every database: nothing the calculation or the windows read is
        // still reading then ("… ещё читается незавершённым запросом").
        window.close();
        QCOMPARE(road.unexpected, QStringList());
    }

    // The cabinet is priced through its parts, materials and formulas; so is the door.
    const QStringList prices =
        SqliteFixture::rowTexts(orders, QStringLiteral("SELECT ProtoID, Price FROM CustomerNSItems ORDER BY ItemSort"));
    QCOMPARE(prices.size(), 2);
    QVERIFY2(prices.at(0).section(QLatin1Char('|'), 1).toDouble() > 1000, qPrintable(prices.join(' ')));
    QVERIFY2(prices.at(1).section(QLatin1Char('|'), 1).toDouble() > 1000, qPrintable(prices.join(' ')));
    QVERIFY(SqliteFixture::value(orders, QStringLiteral("SELECT COUNT(*) FROM CustomerNSItemSpec WHERE MatName = "
                                                        "'ЛДСП 16 мм Белый' AND Cnt > 0"))
                .toInt()
            == 1);
    cleanup();

    // Each run of the cutting program starts on the working database as the order left it,
    // with the shipped library, and its nesting takes the sheet and part tables as they stand
    // there: every part of the run is of the run's material, named as the order names it,
    // and lies on a sheet of that material from the stock.
    brv::setCurrentProgram(brv::Program::Cutting);
    const QStringList runs = cuttingRuns();
    QCOMPARE(runs.size(), handedOver.size());
    QStringList backPanels;
    for (int run = 0; run < runs.size(); ++run) {
        const QString path = QDir(env.appDir()).filePath(runs.at(run));
        QString error;
        QVERIFY2(cutting::WorkDatabase::start(path, &error), qPrintable(error));
        QCOMPARE(cutting::lastMaterialIndex(), 4);
        QStandardItemModel sheets, parts;
        fillTable(sheets, path, QStringLiteral("SELECT Nmb,Material,X,Y,Cnt,'',Left,Rigth,Top,Bottom,Description FROM Lists"));
        fillTable(parts, path, QStringLiteral("SELECT Nmb,Material,X,Y,Cnt,Rotate,Description FROM Parts"));
        QVERIFY(parts.rowCount() > 1);
        int material = -1;
        for (int row = 0; row + 1 < parts.rowCount(); ++row) {
            material = parts.index(row, 1).data().toInt();
            QCOMPARE(cutting::materialName(material), handedOver.at(run));
            if (parts.index(row, 6).data().toString() == QStringLiteral("Задняя стенка"))
                backPanels << cutting::materialName(material);
        }
        cutting::CuttingEngine engine;
        cutting::CuttingResult result;
        QVERIFY2(engine.run(sheets, parts, result), qPrintable(engine.problem()));
        QVERIFY(!result.pieces.isEmpty());
        QVERIFY(cutting::unplacedPieces(result).isEmpty());
        QCOMPARE(result.placements.size(), result.pieces.size());
        const QSize stockSheet = handedOver.at(run).startsWith(QStringLiteral("ДВП")) ? QSize(2745, 1700) : QSize(2800, 2070);
        for (const cutting::PiecePlacement &placement : qAsConst(result.placements)) {
            const cutting::SheetRecord sheet = result.sheets.value(placement.sheet);
            QCOMPARE(sheet.material, material);
            QCOMPARE(QSize(sheet.X, sheet.Y), stockSheet);
        }
        if (handedOver.at(run) == QStringLiteral("ЛДСП 16 мм Белый")) {
            // The cabinet's chipboard: sides, bottom, top, plinth, shelf, doors.
            QCOMPARE(parts.rowCount() - 1, 6);
            QCOMPARE(result.pieces.size(), 7);
        }
        cutting::WorkDatabase::removeConnection(path);
    }
    // The back panels were cut as fibreboard, and only there.
    QVERIFY(!backPanels.isEmpty());
    for (const QString &name : qAsConst(backPanels))
        QCOMPARE(name, QStringLiteral("ДВП 3,2 мм Белый"));
}

// The shipped floor cabinet and door in a new order, calculated in full ("Полный": the
// editor draws each item with its prototype's drawing macro), and the order's papers
// printed to PDF through "Печать" as a workshop prints them: the edge cards list the
// cabinet's parts by material with their sizes, counts and edge marks beside its drawings,
// and the door's fittings; the work orders pay the firm's shares of the furniture's cost and
// the lifting to the preset fifth floor; the contract and the acceptance act give one
// warranty.
void TestFreshInstallation::papersOfTheShippedItems()
{
    if (!OwnDisplay::available())
        QSKIP("xdotool or Xvfb is not installed");
    TestEnv env;
    QVERIFY(env.installShipped());
    const QString year = QString::number(QDate::currentDate().year());
    const QString orders = env.rootDir() + QStringLiteral("/Проекты%1/customers.db").arg(year);
    const QString settings = env.rootDir() + QStringLiteral("/База%1.db").arg(year);
    const QString projects = env.rootDir() + QStringLiteral("/Проекты%1/").arg(year);
    const QStringList papers{"reportCustomWrk", "reportWrk", "reportDogovor50", "reportAct", "reportSpec"};
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("ticks"));
        db.setDatabaseName(settings);
        QVERIFY(db.open());
        QSqlQuery tick(db);
        QVERIFY(tick.exec(QStringLiteral("UPDATE CurrentReports SET Ch = CASE WHEN RepName IN ('%1') THEN 1 ELSE 0 END")
                              .arg(papers.join(QStringLiteral("','")))));
        tick.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("ticks"));
    const OwnDisplay display;
    QVERIFY2(!display.name().isEmpty(), "Xvfb did not start");
    QVERIFY(QDir().mkpath(env.tempDir() + QStringLiteral("/pdf")));
    reporttest::PdfOutput pdfs(env.tempDir() + QStringLiteral("/pdf"));

    brv::setCurrentProgram(brv::Program::Database);
    brv::registerProgramForms();
    ModalRoad road;
    road.tolerate("EditorBusyNote");
    {
        MainWindow window(QString(), false, false);
        window.show();
        road.expect("FCustom", [&](QWidget *w) {
            auto *form = static_cast<FCustom *>(w);
            form->CustName->setText(QStringLiteral("Кухня Петровых"));
            if (!designedCabinetAndDoor(form, display, road, orders, QStringLiteral("freshinstallation-papers.png")))
                return;
            QTest::mouseClick(form->pageButtons.at(1), Qt::LeftButton);
            QTest::mouseClick(form->FunctionElem, Qt::LeftButton);
            QTest::mouseClick(form->printButton, Qt::LeftButton);
            QTest::mouseClick(form->exitButton, Qt::LeftButton);
        });
        road.expect("FCustomNSItemsFull", [&](QWidget *w) {
            auto *types = w->findChild<QComboBox *>(QStringLiteral("selectCalcType"));
            QVERIFY(types);
            QCOMPARE(types->itemText(0), QStringLiteral("Полный"));
            types->setCurrentIndex(0);
            road.expectNext("QMessageBox", [](QWidget *box) {
                QCOMPARE(static_cast<QMessageBox *>(box)->text(), QStringLiteral("Расчет успешно закончен."));
                box->close();
            });
            {
                // The editor that draws the items shows its views on the test's display.
                const DisplayForChildren editorDisplay(display.name());
                QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("runCalc")), Qt::LeftButton);
            }
            // "Доработать" on the cabinet, among its drawings: the editor opens the item built
            // by its drawing macro, which draws it anew, and stays open for the designer.
            const QString cabinet = SqliteFixture::value(orders, QStringLiteral("SELECT CustomNSItemID FROM CustomerNSItems "
                                                                                "WHERE ProtoID = 1")).toString();
            const QString first = projects + QStringLiteral("P%1_1.svg").arg(cabinet);
            QVERIFY(QFile::remove(first));
            QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("Sw6")), Qt::LeftButton);
            {
                const DisplayForChildren editorDisplay(display.name());
                QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("someWork")), Qt::LeftButton);
            }
            QProcess *editor = w->findChild<QProcess *>();
            QVERIFY(editor);
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(first).size() > 1000, brvtest::kPatienceMs);
            QCOMPARE(editor->state(), QProcess::Running);
            editor->kill();
            editor->waitForFinished();
            w->close();
        });
        road.expect("FCustomRep", [&](QWidget *w) {
            QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("Print")), Qt::LeftButton);
        });
        QTest::mouseClick(window.findChild<QLabel *>(QStringLiteral("label_act1")), Qt::LeftButton);
        QCOMPARE(road.unexpected.join(QLatin1Char('\n')), QString());
        QCOMPARE(road.pending(), 0);
        if (QTest::currentTestFailed())
            return;
        window.close();
    }
    QCOMPARE(pdfs.titles, (QStringList{"Договор 50.50 (вариант 1)", "Спецификация на материалы", "Кромочные карты", "Наряды",
                                       "Акты выполненных работ"}));

    // Each item was drawn twice by its drawing macro, and the drawings are registered.
    const QStringList items = SqliteFixture::rowTexts(orders, QStringLiteral("SELECT CustomNSItemID FROM CustomerNSItems ORDER BY ItemSort"));
    QCOMPARE(items.size(), 2);
    for (const QString &item : items) {
        for (int n : {1, 2})
            QVERIFY2(QFileInfo(projects + QStringLiteral("P%1_%2.svg").arg(item).arg(n)).size() > 1000, qPrintable(item));
        QCOMPARE(SqliteFixture::value(orders, QStringLiteral("SELECT COUNT(*) FROM CustomerNSItemDrw WHERE CustomNSItemID = %1").arg(item))
                     .toInt(),
                 2);
    }

    // Edge cards: the cabinet's parts numbered per material, size with its edge marks (one
    // stroke over the length of a side, KrCode 3; two over each size of a door, 8), count;
    // its fittings; the door has no panel parts, only its size-type leaf (width x height x
    // thickness, as a user writes them) and fittings. The strokes stand over the size, just
    // above the row's line of text, so the text reads each before its row.
    const QString cards = rawPdfText(pdfs.files.at(2));
    const QString cabinet = QStringLiteral(
        "Шкаф напольный - 1 шт\nЛДСП 16 мм Белый\n'\n1 Боковина 820 x 556 2\n'\n2 Дно 568 x 556 1\n'\n"
        "3 Крышка 568 x 556 1\n4 Цоколь 568 x 100 1\n'\n5 Полка 566 x 536 1\n'' ''\n6 Дверь 716 x 596 1\n"
        "ДВП 3,2 мм Белый\n1 Задняя стенка 716 x 596 1\nПетля мебельная с доводчиком 2 шт\nРучка-скоба 128 мм 1 шт\n"
        "Опора регулируемая 4 шт\nПолкодержатель 4 шт\nКонфирмат 7x50 12 шт\n");
    QVERIFY2(cards.contains(cabinet), qPrintable(cards));
    QVERIFY2(QRegularExpression(QStringLiteral("Дверь межкомнатная - 1 шт\nДверное полотно 800x2000x40 1 шт\nКоробка дверная 1 компл\n"
                                               "Наличник дверной 2 компл\nРучка дверная с защелкой 1 шт\nПетля дверная 2 шт\n"))
                 .match(cards)
                 .hasMatch(),
             qPrintable(cards));

    // Work orders: manufacturing 0.35/1.45 A with a fifth of it as bonus, installation
    // 0.1/1.45 A (the costing's shares of an item's price), lifting 150 a floor to the preset
    // fifth floor; A the furniture's cost, at the rate 1.
    const double a = brv::roundToKopecks(SqliteFixture::value(orders, QStringLiteral("SELECT SUM(Price*Cnt) FROM CustomerNSItems")).toDouble());
    QVERIFY(a > 1000);
    const double manufacturing = brv::roundToKopecks(a * 0.35 / 1.45);
    const double bonus = brv::roundToKopecks(0.2 * manufacturing);
    const double installation = brv::roundToKopecks(a * 0.1 / 1.45);
    const QString work = rawPdfText(pdfs.files.at(3));
    const QString base = brv::moneyText(manufacturing - bonus);
    for (const QString &line :
         {QStringLiteral("1 Кухня Петровых шт 1 %1 %1 20 %2 %3").arg(base, brv::moneyText(bonus), brv::moneyText(manufacturing)),
          QStringLiteral("%1 %2 %3").arg(base, brv::moneyText(bonus), brv::moneyText(manufacturing)),
          QStringLiteral("этаж: 5"), QStringLiteral("1 Кухня Петровых 1 %1 %1").arg(brv::moneyText(installation)),
          QStringLiteral("Итого %1").arg(brv::moneyText(installation)),
          QStringLiteral("в том числе премия* %1").arg(brv::moneyText(0.2 * installation)),
          QStringLiteral("Подъем на этаж 750.00"), QStringLiteral("Всего с премией %1").arg(brv::moneyText(installation + 750))})
        QVERIFY2(work.contains(line + QLatin1Char('\n')), qPrintable(line + QLatin1Char('\n') + work));
    QVERIFY2(!QRegularExpression(QStringLiteral("(^|\\s)0\\.00(\\s|$)")).match(work).hasMatch(), qPrintable(work));

    // The contract's total: the furniture, the first delivery (1500) and the lifting to the
    // fifth floor (250 a floor).
    const QString contract = rawPdfText(pdfs.files.at(0)).simplified();
    QVERIFY2(contract.contains(QStringLiteral("Общая стоимость договора составляет %1 руб.").arg(brv::moneyText(a + 1500 + 1250))),
             qPrintable(contract));
    QVERIFY2(contract.contains(QStringLiteral("интересы Продавца представляет Иванов И. И. на основании Устава.")), qPrintable(contract));

    // One warranty in the contract and in the act.
    const QString act = rawPdfText(pdfs.files.at(4)).simplified();
    QVERIFY2(contract.contains(QStringLiteral("12 месяцев")) && !contract.contains(QStringLiteral("18 месяцев")),
             qPrintable(contract));
    QVERIFY2(act.contains(QStringLiteral("12 месяцев")), qPrintable(act));

    // The materials list names the leaf by its standard size as the cards do; no size or
    // count of any paper carries the ".0" of a real column.
    const QString spec = rawPdfText(pdfs.files.at(1));
    QVERIFY2(spec.contains(QStringLiteral("Дверное полотно 800x2000x40 шт 1 5300.00 5300.00")), qPrintable(spec));
    for (const QString &paper : {spec, cards})
        QVERIFY2(!QRegularExpression(QStringLiteral("\\d\\.0(\\D|$)")).match(paper).hasMatch(), qPrintable(paper));
}

void TestFreshInstallation::prototypeTestDrawsEveryShippedPrototype_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<QString>("prototype");
    for (const char *name : {"Шкаф напольный", "Шкаф навесной", "Полка навесная", "Дверь межкомнатная", "Окно"})
        QTest::newRow(name) << QStringLiteral("share") << QString::fromUtf8(name);
    QTest::newRow("Шкаф-купе") << QStringLiteral("kupe") << QStringLiteral("Шкаф-купе");
}

// The prototype editor's test of each shipped prototype ("расч." then "Тест") with the test
// dialog's default calculation ("Полный"): the editor draws the test item with the
// prototype's drawing macro, and the calculation ends with a price and no other word.
void TestFreshInstallation::prototypeTestDrawsEveryShippedPrototype()
{
    QFETCH(QString, library);
    QFETCH(QString, prototype);
    if (!OwnDisplay::available())
        QSKIP("xdotool or Xvfb is not installed");
    TestEnv env;
    QVERIFY(env.installShipped());
    const OwnDisplay display;
    QVERIFY2(!display.name().isEmpty(), "Xvfb did not start");
    brv::setCurrentProgram(brv::Program::Database);
    brv::registerProgramForms();
    ModalRoad road;
    road.tolerate("EditorBusyNote");
    MainWindow window(QString(), false, false);
    QList<qint64> drawingSizes;
    QString price;
    {
        FProtoGuide guide(library);
        guide.show();
        QAbstractItemModel *list = guide.Proto->model();
        int row = -1;
        for (int r = 0; r < list->rowCount(); ++r)
            for (int c = 0; c < list->columnCount() && row < 0; ++c)
                if (list->index(r, c).data().toString() == prototype)
                    row = r;
        QVERIFY2(row >= 0, qPrintable(prototype));
        guide.Proto->setCurrentIndex(list->index(row, 3));
        QTest::mouseClick(guide.FSw2, Qt::LeftButton);
        road.expect("FTestProto", [&](QWidget *w) {
            auto *test = static_cast<FTestProto *>(w);
            QCOMPARE(test->selectCalcType->currentText(), QStringLiteral("Полный"));
            road.expectNext("QMessageBox", [](QWidget *box) {
                QCOMPARE(static_cast<QMessageBox *>(box)->text(), QStringLiteral("Расчет успешно закончен."));
                box->close();
            });
            {
                const DisplayForChildren editorDisplay(display.name());
                QTest::mouseClick(test->runCalc, Qt::LeftButton);
            }
            price = test->Price->text();
            // The test's drawings stand in the window's own folder while it is open.
            const QStringList folders = QDir(QDir::tempPath()).entryList({QStringLiteral("brv-test-*")}, QDir::Dirs);
            QCOMPARE(folders.size(), 1);
            for (int n : {1, 2})
                drawingSizes << QFileInfo(QDir::tempPath() + QStringLiteral("/%1/P0_%2.svg").arg(folders.first()).arg(n)).size();
            test->close();
        });
        QTest::mouseClick(guide.BTest, Qt::LeftButton);
        QCOMPARE(road.unexpected.join(QLatin1Char('\n')), QString());
        QCOMPARE(road.pending(), 0);
        guide.close();
    }
    QVERIFY2(price.toDouble() > 100, qPrintable(price));
    QCOMPARE(drawingSizes.size(), 2);
    for (qint64 size : qAsConst(drawingSizes))
        QVERIFY2(size > 500, qPrintable(QString::number(size)));
    window.close();
}

QTEST_MAIN(TestFreshInstallation)
#include "tst_freshinstallation.moc"
