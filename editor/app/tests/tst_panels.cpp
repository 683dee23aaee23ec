// Panel layouts of the main window: ".pan" files chosen by the user, the default layout of
// Settings.db and the visibility of single panels.
#include "editor/app/configdialog.h"
#include "tests/support/patience.h"
#include "editor/app/mainwindow.h"
#include "editor/core/applicationglobals.h"
#include "editor/core/settingsstore.h"

#include "tests/support/dialoganswerer.h"
#include "tests/support/sqlitefixture.h"
#include "tests/support/testenv.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QtTest>

#include <functional>

using brvtest::DialogAnswerer;
using brvtest::SqliteFixture;
using brvtest::TestEnv;

// Checks that panel layouts survive the trip from the main window to a ".pan" file or the settings
// database and back. Every test gets a new environment, database and window from init(), so no
// stored layout passes from one test to the next. Layouts are compared as the bytes of
// saveState(0), and stored values are read straight from the database rather than through the
// program. Modal dialogs block the code that opens them, so their answers or the work to do in
// them are arranged before the action is triggered.
class TestPanels : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // The hooks and the models folder are global and outlive the window, so they are reset by
        // hand before each test.
        frameHooks() = FrameHooks();
        setModelsFolder(QString());
        m_env.reset(new TestEnv);
        openSettingsConnection(ConnectionKinds::Settings);
        SettingsCreator().createEditorSettingsDatabase(m_env->path(QStringLiteral("Settings.db")));
        closeSettingsConnection(ConnectionKinds::Settings);
        m_window.reset(new MainWindow);
        m_window->resize(900, 700);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.data(), brvtest::kPatienceMs));
        setLastFolder(m_env->tempDir());
    }
    void cleanup()
    {
        // The window is closed and destroyed while the environment it was built in still exists.
        m_window->close();
        m_window.reset();
        m_env.reset();
    }

    void saveAndLoadFile_data();
    void saveAndLoadFile();
    void damagedFiles_data();
    void damagedFiles();
    void defaultLayout();
    void visibility();
    void settingsDialogPanels_data();
    void settingsDialogPanels();
    void settingsDialogFolders();
    void settingsDialogChosenFolders_data();
    void settingsDialogChosenFolders();

private:
    // Runs the settings dialog from its menu action; body works in it while it is open and
    // may close it (the dialog is closed afterwards when it has not).
    void inSettingsDialog(const std::function<void(ConfigDialog *)> &body);
    // A missing row reads as an empty string, since value(0) of an empty list is an invalid value.
    QString storedSetting(int id) const
    {
        return SqliteFixture::column(m_env->path("Settings.db"), QStringLiteral("SELECT value FROM Settings WHERE id = %1").arg(id))
            .value(0)
            .toString();
    }
    // Empty as long as no default layout has been stored, which settingsDialogPanels() relies on.
    QByteArray storedLayout() const
    {
        return SqliteFixture::column(m_env->path("Settings.db"), "SELECT LayoutData FROM PanelsData").value(0).toByteArray();
    }
    QString tempPath(const QString &name) const { return QDir(m_env->tempDir()).filePath(name); }
    // Declared before the window so that, with members destroyed in reverse order, the environment
    // goes last here too.
    QScopedPointer<TestEnv> m_env;
    QScopedPointer<MainWindow> m_window;
};

void TestPanels::saveAndLoadFile_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("without suffix") << "layout" << "layout.pan";
    QTest::newRow("with suffix: not twice") << "mine.pan" << "mine.pan";
}

void TestPanels::saveAndLoadFile()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QToolBar *history = m_window->panel(MainWindow::HistoryPanel);
    QVERIFY(history->isVisible());
    {
        // The answer is queued before the trigger because the file dialog waits for it inside
        // trigger(). The block ends this answerer before the next one is made.
        DialogAnswerer answers;
        answers.file(tempPath(typed));
        m_window->action(44)->trigger();
        QCOMPARE(answers.pending(), 0);
    }
    QVERIFY2(QFile::exists(tempPath(written)), qPrintable(QDir(m_env->tempDir()).entryList().join(',')));
    // For "mine.pan" this looks for "mine.pan.pan", the result of adding the suffix twice.
    QVERIFY(!QFile::exists(tempPath(written + ".pan")));
    QFile file(tempPath(written));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QByteArray geometry = m_window->saveGeometry();
    // The file is one length byte, the window geometry, then the panel state. With a geometry of
    // 66 bytes, for example, the state would start at offset 67. The cast to uchar keeps lengths
    // above 127 from reading as negative.
    QCOMPARE(int(uchar(bytes.at(0))), geometry.size());
    QCOMPARE(bytes.mid(1 + geometry.size()), m_window->saveState(0));

    // Changed meanwhile, then loaded back.
    history->hide();
    m_window->resize(600, 500);
    DialogAnswerer answers;
    answers.file(tempPath(written));
    m_window->action(45)->trigger();
    QCOMPARE(answers.count(), 1);
    // The window system may apply the restored geometry late, so visibility and size are polled.
    // 900 by 700 is the size set in init().
    QTRY_VERIFY_WITH_TIMEOUT(history->isVisible(), brvtest::kPatienceMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_window->size(), QSize(900, 700), brvtest::kPatienceMs);
}

void TestPanels::damagedFiles_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("geometryIntact");
    // The single byte announces 66 bytes of geometry and none follow; the next row announces 200
    // and holds 20. The empty file lacks even the length byte.
    QTest::newRow("one byte") << QByteArray(1, char(66)) << true;
    QTest::newRow("length past the end") << QByteArray(1, char(200)) + QByteArray(20, 'x') << true;
    QTest::newRow("no panel state") << QByteArray() << true; // filled in the test
    QTest::newRow("empty file") << QByteArray() << true;
}

void TestPanels::damagedFiles()
{
    QFETCH(QByteArray, contents);
    if (QByteArray(QTest::currentDataTag()) == "no panel state") {
        // Built here because Qt Test runs the data function before init(), when there is no window
        // to take a geometry from. The file then ends right after a complete geometry.
        const QByteArray geometry = m_window->saveGeometry();
        contents = QByteArray(1, char(geometry.size())) + geometry;
    }
    const QString name = tempPath(QStringLiteral("bad.pan"));
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
    file.close();
    const QSize before = m_window->size();
    DialogAnswerer answers;
    // The answers are used in order: the file dialog is number 0 and the error message number 1.
    // That is why value(1) is read below; it gives an empty string if no second dialog came up.
    answers.file(name).button(QMessageBox::Ok);
    m_window->action(45)->trigger();
    QCOMPARE(answers.titles().value(1), QStringLiteral("Ошибка"));
    QCOMPARE(answers.texts().value(1), QStringLiteral("Ошибка при чтении ") + name);
    QCOMPARE(m_window->size(), before);
}

void TestPanels::defaultLayout()
{
    QToolBar *history = m_window->panel(MainWindow::HistoryPanel);
    // Hidden before storing, so that the stored layout differs from the one a new window would
    // otherwise show.
    history->hide();
    m_window->action(42)->trigger();
    QCOMPARE(SqliteFixture::column(m_env->path("Settings.db"), "SELECT LayoutData FROM PanelsData").value(0).toByteArray(),
             m_window->saveState(0));
    // Shown again so that only restoring the stored layout can explain the panel being hidden
    // afterwards.
    history->show();
    m_window->action(43)->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!history->isVisible(), brvtest::kPatienceMs);

    // A new window starts with the stored layout.
    m_window->close();
    // The environment is kept, so the new window reads the same Settings.db. It is constructed
    // before reset() deletes the old one.
    m_window.reset(new MainWindow);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.data(), brvtest::kPatienceMs));
    QVERIFY(!m_window->panel(MainWindow::HistoryPanel)->isVisible());
}

void TestPanels::visibility()
{
    // Bits start set and are cleared only for an index below PanelCount whose panel is null. An
    // index with no panel behind it, such as 9, therefore still counts as visible.
    QBitArray all(10, true);
    for (int i = 0; i < MainWindow::PanelCount; ++i) {
        if (!m_window->panel(i))
            all.clearBit(i);
    }
    QCOMPARE(m_window->panelVisibility(), all);
    m_window->setPanelVisible(MainWindow::HistoryPanel, 0);
    QVERIFY(!m_window->panelVisibility().testBit(MainWindow::HistoryPanel));
    QVERIFY(m_window->panelVisibility().testBit(9));
    m_window->setPanelVisible(9, 0); // no such panel: nothing
    m_window->setPanelVisible(MainWindow::HistoryPanel, 1);
    QCOMPARE(m_window->panelVisibility(), all);
    // 255 stores the layout as the default.
    m_window->setPanelVisible(MainWindow::SoftPanel, 0);
    m_window->setPanelVisible(255, 1);
    QCOMPARE(SqliteFixture::column(m_env->path("Settings.db"), "SELECT LayoutData FROM PanelsData").value(0).toByteArray(),
             m_window->saveState(0));
}

namespace {
// Searches the whole subtree and returns the first child whose text matches exactly, or null. A
// "&" shortcut mark in a text would count as part of it.
template <typename W>
W *childWithText(QWidget *parent, const QString &text)
{
    for (W *child : parent->findChildren<W *>()) {
        if (child->text() == text)
            return child;
    }
    return nullptr;
}
} // namespace

// The timer is set before the trigger because the dialog runs its own event loop inside trigger(),
// and the callback fires there. A QVERIFY that fails in body leaves only body, so the dialog is
// still closed and the test does not hang.
void TestPanels::inSettingsDialog(const std::function<void(ConfigDialog *)> &body)
{
    bool ran = false;
    QTimer::singleShot(0, this, [&]() {
        auto *dialog = qobject_cast<ConfigDialog *>(QApplication::activeModalWidget());
        if (dialog) {
            ran = true;
            body(dialog);
            if (dialog->isVisible())
                dialog->close();
        }
    });
    m_window->action(41)->trigger();
    // Without this, a dialog that never opened would let the test pass with none of the checks in
    // body having run.
    QVERIFY(ran);
    QVERIFY(!QApplication::activeModalWidget());
}

void TestPanels::settingsDialogPanels_data()
{
    QTest::addColumn<bool>("tickAgain");
    QTest::addColumn<bool>("apply");
    QTest::newRow("untick, cancel") << false << false;
    QTest::newRow("untick, apply") << false << true;
    QTest::newRow("untick and tick again, apply") << true << true;
}

void TestPanels::settingsDialogPanels()
{
    QFETCH(bool, tickAgain);
    QFETCH(bool, apply);
    QToolBar *history = m_window->panel(MainWindow::HistoryPanel);
    QVERIFY(history->isVisible());
    QVERIFY(storedLayout().isEmpty());
    bool hiddenAtOnce = false;
    bool applyEnabled = false;
    QStringList boxes;
    inSettingsDialog([&](ConfigDialog *dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Установки"));
        for (QCheckBox *box : dialog->findChildren<QCheckBox *>())
            boxes << box->text();
        QPushButton *applyButton = childWithText<QPushButton>(dialog, QStringLiteral("Применить"));
        QVERIFY(applyButton && !applyButton->isEnabled());
        QCheckBox *box = childWithText<QCheckBox>(dialog, QStringLiteral("История команд"));
        QVERIFY(box && box->isChecked());
        box->click();
        // The box acts on the panel at once, before anything is applied, so cancelling has to
        // bring the panel back.
        hiddenAtOnce = !history->isVisible();
        if (tickAgain)
            box->click();
        // Read after the optional second click: the button is expected to stay enabled even when
        // the box is back at its first value.
        applyEnabled = applyButton->isEnabled();
        if (apply)
            applyButton->click();
        // Closes the dialog in every row. After applying, it must not undo what was applied.
        childWithText<QPushButton>(dialog, QStringLiteral("Отмена"))->click();
    });
    QCOMPARE(boxes, QStringList({"Общие команды", "Управление отображением", "Создание простых объектов",
                                 "Создание примитивов", "История команд", "Ввод команд",
                                 "Геометрические преобразования", "Пользовательский набор"}));
    QVERIFY(hiddenAtOnce);
    QVERIFY(applyEnabled);
    // Unticked and cancelled gives false or true, so visible; unticked and applied gives false or
    // false, so hidden; ticked again gives visible.
    QCOMPARE(history->isVisible(), tickAgain || !apply);
    // Applying stores the layout as it then was as the default.
    QCOMPARE(storedLayout(), apply ? m_window->saveState(0) : QByteArray());
}

void TestPanels::settingsDialogFolders()
{
    const QString existing = QDir(m_env->tempDir()).filePath(QStringLiteral("textures"));
    QVERIFY(QDir().mkpath(existing));
    // Row 11 belongs to the Linux folder, which has a tab of its own but is not edited here.
    const QString before30 = storedSetting(30);
    const QString before11 = storedSetting(11);
    QStringList seen;
    inSettingsDialog([&](ConfigDialog *dialog) {
        QPushButton *applyButton = childWithText<QPushButton>(dialog, QStringLiteral("Применить"));
        QLineEdit *windows = dialog->findChild<WindowsPathTab *>()->findChild<QLineEdit *>();
        QLineEdit *mac = dialog->findChild<MacPathTab *>()->findChild<QLineEdit *>();
        // Selecting everything makes the typed text replace the old one, and Return commits it,
        // which sets off the folder check.
        const auto type = [](QLineEdit *edit, const QString &text) {
            edit->selectAll();
            QTest::keyClicks(edit, text);
            QTest::keyClick(edit, Qt::Key_Return);
        };
        // The text already shown: nothing changes.
        type(windows, windows->text());
        QVERIFY(!applyButton->isEnabled());
        {
            // A folder that does not exist, refused: the text goes back.
            DialogAnswerer answers;
            answers.button(QMessageBox::No);
            const QString shown = windows->text();
            type(windows, existing + QStringLiteral("/none"));
            seen << answers.texts();
            QCOMPARE(windows->text(), shown);
            QVERIFY(!applyButton->isEnabled());
        }
        // An existing folder gets its closing "/"; a folder ending in a backslash is kept as typed.
        type(windows, existing);
        QCOMPARE(windows->text(), existing + QLatin1Char('/'));
        QVERIFY(applyButton->isEnabled());
        {
            DialogAnswerer answers;
            answers.button(QMessageBox::Yes);
            type(mac, QStringLiteral("D:\\Textures\\"));
            seen << answers.titles();
            QCOMPARE(mac->text(), QStringLiteral("D:\\Textures\\"));
        }
        applyButton->click();
        QVERIFY(!applyButton->isEnabled());
    });
    // The first entry is the message text of the refused folder, the second the window title of
    // the question that was accepted.
    QCOMPARE(seen, QStringList({"Папка не существует!\nВсе равно продолжить?", "Продолжить?"}));
    QCOMPARE(storedSetting(1), existing + QLatin1Char('/'));
    QCOMPARE(storedSetting(21), QStringLiteral("D:\\Textures\\"));
    // The applied folder is in force at once, without a new window.
    QCOMPARE(texturesFolder(), existing + QLatin1Char('/'));
    // Rows the dialog does not show are kept.
    QCOMPARE(storedSetting(30), before30);
    QCOMPARE(storedSetting(11), before11);
}

void TestPanels::settingsDialogChosenFolders_data()
{
    QTest::addColumn<QString>("tab");
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("fromTilde");
    // The flag says whether a folder inside the home folder is expected to be shown with "~" in
    // place of the home path.
    QTest::newRow("Linux") << "LinuxPathTab" << 11 << true;
    QTest::newRow("Windows") << "WindowsPathTab" << 1 << false;
}

void TestPanels::settingsDialogChosenFolders()
{
    QFETCH(QString, tab);
    QFETCH(int, id);
    QFETCH(bool, fromTilde);
    const QByteArray oldHome = qgetenv("HOME");
    const QString home = QDir(m_env->tempDir()).filePath(QStringLiteral("home"));
    QVERIFY(QDir().mkpath(home + QStringLiteral("/textures/wood")));
    // Gives "home2/textures", next to "home". A plain comparison of prefixes would take it for a
    // folder inside the home folder.
    QVERIFY(QDir().mkpath(home + QStringLiteral("2/textures")));
    qputenv("HOME", QFile::encodeName(home));
    const auto choose = [&](const QString &folder) {
        QString shown;
        inSettingsDialog([&](ConfigDialog *dialog) {
            QWidget *page = nullptr;
            // The tab's class is known only by name from the data row, so inherits() picks the
            // page. If several widgets matched, the last would be kept.
            for (QWidget *w : dialog->findChildren<QWidget *>())
                page = w->inherits(qPrintable(tab)) ? w : page;
            QVERIFY(page);
            DialogAnswerer answers;
            answers.file(folder);
            QTest::mouseClick(childWithText<QPushButton>(page, QStringLiteral("...")), Qt::LeftButton);
            QCOMPARE(answers.count(), 1);
            // Read before applying, so the returned text is what the page shows right after the
            // choice.
            shown = page->findChild<QLineEdit *>()->text();
            childWithText<QPushButton>(dialog, QStringLiteral("Применить"))->click();
        });
        return shown;
    };
    const QString inside = choose(home + QStringLiteral("/textures/wood"));
    // A sibling of the home folder whose name begins alike is not inside it.
    const QString sibling = choose(home + QStringLiteral("2/textures"));
    // Put back before the comparisons, because a failing one leaves the function at once. The
    // checks inside the lambdas leave only their lambda, so this line is still reached.
    qputenv("HOME", oldHome);
    QCOMPARE(inside, fromTilde ? QStringLiteral("~/textures/wood/") : home + QStringLiteral("/textures/wood/"));
    QCOMPARE(sibling, home + QStringLiteral("2/textures/"));
    // Both choices were applied in turn, so the row holds the second one.
    QCOMPARE(storedSetting(id), sibling);
}

QTEST_MAIN(TestPanels)
#include "tst_panels.moc"
