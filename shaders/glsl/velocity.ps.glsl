// Screen motion alone into the velocity target: KO_MODE 0 a mesh's, from the velocities its
// vertices carry; 1 the background's, which only the camera's turn moves.
//@block Camera
#if KO_MODE == 0
in vec3 ko_view;
in vec3 ko_vel;
#endif
layout(location = 0) out vec4 ko_Target0;
void main() {
#if KO_MODE == 0
  ko_Target0 = vec4(ko_screenVelocity(ko_view, ko_vel), 0.0, 0.0);
#else
  ko_Target0 = vec4(CamAngVel.y, -CamAngVel.x, 0.0, 0.0);
#endif
}
