// Quads over the view: positions are the view's -1..1 already.
layout(location = 0) in vec2 ko_Position;
layout(location = 4) in vec2 ko_Tex;
out vec2 ko_uv;
void main() {
  ko_uv = ko_Tex;
  gl_Position = ko_clip(vec4(ko_Position, 0.0, 1.0));
}
