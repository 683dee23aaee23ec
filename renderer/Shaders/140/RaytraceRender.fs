#version 140
#define TRACE_FULL
#include "Scene.glsl"
#include "../RaytraceCore.glsl"
