/*
 * Loads pictures and drawings with a bound on what may be decoded. Pictures from files and from
 * memory both end in read(), which weighs the declared size before decoding. A PictureBudget
 * passes a pointer to its running sum down with each call, so the points of one page add up across
 * files and data blocks until reset().
 */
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

// The points left to a page's pictures, and where to count the ones decoded; none for a
// picture read alone.
struct Allowance
{
    // A null pointer switches the page sum off; only the bound for a single picture then applies.
    qint64 *spent = nullptr;
    qint64 most = 0;
};

QImage read(QImageReader &reader, QString *problem, qint64 maxPixels = kMaxPicturePixels, Allowance page = {})
{
    // The format is picked from the bytes, so a picture with a wrong suffix in its name still
    // loads.
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead()) {
        *problem = QStringLiteral("файл не является изображением или поврежден");
        return QImage();
    }
    const QSize size = reader.size();
    // Multiplied in 64 bits, as two int sides could overflow. An unknown size counts as 0 and
    // passes both checks below.
    const qint64 points = size.isValid() ? qint64(size.width()) * size.height() : 0;
    if (points > maxPixels) {
        *problem = QStringLiteral("изображение слишком велико: %1 × %2 точек").arg(size.width()).arg(size.height());
        return QImage();
    }
    // With 64 M (67,108,864) allowed and one 8000 x 8000 picture spent, 3,108,864 points are left:
    // 1700 x 1700 still fits, 2000 x 2000 is refused undecoded.
    if (page.spent && *page.spent + points > page.most) {
        *problem = QStringLiteral("вместе с другими рисунками страницы больше %1 млн точек").arg(page.most / (1024 * 1024));
        return QImage();
    }
    QImage image = reader.read();
    if (image.isNull()) {
        *problem = QStringLiteral("файл не является изображением или поврежден");
    } else if (page.spent) {
        // A header that gave no size is counted by what it decoded to.
        *page.spent += qint64(image.width()) * image.height();
        if (*page.spent > page.most) {
            *problem = QStringLiteral("вместе с другими рисунками страницы больше %1 млн точек").arg(page.most / (1024 * 1024));
            return QImage();
        }
    }
    return image;
}

QImage readFileWithin(const QString &file, QString *problem, Allowance page)
{
    QString reason;
    QImage image;
    // A pipe or a device in place of the picture would hold the reader for ever, and a file
    // larger than any picture would be read whole first.
    QFile input(file);
    // Resource paths and missing files go to the reader by name; a missing one then fails
    // canRead() and gets the ordinary reason.
    if (!QFileInfo::exists(file) || file.startsWith(QLatin1Char(':'))) {
        QImageReader reader(file);
        image = read(reader, &reason, kMaxPicturePixels, page);
    } else if (openForReading(input, kMaxPictureFileBytes, &reason)) {
        QImageReader reader(&input, QFileInfo(file).suffix().toLatin1());
        image = read(reader, &reason, kMaxPicturePixels, page);
    }
    // Written on success too, so an old reason in the caller's string is cleared.
    if (problem)
        *problem = reason;
    return image;
}

QImage readDataWithin(const QByteArray &bytes, QString *problem, qint64 maxPixels, Allowance page)
{
    // QBuffer needs a QByteArray it may modify; this copy shares the bytes and must outlive the
    // reader.
    QByteArray data = bytes;
    QBuffer buffer(&data);
    QString reason;
    QImage image;
    if (buffer.open(QIODevice::ReadOnly)) {
        QImageReader reader(&buffer);
        image = read(reader, &reason, maxPixels, page);
    } else {
        reason = QStringLiteral("файл не является изображением или поврежден");
    }
    if (problem)
        *problem = reason;
    return image;
}

} // namespace

// Decodes the whole picture and drops it, so it costs as much as readPicture().
QString pictureProblem(const QString &file)
{
    QString problem;
    readPicture(file, &problem);
    return problem;
}

QImage readPicture(const QString &file, QString *problem)
{
    return readFileWithin(file, problem, {});
}

QString pictureRefusal(const QString &file, const QString &problem)
{
    return QStringLiteral("Не удалось загрузить изображение из файла:\n%1\n%2.").arg(QDir::toNativeSeparators(file), problem);
}

QImage readPictureData(const QByteArray &bytes, QString *problem, qint64 maxPixels)
{
    return readDataWithin(bytes, problem, maxPixels, {});
}

QByteArray readDrawing(const QString &file, QString *problem)
{
    QFile input(file);
    QString reason;
    QByteArray bytes;
    if (openForReading(input, kMaxDrawingFileBytes, &reason))
        bytes = input.readAll();
    if (problem)
        *problem = reason;
    return bytes;
}

QImage PictureBudget::readFile(const QString &file, QString *problem)
{
    // Kept locally so that a refusal is noted even when the caller passes no problem pointer.
    QString reason;
    const QImage image = readFileWithin(file, &reason, {&m_spent, m_most});
    if (!reason.isEmpty())
        noteRefusal(QDir::toNativeSeparators(file), reason);
    if (problem)
        *problem = reason;
    return image;
}

QImage PictureBudget::readData(const QByteArray &bytes, const QString &name, QString *problem)
{
    QString reason;
    const QImage image = readDataWithin(bytes, &reason, kMaxPicturePixels, {&m_spent, m_most});
    if (!reason.isEmpty())
        noteRefusal(name, reason);
    if (problem)
        *problem = reason;
    return image;
}

// The bound m_most stays as constructed.
void PictureBudget::reset()
{
    m_spent = 0;
    m_refusals.clear();
}

} // namespace brv
