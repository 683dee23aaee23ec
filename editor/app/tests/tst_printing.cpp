// Printing the drawing of the active document onto a page, read back from a PDF.
#include "editor/app/mainwindow.h"
#include "editor/core/settingsstore.h"

#include "tests/support/dialoganswerer.h"
#include "tests/support/testenv.h"

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QProcess>
#include <QtTest>

using brvtest::DialogAnswerer;
using brvtest::TestEnv;

namespace {

// A PDF page of the size in points, one device unit a point, without margins.
void pdfPage(QPrinter &printer, const QString &pdf, const QSizeF &size)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    // At 72 dots an inch one device unit is one point, so a page of 1000 x 1400 points is also
    // 1000 x 1400 units, and pdftoppm at -r 72 gives one pixel for each unit.
    printer.setResolution(72);
    // Coordinates start at the paper's corner instead of the printable area's, so painted
    // positions can be compared with the page's pixels directly.
    printer.setFullPage(true);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // ExactMatch keeps Qt from replacing the size with a standard one a few points away.
    printer.setPageSize(QPageSize(size, QPageSize::Point, QString(), QPageSize::ExactMatch));
}

} // namespace

class TestPrinting : public QObject
{
    Q_OBJECT
private slots:
    void drawingFitsThePage_data();
    void drawingFitsThePage();
    void printCommandShowsThePreview();
    void photoFitsThePage();
};

// The expected rectangles follow from the smaller of the two scales on a page of 1000 x 1400. For
// 500 x 250 the scales are 2 and 5.6, so 2 gives 1000 x 500; for 500 x 1400 they are 2 and 1, so 1
// leaves 500 x 1400. Both sit at the page's top left corner, not centred.
void TestPrinting::drawingFitsThePage_data()
{
    QTest::addColumn<QSize>("drawing");
    QTest::addColumn<QRect>("painted");
    QTest::newRow("wide: the page's width") << QSize(500, 250) << QRect(0, 0, 1000, 500);
    QTest::newRow("tall: the page's height") << QSize(500, 1400) << QRect(0, 0, 500, 1400);
}

void TestPrinting::drawingFitsThePage()
{
    QFETCH(QSize, drawing);
    QFETCH(QRect, painted);
    TestEnv env;
    openSettingsConnection(ConnectionKinds::Settings);
    SettingsCreator().createEditorSettingsDatabase(env.path(QStringLiteral("Settings.db")));
    closeSettingsConnection(ConnectionKinds::Settings);
    MainWindow window;
    // A black drawing filling its view box.
    window.setPrintDrawing(QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 %1 %2\">"
                                          "<rect x=\"0\" y=\"0\" width=\"%1\" height=\"%2\" fill=\"#000000\"/></svg>")
                               .arg(drawing.width())
                               .arg(drawing.height())
                               .toUtf8());
    // A page of 1000 x 1400 device units, one unit a point.
    const QString pdf = QDir(env.tempDir()).filePath("print.pdf");
    {
        // The printer lives only in this block, so it is gone before pdftoppm reads the file.
        QPrinter printer(QPrinter::HighResolution);
        pdfPage(printer, pdf, QSizeF(1000, 1400));
        // Guards the setup: with margins or another resolution the pixel comparisons below would
        // mean nothing.
        QCOMPARE(printer.pageRect().size(), QSize(1000, 1400));
        window.printDocument(&printer);
    }
    QProcess render;
    // Antialiasing is off to keep the edges hard, and -singlefile gives the plain name page.ppm
    // without a page number.
    render.start("pdftoppm", {"-r", "72", "-aa", "no", "-aaVector", "no", "-singlefile", pdf,
                              QDir(env.tempDir()).filePath("page")});
    // Also false when pdftoppm cannot be started. The exit code is not looked at: a failed run
    // leaves no picture, and the null image fails the size comparison.
    QVERIFY(render.waitForFinished(30000));
    const QImage page(QDir(env.tempDir()).filePath("page.ppm"));
    QCOMPARE(page.size(), QSize(1000, 1400));
    // The black area's bounds.
    QRect black;
    // Uniting with a null rectangle gives the other one, so the first dark pixel starts the
    // bounds. A blank page leaves them null, and the width check then fails.
    for (int y = 0; y < page.height(); y += 1)
        for (int x = 0; x < page.width(); x += 1)
            if (qGray(page.pixel(x, y)) < 128)
                black |= QRect(x, y, 1, 1);
    // Each edge may be a pixel off through rounding, so a width or height may be two off.
    QVERIFY2(qAbs(black.left() - painted.left()) <= 1 && qAbs(black.top() - painted.top()) <= 1
                 && qAbs(black.width() - painted.width()) <= 2 && qAbs(black.height() - painted.height()) <= 2,
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(black.x()).arg(black.y()).arg(black.width()).arg(black.height())));
    window.close();
}

void TestPrinting::printCommandShowsThePreview()
{
    TestEnv env;
    openSettingsConnection(ConnectionKinds::Settings);
    SettingsCreator().createEditorSettingsDatabase(env.path(QStringLiteral("Settings.db")));
    closeSettingsConnection(ConnectionKinds::Settings);
    int drawn = 0;
    // Set before the window is built, as the command's visibility is read right after
    // construction. The lambda holds a reference to the local counter, so the hooks are reset
    // before the function ends.
    frameHooks().viewDrawing = [&](DocumentCommon *) {
        ++drawn;
        return QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"><rect width=\"10\" "
                          "height=\"10\"/></svg>");
    };
    {
        MainWindow window;
        QVERIFY(window.action(13)->isVisible());
        window.newDocument(true);
        DialogAnswerer answers;
        // The answer is prepared before the trigger: the checks follow at once, so the dialog has
        // to open and close within trigger().
        answers.reject();
        window.action(13)->trigger();
        QCOMPARE(drawn, 1);
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.seen().first().className, QStringLiteral("QPrintPreviewDialog"));
        // Clears the modified flags so that closing the window finds no changes to ask about.
        for (QMdiSubWindow *sub : window.mdiArea()->subWindowList())
            if (auto *document = qobject_cast<DocumentCommon *>(sub))
                document->setModified(false);
        window.close();
    }
    // Without a drawing service the command is not offered.
    frameHooks() = FrameHooks();
    // A second window is needed, built after the reset, to see the command hidden from the start.
    MainWindow window;
    QVERIFY(!window.action(13)->isVisible());
    window.close();
}

// The textured view prints as a picture of the page's size, painted at the page's origin;
// a picture kept from the last print on a page of about that size is not rendered again.
void TestPrinting::photoFitsThePage()
{
    TestEnv env;
    openSettingsConnection(ConnectionKinds::Settings);
    SettingsCreator().createEditorSettingsDatabase(env.path(QStringLiteral("Settings.db")));
    closeSettingsConnection(ConnectionKinds::Settings);
    // One entry for each rendering asked of the hook, so its length tells whether a kept picture
    // was used.
    QList<QSize> asked;
    // The view's picture is cropped to its objects: smaller than asked both ways, so it is
    // scaled up to the page keeping its proportions.
    frameHooks().viewPicture = [&](DocumentCommon *, int width, int height) {
        asked << QSize(width, height);
        // For a page of 1000 x 1400 this is 500 x 350; the scales to the page are 2 and 4, and the
        // smaller gives 1000 x 700. For 1400 x 1000 it is 700 x 250, which becomes 1400 x 500.
        QImage picture(width / 2, height / 4, QImage::Format_RGB32);
        picture.fill(Qt::black);
        return picture;
    };
    MainWindow window;
    QVERIFY(window.action(13)->isVisible());
    window.newDocument(true);
    // Prints through the same window on every call, so a picture kept by one print is there for
    // the next. Returns the bounds of the dark pixels, or a null rectangle when pdftoppm does not
    // finish, which no expected rectangle matches.
    const auto print = [&](const QString &name, const QSizeF &size) {
        const QString pdf = QDir(env.tempDir()).filePath(name + ".pdf");
        {
            QPrinter printer(QPrinter::HighResolution);
            pdfPage(printer, pdf, size);
            window.printPhoto(&printer);
        }
        QProcess render;
        render.start("pdftoppm", {"-r", "72", "-singlefile", pdf, QDir(env.tempDir()).filePath(name)});
        if (!render.waitForFinished(30000))
            return QRect();
        const QImage page(QDir(env.tempDir()).filePath(name + ".ppm"));
        QRect black;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (qGray(page.pixel(x, y)) < 128)
                    black |= QRect(x, y, 1, 1);
        return black;
    };
    const auto near = [](const QRect &a, const QRect &b) {
        return qAbs(a.left() - b.left()) <= 1 && qAbs(a.top() - b.top()) <= 1 && qAbs(a.width() - b.width()) <= 2
               && qAbs(a.height() - b.height()) <= 2;
    };
    QRect painted = print("first", QSizeF(1000, 1400));
    QCOMPARE(asked, QList<QSize>({QSize(1000, 1400)}));
    QVERIFY2(near(painted, QRect(0, 0, 1000, 700)), qPrintable(QStringLiteral("%1 %2").arg(painted.width()).arg(painted.height())));
    // About the same page: the kept picture.
    painted = print("again", QSizeF(1003, 1402));
    // The page differs by 3 and 2 units from the first, and the hook was not called again.
    QCOMPARE(asked.size(), 1);
    // The kept picture is painted at its earlier size: stretched to the new width of 1003 it would
    // miss the tolerance of 2.
    QVERIFY(near(painted, QRect(0, 0, 1000, 700)));
    // Another page: rendered anew at its size.
    painted = print("wide", QSizeF(1400, 1000));
    QCOMPARE(asked.last(), QSize(1400, 1000));
    QVERIFY(near(painted, QRect(0, 0, 1400, 500)));
    for (QMdiSubWindow *sub : window.mdiArea()->subWindowList())
        if (auto *document = qobject_cast<DocumentCommon *>(sub))
            document->setModified(false);
    window.close();
    // Drops the lambda that refers to the local list before that list goes away.
    frameHooks() = FrameHooks();
}

QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
