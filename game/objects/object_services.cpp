/*
 * Keeps a placed object's state in step with the world: its users, switch and sound, linked
 * chairs, room, traits, supply and physics. setKey copies a catalogue entry's traits onto the
 * object and turns them into the factors it works with. onRemoved cuts the object's ties, ending
 * its tasks before it lets go of the chairs.
 */
#include "engine/math/random.h"
#include "engine/math/shape.h"
#include "game/ai/task.h"
#include "game/ai/task_manager.h"
#include "game/content/scenario.h"
#include "game/base/lang_texts.h"
#include "game/base/cell_key.h"
#include "game/objects/floor_tile.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/objects/object_hooks.h"

using namespace Ko;

void GameObject::removeUser(const Character &character) {
  // The address and the stored id must both match, so an entry with another id stays. Going from
  // the end keeps the lower indexes valid after a removal.
  for (Int i = users.count() - 1; i >= 0; --i)
    if (users[i].pointer() == &character && users[i].storedId() == character.id()) users.remove(i, true);
}

Int GameObject::seatedUsers() const {
  Int n = 0;
  for (Int i = 0; i < seats.count(); ++i) n += seats[i].user.valid();
  return n;
}

void GameObject::switchOff() {
  switchedOn = 0;
  sound.stop();
}

void GameObject::switchOn() {
  switchedOn = 1;
  sound.play();
}

// A null chair unlinks them all. A chair already tied to another table leaves this list but keeps
// that table.
void GameObject::unlinkChairs(GameObject *chair) {
  for (Int i = linkedChairs.count() - 1; i >= 0; --i) {
    GameObject *linked = linkedChairs[i];
    if (chair && linked != chair) continue;
    if (linked && linked->table == this) {
      linked->table = nullptr;
      for (Int k = 0; k < linked->seats.count(); ++k) linked->seats[k].linkToTable();
    }
    linkedChairs.remove(i, true);
  }
}

Int GameObject::updateRoomId() {
  const FloorTile *tile = FloorTiles.find(CellKey::fromPosition(actor.pos()));
  room = tile ? tile->room : -1;
  return room;
}

String GameObject::displayName() const { return langTexts.get(String(u"object.") + key, false); }

void GameObject::setKey(const String &new_key) {
  if (const ObjectBase *entry = scenario.findFurniture(new_key)) {
    for (Int i = 0; i < entry->objectTraits.count(); ++i)
      *traits.getOrCreate(entry->objectTraits.key(i)) = entry->objectTraits[i];
    socialGroup = entry->style;
  }
  key = new_key;
  // A factor whose trait is absent keeps its value. Level 2 gives condition 140 and comfort 0.6,
  // level -2 gives 60 and 1.4.
  for (Int i = 0; i < traits.count(); ++i) {
    const ObjectTrait &t = traits[i];
    const Flt level = Flt(t.level);
    switch (t.kind) {
      case 1: cleaningFactor = 1 + 0.2f * level; break;
      case 2: maxCondition = condition = 100 + 20 * level; break;
      case 3: speedFactor = 1 + 0.2f * level; break;
      case 6: fancyBonus = 5 * level; break;
      case 7: comfortFactor = 1 - 0.2f * level; break;
      case 8: fuelDays = 1 + 0.2f * level; break;
      default: break;
    }
  }
}

void GameObject::consumeSupply(Int n) {
  Storage *supply = storages.find(STORAGE_SUPPLY);
  if (!supply || !supply->items.count()) return;
  Item &first = supply->items[0];
  // An amount of at least the first item's value removes that item, so it never stays behind at
  // zero.
  if (n < first.value) first.value -= n;
  else supply->items.remove(0, true);
}

void GameObject::onRemoved() {
  ObjectGroups::removeObject(*this);
  interruptActionsOn(*this);
  // The finished tasks leave the task manager, so the object keeps no pointer to them.
  for (Int i = 0; i < tasks.count(); ++i)
    if (tasks[i]) tasks[i]->finished = 1;
  // Must follow the loop above, which reaches the tasks through this list.
  tasks.clear();
  taskManager.removeFinished();
  // Every chair lets go of the table too, not only the table's list.
  const Vec at = actor.pos();
  if (FloorTiles.find(CellKey(CellKey::cellCoordinate(at.x), floor * 2, CellKey::cellCoordinate(at.z))))
    unlinkChairs(nullptr);
  interruptWorkerActions();
}

void GameObject::freezeActor() { actor.collision(false).ray(false).kinematic(true).sleep(true); }

void GameObject::throwActor() {
  actor.collision(true).ray(true).kinematic(false).sleep(false);
  Vec direction = Random.pointInBall(Ball(1, Vec()), true);
  const Flt length = direction.length();
  // A zero vector is left as it is, since dividing by its length would fail.
  if (length > 0) direction /= length;
  actor.vel(direction * Random.randomFloat(30, 50));
}
