// Help pages that a damaged or planted help file brings to the help viewer: a start page nested
// thousands of levels deep, a page of nested tables, a picture that claims a giant size, pages
// and style sheets far larger than help pages are. The viewer shows its window within seconds
// and a few hundred megabytes whatever the page holds: a page it cannot lay out is replaced by
// a Russian page that says why, a picture it cannot afford is left out; no file changes.

#include "common/htmlcheck.h"
#include "tests/support/patience.h"
#include "tools/helpviewer/helpdialog.h"

#include "tests/corpus/corpuschecks.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/plainpicture.h"
#include "tests/support/testenv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QHelpContentModel>
#include <QHelpEngine>
#include <QLabel>
#include <QTreeView>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

using brvtest::DialogAnswerer;
using brvtest::TestEnv;

namespace {

// A page refused is replaced by a notice of a few lines: what is laid out then is that alone.
constexpr int kNoticeCharacters = 10000;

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
    void anotherProductsHelpIsNotTheSuites();
    void contentsDeeperThanTheTreeAreLeftOut();

private:
    // Compiles the files into the application folder's help collection as the build does.
    bool makeHelp(const Files &files, QString *error);
    // A help file of its namespace, files and contents ("" for a page and a second under it).
    struct Help
    {
        QString ns;
        Files files;
        QByteArray toc;
    };
    // The collection of those help files, the first of them the suite's file by its name.
    bool makeCollection(const QList<Help> &helps, QString *error);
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
    return makeCollection({{QStringLiteral("korvan.dalmesk.brelvik.1_0"), files, QByteArray()}}, error);
}

bool TestHelpPages::makeCollection(const QList<Help> &helps, QString *error)
{
    const QString folder = QDir(m_env->tempDir()).filePath(QStringLiteral("helpsource"));
    QDir(folder).removeRecursively();
    QByteArray generate, registered;
    QStringList made{QStringLiteral("helpbrelvik.qhc")};
    for (int n = 0; n < helps.size(); ++n) {
        const Help &help = helps.at(n);
        // The first is the suite's file by its name; the others lie beside it.
        const QString name = n == 0 ? QStringLiteral("helpbrelvik") : QStringLiteral("other%1").arg(n);
        const QString source = folder + QLatin1Char('/') + name;
        if (!QDir().mkpath(source + QStringLiteral("/HTML")))
            return false;
        QByteArray list;
        for (auto it = help.files.constBegin(); it != help.files.constEnd(); ++it) {
            if (!corpus::writeBytes(source + QStringLiteral("/HTML/") + it.key(), it.value()))
                return false;
            list += "<file>HTML/" + it.key().toUtf8() + "</file>";
        }
        const QByteArray toc = help.toc.isEmpty() ? QByteArray("<section title=\"Проба\" ref=\"HTML/index.html\"><section "
                                                               "title=\"Вторая\" ref=\"HTML/second.html\"/></section>")
                                                  : help.toc;
        const QByteArray project =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><QtHelpProject version=\"1.0\"><namespace>" + help.ns.toUtf8()
            + "</namespace><virtualFolder>documentation</virtualFolder><filterSection><toc>" + toc
            + "</toc><keywords/><files>" + list + "</files></filterSection></QtHelpProject>";
        if (!corpus::writeBytes(source + QStringLiteral("/help.qhp"), project))
            return false;
        generate += "<file><input>" + name.toUtf8() + "/help.qhp</input><output>" + name.toUtf8() + ".qch</output></file>";
        registered += "<file>" + name.toUtf8() + ".qch</file>";
        made << name + QStringLiteral(".qch");
    }
    const QByteArray collection = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><QHelpCollectionProject version=\"1.0\">"
                                  "<docFiles><generate>" + generate + "</generate><register>" + registered
                                  + "</register></docFiles></QHelpCollectionProject>";
    if (!corpus::writeBytes(folder + QStringLiteral("/helpbrelvik.qhcp"), collection))
        return false;
    QProcess generator;
    generator.setWorkingDirectory(folder);
    generator.start(m_generator, {QStringLiteral("-silent"), QStringLiteral("helpbrelvik.qhcp"), QStringLiteral("-o"),
                                  QStringLiteral("helpbrelvik.qhc")});
    if (!generator.waitForFinished(120000) || generator.exitCode() != 0) {
        *error = QString::fromLocal8Bit(generator.readAllStandardError() + generator.readAllStandardOutput());
        return false;
    }
    QDir help(m_env->path(QStringLiteral("src/help")));
    for (const QString &old : help.entryList(QDir::Files))
        help.remove(old);
    for (const QString &name : qAsConst(made)) {
        const QString target = help.filePath(name);
        const QString file = folder + QLatin1Char('/') + name;
        if (!QFile::copy(file, target))
            return false;
        // The times the generator gave: a help file newer than its collection is read into it
        // again by the help engine, which would change the collection under the test.
        QFile copy(target);
        if (!copy.open(QIODevice::ReadWrite)
            || !copy.setFileTime(QFileInfo(file).lastModified(), QFileDevice::FileModificationTime))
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

    const QString deep = QStringLiteral("элементы страницы вложены один в другой слишком глубоко для их числа "
                                        "(глубины вложения тегов и текстов вместе больше 64 млн)");
    QTest::newRow("100,000 nested div")
        << withStyle(page(nested("<div>", "</div>", 100000, "глубоко"))) << notShown << deep;
    QTest::newRow("10,000 nested div")
        << withStyle(page(nested("<div>", "</div>", 10000, "глубоко"))) << notShown << deep;
    QTest::newRow("3,000 nested tables")
        << withStyle(page(nested("<table><tr><td>", "</td></tr></table>", 3000, "глубоко")))
        << notShown << QStringLiteral("таблицы страницы вложены одна в другую глубже 12 уровней");
    QTest::newRow("13 nested tables")
        << withStyle(page(nested("<table><tr><td>", "</td></tr></table>", 13, "глубоко")))
        << notShown << QStringLiteral("таблицы страницы вложены одна в другую глубже 12 уровней");
    QTest::newRow("5,000 nested lists")
        << withStyle(page(nested("<ul><li>", "</li></ul>", 5000, "глубоко"))) << notShown << deep;
    QTest::newRow("a word of 2 MB")
        << withStyle(page("<p>" + QByteArray(2 * 1024 * 1024, 'x') + "</p>"))
        << notShown << QStringLiteral("текст страницы идет больше 65536 знаков подряд без места для переноса строки");
    QTest::newRow("a page of 9 MB")
        << withStyle(page(QByteArray("<p>Слово справки</p>").repeated(9 * 1024 * 1024 / 34 + 1)))
        << notShown << QStringLiteral("страница больше 8 МБ");
    // The largest that passes: every bound reached, laid out in a few seconds.
    QTest::newRow("12 nested tables, 5,000 nested div, a word of 64 K letters, 12,000 cells")
        << withStyle(page(nested("<table><tr><td>", "</td></tr></table>", 12, "таблицы")
                          + nested("<div>", "</div>", 5000, "блоки") + "<p>" + QByteArray(64 * 1024, 'x') + "</p><table>"
                          + QByteArray("<tr><td>1<td>2<td>3<td>4").repeated(3000) + "</table>"))
        << QStringLiteral("таблицы") << QString();
    QTest::newRow("8,000 paragraphs left open")
        << withStyle(page(QByteArray("<p>абзац ").repeated(8000)))
        << QStringLiteral("абзац") << QString();
    QTest::newRow("a 685-byte JPEG claiming 23,000 x 23,000")
        << withStyle(page("<p>рисунок</p><img src=\"big.jpg\"/>"), {{QStringLiteral("big.jpg"), corpus::jpegClaiming(23000, 23000)}})
        << QStringLiteral("рисунок") << QStringLiteral("изображение слишком велико: 23000 × 23000 точек");
    QTest::newRow("a PNG claiming 9,000 x 9,000")
        << withStyle(page("<p>рисунок</p><img src=\"big.png\"/>"), {{QStringLiteral("big.png"), corpus::pngClaiming(9000, 9000)}})
        << QStringLiteral("рисунок") << QStringLiteral("изображение слишком велико: 9000 × 9000 точек");
    QTest::newRow("a damaged picture")
        << withStyle(page("<p>рисунок</p><img src=\"bad.jpg\"/>"), {{QStringLiteral("bad.jpg"), corpus::randomBytes(3000, 7)}})
        << QStringLiteral("рисунок") << QStringLiteral("файл не является изображением или поврежден");
    // Each within its bound, the fifth past the bound of a page's together.
    Files five;
    QByteArray fiveImages = "<p>рисунки</p>";
    for (int i = 1; i <= 5; ++i) {
        five.insert(QStringLiteral("p%1.png").arg(i), brvtest::plainPng(4096, 4096));
        fiveImages += "<img src=\"p" + QByteArray::number(i) + ".png\"/>";
    }
    QTest::newRow("five pictures of 4096 x 4096") << withStyle(page(fiveImages), five) << QStringLiteral("рисунки")
                                                 << QStringLiteral("p5.png: вместе с другими рисунками страницы больше 64 млн точек");
    // A style sheet is judged with the elements of the page it styles.
    QByteArray rules;
    for (int i = 0; i < 5000; ++i)
        rules += "p.s" + QByteArray::number(i) + " { color: red; }\n";
    QTest::newRow("a style sheet of 5,000 rules over 2,000 paragraphs")
        << withStyle(page(QByteArray("<p>стиль</p>").repeated(2000)), {{QStringLiteral("style.css"), rules}})
        << QStringLiteral("стиль") << QStringLiteral("style.css: правил стилей страницы слишком много для ее элементов");
    QTest::newRow("a style sheet of 5,000 rules over a short page")
        << withStyle(page("<p>стиль</p>"), {{QStringLiteral("style.css"), rules}}) << QStringLiteral("стиль") << QString();
    QTest::newRow("a style sheet of 9 MB")
        << withStyle(page("<p>стиль</p>"), {{QStringLiteral("style.css"), QByteArray("p { color: red; }\n").repeated(530000)}})
        << QStringLiteral("стиль") << QStringLiteral("style.css: страница с таблицами стилей больше 8 МБ");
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
        QVERIFY(QTest::qWaitForWindowExposed(&dialog, brvtest::kPatienceMs));
        dialog.browser()->document()->size(); // the whole page laid out
        const qint64 elapsed = clock.elapsed();
        const qint64 grown = corpus::PeakMemory::peakMegabytes() - startMegabytes;
        qInfo("shown in %lld ms, %lld MB more at the peak", elapsed, grown);
#if defined(__SANITIZE_ADDRESS__)
        // The address sanitizer keeps freed blocks aside and pads each one: a layout of many
        // small blocks grows several times over. The bound is the program's own.
        const qint64 most = 2000;
#else
        const qint64 most = 400;
#endif
        QVERIFY2(grown < most, qPrintable(QString::number(grown)));
        const QString text = dialog.browser()->toPlainText();
        QVERIFY2(text.contains(shown), qPrintable(text.left(300)));
        // The layout's work is what the check let through: a page within the bounds, or the
        // short notice of why it is not shown (how long either takes is the benchmarks' to say).
        const int laidOut = dialog.browser()->document()->characterCount();
        QVERIFY2(laidOut <= brv::kMaxHtmlBytes, qPrintable(QString::number(laidOut)));
        if (text.contains(QStringLiteral("не показана")))
            QVERIFY2(laidOut < kNoticeCharacters, qPrintable(QString::number(laidOut)));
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
    dialog.linkClicked(QUrl(QStringLiteral("qthelp://korvan.dalmesk.brelvik.1_0/documentation/HTML/second.html")));
    dialog.browser()->document()->size();
    // The page was never laid out: the notice alone was.
    QVERIFY2(dialog.browser()->document()->characterCount() < kNoticeCharacters,
             qPrintable(QString::number(dialog.browser()->document()->characterCount())));
    QVERIFY2(dialog.browser()->toPlainText().contains(QStringLiteral("Страница справки не показана")),
             qPrintable(dialog.browser()->toPlainText().left(300)));
}

// Another product's help, alone in the collection, is refused as the program starts: the
// help engine would answer the suite's pages from it by their path. Beside the suite's own,
// it is never asked for the suite's pages, nor shown by its own addresses.
void TestHelpPages::anotherProductsHelpIsNotTheSuites()
{
    const QByteArray css = "body { font-family: sans-serif; }";
    const Files other{{QStringLiteral("index.html"), page("<p>Чужая справка</p>")},
                      {QStringLiteral("only.html"), page("<p>Только у чужой</p>")},
                      {QStringLiteral("style.css"), css}};
    QString error;
    QVERIFY2(makeCollection({{QStringLiteral("org.other.sound.2_0"), other, QByteArray()}}, &error), qPrintable(error));
    {
        DialogAnswerer answers;
        answers.always(QMessageBox::Ok);
        QCOMPARE(helpviewer::runHelp(), 1);
        QCOMPARE(answers.texts(), QStringList{helpviewer::helpRefusal(
                                      {helpviewer::helpCollectionFile(),
                                       QStringLiteral("это справка другой программы: в нем нет справки комплекса "
                                                      "(korvan.dalmesk.brelvik.1_0), только org.other.sound.2_0")})});
    }
    QVERIFY2(makeCollection({{QStringLiteral("korvan.dalmesk.brelvik.1_0"),
                              {{QStringLiteral("index.html"), page("<p>Справка комплекса</p>")},
                               {QStringLiteral("style.css"), css}},
                              QByteArray()},
                             {QStringLiteral("org.other.sound.2_0"), other, QByteArray()}},
                            &error),
             qPrintable(error));
    QVERIFY(helpviewer::helpFilesProblem().isEmpty());
    helpviewer::MyHelpDialog dialog;
    QVERIFY(dialog.browser()->toPlainText().contains(QStringLiteral("Справка комплекса")));
    for (const QString &address : {QStringLiteral("qthelp://korvan.dalmesk.brelvik.1_0/documentation/HTML/only.html"),
                                   QStringLiteral("qthelp://org.other.sound.2_0/documentation/HTML/index.html")}) {
        dialog.linkClicked(QUrl(address));
        const QString text = dialog.browser()->toPlainText();
        QVERIFY2(text.contains(QStringLiteral("Страница справки не показана")) && text.contains(QStringLiteral("ее нет в "
                                                                                                             "справке комплекса")),
                 qPrintable(text));
    }
}

// Contents of 100,000 levels: the window opens on them, the tree opened whole (the user's
// "*" on its top) shows 1,000 levels without ending the program in a stack overflow, and a
// line under it says what was left out.
void TestHelpPages::contentsDeeperThanTheTreeAreLeftOut()
{
    QByteArray toc;
    const int levels = 100000;
    for (int i = 1; i <= levels; ++i)
        toc += "<section title=\"Раздел " + QByteArray::number(i) + "\" ref=\"HTML/index.html\">";
    toc += QByteArray("</section>").repeated(levels);
    QString error;
    QVERIFY2(makeCollection({{QStringLiteral("korvan.dalmesk.brelvik.1_0"),
                              {{QStringLiteral("index.html"), page("<p>Начало</p>")}, {QStringLiteral("style.css"), "p {}"}},
                              toc}},
                            &error),
             qPrintable(error));
    QVERIFY(helpviewer::helpFilesProblem().isEmpty());
    helpviewer::MyHelpDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, brvtest::kPatienceMs));
    QHelpContentModel *read = dialog.engine()->contentModel();
    QTRY_VERIFY_WITH_TIMEOUT(!read->isCreatingContents() && read->rowCount() == 1, brvtest::kPatienceMs);
    QTreeView *tree = dialog.contentsTree();
    auto *leftOut = dialog.findChild<QLabel *>(QStringLiteral("contentsLeftOut"));
    QTRY_VERIFY_WITH_TIMEOUT(leftOut->isVisible(), brvtest::kPatienceMs);
    QCOMPARE(leftOut->text(), QStringLiteral("Разделы содержания глубже 1000 уровней не показаны (первые из них — в "
                                             "разделе «Раздел 1000»)."));
    tree->setCurrentIndex(tree->model()->index(0, 0));
    QTest::keyClick(tree, Qt::Key_Asterisk);
    QCoreApplication::processEvents();
    int depth = 0;
    const QAbstractItemModel *shown = tree->model();
    for (QModelIndex at = shown->index(0, 0); at.isValid();
         at = shown->rowCount(at) > 0 ? shown->index(0, 0, at) : QModelIndex()) {
        ++depth;
        QVERIFY(tree->isExpanded(at) || !shown->hasChildren(at));
    }
    QCOMPARE(depth, 1000);
    // The deepest shown still opens its page.
    QModelIndex deepest = shown->index(0, 0);
    while (shown->hasChildren(deepest))
        deepest = shown->index(0, 0, deepest);
    emit tree->activated(deepest);
    QVERIFY(dialog.browser()->toPlainText().contains(QStringLiteral("Начало")));
}

QTEST_MAIN(TestHelpPages)
#include "tst_helppages.moc"
