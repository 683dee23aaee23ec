#include "editor/core/imagetexture.h"

#include <QSet>

#include <Graphic3d_TextureParams.hxx>

#include <cstring>


namespace {
QSet<ImageTexture *> &registry()
{
    static QSet<ImageTexture *> textures;
    return textures;
}

QImage asArgb32(const QImage &image)
{
    if (image.isNull() || image.format() == QImage::Format_ARGB32)
        return image;
    return image.convertToFormat(QImage::Format_ARGB32);
}
} // namespace

Handle(Image_PixMap) ImageTexture::wrap(const QImage &image)
{
    Handle(Image_PixMap) pixmap = new Image_PixMap();
    if (image.isNull())
        return pixmap;
    // ARGB32 lies in memory as B, G, R, A on the little-endian machines the editor runs on.
    pixmap->InitWrapper(Image_Format_BGRA, const_cast<uchar *>(image.constBits()),
                        size_t(image.width()), size_t(image.height()),
                        size_t(image.bytesPerLine()));
    pixmap->SetTopDown(true);
    return pixmap;
}

ImageTexture::ImageTexture(const char *id, const QImage &image)
    : Graphic3d_Texture2Dmanual(wrap(asArgb32(image)))
    , m_image(asArgb32(image))
{
    // The base wrapped a temporary converted copy only when a conversion was needed; wrap
    // the pixels that this object keeps alive, so the renderer never reads freed memory.
    myPixMap = wrap(m_image);
    myTexId = TCollection_AsciiString(id ? id : "");
    registry().insert(this);
}

ImageTexture::~ImageTexture()
{
    registry().remove(this);
}

void ImageTexture::SetTextureRotate(const float &degrees)
{
    GetParams()->SetRotation(degrees);
}

float ImageTexture::GetTextureRotate() const
{
    return GetParams()->Rotation();
}

QImage imageForTexture(const char *id)
{
    if (!id)
        return QImage();
    for (ImageTexture *texture : registry()) {
        if (std::strcmp(texture->GetId().ToCString(), id) == 0)
            return texture->image();
    }
    return QImage();
}
