#include "database/prices/guideeditors.h"
#include "tests/support/patience.h"
#include "pricefixture.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/tablesteps.h"

#include "database/data/globals.h"
#include "database/data/schemas.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using brvtest::DialogAnswerer;

namespace {

brv::GuideTableDialog *makeEditor(const QString &name)
{
    if (name == QLatin1String("FMatTypes"))
        return new brv::FMatTypes;
    if (name == QLatin1String("FUnits"))
        return new brv::FUnits;
    if (name == QLatin1String("FCoverTypes"))
        return new brv::FCoverTypes;
    if (name == QLatin1String("FTexnics"))
        return new brv::FTexnics;
    return new brv::FLongs;
}

void clickClose(QDialog *dialog)
{
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("Close")), Qt::LeftButton);
}

} // namespace

class TestGuideEditors : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { m_db.close(); }
    void newRowsGetIncreasingKeys_data();
    void newRowsGetIncreasingKeys();
    void roundingStepStoredAsNumber_data();
    void roundingStepStoredAsNumber();
    void closingAsksAboutChanges_data();
    void closingAsksAboutChanges();
    void valueBeingTypedIsSaved();
    void typedAndErasedRowWritesNothing();
    void referencedRowsAreNotDeleted();
    void emptiedReferencedRowStays();
    void deletingNeedsWholeRows();
    void unitsUsedByOrdersAreNotDeleted();

private:
    PriceFixture m_db;
};

void TestGuideEditors::newRowsGetIncreasingKeys_data()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("select");
    QTest::addColumn<QString>("expected");
    QTest::newRow("material types") << "FMatTypes" << "Типы материалов" << 1
                                    << "SELECT MaterialID,Name FROM Materials ORDER BY 1" << "1|ДСП;2|МДФ";
    QTest::newRow("units") << "FUnits" << "Единицы измерения" << 1
                           << "SELECT UnitsID,UnitsName FROM Units ORDER BY 1" << "1|ДСП;2|МДФ";
    QTest::newRow("processing types") << "FCoverTypes" << "Типы обработок" << 2
                                      << "SELECT ProcessingTypeID,Name FROM ProcessingTypes ORDER BY 1" << "1|ДСП;2|МДФ";
    QTest::newRow("appliance types") << "FTexnics" << "Типы техники и комплектующих" << 2
                                     << "SELECT TexID,TexType FROM Texnics ORDER BY 1" << "1|ДСП;2|МДФ";
    QTest::newRow("long item kinds") << "FLongs" << "Перечень длинномеров" << 2
                                     << "SELECT LongID,LongsName FROM Longs ORDER BY 1" << "1|ДСП;2|МДФ";
}

void TestGuideEditors::newRowsGetIncreasingKeys()
{
    QFETCH(QString, editor);
    QFETCH(QString, title);
    QFETCH(int, column);
    QFETCH(QString, select);
    QFETCH(QString, expected);
    QVERIFY(m_db.open());

    DialogAnswerer answers;
    for (const QString &name : {QStringLiteral("ДСП"), QStringLiteral("МДФ")}) {
        QScopedPointer<brv::GuideTableDialog> dialog(makeEditor(editor));
        QCOMPARE(dialog->objectName(), editor);
        QCOMPARE(dialog->windowTitle(), title);
        dialog->show();
        QTableView *view = dialog->tableView();
        QVERIFY(view->isColumnHidden(0));
        const int row = view->model()->rowCount() - 1;
        brvtest::typeInto(view, row, column, name);
        // The first character added a new trailing row at once.
        QCOMPARE(view->model()->rowCount(), row + 2);
        clickClose(dialog.data());
        QVERIFY(!dialog->isVisible());
    }
    QCOMPARE(answers.count(), 0); // "Закрыть" saves without asking
    QCOMPARE(m_db.rows(select), expected);
}

void TestGuideEditors::roundingStepStoredAsNumber_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    // A number as a person writes it is stored with a point; letters are refused with a word
    // and the old step (1) stays.
    QTest::newRow("decimal comma") << "2,5" << "2.5";
    QTest::newRow("decimal point") << "2.50" << "2.5";
    QTest::newRow("hundredths") << "0,01" << "0.01";
    QTest::newRow("letters") << "abc" << "1";
    QTest::newRow("whole") << "3" << "3";
}

void TestGuideEditors::roundingStepStoredAsNumber()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QVERIFY(m_db.open({QStringLiteral("INSERT INTO Units VALUES (1, 'м2', 1, '')")}));
    brv::FUnits dialog;
    dialog.show();
    {
        brvtest::DialogAnswerer answers;
        answers.button(QMessageBox::Ok);
        brvtest::typeInto(dialog.tableView(), 0, 2, typed);
        if (stored == QLatin1String("1")) {
            QTRY_COMPARE_WITH_TIMEOUT(answers.count(), 1, brvtest::kPatienceMs);
            QVERIFY2(answers.texts().first().startsWith(QStringLiteral("«Округлять до»: «abc» не число")),
                     qPrintable(answers.texts().first()));
        }
    }
    clickClose(&dialog);
    QCOMPARE(m_db.rows(QStringLiteral("SELECT UnitsID,UnitsName,UnitsOkr FROM Units")),
             QStringLiteral("1|м2|") + stored);
}

void TestGuideEditors::closingAsksAboutChanges_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("expected");
    QTest::newRow("window closed, save") << "close" << int(QMessageBox::Save) << "1|шт;2|кг";
    QTest::newRow("window closed, discard") << "close" << int(QMessageBox::Discard) << "1|шт";
    QTest::newRow("escape, save") << "escape" << int(QMessageBox::Save) << "1|шт;2|кг";
    QTest::newRow("escape, discard") << "escape" << int(QMessageBox::Discard) << "1|шт";
}

void TestGuideEditors::closingAsksAboutChanges()
{
    QFETCH(QString, how);
    QFETCH(int, answer);
    QFETCH(QString, expected);
    QVERIFY(m_db.open({QStringLiteral("INSERT INTO Units VALUES (1, 'шт', 0, '')")}));
    DialogAnswerer answers;
    answers.button(QMessageBox::StandardButton(answer));
    brv::FUnits dialog;
    dialog.show();
    brvtest::typeInto(dialog.tableView(), 1, 1, QStringLiteral("кг"));
    QString error;
    QVERIFY2(brvtest::runStep(&dialog, dialog.tableView(), how, &error), qPrintable(error));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(answers.titles(), QStringList{QStringLiteral("Сохранить изменения?")});
    QCOMPARE(answers.texts(), QStringList{QStringLiteral("Были внесены изменения в единицах измерения.\nСохранить их?")});
    QCOMPARE(m_db.rows(QStringLiteral("SELECT UnitsID,UnitsName FROM Units ORDER BY 1")), expected);

    // Without changes nothing is asked.
    DialogAnswerer none;
    brv::FUnits again;
    again.show();
    again.close();
    QCOMPARE(none.count(), 0);
}

void TestGuideEditors::valueBeingTypedIsSaved()
{
    QVERIFY(m_db.open());
    brv::FLongs dialog;
    dialog.show();
    pricesteps::typeWithoutCommit(dialog.tableView(), 0, 2, QStringLiteral("Плинтус"));
    clickClose(&dialog);
    QCOMPARE(m_db.rows(QStringLiteral("SELECT LongID,LongsName FROM Longs")), QStringLiteral("1|Плинтус"));
}

void TestGuideEditors::typedAndErasedRowWritesNothing()
{
    QVERIFY(m_db.open({QStringLiteral("INSERT INTO Texnics VALUES (1, 'Мойки', 1, 0)")}));
    DialogAnswerer answers;
    brv::FTexnics dialog;
    dialog.show();
    brvtest::typeInto(dialog.tableView(), 1, 2, QStringLiteral("Плиты"));
    QCOMPARE(dialog.tableView()->model()->rowCount(), 3);
    brvtest::typeInto(dialog.tableView(), 1, 2, QString());
    QCOMPARE(dialog.tableView()->model()->rowCount(), 2); // the emptied row is the trailing row again
    clickClose(&dialog);
    QCOMPARE(answers.count(), 0);
    QCOMPARE(m_db.rows(QStringLiteral("SELECT TexID,TexType FROM Texnics")), QStringLiteral("1|Мойки"));
}

void TestGuideEditors::referencedRowsAreNotDeleted()
{
    QVERIFY(m_db.open({QStringLiteral("INSERT INTO Materials VALUES (1, 'ДСП')"),
                       QStringLiteral("INSERT INTO Materials VALUES (2, 'МДФ')"),
                       QStringLiteral("INSERT INTO Price (PriceID, ConstrID, MatID, MName) VALUES (7, 1, 1, 'ДСП 16')")}));
    DialogAnswerer answers;
    answers.button(QMessageBox::Ok).button(QMessageBox::Yes);
    {
        brv::FMatTypes dialog;
        dialog.show();
        QTableView *view = dialog.tableView();
        brvtest::selectRows(view, {0, 1});
        dialog.deleteAction()->trigger();
        // Refused as a whole, before the question.
        QCOMPARE(answers.titles(), QStringList{QStringLiteral("Удаление невозможно")});
        QVERIFY(answers.texts().value(0).contains(QStringLiteral("«ДСП» (прайс-лист материалов)")));
        QCOMPARE(view->model()->rowCount(), 3);
        brvtest::selectRows(view, {1});
        dialog.deleteAction()->trigger();
        QCOMPARE(answers.titles().value(1), QStringLiteral("Подтверждение"));
        QCOMPARE(view->model()->rowCount(), 2);
        clickClose(&dialog);
    }
    QCOMPARE(m_db.rows(QStringLiteral("SELECT * FROM Materials ORDER BY 1")), QStringLiteral("1|ДСП"));

    // The next new material type does not take over the price of the deleted key.
    brv::FMatTypes dialog;
    dialog.show();
    brvtest::typeInto(dialog.tableView(), 1, 1, QStringLiteral("Шпон"));
    clickClose(&dialog);
    QCOMPARE(m_db.rows(QStringLiteral("SELECT * FROM Materials ORDER BY 1")), QStringLiteral("1|ДСП;2|Шпон"));
    QCOMPARE(m_db.value(QStringLiteral("SELECT MatID FROM Price")), QStringLiteral("1"));
}

void TestGuideEditors::emptiedReferencedRowStays()
{
    QVERIFY(m_db.open({QStringLiteral("INSERT INTO ProcessingTypes VALUES (3, 'Кромка', 1, 0)"),
                       QStringLiteral("INSERT INTO ProcessingBase (ProcessingBaseID, ProcessingTypeID, Name) VALUES (1, 3, 'К1')")}));
    brv::FCoverTypes dialog;
    dialog.show();
    QTableView *view = dialog.tableView();
    brvtest::typeInto(view, 0, 1, QString()); // the order number
    brvtest::typeInto(view, 0, 2, QString()); // the name: the row is now empty but still used
    QCOMPARE(view->model()->rowCount(), 2);
    clickClose(&dialog);
    QCOMPARE(m_db.rows(QStringLiteral("SELECT ProcessingTypeID,Name,Sort FROM ProcessingTypes")), QStringLiteral("3||"));
}

void TestGuideEditors::deletingNeedsWholeRows()
{
    QVERIFY(m_db.open({QStringLiteral("INSERT INTO Longs (LongID, LongsName, SortLong) VALUES (1, 'Плинтус', 1)"),
                       QStringLiteral("INSERT INTO Longs (LongID, LongsName, SortLong) VALUES (2, 'Карниз', 2)")}));
    DialogAnswerer answers;
    answers.button(QMessageBox::Ok).button(QMessageBox::No).button(QMessageBox::Yes);
    brv::FLongs dialog;
    dialog.show();
    QTableView *view = dialog.tableView();
    brvtest::selectCell(view, 0, 2);
    dialog.deleteAction()->trigger();
    QCOMPARE(answers.texts().value(0), QStringLiteral("Нет выделенных строк для удаления из базы данных."));
    brvtest::selectRows(view, {0});
    dialog.deleteAction()->trigger(); // No
    QCOMPARE(view->model()->rowCount(), 3);
    brvtest::selectRows(view, {0});
    dialog.deleteAction()->trigger(); // Yes
    QCOMPARE(view->model()->rowCount(), 2);
    QCOMPARE(dialog.deleteAction()->shortcut(), QKeySequence(QStringLiteral("Del")));
    clickClose(&dialog);
    QCOMPARE(answers.count(), 3);
    QCOMPARE(m_db.rows(QStringLiteral("SELECT LongID,LongsName FROM Longs")), QStringLiteral("2|Карниз"));
}

void TestGuideEditors::unitsUsedByOrdersAreNotDeleted()
{
    QVERIFY(m_db.open({QStringLiteral("INSERT INTO Units VALUES (1, 'шт', 0, '')"),
                       QStringLiteral("INSERT INTO Units VALUES (2, 'кг', 0, '')")}));
    const QString orders = QFileInfo(m_db.settings).dir().filePath(QStringLiteral("customers.db"));
    QVERIFY(brv::createOrdersDatabase(orders, false));
    brv::setOrdersDbPath(orders);
    QSqlQuery insert(QSqlDatabase::database(orders, false));
    QVERIFY(insert.exec(QStringLiteral("INSERT INTO CustomerSpec (CustomSpecID, CustomID, UnitsID) VALUES (1, 1, 2)")));

    DialogAnswerer answers;
    answers.button(QMessageBox::Ok);
    brv::FUnits dialog;
    dialog.show();
    brvtest::selectRows(dialog.tableView(), {1});
    dialog.deleteAction()->trigger();
    QCOMPARE(answers.titles(), QStringList{QStringLiteral("Удаление невозможно")});
    QVERIFY(answers.texts().value(0).contains(QStringLiteral("«кг» (спецификации заказов)")));
    clickClose(&dialog);
    QCOMPARE(m_db.value(QStringLiteral("SELECT COUNT(*) FROM Units")), QStringLiteral("2"));
}

QTEST_MAIN(TestGuideEditors)
#include "tst_guideeditors.moc"
