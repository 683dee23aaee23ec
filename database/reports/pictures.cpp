/*
 * Fits raster and SVG pictures into a label or a printed rectangle, keeping their proportions.
 * Rasters are scaled by Qt and placed with centringOffset, while drawings are rendered into the
 * rectangle that svgFitRect computes. showPictureFile and drawPictureInRect read the file on each
 * call and keep nothing. showPictureInLabel keeps the path and the bytes in properties of the
 * label, so a later call can fit the same picture to a new size.
 */
#include "database/reports/pictures.h"
#include "common/picturefile.h"
#include "common/fileopen.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <cmath>

namespace brv {

namespace {

bool isRasterName(const QString &name)
{
    return name.endsWith(QLatin1String(".jpg")) || name.endsWith(QLatin1String(".png"));
}

bool isSvgName(const QString &name)
{
    return name.endsWith(QLatin1String(".svg"));
}

QSize labelSpace(const QLabel *label)
{
    return QSize(label->width() - 4, label->height() - 4);
}

// A new QPixmap has undefined contents, so it must be filled before use. The outline of drawRect
// adds one pixel to the right and the bottom, hence the minus 1: together they cover the full
// size.
QPixmap whitePixmap(const QSize &size)
{
    QPixmap pixmap(size);
    QPainter painter(&pixmap);
    painter.setBrush(Qt::white);
    painter.setPen(Qt::white);
    painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
    return pixmap;
}

// For a 196x96 target and a 128x96 picture the offset is (34, 0).
QPoint centringOffset(const QSize &target, const QSize &picture)
{
    return QPoint((target.width() - picture.width()) / 2, (target.height() - picture.height()) / 2);
}

QPixmap fittedRaster(const QPixmap &pixmap, const QSize &target)
{
    return pixmap.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// A white pixmap of the size with the drawing rendered into its fitted rectangle.
QPixmap svgOnWhite(QSvgRenderer &renderer, const QSize &size)
{
    QPixmap pixmap = whitePixmap(size);
    // A drawing that could not be read (or was refused) leaves the place white.
    if (!renderer.isValid() || renderer.viewBox().isEmpty())
        return pixmap;
    QPainter painter(&pixmap);
    renderer.render(&painter, svgFitRect(size, renderer.viewBox().size()));
    return pixmap;
}

void forgetPicture(QLabel *label, const QVariant &data)
{
    label->clear();
    label->setProperty("image", QVariant());
    label->setProperty("imageData", data);
}

} // namespace

// The view box must not be empty, because its width and the computed height are divisors; the
// callers here check that first. A 50x50 box in a 200x100 target first gets h = 200, which is too
// tall, so w becomes 100, x 50, h 100 and y 0.
QRectF svgFitRect(const QSize &target, const QSize &viewBox)
{
    const double W = target.width();
    const double H = target.height();
    int w = target.width();
    int h = int(std::floor(W / viewBox.width() * viewBox.height()));
    int x = 0;
    if (h > H) {
        w = int(std::floor(W / (double(h) / H)));
        x = int(std::floor((W - w) * 0.5));
        h = target.height();
    }
    const int y = int(std::floor((H - h) * 0.5));
    return QRectF(x, y, w, h);
}

void showPictureFile(QLabel *label, const QString &fileName)
{
    const QSize space = labelSpace(label);
    // A pipe or a device would never end its reading.
    if (!QFileInfo::exists(fileName) || !brv::readFileProblem(fileName, brv::kMaxPictureFileBytes).isEmpty())
        return;
    if (isRasterName(fileName)) {
        const QPixmap scaled = fittedRaster(QPixmap::fromImage(brv::readPicture(fileName)), space);
        QPixmap pixmap = whitePixmap(space);
        QPainter painter(&pixmap);
        painter.drawPixmap(QRect(centringOffset(space, scaled.size()), scaled.size()), scaled);
        // Painting ends before the pixmap is handed to the label.
        painter.end();
        label->setPixmap(pixmap);
    } else if (isSvgName(fileName)) {
        QSvgRenderer renderer(brv::readDrawing(fileName));
        label->setPixmap(svgOnWhite(renderer, space));
    }
}

void drawPictureInRect(const QString &fileName, const QRect &rect, QPainter &painter)
{
    if (!QFileInfo::exists(fileName) || !brv::readFileProblem(fileName, brv::kMaxPictureFileBytes).isEmpty())
        return;
    if (isRasterName(fileName)) {
        const QPixmap scaled = fittedRaster(QPixmap::fromImage(brv::readPicture(fileName)), rect.size());
        painter.drawPixmap(QRect(rect.topLeft() + centringOffset(rect.size(), scaled.size()), scaled.size()), scaled);
    } else if (isSvgName(fileName)) {
        QSvgRenderer renderer(brv::readDrawing(fileName));
        if (renderer.isValid() && !renderer.viewBox().isEmpty())
            renderer.render(&painter, svgFitRect(rect.size(), renderer.viewBox().size()).translated(rect.topLeft()));
    }
}

void showPictureInLabel(QLabel *label, const QString &fileName)
{
    const bool again = fileName == QLatin1String("undefined");
    QString path = fileName;
    if (!again)
        label->setProperty("image", fileName);
    else
        path = label->property("image").toString();

    // This applies to a repeat too: once the file is gone the label is cleared, although its bytes
    // are still remembered.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        forgetPicture(label, QVariant());
        return;
    }
    // Events already waiting run first, so a pending resize counts in the size measured next.
    QCoreApplication::processEvents();
    const QSize space = labelSpace(label);

    QByteArray bytes;
    if (again) {
        bytes = label->property("imageData").toByteArray();
    } else {
        if (path.contains(QLatin1String(".svg"))) {
            bytes = brv::readDrawing(path);
        } else {
            QFile file(path);
            if (brv::openForReading(file, brv::kMaxPictureFileBytes))
                bytes = file.readAll();
        }
        // Stored before decoding, so that a repeat works from these bytes and does not read the
        // file again.
        label->setProperty("imageData", bytes);
        if (bytes.isEmpty()) {
            forgetPicture(label, QByteArray());
            return;
        }
    }

    if (path.contains(QLatin1String(".svg"))) {
        QSvgRenderer renderer(bytes);
        label->setPixmap(svgOnWhite(renderer, space));
    } else {
        // Unlike showPictureFile, this sets the scaled picture without a white ground, so the
        // pixmap may be smaller than the space.
        label->setPixmap(fittedRaster(QPixmap::fromImage(brv::readPictureData(bytes)), space));
    }
}

} // namespace brv
