/*
 * Loads skeletons of file versions 0 to 7, derives what the older ones lack, and answers look-ups
 * of bones and slots. Skeleton::load reads the records, checks stored links with linksValid, then
 * runs sortBones, setBoneTypes and setBoneShapes as the version requires, in that order. The tree
 * walks rely on a parent having a lower index than its children and on siblings lying side by
 * side. Links are byte indexes, with BoneNone for no bone. A BoneMap keeps the names, types and
 * parents of a skeleton, so that remap can find the matching bones in another one.
 */
#include "engine/graphics/skeleton.h"

#include <cstdlib>
#include <cstring>

#include "engine/core/chars.h"
#include "engine/core/exit.h"
#include "engine/core/log.h"
#include "engine/core/sort.h"
#include "engine/core/text.h"
#include "engine/io/file.h"
#include "engine/math/geometry.h"

namespace Ko {
SkelAnim &SkelAnim::del() {
  Free(boneMap);
  animation = nullptr;
  return *this;
}

namespace {
constexpr UInt SkelMagic = 0x4C454B53;  // "SKEL"

// Without a loader, or when it fails, whatever was left in the binding is dropped.
Bool LoadBinding(SkelAnim &binding, const String &name, void *skeleton) {
  if (SkelAnimLoad && SkelAnimLoad(binding, name, *static_cast<Skeleton *>(skeleton))) return true;
  binding.del();
  return false;
}

Bool Lower(Char8 c) { return c >= 'a' && c <= 'z'; }
Bool Upper(Char8 c) { return c >= 'A' && c <= 'Z'; }
Char8 Fold(Char8 c) { return Upper(c) ? Char8(c - 'A' + 'a') : c; }

// A name read from a file may fill its field; the last byte always ends it.
void Terminate(Char8 (&name)[SkelNameSize]) { name[SkelNameSize - 1] = 0; }

// Copies bytes because a record field need not be aligned for its type, and moves p on, so calls
// must follow the order in the file.
template <typename T> T Take(const Byte *&p) {
  T v;
  std::memcpy(&v, p, sizeof(T));
  p += sizeof(T);
  return v;
}
void TakeOrient(const Byte *&p, OrientP &o) {
  o.dir = Take<Vec>(p);
  o.perp = Take<Vec>(p);
  o.pos = Take<Vec>(p);
}
void TakeName(const Byte *&p, Char8 (&name)[SkelNameSize], Int size) {
  std::memcpy(name, p, size_t(size));
  p += size;
  Terminate(name);
}
}  // namespace

// Types on the middle line of the body. setBoneTypes does not split these into two sides, so their
// indexes count up from 0; an untyped bone is treated as one of them.
Bool BoneTypeCenter(Byte type) {
  switch (type) {
    case BONE_NONE:
    case BONE_SPINE:
    case BONE_NECK:
    case BONE_HEAD:
    case BONE_JAW:
    case BONE_TONGUE:
    case BONE_NOSE:
    case BONE_TAIL:
    case BONE_CAPE: return true;
    default: return false;
  }
}

// Finds a word in a name without regard to case, but at word borders: "Ear" is found in "LeftEar"
// and "LEFTEAR", not in "Forearm". If one place fails, the search goes on to the next.
Bool SkelBone::nameHas(const Char8 *word) const {
  Int n = 0, w = Length(word);
  while (n < SkelNameSize && name[n]) ++n;
  if (!w) return false;
  for (Int at = 0; at + w <= n; ++at) {
    Bool match = true, has_lower = false;
    for (Int k = 0; k < w && match; ++k) {
      match = Fold(name[at + k]) == Fold(word[k]);
      has_lower |= Lower(name[at + k]);
    }
    if (!match) continue;
    if (at > 0) {
      // Inside a name a lower-case start must begin a word, and a word written with lower-case
      // letters must not meet capitals where the searched word has lower-case ones.
      if (Lower(name[at]) && (Lower(name[at - 1]) || Upper(name[at - 1]))) continue;
      if (has_lower) {
        Bool clash = false;
        for (Int k = 0; k < w; ++k) clash |= Lower(word[k]) && Upper(name[at + k]);
        if (clash) continue;
      }
    }
    // A small letter after the match means a longer word, so "Ear" is not found in "Earth", while
    // "Ear2" and "EarL" pass. Hence plurals stand as separate words in kRules.
    if (at + w < n && Lower(name[at + w])) continue;
    return true;
  }
  return false;
}

// Life and loading

Skeleton::Skeleton() : skelAnims("Animation", 16, nullptr) { skelAnims.setLoadUser(LoadBinding, this); }

Skeleton &Skeleton::clear() {
  bones.del();
  slots.del();
  return *this;
}

Skeleton &Skeleton::setBoneNum(Int n, Int keep) {
  Int old = bones.count();
  bones.setNum(n);
  for (Int i = Max(keep, 0); i < Min(old, bones.count()); ++i) bones[i] = SkelBone();
  return *this;
}

Skeleton &Skeleton::setSlotNum(Int n, Int keep) {
  Int old = slots.count();
  slots.setNum(n);
  for (Int i = Max(keep, 0); i < Min(old, slots.count()); ++i) slots[i] = SkelSlot();
  return *this;
}

Bool Skeleton::load(const String &path) {
  File f;
  if (f.read(path)) return load(f);
  skelAnims.freeAll();
  clear();
  return false;
}

namespace {
// Sizes of the stored records per version: bone, slot.
Int BoneRecord(UInt ver) {
  // Must equal the bytes of the record that ReadBone takes apart. Version 5 has 36 for the
  // orientation, 32 for the name, 8 for links and types, 12 for length, width and a gap, and 44
  // for offset and shape, 132 together. Version 4 has no types and ends at 128.
  switch (ver) {
    case 7: return 128;
    case 6:
    case 5: return 132;
    case 4:
    case 3: return 128;
    case 2: return 84;
    default: return 68;
  }
}
Int SlotRecord(UInt ver) { return ver >= 2 ? 72 : 56; }

// Versions 0 to 6 come through here. Versions 5 and 6 hold the same fields but swap links and
// types; version 4 has no types; older ones store just parent and flags, and sortBones and
// setBoneTypes supply the rest.
void ReadBone(const Byte *p, UInt ver, SkelBone &b) {
  TakeOrient(p, b);
  TakeName(p, b.name, ver >= 2 ? 32 : 16);
  auto links = [&] {
    b.parent = Take<Byte>(p);
    b.childFirst = Take<Byte>(p);
    b.childCount = Take<Byte>(p);
    b.flags = Take<Byte>(p);
  };
  auto types = [&] {
    b.type = Take<Byte>(p);
    b.typeIndex = Take<SByte>(p);
    b.typeSub = Take<Byte>(p);
  };
  if (ver == 6) {
    types();
    links();
    p += 1;
  } else if (ver == 5) {
    links();
    types();
    p += 1;
  } else if (ver == 4) {
    links();
  } else {
    b.parent = Take<Byte>(p);
    b.flags = Take<Byte>(p);
    p += 2;
  }
  b.length = Take<Flt>(p);
  b.width = Take<Flt>(p);
  p += 4;
  if (ver >= 3) {
    b.offset = Take<Vec>(p);
    b.shape.r = Take<Flt>(p);
    b.shape.h = Take<Flt>(p);
    b.shape.pos = Take<Vec>(p);
    b.shape.up = Take<Vec>(p);
  }
}

void ReadSlot(const Byte *p, UInt ver, SkelSlot &s) {
  TakeOrient(p, s);
  TakeName(p, s.name, ver >= 2 ? 32 : 16);
  s.bone = s.bone2 = Take<Byte>(p);
}
}  // namespace

Bool Skeleton::load(File &f) {
  skelAnims.freeAll();  // bindings index the old bones
  UInt magic = 0, ver = 0;
  Bool ok = f.getFast(&magic, 4) && magic == SkelMagic && f.getUInt(ver).ok && ver <= 7;
  if (ok) {
    UInt nb = 0, ns = 0;
    const Long bone_size = BoneRecord(ver), slot_size = SlotRecord(ver);
    if (ver == 7) {
      // Each array as one block of in-memory records; a failed block is freed at once.
      f.getUInt(nb);
      if (f.ok && CountFits(f, nb, ULong(bone_size))) {
        setBoneNum(Int(nb));
        if (nb && !f.getFast(bones.data(), Long(nb) * bone_size)) bones.del();
      }
      if (f.ok) f.getUInt(ns);
      if (f.ok && CountFits(f, ns, ULong(slot_size))) {
        setSlotNum(Int(ns));
        if (ns && !f.getFast(slots.data(), Long(ns) * slot_size)) slots.del();
      }
      for (SkelBone &b : bones) Terminate(b.name);
      for (SkelSlot &s : slots) Terminate(s.name);
    } else {
      if (ver == 6) {
        f.getUInt(nb);
      } else if (ver >= 3) {
        f.getUInt(nb).getUInt(ns);
      } else {
        UShort b16 = 0, s16 = 0;
        if (ver == 0) f.getRaw(nullptr, 1);
        f.getFast(&b16, 2);
        f.getFast(&s16, 2);
        if (ver == 1) f.getRaw(nullptr, 2);
        nb = b16;
        ns = s16;
      }
      // Both arrays must fit in what is left before either grows.
      Long left = f.left();
      Bool fits = f.ok && ULong(nb) * ULong(bone_size) <= ULong(left > 0 ? left : 0);
      Mema<Byte> raw;
      if (fits) {
        // Version 6 keeps its slot count behind the bones, so its slots are not part of this sum
        // and are checked once the count is read. The upper bound keeps the byte counts within an
        // Int.
        ULong need = ULong(nb) * ULong(bone_size) + (ver == 6 ? 0 : ULong(ns) * ULong(slot_size));
        fits = need <= ULong(left) && need <= 0x7FFFFFFFull;
      }
      if (!fits) {
        f.ok = false;
      } else {
        setBoneNum(Int(nb), ver >= 5 ? Int(nb) : 0);
        raw.setNum(Int(Long(nb) * bone_size));
        if (f.getFast(raw.data(), raw.count()))
          for (UInt i = 0; i < nb; ++i) ReadBone(raw.data() + Long(i) * bone_size, ver, bones[Int(i)]);
        if (ver == 6 && f.ok) {
          f.getUInt(ns);
          if (f.ok && !CountFits(f, ns, ULong(slot_size))) ns = 0;
        }
        if (f.ok) {
          setSlotNum(Int(ns), ver >= 5 ? Int(ns) : 0);
          raw.setNum(Int(Long(ns) * slot_size));
          if (f.getFast(raw.data(), raw.count()))
            for (UInt i = 0; i < ns; ++i) ReadSlot(raw.data() + Long(i) * slot_size, ver, slots[Int(i)]);
        }
      }
    }
    ok = f.ok;
    // Stored links are used as they are, so they must describe a tree.
    if (ok && ver >= 4 && !linksValid()) {
      WriteLogLine(EmptyString + u"Skeleton with broken bone links, version " + Int(ver));
      ok = false;
    }
    if (ok) {
      // Sorting comes first, since the types and shapes need the child ranges and the parent order
      // it sets up. A version 3 file gets order and types and keeps its stored shapes; a version 2
      // file goes through the three steps.
      if (ver <= 3) sortBones();
      if (ver <= 4) setBoneTypes();
      if (ver <= 2) setBoneShapes();
      return true;
    }
  }
  skelAnims.freeAll();
  clear();
  return false;
}

Bool Skeleton::linksValid() const {
  const Int n = bones.count();
  for (Int i = 0; i < n; ++i) {
    const SkelBone &b = bones[i];
    // Parents must lie before the bone and child ranges behind it, so walks up and down the tree
    // come to an end. With 5 bones, childFirst 3 and childCount 2 just fit, while a count of 3
    // does not.
    if (b.parent != BoneNone && b.parent >= i) return false;
    if (b.childCount && (b.childFirst <= i || Int(b.childFirst) + b.childCount > n)) return false;
  }
  for (const SkelSlot &s : slots)
    if ((s.bone != BoneNone && s.bone >= n) || (s.bone2 != BoneNone && s.bone2 >= n)) return false;
  return true;
}

// Order

Skeleton &Skeleton::sortBones(const MemPtr<Byte> &oldToNew) {
  // A byte index has 255 as BoneNone, so bones 0 to 254 can be placed. Later bones, and those that
  // no root leads to, are dropped.
  const Int n = bones.count(), scanned = Min(n, 255);
  for (SkelBone &b : bones) b.childFirst = b.childCount = 0;

  // Depth first from the roots: each bone's children are listed together, right after the
  // position its childFirst records.
  Memt<Int, 256> list;
  auto children = [&](auto &self, Int p) -> void {
    Int s = list.count();
    if (p != BoneNone && p < n) bones[p].childFirst = Byte(s);
    for (Int i = 0; i < scanned; ++i)
      if (bones[i].parent == p) {
        list.New() = i;
        if (p != BoneNone && p < n) ++bones[p].childCount;
      }
    // Goes down after the siblings are listed, so these stay side by side. If bones 0 and 1 have
    // parent 2, a root, the list becomes 2, 0, 1, and the root gets childFirst 1 and childCount 2.
    for (Int k = s, e = list.count(); k < e; ++k) self(self, list[k]);
  };
  children(children, BoneNone);

  Memt<Byte, 256> table;
  table.setNum(n);
  for (Int i = 0; i < n; ++i) table[i] = BoneNone;
  for (Int k = 0; k < list.count(); ++k) table[list[k]] = Byte(k);
  auto through = [&](Byte v) { return v < n ? table[v] : BoneNone; };

  Mema<SkelBone> sorted;
  sorted.setNum(list.count());
  for (Int k = 0; k < list.count(); ++k) {
    sorted[k] = bones[list[k]];
    sorted[k].parent = through(sorted[k].parent);
  }
  for (SkelSlot &s : slots) {
    s.bone = through(s.bone);
    s.bone2 = through(s.bone2);
  }
  if (oldToNew.mode() != MEMPTR_PTR || oldToNew.count()) {
    oldToNew.setNum(n);
    for (Int i = 0; i < n; ++i) oldToNew[i] = table[i];
  }
  std::swap(bones, sorted);
  return *this;
}

// The cast to UInt makes a negative index fail the same test. A parent that does not lie before
// its child counts as none, so loops over parentOf end.
Int Skeleton::parentOf(Int i) const {
  if (UInt(i) >= UInt(bones.count())) return -1;
  Int p = bones[i].parent;
  return p != BoneNone && p < i ? p : -1;
}

Int Skeleton::depth(Int i) const {
  if (UInt(i) >= UInt(bones.count())) return 0;
  Int d = 0;
  for (; i >= 0; i = parentOf(i)) ++d;
  return d;
}

// Counts the links from a to b. Bones in separate trees meet above their roots, so two roots are 2
// apart. For a bone at depth 3 and the sibling of its parent, one step levels them and two more
// reach the shared parent, which makes 3.
Int Skeleton::hierarchyDistance(Int a, Int b) const {
  Int da = depth(a), db = depth(b);
  if (!da) return db;
  if (!db) return da;
  Int steps = 0;
  for (; da > db; --da, ++steps) a = parentOf(a);
  for (; db > da; --db, ++steps) b = parentOf(b);
  for (Int d = da; a != b; --d) {
    steps += 2;
    if (d <= 1) break;
    a = parentOf(a);
    b = parentOf(b);
  }
  return steps;
}

// Classification

namespace {
struct TypeRule {
  Byte type;
  const Char8 *words[11];
};

// Pass A: the first rule that holds, in this order.
const TypeRule kRules[] = {
    {BONE_SPINE, {"Spine", "Pelvis", "Hips", "Chest", "Torso", "Body", "Ribs", "RibCage", "Rib Cage", "Rib_Cage"}},
    {BONE_SHOULDER, {"Shoulder", "Shoulders", "Clavicle", "CollarBone"}},
    {BONE_FOREARM, {"ForeArm", "LowerArm", "Elbow"}},
    {BONE_HAND, {"Hand", "Wrist"}},  // or Palm that is no LegPalm, below
    {BONE_FINGER, {"Finger", "Fingers", "Fing"}},
    {BONE_LOWER_LEG, {"Calf", "Crus", "Shin", "LowerLeg", "HorseLink", "Knee"}},
    {BONE_TOE, {"Toe", "Toes"}},  // or exactly FootL0 / FootR0, below
    {BONE_FOOT, {"Foot", "Feet", "Ankle", "LegPalm"}},
    {BONE_NECK, {"Neck"}},
    {BONE_JAW, {"Jaw"}},
    {BONE_TONGUE, {"Tongue"}},
    {BONE_NOSE, {"Nose", "Snout"}},
    {BONE_EYELID, {"EyeLid", "EyeLids"}},
    {BONE_EYEBROW, {"EyeBrow", "EyeBrows", "Brows"}},
    {BONE_EAR, {"Ear"}},
    {BONE_HAIR, {"Hair"}},
    {BONE_BREAST, {"Breast", "Boob"}},
    {BONE_BUTT, {"Butt", "Buttock"}},
    {BONE_TAIL, {"Tail"}},  // unless a pony tail, below
    {BONE_WING, {"Wing", "Wings"}},
    {BONE_CAPE, {"Cape", "Cloak"}},
    {BONE_EYE, {"Eye"}},
    {BONE_HEAD, {"Head"}},
    {BONE_UPPER_ARM, {"Arm", "UpArm", "UpperArm"}},
    {BONE_UPPER_LEG, {"Thigh", "Leg", "UpLeg", "UpperLeg", "Hip"}},
};

Bool HasAny(const SkelBone &b, const Char8 *const *words) {
  for (; *words; ++words)
    if (b.nameHas(*words)) return true;
  return false;
}

Byte TypeFromName(const SkelBone &b) {
  // Order decides where a name holds the words of several rules: "LeftForeArm" also has "Arm" and
  // "EyeLid" also has "Eye", so the narrower rules stand first.
  for (const TypeRule &r : kRules) {
    Bool has = HasAny(b, r.words);
    if (r.type == BONE_HAND) has |= b.nameHas("Palm") && !b.nameHas("LegPalm");
    else if (r.type == BONE_TOE) has |= !Compare(b.name, "FootL0") || !Compare(b.name, "FootR0");
    else if (r.type == BONE_TAIL) has &= !b.nameHas("PonyTail") && !b.nameHas("Pony Tail") && !b.nameHas("Pony_Tail");
    if (has) return r.type;
  }
  return BONE_NONE;
}

const Char8 *const kDigitWords[] = {"Thumb", "Index", "Middle", "Ring", "Pinky", "Pinkie", "Little", "Digit", nullptr};

constexpr SByte Undecided = -128;

struct SideCandidate {
  Int bone;
  Int key;
  Flt v;
};
Int CompareSideCandidates(const SideCandidate &a, const SideCandidate &b) {
  if (a.key != b.key) return a.key < b.key ? -1 : 1;
  return (a.v > b.v) - (a.v < b.v);
}
}  // namespace

// Types come from names first and are then refined by place in the tree. Afterwards typeSub is the
// position in a chain of one type and typeIndex tells the chains apart: 0, 1, 2 on one side, -1,
// -2, -3 on the other. Needs parents before children and correct child ranges.
Skeleton &Skeleton::setBoneTypes() {
  const Int n = bones.count();
  for (Int i = n - 1; i >= 0; --i) bones[i].type = TypeFromName(bones[i]);

  // The nearest ancestor (through parents of lower index) of the given type, -1 for none.
  auto ancestor = [&](Int i, auto test) {
    for (Int p = parentOf(i); p >= 0; p = parentOf(p))
      if (test(bones[p])) return p;
    return -1;
  };

  // Digits under hands become fingers, under feet toes.
  for (Int i = n - 1; i >= 0; --i) {
    SkelBone &b = bones[i];
    // Limb types are let through because the name of a digit may hold the word of its limb:
    // "HandThumb1" is first typed as a hand and, below another hand, becomes a finger.
    if (b.type != BONE_NONE && b.type != BONE_UPPER_ARM && b.type != BONE_HAND && b.type != BONE_UPPER_LEG &&
        b.type != BONE_FOOT)
      continue;
    Int a = ancestor(i, [](const SkelBone &p) { return p.type != BONE_NONE; });
    if (a < 0) continue;
    Byte t = bones[a].type, candidate;
    if (t == BONE_UPPER_ARM || t == BONE_HAND || t == BONE_FINGER) candidate = BONE_FINGER;
    else if (t == BONE_UPPER_LEG || t == BONE_FOOT || t == BONE_TOE) candidate = BONE_TOE;
    else continue;
    if (HasAny(b, kDigitWords)) b.type = candidate;
  }

  // An arm under an arm ending at a hand is a forearm; a leg under a leg ending at a foot a
  // lower leg.
  for (Int i = n - 1; i >= 0; --i) {
    SkelBone &b = bones[i];
    Byte child_type;
    if (b.type == BONE_UPPER_ARM) child_type = BONE_HAND;
    else if (b.type == BONE_UPPER_LEG) child_type = BONE_FOOT;
    else continue;
    // The direct parent must have the same type. In the chain Arm1, Arm2, Hand it is Arm2 that
    // becomes the forearm, and Arm1 stays an upper arm.
    if (b.parent == BoneNone || b.parent >= n || bones[b.parent].type != b.type) continue;
    Bool has_child = false;
    for (Int c = b.childFirst, e = b.childFirst + b.childCount; c < e && c < n; ++c) has_child |= bones[c].type == child_type;
    if (has_child) b.type = b.type == BONE_UPPER_ARM ? BONE_FOREARM : BONE_LOWER_LEG;
  }

  // Chains.
  for (Int i = 0; i < n; ++i) {
    SkelBone &b = bones[i];
    Int a = b.type ? ancestor(i, [&](const SkelBone &p) { return p.type == b.type; }) : -1;
    b.typeSub = a >= 0 ? Byte(bones[a].typeSub + 1) : 0;
    b.typeIndex = b.type ? Undecided : 0;
  }

  // The decided index of a bone, or of its nearest decided ancestor of its type; none: false.
  auto decided = [&](Int p, Int &index) {
    if (bones[p].typeIndex != Undecided) {
      index = bones[p].typeIndex;
      return true;
    }
    Byte t = bones[p].type;
    Int a = ancestor(p, [&](const SkelBone &q) { return q.type == t && q.typeIndex != Undecided; });
    if (a < 0) return false;
    index = bones[a].typeIndex;
    return true;
  };

  // Sides and indexes: the chain starts of one type are decided together.
  Memt<SideCandidate, 64> side[2];
  for (Int i = 0; i < n; ++i) {
    SkelBone &b = bones[i];
    if (b.typeIndex != Undecided) continue;
    if (b.typeSub) {
      Int a = ancestor(i, [&](const SkelBone &p) { return p.type == b.type && p.typeIndex != Undecided; });
      b.typeIndex = a >= 0 ? bones[a].typeIndex : 0;
      continue;
    }
    const Byte t = b.type;
    const Bool center = BoneTypeCenter(t);
    for (Int j = n - 1; j >= 0; --j) {
      const SkelBone &c = bones[j];
      if (c.type != t || c.typeSub) continue;
      Vec point = t == BONE_SHOULDER ? c.to() : c.pos;
      Int parent = c.parent != BoneNone && c.parent < n ? c.parent : -1;
      Int s = 1, key = 0;
      if (parent >= 0) {
        const SkelBone &p = bones[parent];
        Vec d = point - p.pos;
        // Position relative to the parent, in the axes of the parent. Below spine, neck and head,
        // x is negated and y and z trade places.
        point = Vec(Dot(d, p.cross()), Dot(d, p.perp), Dot(d, p.dir));
        if (p.type == BONE_SPINE || p.type == BONE_NECK || p.type == BONE_HEAD) point = Vec(-point.x, point.z, point.y);
        Int q = 0;
        Bool has_q = decided(parent, q);
        // Below a middle bone the sign of x picks the side. Below a sided parent the bone follows
        // the side of that parent, or takes side 1 while the parent is undecided.
        if (!center) {
          if (BoneTypeCenter(p.type)) s = point.x >= 0;
          else s = has_q ? q >= 0 : 1;
        }
        // Parents with a smaller absolute index come first and, among equal ones, deeper parents.
        // A parent with index -1 and typeSub 2 gives 253 + 256 = 509; with typeSub 0 it gives 511.
        key = (255 - p.typeSub) + 256 * std::abs(q);
      } else if (!center) {
        s = point.x >= 0;
      }
      // With the sign gone, mirrored bones rank alike: x of 0.2 and -0.2 give the same v, and such
      // a pair alone ends up with the indexes 0 and -1.
      if (!center) point.x = Abs(point.x);
      Flt v = point.x - point.y - point.z;
      if (t == BONE_FINGER) {
        Vec u = point;
        u.normalize();
        v = s ? u.x : -u.x;
      }
      side[s].New() = SideCandidate{j, key, v};
    }
    for (Int k = 0; k < 2; ++k) {
      SortRaw(side[k].data(), side[k].count(), CompareSideCandidates);
      for (Int m = 0; m < side[k].count(); ++m) bones[side[k][m].bone].typeIndex = SByte(k ? m : -1 - m);
      side[k].clear();
    }
  }
  return *this;
}

// Capsules

Bool Skeleton::endFromChildren(Int a, Vec &end) const {
  // Follows the line of single children that go on in the direction of the bone; end is left alone
  // if there is none.
  const Int n = bones.count();
  Bool found = false;
  // Children have higher indexes; the step cap keeps any other data finite.
  for (Int steps = 0; steps < n; ++steps) {
    const SkelBone &b = bones[a];
    Int hit = -1, hits = 0;
    for (Int c = b.childFirst, e = b.childFirst + b.childCount; c < e && c < n; ++c) {
      const SkelBone &child = bones[c];
      Flt along = Dot(child.pos - b.pos, b.dir) / b.length;
      Flt off = DistPointLine(child.pos, b.pos, b.dir) / (b.length * b.width);
      // along is in bone lengths and off in radii. A child half a radius off the axis must lie
      // beyond 0.75 of the length, one a full radius off beyond 1.5.
      if (along > off * off + 0.5f) {
        hit = c;
        ++hits;
      }
    }
    // No child ahead, or a fork, ends the line; what was found so far stands.
    if (hits != 1) break;
    const SkelBone &child = bones[hit];
    found = true;
    // Such a child takes its own end from its children in setBoneShapes, so this capsule stops
    // where the child starts.
    if (child.flags & 1) {
      end = child.pos;
      break;
    }
    end = child.to();
    a = hit;
  }
  return found;
}

Skeleton &Skeleton::setBoneShapes() {
  for (Int i = bones.count() - 1; i >= 0; --i) {
    SkelBone &b = bones[i];
    Vec from = b.pos, to = b.to(), end;
    if ((b.flags & 1) && endFromChildren(i, end)) to = end;
    Vec up = to - from;
    up.normalize();
    Flt r = b.width * b.length;
    // A bone with a parent reaches back by one radius. Length 1 and width 0.1, with no end from
    // children, give a height of 1.1 and a centre 0.45 along the bone, before offset is added.
    if (b.parent != BoneNone) from -= up * r;
    b.shape = Capsule(r, Max(Dist(from, to), 2 * r), (from + to) * 0.5f + b.offset, up);
  }
  return *this;
}

// Look-ups

Int Skeleton::findBoneIndex(const Char8 *name) const {
  // Unnamed bones cannot be asked for. Of several bones with one name the last is found.
  if (!name || !name[0]) return -1;
  for (Int i = bones.count() - 1; i >= 0; --i)
    if (!Compare(bones[i].name, name)) return i;
  return -1;
}

Int Skeleton::findSlotIndex(const Char8 *name) const {
  if (!name || !name[0]) return -1;
  for (Int i = slots.count() - 1; i >= 0; --i)
    if (!Compare(slots[i].name, name)) return i;
  return -1;
}

// The name is worth 1 and a full type match 2, so type beats name, and both together end the
// search. On a tie the highest index wins; type 0 leaves just the name to go by.
Int Skeleton::findBone(const Char8 *name, Byte type, Int typeIndex, Int typeSub) const {
  Int best = -1, best_score = 0;
  for (Int i = bones.count() - 1; i >= 0; --i) {
    const SkelBone &b = bones[i];
    Int score = !Compare(b.name, name) ? 1 : 0;
    if (type && b.type == type && b.typeIndex == typeIndex && b.typeSub == typeSub) score += 2;
    if (score == 3) return i;
    if (score > best_score) {
      best_score = score;
      best = i;
    }
  }
  return best;
}

const SkelSlot *Skeleton::findSlotOrNull(const Char8 *name) const {
  Int i = findSlotIndex(name);
  return i >= 0 ? &slots[i] : nullptr;
}

const SkelSlot &Skeleton::findSlot(const Char8 *name) const {
  if (const SkelSlot *s = findSlotOrNull(name)) return *s;
  String message = EmptyString + u"Slot \"" + name + u"\" not found in skeleton";
  if (SkeletonCache)
    if (const Char *file = SkeletonCache->nameOf(this)) message = static_cast<String &&>(message) + u" \"" + file + u'"';
  Exit(static_cast<String &&>(message) + u'.');
}

// Bone maps

BoneMap &BoneMap::del() {
  Free(data);
  num = 0;
  return *this;
}

// The names end after the one ending last, whichever entry names it.
Int BoneMap::namesSize() const {
  Int size = 0;
  for (Int i = 0; i < num; ++i) {
    // An entry has 6 bytes, and the last two hold the offset of its name, low byte first. The
    // names "Hip" and "Leg" lie at 0 and 4 and give a size of 8.
    const Byte *e = data + i * 6 + 4;
    Int ofs = e[0] | (e[1] << 8);
    size = Max(size, ofs + Length(reinterpret_cast<const Char8 *>(data + num * 6 + ofs)) + 1);
  }
  return size;
}

const Char8 *BoneMap::name(Int i) const {
  const Byte *e = data + i * 6 + 4;
  return reinterpret_cast<const Char8 *>(data + num * 6 + (e[0] | (e[1] << 8)));
}

BoneMap &BoneMap::operator=(const BoneMap &src) {
  // In a self-assignment del() would free the very data to be copied, so that case leaves first.
  if (this == &src) return *this;
  del();
  Long size = Long(src.num) * 6 + src.namesSize();
  num = src.num;
  data = static_cast<Byte *>(Alloc(size));
  CopyMem(data, src.data, size);
  return *this;
}

BoneMap &BoneMap::create(const Skeleton &skeleton) {
  del();
  const Int n = skeleton.bones.count();
  Long names = 0;
  for (const SkelBone &b : skeleton.bones) names += Length(b.name) + 1;
  num = n;
  data = static_cast<Byte *>(Alloc(Long(n) * 6 + names));
  Byte *text = data + n * 6;
  Int ofs = 0;
  for (Int i = 0; i < n; ++i) {
    const SkelBone &b = skeleton.bones[i];
    Byte *e = data + i * 6;
    e[0] = b.type;
    e[1] = Byte(b.typeIndex);
    e[2] = b.typeSub;
    e[3] = b.parent;
    e[4] = Byte(ofs);
    e[5] = Byte(ofs >> 8);
    Int len = Length(b.name) + 1;
    CopyMem(text + ofs, b.name, len);
    ofs += len;
  }
  return *this;
}

Bool BoneMap::sameAs(const Skeleton &skeleton) const {
  if (num != skeleton.bones.count()) return false;
  for (Int i = num - 1; i >= 0; --i) {
    const SkelBone &b = skeleton.bones[i];
    if (type(i) != b.type || typeIndex(i) != b.typeIndex || typeSub(i) != b.typeSub || parent(i) != b.parent ||
        Compare(name(i), b.name))
      return false;
  }
  return true;
}

void BoneMap::remap(const Skeleton &skeleton, const MemPtr<Byte> &out, Bool byName) const {
  out.clear();
  for (Int i = 0; i < num; ++i) {
    Int bone = byName ? skeleton.findBoneIndex(name(i)) : skeleton.findBone(name(i), type(i), typeIndex(i), typeSub(i));
    Byte value;
    // A bone that is not found goes to what its parent got, which is already in out when the
    // parent comes first. If old bone 3 is gone and its parent 2 went to 7, out[3] is 7 as well;
    // without an earlier parent it is BoneNone.
    if (bone >= 0) value = Byte(bone);
    else value = parent(i) < out.count() ? out[parent(i)] : BoneNone;
    out.New() = value;
  }
}
}  // namespace Ko
