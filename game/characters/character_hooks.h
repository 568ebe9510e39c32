#pragma once
// What the characters ask of the Parts built after them. Each hook is filled by the issue that
// builds its owner; an empty hook is the absent case its comment names.
#include "engine/core/hook_list.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/uid.h"
#include "engine/math/vec.h"

class ActionBase;
class Character;
class FightingModule;
class Item;
class Task;
class TulObject;
class Worker;
struct Resident;
struct ResourcesPack;

struct CharacterHooks {
  // Statuses: the status effect object over the character made from the asset, moved to the
  // point, removed (no effect object without them).
  void (*showStatusEffect)(Character &owner, const Ko::UID &asset) = nullptr;
  void (*moveStatusEffect)(Character &owner, const Ko::Vec &at) = nullptr;
  void (*removeStatusEffect)(Character &owner) = nullptr;
  // Worker traits: whether the worker has the trait (none without them).
  Ko::Bool (*workerHasTrait)(const Worker &worker, const Ko::Char *trait) = nullptr;
  // Delayed actions: the Action given to the owner after the delay in seconds (nothing is
  // scheduled without them).
  void (*scheduleAction)(const ActionBase &action, Character &owner, Ko::Flt delay, Ko::Byte flag,
                         TulObject *target, const Ko::String &key) = nullptr;
  // The fighting module: the character's (none without fighting) and whether it defends.
  FightingModule *(*fightingModule)(Character &character) = nullptr;
  Ko::Bool (*isDefending)(const FightingModule &module) = nullptr;
  // Resources packs: spawned as a "resources" object at the point (the pack is lost without it).
  void (*spawnResourcesPack)(const ResourcesPack &pack, const Ko::Vec &at) = nullptr;
  // Prepared dishes: a dish put out joins their list (it is not listed without them).
  void (*registerPreparedDish)(Item &dish) = nullptr;
  // Portals: how many guest entrances are open and where each is (none without them).
  Ko::Int (*openPortalCount)() = nullptr;
  Ko::Vec (*openPortalPos)(Ko::Int index) = nullptr;
  // Guests: whether a fleeing guest hides (renting a room, or its tenancy locked); the room a
  // guest entered, counted for its visit and judged the first time; the guest's resident, null
  // for a stale one; whether its resident is to be drawn covered. Without guests: no, nothing,
  // none and no.
  Ko::Bool (*hidesWhenFleeing)(const Character &guest) = nullptr;
  void (*guestEnteredRoom)(Character &guest, Ko::Int room) = nullptr;
  Resident *(*residentOf)(const Character &guest) = nullptr;
  Ko::Bool (*drawnCovered)(const Character &guest) = nullptr;
  // Tavern statistics: a resource taken out of a storage (not counted without them).
  void (*countResourceTaken)(const Ko::String &resource, Ko::Int amount) = nullptr;
  // The task manager, for re-linking after a load (nothing is found without it).
  Task *(*findTask)(const Ko::UID &id) = nullptr;
};
KO_HOOKS(CharacterHooks, showStatusEffect, moveStatusEffect, removeStatusEffect, workerHasTrait, scheduleAction,
         fightingModule, isDefending, spawnResourcesPack, registerPreparedDish, openPortalCount, openPortalPos,
         hidesWhenFleeing, guestEnteredRoom, residentOf, drawnCovered, countResourceTaken, findTask)
inline CharacterHooks characterHooks;

// Fills the hooks the characters answer for the Parts below them: the actions' state switch,
// dropping, leaving places, carrying a person and the stuck test, and the objects' seat relink;
// then the guests' own and the animal list.
void installCharacterHooks();
