/*
 * Draws the water: an ocean plane that follows the camera, and lakes and rivers as meshes in the
 * world. WaterClass::update() comes first and finds how far the eye is under water and which
 * reflection to request. WaterEarly() may then draw into separate buffers, which WaterLight()
 * lights and WaterAfterLights() composes onto the scene; otherwise WaterAfterLights() draws the
 * water directly. UnderWater() treats the frame seen from below. The `pass` field of TheWater
 * tells Water::draw(), reached through the renderer's callback, which job to do, and WaterMtrlLast
 * spares sending the same material twice.
 */
#include "engine/graphics/renderer/water.h"

#include <cmath>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/path.h"
#include "engine/core/timer.h"
#include "engine/graphics/color.h"
#include "engine/graphics/display.h"
#include "engine/graphics/display_states.h"
#include "engine/graphics/image.h"
#include "engine/graphics/renderer/frustum.h"
#include "engine/graphics/renderer/lights.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/graphics/renderer/shader_constants.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/shader_main.h"
#include "engine/graphics/vtx_ind.h"
#include "engine/io/file.h"
#include "engine/math/area_link.h"
#include "engine/math/matrix.h"
#include "engine/math/render_link.h"
#include "engine/platform/gpu/gpu.h"

namespace Ko {
Cache<WaterMtrl> WaterMtrls("Water Material", 64, [](WaterMtrl &m, const String &name) { return m.load(name); });
template <> Cache<WaterMtrl> &CacheOf<WaterMtrl>() { return WaterMtrls; }
// The material whose values the shader parameters hold now; set() returns at once for the same
// one. Code that writes those parameters itself has to null this, as UnderWater() does.
const WaterMtrl *WaterMtrlLast = nullptr;
// Both the ocean's own material, through its WaterMtrl base, and the frame state that the water
// planes share.
WaterClass TheWater;

namespace {
// Reflection strengths and under-water amounts up to this, about 0.0005, count as zero.
constexpr Flt kSmall = 1.0f / 2048;  // 2^-11
Flt Clamp01(Flt v) { return v < 0 ? 0 : v > 1 ? 1 : v; }
Flt Mid(Flt v, Flt lo, Flt hi) { return v < lo ? lo : v > hi ? hi : v; }

// Parameters and images of the water shaders, found once the main set is bound.
struct WaterParamSet {
  // Dns doubles as the "found" mark: ready() must have returned true before the other pointers
  // here are used.
  ShaderParam *Dns = nullptr, *ScaleDif, *ScaleNrm, *ScaleBump, *Rgh_2, *RflFake, *Rfl, *Rfr, *RfrRfl, *Spc, *Wave,
              *FresnelPow, *FresnelRough, *FresnelColor, *Col, *Ofs, *YMulAdd, *RflMulAdd, *PlnPos, *PlnNrm, *Flow,
              *Clamp, *Under, *UnderRfr, *UnderCol0, *UnderCol1;
  ShaderImage *ColMap = nullptr, *NrmMap, *BumpMap, *Scene, *SceneDepth, *Reflection, *WaterDepth;
  ShaderFile *file = nullptr;
  Bool ready() {
    if (Dns) return true;
    // Until the water's shaders have brought this parameter in, ready() changes nothing and
    // returns false, so callers can simply ask again later.
    if (!ShaderParams.find(String8("WaterDns"))) return false;
    Dns = GetShaderParam("WaterDns");
    ScaleDif = GetShaderParam("WaterScaleDif");
    ScaleNrm = GetShaderParam("WaterScaleNrm");
    ScaleBump = GetShaderParam("WaterScaleBump");
    Rgh_2 = GetShaderParam("WaterRgh_2");
    RflFake = GetShaderParam("WaterRflFake");
    Rfl = GetShaderParam("WaterRfl");
    Rfr = GetShaderParam("WaterRfr");
    RfrRfl = GetShaderParam("WaterRfrRfl");
    Spc = GetShaderParam("WaterSpc");
    Wave = GetShaderParam("WaterWave");
    FresnelPow = GetShaderParam("WaterFresnelPow");
    FresnelRough = GetShaderParam("WaterFresnelRough");
    FresnelColor = GetShaderParam("WaterFresnelColor");
    Col = GetShaderParam("WaterCol");
    Ofs = GetShaderParam("WaterOfs");
    YMulAdd = GetShaderParam("WaterYMulAdd");
    RflMulAdd = GetShaderParam("WaterRflMulAdd");
    PlnPos = GetShaderParam("WaterPlnPos");
    PlnNrm = GetShaderParam("WaterPlnNrm");
    Flow = GetShaderParam("WaterFlow");
    Clamp = GetShaderParam("WaterClamp");
    Under = GetShaderParam("WaterUnder");
    UnderRfr = GetShaderParam("WaterUnderRfr");
    UnderCol0 = GetShaderParam("WaterUnderCol0");
    UnderCol1 = GetShaderParam("WaterUnderCol1");
    auto img = [](const Char8 *name) { return ShaderImages.getOrCreate(String8(name)); };
    ColMap = img("WaterColMap");
    NrmMap = img("WaterNrmMap");
    BumpMap = img("WaterBumpMap");
    Scene = img("WaterScene");
    SceneDepth = img("WaterSceneDepth");
    Reflection = img("WaterReflection");
    WaterDepth = img("WaterDepth");
    return true;
  }
  // With Dns null again, the next ready() fetches the whole set afresh.
  void forget() { *this = WaterParamSet(); }
};
WaterParamSet W;

WaterShaders &Shaders() {
  static WaterShaders set;
  return set;
}
Bool ShadersReady() {
  WaterShaders &s = Shaders();
  // Loading waits for the display and is tried on each call until it has succeeded, so callers
  // must be ready for false.
  if (!s.file && D.created()) s.load();
  return s.file != nullptr;
}

// The plane in view space. The point takes the whole view matrix, the normal only the rotation,
// since a direction must not be shifted. The point is narrowed to Vec only after the transform.
void ViewPlane(const PlaneM &plane, Vec &pos, Vec &nrm) {
  pos = Vec(plane.pos * ActiveView.viewMatrix);
  nrm = plane.normal * ActiveView.viewRotation;
}
}  // namespace

// Materials ----------------------------------------------------------------------------------------
void WaterMtrl::defaults() {
  density = 0.3f;
  densityAdd = 0.45f;
  underDensity = 0.02f;
  underDensityAdd = 0.6f;
  scaleColor = 200;
  scaleNormal = 10;
  scaleBump = 100;
  rough = 1;
  reflectFake = 0.1f;
  reflect = 0.18f;
  refract = 0.1f;
  refractReflect = 0.06f;
  underRefract = 0.01f;
  specular = 1.5f;
  wave = 0.25f;
  fresnelPower = 5.5f;
  fresnelRough = 4;
  fresnelColor = Vec(0.1f, 0.1f, 0.1f);
  color = Vec(0.42f, 0.5f, 0.58f);
  underColor0 = Vec(0.26f, 0.35f, 0.42f);
  underColor1 = Vec(0.1f, 0.2f, 0.3f);
}

void WaterMtrl::releaseImages() {
  colorMap.clear();
  normalMap.clear();
  bumpMap.clear();
}

WaterMtrl &WaterMtrl::reset() {
  defaults();
  releaseImages();
  // The shader still holds the values from before the reset, so the next set() must not skip this
  // material.
  if (WaterMtrlLast == this) WaterMtrlLast = nullptr;
  return *this;
}

// Waves need the colour map as well as a height. Without them technique() takes the flat variant,
// and the ocean is drawn as one quad.
Bool WaterMtrl::hasWaves() const { return colorMap && wave > 0.001f; }

void WaterMtrl::set() const {
  if (WaterMtrlLast == this || !W.ready()) return;
  WaterMtrlLast = this;
  // Without a reflection image in this frame both reflection strengths are sent as 0. The early
  // return above would keep an outdated choice, which is why update() clears WaterMtrlLast each
  // frame.
  const Bool rfl = Renderer.reflection.target() != nullptr;
  // Density is held just below 1 whatever the material says.
  W.Dns->set(Vec2(Mid(density, 0.0f, 0.9999999f), densityAdd));
  W.ScaleDif->set(scaleColor);
  W.ScaleNrm->set(scaleNormal);
  W.ScaleBump->set(scaleBump);
  W.Rgh_2->set(rough * 0.5f);
  W.RflFake->set(reflectFake);
  W.Rfl->set(rfl ? reflect : 0.0f);
  W.Rfr->set(refract);
  W.RfrRfl->set(rfl ? refractReflect : 0.0f);
  W.Spc->set(specular);
  W.Wave->set(wave);
  W.FresnelPow->set(fresnelPower);
  W.FresnelRough->set(fresnelRough);
  W.FresnelColor->set(GammaToLinear(fresnelColor));
  W.Col->set(GammaToLinear(color));
  W.ColMap->image = colorMap.get();
  W.NrmMap->image = normalMap.get();
  W.BumpMap->image = bumpMap.get();
}

Shader *WaterMtrl::technique(Int kind) const {
  if (!ShadersReady()) return nullptr;
  WaterShaders &s = Shaders();
  WaterShaders::Body &body = kind == 2 ? s.Ocean : kind == 1 ? s.River : s.Lake;
  Bool waves = hasWaves();
  // Into the water's own buffers only when drawn before the lights.
  if (Renderer.typeActive == 0 && TheWater.earlyDrawn) return body.plain[waves];
  // Forward: light variant 0 (the frame's first directional light, or none), waves, and
  // whether the water reads the depth beneath it.
  return body.lit[0][waves][TheWater.depthReadable ? 1 : 0];
}

Bool WaterMtrl::save(File &f, const Char *folder) const {
  f.putUInt(0);
  // The order is the file format: load() takes the values back by index, v[0] density to v[16]
  // fresnelRough. Moving an entry here means moving it there as well.
  const Flt v[17] = {density, densityAdd, underDensity, underDensityAdd, scaleColor, scaleNormal,
                     scaleBump, rough, reflectFake, reflect, refract, refractReflect, underRefract,
                     specular, wave, fresnelPower, fresnelRough};
  f.put(v, sizeof(v));
  f.put(&fresnelColor, sizeof(Vec));
  f.put(&color, sizeof(Vec));
  f.put(&underColor0, sizeof(Vec));
  f.put(&underColor1, sizeof(Vec));
  // Image names are stored relative to the folder. An image that is not set is written as an empty
  // name, which keeps the count of strings fixed.
  for (const CacheRef<Image> *r : {&colorMap, &normalMap, &bumpMap}) {
    const Char *name = r->is() ? r->name(folder) : nullptr;
    f.putStr(name ? name : u"");
  }
  return f.ok;
}

Bool WaterMtrl::load(File &f, const Char *folder) {
  reset();
  // Starts as a version that is not accepted, so a failed read cannot pass for version 0.
  UInt version = 1;
  f.getUInt(version);
  Flt v[17];
  // save() writes the four colours one after another, which is the same layout as this array, so
  // one read takes them all.
  Vec c[4];
  String names[3];
  if (!f.ok || version != 0 || !f.get(v, sizeof(v)) || !f.get(c, sizeof(c))) {
    reset();
    return false;
  }
  // All names are read before a member changes, so a file cut short leaves the defaults and not a
  // half-filled material.
  for (String &n : names) f.getStr(n);
  if (!f.ok) {
    reset();
    return false;
  }
  density = v[0], densityAdd = v[1], underDensity = v[2], underDensityAdd = v[3], scaleColor = v[4];
  scaleNormal = v[5], scaleBump = v[6], rough = v[7], reflectFake = v[8], reflect = v[9], refract = v[10];
  refractReflect = v[11], underRefract = v[12], specular = v[13], wave = v[14], fresnelPower = v[15];
  fresnelRough = v[16];
  fresnelColor = c[0], color = c[1], underColor0 = c[2], underColor1 = c[3];
  CacheRef<Image> *refs[3] = {&colorMap, &normalMap, &bumpMap};
  // An empty name leaves the image cleared, as reset() left it.
  for (Int i = 0; i < 3; ++i)
    if (names[i].length()) refs[i]->set(names[i](), folder);
  return true;
}

Bool WaterMtrl::load(const String &name) {
  File f;
  if (!f.read(name)) {
    reset();
    return false;
  }
  // The material's own folder is passed on, so its image names are resolved from there.
  return load(f, PathFolder(name)());
}

// Planes -------------------------------------------------------------------------------------------
const WaterMtrl &Water::materialOrOcean() const {
  if (const WaterMtrl *m = material.get()) return *m;
  return TheWater;
}

Bool Water::heightAt(const Vec &p, Flt &height) const {
  if (p.x < box.min.x || p.x > box.max.x || p.z < box.min.z || p.z > box.max.z) return false;
  // The volume reaches below the box by `depth`, so a point under the surface still finds the
  // surface above it. A point above the box finds nothing.
  if (p.y > box.max.y || p.y < box.min.y - depth) return false;
  const Vec *pos = base.vtx.pos;
  if (!pos) return false;
  // Looks at the triangle from above and solves for weights u, v, w in x and z. For A (0,0,0), B
  // (4,2,0), C (0,0,4) and p at x 1, z 1: d = 16, u = 0.5, v = 0.25, w = 0.25, and the height is 2
  // * 0.25 = 0.5.
  auto tri = [&](Int a, Int b, Int c) {
    if (a < 0 || b < 0 || c < 0 || a >= base.vtx.num || b >= base.vtx.num || c >= base.vtx.num) return false;
    const Vec &A = pos[a], &B = pos[b], &C = pos[c];
    Flt d = (B.z - C.z) * (A.x - C.x) + (C.x - B.x) * (A.z - C.z);
    // A triangle that is vertical or has no area covers nothing seen from above, and d would
    // divide by about zero.
    if (std::fabs(d) < 1e-12f) return false;
    Flt u = ((B.z - C.z) * (p.x - C.x) + (C.x - B.x) * (p.z - C.z)) / d;
    Flt v = ((C.z - A.z) * (p.x - C.x) + (A.x - C.x) * (p.z - C.z)) / d;
    Flt w = 1 - u - v;
    // The small tolerance keeps a point on a shared edge from falling between both triangles
    // through rounding.
    const Flt e = -1e-5f;
    if (u < e || v < e || w < e) return false;
    height = A.y * u + B.y * v + C.y * w;
    return true;
  };
  // The first triangle that covers the point wins, triangles before quads, so the result depends
  // on the mesh order where surfaces overlap.
  for (Int i = 0; i < base.tri.num; ++i) {
    const VecI &t = base.tri.ind[i];
    if (tri(t.x, t.y, t.z)) return true;
  }
  for (Int i = 0; i < base.quad.num; ++i) {
    const VecI4 &q = base.quad.ind[i];
    if (tri(q.x, q.y, q.z) || tri(q.x, q.z, q.w)) return true;
  }
  return false;
}

void Water::draw() const {
  WaterClass &w = TheWater;
  // The caller sets TheWater.pass before the renderer's callback gets here: 1 requests a
  // reflection, 2 tests whether the eye is under this surface, and other values draw it.
  switch (w.pass) {
    case 1: {
      // One mirror plane can only stand for a level surface, so a mesh more than 0.01 high, such
      // as a sloping river, asks for none. Neither does a plane seen from below.
      if (box.max.y - box.min.y > 0.01f || render.vtxs() <= 0) return;
      if (ActiveView.camPos.y < box.min.y || !ViewFrustum(box)) return;
      Vec c = box.center();
      Renderer.requestReflection(PlaneM(VecD(c.x, box.max.y, c.z), Vec(0, 1, 0)), 0, w.reflectionShadows,
                                 w.reflectionShift);
    } break;
    case 2: {
      if (base.vtx.num <= 0) return;
      Vec p(ActiveView.camPos);
      // Lowered by the near distance plus 0.1, the height at which setUnder() starts to count. The
      // surface is thus found while the eye is still slightly above it.
      p.y -= D.viewActive.from + 0.1f;
      Flt h;
      if (heightAt(p, h)) {
        PlaneM surface(VecD(p.x, h, p.z), Vec(0, 1, 0));
        w.setUnder(surface, materialOrOcean(), material.is() ? &material : nullptr);
      }
    } break;
    default: {
      if (render.vtxs() <= 0 || !ViewFrustum(box)) return;
      const WaterMtrl &m = materialOrOcean();
      w.begin();  // first: it finds whether the depth beneath can be read
      Shader *t = m.technique(kind ? 1 : 0);
      if (!t) return;
      m.set();
      t->begin();
      const MeshRender &mesh = drawnMesh(Vec(ActiveView.camPos));
      mesh.set();
      if (Platform::GpuDevice *d = Display::device) d->drawIndexed(mesh.ib.indNum, 0, 0);
    } break;
  }
}

// Tessellation -------------------------------------------------------------------------------------
namespace {
// Splits triangles at their longest edge until the edges are short for their distance from the
// eye, and collects the corners, three for each triangle.
struct TessellationBuild {
  const Vec eye;
  const Flt share;  // an edge splits while longer than its distance times this
  Memc<Vec> &out;
  void add(const Vec &a, const Vec &b, const Vec &c, Int level) {
    Flt ab = Dist(a, b), bc = Dist(b, c), ca = Dist(c, a);
    // The longest edge, as (from, to, opposite).
    const Vec *from = &a, *to = &b, *other = &c;
    Flt longest = ab;
    if (bc > longest) from = &b, to = &c, other = &a, longest = bc;
    if (ca > longest) from = &c, to = &a, other = &b, longest = ca;
    Vec middle = (*from + *to) * 0.5f;
    // The level limit ends the recursion even when the eye lies on the edge, where the distance is
    // 0 and no length would be short enough.
    if (level >= kWaterTessellationLevels || longest <= Dist(middle, eye) * share) {
      out.add(a);
      out.add(b);
      out.add(c);
      return;
    }
    // Both halves keep the winding of the whole.
    add(*from, middle, *other, level + 1);
    add(middle, *to, *other, level + 1);
  }
};
}  // namespace

void WaterTessellate(const MeshBase &base, const Vec &eye, Flt density, MeshBase &out) {
  Memc<Vec> corners;
  // A higher density gives a smaller share and a finer mesh. Density 4 gives 2, so an edge 10 long
  // splits while its middle is nearer than 5 to the eye. The lower bound keeps a density of 0 from
  // dividing by zero.
  TessellationBuild b{eye, 8 / Max(density, 1e-3f), corners};
  const Vec *pos = base.vtx.pos;
  // An index outside the vertices yields a default point instead of a read past the array.
  auto at = [&](Int i) { return i >= 0 && i < base.vtx.num && pos ? pos[i] : Vec(); };
  for (Int t = 0; t < base.tri.num; ++t) {
    const VecI &f = base.tri.ind[t];
    b.add(at(f.x), at(f.y), at(f.z), 0);
  }
  for (Int q = 0; q < base.quad.num; ++q) {
    const VecI4 &f = base.quad.ind[q];
    // Cut along the same diagonal as in heightAt(), so a bent quad is drawn with the surface the
    // height test uses.
    b.add(at(f.x), at(f.y), at(f.z), 0);
    b.add(at(f.x), at(f.z), at(f.w), 0);
  }
  const Int n = corners.count();
  // Corners are not shared: n corners make n / 3 triangles, and the indices just count up. Only
  // positions are kept.
  out.create(n, 0, n / 3, 0, VTX_POS | TRI_IND);
  for (Int i = 0; i < n; ++i) out.vtx.pos[i] = corners[i];
  for (Int t = 0; t < n / 3; ++t) out.tri.ind[t] = VecI(t * 3, t * 3 + 1, t * 3 + 2);
}

const MeshRender &Water::drawnMesh(const Vec &eye) const {
  // Falls back to the stored mesh when tessellation is off or the source has no vertices. The
  // finer mesh is a cache that this const method refreshes.
  if (!TheWater.tessellate || base.vtx.num <= 0) return render;
  const Flt density = D.tesselationDensity;
  // Made again once the eye has moved by a tenth of its distance to the box, or by 0.5.
  Vec nearest(Min(Max(eye.x, box.min.x), box.max.x), Min(Max(eye.y, box.min.y), box.max.y),
              Min(Max(eye.z, box.min.z), box.max.z));
  // From 30 units away the mesh is rebuilt after a move of more than 3; within 5 units, or inside
  // the box, after more than 0.5.
  Flt step = Max(Dist(eye, nearest) * 0.1f, 0.5f);
  if (tessellated.vtxs() <= 0 || density != tessellatedDensity || Dist(eye, tessellatedEye) > step) {
    MeshBase fine;
    WaterTessellate(base, eye, density, fine);
    // The eye and density are recorded only on success, so a failed build draws the stored mesh
    // and is tried again at the next draw.
    if (!tessellated.create(fine, ~0u, false, false)) return render;
    tessellatedEye = eye;
    tessellatedDensity = density;
  }
  return tessellated;
}

Bool Water::save(File &f, const Char *folder) const {
  f.putUInt(0);
  f.put(&kind, 1);
  f.put(&depth, 4);
  f.put(&box, sizeof(Box));
  base.saveData(f);
  render.saveData(f);
  const Char *name = material.is() ? material.name(folder) : nullptr;
  f.putStr(name ? name : u"");
  return f.ok;
}

Bool Water::load(File &f, const Char *folder) {
  UInt version = 1;
  f.getUInt(version);
  // Kind, depth and box are read into locals and stored only once the whole record, the material
  // name included, has been read.
  Byte k = 0;
  Flt d = 0;
  Box b;
  String name;
  if (f.ok && version == 0 && f.get(&k, 1) && f.get(&d, 4) && f.get(&b, sizeof(Box)) && base.loadData(f) &&
      render.loadData(f)) {
    f.getStr(name);
    if (f.ok) {
      kind = k;
      depth = d;
      box = b;
      if (name.length())
        material.set(name(), folder);
      else
        material.clear();
      return true;
    }
  }
  material.clear();
  depth = 0;
  kind = 0;
  box = Box();
  return false;
}

// The water object ---------------------------------------------------------------------------------
Flt WaterOceanTex(Flt t) {
  // Grid coordinates at the border are pushed far outwards, 0 to -2.5 and 1 to 3.5, and inner ones
  // stay as they are. The outer cells thus reach well past the screen's edges without extra
  // vertices.
  if (t <= 1.0f / 32768 || t >= 0.9999695f) return (t - 0.5f) * 6 + 0.5f;
  return t;
}

void WaterClass::create() {
  oceanBase.createGrid(80, 130, VTX_TEX0);
  for (Int i = 0; i < oceanBase.vtx.num; ++i) {
    Vec &p = oceanBase.vtx.pos[i];
    p.y = 1 - p.y;
    if (Vec2 *t = oceanBase.vtx.tex0) t[i] = Vec2(WaterOceanTex(t[i].x), WaterOceanTex(t[i].y));
  }
  // The base is built even without a display; only the mesh for drawing needs one.
  if (D.created()) oceanMesh.create(oceanBase, ~0u, false, false);
}

void WaterClass::del() {
  oceanMesh.del();
  oceanBase.del();
  underMaterialRef.clear();
  underMaterial = nullptr;
  colourCopy.clear();
  depthCopy.clear();
  // The shaders and the parameter pointers go together, and ShadersReady() and ready() fetch them
  // again on the next use. Keeping either would leave pointers to released objects.
  Shaders() = WaterShaders();
  W.forget();
  WaterMtrlLast = nullptr;
}

void WaterClass::advance(const Vec2 &velocity) { offset += velocity * Flt(Time.step()); }

void WaterClass::reflectionRenderType(Int t) {
  if (t < 0) t = 0;  // automatic; the frame falls back to forward where deferred cannot run
  if (t > 1) t = 1;
  if (t == reflectionType) return;
  reflectionType = t;
  Renderer.typeAlt = Byte(t);
}

void WaterClass::setUnder(const PlaneM &p, const WaterMtrl &m, const CacheRef<WaterMtrl> *ref) {
  Flt nearZ = D.viewActive.from;
  Flt d = Flt(Dot(ActiveView.camPos - p.pos, VecD(p.normal)));
  // Runs from 0 to 1 over the last 0.1 above the near distance. With nearZ 0.05, an eye 0.15 above
  // the surface gives 0, 0.1 gives 0.5 and 0.05 gives 1. Below that it goes on growing past 1.
  Flt amount = 1 - (d - nearZ) * 9.99999985f;
  if (amount <= kSmall) return;
  // Of several surfaces the one the eye is deepest under wins, so the order in which the planes
  // are tested does not matter, except that the first keeps a tie.
  if (underMaterial && amount <= underAmount) return;
  underMaterial = &m;
  // The reference holds a plane's material while underMaterial points at it. The ocean's needs
  // none, because it is TheWater itself.
  if (ref)
    underMaterialRef = *ref;
  else
    underMaterialRef.clear();
  underAmount = amount;
  // Raised to the height at which the amount above reaches 0.
  underPlane = PlaneM(p.pos + VecD(p.normal) * Dbl(nearZ + 0.1f), p.normal);
}

void WaterClass::update() {
  // The results of the last frame have to go first: setUnder() only replaces a smaller amount, so
  // an old one would block the new.
  WaterMtrlLast = nullptr;
  underMaterialRef.clear();
  underMaterial = nullptr;
  underAmount = 0;
  oceanVisible = 0;
  if (ocean) {
    Flt r = D.viewActive.range;
    VecD cam = ActiveView.camPos;
    Dbl along = Dot(cam - plane.pos, VecD(plane.normal));
    // The eye dropped straight onto the plane. The ocean's quad is centred there and reaches the
    // view range to each side, so it moves along with the camera.
    VecD centre = cam - VecD(plane.normal) * along;
    setUnder(plane, *this, nullptr);
    Vec n = plane.normal, u = PerpN(n), v = Cross(n, u);
    Vec c(centre);
    Extent e;
    e.pos = c;
    // For a level ocean with u and v along the axes this is (r, wave / 2, r): flat, but thick
    // enough for the waves, so crests are not culled along with the plane.
    e.ext = Vec(Abs(u.x) + Abs(v.x), Abs(u.y) + Abs(v.y), Abs(u.z) + Abs(v.z)) * r +
            Vec(Abs(n.x), Abs(n.y), Abs(n.z)) * (wave * 0.5f);
    if (ViewFrustum(e)) {
      oceanVisible = 1;
      oceanQuad[0] = c - u * r - v * r;
      oceanQuad[1] = c + u * r - v * r;
      oceanQuad[2] = c + u * r + v * r;
      oceanQuad[3] = c - u * r + v * r;
    }
  }
  // The callbacks below need stage 11, and the caller's stage is put back at the end.
  Int saved = Renderer.stage;
  pass = 2;
  Renderer.setStage(11);
  Renderer.callback();
  pass = 0;
  if (oceanVisible && !fullyUnder()) {
    yMulAdd = Vec2(2, -1);  // the grid spans the screen's height; rays past the horizon go far
    if (reflection && reflect > kSmall)
      Renderer.requestReflection(plane, 1, reflectionShadows, reflectionShift);
  }
  // The planes are asked only when the ocean has not requested a reflection. The ocean's own
  // `reflect` is the switch for them too, even where their materials have a different value.
  if (reflection && reflect > kSmall && !Renderer.reflectionRequested && !fullyUnder()) {
    pass = 1;
    Renderer.setStage(11);
    Renderer.callback();
    pass = 0;
  }
  Renderer.setStage(saved);
}

void WaterClass::bindTargets() {
  if (!W.ready()) return;
  W.Reflection->image = Renderer.reflection.target();
  W.Scene->image = colourCopy.target();
  W.SceneDepth->image = depthCopy.target();
}

void WaterClass::resetSlots() {
  if (!W.ready()) return;
  W.Scene->image = nullptr;
  W.SceneDepth->image = nullptr;
}

void WaterClass::begin() {
  // The ocean and each plane call this, but only the first call after an end() does the work.
  // Later planes thus read the same scene copy, taken before the first water was drawn.
  if (begun) return;
  begun = true;
  ownDepth = false;
  if (!W.ready()) return;
  RendererClass &R = Renderer;
  if (R.typeActive == 0 && earlyDrawn) {
    RenderTarget *c = R.colour.target();
    Int w = c ? c->w() : 1, h = c ? c->h() : 1;
    // The early water gets its own colour, normals and cleared depth, so the scene's buffers stay
    // untouched until WaterAfterLights() joins them.
    R.waterColour.get(w, h, 1, RenderTargetKindFor(0, true));
    R.waterNormal.get(w, h, 1, RT_RGBA_H);
    R.waterDepth.getDepth(w, h, 1, false);
    ownDepth = true;
    R.set(R.waterColour.target(), R.waterNormal.target(), nullptr, nullptr, R.waterDepth.target(), true);
    D.clearCol(0, Vec4(0, 0, 0, 0));
    // The normals start from a unit vector and not from zero.
    D.clearCol(1, Vec4(0, 0, -1, 0));
    D.clearDepth();
  } else {
    if (MainShaders.LightDir) {
      const Light *first = Lights.count() ? &Lights[0] : nullptr;
      Vec4 dir[2] = {Vec4(0, -1, 0, 0), Vec4(0, 0, 0, 0)};
      if (first && first->kind == LIGHT_DIR) {
        // Turned into view space; without a leading directional light, a black one pointing down
        // takes its place.
        Vec v = first->dir.dir * ActiveView.viewRotation;
        dir[0] = Vec4(v.x, v.y, v.z, 0);
        dir[1] = Vec4(first->dir.color.x, first->dir.color.y, first->dir.color.z, 0);
      } else {
        Vec v = Vec(0, -1, 0) * ActiveView.viewRotation;
        dir[0] = Vec4(v.x, v.y, v.z, 0);
      }
      MainShaders.LightDir->set(&dir);
    }
    colourCopy = R.frameCopy();
    depthCopy.clear();
    // Water reads the depth beneath it from a copy: the bound depth cannot be read meanwhile.
    if (R.depthIsReadable() && R.depth->texture && Display::device) {
      depthCopy.getDepth(R.depth->w(), R.depth->h(), 1, false);
      // A direct copy needs matching formats. When they differ the copy is dropped, and
      // depthReadable then makes technique() pick the variant that does without it.
      if (depthCopy && depthCopy->type == R.depth->type && depthCopy->texture)
        Display::device->copySubresource(depthCopy->texture, 0, R.depth->texture, 0);
      else
        depthCopy.clear();
    }
    depthReadable = depthCopy ? 1 : 0;
    bindTargets();
    R.set(R.colour.target(), nullptr, nullptr, nullptr, R.depth.target(), true);
  }
  D.alpha(0);
  SetMatrix(Matrix(1.0f));
  D.depth(true);
  D.depthWrite(true);
  D.depthFunc(5);
  W.Flow->set(Flt(Time.gameTime() * 3));
  W.Ofs->set(offset);
  // Lookups stop half a texel inside the reflection, so filtering does not reach over its border.
  // A 512x256 image gives 0.00098 to 0.99902 across and 0.00195 to 0.99805 down.
  Vec4 clamp(0, 0, 1, 1);
  if (RenderTarget *r = Renderer.reflection.target(); r && r->w() > 0 && r->h() > 0)
    clamp = Vec4(0.5f / r->w(), 0.5f / r->h(), 1 - 0.5f / r->w(), 1 - 0.5f / r->h());
  W.Clamp->set(clamp);
  if (Renderer.reflection) {
    Vec pos, nrm;
    ViewPlane(Renderer.reflectionPlane, pos, nrm);
    W.PlnPos->set(pos);
    W.PlnNrm->set(nrm);
  }
}

void WaterClass::end() {
  if (!begun) return;
  begun = false;
  D.alpha(1);
  D.depthDefault();
  // After an early draw the copies are not set yet; WaterAfterLights() fills and clears them
  // itself.
  if (!(Renderer.typeActive == 0 && earlyDrawn)) {
    resetSlots();
    colourCopy.clear();
    depthCopy.clear();
  }
}

void WaterClass::draw() {
  // The planes are tessellated on the processor, so any device can.
  tessellate = D.tessellationOn ? 1 : 0;
  // For deferred frames this is settled here; otherwise begin() finds it once it has tried to copy
  // the depth.
  if (Renderer.typeActive == 0) depthReadable = Renderer.depthIsReadable();
  if (!W.ready()) return;
  Int saved = Renderer.stage;
  Renderer.eachView([this] {
    Vec4 mulAdd(1, 1, 0, 0);
    if (Renderer.reflection) {
      // Both eyes' reflections side by side in stereo.
      Flt x = Renderer.viewCount > 1 && Renderer.viewIndex ? -1.0f : 0.0f;
      // Scale in the first two, offset in the last two. In stereo the first eye's x of 0..0.5
      // becomes 0..1 by x * 2, and the second's 0.5..1 becomes 0..1 by x * 2 - 1.
      mulAdd = Vec4(Renderer.viewCount > 1 ? 2.0f : 1.0f, 1, x, 0);
    }
    W.RflMulAdd->set(mulAdd);
    if (oceanVisible) {
      begin();
      if (Shader *t = technique(2)) {
        WaterMtrl::set();
        // Waves need the vertices of the grid; a flat ocean gets by with the four corners update()
        // worked out.
        if (hasWaves() && oceanMesh.vtxs() > 0) {
          Vec pos, nrm;
          ViewPlane(plane, pos, nrm);
          // begin() may have put the reflection's plane here, so the ocean's own is sent after it.
          W.PlnPos->set(pos);
          W.PlnNrm->set(nrm);
          W.YMulAdd->set(yMulAdd);
          t->begin();
          oceanMesh.set();
          if (Platform::GpuDevice *d = Display::device) d->drawIndexed(oceanMesh.ib.indNum, 0, 0);
        } else {
          Batcher.shader(t);
          Batcher.setType(VI_3D_FLAT, VI_QUAD_IND);
          if (Vec *v = static_cast<Vec *>(Batcher.addVtx(4)))
            for (Int k = 0; k < 4; ++k) v[k] = oceanQuad[k];
          Batcher.end();
        }
      }
    }
    if (!fullyUnder()) {
      pass = 0;
      // With pass 0 and stage 11 the callback reaches Water::draw() for the planes, which share
      // the begin() already done.
      Renderer.setStage(11);
      Renderer.callback();
    }
  });
  Renderer.setStage(saved);
  end();
}

// Frame passes -------------------------------------------------------------------------------------
void WaterEarly() {
  RendererClass &R = Renderer;
  // The frame's deferred buffers take the water when it may be drawn before the lights.
  if (!TheWater.drawLate && R.depthIsReadable() && R.typeActive == 0) {
    TheWater.earlyDrawn = 1;
    TheWater.draw();
  } else {
    TheWater.earlyDrawn = 0;
  }
}

namespace {
Byte LightKind() { return D.highPrecisionLights ? RT_RGBA_H : RT_RGBA; }

// The water's light buffer, cleared to the ambient colour when made.
void WaterLightBuffer() {
  RendererClass &R = Renderer;
  // Both WaterLight() and WaterAfterLights() call this, and the first makes the buffer. A frame
  // without lights thus still gets the ambient colour, and a later light does not clear what is
  // there.
  if (R.waterLight || !R.waterDepth) return;
  R.waterLight.get(R.waterDepth->w(), R.waterDepth->h(), 1, LightKind());
  R.set(R.waterLight.target(), nullptr, nullptr, nullptr, nullptr, false);
  Vec a = D.ambientColor;
  D.clearCol(Vec4(a.x, a.y, a.z, 0));
}
}  // namespace

Bool WaterLit() { return Renderer.waterNormal.target() != nullptr; }

// One deferred light into the water's light buffer, through the water's own depth and normals.
void WaterLight(const Light &light, Bool forward) {
  RendererClass &R = Renderer;
  if (forward || !R.waterNormal || !R.waterDepth) return;
  // The shadowed technique reads the shadow factor, so it is chosen only when that image exists.
  Bool shadow = light.shadow && R.shadowFactor;
  Shader *t = DeferredLightTechnique(light.kind, shadow, false);
  if (!t) return;
  WaterLightBuffer();
  R.set(R.waterLight.target(), nullptr, nullptr, nullptr, R.waterDepth.target(), true, DEPTH_READ_ONLY);
  D.alpha(3);
  if (MainShaders.Img) MainShaders.Img->image = R.waterNormal.target();
  if (MainShaders.ImgMS) MainShaders.ImgMS->image = R.waterNormal.target();
  if (shadow && MainShaders.ImgX) MainShaders.ImgX->image = R.shadowFactor.target();
  // The light is worked out at the water's surface and not at the ground beneath, so the slot
  // takes the water's depth for these draws and gets the scene's back afterwards.
  if (MainShaders.Depth) MainShaders.Depth->image = R.waterDepth.target();
  R.eachView([t] {
    if (!LightRect()) return;
    SetLightShaderParams();
    D.depth(true);
    D.depthWrite(false);
    D.depthFunc(Platform::GPU_LESS);
    t->draw(&CurrentLight.rect);
  });
  if (MainShaders.Depth) MainShaders.Depth->image = R.depth1.target();
  D.depthDefault();
}

namespace {
Bool WaterDepthSwap(RenderTargetPtr &waterDepth) {
  RendererClass &R = Renderer;
  // Compared before the swap, because afterwards depth1 is already the water's. If both were one
  // target they stay one; the caller is left holding the old depth1.
  if (R.depth.target() == R.depth1.target()) R.depth = waterDepth;
  std::swap(R.depth1, waterDepth);
  if (MainShaders.Depth) MainShaders.Depth->image = R.depth1.target();
  if (MainShaders.DepthMS) MainShaders.DepthMS->image = R.depth.target();
  return true;
}
}  // namespace

Bool WaterAfterLights() {
  RendererClass &R = Renderer;
  if (!TheWater.earlyDrawn) {
    // The late path: the water is drawn straight onto the lit scene, using copies that begin()
    // takes.
    R.set(R.colour.target(), nullptr, nullptr, nullptr, R.depth.target(), true);
    TheWater.draw();
    R.reflection.clear();
    return false;
  }
  if (R.waterColour && W.ready() && ShadersReady()) {
    WaterLightBuffer();
    // The lit scene is kept as the image seen through the water, while the composed result goes
    // into a new target.
    RenderTargetPtr scene = R.colour;
    R.colour.get(scene->w(), scene->h(), scene->samples, RenderTargetKindOf(scene->type));
    TheWater.colourCopy = scene;
    TheWater.depthCopy = R.depth1;
    TheWater.bindTargets();
    SetMatrix(Matrix(1.0f));
    // The water's and the scene's depths are read, so neither is bound.
    R.set(R.colour.target(), nullptr, nullptr, nullptr, nullptr, true);
    D.alpha(0);
    // The compose is one draw for all early water, so it runs with the ocean's material, whatever
    // the planes use.
    const WaterMtrl &m = TheWater;
    m.set();
    if (MainShaders.Img) MainShaders.Img->image = R.waterNormal.target();
    if (MainShaders.Img3) MainShaders.Img3->image = R.waterColour.target();
    if (MainShaders.Col) MainShaders.Col->image = R.waterLight.target();
    if (W.WaterDepth) W.WaterDepth->image = R.waterDepth.target();
    Bool refract = m.refract > 1.0f / 8192;
    Shader *apply = Shaders().Apply[scene->samples > 1][refract];
    R.eachView([&] { apply->draw(nullptr); });
    TheWater.resetSlots();
    if (W.WaterDepth) W.WaterDepth->image = nullptr;
    // The water's depth joins the frame's: drawn where the water is nearer, or taken whole.
    if (TheWater.ownDepth && MainShaders.SetDepth && MainShaders.Depth) {
      Image *saved = MainShaders.Depth->image;
      MainShaders.Depth->image = R.waterDepth.target();
      auto merge = [](RenderTarget *into) {
        Renderer.set(nullptr, nullptr, nullptr, nullptr, into, true);
        D.depthLock(true);
        D.depthFunc(5);
        MainShaders.SetDepth->draw(nullptr);
        D.depthUnlock();
      };
      if (R.depth1) merge(R.depth1.target());
      // depth and depth1 can be the same target, which must not be merged twice.
      if (R.depth && R.depth.target() != R.depth1.target()) merge(R.depth.target());
      MainShaders.Depth->image = saved;
      D.depthDefault();
    } else if (TheWater.ownDepth) {
      WaterDepthSwap(R.waterDepth);
    }
    TheWater.colourCopy.clear();
    TheWater.depthCopy.clear();
    D.alpha(1);
    if (R.debugShow >= 10 && R.debugShow <= 12) return true;  // the buffers go with the frame's end
  }
  R.waterColour.clear();
  R.waterNormal.clear();
  R.waterDepth.clear();
  R.waterLight.clear();
  R.reflection.clear();
  return false;
}

void UnderWater() {
  RendererClass &R = Renderer;
  const WaterMtrl *m = TheWater.underMaterial;
  if (!m || !R.depthIsReadable() || R.drawsIntoOutput() || !W.ready() || !ShadersReady()) return;
  // The amount passes 1 as the eye sinks: with nearZ 0.05 and the eye 1 below the surface it is
  // 11.5, used as 1.
  Flt under = Clamp01(TheWater.underAmount);
  Flt refraction = under * m->underRefract;
  // The flag picks both the technique and the blend mode, so the two have to stay in step.
  Bool refract = refraction > 1.0f / 8192;
  R.set(R.colour.target(), nullptr, nullptr, nullptr, nullptr, true);
  // The shader reads the frame while writing it, which needs a copy; without one the effect is
  // left out for this frame.
  RenderTargetPtr copy = R.frameCopy();
  if (!copy) return;
  R.set(R.colour.target(), nullptr, nullptr, nullptr, nullptr, true);
  D.alpha(refract ? 0 : 2);
  if (MainShaders.Step) MainShaders.Step->set(Flt(Time.appTime()));
  Vec pos, nrm;
  ViewPlane(TheWater.underPlane, pos, nrm);
  W.PlnPos->set(pos);
  W.PlnNrm->set(nrm);
  W.Under->set(under);
  W.UnderRfr->set(refraction);
  W.Dns->set(Vec2(Mid(m->underDensity, 0.0f, 0.9999999f), m->underDensityAdd));
  // The density parameter is shared with the surface materials, so the next set() has to send its
  // values again even for the same material.
  WaterMtrlLast = nullptr;
  W.UnderCol0->set(GammaToLinear(m->underColor0));
  W.UnderCol1->set(GammaToLinear(m->underColor1));
  W.Scene->image = copy.target();
  if (MainShaders.Img) MainShaders.Img->image = copy.target();
  Shader *t = Shaders().Under[refract];
  R.eachView([&] { t->draw(nullptr); });
  W.Scene->image = nullptr;
  D.alpha(1);
}

void WaterInstall() {
  // Fills the area code's table of functions. What newWater creates has to go back through
  // deleteWater, which matches its `new`.
  AreaGraphicsLink &a = AreaGraphicsServices;
  a.newWater = [] { return new Water; };
  a.deleteWater = [](Water *w) { delete w; };
  a.loadWater = [](Water &w, File &f, const Char *folder) { return w.load(f, folder); };
  a.saveWater = [](const Water &w, File &f, const Char *folder) { return w.save(f, folder); };
  a.drawWater = [](const Water &w) { w.draw(); };
}
}  // namespace Ko
