// A triangle over the whole target from three vertices without inputs: for checks that draw
// without vertex buffers. Blocks and images come from the recipe alone.
out vec2 ko_uv;
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID >> 1) * 4 - 1));
  ko_uv = vec2(p.x, -p.y) * 0.5 + 0.5;
  gl_Position = ko_clip(vec4(p, 0.0, 1.0));
}
