// The installation as the build ships it, started as a user starts it: the editor run on a
// macro places every shipped prototype from the libraries that the paths file names,
// without a message, and each placed piece is a prototype object of its library.

#include "tests/support/testenv.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QtTest>

using brvtest::TestEnv;

class TestInstallation : public QObject
{
    Q_OBJECT
private slots:
    void editorPlacesEveryShippedPrototype();
};

void TestInstallation::editorPlacesEveryShippedPrototype()
{
    TestEnv env;
    QVERIFY(env.installShipped());
    // The configuration tool named the two libraries, and both are there.
    QFile config(env.path(QStringLiteral("Brelvik.cfg")));
    QVERIFY(config.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(config.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    for (const QString &line : lines)
        QVERIFY2(QFileInfo::exists(line), qPrintable(line));

    const QString project = env.tempDir() + QStringLiteral("/all.xml");
    QVERIFY(env.writeFile(QStringLiteral("all.smac"),
                          "\xEF\xBB\xBF"
                              + QStringLiteral("newdoc();\n"
                                         "var ids = [1, 2, 3, 4, 5, 10];\n"
                                         "for (var i = 0; i < ids.length; i++)\n"
                                         "    AddProto(ids[i], i * 2000, 0, 0);\n"
                                         "savedoc('%1');\nquit();\n")
                              .arg(project)
                              .toUtf8()));
    QProcess editor;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    editor.setProcessEnvironment(environment);
    editor.start(env.path(QStringLiteral("Brelvik")), {env.path(QStringLiteral("all.smac"))});
    QVERIFY(editor.waitForFinished(60000));
    const QString said = QString::fromUtf8(editor.readAllStandardError());
    QVERIFY2(editor.exitCode() == 0, qPrintable(said));
    // A batch run writes its message boxes to standard error: there are none.
    for (const QString &line : said.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        QVERIFY2(line.startsWith(QLatin1String("QStandardPaths")) || line.contains(QLatin1String("propagateSizeHints")),
                 qPrintable(line));

    // Each piece carries its prototype string: library, prototype number.
    QFile saved(project);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray document = saved.readAll();
    for (const char *prototype : {"share 1", "share 2", "share 3", "share 4", "share 5", "kupe 10"})
        QVERIFY2(document.contains(QByteArray(">") + prototype + "<"), prototype);
}

QTEST_GUILESS_MAIN(TestInstallation)
#include "tst_installation.moc"
