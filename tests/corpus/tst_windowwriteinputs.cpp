// Files the database program writes onto a disk that has no room for them, through the
// buttons a user takes and the functions behind them: the archive of orders, a prototype
// library export, the firm's logo saved to a file, the editor's paths file written before
// the editor starts. Each write
// fails with the reason in Russian, says no success, keeps the file that was there byte for
// byte and leaves no temporary file beside it. A full disk of the test's own is a small
// tmpfs, which only root may mount: without it the cases are skipped with a message.

#include "database/app/ffirms.h"
#include "database/app/firmpages.h"
#include "common/appfolder.h"
#include "database/data/globals.h"
#include "database/orders/fcustomslist.h"
#include "database/prototypes/protolibexport.h"
#include "tests/corpus/corpuschecks.h"
#include "tests/support/databasefixture.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/smalldisk.h"

#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QToolButton>
#include <QtTest>

using brvtest::DialogAnswerer;
using brvtest::SmallDisk;
using corpus::entries;

class TestWindowWriteInputs : public QObject
{
    Q_OBJECT
private slots:
    void ordersArchiveOnFullDisk();
    void prototypeLibraryOnFullDisk();
    void firmLogoOnFullDisk();
    void editorPathsFileOnFullDisk();
};

void TestWindowWriteInputs::ordersArchiveOnFullDisk()
{
    SmallDisk disk(1 << 20);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.skipReason()));
    brvtest::DatabaseFixture db;
    QVERIFY(db.isValid());
    QVERIFY(QDir().mkpath(brv::custPrjPath()));
    QVERIFY(db.exec({"INSERT INTO Customers (CustomID, CustNum, CustDate, Customer) VALUES (4, '15', '17.12.2026', 'Иванов')"}));
    QVERIFY(corpus::writeBytes(brv::custPrjPath() + QStringLiteral("4.xml"), corpus::randomBytes(20000, 3)));
    const QString archive = disk.path() + QStringLiteral("/orders.zip");
    const QByteArray old = "an older archive " + corpus::randomBytes(2000, 4);
    QVERIFY(corpus::writeBytes(archive, old));
    QVERIFY(disk.fill(0));
    const QStringList before = entries(disk.path());

    FCustomsList list;
    list.show();
    QTest::mouseClick(list.BAll, Qt::LeftButton);
    DialogAnswerer answers;
    answers.fileReplacing(archive).button(QMessageBox::Yes);
    answers.always(QMessageBox::Ok);
    QTest::mouseClick(list.RunExp, Qt::LeftButton);

    QVERIFY2(!answers.titles().contains(QStringLiteral("Выгрузка завершена")), qPrintable(answers.titles().join(',')));
    QCOMPARE(answers.titles().last(), QStringLiteral("Ошибка выгрузки"));
    QCOMPARE(answers.texts().last(), QStringLiteral("Не удалось записать архив:\n%1\n\nна диске нет места").arg(archive));
    QCOMPARE(corpus::readBytes(archive), old);
    QCOMPARE(entries(disk.path()), before);
}

void TestWindowWriteInputs::prototypeLibraryOnFullDisk()
{
    SmallDisk disk(1 << 20);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.skipReason()));
    brvtest::DatabaseFixture db;
    QVERIFY(db.isValid());
    const QString library = disk.path() + QStringLiteral("/kupe.db");
    const QByteArray old = "the last exported library " + corpus::randomBytes(2000, 5);
    QVERIFY(corpus::writeBytes(library, old));
    QVERIFY(disk.fill(0));
    const QStringList before = entries(disk.path());
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    QVERIFY(!brv::exportPrototypeLibrary(QStringLiteral("Шкафы-купе"), library));
    // SQLite finds the disk full as it fills the new file; its refusal says so.
    QString said;
    for (const DialogAnswerer::Seen &box : answers.seen())
        said += box.text + QLatin1Char('\n') + box.details + QLatin1Char('\n');
    QVERIFY2(said.contains(QStringLiteral("на диске нет места")), qPrintable(said));
    QCOMPARE(corpus::readBytes(library), old);
    QCOMPARE(entries(disk.path()), before);
}

void TestWindowWriteInputs::firmLogoOnFullDisk()
{
    SmallDisk disk(1 << 20);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.skipReason()));
    brvtest::DatabaseFixture db;
    QVERIFY(db.isValid());
    QSqlQuery insert(QSqlDatabase::database(db.settings()));
    QVERIFY(insert.prepare(QStringLiteral("INSERT INTO CurrentFirm (FName, PictureN, PictureData) VALUES ('Ф', 'logo.png', ?)")));
    insert.addBindValue(corpus::pictureBytes("PNG"));
    QVERIFY(insert.exec());
    const QString logo = disk.path() + QStringLiteral("/логотип.png");
    const QByteArray old = corpus::pictureBytes("PNG", 20, 10);
    QVERIFY(corpus::writeBytes(logo, old));
    QVERIFY(disk.fill(0));
    const QStringList before = entries(disk.path());
    FFirms dialog(0);
    dialog.show();
    DialogAnswerer answers;
    answers.fileReplacing(logo).button(QMessageBox::Yes);
    answers.always(QMessageBox::Ok);
    QTest::mouseClick(dialog.firmInfo->saveButton, Qt::LeftButton);
    QCOMPARE(answers.titles().last(), QStringLiteral("Ошибка"));
    QCOMPARE(answers.texts().last(), QStringLiteral("Не смогли сохранить логотип в файл:\n%1.\nНа диске нет места.").arg(logo));
    QCOMPARE(corpus::readBytes(logo), old);
    QCOMPARE(entries(disk.path()), before);
}

void TestWindowWriteInputs::editorPathsFileOnFullDisk()
{
    SmallDisk disk(1 << 20);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.skipReason()));
    brvtest::DatabaseFixture db;
    QVERIFY(db.isValid());
    // The program's folder on the full disk.
    const QString programFolder = brv::applicationDir();
    brv::setApplicationDir(disk.path());
    const QString config = disk.path() + QStringLiteral("/Brelvik.cfg");
    const QByteArray old = "/old/Модели/\n/old/kupe.db\n";
    QVERIFY(corpus::writeBytes(config, old));
    QVERIFY(disk.fill(0));
    const QStringList before = entries(disk.path());
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    const bool written = brv::writeEditorConfig({db.protoFolder() + QStringLiteral("kupe.db")});
    brv::setApplicationDir(programFolder);
    QVERIFY(!written);
    QCOMPARE(answers.texts(), QStringList{QStringLiteral("Не удалось получить доступ к файлу:\n%1.\nНа диске нет места.").arg(config)});
    QCOMPARE(corpus::readBytes(config), old);
    QCOMPARE(entries(disk.path()), before);
}

QTEST_MAIN(TestWindowWriteInputs)
#include "tst_windowwriteinputs.moc"
