#pragma once
// A worker profession: title, group of work, wage, level range, promotion and looks; and the
// catalogue of them, the running scenario's table of professions by key.
#include "engine/core/cache.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "engine/graphics/image.h"
#include "game/characters/outfit.h"

namespace Ko {
class File;
}

struct Profession {
  Profession();

  // The language text of "profession." + key into title; returns a copy.
  Ko::String localizeTitle();

  // Version 5 and the end tag "Profession". Accessories and barks are written from the last to
  // the first, so a round trip reverses them.
  Ko::Bool save(Ko::File &f) const;
  // Versions 1 to 5 (any other reads only the tag). A tier of 0 or less reads 1. A failing load
  // leaves the record as it was.
  Ko::Bool load(Ko::File &f);

  Ko::String key;
  Ko::String title;
  Ko::String group;  // "innkeeper", "laborer", "servant", "cook", "guard", "crupier"
  Ko::Int minLevel = 1;  // level needed to be promoted into it
  Ko::Int tier = 1;  // experience is gained below level 10 x tier
  Ko::Int reserved1 = 0;
  Ko::String nextKey;  // the profession a worker is promoted to
  Ko::Bool locked = false;  // the job market offers no applicants of it
  Ko::Int wage = 50;
  Ko::Int reserved2 = 0;
  Ko::Flt hireWeight = 1;  // not stored
  Ko::CacheRef<Ko::Image> icon;
  Ko::UID model;  // the object asset of its workers' character model
  Ko::Memc<Ko::UID> accessories;
  Ko::Memc<Outfit> outfits;
  Ko::Memc<Ko::String> barks;
};

// The catalogue's record of the key; null when there is none.
Profession *findProfession(const Ko::String &key);
// The record of the key, made with the defaults when missing.
Profession &professionOf(const Ko::String &key);
// Empties the catalogue and fills the sixteen built-in professions.
void createProfessions();

// The catalogue as the scenario content stores it: an int32 count, then the key and the record
// of each. A load replaces the whole catalogue; a count the bytes left cannot hold, or a record
// that fails, fails it and leaves the catalogue as it was.
Ko::Bool saveProfessionList(Ko::File &f);
Ko::Bool loadProfessionList(Ko::File &f);
