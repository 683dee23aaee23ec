#pragma once
#include <QImage>
#include <QString>

namespace brv {

// Pictures chosen by the user (textures, logos, plates) are read through here: the size
// their header declares is looked at before anything is decoded, so a small file that
// claims a giant picture cannot make a program allocate gigabytes.
constexpr qint64 kMaxPicturePixels = 64LL * 1024 * 1024;

// Why the file cannot serve as a picture, in Russian, or an empty string: it is read whole
// once, so a damaged file is found here and not later where it is shown.
QString pictureProblem(const QString &file);

// The picture, or a null image when the file is no picture, is damaged or too large (the
// reason then in *problem when given).
QImage readPicture(const QString &file, QString *problem = nullptr);
// The message that refuses a picture file: its name and why it cannot serve.
QString pictureRefusal(const QString &file, const QString &problem);
// The same for a picture kept in a database or another file (the reason then in *problem
// when given); a reader that serves smaller pictures gives its own bound of points.
QImage readPictureData(const QByteArray &bytes, QString *problem = nullptr, qint64 maxPixels = kMaxPicturePixels);

} // namespace brv
