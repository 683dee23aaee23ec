#pragma once
// Texture maps whose picture the editor prepares itself (loaded, coloured and mirrored
// from the texture file) and hands to the viewer, instead of letting the viewer read the
// file. Every live texture is registered, so that a second object with the same texture
// key takes the prepared picture of the first instead of loading the file again.

#include <QImage>

#include <Graphic3d_Texture2Dmanual.hxx>

class ImageTexture : public Graphic3d_Texture2Dmanual
{
    DEFINE_STANDARD_RTTI_INLINE(ImageTexture, Graphic3d_Texture2Dmanual)
public:
    // id: the texture key (UTF-8); the viewer's OpenGL driver keeps one GL texture per
    // identifier. The image is copied (the pixels are shared by Qt's implicit sharing).
    ImageTexture(const char *id, const QImage &image);
    ~ImageTexture() override;

    // The pixels served to the renderer: 32 bits a pixel, rows top to bottom.
    const uchar *imageBits() const { return m_image.constBits(); }
    int imageWidth() const { return m_image.width(); }
    int imageHeight() const { return m_image.height(); }
    const QImage &image() const { return m_image; }

    // Rotation of the picture on the faces, in degrees (0, 90, 180 or 270 as used).
    void SetTextureRotate(const float &degrees);
    float GetTextureRotate() const;

private:
    static Handle(Image_PixMap) wrap(const QImage &image);
    QImage m_image;
};

DEFINE_STANDARD_HANDLE(ImageTexture, Graphic3d_Texture2Dmanual)

// A copy of the picture of a live texture whose identifier equals id byte for byte; a null
// image when there is none.
QImage imageForTexture(const char *id);
