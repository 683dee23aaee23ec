// Damaged help files given to the help viewer as the program starts it: the collection of the
// application folder and the help file it names. Each is refused with a Russian message that
// names the file and the reason, instead of an empty window; no file changes.

#include "tools/helpviewer/helpdialog.h"

#include "tests/corpus/corpuschecks.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/testenv.h"

#include <QDir>
#include <QtTest>

using brvtest::DialogAnswerer;
using brvtest::TestEnv;

// Runs the viewer's start-up once for each row of a table of spoilt files and compares the single
// message box it raises, word for word. One test environment serves the whole run, holding private
// copies of the built collection and help file. Their sound bytes are read once at the start and
// written back before each row, so a row spoils just one file and finds the other intact. The rows
// therefore don't depend on their order.
class TestHelpInputs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void damagedHelpIsRefused_data();
    void damagedHelpIsRefused();

private:
    QString file(const char *name) const { return m_env->path(QStringLiteral("src/help/")) + QLatin1String(name); }
    QScopedPointer<TestEnv> m_env;
    QMap<QString, QByteArray> m_sound;
};

void TestHelpInputs::initTestCase()
{
    m_env.reset(new TestEnv);
    QVERIFY(QDir().mkpath(m_env->path(QStringLiteral("src/help"))));
    for (const char *name : {"helpbrelvik.qhc", "helpbrelvik.qch"})
        m_sound.insert(QLatin1String(name), corpus::readBytes(TestEnv::builtAppDir() + QStringLiteral("/src/help/") + QLatin1String(name)));
    // A help file this large leaves room for the row that overwrites 8000 bytes from its middle:
    // at 40001 bytes that is 20000 to 27999, well inside the file.
    QVERIFY(m_sound.value(QStringLiteral("helpbrelvik.qch")).size() > 40000);
}

void TestHelpInputs::init()
{
    for (auto it = m_sound.constBegin(); it != m_sound.constEnd(); ++it) {
        // The row before may have left a named pipe under this name, and writing to it would not
        // bring back a regular file.
        QFile::remove(file(qPrintable(it.key())));
        QVERIFY(corpus::writeBytes(file(qPrintable(it.key())), it.value()));
    }
}

void TestHelpInputs::damagedHelpIsRefused_data()
{
    QTest::addColumn<QString>("name");       // the file spoiled
    QTest::addColumn<QByteArray>("contents"); // "pipe": a named pipe, "absent": no file
    QTest::addColumn<QString>("reason");
    const QString damaged = QStringLiteral("файл поврежден или не является базой данных");
    const QByteArray qhc = corpus::readBytes(TestEnv::builtAppDir() + QStringLiteral("/src/help/helpbrelvik.qhc"));
    const QByteArray qch = corpus::readBytes(TestEnv::builtAppDir() + QStringLiteral("/src/help/helpbrelvik.qch"));
    const QString collection = QStringLiteral("helpbrelvik.qhc"), help = QStringLiteral("helpbrelvik.qch");
    QTest::newRow("collection: random bytes") << collection << corpus::randomBytes(8192, 3) << damaged;
    QTest::newRow("collection: truncated") << collection << qhc.left(qhc.size() / 2) << damaged;
    // SQLite opens a file of zero bytes as a database without tables, so the reason here is the
    // missing table and not damage.
    QTest::newRow("collection: empty") << collection << QByteArray() << QStringLiteral("в базе нет таблицы «NamespaceTable»");
    QTest::newRow("collection: missing") << collection << QByteArray("absent") << QStringLiteral("файл не найден");
    QTest::newRow("collection: a pipe") << collection << QByteArray("pipe") << QStringLiteral("это не файл");
    QTest::newRow("help: random bytes") << help << corpus::randomBytes(8192, 4) << damaged;
    QTest::newRow("help: truncated") << help << qch.left(qch.size() / 3) << damaged;
    QByteArray overwritten = qch;
    // As many bytes go in as come out, so the size and the start of the file stay right and the
    // damage lies only further in.
    overwritten.replace(qch.size() / 2, 8000, corpus::randomBytes(8000, 5));
    QTest::newRow("help: overwritten in the middle") << help << overwritten << damaged;
    QTest::newRow("help: missing") << help << QByteArray("absent") << QStringLiteral("файл не найден");
    QTest::newRow("help: a pipe") << help << QByteArray("pipe") << QStringLiteral("это не файл");
}

void TestHelpInputs::damagedHelpIsRefused()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, contents);
    QFETCH(QString, reason);
    const QString spoiled = file(qPrintable(name));
    QFile::remove(spoiled);
    if (contents == "pipe")
        QVERIFY(corpus::makePipe(spoiled));
    else if (contents != "absent")
        QVERIFY(corpus::writeBytes(spoiled, contents));
    // Taken after the spoiling, so the last comparison also fails if the viewer repairs, replaces
    // or deletes the spoilt file.
    const QMap<QString, QByteArray> before = corpus::folderHashes(m_env->appDir());

    // Must exist before the viewer runs, since a modal message box would otherwise wait for a
    // user. It accepts any number of boxes; the comparison of titles is what demands exactly one.
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    QCOMPARE(helpviewer::runHelp(), 1);
    QCOMPARE(answers.titles(), QStringList{QStringLiteral("Ошибка")});
    const QString text = answers.texts().value(0);
    QCOMPARE(text, QStringLiteral("Не удалось открыть справку.\nФайл: %1\nПричина: %2.\n\nУстановите программу заново, "
                                  "чтобы восстановить файлы справки.")
                       .arg(spoiled, reason));
    QVERIFY2(corpus::speaksRussian(text, {spoiled}), qPrintable(text));
    QCOMPARE(corpus::folderHashes(m_env->appDir()), before);
}

QTEST_MAIN(TestHelpInputs)
#include "tst_helpinputs.moc"
