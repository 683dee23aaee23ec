// The main window frame on the offscreen platform: Settings.db and the paths file at
// start-up, the recent projects, the console panels, document windows and their close
// question, and the handling of the command-line argument.
#include "editor/app/mainwindow.h"
#include "tests/support/patience.h"
#include "tablekit/lineedit.h"
#include "tablekit/simplebutton.h"
#include <QMenu>
#include "editor/core/applicationglobals.h"
#include "editor/core/documentview.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/objectlayout.h"
#include "editor/core/ocafdocument.h"
#include "editor/core/settingsstore.h"
#include "editor/modeling/modelingregistry.h"

#include "tests/support/editorfixture.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/sqlitefixture.h"
#include "tests/support/testenv.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QTextEdit>
#include <QtTest>

#include <TDF_ChildIterator.hxx>

using brvtest::DialogAnswerer;
using brvtest::SqliteFixture;
using brvtest::TestEnv;

namespace {

// Call this before constructing MainWindow: the window looks for Settings.db at start-up, and when
// it is missing the constructor brings up a message box, as createsSettingsOnFirstStart shows.
// Tests that queue no answers rely on that box not coming.
void createSettings(const TestEnv &env)
{
    // The connection is opened and closed around the creation, so none is left open from here when
    // the window starts or when SqliteFixture reads the file.
    openSettingsConnection(ConnectionKinds::Settings);
    SettingsCreator().createEditorSettingsDatabase(env.path(QStringLiteral("Settings.db")));
    closeSettingsConnection(ConnectionKinds::Settings);
}

// An entry that holds a line break spans several elements. "Установили текущий каталог
// моделей:\n/data/models" gives two, so first() and contains() on this list must be compared with
// single lines, and tests that need heading and path together search the whole text instead.
QStringList historyLines(MainWindow &window)
{
    return window.historyText()->toPlainText().split(QLatin1Char('\n'));
}

// Closes every document window without questions, then the main window.
void closeQuietly(MainWindow &window)
{
    // The close question depends on the modified flag, so clearing it first lets the main window
    // close without a box. Sub-windows of another class fail the cast and are left alone.
    for (QMdiSubWindow *sub : window.mdiArea()->subWindowList()) {
        if (auto *document = qobject_cast<DocumentCommon *>(sub))
            document->setModified(false);
    }
    // Closing also writes settings and recent files, so the TestEnv holding Settings.db must still
    // be alive at this point.
    window.close();
}

// The iterator is made without its all-levels flag, so it visits just the direct children of the
// main label. An object label nested deeper would not be counted.
int objectCount(const Handle(TDocStd_Document) &document)
{
    int count = 0;
    for (TDF_ChildIterator it(document->Main()); it.More(); it.Next())
        count += isObjectLabel(it.Value()) ? 1 : 0;
    return count;
}

// subWindowList() returns windows in creation order by default, so at(0) is the one opened first,
// whichever is active. The pointers are borrowed from the MDI area, and a closed window may stay
// listed until the event loop deletes it. That is why size checks after a close wait with
// QTRY_COMPARE_WITH_TIMEOUT and take the list anew.
QList<DocumentCommon *> documentWindows(MainWindow &window)
{
    QList<DocumentCommon *> list;
    for (QMdiSubWindow *sub : window.mdiArea()->subWindowList())
        if (auto *document = qobject_cast<DocumentCommon *>(sub))
            list.append(document);
    return list;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for its
// namesake. Each test makes its own TestEnv before its window; keep that order, since locals are
// destroyed in reverse and the window must go before the folder it works on. Hooks that the
// start-up uses must also be set before the window is constructed.
class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test and before each data row.
    void init()
    {
        // The hooks outlive a test, and the lambdas put into them capture that test's locals by
        // reference. A hook left in place would refer to variables that no longer exist.
        frameHooks() = FrameHooks();
        setModelsFolder(QString());
    }

    // The one test that starts on purpose without createSettings, to see the window build the
    // database itself.
    void createsSettingsOnFirstStart()
    {
        TestEnv env;
        // The box comes up inside the MainWindow constructor, so the answerer has to exist before
        // the window does.
        DialogAnswerer answerer;
        answerer.button(QMessageBox::Ok);
        MainWindow window;
        QCOMPARE(answerer.titles(), QStringList{QStringLiteral("Создаю настройки")});
        QCOMPARE(answerer.texts(), QStringList{QStringLiteral("Не найден файл с настройками. Создаю пустой шаблон.")});
        // A new database already holds all nine rows of the recent list. An unused row carries a
        // placeholder, not a missing record: closeWritesOwnChanges reads "0" from one.
        QCOMPARE(SqliteFixture::value(env.path("Settings.db"), "SELECT COUNT(*) FROM LastFiles").toInt(), 9);
        QVERIFY(historyLines(window).contains(QStringLiteral("Не найден файл с настройками путей. Пропускаем.")));
        // The first recent action doubles as the notice for an empty list, while the command that
        // clears the list is hidden.
        QCOMPARE(window.recentAction(0)->text(), QStringLiteral("Список пуст"));
        QVERIFY(!window.action("clearRecent")->isVisible());
        closeQuietly(window);
    }

    // The expected values fit a reader that cuts a fixed number of characters from each line: two
    // from the first, one from the second. "/data/models/\n" less two gives "/data/models", and
    // "@/lib.db\n" less one gives "@/lib.db". The rows pin this down for other line ends and for a
    // missing last break.
    void pathsFile_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("models");
        QTest::addColumn<QStringList>("attached");    // libraries handed to the reader
        QTest::addColumn<QStringList>("libraryLines"); // libraries the file names
        // Message boxes expected at start-up, 0 or 1. A file that cannot be used as a whole is
        // reported in the history and raises no box.
        QTest::addColumn<int>("boxes");
        QTest::addColumn<QString>("firstLine");        // first history line after start-up

        // "@" stands for the application folder of the test.
        QTest::newRow("models folder and one library")
            << QByteArray("/data/models/\n@/lib.db\n") << "/data/models" << QStringList{"@/lib.db"}
            << QStringList{"@/lib.db"} << 0 << QStringLiteral("Установили текущий каталог моделей:");
        // Two characters off "/data/models/\r\n" are just the line end, so the slash stays. One
        // off "@/lib.db\r\n" leaves the carriage return in the name; no such file exists, so
        // nothing is attached and one box tells of it.
        QTest::newRow("windows line ends keep the slash and a carriage return")
            << QByteArray("/data/models/\r\n@/lib.db\r\n") << "/data/models/" << QStringList()
            << QStringList{"@/lib.db\r"} << 1 << QStringLiteral("Установили текущий каталог моделей:");
        // The second line is empty once its break is cut. That means no library at all, which
        // differs from a library that cannot be found: no box comes.
        QTest::newRow("empty second line attaches nothing")
            << QByteArray("/data/models/\n\n") << "/data/models" << QStringList() << QStringList() << 0
            << QStringLiteral("Установили текущий каталог моделей:");
        // The final character is cut whether or not it is a line break, so the X is added here to
        // be lost and the name still matches lib.db.
        QTest::newRow("last line without line break loses its last character")
            << QByteArray("/data/models/\n@/lib.dbX") << "/data/models" << QStringList{"@/lib.db"}
            << QStringList{"@/lib.db"} << 0 << QStringLiteral("Установили текущий каталог моделей:");
        // The first line is not applied on its own: without a second one the models folder stays
        // empty, as init() left it.
        QTest::newRow("one line only")
            << QByteArray("/data/models/\n") << "" << QStringList() << QStringList() << 0
            << QStringLiteral("Некорректные данные с настройками путей. Пропускаем.");
    }
    // The files, the hook and the answerer are all set up before the window, because the whole
    // paths file is dealt with in its constructor.
    void pathsFile()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, models);
        QFETCH(QStringList, attached);
        QFETCH(QStringList, libraryLines);
        QFETCH(int, boxes);
        QFETCH(QString, firstLine);
        TestEnv env;
        createSettings(env);
        // The library only has to exist. The hook below takes the place of the reader, so the
        // content "x" is never parsed.
        QVERIFY(env.writeFile("lib.db", "x"));
        // replace() changes the fetched local copy in place and returns it, so the file gets real
        // paths where the row has "@".
        QVERIFY(env.writeFile("Brelvik.cfg", contents.replace('@', env.appDir().toUtf8())));
        // Makes the same substitution in the expected strings. The list is taken by value, so the
        // fetched columns keep their "@".
        const auto expand = [&](QStringList list) {
            for (QString &s : list)
                s.replace(QLatin1Char('@'), env.appDir());
            return list;
        };
        QStringList reader;
        // Records each name handed to the reader and reports success. For a missing library the
        // expected record is empty, so the check for the file has to come before this call.
        frameHooks().loadPrototypeLibrary = [&](const QString &file) {
            reader.append(file);
            return true;
        };

        DialogAnswerer answerer;
        // Any number of boxes is answered, so an unexpected one shows up as a wrong count and does
        // not leave the test waiting in a modal dialog.
        answerer.always(QMessageBox::Ok);
        MainWindow window;
        QCOMPARE(modelsFolder(), models);
        QCOMPARE(reader, expand(attached));
        QCOMPARE(answerer.count(), boxes);
        // Rows without a box have no first text, and some have no library line either, so first()
        // may be called only under this condition.
        if (boxes)
            QCOMPARE(answerer.texts().first(),
                     QStringLiteral("Файл %1 не найден.\nНе смогли загрузить библиотеку прототипов.")
                         .arg(expand(libraryLines).first()));
        const QString history = window.historyText()->toPlainText();
        QCOMPARE(historyLines(window).first(), firstLine);
        if (!models.isEmpty())
            QVERIFY(history.contains(QStringLiteral("Установили текущий каталог моделей:\n") + models));
        // Only a library that was attached is said to be: a missing one is not.
        QStringList written;
        for (const QString &library : expand(attached))
            written.append(QStringLiteral("Подключили библиотеку прототипов:\n") + library);
        // Counting the headings catches an extra entry, which the search for each expected one
        // below would not notice.
        QCOMPARE(history.count(QStringLiteral("Подключили библиотеку прототипов:")), written.size());
        // The history panel shows a carriage return as a line break of its own.
        for (const QString &line : written)
            QVERIFY2(history.contains(QString(line).remove(QLatin1Char('\r'))), qPrintable(history));
        closeQuietly(window);
    }

    // Runs two starts on one Settings.db. Row 31 holds the catalogue folder: the first window must
    // read it, pass it to the panel and write back the folder shown when it closes.
    void cataloguePanel()
    {
        TestEnv env;
        createSettings(env);
        // The database is already there, so the statement changes the row just created by
        // createSettings.
        SqliteFixture::create(env.path("Settings.db"), {"UPDATE Settings SET value='/stored/folder' WHERE id=31"});
        // The empty second line makes this a valid paths file without a library, so the start-up
        // needs no answer to a box.
        QVERIFY(env.writeFile("Brelvik.cfg", "/data/models/\n\n"));
        QString madeWith;
        // Both arguments are joined into one string so that a single comparison checks the models
        // folder and the stored folder together. The label stands in for the real catalogue
        // widget.
        frameHooks().makeCataloguePanel = [&](const QString &models, const QString &folder) {
            madeWith = models + QLatin1Char('|') + folder;
            return new QLabel(QStringLiteral("каталог"));
        };
        // The catalogue shows the stored folder, until the user goes to another one.
        QString shown = QStringLiteral("/stored/folder");
        // The variable is captured by reference, so the change made further down is what the
        // window gets when it asks at closing.
        frameHooks().catalogueFolder = [&shown](QWidget *) { return shown; };
        {
            // The inner scope destroys this window before the second start below.
            MainWindow window;
            QCOMPARE(madeWith, QStringLiteral("/data/models|/stored/folder"));
            QToolBar *panel = window.panel(6);
            QVERIFY(panel);
            QCOMPARE(panel->objectName(), QStringLiteral("HelperPan"));
            QCOMPARE(panel->windowTitle(), QStringLiteral("Вспомогательная панель"));
            QVERIFY(window.cataloguePanel());
            shown = QStringLiteral("/chosen/folder");
            window.close();
        }
        // The stored value now comes from the hook as it answered at closing, not from the value
        // read at start-up.
        QCOMPARE(SqliteFixture::value(env.path("Settings.db"), "SELECT value FROM Settings WHERE id=31").toString(),
                 QStringLiteral("/chosen/folder"));

        // Without a paths file there is no HelperPan, and the stored folder is kept.
        QFile::remove(env.path("Brelvik.cfg"));
        MainWindow plain;
        QVERIFY(!plain.panel(6));
        plain.close();
        QCOMPARE(SqliteFixture::value(env.path("Settings.db"), "SELECT value FROM Settings WHERE id=31").toString(),
                 QStringLiteral("/chosen/folder"));
    }

    // The list is newest first, holds at most nine paths and never lists one twice. Paths and
    // times are parallel lists, so an entry has the same index in both.
    void recentProjects()
    {
        TestEnv env;
        createSettings(env);
        MainWindow window;
        QStringList opened;
        // Prepending mirrors what the window should do: after the loop the list runs from project9
        // down to project1.
        for (int i = 1; i <= 9; ++i) {
            opened.prepend(QStringLiteral("/p/project%1.xml").arg(i));
            window.updateRecentFiles(opened.first());
        }
        QCOMPARE(window.recentPaths(), opened);
        const QStringList timesBefore = window.recentTimes();
        // The stored form of a time, for example "01.01.2026 в 10:00:00".
        QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} в \\d\\d:\\d\\d:\\d\\d$"))
                    .match(timesBefore.first()).hasMatch());

        // Reopening the third entry moves it first; the first two move down with their times.
        const QString third = opened.at(2);
        window.updateRecentFiles(third);
        QCOMPARE(window.recentPaths().mid(0, 3), (QStringList{third, opened.at(0), opened.at(1)}));
        // Times 1 and 2 must equal the former times 0 and 1. The moved entry is left out, since
        // reopening gives it a new time.
        QCOMPARE(window.recentTimes().mid(1, 2), timesBefore.mid(0, 2));
        QCOMPARE(window.recentPaths().size(), 9);

        // A tenth project drops the oldest.
        const QString oldest = window.recentPaths().last();
        window.updateRecentFiles(QStringLiteral("/p/with blank.xml"));
        QCOMPARE(window.recentPaths().size(), 9);
        QCOMPARE(window.recentTimes().size(), 9);
        QVERIFY(!window.recentPaths().contains(oldest));
        // The text is made of the position counted from 1, the path and the time.
        QCOMPARE(window.recentAction(0)->text(),
                 QStringLiteral("1: /p/with blank.xml ") + window.recentTimes().first());
        // The command data quotes the path, so that blanks, commas and "&" reach the command.
        QCOMPARE(window.recentAction(0)->data().toString(), QStringLiteral("loaddoc \"/p/with blank.xml\""));
        QVERIFY(window.action("clearRecent")->isVisible());

        // Closing writes the nine rows.
        const QStringList expected = window.recentPaths();
        window.close();
        QCOMPARE(SqliteFixture::column(env.path("Settings.db"), "SELECT FilePath FROM LastFiles ORDER BY id").size(), 9);
        QStringList stored;
        for (const QVariant &v : SqliteFixture::column(env.path("Settings.db"), "SELECT FilePath FROM LastFiles ORDER BY id"))
            stored.append(v.toString());
        // The order matters as well as the content: the row with the lowest id holds the newest
        // project.
        QCOMPARE(stored, expected);

        // The next start reads them back.
        MainWindow again;
        QCOMPARE(again.recentPaths(), expected);
        // Back to the state of a fresh database. The first action now carries a bare "loaddoc",
        // which has no path and so asks for a file.
        again.clearRecent();
        QCOMPARE(again.recentAction(0)->text(), QStringLiteral("Список пуст"));
        QCOMPARE(again.recentAction(0)->data().toString(), QStringLiteral("loaddoc"));
        // Starts at 1 because action 0 stays in use for the empty-list notice.
        for (int i = 1; i < 9; ++i)
            QVERIFY(!again.recentAction(i)->isVisible());
        QVERIFY(!again.action("clearRecent")->isVisible());
        closeQuietly(again);
    }

    // The close writes only what this editor changed, and the folder at the user's home as
    // an empty value (read back as the home of whoever runs the program); what another editor
    // of the installation wrote meanwhile stays, its recent files merged with these.
    void closeWritesOwnChanges()
    {
        // Row 34 holds the last used folder and row 31 the catalogue folder. This window changes
        // the first and leaves the second alone.
        TestEnv env;
        createSettings(env);
        const QString settings = env.path(QStringLiteral("Settings.db"));
        const QString projects = QDir::homePath() + QStringLiteral("/Проекты");
        {
            MainWindow window;
            // Set after the window is made, because the start-up loads this value from the
            // database and would replace an earlier one.
            setLastFolder(projects);
            // Plays the other editor: the rows change on disk while this window still holds what
            // it read at start-up.
            QVERIFY(SqliteFixture::create(settings, {"UPDATE Settings SET value='/их' WHERE id=31",
                                                     "UPDATE LastFiles SET FilePath='/их.xml', "
                                                     "DateTime='01.01.2026 в 10:00:00' WHERE id=1"}));
            window.updateRecentFiles(QStringLiteral("/мой.xml"));
            closeQuietly(window);
        }
        QCOMPARE(SqliteFixture::value(settings, "SELECT value FROM Settings WHERE id=34").toString(), projects);
        // This window did not touch row 31, so writing back its own old value would have lost the
        // other editor's folder.
        QCOMPARE(SqliteFixture::value(settings, "SELECT value FROM Settings WHERE id=31").toString(), QStringLiteral("/их"));
        // This window's project comes first, the other editor's moves from row 1 to row 2, and the
        // third row still has the "0" of an unused one.
        QCOMPARE(SqliteFixture::column(settings, "SELECT FilePath FROM LastFiles ORDER BY id").mid(0, 3),
                 QVariantList({"/мой.xml", "/их.xml", "0"}));
        {
            MainWindow window;
            QCOMPARE(lastFolder(), projects);
            // The home folder is the special case: the value stored is empty, and the start that
            // follows turns it back into the home path.
            setLastFolder(QDir::homePath());
            closeQuietly(window);
        }
        QCOMPARE(SqliteFixture::value(settings, "SELECT value FROM Settings WHERE id=34").toString(), QString());
        MainWindow again;
        QCOMPARE(lastFolder(), QDir::homePath());
        closeQuietly(again);
    }

    // A setting the close cannot write is named in the message, each in its own words; the
    // stored settings stay as they were.
    void closeNamesTheSettingItCannotWrite_data()
    {
        // The id names the Settings row that will refuse the update, and the message is the text
        // expected for just that row.
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("message");
        QTest::newRow("several views") << 30 << "Не смогли записать настройки видовых окон.";
        QTest::newRow("tool tips") << 32 << "Не смогли записать состояние всплывающих подсказок.";
        QTest::newRow("perspective") << 33 << "Не смогли записать состояние перспективных видов.";
        QTest::newRow("folder") << 34 << "Не смогли записать текущий используемый каталог.";
    }
    void closeNamesTheSettingItCannotWrite()
    {
        QFETCH(int, id);
        QFETCH(QString, message);
        TestEnv env;
        createSettings(env);
        const QString settings = env.path(QStringLiteral("Settings.db"));
        // The trigger fires for the chosen row alone and aborts the update with an error. Updates
        // of the other rows would succeed on their own, so the unchanged table checked at the end
        // means that one refusal must undo them too.
        QVERIFY(SqliteFixture::create(settings, {QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Settings WHEN "
                                                                "OLD.id = %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                                     .arg(id)}));
        // The complete table is kept, not just the refused row, in order to show that nothing else
        // was written.
        const QList<QVariantList> before = SqliteFixture::rows(settings, "SELECT id, value FROM Settings ORDER BY rowid");
        DialogAnswerer answers;
        answers.always(QMessageBox::Ok);
        {
            MainWindow window;
            // Every setting of the close changes, the refused one among them.
            window.action("severalViews")->setChecked(!window.action("severalViews")->isChecked());
            window.action("toolTips")->setChecked(!window.action("toolTips")->isChecked());
            window.setPerspectiveViews(!perspectiveViews());
            setLastFolder(QDir::homePath() + QStringLiteral("/Проекты"));
            closeQuietly(window);
        }
        // Exactly one box: the settings that were not refused must not be reported.
        QCOMPARE(answers.texts(), QStringList{message});
        QCOMPARE(answers.titles(), QStringList{QStringLiteral("Ошибка")});
        QCOMPARE(SqliteFixture::rows(settings, "SELECT id, value FROM Settings ORDER BY rowid"), before);
        // Both values outlive the window, so they are put back for the tests that run after this
        // one.
        setLastFolder(QDir::homePath());
        setPerspectiveViews(true);
    }

    void consolePanels()
    {
        TestEnv env;
        createSettings(env);
        MainWindow window;
        // The button follows the text of the line: disabled while it is empty, enabled after the
        // first character, disabled again when that is deleted.
        QAbstractButton *execute = window.executeButton();
        QVERIFY(!execute->isEnabled());
        QCOMPARE(window.consoleLine()->hintText(),
                 QStringLiteral("Введите команду для обработки в Анализаторе команд"));
        QCOMPARE(window.consoleLine()->minimumHeight(), 20);
        // The drop-down button at the left end of the line, the execute button at its right.
        auto *menuButton = qobject_cast<SimpleButton *>(window.consoleLine()->sideWidget(0));
        QVERIFY(menuButton && menuButton->hasMenu());
        QStringList entries;
        for (QAction *entry : menuButton->menu()->actions())
            entries << entry->text();
        QVERIFY2(entries.contains(QStringLiteral("Ввод одной команды"))
                     && entries.contains(QStringLiteral("Очистить историю команд")),
                 qPrintable(entries.join('|')));
        QCOMPARE(window.consoleLine()->sideWidget(1), static_cast<QWidget *>(execute));
        // Both ends of the line use the same button class; having a menu is what tells the
        // drop-down from the execute button.
        QVERIFY(qobject_cast<SimpleButton *>(execute) && !qobject_cast<SimpleButton *>(execute)->hasMenu());
        // Real key events are sent here, so the enabling is checked as it happens for typed text.
        QTest::keyClick(window.consoleLine(), Qt::Key_A);
        QVERIFY(execute->isEnabled());
        QTest::keyClick(window.consoleLine(), Qt::Key_Backspace);
        QVERIFY(!execute->isEnabled());
        QCOMPARE(window.promptLabel()->text(), QStringLiteral("Команда: "));
        QTextEdit *history = window.historyText();
        QVERIFY(history->isReadOnly());
        QVERIFY(!history->isUndoRedoEnabled());
        QCOMPARE(history->minimumHeight(), 60);
        // Minimum and maximum are equal, which fixes the height of the history.
        QCOMPARE(history->maximumHeight(), 60);
        QVERIFY(window.findChild<QToolBar *>(QStringLiteral("HistoryPanel")));
        QVERIFY(window.findChild<QToolBar *>(QStringLiteral("PanelMac")));

        // A typed line goes to the command interpreter, which answers in the history.
        window.newDocument(false);
        window.setCommandLine(QStringLiteral("foo 1 2"));
        execute->click();
        // Executing empties the line, ready for the next command.
        QVERIFY(window.consoleLine()->text().isEmpty());
        // The reply repeats the whole line with its arguments, not just the unknown word "foo".
        QVERIFY2(history->toPlainText().contains(
                     QStringLiteral("Нет такой команды: foo 1 2. Обратитесь к справочнику макрокоманд.")),
                 qPrintable(history->toPlainText()));
        closeQuietly(window);
    }

    // The two actions and the global flag perspectiveViews() must agree at all times, with exactly
    // one action checked.
    void perspectiveSwitch()
    {
        TestEnv env;
        createSettings(env);
        MainWindow window;
        QAction *ortho = window.action("orthographic");
        QAction *persp = window.action("perspective");
        // Compared with the flag and not with a constant, since the start value comes from the
        // settings.
        QCOMPARE(persp->isChecked(), perspectiveViews());
        // Switching to false and then to true covers both directions, whichever state the window
        // started in.
        window.setPerspectiveViews(false);
        QVERIFY(ortho->isChecked() && !persp->isChecked());
        QVERIFY(!perspectiveViews());
        window.setPerspectiveViews(true);
        QVERIFY(!ortho->isChecked() && persp->isChecked());
        QVERIFY(perspectiveViews());

        // Navigation actions follow the active view.
        window.setNavigationEnabled(false);
        QVERIFY(!window.action("zoom")->isEnabled());
        QVERIFY(!window.action("rotation")->isEnabled());
        window.setNavigationEnabled(true);
        QVERIFY(window.action("pan")->isEnabled());
        closeQuietly(window);
    }

    // The facade follows the active window and lets go of closed ones.
    void facadeFollowsWindows()
    {
        TestEnv env;
        createSettings(env);
        // Made on the heap so that the test can delete it while a document window is still open.
        auto *window = new MainWindow();
        window->newDocument(false);
        window->newDocument(false);
        QList<DocumentCommon *> documents = documentWindows(*window);
        window->mdiArea()->setActiveSubWindow(documents.at(0));
        QCOMPARE(macroAnalizer()->activeDocument(), documents.at(0)->document());
        window->mdiArea()->setActiveSubWindow(documents.at(1));
        QCOMPARE(macroAnalizer()->activeDocumentWindow(), documents.at(1));
        // Without this the close below would bring up the question, and this test has no answerer.
        documents.at(1)->setModified(false);
        documents.at(1)->close();
        QTRY_COMPARE_WITH_TIMEOUT(documentWindows(*window).size(), 1, brvtest::kPatienceMs);
        // With the active window gone, the facade falls back to the one that is left.
        QCOMPARE(macroAnalizer()->activeDocument(), documents.at(0)->document());
        // Deleting the main window with a window still open leaves the facade without one.
        delete window;
        QVERIFY(macroAnalizer()->activeDocument().IsNull());
    }

    void escapeWithoutDocumentWarns()
    {
        TestEnv env;
        createSettings(env);
        MainWindow window;
        DialogAnswerer answerer;
        answerer.always(QMessageBox::Ok);
        // The key goes to the main window itself, with no document open that could handle it.
        QTest::keyClick(&window, Qt::Key_Escape);
        QCOMPARE(answerer.titles(), QStringList{QStringLiteral("Ошибка при выполнении команды.")});
        // Asking for the pick state without a document returns 1 and warns as well. The order of
        // the checks matters: one title after Escape, a count of two after this call.
        QCOMPARE(window.activePickState(), 1);
        QCOMPARE(answerer.count(), 2);
        closeQuietly(window);
    }

    void newWindowAndCloseQuestion()
    {
        TestEnv env;
        createSettings(env);
        MainWindow window;
        window.newDocument(false);
        QList<DocumentCommon *> documents = documentWindows(window);
        QCOMPARE(documents.size(), 1);
        QCOMPARE(documents.first()->windowTitle(), QStringLiteral("Чертеж '*' : Аксонометрия"));
        QVERIFY(documents.first()->isMaximized());
        // Only the last two lines are compared, because the start-up has already written its own
        // lines to the history.
        QCOMPARE(historyLines(window).mid(historyLines(window).size() - 2),
                 (QStringList{QStringLiteral("Команда: новый"),
                              QStringLiteral("Результат: Создан новый чертеж. Вид по умолчанию: Аксонометрия")}));

        // Cancel keeps the window open; and closing the main window then writes nothing.
        SqliteFixture::create(env.path("Settings.db"), {"UPDATE LastFiles SET FilePath='kept'"});
        // Gives the window a change to write; without one, untouched rows would prove nothing.
        window.updateRecentFiles(QStringLiteral("/p/new.xml"));
        DialogAnswerer cancel;
        cancel.button(QMessageBox::Cancel);
        // A refusal from one document window must stop the main window too, so close() returns
        // false.
        QVERIFY(!window.close());
        QCOMPARE(cancel.titles(), QStringList{QStringLiteral("Текущий документ")});
        QCOMPARE(cancel.texts(), QStringList{QStringLiteral("Сохранить изменения текущего документа?")});
        QCOMPARE(documentWindows(window).size(), 1);
        QCOMPARE(SqliteFixture::value(env.path("Settings.db"), "SELECT COUNT(*) FROM LastFiles WHERE FilePath='kept'").toInt(), 9);

        // The same question comes again because cancelling changed nothing. This answerer gets the
        // box although the first is still in scope, as its own count shows.
        DialogAnswerer discard;
        discard.button(QMessageBox::Discard);
        QVERIFY(window.close());
        QCOMPARE(discard.count(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(documentWindows(window).size(), 0, brvtest::kPatienceMs);
    }

    // Save in the close question saves the window that is closing, also when another
    // window is the active one.
    void saveAnswerSavesClosingWindow()
    {
        TestEnv env;
        createSettings(env);
        MainWindow window;
        window.newDocument(false);
        window.newDocument(false);
        QList<DocumentCommon *> documents = documentWindows(window);
        QCOMPARE(documents.size(), 2);
        DocumentCommon *closing = documents.at(0);
        DocumentCommon *active = documents.at(1);
        // With names set, Save writes directly. Without one it would open a file dialog, as in
        // saveWithoutNameCancelled.
        closing->setFileName(env.path("closing.xml"));
        active->setFileName(env.path("active.xml"));
        // One object goes into the closing document alone, so that the file can be recognised by
        // its content as well as its name.
        newObjectLabel(closing->document()->Main(), QStringLiteral("Box"));
        // The closing window must not be the active one, or saving the wrong document would go
        // unnoticed.
        window.mdiArea()->setActiveSubWindow(active);
        QCOMPARE(window.activeDocument(), active);

        DialogAnswerer answerer;
        answerer.button(QMessageBox::Save);
        QVERIFY(closing->close());
        QCOMPARE(answerer.texts(), QStringList{QStringLiteral("Сохранить изменения текущего документа?")});
        QVERIFY(QFile::exists(env.path("closing.xml")));
        QVERIFY(!QFile::exists(env.path("active.xml")));
        // The other window is neither written nor marked as saved.
        QVERIFY(active->isModified());

        // The saved file reopens with its object.
        Handle(TDocStd_Document) reread;
        openOcafDocument(reread, env.path("closing.xml"), 0);
        QVERIFY(!reread.IsNull());
        int objects = 0;
        for (TDF_ChildIterator it(reread->Main()); it.More(); it.Next())
            objects += isObjectLabel(it.Value()) ? 1 : 0;
        QCOMPARE(objects, 1);
        closeOcafDocument(reread);
        closeQuietly(window);
    }

    // Save on a window without a file name asks for one; cancelling keeps the window open.
    void saveWithoutNameCancelled()
    {
        TestEnv env;
        createSettings(env);
        MainWindow window;
        window.newDocument(true);
        DocumentCommon *document = documentWindows(window).first();
        DialogAnswerer answerer;
        // The answers are used in order: Save for the question, then a rejection for the file
        // dialog. Both must be asked, hence the count of two.
        answerer.button(QMessageBox::Save).reject();
        QVERIFY(!document->close());
        QCOMPARE(answerer.count(), 2);
        QCOMPARE(documentWindows(window).size(), 1);
        closeQuietly(window);
    }

    // "loaddoc" and "append" without a file ask for it; the name reaches the document
    // unchanged whatever blanks, commas or "&" it holds.
    void documentFileDialogs()
    {
        TestEnv env;
        createSettings(env);
        registerModelingBuilders();
        MainWindow window;
        // Folder and file name hold the characters that could split or alter a command argument:
        // blanks, commas and "&".
        const QString folder = env.path(QStringLiteral("кухни, мои & старые"));
        QVERIFY(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("/угол 1,2.xml");
        window.newDocument(true);
        macroAnalizer()->executeLine(QStringLiteral("точка 5 6 7"));
        DocumentCommon *source = documentWindows(window).first();
        QVERIFY(source->saveTo(file));
        // Keeps the close from asking, as no answerer exists yet.
        source->setModified(false);
        source->close();
        QTRY_COMPARE_WITH_TIMEOUT(documentWindows(window).size(), 0, brvtest::kPatienceMs);

        // Without a document the command's cancel warns before the dialog comes.
        DialogAnswerer open;
        // The queue follows the order of the boxes: OK for the warning, then the file for the
        // dialog. The dialog is therefore title 1, counted from 0.
        open.button(QMessageBox::Ok).file(file);
        macroAnalizer()->executeLine(QStringLiteral("loaddoc"));
        QCOMPARE(open.titles().value(1), QStringLiteral("Открыть чертеж..."));
        QCOMPARE(documentWindows(window).size(), 1);
        QCOMPARE(documentWindows(window).first()->fileName(), file);
        QCOMPARE(lastFolder(), folder);

        window.newDocument(true);
        // Moves the last folder elsewhere, so that the check after the append shows the command
        // itself setting it again.
        setLastFolder(env.appDir());
        DialogAnswerer append;
        append.file(file);
        macroAnalizer()->executeLine(QStringLiteral("append"));
        // With a document open no warning comes first, so the dialog is the single title here.
        QCOMPARE(append.titles(), QStringList{QStringLiteral("Добавить чертеж...")});
        QCOMPARE(lastFolder(), folder);
        QCOMPARE(window.promptLabel()->text(), QStringLiteral("Точка вставки объекта: "));
        // The insertion point typed on the console appends the file's point.
        window.setCommandLine(QStringLiteral("0,0,0"));
        window.sendClickedMacroExec();
        // The target document was empty, so the single name is the appended point.
        QCOMPARE(macroAnalizer()->objectNames().size(), 1);

        // A file that holds no document is refused, whatever its name.
        QVERIFY(env.writeFile(QStringLiteral("plain"), "x"));
        DialogAnswerer refused;
        // The reverse order of the first dialog: a document is open now, so the file is asked for
        // first and the box with the refusal follows as text 1.
        refused.file(env.path(QStringLiteral("plain"))).button(QMessageBox::Ok);
        window.onOpenDocument();
        QCOMPARE(refused.texts().value(1), QStringLiteral("Неверный формат файла"));
        // Still the loaded document and the new one; the refused file added no window.
        QCOMPARE(documentWindows(window).size(), 2);
        closeQuietly(window);
    }

    // A document opens by the name it was saved under, whatever that name ends in, its form
    // judged from its content: typed on the command bar, chosen in the open dialog, from the
    // recent projects and as the start-up argument. A file that holds no document is
    // refused and no window stands for it.
    void documentsOfAnyName()
    {
        TestEnv env;
        createSettings(env);
        registerModelingBuilders();
        MainWindow window;
        window.newDocument(true);
        macroAnalizer()->executeLine(QStringLiteral("точка 5 6 7"));
        DocumentCommon *source = documentWindows(window).first();
        const QString folder = env.path(QStringLiteral("старые планы"));
        QVERIFY(QDir().mkpath(folder));
        const QString backup = folder + QStringLiteral("/plan.xml.bak"), bare = folder + QStringLiteral("/Кухня");
        QVERIFY(source->saveTo(backup));
        QVERIFY(source->saveTo(folder + QStringLiteral("/plan.bin")));
        // A copy keeps the binary content while the name loses its suffix, so nothing but the
        // content can tell the format.
        QVERIFY(QFile::copy(folder + QStringLiteral("/plan.bin"), bare));
        source->setModified(false);
        source->close();
        QTRY_COMPARE_WITH_TIMEOUT(documentWindows(window).size(), 0, brvtest::kPatienceMs);

        // No answer is queued, since none should be needed. The count of zero further down
        // confirms it.
        DialogAnswerer none;
        // The folder name holds a blank, so the path goes through fileArgument() before it joins
        // the command.
        window.setCommandLine(QStringLiteral("loaddoc ") + MacroAnalizer::fileArgument(backup));
        window.sendClickedMacroExec();
        QCOMPARE(documentWindows(window).size(), 1);
        QCOMPARE(documentWindows(window).first()->fileName(), backup);
        QCOMPARE(objectCount(documentWindows(window).first()->document()), 1);
        QVERIFY(historyLines(window).contains(QStringLiteral("Результат: открыт документ с указанием пути: ") + backup));
        QCOMPARE(window.recentPaths().first(), backup);
        QCOMPARE(none.count(), 0);

        // The recent project opens it again, after the question whether to reload it.
        DialogAnswerer reload;
        reload.button(QMessageBox::Yes);
        window.recentAction(0)->trigger();
        QCOMPARE(reload.titles(), QStringList{QStringLiteral("Открытие документа")});
        // Reloading replaces the window. The old one may still be listed for a moment, so the test
        // waits for the count to settle at one.
        QTRY_COMPARE_WITH_TIMEOUT(documentWindows(window).size(), 1, brvtest::kPatienceMs);
        QCOMPARE(documentWindows(window).first()->fileName(), backup);

        // A binary document without a suffix, chosen in the open dialog.
        DialogAnswerer open;
        open.file(bare);
        window.onOpenDocument();
        QCOMPARE(open.count(), 1);
        QCOMPARE(documentWindows(window).size(), 2);
        QCOMPARE(macroAnalizer()->activeDocumentWindow()->fileName(), bare);
        QCOMPARE(storageFormatType(macroAnalizer()->activeDocument()), BinaryFormatType);
        QCOMPARE(objectCount(macroAnalizer()->activeDocument()), 1);

        // Text that is no document, typed on the command bar: refused with the reason, the
        // file untouched, no window for it.
        const QString notes = folder + QStringLiteral("/plan.txt");
        // The name is relative to the test folder and gives the same file as the full path above.
        QVERIFY(env.writeFile(QStringLiteral("старые планы/plan.txt"), "план кухни"));
        DialogAnswerer refused;
        refused.button(QMessageBox::Ok);
        window.setCommandLine(QStringLiteral("loaddoc ") + MacroAnalizer::fileArgument(notes));
        window.sendClickedMacroExec();
        QCOMPARE(refused.texts().value(0), QStringLiteral("Не смогли открыть документ:\n%1\nнеизвестный формат файла").arg(notes));
        // The two windows from before remain. The wait allows for a window that was made for the
        // refused file and is deleted later.
        QTRY_COMPARE_WITH_TIMEOUT(documentWindows(window).size(), 2, brvtest::kPatienceMs);
        QVERIFY(historyLines(window).contains(
            QStringLiteral("Результат: не удалось открыть документ %1: неизвестный формат файла").arg(notes)));
        // The document that was active before the refusal must be active again.
        QCOMPARE(macroAnalizer()->activeDocumentWindow()->fileName(), bare);
        QFile file(notes);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()), QStringLiteral("план кухни"));
        closeQuietly(window);
    }

    // Names and contents are paired so that the suffix is missing, foreign or contradicts the
    // content. In "XML named binary" the file ends in .bin and must still open as XML.
    void startupDocumentOfAnyName_data()
    {
        QTest::addColumn<QString>("file");
        // The format decides both how the file is written and what is expected after opening; a
        // negative value stands for the refusal.
        QTest::addColumn<int>("format"); // -1: text that is no document
        QTest::newRow("no suffix") << "Кухня" << XmlFormatType;
        QTest::newRow("a text file's suffix") << "К4.txt" << XmlFormatType;
        QTest::newRow("a backup of an XML document") << "Кухня.xml.bak" << XmlFormatType;
        QTest::newRow("a backup of a binary document") << "plan.bak" << BinaryFormatType;
        QTest::newRow("XML named binary") << "plan.bin" << XmlFormatType;
        QTest::newRow("text") << "заметки.txt" << -1;
    }
    void startupDocumentOfAnyName()
    {
        QFETCH(QString, file);
        QFETCH(int, format);
        TestEnv env;
        createSettings(env);
        const QString path = env.path(file);
        if (format < 0) {
            QVERIFY(env.writeFile(file, "не документ"));
        } else {
            QVERIFY(brvtest::writeOneObjectDocument(path, format));
        }
        QStringList macros;
        // Only records the macro, so that an unwanted run shows up in the list without anything
        // being executed.
        frameHooks().runMacroFile = [&](const QString &macro, bool, bool) {
            macros.append(macro);
            return true;
        };
        MainWindow window;
        DialogAnswerer answerer;
        answerer.always(QMessageBox::Ok);
        QCOMPARE(window.openStartupFile(path), format >= 0);
        if (format < 0) {
            // A file with content that is no document falls through to the message for an unknown
            // argument; the window list must stay empty.
            QCOMPARE(answerer.texts().value(0),
                     QStringLiteral("Неизвестный ключ запуска программы:\n%1.\nКлючом может быть имя "
                                    "графического файла(*.xml,*.bin) или файла макроса(*.smac)").arg(path));
            QCOMPARE(documentWindows(window).size(), 0);
        } else {
            QCOMPARE(answerer.count(), 0);
            const QList<DocumentCommon *> documents = documentWindows(window);
            QCOMPARE(documents.size(), 1);
            QCOMPARE(documents.first()->fileName(), path);
            QCOMPARE(objectCount(documents.first()->document()), 1);
            QCOMPARE(storageFormatType(documents.first()->document()), format);
            // A whole document is no new project: the start-up macro is not run on it.
            QVERIFY(macros.isEmpty());
        }
        closeQuietly(window);
    }

    // A closed window is only deleted later; the facade leaves it at once, so the same file
    // opens again without the "already open" question.
    void closeAndReopenTheSameFile()
    {
        TestEnv env;
        createSettings(env);
        MainWindow window;
        const QString file = env.path(QStringLiteral("same.xml"));
        window.newDocument(true);
        // Saving gives the window its file name, by which an open document would be recognised
        // when the same file is loaded again.
        QVERIFY(documentWindows(window).first()->saveTo(file));
        macroAnalizer()->executeLine(QStringLiteral("closedoc"));
        // Checked without waiting: the facade has to let go during the command itself, before the
        // event loop deletes the window.
        QVERIFY(macroAnalizer()->activeDocument().IsNull());
        DialogAnswerer answerer;
        // If the question did come, No would turn the reload down, and the checks on the count and
        // on the active window would both fail.
        answerer.always(QMessageBox::No);
        macroAnalizer()->executeLine(QStringLiteral("loaddoc ") + MacroAnalizer::fileArgument(file));
        QCOMPARE(answerer.count(), 0);
        QVERIFY(macroAnalizer()->activeDocumentWindow());
        QCOMPARE(macroAnalizer()->activeDocumentWindow()->fileName(), file);
        closeQuietly(window);
    }

    // Covers the ways a command-line argument can end: missing file, unknown suffix, empty
    // document and macro. Accepted empty documents are new projects under the given name, unlike
    // the whole documents of startupDocumentOfAnyName.
    void startupArgument_data()
    {
        QTest::addColumn<QString>("file");      // relative to the application folder
        QTest::addColumn<QByteArray>("contents"); // "-" : the file does not exist
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("box");
        QTest::newRow("missing") << "missing.xml" << QByteArray("-") << false
                                 << QStringLiteral("Файл указанный для открытия не существует:\n@/missing.xml.");
        QTest::newRow("upper-case suffix") << "drawing.XML" << QByteArray("") << true << QString();
        // An empty file has no content to judge by, so the suffix decides: the same zero bytes are
        // accepted as .xml and refused as .txt.
        QTest::newRow("unknown suffix")
            << "drawing.txt" << QByteArray("") << false
            << QStringLiteral("Неизвестный ключ запуска программы:\n@/drawing.txt.\nКлючом может быть имя "
                              "графического файла(*.xml,*.bin) или файла макроса(*.smac)");
        QTest::newRow("empty document") << "order.xml" << QByteArray("") << true << QString();
        // The content is never run, because the hook in the test takes the path and returns.
        QTest::newRow("macro") << "batch.smac" << QByteArray("quit()") << true << QString();
    }
    void startupArgument()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, contents);
        QFETCH(bool, accepted);
        QFETCH(QString, box);
        TestEnv env;
        createSettings(env);
        if (contents != "-")
            QVERIFY(env.writeFile(file, contents));
        QStringList macros;
        int roomDialogs = 0;
        frameHooks().runMacroFile = [&](const QString &path, bool, bool) {
            macros.append(path);
            return true;
        };
        // Counts the calls in place of showing the dialog, which would otherwise wait for input.
        frameHooks().roomDialog = [&]() { ++roomDialogs; };
        MainWindow window;
        DialogAnswerer answerer;
        answerer.always(QMessageBox::Ok);
        const QString path = env.path(file);
        QCOMPARE(window.openStartupFile(path), accepted);
        if (!accepted) {
            QCOMPARE(answerer.titles(), QStringList{QStringLiteral("Ошибка")});
            // The "@" in the expected text becomes the test folder here; fetched rows cannot know
            // it, since each run makes its own TestEnv.
            QCOMPARE(answerer.texts().first(), QString(box).replace(QLatin1Char('@'), env.appDir()));
            QCOMPARE(documentWindows(window).size(), 0);
            // main then starts a new project.
            window.Init();
            QCOMPARE(documentWindows(window).size(), 1);
            QCOMPARE(macros, QStringList{env.path("autorun.smac")});
            // The room dialog may come through the event loop after the call has returned, so its
            // count is waited for, while the macro list is compared at once.
            QTRY_COMPARE_WITH_TIMEOUT(roomDialogs, 1, brvtest::kPatienceMs);
        } else if (file.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive)) {
            QCOMPARE(answerer.count(), 0);
            const QList<DocumentCommon *> documents = documentWindows(window);
            QCOMPARE(documents.size(), 1);
            QCOMPARE(documents.first()->fileName(), path);
            QCOMPARE(startupFile(), path);
            // An empty document is treated as a new project, so the start-up macro runs on it and
            // the room dialog follows.
            QCOMPARE(macros, QStringList{env.path("autorun.smac")});
            QTRY_COMPARE_WITH_TIMEOUT(roomDialogs, 1, brvtest::kPatienceMs);
            QCOMPARE(historyLines(window).last(), QStringLiteral("Ворпель - Мебельная мастерская 3.6"));
            // The opened file also enters the recent projects, at the first place.
            QCOMPARE(window.recentPaths().first(), path);
        } else {
            // A macro: a window is made and closed again without a question, then the macro runs.
            QCOMPARE(answerer.count(), 0);
            // The window made for the macro is closed with deferred deletion, so the list is given
            // time to empty.
            QTRY_COMPARE_WITH_TIMEOUT(documentWindows(window).size(), 0, brvtest::kPatienceMs);
            // Just the given macro runs; autorun.smac belongs to new projects and must not appear
            // here.
            QCOMPARE(macros, QStringList{path});
            QVERIFY(historyLines(window).contains(QStringLiteral("Результат: Текущий документ закрыт.")));
        }
        closeQuietly(window);
    }
};

// Supplies main() with the application object that widgets need. The .moc file is included after
// it because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
