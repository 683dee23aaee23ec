// The installation as the build ships it, started as a user starts it: the editor run on a
// macro places every shipped prototype from the libraries that the paths file names,
// without a message, and each placed piece is a prototype object of its library; every
// shipped prototype has a drawing macro that the editor runs on an item's constants as the
// database program hands them over, writing the item's drawings; and no shipped file holds
// a folder of the machine that built it.

#include "tests/support/owndisplay.h"
#include "tests/support/sqlitefixture.h"
#include "tests/support/testenv.h"

#include <QDirIterator>

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QtTest>

using brvtest::OwnDisplay;
using brvtest::SqliteFixture;
using brvtest::TestEnv;

class TestInstallation : public QObject
{
    Q_OBJECT
private slots:
    void editorPlacesEveryShippedPrototype();
    void everyPrototypeDrawsItsItem();
    void shippedFilesHoldNoBuildPath();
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

// The hand-over of the database program's drawing run, written by hand: one constants set
// per prototype with its default parameters, the library folder and the drawing prefix, and
// one macro that draws them all and quits. The editor draws what its views show, so it runs
// on a display, as it does for the database program.
void TestInstallation::everyPrototypeDrawsItsItem()
{
    if (!OwnDisplay::available())
        QSKIP("Xvfb or xdotool is not installed");
    const OwnDisplay display;
    QVERIFY2(!display.name().isEmpty(), "Xvfb did not start");
    TestEnv env;
    QVERIFY(env.installShipped());
    const QString root = env.rootDir();
    const QString guide = root + QStringLiteral("/Прототипы/prototypes.db");
    const QList<QVariantList> prototypes = SqliteFixture::rows(
        guide, QStringLiteral("SELECT Proto.ProtoID, Proto.ProtoDMacro, ProtoLib.ProtoSubPath FROM Proto "
                              "JOIN ProtoLib ON ProtoLib.ProtoLibName = Proto.ProtoLibName ORDER BY Proto.ProtoID"));
    QCOMPARE(prototypes.size(), 6);
    const QString constants = env.tempDir() + QStringLiteral("/tmp.db");
    const QString drawings = env.tempDir() + QStringLiteral("/drawings");
    QVERIFY(QDir().mkpath(drawings));
    QStringList statements{QStringLiteral("CREATE TABLE TempConstants(VARSETID INTEGER,VARNAME TEXT,VARVALUE REAL)")};
    QString macro = QStringLiteral("var isPerspectiva = IsPerspective(); if (isPerspectiva) SetPerspective(false); ");
    for (const QVariantList &prototype : prototypes) {
        const QString id = prototype.at(0).toString();
        QVERIFY2(!prototype.at(1).toString().isEmpty(), qPrintable(id));
        const QString folder = root + QStringLiteral("/Прототипы/") + prototype.at(2).toString();
        const QString file = folder + prototype.at(1).toString() + QStringLiteral(".smac");
        QVERIFY2(QFileInfo::exists(file), qPrintable(file));
        for (const QVariantList &parameter : SqliteFixture::rows(
                 guide, QStringLiteral("SELECT ParName, DefValue FROM ProtoPar WHERE ProtoID = %1").arg(id)))
            statements << QStringLiteral("INSERT INTO TempConstants VALUES (%1, '%2', %3)")
                              .arg(id, parameter.at(0).toString(), parameter.at(1).toString());
        statements << QStringLiteral("INSERT INTO TempConstants VALUES (%1, 'SVGPath', '%2/P%1_')").arg(id, drawings)
                   << QStringLiteral("INSERT INTO TempConstants VALUES (%1, 'ProtoPath', '%2')").arg(id, folder)
                   << QStringLiteral("INSERT INTO TempConstants VALUES (%1, 'DrwEdit', 0)").arg(id);
        macro += QStringLiteral("newdoc(); LoadConstants('%1',%2); macro('%3'); closedoc(); ").arg(constants, id, file);
    }
    macro += QStringLiteral("SetPerspective(isPerspectiva); quit(); ");
    QVERIFY(SqliteFixture::create(constants, statements));
    QVERIFY(env.writeFile(QStringLiteral("tmp.smac"), "\xEF\xBB\xBF" + macro.toUtf8()));

    QProcess editor;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display.name());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    editor.setProcessEnvironment(environment);
    editor.start(env.path(QStringLiteral("Brelvik")), {env.path(QStringLiteral("tmp.smac"))});
    QVERIFY(editor.waitForFinished(90000));
    const QString said = QString::fromUtf8(editor.readAllStandardError());
    QVERIFY2(editor.exitStatus() == QProcess::NormalExit && editor.exitCode() == 0, qPrintable(said));
    for (const QString &line : said.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        QVERIFY2(line.startsWith(QLatin1String("QStandardPaths")) || line.contains(QLatin1String("propagateSizeHints")),
                 qPrintable(line));
    // Two drawings of each item, each a vector drawing with lines in it, and no third.
    for (const QVariantList &prototype : prototypes) {
        const QString prefix = drawings + QStringLiteral("/P") + prototype.at(0).toString() + QLatin1Char('_');
        for (int n : {1, 2}) {
            QFile drawing(prefix + QString::number(n) + QStringLiteral(".svg"));
            QVERIFY2(drawing.open(QIODevice::ReadOnly), qPrintable(drawing.fileName()));
            const QByteArray svg = drawing.readAll();
            QVERIFY2(svg.contains("<svg") && svg.contains("<polyline"), qPrintable(drawing.fileName()));
        }
        QVERIFY(!QFileInfo::exists(prefix + QStringLiteral("3.svg")));
    }
}

// The files a new installation gets name no folder of the build, of its sources or of the
// home of the user who built it, as UTF-8 or UTF-16 text.
void TestInstallation::shippedFilesHoldNoBuildPath()
{
    const QString shipped = QFileInfo(TestEnv::builtAppDir()).absolutePath() + QStringLiteral("/shipped");
    QVERIFY(QFileInfo(shipped).isDir());
    QStringList folders{QFileInfo(shipped).absolutePath(), QDir(TestEnv::sourceDir()).absolutePath(), QDir::homePath()};
    QList<QByteArray> patterns;
    for (const QString &folder : folders) {
        patterns << folder.toUtf8();
        QByteArray utf16;
        for (const QChar c : folder)
            utf16.append(char(c.unicode() & 0xff)).append(char(c.unicode() >> 8));
        patterns << utf16;
    }
    int files = 0;
    QDirIterator it(shipped, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        ++files;
        for (const QByteArray &pattern : qAsConst(patterns))
            QVERIFY2(!bytes.contains(pattern), qPrintable(file.fileName() + QLatin1String(": ") + QString::fromUtf8(pattern)));
    }
    QVERIFY(files > 20);
}

QTEST_GUILESS_MAIN(TestInstallation)
#include "tst_installation.moc"
