// The viewer layer on the offscreen platform: cursors, the texture registry, object
// materials and textures on shown objects, and the small start-up widgets.
#include "editor/app/splash.h"
#include "tests/support/patience.h"
#include "editor/core/applicationglobals.h"
#include "editor/core/documentcommon.h"
#include "editor/core/imagetexture.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectmaterial.h"
#include "editor/core/objecttexture.h"
#include "editor/core/texturedshape.h"
#include "editor/core/viewcursors.h"

#include "objectfixture.h"
#include "tests/support/testenv.h"

#include <QBitmap>
#include <QCursor>
#include <QDesktopWidget>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include <Graphic3d_TextureParams.hxx>

using brvtest::TestEnv;

namespace {

// The object must already have a presentation, as it is used without a check. The cast gives a
// null handle when the presentation's shape is of another class.
Handle(TexturedShape) shapeOf(const TDF_Label &object)
{
    return Handle(TexturedShape)::DownCast(presentationOf(object)->GetAIS());
}

// The rotation is a stored number, not degrees: 2 turns the texture to 270 degrees. With modulate
// at 1 the picture is multiplied by the colour 200, 150, 100; with 0 it is left as it is.
ObjectMaterial texturedMaterial(const QString &file, uchar rotation = 1, uchar modulate = 0)
{
    ObjectMaterial m;
    m.look.textureFile = file;
    m.look.scaleX = m.look.scaleY = 1.0;
    m.look.repeatX = m.look.repeatY = 2.0;
    m.look.material = 0;
    m.look.red = 200;
    m.look.green = 150;
    m.look.blue = 100;
    m.look.rotation = rotation;
    m.look.modulate = modulate;
    return m;
}

// Counts the presses that reach a label.
class PressLabel : public QLabel
{
public:
    int presses = 0;
    int doubleClicks = 0;
protected:
    // The base class is not called; a count that stays at 0 means an event filter stopped the
    // press before the label.
    void mousePressEvent(QMouseEvent *) override { ++presses; }
    void mouseDoubleClickEvent(QMouseEvent *) override { ++doubleClicks; }
};

} // namespace

// The tests share the folder, the two pictures and the application globals that initTestCase()
// prepares. Each test that needs a document makes its own window and clears its modified flag at
// the end.
class TestViewer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The application folder is set before the globals are created, so they start with the
        // temporary folder.
        setAppFolder(m_env.appDir());
        createApplicationGlobals();
        // White except for one red corner pixel: the corner shows whether the picture was
        // mirrored, and the white shows the pure colour when a texture is modulated.
        QImage picture(8, 4, QImage::Format_ARGB32);
        picture.fill(QColor(255, 255, 255));
        picture.setPixel(0, 0, qRgb(255, 0, 0));
        // The first save fails while the textures folder does not exist; only then is the folder
        // made and the save tried again.
        QVERIFY(picture.save(m_env.path("textures/wood.png")) || (QDir().mkpath(m_env.path("textures"))
                                                                  && picture.save(m_env.path("textures/wood.png"))));
        // Kept outside the textures folder, to be named by its full path.
        QVERIFY(picture.save(m_env.path("oak.png")));
        setTexturesFolder(m_env.path("textures") + QLatin1Char('/'));
    }

    void cursors()
    {
        QCursor *cross = cursorForMode(0);
        QVERIFY(cross);
        // The same pointer comes back, so callers share one cursor for a mode and must not delete
        // it.
        QCOMPARE(cursorForMode(0), cross);
        // Modes outside the known range, above or below, give null instead of a default cursor.
        QCOMPARE(cursorForMode(7), static_cast<QCursor *>(nullptr));
        QCOMPARE(cursorForMode(-1), static_cast<QCursor *>(nullptr));
        QCOMPARE(cross->hotSpot(), QPoint(24, 24));
        const QImage bits = cross->bitmap(Qt::ReturnByValue).toImage();
        QCOMPARE(bits.size(), QSize(48, 48));
        // Pixel (1, 1) lies off all the lines and serves as the background, so the check does not
        // depend on which index stands for a set bit.
        const auto drawn = [&](int x, int y) { return bits.pixelIndex(x, y) != bits.pixelIndex(1, 1); };
        // The two long lines cross at the hot spot, 24, and reach the first and last pixel of the
        // 48 pixel picture.
        QVERIFY(drawn(24, 0) && drawn(24, 47) && drawn(0, 24) && drawn(47, 24));
        // The square around the centre has its sides at 18 and 29, tested at 20 to stay clear of
        // the long lines.
        for (int edge : {18, 29}) {
            QVERIFY(drawn(edge, 20) && drawn(20, edge));
        }
        // The pixels just outside the sides, 17 and 30, and one inside the square are empty, so
        // the square is an outline.
        QVERIFY(!drawn(17, 20) && !drawn(30, 20) && !drawn(20, 17) && !drawn(20, 30) && !drawn(20, 20));
        QVERIFY(cross->mask(Qt::ReturnByValue).toImage().allGray());
        QCOMPARE(cursorForMode(6)->shape(), Qt::WaitCursor);
        QCOMPARE(cursorForMode(1)->shape(), Qt::PointingHandCursor);
    }

    void textureRegistry()
    {
        QVERIFY(imageForTexture("/no/such.png").isNull());
        QImage image(4, 2, QImage::Format_RGB32);
        image.fill(Qt::green);
        {
            // Constructing the texture is what enters its picture under the name; no separate
            // registration call is made.
            Handle(ImageTexture) texture = new ImageTexture("/t/a.png", image);
            QCOMPARE(texture->GetId(), TCollection_AsciiString("/t/a.png"));
            QCOMPARE(texture->imageWidth(), 4);
            QCOMPARE(texture->imageHeight(), 2);
            QCOMPARE(imageForTexture("/t/a.png").size(), QSize(4, 2));
            // A name one letter short finds nothing: names are matched whole.
            QVERIFY(imageForTexture("/t/a.pn").isNull());
            texture->SetTextureRotate(270.0f);
            QCOMPARE(texture->GetTextureRotate(), 270.0f);
        }
        // The entry went away with the last handle to the texture, although the local image still
        // exists. The registry therefore does not keep textures alive.
        QVERIFY(imageForTexture("/t/a.png").isNull());
    }

    void objectTextures()
    {
        DocumentCommon window(nullptr, QString(), false);
        const Handle(TDocStd_Document) document = window.document();
        const TDF_Label object = addShownBox(document);

        // A relative name is resolved against the textures folder.
        applyObjectMaterial(object, texturedMaterial(QStringLiteral("wood.png")));
        // Setting the material and bringing the texture onto the shape are separate steps; after
        // each later change of an attribute this call is repeated to make it show.
        applyObjectTexture(object);
        Handle(TexturedShape) shape = shapeOf(object);
        QVERIFY(shape->hasTextureData());
        const QString wood = m_env.path("textures/wood.png");
        // A texture that is not modulated has the full path of its file as its id.
        QCOMPARE(QString::fromUtf8(shape->GetTextureMap()->GetId().ToCString()), wood);
        QCOMPARE(presentationOf(object)->Mode(), 1);
        double rx, ry, sx, sy;
        bool autorepeat;
        shape->GetTextureAISParams(rx, ry, sx, sy, autorepeat);
        // The repeats come first and the scales second, in the order of the call's arguments.
        QCOMPARE(QVector<double>({rx, ry, sx, sy}), QVector<double>({2, 2, 1, 1}));
        // The picture is mirrored left to right.
        const Handle(ImageTexture) first = Handle(ImageTexture)::DownCast(shape->GetTextureMap());
        // The red pixel saved at (0, 0) is now at x = 7, the last column of the 8 pixel row.
        QCOMPARE(first->image().pixel(7, 0), qRgb(255, 0, 0));

        // The same material again rebuilds nothing.
        applyObjectTexture(object);
        // Handles compare by the object they point to, so this proves the very same texture is
        // still in use, not an equal new one.
        QCOMPARE(shape->GetTextureMap(), Handle(Graphic3d_TextureMap)(first));

        // Only the rotation changes: the same texture turns to 270 degrees.
        setIntegerAt(object, {ObjectPath::Properties, ObjectPath::TextureRotation}, 2);
        applyObjectTexture(object);
        QCOMPARE(shape->GetTextureMap(), Handle(Graphic3d_TextureMap)(first));
        // Read from the texture held since before the change: it was turned in place, without a
        // new one being made.
        QCOMPARE(first->GetParams()->Rotation(), 270.0f);

        // An unmodulated texture keeps its picture when the colour changes.
        setObjectColour(object, 10, 20, 30);
        applyObjectTexture(object);
        QCOMPARE(shape->GetTextureMap(), Handle(Graphic3d_TextureMap)(first));

        // A second object with the same texture shares the prepared picture.
        const TDF_Label second = addShownBox(document);
        applyObjectMaterial(second, texturedMaterial(QStringLiteral("wood.png")));
        applyObjectTexture(second);
        const Handle(ImageTexture) shared = Handle(ImageTexture)::DownCast(shapeOf(second)->GetTextureMap());
        // Each object has a texture of its own, so turning one need not turn the other.
        QVERIFY(shared != first);
        // Equal cache keys mean that both images share the same pixel data; a picture loaded or
        // mirrored a second time would have another key.
        QCOMPARE(shared->image().cacheKey(), first->image().cacheKey());

        // A missing file leaves the texture as it was, shaded.
        setTextAt(object, {ObjectPath::Properties, ObjectPath::TextureFile}, QStringLiteral("/no/such.png"));
        applyObjectTexture(object);
        QCOMPARE(shape->GetTextureMap(), Handle(Graphic3d_TextureMap)(first));
        QCOMPARE(presentationOf(object)->Mode(), 1);

        // An empty file name takes the texture off.
        setTextAt(object, {ObjectPath::Properties, ObjectPath::TextureFile}, QString());
        applyObjectTexture(object);
        QVERIFY(!shape->hasTextureData());
        window.setModified(false);
    }

    void modulatedTextures()
    {
        DocumentCommon window(nullptr, QString(), false);
        const TDF_Label object = addShownBox(window.document());
        const QString oak = m_env.path("oak.png");
        // Modulation is on here, and the file is given by its full path, so the textures folder
        // plays no part.
        setObjectMaterial(object, texturedMaterial(oak, 1, 1));
        applyObjectTexture(object);
        const Handle(TexturedShape) shape = shapeOf(object);
        // The colour's three numbers are appended to the path in decimal without padding, so one
        // file in two colours has two ids.
        QCOMPARE(QString::fromUtf8(shape->GetTextureMap()->GetId().ToCString()), oak + QStringLiteral("200150100"));
        const Handle(ImageTexture) coloured = Handle(ImageTexture)::DownCast(shape->GetTextureMap());
        // White multiplied by the colour gives the colour.
        QCOMPARE(QColor(coloured->image().pixel(3, 3)), QColor(200, 150, 100));

        setObjectColour(object, 10, 20, 30);
        applyObjectTexture(object);
        // Colour 10, 20, 30 gives the ending 102030: unlike a plain texture, a modulated one is
        // replaced when the colour changes.
        QCOMPARE(QString::fromUtf8(shape->GetTextureMap()->GetId().ToCString()), oak + QStringLiteral("102030"));
        window.setModified(false);
    }

    void materialsOnObjects()
    {
        DocumentCommon window(nullptr, QString(), false);
        const Handle(TDocStd_Document) document = window.document();
        const TDF_Label hatch = addShownBox(document, QStringLiteral("Hatch"));
        applyObjectTexture(hatch);
        // The object was shown when added; applying the texture to a Hatch leaves it hidden.
        QVERIFY(!presentationOf(hatch)->IsDisplayed());

        // A group has no presentation: nothing is written.
        const TDF_Label group = newObjectLabel(document->Main(), QStringLiteral("Group"));
        setObjectMaterial(group, texturedMaterial(QStringLiteral("wood.png")));
        int red;
        // Only the result matters here, so one variable serves for all three colours.
        QVERIFY(!objectColour(group, &red, &red, &red));

        const TDF_Label named = addShownBox(document);
        ::setObjectName(named, QStringLiteral("Шкаф"));
        // No object has this name, so the call must leave the other object without a colour.
        applyMaterialByName(document->Main(), QStringLiteral("Стол"), texturedMaterial(QStringLiteral("wood.png")));
        QVERIFY(!objectColour(named, &red, &red, &red));
        applyMaterialByName(document->Main(), QStringLiteral("Шкаф"), texturedMaterial(QStringLiteral("wood.png"), 2));
        // The number starts at -1 so that the 0 expected below can only have been written by the
        // call.
        int green, blue, number = -1;
        QVERIFY(objectColour(named, &red, &green, &blue));
        QCOMPARE(QVector<int>({red, green, blue}), QVector<int>({200, 150, 100}));
        QVERIFY(materialNumber(named, &number));
        QCOMPARE(number, 0);
        // The name is stored as given, relative; it is resolved against the textures folder only
        // when the texture is applied.
        QCOMPARE(readAppearance(named).textureFile, QStringLiteral("wood.png"));
        QCOMPARE(readAppearance(named).rotation, 2);
        QCOMPARE(readAppearance(named).repeatX, 2.0);
        window.setModified(false);
    }

    // After reopening (or undo) the look comes back from the stored attributes.
    void restoresLookFromAttributes()
    {
        DocumentCommon window(nullptr, QString(), false);
        const TDF_Label object = addShownBox(window.document());
        setObjectColour(object, 255, 0, 0);
        // The colour is read back from the presentation, not from the attributes, so this call has
        // to carry it from one to the other.
        restoreObjectLook(object);
        Quantity_Color colour;
        presentationOf(object)->GetAIS()->Color(colour);
        QVERIFY(colour.IsEqual(Quantity_Color(1.0, 0.0, 0.0, Quantity_TOC_RGB)));
        window.setModified(false);
    }

    void splashWindow()
    {
        // The pointer turns null when the window is deleted, which is how the end of finish() is
        // seen below.
        QPointer<splash> window = new splash(false);
        QCOMPARE(window->size(), QSize(502, 369));
        const QRect available = QApplication::desktop()->availableGeometry(-1);
        // Half of 502 is 251, and half of 369 is 184.5, taken as 185.
        QCOMPARE(window->pos(), QPoint(available.width() / 2 - 251, available.height() / 2 - 185));
        QVERIFY(window->findChildren<QPushButton *>().isEmpty());
        window->show();
        // The splash has to go away even though the widget passed to finish() never appears.
        QWidget neverShown;
        window->finish(&neverShown);
        // Events are processed while waiting, so the deletion may come later than the call itself.
        QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), brvtest::kPatienceMs);

        splash about(true);
        QStringList buttons;
        for (QPushButton *button : about.findChildren<QPushButton *>())
            buttons.append(button->text());
        // The same class opened with true has buttons, compared by text and in the order in which
        // they are found.
        QCOMPARE(buttons, (QStringList{QStringLiteral("Дополнительно"), QStringLiteral("Закрыть")}));
        QVERIFY(productTitle().startsWith(QStringLiteral("Ворпель - ")));
        QVERIFY(productTitle().endsWith(QStringLiteral(" 3.6")));
    }

    void toolIconStyle()
    {
        ToolIconStyle style;
        QCOMPARE(style.pixelMetric(QStyle::PM_ToolBarIconSize), 20);
        QCOMPARE(style.pixelMetric(QStyle::PM_SmallIconSize), 20);
        // A metric the style does not change comes from its base style.
        QCOMPARE(style.pixelMetric(QStyle::PM_LargeIconSize), style.baseStyle()->pixelMetric(QStyle::PM_LargeIconSize));
    }

    void pressFilter()
    {
        PressLabel label;
        MouseKeyClicked filter;
        label.installEventFilter(&filter);
        // The signal is overloaded; this picks the form that carries the pressed object.
        QSignalSpy pressed(&filter, QOverload<QObject *>::of(&MouseKeyClicked::KeyPressed));
        QTest::mousePress(&label, Qt::RightButton);
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(pressed.first().first().value<QObject *>(), static_cast<QObject *>(&label));
        // The filter reported the press and kept it from the label, whichever button was used.
        QCOMPARE(label.presses, 0);
        QTest::mouseDClick(&label, Qt::LeftButton);
        // Double clicks are a separate kind of event and pass through the filter to the label.
        QCOMPARE(label.doubleClicks, 1);
    }

private:
    // Lives as long as the test object, so the folder and its pictures last through all the tests.
    TestEnv m_env;
};

QTEST_MAIN(TestViewer)
#include "tst_viewer.moc"
