// The full OpenCL ray tracer: one of 32 progressive passes, each blending its new samples
// into the running picture held in the output buffer.
#define TRACE_FULL
#include "RaytraceCore.cl"

__kernel void Main (__global float4 *theOutput,
                    __global const float4 *uEnvironmentMapTexture,
                    __global const float4 *uOpenGlColorTexture,
                    SCENE_PARAMETERS,
                    float uSceneRadius,
                    int uEnvironmentEnable,
                    int uEnvironmentReflEnable,
                    int uShadowsEnable,
                    int uReflectionsEnable,
                    int uAmbientOcclusion,
                    int uImperfect,
                    int uRandomSeed,
                    int uCurFrame,
                    int theSizeX,
                    int theSizeY)
{
  const int x = get_global_id (0);
  const int y = get_global_id (1);
  // the range is rounded up to whole work groups
  if (x >= theSizeX || y >= theSizeY)
    return;

  Scene s;
  initScene (&s, SCENE_ARGUMENTS, uOpenGlColorTexture, uShadowsEnable, uReflectionsEnable, theSizeX, theSizeY);
  s.environmentMap = uEnvironmentMapTexture;
  s.environment = uEnvironmentEnable;
  s.environmentRefl = uEnvironmentReflEnable;
  s.occlusion = uAmbientOcclusion;
  s.radius = uSceneRadius;
  s.up = uSceneCorners[2].xyz - uSceneCorners[0].xyz;
  initRandom (&s, x, y, uRandomSeed);

  float2 p = (float2) (((float) x + rnd (&s)) / (float) theSizeX, ((float) y + rnd (&s)) / (float) theSizeY);
  float3 anOrigin, aDir;
  primaryRay (uSceneCorners, p, &anOrigin, &aDir);
  float4 aColor = (float4) (radiance (&s, anOrigin, aDir), 1.0f);
  const int anIndex = y * theSizeX + x;
  if (uCurFrame == 1)
  {
    if (uImperfect != 0)
      aColor.xyz = mix (aColor.xyz, (float3) (rnd (&s)), 0.5f);
  }
  else
  {
    aColor = mix (theOutput[anIndex], aColor, 1.0f / (float) (uCurFrame + 1));
  }
  theOutput[anIndex] = clamp (aColor, 0.0f, 1.0f);
}
