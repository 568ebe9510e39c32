/*
 * Builds the pool of tagged names from the name table and draws names from it by tag. A draw first
 * lists the matching entries as weighted indices, then picks one and copies its name, so the
 * indices hold only while the pool stays unchanged.
 */
#include "game/content/name_database.h"

#include "game/content/tables/name_table.h"

using namespace Ko;

Memc<NameEntry> NameDatabase;

NameEntry &NameEntry::setName(String n) {
  name = static_cast<String &&>(n);
  return *this;
}

NameEntry &NameEntry::tag(const String &t) {
  *tags.getOrCreate(t) = true;
  return *this;
}

void buildNameDatabase(Memc<NameEntry> &database) {
  for (Int g = 0; g < NameTableGroups; ++g) {
    const NameTableGroup &group = NameTable[g];
    String part(group.part), gender(group.gender ? group.gender : ""), region(group.region), chr(u"chr");
    for (Int i = 0; i < group.count; ++i) {
      NameEntry &entry = database.New().setName(String(group.names[i]));
      entry.tag(chr).tag(part);
      // A group without a gender has an empty string here; skipping it keeps an empty tag out of
      // its entries.
      if (gender.is()) entry.tag(gender);
      entry.tag(region);
    }
  }
}

void nameCandidates(const Memc<NameEntry> &database, Memc<WeightedOption> &candidates, const String &tag1,
                    const String &tag2, const String &tag3, const String &tag4) {
  candidates.clear();
  for (Int i = database.count() - 1; i >= 0; --i) {
    const NameEntry &entry = database[i];
    if (!entry.hasTag(tag1)) continue;
    if (tag2.is() && !entry.hasTag(tag2)) continue;
    if (tag3.is() && !entry.hasTag(tag3)) continue;
    if (tag4.is() && !entry.hasTag(tag4)) continue;
    // Equal weights give each match the same chance: one in four when four entries match.
    candidates.New().set(i, 10);
  }
}

void pickRandomName(const Memc<NameEntry> &database, String &name, const String &tag1, const String &tag2,
                    const String &tag3, const String &tag4) {
  Memc<WeightedOption> candidates;
  nameCandidates(database, candidates, tag1, tag2, tag3, tag4);
  Int index = WeightedChoice::pickIndex(candidates);
  // The name is written on both paths, so an old value does not survive a failed draw.
  if (index >= 0 && index < database.count()) name = database[index].name;
  else name.clear();
}
