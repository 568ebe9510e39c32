// Wandering guests: they look at the tavern's exhibits, inside or outside, stroll to a free spot
// of a room anyone may enter and dance on a free floor tile.
#include "content/asset_ids.h"
#include "engine/math/random.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/actions/explore_actions.h"
#include "game/ai/virtual_target.h"
#include "game/characters/character.h"
#include "game/characters/guest.h"
#include "game/characters/resident.h"
#include "game/content/scenario.h"
#include "game/base/weighted_choice.h"
#include "game/objects/display_lookups.h"
#include "game/objects/floor_tile.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/objects/overlap.h"
#include "game/tavern/room.h"
#include "game/tavern/tavern_state.h"
#include "game/world/local_map.h"

using namespace Ko;

namespace {
namespace Anim = AssetIds::Animation;

Vec OwnerPos(const Character &owner) { return static_cast<const TulObject &>(owner).pos(); }

// The clip is played only when the owner has a skeleton that knows it, but the animation time is
// set either way.
void Pose(Character &owner, const UID &animation, Flt start) {
  if (owner.skeleton.skeleton && animation.valid() && owner.skeleton.findSkelAnim(animation))
    owner.playAnimation(animation, -1, false);
  owner.customAnimTime = start;
}

// Nothing within the radius of the point raised by the height: any object counts.
Bool FreeSpot(const Vec &at, Flt height, Flt radius) {
  // The sphere is centred above the point, and callers keep the height above the radius so that it
  // does not reach down to the point itself: 0.3 with 0.25 leaves 0.05 beneath it, 0.8 with 0.7
  // leaves 0.1.
  return !findObjectInSphere(at + Vec(0, height, 0), nullptr, String(), radius);
}

// The rooms anyone may enter through a door, each of its weight.
template <class Weight>
Memc<WeightedOption> OpenRooms(Weight weight) {
  Memc<WeightedOption> rooms;
  // An option carries the room's id, not its index in Rooms, so a pick has to go back through
  // roomById. With no open room the list stays empty, and callers test for that before they pick.
  for (Int i = 0; i < Rooms.count(); ++i)
    if (Rooms[i].access == ROOM_EVERYBODY && Rooms[i].hasDoor()) rooms.New().set(Rooms[i].id, weight(Rooms[i]));
  return rooms;
}

// An exhibit's own weight: its "interest" as a whole number, 10 without one.
Flt Interest(const GameObject &object) {
  const Varible *interest = object.vars.find(String(u"interest"));
  // The fraction is cut off, so an interest of 2.9 weighs 2 and one of 0.5 weighs 0.
  return interest ? Flt(Int(interest->asFloat())) : 10.0f;
}

// One class serves two kinds, told apart by the flag given at construction. begin draws an exhibit
// by weight, perform looks at it, and finish may raise the influence of the visitor's home.
class Explore : public ActionBase {
 public:
  explicit Explore(Bool outside) : outside_(outside) {}
  String description(Action &) const override { return String(outside_ ? u"Exploring outside" : u"Exploring"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Character &owner = *action.owner.get();
    // A text set on the action names another object group to choose from; without one the exhibits
    // are used.
    const String name = action.extra.text.is() ? action.extra.text : String(u"Exhibits");
    const ObjectGroup *group = objectGroupMap.find(name);
    if (!group) {
      action.fail(String(u"Action Explore - no related objets"));
      return false;
    }
    Memc<GameObject *> candidates;
    Memc<WeightedOption> weights;
    for (Int i = group->objects.count() - 1; i >= 0; --i) {
      GameObject *o = group->objects[i].get();
      if (!o || !o->canUseInRoom(owner)) continue;
      if (outside_ && o->room != -1) continue;
      // The option stores the index the object is about to get, so it must be added before the
      // object: the first one accepted gets 0 while candidates is still empty. Swapping the two
      // lines would shift the picks by one.
      weights.New().set(candidates.count(), Interest(*o));
      candidates.New() = o;
    }
    const Int chosen = candidates.count() ? WeightedChoice::pickIndex(weights) : -1;
    if (chosen < 0) {
      action.fail(String(u"Action Explore - no related objets"));
      return false;
    }
    action.setTarget(candidates[chosen]);
    owner.releaseTargets(true);
    return true;
  }
  Bool perform(Action &action) const override {
    Character &owner = *action.owner.get();
    action.waitTimer = outside_ ? Random.randomFloat(4, 8) : 5.0f;
    Pose(owner, Anim::guest_exhibit, 0);
    if (TulObject *exhibit = action.target.get()) owner.turnTo(exhibit->pos(), 5);
    return true;
  }
  Bool finish(Action &action) const override {
    Character &owner = *action.owner.get();
    owner.customAnimTime = 0;
    owner.holdInHand(UID(), 1, -1);
    TulObject *target = action.target.get();
    if (target) owner.turnTo(target->pos(), 5);
    // The target may have gone while the guest was looking. The cast gives null for that as well
    // as for a target that is no GameObject, and both still count as a finished action.
    const GameObject *exhibit = dynamic_cast<const GameObject *>(target);
    if (!exhibit) return true;
    const Guest *guest = asGuest(&owner);
    const Resident *r = guest ? guest->checkedResident() : nullptr;
    // The exhibit's style names the region it comes from; a visitor from elsewhere spreads the
    // word at home.
    if (r && !Equal(exhibit->socialGroup, r->nation))
      if (Location *home = scenario.localMap.findLocation(r->homePlace))
        home->addInfluence(tavernState.exploreInfluenceFactor);
    return true;
  }

 private:
  // Fixed for the life of the kind. Whatever differs from one run to the next is kept in the
  // Action, because the methods are const and the kind's object is shared.
  Bool outside_;
};

// The spot of the walk goes with the action; its name is kept in the action's text.
void DropSpot(Action &action) {
  // finish, cancel and fail all come through here. Clearing the text afterwards makes a second
  // call harmless, since an empty text removes nothing.
  if (action.extra.text.is()) virtualTargets.remove(action.extra.text);
  action.extra.text.clear();
}

// Strolls either to a tile of the guest's own rented room or to a random point of an open room.
// Only the second way creates a virtual target, which has to be removed again however the action
// ends.
class ExplorePlace : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Explore Tavern"); }
  Bool begin(Action &action) const override {
    // The text names the action's own spot and nothing else.
    action.extra.text.clear();
    if (!ActionBase::begin(action)) return false;
    Character &owner = *action.owner.get();
    const Guest *guest = asGuest(&owner);
    // An occupied tile in the guest's own room falls through to the open rooms within the same
    // attempt. A further attempt happens only when the picked id no longer finds a room.
    for (Int attempt = 1; attempt <= 5; ++attempt) {
      if (guest && guest->rentedRoom >= 0 && Random(0, 2) != 0)
        if (Room *own = roomById(guest->rentedRoom))
          if (FloorTile *tile = FloorTiles.find(own->randomCell())) {
            action.setTarget(tile);
            if (FreeSpot(tile->targetPos(), 0.3f, 0.25f)) return true;
          }
      Memc<WeightedOption> rooms = OpenRooms([](const Room &) { return 10.0f; });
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
      const Vec point = room->randomReachablePoint(OwnerPos(owner), 3);
      // A zero vector counts as no point found. Here begin just returns false, without a message
      // and without another attempt.
      if (point == Vec() || !FreeSpot(point, 0.3f, 0.25f)) return false;
      // The spot is created only after the checks have passed, so none of the earlier returns
      // leaves one behind.
      VirtualTarget &spot = virtualTargets.add(point);
      action.extra.text = spot.name;
      action.setTarget(&spot);
      return true;
    }
    return false;
  }
  Bool perform(Action &action) const override {
    action.waitTimer = duration;
    action.fullDuration = duration;
    return true;
  }
  Bool finish(Action &action) const override {
    // The spot is marked before DropSpot removes it. For a floor tile of the rented room the cast
    // gives null and there is nothing to mark.
    if (VirtualTarget *spot = dynamic_cast<VirtualTarget *>(action.target.get())) spot->explored = 1;
    DropSpot(action);
    return true;
  }
  void cancel(Action &action) const override { DropSpot(action); }
  void fail(Action &action) const override {
    DropSpot(action);
    ActionBase::fail(action);
  }
};

class Dance : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Dance"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    for (Int attempt = 0; attempt < 10; ++attempt) {
      // The ten added to the area flatten the odds: an area of 20 weighs 30 and one of 40 weighs
      // 50, so twice the floor is not twice as likely. The lower bound of 5 keeps the weight
      // positive.
      Memc<WeightedOption> rooms = OpenRooms([](const Room &r) { return Flt(r.area() + 10 > 5 ? r.area() + 10 : 5); });
      if (!rooms.count()) {
        action.fail(String(u"Explore - No Rooms"));
        return false;
      }
      Room *room = roomById(WeightedChoice::pickIndex(rooms));
      FloorTile *tile = room ? FloorTiles.find(room->randomCell()) : nullptr;
      // A room that is not found or has no tile uses up one of the ten attempts, just as an
      // occupied tile does.
      if (!tile) continue;
      action.setTarget(tile);
      if (FreeSpot(tile->targetPos(), 0.8f, 0.7f)) return true;
    }
    action.fail(String(u"Explore - no related objects (floorTile)"));
    return false;
  }
  Bool perform(Action &action) const override {
    Character &owner = *action.owner.get();
    action.waitTimer = scaleDuration(owner, 15.0f);
    // The random start within the clip keeps guests who dance side by side from moving in step.
    Pose(owner, owner.male ? Anim::guest_danceMale : Anim::guest_danceFemale, Random.randomFloat(0, 10));
    return true;
  }
  // The dance stays on until a later action poses the guest anew.
  Bool finish(Action &) const override { return true; }
};

Explore explore(false);
Explore exploreOut(true);
ExplorePlace explorePlace;
Dance dance;
}  // namespace

void registerExploreActionKinds() {
  // Later calls return at once, so the kinds are registered a single time.
  static Bool done = false;
  if (done) return;
  done = true;
  registerActionKind("ActionGeust_Explore", explore);
  registerActionKind("ActionGeust_ExploreOut", exploreOut);
  registerActionKind("ActionGeust_ExplorePlace", explorePlace);
  registerActionKind("ActionGeust_Dance", dance);
}
