// The OCCT viewer draws into a Qt widget on the test display and its pixels can be read back.
#include <AIS_InteractiveContext.hxx>
#include "tests/support/patience.h"
#include <AIS_Shape.hxx>
#include <Aspect_DisplayConnection.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <Image_PixMap.hxx>
#include <OpenGl_GraphicDriver.hxx>
#include <Quantity_Color.hxx>
#include <V3d_View.hxx>
#include <V3d_Viewer.hxx>
#include <Xw_Window.hxx>

#include <QWidget>
#include <QtTest>

// A widget whose native window is left to OpenGL. Without a paint engine and a system background
// Qt does not paint over what the viewer draws; the null engine goes together with
// WA_PaintOnScreen.
class OcctWidget : public QWidget
{
public:
    OcctWidget()
    {
        setAttribute(Qt::WA_PaintOnScreen);
        setAttribute(Qt::WA_NoSystemBackground);
        resize(320, 240);
    }
    QPaintEngine *paintEngine() const override { return nullptr; }
};

class TestOcctView : public QObject
{
    Q_OBJECT
private slots:
    void drawsABox()
    {
        OcctWidget widget;
        widget.show();
        // The viewer draws into the widget's X window, so that has to be on the display before it
        // is wrapped.
        QVERIFY(QTest::qWaitForWindowExposed(&widget, brvtest::kPatienceMs));

        Handle(Aspect_DisplayConnection) display = new Aspect_DisplayConnection();
        Handle(OpenGl_GraphicDriver) driver = new OpenGl_GraphicDriver(display);
        Handle(V3d_Viewer) viewer = new V3d_Viewer(driver);
        viewer->SetDefaultLights();
        viewer->SetLightOn();
        Handle(AIS_InteractiveContext) context = new AIS_InteractiveContext(viewer);
        Handle(V3d_View) view = viewer->CreateView();
        // winId() is the X window's id, which the viewer reaches through its own display
        // connection. The widget must outlive the drawing.
        Handle(Xw_Window) window = new Xw_Window(display, (Aspect_Drawable)widget.winId());
        view->SetWindow(window);
        if (!window->IsMapped())
            window->Map();
        view->SetBackgroundColor(Quantity_NOC_WHITE);

        Handle(AIS_Shape) box = new AIS_Shape(BRepPrimAPI_MakeBox(100., 100., 100.).Shape());
        box->SetColor(Quantity_NOC_RED);
        context->Display(box, AIS_Shaded, 0, Standard_True);
        view->SetProj(V3d_XposYnegZpos);
        // Fitting centres the box with a margin around it, which is what puts the middle pixel on
        // the box and leaves the corners to the background.
        view->FitAll(0.1);
        view->Redraw();

        Image_PixMap pixmap;
        QVERIFY(view->ToPixMap(pixmap, 320, 240));
        QCOMPARE(int(pixmap.Width()), 320);
        // Half of 320 by 240 is (160, 120). Lighting changes the shade of red, so the checks use
        // limits instead of an exact colour.
        const Quantity_ColorRGBA centre = pixmap.PixelColor(160, 120);
        const Quantity_ColorRGBA corner = pixmap.PixelColor(2, 2);
        // The box is red where it is lit; the corner keeps the white background.
        QVERIFY2(centre.GetRGB().Red() > 0.3 && centre.GetRGB().Green() < 0.3 && centre.GetRGB().Blue() < 0.3,
                 qPrintable(QStringLiteral("centre %1 %2 %3").arg(centre.GetRGB().Red()).arg(centre.GetRGB().Green()).arg(centre.GetRGB().Blue())));
        // Red alone would pass on a red pixel; only all three channels above 0.9 show a near-white
        // one.
        QVERIFY(corner.GetRGB().Red() > 0.9 && corner.GetRGB().Green() > 0.9 && corner.GetRGB().Blue() > 0.9);
    }
};

QTEST_MAIN(TestOcctView)
#include "tst_occtview.moc"
