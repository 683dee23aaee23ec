#pragma once
// GLSL ray-tracing back end in two builds: GLSL 1.40 reads the scene from texture
// buffers, GLSL 1.20 (contexts of OpenGL 3.0 and older) from 8-bit 3D textures with a
// decimal digit encoding.

#include "renderer/openglext.h"
#include "renderer/raytracescene.h"
#include "renderer/renderparams.h"
#include "renderer/rtcommon.h"

#include <Graphic3d_Camera.hxx>
#include <Graphic3d_LightSet.hxx>
#include <OpenGl_Context.hxx>
#include <OpenGl_FrameBuffer.hxx>
#include <OpenGl_ShaderObject.hxx>
#include <OpenGl_ShaderProgram.hxx>
#include <OpenGl_TextureBuffer.hxx>
#include <OpenGl_VertexBuffer.hxx>

#include <QString>
#include <functional>

namespace brvgl {

// Packing of the 1.20 build: bytes of decimal digits in 8-bit texels.
namespace pack120 {
BRV_OPENGL_EXPORT void packDigits(double value, unsigned char *buffer, int p0, int p1, int p2);
BRV_OPENGL_EXPORT void packInt4(const BVH_Vec4i &v, unsigned char *buffer, int position, int sliceSize);
BRV_OPENGL_EXPORT bool packSignedFloat(float value, unsigned char *buffer, int position);
BRV_OPENGL_EXPORT void packVec3(const BVH_Vec4f &v, unsigned char *buffer, int position, int sliceSize);
BRV_OPENGL_EXPORT int side(int elements);
}

class BRV_OPENGL_EXPORT GlslBackEnd
{
public:
    enum State { NotInitialised = 0, Ready = 1, Failed = 2 };

    // Draw counts of the last frame, per program, and where its time went (milliseconds;
    // the first tile of a program carries the driver's compilation of its code for the state).
    struct Stats
    {
        int traceTiles = 0, fsaaTiles = 0, easyTiles = 0, easyFsaaTiles = 0, swaps = 0;
        double programsMs = 0, targetsMs = 0, lightsMs = 0, traceMs = 0, traceFirstTileMs = 0, screenMs = 0,
               screenFirstTileMs = 0, presentMs = 0;
    };

    GlslBackEnd();
    ~GlslBackEnd();

    int state() const { return myState; }
    bool is140() const { return my140; }
    const Stats &stats() const { return myStats; }
    // Scene set-ups since the back end was made.
    int setups() const { return mySetups; }
    void setShaderRoot(const QString &root) { myRoot = root; }

    // Upload of the scene after a rebuild or a change of back end.
    bool setup(const Handle(OpenGl_Context) &ctx, RaytraceScene &scene, bool use140);
    // One frame; the swap and the copy to the front buffer go through the callbacks.
    bool render(const Handle(OpenGl_Context) &ctx, RaytraceScene &scene, const FrameInput &in,
                const std::function<void()> &swap, const std::function<void()> &copyBackToFront);
    void release(const Handle(OpenGl_Context) &ctx);

private:
    struct Program
    {
        Handle(OpenGl_ShaderProgram) program;
        Handle(OpenGl_ShaderObject) fragment;
    };

    bool initShaders(const Handle(OpenGl_Context) &ctx);
    bool fail(const Handle(OpenGl_Context) &ctx, const QString &message);
    Handle(OpenGl_ShaderObject) createShader(const Handle(OpenGl_Context) &ctx, const QString &source, unsigned type);
    QString readSource(const QString &name, bool *ok) const;
    bool setup120(const Handle(OpenGl_Context) &ctx, RaytraceScene &scene);
    bool setup140(const Handle(OpenGl_Context) &ctx, RaytraceScene &scene);
    bool uploadLights(const Handle(OpenGl_Context) &ctx, RaytraceScene &scene, const FrameInput &in,
                      const Graphic3d_Mat4 &inverseOrientation);
    bool resizeAccumulation(const Handle(OpenGl_Context) &ctx, int width, int height, bool both);
    void loadEnvironmentMap(const Handle(OpenGl_Context) &ctx);
    void createTiles(const Handle(OpenGl_Context) &ctx);
    void drawTiles(const Handle(OpenGl_Context) &ctx, int &counter, double *totalMs, double *firstTileMs);
    void bindSceneTextures(const Handle(OpenGl_Context) &ctx, const FrameInput &in);
    void unbindSceneTextures(const Handle(OpenGl_Context) &ctx);
    void setCommonUniforms(const Handle(OpenGl_Context) &ctx, const Handle(OpenGl_ShaderProgram) &p,
                           RaytraceScene &scene, const FrameInput &in, bool full);
    void releaseTextures120(const Handle(OpenGl_Context) &ctx);

    int myState = NotInitialised;
    bool my140 = true;
    QString myRoot;
    Stats myStats;
    double myBuildMs = 0; // time of the program build, until the next frame reports it
    int mySetups = 0;
    Program myTrace, myFsaa, myEasy, myEasyFsaa;
    Handle(OpenGl_FrameBuffer) myAccumA, myAccumB;
    std::vector<Handle(OpenGl_VertexBuffer)> myTiles;
    unsigned myEnvironmentMap = 0;
    // 1.20: scene nodes, object nodes, vertices, triangles, materials, lights
    unsigned myTextures120[6] = {0, 0, 0, 0, 0, 0};
    int mySizes120[6] = {0, 0, 0, 0, 0, 0};
    // 1.40: scene info, min, max; object info, min, max; vertices, normals, triangles; materials; lights
    Handle(OpenGl_TextureBuffer) myBuffers140[11];
    // per frame
    CornerRays myCorners;
    Graphic3d_Mat4 myViewProjection;
    float mySceneRadius = 0.f;
    int myTopNodes = 0;
};

}
