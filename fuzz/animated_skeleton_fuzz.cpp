// Saved animated skeletons from arbitrary bytes: a load either fails with the record emptied or
// gives one bound to a skeleton the cache could load (none here: root only), which then poses
// and moves.
#include <cstddef>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/io/file.h"
#include "engine/math/animated_skeleton.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_seeds.h"

#define Check(condition) Ko::Fuzz::CheckAt((condition), "animated skeleton", __LINE__)

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Ko::SetLogFileName(Ko::String());
  Ko::Fuzz::WriteSeedsWhenAsked([] {
    Ko::Fuzz::Seeds out;
    for (Ko::Flt scale : {1.0f, 2.5f}) {
      Ko::AnimatedSkeleton s;
      s.create(nullptr, scale, Ko::Matrix(Ko::Vec(1, 2, 3)));
      out.push_back(Ko::Fuzz::Record([&](Ko::File &f) { s.save(f); }));
    }
    return out;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace Ko;
  if (size > 4096) return 0;
  File f(data, Int(size));
  AnimatedSkeleton s;
  if (!s.load(f)) {
    Check(s.skeleton == nullptr && s.bones.count() == 0 && s.slotsWorld.count() == 0 && s.scale == 0);
    return 0;
  }
  Check(s.skeleton == nullptr && s.bones.count() == 0);  // no "Skeleton" cache in this program
  s.clear().updateMatrix(s.root.matrix);
  s.updateVelocities(false, true);
  s.move(Vec(1, 0, 0));
  File out;
  out.writeMem();
  Check(s.save(out));
  return 0;
}
