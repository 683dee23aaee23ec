// A fresh installation as the build ships it, used the way a new workshop starts: BrvBase
// opens without a question, a new order goes to the 3D editor, which inserts the shipped
// floor cabinet and interior door from its prototype list into a room and saves and quits,
// the order prices the cabinet through its parts, materials and formulas, and the order's
// parts nest in the cutting program on the shipped sheets, each material's parts in a cutting
// run of their own, as that material, on its own sheets. No dialog but the calculation's
// closing note may appear on the way.

#include "cutting/core/cuttingengine.h"
#include "cutting/core/cuttingrecords.h"
#include "cutting/core/cuttingsettings.h"
#include "cutting/core/workdatabase.h"
#include "database/app/mainwindow.h"
#include "database/app/programforms.h"
#include "database/data/connections.h"
#include "database/data/globals.h"
#include "database/data/program.h"
#include "database/orders/fcustom.h"
#include "database/orders/fcustomcut.h"
#include "database/orders/fcustomnsitems.h"
#include "tests/support/owndisplay.h"
#include "tests/support/sqlitefixture.h"
#include "tests/support/testenv.h"

#include <QApplication>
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

private:
    void designInEditor(FCustom *form, const OwnDisplay &display);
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
    display.xdotool({QStringLiteral("key"), QStringLiteral("space"), QStringLiteral("Return")});
    QTRY_VERIFY_WITH_TIMEOUT(!form->editorRunning(), 120000);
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
            designInEditor(form, display);
            // The project came back as the order's two items.
            if (!QTest::currentTestFailed())
                QCOMPARE(itemsOf(orders), QStringLiteral("1|Шкаф напольный|1;4|Дверь межкомнатная|1"));
            if (QTest::currentTestFailed()) {
                display.screenshot(QDir::temp().filePath(QStringLiteral("freshinstallation.png")));
                if (QProcess *editor = form->findChild<QProcess *>()) {
                    editor->kill();
                    editor->waitForFinished();
                }
                road.clear();
                form->close();
                return;
            }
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
        window.close();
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

QTEST_MAIN(TestFreshInstallation)
#include "tst_freshinstallation.moc"
