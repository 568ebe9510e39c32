#pragma once
// Particle emitters: a fixed array of particles spawned from a source (a shape, a point, an
// element of a shape list, a skeleton's bones or a mesh surface), moved with velocity,
// acceleration and damping, grown, aged and reborn, and drawn as camera-facing quads in the
// blend stage or as palette sprites. "PRTC" files keep them, through the "Particles" cache.
#include "engine/core/cache.h"
#include "engine/core/memc.h"
#include "engine/graphics/color.h"
#include "engine/math/matrix.h"
#include "engine/math/shape.h"
#include "engine/math/vec.h"

namespace Ko {
class File;
class Image;
struct Mesh;
struct AnimatedSkeleton;

struct Particle {
  Byte paletteRow = 0, frame = 0, pad[2] = {};
  Flt age = 0, life = 0, size = 0, angularSpeed = 0;
  Vec pos, vel;
};
static_assert(sizeof(Particle) == 44);

// The batcher's particle vertex (type 13), and with the frame value (type 14).
struct VtxParticle {
  Vec pos;
  UShort angleVel[4];  // half floats: the rotation angle, then the velocity
  UInt corner;         // 0xFF00, 0xFFFF, 0x00FF, 0
  Flt size;
  Color color;
};
struct VtxParticleFrame : VtxParticle {
  Flt frame;
};
static_assert(sizeof(VtxParticle) == 32 && sizeof(VtxParticleFrame) == 36);

struct Particles {
  enum SOURCE : Byte {
    SOURCE_NONE = 0,
    SOURCE_SHAPE = 1,        // sourceShape, placed by matrix
    SOURCE_OUT_SHAPE = 2,    // an outside shape
    SOURCE_OUT_SHAPES = 3,   // a random element of an outside shape array
    SOURCE_OUT_OBJECT = 4,   // the position of an outside matrix
    SOURCE_SKELETON = 5,     // a random point along a random bone
    SOURCE_MESH = 6,         // the source mesh's surface, placed by matrix
    SOURCE_SKINNED_MESH = 7, // the source mesh as posed by the skeleton
  };
  // Particles stored in a file beyond this count are refused.
  static constexpr Int MAX_UNSTORED = 1 << 20;

  Memc<Particle> particles;
  Byte reborn, smoothFade, drawMode, glow;
  Color color;
  Flt radius, radiusRandom, radiusGrowth, offsetRange, offsetSpeed, life, lifeRandom, glue, velocityDamping,
      angularVelocity, randomVelocity;
  Vec initialVelocity, acceleration;
  Flt emitterLife, emitterTime, fadeIn, fadeOut, sizeScaleBase, sizeScaleTime;
  Matrix matrix;
  Shape sourceShape;
  Byte insideSource;
  CacheRef<Image> image, paletteImage;
  Short framesX, framesY;
  Flt imageSpeed, toCamera;
  Flt (*fade)(Flt t) = nullptr;  // over a particle's life; null takes the built-in curves
  Byte paletteModeValue, paletteIndexValue, sourceKind;
  Flt opacity;
  Int stageValue;

  // Outside sources, not stored.
  const void *source = nullptr;  // Shape, Shape array, Matrix or AnimatedSkeleton by the kind
  Int sourceCount = 0;
  Memc<Int> bones;               // allowed bones, all when empty
  CacheRef<Mesh> sourceMesh;
  const AnimatedSkeleton *skeleton() const { return static_cast<const AnimatedSkeleton *>(source); }
  Matrix previous;
  Bool previousSet = false;

  Particles();
  Particles(const Particles &src) : Particles() { *this = src; }
  Particles &operator=(const Particles &src);
  ~Particles() { del(); }

  // Frees the particles, releases the images and the source mesh, and takes the defaults.
  Particles &del();
  void resetSettings();

  Particles &paletteMode(Byte mode);
  Particles &paletteIndex(Byte index);
  // The stage the particles draw in: the stored one where the display has palette stages, else
  // the blend stage.
  Int stage() const;
  void updateStage();
  Particles &elements(Int n);
  Particles &resize(Int n) { return elements(n); }
  Particles &setSourceShape(const Shape &shape);
  Int elementCount() const { return particles.count(); }

  // Re-spawns one particle (nothing for an index outside), every one from the last, or every
  // one with emission forced on and the emitter's time back at 0.
  void reset(Int i);
  void reset();
  void resetFull();

  // False while the emitter is inactive or once its life is over.
  Bool update(Flt dt);
  // In the current stage, when it is the particles' own; alpha scales the emitter's opacity.
  void draw(Flt alpha = 1) const;

  // The fade of a particle at t = age / life.
  Flt fadeAt(Flt t) const;
  // The placement the source has now.
  Matrix sourceMatrix() const;

  // "PRTC": failures free the particles and leave an inactive emitter.
  Bool save(File &f, Bool storeParticles) const;
  Bool load(File &f, const Char *folder = nullptr);
  // The "Particles" cache's load function.
  Bool load(const String &name);
  static void FreeCache();

 private:
  void spawn(Particle &p, Bool force);
  Bool rebornForced_ = false;
};

extern Cache<Particles> ParticlesCache;
template <> Cache<Particles> &CacheOf<Particles>();

// The built-in fades.
Flt ParticleFade(Flt t);
Flt ParticleFadeSmooth(Flt t);
// The display can draw the palette stages.
Bool PaletteStagesSupported();
// The world's particle effects through the renderer's emitters.
void ParticlesInstall();
}  // namespace Ko
