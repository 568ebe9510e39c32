// A triangle over the whole target from three vertices without inputs: for checks that draw
// without vertex buffers. Blocks and images come from the recipe alone; with PROBE_VERTEX_COLOR
// the vertex stage passes Color[0] on.
out vec2 ko_uv;
out vec4 ko_color;
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID >> 1) * 4 - 1));
  ko_uv = vec2(p.x, -p.y) * 0.5 + 0.5;
#ifdef PROBE_VERTEX_COLOR
  ko_color = Color[0];
#else
  ko_color = vec4(0.0);
#endif
  gl_Position = ko_clip(vec4(p, 0.0, 1.0));
}
