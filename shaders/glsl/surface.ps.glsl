// Material surfaces in every stage that draws them, by KO_PASS: 0 forward (LIGHT 0 none, 1
// directional, 2 point, 3 linear; SHADOW the cascade count of a directional light, or 1; the
// light received goes into the second target too), 1 deferred (colour, view normal and
// velocity), 2 blend light (a directional light with SHADOW cascades, and alpha), 3 ambient (the
// material's own light), 4 behind and 5 set colour ("Color[0]"), 6 depth only, 7 blend (the
// colour and its alpha as they are, no light). The surface: LAYOUT 1 a colour image, 2 also a
// normal image that BUMP above 1 applies; MATERIALS up to four colour images mixed by the vertex
// weights, sharpened by each image's alpha with MULTI; ALPHA_TEST drops texels below half alpha.
// DETAIL lays the detail image ("Det", repeated "Material"[3].y times over the colour image) on
// the colour, its mid grey leaving it and lighter or darker texels scaling it by up to
// "Material"[3].z; MACRO multiplies by the macro image ("Mac") over 16 repeats of the colour
// image, twice its value (mid grey keeps the colour); REFLECT adds the reflection image ("Rfl",
// the surroundings by direction, longitude across and latitude down) along the mirrored view
// ray, "Material"[3].w of it.
//@block Camera
//@block Material
//@block MultiMaterial
//@block Ambient
//@block Light
//@block Shadow
//@block Color
//@image Col 2D 3
//@image Col1 2D 3
//@image Col2 2D 3
//@image Col3 2D 3
//@image Nrm 2D 3
//@image Lum 2D 3
//@image Det 2D 3
//@image Mac 2D 3
//@image Rfl 2D 2
//@image ShdMap 2D 1
#ifndef LAYOUT
#define LAYOUT 0
#endif
#ifndef MATERIALS
#define MATERIALS 1
#endif
#ifndef BUMP
#define BUMP 0
#endif
in vec3 ko_view;
in vec3 ko_normal;
in vec3 ko_tangent;
in vec2 ko_uv;
in vec4 ko_color;
in vec4 ko_weights;
#if KO_PASS == 1
in vec3 ko_vel;
#endif
layout(location = 0) out vec4 ko_Target0;
#if KO_PASS == 0 || KO_PASS == 1
layout(location = 1) out vec4 ko_Target1;
#endif
#if KO_PASS == 1
layout(location = 2) out vec4 ko_Target2;
#endif

vec4 Surface() {
#if MATERIALS > 1
  vec4 w = ko_weights;
#if LAYOUT > 0
  vec4 t0 = texture(Col, ko_uv), t1 = texture(Col1, ko_uv), t2 = texture(Col2, ko_uv), t3 = texture(Col3, ko_uv);
#else
  vec4 t0 = vec4(1.0), t1 = vec4(1.0), t2 = vec4(1.0), t3 = vec4(1.0);
#endif
#if MATERIALS < 4
  w.w = 0.0;
#endif
#if MATERIALS < 3
  w.z = 0.0;
#endif
#if defined(MULTI) && MULTI
  w *= vec4(t0.a, t1.a, t2.a, t3.a) + 0.001;
#endif
  w /= max(w.x + w.y + w.z + w.w, 1e-5);
  vec4 c = MultiMaterial0[0] * t0 * w.x + MultiMaterial1[0] * t1 * w.y + MultiMaterial2[0] * t2 * w.z +
           MultiMaterial3[0] * t3 * w.w;
  c.a = 1.0;
#else
  vec4 c = Material[0];
#if LAYOUT > 0
  c *= texture(Col, ko_uv);
#endif
#endif
  c *= ko_color;
#if defined(DETAIL) && DETAIL && MATERIALS == 1
  c.rgb *= 1.0 + (texture(Det, ko_uv * Material[3].y).rgb - 0.5) * (2.0 * Material[3].z);
#endif
#if defined(MACRO) && MACRO && MATERIALS == 1
  c.rgb *= texture(Mac, ko_uv * (1.0 / 16.0)).rgb * 2.0;
#endif
#if defined(ALPHA_TEST) && ALPHA_TEST && LAYOUT > 0
  if (c.a < 0.5) discard;
#endif
  return c;
}

vec3 Normal() {
  vec3 n = normalize(ko_normal);
  if (!gl_FrontFacing) n = -n;  // faces drawn from behind when culling is off
#if BUMP > 1 && LAYOUT > 1
  vec3 t = ko_tangent - n * dot(n, ko_tangent);
  if (dot(t, t) > 1e-10) {
    t = normalize(t);
    vec3 b = cross(n, t);
    vec3 m = texture(Nrm, ko_uv).xyz * 2.0 - 1.0;
    n = normalize(t * m.x + b * m.y + n * max(m.z, 0.0));
  }
#endif
  return n;
}

// What the reflection image shows along the view ray mirrored about the normal n.
vec3 Reflection(vec3 n) {
#if defined(REFLECT) && REFLECT
  vec3 r = reflect(normalize(ko_view), n);
  vec3 w = normalize(vec4(r, 0.0) * CamMatrix);
  vec2 uv = vec2(atan(w.z, w.x) * 0.15915494 + 0.5, acos(clamp(w.y, -1.0, 1.0)) * 0.31830989);
  return texture(Rfl, uv).rgb * Material[3].w;
#else
  return vec3(0.0);
#endif
}

void main() {
#if KO_PASS == 6
  Surface();
  ko_Target0 = vec4(0.0);
#elif KO_PASS == 4 || KO_PASS == 5
  Surface();
  ko_Target0 = Color[0];
#elif KO_PASS == 3
  vec4 c = Surface();
  vec3 own = Material[1].rgb;
#if defined(LIGHT) && LIGHT
  own *= texture(Lum, ko_uv).rgb;
#endif
  ko_Target0 = vec4(c.rgb * own, 0.0);
#elif KO_PASS == 7
  vec4 c = Surface();
  ko_Target0 = vec4(c.rgb + Material[1].rgb + Highlight.rgb + Reflection(Normal()), c.a);
#elif KO_PASS == 1
  vec4 c = Surface();
  vec3 n = Normal();
  // The reflection is a colour of the surface here, which the lights then scale.
  ko_Target0 = vec4(c.rgb + Highlight.rgb + Reflection(n), 0.0);
  ko_Target1 = vec4(n, 0.0);
  ko_Target2 = vec4(ko_screenVelocity(ko_view, ko_vel), 0.0, 0.0);
#else
  vec4 c = Surface();
  vec3 n = Normal();
  // Further forward lights set AmbColor.w to 1: the ambient terms go in with the first pass only.
  float first = 1.0 - AmbColor.w;
  vec3 light = AmbColor.rgb * first;
#if KO_PASS == 2
  vec3 direct = ko_lightDir(n);
#if defined(SHADOW) && SHADOW > 0
  direct *= ko_shadowDir(ko_view, SHADOW);
#endif
  light += direct;
#elif defined(LIGHT) && LIGHT > 0
  vec3 direct = ko_light(LIGHT, ko_view, n);
#if defined(SHADOW) && SHADOW > 0
#if LIGHT == 1
  direct *= ko_shadowDir(ko_view, SHADOW);
#else
  direct *= ko_shadowPoint(ko_view);
#endif
#endif
  light += direct;
#endif
  ko_Target0 = vec4(c.rgb * light + (Material[1].rgb + Highlight.rgb + Reflection(n)) * first, c.a);
#if KO_PASS == 0
  ko_Target1 = vec4(light, 0.0);  // what the overlays lying on the surface take
#endif
#endif
}
