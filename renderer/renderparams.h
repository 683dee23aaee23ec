#pragma once

namespace brvgl {

// Rendering parameters of one view, edited by the editor's rendering dialogs.
struct RenderParams
{
    enum Method { Rasterized = 0, RayTraced = 1 };
    enum BackEnd { Glsl = 0, OpenClGpu = 1, OpenClCpu = 2 };

    int method = Rasterized;
    int backEnd = Glsl;
    bool fast = true;          // one-pass Easy rendering; false: 32 progressive passes
    int traceDepth = 5;        // maximum number of ray bounces
    bool shadows = false;
    bool reflections = false;
    bool ambientOcclusion = false;
    bool environment = false;             // environment picture as background
    bool environmentInReflections = false;
    bool imperfect = false;               // grain on the first progressive frame
};

// Factor between window size and frame size.
constexpr double RenderScale = 1.0;

}
