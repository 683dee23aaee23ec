// The orders list: its order, the pictures, opening an order, checking, deleting and copying
// orders with their rows and files, and the database program's "-l" start.
#include "database/app/mainwindow.h"
#include "tests/support/patience.h"
#include "database/data/globals.h"
#include "database/data/schemas.h"
#include "database/orders/fcustom.h"
#include "database/orders/fcustomslist.h"
#include "database/orders/orderforms.h"
#include "tablekit/mymodel.h"
#include "tablekit/windowfit.h"
#include "tests/support/databasefixture.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/sqlitefixture.h"
#include "tests/support/tablesteps.h"

#include "../../app/tests/startupfixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QHelpEvent>
#include <QScreen>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QToolTip>
#include <QtTest>

using brvtest::DialogAnswerer;

namespace {

// Reads one column of the list from top to bottom as comma-separated text, so one comparison
// checks both the order of the rows and their number. It asks the model and not the view, so it
// works for hidden columns and before the window is shown. A list without rows gives an empty
// string.
QString column(FCustomsList &list, int c)
{
    QStringList texts;
    for (int row = 0; row < list.model()->rowCount(); ++row)
        texts << list.model()->data(list.model()->index(row, c), Qt::EditRole).toString();
    return texts.join(QLatin1Char(','));
}

// Saves a 40 x 30 picture of one colour. QImage::save() picks the format from the file name's
// suffix, so the same call makes a .jpg or a .png, and it returns false if the directory does not
// exist.
bool writePicture(const QString &path, Qt::GlobalColor colour)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path);
}

// Creates the file or replaces its contents, and is true only if every byte was taken. By default
// that is the one byte "x", enough for tests that ask only whether the file exists.
bool touch(const QString &path, const QByteArray &contents = "x")
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

} // namespace

// Drives the orders list through its buttons, cells and actions against a database and a project
// directory prepared for each test. A test first inserts rows and writes files, then builds
// FCustomsList, which reads the orders as it is built, so rows added later would not be in it.
// Answers to dialogs are queued in a DialogAnswerer before the click that raises them, because the
// checks straight after the click expect the dialogs to be closed. Results are then read from the
// model, the tables and the files.
class TestCustomsList : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void listedNewestFirstNumbersAsText();
    void picturesJpgFirst();
    void openShowsSavedOrder();
    void selectAllChecksEveryOrder();
    void copyKeepsRowsAndFiles();
    void copyCountWords_data();
    void copyCountWords();
    void failedCopyLeavesNoFiles();
    void failedDeletionKeepsFiles();
    void removeDeletesRowsAndFiles_data();
    void removeDeletesRowsAndFiles();
    void removeAnsweredNoChangesNothing();
    void brvBaseListOpensList();
    void longTextsLeaveTheColumnsUsable();
    void cellsOpenOnADoubleClick();

private:
    // The name is appended as it stands, so the path has to end in a separator. The names used are
    // 4.xml for order 4, 11_4.jpg for its picture of view 11, and P20_1.svg for drawing 1 of item
    // 20.
    QString project(const QString &name) const { return brv::custPrjPath() + name; }
    QScopedPointer<brvtest::DatabaseFixture> m_db;
};

// Runs before every test function and every data row, so no test sees another's orders. The view
// ids 11 to 14 differ from their sort numbers 1 to 4, so a picture looked up by sort number would
// not be found.
void TestCustomsList::init()
{
    m_db.reset(new brvtest::DatabaseFixture);
    QVERIFY(m_db->isValid());
    QVERIFY(QDir().mkpath(brv::custPrjPath()));
    QVERIFY(m_db->exec({"DELETE FROM CurrentFirmService", "DELETE FROM Views",
                        "INSERT INTO Views (ViewID, Srt, Name) VALUES (11, 1, 'Вид 1'), (12, 2, 'Вид 2'), "
                        "(13, 3, 'Вид 3'), (14, 4, 'Вид 4')"}));
}

// Objects passed to deleteLater() wait for the event loop, which a test may not return to. Sending
// those events here destroys them while the database still exists.
void TestCustomsList::cleanup()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_db.reset();
}

void TestCustomsList::listedNewestFirstNumbersAsText()
{
    // Order 4 is the newest by date, but its '01.01.2027' sorts below '17.12.2026' as text, so the
    // dates have to be compared as dates. Orders 1 and 2 share a date, which leaves their numbers
    // to decide.
    QVERIFY(m_db->exec({"INSERT INTO Customers (CustomID, CustNum, CustDate, PServis, PDidid, PLongs, PAccess, "
                        "PTexnics, Discount) VALUES (1, '10', '17.12.2026', 0, 100, 0, 0, 0, 10), "
                        "(2, '9', '17.12.2026', 0, 0, 0, 0, 0, 0), (3, '11', '16.12.2026', 0, 0, 0, 0, 0, 0), "
                        "(4, '1', '01.01.2027', 0, 0, 0, 0, 0, 0)"}));
    FCustomsList list;
    QCOMPARE(list.windowTitle(), QStringLiteral("Список проектов"));
    // Within one date the numbers run downwards as text: "9" stands before "10", where a numeric
    // order would put 10 first.
    QCOMPARE(column(list, 2), QStringLiteral("1,9,10,11"));
    // Row 2 is order 1, whose sum of 100 less the discount of 10 percent makes 90.
    QCOMPARE(list.model()->data(list.model()->index(2, 9), Qt::EditRole).toDouble(), 90.0);
    // Column 0 holds the order's id, which the model still gives while the view hides it.
    QVERIFY(list.tableView->isColumnHidden(0));
}

void TestCustomsList::picturesJpgFirst()
{
    QVERIFY(m_db->exec({"INSERT INTO Customers (CustomID, CustNum, CustDate) VALUES (5, '1', '17.12.2026')"}));
    // View 12 has a picture in both formats, in different colours so that the shown one can be
    // told apart. View 14 has only a .png, and views 11 and 13 have none.
    QVERIFY(writePicture(project("12_5.png"), Qt::red));
    QVERIFY(writePicture(project("12_5.jpg"), Qt::blue));
    QVERIFY(writePicture(project("14_5.png"), Qt::green));
    FCustomsList list;
    list.show();
    list.tableView->setCurrentIndex(list.model()->index(0, 2));
    // The labels fill from the first one with the pictures that exist, not one label per view:
    // view 12 goes to labPIC1, view 14 to labPIC2, and labPIC3 stays empty. pixmap() returns a
    // null pointer for a label that was given no picture, hence the check before isNull().
    QVERIFY(list.labPIC1->pixmap() && !list.labPIC1->pixmap()->isNull());
    QVERIFY(list.labPIC2->pixmap() && !list.labPIC2->pixmap()->isNull());
    QVERIFY(!list.labPIC3->pixmap() || list.labPIC3->pixmap()->isNull());
    const QImage first = list.labPIC1->pixmap()->toImage();
    // JPEG does not keep colours exactly, so the centre is held to limits and not to pure blue.
    // The red .png would give about 255 red and 0 blue and fail both.
    const QColor centre = first.pixelColor(first.width() / 2, first.height() / 2);
    QVERIFY2(centre.blue() > 200 && centre.red() < 60, qPrintable(centre.name())); // the .jpg, not the .png
}

void TestCustomsList::openShowsSavedOrder()
{
    // The order is stored with all its sums at 0, so the sum checked at the end can only come from
    // the CustomerAccess row, 2 x 50.25 = 100.5.
    QVERIFY(m_db->exec({"INSERT INTO Customers (CustomID, CustNum, CustDate, Customer, PServis, PDidid, PLongs, "
                        "PAccess, PTexnics, Discount) VALUES (3, '7', '17.12.2026', 'Иванов', 0, 0, 0, 0, 0, 0)",
                        "INSERT INTO CustomerAccess (CustomID, Count, Price) VALUES (3, 2, 50.25)"}));
    FCustomsList list;
    list.show();
    // Typed into the customer's cell; the current cell is another one of the row.
    list.model()->setData(list.model()->index(0, 4), QStringLiteral("Петров"), Qt::EditRole);
    // Column 2 is not the edited one, so opening has to store a change that lies outside the
    // current cell.
    list.tableView->setCurrentIndex(list.model()->index(0, 2));
    DialogAnswerer answers;
    answers.buttonText(QStringLiteral("Выход")); // the order form, as soon as it shows
    QTest::mouseClick(list.Open, Qt::LeftButton);
    QCOMPARE(answers.titles(), QStringList{"Бланк проекта"});
    // Stored before the form read it; the sums the form stored are in the row.
    QCOMPARE(m_db->value("SELECT Customer FROM Customers WHERE CustomID = 3"), QStringLiteral("Петров"));
    QCOMPARE(list.model()->data(list.model()->index(0, 6), Qt::EditRole).toDouble(), 100.5);
}

void TestCustomsList::selectAllChecksEveryOrder()
{
    // Qt's SQL query models fetch SQLite results 255 rows at a time, so 300 orders take more than
    // one batch where such a model is behind a list. Checking only the first batch would give
    // fewer than 300. Both places marked %1 receive the same number, as arg() replaces each
    // occurrence.
    QStringList rows;
    for (int i = 1; i <= 300; ++i)
        rows << QStringLiteral("INSERT INTO Customers (CustomID, CustNum, CustDate) VALUES (%1, '%1', '01.01.2026')").arg(i);
    QVERIFY(m_db->exec(rows));
    FCustomsList list;
    list.show();
    QTest::mouseClick(list.BAll, Qt::LeftButton);
    QCOMPARE(list.checkedOrderIds().size(), 300);
    QTest::mouseClick(list.BClear, Qt::LeftButton);
    QCOMPARE(list.checkedOrderIds().size(), 0);
}

void TestCustomsList::copyKeepsRowsAndFiles()
{
    // Order 9 and its item 30 are there to set the highest ids. The copy of order 4 has to become
    // 10 and its items 31 and 32; ids counted on from order 4's own, 5 and 22, would show up as
    // errors below.
    QVERIFY(m_db->exec({"INSERT INTO Customers (CustomID, CustNum, CustDate, Customer) VALUES (4, '15', '17.12.2026', "
                        "'Иванов'), (9, '16', '01.12.2026', 'Другой')",
                        "INSERT INTO CustomerAccess (CustomID, MName, Count, Price) VALUES (4, 'Ручка', 2, 5)",
                        "INSERT INTO CustomerNSItems (CustomNSItemID, CustomID, ItemName) VALUES (20, 4, 'Шкаф'), "
                        "(21, 4, 'Тумба'), (30, 9, 'Стол')",
                        "INSERT INTO CustomerNSItemDet (CustomID, CustomNSItemID, DetName) VALUES (4, 20, 'Бок'), "
                        "(4, 21, 'Дно')",
                        "INSERT INTO CustomerNSItemDrw (CustomID, CustomNSItemID, DrwNum) VALUES (4, 20, 1), (4, 20, 2), "
                        "(4, 21, 1)"}));
    QVERIFY(touch(project("4.xml"), "<project/>"));
    QVERIFY(writePicture(project("11_4.jpg"), Qt::blue));
    // Each drawing contains its own file name, so a copy made from the wrong drawing differs in
    // its bytes and not just in its name.
    for (const char *name : {"P20_1.svg", "P20_2.svg", "P21_1.svg"})
        QVERIFY(touch(project(QLatin1String(name)), QByteArray("<svg/>") + name));

    FCustomsList list;
    list.show();
    QCOMPARE(column(list, 0), QStringLiteral("4,9"));
    // Column 1 is the check mark. Copying works on checked orders, while opening and deleting in
    // the other tests go by the current row.
    list.model()->setData(list.model()->index(0, 1), 1, Qt::EditRole);
    DialogAnswerer answers;
    answers.button(QMessageBox::Ok);
    QTest::mouseClick(list.Copy, Qt::LeftButton);
    QCOMPARE(answers.titles(), QStringList{"Копирование завершено"});
    QCOMPARE(answers.texts(), QStringList{"Успешно скопировали 1 проект."});

    // The copy gets a new id but keeps the number 15 and the customer.
    QCOMPARE(m_db->rows("SELECT CustomID, CustNum, Customer FROM Customers WHERE CustomID = 10"),
             QStringList{"10|15|Иванов"});
    QCOMPARE(m_db->rows("SELECT CustomNSItemID, ItemName FROM CustomerNSItems WHERE CustomID = 10 ORDER BY 1"),
             (QStringList{"31|Шкаф", "32|Тумба"}));
    // The parts must follow their items to the new ids: 20 becomes 31 and 21 becomes 32. A part
    // still pointing at item 20 would belong to the original order's item.
    QCOMPARE(m_db->rows("SELECT CustomNSItemID, DetName FROM CustomerNSItemDet WHERE CustomID = 10 ORDER BY 1"),
             (QStringList{"31|Бок", "32|Дно"}));
    QCOMPARE(m_db->rows("SELECT MName, Count, Price FROM CustomerAccess WHERE CustomID = 10"),
             QStringList{"Ручка|2|5"});
    // QFile::size() gives 0 for a file that does not exist, so with an original of 10 bytes this
    // also proves that the copy is there.
    QCOMPARE(QFile(project("10.xml")).size(), QFile(project("4.xml")).size());
    QVERIFY(QFile::exists(project("11_10.jpg")));
    // Each pair is the original and its copy. The item's id in the name changes as in the tables,
    // and the drawing's number after the underscore stays.
    for (const char *pair : {"P20_1.svg:P31_1.svg", "P20_2.svg:P31_2.svg", "P21_1.svg:P32_1.svg"}) {
        const QStringList names = QString::fromLatin1(pair).split(':');
        QFile source(project(names.at(0))), copy(project(names.at(1)));
        QVERIFY2(copy.open(QIODevice::ReadOnly) && source.open(QIODevice::ReadOnly), pair);
        QCOMPARE(copy.readAll(), source.readAll());
    }
    // The list is read again: the copy stands beside its original, nothing is checked.
    QCOMPARE(column(list, 0), QStringLiteral("4,10,9"));
    QVERIFY(list.checkedOrderIds().isEmpty());
}

// The Russian noun follows the last digit: 1 and 21 take one form, 2 and 22 another, 5 a third. 11
// ends in 1 but takes the form of 5, so a rule that looks at the last digit alone fails on that
// row.
void TestCustomsList::copyCountWords_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");
    for (const auto &row : QList<QPair<int, const char *>>{{1, "проект"}, {2, "проекта"}, {5, "проектов"},
                                                          {11, "проектов"}, {21, "проект"}, {22, "проекта"}})
        QTest::addRow("%d", row.first) << row.first
                                       << QStringLiteral("Успешно скопировали %1 %2.").arg(row.first).arg(row.second);
}

void TestCustomsList::copyCountWords()
{
    QFETCH(int, count);
    QFETCH(QString, text);
    QStringList rows;
    for (int i = 1; i <= count; ++i)
        rows << QStringLiteral("INSERT INTO Customers (CustomID, CustNum, CustDate) VALUES (%1, '%1', '01.01.2026')").arg(i);
    QVERIFY(m_db->exec(rows));
    FCustomsList list;
    list.show();
    QTest::mouseClick(list.BAll, Qt::LeftButton);
    DialogAnswerer answers;
    answers.button(QMessageBox::Ok);
    QTest::mouseClick(list.Copy, Qt::LeftButton);
    QCOMPARE(answers.texts(), QStringList{text});
    // Every order is checked and copied once, so 21 orders become 42.
    QCOMPARE(m_db->value("SELECT COUNT(*) FROM Customers").toInt(), 2 * count);
}

void TestCustomsList::failedCopyLeavesNoFiles()
{
    // The trigger refuses drawings of any order but 4, so the copy breaks off at its drawing row,
    // after the original was stored without trouble. RAISE(ABORT) undoes only the failing
    // statement; rows that earlier statements of the copy wrote have to be taken back by the copy
    // itself.
    QVERIFY(m_db->exec({"INSERT INTO Customers (CustomID, CustNum, CustDate) VALUES (4, '15', '17.12.2026')",
                        "INSERT INTO CustomerNSItems (CustomNSItemID, CustomID) VALUES (20, 4)",
                        "INSERT INTO CustomerNSItemDrw (CustomID, CustomNSItemID, DrwNum) VALUES (4, 20, 1)",
                        "CREATE TRIGGER customers.refuse BEFORE INSERT ON CustomerNSItemDrw WHEN NEW.CustomID <> 4 BEGIN "
                        "SELECT RAISE(ABORT, 'refused'); END"}));
    QVERIFY(touch(project("4.xml")));
    QVERIFY(touch(project("P20_1.svg")));
    FCustomsList list;
    list.show();
    list.model()->setData(list.model()->index(0, 1), 1, Qt::EditRole);
    DialogAnswerer answers;
    // Answers however many dialogs come, so a second message would show in the count below and not
    // leave the test waiting.
    answers.always(QMessageBox::Ok);
    QTest::mouseClick(list.Copy, Qt::LeftButton);
    QCOMPARE(answers.count(), 1); // the failed statement, and no success
    QVERIFY(answers.titles().first() != QStringLiteral("Копирование завершено"));
    QCOMPARE(m_db->value("SELECT COUNT(*) FROM Customers"), QStringLiteral("1"));
    // With 4 and 20 as the highest ids, the copy would have become order 5 with item 21, so these
    // are the files it would have left.
    QVERIFY(!QFile::exists(project("5.xml")));
    QVERIFY(!QFile::exists(project("P21_1.svg")));
}

void TestCustomsList::failedDeletionKeepsFiles()
{
    // The trigger refuses to delete any order, which makes the deletion fail in the database after
    // the user has agreed to it. The file must outlast that, since the order it belongs to is
    // still stored.
    QVERIFY(m_db->exec({"INSERT INTO Customers (CustomID, CustNum, CustDate) VALUES (4, '15', '17.12.2026')",
                        "CREATE TRIGGER customers.refuse BEFORE DELETE ON Customers BEGIN SELECT RAISE(ABORT, "
                        "'refused'); END"}));
    QVERIFY(touch(project("4.xml")));
    FCustomsList list;
    list.show();
    list.tableView->setCurrentIndex(list.model()->index(0, 2));
    DialogAnswerer answers;
    // The first dialog is the question and gets "Да"; the rest, here the error message, get Ok.
    answers.buttonText(QStringLiteral("Да")).always(QMessageBox::Ok);
    QTest::mouseClick(list.Remove, Qt::LeftButton);
    QCOMPARE(answers.count(), 2); // the question, then the failed statement
    QCOMPARE(m_db->value("SELECT COUNT(*) FROM Customers"), QStringLiteral("1"));
    QVERIFY(QFile::exists(project("4.xml")));
    QCOMPARE(list.model()->rowCount(), 1);
}

void TestCustomsList::removeDeletesRowsAndFiles_data()
{
    QTest::addColumn<bool>("importRecord");
    QTest::newRow("orders database as this build makes it") << true;
    // One that could not take the import's record at the start (read-only or busy then)
    // still deletes its orders, and has the table from then on.
    QTest::newRow("orders database without the import's record") << false;
}

void TestCustomsList::removeDeletesRowsAndFiles()
{
    QFETCH(bool, importRecord);
    // Dropped before the list is built, so the deletion has to cope without the table. The count
    // at the end of the test needs it to exist again in this case too.
    if (!importRecord)
        QVERIFY(m_db->exec({"DROP TABLE CustomerNSItemImport"}));
    // Order 5 has a row in CustomerAccess as well, to show that the deletion takes the rows of
    // order 4 alone.
    QVERIFY(m_db->exec({"INSERT INTO Customers (CustomID, CustNum, CustDate) VALUES (4, '15', '17.12.2026'), "
                        "(5, '16', '16.12.2026')",
                        "INSERT INTO CustomerNSItems (CustomNSItemID, CustomID) VALUES (20, 4)",
                        "INSERT INTO CustomerNSItemDrw (CustomID, CustomNSItemID, DrwNum) VALUES (4, 20, 1)",
                        "INSERT INTO CustomerAccess (CustomID, Count, Price) VALUES (4, 1, 1), (5, 1, 1)"}));
    QVERIFY(touch(project("4.xml")));
    QVERIFY(writePicture(project("11_4.jpg"), Qt::blue));
    QVERIFY(writePicture(project("11_4.png"), Qt::red));
    QVERIFY(touch(project("P20_1.svg")));
    FCustomsList list;
    list.show();
    // Order 4 has the later date and so stands in row 0. No order is checked; the current row
    // decides which one is deleted.
    list.tableView->setCurrentIndex(list.model()->index(0, 2));
    DialogAnswerer answers;
    answers.buttonText(QStringLiteral("Да"));
    QTest::mouseClick(list.Remove, Qt::LeftButton);
    QCOMPARE(answers.titles(), QStringList{"Удалить проект"});
    QCOMPARE(m_db->rows("SELECT CustomID FROM Customers"), QStringList{"5"});
    QCOMPARE(m_db->rows("SELECT CustomID FROM CustomerAccess"), QStringList{"5"});
    QCOMPARE(m_db->value("SELECT COUNT(*) FROM CustomerNSItemDrw"), QStringLiteral("0"));
    QVERIFY(!QFile::exists(project("4.xml")));
    QVERIFY(!QFile::exists(project("11_4.jpg")));
    QVERIFY(QFile::exists(project("11_4.png"))); // one picture a view
    QVERIFY(!QFile::exists(project("P20_1.svg")));
    QCOMPARE(column(list, 0), QStringLiteral("5"));
    QCOMPARE(m_db->value("SELECT COUNT(*) FROM CustomerNSItemImport"), QStringLiteral("0"));
}

void TestCustomsList::removeAnsweredNoChangesNothing()
{
    QVERIFY(m_db->exec({"INSERT INTO Customers (CustomID, CustNum, CustDate) VALUES (4, '15', '17.12.2026')"}));
    QVERIFY(touch(project("4.xml")));
    FCustomsList list;
    list.show();
    list.tableView->setCurrentIndex(list.model()->index(0, 2));
    DialogAnswerer answers;
    answers.buttonText(QStringLiteral("Нет"));
    // Goes through the action and not the Remove button, so this way of deleting is seen to ask
    // the question too.
    list.deleteAct->trigger();
    QCOMPARE(m_db->value("SELECT COUNT(*) FROM Customers"), QStringLiteral("1"));
    QVERIFY(QFile::exists(project("4.xml")));
    QCOMPARE(list.model()->rowCount(), 1);
}

void TestCustomsList::brvBaseListOpensList()
{
    // This test brings its own databases, so the one from init() goes first. cleanup() then resets
    // a null pointer, which does nothing.
    m_db.reset();
    brvtest::TestEnv env;
    StartupFixture db;
    QVERIFY(db.write(env, true, true));
    QVERIFY(brv::createGuideDatabase(db.guide, true));
    QVERIFY(brv::createOrdersDatabase(db.orders, true));
    // The databases and the order forms have to be in place before MainWindow is built, because
    // the list opens without any further call from the test.
    brv::registerOrderForms();
    DialogAnswerer answers;
    // Queued ahead of the window, as the list has to be closed for the block below to go on.
    answers.reject();
    {
        MainWindow window(db.settings, false, true);
        QVERIFY(!window.isVisible());
    }
    QCOMPARE(answers.titles(), QStringList{"Список проектов"});
}

// A long product name or customer does not make its column as wide as itself: the column
// stops at a usable width and the cell gives its whole text as a tool tip.
void TestCustomsList::longTextsLeaveTheColumnsUsable()
{
    // 10 characters repeated 1000 times, 10000 in all, far wider than a column could usefully be.
    const QString name = QStringLiteral("Шкаф-купе ").repeated(1000);
    // The connection is looked up by its name, the path of the settings database. The false keeps
    // Qt from opening it, so it has to be open already through the fixture.
    QSqlQuery insert(QSqlDatabase::database(brv::settingsDbPath(), false));
    QVERIFY(insert.prepare(QStringLiteral("INSERT INTO Customers (CustomID, CustNum, CustDate, Customer, CustName) VALUES "
                                          "(1, '1', '17.12.2026', ?, ?)")));
    insert.addBindValue(QStringLiteral("Иванов"));
    insert.addBindValue(name);
    QVERIFY(insert.exec());
    FCustomsList list;
    list.show();
    // Column widths and cell rectangles are read below, and they are settled only once the window
    // is laid out on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(&list, brvtest::kPatienceMs));
    // Column 5 is CustName, the long text, and column 4 the short customer name. The width has a
    // bound on each side: at most the cap, and at least what the header needs to show its title.
    const int width = list.tableView->columnWidth(5);
    QVERIFY2(width <= brv::listColumnCap(list.tableView), qPrintable(QString::number(width)));
    QVERIFY(width >= list.tableView->horizontalHeader()->sectionSizeHint(5));
    // The tip of the cut cell is the whole name.
    const QRect cell = list.tableView->visualRect(list.model()->index(0, 5));
    // Sent straight to the viewport, which spares the test from moving the mouse and waiting for
    // the tip's delay. The event takes the point twice, in the viewport's coordinates and in the
    // screen's.
    QHelpEvent help(QEvent::ToolTip, cell.center(), list.tableView->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(list.tableView->viewport(), &help);
    QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), brvtest::kPatienceMs);
    // The tip holds the text escaped for HTML, so the expected text is escaped the same way, and
    // the space after the last repeat is left out of the comparison.
    QVERIFY(QToolTip::text().contains(name.trimmed().toHtmlEscaped()));
    QToolTip::hideText();
    // hideText() may take a moment to act. Without this wait the first tip could still be up when
    // the short cell is checked.
    QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), brvtest::kPatienceMs);
    // A short cell needs no tip.
    const QRect shortCell = list.tableView->visualRect(list.model()->index(0, 4));
    QHelpEvent shortHelp(QEvent::ToolTip, shortCell.center(), list.tableView->viewport()->mapToGlobal(shortCell.center()));
    QApplication::sendEvent(list.tableView->viewport(), &shortHelp);
    // A QEvent starts out accepted, so finding it not accepted means that it was turned down on
    // its way and no tip was given.
    QVERIFY(!shortHelp.isAccepted());
    QVERIFY(!QToolTip::isVisible());
    list.close();
}

// One click picks an order; a double click opens the cell for editing.
void TestCustomsList::cellsOpenOnADoubleClick()
{
    QVERIFY(m_db->exec({"INSERT INTO Customers (CustomID, CustNum, CustDate, Customer) VALUES (1, '1', '17.12.2026', "
                        "'Иванов'), (2, '2', '16.12.2026', 'Петров')"}));
    FCustomsList list;
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list, brvtest::kPatienceMs));
    QTableView *view = list.tableView;
    // Row 1 is order 2, the older one. Clicking there and not in row 0 shows that the click moves
    // the current row.
    const QPoint second = view->visualRect(list.model()->index(1, 4)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, second);
    QCOMPARE(view->currentIndex().row(), 1);
    QVERIFY(!brvtest::openEditor<QLineEdit>(view));
    // The second click falls on a cell that is already selected, the case in which a view with the
    // SelectedClicked edit trigger would open an editor.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, second);
    QVERIFY(!brvtest::openEditor<QLineEdit>(view));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, second);
    // The editor may appear only after events are handled, so its presence is waited for, while
    // its absence above is checked at once.
    QTRY_VERIFY_WITH_TIMEOUT(brvtest::openEditor<QLineEdit>(view), brvtest::kPatienceMs);
    list.close();
}

QTEST_MAIN(TestCustomsList)
#include "tst_customslist.moc"
