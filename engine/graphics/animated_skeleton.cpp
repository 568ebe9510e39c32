// Posed skeletons: blending animations into the bone records, the world matrices of the root,
// the bones and the slots, the velocities derived from them, and the bindings of animations to
// skeletons.
#include "engine/math/animated_skeleton.h"

#include <cmath>

#include "engine/core/exit.h"
#include "engine/core/log.h"
#include "engine/core/memory.h"
#include "engine/core/timer.h"
#include "engine/core/uid.h"
#include "engine/graphics/animation.h"
#include "engine/graphics/skeleton.h"
#include "engine/io/file.h"
#include "engine/math/mesh_link.h"
#include "engine/physics/physics.h"

namespace Ko {
namespace {
// Weights at or below this (about 0.00024) are dropped by animate, so a layer that has almost
// faded out costs no key sampling.
constexpr Flt MinWeight = 1.0f / 4096;
constexpr Flt FurMaxLength = 0.92f;

Bool NonZero(const Vec &v) { return v.x != 0 || v.y != 0 || v.z != 0; }

// The extra rotation of rot (axis times angle) after a roll about rollAxis.
Matrix3 ExtraRotation(const Vec &rot, Flt roll, const Vec &rollAxis) {
  Matrix3 r(1);
  // The length of rot is its angle and rot / a its axis, so a zero vector must skip the division.
  // The roll is applied first, the rotation after it.
  Flt a = rot.length();
  if (roll != 0) {
    r.setRotate(rollAxis, roll);
    if (a != 0) r.rotate(rot / a, a);
  } else if (a != 0) {
    r.setRotate(rot / a, a);
  }
  return r;
}

// Moves furVel toward a target set by the motion and gravity, keeping the share decay of the
// remaining distance. Only the target is clipped: with decay between 0 and 1, a value that starts
// within the limit stays within it.
void FurStep(AnimSkelBone &b, const Vec &motion, const AnimatedSkeleton &s, Flt decay) {
  Vec target(motion.x * s.furVelScale, motion.y * s.furVelScale + s.furGravity, motion.z * s.furVelScale);
  target.clipLength(FurMaxLength);
  b.furVel = target + (b.furVel - target) * decay;
}

String SkeletonFile(const Skeleton *skeleton) {
  const Char *file = SkeletonCache && skeleton ? SkeletonCache->nameOf(skeleton) : nullptr;
  return EmptyString + u"\"" + (file ? file : u"") + u"\"";
}

}  // namespace

void AnimLayer::set(const AnimatedSkeleton &skeleton, const UID &animation) {
  // The binding may come back null, for an unknown animation or no skeleton; animate then skips
  // the layer.
  clear();
  skelAnim = skeleton.findSkelAnim(animation);
}

// Animated skeletons

AnimatedSkeleton &AnimatedSkeleton::create(Skeleton *skel, Flt s, const Matrix &m) {
  Matrix world = m;
  // Only the axes are scaled; the position of m is taken as it is. Callers therefore pass a matrix
  // without the scale, as load does.
  world.Matrix3::scale(s);
  scale = s;
  skeleton = skel;
  bones.del();
  slotsWorld.del();
  if (skel) {
    slotsWorld.setNum(skel->slots.count());
    for (OrientP &o : slotsWorld) o.zero();
    bones.setNum(skel->bones.count());
    for (Int i = 0; i < bones.count(); ++i) {
      AnimSkelBone &b = bones[i];
      b.matrix = world;
      // For a bone, prevMatrix.pos holds the world position of its joint, while matrix.pos is
      // where the skeleton's origin lands. updateVelocities subtracts joint positions, so both
      // places must keep to this.
      b.prevMatrix = Matrix(world, skel->bones[i].pos * world);
    }
  }
  furStiffness = 0.0001f;
  furGravity = -1;
  furVelScale = -0.75f;
  root = AnimSkelBone();
  root.matrix = root.prevMatrix = world;
  return *this;
}

AnimatedSkeleton &AnimatedSkeleton::empty() {
  bones.del();
  slotsWorld.del();
  root = AnimSkelBone();
  scale = 0;
  skeleton = nullptr;
  furStiffness = furGravity = furVelScale = 0;
  return *this;
}

// Resets what animate adds up and the manual offsets, and leaves matrices, velocities and the
// disabled flags alone. Without it before a new pose, animate without replace would add to the
// previous one.
AnimatedSkeleton &AnimatedSkeleton::clear() {
  auto reset = [](AnimSkelBone &b) {
    b.orient.zero();
    b.rot = Vec();
    b.roll = 0;
    b.pos = Vec();
    b.scale = Vec();
    b.fixed = 0;
    b.extraTransform = 0;
  };
  reset(root);
  for (AnimSkelBone &b : bones) reset(b);
  return *this;
}

// Adds weighted keys onto the pose already in the bones; with replace the old value is first
// scaled by keep. At weight 0.25, a position of 4 and a key of 8 give 4 * 0.75 + 8 * 0.25 = 5 with
// replace, and 6 without. A channel that has no keys stays as it was.
AnimatedSkeleton &AnimatedSkeleton::animate(const SkelAnim *binding, Flt time, Flt weight, Bool replace) {
  // Written as a negated comparison so that a NaN weight is rejected too.
  if (!(weight > MinWeight) || !binding || !binding->animation) return *this;
  const Animation &anim = *binding->animation;
  AnimParams p;
  p.set(anim, time);
  p.replace = replace;
  p.weight = weight;
  p.keep = Sat(1 - weight);
  for (Int n = anim.bones.count() - 1; n >= 0; --n) {
    Int b = binding->boneMap ? binding->boneMap[n] : BoneNone;
    // An animation bone mapped past the bone records is ignored; with no map, every one gets
    // BoneNone.
    if (b >= bones.count()) continue;
    AnimSkelBone &dst = bones[b];
    if (dst.disabled) continue;
    const AnimKeys &keys = anim.bones[n].keys;
    if (keys.orients.count()) {
      Orient o;
      keys.orient(o, p);
      if (replace) dst.orient *= p.keep;
      o *= weight;
      // The sum is not normalised here; updateRoot and updateBone call fix on a copy when they
      // build the matrices.
      dst.orient += o;
    }
    if (keys.positions.count()) {
      Vec v;
      keys.pos(v, p);
      if (replace) dst.pos *= p.keep;
      dst.pos += v * weight;
    }
    if (keys.scales.count()) {
      Vec v;
      keys.scale(v, p);
      if (replace) dst.scale *= p.keep;
      dst.scale += v * weight;
    }
  }
  return *this;
}

AnimatedSkeleton &AnimatedSkeleton::animate(const AnimLayer &layer, Bool replace) {
  if (layer.skelAnim) animate(layer.skelAnim, layer.time, SmoothCube(layer.blend), replace);
  return *this;
}

Int AnimatedSkeleton::boneRecords() const {
  // The bone loops index both arrays, so they stop at the shorter one.
  return skeleton ? Min(bones.count(), skeleton->bones.count()) : 0;
}

void AnimatedSkeleton::updateRoot(const Matrix &world) {
  AnimSkelBone &r = root;
  if (r.disabled) {
    r.matrix = world;
    if (scale != 1) r.matrix.Matrix3::scale(scale);
    return;
  }
  Matrix3 rot;
  Orient o = r.orient;
  Bool turned = r.rot != Vec() || r.roll != 0;
  if (turned) {
    rot = ExtraRotation(r.rot, r.roll, Vec(0, 0, 1));
    // The manual rotation comes first and the blended orientation after it; the same order holds
    // in updateBone.
    if (o.fix()) rot.mul(Matrix3(o));
  } else if (o.fix()) {
    rot = Matrix3(o);
  } else {
    r.matrix = world;
    if (scale != 1) r.matrix.Matrix3::scale(scale);
    // The offset is turned and scaled by the matrix before the root's own scale goes in, so that
    // scale does not stretch it. The general path below agrees: there the scale goes into rot
    // only, apart from r.pos.
    if (NonZero(r.pos)) r.matrix.pos += r.pos * static_cast<const Matrix3 &>(r.matrix);
    if (NonZero(r.scale)) r.matrix.scaleL(ScaleFactor(r.scale));
    return;
  }
  if (NonZero(r.scale)) rot.scaleL(ScaleFactor(r.scale));
  Matrix m(rot, r.pos);
  if (scale != 1) m.scale(scale);
  m.mul(world, r.matrix);
}

// Builds the matrix that carries rest-pose points of the skeleton to the world, starting from the
// parent's matrix, which must already be up to date. A fixed bone keeps the matrix it has.
void AnimatedSkeleton::updateBone(Int i) {
  AnimSkelBone &b = bones[i];
  if (b.fixed) return;
  const SkelBone &rest = skeleton->bones[i];
  const Int p = rest.parent;
  const Matrix &parent = p < bones.count() ? bones[p].matrix : root.matrix;
  auto extra = [&] {
    if (!b.extraTransform) return;
    // w is the joint's world position. Shifting it to the origin and back makes the extra
    // transform act about the joint.
    Vec w = rest.pos * b.matrix;
    b.matrix.pos -= w;
    b.matrix.mul(b.extra);
    b.matrix.pos += w;
  };
  // A disabled bone takes the parent's matrix: the rest frames below are not needed.
  if (b.disabled) {
    b.matrix = parent;
    extra();
    return;
  }
  const Bool hasPR = p < skeleton->bones.count();
  // The parent's rest orientation. The bone's pos, rot and blended orientation are relative to the
  // parent, and pr turns them into the skeleton's space, where the rest data lies.
  const Matrix3 pr = hasPR ? Matrix3(static_cast<const Orient &>(skeleton->bones[p])) : Matrix3(1);
  const Orient restOrient = rest;

  auto placed = [&](const Matrix3 &r) {
    Matrix m(r);
    // Makes the rotation pivot on the joint instead of the skeleton's origin.
    m.setPosAround(rest.pos);
    if (NonZero(b.pos)) m.pos += hasPR ? b.pos * pr : b.pos;
    m.mul(parent, b.matrix);
  };
  // The rotation that takes the rest orientation to the blended one.
  auto toBlended = [&](Matrix3 &t) {
    Orient o = b.orient;
    // With no usable orientation blended in, the caller falls back to a path without one.
    if (!o.fix()) return false;
    if (hasPR) o.mul(pr, true);
    t = GetTransform(restOrient, o);
    return true;
  };
  // Along the rest axes as the rotation turns them.
  auto scaled = [&](Matrix3 &r) {
    if (!NonZero(b.scale)) return;
    Vec dir = rest.dir * r, perp = rest.perp * r;
    Vec x = Cross(perp, dir);
    r.scale(x, ScaleFactor(b.scale.x));
    r.scale(perp, ScaleFactor(b.scale.y));
    r.scale(dir, ScaleFactor(b.scale.z));
  };

  if (b.rot != Vec() || b.roll != 0) {
    Vec axis = hasPR ? b.rot * pr : b.rot;
    // rest.dir is already in the skeleton's space, so unlike b.rot it is not turned by pr.
    Matrix3 r = ExtraRotation(axis, b.roll, rest.dir), t;
    if (toBlended(t)) r.mul(t);
    scaled(r);
    placed(r);
  } else if (Matrix3 t; toBlended(t)) {
    scaled(t);
    placed(t);
  } else if (NonZero(b.scale)) {
    Matrix3 r(1);
    r.scale(rest.cross(), ScaleFactor(b.scale.x));
    r.scale(rest.perp, ScaleFactor(b.scale.y));
    r.scale(rest.dir, ScaleFactor(b.scale.z));
    placed(r);
  } else {
    // Nothing turns or scales the bone, so it moves rigidly with its parent, plus any offset.
    b.matrix = parent;
    if (NonZero(b.pos)) b.matrix.pos += (hasPR ? b.pos * pr : b.pos) * static_cast<const Matrix3 &>(parent);
  }
  extra();
}

void AnimatedSkeleton::updateSlot(Int i) {
  const SkelSlot &s = skeleton->slots[i];
  auto matrixOf = [&](Byte bone) -> const Matrix & { return bone < bones.count() ? bones[bone].matrix : root.matrix; };
  OrientP o = s;
  o.mul(matrixOf(s.bone), true);
  if (s.bone2 != s.bone) {
    OrientP o2 = s;
    o2.mul(matrixOf(s.bone2), true);
    // A slot on two bones takes the normalised sum of both directions and the midpoint of both
    // positions.
    o.dir += o2.dir;
    o.perp += o2.perp;
    o.fix();
    o.pos = (o.pos + o2.pos) * 0.5f;
  }
  slotsWorld[i] = o;
}

AnimatedSkeleton &AnimatedSkeleton::updateMatrix(const Matrix &world) {
  updateRoot(world);
  if (!skeleton) return *this;
  const Int n = boneRecords();
  // Rising order matters: a bone reads its parent's matrix, and parents have lower indexes. Slots
  // come last because they read finished bones.
  for (Int i = 0; i < n; ++i) updateBone(i);
  for (Int i = Min(slotsWorld.count(), skeleton->slots.count()) - 1; i >= 0; --i) updateSlot(i);
  return *this;
}

// Refreshes just the root, this bone and its ancestors; other bones and all slots keep their
// earlier matrices.
AnimatedSkeleton &AnimatedSkeleton::updateMatrix(const Matrix &world, Int bone) {
  updateRoot(world);
  if (bone < 0 || bone >= boneRecords()) return *this;
  // The chain of parents with lower indexes, updated from the top.
  Byte chain[256];
  Int count = 0;
  for (Int i = bone; count < 256;) {
    Int p = skeleton->bones[i].parent;
    // A parent index that is not lower marks the top of the chain, and also ensures that the walk
    // ends. For bone 9 with parents 4 and then 1, the chain is 4, 1 and the updates run 1, 4, 9.
    if (p >= i) break;
    chain[count++] = Byte(p);
    i = p;
  }
  while (count > 0) updateBone(chain[--count]);
  updateBone(bone);
  return *this;
}

void AnimatedSkeleton::updateVelocities(Bool physicsTime, Bool inherit) {
  const Dbl frame = Time.step();
  Flt b;
  if (physicsTime && Physics.created()) {
    // Leaving before prevMatrix changes lets the next difference span the whole physics step.
    if (!Physics.updated) return;
    b = Physics.stepTime > 0 ? 1 / Physics.stepTime : 1.0f;
  } else {
    // A frame of almost no length would give a huge factor, so the plain difference is used.
    b = frame > Eps ? Flt(1 / frame) : 1.0f;
  }
  // Raising to the frame time makes the smoothing independent of the frame rate. With stiffness
  // 0.0001, a frame of 1/60 s keeps about 0.86 of the distance, and a full second 0.0001.
  const Flt decay = Flt(std::pow(Dbl(furStiffness), frame));

  root.vel = root.matrix.pos - root.prevMatrix.pos;
  GetAngVel(root.angVel, root.prevMatrix, root.matrix);
  root.prevMatrix = root.matrix;
  root.vel *= b;
  root.angVel *= b;
  FurStep(root, root.vel, *this, decay);

  const Int n = boneRecords();
  for (Int i = 0; i < n; ++i) {
    AnimSkelBone &bone = bones[i];
    const SkelBone &rest = skeleton->bones[i];
    // Without flag bit 0 the bone copies its parent's velocities, which this loop has already
    // computed.
    if (inherit && !(rest.flags & 1)) {
      const AnimSkelBone &parent = rest.parent < bones.count() ? bones[rest.parent] : root;
      bone.vel = parent.vel;
      bone.angVel = parent.angVel;
      bone.furVel = parent.furVel;
      continue;
    }
    GetAngVel(bone.angVel, bone.prevMatrix, bone.matrix);
    Vec q = rest.pos * static_cast<const Matrix3 &>(bone.matrix);
    Vec w = q + bone.matrix.pos;
    Vec d = w - bone.prevMatrix.pos;
    // Takes out the part of the joint's motion that comes from turning, leaving the velocity at
    // matrix.pos. angVel must still be per step here, like d, so the scaling by b follows.
    bone.vel = d - Cross(bone.angVel, q);
    bone.prevMatrix = Matrix(bone.matrix, w);
    bone.vel *= b;
    bone.angVel *= b;
    // Fur follows the motion of the joint itself, not bone.vel, which refers to matrix.pos.
    FurStep(bone, d * b, *this, decay);
  }
}

void AnimatedSkeleton::move(const Vec &d) {
  auto shift = [&](AnimSkelBone &b) {
    b.matrix.pos += d;
    // Shifting the previous matrix as well keeps the jump out of the next velocities.
    b.prevMatrix.pos += d;
  };
  shift(root);
  for (AnimSkelBone &b : bones) shift(b);
  for (OrientP &o : slotsWorld) o.pos += d;
}

void AnimatedSkeleton::setDisabled(Int bone, Bool on) {
  // The unsigned comparison also rejects negative indexes, such as the -1 of findBone.
  if (UInt(bone) < UInt(bones.count())) bones[bone].disabled = on;
}

void AnimatedSkeleton::disableDescendants(Int bone, Bool on, Int depth) {
  // The skeleton's loader keeps children after their parents; the depth bound only guards the walk.
  if (depth > 256) return;
  const SkelBone &b = skeleton->bones[bone];
  // Children fill one contiguous index range, clipped here to the skeleton's bones.
  for (Int c = b.childFirst, end = Min(Int(b.childFirst) + b.childCount, skeleton->bones.count()); c < end; ++c) {
    if (c < bones.count()) bones[c].disabled = on;
    disableDescendants(c, on, depth + 1);
  }
}

void AnimatedSkeleton::setDisableChildren(Int bone, Bool on) {
  // An unchanged flag returns early, so repeated calls do not overwrite descendants set one by one
  // through setDisabled.
  if (UInt(bone) >= UInt(bones.count()) || Bool(bones[bone].disableChildren) == on) return;
  bones[bone].disableChildren = on;
  if (skeleton && bone < skeleton->bones.count()) disableDescendants(bone, on, 0);
}

Int AnimatedSkeleton::findBone(const Char8 *name) const { return skeleton ? skeleton->findBoneIndex(name) : -1; }

OrientP *AnimatedSkeleton::findSlot(const Char8 *name) {
  Int i = skeleton ? skeleton->findSlotIndex(name) : -1;
  // Points into slotsWorld, so create, empty and load invalidate it.
  return i >= 0 && i < slotsWorld.count() ? &slotsWorld[i] : nullptr;
}

OrientP *AnimatedSkeleton::getSlot(const Char8 *name) {
  if (!skeleton || skeleton->findSlotIndex(name) < 0)
    Exit(EmptyString + u"Slot \"" + name + u"\" not found in skeleton " + SkeletonFile(skeleton) + u'.');
  return findSlot(name);
}

SkelAnim *AnimatedSkeleton::findSkelAnim(const UID &animation) const {
  return skeleton ? skeleton->skelAnims.acquire(animation, nullptr, false) : nullptr;
}

SkelAnim *AnimatedSkeleton::getSkelAnim(const UID &animation) const {
  SkelAnim *binding = findSkelAnim(animation);
  // The zero id means no animation and returns null; only a real id without a binding ends the
  // program.
  if (!binding && animation.valid())
    Exit(EmptyString + u"SkelAnim \"" + animation.toUidText() + u"\" not found in skeleton " + SkeletonFile(skeleton) +
         u'.');
  return binding;
}

// Saved record: version, scale, root matrix, skeleton id, fur values.
Bool AnimatedSkeleton::save(File &f) const {
  // load accepts only this version and reads the fields in this same order. The pose of the bones
  // is not stored.
  f.putUInt(0);
  f.put(&scale, 4);
  f.put(&root.matrix, sizeof(Matrix));
  f.putUID(skeleton && SkeletonCache ? SkeletonCache->idOf(skeleton) : UID());
  const Flt fur[3] = {furStiffness, furGravity, furVelScale};
  f.put(fur, sizeof(fur));
  return f.ok;
}

Bool AnimatedSkeleton::load(File &f) {
  UInt ver = 0;
  if (f.getUInt(ver).ok && ver == 0) {
    Flt s = 0;
    Matrix m;
    f.getFast(&s, 4);
    f.getFast(&m, sizeof(Matrix));
    UID id = f.getUID();
    if (f.ok) {
      Skeleton *skel = nullptr;
      // A save may name a skeleton that is gone: the model then has only its root.
      if (id.valid()) {
        skel = SkeletonCache ? static_cast<Skeleton *>(SkeletonCache->acquire(id, nullptr, false)) : nullptr;
        if (!skel) WriteLogLine(EmptyString + u"Saved animated skeleton: can't load skeleton " + id.toUidText());
      }
      // The stored matrix already holds the scale.
      Matrix unscaled = m;
      // create applies the scale again, so it is divided out first: at scale 2 an axis of length 2
      // becomes 1, then 2 again. An emptied skeleton saves scale 0, which cannot be divided out.
      if (s != 0) unscaled.Matrix3::scale(1 / s);
      create(skel, s, unscaled);
      // Puts back the exact stored matrix, free of rounding from the two scalings; equal matrices
      // also mean no velocity at first.
      root.matrix = root.prevMatrix = m;
      Flt fur[3] = {};
      f.getFast(fur, sizeof(fur));
      // Set after create, which would otherwise overwrite them with its defaults.
      furStiffness = fur[0];
      furGravity = fur[1];
      furVelScale = fur[2];
      if (f.ok) return true;
    }
  }
  // Reached on a bad version or a short read, even after create has run, so a failed load leaves
  // no half-filled skeleton.
  empty();
  return false;
}
}  // namespace Ko
