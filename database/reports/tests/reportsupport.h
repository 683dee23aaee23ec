#pragma once
#include "database/reports/orderform.h"
#include "database/reports/reportframe.h"
#include "tests/support/printedcells.h"

#include <QImage>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace reporttest {

// Paints every shown report straight into a PDF file (A4, screen resolution) instead of
// opening the print preview, and remembers the titles and files.
class PdfOutput : public brv::ReportOutput
{
public:
    explicit PdfOutput(const QString &folder);
    ~PdfOutput() override;

    void show(QWidget *report, QPrinter::Orientation orientation, const QString &title,
              const std::function<void(QPrinter *)> &paint) override;

    int fromPage = 0;
    int toPage = 0;
    bool forceLandscape = false;
    QSizeF paperMillimetres;   // empty: A4

    QStringList titles;
    QStringList files;
    // Of the last file: where the printable page lies on the paper (points) and its size in
    // the printer's units.
    QPointF origin;
    QSizeF pageSize;
    QList<QPrinter::Orientation> orientations;

    // Text of the last file, pages separated by form feeds.
    QString lastText() const;
    QStringList lastPages() const;

private:
    QString m_folder;
};

// The text of a PDF as pdftotext -layout reads it.
QString pdfText(const QString &pdfFile);
// The same text with every run of blanks made one blank, per line.
QString squeezed(const QString &text);
// The words of a PDF in reading order, as pdftotext -bbox finds them (a narrow blank that
// the layout mode may swallow still separates two words here).
QStringList pdfWords(const QString &pdfFile);
// True when the words follow each other in the list.
bool containsWords(const QStringList &words, const QStringList &run);

// A word of a PDF with its box in points from the top left corner of its page (1, 2, ...).
struct PdfWord
{
    QString text;
    QRectF box;
    int page = 1;
};
QList<PdfWord> pdfWordBoxes(const QString &pdfFile);

// A page of the PDF (1, 2, ...) rendered by pdftoppm at one pixel a point, in colour and
// without smoothing, so that a rule is a run of dark pixels; null when it failed.
QImage renderPdfPage(const QString &pdfFile, int page);
// Points of the PDF per device unit of the reports' printers (screen resolution).
double pointsPerUnit();

// For the money figures (digits, a point, two digits) of the PDF that stand in a table, that
// is, between vertical rules drawn across their line: the figures that are not whole between
// the two rules around them (cut by a column too narrow), as "text at x" each. counted gets
// the number of figures looked at.
QStringList moneyOutsideColumns(const QString &pdfFile, int *counted = nullptr);

using brvtest::manyWords;
using brvtest::oneLongWord;
using brvtest::PrintedCells;
using brvtest::printsWhole;
using brvtest::realAddress;
using brvtest::realItemName;

// The cells of the last file out wrote that are not whole in their place (brvtest::misplacedCells).
QStringList misplacedCells(const PdfOutput &out, const QList<brv::PrintedCell> &cells);

// Pins the reports' font so that text widths, and hence pagination and eliding, are the
// same on every machine.
void pinFonts();

// The order form as the reports see it, with values set by the test.
class OrderFormDouble : public brv::OrderForm
{
public:
    brv::OrderFormData data;
    double manufacturing = 0.0;
    double assembly = 0.0;
    double lifting = 0.0;
    int costCalls = 0;
    int dataCalls = 0;

    brv::OrderFormData orderFormData() const override;
    void calcWorkOrderCosts(double *m, double *a, double *l) override;
};

// The program's three databases, created with their schemas and default rows, extended by
// the statements given for each, and opened as the program opens them: the guide and
// orders databases attached to the settings database's connection. Returns its name.
QString openProgramDatabases(const QString &folder, const QStringList &settings, const QStringList &guide,
                             const QStringList &orders);
void closeProgramDatabases();

// The orders projects folder (pictures and drawings of orders) in the application folder,
// made and set as the program's; closeProgramDatabases unsets it. Returns it with its slash.
QString useProjectsFolder(const QString &appFolder);

} // namespace reporttest
