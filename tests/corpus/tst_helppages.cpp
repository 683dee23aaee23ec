// Help pages that a damaged or planted help file brings to the help viewer: a start page nested
// thousands of levels deep, a page of nested tables, a picture that claims a giant size, pages
// and style sheets far larger than help pages are. The viewer shows its window within seconds
// and a few hundred megabytes whatever the page holds: a page it cannot lay out is replaced by
// a Russian page that says why, a picture it cannot afford is left out; no file changes.

#include "common/htmlcheck.h"
#include "tools/helpviewer/helpdialog.h"

#include "tests/corpus/corpuschecks.h"
#include "tests/support/testenv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QHelpEngine>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

using brvtest::TestEnv;

namespace {

using Files = QMap<QString, QByteArray>; // help files by their name under HTML/

QByteArray nested(const QByteArray &open, const QByteArray &close, int depth, const QByteArray &inside)
{
    return open.repeated(depth) + inside + close.repeated(depth);
}

QByteArray page(const QByteArray &body)
{
    return "<!DOCTYPE html><html lang=\"ru\"><head><meta charset=\"utf-8\"/><title>Проба</title>"
           "<link rel=\"stylesheet\" type=\"text/css\" href=\"style.css\"/></head><body>"
           + body + "</body></html>";
}

// A picture of the given size that decodes (a plain colour, so it is small as a file).
QByteArray plainJpeg(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(200, 180, 150));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 50);
    return bytes;
}

} // namespace

class TestHelpPages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pageIsCheckedBeforeItIsShown_data();
    void pageIsCheckedBeforeItIsShown();
    void linkedPageIsCheckedToo();

private:
    // Compiles the files into the application folder's help collection as the build does.
    bool makeHelp(const Files &files, QString *error);
    QScopedPointer<TestEnv> m_env;
    QString m_generator;
};

void TestHelpPages::initTestCase()
{
    m_env.reset(new TestEnv);
    QVERIFY(QDir().mkpath(m_env->path(QStringLiteral("src/help"))));
    m_generator = QStandardPaths::findExecutable(QStringLiteral("qhelpgenerator"));
    if (m_generator.isEmpty())
        m_generator = QStandardPaths::findExecutable(QStringLiteral("qhelpgenerator"), {QStringLiteral("/usr/lib/qt5/bin")});
    QVERIFY2(!m_generator.isEmpty(), "qhelpgenerator is not installed");
}

bool TestHelpPages::makeHelp(const Files &files, QString *error)
{
    const QString folder = QDir(m_env->tempDir()).filePath(QStringLiteral("helpsource"));
    QDir(folder).removeRecursively();
    if (!QDir().mkpath(folder + QStringLiteral("/HTML")))
        return false;
    QByteArray list;
    for (auto it = files.constBegin(); it != files.constEnd(); ++it) {
        if (!corpus::writeBytes(folder + QStringLiteral("/HTML/") + it.key(), it.value()))
            return false;
        list += "<file>HTML/" + it.key().toUtf8() + "</file>";
    }
    const QByteArray project =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><QtHelpProject version=\"1.0\">"
        "<namespace>korvan.dalmesk.brelvik.1_0</namespace><virtualFolder>documentation</virtualFolder>"
        "<filterSection><toc><section title=\"Проба\" ref=\"HTML/index.html\"><section title=\"Вторая\" "
        "ref=\"HTML/second.html\"/></section></toc><keywords/><files>"
        + list + "</files></filterSection></QtHelpProject>";
    const QByteArray collection =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><QHelpCollectionProject version=\"1.0\"><docFiles><generate><file>"
        "<input>helpbrelvik.qhp</input><output>helpbrelvik.qch</output></file></generate><register>"
        "<file>helpbrelvik.qch</file></register></docFiles></QHelpCollectionProject>";
    if (!corpus::writeBytes(folder + QStringLiteral("/helpbrelvik.qhp"), project)
        || !corpus::writeBytes(folder + QStringLiteral("/helpbrelvik.qhcp"), collection))
        return false;
    QProcess generator;
    generator.setWorkingDirectory(folder);
    generator.start(m_generator, {QStringLiteral("-silent"), QStringLiteral("helpbrelvik.qhcp"), QStringLiteral("-o"),
                                  QStringLiteral("helpbrelvik.qhc")});
    if (!generator.waitForFinished(60000) || generator.exitCode() != 0) {
        *error = QString::fromLocal8Bit(generator.readAllStandardError() + generator.readAllStandardOutput());
        return false;
    }
    for (const char *name : {"helpbrelvik.qhc", "helpbrelvik.qch"}) {
        const QString target = m_env->path(QStringLiteral("src/help/")) + QLatin1String(name);
        QFile::remove(target);
        const QString made = folder + QLatin1Char('/') + QLatin1String(name);
        if (!QFile::copy(made, target))
            return false;
        // The times the generator gave: a help file newer than its collection is read into it
        // again by the help engine, which would change the collection under the test.
        QFile copy(target);
        if (!copy.open(QIODevice::ReadWrite)
            || !copy.setFileTime(QFileInfo(made).lastModified(), QFileDevice::FileModificationTime))
            return false;
    }
    return true;
}

void TestHelpPages::pageIsCheckedBeforeItIsShown_data()
{
    QTest::addColumn<Files>("files");
    QTest::addColumn<QString>("shown");   // a text the window shows
    QTest::addColumn<QString>("refused"); // what is refused, "" for nothing
    const QByteArray css = "body { font-family: sans-serif; }";
    auto withStyle = [&](const QByteArray &index, Files more = {}) {
        more.insert(QStringLiteral("index.html"), index);
        if (!more.contains(QStringLiteral("style.css")))
            more.insert(QStringLiteral("style.css"), css);
        return more;
    };
    const QString notShown = QStringLiteral("Страница справки не показана");

    QTest::newRow("100,000 nested div")
        << withStyle(page(nested("<div>", "</div>", 100000, "глубоко")))
        << notShown << QStringLiteral("страница больше 128 КБ");
    QTest::newRow("10,000 nested div")
        << withStyle(page(nested("<div>", "</div>", 10000, "глубоко")))
        << notShown << QStringLiteral("элементы страницы вложены один в другой глубже 100 уровней");
    QTest::newRow("101 nested div")
        << withStyle(page(nested("<div>", "</div>", 101, "глубоко")))
        << notShown << QStringLiteral("элементы страницы вложены один в другой глубже 100 уровней");
    QTest::newRow("3,000 nested tables")
        << withStyle(page(nested("<table><tr><td>", "</td></tr></table>", 3000, "глубоко")))
        << notShown << QStringLiteral("таблицы страницы вложены одна в другую глубже 8 уровней");
    QTest::newRow("9 nested tables")
        << withStyle(page(nested("<table><tr><td>", "</td></tr></table>", 9, "глубоко")))
        << notShown << QStringLiteral("таблицы страницы вложены одна в другую глубже 8 уровней");
    QTest::newRow("5,000 nested lists")
        << withStyle(page(nested("<ul><li>", "</li></ul>", 5000, "глубоко")))
        << notShown << QStringLiteral("элементы страницы вложены один в другой глубже 100 уровней");
    QTest::newRow("a word of 2 MB")
        << withStyle(page("<p>" + QByteArray(2 * 1024 * 1024, 'x') + "</p>"))
        << notShown << QStringLiteral("страница больше 128 КБ");
    // The largest that passes: every bound reached, laid out in a few seconds.
    QTest::newRow("8 nested tables, 95 nested div, a word of 120 KB")
        << withStyle(page(nested("<table><tr><td>", "</td></tr></table>", 8, "таблицы")
                          + nested("<div>", "</div>", 95, "блоки") + "<p>" + QByteArray(120 * 1024, 'x') + "</p>"))
        << QStringLiteral("таблицы") << QString();
    QTest::newRow("8,000 paragraphs left open")
        << withStyle(page(QByteArray("<p>абзац ").repeated(8000)))
        << QStringLiteral("абзац") << QString();
    QTest::newRow("a 685-byte JPEG claiming 23,000 x 23,000")
        << withStyle(page("<p>рисунок</p><img src=\"big.jpg\"/>"), {{QStringLiteral("big.jpg"), corpus::jpegClaiming(23000, 23000)}})
        << QStringLiteral("рисунок") << QStringLiteral("изображение слишком велико: 23000 × 23000 точек");
    QTest::newRow("a PNG claiming 5,000 x 5,000")
        << withStyle(page("<p>рисунок</p><img src=\"big.png\"/>"), {{QStringLiteral("big.png"), corpus::pngClaiming(5000, 5000)}})
        << QStringLiteral("рисунок") << QStringLiteral("изображение слишком велико: 5000 × 5000 точек");
    QTest::newRow("a damaged picture")
        << withStyle(page("<p>рисунок</p><img src=\"bad.jpg\"/>"), {{QStringLiteral("bad.jpg"), corpus::randomBytes(3000, 7)}})
        << QStringLiteral("рисунок") << QStringLiteral("файл не является изображением или поврежден");
    QTest::newRow("three pictures of 4096 x 4096")
        << withStyle(page("<p>рисунки</p><img src=\"a.jpg\"/><img src=\"b.jpg\"/><img src=\"c.jpg\"/>"),
                     {{QStringLiteral("a.jpg"), plainJpeg(4096, 4096)}, {QStringLiteral("b.jpg"), plainJpeg(4096, 4096)},
                      {QStringLiteral("c.jpg"), plainJpeg(4096, 4096)}})
        << QStringLiteral("рисунки") << QStringLiteral("рисунки страницы вместе больше 40 млн точек");
    QTest::newRow("a style sheet of 1 MB")
        << withStyle(page("<p>стиль</p>"), {{QStringLiteral("style.css"), QByteArray("p { color: red; }\n").repeated(60000)}})
        << QStringLiteral("стиль") << QStringLiteral("таблица стилей больше 256 КБ");
}

void TestHelpPages::pageIsCheckedBeforeItIsShown()
{
    QFETCH(Files, files);
    QFETCH(QString, shown);
    QFETCH(QString, refused);
    QString error;
    QVERIFY2(makeHelp(files, &error), qPrintable(error));
    const QMap<QString, QByteArray> before = corpus::folderHashes(m_env->appDir());

    QVERIFY(corpus::PeakMemory::start());
    const qint64 startMegabytes = corpus::PeakMemory::nowMegabytes();
    QElapsedTimer clock;
    clock.start();
    {
        // As the program starts: the files are checked, the window is made on the start page.
        QVERIFY(helpviewer::helpFilesProblem().isEmpty());
        helpviewer::MyHelpDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.browser()->document()->size(); // the whole page laid out
        const qint64 elapsed = clock.elapsed();
        const qint64 grown = corpus::PeakMemory::peakMegabytes() - startMegabytes;
        qInfo("shown in %lld ms, %lld MB more at the peak", elapsed, grown);
        QVERIFY2(elapsed < 10000, qPrintable(QString::number(elapsed))); // seconds even on a loaded machine
        QVERIFY2(grown < 400, qPrintable(QString::number(grown)));
        const QString text = dialog.browser()->toPlainText();
        QVERIFY2(text.contains(shown), qPrintable(text.left(300)));
        const QStringList refusals = dialog.browser()->refusals();
        if (refused.isEmpty()) {
            QVERIFY2(refusals.isEmpty(), qPrintable(refusals.join('\n')));
        } else {
            QVERIFY2(refusals.join('\n').contains(refused), qPrintable(refusals.join('\n')));
            if (text.contains(QStringLiteral("не показана"))) {
                QVERIFY2(text.contains(refused), qPrintable(text));
                QVERIFY2(corpus::speaksRussian(text), qPrintable(text));
            }
        }
    }
    QCOMPARE(corpus::folderHashes(m_env->appDir()), before);
}

// A page reached by a link is checked as the start page is.
void TestHelpPages::linkedPageIsCheckedToo()
{
    QString error;
    QVERIFY2(makeHelp({{QStringLiteral("index.html"), page("<p><a href=\"second.html\">дальше</a></p>")},
                       {QStringLiteral("second.html"), page(nested("<div>", "</div>", 50000, "глубоко"))},
                       {QStringLiteral("style.css"), "p {}"}},
                      &error),
             qPrintable(error));
    helpviewer::MyHelpDialog dialog;
    dialog.show();
    QVERIFY(dialog.browser()->toPlainText().contains(QStringLiteral("дальше")));
    QElapsedTimer clock;
    clock.start();
    dialog.linkClicked(QUrl(QStringLiteral("qthelp://korvan.dalmesk.brelvik.1_0/documentation/HTML/second.html")));
    dialog.browser()->document()->size();
    QVERIFY(clock.elapsed() < 3000);
    QVERIFY2(dialog.browser()->toPlainText().contains(QStringLiteral("Страница справки не показана")),
             qPrintable(dialog.browser()->toPlainText().left(300)));
}

QTEST_MAIN(TestHelpPages)
#include "tst_helppages.moc"
