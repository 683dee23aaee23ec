// The one judgement of a file before a program reads it: a regular file within the bound
// of its kind opens; anything else is refused at once with a Russian reason, a named pipe
// above all, whose opening would otherwise wait for a writer for ever.

#include "common/fileopen.h"

#include <QtTest>

#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

class TestFileOpen : public QObject
{
    Q_OBJECT

private slots:
    void judgesBeforeOpening_data();
    void judgesBeforeOpening();
};

void TestFileOpen::judgesBeforeOpening_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qint64>("most");
    QTest::addColumn<QString>("problem"); // empty: the file opens and reads whole
    QTest::addColumn<bool>("judgedByName"); // readFileProblem says the same problem
    QTest::newRow("regular file within its bound") << "file" << qint64(1024) << QString() << true;
    QTest::newRow("regular file of exactly the bound") << "file" << qint64(10) << QString() << true;
    QTest::newRow("larger than the bound") << "big" << qint64(1024 * 1024) << QStringLiteral("файл больше 1 МБ") << true;
    QTest::newRow("named pipe") << "pipe" << qint64(1024) << QStringLiteral("это не файл") << true;
    QTest::newRow("link to a named pipe") << "link" << qint64(1024) << QStringLiteral("это не файл") << true;
    QTest::newRow("folder") << "folder" << qint64(1024) << QStringLiteral("это не файл") << true;
    QTest::newRow("device") << "device" << qint64(1024) << QStringLiteral("это не файл") << true;
    // A missing file is the caller's to say (or to create): only the opening refuses it.
    QTest::newRow("missing") << "missing" << qint64(1024) << QStringLiteral("файл или папка не найдены") << false;
}

void TestFileOpen::judgesBeforeOpening()
{
    QFETCH(QString, kind);
    QFETCH(qint64, most);
    QFETCH(QString, problem);
    QFETCH(bool, judgedByName);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString path = dir.filePath(QStringLiteral("input"));
    const QByteArray contents = "0123456789";
    if (kind == QLatin1String("file")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size());
    } else if (kind == QLatin1String("big")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(1024 * 1024 + 1));
    } else if (kind == QLatin1String("pipe") || kind == QLatin1String("link")) {
        const QString pipe = dir.filePath(QStringLiteral("pipe"));
        QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
        if (kind == QLatin1String("link"))
            QVERIFY(QFile::link(pipe, path));
        else
            path = pipe;
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(path));
    } else if (kind == QLatin1String("device")) {
        path = QStringLiteral("/dev/zero");
    }
    QCOMPARE(brv::readFileProblem(path, most), judgedByName ? problem : QString());
    QFile file(path);
    QString reason;
    const bool opened = brv::openForReading(file, most, &reason);
    QCOMPARE(opened, problem.isEmpty());
    QCOMPARE(reason, problem);
    if (opened)
        QCOMPARE(file.readAll(), contents);
    else
        QVERIFY(!file.isOpen());
    QCOMPARE(brv::readRefusal(path, QStringLiteral("это не файл")),
             QStringLiteral("Файл %1 не прочитан: это не файл.").arg(path));
}

QTEST_GUILESS_MAIN(TestFileOpen)
#include "tst_fileopen.moc"
