// The order form with the real 3D editor: it starts on the order's project, the form stays
// open while it runs, and its end comes back to the form.
#include "database/orders/fcustom.h"
#include "tests/support/databasefixture.h"
#include "tests/support/dialoganswerer.h"

#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

using brvtest::DialogAnswerer;

class TestRealEditor : public QObject
{
    Q_OBJECT
private slots:
    void editorRunsOnOrderProject();
};

void TestRealEditor::editorRunsOnOrderProject()
{
    brvtest::DatabaseFixture db;
    QVERIFY(db.isValid());
    // A copy, not a link: the program keeps its files beside the file it runs from.
    QVERIFY(db.env().installBuiltApp());
    QVERIFY(db.exec({"DELETE FROM CurrentFirmService", "INSERT INTO Customers (CustomID) VALUES (1)",
                     "INSERT INTO CustomerNSItems (CustomNSItemID, CustomID, ProtoID) VALUES (50, 1, 10)"}));
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    FCustom form(QStringLiteral("1"), false);
    form.show();
    QTest::mouseClick(form.runButton, Qt::LeftButton);
    QVERIFY(form.editorRunning());
    const QString project = db.projectsFolder() + QStringLiteral("1.xml");
    QVERIFY(QFile::exists(project));
    QVERIFY(QFile::exists(db.env().path(QStringLiteral("Brelvik.cfg"))));

    // The form is not closed under the running editor.
    QTest::mouseClick(form.exitButton, Qt::LeftButton);
    QVERIFY(form.isVisible());
    QCOMPARE(answers.titles(), QStringList{"Информация"});

    // The user's end of the editor stands here as a termination of the process the form started.
    QProcess *editor = form.findChild<QProcess *>();
    QVERIFY(editor);
    QCOMPARE(editor->state(), QProcess::Running);
    editor->terminate();
    QTRY_VERIFY_WITH_TIMEOUT(!form.editorRunning(), 30000);
    // Whether the editor ends normally or by the signal, nothing was saved: the order stays.
    QCOMPARE(answers.count(), 2);
    QVERIFY(answers.titles().at(1) == QStringLiteral("Проект не изменился") || answers.titles().at(1) == QStringLiteral("Ошибка"));
    QCOMPARE(db.rows("SELECT CustomNSItemID FROM CustomerNSItems WHERE CustomID = 1"), QStringList{"50"});
    QVERIFY(form.close());
}

QTEST_MAIN(TestRealEditor)
#include "tst_realeditor.moc"
