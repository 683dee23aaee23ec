// The cutting program's window closes after the real configuration tool of the installation
// wrote its texture folders into the working database, and after another program wrote a job
// of its own there: the close writes what the user changed, leaves the rest, and asks before
// it writes over another program's job. The file is compared after the close.

#include "cutting/ui/tests/cuttingtesthelpers.h"
#include "tests/corpus/corpuschecks.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/sqlitefixture.h"
#include "tests/support/testenv.h"

#include <QProcess>
#include <QtTest>

#include <memory>

using brvtest::DialogAnswerer;
using brvtest::SqliteFixture;

class TestCuttingClose : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void closeKeepsWhatOthersWrote_data();
    void closeKeepsWhatOthersWrote();

private:
    QString workDb() const { return cuttingtest::workDb(*m_env); }
    std::unique_ptr<brvtest::TestEnv> m_env;
};

void TestCuttingClose::init()
{
    QVERIFY(cuttingtest::freshFolder(m_env));
    QVERIFY(m_env->installBuiltApp());
}

void TestCuttingClose::cleanup()
{
    cutting::WorkDatabase::removeConnection(cutting::workDatabaseName());
    m_env.reset();
}

void TestCuttingClose::closeKeepsWhatOthersWrote_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("nobody else wrote the job") << QString();
    QTest::newRow("another job: write mine") << QStringLiteral("Записать мои");
    QTest::newRow("another job: keep it") << QStringLiteral("Оставить записанные");
    QTest::newRow("another job: cancel") << QStringLiteral("Отмена");
}

// The cutting window closes after the configuration tool wrote its folders and, in the later
// rows, after another program wrote a job of its own: the close writes what the user changed
// and leaves the rest.
void TestCuttingClose::closeKeepsWhatOthersWrote()
{
    QFETCH(QString, answer);
    std::unique_ptr<MainWindow> window = cuttingtest::openWindow(*m_env, QStringList{"INSERT INTO Materials (Nmb, Name, Cutwidth) VALUES (1, 'ЛДСП Белый', 4)"} + corpus::tenThousandPartsJob());
    QCOMPARE(window->partsModel->rowCount(), 10001);
    // The user: the calculation level and the first sheet's count.
    cutting::setSetting(cutting::CalculationLevelKey, 2);
    window->listsModel->setData(window->listsModel->index(0, 4), QStringLiteral("41"), Qt::EditRole);

    // The configuration tool of the installation writes the texture folders meanwhile.
    QProcess config;
    config.start(m_env->path(QStringLiteral("BrvConfig")), {QStringLiteral("silent")});
    QVERIFY(config.waitForFinished(60000));
    const QStringList folders = SqliteFixture::rowTexts(workDb(), "SELECT Nmb, Value FROM Settings WHERE Nmb IN (3, 4) "
                                                                  "ORDER BY Nmb");
    QCOMPARE(folders.size(), 2);
    const bool other = !answer.isEmpty();
    if (other)
        QVERIFY(SqliteFixture::create(workDb(), {"DELETE FROM Lists", "INSERT INTO Lists (Material, X, Y, Cnt) "
                                                                      "VALUES (0, 1830, 2500, 7)"}));
    const QStringList theirs = SqliteFixture::rowTexts(workDb(), "SELECT X, Y, Cnt FROM Lists");
    DialogAnswerer answers;
    if (other)
        answers.buttonText(answer);
    const bool closed = window->close();
    QCOMPARE(answers.count(), other ? 1 : 0);
    if (other) {
        QCOMPARE(answers.titles().value(0), QStringLiteral("Рабочая база данных"));
        QVERIFY2(answers.texts().value(0).contains(QStringLiteral("листы")), qPrintable(answers.texts().value(0)));
    }
    QCOMPARE(closed, answer != QStringLiteral("Отмена"));
    const QStringList lists = SqliteFixture::rowTexts(workDb(), "SELECT X, Y, Cnt FROM Lists");
    if (answer == QStringLiteral("Оставить записанные") || answer == QStringLiteral("Отмена"))
        QCOMPARE(lists, theirs);
    else
        QCOMPARE(lists, QStringList{"2800|2070|41"});
    // The parts were not changed by the window: the user's 10,000 stay as they were read.
    QCOMPARE(SqliteFixture::value(workDb(), "SELECT COUNT(*) FROM Parts").toInt(), 10000);
    QCOMPARE(SqliteFixture::rowTexts(workDb(), "SELECT Nmb, Value FROM Settings WHERE Nmb IN (3, 4) ORDER BY Nmb"),
             folders);
    QCOMPARE(SqliteFixture::value(workDb(), "SELECT Value FROM Settings WHERE Nmb = 1").toString(),
             closed ? QStringLiteral("2") : QString());
    if (!closed) {
        answers.buttonText(QStringLiteral("Записать мои"));
        QVERIFY(window->close());
    }
    window.reset();
    cutting::WorkDatabase::removeConnection(cutting::workDatabaseName());
}

QTEST_MAIN(TestCuttingClose)
#include "tst_cuttingclose.moc"
