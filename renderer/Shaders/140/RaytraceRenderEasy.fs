#version 140
#include "Scene.glsl"
#include "../RaytraceCore.glsl"
