// Layered and volumetric clouds, and the cloud step of the frame.
#include "engine/graphics/renderer/clouds.h"

#include <cmath>

#include "engine/core/thread.h"
#include "engine/core/timer.h"
#include "engine/graphics/color.h"
#include "engine/graphics/display.h"
#include "engine/graphics/render_target.h"
#include "engine/graphics/renderer/camera.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/graphics/renderer/shader_constants.h"
#include "engine/graphics/renderer/sky.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/shader_main.h"
#include "engine/math/mesh_base.h"
#include "engine/platform/gpu/gpu.h"

namespace Ko {
CloudsClass Clouds;

namespace {
constexpr Flt kPi = 3.14159265358979f;
constexpr Flt kFaint = 1.0f / 2048;

Byte ToByte(Flt v) {
  Flt r = std::round(v * 255);
  return Byte(r <= 0 ? 0 : r >= 255 ? 255 : r);
}
ShaderImage *CloudSlot(Int i) {
  ShaderImage *slots[4] = {MainShaders.Col, MainShaders.Col1, MainShaders.Col2, MainShaders.Col3};
  return slots[i];
}
}  // namespace

// Layered clouds ------------------------------------------------------------------------------------
LayeredClouds::Layer &LayeredClouds::Layer::color(const Vec4 &gamma) {
  colorL = GammaToLinear(gamma);
  return *this;
}

LayeredClouds::LayeredClouds() {
  static const Flt scales[4] = {0.357142866f, 0.416666657f, 0.5f, 0.625f};
  static const Vec2 positions[4] = {Vec2(0, 0), Vec2(0.25f, 0.2f), Vec2(0.5f, 0.1f), Vec2(0.75f, 0.8f)};
  static const Flt speeds[4] = {0.01f, 0.008f, 0.006f, 0.004f};
  for (Int i = 0; i < 4; ++i) {
    layers[i].scale = scales[i];
    layers[i].position = positions[i];
    layers[i].velocity = Vec2(speeds[i], speeds[i]);
  }
}

LayeredClouds &LayeredClouds::scaleY(Flt y) {
  y = y < 1 ? 1.0f : Min(y, 2.0f);
  if (y != scaleYValue) {
    scaleYValue = y;
    if (ShaderParam *p = FindShaderParam("LCScaleY")) p->set(y);
  }
  return *this;
}

LayeredClouds &LayeredClouds::setLayers(Int n, Image *image) {
  count = Byte(Min(Max(n, 0), 4));
  if (image)
    for (Int i = 0; i < count; ++i) layers[i].image.set(image);
  return *this;
}

void LayeredClouds::update() { update(Flt(Time.gameStep())); }

void LayeredClouds::update(Flt step) {
  for (Int i = 0; i < count; ++i) layers[i].position += layers[i].velocity * step;
}

void LayeredClouds::create() {
  if (ShaderParam *p = FindShaderParam("LCScaleY")) p->set(scaleYValue);
  MeshBase ball;
  ball.createBall(Ball(1, Vec()), 0, 12);
  mesh.create(ball, VTX_POS, false, false);
}

void LayeredClouds::del() {
  mesh.del();
  for (Layer &l : layers) l.image.clear();
  // A null `file` makes the next setShaderParams look everything up again, so the cached pointers
  // go with it.
  file = nullptr;
  LCRange = nullptr;
  for (auto &p : CL) p = nullptr;
  for (auto &row : techniques)
    for (auto &t : row) t = nullptr;
}

void LayeredClouds::setShaderParams() {
  if (!file) {
    file = ShaderFiles.acquireOrExit(u"Layered Clouds");
    LCRange = GetShaderParam("LCRange");
    for (Int i = 0; i < 4; ++i) CL[i] = GetShaderParam((String8("CL[") + i + "]")());
  }
  for (Int i = count - 1; i >= 0; --i) {
    const Layer &l = layers[i];
    Vec4 values[2] = {l.colorL, Vec4(l.scale * 5, l.scale * 5, l.position.x, l.position.y)};
    if (CL[i]) CL[i]->set(&values);
  }
  // All four slots are set, not just the counted ones, so none keeps an image another draw left
  // there.
  for (Int i = 0; i < 4; ++i)
    if (ShaderImage *s = CloudSlot(i)) s->image = layers[i].image;
}

// A small range would put the dome before the near plane, so it stays about 2% beyond: range 100
// at fraction 0.5 gives 50, but with a near distance of 60 it gives 61.2.
Flt LayeredClouds::DomeRadius(Flt range, Flt frac, Flt nearClip) { return Max(range * frac, nearClip * 1.0204082f); }

void LayeredClouds::draw() {
  RendererClass &R = Renderer;
  if (!count || mergeWithSky || (R.reflectionActive && !drawInReflection) || !R.colour) return;
  setShaderParams();
  R.set(R.colour.target(), Sun.raysMask.target(), nullptr, nullptr, R.depth.target(), true, DEPTH_READ_ONLY_IF_ANY);
  Flt range = D.viewActive.range;
  Flt r = DomeRadius(range, frac, D.viewFrom);
  Bool fading = R.depthIsReadable() && r < range - 0.125f;
  // As factor and offset these turn a depth into (depth - r) / (range - r). For range 100 and r 60
  // they are 0.025 and -1.5, so depth 60 gives 0, 80 gives 0.5 and 100 gives 1.
  if (fading && LCRange) LCRange->set(Vec2(1 / (range - r), r / (r - range)));
  if (MainShaders.Depth) MainShaders.Depth->image = R.depth.target();
  SetMatrix(MatrixM(Matrix3(r), ActiveCam.matrix.pos));
  D.alpha(2);
  D.cull(false);
  D.depth(true);
  D.depthWrite(false);
  D.depthFunc(7);
  // Filled on first use by count and fading: 3 layers with fading take "Clouds31".
  Shader *&t = techniques[count][fading];
  if (!t) t = file->get(String8("Clouds") + Int(count) + Int(fading));
  mesh.set();
  R.eachView([&] {
    t->begin();
    if (Platform::GpuDevice *d = Display::device) d->drawIndexed(mesh.ib.indNum, 0, 0);
  });
  D.depthWrite(true);
  D.depthFunc(5);
}

// Volumetric clouds ---------------------------------------------------------------------------------
Int VolumetricClouds::LightSteps(const Vec &dir, Bool tiled, Int w, Int d, CloudLightStep (&steps)[3]) {
  // Shares the light between up to three cells of the layer before, by angle. Straight up all of
  // it goes to the same column, falling to none at 45 degrees; the rest goes sideways. At 22.5
  // degrees towards +x the steps are {0, 0, 0.5} and {1, 0, 0.5}. The weights add up to 1, except
  // that a direction straight down has no sideways part and yields no steps.
  Int n = 0;
  Flt a = dir.y >= 1 ? 0.0f : dir.y <= -1 ? kPi : std::acos(dir.y);
  Flt f = (a - kPi / 4) * (-4 / kPi);
  if (f > 0) steps[n++] = {0, 0, f};
  Flt rest = Min(1 - f, 1.0f);
  Flt len = std::sqrt(dir.x * dir.x + dir.z * dir.z);
  if (rest > 0 && len > 0) {
    Flt x = dir.x / len, z = dir.z / len;
    Int sx = x > 0 ? 1 : x < 0 ? -1 : 0, sz = z > 0 ? 1 : z < 0 ? -1 : 0;
    CloudLightStep axis = Abs(x) > Abs(z) ? CloudLightStep{sx, 0, 0} : CloudLightStep{0, sz, 0};
    if (sx == 0 || sz == 0) {
      axis.weight = rest;
      steps[n++] = axis;
    } else {
      // The same split between the nearer axis and the diagonal: g is 1 along the axis and 0 at 45
      // degrees.
      Flt g = (std::acos(Min(Max(Abs(x), Abs(z)), 1.0f)) - kPi / 4) * (-4 / kPi);
      if (g > 0) {
        axis.weight = g * rest;
        steps[n++] = axis;
      }
      if (g < 1) steps[n++] = {sx, sz, (1 - g) * rest};
    }
  }
  // Wrapping with % needs offsets that are not negative: -1 in a width of 64 becomes 63, so x 5
  // reads (5 + 63) % 64 = 4.
  if (tiled)
    for (Int i = 0; i < n; ++i) {
      if (steps[i].dx < 0) steps[i].dx += w;
      if (steps[i].dz < 0) steps[i].dz += d;
    }
  return n;
}

void VolumetricClouds::build(const VolumetricCloudParams &params, Int w, Int d, Int layers, Bool sph,
                             ThreadPool *threads, Flt step, Flt gain) {
  // A background build is stopped first. State 0 makes a running buildStep quit before its next
  // layer, and both waits must end before the buffers it uses are resized.
  if (state == 2 && pool) {
    pool->cancel(this, BuildCall);
    pool->cancel(this, NoiseCall);
    state = 0;
    pool->waitCall(this, BuildCall);
    pool->waitCall(this, NoiseCall);
  }
  if (w <= 0 || d <= 0 || layers <= 0) return;
  building = params;
  width = w;
  depth = d;
  layerCount = layers;
  spherical = sph;
  pool = threads;
  noiseStep = step;
  octaveGain = gain;
  // The noise repeats after this many whole units, at least 1. A width of 64 at step 0.125 gives
  // 8; the edges meet exactly only where size times step is a whole number.
  tile = VecI(Max(1, Int(std::lround(w * step))), Max(1, Int(std::lround(layers * step))),
              Max(1, Int(std::lround(d * step))));
  Int cells = w * d * layers;
  noiseBytes.setNum(cells);
  output.setNum(cells * 2);
  // Two planes are enough, since a layer needs only the light that passed the one before it.
  for (auto &plane : lightPlanes) plane.setNum(w * d);
  ready = false;
  noisePending = true;
  noiseDone.reset();
  if (pool && pool->threads() > 0) {
    // Set before queueing, since buildStep stops as soon as it sees state 0.
    state = 2;
    pool->queue(this, NoiseCall);
    pool->queue(this, BuildCall);
  } else {
    state = 1;
    buildStep();
    finish();
  }
}

void VolumetricClouds::NoiseCall(void *data, void *, Int) { static_cast<VolumetricClouds *>(data)->noisePass(); }
void VolumetricClouds::BuildCall(void *data, void *, Int) { static_cast<VolumetricClouds *>(data)->buildStep(); }

void VolumetricClouds::noisePass() {
  for (Int l = layerCount - 1; l >= 0; --l)
    for (Int z = 0; z < depth; ++z)
      for (Int x = 0; x < width; ++x) {
        Dbl px = x * Dbl(noiseStep), py = l * Dbl(noiseStep), pz = z * Dbl(noiseStep);
        Flt n;
        if (spherical) {
          n = noise.noiseOctaves(px, py, pz, 8, octaveGain);
        } else {
          VecI period = tile;
          n = noise.tiledNoiseOctaves(px, py, pz, period, 8, octaveGain);
        }
        noiseBytes[(l * depth + z) * width + x] = ToByte(n * 0.5f + 0.5f);
      }
  noisePending = false;
  noiseDone.signal();
}

void VolumetricClouds::buildStep() {
  if (noisePending) {
    // Taken off the queue and run here, or already running elsewhere: wait for it. The pool's
    // own wait is not used from inside the pool, where it can miss its wake-up beside another
    // waiter.
    if (!pool || pool->cancel(this, NoiseCall))
      noisePass();
    else
      noiseDone.wait();
  }
  // Folds two steps into one multiply and add: byte to noise n in -1..1, then (n - start) / (end -
  // start). With start 0.25 and end 0.75, n 0.5 gives 0.5. The floor keeps equal or swapped limits
  // from dividing by 0 or flipping the sign.
  Flt c = 1 / Max(building.end - building.start, 1.0f / 32768);
  densityScale = (2.0f / 255) * c;
  offsetC = c;
  offsetBase = -c - c * building.start;
  densityFactor2 = building.density * building.density;
  lightCount = building.lightStrength > kFaint
                   ? Byte(LightSteps(building.lightDir, !spherical, width, depth, lightSteps))
                   : Byte(0);
  for (Int l = 0; l < layerCount; ++l) {
    if (!state) return;
    layer = l;
    Flt g = 2.0f / (layerCount + 1);
    Flt u = l * g - (1 - g);
    vertical2 = u * u;
    // Where u passes 0.75 on either side, the threshold rises by v squared, thinning a flat cloud
    // towards its first and last layers; at 0.875 it is 0.25 higher.
    Flt v = Sat((Abs(u) - 0.75f) * 4);
    densityOffset = offsetBase - v * v * c;
    // Rows of one layer write separate cells and may run in any order, but layers must follow one
    // another because `row` reads the light the previous layer let through.
    if (pool && pool->threads() > 1)
      pool->processRange(depth, [](Int z, void *user, Int) { static_cast<VolumetricClouds *>(user)->row(z); }, this);
    else
      for (Int z = 0; z < depth; ++z) row(z);
  }
  ready = true;
}

void VolumetricClouds::row(Int z) {
  const Int w = width, d = depth, l = layer;
  const Byte *noiseRow = &noiseBytes[(l * d + z) * w];
  // The two planes swap by parity: layer 5 writes plane 1 and reads plane 0, which layer 4 filled.
  Flt *passed = &lightPlanes[l & 1][z * w];
  const Flt *below = &lightPlanes[(l + 1) & 1][0];
  Byte *out = &output[(l * d + z) * w * 2];
  Flt h = 0;
  if (spherical) {
    Flt q = z * 2.0f / (d + 1) - 1 + 2.0f / (d + 1);
    h = q * q;
  }
  const Flt strength = building.lightStrength, ambient = building.ambient;
  for (Int x = 0; x < w; ++x) {
    Flt m;
    if (spherical) {
      Flt o = x * 2.0f / (w + 1) - 1 + 2.0f / (w + 1);
      // Noise of 0..1 less the distance from the centre, so cells at distance 1 or more are empty.
      // The start and end limits play no part here.
      m = noiseRow[x] / 255.0f - std::sqrt(o * o + vertical2 + h);
    } else {
      m = Min(noiseRow[x] * densityScale + densityOffset, 1.0f);
    }
    Flt s = 0;
    if (l == 0) {
      s = strength;
    } else {
      for (Int i = 0; i < lightCount; ++i) {
        const CloudLightStep &step = lightSteps[i];
        Int sx = x + step.dx, sz = z + step.dz;
        if (spherical) {
          // Beyond the edge of a spherical cloud nothing dims the light, so it counts in full.
          if (sx < 0 || sx >= w || sz < 0 || sz >= d) {
            s += strength * step.weight;
            continue;
          }
        } else {
          sx %= w;
          sz %= d;
        }
        s += below[sz * w + sx] * step.weight;
      }
    }
    Flt pass, t;
    Byte density;
    if (m > 0) {
      // Detail starts at the cell's own density and halves each octave, so thin edges get faint
      // detail. It rereads this layer's noise at x and z times 2, 4 and so on, wrapped to the
      // grid.
      Flt amp = m;
      for (Int k = 1; k <= building.detail; ++k) {
        Int cx = (x << k) % w, cz = (z << k) % d;
        m += (noiseBytes[(l * d + cz) * w + cx] * (2.0f / 255) - 1) * amp;
        amp *= 0.5f;
      }
      m = Sat(m) * densityFactor2;
      // Half the density is taken from the light going on. At m 0.64, 68% passes and the ambient
      // part is scaled by 0.752.
      pass = (1 - m / 2) * s;
      density = ToByte(m);
      t = (1 - std::sqrt(Max(m, 0.0f)) * 0.31f) * ambient;
    } else {
      pass = s;
      density = 0;
      t = ambient;
    }
    passed[x] = pass;
    out[x * 2] = ToByte(t + s);
    out[x * 2 + 1] = density;
  }
}

void VolumetricClouds::finish() {
  if (!state) return;
  if (state == 2) {
    if (!pool) return;
    // The pool's rows may need the display (none do now); never wait holding its lock.
    SyncLock &lock = Display::lock();
    Int held = lock.depth();
    for (Int i = 0; i < held; ++i) lock.leave();
    pool->waitCall(this, BuildCall);
    for (Int i = 0; i < held; ++i) lock.enter();
  }
  Bool built = ready;
  state = 0;
  ready = false;
  // Without a completed build the old image and `current` stay.
  if (!built) return;
  if (D.created() && (image.is() || image.createTry(width, depth, layerCount, R8G8, IMAGE_3D, 1, false)))
    image.setMipData(output.data(), width * 2, 0);
  current = building;
}

Bool VolumetricClouds::visible() const {
  // A build under way counts as visible even at density 0, so that draw goes on to `finish`, which
  // takes the result.
  if (current.density <= 0 && !state) return false;
  if (Renderer.reflectionActive && !drawInReflection) return false;
  return true;
}

void VolumetricClouds::draw() {
  if (!visible()) return;
  finish();
  RendererClass &R = Renderer;
  if (!image.is() || !R.colour) return;
  static VolCloudShaders shaders;
  shaders.load();
  if (!shaders.file) return;
  // Drawn small first, no higher than the image's second size, the colour target or the limit,
  // then applied to the colour target. A height of 256 at aspect 2 gives 512 by 256.
  Int h = Max(1, Min(Min(image.size.y, R.colour->h()), maxTargetHeight));
  Flt aspect = D.viewActive.rect.h() > 0 ? Flt(D.viewActive.rect.w()) / D.viewActive.rect.h() : 1;
  Int w = Max(1, Int(std::lround(h * aspect)));
  RenderTargetPtr target;
  target.get(w, h, 1, RT_RGBA);
  R.set(target.target(), nullptr, nullptr, nullptr, nullptr, false);
  D.alpha(0);
  if (MainShaders.Vol) MainShaders.Vol->image = &image;
  if (shaders.Clouds) shaders.Clouds->draw(nullptr);
  R.set(R.colour.target(), nullptr, nullptr, nullptr, R.depth.target(), true, DEPTH_READ_ONLY_IF_ANY);
  Sky.setFracMulAdd();
  if (MainShaders.Color[0]) MainShaders.Color[0]->set(color);
  D.alpha(2);
  if (Shader *apply = shaders.CloudsDraw[R.depthIsReadable() ? 1 : 0]) apply->draw(target.target(), nullptr);
}

void VolumetricClouds::drawShadow() {
  if (!visible() || !D.shadowMode) return;
  finish();
  if (!image.is()) return;
  static VolCloudShaders shaders;
  shaders.load();
  if (!shaders.file) return;
  if (shaders.Cloud) shaders.Cloud->set(Vec4(height, value0, value1, value2));
  if (shaders.CloudMap) shaders.CloudMap->set(Vec4(offset.x, offset.y, 0, 0));
  if (MainShaders.Vol) MainShaders.Vol->image = &image;
  if (shaders.CloudsMap) shaders.CloudsMap->draw(nullptr);
}

void VolumetricClouds::del() {
  if (pool) {
    // Every level of the display lock is let go before waiting, as in `finish`; the buffers are
    // freed only after both waits, since running calls still use them.
    Int held = Display::lock().depth();
    for (Int i = 0; i < held; ++i) Display::lock().leave();
    pool->cancel(this, BuildCall);
    pool->cancel(this, NoiseCall);
    pool->waitCall(this, BuildCall);
    pool->waitCall(this, NoiseCall);
    for (Int i = 0; i < held; ++i) Display::lock().enter();
  }
  state = 0;
  ready = false;
  noisePending = false;
  noiseBytes.freeAll();
  output.freeAll();
  for (auto &plane : lightPlanes) plane.freeAll();
  image.del();
  current = VolumetricCloudParams();
  pool = nullptr;
}

// The cloud step --------------------------------------------------------------------------------------
void CloudsClass::draw() {
  if (!on) return;
  RendererClass &R = Renderer;
  if (R.depthIsReadable()) volumetric.draw();
  layered.draw();
  if (R.depthIsReadable() && R.colour) {
    Sky.setFracMulAdd();
    // Bound again because the volumetric draw leaves the colour target bound without the rays
    // mask, and the layered draw may return before binding anything.
    R.set(R.colour.target(), Sun.raysMask.target(), nullptr, nullptr, R.depth.target(), true,
          DEPTH_READ_ONLY_IF_ANY);
    D.alpha(2);
    D.depthWrite(false);
    R.setStage(10);
    R.eachView([&] { R.callback(); });
    D.depthWrite(true);
  }
}
}  // namespace Ko
