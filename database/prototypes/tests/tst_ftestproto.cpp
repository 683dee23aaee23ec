// The prototype test dialog, opened as the library author opens it: from the prototype
// editor's "Тест" button in the calculation mode.
#include "calcfixture.h"
#include "database/data/globals.h"
#include "database/prototypes/fprotoguide.h"
#include "database/prototypes/ftestproto.h"
#include "tablekit/mymodel.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/tablesteps.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <functional>

using brvtest::DialogAnswerer;

namespace {

// Library Шкафы with two library parameters; prototype 8: width W (600 by default), one
// side panel W x 400 of a fixed material, and the costing lines W/2 and 150.
QStringList guideRows(const QString &secondLine = QStringLiteral("150"))
{
    // The second costing formula is pasted between SQL quotes as it stands, so a text with an
    // apostrophe would break the INSERT. With the defaults the price is 600/2 + 150 = 450, and
    // each test states the inputs it changes.
    return {
        "INSERT INTO Units VALUES(2,'кв.м',0.01,NULL)",
        "INSERT INTO ProtoLib VALUES(1,1,'Шкафы','Шкафы','lib1/',0)",
        "INSERT INTO ProtoLibParam VALUES(1,1,1,'Корпус',0,1)",
        "INSERT INTO ProtoLibParam VALUES(2,1,2,'Фасад',0,1)",
        "INSERT INTO Price(PriceID,ConstrID,MName,UnitsID,Articul,Price,Formula) VALUES(100,1,'ЛДСП Белый',2,'L-1',250,'')",
        "INSERT INTO Proto VALUES(8,'Шкафы',1,'Боковина','','','')",
        "INSERT INTO ProtoPar VALUES(5,8,1,'W','Ширина',1,600,0,0)",
        "INSERT INTO ProtoPar VALUES(6,8,2,'D','Глубина',1,400,0,0)",
        "INSERT INTO ProtoDet(ProtoID,SortD,DCh,DetName,PMatID,RMatID,XD,YD,ZD,KrCode,DCnt) "
        "VALUES(8,1,1,'Бок',0,'100','W','D','16','0','1')",
        "INSERT INTO ProtoCalc(ProtoID,Code,CalcName,Formula) VALUES(8,'C1','Работа','W/2')",
        "INSERT INTO ProtoCalc(ProtoID,Code,CalcName,Formula) VALUES(8,'C2','Упаковка','" + secondLine + "')",
    };
}

// Must be called before the click that opens the dialog, because that click returns only after the
// dialog is closed. The zero timer is then served by the dialog's own event loop. The step is
// copied into the timer, but what it captured by reference has to live until it has run, and the
// step itself closes the dialog.
void runWhenOpened(QObject *context, const std::function<void(FTestProto *)> &step)
{
    QTimer::singleShot(0, context, [step] {
        // The cast gives null both when no modal window is open and when another kind, such as a
        // message box, is on top. The step is then skipped and the test is marked failed.
        auto *dialog = qobject_cast<FTestProto *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        step(dialog);
    });
}

void chooseCalcType(FTestProto *dialog, const QString &name)
{
    // findText gives -1 for an unknown name. The check leaves only this helper, so the caller goes
    // on with the type chosen before, in a test already marked as failed.
    const int index = dialog->selectCalcType->findText(name);
    QVERIFY(index >= 0);
    dialog->selectCalcType->setCurrentIndex(index);
}

int testRows(const CalcFixture &fx)
{
    // Rows under order 0 belong to the item being tested. The sum over five tables is compared
    // before and after an event, and 0 means that the closed test left nothing behind.
    int count = 0;
    for (const char *table : {"CustomerNsPars", "CustomerNSItemPars", "CustomerNSItemDet", "CustomerNSItemSpec",
                              "CustomerNSItemCalc"})
        count += int(fx.number(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CustomID = 0").arg(table)));
    return count;
}

} // namespace

// Qt Test runs each private slot as a test of its own, in the order declared. Every one builds its
// own CalcFixture and inserts its own rows, so none relies on what another has left.
class TestFTestProto : public QObject
{
    Q_OBJECT
private slots:
    void formAndPicturePanel();
    void calculationFromTheEditor();
    void materialColumnsExcludeEachOther();
    void cancelledCalculationShowsNoPartialTotal();
};

void TestFTestProto::formAndPicturePanel()
{
    // Declared before the dialog and so destroyed after it: the dialog's tables never outlive the
    // fixture they read from.
    CalcFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(fx.exec(guideRows()));
    // The dialog is opened here without the editor, so the parameter row of order 0, item 0 is
    // inserted by hand. It is the row whose name the second group shows below.
    QVERIFY(fx.exec({"INSERT INTO CustomerNSItemPars(CustomID,CustomNSItemID,ParID,ProtoID,Value) VALUES(0,0,5,8,600)"}));
    FTestProto dialog(8);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Тестирование расчетов по прототипу"));
    QCOMPARE(dialog.Proto->text(), QStringLiteral("Боковина"));
    QVERIFY(dialog.Proto->isReadOnly());
    // Comparing each button with Sw1 checks two things at once: the first group is the one shown
    // on opening, and no other button is checked with it.
    for (QPushButton *button : {dialog.Sw1, dialog.Sw2, dialog.Sw3, dialog.Sw4, dialog.Sw5, dialog.Sw6, dialog.Sw7, dialog.Sw8})
        QCOMPARE(button->isChecked(), button == dialog.Sw1);
    QVERIFY(!dialog.labPIC->isVisible());

    QTest::mouseClick(dialog.Sw2, Qt::LeftButton);
    QVERIFY(dialog.labPIC->isVisible());
    QVERIFY(!dialog.someWork->isVisible());
    QCOMPARE(brvtest::cellText(dialog.SomeTable, 0, 3), QStringLiteral("Ширина"));
    QTest::mouseClick(dialog.Sw6, Qt::LeftButton);
    QVERIFY(dialog.labPIC->isVisible());
    QVERIFY(!dialog.someWork->isVisible()); // it would do nothing here
    QVERIFY(!dialog.Sw2->isChecked());
    QTest::mouseClick(dialog.Sw7, Qt::LeftButton);
    QVERIFY(!dialog.labPIC->isVisible());
    QVERIFY(!dialog.someWork->isVisible());
    QTest::mouseClick(dialog.Sw7, Qt::LeftButton); // the shown group again: it stays checked
    QVERIFY(dialog.Sw7->isChecked());

    // Enter closes; it never starts the calculation.
    QTest::keyClick(&dialog, Qt::Key_Return);
    QVERIFY(!dialog.isVisible());
    // A calculation leaves a figure here, even "0" when it is cancelled, so an empty text proves
    // that none was started.
    QCOMPARE(dialog.Price->text(), QString());
}

void TestFTestProto::calculationFromTheEditor()
{
    CalcFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(fx.exec(guideRows()));
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    FProtoGuide editor(QStringLiteral("Шкафы"));
    editor.show();
    editor.Proto->setCurrentIndex(editor.Proto->model()->index(0, 3));
    QTest::mouseClick(editor.FSw2, Qt::LeftButton);
    // Set as the last but one statement of the step. A failed check inside the lambda returns from
    // the lambda alone, so only this flag tells the outer test that every check was reached.
    bool ran = false;
    runWhenOpened(this, [&](FTestProto *dialog) {
        // The test item carries each parameter's default and one row per library parameter.
        QCOMPARE(fx.rows("SELECT ParID, ProtoID, Value FROM CustomerNSItemPars WHERE CustomID = 0 AND CustomNSItemID = 0 "
                         "ORDER BY ParID"),
                 (QStringList{"5|8|600", "6|8|400"}));
        QCOMPARE(fx.rows("SELECT PLParID FROM CustomerNsPars WHERE CustomID = 0 ORDER BY PLParID"), (QStringList{"1", "2"}));
        QCOMPARE(brvtest::cellText(dialog->SomeTable, 0, 3), QStringLiteral("Корпус"));
        // The width typed in the parameters is what the calculation uses.
        QTest::mouseClick(dialog->Sw2, Qt::LeftButton);
        brvtest::typeInto(dialog->SomeTable, 0, 4, QStringLiteral("800"));
        // Leaving the parameter group comes before the calculation, so the typed 800 has left the
        // cell editor by the time the run reads it.
        QTest::mouseClick(dialog->Sw3, Qt::LeftButton);
        chooseCalcType(dialog, QStringLiteral("Полный (без запуска Ворпеля)"));
        QTest::mouseClick(dialog->runCalc, Qt::LeftButton);
        QCOMPARE(dialog->Price->text(), QStringLiteral("550")); // 800 / 2 + 150
        QCOMPARE(brvtest::cellText(dialog->SomeTable, 0, 7), QStringLiteral("Бок"));
        QCOMPARE(brvtest::cellText(dialog->SomeTable, 0, 8), QStringLiteral("800"));
        QCOMPARE(brvtest::cellText(dialog->SomeTable, 0, 9), QStringLiteral("400"));
        QTest::mouseClick(dialog->Sw8, Qt::LeftButton);
        // The two lines of the calculation and the empty last line the test shows (never stored).
        QCOMPARE(dialog->SomeTable->model()->rowCount(), 3);
        QCOMPARE(brvtest::cellText(dialog->SomeTable, 2, 4), QString());
        // A second guide window's test meanwhile is refused with the reason and touches
        // nothing of the running test's order.
        const int rowsOfTheTest = testRows(fx);
        // Messages before this point belong to the calculation; mid(said) and value(said) below
        // pick only what the second window caused.
        const int said = answers.count();
        {
            // The inner block destroys the second window before the checks, so they also cover
            // what its closing might have done to the running test's rows.
            FProtoGuide second(QStringLiteral("Шкафы"));
            second.show();
            second.Proto->setCurrentIndex(second.Proto->model()->index(0, 3));
            QTest::mouseClick(second.FSw2, Qt::LeftButton);
            QTest::mouseClick(second.BTest, Qt::LeftButton);
        }
        QCOMPARE(answers.titles().mid(said), QStringList{"Тест прототипа"});
        QVERIFY2(answers.texts().value(said).startsWith(QStringLiteral("Тест прототипа уже выполняется в другом окне (")),
                 qPrintable(answers.texts().value(said)));
        QCOMPARE(testRows(fx), rowsOfTheTest);
        // The width is still the 800 typed in the first test. Had the second window prepared the
        // test item anew, the default 600 would stand here.
        QCOMPARE(fx.rows("SELECT Value FROM CustomerNSItemPars WHERE CustomID = 0 AND CustomNSItemID = 0 AND ParID = 5"),
                 QStringList{"800"});
        ran = true;
        dialog->close();
    });
    // Blocks until the step closes the dialog, which is why the step had to be queued first and
    // why the results can be checked right after it.
    QTest::mouseClick(editor.BTest, Qt::LeftButton);
    QVERIFY(ran);
    QCOMPARE(testRows(fx), 0);
    // Once the test has ended, the next one runs.
    bool again = false;
    runWhenOpened(this, [&](FTestProto *dialog) {
        again = true;
        dialog->close();
    });
    QTest::mouseClick(editor.BTest, Qt::LeftButton);
    QVERIFY(again);
}

void TestFTestProto::materialColumnsExcludeEachOther()
{
    CalcFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(fx.exec(guideRows()));
    // The part starts with library material 1 and no price, so the first choice has something to
    // clear: column 5 goes from 1 to empty when column 6 takes 100, and the second choice does the
    // reverse.
    QVERIFY(fx.exec({"INSERT INTO CustomerNSItemDet(CustomID,CustomNSItemID,SortD,DetName,PMatID) VALUES(0,0,1,'Полка',1)"}));
    FTestProto dialog(8);
    dialog.show();
    QTest::mouseClick(dialog.Sw3, Qt::LeftButton);
    QCOMPARE(brvtest::cellText(dialog.SomeTable, 0, 5), QStringLiteral("1"));
    brvtest::chooseInCell(dialog.SomeTable, 0, 6, QStringLiteral("ЛДСП Белый"));
    QCOMPARE(brvtest::cellText(dialog.SomeTable, 0, 6), QStringLiteral("100"));
    QCOMPARE(brvtest::cellText(dialog.SomeTable, 0, 5), QString());
    brvtest::chooseInCell(dialog.SomeTable, 0, 5, QStringLiteral("Корпус"));
    QCOMPARE(brvtest::cellText(dialog.SomeTable, 0, 6), QString());
    // A new part typed into the trailing row is stored with the switch of group.
    brvtest::typeInto(dialog.SomeTable, 1, 7, QStringLiteral("Дно's"));
    // The expected rows show that the new part got order 0 and item 0 though only its name was
    // typed, and that the apostrophe in the name survived the way into SQL.
    QTest::mouseClick(dialog.Sw4, Qt::LeftButton);
    QCOMPARE(fx.rows("SELECT CustomID, CustomNSItemID, DetName, PMatID, PriceID FROM CustomerNSItemDet ORDER BY 1, 3"),
             (QStringList{"0|0|Дно's||", "0|0|Полка|1|"}));
}

void TestFTestProto::cancelledCalculationShowsNoPartialTotal()
{
    CalcFixture fx;
    QVERIFY(fx.isValid());
    // The first line gives 600/2 = 300, while the second cannot be calculated. The run therefore
    // stops with a partial sum already at hand.
    QVERIFY(fx.exec(guideRows(QStringLiteral("SumMat*2"))));
    DialogAnswerer answers;
    // The queued "Нет" goes to the question about the formula; the standing Ok serves whatever box
    // may follow.
    answers.buttonText(QStringLiteral("Нет"));
    answers.always(QMessageBox::Ok);
    FTestProto dialog(8);
    dialog.show();
    chooseCalcType(&dialog, QStringLiteral("Полный (без запуска Ворпеля)"));
    QTest::mouseClick(dialog.runCalc, Qt::LeftButton);
    QCOMPARE(answers.titles().value(0), QStringLiteral("Ошибка расчета"));
    QCOMPARE(dialog.Price->text(), QStringLiteral("0")); // not the 300 of the first line
}

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// below the class, or the test would not link.
QTEST_MAIN(TestFTestProto)
#include "tst_ftestproto.moc"
