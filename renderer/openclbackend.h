#pragma once
// Set-up of the OpenCL ray-tracing back end: platform and device choice, the context
// (without OpenGL sharing: the back end reads the rasterised picture back instead), the two
// programs with their kernels and the command queue. Failures are posted as messages and
// leave the back end failed for the life of the view.

#include "renderer/openglext.h"

#include <QString>
#include <functional>

typedef struct _cl_context *cl_context;
typedef struct _cl_command_queue *cl_command_queue;
typedef struct _cl_program *cl_program;
typedef struct _cl_kernel *cl_kernel;
typedef struct _cl_device_id *cl_device_id;

namespace brvgl {

class BRV_OPENGL_EXPORT OpenClBackEnd
{
public:
    enum State { NotInitialised = 0, Ready = 1, Failed = 2 };
    using MessageSink = std::function<void(const QString &)>;

    OpenClBackEnd();
    ~OpenClBackEnd();

    int state() const { return myState; }
    int localSizeX() const { return myLocalSize[0]; }
    int localSizeY() const { return myLocalSize[1]; }
    // Folder of the program sources; the resources by default.
    void setProgramRoot(const QString &root) { myRoot = root; }

    // One-time set-up for the back end (1: a graphics-card device, 2: a processor device).
    // Later calls answer from the state.
    bool init(int backEnd, const MessageSink &post);
    void release();

    // The range a kernel runs over: the frame rounded up to whole work groups.
    static void globalSize(int width, int height, int localX, int localY, size_t out[2]);
    // Index of the platform to use among platform names: the first NVIDIA platform, else
    // the last AMD platform, else the first; -1 for none. *amd tells whether AMD was chosen.
    static int choosePlatform(const QStringList &names, bool *amd);

    cl_context context() const { return myContext; }
    cl_command_queue queue() const { return myQueue; }
    cl_kernel kernel(int i) const { return myKernels[i]; } // 0 Main, 1 MainEasy, 2 MainAntialiasedEasy

private:
    bool fail(const MessageSink &post, const QString &message);
    bool buildProgram(const QString &file, const QString &createError, cl_program *program, const MessageSink &post,
                      bool *built);

    int myState = NotInitialised;
    int myLocalSize[2] = {4, 32};
    QString myRoot;
    cl_device_id myDevice = nullptr;
    cl_context myContext = nullptr;
    cl_command_queue myQueue = nullptr;
    cl_program myPrograms[2] = {nullptr, nullptr}; // full, easy
    cl_kernel myKernels[3] = {nullptr, nullptr, nullptr};
};

}
