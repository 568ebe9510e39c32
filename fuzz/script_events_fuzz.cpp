// The scripted events' and delayed actions' records from arbitrary bytes: the first byte chooses
// the event manager's record, a run of event definitions or the timer list; whatever loads is
// ticked or saved, and what was saved loads again to the same bytes.
#include <cstddef>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/io/file.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_seeds.h"
#include "game/content/scenario.h"
#include "game/base/game_clock.h"
#include "game/script/script_timer.h"
#include "game/script/scripted_event.h"

namespace {
Ko::Fuzz::Seed Saved(Ko::Byte kind, bool (*write)(Ko::File &)) {
  return Ko::Fuzz::Record([&](Ko::File &f) { write(f); }, Ko::Fuzz::Seed{kind});
}

// The definitions a loaded occurrence may name; none plays a conversation or runs on its own.
void FillCatalogue() {
  for (const char16_t *key : {u"a", u"b", u"loan"}) {
    EventDef &def = *scenario.events.getOrCreate(key);
    def.key = key;
    def.ignore = u"ignored = (ignored or 0) + 1";
  }
}

Ko::Fuzz::Seed Bytes(Ko::File &f) { return Ko::Fuzz::Written(f); }

// Saved, loaded and saved again, the bytes stay. The first load may still settle the state (an
// occurrence whose definition is missing finishes), so the check starts from a reloaded save.
void CheckSavedAgain(bool (*save)(Ko::File &), bool (*load)(Ko::File &)) {
  Ko::File settle;
  settle.writeMem();
  save(settle);
  settle.pos(0);
  Ko::Fuzz::CheckThat(load(settle), "script_events", "a saved record loads");
  Ko::File first;
  first.writeMem();
  save(first);
  Ko::Fuzz::Seed bytes = Bytes(first);
  first.pos(0);
  Ko::Fuzz::CheckThat(load(first), "script_events", "a saved record loads");
  Ko::File second;
  second.writeMem();
  save(second);
  Ko::Fuzz::CheckThat(Bytes(second) == bytes, "script_events", "a saved record loads to the same bytes");
}

bool SaveManager(Ko::File &f) { return eventManager.save(f); }
bool LoadManager(Ko::File &f) { return eventManager.load(f); }
bool SaveTimers(Ko::File &f) { return saveScriptTimers(f); }
bool LoadTimers(Ko::File &f) { return loadScriptTimers(f); }
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Ko::SetLogFileName(Ko::String());
  FillCatalogue();
  Ko::Fuzz::WriteSeedsWhenAsked([] {
    Ko::Fuzz::Seeds out;
    eventManager.add(u"a");
    eventManager.add(u"b");
    scriptedEvents[1].waitLeft = -1;
    scriptedEvents[1].attached = 1;
    scriptedEvents[1].canBeIgnored = 1;
    out.push_back(Saved(0, SaveManager));
    scriptedEvents.clear();
    EventDef def;
    def.key = u"a";
    def.name = u"An event";
    def.swIcon = u"icon";
    out.push_back(Ko::Fuzz::Record([&](Ko::File &f) { def.save(f), def.save(f); }, Ko::Fuzz::Seed{1}));
    for (int type = 0; type < 6; ++type) {
      ScriptTimer &t = scriptTimers.New();
      t.type = type;
      t.key = u"a";
      t.delay = Ko::Flt(type);
    }
    out.push_back(Saved(2, SaveTimers));
    scriptTimers.clear();
    return out;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  Ko::File f(data + 1, Ko::Int(size - 1));
  switch (data[0] % 3) {
    case 0:
      if (eventManager.load(f)) {
        CheckSavedAgain(SaveManager, LoadManager);
        gameClock.frameHours = 0.5f;
        for (int i = 0; i < 3; ++i) eventManager.update();
      }
      eventManager.reset();
      break;
    case 1:
      for (int i = 0; i < 8 && f.left() > 0; ++i) {
        EventDef def;
        if (!def.load(f)) break;
        Ko::File out;
        out.writeMem();
        def.save(out);
        out.pos(0);
        EventDef again;
        Ko::Fuzz::CheckThat(again.load(out), "script_events", "a saved definition loads");
        Ko::Fuzz::CheckThat(again.key == def.key && again.swIcon == def.swIcon && again.rest == def.rest,
                            "script_events", "a saved definition keeps its fields");
      }
      break;
    default:
      if (loadScriptTimers(f)) CheckSavedAgain(SaveTimers, LoadTimers);
      scriptTimers.clear();
      break;
  }
  return 0;
}
