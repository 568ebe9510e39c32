// The states of a guest's visit: wondering through its needs, waiting to be served, eating,
// renting, leaving and fleeing.
#include "content/asset_ids.h"
#include "engine/math/random.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/actions/guest_visit_actions.h"
#include "game/characters/character_states.h"
#include "game/characters/guest.h"
#include "game/characters/resident.h"
#include "game/characters/social_group.h"
#include "game/content/scenario.h"
#include "game/base/game_clock.h"
#include "game/base/game_hooks.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/base/game_log.h"
#include "game/tavern/tavern_fire.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

namespace {
namespace Anim = AssetIds::Animation;
namespace Snd = AssetIds::Sound;

Guest *GuestOf(const CharacterState &state) { return asGuest(state.owner()); }

// The AI's int "impatient"; a fresh one is made an int of 0 so that it counts.
Varible &Impatience(CharacterState &state) {
  Varible &v = *state.ai->variables.getOrCreate(String(u"impatient"));
  if (v.type != VARIBLE_INT) v.set(Int(v.asInt()));
  return v;
}

void Log(CharacterState &state, const Char *what) {
  if (Character *owner = state.owner()) owner->log(String(what) + state.currentKeyText());
}

// The kind by its registry key, else by the name it is saved under ("guestMirror" is "mirror").
const ActionBase *FindKind(const String &key) {
  const ActionBase *kind = findAction(key);
  return kind ? kind : findSavedAction(key);
}

// A new Action of the kind on the character, set up and started; false when there is no such
// kind or it did not start.
Bool StartAction(Character &character, const String &key, Bool argument, Int need = -1) {
  const ActionBase *kind = FindKind(key);
  if (!kind) return false;
  Action &action = character.ai.pushAction();
  if (need >= 0) linkNeed(action, character, need);
  action.setup(*kind, character, argument);
  return action.start(true);
}

// A walk through the exhibits when there are any and the coin says so, else through the place.
Bool Explore(Guest &guest) {
  const Bool exhibits = ObjectGroups::count(String(u"Exhibits")) > 0;
  return StartAction(guest, String(exhibits && Random(2u) == 1 ? u"guestExplore" : u"guestExplorePlace"), true);
}

// A tenant, or a guest who must stay, looks around; anyone else goes, for the reason.
void LeaveOrExplore(Guest &guest, const Char *reason) {
  if (guest.rentedRoom >= 0 || guest.tenancyLocked) {
    Explore(guest);
    return;
  }
  guest.leaveReason = reason;
  StartAction(guest, String(u"guestLeave"), false);
}

// The group's event passes its chance: then its impression is recorded with the flag.
void GroupEvent(Guest &guest, const Char *event, Bool negative) { guest.mayGain(String(event), negative); }

// One of the ten seated waits, while the guest sits.
void SeatedAnimation(Guest &guest) {
  if (!guest.occupiesSlotOf(String())) return;
  static const UID waits[12] = {Anim::guest_seatedWait1, Anim::guest_seatedWait2,  Anim::guest_seatedWait3,
                                Anim::guest_seatedWait4, Anim::guest_seatedWait5,  Anim::guest_seatedWait4,
                                Anim::guest_seatedWait5, Anim::guest_seatedWait6,  Anim::guest_seatedWait7,
                                Anim::guest_seatedWait8, Anim::guest_seatedWait9,  Anim::guest_seatedWait10};
  guest.busy = 1;
  guest.playAnimation(waits[Random(12u)], 0.5f, false);
}

void SetSlotIdle(ChrBase &body, const UID &animation) {
  body.animSet.slotIdle =
      body.skeleton.skeleton && animation.valid() ? body.skeleton.findSkelAnim(animation) : nullptr;
}

const ActionBase *NeedAction(const Need &need) { return Need::actionPrototype(need.base); }

// The order being eaten and its recipe, while the order holds and the recipe is known.
const Recipe *ServedRecipe(Guest &guest, Order *&order) {
  order = guest.order.get();
  return order ? scenario.recipes.find(order->dishKey) : nullptr;
}

// A renter's pastime by the resident's kind; 0 when none could be chosen, 1 started, 2 failed.
Int StartLeisure(Guest &guest) {
  static const Char *const lady[] = {u"tenantDollUp",         u"tenantDollUp", u"tenantPerfume",
                                     u"tenantChatWithGuests", u"tenantChatWithGuests", u"tenantRest",
                                     u"tenantRead",           u"guestGame",    u"guestMirror"};
  static const Char *const bard[] = {u"tenantWriteSong",      u"tenantWriteSong", u"tenantBardPractice",
                                     u"tenantBardPractice",   u"tenantChatWithGuests", u"tenantRest",
                                     u"tenantRead",           u"guestGame",       u"guestMirror"};
  static const Char *const adventurer[] = {u"train",      u"train",     u"tenantChatWithGuests", u"tenantRest",
                                           u"tenantRead", u"guestGame", u"guestMirror"};
  static const Char *const sad[] = {u"tenantRest"};
  static const Char *const other[] = {u"tenantChatWithGuests", u"tenantRest", u"tenantRead", u"guestGame"};
  const String kind = guest.specialKey();
  const Char *const *list = other;
  UInt n = 4;
  if (Equal(kind, u"lady", true)) list = lady, n = 9;
  else if (Equal(kind, u"bard", true)) list = bard, n = 9;
  else if (Equal(kind, u"adventurer", true)) list = adventurer, n = 7;
  else if (Equal(kind, u"ladySad", true)) list = sad, n = 1;
  const String key = list[Random(n)];
  if (!FindKind(key)) return 0;
  return StartAction(guest, key, true) ? 1 : 2;
}

// A resource item of the key in the inventory, the last one; -1 for none.
Int LastResourceItem(const Character &character, const Char *resource) {
  for (Int i = character.inventory.count() - 1; i >= 0; --i) {
    const Item &item = character.inventory[i];
    if (item.kind == ITEM_RESOURCE && Equal(item.key, resource)) return i;
  }
  return -1;
}

void EndMeal(CharacterState &state) {
  Log(state, u"State Finish: ");
  Guest *guest = GuestOf(state);
  if (!guest) return;
  guest->placeFoodMesh(UID(), Vec());
  // Both hands: a meal puts cutlery into the second one too, which would stay after it.
  guest->holdInHand(UID(), 1, 0);
  guest->holdInHand(UID(), 2, 0);
  Order *order = nullptr;
  const Recipe *recipe = ServedRecipe(*guest, order);
  if (!order) return;
  if (recipe && recipe->effect.is())
    if (Script *script = scenario.scripts.find(recipe->effect)) script->run();
  if (order->category == 0) {
    if (order->quality == 3) GroupEvent(*guest, u"foodQualityGood", false);
    else if (order->quality == 1) GroupEvent(*guest, u"foodQualityBad", true);
  }
  // A seat belongs to a chair or a bench; the dishware goes onto the table it stands at.
  SlotSeat *seat = guest->slot;
  GameObject *table = seat ? seat->owner : nullptr;
  if (table && !table->storages.find(STORAGE_OUTPUT)) table = table->table;
  Storage *output = table ? table->storages.find(STORAGE_OUTPUT) : nullptr;
  if (!output) return;
  const Char *dishware = order->category == 0 ? u"dirtyPlates" : order->category == 1 ? u"dirtyMugs" : nullptr;
  const Int held = dishware ? LastResourceItem(*guest, dishware) : -1;
  if (held >= 0) {
    guest->inventory.remove(held, true);
    output->putResource(String(dishware), 1, 2, table);
  }
  table->updateLook();
}
}  // namespace

// Waiting -----------------------------------------------------------------------------------------

void ChrStateGuestWaiting::start(CharacterState &state) const {
  CharacterStateBase::start(state);
  Impatience(state).set(Int(0));
  if (Guest *guest = GuestOf(state)) SeatedAnimation(*guest);
}

Bool ChrStateGuestWaiting::update(CharacterState &state) const {
  Guest *guest = GuestOf(state);
  if (!guest) return true;
  if (guest->occupiesSlotOf(String())) guest->controller.actor.group(GROUP_CHARACTER_BUSY);
  if (!(state.timeInState > state.timeLimit)) return true;
  guest->chat.add(String(u"waiting"));
  Varible &impatient = Impatience(state);
  impatient.add(Int(1));
  if (impatient.asFloat() > tavernState.guestPatience) {
    if (guest->socialGroup()) GroupEvent(*guest, u"longWaiting", true);
    if (guest->rentedRoom < 0 && !guest->tenancyLocked) {
      guest->leaveReason = u"longWaiting";
      StartAction(*guest, String(u"guestLeave"), false);
    } else {
      guest->releaseTargets(true);
      state.switchTo(String(u"rent"), false);
    }
    return false;
  }
  if (guest->occupiesSlotOf(String())) SeatedAnimation(*guest);
  // The next wait counts from where this one ran out, not from the frame that saw it.
  state.timeInState = Max(state.timeInState - Max(state.timeLimit, 0.0f), 0.0f);
  return true;
}

void ChrStateGuestWaiting::finish(CharacterState &state) const {
  CharacterStateBase::finish(state);
  if (Guest *guest = GuestOf(state)) guest->updateMood();
}

void ChrStateGuestWaiting::ended(CharacterState &state) const {
  CharacterStateBase::ended(state);
  finish(state);
}

// Wondering ---------------------------------------------------------------------------------------

Bool ChrStateGuestWonder::update(CharacterState &state) const {
  Guest *guest = GuestOf(state);
  if (!guest) {
    LogWarning(String(u"Missing AI owner"));
    return false;
  }
  const Bool open = tavernState.tavernOpen != 0;
  if (guest->timeLeft < 0 || Impatience(state).asFloat() > 8 || !open) {
    LeaveOrExplore(*guest, !open ? u"closed" : Impatience(state).asFloat() > 8 ? u"impatient" : u"visitOver");
    return true;
  }
  Memx<Need> &needs = guest->needs;
  for (Int i = needs.count() - 1; i >= 0; --i) {
    if (needs[i].failures > 1) {
      if (!needs[i].satisfied) guest->leaveReason = u"needFailed";
      needs.remove(i, true);
    } else if (!needs[i].base) {
      guest->log(String(u"Couldn't find need :") + needs[i].key);
      needs.remove(i, true);
    }
  }
  const Bool fire = tavernFire.active != 0;
  if (!fire && open && guest->openNeedCount() > 0) {
    // The first need not met yet: a met one stays on the list (the card leaves it out) and is
    // not served again.
    Int first = 0;
    while (needs[first].satisfied) ++first;
    Need &need = needs[first];
    const ActionBase *serves = NeedAction(need);
    if (need.isReady() && serves) {
      guest->arrive();
      Action &action = guest->ai.pushAction();
      linkNeed(action, *guest, first);
      action.setup(*serves, *guest, true);
      // The start may change the list: the need is found again by its id.
      const UID id = need.id;
      if (!action.start(true))
        for (Int i = 0; i < needs.count(); ++i)
          if (needs[i].id == id) ++needs[i].failures;
      return true;
    }
    Explore(*guest);
    Impatience(state).add(Int(1));
    guest->leaveReason = u"needUnavailable";
    needs.remove(first, true);
    return true;
  }
  // With nothing left to want, what was lost on the way is why he goes; else he had it all.
  const String lost = guest->leaveReason;
  LeaveOrExplore(*guest, fire ? u"fire" : !open ? u"closed" : lost.is() ? lost() : u"satisfied");
  return true;
}

// Renting -----------------------------------------------------------------------------------------

void ChrStateGuestRent::start(CharacterState &state) const {
  CharacterStateBase::start(state);
  Impatience(state).set(Int(0));
}

Bool ChrStateGuestRent::update(CharacterState &state) const {
  Guest *guest = GuestOf(state);
  if (!guest) return true;
  const Flt satisfaction = guest->requirements.satisfaction();
  if (satisfaction < -10 && guest->requirements.tenantCheckDue()) {
    guest->checkTenancyEnd();
    // A tenant who gave the room up wonders from now on.
    if (state.current != this) return true;
  }
  if (guest->openNeedCount() > 0) {
    struct Candidate {
      UID need;  // a failed start may change the list: the need is found again by its id
      const ActionBase *serves;
      Flt weight;
      Bool fun;
    };
    Memc<Candidate> candidates;
    for (Int i = 0; i < guest->needs.count(); ++i) {
      Need &need = guest->needs[i];
      const ActionBase *serves = NeedAction(need);
      if (need.satisfied || !need.isReady() || !serves) continue;
      // "Fun" counts ten times its second factor on top of its weight.
      const Bool fun = Equal(need.key, u"Fun");
      candidates.New() = Candidate{need.id, serves, fun ? 10 * need.factor2 + need.weight : need.weight, fun};
    }
    candidates.sort([](const Candidate &a, const Candidate &b) { return a.weight < b.weight ? -1 : a.weight > b.weight ? 1 : 0; });
    for (Int i = 0; i < candidates.count(); ++i) {
      const Candidate &c = candidates[i];
      if (!c.fun) {
        Int index = guest->needs.count() - 1;
        while (index >= 0 && guest->needs[index].id != c.need) --index;
        if (index < 0) continue;
        Action &action = guest->ai.pushAction();
        linkNeed(action, *guest, index);
        action.setup(*c.serves, *guest, true);
        if (action.start(true)) return true;
        continue;
      }
      const Int leisure = StartLeisure(*guest);
      if (leisure == 0) {
        Explore(*guest);
        return true;
      }
      if (leisure == 1) return true;
    }
  }
  if (StartLeisure(*guest) != 1) Explore(*guest);
  return true;
}

// Leaving and fleeing -----------------------------------------------------------------------------

Bool ChrStateGuestLeaving::update(CharacterState &state) const {
  Character *owner = state.owner();
  if (owner && !owner->ai.actions.count()) StartAction(*owner, String(u"guestLeave"), false);
  return true;
}

void ChrStateGuestFleeing::start(CharacterState &state) const {
  CharacterStateBase::start(state);
  Character *owner = state.owner();
  if (!owner) return;
  owner->setDefaultState(String(u"fleeingGuest"));
  owner->running = 1;
  owner->ai.cancelAllActions(true);
  if (Guest *guest = asGuest(owner)) guest->leaveReason = tavernFire.active ? u"fire" : u"fled";
  owner->flee();
}

void ChrStateGuestFleeing::finish(CharacterState &state) const {
  CharacterStateBase::finish(state);
  if (Character *owner = state.owner()) {
    owner->running = 0;
    owner->hurtLevel = 0;
  }
}

void ChrStateGuestFleeing::ended(CharacterState &state) const {
  CharacterStateBase::ended(state);
  if (Character *owner = state.owner()) {
    owner->running = 0;
    owner->hurtLevel = 0;
  }
}

// Eating ------------------------------------------------------------------------------------------

void ChrStateEating::start(CharacterState &state) const {
  Guest *guest = GuestOf(state);
  Order *order = nullptr;
  const Recipe *recipe = guest ? ServedRecipe(*guest, order) : nullptr;
  if (recipe) {
    if (recipe->kind == 1) {
      if (recipe->extra.eatModel.valid())
        if (const OrientP *point = guest->skeleton.findSlot("FoodSlot"))
          guest->placeFoodMesh(recipe->extra.eatModel, point->pos);
      guest->holdInHand(AssetIds::Mesh::guest_cutlery, 1, recipe->extra.eatBit1);
      guest->holdInHand(AssetIds::Mesh::guest_cutlery, 2, recipe->extra.eatBit2);
      // The tavern's vessel for the recipe is what the eater holds: its pose by the body's sex.
      SetSlotIdle(*guest, tavernState.knownRecipes.vessel(recipe->extra.vessel, guest->male));
      static const UID sounds[3] = {Snd::guest_eat1, Snd::guest_eat2, Snd::guest_eat3};
      static const Flt volumes[3] = {0.35f, 0.5f, 0.6f};
      const UInt pick = Random(3u);
      guest->sound.create(sounds[pick], guest->pos()).volume(volumes[pick]).play();
    } else {
      SetSlotIdle(*guest, Anim::guest_drinking);
      guest->holdInHand(AssetIds::Mesh::guest_mug, 1, -1);
      static const UID sounds[4] = {Snd::guest_drink1, Snd::guest_drink2, Snd::guest_drink3, Snd::guest_drink4};
      static const Flt volumes[4] = {0.5f, 0.5f, 0.4f, 0.5f};
      const UInt pick = Random(4u);
      guest->sound.create(sounds[pick], guest->pos()).volume(volumes[pick]).play();
    }
  }
  CharacterStateBase::start(state);
}

Bool ChrStateEating::update(CharacterState &state) const {
  if (state.timeInState > state.timeLimit) return false;
  Guest *guest = GuestOf(state);
  if (!guest) return true;
  guest->controller.actor.group(GROUP_CHARACTER_BUSY);
  Order *order = nullptr;
  const Recipe *recipe = ServedRecipe(*guest, order);
  if (recipe && duration > 0) {
    if (Need *level = guest->requirements.find(String(recipe->kind == 1 ? u"Eat" : u"Drink")))
      level->weight = Min(Max(level->weight + gameClock.frameHours * 40 / duration, 0.0f), 40.0f);
  }
  return true;
}

void ChrStateEating::finish(CharacterState &state) const { EndMeal(state); }

void ChrStateEating::ended(CharacterState &state) const {
  if (Character *owner = state.owner()) {
    owner->sound.stop();
    SetSlotIdle(*owner, Anim::guest_seated);
  }
  CharacterStateBase::ended(state);
  EndMeal(state);
}
