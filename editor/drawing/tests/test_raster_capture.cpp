/*
 * Checks the path from a raw driver buffer to a saved picture: converting the bytes, choosing the
 * rendering size, cropping to the drawn object, fitting to the requested size and writing the
 * file. Most image tests start from a synthetic buffer whose object rectangle is known, so the
 * expected size and corner pixels follow from that rectangle. The size and crop decisions are
 * checked separately as plain tables, without an image.
 */
#include <QtTest>

#include "editor/drawing/exportfile.h"
#include "editor/drawing/rastercapture.h"

namespace {

// A driver buffer of width x height: red, green, blue, alpha bytes, bottom row first,
// white everywhere but the given rectangle (in top-down picture coordinates).
QImage driverBuffer(int width, int height, const QRect &object, const QColor &colour, int alpha = 0,
                    QImage::Format format = QImage::Format_RGB32)
{
    // Both formats used here take 4 bytes a pixel, so rows have no padding and 4 * (row * width +
    // x) addresses a pixel directly.
    QImage image(width, height, format);
    uchar *bytes = image.bits();
    for (int row = 0; row < height; ++row) {
        // Buffer row 0 is the bottom of the picture: with height 300, row 0 is pictureY 299 and
        // row 299 is pictureY 0.
        const int pictureY = height - 1 - row;
        for (int x = 0; x < width; ++x) {
            uchar *p = bytes + 4 * (row * width + x);
            // A null rectangle contains no point, so passing QRect() gives an entirely white
            // buffer.
            const bool inside = object.contains(x, pictureY);
            p[0] = inside ? colour.red() : 255;
            p[1] = inside ? colour.green() : 255;
            p[2] = inside ? colour.blue() : 255;
            p[3] = alpha;
        }
    }
    return image;
}

} // namespace

class TestRasterCapture : public QObject
{
    Q_OBJECT
private slots:
    void pixelBufferBecomesImage();
    // Qt Test runs a slot ending in _data first, then calls the slot of the same name once for
    // each row; the two names must stay paired.
    void cropToObject_data();
    void cropToObject();
    void sizeOfRendering_data();
    void sizeOfRendering();
    void smallRequestScalesBack();
    void cropChoice_data();
    void cropChoice();
    void savingReportsFailures();
};

void TestRasterCapture::pixelBufferBecomesImage()
{
    // One red pixel in the top-left corner of the picture: the last row of the buffer.
    QImage image = driverBuffer(3, 2, QRect(0, 0, 1, 1), QColor(200, 10, 30), 0);
    convertPixelBuffer(image, false);
    QCOMPARE(image.size(), QSize(3, 2));
    // The buffer's alpha byte was 0; without alpha requested, the result must still be opaque.
    QCOMPARE(image.pixel(0, 0), qRgba(200, 10, 30, 255));
    QCOMPARE(image.pixel(2, 1), qRgba(255, 255, 255, 255));

    // ARGB32 is needed here, since an RGB32 image reports alpha 255 whatever its fourth byte
    // holds. Red 200 and blue 30 differ, so exchanged channels would show.
    QImage withAlpha = driverBuffer(3, 2, QRect(0, 0, 1, 1), QColor(200, 10, 30), 128, QImage::Format_ARGB32);
    convertPixelBuffer(withAlpha, true);
    QCOMPARE(qAlpha(withAlpha.pixel(0, 0)), 128);
    QCOMPARE(qRed(withAlpha.pixel(0, 0)), 200);
    QCOMPARE(qBlue(withAlpha.pixel(0, 0)), 30);
}

void TestRasterCapture::cropToObject_data()
{
    QTest::addColumn<QRect>("object");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("one object") << QRect(60, 80, 300, 150) << QSize(300, 150);
    QTest::newRow("touching the corner") << QRect(0, 0, 5, 7) << QSize(5, 7);
    QTest::newRow("one pixel at the far corner") << QRect(399, 299, 1, 1) << QSize(1, 1);
    // With nothing to crop to, the picture keeps its full size instead of becoming empty.
    QTest::newRow("white only") << QRect() << QSize(400, 300);
}

void TestRasterCapture::cropToObject()
{
    QFETCH(QRect, object);
    QFETCH(QSize, expected);
    QImage image = driverBuffer(400, 300, object, QColor(10, 20, 30));
    convertPixelBuffer(image, false);
    cropToContent(image);
    QCOMPARE(image.size(), expected);
    // The corner checks prove the crop's position as well as its size; they can't apply to the
    // white picture, which has no object pixels.
    if (!object.isNull()) {
        QCOMPARE(image.pixel(0, 0), qRgb(10, 20, 30));
        QCOMPARE(image.pixel(expected.width() - 1, expected.height() - 1), qRgb(10, 20, 30));
    }
}

void TestRasterCapture::sizeOfRendering_data()
{
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QSize>("rendered");
    QTest::addColumn<bool>("scaleBack");
    // The smaller ratio decides: min(2000/1000, 2000/700) is 2, giving 2000 x 1400 in the window's
    // proportions.
    QTest::newRow("double of a wide window") << QSize(2000, 2000) << QSize(1000, 700) << QSize(2000, 1400) << false;
    QTest::newRow("smaller than the window") << QSize(800, 600) << QSize(1000, 700) << QSize(1000, 700) << true;
    // One short side is enough: 600/700 is below 1, so the window's size is rendered although the
    // width asked is three times larger.
    QTest::newRow("one side smaller") << QSize(3000, 600) << QSize(1000, 700) << QSize(1000, 700) << true;
    QTest::newRow("window size") << QSize(1000, 700) << QSize(1000, 700) << QSize(1000, 700) << false;
    QTest::newRow("fraction of a scale") << QSize(1500, 1500) << QSize(1000, 700) << QSize(1500, 1050) << false;
}

void TestRasterCapture::sizeOfRendering()
{
    QFETCH(QSize, asked);
    QFETCH(QSize, window);
    QFETCH(QSize, rendered);
    QFETCH(bool, scaleBack);
    const CaptureSize size = captureSize(asked.width(), asked.height(), window.width(), window.height());
    QCOMPARE(QSize(size.width, size.height), rendered);
    QCOMPARE(size.scaleBack, scaleBack);
}

void TestRasterCapture::smallRequestScalesBack()
{
    // 800 x 600 of a 1000 x 700 window: rendered at the window's size, cropped, then fitted.
    const CaptureSize size = captureSize(800, 600, 1000, 700);
    QImage image = driverBuffer(size.width, size.height, QRect(100, 100, 800, 400), Qt::blue);
    // Cropping has to precede fitting. The 800 x 400 object already fits 800 x 600 and stays as it
    // is; fitting first would shrink it to 640 x 320.
    finishCapture(image, false, true, size, 800, 600);
    QCOMPARE(image.size(), QSize(800, 400));

    QImage whole = driverBuffer(size.width, size.height, QRect(0, 0, 1000, 700), Qt::blue);
    finishCapture(whole, false, false, size, 800, 600);
    // Uncropped, the factor is min(800/1000, 600/700) = 0.8, so 1000 x 700 becomes 800 x 560.
    QCOMPARE(whole.size(), QSize(800, 560));
}

void TestRasterCapture::cropChoice_data()
{
    QTest::addColumn<bool>("rayTraced");
    QTest::addColumn<bool>("fast");
    QTest::addColumn<bool>("environment");
    QTest::addColumn<bool>("imperfect");
    QTest::addColumn<bool>("crop");
    QTest::newRow("rasterised") << false << false << true << true << true;
    QTest::newRow("ray traced, fast") << true << true << true << true << true;
    QTest::newRow("improved, plain") << true << false << false << false << true;
    // For a ray traced picture that isn't fast, either environment or imperfect alone rules out
    // the crop; the first two rows show both being ignored otherwise.
    QTest::newRow("improved, environment") << true << false << true << false << false;
    QTest::newRow("improved, film") << true << false << false << true << false;
}

void TestRasterCapture::cropChoice()
{
    QFETCH(bool, rayTraced);
    QFETCH(bool, fast);
    QFETCH(bool, environment);
    QFETCH(bool, imperfect);
    QFETCH(bool, crop);
    QCOMPARE(cropAfterCapture(rayTraced, fast, environment, imperfect), crop);
}

void TestRasterCapture::savingReportsFailures()
{
    QTemporaryDir dir;
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    QString error;

    // The format must come from the last suffix, not from what follows the first dot.
    QVERIFY(saveRasterImage(image, dir.filePath("plan.v2.png"), -1, &error));
    QCOMPARE(QImage(dir.filePath("plan.v2.png")).size(), QSize(40, 30));
    QVERIFY(saveRasterImage(image, dir.filePath("photo.JPG"), 90, &error));
    QCOMPARE(QImage(dir.filePath("photo.JPG"), "jpg").size(), QSize(40, 30));

    QVERIFY(!saveRasterImage(image, dir.filePath("picture.xyz"), -1, &error));
    QVERIFY(error.contains("picture.xyz"));
    // A refused save must leave no file behind.
    QVERIFY(!QFile::exists(dir.filePath("picture.xyz")));

    // Emptied so that the message checked below can only come from the next call.
    error.clear();
    QVERIFY(!saveRasterImage(image, dir.filePath("no/such/folder.png"), -1, &error));
    QVERIFY(!error.isEmpty());

    error.clear();
    QVERIFY(!saveRasterImage(QImage(), dir.filePath("empty.png"), -1, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(dir.filePath("empty.png")));
}

QTEST_GUILESS_MAIN(TestRasterCapture)
#include "test_raster_capture.moc"
