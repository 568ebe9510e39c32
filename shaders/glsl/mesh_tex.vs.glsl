// Meshes with texture coordinates: one object matrix per instance, or with SKIN up to four bone
// matrices blended by the vertex weights; with KO_FUR the surface is pushed out along its
// normal by the shell's height.
//@clip
//@block Camera
//@block ObjMatrix
//@block Fur
layout(location = 0) in vec3 ko_Position;
layout(location = 2) in vec3 ko_Normal;
layout(location = 4) in vec2 ko_Tex;
#if SKIN
layout(location = 8) in uvec4 ko_Bones;
layout(location = 9) in vec4 ko_Weights;
#endif
out vec2 ko_uv;
out vec3 ko_normal;
out float ko_shell;
void main() {
  vec3 p = ko_Position;
  ko_shell = 0.0;
#if KO_FUR
  ko_shell = FurStep.x;
  p += normalize(ko_Normal) * FurStep.x * 0.08;
#endif
  ko_uv = ko_Tex;
#if SKIN
  vec3 view = vec3(0.0), normal = vec3(0.0);
  for (int i = 0; i < 4; ++i) {
    mat3x4 m = ViewMatrix[ko_Bones[i]];
    view += (vec4(p, 1.0) * m) * ko_Weights[i];
    normal += (vec4(ko_Normal, 0.0) * m) * ko_Weights[i];
  }
  ko_normal = normal;
#else
  ko_normal = vec4(ko_Normal, 0.0) * ViewMatrix[gl_InstanceID];
  vec3 view = vec4(p, 1.0) * ViewMatrix[gl_InstanceID];
#endif
  ko_clipPlane(view);
  gl_Position = ko_clip(vec4(view, 1.0) * ProjMatrix);
}
