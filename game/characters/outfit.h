#pragma once
// A body look of a profession, a social group or a named resident: the mesh to wear, the body
// parts it covers, its layer (the number of mesh variants to draw one from) and whether its mesh
// has a head of its own.
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"

namespace Ko {
class File;
}

struct Outfit {
  Outfit &set(const Ko::UID &mesh, Ko::Int part_bits, Ko::Int layer_number, Ko::Bool enabled_flag, Ko::Flt entry_weight);

  // Version 2 and the end tag "Outfit"; name and weight stay out. A load reads versions 1 (no
  // flag) and 2; any other version reads only the tag.
  Ko::Bool save(Ko::File &f) const;
  Ko::Bool load(Ko::File &f);

  Ko::String name;
  Ko::Int parts = 0;  // body-part bits ORed into the wearer's part flags
  Ko::Byte enabled = 0;  // the mesh has a head: no separate head is added
  Ko::UID meshId;  // the object asset whose mesh is worn
  Ko::Int layer = 1;  // mesh variants; a random one below it is drawn
  Ko::Flt weight = 10;
};

// An unsigned varint count, then each outfit. Writing stops at a failing entry with false.
Ko::Bool SaveOutfits(Ko::File &f, const Ko::Memc<Outfit> &outfits);
// A count the bytes left cannot hold fails before the list changes; a failing entry, or a
// stream no longer good after the list, empties it and fails.
Ko::Bool LoadOutfits(Ko::File &f, Ko::Memc<Outfit> &outfits);
