// A picture's quad from the vertex index alone (a strip of four): VideoRect holds its corners
// in clip units, the picture's top row at the rectangle's top.
//@block Video
out vec2 ko_uv;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
  ko_uv = vec2(corner.x, 1.0 - corner.y);
  gl_Position = ko_clip(vec4(mix(VideoRect.xy, VideoRect.zw, corner), 0.0, 1.0));
}
