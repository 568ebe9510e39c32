// Meshes drawn by the renderer's lists: one object matrix per instance, the normal in view space
// and, with KO_COLOR, the vertex colour decoded from sRGB.
//@block Camera
//@block ObjMatrix
layout(location = 0) in vec3 ko_Position;
layout(location = 2) in vec3 ko_Normal;
#ifdef KO_COLOR
layout(location = 11) in vec4 ko_Color1;
#endif
out vec4 ko_color;
out vec3 ko_normal;
void main() {
#ifdef KO_COLOR
  ko_color = ko_linear(ko_Color1);
#else
  ko_color = vec4(1.0);
#endif
  ko_normal = vec4(ko_Normal, 0.0) * ViewMatrix[gl_InstanceID];
  vec3 view = vec4(ko_Position, 1.0) * ViewMatrix[gl_InstanceID];
  gl_Position = ko_clip(vec4(view, 1.0) * ProjMatrix);
}
