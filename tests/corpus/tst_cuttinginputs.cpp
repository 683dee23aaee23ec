// Bad files given to the cutting program's real main window the way a user gives them:
// specification files chosen in its open and add dialogs. Each is refused with a Russian
// message before anything changes: the tables keep the job, no file is written, and the
// program goes on (the job is still saved into the working database at close).

#include "cutting/ui/tests/cuttingtesthelpers.h"

#include "cutting/core/workdatabase.h"
#include "cutting/ui/cuttingtabs.h"
#include "cutting/ui/diagramviews.h"
#include "database/data/connections.h"
#include "tests/corpus/corpuschecks.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/permissions.h"

#include <QAction>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QSqlDatabase>
#include <QSqlQuery>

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
    return corpus::databaseBytes(QDir(dir).filePath(QStringLiteral("made%1.db").arg(++count)), statements);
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
    void badWorkingDatabase_data();
    void badWorkingDatabase();
    void badTextureIsRefused_data();
    void badTextureIsRefused();
    void killedSaveIsRolledBack();
    void badCuttingJob_data();
    void badCuttingJob();
    void longRunShowsProgressAndCancels();
    // Last: their peak memory is measured from a process that has drawn windows already.
    void craftedPictureIsNeverDecoded_data();
    void craftedPictureIsNeverDecoded();

private:
    std::unique_ptr<brvtest::TestEnv> m_env;
    std::unique_ptr<MainWindow> m_window;
};

void TestCuttingInputs::init()
{
    QVERIFY(freshFolder(m_env));
}

void TestCuttingInputs::cleanup()
{
    closeAll(m_window, m_env);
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
    QStringList manyCopies;
    for (int i = 0; i < 11; ++i)
        manyCopies << QStringLiteral("INSERT INTO Parts(Material,X,Y,Cnt,Rotate) VALUES(0,600,400,10000,0);");
    QTest::newRow("copies of all rows beyond a job")
        << specBytes(dir, soundSpec(manyCopies))
        << QStringLiteral("в таблице деталей всего 110000 шт. (столбец «Кол-во» во всех строках вместе), "
                          "допустимо не более 100000");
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
    QTest::newRow("a pipe") << QByteArray("pipe") << QStringLiteral("это не файл");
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
    const bool pipe = contents == "pipe";
    QVERIFY(pipe ? corpus::makePipe(bad) : corpus::writeBytes(bad, contents));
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
    QVERIFY(pipe || corpus::readBytes(bad) == contents);
    QCOMPARE(corpus::folderHashes(m_env->appDir()), before);
    QCOMPARE(brv::openedConnections(), QStringList());

    // The program goes on: the job is kept at close.
    enterValue(w.partsView, 0, 2, "650");
    QVERIFY(w.close());
    QCOMPARE(SqliteFixture::rowTexts(workDb(*m_env), "SELECT X,Description FROM Parts;"),
             QStringList({"650|дверь"}));
    QVERIFY(pipe || corpus::readBytes(bad) == contents);
}

// Every message a user saw speaks Russian, its informative line included.
static void checkRussian(const DialogAnswerer &answers, const QStringList &paths)
{
    for (const DialogAnswerer::Seen &seen : answers.seen()) {
        const QString shown = seen.title + QLatin1Char('\n') + seen.text + QLatin1Char('\n') + seen.informative;
        QVERIFY2(corpus::speaksRussian(shown, paths), qPrintable(shown));
    }
}

void TestCuttingInputs::badWorkingDatabase_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<int>("readOnly");    // 0: none, 1: the file, 2: the folder, 3: locked by another program
    QTest::addColumn<QString>("reason");  // said at start; empty: nothing to say
    QTest::addColumn<bool>("kept");       // the file must stay as it was
    const QString dir = QDir::tempPath();
    const QString damaged = QStringLiteral("файл поврежден или не является базой данных");
    QStringList manyRows;
    for (int i = 0; i < 300; ++i)
        manyRows << QStringLiteral("INSERT INTO Rests(Material,X,Y,Cnt,Description) VALUES(0,%1,300,1,'%2');")
                        .arg(100 + i)
                        .arg(QString(200, QChar(0x043e)));
    const QByteArray large = specBytes(dir, cutting::workTableStatements() + manyRows);
    const QByteArray sound = specBytes(dir, cutting::workTableStatements() + jobRows);

    QTest::newRow("random bytes") << corpus::randomBytes(8192, 17) << 0 << damaged << true;
    QTest::newRow("truncated") << large.left(large.size() / 3) << 0 << damaged << true;
    QTest::newRow("overwritten in the middle")
        << QByteArray(large).replace(large.size() / 2, 6000, corpus::randomBytes(6000, 3)) << 0 << damaged << true;
    QTest::newRow("no rotation column")
        << specBytes(dir, {cutting::workTableStatements().first(),
                           "CREATE TABLE Parts(Nmb INTEGER PRIMARY KEY,Material INTEGER,X INTEGER,Y INTEGER,"
                           "Cnt INTEGER,Description TEXT);"})
        << 0 << QStringLiteral("в таблице деталей нет столбца «Вращение»") << true;
    QTest::newRow("settings without values")
        << specBytes(dir, {"CREATE TABLE Settings(Nmb INTEGER PRIMARY KEY);"}) << 0
        << QStringLiteral("в таблице настроек нет столбца «Значение»") << true;
    // The program's own file: an empty one becomes its database, and one that holds other
    // tables gets the program's tables beside them.
    QTest::newRow("empty file") << QByteArray() << 0 << QString() << false;
    QTest::newRow("another schema") << specBytes(dir, {"CREATE TABLE Orders(Id INTEGER PRIMARY KEY, Name TEXT);",
                                                       "INSERT INTO Orders(Name) VALUES('заказ');"})
                                    << 0 << QString() << false;
    const QString readOnly = QStringLiteral("открыта только для чтения");
    QTest::newRow("read-only file") << sound << 1 << readOnly << true;
    QTest::newRow("read-only folder") << sound << 2 << readOnly << true;
    QTest::newRow("locked by another program") << sound << 3 << QStringLiteral("файл занят другой программой") << true;
    QTest::newRow("a pipe") << QByteArray("pipe") << 0 << QStringLiteral("это не файл") << true;
    QTest::newRow("missing in a read-only folder") << QByteArray("absent") << 2
                                                   << QStringLiteral("не удалось создать файл") << true;
}

void TestCuttingInputs::badWorkingDatabase()
{
    QFETCH(QByteArray, contents);
    QFETCH(int, readOnly);
    QFETCH(QString, reason);
    QFETCH(bool, kept);
    const QString path = workDb(*m_env);
    const bool absent = contents == "absent";
    if (contents == "pipe")
        QVERIFY(corpus::makePipe(path)); // the program must not wait on it for ever
    else if (!absent)
        QVERIFY(corpus::writeBytes(path, contents));
    const QMap<QString, QByteArray> before = corpus::folderHashes(m_env->appDir());
    std::unique_ptr<brvtest::PermissionsHonoured> honoured;
    if (readOnly == 1)
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    if (readOnly == 2)
        QVERIFY(QFile::setPermissions(m_env->appDir(), QFile::ReadOwner | QFile::ExeOwner));
    if (readOnly == 1 || readOnly == 2)
        honoured = std::make_unique<brvtest::PermissionsHonoured>();
    std::unique_ptr<corpus::LockedByAnotherProgram> lock;
    if (readOnly == 3) {
        lock = std::make_unique<corpus::LockedByAnotherProgram>(path, QStringLiteral("Settings"));
        QVERIFY(lock->held());
    }

    {
        DialogAnswerer answers;
        answers.always(QMessageBox::Ok);
        m_window = openWindow(*m_env);
        if (reason.isEmpty()) {
            QCOMPARE(answers.texts(), QStringList());
        } else {
            QCOMPARE(answers.count(), 1);
            QVERIFY2(answers.texts().value(0).contains(reason), qPrintable(answers.texts().value(0)));
            checkRussian(answers, {path});
        }
    }
    MainWindow &w = *m_window;
    // Usable: rows can be typed and a cutting run made.
    enterValue(w.listsView, w.listsModel->rowCount() - 1, 2, "2800");
    enterValue(w.listsView, w.listsModel->rowCount() - 2, 3, "2070");
    enterValue(w.listsView, w.listsModel->rowCount() - 2, 4, "1");
    enterValue(w.partsView, w.partsModel->rowCount() - 1, 2, "500");
    enterValue(w.partsView, w.partsModel->rowCount() - 2, 3, "300");
    enterValue(w.partsView, w.partsModel->rowCount() - 2, 4, "2");
    {
        DialogAnswerer answers;
        answers.always(QMessageBox::Ok);
        w.findChild<QAction *>("m_startCut")->trigger();
        QCOMPARE(answers.count(), 0);
    }
    {
        DialogAnswerer answers;
        answers.alwaysFirstOf({QMessageBox::Discard, QMessageBox::Ok});
        QVERIFY(w.close());
        checkRussian(answers, {path});
    }
    honoured.reset();
    lock.reset();
    QFile::setPermissions(m_env->appDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (readOnly == 1)
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    if (kept) {
        QCOMPARE(corpus::folderHashes(m_env->appDir()), before);
    } else {
        // Written by right: its tables hold the job typed, and what was there stays.
        QCOMPARE(SqliteFixture::rowTexts(path, "SELECT X FROM Parts;"), QStringList({"500"}));
        if (contents.size() > 0)
            QCOMPARE(SqliteFixture::rowTexts(path, "SELECT Name FROM Orders;"), QStringList({"заказ"}));
    }
}

// The program killed while it saved the job at its close leaves Cutting.db with a hot journal
// and pages of the save in the file. Nothing tells that journal from a copy's of the same
// database, so the next start asks; rolled back as the user answers (Enter's answer), it works
// on the job as it was before that save: all 3000 parts are there, and this close stores the
// job again.
void TestCuttingInputs::killedSaveIsRolledBack()
{
    const QString path = workDb(*m_env);
    const QString parts = QStringLiteral(
        "INSERT INTO Parts(Material,X,Y,Cnt,Rotate,Description) WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 "
        "FROM n WHERE i < 2999) SELECT 0, 100 + i % 2000, 400, 1, 0, 'деталь ' || (100 + i % 2000) FROM n;");
    QVERIFY(SqliteFixture::create(path, cutting::workTableStatements() + jobRows.mid(0, 1) + QStringList{parts}));
    QVERIFY(corpus::killedWhileWriting(path, QStringLiteral("Parts")));
    QVERIFY(QFile::exists(path + QStringLiteral("-journal")));
    {
        DialogAnswerer answers;
        answers.buttonText(QStringLiteral("Откатить по журналу")).always(QMessageBox::Ok);
        m_window = openWindow(*m_env);
        QCOMPARE(answers.titles(), QStringList{QStringLiteral("Журнал прерванной записи")});
    }
    MainWindow &w = *m_window;
    QVERIFY(!cutting::WorkDatabase::inMemory());
    QVERIFY(!QFile::exists(path + QStringLiteral("-journal")));
    QCOMPARE(w.partsModel->rowCount(), 3001); // and the row for a new part
    QCOMPARE(cell(w.partsModel, 2999, 6), QStringLiteral("деталь 1099"));
    enterValue(w.partsView, 0, 2, "650");
    {
        DialogAnswerer answers;
        answers.alwaysFirstOf({QMessageBox::Discard, QMessageBox::Ok});
        QVERIFY(w.close());
    }
    QCOMPARE(SqliteFixture::value(path, QStringLiteral("SELECT count(*) FROM Parts")).toInt(), 3000);
    QCOMPARE(SqliteFixture::value(path, QStringLiteral("SELECT X FROM Parts ORDER BY Nmb LIMIT 1")).toInt(), 650);
}

void TestCuttingInputs::badTextureIsRefused_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("файл не является изображением или поврежден");
    corpus::addBadPictureRows();
}

// A texture chosen for a material in the settings tab: a file that is no readable picture
// is refused, and the material keeps its texture.
void TestCuttingInputs::badTextureIsRefused()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, reason);
    m_window = openWindow(*m_env, {"INSERT INTO Materials(Nmb,Name,Cutwidth,Color,Texture) VALUES(1,'Бук',4,'#c08040','');",
                                   "INSERT INTO Materials(Nmb,Name,Cutwidth,Color,Texture) VALUES(2,'Дуб',4,'#806020','');"});
    MainWindow &w = *m_window;
    w.tabWidget->setCurrentIndex(3);
    QCoreApplication::processEvents();
    TabSettings *tab = w.settingsTab;
    QVERIFY(tab);
    tab->setupList->setCurrentRow(1);
    const QString picture = QDir(m_env->tempDir()).filePath(QStringLiteral("bad.png"));
    QVERIFY(corpus::writeBytes(picture, contents));
    const QMap<QString, QByteArray> before = corpus::folderHashes(m_env->appDir());
    const QPoint preview = tab->materialsTable->visualRect(tab->materialsTableModel->index(1, 4)).center();
    {
        DialogAnswerer answers;
        answers.file(picture).button(QMessageBox::Close);
        QTest::mouseClick(tab->materialsTable->viewport(), Qt::LeftButton, {}, preview);
        QCOMPARE(answers.count(), 2);
        QCOMPARE(answers.titles().value(1), QStringLiteral("Ошибка"));
        QCOMPARE(answers.texts().value(1),
                 QStringLiteral("Не удалось загрузить изображение из файла:\n%1\n%2.").arg(picture, reason));
    }
    QCOMPARE(cell(tab->materialsTableModel, 1, 5), QString());
    QVERIFY(corpus::readBytes(picture) == contents);
    QCOMPARE(corpus::folderHashes(m_env->appDir()), before);

    // A sound picture is taken afterwards.
    QVERIFY(corpus::writeBytes(picture, corpus::pictureBytes("PNG")));
    {
        DialogAnswerer answers;
        answers.file(picture);
        QTest::mouseClick(tab->materialsTable->viewport(), Qt::LeftButton, {}, preview);
        QCOMPARE(answers.count(), 1);
    }
    QCOMPARE(cell(tab->materialsTableModel, 1, 5), picture);
}


static QStringList partRows(int rows, int count, bool distinct = false)
{
    QStringList statements;
    statements << "BEGIN;";
    for (int i = 0; i < rows; ++i)
        statements << QStringLiteral("INSERT INTO Parts(Nmb,Material,X,Y,Cnt,Rotate) VALUES(%1,0,%2,%3,%4,1);")
                          .arg(i + 1)
                          .arg(distinct ? 20 + i % 700 : 300)
                          .arg(distinct ? 20 + i / 700 : 200)
                          .arg(count);
    statements << "COMMIT;";
    return statements;
}

void TestCuttingInputs::badCuttingJob_data()
{
    QTest::addColumn<QStringList>("rows");      // besides one sheet row of the default material
    QTest::addColumn<QString>("message");       // said by the run (empty: nothing)
    QTest::addColumn<QString>("atStart");       // said at start (empty: nothing)
    QTest::addColumn<bool>("cut");              // the run shows a result

    const QString sheet = "INSERT INTO Lists(Nmb,Material,X,Y,Cnt,Left,Rigth,Top,Bottom) VALUES(1,0,2800,2070,5,10,10,10,10);";
    QTest::newRow("parts beyond a job in few rows")
        << QStringList{sheet} + partRows(11, 10000) << "Задание слишком велико для раскроя: 110000 деталей" << QString()
        << false;
    QTest::newRow("parts beyond a job in many rows")
        << QStringList{sheet} + partRows(10000, 10000) << "Задание слишком велико для раскроя: 100000000 деталей"
        << QString() << false;
    QStringList sheets{"INSERT INTO Parts(Nmb,Material,X,Y,Cnt,Rotate) VALUES(1,0,600,400,2,1);"};
    for (int i = 0; i < 30; ++i)
        sheets << QStringLiteral("INSERT INTO Lists(Nmb,Material,X,Y,Cnt) VALUES(%1,0,2800,2070,10000);").arg(i + 1);
    QTest::newRow("sheets beyond a job")
        << sheets << "Задание слишком велико для раскроя: 300000 листов" << QString() << false;
    const QStringList job{sheet, "INSERT INTO Parts(Nmb,Material,X,Y,Cnt,Rotate) VALUES(1,0,600,400,12,1);",
                          "INSERT INTO Parts(Nmb,Material,X,Y,Cnt,Rotate) VALUES(2,0,1000,300,6,0);"};
    const QString material = "INSERT INTO Materials(Nmb,Name,Cutwidth,Color,Texture) VALUES(1,'ДСП',%1,'#d0c0a0','');";
    QTest::newRow("negative kerf") << job + QStringList{material.arg(-50)}
                                   << QString() << "ширина пропила материала «ДСП» «-50»" << true;
    QTest::newRow("kerf beyond a size") << job + QStringList{material.arg(2000000000)}
                                        << QString() << "ширина пропила материала «ДСП» «2000000000»" << true;
    QTest::newRow("kerf as words") << job + QStringList{material.arg("'широкий'")}
                                   << QString() << "ширина пропила материала «ДСП» «широкий»" << true;
    QTest::newRow("level of a million") << job + QStringList{"INSERT INTO Settings(Nmb,Value) VALUES(1,'1000000');"}
                                        << QString() << "уровень расчета «1000000»" << true;
    QTest::newRow("negative level") << job + QStringList{"INSERT INTO Settings(Nmb,Value) VALUES(1,'-3');"}
                                    << QString() << "уровень расчета «-3»" << true;
    QTest::newRow("first cut beyond its choices") << job + QStringList{"INSERT INTO Settings(Nmb,Value) VALUES(2,'9');"}
                                                  << QString() << "первый пропил «9»" << true;
}

// A job from the working database that no run should take, or settings a user could never
// type: the program says so (at start or when the run is asked for), stays within time and
// memory, lays parts only inside their sheets and apart, and leaves the file as it was.
void TestCuttingInputs::badCuttingJob()
{
    QFETCH(QStringList, rows);
    QFETCH(QString, message);
    QFETCH(QString, atStart);
    QFETCH(bool, cut);
    const QString path = workDb(*m_env);
    QVERIFY(SqliteFixture::create(path, cutting::workTableStatements() + rows));
    const QStringList before = SqliteFixture::contents(path);
    const QByteArray hash = corpus::fileHash(path);
    QVERIFY(corpus::PeakMemory::start());
    const qint64 base = corpus::PeakMemory::nowMegabytes();
    {
        DialogAnswerer answers;
        answers.always(QMessageBox::Ok);
        m_window = openWindow(*m_env);
        QCOMPARE(answers.count(), atStart.isEmpty() ? 0 : 1);
        if (!atStart.isEmpty()) {
            QVERIFY2(answers.texts().value(0).contains(atStart), qPrintable(answers.texts().value(0)));
            QVERIFY2(answers.texts().value(0).contains("Взято значение по умолчанию"), qPrintable(answers.texts().value(0)));
            checkRussian(answers, {path});
        }
    }
    MainWindow &w = *m_window;
    {
        DialogAnswerer answers;
        answers.always(QMessageBox::Ok);
        w.findChild<QAction *>("m_startCut")->trigger();
        QCOMPARE(answers.count(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty()) {
            QVERIFY2(answers.texts().value(0).startsWith(message), qPrintable(answers.texts().value(0)));
            checkRussian(answers, {path});
        }
    }
    const qint64 peak = corpus::PeakMemory::peakMegabytes() - base;
    QVERIFY2(peak < 400, qPrintable(QString::number(peak)));
    QCOMPARE(w.sheetsView->isEmpty(), !cut);
    QCOMPARE(w.progressBar->value(), cut ? 100 : 0);
    if (cut) {
        // Inside the trimmed sheet, apart from each other by the kerf of the default material.
        const SheetsScene *scene = w.sheetsView->sheetsScene();
        QCOMPARE(scene->pieces.size(), 18);
        for (const PieceItem *piece : scene->pieces) {
            const QRect r = piece->placeRect();
            bool inside = false;
            for (const SheetItem *sheet : scene->sheets)
                inside = inside || sheet->sheetRect.adjusted(10, 10, -10, -10).contains(r);
            QVERIFY(inside);
            for (const PieceItem *other : scene->pieces)
                if (other != piece)
                    QVERIFY(!other->placeRect().adjusted(-2, -2, 2, 2).intersects(r));
        }
    }
    QVERIFY(corpus::fileHash(path) == hash);
    {
        DialogAnswerer answers;
        answers.always(QMessageBox::Ok);
        QVERIFY(w.close());
    }
    QCOMPARE(SqliteFixture::contents(path), before);
}

// A job that takes long: its progress shows in a dialog, the window goes on drawing itself,
// and "Отмена" stops the run soon; nothing is shown and nothing is written.
void TestCuttingInputs::longRunShowsProgressAndCancels()
{
    const QString path = workDb(*m_env);
    QVERIFY(SqliteFixture::create(path, cutting::workTableStatements() + partRows(40000, 1, true)
                                            + QStringList{"INSERT INTO Lists(Nmb,Material,X,Y,Cnt) VALUES(1,0,2800,2070,2000);",
                                                          "INSERT INTO Settings(Nmb,Value) VALUES(1,'2');"}));
    const QStringList before = SqliteFixture::contents(path);
    m_window = openWindow(*m_env);
    MainWindow &w = *m_window;
    // While the run goes on, the window's own timer keeps ticking.
    int ticks = 0;
    QTimer ticking;
    connect(&ticking, &QTimer::timeout, [&ticks] { ++ticks; });
    int shownProgress = 0;
    connect(w.progressBar, &QProgressBar::valueChanged, [&shownProgress](int v) { shownProgress = qMax(shownProgress, v); });
    {
        DialogAnswerer answers;
        answers.buttonText("Отмена");
        ticking.start(50);
        w.findChild<QAction *>("m_startCut")->trigger();
        ticking.stop();
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.titles().value(0), QStringLiteral("Раскрой"));
        QCOMPARE(answers.texts().value(0), QStringLiteral("Выполняется раскрой..."));
    }
    // The window went on with its events while the engine laid parts: it showed their
    // progress, and its timer ticked. How often it ticked is the machine's load, not the
    // program's: the progress dialog comes only after 700 ms of the run, and the pass of the
    // events that finds it to answer it also fires the timer, due since 50 ms.
    QVERIFY(shownProgress >= 2);
    QVERIFY2(ticks >= 1, qPrintable(QString::number(ticks)));
    QVERIFY(w.sheetsView->isEmpty());
    QCOMPARE(w.progressBar->value(), 0);
    QVERIFY(w.findChild<QAction *>("m_startCut")->isEnabled());
    QVERIFY(w.tabWidget->isEnabled());
    QVERIFY(w.close());
    QCOMPARE(SqliteFixture::contents(path), before);
}

void TestCuttingInputs::craftedPictureIsNeverDecoded_data()
{
    QTest::addColumn<QString>("where");   // "texture", "typed" or "cache"
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("reason");
    QTest::newRow("texture file of a JPEG claiming 10000 x 10000")
        << "texture" << corpus::jpegClaiming(10000, 10000) << "изображение слишком велико: 10000 × 10000 точек";
    QTest::newRow("texture file of a PNG claiming 60000 x 60000")
        << "texture" << corpus::pngClaiming(60000, 60000) << "изображение слишком велико: 60000 × 60000 точек";
    QTest::newRow("texture typed into the table")
        << "typed" << corpus::jpegClaiming(10000, 10000) << "изображение слишком велико: 10000 × 10000 точек";
    QTest::newRow("thumbnail in the database of a JPEG claiming 20000 x 20000")
        << "cache" << corpus::jpegClaiming(20000, 20000) << "изображение слишком велико: 20000 × 20000 точек";
    QTest::newRow("thumbnail in the database of random bytes")
        << "cache" << corpus::randomBytes(2000, 44) << "файл не является изображением или поврежден";
}

// A picture that declares a giant size, named as the only material's texture (stored, or
// typed into the table) or kept as its thumbnail in Cutting.db: the program never decodes
// it, says so once, draws the material in its colour, and its memory stays small through
// the start, a run and the settings tab.
void TestCuttingInputs::craftedPictureIsNeverDecoded()
{
    QFETCH(QString, where);
    QFETCH(QByteArray, contents);
    QFETCH(QString, reason);
    const QString path = workDb(*m_env);
    const QString picture = QDir(m_env->tempDir()).filePath("giant.jpg");
    QVERIFY(corpus::writeBytes(picture, contents));
    QStringList rows{"INSERT INTO Lists(Nmb,Material,X,Y,Cnt) VALUES(1,0,2800,2070,1);",
                     "INSERT INTO Parts(Nmb,Material,X,Y,Cnt,Rotate) VALUES(1,0,600,400,1,1);",
                     QString("INSERT INTO Materials(Nmb,Name,Cutwidth,Color,Texture) VALUES(1,'Дуб',4,'#806020','%1');")
                         .arg(where == "texture" ? picture : QString())};
    QVERIFY(SqliteFixture::create(path, cutting::workTableStatements() + rows));
    if (where == "cache") {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "cache writer");
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.prepare("UPDATE Materials SET Cache = ? WHERE Nmb = 1;"));
        query.addBindValue(contents);
        QVERIFY(query.exec());
        query = QSqlQuery();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("cache writer");
    }
    const QStringList before = SqliteFixture::contents(path);

    QVERIFY(corpus::PeakMemory::start());
    const qint64 base = corpus::PeakMemory::nowMegabytes();
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    m_window = openWindow(*m_env);
    MainWindow &w = *m_window;
    if (where == "typed") {
        w.tabWidget->setCurrentIndex(3);
        w.settingsTab->setupList->setCurrentRow(1);
        enterValue(w.settingsTab->materialsTable, 0, 5, picture);
        w.tabWidget->setCurrentIndex(0);   // the library is stored and read again
    }
    w.findChild<QAction *>("m_startCut")->trigger();
    QVERIFY(!w.sheetsView->isEmpty());
    w.sheetsView->viewport()->grab();
    w.tabWidget->setCurrentIndex(3);
    w.settingsTab->setupList->setCurrentRow(1);
    w.settingsTab->materialsTable->viewport()->grab();   // the texture cell paints its thumbnail
    w.tabWidget->setCurrentIndex(2);
    w.stockTab->materialLists->viewport()->grab();
    QCoreApplication::processEvents();
    const qint64 peak = corpus::PeakMemory::peakMegabytes() - base;
    QVERIFY2(peak < 100, qPrintable(QString::number(peak)));

    // Said once, in Russian, wherever it was met.
    QCOMPARE(answers.count(), 1);
    QCOMPARE(answers.titles().value(0), QStringLiteral("Ошибка"));
    QVERIFY2(answers.texts().value(0).contains(reason), qPrintable(answers.texts().value(0)));
    checkRussian(answers, {path, picture});
    // Drawn in its colour.
    const SheetItem *sheet = w.sheetsView->sheetsScene()->sheets.value(0);
    QVERIFY(sheet);
    QCOMPARE(sheet->body->brush().style(), Qt::SolidPattern);
    QCOMPARE(sheet->body->brush().color(), QColor("#806020"));

    QVERIFY(w.close());
    QVERIFY(corpus::readBytes(picture) == contents);
    // The settings are written by right (the tab was opened); the rest stays as it was.
    auto withoutSettings = [](const QStringList &tables) {
        return tables.filter(QRegularExpression("^(?!Settings:)"));
    };
    if (where != "typed")
        QCOMPARE(withoutSettings(SqliteFixture::contents(path)), withoutSettings(before));
}

QTEST_MAIN(TestCuttingInputs)
#include "tst_cuttinginputs.moc"
