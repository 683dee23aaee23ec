// Every guide form refuses to delete a row that rows of other guides, of prototypes or of
// orders still name, and never hands out the key of a deleted row that old rows still name.
#include "database/data/keyreferences.h"
#include "database/data/program.h"
#include "database/prices/fcoversguide.h"
#include "database/prices/flongsprof.h"
#include "database/prices/fprice.h"
#include "database/prices/ftxprice.h"
#include "database/prices/guideeditors.h"
#include "tests/support/databasefixture.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/tablesteps.h"

#include <QAction>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include <functional>

using brvtest::DialogAnswerer;

namespace {

// One guide as its form shows it: the form, the table and view of the guide rows, the
// delete action, the rows the guide needs and the name its row 0 shows.
struct Guide
{
    QString form;
    QString table;
    QString key;
    QStringList rows;
    QString name;
};

const QList<Guide> &guides()
{
    static const QList<Guide> list{
        {"FMatTypes", "Materials", "5", {"INSERT INTO Materials VALUES (5, 'МДФ')"}, "МДФ"},
        {"FUnits", "Units", "5", {"INSERT INTO Units VALUES (5, 'кг', 0, '')"}, "кг"},
        {"FCoverTypes", "ProcessingTypes", "5", {"INSERT INTO ProcessingTypes VALUES (5, 'Кромка', 1, 0)"}, "Кромка"},
        {"FTexnics", "Texnics", "5", {"INSERT INTO Texnics VALUES (5, 'Мойки', 1, 0)"}, "Мойки"},
        {"FLongs", "Longs", "5", {"INSERT INTO Longs (LongID, LongsName, SortLong) VALUES (5, 'Плинтус', 1)"}, "Плинтус"},
        {"FCoversGuide", "ProcessingBase", "5",
         {"INSERT INTO ProcessingTypes VALUES (1, 'Кромка', 1, 0)",
          "INSERT INTO ProcessingBase (ProcessingBaseID, ProcessingTypeID, Name) VALUES (5, 1, 'К1')"},
         "К1"},
        {"FPrice", "Price", "5",
         {"INSERT INTO Price (PriceID, ConstrID, MatID, MName, UnitsID, Price) VALUES (5, 1, 1, 'МДФ дуб', 1, 10)"},
         "МДФ дуб"},
        {"FPrice", "PriceTr", "7",
         {"INSERT INTO Price (PriceID, ConstrID, MatID, MName, UnitsID, Price) VALUES (5, 1, 1, 'МДФ дуб', 1, 10)",
          "INSERT INTO PriceTr VALUES (7, 5, 2750, 1830, 16, 20)"},
         "2750"},
        {"FTxPrice", "TxPrice", "5", {"INSERT INTO TxPrice VALUES (5, 1, 'Мойка', '', 'M', 120, 0)"}, "Мойка"},
        {"FLongsProf", "LongsPrice", "7",
         {"INSERT INTO Price (PriceID, ConstrID, MatID, MName, UnitsID, Price) VALUES (5, 1, 1, 'МДФ дуб', 1, 10)",
          "INSERT INTO LongsProf (LongsProfID, ProfName) VALUES (3, 'П1')",
          "INSERT INTO LongsPrice VALUES (7, 3, 5, 1, 2.5, 1)"},
         "МДФ дуб"},
    };
    return list;
}

// The open form of a guide with the view and delete action of the guide's table.
struct OpenGuide
{
    QScopedPointer<QDialog> dialog;
    QTableView *view = nullptr;
    QAction *deleteAction = nullptr;
};

void open(const Guide &guide, OpenGuide &open)
{
    if (guide.form == QLatin1String("FPrice")) {
        auto *form = new brv::FPrice;
        open.dialog.reset(form);
        form->show();
        if (guide.table == QLatin1String("PriceTr")) {
            // The sizes of the current price.
            form->Price->setCurrentIndex(form->Price->model()->index(0, 0));
            open.view = form->PriceTr;
            open.deleteAction = form->deletePriceTrAction;
        } else {
            open.view = form->Price;
            open.deleteAction = form->deletePriceAction;
        }
        return;
    }
    if (guide.form == QLatin1String("FTxPrice")) {
        auto *form = new brv::FTxPrice;
        open.dialog.reset(form);
        form->show();
        open.view = form->TxPrice;
        open.deleteAction = form->deletePriceAction;
        return;
    }
    if (guide.form == QLatin1String("FLongsProf")) {
        // The prices of the current profile.
        auto *form = new brv::FLongsProf;
        open.dialog.reset(form);
        form->show();
        form->LongsProf->setCurrentIndex(form->LongsProf->model()->index(0, 2));
        open.view = form->LongsPrice;
        open.deleteAction = form->deletePriceAction;
        return;
    }
    if (guide.form == QLatin1String("FCoversGuide")) {
        auto *form = new brv::FCoversGuide;
        open.dialog.reset(form);
        form->show();
        open.view = form->CoverBase;
        open.deleteAction = form->deleteBaseItemAction;
        return;
    }
    brv::GuideTableDialog *form = nullptr;
    if (guide.form == QLatin1String("FMatTypes"))
        form = new brv::FMatTypes;
    else if (guide.form == QLatin1String("FUnits"))
        form = new brv::FUnits;
    else if (guide.form == QLatin1String("FCoverTypes"))
        form = new brv::FCoverTypes;
    else if (guide.form == QLatin1String("FTexnics"))
        form = new brv::FTexnics;
    else
        form = new brv::FLongs;
    open.dialog.reset(form);
    form->show();
    open.view = form->tableView();
    open.deleteAction = form->deleteAction();
}

void clickClose(QDialog *dialog)
{
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("Close")), Qt::LeftButton);
}

} // namespace

class TestGuideDeletion : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { brv::setCurrentProgram(brv::Program::Database); }
    void init();
    void cleanup();
    void referencedRowIsNotDeleted_data();
    void referencedRowIsNotDeleted();
    void unreferencedRowIsDeleted_data();
    void unreferencedRowIsDeleted();
    void deletedPriceKeyIsNotHandedOutAgain();

private:
    QScopedPointer<brvtest::DatabaseFixture> m_db;
};

void TestGuideDeletion::init()
{
    m_db.reset(new brvtest::DatabaseFixture);
    QVERIFY(m_db->isValid());
}

void TestGuideDeletion::cleanup()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_db.reset();
}

void TestGuideDeletion::referencedRowIsNotDeleted_data()
{
    QTest::addColumn<int>("guide");
    QTest::addColumn<QString>("referringTable");
    QTest::addColumn<QString>("referringColumn");
    QTest::addColumn<QString>("description");
    for (int g = 0; g < guides().size(); ++g) {
        const Guide &guide = guides().at(g);
        const QList<brv::KeyReference> references = brv::keyReferences(guide.table);
        QVERIFY2(!references.isEmpty(), qPrintable(guide.table));
        for (const brv::KeyReference &ref : references) {
            QTest::addRow("%s: %s.%s", qPrintable(guide.table), qPrintable(ref.table), qPrintable(ref.column))
                << g << ref.table << ref.column << ref.description;
        }
    }
}

void TestGuideDeletion::referencedRowIsNotDeleted()
{
    QFETCH(int, guide);
    QFETCH(QString, referringTable);
    QFETCH(QString, referringColumn);
    QFETCH(QString, description);
    const Guide &g = guides().at(guide);
    QVERIFY(m_db->exec(g.rows));
    QVERIFY(m_db->exec({QStringLiteral("INSERT INTO %1 (%2) VALUES ('%3')").arg(referringTable, referringColumn, g.key)}));

    DialogAnswerer answers;
    answers.button(QMessageBox::Ok);
    OpenGuide form;
    open(g, form);
    QCOMPARE(form.view->model()->rowCount(), 2);
    brvtest::selectRows(form.view, {0});
    form.deleteAction->trigger();
    QCOMPARE(answers.titles(), QStringList{QStringLiteral("Удаление невозможно")});
    QCOMPARE(answers.texts().value(0), QStringLiteral("Эти записи используются и не могут быть удалены:\n«%1» (%2)")
                                           .arg(g.name, description));
    QCOMPARE(form.view->model()->rowCount(), 2);

    clickClose(form.dialog.data());
    QCOMPARE(answers.count(), 1);
    QCOMPARE(m_db->value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %1.rowid = %2").arg(g.table, g.key)),
             QStringLiteral("1"));
}

void TestGuideDeletion::unreferencedRowIsDeleted_data()
{
    QTest::addColumn<int>("guide");
    for (int g = 0; g < guides().size(); ++g)
        QTest::addRow("%s", qPrintable(guides().at(g).table)) << g;
}

void TestGuideDeletion::unreferencedRowIsDeleted()
{
    QFETCH(int, guide);
    const Guide &g = guides().at(guide);
    QVERIFY(m_db->exec(g.rows));
    DialogAnswerer answers;
    answers.button(QMessageBox::Yes).always(QMessageBox::Save);
    OpenGuide form;
    open(g, form);
    brvtest::selectRows(form.view, {0});
    form.deleteAction->trigger();
    QCOMPARE(answers.titles(), QStringList{QStringLiteral("Подтверждение")});
    QCOMPARE(form.view->model()->rowCount(), 1);
    clickClose(form.dialog.data());
    QCOMPARE(m_db->value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %1.rowid = %2").arg(g.table, g.key)),
             QStringLiteral("0"));
}

void TestGuideDeletion::deletedPriceKeyIsNotHandedOutAgain()
{
    // Price 3 was deleted once while an order's parameters and an item's parts still named it.
    QVERIFY(m_db->exec({"INSERT INTO Price (PriceID, ConstrID, MatID, MName, UnitsID, Price) VALUES (2, 1, 1, 'ДСП', 1, 5)",
                        "INSERT INTO CustomerNsPars (CustomID, PLParID, PriceID) VALUES (1, 1, 3)",
                        "INSERT INTO CustomerNSItemDet (CustomID, CustomNSItemID, PriceID) VALUES (1, 1, 3)"}));
    DialogAnswerer answers;
    {
        brv::FPrice form;
        form.show();
        brvtest::typeInto(form.Price, 1, 3, QStringLiteral("Стекло матовое"));
        clickClose(&form);
    }
    QCOMPARE(m_db->value(QStringLiteral("SELECT PriceID FROM Price WHERE MName = 'Стекло матовое'")), QStringLiteral("4"));
    QCOMPARE(answers.count(), 0);
}

QTEST_MAIN(TestGuideDeletion)
#include "tst_guidedeletion.moc"
