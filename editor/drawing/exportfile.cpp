#include "editor/drawing/exportfile.h"
#include "editor/drawing/vectorexporter.h"

#include "common/errortext.h"
#include "common/filewrite.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>

int exportFormatForFile(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("svg"))
        return ExportSvg;
    if (suffix == QLatin1String("pdf"))
        return ExportPdf;
    if (suffix == QLatin1String("emf"))
        return ExportEmf;
    if (suffix == QLatin1String("eps"))
        return ExportEps;
    if (suffix == QLatin1String("ps"))
        return ExportPostScript;
    return -1;
}

namespace {

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

QString writeFailure(const QString &fileName, const QString &reason)
{
    return QStringLiteral("Не удалось записать файл %1:\n%2").arg(QDir::toNativeSeparators(fileName), reason);
}

} // namespace

bool writeExportFile(const QString &fileName, const QByteArray &bytes, QString *error)
{
    QString reason;
    if (!brv::writeFileAtomically(fileName, bytes, &reason)) {
        setError(error, writeFailure(fileName, reason));
        return false;
    }
    return true;
}

bool saveRasterImage(const QImage &image, const QString &fileName, int quality, QString *error)
{
    const QByteArray format = QFileInfo(fileName).suffix().toLower().toLatin1();
    if (format.isEmpty() || !QImageWriter::supportedImageFormats().contains(format)) {
        setError(error, QStringLiteral("Неизвестный формат изображения: %1").arg(QFileInfo(fileName).fileName()));
        return false;
    }
    if (image.isNull()) {
        setError(error, QStringLiteral("Не удалось получить изображение вида."));
        return false;
    }
    // Encoded in memory first: the file is then written whole through the one checked writer.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    if (!writer.write(image)) {
        setError(error, writeFailure(fileName, brv::russianErrorText(writer.errorString())));
        return false;
    }
    buffer.close();
    return writeExportFile(fileName, bytes, error);
}

bool writeVectorDrawing(const QString &fileName, int format, const DrawingCamera &camera,
                        const QVector<DrawingShape> &shapes, bool hideHidden, QString *error)
{
    if (format < ExportSvg || format > ExportEps) {
        setError(error, QStringLiteral("Экспорт чертежа в формат %1 не поддерживается:\n%2")
                            .arg(format)
                            .arg(QDir::toNativeSeparators(fileName)));
        return false;
    }
    VectorExporter exporter;
    // SVG counts y downwards, the other formats upwards.
    exporter.setFlipY(format == ExportSvg);
    exporter.project(camera, shapes, hideHidden);
    if (exporter.polylines().isEmpty()) {
        setError(error, QStringLiteral("На виде нет линий для чертежа, файл не записан:\n%1")
                            .arg(QDir::toNativeSeparators(fileName)));
        return false;
    }
    // A page larger than its readers show (poppler and Ghostscript refuse a PDF or EPS page
    // past 200 inches, 14,400 points; rsvg an SVG picture wider than its surfaces) is drawn
    // at a scale that fits, stated on the page. A PostScript page is fitted to A4 anyway.
    struct PageBound
    {
        int format;
        double longest;       // in the format's units
        double perMillimetre; // of those units
    };
    static const PageBound bounds[] = {
        { ExportSvg, 14400.0, 96.0 / 25.4 },  // CSS pixels
        { ExportPdf, 14400.0, 72.0 / 25.4 },  // points
        { ExportEps, 14400.0, 72.0 / 25.4 },
        { ExportEmf, 25400.0, 5.0 },          // model units of 0.2 mm: the same 5,080 mm
    };
    for (const PageBound &bound : bounds)
        if (bound.format == format)
            exporter.fitPage(bound.longest, bound.perMillimetre);
    QByteArray out;
    switch (format) {
    case ExportSvg:
        exporter.writeSvg(out);
        break;
    case ExportPdf:
        exporter.writePdf(out);
        break;
    case ExportEmf:
        exporter.writeEmf(out);
        break;
    default:
        exporter.writePostScript(out, format == ExportEps);
        break;
    }
    return writeExportFile(fileName, out, error);
}
