#define TEX2D texture2D
uniform int uSizeX;
uniform int uSizeY;
#include "../Fxaa.glsl"

void main()
{
  vec4 c = fxaa(gl_FragCoord.xy, vec2(float(uSizeX), float(uSizeY)));
  gl_FragColor = vec4(c.rgb, 0.0);
}
