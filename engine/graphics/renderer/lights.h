#pragma once
// The frame's lights: what world code adds in the prepare stage, the list the renderer keeps for
// one frame, its limiting and fading, the forward passes per light and what a deferred light
// volume draws with.
#include "engine/core/memc.h"
#include "engine/math/rect.h"
#include "engine/math/vec.h"
#include "engine/math/vec_int.h"

namespace Ko {
enum LIGHT_KIND : Byte { LIGHT_NONE = 0, LIGHT_DIR = 1, LIGHT_POINT = 2, LIGHT_LINEAR = 3, LIGHT_CONE = 4 };

// Colours are linear.
struct LightDir {
  Vec dir, color;
  Flt vol = 0;                       // volumetric amount
  Flt volExponent = 1, volSteam = 0.5f;
  void add(Bool shadow = true, const void *key = nullptr) const;
};
struct LightPoint {
  Flt power = 0;
  Flt lumMaxAdd = 0;  // a shader value; scaled by the shadow opacity when sent
  Flt vol = 0, volMax = 0.5f;
  VecD pos;
  Vec color;
  // The distance its light reaches.
  Flt range() const;
  static Flt Range(Flt power);
  void add(Flt shadowOpacity = 1, const void *key = nullptr) const;
};
struct LightLinear {
  Flt range = 0;
  Flt vol = 0, volMax = 0.5f;
  VecD pos;
  Vec color;
  void add(Flt shadowOpacity = 1, const void *key = nullptr) const;
};

struct Light {
  Byte kind = LIGHT_NONE;
  Bool shadow = false;
  Flt shadowOpacity = 0;
  Flt lightMapScale = 0;
  Rect rect;                    // on the screen; the whole view for a directional light
  const void *key = nullptr;    // the owner a light fades in by
  const void *lightMap = nullptr;
  LightDir dir;
  LightPoint point;
  LightLinear linear;

  Vec &color();
  const Vec &color() const { return const_cast<Light *>(this)->color(); }
  // Point and linear: how far it reaches; 0 for a directional light.
  Flt range() const;
  VecD pos() const;
};
extern Memc<Light> Lights;
extern Light CurrentLight;

// Drops the least important lights beyond the display's maximum and fades in the keyed ones
// over a third of a second; nothing while the maximum is 0.
void LimitLights(Flt frameTime);
void LimitLights();
void BrightestDirectionalFirst();
// The current light's rectangle in the current view; false when it is not visible there.
Bool LightRect();

// Cascades a directional shadow has in the deferred or the forward path (rounded up to even).
Int ShadowCascades(Bool forward);
// The forward technique a material draws with for the light (none: the ambient pass), 1 to 14.
Int ForwardVariant(const Light *light);
// The light the forward path draws first, merged with the ambient pass; -1 for none.
Int ForwardMainLight();

// How a deferred point or linear light's ball is drawn: seen from outside, its front faces
// with comparison greater; from inside, mirrored so its back faces draw, comparison less and
// no depth clip.
struct LightVolumeDraw {
  Bool front = true;
  Byte depthFunc = 0;
  Bool depthClip = true;
  Flt scale = 0;  // of the unit ball; negative when mirrored
};
constexpr Flt LightBallRadius = 1.0291804f;  // the flat faces of the unit ball mesh enclose the sphere
LightVolumeDraw LightVolume(const Light &light);

// The current light's shader values in view space.
void SetLightShaderParams();
// One forward pass of the light: blend mode 0 or 12 for the main one, 7 for the others.
void ForwardLights(const Light &light, Byte blendMode);
// The forward solid stage's lights: the list ordered and the main light drawn as the first pass
// (false when there is none), then the remaining lights each in a pass of its own.
Bool ForwardFirstLight();
void ForwardOtherLights();
class RenderTarget;
// The forward passes write the light each pixel receives into the light buffer beside the
// colour, so that what later lies on the surfaces (decals, tattoos) takes the same light: made
// and cleared by the first pass; null outside the forward path.
RenderTarget *ForwardLightBuffer();
// The forward light buffer in one sample, for the passes that read it.
void ResolveForwardLightBuffer();

// The deferred light buffers, made by the first light that needs them and bound with the
// single-sample depth read-only; a buffer just made is cleared to the ambient colour when
// nothing else adds the ambient light, else to zero.
void BindLightBuffer();

// The deferred light pass technique of a kind (none for cone lights, which are not provided).
class Shader;
Shader *DeferredLightTechnique(Byte kind, Bool shadow, Bool perSample);
// One deferred light: its shadow maps and factor, the water's light, then the light added into
// the light buffer over its rectangle in every view where it shows; false when nothing drew.
Bool DrawLight(const Light &light);
// The deferred path's lighting: the list limited and ordered, every light from the last to the
// first into the light buffer (made with the ambient light even when nothing lights), then the
// normal target released. Returns the lights drawn.
Int DrawLights();

// Whether the light adds volumetric light this frame (the option on, the depth readable, its
// amount not negligible), and the size of the target that gathers it: a quarter of the smaller
// of the output and the colour on each axis.
Bool LightVolumetric(const Light &light);
VecI2 VolumetricSize();

// Fills the world's point-light entry.
void LightsInstall();
}  // namespace Ko
