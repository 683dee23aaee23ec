// Ray tracing shared by both OpenCL programs; it traces exactly as the GLSL programs do, so
// that the back ends give the same picture. TRACE_FULL selects the progressive tracer (random
// sub-pixel rays, soft shadows, environment, ambient occlusion, blending of passes); without
// it the one-pass Easy tracer is compiled.

#define RT_MISS 1e30f
#define STACK_SIZE 32
#define RT_PI 3.14159265f
// the environment picture of the resources, uploaded as float4 texels (B, G, R, A), top row first
#define ENV_WIDTH 512
#define ENV_HEIGHT 256

// The parameters both kernels take in one run, in this order, between the picture buffers
// and the switches of their own.
#define SCENE_PARAMETERS \
  __global const float4 *uObjectMinPointTexture, \
  __global const float4 *uObjectMaxPointTexture, \
  __global const int4   *uObjectNodeInfoTexture, \
  __global const float4 *uRaytraceLightSrcTexture, \
  __global const float4 *uRaytraceMaterialTexture, \
  __global const float4 *uGeometryVertexTexture, \
  __global const float4 *uGeometryNormalTexture, \
  __global const int4   *uGeometryTriangTexture, \
  __global const int4   *uSceneNodeInfoTexture, \
  __global const float4 *uSceneMinPointTexture, \
  __global const float4 *uSceneMaxPointTexture, \
  __global const float4 *uSceneCorners, \
  __global const float  *uModelProj, \
  int uObjectNodeSize, \
  int uSceneNodeSize, \
  int uDepth, \
  int uLightCount, \
  float4 uGlobalAmbient, \
  float uSceneEpsilon
#define SCENE_ARGUMENTS \
  uObjectMinPointTexture, uObjectMaxPointTexture, uObjectNodeInfoTexture, uRaytraceLightSrcTexture, \
  uRaytraceMaterialTexture, uGeometryVertexTexture, uGeometryNormalTexture, uGeometryTriangTexture, \
  uSceneNodeInfoTexture, uSceneMinPointTexture, uSceneMaxPointTexture, uSceneCorners, uModelProj, uObjectNodeSize, \
  uSceneNodeSize, uDepth, uLightCount, uGlobalAmbient, uSceneEpsilon

// Everything a ray needs: the scene buffers and the values of the frame.
typedef struct
{
  __global const int4   *sceneInfo;
  __global const float4 *sceneMin;
  __global const float4 *sceneMax;
  __global const int4   *objectInfo;
  __global const float4 *objectMin;
  __global const float4 *objectMax;
  __global const float4 *vertices;
  __global const float4 *normals;
  __global const int4   *triangles;
  __global const float4 *materials;
  __global const float4 *lights;
  __global const float4 *colorImage;
  __global const float  *modelProj;
  int sceneNodes;
  int objectNodes;
  int depth;
  int lightCount;
  float3 ambient;
  float epsilon;
  int shadows;
  int reflections;
  int sizeX;
  int sizeY;
#ifdef TRACE_FULL
  __global const float4 *environmentMap;
  int environment;
  int environmentRefl;
  int occlusion;
  float radius;
  float3 up;
  uint seed;
#endif
} Scene;

// The scene part of a frame, from the arguments both kernels take.
void initScene (Scene *s, SCENE_PARAMETERS, __global const float4 *uOpenGlColorTexture, int uShadowsEnable,
                int uReflectionsEnable, int theSizeX, int theSizeY)
{
  s->sceneInfo = uSceneNodeInfoTexture;
  s->sceneMin = uSceneMinPointTexture;
  s->sceneMax = uSceneMaxPointTexture;
  s->objectInfo = uObjectNodeInfoTexture;
  s->objectMin = uObjectMinPointTexture;
  s->objectMax = uObjectMaxPointTexture;
  s->vertices = uGeometryVertexTexture;
  s->normals = uGeometryNormalTexture;
  s->triangles = uGeometryTriangTexture;
  s->materials = uRaytraceMaterialTexture;
  s->lights = uRaytraceLightSrcTexture;
  s->colorImage = uOpenGlColorTexture;
  s->modelProj = uModelProj;
  s->sceneNodes = uSceneNodeSize;
  s->objectNodes = uObjectNodeSize;
  s->depth = uDepth;
  s->lightCount = uLightCount;
  s->ambient = uGlobalAmbient.xyz;
  s->epsilon = uSceneEpsilon;
  s->shadows = uShadowsEnable;
  s->reflections = uReflectionsEnable;
  s->sizeX = theSizeX;
  s->sizeY = theSizeY;
}

#ifdef TRACE_FULL
// Thomas Wang's integer hash of the pixel and the seed, then xorshift (as the GLSL programs).
void initRandom (Scene *s, int x, int y, int theSeed)
{
  uint v = (uint) y * (uint) s->sizeX + (uint) x + (uint) theSeed;
  v = (v ^ 61u) ^ (v >> 16u);
  v *= 9u;
  v = v ^ (v >> 4u);
  v *= 0x27d4eb2du;
  v = v ^ (v >> 15u);
  s->seed = v;
}

float rnd (Scene *s)
{
  s->seed ^= (s->seed << 13u);
  s->seed ^= (s->seed >> 17u);
  s->seed ^= (s->seed << 5u);
  return (float) s->seed * (1.0f / 4294967296.0f);
}
#endif

float3 reflectRay (float3 theDir, float3 theNormal)
{
  return theDir - 2.0f * dot (theNormal, theDir) * theNormal;
}

float3 refractRay (float3 theDir, float3 theNormal, float theEta)
{
  float c = dot (theNormal, theDir);
  float k = 1.0f - theEta * theEta * (1.0f - c * c);
  if (k < 0.0f)
    return (float3) (0.0f);
  return theEta * theDir - (theEta * c + sqrt (k)) * theNormal;
}

float boxHit (float3 theOrigin, float3 theInvDir, float3 theMin, float3 theMax, float theMaxT)
{
  float3 t0 = (theMin - theOrigin) * theInvDir;
  float3 t1 = (theMax - theOrigin) * theInvDir;
  float3 aLo = fmin (t0, t1);
  float3 aHi = fmax (t0, t1);
  float aNear = fmax (fmax (aLo.x, aLo.y), aLo.z);
  float aFar  = fmin (fmin (aHi.x, aHi.y), aHi.z);
  return (aNear <= aFar && aFar >= 0.0f && aNear <= theMaxT) ? aNear : RT_MISS;
}

// Nearest hit along the ray through both levels of the hierarchy with one stack; a -1 on the
// stack marks the return from a triangle set to the top level.
float traceRay (const Scene *s, float3 theOrigin, float3 theDir, float theMaxT, bool theAnyHit,
                int4 *theTriangle, int *theVertexOffset, float2 *theUV)
{
  *theTriangle = (int4) (0);
  *theVertexOffset = 0;
  *theUV = (float2) (0.0f);
  if (s->sceneNodes == 0)
    return RT_MISS;
  float3 aSafe = select ((float3) (0.0f), (float3) (1e-9f), isless (fabs (theDir), (float3) (1e-9f)));
  float3 anInv = 1.0f / (theDir + aSafe);
  if (boxHit (theOrigin, anInv, s->sceneMin[0].xyz, s->sceneMax[0].xyz, theMaxT) == RT_MISS)
    return RT_MISS;

  float aBest = theMaxT;
  bool isFound = false;
  int aStack[STACK_SIZE];
  int aHead = 0;
  int aNode = 0;
  bool inSet = false;
  int aNodeOffset = 0;
  int aVertOffset = 0;
  int aTriOffset = 0;
  for (int anIter = 0; anIter < 20000; ++anIter)
  {
    bool toPop = false;
    if (inSet ? (aNodeOffset + aNode >= s->objectNodes) : (aNode >= s->sceneNodes))
      break;
    int4 anInfo = inSet ? s->objectInfo[aNodeOffset + aNode] : s->sceneInfo[aNode];
    if (!inSet && anInfo.x != 0)
    {
      aNodeOffset = anInfo.y;
      aVertOffset = anInfo.z;
      aTriOffset  = anInfo.w;
      inSet = true;
      aNode = 0;
      if (aHead < STACK_SIZE) { aStack[aHead] = -1; ++aHead; }
      continue;
    }
    if (anInfo.x == 0)
    {
      int aL = inSet ? aNodeOffset + anInfo.y : anInfo.y;
      int aR = inSet ? aNodeOffset + anInfo.z : anInfo.z;
      float3 aMinL = inSet ? s->objectMin[aL].xyz : s->sceneMin[aL].xyz;
      float3 aMaxL = inSet ? s->objectMax[aL].xyz : s->sceneMax[aL].xyz;
      float3 aMinR = inSet ? s->objectMin[aR].xyz : s->sceneMin[aR].xyz;
      float3 aMaxR = inSet ? s->objectMax[aR].xyz : s->sceneMax[aR].xyz;
      float aTL = boxHit (theOrigin, anInv, aMinL, aMaxL, aBest);
      float aTR = boxHit (theOrigin, anInv, aMinR, aMaxR, aBest);
      if (aTL < RT_MISS && aTR < RT_MISS)
      {
        aNode = aTL <= aTR ? anInfo.y : anInfo.z;
        if (aHead < STACK_SIZE) { aStack[aHead] = aTL <= aTR ? anInfo.z : anInfo.y; ++aHead; }
      }
      else if (aTL < RT_MISS) aNode = anInfo.y;
      else if (aTR < RT_MISS) aNode = anInfo.z;
      else toPop = true;
    }
    else
    {
      for (int t = anInfo.y; t <= anInfo.z; ++t)
      {
        int4 aTri = s->triangles[aTriOffset + t];
        float3 a = s->vertices[aVertOffset + aTri.x].xyz;
        float3 e1 = s->vertices[aVertOffset + aTri.y].xyz - a;
        float3 e2 = s->vertices[aVertOffset + aTri.z].xyz - a;
        float3 p = cross (theDir, e2);
        float aDet = dot (e1, p);
        if (fabs (aDet) < 1e-12f)
          continue;
        float anInvDet = 1.0f / aDet;
        float3 q0 = theOrigin - a;
        float u = dot (q0, p) * anInvDet;
        if (u < 0.0f || u > 1.0f)
          continue;
        float3 q = cross (q0, e1);
        float v = dot (theDir, q) * anInvDet;
        if (v < 0.0f || u + v > 1.0f)
          continue;
        float aT = dot (e2, q) * anInvDet;
        if (aT > s->epsilon && aT < aBest)
        {
          aBest = aT;
          isFound = true;
          *theTriangle = aTri;
          *theVertexOffset = aVertOffset;
          *theUV = (float2) (u, v);
        }
      }
      if (isFound && theAnyHit)
        return aBest;
      toPop = true;
    }
    if (toPop)
    {
      bool isDone = true;
      for (int k = 0; k <= STACK_SIZE; ++k)
      {
        if (aHead == 0)
          break;
        --aHead;
        int aNext = aStack[aHead];
        if (aNext == -1)
        {
          inSet = false;
          continue;
        }
        aNode = aNext;
        isDone = false;
        break;
      }
      if (isDone)
        break;
    }
  }
  return isFound ? aBest : RT_MISS;
}

bool isOccluded (const Scene *s, float3 theOrigin, float3 theDir, float theMaxT)
{
  int4 aTri; int aVO; float2 aUV;
  return traceRay (s, theOrigin, theDir, theMaxT, true, &aTri, &aVO, &aUV) < RT_MISS;
}

float4 materialRow (const Scene *s, int m, int row)
{
  return s->materials[6 * m + row];
}

// Share of a light that reaches the point.
float lightVisibility (Scene *s, float3 thePoint, float3 theDir, float theDist)
{
#ifdef TRACE_FULL
  // soft shadows: the direction tilted by a small random angle
  float3 anAxis = fabs (theDir.x) < 0.9f ? (float3) (1.0f, 0.0f, 0.0f) : (float3) (0.0f, 1.0f, 0.0f);
  float3 aT = normalize (cross (theDir, anAxis));
  float3 aB = cross (theDir, aT);
  float aSin = sqrt (rnd (s) * 0.01f);
  float aPhi = 2.0f * RT_PI * rnd (s);
  float3 aDir = normalize (theDir * sqrt (1.0f - aSin * aSin) + (aT * cos (aPhi) + aB * sin (aPhi)) * aSin);
  float aPass = 1.0f;
  float3 anOrigin = thePoint;
  float aLeft = theDist;
  for (int k = 0; k < 8; ++k)
  {
    int4 aTri; int aVO; float2 aUV;
    float t = traceRay (s, anOrigin, aDir, aLeft, false, &aTri, &aVO, &aUV);
    if (t >= RT_MISS)
      break;
    aPass *= 1.0f - materialRow (s, aTri.w, 5).x;
    if (aPass <= 0.1f)
      return 0.0f;
    anOrigin += aDir * (t + s->epsilon);
    aLeft -= t;
  }
  return aPass;
#else
  return isOccluded (s, thePoint, theDir, theDist) ? 0.0f : 1.0f;
#endif
}

#ifdef TRACE_FULL
// Texel of the environment picture, red and blue swapped back, wrapping like a repeated texture.
float3 environmentTexel (const Scene *s, int x, int y)
{
  x = ((x % ENV_WIDTH) + ENV_WIDTH) % ENV_WIDTH;
  y = ((y % ENV_HEIGHT) + ENV_HEIGHT) % ENV_HEIGHT;
  return s->environmentMap[y * ENV_WIDTH + x].zyx;
}

// The picture where the ray meets the sphere around the scene, by latitude and longitude,
// filtered bilinearly.
float3 environment (const Scene *s, float3 theOrigin, float3 theDir)
{
  float b = dot (theOrigin, theDir);
  float c = dot (theOrigin, theOrigin) - s->radius * s->radius;
  float t = -b + sqrt (fmax (b * b - c, 0.0f));
  float3 p = normalize (theOrigin + theDir * fmax (t, 0.0f) + (float3) (0.0f, 0.0f, 1e-6f));
  float u = atan2 (p.y, p.x) / (2.0f * RT_PI) + 0.5f;
  float v = asin (clamp (p.z, -1.0f, 1.0f)) / RT_PI + 0.5f;
  // v = 1 is the top row, the first in memory
  float fx = u * ENV_WIDTH - 0.5f;
  float fy = (1.0f - v) * ENV_HEIGHT - 0.5f;
  float x0 = floor (fx), y0 = floor (fy);
  float ax = fx - x0, ay = fy - y0;
  int ix = (int) x0, iy = (int) y0;
  float3 aTop = mix (environmentTexel (s, ix, iy), environmentTexel (s, ix + 1, iy), ax);
  float3 aBottom = mix (environmentTexel (s, ix, iy + 1), environmentTexel (s, ix + 1, iy + 1), ax);
  return mix (aTop, aBottom, ay);
}

// Mean visibility of 16 cosine-weighted directions around the normal; directions below the
// camera's up side count as hidden.
float occlusion (Scene *s, float3 thePoint, float3 theNormal)
{
  float3 anAxis = fabs (theNormal.x) < 0.9f ? (float3) (1.0f, 0.0f, 0.0f) : (float3) (0.0f, 1.0f, 0.0f);
  float3 aT = normalize (cross (theNormal, anAxis));
  float3 aB = cross (theNormal, aT);
  float aVisible = 0.0f;
  for (int k = 0; k < 16; ++k)
  {
    float aPhi = 2.0f * RT_PI * rnd (s);
    float r2 = rnd (s);
    float r = sqrt (r2);
    float3 aDir = normalize ((aT * cos (aPhi) + aB * sin (aPhi)) * r + theNormal * sqrt (1.0f - r2));
    if (dot (aDir, s->up) < 0.0f)
      continue;
    if (!isOccluded (s, thePoint, aDir, s->radius))
      aVisible += 1.0f;
  }
  return aVisible / 16.0f;
}
#endif

// The rasterised colour under a point, or alpha 0 when the point projects outside the image.
float4 rasterColour (const Scene *s, float3 thePoint)
{
  __global const float *m = s->modelProj;
  float4 aClip = (float4) (m[0] * thePoint.x + m[4] * thePoint.y + m[8]  * thePoint.z + m[12],
                           m[1] * thePoint.x + m[5] * thePoint.y + m[9]  * thePoint.z + m[13],
                           m[2] * thePoint.x + m[6] * thePoint.y + m[10] * thePoint.z + m[14],
                           m[3] * thePoint.x + m[7] * thePoint.y + m[11] * thePoint.z + m[15]);
  float aX = (aClip.x / aClip.w * 0.5f + 0.5f) * s->sizeX;
  float aY = (aClip.y / aClip.w * 0.5f + 0.5f) * s->sizeY;
  if (!(aX > 0.0f && aX < s->sizeX && aY > 0.0f && aY < s->sizeY))
    return (float4) (0.0f);
  return s->colorImage[(int) aY * s->sizeX + (int) aX];
}

float3 radiance (Scene *s, float3 theOrigin, float3 theDir)
{
  float3 aResult = (float3) (0.0f);
  float3 aWeight = (float3) (1.0f);
  bool isReflected = false;
  float3 anOrigin = theOrigin;
  float3 aDir = theDir;
  for (int aDepth = 0; aDepth <= 16; ++aDepth)
  {
    if (aDepth > s->depth)
      break;
    int4 aTri; int aVO; float2 aUV;
    float t = traceRay (s, anOrigin, aDir, RT_MISS, false, &aTri, &aVO, &aUV);
    if (t >= RT_MISS)
    {
#ifdef TRACE_FULL
      if (aDepth == 0)
        aResult = s->environment != 0 ? environment (s, anOrigin, aDir) : (float3) (1.0f);
      else if (isReflected)
        aResult += s->environmentRefl != 0 ? aWeight * environment (s, anOrigin, aDir) : (float3) (0.0f);
      else
        aResult += aWeight * (s->environment != 0 ? environment (s, anOrigin, aDir) : (float3) (1.0f));
#else
      if (aDepth == 0)
        aResult = (float3) (1.0f);
      else if (!isReflected)
        aResult += aWeight;
#endif
      break;
    }
    float3 aPoint = anOrigin + aDir * t;
    float3 a = s->vertices[aVO + aTri.x].xyz;
    float3 b = s->vertices[aVO + aTri.y].xyz;
    float3 c = s->vertices[aVO + aTri.z].xyz;
    float3 aGeomN = normalize (cross (b - a, c - a));
    if (dot (aGeomN, aDir) > 0.0f)
      aGeomN = -aGeomN;
    float3 aNormal = s->normals[aVO + aTri.x].xyz * (1.0f - aUV.x - aUV.y) + s->normals[aVO + aTri.y].xyz * aUV.x
                   + s->normals[aVO + aTri.z].xyz * aUV.y;
    aNormal = dot (aNormal, aNormal) < 1e-12f ? aGeomN : normalize (aNormal);
    if (dot (aNormal, aDir) > 0.0f)
      aNormal = -aNormal;

    int m = aTri.w;
    float4 anAmb  = materialRow (s, m, 0);
    float4 aDiff  = materialRow (s, m, 1);
    float4 aSpec  = materialRow (s, m, 2);
    float4 anEmis = materialRow (s, m, 3);
    float4 aRefl  = materialRow (s, m, 4);
    float4 aTran  = materialRow (s, m, 5);
    if (anAmb.w != 0.0f)
    {
      // textured surface: its colour comes from the rasterised picture
      float4 aRaster = rasterColour (s, aPoint);
      if (aRaster.w != 0.0f)
      {
        anAmb.xyz = aRaster.xyz;
        aDiff.xyz = aRaster.xyz * 0.25f;
      }
    }

    float3 aShadowOrigin = aPoint + aGeomN * s->epsilon;
    float3 aDirect = (float3) (0.0f);
    for (int l = 0; l < s->lightCount && l < 64; ++l)
    {
      float4 aPower = s->lights[2 * l];
      float4 aPos = s->lights[2 * l + 1];
      float3 aL;
      float aDist = RT_MISS;
      if (aPower.w != 0.0f)
      {
        aL = aPos.xyz - aPoint;
        aDist = length (aL);
        aL /= fmax (aDist, 1e-12f);
      }
      else
      {
        aL = normalize (aPos.xyz);
      }
      float aCos = dot (aNormal, aL);
      if (aCos <= 0.0f)
        continue;
      float aVis = s->shadows != 0 ? lightVisibility (s, aShadowOrigin, aL, aDist) : 1.0f;
      float aSpecular = pow (fmax (dot (reflectRay (-aL, aNormal), -aDir), 0.0f), fmax (aSpec.w * 128.0f, 1.0f));
      aDirect += aVis * aPower.xyz * (aDiff.xyz * aCos + aSpec.xyz * aSpecular);
    }

    float3 anAmbient;
#ifdef TRACE_FULL
    if (s->occlusion != 0)
      anAmbient = s->ambient * 1.2f * anAmb.xyz * aTran.x * occlusion (s, aShadowOrigin, aNormal);
    else
#endif
      anAmbient = aWeight * s->ambient * anAmb.xyz * aTran.x * fmax (fabs (dot (aDir, aNormal)), 0.5f);
    aResult += aWeight * (aDirect * aTran.x + anEmis.xyz) + anAmbient;

    if (aTran.y > 0.0f)
    {
      aWeight *= aTran.y;
      float3 aRefracted = refractRay (aDir, aNormal, aTran.z);
      aDir = dot (aRefracted, aRefracted) > 0.0f ? aRefracted : reflectRay (aDir, aNormal);
      anOrigin = aPoint - aGeomN * s->epsilon;
    }
    else
    {
      aWeight = s->reflections != 0 ? aWeight * aRefl.xyz : (float3) (0.0f);
      aDir = reflectRay (aDir, aNormal);
      anOrigin = aShadowOrigin;
      isReflected = true;
    }
    if (aWeight.x <= 0.1f && aWeight.y <= 0.1f && aWeight.z <= 0.1f)
      break;
  }
  return aResult;
}

// The primary ray through a point of the frame (0..1 on both axes) from the eight corner
// vectors: origins left-bottom, right-bottom, left-top, right-top, then the directions.
void primaryRay (__global const float4 *theCorners, float2 p, float3 *theOrigin, float3 *theDir)
{
  *theOrigin = mix (mix (theCorners[0].xyz, theCorners[1].xyz, p.x), mix (theCorners[2].xyz, theCorners[3].xyz, p.x), p.y);
  *theDir = normalize (mix (mix (theCorners[4].xyz, theCorners[5].xyz, p.x), mix (theCorners[6].xyz, theCorners[7].xyz, p.x), p.y));
}
