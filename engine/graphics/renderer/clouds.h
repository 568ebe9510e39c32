#pragma once
// The renderer's clouds: up to four scrolling cloud images on a dome around the camera (drawn
// in a pass of their own or inside the sky's), and volumetric clouds, a 3D density-and-light
// image built on the thread pool. The cloud step of the frame draws both and then lets the game
// draw cloud-like geometry in stage 10.
#include "engine/core/cache.h"
#include <atomic>

#include "engine/core/memc.h"
#include "engine/core/sync.h"
#include "engine/graphics/image.h"
#include "engine/graphics/mesh_render.h"
#include "engine/math/noise.h"
#include "engine/math/vec.h"

namespace Ko {
class Shader;
class ShaderFile;
struct ShaderParam;
class ThreadPool;

class LayeredClouds {
 public:
  struct Layer {
    Vec4 colorL = Vec4(1, 1, 1, 1);  // linear rgb, alpha the opacity
    Flt scale = 0;
    Vec2 position, velocity;
    CacheRef<Image> image;
    Layer &color(const Vec4 &gamma);
  };
  Bool mergeWithSky = false, drawInReflection = false;
  Layer layers[4];
  Byte count = 0;
  Flt frac = 0.9f;     // dome radius over the view range
  Flt scaleYValue = 1.05f;
  MeshRender mesh;

  LayeredClouds();
  void create();
  void del();
  // 1..2.
  LayeredClouds &scaleY(Flt y);
  // Layers in use (at most 4); an image, when given, goes to every used layer.
  LayeredClouds &setLayers(Int n, Image *image = nullptr);
  // Scrolls the used layers by the game-time step.
  void update();
  void update(Flt gameStep);
  void setShaderParams();
  Bool needsFractional() const { return count > 0 && !mergeWithSky && frac < 1; }
  // The dome radius for a view: at least just beyond the near clip.
  static Flt DomeRadius(Flt range, Flt frac, Flt nearClip);
  void draw();

  ShaderFile *file = nullptr;
  ShaderParam *LCRange = nullptr, *CL[4] = {};
  Shader *techniques[5][2] = {};  // by count and fading
};

// One layer's step of the light through the volume: from the cell at (x + dx, z + dz) of the
// layer below.
struct CloudLightStep {
  Int dx = 0, dz = 0;
  Flt weight = 0;
};

struct VolumetricCloudParams {
  Byte detail = 0;  // octaves added to dense cells
  Flt density = 0, start = 0, end = 0, unused = 0, ambient = 0, lightStrength = 0;
  Vec lightDir;
};

class VolumetricClouds {
 public:
  SimplexNoise noise{0};
  VolumetricCloudParams current, building;
  Bool ready = false, spherical = false;
  std::atomic<Bool> noisePending{false};
  SyncEvent noiseDone{false};  // set once the noise pass of the build has run
  std::atomic<Byte> state{0};  // 0 idle, 1 building on the caller, 2 on the pool; cleared to stop
  Byte lightCount = 0;
  CloudLightStep lightSteps[3];
  Int layer = 0;
  Flt noiseStep = 1, octaveGain = 0.5f, densityScale = 0, densityOffset = 0, densityFactor2 = 1, vertical2 = 0;
  Flt offsetBase = 0, offsetC = 0;
  VecI tile;
  Memc<Byte> noiseBytes, output;  // output: 2 bytes a cell, light then density
  Memc<Flt> lightPlanes[2];
  ThreadPool *pool = nullptr;
  Int width = 0, depth = 0, layerCount = 0;
  Image image;
  Bool drawInReflection = false;
  Int maxTargetHeight = 540;
  Flt height = 100, value0 = 0.05f, value1 = 0.5f, value2 = 0.35f;
  Vec4 color = Vec4(1, 1, 1, 0);
  Vec2 offset;

  VolumetricClouds() = default;
  VolumetricClouds(const VolumetricClouds &) = delete;
  VolumetricClouds &operator=(const VolumetricClouds &) = delete;
  ~VolumetricClouds() { del(); }

  // The light steps of a direction; in the tiled form negative steps wrap by the grid size.
  static Int LightSteps(const Vec &dir, Bool tiled, Int width, Int depth, CloudLightStep (&steps)[3]);
  // Starts a build of a grid of width x depth cells in layers: on the pool when one is given,
  // else it runs here and is finished when this returns.
  void build(const VolumetricCloudParams &params, Int width, Int depth, Int layers, Bool spherical,
             ThreadPool *pool, Flt noiseStep = 1.0f / 16, Flt octaveGain = 0.5f);
  // Waits for a pool build (outside the display lock) and takes its result.
  void finish();
  Bool visible() const;
  void draw();
  void drawShadow();
  void del();

  // The build's pieces.
  void noisePass();
  void buildStep();
  void row(Int z);
  static void NoiseCall(void *data, void *user, Int thread);
  static void BuildCall(void *data, void *user, Int thread);
};

class CloudsClass {
 public:
  Bool on = false;
  LayeredClouds layered;
  VolumetricClouds volumetric;
  // The cloud step of the frame.
  void draw();
};
extern CloudsClass Clouds;
}  // namespace Ko
