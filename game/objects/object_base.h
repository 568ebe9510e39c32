#pragma once
// One entry of the scenario's furniture catalogue, the trait modifiers it carries and the wall
// paintings. Copies share their images by taking one more cache reference each.
#include "engine/core/cache.h"
#include "engine/core/map.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "engine/graphics/image.h"

namespace Ko {
class File;
}

// A trait on one object or catalogue entry: its level -3..3 and the catalogue icon of that level.
struct ObjectTrait {
  Ko::String name;  // the trait key, equal to its map key
  Ko::CacheRef<Ko::Image> icon;
  Ko::String savedText;
  Ko::Int savedNumber = 0;
  Ko::Int level = 0;
  Ko::Int kind = 0;  // the trait's number, from the catalogue

  // The level (kept within -3..3) with the catalogue's icon and number for it; a name the
  // catalogue lacks gets no icon and number 0.
  ObjectTrait &setLevel(Ko::Int new_level);
  // The catalogue's text of the level; empty at level 0 and for a name the catalogue lacks.
  Ko::String levelText() const;
  // Version 2 and the end tag "ObjectTraits".
  Ko::Bool save(Ko::File &f) const;
  // Versions 1 and 2 carry fields; every version ends with the tag. A wrong tag is logged and
  // gives false; an icon that cannot be loaded is logged and left out. The icon and number stay
  // as stored.
  Ko::Bool load(Ko::File &f);
};

// Empties the map, then reads a count and that many names, each with its trait. A count that
// the bytes left cannot hold fails before anything is made; so does a trait that fails.
Ko::Bool loadTraitMap(Ko::Map<Ko::String, ObjectTrait> &traits, Ko::File &f);

// What the player can buy and place.
struct ObjectBase {
  // Fills the entry from its Object asset: "name" and "groups" as text, "icon" as an image id
  // (none for a zero id), "price" as a whole number; the other values from the arguments. An
  // Object that cannot be loaded, or lacks one of the four parameters in itself and its bases,
  // ends the program.
  ObjectBase &createFromAsset(Ko::Byte lock, Ko::String entry_key, const Ko::UID &object, Ko::Int value_a,
                              Ko::Int value_b);
  // The trait of that key at the level, made when missing; a second call keeps the last level.
  ObjectBase &addTrait(Ko::String trait, Ko::Int level);
  ObjectBase &setStyle(Ko::String new_style);
  ObjectBase &addExtraKey(Ko::String extra_key);
  // Whether one of the comma-separated groups, blanks around it trimmed, is the name (letter
  // case ignored).
  Ko::Bool hasGroup(const Ko::String &group) const;
  // The icon, name and key into a row of a catalogue list; false for no entry.
  template <typename Row> static Ko::Bool fillListRow(Row &row, const ObjectBase *entry) {
    if (!entry) return false;
    row.image = entry->icon;
    row.text = entry->name;
    row.key = entry->key;
    return true;
  }
  // Version 4 and the end tag "ObjectBase".
  Ko::Bool save(Ko::File &f) const;
  // Versions 0 to 4; every version ends with the tag. A wrong tag is logged and gives false, with
  // the fields read so far kept.
  Ko::Bool load(Ko::File &f);

  Ko::String key;
  Ko::String name;  // text key of the display name
  Ko::Int valueA = 0;  // the built-in entries keep their room categories in it (bits 1 to 5)
  Ko::String groups;  // group names separated by ","
  Ko::String style;
  Ko::Byte locked = 0;  // not yet available to the player
  Ko::String scriptCreate, scriptUpdate, scriptRemove;
  Ko::Flt sTime = -1;
  Ko::Int price = 0;
  Ko::Map<Ko::String, ObjectTrait> objectTraits;
  Ko::Memc<Ko::String> extraKeys;
  Ko::CacheRef<Ko::Image> icon;
  Ko::UID objectId;  // the object asset that placing the entry creates
  Ko::Int valueB = 0;  // 4 for the built-in counters and tables, else 0
  // Carried with the entry and copied, read by nothing here.
  Ko::String extraText1, extraText2, extraText3, extraText4;
  Ko::Flt extraFloat = 50;
  Ko::Int extraInt1 = 0, extraInt2 = 0;
};

// A painting of a wall side: a row of the painting catalogue, found by name or by index, and what
// a wall keeps of each of its two sides.
struct PaintingInfo {
  Ko::String name;  // the catalogue key; the empty name is the default painting
  Ko::CacheRef<Ko::Image> icon;
  Ko::UID iconId;
  Ko::UID objectId;  // the object asset whose mesh is the painted side
  Ko::Int value = 100;

  // Version 2 and the end tag "PaintingInfo".
  Ko::Bool save(Ko::File &f) const;
  // Only version 2 carries fields; every version ends with the tag. A wrong tag is logged and
  // gives false; an icon that cannot be loaded is logged and left out.
  Ko::Bool load(Ko::File &f);
};
