// The appliance and component price list, driven as a user drives it.
#include "database/prices/ftxprice.h"
#include "tests/support/patience.h"
#include "database/prices/guideeditors.h"
#include "pricefixture.h"
#include "tablekit/mymodel.h"
#include "tablekit/universaldelegate.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/tablesteps.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

using brvtest::DialogAnswerer;

namespace {

const QStringList kGuide = {
    QStringLiteral("INSERT INTO Texnics VALUES (1, 'Мойки', 2, 0)"),
    QStringLiteral("INSERT INTO Texnics VALUES (2, 'Плиты', 1, 0)"),
    QStringLiteral("INSERT INTO TxPrice VALUES (1, 1, 'Мойка Б', 'нерж.', 'M2', 120, 0)"),
    QStringLiteral("INSERT INTO TxPrice VALUES (2, 2, 'Плита', '', 'P1', 300, 0)"),
    QStringLiteral("INSERT INTO TxPrice VALUES (3, 1, 'Мойка А', '', 'M1', 90.5, 0)"),
};

// The name a choice cell shows for the key it holds.
QString shownName(QTableView *view, int row, int column)
{
    auto *delegate = qobject_cast<UniversalDelegate *>(view->itemDelegate());
    const int id = brvtest::cellText(view, row, column).toInt();
    for (const IdName &item : delegate->columnItems.value(column)) {
        if (item.id == id)
            return item.name;
    }
    return QString();
}

void choose(QComboBox *box, const QString &text)
{
    const int index = box->findText(text);
    QVERIFY(index >= 0);
    box->setCurrentIndex(index);
    emit box->activated(index);
}

} // namespace

class TestTxPrice : public QObject
{
    Q_OBJECT
private slots:
    void init() { QVERIFY(m_db.open(kGuide)); }
    void cleanup() { m_db.close(); }
    void formAtOpening();
    void filterSavesThenListsOneType();
    void copyThenPasteWithTheKeysDuplicates();
    void pastedLinesFillTheirColumns();
    void typesEditorRenamesInTheList();
    void failedSaveKeepsTheEdits();
    void closingAsks_data();
    void closingAsks();

private:
    PriceFixture m_db;
    QString rows() const
    {
        return m_db.rows(QStringLiteral("SELECT PriceID,TexID,TName,Prim,Price,Article,Cnt FROM TxPrice ORDER BY 1"));
    }
};

void TestTxPrice::formAtOpening()
{
    brv::FTxPrice dialog;
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Прайс-лист техники и комплектующих"));
    QVERIFY(dialog.windowFlags() & Qt::Window);
    // All rows, by type key then model; the types in their list order.
    QCOMPARE(brvtest::columnTexts(dialog.TxPrice, 0), (QStringList{"3", "1", "2", "4"}));
    QVERIFY(!dialog.TxPrice->isColumnHidden(0));
    QCOMPARE(dialog.TxPrice->model()->flags(dialog.TxPrice->model()->index(0, 0)) & Qt::ItemIsEditable, 0);
    QCOMPARE(dialog.selectType->currentText(), QStringLiteral("Плиты"));
    QCOMPARE(dialog.typeIds, (QVector<int>{2, 1}));
    QCOMPARE(shownName(dialog.TxPrice, 0, 1), QStringLiteral("Мойки"));
    QCOMPARE(dialog.TxPrice->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Цена (у.е.)"));
    QCOMPARE(dialog.TxPrice->verticalHeader()->actions().size(), 3);
    QVERIFY(!dialog.findChild<QPushButton *>(QStringLiteral("Print"))); // no printed form of this list
    QVERIFY(dialog.Close->isDefault());
}

void TestTxPrice::filterSavesThenListsOneType()
{
    DialogAnswerer answers;
    brv::FTxPrice dialog;
    dialog.show();
    brvtest::typeInto(dialog.TxPrice, 1, 3, QStringLiteral("врезная"));
    choose(dialog.selectType, QStringLiteral("Мойки"));
    QCOMPARE(m_db.value(QStringLiteral("SELECT Prim FROM TxPrice WHERE PriceID = 1")), QStringLiteral("врезная"));
    QCOMPARE(brvtest::columnTexts(dialog.TxPrice, 2), (QStringList{"Мойка А", "Мойка Б", ""}));
    // A row typed here gets the key past every stored one.
    brvtest::typeInto(dialog.TxPrice, 2, 2, QStringLiteral("Мойка В"));
    QCOMPARE(brvtest::cellText(dialog.TxPrice, 2, 0), QStringLiteral("4"));
    QTest::mouseClick(dialog.ShowAll, Qt::LeftButton);
    QCOMPARE(brvtest::columnTexts(dialog.TxPrice, 2), (QStringList{"Мойка В", "Мойка А", "Мойка Б", "Плита", ""}));
    QTest::mouseClick(dialog.Close, Qt::LeftButton);
    QCOMPARE(answers.count(), 0);
    QCOMPARE(m_db.value(QStringLiteral("SELECT TName FROM TxPrice WHERE PriceID = 4")), QStringLiteral("Мойка В"));
}

void TestTxPrice::copyThenPasteWithTheKeysDuplicates()
{
    brv::FTxPrice dialog;
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog, brvtest::kPatienceMs));
    brvtest::selectRows(dialog.TxPrice, {1});
    QTest::keyClick(dialog.TxPrice, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("1\t1\tМойка Б\tнерж.\t120\tM2"));
    QTest::keyClick(dialog.TxPrice, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(dialog.TxPrice->model()->rowCount(), 5);
    QCOMPARE(brvtest::cellText(dialog.TxPrice, 3, 0), QStringLiteral("4"));
    QTest::mouseClick(dialog.Close, Qt::LeftButton);
    QCOMPARE(rows(), QStringLiteral("1|1|Мойка Б|нерж.|120|M2|0;2|2|Плита||300|P1|0;3|1|Мойка А||90.5|M1|0;"
                                    "4|1|Мойка Б|нерж.|120|M2|"));
}

void TestTxPrice::pastedLinesFillTheirColumns()
{
    // Fields past the sixth are dropped; a short line fills what it has; a final line break adds nothing.
    QApplication::clipboard()->setText(QStringLiteral("7\t2\tПлита 2\tгаз\t250\tP2\tлишнее\n8\t1\tМойка К\n"));
    brv::FTxPrice dialog;
    dialog.show();
    dialog.pastePriceAction->trigger();
    QCOMPARE(dialog.TxPrice->model()->rowCount(), 6);
    QTest::mouseClick(dialog.Close, Qt::LeftButton);
    QCOMPARE(m_db.rows(QStringLiteral("SELECT PriceID,TexID,TName,Prim,Price,Article FROM TxPrice WHERE PriceID > 3 "
                                      "ORDER BY 1")),
             QStringLiteral("4|2|Плита 2|газ|250|P2;5|1|Мойка К|||"));
}

void TestTxPrice::typesEditorRenamesInTheList()
{
    brv::FTxPrice dialog;
    dialog.show();
    QTimer::singleShot(0, this, [] {
        auto *types = qobject_cast<brv::FTexnics *>(QApplication::activeModalWidget());
        QVERIFY(types);
        brvtest::typeInto(types->tableView(), 1, 2, QStringLiteral("Мойки кухонные"));
        brvtest::typeInto(types->tableView(), 2, 2, QStringLiteral("Вытяжки"));
        QTest::mouseClick(types->findChild<QPushButton *>(QStringLiteral("Close")), Qt::LeftButton);
    });
    QTest::mouseClick(dialog.setTypes, Qt::LeftButton);
    QCOMPARE(dialog.selectType->count(), 3);
    QCOMPARE(shownName(dialog.TxPrice, 0, 1),
             QStringLiteral("Мойки кухонные"));
    brvtest::chooseInCell(dialog.TxPrice, 3, 1, QStringLiteral("Вытяжки"));
    QTest::mouseClick(dialog.Close, Qt::LeftButton);
    QCOMPARE(m_db.value(QStringLiteral("SELECT TexID FROM TxPrice WHERE PriceID = 4")), QStringLiteral("3"));
}

void TestTxPrice::failedSaveKeepsTheEdits()
{
    QVERIFY(m_db.exec(QStringLiteral("CREATE TRIGGER prototypes.refuse BEFORE UPDATE ON TxPrice WHEN NEW.TName = 'сбой' "
                                     "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    DialogAnswerer answers;
    answers.button(QMessageBox::Ok);
    brv::FTxPrice dialog;
    dialog.show();
    brvtest::typeInto(dialog.TxPrice, 0, 5, QStringLiteral("M9"));
    brvtest::typeInto(dialog.TxPrice, 1, 2, QStringLiteral("сбой"));
    QTest::mouseClick(dialog.ShowAll, Qt::LeftButton);
    QCOMPARE(answers.titles(), QStringList{QStringLiteral("Ошибка")});
    QCOMPARE(brvtest::cellText(dialog.TxPrice, 0, 5), QStringLiteral("M9"));
    QCOMPARE(m_db.value(QStringLiteral("SELECT Article FROM TxPrice WHERE PriceID = 3")), QStringLiteral("M1"));
    brvtest::typeInto(dialog.TxPrice, 1, 2, QStringLiteral("Мойка Б"));
    QTest::mouseClick(dialog.Close, Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(m_db.value(QStringLiteral("SELECT Article FROM TxPrice WHERE PriceID = 3")), QStringLiteral("M9"));
}

void TestTxPrice::closingAsks_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("expected");
    QTest::newRow("close, save") << "close" << int(QMessageBox::Save) << "Плита 2";
    QTest::newRow("escape, discard") << "escape" << int(QMessageBox::Discard) << "Плита";
}

void TestTxPrice::closingAsks()
{
    QFETCH(QString, how);
    QFETCH(int, answer);
    QFETCH(QString, expected);
    DialogAnswerer answers;
    answers.button(QMessageBox::StandardButton(answer));
    brv::FTxPrice dialog;
    dialog.show();
    // The text still being typed counts as an edit.
    pricesteps::typeWithoutCommit(dialog.TxPrice, 2, 2, QStringLiteral("Плита 2"));
    QString error;
    QVERIFY2(brvtest::runStep(&dialog, dialog.TxPrice, how, &error), qPrintable(error));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(answers.texts(), QStringList{QStringLiteral("Были внесены изменения в прайс-лист техники.\nСохранить их?")});
    QCOMPARE(m_db.value(QStringLiteral("SELECT TName FROM TxPrice WHERE PriceID = 2")), expected);
}

QTEST_MAIN(TestTxPrice)
#include "tst_ftxprice.moc"
