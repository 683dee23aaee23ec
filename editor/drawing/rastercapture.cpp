/*
 * Turns the raw pixels of a rendered view into a finished picture. captureSize chooses the render
 * size beforehand, and finishCapture then converts, crops and scales in that order. Cropping
 * compares whole pixels with opaque white, so the conversion must have settled the alpha first.
 */
#include "editor/drawing/rastercapture.h"

void convertPixelBuffer(QImage &image, bool alpha)
{
    // The pixels are taken as one run, which holds for 32-bit images because their rows need no
    // padding.
    const int count = image.width() * image.height();
    quint32 *pixel = reinterpret_cast<quint32 *>(image.bits());
    for (int i = 0; i < count; ++i) {
        // The buffer holds red first; a 32-bit QImage pixel holds blue in its lowest byte.
        quint32 v = pixel[i];
        // Green and alpha stay while the outer bytes swap: 0x80112233 becomes 0x80332211.
        v = (v & 0xff00ff00u) | ((v & 0xffu) << 16) | ((v >> 16) & 0xffu);
        if (!alpha)
            v |= 0xff000000u;
        pixel[i] = v;
    }
    image = image.mirrored(false, true);
}

void cropToContent(QImage &image)
{
    const int w = image.width(), h = image.height();
    if (w == 0 || h == 0)
        return;
    auto content = [&image](int x, int y) {
        return reinterpret_cast<const quint32 *>(image.constScanLine(y))[x] != 0xffffffffu;
    };
    auto columnHasContent = [&](int x) {
        for (int y = 0; y < h; ++y)
            if (content(x, y))
                return true;
        return false;
    };
    int left = 0;
    while (left < w && !columnHasContent(left))
        ++left;
    if (left == w)
        return; // nothing but white: the picture keeps its size
    int right = w - 1;
    while (right > left && !columnHasContent(right))
        --right;
    auto rowHasContent = [&](int y) {
        for (int x = left; x <= right; ++x)
            if (content(x, y))
                return true;
        return false;
    };
    int top = 0;
    // Needs no bound: column left has content, so some row within left..right has it too.
    while (!rowHasContent(top))
        ++top;
    int bottom = h - 1;
    while (bottom > top && !rowHasContent(bottom))
        --bottom;
    // QRect built from two points includes both corners, so the last content row and column are
    // kept.
    image = image.copy(QRect(QPoint(left, top), QPoint(right, bottom)));
}

CaptureSize captureSize(int width, int height, int windowWidth, int windowHeight)
{
    CaptureSize size;
    if (width < windowWidth || height < windowHeight) {
        size.width = windowWidth;
        size.height = windowHeight;
        size.scaleBack = true;
        return size;
    }
    // The smaller ratio keeps the window's proportions inside the asked size: 2000 x 1200 from an
    // 800 x 600 window gives s = 2 and 1600 x 1200.
    const double s = std::min(double(width) / windowWidth, double(height) / windowHeight);
    size.width = int(windowWidth * s);
    size.height = int(windowHeight * s);
    return size;
}

bool cropAfterCapture(bool rayTraced, bool fast, bool environmentTexture, bool imperfect)
{
    return !rayTraced || fast || (!environmentTexture && !imperfect);
}

void finishCapture(QImage &image, bool alpha, bool crop, const CaptureSize &size, int width, int height)
{
    convertPixelBuffer(image, alpha);
    if (crop)
        cropToContent(image);
    if (size.scaleBack)
        image = image.scaled(width, height, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}
