// Scene access of the GLSL 1.40 build: the packed arrays as texture buffers.
#define FRAG_COLOR outColor
#define TEX2D texture
out vec4 outColor;

uniform int uSizeX;
uniform int uSizeY;

uniform usamplerBuffer uSceneNodeInfoTexture;
uniform samplerBuffer  uSceneMinPointTexture;
uniform samplerBuffer  uSceneMaxPointTexture;
uniform usamplerBuffer uObjectNodeInfoTexture;
uniform samplerBuffer  uObjectMinPointTexture;
uniform samplerBuffer  uObjectMaxPointTexture;
uniform samplerBuffer  uGeometryVertexTexture;
uniform samplerBuffer  uGeometryNormalTexture;
uniform usamplerBuffer uGeometryTriangTexture;
uniform samplerBuffer  uRaytraceMaterialTexture;
uniform samplerBuffer  uRaytraceLightSrcTexture;

ivec4 sceneNodeInfo (int i)  { return ivec4 (texelFetch (uSceneNodeInfoTexture, i)); }
vec3  sceneMin (int i)       { return texelFetch (uSceneMinPointTexture, i).xyz; }
vec3  sceneMax (int i)       { return texelFetch (uSceneMaxPointTexture, i).xyz; }
ivec4 objectNodeInfo (int i) { return ivec4 (texelFetch (uObjectNodeInfoTexture, i)); }
vec3  objectMin (int i)      { return texelFetch (uObjectMinPointTexture, i).xyz; }
vec3  objectMax (int i)      { return texelFetch (uObjectMaxPointTexture, i).xyz; }
vec3  vertexAt (int i)       { return texelFetch (uGeometryVertexTexture, i).xyz; }
vec3  normalAt (int i)       { return texelFetch (uGeometryNormalTexture, i).xyz; }
ivec4 triangleAt (int i)     { return ivec4 (texelFetch (uGeometryTriangTexture, i)); }
vec4  materialRow (int m, int row) { return texelFetch (uRaytraceMaterialTexture, 6 * m + row); }
vec4  lightRow (int l, int row)    { return texelFetch (uRaytraceLightSrcTexture, 2 * l + row); }

// Thomas Wang's integer hash of the pixel and the seed, then xorshift.
uint aSeed;
void initRandom (int theSeed)
{
  uint v = uint (gl_FragCoord.y) * uint (uSizeX) + uint (gl_FragCoord.x) + uint (theSeed);
  v = (v ^ 61u) ^ (v >> 16u);
  v *= 9u;
  v = v ^ (v >> 4u);
  v *= 0x27d4eb2du;
  v = v ^ (v >> 15u);
  aSeed = v;
}
float rnd()
{
  aSeed ^= (aSeed << 13u);
  aSeed ^= (aSeed >> 17u);
  aSeed ^= (aSeed << 5u);
  return float (aSeed) * (1.0 / 4294967296.0);
}
