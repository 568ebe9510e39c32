#pragma once
// What the task kinds and device actions ask of the goods and the hands. The goods' install
// (game/tavern) and the characters' (game/characters) fill them; all lie in the simulation
// library with their callers, so these are no inversions: they stay only while the work tests
// script the store rules and the hand meshes through them. An empty hook is the absent case its
// comment names.
#include "engine/core/cache.h"
#include "engine/core/hook_list.h"
#include "engine/core/memb.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "engine/graphics/image.h"
#include "engine/math/vec.h"

class Character;
class GameObject;
class Item;
class Room;

struct WorkHooks {
  // Goods. Whether a store of priority below the limit holds the resource (false without goods).
  Ko::Bool (*resourceInStorages)(const Ko::String &resource, Ko::Int limit) = nullptr;
  // The best store that can take the amount of the resource, seen from the position (none).
  GameObject *(*bestStorageFor)(const Ko::String &resource, Ko::Int amount, const Ko::Vec &from) = nullptr;
  // The item into the list, onto a stack of its resource while it has room (a new entry without it).
  Item *(*putItem)(const Item &item, Ko::Memx<Item> &list) = nullptr;
  // The item becomes a resource item of the key with its image (key, amount and quality alone).
  void (*setResource)(Item &item, const Ko::String &resource, Ko::Int amount, Ko::Int quality) = nullptr;

  // The object's mesh shown in the hand (1 or 2); a zero id empties it (nothing).
  void (*holdInHand)(Character &who, const Ko::UID &object, Ko::Int hand) = nullptr;
};
KO_HOOKS(WorkHooks, resourceInStorages, bestStorageFor, putItem, setResource, holdInHand)
inline WorkHooks workHooks;

// Fills the frame's hooks the needs and orders answer: the catalogue's build, the new day's
// order clean-up and the order list's save row.
void installWorkHooks();
