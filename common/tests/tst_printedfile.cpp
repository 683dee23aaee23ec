// A printout sent to a PDF file goes through the checked writer: written whole, or the chosen
// file stays as it was and the failure is told; a preview and a printer are painted as before.
#include "common/printedfile.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/smalldisk.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPaintEngine>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

using brvtest::DialogAnswerer;
using brvtest::SmallDisk;

namespace {

// Runs brv::paintPrintout with a real QPrinter set to PDF in three situations: over an existing
// file, inside a preview and on a disk with little room. Helpers write the old file, paint
// numbered pages and list the folder, so a test compares both the chosen file and whatever is left
// beside it.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty bytes, so a lost report fails the comparisons
    // below like an emptied one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Pages enough that the file is larger than a little room left.
void paintPages(QPrinter *printer, int pages)
{
    QPainter painter(printer);
    for (int page = 0; page < pages; ++page) {
        // A new page starts only between pages, so the printout has exactly the number asked for;
        // the preview test counts on 2.
        if (page > 0)
            printer->newPage();
        for (int line = 0; line < 40; ++line)
            painter.drawText(20, 20 + line * 14, QStringLiteral("Страница %1, строка %2: раскрой листа").arg(page).arg(line));
    }
}

QStringList entries(const QString &folder)
{
    // Hidden entries are listed too, so a temporary file with a leading dot would be noticed.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class TestPrintedFile : public QObject
{
    Q_OBJECT
private slots:
    void pdfFileIsWrittenWhole();
    void previewIsPaintedAsItIs();
    void fullDiskKeepsTheFile();
};

void TestPrintedFile::pdfFileIsWrittenWhole()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("отчет.pdf"));
    QVERIFY(put(pdf, "old"));
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    QVERIFY(brv::paintPrintout(&printer, [](QPrinter *p) { paintPages(p, 3); }));
    // The printer must still name the chosen file afterwards, whatever was painted to in between.
    QCOMPARE(printer.outputFileName(), pdf);
    QVERIFY(readAll(pdf).startsWith("%PDF"));
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("отчет.pdf")});
}

void TestPrintedFile::previewIsPaintedAsItIs()
{
    // A printer that printed to a file once keeps its name; its previews write no file.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    QPrintPreviewWidget preview(&printer);
    int painted = 0;
    connect(&preview, &QPrintPreviewWidget::paintRequested, this, [&painted](QPrinter *p) {
        if (brv::paintPrintout(p, [](QPrinter *q) { paintPages(q, 2); }))
            ++painted;
    });
    preview.show();
    preview.updatePreview();
    // How many times the widget asks for painting is its own affair, so the test needs at least
    // one successful pass.
    QVERIFY(painted > 0);
    QCOMPARE(preview.pageCount(), 2);
    QVERIFY(entries(dir.path()).isEmpty());
}

void TestPrintedFile::fullDiskKeepsTheFile()
{
    SmallDisk disk(1 << 20);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.skipReason()));
    const QString pdf = disk.path() + QStringLiteral("/report.pdf");
    // The good report has to be there before the disk is filled, since it is what the failed
    // printing must leave untouched.
    QVERIFY(put(pdf, "the last good report"));
    QVERIFY(disk.fill(8192));
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    DialogAnswerer answers;
    // The failure is told in a message box, which would wait for a person; the answerer presses OK
    // and keeps the text for the comparison below.
    answers.always(QMessageBox::Ok);
    QVERIFY(!brv::paintPrintout(&printer, [](QPrinter *p) { paintPages(p, 60); }));
    QCOMPARE(answers.texts(), QStringList{QStringLiteral("Не удалось записать файл %1:\nна диске нет места").arg(pdf)});
    QCOMPARE(readAll(pdf), QByteArray("the last good report"));
    QCOMPARE(printer.outputFileName(), pdf);
    QStringList left = entries(disk.path());
    // The filler belongs to the test's own filling of the disk; anything else beside the report
    // would be a leftover of the failed write.
    left.removeAll(QStringLiteral("filler"));
    QCOMPARE(left, QStringList{QStringLiteral("report.pdf")});
}

QTEST_MAIN(TestPrintedFile)
#include "tst_printedfile.moc"
