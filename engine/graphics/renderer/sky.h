#pragma once
// The outdoor background of every frame: the sky (an atmospheric gradient or a skybox, with
// stars), the global fog, and the astronomical objects led by the sun, with the sun's light, its
// highlight in the sky and its screen-space rays.
#include "engine/core/cache.h"
#include "engine/core/memc.h"
#include "engine/graphics/color.h"
#include "engine/graphics/image.h"
#include "engine/graphics/mesh_render.h"
#include "engine/graphics/render_target.h"
#include "engine/math/matrix.h"
#include "engine/math/vec.h"

namespace Ko {
class Shader;

class SkyClass {
 public:
  Bool on = false;
  Byte variant = 1;          // one of the two atmospheric programs
  Flt fracValue = 0.8f;      // the sky begins at this fraction of the view range
  Flt densityExp = 1, horizonExp = 3.5f, boxBlend = 0.5f;
  Vec4 horizonColorL, skyColorL;  // linear
  Matrix3 starsOrn{1.0f};
  MeshRender mesh;
  CacheRef<Image> skyboxes[2], stars;

  SkyClass();
  SkyClass(const SkyClass &) = delete;
  SkyClass &operator=(const SkyClass &) = delete;

  // Setters clamp, send what changed and return the sky. Colours are given gamma-encoded.
  SkyClass &frac(Flt f);
  SkyClass &densityExponent(Flt d);
  SkyClass &horizonExponent(Flt e);
  SkyClass &horizonColor(const Vec4 &c);
  SkyClass &skyColor(const Vec4 &c);
  SkyClass &starsImage(Image *image);
  SkyClass &starsOrientation(const Matrix3 &m);
  SkyClass &atmospheric();
  SkyClass &skybox(Image *image);
  SkyClass &clear();

  // Every parameter to the shader, and the dome.
  void create();
  void del();
  void draw();
  // "SkyFracMulAdd" for the passes after the sky.
  void setFracMulAdd();
  Bool isFractional() const { return fracValue < 1; }
  // What the draw picks: stars show through a colour that is not wholly opaque; merged clouds.
  Bool starsShown() const;
  Bool mergedClouds() const;
  Shader *technique(Bool perSample) const;
};
extern SkyClass Sky;

class FogClass {
 public:
  Bool on = false, affectSky = false;
  Flt density = 0.02f;
  Vec colorL;  // linear

  FogClass();
  FogClass &color(const Vec &gamma);
  // Pass 0 before the sky (geometry only), 1 after the clouds (everything).
  void draw(Int pass);
  // What reaches the eye through the fog over a distance.
  Flt transmission(Flt distance) const;
};
extern FogClass Fog;

struct Astro {
  Bool on = true, blend = true;
  Byte glow = 0;
  Flt size = 0.15f;
  Vec direction = Vec(-0.577350259f, 0.577350259f, -0.577350259f);  // towards the object
  Color imageColor = Color(255, 255, 255, 255);
  CacheRef<Image> image;
  Vec lightColorL;  // linear
  Flt lightVol = 0, lightVolExponent = 1, lightVolSteam = 0.5f;

  Astro &lightColor(const Vec &gamma);
  Bool shown() const { return on && image; }
  void draw();
  void addLight() const;
};

class SunClass : public Astro {
 public:
  Flt highlightFront = 0.2f, highlightBack = 0.15f;
  Vec raysColor = Vec(0.12f, 0.12f, 0.12f);
  Byte raysJitter = 255;  // 0 off, 1..127 on, 128..255 on for bright rays
  Byte raysMode = 2;      // 0 none, 1 rays, 2 with an occlusion mask when multisampled
  Byte raysActive = 0;
  Byte raysResolution = 63, maskResolution = 255;  // size factors as factor * 256 - 1
  Vec2 raysScreenPos;
  RenderTargetPtr raysMask;  // while the rays use one: cleared white, darkened by what covers the sky

  SunClass();
  // From the frame's target preparation: whether and how the rays run, and every astro's light.
  void raysPrepare();
  // After the blend stage; false when nothing was drawn.
  Bool raysDraw();
  Bool raysVisible() const;
  // What the rays of the view get: raysColor faded as the sun leaves the front of the view and
  // by the fog; and whether they are jittered.
  Vec raysStrength() const;
  Bool raysJittered(const Vec &strength) const;
  // A side scaled by a resolution byte: (s * (value + 1) + 128) / 256, at least 1.
  static Int ScaledSide(Int side, Byte value);
};
extern SunClass Sun;
extern Memc<Astro> Astros;  // drawn after the sun, in order
extern Bool AstrosEnabled;
void AstrosDraw();

// The sky step of the frame: fog pass 0, sky, astros (not in a reflection), clouds, fog pass 1.
void SkyStep();
// The renderer's create and delete of the sky's and clouds' resources, and the clouds' shadow hook.
void SkyResourcesCreate();
void SkyResourcesDel();
void SkyInstall();
}  // namespace Ko
