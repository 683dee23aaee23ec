#include "common/picturefile.h"
#include "common/fileopen.h"

#include "common/sqlitecheck.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QImageReader>

namespace brv {

namespace {

QImage read(QImageReader &reader, QString *problem, qint64 maxPixels = kMaxPicturePixels)
{
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead()) {
        *problem = QStringLiteral("файл не является изображением или поврежден");
        return QImage();
    }
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > maxPixels) {
        *problem = QStringLiteral("изображение слишком велико: %1 × %2 точек").arg(size.width()).arg(size.height());
        return QImage();
    }
    QImage image = reader.read();
    if (image.isNull())
        *problem = QStringLiteral("файл не является изображением или поврежден");
    return image;
}

} // namespace

QString pictureProblem(const QString &file)
{
    QString problem;
    readPicture(file, &problem);
    return problem;
}

QImage readPicture(const QString &file, QString *problem)
{
    QString reason;
    QImage image;
    // A pipe or a device in place of the picture would hold the reader for ever, and a file
    // larger than any picture would be read whole first.
    QFile input(file);
    if (!QFileInfo::exists(file) || file.startsWith(QLatin1Char(':'))) {
        QImageReader reader(file);
        image = read(reader, &reason);
    } else if (openForReading(input, kMaxPictureFileBytes, &reason)) {
        QImageReader reader(&input, QFileInfo(file).suffix().toLatin1());
        image = read(reader, &reason);
    }
    if (problem)
        *problem = reason;
    return image;
}

QString pictureRefusal(const QString &file, const QString &problem)
{
    return QStringLiteral("Не удалось загрузить изображение из файла:\n%1\n%2.").arg(QDir::toNativeSeparators(file), problem);
}

QImage readPictureData(const QByteArray &bytes, QString *problem, qint64 maxPixels)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    QString reason;
    QImage image;
    if (buffer.open(QIODevice::ReadOnly)) {
        QImageReader reader(&buffer);
        image = read(reader, &reason, maxPixels);
    } else {
        reason = QStringLiteral("файл не является изображением или поврежден");
    }
    if (problem)
        *problem = reason;
    return image;
}

} // namespace brv
