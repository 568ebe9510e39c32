/*
 * Simulates emitters of textured quads, draws them and stores them in files. A source (a shape,
 * mesh, skeleton or outside object) decides where a particle is born; the update ages and moves
 * the particles, respawns those that expire and works out the emitter's opacity, which drawing
 * then only reads. Without a source an emitter neither updates nor draws. The last part fills a
 * table of functions through which the world creates, updates, draws and stores emitters from
 * plain settings, so that settings are turned into an emitter, given elements and fully reset
 * before the first update.
 */
#include "engine/graphics/renderer/particles.h"

#include <cmath>
#include <cstring>

#include "engine/core/path.h"
#include "engine/core/timer.h"
#include "engine/core/uid.h"
#include "engine/graphics/display.h"
#include "engine/graphics/display_states.h"
#include "engine/graphics/image.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/math/area_link.h"
#include "engine/graphics/renderer/shader_constants.h"
#include "engine/graphics/shader_main.h"
#include "engine/graphics/vtx_ind.h"
#include "engine/io/file.h"
#include "engine/math/animated_skeleton.h"
#include "engine/math/half.h"
#include "engine/math/random.h"
#include "engine/math/render_link.h"
#include "engine/graphics/skeleton.h"

namespace Ko {
// What an effect may hold is what a stored emitter may ask for.
static_assert(Particles::MAX_UNSTORED == ParticleSettings::MaxElements);
Cache<Particles> ParticlesCache("Particles", 64, [](Particles &p, const String &name) { return p.load(name); });
template <> Cache<Particles> &CacheOf<Particles>() { return ParticlesCache; }

namespace {
constexpr Flt kEps = 1.0f / 32768;  // 2^-15
constexpr Flt kPi2 = 6.2831853f;
// Fixed, so that every draw wobbles each particle index the same way.
constexpr Byte kWobbleSeed[16] = {0x5B, 0x21, 0xC7, 0x9E, 0x04, 0x6D, 0xF3, 0x18,
                                  0xA2, 0x3C, 0x77, 0xE9, 0x41, 0x0B, 0xD6, 0x8F};

// Clamps at zero because rounding can push a fade slightly below it, where std::sqrt would give
// NaN.
Flt Sqrt0(Flt v) { return v > 0 ? std::sqrt(v) : 0; }
// r >= 0 scales by r + 1, r < 0 by 1 / (1 - r): symmetric in ratio.
Flt Spread(Flt r) { return r >= 0 ? r + 1 : 1 / (1 - r); }
Int RoundInt(Flt v) { return Int(std::floor(v + 0.5f)); }
Int Mid(Int v, Int lo, Int hi) { return v < lo ? lo : v > hi ? hi : v; }
// Clamps before the conversion, since a float outside the integer's range has no defined result
// there.
Byte RoundByte(Flt v) { return Byte(v <= 0 ? 0 : v >= 255 ? 255 : Int(v + 0.5f)); }
}  // namespace

// Rises over the first tenth of the life and falls over the rest, where 1.1111112 is 1 / 0.9. At t
// = 0.025 it gives sqrt(0.25) = 0.5, at 0.1 it gives 1, and at 0.775 it is back to 0.5.
Flt ParticleFade(Flt t) { return t < 0.1f ? Sqrt0(t * 10) : Sqrt0(1 - (t - 0.1f) * 1.1111112f); }
// Half a sine wave: 0 at birth and death, 1 at the middle of the life.
Flt ParticleFadeSmooth(Flt t) { return std::sin(t * 3.14159265f); }
Bool PaletteStagesSupported() { return D.paletteStagesSupported; }

Particles::Particles() { resetSettings(); }

// Leaves the particles, the images and the source mesh alone; del releases those first and then
// calls this. The stage is derived from the palette fields, hence the update at the end.
void Particles::resetSettings() {
  reborn = 1;
  smoothFade = 0;
  drawMode = 1;
  glow = 0;
  color = Color(255, 255, 255, 255);
  radius = 0.05f;
  radiusRandom = 0;
  radiusGrowth = 1;
  offsetRange = 0;
  offsetSpeed = 1;
  life = 1;
  lifeRandom = 0;
  glue = velocityDamping = angularVelocity = randomVelocity = 0;
  initialVelocity = acceleration = Vec();
  emitterLife = emitterTime = 0;
  fadeIn = fadeOut = 1;
  sizeScaleBase = 1;
  sizeScaleTime = 0;
  matrix = Matrix(1.0f);
  sourceShape = Shape(Ball(1, Vec()));
  insideSource = 1;
  framesX = framesY = 1;
  imageSpeed = 1;
  toCamera = 0;
  fade = nullptr;
  paletteModeValue = paletteIndexValue = 0;
  sourceKind = SOURCE_NONE;
  opacity = 1;
  source = nullptr;
  sourceCount = 0;
  bones.clear();
  previous = Matrix(1.0f);
  previousSet = false;
  rebornForced_ = false;
  updateStage();
}

Particles &Particles::del() {
  particles.freeAll();
  image.clear();
  paletteImage.clear();
  sourceMesh.clear();
  resetSettings();
  return *this;
}

// Copies field by field, so a new field must be added here by hand. The outside source is shared,
// as only its pointer is copied, and it must outlive both emitters. rebornForced_ is left out
// because it is set only while resetFull runs.
Particles &Particles::operator=(const Particles &src) {
  if (this == &src) return *this;
  particles = src.particles;
  reborn = src.reborn;
  smoothFade = src.smoothFade;
  drawMode = src.drawMode;
  glow = src.glow;
  color = src.color;
  radius = src.radius;
  radiusRandom = src.radiusRandom;
  radiusGrowth = src.radiusGrowth;
  offsetRange = src.offsetRange;
  offsetSpeed = src.offsetSpeed;
  life = src.life;
  lifeRandom = src.lifeRandom;
  glue = src.glue;
  velocityDamping = src.velocityDamping;
  angularVelocity = src.angularVelocity;
  randomVelocity = src.randomVelocity;
  initialVelocity = src.initialVelocity;
  acceleration = src.acceleration;
  emitterLife = src.emitterLife;
  emitterTime = src.emitterTime;
  fadeIn = src.fadeIn;
  fadeOut = src.fadeOut;
  sizeScaleBase = src.sizeScaleBase;
  sizeScaleTime = src.sizeScaleTime;
  matrix = src.matrix;
  sourceShape = src.sourceShape;
  insideSource = src.insideSource;
  image = src.image;
  paletteImage = src.paletteImage;
  framesX = src.framesX;
  framesY = src.framesY;
  imageSpeed = src.imageSpeed;
  toCamera = src.toCamera;
  fade = src.fade;
  paletteModeValue = src.paletteModeValue;
  paletteIndexValue = src.paletteIndexValue;
  sourceKind = src.sourceKind;
  opacity = src.opacity;
  stageValue = src.stageValue;
  source = src.source;
  sourceCount = src.sourceCount;
  bones = src.bones;
  sourceMesh = src.sourceMesh;
  previous = src.previous;
  previousSet = src.previousSet;
  return *this;
}

// Must run after each change of the two palette fields, since draw compares the derived stage and
// not the fields.
void Particles::updateStage() {
  stageValue = paletteModeValue == 0 ? RS_BLEND : paletteIndexValue == 0 ? RS_PALETTE : RS_PALETTE1;
}

Particles &Particles::paletteMode(Byte mode) {
  paletteModeValue = mode;
  updateStage();
  return *this;
}

Particles &Particles::paletteIndex(Byte index) {
  paletteIndexValue = index ? 1 : 0;
  updateStage();
  return *this;
}

// Where palette stages are not supported, a palette emitter falls back to the blend stage instead
// of vanishing.
Int Particles::stage() const { return PaletteStagesSupported() ? stageValue : RS_BLEND; }

// Keeps the particles that remain and gives the added ones default values. A negative count
// becomes 0. Nothing is spawned here; that is left to a reset or an update.
Particles &Particles::elements(Int n) {
  Int old = particles.count();
  n = Max(n, 0);
  particles.setNum(n);
  for (Int i = old; i < n; ++i) particles[i] = Particle();
  return *this;
}

// Clears what the other source kinds use, so no stale pointer or mesh stays behind.
Particles &Particles::setSourceShape(const Shape &shape) {
  sourceKind = SOURCE_SHAPE;
  source = nullptr;
  sourceCount = 0;
  sourceMesh.clear();
  sourceShape = shape;
  return *this;
}

// Fade and placement -------------------------------------------------------------------------------
Flt Particles::fadeAt(Flt t) const {
  // A custom fade function wins over both built-in curves.
  if (fade) return fade(t);
  return smoothFade ? ParticleFadeSmooth(t) : ParticleFade(t);
}

// Placement of the source as a whole, which update compares between calls to move glued particles
// along. An absent outside source gives the identity.
Matrix Particles::sourceMatrix() const {
  switch (sourceKind) {
    case SOURCE_SHAPE: {
      Matrix m = sourceShape.matrix();
      return m.mul(matrix);
    }
    case SOURCE_MESH: return matrix;
    case SOURCE_OUT_SHAPE:
      if (source) return static_cast<const Shape *>(source)->matrix();
      break;
    case SOURCE_OUT_SHAPES:
      if (source && sourceCount > 0) return static_cast<const Shape *>(source)[Random(UInt(sourceCount))].matrix();
      break;
    case SOURCE_OUT_OBJECT:
      if (source) return *static_cast<const Matrix *>(source);
      break;
    case SOURCE_SKELETON:
    case SOURCE_SKINNED_MESH:
      if (source) return skeleton()->root.matrix;
      break;
    default: break;
  }
  return Matrix(1.0f);
}

// Spawning -----------------------------------------------------------------------------------------
void Particles::spawn(Particle &p, Bool force) {
  // A particle that may not be reborn gets a life of 0, which draw skips. The force flag lets
  // resetFull start such one-shot emitters.
  if (!reborn && !force) {
    p.age = p.life = 0;
    return;
  }
  const Bool inside = insideSource != 0;
  switch (sourceKind) {
    case SOURCE_SHAPE: p.pos = Random.pointInShape(sourceShape, inside) * matrix; break;
    case SOURCE_OUT_SHAPE:
      p.pos = source ? Random.pointInShape(*static_cast<const Shape *>(source), inside) : matrix.pos;
      break;
    case SOURCE_OUT_SHAPES:
      if (source && sourceCount > 0)
        p.pos = Random.pointInShape(static_cast<const Shape *>(source)[Random(UInt(sourceCount))], inside);
      else
        p.pos = matrix.pos;
      break;
    case SOURCE_OUT_OBJECT: p.pos = source ? static_cast<const Matrix *>(source)->pos : matrix.pos; break;
    case SOURCE_SKELETON:
      if (const AnimatedSkeleton *s = skeleton(); s && s->skeleton) {
        Int n = Min(s->skeleton->bones.count(), s->bones.count());
        Int b = -1;
        // A bone list limits the choice to its entries, and an index past the end becomes the last
        // bone. With no bones at all b ends as -1 and the particle keeps its position.
        if (bones.count()) {
          b = bones[Random(UInt(bones.count()))];
          if (b >= n) b = n - 1;
        } else if (n > 0) {
          b = Int(Random(UInt(n)));
        }
        if (b >= 0) {
          const SkelBone &bone = s->skeleton->bones[b];
          // Picks a point along the bone in its rest pose, then moves it with the bone's animated
          // matrix.
          Flt t = Random.randomFloat(bone.length);
          p.pos = (bone.pos + bone.dir * t) * s->bones[b].matrix;
        }
      }
      break;
    case SOURCE_MESH: p.pos = sourceMesh ? Random.pointOnMesh(*sourceMesh) * matrix : matrix.pos; break;
    case SOURCE_SKINNED_MESH:
      p.pos = sourceMesh && source ? Random.pointOnMesh(*sourceMesh, skeleton()) : matrix.pos;
      break;
    default: break;
  }
  Image *palette = paletteImage.get();
  p.paletteRow = Byte(palette ? Random(UInt(Max(palette->h(), 0))) : 0);
  // A grid of fewer than one frame a side counts as one frame.
  p.frame = Byte(Random(UInt(Max(Int(framesX), Int(1)) * Max(Int(framesY), Int(1)))));
  p.vel = initialVelocity + Random.pointInBall(Ball(randomVelocity, Vec()), true);
  p.angularSpeed = Random.randomFloat(-angularVelocity, angularVelocity);
  // With radiusRandom at 1 the factor runs from 1 / (1 + 1) = 0.5 to 1 + 1 = 2, so halving and
  // doubling are the two extremes.
  p.size = radius * Spread(Random.randomFloat(-radiusRandom, radiusRandom));
  Flt newLife = life * Spread(Random.randomFloat(-lifeRandom, lifeRandom));
  // Carries the time past the old life into the new one, so births do not drift with the frame
  // rate. With age 1.25, life 1 and a new life of 0.5, q is 0.5 and the age becomes 0.25. A
  // particle without an earlier life gets a random age instead, which keeps a new emitter from
  // pulsing as one.
  if (p.life > kEps && newLife != 0) {
    Flt q = (p.age - p.life) / newLife;
    p.age = (q - std::floor(q)) * newLife;
  } else {
    p.age = Random.randomFloat(newLife);
  }
  p.life = newLife;
}

void Particles::reset(Int i) {
  if (i < 0 || i >= particles.count()) return;
  spawn(particles[i], rebornForced_);
}

// Without the forced flag, an emitter whose particles are not reborn loses them all here.
void Particles::reset() {
  for (Int i = particles.count() - 1; i >= 0; --i) reset(i);
}

// Starts the effect over, including the emitter's clock. The flag is raised only around the reset,
// so later expiries follow the reborn setting again.
void Particles::resetFull() {
  rebornForced_ = true;
  reset();
  rebornForced_ = false;
  emitterTime = 0;
}

// Update -------------------------------------------------------------------------------------------
Bool Particles::update(Flt dt) {
  if (sourceKind == SOURCE_NONE) return false;
  if (emitterLife > 0) {
    emitterTime += dt;
    if (emitterLife <= emitterTime) {
      opacity = 0;
      return false;
    }
    // With emitterLife 5 and both fades at 1, time 0.5 gives 0.5 and time 4.75 gives 0.25. Each
    // division is reached only when the time is below its fade length, so a fade of 0 is not
    // divided by. Where the fades overlap, the fade-in wins.
    if (emitterTime < fadeIn)
      opacity = emitterTime / fadeIn;
    else if (emitterLife - emitterTime < fadeOut)
      opacity = (emitterLife - emitterTime) / fadeOut;
    else
      opacity = 1;
  } else {
    opacity = 1;
  }

  Matrix current = sourceMatrix();
  // The first update has no earlier placement to compare with, so nothing is moved.
  if (glue > kEps && previousSet) {
    Matrix move;
    // Undoing the previous placement and applying the current one gives the source's own movement
    // since the last update.
    previous.inverse(move);
    move.mul(current);
    if (glue >= 0.9999695f) {
      for (Particle &p : particles) p.pos *= move;
    } else {
      // Below 0.5, glue acts on young particles only; above it, a part e holds for all ages. At
      // 0.25, d is 0.5 and e is 0, so a newborn follows by half and a dying one not at all. At
      // 0.75 both are 0.5: the newborn follows fully and the dying one by half.
      Flt d = 1 - std::fabs(glue - 0.5f) * 2, e = Sat(glue * 2 - 1);
      for (Particle &p : particles) {
        Flt k = p.life > 0 ? 1 - p.age / p.life : 0;
        Flt w = k * k * d + e;
        Vec to = p.pos * move;
        p.pos += (to - p.pos) * w;
      }
    }
  }

  // Powers of dt make the result independent of the step: a damping of 0.5 leaves half the speed
  // after one second, whether taken in one step or in two of 0.707 each. A radiusGrowth of 1 keeps
  // the size.
  const Flt damping = std::pow(1 - velocityDamping, dt), growth = std::pow(radiusGrowth, dt);
  const Vec a = acceleration * dt;
  Particle *ps = particles.data();
  for (Int i = particles.count() - 1; i >= 0; --i) {
    Particle &p = ps[i];
    p.age += dt;
    if (p.age > p.life) {
      // A respawned particle is not moved in this step; its motion starts with the next update.
      spawn(p, false);
    } else {
      p.vel.x = p.vel.x * damping + a.x;
      p.vel.y = p.vel.y * damping + a.y;
      p.vel.z = p.vel.z * damping + a.z;
      p.pos.x += p.vel.x * dt;
      p.pos.y += p.vel.y * dt;
      p.pos.z += p.vel.z * dt;
      p.size *= growth;
    }
  }
  // Stored only after the glue step has used the old value, ready for the next call.
  previous = current;
  previousSet = true;
  return true;
}

// Draw ---------------------------------------------------------------------------------------------
void Particles::draw(Flt alpha) const {
  if (sourceKind == SOURCE_NONE || !image || stage() != Renderer.stage) return;
  const Flt a = alpha * opacity;
  if (a <= 0) return;
  const Bool paletteStage = Renderer.stage == RS_PALETTE || Renderer.stage == RS_PALETTE1;
  Image *displayPalette = nullptr;
  if (paletteStage) {
    displayPalette = D.palette[paletteIndexValue ? 1 : 0];
    // Rows 0 to 3 are read below, one for each colour channel, so a lower palette cannot be used.
    if (!displayPalette || displayPalette->h() < 4) return;
  }
  const Bool soft = D.softParticles && Renderer.depthIsReadable();
  // Pulling towards the camera is the substitute used when the shader cannot soften against the
  // depth.
  const Bool pull = !soft && toCamera > 0;
  const Bool animated = framesX > 1 || framesY > 1;
  const Flt sizeScale = sizeScaleBase + sizeScaleTime * emitterTime;
  const Flt T = Flt(Time.gameTime());
  const Vec cam = Vec(ActiveView.camPos);

  Image *palette = paletteImage.get();
  // The results are kept so that only a palette whose lock succeeded is unlocked at the end.
  Bool paletteLocked = palette && palette->lockRead();
  Bool displayLocked = displayPalette && displayPalette->lockRead();

  RandomGenerator wobble;
  wobble.seed(kWobbleSeed);
  Bool begun = false, writes = true;
  Int vtxType = animated ? VI_PARTICLE_FRAME : VI_PARTICLE;
  for (Int i = particles.count() - 1; i >= 0; --i) {
    const Particle &p = particles[i];
    // Also protects the division by the life just below.
    if (p.life <= kEps) continue;
    Flt t = p.age / p.life;
    Flt size = p.size * sizeScale;
    Vec pos = p.pos;
    if (offsetRange > kEps) {
      Flt ph0 = wobble.randomFloat(kPi2), ph1 = wobble.randomFloat(kPi2);
      Vec v0 = wobble.pointInBall(Ball(offsetRange, Vec()), true), v1 = wobble.pointInBall(Ball(offsetRange, Vec()), true);
      // Two sines with different speeds, 0.7 and 1 times offsetSpeed, make the path less regular
      // than one would. The shift stays within twice offsetRange.
      pos += v0 * std::sin(ph0 + T * offsetSpeed * 0.7f) + v1 * std::sin(ph1 + T * offsetSpeed);
    }
    if (pull) {
      Vec to = cam - pos;
      Flt len = to.length();
      // The shift is capped at the distance, so a particle never passes the camera: with a pull of
      // 0.5 at distance 4 it moves 0.5, and with a pull of 6 it stops at 4. At distance 0 the
      // division is avoided.
      if (len > 0) pos += to * (Min(size * toCamera, len) / len);
    }
    Color c = color;
    if (palette && paletteLocked && palette->w() > 0 && palette->h() > 0) {
      // Rows stored in the particle may come from another palette: kept inside this one.
      Int row = Min(Int(p.paletteRow), Int(palette->h()) - 1);
      Int col = Mid(RoundInt((palette->w() - 1) * Sat(t)), 0, palette->w() - 1);
      c = ColorMul(palette->color(col, row), color);
    }
    Flt f = fadeAt(t);
    if (paletteStage) {
      Int w = displayPalette->w();
      // The column runs backwards with age: in a palette 256 wide a newborn reads column 255 and a
      // dying particle column 0.
      Int col = (w - 1) - Mid(RoundInt((w - 1) * Sat(t)), 0, w - 1);
      // The colour's channels serve as weights of the four palette rows. Equal red and alpha with
      // no green or blue average rows 0 and 3 half and half. A sum of 0 has no average, so the
      // particle is skipped.
      Int weight[4] = {c.r, c.g, c.b, c.a};
      Int sum = weight[0] + weight[1] + weight[2] + weight[3];
      if (!sum) continue;
      Flt acc[4] = {};
      for (Int k = 0; k < 4; ++k) {
        Color px = displayPalette->color(col, k);
        acc[0] += px.r * weight[k];
        acc[1] += px.g * weight[k];
        acc[2] += px.b * weight[k];
        acc[3] += px.a * weight[k];
      }
      c = Color(Byte(acc[0] / sum + 0.5f), Byte(acc[1] / sum + 0.5f), Byte(acc[2] / sum + 0.5f), 255);
    }
    // Set up at the first particle that is really drawn, so an emitter with nothing to show leaves
    // the render state alone.
    if (!begun) {
      begun = true;
      if (paletteStage) {
        D.alpha(3);
      } else {
        D.alpha(8);
        // Puts the glow into the top byte: 128 becomes 0x80000000.
        D.alphaFactor(UInt(glow) << 24);
        if (glow) Renderer.glow = true;
      }
      SetMatrix(Matrix(1.0f));
      // Keeps the earlier setting, which is put back after the batch ends.
      writes = D.depthWrite(false);
      if (animated && MainShaders.ParticleFrames)
        MainShaders.ParticleFrames->set(Vec4(Flt(Max(Int(framesX), 1)), Flt(Max(Int(framesY), 1)), 0, 0));
      // Clamped because it indexes the shader table, and a value loaded from a file can be
      // anything a byte holds.
      Int mode = Mid(Int(drawMode), 0, 2);
      if (soft && MainShaders.Depth)
        MainShaders.Depth->image = Renderer.depth1 ? Renderer.depth1.target() : Renderer.depth.target();
      Batcher.image(image.get());
      Batcher.shader(MainShaders.Particle[paletteStage][soft][mode][animated]);
      Batcher.setType(vtxType, VI_QUAD_IND);
    }
    // Alpha scales the colour channels as well as the alpha channel, so a fading particle loses
    // its brightness along with its coverage.
    Flt fa = f * a;
    Color vc = Color(RoundByte(c.r * fa), RoundByte(c.g * fa), RoundByte(c.b * fa), RoundByte(c.a * fa));
    // Wrapped into one turn because half floats lose precision as values grow: 10 radians become
    // about 3.717.
    Flt angle = p.age * p.angularSpeed / kPi2;
    angle = (angle - std::floor(angle)) * kPi2;
    Flt frame = 0;
    // A positive imageSpeed plays the frames by age; otherwise the particle keeps the random frame
    // from its spawn.
    if (animated) frame = imageSpeed > 0 ? p.age * imageSpeed : Flt(p.frame);
    // Two bytes for each corner, each 0 or 0xFF. Neighbours differ in one byte, so the order goes
    // round the quad.
    static constexpr UInt corners[4] = {0xFF00u, 0xFFFFu, 0x00FFu, 0u};
    Byte *v = static_cast<Byte *>(Batcher.addVtx(4));
    // Leaves the loop only, so the batch is still ended and the palettes unlocked below.
    if (!v) break;
    Int stride = animated ? Int(sizeof(VtxParticleFrame)) : Int(sizeof(VtxParticle));
    for (Int k = 0; k < 4; ++k) {
      // Filled as the larger vertex and cut to the stride when not animated. This needs
      // VtxParticle to match the start of VtxParticleFrame, with the frame number after it.
      VtxParticleFrame q;
      q.pos = pos;
      q.angleVel[0] = Half(angle).data;
      q.angleVel[1] = Half(p.vel.x).data;
      q.angleVel[2] = Half(p.vel.y).data;
      q.angleVel[3] = Half(p.vel.z).data;
      q.corner = corners[k];
      q.size = size;
      q.color = vc;
      q.frame = frame;
      std::memcpy(v + k * stride, &q, stride);
    }
  }
  if (begun) {
    Batcher.end();
    D.depthWrite(writes);
  }
  if (paletteLocked) palette->unlock();
  if (displayLocked) displayPalette->unlock();
}

// Files --------------------------------------------------------------------------------------------
namespace {
// Writes the bytes as they lie in memory, so the layout of each type passed here is part of the
// file format.
template <typename T> void Put(File &f, const T &v) { f.put(&v, sizeof(T)); }
template <typename T> Bool Get(File &f, T &v) { return f.get(&v, sizeof(T)); }
}  // namespace

// Order and sizes must match load exactly. Version 0 marks an emitter without a source and ends
// there. The outside source pointer, the bone list, the source mesh and a custom fade are not
// written.
Bool Particles::save(File &f, Bool storeParticles) const {
  f.put("PRTC", 4);
  if (sourceKind == SOURCE_NONE) {
    f.putUInt(0);
    return f.ok;
  }
  f.putUInt(1);
  Byte bytes[6] = {reborn, drawMode, paletteModeValue, paletteIndexValue, insideSource, glow};
  f.put(bytes, 6);
  Put(f, color);
  Put(f, smoothFade);
  Put(f, sourceKind);
  const Flt a[11] = {radius, radiusRandom, radiusGrowth, offsetRange, offsetSpeed, life, lifeRandom, glue,
                     velocityDamping, angularVelocity, randomVelocity};
  f.put(a, sizeof(a));
  Put(f, initialVelocity);
  Put(f, acceleration);
  const Flt m[12] = {matrix.x.x, matrix.x.y, matrix.x.z, matrix.y.x, matrix.y.y, matrix.y.z,
                     matrix.z.x, matrix.z.y, matrix.z.z, matrix.pos.x, matrix.pos.y, matrix.pos.z};
  f.put(m, sizeof(m));
  const Flt e[7] = {emitterLife, emitterTime, opacity, fadeIn, fadeOut, sizeScaleBase, sizeScaleTime};
  f.put(e, sizeof(e));
  Put(f, framesX);
  Put(f, framesY);
  Put(f, imageSpeed);
  Put(f, toCamera);
  Put(f, Byte(storeParticles ? 1 : 0));
  f.putUInt(UInt(particles.count()));
  // Dumps whole Particle structs, so a change to that struct changes the format.
  if (storeParticles && particles.count()) f.put(particles.data(), Long(particles.count()) * sizeof(Particle));
  f.putUID(image ? image.id() : UID());
  f.putUID(paletteImage ? paletteImage.id() : UID());
  sourceShape.save(f);
  return f.ok;
}

// Starts from an empty emitter and returns to one on each failure, so no half-read state is left.
// Version 0 succeeds with the emitter empty.
Bool Particles::load(File &f, const Char *folder) {
  del();
  auto fail = [&] {
    del();
    return false;
  };
  char magic[4];
  if (!f.get(magic, 4) || std::memcmp(magic, "PRTC", 4)) return fail();
  UInt version = 0;
  f.getUInt(version);
  if (!f.ok) return fail();
  if (version == 0) return true;
  if (version != 1) return fail();
  Byte bytes[6];
  if (!f.get(bytes, 6)) return fail();
  reborn = bytes[0];
  drawMode = bytes[1];
  paletteModeValue = bytes[2];
  paletteIndexValue = bytes[3];
  insideSource = bytes[4];
  glow = bytes[5];
  Flt a[11], m[12], e[7];
  Byte stored = 0;
  UInt count = 0;
  if (!Get(f, color) || !Get(f, smoothFade) || !Get(f, sourceKind) || !f.get(a, sizeof(a)) ||
      !Get(f, initialVelocity) || !Get(f, acceleration) || !f.get(m, sizeof(m)) || !f.get(e, sizeof(e)) ||
      !Get(f, framesX) || !Get(f, framesY) || !Get(f, imageSpeed) || !Get(f, toCamera) || !Get(f, stored))
    return fail();
  f.getUInt(count);
  if (!f.ok) return fail();
  radius = a[0], radiusRandom = a[1], radiusGrowth = a[2], offsetRange = a[3], offsetSpeed = a[4], life = a[5];
  lifeRandom = a[6], glue = a[7], velocityDamping = a[8], angularVelocity = a[9], randomVelocity = a[10];
  matrix.x = Vec(m[0], m[1], m[2]);
  matrix.y = Vec(m[3], m[4], m[5]);
  matrix.z = Vec(m[6], m[7], m[8]);
  matrix.pos = Vec(m[9], m[10], m[11]);
  emitterLife = e[0], emitterTime = e[1], opacity = e[2], fadeIn = e[3], fadeOut = e[4], sizeScaleBase = e[5];
  sizeScaleTime = e[6];
  if (stored) {
    // The particles must be in the file.
    if (Long(count) * Long(sizeof(Particle)) > f.left()) return fail();
    // The count is already bounded by the bytes left in the file, so a damaged one cannot ask for
    // a huge block.
    particles.setNum(Int(count));
    if (count && !f.get(particles.data(), Long(count) * sizeof(Particle))) return fail();
  } else {
    // Dead particles of any count could be asked for; beyond a bound the file is refused.
    if (count > UInt(MAX_UNSTORED)) return fail();
    elements(Int(count));
  }
  // Images are requested only after the ids and the shape have been read, so a file refused before
  // that point loads none.
  UID imageId = f.getUID(), paletteId = f.getUID();
  if (!f.ok || !sourceShape.load(f)) return fail();
  if (imageId.valid()) image.set(imageId, folder);
  if (paletteId.valid()) paletteImage.set(paletteId, folder);
  // The palette fields were written directly, past the setters that would have updated the stage.
  updateStage();
  return true;
}

Bool Particles::load(const String &name) {
  File f;
  if (!f.read(name)) {
    del();
    return false;
  }
  // The file's folder goes along for finding its images.
  return load(f, PathFolder(name)());
}

void Particles::FreeCache() { ParticlesCache.freeAll(); }
}  // namespace Ko

// The world's effects ------------------------------------------------------------------------------
namespace Ko {
namespace {
// Leaves the count of elements to the caller. The draw mode, camera pull and size scaling have no
// setting and keep the emitter's values.
void FromSettings(Particles &p, const ParticleSettings &s) {
  p.image.set(static_cast<Image *>(const_cast<void *>(s.image)));
  p.paletteImage.set(static_cast<Image *>(const_cast<void *>(s.paletteImage)));
  // Clamped before narrowing to Short: 0 becomes 1 and 40000 becomes 32767.
  p.framesX = Short(Mid(s.imageFrames.x, 1, 32767));
  p.framesY = Short(Mid(s.imageFrames.y, 1, 32767));
  p.imageSpeed = s.imageSpeed;
  p.reborn = s.reborn;
  p.emitterLife = s.emitterLife;
  p.fadeIn = s.fadeIn;
  p.fadeOut = s.fadeOut;
  p.smoothFade = s.smoothFade;
  p.color = Color(s.color.x, s.color.y, s.color.z, s.color.w);
  p.glow = s.glow;
  p.radius = s.radius;
  p.radiusRandom = s.radiusRandom;
  p.radiusGrowth = s.radiusGrowth;
  p.offsetRange = s.offsetRange;
  p.offsetSpeed = s.offsetSpeed;
  p.life = s.life;
  p.lifeRandom = s.lifeRandom;
  p.glue = s.glue;
  p.velocityDamping = s.velocityDamping;
  p.angularVelocity = s.angularVelocity;
  p.randomVelocity = s.randomVelocity;
  p.initialVelocity = s.initialVelocity;
  p.acceleration = s.acceleration;
  p.insideSource = s.inside;
  p.matrix = s.matrix;
  // Goes through the setters, which also derive the stage; the next call likewise sets the source
  // kind, without which nothing would be drawn.
  p.paletteMode(s.paletteMode).paletteIndex(s.paletteIndex);
  p.setSourceShape(s.source);
}

// Hands out plain image pointers without taking a reference, so they last only as long as
// something else holds the images.
void ToSettings(const Particles &p, ParticleSettings &s) {
  s.image = p.image.get();
  s.paletteImage = p.paletteImage.get();
  s.imageFrames = VecI2(Max(Int(p.framesX), 1), Max(Int(p.framesY), 1));
  s.imageSpeed = p.imageSpeed;
  s.reborn = p.reborn != 0;
  s.emitterLife = p.emitterLife;
  s.fadeIn = p.fadeIn;
  s.fadeOut = p.fadeOut;
  s.paletteMode = p.paletteModeValue != 0;
  s.paletteIndex = p.paletteIndexValue != 0;
  s.smoothFade = p.smoothFade != 0;
  s.elements = p.elementCount();
  s.color = VecB4(p.color.r, p.color.g, p.color.b, p.color.a);
  s.glow = p.glow;
  s.radius = p.radius;
  s.radiusRandom = p.radiusRandom;
  s.radiusGrowth = p.radiusGrowth;
  s.offsetRange = p.offsetRange;
  s.offsetSpeed = p.offsetSpeed;
  s.life = p.life;
  s.lifeRandom = p.lifeRandom;
  s.glue = p.glue;
  s.velocityDamping = p.velocityDamping;
  s.angularVelocity = p.angularVelocity;
  s.randomVelocity = p.randomVelocity;
  s.initialVelocity = p.initialVelocity;
  s.acceleration = p.acceleration;
  s.source = p.sourceShape;
  s.inside = p.insideSource != 0;
  s.matrix = p.matrix;
}
}  // namespace

// Must run before the world uses these services. The lambdas capture nothing and work on the
// emitter passed to them.
void ParticlesInstall() {
  WorldRenderLink &w = WorldRenderServices;
  w.particles = &ParticlesCache;
  w.images = &Images;
  w.particleSettings = [](const void *element, ParticleSettings &out) {
    ToSettings(*static_cast<const Particles *>(element), out);
  };
  w.createParticles = [](const ParticleSettings &s) -> Particles * {
    Particles *p = new Particles;
    FromSettings(*p, s);
    // The elements must exist before the reset, which walks them. The full reset also starts
    // emitters whose particles are not reborn.
    p->elements(s.elements);
    p->resetFull();
    return p;
  };
  w.deleteParticles = [](Particles *p) { delete p; };
  w.updateParticles = [](Particles &p, const ParticleSettings &s, Flt dt) {
    // Only the matrix follows the settings during play; other edits take effect when the emitter
    // is created again.
    p.matrix = s.matrix;
    return p.update(dt);
  };
  w.drawParticles = [](Particles &p, const ParticleSettings &, Flt opacity) { p.draw(opacity); };
  w.saveParticles = [](const ParticleSettings &s, File &f) {
    Particles p;
    FromSettings(p, s);
    // A temporary emitter supplies the file format. Its particles are not stored, only their
    // count.
    p.elements(s.elements);
    return p.save(f, false);
  };
  w.loadParticles = [](ParticleSettings &s, File &f) {
    Particles p;
    // A failed load leaves the settings as they were.
    if (!p.load(f)) return false;
    ToSettings(p, s);
    // The emitter releases its images when it goes; the caller takes over one reference on each.
    if (p.image) Images.addRef(p.image.get());
    if (p.paletteImage) Images.addRef(p.paletteImage.get());
    return true;
  };
  w.paletteEffect = [] { return D.paletteOn && PaletteStagesSupported() && D.palette[0] != nullptr; };
}
}  // namespace Ko
