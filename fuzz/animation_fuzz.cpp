// Animation files from arbitrary bytes: a load either fails with the animation empty or leaves
// tracks that every evaluation, the event search and the bone look-ups walk safely.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/core/log.h"
#include "engine/graphics/animation.h"
#include "engine/io/file.h"
#include "fuzz/fuzz_check.h"

#define Check(condition) Ko::Fuzz::CheckAt((condition), "animation", __LINE__)

namespace {
using namespace Ko;

void Walk(const AnimKeys &keys, const Animation &a) {
  const Flt times[] = {-1.0f, 0.0f, 0.25f, a.duration * 0.5f, a.duration, a.duration * 3 + 0.1f};
  for (Flt t : times) {
    AnimParams p;
    p.set(a, t);
    Orient o;
    Vec v;
    Check(keys.orient(o, p) == (keys.orients.count() > 0));
    Check(keys.pos(v, p) == (keys.positions.count() > 0));
    Check(keys.scale(v, p) == (keys.scales.count() > 0));
  }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  SetLogFileName(String());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size > (1u << 20)) return 0;
  File f(data, Int(size));
  Animation a;
  if (!a.load(f)) {
    Check(a.bones.count() == 0 && a.events.count() == 0 && a.root.orients.count() == 0 && a.duration == 0);
    return 0;
  }
  Walk(a.root, a);
  for (const AnimBone &b : a.bones) {
    Check(std::memchr(b.name, 0, sizeof(b.name)) != nullptr);
    Walk(b.keys, a);
    Check(a.findBoneIndex(b.name, b.type, b.typeIndex, b.typeSub) >= 0);
  }
  for (const AnimEvent &e : a.events) {
    Check(std::memchr(e.name, 0, sizeof(e.name)) != nullptr);
    a.eventOccurs(e.name, e.time, 0.5f);
  }
  a.setRootMatrices();
  return 0;
}
