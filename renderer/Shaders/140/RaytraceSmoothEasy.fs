#version 140
#define TEX2D texture
uniform int uSizeX;
uniform int uSizeY;
out vec4 outColor;
#include "../Fxaa.glsl"

void main()
{
  vec2 p = gl_FragCoord.xy;
  // the border has no neighbours to blend with
  if (p.x <= 1.0 || p.y <= 1.0 || p.x >= float(uSizeX) - 1.0 || p.y >= float(uSizeY) - 1.0)
    outColor = texelFetch(uFSAAInputTexture, ivec2(p), 0);
  else
    outColor = fxaa(p, vec2(float(uSizeX), float(uSizeY)));
}
