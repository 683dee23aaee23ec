#version 140
// Shows the running picture of the progressive passes.
uniform sampler2D uFSAAInputTexture;
out vec4 outColor;

void main()
{
  outColor = texelFetch(uFSAAInputTexture, ivec2(gl_FragCoord.xy), 0);
}
