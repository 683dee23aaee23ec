/*
 * Tests the window that lists prototype libraries together with the parameters of the current
 * library, and the small window that assigns material types to a parameter. Each test starts from
 * three libraries stored by init(), works through cells and buttons, and compares the tables with
 * SQL results and with files in the prototypes folder. Library edits stay in the model until the
 * window saves them, on Close or before the composition editor opens, while parameters are already
 * written when another library becomes current. Message boxes and modal windows are answered by a
 * DialogAnswerer prepared beforehand.
 */
#include "database/app/formregistry.h"
#include "tests/support/patience.h"
#include "database/data/globals.h"
#include "database/prototypes/fplparsubst.h"
#include "database/prototypes/fprotolibguide.h"
#include "database/prototypes/prototypeforms.h"
#include "tablekit/mymodel.h"
#include "tests/support/databasefixture.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/sqlitefixture.h"
#include "tests/support/tablesteps.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using brvtest::DialogAnswerer;

namespace {
// The trailing-row, click and visualRect steps of the tests need a window that is really on
// screen. A failed wait ends this helper but not the test that called it.
void showAndWait(QWidget *dialog)
{
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog, brvtest::kPatienceMs));
}
} // namespace

// The slots are independent of each other: each one, and each data row, gets its own databases and
// folder from init().
class TestFProtoLibGuide : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void formAndTables();
    void buttonsWithoutLibraryShowNotes_data();
    void buttonsWithoutLibraryShowNotes();
    void createWritesLibraryFileAsShown_data();
    void createWritesLibraryFileAsShown();
    void deleteOnlyEmptyLibraries();
    void renamedLibraryTakesItsPrototypes();
    void shareTickStoresOneAndZero();
    void parametersSavedWithTheirLibrary();
    void folderChoice_data();
    void folderChoice();
    void materialsButtonFollowsTypedParameter();
    void materialTypesOfParameter();
    void closeWithoutSaveQuestion();
    void compositionSavesOpensEditorAndWritesFile_data();
    void compositionSavesOpensEditorAndWritesFile();
    void mainWindowOpensTheGuide();

private:
    QScopedPointer<brvtest::DatabaseFixture> m_fx;
};

// "Кухни" is the one library with a prototype, so it cannot be deleted; the other two are empty.
// Keys of the material links are crossed on purpose of use: link 1 belongs to parameter 2 and link
// 2 to parameter 1, so a mix-up of link and parameter keys shows in the results.
void TestFProtoLibGuide::init()
{
    m_fx.reset(new brvtest::DatabaseFixture(brvtest::DatabaseFixture::WithoutOrders));
    QVERIFY(m_fx->isValid());
    QVERIFY(m_fx->exec({
        "INSERT INTO ProtoLib VALUES (1, 1, 'Кухни', 'Кухонная мебель', '', 0)",
        "INSERT INTO ProtoLib VALUES (2, 2, 'Пустая', 'Без прототипов', 'sub/', 1)",
        "INSERT INTO ProtoLib VALUES (3, 3, 'Вторая', 'Тоже пустая', '', 0)",
        "INSERT INTO Proto VALUES (10, 'Кухни', 1, 'Стол', '', '', 'stol_o')",
        "INSERT INTO ProtoLibParam VALUES (1, 1, 1, 'Корпус', 1, 1)",
        "INSERT INTO ProtoLibParam VALUES (2, 2, 1, 'Фасад', 1, 1)",
        "INSERT INTO ProtoLibParamMatConnect VALUES (1, 2, 5)",
        "INSERT INTO ProtoLibParamMatConnect VALUES (2, 1, 5)",
        "INSERT INTO Materials VALUES (5, 'ЛДСП')",
        "INSERT INTO Materials VALUES (6, 'МДФ')",
        "INSERT INTO Materials VALUES (7, 'Стекло')",
        "INSERT INTO Price (PriceID, ConstrID, MatID, MName, UnitsID) VALUES (1, 1, 5, 'ЛДСП белый', 1)",
        "INSERT INTO Price (PriceID, ConstrID, MatID, MName, UnitsID) VALUES (2, 1, 6, 'МДФ 16', 1)",
        "INSERT INTO Price (PriceID, ConstrID, MatID, MName, UnitsID) VALUES (3, 2, 7, 'Стекло 4', 1)",
    }));
}

// Frees the databases before init() builds new ones; windows created on the stack of a test are
// destroyed earlier.
void TestFProtoLibGuide::cleanup()
{
    m_fx.reset();
}

void TestFProtoLibGuide::formAndTables()
{
    FProtoLibGuide dialog;
    showAndWait(&dialog);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Библиотеки прототипов"));
    QVERIFY(!dialog.Materials->isEnabled());
    QAbstractItemModel *model = dialog.ProtoLib->model();
    QCOMPARE(model->rowCount(), 4); // three libraries and the trailing row
    QCOMPARE(model->columnCount(), 7);
    QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Имя файла"));
    QCOMPARE(model->headerData(6, Qt::Horizontal).toString(), QStringLiteral("Разделяемая"));
    QCOMPARE(model->data(model->index(1, 6), Qt::EditRole).toString(), QStringLiteral("1"));
    QVERIFY(dialog.ProtoLib->isColumnHidden(0));
    QCOMPARE(dialog.PLPar->model()->rowCount(), 0); // no library is current yet

    dialog.ProtoLib->setCurrentIndex(model->index(0, 2));
    QAbstractItemModel *params = dialog.PLPar->model();
    // One stored parameter and the trailing row.
    QCOMPARE(params->rowCount(), 2);
    QCOMPARE(params->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Тип материала"));
    QVERIFY(dialog.PLPar->isColumnHidden(1));
    QCOMPARE(brvtest::cellText(dialog.PLPar, 0, 3), QStringLiteral("Корпус"));
}

// The trailing row is a current row but not yet a library, so the buttons have to treat it like no
// selection at all.
void TestFProtoLibGuide::buttonsWithoutLibraryShowNotes_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("onTrailingRow");
    QTest::newRow("create") << "Create" << "Выберите прототип" << false;
    QTest::newRow("open") << "OpenCurrent" << "Выберите библиотеку" << false;
    QTest::newRow("create on trailing row") << "Create" << "Выберите прототип" << true;
    QTest::newRow("open on trailing row") << "OpenCurrent" << "Выберите библиотеку" << true;
}

void TestFProtoLibGuide::buttonsWithoutLibraryShowNotes()
{
    QFETCH(QString, button);
    QFETCH(QString, title);
    QFETCH(bool, onTrailingRow);
    FProtoLibGuide dialog;
    showAndWait(&dialog);
    if (onTrailingRow)
        dialog.ProtoLib->setCurrentIndex(dialog.ProtoLib->model()->index(3, 2));
    DialogAnswerer answerer;
    answerer.button(QMessageBox::Ok);
    // The data rows name the button by its object name, which therefore must not change in the
    // form.
    QTest::mouseClick(dialog.findChild<QPushButton *>(button), Qt::LeftButton);
    QCOMPARE(answerer.titles(), QStringList{title});
    // The note alone is not enough: no library file may have been written either.
    QVERIFY(QDir(m_fx->protoFolder()).entryList(QDir::Files).isEmpty());
}

void TestFProtoLibGuide::createWritesLibraryFileAsShown_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("with a final slash") << "Кухонные/";
    QTest::newRow("without a final slash") << "Кухонные";
}

// Create works from the cells on screen, not from the stored row, and joins folder and file name
// with exactly one slash. It does not save the library as a side effect.
void TestFProtoLibGuide::createWritesLibraryFileAsShown()
{
    QFETCH(QString, folder);
    FProtoLibGuide dialog;
    showAndWait(&dialog);
    // The folder typed but not saved is used as shown.
    brvtest::typeInto(dialog.ProtoLib, 0, 4, folder);
    dialog.ProtoLib->setCurrentIndex(dialog.ProtoLib->model()->index(0, 2));
    DialogAnswerer answerer;
    QTest::mouseClick(dialog.Create, Qt::LeftButton);
    QCOMPARE(answerer.count(), 0);
    const QString file = m_fx->protoFolder() + QStringLiteral("Кухонные/Кухни.db");
    QVERIFY(QFile::exists(file));
    QCOMPARE(brvtest::SqliteFixture::value(file, "SELECT ProtoName FROM Proto").toString(), QStringLiteral("Стол"));
    // This is the name that plain joining would give for a folder typed without its slash.
    QVERIFY(!QFile::exists(m_fx->protoFolder() + QStringLiteral("КухонныеКухни.db")));
    QCOMPARE(m_fx->value("SELECT ProtoSubPath FROM ProtoLib WHERE ProtoLibID = 1"), QString()); // nothing saved
}

// Of the two selected libraries the one with a prototype is refused with a note and the empty one
// is removed without a question. The removal happens in the table first and reaches the database
// on Close.
void TestFProtoLibGuide::deleteOnlyEmptyLibraries()
{
    FProtoLibGuide dialog;
    showAndWait(&dialog);
    brvtest::selectRows(dialog.ProtoLib, {0, 1});
    DialogAnswerer answerer;
    answerer.button(QMessageBox::Ok);
    dialog.deleteProtoLibAction->trigger();
    QCOMPARE(answerer.titles(), QStringList{"Невозможно удалить библиотеку"});
    // "Кухни", "Вторая" and the trailing row.
    QCOMPARE(dialog.ProtoLib->model()->rowCount(), 3);
    QCOMPARE(brvtest::cellText(dialog.ProtoLib, 0, 2), QStringLiteral("Кухни"));
    QCOMPARE(brvtest::cellText(dialog.ProtoLib, 1, 2), QStringLiteral("Вторая"));
    QCOMPARE(m_fx->value("SELECT COUNT(*) FROM ProtoLib"), QStringLiteral("3")); // not before saving

    QTest::mouseClick(dialog.Close, Qt::LeftButton);
    QCOMPARE(m_fx->rows("SELECT ProtoLibName FROM ProtoLib ORDER BY ProtoLibID"), (QStringList{"Кухни", "Вторая"}));
    // Deleting library 2 takes its parameter 2 along, and with it link 1. Link 2 stays because it
    // belongs to parameter 1 of the remaining library.
    QCOMPARE(m_fx->rows("SELECT ProtoLibParamID FROM ProtoLibParam"), QStringList{"1"});
    QCOMPARE(m_fx->rows("SELECT ProtoLibParamMatConnectID FROM ProtoLibParamMatConnect"), QStringList{"2"});

    // Nothing suitable selected: the note.
    FProtoLibGuide again;
    showAndWait(&again);
    brvtest::selectRows(again.ProtoLib, {0});
    DialogAnswerer second;
    second.always(QMessageBox::Ok);
    again.deleteProtoLibAction->trigger();
    // The refusal comes first; as nothing is left to delete, the second note follows.
    QCOMPARE(second.titles(), (QStringList{"Невозможно удалить библиотеку", "Информация"}));
}

// Prototypes refer to a library by name, so saving a new name must change them as well. Otherwise
// prototype 10 would belong to no library, and the renamed one would look empty and could be
// deleted.
void TestFProtoLibGuide::renamedLibraryTakesItsPrototypes()
{
    FProtoLibGuide dialog;
    showAndWait(&dialog);
    brvtest::typeInto(dialog.ProtoLib, 0, 2, QStringLiteral("Кухни 2"));
    QTest::mouseClick(dialog.Close, Qt::LeftButton);
    QCOMPARE(m_fx->value("SELECT ProtoLibName FROM ProtoLib WHERE ProtoLibID = 1"), QStringLiteral("Кухни 2"));
    QCOMPARE(m_fx->value("SELECT ProtoLibName FROM Proto WHERE ProtoID = 10"), QStringLiteral("Кухни 2"));

    // The renamed library is not empty, so it cannot be deleted.
    FProtoLibGuide again;
    showAndWait(&again);
    brvtest::selectRows(again.ProtoLib, {0});
    DialogAnswerer answerer;
    answerer.always(QMessageBox::Ok);
    again.deleteProtoLibAction->trigger();
    QCOMPARE(answerer.titles().value(0), QStringLiteral("Невозможно удалить библиотеку"));
}

// A single click in the cell flips the tick. Row 0 goes from 0 to 1, row 1 from 1 to 0, and the
// untouched row 2 shows that just the clicked rows change.
void TestFProtoLibGuide::shareTickStoresOneAndZero()
{
    FProtoLibGuide dialog;
    showAndWait(&dialog);
    for (int row : {0, 1}) {
        const QRect rect = dialog.ProtoLib->visualRect(dialog.ProtoLib->model()->index(row, 6));
        QTest::mouseClick(dialog.ProtoLib->viewport(), Qt::LeftButton, {}, rect.center());
    }
    QTest::mouseClick(dialog.Close, Qt::LeftButton);
    QCOMPARE(m_fx->rows("SELECT Share FROM ProtoLib ORDER BY ProtoLibID"), (QStringList{"1", "0", "0"}));
}

// Parameters belong to the library that was current while they were typed. They are written when
// the current library changes, before the table is filled for the next one.
void TestFProtoLibGuide::parametersSavedWithTheirLibrary()
{
    FProtoLibGuide dialog;
    showAndWait(&dialog);
    dialog.ProtoLib->setCurrentIndex(dialog.ProtoLib->model()->index(2, 2)); // "Вторая", no parameters
    brvtest::typeInto(dialog.PLPar, 0, 3, QStringLiteral("Стекло"));
    brvtest::chooseInCell(dialog.PLPar, 0, 5, QStringLiteral("Фурнитура"));
    dialog.ProtoLib->setCurrentIndex(dialog.ProtoLib->model()->index(0, 2)); // written now
    // The new key is 3, after the stored keys 1 and 2. The first 3 in the result is the library,
    // and "Фурнитура" is stored as its key 2.
    QCOMPARE(m_fx->rows("SELECT ProtoLibID, Name, ConstrID FROM ProtoLibParam WHERE ProtoLibParamID = 3"),
             QStringList{"3|Стекло|2"});
    // A parameter cleared to nothing goes back to being the trailing row.
    brvtest::typeInto(dialog.PLPar, 0, 3, QString());
    // The count is the same as before the name was cleared, and on Close parameter 1 is stored
    // with an empty name, not deleted.
    QCOMPARE(dialog.PLPar->model()->rowCount(), 2);
    QTest::mouseClick(dialog.Close, Qt::LeftButton);
    QCOMPARE(m_fx->rows("SELECT Name FROM ProtoLibParam ORDER BY ProtoLibParamID"), (QStringList{"", "Фасад", "Стекло"}));
}

// A folder is accepted at any depth below the prototypes folder and stored relative to it with a
// final slash. The prototypes folder itself and folders beside it are refused, and the cell stays
// empty.
void TestFProtoLibGuide::folderChoice_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("direct sub-folder") << "Кухни" << "Кухни/" << QStringList{};
    QTest::newRow("two levels down") << "Кухни/Угловые" << "Кухни/Угловые/" << QStringList{};
    QTest::newRow("the folder itself") << "" << "" << QStringList{"Ошибка при выборе папки"};
    QTest::newRow("outside") << "../Чужая" << "" << QStringList{"Ошибка при выборе папки"};
}

void TestFProtoLibGuide::folderChoice()
{
    QFETCH(QString, chosen);
    QFETCH(QString, stored);
    QFETCH(QStringList, titles);
    QDir().mkpath(m_fx->protoFolder() + QStringLiteral("Кухни/Угловые"));
    QDir().mkpath(m_fx->protoFolder() + QStringLiteral("../Чужая"));
    // Resolves the ".." of the outside case and removes a final slash, so the path looks like one
    // returned by a folder dialog.
    const QString path = QDir::cleanPath(m_fx->protoFolder() + chosen);

    FProtoLibGuide dialog;
    showAndWait(&dialog);
    DialogAnswerer answerer;
    // The first answer is for the folder dialog, the second for an error box that appears in just
    // half of the cases.
    answerer.file(path).button(QMessageBox::Ok);
    const QRect rect = dialog.ProtoLib->visualRect(dialog.ProtoLib->model()->index(0, 5));
    QTest::mouseClick(dialog.ProtoLib->viewport(), Qt::LeftButton, {}, rect.center());
    // Waits until the expected number of answers is used up. An accepted folder leaves the Ok
    // unused, so 1 is pending; a refused one uses both, so 0.
    QTRY_COMPARE_WITH_TIMEOUT(answerer.pending(), titles.isEmpty() ? 1 : 0, brvtest::kPatienceMs);
    // The first title is that of the folder dialog, hence mid(1).
    QCOMPARE(answerer.titles().mid(1), titles);
    QCOMPARE(brvtest::cellText(dialog.ProtoLib, 0, 4), stored);
    QTest::mouseClick(dialog.Close, Qt::LeftButton);
    QCOMPARE(m_fx->value("SELECT ProtoSubPath FROM ProtoLib WHERE ProtoLibID = 1"), stored);
}

// The button reacts to edits of a parameter, not to moving between rows. It is enabled when the
// edited parameter has both a type and a purpose.
void TestFProtoLibGuide::materialsButtonFollowsTypedParameter()
{
    FProtoLibGuide dialog;
    showAndWait(&dialog);
    dialog.ProtoLib->setCurrentIndex(dialog.ProtoLib->model()->index(0, 2));
    dialog.PLPar->setCurrentIndex(dialog.PLPar->model()->index(0, 3));
    QVERIFY(!dialog.Materials->isEnabled()); // selecting changes nothing
    brvtest::typeInto(dialog.PLPar, 0, 3, QStringLiteral("Корпус нижний"));
    QVERIFY(dialog.Materials->isEnabled()); // its type and purpose are set
    // Row 1 is the trailing row, so typing here creates a parameter.
    brvtest::typeInto(dialog.PLPar, 1, 3, QStringLiteral("Новый"));
    QVERIFY(!dialog.Materials->isEnabled()); // a new parameter has neither
    brvtest::typeInto(dialog.PLPar, 1, 3, QString());
    QVERIFY(!dialog.Materials->isEnabled()); // clearing does not change it
}

void TestFProtoLibGuide::materialTypesOfParameter()
{
    FPLParSubst dialog(QStringLiteral("1"), QStringLiteral("1"));
    showAndWait(&dialog);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Возможные типы материала для параметра"));
    QTableView *view = dialog.tableView();
    // Parameter 1 has one link, to material 5. Material 6 can be added because price row 2 gives
    // it the purpose 1.
    QCOMPARE(view->model()->rowCount(), 2); // one stored type and the trailing row
    // Only material types with price rows of the purpose are offered.
    brvtest::chooseInCell(view, 1, 2, QStringLiteral("МДФ"));
    QCOMPARE(view->model()->rowCount(), 3);
    DialogAnswerer answerer;
    answerer.always(QMessageBox::Ok);
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("Close")), Qt::LeftButton);
    QCOMPARE(answerer.count(), 0);
    // The existing link stays as it is and the new one takes key 3, after the greatest stored key
    // 2. Closing by the button saves without a question, as the count of 0 shows.
    QCOMPARE(m_fx->rows("SELECT * FROM ProtoLibParamMatConnect WHERE ProtoLibParamID = 1 ORDER BY 1"),
             (QStringList{"2|1|5", "3|1|6"}));
}

// Discard closes the window and leaves the stored caption as init() wrote it.
void TestFProtoLibGuide::closeWithoutSaveQuestion()
{
    FProtoLibGuide dialog;
    showAndWait(&dialog);
    brvtest::typeInto(dialog.ProtoLib, 0, 3, QStringLiteral("Другое название"));
    DialogAnswerer answerer;
    answerer.button(QMessageBox::Discard);
    dialog.close();
    QCOMPARE(answerer.texts(),
             QStringList{"Были внесены изменения в Справочник библиотеки прототипов.\nСохранить их?"});
    QCOMPARE(m_fx->value("SELECT ProtoLibCaption FROM ProtoLib WHERE ProtoLibID = 1"), QStringLiteral("Кухонная мебель"));
}

// The stored folder is used in both forms, empty and without its final slash, and the file must
// end up inside it.
void TestFProtoLibGuide::compositionSavesOpensEditorAndWritesFile_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("file");
    QTest::newRow("the prototypes folder") << "" << "Кухни.db";
    QTest::newRow("a folder stored without a final slash") << "Кухонные" << "Кухонные/Кухни.db";
}

// Checks the order of one click: pending edits are saved, the prototype editor runs until it is
// closed, then the library file is written and the tables are shown again. Saving first matters
// because the editor works on the stored rows.
void TestFProtoLibGuide::compositionSavesOpensEditorAndWritesFile()
{
    QFETCH(QString, folder);
    QFETCH(QString, file);
    QVERIFY(m_fx->exec({QStringLiteral("UPDATE ProtoLib SET ProtoSubPath = '%1' WHERE ProtoLibID = 1").arg(folder)}));
    FProtoLibGuide dialog;
    showAndWait(&dialog);
    brvtest::typeInto(dialog.ProtoLib, 0, 3, QStringLiteral("Кухни и столовые"));
    dialog.ProtoLib->setCurrentIndex(dialog.ProtoLib->model()->index(0, 2));
    DialogAnswerer answerer;
    // The click on OpenCurrent blocks while the editor is open, so the answer that presses its
    // close button has to be waiting already.
    answerer.buttonText(QStringLiteral("Закрыть"));
    QTest::mouseClick(dialog.OpenCurrent, Qt::LeftButton);
    QCOMPARE(answerer.titles(), QStringList{"Прототипы конструкций"});
    // Saved before the editor opened, and the library file written after it closed.
    QCOMPARE(m_fx->value("SELECT ProtoLibCaption FROM ProtoLib WHERE ProtoLibID = 1"), QStringLiteral("Кухни и столовые"));
    QCOMPARE(brvtest::SqliteFixture::value(m_fx->protoFolder() + file, "SELECT ProtoName FROM Proto").toString(),
             QStringLiteral("Стол"));
    // The same library must be current afterwards, or the parameters shown would not belong to it.
    QCOMPARE(dialog.ProtoLib->currentIndex().row(), 0);
    QCOMPARE(dialog.PLPar->model()->rowCount(), 2); // the library's parameters are shown again
}

// The form is opened by its registered name instead of being constructed here, so registration has
// to come first. runForm() returns after the window was closed by the prepared answer.
void TestFProtoLibGuide::mainWindowOpensTheGuide()
{
    brv::registerPrototypeForms();
    QVERIFY(brv::isFormRegistered(QStringLiteral("FProtoLibGuide")));
    DialogAnswerer answerer;
    answerer.buttonText(QStringLiteral("Закрыть"));
    QVERIFY(brv::runForm(QStringLiteral("FProtoLibGuide")));
    QCOMPARE(answerer.titles(), QStringList{"Библиотеки прототипов"});
    // The form is deleted later; that must happen while its databases are still open.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Generates main() with a QApplication and runs the slots of the class. The .moc file included
// below carries the meta-object code through which they are found.
QTEST_MAIN(TestFProtoLibGuide)
#include "tst_fprotolibguide.moc"
