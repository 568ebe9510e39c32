// Script functions that stage the current character: walking, teleporting, vanishing, actions
// now and later, states, animations, barks, removal from play and killing.
#include <lua.hpp>

#include "engine/core/uid.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/delayed_actions.h"
#include "game/ai/virtual_target.h"
#include "game/characters/animation_catalogue.h"
#include "game/characters/resident.h"
#include "game/script/functions/script_character.h"
#include "game/script/script_functions.h"
#include "game/script/script_limits.h"
#include "game/gui/game_gui.h"
#include "game/tavern/room.h"

using namespace Ko;

namespace {
// The kinds these functions give are named by their class: the registry may know them under
// other keys.
const char *const MoveTo = "ActionGuest_MoveTo", *const Vanish = "Action_Vanish", *const PlayScript = "ActionGuest_PlayScript",
                  *const PlayAnimation = "ActionGuest_PlayAnimation", *const HookerMurder = "ActionVedeta_HookerMurder",
                  *const Die = "Action_Die";

// The action of the kind given to the character; null when either is missing.
Action *GiveKind(Character *character, const char *className) {
  const ActionBase *kind = character ? findActionClass(className) : nullptr;
  // The pointer lets the caller fill in the action afterwards, as ChrVanish does with its wait.
  return kind ? &GiveAction(*character, *kind) : nullptr;
}

// The animation of the catalogue key, when the argument is a text.
const AnimationEntry *AnimationArg(lua_State *L, Int i) {
  // Numbers are refused even though Lua could turn them into text; an absent argument gives null
  // like a wrong one.
  if (ScriptArgCount(L) < i || lua_type(L, i) != LUA_TSTRING) return nullptr;
  return findAnimation(ScriptArgText(L, i));
}

// ChrAddAction and ChrCheckAction: the start's result; the action stays on the list.
Action *AddKeyedAction(lua_State *L, Bool &started) {
  // Set first, so that the early return below reports a failed start.
  started = false;
  Character *character = ScriptChr();
  const ActionBase *kind = character ? findAction(ScriptArgText(L, 1)) : nullptr;
  if (!kind || !ScriptAddsEntry()) return nullptr;
  const String target = ScriptArgText(L, 2);
  Action &action = character->ai.pushAction();
  action.setup(*kind, *character);
  // The text goes in between setup and start, so it is in place when the action starts.
  if (target.is()) action.extra.text = target;
  started = action.start(true);
  return &action;
}
}  // namespace

int Lua_ChrMoveTo(lua_State *L) {
  Character *character = ScriptChr();
  if (!character || ScriptArgCount(L) < 3) return 0;
  // The kind and the object limit are checked before the target is made, so a refused move leaves
  // no entry in virtualTargets.
  const ActionBase *kind = findActionClass(MoveTo);
  // Each move makes a target of its own.
  if (!kind || !ScriptMayCreateObject("ChrMoveTo", virtualTargets.count(), ScriptEntryCost)) return 0;
  UID id;
  // The text of the new id is at once the target's key, its name and, at the end, the action's
  // text.
  const String key = id.makeNew().toText();
  VirtualTarget &target = virtualTargets.get(key);
  target.name = key;
  target.position = Vec(ScriptArgFloat(L, 1), ScriptArgFloat(L, 2), ScriptArgFloat(L, 3));
  Action &action = character->ai.pushAction();
  action.setup(*kind, *character);
  action.setTarget(&target);
  action.start(true);
  // Written after start, unlike the text in AddKeyedAction, so start runs without the key.
  action.extra.text = key;
  return 0;
}

int Lua_ChrTeleportTo(lua_State *L) {
  Character *character = ScriptChr();
  if (character && ScriptArgCount(L) >= 3)
    character->pos(Vec(ScriptArgFloat(L, 1), ScriptArgFloat(L, 2), ScriptArgFloat(L, 3)));
  return 0;
}

int Lua_ChrVanish(lua_State *L) {
  if (ScriptArgCount(L) < 1) return 0;
  if (Action *action = GiveKind(ScriptChr(), Vanish)) action->waitTimer = ScriptArgFloat(L, 1);
  return 0;
}

int Lua_ChrRemove(lua_State *) {
  Character *character = ScriptChr();
  if (!character) return 0;
  Guest *guest = asGuest(character);
  // A guest goes through removeGuest, a worker is only marked. The guest is still used further
  // down, so removeGuest must leave the object alive.
  if (guest) removeGuest(*guest);
  else if (Worker *worker = asWorker(character)) worker->removalPending = 1;
  character->ai.customAI = 1;
  character->ai.actions.clear();
  closeCardOf(*character);
  // Clearing the actions and closing the card concern both kinds of character; the room and the
  // visit concern guests alone.
  if (!guest) return 0;
  if (guest->rentedRoom != -1)
    if (Room *room = Rooms.find(guest->rentedRoom)) {
      // Both sides of the tenancy are undone, the guest's room number and the room's renter, so
      // that neither points at the other. The value -1 stands for no room.
      guest->rentedRoom = -1;
      guest->setDefaultState(String(u"wonderGuest"));
      room->renter.clear();
    }
  // Runs for guests without a room too, and after the room has been given up.
  guest->endVisit();
  return 0;
}

int Lua_ChrRun(lua_State *L) {
  Character *character = ScriptChr();
  if (!character) return 0;
  // With an argument the call sets the flag, without one it only reads it; the answer is the
  // stored value either way.
  if (ScriptArgCount(L) >= 1) character->running = ScriptArgFlag(L, 1) ? 1 : 0;
  return ScriptReturnFlag(L, character->running != 0);
}

int Lua_ChrCustomAI(lua_State *L) {
  if (Character *character = ScriptChr()) character->ai.customAI = ScriptArgFlag(L, 1, true) ? 1 : 0;
  return 0;
}

int Lua_ChrForceStay(lua_State *L) {
  Guest *guest = asGuest(ScriptChr());
  // Without a guest the argument itself is echoed and nothing is stored.
  if (!guest) return ScriptReturnFlag(L, ScriptArgFlag(L, 1));
  if (ScriptArgCount(L) >= 1) guest->tenancyLocked = ScriptArgFlag(L, 1) ? 1 : 0;
  return ScriptReturnFlag(L, guest->tenancyLocked != 0);
}

int Lua_ChrAddAction(lua_State *L) {
  Bool started = false;
  // The flag stays false for a missing character, an unknown key or a refused entry, just as for a
  // start that failed.
  AddKeyedAction(L, started);
  return ScriptReturnFlag(L, started);
}

// The check really pushes and starts the action, then fails it if the start worked. What the start
// does to the character therefore happens here as well.
int Lua_ChrCheckAction(lua_State *L) {
  Bool started = false;
  // A start that failed has already run the kind's failure; it is not run twice.
  if (Action *action = AddKeyedAction(L, started); action && started) action->fail(String(u"was just checking if possible"));
  return ScriptReturnFlag(L, started);
}

int Lua_ChrAddActionDelayed(lua_State *L) {
  Character *character = ScriptChr();
  // The delay is the first argument and the key the second, while ChrAddAction takes the key
  // first.
  const ActionBase *kind = character ? findAction(ScriptArgText(L, 2)) : nullptr;
  if (kind && ScriptAddsEntry()) delayedActionController.add(*kind, *character, ScriptArgFloat(L, 1), true, nullptr, String());
  // False on every path, so a script cannot tell from it whether the action was queued.
  return ScriptReturnFlag(L, false);
}

int Lua_ChrClearActions(lua_State *) {
  if (Character *character = ScriptChr()) {
    character->ai.actions.clear();
    // Emptying the list is followed by ending the walk and dropping what is carried; customAI
    // keeps its value, unlike in ChrRemove.
    character->stopMove();
    character->dropCarried();
  }
  return 0;
}

int Lua_ChrScriptAction(lua_State *L) {
  Character *character = ScriptChr();
  const ActionBase *kind = character ? findActionClass(PlayScript) : nullptr;
  if (!kind || !ScriptAddsEntry()) return 0;
  Action &action = character->ai.pushAction();
  action.setup(*kind, *character);
  // Both arguments are optional: a text fills extra.text and a known animation key fills extra.id,
  // each before the start.
  if (ScriptArgCount(L) >= 1 && lua_type(L, 1) == LUA_TSTRING) action.extra.text = ScriptArgText(L, 1);
  if (const AnimationEntry *animation = AnimationArg(L, 2)) action.extra.id = animation->animationId;
  action.start(true);
  return 0;
}

int Lua_ChrSetDefaultState(lua_State *L) {
  if (Character *character = ScriptChr()) {
    character->setDefaultState(ScriptArgText(L, 1));
    // Switches over right away, so the new default does not wait for the current state to end.
    character->ai.state.switchToDefault(false);
  }
  return 0;
}

int Lua_PlayAnim(lua_State *L) {
  Character *character = ScriptChr();
  const AnimationEntry *animation = character ? AnimationArg(L, 1) : nullptr;
  if (!animation) return 0;
  const CharacterStateBase *state = character->ai.state.current;
  // A current state of priority 3 or higher refuses the animation; priority 2, or no state at all,
  // lets it through.
  if (state && state->priority >= 3) return 0;
  const ActionBase *kind = findActionClass(PlayAnimation);
  if (!kind || !ScriptAddsEntry()) return 0;
  Action &action = character->ai.pushAction();
  action.setup(*kind, *character);
  action.extra.id = animation->animationId;
  action.start(true);
  return 0;
}

int Lua_ChrPlayBark(lua_State *) {
  if (Guest *guest = asGuest(ScriptChr())) guest->bark();
  return 0;
}

int Lua_hookerMurder(lua_State *L) {
  // Two searches by name are counted as two passes over the guests, 80 visits for 40 guests. The
  // product is formed in Long so that it cannot overflow Int.
  ScriptVisits(2 * Long(Guests.count()));
  Guest *killer = findGuestByResidentName(ScriptArgText(L, 1));
  Guest *victim = findGuestByResidentName(ScriptArgText(L, 2));
  if (!killer || !victim) return 0;
  const Room *room = killer->rentedRoom != -1 ? Rooms.find(killer->rentedRoom) : nullptr;
  // The killer must rent a room that has objects of both groups; where the victim is plays no part
  // here.
  if (room && room->hasObjectOfGroup(String(u"changingScreens")) && room->hasObjectOfGroup(String(u"vedetaBeds")))
    if (const ActionBase *kind = findActionClass(HookerMurder)) {
      Action &action = killer->ai.pushAction();
      action.setup(*kind, *killer);
      action.setTarget(victim);
      action.start(true);
    }
  // Reached whether or not the action was given; only a missing killer or victim returns nothing.
  return ScriptReturnLast(L);
}

int Lua_Murder(lua_State *) {
  // Acts on the character whose card is open, not on the script's current one.
  Character *shown = guestCardCharacter();
  if (shown) GiveKind(shown, Die);
  return 0;
}

int Lua_MurderAll(lua_State *) {
  ScriptVisits(Guests.count());
  // The count is read again on each turn, so the index stays in range if the list shrinks.
  for (Int i = 0; i < Guests.count(); ++i) GiveKind(&Guests[i], Die);
  return 0;
}
