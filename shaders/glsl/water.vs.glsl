// Water surfaces: plane meshes and the ocean's quad in world positions under the identity object
// matrix; with KO_GRID the ocean's grid spans the screen (x across, y through "WaterYMulAdd")
// and each vertex lands where its view ray meets the plane.
//@block Camera
//@block ObjMatrix
//@block Water
layout(location = 0) in vec3 ko_Position;
out vec3 ko_view;
void main() {
#if KO_GRID
  vec2 s = vec2(ko_Position.x * 2.0 - 1.0, ko_Position.y * WaterYMulAdd.x + WaterYMulAdd.y);
  vec4 far = vec4(s, 0.5, 1.0) * inverse(ProjMatrix);
  vec3 dir = normalize(far.xyz / far.w);
  float along = dot(dir, WaterPlnNrm.xyz);
  float t = abs(along) > 1e-5 ? dot(WaterPlnPos.xyz, WaterPlnNrm.xyz) / along : -1.0;
  ko_view = t > 0.0 ? dir * t : dir * 1e6;
#else
  ko_view = vec4(ko_Position, 1.0) * ViewMatrix[0];
#endif
  gl_Position = ko_clip(vec4(ko_view, 1.0) * ProjMatrix);
}
