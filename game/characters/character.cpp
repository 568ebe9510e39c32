/*
 * Changes a character's statuses, moods, items, seat and used object, and starts the behaviour
 * that follows from them. Behaviour begins in one of two ways: a state switch through ai.state,
 * with defaultState as the state to return to, or an action found by key, which is pushed, set up
 * and then started. Guests and workers share this code and are told apart with asWorker and
 * asGuest. A carried thing is only a reference to an item, so it is cleared before that item can
 * be removed. After a load many links are bare ids until linkReferences finds their objects.
 */
#include "game/characters/character.h"

#include "content/asset_ids.h"
#include "engine/math/random.h"
#include "engine/sound/sound_record.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/delayed_actions.h"
#include "game/ai/fighting_module.h"
#include "game/ai/task_manager.h"
#include "game/characters/guest.h"
#include "game/characters/inventory.h"
#include "game/characters/portal.h"
#include "game/characters/resident.h"
#include "game/characters/worker_hooks.h"
#include "game/content/scenario.h"
#include "game/base/game_lookups.h"
#include "game/base/game_hooks.h"
#include "game/base/notifications.h"
#include "game/base/mode.h"
#include "game/base/settings.h"
#include "game/characters/world_shows.h"
#include "game/objects/door.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/base/path_manager.h"
#include "game/objects/slots.h"
#include "game/script/script_records.h"
#include "game/script/scripted_event.h"
#include "game/tavern/prepared_dishes.h"
#include "game/tavern/resources_pack.h"
#include "game/tavern/room.h"
#include "game/tavern/storage.h"
#include "game/tavern/tavern_records.h"
#include "game/tavern/tavern_state.h"
#include "game/base/sound_bank.h"

using namespace Ko;

void CharacterLog::operator()(const String &line) {
  // With the limit at 200, the 201st line pushes out the oldest. A negative limit counts as 0 and
  // keeps nothing.
  lines.add(line);
  while (lines.count() > Max(limit, 0)) lines.remove(0, true);
}

Int Character::alive = 0;

Character::Character() {
  ++alive;
  ai.bindOwner(this);
  chat.owner = this;
  randomFactor = Random.unitFloat();
  // The random start keeps characters created together from making their idle sounds at the same
  // moment.
  idleSoundTimer = Flt(Random(5, 25));
}

Character::~Character() { --alive; }

void Character::create(const Object &object) {
  ChrBase::create(object);
  ai.bindOwner(this);
  setupActivityStrip();
  chat.owner = this;
}

void Character::setupActivityStrip() {
  activityStrip.image = AssetIds::Image::character_activity;
  activityStrip.frames = 11;
  activityStrip.speed = 40;
  activityStrip.pingPong = 1;
  activityStrip.startOffset = Random.unitFloat();
  activityStrip.shown = 0;
}

Bool Character::isCarrying() const {
  const Item *item = carried.get();
  return item && item->kind != ITEM_TOOL;
}

void Character::playVoice() {
  static const UID steps[] = {AssetIds::Sound::character_step1, AssetIds::Sound::character_step2,
                              AssetIds::Sound::character_step3};
  SoundPlay(steps[Random(3u)], skeleton.root.matrix.pos, 1, 1, 0, 1);
}

void Character::onRoomChanged(Int) {
  // room already holds the new room here, and the previous one is ignored. Outside any room
  // nothing gets dirty and no guest is told.
  Room *entered = Rooms.find(room);
  if (!entered) return;
  entered->addDirt(0.5f);
  if (Guest *guest = asGuest(this)) guest->enteredRoom(room);
}

void Character::setDefaultState(const String &key) {
  defaultState = key;
  log(String(u"Default State Changed: ") + key);
}

// Drunkenness, statuses, work -----------------------------------------------------------------------

void Character::setDrunkenness(Flt level) {
  drunkLevel = level;
  // Level 3 gives 0.06 * 1 = 0.06 for passing out and 0.03 * 4 = 0.12 for vomiting; level 4 gives
  // 0.24 and 0.27. Below level 2 both are 0. The vomit roll comes only after the first one missed,
  // so at level 3 it happens in about 0.94 * 0.12 = 0.113 of the calls.
  const Flt pass_out = level >= 3 ? 0.06f * Sqr(level - 2) : 0.0f;
  Flt vomit = level >= 2 ? 0.03f * Sqr(level - 1) : 0.0f;
  if (const Worker *worker = asWorker(this)) {
    auto has = [worker](const Char *trait) { return worker->hasTrait(String(trait)); };
    // Holding both traits still halves only once, and "sickly" on top of either brings the chance
    // back to where it was.
    if (has(u"drunkard") || has(u"tough")) vomit *= 0.5f;
    if (has(u"sickly")) vomit *= 2;
  }
  const Char *key = nullptr;
  if (Random.unitFloat() < pass_out) key = u"passOut";
  else if (Random.unitFloat() < vomit) key = u"Vomit";
  if (!key) return;
  const ActionBase *action = findAction(String(key));
  const Flt delay = Flt(Random(3, 6));
  if (action) delayedActionController.add(*action, *this, delay, 1, nullptr, String());
}

void Character::addStatus(const CharacterStatus &status) {
  if (const Sickness *sickness = dynamic_cast<const Sickness *>(&status)) {
    for (Int i = 0; i < sicknesses.count(); ++i)
      if (Equal(sicknesses[i].key, sickness->key)) return;
    addNotification(name() + u" is affected by " + sickness->text, NotificationKind::Sickness);
    // The character's own copy is started, not the argument, so the effects it collects stay with
    // the entry that cureSickness later wears off.
    Sickness &copy = sicknesses.New();
    copy = *sickness;
    copy.start(*this, false);
    if (asWorker(this)) {
      soundBank.playVoice(u"VedadeL10", -1);
      // setDefaultState only records where to return to; the switch on the next line is what
      // changes the behaviour now.
      setDefaultState(String(u"workingSick"));
      ai.state.switchTo(String(u"workingSick"), false);
    }
  } else if (const PositiveStatus *positive = dynamic_cast<const PositiveStatus *>(&status)) {
    for (Int i = 0; i < positiveStatuses.count(); ++i)
      if (Equal(positiveStatuses[i].key, positive->key)) return;
    PositiveStatus &copy = positiveStatuses.New();
    copy = *positive;
    copy.start(*this, false);
  }
}

void Character::cureSickness(Int index) {
  if (index < 0 || index >= sicknesses.count()) return;
  // The effects have to be worn off while the sickness is still in the list, since the reference
  // is dead after the removal. The loop relies on each wearOff call shortening activeEffects.
  Sickness &sickness = sicknesses[index];
  while (sickness.activeEffects.count()) sickness.wearOff();
  sicknesses.remove(index, true);
  // Only a worker goes back to work; a guest keeps the state it is in.
  if (!sicknesses.count() && asWorker(this)) {
    setDefaultState(String(u"working"));
    ai.state.switchTo(String(u"working"), false);
  }
}

Bool Character::hasSymptoms() const {
  for (Int i = 0; i < sicknesses.count(); ++i)
    if (sicknesses[i].level() > 0) return true;
  return false;
}

Bool Character::hasMarkedSickness() const {
  for (Int i = 0; i < sicknesses.count(); ++i)
    if (sicknesses[i].medicated) return true;
  return false;
}

void Character::resumeWork() {
  defaultState = sicknesses.count() ? u"workingSick" : u"working";
  ai.state.switchToDefault(false);
}

// Carrying, fleeing, stains ---------------------------------------------------------------------------

namespace {
// How far from a doorway's middle, across it, a dropped pack must lie.
constexpr Flt DoorwayClearance = 1.0f;

// A pack dropped in a doorway would bar the way in and out for everybody, its carrier's
// successors included: it goes down a step back from the door, on the side the carrier stands.
Vec OffDoorways(const Vec &at, const Vec &carrier) {
  for (Int i = 0; i < Doors.count(); ++i) {
    const Door &door = Doors[i];
    if (door.width <= 0) continue;
    // Height is flattened out of both axes, so only the ground distance to the doorway counts.
    Vec along = door.closedMatrix.x, across = door.closedMatrix.z;
    along.y = across.y = 0;
    if (along.normalize() <= 0 || across.normalize() <= 0) continue;
    const Vec middle = door.hinge - along * (door.width * 0.5f);
    const Vec d = at - middle;
    const Flt side = Dot(d, along), out = Dot(d, across);
    // For a door 1 wide, a pack is moved when it lies less than 1 from the middle across the
    // doorway and less than 0.5 + 0.3 = 0.8 along it.
    if (Abs(out) >= DoorwayClearance || Abs(side) >= door.width * 0.5f + 0.3f) continue;
    // With the carrier at -0.4 across and the pack at 0.1, toward is -1 and the pack lands at
    // -1.0, its place along the door unchanged. A carrier exactly on the middle line counts as
    // being on the positive side.
    const Flt toward = Dot(carrier - middle, across) < 0 ? -1.0f : 1.0f;
    return Vec(middle.x + along.x * side + across.x * DoorwayClearance * toward, at.y,
               middle.z + along.z * side + across.z * DoorwayClearance * toward);
  }
  return at;
}
}  // namespace

void Character::dropCarried() {
  Item *item = carried.get();
  // The reference goes first, whatever happens to the item afterwards; the local pointer still
  // reaches it. An item without a model has nothing to put down, so the method ends there.
  carried.clear();
  if (!item || !item->model.is()) return;
  if (item->kind == ITEM_DISH || item->kind == ITEM_DRINK) {
    GameObject *buffet = findNearestUsableObject(pos(), String(u"Buffet"), true, nullptr, true, true, -1);
    if (buffet) {
      buffet->condition -= Random.unitFloat();
      buffet->switchedOn = 0;
      Storage *output = buffet->storages.getOrCreate(STORAGE_OUTPUT);
      // The copy in the buffet's output, not the carried item, gets the holder and is entered in
      // preparedDishes. Without a buffet in reach, only the model disappears.
      Item &put = output->items.New();
      put = *item;
      put.holder.set(buffet);
      preparedDishes.add(put);
    }
    item->model.clear();
    return;
  }
  const String key = item->key;
  const Int amount = item->value;
  // The pack takes its key from the first content but its amount from the carried item's value.
  if (item->contents.count()) {
    ResourcesPack pack;
    pack.key = item->contents[0].key;
    pack.quality = 2;
    pack.amount = amount;
    Vec forward = matrix().z;
    forward.normalize();
    spawnResourcesPack(pack, OffDoorways(pos() + forward * 0.5f, pos()));
  }
  item->model.clear();
  // The first stack with the item's key pays for the pack: with an amount of 5, a stack of 8 keeps
  // 3, while one of 5 or fewer is removed.
  for (Int i = 0; i < inventory.count(); ++i) {
    if (!Equal(inventory[i].key, key)) continue;
    if (inventory[i].value <= amount) inventory.remove(i, true);
    else inventory[i].value -= amount;
    break;
  }
}

void Character::flee() {
  // The old path and the load are dropped before the action is looked up, so they are gone even if
  // no action starts.
  path.clear();
  dropCarried();
  const Guest *guest = asGuest(this);
  const Bool hide = asWorker(this) || (guest && guest->hidesWhenFleeing());
  const ActionBase *proto = findAction(String(hide ? u"guestFleeHide" : u"guestFlee"));
  if (!proto) return;
  Action &action = ai.pushAction();
  action.setup(*proto, *this);
  action.start(true);
}

// A worker fights with its own module, a guest with its resident's.
FightingModule *Character::fightingModule() {
  FightingModule *module = nullptr;
  if (Worker *worker = asWorker(this))
    module = &worker->fightingData;
  else if (Guest *guest = asGuest(this))
    if (Resident *resident = guest->validResident()) module = &resident->fightingModule;
  // A guest's module belongs to its resident, not to the body, so the link to the body is renewed
  // on every call.
  if (module) module->owner.set(this);
  return module;
}

void Character::onSteppedOnStain(TulObject &stain) {
  FightingModule *module = fightingModule();
  if (!module || module->isDefending()) return;
  // Of the characters that get this far, one in three slips, and only while following a path.
  if (moveState != MOVE_FOLLOWING || Random(3u) != 0) return;
  stopMove();
  const ActionBase *proto = findAction(String(u"steppedOnStain"));
  if (!proto) return;
  Action &action = ai.pushAction();
  action.setup(*proto, *this);
  // The target is set before start, so the action begins with the stain already known.
  action.setTarget(&stain);
  action.start(true);
}

void Character::chooseUnderwear() {
  UID asset = male ? AssetIds::Object::character_underwearMale : AssetIds::Object::character_underwearFemale;
  // For a male the pointer is null by choice, which skips the resident lookup; the "lady" variant
  // can only replace the female one.
  if (const Guest *guest = male ? nullptr : asGuest(this)) {
    const Resident *resident = guest->validResident();
    if (resident && Equal(resident->special, u"lady")) asset = AssetIds::Object::character_underwearLady;
  }
  CacheRef<Object> object(asset);
  underwearMesh.set(object ? object->mesh.get() : nullptr);
}

// Moods -----------------------------------------------------------------------------------------------

Mood *Character::findMood(const String &key) {
  for (Int i = moods.count() - 1; i >= 0; --i)
    if (moods[i].hasKey(key)) return &moods[i];
  return nullptr;
}

Int Character::setMood(const String &key, Int value, Flt duration) {
  Mood *mood = findMood(key);
  if (value == 0) {
    if (mood) moods.remove(moods.index(mood), true);
    return -1;
  }
  if (mood) {
    // A mood with 5 left keeps 5 when the duration is 0 and gets 2 when it is 2. A permanent one
    // passes on 0, which keeps it permanent.
    mood->set(key, value, duration > 0 ? duration : mood->permanent ? 0 : mood->timeLeft, mood->icon);
    return 0;
  }
  moods.New().set(key, value, duration, Ko::CacheRef<Ko::Image>());
  return 1;
}

// Items -------------------------------------------------------------------------------------------------

namespace {
// Compares addresses, not keys, so two stacks of the same key stay distinct. A copy of an item is
// not found and gives -1.
Int IndexIn(const Memx<Item> &list, const Item &item) {
  for (Int i = 0; i < list.count(); ++i)
    if (&list[i] == &item) return i;
  return -1;
}
}  // namespace

Item *Character::holdsBook() {
  for (Int i = inventory.count() - 1; i >= 0; --i)
    if (inventory[i].kind == ITEM_BOOK) return &inventory[i];
  return nullptr;
}

void Character::storeItem(Item &item, Storage &storage, GameObject *object) {
  if (object) {
    // The item may be an element of the inventory, so the hand is emptied and the copy made before
    // the removal ends the reference. Without an object nothing moves, and only the recount runs.
    if (carried.ptr == &item) carried.clear();
    storage.items.New() = item;
    const Int i = IndexIn(inventory, item);
    if (i >= 0) inventory.remove(i, true);
    object->updateLook();
  }
  if (gameStateHooks.recountWarehouse) gameStateHooks.recountWarehouse();
}

void Character::takeItem(Item &item, Memx<Item> &source, Int amount, Bool countTaken, Bool carryIt) {
  const Int at = IndexIn(source, item);
  if (at < 0) return;
  // From a stack of 8, an amount of 3 takes 3, while -1 or 10 takes all 8.
  const Int taken = amount < 0 || amount > item.value ? item.value : amount;
  Item &copy = inventory.New();
  copy = item;
  copy.value = taken;
  // Fewer than 5 units go into the inventory without being shown in the arms.
  if (taken >= 5 && carryIt) {
    carried.set(&copy);
    giveCarriedMesh(copy);
  }
  if (item.kind == ITEM_RESOURCE && countTaken) statistics.countResourceTaken(item.key, taken);
  queueEmote(item.icon, pos() + Vec(0, 1.5f, 0));
  // Statistics and emote above still read the item, so emptying and removing the stack must come
  // after them.
  item.value -= taken;
  if (item.value <= 0) source.remove(at, true);
  if (gameStateHooks.recountWarehouse) gameStateHooks.recountWarehouse();
}

// Seats, used objects, references ---------------------------------------------------------------------------

void Character::attachToSlot(SlotSeat &seat) {
  slot = &seat;
  seat.taken = 1;
  controller.actor.group(10);
}

void Character::relinkSlot(SlotSeat &seat) {
  // A seat without an owner is not taken up again. Unlike attachToSlot, this leaves the seat's
  // taken flag as it was.
  if (!seat.owner) return;
  slot = &seat;
  controller.actor.group(10);
}

Bool Character::occupiesSlotOf(const String &group) const {
  if (!group.is()) return slot != nullptr;
  return slot && slot->owner && slot->owner->inGroup(group);
}

void Character::releaseTargets(Bool restoreGroup) {
  busy = 0;
  following = 0;
  // The seat is freed through the pointer before the pointer is dropped; otherwise it would stay
  // taken with nobody on it.
  if (slot) {
    slot->taken = 0;
    slot->user.clear();
    slot = nullptr;
  }
  // Passing false keeps a reference that has only its id so far, which linkReferences can still
  // resolve.
  leaveUsedObject(false);
  if (restoreGroup) controller.actor.group(1);
}

void Character::leaveUsedObject(Bool evenStale) {
  if (GameObject *object = usedObject.get()) {
    // Running backwards lets entries be removed on the way, and a character listed twice is taken
    // off completely.
    for (Int i = object->users.count() - 1; i >= 0; --i)
      if (object->users[i].pointer() == this) object->users.remove(i, true);
    usedObject.clear();
  } else if (evenStale) {
    usedObject.clear();
  }
}

void Character::linkReferences() {
  for (Int i = 0; i < tasks.count(); ++i) {
    TaskRef &task = tasks[i];
    // Only a task whose pointer fails but whose id is set is looked up, so working links are left
    // alone.
    if (!task.valid() && task.id.valid()) task.ptr = taskManager.find(task.id);
  }
  if (!usedObject.valid() && usedObject.storedId().valid()) {
    for (Int i = 0; i < GameObjects.count(); ++i)
      if (GameObjects[i].id() == usedObject.storedId()) {
        usedObject.relink(&GameObjects[i]);
        break;
      }
  }
  if (!ai.target.valid() && ai.target.storedId().valid()) ai.target.relink(findTulObjectById(ai.target.storedId()));
  for (Int i = 0; i < events.count(); ++i) events[i].event = findScriptedEvent(events[i].id);
}

// Cut off only when some path was found and none of them reaches its entrance: one way out is
// enough to leave, and no path at all says nothing either way.
Bool Character::portalsUnreachable() {
  Bool found = false;
  for (Int i = 0; i < tavernState.openPortals.count(); ++i) {
    const Vec portal = tavernState.openPortals[i]->position;
    Memc<Vec> points;
    if (!pathManager.findPath(pos(), portal, points) || !points.count()) continue;
    // A path may stop short of its goal. One ending 0.8 from the entrance counts as a way out; if
    // the only path found ends 4 away, the answer is true.
    if (Dist(points.last(), portal) <= 1.0f) return false;
    found = true;
  }
  return found;
}

Bool Character::runCustomCommand(const CentextMenuElem &choice) {
  if (choice.action == 85) {
    if (Script *script = scenario.scripts.find(String())) {
      // The script finds its character through this reference, so it is set before the run.
      scriptList.currentCharacter.set(this);
      script->run();
    }
    return true;
  }
  if (choice.action == 86) {
    if (workerHooks.startConversation && workerHooks.startConversation(choice.param.toText()))
      setMode(ModeId::Conversation);
    // The command counts as handled even when no conversation starts; the mode changes only if the
    // hook is set and agrees.
    return true;
  }
  return false;
}
