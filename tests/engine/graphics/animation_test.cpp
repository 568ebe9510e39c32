/*
 * Checks animation keyframes from sampling up to file loading and caching. The first tests sample
 * hand-built key tracks at times set through AnimParams, then cover time wrapping, event windows
 * and bone lookup on an Animation in memory. The file tests share one path: Fill builds a source,
 * AnimWriter writes it in a chosen version to a memory File, and LoadBytes rewinds and reads it
 * back. What a version does not store is expected as a zero, an empty track or a derived matrix,
 * and a failed load must leave the target empty.
 */
#include "engine/graphics/animation.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/graphics/skel_anim.h"
#include "engine/io/file.h"
#include "engine/math/mesh_link.h"
#include "tools/writers/anim_writer.h"

namespace Ko {
namespace {
// Compares by distance, since interpolated and multiplied values carry rounding error; values that
// should come through untouched are compared with EXPECT_EQ instead.
Bool Near(const Vec &a, const Vec &b, Flt eps = 1e-5f) { return Dist(a, b) <= eps; }

// Sizes the track first and then copies by index, so keys left from an earlier use are dropped or
// overwritten.
void SetKeys(Mema<AnimKeyVec> &keys, const std::vector<AnimKeyVec> &values) {
  keys.setNum(Int(values.size()));
  for (Int i = 0; i < keys.count(); ++i) keys[i] = values[size_t(i)];
}

AnimParams Params(Bool loop, Bool linear, Flt duration, Flt time) {
  AnimParams p;
  p.loop = loop;
  p.linear = linear;
  p.duration = duration;
  p.time = time;
  return p;
}

TEST(AnimKeys, NeighboursAndInterpolation) {
  const Vec a(0, 0, 0), b(1, 0, 0), c(0, 2, 0);
  struct Case {
    const char *what;
    std::vector<AnimKeyVec> keys;
    Bool loop, linear;
    Flt duration, time;
    Vec expected;
  };
  // Spans of zero length must not be divided by: with two keys at 0.5 the later one, c, wins. A
  // single key is the answer at any time, even when its own time of 3 lies beyond the duration of
  // 1.
  const Case cases[] = {
      {"before the first key", {{0, a}, {1, b}}, false, false, 1, -1, a},
      {"after the last key", {{0, a}, {1, b}}, false, false, 1, 2, b},
      {"two-key spline is the midpoint", {{0, a}, {1, b}}, false, false, 1, 0.5f, Vec(0.5f, 0, 0)},
      {"linear", {{0, a}, {1, b}}, false, true, 1, 0.25f, Vec(0.25f, 0, 0)},
      // Looping over the end: from the key at 0.5 back to the key at 0, f = 0.5.
      {"loop past the last key", {{0, a}, {0.5f, b}}, true, true, 1, 0.75f, Vec(0.5f, 0, 0)},
      {"loop before the first key", {{0.25f, a}, {0.5f, b}}, true, true, 1, 0.0f, Vec(1.0f / 3, 0, 0)},
      // A last key one period after the first is the same key: the spline's outer neighbours
      // skip it (else 0.5625 and 0.4375).
      {"closed loop, first span", {{0, a}, {0.5f, b}, {1, a}}, true, false, 1, 0.25f, Vec(0.5f, 0, 0)},
      {"closed loop, last span", {{0, a}, {0.5f, b}, {1, a}}, true, false, 1, 0.75f, Vec(0.5f, 0, 0)},
      // Keys one period apart leave no span before the first key.
      {"zero wrap span", {{0.5f, b}, {1.5f, c}}, true, false, 1, 0.25f, b},
      {"equal key times", {{0, a}, {0.5f, b}, {0.5f, c}}, false, true, 1, 0.5f, c},
      {"one key", {{3, c}}, true, false, 1, 0.1f, c},
  };
  for (const Case &t : cases) {
    SCOPED_TRACE(t.what);
    AnimKeys keys;
    SetKeys(keys.positions, t.keys);
    Vec v;
    // The return value tells whether the track has keys at all, so it is true even for times
    // outside the key range.
    EXPECT_TRUE(keys.pos(v, Params(t.loop, t.linear, t.duration, t.time)));
    EXPECT_TRUE(Near(v, t.expected)) << v.x << " " << v.y << " " << v.z;
  }
}

TEST(AnimKeys, OrientationsAreMadeOrthonormalAndEmptyTracksGiveDefaults) {
  AnimKeys keys;
  Vec v;
  Orient o;
  // With no keys the call returns false and the output holds the default: a zero position, or an
  // orientation looking along +z with +y up.
  EXPECT_FALSE(keys.pos(v, Params(false, false, 1, 0)));
  EXPECT_EQ(v, Vec());
  EXPECT_FALSE(keys.scale(v, Params(false, false, 1, 0)));
  EXPECT_FALSE(keys.orient(o, Params(false, false, 1, 0)));
  EXPECT_EQ(o.dir, Vec(0, 0, 1));
  EXPECT_EQ(o.perp, Vec(0, 1, 0));

  keys.orients.setNum(2);
  keys.orients[0] = {0, Orient(Vec(0, 0, 1), Vec(0, 1, 0))};
  keys.orients[1] = {1, Orient(Vec(1, 0, 0), Vec(0, 1, 0))};
  // Halfway between +z and +x the plain blend is (0.5, 0, 0.5), only 0.707 long. Scaling it to
  // unit length gives 0.7071 on both axes.
  ASSERT_TRUE(keys.orient(o, Params(false, true, 1, 0.5f)));
  EXPECT_TRUE(Near(o.dir, Vec(0.70710677f, 0, 0.70710677f)));
  EXPECT_TRUE(Near(o.perp, Vec(0, 1, 0)));
  // A value taken from one key is returned as stored.
  keys.orients[1].orient.dir = Vec(2, 0, 0);
  // Time 5 is past the last key at 1, so nothing is blended and nothing normalised: the direction
  // of length 2 comes back exactly.
  ASSERT_TRUE(keys.orient(o, Params(false, true, 1, 5)));
  EXPECT_EQ(o.dir, Vec(2, 0, 0));
}

TEST(AnimParams, LoopingTimeWraps) {
  Animation anim;
  anim.duration = 1;
  anim.flags = ANIM_LOOP;
  AnimParams p;
  // Looping time is brought into the range from 0 up to but not including the duration, so -0.25
  // becomes 0.75 and 3 becomes exactly 0.
  EXPECT_FLOAT_EQ(p.set(anim, 1.25f).time, 0.25f);
  EXPECT_FLOAT_EQ(p.set(anim, -0.25f).time, 0.75f);
  EXPECT_EQ(p.set(anim, 3).time, 0);
  EXPECT_EQ(p.set(anim, 1e20f).time, 0);  // beyond 32 bits
  anim.flags = ANIM_LINEAR;
  // Without ANIM_LOOP the time is kept as given, even past the end; the key lookup then holds the
  // last key.
  EXPECT_EQ(p.set(anim, 1.25f).time, 1.25f);
  EXPECT_TRUE(p.linear);
  EXPECT_FALSE(p.loop);
  // A zero duration has no period to wrap by, so the time must come out as 0 rather than as the
  // result of a division by zero.
  anim.duration = 0;
  anim.flags = ANIM_LOOP;
  EXPECT_EQ(p.set(anim, 0.5f).time, 0);
}

// The window runs from t up to but not including t + length. From 0.95 with length 0.2 it reaches
// 1.15, which takes in "step" at 0.1 + 1 = 1.1. From 0.2 to 0.7 it meets neither 0.1 nor 1.1.
TEST(Animation, EventsInATimeWindow) {
  Animation anim;
  anim.duration = 1;
  anim.flags = ANIM_LOOP;
  anim.setEventNum(2);
  std::strcpy(anim.events[0].name, "step");
  anim.events[0].time = 0.1f;
  std::strcpy(anim.events[1].name, "jump");
  anim.events[1].time = 0.5f;
  struct Case {
    const Char8 *name;
    Flt t, length;
    Bool expected;
  } cases[] = {
      {"step", 0.95f, 0.2f, true},  // across the loop point
      {"step", 0.2f, 0.5f, false},
      {"step", 1.05f, 0.1f, true},  // wrapped to 0.05
      {"STEP", 0.1f, 0.01f, true},  // the start is inside, names without case
      {"step", 0.0f, 0.1f, false},  // the end is outside
      {"walk", 0.0f, 1.0f, false},
  };
  for (const Case &c : cases) EXPECT_EQ(anim.eventOccurs(c.name, c.t, c.length), c.expected) << c.name << " " << c.t;
  anim.flags = 0;  // without looping nothing wraps
  EXPECT_FALSE(anim.eventOccurs("step", 0.95f, 0.2f));
}

TEST(Animation, BonesByNameAndClassification) {
  Animation anim;
  // getBone adds the bone when no match exists, which is how the two calls here fill an empty
  // animation.
  anim.getBone("Spine", 1, 0, 0);
  AnimBone &hand = anim.getBone("HandL", 5, -1, 0);
  EXPECT_EQ(anim.bones.count(), 2);
  // The name decides before the classification: the numbers passed differ from those stored, yet
  // the same element comes back and no third bone is added.
  EXPECT_EQ(&anim.getBone("HandL", 0, 0, 0), &hand);
  // An unknown name falls back to the classification, and all of its numbers must agree: 5, -1, 0
  // finds the hand, while 5, 1, 0 finds nothing and gives -1.
  EXPECT_EQ(anim.findBoneIndex("Grip", 5, -1, 0), 1);
  EXPECT_EQ(anim.findBoneIndex("Grip", 5, 1, 0), -1);
  EXPECT_EQ(anim.findBone("spine", 0, 0, 0), &anim.bones[0]);
  // Longer names are cut to 31 characters and stay terminated. This call grows bones, which may
  // move its elements, so the reference hand is not used after it.
  anim.getBone("A name that is far longer than thirty-one characters", 0, 0, 0);
  EXPECT_EQ(std::strlen(anim.bones[2].name), 31u);
}

// An animation with every kind of track, as each version can store it.
void Fill(Animation &a) {
  a.flags = ANIM_LOOP;
  a.duration = 2;
  // The root keys sit at 0 and at 2, the duration, so the start and end matrices derived from them
  // fall exactly on keys. RootMatrices depends on this.
  a.root.orients.setNum(2);
  a.root.orients[0] = {0, Orient(Vec(0, 0, 1), Vec(0, 1, 0))};
  a.root.orients[1] = {2, Orient(Vec(1, 0, 0), Vec(0, 1, 0))};
  SetKeys(a.root.positions, {{0, Vec(0, 0, 0)}, {2, Vec(0, 0, 4)}});
  a.setBoneNum(2);
  a.bones[0].setName("Spine");
  a.bones[0].type = 1;
  a.bones[0].typeSub = 2;
  a.bones[0].keys.orients.setNum(1);
  a.bones[0].keys.orients[0] = {0.5f, Orient(Vec(0, 1, 0), Vec(0, 0, -1))};
  SetKeys(a.bones[0].keys.positions, {{0, Vec(1, 2, 3)}, {1, Vec(4, 5, 6)}});
  SetKeys(a.bones[0].keys.scales, {{0.25f, Vec(0.5f, 0.5f, 0.5f)}});
  a.bones[1].setName("HandL");
  a.bones[1].type = 5;
  // A negative index shows whether the sign survives being stored and read back.
  a.bones[1].typeIndex = -1;
  a.setEventNum(1);
  std::strcpy(a.events[0].name, "step");
  a.events[0].time = 0.75f;
}

// The writer leaves the position at the end of the file, so it has to go back to 0 before loading.
Bool LoadBytes(Animation &a, File &written) {
  written.pos(0);
  return a.load(written);
}

TEST(AnimationFile, EveryVersionReads) {
  Animation src;
  Fill(src);
  for (UInt ver = 0; ver <= 10; ++ver) {
    SCOPED_TRACE(ver);
    File f;
    f.writeMem();
    AnimWriter::Write(f, ver, src);
    // A new object for each version keeps values of the previous round from hiding a field that
    // was not read.
    Animation a;
    ASSERT_TRUE(LoadBytes(a, f));
    EXPECT_EQ(a.flags, src.flags);
    EXPECT_EQ(a.duration, 2);
    ASSERT_EQ(a.bones.count(), 2);
    EXPECT_STREQ(a.bones[0].name, "Spine");
    // Bone classification is stored from version 7 on; older files must load it as 0, not as the
    // source's -1 and 1.
    EXPECT_EQ(a.bones[1].typeIndex, ver >= 7 ? -1 : 0);
    EXPECT_EQ(a.bones[0].type, ver >= 7 ? 1 : 0);
    ASSERT_EQ(a.bones[0].keys.orients.count(), 1);
    EXPECT_EQ(a.bones[0].keys.orients[0].time, 0.5f);
    EXPECT_EQ(a.bones[0].keys.orients[0].orient.perp, Vec(0, 0, -1));
    // Position keys arrive with version 1, root keys with version 3 and scale keys with version 4.
    // Below those the tracks must be empty, not missing data that fails the load.
    ASSERT_EQ(a.bones[0].keys.positions.count(), ver >= 1 ? 2 : 0);
    if (ver >= 1) {
      EXPECT_EQ(a.bones[0].keys.positions[1].v, Vec(4, 5, 6));
    }
    ASSERT_EQ(a.bones[0].keys.scales.count(), ver >= 4 ? 1 : 0);
    if (ver >= 4) {
      EXPECT_EQ(a.bones[0].keys.scales[0].v, Vec(0.5f, 0.5f, 0.5f));
    }
    EXPECT_EQ(a.root.orients.count(), ver >= 3 ? 2 : 0);
    ASSERT_EQ(a.events.count(), 1);
    EXPECT_STREQ(a.events[0].name, "step");
    EXPECT_EQ(a.events[0].time, 0.75f);
    EXPECT_EQ(f.ok, true);
  }
}

// Version 4 holds one number per scale key, and loading spreads it over the three axes. The 7s in
// y and z would show up if more than x were used, and the negative value must keep its sign.
TEST(AnimationFile, UniformScaleKeysOfVersion4) {
  Animation src;
  src.setBoneNum(1);
  src.bones[0].setName("Tail");
  SetKeys(src.bones[0].keys.scales, {{0, Vec(-0.5f, 7, 7)}});  // the writer stores x only
  File f;
  f.writeMem();
  AnimWriter::Write(f, 4, src);
  Animation a;
  ASSERT_TRUE(LoadBytes(a, f));
  ASSERT_EQ(a.bones[0].keys.scales.count(), 1);
  EXPECT_EQ(a.bones[0].keys.scales[0].v, Vec(-0.5f, -0.5f, -0.5f));
}

TEST(AnimationFile, RootMatrices) {
  Animation src;
  Fill(src);
  // Stored matrices that the root keys would not give.
  src.rootStart = Matrix(Matrix3(2), Vec(1, 0, 0));
  // Start and end differ from what Fill's keys yield, so version 10 can only pass by reading the
  // stored matrices, and version 9 only by working them out from the keys.
  src.rootEnd = Matrix(Matrix3(1), Vec(0, 9, 0));
  struct Case {
    UInt ver;
    Matrix start, end;
  } cases[] = {
      {2, Matrix(Matrix3(1), Vec()), Matrix(Matrix3(1), Vec())},  // no root keys in the file
      // At the end the root turned from +z to +x and moved by 4 along z.
      {9, Matrix(Matrix3(1), Vec()), Matrix(Matrix3(Orient(Vec(1, 0, 0), Vec(0, 1, 0))), Vec(0, 0, 4))},
      {10, src.rootStart, src.rootEnd},  // taken as stored
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.ver);
    File f;
    f.writeMem();
    AnimWriter::Write(f, c.ver, src);
    Animation a;
    ASSERT_TRUE(LoadBytes(a, f));
    for (const auto &[got, want] : {std::pair{a.rootStart, c.start}, std::pair{a.rootEnd, c.end}}) {
      EXPECT_TRUE(Near(got.x, want.x) && Near(got.y, want.y) && Near(got.z, want.z) && Near(got.pos, want.pos));
    }
    Matrix delta;
    Matrix inv;
    c.start.inverse(inv);
    // The delta is the end combined with the inverse of the start, recomputed here from the
    // expected matrices. In version 10 a start scale of 2 and an end scale of 1 make the delta's x
    // axis 0.5 long.
    c.end.mul(inv, delta);
    EXPECT_TRUE(Near(a.rootDelta.x, delta.x) && Near(a.rootDelta.pos, delta.pos));
    Matrix back;
    // The inverse kept beside the start matrix has to match it, so their product must be the
    // identity.
    a.rootStart.mul(a.rootStartInv, back);
    EXPECT_TRUE(Near(back.x, Vec(1, 0, 0)) && Near(back.pos, Vec()));
  }
}

TEST(AnimationFile, DamagedFilesLeaveItEmpty) {
  Animation src;
  Fill(src);
  for (UInt ver : {0u, 2u, 4u, 5u, 7u, 10u}) {
    SCOPED_TRACE(ver);
    File f;
    f.writeMem();
    AnimWriter::Write(f, ver, src);
    const Long size = f.size();
    Mema<Byte> bytes;
    f.pos(0);
    ASSERT_TRUE(f.getRest(bytes));
    // Every cut of the file fails, whatever was read before.
    for (Long n = 0; n < size; ++n) {
      File cut(bytes.data(), Int(n));
      Animation a;
      // Bones present before the load prove that a failing load clears old content as well as what
      // it had read so far.
      a.setBoneNum(3);
      EXPECT_FALSE(a.load(cut)) << n;
      EXPECT_EQ(a.bones.count() + a.events.count() + a.root.orients.count(), 0) << n;
      EXPECT_EQ(a.duration, 0);
    }
  }
  // A version above 10, another magic, and counts the bytes left cannot hold.
  File f;
  f.writeMem();
  f.put("ANIM", 4);
  f.putUInt(11);
  Animation a;
  EXPECT_FALSE(LoadBytes(a, f));
  File g;
  g.writeMem();
  g.put("SKEL", 4);
  g.putUInt(0);
  EXPECT_FALSE(LoadBytes(a, g));
  File huge;
  huge.writeMem();
  huge.put("ANIM", 4);
  huge.putUInt(10);
  huge.put(nullptr, 101);
  // Only 64 bytes follow this count, so the load has to refuse it.
  huge.putUInt(0x7fffffff);  // root orientation keys
  huge.put(nullptr, 64);
  EXPECT_FALSE(LoadBytes(a, huge));
  File bones;
  bones.writeMem();
  bones.put("ANIM", 4);
  bones.putUInt(5);
  // The count claims 65535 bones with 16 bytes behind it, the same check for the narrower count of
  // version 5.
  AnimWriter::Put16(bones, 0xffff);  // bone count
  bones.put(nullptr, 6 + 10);
  EXPECT_FALSE(LoadBytes(a, bones));
}

TEST(AnimationCache, LoadsThroughTheCacheAndTellsItsDuration) {
  Animation src;
  Fill(src);
  File f;
  ASSERT_TRUE(f.write(u"anim_cache_test.anim"));
  AnimWriter::Write(f, 10, src);
  // The file must be closed before the cache opens it by name, so that everything written is on
  // disk.
  ASSERT_TRUE(f.close());
  Animation *a = Animations.acquire(u"anim_cache_test.anim", nullptr, false);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->bones.count(), 2);
  EXPECT_EQ(Animations.acquire(u"missing.anim", nullptr, false), nullptr);
  SkelAnim binding;
  binding.animation = a;
  // SkelAnimDuration is a function pointer, so it is checked for being set before it is called.
  ASSERT_NE(SkelAnimDuration, nullptr);
  EXPECT_EQ(SkelAnimDuration(binding), 2);
  binding.animation = nullptr;
  EXPECT_EQ(SkelAnimDuration(binding), 0);
  // Frees the cached animations, so a dangles from here on; the binding was already set to null
  // above.
  SkeletonsAnimationsFreeAll();
  EXPECT_EQ(Animations.count(), 0);
}
}  // namespace
}  // namespace Ko
