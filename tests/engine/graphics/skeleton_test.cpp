/*
 * Writes small skeletons into memory files with SkelWriter, reads them back with Skeleton::load
 * and checks the bones, slots, classifications, sides, links and capsules that result. Bone and
 * Slot make the records, Linked fills in child ranges, and Load writes, rewinds and reads;
 * LoadCounts does the same with stored counts that may disagree with the records. Bad links get
 * two treatments: versions 0 to 3 sort the bones and drop the unreachable ones, versions 4 to 7
 * refuse the load and leave the skeleton empty. The last tests cover look-ups, the exit on a
 * missing slot and BoneMap.
 */
#include "engine/graphics/skeleton.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/memc.h"
#include "engine/io/file.h"
#include "tools/writers/skel_writer.h"

namespace Ko {
namespace {
SkelBone Bone(const char *name, Byte parent, const Vec &pos = Vec(), const Vec &dir = Vec(0, 0, 1)) {
  SkelBone b;
  std::strncpy(b.name, name, SkelNameSize - 1);
  b.parent = parent;
  b.pos = pos;
  b.dir = dir;
  b.perp = PerpN(dir);
  return b;
}
SkelSlot Slot(const char *name, Byte bone) {
  SkelSlot s;
  std::strncpy(s.name, name, SkelNameSize - 1);
  // Both bones are the same, because versions before 7 do not store the second one and could not
  // give back a different value.
  s.bone = s.bone2 = bone;
  return s;
}
// Child ranges from the parents, for bones whose children already lie together.
std::vector<SkelBone> Linked(std::vector<SkelBone> bones) {
  for (size_t i = 0; i < bones.size(); ++i) {
    SkelBone &b = bones[i];
    b.childFirst = b.childCount = 0;
    // Walking down leaves childFirst at the lowest child: with parents none, 0, 0, bone 0 first
    // gets child 2, then child 1 with a count of 2. The pair describes a range, so children that
    // do not lie together would give a wrong one.
    for (size_t j = bones.size(); j-- > 0;)
      if (bones[j].parent == i) {
        b.childFirst = Byte(j);
        ++b.childCount;
      }
  }
  return bones;
}

Bool Load(Skeleton &s, UInt ver, const std::vector<SkelBone> &bones, const std::vector<SkelSlot> &slots = {}) {
  File f;
  f.writeMem();
  SkelWriter::Write(f, ver, bones, slots);
  // Writing leaves the position at the end, so it goes back to the start before load() reads.
  f.pos(0);
  return s.load(f);
}
Bool LoadCounts(Skeleton &s, UInt ver, const std::vector<SkelBone> &bones, const std::vector<SkelSlot> &slots,
                UInt boneCount, UInt slotCount) {
  File f;
  f.writeMem();
  SkelWriter::Write(f, ver, bones, slots, boneCount, slotCount);
  f.pos(0);
  return s.load(f);
}
std::vector<std::string> Names(const Skeleton &s) {
  std::vector<std::string> out;
  for (const SkelBone &b : s.bones) out.push_back(b.name);
  return out;
}

TEST(Skeleton, EveryVersionReadsBack) {
  std::vector<SkelBone> bones = {Bone("Spine", BoneNone, Vec(0, 1, 0)), Bone("Head", 0, Vec(0, 2, 0))};
  bones[0].type = BONE_SPINE;
  bones[1].type = BONE_HEAD;
  bones[0].length = 1;
  bones[1].width = 0.5f;
  bones = Linked(bones);
  std::vector<SkelSlot> slots = {Slot("Hat", 1)};
  for (UInt ver = 0; ver <= 7; ++ver) {
    SCOPED_TRACE(ver);
    Skeleton s;
    ASSERT_TRUE(Load(s, ver, bones, slots));
    ASSERT_EQ(s.bones.count(), 2);
    EXPECT_EQ(Names(s), (std::vector<std::string>{"Spine", "Head"}));
    EXPECT_EQ(s.bones[1].pos, Vec(0, 2, 0));
    EXPECT_EQ(s.bones[1].parent, 0);
    EXPECT_EQ(s.bones[0].childFirst, 1);
    EXPECT_EQ(s.bones[0].childCount, 1);
    EXPECT_EQ(s.bones[0].length, 1);
    EXPECT_EQ(s.bones[1].width, 0.5f);
    EXPECT_EQ(s.bones[0].type, BONE_SPINE);
    EXPECT_EQ(s.bones[1].type, BONE_HEAD);
    ASSERT_EQ(s.slots.count(), 1);
    EXPECT_STREQ(s.slots[0].name, "Hat");
    EXPECT_EQ(s.slots[0].bone, 1);
    EXPECT_EQ(s.slots[0].bone2, 1);
  }
}

TEST(Skeleton, BoneTypesFromNames) {
  struct Case {
    const char *name;
    Byte type;
  };
  // Case does not matter, and close spellings land apart: "FootL0" is a toe but "FootL01" a foot,
  // "Hips" a spine but "Hip" an upper leg, and "Tail" counts while "PonyTail" does not.
  const Case cases[] = {
      {"FootL0", BONE_TOE},   {"footl0", BONE_TOE},     {"FOOTR0", BONE_TOE},       {"FootL01", BONE_FOOT},
      {"PonyTail", BONE_NONE}, {"Pony_Tail", BONE_NONE}, {"Tail", BONE_TAIL},        {"LeftHand", BONE_HAND},
      {"HAND_L", BONE_HAND},  {"hand.L", BONE_HAND},    {"Handle", BONE_NONE},      {"Forearm", BONE_FOREARM},
      {"UpperArm", BONE_UPPER_ARM}, {"Hips", BONE_SPINE}, {"Hip", BONE_UPPER_LEG}, {"LegPalm", BONE_FOOT},
      {"Palm", BONE_HAND},    {"EyeLid_R", BONE_EYELID}, {"Eye_R", BONE_EYE},       {"Toes", BONE_TOE},
  };
  std::vector<SkelBone> bones;
  for (const Case &c : cases) bones.push_back(Bone(c.name, BoneNone));
  Skeleton s;
  ASSERT_TRUE(Load(s, 4, bones));
  for (size_t i = 0; i < bones.size(); ++i) EXPECT_EQ(s.bones[Int(i)].type, cases[i].type) << cases[i].name;
}

TEST(Skeleton, LimbChainsAndDigits) {
  std::vector<SkelBone> bones = Linked({
      Bone("Spine", BoneNone),    // 0
      Bone("L_UpperArm", 0),      // 1
      Bone("Index", 0),           // 2: no typed limb above it
      Bone("L_Forearm", 1),       // 3
      Bone("L_Hand", 3),          // 4
      Bone("L_Finger0", 4),       // 5
      Bone("L_Index1", 4),        // 6: a digit under a hand
      Bone("Arm", BoneNone),      // 7
      Bone("Arm", 7),             // 8: an arm under an arm that ends at a hand
      Bone("Hand", 8),            // 9
  });
  Skeleton s;
  ASSERT_TRUE(Load(s, 4, bones));
  // The same name can end in different types: the first "Arm" is an upper arm, while the second,
  // between an arm and a hand, is a forearm. "Index" under the spine stays untyped, but "L_Index1"
  // under a hand is a finger.
  const Byte expected[] = {BONE_SPINE, BONE_UPPER_ARM, BONE_NONE, BONE_FOREARM, BONE_HAND,
                           BONE_FINGER, BONE_FINGER, BONE_UPPER_ARM, BONE_FOREARM, BONE_HAND};
  for (Int i = 0; i < 10; ++i) EXPECT_EQ(s.bones[i].type, expected[i]) << i;
}

TEST(Skeleton, MirroredLimbsGetOppositeSides) {
  std::vector<SkelBone> bones = Linked({
      Bone("Spine", BoneNone),
      Bone("L_UpperArm", 0, Vec(1, 0, 0)),
      Bone("R_UpperArm", 0, Vec(-1, 0, 0)),
      Bone("L_Forearm", 1, Vec(2, 0, 0)),
  });
  Skeleton s;
  ASSERT_TRUE(Load(s, 4, bones));
  // Under a centre bone the side is the sign of the point in the spine's frame, whose x runs
  // the other way.
  EXPECT_EQ(s.bones[1].typeIndex, -1);
  EXPECT_EQ(s.bones[2].typeIndex, 0);
  EXPECT_EQ(s.bones[3].typeIndex, -1);  // a forearm takes the side of the arm above it
  EXPECT_EQ(s.bones[0].typeIndex, 0);
}

TEST(Skeleton, OldVersionsSortAndDropUnreachableBones) {
  std::vector<SkelBone> bones = {
      Bone("Child", 3),      // 0: listed before its parent
      Bone("Self", 1),       // 1: its own parent
      Bone("Lost", 9),       // 2: parent past the count
      Bone("Root", BoneNone) // 3
  };
  std::vector<SkelSlot> slots = {Slot("A", 1), Slot("B", 0), Slot("C", 200)};
  for (UInt ver = 0; ver <= 3; ++ver) {
    SCOPED_TRACE(ver);
    Skeleton s;
    ASSERT_TRUE(Load(s, ver, bones, slots));
    // Root moves from 3 to 0 and Child from 0 to 1. Self never leads to a root and Lost has no
    // parent among the four, so both go.
    EXPECT_EQ(Names(s), (std::vector<std::string>{"Root", "Child"}));
    EXPECT_EQ(s.bones[1].parent, 0);
    EXPECT_EQ(s.bones[0].childFirst, 1);
    EXPECT_EQ(s.bones[0].childCount, 1);
    // Slots follow their bones: A pointed at the dropped Self and C past the end, so both lose
    // their bone, while B follows Child from 0 to 1.
    EXPECT_EQ(s.slots[0].bone, BoneNone);
    EXPECT_EQ(s.slots[1].bone, 1);
    EXPECT_EQ(s.slots[2].bone, BoneNone);
  }
}

TEST(Skeleton, SortBonesReportsTheNewOrder) {
  Skeleton s;
  s.setBoneNum(3);
  s.bones[0].parent = 2;
  s.bones[1].parent = 5;
  Memc<Byte> table;
  s.sortBones(table);
  // The table is indexed by the old place and holds the new one: bone 2, the root, goes to 0, its
  // child 0 goes to 1, and bone 1, whose parent does not exist, has no place.
  ASSERT_EQ(table.count(), 3);
  EXPECT_EQ(table[0], 1);
  EXPECT_EQ(table[1], BoneNone);
  EXPECT_EQ(table[2], 0);
  EXPECT_EQ(s.bones.count(), 2);
}

TEST(Skeleton, StoredLinksMustDescribeATree) {
  struct Case {
    const char *what;
    Int bone, parent, childFirst, childCount;
    Int slotBone, slotBone2;
  };
  // Bones 0 <- 1 <- 2 are sound; each case breaks one link.
  const Case cases[] = {
      {"own parent", 1, 1, -1, -1, 0, 0},
      {"later parent (a cycle)", 0, 1, -1, -1, 0, 0},
      {"child before itself", 1, 0, 1, 1, 0, 0},
      {"children past the end", 1, 0, 2, 2, 0, 0},
      {"slot bone past the end", -1, 0, -1, -1, 3, 3},
      {"second slot bone past the end", -1, 0, -1, -1, 0, 3},
  };
  for (UInt ver = 4; ver <= 7; ++ver)
    for (const Case &c : cases) {
      if (c.slotBone2 != c.slotBone && ver < 7) continue;  // only the newest version stores it
      SCOPED_TRACE(std::to_string(ver) + " " + c.what);
      std::vector<SkelBone> bones = Linked({Bone("Spine", BoneNone), Bone("Neck", 0), Bone("Head", 1)});
      std::vector<SkelSlot> slots = {Slot("Hat", 2)};
      Skeleton sound;
      ASSERT_TRUE(Load(sound, ver, bones, slots));
      if (c.bone >= 0) {
        bones[size_t(c.bone)].parent = Byte(c.parent);
        if (c.childFirst >= 0) {
          bones[size_t(c.bone)].childFirst = Byte(c.childFirst);
          bones[size_t(c.bone)].childCount = Byte(c.childCount);
        }
      } else {
        slots[0].bone = Byte(c.slotBone);
        slots[0].bone2 = Byte(c.slotBone2);
      }
      Skeleton s;
      // Filled beforehand, so that the zero counts below prove the failed load emptied it.
      ASSERT_TRUE(Load(s, ver, {Bone("Old", BoneNone)}));
      EXPECT_FALSE(Load(s, ver, bones, slots));
      EXPECT_EQ(s.bones.count(), 0);
      EXPECT_EQ(s.slots.count(), 0);
    }
}

TEST(Skeleton, CountsMustFitTheFile) {
  std::vector<SkelBone> one = {Bone("Spine", BoneNone)};
  std::vector<SkelSlot> slot = {Slot("Hat", 0)};
  for (UInt ver = 0; ver <= 7; ++ver) {
    SCOPED_TRACE(ver);
    Skeleton s;
    // 65535 is the most that 16 bits hold; both values are far more than a file with one record
    // can back, so load() has to refuse them.
    UInt many = ver <= 2 ? 65535u : 50000000u;
    EXPECT_FALSE(LoadCounts(s, ver, one, slot, many, 1));
    EXPECT_EQ(s.bones.count(), 0);
    EXPECT_FALSE(LoadCounts(s, ver, one, slot, 1, many));
    EXPECT_EQ(s.slots.count(), 0);
    EXPECT_FALSE(LoadCounts(s, ver, one, {}, 1, 1));  // a record short
    EXPECT_TRUE(LoadCounts(s, ver, one, slot, 1, 1));
  }
  // Wrong magic and unknown versions.
  Skeleton s;
  for (const char *bytes : {"SKEX\x07\x00\x00", "SKEL\x08\x00\x00"}) {
    // The length is passed because the bytes include zeros. The first has another magic, the
    // second version 8, one past the newest written here.
    File f(bytes, 7);
    EXPECT_FALSE(s.load(f));
  }
  EXPECT_FALSE(s.load(String(u"no such skeleton file")));
}

TEST(Skeleton, CapsulesOfOldVersions) {
  std::vector<SkelBone> bones = Linked({Bone("Spine", BoneNone), Bone("Chest", 0, Vec(0, 0, 1))});
  for (SkelBone &b : bones) {
    b.length = 1;
    b.width = 0.2f;
  }
  bones[0].flags = 1;  // ends where its only child ends
  Skeleton s;
  ASSERT_TRUE(Load(s, 2, bones));
  // The chest starts at z = 1 and ends at 2. The root runs from 0 to that end, so its height is 2
  // and its centre 1. The chest's capsule starts its radius of 0.2 earlier, at 0.8, which gives a
  // height of 1.2 and a centre of 1.4.
  const Capsule &root = s.bones[0].shape, &chest = s.bones[1].shape;
  EXPECT_FLOAT_EQ(root.r, 0.2f);
  EXPECT_FLOAT_EQ(root.h, 2);
  EXPECT_EQ(root.pos, Vec(0, 0, 1));
  EXPECT_EQ(root.up, Vec(0, 0, 1));
  EXPECT_FLOAT_EQ(chest.h, 1.2f);  // pulled back by its radius towards the parent
  EXPECT_NEAR(chest.pos.z, 1.4f, 1e-6f);
}

TEST(Skeleton, LookUps) {
  std::vector<SkelBone> bones = Linked({Bone("Spine", BoneNone), Bone("Hand", 0), Bone("HAND", 0), Bone("Grip", 0)});
  // "Grip" is classified as a hand by the stored values, not by its name, so name and
  // classification can be told apart below.
  bones[3].type = BONE_HAND;
  bones[3].typeIndex = -1;
  Skeleton s;
  ASSERT_TRUE(Load(s, 7, bones, {Slot("Held", 1), Slot("held", 2)}));
  EXPECT_EQ(s.findBoneIndex("hand"), 2);  // the last of that name
  EXPECT_EQ(s.findBoneIndex(""), -1);
  EXPECT_EQ(s.findBoneIndex(nullptr), -1);
  EXPECT_EQ(s.findSlotIndex("HELD"), 1);
  EXPECT_EQ(s.findSlotOrNull("Gone"), nullptr);
  EXPECT_EQ(&s.findSlot("Held"), &s.slots[1]);

  EXPECT_EQ(s.findBone("Hand", BONE_HAND, -1, 0), 3);  // the classification outweighs the name
  EXPECT_EQ(s.findBone("Hand", BONE_FOOT, 0, 0), 2);
  EXPECT_EQ(s.findBone("Grip", BONE_HAND, -1, 0), 3);
  EXPECT_EQ(s.findBone("Nothing", BONE_NONE, 0, 0), -1);
}

TEST(SkeletonDeathTest, MissingSlotEndsTheProgram) {
  Skeleton s;
  EXPECT_EXIT(s.findSlot("Hand"), ::testing::ExitedWithCode(255), "^Slot \"Hand\" not found in skeleton\\.\n");

  Cache<Skeleton> cache("Skeleton", 4, [](Skeleton &skeleton, const String &) {
    skeleton.setSlotNum(1);
    return true;
  });
  Skeleton *held = cache.acquire(u"Hero.skel");
  ASSERT_NE(held, nullptr);
  // The message can name the skeleton only while SkeletonCache points at the cache that holds it.
  // The cache is local, so the pointer is cleared before it goes.
  SkeletonCache = &cache;
  EXPECT_EXIT(held->findSlot("Hand"), ::testing::ExitedWithCode(255),
              "^Slot \"Hand\" not found in skeleton \"Hero.skel\"\\.\n");
  SkeletonCache = nullptr;
}

TEST(BoneMap, CopiesComparesAndRemaps) {
  std::vector<SkelBone> bones = Linked({Bone("Spine", BoneNone), Bone("Neck", 0), Bone("Head", 1), Bone("Jaw", 2)});
  Skeleton full;
  ASSERT_TRUE(Load(full, 4, bones));
  BoneMap map;
  map.create(full);
  ASSERT_EQ(map.num, 4);
  EXPECT_STREQ(map.name(3), "Jaw");
  EXPECT_EQ(map.type(3), BONE_JAW);
  EXPECT_EQ(map.parent(3), 2);
  EXPECT_EQ(map.namesSize(), 6 + 5 + 5 + 4);
  EXPECT_TRUE(map.sameAs(full));
  BoneMap copy = map;
  EXPECT_TRUE(copy.sameAs(full));
  // The copy has a block of its own and does not share the first map's.
  EXPECT_NE(copy.data, map.data);

  // Another skeleton, in another order and without the head and the jaw.
  Skeleton other;
  ASSERT_TRUE(Load(other, 4, Linked({Bone("Root", BoneNone), Bone("neck", 0), Bone("spine", BoneNone)})));
  EXPECT_FALSE(map.sameAs(other));
  for (Bool by_name : {false, true}) {
    Memc<Byte> out;
    out.New() = 77;  // emptied first
    map.remap(other, out, by_name);
    ASSERT_EQ(out.count(), 4);
    EXPECT_EQ(out[1], 1);  // the neck, by its name or its classification
    EXPECT_EQ(out[2], 1);  // the missing head follows its parent
    // The jaw's parent is missing too, so it climbs on to the neck.
    EXPECT_EQ(out[3], 1);
  }
}
}  // namespace
}  // namespace Ko
