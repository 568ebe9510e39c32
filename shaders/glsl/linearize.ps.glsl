// The frame's reversed depth as the view-space distance of each pixel: KO_MS reads the
// multisampled depth's first sample at the same size, else the single-sample depth; KO_PERSP
// inverts a perspective projection, else an orthographic one. Pixels without geometry lie at
// the view range.
//@block Camera
//@block View
//@image Depth 2D 1
//@image DepthMS 2DMS 1
in vec2 ko_uv;
layout(location = 0) out vec4 ko_Target0;
void main() {
#if KO_MS
  float d = texelFetch(DepthMS, ivec2(gl_FragCoord.xy), 0).r;
#else
  float d = texture(Depth, ko_uv).r;
#endif
  float range = Viewport[0].y;
#if KO_PERSP
  float z = d <= 0.0 ? range : ProjMatrix[2][3] / (d - ProjMatrix[2][2]);
#else
  float z = d <= 0.0 ? range : (d - ProjMatrix[2][3]) / ProjMatrix[2][2];
#endif
  ko_Target0 = vec4(min(z, range), 0.0, 0.0, 1.0);
}
