/*
 * Answers what touches a shape by filtering the overlap reports of the physics scene. Each query
 * sets the filters of a callback, passes it to Physics.cuts with a shape and a mask, and reads the
 * result back from the callback. The first-match callbacks return false once satisfied, while the
 * collecting ones return true throughout. The GameObject queries take their shape from ownBox and
 * give null or 0 when it fails.
 */
#include "game/objects/overlap.h"

#include "engine/math/solids.h"
#include "game/characters/character.h"
#include "game/objects/game_object.h"

using namespace Ko;

Bool DetectCuts::hit(ActorInfo &info) {
  // Written before the test, so it can hold the ignored object after a search without a match.
  // Callers must look at found first.
  hitObj = info.obj;
  if (hitObj && hitObj != ignored) {
    found = 1;
    return false;
  }
  return true;
}

Bool DetectObjectCuts::hit(ActorInfo &info) {
  // The cast gives null for owners that are not game objects, and the search goes on past them.
  GameObject *object = dynamic_cast<GameObject *>(info.obj);
  hitObj = object;
  if (!object || object == ignored) return true;
  if (group.is() && !object->inGroup(group)) return true;
  if (skipRugs && object->inGroup(u"rugs")) return true;
  // The test of ignored matters: without it, a query that ignores nothing would pass over each
  // object whose table is null.
  if (ignored && object->table == ignored) return true;
  found = 1;
  return false;
}

Bool DetectAllObjectCuts::hit(ActorInfo &info) {
  if (GameObject *object = dynamic_cast<GameObject *>(info.obj)) objects.add(object);
  return true;
}

Bool DetectCharactersCuts::hit(ActorInfo &info) {
  Character *character = dynamic_cast<Character *>(info.obj);
  if (character && character != excluded) characters.add(character);
  return true;
}

Memc<Character *> findCharactersInSphere(const Vec &centre, const Character *excluded, Flt radius) {
  DetectCharactersCuts cuts;
  cuts.excluded = excluded;
  Physics.cuts(Ball(radius, centre), cuts, MaskCharacters);
  // The list is handed over as an rvalue, since the callback ends with this function.
  return static_cast<Memc<Character *> &&>(cuts.characters);
}

Memc<GameObject *> findObjectsInSphere(const Vec &centre, Flt radius) {
  DetectAllObjectCuts cuts;
  Physics.cuts(Ball(radius, centre), cuts, MaskAll);
  return static_cast<Memc<GameObject *> &&>(cuts.objects);
}

Game::Obj *findCutAtPoint(const Vec &centre, Flt radius, UInt mask) {
  DetectCuts cuts;
  Physics.cuts(Ball(radius, centre), cuts, mask);
  return cuts.found ? cuts.hitObj : nullptr;
}

GameObject *findObjectInBox(const Vec &centre, Flt half, const String &group, Bool narrow) {
  DetectObjectCuts cuts;
  cuts.group = group;
  // The identity matrix keeps the cube aligned to the axes: centre 5 and half 0.5 span 4.5 to 5.5.
  Physics.cuts(OBox(Box(centre - Vec(half), centre + Vec(half)), Matrix(1.0f)), cuts, narrow ? MaskNarrow : MaskAll);
  return cuts.found ? cuts.hitObj : nullptr;
}

GameObject *findObjectInSphere(const Vec &centre, const GameObject *ignored, const String &group, Flt radius) {
  DetectObjectCuts cuts;
  cuts.group = group;
  cuts.ignored = ignored;
  Physics.cuts(Ball(radius, centre), cuts, MaskAll);
  return cuts.found ? cuts.hitObj : nullptr;
}

// The object's own body ------------------------------------------------------------------------

Bool GameObject::ownBox(OBox &out) const {
  if (!physBody.is() || !PhysBodyServices.box || !actor.is()) return false;
  Box local;
  // Measured under an identity matrix, so the box stays in local space; the scale goes into the
  // box and the actor's pose into out.matrix.
  if (!PhysBodyServices.box(*static_cast<const PhysBody *>(physBody.get()), Matrix(1.0f), local)) return false;
  Flt s = scale > 0 ? scale : 1;
  out.box = Box(local.min * s, local.max * s);
  out.matrix = actor.matrix();
  return true;
}

Game::Obj *GameObject::findOverlap(UInt mask) {
  OBox box;
  if (!ownBox(box)) return nullptr;
  DetectCuts cuts;
  // Otherwise the object's own actor could be the answer.
  cuts.ignored = this;
  Physics.cuts(box, cuts, mask);
  return cuts.found ? cuts.hitObj : nullptr;
}

Flt GameObject::halfDepth() const {
  OBox box;
  if (!ownBox(box)) return 0;
  // The box is scaled already and the actor's pose is a rotation.
  const Vec size = box.box.size();
  // Half of the shorter horizontal side: a size of 2 by 1 by 0.6 gives 0.3, whatever the height.
  return Min(size.x, size.z) / 2;
}

GameObject *GameObject::findOverlappingInGroup(const String &group) {
  OBox box;
  if (!ownBox(box)) return nullptr;
  DetectObjectCuts cuts;
  cuts.group = group;
  cuts.ignored = this;
  Physics.cuts(box, cuts, MaskAll);
  return cuts.found ? cuts.hitObj : nullptr;
}
