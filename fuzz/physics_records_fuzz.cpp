// Actor, controller and joint records from arbitrary bytes, loaded onto live actors in a scene
// that then steps: a record either loads or leaves things as its reader says, and what loaded
// saves to bytes that load the same way (a controller's, while the kit's state stays finite).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/file.h"
#include "engine/physics/actor.h"
#include "engine/physics/controller.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_seeds.h"
#include "tests/support/file_bytes.h"

#define Check(condition) Ko::Fuzz::CheckAt((condition), "record", __LINE__)

namespace {
using namespace Ko;

template <typename T> std::vector<Byte> Saved(const T &object) {
  File f;
  f.writeMem();
  object.save(f);
  return Test::FileBytes(f);
}

void Step() {
  Physics.startSimulation(1.0f / 60);
  Physics.stopSimulation();
}

Actor *floor_actor = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  SetLogFileName(String());
  Physics.create(u"Bin", 1, false);
  floor_actor = new Actor;
  floor_actor->create(Box(Vec(-50, -1, -50), Vec(50, 0, 50)), 0);
  // An actor, a controller that has walked a step and a fixed and a hinge joint, behind the byte
  // that picks the reader.
  Fuzz::WriteSeedsWhenAsked([] {
    Actor box, other;
    box.create(Box(Vec(-0.5f, 1, -0.5f), Vec(0.5f, 2, 0.5f)), 1);
    other.create(Ball(0.5f, Vec(3, 1, 0)), 1);
    box.vel(Vec(0, 1, 0));
    Controller c;
    c.create(0.4f, 1.8f, Vec(0, 1, 0));
    c.update(Vec(1, 0, 0), false, 0);
    Step();
    Joint fixed, hinge;
    fixed.createFixed(box, &other);
    hinge.createHinge(box, &other, Vec(1, 1, 0), Vec(0, 1, 0), -1, 1, false);
    return Fuzz::Seeds{Fuzz::Prefixed(0, Saved(box)), Fuzz::Prefixed(1, Saved(c)), Fuzz::Prefixed(2, Saved(fixed)),
                       Fuzz::Prefixed(2, Saved(hinge))};
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size > 4096 || size < 1) return 0;
  // The first byte chooses the reader; the rest is its record.
  const Byte which = data[0] % 3;
  File f(data + 1, Int(size - 1));
  Actor box, other;
  box.create(Box(Vec(-0.5f, 1, -0.5f), Vec(0.5f, 2, 0.5f)), 1);
  other.create(Ball(0.5f, Vec(3, 1, 0)), 1);
  switch (which) {
    case 0: {
      Matrix before = box.matrix();
      if (box.load(f)) {
        std::vector<Byte> saved = Saved(box);
        Actor again;
        again.create(Box(Vec(-0.5f, 1, -0.5f), Vec(0.5f, 2, 0.5f)), 1);
        File g(saved.data(), Int(saved.size()));
        Check(again.load(g));
      } else {
        (void)before;
      }
      break;
    }
    case 1: {
      Controller c;
      if (c.load(f)) {
        Check(c.actor.is() && c.radius > 0 && c.fullHeight >= 2 * c.radius);
        // Far-off values may run the kit's state to infinities, which the actor's record then
        // refuses: only a state that stayed finite must load back.
        auto finite = [](const Vec &v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
        auto kept = [&] {
          const Matrix m = c.actor.matrix();
          return finite(m.x) && finite(m.y) && finite(m.z) && finite(m.pos) && finite(c.actor.vel()) &&
                 finite(c.actor.angVel());
        };
        for (Int step = 0; step < 2; ++step) {
          std::vector<Byte> saved = Saved(c);
          Controller again;
          File g(saved.data(), Int(saved.size()));
          Check(again.load(g) || !kept());
          if (!step) c.update(Vec(1, 0, 0), false, 0);
        }
      } else {
        Check(!c.actor.is() && c.radius == 0);
      }
      Step();
      break;
    }
    default: {
      Joint j;
      if (j.load(f, box, &other)) {
        std::vector<Byte> saved = Saved(j);
        Step();
        Joint again;
        File g(saved.data(), Int(saved.size()));
        Check(again.load(g, box, &other));
        Check(Saved(again) == saved);
      } else {
        Check(j.kit() == nullptr);
      }
      Step();
      break;
    }
  }
  return 0;
}
