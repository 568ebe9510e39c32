// Physical bodies from arbitrary bytes, with physics created so that cooked data reaches the
// kit: loading, saving what loaded and loading that again to the same bytes, and an actor made
// from the body.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/file.h"
#include "engine/physics/actor.h"
#include "engine/physics/phys_body.h"
#include "engine/physics/physics.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_seeds.h"
#include "tests/engine/physics/mesh_fixture.h"
#include "tests/support/file_bytes.h"

#define Check(condition) Ko::Fuzz::CheckAt((condition), "body", __LINE__)

namespace {
using namespace Ko;

std::vector<Byte> Saved(const PhysBody &body) {
  File f;
  f.writeMem();
  body.save(f, String());
  return Test::FileBytes(f);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  SetLogFileName(String());
  Fixture::Link();
  Physics.create(u"Bin", 1, false);
  // Material names in the bytes load as default materials instead of ending the program.
  PhysMtrls.setLoadUser([](PhysMtrl &m, const String &, void *) {
    m.reset();
    return true;
  }, nullptr);
  // Bodies of a box and a ball, of a convex hull and of a triangle mesh of a cube.
  Fuzz::WriteSeedsWhenAsked([] {
    MeshBase *cube = Fixture::Cube();
    PhysBody shapes, convex, mesh;
    shapes.parts.setNum(2);
    shapes.parts[0].type = PHYS_SHAPE;
    shapes.parts[0].density = 1;
    shapes.parts[0].shape = Shape(Box(Vec(-1), Vec(1)));
    shapes.parts[1].type = PHYS_SHAPE;
    shapes.parts[1].density = 2;
    shapes.parts[1].shape = Shape(Ball(0.5f, Vec(0, 2, 0)));
    convex.parts.setNum(1);
    convex.parts[0].createConvex(*cube, 1);
    mesh.parts.setNum(1);
    mesh.parts[0].createMesh(*cube);
    Fixture::Release(cube);
    Fuzz::Seeds out;
    for (PhysBody *b : {&shapes, &convex, &mesh}) {
      b->setBox();
      out.push_back(Fuzz::Record([&](File &f) { b->save(f, String()); }));
    }
    return out;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size > (1u << 20)) return 0;
  Int pooled = PhysMeshes.count();
  {
    File f(data, Int(size));
    PhysBody body;
    if (body.load(f, String())) {
      std::vector<Byte> saved = Saved(body);
      PhysBody again;
      File g(saved.data(), Int(saved.size()));
      if (again.load(g, String())) {
        Check(again.parts.count() == body.parts.count());
        Check(Saved(again) == saved);
      }
      // Actors of bodies with unsupported or degenerate shapes end the program; the rest must build.
      auto sane = [](Flt v, Flt low) { return v > low && v < 1e3f; };
      auto moderate = [](Flt v) { return std::fabs(v) < 1e3f; };  // and not NaN
      Bool buildable = moderate(body.effectiveDensity());
      for (const PhysPart &part : body.parts) {
        buildable &= part.type == PHYS_NONE || moderate(part.density);
        if (part.type == PHYS_SHAPE) {
          const Shape &s = part.shape;
          Vec size = Box(s).size();
          buildable &= s.kind == SHAPE_BALL ? sane(s.ball.r, 1e-3f)
                       : s.kind == SHAPE_BOX ? sane(size.x, 1e-3f) && sane(size.y, 1e-3f) && sane(size.z, 1e-3f)
                                             : false;
        } else if (part.type == PHYS_CONVEX || part.type == PHYS_MESH) {
          buildable &= part.mesh && (part.type == PHYS_CONVEX ? part.mesh->convex() != nullptr
                                                              : part.mesh->triangles() != nullptr);
        }
      }
      if (buildable) {
        Actor actor;
        actor.create(body);
      }
    }
    File h(data, Int(size));
    PhysPart part;
    part.loadFile(h);
  }
  Check(PhysMeshes.count() == pooled);
  return 0;
}
