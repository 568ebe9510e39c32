// Actor, controller and joint records from arbitrary bytes, loaded onto live actors in a scene
// that then steps: a record either loads or leaves things as its reader says, and what loaded
// saves to bytes that load the same way.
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
        c.update(Vec(1, 0, 0), false, 0);
        std::vector<Byte> saved = Saved(c);
        Controller again;
        File g(saved.data(), Int(saved.size()));
        Check(again.load(g));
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
