// The one-pass OpenCL ray tracer and the smoothing of its picture.
#include "RaytraceCore.cl"

__kernel void MainEasy (__global float4 *theOutput,
                        __global const float4 *uOpenGlColorTexture,
                        SCENE_PARAMETERS,
                        int uShadowsEnable,
                        int uReflectionsEnable,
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

  // through the pixel's centre, as the rasterised picture samples it
  float2 p = (float2) (((float) x + 0.5f) / (float) theSizeX, ((float) y + 0.5f) / (float) theSizeY);
  float3 anOrigin, aDir;
  primaryRay (uSceneCorners, p, &anOrigin, &aDir);
  theOutput[y * theSizeX + x] = clamp ((float4) (radiance (&s, anOrigin, aDir), 1.0f), 0.0f, 1.0f);
}

#define FXAA_SPAN_MAX 8.0f
#define FXAA_REDUCE_MUL (1.0f / 8.0f)
#define FXAA_REDUCE_MIN (1.0f / 128.0f)

float luma (float4 c)
{
  return dot (c.xyz, (float3) (0.299f, 0.587f, 0.114f));
}

// Fast approximate anti-aliasing: pixels along an edge are blended along it.
__kernel void MainAntialiasedEasy (__global const float4 *theInput,
                                   __global float4 *theOutput,
                                   int theSizeX,
                                   int theSizeY)
{
  const int x = get_global_id (0);
  const int y = get_global_id (1);
  if (x >= theSizeX || y >= theSizeY)
    return;
  const int anIndex = y * theSizeX + x;
  const float4 aCentre = theInput[anIndex];
  // the border has no neighbours to blend with
  if (x < 2 || y < 2 || x >= theSizeX - 2 || y >= theSizeY - 2)
  {
    theOutput[anIndex] = aCentre;
    return;
  }
  float lumaNW = luma (theInput[anIndex - theSizeX - 1]);
  float lumaNE = luma (theInput[anIndex - theSizeX + 1]);
  float lumaSW = luma (theInput[anIndex + theSizeX - 1]);
  float lumaSE = luma (theInput[anIndex + theSizeX + 1]);
  float lumaM = luma (aCentre);
  float lumaMin = fmin (lumaM, fmin (fmin (lumaNW, lumaNE), fmin (lumaSW, lumaSE)));
  float lumaMax = fmax (lumaM, fmax (fmax (lumaNW, lumaNE), fmax (lumaSW, lumaSE)));

  float2 aDir = (float2) (-((lumaNW + lumaNE) - (lumaSW + lumaSE)), (lumaNW + lumaSW) - (lumaNE + lumaSE));
  float aReduce = fmax ((lumaNW + lumaNE + lumaSW + lumaSE) * (0.25f * FXAA_REDUCE_MUL), FXAA_REDUCE_MIN);
  float aScale = 1.0f / (fmin (fabs (aDir.x), fabs (aDir.y)) + aReduce);
  aDir = clamp (aDir * aScale, -FXAA_SPAN_MAX, FXAA_SPAN_MAX);

  // samples at the nearest pixels along the edge; one outside the image keeps the colour
  const float2 aCentreXY = (float2) ((float) x + 0.5f, (float) y + 0.5f);
  const float anOffsets[4] = {1.0f / 3.0f - 0.5f, 2.0f / 3.0f - 0.5f, -0.5f, 0.5f};
  float3 aSamples[4];
  for (int k = 0; k < 4; ++k)
  {
    float2 q = floor (aCentreXY + aDir * anOffsets[k]);
    if (q.x < 0.0f || q.y < 0.0f || q.x >= (float) theSizeX || q.y >= (float) theSizeY)
    {
      theOutput[anIndex] = aCentre;
      return;
    }
    aSamples[k] = theInput[(int) q.y * theSizeX + (int) q.x].xyz;
  }
  float3 aTwo = 0.5f * (aSamples[0] + aSamples[1]);
  float3 aFour = aTwo * 0.5f + 0.25f * (aSamples[2] + aSamples[3]);
  float lumaFour = dot (aFour, (float3) (0.299f, 0.587f, 0.114f));
  // alpha stays that of the picture, so that a captured frame is opaque
  theOutput[anIndex] = (float4) ((lumaFour < lumaMin || lumaFour > lumaMax) ? aTwo : aFour, aCentre.w);
}
