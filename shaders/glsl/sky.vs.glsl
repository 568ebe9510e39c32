// The sky and cloud domes: a unit ball scaled and placed at the camera. Its own position is the
// direction from the eye in world axes; nothing of it lies beyond the far plane.
//@block Camera
//@block ObjMatrix
layout(location = 0) in vec3 ko_Position;
out vec3 ko_dir;
void main() {
  ko_dir = ko_Position;
  vec3 view = vec4(ko_Position, 1.0) * ViewMatrix[0];
  vec4 p = vec4(view, 1.0) * ProjMatrix;
  p.z = max(p.z, 0.0);
  gl_Position = ko_clip(p);
}
