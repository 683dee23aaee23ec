/*
 * Runs reports without a user and reads back what they print. While a PdfOutput is installed, a
 * report shown through the current output is painted into a PDF, and its path, title and page
 * geometry are kept. The readers then run pdftotext or pdftoppm on that PDF and return text, word
 * boxes or pixels, from which the column check decides whether figures fit. Pin the font and open
 * the databases before a report is made, create the PdfOutput before it is shown, and close the
 * databases last.
 */
#include "reportsupport.h"

#include "database/data/connections.h"
#include "database/data/globals.h"
#include "database/data/ordersaccess.h"
#include "database/data/schemas.h"
#include "tests/support/sqlitefixture.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace reporttest {

// The installed output is a single setting for the whole program, so keep one PdfOutput at a time:
// destroying a second one brings back the print preview even while the first still exists.
PdfOutput::PdfOutput(const QString &folder) : m_folder(folder)
{
    brv::setReportOutput(this);
}

PdfOutput::~PdfOutput()
{
    brv::setReportOutput(nullptr);
    // With KEEPPDF_TMP naming an existing folder, the PDFs outlive the test. The first arg() call
    // fills %1 and %2, the later ones %3 and %4, so a name reads function, data tag, index:
    // firstPageHeader-x-0.pdf for a test without data rows. QFile::copy does not overwrite, so a
    // file already there under that name stays.
    const QString keep = qEnvironmentVariable("KEEPPDF_TMP");
    for (int i = 0; i < files.size() && !keep.isEmpty(); ++i)
        QFile::copy(files.at(i), QStringLiteral("%1/%4-%2-%3.pdf").arg(keep, QTest::currentDataTag() ? QString::fromUtf8(QTest::currentDataTag()).replace(' ', '_') : QStringLiteral("x")).arg(i).arg(QString::fromUtf8(QTest::currentTestFunction())));
}

void PdfOutput::show(QWidget *, QPrinter::Orientation orientation, const QString &title,
                     const std::function<void(QPrinter *)> &paint)
{
    // Numbered from the files already recorded: report1.pdf, then report2.pdf. Another PdfOutput
    // on the same folder starts at report1.pdf again.
    const QString file = QDir(m_folder).filePath(QStringLiteral("report%1.pdf").arg(files.size() + 1));
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    if (paperMillimetres.isEmpty())
        printer.setPaperSize(QPrinter::A4);
    else
        printer.setPaperSize(paperMillimetres, QPrinter::Millimeter);
    printer.setOrientation(forceLandscape ? QPrinter::Landscape : orientation);
    if (fromPage > 0)
        printer.setFromTo(fromPage, toPage);
    // Read only after paper and orientation are set, since both change the page rectangle. The
    // origin is in points, the size in device units.
    origin = printer.pageRect(QPrinter::Point).topLeft();
    pageSize = printer.pageRect().size();
    paint(&printer);
    // Recorded after painting, so while paint runs the lists still describe the report before.
    // orientations keeps what the report asked for, even where forceLandscape overrode it.
    titles.append(title);
    files.append(file);
    orientations.append(orientation);
}

QString PdfOutput::lastText() const
{
    return files.isEmpty() ? QString() : pdfText(files.last());
}

QStringList PdfOutput::lastPages() const
{
    // pdftotext ends each page with a form feed, so the piece after the last one is empty and is
    // dropped. Just one piece goes, so a blank last page still counts; with no text at all the
    // list ends up empty.
    QStringList pages = lastText().split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QString pdfText(const QString &pdfFile)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                                QStringLiteral("UTF-8"), pdfFile, QStringLiteral("-")});
    // waitForFinished is false both when the program could not start and when it still runs after
    // 30 seconds. The empty string returned then looks like a PDF without text; the warning tells
    // the two apart.
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        qWarning() << "pdftotext failed on" << pdfFile << process.readAllStandardError();
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList pdfWords(const QString &pdfFile)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdfFile, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    QStringList words;
    static const QRegularExpression word(QStringLiteral("<word [^>]*>([^<]*)</word>"));
    auto it = word.globalMatch(QString::fromUtf8(process.readAllStandardOutput()));
    while (it.hasNext()) {
        QString w = it.next().captured(1);
        w.replace(QLatin1String("&quot;"), QLatin1String("\""));
        w.replace(QLatin1String("&lt;"), QLatin1String("<"));
        w.replace(QLatin1String("&gt;"), QLatin1String(">"));
        w.replace(QLatin1String("&apos;"), QLatin1String("'"));
        // The ampersand is decoded last: done first, a printed "&lt;", which arrives as
        // "&amp;lt;", would turn into "<".
        w.replace(QLatin1String("&amp;"), QLatin1String("&"));
        words << w;
    }
    return words;
}

bool containsWords(const QStringList &words, const QStringList &run)
{
    // The bound keeps mid() from returning a shorter list at the end. A run longer than the list
    // is never found, and an empty run is found at once, even in an empty list.
    for (int i = 0; i + run.size() <= words.size(); ++i) {
        if (words.mid(i, run.size()) == run)
            return true;
    }
    return false;
}

QList<PdfWord> pdfWordBoxes(const QString &pdfFile)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdfFile, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    QList<PdfWord> words;
    // One pattern matches page starts and words alike, so the matches come in document order and
    // counting the page tags gives each word its page.
    static const QRegularExpression item(QStringLiteral("<page |<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" "
                                                        "xMax=\"([-0-9.]+)\" yMax=\"([-0-9.]+)\">([^<]*)</word>"));
    int page = 0;
    auto it = item.globalMatch(QString::fromUtf8(process.readAllStandardOutput()));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        PdfWord word;
        // Kept as pdftotext escapes it, unlike in pdfWords; the figures moneyOutsideColumns looks
        // for hold no escaped signs.
        word.text = m.captured(5);
        word.box = QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                          QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
        word.page = page;
        words << word;
    }
    return words;
}

QImage renderPdfPage(const QString &pdfFile, int page)
{
    QTemporaryDir folder;
    const QString stem = folder.filePath(QStringLiteral("page"));
    QProcess render;
    // At 72 dots per inch a pixel is a point, so word boxes can index the image directly.
    // -singlefile keeps the page number out of the file name, so the result is page.ppm.
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-aa"), QStringLiteral("no"),
                  QStringLiteral("-aaVector"), QStringLiteral("no"), QStringLiteral("-singlefile"), QStringLiteral("-f"),
                  QString::number(page), QStringLiteral("-l"), QString::number(page), pdfFile, stem});
    render.waitForFinished(30000);
    // The pixels are loaded here, before folder deletes the file on return. The exit code is not
    // looked at: without a readable file the image is null.
    return QImage(stem + QStringLiteral(".ppm"));
}

QStringList misplacedCells(const PdfOutput &out, const QList<brv::PrintedCell> &cells)
{
    if (out.files.isEmpty())
        return {QStringLiteral("no file")};
    return brvtest::misplacedCells(out.files.last(), out.origin, out.pageSize, pointsPerUnit(), cells);
}

double pointsPerUnit()
{
    // At 96 dots per inch, for example, a unit is 72 / 96 = 0.75 points.
    return 72.0 / QPrinter(QPrinter::ScreenResolution).resolution();
}

QStringList moneyOutsideColumns(const QString &pdfFile, int *counted)
{
    if (counted)
        *counted = 0;
    const QList<PdfWord> words = pdfWordBoxes(pdfFile);
    static const QRegularExpression money(QStringLiteral("^-?[0-9]+\\.[0-9][0-9]$"));
    QStringList outside;
    QHash<int, QImage> pages;
    for (const PdfWord &word : words) {
        if (!money.match(word.text).hasMatch())
            continue;
        // Each page is rendered once, at its first figure, and pages without figures are not
        // rendered.
        if (!pages.contains(word.page))
            pages.insert(word.page, renderPdfPage(pdfFile, word.page));
        const QImage &image = pages.value(word.page);
        if (image.isNull())
            return {QStringLiteral("page %1 not rendered").arg(word.page)};
        // The rules: pixel columns dark over the middle of the word's line.
        const int top = int(word.box.top()) + 2, bottom = int(word.box.bottom()) - 2;
        // One light pixel rules a column out, so a digit's stroke that covers just part of the
        // height is passed over. The range is the word's box less two pixels at each end: a box
        // from 14.3 to 25.1 is tested over 16 to 23. Words must be tall enough to leave pixels
        // there, as with none every column passes.
        auto isRule = [&](int x) {
            for (int y = top; y <= bottom; ++y) {
                if (qGray(image.pixel(x, y)) > 127)
                    return false;
            }
            return true;
        };
        // Searching outwards from the middle finds the nearest rule on each side, even one that
        // cuts through the figure.
        const int centre = int(word.box.center().x());
        int left = -1, right = -1;
        for (int x = centre; x >= 0 && left < 0; --x) {
            if (isRule(x))
                left = x;
        }
        for (int x = centre; x < image.width() && right < 0; ++x) {
            if (isRule(x))
                right = x;
        }
        if (left < 0 && right < 0)
            continue; // not in a table
        if (counted)
            ++*counted;
        // A rule on one side only counts as outside too. The rule's pixel covers right to right +
        // 1 in points: with a rule at 150, a word ending at 150.8 passes and one ending at 151.5
        // is reported.
        if (left < 0 || right < 0 || word.box.left() < left || word.box.right() > right + 1)
            outside << QStringLiteral("%1 at %2..%3 between %4 and %5")
                           .arg(word.text)
                           .arg(word.box.left())
                           .arg(word.box.right())
                           .arg(left)
                           .arg(right);
    }
    return outside;
}

QString squeezed(const QString &text)
{
    QStringList lines;
    // simplified() also trims form feeds, so page breaks are lost here; split into pages first
    // where they matter. Empty lines stay as empty strings.
    for (const QString &line : text.split(QLatin1Char('\n')))
        lines.append(line.simplified());
    return lines.join(QLatin1Char('\n'));
}

void pinFonts()
{
    // Needs a running QApplication and must come before a report is made, since the report's fonts
    // are copied from the application font. A missing family fails the test instead of letting Qt
    // substitute another with other widths.
    QVERIFY(QFontDatabase().families().contains(QStringLiteral("DejaVu Sans")));
    QFont font(QStringLiteral("DejaVu Sans"), 9);
    QApplication::setFont(font);
}

brv::OrderFormData OrderFormDouble::orderFormData() const
{
    // The override is const, yet the call has to be counted; the double itself must therefore not
    // be declared const.
    ++const_cast<OrderFormDouble *>(this)->dataCalls;
    return data;
}

void OrderFormDouble::calcWorkOrderCosts(double *m, double *a, double *l)
{
    // All three pointers are written without a check, so each must be valid.
    ++costCalls;
    *m = manufacturing;
    *a = assembly;
    *l = lifting;
}

QString openProgramDatabases(const QString &folder, const QStringList &settings, const QStringList &guide,
                             const QStringList &orders)
{
    const QString settingsFile = QDir(folder).filePath(QStringLiteral("База2026.db"));
    const QString guideFile = QDir(folder).filePath(QStringLiteral("prototypes.db"));
    const QString ordersFile = QDir(folder).filePath(QStringLiteral("customers.db"));
    // Schemas first, then the caller's statements, which need the tables, and the program's
    // connection last. Any failure returns an empty name, which callers have to test.
    if (!brv::createSettingsDatabase(settingsFile, true) || !brv::createGuideDatabase(guideFile, true)
        || !brv::createOrdersDatabase(ordersFile, true))
        return QString();
    if (!brvtest::SqliteFixture::create(settingsFile, settings) || !brvtest::SqliteFixture::create(guideFile, guide)
        || !brvtest::SqliteFixture::create(ordersFile, orders))
        return QString();
    // The settings file's path is also its connection's name, so it serves below as the target of
    // both attachments and as the orders connection.
    brv::setSettingsDbPath(settingsFile);
    if (!brv::openDatabase(settingsFile))
        return QString();
    brv::attachDatabase(settingsFile, guideFile);
    brv::attachDatabase(settingsFile, ordersFile);
    brv::setOrdersConnection(settingsFile);
    return settingsFile;
}

void closeProgramDatabases()
{
    const QString main = brv::settingsDbPath();
    // Detaching needs the connection, so it comes before the connections are removed, and the path
    // is read before it is cleared. With no path set, the detaching is skipped, so this can follow
    // a failed opening.
    if (!main.isEmpty())
        brv::detachAllDatabases(main, false);
    brv::removeAllConnections();
    brv::setSettingsDbPath(QString());
    brv::setOrdersConnection(QString());
    brv::setCustPrjPath(QString());
}

QString useProjectsFolder(const QString &appFolder)
{
    const QString folder = QDir(appFolder).filePath(QStringLiteral("projects")) + QLatin1Char('/');
    QDir().mkpath(folder);
    brv::setCustPrjPath(folder);
    return folder;
}

} // namespace reporttest
