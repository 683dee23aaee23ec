#pragma once
// A real viewer on our graphic driver with one view in its own X window.

#include "renderer/graphicdriver.h"

#include <AIS_InteractiveContext.hxx>
#include <AIS_Shape.hxx>
#include <Aspect_DisplayConnection.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <Graphic3d_AspectFillArea3d.hxx>
#include <Graphic3d_Texture2Dmanual.hxx>
#include <Image_PixMap.hxx>
#include <Prs3d_ShadingAspect.hxx>
#include <Graphic3d_CView.hxx>
#include <V3d_AmbientLight.hxx>
#include <V3d_DirectionalLight.hxx>
#include <V3d_View.hxx>
#include <V3d_Viewer.hxx>
#include <Xw_Window.hxx>

#include <QByteArray>
#include <QImage>

#include <algorithm>
#include <cstdlib>

namespace brvtest {

// How far two pictures of one size differ: the mean over the pixels of the largest channel
// difference, and the number of pixels where that exceeds 24.
struct PictureDifference
{
    double mean = 0;
    int off = 0;

    PictureDifference(const QImage &a, const QImage &b)
    {
        double sum = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                        std::abs(qBlue(p) - qBlue(q))});
                sum += d;
                off += d > 24 ? 1 : 0;
            }
        mean = sum / std::max(1, a.width() * a.height());
    }
};

struct GlFixture
{
    Handle(Aspect_DisplayConnection) display;
    Handle(brvgl::GraphicDriver) driver;
    Handle(V3d_Viewer) viewer;
    Handle(V3d_View) view;
    Handle(AIS_InteractiveContext) context;
    Handle(Xw_Window) window;

    GlFixture(int width, int height)
    {
        display = new Aspect_DisplayConnection();
        driver = new brvgl::GraphicDriver(display);
        viewer = new V3d_Viewer(driver);
        viewer->SetDefaultLights();
        viewer->SetLightOn();
        view = viewer->CreateView();
        window = new Xw_Window(display, "renderer test", 0, 0, width, height);
        view->SetWindow(window);
        window->Map();
        view->SetBackgroundColor(Quantity_NOC_BLACK);
        context = new AIS_InteractiveContext(viewer);
    }

    ~GlFixture()
    {
        context->RemoveAll(false);
        view->Remove();
    }

    const Graphic3d_CView &cview() const { return *view->View(); }
    brvgl::GlView *glView() const { return brvgl::GlView::fromCView(*view->View()); }

    Handle(AIS_Shape) addBox(const gp_Pnt &corner, double dx, double dy, double dz, Quantity_NameOfColor colour)
    {
        Handle(AIS_Shape) shape = new AIS_Shape(BRepPrimAPI_MakeBox(corner, dx, dy, dz).Shape());
        context->Display(shape, AIS_Shaded, -1, false);
        context->SetColor(shape, colour, false);
        return shape;
    }

    // A white box whose faces carry a plain green picture.
    Handle(AIS_Shape) addGreenTexturedBox(const gp_Pnt &corner, double size)
    {
        Handle(AIS_Shape) box = addBox(corner, size, size, size, Quantity_NOC_WHITE);
        Handle(Image_PixMap) picture = new Image_PixMap();
        picture->InitZero(Image_Format_RGBA, 8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                picture->SetPixelColor(x, y, Quantity_ColorRGBA(0.f, 1.f, 0.f, 1.f));
        box->Attributes()->SetupOwnShadingAspect();
        const Handle(Graphic3d_AspectFillArea3d) &aspect = box->Attributes()->ShadingAspect()->Aspect();
        aspect->SetTextureMap(new Graphic3d_Texture2Dmanual(picture));
        aspect->SetTextureMapOn();
        context->Redisplay(box, false);
        return box;
    }

    // A grey floor with a red and a blue box under a fixed axonometric camera.
    void addFloorAndTwoBoxes()
    {
        addBox(gp_Pnt(-60, -60, -2), 120, 120, 2, Quantity_NOC_GRAY70);
        addBox(gp_Pnt(-30, -20, 0), 25, 25, 40, Quantity_NOC_RED);
        addBox(gp_Pnt(10, -10, 0), 30, 20, 20, Quantity_NOC_BLUE1);
        view->SetProj(V3d_XposYnegZpos);
        view->FitAll(0.05, false);
    }

    // Instead of the default lights: a white sun shining down along +X +Y and a dim ambient light.
    void lightBySunAndAmbient()
    {
        const V3d_ListOfLight defaults = viewer->ActiveLights(); // a copy: removal changes the list
        for (V3d_ListOfLight::Iterator it(defaults); it.More(); it.Next())
            viewer->DelLight(it.Value());
        Handle(V3d_DirectionalLight) sun = new V3d_DirectionalLight(gp_Dir(1, 1, -1), Quantity_NOC_WHITE);
        Handle(V3d_AmbientLight) ambient = new V3d_AmbientLight(Quantity_Color(0.2, 0.2, 0.2, Quantity_TOC_RGB));
        for (const Handle(Graphic3d_CLight) &light : {Handle(Graphic3d_CLight)(sun), Handle(Graphic3d_CLight)(ambient)}) {
            viewer->AddLight(light);
            viewer->SetLightOn(light);
        }
    }

    // A fixed camera: looking along +Y at the given point with the given view width.
    void lookAlongY(const gp_Pnt &at, double size)
    {
        view->SetProj(V3d_Yneg);
        view->SetAt(at.X(), at.Y(), at.Z());
        view->SetEye(at.X(), at.Y() - 100.0, at.Z());
        view->SetSize(size);
    }

    // The frame as an image, top row first.
    QImage capture(bool redrawFirst = true)
    {
        const int w = glView()->windowWidth(), h = glView()->windowHeight();
        QByteArray bytes(w * h * 4, '\0');
        const int rect[4] = {0, 0, w, h};
        auto *buffer = reinterpret_cast<unsigned char *>(bytes.data());
        if (redrawFirst)
            driver->ToPixMap1X(cview(), buffer, rect);
        else
            driver->BufferDump(cview(), buffer, rect);
        QImage image(reinterpret_cast<const uchar *>(bytes.constData()), w, h, w * 4, QImage::Format_RGBA8888);
        return image.mirrored();
    }
};

}
