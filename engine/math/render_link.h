#pragma once
// What the layers below the renderer read of it and hand to it: the state of the active view,
// which the camera and the view setup fill, the view descriptions that GUI viewports save and
// restore, the draws of the world's things, particle effects and point lights.
#include "engine/core/cache.h"
#include "engine/math/matrix.h"
#include "engine/math/rect.h"
#include "engine/math/shape.h"
#include "engine/math/vec_int.h"

namespace Ko {
struct ActiveViewState {
  VecD camPos;           // the camera's world position
  Vec camVel;            // world units per second
  Matrix3 viewRotation;  // world to view
  MatrixM viewMatrix;    // world to view, double translation
  Matrix4 projMatrix;
  Byte mode = 0;         // 3 and above: orthographic
  Flt lodFactor = 1;
  Flt furVelScale = 0;
  Flt furUp = 0;         // upward offset of the fur motion
  Flt nearZ = 0, farZ = 0;
  Flt fov = 0;
  Rect viewport;
};
inline ActiveViewState ActiveView;

struct ViewDesc {
  Byte mode = 0;
  Flt nearZ = 0, farZ = 0;
  Flt fov = 0;
  Rect viewport;
  Bool viewportFlag = false;  // kept with the viewport

  // The active view's mode, range, fov and viewport into record.
  static void capture(ViewDesc &record);
  // Everything but the viewport and its flag.
  static void copyView(ViewDesc &dest, const ViewDesc &src);
  // Makes the description current for the renderer.
  void set() const {
    if (ViewDescSet) ViewDescSet(*this);
  }

  // The renderer's setter; null until a renderer exists.
  static inline void (*ViewDescSet)(const ViewDesc &params) = nullptr;
};

// The render stages a thing of the world asks for in its prepare step, one bit each (the bit
// numbers are the renderer's render modes).
enum RENDER_MASK : UInt {
  RENDER_SOLID = 0x1,
  RENDER_AMBIENT = 0x4,  // drawn in the ambient stage, after the queued parts
  RENDER_OVERLAY = 0x8,
  RENDER_OUTLINE = 0x10,
  RENDER_BEHIND = 0x20,
  RENDER_BLEND = 0x80,  // drawn from the renderer's blend list, sorted by distance
  RENDER_PALETTE = 0x1000,
  RENDER_PALETTE1 = 0x2000,
};
// Render modes of particle effects.
enum RENDER_MODE : Byte {
  RM_BLEND = 7,
  RM_PALETTE = 12,
  RM_PALETTE1 = 13,
};

// What the renderer calls on the things of the world it queued for a stage: world objects and
// area data. Each draw does nothing unless the thing draws in that stage.
class Drawable {
 public:
  virtual void drawSolid() {}
  virtual void drawAmbient() {}
  virtual void drawOverlay() {}
  virtual void drawOutline() {}
  virtual void drawBehind() {}
  virtual void drawBlend() {}
  virtual void drawPalette() {}
  virtual void drawPalette1() {}

 protected:
  ~Drawable() = default;
};

// The settings of a particle effect placed in the world. Images are elements of the "Image"
// cache; whoever fills the record keeps their references.
struct ParticleSettings {
  const void *image = nullptr;
  const void *paletteImage = nullptr;
  VecI2 imageFrames{1, 1};
  Flt imageSpeed = 1;
  Bool reborn = true;
  Flt emitterLife = 0;
  Flt fadeIn = 1, fadeOut = 1;
  Bool paletteMode = true;
  Bool paletteIndex = false;  // the second palette stage
  Bool smoothFade = false;
  Int elements = 40;
  // The most particles an effect holds: a stored emitter asking for more without storing them
  // is refused on load, so an effect never grows past what loads back.
  static constexpr Int MaxElements = 1 << 20;
  VecB4 color{158, 0, 0, 0};
  Byte glow = 0;
  Flt radius = 0.048f, radiusRandom = 0, radiusGrowth = 1;
  Flt offsetRange = 0, offsetSpeed = 1;
  Flt life = 1.31f, lifeRandom = 0;
  Flt glue = 0, velocityDamping = 0;
  Flt angularVelocity = 0, randomVelocity = 0;
  Vec initialVelocity, acceleration;
  Shape source{Ball(0.5f, Vec())};
  Bool inside = true;  // particles start inside the source rather than on it
  Matrix matrix{1.0f};

  // The stage the effect draws in: blend without the palette mode, else the first or second
  // palette; always blend while the renderer's palette effect is off.
  Byte renderMode(Bool paletteEffect) const {
    if (!paletteEffect || !paletteMode) return RM_BLEND;
    return paletteIndex ? RM_PALETTE1 : RM_PALETTE;
  }
};

// A live particle effect of the renderer.
struct Particles;

// The renderer's particle effects and lights, as the world's objects use them. Without the
// renderer there are no live effects and no lights.
struct WorldRenderLink {
  _Cache *particles = nullptr;  // the "Particles" cache: stored effects to copy
  _Cache *images = nullptr;     // the "Image" cache
  // The settings of a "Particles" cache element.
  void (*particleSettings)(const void *element, ParticleSettings &out) = nullptr;
  // A live effect with every particle spawned anew from the settings, or null.
  Particles *(*createParticles)(const ParticleSettings &settings) = nullptr;
  void (*deleteParticles)(Particles *effect) = nullptr;
  // Advances by dt seconds; false once the emitter's life is over.
  Bool (*updateParticles)(Particles &effect, const ParticleSettings &settings, Flt dt) = nullptr;
  void (*drawParticles)(Particles &effect, const ParticleSettings &settings, Flt opacity) = nullptr;
  // The effect in the particles' own stored form. A successful load hands the caller one counted
  // reference on each image the settings name; a failed one leaves the settings as they were.
  Bool (*saveParticles)(const ParticleSettings &settings, File &f) = nullptr;
  Bool (*loadParticles)(ParticleSettings &settings, File &f) = nullptr;
  // The renderer's palette effect is on.
  Bool (*paletteEffect)() = nullptr;
  // Adds a point light to this frame; the renderer drops lights too weak or out of view.
  void (*addPointLight)(Flt range, Flt volumetric, Flt third, const VecD &pos, const Vec &color, Flt shadow,
                        const void *owner) = nullptr;
};
inline WorldRenderLink WorldRenderServices;
}  // namespace Ko
