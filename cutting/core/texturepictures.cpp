/*
 * Looks a path up in one process-wide hash and compares the file's present size and change time
 * with the stored pair, decoding again only when they differ.
 */
#include "cutting/core/texturepictures.h"

#include "common/picturefile.h"
#include "cutting/core/cuttingsettings.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>

namespace cutting {

namespace {

struct Picture
{
    // No file has size -1, so a fresh entry fails the comparison and gets read.
    qint64 size = -1;
    QDateTime changed;
    QImage image;
};

struct Pictures
{
    QHash<QString, Picture> byPath;
};

Pictures &pictures()
{
    static Pictures p;
    return p;
}

} // namespace

QImage texturePicture(const QString &path)
{
    if (path.isEmpty())
        return QImage();
    const QFileInfo info(path);
    if (!info.isFile())
        return QImage();   // a texture folder of another computer: the colour serves
    Picture &picture = pictures().byPath[path];
    if (picture.size == info.size() && picture.changed == info.lastModified())
        return picture.image;
    QString problem;
    picture.image = brv::readPicture(path, &problem);
    // Stamped after a refusal too, so an unchanged bad file is neither read nor noted again.
    picture.size = info.size();
    picture.changed = info.lastModified();
    if (!problem.isEmpty())
        noteRefusal(brv::pictureRefusal(path, problem));
    return picture.image;
}

void forgetTexturePictures()
{
    // Refused files lose their stamp as well, so the next request reads them again.
    pictures().byPath.clear();
}

} // namespace cutting
