// Idle movement and scripted animations: RandomMove and WanderAimlessly walk to a virtual target
// they make and remove again; PlayAnimation and PlayScript pose the owner for one clip, and
// PlayScript then runs its script with the owner as the script character.
#include "game/ai/actions/idle_actions.h"

#include "content/asset_ids.h"
#include "engine/graphics/animation.h"
#include "engine/math/mesh_link.h"
#include "engine/math/random.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/virtual_target.h"
#include "game/characters/character.h"
#include "game/content/scenario.h"
#include "game/base/weighted_choice.h"
#include "game/objects/display_lookups.h"
#include "game/objects/floor_tile.h"
#include "game/objects/overlap.h"
#include "game/base/game_log.h"
#include "game/script/script_records.h"
#include "game/tavern/room.h"

using namespace Ko;

namespace {
Vec OwnerPos(const Character &owner) { return static_cast<const TulObject &>(owner).pos(); }

// The clip of the owner's skeleton for the id; null when the skeleton lacks it.
SkelAnim *Clip(const Character &owner, const UID &animation) {
  return owner.skeleton.skeleton && animation.valid() ? owner.skeleton.findSkelAnim(animation) : nullptr;
}
// SkelAnimDuration is a hook that may be unset; then, as with a null clip, the length is 0.
Flt ClipLength(const SkelAnim *clip) { return clip && SkelAnimDuration ? SkelAnimDuration(*clip) : 0.0f; }

// Common base of the two walks whose target is a spot they created themselves; it adds nothing to
// OwnSpotAction.
class WalkToSpot : public OwnSpotAction {
 public:
};

// Walks to a reachable point in a room open to everybody, stays there for 3 seconds and then drops
// the spot.
class RandomMove : public WalkToSpot {
 public:
  String description(Action &) const override { return String(u"Explore Tavern (random move)"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Character *owner = action.owner.get();
    // The kind's mark: an idle walk that others may break off.
    action.interruptible = 1;
    // Only a draw that yields no room leads to another round; every other outcome ends begin at
    // once. The list is rebuilt in each round, so it follows the rooms as they are then.
    for (Int attempt = 1; attempt <= 5; ++attempt) {
      // All rooms weigh the same, so with four of them each has a chance of one in four. The
      // option carries the room's id, not its index in Rooms, which is why the draw goes through
      // roomById.
      Memc<WeightedOption> rooms;
      for (Int i = 0; i < Rooms.count(); ++i)
        if (Rooms[i].access == ROOM_EVERYBODY && Rooms[i].hasDoor()) rooms.New().set(Rooms[i].id, 10);
      if (!rooms.count()) {
        action.fail(String(u"Explore - No Rooms"));
        return false;
      }
      Room *room = roomById(WeightedChoice::pickIndex(rooms));
      if (!room) {
        if (attempt == 5) {
          action.fail(String(u"Explore - no related objects (floorTile)"));
          return false;
        }
        continue;
      }
      const Vec point = room->randomReachablePoint(OwnerPos(*owner), 3);
      // An all-zero point means that none was found. A point without a floor tile is refused too,
      // and both cases return before a virtual target is made.
      if (point == Vec() || !FloorTiles.find(CellKey::fromPosition(point))) return false;
      action.setTarget(&virtualTargets.add(point));
      // The centre is raised by 0.45 and the radius is 0.4, so the sphere ends 0.05 above the
      // point and a floor at that height does not count as an obstacle.
      if (findObjectInSphere(point + Vec(0, 0.45f, 0), nullptr, String(), 0.4f)) {
        action.fail(String(u"Explore - Object in the way"));
        return false;
      }
      return true;
    }
    return false;
  }
  Bool perform(Action &action) const override {
    action.waitTimer = 3;
    return true;
  }
  Bool finish(Action &action) const override {
    dropOwnSpot(action);
    return true;
  }
};

// Stays within the room the owner is standing in, so begin refuses when the owner is outside every
// room. At the spot one of three idle clips is played.
class WanderAimlessly : public WalkToSpot {
 public:
  String description(Action &) const override { return String(u"Wandering aimlessly"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Character *owner = action.owner.get();
    Room *room = roomAt(OwnerPos(*owner));
    if (!room) return false;
    const Vec point = room->randomReachablePoint(OwnerPos(*owner), 3);
    if (point == Vec()) return false;
    action.setTarget(&virtualTargets.add(point));
    return true;
  }
  Bool perform(Action &action) const override {
    // As a static inside the function, the table is filled at the first call and not during
    // program start-up, when ids defined elsewhere might not be set yet.
    static const UID idles[3] = {AssetIds::Animation::anim_wanderIdle1, AssetIds::Animation::anim_wanderIdle2,
                                 AssetIds::Animation::anim_wanderIdle3};
    Character *owner = action.owner.get();
    if (!owner) return false;
    action.animation = idles[Random(3u)];
    // A clip of 4 seconds gives a wait of 4.4; a clip missing from the skeleton gives 0, so the
    // action goes on without a pause.
    action.waitTimer = 1.1f * ClipLength(Clip(*owner, action.animation));
    return true;
  }
  Bool finish(Action &action) const override {
    action.animation.zero();
    dropOwnSpot(action);
    return true;
  }
};

// Poses the owner for one clip of the animation the starter gave. An id the skeleton lacks
// (a script's typing error) fails the action rather than the program.
Bool PlayClip(Action &action) {
  Character *owner = action.owner.get();
  if (!owner) return false;
  const UID &id = action.extra.id;
  SkelAnim *clip = Clip(*owner, id);
  // An invalid id means that no animation was asked for and is no error: the wait becomes 0, and
  // PlayScript still reaches its script. Only a valid id without a clip fails.
  if (id.valid() && !clip) {
    LogWarning(String(u"Animation ") + id.toText() + u" not found in the skeleton of " + owner->name());
    action.fail(String(u"Animation not found"));
    return true;
  }
  action.animation = id;
  action.waitTimer = ClipLength(clip);
  // A clip of 2.5 seconds sets both times to 2.5; without a length the wait is 0 and fullDuration
  // is -1.
  action.fullDuration = action.waitTimer > 0 ? action.waitTimer : -1.0f;
  return true;
}

// Has no begin of its own, so the starter must have put the clip's id in extra.id before perform
// runs.
class PlayAnimation : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Play Animation "); }
  Bool perform(Action &action) const override { return PlayClip(action); }
  Bool finish(Action &action) const override {
    action.animation.zero();
    return true;
  }
};

class PlayScript : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Play Script"); }
  Bool perform(Action &action) const override { return PlayClip(action); }
  Bool finish(Action &action) const override {
    Character *owner = action.owner.get();
    if (Script *script = scenario.scripts.find(action.extra.text)) {
      // The script acts on the owner, whoever was the script character before.
      scriptList.currentCharacter.set(owner);
      script->run();
      // Set again in case the run put another character there, so the owner is the one that
      // remains afterwards.
      scriptList.currentCharacter.set(owner);
    }
    action.animation.zero();
    return true;
  }
};

RandomMove randomMove;
WanderAimlessly wanderAimlessly;
PlayAnimation playAnimation;
PlayScript playScript;
}  // namespace

void registerIdleActionKinds() {
  static Bool done = false;
  // Later calls do nothing, so they cannot replace a kind that was registered for one of these
  // rows in the meantime.
  if (done) return;
  done = true;
  registerActionKind("Action_RandomMove", randomMove);
  registerActionKind("Action_WanderAimlessly", wanderAimlessly);
  registerActionKind("ActionGuest_PlayAnimation", playAnimation);
  registerActionKind("ActionGuest_PlayScript", playScript);
}
