// The non-standard items window: its groups, what each stores and when, the calculation of
// the checked items through to the cutting hand-over, and the editor run's hand-over files.
#include "database/data/globals.h"
#include "tests/support/patience.h"
#include "database/orders/fcustom.h"
#include "database/orders/fcustomcut.h"
#include "database/orders/fcustomnsitems.h"
#include "database/prototypes/ftestproto.h"
#include "database/prototypes/itemtables.h"
#include "tablekit/mymodel.h"
#include "tablekit/universaldelegate.h"
#include "tests/support/databasefixture.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/sqlitefixture.h"
#include "tests/support/tablesteps.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using brvtest::DialogAnswerer;

class TestNSItems : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensOnFirstItemAndOrderParameters();
    void groupLeftIsStoredBeforeTheNextLoads();
    void itemChangeStoresUnderPreviousItem();
    void escapeStoresTheShownGroup();
    void specificationSums();
    void sizeTypeNameIsNotStored();
    void calculationReachesCutting();
    void handAddedItemIsCalculated_data();
    void handAddedItemIsCalculated();
    void noDrawingMacro();
    void editorRunHandOver();
    void itemEditsKeptAcrossEditorRun();
    void itemTablesFollowTheirWindow_data();
    void itemTablesFollowTheirWindow();

private:
    static int itemRow(FCustomNSItemsFull &window, const QString &key)
    {
        for (int row = 0; row < window.itemModel->rowCount(); ++row) {
            if (window.itemKey(row) == key)
                return row;
        }
        return -1;
    }
    void showGroup(FCustomNSItemsFull &window, int group)
    {
        QTest::mouseClick(window.groupButtons.at(group - 1), Qt::LeftButton);
    }
    QScopedPointer<brvtest::DatabaseFixture> m_db;
};

void TestNSItems::init()
{
    m_db.reset(new brvtest::DatabaseFixture);
    QVERIFY(m_db->isValid());
    // Library "Шкафы" with prototype 7 "Тумба" (W, H): one side panel of the library
    // material "Корпус", four hinges, two costing lines; order 5 with items 10 and 11.
    QVERIFY(m_db->exec({
        "DELETE FROM CurrentCalcType", "DELETE FROM CurrentFirmService",
        "INSERT INTO CurrentCalcType VALUES (1, 'С чертежами'), (2, 'Без чертежей'), (3, 'Только цена')",
        "INSERT INTO Units VALUES(2,'кв.м',0.01,NULL)", "INSERT INTO Units VALUES(4,'шт',1,NULL)",
        "INSERT INTO Catalogs (CatalogID, Sort, Name, PrototypeLibraryID) VALUES (3, 1, 'Шкафы', 1)",
        "INSERT INTO ProtoLib VALUES(1,1,'Шкафы','Шкафы','lib1/',0)",
        "INSERT INTO ProtoLibParam VALUES(1,1,1,'Корпус',0,1)",
        "INSERT INTO Proto VALUES(7,'Шкафы',1,'Тумба','','','place')",
        "INSERT INTO ProtoPar VALUES(1,7,1,'W','Ширина',1,600,0,0)",
        "INSERT INTO ProtoPar VALUES(2,7,2,'H','Высота',1,400,0,0)",
        "INSERT INTO Price(PriceID,ConstrID,MName,UnitsID,Articul,Price,Formula,ShpFlag) VALUES(100,1,'ЛДСП Белый',2,'L-1',"
        "250,'',1)",
        "INSERT INTO Price(PriceID,ConstrID,MName,UnitsID,Articul,Price,Formula) VALUES(300,2,'Петля',4,'P-1',35,'')",
        "INSERT INTO ProtoDet(ProtoID,SortD,DCh,DetName,PMatID,RMatID,XD,YD,ZD,SpD,KrCode,LKr,LBk,DCnt,XZ,YZ,ZZ,SpZ,ZCnt) "
        "VALUES(7,1,1,'Бок',1,'','W','H','18','0','','','','2','','','','0','')",
        "INSERT INTO ProtoFurn(ProtoID,SortD,FCh,PMatID,RMatID,UnID,FCount) VALUES(7,1,1,0,'300',4,'4')",
        "INSERT INTO ProtoCalc VALUES(1,7,'M','Материалы','Summat')",
        "INSERT INTO Customers(CustomID, CatalogID) VALUES(5, 3)",
        "INSERT INTO CustomerNSItems(CustomNSItemID,CustomID,ItemSort,ProtoID,ItemName,Cnt) VALUES(10,5,1,7,'Тумба',1), "
        "(11,5,2,7,'Тумба 2',1)",
        "INSERT INTO CustomerNSItemPars(CustomID,CustomNSItemID,ParID,ProtoID,Value) VALUES(5,10,1,7,600), (5,10,2,7,400)",
        "INSERT INTO CustomerNsPars(CustomNsParsID,CustomID,PLParID,PriceID) VALUES(1,5,1,100)",
    }));
}

void TestNSItems::cleanup()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_db.reset();
}

void TestNSItems::opensOnFirstItemAndOrderParameters()
{
    // Reached the way a user does: the order form's non-standard items page.
    FCustom form(QStringLiteral("5"), false);
    form.show();
    QTest::mouseClick(form.pageButtons.at(1), Qt::LeftButton);
    QVERIFY(form.FunctionElem->isVisible());
    // What the window shows is read once it is the modal window, and the window is closed
    // whatever it shows, so that a wrong state fails the checks below instead of hanging.
    struct Seen
    {
        QString title, key, calcType, firstParameter;
        int row = -1, group = -1, calcIndex = -1, rows = -1;
        bool groupChecked = false;
    };
    Seen seen;
    bool checked = false;
    QTimer look;
    look.setInterval(10);
    connect(&look, &QTimer::timeout, [&] {
        auto *window = qobject_cast<FCustomNSItemsFull *>(QApplication::activeModalWidget());
        if (!window || !window->isVisible())
            return;
        look.stop();
        seen.title = window->windowTitle();
        seen.row = window->ElemTable->currentIndex().row();
        seen.key = window->itemKey();
        seen.group = window->currentGroup;
        seen.groupChecked = window->groupButtons.at(0)->isChecked();
        seen.calcIndex = window->selectCalcType->currentIndex();
        seen.calcType = window->selectCalcType->currentText();
        seen.rows = window->tableModel->rowCount();
        seen.firstParameter = window->tableModel->data(window->tableModel->index(0, 3)).toString();
        checked = true;
        window->close();
    });
    look.start();
    QTest::mouseClick(form.FunctionElem, Qt::LeftButton);
    QVERIFY(checked);
    QCOMPARE(seen.title, QStringLiteral("Состав подробно"));
    QCOMPARE(seen.row, 0);
    QCOMPARE(seen.key, QStringLiteral("10"));
    QCOMPARE(seen.group, 1);
    QVERIFY(seen.groupChecked);
    QCOMPARE(seen.calcIndex, 1);
    QCOMPARE(seen.calcType, QStringLiteral("Без чертежей"));
    QCOMPARE(seen.rows, 1); // the order's "Корпус"
    QCOMPARE(seen.firstParameter, QStringLiteral("Корпус"));
}

void TestNSItems::groupLeftIsStoredBeforeTheNextLoads()
{
    FCustomNSItemsFull window(QStringLiteral("5"), 3);
    window.show();
    showGroup(window, 3);
    QCOMPARE(window.tableModel->rowCount(), 1);
    brvtest::typeInto(window.SomeTable, 0, 7, QStringLiteral("Полка"));
    QCOMPARE(window.tableModel->rowCount(), 2);
    QCOMPARE(window.pendingSql.size(), 1);
    showGroup(window, 5);
    QVERIFY(window.pendingSql.isEmpty());
    QCOMPARE(m_db->rows("SELECT CustomID, CustomNSItemID, DetName FROM CustomerNSItemDet"), QStringList{"5|10|Полка"});
    // Clicking the group shown again stores nothing and keeps it checked.
    showGroup(window, 5);
    QVERIFY(window.groupButtons.at(4)->isChecked());
    QVERIFY(!window.groupButtons.at(2)->isChecked());
}

void TestNSItems::itemChangeStoresUnderPreviousItem()
{
    FCustomNSItemsFull window(QStringLiteral("5"), 3);
    window.show();
    showGroup(window, 7);
    brvtest::typeInto(window.SomeTable, 0, 3, QStringLiteral("Клей"));
    window.ElemTable->setCurrentIndex(window.itemModel->index(1, 6));
    QCOMPARE(m_db->rows("SELECT CustomID, CustomNSItemID, MatName FROM CustomerNSItemSpec"), QStringList{"5|10|Клей"});
    QCOMPARE(window.tableModel->rowCount(), 1); // item 11 has no specification yet
}

// Escape closes the window as its close button does: the rows typed into the shown group
// are stored, not dropped with a hidden window.
void TestNSItems::escapeStoresTheShownGroup()
{
    FCustomNSItemsFull window(QStringLiteral("5"), 3);
    window.show();
    showGroup(window, 3);
    brvtest::typeInto(window.SomeTable, 0, 7, QStringLiteral("Полка"));
    QTest::keyClick(window.SomeTable, Qt::Key_Escape);
    QVERIFY(!window.isVisible());
    QCOMPARE(m_db->rows("SELECT CustomID, CustomNSItemID, DetName FROM CustomerNSItemDet"), QStringList{"5|10|Полка"});
}

void TestNSItems::specificationSums()
{
    QVERIFY(m_db->exec({"INSERT INTO CustomerNSItemSpec (CustomID, CustomNSItemID, MatName, Cnt, Price) VALUES "
                        "(5, 10, 'А', 2, 1.234), (5, 10, 'Б', 1, 2.004)"}));
    FCustomNSItemsFull window(QStringLiteral("5"), 3);
    window.show();
    showGroup(window, 7);
    QCOMPARE(window.tableModel->rowCount(), 3);
    const auto caption = [&](int row) { return window.tableDelegate->cellCaptions.value(window.tableModel->index(row, 8)); };
    QCOMPARE(caption(0), QStringLiteral("2.47"));
    QCOMPARE(caption(1), QStringLiteral("2.00"));
    QVERIFY(caption(2).isEmpty()); // the empty row shows none
}

// The size types' "Наименование" is a column of the window alone, never stored; the name
// a size type keeps is the one typed under "...".
void TestNSItems::sizeTypeNameIsNotStored()
{
    FCustomNSItemsFull window(QStringLiteral("5"), 3);
    window.show();
    showGroup(window, 4);
    brvtest::typeInto(window.SomeTable, 0, 7, QStringLiteral("Цоколь"));
    brvtest::typeInto(window.SomeTable, 0, 8, QStringLiteral("Планка"));
    showGroup(window, 3);
    QCOMPARE(m_db->rows("SELECT CustomNSItemID, DetName FROM CustomerNSItemTDet"), QStringList{"10|Планка"});
    QCOMPARE(m_db->rows("SELECT count(*) FROM CustomerNSItemTDet WHERE DetName = 'Цоколь'"), QStringList{"0"});
}

void TestNSItems::calculationReachesCutting()
{
    FCustomNSItemsFull window(QStringLiteral("5"), 3);
    window.show();
    showGroup(window, 5);
    // Only the first item is calculated.
    window.itemModel->setData(window.itemModel->index(1, 4), 0);
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    QTest::mouseClick(window.runCalc, Qt::LeftButton);
    QCOMPARE(m_db->rows("SELECT DetName, XD, YD, DCnt, PriceID FROM CustomerNSItemDet WHERE CustomNSItemID = 10"),
             QStringList{"Бок|600|400|2|100"});
    QCOMPARE(m_db->value("SELECT COUNT(*) FROM CustomerNSItemDet WHERE CustomNSItemID = 11"), QStringLiteral("0"));
    QVERIFY(m_db->value("SELECT Price FROM CustomerNSItems WHERE CustomNSItemID = 10").toDouble() > 0);
    // The group shown is loaded again with the calculated fittings of the first item.
    QCOMPARE(window.itemKey(), QStringLiteral("10"));
    QCOMPARE(window.currentGroup, 5);
    QCOMPARE(window.tableModel->rowCount(), 2);
    QCOMPARE(window.itemModel->data(window.itemModel->index(0, 10)).toDouble(),
             m_db->value("SELECT Price FROM CustomerNSItems WHERE CustomNSItemID = 10").toDouble());
    // The cutting hand-over lists the calculated panels' material and gives the cutting
    // program's input the panels.
    FCustomCut cutting(QStringLiteral("5"));
    QVERIFY(cutting.materialsFound);
    QCOMPARE(cutting.materialNames, QStringList{"ЛДСП Белый"});
    // They go as the material of the same name in the cutting program's library, the second.
    QVERIFY(brvtest::SqliteFixture::create(m_db->env().path(QStringLiteral("Cutting.db")),
                                           {"CREATE TABLE Materials(Nmb INTEGER PRIMARY KEY,Name TEXT,Cutwidth INTEGER,"
                                            "Color TEXT,Texture TEXT,Cache BLOB)",
                                            "INSERT INTO Materials (Nmb, Name) VALUES (1, 'ДВП 3,2 мм Белый'), "
                                            "(2, 'ЛДСП Белый')"}));
    QVERIFY(brv::exportCuttingParts(QStringLiteral("5"), QStringLiteral("ЛДСП Белый")));
    QCOMPARE(brvtest::SqliteFixture::rowTexts(m_db->env().path(QStringLiteral("Cutting.db")),
                                              QStringLiteral("SELECT Material, X, Y, Cnt, Description FROM Parts")),
             QStringList{"1|600|400|2|Бок"});
}

void TestNSItems::handAddedItemIsCalculated_data()
{
    QTest::addColumn<QString>("costing");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<double>("price");
    QTest::newRow("the item's parameters") << "W*H/1000" << QStringList{"Расчет успешно закончен."} << 240.0;
    QTest::newRow("an unknown variable")
        << "W*Q"
        << QStringList{"Ошибка в формуле расчета калькуляции:\n\nФормула: W*Q\n\nОписание ошибки:\nНеизвестная "
                       "переменная: Q.\n\nПродолжить расчет?",
                       "Расчет закончен, но цена не получена:\n«Пенал 400»"}
        << 0.0;
}

void TestNSItems::handAddedItemIsCalculated()
{
    // A user adds an item by hand on the order form: a prototype, a name and a count.
    QFETCH(QString, costing);
    QFETCH(QStringList, texts);
    QFETCH(double, price);
    QVERIFY(m_db->exec({"DELETE FROM ProtoCalc",
                        QStringLiteral("INSERT INTO ProtoCalc VALUES(1,7,'M','Стоимость','%1')").arg(costing),
                        "UPDATE CustomerNSItems SET Price = 5 WHERE CustomNSItemID = 11"}));
    FCustom form(QStringLiteral("5"), false);
    form.show();
    QTest::mouseClick(form.pageButtons.at(1), Qt::LeftButton);
    QCOMPARE(form.tableSf1->model()->rowCount(), 3);
    brvtest::chooseInCell(form.tableSf1, 2, 3, QStringLiteral("Тумба"));
    brvtest::typeInto(form.tableSf1, 2, 4, QStringLiteral("Пенал 400"));
    brvtest::typeInto(form.tableSf1, 2, 7, QStringLiteral("2"));
    // "Состав подробно": the new item's parameters are there to be filled.
    QStringList parameters;
    QTimer look;
    look.setInterval(10);
    connect(&look, &QTimer::timeout, [&] {
        auto *window = qobject_cast<FCustomNSItemsFull *>(QApplication::activeModalWidget());
        if (!window || !window->isVisible())
            return;
        look.stop();
        window->ElemTable->setCurrentIndex(window->itemModel->index(itemRow(*window, QStringLiteral("12")), 6));
        QTest::mouseClick(window->groupButtons.at(1), Qt::LeftButton);
        for (int row = 0; row < window->tableModel->rowCount(); ++row) {
            parameters << window->tableModel->data(window->tableModel->index(row, 3)).toString() + QLatin1Char('=')
                              + window->tableModel->data(window->tableModel->index(row, 4)).toString();
        }
        window->close();
    });
    look.start();
    QTest::mouseClick(form.FunctionElem, Qt::LeftButton);
    QCOMPARE(parameters, (QStringList{"Ширина=600", "Высота=400"}));
    const QString item = m_db->value("SELECT CustomNSItemID FROM CustomerNSItems WHERE ItemName = 'Пенал 400'");
    QCOMPARE(item, QStringLiteral("12"));
    QCOMPARE(m_db->rows("SELECT CustomID, ParID, ProtoID, Value FROM CustomerNSItemPars WHERE CustomNSItemID = 12 ORDER BY ParID"),
             (QStringList{"5|1|7|600", "5|2|7|400"}));

    // "Запуск расчета" for the new item alone.
    FCustomNSItemsFull window(QStringLiteral("5"), 3);
    window.show();
    QTest::mouseClick(window.unselectAll, Qt::LeftButton);
    window.itemModel->setData(window.itemModel->index(itemRow(window, item), 4), 1);
    DialogAnswerer answers;
    if (texts.size() > 1)
        answers.buttonText(QStringLiteral("Да")); // go on past the formula's error
    answers.always(QMessageBox::Ok);
    QTest::mouseClick(window.runCalc, Qt::LeftButton);
    QCOMPARE(answers.texts(), texts);
    QCOMPARE(m_db->value("SELECT Price FROM CustomerNSItems WHERE CustomNSItemID = 12").toDouble(), price);
    QCOMPARE(m_db->value("SELECT Price FROM CustomerNSItems WHERE CustomNSItemID = 11").toDouble(), 5.0);
}

void TestNSItems::noDrawingMacro()
{
    FCustomNSItemsFull window(QStringLiteral("5"), 3);
    window.show();
    showGroup(window, 6);
    QVERIFY(window.someWork->isVisible());
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    QTest::mouseClick(window.someWork, Qt::LeftButton);
    QCOMPARE(answers.titles(), QStringList{"Нет макроса расчета"});
    QCOMPARE(answers.texts(), QStringList{"Для выбранного элемента отсутствует макрос расчета."});
    QVERIFY(QDir(QDir::tempPath()).entryList({"brv-editor-*"}).isEmpty());
}

void TestNSItems::editorRunHandOver()
{
    QVERIFY(m_db->exec({"UPDATE Proto SET ProtoDMacro = 'draw' WHERE ProtoID = 7",
                        "INSERT INTO CustomerNSItemUserAttrib (CustomID, CustomNSItemID, AtrName, AtrValue) VALUES "
                        "(5, 10, 'Ручка', 2)",
                        "INSERT INTO CustomerNSItemPars(CustomID,CustomNSItemID,ParID,ProtoID,Value) VALUES(5,11,1,7,900)"}));
    // An editor that records its argument, waits until the test lets it end, and then keeps
    // what it finds in its run's folder: two windows' editors run at the same time.
    QVERIFY(m_db->env().writeProgram(
        QStringLiteral("Brelvik"),
        "#!/bin/sh\nhere=\"$(dirname \"$0\")\"\nrun=\"$(dirname \"$1\")\"\nid=$(basename \"$run\")\n"
        "stat -c %a \"$run\" > \"$here/$id.mode\"\necho \"$1\" > \"$here/$id.args\"\n"
        "while [ ! -e \"$here/finish\" ]; do sleep 0.05; done\ncp -R \"$run\" \"$here/$id.seen\"\n"));
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    FCustomNSItemsFull first(QStringLiteral("5"), 3);
    FCustomNSItemsFull second(QStringLiteral("5"), 3);
    const QMap<QString, FCustomNSItemsFull *> windows{{QStringLiteral("10"), &first}, {QStringLiteral("11"), &second}};
    for (auto it = windows.cbegin(); it != windows.cend(); ++it) {
        FCustomNSItemsFull &window = *it.value();
        window.show();
        window.ElemTable->setCurrentIndex(window.itemModel->index(itemRow(window, it.key()), 1));
        showGroup(window, 6);
        QTest::mouseClick(window.someWork, Qt::LeftButton);
    }
    const QDir here(m_db->env().path(QString()));
    QTRY_COMPARE_WITH_TIMEOUT(here.entryList({"brv-editor-*.args"}).size(), 2, brvtest::kPatienceMs);
    QVERIFY(QFile(m_db->env().path("finish")).open(QIODevice::WriteOnly));
    // An editor's process object goes once its editor has ended.
    for (FCustomNSItemsFull *window : {&first, &second})
        QTRY_VERIFY_WITH_TIMEOUT(window->findChildren<QProcess *>().isEmpty(), brvtest::kPatienceMs);
    const QMap<QString, QStringList> expected{
        {QStringLiteral("10"), {"DrwEdit|1", "H|400", "ProtoPath|" + brv::protoPath() + "lib1/", "SVGPath|" + brv::custPrjPath() + "P10_",
                                "W|600", "Ручка|2"}},
        {QStringLiteral("11"), {"DrwEdit|1", "ProtoPath|" + brv::protoPath() + "lib1/", "SVGPath|" + brv::custPrjPath() + "P11_", "W|900"}}};
    // Each editor found its own item's macro and constants, in a private folder of its own.
    QMap<QString, QStringList> seen;
    for (const QString &args : here.entryList({"brv-editor-*.args"})) {
        const QString id = args.chopped(5);
        QFile argument(here.filePath(args));
        QVERIFY(argument.open(QIODevice::ReadOnly));
        const QString run = QDir::tempPath() + "/" + id;
        QCOMPARE(QString::fromUtf8(argument.readAll()).trimmed(), run + "/tmp.smac");
        QFile mode(here.filePath(id + ".mode"));
        QVERIFY(mode.open(QIODevice::ReadOnly));
        QCOMPARE(mode.readAll().trimmed(), QByteArray("700"));
        const QString db = here.filePath(id + ".seen/tmp.db");
        const QString item = brvtest::SqliteFixture::rowTexts(db, "SELECT DISTINCT VARSETID FROM TempConstants").value(0);
        seen[item] = brvtest::SqliteFixture::rowTexts(db, "SELECT VARNAME, VARVALUE FROM TempConstants ORDER BY VARNAME");
        QFile macro(here.filePath(id + ".seen/tmp.smac"));
        QVERIFY(macro.open(QIODevice::ReadOnly));
        QCOMPARE(macro.readAll(), QByteArray("\xEF\xBB\xBF") + QStringLiteral("newdoc(); LoadConstants('%1',%2); macro('%3'); ")
                                                          .arg(run + "/tmp.db", item, brv::protoPath() + "lib1/draw.smac")
                                                          .toUtf8());
        // The run's folder went with its editor.
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(run), brvtest::kPatienceMs);
    }
    QCOMPARE(seen, expected);
    QCOMPARE(answers.count(), 0);
}

void TestNSItems::itemEditsKeptAcrossEditorRun()
{
    QVERIFY(m_db->exec({"UPDATE Proto SET ProtoDMacro = 'draw' WHERE ProtoID = 7"}));
    QVERIFY(m_db->env().writeProgram(QStringLiteral("Brelvik"), "#!/bin/sh\nexit 0\n"));
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    {
        FCustomNSItemsFull window(QStringLiteral("5"), 3);
        window.show();
        showGroup(window, 6);
        // The first item's count, and its number, which puts it after the second item.
        brvtest::typeInto(window.ElemTable, 0, 9, QStringLiteral("2"));
        brvtest::typeInto(window.ElemTable, 0, 3, QStringLiteral("5"));
        window.itemModel->setData(window.itemModel->index(1, 4), 0); // the second item unticked
        window.ElemTable->setCurrentIndex(window.itemModel->index(0, 9));
        QTest::mouseClick(window.someWork, Qt::LeftButton);
        QCOMPARE(m_db->rows("SELECT CustomNSItemID, ItemSort, Cnt FROM CustomerNSItems ORDER BY CustomNSItemID"),
                 (QStringList{"10|5|2", "11|2|1"}));
        // The list shows what was stored, in its new order, with the same item current.
        QCOMPARE(brvtest::columnTexts(window.ElemTable, 0), (QStringList{"11", "10"}));
        QCOMPARE(window.itemKey(), QStringLiteral("10"));
        QCOMPARE(brvtest::cellText(window.ElemTable, 1, 9), QStringLiteral("2"));
        QCOMPARE(brvtest::columnTexts(window.ElemTable, 4), (QStringList{"0", "1"}));
        QCOMPARE(window.findChildren<QProcess *>().size(), 1);
        // The editor's process object (and its run's folder) goes once the editor has ended.
        QTRY_VERIFY_WITH_TIMEOUT(window.findChildren<QProcess *>().isEmpty(), brvtest::kPatienceMs);
        brvtest::typeInto(window.ElemTable, 1, 10, QStringLiteral("150"));
        window.close();
    }
    QCOMPARE(m_db->rows("SELECT CustomNSItemID, Cnt, Price FROM CustomerNSItems ORDER BY CustomNSItemID"),
             (QStringList{"10|2|150", "11|1|"}));
    QCOMPARE(answers.count(), 0);
}

namespace {

// One of the two windows that show an item's tables, driven through its group buttons.
struct ItemTablesWindow
{
    QDialog *dialog = nullptr;
    QTableView *view = nullptr;
    QList<QPushButton *> groups;

    MyModel *model() const { return static_cast<MyModel *>(view->model()); }
    UniversalDelegate *delegate() const { return qobject_cast<UniversalDelegate *>(view->itemDelegate()); }
    void show(int group) const { QTest::mouseClick(groups.at(group - 1), Qt::LeftButton); }
};

QString alignmentName(const MyModel *model, int column)
{
    const int alignment = model->data(model->index(0, column), Qt::TextAlignmentRole).toInt();
    if (alignment & Qt::AlignHCenter)
        return QStringLiteral("centre");
    return alignment & Qt::AlignRight ? QStringLiteral("right") : QStringLiteral("left");
}

// Each shown column as "column caption editable kind alignment"; the kind is the column's
// editor kind, or "cells" where the cells have kinds of their own.
QStringList shownColumns(const ItemTablesWindow &window)
{
    MyModel *model = window.model();
    UniversalDelegate *delegate = window.delegate();
    QStringList columns;
    for (int c = 0; c < model->columnCount(); ++c) {
        if (window.view->isColumnHidden(c))
            continue;
        bool cells = false;
        for (int row = 0; row < model->rowCount(); ++row)
            cells = cells || delegate->cellKinds.contains(model->index(row, c));
        const QString kind = cells ? QStringLiteral("cells")
                                   : QString::number(int(delegate->columnKinds.value(c, EditorKind::Text)));
        columns << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(c)
                       .arg(model->headerData(c, Qt::Horizontal).toString())
                       .arg(model->editableColumns.contains(c) ? "edit" : "fixed")
                       .arg(kind)
                       .arg(alignmentName(model, c));
    }
    return columns;
}

// The shown columns that do not keep a row: for each, a new row is typed into the anchor
// column, the column is given a text, and the anchor is cleared again; the row goes when the
// column does not count as content.
QList<int> emptyRowColumns(const ItemTablesWindow &window, int anchor)
{
    MyModel *model = window.model();
    QList<int> ignored;
    for (int c = 3; c < model->columnCount(); ++c) {
        if (c == anchor || window.view->isColumnHidden(c))
            continue;
        const int rows = model->rowCount();
        const int row = rows - 1;
        brvtest::typeInto(window.view, row, anchor, QStringLiteral("1"));
        if (model->rowCount() != rows + 1)
            return {-1}; // the trailing row took no new row
        model->setData(model->index(row, c), QStringLiteral("1"), Qt::EditRole);
        brvtest::typeInto(window.view, row, anchor, QString());
        if (model->rowCount() == rows)
            ignored << c;
    }
    return ignored;
}

QStringList partsColumns(const QString &countKind)
{
    return {"3 № edit 7 left",         "4 Oтобр. edit 1 centre",   "5 Пар.материал edit 3 left", "6 Материал(ID) edit 9 left",
            "7 Наименование edit 0 left", "8 Xд edit 6 left",       "9 Yд edit 6 left",           "10 Zд edit 6 left",
            "11 НШд edit 3 left",      "12 К.кр edit 3 left",      "13 Дл.кр. edit 6 left",      "14 Дл.б.кр. edit 6 left",
            "15 Кол.д. edit " + countKind + " left", "16 Xз edit 6 left", "17 Yз edit 6 left",       "18 Zз edit 6 left",
            "19 НШз edit 3 left",      "20 Кол.з edit 7 left"};
}

} // namespace

void TestNSItems::itemTablesFollowTheirWindow_data()
{
    QTest::addColumn<bool>("test");
    QTest::addColumn<int>("group");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<bool>("trailing");
    QTest::addColumn<int>("anchor"); // a column that counts as a row's content; 0: rows are not added
    QTest::addColumn<QList<int>>("emptyRow");

    const QStringList sizeTypes{"3 № edit 7 left",     "4 Oтобр. edit 1 centre", "5 Пар.материал edit 3 left",
                                "6 Материал(ID) edit 9 left", "7 Наименование edit 0 left", "8 ... edit 0 left",
                                "9 Xд edit 0 left",    "10 Yд edit 0 left",      "11 Zд edit 0 left",
                                "12 Кол. edit 6 left"};
    const QStringList fittings{"3 № edit 7 left",           "4 Oтобр. edit 1 centre", "5 Пар.материал edit 3 left",
                               "6 Материал(ID) edit 9 left", "7 Ед.изм. edit 3 left",  "8 Кол. edit 6 left"};
    const QStringList specification{"3 Материал edit 0 left", "4 Артикул edit 0 left",     "5 Ед.изм. edit 3 left",
                                    "6 Колич. edit 6 left",   "7 Цена (у.е.) edit 4 left", "8 Сумма (у.е.) edit 10 left"};
    for (const bool test : {true, false}) {
        const char *window = test ? "prototype test" : "order items";
        const QString centredInTest = test ? QStringLiteral("centre") : QStringLiteral("left");
        QTest::addRow("%s: order parameters", window)
            << test << 1 << QStringList{"3 Параметр fixed 0 left", "4 Значение edit cells left"} << false << 0
            << QList<int>{};
        QTest::addRow("%s: item parameters", window)
            << test << 2 << QStringList{"3 Параметр fixed 0 left", "4 Значение edit cells " + centredInTest} << false << 0
            << QList<int>{};
        QTest::addRow("%s: parts", window) << test << 3 << partsColumns(test ? "6" : "7") << true << 3 << QList<int>{4};
        QTest::addRow("%s: size types", window)
            << test << 4 << sizeTypes << true << 3 << QList<int>{4, 8, 9, 10, 11, 12};
        QTest::addRow("%s: fittings", window)
            << test << 5 << fittings << true << 3 << (test ? QList<int>{4, 7} : QList<int>{4, 7, 8});
        QTest::addRow("%s: drawings", window)
            << test << 6 << QStringList{"3 № edit 7 " + centredInTest, "4 Имя чертежа edit 0 " + centredInTest} << true
            << 3 << QList<int>{};
        QTest::addRow("%s: specification", window)
            << test << 7 << specification << true << 6 << (test ? QList<int>{} : QList<int>{3, 4, 5});
        QTest::addRow("%s: costing", window)
            << test << 8 << QStringList{"4 Статья edit 0 " + centredInTest, "5 Сумма (у.е.) edit 4 left"} << test << 0
            << QList<int>{};
    }
}

// Each window shows the item's tables as its users need them, column by column, and keeps
// or removes a cleared row by its own rule.
void TestNSItems::itemTablesFollowTheirWindow()
{
    QFETCH(bool, test);
    QFETCH(int, group);
    QFETCH(QStringList, columns);
    QFETCH(bool, trailing);
    QFETCH(int, anchor);
    QFETCH(QList<int>, emptyRow);
    // One stored row in every table of item 10 and of the test item, parameters of each type.
    QVERIFY(m_db->exec({
        "INSERT INTO ProtoPar VALUES(3,7,3,'M','Материал двери',4,0,0,0)",
        "INSERT INTO ProtoPar VALUES(4,7,4,'Y','Да или нет',3,0,0,0)",
        "INSERT INTO ProtoPar VALUES(5,7,5,'K','Вид',5,0,0,0)",
        "INSERT INTO ProtoParSubst(ParID,SubstSort,Value,TValue) VALUES(3,1,1,'Белый'), (5,1,2,'Второй')",
        "INSERT INTO CustomerNSItemPars(CustomID,CustomNSItemID,ParID,ProtoID,Value) VALUES(5,10,3,7,1), (5,10,4,7,0), "
        "(5,10,5,7,2), (0,0,1,7,600), (0,0,2,7,400), (0,0,3,7,1), (0,0,4,7,0), (0,0,5,7,2)",
        "INSERT INTO CustomerNsPars(CustomNsParsID,CustomID,PLParID,PriceID) VALUES(2,0,1,100)",
        "INSERT INTO CustomerNSItemCalc(CustomID,CustomNSItemID,CalcID,CalcName,Sm) VALUES(5,10,1,'Материалы',100), "
        "(0,0,1,'Материалы',50)",
    }));
    QScopedPointer<FCustomNSItemsFull> order;
    QScopedPointer<FTestProto> prototypeTest;
    ItemTablesWindow window;
    if (test) {
        prototypeTest.reset(new FTestProto(7));
        window.dialog = prototypeTest.data();
        window.view = prototypeTest->SomeTable;
        window.groups = {prototypeTest->Sw1, prototypeTest->Sw2, prototypeTest->Sw3, prototypeTest->Sw4,
                         prototypeTest->Sw5, prototypeTest->Sw6, prototypeTest->Sw7, prototypeTest->Sw8};
    } else {
        order.reset(new FCustomNSItemsFull(QStringLiteral("5"), 3));
        window.dialog = order.data();
        window.view = order->SomeTable;
        window.groups = order->groupButtons;
    }
    window.dialog->show();
    window.show(group == 1 ? 2 : 1);
    window.show(group);
    QCOMPARE(shownColumns(window), columns);

    MyModel *model = window.model();
    const QString itemKey = test ? QStringLiteral("0") : QStringLiteral("10");
    const QString table = brv::itemTable(test ? brv::ItemWindow::PrototypeTest : brv::ItemWindow::OrderItems, group).table;
    const QString ownerColumn = group == 1 ? QStringLiteral("CustomID") : QStringLiteral("CustomNSItemID");
    const int stored = m_db->rows(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = %3")
                                      .arg(table, ownerColumn, group == 1 ? (test ? "0" : "5") : itemKey))
                           .size();
    QCOMPARE(model->rowCount(), stored + (trailing ? 1 : 0));

    if (group == 2) {
        // By the parameter's type: 1 real, 2 integer, 3 yes/no, 4 its list; another type
        // offers the list stored under it in the test and is plain text in an order.
        QStringList kinds;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex cell = model->index(row, 4);
            kinds << (window.delegate()->cellKinds.contains(cell)
                          ? QString::number(int(window.delegate()->cellKinds.value(cell)))
                          : QStringLiteral("-"));
        }
        QCOMPARE(kinds, (QStringList{"6", "6", "3", "1", test ? "3" : "-"}));
    }
    if (group == 3) {
        // A part names its material through the parameters of its prototype's library.
        QStringList names;
        for (const IdName &item : window.delegate()->columnItems.value(5))
            names << item.name;
        QVERIFY(names.contains(QStringLiteral("Корпус")));
    }
    if (anchor != 0) {
        QCOMPARE(emptyRowColumns(window, anchor), emptyRow);
        // Enter after an edit that removed a row ends the edit, not the window.
        QVERIFY(window.dialog->isVisible());
    }
    if (group == 3 && test) {
        // A part count may be a fraction in the test, as a formula may give it.
        const int row = model->rowCount() - 1;
        brvtest::typeInto(window.view, row, 7, QStringLiteral("Полка"));
        brvtest::typeInto(window.view, row, 15, QStringLiteral("2.5"));
        window.show(1);
        QCOMPARE(m_db->rows(QStringLiteral("SELECT DCnt FROM CustomerNSItemDet WHERE CustomNSItemID = %1 AND DetName = "
                                           "'Полка'")
                                .arg(itemKey)),
                 QStringList{"2.5"});
    }
    if (group == 8) {
        // Costing lines are edited, never added: the test's empty last line is not stored.
        brvtest::typeInto(window.view, 0, 4, QStringLiteral("Работа"));
        if (trailing)
            brvtest::typeInto(window.view, 1, 4, QStringLiteral("Лишняя"));
        QCOMPARE(model->rowCount(), stored + (trailing ? 1 : 0));
        window.show(1);
        QCOMPARE(m_db->rows(QStringLiteral("SELECT CalcName FROM CustomerNSItemCalc WHERE CustomNSItemID = %1").arg(itemKey)),
                 QStringList{"Работа"});
    }
}

QTEST_MAIN(TestNSItems)
#include "tst_nsitems.moc"
