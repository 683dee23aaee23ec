// Shows the running picture of the progressive passes.
uniform sampler2D uFSAAInputTexture;
uniform int uSizeX;
uniform int uSizeY;

void main()
{
  gl_FragColor = texture2D(uFSAAInputTexture, gl_FragCoord.xy / vec2(float(uSizeX), float(uSizeY)));
}
