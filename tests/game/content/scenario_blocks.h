/*
 * Block writes one scenario into a stream, going through the items in a fixed order and using the
 * version number to decide which are present. An item's bytes come from the caller's function if
 * there is one under its name, otherwise from a small default. The stream is left at its end, so
 * callers rewind it before reading.
 */
#pragma once
// Scenario data blocks of any version written by hand for the reader's tests and the fuzz
// target's seeds: each item in the version's order, empty as its own writer writes it unless
// the caller gives its bytes.
#include <functional>
#include <map>
#include <string>

#include "engine/io/file.h"
#include "game/content/calendar.h"
#include "game/base/world_objects.h"
#include "game/world/local_map.h"
#include "content_test_support.h"

namespace ScenarioBlocks {
using namespace Ko;
using ContentTest::Stream;

using Items = std::map<std::string, std::function<void(File &)>>;
inline Stream &Block(Stream &s, Int v, const Items &given = {}) {
  File &f = s.f;
  // A caller's function replaces the item whole, so it must write the count as well as the
  // records. A name the version does not have is passed over silently: "gold" given for version 2
  // writes nothing.
  auto item = [&](const char *name, std::function<void(File &)> empty) {
    auto found = given.find(name);
    (found != given.end() ? found->second : empty)(f);
  };
  auto text = [](File &f) { f.putStr(u""); };
  auto zero = [](File &f) {
    Int n = 0;
    f.put(&n, 4);
  };
  s.i32(v);
  if (v >= 12) item("ver", [](File &f) {
      Int n = 1;
      f.put(&n, 4);
    });
  item("label", text);
  item("name", text);
  if (v >= 4) item("desc", text);
  if (v >= 3) item("gold", [](File &f) {
      Int n = 5000;
      f.put(&n, 4);
    });
  if (v >= 8) item("newDay", text);
  if (v >= 12) item("loadGame", text);
  item("res", zero);
  item("rec", zero);
  item("calendar", [](File &f) { Calendar().save(f); });
  item("furniture", [](File &f) { f.putUInt(0); });
  if (v >= 5) item("resources", zero);
  item("map", [](File &f) { LocalMap().save(f); });
  item("recipes", zero);
  // The same item as above at its older place: up to version 4 it follows the recipes, from
  // version 5 it precedes the map.
  if (v < 5) item("resources", zero);
  for (const char *name : {"groups", "events"}) item(name, zero);
  if (v >= 13) item("professions", zero);
  item("workers", zero);
  if (v >= 9) item("residents", zero);
  item("variables", zero);
  item("scripts", zero);
  if (v >= 2) item("icons", zero);
  item("conversations", zero);
  if (v <= 5) item("dialogues", zero);
  if (v >= 7) item("challenges", zero);
  if (v >= 11) item("upgrades", zero);
  if (v >= 10) item("talks", zero);
  if (v >= 14) item("quests", zero);
  if (v >= 10) item("world", [](File &f) { saveWorldObjects(f); });
  // The default writes no bytes, so a version 15 block meant to be read needs the caller's
  // tutorial record.
  if (v == 15) item("tutorial", [](File &) {});
  item("tag", [](File &f) { f.putStr(u"scenario"); });
  return s;
}

}  // namespace ScenarioBlocks
