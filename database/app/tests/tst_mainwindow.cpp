/*
 * Constructs the program's main window on small SQLite files and checks what start-up, the links
 * and exit do to those files, to the global settings in brv and to the dialogs shown.
 * StartupFixture writes the files; the MainWindow constructor attaches guide and orders to the
 * settings connection, asks its questions and may even run a whole hidden session, so answers and
 * forms must be in place before it. close() stores the state, which is why several tests keep the
 * window in a block and read the files after it. Connections and registries are process-wide, and
 * cleanup() empties them between tests.
 */
#include "database/app/formregistry.h"
#include "tests/support/patience.h"
#include "database/app/mainwindow.h"
#include "database/app/programforms.h"
#include "database/data/reportregistry.h"
#include "database/app/tests/startupfixture.h"
#include "database/data/connections.h"
#include "database/data/globals.h"
#include "database/data/ordersaccess.h"
#include "database/data/schemas.h"
#include "tablekit/smallwidgets.h"
#include "tests/support/databasefixture.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/sqlitefixture.h"
#include "tests/support/testenv.h"

#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QScreen>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

using brvtest::DialogAnswerer;
using brvtest::SqliteFixture;

namespace {

// Returns null when no such label was built, which some tests expect; link 20 is the one with a
// name outside the numbering scheme.
QLabel *link(MainWindow &w, int n)
{
    return w.findChild<QLabel *>(n == 20 ? QStringLiteral("label_test") : QStringLiteral("label_act%1").arg(n));
}

// Numbers come in ascending order whatever the layout. A child of a window that is not shown
// counts as invisible, so callers show the window first.
QList<int> visibleLinks(MainWindow &w)
{
    QList<int> numbers;
    for (int n = 1; n <= 20; ++n) {
        if (link(w, n) && link(w, n)->isVisible())
            numbers << n;
    }
    return numbers;
}

// A minimal form for the factories registered in these tests: its title tells which form was
// opened and with what arguments. It has no parent, so whoever calls the factory has to dispose of
// it.
QDialog *titledDialog(const QString &title)
{
    auto *dialog = new QDialog;
    dialog->setWindowTitle(title);
    return dialog;
}

// Gives an SQLite blob literal, so that binary data fits into a plain INSERT text: the bytes 0x89
// 0x50 become X'8950'.
QString hexBlob(const QByteArray &bytes)
{
    return QStringLiteral("X'%1'").arg(QString::fromLatin1(bytes.toHex()));
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void startAttachesFillsAndExits();
    void missingDatabaseQuestion_data();
    void missingDatabaseQuestion();
    void noSettingsFileCancelEndsQuietly();
    void firstStartQuestionOpensOverTheWindow();
    void firstStartCreatesTheThreeDatabases();
    void windowStatesWithStateZeroAreNotWritten();
    void statusRestored_data();
    void statusRestored();
    void linkGroups();
    void linksFollowTheTableOfForms();
    void everyLinkOpensItsForm();
    void hoverLooksLikeALink();
    void logoScaledAndCentred();
    void operatorListEntryOpensOperators_data();
    void operatorListEntryOpensOperators();
    void salonListEntryOpensFirm();
    void pathsLinkChecksAgain();
    void newDatabaseRefusesFilesInUse_data();
    void newDatabaseRefusesFilesInUse();
    void newDatabaseFileGetsDbAppended_data();
    void newDatabaseFileGetsDbAppended();
    void compressionOnExit_data();
    void compressionOnExit();
    void hiddenModes_data();
    void hiddenModes();
    void programEndsAfterOrdersList();
    void reportsAddedLaterReachAnOldSettingsFile();
    void ordersFileOfAnEarlierBuildGainsTheNewTables();
    void ordersBusyAtTheStartGainTheTablesWithTheFirstWrite();

private:
    QScopedPointer<brvtest::TestEnv> m_env;
    // Qt Test runs all functions on one object and init() does not renew this member, so a field
    // set here by a test carries over past init(). The paths in it are used after write() has run.
    StartupFixture m_db;
};

void TestMainWindow::init()
{
    m_env.reset(new brvtest::TestEnv);
    // Window states are global; without this, states loaded or set by the previous test would
    // reach the next window.
    brv::setWindowStates({});
}

void TestMainWindow::cleanup()
{
    // Dialogs scheduled for deletion go before the connections their models use.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Attached databases are let go while their connection still exists; after
    // removeAllConnections() there would be nothing to detach them from.
    for (const QString &c : brv::openedConnections())
        brv::detachAllDatabases(c, false);
    brv::removeAllConnections();
    // Forms and reports registered by one test must not be found by the next:
    // linksFollowTheTableOfForms() depends on an empty table, and other tests register their own
    // factories under the program's form ids.
    for (const brv::FormEntry &form : brv::registeredForms())
        brv::unregisterForm(form.id);
    for (const brv::ReportEntry &report : brv::registeredReports())
        brv::unregisterReport(report.name);
    m_env.reset();
}

void TestMainWindow::startAttachesFillsAndExits()
{
    QVERIFY(m_db.write(*m_env));
    // No answer is queued. The count checked at the end covers start, close and destruction, so a
    // complete setup has to pass without a single question.
    DialogAnswerer answers;
    {
        MainWindow window(m_db.settings, false, false);
        QVERIFY(window.isEnabled());
        QVERIFY(!window.hiddenMode());
        // No picture of the firm: the default logo.
        QVERIFY(!brv::firmLogo().isEmpty());
        QCOMPARE(window.logo().size(), QSize(300, 200));
        // The list keeps the order of attaching: the settings file is main, then the guide as
        // prototypes, then the orders as customers. Other tests read from its length how far a
        // start got.
        QCOMPARE(brvtest::schemaNames(m_db.settings), (QStringList{"main", "prototypes", "customers"}));
        QCOMPARE(brv::guideDbPath(), m_db.guide);
        QCOMPARE(brv::ordersDbPath(), m_db.orders);
        QCOMPARE(brv::userModuleScript(), QStringLiteral("function f() {}\nvar x = 1;\n"));
        QCOMPARE(brv::constantsScript(), QStringLiteral("const A = 1.5; "));
        QVERIFY(QFileInfo(m_db.models).isDir()); // created at the end of the check
        QCOMPARE(window.windowTitle(), QStringLiteral("Проект Ворпель: База данных"));
        QCOMPARE(window.size(), QSize(800, 600));
        QCOMPARE(window.findChild<QLineEdit *>(QStringLiteral("Date"))->text(),
                 QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
        window.show();
        window.close();
        // A disabled window is the sign that the program is over. Refused starts and hidden modes
        // leave the same sign right after construction.
        QVERIFY(!window.isEnabled());
    }
    QCOMPARE(answers.count(), 0);
    // No operator and no salon: position -1, the default rate, no salon.
    QCOMPARE(SqliteFixture::rowTexts(m_db.settings, QStringLiteral("SELECT * FROM CurrentStatus")), QStringList{"-1|1.00||"});
    // Checked after the block, so closing and destroying the window together must leave no
    // connection behind.
    QVERIFY(brv::openedConnections().isEmpty());
}

void TestMainWindow::missingDatabaseQuestion_data()
{
    QTest::addColumn<bool>("guidePresent");
    QTest::addColumn<QStringList>("answers");   // button texts; "" rejects the paths dialog
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("schemas");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("guide missing, quit") << false << QStringList{"Завершить работу"} << QStringList{"Ошибка"}
                                         << QStringList{"main"} << false;
    // Rejecting the paths dialog changes no path, so the check runs again and finds the same file
    // missing: the same question comes a second time, and its answer ends the program.
    QTest::newRow("guide missing, configure, then quit")
        << false << QStringList{"Настроить", "", "Завершить работу"}
        << QStringList{"Ошибка", "Настройка путей программы", "Ошибка"} << QStringList{"main"} << false;
    // The guide is checked and attached before the orders are looked for, hence prototypes is
    // already in the list here but missing in the rows above.
    QTest::newRow("orders missing, quit") << true << QStringList{"Завершить работу"} << QStringList{"Ошибка"}
                                          << QStringList{"main", "prototypes"} << false;
}

void TestMainWindow::missingDatabaseQuestion()
{
    QFETCH(bool, guidePresent);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, schemas);
    QFETCH(bool, enabled);
    // The orders file is absent in every row; the guide varies. Where both are missing, the guide
    // is the one asked about.
    QVERIFY(m_db.write(*m_env, guidePresent, false));

    DialogAnswerer answerer;
    for (const QString &a : answers) {
        if (a.isEmpty())
            answerer.reject();
        else
            answerer.buttonText(a);
    }
    // The questions are asked inside the constructor, so every answer had to be queued above.
    MainWindow window(m_db.settings, false, false);
    QCOMPARE(window.isEnabled(), enabled);
    QCOMPARE(answerer.titles(), titles);
    const QString expectedText = guidePresent
        ? QStringLiteral("Некорректные настройки программы.\nВ указанной папке проектов отсутствует База заказов.")
        : QStringLiteral("Некорректные настройки программы.\nВ указанном каталоге прототипов отсутствует База справочников.");
    // The first question is the one compared; a repeated one follows the same state of the files.
    QCOMPARE(answerer.texts().first(), expectedText);
    QCOMPARE(brvtest::schemaNames(m_db.settings), schemas);
    // Attaching a path in SQLite can create the file. Its absence shows that a missing database is
    // noticed before any attach and that quitting creates nothing.
    QVERIFY(!QFile::exists(m_db.orders));
}

void TestMainWindow::noSettingsFileCancelEndsQuietly()
{
    DialogAnswerer answers;
    answers.button(QMessageBox::Cancel);
    // An empty path makes the window look for the default settings file, which does not exist in a
    // fresh environment.
    MainWindow window(QString(), false, false);
    QVERIFY(!window.isEnabled());
    QCOMPARE(answers.titles(), QStringList{QStringLiteral("Файл с настройками не найден")});
    QCOMPARE(answers.texts(), QStringList{QStringLiteral("Файл с настройками, используемый по-умолчанию не найден.")});
    // The default lies one folder above the application's: with /x/app and the year 2030 it is
    // /x/База2030.db.
    const QString expected = QFileInfo(m_env->appDir()).absolutePath()
                             + QStringLiteral("/База%1.db").arg(QDate::currentDate().year());
    // The path is already set when the question is asked, although Cancel leaves it without a
    // file.
    QCOMPARE(brv::settingsDbPath(), expected);
    QVERIFY(!QFile::exists(expected));
    QVERIFY(!window.findChild<QLabel *>(QStringLiteral("label_act1"))); // no widget was built
}

void TestMainWindow::firstStartQuestionOpensOverTheWindow()
{
    // The window is not shown while the start-up asks: the question stands where it will be,
    // in the middle of the screen, not in a corner.
    QPoint centre;
    // The constructor blocks in the message box's own event loop, so the box can be examined only
    // from something that loop runs. The timer has to be started before the window is constructed.
    QTimer look;
    look.setInterval(10);
    connect(&look, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // A tick may come before the box is on the screen; the next one, 10 ms later, tries again.
        if (!box || !box->isVisible())
            return;
        // Stopped before the click, so that no later tick acts on a box that is closing, and the
        // position is read while the box is still open.
        look.stop();
        centre = box->frameGeometry().center();
        box->button(QMessageBox::Cancel)->click();
    });
    look.start();
    MainWindow window(QString(), false, false);
    QVERIFY(!window.isEnabled());
    const QPoint screenCentre = QApplication::primaryScreen()->availableGeometry().center();
    // The distance is the sum of both axes, leaving room for frames and rounding: 15 across and 20
    // down gives 35 and passes, 25 and 20 gives 45 and fails.
    QVERIFY2((centre - screenCentre).manhattanLength() < 40,
             qPrintable(QStringLiteral("%1,%2").arg(centre.x()).arg(centre.y())));
}

void TestMainWindow::firstStartCreatesTheThreeDatabases()
{
    // The year is part of the settings name and of the orders folder but not of the guide folder:
    // in 2030 they are База2030.db, Проекты2030 and Прототипы.
    const int year = QDate::currentDate().year();
    const QString root = QFileInfo(m_env->appDir()).absolutePath();
    const QString settings = root + QStringLiteral("/База%1.db").arg(year);
    const QString guide = root + QStringLiteral("/Прототипы/prototypes.db");
    const QString orders = root + QStringLiteral("/Проекты%1/customers.db").arg(year);

    DialogAnswerer answers;
    // Seven answers for seven dialogs, in the order of the titles compared below. Each database
    // takes a question and a confirmation, and the paths dialog comes between the settings file
    // and the guide because it decides where the other two are created.
    answers.button(QMessageBox::Yes)
        .button(QMessageBox::Ok)
        .reject() // the paths dialog, left as it is
        .buttonText(QStringLiteral("Создать новую базу"))
        .button(QMessageBox::Ok)
        .buttonText(QStringLiteral("Создать новую базу"))
        .button(QMessageBox::Ok);
    {
        MainWindow window(QString(), false, false);
        QVERIFY(window.isEnabled());
        QCOMPARE(answers.titles(), (QStringList{"Файл с настройками не найден", "Создали новую базу",
                                                "Настройка путей программы", "Ошибка", "Создали новую базу",
                                                "Ошибка", "Создали новую базу"}));
        // Indexes 1, 4 and 6 are the confirmations; each must name the full path of the file just
        // made.
        QCOMPARE(answers.texts().at(1), QStringLiteral("Успешно создали новую базу данных:\n\n%1").arg(settings));
        QCOMPARE(answers.texts().at(4), QStringLiteral("Успешно создали новую базу справочников:\n\n%1").arg(guide));
        QCOMPARE(answers.texts().at(6), QStringLiteral("Успешно создали новую базу заказов:\n\n%1").arg(orders));
        QVERIFY(QFile::exists(settings));
        QVERIFY(QFile::exists(guide));
        QVERIFY(QFile::exists(orders));
        QVERIFY(QFileInfo(root + QStringLiteral("/Модели")).isDir());
        QCOMPARE(brvtest::schemaNames(settings), (QStringList{"main", "prototypes", "customers"}));
        window.close();
    }
    // A new settings file gets exactly one status row, the one written on exit.
    QCOMPARE(SqliteFixture::value(settings, QStringLiteral("SELECT COUNT(*) FROM CurrentStatus")).toInt(), 1);
}

void TestMainWindow::windowStatesWithStateZeroAreNotWritten()
{
    QVERIFY(m_db.write(*m_env, true, true, {QStringLiteral("INSERT INTO CurrentWStates VALUES (9, 2)")}));
    {
        MainWindow window(m_db.settings, false, false);
        // The stored row reached the global states at the start; without that, setting window 9 to
        // zero below would be no change.
        QCOMPARE(brv::windowState(brv::WindowId(9)), 2);
        brv::setWindowState(brv::WindowProtoGuide, Qt::WindowMaximized);
        // Three cases meet here. Window 3 gets a state and is stored as "3|2", since
        // Qt::WindowMaximized is 2. WindowCustom had no row and gets none for state zero. Window 9
        // had a row, and its change to zero removes it.
        brv::setWindowState(brv::WindowCustom, Qt::WindowNoState);
        brv::setWindowState(brv::WindowId(9), Qt::WindowNoState);
        window.close();
    }
    QCOMPARE(SqliteFixture::rowTexts(m_db.settings, QStringLiteral("SELECT Window, State FROM CurrentWStates")), QStringList{"3|2"});
}

// The operator is saved as a position in the list and the salon as an id, so they are looked up
// differently, yet both fall back to the last name when nothing matches.
void TestMainWindow::statusRestored_data()
{
    QTest::addColumn<QString>("status");     // Operator, Curs, SaloonID
    QTest::addColumn<int>("operatorIndex");
    QTest::addColumn<int>("salonIndex");
    QTest::addColumn<double>("rate");
    // Position 5 lies beyond three names, so index 2, the last, is taken. Salon id 20 is the
    // second salon, index 1.
    QTest::newRow("saved position 5 of three operators selects the third") << "5|1.5|20" << 2 << 1 << 1.5;
    QTest::newRow("saved position 1") << "1|2|10" << 1 << 0 << 2.0;
    QTest::newRow("no operator selected selects the last") << "-1|1|10" << 2 << 0 << 1.0;
    // Position 0 is valid and selects the first operator; salon id 99 matches none of 10 and 20
    // and gives index 1.
    QTest::newRow("a salon that no longer exists selects the last") << "0|74.25|99" << 0 << 1 << 74.25;
    // Without a row the operator starts at the first name, unlike a saved -1, which selects the
    // last.
    QTest::newRow("no status row") << "" << 0 << 1 << 1.0;
}

void TestMainWindow::statusRestored()
{
    QFETCH(QString, status);
    QFETCH(int, operatorIndex);
    QFETCH(int, salonIndex);
    QFETCH(double, rate);
    QStringList settingsExtra{QStringLiteral("INSERT INTO CurrentSaloons VALUES (10, 'Центр', '', '')"),
                              QStringLiteral("INSERT INTO CurrentSaloons VALUES (20, 'Север', '', '')")};
    // An empty status means that no row is inserted at all, which is a different case from a row
    // with empty values.
    if (!status.isEmpty()) {
        const QStringList v = status.split(QLatin1Char('|'));
        settingsExtra << QStringLiteral("INSERT INTO CurrentStatus VALUES ('%1', '%2', '%3', '')").arg(v[0], v[1], v[2]);
    }
    // Анна is expected at index 0 although her row has id 2, so the list does not follow the ids.
    QVERIFY(m_db.write(*m_env, true, true, settingsExtra,
                       {QStringLiteral("INSERT INTO Operators VALUES (1, 2, 'Борис')"),
                        QStringLiteral("INSERT INTO Operators VALUES (2, 1, 'Анна')"),
                        QStringLiteral("INSERT INTO Operators VALUES (3, 3, 'Вера')")}));
    MainWindow window(m_db.settings, false, false);
    auto *operators = window.findChild<CComboBox *>(QStringLiteral("operatorCombo"));
    auto *salons = window.findChild<CComboBox *>(QStringLiteral("saloonCombo"));
    QCOMPARE(operators->count(), 5); // three names, the separator, "Настроить список..."
    QCOMPARE(operators->itemText(0), QStringLiteral("Анна"));
    QCOMPARE(operators->itemText(4), QStringLiteral("Настроить список..."));
    QCOMPARE(operators->currentIndex(), operatorIndex);
    // Two salons plus the separator and the entry that opens the list's form.
    QCOMPARE(salons->count(), 4);
    QCOMPARE(salons->currentIndex(), salonIndex);
    QCOMPARE(window.findChild<QDoubleSpinBox *>(QStringLiteral("Curs"))->value(), rate);
    QCOMPARE(brv::currencyRate(), rate);

    // The choice changed lives on in the status row; what the window only showed stays as
    // stored (another program on these settings may have changed it). Without a row, the
    // row is made of what the window shows.
    window.findChild<QDoubleSpinBox *>(QStringLiteral("Curs"))->setValue(3.5);
    // The global rate follows the spin box at once, without waiting for the window to close.
    QCOMPARE(brv::currencyRate(), 3.5);
    window.close();
    // Used for the case without a row, where the new row is built from the visible choice: index 1
    // gives id 20, and the whole row becomes "0|3.50|20|Север".
    const QString salonId = salonIndex == 0 ? QStringLiteral("10") : QStringLiteral("20");
    // With a row, operator and salon are expected as they were stored. "5|1.5|20" becomes
    // "5|3.50|20|": the 5 survives although the box shows index 2.
    const QStringList stored = status.split(QLatin1Char('|'));
    QCOMPARE(SqliteFixture::rowTexts(m_db.settings, QStringLiteral("SELECT * FROM CurrentStatus")),
             QStringList{status.isEmpty() ? QStringLiteral("%1|3.50|%2|%3").arg(operatorIndex).arg(salonId, salons->itemText(salonIndex))
                                          : QStringLiteral("%1|3.50|%2|").arg(stored.value(0), stored.value(2))});
}

void TestMainWindow::linkGroups()
{
    QVERIFY(m_db.write(*m_env));
    // Registered before the window is constructed, because the links are built from the table of
    // forms.
    brv::registerProgramForms();
    DialogAnswerer answers;
    MainWindow window(m_db.settings, false, false);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, brvtest::kPatienceMs));
    // What is left with both groups folded: 4 and 14 are the group heads, the others are links of
    // their own.
    const QList<int> base{1, 2, 3, 4, 14};
    QCOMPARE(visibleLinks(window), base);
    QVERIFY(window.findChild<QLabel *>(QStringLiteral("label_act3_2"))->isVisible());

    QTest::mouseClick(link(window, 4), Qt::LeftButton);
    QCOMPARE(visibleLinks(window), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    // Opening one group folds the other, so 5 to 13 disappear as 15 to 20 appear.
    QTest::mouseClick(link(window, 14), Qt::LeftButton);
    QCOMPARE(visibleLinks(window), (QList<int>{1, 2, 3, 4, 14, 15, 16, 17, 18, 19, 20}));
    QTest::mouseClick(link(window, 20), Qt::LeftButton); // the test link does nothing
    // A second click on the head of an open group folds it, which brings back the first state.
    QTest::mouseClick(link(window, 14), Qt::LeftButton);
    QCOMPARE(visibleLinks(window), base);
    QCOMPARE(answers.count(), 0);
    QVERIFY(window.isVisible());

    // Leaving through the link ends in the same state as close(): hidden and disabled.
    QTest::mouseClick(link(window, 3), Qt::LeftButton); // "Выход"
    QVERIFY(!window.isVisible());
    QVERIFY(!window.isEnabled());
}

void TestMainWindow::linksFollowTheTableOfForms()
{
    // No form registered: no link that would open nothing, and no head of an empty group.
    QVERIFY(m_db.write(*m_env));
    MainWindow window(m_db.settings, false, false);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, brvtest::kPatienceMs));
    // The labels are not built at all, rather than hidden. Number 4 is among them because the
    // forms 5 to 13 it would unfold are missing.
    for (int n : {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13})
        QVERIFY2(!link(window, n), qPrintable(QString::number(n)));
    // Link 3 and group 14 do not depend on registered forms, so they remain.
    QCOMPARE(visibleLinks(window), (QList<int>{3, 14}));
    QTest::mouseClick(link(window, 14), Qt::LeftButton);
    QCOMPARE(visibleLinks(window), (QList<int>{3, 14, 15, 16, 17, 18, 19, 20}));
    // The links keep their order in the column whatever else is missing.
    auto *column = window.findChild<QLabel *>(QStringLiteral("label_act15"))->parentWidget();
    // Positions are compared within the parent, so they say which link stands higher in the
    // column.
    QVERIFY(link(window, 15)->geometry().top() < link(window, 19)->geometry().top());
    QCOMPARE(link(window, 20)->parentWidget(), column);
}

// The databases as the program creates them, so that every form finds its tables.
static void writeProgramDatabases(StartupFixture &db, const brvtest::TestEnv &env)
{
    // A failed QVERIFY leaves this helper but not the test that called it; the failure is recorded
    // and the caller goes on. write() comes first because it fills in the paths used below, and
    // its small files are then removed to make room for the full ones.
    QVERIFY(db.write(env));
    for (const QString &file : {db.settings, db.guide, db.orders})
        QVERIFY(QFile::remove(file));
    QVERIFY(brv::createSettingsDatabase(db.settings, true));
    QVERIFY(brv::createGuideDatabase(db.guide, true));
    QVERIFY(brv::createOrdersDatabase(db.orders, true));
    // A newly created settings file does not know the fixture's folders, so three of its paths are
    // redirected. QFileInfo::path() drops the final slash and it is added again:
    // /t/orders/customers.db gives /t/orders/.
    const QStringList paths{
        QStringLiteral("UPDATE CurrentPath SET Path = '%1' WHERE Name = 'ModelsPath'").arg(db.models),
        QStringLiteral("UPDATE CurrentPath SET Path = '%1' WHERE Name = 'CustPrjPath'").arg(QFileInfo(db.orders).path() + '/'),
        QStringLiteral("UPDATE CurrentPath SET Path = '%1' WHERE Name = 'ProtoPath'").arg(QFileInfo(db.guide).path() + '/'),
    };
    // Despite its name, create() also runs statements on a file that already exists; here it
    // updates the settings made above.
    QVERIFY(SqliteFixture::create(db.settings, paths));
}

void TestMainWindow::everyLinkOpensItsForm()
{
    writeProgramDatabases(m_db, *m_env);
    brv::registerProgramForms();
    // Link number, the group head that unfolds it (0: always shown), the title of its form.
    const QVector<std::tuple<int, int, QString>> expected{
        {1, 0, QStringLiteral("Бланк проекта")},
        {2, 0, QStringLiteral("Список проектов")},
        {5, 4, QStringLiteral("Каталоги")},
        {6, 4, QStringLiteral("Библиотеки прототипов")},
        {7, 4, QStringLiteral("Прайс-лист расходных материалов")},
        {8, 4, QStringLiteral("Длинномеры")},
        {9, 4, QStringLiteral("Прайс-лист техники и комплектующих")},
        {10, 4, QStringLiteral("Информация о фирме")},
        {11, 4, QStringLiteral("Параметры комнаты")},
        {12, 4, QStringLiteral("Виды")},
        {13, 4, QStringLiteral("Отчеты")},
    };
    // Link 0 marks a form that is opened from elsewhere, so it is left out of the comparison.
    QSet<int> formLinks;
    for (const brv::FormEntry &form : brv::registeredForms()) {
        if (form.link > 0)
            formLinks.insert(form.link);
    }
    formLinks.insert(1); // "Новый проект" opens the order form it creates
    QSet<int> tested;
    for (const auto &row : expected)
        tested.insert(std::get<0>(row));
    // Guards the table above: a form registered with a new link number fails here until it gets a
    // row of its own.
    QCOMPARE(tested, formLinks); // every link that opens a form is tried below

    MainWindow window(m_db.settings, false, false);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, brvtest::kPatienceMs));
    for (const auto &row : expected) {
        const int number = std::get<0>(row);
        // A head toggles its group, so it is clicked only when the link is hidden. Clicking it for
        // each row would fold the group again on every second one.
        if (std::get<1>(row) != 0 && !link(window, number)->isVisible())
            QTest::mouseClick(link(window, std::get<1>(row)), Qt::LeftButton);
        QVERIFY(link(window, number)->isVisible());
        // A fresh answerer for each link, so that the first dialog seen belongs to this link and
        // not to an earlier one.
        DialogAnswerer answers;
        answers.reject();
        QTest::mouseClick(link(window, number), Qt::LeftButton);
        // A form may open further dialogs of its own, so at least one is required and the first is
        // the one whose title counts.
        QVERIFY2(answers.count() >= 1, qPrintable(QString::number(number)));
        QCOMPARE(answers.seen().first().title, std::get<2>(row));
        // No event loop runs between the clicks, so forms scheduled for deletion are removed here
        // before the next one opens.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // "Новый проект" opened the order it created.
    QCOMPARE(SqliteFixture::rowTexts(m_db.orders, QStringLiteral("SELECT CustomID FROM Customers")), QStringList{"1"});
    window.close();
}

void TestMainWindow::hoverLooksLikeALink()
{
    QVERIFY(m_db.write(*m_env));
    MainWindow window(m_db.settings, false, false);
    // Link 3 is present even with no form registered, so the test needs no forms. The events are
    // sent directly and do not depend on where the mouse pointer is.
    QLabel *label = link(window, 3);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(label, &enter);
    QCOMPARE(label->palette().color(QPalette::Active, QPalette::WindowText), QColor(Qt::blue));
    QVERIFY(label->font().underline());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(label, &leave);
    // Compared with the application's palette instead of a fixed colour, since the normal text
    // colour depends on the style.
    QCOMPARE(label->palette().color(QPalette::Active, QPalette::WindowText),
             QApplication::palette().color(QPalette::Active, QPalette::WindowText));
    QVERIFY(!label->font().underline());
}

void TestMainWindow::logoScaledAndCentred()
{
    // Twice as wide as the 300 by 200 of the default logo, in another proportion: halving both
    // sides gives 300 by 100, so the width is what limits it.
    QImage image(600, 200, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    QVERIFY(m_db.write(*m_env, true, true,
                       {QStringLiteral("INSERT INTO CurrentFirm VALUES (1, 'Мебель и Ко', %1)").arg(hexBlob(png))}));
    MainWindow window(m_db.settings, false, false);
    // The global keeps the stored bytes unchanged; scaling affects just the picture the window
    // draws.
    QCOMPARE(brv::firmLogo(), png);
    QCOMPARE(window.logo().size(), QSize(300, 100));
    // The centre stays at (620, 450): half of 300 by 100 is 150 and 50, which puts the corner at
    // (470, 400).
    QCOMPARE(window.logoPosition(), QPoint(470, 400));
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("label_5"))->text(), QStringLiteral("Мебель и Ко"));
    // grab() renders the window without showing it. The first pixel is the centre of the picture,
    // the second lies 5 pixels above its upper edge at 400 and must be background.
    const QImage shown = window.grab().toImage();
    QCOMPARE(QColor(shown.pixel(620, 450)), QColor(Qt::red));
    QCOMPARE(QColor(shown.pixel(620, 395)), QColor(Qt::white));
}

// The column pressed goes into the box's previousIndex, the selection to return to after the
// dialog. With two operators, -1 leads to index 1.
void TestMainWindow::operatorListEntryOpensOperators_data()
{
    QTest::addColumn<int>("pressed");
    QTest::addColumn<int>("expected");
    QTest::newRow("back to the operator selected before") << 0 << 0;
    QTest::newRow("none before: the last operator") << -1 << 1;
}

// No form is registered here, so the operators' dialog has to open without the table of forms,
// unlike the firm's dialog in salonListEntryOpensFirm().
void TestMainWindow::operatorListEntryOpensOperators()
{
    QFETCH(int, pressed);
    QFETCH(int, expected);
    QVERIFY(m_db.write(*m_env, true, true, {},
                       {QStringLiteral("INSERT INTO Operators VALUES (1, 1, 'Анна')"),
                        QStringLiteral("INSERT INTO Operators VALUES (2, 2, 'Борис')")}));
    MainWindow window(m_db.settings, false, false);
    window.show();
    auto *operators = window.findChild<CComboBox *>(QStringLiteral("operatorCombo"));
    DialogAnswerer answers;
    answers.reject();
    // Set by hand, because the test does not open the list with the mouse.
    operators->previousIndex = pressed;
    operators->setCurrentIndex(operators->count() - 1);
    // setCurrentIndex() does not emit activated(), which Qt reserves for a choice by the user, so
    // the signal is sent separately.
    emit operators->activated(operators->count() - 1);
    QCOMPARE(answers.titles(), QStringList{QStringLiteral("Список операторов")});
    QCOMPARE(operators->currentIndex(), expected);
    // Two names, the separator and the entry: the list still has four items after the dialog, with
    // nothing doubled.
    QCOMPARE(operators->count(), 4);
}

void TestMainWindow::salonListEntryOpensFirm()
{
    QVERIFY(m_db.write(*m_env, true, true,
                       {QStringLiteral("INSERT INTO CurrentSaloons VALUES (10, 'Центр', '', '')"),
                        QStringLiteral("INSERT INTO CurrentSaloons VALUES (20, 'Север', '', '')")}));
    // Registered before the window exists. The factory puts the requested page into the title, so
    // "FFirms 0" shows that the salon entry asks for page 0.
    brv::registerForm({brv::formFirms(), QStringLiteral("Информация о фирме"), brv::FormGroup::Designer, 10,
                       [](const brv::FormArguments &a) { return titledDialog(QStringLiteral("FFirms %1").arg(a.page)); }});
    MainWindow window(m_db.settings, false, false);
    window.show();
    auto *salons = window.findChild<CComboBox *>(QStringLiteral("saloonCombo"));
    DialogAnswerer answers;
    answers.reject();
    salons->previousIndex = 0;
    salons->setCurrentIndex(salons->count() - 1);
    emit salons->activated(salons->count() - 1);
    QCOMPARE(answers.titles(), QStringList{QStringLiteral("FFirms 0")});
    // The entry that opens the form does not stay selected; the box returns to the salon chosen
    // before.
    QCOMPARE(salons->currentIndex(), 0);
    QCOMPARE(salons->count(), 4);
}

void TestMainWindow::pathsLinkChecksAgain()
{
    QVERIFY(m_db.write(*m_env));
    MainWindow window(m_db.settings, false, false);
    window.show();
    QTest::mouseClick(link(window, 14), Qt::LeftButton);
    // The orders folder moves to a place without an orders database: the check asks again.
    QVERIFY(SqliteFixture::create(m_db.settings, {QStringLiteral("UPDATE CurrentPath SET Path = '%1' WHERE Name = 'CustPrjPath'")
                                                      .arg(m_env->path(QStringLiteral("elsewhere/")))}));
    DialogAnswerer answers;
    // Rejecting the paths dialog does not undo the path changed above, because that change is
    // already in the file. The check then finds no orders there, creates them on request and
    // confirms.
    answers.reject().buttonText(QStringLiteral("Создать новую базу")).button(QMessageBox::Ok);
    QTest::mouseClick(link(window, 15), Qt::LeftButton);
    QCOMPARE(answers.titles(), (QStringList{"Настройка путей программы", "Ошибка", "Создали новую базу"}));
    QCOMPARE(brv::ordersDbPath(), m_env->path(QStringLiteral("elsewhere/customers.db")));
    QVERIFY(QFile::exists(brv::ordersDbPath()));
    // The names are the same as before the change, yet ordersDbPath() now points to the new
    // folder: customers has been attached again from the new file.
    QCOMPARE(brvtest::schemaNames(m_db.settings), (QStringList{"main", "prototypes", "customers"}));
    QVERIFY(window.isEnabled());
}

void TestMainWindow::newDatabaseRefusesFilesInUse_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("chosen"); // the dialog appends ".db"
    QTest::newRow("settings file") << 16 << "settings";
    QTest::newRow("guide file") << 17 << "protos/prototypes";
    QTest::newRow("orders file") << 18 << "orders/customers";
}

void TestMainWindow::newDatabaseRefusesFilesInUse()
{
    QFETCH(int, number);
    QFETCH(QString, chosen);
    QVERIFY(m_db.write(*m_env));
    MainWindow window(m_db.settings, false, false);
    window.show();
    QTest::mouseClick(link(window, 14), Qt::LeftButton);
    const QString file = m_env->path(chosen + QStringLiteral(".db"));
    // Taken before the attempt and required to be non-empty, since comparing two empty lists would
    // prove nothing.
    const QStringList tablesBefore = SqliteFixture::tables(file);
    QVERIFY(!tablesBefore.isEmpty());

    DialogAnswerer answers;
    // Two dialogs are expected, the file dialog and then the refusal.
    answers.file(m_env->path(chosen)).button(QMessageBox::Ok);
    QTest::mouseClick(link(window, number), Qt::LeftButton);
    QCOMPARE(answers.count(), 2);
    QCOMPARE(answers.titles().at(1), QStringLiteral("Ошибка"));
    // The message names the path with ".db", so the suffix is added before the comparison with the
    // files in use. Choosing "settings" therefore counts as choosing settings.db.
    QVERIFY(answers.texts().at(1).contains(file));
    QCOMPARE(SqliteFixture::tables(file), tablesBefore);
    QCOMPARE(brvtest::schemaNames(m_db.settings), (QStringList{"main", "prototypes", "customers"}));
}

void TestMainWindow::newDatabaseFileGetsDbAppended_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("created");
    QTest::addColumn<QString>("table"); // one table of the new database's schema
    QTest::addColumn<QString>("notCreated");
    QTest::newRow("settings") << 16 << "fresh" << "fresh.db" << "CurrentPath" << "";
    // The suffix is appended even to a name that has one, so "guide.db" creates guide.db.db.
    QTest::newRow("guide, a second .db") << 17 << "guide.db" << "guide.db.db" << "RoomInfo" << "";
    QTest::newRow("orders") << 18 << "orders2" << "orders2.db" << "Operators" << "";
    // The file dialog would read the quoted part as a name of its own.
    QTest::newRow("quoted name") << 18 << "заказы \"2026\" год" << "заказы \"2026\" год.db" << "Operators"
                                 << "2026.db";
}

void TestMainWindow::newDatabaseFileGetsDbAppended()
{
    QFETCH(int, number);
    QFETCH(QString, chosen);
    QFETCH(QString, created);
    QFETCH(QString, table);
    QFETCH(QString, notCreated);
    QVERIFY(m_db.write(*m_env));
    MainWindow window(m_db.settings, false, false);
    window.show();
    QTest::mouseClick(link(window, 14), Qt::LeftButton);
    DialogAnswerer answers;
    answers.file(m_env->path(chosen));
    QTest::mouseClick(link(window, number), Qt::LeftButton);
    // The file dialog is the only one: a database made through these links is not followed by a
    // confirmation, unlike one made at the start.
    QCOMPARE(answers.count(), 1);
    // One table typical of each schema shows that the link made the right kind of database and not
    // just some file.
    QVERIFY(SqliteFixture::tables(m_env->path(created)).contains(table));
    // Just the quoted name has a wrong reading worth looking for; the other rows skip this.
    if (!notCreated.isEmpty())
        QVERIFY(!QFileInfo::exists(m_env->path(notCreated)));
    // The new file is not used by the running program.
    QCOMPARE(brvtest::schemaNames(m_db.settings), (QStringList{"main", "prototypes", "customers"}));
    QVERIFY(!brv::openedConnections().contains(m_env->path(created)));
}

void TestMainWindow::compressionOnExit_data()
{
    QTest::addColumn<bool>("compress");
    QTest::newRow("compressed") << true;
    QTest::newRow("not compressed") << false;
}

void TestMainWindow::compressionOnExit()
{
    QFETCH(bool, compress);
    // Free pages in every file: a compaction leaves none.
    const QStringList waste{QStringLiteral("CREATE TABLE Waste (Data BLOB)"),
                            QStringLiteral("INSERT INTO Waste VALUES (zeroblob(200000))"),
                            QStringLiteral("DELETE FROM Waste")};
    // The two lists go to the settings and the orders; the guide gets the same statements
    // separately below. The deleted blob of 200000 bytes leaves about 49 free pages at 4096 bytes
    // a page.
    QVERIFY(m_db.write(*m_env, true, true, waste, waste));
    QVERIFY(SqliteFixture::create(m_db.guide, waste));
    const QString freePages = QStringLiteral("PRAGMA freelist_count");
    {
        MainWindow window(m_db.settings, false, false);
        window.show();
        if (compress) {
            DialogAnswerer answers;
            QTest::mouseClick(link(window, 14), Qt::LeftButton);
            answers.button(QMessageBox::Ok);
            // The link sets a flag and says so; the files are compacted on exit, which is why they
            // are read after the block.
            QTest::mouseClick(link(window, 19), Qt::LeftButton);
            QCOMPARE(answers.titles(), QStringList{QStringLiteral("Сжатие БД")});
            QVERIFY(window.compressOnExit());
        }
        window.close();
    }
    // Checks both directions: with compression no free page may be left, without it some must be,
    // which also proves that the statements above did leave free pages.
    for (const QString &file : {m_db.settings, m_db.guide, m_db.orders})
        QCOMPARE(SqliteFixture::value(file, freePages).toInt() == 0, compress);
}

void TestMainWindow::hiddenModes_data()
{
    QTest::addColumn<bool>("newOrder");
    QTest::addColumn<bool>("ordersList");
    QTest::addColumn<QStringList>("forms");
    QTest::addColumn<QStringList>("customers");
    QTest::newRow("-n") << true << false << QStringList{"FCustom 1 new"} << QStringList{"1"};
    QTest::newRow("-l") << false << true << QStringList{"FCustomsList"} << QStringList{};
    // The new order wins when both switches are given; the list is not opened after it.
    QTest::newRow("-n and -l: the new order only") << true << true << QStringList{"FCustom 1 new"} << QStringList{"1"};
}

void TestMainWindow::hiddenModes()
{
    QFETCH(bool, newOrder);
    QFETCH(bool, ordersList);
    QFETCH(QStringList, forms);
    QFETCH(QStringList, customers);
    QVERIFY(m_db.write(*m_env, true, true,
                       {QStringLiteral("INSERT INTO CurrentStatus VALUES ('2', '5.00', '1', 'Центр')"),
                        QStringLiteral("INSERT INTO CurrentWStates VALUES (1, 2)"),
                        QStringLiteral("INSERT INTO CurrentWStates VALUES (7, 0)")}));
    // Registered without a link, since hidden modes open forms by id. The title carries the
    // order's id and whether it is new.
    brv::registerForm({brv::formCustom(), QString(), brv::FormGroup::None, 0, [](const brv::FormArguments &a) {
        return titledDialog(QStringLiteral("FCustom %1 %2").arg(a.id, a.isNew ? QStringLiteral("new") : QString()));
    }});
    brv::registerForm({brv::formCustomsList(), QString(), brv::FormGroup::None, 0,
                       [](const brv::FormArguments &) { return titledDialog(QStringLiteral("FCustomsList")); }});
    DialogAnswerer answers;
    answers.reject();
    {
        // The whole hidden session runs inside the constructor: the form opens, is rejected by the
        // queued answer, and the window is finished when construction returns.
        MainWindow window(m_db.settings, newOrder, ordersList);
        QVERIFY(window.hiddenMode());
        QVERIFY(!window.isEnabled()); // main() returns 0 at once
        QVERIFY(!window.findChild<QLabel *>(QStringLiteral("label_act1")));
    }
    QCOMPARE(answers.titles(), forms);
    // Opening the list creates no order, while "-n" stores order 1 and keeps it although its form
    // was rejected.
    QCOMPARE(SqliteFixture::rowTexts(m_db.orders, QStringLiteral("SELECT CustomID FROM Customers")), customers);
    QCOMPARE(SqliteFixture::rowTexts(m_db.settings, QStringLiteral("SELECT * FROM CurrentStatus")), QStringList{"2|5.00|1|Центр"});
    // The window states this run did not change stay as stored.
    QCOMPARE(SqliteFixture::rowTexts(m_db.settings, QStringLiteral("SELECT * FROM CurrentWStates")), (QStringList{"1|2", "7|0"}));
    QVERIFY(brv::openedConnections().isEmpty());
}

void TestMainWindow::programEndsAfterOrdersList()
{
    // The forms the program registers: "-l" runs the orders list alone, and closing it ends
    // the program by the exit path, which stores the window states, without a window.
    QVERIFY(m_db.write(*m_env, true, true, {QStringLiteral("INSERT INTO CurrentWStates VALUES (7, 0)")}));
    QVERIFY(brv::createGuideDatabase(m_db.guide, true));
    QVERIFY(brv::createOrdersDatabase(m_db.orders, true));
    // The program's own forms run here instead of titledDialog(), which is why guide and orders
    // are created by the program's functions above.
    brv::registerProgramForms();
    DialogAnswerer answers;
    answers.reject();
    {
        MainWindow window(m_db.settings, false, true);
        QVERIFY(window.hiddenMode());
        QVERIFY(!window.isVisible());
    }
    QCOMPARE(answers.titles(), QStringList{"Список проектов"});
    // No window's state changed in this run: the stored states stay as they were.
    QCOMPARE(SqliteFixture::rowTexts(m_db.settings, QStringLiteral("SELECT * FROM CurrentWStates")), QStringList{"7|0"});
}

// QTEST_MAIN needs just the class declaration, so the definitions after it run as well, in the
// order of the private slots. A new test has to be declared there to be run.
QTEST_MAIN(TestMainWindow)
// A settings file made before the acts were a report lists them once the program has
// started, after the user's own rows, which stay as they were.
void TestMainWindow::reportsAddedLaterReachAnOldSettingsFile()
{
    // The old rows have a sort order, check marks and a hidden flag that differ from one another,
    // so any resetting of them would show in the comparison.
    QVERIFY(m_db.write(*m_env, true, true,
                       {"CREATE TABLE CurrentReports(RepID INTEGER PRIMARY KEY,Srt INTEGER,RepText TEXT,RepName TEXT,"
                        "Ch INTEGER,HideRep INTEGER)",
                        "INSERT INTO CurrentReports VALUES (1, 2, 'Заказ-счет', 'reportZakazSchet', 1, 0)",
                        "INSERT INTO CurrentReports VALUES (2, 1, 'Квитанция', 'reportPKO', 0, 1)"}));
    // Registers the reports along with the forms; the start compares this registry with the table.
    brv::registerProgramForms();
    DialogAnswerer answers;
    {
        MainWindow window(m_db.settings, false, false);
        QVERIFY(window.isEnabled());
    }
    const QStringList rows = SqliteFixture::rowTexts(m_db.settings, "SELECT Srt,RepText,RepName,Ch,HideRep FROM CurrentReports ORDER BY RepID");
    // One row for each registered report: the two old ones are recognised by name and not added
    // twice, and the missing ones follow.
    QCOMPARE(rows.size(), brv::registeredReports().size());
    QCOMPARE(rows.mid(0, 2), (QStringList{QStringLiteral("2|Заказ-счет|reportZakazSchet|1|0"),
                                          QStringLiteral("1|Квитанция|reportPKO|0|1")}));
    QVERIFY(rows.contains(QStringLiteral("13|Акты выполненных работ|reportAct|0|0")));
    QCOMPARE(answers.count(), 0);
}

// An orders database made before the import's record of the items was kept gets its table at
// the start, keeping its rows; a file that has it is not written again.
void TestMainWindow::ordersFileOfAnEarlierBuildGainsTheNewTables()
{
    // Set before write(), which creates the orders file.
    m_db.ordersOfEarlierBuild = true;
    QVERIFY(m_db.write(*m_env, true, true, {}, {"INSERT INTO Customers (CustomID) VALUES (7)"}));
    // Makes sure that the file really starts without the table, otherwise the check after the
    // first start would pass by itself.
    QVERIFY(!SqliteFixture::tables(m_db.orders).contains(QStringLiteral("CustomerNSItemImport")));
    DialogAnswerer answers;
    // One complete run, from the start to the exit. It is used twice: the first adds the table,
    // the second must find nothing to do.
    auto start = [this]() {
        MainWindow window(m_db.settings, false, false);
        QVERIFY(window.isEnabled());
        window.close();
    };
    start();
    QVERIFY(SqliteFixture::tables(m_db.orders).contains(QStringLiteral("CustomerNSItemImport")));
    QCOMPARE(SqliteFixture::rowTexts(m_db.orders, QStringLiteral("SELECT CustomID FROM Customers")), QStringList{"7"});
    QFile file(m_db.orders);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // SQLite counts each change in the file's header, so equal bytes after the second run show
    // that nothing was written, not merely that the tables look the same.
    const QByteArray before = file.readAll();
    file.close();
    start();
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    QCOMPARE(answers.count(), 0);
}

// Another program writing the orders at the start: the start says nothing of the tables it
// could not add, and the first write that needs them (an order's deletion) makes them.
void TestMainWindow::ordersBusyAtTheStartGainTheTablesWithTheFirstWrite()
{
    // An orders database as the programs make it, but of a build before the import's record.
    QVERIFY(m_db.write(*m_env, true, true));
    // The fixture's file is replaced by a full one because the deletion of an order at the end
    // needs the program's own tables.
    QVERIFY(QFile::remove(m_db.orders));
    QVERIFY(brv::createOrdersDatabase(m_db.orders, true));
    QVERIFY(SqliteFixture::create(m_db.orders, {"DROP TABLE CustomerNSItemImport",
                                                "INSERT INTO Customers (CustomID) VALUES (7), (8)"}));
    DialogAnswerer answers;
    {
        // In a block of its own, because the connection may be removed by name only after every
        // handle to it is gone.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other program"));
        other.setDatabaseName(m_db.orders);
        QVERIFY(other.open());
        QSqlQuery writing(other);
        // Takes the write lock without changing anything. Others can still read, so the window
        // opens the orders but cannot add the table.
        QVERIFY(writing.exec(QStringLiteral("BEGIN IMMEDIATE")));
        MainWindow window(m_db.settings, false, false);
        QVERIFY(window.isEnabled());
        // Releases the lock before the deletion below, which has to write to the same file.
        QVERIFY(writing.exec(QStringLiteral("ROLLBACK")));
        other.close();
        QCOMPARE(answers.count(), 0);
        // The start left the file as it was and reported nothing, so the table found at the end
        // comes from the deletion.
        QVERIFY(!SqliteFixture::tables(m_db.orders).contains(QStringLiteral("CustomerNSItemImport")));
        // The deletion the orders list runs.
        QVERIFY(brv::execSqlBatch(brv::orderDeleteSql(QStringLiteral("7")), brv::settingsDbPath()));
        window.close();
    }
    // The block above has destroyed the handle and the query, as Qt requires before a connection
    // is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("other program"));
    QCOMPARE(answers.count(), 0);
    // Order 7 is gone and 8 is left, so adding the table and deleting the order both went through
    // in one step.
    QCOMPARE(SqliteFixture::rowTexts(m_db.orders, QStringLiteral("SELECT CustomID FROM Customers")), QStringList{"8"});
    QVERIFY(SqliteFixture::tables(m_db.orders).contains(QStringLiteral("CustomerNSItemImport")));
}

#include "tst_mainwindow.moc"
