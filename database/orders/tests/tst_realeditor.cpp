// The order form with the real 3D editor: it starts on the order's project, the form stays
// open while it runs, and its end comes back to the form; a project the designer saves
// comes back as the order's items.
#include "database/orders/fcustom.h"
#include "../../app/tests/programdatabases.h"
#include "tests/support/databasefixture.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/owndisplay.h"
#include "tests/support/sqlitefixture.h"

#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

using brvtest::DialogAnswerer;
using brvtest::DisplayForChildren;
using brvtest::OwnDisplay;

class TestRealEditor : public QObject
{
    Q_OBJECT
private slots:
    void editorRunsOnOrderProject();
    void savedProjectComesBackAsItems();
};

namespace {

// A designer's project as the prototype macros leave it: three cabinets, two alike, with
// user attributes at 4/11 and 4/3, and one at 4/10 (where contact edges live).
const char kProjectMacro[] = R"(newdoc();
function cabinet(n, x, proto) {
  box(x, 0, 0, x + 600, 500, 720, 'b' + n);
  group('b' + n, 'Шкаф' + n);
  CreateAttrib('Шкаф' + n, 'Прототип', 2, proto);
}
cabinet(1, 0, 'Кухни 10 100 900 101 2000');
cabinet(2, 700, 'Кухни 10 100 900 101 2000');
cabinet(3, 1400, 'Кухни 12 120 5.5');
CreateAttrib('Шкаф1', 'Цвет', 11, 'Дуб');
CreateAttrib('Шкаф1', 'Кромка', 10, 2);
CreateAttrib('Шкаф3', 'Глубина', 3, 0.1);
savedoc('%1');
quit();
)";

} // namespace

void TestRealEditor::editorRunsOnOrderProject()
{
    brvtest::DatabaseFixture db;
    QVERIFY(db.isValid());
    // A copy, not a link: the program keeps its files beside the file it runs from.
    QVERIFY(db.env().installBuiltApp());
    QVERIFY(db.exec({"DELETE FROM CurrentFirmService", "INSERT INTO Customers (CustomID) VALUES (1)",
                     "INSERT INTO CustomerNSItems (CustomNSItemID, CustomID, ProtoID) VALUES (50, 1, 10)"}));
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    FCustom form(QStringLiteral("1"), false);
    form.show();
    QTest::mouseClick(form.runButton, Qt::LeftButton);
    QVERIFY(form.editorRunning());
    const QString project = db.projectsFolder() + QStringLiteral("1.xml");
    QVERIFY(QFile::exists(project));
    QVERIFY(QFile::exists(db.env().path(QStringLiteral("Brelvik.cfg"))));

    // The form is not closed under the running editor.
    QTest::mouseClick(form.exitButton, Qt::LeftButton);
    QVERIFY(form.isVisible());
    QCOMPARE(answers.titles(), QStringList{"Информация"});

    // The user's end of the editor stands here as a termination of the process the form started.
    QProcess *editor = form.findChild<QProcess *>();
    QVERIFY(editor);
    QCOMPARE(editor->state(), QProcess::Running);
    editor->terminate();
    QTRY_VERIFY_WITH_TIMEOUT(!form.editorRunning(), 120000);
    // Whether the editor ends normally or by the signal, nothing was saved: the order stays.
    QCOMPARE(answers.count(), 2);
    QVERIFY(answers.titles().at(1) == QStringLiteral("Проект не изменился") || answers.titles().at(1) == QStringLiteral("Ошибка"));
    QCOMPARE(db.rows("SELECT CustomNSItemID FROM CustomerNSItems WHERE CustomID = 1"), QStringList{"50"});
    QVERIFY(form.close());
}

void TestRealEditor::savedProjectComesBackAsItems()
{
    if (!OwnDisplay::available())
        QSKIP("xdotool or Xvfb is not installed");
    // BrvBase's databases named apart from the editor's own Settings.db, as the program has them.
    ProgramDatabases db;
    QVERIFY(db.isValid());
    QVERIFY(db.env().installBuiltApp());
    QVERIFY(db.exec({"DELETE FROM CurrentFirmService",
                     // A shared library: the order names no catalogue, whose library files the editor
                     // would be told to load.
                     "INSERT INTO ProtoLib (ProtoLibID, ProtoLibSort, ProtoLibName, ProtoSubPath, Share) VALUES "
                     "(1, 1, 'Кухни', 'k/', 1)",
                     "INSERT INTO Proto (ProtoID, ProtoLibName, ProtoName) VALUES (10, 'Кухни', 'Шкаф'), "
                     "(12, 'Кухни', 'Пенал')",
                     "INSERT INTO ProtoPar (ParID, ProtoID, ParSort, ParName, DefValue) VALUES (100, 10, 1, 'W', 600), "
                     "(101, 10, 2, 'H', 720), (102, 10, 3, 'D', 560), (120, 12, 1, 'X', 1)",
                     "INSERT INTO Customers (CustomID) VALUES (1)",
                     "INSERT INTO CustomerNSItems (CustomNSItemID, CustomID, ProtoID) VALUES (50, 1, 10)"}));

    // The project, made by the editor itself in a batch run, which also creates its settings.
    const QString project = db.env().path(QStringLiteral("projects/1.xml"));
    QVERIFY(db.env().writeFile(QStringLiteral("project.smac"),
                               "\xEF\xBB\xBF" + QString::fromUtf8(kProjectMacro).arg(project).toUtf8()));
    {
        QProcess batch;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        batch.setProcessEnvironment(environment);
        batch.start(db.env().path(QStringLiteral("Brelvik")), {db.env().path(QStringLiteral("project.smac"))});
        QVERIFY(batch.waitForFinished(60000));
        QCOMPARE(batch.exitCode(), 0);
    }
    QVERIFY(QFileInfo(project).size() > 0);
    // The one saved view, as BrvBase's view guide copies it into the editor's settings; the
    // room parameters were never edited, so the editor's Room table stays empty, as on a fresh
    // installation.
    QVERIFY(brvtest::SqliteFixture::create(db.editorSettings(),
                                           {"INSERT INTO Views (ViewID, Srt, Name, CurrView, XV, YV, ZV, Persp, CurrFilter) "
                                            "VALUES (4, 1, 'Спереди', 0, 0, -1, 0, 0, 1)"}));
    QCOMPARE(brvtest::SqliteFixture::value(db.editorSettings(), "SELECT count(*) FROM Room").toInt(), 0);

    const OwnDisplay display;
    QVERIFY2(!display.name().isEmpty(), "Xvfb did not start");
    // The order's item was typed into it by hand: the design replaces it after a question.
    DialogAnswerer answers;
    answers.buttonText(QStringLiteral("Взять из проекта")).always(QMessageBox::Ok);
    FCustom form(QStringLiteral("1"), false);
    form.show();
    {
        const DisplayForChildren editorDisplay(display.name());
        QTest::mouseClick(form.runButton, Qt::LeftButton);
    }
    QVERIFY(form.editorRunning());
    QProcess *editor = form.findChild<QProcess *>();
    QVERIFY(editor);
    const qint64 pid = editor->processId();

    // The designer types "saveandquit" ("Сохранить и выйти") into the command line at the foot
    // of the editor's window, ticks the one view and confirms: the editor saves and ends.
    const QString mainWindow = display.window(pid, QStringLiteral("1\\.xml"));
    QVERIFY2(!mainWindow.isEmpty(), "the editor's window did not appear");
    const int width = display.windowSize(mainWindow).width();
    const int height = display.windowSize(mainWindow).height();
    QVERIFY(width > 0 && height > 100);
    // A fresh editor has its default layout: the command line is the last bar at the foot of
    // the window, its middle 39 px above the lower edge (only the status line is below it).
    const auto typeCommand = [&](const QString &command) {
        display.xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), mainWindow});
        display.xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), mainWindow, QString::number(width / 2),
                         QString::number(height - 39), QStringLiteral("click"), QStringLiteral("1")});
        display.xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), command});
        display.xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    };
    typeCommand(QStringLiteral("saveandquit"));
    const QString saveDialog = display.window(pid, QStringLiteral("Сохранить проект"));
    QVERIFY2(!saveDialog.isEmpty(), "the project save dialog did not appear");
    display.xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), saveDialog});
    display.xdotool({QStringLiteral("key"), QStringLiteral("space"), QStringLiteral("Return")});
    QTRY_VERIFY_WITH_TIMEOUT(!form.editorRunning(), 120000);
    QCOMPARE(answers.titles(), QStringList{"Изменения заказа"});

    // The cabinets came back as the order's items: two alike counted as one item.
    QCOMPARE(db.rows("SELECT ItemSort, ProtoID, ItemName, Top, ToSheme, Cnt FROM CustomerNSItems WHERE CustomID = 1 "
                     "ORDER BY ItemSort"),
             (QStringList{"1|10|Шкаф|0|T - 1|2", "3|12|Пенал|0|T - 2|1"}));
    QCOMPARE(db.rows("SELECT i.ToSheme, p.ParID, p.Value FROM CustomerNSItemPars p JOIN CustomerNSItems i "
                     "ON i.CustomNSItemID = p.CustomNSItemID WHERE p.CustomID = 1 ORDER BY i.ToSheme, p.ParID"),
             (QStringList{"T - 1|100|900", "T - 1|101|2000", "T - 1|102|560", "T - 2|120|5.5"}));
    QCOMPARE(db.rows("SELECT i.ToSheme, a.AtrName, a.AtrValue FROM CustomerNSItemUserAttrib a JOIN CustomerNSItems i "
                     "ON i.CustomNSItemID = a.CustomNSItemID WHERE a.CustomID = 1 ORDER BY i.ToSheme"),
             (QStringList{"T - 1|Цвет|Дуб", "T - 2|Глубина|0.1"}));
    // The picture of the chosen view stays for the orders list; the result file was taken in.
    QVERIFY(QFile::exists(db.env().path(QStringLiteral("projects/4_1.jpg"))));
    QVERIFY(!QFile::exists(db.env().path(QStringLiteral("projects/1.db"))));
    QVERIFY(form.close());
}

QTEST_MAIN(TestRealEditor)
#include "tst_realeditor.moc"
