#include "common/picturefile.h"

#include <QImageReader>

namespace brv {

namespace {

QImage read(const QString &file, QString *problem)
{
    QImageReader reader(file);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead()) {
        *problem = QStringLiteral("файл не является изображением или поврежден");
        return QImage();
    }
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxPicturePixels) {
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
    read(file, &problem);
    return problem;
}

QImage readPicture(const QString &file)
{
    QString problem;
    return read(file, &problem);
}

} // namespace brv
