// Decals: the unit box placed by the object matrix, or with KO_FULL a quad over the view; the
// engine clip position passes on so the pixel can find the depth beneath it.
//@block Camera
//@block ObjMatrix
#if KO_FULL
layout(location = 0) in vec2 ko_Position;
#else
layout(location = 0) in vec3 ko_Position;
#endif
out vec4 ko_screen;
void main() {
#if KO_FULL
  ko_screen = vec4(ko_Position, 0.0, 1.0);
#else
  vec3 view = vec4(ko_Position, 1.0) * ViewMatrix[0];
  ko_screen = vec4(view, 1.0) * ProjMatrix;
#endif
  gl_Position = ko_clip(ko_screen);
}
