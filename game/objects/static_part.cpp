/*
 * A building part's mesh, physics actor and draw matrix are kept in step with its object asset and
 * its placement. Creating, changing the asset and loading all go through refresh, which takes mesh
 * and body from the asset and builds the actor from the current scale and placement, so these must
 * be set before it. Drawing and the view test use the scaled matrix, which has to be renewed
 * whenever placement or scale changes. The derived kinds write their own version and fields after
 * the base record and read them back in that order.
 */
#include "game/objects/static_part.h"

#include <cmath>

#include "content/asset_ids.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/mesh_draw.h"
#include "engine/graphics/renderer/frustum.h"
#include "engine/io/file.h"
#include "engine/physics/phys_body.h"
#include "game/base/data_path.h"
#include "game/base/game_clock.h"
#include "game/base/mode.h"
#include "game/base/part_assets.h"
#include "game/objects/object_hooks.h"
#include "game/base/game_log.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

Mesh *MeshOf(const LinkedRef &ref) {
  // The reference is untyped, so the cast holds only while the services point to the Meshes cache.
  // Otherwise callers get null and draw nothing.
  return ref.is() && MeshAssetServices.meshes == &Meshes ? static_cast<Mesh *>(ref.get()) : nullptr;
}

Static::~Static() {
  // The actor goes before the body it was built from is let go.
  actor.del();
  mesh.clear();
  physBody.clear();
  objectAsset.clear();
}

void Static::create(const Object &object) {
  objectAsset = object.firstStored();
  // The scale is read before normalize removes it from the axes: axes of length 2 give scale 2 and
  // a placement with unit axes, and setScaled puts the 2 back for drawing.
  scale = object.scale3();
  placement = object.matrixFinal();
  placement.normalize();
  setScaled();
  variation = object.meshVariationIndex();
  refresh();
}

void Static::refresh() {
  const Object *asset = objectAsset.get();
  void *m = asset ? asset->mesh.get() : nullptr;
  void *b = asset ? asset->physBody.get() : nullptr;
  if (mesh.get() != m) mesh.set(m);
  if (physBody.get() != b) physBody.set(b);
  if (physBody.is() && PhysBodyServices.bodies == &PhysBodies) {
    // Built anew on each call, even with an unchanged body, so a group or flag set on the old
    // actor has to be set again afterwards.
    actor.create(*static_cast<const PhysBody *>(physBody.get()), 0, scale, false);
    actor.matrix(placement).obj(this).group(31);
  } else {
    actor.del();
  }
}

void Static::pos(const Vec &p) {
  actor.pos(p);
  placement.pos = p;
  // Scaling leaves the translation alone, so copying the position is enough here.
  scaled.pos = p;
}

// Expects a matrix without scale; one with scale in its axes would be drawn with it applied twice.
void Static::matrix(const Matrix &m) {
  actor.matrix(m);
  placement = m;
  setScaled();
}

// Scale, placement and variation stay as they were; only the asset, its mesh and the actor change.
void Static::setObject(const Object &object) {
  objectAsset = object.firstStored();
  refresh();
}

Vec Static::move(const Vec &offset) {
  pos(pos() + offset);
  return pos();
}

Bool Static::inView() const {
  const Mesh *m = MeshOf(mesh);
  return m && ViewFrustum(m->extent, scaled);
}

Bool Static::onShownStorey() const { return level <= tavernState.viewedStorey; }

UInt Static::drawPrepare() {
  Mesh *m = MeshOf(mesh);
  if (!m || !onShownStorey() || hidden || !inView()) return 0;
  SetVariation(variation);
  if (highlightOnce) {
    // The flag is cleared only when the part is really drawn, so a highlight asked for out of view
    // waits until the part is seen.
    SetHighlight(PartHighlightColour);
    highlightOnce = 0;
  }
  m->draw(scaled);
  // Highlight and variation are shared drawing state; left set, they would colour the next mesh
  // drawn.
  SetHighlight(0);
  SetVariation(0);
  return 0;
}

void Static::drawShadow() {
  Mesh *m = MeshOf(mesh);
  if (!m || !inView()) return;
  SetVariation(variation);
  m->drawShadow(scaled);
  SetVariation(0);
}

void Static::drawBlend() {
  Mesh *m = MeshOf(mesh);
  if (!m || !onShownStorey() || !inView()) return;
  static const Vec4 Translucent(1, 1, 1, 0.3f);
  m->drawBlend(MatrixM(scaled), Vec(), Vec(), &Translucent);
}

Bool Static::save(File &f) {
  if (!Obj::save(f)) return false;
  Int version = 0;
  f.put(&version, 4);
  f.put(&level, 4);
  f.put(&savedValue, 4);
  f.put(&hidden, 1);
  PutAssetName(f, objectAsset);
  f.put(&scale, 12);
  f.put(&placement, 48);
  const Mesh *m = MeshOf(mesh);
  // The mesh's id for the variation is stored, not the index, and load looks the index up again in
  // the mesh it finds.
  UInt variation_id = m ? m->variationID(variation) : 0;
  f.put(&variation_id, 4);
  // Tells load whether an actor record follows, since a part may have none.
  Byte has_actor = actor.is() ? 1 : 0;
  f.put(&has_actor, 1);
  if (has_actor) actor.save(f);
  return f.ok;
}

Bool Static::load(File &f) {
  if (!Obj::load(f)) return false;
  return readFields(f, true);
}

Bool Static::loadOld(File &f) {
  if (!Obj::load(f)) return false;
  return readFields(f, false);
}

Bool Static::readFields(File &f, Bool current) {
  if (current) {
    Int version = 0;
    f.get(&version, 4);
  }
  Int stored_level = 0;
  Flt stored_value = 0;
  Byte stored_hidden = 0;
  f.get(&stored_level, 4);
  f.get(&stored_value, 4);
  if (current) f.get(&stored_hidden, 1);
  String asset_name = f.getNameCompact();
  Vec stored_scale;
  Matrix stored_matrix;
  UInt variation_id = 0;
  Byte has_actor = 0;
  f.get(&stored_scale, 12);
  f.get(&stored_matrix, 48);
  f.get(&variation_id, 4);
  f.get(&has_actor, 1);
  // Nothing of the part has changed up to here, apart from what Obj::load read.
  if (!f.ok) return false;

  level = stored_level;
  savedValue = stored_value;
  hidden = stored_hidden;
  Bool ok = true;
  // A refused placement keeps the part's present one and makes the result false, but loading goes
  // on so that the actor record is still consumed.
  if (PlacementUsable(stored_scale, stored_matrix)) {
    scale = stored_scale;
    placement = stored_matrix;
  } else {
    LogWarning(String(u"Building part placement refused: ") + asset_name);
    ok = false;
  }
  setScaled();
  if (!AcquireStoredObject(asset_name, objectAsset)) ok = false;
  refresh();
  const Mesh *m = MeshOf(mesh);
  // Comes after refresh because the id can only be looked up in the mesh just set; without a mesh
  // the variation is 0.
  variation = m ? m->variationFind(variation_id) : 0;
  // The record is read even without an actor to take it, so that what follows stays in step.
  // A part never moves: its actor keeps the record's state but stands where the part does.
  if (has_actor && !actor.load(f)) ok = false;
  actor.matrix(placement).obj(this);
  return ok && f.ok;
}

// Ceilings ------------------------------------------------------------------------------------

UInt Ceiling::drawPrepare() {
  Int mode = currentModeId();
  if ((mode == ModeId::Darts || mode == ModeId::Possession) && !hidden) Static::drawPrepare();
  return 0;
}

void Ceiling::drawShadow() {
  if (gameClock.fixedSun) return;
  Static::drawShadow();
}

Bool Ceiling::save(File &f) {
  Static::save(f);
  Int version = 1;
  f.put(&version, 4);
  f.put(&flag, 1);
  return f.ok;
}

Bool Ceiling::load(File &f) {
  // The ceiling's own fields are read even when the base reports failure, so the next record
  // starts at the right place. The first result is kept for the return.
  Bool ok = Static::load(f);
  Int version = 0;
  f.get(&version, 4);
  if (f.ok && version == 1) {
    f.get(&flag, 1);
    // A loaded ceiling is only drawn: nothing collides with it or finds it.
    actor.collision(false).ray(false).kinematic(true).sleep(true);
  }
  return ok && f.ok;
}

// Pillars -------------------------------------------------------------------------------------

void Pilar::create(const Object &object) {
  Static::create(object);
  // Must follow Static::create, whose refresh puts the actor in group 31.
  actor.group(4);
}

void Pilar::usePillarMesh() {
  CacheRef<Object> pillar(AssetIds::Object::building_pillar);
  // Replaces only the mesh; body and actor remain those of the stored asset.
  mesh.set(pillar->mesh.get());
  actor.group(4);
}

Bool Pilar::save(File &f) {
  Static::save(f);
  Int version = 0;
  f.put(&version, 4);
  return f.ok;
}

Bool Pilar::load(File &f) {
  Bool ok = Static::load(f);
  Int version = 0;
  f.get(&version, 4);
  // Runs after the base load, which sets the stored asset's mesh and group and would undo both if
  // it came later.
  usePillarMesh();
  return ok && f.ok;
}

Bool Pilar::loadOld(File &f) {
  Bool ok = Static::loadOld(f);
  usePillarMesh();
  return ok;
}

// Special items -------------------------------------------------------------------------------

Bool SpecialItem::update() {
  // Counts down in game hours and may pass below zero: at 0.01 hours a frame, the initial 4 last
  // 400 frames. The result stays true even then.
  timeLeft -= gameClock.frameHours;
  return true;
}
