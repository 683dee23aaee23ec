/*
 * Exports one prototype library from the guide database into an SQLite file of its own, writes the
 * paths file Brelvik.cfg, and checks both by reading the results back from disk. Each test starts
 * from the rows that init() puts into a new fixture, so tests may change or delete rows freely. An
 * export test asks prototypeLibraryFile() for the target, passes it to exportPrototypeLibrary()
 * and then queries the finished file through SqliteFixture. Message boxes are answered by a
 * DialogAnswerer, which must exist before the call that may raise them.
 */
#include "database/data/connections.h"
#include "database/data/globals.h"
#include "database/prototypes/protolibexport.h"
#include "tests/support/databasefixture.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/permissions.h"
#include "tests/support/sqlitefixture.h"

#include <QFile>
#include <QtTest>

using brvtest::DialogAnswerer;
using brvtest::SqliteFixture;

namespace {

// Gives an empty array both for an empty file and for one that cannot be opened, so a caller that
// compares two results must first make sure that one of them is not empty.
QByteArray readAll(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data supplies the rows for the slot
// of the same name, and init() and cleanup() run around each row, not just around each test.
class TestProtoLibExport : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void libraryFileHoldsPrototypesParametersAndValueLists();
    void exportingTwiceGivesTheSameFile();
    void emptyLibraryGivesEmptyTables();
    void unusualLibraryNamesWork_data();
    void unusualLibraryNamesWork();
    void nameStandingForAnotherSchemaIsRefused();
    void pathsFileFormat_data();
    void pathsFileFormat();
    void pathsFileRefusesCutPaths_data();
    void pathsFileRefusesCutPaths();

private:
    // Owned here and replaced for each run; null between cleanup() and the next init().
    QScopedPointer<brvtest::DatabaseFixture> m_fx;
};

// A failed check here makes Qt Test skip the test function, so the tests can use m_fx without
// checking it.
void TestProtoLibExport::init()
{
    m_fx.reset(new brvtest::DatabaseFixture(brvtest::DatabaseFixture::WithoutOrders));
    QVERIFY(m_fx->isValid());
    // Keys and insertion order disagree with the sort numbers on purpose: prototype 20 (sort 2)
    // goes in before 10 (sort 1), parameter 101 has sort 2 and 102 has sort 1, and value 'Правая'
    // precedes 'Левая'. An export that forgot to sort would show up in the row order.
    QVERIFY(m_fx->exec({
        "INSERT INTO ProtoLib VALUES (1, 1, 'Кухни', 'Кухонная мебель', '', 0)",
        "INSERT INTO ProtoLib VALUES (2, 2, 'Шкафы', 'Шкафы', 'sub/', 1)",
        "INSERT INTO Proto VALUES (20, 'Кухни', 2, 'Тумба', 'tumba.png', 'tumba_d', 'tumba_o')",
        "INSERT INTO Proto VALUES (10, 'Кухни', 1, 'Стол', 'stol.png', 'stol_d', 'stol_o')",
        "INSERT INTO Proto VALUES (30, 'Шкафы', 1, 'Шкаф', '', '', 'shkaf_o')",
        // parameters: a size, a list with values, a list without values, two users of group 7
        "INSERT INTO ProtoPar VALUES (101, 10, 2, 'H', 'Высота', 1, 720, 500, 900)",
        "INSERT INTO ProtoPar VALUES (102, 10, 1, 'Door', 'Дверь', 4, 1, NULL, NULL)",
        "INSERT INTO ProtoPar VALUES (103, 20, 1, 'Empty', 'Пусто', 4, NULL, NULL, NULL)",
        "INSERT INTO ProtoPar VALUES (104, 20, 2, 'Color', 'Цвет', -7, 2, NULL, NULL)",
        "INSERT INTO ProtoPar VALUES (105, 10, 3, 'Color2', 'Цвет', -7, 1, NULL, NULL)",
        "INSERT INTO ProtoPar VALUES (106, 30, 1, 'W', 'Ширина', 4, 1, NULL, NULL)",
        "INSERT INTO ProtoParGroups VALUES (7, 1, 'Цвета')",
        "INSERT INTO ProtoParSubst VALUES (1, 102, 2, 'Правая', 2)",
        "INSERT INTO ProtoParSubst VALUES (2, 102, 1, 'Левая', 1)",
        "INSERT INTO ProtoParSubst VALUES (3, -7, 1, 'Белый', 1)",
        "INSERT INTO ProtoParSubst VALUES (4, -7, 2, 'Чёрный', 2)",
        "INSERT INTO ProtoParSubst VALUES (5, 106, 1, 'Чужой', 1)",
        "INSERT INTO ProtoParSubst VALUES (6, -8, 1, 'Другая группа', 1)",
    }));
}

void TestProtoLibExport::cleanup()
{
    // Runs after a failed check too, so a test that returns early leaves no fixture behind for the
    // next one.
    m_fx.reset();
}

void TestProtoLibExport::libraryFileHoldsPrototypesParametersAndValueLists()
{
    // An empty folder puts the file directly into the prototype folder, named after the library
    // with .db added.
    const QString file = brv::prototypeLibraryFile(QString(), QStringLiteral("Кухни"));
    QCOMPARE(file, m_fx->protoFolder() + QStringLiteral("Кухни.db"));
    QVERIFY(brv::exportPrototypeLibrary(QStringLiteral("Кухни"), file));

    QCOMPARE(SqliteFixture::tables(file), (QStringList{"Proto", "ProtoParam", "ProtoValue"}));
    // The whole CREATE text is compared, so column names, types, order and even spacing are fixed.
    // The library name and the 'stol_d' kind of macro have no column here and are not exported.
    QCOMPARE(SqliteFixture::createText(file, "Proto"),
             QStringLiteral("CREATE TABLE Proto(ProtoID INTEGER,ProtoSort INTEGER,ProtoName TEXT,ProtoPic TEXT,ProtoOMacro TEXT)"));
    QCOMPARE(SqliteFixture::createText(file, "ProtoParam"),
             QStringLiteral("CREATE TABLE ProtoParam(ParID INTEGER,ProtoID INTEGER,ParSort INTEGER,ParName TEXT,"
                            "ParPromt TEXT,ParType INTEGER,DefValue REAL,MinValue REAL,MaxValue REAL)"));
    QCOMPARE(SqliteFixture::createText(file, "ProtoValue"),
             QStringLiteral("CREATE TABLE ProtoValue(ParID INTEGER,SubstSort INTEGER,Value INTEGER,TValue TEXT)"));

    // Rows in the order they were inserted (rowid).
    QCOMPARE(SqliteFixture::rowTexts(file, "SELECT * FROM Proto ORDER BY rowid"),
             (QStringList{"10|1|Стол|stol.png|stol_o", "20|2|Тумба|tumba.png|tumba_o"}));
    // Parameters follow the order of their prototypes and then their own sort number: prototype 10
    // gives 102, 101, 105 (sorts 1, 2, 3), then 20 gives 103, 104. Parameter 106 belongs to a
    // prototype of the other library and is absent. A NULL default stays NULL, hence the empty end
    // of the text for 103.
    QCOMPARE(SqliteFixture::rowTexts(file, "SELECT ParID, ProtoID, ParSort, ParType, DefValue FROM ProtoParam ORDER BY rowid"),
             (QStringList{"102|10|1|4|1", "101|10|2|1|720", "105|10|3|-7|1", "103|20|1|4|", "104|20|2|-7|2"}));
    // The group used by two parameters comes once, under its negative number; lists of other
    // libraries and groups nobody uses stay behind; the list without values brings nothing.
    QCOMPARE(SqliteFixture::rowTexts(file, "SELECT * FROM ProtoValue ORDER BY rowid"),
             (QStringList{"-7|1|1|Белый", "-7|2|2|Чёрный", "102|1|1|Левая", "102|2|2|Правая"}));
    // The .part name may exist only while the export runs; afterwards neither the file nor its
    // attachment to the long-lived connection may remain.
    QVERIFY(!QFile::exists(file + QStringLiteral(".part")));
    QVERIFY(!brv::attachedFiles().values(m_fx->settings()).join(QLatin1Char(';')).contains(QStringLiteral(".part")));
}

void TestProtoLibExport::exportingTwiceGivesTheSameFile()
{
    const QString file = brv::prototypeLibraryFile(QStringLiteral("sub/"), QStringLiteral("Шкафы"));
    // With this mask a new file gets 0666 without 0002, that is 0664, whatever mask the test run
    // was started with.
    brvtest::UmaskSet mask(002);
    QVERIFY(brv::exportPrototypeLibrary(QStringLiteral("Шкафы"), file));
    const QByteArray first = readAll(file);
    QVERIFY(!first.isEmpty());
    // A new file gets the mode of any file made there; a rewrite keeps the mode of the file
    // it replaces, so that other accounts keep their access.
    const QFile::Permissions rw = QFile::ReadOwner | QFile::WriteOwner;
    QCOMPARE(brvtest::modeBits(file), rw | QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther);
    // 0640 differs from the 0664 a new file would get, so the check after the second export can
    // tell a kept mode from a fresh one.
    QVERIFY(QFile::setPermissions(file, rw | QFile::ReadGroup));
    QVERIFY(brv::exportPrototypeLibrary(QStringLiteral("Шкафы"), file));
    // Bytes are compared, not rows, so unchanged data must give an identical file.
    QCOMPARE(readAll(file), first);
    QCOMPARE(brvtest::modeBits(file), rw | QFile::ReadGroup);

    // The next export replaces the file completely.
    QVERIFY(m_fx->exec({"DELETE FROM Proto WHERE ProtoID = 30"}));
    QVERIFY(brv::exportPrototypeLibrary(QStringLiteral("Шкафы"), file));
    // Prototype 30 was the only one in this library. Had the export added to the old file, row 30
    // and its parameter 106 would still be there.
    QCOMPARE(SqliteFixture::value(file, "SELECT COUNT(*) FROM Proto").toInt(), 0);
    QCOMPARE(SqliteFixture::value(file, "SELECT COUNT(*) FROM ProtoParam").toInt(), 0);
}

// No prototype and no ProtoLib row carries this name. The export still succeeds, and the file has
// all three tables, so its reader need not handle a missing one.
void TestProtoLibExport::emptyLibraryGivesEmptyTables()
{
    const QString file = brv::prototypeLibraryFile(QString(), QStringLiteral("Пустая"));
    QVERIFY(brv::exportPrototypeLibrary(QStringLiteral("Пустая"), file));
    QCOMPARE(SqliteFixture::tables(file), (QStringList{"Proto", "ProtoParam", "ProtoValue"}));
    for (const char *table : {"Proto", "ProtoParam", "ProtoValue"})
        QCOMPARE(SqliteFixture::value(file, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt(), 0);
}

// Names that break careless handling of file suffixes or SQL quoting.
void TestProtoLibExport::unusualLibraryNamesWork_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("dot") << QStringLiteral("Кухни.2024");
    QTest::newRow("apostrophe") << QStringLiteral("O'Brien");
    QTest::newRow("double quote") << QStringLiteral("Мебель \"Люкс\"");
    QTest::newRow("blank") << QStringLiteral("Мягкая мебель");
    // Pasted between double quotes, this name would end the quoted part and run DROP TABLE.
    QTest::newRow("statement text") << QStringLiteral("x\"; DROP TABLE Proto; --");
}

void TestProtoLibExport::unusualLibraryNamesWork()
{
    QFETCH(QString, name);
    // Moves every prototype away first, so that only prototype 10 belongs to the library under
    // test.
    QVERIFY(m_fx->exec({"UPDATE Proto SET ProtoLibName = 'other'"}));
    QSqlQuery query(QSqlDatabase::database(m_fx->settings()));
    // The name is bound because some rows contain quotes that would break a literal.
    QVERIFY(query.prepare("UPDATE Proto SET ProtoLibName = ? WHERE ProtoID = 10"));
    query.addBindValue(name);
    QVERIFY(query.exec());

    DialogAnswerer answerer;
    const QString file = brv::prototypeLibraryFile(QString(), name);
    QVERIFY(brv::exportPrototypeLibrary(name, file));
    QCOMPARE(answerer.count(), 0);
    QCOMPARE(SqliteFixture::rowTexts(file, "SELECT ProtoID FROM Proto"), QStringList{"10"});
    QCOMPARE(SqliteFixture::rowTexts(file, "SELECT ParID FROM ProtoParam ORDER BY rowid"), (QStringList{"102", "101", "105"}));
    // The guide still has prototypes 10, 20 and 30, so nothing in the name was run as a statement.
    QCOMPARE(m_fx->value("SELECT COUNT(*) FROM Proto"), QStringLiteral("3"));
    // Only the guide remains attached, so the exported file was detached again.
    QVERIFY(brv::attachedFiles().values(m_fx->settings()) == QStringList{m_fx->guide()});
}

void TestProtoLibExport::nameStandingForAnotherSchemaIsRefused()
{
    // A library named like the attached guide database must not write into the guide.
    DialogAnswerer answerer;
    // The refusal is reported in a modal box, which would otherwise wait for a click.
    answerer.always(QMessageBox::Ok);
    const QString file = brv::prototypeLibraryFile(QString(), QStringLiteral("prototypes"));
    QVERIFY(!brv::exportPrototypeLibrary(QStringLiteral("prototypes"), file));
    QCOMPARE(answerer.titles(), QStringList{"Ошибка"});
    QVERIFY(!QFile::exists(file));
    // The guide's own table is called ProtoPar. A ProtoParam in this schema could only come from
    // an export that had taken the guide for its target.
    QVERIFY(m_fx->rows("SELECT name FROM prototypes.sqlite_master WHERE name = 'ProtoParam'").isEmpty());
}

void TestProtoLibExport::pathsFileFormat_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("expectedAfterModels");
    QTest::newRow("two libraries") << QStringList{"/opt/Прототипы/Кухни.db", "/opt/Прототипы/sub/Шкафы.db"}
                                   << QStringLiteral("/opt/Прототипы/Кухни.db\n/opt/Прототипы/sub/Шкафы.db\n");
    // Without libraries the line after the models path is still written, but empty.
    QTest::newRow("no library") << QStringList{} << QStringLiteral("\n");
}

void TestProtoLibExport::pathsFileFormat()
{
    QFETCH(QStringList, files);
    QFETCH(QString, expectedAfterModels);
    // Longer old text reveals a write that does not shorten the file.
    QVERIFY(m_fx->env().writeFile(QStringLiteral("Brelvik.cfg"), "old contents that are longer than the new ones\n"));
    QVERIFY(brv::writeEditorConfig(files));
    const QByteArray bytes = readAll(m_fx->env().path(QStringLiteral("Brelvik.cfg")));
    // A byte order mark would become part of the first path.
    QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
    QCOMPARE(QString::fromUtf8(bytes), brv::modelsPath() + QLatin1Char('\n') + expectedAfterModels);
    QVERIFY(brv::modelsPath().endsWith(QLatin1Char('/')));
}

// Each path holds something that a line of UTF-8 text cannot carry: a line end, a zero, or half of
// a surrogate pair, which has no UTF-8 form.
void TestProtoLibExport::pathsFileRefusesCutPaths_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("line feed") << QStringLiteral("/opt/Прототипы\n/Кухни.db");
    QTest::newRow("carriage return") << QStringLiteral("/opt/Прототипы/Кухни.db\r");
    QTest::newRow("zero") << QStringLiteral("/opt/Прототипы/") + QChar(0) + QStringLiteral("Кухни.db");
    QTest::newRow("lone surrogate") << QStringLiteral("/opt/Прототипы/") + QChar(0xd800) + QStringLiteral(".db");
}

// A path that the editor would read back cut is refused with the reason; the old paths
// file stays as it was.
void TestProtoLibExport::pathsFileRefusesCutPaths()
{
    QFETCH(QString, file);
    const QByteArray old = "/old/Модели/\n/old/Кухни.db\n";
    QVERIFY(m_fx->env().writeFile(QStringLiteral("Brelvik.cfg"), old));
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    // The first path is good, yet one bad path refuses the whole list; the file is not written
    // with the good ones alone.
    QVERIFY(!brv::writeEditorConfig({QStringLiteral("/opt/Прототипы/Двери.db"), file}));
    QCOMPARE(answers.count(), 1);
    QVERIFY2(answers.texts().first().startsWith(QStringLiteral("Путь нельзя записать в файл ")), qPrintable(answers.texts().first()));
    QVERIFY2(answers.texts().first().contains(QStringLiteral(": путь содержит ")), qPrintable(answers.texts().first()));
    QCOMPARE(readAll(m_fx->env().path(QStringLiteral("Brelvik.cfg"))), old);
}

// The Q_OBJECT class is defined in a .cpp, so its moc file has to be included after it or linking
// fails.
QTEST_MAIN(TestProtoLibExport)
#include "tst_protolibexport.moc"
