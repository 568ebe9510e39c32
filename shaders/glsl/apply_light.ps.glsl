// The deferred light applied to the material colours ("Img", the old colour target) from the
// light buffer ("Img1"). KO_OCCLUSION reads the ambient occlusion ("ImgX"): with KO_AMBIENT the
// buffer was cleared without the ambient light, which is added here under the occlusion; without
// it the occlusion darkens all of the buffer's light. KO_GLOW keeps the colour's alpha;
// KO_ENVIRONMENT names the environment image ("Img2"), which adds nothing yet.
//@block Ambient
//@image Img 2D 1
//@image Img1 2D 1
//@image Img2 2D 2
//@image ImgX 2D 2
in vec2 ko_uv;
layout(location = 0) out vec4 ko_Target0;
void main() {
  ivec2 px = ivec2(gl_FragCoord.xy);
  vec4 c = texelFetch(Img, px, 0);
  vec3 light = texelFetch(Img1, px, 0).rgb;
#if KO_OCCLUSION
  float ao = texture(ImgX, ko_uv).r;
#if KO_AMBIENT
  light += AmbColor.rgb * ao;
#else
  light *= ao;
#endif
#endif
#if KO_GLOW
  float a = c.a;
#else
  float a = 0.0;
#endif
  ko_Target0 = vec4(c.rgb * light, a);
}
