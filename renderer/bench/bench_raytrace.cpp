// Frame times of the ray-traced mode on a room with ten cabinets at 640 x 480: our GLSL back
// end in its fast one-pass mode and its 32 progressive passes, beside Open CASCADE's own
// ray tracing of the same scene and our OpenCL back end in the same run. Prints figures only.
// Needs an X display (xvfb-run -a -s "-screen 0 1280x1024x24" bench_raytrace).

#include "renderer/glslbackend.h"
#include "renderer/graphicdriver.h"
#include "renderer/glview.h"

#include <AIS_InteractiveContext.hxx>
#include <AIS_Shape.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <OpenGl_Context.hxx>
#include <V3d_View.hxx>
#include <V3d_Viewer.hxx>
#include <Xw_Window.hxx>

#include <QElapsedTimer>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

const int Width = 640, Height = 480;

// Both calls pass false for the viewer update, so filling the scene causes no redraws; main draws
// once when the room is complete.
void show(const Handle(AIS_InteractiveContext) &context, const TopoDS_Shape &shape, Quantity_NameOfColor colour)
{
    Handle(AIS_Shape) prs = new AIS_Shape(shape);
    context->Display(prs, AIS_Shaded, -1, false);
    context->SetColor(prs, colour, false);
}

// Floor, three walls and ten cabinets (carcass, two doors, two round handles each) in mm.
void buildRoom(const Handle(AIS_InteractiveContext) &context)
{
    // The top of the floor lies at z = 0, the level on which the cabinets stand. In all 54 shapes
    // are shown: 4 for the room and 5 for each of the ten cabinets.
    show(context, BRepPrimAPI_MakeBox(gp_Pnt(0, 0, -20), 6000, 4000, 20).Shape(), Quantity_NOC_BURLYWOOD3);
    show(context, BRepPrimAPI_MakeBox(gp_Pnt(0, 4000, 0), 6000, 100, 2700).Shape(), Quantity_NOC_BEIGE);
    show(context, BRepPrimAPI_MakeBox(gp_Pnt(-100, 0, 0), 100, 4100, 2700).Shape(), Quantity_NOC_BEIGE);
    show(context, BRepPrimAPI_MakeBox(gp_Pnt(6000, 0, 0), 100, 4100, 2700).Shape(), Quantity_NOC_BEIGE);
    for (int i = 0; i < 10; ++i) {
        // Cabinets 0 to 5 stand along the back wall, 620 apart and 600 wide, which leaves gaps of
        // 20. Cabinets 6 to 9 stand along the right wall, 700 apart: cabinet 7 is at x = 5400, y =
        // 1100 and its back touches the wall at x = 6000.
        const bool back = i < 6;
        const double x = back ? 200 + i * 620 : 5400;
        const double y = back ? 3400 : 400 + (i - 6) * 700;
        show(context, BRepPrimAPI_MakeBox(gp_Pnt(x, y, 0), 600, 580, 850).Shape(), Quantity_NOC_WHITE);
        for (int d = 0; d < 2; ++d) {
            // The doors sit side by side on the front face, which looks towards -Y in the back row
            // and towards -X on the right. In the back row door 0 covers x + 2 to x + 298 and door
            // 1 starts at x + 300, leaving a gap of 2.
            const double dx = x + 2 + d * 298;
            const double dy = back ? y - 18 : y;
            const double doorX = back ? dx : x - 18;
            const double doorY = back ? dy : y + 2 + d * 288;
            show(context, BRepPrimAPI_MakeBox(gp_Pnt(doorX, doorY, 100), back ? 296 : 18, back ? 18 : 286, 740).Shape(),
                 Quantity_NOC_SIENNA);
            // The handle starts 30 in front of the door and runs 30 towards it, so it ends on the
            // door's face. Door 0 carries it near its far edge and door 1 near its near edge, so
            // the pair meets in the middle: x + 258 and x + 340 in the back row.
            const gp_Ax2 axis(gp_Pnt(back ? doorX + (d ? 40 : 256) : doorX - 30, back ? doorY - 30 : doorY + (d ? 40 : 246), 750),
                              back ? gp_Dir(0, 1, 0) : gp_Dir(1, 0, 0));
            show(context, BRepPrimAPI_MakeCylinder(axis, 12, 30).Shape(), Quantity_NOC_GRAY50);
        }
    }
}

// Takes the vector by value, so sorting leaves the caller's samples in their order. An even count
// gives the upper of the two middle values.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0. : v[v.size() / 2];
}

// Where the last ray-traced redraw's time went. The first tile of a program carries the
// driver's preparation of its code for the draw; the presentation is the copy to the front
// buffer and the swap.
std::string parts(brvgl::GlView &glView)
{
    const brvgl::GlView::RedrawTimes &t = glView.redrawTimes();
    // The counters are cleared at the start of each GLSL frame, so this has to be called before
    // the next redraw. The first-tile times are already contained in the ray tracing and screen
    // totals, which is why they are not subtracted again for the rest.
    const brvgl::GlslBackEnd::Stats &s = glView.glsl().stats();
    char text[1024];
    std::snprintf(text, sizeof text,
                  "    scene check %.1f, set-up %.1f, rasterised colour image %.1f, programs built %.1f,\n"
                  "    frame buffers %.1f, lights %.1f, ray tracing %.1f (first tile %.1f),\n"
                  "    screen pass %.1f (first tile %.1f), presentation %.1f, the rest %.1f ms\n",
                  t.checkMs, t.setupMs, t.colorImageMs, s.programsMs, s.targetsMs, s.lightsMs, s.traceMs,
                  s.traceFirstTileMs, s.screenMs, s.screenFirstTileMs, s.presentMs,
                  t.frameMs - s.programsMs - s.targetsMs - s.lightsMs - s.traceMs - s.screenMs - s.presentMs);
    return text;
}

// Measures wall-clock time only. OpenGL queues its commands, so the work passed in has to end with
// a finish() for the drawing itself to be counted.
double milliseconds(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // Without a display nothing is measured, and the program still ends with code 0.
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::printf("no X display: run under xvfb-run\n");
        return 0;
    }
    Handle(Aspect_DisplayConnection) display = new Aspect_DisplayConnection();
    Handle(brvgl::GraphicDriver) driver = new brvgl::GraphicDriver(display);
    Handle(V3d_Viewer) viewer = new V3d_Viewer(driver);
    viewer->SetDefaultLights();
    viewer->SetLightOn();
    Handle(V3d_View) view = viewer->CreateView();
    Handle(Xw_Window) window = new Xw_Window(display, "bench_raytrace", 0, 0, Width, Height);
    view->SetWindow(window);
    window->Map();
    Handle(AIS_InteractiveContext) context = new AIS_InteractiveContext(viewer);
    buildRoom(context);
    view->SetProj(V3d_XposYnegZpos);
    view->FitAll(0.02, false);
    // An untimed redraw first, so that first-time preparation does not fall into the rasterised
    // figure below.
    view->Redraw();

    brvgl::GlView *glView = brvgl::GlView::fromCView(*view->View());
    const Handle(OpenGl_Context) &ctx = glView->glContext();
    // glFinish acts on the current context, so the view's window is activated before it.
    auto finish = [&]() {
        driver->ActivateWindow(*view->View());
        ctx->core11fwd->glFinish();
    };
    const int frames = 5;
    // glGetString may return null, which must not reach a %s format.
    std::printf("OpenGL %d.%d, %s, %d x %d\n", ctx->VersionMajor(), ctx->VersionMinor(),
                ctx->core11fwd->glGetString(GL_RENDERER) ? reinterpret_cast<const char *>(ctx->core11fwd->glGetString(GL_RENDERER)) : "?",
                Width, Height);

    // This figure is a single frame, not a mean.
    const double raster = milliseconds([&] { view->Redraw(); finish(); });
    std::printf("rasterised frame:                %9.1f ms\n", raster);

    brvgl::RenderParams &params = glView->changeRenderParams();
    params.method = brvgl::RenderParams::RayTraced;
    params.shadows = true;
    params.reflections = true;
    params.fast = true;
    // The first ray-traced frame also carries the scene upload and the building of the programs,
    // so it is kept apart from the mean.
    const double firstFast = milliseconds([&] { view->Redraw(); finish(); });
    // Saved as text now, because the frames below overwrite the times.
    const std::string firstParts = parts(*glView);
    std::printf("scene: %d triangles, %d triangle sets, %d materials, GLSL %s\n", glView->scene().triangleCount(),
                glView->scene().setCount(), int(glView->scene().materials.size()),
                glView->glsl().is140() ? "1.40" : "1.20");
    // A set flag means the redraw fell back to rasterising, and the times would then be those of
    // the wrong method.
    if (glView->rasterDrawn()) {
        std::printf("the GLSL back end failed on this context; no ray-traced figures\n");
        return 0;
    }
    double fast = 0;
    for (int i = 0; i < frames; ++i)
        fast += milliseconds([&] { view->Redraw(); finish(); });
    std::printf("fast mode, first frame (upload):  %9.1f ms\n%s", firstFast, firstParts.c_str());
    std::printf("fast mode, frame (mean of %d):     %9.1f ms, the last:\n%s", frames, fast / frames,
                parts(*glView).c_str());

    params.fast = false;
    // One redraw runs all 32 passes, hence the division by 32 for the cost of a pass. Being the
    // first progressive frame, it also takes in the loading of the environment picture and the
    // making of the second accumulation buffer.
    const double passes = milliseconds([&] { view->Redraw(); finish(); });
    std::printf("32 progressive passes:           %9.1f ms (%.1f ms a pass)\n", passes, passes / 32);

    // Open CASCADE's own ray tracing of the same scene, drawn by the stock redraw
    params.method = brvgl::RenderParams::Rasterized;
    // Our own method was just set back to rasterised so that the stock redraw takes over; this
    // reference stays in use for every later switch of the stock tracer.
    Graphic3d_RenderingParams &stock = view->ChangeRenderingParams();
    stock.Method = Graphic3d_RM_RAYTRACING;
    stock.IsShadowEnabled = true;
    stock.IsReflectionEnabled = true;
    stock.RaytracingDepth = 5;
    // Kept apart from the mean for the same reason as our own first frame.
    const double firstStock = milliseconds([&] { view->Redraw(); finish(); });
    double stockFrames = 0;
    for (int i = 0; i < frames; ++i) {
        // Marks the view's content as out of date, outside the timed part.
        view->Invalidate();
        stockFrames += milliseconds([&] { view->Redraw(); finish(); });
    }
    std::printf("OCCT ray tracing, first frame:   %9.1f ms\n", firstStock);
    std::printf("OCCT ray tracing, frame (mean):  %9.1f ms\n", stockFrames / frames);
    // Both sums cover the same number of frames, so their quotient equals the quotient of the
    // means.
    std::printf("fast mode / OCCT ray tracing:    %9.2f (frame), first fast frame / fast frame %.2f\n",
                fast / stockFrames, firstFast / (fast / frames));
    // The two taken in turns, so that a change of the machine's load meets both alike (the
    // colour image of our frames is rasterised, so the stock method is switched back for them).
    std::vector<double> ours, theirs;
    // With 5 frames this makes 11 rounds. The odd number lets the median be one real middle
    // sample, the sixth in order.
    for (int i = 0; i < 2 * frames + 1; ++i) {
        stock.Method = Graphic3d_RM_RASTERIZATION;
        params.method = brvgl::RenderParams::RayTraced;
        params.fast = true;
        ours.push_back(milliseconds([&] { view->Redraw(); finish(); }));
        params.method = brvgl::RenderParams::Rasterized;
        stock.Method = Graphic3d_RM_RAYTRACING;
        view->Invalidate();
        theirs.push_back(milliseconds([&] { view->Redraw(); finish(); }));
    }
    std::printf("in turns, medians of %d:          %9.1f ms fast, %.1f ms OCCT, ratio %.2f\n", 2 * frames + 1,
                median(ours), median(theirs), median(ours) / median(theirs));
    stock.IsGlobalIlluminationEnabled = true;
    stock.IsAntialiasingEnabled = true;
    // An untimed frame after the switch to path tracing, so that its preparation is not charged to
    // the 32 frames.
    view->Redraw();
    // 32 frames, to stand beside the 32 passes of our progressive mode. Each one is finished
    // before the next is sent.
    const double stock32 = milliseconds([&] {
        for (int i = 0; i < 32; ++i) {
            view->Redraw();
            finish();
        }
    });
    std::printf("OCCT path tracing, 32 frames:    %9.1f ms\n", stock32);

    // our OpenCL back end on the processor device, fast mode, with the same switches
    stock.Method = Graphic3d_RM_RASTERIZATION;
    // Shadows and reflections keep the values set at the start, since the same parameter object is
    // in use throughout.
    params.method = brvgl::RenderParams::RayTraced;
    params.backEnd = brvgl::RenderParams::OpenClCpu;
    params.fast = true;
    const double firstOpenCl = milliseconds([&] { view->Redraw(); finish(); });
    // The same test as for the GLSL back end: a rasterised frame means that OpenCL could not draw
    // it.
    if (glView->rasterDrawn()) {
        std::printf("OpenCL (processor): not available, frames rasterised\n");
    } else {
        double openCl = 0;
        for (int i = 0; i < frames; ++i)
            openCl += milliseconds([&] { view->Redraw(); finish(); });
        std::printf("OpenCL fast, first frame:        %9.1f ms\n", firstOpenCl);
        std::printf("OpenCL fast, frame (mean of %d):  %9.1f ms\n", frames, openCl / frames);
    }
    // The presentations go before the view that shows them, and no redraw is asked for in between.
    context->RemoveAll(false);
    view->Remove();
    return 0;
}
