/*
 * Tests the firm dialog page by page: requisites with logo and salons, delivery, lifting and
 * installation. A test fills the databases by SQL where it needs to, opens FFirms on a page
 * number, edits fields and tables as a user would, and compares the stored rows with the expected
 * ones. The databases are new for each test, and cleanup() lets go of widgets before them. Message
 * boxes and file dialogs are answered by a DialogAnswerer set up before the click; the export that
 * depends on a name filter uses answerFileDialog() instead.
 */
#include "database/app/ffirms.h"
#include "tests/support/patience.h"
#include "database/app/firmpages.h"
#include "tablekit/numberfields.h"
#include "database/app/referencetable.h"
#include "database/reports/dogovor.h"
#include "programdatabases.h"
#include "tablekit/mymodel.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/tablesteps.h"

#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using brvtest::DialogAnswerer;

namespace {

// The order as the contract reads it.
class SampleOrder : public brv::OrderForm
{
public:
    // Number and date are all the contract gets from the order here; the firm's requisites have to
    // come from elsewhere, which is what the contract test relies on.
    brv::OrderFormData orderFormData() const override
    {
        brv::OrderFormData data;
        data.custNum = QStringLiteral("7");
        data.custDate = QStringLiteral("17.12.2026");
        return data;
    }
    void calcWorkOrderCosts(double *, double *, double *) override {}
};

// Answers the next file dialog with the file, after choosing the name filter.
void answerFileDialog(const QString &file, const QString &filter)
{
    // The click that opens a file dialog blocks until it is closed, so the answer has to come from
    // a timer that runs inside the dialog's own event loop. Call this before the click.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, file, filter] {
        // Until a file dialog is the active modal window the cast gives null, and the next tick,
        // 10 ms later, tries again.
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stopped before accept(), which may run a nested event loop; another tick there would
        // answer a second time.
        timer->stop();
        timer->deleteLater();
        // The filter and the directory go before the name, so that neither can alter the name once
        // it is set.
        dialog->selectNameFilter(filter);
        dialog->setDirectory(QFileInfo(file).absolutePath());
        if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            edit->setText(QFileInfo(file).fileName());
        // accept() is protected in QFileDialog but public in QDialog; being virtual, it still runs
        // the file dialog's version with its checks.
        static_cast<QDialog *>(dialog)->accept();
    });
    timer->start();
}

QString pngFile(const QString &path, const QColor &colour)
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(colour);
    image.save(path, "PNG");
    return path;
}

// Rows read as type|name|CalcCustom|CalcNM|CalcNI. The key sets the order within a type but is not
// selected, so the expected lists do not depend on key values.
const QString services = QStringLiteral(
    "SELECT ServiceType, ServiceName, CalcCustom, CalcNM, CalcNI FROM CurrentFirmService ORDER BY ServiceType, ServiceID");

} // namespace

// Pages are numbered 0 requisites, 1 delivery, 2 lifting, 3 installation. ServiceType in
// CurrentFirmService is a different count: 0 is a city delivery, 1 the regional rate, 2 the
// lifting and 3 an installation. The delivery page therefore writes types 0 and 1.
class TestFFirms : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void openedOnAPageCreatesThatPageAlone();
    void requisitesReachTheContract();
    void twoPagesAppliedInPageOrderAndShownAgain();
    void discardWritesNothing();
    void pageOutsideTheRangeCreatesNone();
    void logoChosenThenRemoved();
    void logoKeptWhenRemovalIsRefused();
    void logoExportTakesTheFilterSuffix();
    void failedLogoExportIsReported();
    void requisitesNotWrittenAreSaid();
    void salonsAddedAndDeleted();
    void deliveryFirstSaveWritesTheRate();
    void deliveryRateLimitAndCityRows();
    void deliveryAllCityRowsDeleted();
    void installationRowsKeepTheirOrder();
    void installationUnchangedTableWritesNothing();
    void serviceOfAnOrderIsNotDeleted_data();
    void serviceOfAnOrderIsNotDeleted();
    void ordersKeepTheirServicesWhenTheListChanges();
    void formulaChangedElsewhereIsAsked();

private:
    QScopedPointer<ProgramDatabases> m_db;
};

void TestFFirms::init()
{
    m_db.reset(new ProgramDatabases);
    QVERIFY(m_db->isValid());
}

void TestFFirms::cleanup()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_db.reset();
}

void TestFFirms::openedOnAPageCreatesThatPageAlone()
{
    // The delivery rate is there beforehand to show that saving the lifting page leaves it alone.
    QVERIFY(m_db->exec({QStringLiteral("INSERT INTO CurrentFirmService (ServiceType, CalcCustom) VALUES (1, '5.00')")}));
    FFirms dialog(2);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Информация о фирме"));
    // Pages are created on their first showing, so a null pointer means that the page was not
    // opened.
    QVERIFY(!dialog.firmInfo && !dialog.delivery && dialog.lifting && !dialog.rigging);
    QCOMPARE(dialog.categorys->currentIndex(), 2);
    QVERIFY(!dialog.Apply->isEnabled());
    QVERIFY(dialog.lifting->cust->text().isEmpty() && dialog.lifting->nm->text().isEmpty());
    QTest::keyClicks(dialog.lifting->cust, QStringLiteral("10"));
    QVERIFY(dialog.Apply->isEnabled());
    DialogAnswerer answers;
    answers.button(QMessageBox::Save);
    QTest::mouseClick(dialog.Close, Qt::LeftButton);
    QCOMPARE(answers.titles(), QStringList{"Сохранить изменения?"});
    QCOMPARE(answers.texts(), QStringList{"Были произведены изменения.\nСохранить их?"});
    QVERIFY(!dialog.isVisible());
    // Only the lifting row: an empty field is stored as an empty text.
    QCOMPARE(m_db->rows(services), (QStringList{"1||5.00||", "2||10||"}));
    // The joined text shows null and empty alike, so the stored empty string is checked by IS
    // NULL.
    QCOMPARE(m_db->value(QStringLiteral("SELECT CalcNM IS NULL FROM CurrentFirmService WHERE ServiceType = 2")), QStringLiteral("0"));
}

void TestFFirms::requisitesReachTheContract()
{
    // The contract is filled from an HTML template in the application folder, and the test's
    // folder gets it by this copy.
    QVERIFY(m_db->env().copyFromSource(QStringLiteral("resources/app/Reports/contract1.html"),
                                       QStringLiteral("Reports/contract1.html")));
    {
        FFirms dialog(0);
        dialog.show();
        QVERIFY(dialog.firmInfo);
        const QList<QPair<QString, QString>> typed{
            {"name_ed", "ООО «Кедр»"}, {"direct_ed", "Петров П. П."}, {"osnov_ed", "Устава"},
            {"inn_ed", "7701234567"}, {"kpp_ed", "770101001"}, {"uradress_ed", "г. Тула, ул. Мира, 1"},
            {"dirskl_ed", "Петрова П. П."}, {"index_ed", "300000"}};
        // insert() edits the field the way typing does, while setText() would reset its modified
        // mark.
        for (const auto &field : typed)
            dialog.firmInfo->findChild<QLineEdit *>(field.first)->insert(field.second); // as typed
        QVERIFY(dialog.Apply->isEnabled());
        QTest::mouseClick(dialog.Apply, Qt::LeftButton);
        QVERIFY(!dialog.Apply->isEnabled());
        DialogAnswerer answers;
        dialog.close(); // nothing changed since Apply: no question
        QCOMPARE(answers.count(), 0);
    }
    QCOMPARE(m_db->rows(QStringLiteral("SELECT IndexF, FName, Director, INN, ADD1, PictureData IS NULL FROM CurrentFirm")),
             QStringList{"300000|ООО «Кедр»|Петров П. П.|7701234567|Петрова П. П.|1"});
    // The dialog is already destroyed, so the contract cannot take the requisites from its fields.
    SampleOrder order;
    brv::RCustomDogovor50 contract(&order, QStringLiteral("contract1.html"));
    // simplified() turns line breaks and runs of spaces into single spaces, so the sentences match
    // however the template is laid out.
    const QString text = contract.document().toPlainText().simplified();
    QVERIFY2(text.contains(QStringLiteral("Продавец: ООО «Кедр»; интересы Продавца представляет Петров П. П. на основании Устава.")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("ИНН 7701234567, КПП 770101001")));
}

void TestFFirms::twoPagesAppliedInPageOrderAndShownAgain()
{
    FFirms dialog(0);
    dialog.show();
    dialog.firmInfo->findChild<QLineEdit *>(QStringLiteral("name_ed"))->insert(QStringLiteral("Фирма"));
    // Choosing the list row creates the delivery page next to the first one, which keeps its
    // unsaved edit.
    dialog.selectCategory->setCurrentRow(1);
    QVERIFY(dialog.delivery);
    brvtest::typeInto(dialog.delivery->cityView, 0, 1, QStringLiteral("По городу"));
    brvtest::typeInto(dialog.delivery->cityView, 0, 2, QStringLiteral("150"));
    // Back on the first page: its edit is still there, and nothing was created again.
    dialog.selectCategory->setCurrentRow(0);
    QCOMPARE(dialog.firmInfo->findChild<QLineEdit *>(QStringLiteral("name_ed"))->text(), QStringLiteral("Фирма"));
    // One Apply stores both pages. The price 150 becomes 150.00, and the untouched rate gets a row
    // of its own with 0.00.
    QTest::mouseClick(dialog.Apply, Qt::LeftButton);
    QCOMPARE(m_db->rows(QStringLiteral("SELECT FName FROM CurrentFirm")), QStringList{"Фирма"});
    QCOMPARE(m_db->rows(services), (QStringList{"0|По городу|150.00||", "1||0.00||"}));
    // The delivery page shows the stored rows with a trailing row for new ones.
    QCOMPARE(dialog.delivery->table()->model()->rowCount(), 2);
    QCOMPARE(dialog.delivery->table()->model()->data(dialog.delivery->table()->model()->index(0, 1)).toString(),
             QStringLiteral("По городу"));
    QVERIFY(dialog.isVisible());
}

void TestFFirms::discardWritesNothing()
{
    FFirms dialog(3);
    dialog.show();
    brvtest::typeInto(dialog.rigging->rigingView, 0, 1, QStringLiteral("Сборка"));
    DialogAnswerer answers;
    answers.button(QMessageBox::Discard);
    dialog.close();
    QCOMPARE(answers.count(), 1);
    QVERIFY(!dialog.isVisible());
    QVERIFY(m_db->rows(services).isEmpty());
}

void TestFFirms::pageOutsideTheRangeCreatesNone()
{
    // Page 7 does not exist: no list row is current (-1), while the page stack still has a valid
    // index.
    FFirms dialog(7);
    QVERIFY(!dialog.firmInfo && !dialog.delivery && !dialog.lifting && !dialog.rigging);
    QCOMPARE(dialog.selectCategory->currentRow(), -1);
    QCOMPARE(dialog.categorys->currentIndex(), 3);
}

void TestFFirms::logoChosenThenRemoved()
{
    const QString red = pngFile(m_db->env().path(QStringLiteral("logo.png")), Qt::red);
    {
        FFirms dialog(0);
        dialog.show();
        DialogAnswerer answers;
        answers.file(red);
        QTest::mouseClick(dialog.firmInfo->logoButton, Qt::LeftButton);
        QCOMPARE(answers.titles(), QStringList{"Выберите логотип компании"});
        QCOMPARE(dialog.firmInfo->logoName->text(), QStringLiteral("logo.png"));
        QVERIFY(dialog.Apply->isEnabled());
        QTest::mouseClick(dialog.Apply, Qt::LeftButton);
    }
    // The stored length has to equal the size of the file: the logo is kept as the file's own
    // bytes, not encoded anew.
    QCOMPARE(m_db->rows(QStringLiteral("SELECT PictureN, length(PictureData) FROM CurrentFirm")),
             QStringList{QStringLiteral("logo.png|%1").arg(QFileInfo(red).size())});
    {
        FFirms dialog(0);
        dialog.show();
        DialogAnswerer answers;
        // Cancelling the file dialog is how a logo is removed: it leads to the question, and Да
        // clears name and picture.
        answers.reject().buttonText(QStringLiteral("Да"));
        QTest::mouseClick(dialog.firmInfo->logoButton, Qt::LeftButton);
        QCOMPARE(answers.titles(), (QStringList{"Выберите логотип компании", "Удалить логотип?"}));
        QCOMPARE(answers.texts().at(1), QStringLiteral("Не был выбран файл логотипа.\nУдалить существующий?"));
        QVERIFY(dialog.firmInfo->logoName->text().isEmpty());
        QTest::mouseClick(dialog.Apply, Qt::LeftButton);
    }
    // After removal the name reads as empty and the picture is null, not an empty blob.
    QCOMPARE(m_db->rows(QStringLiteral("SELECT PictureN, PictureData IS NULL FROM CurrentFirm")), QStringList{"|1"});
}

void TestFFirms::logoKeptWhenRemovalIsRefused()
{
    // Two bytes that are no picture are enough, as the test compares raw data and needs no image.
    QVERIFY(m_db->exec({QStringLiteral("INSERT INTO CurrentFirm (FName, PictureN, PictureData) VALUES ('Ф', 'a.png', X'0102')")}));
    FFirms dialog(0);
    dialog.show();
    DialogAnswerer answers;
    answers.reject().buttonText(QStringLiteral("Нет"));
    QTest::mouseClick(dialog.firmInfo->logoButton, Qt::LeftButton);
    QCOMPARE(answers.titles(), (QStringList{"Выберите логотип компании", "Удалить логотип?"}));
    QCOMPARE(dialog.firmInfo->logoName->text(), QStringLiteral("a.png"));
    QCOMPARE(dialog.firmInfo->logoData(), QByteArray("\x01\x02"));
    // A refused removal is no change, so there is nothing for Apply to store.
    QVERIFY(!dialog.Apply->isEnabled());
    QVERIFY(!dialog.firmInfo->isChanged());
}

void TestFFirms::logoExportTakesTheFilterSuffix()
{
    QByteArray png;
    {
        QFile file(pngFile(m_db->env().path(QStringLiteral("in.png")), Qt::blue));
        QVERIFY(file.open(QIODevice::ReadOnly));
        png = file.readAll();
    }
    QSqlQuery insert(QSqlDatabase::database(m_db->settings()));
    QVERIFY(insert.prepare(QStringLiteral("INSERT INTO CurrentFirm (FName, PictureN, PictureData) VALUES ('Ф', 'in.png', ?)")));
    insert.addBindValue(png);
    QVERIFY(insert.exec());
    FFirms dialog(0);
    dialog.show();
    // The name has no suffix; the chosen filter has to supply ".bmp", and the file must be written
    // in that format.
    answerFileDialog(m_db->env().path(QStringLiteral("exported")), QStringLiteral("Windows Bitmap (*.bmp)"));
    QTest::mouseClick(dialog.firmInfo->saveButton, Qt::LeftButton);
    const QString written = m_db->env().path(QStringLiteral("exported.bmp"));
    QVERIFY(QFile::exists(written));
    QCOMPARE(QImageReader(written).format(), QByteArray("bmp"));
    // BMP keeps colours exactly, so one pixel can be compared with the blue of the source.
    QCOMPARE(QImage(written).pixelColor(5, 5), QColor(Qt::blue));
}

void TestFFirms::failedLogoExportIsReported()
{
    FFirms dialog(0);
    dialog.show();
    {
        DialogAnswerer answers;
        answers.button(QMessageBox::Ok);
        QTest::mouseClick(dialog.firmInfo->saveButton, Qt::LeftButton);
        // With no logo loaded the button ends in a message and opens no file dialog.
        QCOMPARE(answers.texts(), QStringList{"Нет логотипа для сохранения в компьютер."});
    }
    DialogAnswerer answers;
    answers.file(pngFile(m_db->env().path(QStringLiteral("logo.png")), Qt::red));
    QTest::mouseClick(dialog.firmInfo->logoButton, Qt::LeftButton);
    // A format that has no writer: the picture cannot be written.
    answers.file(m_db->env().path(QStringLiteral("logo.xyz"))).button(QMessageBox::Ok);
    QTest::mouseClick(dialog.firmInfo->saveButton, Qt::LeftButton);
    QCOMPARE(answers.titles().mid(1), (QStringList{"Имя файла для сохранения", "Ошибка"}));
    QVERIFY(answers.texts().last().contains(QStringLiteral("logo.xyz")));
    QVERIFY(!QFile::exists(m_db->env().path(QStringLiteral("logo.xyz"))));
}

// Requisites the database refuses are said in the dialog's words; the stored row and the
// typed fields stay, for another try.
void TestFFirms::requisitesNotWrittenAreSaid()
{
    // The triggers refuse both UPDATE and INSERT, so the save fails whichever way it writes the
    // row. They come after the first row, which would be refused too.
    QVERIFY(m_db->exec({QStringLiteral("INSERT INTO CurrentFirm (FName) VALUES ('Прежняя')"),
                        QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON CurrentFirm BEGIN SELECT RAISE(ABORT, 'refused'); END"),
                        QStringLiteral("CREATE TRIGGER refuseNew BEFORE INSERT ON CurrentFirm BEGIN SELECT RAISE(ABORT, 'refused'); END")}));
    FFirms dialog(0);
    dialog.show();
    QLineEdit *name = dialog.firmInfo->findChild<QLineEdit *>(QStringLiteral("name_ed"));
    // Without the selection the new name would be inserted at the cursor and join the old one.
    name->selectAll();
    name->insert(QStringLiteral("Новая"));
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    QTest::mouseClick(dialog.Apply, Qt::LeftButton);
    // always() would also close a second message; the single title shows that the failure is told
    // once.
    QCOMPARE(answers.titles(), QStringList{"Ошибка"});
    QCOMPARE(answers.texts(), QStringList{"Не смогли записать информацию о компании."});
    QCOMPARE(m_db->rows(QStringLiteral("SELECT FName FROM CurrentFirm")), QStringList{"Прежняя"});
    QCOMPARE(name->text(), QStringLiteral("Новая"));
}

void TestFFirms::salonsAddedAndDeleted()
{
    QVERIFY(m_db->exec({QStringLiteral("INSERT INTO CurrentSaloons VALUES (4, 'Центр', 'ул. Мира', '1')")}));
    FFirms dialog(0);
    dialog.show();
    QTableView *view = dialog.firmInfo->tableView;
    // Row 1 is the trailing row. Typing there makes it a salon and adds a new trailing row: one
    // stored, one new and one empty make 3.
    brvtest::typeInto(view, 1, 1, QStringLiteral("Север"));
    brvtest::typeInto(view, 1, 3, QStringLiteral("22-22"));
    QCOMPARE(view->model()->rowCount(), 3);
    {
        DialogAnswerer answers;
        answers.button(QMessageBox::Ok);
        brvtest::selectRows(view, {2}); // the trailing row alone
        dialog.firmInfo->deleteRowAction->trigger();
        QCOMPARE(answers.texts(), QStringList{"Нет выделенных строк для удаления из базы данных."});
    }
    {
        DialogAnswerer answers;
        answers.button(QMessageBox::Yes);
        // Row 0 is the stored salon with key 4, so one Apply has both a deletion and an insertion
        // to write.
        brvtest::selectRows(view, {0});
        dialog.firmInfo->deleteRowAction->trigger();
        QCOMPARE(answers.titles(), QStringList{"Подтверждение"});
    }
    QTest::mouseClick(dialog.Apply, Qt::LeftButton);
    // The new salon gets 5, not the 4 that the deletion frees.
    QCOMPARE(m_db->rows(QStringLiteral("SELECT SaloonID, Name, Adress, Telephon FROM CurrentSaloons")),
             QStringList{"5|Север||22-22"});
    QCOMPARE(view->model()->rowCount(), 2);
}

void TestFFirms::deliveryFirstSaveWritesTheRate()
{
    FFirms dialog(1);
    dialog.show();
    // Shown with a decimal comma, stored with a point.
    QCOMPARE(dialog.delivery->oblPrice->text(), QStringLiteral("0,00"));
    QCOMPARE(dialog.delivery->table()->model()->rowCount(), 1);
    // A deletion answered No changes nothing.
    DialogAnswerer answers;
    brvtest::typeInto(dialog.delivery->cityView, 0, 1, QStringLiteral("Вывоз"));
    dialog.Apply->click();
    // An empty price stays empty for a city row, whereas the rate is written as 0.00 though nobody
    // touched it.
    QCOMPARE(m_db->rows(services), (QStringList{"0|Вывоз|||", "1||0.00||"}));
    QCOMPARE(answers.count(), 0);
}

void TestFFirms::deliveryRateLimitAndCityRows()
{
    QVERIFY(m_db->exec({QStringLiteral("INSERT INTO CurrentFirmService (ServiceType, ServiceName, CalcCustom) VALUES (0, 'Близко', '100.00')"),
                        QStringLiteral("INSERT INTO CurrentFirmService (ServiceType, ServiceName, CalcCustom) VALUES (0, 'Далеко', '200.00')")}));
    FFirms dialog(1);
    dialog.show();
    brv::NumberBox *rate = dialog.delivery->oblPrice;
    rate->setFocus();
    rate->selectAll();
    // No key is dropped at the bound: the edit's end says it and keeps the old rate.
    QTest::keyClicks(rate, QStringLiteral("150"));
    QCOMPARE(rate->text(), QStringLiteral("150"));
    {
        DialogAnswerer answers;
        answers.button(QMessageBox::Ok);
        // Return ends the edit and starts the check; the message can come later, so its count is
        // awaited.
        QTest::keyClick(rate, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(answers.count(), 1, brvtest::kPatienceMs);
        QVERIFY2(answers.texts().first().startsWith(QStringLiteral("«Стоимость доставки по области»: «150» вне допустимых пределов.")),
                 qPrintable(answers.texts().first()));
    }
    QCOMPARE(rate->value(), 0.0);
    // A value set from code is clamped to the upper bound: 1000 becomes 99.99, shown with a comma.
    rate->setValue(1000);
    QCOMPARE(rate->text(), QStringLiteral("99,99"));
    // Only the rate changed: the city rows keep their keys.
    const QStringList keys = m_db->rows(QStringLiteral("SELECT ServiceID FROM CurrentFirmService WHERE ServiceType = 0"));
    dialog.Apply->click();
    // Rows deleted and inserted again could come back with other keys, so the keys are compared
    // and not the names.
    QCOMPARE(m_db->rows(QStringLiteral("SELECT ServiceID FROM CurrentFirmService WHERE ServiceType = 0")), keys);
    QCOMPARE(m_db->value(QStringLiteral("SELECT CalcCustom FROM CurrentFirmService WHERE ServiceType = 1")), QStringLiteral("99.99"));
    // A middle row whose name was emptied is still written, in its place.
    brvtest::typeInto(dialog.delivery->cityView, 0, 1, QString());
    // Two stored rows take places 0 and 1, so the row typed at 2 is a new one. It follows both of
    // them in the stored order.
    brvtest::typeInto(dialog.delivery->cityView, 2, 1, QStringLiteral("Область"));
    dialog.Apply->click();
    QCOMPARE(m_db->rows(services), (QStringList{"0||100.00||", "0|Далеко|200.00||", "0|Область|||", "1||99.99||"}));
}

void TestFFirms::deliveryAllCityRowsDeleted()
{
    QVERIFY(m_db->exec({QStringLiteral("INSERT INTO CurrentFirmService (ServiceType, ServiceName, CalcCustom) VALUES (0, 'Близко', '100.00')"),
                        QStringLiteral("INSERT INTO CurrentFirmService (ServiceType, ServiceName, CalcCustom) VALUES (0, 'Далеко', '200.00')")}));
    FFirms dialog(1);
    dialog.show();
    DialogAnswerer answers;
    answers.button(QMessageBox::No).button(QMessageBox::Yes);
    brvtest::selectRows(dialog.delivery->cityView, {0, 1});
    dialog.delivery->deleteRowAction->trigger();
    QVERIFY(!dialog.Apply->isEnabled()); // No: nothing removed, nothing marked
    // The selection survives the first answer, so the second trigger acts on the same two rows.
    dialog.delivery->deleteRowAction->trigger();
    QVERIFY(dialog.Apply->isEnabled());
    dialog.Apply->click();
    QCOMPARE(m_db->rows(services), QStringList{"1||0.00||"});
}

void TestFFirms::installationRowsKeepTheirOrder()
{
    FFirms dialog(3);
    dialog.show();
    QTableView *view = dialog.rigging->rigingView;
    // Columns 2, 3 and 4 go to CalcCustom, CalcNM and CalcNI as formula text; the stored rows hold
    // the formulas, not results.
    brvtest::typeInto(view, 0, 1, QStringLiteral("Сборка"));
    brvtest::typeInto(view, 0, 2, QStringLiteral("E*7/100"));
    brvtest::typeInto(view, 0, 3, QStringLiteral("E*2/100"));
    brvtest::typeInto(view, 0, 4, QStringLiteral("E*3/100"));
    brvtest::typeInto(view, 1, 1, QStringLiteral("Без сборки"));
    brvtest::typeInto(view, 1, 2, QStringLiteral("0"));
    dialog.Apply->click();
    // The query sorts by key within the type, so this order shows that keys were given from the
    // top row down.
    QCOMPARE(m_db->rows(services), (QStringList{"3|Сборка|E*7/100|E*2/100|E*3/100", "3|Без сборки|0||"}));
    QCOMPARE(view->model()->rowCount(), 3);
}

void TestFFirms::installationUnchangedTableWritesNothing()
{
    QVERIFY(m_db->exec({QStringLiteral("INSERT INTO CurrentFirmService VALUES (9, 3, 'Сборка', '1', '2', '3')")}));
    FFirms dialog(3);
    dialog.show();
    brvtest::typeInto(dialog.rigging->rigingView, 0, 1, QStringLiteral("Сборка")); // the same text
    // Called directly, so the page itself has to see that nothing differs; the Apply button does
    // not stand in between.
    dialog.rigging->ApplyChanges(false);
    QVERIFY(!dialog.rigging->isChanged());
    QCOMPARE(m_db->rows(QStringLiteral("SELECT ServiceID FROM CurrentFirmService")), QStringList{"9"});
}

void TestFFirms::serviceOfAnOrderIsNotDeleted_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("said");
    // Dost 0 is the first city row, named by orders 12 and 14; in the other case Sborka 1 is the
    // second installation, named by order 15.
    QTest::newRow("a delivery in town") << 1 << 0 << "«Доставка по городу» (заказы: №12, №14)";
    QTest::newRow("an installation") << 3 << 1 << "«Без сборки» (заказы: №15)";
}

// Orders keep their delivery and installation as places in the firm's lists: a service an
// order names is not deleted, and the refusal says which orders name it.
void TestFFirms::serviceOfAnOrderIsNotDeleted()
{
    QFETCH(int, page);
    QFETCH(int, row);
    QFETCH(QString, said);
    // Order 15 has Dost 2 with two city rows at places 0 and 1, so it names neither of them: 2 is
    // the place past the list.
    QVERIFY(m_db->exec({"INSERT INTO CurrentFirmService VALUES (10, 0, 'Доставка по городу', '1500', '', '')",
                        "INSERT INTO CurrentFirmService VALUES (11, 0, 'Доставка в пригород', '2000', '', '')",
                        "INSERT INTO CurrentFirmService VALUES (20, 3, 'Сборка', 'E*7/100', '', '')",
                        "INSERT INTO CurrentFirmService VALUES (21, 3, 'Без сборки', '0', '', '')",
                        "INSERT INTO Customers (CustomID, CustNum, Dost, Sborka) VALUES (1, '12', 0, 0), (2, '14', 0, 0), "
                        "(3, '15', 2, 1)"}));
    FFirms dialog(page);
    dialog.show();
    QTableView *view = page == 1 ? dialog.delivery->cityView : dialog.rigging->rigingView;
    DialogAnswerer answers;
    answers.alwaysFirstOf({QMessageBox::Ok});
    brvtest::selectRows(view, {row});
    (page == 1 ? dialog.delivery->deleteRowAction : dialog.rigging->deleteRowAction)->trigger();
    QCOMPARE(answers.titles(), QStringList{"Удаление невозможно"});
    QVERIFY2(answers.texts().value(0).contains(said), qPrintable(answers.texts().value(0)));
    QVERIFY(!dialog.Apply->isEnabled());
    // Emptying the row's cells does not delete it either.
    brvtest::typeInto(view, row, 2, QString());
    brvtest::typeInto(view, row, 1, QString());
    // Clearing price and name leaves an empty row in its place; removing it would shift the places
    // that the orders hold. All 4 rows must be there after Apply.
    dialog.Apply->click();
    QCOMPARE(m_db->rows(QStringLiteral("SELECT COUNT(*) FROM CurrentFirmService WHERE ServiceType IN (0, 3)")), QStringList{"4"});
    QCOMPARE(m_db->rows(QStringLiteral("SELECT CustomID, Dost, Sborka FROM Customers")),
             (QStringList{"1|0|0", "2|0|0", "3|2|1"}));
}

// A service no order names is deleted, and one added goes last: every order keeps the
// service it had, the delivery by distance (the place past the city list) too, as the order
// form shows it.
void TestFFirms::ordersKeepTheirServicesWhenTheListChanges()
{
    // Three city rows hold places 0 to 2, so Dost 3 of order 14 is the delivery by distance and
    // Dost 2 of order 15 is key 12.
    QVERIFY(m_db->exec({"INSERT INTO CurrentFirmService VALUES (10, 0, 'Доставка по городу', '1500', '', '')",
                        "INSERT INTO CurrentFirmService VALUES (11, 0, 'Доставка в пригород', '2000', '', '')",
                        "INSERT INTO CurrentFirmService VALUES (12, 0, 'Срочная доставка', '2500', '', '')",
                        "INSERT INTO Customers (CustomID, CustNum, Dost) VALUES (1, '12', 0), (2, '14', 3), (3, '15', 2)"}));
    {
        FFirms dialog(1);
        dialog.show();
        DialogAnswerer answers;
        answers.button(QMessageBox::Yes);
        brvtest::selectRows(dialog.delivery->cityView, {1}); // no order names it
        dialog.delivery->deleteRowAction->trigger();
        // After the deletion keys 10 and 12 are at rows 0 and 1, which makes row 2 the trailing
        // one.
        brvtest::typeInto(dialog.delivery->cityView, 2, 1, QStringLiteral("Доставка ночью"));
        brvtest::typeInto(dialog.delivery->cityView, 2, 2, QStringLiteral("3000"));
        dialog.Apply->click();
        QCOMPARE(answers.titles(), QStringList{"Подтверждение"});
    }
    QCOMPARE(m_db->rows(QStringLiteral("SELECT ServiceID, ServiceName FROM CurrentFirmService WHERE ServiceType = 0 ORDER BY ServiceID")),
             (QStringList{"10|Доставка по городу", "12|Срочная доставка", "13|Доставка ночью"}));
    // The city list has three places again; the delivery by distance is the fourth.
    QCOMPARE(m_db->rows(QStringLiteral("SELECT CustomID, Dost FROM Customers ORDER BY CustomID")),
             (QStringList{"1|0", "2|3", "3|1"}));
}

// The lifting formula changed in another window since the page read it: the save says so
// and keeps the other's when asked to.
void TestFFirms::formulaChangedElsewhereIsAsked()
{
    QVERIFY(m_db->exec({"INSERT INTO CurrentFirmService (ServiceType, CalcCustom, CalcNM) VALUES (2, '10', '5')"}));
    FFirms dialog(2);
    dialog.show();
    dialog.lifting->cust->setText(QStringLiteral("12"));
    // Written past the dialog, after it read 10 and 5 and after 12 was entered, so Apply meets
    // three differing values of one field.
    QVERIFY(m_db->exec({"UPDATE CurrentFirmService SET CalcCustom = '15', CalcNM = '7' WHERE ServiceType = 2"}));
    DialogAnswerer answers;
    // Discard here drops the user's 12 and keeps the other window's 15.
    answers.button(QMessageBox::Discard);
    dialog.Apply->click();
    QCOMPARE(answers.titles(), QStringList{"Данные изменены в другом окне"});
    QVERIFY2(answers.texts().value(0).contains(QStringLiteral("«Расчет для договора»: было «10», в другом окне сохранили «15», у вас «12»")),
             qPrintable(answers.texts().value(0)));
    QCOMPARE(m_db->rows(QStringLiteral("SELECT CalcCustom, CalcNM FROM CurrentFirmService WHERE ServiceType = 2")),
             QStringList{"15|7"});
    // The field is refreshed too; with 12 still shown, the next Apply could bring the dropped
    // value back.
    QCOMPARE(dialog.lifting->cust->text(), QStringLiteral("15"));
}

QTEST_MAIN(TestFFirms)
#include "tst_ffirms.moc"
