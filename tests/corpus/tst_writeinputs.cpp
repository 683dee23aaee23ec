// Files the programs write onto a disk that has no room for them, the programs run as a user
// or a build runs them: the save fails with the reason in Russian, the run ends in failure,
// the file that was there stays byte for byte, and no temporary file is left beside it.
// A full disk of the test's own is a small tmpfs, which only root may mount: without it the
// cases are skipped with a message.

#include "tests/support/patience.h"
#include "tests/corpus/corpuschecks.h"
#include "tests/support/owndisplay.h"
#include "tests/support/smalldisk.h"
#include "tests/support/sqlitefixture.h"
#include "tests/support/testenv.h"

#include <QDate>
#include <QDir>
#include <QProcess>
#include <QtTest>

#include <memory>
#include <unistd.h>

using brvtest::OwnDisplay;
using brvtest::SmallDisk;
using brvtest::SqliteFixture;
using brvtest::TestEnv;
using corpus::largestChildMegabytes;
using corpus::entries;

namespace {

// Sound contents of the kind of file, so that a program reading it back would take it.
QByteArray oldContents(const QString &name)
{
    return "<!-- the last good copy of " + name.toUtf8() + " -->\n" + corpus::randomBytes(3000, 11).toHex();
}

} // namespace

class TestWriteInputs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void editorSaveOnFullDisk_data();
    void editorSaveOnFullDisk();
    void configurationOnFullDisk_data();
    void configurationOnFullDisk();

private:
    // Runs the editor on the macro; its standard error through log. -1: still running after
    // a minute, -2: crashed.
    int runEditor(const QByteArray &program, const QString &display, QString *log);
    TestEnv *m_env = nullptr;
    std::unique_ptr<OwnDisplay> m_display;
};

void TestWriteInputs::initTestCase()
{
    m_env = new TestEnv;
    QVERIFY(m_env->installBuiltApp());
    // The first run creates the editor's settings, so that the runs below only save.
    QString log;
    QCOMPARE(runEditor("quit();\n", QString(), &log), 0);
}

void TestWriteInputs::cleanupTestCase()
{
    m_display.reset();
    delete m_env;
}

int TestWriteInputs::runEditor(const QByteArray &program, const QString &display, QString *log)
{
    static int count = 0;
    return corpus::runEditorMacro(m_env->path(QStringLiteral("Brelvik")),
                                  QDir(m_env->tempDir()).filePath(QStringLiteral("write%1.smac").arg(++count)), program, log,
                                  {display, QString()});
}

void TestWriteInputs::editorSaveOnFullDisk_data()
{
    QTest::addColumn<QString>("file");     // on the small disk
    QTest::addColumn<QByteArray>("call");  // %1 the file's path
    QTest::addColumn<qint64>("left");      // bytes left on the disk
    QTest::addColumn<bool>("picture");     // of a view: drawn on a display, which a view needs
    QTest::addColumn<QString>("reason");   // empty: the file is written
    QTest::addColumn<bool>("lateSpace");   // the disk finds the room gone only at the flush
    const QString full = QStringLiteral("на диске нет места");
    const QByteArray save = "savedoc('%1');";
    const QByteArray exported = "ExpImage('%1');";
    // A document small enough to sit in a writer's buffer until the close.
    QTest::newRow("small .xml document, disk full") << "doc.xml" << save << qint64(0) << false << full << false;
    QTest::newRow("small .bin document, disk full") << "doc.bin" << save << qint64(0) << false << full << false;
    QTest::newRow("large .xml document, less room than it needs") << "big.xml" << save << qint64(16384) << false << full << false;
    QTest::newRow("large .bin document, less room than it needs") << "big.bin" << save << qint64(8192) << false << full << false;
    QTest::newRow("drawing .svg, disk full") << "plan.svg" << exported << qint64(0) << true << full << false;
    QTest::newRow("drawing .pdf, disk full") << "plan.pdf" << exported << qint64(0) << true << full << false;
    QTest::newRow("drawing .emf, disk full") << "plan.emf" << exported << qint64(0) << true << full << false;
    QTest::newRow("drawing .eps, disk full") << "plan.eps" << exported << qint64(0) << true << full << false;
    QTest::newRow("picture .png, disk full") << "photo.png" << exported << qint64(0) << true << full << false;
    QTest::newRow("picture .jpg, disk full") << "photo.jpg" << exported << qint64(0) << true << full << false;
    // A disk that takes the writes into memory and finds at the flush that the space behind it
    // is gone, as a thinly provisioned one does.
    QTest::newRow("small .xml document, no room at the flush") << "doc.xml" << save << qint64(0) << false << full << true;
    QTest::newRow("large .bin document, no room at the flush") << "big.bin" << save << qint64(0) << false << full << true;
    QTest::newRow("drawing .svg, no room at the flush") << "plan.svg" << exported << qint64(0) << true << full << true;
    // The same disk with room: the setting up is sound, the file is replaced.
    QTest::newRow("document with room enough") << "doc.xml" << save << qint64(512 << 10) << false << QString() << false;
    QTest::newRow("picture with room enough") << "photo.png" << exported << qint64(512 << 10) << true << QString() << false;
}

void TestWriteInputs::editorSaveOnFullDisk()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, call);
    QFETCH(qint64, left);
    QFETCH(bool, picture);
    QFETCH(QString, reason);
    QFETCH(bool, lateSpace);
    SmallDisk disk(lateSpace ? 8 << 20 : 1 << 20, lateSpace);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.skipReason()));
    QString display;
    if (picture) {
        if (!m_display && OwnDisplay::available())
            m_display.reset(new OwnDisplay);
        if (!m_display || m_display->name().isEmpty())
            QSKIP("no X display of the test's own for the view to be drawn");
        display = m_display->name();
    }
    const QString path = disk.path() + QLatin1Char('/') + file;
    const QByteArray old = oldContents(file);
    QVERIFY(corpus::writeBytes(path, old));
    {
        // On the disk before its room goes.
        QFile flushed(path);
        QVERIFY(flushed.open(QIODevice::ReadOnly));
        QCOMPARE(::fsync(flushed.handle()), 0);
    }
    QVERIFY(disk.fill(left));
    const QStringList before = entries(disk.path());

    // Large documents: enough boxes that the file is far larger than the room left.
    QByteArray program = "newdoc();\n";
    const int boxes = file.startsWith(QLatin1String("big")) ? 120 : 1;
    program += "for (var i = 0; i < " + QByteArray::number(boxes) + "; i++)\n    box(i * 20, 0, 0, i * 20 + 10, 10, 10, 'b' + i);\n";
    program += "fitall();\n";
    const QByteArray target = QString(call).arg(path).toUtf8();
    // On a display a failure would wait in a box for a click: the macro catches it and says it.
    if (picture)
        program += "try {\n    " + target + "\n    history('written');\n} catch (e) {\n    history('refused: ' + e.message);\n}\n";
    else
        program += target + "\nhistory('written');\n";
    program += "quit();\n";

    QString log;
    const int status = runEditor(program, display, &log);
    QVERIFY2(largestChildMegabytes() < 1536, qPrintable(QString::number(largestChildMegabytes())));
    if (reason.isEmpty()) {
        QVERIFY2(status == 0, qPrintable(QString::number(status) + QLatin1Char(' ') + log.left(4000)));
        QVERIFY(log.contains(QStringLiteral("written")));
        QVERIFY(corpus::readBytes(path) != old);
        QVERIFY(QFileInfo(path).size() > 100);
        QCOMPARE(entries(disk.path()), before);
        return;
    }
    // A failed save is the macro's failure: the run does not end in success, nothing says
    // the file was written, and the message names the file and the reason.
    QVERIFY2(status == (picture ? 0 : 1), qPrintable(QString::number(status) + QLatin1Char(' ') + log.left(4000)));
    QVERIFY2(!log.contains(QStringLiteral("written")), qPrintable(log.left(4000)));
    QVERIFY2(log.contains(path) && log.contains(reason), qPrintable(log.right(1500)));
    if (picture)
        QVERIFY2(log.contains(QStringLiteral("refused: ")), qPrintable(log.left(4000)));
    const int at = log.indexOf(path);
    const QString message = log.mid(at, log.indexOf(QStringLiteral("Команда"), at) - at);
    QVERIFY2(corpus::speaksRussian(message, {path}), qPrintable(message));
    QCOMPARE(corpus::readBytes(path), old);
    QCOMPARE(entries(disk.path()), before);
}

void TestWriteInputs::configurationOnFullDisk_data()
{
    QTest::addColumn<qint64>("left");
    QTest::addColumn<bool>("full");
    QTest::newRow("disk full") << qint64(0) << true;
    QTest::newRow("room enough") << qint64(256 << 10) << false;
}

void TestWriteInputs::configurationOnFullDisk()
{
    QFETCH(qint64, left);
    QFETCH(bool, full);
    // Room for the program as this build made it (a sanitized one is ten times the size)
    // and the installation; what is left is filled below.
    const QString built = TestEnv::builtProgram(QStringLiteral("BrvConfig"));
    SmallDisk disk(QFileInfo(built).size() + (2 << 20));
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.skipReason()));
    // An installation on the small disk: the program in its folder, the databases it writes.
    const QString root = disk.path() + QStringLiteral("/root");
    const QString app = root + QStringLiteral("/app");
    QVERIFY(QDir().mkpath(app));
    const QString program = app + QStringLiteral("/BrvConfig");
    QVERIFY(QFile::copy(built, program));
    QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(SqliteFixture::create(app + QStringLiteral("/Settings.db"),
                                  {"CREATE TABLE Settings(id INTEGER,value TEXT)", "INSERT INTO Settings VALUES (1, '')"}));
    QVERIFY(SqliteFixture::create(app + QStringLiteral("/Cutting.db"),
                                  {"CREATE TABLE Settings(Nmb INTEGER PRIMARY KEY,Value TEXT)", "INSERT INTO Settings VALUES (3, '')"}));
    QVERIFY(SqliteFixture::create(root + QStringLiteral("/База%1.db").arg(QDate::currentDate().year()),
                                  {"CREATE TABLE CurrentPath(Sort INTEGER PRIMARY KEY,Name TEXT,Description TEXT,Path TEXT)",
                                   "INSERT INTO CurrentPath VALUES (1, 'ModelsPath', '', '')"}));
    QVERIFY(corpus::addInstallationParts(root, QDate::currentDate().year()));
    const QString config = app + QStringLiteral("/Brelvik.cfg");
    const QByteArray old = "/old/Модели/\n/old/kupe.db\n";
    QVERIFY(corpus::writeBytes(config, old));
    QVERIFY(disk.fill(left));
    const QStringList rootBefore = entries(root);
    const QStringList appBefore = entries(app);
    const QMap<QString, QByteArray> databases = corpus::folderHashes(root, {QStringLiteral("app/Brelvik.cfg"),
                                                                            QStringLiteral("app/BrvConfig")});

    // Run silently, as an installer runs it: no display, failures on standard error.
    QProcess process;
    process.setProcessEnvironment(corpus::environmentWithoutDisplay());
    process.start(program, {QStringLiteral("silent")});
    QVERIFY(process.waitForFinished(brvtest::kPatienceMs));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    QCOMPARE(entries(root), rootBefore);
    QCOMPARE(entries(app), appBefore);
    if (!full) {
        QVERIFY2(process.exitCode() == 0, qPrintable(errors));
        QVERIFY(errors.isEmpty());
        QVERIFY(corpus::readBytes(config).startsWith((root + QStringLiteral("/Модели/\n")).toUtf8()));
        return;
    }
    QCOMPARE(process.exitCode(), 1);
    // The first write the full disk stops says so with its reason, and nothing is moved.
    QVERIFY2(errors.startsWith(QStringLiteral("BrvConfig: Не смогли записать настройки в Settings.db. На диске нет места.\n"))
                 && errors.contains(QStringLiteral("BrvConfig: Установка не перенесена: ни одна настройка путей не записана.")),
             qPrintable(errors));
    QVERIFY2(corpus::speaksRussian(errors, {QStringLiteral("BrvConfig"), config, QStringLiteral("Settings.db"),
                                            QStringLiteral("Cutting.db")}),
             qPrintable(errors));
    QCOMPARE(corpus::readBytes(config), old);
    // What the databases could not take they kept as it was.
    QCOMPARE(corpus::folderHashes(root, {QStringLiteral("app/Brelvik.cfg"), QStringLiteral("app/BrvConfig")}), databases);
}

QTEST_MAIN(TestWriteInputs)
#include "tst_writeinputs.moc"
