/*
 * Holds the manifest lookup against a plain scan of the same table, which is slow but easy to see
 * through. The scan supplies the expected entry for chosen keys, a map of first entries does so
 * for the whole generated table, and a small table made here covers repeated entries. Results are
 * compared as pointers into the table, so finding a different entry with an equal id would still
 * fail.
 */
#include "game/base/manifest_ids.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <utility>

#include "content/asset_ids.h"

namespace {
using namespace Ko;

// What a scan from the table's start finds: the first entry of that kind and key, exactly.
const AssetIds::Entry *Scan(const AssetIds::Entry *table, UInt count, const char *kind, const char *key) {
  for (UInt i = 0; i < count; ++i)
    if (!std::strcmp(table[i].kind, kind) && !std::strcmp(table[i].key, key)) return &table[i];
  return nullptr;
}

// Gives the address of the id inside the table, not a copy, so that callers can check which entry
// was found. Null if there is none.
const UID *ScanTable(const char *kind, const char *key) {
  const AssetIds::Entry *e = Scan(AssetIds::Table, UInt(std::size(AssetIds::Table)), kind, key);
  return e ? &e->id : nullptr;
}

// Turns each ASCII letter into its other case and leaves digits and dots alone: "fightHurt.3"
// becomes "FIGHThURT.3".
std::string Swapped(std::string s) {
  for (char &c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    else if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

TEST(ManifestIds, TheLookUpFindsWhatAScanOfTheGeneratedTableFinds) {
  struct Case {
    const char *kind, *key;
    bool present;
  };
  const Case cases[] = {
      {"Image", "portrait.general", true},
      {"Sound", "VedadeL1", true},
      {"Sound", "fightHurt.female.3", true},
      // One key under several kinds: each kind has its own entry.
      {"Image", "Campaign", true},
      {"Video", "Campaign", true},
      {"Scenario", "Campaign", true},
      {"Mesh", "building.ceiling", true},
      {"Object", "building.ceiling", true},
      {"Sound", "building.ceiling", false},
      // Keys told apart only by their letter case, under two kinds.
      {"Gui", "Object", true},
      {"ObjType", "OBJECT", true},
      {"Gui", "OBJECT", false},
      {"ObjType", "Object", false},
      {"objtype", "OBJECT", false},
      {"Image", "Portrait.general", false},
      {"Sound", "vedadeL1", false},
      // Near misses and empty parts.
      {"Image", "portrait.nobody", false},
      {"Image", "portrait.", false},
      {"Image", "portrait.general ", false},
      {"Image", "", false},
      {"", "portrait.general", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.key);
    const UID *scanned = ScanTable(c.kind, c.key);
    // The present column is written by hand, so the scan and the lookup cannot agree on a wrong
    // answer unnoticed. Being an assertion, it also stops the test before a null scanned is
    // dereferenced below.
    ASSERT_EQ(scanned != nullptr, c.present);
    EXPECT_EQ(findManifestId(c.kind, c.key), scanned);
    // Asked only for keys that exist, since manifestId ends the program on others, as the last
    // test shows.
    if (c.present) EXPECT_EQ(manifestId(c.kind, String(c.key)), *scanned);
  }
  // Null parts are tried on the lookup alone; the scan's strcmp must not be given them.
  EXPECT_EQ(findManifestId(nullptr, "portrait.general"), nullptr);
  EXPECT_EQ(findManifestId("Image", nullptr), nullptr);
}

TEST(ManifestIds, EveryEntryIsFoundAsTheScanFindsItAndNotInAnotherLetterCase) {
  std::map<std::pair<std::string, std::string>, const UID *> first;
  // emplace keeps a pair that is already there, so each kind and key maps to its first entry, just
  // as a scan would find it, without scanning the table again for every entry.
  for (const AssetIds::Entry &e : AssetIds::Table) first.emplace(std::make_pair(e.kind, e.key), &e.id);
  for (const AssetIds::Entry &e : AssetIds::Table) {
    EXPECT_EQ(findManifestId(e.kind, e.key), first.at({e.kind, e.key})) << e.kind << " " << e.key;
    const std::string other = Swapped(e.key);
    // A key without letters is its own swapped form and has just been checked.
    if (other == e.key) continue;
    // The swapped key may be a real entry of the same kind. Then that entry is expected, otherwise
    // null.
    auto at = first.find({e.kind, other});
    EXPECT_EQ(findManifestId(e.kind, other.c_str()), at == first.end() ? nullptr : at->second) << e.kind << " " << other;
  }
}

TEST(ManifestIds, OfEqualEntriesTheTablesFirstIsFound) {
  // The rows are deliberately unsorted. Sound "b" stands at 0, 3 and 6 and Sound "a" at 2 and 5,
  // so 0 and 2 must be found; "B" at 4 is a key of its own.
  const AssetIds::Entry table[] = {
      {"Sound", "b", UID(1, 0, 0, 0), false}, {"Image", "a", UID(2, 0, 0, 0), false},
      {"Sound", "a", UID(3, 0, 0, 0), false}, {"Sound", "b", UID(4, 0, 0, 0), false},
      {"Sound", "B", UID(5, 0, 0, 0), false}, {"Sound", "a", UID(6, 0, 0, 0), false},
      {"Sound", "b", UID(7, 0, 0, 0), false},
  };
  constexpr UInt count = UInt(std::size(table));
  // The index works in an array supplied by the caller, one slot per entry. Declared before the
  // index, it also outlives it.
  UInt order[count];
  const ManifestIndex index(table, count, order);
  struct Case {
    const char *kind, *key;
    const AssetIds::Entry *found;
  };
  const Case cases[] = {
      {"Sound", "b", &table[0]}, {"Sound", "a", &table[2]}, {"Sound", "B", &table[4]}, {"Image", "a", &table[1]},
      {"Image", "b", nullptr},   {"Sound", "c", nullptr},   {"Sound", "", nullptr},    {"A", "a", nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.key);
    EXPECT_EQ(Scan(table, count, c.kind, c.key), c.found);
    EXPECT_EQ(index.find(c.kind, c.key), c.found);
  }
}

TEST(ManifestIds, AKeyTheManifestLacksEndsTheProgramNamingIt) {
  // In this style the child process starts the test program afresh and runs only this test,
  // instead of carrying on from a fork, which is more dependable if other threads exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(manifestId("Image", u"portrait.nobody"), "The manifest has no Image \"portrait.nobody\"");
}
}  // namespace
