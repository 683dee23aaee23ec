// The drawings of what a new installation ships: every model of the model catalogue and the
// example "Кухня прямая", in every preset view, written by the real editor's batch run in
// every vector format. Each file is read by the strict reader of its format and by the
// format's other programs, which say nothing of a fault and draw every line of it.

#include <QtTest>

#include "editor/drawing/tests/drawingfiles.h"
#include "tests/support/testenv.h"

#include <QDirIterator>
#include <QProcess>

namespace {

const QStringList kViews = {QStringLiteral("viewtop"),  QStringLiteral("viewfront"), QStringLiteral("viewback"),
                            QStringLiteral("viewleft"), QStringLiteral("viewright"), QStringLiteral("viewbottom"),
                            QStringLiteral("viewaxo")};
const QStringList kFormats = {QStringLiteral("svg"), QStringLiteral("pdf"), QStringLiteral("eps"),
                              QStringLiteral("emf")};

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A JavaScript string of a text.
QString quoted(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

} // namespace

class TestShippedDrawings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void everyDrawingReadsWhole_data();
    void everyDrawingReadsWhole();

private:
    brvtest::TestEnv m_env;
    QStringList m_documents; // the names the drawings are written under
};

void TestShippedDrawings::initTestCase()
{
    QVERIFY(m_env.installShipped());
    // The models as a user opens them from the catalogue, the example as its menu runs it.
    QStringList models;
    QDirIterator it(m_env.rootDir() + QStringLiteral("/Модели"), {QStringLiteral("*.xml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        models << it.next();
    models.sort();
    QVERIFY(models.size() >= 6);
    QString program = QStringLiteral("var views = [%1];\nvar names = ['%2'];\nvar formats = ['%3'];\n"
                                     "function drawings(name) {\n"
                                     "  for (var v = 0; v < views.length; v++) {\n"
                                     "    views[v]();\n    fitall();\n"
                                     "    for (var f = 0; f < formats.length; f++)\n"
                                     "      ExpImage(%4 + name + '-' + names[v] + '.' + formats[f]);\n"
                                     "  }\n}\n")
                          .arg(kViews.join(QStringLiteral(", ")), kViews.join(QStringLiteral("', '")),
                               kFormats.join(QStringLiteral("', '")), quoted(m_env.path(QStringLiteral("drawings/"))));
    for (int i = 0; i < models.size(); ++i) {
        m_documents << QFileInfo(models[i]).completeBaseName();
        program += QStringLiteral("loaddoc(%1);\ndrawings(%2);\nclosedoc();\n").arg(quoted(models[i]), quoted(m_documents.last()));
    }
    m_documents << QStringLiteral("Кухня прямая");
    program += QStringLiteral("newdoc();\nmacro(%1);\ndrawings(%2);\nquit();\n")
                   .arg(quoted(m_env.path(QStringLiteral("Examples/Кухни/Кухня прямая.smac"))), quoted(m_documents.last()));
    QVERIFY(QDir().mkpath(m_env.path(QStringLiteral("drawings"))));
    QVERIFY(m_env.writeFile(QStringLiteral("drawings.smac"), "\xEF\xBB\xBF" + program.toUtf8()));

    QProcess editor;
    editor.setProcessChannelMode(QProcess::MergedChannels);
    editor.start(m_env.path(QStringLiteral("Brelvik")), {m_env.path(QStringLiteral("drawings.smac"))});
    QVERIFY(editor.waitForFinished(240000));
    QVERIFY2(editor.exitStatus() == QProcess::NormalExit && editor.exitCode() == 0, editor.readAll().constData());
}

void TestShippedDrawings::everyDrawingReadsWhole_data()
{
    QTest::addColumn<QString>("file");
    for (const QString &document : m_documents)
        for (const QString &view : kViews)
            for (const QString &format : kFormats) {
                const QString name = document + QLatin1Char('-') + view + QLatin1Char('.') + format;
                QTest::newRow(name.toUtf8().constData()) << m_env.path(QStringLiteral("drawings/") + name);
            }
}

void TestShippedDrawings::everyDrawingReadsWhole()
{
    QFETCH(QString, file);
    const QString format = QFileInfo(file).suffix();
    const QByteArray bytes = readFile(file);
    QVERIFY2(!bytes.isEmpty(), qPrintable(file));
    drawingfiles::Drawing drawing;
    QString error;
    const bool read = drawingfiles::readDrawing(format, bytes, &drawing, &error);
    QVERIFY2(read, qPrintable(error));
    QVERIFY(!drawing.paths.isEmpty());
    if (format == QLatin1String("emf"))
        return; // no other program of this system reads a metafile

    // Drawn with the lines a pixel wide (two for the SVG, whose lines snap to the pixels),
    // every polyline of the file is ink where its longest piece has its middle: no path
    // dropped, none drawn elsewhere.
    const double pixels = (format == QLatin1String("svg") ? 2.0 : 1.0) / drawing.lineWidth;
    const QImage picture = drawingfiles::renderedByOtherPrograms(file, pixels, &error);
    QVERIFY2(!picture.isNull(), qPrintable(error));
    int looked = 0;
    for (const drawingfiles::Path &path : drawing.paths) {
        QLineF longest;
        for (int i = 1; i < path.points.size(); ++i)
            if (QLineF(path.points[i - 1], path.points[i]).length() > longest.length())
                longest = QLineF(path.points[i - 1], path.points[i]);
        if (longest.length() * pixels < 4)
            continue; // a stroke of a pixel or two, hidden by any line beside it
        ++looked;
        const QPointF at = drawingfiles::pictureOf(file, drawing, longest.center(), pixels);
        QVERIFY2(drawingfiles::darkNear(picture, at, 2),
                 qPrintable(QStringLiteral("nothing drawn at (%1, %2) of the picture").arg(at.x()).arg(at.y())));
    }
    QVERIFY(looked > 0);
}

QTEST_MAIN(TestShippedDrawings)
#include "test_shipped_drawings.moc"
