#pragma once
// The dishes cooks have put down and that wait to be served: each entry names the object whose
// output part holds the dish and the dish item's id.
#include "engine/core/memb.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "game/base/tul_object.h"

class Character;
class GameObject;
class Item;

struct PreparedDish {
  ObjRef<GameObject> holder;  // empty when the item had no holder
  Ko::UID itemId;
};

struct PreparedDishes {
  Ko::Memx<PreparedDish> entries{32};

  // The item is marked waiting and listed with its holder while that is valid.
  void add(Item &item);
  // The dish in the holder's output part, searched from the last item; null when the holder is
  // stale or lacks the part or the item. An entry listed without a holder (an item read from a
  // save before its object was placed) takes the object whose output part holds the item.
  Item *resolve(PreparedDish &entry);
  // The holder of the newest dish of the recipe not claimed by a live character; null for none.
  GameObject *find(const Ko::String &recipe);
  // As find, and the dish is claimed for the character (none clears the claim).
  GameObject *reserveFor(const Ko::String &recipe, Character *character);
  // Every entry of the item's id goes.
  void removeItem(const Item &item);
  void clear() { entries.clear(); }

 private:
  PreparedDish *search(const Ko::String &recipe, Item *&dish);
};
inline PreparedDishes preparedDishes;

// Whether the list holds the text, letter case ignored.
Ko::Bool containsText(const Ko::Memc<Ko::String> &list, const Ko::String &text);

