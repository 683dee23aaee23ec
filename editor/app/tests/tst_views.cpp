// On a real display the four views of a document window draw the document.
#include "editor/core/applicationglobals.h"
#include "tests/support/patience.h"
#include "editor/core/documentcommon.h"
#include "editor/core/documentview.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objecttexture.h"
#include "editor/core/ocafdocument.h"
#include "editor/core/shapemotion.h"

#include "objectfixture.h"
#include "tests/support/testenv.h"

#include <QWindow>
#include <QtTest>

#include <AIS_InteractiveContext.hxx>
#include <AIS_Shape.hxx>
#include <BRepBndLib.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <Image_PixMap.hxx>
#include <TDF_ChildIterator.hxx>
#include <V3d_View.hxx>

// Each test builds its own window, and only the folder in m_env and the application globals are
// shared. The steps keep one order: show the window, run the event loop until it is exposed and
// its views hold an OCCT view, and only then fit, redraw and read pixels or pick.
class TestViews : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this once, before the first test. The folder is set first so that it is
    // already in place while the globals are made.
    void initTestCase()
    {
        setAppFolder(m_env.appDir());
        createApplicationGlobals();
    }

    void viewsShowTheDocument()
    {
        DocumentCommon window(nullptr, QString(), false);
        window.resize(800, 600);
        const TDF_Label box = addShownBox(window.document(), QStringLiteral("Box"), 100.0);
        setObjectColour(box, 255, 0, 0);
        restoreObjectLook(box);
        // Mode 1 of an AIS_Shape is shaded. In wireframe the middle pixel could fall between two
        // edges and show the background.
        presentationOf(box)->SetMode(1);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, brvtest::kPatienceMs));
        for (int i = 0; i < 4; ++i)
            QTRY_VERIFY_WITH_TIMEOUT(!window.view(i)->occtView().IsNull(), brvtest::kPatienceMs);
        // Fitting comes after the waits, when the four views exist to be fitted, and brings the
        // box to the middle, where the pixels are read.
        window.fitAllViews();

        for (int i = 0; i < 4; ++i) {
            const Handle(V3d_View) view = window.view(i)->occtView();
            view->Redraw();
            Image_PixMap pixmap;
            // The image is asked for at the widget's size, so w / 2, h / 2 is its middle pixel; a
            // view 400 wide is sampled at x = 200.
            const int w = window.view(i)->width(), h = window.view(i)->height();
            QVERIFY(view->ToPixMap(pixmap, w, h));
            const Quantity_Color centre = pixmap.PixelColor(w / 2, h / 2).GetRGB();
            // One pixel in from the border, where the fitted box is expected to leave plain
            // background.
            const Quantity_Color corner = pixmap.PixelColor(1, 1).GetRGB();
            // The active view has a white background, the others grey 0.95.
            const double grey = i == 0 ? 1.0 : 0.95;
            // The box fills the middle of every view; it is red where it is not lit head-on.
            const bool drawn = qAbs(centre.Red() - grey) > 0.02 || qAbs(centre.Green() - grey) > 0.02
                               || qAbs(centre.Blue() - grey) > 0.02;
            // Channels run from 0 to 1. A shaded red such as 0.6, 0.05, 0.05 passes, while a white
            // background fails on green and blue.
            const bool red = centre.Red() > 0.3 && centre.Green() < 0.2 && centre.Blue() < 0.2;
            // Only view 0 must be red. The others need just one channel more than 0.02 away from
            // the background: a lit face of 1.0 passes against 0.95, an empty view at 0.95 does
            // not.
            QVERIFY2(drawn && (i != 0 || red),
                     qPrintable(QStringLiteral("view %1 centre %2 %3 %4").arg(i).arg(centre.Red())
                                    .arg(centre.Green()).arg(centre.Blue())));
            QVERIFY2(qAbs(corner.Red() - grey) < 0.02 && qAbs(corner.Blue() - grey) < 0.02,
                     qPrintable(QStringLiteral("view %1 corner %2").arg(i).arg(corner.Red())));
        }
        double x, y, z;
        // View 2 is expected to have the direction (0, 1, 0), so it looks along the Y axis.
        window.view(2)->projection(x, y, z);
        QVERIFY(qAbs(y - 1.0) < 1e-6 && qAbs(x) < 1e-6 && qAbs(z) < 1e-6);

        // Pressing an inactive view makes it the active one with a white background.
        QTest::mousePress(window.view(2), Qt::LeftButton, {}, QPoint(5, 5));
        // QTest::mousePress delivers the event before it returns, so the result is checked without
        // a wait.
        QCOMPARE(window.activeView(), window.view(2));
        QVERIFY(!window.view(0)->isActiveView());
        window.setModified(false);
    }

    // The views' native windows are made with a depth and a stencil buffer, which the
    // viewer's hidden-surface removal needs; the screen's default visual may have neither.
    void viewWindowsHaveADepthBuffer()
    {
        DocumentCommon window(nullptr, QString(), false);
        window.resize(600, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, brvtest::kPatienceMs));
        for (int i = 0; i < 4; ++i) {
            // This wait has to come before windowHandle(), which is null for a widget that has no
            // native window yet.
            QTRY_VERIFY_WITH_TIMEOUT(!window.view(i)->occtView().IsNull(), brvtest::kPatienceMs);
            const QSurfaceFormat format = window.view(i)->windowHandle()->format();
            // The sizes are minimums, so a depth of 32 passes too. QSurfaceFormat gives -1 for a
            // size that was never set, which fails here.
            QVERIFY2(format.depthBufferSize() >= 24 && format.stencilBufferSize() >= 8,
                     qPrintable(QStringLiteral("view %1: depth %2 stencil %3").arg(i)
                                    .arg(format.depthBufferSize()).arg(format.stencilBufferSize())));
        }
        window.setModified(false);
    }

    // A textured object shows its picture on the shaded faces.
    void textureIsDrawn()
    {
        QImage green(16, 16, QImage::Format_ARGB32);
        green.fill(QColor(0, 200, 0));
        // The picture goes to disk because the label refers to a texture by its file path.
        QVERIFY(green.save(m_env.path("green.png")));
        DocumentCommon window(nullptr, QString(), true);
        window.resize(600, 400);
        const TDF_Label box = addShownBox(window.document(), QStringLiteral("Box"), 100.0);
        // The body itself is red, so a green centre can only come from the picture.
        setObjectColour(box, 255, 0, 0);
        restoreObjectLook(box);
        // The path is written to the label first, since applyObjectTexture is given nothing but
        // the label.
        setTextAt(box, {ObjectPath::Properties, ObjectPath::TextureFile}, m_env.path("green.png"));
        applyObjectTexture(box);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, brvtest::kPatienceMs));
        QTRY_VERIFY_WITH_TIMEOUT(!window.view(0)->occtView().IsNull(), brvtest::kPatienceMs);
        window.fitAllViews();
        const Handle(V3d_View) view = window.view(0)->occtView();
        view->Redraw();
        Image_PixMap pixmap;
        const int w = window.view(0)->width(), h = window.view(0)->height();
        QVERIFY(view->ToPixMap(pixmap, w, h));
        const Quantity_Color centre = pixmap.PixelColor(w / 2, h / 2).GetRGB();
        // The picture's green is 200 / 255, about 0.78. The bound of 0.2 leaves room for shading,
        // and the body's own red would fail the limit of 0.15.
        QVERIFY2(centre.Green() > 0.2 && centre.Red() < 0.15 && centre.Blue() < 0.15,
                 qPrintable(QStringLiteral("centre %1 %2 %3").arg(centre.Red()).arg(centre.Green()).arg(centre.Blue())));
        window.setModified(false);
    }

    // The bodies of a document opened are picked where they are shown, as bodies made in
    // the window are.
    void openedBodiesArePickedWhereTheyAreShown_data()
    {
        // Each row runs the test of the same name once, so both file formats go through the same
        // steps.
        QTest::addColumn<int>("format");
        QTest::newRow("xml") << int(XmlFormatType);
        QTest::newRow("bin") << int(BinaryFormatType);
    }
    void openedBodiesArePickedWhereTheyAreShown()
    {
        QFETCH(int, format);
        // Each run has an environment of its own for the file it writes, apart from m_env.
        brvtest::TestEnv env;
        const QString file = env.path(format == BinaryFormatType ? "picked.bin" : "picked.xml");
        {
            // The inner block destroys the writing window before the file is opened, so the bodies
            // checked below come from the file and not from this window.
            DocumentCommon window(nullptr, QString(), false);
            for (int i = 0; i < 12; ++i) {
                gp_Trsf placement;
                // The bodies stand apart: body 4 is moved to (1200, 200, 0) and reaches x = 1300,
                // and body 5 starts at x = 1500. None covers the space of another.
                placement.SetTranslation(gp_Vec(i * 300, (i % 3) * 200, 0));
                setObjectShape(addShownBox(window.document()), transformedShape(BRepPrimAPI_MakeBox(100, 100, 100).Shape(), placement));
            }
            QVERIFY(saveOcafDocument(window.document(), file));
            window.setModified(false);
        }
        DocumentCommon window(nullptr, file, true);
        QVERIFY2(window.openError().isEmpty(), qPrintable(window.openError()));
        window.resize(900, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, brvtest::kPatienceMs));
        const Handle(V3d_View) view = window.activeView()->occtView();
        QTRY_VERIFY_WITH_TIMEOUT(!view.IsNull() && !view->Window().IsNull(), brvtest::kPatienceMs);
        // Bringing the whole row into the view gives each body a pixel inside the window to be
        // picked at.
        view->FitAll(0.1);
        view->Redraw();
        const Handle(AIS_InteractiveContext) &context = window.context();
        int picked = 0;
        for (TDF_ChildIterator it(window.document()->Main()); it.More(); it.Next()) {
            if (!isObjectLabel(it.Value()))
                continue;
            const Handle(AIS_InteractiveObject) shown = presentationOf(it.Value())->GetAIS();
            Bnd_Box box;
            // The bounds are taken from the shape's geometry, not from the picking data, so a body
            // that can only be picked somewhere else is missed by the point computed below.
            BRepBndLib::Add(Handle(AIS_Shape)::DownCast(shown)->Shape(), box);
            // A point on an edge of the box's front face, where its lines are drawn.
            double x0, y0, z0, x1, y1, z1;
            box.Get(x0, y0, z0, x1, y1, z1);
            Standard_Integer px = 0, py = 0;
            // For body 0 this is about (50, 0, 0), the middle of a bottom edge, turned into window
            // pixels.
            view->Convert((x0 + x1) / 2, y0, z0, px, py);
            // Standard_False leaves out the viewer update, as only the detection result is wanted.
            context->MoveTo(px, py, view, Standard_False);
            QVERIFY2(context->HasDetected(), qPrintable(QStringLiteral("body %1 at %2, %3").arg(picked).arg(px).arg(py)));
            // The handles are compared by the object they point to, so hitting a neighbouring body
            // fails as well.
            QCOMPARE(context->DetectedInteractive(), shown);
            ++picked;
        }
        // Without this count the loop would also pass if the opened document had no objects at
        // all.
        QCOMPARE(picked, 12);
        window.setModified(false);
    }

private:
    brvtest::TestEnv m_env;
};

QTEST_MAIN(TestViews)
#include "tst_views.moc"
