// Water drawn early, over the lit scene: where the water buffers hold water in front of the
// scene, the scene copy is seen through its colour under the water's own light.
//@image WaterScene 2D 0
//@image Img3 2D 1
//@image Col 2D 2
//@image WaterDepth 2D 3
//@image WaterSceneDepth 2D 4
in vec2 ko_uv;
layout(location = 0) out vec4 ko_Target0;
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  vec3 scene = texelFetch(WaterScene, p, 0).rgb;
  vec4 w = texelFetch(Img3, p, 0);
  vec3 light = texelFetch(Col, p, 0).rgb;
  // Reversed depth: the nearer surface has the greater value.
  float front = step(texelFetch(WaterSceneDepth, p, 0).r, texelFetch(WaterDepth, p, 0).r);
  ko_Target0 = vec4(mix(scene, w.rgb * max(light, vec3(0.05)), w.a * front), 1.0);
}
