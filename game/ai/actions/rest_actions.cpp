/*
 * Covers a sick worker's bed rest and three short acts: answering in a chat, cheering and banging
 * on a wall. Bed rest hands over to the "restInBed" state and then empties the worker's action
 * list. Talking and cheering take their timing from the length of the clip played, while banging
 * has a fixed wait. Cheering and banging put a spot into the shared `virtualTargets` in begin,
 * which finish and cancel both have to remove again.
 */
#include "game/ai/actions/rest_actions.h"

#include <cmath>

#include "content/asset_ids.h"
#include "engine/graphics/animation.h"
#include "engine/math/random.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/requirements.h"
#include "game/ai/virtual_target.h"
#include "game/characters/character.h"
#include "game/characters/guest.h"
#include "game/base/game_clock.h"
#include "game/objects/display_lookups.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/objects/wall.h"
#include "game/tavern/room.h"

using namespace Ko;

namespace {
namespace Anim = AssetIds::Animation;

Vec OwnerPos(const Character &owner) { return static_cast<const TulObject &>(owner).pos(); }

SkelAnim *Clip(const Character &owner, const UID &animation) {
  return owner.skeleton.skeleton && animation.valid() ? owner.skeleton.findSkelAnim(animation) : nullptr;
}
// Without the clip, or with SkelAnimDuration unset, the length is 0, and a cheer then sets no
// wait.
Flt ClipLength(const Character &owner, const UID &animation) {
  const SkelAnim *clip = Clip(owner, animation);
  return clip && SkelAnimDuration ? SkelAnimDuration(*clip) : 0.0f;
}
// A body without the clip stays as it is rather than ending the program.
void Play(Character &owner, const UID &animation) {
  if (Clip(owner, animation)) owner.playAnimation(animation, 0.5f, false);
}

// A spot the action made goes with it, so cheering and banging leave no targets behind.
void DropSpot(TulObject *object) {
  // Null and ordinary objects fail the cast and are left alone. The name is copied into a String
  // of its own, so the key does not hang on the object being removed.
  if (VirtualTarget *spot = dynamic_cast<VirtualTarget *>(object)) virtualTargets.remove(String(spot->name));
}

void SwitchTo(Character &owner, const Char *state) { owner.ai.state.switchTo(String(state), false); }

void UseObject(Character &owner, GameObject &object) {
  object.users.New().set(&owner);
  owner.usedObject.set(&object);
}

class BedRest : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Resting in bed"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Character &owner = *action.owner.get();
    action.reach = 0.8f;
    // The first bed the sick worker may use, not the first one someone already lies in.
    Memx<ObjRef<GameObject>> beds{32};
    const ObjectGroup &group = ObjectGroups::group(String(u"Beds"));
    for (Int i = 0; i < group.objects.count(); ++i) beds.New() = group.objects[i];
    for (Int i = 0; i < beds.count(); ++i)
      if (GameObject *bed = beds[i].get(); bed && bed->canBeUsedBy(&owner)) {
        action.setTarget(bed);
        // The bed is claimed as soon as it is chosen, not when perform starts.
        UseObject(owner, *bed);
        return true;
      }
    action.fail(String(u"Action Sleep - no beds in tavern"));
    return false;
  }
  Bool perform(Action &action) const override {
    Character &owner = *action.owner.get();
    // Set before the switch, so that a later return to the default state leads to sick work.
    owner.setDefaultState(String(u"workingSick"));
    SwitchTo(owner, u"restInBed");
    // Taken again, because a state switch lets go of any used object and so undoes the claim made
    // in begin.
    if (GameObject *bed = dynamic_cast<GameObject *>(action.target.get())) UseObject(owner, *bed);
    owner.controller.actor.group(10);
    return true;
  }
  Bool finish(Action &action) const override {
    Character *owner = action.owner.get();
    if (!owner) return true;
    // Has to come before the list is cleared, since the requirement and its id are read from the
    // action that goes with it.
    removeRequirement(*owner, action.requirement, action.requirementId);
    owner->stopMove();
    // The rest lives on in the state; the list goes, this action with it.
    owner->ai.actions.clear();
    return true;
  }
};

// Back from a chat: a guest to its wandering or its rented room, a worker to its work when the
// chat ended as it should.
void EndChat(Action &action, Bool finished) {
  Character *owner = action.owner.get();
  if (!owner) return;
  owner->controller.actor.group(1);
  action.animation.zero();
  // A guest changes state however the chat ended; one with room 3 goes back to "rent". A worker
  // does so only after a proper end, and any sickness sends it to "workingSick".
  if (Guest *guest = asGuest(owner)) SwitchTo(*guest, guest->rentedRoom < 1 ? u"wonderGuest" : u"rent");
  else if (finished) SwitchTo(*owner, owner->sicknesses.count() ? u"workingSick" : u"working");
}

class ChatResponse : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Responding to chat"); }
  Bool perform(Action &action) const override {
    Character &owner = *action.owner.get();
    action.timeLimitStart = Flt(gameClock.timeUnits);
    // The first talk starts after a random pause of 2 to 4 time units.
    action.timeLimit = 2 + 2 * Random.unitFloat();
    if (TulObject *partner = action.target.get()) owner.turnTo(partner->pos(), 5);
    return true;
  }
  // timeLimitStart stays where perform put it, so the new limit is the time gone by plus the clip.
  // With a start of 100, a timeout at 103 and a clip of 2.5, the limit becomes 5.5 and the next
  // talk is due at 105.5.
  void onTimeout(Action &action) const override {
    static const UID talks[3] = {Anim::rest_talk1, Anim::rest_talk2, Anim::rest_talk3};
    Character &owner = *action.owner.get();
    action.animation = talks[Random(3u)];
    Play(owner, action.animation);
    // The next talk follows when this one has played.
    action.timeLimit = Flt(gameClock.timeUnits) - action.timeLimitStart + ClipLength(owner, action.animation);
  }
  Bool finish(Action &action) const override {
    EndChat(action, true);
    return true;
  }
  void fail(Action &action) const override { EndChat(action, false); }
};

class Cheers : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Cheers"); }
  // No owner gate: an unconscious listener still begins, the frame's gate stops its work.
  Bool begin(Action &action) const override {
    Character &owner = *action.owner.get();
    // Normalised, so the spot lies one unit ahead whatever the matrix's scale. It marks the way
    // the owner faced, and finish turns it back there.
    Vec ahead = owner.matrix().z;
    ahead.normalize();
    action.extra.other.set(&virtualTargets.add(OwnerPos(owner) + ahead));
    return true;
  }
  Bool perform(Action &action) const override {
    static const UID cheers[3] = {Anim::rest_cheer1, Anim::rest_cheer2, Anim::rest_cheer3};
    Character &owner = *action.owner.get();
    action.animation = cheers[Random(3u)];
    Play(owner, action.animation);
    action.waitTimer = ClipLength(owner, action.animation);
    return true;
  }
  Bool finish(Action &action) const override {
    Character *owner = action.owner.get();
    // The turn reads the spot's position, so it has to come before DropSpot.
    if (TulObject *point = action.extra.other.get(); owner && point) owner->turnTo(point->pos(), 5);
    action.animation.zero();
    DropSpot(action.extra.other.get());
    action.extra.other.clear();
    return true;
  }
  void cancel(Action &action) const override {
    DropSpot(action.extra.other.get());
    action.extra.other.clear();
  }
};

class BangOnWall : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Banging on wall"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Character &owner = *action.owner.get();
    action.reach = 0.4f;
    // The early returns from here on come before a spot is made, so a begin that fails leaves
    // nothing to remove.
    Room *room = roomAt(OwnerPos(owner));
    if (!room) return false;
    Vec direction;
    Wall *wall = room->randomWall(direction, -1, Vec());
    if (!wall) return false;
    // Steps back from the wall against `direction`, by about 0.59 of its length: with direction
    // (1, 0, 0) and the wall at x = 5, the spot is at x = 4.41.
    action.setTarget(&virtualTargets.add(wall->pos() - direction / 1.7f));
    return true;
  }
  Bool perform(Action &action) const override {
    Character &owner = *action.owner.get();
    if (TulObject *spot = action.target.get()) {
      // Rounding the offset to whole units straightens a slanted view: 0.6 in x and 0.1 in z
      // become 1 and 0. The height is dropped, so the owner looks level.
      const Vec at = OwnerPos(owner);
      const Vec offset = spot->pos() - at;
      owner.turnTo(at + Vec(std::round(offset.x), 0, std::round(offset.z)), 5);
    }
    owner.customAnimTime = 0;
    action.animation = Anim::rest_bang;
    // Always 8 s: banging is no skill.
    action.waitTimer = 8;
    return true;
  }
  Bool finish(Action &action) const override {
    action.animation.zero();
    TulObject *spot = action.target.get();
    // The action lets go of its target before the spot is removed, so it does not keep aiming at
    // something gone; the pointer is saved first for DropSpot.
    action.setTarget(nullptr);
    DropSpot(spot);
    return true;
  }
  void cancel(Action &action) const override {
    TulObject *spot = action.target.get();
    action.setTarget(nullptr);
    DropSpot(spot);
  }
};

BedRest bedRest;
ChatResponse chatResponse;
Cheers cheers;
BangOnWall bangOnWall;
}  // namespace

void registerRestActionKinds() {
  // Makes a second call do nothing, so the kinds are registered once.
  static Bool done = false;
  if (done) return;
  done = true;
  registerActionKind("Action_BedRest", bedRest);
  registerActionKind("Action_ChatResponse", chatResponse);
  registerActionKind("Action_Cheers", cheers);
  registerActionKind("Action_BangOnWall", bangOnWall);
}
