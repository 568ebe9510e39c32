#pragma once
// Keyframed motions for skeletons, stored in "ANIM" files and held by the "Animation" cache:
// per animated bone three key tracks (orientation, position, scale), the root's track, named
// events, a duration, a loop flag and the root matrices of one pass. Bones carry names and the
// skeleton's classification bytes; a SkelAnim maps them to the bones of one skeleton.
#include "engine/core/cache.h"
#include "engine/core/memc.h"
#include "engine/math/orient.h"

namespace Ko {
class File;
struct Animation;

// Also the stored record.
struct AnimKeyOrient {
  Flt time = 0;
  Orient orient;
};
static_assert(sizeof(AnimKeyOrient) == 28);
struct AnimKeyVec {
  Flt time = 0;
  Vec v;
};
static_assert(sizeof(AnimKeyVec) == 16);

enum ANIM_FLAG : Byte {
  ANIM_LINEAR = 1,  // linear interpolation, else Catmull-Rom
  ANIM_LOOP = 2,
};

// How a track is evaluated, and how blending applies it.
struct AnimParams {
  Byte loop = 0, linear = 0;
  Flt duration = 0, time = 0;
  Byte replace = 0;
  Flt weight = 0, keep = 0;

  // Loop, linear and duration of the animation; the time wrapped into [0, duration) when it
  // loops.
  AnimParams &set(const Animation &animation, Flt time);
};
// t wrapped into [0, duration) as looping animations do.
Flt AnimWrapTime(Flt t, Flt duration);

// One track set; keys sorted by time.
struct AnimKeys {
  Mema<AnimKeyOrient> orients;
  Mema<AnimKeyVec> positions, scales;

  // The value at the params' time; without keys the default (identity orientation, zero
  // vector) and false.
  Bool orient(Orient &out, const AnimParams &params) const;
  Bool pos(Vec &out, const AnimParams &params) const;
  Bool scale(Vec &out, const AnimParams &params) const;

  AnimKeys &del();
  // The current stored form: three counted blocks.
  Bool load(File &f);
};

constexpr Int AnimNameSize = 32;

struct AnimBone {
  AnimKeys keys;
  Char8 name[AnimNameSize] = {};
  Byte type = 0;
  SByte typeIndex = 0;
  Byte typeSub = 0;
  Byte unused = 0;

  // At most 31 characters are kept.
  AnimBone &setName(const Char8 *text);
};

// Also the stored record.
struct AnimEvent {
  Char8 name[AnimNameSize] = {};
  Flt time = 0;
};
static_assert(sizeof(AnimEvent) == 36);

struct Animation {
  Mema<AnimBone> bones;
  Mema<AnimEvent> events;
  AnimKeys root;  // the model's motion
  Byte flags = 0;  // ANIM_FLAG
  Flt duration = 0;
  Matrix rootStart{Matrix3(1), Vec()}, rootEnd{Matrix3(1), Vec()};
  Matrix rootStartInv{Matrix3(1), Vec()}, rootDelta{Matrix3(1), Vec()};  // rootEnd after rootStartInv

  Animation() = default;
  Animation(const Animation &) = delete;
  Animation &operator=(const Animation &) = delete;

  Bool loops() const { return (flags & ANIM_LOOP) != 0; }
  Bool linear() const { return (flags & ANIM_LINEAR) != 0; }

  Animation &del();
  // False, and the animation empty, when the file cannot be opened or read.
  Bool load(const String &path);
  Bool load(File &f);
  // The "Animation" cache's load.
  static Bool loadElement(Animation &animation, const String &path) { return animation.load(path); }

  // New bones and events are empty; removed bones free their keys.
  Animation &setBoneNum(Int n);
  Animation &setEventNum(Int n);

  // The root matrices at time 0 and at the end from the root's track, then the delta.
  Animation &setRootMatrices();
  Animation &setRootDelta();

  // An event of that name (without case) at a time in [time, time + length), across the loop
  // point of a looping animation.
  Bool eventOccurs(const Char8 *name, Flt time, Flt length) const;

  // The best bone by name (score 1) and classification (score 2); -1 when none scores.
  Int findBoneIndex(const Char8 *name, Byte type, Int typeIndex, Int typeSub) const;
  AnimBone *findBone(const Char8 *name, Byte type, Int typeIndex, Int typeSub);
  // The found bone, else a new one at the end with that name and classification.
  AnimBone &getBone(const Char8 *name, Byte type, Int typeIndex, Int typeSub);
};

// The "Animation" cache.
extern Cache<Animation> Animations;
template <> Cache<Animation> &CacheOf<Animation>();

// Empties the "Skeleton" and "Animation" caches (at shut-down).
void SkeletonsAnimationsFreeAll();
}  // namespace Ko
