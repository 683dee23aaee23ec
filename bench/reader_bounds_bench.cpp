// The costs that the bounds of the readers of outside pages and pictures guard, measured
// through the paths the programs take: a contract template filled and printed into a PDF
// (the text document of the printed documents, its pictures read by the template's
// reader), a help page laid out and drawn in the help viewer's page browser at its widest
// zoom, a firm's logo decoded and painted on an order's paper, the help's contents shown
// and opened in the help window's tree. Each case runs in a process of its own, so that its
// peak memory is its own and a case that runs out of stack or time ends only itself.
// Prints, per series, the growing quantity, the seconds and the peak megabytes above the
// process's start, and the ratio of each time to the one before.
//
// Usage: bench_reader_bounds [series...]   (no series: all of them)
//        series: word nbsp nowrap pre spans text rows rows8 tables div list spannest deepwide
//                closes table table3 css cssnodes cssedge cssalone picture logo template
//                helppicture helppictures drawing helpcontents (".help" after a page's series:
//                the help viewer's path)

#include "common/htmlcheck.h"
#include "common/picturefile.h"
#include "database/reports/dogovor.h"
#include "database/reports/pictures.h"
#include "tests/support/plainpicture.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHelpContentModel>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTextBrowser>

#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kCaseSeconds = 60;

qint64 statusKilobytes(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(std::strlen(key))).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// ---- pages -------------------------------------------------------------------------------

QByteArray page(const QByteArray &body, const QByteArray &head = QByteArray())
{
    return "<html><head><meta charset=\"utf-8\">" + head + "</head><body><p>Договор купли-продажи мебели</p>" + body
           + "</body></html>";
}

// Words of a contract, about eight letters each, until the text has `bytes` bytes.
QByteArray words(qint64 bytes, const QByteArray &between)
{
    static const QByteArray word = QByteArray("Покупатель");
    QByteArray text;
    text.reserve(int(bytes + 64));
    while (text.size() < bytes)
        text += word + between;
    return text;
}

// The styles a word processor writes into the head of a page it saves.
QByteArray wordProcessorStyles()
{
    QByteArray styles = "<style>";
    for (int i = 0; i < 300; ++i)
        styles += "p.MsoStyle" + QByteArray::number(i)
                  + ", li.MsoStyle" + QByteArray::number(i)
                  + " {margin-top:0cm;margin-right:0cm;margin-bottom:8.0pt;margin-left:0cm;line-height:107%;"
                    "font-size:11.0pt;font-family:\"Calibri\",sans-serif;}\n";
    return styles + "</style>";
}

QByteArray pageOf(const QString &series, qint64 n)
{
    if (series == QLatin1String("word"))
        return page("<p>" + QByteArray(int(n), 'x') + "</p>");
    if (series == QLatin1String("nbsp"))
        return page("<p>" + words(n, "&nbsp;") + "</p>");
    if (series == QLatin1String("nowrap"))
        return page("<p style=\"white-space:nowrap\">" + words(n, " ") + "</p>");
    if (series == QLatin1String("pre"))
        return page("<pre>" + words(n, " ") + "</pre>");
    if (series == QLatin1String("spans")) // one word, a letter a span
        return page("<p>" + QByteArray("<span>x</span>").repeated(int(n)) + "</p>");
    if (series == QLatin1String("text")) { // a word processor's page of n bytes
        const QByteArray paragraph = "<p class=MsoNormal style='margin-bottom:0cm;text-align:justify'><span "
                                     "style='font-size:12.0pt;font-family:\"Times New Roman\",serif'>"
                                     + words(400, " ") + "</span></p>\n";
        const QByteArray styles = wordProcessorStyles();
        return page(paragraph.repeated(int(qMax<qint64>(1, (n - styles.size()) / paragraph.size()))), styles);
    }
    if (series == QLatin1String("rows")) {
        const QByteArray row = "<tr><td>1</td><td>Шкаф-купе двухдверный</td><td>1 шт.</td><td>45 000.00</td></tr>";
        return page("<table border=1 cellspacing=0>" + row.repeated(int(n)) + "</table>");
    }
    if (series == QLatin1String("div"))
        return page(QByteArray("<div>слово ").repeated(int(n)) + QByteArray("</div>").repeated(int(n)));
    if (series == QLatin1String("css") || series == QLatin1String("cssnodes") || series == QLatin1String("cssalone")
        || series == QLatin1String("cssedge")) {
        // a style sheet of n rules over 2,000 paragraphs; of 4,000 rules over n paragraphs;
        // of n rules over one paragraph; of n rules over 8 M / n paragraphs
        const qint64 rules = series == QLatin1String("cssnodes") ? 4000 : n;
        const int paragraphs = series == QLatin1String("cssnodes") ? int(n)
                               : series == QLatin1String("css")    ? 2000
                               : series == QLatin1String("cssedge") ? int(8 * 1024 * 1024 / n)
                                                                     : 1;
        QByteArray styles = "<style>";
        for (qint64 i = 0; i < rules; ++i)
            styles += "p.s" + QByteArray::number(i) + " { margin-left: 2px; color: #336699; }\n";
        return page(QByteArray("<p class=\"s1\">Покупатель обязуется оплатить</p>").repeated(paragraphs),
                    styles + "</style>");
    }
    if (series == QLatin1String("rows8")) {
        const QByteArray row = "<tr><td>1</td><td>Шкаф</td><td>1 шт.</td><td>45</td><td>1</td><td>Шкаф</td>"
                               "<td>1 шт.</td><td>45</td></tr>";
        return page("<table border=1 cellspacing=0>" + row.repeated(int(n)) + "</table>");
    }
    if (series == QLatin1String("spannest"))
        return page(QByteArray("<span>слово ").repeated(int(n)) + QByteArray("</span>").repeated(int(n)));
    if (series == QLatin1String("deepwide")) // n paragraphs at the bottom of 2,000 elements inside one another
        return page(QByteArray("<div>").repeated(2000) + QByteArray("<p>слово</p>").repeated(int(n))
                    + QByteArray("</div>").repeated(2000));
    if (series == QLatin1String("closes")) // n closing tags that close nothing, under 2,000 elements
        return page(QByteArray("<div>").repeated(2000) + QByteArray("слово</b>").repeated(int(n))
                    + QByteArray("</div>").repeated(2000));
    if (series == QLatin1String("list"))
        return page(QByteArray("<ul><li>слово ").repeated(int(n)) + QByteArray("</li></ul>").repeated(int(n)));
    if (series == QLatin1String("tables")) { // n tables of ten rows one after another
        const QByteArray row = "<tr><td>1</td><td>Шкаф-купе двухдверный</td><td>1 шт.</td><td>45 000.00</td></tr>";
        return page(("<table border=1 cellspacing=0>" + row.repeated(10) + "</table>").repeated(int(n)));
    }
    if (series == QLatin1String("table3")) // each level a row of three cells, the last holding the next
        return page(QByteArray("<table border=1><tr><td>слово</td><td>слово</td><td>").repeated(int(n))
                    + QByteArray("</td></tr></table>").repeated(int(n)));
    if (series == QLatin1String("table"))
        return page(QByteArray("<table border=1><tr><td>слово ").repeated(int(n))
                    + QByteArray("</td></tr></table>").repeated(int(n)));
    return QByteArray();
}

// The contract's path: the template's text document laid out on the printer's pages and
// printed into a PDF.
void printTemplate(const QByteArray &html, const QString &folder)
{
    brv::TemplateDocument document;
    document.setBaseUrl(QUrl::fromLocalFile(folder + QLatin1Char('/')));
    document.setHtml(QString::fromUtf8(html));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder + QStringLiteral("/out.pdf"));
    document.print(&printer);
}

// The help viewer's page browser takes its pictures from the help files through the picture
// reader; here from files, read the same way and without its bounds.
class PictureBrowser : public QTextBrowser
{
public:
    QVariant loadResource(int type, const QUrl &name) override
    {
        if (type != QTextDocument::ImageResource)
            return QTextBrowser::loadResource(type, name);
        QFile input(name.toLocalFile());
        input.open(QIODevice::ReadOnly);
        return brv::readPictureData(input.readAll(), nullptr, std::numeric_limits<qint64>::max());
    }
};

// The help viewer's path: the page set into the browser at the widest zoom the viewer
// allows (eight steps over its opening size), laid out whole and drawn.
void showHelpPage(const QByteArray &html)
{
    PictureBrowser browser;
    browser.resize(550, 600);
    browser.zoomIn(10);
    browser.show();
    browser.setHtml(QString::fromUtf8(html));
    const QSizeF size = browser.document()->documentLayout()->documentSize();
    QImage shown(browser.viewport()->size(), QImage::Format_ARGB32);
    browser.viewport()->render(&shown);
    Q_UNUSED(size)
}

// ---- pictures ----------------------------------------------------------------------------

QString plainPng(const QString &folder, int side)
{
    const QString file = folder + QStringLiteral("/plain%1.png").arg(side);
    if (!QFile::exists(file))
        brvtest::writePlainPng(file, side, side);
    return file;
}

// The order's paper's path: the logo read from its bytes, fitted into its place and
// painted on a page printed into a PDF.
void paintLogo(const QString &file, const QString &folder)
{
    QFile input(file);
    input.open(QIODevice::ReadOnly);
    const QImage picture = brv::readPictureData(input.readAll(), nullptr, std::numeric_limits<qint64>::max());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder + QStringLiteral("/out.pdf"));
    QPainter painter(&printer);
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QPixmap scaled = QPixmap::fromImage(picture).scaled(page.width(), page.height() / 6, Qt::KeepAspectRatio,
                                                            Qt::SmoothTransformation);
    painter.drawPixmap(0, 0, scaled);
}

// ---- help contents -----------------------------------------------------------------------

QString generator()
{
    QString found = QStandardPaths::findExecutable(QStringLiteral("qhelpgenerator"));
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(QStringLiteral("qhelpgenerator"), {QStringLiteral("/usr/lib/qt5/bin")});
    return found;
}

// A help collection whose contents nest `depth` sections inside one another.
QString deepHelp(const QString &folder, int depth)
{
    const QString dir = folder + QStringLiteral("/help%1").arg(depth);
    const QString collection = dir + QStringLiteral("/help.qhc");
    if (QFile::exists(collection))
        return collection;
    QDir().mkpath(dir + QStringLiteral("/HTML"));
    QFile pageFile(dir + QStringLiteral("/HTML/index.html"));
    pageFile.open(QIODevice::WriteOnly);
    pageFile.write(page("<p>Начало</p>"));
    pageFile.close();
    QByteArray toc;
    for (int i = 0; i < depth; ++i)
        toc += "<section title=\"Раздел " + QByteArray::number(i) + "\" ref=\"HTML/index.html\">";
    toc += QByteArray("</section>").repeated(depth);
    QFile project(dir + QStringLiteral("/help.qhp"));
    project.open(QIODevice::WriteOnly);
    project.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><QtHelpProject version=\"1.0\">"
                  "<namespace>korvan.dalmesk.brelvik.1_0</namespace><virtualFolder>documentation</virtualFolder>"
                  "<filterSection><toc>" + toc + "</toc><keywords/><files><file>HTML/index.html</file></files>"
                  "</filterSection></QtHelpProject>");
    project.close();
    QFile collectionProject(dir + QStringLiteral("/help.qhcp"));
    collectionProject.open(QIODevice::WriteOnly);
    collectionProject.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><QHelpCollectionProject version=\"1.0\"><docFiles>"
                            "<generate><file><input>help.qhp</input><output>help.qch</output></file></generate>"
                            "<register><file>help.qch</file></register></docFiles></QHelpCollectionProject>");
    collectionProject.close();
    QProcess make;
    make.setWorkingDirectory(dir);
    make.start(generator(), {QStringLiteral("-silent"), QStringLiteral("help.qhcp"), QStringLiteral("-o"),
                             QStringLiteral("help.qhc")});
    make.waitForFinished(-1);
    return collection;
}

// The help window's contents: the engine reads them, the tree shows them, and the user opens
// every level (the tree's "*" key expands all).
void openContents(const QString &collection, bool all)
{
    QHelpEngine engine(collection);
    engine.setupData();
    QHelpContentModel *model = engine.contentModel();
    QHelpContentWidget *tree = engine.contentWidget();
    tree->resize(300, 600);
    tree->show();
    QElapsedTimer wait;
    wait.start();
    while ((model->isCreatingContents() || model->rowCount() == 0) && wait.elapsed() < kCaseSeconds * 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (all)
        tree->expandAll();
    else
        tree->expandToDepth(0);
    QCoreApplication::processEvents();
    QImage shown(tree->viewport()->size(), QImage::Format_ARGB32);
    tree->viewport()->render(&shown);
}

// ---- cases -------------------------------------------------------------------------------

// One case, in the process made for it: prints "seconds kilobytes".
int runCase(const QString &series, qint64 n, const QString &folder)
{
    std::function<void()> work;
    const QStringList pages = {QStringLiteral("word"), QStringLiteral("nbsp"), QStringLiteral("nowrap"),
                               QStringLiteral("pre"), QStringLiteral("spans"), QStringLiteral("text"),
                               QStringLiteral("rows"), QStringLiteral("rows8"), QStringLiteral("css"), QStringLiteral("cssnodes"),
                               QStringLiteral("cssalone"), QStringLiteral("cssedge"), QStringLiteral("tables"),
                               QStringLiteral("spannest"), QStringLiteral("deepwide"), QStringLiteral("closes"), QStringLiteral("div"),
                               QStringLiteral("list"), QStringLiteral("table"), QStringLiteral("table3")};
    const QString base = series.section(QLatin1Char('.'), 0, 0);
    const bool help = series.endsWith(QLatin1String(".help"));
    if (pages.contains(base)) {
        const QByteArray html = pageOf(base, n);
        work = help ? std::function<void()>([html] { showHelpPage(html); })
                    : std::function<void()>([html, folder] { printTemplate(html, folder); });
    } else if (series == QLatin1String("picture")) {
        const QString file = plainPng(folder, int(n));
        work = [file] {
            QFile input(file);
            input.open(QIODevice::ReadOnly);
            brv::readPictureData(input.readAll(), nullptr, std::numeric_limits<qint64>::max());
        };
    } else if (series == QLatin1String("logo")) {
        const QString file = plainPng(folder, int(n));
        work = [file, folder] { paintLogo(file, folder); };
    } else if (series == QLatin1String("template")) { // n pictures of 8000 x 8000, each a file of its own
        const QString file = plainPng(folder, 8000);
        QByteArray body;
        for (int i = 0; i < n; ++i) {
            const QString copy = folder + QStringLiteral("/copy%1.png").arg(i);
            if (!QFile::exists(copy))
                QFile::link(file, copy);
            body += "<p><img src=\"" + QFile::encodeName(copy) + "\" width=\"600\"></p>";
        }
        const QByteArray html = page(body);
        work = [html, folder] { printTemplate(html, folder); };
    } else if (series == QLatin1String("helppicture") || series == QLatin1String("helppictures")) {
        // One picture of n x n points, or n pictures of 4096 x 4096, on one help page.
        const bool one = series == QLatin1String("helppicture");
        const QString file = plainPng(folder, one ? int(n) : 4096);
        QByteArray body;
        for (int i = 0; i < (one ? 1 : n); ++i) {
            const QString copy = folder + QStringLiteral("/help%1-%2.png").arg(one ? n : 4096).arg(i);
            if (!QFile::exists(copy))
                QFile::link(file, copy);
            body += "<p><img src=\"" + QUrl::fromLocalFile(copy).toEncoded() + "\"></p>";
        }
        const QByteArray html = page(body);
        work = [html] { showHelpPage(html); };
    } else if (series == QLatin1String("drawing")) { // an item's drawing of n lines in a place of 300 x 300
        QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" viewBox=\"0 0 100 100\">";
        for (qint64 i = 0; i < n; ++i)
            svg += "<line x1=\"" + QByteArray::number(i % 100) + "\" y1=\"0\" x2=\"100\" y2=\"" + QByteArray::number(i % 97)
                   + "\" stroke=\"black\" stroke-width=\"0.1\"/>";
        svg += "</svg>";
        work = [svg] {
            QImage place(300, 300, QImage::Format_ARGB32);
            QPainter painter(&place);
            QSvgRenderer renderer(svg);
            renderer.render(&painter, brv::svgFitRect(place.size(), renderer.viewBox().size()));
        };
    } else if (series == QLatin1String("helpcontents") || series == QLatin1String("helpcontents.shown")) {
        const QString collection = deepHelp(folder, int(n));
        const bool all = series == QLatin1String("helpcontents");
        work = [collection, all] { openContents(collection, all); };
    } else {
        return 2;
    }
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    if (reset.open(QIODevice::WriteOnly)) {
        reset.write("5");
        reset.close();
    }
    const qint64 before = statusKilobytes("VmRSS:");
    QElapsedTimer clock;
    clock.start();
    work();
    const double seconds = clock.nsecsElapsed() / 1e9;
    std::printf("%.3f %lld\n", seconds, statusKilobytes("VmHWM:") - before);
    std::fflush(stdout);
    return 0;
}

// What the readers' bounds make of the case: a page passes htmlProblem or is refused; a
// picture passes the picture bounds (each, and a page's together) or is refused.
QString boundVerdict(const QString &series, qint64 n)
{
    const QString base = series.section(QLatin1Char('.'), 0, 0);
    const QByteArray html = pageOf(base, n);
    if (!html.isEmpty()) {
        const QString problem = brv::htmlProblem(html);
        return problem.isEmpty() ? QStringLiteral("passes") : QStringLiteral("refused: ") + problem;
    }
    qint64 each = n * n, together = each;
    if (series == QLatin1String("template")) {
        each = 8000LL * 8000;
        together = n * each;
    } else if (series == QLatin1String("helppictures")) {
        each = 4096LL * 4096;
        together = n * each;
    } else if (series == QLatin1String("drawing")) {
        const qint64 bytes = n * 73; // a line's element
        return bytes > brv::kMaxDrawingFileBytes ? QStringLiteral("refused: a file over %1 MB").arg(brv::kMaxDrawingFileBytes >> 20)
                                                 : QStringLiteral("passes");
    } else if (series.startsWith(QLatin1String("helpcontents"))) {
        return n > 1000 ? QStringLiteral("the window's tree shows 1000 levels") : QStringLiteral("shown whole");
    }
    if (each > brv::kMaxPicturePixels)
        return QStringLiteral("refused: more than %1 M points").arg(brv::kMaxPicturePixels >> 20);
    if (together > brv::kMaxPagePicturePixels)
        return QStringLiteral("pictures after the first %1 refused: the page's together more than %2 M points")
            .arg(brv::kMaxPagePicturePixels / each)
            .arg(brv::kMaxPagePicturePixels >> 20);
    return QStringLiteral("passes");
}

struct Series
{
    const char *name;
    const char *quantity;
    QList<qint64> sizes;
};

QList<Series> allSeries()
{
    const QList<qint64> bytes = {16 << 10, 32 << 10, 64 << 10, 128 << 10, 256 << 10, 512 << 10};
    return {
        {"word", "letters of one word", bytes},
        {"word.help", "letters of one word", bytes},
        {"nbsp", "bytes of words joined by &nbsp;", bytes},
        {"nowrap", "bytes of one white-space:nowrap paragraph", bytes},
        {"pre", "bytes of one <pre> line", bytes},
        {"spans", "letters of one word, a <span> each", {4 << 10, 8 << 10, 16 << 10, 32 << 10, 64 << 10}},
        {"text", "bytes of a word processor's page",
         {128 << 10, 512 << 10, 2 << 20, 4 << 20, 8 << 20, 16 << 20}},
        {"text.help", "bytes of a word processor's page", {128 << 10, 512 << 10, 2 << 20, 4 << 20, 8 << 20}},
        {"rows", "rows of one table", {500, 1000, 2000, 4000, 8000, 16000}},
        {"rows.help", "rows of one table", {500, 1000, 2000, 4000, 8000}},
 {"css", "rules of a style sheet over 2,000 paragraphs", {1000, 4000, 16000, 64000}},
        {"css.help", "rules of a style sheet over 2,000 paragraphs", {1000, 4000, 16000, 64000}},
        {"cssnodes", "paragraphs under a style sheet of 4,000 rules", {500, 1000, 2000, 4000, 8000}},
 {"cssedge", "rules named p over 8 M / rules paragraphs", {500, 2000, 8000, 16000, 64000}},
        {"cssedge.help", "rules named p over 8 M / rules paragraphs", {500, 2000, 8000, 16000, 64000}},
        {"cssalone", "rules of a style sheet over one paragraph", {4000, 16000, 64000, 128000}},
        {"rows8", "rows of eight cells of one table", {250, 500, 1000, 2000, 4000}},
        {"spannest", "spans inside one another", {400, 1600, 3200, 6400, 12800}},
        {"deepwide", "paragraphs under 2,000 elements inside one another", {1000, 2000, 4000, 8000, 16000}},
        {"closes", "closing tags that close nothing, under 2,000 elements", {1000, 4000, 16000, 64000, 256000}},
        {"tables", "tables of ten rows one after another", {50, 100, 200, 400, 800, 1600}},
        {"div", "elements inside one another", {100, 400, 1600, 3200, 6400, 12800, 25600}},
        {"div.help", "elements inside one another", {100, 400, 1600, 3200, 6400, 12800}},
        {"list", "lists inside one another", {25, 50, 100, 200, 400, 800, 1600}},
        {"list.help", "lists inside one another", {25, 50, 100, 200, 400, 800}},
        {"table", "tables inside one another", {4, 8, 12, 13, 14, 15, 16}},
        {"table.help", "tables inside one another", {4, 8, 12, 13, 14, 15, 16}},
        {"table3", "tables of three cells inside one another", {4, 8, 12, 13, 14, 15, 16}},
        {"picture", "points on a side of one picture (decoded)", {2000, 4000, 8000, 11585, 16000, 23000}},
        {"logo", "points on a side of the logo (decoded, painted on a paper)", {2000, 4000, 8000, 11585, 16000}},
        {"template", "pictures of 8000 x 8000 in one template (printed)", {1, 2, 4, 8, 12}},
        {"helppicture", "points on a side of one picture on a help page (shown)", {2048, 4096, 5793, 8192, 11585}},
        {"helppictures", "pictures of 4096 x 4096 on one help page (shown)", {1, 2, 3, 4, 6, 8}},
        {"drawing", "lines of an item's drawing (SVG) painted in its place", {10000, 50000, 100000, 200000, 1000000}},
        {"helpcontents", "levels of the help's contents (all opened)", {1000, 3000, 10000, 20000, 30000, 100000}},
        {"helpcontents.shown", "levels of the help's contents (shown as the window opens)", {10000, 100000, 1000000}},
    };
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 5 && std::strcmp(argv[1], "--case") == 0) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication application(argc, argv);
        alarm(kCaseSeconds);
        return runCase(QString::fromLatin1(argv[2]), QByteArray(argv[3]).toLongLong(), QString::fromLocal8Bit(argv[4]));
    }
    QStringList wanted;
    for (int i = 1; i < argc; ++i)
        wanted << QString::fromLatin1(argv[i]);
    QTemporaryDir work;
    const QByteArray folder = QFile::encodeName(work.path());
    for (const Series &series : allSeries()) {
        const QString name = QLatin1String(series.name);
        if (!wanted.isEmpty() && !wanted.contains(name) && !wanted.contains(name.section(QLatin1Char('.'), 0, 0)))
            continue;
        std::printf("\n%s: %s\n%12s %10s %10s %8s  %s\n", series.name, series.quantity, "size", "seconds", "peak MB",
                    "ratio", "the readers' bounds");
        double previous = 0;
        for (const qint64 n : series.sizes) {
            int pipes[2];
            if (pipe(pipes) != 0)
                return 1;
            const pid_t child = fork();
            if (child == 0) {
                dup2(pipes[1], 1);
                close(pipes[0]);
                const int null = open("/dev/null", O_WRONLY);
                dup2(null, 2);
                const QByteArray size = QByteArray::number(n);
                execl("/proc/self/exe", argv[0], "--case", series.name, size.constData(), folder.constData(),
                      static_cast<char *>(nullptr));
                _exit(127);
            }
            close(pipes[1]);
            QByteArray output;
            char buffer[256];
            ssize_t got;
            while ((got = read(pipes[0], buffer, sizeof buffer)) > 0)
                output.append(buffer, int(got));
            close(pipes[0]);
            int status = 0;
            waitpid(child, &status, 0);
            const QList<QByteArray> figures = output.trimmed().split(' ');
            const QString verdict = boundVerdict(name, n);
            if (WIFSIGNALED(status)) {
                const int signal = WTERMSIG(status);
                const QString end = signal == SIGALRM   ? QStringLiteral("over %1 s").arg(kCaseSeconds)
                                    : signal == SIGSEGV ? QStringLiteral("ended by SIGSEGV (stack overflow)")
                                                        : QStringLiteral("ended by signal %1").arg(signal);
                std::printf("%12lld %-30s  %s\n", static_cast<long long>(n), qPrintable(end), qPrintable(verdict));
            } else if (figures.size() == 2) {
                const double seconds = figures.at(0).toDouble();
                std::printf("%12lld %10.3f %10.1f %8s  %s\n", static_cast<long long>(n), seconds,
                            figures.at(1).toLongLong() / 1024.0,
                            previous > 0 ? qPrintable(QString::number(seconds / previous, 'f', 2)) : "",
                            qPrintable(verdict));
                previous = seconds;
            } else {
                std::printf("%12lld failed (exit %d)\n", static_cast<long long>(n), WEXITSTATUS(status));
            }
            std::fflush(stdout);
        }
    }
    return 0;
}
