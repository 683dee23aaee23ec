// The round trip of an order's project through the editor: a stand-in editor program
// saves the result database the way the real one does, and the order form imports it.
#include "database/orders/fcustom.h"
#include "common/childprograms.h"
#include "tests/support/databasefixture.h"
#include "tests/support/dialoganswerer.h"

#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

using brvtest::DialogAnswerer;

namespace {

// Records its argument, optionally waits for "release", crashes when asked, and writes the
// result database beside the project from result.sql.
const char kEditor[] = R"(#!/bin/sh
dir=$(dirname "$0")
echo "$1" >> "$dir/editor.log"
if [ -f "$dir/hold" ]; then
  while [ ! -f "$dir/release" ]; do sleep 0.05; done
fi
if [ -f "$dir/result.sql" ]; then sqlite3 "${1%.xml}.db" < "$dir/result.sql"; fi
if [ -f "$dir/crash" ]; then kill -SEGV $$; fi
exit 0
)";

const char kResultTables[] =
    "CREATE TABLE ExpProto(ObjID INTEGER, LibName TEXT, ProtoID INTEGER, Position INTEGER, Top INTEGER, ParID INTEGER, "
    "ParValue REAL);\n"
    "CREATE TABLE ExpProtoData(ObjID INTEGER, Data TEXT);\n";
const char kUserTable[] = "CREATE TABLE ExpProtoUserData(ObjID INTEGER, ParamName TEXT, ParamValue TEXT);\n";
const char kDesign[] =
    "INSERT INTO ExpProto VALUES (0, 'Кухни', 10, 2, 0, 100, 650);\n"
    "INSERT INTO ExpProto VALUES (9, 'Кухни', 10, 1, 1, 100, 900);\n"
    "INSERT INTO ExpProto VALUES (9, 'Кухни', 10, 1, 1, 101, 2000);\n"
    "INSERT INTO ExpProto VALUES (3, 'Чужая', 12, 0, 0, 120, 1);\n";
const char kUserData[] =
    "INSERT INTO ExpProtoUserData VALUES (0, 'Цвет', 'О''Нил');\n"
    "INSERT INTO ExpProtoUserData VALUES (3, 'x', 'y');\n";

} // namespace

class TestEditorRoundTrip : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void importReplacesItems();
    void editorGetsTheFoldersTheSettingsHoldNow();
    void sharedLibraryObjectsImported();
    void noResultFile_data();
    void noResultFile();
    void failedImportKeepsFiles();
    void attributeLongerThanAnArchiveCarriesIsRefused();
    void closeRefusedWhileEditorRuns();
    void destroyedFormLetsItsEditorRun();

private:
    QString resultFile() const { return m_db->projectsFolder() + QStringLiteral("1.db"); }
    void runEditor(FCustom &form);
    QScopedPointer<brvtest::DatabaseFixture> m_db;
};

void TestEditorRoundTrip::init()
{
    m_db.reset(new brvtest::DatabaseFixture);
    QVERIFY(m_db->isValid());
    QVERIFY(m_db->env().writeProgram(QStringLiteral("Brelvik"), kEditor));
    QVERIFY(m_db->exec({
        "DELETE FROM CurrentFirmService",
        "INSERT INTO ProtoLib (ProtoLibID, ProtoLibSort, ProtoLibName, ProtoSubPath, Share) VALUES "
        "(1, 1, 'Кухни', 'k/', 0), (2, 2, 'Общая', 'o/', 1), (3, 3, 'Чужая', 'c/', 0)",
        "INSERT INTO Catalogs (CatalogID, Sort, Name, PrototypeLibraryID) VALUES (1, 1, 'Кухни', 1)",
        "INSERT INTO Proto (ProtoID, ProtoLibName, ProtoName) VALUES (10, 'Кухни', 'Шкаф'), (11, 'Общая', 'Полка'), "
        "(12, 'Чужая', 'Чужой')",
        "INSERT INTO ProtoPar (ParID, ProtoID, ParSort, ParName, DefValue) VALUES (100, 10, 1, 'W', 600), "
        "(101, 10, 2, 'H', 720), (110, 11, 1, 'L', 800), (120, 12, 1, 'X', 5)",
        "INSERT INTO Customers (CustomID, CatalogID) VALUES (1, 1), (2, 1)",
        // The order's old item with its calculation, drawing and specification; another order's item.
        "INSERT INTO CustomerNSItems (CustomNSItemID, CustomID, ProtoID, ItemName) VALUES (50, 1, 10, 'Старый'), "
        "(60, 2, 10, 'Чужой заказ')",
        "INSERT INTO CustomerNSItemDet (CustomID, CustomNSItemID) VALUES (1, 50), (2, 60)",
        "INSERT INTO CustomerNSItemDrw (CustomID, CustomNSItemID, DrwNum) VALUES (1, 50, 1)",
        "INSERT INTO CustomerSpec (CustomID) VALUES (1), (2)"}));
    QVERIFY(m_db->env().writeFile(QStringLiteral("Проекты/P50_1.svg"), "<svg/>"));
}

void TestEditorRoundTrip::cleanup()
{
    m_db.reset();
}

void TestEditorRoundTrip::runEditor(FCustom &form)
{
    form.show();
    QTest::mouseClick(form.runButton, Qt::LeftButton);
    QVERIFY(form.editorRunning());
    QTRY_VERIFY_WITH_TIMEOUT(!form.editorRunning(), 15000);
}

void TestEditorRoundTrip::importReplacesItems()
{
    QVERIFY(m_db->env().writeFile(QStringLiteral("result.sql"),
                                  QByteArray(kResultTables) + kUserTable + kDesign + kUserData));
    DialogAnswerer answers;
    FCustom form(QStringLiteral("1"), false);
    runEditor(form);
    QCOMPARE(answers.count(), 0);
    // The editor got the project file, created empty, and the paths file names the libraries.
    const QString project = m_db->projectsFolder() + QStringLiteral("1.xml");
    QFile log(m_db->env().path(QStringLiteral("editor.log")));
    QVERIFY(log.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(log.readAll()).trimmed(), project);
    QCOMPARE(QFileInfo(project).size(), 0);
    QFile config(m_db->env().path(QStringLiteral("Brelvik.cfg")));
    QVERIFY(config.open(QIODevice::ReadOnly));
    const QString paths = QString::fromUtf8(config.readAll());
    QVERIFY(paths.contains(QStringLiteral("k/Кухни.db")));
    QVERIFY(paths.contains(QStringLiteral("o/Общая.db")));

    QCOMPARE(m_db->rows("SELECT CustomID, ItemSort, ProtoID, ItemName, Top, ToSheme, Cnt FROM CustomerNSItems "
                        "WHERE CustomID = 1 ORDER BY ItemSort"),
             (QStringList{"1|1|10|Шкаф|1|T - 10|1", "1|2|10|Шкаф|0|T - 1|1"}));
    QCOMPARE(m_db->rows("SELECT i.ToSheme, p.ParID, p.ProtoID, p.Value FROM CustomerNSItemPars p JOIN CustomerNSItems i "
                        "ON i.CustomNSItemID = p.CustomNSItemID WHERE p.CustomID = 1 ORDER BY i.ToSheme, p.ParID"),
             (QStringList{"T - 1|100|10|650", "T - 1|101|10|720", "T - 10|100|10|900", "T - 10|101|10|2000"}));
    QCOMPARE(m_db->rows("SELECT i.ToSheme, a.AtrName, a.AtrValue FROM CustomerNSItemUserAttrib a JOIN CustomerNSItems i "
                        "ON i.CustomNSItemID = a.CustomNSItemID WHERE a.CustomID = 1"),
             QStringList{"T - 1|Цвет|О'Нил"});
    // The old item, its rows and drawing and the order's specification are gone; the other order is kept.
    QCOMPARE(m_db->value("SELECT COUNT(*) FROM CustomerNSItemDet WHERE CustomNSItemID = 50"), QStringLiteral("0"));
    QCOMPARE(m_db->value("SELECT COUNT(*) FROM CustomerNSItemDrw"), QStringLiteral("0"));
    QCOMPARE(m_db->rows("SELECT CustomID FROM CustomerSpec"), QStringList{"2"});
    QCOMPARE(m_db->rows("SELECT CustomNSItemID FROM CustomerNSItems WHERE CustomID = 2"), QStringList{"60"});
    QCOMPARE(m_db->value("SELECT COUNT(*) FROM CustomerNSItemDet WHERE CustomNSItemID = 60"), QStringLiteral("1"));
    QVERIFY(!QFile::exists(m_db->projectsFolder() + QStringLiteral("P50_1.svg")));
    QVERIFY(!QFile::exists(resultFile()));

    // Closing the editor again without saving: nothing to import.
    QVERIFY(QFile::remove(m_db->env().path(QStringLiteral("result.sql"))));
    answers.button(QMessageBox::Ok);
    runEditor(form);
    QCOMPARE(answers.titles(), QStringList{"Проект не изменился"});
    QCOMPARE(m_db->value("SELECT COUNT(*) FROM CustomerNSItems WHERE CustomID = 1"), QStringLiteral("2"));
}

// The configuration tool corrects the folders while the program runs: "Графика" tells the
// editor the folders the settings hold then, not those the program read at its start.
void TestEditorRoundTrip::editorGetsTheFoldersTheSettingsHoldNow()
{
    QVERIFY(m_db->exec({"UPDATE CurrentPath SET Path = '/opt/Ворпель/Модели/' WHERE Name = 'ModelsPath'",
                        "UPDATE CurrentPath SET Path = '/opt/Ворпель/Прототипы/' WHERE Name = 'ProtoPath'"}));
    DialogAnswerer answers;
    answers.alwaysFirstOf({QMessageBox::Ok});
    FCustom form(QStringLiteral("1"), false);
    runEditor(form);
    QFile config(m_db->env().path(QStringLiteral("Brelvik.cfg")));
    QVERIFY(config.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(config.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.value(0), QStringLiteral("/opt/Ворпель/Модели/"));
    QCOMPARE(lines.size(), 3);
    for (const QString &library : lines.mid(1))
        QVERIFY2(library.startsWith(QStringLiteral("/opt/Ворпель/Прототипы/")), qPrintable(library));
}

void TestEditorRoundTrip::sharedLibraryObjectsImported()
{
    QVERIFY(m_db->env().writeFile(QStringLiteral("result.sql"),
                                  QByteArray(kResultTables) + kUserTable
                                      + "INSERT INTO ExpProto VALUES (4, 'Общая', 11, 0, 0, 999, 1);\n"));
    FCustom form(QStringLiteral("1"), false);
    runEditor(form);
    QCOMPARE(m_db->rows("SELECT i.ItemName, i.ToSheme, p.ParID, p.Value FROM CustomerNSItems i JOIN CustomerNSItemPars p "
                        "ON i.CustomNSItemID = p.CustomNSItemID WHERE i.CustomID = 1"),
             QStringList{"Полка|T - 5|110|800"});
}

void TestEditorRoundTrip::noResultFile_data()
{
    QTest::addColumn<bool>("crash");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("normal end") << false << QStringList{"Проект не изменился"};
    QTest::newRow("crash") << true << QStringList{"Ошибка"};
}

void TestEditorRoundTrip::noResultFile()
{
    QFETCH(bool, crash);
    QFETCH(QStringList, titles);
    if (crash)
        QVERIFY(m_db->env().writeFile(QStringLiteral("crash"), ""));
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    FCustom form(QStringLiteral("1"), false);
    runEditor(form);
    QCOMPARE(answers.titles(), titles);
    QCOMPARE(m_db->rows("SELECT CustomNSItemID FROM CustomerNSItems WHERE CustomID = 1"), QStringList{"50"});
    QVERIFY(QFile::exists(m_db->projectsFolder() + QStringLiteral("P50_1.svg")));
}

void TestEditorRoundTrip::failedImportKeepsFiles()
{
    // No user attributes table: the import fails on its last but one statement.
    QVERIFY(m_db->env().writeFile(QStringLiteral("result.sql"), QByteArray(kResultTables) + kDesign));
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    FCustom form(QStringLiteral("1"), false);
    runEditor(form);
    QCOMPARE(answers.titles(), QStringList{"Ошибка"});
    QCOMPARE(answers.texts(), QStringList{"Не смогли выполнить SQL запрос:"});
    QCOMPARE(m_db->rows("SELECT CustomNSItemID FROM CustomerNSItems WHERE CustomID = 1"), QStringList{"50"});
    QCOMPARE(m_db->value("SELECT COUNT(*) FROM CustomerNSItemDrw"), QStringLiteral("1"));
    QVERIFY(QFile::exists(resultFile()));
    QVERIFY(QFile::exists(m_db->projectsFolder() + QStringLiteral("P50_1.svg")));
}

// What the order takes from a design an orders archive carries: an attribute longer than that
// refuses the design with the reason, and the order and the result file stay as they were.
void TestEditorRoundTrip::attributeLongerThanAnArchiveCarriesIsRefused()
{
    QVERIFY(m_db->env().writeFile(QStringLiteral("result.sql"),
                                  QByteArray(kResultTables) + kUserTable + kDesign
                                      + "INSERT INTO ExpProtoUserData VALUES (0, 'Примечание', "
                                        "replace(hex(zeroblob(33554433)), '00', 'xx'));\n"));
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    FCustom form(QStringLiteral("1"), false);
    runEditor(form);
    QCOMPARE(answers.titles(), QStringList{"Проект не загружен"});
    QCOMPARE(answers.texts(), QStringList{"Проект из графического редактора не загружен в заказ: пользовательский атрибут "
                                          "«Примечание» объекта проекта длиннее 67108864 знаков."});
    QCOMPARE(m_db->rows("SELECT CustomNSItemID FROM CustomerNSItems WHERE CustomID = 1"), QStringList{"50"});
    QVERIFY(QFile::exists(resultFile()));
    QVERIFY(QFile::exists(m_db->projectsFolder() + QStringLiteral("P50_1.svg")));
}

void TestEditorRoundTrip::closeRefusedWhileEditorRuns()
{
    QVERIFY(m_db->env().writeFile(QStringLiteral("hold"), ""));
    QVERIFY(m_db->env().writeFile(QStringLiteral("result.sql"),
                                  QByteArray(kResultTables) + kUserTable + kDesign + kUserData));
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    FCustom form(QStringLiteral("1"), false);
    form.show();
    QTest::mouseClick(form.runButton, Qt::LeftButton);
    QTRY_VERIFY(QFile::exists(m_db->env().path(QStringLiteral("editor.log"))));
    QTest::mouseClick(form.exitButton, Qt::LeftButton);
    QTest::keyClick(&form, Qt::Key_Escape);
    QVERIFY(form.isVisible());
    QVERIFY(form.editorRunning());
    QCOMPARE(answers.titles(), (QStringList{"Информация", "Информация"}));
    QVERIFY(m_db->env().writeFile(QStringLiteral("release"), ""));
    QTRY_VERIFY_WITH_TIMEOUT(!form.editorRunning(), 15000);
    QCOMPARE(m_db->value("SELECT COUNT(*) FROM CustomerNSItems WHERE CustomID = 1"), QStringLiteral("2"));
    QVERIFY(form.close());
    QVERIFY(!form.isVisible());
}

// The form destroyed while its editor runs, as when its main window goes, the program quits
// or an exception unwinds past it: the editor is not killed with the design it holds, and
// nothing it does afterwards reaches the destroyed form (its end would run the form's slot);
// the process object goes once the editor has ended on its own.
void TestEditorRoundTrip::destroyedFormLetsItsEditorRun()
{
    QVERIFY(m_db->env().writeFile(QStringLiteral("hold"), ""));
    QVERIFY(m_db->env().writeFile(QStringLiteral("result.sql"), QByteArray(kResultTables) + kDesign));
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    auto *form = new FCustom(QStringLiteral("1"), false);
    form->show();
    QTest::mouseClick(form->runButton, Qt::LeftButton);
    QVERIFY(form->editorRunning());
    QTRY_VERIFY(QFile::exists(m_db->env().path(QStringLiteral("editor.log"))));
    const QPointer<QProcess> editor = form->findChild<QProcess *>();
    QVERIFY(editor);
    const qint64 pid = editor->processId();
    delete form;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(brv::processRuns(pid));
    QVERIFY(editor);
    QCOMPARE(editor->parent(), nullptr);

    // The designer saves and leaves the editor: its result stays for the order, the
    // process object goes, and no message comes from a form that is gone.
    QVERIFY(m_db->env().writeFile(QStringLiteral("release"), ""));
    QTRY_VERIFY_WITH_TIMEOUT(editor.isNull(), 15000);
    QVERIFY(!brv::processRuns(pid));
    QVERIFY(QFile::exists(resultFile()));
    QCOMPARE(answers.titles(), QStringList());
    QCOMPARE(m_db->value("SELECT COUNT(*) FROM CustomerNSItems WHERE CustomID = 1"), QStringLiteral("1"));
}

QTEST_MAIN(TestEditorRoundTrip)
#include "tst_editorroundtrip.moc"
