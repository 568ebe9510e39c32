// The batcher's 3D types and simple meshes: object matrix 0 and the projection apply; the
// vertex colour (decoded from sRGB), texture coordinates, the normal in view space and the
// view depth pass on.
//@clip
//@block Camera
//@block ObjMatrix
layout(location = 0) in vec3 ko_Position;
layout(location = 2) in vec3 ko_Normal;
layout(location = 4) in vec2 ko_Tex;
layout(location = 11) in vec4 ko_Color1;
out vec2 ko_uv;
out vec4 ko_color;
out vec3 ko_normal;
out float ko_depth;  // view-space depth
void main() {
  ko_uv = ko_Tex;
  ko_color = ko_linear(ko_Color1);
  ko_normal = vec4(ko_Normal, 0.0) * ViewMatrix[0];
  vec3 view = vec4(ko_Position, 1.0) * ViewMatrix[0];
  ko_depth = view.z;
  ko_clipPlane(view);
  gl_Position = ko_clip(vec4(view, 1.0) * ProjMatrix);
}
