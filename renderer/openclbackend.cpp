/*
 * Ray-traces a frame with OpenCL kernels and carries the picture to OpenGL through host memory.
 * setup() must succeed before render(): it starts device, programs and queue once through init(),
 * then uploads the packed scene. render() refreshes the colour image, lights and camera, runs the
 * kernels, reads the result into myImage and copies it to the target. Kernel arguments stay set
 * between runs, so scene and size arguments are bound only when their buffers are made, the others
 * before each run. OpenCL objects are freed by release(), the OpenGL frame buffer by releaseGl().
 */
#include "renderer/openclbackend.h"

// Has to stand before cl.h, which reads it to decide which API version it declares; 120 means
// OpenCL 1.2, where clCreateCommandQueue() is a regular call.
#define CL_TARGET_OPENCL_VERSION 120
#include <CL/cl.h>

#include <OpenGl_ArbFBO.hxx>
#include <OpenGl_Texture.hxx>

#include <QImage>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace brvgl {

// File names are appended to the root as they are, so it has to end with a slash.
OpenClBackEnd::OpenClBackEnd() : myRoot(QStringLiteral(":/Shaders/Shaders/")) {}

OpenClBackEnd::~OpenClBackEnd()
{
    release();
}

// Rounds the picture size up to whole work-groups, as OpenCL 1.2 demands that the global size be a
// multiple of the local one. A picture of 1023 x 500 with groups of 4 x 32 gives 1024 x 512. The
// surplus items run as well, which is why the kernels also receive the real width and height.
void OpenClBackEnd::globalSize(int width, int height, int localX, int localY, size_t out[2])
{
    out[0] = size_t((width + localX - 1) / localX) * size_t(localX);
    out[1] = size_t((height + localY - 1) / localY) * size_t(localY);
}

// The first name starting with NVIDIA wins at once, else the last one starting with AMD, else
// entry 0; an empty list gives -1. For {"Other", "AMD a", "NVIDIA b"} the result is 2, and the
// flag set at entry 1 is cleared again before returning.
int OpenClBackEnd::choosePlatform(const QStringList &names, bool *amd)
{
    *amd = false;
    int chosen = names.isEmpty() ? -1 : 0;
    for (int i = 0; i < names.size(); ++i) {
        if (names[i].startsWith(QLatin1String("NVIDIA"))) {
            *amd = false;
            return i;
        }
        if (names[i].startsWith(QLatin1String("AMD"))) {
            chosen = i;
            *amd = true;
        }
    }
    return chosen;
}

// Returns false so that callers can report and leave in one statement. The Failed state is
// lasting: init() will not try again.
bool OpenClBackEnd::fail(const MessageSink &post, const QString &message)
{
    if (post)
        post(message);
    myState = Failed;
    return false;
}

// Returns false only when the program object cannot be created. A compile error still returns
// true, with the log posted and *built false, so that init() can decide what it means for each
// program.
bool OpenClBackEnd::buildProgram(const QString &file, const QString &createError, cl_program *program,
                                 const MessageSink &post, bool *built)
{
    bool ok = false;
    const QByteArray text = readProgramSource(myRoot + file, &ok).toUtf8();
    cl_int error = CL_SUCCESS;
    const char *data = text.constData();
    const size_t length = size_t(text.size());
    *program = text.isEmpty() ? nullptr : clCreateProgramWithSource(myContext, 1, &data, &length, &error);
    // An empty or unreadable source ends here as well, because no program is created from empty
    // text.
    if (!*program || error != CL_SUCCESS)
        return fail(post, createError);
    *built = clBuildProgram(*program, 1, &myDevice, "", nullptr, nullptr) == CL_SUCCESS;
    if (!*built) {
        size_t size = 0;
        // The first query asks only for the length of the log, the second fetches the text into a
        // buffer of that size.
        clGetProgramBuildInfo(*program, myDevice, CL_PROGRAM_BUILD_LOG, 0, nullptr, &size);
        QByteArray log(int(size), '\0');
        if (size > 0)
            clGetProgramBuildInfo(*program, myDevice, CL_PROGRAM_BUILD_LOG, size, log.data(), nullptr);
        if (post)
            post(QString::fromUtf8(log.constData()));
    }
    return true;
}

// Does its work once. The device is chosen on the first call, and later calls return that outcome
// whatever backEnd they pass.
bool OpenClBackEnd::init(int backEnd, const MessageSink &post)
{
    if (myState != NotInitialised)
        return myState == Ready;

    cl_uint count = 0;
    if (clGetPlatformIDs(0, nullptr, &count) != CL_SUCCESS || count == 0)
        return fail(post, QStringLiteral("No any OpenCL platform installed!"));
    // OpenCL lists are fetched in two calls: one for the count, one to fill an array of that size.
    std::vector<cl_platform_id> platforms(count);
    if (clGetPlatformIDs(count, platforms.data(), nullptr) != CL_SUCCESS)
        return fail(post, QStringLiteral("No any OpenCL platform installed!"));
    QStringList names;
    for (cl_platform_id platform : platforms) {
        // The zero fill and the spare last byte keep the name terminated. If the query fails, the
        // name stays empty and matches no vendor prefix.
        char name[256] = {0};
        clGetPlatformInfo(platform, CL_PLATFORM_NAME, sizeof(name) - 1, name, nullptr);
        names << QString::fromLatin1(name);
    }
    bool amd = false;
    // At least one platform exists here, so the index cannot be -1.
    const cl_platform_id platform = platforms[size_t(choosePlatform(names, &amd))];

    // The value 2 asks for a CPU device, any other value for a GPU.
    const bool processor = backEnd == 2;
    if (clGetDeviceIDs(platform, processor ? CL_DEVICE_TYPE_CPU : CL_DEVICE_TYPE_GPU, 1, &myDevice, nullptr) != CL_SUCCESS)
        return fail(post, processor ? QStringLiteral("Failed to get OpenCL CPU device!")
                                    : QStringLiteral("Failed to get OpenCL GPU device!"));
    // Work-groups are 4 x 1 on a CPU, 2 x 32 on a GPU of an AMD platform and 4 x 32 on other GPUs.
    // globalSize() rounds the frame up to these.
    myLocalSize[0] = processor ? 4 : (amd ? 2 : 4);
    myLocalSize[1] = processor ? 1 : 32;

    const cl_context_properties properties[] = {CL_CONTEXT_PLATFORM, cl_context_properties(platform), 0};
    cl_int error = CL_SUCCESS;
    myContext = clCreateContext(properties, 1, &myDevice, nullptr, nullptr, &error);
    if (!myContext || error != CL_SUCCESS)
        return fail(post, QStringLiteral("Failed to initialize OpenCL context!"));

    bool fullBuilt = false, easyBuilt = false;
    // The easy program is not tried when the full one cannot be created. In both cases
    // buildProgram() has already posted the message and set the state.
    if (!buildProgram(QStringLiteral("CL_program.c"), QStringLiteral("Failed to create Full version OpenCL ray-tracing program!"),
                      &myPrograms[0], post, &fullBuilt)
        || !buildProgram(QStringLiteral("CL_program_easy.c"),
                         QStringLiteral("Failed to create Easy version OpenCL ray-tracing program!"), &myPrograms[1], post,
                         &easyBuilt))
        return false;
    // The build log is already posted, so the state is set here directly instead of through fail()
    // with a second message.
    if (!easyBuilt) {
        myState = Failed;
        return false;
    }
    // A failed build of the full program shows when its kernel cannot be created.
    const struct { int program; const char *name; const char *error; } kernels[] = {
        {0, "Main", "Failed to create OpenCL fully ray-tracing kernel!"},
        {1, "MainEasy", "Failed to create OpenCL easy ray-tracing kernel!"},
        {1, "MainAntialiasedEasy", "Failed to create OpenCL easy ray-tracing antialias kernel!"},
    };
    // Row i of the table fills myKernels[i], so the rows have to keep the order of KernelMain,
    // KernelEasy and KernelSmooth, by which the other methods pick their kernel.
    for (int i = 0; i < 3; ++i) {
        myKernels[i] = clCreateKernel(myPrograms[kernels[i].program], kernels[i].name, &error);
        if (!myKernels[i] || error != CL_SUCCESS)
            return fail(post, QString::fromLatin1(kernels[i].error));
    }
    // No properties are passed, so the queue runs commands in order. The non-blocking writes in
    // this class count on that: a later kernel or blocking write starts after them.
    myQueue = clCreateCommandQueue(myContext, myDevice, 0, &error);
    if (!myQueue || error != CL_SUCCESS)
        return fail(post, QStringLiteral("Failed to create OpenCL command queue!"));
    myState = Ready;
    return true;
}

namespace {

const char *const RunError = "Error! Failed to execute the ray-tracing kernel!";

// OpenCL compares the size passed with that of the kernel's parameter. Callers therefore cast
// flags and counts to cl_int; a plain bool would have the wrong size.
template <class T>
bool setArg(cl_kernel kernel, int index, const T &value)
{
    return clSetKernelArg(kernel, cl_uint(index), sizeof(T), &value) == CL_SUCCESS;
}

// Accepts null and leaves null behind, so a repeated call does nothing.
void releaseMem(cl_mem &buffer)
{
    if (buffer)
        clReleaseMemObject(buffer);
    buffer = nullptr;
}

// A device buffer of at least one float4 element.
cl_mem createBuffer(cl_context context, cl_mem_flags flags, size_t bytes)
{
    cl_int error = CL_SUCCESS;
    // OpenCL refuses buffers of size zero. The minimum lets an empty array still have a buffer to
    // bind as a kernel argument.
    cl_mem buffer = clCreateBuffer(context, flags, std::max<size_t>(bytes, 16), nullptr, &error);
    if (error != CL_SUCCESS && buffer) {
        clReleaseMemObject(buffer);
        return nullptr;
    }
    return buffer;
}

} // namespace

bool OpenClBackEnd::setup(RaytraceScene &scene, int backEnd, const MessageSink &post)
{
    // what another back end uploaded is no scene for the kernels
    scene.valid = false;
    if (!init(backEnd, post))
        return false;
    // The old scene is released before the new one is created, so the two need not fit into device
    // memory together.
    for (cl_mem &buffer : myScene) {
        if (buffer && clReleaseMemObject(buffer) != CL_SUCCESS)
            return false;
        buffer = nullptr;
    }
    // Each set needs its tree before the scene is packed. A missing set or tree ends the set-up
    // while scene.valid is still false.
    for (int i = 0; i < scene.setCount(); ++i) {
        const TriangleSet *set = scene.set(i);
        if (set == nullptr || const_cast<TriangleSet *>(set)->BVH().IsNull())
            return false;
    }
    const PackedScene p = scene.pack();
    struct Array { const void *data; size_t count; };
    // The order must match the indices used for binding below, such as SceneInfo, ObjectMin or
    // Materials. Each element counts as 16 bytes, so 1000 vertices take 16000.
    const Array arrays[SceneBufferCount] = {
        {p.sceneNodeInfo.data(), p.sceneNodeInfo.size()}, {p.sceneMin.data(), p.sceneMin.size()},
        {p.sceneMax.data(), p.sceneMax.size()}, {p.objectNodeInfo.data(), p.objectNodeInfo.size()},
        {p.objectMin.data(), p.objectMin.size()}, {p.objectMax.data(), p.objectMax.size()},
        {p.vertices.data(), p.vertices.size()}, {p.normals.data(), p.normals.size()},
        {p.triangles.data(), p.triangles.size()}, {p.materials.data(), p.materials.size()}};
    bool ok = true;
    // Stops at the first failure, but writes queued before it may still be reading from p. That is
    // why clFinish() comes first in the test after the loop, ahead of !ok.
    for (int b = 0; b < SceneBufferCount && ok; ++b) {
        myScene[b] = createBuffer(myContext, CL_MEM_READ_ONLY, arrays[b].count * 16);
        // An empty array is not written, because OpenCL 1.2 rejects writes of size zero.
        ok = myScene[b] != nullptr
             && (arrays[b].count == 0
                 || clEnqueueWriteBuffer(myQueue, myScene[b], CL_FALSE, 0, arrays[b].count * 16, arrays[b].data, 0,
                                         nullptr, nullptr) == CL_SUCCESS);
    }
    // the writes read from the packed arrays: wait before they go
    if (clFinish(myQueue) != CL_SUCCESS || !ok)
        return false;
    myTopNodes = int(p.sceneNodeInfo.size());
    myObjectNodes = int(p.objectNodeInfo.size());

    cl_kernel full = myKernels[KernelMain], easy = myKernels[KernelEasy];
    // The full kernel takes the environment picture as argument 1 and the easy one has none, so
    // each scene argument sits one place lower in the easy kernel: ObjectMin is 3 in full and 2 in
    // easy. A change to either kernel's parameter list has to be followed here, in resizeOutput()
    // and in runKernels().
    ok = setArg(full, 3, myScene[ObjectMin]) && setArg(full, 4, myScene[ObjectMax]) && setArg(full, 5, myScene[ObjectInfo])
         && setArg(full, 7, myScene[Materials]) && setArg(full, 8, myScene[Vertices]) && setArg(full, 9, myScene[Normals])
         && setArg(full, 10, myScene[Triangles]) && setArg(full, 11, myScene[SceneInfo])
         && setArg(full, 12, myScene[SceneMin]) && setArg(full, 13, myScene[SceneMax])
         && setArg(full, 16, cl_int(myObjectNodes)) && setArg(full, 17, cl_int(myTopNodes))
         && setArg(easy, 2, myScene[ObjectMin]) && setArg(easy, 3, myScene[ObjectMax]) && setArg(easy, 4, myScene[ObjectInfo])
         && setArg(easy, 6, myScene[Materials]) && setArg(easy, 7, myScene[Vertices]) && setArg(easy, 8, myScene[Normals])
         && setArg(easy, 9, myScene[Triangles]) && setArg(easy, 10, myScene[SceneInfo])
         && setArg(easy, 11, myScene[SceneMin]) && setArg(easy, 12, myScene[SceneMax])
         && setArg(easy, 15, cl_int(myObjectNodes)) && setArg(easy, 16, cl_int(myTopNodes));
    if (!ok)
        return false;
    // An empty scene uploads without error and returns true, yet is not marked valid.
    scene.valid = scene.setCount() > 0;
    return true;
}

// Runs for every frame. The colour image is uploaded each time, while the display buffer and the
// kernel outputs are rebuilt only when the size differs from that of myDisplay.
bool OpenClBackEnd::resizeOutput(const Handle(OpenGl_Context) &ctx, const FrameInput &in)
{
    // A released back end has no context, and render() checks only the state before calling this.
    if (!myContext)
        return false;
    const int width = in.width, height = in.height;
    // Four floats per pixel: 1920 x 1080 needs 33177600 bytes.
    const size_t bytes = size_t(width) * size_t(height) * 16;
    const bool changed = myDisplay.IsNull() || !myDisplay->IsValid() || myDisplay->GetVPSizeX() != width
                         || myDisplay->GetVPSizeY() != height;
    if (!myColorImage || changed) {
        releaseMem(myColorImage);
        myColorImage = createBuffer(myContext, CL_MEM_READ_ONLY, bytes);
        if (!myColorImage)
            return false;
    }
    // the rasterised picture, read back every frame: the context shares nothing with OpenGL
    myImage.assign(size_t(width) * size_t(height) * 4, 0.f);
    // Without a valid colour image the kernels get the zeros just assigned, that is transparent
    // black.
    if (in.colorImage != nullptr && in.colorImage->IsValid()) {
        in.colorImage->BindReadBuffer(ctx);
        ctx->core11fwd->glPixelStorei(GL_PACK_ALIGNMENT, 4);
        ctx->core11fwd->glReadPixels(0, 0, width, height, GL_RGBA, GL_FLOAT, myImage.data());
        in.colorImage->UnbindBuffer(ctx);
    }
    // Blocking, because readBack() later overwrites myImage.
    if (clEnqueueWriteBuffer(myQueue, myColorImage, CL_TRUE, 0, bytes, myImage.data(), 0, nullptr, nullptr) != CL_SUCCESS)
        return false;
    if (!changed)
        return true;

    if (myDisplay.IsNull())
        myDisplay = new OpenGl_FrameBuffer();
    myDisplay->Release(ctx.get());
    if (!myDisplay->Init(ctx, Graphic3d_Vec2i(width, height), GL_RGBA8, 0))
        return false;
    releaseMem(myOutput);
    releaseMem(mySmoothed);
    // The easy kernel writes myOutput and the smoothing kernel takes it as input for mySmoothed,
    // so it has to be readable and writable.
    myOutput = createBuffer(myContext, CL_MEM_READ_WRITE, bytes);
    mySmoothed = createBuffer(myContext, CL_MEM_WRITE_ONLY, bytes);
    ++myStats.outputAllocations;
    if (!myOutput || !mySmoothed)
        return false;
    const cl_int w = width, h = height;
    cl_kernel full = myKernels[KernelMain], easy = myKernels[KernelEasy], smooth = myKernels[KernelSmooth];
    // The buffers are new and the size has changed, so all arguments that depend on them are set
    // again; with an unchanged size the early return above keeps the old ones.
    return setArg(full, 0, myOutput) && setArg(full, 31, w) && setArg(full, 32, h) && setArg(easy, 0, myOutput)
           && setArg(easy, 23, w) && setArg(easy, 24, h) && setArg(smooth, 0, myOutput) && setArg(smooth, 1, mySmoothed)
           && setArg(smooth, 2, w) && setArg(smooth, 3, h);
}

// Uploads the picture once and keeps it for later frames. On failure myEnvironment is null again,
// so the next frame starts over.
bool OpenClBackEnd::uploadEnvironment()
{
    if (myEnvironment)
        return true;
    // the kernels sample a 512 x 256 picture of 32-bit pixels (blue, green, red, alpha in memory)
    QImage image(myRoot + QStringLiteral("envmap.png"));
    if (image.isNull())
        return false;
    image = image.convertToFormat(QImage::Format_ARGB32);
    if (image.width() != 512 || image.height() != 256)
        image = image.scaled(512, 256, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    std::vector<float> texels(size_t(512) * 256 * 4);
    for (int y = 0; y < 256; ++y) {
        const uchar *row = image.constScanLine(y);
        // Scales bytes to the range 0 to 1, so 255 becomes 1 and 51 becomes 0.2. The channels keep
        // their order in memory, blue first, and the top row comes first.
        for (int i = 0; i < 512 * 4; ++i)
            texels[size_t(y) * 512 * 4 + size_t(i)] = row[i] / 255.f;
    }
    myEnvironment = createBuffer(myContext, CL_MEM_READ_ONLY, texels.size() * sizeof(float));
    if (!myEnvironment
        || clEnqueueWriteBuffer(myQueue, myEnvironment, CL_TRUE, 0, texels.size() * sizeof(float), texels.data(), 0,
                                nullptr, nullptr) != CL_SUCCESS
        || !setArg(myKernels[KernelMain], 1, myEnvironment)) {
        releaseMem(myEnvironment);
        return false;
    }
    return true;
}

// The buffer is made anew for each frame because the number of lights can change. runKernels()
// binds it and takes the count from scene.lights, so this has to run first.
void OpenClBackEnd::uploadLights(RaytraceScene &scene, const FrameInput &in, const Graphic3d_Mat4 &inverseOrientation)
{
    scene.gatherLights(in.lights, inverseOrientation);
    releaseMem(myLights);
    const size_t bytes = scene.lights.size() * sizeof(RaytraceLight);
    // With no lights there is still a buffer to bind, and the kernels are given a count of 0.
    myLights = createBuffer(myContext, CL_MEM_READ_ONLY, std::max<size_t>(bytes, 32));
    if (myLights && bytes > 0)
        clEnqueueWriteBuffer(myQueue, myLights, CL_TRUE, 0, bytes, scene.lights.data(), 0, nullptr, nullptr);
}

bool OpenClBackEnd::uploadCamera(const Graphic3d_Mat4 &viewProjection)
{
    // Both buffers have a fixed size and are kept until release(): 8 vectors of 16 bytes for the
    // corner rays, 16 floats for the matrix.
    if (!myCorners)
        myCorners = createBuffer(myContext, CL_MEM_READ_ONLY, 128);
    if (!myMatrix)
        myMatrix = createBuffer(myContext, CL_MEM_READ_ONLY, 64);
    if (!myCorners || !myMatrix)
        return false;
    // The write below does not block, so its source has to outlive the call that queues it. The
    // member does, whatever happens to the caller's matrix.
    myViewProjection = viewProjection;
    if (clEnqueueWriteBuffer(myQueue, myMatrix, CL_FALSE, 0, 64, myViewProjection.GetData(), 0, nullptr, nullptr)
        != CL_SUCCESS)
        return false;
    // origins left-bottom, right-bottom, left-top, right-top, then the directions
    const CornerRays rays = cornerRays(viewProjection);
    BVH_Vec4f corners[8];
    std::copy(rays.origins, rays.origins + 4, corners);
    std::copy(rays.directions, rays.directions + 4, corners + 4);
    // Blocks because corners is a local array. As the queue runs in order, the matrix has been
    // written too once this returns.
    return clEnqueueWriteBuffer(myQueue, myCorners, CL_TRUE, 0, 128, corners, 0, nullptr, nullptr) == CL_SUCCESS;
}

// Fast mode runs the easy kernel and then the smoothing kernel, leaving the picture in mySmoothed.
// Otherwise 32 passes of the full kernel work on myOutput. The first failure posts a message and
// returns false.
bool OpenClBackEnd::runKernels(const Handle(OpenGl_Context) &ctx, RaytraceScene &scene, const FrameInput &in,
                               bool showProgress, const std::function<void()> &swap, const MessageSink &post)
{
    const RenderParams &r = in.params;
    const cl_float4 ambient = {{scene.ambient.x(), scene.ambient.y(), scene.ambient.z(), scene.ambient.w()}};
    const cl_int lightCount = cl_int(scene.lights.size());
    cl_kernel full = myKernels[KernelMain], easy = myKernels[KernelEasy], smooth = myKernels[KernelSmooth];
    // Sets what can differ from frame to frame; only the arguments of the kernel about to run are
    // touched. Scene radius, environment, ambient occlusion and the imperfect flag exist in the
    // full kernel alone.
    const bool bound = r.fast
        ? setArg(easy, 1, myColorImage) && setArg(easy, 5, myLights) && setArg(easy, 13, myCorners)
              && setArg(easy, 14, myMatrix) && setArg(easy, 17, cl_int(r.traceDepth)) && setArg(easy, 18, lightCount)
              && setArg(easy, 19, ambient) && setArg(easy, 20, scene.epsilon) && setArg(easy, 21, cl_int(r.shadows))
              && setArg(easy, 22, cl_int(r.reflections))
        : setArg(full, 2, myColorImage) && setArg(full, 6, myLights) && setArg(full, 14, myCorners)
              && setArg(full, 15, myMatrix) && setArg(full, 18, cl_int(r.traceDepth)) && setArg(full, 19, lightCount)
              && setArg(full, 20, ambient) && setArg(full, 21, scene.epsilon) && setArg(full, 22, mySceneRadius)
              && setArg(full, 23, cl_int(r.environment)) && setArg(full, 24, cl_int(r.environmentInReflections))
              && setArg(full, 25, cl_int(r.shadows)) && setArg(full, 26, cl_int(r.reflections))
              && setArg(full, 27, cl_int(r.ambientOcclusion)) && setArg(full, 28, cl_int(r.imperfect));
    if (!bound) {
        if (post)
            post(QStringLiteral("Error! Failed to set arguments of ray-tracing kernel!"));
        return false;
    }
    size_t global[2];
    globalSize(in.width, in.height, myLocalSize[0], myLocalSize[1], global);
    const size_t local[2] = {size_t(myLocalSize[0]), size_t(myLocalSize[1])};
    // Waits until the kernel has ended, so the result also covers errors during execution, not
    // just a refused start. The event is released on both outcomes.
    auto run = [&](cl_kernel kernel) {
        cl_event done = nullptr;
        const bool ok = clEnqueueNDRangeKernel(myQueue, kernel, 2, nullptr, global, local, 0, nullptr, &done) == CL_SUCCESS
                        && clWaitForEvents(1, &done) == CL_SUCCESS;
        if (done)
            clReleaseEvent(done);
        return ok;
    };
    if (r.fast) {
        if (!run(easy)) {
            if (post)
                post(QString::fromLatin1(RunError));
            return false;
        }
        ++myStats.easyRuns;
        if (!run(smooth)) {
            if (post)
                post(QStringLiteral("Error! Failed to execute the 'smoothing' kernel!"));
            return false;
        }
        ++myStats.smoothRuns;
        return true;
    }
    for (int pass = 1; pass <= 32; ++pass) {
        // Each pass gets a new random number and its own number, counted from 1.
        if (!setArg(full, 29, cl_int(std::rand())) || !setArg(full, 30, cl_int(pass)) || !run(full)) {
            if (post)
                post(QString::fromLatin1(RunError));
            return false;
        }
        ++myStats.passes;
        // The last pass is left out because render() draws the final picture itself. A frame thus
        // shows at most 31 intermediate pictures, and only when it goes to the window.
        if (showProgress && pass < 32 && readBack(myOutput, in.width, in.height)) {
            // the picture refines on screen while the passes run
            drawImage(ctx, in);
            if (in.toSwap) {
                swap();
                ++myStats.swaps;
            }
        }
    }
    return true;
}

// Blocks until myImage holds the picture, four floats per pixel, which is the layout drawImage()
// uploads.
bool OpenClBackEnd::readBack(cl_mem buffer, int width, int height)
{
    const size_t bytes = size_t(width) * size_t(height) * 16;
    myImage.resize(bytes / sizeof(float));
    return clEnqueueReadBuffer(myQueue, buffer, CL_TRUE, 0, bytes, myImage.data(), 0, nullptr, nullptr) == CL_SUCCESS;
}

// Expects myImage to hold a picture of the frame's size and myDisplay to have been sized by
// resizeOutput(). OpenGL clamps the floats to 0 to 1 when it stores them in the 8-bit texture.
void OpenClBackEnd::drawImage(const Handle(OpenGl_Context) &ctx, const FrameInput &in)
{
    const Handle(OpenGl_Texture) &texture = myDisplay->ColorTexture();
    texture->Bind(ctx);
    ctx->core11fwd->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    ctx->core11fwd->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, in.width, in.height, GL_RGBA, GL_FLOAT, myImage.data());
    texture->Unbind(ctx);
    // one copy of the whole picture over the target, pixel for pixel
    myDisplay->BindReadBuffer(ctx);
    // A null output means the window's own frame buffer.
    if (in.output != nullptr)
        in.output->BindDrawBuffer(ctx);
    else
        ctx->arbFBO->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, OpenGl_FrameBuffer::NO_FRAMEBUFFER);
    ctx->arbFBOBlit->glBlitFramebuffer(0, 0, in.width, in.height, 0, 0, in.width, in.height, GL_COLOR_BUFFER_BIT,
                                       GL_NEAREST);
    // The copy left myDisplay bound for reading. Binding the target for both reading and drawing
    // makes later drawing and the next pass start from it.
    if (in.output != nullptr)
        in.output->BindBuffer(ctx);
    else
        ctx->arbFBO->glBindFramebuffer(GL_FRAMEBUFFER, OpenGl_FrameBuffer::NO_FRAMEBUFFER);
}

// Needs an earlier successful setup(). The result tells whether a picture was read back and drawn,
// not whether the kernels succeeded.
bool OpenClBackEnd::render(const Handle(OpenGl_Context) &ctx, RaytraceScene &scene, const FrameInput &in,
                           const std::function<void()> &swap, const std::function<void()> &copyBackToFront,
                           const MessageSink &post)
{
    // The counters start afresh for each frame, except the number of output allocations, which
    // runs on.
    myStats = Stats{0, 0, 0, 0, myStats.outputAllocations};
    // the picture goes to the target by a frame-buffer copy
    if (myState != Ready || ctx->arbFBO == nullptr || ctx->arbFBOBlit == nullptr)
        return false;
    if (!resizeOutput(ctx, in) || !uploadEnvironment())
        return false;
    const Graphic3d_Mat4 orientation = in.camera->OrientationMatrixF();
    const Graphic3d_Mat4 projection = in.camera->ProjectionMatrixF();
    uploadLights(scene, in, invertMatrix(orientation));
    if (!uploadCamera(projection * orientation))
        return false;
    // The radius is at least the camera distance divided by 1.5: with a scene radius of 120 and a
    // distance of 300 the kernel gets 200. runKernels() passes it to the full kernel, so it must
    // be set before.
    mySceneRadius = std::max(scene.radius, float(in.camera->Distance() / 1.5));
    clFinish(myQueue);

    // The returned state is handed to endFrame() below, so no early return may come between the
    // two calls.
    const bool depthTest = beginFrame(ctx, in);

    // a failed run has posted its message; the picture of the previous run is shown
    runKernels(ctx, scene, in, in.output == nullptr, swap, post);
    clFinish(myQueue);
    // Fast mode leaves its final picture in mySmoothed, the full kernel in myOutput.
    const bool ok = readBack(in.params.fast ? mySmoothed : myOutput, in.width, in.height);
    if (ok)
        drawImage(ctx, in);

    if (endFrame(ctx, in, depthTest, swap, copyBackToFront))
        ++myStats.swaps;
    return ok;
}

// Frees the OpenCL objects only and needs no OpenGL context, so the destructor can call it. Users
// of the context go before the context itself, and each handle is cleared, so a second call finds
// nothing to free.
void OpenClBackEnd::release()
{
    for (cl_mem &buffer : myScene)
        releaseMem(buffer);
    for (cl_mem *buffer : {&myEnvironment, &myColorImage, &myLights, &myCorners, &myMatrix, &myOutput, &mySmoothed})
        releaseMem(*buffer);
    for (cl_kernel &k : myKernels) {
        if (k)
            clReleaseKernel(k);
        k = nullptr;
    }
    for (cl_program &p : myPrograms) {
        if (p)
            clReleaseProgram(p);
        p = nullptr;
    }
    if (myQueue)
        clReleaseCommandQueue(myQueue);
    myQueue = nullptr;
    if (myContext)
        clReleaseContext(myContext);
    myContext = nullptr;
    // The device comes from the platform's list and is not owned, so it is just forgotten.
    myDevice = nullptr;
}

// Kept apart from release() because freeing OpenGL objects takes their context. The null handle
// makes resizeOutput() build the display buffer and the outputs again for the next frame.
void OpenClBackEnd::releaseGl(const Handle(OpenGl_Context) &ctx)
{
    if (!myDisplay.IsNull())
        myDisplay->Release(ctx.get());
    myDisplay.Nullify();
}

}
