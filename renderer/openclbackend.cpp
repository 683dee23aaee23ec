#include "renderer/openclbackend.h"

#define CL_TARGET_OPENCL_VERSION 120
#include <CL/cl.h>

#include <QFile>
#include <QStringList>
#include <vector>

namespace brvgl {

OpenClBackEnd::OpenClBackEnd() : myRoot(QStringLiteral(":/Shaders/Shaders/")) {}

OpenClBackEnd::~OpenClBackEnd()
{
    release();
}

void OpenClBackEnd::globalSize(int width, int height, int localX, int localY, size_t out[2])
{
    out[0] = size_t((width + localX - 1) / localX) * size_t(localX);
    out[1] = size_t((height + localY - 1) / localY) * size_t(localY);
}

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

bool OpenClBackEnd::fail(const MessageSink &post, const QString &message)
{
    if (post)
        post(message);
    myState = Failed;
    return false;
}

bool OpenClBackEnd::buildProgram(const QString &file, const QString &createError, cl_program *program,
                                 const MessageSink &post, bool *built)
{
    QFile source(myRoot + file);
    const QByteArray text = source.open(QIODevice::ReadOnly) ? source.readAll() : QByteArray();
    cl_int error = CL_SUCCESS;
    const char *data = text.constData();
    const size_t length = size_t(text.size());
    *program = text.isEmpty() ? nullptr : clCreateProgramWithSource(myContext, 1, &data, &length, &error);
    if (!*program || error != CL_SUCCESS)
        return fail(post, createError);
    *built = clBuildProgram(*program, 1, &myDevice, "", nullptr, nullptr) == CL_SUCCESS;
    if (!*built) {
        size_t size = 0;
        clGetProgramBuildInfo(*program, myDevice, CL_PROGRAM_BUILD_LOG, 0, nullptr, &size);
        QByteArray log(int(size), '\0');
        if (size > 0)
            clGetProgramBuildInfo(*program, myDevice, CL_PROGRAM_BUILD_LOG, size, log.data(), nullptr);
        if (post)
            post(QString::fromUtf8(log.constData()));
    }
    return true;
}

bool OpenClBackEnd::init(int backEnd, const MessageSink &post)
{
    if (myState != NotInitialised)
        return myState == Ready;

    cl_uint count = 0;
    if (clGetPlatformIDs(0, nullptr, &count) != CL_SUCCESS || count == 0)
        return fail(post, QStringLiteral("No any OpenCL platform installed!"));
    std::vector<cl_platform_id> platforms(count);
    if (clGetPlatformIDs(count, platforms.data(), nullptr) != CL_SUCCESS)
        return fail(post, QStringLiteral("No any OpenCL platform installed!"));
    QStringList names;
    for (cl_platform_id platform : platforms) {
        char name[256] = {0};
        clGetPlatformInfo(platform, CL_PLATFORM_NAME, sizeof(name) - 1, name, nullptr);
        names << QString::fromLatin1(name);
    }
    bool amd = false;
    const cl_platform_id platform = platforms[size_t(choosePlatform(names, &amd))];

    const bool processor = backEnd == 2;
    if (clGetDeviceIDs(platform, processor ? CL_DEVICE_TYPE_CPU : CL_DEVICE_TYPE_GPU, 1, &myDevice, nullptr) != CL_SUCCESS)
        return fail(post, processor ? QStringLiteral("Failed to get OpenCL CPU device!")
                                    : QStringLiteral("Failed to get OpenCL GPU device!"));
    myLocalSize[0] = processor ? 4 : (amd ? 2 : 4);
    myLocalSize[1] = processor ? 1 : 32;

    const cl_context_properties properties[] = {CL_CONTEXT_PLATFORM, cl_context_properties(platform), 0};
    cl_int error = CL_SUCCESS;
    myContext = clCreateContext(properties, 1, &myDevice, nullptr, nullptr, &error);
    if (!myContext || error != CL_SUCCESS)
        return fail(post, QStringLiteral("Failed to initialize OpenCL context!"));

    bool fullBuilt = false, easyBuilt = false;
    if (!buildProgram(QStringLiteral("CL_program.c"), QStringLiteral("Failed to create Full version OpenCL ray-tracing program!"),
                      &myPrograms[0], post, &fullBuilt)
        || !buildProgram(QStringLiteral("CL_program_easy.c"),
                         QStringLiteral("Failed to create Easy version OpenCL ray-tracing program!"), &myPrograms[1], post,
                         &easyBuilt))
        return false;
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
    for (int i = 0; i < 3; ++i) {
        myKernels[i] = clCreateKernel(myPrograms[kernels[i].program], kernels[i].name, &error);
        if (!myKernels[i] || error != CL_SUCCESS)
            return fail(post, QString::fromLatin1(kernels[i].error));
    }
    myQueue = clCreateCommandQueue(myContext, myDevice, 0, &error);
    if (!myQueue || error != CL_SUCCESS)
        return fail(post, QStringLiteral("Failed to create OpenCL command queue!"));
    myState = Ready;
    return true;
}

void OpenClBackEnd::release()
{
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
    myDevice = nullptr;
}

}
