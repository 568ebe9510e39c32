/*
 * Moves an object between its whole, breakable, single-piece and shattered states, and saves and
 * loads them. The mode decides which actors exist: setupWhole and setupBreakable free the old ones
 * and build new ones, and breakIntoPieces swaps them for debris. The part of a game object builds
 * on this: prepare creates it from the asset, makes it whole at the owner's place and cuts the
 * owner's mesh into splitMesh. From then on shatter or fallAsOnePiece can fill the pieces, and
 * restore clears them and prepares again. While prepared, update keeps the actors on the owner.
 */
#include "game/objects/destructible.h"

#include <cmath>

#include "content/asset_ids.h"
#include "engine/core/exit.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/mesh_draw.h"
#include "engine/graphics/renderer/frustum.h"
#include "engine/io/file.h"
#include "engine/physics/phys_body.h"
#include "game/base/game_state.h"
#include "game/objects/debris.h"
#include "game/objects/game_object.h"
#include "game/objects/object_work.h"
#include "game/objects/tul_particles.h"
#include "game/base/game_log.h"

using namespace Ko;

namespace {
const Char DestructibleTag[] = u"destructibleObject";
constexpr Flt MaxPieceSpeed = 100;

Mesh *EngineMesh(const LinkedRef &ref) {
  // The cast holds only while the mesh links are served by the engine's own mesh cache; otherwise
  // the mesh counts as missing.
  return ref.is() && MeshAssetServices.meshes == &Meshes ? static_cast<Mesh *>(ref.get()) : nullptr;
}

// The stored Object of the id; a missing one (named by outside data) is logged and absent.
Object *FindAsset(const UID &id) {
  if (!id.valid()) return nullptr;
  // The acquired reference belongs to the caller, who gives it back with releaseRef once its own
  // use is over or a CacheRef holds the object.
  Object *found = Objects.acquire(id);
  if (!found) LogWarning(String(u"Object not found: ") + id.toText());
  return found;
}

Actor &MakeLive(Actor &actor) { return actor.collision(true).ray(true).kinematic(false).sleep(false); }

// The defaults describe a piece at rest at the origin in the debris group; fallAsOnePiece replaces
// only the matrix.
struct PieceState {
  Vec vel, angVel;
  Matrix matrix{1.0f};
  Int group = DebrisGroup;
};

// Pieces beyond the last state reuse that state: with one state and five pieces, all five get the
// same placement. With no states the pieces are left as they are.
void Apply(Memx<DestroyedObjectPiece> &pieces, const Memc<PieceState> &states) {
  for (Int i = 0; i < pieces.count() && states.count(); ++i) {
    const PieceState &s = states[i < states.count() ? i : states.count() - 1];
    Actor &a = pieces[i].actor;
    a.matrix(s.matrix).group(s.group);
    a.vel(s.vel).angVel(s.angVel);
  }
}
}  // namespace

// The world object ---------------------------------------------------------------------------------

OrvikDestructible::~OrvikDestructible() { freeActors(); }

void OrvikDestructible::freeActors() {
  joints.clear();
  actors.clear();
}

void OrvikDestructible::create(const Object &object) {
  scale = object.scale();
  // Only a stored object can be held by reference; for any other, such as a temporary, its first
  // stored one is taken instead.
  if (Objects.contains(&object)) objectAsset.set(const_cast<Object *>(&object));
  else objectAsset = object.firstStored();
  // Mode and piece index have to be set before setupMeshes, which chooses the mesh by them.
  mode = DESTRUCT_BREAKABLE;
  pieceIndex = -1;
  meshVariation = object.meshVariationIndex();
  setupMeshes();
  Matrix m = object.matrixFinal();
  // The scale is passed to the actors separately, so the matrix must carry only rotation and
  // position, or the size would count twice.
  m.normalize();
  switch (mode) {
    case DESTRUCT_WHOLE: setupWhole(m, DestructibleGroup); break;
    case DESTRUCT_BREAKABLE: setupBreakable(m, DestructibleGroup); break;
    default: Exit(u"Unrecognized Destructible Mode");
  }
}

// Without a stored "destruct" mesh, destructMesh keeps its value, which lets a split mesh set
// beforehand stay in use. When the asset does name a stored one, that one replaces it.
void OrvikDestructible::setupMeshes() {
  const Object *asset = objectAsset.get();
  if (const ObjParam *p = asset ? asset->findParam(u"destruct") : nullptr) {
    DestructMesh *stored = p->type == PARAM_ID ? DestructMeshes.acquire(p->asID())
                                               : DestructMeshes.acquire(p->asText()());
    if (stored) {
      assetDestructMesh.set(stored);
      // The CacheRef above now holds the mesh, so the reference taken by acquire is given back;
      // releasing it first could let the mesh go.
      DestructMeshes.releaseRef(stored);
      destructMesh = stored;
    }
  }
  mesh.clear();
  pieceMesh_ = nullptr;
  if (mode == DESTRUCT_PIECE && destructMesh && pieceIndex >= 0 && pieceIndex < pieceCount())
    pieceMesh_ = destructMesh->parts[pieceIndex].mesh;
  else if (asset && asset->mesh.is())
    mesh.set(asset->mesh.get());
}

void OrvikDestructible::setupBreakable(const Matrix &m, Int group) {
  mode = DESTRUCT_BREAKABLE;
  pieceIndex = -1;
  freeActors();
  // Without a destruct mesh no actors remain; matrix then returns the identity and canBeSaved is
  // false.
  if (!destructMesh) return;
  for (Int i = 0; i < destructMesh->parts.count(); ++i) {
    Actor &a = actors.New();
    a.create(destructMesh->parts[i].phys, 1, Vec(scale));
    a.matrix(m).obj(this).group(group);
  }
  for (Int i = 0; i < actors.count(); ++i) actors[i].sleep(true);
}

void OrvikDestructible::setupWhole(const Matrix &m, Int group) {
  mode = DESTRUCT_WHOLE;
  pieceIndex = -1;
  freeActors();
  const Object *asset = objectAsset.get();
  // The cast to PhysBody needs the engine's own body cache behind the link. An asset without a
  // body leaves the object whole but with no actor.
  if (!asset || !asset->physBody.is() || PhysBodyServices.bodies != &PhysBodies) return;
  Actor &a = actors.New();
  a.create(*static_cast<const PhysBody *>(asset->physBody.get()), 1, Vec(scale));
  a.matrix(m).obj(this).group(group);
}

void OrvikDestructible::becomeWhole() {
  if (mode != DESTRUCT_BREAKABLE) return;
  // Placement and group are read as values before setupWhole frees the actors they come from.
  setupWhole(matrix(), actors.count() ? actors[0].group() : 0);
}

void OrvikDestructible::pos(const Vec &p) {
  for (Int i = 0; i < actors.count(); ++i) actors[i].pos(p);
}
Vec OrvikDestructible::pos() { return actors.count() ? actors[0].pos() : Vec(); }
void OrvikDestructible::matrix(const Matrix &m) {
  for (Int i = 0; i < actors.count(); ++i) actors[i].matrix(m);
}
Matrix OrvikDestructible::matrix() { return actors.count() ? actors[0].matrix() : Matrix(1.0f); }

Bool OrvikDestructible::update() {
  if (mode != DESTRUCT_PIECE) return true;
  if (!destructMesh || pieceIndex >= pieceCount()) return false;
  if (actors.count()) {
    const Vec v = actors[0].vel();
    const Flt speed = v.length();
    // The direction is kept and only the length cut: at speed 250 the factor is 0.4, which gives
    // 100.
    if (speed > MaxPieceSpeed) actors[0].vel(v * (MaxPieceSpeed / speed));
  }
  return true;
}

Matrix OrvikDestructible::drawMatrix() const {
  Matrix m = actors.count() ? actors[0].matrix() : Matrix(1.0f);
  // The actor's matrix has no scale, so it is added for drawing. Without an actor the mesh is
  // drawn unscaled at the origin.
  if (actors.count()) static_cast<Matrix3 &>(m).scale(scale);
  return m;
}

Mesh *OrvikDestructible::drawnMesh() const { return pieceMesh_ ? pieceMesh_ : EngineMesh(mesh); }

UInt OrvikDestructible::drawPrepare() {
  Mesh *m = drawnMesh();
  if (!m) return 0;
  const Matrix at = drawMatrix();
  if (!ViewFrustum(m->extent, at)) return 0;
  SetVariation(meshVariation);
  m->draw(at, actors.count() ? actors[0].vel() : Vec(), actors.count() ? actors[0].angVel() : Vec());
  SetVariation(0);
  return 0;
}

void OrvikDestructible::drawShadow() {
  Mesh *m = drawnMesh();
  if (!m) return;
  const Matrix at = drawMatrix();
  if (!ViewFrustum(m->extent, at)) return;
  SetVariation(meshVariation);
  m->drawShadow(at);
  SetVariation(0);
}

void OrvikDestructible::deactivate() {
  if (mode == DESTRUCT_WHOLE) return;
  for (Int i = 0; i < actors.count(); ++i) actors[i].kinematic(true);
}

void OrvikDestructible::activate() {
  Obj::activate();
  if (mode == DESTRUCT_WHOLE) return;
  for (Int i = 0; i < actors.count(); ++i) {
    actors[i].kinematic(false);
    // Breakable pieces are created asleep, so ending kinematic alone would not set them moving.
    if (mode == DESTRUCT_BREAKABLE) actors[i].sleep(false);
  }
}

void OrvikDestructible::breakIntoPieces(Memx<DestroyedObjectPiece> &pieces) {
  // A piece count above zero also proves destructMesh is set, which the loop below relies on.
  if (mode >= DESTRUCT_PIECE || pieceCount() < 1) return;
  const Byte was = mode;
  mode = DESTRUCT_SHATTERED;
  Memc<PieceState> states;
  // With one actor per piece, each hands over its own motion and placement. Otherwise, as for a
  // whole object with one actor, a single state at rest serves all the pieces.
  if (was == DESTRUCT_BREAKABLE && actors.count() == pieceCount()) {
    for (Int i = 0; i < actors.count(); ++i) {
      PieceState &s = states.New();
      s.vel = actors[i].vel();
      s.angVel = actors[i].angVel();
      s.matrix = actors[i].matrix();
      s.group = actors[i].group();
    }
  } else {
    PieceState &s = states.New();
    s.matrix = matrix();
    s.group = actors.count() ? actors[0].group() : 0;
  }
  // The states had to be copied first, since the actors they were read from end here.
  freeActors();
  const UID type = objectAsset ? objectAsset->type : UID();
  for (Int i = 0; i < destructMesh->parts.count(); ++i) {
    const DestructMesh::Part &part = destructMesh->parts[i];
    // A part without a mesh leaves no debris.
    if (!part.mesh) continue;
    pieces.New().makeFrom(*part.mesh, part.phys, scale, meshVariation, type);
  }
  // This also replaces the debris group given by makeFrom with the former actors' group.
  Apply(pieces, states);
}

Bool OrvikDestructible::save(File &f) {
  if (!Obj::save(f)) return false;
  f.putUInt(0);
  f.put(&mode, 1);
  f.put(&pieceIndex, 4);
  f.put(&scale, 4);
  f.putUID(objectAsset ? objectAsset.id() : UID());
  if (mode == DESTRUCT_WHOLE || mode == DESTRUCT_BREAKABLE) {
    const Matrix m = matrix();
    // The matrix is four vectors of 12 bytes. loadRecord reads the fields in this same order, so
    // both have to change together.
    f.put(&m, 48);
    const Byte group = Byte(actors.count() ? actors[0].group() : 0);
    f.put(&group, 1);
  } else if (mode == DESTRUCT_PIECE) {
    f.putUInt(0);  // joints are never made for a lone piece
    if (actors.count()) actors[0].save(f);
  }
  const Mesh *m = drawnMesh();
  // The variation is stored by its id, not its index, and loading looks it up again in the mesh.
  const UInt variation = m ? m->variationID(meshVariation) : 0;
  f.put(&variation, 4);
  return f.ok;
}

Bool OrvikDestructible::load(File &f) {
  if (loadRecord(f)) return true;
  LogWarning(String(u"Loading failed at data: ") + DestructibleTag);
  return false;
}

Bool OrvikDestructible::loadRecord(File &f) {
  if (!Obj::load(f)) return false;
  // Starting from 1, a value the check rejects, keeps a failed read from passing as version 0. The
  // joint count below does the same.
  UInt version = 1;
  f.getUInt(version);
  Byte stored_mode = 0;
  Int piece = -1;
  Flt stored_scale = 0;
  if (!f.ok || version != 0 || !f.get(&stored_mode, 1) || !f.get(&piece, 4) || !f.get(&stored_scale, 4)) return false;
  const UID asset = f.getUID();
  // Actors are made at the scale: a damaged one must not reach the physics.
  if (!f.ok || !std::isfinite(stored_scale) || !(stored_scale > 0) || stored_scale > 1e3f) return false;
  // The header has passed its checks; the mode, scale, asset and actors are replaced only from
  // here on. A later failure returns with them already changed.
  freeActors();
  mode = stored_mode;
  pieceIndex = piece;
  scale = stored_scale;
  objectAsset.clear();
  if (Object *found = FindAsset(asset)) {
    objectAsset.set(found);
    Objects.releaseRef(found);
  }
  if (mode == DESTRUCT_WHOLE || mode == DESTRUCT_BREAKABLE) {
    Matrix m;
    Byte group = 0;
    if (!f.get(&m, 48) || !f.get(&group, 1)) return false;
    // The sum is finite only if all twelve numbers are, so a NaN or infinity never reaches the
    // actors.
    if (!std::isfinite(m.x.x + m.x.y + m.x.z + m.y.x + m.y.y + m.y.z + m.z.x + m.z.y + m.z.z + m.pos.x + m.pos.y + m.pos.z))
      return false;
    // The meshes come first because setupBreakable makes its actors from the destruct mesh found
    // here.
    setupMeshes();
    // The mask keeps the group within 0 to 31; a stored 42 becomes 10.
    if (mode == DESTRUCT_WHOLE) setupWhole(m, group & 31);
    else setupBreakable(m, group & 31);
  } else if (mode == DESTRUCT_PIECE) {
    UInt joint_count = 1;
    f.getUInt(joint_count);
    if (!f.ok || joint_count != 0) return false;
    setupMeshes();
    if (!destructMesh || pieceIndex < 0 || pieceIndex >= pieceCount()) {
      // The actor's record is still read, into a throwaway actor, before the failure is reported.
      Actor discarded;
      discarded.load(f);
      return false;
    }
    Actor &a = actors.New();
    a.create(destructMesh->parts[pieceIndex].phys, 1, Vec(scale));
    if (!a.load(f)) return false;
    a.obj(this);
  } else {
    return false;
  }
  UInt variation = 0;
  if (!f.get(&variation, 4)) return false;
  const Mesh *m = drawnMesh();
  // A variation the mesh does not know falls back to index 0.
  meshVariation = m ? Max(0, m->variationFind(variation)) : 0;
  return f.ok;
}

// The part of a game object -------------------------------------------------------------------------

DestructibleObj::DestructibleObj() = default;
// Defined here, where the debris class is complete; the header only declares it, and clearing
// pieces needs its destructor.
DestructibleObj::~DestructibleObj() { pieces.clear(); }

void DestructibleObj::prepare(GameObject &of) {
  destructMesh = &splitMesh;
  owner = &of;
  Object *asset = FindAsset(objectId);
  if (!asset) {
    // Actors and split mesh stay as they were; the cleared flag stops update from moving the
    // actors with the owner.
    prepared = 0;
    return;
  }
  createFromAsset(*asset, of);
  Objects.releaseRef(asset);
  // This comes after createFromAsset, whose setupMeshes may have pointed destructMesh at the
  // asset's own mesh.
  useOwnSplitMesh();
  buildSplitMesh();
  Actor &own = of.actor;
  MakeLive(own);
  // MakeLive ends the kinematic state, so it is set again: the owner stays where it is placed
  // instead of falling.
  own.kinematic(true);
  if (of.obstacle) {
    MakeLive(own);
    own.kinematic(true);
    for (Int i = 0; i < actors.count(); ++i) MakeLive(actors[i]);
  } else {
    // An owner that is no obstacle can still be hit by rays, but nothing collides with it.
    for (Int i = 0; i < actors.count(); ++i) MakeLive(actors[i]).collision(false);
    own.collision(false);
  }
  own.ray(true);
}

void DestructibleObj::createFromAsset(const Object &object, GameObject &of) {
  create(object);
  owner = &of;
  // create leaves a breakable object under the asset's own matrix, so it is made whole first and
  // then moved to where the owner stands.
  becomeWhole();
  mode = DESTRUCT_WHOLE;
  pos(of.pos());
  matrix(of.matrix());
  prepared = 1;
}

void DestructibleObj::useOwnSplitMesh() {
  destructMesh = &splitMesh;
  setupMeshes();
}

void DestructibleObj::buildSplitMesh() {
  // Emptied first, so an owner without a drawn mesh ends with no parts, and shatter and
  // fallAsOnePiece then do nothing. The owner's actor must already exist, as its mass sets the
  // count.
  splitMesh.del();
  if (!owner) return;
  Mesh *source = DrawnMesh(*owner);
  if (!source) return;
  const Flt mass = owner->actor.mass();
  // Kind 0 counts as 1. With a mass of 3.7 that gives 1 + 3 = 4, so 3 rounds and 4 pieces; counts
  // of 1 and 2 both take one round.
  const Int count = (owner->destructionKind == 0 ? 1 : owner->destructionKind) + Int(std::floor(mass));
  CacheRef<Material> interior(AssetIds::Material::object_destructInterior);
  // The engine's rounds each add one piece to the first cut's two.
  const Int rounds = count > 2 ? count - 1 : 1;
  if (owner->inGroup(u"lights") && mass > 1) splitMesh.create(*source, rounds, interior, 1, 1, true, true);
  else splitMesh.create(*source, rounds, interior, 1, 64, true, false);
}

void DestructibleObj::shatter() {
  // setupMeshes may have chosen the asset's destruct mesh; the pieces have to come from the cut of
  // the owner's mesh.
  destructMesh = &splitMesh;
  if (mode < DESTRUCT_PIECE) breakIntoPieces(pieces);
}

void DestructibleObj::fallAsOnePiece(const Vec &pushPoint) {
  // Old pieces go even when the checks below end the call.
  pieces.clear();
  destructMesh = &splitMesh;
  if (mode >= DESTRUCT_PIECE || splitMesh.parts.count() < 1 || !owner) return;
  mode = DESTRUCT_SHATTERED;
  Memc<PieceState> states;
  states.New().matrix = owner->actor.matrix();
  freeActors();
  pieces.New().makeFromOwner(*owner);
  // Has to come before start: it sets the velocities to zero, and start needs the piece in place
  // to work out the push direction.
  Apply(pieces, states);
  for (Int i = 0; i < pieces.count(); ++i) pieces[i].start(*this, pushPoint);
}

Int DestructibleObj::pieceNear(const Vec &point, Flt distance) const {
  // Runs from the newest piece back and takes the first one within reach, which need not be the
  // closest. Callers must check for 100 before using the result as an index.
  for (Int i = pieces.count() - 1; i >= 0; --i) {
    const DestroyedObjectPiece &p = pieces[i];
    const Vec centre = (p.pieceMesh ? p.pieceMesh->extent.pos : Vec()) + p.actor.pos();
    if (Dist(centre, point) < distance) return i;
  }
  return 100;
}

void DestructibleObj::restore(GameObject &of) {
  const Vec at = of.pos() + Vec(0, 0.3f, 0);
  TulParticles &repair = effectList.New();
  CacheRef<Object> asset(AssetIds::Object::effect_repair);
  repair.createAtPos(*asset, at);
  Box box;
  if (MeshBox(of, box)) repair.setEmitterBox(box, of.matrix(), at);
  of.fixedInPlace = 0;
  // The repair effect and the path rebuild happen in any mode, but only a shattered part is built
  // anew. The mode is set first, so it is whole even if prepare finds no asset.
  if (mode == DESTRUCT_SHATTERED) {
    owner = &of;
    pieces.clear();
    mode = DESTRUCT_WHOLE;
    prepare(of);
  }
  pathRebuildPending = 1;
}

Bool DestructibleObj::update() {
  for (Int i = 0; i < pieces.count(); ++i) pieces[i].update();
  if (prepared && owner) {
    const Matrix m = owner->matrix();
    // The actors have no movement of their own here; each update puts them back on the owner.
    for (Int i = 0; i < actors.count(); ++i) actors[i].matrix(m);
  }
  return true;
}

// Being const, this hides the base class's save instead of overriding it, and no actors or pieces
// are written. Loading rebuilds the actors from the object id.
Bool DestructibleObj::save(File &f) const {
  Int version = 1;
  f.put(&version, 4);
  f.putStr(text);
  f.put(&prepared, 1);
  f.put(&mode, 1);
  f.put(&objectId, 16);
  f.putStr(DestructibleTag);
  return f.ok;
}

Bool DestructibleObj::load(File &f, GameObject &of) {
  owner = &of;
  Int version = 0;
  f.get(&version, 4);
  if (f.ok && version == 1) {
    String t;
    Byte p = 0, m = 0;
    UID id;
    f.getStr(t);
    // The fields are taken over only once all of them could be read.
    if (f.get(&p, 1) && f.get(&m, 1) && f.get(&id, 16)) {
      text = t;
      prepared = p;
      mode = m;
      objectId = id;
    }
  }
  // A shattered part keeps its mode and stays without pieces and actors until restore prepares it.
  if (f.ok && prepared && mode != DESTRUCT_SHATTERED) prepare(of);
  if (!f.ok || !f.getStrEqual(DestructibleTag)) {
    LogWarning(String(u"Loading failed at data: ") + DestructibleTag);
    return false;
  }
  return true;
}
