// The scenario data: the stored form of the scenario record followed by the world objects, the
// body of a scenario file and the first block of every save game.
#include <memory>

#include "engine/io/file.h"
#include "game/content/catalogues.h"
#include "game/content/keyed_entries.h"
#include "game/content/scenario.h"
#include "game/base/save_rows.h"
#include "game/base/save_list.h"
#include "game/base/game_session.h"
#include "game/base/world_objects.h"
#include "game/base/tutorial_pointer.h"
#include "game/base/game_log.h"

using namespace Ko;

namespace {
constexpr Int ScenarioDataVersion = 16;
const Char8 ScenarioTag[] = "scenario";
// The fewest bytes a stored furniture record takes: its version and its end tag's length byte.
constexpr Long LeastFurnitureBytes = 5;

Int GetInt(File &f) {
  Int v = 0;
  f.get(&v, 4);
  return v;
}
void PutInt(File &f, Int v) { f.put(&v, 4); }

void PutList(File &f, const Memc<String> &list) {
  PutInt(f, list.count());
  for (const String &s : list) f.putStr(s);
}

// A list whose count the bytes left cannot hold fails without allocating.
Bool GetList(File &f, Memc<String> &list) {
  list.clear();
  Int n = GetInt(f);
  if (!f.ok) return false;
  if (Long(n) > f.left()) {
    f.ok = false;
    return false;
  }
  for (Int i = 0; i < n && f.ok; ++i) f.getStr(list.New());
  return f.ok;
}

Bool SaveFurniture(File &f, const Memc<ObjectBase> &furniture) {
  f.putUInt(UInt(furniture.count()));
  for (const ObjectBase &o : furniture)
    if (!o.save(f)) return false;
  return f.ok;
}

// Elements already in the list are read over; a record that does not read empties the list.
Bool LoadFurniture(File &f, Memc<ObjectBase> &furniture) {
  UInt n = 0;
  f.getUInt(n);
  if (!f.ok || Long(n) > f.left() / LeastFurnitureBytes) {
    f.ok = false;
    return false;
  }
  furniture.setNum(Int(n));
  for (ObjectBase &o : furniture)
    if (!o.load(f)) {
      furniture.clear();
      return true;
    }
  if (!f.ok) furniture.clear();
  return true;
}

// The dialogue lines of versions 1 to 5, read and dropped.
Bool SkipOldDialogues(File &f) {
  ContentMap<DialogueLine> lines;
  return loadKeyedEntries<&DialogueLine::key>(lines, f);
}

// The items of the version, in its order, into the record; false where a block fails at once
// (a count beyond the bytes left or a stream cut short). `stopped` tells that the reader left
// the world objects and what follows unread.
Bool ReadBody(Scenario &s, File &f, Int v, Bool readWorld, Bool &stopped) {
  stopped = false;
  if (v >= 12) s.ver = GetInt(f);
  f.getStr(s.label);
  f.getStr(s.name);
  if (v >= 4) f.getStr(s.desc);
  if (v >= 3) s.gold = GetInt(f);
  if (v >= 8) f.getStr(s.newDayScript);
  if (v >= 12) f.getStr(s.loadGameScript);
  if (!GetList(f, s.startingRes) || !GetList(f, s.startingRec)) return false;
  s.calendar.load(f);
  if (!LoadFurniture(f, s.furniture)) return false;
  if (v >= 5 && !loadKeyedEntries<&BaseResources::key>(s.resources, f)) return false;
  s.localMap.load(f);
  if (!loadKeyedEntries<&Recipe::key>(s.recipes, f)) return false;
  if (v < 5 && !loadKeyedEntries<&BaseResources::key>(s.resources, f)) return false;
  if (!loadKeyedEntries<&SocialGroup::key>(s.socialGroups, f)) return false;
  if (!loadKeyedEntries<&EventDef::key>(s.events, f)) return false;
  if (v >= 13 && !loadKeyedEntries<&Profession::key>(s.professions, f)) return false;
  if (!loadKeyedEntries<&WannabeWorker::key>(s.customWorkers, f)) return false;
  if (v >= 9 && !loadKeyedEntries<&Resident::key>(s.residents, f)) return false;
  if (!loadKeyedEntries<&Varible::name>(s.variables, f)) return false;
  if (!loadKeyedEntries<&Script::key>(s.scripts, f)) return false;
  if (v >= 2) {
    if (!loadKeyedEntries<&ImageGet::name>(s.icons, f)) return false;
    // Only version 2 keeps the stored icons.
    if (v >= 3) buildIcons(s);
  }
  if (!loadKeyedEntries<&Conversation::key>(s.conversations, f)) return false;
  if (v <= 5 && !SkipOldDialogues(f)) return false;
  if (v >= 7 && !loadKeyedEntries<&Challenge::key>(s.challenges, f)) return false;
  if (v >= 11 && !loadKeyedEntries<&Upgrade::key>(s.upgrades, f)) return false;
  if (v >= 10 && !loadKeyedEntries<&SingleTalk::name>(s.talks, f)) return false;
  if (v >= 14 && !loadKeyedEntries<&QuestBase::key>(s.quests, f)) return false;
  if (v >= 10) {
    if (v >= 12 && !readWorld) {
      stopped = true;
      return f.ok;
    }
    if (!loadWorldObjects(f)) return false;
  }
  if (v == 15) Tutorial.load(f);
  if (v == 1) buildIcons(s);
  return f.ok;
}

Bool Failed() {
  LogWarning(String(u"Loading failed at data: ") + ScenarioTag);
  return false;
}
}  // namespace

Bool Scenario::save(File &f) const {
  PutInt(f, ScenarioDataVersion);
  PutInt(f, ver);
  f.putStr(label);
  f.putStr(name);
  f.putStr(desc);
  PutInt(f, gold);
  f.putStr(newDayScript);
  f.putStr(loadGameScript);
  PutList(f, startingRes);
  PutList(f, startingRec);
  Bool ok = calendar.save(f) && SaveFurniture(f, furniture) && saveKeyedEntries(resources, f) &&
            localMap.save(f) && saveKeyedEntries(recipes, f) && saveKeyedEntries(socialGroups, f) &&
            saveKeyedEntries(events, f) && saveKeyedEntries(professions, f) && saveKeyedEntries(customWorkers, f) &&
            saveKeyedEntries(residents, f) && saveKeyedEntries(variables, f) && saveKeyedEntries(scripts, f) &&
            saveKeyedEntries(icons, f) && saveKeyedEntries(conversations, f) && saveKeyedEntries(challenges, f) &&
            saveKeyedEntries(upgrades, f) && saveKeyedEntries(talks, f) && saveKeyedEntries(quests, f) &&
            saveWorldObjects(f);
  if (!ok) return false;
  f.putStr(ScenarioTag);
  return f.ok;
}

Bool Scenario::load(File &f) { return load(f, baseContentMerged); }

Bool Scenario::load(File &f, Bool readWorld) {
  Int version = GetInt(f);
  if (!f.ok) return Failed();
  if (version < 1 || version > ScenarioDataVersion) {
    // No reader: only the end tag right after the version decides.
    if (f.getStrEqual(ScenarioTag) && f.ok) return true;
    return Failed();
  }
  // Read aside: a block that does not read leaves the record as it was.
  auto copy = std::make_unique<Scenario>();
  *copy = *this;
  Bool stopped = false;
  if (!ReadBody(*copy, f, version, readWorld, stopped)) return Failed();
  if (!stopped && !f.getStrEqual(ScenarioTag)) return Failed();
  if (!f.ok) return Failed();
  *this = *copy;
  return true;
}

void installScenarioData() {
  SaveRecordRow &row = gameStateRows.scenario;
  if (!row.save) row.save = [](File &f) { return scenario.save(f); };
  // A save holds both copies of the world objects, so the first is always read past: the
  // tavern's record follows it.
  if (!row.load) row.load = [](File &f) { return scenario.load(f, true); };
}
