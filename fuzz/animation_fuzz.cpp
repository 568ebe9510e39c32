// Animation files from arbitrary bytes: a load either fails with the animation empty or leaves
// tracks that every evaluation, the event search and the bone look-ups walk safely.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/core/log.h"
#include "engine/graphics/animation.h"
#include "engine/io/file.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_seeds.h"
#include "tools/writers/anim_writer.h"

// A macro rather than a function, so that __LINE__ gives the line of the failing check.
#define Check(condition) Ko::Fuzz::CheckAt((condition), "animation", __LINE__)

namespace {
using namespace Ko;

// Evaluates one set of tracks before the start, at it, inside, at the end and past it; a duration
// of 2 gives the times -1, 0, 0.25, 1, 2 and 6.1. Each evaluation must report a value exactly when
// its track has keys, whatever the time.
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

// An animation with a track of every kind, written in the current and two older versions.
Fuzz::Seeds Seeds() {
  Animation a;
  a.flags = ANIM_LOOP;
  a.duration = 2;
  a.root.orients.setNum(2);
  a.root.orients[0] = {0, Orient(Vec(0, 0, 1), Vec(0, 1, 0))};
  a.root.orients[1] = {2, Orient(Vec(1, 0, 0), Vec(0, 1, 0))};
  a.root.positions.setNum(2);
  a.root.positions[0] = {0, Vec(0, 0, 0)};
  a.root.positions[1] = {2, Vec(0, 0, 4)};
  a.setBoneNum(2);
  a.bones[0].setName("Spine");
  a.bones[0].type = 1;
  // A track with a single key has no second one to blend with, yet must answer for times on both
  // sides of it.
  a.bones[0].keys.orients.setNum(1);
  a.bones[0].keys.orients[0] = {0.5f, Orient(Vec(0, 1, 0), Vec(0, 0, -1))};
  a.bones[0].keys.scales.setNum(1);
  a.bones[0].keys.scales[0] = {0.25f, Vec(0.5f, 0.5f, 0.5f)};
  // This bone gets no keys, so the seeds also cover empty tracks.
  a.bones[1].setName("HandL");
  a.bones[1].type = 5;
  a.setEventNum(1);
  std::strcpy(a.events[0].name, "step");
  a.events[0].time = 0.75f;
  Fuzz::Seeds out;
  for (UInt ver : {10u, 8u, 4u}) out.push_back(Fuzz::Record([&](File &f) { AnimWriter::Write(f, ver, a); }));
  return out;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  SetLogFileName(String());
  Fuzz::WriteSeedsWhenAsked(Seeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  // Inputs above 1,048,576 bytes are skipped, which also keeps the conversion to Int in range.
  if (size > (1u << 20)) return 0;
  File f(data, Int(size));
  Animation a;
  if (!a.load(f)) {
    // A load that fails halfway must not leave the parts it had already read.
    Check(a.bones.count() == 0 && a.events.count() == 0 && a.root.orients.count() == 0 && a.duration == 0);
    return 0;
  }
  Walk(a.root, a);
  for (const AnimBone &b : a.bones) {
    // The name must end within its array before the look-up below uses it as a string.
    Check(std::memchr(b.name, 0, sizeof(b.name)) != nullptr);
    Walk(b.keys, a);
    // Any index will do: bones that share a name and type may resolve to the first of them.
    Check(a.findBoneIndex(b.name, b.type, b.typeIndex, b.typeSub) >= 0);
  }
  for (const AnimEvent &e : a.events) {
    Check(std::memchr(e.name, 0, sizeof(e.name)) != nullptr);
    // The result is ignored; the search just has to cope with whatever times were loaded.
    a.eventOccurs(e.name, e.time, 0.5f);
  }
  a.setRootMatrices();
  return 0;
}
