/*
 * Drives the prototype editor window against a database rebuilt for each test, and checks both
 * what its tables show and what SQL then finds stored. init() fills the database; a test opens
 * FProtoGuide with a library name, picks a prototype so that its detail rows load into SomeTable,
 * and edits cells through the brvtest helpers. Edits wait in the models until a later step saves
 * them, such as choosing another prototype or closing the window, so the moment of a query
 * matters. A DialogAnswerer is prepared before the step that opens a message box, because that
 * step blocks until the box is answered.
 */
#include "database/data/globals.h"
#include "tests/support/patience.h"
#include "database/prototypes/fprotoguide.h"
#include "tablekit/mymodel.h"
#include "tablekit/universaldelegate.h"
#include "tests/support/databasefixture.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/tablesteps.h"

#include <QAction>
#include "tablekit/ffinddialog.h"
#include <QLabel>
#include <QTimer>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using brvtest::DialogAnswerer;

namespace {

// A QVERIFY that fails here returns from this helper alone: the test is recorded as failed, but
// the calling test function runs on.
void showAndWait(QWidget *dialog)
{
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog, brvtest::kPatienceMs));
}

// Making a row current is what loads its detail rows. Column 3 holds the name and is visible,
// while columns 0 and 1 are hidden. The row counts from 0 in display order and is not the
// prototype key: in the library "Кухни" row 0 is prototype 10 and row 1 is 11.
void selectProto(FProtoGuide &dialog, int row)
{
    dialog.Proto->setCurrentIndex(dialog.Proto->model()->index(row, 3));
}

// Builds the inserts for count processing types with one kind each. For n = 1 the type has key 99
// and sort number 1, for n = 12 key 88 and sort number 12, so a list ordered by key would start
// with the wrong type.
QStringList processingTypes(int count)
{
    QStringList statements;
    for (int n = 1; n <= count; ++n) {
        // Sorted in reverse of their keys, so the order comes from Sort.
        statements << QStringLiteral("INSERT INTO ProcessingTypes VALUES (%1, 'Обработка %2', %3, 0)").arg(100 - n).arg(n).arg(n);
        // A kind keeps the plain number as its own key but points at its type by the reversed one:
        // kind 3 belongs to type 97. Mixing up the two keys would leave the column without its
        // kinds.
        statements << QStringLiteral("INSERT INTO ProcessingBase (ProcessingBaseID, ProcessingTypeID, Name) VALUES (%1, %2, 'Вид %3')")
                          .arg(n).arg(100 - n).arg(n);
    }
    return statements;
}

} // namespace

// Qt Test calls the private slots in the order of declaration and runs init() and cleanup() around
// each of them, and around each row supplied by a matching _data slot. No test can therefore build
// on rows stored by an earlier one.
class TestFProtoGuide : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void formAndList();
    void newPrototypeAndItsRows();
    void kindButtons();
    void parameterTypeChange_data();
    void parameterTypeChange();
    void parametersFollowNamesNotTableOrder();
    void processingColumns_data();
    void processingColumns();
    void lastPartRowEmptiness_data();
    void lastPartRowEmptiness();
    void materialColumnsExcludeEachOther();
    void copyAndPasteRows();
    void pasteFillsColumnsByPosition();
    void costingRowsByCodeAsText();
    void deletingListParameterTakesItsValues();
    void pastePrototypeFromAnotherLibrary();
    void copyWithoutPrototypeShowsNote();
    void closeQuestion();
    void failedSaveKeepsEditsAndWindow();
    void maximisedStateRemembered();
    void pictureOfCurrentPrototype();
    void findMovesToMatchingRow();
    void deletePrototypes();

private:
    // Owns the databases and the prototypes folder of the running test. It is empty between
    // cleanup() and the next init().
    QScopedPointer<brvtest::DatabaseFixture> m_fx;
};

// Prototypes refer to their library by its name, parameters to their prototype by key. Expected
// values throughout the tests derive from these keys, so changing one here changes results such as
// 31 for the next prototype or 104 for the next parameter.
void TestFProtoGuide::init()
{
    m_fx.reset(new brvtest::DatabaseFixture(brvtest::DatabaseFixture::WithoutOrders));
    QVERIFY(m_fx->isValid());
    // Parameter 102 has the list type 4 and owns values 1 and 2 through its key. Parameter 103 has
    // type -7, the negated key of group 7, and value 3 is filed under that same -7, so it belongs
    // to the group and not to a parameter.
    QVERIFY(m_fx->exec({
        "INSERT INTO ProtoLib VALUES (1, 1, 'Кухни', '', '', 0)",
        "INSERT INTO ProtoLib VALUES (2, 2, 'Шкафы', '', 'shkafy/', 0)",
        "INSERT INTO Proto VALUES (10, 'Кухни', 1, 'Стол', '', 'stol_d', 'stol_o')",
        "INSERT INTO Proto VALUES (11, 'Кухни', 2, 'Тумба', '', '', '')",
        "INSERT INTO Proto VALUES (30, 'Шкафы', 1, 'Шкаф', 'shkaf.png', 'shkaf_d', 'shkaf_o')",
        "INSERT INTO ProtoPar VALUES (101, 10, 1, 'H', 'Высота', 1, 12.7, 0.5, NULL)",
        "INSERT INTO ProtoPar VALUES (102, 10, 2, 'Door', 'Дверь', 4, 2, NULL, NULL)",
        "INSERT INTO ProtoPar VALUES (103, 10, 3, 'Color', 'Цвет', -7, 1, NULL, NULL)",
        "INSERT INTO ProtoParGroups VALUES (7, 1, 'Цвета')",
        "INSERT INTO ProtoParSubst VALUES (1, 102, 1, 'Левая', 1)",
        "INSERT INTO ProtoParSubst VALUES (2, 102, 2, 'Правая', 2)",
        "INSERT INTO ProtoParSubst VALUES (3, -7, 1, 'Белый', 1)",
        "INSERT INTO ProtoLibParam VALUES (1, 1, 1, 'Корпус', 1, 1)",
        "INSERT INTO ProtoLibParam VALUES (2, 1, 2, 'Ручки', 1, 2)",
        "INSERT INTO Units (UnitsID, UnitsName) VALUES (1, 'шт')",
        "INSERT INTO Units (UnitsID, UnitsName) VALUES (2, 'компл')",
        "INSERT INTO Price (PriceID, ConstrID, MatID, MName, UnitsID) VALUES (1, 1, 5, 'ЛДСП белый', 1)",
        "INSERT INTO Price (PriceID, ConstrID, MatID, MName, UnitsID) VALUES (2, 2, 6, 'Ручка скоба', 2)",
        "INSERT INTO ProtoDet (ProtoDetID, ProtoID, SortD, DCh, DetName, RMatID) VALUES (201, 10, 1, 1, 'Бок', '1')",
        "INSERT INTO ProtoFurn VALUES (301, 10, 1, 1, 2, NULL, 1, '4')",
    }));
}

// Releases the old fixture before init() constructs the next one. With reset(new ...) alone the
// new fixture would be built while the old one still existed. The windows are locals of the tests
// and are already gone by now.
void TestFProtoGuide::cleanup()
{
    m_fx.reset();
}

void TestFProtoGuide::formAndList()
{
    FProtoGuide dialog(QStringLiteral("Кухни"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Прототипы конструкций"));
    QAbstractItemModel *list = dialog.Proto->model();
    // Two prototypes of this library and the empty trailing row for a new one; prototype 30
    // belongs to "Шкафы" and is left out.
    QCOMPARE(list->rowCount(), 3);
    QCOMPARE(list->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Наименование прототипа"));
    QVERIFY(dialog.Proto->isColumnHidden(0) && dialog.Proto->isColumnHidden(1));
    QVERIFY(!dialog.BPaste->isEnabled());
    // Before a prototype is current the view may have no model at all, which counts as no rows
    // here.
    QCOMPARE(dialog.SomeTable->model() ? dialog.SomeTable->model()->rowCount() : 0, 0);

    selectProto(dialog, 0);
    QAbstractItemModel *params = dialog.SomeTable->model();
    // Parameters 101 to 103 and the trailing row.
    QCOMPARE(params->rowCount(), 4);
    QCOMPARE(params->headerData(8, Qt::Horizontal).toString(), QStringLiteral("Мах."));
    QVERIFY(dialog.SomeTable->isColumnHidden(1));
    // Per-row editors by type: size, value list of its own, group list.
    UniversalDelegate *delegate = dialog.detailTable()->delegate();
    QCOMPARE(delegate->cellKind(params->index(0, 6)), EditorKind::Real);
    QCOMPARE(delegate->cellKind(params->index(1, 6)), EditorKind::Choice);
    QCOMPARE(delegate->cellKind(params->index(1, 7)), EditorKind::Blank);
    QCOMPARE(delegate->cellValueList(params->index(1, 6)).size(), 2);
    // Row 2 has type -7, so its choices come from the values stored under -7, not from rows filed
    // under its own key 103.
    QCOMPARE(delegate->cellValueList(params->index(2, 6)).value(0).name, QStringLiteral("Белый"));
    dialog.SomeTable->setCurrentIndex(params->index(1, 3));
    QVERIFY(dialog.BParSubst->isEnabled()); // a list parameter
    dialog.SomeTable->setCurrentIndex(params->index(0, 3));
    QVERIFY(!dialog.BParSubst->isEnabled());
}

// A prototype typed into the trailing row gets its key at once but is not stored yet. Its detail
// rows can be entered straight away, and they are written earlier than the window is closed: as
// soon as another prototype becomes current.
void TestFProtoGuide::newPrototypeAndItsRows()
{
    FProtoGuide dialog(QStringLiteral("Кухни"));
    showAndWait(&dialog);
    // Row 2 is the trailing row, as the library has two prototypes. Typing a name turns it into a
    // real row and a new trailing row follows, hence 4.
    brvtest::typeInto(dialog.Proto, 2, 3, QStringLiteral("Пенал"));
    QCOMPARE(dialog.Proto->model()->rowCount(), 4);
    QCOMPARE(m_fx->value("SELECT COUNT(*) FROM Proto WHERE ProtoID = 31"), QStringLiteral("0")); // waits for a save
    selectProto(dialog, 2);
    // The next key counts over the prototypes of all libraries: the greatest is 30 in "Шкафы", so
    // the new one is 31 although this library ends at 11.
    QCOMPARE(dialog.currentProtoId(), 31);
    QTest::mouseClick(dialog.Sw2, Qt::LeftButton);
    brvtest::typeInto(dialog.SomeTable, 0, 3, QStringLiteral("W2"));
    brvtest::typeInto(dialog.SomeTable, 0, 4, QStringLiteral("W/2"));
    selectProto(dialog, 0); // the expressions of the new prototype are written now
    QCOMPARE(m_fx->rows("SELECT ExpressID, ProtoID, Code, Formula FROM ProtoExpress"), QStringList{"1|31|W2|W/2"});
    QTest::mouseClick(dialog.Close, Qt::LeftButton);
    QCOMPARE(m_fx->rows("SELECT ProtoLibName, ProtoName FROM Proto WHERE ProtoID = 31"), QStringList{"Кухни|Пенал"});
    QVERIFY(!dialog.isVisible());
}

// Each button swaps the model behind the single view SomeTable. The three lists run in parallel,
// so entry kind - 1 of each describes one kind: for kind 3 that is Sw3, 30 columns and the header
// "№".
void TestFProtoGuide::kindButtons()
{
    FProtoGuide dialog(QStringLiteral("Кухни"));
    showAndWait(&dialog);
    selectProto(dialog, 0);
    const QList<QPushButton *> buttons{dialog.Sw1, dialog.Sw2, dialog.Sw3, dialog.Sw4, dialog.Sw5, dialog.Sw6};
    const QList<int> columns{9, 6, 30, 12, 8, 5};
    const QStringList firstHeaders{"№", "№", "№", "№", "№", "Код"};
    for (int kind = 1; kind <= 6; ++kind) {
        QTest::mouseClick(buttons.at(kind - 1), Qt::LeftButton);
        QCOMPARE(dialog.tableKind(), kind);
        // Checked for all six buttons, so a previous button that stayed down would fail too.
        for (int other = 1; other <= 6; ++other)
            QCOMPARE(buttons.at(other - 1)->isChecked(), other == kind);
        QCOMPARE(dialog.SomeTable->model()->columnCount(), columns.at(kind - 1));
        QCOMPARE(dialog.SomeTable->model()->headerData(2, Qt::Horizontal).toString(), firstHeaders.at(kind - 1));
        // Outside kind 1 the value list button must be disabled. For kind 1 either state passes,
        // because it depends on the current parameter.
        QVERIFY(!dialog.BParSubst->isEnabled() || kind == 1);
    }
    // The button of the kind shown reloads nothing and stays checked.
    brv::ReferenceTable *shown = dialog.detailTable();
    QTest::mouseClick(dialog.Sw6, Qt::LeftButton);
    QVERIFY(dialog.Sw6->isChecked());
    QCOMPARE(dialog.detailTable(), shown);
}

// Expected rows read key, type, default, minimum, maximum. They show what each change of type does
// to numbers that were entered for the old type.
void TestFProtoGuide::parameterTypeChange_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<QString>("stored");
    // A quantity is whole: 12.7 becomes 12 and 0.5 becomes 0, cut off rather than rounded.
    QTest::newRow("size to quantity") << 0 << QStringList{"Количество"} << "101|2|12|0|";
    // The fraction lost in the first change does not come back, so 12 stays 12 instead of
    // returning to 12.7.
    QTest::newRow("and back to size") << 0 << QStringList{"Количество", "Размер"} << "101|1|12|0|";
    // Numbers have no meaning for yes/no, so the default and the minimum are both emptied.
    QTest::newRow("size to yes/no") << 0 << QStringList{"Да/Нет"} << "101|3|||";
    QTest::newRow("list to size") << 1 << QStringList{"Размер"} << "102|1|||";
    // The default 2 is the number of a value, and it survives a move from one list to another,
    // even though group 7 offers just value 1 here.
    QTest::newRow("list to group keeps value") << 1 << QStringList{"[Цвета]"} << "102|-7|2||";
    // The default 12.7 turns into 0 and the minimum is emptied, whereas the list parameter above
    // keeps its number.
    QTest::newRow("size to group") << 0 << QStringList{"[Цвета]"} << "101|-7|0||";
    // Row 3 is the trailing row. Picking a type alone is enough to create a parameter, with the
    // next key 104 and no numbers.
    QTest::newRow("type picked in the trailing row") << 3 << QStringList{"Размер"} << "104|1|||";
}

void TestFProtoGuide::parameterTypeChange()
{
    QFETCH(int, row);
    QFETCH(QStringList, types);
    QFETCH(QString, stored);
    FProtoGuide dialog(QStringLiteral("Кухни"));
    showAndWait(&dialog);
    selectProto(dialog, 0);
    // Types are chosen one after another in the same cell without saving in between, so the second
    // change works on the result of the first.
    for (const QString &type : types)
        brvtest::chooseInCell(dialog.SomeTable, row, 5, type);
    if (types.last().startsWith(QLatin1Char('['))) {
        // The group shows by its name in brackets and offers its own values.
        const QList<IdName> offered = dialog.detailTable()->delegate()->cellValueList(dialog.SomeTable->model()->index(row, 6));
        QCOMPARE(offered.value(0).name, QStringLiteral("Белый"));
    }
    QTest::mouseClick(dialog.Close, Qt::LeftButton);
    // Rows 0 to 3 correspond to keys 101 to 104, which lets one query serve the existing rows and
    // the new one.
    QCOMPARE(m_fx->rows(QStringLiteral("SELECT ParID, ParType, DefValue, MinValue, MaxValue FROM ProtoPar WHERE ParID = %1")
                            .arg(101 + row)),
             QStringList{stored});
}

// The table is rebuilt with its columns in reverse order. Reading or copying by database position
// would then put the maximum where the key belongs; the test passes only if columns are matched by
// name.
void TestFProtoGuide::parametersFollowNamesNotTableOrder()
{
    // The value rows in ProtoParSubst are left in place and still refer to parameter 102, which is
    // inserted again with the same key. The copy below relies on them.
    QVERIFY(m_fx->exec({"DROP TABLE ProtoPar",
                        "CREATE TABLE ProtoPar(MaxValue REAL,MinValue REAL,DefValue REAL,ParType INTEGER,ParPromt TEXT,"
                        "ParName TEXT,ParSort INTEGER,ProtoID INTEGER,ParID INTEGER PRIMARY KEY)",
                        "INSERT INTO ProtoPar (ParID,ProtoID,ParSort,ParName,ParPromt,ParType,DefValue,MinValue,MaxValue) "
                        "VALUES (101,10,1,'H','Высота',1,12.7,0.5,NULL),(102,10,2,'Door','Дверь',4,2,NULL,NULL)"}));
    FProtoGuide dialog(QStringLiteral("Кухни"));
    showAndWait(&dialog);
    selectProto(dialog, 0);
    QStringList cells;
    for (int column = 2; column <= 8; ++column)
        cells << brvtest::cellText(dialog.SomeTable, 0, column);
    QCOMPARE(cells.join(QLatin1Char('|')), QStringLiteral("1|H|Высота|1|12.7|0.5|"));
    // A copy of the prototype takes its parameters, and a list parameter its values.
    QTest::mouseClick(dialog.BCopy, Qt::LeftButton);
    DialogAnswerer answerer;
    answerer.button(QMessageBox::Ok);
    QTest::mouseClick(dialog.BPaste, Qt::LeftButton);
    QCOMPARE(answerer.texts(), QStringList{"Копирование прототипа успешно завершено."});
    // The pasted copy becomes the current prototype, so its new key can be read from the window.
    const int copy = dialog.currentProtoId();
    QVERIFY(copy != 10);
    QCOMPARE(m_fx->rows(QStringLiteral("SELECT ParSort, ParName, ParType, DefValue, MinValue FROM ProtoPar WHERE ProtoID = %1 "
                                       "ORDER BY ParSort")
                            .arg(copy)),
             (QStringList{"1|H|1|12.7|0.5", "2|Door|4|2|"}));
    // The two values of "Дверь" must be filed under the key of the copied parameter, which is why
    // they are looked up through the parameters of the copy.
    QCOMPARE(m_fx->value(QStringLiteral("SELECT COUNT(*) FROM ProtoParSubst WHERE ParID IN (SELECT ParID FROM ProtoPar "
                                        "WHERE ProtoID = %1)")
                             .arg(copy)),
             QStringLiteral("2"));
}

// None, fewer than the ten processing columns, and more than ten.
void TestFProtoGuide::processingColumns_data()
{
    QTest::addColumn<int>("types");
    QTest::newRow("none") << 0;
    QTest::newRow("three") << 3;
    QTest::newRow("twelve") << 12;
}

void TestFProtoGuide::processingColumns()
{
    QFETCH(int, types);
    QVERIFY(m_fx->exec(processingTypes(types)));
    FProtoGuide dialog(QStringLiteral("Кухни"));
    selectProto(dialog, 0);
    QTest::mouseClick(dialog.Sw3, Qt::LeftButton);
    QAbstractItemModel *model = dialog.SomeTable->model();
    QCOMPARE(model->columnCount(), 30);
    for (int n = 1; n <= 10; ++n) {
        // The ten columns are 20 to 29, the last of the 30. With three types, 20 to 22 are shown
        // and 23 to 29 are hidden; with twelve, all ten are shown and the last two types get no
        // column.
        const int column = 19 + n;
        QCOMPARE(dialog.SomeTable->isColumnHidden(column), n > types);
        if (n <= types) {
            QCOMPARE(model->headerData(column, Qt::Horizontal).toString(), QStringLiteral("Обработка %1").arg(n));
            QCOMPARE(dialog.detailTable()->delegate()->columnItems.value(column).value(0).name, QStringLiteral("Вид %1").arg(n));
            QVERIFY(model->flags(model->index(0, column)) & Qt::ItemIsEditable);
        } else {
            // A hidden column must also refuse edits, since it has no processing type to store a
            // value for.
            QVERIFY(!(model->flags(model->index(0, column)) & Qt::ItemIsEditable));
        }
    }
}

// Both cases leave the tick in DCh set while number and name are cleared. A filled processing
// column keeps the row alive, a tick alone does not.
void TestFProtoGuide::lastPartRowEmptiness_data()
{
    QTest::addColumn<QString>("processing");
    QTest::addColumn<QStringList>("storedAfter");
    QTest::newRow("processing filled") << "1" << QStringList{"201|Бок|", "202||1"};
    QTest::newRow("only the tick") << "" << QStringList{"201|Бок|"};
}

void TestFProtoGuide::lastPartRowEmptiness()
{
    QFETCH(QString, processing);
    QFETCH(QStringList, storedAfter);
    QVERIFY(m_fx->exec(processingTypes(1)));
    // The empty case inserts the word NULL instead of an empty text. The value 1 is the key of the
    // one kind created by processingTypes(1).
    QVERIFY(m_fx->exec({QStringLiteral("INSERT INTO ProtoDet (ProtoDetID, ProtoID, SortD, DCh, DetName, CB1) "
                                       "VALUES (202, 10, 2, 1, 'Полка', %1)")
                            .arg(processing.isEmpty() ? QStringLiteral("NULL") : processing)}));
    FProtoGuide dialog(QStringLiteral("Кухни"));
    showAndWait(&dialog);
    selectProto(dialog, 0);
    QTest::mouseClick(dialog.Sw3, Qt::LeftButton);
    // Parts 201 and 202 and the trailing row.
    QCOMPARE(dialog.SomeTable->model()->rowCount(), 3);
    brvtest::typeInto(dialog.SomeTable, 1, 2, QString()); // the order number
    brvtest::typeInto(dialog.SomeTable, 1, 4, QString()); // the name
    // One trailing row plus the parts that remain: 1 + 2 = 3 when the processing is filled, 1 + 1
    // = 2 when just the tick was left.
    QCOMPARE(dialog.SomeTable->model()->rowCount(), 1 + storedAfter.size());
    QTest::mouseClick(dialog.Close, Qt::LeftButton);
    QCOMPARE(m_fx->rows("SELECT ProtoDetID, DetName, CB1 FROM ProtoDet ORDER BY ProtoDetID"), storedAfter);
}

// A row takes its material either from a library parameter (PMatID) or from a price row (RMatID).
// Choosing one empties the other, in both the parts and the fittings table.
void TestFProtoGuide::materialColumnsExcludeEachOther()
{
    FProtoGuide dialog(QStringLiteral("Кухни"));
    showAndWait(&dialog);
    selectProto(dialog, 0);
    QTest::mouseClick(dialog.Sw3, Qt::LeftButton);
    // Part 201 starts with price row 1 in column 6, which this choice must empty.
    brvtest::chooseInCell(dialog.SomeTable, 0, 5, QStringLiteral("Корпус"));
    QCOMPARE(brvtest::cellText(dialog.SomeTable, 0, 6), QString());

    QTest::mouseClick(dialog.Sw5, Qt::LeftButton);
    QCOMPARE(brvtest::cellText(dialog.SomeTable, 0, 4), QStringLiteral("2"));
    brvtest::chooseInCell(dialog.SomeTable, 0, 5, QStringLiteral("Ручка скоба"));
    QCOMPARE(brvtest::cellText(dialog.SomeTable, 0, 4), QString());
    // The row began with unit 1; price row 2 is sold in unit 2, so the choice replaces the unit as
    // well.
    QCOMPARE(brvtest::cellText(dialog.SomeTable, 0, 6), QStringLiteral("2")); // the unit of the price row
    brvtest::chooseInCell(dialog.SomeTable, 0, 4, QStringLiteral("Ручки"));
    QCOMPARE(brvtest::cellText(dialog.SomeTable, 0, 5), QString());
    // A library parameter brings no unit with it, so the one taken from the price row stays.
    QCOMPARE(brvtest::cellText(dialog.SomeTable, 0, 6), QStringLiteral("2")); // unchanged
    QTest::mouseClick(dialog.Close, Qt::LeftButton);
    QCOMPARE(m_fx->rows("SELECT PMatID, RMatID FROM ProtoDet WHERE ProtoDetID = 201"), QStringList{"1|"});
    QCOMPARE(m_fx->rows("SELECT PMatID, RMatID, UnID FROM ProtoFurn WHERE ProtoFurnID = 301"), QStringList{"2||2"});
}

// Rows travel as plain text, with a tab between columns and a line feed between rows. Keys and
// owner are part of the text, but pasting gives new ones.
void TestFProtoGuide::copyAndPasteRows()
{
    FProtoGuide dialog(QStringLiteral("Кухни"));
    showAndWait(&dialog);
    selectProto(dialog, 0);
    brvtest::selectRows(dialog.SomeTable, {0, 2});
    dialog.copySomeAction->trigger();
    const QString copied = QApplication::clipboard()->text();
    // The middle row is not selected and must not appear. The final tabs stand for the empty
    // maximum, and for the empty minimum of the colour parameter.
    QCOMPARE(copied, QStringLiteral("101\t10\t1\tH\tВысота\t1\t12.7\t0.5\t\n103\t10\t3\tColor\tЦвет\t-7\t1\t\t"));

    selectProto(dialog, 1);
    QApplication::clipboard()->setText(copied + QLatin1Char('\n')); // a final line feed adds an empty row
    dialog.pasteSomeAction->trigger();
    // Two copied rows, the empty one and the trailing row.
    QCOMPARE(dialog.SomeTable->model()->rowCount(), 4);
    QCOMPARE(brvtest::cellText(dialog.SomeTable, 0, 0), QStringLiteral("104"));
    QTest::mouseClick(dialog.Close, Qt::LeftButton);
    // The owner changes from 10 to 11 and the keys go on from 103. The empty line gets a key and
    // an owner too, as row 106.
    QCOMPARE(m_fx->rows("SELECT ParID, ProtoID, ParName, ParType, DefValue FROM ProtoPar WHERE ProtoID = 11 ORDER BY ParID"),
             (QStringList{"104|11|H|1|12.7", "105|11|Color|-7|1", "106|11|||"}));
    QCOMPARE(m_fx->value("SELECT COUNT(*) FROM ProtoPar WHERE ProtoID = 10"), QStringLiteral("3"));
}

// The text is pasted into a table of another kind. Fields are placed by position, so an expression
// row fits a costing row as far as the columns reach.
void TestFProtoGuide::pasteFillsColumnsByPosition()
{
    FProtoGuide dialog(QStringLiteral("Кухни"));
    showAndWait(&dialog);
    selectProto(dialog, 0);
    QTest::mouseClick(dialog.Sw6, Qt::LeftButton);
    // An expression row: key, prototype, ExpSort, Code, Formula, Comment.
    QApplication::clipboard()->setText(QStringLiteral("7\t10\t3\tA\tB*2\tкомментарий"));
    dialog.pasteSomeAction->trigger();
    QTest::mouseClick(dialog.Close, Qt::LeftButton);
    // The table has five columns: key 7 is replaced by 1, the first free key of an empty table,
    // and the sixth field, the comment, is dropped.
    QCOMPARE(m_fx->rows("SELECT * FROM ProtoCalc"), QStringList{"1|10|3|A|B*2"});
}

// The code column holds text, so "10" sorts between "1" and "2". The rows are inserted in a third
// order, 2, 10, 1, so that neither key order nor numeric order would pass.
void TestFProtoGuide::costingRowsByCodeAsText()
{
    QVERIFY(m_fx->exec({"INSERT INTO ProtoCalc VALUES (1, 10, '2', 'Сборка', '10')",
                        "INSERT INTO ProtoCalc VALUES (2, 10, '10', 'Упаковка', '5')",
                        "INSERT INTO ProtoCalc VALUES (3, 10, '1', 'Материалы', 'Summat')"}));
    FProtoGuide dialog(QStringLiteral("Кухни"));
    selectProto(dialog, 0);
    QTest::mouseClick(dialog.Sw6, Qt::LeftButton);
    QCOMPARE(QStringList({brvtest::cellText(dialog.SomeTable, 0, 2), brvtest::cellText(dialog.SomeTable, 1, 2),
                          brvtest::cellText(dialog.SomeTable, 2, 2)}),
             (QStringList{"1", "10", "2"}));
}

// Deleting a parameter also deletes the values filed under its own key. Values filed under a group
// must stay, because other parameters may use that group.
void TestFProtoGuide::deletingListParameterTakesItsValues()
{
    FProtoGuide dialog(QStringLiteral("Кухни"));
    showAndWait(&dialog);
    selectProto(dialog, 0);
    // Parameters 101 and 102. Parameter 103 then moves from row 2 to row 0.
    brvtest::selectRows(dialog.SomeTable, {0, 1});
    DialogAnswerer answerer;
    answerer.button(QMessageBox::Yes);
    dialog.deleteSomeAction->trigger();
    QCOMPARE(answerer.titles(), QStringList{"Подтверждение"});
    // The editors follow the row that moved up: the group parameter is first now.
    QCOMPARE(dialog.detailTable()->delegate()->cellValueList(dialog.SomeTable->model()->index(0, 6)).value(0).name,
             QStringLiteral("Белый"));
    QTest::mouseClick(dialog.Close, Qt::LeftButton);
    QCOMPARE(m_fx->rows("SELECT ParID FROM ProtoPar"), QStringList{"103"});
    QCOMPARE(m_fx->rows("SELECT ProtoParSubstID FROM ProtoParSubst"), QStringList{"3"}); // the group keeps its list
}

// The copied key outlives the window it was copied in, so a prototype can be carried to another
// library. The paste copies the picture file as well and has to avoid names already in use in the
// target folder.
void TestFProtoGuide::pastePrototypeFromAnotherLibrary()
{
    // The source library keeps its files in shkafy/, the target in the prototypes folder itself.
    // The extra shkaf.png there provokes the clash of names.
    QDir().mkpath(m_fx->protoFolder() + QStringLiteral("shkafy"));
    for (const QString &file : {QStringLiteral("shkafy/shkaf.png"), QStringLiteral("shkafy/shkaf_d.smac"),
                                QStringLiteral("shkafy/shkaf_o.smac"), QStringLiteral("shkaf.png")})
        QVERIFY(m_fx->env().writeFile(QStringLiteral("Прототипы/") + file, "x"));
    {
        FProtoGuide source(QStringLiteral("Шкафы"));
        selectProto(source, 0);
        QTest::mouseClick(source.BCopy, Qt::LeftButton);
        QVERIFY(source.BPaste->isEnabled());
        QCOMPARE(brv::copiedProtoId(), 30);
    }
    FProtoGuide dialog(QStringLiteral("Кухни"));
    showAndWait(&dialog);
    QVERIFY(dialog.BPaste->isEnabled());
    DialogAnswerer answerer;
    answerer.button(QMessageBox::Ok);
    QTest::mouseClick(dialog.BPaste, Qt::LeftButton);
    QCOMPARE(answerer.texts(), QStringList{"Копирование прототипа успешно завершено."});
    QCOMPARE(dialog.Proto->model()->rowCount(), 4);
    // Rows 0 and 1 are the library's own prototypes, row 3 is the trailing row.
    QCOMPARE(dialog.Proto->currentIndex().row(), 2); // the copy is current
    const QStringList copy = m_fx->rows("SELECT ProtoID, ProtoSort, ProtoName, ProtoPic FROM Proto WHERE ProtoLibName = 'Кухни' AND ProtoName = 'Шкаф'");
    QCOMPARE(copy.size(), 1);
    QCOMPARE(dialog.currentProtoId(), copy.first().section('|', 0, 0).toInt());
    // The sort number follows the library's last one, 2, and is not the 1 that the prototype had
    // in its own library.
    QCOMPARE(copy.first().section('|', 1, 1), QStringLiteral("3"));
    const QString picture = copy.first().section('|', 3, 3);
    QVERIFY2(picture != QLatin1String("shkaf.png"), qPrintable(picture)); // the name was taken
    QVERIFY(QFile::exists(m_fx->protoFolder() + picture));
}

// With no prototype current the button shows a note and leaves nothing to paste; key 0 means no
// copied prototype.
void TestFProtoGuide::copyWithoutPrototypeShowsNote()
{
    FProtoGuide dialog(QStringLiteral("Кухни"));
    DialogAnswerer answerer;
    answerer.button(QMessageBox::Ok);
    QTest::mouseClick(dialog.BCopy, Qt::LeftButton);
    QCOMPARE(answerer.titles(), QStringList{"Выберите прототип"});
    QCOMPARE(brv::copiedProtoId(), 0);
}

// Closing the window by close() asks about unsaved changes, while the Close button goes ahead
// without a question. The first window lives in its own block, so it is destroyed before the
// second one opens.
void TestFProtoGuide::closeQuestion()
{
    {
        FProtoGuide dialog(QStringLiteral("Кухни"));
        showAndWait(&dialog);
        selectProto(dialog, 0);
        brvtest::typeInto(dialog.SomeTable, 0, 4, QStringLiteral("Высота корпуса"));
        DialogAnswerer answerer;
        answerer.button(QMessageBox::Save);
        dialog.close();
        QCOMPARE(answerer.texts(), QStringList{"Были внесены изменения в прототипах.\nСохранить их?"});
        QCOMPARE(m_fx->value("SELECT ParPromt FROM ProtoPar WHERE ParID = 101"), QStringLiteral("Высота корпуса"));
    }
    FProtoGuide dialog(QStringLiteral("Кухни"));
    showAndWait(&dialog);
    selectProto(dialog, 0);
    brvtest::typeInto(dialog.SomeTable, 0, 4, QStringLiteral("Другая"));
    DialogAnswerer answerer;
    QTest::mouseClick(dialog.Close, Qt::LeftButton);
    // No answer was prepared, so the count of 0 shows that no box appeared.
    QCOMPARE(answerer.count(), 0);
    QVERIFY(!dialog.isVisible());
}

// When the database refuses a row, the window must stay open with the typed text still in its
// cell, so that the user can correct it and close again.
void TestFProtoGuide::failedSaveKeepsEditsAndWindow()
{
    // The prefix puts the trigger into the attached database "prototypes", next to its table. It
    // refuses just this one name, so the corrected name passes later.
    QVERIFY(m_fx->exec({"CREATE TRIGGER prototypes.refuse BEFORE UPDATE ON ProtoPar WHEN NEW.ParName = 'сбой' "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END"}));
    FProtoGuide dialog(QStringLiteral("Кухни"));
    showAndWait(&dialog);
    selectProto(dialog, 0);
    brvtest::typeInto(dialog.SomeTable, 0, 3, QStringLiteral("сбой"));
    DialogAnswerer answerer;
    // Answers however many boxes come up, so a repeated error message shows up in the titles
    // instead of blocking the test.
    answerer.always(QMessageBox::Ok);
    QTest::mouseClick(dialog.Close, Qt::LeftButton);
    QCOMPARE(answerer.titles(), QStringList{"Ошибка"});
    QVERIFY(dialog.isVisible());
    QCOMPARE(brvtest::cellText(dialog.SomeTable, 0, 3), QStringLiteral("сбой"));
    brvtest::typeInto(dialog.SomeTable, 0, 3, QStringLiteral("H1"));
    QTest::mouseClick(dialog.Close, Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(m_fx->value("SELECT ParName FROM ProtoPar WHERE ParID = 101"), QStringLiteral("H1"));
}

// The state is stored when the window closes and applied when the next one is constructed, before
// it is shown. Closing a normal window has to overwrite the stored value with 0.
void TestFProtoGuide::maximisedStateRemembered()
{
    {
        FProtoGuide dialog(QStringLiteral("Кухни"));
        dialog.showMaximized();
        dialog.close();
    }
    QCOMPARE(brv::windowState(brv::WindowProtoGuide), int(Qt::WindowMaximized));
    FProtoGuide again(QStringLiteral("Кухни"));
    QVERIFY(again.windowState() & Qt::WindowMaximized);
    again.setWindowState(Qt::WindowNoState);
    again.close();
    QCOMPARE(brv::windowState(brv::WindowProtoGuide), 0);
}

void TestFProtoGuide::pictureOfCurrentPrototype()
{
    // The file must exist before the prototype is selected, as that is when the picture is loaded.
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(m_fx->protoFolder() + QStringLiteral("stol.png")));
    QVERIFY(m_fx->exec({"UPDATE Proto SET ProtoPic = 'stol.png' WHERE ProtoID = 10"}));
    FProtoGuide dialog(QStringLiteral("Кухни"));
    selectProto(dialog, 0);
    QCOMPARE(dialog.labPIC->property("image").toString(), m_fx->protoFolder() + QStringLiteral("stol.png"));
    QVERIFY(dialog.labPIC->pixmap() && !dialog.labPIC->pixmap()->isNull());
    selectProto(dialog, 1); // no picture
    // QLabel may return a null pointer or an empty pixmap when it has no picture; both are
    // accepted.
    QVERIFY(!dialog.labPIC->pixmap() || dialog.labPIC->pixmap()->isNull());
}

void TestFProtoGuide::findMovesToMatchingRow()
{
    FProtoGuide dialog(QStringLiteral("Кухни"));
    showAndWait(&dialog);
    selectProto(dialog, 0);
    dialog.SomeTable->setCurrentIndex(dialog.SomeTable->model()->index(0, 3));
    // The action does not return until the find window is closed, so the steps for that window are
    // queued beforehand and run inside its event loop. Queued after trigger(), they would never be
    // reached.
    QTimer::singleShot(0, [&]() {
        auto *find = qobject_cast<FFindDialog *>(QApplication::activeModalWidget());
        QVERIFY(find);
        find->findValues->setEditText(QStringLiteral("Color"));
        find->startFind();
        find->close();
    });
    // The edit of the current cell must not swallow the shortcut: the action is triggered.
    dialog.findSomeAction->trigger();
    // The search started in row 0, and "Color" is the name of the third parameter.
    QCOMPARE(dialog.SomeTable->currentIndex().row(), 2);
}

// Deleting a prototype removes its parameters and their values, and first saves edits pending for
// another prototype. Two boxes follow each other: the question, then the report.
void TestFProtoGuide::deletePrototypes()
{
    FProtoGuide dialog(QStringLiteral("Кухни"));
    showAndWait(&dialog);
    selectProto(dialog, 1);
    // Prototype 11 has no parameters, so row 0 is the trailing row and this creates a new one.
    brvtest::typeInto(dialog.SomeTable, 0, 3, QStringLiteral("D")); // saved before the deletion
    brvtest::selectRows(dialog.Proto, {0});
    DialogAnswerer answerer;
    answerer.button(QMessageBox::Yes).button(QMessageBox::Ok);
    dialog.deleteProtoAction->trigger();
    QCOMPARE(answerer.titles(), (QStringList{"Подтверждение", "Удаление"}));
    QVERIFY(answerer.texts().value(1).contains(QStringLiteral("Выполнили запросы на удаление прототипа")));
    // Prototype 11 and the trailing row.
    QCOMPARE(dialog.Proto->model()->rowCount(), 2);
    QCOMPARE(m_fx->rows("SELECT ProtoID FROM Proto WHERE ProtoLibName = 'Кухни'"), QStringList{"11"});
    QCOMPARE(m_fx->rows("SELECT ProtoID, ParName FROM ProtoPar ORDER BY ParID"), QStringList{"11|D"});
    QCOMPARE(m_fx->value("SELECT COUNT(*) FROM ProtoParSubst WHERE ParID = 102"), QStringLiteral("0"));

    // Nothing selected: the note.
    dialog.Proto->clearSelection();
    DialogAnswerer second;
    second.button(QMessageBox::Ok);
    dialog.deleteProtoAction->trigger();
    QCOMPARE(second.titles(), QStringList{"Информация"});
}

// Supplies main() with a QApplication, which the widgets need. The .moc include must follow
// because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestFProtoGuide)
#include "tst_fprotoguide.moc"
