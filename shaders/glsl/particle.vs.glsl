// Particles: one quad a particle, its corner chosen by the corner code, spread in view space by
// the size, turned by the angle (KO_MODE 1), stretched along the velocity (KO_MODE 2), with the
// frame of an animated grid (KO_ANIMATED).
//@clip
//@block Camera
//@block ObjMatrix
//@block Particle
layout(location = 0) in vec3 ko_Position;
layout(location = 3) in vec4 ko_AngleVel;
layout(location = 4) in vec4 ko_Corner;
layout(location = 7) in float ko_Size;
layout(location = 11) in vec4 ko_Color1;
#if KO_ANIMATED
layout(location = 5) in float ko_Frame;
#endif
out vec2 ko_uv;
out vec4 ko_color;
out vec4 ko_screen;  // engine clip position, for the soft fade
out vec3 ko_view;
out float ko_radius;
void main() {
  vec2 corner = ko_Corner.xy * 2.0 - 1.0;
  vec3 view = vec4(ko_Position, 1.0) * ViewMatrix[0];
  vec2 offset = corner * ko_Size;
#if KO_MODE == 1
  float s = sin(ko_AngleVel.x), c = cos(ko_AngleVel.x);
  offset = vec2(offset.x * c - offset.y * s, offset.x * s + offset.y * c);
#elif KO_MODE == 2
  vec3 vel = vec4(ko_AngleVel.yzw, 0.0) * ViewMatrix[0];
  vec2 dir = length(vel.xy) > 1e-4 ? normalize(vel.xy) : vec2(0.0, 1.0);
  vec2 side = vec2(-dir.y, dir.x);
  offset = side * offset.x + dir * offset.y * (1.0 + length(vel.xy) * 0.1);
#endif
  view.xy += offset;
  ko_uv = vec2(ko_Corner.x, 1.0 - ko_Corner.y);
#if KO_ANIMATED
  vec2 grid = max(ParticleFrames.xy, vec2(1.0));
  float frame = mod(floor(ko_Frame), grid.x * grid.y);
  vec2 cell = vec2(mod(frame, grid.x), floor(frame / grid.x));
  ko_uv = (cell + ko_uv) / grid;
#endif
  ko_color = ko_linear(ko_Color1);
  ko_view = view;
  ko_radius = ko_Size;
  ko_screen = vec4(view, 1.0) * ProjMatrix;
  ko_clipPlane(view);
  gl_Position = ko_clip(ko_screen);
}
