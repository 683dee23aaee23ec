#pragma once
// The OpenCL ray-tracing back end: platform and device choice, the context (without OpenGL
// sharing: the back end reads the rasterised picture back and draws its own picture as a
// texture instead), the two programs with their kernels and the command queue; the upload of
// the scene into device buffers and the frames. Set-up failures are posted as messages and
// leave the back end failed for the life of the view.

#include "renderer/openglext.h"
#include "renderer/raytracescene.h"
#include "renderer/rtcommon.h"

#include <OpenGl_Context.hxx>
#include <OpenGl_FrameBuffer.hxx>

#include <QString>
#include <functional>
#include <vector>

typedef struct _cl_context *cl_context;
typedef struct _cl_command_queue *cl_command_queue;
typedef struct _cl_program *cl_program;
typedef struct _cl_kernel *cl_kernel;
typedef struct _cl_device_id *cl_device_id;
typedef struct _cl_mem *cl_mem;

namespace brvgl {

class BRV_OPENGL_EXPORT OpenClBackEnd
{
public:
    enum State { NotInitialised = 0, Ready = 1, Failed = 2 };
    enum KernelIndex { KernelMain = 0, KernelEasy = 1, KernelSmooth = 2 };
    using MessageSink = std::function<void(const QString &)>;

    // What the last frame did.
    struct Stats
    {
        int easyRuns = 0, smoothRuns = 0, passes = 0, swaps = 0;
        int outputAllocations = 0; // creations of the output and smoothed buffers, over the back end's life
    };

    OpenClBackEnd();
    ~OpenClBackEnd();

    int state() const { return myState; }
    int localSizeX() const { return myLocalSize[0]; }
    int localSizeY() const { return myLocalSize[1]; }
    const Stats &stats() const { return myStats; }
    // Folder of the program sources and the environment picture; the resources by default.
    void setProgramRoot(const QString &root) { myRoot = root; }

    // One-time set-up for the back end (1: a graphics-card device, 2: a processor device).
    // Later calls answer from the state.
    bool init(int backEnd, const MessageSink &post);
    // Upload of the scene after a rebuild or a change of back end; the scene is valid
    // afterwards only when the upload succeeded and there is something to trace.
    bool setup(RaytraceScene &scene, int backEnd, const MessageSink &post);
    // One frame, drawn into the output frame buffer or the window's back buffer; the swap and
    // the copy to the front buffer go through the callbacks.
    bool render(const Handle(OpenGl_Context) &ctx, RaytraceScene &scene, const FrameInput &in,
                const std::function<void()> &swap, const std::function<void()> &copyBackToFront,
                const MessageSink &post);
    // OpenCL objects; the OpenGL ones need the context and go with releaseGl().
    void release();
    void releaseGl(const Handle(OpenGl_Context) &ctx);

    // The range a kernel runs over: the frame rounded up to whole work groups.
    static void globalSize(int width, int height, int localX, int localY, size_t out[2]);
    // Index of the platform to use among platform names: the first NVIDIA platform, else
    // the last AMD platform, else the first; -1 for none. *amd tells whether AMD was chosen.
    static int choosePlatform(const QStringList &names, bool *amd);

    cl_context context() const { return myContext; }
    cl_command_queue queue() const { return myQueue; }
    cl_kernel kernel(int i) const { return myKernels[i]; } // 0 Main, 1 MainEasy, 2 MainAntialiasedEasy
    cl_mem outputBuffer() const { return myOutput; }
    cl_mem smoothedBuffer() const { return mySmoothed; }
    cl_mem colorBuffer() const { return myColorImage; }

private:
    // the scene buffers, in the order of the packed arrays
    enum SceneBuffer {
        SceneInfo = 0, SceneMin, SceneMax, ObjectInfo, ObjectMin, ObjectMax, Vertices, Normals, Triangles, Materials,
        SceneBufferCount
    };

    bool fail(const MessageSink &post, const QString &message);
    bool buildProgram(const QString &file, const QString &createError, cl_program *program, const MessageSink &post,
                      bool *built);
    bool resizeOutput(const Handle(OpenGl_Context) &ctx, const FrameInput &in);
    bool uploadEnvironment();
    void uploadLights(RaytraceScene &scene, const FrameInput &in, const Graphic3d_Mat4 &inverseOrientation);
    bool uploadCamera(const Graphic3d_Mat4 &viewProjection);
    bool runKernels(const Handle(OpenGl_Context) &ctx, RaytraceScene &scene, const FrameInput &in, bool showProgress,
                    const std::function<void()> &swap, const MessageSink &post);
    bool readBack(cl_mem buffer, int width, int height);
    void drawImage(const Handle(OpenGl_Context) &ctx, const FrameInput &in);

    int myState = NotInitialised;
    int myLocalSize[2] = {4, 32};
    QString myRoot;
    Stats myStats;
    cl_device_id myDevice = nullptr;
    cl_context myContext = nullptr;
    cl_command_queue myQueue = nullptr;
    cl_program myPrograms[2] = {nullptr, nullptr}; // full, easy
    cl_kernel myKernels[3] = {nullptr, nullptr, nullptr};

    cl_mem myScene[SceneBufferCount] = {};
    cl_mem myEnvironment = nullptr;
    cl_mem myColorImage = nullptr;
    cl_mem myLights = nullptr;
    cl_mem myCorners = nullptr;
    cl_mem myMatrix = nullptr;
    cl_mem myOutput = nullptr;
    cl_mem mySmoothed = nullptr;
    int myTopNodes = 0, myObjectNodes = 0;
    float mySceneRadius = 0.f;
    // host copies that non-blocking writes read from until the queue is waited for
    Graphic3d_Mat4 myViewProjection;
    std::vector<float> myImage; // width x height float4: the rasterised picture in, the frame out
    // the finished picture as a texture, shown by a copy into the target
    Handle(OpenGl_FrameBuffer) myDisplay;
};

}
