// A deferred light into the light buffer, added by the blend: KO_KIND 1 directional, 2 point, 3
// linear, lit through the shared light model from the stored depth ("Depth") and view normal
// ("Img"); with KO_SHADOW times the screen-space shadow factor ("ImgX").
//@block Camera
//@block View
//@block Light
//@image Img 2D 1
//@image Depth 2D 1
//@image ImgX 2D 1
layout(location = 0) out vec4 ko_Target0;
void main() {
  ivec2 px = ivec2(gl_FragCoord.xy);
  float depth = texelFetch(Depth, px, 0).r;
  vec3 p = ko_viewPos(gl_FragCoord.xy * RTSize.xy, depth, ProjMatrix[3][3] > 0.5);
  vec3 n = normalize(texelFetch(Img, px, 0).xyz);
  vec3 l = ko_light(KO_KIND, p, n);
#if KO_SHADOW
  l *= texelFetch(ImgX, px, 0).r;
#endif
  ko_Target0 = vec4(l, 0.0);
}
