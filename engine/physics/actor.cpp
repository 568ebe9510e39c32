/*
 * Creates, reads and changes one rigid body of the PhysX kit, through a wrapper that stays usable
 * while it holds none. The create() overloads go through createShape(), createPart() or
 * createShapes(), where ActorCreate makes the kit actor, attaches shapes, sets mass, group and
 * material and adds it to the scene; on failure create() ends in Exit() with a report. Accessors
 * reach the kit through kit() or rigid(), so an empty or outdated actor reads as defaults and
 * ignores changes. Counted mesh references are held beside the kit actor and dropped after it.
 * save() and load() pass the state through a fixed record.
 */
#include "engine/physics/actor.h"

#include <cmath>
#include <cstdint>

#include "engine/core/exit.h"
#include "engine/io/file.h"
#include "engine/physics/physics.h"

namespace Ko {
using namespace Platform;

namespace {
// New shapes collide and answer scene queries from the start; collision(), trigger() and ray()
// change these flags later.
constexpr Byte kShapeFlags = KIT_SHAPE_SIMULATION | KIT_SHAPE_SCENE_QUERY | KIT_SHAPE_VISUALIZATION;
// Reaches the pair filter through word2 of the simulation filter data, which group() writes.
constexpr UInt kCcdPairFlag = KIT_PAIR_DETECT_CCD_CONTACT;  // 0x800
constexpr Flt kTiny = 1.0f / 32768;
// For radius r each inscribed square has area 2r², four have 8r², and 8 * 0.3927 = 3.1416, the
// circle's area over r². Overlaps count more than once, which this factor evens out.
constexpr Flt kTubeBoxDensity = 0.3927f;  // four boxes weigh what the tube would
constexpr Int kBatch = 32;

// Densities reaching the kit.
Flt Rule(Flt density, Bool kinematic) {
  // A kinematic body gets a positive density even when the caller gives none, so Rule(0, true) is
  // 1. Otherwise zero and negative values become 0, so Rule(-2, false) is 0.
  if (kinematic) return density > 0 ? density : 1;
  return density > 0 ? density : 0;
}

// Every shape of the actor, in batches through a fixed buffer.
template <typename F> void EachShape(KitRigidActor *actor, F f) {
  if (!actor) return;
  KitShape *shapes[kBatch];
  for (Int start = 0;; start += kBatch) {
    Int n = actor->getShapes(shapes, kBatch, start);
    for (Int i = 0; i < n; ++i) f(*shapes[i]);
    // A batch that is not full is the last one. With 70 shapes the calls give 32, 32 and 6; with
    // exactly 32 a second call gives 0 and ends the loop.
    if (n < kBatch) return;
  }
}

// The getters for group, flags and material read just this shape, which is enough because the
// setters in this class write the same value to every shape. Null when there is no actor or it has
// no shapes.
KitShape *FirstShape(const KitRigidActor *actor) {
  KitShape *shape = nullptr;
  return actor && actor->getShapes(&shape, 1) ? shape : nullptr;
}

// Local X along the direction (the kit's capsules and planes lie along X).
Matrix3 AlongX(const Vec &dir) {
  Matrix3 m;
  Flt length = dir.length();
  // A zero direction has no unit vector and would divide by zero, so the X axis stands in.
  return m.setRight(length > 0 ? dir / length : Vec(1, 0, 0));
}

KitTransform Pose(const Matrix3 &orn, const Vec &pos) { return {ToKit(orn), ToKit(pos)}; }

// The four boxes of a tube, each a square inscribed in its circle, turned by pi/8 after the other.
void TubeBoxes(const Tube &tube, const Vec &offset, OBox (&boxes)[4]) {
  // Half the side of the square whose corners touch the circle: for r = 1 it is 0.7071, which puts
  // the corners at distance 1.
  Flt s = tube.r * 1.414213562373095f * 0.5f, h = tube.h * 0.5f;
  Vec up = tube.up.length() > 0 ? tube.up / tube.up.length() : Vec(0, 1, 0);
  for (Int k = 0; k < 4; ++k) {
    Matrix3 orn;
    orn.setUp(up);
    Matrix3 turn;
    // A square looks the same after a quarter turn, so steps of 22.5 degrees (0, 22.5, 45, 67.5)
    // spread the sixteen corners evenly round the circle. The turn is about the tube's own axis
    // and follows the alignment to it.
    turn.setRotate(up, Flt(k) * 0.3926991f);
    orn.mul(turn);
    boxes[k] = OBox(Box(Vec(-s, -h, -s), Vec(s, h, s)), Matrix(orn, tube.pos + offset));
  }
}

// The kit geometry and local pose of an analytic shape; false for kinds without one.
Bool Geometry(const Shape &shape, const Vec &offset, KitGeometry &g, KitTransform &local) {
  switch (shape.kind) {
    case SHAPE_BOX:
      g = KitGeometry::Box((shape.box.max.x - shape.box.min.x) * 0.5f, (shape.box.max.y - shape.box.min.y) * 0.5f,
                           (shape.box.max.z - shape.box.min.z) * 0.5f);
      // The offset is minus the anchor, so the local pose is relative to the actor: a box centred
      // at x = 5 with its anchor at x = 3 sits at local x = 2.
      local = Pose(Matrix3(1), shape.box.center() + offset);
      return true;
    case SHAPE_OBOX: {
      const Box &b = shape.obox.box;
      g = KitGeometry::Box((b.max.x - b.min.x) * 0.5f, (b.max.y - b.min.y) * 0.5f, (b.max.z - b.min.z) * 0.5f);
      // The box need not be centred in its own frame, so its centre goes through the whole matrix
      // to find the local position.
      local = Pose(shape.obox.matrix, b.center() * shape.obox.matrix + offset);
      return true;
    }
    case SHAPE_BALL:
      g = KitGeometry::Sphere(shape.ball.r);
      local = Pose(Matrix3(1), shape.ball.pos + offset);
      return true;
    case SHAPE_CAPSULE:
      // The engine's height includes both caps, the kit's half height just the cylinder between
      // them: h = 2 and r = 0.5 give 0.5.
      g = KitGeometry::Capsule(shape.capsule.r, shape.capsule.h * 0.5f - shape.capsule.r);
      local = Pose(AlongX(shape.capsule.up), shape.capsule.pos + offset);
      return true;
    case SHAPE_PLANE:
      g = KitGeometry::Plane();
      local = Pose(AlongX(shape.plane.normal), shape.plane.pos + offset);
      return true;
    // Tubes are split into boxes by the callers beforehand; a kind with no case here makes the
    // creation fail.
    default: return false;
  }
}

String Text(const Vec &v) { return v.asText(3); }

String DensityAndKinematic(Flt density, Bool kinematic) {
  String s(u"\ndensity = ");
  s += density;
  s += u"\nkinematic = ";
  s += kinematic;
  return s;
}

[[noreturn]] void NoPhysicsExit() { Exit(u"Attempting to create an actor without creating Physics first."); }

String MeshReport(const PhysPart &part, const Char *file) {
  const PhysMesh *m = part.mesh;
  auto answer = [](Bool yes) { return yes ? u"Yes\n" : u"No\n"; };
  String s(u"Can't create actor from ");
  s += part.type == PHYS_CONVEX ? u"PHYS_CONVEX" : u"PHYS_MESH";
  s += u" physical body.\nPhysics Engine Used: PhysX\nUniversal Data Available: ";
  s += answer(m && m->base);
  s += u"PhysX Data Available: ";
  s += answer(m && m->kitSize > 0);
  s += u"Bullet Data Available: ";
  s += answer(m && m->bulletSize > 0);
  s += u"PhysX Mesh Available: ";
  s += answer(m && (part.type == PHYS_CONVEX ? m->convex() != nullptr : m->triangles() != nullptr));
  s += u"PhysBody file: \"";
  s += file ? file : u"";
  s += u"\"";
  return s;
}
}  // namespace

// Gives back the references taken while the list was filled. An actor made from the list holds its
// own, so the list may go at once.
ActorShapes::~ActorShapes() {
  for (Int i = meshes.count() - 1; i >= 0; --i) PhysMesh::release(meshes[i]);
}

// Existence -------------------------------------------------------------------------------------------

KitRigidActor *Actor::kit() const { return actor && generation_ == Physx.generation && Physx.physics ? actor : nullptr; }
// Null for a static actor, since ActorCreate::begin() sets body just for dynamic and kinematic
// ones. There body and actor are the same object, so the test in kit() covers both.
KitRigidDynamic *Actor::rigid() const { return kit() ? body : nullptr; }

Actor &Actor::del() {
  if (actor) {
    // The lock belongs to Physics, so it is left alone when an actor is deleted after Physics has
    // ended.
    Bool locked = Physics.alive();
    if (locked) Physics.lock.enterWrite();
    // One of an earlier physics object went with it.
    if (KitRigidActor *a = kit()) a->release();
    actor = nullptr;
    body = nullptr;
    if (locked) Physics.lock.leaveWrite();
  }
  // Dropped after the kit actor, whose shapes use these meshes.
  for (Int i = meshes.count() - 1; i >= 0; --i) PhysMesh::release(meshes[i]);
  meshes.clear();
  generation_ = 0;
  return *this;
}

// Creation (under the physics lock) ------------------------------------------------------------------------

// The pieces every creation shares: the kit actor, its shapes and how it ends.
struct ActorCreate {
  Actor &a;
  // One entry for each shape, in the order of creation, because updateMassAndInertia() pairs
  // densities with shapes by position.
  Memc<Flt> densities;

  // Dynamic or kinematic bodies are rigid; the kinematic flag comes before the shapes.
  Bool begin(Bool rigid, Bool kinematic, const Vec &pos) {
    KitTransform pose = Pose(Matrix3(1), pos);
    if (rigid || kinematic) {
      KitRigidDynamic *dynamic = Physx.physics->createRigidDynamic(pose);
      if (!dynamic) return false;
      if (kinematic) dynamic->setRigidBodyFlag(KIT_BODY_KINEMATIC, true);
      a.actor = a.body = dynamic;
    } else {
      a.actor = Physx.physics->createRigidStatic(pose);
      if (!a.actor) return false;
    }
    // Must be set before end(): group() and applyMaterial() go through kit(), which gives null
    // while the generations differ, and would silently do nothing.
    a.generation_ = Physx.generation;
    return true;
  }
  Bool shape(const KitGeometry &g, const KitTransform &local, Flt density) {
    KitShape *s = a.actor->createShape(g, *Physics.defaultMaterial.kit(), kShapeFlags);
    if (!s) return false;
    s->setLocalPose(local);
    s->setContactOffset(Physics.skin);
    densities.add(density);
    return true;
  }
  // Finishes the actor and adds it to the scene last, so that its mass, filter data and material
  // are in place when the scene first sees it. On false the caller has to call fail().
  Bool end(PhysMtrl *material) {
    // A static actor has no mass, so its densities are not used.
    if (a.body && !a.body->updateMassAndInertia(densities.data(), densities.count())) return false;
    a.group(0);
    // Passing true sets the damping even when the default material is the target, and keeps the
    // mass just computed from being scaled again.
    a.applyMaterial(material, true);
    return Physx.scene->addActor(*a.actor);
  }
  // Undoes a creation from any stage: the actor may still be null and the mesh list empty. It
  // returns false so that callers can return its result directly.
  Bool fail() {
    if (a.actor) a.actor->release();
    a.actor = nullptr;
    a.body = nullptr;
    for (Int i = a.meshes.count() - 1; i >= 0; --i) PhysMesh::release(a.meshes[i]);
    a.meshes.clear();
    return false;
  }
};

// Replaces the current actor by one made from a single shape. The position is the anchor, or the
// shape's centre without one; in both cases the shape keeps its place in the world. False means
// nothing was created, and the old actor is gone.
Bool Actor::createShape(const Shape &shape, Flt density, const Vec *anchor, Bool kinematic) {
  // Held through the whole creation. del() takes the same write lock again, so this relies on a
  // lock that its holder can enter twice.
  Physics.lock.enterWrite();
  del();
  Bool ok = false;
  if (shape.kind == SHAPE_NONE) {
    ok = true;  // nothing to make, with physics or without
  } else if (!Physx.scene) {
  } else if (shape.kind == SHAPE_TUBE) {
    // Four boxes placed around the anchor, then the actor moved there.
    Vec at = anchor ? *anchor : shape.tube.pos;
    OBox boxes[4];
    // With a tube at x = 5 and no anchor, the offset of -5 puts the boxes round the origin, and
    // the actor is moved to x = 5 below.
    TubeBoxes(shape.tube, -at, boxes);
    ActorShapes shapes;
    for (const OBox &b : boxes) shapes.analytic.add({density * kTubeBoxDensity, Shape(b)});
    // The boxes carry the density already.
    ok = createShapes(shapes, density > 0 ? 1.0f : density, kinematic);
    // createShapes() builds at the origin, so the anchor is applied afterwards.
    if (ok && kit()) actor->setGlobalPose(Pose(Matrix3(1), at));
  } else {
    KitGeometry g;
    KitTransform local;
    Vec center = shape.center();
    if (shape.kind == SHAPE_PLANE) {
      // Always static, at the origin.
      ActorCreate c{*this, {}};
      // The chain stops at the first step that fails, and fail() then clears up whatever the
      // earlier steps made.
      ok = Geometry(shape, Vec(), g, local) && c.begin(false, false, Vec()) && c.shape(g, local, 0) && c.end(nullptr);
      if (!ok) c.fail();
    } else {
      Vec at = anchor ? *anchor : center;
      ActorCreate c{*this, {}};
      // Density alone decides between dynamic and static here; the kinematic flag asks for a rigid
      // body even at density 0.
      ok = Geometry(shape, -at, g, local) && c.begin(density > 0, kinematic, at) &&
           c.shape(g, local, Rule(density, kinematic)) && c.end(nullptr);
      if (!ok) c.fail();
    }
  }
  Physics.lock.leaveWrite();
  return ok;
}

// Builds one actor at the origin from a list of shapes. The caller holds the physics write lock.
// An empty list succeeds and leaves no actor, even without a scene.
Bool Actor::createShapes(ActorShapes &shapes, Flt density, Bool kinematic) {
  del();
  if (shapes.empty()) return true;
  if (!Physx.scene) return false;
  // The actor is dynamic only if the overall density and that of each listed shape are positive
  // and there is no triangle mesh. A single shape of density 0 makes the whole actor static,
  // unless it is kinematic.
  Bool dynamic = density > 0 && !shapes.triangles.count();
  for (const ActorShapes::Analytic &e : shapes.analytic) dynamic &= e.density > 0;
  for (const ActorShapes::Convex &e : shapes.convex) dynamic &= e.density > 0;
  ActorCreate c{*this, {}};
  if (!c.begin(dynamic, kinematic, Vec())) return c.fail();
  // Multiplied into each shape's own density: a shape of 2 in an actor of 3 gets 6. For a
  // kinematic actor a missing density counts as 1 on either side.
  Flt rule = Rule(density, kinematic);
  for (const ActorShapes::Analytic &e : shapes.analytic) {
    KitGeometry g;
    KitTransform local;
    if (!Geometry(e.shape, Vec(), g, local) || !c.shape(g, local, Rule(e.density, kinematic) * rule)) return c.fail();
  }
  for (const ActorShapes::Convex &e : shapes.convex)
    if (!c.shape(KitGeometry::ConvexMesh(e.mesh, ToKit(e.scale)), KitTransform(), Rule(e.density, kinematic) * rule))
      return c.fail();
  for (const ActorShapes::Triangles &e : shapes.triangles)
    if (!c.shape(KitGeometry::TriangleMesh(e.mesh, ToKit(e.scale)), KitTransform(), Rule(e.density, kinematic) * rule))
      return c.fail();
  // The actor takes its own references, apart from those of the list. This comes before end() so
  // that fail() can release them; failures further up find the list still empty from del().
  meshes.setNum(shapes.meshes.count());
  for (Int i = 0; i < meshes.count(); ++i) {
    meshes[i] = shapes.meshes[i];
    PhysMesh::addRef(meshes[i]);
  }
  return c.end(shapes.material) || c.fail();
}

// Creates an actor from one part, whose density multiplies the given one. Analytic shapes go on to
// createShape(), while meshes are handled here with the mesh reference kept by the actor.
Bool Actor::createPart(const PhysPart &part, Flt density, const Vec &scale, Bool kinematic) {
  Flt d = Rule(part.density, kinematic) * Rule(density, kinematic);
  if (part.type == PHYS_NONE) {
    del();
    return true;
  }
  if (part.type == PHYS_SHAPE) {
    Shape s = part.shape;
    if (scale != Vec(1)) s *= scale;
    // Anchoring at the origin keeps the part's own coordinates: the actor sits at zero and the
    // shape's position goes into its local pose.
    const Vec origin;
    return createShape(s, d, &origin, kinematic);
  }
  if (part.type != PHYS_CONVEX && part.type != PHYS_MESH) return false;
  Physics.lock.enterWrite();
  del();
  Bool ok = false;
  // Comes before convex() and triangles(), which are then asked for the kit mesh.
  if (part.mesh) part.mesh->createKitMesh();
  KitConvexMesh *convex = part.mesh && part.type == PHYS_CONVEX ? part.mesh->convex() : nullptr;
  KitTriangleMesh *triangles = part.mesh && part.type == PHYS_MESH ? part.mesh->triangles() : nullptr;
  if (Physx.scene && (convex || triangles)) {
    ActorCreate c{*this, {}};
    KitGeometry g = convex ? KitGeometry::ConvexMesh(convex, ToKit(scale)) : KitGeometry::TriangleMesh(triangles, ToKit(scale));
    // A triangle mesh becomes a rigid body just when it is kinematic; otherwise it is static
    // whatever its density. The fallback of 1 is reached just by static actors, whose mass is not
    // computed.
    ok = c.begin(convex && d > 0, kinematic, Vec()) && c.shape(g, KitTransform(), d > 0 ? d : 1);
    if (ok) {
      meshes.setNum(1);
      meshes[0] = part.mesh;
      PhysMesh::addRef(part.mesh);
      ok = c.end(nullptr);
    }
    if (!ok) c.fail();
  }
  Physics.lock.leaveWrite();
  return ok;
}

Actor &Actor::create(const Ball &ball, Flt density, const Vec *anchor, Bool kinematic) {
  if (createShape(Shape(ball), density, anchor, kinematic)) return *this;
  // Without a scene every shape but SHAPE_NONE fails, so this cause is reported before the
  // arguments are blamed.
  if (!Physx.scene) NoPhysicsExit();
  String s(u"Can't create actor:\nActor.create(C Ball &ball, Flt density, C Vec *anchor, Bool kinematic);\nball = ");
  s += u"Radius: ";
  s += ball.r;
  s += u", Pos: ";
  s += Text(ball.pos);
  Exit(s + DensityAndKinematic(density, kinematic));
}

Actor &Actor::create(const Box &box, Flt density, const Vec *anchor, Bool kinematic) {
  if (createShape(Shape(box), density, anchor, kinematic)) return *this;
  if (!Physx.scene) NoPhysicsExit();
  String s(u"Can't create actor:\nActor.create(C Box &box, Flt density, C Vec *anchor, Bool kinematic);\nbox = ");
  s += u"Min: ";
  s += Text(box.min);
  s += u", Max: ";
  s += Text(box.max);
  Exit(s + DensityAndKinematic(density, kinematic));
}

Actor &Actor::create(const Capsule &capsule, Flt density, const Vec *anchor, Bool kinematic) {
  if (createShape(Shape(capsule), density, anchor, kinematic)) return *this;
  if (!Physx.scene) NoPhysicsExit();
  String s(
      u"Can't create actor:\nActor.create(C Capsule &capsule, Flt density, C Vec *anchor, Bool kinematic);\ncapsule = ");
  s += u"Radius: ";
  s += capsule.r;
  s += u", Height: ";
  s += capsule.h;
  s += u", Pos: ";
  s += Text(capsule.pos);
  s += u", Up: ";
  s += Text(capsule.up);
  Exit(s + DensityAndKinematic(density, kinematic));
}

Actor &Actor::create(const Shape &shape, Flt density, const Vec *anchor, Bool kinematic) {
  if (createShape(shape, density, anchor, kinematic)) return *this;
  if (!Physx.scene) NoPhysicsExit();
  String s(u"Can't create actor:\nActor.create(C Shape &shape, Flt density, C Vec *anchor, Bool kinematic);\nshape = ");
  s += shape.asText(true);
  Exit(s + DensityAndKinematic(density, kinematic));
}

Actor &Actor::create(const PhysPart &part, Flt density, const Vec &scale, Bool kinematic) {
  if (createPart(part, density, scale, kinematic)) return *this;
  if (!Physx.scene) NoPhysicsExit();
  if (part.type == PHYS_CONVEX || part.type == PHYS_MESH) Exit(MeshReport(part, u""));
  String s(u"Can't create actor:\nActor.create(C PhysPart &part, Flt density, C Vec &scale, C Vec *anchor,Bool "
           u"kinematic);\ndensity = ");
  s += density;
  s += u"\nscale = ";
  s += Text(scale);
  s += u"\nkinematic = ";
  s += kinematic;
  Exit(s);
}

// Picks the path by the number of parts: none leaves the actor empty, one goes through
// createPart(), and several are gathered into one ActorShapes for a compound actor.
Actor &Actor::create(const PhysBody &phys, Flt density, const Vec &scale, Bool kinematic) {
  Flt body_density = phys.effectiveDensity();
  Bool ok;
  if (!phys.parts.count()) {
    del();
    ok = true;
  } else if (phys.parts.count() == 1) {
    // createPart() multiplies in the part's density as well: 2 for the actor, 3 for the body and
    // 0.5 for the part give 3.
    ok = createPart(phys.parts[0], Rule(density, kinematic) * Rule(body_density, kinematic), scale, kinematic);
    // The density above holds the material's already.
    if (ok) applyMaterial(phys.material.get(), true);
  } else {
    ActorShapes shapes;
    shapes.material = phys.material.get();
    Flt base = body_density > 0 ? body_density : 0;
    for (const PhysPart &part : phys.parts) {
      // Holds the body's and the part's density; createShapes() multiplies in the actor's. A
      // result of 0 is kept, since there it means static, or 1 when kinematic.
      Flt d = base * (part.density > 0 ? part.density : 0);
      switch (part.type) {
        case PHYS_SHAPE: {
          Shape s = part.shape;
          if (scale != Vec(1)) s *= scale;
          if (s.kind == SHAPE_BOX || s.kind == SHAPE_OBOX || s.kind == SHAPE_BALL || s.kind == SHAPE_CAPSULE) {
            shapes.analytic.add({d, s});
          } else if (s.kind == SHAPE_TUBE) {
            OBox boxes[4];
            TubeBoxes(s.tube, Vec(), boxes);
            for (const OBox &b : boxes) shapes.analytic.add({d * kTubeBoxDensity, Shape(b)});
          } else if (s.kind == SHAPE_PLANE) {
            // A plane has no volume to weigh, and its density of 0 makes the whole compound static
            // unless it is kinematic.
            shapes.analytic.add({0, s});
          }
          break;
        }
        case PHYS_CONVEX:
        case PHYS_MESH: {
          if (!part.mesh) break;
          part.mesh->createKitMesh();
          if (KitConvexMesh *m = part.type == PHYS_CONVEX ? part.mesh->convex() : nullptr) {
            shapes.convex.add({d, scale, m});
          } else if (KitTriangleMesh *t = part.type == PHYS_MESH ? part.mesh->triangles() : nullptr) {
            shapes.triangles.add({d, scale, t});
          } else {
            break;
          }
          // Taken for the list, whose destructor releases it; entry and reference are added
          // together so that the two stay balanced. Parts without a usable kit mesh leave the
          // switch before this and are left out of the actor.
          PhysMesh::addRef(part.mesh);
          shapes.meshes.add(part.mesh);
          break;
        }
        default: break;
      }
    }
    // Needed because createShapes() does not lock by itself.
    Physics.lock.enterWrite();
    ok = createShapes(shapes, density, kinematic);
    Physics.lock.leaveWrite();
  }
  if (ok) return *this;
  if (!Physx.scene) NoPhysicsExit();
  const Char *file = PhysBodies.nameOf(&phys);
  // Looks from the end, so the report describes the last mesh part.
  for (Int i = phys.parts.count() - 1; i >= 0; --i)
    if (phys.parts[i].type == PHYS_CONVEX || phys.parts[i].type == PHYS_MESH) Exit(MeshReport(phys.parts[i], file));
  String s(u"Can't create actor:\nActor.create(C PhysBody &phys, Flt density, C Vec &scale, Bool kinematic);\ndensity = ");
  s += density;
  s += u"\nscale = ";
  s += Text(scale);
  s += u"\nkinematic = ";
  s += kinematic;
  s += u"\nphys = \"";
  s += file ? file : u"";
  s += u"\"";
  Exit(s);
}

// Pose and motion ---------------------------------------------------------------------------------------

Vec Actor::pos() const { return kit() ? FromKit(actor->getGlobalPosition()) : Vec(); }
Actor &Actor::pos(const Vec &p) {
  if (KitRigidActor *a = kit()) {
    // The whole pose is read and written back so that the orientation survives; orn() does the
    // same to keep the position.
    KitTransform pose = a->getGlobalPose();
    pose.p = ToKit(p);
    a->setGlobalPose(pose);
  }
  return *this;
}
Matrix Actor::matrix() const { return kit() ? FromKit(actor->getGlobalPose()) : Matrix(1.0f); }
Actor &Actor::matrix(const Matrix &m) {
  if (KitRigidActor *a = kit()) a->setGlobalPose(ToKit(m));
  return *this;
}
Matrix3 Actor::orn() const { return kit() ? FromKit(actor->getGlobalPose().q) : Matrix3(1.0f); }
Actor &Actor::orn(const Matrix3 &o) {
  if (KitRigidActor *a = kit()) {
    KitTransform pose = a->getGlobalPose();
    pose.q = ToKit(o);
    a->setGlobalPose(pose);
  }
  return *this;
}
// Sets a target that the body moves to in the next simulation step, pushing others on its way,
// where matrix() would place it there at once. PhysX expects the body to be kinematic already.
Actor &Actor::kinematicMoveTo(const Matrix &m) {
  if (KitRigidDynamic *b = rigid()) b->setKinematicTarget(ToKit(m));
  return *this;
}
Box Actor::box() const {
  if (!kit()) return Box();
  KitBounds b = actor->getWorldBounds(1.01f);
  return Box(FromKit(b.min), FromKit(b.max));
}

Vec Actor::vel() const { return rigid() ? FromKit(body->getLinearVelocity()) : Vec(); }
Vec Actor::angVel() const { return rigid() ? FromKit(body->getAngularVelocity()) : Vec(); }
Actor &Actor::vel(const Vec &v) {
  // Velocities are left alone on a kinematic body, which is driven by its targets.
  if (KitRigidDynamic *b = rigid(); b && !kinematic()) b->setLinearVelocity(ToKit(v));
  return *this;
}
Actor &Actor::angVel(const Vec &w) {
  if (KitRigidDynamic *b = rigid(); b && !kinematic()) b->setAngularVelocity(ToKit(w));
  return *this;
}
Actor &Actor::addVel(const Vec &v) {
  // A velocity change ignores mass: adding (0, 1, 0) raises the upward speed by 1 for light and
  // heavy bodies alike.
  if (KitRigidDynamic *b = rigid(); b && !kinematic()) b->addForce(ToKit(v), KIT_VELOCITY_CHANGE);
  return *this;
}
Actor &Actor::addAngVel(const Vec &w) {
  if (KitRigidDynamic *b = rigid(); b && !kinematic()) b->addTorque(ToKit(w), KIT_VELOCITY_CHANGE);
  return *this;
}
Actor &Actor::addForce(const Vec &force) {
  // Turned into an impulse with the current step time: a force of 10 over a step of 0.02 gives
  // 0.2, which changes the speed of a mass of 2 by 0.1.
  if (KitRigidDynamic *b = rigid(); b && !kinematic()) b->addForce(ToKit(force * Physics.curStepTime), KIT_IMPULSE);
  return *this;
}
Actor &Actor::addTorque(const Vec &torque) {
  if (KitRigidDynamic *b = rigid(); b && !kinematic()) b->addTorque(ToKit(torque * Physics.curStepTime), KIT_IMPULSE);
  return *this;
}
Flt Actor::mass() const { return rigid() ? body->getMass() : 0; }
Actor &Actor::mass(Flt m) {
  if (KitRigidDynamic *b = rigid()) b->setMass(m);
  return *this;
}
Flt Actor::energy() const {
  KitRigidDynamic *b = rigid();
  if (!b) return 0;
  Vec v = FromKit(b->getLinearVelocity()), w = FromKit(b->getAngularVelocity());
  KitVec i = b->getMassSpaceInertiaTensor();
  // The spin part uses the mean of the three principal moments, so it is an estimate that does not
  // depend on the axis. Mass 2 at speed 3 with moments (1, 2, 3) and spin 1 gives 0.5 * (18 + 2) =
  // 10.
  return 0.5f * (b->getMass() * Dot(v, v) + (i.x + i.y + i.z) / 3 * Dot(w, w));
}
Actor &Actor::adamping(Flt damping) {
  if (KitRigidDynamic *b = rigid()) b->setAngularDamping(damping);
  return *this;
}
Actor &Actor::sleepEnergy(Flt energy) {
  if (KitRigidDynamic *b = rigid()) b->setSleepThreshold(energy);
  return *this;
}
Bool Actor::sleep() const { return rigid() && body->isSleeping(); }
Actor &Actor::sleep(Bool on) {
  if (KitRigidDynamic *b = rigid(); b && !kinematic()) {
    if (on) b->putToSleep();
    else b->wakeUp();
  }
  return *this;
}

// Flags ---------------------------------------------------------------------------------------------------

Bool Actor::gravity() const { return !kit() || !(actor->getActorFlags() & KIT_ACTOR_DISABLE_GRAVITY); }
Actor &Actor::gravity(Bool on) {
  // Acts just on a real change, so repeating the current setting does not wake the body. Turning
  // gravity on does wake it, because a sleeping body would otherwise stay hanging.
  if (kit() && gravity() != on) {
    actor->setActorFlag(KIT_ACTOR_DISABLE_GRAVITY, !on);
    if (on && rigid() && !kinematic()) body->wakeUp();
  }
  return *this;
}
Bool Actor::kinematic() const { return rigid() && (body->getRigidBodyFlags() & KIT_BODY_KINEMATIC); }
Actor &Actor::kinematic(Bool on) {
  if (KitRigidDynamic *b = rigid(); b && kinematic() != on) {
    b->setRigidBodyFlag(KIT_BODY_KINEMATIC, on);
    if (!on) b->wakeUp();
  }
  return *this;
}
Bool Actor::ccd() const { return rigid() && (body->getRigidBodyFlags() & KIT_BODY_ENABLE_CCD); }
Actor &Actor::ccd(Bool on) {
  if (KitRigidDynamic *b = rigid()) {
    b->setRigidBodyFlag(KIT_BODY_ENABLE_CCD, on);
    // Writes the filter data again with the same group, since word2 has to follow the new CCD
    // state.
    group(group());
  }
  return *this;
}

namespace {
// Sets or clears lock flags; a release wakes a body that is not kinematic.
void Lock(KitRigidDynamic *b, Byte flags, Bool on, Bool wake_on_release) {
  if (!b) return;
  Byte now = b->getLockFlags();
  Byte next = on ? Byte(now | flags) : Byte(now & ~flags);
  // Unchanged flags end here, so clearing a lock that was not set does not wake the body.
  if (next == now) return;
  b->setLockFlags(next);
  if (!on && wake_on_release && !(b->getRigidBodyFlags() & KIT_BODY_KINEMATIC)) b->wakeUp();
}
}  // namespace

Actor &Actor::freezePosX(Bool on) {
  Lock(rigid(), KIT_LOCK_LINEAR_X, on, true);
  return *this;
}
Actor &Actor::freezePosZ(Bool on) {
  Lock(rigid(), KIT_LOCK_LINEAR_Z, on, true);
  return *this;
}
Actor &Actor::freezeRot(Bool on) {
  // Unlike the position locks, releasing the rotation does not wake the body.
  Lock(rigid(), KIT_LOCK_ANGULAR_X | KIT_LOCK_ANGULAR_Y | KIT_LOCK_ANGULAR_Z, on, false);
  return *this;
}

Int Actor::group() const {
  KitShape *s = kit() ? FirstShape(actor) : nullptr;
  return s ? Int(s->getSimulationFilterData().word0 & 0xFF) : 0;
}
// Writes the filter data of every shape: group, ignoreId and CCD bit for contacts, and a group
// mask for queries. It has to run again whenever one of these changes, as ccd() does.
Actor &Actor::group(Int g) {
  // The cast turns negative numbers into large ones, so one test keeps g within 0 to 31, the range
  // the shift below needs.
  if (!kit() || UInt(g) >= 32) return *this;
  KitFilterData simulation, query;
  simulation.word0 = UInt(g);
  simulation.word1 = UInt(ignoreId);
  simulation.word2 = ccd() ? kCcdPairFlag : 0;
  // Queries match by mask, so group 5 is stored as 32.
  query.word0 = 1u << g;
  EachShape(actor, [&](KitShape &s) {
    s.setSimulationFilterData(simulation);
    s.setQueryFilterData(query);
  });
  return *this;
}

Bool Actor::collision() const {
  KitShape *s = kit() ? FirstShape(actor) : nullptr;
  return s && (s->getFlags() & KIT_SHAPE_SIMULATION);
}
Actor &Actor::collision(Bool on) {
  if (!kit() || !FirstShape(actor) || collision() == on) return *this;
  EachShape(actor, [&](KitShape &s) {
    // PhysX does not allow a shape to be both trigger and simulation shape, so the other flag is
    // cleared before this one is set. trigger() does the same the other way round.
    if (on) s.setFlag(KIT_SHAPE_TRIGGER, false);
    s.setFlag(KIT_SHAPE_SIMULATION, on);
  });
  // Pairs suppressed before are looked at again.
  if (on && Physx.scene && actor->getScene()) Physx.scene->resetFiltering(*actor);
  return *this;
}
Bool Actor::trigger() const {
  KitShape *s = kit() ? FirstShape(actor) : nullptr;
  return s && (s->getFlags() & KIT_SHAPE_TRIGGER);
}
Actor &Actor::trigger(Bool on) {
  EachShape(kit(), [&](KitShape &s) {
    if (on) s.setFlag(KIT_SHAPE_SIMULATION, false);
    s.setFlag(KIT_SHAPE_TRIGGER, on);
  });
  return *this;
}
Bool Actor::ray() const {
  KitShape *s = kit() ? FirstShape(actor) : nullptr;
  return s && (s->getFlags() & KIT_SHAPE_SCENE_QUERY);
}
Actor &Actor::ray(Bool on) {
  EachShape(kit(), [&](KitShape &s) { s.setFlag(KIT_SHAPE_SCENE_QUERY, on); });
  return *this;
}
Byte Actor::dominance() const { return kit() ? actor->getDominanceGroup() : 0; }
Actor &Actor::dominance(Byte g) {
  if (kit()) actor->setDominanceGroup(g);
  return *this;
}
void *Actor::user() const { return kit() ? actor->userData : nullptr; }
Actor &Actor::user(void *u) {
  if (kit()) actor->userData = u;
  return *this;
}
Game::Obj *Actor::obj() const {
  // Undoes the cast in obj(Game::Obj *). The name is an address and not text, so it must not be
  // read as a string.
  return kit() ? reinterpret_cast<Game::Obj *>(const_cast<char *>(actor->getName())) : nullptr;
}
Actor &Actor::obj(Game::Obj *o) {
  // The owner travels in the name field.
  if (kit()) actor->setName(reinterpret_cast<const char *>(o));
  return *this;
}
Bool Actor::ignored(const KitRigidActor *hit) const { return kit() && hit && Physics.ignored(actor, hit); }

// Material ------------------------------------------------------------------------------------------------

PhysMtrl *Actor::material() const {
  KitShape *s = kit() ? FirstShape(actor) : nullptr;
  KitMaterial *k = s ? s->getMaterial() : nullptr;
  // The kit material points back to its engine material through userData; without an actor, a
  // shape or that pointer the default is reported.
  return k && k->userData ? static_cast<PhysMtrl *>(k->userData) : &Physics.defaultMaterial;
}

Actor &Actor::material(PhysMtrl *m) {
  applyMaterial(m, false);
  return *this;
}

void Actor::applyMaterial(PhysMtrl *m, Bool creating) {
  if (!kit()) return;
  // The old material is read before the shapes get the new one, because its density is needed for
  // the mass below.
  PhysMtrl *target = m ? m : &Physics.defaultMaterial, *current = material();
  if (!creating && target == current) return;
  KitMaterial *k = target->kit();
  if (!k) return;
  EachShape(actor, [&](KitShape &s) { s.setMaterials(&k, 1); });
  if (KitRigidDynamic *b = rigid()) {
    b->setLinearDamping(target->damping());
    b->setAngularDamping(target->angularDamping());
    if (!creating) {
      Flt from = current->density(), to = target->density(), m0 = b->getMass();
      if (std::fabs(from - to) > kTiny && from > kTiny && to > kTiny && m0 > kTiny) {
        // Volume stays the same, so mass follows the density: 10 at density 1 becomes 20 at
        // density 2. The test above keeps tiny densities out of the division, and the floor keeps
        // the mass positive.
        Flt scaled = m0 * to / from;
        b->setMass(scaled > kTiny ? scaled : kTiny);
      }
    }
  }
}

// Shape --------------------------------------------------------------------------------------------------

Shape Actor::shape(Bool local) const {
  KitShape *s = kit() ? FirstShape(actor) : nullptr;
  if (!s) return Shape();
  const KitGeometry &g = s->getGeometry();
  Shape out;
  switch (g.type) {
    case KIT_GEOMETRY_SPHERE: out = Shape(Ball(g.radius, Vec())); break;
    case KIT_GEOMETRY_PLANE: out = Shape(Plane(Vec(), Vec(1, 0, 0))); break;
    // The reverse of Geometry(): radius 0.5 and half height 0.5 give back a full height of 2. Like
    // the plane it lies along X, and the local pose turns it into place.
    case KIT_GEOMETRY_CAPSULE: out = Shape(Capsule(g.radius, 2 * (g.radius + g.halfHeight), Vec(), Vec(1, 0, 0))); break;
    case KIT_GEOMETRY_BOX: {
      Vec h = FromKit(g.halfExtents);
      out = Shape(OBox(Box(-h, h), Matrix(1.0f)));
      break;
    }
    default: return out;
  }
  Matrix m = FromKit(s->getLocalPose());
  // The local pose applies first and the actor's pose after it.
  if (!local) m.mul(FromKit(actor->getGlobalPose()));
  return out *= m;
}

// State record ---------------------------------------------------------------------------------------------

namespace {
enum ACTOR_STATE_FLAG : UShort {
  // Starts at bit 6 because the six lock flags take up bits 0 to 5 of the same field.
  STATE_KINEMATIC = 1 << 6,
  STATE_GRAVITY = 1 << 7,
  STATE_RAY = 1 << 8,
  STATE_COLLISION = 1 << 9,
  STATE_TRIGGER = 1 << 10,
  STATE_SLEEP = 1 << 11,
  STATE_CCD = 1 << 12,
};

#pragma pack(push, 1)
// The layout in the file: 1 + 1 + 2 + 4 bytes, two vectors of 12 and a matrix of 48 make 80.
// Packing and the assertion below guard it, since records already saved depend on it.
struct StateRecord {
  Byte group;
  Byte dominance;
  UShort flags;
  UInt user;
  Vec vel, angVel;
  Matrix matrix;
};
#pragma pack(pop)
static_assert(sizeof(StateRecord) == 80);

Bool Finite(Flt v) { return std::isfinite(v); }
Bool Finite(const Vec &v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }
Bool Finite(const Matrix &m) { return Finite(m.x) && Finite(m.y) && Finite(m.z) && Finite(m.pos); }
}  // namespace

Bool Actor::save(File &f) const {
  // Zeroed, so a static actor writes zero velocities.
  StateRecord r{};
  r.group = Byte(group());
  r.dominance = dominance();
  r.matrix = matrix();
  UShort flags = gravity() ? STATE_GRAVITY : 0;
  if (KitRigidDynamic *b = rigid()) {
    flags |= b->getLockFlags() & 63;
    if (kinematic()) flags |= STATE_KINEMATIC;
    if (b->isSleeping()) flags |= STATE_SLEEP;
    if (ccd()) flags |= STATE_CCD;
    r.vel = vel();
    r.angVel = angVel();
  }
  if (ray()) flags |= STATE_RAY;
  if (collision()) flags |= STATE_COLLISION;
  if (trigger()) flags |= STATE_TRIGGER;
  r.flags = flags;
  // The field holds the low 32 bits, so a user value comes back whole if it fits in them.
  r.user = UInt(reinterpret_cast<std::uintptr_t>(user()));
  // The version, which load() compares with 0.
  f.putUInt(0);
  f.put(&r, sizeof(r));
  return f.ok;
}

// Reads a record written by save() and applies it to the existing actor; it creates none. A wrong
// version, a short read or a value that is not finite returns false before anything changes. The
// order of the setters matters, as several of them affect one another.
Bool Actor::load(File &f) {
  UInt version = 1;
  f.getUInt(version);
  if (!f.ok || version != 0) return false;
  StateRecord r;
  if (!f.get(&r, sizeof(r))) return false;
  if (!Finite(r.vel) || !Finite(r.angVel) || !Finite(r.matrix)) return false;
  // A pose the physics cannot hold (a position near the float range, moved by the body's centre
  // of mass) would come back infinite and write a record that no longer reads.
  const Matrix before = matrix();
  matrix(r.matrix);
  if (!Finite(matrix())) {
    matrix(before);
    return false;
  }
  // Comes before the velocities, which the setters ignore while the body is kinematic.
  kinematic(r.flags & STATE_KINEMATIC);
  group(r.group);
  dominance(r.dominance);
  user(reinterpret_cast<void *>(std::uintptr_t(r.user)));
  if (!kinematic()) {
    vel(r.vel);
    angVel(r.angVel);
  }
  // Goes axis by axis, so that each lock is set or cleared to match the record.
  for (Byte lock : {KIT_LOCK_LINEAR_X, KIT_LOCK_LINEAR_Y, KIT_LOCK_LINEAR_Z}) Lock(rigid(), lock, r.flags & lock, true);
  for (Byte lock : {KIT_LOCK_ANGULAR_X, KIT_LOCK_ANGULAR_Y, KIT_LOCK_ANGULAR_Z})
    Lock(rigid(), lock, r.flags & lock, false);
  gravity(r.flags & STATE_GRAVITY);
  ray(r.flags & STATE_RAY);
  collision(r.flags & STATE_COLLISION);
  // Follows collision() because each clears the other's flag when turned on: a trigger's record
  // has collision off and trigger on, and ends up that way.
  trigger(r.flags & STATE_TRIGGER);
  // Runs after the group is restored, since it writes the filter data again from the current
  // group.
  ccd(r.flags & STATE_CCD);
  // Comes last, because releasing locks, turning gravity on or leaving kinematic mode wakes the
  // body and would undo a restored sleep.
  sleep(r.flags & STATE_SLEEP);
  return f.ok;
}
}  // namespace Ko
