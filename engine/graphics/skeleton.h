#pragma once
// Skeletons: the rest pose of an animated model, its bones with their classification and its
// slots, as stored in "SKEL" files; and the bone map a mesh keeps of the bones it was made for.
#include "engine/core/cache.h"
#include "engine/core/memc.h"
#include "engine/core/memptr.h"
#include "engine/graphics/skel_anim.h"
#include "engine/math/orient.h"
#include "engine/math/solids.h"

namespace Ko {
class File;

enum BONE_TYPE : Byte {
  BONE_NONE,
  BONE_SPINE,
  BONE_SHOULDER,
  BONE_UPPER_ARM,
  BONE_FOREARM,
  BONE_HAND,
  BONE_FINGER,
  BONE_UPPER_LEG,
  BONE_LOWER_LEG,
  BONE_FOOT,
  BONE_TOE,
  BONE_NECK,
  BONE_HEAD,
  BONE_JAW,
  BONE_TONGUE,
  BONE_NOSE,
  BONE_EYE,
  BONE_EYELID,
  BONE_EYEBROW,
  BONE_EAR,
  BONE_BREAST,
  BONE_BUTT,
  BONE_TAIL,
  BONE_WING,
  BONE_CAPE,
  BONE_HAIR,
  BONE_NUM,
};
// Types on the body's middle line; the others come in sides.
Bool BoneTypeCenter(Byte type);

constexpr Byte BoneNone = 255;  // no bone, no parent
constexpr Int SkelNameSize = 32;

// The in-memory record is also the current file record.
struct SkelBone : OrientP {
  Char8 name[SkelNameSize] = {};
  Byte type = BONE_NONE;
  SByte typeIndex = 0;  // 0, 1, 2 ... on the +x side, -1, -2 ... on the -x side
  Byte typeSub = 0;     // position along a chain of bones of the same type
  Byte parent = BoneNone;
  Byte childFirst = 0;  // the children are consecutive
  Byte childCount = 0;
  Byte flags = 0;       // bit 0: the capsule's end comes from the children
  Byte unused = 0;
  Flt length = 0.3f;
  Flt width = 0.2f;  // capsule radius as a fraction of the length
  Vec offset;        // added to the capsule centre
  Capsule shape{0.06f, 0.3f, Vec(0, 0, 0.5f), Vec(0, 1, 0)};

  Vec to() const { return pos + dir * length; }
  // The word occurs in the name as a word of its own (letter case and separators considered).
  Bool nameHas(const Char8 *word) const;
};
static_assert(sizeof(SkelBone) == 128);

struct SkelSlot : OrientP {
  Char8 name[SkelNameSize] = {};
  Byte bone = BoneNone;
  Byte bone2 = BoneNone;  // equal to bone when the slot follows one bone
  Byte unused[2] = {};
};
static_assert(sizeof(SkelSlot) == 72);

struct Skeleton {
  Mema<SkelBone> bones;  // after loading, parents come before their children
  Mema<SkelSlot> slots;
  Cache<SkelAnim> skelAnims;

  Skeleton();
  Skeleton(const Skeleton &) = delete;
  Skeleton &operator=(const Skeleton &) = delete;

  // The "Skeleton" cache's load: false, and the skeleton empty, when the file cannot be read.
  Bool load(const String &path);
  Bool load(File &f);

  // Resizing keeps at most the first keep records and constructs the others.
  Skeleton &setBoneNum(Int n) { return setBoneNum(n, n); }
  Skeleton &setBoneNum(Int n, Int keep);
  Skeleton &setSlotNum(Int n) { return setSlotNum(n, n); }
  Skeleton &setSlotNum(Int n, Int keep);

  // Orders the bones so that parents precede their children and siblings are consecutive;
  // unreachable bones are dropped. A table that has storage receives the old-to-new indexes.
  Skeleton &sortBones(const MemPtr<Byte> &oldToNew = MemPtr<Byte>());
  // Classification from the bone names, for files that do not store it.
  Skeleton &setBoneTypes();
  // Capsules from the bones' lengths, widths and children.
  Skeleton &setBoneShapes();

  // The last bone or slot of that name, without case; -1 for none or an empty name.
  Int findBoneIndex(const Char8 *name) const;
  Int findSlotIndex(const Char8 *name) const;
  // The best match by name (score 1) and by classification (score 2); -1 when none scores.
  Int findBone(const Char8 *name, Byte type, Int typeIndex, Int typeSub) const;
  const SkelSlot *findSlotOrNull(const Char8 *name) const;
  // The slot of that name; a missing one ends the program.
  const SkelSlot &findSlot(const Char8 *name) const;
  // Steps between two bones through their nearest common ancestor.
  Int hierarchyDistance(Int a, Int b) const;

 private:
  Skeleton &clear();
  Int parentOf(Int i) const;  // -1 unless the parent has a lower index
  Int depth(Int i) const;
  Bool linksValid() const;
  Bool endFromChildren(Int bone, Vec &end) const;
};

// The "Skeleton" cache, once it is built; names skeletons in messages. Null before.
inline _Cache *SkeletonCache = nullptr;

// The skeleton bones a mesh's vertex bone indexes refer to: per bone its classification bytes,
// its parent and its name, in one block (6-byte entries, then the zero-terminated names).
struct BoneMap {
  Int num = 0;
  Byte *data = nullptr;

  BoneMap() = default;
  BoneMap(const BoneMap &src) { *this = src; }
  BoneMap &operator=(const BoneMap &src);
  ~BoneMap() { del(); }
  BoneMap &del();

  BoneMap &create(const Skeleton &skeleton);
  Int namesSize() const;
  Byte type(Int i) const { return data[i * 6]; }
  SByte typeIndex(Int i) const { return SByte(data[i * 6 + 1]); }
  Byte typeSub(Int i) const { return data[i * 6 + 2]; }
  Byte parent(Int i) const { return data[i * 6 + 3]; }
  const Char8 *name(Int i) const;

  // The stored forms: the current one (one block), and those of mesh versions 6 and 4 to 5. A
  // name offset outside the names or names without a terminator fail the read, the map empty.
  Bool load(File &f);
  Bool loadForm6(File &f);
  Bool loadForm5(File &f);
  Bool save(File &f) const;

  // The same bones with the same classification and names.
  Bool sameAs(const Skeleton &skeleton) const;
  // out[i]: the skeleton bone of entry i, by classification (or by name), else the value of its
  // parent entry (255 without one).
  void remap(const Skeleton &skeleton, const MemPtr<Byte> &out, Bool byName) const;
};
}  // namespace Ko
