// The order result database written from a document's prototype objects, read back from
// the SQLite file the way the database program reads it.

#include <QtTest>

#include "tests/support/dialoganswerer.h"
#include "tests/support/testenv.h"

#include "editor/core/macroanalizer.h"
#include "editor/core/objectlayout.h"
#include "editor/core/ocafdocument.h"

#include <QSqlDatabase>
#include <QSqlQuery>

using brvtest::DialogAnswerer;

namespace {

// Builds cabinets as labels of an in-memory document, has the facade export them to an SQLite file
// and compares the rows read back as text. init makes a new environment, facade and document for
// each test, cabinet() adds prototype objects to that document, and rows() opens the exported file
// over its own connection. The tests cover numbering, user attributes, repeated export and the two
// failures that end in a message box. A prototype string here is a library name, a prototype
// number and then pairs of ParID and value.
const char KitchenA[] = "Кухни 10 100 900 101 2000.5";
const char KitchenB[] = "Кухни 12 100 600";

} // namespace

class TestOrderResult : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void emptyDocumentCreatesTheTables();
    void itemsPositionsAndParameters();
    void userAttributes();
    void savingAgainReplacesTheRows();
    void failedWriteKeepsThePreviousRows();
    void unreachableFileIsReported();

private:
    // A cabinet as the prototype macros leave it: a group with its prototype string at
    // 4/2/0 and, when given, its top flag at 4/1/0.
    TDF_Label cabinet(const QString &protoString, const QString &top = QString());
    QStringList rows(const QString &sql);
    QString file() const { return m_env->path(QStringLiteral("77.db")); }

    brvtest::TestEnv *m_env = nullptr;
    MacroAnalizer *m_facade = nullptr;
    Handle(TDocStd_Document) m_document;
};

// Runs before each test function. The object root has to be prepared before cabinet() can add
// labels below it, and the facade exports whichever document is active, so it is set last.
void TestOrderResult::init()
{
    m_env = new brvtest::TestEnv;
    m_facade = new MacroAnalizer;
    newOcafDocument(m_document, XmlFormatType);
    prepareObjectRoot(m_document->Main());
    m_facade->setActiveDocument(m_document);
}

// Also runs after a test that stopped at a failed check. The facade goes first because it still
// has the document as its active one, and the environment goes last because the exported file lies
// under its path.
void TestOrderResult::cleanup()
{
    delete m_facade;
    closeOcafDocument(m_document);
    delete m_env;
}

// Each call adds a new group, so the order of calls is the order in which the export numbers the
// cabinets. The marker is written for every cabinet, even one without a prototype string.
TDF_Label TestOrderResult::cabinet(const QString &protoString, const QString &top)
{
    TDF_Label group = newObjectLabel(m_document->Main(), QStringLiteral("Group"));
    setTextAt(group, {ObjectPath::Properties, ObjectPath::Name}, QStringLiteral("Шкаф"));
    setTextAt(group, {ObjectPath::Attributes, ObjectPath::PrototypeMarker}, QStringLiteral("Proto"));
    setTextAt(group, {ObjectPath::Attributes, ObjectPath::PrototypeMarker, 0}, QStringLiteral("1"));
    // Only a null string leaves the prototype data out; an empty but non-null one would still be
    // written.
    if (!protoString.isNull()) {
        setTextAt(group, {ObjectPath::Attributes, ObjectPath::PrototypeData}, QStringLiteral("Proto"));
        setTextAt(group, {ObjectPath::Attributes, ObjectPath::PrototypeData, 0}, protoString);
    }
    if (!top.isEmpty()) {
        setTextAt(group, {ObjectPath::Attributes, ObjectPath::TopFlag}, QStringLiteral("Top"));
        setTextAt(group, {ObjectPath::Attributes, ObjectPath::TopFlag, 0}, top);
    }
    return group;
}

// Returns one string per row with the columns joined by a bar. It also serves for statements
// without a result, which return an empty list. A file that can't be opened gives an empty list
// too, while a failed statement leaves a "failed:" entry that no expected list contains.
QStringList TestOrderResult::rows(const QString &sql)
{
    QStringList result;
    {
        // The inner block destroys the query and the database handle before removeDatabase; Qt
        // warns that the connection is still in use if a handle outlives it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("readBack"));
        db.setDatabaseName(file());
        if (db.open()) {
            QSqlQuery query(db);
            if (!query.exec(sql))
                result << QStringLiteral("failed: ") + sql;
            while (query.next()) {
                QStringList columns;
                // NULL is spelled out so that it can't be mistaken for an empty text.
                for (int i = 0; i < query.record().count(); ++i)
                    columns << (query.value(i).isNull() ? QStringLiteral("NULL") : query.value(i).toString());
                result << columns.join(QLatin1Char('|'));
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("readBack"));
    return result;
}

void TestOrderResult::emptyDocumentCreatesTheTables()
{
    newObjectLabel(m_document->Main(), QStringLiteral("Box"));
    // Checked before rows() is first called, since opening a missing file with the SQLite driver
    // would create it.
    QVERIFY(!QFile::exists(file()));
    QVERIFY(m_facade->exportPrototypes(file()));
    QCOMPARE(rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"),
             (QStringList{"ExpProto", "ExpProtoData", "ExpProtoUserData"}));
    QCOMPARE(rows("SELECT COUNT(*) FROM ExpProto UNION ALL SELECT COUNT(*) FROM ExpProtoData UNION ALL "
                  "SELECT COUNT(*) FROM ExpProtoUserData"),
             (QStringList{"0", "0", "0"}));
}

void TestOrderResult::itemsPositionsAndParameters()
{
    // Running numbers go only to groups with a usable prototype string: seven cabinets are made
    // and positions 1 to 5 come out. The box holds prototype data as well but isn't a group, so it
    // adds no row.
    cabinet(KitchenA);
    cabinet(QString());                      // no prototype string: no running number
    cabinet(KitchenA, QStringLiteral("T"));  // differs only in its top flag: the same item
    cabinet(QStringLiteral("Кухни"));        // one element: passed over
    cabinet(KitchenB, QStringLiteral("F"));
    cabinet(QStringLiteral("Прочее 7"));     // no parameters
    cabinet(QStringLiteral("Кухни 12 100 600 101")); // a last ParID without its value
    TDF_Label box = newObjectLabel(m_document->Main(), QStringLiteral("Box"));
    setTextAt(box, {ObjectPath::Attributes, ObjectPath::PrototypeData, 0}, QLatin1String(KitchenB));

    QVERIFY(m_facade->exportPrototypes(file()));
    // ObjID stands for a distinct prototype string: both KitchenA cabinets share 0 and differ in
    // Position and Top. The string with the dangling 101 gets its own ObjID 3, although its one
    // stored pair equals that of ObjID 1. A string without parameters still gets one row, with
    // ParID and ParValue 0.
    QCOMPARE(rows("SELECT ObjID, LibName, ProtoID, Position, Top, ParID, ParValue FROM ExpProto ORDER BY Position, ParID"),
             (QStringList{"0|Кухни|10|1|0|100|900", "0|Кухни|10|1|0|101|2000.5", "0|Кухни|10|2|1|100|900",
                          "0|Кухни|10|2|1|101|2000.5", "1|Кухни|12|3|0|100|600", "2|Прочее|7|4|0|0|0",
                          "3|Кухни|12|5|0|100|600"}));
    QCOMPARE(rows("SELECT typeof(ObjID), typeof(ProtoID), typeof(ParID), typeof(ParValue) FROM ExpProto LIMIT 1"),
             QStringList{"integer|integer|integer|real"});
    // One row per position, however many parameters it has. The first and the sixteenth column
    // both follow the running number.
    QCOMPARE(rows("SELECT * FROM ExpProtoData ORDER BY Position"),
             (QStringList{"1|0|NULL|0|0|0|NULL|NULL|0|0|0|0|0|NULL|NULL|1|0",
                          "2|0|NULL|0|0|0|NULL|NULL|0|0|0|0|0|NULL|NULL|2|0",
                          "3|0|NULL|0|0|0|NULL|NULL|0|0|0|0|0|NULL|NULL|3|0",
                          "4|0|NULL|0|0|0|NULL|NULL|0|0|0|0|0|NULL|NULL|4|0",
                          "5|0|NULL|0|0|0|NULL|NULL|0|0|0|0|0|NULL|NULL|5|0"}));
}

void TestOrderResult::userAttributes()
{
    const TDF_Label first = cabinet(KitchenA);
    const TDF_Label second = cabinet(KitchenA);
    // Writes the attribute's name and returns its position, so the name is in place before the
    // surrounding call stores the value below it.
    const auto attribute = [](const TDF_Label &object, int position, const QString &name) {
        setTextAt(object, {ObjectPath::Attributes, position}, name);
        return position;
    };
    setRealAt(first, {ObjectPath::Attributes, attribute(first, 3, "Глубина"), 0}, 0.1);
    setRealAt(first, {ObjectPath::Attributes, attribute(first, 4, "Цена"), 0}, 1234567.0);
    setRealAt(first, {ObjectPath::Attributes, attribute(first, 5, "Доля"), 0}, 2.0 / 3.0);
    setTextAt(first, {ObjectPath::Attributes, attribute(first, 6, "Цвет"), 0}, QStringLiteral("О'Нил"));
    setIntegerAt(first, {ObjectPath::Attributes, attribute(first, 7, "Ящики"), 0}, 3);
    attribute(first, 8, "Пусто"); // a name without a value
    // Position 10 has a name and a value like its neighbours but yields no row, while position 11
    // does.
    setRealAt(first, {ObjectPath::Attributes, attribute(first, 10, "Кромка"), 0}, 1.0);
    setRealAt(first, {ObjectPath::Attributes, attribute(first, 11, "Ручки"), 0}, 2.0);
    setRealAt(second, {ObjectPath::Attributes, attribute(second, 4, "Цена"), 0}, 5.0);

    QVERIFY(m_facade->exportPrototypes(file()));
    // Both cabinets share ObjID 0, so the price appears twice under it, as 1234567 and as 5.
    // Values are stored as text, with reals neither rounded to six digits nor put in exponent
    // form.
    QCOMPARE(rows("SELECT ObjID, ParamName, ParamValue, typeof(ParamValue) FROM ExpProtoUserData ORDER BY rowid"),
             (QStringList{"0|Глубина|0.1|text", "0|Цена|1234567|text", "0|Доля|0.6666666666666666|text",
                          "0|Цвет|О'Нил|text", "0|Ящики|3|text", "0|Ручки|2|text", "0|Цена|5|text"}));
}

void TestOrderResult::savingAgainReplacesTheRows()
{
    cabinet(KitchenA);
    cabinet(KitchenB);
    QVERIFY(m_facade->exportPrototypes(file()));
    QVERIFY(m_facade->exportPrototypes(file()));
    // KitchenA gives two parameter rows and KitchenB one, hence 3 and 2; rows added to the earlier
    // ones would have made 6 and 4.
    QCOMPARE(rows("SELECT COUNT(*) FROM ExpProto UNION ALL SELECT COUNT(*) FROM ExpProtoData"), (QStringList{"3", "2"}));
    cabinet(QStringLiteral("Прочее 7"));
    QVERIFY(m_facade->exportPrototypes(file()));
    QCOMPARE(rows("SELECT Position FROM ExpProtoData"), (QStringList{"1", "2", "3"}));
}

void TestOrderResult::failedWriteKeepsThePreviousRows()
{
    // A file of an older layout: its user attribute table lacks a column the writer fills.
    cabinet(KitchenB);
    QVERIFY(m_facade->exportPrototypes(file()));
    // The table is rebuilt without ParamValue, so the second export fails at the user attributes.
    rows("DROP TABLE ExpProtoUserData");
    rows("CREATE TABLE ExpProtoUserData(ObjID INTEGER, ParamName TEXT)");
    cabinet(KitchenA);
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    QVERIFY(!m_facade->exportPrototypes(file()));
    QCOMPARE(answers.texts(), QStringList{"Не смогли записать пользовательские атрибуты."});
    QCOMPARE(answers.titles(), QStringList{"Ошибка"});
    // Only the first export's cabinet is there: the rows for the two cabinets of the failed export
    // were rolled back together with the deletion of the old ones.
    QCOMPARE(rows("SELECT ObjID, ProtoID, Position FROM ExpProto"), QStringList{"0|12|1"});
}

void TestOrderResult::unreachableFileIsReported()
{
    cabinet(KitchenA);
    const QString missing = m_env->path(QStringLiteral("нет/77.db"));
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    QVERIFY(!m_facade->exportPrototypes(missing));
    // More than one box is allowed; only the last has to be the connection error that names the
    // file.
    QVERIFY(answers.count() >= 1);
    QCOMPARE(answers.texts().last(), QStringLiteral("Ошибка при подключении к базе данных %1.").arg(missing));
    QVERIFY(!QFile::exists(missing));
}

// The message boxes answered in these tests need the application object that this macro creates.
QTEST_MAIN(TestOrderResult)
#include "tst_orderresult.moc"
