#pragma once
// What the GLSL and the OpenCL ray-tracing back ends share: the input of a frame, the camera's
// corner rays and the reading of program sources from the resources.

#include "renderer/openglext.h"
#include "renderer/renderparams.h"

#include <BVH_Types.hxx>
#include <Graphic3d_Camera.hxx>
#include <Graphic3d_LightSet.hxx>
#include <Graphic3d_Mat4.hxx>
#include <OpenGl_Context.hxx>
#include <OpenGl_FrameBuffer.hxx>

#include <QString>
#include <functional>

namespace brvgl {

// Everything a frame needs besides the scene.
struct FrameInput
{
    RenderParams params;
    Handle(Graphic3d_Camera) camera;
    Handle(Graphic3d_LightSet) lights;
    BVH_Vec4f background;
    int width = 0, height = 0;
    bool toSwap = false;
    OpenGl_FrameBuffer *output = nullptr;
    OpenGl_FrameBuffer *colorImage = nullptr; // the rasterised scene
};

// Start of a back end's frame: the depth test off, the target bound and cleared to the
// background; returns whether the depth test was on.
BRV_OPENGL_EXPORT bool beginFrame(const Handle(OpenGl_Context) &ctx, const FrameInput &in);
// End of it: the depth test as it was, then the picture presented (copied to the front buffer
// and swapped) when the frame swaps, else flushed. Returns whether it swapped.
BRV_OPENGL_EXPORT bool endFrame(const Handle(OpenGl_Context) &ctx, const FrameInput &in, bool depthTest,
                                const std::function<void()> &swap, const std::function<void()> &copyBackToFront);

// Inverse of a matrix; with a zero determinant the adjugate alone.
BRV_OPENGL_EXPORT Graphic3d_Mat4 invertMatrix(const Graphic3d_Mat4 &m);

// The rays through the four corners of the frame for a view-projection matrix, in the order
// left-bottom, right-bottom, left-top, right-top; directions are unit vectors.
struct CornerRays
{
    BVH_Vec4f origins[4], directions[4];
};
BRV_OPENGL_EXPORT CornerRays cornerRays(const Graphic3d_Mat4 &viewProjection);

// The text of a program source with every line `#include "name"` replaced by the named file,
// looked up beside the including one; *ok is false when a file cannot be read.
BRV_OPENGL_EXPORT QString readProgramSource(const QString &path, bool *ok);

}
