// Skeleton files from arbitrary bytes: a load either fails with the skeleton empty or leaves
// bones and slots whose links form a tree, which the classification, capsule, look-up and
// bone-map code then walk.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/memc.h"
#include "engine/graphics/skeleton.h"
#include "engine/io/file.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_seeds.h"
#include "tools/writers/skel_writer.h"

#define Check(condition) Ko::Fuzz::CheckAt((condition), "skeleton", __LINE__)

namespace {
using namespace Ko;

void CheckTree(const Skeleton &s) {
  const Int n = s.bones.count();
  for (Int i = 0; i < n; ++i) {
    const SkelBone &b = s.bones[i];
    Check(b.parent == BoneNone || b.parent < i);
    if (b.childCount) Check(b.childFirst > i && Int(b.childFirst) + b.childCount <= n);
    Check(std::memchr(b.name, 0, sizeof(b.name)) != nullptr);
  }
  for (const SkelSlot &slot : s.slots) {
    Check(slot.bone == BoneNone || slot.bone < n);
    Check(slot.bone2 == BoneNone || slot.bone2 < n);
    Check(std::memchr(slot.name, 0, sizeof(slot.name)) != nullptr);
  }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  SetLogFileName(String());
  // A hips, spine and head chain with two arms off the spine and a hand slot, in several versions.
  Fuzz::WriteSeedsWhenAsked([] {
    auto bone = [](const char *name, Byte parent, const Vec &pos) {
      SkelBone b;
      std::strncpy(b.name, name, SkelNameSize - 1);
      b.parent = parent;
      b.pos = pos;
      b.dir = Vec(0, 1, 0);
      b.perp = Vec(0, 0, 1);
      return b;
    };
    std::vector<SkelBone> bones = {bone("Hips", BoneNone, Vec(0, 1, 0)), bone("Spine", 0, Vec(0, 1.2f, 0)),
                                   bone("Head", 1, Vec(0, 1.7f, 0)), bone("ArmL", 1, Vec(-0.3f, 1.5f, 0)),
                                   bone("ArmR", 1, Vec(0.3f, 1.5f, 0))};
    for (size_t i = 0; i < bones.size(); ++i) {
      bones[i].childFirst = bones[i].childCount = 0;
      for (size_t j = bones.size(); j-- > 0;)
        if (bones[j].parent == i) {
          bones[i].childFirst = Byte(j);
          ++bones[i].childCount;
        }
    }
    SkelSlot hand;
    std::strncpy(hand.name, "HandL", SkelNameSize - 1);
    hand.bone = hand.bone2 = 3;
    Fuzz::Seeds out;
    for (UInt ver : {7u, 6u, 3u, 0u})
      out.push_back(Fuzz::Record([&](File &f) { SkelWriter::Write(f, ver, bones, {hand}); }));
    return out;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size > (1u << 20)) return 0;
  File f(data, Int(size));
  Skeleton s;
  if (!s.load(f)) {
    Check(s.bones.count() == 0 && s.slots.count() == 0);
    return 0;
  }
  CheckTree(s);
  // The old-file steps again on whatever was stored, and the readers of the result.
  s.setBoneTypes().setBoneShapes();
  const Int n = s.bones.count();
  for (Int i = 0; i < n; ++i) {
    Check(s.findBoneIndex(s.bones[i].name) >= 0 || !s.bones[i].name[0]);
    Int d = s.hierarchyDistance(i, n - 1 - i);
    Check(d >= 0 && d <= 2 * n);
  }
  BoneMap map;
  map.create(s);
  Check(map.sameAs(s));
  Memc<Byte> table;
  map.remap(s, table, false);
  Check(table.count() == n);
  s.sortBones(table);
  CheckTree(s);
  return 0;
}
