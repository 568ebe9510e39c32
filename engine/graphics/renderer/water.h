#pragma once
// Water: materials shared through the "Water Material" cache, the planes stored in world areas
// (a mesh with a material and a depth) and the one water object with its optional endless ocean
// and the settings every water shares. Each frame the water asks the world in stage 11 whether
// the camera is under some water and which flat planes want a reflection, then draws.
#include "engine/core/cache.h"
#include "engine/graphics/mesh_render.h"
#include "engine/graphics/render_target.h"
#include "engine/math/mesh_base.h"
#include "engine/math/solids.h"
#include "engine/math/vec.h"

namespace Ko {
class File;
class Image;
class Shader;
class String;

struct WaterMtrl {
  Flt density, densityAdd, underDensity, underDensityAdd, scaleColor, scaleNormal, scaleBump, rough, reflectFake,
      reflect, refract, refractReflect, underRefract, specular, wave, fresnelPower, fresnelRough;
  Vec fresnelColor, color, underColor0, underColor1;
  CacheRef<Image> colorMap, normalMap, bumpMap;

  WaterMtrl() { defaults(); }
  WaterMtrl(const WaterMtrl &) = delete;
  WaterMtrl &operator=(const WaterMtrl &) = delete;
  ~WaterMtrl() { releaseImages(); }

  // The defaults, images released; forgets being the material last sent.
  WaterMtrl &reset();
  void releaseImages();
  Bool hasWaves() const;
  // Every parameter and the three images, unless this is the material last sent.
  void set() const;
  // By (kind, path, waves, bump image, depth readable).
  Shader *technique(Int kind) const;

  // Version 0 and its fields; anything else resets and fails.
  Bool load(File &f, const Char *folder);
  Bool save(File &f, const Char *folder) const;
  // The "Water Material" cache's load function: the defaults and false for a file not there.
  Bool load(const String &name);

 private:
  void defaults();
};
extern Cache<WaterMtrl> WaterMtrls;
template <> Cache<WaterMtrl> &CacheOf<WaterMtrl>();
// The material whose parameters the shaders hold now; null forgets it.
extern const WaterMtrl *WaterMtrlLast;

// The plane's faces, as triangles, halved along their longest edges while such an edge is longer
// than its distance from the eye times 8 / density (so near the eye the water is finer), at most
// kWaterTessellationLevels times over; positions only. The faces cover what the plane's cover.
constexpr Int kWaterTessellationLevels = 8;
void WaterTessellate(const MeshBase &base, const Vec &eye, Flt density, MeshBase &out);

// A water plane of a world area; the area hooks name it Water.
struct Water {
  Flt depth = 0;  // the volume reaches this far below the box bottom
  Byte kind = 0;  // 0 lake, 1 river
  Box box;
  MeshBase base;
  MeshRender render;
  CacheRef<WaterMtrl> material;  // null: the ocean's
  // The tessellated mesh drawn while the display tessellates, made again when the eye has moved
  // on or the density changed.
  mutable MeshRender tessellated;
  mutable Vec tessellatedEye;
  mutable Flt tessellatedDensity = 0;

  Water() = default;
  Water(const Water &) = delete;
  Water &operator=(const Water &) = delete;

  const WaterMtrl &materialOrOcean() const;
  // What pass 0 draws: the plane's mesh, or while tessellating its tessellation for the eye.
  const MeshRender &drawnMesh(const Vec &eye) const;
  // For the water object's current pass: 0 draw, 1 ask for a reflection, 2 the under-water test.
  void draw() const;
  // The surface height over the point: false outside the box in x and z, above its top or below
  // its bottom - depth, and where no face lies over the point.
  Bool heightAt(const Vec &point, Flt &height) const;
  Bool save(File &f, const Char *folder) const;
  // A failure clears the material, the depth, the kind and the box.
  Bool load(File &f, const Char *folder);
};
using WaterPlane = Water;

class WaterClass : public WaterMtrl {
 public:
  Byte ocean = 0;
  Byte reflection = 1;
  Byte reflectionShadows = 0, reflectionShift = 2;
  PlaneM plane{VecD(0, 0, 0), Vec(0, 1, 0)};
  Byte drawLate = 1;  // 0: drawn early into its own buffers where the deferred path allows
  Byte oceanVisible = 0, earlyDrawn = 0;
  Byte pass = 0;  // of stage 11: 0 draw, 1 reflection requests, 2 under-water test
  Byte tessellate = 0, depthReadable = 0;
  Flt underAmount = 0;
  Vec2 offset;
  Vec2 yMulAdd;
  Vec oceanQuad[4];
  PlaneM underPlane;
  MeshBase oceanBase;
  MeshRender oceanMesh;
  CacheRef<WaterMtrl> underMaterialRef;
  const WaterMtrl *underMaterial = nullptr;  // the ocean's own while under it
  Int reflectionType = 0;  // the renderer's typeAlt follows it
  Bool begun = false;
  Bool ownDepth = false;  // drawn into a depth of its own, merged afterwards

  // From the renderer's create: the ocean mesh over the unit square.
  void create();
  void del();
  // The offset advances by velocity x the frame step.
  void advance(const Vec2 &velocity);
  void update();
  void draw();
  void begin();
  void end();
  void setUnder(const PlaneM &plane, const WaterMtrl &material, const CacheRef<WaterMtrl> *ref);
  // The camera is wholly under water.
  Bool fullyUnder() const { return underMaterial && underAmount >= 1; }
  void bindTargets();
  void resetSlots();
  // Below 0: automatic (forward); above 1: 1.
  void reflectionRenderType(Int t);

  RenderTargetPtr colourCopy, depthCopy;
};
extern WaterClass TheWater;

// The ocean mesh's texture coordinate after the outer ring is spread six times further.
Flt WaterOceanTex(Flt t);

// The frame's water passes. Early: deferred, into the water's own buffers before the lights
// when the water may be drawn early. After the lights: the water drawn, or its buffers applied;
// true when a debug display of them ended the frame.
void WaterEarly();
Bool WaterAfterLights();
// The tint while the camera is below a water surface.
void UnderWater();
// Lights on the water: true while a water normal target exists; WaterLight then adds one light,
// its shadow factor made, into the water's light buffer (deferred only).
Bool WaterLit();
struct Light;
void WaterLight(const Light &light, Bool forward);

// The area hooks of water planes.
void WaterInstall();
}  // namespace Ko
