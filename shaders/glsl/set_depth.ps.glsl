// The depth of "Depth" into the bound depth target; pixels holding nothing are left alone.
//@image Depth 2D 0
in vec2 ko_uv;
layout(location = 0) out vec4 ko_Target0;
void main() {
  float d = texelFetch(Depth, ivec2(gl_FragCoord.xy), 0).r;
  if (d <= 0.0) discard;
  gl_FragDepth = d;
  ko_Target0 = vec4(0.0);
}
