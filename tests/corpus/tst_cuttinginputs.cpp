// Bad files given to the cutting program's real main window the way a user gives them:
// specification files chosen in its open and add dialogs. Each is refused with a Russian
// message before anything changes: the tables keep the job, no file is written, and the
// program goes on (the job is still saved into the working database at close).

#include "cutting/ui/tests/cuttingtesthelpers.h"

#include "cutting/core/workdatabase.h"
#include "database/data/connections.h"
#include "tests/corpus/corpuschecks.h"
#include "tests/support/dialoganswerer.h"

#include <QAction>
#include <QPushButton>
#include <QSqlDatabase>

using brvtest::DialogAnswerer;
using brvtest::SqliteFixture;
using namespace cuttingtest;

namespace {

const QStringList jobRows{
    "INSERT INTO Lists(Nmb,Material,X,Y,Cnt,Left,Rigth,Top,Bottom,Description) VALUES(1,0,2800,2070,1,10,10,10,10,'лист');",
    "INSERT INTO Parts(Nmb,Material,X,Y,Cnt,Rotate,Description) VALUES(1,0,600,400,2,1,'дверь');"};

const char *const partsTable = "CREATE TABLE Parts(Nmb INTEGER PRIMARY KEY,Material INTEGER,X INTEGER,Y INTEGER,"
                               "Cnt INTEGER,Rotate INTEGER,Description TEXT);";

// A specification file made by SQLite from statements, as bytes.
QByteArray specBytes(const QString &dir, const QStringList &statements)
{
    static int count = 0;
    const QString path = QDir(dir).filePath(QStringLiteral("made%1.db").arg(++count));
    if (!SqliteFixture::create(path, statements))
        return QByteArray();
    const QByteArray bytes = corpus::readBytes(path);
    QFile::remove(path);
    return bytes;
}

QStringList soundSpec(const QStringList &rows)
{
    return cutting::specTableStatements() + rows;
}

} // namespace

class TestCuttingInputs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void badSpecificationIsRefused_data();
    void badSpecificationIsRefused();

private:
    std::unique_ptr<brvtest::TestEnv> m_env;
    std::unique_ptr<MainWindow> m_window;
};

void TestCuttingInputs::init()
{
    m_env = std::make_unique<brvtest::TestEnv>();
    QVERIFY(m_env->isValid());
    cutting::setSpecFileName(QString());
    cutting::setLastSpecPath(m_env->tempDir());
}

void TestCuttingInputs::cleanup()
{
    m_window.reset();
    if (!cutting::specFileName().isNull())
        brv::removeConnection(cutting::specFileName());
    cutting::WorkDatabase::removeConnection(cutting::workDatabaseName());
    cutting::setSpecFileName(QString());
    m_env.reset();
}

void TestCuttingInputs::badSpecificationIsRefused_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("reason");
    const QString dir = QDir::tempPath();
    const QString damaged = QStringLiteral("файл поврежден или не является базой данных");

    QStringList manyRows;
    for (int i = 0; i < 300; ++i)
        manyRows << QStringLiteral("INSERT INTO Parts(Material,X,Y,Cnt,Rotate,Description) VALUES(0,%1,300,1,0,'%2');")
                        .arg(100 + i)
                        .arg(QString(200, QChar(0x0434)));
    const QByteArray large = specBytes(dir, soundSpec(manyRows));
    QVERIFY(large.size() > 40000);

    QTest::newRow("random bytes") << corpus::randomBytes(8192, 59) << damaged;
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("в файле нет таблицы листов");
    QTest::newRow("truncated") << large.left(large.size() / 3) << damaged;
    QTest::newRow("header only") << large.left(100) << damaged;
    QByteArray overwritten = large;
    overwritten.replace(large.size() / 2, 5000, corpus::randomBytes(5000, 7));
    QTest::newRow("overwritten in the middle") << overwritten << damaged;
    QTest::newRow("another schema") << specBytes(dir, {"CREATE TABLE Orders(Id INTEGER PRIMARY KEY, Name TEXT);",
                                                       "INSERT INTO Orders(Name) VALUES('заказ');"})
                                    << QStringLiteral("в файле нет таблицы листов");
    QTest::newRow("no part table") << specBytes(dir, {cutting::specTableStatements().first()})
                                   << QStringLiteral("в файле нет таблицы деталей");
    QTest::newRow("no rotation column")
        << specBytes(dir, {cutting::specTableStatements().first(),
                           "CREATE TABLE Parts(Nmb INTEGER PRIMARY KEY,Material INTEGER,X INTEGER,Y INTEGER,"
                           "Cnt INTEGER,Description TEXT);"})
        << QStringLiteral("в таблице деталей нет столбца «Вращение»");
    QTest::newRow("negative size")
        << specBytes(dir, soundSpec({"INSERT INTO Parts(Material,X,Y,Cnt,Rotate) VALUES(0,600,400,1,0);",
                                     "INSERT INTO Parts(Material,X,Y,Cnt,Rotate) VALUES(0,-600,400,1,0);"}))
        << QStringLiteral("в таблице деталей, строка 2, столбец «X»: недопустимое значение -600");
    QTest::newRow("huge count")
        << specBytes(dir, soundSpec({"INSERT INTO Lists(Material,X,Y,Cnt) VALUES(0,2800,2070,2000000000);"}))
        << QStringLiteral("в таблице листов, строка 1, столбец «Кол-во»: недопустимое значение 2000000000");
    QTest::newRow("size beyond a cell")
        << specBytes(dir, soundSpec({"INSERT INTO Parts(Material,X,Y,Cnt,Rotate) VALUES(0,600,1e300,1,0);"}))
        << QStringLiteral("в таблице деталей, строка 1, столбец «Y»: недопустимое значение");
    QTest::newRow("size as words")
        << specBytes(dir, soundSpec({"INSERT INTO Parts(Material,X,Y,Cnt,Rotate) VALUES(0,'широкий',400,1,0);"}))
        << QStringLiteral("в таблице деталей, строка 1, столбец «X»: недопустимое значение широкий");
    QTest::newRow("negative trim")
        << specBytes(dir, soundSpec({"INSERT INTO Lists(Material,X,Y,Cnt,Left) VALUES(0,2800,2070,1,-10);"}))
        << QStringLiteral("в таблице листов, строка 1, столбец «Подрез слева»: недопустимое значение -10");
    QTest::newRow("size stored as a blob")
        << specBytes(dir, soundSpec({"INSERT INTO Parts(Material,X,Y,Cnt,Rotate) VALUES(0,X'0102',400,1,0);"}))
        << QStringLiteral("в таблице деталей, строка 1, столбец «X»: недопустимое значение (двоичные данные)");
    // "Дверь" written by a program that used the Windows Cyrillic code page.
    QTest::newRow("description in another encoding")
        << specBytes(dir, soundSpec({"INSERT INTO Parts(Material,X,Y,Cnt,Rotate,Description) "
                                     "VALUES(0,600,400,1,0,CAST(X'C4E2E5F0FC' AS TEXT));"}))
        << QStringLiteral("в таблице деталей, строка 1, столбец «Описание»: текст записан не в кодировке UTF-8");
}

void TestCuttingInputs::badSpecificationIsRefused()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, reason);
    m_window = openWindow(*m_env, jobRows);
    MainWindow &w = *m_window;
    const QString bad = QDir(m_env->tempDir()).filePath(QStringLiteral("bad.db"));
    QVERIFY(corpus::writeBytes(bad, contents));
    const QMap<QString, QByteArray> before = corpus::folderHashes(m_env->appDir());

    // Opened through the button and the menu's add command: each time the file dialog, then
    // the refusal; nothing else is asked.
    for (const char *command : {"openSpec", "addSpec"}) {
        DialogAnswerer answers;
        answers.file(bad).always(QMessageBox::Ok);
        w.findChild<QPushButton *>(command)->click();
        QCOMPARE(answers.count(), 2);
        QCOMPARE(answers.titles().value(1), QStringLiteral("Ошибка"));
        const QString text = answers.texts().value(1);
        QVERIFY2(text.startsWith(QStringLiteral("Ошибка при открытии файла %1\nфайл не является спецификацией раскроя: ")
                                     .arg(bad)),
                 qPrintable(text));
        QVERIFY2(text.contains(reason), qPrintable(text));
        QVERIFY2(corpus::speaksRussian(text, {bad}), qPrintable(text));
        QVERIFY(cutting::specFileName().isNull());
        QCOMPARE(w.listsModel->rowCount(), 2);
        QCOMPARE(w.partsModel->rowCount(), 2);
        QCOMPARE(cell(w.partsModel, 0, 6), QStringLiteral("дверь"));
    }
    QVERIFY(corpus::readBytes(bad) == contents);
    QCOMPARE(corpus::folderHashes(m_env->appDir()), before);
    QCOMPARE(brv::openedConnections(), QStringList());

    // The program goes on: the job is kept at close.
    enterValue(w.partsView, 0, 2, "650");
    QVERIFY(w.close());
    QCOMPARE(SqliteFixture::rowTexts(workDb(*m_env), "SELECT X,Description FROM Parts;"),
             QStringList({"650|дверь"}));
    QVERIFY(corpus::readBytes(bad) == contents);
}

QTEST_MAIN(TestCuttingInputs)
#include "tst_cuttinginputs.moc"
