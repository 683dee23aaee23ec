/*
 * Checks how pictures are fitted, drawn on paper and shown in labels by svgFitRect(),
 * drawPictureInRect(), showPictureFile() and showPictureInLabel(). The test files are solid black
 * boxes, so the bounding box of the dark pixels on a white ground gives the place and size of the
 * drawn picture. The label tests also follow the "image" and "imageData" properties, in which
 * showPictureInLabel() remembers a picture between calls. Files are written to a temporary
 * environment that is renewed for each test.
 */
#include "database/reports/pictures.h"
#include "common/picturefile.h"
#include "tests/support/testenv.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QtTest>

namespace {

// The rectangle covers the whole viewBox, so the dark area equals the area of the picture. The
// same sizes give the same bytes, which lets a test compare remembered data with a new call.
QByteArray svgBox(int w, int h)
{
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" viewBox=\"0 0 %1 %2\">"
                          "<rect x=\"0\" y=\"0\" width=\"%1\" height=\"%2\" fill=\"black\"/></svg>")
        .arg(w)
        .arg(h)
        .toUtf8();
}

// The bounding box of the dark pixels of an image.
QRect darkArea(const QImage &image)
{
    // Uniting a null rectangle with another gives the other, so the first dark pixel starts the
    // box. An image without dark pixels returns QRect(), which the tests use for "nothing drawn".
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
    return box;
}

QImage whiteImage(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so it must be filled before dark pixels are searched
    // for.
    image.fill(Qt::white);
    return image;
}

} // namespace

class TestPictures : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_env = new brvtest::TestEnv; }
    void cleanup() { delete m_env; }

    void svgFit_data();
    void svgFit();
    void drawInRect_data();
    void drawInRect();
    void showFile();
    void showFileKeepsPictureForOtherNames();
    void labelRemembersPicture();
    void labelClearedWhenFileGone();
    void labelEmptyFile();
    void labelUndefinedWithoutPicture();
    void drawingsPastTheirBoundAreLeftOut_data();
    void drawingsPastTheirBoundAreLeftOut();

private:
    QString writeSvg(const QString &name, int w, int h) const
    {
        m_env->writeFile(name, svgBox(w, h));
        return m_env->path(name);
    }
    // Writes PNG data whatever the suffix says, so photo.JPG and photo.bmp are readable images
    // under other names.
    QString writePng(const QString &name, int w, int h) const
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::black);
        const QString path = m_env->path(name);
        image.save(path, "PNG");
        return path;
    }
    brvtest::TestEnv *m_env = nullptr;
};

void TestPictures::svgFit_data()
{
    QTest::addColumn<QSize>("target");
    QTest::addColumn<QSize>("viewBox");
    QTest::addColumn<QRectF>("expected");
    // The scale is the smaller of 200/400 and 200/100, so the box becomes 200 by 50 and is centred
    // at (200 - 50) / 2 = 75 from the top.
    QTest::newRow("wide") << QSize(200, 200) << QSize(400, 100) << QRectF(0, 75, 200, 50);
    QTest::newRow("tall") << QSize(200, 200) << QSize(100, 400) << QRectF(75, 0, 50, 200);
    QTest::newRow("same shape") << QSize(300, 150) << QSize(600, 300) << QRectF(0, 0, 300, 150);
    // The spare width is 101, half of it 50.5, and the left edge is rounded down to 50.
    QTest::newRow("odd remainder floors") << QSize(201, 100) << QSize(100, 100) << QRectF(50, 0, 100, 100);
}

void TestPictures::svgFit()
{
    QFETCH(QSize, target);
    QFETCH(QSize, viewBox);
    QFETCH(QRectF, expected);
    QCOMPARE(brv::svgFitRect(target, viewBox), expected);
}

void TestPictures::drawInRect_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("expected");   // relative to the target rectangle; null: nothing drawn
    QTest::newRow("wide svg") << "wide.svg" << QSize(400, 100) << QRect(0, 75, 200, 50);
    QTest::newRow("tall svg") << "tall.svg" << QSize(100, 400) << QRect(75, 0, 50, 200);
    QTest::newRow("wide png") << "wide.png" << QSize(400, 100) << QRect(0, 75, 200, 50);
    // These two names draw nothing: the upper-case suffix and bmp are both left out.
    QTest::newRow("capital JPG") << "photo.JPG" << QSize(400, 100) << QRect();
    QTest::newRow("bmp") << "photo.bmp" << QSize(400, 100) << QRect();
}

void TestPictures::drawInRect()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(QRect, expected);
    const QString path = name.endsWith(".svg") ? writeSvg(name, size.width(), size.height())
                                               : writePng(name, size.width(), size.height());
    QImage page = whiteImage(300, 300);
    QPainter painter(&page);
    // The target is offset from the page's corner so that a picture placed relative to the page
    // would be noticed. The wide picture lands at (40, 60 + 75).
    const QRect target(40, 60, 200, 200);
    brv::drawPictureInRect(path, target, painter);
    painter.end();
    // A null rectangle is not translated, because the moved one would no longer equal the QRect()
    // that darkArea() returns for a blank page.
    QCOMPARE(darkArea(page), expected.isNull() ? QRect() : expected.translated(target.topLeft()));
}

void TestPictures::showFile()
{
    QLabel label;
    // The picture area is 4 pixels smaller than the label in both directions, here 200 by 100.
    label.resize(204, 104);
    brv::showPictureFile(&label, writeSvg("tall.svg", 100, 400));
    QImage shown = label.pixmap(Qt::ReturnByValue).toImage();
    QCOMPARE(shown.size(), QSize(200, 100));
    // A 100 by 400 picture scaled to height 100 is 25 wide, and (200 - 25) / 2 = 87.5 is rounded
    // down to 87.
    QCOMPARE(darkArea(shown), QRect(87, 0, 25, 100));
    // The pixmap covers the whole area, with white beside the picture.
    QCOMPARE(QColor(shown.pixel(0, 0)), QColor(Qt::white));

    brv::showPictureFile(&label, writePng("wide.png", 400, 100));
    shown = label.pixmap(Qt::ReturnByValue).toImage();
    QCOMPARE(shown.size(), QSize(200, 100));
    QCOMPARE(darkArea(shown), QRect(0, 25, 200, 50));
}

void TestPictures::showFileKeepsPictureForOtherNames()
{
    QLabel label;
    label.resize(104, 104);
    brv::showPictureFile(&label, writeSvg("a.svg", 100, 100));
    // The cache key identifies the pixmap's contents, so an equal key afterwards shows that the
    // unsupported name neither replaced nor cleared the picture.
    const qint64 key = label.pixmap(Qt::ReturnByValue).cacheKey();
    brv::showPictureFile(&label, writePng("b.JPG", 10, 10));
    QCOMPARE(label.pixmap(Qt::ReturnByValue).cacheKey(), key);
}

void TestPictures::labelRemembersPicture()
{
    QLabel label;
    label.resize(204, 204);
    const QString path = writeSvg("p.svg", 400, 100);
    brv::showPictureInLabel(&label, path);
    QCOMPARE(label.property("image").toString(), path);
    QCOMPARE(label.property("imageData").toByteArray(), svgBox(400, 100));
    QCOMPARE(darkArea(label.pixmap(Qt::ReturnByValue).toImage()), QRect(0, 75, 200, 50));

    // A resize shows the remembered bytes again, fitted anew, even after the file changed.
    QVERIFY(m_env->writeFile("p.svg", svgBox(100, 400)));
    label.resize(404, 204);
    // The word "undefined" in place of a path asks for the remembered picture again.
    brv::showPictureInLabel(&label, "undefined");
    // The area is now 400 by 200, so the remembered 400 by 100 picture fits at full size, 50 from
    // the top. The tall replacement in the file would have given a narrow upright box instead.
    QCOMPARE(darkArea(label.pixmap(Qt::ReturnByValue).toImage()), QRect(0, 50, 400, 100));
    QCOMPARE(label.property("image").toString(), path);
}

void TestPictures::labelClearedWhenFileGone()
{
    QLabel label;
    label.resize(104, 104);
    const QString path = writePng("p.png", 50, 50);
    brv::showPictureInLabel(&label, path);
    QVERIFY(!label.pixmap(Qt::ReturnByValue).isNull());
    QVERIFY(QFile::remove(path));
    // Although the bytes are remembered, the picture is dropped once its file no longer exists,
    // and both properties go with it.
    brv::showPictureInLabel(&label, "undefined");
    QVERIFY(label.pixmap(Qt::ReturnByValue).isNull());
    QVERIFY(!label.property("image").isValid());
    QVERIFY(!label.property("imageData").isValid());
}

void TestPictures::labelEmptyFile()
{
    QLabel label;
    label.resize(104, 104);
    brv::showPictureInLabel(&label, writePng("p.png", 50, 50));
    QVERIFY(m_env->writeFile("empty.png", QByteArray()));
    brv::showPictureInLabel(&label, m_env->path("empty.png"));
    QVERIFY(label.pixmap(Qt::ReturnByValue).isNull());
    QVERIFY(!label.property("image").isValid());
    // An empty file leaves "imageData" set to an empty array, unlike a removed file, which leaves
    // no such property. Checking isEmpty() alone would not tell the two apart.
    QVERIFY(label.property("imageData").isValid());
    QVERIFY(label.property("imageData").toByteArray().isEmpty());
}

// With nothing remembered, the call still clears the label's old text and sets no path.
void TestPictures::labelUndefinedWithoutPicture()
{
    QLabel label;
    label.setText("старое");
    brv::showPictureInLabel(&label, "undefined");
    QVERIFY(label.text().isEmpty());
    QVERIFY(!label.property("image").isValid());
}

void TestPictures::drawingsPastTheirBoundAreLeftOut_data()
{
    QTest::addColumn<int>("bytes"); // the drawing's file, padded with a comment
    QTest::addColumn<bool>("drawn");
    // The bound is inclusive: a file of exactly that size is drawn, and one byte more is refused.
    QTest::newRow("8 MB") << int(brv::kMaxDrawingFileBytes) << true;
    QTest::newRow("8 MB and a byte") << int(brv::kMaxDrawingFileBytes) + 1 << false;
}

// An item's drawing is read through the file check with the bound of a drawing (its cost
// grows with its file): one past it is left out of the paper and the item's window.
void TestPictures::drawingsPastTheirBoundAreLeftOut()
{
    QFETCH(int, bytes);
    QFETCH(bool, drawn);
    QByteArray svg = svgBox(400, 100);
    // The comment marks take 4 + 3 = 7 bytes, so the filler brings the file to exactly the wanted
    // size. A comment draws nothing, so the expected area stays that of the plain box.
    svg.insert(svg.indexOf("<rect"), "<!--" + QByteArray(bytes - svg.size() - 7, 'x') + "-->");
    QCOMPARE(svg.size(), bytes);
    QVERIFY(m_env->writeFile("big.svg", svg));
    const QString path = m_env->path("big.svg");
    QImage page = whiteImage(300, 300);
    QPainter painter(&page);
    brv::drawPictureInRect(path, QRect(40, 60, 200, 200), painter);
    painter.end();
    // On the page the 200 by 50 picture starts at 60 + 75 = 135 from the top; in the label below
    // it starts at 75.
    QCOMPARE(darkArea(page), drawn ? QRect(40, 135, 200, 50) : QRect());
    QLabel label;
    label.resize(204, 204);
    brv::showPictureInLabel(&label, path);
    QCOMPARE(darkArea(label.pixmap(Qt::ReturnByValue).toImage()), drawn ? QRect(0, 75, 200, 50) : QRect());
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
