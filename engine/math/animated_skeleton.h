#pragma once
// One posed instance of a skeleton: the root and one record per skeleton bone with what the
// animations and the owner put in, the world matrices computed from it and the velocities
// derived from them, and the world placement of every slot. The records are plain so that the
// math layer reads them; the operations belong to the animation code.
#include "engine/core/memc.h"
#include "engine/math/matrix.h"
#include "engine/math/orient.h"

namespace Ko {
class File;
struct Skeleton;
struct AnimLayer;
struct SkelAnim;
struct UID;

// The root uses the same record as the bones.
struct AnimSkelBone {
  Orient orient{Vec(), Vec()};  // weighted sum of key orientations; all zero: none
  Vec rot;                      // extra rotation, axis times angle, in the parent's rest frame
  Flt roll = 0;                 // extra rotation about the rest dir (the root: about z)
  Vec pos;                      // weighted key offsets in the parent's rest frame
  Vec scale;                    // weighted log-like key scales (0: unchanged)
  Byte disabled = 0;            // takes the parent's matrix, receives no animation
  Byte disableChildren = 0;     // the last value given to setDisableChildren
  Byte fixed = 0;               // the owner sets the matrix
  Byte extraTransform = 0;      // `extra` applies around the bone's world rest point
  Vec vel;                      // units per second
  Vec angVel;                   // axis times angle per second
  Vec furVel;                   // smoothed fur vector
  Matrix matrix;                // world matrix
  // Rotation of the last velocity update; position: for bones the world rest point then, for
  // the root the matrix position then.
  Matrix prevMatrix;
  Matrix extra;  // set by the owner
};

struct AnimatedSkeleton {
  Flt furStiffness = 0;  // the fur's remaining difference shrinks by this factor per second
  Flt furGravity = 0;    // added to the fur target's y
  Flt furVelScale = 0;   // velocity factor of the fur target
  AnimSkelBone root;
  Mema<AnimSkelBone> bones;  // one per skeleton bone
  Mema<OrientP> slotsWorld;  // one per skeleton slot
  Flt scale = 0;
  Skeleton *skeleton = nullptr;  // not counted
  // This frame's draw-list entries made by mesh drawing; -1 when not queued.
  Int solidIndex = -1, blendIndex = -1, shadowIndex = -1;

  // Binds the skeleton (null: none) at the scale, placed by m.
  AnimatedSkeleton &create(Skeleton *skeleton, Flt scale, const Matrix &m);
  // Drops what the last frame blended and set by hand; disabling, velocities and matrices stay.
  AnimatedSkeleton &clear();
  // Blends one animation in at the time with the weight; with replace what was there before
  // keeps only 1 - weight.
  AnimatedSkeleton &animate(const SkelAnim *binding, Flt time, Flt weight, Bool replace);
  AnimatedSkeleton &animate(const SkelAnim &binding, Flt time, Flt weight, Bool replace) {
    return animate(&binding, time, weight, replace);
  }
  // A playing layer at the smoothstep of its blend.
  AnimatedSkeleton &animate(const AnimLayer &layer, Bool replace);
  // The root, every bone and every slot from the object's world matrix.
  AnimatedSkeleton &updateMatrix(const Matrix &world);
  // Only the root and the chain down to bone i.
  AnimatedSkeleton &updateMatrix(const Matrix &world, Int bone);
  // Velocities from the matrices' change since the last call; physicsTime measures it in
  // physics steps, inherit lets bones without their own motion take their parent's.
  void updateVelocities(Bool physicsTime, Bool inherit);
  // Teleports without velocity.
  void move(const Vec &d);
  void setDisabled(Int bone, Bool on);
  void setDisableChildren(Int bone, Bool on);

  Int findBone(const Char8 *name) const;
  OrientP *findSlot(const Char8 *name);
  // As findSlot; a skeleton without the slot ends the program.
  OrientP *getSlot(const Char8 *name);
  SkelAnim *findSkelAnim(const UID &animation) const;
  // As findSkelAnim; a non-zero id without a binding ends the program.
  SkelAnim *getSkelAnim(const UID &animation) const;

  Bool save(File &f) const;
  Bool load(File &f);

 private:
  Int boneRecords() const;
  void updateRoot(const Matrix &world);
  void updateBone(Int i);
  void updateSlot(Int i);
  void disableDescendants(Int bone, Bool on, Int depth);
  AnimatedSkeleton &empty();
};
}  // namespace Ko
