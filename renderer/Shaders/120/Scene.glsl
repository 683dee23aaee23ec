// Scene access of the GLSL 1.20 build: the packed arrays in 8-bit 3D textures holding
// decimal digits (two per byte), fetched without filtering.
#define FRAG_COLOR gl_FragColor
#define TEX2D texture2D

uniform int uSizeX;
uniform int uSizeY;

uniform sampler3D uSceneNodeInfoTexture;
uniform sampler3D uObjectNodeInfoTexture;
uniform sampler3D uGeometryVertexTexture;
uniform sampler3D uGeometryTriangTexture;
uniform sampler2D uRaytraceMaterialTexture;
uniform sampler3D uRaytraceLightSrcTexture;
uniform int uSceneNodeInfoSize;
uniform int uObjectNodeInfoSize;
uniform int uVertexNormalSize;
uniform int uTrianglesSize;
uniform int uMaterialsSize;
uniform int uLightSize;

vec4 texel3 (sampler3D theTex, int theSide, float theSlices, int theIndex, int theSlice)
{
  int y = theIndex / theSide;
  int x = theIndex - y * theSide;
  float s = float (theSide);
  return texture3D (theTex, vec3 ((float (x) + 0.5) / s, (float (y) + 0.5) / s, (float (theSlice) + 0.5) / theSlices));
}

vec4 digitBytes (vec4 theTexel) { return floor (theTexel * 255.0 + 0.5); }

ivec4 unpackInt4 (sampler3D theTex, int theSide, float theSlices, int theIndex, int theSlice)
{
  vec4 h = digitBytes (texel3 (theTex, theSide, theSlices, theIndex, theSlice));
  vec4 m = digitBytes (texel3 (theTex, theSide, theSlices, theIndex, theSlice + 1));
  vec4 l = digitBytes (texel3 (theTex, theSide, theSlices, theIndex, theSlice + 2));
  return ivec4 (h * 10000.0 + m * 100.0 + l + 0.5);
}

float unpackFloat (vec4 theTexel)
{
  vec4 b = digitBytes (theTexel);
  float e = b.a;
  float aSign = 1.0;
  if (e > 9.0)
  {
    e -= 10.0;
    aSign = -1.0;
  }
  float aDiv = 1.0;
  for (int k = 0; k < 6; ++k)
  {
    if (float (k) < 6.0 - e)
      aDiv *= 10.0;
  }
  return aSign * (b.r * 10000.0 + b.g * 100.0 + b.b) / aDiv;
}

vec3 unpackVec3 (sampler3D theTex, int theSide, float theSlices, int theIndex, int theSlice)
{
  return vec3 (unpackFloat (texel3 (theTex, theSide, theSlices, theIndex, theSlice)),
               unpackFloat (texel3 (theTex, theSide, theSlices, theIndex, theSlice + 1)),
               unpackFloat (texel3 (theTex, theSide, theSlices, theIndex, theSlice + 2)));
}

ivec4 sceneNodeInfo (int i)  { return unpackInt4 (uSceneNodeInfoTexture, uSceneNodeInfoSize, 9.0, i, 0); }
vec3  sceneMin (int i)       { return unpackVec3 (uSceneNodeInfoTexture, uSceneNodeInfoSize, 9.0, i, 3); }
vec3  sceneMax (int i)       { return unpackVec3 (uSceneNodeInfoTexture, uSceneNodeInfoSize, 9.0, i, 6); }
ivec4 objectNodeInfo (int i) { return unpackInt4 (uObjectNodeInfoTexture, uObjectNodeInfoSize, 9.0, i, 0); }
vec3  objectMin (int i)      { return unpackVec3 (uObjectNodeInfoTexture, uObjectNodeInfoSize, 9.0, i, 3); }
vec3  objectMax (int i)      { return unpackVec3 (uObjectNodeInfoTexture, uObjectNodeInfoSize, 9.0, i, 6); }
vec3  vertexAt (int i)       { return unpackVec3 (uGeometryVertexTexture, uVertexNormalSize, 6.0, i, 0); }
vec3  normalAt (int i)       { return unpackVec3 (uGeometryVertexTexture, uVertexNormalSize, 6.0, i, 3); }
ivec4 triangleAt (int i)     { return unpackInt4 (uGeometryTriangTexture, uTrianglesSize, 3.0, i, 0); }

vec4 materialRow (int m, int row)
{
  int i = 6 * m + row;
  int y = i / uMaterialsSize;
  int x = i - y * uMaterialsSize;
  float s = float (uMaterialsSize);
  return texture2D (uRaytraceMaterialTexture, vec2 ((float (x) + 0.5) / s, (float (y) + 0.5) / s));
}

vec4 lightRow (int l, int row)
{
  if (row == 0)
    return texel3 (uRaytraceLightSrcTexture, uLightSize, 4.0, l, 0);
  return vec4 (unpackVec3 (uRaytraceLightSrcTexture, uLightSize, 4.0, l, 1), 0.0);
}

// Sine-based hash of the pixel coordinates and the seed.
float aSeed;
void initRandom (int theSeed)
{
  aSeed = fract (sin (dot (gl_FragCoord.xy, vec2 (12.9898, 78.233)) + float (theSeed) * 0.0001) * 43758.5453);
}
float rnd()
{
  aSeed = fract (sin (aSeed * 91.3458 + 47.453) * 43758.5453);
  return aSeed;
}
