#pragma once
// The pool of personal names that generated people take: first names and surnames, each with a
// set of tags ("chr", its part, for first names its gender, and its region) that readers ask for.
#include "engine/core/map.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "game/base/weighted_choice.h"

struct NameEntry {
  // Both return the entry, so calls chain.
  NameEntry &setName(Ko::String name);
  // Adds a tag; a tag the entry has already stays one tag.
  NameEntry &tag(const Ko::String &tag);
  Ko::Bool hasTag(const Ko::String &tag) const { return tags.find(tag) != nullptr; }

  Ko::String name;
  Ko::Map<Ko::String, Ko::Bool> tags;  // letter case ignored; every present tag is true
};

// Built once at start-up and read only afterwards.
extern Ko::Memc<NameEntry> NameDatabase;

// Appends the built-in names in their order; the container is not emptied first.
void buildNameDatabase(Ko::Memc<NameEntry> &database);

// The entries that carry tag1 and every non-empty one of tags 2 to 4, from the last entry to the
// first, each as its entry index with weight 10.
void nameCandidates(const Ko::Memc<NameEntry> &database, Ko::Memc<WeightedOption> &candidates,
                    const Ko::String &tag1, const Ko::String &tag2 = Ko::String(),
                    const Ko::String &tag3 = Ko::String(), const Ko::String &tag4 = Ko::String());
// A copy of the name of one such entry, drawn by weight; empty when none carries the tags.
void pickRandomName(const Ko::Memc<NameEntry> &database, Ko::String &name, const Ko::String &tag1,
                    const Ko::String &tag2 = Ko::String(), const Ko::String &tag3 = Ko::String(),
                    const Ko::String &tag4 = Ko::String());
