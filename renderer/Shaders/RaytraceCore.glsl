// Ray tracing shared by both builds. TRACE_FULL selects the progressive tracer (random
// sub-pixel rays, soft shadows, environment, ambient occlusion, blending of passes);
// without it the one-pass Easy tracer runs.

uniform vec3 uOriginLT;
uniform vec3 uOriginLB;
uniform vec3 uOriginRT;
uniform vec3 uOriginRB;
uniform vec3 uDirectLT;
uniform vec3 uDirectLB;
uniform vec3 uDirectRT;
uniform vec3 uDirectRB;
uniform int uDepth;
uniform int uLightCount;
uniform vec3 uGlobalAmbient;
uniform int uShadowsEnable;
uniform int uReflectionsEnable;
uniform float uSceneEpsilon;
uniform mat4 uModelProj;
uniform int uSceneNodeCount;
uniform sampler2D uOpenGlColorTexture;

#ifdef TRACE_FULL
uniform int uEnvironmentEnable;
uniform int uEnvironmentReflEnable;
uniform int uAmbientOcclusion;
uniform int uImperfect;
uniform float uSceneRadius;
uniform int uRandomSeed;
uniform int uCurFrame;
uniform sampler2D uFSAAInputTexture;
uniform sampler2D uEnvironmentMapTexture;
#endif

#define MAXFLOAT 1e30
#define STACK_SIZE 32
#define PI 3.14159265

float boxHit (vec3 theOrigin, vec3 theInvDir, vec3 theMin, vec3 theMax, float theMaxT)
{
  vec3 t0 = (theMin - theOrigin) * theInvDir;
  vec3 t1 = (theMax - theOrigin) * theInvDir;
  vec3 aLo = min (t0, t1);
  vec3 aHi = max (t0, t1);
  float aNear = max (max (aLo.x, aLo.y), aLo.z);
  float aFar  = min (min (aHi.x, aHi.y), aHi.z);
  return (aNear <= aFar && aFar >= 0.0 && aNear <= theMaxT) ? aNear : MAXFLOAT;
}

// Of an inner node's children, entered by the ray at theTL and theTR, the one to visit now (x)
// and the one to keep on the stack (y); -1 for a child the ray misses or, in x, for both.
ivec2 childOrder (ivec4 theInfo, float theTL, float theTR)
{
  bool isLeftFirst = theTL <= theTR;
  bool isBoth = theTL < MAXFLOAT && theTR < MAXFLOAT;
  return ivec2 (theTL < MAXFLOAT || theTR < MAXFLOAT ? (isLeftFirst ? theInfo.y : theInfo.z) : -1,
                isBoth ? (isLeftFirst ? theInfo.z : theInfo.y) : -1);
}

// Nearest hit along the ray through both levels of the hierarchy with one stack. Each round
// walks the top level until the ray enters a triangle set, then the set's nodes until it
// reaches a leaf, then tests that leaf's triangles. Neighbouring pixels run these steps
// together, so each inner loop reads only its own level's arrays and pixels mostly take the
// same kind of step. The entries of a set lie on the stack above the head it was entered at.
float traceRay (vec3 theOrigin, vec3 theDir, float theMaxT, bool theAnyHit,
                out ivec4 theTriangle, out int theVertexOffset, out vec2 theUV)
{
  theTriangle = ivec4 (0);
  theVertexOffset = 0;
  theUV = vec2 (0.0);
  if (uSceneNodeCount == 0)
    return MAXFLOAT;
  vec3 aSafe = vec3 (lessThan (abs (theDir), vec3 (1e-9))) * 1e-9;
  vec3 anInv = 1.0 / (theDir + aSafe);
  if (boxHit (theOrigin, anInv, sceneMin (0), sceneMax (0), theMaxT) == MAXFLOAT)
    return MAXFLOAT;

  float aBest = theMaxT;
  bool isFound = false;
  int aStack[STACK_SIZE];
  int aHead = 0;
  int aNode = 0;
  bool inSet = false;
  bool isDone = false;
  int aSetBase = 0;
  int aNodeOffset = 0;
  int aVertOffset = 0;
  int aTriOffset = 0;
  for (int anIter = 0; anIter < 4096; ++anIter)
  {
    // top level, until the ray enters a triangle set or the end
    for (int aStep = 0; aStep < 4096; ++aStep)
    {
      if (inSet || isDone)
        break;
      ivec4 anInfo = sceneNodeInfo (aNode);
      bool toPop = false;
      if (anInfo.x == 0)
      {
        float aTL = boxHit (theOrigin, anInv, sceneMin (anInfo.y), sceneMax (anInfo.y), aBest);
        float aTR = boxHit (theOrigin, anInv, sceneMin (anInfo.z), sceneMax (anInfo.z), aBest);
        ivec2 aNext = childOrder (anInfo, aTL, aTR);
        if (aNext.y >= 0 && aHead < STACK_SIZE)
        {
          aStack[aHead] = aNext.y;
          ++aHead;
        }
        aNode = aNext.x;
        toPop = aNext.x < 0;
      }
      else
      {
        aNodeOffset = anInfo.y;
        aVertOffset = anInfo.z;
        aTriOffset  = anInfo.w;
        inSet = true;
        aSetBase = aHead;
        aNode = 0;
      }
      if (toPop)
      {
        if (aHead == 0)
          isDone = true;
        else
        {
          --aHead;
          aNode = aStack[aHead];
        }
      }
    }
    // the set's nodes, until a leaf of triangles or the set's end
    int aTriNext = 0;
    int aTriLast = -1;
    for (int aStep = 0; aStep < 4096; ++aStep)
    {
      if (!inSet)
        break;
      ivec4 anInfo = objectNodeInfo (aNodeOffset + aNode);
      bool toPop = true;
      if (anInfo.x == 0)
      {
        float aTL = boxHit (theOrigin, anInv, objectMin (aNodeOffset + anInfo.y), objectMax (aNodeOffset + anInfo.y), aBest);
        float aTR = boxHit (theOrigin, anInv, objectMin (aNodeOffset + anInfo.z), objectMax (aNodeOffset + anInfo.z), aBest);
        ivec2 aNext = childOrder (anInfo, aTL, aTR);
        if (aNext.y >= 0 && aHead < STACK_SIZE)
        {
          aStack[aHead] = aNext.y;
          ++aHead;
        }
        aNode = aNext.x;
        toPop = aNext.x < 0;
      }
      else
      {
        aTriNext = anInfo.y;
        aTriLast = anInfo.z;
      }
      if (toPop)
      {
        if (aHead == aSetBase)
          inSet = false;
        if (aHead == 0)
          isDone = true;
        else
        {
          --aHead;
          aNode = aStack[aHead];
        }
      }
      if (aTriNext <= aTriLast)
        break;
    }
    // the triangles of the leaf reached
    for (int t = aTriNext; t <= aTriLast; ++t)
    {
      ivec4 aTri = triangleAt (aTriOffset + t);
      vec3 a = vertexAt (aVertOffset + aTri.x);
      vec3 e1 = vertexAt (aVertOffset + aTri.y) - a;
      vec3 e2 = vertexAt (aVertOffset + aTri.z) - a;
      vec3 p = cross (theDir, e2);
      float aDet = dot (e1, p);
      float anInvDet = 1.0 / (abs (aDet) < 1e-12 ? 1.0 : aDet);
      vec3 s = theOrigin - a;
      float u = dot (s, p) * anInvDet;
      vec3 q = cross (s, e1);
      float v = dot (theDir, q) * anInvDet;
      float aT = dot (e2, q) * anInvDet;
      if (abs (aDet) >= 1e-12 && u >= 0.0 && u <= 1.0 && v >= 0.0 && u + v <= 1.0
       && aT > uSceneEpsilon && aT < aBest)
      {
        aBest = aT;
        isFound = true;
        theTriangle = aTri;
        theVertexOffset = aVertOffset;
        theUV = vec2 (u, v);
      }
    }
    if (isDone || (isFound && theAnyHit))
      break;
  }
  return isFound ? aBest : MAXFLOAT;
}

bool isOccluded (vec3 theOrigin, vec3 theDir, float theMaxT)
{
  ivec4 aTri; int aVO; vec2 aUV;
  return traceRay (theOrigin, theDir, theMaxT, true, aTri, aVO, aUV) < MAXFLOAT;
}

// Share of a light that reaches the point.
float lightVisibility (vec3 thePoint, vec3 theDir, float theDist)
{
#ifdef TRACE_FULL
  // soft shadows: the direction tilted by a small random angle
  vec3 anAxis = abs (theDir.x) < 0.9 ? vec3 (1.0, 0.0, 0.0) : vec3 (0.0, 1.0, 0.0);
  vec3 aT = normalize (cross (theDir, anAxis));
  vec3 aB = cross (theDir, aT);
  float aSin = sqrt (rnd() * 0.01);
  float aPhi = 2.0 * PI * rnd();
  vec3 aDir = normalize (theDir * sqrt (1.0 - aSin * aSin) + (aT * cos (aPhi) + aB * sin (aPhi)) * aSin);
  float aPass = 1.0;
  vec3 anOrigin = thePoint;
  float aLeft = theDist;
  for (int k = 0; k < 8; ++k)
  {
    ivec4 aTri; int aVO; vec2 aUV;
    float t = traceRay (anOrigin, aDir, aLeft, false, aTri, aVO, aUV);
    if (t >= MAXFLOAT)
      break;
    aPass *= 1.0 - materialRow (aTri.w, 5).x;
    if (aPass <= 0.1)
      return 0.0;
    anOrigin += aDir * (t + uSceneEpsilon);
    aLeft -= t;
  }
  return aPass;
#else
  return isOccluded (thePoint, theDir, theDist) ? 0.0 : 1.0;
#endif
}

#ifdef TRACE_FULL
vec3 environment (vec3 theOrigin, vec3 theDir)
{
  float b = dot (theOrigin, theDir);
  float c = dot (theOrigin, theOrigin) - uSceneRadius * uSceneRadius;
  float t = -b + sqrt (max (b * b - c, 0.0));
  vec3 p = normalize (theOrigin + theDir * max (t, 0.0) + vec3 (0.0, 0.0, 1e-6));
  vec2 aTex = vec2 (atan (p.y, p.x) / (2.0 * PI) + 0.5, asin (clamp (p.z, -1.0, 1.0)) / PI + 0.5);
  return TEX2D (uEnvironmentMapTexture, aTex).rgb;
}

// Mean visibility of 16 cosine-weighted directions around the normal.
float occlusion (vec3 thePoint, vec3 theNormal)
{
  vec3 anUp = normalize (uDirectLT - uDirectLB);
  vec3 anAxis = abs (theNormal.x) < 0.9 ? vec3 (1.0, 0.0, 0.0) : vec3 (0.0, 1.0, 0.0);
  vec3 aT = normalize (cross (theNormal, anAxis));
  vec3 aB = cross (theNormal, aT);
  float aVisible = 0.0;
  for (int k = 0; k < 16; ++k)
  {
    float aPhi = 2.0 * PI * rnd();
    float r2 = rnd();
    float r = sqrt (r2);
    vec3 aDir = normalize ((aT * cos (aPhi) + aB * sin (aPhi)) * r + theNormal * sqrt (1.0 - r2));
    if (dot (aDir, anUp) < 0.0)
      continue;
    if (!isOccluded (thePoint, aDir, uSceneRadius))
      aVisible += 1.0;
  }
  return aVisible / 16.0;
}
#endif

vec3 radiance (vec3 theOrigin, vec3 theDir)
{
  vec3 aResult = vec3 (0.0);
  vec3 aWeight = vec3 (1.0);
  bool isReflected = false;
  vec3 anOrigin = theOrigin;
  vec3 aDir = theDir;
  for (int aDepth = 0; aDepth <= 16; ++aDepth)
  {
    if (aDepth > uDepth)
      break;
    ivec4 aTri; int aVO; vec2 aUV;
    float t = traceRay (anOrigin, aDir, MAXFLOAT, false, aTri, aVO, aUV);
    if (t >= MAXFLOAT)
    {
#ifdef TRACE_FULL
      if (aDepth == 0)
        aResult = uEnvironmentEnable != 0 ? environment (anOrigin, aDir) : vec3 (1.0);
      else if (isReflected)
        aResult += uEnvironmentReflEnable != 0 ? aWeight * environment (anOrigin, aDir) : vec3 (0.0);
      else
        aResult += aWeight * (uEnvironmentEnable != 0 ? environment (anOrigin, aDir) : vec3 (1.0));
#else
      if (aDepth == 0)
        aResult = vec3 (1.0);
      else if (!isReflected)
        aResult += aWeight;
#endif
      break;
    }
    vec3 aPoint = anOrigin + aDir * t;
    vec3 a = vertexAt (aVO + aTri.x);
    vec3 b = vertexAt (aVO + aTri.y);
    vec3 c = vertexAt (aVO + aTri.z);
    vec3 aGeomN = normalize (cross (b - a, c - a));
    if (dot (aGeomN, aDir) > 0.0)
      aGeomN = -aGeomN;
    vec3 aNormal = normalAt (aVO + aTri.x) * (1.0 - aUV.x - aUV.y) + normalAt (aVO + aTri.y) * aUV.x
                 + normalAt (aVO + aTri.z) * aUV.y;
    aNormal = dot (aNormal, aNormal) < 1e-12 ? aGeomN : normalize (aNormal);
    if (dot (aNormal, aDir) > 0.0)
      aNormal = -aNormal;

    int m = aTri.w;
    vec4 anAmb  = materialRow (m, 0);
    vec4 aDiff  = materialRow (m, 1);
    vec4 aSpec  = materialRow (m, 2);
    vec4 anEmis = materialRow (m, 3);
    vec4 aRefl  = materialRow (m, 4);
    vec4 aTran  = materialRow (m, 5);
    if (anAmb.w != 0.0)
    {
      // textured surface: its colour comes from the rasterised picture
      vec4 aClip = uModelProj * vec4 (aPoint, 1.0);
      vec2 aTex = aClip.xy / aClip.w * 0.5 + 0.5;
      if (aTex.x >= 0.0 && aTex.x <= 1.0 && aTex.y >= 0.0 && aTex.y <= 1.0)
      {
        vec4 aRaster = TEX2D (uOpenGlColorTexture, aTex);
        if (aRaster.a != 0.0)
        {
          anAmb.rgb = aRaster.rgb;
          aDiff.rgb = aRaster.rgb * 0.25;
        }
      }
    }

    vec3 aShadowOrigin = aPoint + aGeomN * uSceneEpsilon;
    vec3 aDirect = vec3 (0.0);
    for (int l = 0; l < 64; ++l)
    {
      if (l >= uLightCount)
        break;
      vec4 aPower = lightRow (l, 0);
      vec4 aPos = lightRow (l, 1);
      vec3 aL;
      float aDist = MAXFLOAT;
      if (aPower.w != 0.0)
      {
        aL = aPos.xyz - aPoint;
        aDist = length (aL);
        aL /= max (aDist, 1e-12);
      }
      else
      {
        aL = normalize (aPos.xyz);
      }
      float aCos = dot (aNormal, aL);
      if (aCos <= 0.0)
        continue;
      float aVis = uShadowsEnable != 0 ? lightVisibility (aShadowOrigin, aL, aDist) : 1.0;
      float aSpecular = pow (max (dot (reflect (-aL, aNormal), -aDir), 0.0), max (aSpec.w * 128.0, 1.0));
      aDirect += aVis * aPower.rgb * (aDiff.rgb * aCos + aSpec.rgb * aSpecular);
    }

    vec3 anAmbient;
#ifdef TRACE_FULL
    if (uAmbientOcclusion != 0)
      anAmbient = uGlobalAmbient * 1.2 * anAmb.rgb * aTran.x * occlusion (aShadowOrigin, aNormal);
    else
#endif
      anAmbient = aWeight * uGlobalAmbient * anAmb.rgb * aTran.x * max (abs (dot (aDir, aNormal)), 0.5);
    aResult += aWeight * (aDirect * aTran.x + anEmis.rgb) + anAmbient;

    if (aTran.y > 0.0)
    {
      aWeight *= aTran.y;
      vec3 aRefracted = refract (aDir, aNormal, aTran.z);
      aDir = dot (aRefracted, aRefracted) > 0.0 ? aRefracted : reflect (aDir, aNormal);
      anOrigin = aPoint - aGeomN * uSceneEpsilon;
    }
    else
    {
      aWeight = uReflectionsEnable != 0 ? aWeight * aRefl.rgb : vec3 (0.0);
      aDir = reflect (aDir, aNormal);
      anOrigin = aShadowOrigin;
      isReflected = true;
    }
    if (all (lessThanEqual (aWeight, vec3 (0.1))))
      break;
  }
  return aResult;
}

void main()
{
  vec2 aPixel = gl_FragCoord.xy;
  vec2 aSize = vec2 (float (uSizeX), float (uSizeY));
#ifdef TRACE_FULL
  initRandom (uRandomSeed);
  aPixel += vec2 (rnd(), rnd()) - 0.5;
#endif
  vec2 p = aPixel / aSize;
  vec3 anOrigin = mix (mix (uOriginLB, uOriginRB, p.x), mix (uOriginLT, uOriginRT, p.x), p.y);
  vec3 aDir = normalize (mix (mix (uDirectLB, uDirectRB, p.x), mix (uDirectLT, uDirectRT, p.x), p.y));
  vec4 aColor = vec4 (radiance (anOrigin, aDir), 1.0);
#ifdef TRACE_FULL
  if (uCurFrame == 1)
  {
    if (uImperfect != 0)
      aColor.rgb = mix (aColor.rgb, vec3 (rnd()), 0.5);
  }
  else
  {
    vec4 aPrevious = TEX2D (uFSAAInputTexture, gl_FragCoord.xy / aSize);
    aColor = mix (aPrevious, aColor, 1.0 / float (uCurFrame + 1));
  }
#endif
  FRAG_COLOR = aColor;
}
