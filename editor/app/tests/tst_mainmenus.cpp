// The main window's actions, menus and tool panels on the offscreen platform: the action
// catalogue as the real window builds it, keyboard shortcuts, the menu tree with the
// recent projects and the Examples menu, the nine panels, the console answering a command
// step, and the pictures every action names.
#include "editor/app/actioncatalogue.h"
#include "tests/support/patience.h"
#include "editor/app/mainwindow.h"
#include "editor/app/splash.h"
#include "editor/core/applicationglobals.h"
#include "editor/core/builderregistry.h"
#include "editor/core/commandregistry.h"
#include "editor/core/interactionmodes.h"
#include "editor/core/documentview.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/objectlayout.h"
#include "editor/core/settingsstore.h"
#include "editor/core/viewcursors.h"
#include "editor/modeling/modelingregistry.h"

#include "tests/support/dialoganswerer.h"
#include "tests/support/testenv.h"

#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <QtTest>

using brvtest::DialogAnswerer;
using brvtest::TestEnv;

namespace {

void createSettings(const TestEnv &env)
{
    openSettingsConnection(ConnectionKinds::Settings);
    SettingsCreator().createEditorSettingsDatabase(env.path(QStringLiteral("Settings.db")));
    closeSettingsConnection(ConnectionKinds::Settings);
}

QList<DocumentCommon *> documentWindows(MainWindow &window)
{
    QList<DocumentCommon *> list;
    for (QMdiSubWindow *sub : window.mdiArea()->subWindowList())
        if (auto *document = qobject_cast<DocumentCommon *>(sub))
            list.append(document);
    return list;
}

void closeQuietly(MainWindow &window)
{
    for (DocumentCommon *document : documentWindows(window))
        document->setModified(false);
    window.close();
}

// How many slots an action's triggered() reaches. QObject::receivers is protected: its member
// pointer, named through a class derived from QAction, is called on the action itself, which
// is no object of that class.
struct Receivers : QAction
{
    static int of(QAction *action)
    {
        const auto receivers = &Receivers::receivers;
        return (action->*receivers)(SIGNAL(triggered(bool)));
    }
};

// Texts of a menu's entries; "-" for a separator, "[title]" for a submenu.
QStringList entries(const QMenu *menu)
{
    QStringList list;
    for (QAction *a : menu->actions()) {
        if (a->isSeparator())
            list << QStringLiteral("-");
        else if (a->menu())
            list << QLatin1Char('[') + a->menu()->title() + QLatin1Char(']');
        else
            list << a->text();
    }
    return list;
}

void showActive(MainWindow &window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window, brvtest::kPatienceMs));
}

} // namespace

class TestMainMenus : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        registerModelingBuilders();
    }
    void init()
    {
        frameHooks() = FrameHooks();
    }

    void catalogue()
    {
        const std::vector<ActionSpec> &specs = actionCatalogue();
        for (int i = 1; i < int(specs.size()); ++i)
            QVERIFY2(specs[i].number > specs[i - 1].number, qPrintable(QString::number(specs[i].number)));
        // Every action has a name of its own, which no registered command takes.
        QSet<QString> names;
        for (const ActionSpec &spec : specs) {
            const QString name = QString::fromLatin1(spec.name);
            QVERIFY2(!name.isEmpty() && !names.contains(name), spec.name);
            QVERIFY2(!commands::byId(name), spec.name);
            names.insert(name);
        }

        // The real window carries them: texts, tool tips as stored, shortcuts, command words.
        TestEnv env;
        createSettings(env);
        MainWindow window;
        for (const ActionSpec &spec : specs) {
            QAction *a = window.action(spec.number);
            QVERIFY(a);
            QCOMPARE(window.action(QString::fromLatin1(spec.name)), a);
            QCOMPARE(a->text(), QString::fromUtf8(spec.text));
            QCOMPARE(a->data().toString(), spec.command ? QString::fromUtf8(spec.command) : QString());
        }
        QCOMPARE(window.action(4)->toolTip(), QStringLiteral("Добавить к текущему проекту чертеж Ctrl+A"));
        QCOMPARE(window.action(4)->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+A")));
        const QVector<QPair<int, QString>> keys = {{24, "F5"}, {26, "F6"}, {25, "F7"}, {23, "F8"}, {31, "F1"},
                                                   {144, "F12"}, {20, "Tab"}, {17, "Ctrl+A"}, {1, "Ctrl+N"},
                                                   {2, "Ctrl+O"}, {8, "Ctrl+S"}, {15, "Ctrl+Z"}};
        for (const auto &key : keys)
            QCOMPARE(window.action(key.first)->shortcut(), QKeySequence(key.second));
        QVERIFY(window.action(34)->autoRepeat() && window.action(35)->autoRepeat());
        for (int number : {20, 21, 22, 36, 37, 38, 39, 40, 128, 143})
            QVERIFY2(window.action(number)->isCheckable(), qPrintable(QString::number(number)));
        // The display mode at start (0) checks "Отобразить линиями" alone.
        QVERIFY(window.action(37)->isChecked() && !window.action(36)->isChecked() && !window.action(40)->isChecked());
        // Commands the program has no handler for are not shown, the others are shown enabled.
        QAction *point = window.commandAction(QStringLiteral("point"));
        QVERIFY(point && point->isVisible() && point->isEnabled());
        QCOMPARE(point->text(), QStringLiteral("Точка"));
        QCOMPARE(point->data().toString(), QStringLiteral("point"));
        QVERIFY(window.action(53)->isVisible() && window.action(53)->isEnabled()); // "lastrelease" answers with its box
        QVERIFY(!window.action(92)->isVisible()); // "text" has no handler
        closeQuietly(window);
    }

    // Every action a user can reach in a menu or on a panel does something: a command action
    // names a word the parser knows, any other one is connected to its slot.
    void everyShownActionHasAHandler()
    {
        TestEnv env;
        createSettings(env);
        MainWindow window;
        QList<QAction *> reachable;
        for (QMenu *menu : window.findChildren<QMenu *>())
            reachable << menu->actions();
        for (QToolBar *panel : window.findChildren<QToolBar *>())
            reachable << panel->actions();
        for (QToolButton *button : window.findChildren<QToolButton *>())
            if (button->defaultAction())
                reachable << button->defaultAction();
        int checked = 0;
        for (QAction *a : qAsConst(reachable)) {
            if (a->isSeparator() || a->menu() || !a->isVisible() || qobject_cast<QWidgetAction *>(a))
                continue;
            const QString command = a->data().toString();
            if (!command.isEmpty() && !command.contains(QLatin1Char('/')))
                QVERIFY2(MacroAnalizer::commandAvailable(command), qPrintable(a->text() + ": " + command));
            QVERIFY2(Receivers::of(a) > 0, qPrintable(a->text()));
            ++checked;
        }
        QVERIFY(checked > 0);
        closeQuietly(window);
    }

    void menuTree()
    {
        TestEnv env;
        createSettings(env);
        MainWindow window;
        QStringList tops;
        for (QAction *a : window.menuBar()->actions())
            tops << a->text();
        QCOMPARE(tops, (QStringList{"Файл", "Правка", "Вид", "Параметры", "Ворпель", "Мебель", "Окна", "Примеры",
                                     "Справка"}));
        QStringList file = entries(window.menu(QStringLiteral("Файл")));
        QCOMPARE(file.mid(0, 3), (QStringList{"Новый проект", "Открыть", "[Недавние проекты]"}));
        QCOMPARE(file.last(), QStringLiteral("Выход"));
        QCOMPARE(entries(window.menu(QStringLiteral("Вид"))).mid(0, 4),
                 (QStringList{"-", "Панели инструментов", "-", "Несколько видов"}));
        QCOMPARE(entries(window.menu(QStringLiteral("Вид/Текущий вид"))),
                 (QStringList{"Аксонометрия", "Вид спереди", "Вид слева", "Вид сверху", "Вид справа", "Вид сзади",
                              "Вид снизу"}));
        // One action stands in several menus.
        QMenu *vorpelProject = window.menu(QStringLiteral("Ворпель/Проект"));
        QMenu *furnitureProject = window.menu(QStringLiteral("Мебель/Проект"));
        QVERIFY(vorpelProject && furnitureProject && vorpelProject != furnitureProject);
        QCOMPARE(vorpelProject->actions(), furnitureProject->actions());
        QVERIFY(window.menu(QStringLiteral("Файл"))->actions().contains(window.action(10)));
        QVERIFY(!window.menu(QStringLiteral("Ворпель/Создать/Линии/Дуга"))->icon().isNull());
        QCOMPARE(entries(window.menu(QStringLiteral("Мебель/Объекты"))).size(), 9);
        closeQuietly(window);
    }

    void panels()
    {
        TestEnv env;
        createSettings(env);
        MainWindow window;
        const QStringList names = {"SoftPanel", "ToolPanel", "LinesPanel", "PrimitivPanel", "HistoryPanel",
                                   "PanelMac", "HelperPan", "GeomUtilityPanel", "FilterPanel"};
        for (int id = 0; id < MainWindow::PanelCount; ++id) {
            if (id == MainWindow::HelperPan) {
                QVERIFY(!window.panel(id)); // no paths file, no catalogue panel
                continue;
            }
            QVERIFY2(window.panel(id), qPrintable(names.at(id)));
            QCOMPARE(window.panel(id)->objectName(), names.at(id));
        }
        QVERIFY(!window.action("showAddObjects")->isEnabled());
        // The building order is the panels' order in the top area.
        QList<QToolBar *> order = window.findChildren<QToolBar *>();
        QCOMPARE(order.first()->objectName(), QStringLiteral("ToolPanel"));
        // The current-view button opens the menu bar's own submenu, with "Вид сверху" first hand.
        QToolButton *current = nullptr;
        for (QToolButton *button : window.panel(MainWindow::SoftPanel)->findChildren<QToolButton *>())
            if (button->menu() == window.menu(QStringLiteral("Вид/Текущий вид")))
                current = button;
        QVERIFY(current);
        QCOMPARE(current->defaultAction(), window.action("topView"));
        QCOMPARE(current->popupMode(), QToolButton::MenuButtonPopup);
        QVERIFY(window.gridPanelAction()->isChecked() && !window.dimensionPanelAction()->isChecked());
        // The console menu offers the macro run and the help.
        QCOMPARE(window.action("runMacro")->associatedWidgets().size() >= 2, true);
        closeQuietly(window);
    }

    // Subfolders first (an empty one kept), then the folder's own macros, by base name.
    void examplesMenu()
    {
        TestEnv env;
        createSettings(env);
        QVERIFY(env.writeFile("Examples/Кухни/угловая.smac", "// x"));
        QVERIFY(env.writeFile("Examples/Кухни/notes.txt", "x"));
        QVERIFY(QDir().mkpath(env.path("Examples/Пустая")));
        QVERIFY(QDir().mkpath(env.path("Examples/.hidden")));
        QVERIFY(env.writeFile("Examples/b.two.dots.smac", "// x"));
        QVERIFY(env.writeFile("Examples/a.smac", "// x"));
        MainWindow window;
        QMenu *examples = window.menu(QStringLiteral("Примеры"));
        QCOMPARE(entries(examples), (QStringList{"[Кухни]", "[Пустая]", "a", "b"}));
        QMenu *kitchens = examples->actions().first()->menu();
        QCOMPARE(entries(kitchens), QStringList{"угловая"});
        QCOMPARE(kitchens->actions().first()->data().toString(), env.path("Examples/Кухни/угловая.smac"));

        // Choosing one runs it in the active document.
        QStringList runs;
        frameHooks().runMacroFile = [&](const QString &file, bool, bool) {
            runs << file;
            return true;
        };
        window.newDocument(true);
        examples->actions().at(2)->trigger();
        QCOMPARE(runs, QStringList{env.path("Examples/a.smac")});
        closeQuietly(window);
    }

    // New, open and save from the keyboard; the view keys and Tab; F12 starts the help.
    void keyboard()
    {
        TestEnv env;
        createSettings(env);
        QVERIFY(env.writeProgram("BrvHelp", "#!/bin/sh\ntouch \"$(dirname \"$0\")/help-started\"\n"));
        MainWindow window;
        showActive(window);
        QTest::keySequence(&window, QKeySequence(QStringLiteral("Ctrl+N")));
        QCOMPARE(documentWindows(window).size(), 1);
        DocumentCommon *document = documentWindows(window).first();
        macroAnalizer()->executeLine(QStringLiteral("point 1 2 3"));
        const QString file = env.path("Проект 1.xml");
        document->setFileName(file);
        QTest::keySequence(&window, QKeySequence(QStringLiteral("Ctrl+S")));
        QVERIFY(QFile::exists(file));
        QVERIFY(!document->isModified());

        const bool several = window.action("severalViews")->isChecked();
        QTest::keyClick(&window, Qt::Key_Tab);
        QCOMPARE(window.action("severalViews")->isChecked(), !several);

        QTest::keyClick(&window, Qt::Key_F6);
        QVERIFY2(window.historyText()->toPlainText().contains(QStringLiteral("Текущий вид - Вид сверху")),
                 qPrintable(window.historyText()->toPlainText()));
        QTest::keyClick(&window, Qt::Key_F5);
        QVERIFY(window.historyText()->toPlainText().contains(QStringLiteral("Текущий вид - Вид спереди")));

        document->close();
        QTRY_COMPARE_WITH_TIMEOUT(documentWindows(window).size(), 0, brvtest::kPatienceMs);
        DialogAnswerer open;
        open.file(file);
        QTest::keySequence(&window, QKeySequence(QStringLiteral("Ctrl+O")));
        QCOMPARE(open.titles(), QStringList{QStringLiteral("Открыть чертеж...")});
        QCOMPARE(documentWindows(window).size(), 1);
        QCOMPARE(macroAnalizer()->objectNames().size(), 1);

        showActive(window); // the file dialog had the keyboard
        QTest::keyClick(&window, Qt::Key_F12);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(env.path("help-started")), brvtest::kPatienceMs);
        closeQuietly(window);
    }

    // An unreadable document opens nothing and is not remembered, from the console as
    // from a recent entry; a path with "," and "&" reopens from its recent entry.
    void openFailureAndRecentEntries()
    {
        TestEnv env;
        createSettings(env);
        MainWindow window;
        const QString bad = env.path("испорчен.xml");
        QVERIFY(env.writeFile("испорчен.xml", "not a document"));
        const QStringList recentBefore = window.recentPaths();
        DialogAnswerer answerer;
        answerer.always(QMessageBox::Ok);
        macroAnalizer()->executeLine(QStringLiteral("loaddoc ") + MacroAnalizer::fileArgument(bad));
        QTRY_COMPARE_WITH_TIMEOUT(documentWindows(window).size(), 0, brvtest::kPatienceMs);
        QCOMPARE(window.recentPaths(), recentBefore);
        QVERIFY(answerer.texts().join('\n').contains(QStringLiteral("Не смогли открыть документ")));
        QVERIFY2(window.historyText()->toPlainText().contains(QStringLiteral("не удалось открыть документ ") + bad),
                 qPrintable(window.historyText()->toPlainText()));
        QVERIFY(!window.historyText()->toPlainText().contains(QStringLiteral("открыт документ с указанием пути: ") + bad));

        const QString good = env.path("кухня, вариант 1 & 2.xml");
        window.newDocument(true);
        QVERIFY(documentWindows(window).first()->saveTo(good));
        documentWindows(window).first()->setModified(false);
        documentWindows(window).first()->close();
        QTRY_COMPARE_WITH_TIMEOUT(documentWindows(window).size(), 0, brvtest::kPatienceMs);
        window.updateRecentFiles(good);
        QCOMPARE(window.recentAction(0)->text(), QStringLiteral("1: ") + good + QLatin1Char(' ') + window.recentTimes().first());
        window.recentAction(0)->trigger();
        QCOMPARE(documentWindows(window).size(), 1);
        QCOMPARE(documentWindows(window).first()->fileName(), good);
        closeQuietly(window);
    }

    void consoleWithoutDocument()
    {
        TestEnv env;
        createSettings(env);
        MainWindow window;
        DialogAnswerer answerer;
        answerer.always(QMessageBox::Ok);
        // The no-document text is the same from the frame and from a command.
        macroAnalizer()->executeLine(QStringLiteral("fitall"));
        window.SelectAllObj();
        QCOMPARE(answerer.count(), 2);
        QCOMPARE(answerer.texts().at(0), answerer.texts().at(1));
        QCOMPARE(answerer.texts().at(0), QStringLiteral("Нет ни одного активного документа. Для начала необходимо "
                                                        "создать документ. Меню Файл -> Новый проект или открыть "
                                                        "существующий."));
        // "new" typed on the console makes the document without a box first.
        window.setCommandLine(QStringLiteral("new"));
        QTest::keyClick(&window, Qt::Key_Return);
        QCOMPARE(answerer.count(), 2);
        QCOMPARE(documentWindows(window).size(), 1);
        closeQuietly(window);
    }

    // Every action of the view menu that works on the active view says, without a document,
    // that there is none: the preset views, the fits and the three navigation starters alike.
    void viewActionsWithoutDocumentSayIt_data()
    {
        QTest::addColumn<int>("number");
        for (int number = 23; number <= 35; ++number)
            QTest::newRow(qPrintable(QString::number(number))) << number;
    }
    void viewActionsWithoutDocumentSayIt()
    {
        QFETCH(int, number);
        TestEnv env;
        createSettings(env);
        MainWindow window;
        DialogAnswerer answerer;
        answerer.always(QMessageBox::Ok);
        window.action(number)->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(answerer.count(), 1, brvtest::kPatienceMs);
        QCOMPARE(answerer.texts().at(0), QStringLiteral("Нет ни одного активного документа. Для начала необходимо "
                                                        "создать документ. Меню Файл -> Новый проект или открыть "
                                                        "существующий."));
        closeQuietly(window);
    }

    // A point typed while a step waits for one; Enter on an empty line cancels.
    void consoleAnswersSteps()
    {
        TestEnv env;
        createSettings(env);
        MainWindow window;
        window.newDocument(true);
        window.commandAction(QStringLiteral("point"))->trigger();
        QVERIFY(window.activePickState() >= 7 && window.activePickState() <= 54);
        window.setCommandLine(QStringLiteral("100,200"));
        QTest::keyClick(&window, Qt::Key_Return);
        double x = 0, y = 0, z = 1;
        lastPoint(x, y, z);
        QCOMPARE(QVector<double>({x, y, z}), QVector<double>({100, 200, 0}));
        QCOMPARE(macroAnalizer()->objectNames().size(), 1);
        QVERIFY(window.consoleLine()->text().isEmpty());

        window.commandAction(QStringLiteral("line"))->trigger();
        QVERIFY(window.promptLabel()->text() != QStringLiteral("Команда: "));
        QTest::keyClick(&window, Qt::Key_Return);
        QCOMPARE(window.promptLabel()->text(), QStringLiteral("Команда: "));
        QCOMPARE(window.activePickState(), 0);
        closeQuietly(window);
    }

    // "Сдвиг" of a picked object: what is typed in the view goes on the console line and moves
    // the object by that vector, said as a vector; Enter on the empty line ends the command
    // and says so.
    void typedMoveVectorAndEmptyAnswer()
    {
        TestEnv env;
        createSettings(env);
        MainWindow window;
        window.newDocument(true);
        macroAnalizer()->box({0, 0, 0, 100, 100, 100});
        const QString name = macroAnalizer()->objectNames().last();
        macroAnalizer()->executeLine(QStringLiteral("сдвиг ") + name);
        QCOMPARE(window.promptLabel()->text(), QStringLiteral("Вектор сдвига: "));
        QWidget *view = macroAnalizer()->activeView();
        QVERIFY(view);
        view->setFocus();
        QTest::keyClicks(view, QStringLiteral("250 0 -5"));
        QCOMPARE(window.consoleLine()->text(), QStringLiteral("250 0 -5"));
        QTest::keyClick(window.consoleLine(), Qt::Key_Return);
        QCOMPARE(window.activePickState(), 0);
        const QString history = window.historyText()->toPlainText();
        QVERIFY2(history.contains(QStringLiteral("Сдвиг по вектору для 1 объекта(ов).")), qPrintable(history));
        Bnd_Box bounds;
        BRepBndLib::Add(objectShape(macroAnalizer()->findObjectByName(name)), bounds);
        QVERIFY(qAbs(bounds.CornerMin().X() - 250) < 1e-6 && qAbs(bounds.CornerMin().Z() + 5) < 1e-6);

        macroAnalizer()->executeLine(QStringLiteral("сдвиг ") + name);
        QCOMPARE(window.promptLabel()->text(), QStringLiteral("Вектор сдвига: "));
        QTest::keyClick(window.consoleLine(), Qt::Key_Return);
        QCOMPARE(window.activePickState(), 0);
        QCOMPARE(window.promptLabel()->text(), QStringLiteral("Команда: "));
        QVERIFY2(window.historyText()->toPlainText().endsWith(
                     QStringLiteral("Команда прервана: не введено значение \"Вектор сдвига\".")),
                 qPrintable(window.historyText()->toPlainText()));
        closeQuietly(window);
    }

    void lastReleaseAndAbout()
    {
        TestEnv env;
        createSettings(env);
        MainWindow window;
        window.newDocument(true);
        DialogAnswerer answerer;
        answerer.always(QMessageBox::Ok);
        for (int number : {53, 57, 62, 78, 80, 85, 86})
            window.action(number)->trigger();
        QCOMPARE(answerer.count(), 7);
        for (const QString &text : answerer.texts())
            QCOMPARE(text, QStringLiteral("Данная функция будет реализована в следующей версии программы."));

        // "О программе" and the command word open the about window.
        window.action(145)->trigger();
        macroAnalizer()->executeLine(QStringLiteral("программа"));
        int abouts = 0;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (qobject_cast<splash *>(top) && top->isVisible()) {
                ++abouts;
                top->close();
            }
        QCOMPARE(abouts, 2);
        QVERIFY(!window.historyText()->toPlainText().contains(QStringLiteral("Нет такой команды")));
        closeQuietly(window);
    }

    // A command registered with an action is offered at the end of the menu its registration
    // names, with its text and picture, and the action starts the command.
    void registeredCommandBringsItsAction()
    {
        commands::add("пирамида", "pyramid", "PyramidCommand::createPyramid", [](BuilderCall &) {
            return QStringLiteral("Построили пирамиду");
        }).points(3, Mode::PointCoordinates).action("Пирамида", "Создать пирамиду", BRV_PRIMITIVES "box2points.png",
                                                   "Ворпель/Создать/Примитивы");
        TestEnv env;
        createSettings(env);
        MainWindow window;
        QMenu *primitives = window.menu(QStringLiteral("Ворпель/Создать/Примитивы"));
        QAction *pyramid = window.commandAction(QStringLiteral("pyramid"));
        QVERIFY(pyramid && pyramid->isVisible());
        QCOMPARE(primitives->actions().last(), pyramid);
        QCOMPARE(pyramid->toolTip(), QStringLiteral("Создать пирамиду"));
        QVERIFY(!pyramid->icon().isNull());
        window.newDocument(true);
        pyramid->trigger();
        QCOMPARE(window.promptLabel()->text(), QString::fromUtf8(interactionMode(Mode::PointCoordinates)->prompt));
        window.setCommandLine(QStringLiteral("1,2,3"));
        QTest::keyClick(&window, Qt::Key_Return);
        QVERIFY(window.historyText()->toPlainText().contains(QStringLiteral("Построили пирамиду")));
        closeQuietly(window);
        builders::clearRegistry();
        registerModelingBuilders();
    }

    // A window action is one row of the catalogue: added through it (as the table's rows
    // are), it stands in the menu it names with its text, tool tip, shortcut and picture, and
    // its handler or command word runs when it is chosen in the menu or by its shortcut.
    void windowActionFromOneRow_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("handler") << QString();
        QTest::newRow("command word") << QStringLiteral("ver");
    }
    void windowActionFromOneRow()
    {
        QFETCH(QString, command);
        static MainWindow *ranIn = nullptr;
        static int runs = 0;
        ranIn = nullptr;
        runs = 0;
        const QByteArray word = command.toLatin1();
        addWindowAction({0, "checkAction", "Проверочное действие", "Проверить одну строку", "Ctrl+Shift+F11",
                         BRV_ICONS "help-about.png", command.isEmpty() ? nullptr : word.constData(),
                         [](MainWindow &window, QAction *action) {
                             QObject::connect(action, &QAction::triggered, &window, [&window]() {
                                 ranIn = &window;
                                 ++runs;
                             });
                         },
                         0, "Справка"});
        TestEnv env;
        createSettings(env);
        auto *window = new MainWindow;
        removeWindowAction("checkAction");
        QAction *check = window->action(QStringLiteral("checkAction"));
        QVERIFY(check && check->isVisible() && check->isEnabled());
        QMenu *help = window->menu(QStringLiteral("Справка"));
        QCOMPARE(help->actions().last(), check);
        QCOMPARE(entries(help), (QStringList{"Всплывающие подсказки", "Вызов справки", "О программе",
                                             "Проверочное действие"}));
        QCOMPARE(check->toolTip(), QStringLiteral("Проверить одну строку"));
        QCOMPARE(check->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+F11")));
        QVERIFY(!check->icon().isNull());
        QCOMPARE(check->data().toString(), command);

        // Chosen in its menu with the mouse, then by its shortcut.
        showActive(*window);
        const QString history = window->historyText()->toPlainText();
        help->popup(window->mapToGlobal(QPoint(10, 10)));
        QVERIFY(QTest::qWaitForWindowExposed(help, brvtest::kPatienceMs));
        QTest::mouseClick(help, Qt::LeftButton, {}, help->actionGeometry(check).center());
        QTRY_VERIFY_WITH_TIMEOUT(!help->isVisible(), brvtest::kPatienceMs);
        showActive(*window);
        QTest::keySequence(window, QKeySequence(QStringLiteral("Ctrl+Shift+F11")));
        if (command.isEmpty()) {
            // Without a command word the handler alone runs it.
            QCOMPARE(runs, 2);
            QCOMPARE(ranIn, window);
        } else {
            // A command word goes to the interpreter as a typed line would, and only there.
            QCOMPARE(runs, 0);
            const QString added = window->historyText()->toPlainText().mid(history.size());
            QCOMPARE(added.count(QStringLiteral("Команда: версия. Результат - вывод информации о системе:")), 2);
        }
        closeQuietly(*window);
        delete window;

        // Taken out again, it is gone from the next window.
        MainWindow without;
        QVERIFY(!without.action(QStringLiteral("checkAction")));
        QCOMPARE(entries(without.menu(QStringLiteral("Справка"))).size(), 3);
        closeQuietly(without);
    }

    // Every picture the actions, menus, panels and cursors name is there.
    void pictures()
    {
        initEditorResources();
        QStringList missing;
        for (const ActionSpec &spec : actionCatalogue())
            if (spec.icon && QIcon(QString::fromUtf8(spec.icon)).pixmap(20, 20).isNull())
                missing << QString::fromUtf8(spec.icon);
        for (const CommandDescription *command : commands::all())
            if (!command->icon.isEmpty() && QIcon(command->icon).pixmap(20, 20).isNull())
                missing << command->icon;
        const QStringList others = {
            BRV_CREATE2D "2Darc.png", BRV_CREATE2D "2Dcircle.png", BRV_PRIMITIVES "rectangle.png",
            BRV_PRIMITIVES "disk.png", BRV_PRIMITIVES "plane.png", BRV_ICONS "text-x-c.png",
            BRV_TOOLS "gridact.png", BRV_MACRO "manual_line.png", BRV_MACRO "start_analize.png",
            BRV_ICONS "MainWindow.png", ":/Cursor/Resurs/cursors/cursor_zoom.png",
            ":/Cursor/Resurs/cursors/cursor_rotate.png"};
        for (const QString &path : others)
            if (QIcon(path).pixmap(20, 20).isNull())
                missing << path;
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(' ')));
        const QPixmap picture(QStringLiteral(":/Brelvik/icons/Resurs/splash.jpg"));
        QCOMPARE(picture.size(), QSize(splash::Width, splash::Height));
        QVERIFY(!cursorForMode(4)->pixmap().isNull());
        QVERIFY(!cursorForMode(5)->pixmap().isNull());
    }
};

QTEST_MAIN(TestMainMenus)
#include "tst_mainmenus.moc"
