// Meshes drawn by the renderer's lists and the material stages. One object matrix per instance,
// or with SKIN up to four bone matrices blended by the vertex weights. The position, normal and
// tangent go out in view space; texture coordinates come from texture set 0, or with HEIGHTMAP
// from the position across the ground; COLOR decodes the vertex colour from sRGB, MATERIALS > 1
// passes the weights of the part's materials. A mirrored view cuts what lies below its clip
// plane. The deferred pass (KO_PASS 1) and KO_VELOCITY also send the vertex's velocity relative
// to the camera in view space, from "ObjVel": the matrix's linear velocity and its turn about
// the matrix's origin, both in the units of the velocity scale. FX sways the vertex in the
// world's wind ("BendFactor", four phases the world advances): 1 by its height above the
// object's origin (leaves, grass), 2 and 3 by its distance from its pivot (POSITION1).
//@clip
//@block Camera
//@block ObjMatrix
//@block ObjVel
//@block Mesh
//@block Frame
layout(location = 0) in vec3 ko_Position;
layout(location = 2) in vec3 ko_Normal;
#if defined(BUMP) && BUMP > 1 && !(defined(HEIGHTMAP) && HEIGHTMAP)
layout(location = 3) in vec3 ko_Tangent;
#endif
#if defined(LAYOUT) && LAYOUT > 0 && !(defined(HEIGHTMAP) && HEIGHTMAP)
layout(location = 4) in vec2 ko_Tex0;
#endif
#if defined(FX) && FX >= 2
layout(location = 1) in vec3 ko_Position1;
#endif
#if defined(SKIN) && SKIN
layout(location = 8) in uvec4 ko_Bones;
layout(location = 9) in vec4 ko_Weights;
#endif
#if defined(MATERIALS) && MATERIALS > 1
layout(location = 10) in vec4 ko_Color0;
#endif
#if defined(COLOR) && COLOR
layout(location = 11) in vec4 ko_Color1;
#endif
out vec3 ko_view;
out vec3 ko_normal;
out vec3 ko_tangent;
out vec2 ko_uv;
out vec4 ko_color;
out vec4 ko_weights;
#if defined(FX) && FX
const float kSway = 0.06;  // per unit of height or arm at the strongest gust
// The wind's push at a place: two gusts along each of x and z, shifted by the place so that
// neighbouring plants do not move as one.
vec3 windPush(vec3 at) {
  float shift = dot(at.xz, vec2(0.37, 0.23));
  return vec3(sin(BendFactor.x + shift) * 0.6 + sin(BendFactor.y + shift * 1.7) * 0.4, 0.0,
              sin(BendFactor.z + shift) * 0.6 + sin(BendFactor.w + shift * 1.3) * 0.4);
}
vec3 windSwayed(vec3 p) {
#if FX == 1
  return p + windPush(p) * (kSway * max(p.y, 0.0));
#else
  return p + windPush(ko_Position1) * (kSway * length(p - ko_Position1));
#endif
}
#endif
#if KO_PASS == 1 || KO_VELOCITY
#define KO_MOVES 1
out vec3 ko_vel;
// The velocity of a view-space point moved by matrix i.
vec3 pointVel(int i, vec3 view) {
  mat3x4 m = ViewMatrix[i];
  vec3 origin = vec3(m[0].w, m[1].w, m[2].w);
  return ObjVel[i].vel.xyz + cross(ObjVel[i].angVel.xyz, view - origin);
}
#endif
void main() {
#if defined(SKIN) && SKIN
  vec4 p = vec4(ko_Position, 1.0), n = vec4(ko_Normal, 0.0);
  vec3 view = vec3(0.0), normal = vec3(0.0);
  for (int i = 0; i < 4; ++i) {
    mat3x4 m = ViewMatrix[ko_Bones[i]];
    view += (p * m) * ko_Weights[i];
    normal += (n * m) * ko_Weights[i];
  }
  mat3x4 m0 = ViewMatrix[ko_Bones[0]];
#ifdef KO_MOVES
  ko_vel = vec3(0.0);
  for (int i = 0; i < 4; ++i) ko_vel += pointVel(int(ko_Bones[i]), (p * ViewMatrix[ko_Bones[i]])) * ko_Weights[i];
#endif
#else
  mat3x4 m0 = ViewMatrix[gl_InstanceID];
#if defined(FX) && FX
  vec3 view = vec4(windSwayed(ko_Position), 1.0) * m0;
#else
  vec3 view = vec4(ko_Position, 1.0) * m0;
#endif
  vec3 normal = vec4(ko_Normal, 0.0) * m0;
#ifdef KO_MOVES
  ko_vel = pointVel(gl_InstanceID, view);
#endif
#endif
  ko_view = view;
  ko_normal = normal;
#if defined(BUMP) && BUMP > 1 && !(defined(HEIGHTMAP) && HEIGHTMAP)
  ko_tangent = vec4(ko_Tangent, 0.0) * m0;
#elif defined(HEIGHTMAP) && HEIGHTMAP
  ko_tangent = vec4(1.0, 0.0, 0.0, 0.0) * m0;
#else
  ko_tangent = vec3(0.0);
#endif
#if defined(HEIGHTMAP) && HEIGHTMAP
  ko_uv = ko_Position.xz * (VtxHeightmap != 0.0 ? VtxHeightmap : 1.0);
#elif defined(LAYOUT) && LAYOUT > 0
  ko_uv = ko_Tex0;
#else
  ko_uv = vec2(0.0);
#endif
#if defined(COLOR) && COLOR
  ko_color = ko_linear(ko_Color1);
#else
  ko_color = vec4(1.0);
#endif
#if defined(MATERIALS) && MATERIALS > 1
  ko_weights = ko_Color0;
#else
  ko_weights = vec4(1.0, 0.0, 0.0, 0.0);
#endif
  ko_clipPlane(view);
  gl_Position = ko_clip(vec4(view, 1.0) * ProjMatrix);
}
