#include "reportsupport.h"

#include "database/data/connections.h"
#include "database/data/globals.h"
#include "database/data/ordersaccess.h"
#include "database/data/schemas.h"
#include "tests/support/sqlitefixture.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

namespace reporttest {

PdfOutput::PdfOutput(const QString &folder) : m_folder(folder)
{
    brv::setReportOutput(this);
}

PdfOutput::~PdfOutput()
{
    brv::setReportOutput(nullptr);
}

void PdfOutput::show(QWidget *, QPrinter::Orientation orientation, const QString &title,
                     const std::function<void(QPrinter *)> &paint)
{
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
    paint(&printer);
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
        w.replace(QLatin1String("&amp;"), QLatin1String("&"));
        words << w;
    }
    return words;
}

bool containsWords(const QStringList &words, const QStringList &run)
{
    for (int i = 0; i + run.size() <= words.size(); ++i) {
        if (words.mid(i, run.size()) == run)
            return true;
    }
    return false;
}

QString squeezed(const QString &text)
{
    QStringList lines;
    for (const QString &line : text.split(QLatin1Char('\n')))
        lines.append(line.simplified());
    return lines.join(QLatin1Char('\n'));
}

void pinFonts()
{
    QVERIFY(QFontDatabase().families().contains(QStringLiteral("DejaVu Sans")));
    QFont font(QStringLiteral("DejaVu Sans"), 9);
    QApplication::setFont(font);
}

brv::OrderFormData OrderFormDouble::orderFormData() const
{
    ++const_cast<OrderFormDouble *>(this)->dataCalls;
    return data;
}

void OrderFormDouble::calcWorkOrderCosts(double *m, double *a, double *l)
{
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
    if (!brv::createSettingsDatabase(settingsFile, true) || !brv::createGuideDatabase(guideFile, true)
        || !brv::createOrdersDatabase(ordersFile, true))
        return QString();
    if (!brvtest::SqliteFixture::create(settingsFile, settings) || !brvtest::SqliteFixture::create(guideFile, guide)
        || !brvtest::SqliteFixture::create(ordersFile, orders))
        return QString();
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
    if (!main.isEmpty())
        brv::detachAllDatabases(main, false);
    brv::removeAllConnections();
    brv::setSettingsDbPath(QString());
    brv::setOrdersConnection(QString());
}

} // namespace reporttest
