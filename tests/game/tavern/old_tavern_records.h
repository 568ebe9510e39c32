#pragma once
// Tavern records laid out as each old version stored them, written through the nested records'
// own writers: the fixtures of the record's tests and the seeds of its fuzz target.
#include <vector>

#include "engine/graphics/image.h"
#include "engine/graphics/renderer/camera.h"
#include "game/ai/brawl_fights.h"
#include "game/ai/delayed_actions.h"
#include "game/ai/need.h"
#include "game/ai/record_io.h"
#include "game/ai/virtual_target.h"
#include "game/characters/innkeeper_skills.h"
#include "game/characters/threats.h"
#include "game/content/keyed_entries.h"
#include "game/content/scenario.h"
#include "game/base/game_camera.h"
#include "game/base/game_clock.h"
#include "game/script/script_timer.h"
#include "game/script/scripted_event.h"
#include "game/tavern/bank.h"
#include "game/tavern/tavern_fire.h"
#include "game/tavern/tavern_state.h"
#include "game/world/map/transport.h"
#include "game/base/challenge_progress.h"
#include "game/base/quest_manager.h"
#include "support/file_bytes.h"

namespace TavernTest {
using namespace Ko;
using AIRecord::Put;

inline void PutB(File &f, Byte b) { Put(f, b); }

// What a hand-written record of an older version holds beyond its empty nested records.
struct OldRecord {
  Int gold = 77;
  Flt fame = 4.5f;
  Int gossip = 33;
  // Positions per menu list (version 0 has four lists); each position's price is its number.
  std::vector<Int> menus = {1};
  Int gridWidth = LandGridSize;
  Byte fee = 1;
  const Char *tag = u"tavern";
  const Char *image = u"";  // the reserved image's name
};

// A record laid out as the version stored it, written through the nested records' own writers.
inline std::vector<Byte> WriteOld(Int v, const OldRecord &r) {
  File f;
  f.writeMem();
  Put(f, v);
  gameCameraView.save(f);
  if (v < 17) PutB(f, 0);
  f.putStr(u"");
  f.putStr(r.image);
  Put(f, Vec(0, 0, 0));
  PutB(f, 2);
  for (Flt b : {-32.0f, 32.0f, -32.0f, 32.0f}) Put(f, b);
  Image grid;
  grid.create(r.gridWidth, LandGridSize, 1, I32, IMAGE_SOFT, 1);
  grid.save(f);
  Put(f, Int(0));
  Put(f, r.gold);
  Put(f, 0.5f);
  if (v >= 9) {
    Put(f, r.fame);
    for (Int i = 0; i < 3; ++i) Put(f, r.gossip);
  }
  Put(f, 1.0f);
  PutB(f, 1);
  if (v >= 7) Put(f, Int(1));
  if (v >= 20) {
    f.putStr(u"Old Inn");
    UID id;
    f.put(&id, sizeof(id));
    Put(f, 8.0f);
    Put(f, Int(25));
  }
  if (v >= 3) Put(f, Int(0));
  Int price = 1;
  for (size_t list = 0; list < r.menus.size(); ++list) {
    f.putUInt(UInt(r.menus[list]));
    for (Int i = 0; i < r.menus[list]; ++i) {
      MenuPosition p;
      p.price = price++;
      p.save(f);
    }
  }
  if (v >= 8) f.putUInt(0);
  if (v >= 23) questManager.save(f);
  if (v >= 2 && v <= 20) Put(f, Int(0));
  if (v >= 21) saveNeedFlags(f);
  if (v == 10 || v >= 19) gameClock.save(f);
  else Put(f, 12.0f);
  if (v < 19) Put(f, Int(3));
  tavernState.knownRecipes.save(f);
  eventManager.save(f);
  saveScriptTimers(f);
  if (v <= 5) {
    // One legacy gossip of each form.
    f.putUInt(2);
    Put(f, Int(0));
    f.putStr(u"gossip.old");
    Put(f, Int(5));
    PutB(f, 1);
    f.putStr(u"said");
    f.putStr(u"gossip");
    Put(f, Int(1));
    f.putStr(u"gossip");
  }
  f.putUInt(0);
  if (v >= 10) innkeeperSkills.save(f);
  if (v >= 4) {
    saveTransports(f);
    saveKeyedEntries(scenario.challenges, f);
  }
  if (v <= 4) f.putUInt(0);
  if (v >= 22) challengeProgress.save(f);
  if (v >= 14) {
    Put(f, 100.0f);
    Put(f, Int(99999999));
  }
  if (v >= 11) {
    Put(f, Int(500));
    for (Int i = 0; i < 4; ++i) PutB(f, 0);
    Put(f, Int(50));
    Put(f, Int(10));
    for (Flt x : {2.0f, 1.0f, 0.16f, 0.1f}) Put(f, x);
    Put(f, Int(0));
    Put(f, Int(0));
    PutB(f, 0);
    PutB(f, 0);
    Put(f, Int(0));
    Put(f, Int(0));
    Put(f, 0.0f);
    Put(f, Int(100));
    Put(f, 0.0f);
    Put(f, 3.0f);
  }
  if (v >= 12) f.putStr(u"");
  if (v >= 15) Put(f, 1.0f);
  if (v >= 16) {
    brawlController.save(f);
    tavernFire.save(f);
  }
  if (v >= 24) delayedActionController.save(f);
  if (v >= 15)
    for (Int i = 0; i < 5; ++i) Put(f, 1.0f);
  if (v >= 25) {
    Put(f, 1.0f);
    f.putUInt(0);
  }
  if (v >= 15) Put(f, 10.0f);
  if (v >= 18) bank.save(f);
  if (v >= 17) threats.save(f);
  if (v >= 13) virtualTargets.save(f);
  if (v >= 26) {
    Put(f, Int(1));
    Put(f, Int(31));
    f.putUInt(0);
    f.putStr(u"NotificationMessages");
  }
  if (v >= 28) {
    PutB(f, r.fee);
    PutB(f, 0);
    PutB(f, 0);
  }
  f.putStr(r.tag);
  return Ko::Test::FileBytes(f);
}

}  // namespace TavernTest
