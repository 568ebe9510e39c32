#pragma once
// The engine's handle on one rigid actor of the kit: static, dynamic or kinematic, made from an
// analytic shape, a part or a whole body. Creation and deletion take the physics lock; every
// other operation calls the kit directly, also while a step runs.
#include "engine/core/memc.h"
#include "engine/math/matrix.h"
#include "engine/math/shape.h"
#include "engine/physics/phys_body.h"

namespace Ko {
class File;
namespace Game {
class Obj;
}
namespace Platform {
class KitRigidActor;
class KitRigidDynamic;
class KitConvexMesh;
class KitTriangleMesh;
}  // namespace Platform

// What a multi-part body becomes before it is one actor.
struct ActorShapes {
  struct Analytic {
    Flt density;
    Shape shape;  // Box, OrientedBox, Ball, Capsule or Plane
  };
  struct Convex {
    Flt density;
    Vec scale;
    Platform::KitConvexMesh *mesh;
  };
  struct Triangles {
    Flt density;
    Vec scale;
    Platform::KitTriangleMesh *mesh;
  };
  Memc<Analytic> analytic;
  Memc<Convex> convex;
  Memc<Triangles> triangles;
  Memc<PhysMesh *> meshes;  // one reference each
  PhysMtrl *material = nullptr;  // none: the default material

  ActorShapes() = default;
  ActorShapes(const ActorShapes &) = delete;
  ActorShapes &operator=(const ActorShapes &) = delete;
  ~ActorShapes();
  Bool empty() const { return !analytic.count() && !convex.count() && !triangles.count(); }
};

struct Actor {
  Platform::KitRigidActor *actor = nullptr;    // null: absent
  Platform::KitRigidDynamic *body = nullptr;   // the same object for dynamic and kinematic actors
  Mema<PhysMesh *> meshes;                     // one reference each
  Int ignoreId = 0;

  Actor() = default;
  Actor(const Actor &) = delete;
  Actor &operator=(const Actor &) = delete;
  ~Actor() { del(); }

  // Each ends the program when it fails; an empty shape, part or body leaves no actor.
  Actor &create(const Ball &ball, Flt density = 1, const Vec *anchor = nullptr, Bool kinematic = false);
  Actor &create(const Box &box, Flt density = 1, const Vec *anchor = nullptr, Bool kinematic = false);
  Actor &create(const Capsule &capsule, Flt density = 1, const Vec *anchor = nullptr, Bool kinematic = false);
  Actor &create(const Shape &shape, Flt density = 1, const Vec *anchor = nullptr, Bool kinematic = false);
  Actor &create(const PhysPart &part, Flt density = 1, const Vec &scale = Vec(1), Bool kinematic = false);
  Actor &create(const PhysBody &body, Flt density = 1, const Vec &scale = Vec(1), Bool kinematic = false);
  Actor &del();

  // The kit actor exists and belongs to the physics object that exists now.
  Bool is() const { return kit() != nullptr; }
  Platform::KitRigidActor *kit() const;
  Platform::KitRigidDynamic *rigid() const;

  Vec pos() const;
  Actor &pos(const Vec &pos);
  Matrix matrix() const;
  Actor &matrix(const Matrix &matrix);
  Matrix3 orn() const;
  Actor &orn(const Matrix3 &orn);
  Actor &kinematicMoveTo(const Matrix &matrix);
  Box box() const;

  Vec vel() const;
  Vec angVel() const;
  Actor &vel(const Vec &v);
  Actor &angVel(const Vec &w);
  Actor &addVel(const Vec &v);
  Actor &addAngVel(const Vec &w);
  // Impulses of the force or torque over the physics' current step time.
  Actor &addForce(const Vec &force);
  Actor &addTorque(const Vec &torque);
  Flt mass() const;
  Actor &mass(Flt mass);
  Flt energy() const;
  Actor &adamping(Flt damping);
  Actor &sleepEnergy(Flt energy);
  Bool sleep() const;
  Actor &sleep(Bool sleep);

  Bool gravity() const;
  Actor &gravity(Bool on);
  Bool kinematic() const;
  Actor &kinematic(Bool on);
  Bool ccd() const;
  Actor &ccd(Bool on);
  Actor &freezePosX(Bool on);
  Actor &freezePosZ(Bool on);
  Actor &freezeRot(Bool on);

  Int group() const;
  // 0 to 31; the simulation and query filter data of every shape.
  Actor &group(Int group);
  Bool collision() const;
  Actor &collision(Bool on);
  Bool trigger() const;
  Actor &trigger(Bool on);
  Bool ray() const;
  Actor &ray(Bool on);
  Byte dominance() const;
  Actor &dominance(Byte group);
  void *user() const;
  Actor &user(void *user);
  // None: the default material.
  Actor &material(PhysMtrl *material);
  PhysMtrl *material() const;
  Game::Obj *obj() const;
  Actor &obj(Game::Obj *obj);
  Bool ignored(const Platform::KitRigidActor *hit) const;

  // Whether a sphere, capsule, box or convex shape of this actor overlaps a shape of another
  // actor in the groups of the mask.
  Bool cuts(UInt groups) const;

  // The first shape as an engine shape, in the actor's space or the world's.
  Shape shape(Bool local) const;

  Bool save(File &f) const;
  // Version 0 with every number finite; otherwise nothing is applied.
  Bool load(File &f);

 private:
  friend struct ActorCreate;
  Bool createShape(const Shape &shape, Flt density, const Vec *anchor, Bool kinematic);
  Bool createPart(const PhysPart &part, Flt density, const Vec &scale, Bool kinematic);
  Bool createShapes(ActorShapes &shapes, Flt density, Bool kinematic);
  void applyMaterial(PhysMtrl *material, Bool creating);

  UInt generation_ = 0;  // of the physics object that made the kit actor
};
}  // namespace Ko
