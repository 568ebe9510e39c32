/*
 * Reads keyframed animations in stored versions 0 to 10, samples their key tracks and binds their
 * bones to a skeleton. Loading clears the object first and again on failure, so no half-read
 * animation remains. For sampling, AnimParams::set prepares time and flags, AnimKeys picks a
 * track, and Evaluate finds the neighbouring keys and interpolates. Versions before 10 get their
 * root matrices by sampling the root track once everything is read. Static initialization fills
 * the hooks through which lower layers load a binding and ask its duration.
 */
#include "engine/graphics/animation.h"

#include <cstring>

#include "engine/core/chars.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/graphics/skeleton.h"
#include "engine/io/file.h"
#include "engine/math/mesh_link.h"
#include "engine/math/scalar.h"

namespace Ko {
namespace {
constexpr UInt AnimMagic = 0x4D494E41;  // "ANIM"
constexpr UInt AnimVersion = 10;
constexpr Long OldOrientKey = 52, OldVecKey = 28, SkippedKey = 36;

// Value access of the three key kinds for the shared track walk.
const Orient &Value(const AnimKeyOrient &k) { return k.orient; }
const Vec &Value(const AnimKeyVec &k) { return k.v; }

Orient Lerp(const Orient &a, const Orient &b, Flt f) {
  return Orient(a.dir + (b.dir - a.dir) * f, a.perp + (b.perp - a.perp) * f);
}
Vec Lerp(const Vec &a, const Vec &b, Flt f) { return a + (b - a) * f; }
Orient Spline(const Orient &a, const Orient &p, const Orient &n, const Orient &b, const Flt (&w)[4]) {
  return Orient(a.dir * w[0] + p.dir * w[1] + n.dir * w[2] + b.dir * w[3],
                a.perp * w[0] + p.perp * w[1] + n.perp * w[2] + b.perp * w[3]);
}
Vec Spline(const Vec &a, const Vec &p, const Vec &n, const Vec &b, const Flt (&w)[4]) {
  return a * w[0] + p * w[1] + n * w[2] + b * w[3];
}
void Finish(Orient &o) { o.fix(); }
void Finish(Vec &) {}

// Algorithm of every track: the neighbouring keys of the time, then a line or a spline.
template <typename Key, typename T> Bool Evaluate(const Mema<Key> &keys, const AnimParams &p, T &out) {
  // The callers return early for an empty track, because keys[0] is read below without another
  // look at the count.
  const Int k = keys.count();
  if (k == 1) {
    out = Value(keys[0]);
    return true;
  }
  // next: the first key later than the time.
  Int lo = 0, hi = k;
  // A time exactly on a key makes that key prev: with keys at 0, 1 and 2 and time 1, lo ends at 2,
  // so prev is 1 and f is 0. Of keys sharing a time, the last becomes prev.
  while (lo < hi) {
    Int mid = (lo + hi) / 2;
    if (keys[mid].time > p.time) hi = mid;
    else lo = mid + 1;
  }
  Int next = lo, prev = next - 1;
  Flt f;
  if (prev < 0) {
    if (!p.loop) {
      out = Value(keys[0]);
      return true;
    }
    prev = k - 1;
    next = 0;
    // The gap across the loop point runs from the last key to the end and on to the first key.
    // With duration 10 and keys from 2 to 8 it is 10 - 8 + 2 = 4, so time 1 gives f = (1 - 8 + 10)
    // / 4 = 0.75.
    Flt span = p.duration - keys[prev].time + keys[next].time;
    if (span == 0) {
      out = Value(keys[0]);
      return true;
    }
    f = (p.time - keys[prev].time + p.duration) / span;
  } else if (next == k) {
    if (!p.loop) {
      out = Value(keys[k - 1]);
      return true;
    }
    prev = k - 1;
    next = 0;
    Flt span = p.duration - keys[prev].time + keys[0].time;
    if (span == 0) {
      out = Value(keys[k - 1]);
      return true;
    }
    // The time has not passed the loop point yet, so no duration is added: time 9 in the same
    // example gives 1 / 4 = 0.25.
    f = (p.time - keys[prev].time) / span;
  } else {
    Flt span = keys[next].time - keys[prev].time;
    if (span == 0) {
      out = Value(keys[prev]);
      return true;
    }
    f = (p.time - keys[prev].time) / span;
  }
  if (p.linear) {
    out = Lerp(Value(keys[prev]), Value(keys[next]), f);
  } else {
    Int a, b;
    if (!p.loop) {
      // At an open end the end key stands in for its missing neighbour, so the first segment has a
      // = prev = 0.
      a = Max(prev - 1, 0);
      b = Min(next + 1, k - 1);
    } else {
      // A last key one period after the first closes the loop: the pair counts as one key.
      Bool closed = Equal(keys[k - 1].time, p.duration + keys[0].time);
      // With 5 keys in a closed loop, key 4 repeats key 0, so key 3 precedes key 0 and key 1
      // follows key 4. Plain wrapping would feed the same pose in twice and bend the curve.
      a = (prev == 0 && closed) ? k - 2 : (prev - 1 + k) % k;
      b = (next == k - 1 && closed) ? 1 : (next + 1) % k;
    }
    Flt f2 = f * f, f3 = f2 * f;
    // The weights sum to 1. They are 0, 1, 0, 0 at f = 0 and 0, 0, 1, 0 at f = 1, so the curve
    // passes through the keys; at 0.5 they are -0.0625, 0.5625, 0.5625, -0.0625.
    const Flt w[4] = {(-f3 + 2 * f2 - f) / 2, (3 * f3 - 5 * f2 + 2) / 2, (-3 * f3 + 4 * f2 + f) / 2, (f3 - f2) / 2};
    out = Spline(Value(keys[a]), Value(keys[prev]), Value(keys[next]), Value(keys[b]), w);
  }
  Finish(out);
  return true;
}

// A count of elements of at least min bytes each that the rest of the file can hold.
Bool Fits(File &f, ULong count, Long min) { return f.ok && count <= ULong(f.left()) / ULong(min); }

template <typename T> Bool GetBlock(File &f, Mema<T> &keys, ULong count) {
  // Tested before setNum, so a damaged count fails instead of asking for memory. Fits divides the
  // bytes left, as multiplying the count could overflow: 100 bytes hold 100 / 28 = 3 orientation
  // keys.
  if (!Fits(f, count, Long(sizeof(T)))) return false;
  keys.setNum(Int(count));
  return f.getFast(keys.data(), Long(count) * Long(sizeof(T)));
}

Bool Skip(File &f, ULong count, Long size) {
  if (!Fits(f, count, size)) return false;
  f.getRaw(nullptr, Long(count) * size);
  return true;
}

template <typename T> Bool GetPod(File &f, T &v) { return f.getFast(&v, sizeof(T)); }

UShort GetU16(File &f) {
  UShort v = 0;
  if (!GetPod(f, v)) f.ok = false;
  return v;
}

// Old key records: the current fields first, then bytes no longer used.
Bool GetOldOrients(File &f, Mema<AnimKeyOrient> &keys, ULong count) {
  if (!Fits(f, count, OldOrientKey)) return false;
  keys.setNum(Int(count));
  for (AnimKeyOrient &k : keys) {
    Byte rec[OldOrientKey];
    if (!f.getFast(rec, OldOrientKey)) return false;
    // Keeps the first 28 of 52 bytes. The stored stride differs from the key size, which rules out
    // reading the array as one block.
    std::memcpy(&k, rec, sizeof(AnimKeyOrient));
  }
  return true;
}

Bool GetOldVecs(File &f, Mema<AnimKeyVec> &keys, ULong count) {
  if (!Fits(f, count, OldVecKey)) return false;
  keys.setNum(Int(count));
  for (AnimKeyVec &k : keys) {
    Byte rec[OldVecKey];
    if (!f.getFast(rec, OldVecKey)) return false;
    std::memcpy(&k, rec, sizeof(AnimKeyVec));
  }
  return true;
}

// Uniform scale keys: time and one value for all three axes, then 4 unused bytes.
Bool GetUniformScales(File &f, Mema<AnimKeyVec> &keys, ULong count) {
  if (!Fits(f, count, 12)) return false;
  keys.setNum(Int(count));
  for (AnimKeyVec &k : keys) {
    Flt rec[3];
    if (!f.getFast(rec, 12)) return false;
    k.time = rec[0];
    k.v = Vec(rec[1], rec[1], rec[1]);
  }
  return true;
}

// Negative counts of the varint form count as none.
ULong GetCount6(File &f) {
  UInt n = 0;
  f.getUInt(n);
  return n >= 0x80000000u ? 0 : n;
}

// Here a count stands directly before its own array. The two arrays of 36-byte keys are not kept
// but must be stepped over, or the next count would be read from inside them.
Bool LoadKeys6(File &f, AnimKeys &keys) {
  if (!GetOldOrients(f, keys.orients, GetCount6(f))) return false;
  if (!Skip(f, GetCount6(f), SkippedKey)) return false;
  if (!GetOldVecs(f, keys.positions, GetCount6(f))) return false;
  if (!GetOldVecs(f, keys.scales, GetCount6(f))) return false;
  return Skip(f, GetCount6(f), SkippedKey);
}

// Forms 3 to 5: all counts first, then the arrays.
Bool LoadKeysOld(File &f, AnimKeys &keys, UInt form) {
  UShort n = GetU16(f), k = GetU16(f), p = GetU16(f);
  UShort s = form >= 4 ? GetU16(f) : 0;
  UShort k2 = form >= 5 ? GetU16(f) : 0;
  if (!f.ok) return false;
  if (!GetOldOrients(f, keys.orients, n) || !Skip(f, k, SkippedKey) || !GetOldVecs(f, keys.positions, p)) return false;
  if (form == 4) return GetUniformScales(f, keys.scales, s);
  if (form >= 5) return GetOldVecs(f, keys.scales, s) && Skip(f, k2, SkippedKey);
  return true;
}

// A raw name of size bytes, padded with zeros; terminated here.
Bool GetRawName(File &f, Char8 (&name)[AnimNameSize], Int size) {
  std::memset(name, 0, sizeof(name));
  if (!f.getFast(name, size)) return false;
  name[AnimNameSize - 1] = 0;
  return true;
}

// Minimum stored bytes of one bone per version, for checking counts.
Long MinBoneBytes(UInt ver) {
  // A lower bound: at least one byte for the name, three for the classification and one for each
  // of three counts.
  if (ver >= 8) return 1 + 3 + 3;
  if (ver >= 6) return 1 + 5;
  return 32 + 6;
}
}  // namespace

Flt AnimWrapTime(Flt t, Flt duration) {
  Flt q = t / duration;
  // The negated test also catches NaN, so a zero duration ends here with 0 and Int(q) stays in
  // range.
  if (!(q >= -2147483648.0f && q < 2147483648.0f)) return 0;
  Int i = Int(q);
  // Whole multiples end here. Otherwise t = -2 with duration 2 would step from -1 to -2 and give
  // 2, the duration itself.
  if (Flt(i) == q) return 0;
  // Int truncates toward zero, so negative quotients go one lower: t = -0.5 with duration 2 has q
  // = -0.25, i = -1 and the result 1.5.
  if (q < 0) --i;
  return (q - Flt(i)) * duration;
}

AnimParams &AnimParams::set(const Animation &animation, Flt t) {
  loop = animation.loops();
  linear = animation.linear();
  duration = animation.duration;
  time = loop ? AnimWrapTime(t, duration) : t;
  return *this;
}

Bool AnimKeys::orient(Orient &out, const AnimParams &params) const {
  if (!orients.count()) {
    out = Orient();
    return false;
  }
  return Evaluate(orients, params, out);
}
Bool AnimKeys::pos(Vec &out, const AnimParams &params) const {
  if (!positions.count()) {
    out = Vec();
    return false;
  }
  return Evaluate(positions, params, out);
}
// The default without keys is zero, not one, so a caller must heed the returned false before
// scaling, as RootAt does.
Bool AnimKeys::scale(Vec &out, const AnimParams &params) const {
  if (!scales.count()) {
    out = Vec();
    return false;
  }
  return Evaluate(scales, params, out);
}

AnimKeys &AnimKeys::del() {
  orients.del();
  positions.del();
  scales.del();
  return *this;
}

Bool AnimKeys::load(File &f) {
  UInt n = 0;
  // An unreadable count becomes the largest value, which Fits refuses. The && chain keeps the
  // stored order and stops at the first failure.
  Bool ok = GetBlock(f, orients, f.getUInt(n).ok ? n : ~0ull) && GetBlock(f, positions, f.getUInt(n).ok ? n : ~0ull) &&
            GetBlock(f, scales, f.getUInt(n).ok ? n : ~0ull);
  if (!ok) del();
  return ok;
}

AnimBone &AnimBone::setName(const Char8 *text) {
  std::memset(name, 0, sizeof(name));
  if (text) std::strncpy(name, text, AnimNameSize - 1);
  return *this;
}

// Animation

Animation &Animation::del() {
  bones.del();
  events.del();
  root.del();
  flags = 0;
  duration = 0;
  rootStart.identity();
  rootEnd.identity();
  rootStartInv.identity();
  rootDelta.identity();
  return *this;
}

Animation &Animation::setBoneNum(Int n) {
  bones.setNum(n);  // new records construct empty, removed ones free their keys
  return *this;
}

Animation &Animation::setEventNum(Int n) {
  events.setNum(n);
  return *this;
}

Bool Animation::load(const String &path) {
  File f;
  if (f.read(path)) return load(f);
  del();
  return false;
}

Bool Animation::load(File &f) {
  UInt magic = 0, ver = 0;
  del();
  if (!GetPod(f, magic) || magic != AnimMagic || !f.getUInt(ver).ok || ver > AnimVersion) return false;
  Bool ok = true;
  auto fail = [&] {
    ok = false;
    return false;
  };
  auto readEvents = [&](ULong count) {
    if (!Fits(f, count, sizeof(AnimEvent))) return fail();
    setEventNum(Int(count));
    if (!f.getFast(events.data(), Long(count) * Long(sizeof(AnimEvent)))) return fail();
    for (AnimEvent &e : events) e.name[AnimNameSize - 1] = 0;
    return true;
  };
  auto setBones = [&](ULong count) {
    if (!Fits(f, count, MinBoneBytes(ver))) return fail();
    setBoneNum(Int(count));
    return true;
  };

  if (ver >= 6) {
    GetPod(f, flags);
    GetPod(f, duration);
    if (ver == 10) {
      GetPod(f, rootStart);
      GetPod(f, rootEnd);
      setRootDelta();
    }
    if (!f.ok) return del(), false;
    if (ver >= 8 ? !root.load(f) : !LoadKeys6(f, root)) return del(), false;
    UInt count = 0;
    if (!f.getUInt(count).ok || !setBones(count)) return del(), false;
    for (AnimBone &b : bones) {
      if (ver >= 9) f.getStr(b.name, AnimNameSize);
      else f.getStrPrevious(b.name, AnimNameSize);
      // Version 6 bones have no classification and keep type 0, so findBoneIndex can match them by
      // name alone.
      if (ver >= 7) {
        GetPod(f, b.type);
        GetPod(f, b.typeIndex);
        GetPod(f, b.typeSub);
      }
      if (!f.ok || (ver >= 8 ? !b.keys.load(f) : !LoadKeys6(f, b.keys))) return del(), false;
    }
    if (!f.getUInt(count).ok || !readEvents(count)) return del(), false;
  } else {
    if (ver <= 1) f.getRaw(nullptr, 1);
    UShort boneCount = GetU16(f), eventCount = GetU16(f), flagWord = GetU16(f);
    GetPod(f, duration);
    flags = Byte(flagWord);
    if (!f.ok) return del(), false;
    // Before version 3 there is no root track; root stays empty and the matrices computed at the
    // end carry no motion.
    if (ver >= 3 && !LoadKeysOld(f, root, ver)) return del(), false;
    // Below version 3 a bone has a 16-byte name and one, two or three 16-bit counts, so at least
    // 18, 20 or 22 bytes.
    Long minBone = ver >= 3 ? MinBoneBytes(ver) : 16 + 2 * Long(ver + 1);
    if (!Fits(f, boneCount, minBone)) return del(), false;
    setBoneNum(boneCount);
    for (AnimBone &b : bones) {
      if (ver >= 3) {
        if (!GetRawName(f, b.name, 32) || !LoadKeysOld(f, b.keys, ver)) return del(), false;
        continue;
      }
      UShort n = GetU16(f), k = ver == 2 ? GetU16(f) : 0, p = ver >= 1 ? GetU16(f) : 0;
      if (!f.ok || !GetRawName(f, b.name, 16) || !GetOldOrients(f, b.keys.orients, n) || !Skip(f, k, SkippedKey) ||
          !GetOldVecs(f, b.keys.positions, p))
        return del(), false;
    }
    if (ver >= 3) {
      if (!readEvents(eventCount)) return del(), false;
    } else {
      // These events take 16 name bytes and 4 time bytes, not the 36 of AnimEvent, hence the
      // reading one by one.
      if (!Fits(f, eventCount, 20)) return del(), false;
      setEventNum(eventCount);
      for (AnimEvent &e : events) {
        Char8 name[AnimNameSize];
        if (!GetRawName(f, name, 16) || !GetPod(f, e.time)) return del(), false;
        std::memcpy(e.name, name, sizeof(name));
      }
    }
  }
  if (!ok || !f.ok) return del(), false;
  if (ver < 10) setRootMatrices();
  return true;
}

namespace {
Matrix RootAt(const AnimKeys &root, AnimParams p, Flt time) {
  p.time = time;
  Orient o;
  Vec pos, scale;
  Matrix m(Matrix3(1), Vec());
  if (root.orient(o, p)) static_cast<Matrix3 &>(m) = Matrix3(o);
  root.pos(pos, p);
  m.pos = pos;
  if (root.scale(scale, p)) m.scaleL(ScaleFactor(scale));
  return m;
}
}  // namespace

Animation &Animation::setRootMatrices() {
  AnimParams p;
  p.loop = loops();
  p.linear = linear();
  p.duration = duration;
  // The duration goes in unwrapped, as AnimWrapTime would turn it into 0. In a closed loop
  // Evaluate then returns the last key, not the first, so the delta keeps the motion of the pass.
  rootEnd = RootAt(root, p, duration);
  rootStart = RootAt(root, p, 0);
  return setRootDelta();
}

Animation &Animation::setRootDelta() {
  rootStart.inverse(rootStartInv);
  rootEnd.mul(rootStartInv, rootDelta);
  return *this;
}

Bool Animation::eventOccurs(const Char8 *name, Flt t, Flt length) const {
  if (loops()) t = AnimWrapTime(t, duration);
  for (Int i = events.count() - 1; i >= 0; --i) {
    const AnimEvent &ev = events[i];
    if (Compare(ev.name, name)) continue;
    Flt e = ev.time;
    // Moves an event behind t into the next pass: with duration 10, t = 9.5 and length 1, an event
    // at 0.2 counts as 10.2 and lies in [9.5, 10.5). The excluded end keeps adjoining windows from
    // sharing an event.
    if (loops() && e < t) e += duration;
    if (t <= e && e < t + length) return true;
  }
  return false;
}

Int Animation::findBoneIndex(const Char8 *name, Byte type, Int typeIndex, Int typeSub) const {
  Int best = -1, bestScore = 0;
  for (Int i = bones.count() - 1; i >= 0; --i) {
    const AnimBone &b = bones[i];
    Int score = !Compare(b.name, name) ? 1 : 0;
    if (type && b.type == type && b.typeIndex == typeIndex && b.typeSub == typeSub) score += 2;
    if (score == 3) return i;
    // The scan runs from the end and needs a higher score to replace the best, so the highest
    // index wins a tie.
    if (score > bestScore) {
      bestScore = score;
      best = i;
    }
  }
  return best;
}

AnimBone *Animation::findBone(const Char8 *name, Byte type, Int typeIndex, Int typeSub) {
  Int i = findBoneIndex(name, type, typeIndex, typeSub);
  return i >= 0 ? &bones[i] : nullptr;
}

AnimBone &Animation::getBone(const Char8 *name, Byte type, Int typeIndex, Int typeSub) {
  // A match by name or classification alone is enough, so the bone returned may differ in the
  // other.
  if (AnimBone *b = findBone(name, type, typeIndex, typeSub)) return *b;
  AnimBone &b = bones.New();
  b.setName(name);
  b.type = type;
  b.typeIndex = SByte(typeIndex);
  b.typeSub = Byte(typeSub);
  return b;
}

// Bindings

SkelAnim &SkelAnim::create(const Skeleton &skeleton, const Animation &anim) {
  del();
  // Kept as a pointer, so the animation must outlive the binding's use. Entry i of boneMap belongs
  // to bones[i]; a changed bone list needs a new create.
  animation = &anim;
  const Int n = anim.bones.count();
  if (n > 0) {
    boneMap = static_cast<Byte *>(Alloc(n));
    for (Int i = 0; i < n; ++i) {
      const AnimBone &b = anim.bones[i];
      Int bone = skeleton.findBone(b.name, b.type, b.typeIndex, b.typeSub);
      // An index is stored in one byte, so a bone not found, or one at BoneNone or above, is
      // marked BoneNone.
      boneMap[i] = bone >= 0 && bone < BoneNone ? Byte(bone) : BoneNone;
    }
  }
  return *this;
}

namespace {
Flt BindingDuration(const SkelAnim &binding) { return binding.animation ? binding.animation->duration : 0.0f; }

Bool BindingLoad(SkelAnim &binding, const String &name, Skeleton &skeleton) {
  Animation *animation = Animations.acquire(name, String(), false);
  if (!animation) return false;
  binding.create(skeleton, *animation);
  return true;
}

// The animation code fills the lower layers' hooks as soon as it is linked in.
const Bool HooksSet = [] {
  SkelAnimDuration = BindingDuration;
  SkelAnimLoad = BindingLoad;
  return true;
}();
}  // namespace

Cache<Animation> Animations("Animation", 64, Animation::loadElement);
template <> Cache<Animation> &CacheOf<Animation>() { return Animations; }

void SkeletonsAnimationsFreeAll() {
  CacheFree("Skeleton");
  Animations.freeAll();  // not by kind: every skeleton's bindings share the kind name
}
}  // namespace Ko
