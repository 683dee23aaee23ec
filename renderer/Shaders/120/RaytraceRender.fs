#define TRACE_FULL
#include "Scene.glsl"
#include "../RaytraceCore.glsl"
