// With PROBE_COLOR: Color[0]; with PROBE_IMAGE: the image at the pixel's texture coordinate;
// otherwise what the vertex stage passed on.
in vec2 ko_uv;
in vec4 ko_color;
layout(location = 0) out vec4 ko_Target0;
void main() {
#if defined(PROBE_COLOR)
  ko_Target0 = Color[0];
#elif defined(PROBE_IMAGE)
  ko_Target0 = texture(Img, ko_uv);
#else
  ko_Target0 = ko_color;
#endif
}
