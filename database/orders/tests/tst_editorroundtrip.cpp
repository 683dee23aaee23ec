// The round trip of an order's project through the editor: a stand-in editor program
// saves the result database the way the real one does, and the order form imports it.
#include "database/orders/fcustom.h"
#include "tests/support/patience.h"
#include "database/orders/fcustomnsitems.h"
#include "tests/support/tablesteps.h"
#include "common/childprograms.h"
#include "tests/support/databasefixture.h"
#include "tests/support/dialoganswerer.h"

#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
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
    void importReplacesItems_data();
    void importReplacesItems();
    void editorGetsTheFoldersTheSettingsHoldNow();
    void sharedLibraryObjectsImported();
    void orderEditsAskedAbout_data();
    void orderEditsAskedAbout();
    void editsTypedIntoTheWindowsAreAskedAbout();
    void designWaitsForTheItemsWindow();
    void noResultFile_data();
    void noResultFile();
    void failedImportKeepsFiles();
    void attributeLongerThanAnArchiveCarriesIsRefused();
    void closeRefusedWhileEditorRuns();
    void destroyedFormLetsItsEditorRun();

private:
    QString resultFile() const { return m_db->projectsFolder() + QStringLiteral("1.db"); }
    // Order 3 takes a design of one cabinet 600 wide (object 0) through the form; the editor
    // then saves the design given.
    void importCabinet(FCustom &form, const QByteArray &nextDesign);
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
        "INSERT INTO Customers (CustomID, CatalogID) VALUES (1, 1), (2, 1), (3, 1)",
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
    QTRY_VERIFY_WITH_TIMEOUT(!form.editorRunning(), brvtest::kPatienceMs);
}

void TestEditorRoundTrip::importReplacesItems_data()
{
    QTest::addColumn<bool>("importRecord");
    QTest::newRow("orders database as this build makes it") << true;
    // One that could not take the import's record at the start (read-only or busy then)
    // takes the import all the same, and keeps its record from then on.
    QTest::newRow("orders database without the import's record") << false;
}

void TestEditorRoundTrip::importReplacesItems()
{
    QFETCH(bool, importRecord);
    if (!importRecord)
        QVERIFY(m_db->exec({"DROP TABLE CustomerNSItemImport"}));
    QVERIFY(m_db->env().writeFile(QStringLiteral("result.sql"),
                                  QByteArray(kResultTables) + kUserTable + kDesign + kUserData));
    // The order's item was typed into the order, and the design has no such item: the
    // import asks before it goes.
    DialogAnswerer answers;
    answers.buttonText(QStringLiteral("Взять из проекта"));
    FCustom form(QStringLiteral("1"), false);
    runEditor(form);
    QCOMPARE(answers.titles(), QStringList{"Изменения заказа"});
    QVERIFY2(answers.texts().value(0).contains(QStringLiteral("«Старый»:\n    в проекте этого изделия нет, оно будет удалено")),
             qPrintable(answers.texts().value(0)));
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
    QCOMPARE(m_db->rows("SELECT ObjID, Digest IS NOT NULL FROM CustomerNSItemImport WHERE CustomID = 1 ORDER BY ObjID"),
             (QStringList{"0|1", "9|1"}));

    // Closing the editor again without saving: nothing to import.
    QVERIFY(QFile::remove(m_db->env().path(QStringLiteral("result.sql"))));
    answers.button(QMessageBox::Ok);
    runEditor(form);
    QCOMPARE(answers.titles(), (QStringList{"Изменения заказа", "Проект не изменился"}));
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
    DialogAnswerer answers;
    answers.buttonText(QStringLiteral("Взять из проекта"));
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
    answers.buttonText(QStringLiteral("Взять из проекта")).always(QMessageBox::Ok);
    FCustom form(QStringLiteral("1"), false);
    runEditor(form);
    QCOMPARE(answers.titles(), (QStringList{"Изменения заказа", "Ошибка"}));
    QCOMPARE(answers.texts().value(1), QStringLiteral("Не смогли выполнить SQL запрос:"));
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
    answers.button(QMessageBox::Ok).button(QMessageBox::Ok).buttonText(QStringLiteral("Взять из проекта"));
    FCustom form(QStringLiteral("1"), false);
    form.show();
    QTest::mouseClick(form.runButton, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_db->env().path(QStringLiteral("editor.log"))), brvtest::kPatienceMs);
    QTest::mouseClick(form.exitButton, Qt::LeftButton);
    QTest::keyClick(&form, Qt::Key_Escape);
    QVERIFY(form.isVisible());
    QVERIFY(form.editorRunning());
    QCOMPARE(answers.titles(), (QStringList{"Информация", "Информация"}));
    QVERIFY(m_db->env().writeFile(QStringLiteral("release"), ""));
    QTRY_VERIFY_WITH_TIMEOUT(!form.editorRunning(), brvtest::kPatienceMs);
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
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_db->env().path(QStringLiteral("editor.log"))), brvtest::kPatienceMs);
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
    QTRY_VERIFY_WITH_TIMEOUT(editor.isNull(), brvtest::kPatienceMs);
    QVERIFY(!brv::processRuns(pid));
    QVERIFY(QFile::exists(resultFile()));
    QCOMPARE(answers.titles(), QStringList());
    QCOMPARE(m_db->value("SELECT COUNT(*) FROM CustomerNSItems WHERE CustomID = 1"), QStringLiteral("1"));
}

namespace {
const char kCabinet[] = "INSERT INTO ExpProto VALUES (0, 'Кухни', 10, 1, 0, 100, 600);\n";
} // namespace

void TestEditorRoundTrip::importCabinet(FCustom &form, const QByteArray &nextDesign)
{
    QVERIFY(m_db->env().writeFile(QStringLiteral("result.sql"), QByteArray(kResultTables) + kUserTable + kCabinet));
    {
        DialogAnswerer answers;
        runEditor(form);
        QCOMPARE(answers.titles(), QStringList());
    }
    QCOMPARE(m_db->rows("SELECT i.ItemName, i.ToSheme, p.ParID, p.Value FROM CustomerNSItems i JOIN CustomerNSItemPars p "
                        "ON p.CustomNSItemID = i.CustomNSItemID WHERE i.CustomID = 3 ORDER BY p.ParID"),
             (QStringList{"Шкаф|T - 1|100|600", "Шкаф|T - 1|101|720"}));
    QVERIFY(m_db->env().writeFile(QStringLiteral("result.sql"), QByteArray(kResultTables) + kUserTable + nextDesign));
}

// What the order changed since the last import of its design is never replaced unasked: the
// question names the items and their values in the design and in the order, "Оставить заказ"
// keeps the order as it is, "Взять из проекта" takes the design; replaced prices are said.
void TestEditorRoundTrip::orderEditsAskedAbout_data()
{
    QTest::addColumn<QStringList>("orderChanges");
    QTest::addColumn<QByteArray>("design");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("afterwards");

    const QStringList widerAndPriced{"UPDATE CustomerNSItemPars SET Value = 800 WHERE CustomID = 3 AND ParID = 100",
                                     "UPDATE CustomerNSItems SET Price = 1500 WHERE CustomID = 3",
                                     "INSERT INTO CustomerNSItemCalc (CustomID, CustomNSItemID, CalcName, Sm) SELECT 3, "
                                     "CustomNSItemID, 'Материалы', 1500 FROM CustomerNSItems WHERE CustomID = 3"};
    const QString wider = QStringLiteral("«Шкаф» (T - 1):\n    W: в проекте 600, в заказе 800");
    QTest::newRow("a size typed into the order, kept")
        << widerAndPriced << QByteArray(kCabinet) << "Оставить заказ" << QStringList{wider}
        << QStringList{"Изменения заказа"} << QStringList{"Шкаф|T - 1|1|1500|800"};
    QTest::newRow("a size typed into the order, the design taken")
        << widerAndPriced << QByteArray(kCabinet) << "Взять из проекта" << QStringList{wider}
        << QStringList{"Изменения заказа", "Изделия нужно рассчитать заново"} << QStringList{"Шкаф|T - 1|1||600"};
    QTest::newRow("count and label")
        << QStringList{"UPDATE CustomerNSItems SET Cnt = 2, ToSheme = 'Шкаф у окна' WHERE CustomID = 3"}
        << QByteArray(kCabinet) << "Оставить заказ"
        << QStringList{"«Шкаф» (Шкаф у окна):\n    на рис.: в проекте T - 1, в заказе Шкаф у окна\n    количество: "
                       "в проекте 1, в заказе 2"}
        << QStringList{"Изменения заказа"} << QStringList{"Шкаф|Шкаф у окна|2||600"};
    QTest::newRow("deleted in the order")
        << QStringList{"DELETE FROM CustomerNSItemPars WHERE CustomID = 3", "DELETE FROM CustomerNSItems WHERE CustomID = 3"}
        << QByteArray(kCabinet) << "Оставить заказ"
        << QStringList{"«Шкаф» (T - 1):\n    удалено в заказе, проект добавит его снова"} << QStringList{"Изменения заказа"}
        << QStringList();
    QTest::newRow("typed into the order by hand")
        << QStringList{"INSERT INTO CustomerNSItems (CustomID, ItemSort, ProtoID, ItemName, Cnt) VALUES (3, 2, 11, "
                       "'Полка у окна', 1)"}
        << QByteArray(kCabinet) << "Взять из проекта"
        << QStringList{"«Полка у окна»:\n    добавлено в заказе, в проекте его нет, оно будет удалено"}
        << QStringList{"Изменения заказа"} << QStringList{"Шкаф|T - 1|1||600"};
    QTest::newRow("priced only") << QStringList(widerAndPriced.mid(1)) << QByteArray(kCabinet) << QString()
                                 << QStringList() << QStringList{"Изделия нужно рассчитать заново"}
                                 << QStringList{"Шкаф|T - 1|1||600"};
    QTest::newRow("untouched") << QStringList() << QByteArray(kCabinet) << QString() << QStringList() << QStringList()
                               << QStringList{"Шкаф|T - 1|1||600"};
    QTest::newRow("changed in the design alone")
        << QStringList() << QByteArray("INSERT INTO ExpProto VALUES (0, 'Кухни', 10, 1, 0, 100, 700);\n") << QString()
        << QStringList() << QStringList() << QStringList{"Шкаф|T - 1|1||700"};
    QTest::newRow("changed alike in both")
        << QStringList(widerAndPriced.mid(0, 1)) << QByteArray("INSERT INTO ExpProto VALUES (0, 'Кухни', 10, 1, 0, 100, 800);\n")
        << QString() << QStringList() << QStringList() << QStringList{"Шкаф|T - 1|1||800"};
}

void TestEditorRoundTrip::orderEditsAskedAbout()
{
    QFETCH(QStringList, orderChanges);
    QFETCH(QByteArray, design);
    QFETCH(QString, answer);
    QFETCH(QStringList, asked);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, afterwards);
    FCustom form(QStringLiteral("3"), false);
    importCabinet(form, design);
    QVERIFY(m_db->exec(orderChanges));

    {
        // Gone before the next import's answerer, so that each records its own questions.
        DialogAnswerer answers;
        if (!answer.isEmpty())
            answers.buttonText(answer);
        answers.always(QMessageBox::Ok);
        runEditor(form);
        QCOMPARE(answers.titles(), titles);
        for (const QString &line : asked)
            QVERIFY2(answers.texts().value(0).contains(line), qPrintable(answers.texts().value(0)));
    }
    QCOMPARE(m_db->rows("SELECT i.ItemName, i.ToSheme, i.Cnt, i.Price, p.Value FROM CustomerNSItems i JOIN "
                        "CustomerNSItemPars p ON p.CustomNSItemID = i.CustomNSItemID AND p.ParID = 100 WHERE "
                        "i.CustomID = 3 AND i.ProtoID = 10"),
             afterwards);
    // The design was consumed either way: closing the editor again without saving imports nothing.
    QVERIFY(!QFile::exists(m_db->projectsFolder() + QStringLiteral("3.db")));
    // What the order kept is asked about again at the next import of the design; what it took is not.
    QVERIFY(m_db->env().writeFile(QStringLiteral("result.sql"), QByteArray(kResultTables) + kUserTable + design));
    DialogAnswerer again;
    again.buttonText(QStringLiteral("Оставить заказ")).always(QMessageBox::Ok);
    runEditor(form);
    QCOMPARE(again.titles().contains(QStringLiteral("Изменения заказа")), answer == QStringLiteral("Оставить заказ"));
}

// The order's edits as a user types them: a size in the items window, the count on the items
// page of the form; the question comes when the editor's design comes back.
void TestEditorRoundTrip::editsTypedIntoTheWindowsAreAskedAbout()
{
    FCustom form(QStringLiteral("3"), false);
    importCabinet(form, kCabinet);
    QTest::mouseClick(form.pageButtons.at(1), Qt::LeftButton);
    {
        FCustomNSItemsFull window(QStringLiteral("3"), 1);
        window.show();
        QTest::mouseClick(window.groupButtons.at(1), Qt::LeftButton);
        brvtest::typeInto(window.SomeTable, 0, 4, QStringLiteral("800"));
        window.close();
    }
    QCOMPARE(m_db->value("SELECT Value FROM CustomerNSItemPars WHERE CustomID = 3 AND ParID = 100"), QStringLiteral("800"));
    // The count typed on the page is not stored yet when the editor's design comes back.
    brvtest::typeInto(form.tableSf1, 0, 7, QStringLiteral("3"));

    DialogAnswerer answers;
    answers.buttonText(QStringLiteral("Оставить заказ"));
    runEditor(form);
    QCOMPARE(answers.titles(), QStringList{"Изменения заказа"});
    QVERIFY2(answers.texts().value(0).contains(QStringLiteral("«Шкаф» (T - 1):\n    количество: в проекте 1, в заказе "
                                                              "3\n    W: в проекте 600, в заказе 800")),
             qPrintable(answers.texts().value(0)));
    QCOMPARE(m_db->rows("SELECT i.Cnt, p.Value FROM CustomerNSItems i JOIN CustomerNSItemPars p ON p.CustomNSItemID = "
                        "i.CustomNSItemID AND p.ParID = 100 WHERE i.CustomID = 3"),
             QStringList{"3|800"});
    QCOMPARE(brvtest::cellText(form.tableSf1, 0, 7), QStringLiteral("3"));
}

// The editor ends while the items window is open over the form: the design comes in once the
// window has stored what it shows, so the size typed there is asked about, not written over.
void TestEditorRoundTrip::designWaitsForTheItemsWindow()
{
    FCustom form(QStringLiteral("3"), false);
    importCabinet(form, kCabinet);
    QTest::mouseClick(form.pageButtons.at(1), Qt::LeftButton);
    QVERIFY(m_db->env().writeFile(QStringLiteral("hold"), ""));
    QVERIFY(QFile::remove(m_db->env().path(QStringLiteral("editor.log"))));
    QTest::mouseClick(form.runButton, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_db->env().path(QStringLiteral("editor.log"))), brvtest::kPatienceMs);

    bool typed = false;
    QString itemsWhileOpen;
    QTimer look;
    look.setInterval(10);
    connect(&look, &QTimer::timeout, [&] {
        auto *window = qobject_cast<FCustomNSItemsFull *>(QApplication::activeModalWidget());
        if (!window || !window->isVisible())
            return;
        look.stop();
        QVERIFY(m_db->env().writeFile(QStringLiteral("release"), ""));
        QTRY_VERIFY_WITH_TIMEOUT(!form.editorRunning(), brvtest::kPatienceMs);
        itemsWhileOpen = m_db->value("SELECT COUNT(*) FROM CustomerNSItemImport WHERE CustomID = 3");
        QTest::mouseClick(window->groupButtons.at(1), Qt::LeftButton);
        brvtest::typeInto(window->SomeTable, 0, 4, QStringLiteral("800"));
        typed = true;
        window->close();
    });
    look.start();
    QTest::mouseClick(form.FunctionElem, Qt::LeftButton);
    QVERIFY(typed);
    QCOMPARE(itemsWhileOpen, QStringLiteral("1"));
    QVERIFY(QFile::exists(m_db->projectsFolder() + QStringLiteral("3.db")));

    DialogAnswerer answers;
    answers.buttonText(QStringLiteral("Оставить заказ"));
    QTRY_COMPARE_WITH_TIMEOUT(answers.titles(), QStringList{"Изменения заказа"}, brvtest::kPatienceMs);
    QVERIFY2(answers.texts().value(0).contains(QStringLiteral("W: в проекте 600, в заказе 800")),
             qPrintable(answers.texts().value(0)));
    QCOMPARE(m_db->value("SELECT Value FROM CustomerNSItemPars WHERE CustomID = 3 AND ParID = 100"), QStringLiteral("800"));
}

QTEST_MAIN(TestEditorRoundTrip)
#include "tst_editorroundtrip.moc"
