#pragma once
// What a character carries: its items, the one in use, the meshes shown in both hands and at one
// point of the body; and the catalogue of hand-held props scripts put into a hand.
#include "engine/core/map.h"
#include "engine/core/memb.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "engine/math/vec.h"
#include "game/characters/character.h"

namespace Ko {
class File;
}

// A mesh shown on the body, by the object asset whose mesh it is (zero: none).
struct BodyMesh {
  Ko::UID object;
  Ko::Int parts = 0;  // part bit mask
  Ko::Byte shown = 0;
};

struct Inventory {
  // Walking from the last item: the first book, dish or drink of the key, resource of the key,
  // tool of the name; null for none.
  Item *findBook();
  Item *findDish(const Ko::String &key);
  Item *find(const Ko::String &resource);
  Item *findTool(const Ko::String &tool);

  // With skip nothing happens; else the item (null: none) becomes the held one and gets the
  // carried mesh of its kind.
  void holdItem(Item *item, Ko::Bool skip);
  // The held item, while it still is the one, leaves the list; both hands are emptied.
  void releaseHeld();
  // Hand 1 or 2: a zero id empties it; else its mesh, the mask 1 << (bit & 31), and shown when
  // bit >= 0 (bit -1 keeps the flag). Other hands: nothing.
  void holdInHand(const Ko::UID &object, Ko::Int hand, Ko::Int bit);
  void attachMesh(const Ko::UID &object, const Ko::Vec &offset, Ko::Int slot);

  // A varint count, each item, then the held item's 16-byte id. A failing item ends the save
  // with false. A count the bytes left cannot hold fails before the list changes; a failing item
  // empties it; the held item is found again by id, the last of it.
  Ko::Bool save(Ko::File &f) const;
  Ko::Bool load(Ko::File &f);

  Ko::Memx<Item> items{32};
  ItemRef heldItem;
  BodyMesh hand1, hand2;
  BodyMesh attachment;
  Ko::Int attachmentSlot = 0;
  Ko::Vec attachmentOffset;
};

// The mesh an item is carried with, by its kind: a resource its pack's model, a dish the built-in
// dish object's and a drink the tray prop's; other kinds keep their own.
void giveCarriedMesh(Item &item);
// The mesh of the id into out: a mesh asset of that id, else the mesh of the object asset of that
// id; false and out cleared when there is none (logged when neither asset exists).
Ko::Bool acquireModelMesh(const Ko::UID &id, Ko::LinkedRef &out);

// Prop keys to their display names and model objects.
struct PropEntry {
  PropEntry &set(const Ko::UID &model_id, const Ko::String &display_name) {
    model = model_id;
    name = display_name;
    return *this;
  }
  Ko::String name;
  Ko::UID model;
};
extern Ko::Map<Ko::String, PropEntry> PropCatalogue;
// The nine built-in props, each named by its key.
void createPropCatalogue();

// The key of the tool item in hand; empty when the hand holds no tool.
Ko::String heldToolKey(const Character &character);
// The item in hand leaves the inventory and both hand meshes are cleared; goods in hand go back to
// a store, and the mug or plate of a dish in hand goes back dirty.
void putAwayHeld(Character &character);
// Whether the inventory holds a resource item whose first pack is of the key (the letter case
// counts).
Ko::Bool holdsResource(const Character &character, const Ko::String &resource);
