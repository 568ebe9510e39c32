#include "engine/physics/controller.h"

#include <cmath>
#include <cstring>

#include "engine/core/timer.h"
#include "engine/io/file.h"
#include "engine/math/scalar.h"

namespace Ko {
using namespace Platform;

namespace {
constexpr Int kGroup = 30;
constexpr Flt kJumpSeconds = 0.2f;    // no ground is looked for while a jump starts
constexpr Flt kLateJump = 0.2f;       // seconds after losing ground that a jump still starts
constexpr Flt kFlat = 0.9999695f;     // ground at least this flat needs nothing to stand on
constexpr Flt kStillSpeed2 = 0.01f;   // wanted speeds up to 0.1 count as standing still
constexpr Flt kCrouch = 0.67f;
constexpr Flt kHeldMove2 = 1e-8f;     // a capsule moved at most 0.1 mm since its sweep stands there still

enum CONTROLLER_FLAG : Byte { CTRL_CROUCHED = 1, CTRL_ON_GROUND = 2, CTRL_JUMPING = 4, CTRL_FLYING = 8 };

// The stored record: 89 bytes, its fields back to back with no padding (flags, radius, height,
// current height, crouch height, step height, air time, jump time, then the last velocity, the
// ground normal, the shape offset, the ground position and the ground hit's normal). The fields
// go in and out by memcpy: a Vec never lies at an address that is not its own alignment.
struct Record {
  static constexpr Int Size = 89;
  Byte bytes[Size] = {};
  Int at = 0;

  template <typename T> Record &put(const T &v) {
    std::memcpy(bytes + at, &v, sizeof(T));
    at += Int(sizeof(T));
    return *this;
  }
  template <typename T> Record &get(T &v) {
    std::memcpy(&v, bytes + at, sizeof(T));
    at += Int(sizeof(T));
    return *this;
  }
};

KitShape *FirstShape(const Actor &a) {
  KitShape *shape = nullptr;
  return a.kit() && a.actor->getShapes(&shape, 1) ? shape : nullptr;
}

Bool Positive(Flt v) { return std::isfinite(v) && v > 0; }
}  // namespace

Controller &Controller::del() {
  actor.del();
  crouchHeight = stepHeight = 0;
  onGround = crouched = jumping = flying = gravityOff_ = groundHeld_ = false;
  radius = fullHeight = heightCur = airTime = jumpTime = heldHeight_ = 0;
  lastVel = groundNormal = shapeOffset = groundPos = groundHitNormal = heldAt_ = Vec();
  return *this;
}

Controller &Controller::create(Flt r, Flt h, const Vec &pos, const Vec *anchor) {
  del();
  radius = Max(Min((h - 0.01f) * 0.5f, r), 4 * Physics.skin);
  stepHeight = radius;
  fullHeight = heightCur = Max(2 * radius + 0.01f, h);
  crouchHeight = kCrouch * fullHeight;
  shapeOffset = anchor ? pos - *anchor : Vec();
  actor.create(Capsule(radius, fullHeight, pos, Vec(0, 1, 0)), 1, anchor, false);
  actor.freezeRot(true).material(&Physics.ctrlMoveMaterial).group(kGroup);
  return *this;
}

Controller &Controller::height(Flt new_height) {
  KitShape *shape = FirstShape(actor);
  if (!shape || shape->getGeometryType() != KIT_GEOMETRY_CAPSULE) return *this;
  heightCur = Max(2 * radius + 0.01f, new_height);
  KitGeometry g = shape->getGeometry();
  g.halfHeight = heightCur * 0.5f - radius;
  shape->setGeometry(g);
  // The bottom stays: the centre moves by half the change.
  KitTransform pose = shape->getLocalPose();
  pose.p = ToKit(Vec(shapeOffset.x, shapeOffset.y + (heightCur - fullHeight) * 0.5f, shapeOffset.z));
  shape->setLocalPose(pose);
  if (Physx.scene && actor.actor->getScene()) Physx.scene->resetFiltering(*actor.actor);
  return *this;
}

Bool ControllerGroundCallback::hit(PhysHit &h) {
  if (!h.collision) return true;
  UInt g = h.group < 32 ? 1u << h.group : 0;
  Flt y = h.pos.y;
  if (minY <= y && y <= maxY &&
      ((g & Physics.groundGroups) || ((g & Physics.slopeGroups) && h.normal.y >= Physics.minGroundNormalY))) {
    if ((!found || h.frac < groundFrac) && !ctrl.actor.ignored(h.actor)) {
      found = true;
      ctrl.groundPos = h.pos;
      ctrl.groundHitNormal = h.normal;
      groundFrac = h.frac;
    }
  } else if (minY <= y && y <= maxY && y < minBlockY && (g & (Physics.groundGroups | Physics.slopeGroups)) &&
             !h.dynamic) {
    if ((!steep || h.frac < steepFrac) && !ctrl.actor.ignored(h.actor)) {
      steep = true;
      steepPos = h.pos;
      steepNormal = h.normal;
      steepFrac = h.frac;
    }
  } else if (testBlocking && (!h.dynamic || (g & Physics.pushGroups)) && y >= minBlockY &&
             (!blocked || h.frac < blockFrac) && Sqr(h.pos.x - x) + Sqr(h.pos.z - z) <= maxBlockDist2 &&
             !ctrl.actor.ignored(h.actor)) {
    blocked = true;
    blockNormal = h.normal;
    if (g & Physics.pushGroups) {
      // Other controllers push only sideways.
      blockNormal.y = 0;
      blockNormal.normalize();
    }
    blockFrac = h.frac;
  }
  return true;
}

Bool ControllerCeilCallback::hit(PhysHit &h) {
  if (!h.collision || ctrl.actor.ignored(h.actor)) return true;
  found = true;
  return false;
}

Bool Controller::stepAt(const Vec &hit_pos, Flt feet) const {
  Vec out(hit_pos.x - actor.pos().x - shapeOffset.x, 0, hit_pos.z - actor.pos().z - shapeOffset.z);
  out.normalize();
  const Flt skin = Physics.skin, top = feet + stepHeight + skin;
  const Vec from(hit_pos.x + out.x * 2 * skin, top, hit_pos.z + out.z * 2 * skin);
  PhysHit below;
  const UInt groups = Physics.collisionGroups(kGroup) & (Physics.groundGroups | Physics.slopeGroups);
  // A ray that starts inside something met what rises above the step height.
  if (!Physics.ray(from, Vec(0, hit_pos.y - 4 * skin - top, 0), &below, groups) || !below.collision ||
      below.dist <= 0 || below.pos.y > feet + stepHeight || actor.ignored(below.actor))
    return false;
  const UInt g = below.group < 32 ? 1u << below.group : 0;
  return (g & Physics.groundGroups) || ((g & Physics.slopeGroups) && below.normal.y >= Physics.minGroundNormalY);
}

Bool Controller::stillOnHeldGround(const Vec &velocity, const Vec &at) const {
  // Asked to stand, where the last sweep found ground, the sweep would find it again: it only
  // looks straight down then, and nothing blocks a capsule that is not walking. Ground taken
  // away lets gravity move the capsule, and the next update sweeps. On a slope where standing
  // takes the gravity away nothing would move it, so there the sweep goes on.
  if (!groundHeld_ || !onGround || velocity.x != 0 || velocity.z != 0 || heldHeight_ != heightCur) return false;
  if (Physics.ctrlStandMode == 2 && groundHitNormal.y < kFlat) return false;
  return Dist2(at, heldAt_) <= kHeldMove2;
}

void Controller::update(const Vec &velocity, Bool crouch, Flt jump) {
  if (!actor.is()) return;
  const Flt dt = Flt(Time.step());
  if (flying) {
    // Free movement: the wanted velocity is the actor's own, nothing pulls it down.
    if (!gravityOff_) {
      actor.gravity(false);
      gravityOff_ = true;
    }
    onGround = jumping = false;
    airTime = jumpTime = 0;
    lastVel = Vec();
    actor.vel(velocity);
    return;
  }
  if (gravityOff_) {
    actor.gravity(true);
    gravityOff_ = false;
  }
  Vec v = velocity;

  // Ground.
  if (!actor.sleep()) {
    if (jumping) {
      jumpTime += dt;
      if (jumpTime > kJumpSeconds) {
        jumping = false;
        jumpTime = 0;
      }
    } else if (const Vec at = actor.pos(); Physics.updated && !stillOnHeldGround(v, at)) {
      const Flt s = 2 * Physics.skin;
      Vec centre = at + shapeOffset;
      centre.y += (heightCur - fullHeight) * 0.5f;
      Vec d(v.x, 0, v.z);
      d.normalize();
      Vec move(d.x * 16 * s, -2 * s - 0.1f, d.z * 16 * s);
      const Capsule capsule(radius - s, heightCur - 2 * s, centre, Vec(0, 1, 0));
      const Flt feet = centre.y - heightCur * 0.5f;
      ControllerGroundCallback ground(*this);
      ground.minY = feet - 12 * Physics.skin;
      ground.maxY = feet + stepHeight;
      ground.minBlockY = feet + radius - 2 * Physics.skin;
      ground.maxBlockDist2 = Sqr(radius + 6 * Physics.skin);
      ground.x = centre.x;
      ground.z = centre.z;
      ground.testBlocking = true;
      // Bodies of the capsule's own group that it passes through are neither ground nor in the
      // way: a crowd of characters at one spot would otherwise stand on each other, and every
      // sweep would meet the whole crowd.
      UInt groups = Physics.collisionGroups(kGroup);
      if (const Int own = actor.group(); UInt(own) < 32 && !(Physics.collisionGroups(own) & (1u << own))) groups &= ~(1u << own);
      // A steep hit nearer than the ground is a step's edge to walk up, with its slanted normal
      // lifting the velocity, or else a slope that blocks: pushing into it would only make the
      // capsule ride up and lose the ground.
      auto settle = [&] {
        if (!ground.steep || (ground.found && ground.groundFrac <= ground.steepFrac)) return;
        ground.steep = false;
        if (stepAt(ground.steepPos, feet)) {
          ground.found = true;
          ground.groundFrac = ground.steepFrac;
          groundPos = ground.steepPos;
          groundHitNormal = ground.steepNormal;
        } else if (ground.testBlocking && (!ground.blocked || ground.steepFrac < ground.blockFrac)) {
          Vec across(ground.steepNormal.x, 0, ground.steepNormal.z);
          if (across.normalize() > 0) {
            ground.blocked = true;
            ground.blockNormal = across;
            ground.blockFrac = ground.steepFrac;
          }
        }
      };
      Physics.sweep(capsule, move, ground, groups);
      settle();
      if (onGround && !ground.found) {
        // Walking off an edge: the ground may lie behind.
        move.x = -move.x;
        move.z = -move.z;
        ground.testBlocking = false;
        Physics.sweep(capsule, move, ground, groups);
        settle();
      }
      if (ground.blocked) {
        const Vec &n = ground.blockNormal;
        Flt into = Dot(v, n);
        if (into < 0) v -= n * into;
      }
      onGround = ground.found;
      if (onGround) {
        groundNormal = groundHitNormal;
        if (groundNormal.y <= 0.01f) {
          groundNormal.y += 1.01f;
          groundNormal.normalize();
        }
      }
      groundHeld_ = onGround;
      heldAt_ = at;
      heldHeight_ = heightCur;
    }
    airTime = onGround ? 0 : airTime + dt;
  }

  // Velocity.
  if (!onGround) {
    // In the air the wanted velocity only accelerates.
    actor.addVel(v * dt);
    lastVel = Vec();
  } else if (Physics.updated) {
    Flt speed = v.length();
    if (speed > 0 && groundNormal.y != 0) {
      Vec along = v - Vec(0, 1, 0) * (Dot(v, groundNormal) / groundNormal.y);
      if (jump == 0 || along.y >= 0) {
        v = along;
        v.setLength(speed);
      }
    }
    Vec c = actor.vel();
    // Take out what the last update asked for, and no more.
    if (Sign(c.y) == Sign(lastVel.y)) {
      Int before = Sign(c.y);
      c.y -= lastVel.y;
      if (Sign(c.y) != before) c.y = 0;
    }
    Vec2 h(c.x, c.z), last(lastVel.x, lastVel.z);
    Flt l = h.length(), m = last.length();
    if (l > 0 && m > 0) {
      Flt k = Dot(h / l, last / m);
      if (k > 0) h *= Max(l - k * m, 0.0f) / l;
    }
    Vec target(h.x + v.x, c.y + v.y, h.y + v.z);
    lastVel = target;
    actor.vel(target);
  }

  // Jump, also a moment after the ground went.
  if (jump != 0 && !jumping && (onGround || airTime <= kLateJump)) {
    actor.addVel(Vec(0, jump, 0));
    onGround = false;
    jumping = true;
  }

  // Crouch; standing up waits for room above.
  if (crouch != crouched) {
    if (crouch) {
      height(crouchHeight);
      crouched = true;
    } else {
      Vec centre = actor.pos() + shapeOffset;
      centre.y += (heightCur - fullHeight) * 0.5f;
      Ball top(radius, centre + Vec(0, heightCur * 0.5f - radius, 0));
      ControllerCeilCallback ceil(*this);
      Physics.sweep(top, Vec(0, fullHeight - heightCur, 0), ceil, Physics.collisionGroups(kGroup));
      if (!ceil.found) {
        height(fullHeight);
        crouched = false;
      }
    }
  }

  // Standing still on a slope.
  if (Physics.ctrlStandMode && Physics.updated) {
    Bool standing = onGround && groundHitNormal.y < kFlat && velocity.length2() <= kStillSpeed2;
    switch (Physics.ctrlStandMode) {
      case 1: actor.material(standing ? &Physics.ctrlStandMaterial : &Physics.ctrlMoveMaterial); break;
      case 2: actor.gravity(!standing); break;
      case 3: actor.freezePosX(standing).freezePosZ(standing); break;
      default: break;
    }
  }
}

Bool Controller::save(File &f) const {
  Record r;
  const Byte flags = Byte((crouched ? CTRL_CROUCHED : 0) | (onGround ? CTRL_ON_GROUND : 0) |
                          (jumping ? CTRL_JUMPING : 0) | (flying ? CTRL_FLYING : 0));
  r.put(flags).put(radius).put(fullHeight).put(heightCur).put(crouchHeight).put(stepHeight).put(airTime).put(jumpTime);
  r.put(lastVel).put(groundNormal).put(shapeOffset).put(groundPos).put(groundHitNormal);
  f.putUInt(0);
  f.put(r.bytes, Record::Size);
  return actor.save(f) && f.ok;
}

Bool Controller::load(File &f) {
  del();
  UInt version = 1;
  f.getUInt(version);
  Record r;
  Byte flags = 0;
  Flt rad = 0, h = 0;
  if (f.ok && version == 0 && f.get(r.bytes, Record::Size)) r.get(flags).get(rad).get(h);
  // A capsule that cannot be made is a damaged record, not a reason to end the program.
  if (!f.ok || version != 0 || !Positive(rad) || !Positive(h) || h < 2 * rad || !Physics.created()) {
    del();
    return false;
  }
  crouched = flags & CTRL_CROUCHED;
  onGround = flags & CTRL_ON_GROUND;
  jumping = flags & CTRL_JUMPING;
  flying = flags & CTRL_FLYING;
  radius = rad;
  fullHeight = h;
  r.get(heightCur).get(crouchHeight).get(stepHeight).get(airTime).get(jumpTime);
  r.get(lastVel).get(groundNormal).get(shapeOffset).get(groundPos).get(groundHitNormal);
  const Vec origin;
  actor.create(Capsule(radius, fullHeight, shapeOffset, Vec(0, 1, 0)), 1, &origin, false);
  if (!actor.load(f)) {
    del();
    return false;
  }
  // The state record keeps no material; a controller walks in the move material. Its group is
  // the record's: the owner may have moved the capsule out of the controllers' own.
  actor.material(&Physics.ctrlMoveMaterial);
  height(heightCur);
  return true;
}
}  // namespace Ko
