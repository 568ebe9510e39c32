/*
 * Exercises the posing of a small three-bone skeleton, from blended animation keys to world
 * matrices, velocities and the saved record. Control follows one frame: animate gathers position,
 * orientation and scale in the bone records, updateMatrix turns them into world matrices and
 * slots, and updateVelocities measures the motion since the placement before. Blending
 * accumulates, so a test calls clear before it starts another pose on the same object. The
 * velocity tests also drive the global timer and physics, and the record test sets the global
 * skeleton cache; these are shared with the rest of the program and are put back at the end.
 */
#include "engine/math/animated_skeleton.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/timer.h"
#include "engine/core/uid.h"
#include "engine/graphics/animation.h"
#include "engine/graphics/skeleton.h"
#include "engine/io/file.h"
#include "engine/physics/physics.h"
#include "tools/writers/anim_writer.h"

namespace Ko {
namespace {
// The tolerance absorbs rounding from rotations and blends; results that come out exact are
// compared with EXPECT_EQ instead.
Bool Near(const Vec &a, const Vec &b, Flt eps = 1e-5f) { return Dist(a, b) <= eps; }

// Children are given as a range, the first index and a count, so the children of one bone must lie
// next to each other in the bone array. All bones share the same rest axes, which makes expected
// rotations easy to work out by hand.
SkelBone Bone(const Char8 *name, Vec pos, Byte parent, Byte childFirst, Byte childCount) {
  SkelBone b;
  std::strcpy(b.name, name);
  b.pos = pos;
  b.dir = Vec(0, 0, 1);
  b.perp = Vec(0, 1, 0);
  b.parent = parent;
  b.childFirst = childFirst;
  b.childCount = childCount;
  b.flags = 1;  // moves on its own
  return b;
}

// A chain Spine -> Arm -> Hand along +y, a slot in the hand and one between arm and hand.
void MakeSkeleton(Skeleton &s) {
  s.setBoneNum(3);
  s.bones[0] = Bone("Spine", Vec(0, 0, 0), BoneNone, 1, 1);
  s.bones[1] = Bone("Arm", Vec(0, 1, 0), 0, 2, 1);
  s.bones[2] = Bone("Hand", Vec(0, 2, 0), 1, 0, 0);
  s.setSlotNum(2);
  std::strcpy(s.slots[0].name, "Grip");
  s.slots[0].pos = Vec(0, 2, 0);
  s.slots[0].bone = s.slots[0].bone2 = 2;
  std::strcpy(s.slots[1].name, "Elbow");
  // Halfway between the rest points of arm (y = 1) and hand (y = 2), and bound to both, so its
  // placement depends on two matrices.
  s.slots[1].pos = Vec(0, 1.5f, 0);
  s.slots[1].bone = 1;
  s.slots[1].bone2 = 2;
}

// One key on one bone.
void OneKey(Animation &a, const Char8 *bone, const Vec *pos, const Orient *orient) {
  // Emptied first, so that the animation holds one track and boneMap[0] is the entry for this
  // bone. A null pos or orient leaves that kind of key out of the track.
  a.del();
  a.duration = 1;
  AnimBone &b = a.getBone(bone, 0, 0, 0);
  if (pos) {
    b.keys.positions.setNum(1);
    b.keys.positions[0] = {0, *pos};
  }
  if (orient) {
    b.keys.orients.setNum(1);
    b.keys.orients[0] = {0, *orient};
  }
}

class Posing : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeSkeleton(skeleton);
    posed.create(&skeleton, 1, Matrix(Matrix3(1), Vec()));
  }
  // Declared before posed, which keeps a pointer to it: members are destroyed in reverse order, so
  // the skeleton outlives its user.
  Skeleton skeleton;
  AnimatedSkeleton posed;
};

TEST(ScaleFactorOf, LogLikeValues) {
  // The expected values fit 1 + s from zero up and 1 / (1 - s) below it: -3 gives 1 / 4. Zero is
  // therefore the neutral scale.
  const Flt cases[][2] = {{0, 1}, {1, 2}, {-1, 0.5f}, {-3, 0.25f}};
  for (const auto &c : cases) EXPECT_EQ(ScaleFactor(c[0]), c[1]) << c[0];
}

TEST_F(Posing, CreateBindsOnePerBoneAndSlot) {
  Matrix m(Matrix3(1), Vec(1, 0, 0));
  posed.create(&skeleton, 2, m);
  ASSERT_EQ(posed.bones.count(), 3);
  ASSERT_EQ(posed.slotsWorld.count(), 2);
  EXPECT_EQ(posed.root.matrix.x, Vec(2, 0, 0));  // axes scaled, position not
  EXPECT_EQ(posed.root.matrix.pos, Vec(1, 0, 0));
  // The hand's rest point (0, 2, 0) doubles to (0, 4, 0), then the position (1, 0, 0) is added.
  EXPECT_EQ(posed.bones[2].prevMatrix.pos, Vec(1, 4, 0));  // the rest point placed
  EXPECT_EQ(posed.furStiffness, 0.0001f);
  EXPECT_EQ(posed.solidIndex, -1);
  posed.create(nullptr, 1, m);
  EXPECT_EQ(posed.bones.count() + posed.slotsWorld.count(), 0);
  posed.updateMatrix(Matrix(Matrix3(1), Vec(0, 3, 0)));  // the root only
  EXPECT_EQ(posed.root.matrix.pos, Vec(0, 3, 0));
  EXPECT_EQ(posed.findBone("Arm"), -1);
  EXPECT_EQ(posed.findSlot("Grip"), nullptr);
}

TEST_F(Posing, ReplaceWeightsAndTheSmallestWeight) {
  Animation first, second;
  const Vec p1(1, 0, 0), p2(0, 0, 2);
  const Orient o1(Vec(0, 0, 1), Vec(0, 1, 0)), o2(Vec(1, 0, 0), Vec(0, 1, 0));
  OneKey(first, "Arm", &p1, &o1);
  OneKey(second, "Arm", &p2, &o2);
  SkelAnim a, b;
  a.create(skeleton, first);
  b.create(skeleton, second);
  // The only track belongs to "Arm", which is bone 1 of the skeleton: the map leads from track
  // index to bone index by name.
  ASSERT_EQ(a.boneMap[0], 1);

  struct Case {
    Flt weight;
    Vec pos, dir;
  } cases[] = {
      {1, p2, o2.dir},                                         // keep = 0: only the second
      {0.5f, (p1 + p2) * 0.5f, (o1.dir + o2.dir) * 0.5f},       // the average
      {0.0002f, p1, o1.dir},                                   // below 2^-12: nothing
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.weight);
    posed.clear();
    // With replace, the second call keeps 1 - weight of what is already there. At 0.5 the position
    // becomes (0.5, 0, 1), and the direction (0.5, 0, 0.5) is a plain sum that is not yet of unit
    // length.
    posed.animate(a, 0, 1, true).animate(b, 0, c.weight, true);
    EXPECT_TRUE(Near(posed.bones[1].pos, c.pos));
    EXPECT_TRUE(Near(posed.bones[1].orient.dir, c.dir));
    EXPECT_EQ(posed.bones[0].orient.dir, Vec());  // bones without tracks get nothing
  }
  // Without replace the weights add up; a disabled bone takes none.
  posed.clear();
  posed.animate(a, 0, 1, false).animate(a, 0, 1, false);
  EXPECT_EQ(posed.bones[1].pos, p1 * 2);
  posed.clear();
  posed.setDisabled(1, true);
  posed.animate(a, 0, 1, true);
  EXPECT_EQ(posed.bones[1].pos, Vec());
  // A binding without an animation does nothing.
  SkelAnim none;
  posed.setDisabled(1, false);
  posed.animate(none, 0, 1, true).animate(nullptr, 0, 1, true);
  EXPECT_EQ(posed.bones[1].pos, Vec());
}

TEST_F(Posing, DisablingChildren) {
  posed.setDisableChildren(0, true);
  EXPECT_FALSE(posed.bones[0].disabled);
  EXPECT_TRUE(posed.bones[1].disabled);
  EXPECT_TRUE(posed.bones[2].disabled);
  // Cleared by hand so that the next call would show if it passed the flag down again.
  posed.bones[2].disabled = 0;
  posed.setDisableChildren(0, true);  // the same value again does nothing
  EXPECT_FALSE(posed.bones[2].disabled);
  posed.setDisableChildren(1, true);
  EXPECT_TRUE(posed.bones[2].disabled);
  // Clearing at the spine reaches the hand as well, although the arm's own request to disable its
  // children was set just before.
  posed.setDisableChildren(0, false);
  EXPECT_FALSE(posed.bones[1].disabled || posed.bones[2].disabled);
  posed.setDisableChildren(7, true);  // outside the records
  posed.setDisabled(-1, true);
}

TEST_F(Posing, BoneMatricesFollowTheChain) {
  const Matrix world(Matrix3(1), Vec(5, 0, 0));
  posed.updateMatrix(world);
  // A bone matrix carries model-space rest points to the world, not bone-local ones, so at rest
  // each equals the world matrix whatever the bone's own position.
  for (const AnimSkelBone &b : posed.bones) EXPECT_EQ(b.matrix.pos, Vec(5, 0, 0));

  // The arm turns 90 degrees about z around its rest point; the hand goes with it.
  posed.bones[1].orient = Orient(Vec(0, 0, 1), Vec(-1, 0, 0));
  posed.updateMatrix(world);
  // Relative to the arm's rest point the hand is at (0, 1, 0); the turn makes that (-1, 0, 0), so
  // it lands at (-1, 1, 0) and the world adds 5 in x.
  EXPECT_TRUE(Near(Vec(0, 2, 0) * posed.bones[2].matrix, Vec(4, 1, 0)));
  EXPECT_TRUE(Near(Vec(0, 1, 0) * posed.bones[1].matrix, Vec(5, 1, 0)));
  EXPECT_TRUE(Near(posed.findSlot("Grip")->pos, Vec(4, 1, 0)));

  // A slot between two bones lies at the mid-point of the two placements.
  posed.bones[2].pos = Vec(0, 0, 1);
  posed.updateMatrix(world);
  // The arm alone puts the slot at (4.5, 1, 0), the hand with its extra offset at (4.5, 1, 1).
  EXPECT_TRUE(Near(posed.findSlot("Elbow")->pos, Vec(4.5f, 1, 0.5f)));
  EXPECT_TRUE(Near(posed.getSlot("Elbow")->dir, Vec(0, 0, 1)));

  // Only the chain to one bone: the same hand, the slots untouched.
  const Matrix hand = posed.bones[2].matrix;
  AnimatedSkeleton chain;
  chain.create(&skeleton, 1, world);
  chain.bones[1].orient = posed.bones[1].orient;
  chain.bones[2].pos = posed.bones[2].pos;
  chain.updateMatrix(world, 2);
  EXPECT_TRUE(Near(chain.bones[2].matrix.pos, hand.pos) && Near(chain.bones[2].matrix.x, hand.x));
  EXPECT_EQ(chain.slotsWorld[1].pos, Vec());

  // Scale alone acts along the rest axes about the rest point.
  posed.clear();
  posed.bones[1].scale = Vec(1, 0, 0);
  posed.updateMatrix(world);
  // Scale 1 means factor 2 along x. The point is 1 away from the arm's rest point in x, becomes 2
  // away, and the world adds 5; the next point has no x offset and stays.
  EXPECT_TRUE(Near(Vec(1, 1, 0) * posed.bones[1].matrix, Vec(7, 1, 0)));
  EXPECT_TRUE(Near(Vec(0, 3, 0) * posed.bones[1].matrix, Vec(5, 3, 0)));

  // A disabled root keeps the world matrix with the model's scale.
  posed.create(&skeleton, 2, world);
  posed.root.disabled = 1;
  // An offset that would show in the matrix if the disabled root still used its pose.
  posed.root.pos = Vec(9, 9, 9);
  posed.updateMatrix(world);
  EXPECT_EQ(posed.root.matrix.x, Vec(2, 0, 0));
  EXPECT_EQ(posed.root.matrix.pos, Vec(5, 0, 0));
}

TEST_F(Posing, RootRotationAndExtraTransform) {
  const Matrix world(Matrix3(1), Vec(0, 0, 10));
  posed.root.roll = PiHalf;  // about z
  posed.root.pos = Vec(1, 0, 0);
  posed.updateMatrix(world);
  EXPECT_TRUE(Near(posed.root.matrix.x, Vec(0, 1, 0)));
  EXPECT_TRUE(Near(posed.root.matrix.pos, Vec(1, 0, 10)));

  // The extra transform turns the hand about its own world rest point.
  posed.clear();
  posed.bones[2].extraTransform = 1;
  posed.bones[2].extra = Matrix(Matrix3().setRotateZ(PiHalf), Vec());
  posed.updateMatrix(world);
  EXPECT_TRUE(Near(Vec(0, 2, 0) * posed.bones[2].matrix, Vec(0, 2, 10)));
  // The offset (1, 0, 0) from the hand's rest point turns to (0, 1, 0), giving (0, 3, 0) before
  // the world adds 10 in z.
  EXPECT_TRUE(Near(Vec(1, 2, 0) * posed.bones[2].matrix, Vec(0, 3, 10)));
  // A fixed bone keeps what its owner put there.
  posed.bones[2].fixed = 1;
  posed.bones[2].matrix = Matrix(Vec(7, 7, 7));
  posed.updateMatrix(world);
  EXPECT_EQ(posed.bones[2].matrix.pos, Vec(7, 7, 7));
}

// Drives the global timer at a fixed step.
class Velocities : public Posing {
 protected:
  // Static, because the clock is a plain function without an object to read from.
  static ULong ticks;
  static ULong frequency;
  static ULong Ticks() { return ticks; }
  // Creating the timer again drops the frames before. Its first step is zero and later ones are
  // smoothed, so callers run 20 frames to let the step settle at 1 / frequency.
  void Step(ULong frequency_, Int frames) {
    frequency = frequency_;
    Time.setClock(TimeClock{Ticks, frequency});
    Time.create();
    for (Int i = 0; i < frames; ++i) {
      ticks += 1;
      Time.update();
    }
  }
  // Time is global: without this, later tests would run on a clock that stands still.
  void TearDown() override {
    Time.setClock(SystemClock());
    Time.create();
  }
};
ULong Velocities::ticks = 0;
ULong Velocities::frequency = 1;

TEST_F(Velocities, PerFrameTime) {
  struct Case {
    ULong frequency;
    Flt factor;
  } cases[] = {{65536, 1}, {10, 10}};  // 2^-16 s is too short to divide by
  for (const Case &c : cases) {
    SCOPED_TRACE(c.frequency);
    Step(c.frequency, 20);
    posed.create(&skeleton, 1, Matrix(Matrix3(1), Vec()));
    posed.updateMatrix(Matrix(Matrix3(1), Vec()));
    posed.updateVelocities(false, false);
    // The world moves by 0.5 without turning. At 10 ticks a second the step is 0.1 s and the speed
    // 5; at 65536 the distance itself serves as the velocity. No turn means no angular velocity.
    posed.updateMatrix(Matrix(Matrix3(1), Vec(0.5f, 0, 0)));
    posed.updateVelocities(false, false);
    EXPECT_TRUE(Near(posed.root.vel, Vec(0.5f * c.factor, 0, 0), 1e-3f));
    EXPECT_TRUE(Near(posed.bones[2].vel, Vec(0.5f * c.factor, 0, 0), 1e-3f));
    EXPECT_TRUE(Near(posed.bones[2].angVel, Vec()));
    EXPECT_NE(posed.bones[2].furVel, Vec());
  }
}

TEST_F(Velocities, MovingAndInheritingAndPhysicsSteps) {
  Step(10, 20);
  posed.updateMatrix(Matrix(Matrix3(1), Vec()));
  posed.updateVelocities(false, false);
  // A move is a jump, not motion: it leaves no velocity behind, and it shifts the slots at once,
  // without updateMatrix.
  posed.move(Vec(3, 0, 0));
  posed.updateVelocities(false, false);
  EXPECT_EQ(posed.root.vel, Vec());
  for (const AnimSkelBone &b : posed.bones) EXPECT_TRUE(Near(b.vel, Vec()) && Near(b.angVel, Vec()));
  EXPECT_EQ(posed.slotsWorld[0].pos.x, 3);

  // Bones that do not move on their own take their parent's motion.
  skeleton.bones[2].flags = 0;
  posed.bones[1].vel = Vec(1, 2, 3);
  posed.updateVelocities(false, true);
  EXPECT_EQ(posed.bones[2].vel, posed.bones[1].vel);

  // Measured in physics steps: a frame without a step keeps every velocity.
  Physics.create(u"Bin", 1, false);
  ASSERT_TRUE(Physics.created());
  Physics.updated = false;
  posed.root.vel = Vec(4, 4, 4);
  posed.root.furVel = Vec(1, 1, 1);
  posed.updateMatrix(Matrix(Matrix3(1), Vec(0, 8, 0)));
  // The skipped call must also keep the old placement as its reference; otherwise the measurement
  // after the physics step would miss the distance moved here.
  posed.updateVelocities(true, false);
  EXPECT_EQ(posed.root.vel, Vec(4, 4, 4));
  EXPECT_EQ(posed.root.furVel, Vec(1, 1, 1));
  Physics.updated = true;
  Physics.stepTime = 0.5f;
  posed.updateVelocities(true, false);
  EXPECT_TRUE(Near(posed.root.vel, Vec(-6, 16, 0)));  // from (3, 0, 0) to (0, 8, 0) in half a second
  Physics.del();
}

TEST_F(Posing, BindingsFromTheAnimationCache) {
  EXPECT_EQ(posed.getSkelAnim(UID()), nullptr);
  UID id;
  id.i[0] = 11;
  id.i[1] = 22;
  id.i[2] = 33;
  id.i[3] = 44;
  Animation src;
  const Vec p(0, 1, 0);
  OneKey(src, "Hand", &p, nullptr);
  File f;
  ASSERT_TRUE(f.write(id.toText()));
  AnimWriter::Write(f, 10, src);
  // Closed before the lookup below, which reads the animation back under its id as the name.
  ASSERT_TRUE(f.close());
  SkelAnim *binding = posed.getSkelAnim(id);
  ASSERT_NE(binding, nullptr);
  EXPECT_EQ(binding->boneMap[0], 2);
  EXPECT_EQ(posed.findSkelAnim(id), binding);  // made once per skeleton

  AnimLayer layer;
  layer.set(posed, id);
  EXPECT_EQ(layer.skelAnim, binding);
  layer.blend = 0.5f;  // smoothstep: 0.5
  posed.clear().animate(layer, true);
  // Smoothstep leaves one half unchanged: 3 * 0.25 - 2 * 0.125 = 0.5, so half of the key's offset
  // arrives.
  EXPECT_TRUE(Near(posed.bones[2].pos, p * 0.5f));
  layer.set(posed, UID());
  EXPECT_EQ(layer.skelAnim, nullptr);
  EXPECT_EQ(layer.blend, 0);
}

UID SavedSkeleton() {
  UID id;
  id.i[0] = 5;
  return id;
}

TEST_F(Posing, SavedRecordRoundTrips) {
  // Only the one skeleton can be loaded.
  Cache<Skeleton> cache("Skeleton", 4, [](Skeleton &s, const String &name) {
    // Refusing other names is what makes the "skeleton gone" case below fail to find its skeleton.
    if (name != SavedSkeleton().toText()) return false;
    MakeSkeleton(s);
    return true;
  });
  SkeletonCache = &cache;
  const UID id = SavedSkeleton();
  Skeleton *held = cache.acquire(id.toText(), String(), false);
  ASSERT_NE(held, nullptr);
  posed.create(held, 2, Matrix(Matrix3(1), Vec(1, 2, 3)));
  posed.furGravity = -2;
  File f;
  f.writeMem();
  ASSERT_TRUE(posed.save(f));

  struct Case {
    const char *what;
    UID skeleton;
    Int bones;
  };
  UID gone;
  gone.i[0] = 6;
  for (const Case &c : {Case{"known skeleton", id, 3}, Case{"zero id", UID(), 0}, Case{"skeleton gone", gone, 0}}) {
    SCOPED_TRACE(c.what);
    File g;
    g.writeMem();
    // The record is written out by hand to pin its layout: version, scale, root matrix, skeleton
    // id, three fur values. A change of order or size in load shows up here even if save changes
    // along with it.
    g.putUInt(0);
    g.put(&posed.scale, 4);
    g.put(&posed.root.matrix, 48);
    g.putUID(c.skeleton);
    Flt fur[3] = {posed.furStiffness, posed.furGravity, posed.furVelScale};
    g.put(fur, 12);
    g.pos(0);
    AnimatedSkeleton back;
    ASSERT_TRUE(back.load(g));
    // A missing skeleton is no load failure: the record is read to its end and only the bones stay
    // empty.
    EXPECT_EQ(back.bones.count(), c.bones);
    EXPECT_EQ(back.scale, 2);
    // The saved matrix already contains the scale of 2; applying it again on load would give 4.
    EXPECT_EQ(back.root.matrix.x, posed.root.matrix.x);
    EXPECT_EQ(back.root.matrix.pos, Vec(1, 2, 3));
    EXPECT_EQ(back.furGravity, -2);
  }
  // What save wrote is what the load above read.
  f.pos(0);
  AnimatedSkeleton back;
  ASSERT_TRUE(back.load(f));
  EXPECT_EQ(back.skeleton, held);

  // Another version or a short record empties it.
  File bad;
  bad.writeMem();
  bad.putUInt(1);
  bad.pos(0);
  EXPECT_FALSE(back.load(bad));
  EXPECT_EQ(back.skeleton, nullptr);
  EXPECT_EQ(back.bones.count(), 0);
  Mema<Byte> bytes;
  f.pos(0);
  f.getRest(bytes);
  // Tries each length short of the full record. Cuts that fall after the scale field show that
  // values already read are cleared too.
  for (Int n = 0; n < bytes.count(); ++n) {
    File cut(bytes.data(), n);
    EXPECT_FALSE(back.load(cut)) << n;
    EXPECT_EQ(back.scale, 0);
  }
  // The cache is local to this test, so the global pointer must be reset before it goes out of
  // scope.
  SkeletonCache = nullptr;
}

TEST(PosingDeathTest, MissingBindingsAndSlotsEndTheProgram) {
  Skeleton s;
  MakeSkeleton(s);
  AnimatedSkeleton posed;
  posed.create(&s, 1, Matrix(Matrix3(1), Vec()));
  UID id;
  id.i[0] = 1;
  id.i[1] = 2;
  id.i[2] = 3;
  id.i[3] = 4;
  // The statement runs in a child process, so its exit does not end the test run. Unlike the zero
  // id, which gives null, an id that cannot be loaded is fatal; getSlot differs from findSlot in
  // the same way.
  EXPECT_EXIT(posed.getSkelAnim(id), ::testing::ExitedWithCode(255),
              "SkelAnim \"UID\\(1, 2, 3, 4\\)\" not found in skeleton \"\"\\.");
  EXPECT_EXIT(posed.getSlot("Tail"), ::testing::ExitedWithCode(255), "Slot \"Tail\" not found in skeleton \"\"\\.");
}
}  // namespace
}  // namespace Ko
