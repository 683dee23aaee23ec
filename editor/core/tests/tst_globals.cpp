// Program-wide state: the objects made once at start-up, the words of the pending
// command and the records kept for other parts.

#include <QtTest>

#include "tests/support/testenv.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/materialtable.h"

// Checks free functions that read and write state shared by the whole process, so what one test
// sets is still there for the next. Tests that need a known start set it themselves, by clearing
// the library materials or storing a command text. The point readers are given coordinates preset
// to -7, which tells an untouched output from one that was written.
class TestGlobals : public QObject
{
    Q_OBJECT

private slots:
    // Has to stay the first slot: Qt Test runs slots in declaration order, and this one expects
    // that no globals exist yet and that the current material still has its initial values.
    void createdOnceWithEngineFactory();
    void pendingCommandWords_data();
    void pendingCommandWords();
    void lastPointNeedsThreeNumbers_data();
    void lastPointNeedsThreeNumbers();
    void currentMaterialKeepsItsIdentity();
    void libraryMaterialLookupDoesNotInsert();
    void recordsAreReplaced();
};

void TestGlobals::createdOnceWithEngineFactory()
{
    brvtest::TestEnv env;
    setAppFolder(env.appDir());
    QVERIFY(!materialTable());
    QVERIFY(!macroAnalizer());
    int made = 0;
    setMacroEngineFactory([&made]() -> MacroEngine * {
        ++made;
        // A null engine is accepted, and the facade is made all the same. The count stays at 1
        // after the second createApplicationGlobals, so a null result does not lead to another
        // try.
        return nullptr;
    });
    createApplicationGlobals();
    QVERIFY(materialTable());
    QCOMPARE(materialTable()->materialNames.size(), 19);
    QVERIFY(macroAnalizer());
    QCOMPARE(made, 1);
    MaterialTable *table = materialTable();
    createApplicationGlobals();
    QCOMPARE(materialTable(), table);
    QCOMPARE(made, 1);

    const ObjectMaterial *current = currentObjectMaterial();
    QVERIFY(current);
    QCOMPARE(current->look.material, 0);
    QCOMPARE(int(current->look.red) + current->look.green + current->look.blue, 0);
    QVERIFY(current->look.textureFile.isEmpty());
    QCOMPARE(current->look.scaleX, 0.0);
    QCOMPARE(int(currentMaterialCategory()), 1);
    QVERIFY(toolTipsEnabled());
    QVERIFY(perspectiveViews());
    QCOMPARE(int(displayMode()), 0);
    // The folder came from env, which ends with this function, so the program-wide setting is
    // reset.
    setAppFolder(QString());
}

void TestGlobals::pendingCommandWords_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<int>("index");
    QTest::addColumn<QVector<double>>("point"); // the point after reading from (-7,-7,-7)
    QTest::newRow("word and three numbers") << "точка 1 2 3" << "точка" << "1" << 1 << QVector<double>{1, 2, 3};
    // The index counts words from 0, the command word included. From index 2 only "2" and "3" are
    // left, which is too few, so no coordinate is written.
    QTest::newRow("index past the numbers") << "точка 1 2 3" << "точка" << "1" << 2 << QVector<double>{-7, -7, -7};
    // Splitting at each blank gives "линия", "", "5", "6", "7". The empty word is the argument and
    // moves the numbers to index 2.
    QTest::newRow("two blanks make an empty word") << "линия  5 6 7" << "линия" << "" << 2 << QVector<double>{5, 6, 7};
    // Three words are present, so all coordinates are written, and the unreadable one becomes 0
    // instead of keeping -7.
    QTest::newRow("word that is no number") << "a x 2 3" << "a" << "x" << 1 << QVector<double>{0, 2, 3};
    QTest::newRow("empty command") << "" << "" << "" << 0 << QVector<double>{-7, -7, -7};
}

void TestGlobals::pendingCommandWords()
{
    QFETCH(QString, command);
    QFETCH(QString, word);
    QFETCH(QString, argument);
    QFETCH(int, index);
    QFETCH(QVector<double>, point);
    setPendingCommand(command);
    QCOMPARE(pendingCommandWord(), word);
    QCOMPARE(pendingCommandArgument(), argument);
    double x = -7, y = -7, z = -7;
    pendingCommandPoint(x, y, z, index);
    QCOMPARE(QVector<double>({x, y, z}), point);
    setPendingCommand(QString());
}

void TestGlobals::lastPointNeedsThreeNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVector<double>>("point");
    QTest::newRow("empty") << "" << QVector<double>{-7, -7, -7};
    // All or nothing: two valid numbers do not change x and y either.
    QTest::newRow("two numbers") << "1 2" << QVector<double>{-7, -7, -7};
    QTest::newRow("three numbers") << "1.5 -2 3e2" << QVector<double>{1.5, -2, 300};
}

void TestGlobals::lastPointNeedsThreeNumbers()
{
    QFETCH(QString, text);
    QFETCH(QVector<double>, point);
    setLastPointText(text);
    double x = -7, y = -7, z = -7;
    lastPoint(x, y, z);
    QCOMPARE(QVector<double>({x, y, z}), point);
}

void TestGlobals::currentMaterialKeepsItsIdentity()
{
    createApplicationGlobals();
    ObjectMaterial *current = currentObjectMaterial();
    ObjectMaterial chosen;
    chosen.name = "Дуб";
    chosen.look.textureFile = "oak.jpg";
    chosen.look.scaleX = 2;
    chosen.look.material = 14;
    chosen.look.red = 200;
    chosen.look.rotation = 2;
    setCurrentObjectMaterial(&chosen);
    // The values are copied into the existing object, so pointers obtained earlier stay valid and
    // see the new material. The local chosen can go out of scope.
    QCOMPARE(currentObjectMaterial(), current);
    QCOMPARE(current->name, QStringLiteral("Дуб"));
    QCOMPARE(current->look.scaleX, 2.0);
    QCOMPARE(current->look.material, 14);
    QCOMPARE(int(current->look.red), 200);
    QCOMPARE(int(current->look.rotation), 2);
}

void TestGlobals::libraryMaterialLookupDoesNotInsert()
{
    clearLibraryMaterials();
    // A lookup through a map's operator[] would add an empty entry for the missing key, which the
    // next check would find.
    QVERIFY(!libraryMaterial(10001));
    QVERIFY(libraryMaterials().isEmpty());
    setLibraryMaterial(new ObjectMaterial, 10001);
    QVERIFY(libraryMaterial(10001));
    clearLibraryMaterials();
    QVERIFY(libraryMaterials().isEmpty());
}

void TestGlobals::recordsAreReplaced()
{
    setViewPresets(new ViewPreset[2], 2);
    auto *next = new ViewPreset[1];
    next[0].Name = "Спереди";
    setViewPresets(next, 1);
    // The second call replaces the two earlier presets; appending would give 3.
    QCOMPARE(viewPresetCount(), 1);
    QCOMPARE(viewPresets()[0].Name, QStringLiteral("Спереди"));
    // Without an array the count passed in is ignored, so a loop up to roomParameterCount() does
    // not run over a null pointer.
    setRoomParameters(nullptr, 5);
    QCOMPARE(roomParameterCount(), 0);
}

QTEST_MAIN(TestGlobals)
#include "tst_globals.moc"
