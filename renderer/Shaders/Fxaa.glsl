// Fast approximate anti-aliasing of the one-pass picture.
uniform sampler2D uFSAAInputTexture;

#define FXAA_SPAN_MAX 8.0
#define FXAA_REDUCE_MUL (1.0 / 8.0)
#define FXAA_REDUCE_MIN (1.0 / 128.0)

vec4 fxaa(vec2 fragCoord, vec2 size)
{
  vec2 texel = 1.0 / size;
  vec2 uv = fragCoord * texel;
  vec3 luma = vec3(0.299, 0.587, 0.114);
  float lumaNW = dot(TEX2D(uFSAAInputTexture, uv + vec2(-1.0, -1.0) * texel).rgb, luma);
  float lumaNE = dot(TEX2D(uFSAAInputTexture, uv + vec2( 1.0, -1.0) * texel).rgb, luma);
  float lumaSW = dot(TEX2D(uFSAAInputTexture, uv + vec2(-1.0,  1.0) * texel).rgb, luma);
  float lumaSE = dot(TEX2D(uFSAAInputTexture, uv + vec2( 1.0,  1.0) * texel).rgb, luma);
  vec4 centre = TEX2D(uFSAAInputTexture, uv);
  float lumaM = dot(centre.rgb, luma);
  float lumaMin = min(lumaM, min(min(lumaNW, lumaNE), min(lumaSW, lumaSE)));
  float lumaMax = max(lumaM, max(max(lumaNW, lumaNE), max(lumaSW, lumaSE)));

  vec2 dir = vec2(-((lumaNW + lumaNE) - (lumaSW + lumaSE)), (lumaNW + lumaSW) - (lumaNE + lumaSE));
  float reduce = max((lumaNW + lumaNE + lumaSW + lumaSE) * (0.25 * FXAA_REDUCE_MUL), FXAA_REDUCE_MIN);
  float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
  dir = clamp(dir * scale, vec2(-FXAA_SPAN_MAX), vec2(FXAA_SPAN_MAX)) * texel;

  vec3 a = 0.5 * (TEX2D(uFSAAInputTexture, uv + dir * (1.0 / 3.0 - 0.5)).rgb
                + TEX2D(uFSAAInputTexture, uv + dir * (2.0 / 3.0 - 0.5)).rgb);
  vec3 b = a * 0.5 + 0.25 * (TEX2D(uFSAAInputTexture, uv - dir * 0.5).rgb
                           + TEX2D(uFSAAInputTexture, uv + dir * 0.5).rgb);
  float lumaB = dot(b, luma);
  return (lumaB < lumaMin || lumaB > lumaMax) ? vec4(a, centre.a) : vec4(b, centre.a);
}
