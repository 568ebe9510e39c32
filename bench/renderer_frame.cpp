// A whole frame of the renderer on the OpenGL device, 960 x 540, forward: a furnished room of
// about two hundred meshes (floor, walls, tables, benches, barrels and crates as boxes of their
// sizes, in a few materials) lit by a shadowing sun through the windows and six point lights,
// a stand-in until the game's furnished tavern can be built here. Each benchmark alternates its
// frame with the single-sample frame without anti-aliasing (bench/support/alternate.h); its
// counters hold the plain frame's time and the cost ratio: four samples, and the morphological
// anti-aliasing. Run with SDL_VIDEODRIVER=offscreen where there is no display.
#include <benchmark/benchmark.h>

#include <vector>

#include "support/alternate.h"
#include "support/gl_display.h"

#include "engine/graphics/display.h"
#include "engine/graphics/image_file.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/renderer/camera.h"
#include "engine/graphics/renderer/lights.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/io/file.h"
#include "engine/io/pak_set.h"

namespace {
using namespace Ko;
constexpr Int kW = 960, kH = 540;

// A box of 24 vertices and 6 quads about the origin, wound clockwise from outside.
MeshBase Box(const Vec &half) {
  MeshBase m(24, 0, 0, 6, VTX_POS | VTX_NRM | VTX_TEX0 | QUAD_IND);
  const Vec axes[6] = {Vec(1, 0, 0), Vec(-1, 0, 0), Vec(0, 1, 0), Vec(0, -1, 0), Vec(0, 0, 1), Vec(0, 0, -1)};
  for (Int f = 0; f < 6; ++f) {
    Vec n = axes[f], u = Abs(n.y) > 0.5f ? Vec(1, 0, 0) : Vec(0, 1, 0), v = Cross(n, u);
    Vec corner[4] = {n + u + v, n + u - v, n - u - v, n - u + v};
    const Vec2 mapped[4] = {Vec2(1, 1), Vec2(1, 0), Vec2(0, 0), Vec2(0, 1)};
    for (Int k = 0; k < 4; ++k) {
      m.vtx.pos[f * 4 + k] = Vec(corner[k].x * half.x, corner[k].y * half.y, corner[k].z * half.z);
      m.vtx.nrm[f * 4 + k] = n;
      m.vtx.tex0[f * 4 + k] = mapped[k];
    }
    Int a = f * 4;
    VecI4 q(a, a + 1, a + 2, a + 3);
    if (Dot(Cross(m.vtx.pos[a + 1] - m.vtx.pos[a], m.vtx.pos[a + 3] - m.vtx.pos[a]), n) < 0) q = VecI4(a, a + 3, a + 2, a + 1);
    m.quad.ind[f] = q;
  }
  return m;
}

struct Placed {
  Mesh *mesh;
  Matrix matrix;
};

struct Room {
  std::vector<Mesh *> meshes;
  std::vector<Placed> placed;
  Material wood, stone, cloth, metal;
  Camera camera;
  LightDir sun;
  std::vector<LightPoint> lamps;
  Bool ok = false;

  // A stored mesh of the box in the material, as the game's meshes are loaded.
  Mesh *make(const Vec &half, Material &material) {
    Mesh made;
    made.lod0.setParts(1);
    made.lod0.parts[0].base = Box(half);
    made.setRender(0);
    File f;
    f.writeMem();
    if (!made.saveData(f)) return nullptr;
    f.pos(0);
    Mesh *m = new Mesh;
    if (!m->loadData(f, u"")) return nullptr;
    m->lod0.parts[0].defaultVariation.material.set(&material);
    m->setShader();
    meshes.push_back(m);
    return m;
  }
  void place(Mesh *m, const Vec &at, Flt turn = 0) {
    Matrix matrix(at);
    static_cast<Matrix3 &>(matrix) = Matrix3().setRotateY(turn);
    placed.push_back({m, matrix});
  }

  Room() {
    if (!KoBench::OpenGlDisplay(kW, kH, RendererInstall)) return;
    D.lock().enter();
    ImageFilesInstall();
    Renderer.setType(1);
    D.setShadowMapSize(1024);
    const Flt colours[4][3] = {{0.45f, 0.3f, 0.18f}, {0.5f, 0.5f, 0.48f}, {0.6f, 0.2f, 0.2f}, {0.4f, 0.42f, 0.45f}};
    Material *all[4] = {&wood, &stone, &cloth, &metal};
    for (Int i = 0; i < 4; ++i)
      for (Int c = 0; c < 3; ++c) all[i]->params[c] = colours[i][c];
    Mesh *floor = make(Vec(10, 0.1f, 8), wood), *wall = make(Vec(10, 2, 0.2f), stone), *side = make(Vec(0.2f, 2, 8), stone);
    Mesh *table = make(Vec(0.8f, 0.05f, 0.5f), wood), *leg = make(Vec(0.05f, 0.4f, 0.05f), wood);
    Mesh *bench = make(Vec(0.8f, 0.04f, 0.18f), wood), *barrel = make(Vec(0.35f, 0.5f, 0.35f), wood);
    Mesh *crate = make(Vec(0.3f, 0.3f, 0.3f), wood), *cloth1 = make(Vec(0.5f, 0.01f, 0.35f), cloth);
    Mesh *mug = make(Vec(0.05f, 0.07f, 0.05f), metal), *bar = make(Vec(4, 0.55f, 0.4f), wood);
    for (Mesh *m : {floor, wall, side, table, leg, bench, barrel, crate, cloth1, mug, bar})
      if (!m) return;
    place(floor, Vec(0, -0.1f, 0));
    place(wall, Vec(0, 2, 8));
    place(wall, Vec(0, 2, -8));
    place(side, Vec(-10, 2, 0));
    place(side, Vec(10, 2, 0));
    place(bar, Vec(0, 0.55f, 6));
    for (Int i = 0; i < 16; ++i) place(mug, Vec(-3.6f + i * 0.48f, 1.17f, 6));
    // Twelve tables with their legs, two benches, a cloth and mugs each.
    for (Int t = 0; t < 12; ++t) {
      Vec at(-7.5f + (t % 4) * 5, 0, -5 + (t / 4) * 3.5f);
      Flt turn = (t % 3) * 0.2f;
      place(table, at + Vec(0, 0.85f, 0), turn);
      for (Int l = 0; l < 4; ++l) place(leg, at + Vec(l & 1 ? 0.7f : -0.7f, 0.4f, l & 2 ? 0.4f : -0.4f), turn);
      place(bench, at + Vec(0, 0.45f, 0.85f), turn);
      place(bench, at + Vec(0, 0.45f, -0.85f), turn);
      place(cloth1, at + Vec(0, 0.91f, 0), turn);
      for (Int m = 0; m < 3; ++m) place(mug, at + Vec(-0.4f + m * 0.4f, 0.97f, 0.1f), turn);
    }
    // Barrels and crates along the walls.
    for (Int i = 0; i < 10; ++i) place(barrel, Vec(-9.3f, 0.5f, -7 + i * 1.4f));
    for (Int i = 0; i < 14; ++i) place(crate, Vec(9.4f, 0.3f + (i % 2) * 0.6f, -7 + (i / 2) * 1.1f), i * 0.3f);
    sun.dir = Vec(0.5f, -1, 0.3f);
    sun.dir.normalize();
    sun.color = Vec(0.4f, 0.38f, 0.33f);
    for (Int i = 0; i < 6; ++i) {
      LightPoint l;
      l.power = 0.1f;
      l.pos = VecD(-7.5 + (i % 3) * 7.5, 2.6, -3 + (i / 3) * 5);
      l.color = Vec(0.9f, 0.7f, 0.45f);
      lamps.push_back(l);
    }
    camera.setFromAt(VecD(0, 5, -11), Vec(0, -4, 9));
    Current = this;
    ok = true;
    frame();  // the techniques compile at their first draw: not inside the timing
    D.samples = 4;
    frame();
    D.setEdgeSoften(2);
    frame();
    D.setEdgeSoften(0);
    D.samples = 1;
  }
  static inline Room *Current = nullptr;
  static void Draw() {
    Room &r = *Current;
    if (Renderer.stage == 14) {
      for (const Placed &p : r.placed) p.mesh->draw(p.matrix);
      r.sun.add(true);
      for (const LightPoint &l : r.lamps) l.add(0);
    } else if (Renderer.stage == 8) {
      for (const Placed &p : r.placed) p.mesh->drawShadow(p.matrix);
    }
  }
  void frame() {
    camera.set();
    Renderer(Draw);
    D.flush();
  }
};
Room &Ready() {
  static Room room;
  return room;
}

// The sample count is set on the display's field rather than through its setter, which would
// drop the other count's pooled targets at every switch and time their re-creation.
void FourSamples(benchmark::State &state) {
  Room &r = Ready();
  if (!r.ok) return state.SkipWithError("no OpenGL display");
  KoBench::Alternate(
      state, "one_sample_ms",
      [&] {
        D.samples = 4;
        r.frame();
        D.samples = 1;
      },
      [&] { r.frame(); });
}

void Smaa(benchmark::State &state) {
  Room &r = Ready();
  if (!r.ok) return state.SkipWithError("no OpenGL display");
  if (!D.smaaArea) return state.SkipWithError("no anti-aliasing lookup images");
  KoBench::Alternate(
      state, "plain_ms",
      [&] {
        D.setEdgeSoften(2);
        r.frame();
        D.setEdgeSoften(0);
      },
      [&] { r.frame(); });
}

BENCHMARK(FourSamples)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
BENCHMARK(Smaa)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
}  // namespace

BENCHMARK_MAIN();
