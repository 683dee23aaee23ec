#include "Scene.glsl"
#include "../RaytraceCore.glsl"
