// The dialog answerer must answer the real modal dialogs that code under test opens.
#include "tests/support/dialoganswerer.h"
#include "tests/support/sqlitefixture.h"
#include "tests/support/testenv.h"
#include "common/appfolder.h"

#include <QInputDialog>
#include <QMessageBox>
#include <QtTest>

using brvtest::DialogAnswerer;

// Stands for code under test: asks a question and acts on the answer.
static QString askAndAct(QWidget *parent)
{
    // The call blocks in the box's own event loop, so a test must queue its answer before it gets
    // here.
    const auto answer = QMessageBox::question(parent, QStringLiteral("Вопрос"),
                                              QStringLiteral("Сохранить изменения текущего документа?"),
                                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    switch (answer) {
    case QMessageBox::Yes: return QStringLiteral("saved");
    case QMessageBox::No: return QStringLiteral("discarded");
    // Cancel lands here, and so does closing the box with Escape, which Qt maps to the Cancel
    // button.
    default: return QStringLiteral("cancelled");
    }
}

class TestDialogAnswerer : public QObject
{
    Q_OBJECT
private slots:
    void answersMessageBoxes_data()
    {
        // The button travels through the data table as a plain int and is cast back to
        // StandardButton in the test.
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("result");
        QTest::newRow("yes") << int(QMessageBox::Yes) << "saved";
        QTest::newRow("no") << int(QMessageBox::No) << "discarded";
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << "cancelled";
    }
    void answersMessageBoxes()
    {
        QFETCH(int, button);
        QFETCH(QString, result);
        QWidget parent;
        DialogAnswerer answerer;
        answerer.button(QMessageBox::StandardButton(button));
        QCOMPARE(askAndAct(&parent), result);
        QCOMPARE(answerer.count(), 1);
        // value(0) on an empty list gives an empty string, so an unrecorded title fails the
        // comparison instead of reading past the end.
        QCOMPARE(answerer.titles().value(0), QStringLiteral("Вопрос"));
        QCOMPARE(answerer.texts().value(0), QStringLiteral("Сохранить изменения текущего документа?"));
    }

    void answersDialogsInTurn()
    {
        DialogAnswerer answerer;
        // Two answers are queued before either dialog opens, and two dialogs follow; pending() at
        // 0 in the end checks that none is left over.
        answerer.input(QStringLiteral("Шкаф")).buttonText(QStringLiteral("OK"));
        bool ok = false;
        const QString name = QInputDialog::getText(nullptr, QStringLiteral("Имя"),
                                                   QStringLiteral("Введите имя:"), QLineEdit::Normal,
                                                   QString(), &ok);
        // A cancelled prompt returns an empty string with ok false, so this tells an accepted
        // dialog from a dismissed one before the text is compared.
        QVERIFY(ok);
        QCOMPARE(name, QStringLiteral("Шкаф"));
        QMessageBox::warning(nullptr, QStringLiteral("Ошибка"), QStringLiteral("Текст"));
        QCOMPARE(answerer.titles(), (QStringList{QStringLiteral("Имя"), QStringLiteral("Ошибка")}));
        QCOMPARE(answerer.pending(), 0);
    }

    void answersFileDialogs()
    {
        brvtest::TestEnv env;
        const QString target = env.path(QStringLiteral("plan.xml"));
        // The file has to exist before the dialog opens, because an open dialog accepts only
        // existing files.
        QVERIFY(env.writeFile(QStringLiteral("plan.xml"), "<x/>"));
        DialogAnswerer answerer;
        answerer.file(target);
        const QString chosen = QFileDialog::getOpenFileName(nullptr, QStringLiteral("Открыть"),
                                                            env.appDir(), QStringLiteral("*.xml"));
        QCOMPARE(chosen, target);
        QCOMPARE(answerer.titles().value(0), QStringLiteral("Открыть"));
    }

    void testEnvAndFixtures()
    {
        // Declared outside the block so that the path is still known after env is gone, when the
        // folder's removal is checked.
        QString app;
        {
            brvtest::TestEnv env;
            app = env.appDir();
            QCOMPARE(brv::applicationDir(), app);
            // Qt reads TMPDIR on each call, so the change made by the constructor shows at once.
            QCOMPARE(QDir::tempPath(), env.tempDir());
            // The Windows-style name must resolve to a program without ".exe" in the temporary
            // application folder.
            QCOMPARE(brv::siblingProgram(QStringLiteral("BrvHelp.exe")),
                     QDir(app).filePath(QStringLiteral("BrvHelp")));
            const QString db = env.path(QStringLiteral("f.db"));
            QVERIFY(brvtest::SqliteFixture::create(db, {
                QStringLiteral("CREATE TABLE T (Id INTEGER PRIMARY KEY, Name TEXT)"),
                QStringLiteral("INSERT INTO T VALUES (1, 'Дуб'), (2, 'Бук')")}));
            QCOMPARE(brvtest::SqliteFixture::tables(db), QStringList{QStringLiteral("T")});
            QCOMPARE(brvtest::SqliteFixture::value(db, QStringLiteral("SELECT Name FROM T WHERE Id=2")).toString(),
                     QStringLiteral("Бук"));
            // SQLite keeps the text of a CREATE TABLE statement, so it can be compared with what
            // was passed in above.
            QCOMPARE(brvtest::SqliteFixture::createText(db, QStringLiteral("T")),
                     QStringLiteral("CREATE TABLE T (Id INTEGER PRIMARY KEY, Name TEXT)"));
            // Connection names are registered for the whole process, so one that a fixture call
            // left behind would still be listed here.
            QVERIFY(!QSqlDatabase::connectionNames().join(',').contains(QStringLiteral("brvtest")));
        }
        // The block's end destroyed env, which removes the whole temporary root and moves the
        // application-folder lookup away from it.
        QVERIFY(!QDir(app).exists());
        QVERIFY(brv::applicationDir() != app);
    }
};

// The dialogs are widgets and need the QApplication that this macro creates. The moc include below
// is needed because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestDialogAnswerer)
#include "tst_dialoganswerer.moc"
