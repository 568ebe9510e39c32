/*
 * Sets up a sandbox game with content worth saving and turns both the live game and its save files
 * into values a test can compare. StartStoppedSandbox has to succeed before BuildPlayedGame, which
 * works on the game's global state (tavernState, scenario, GameObjects and the modes) rather than
 * on a session handed to it. Checks then writes that same global state out as lines of text, so a
 * list taken before a load and one taken after it can be compared and explained by Differences.
 * The byte functions do the same work for the files on disk.
 */
#include "game/play/saves_played_game.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/io/file.h"
#include "engine/platform/os/system_linux.h"
#include "game/characters/character.h"
#include "game/characters/guest.h"
#include "game/characters/job_market.h"
#include "game/base/game_clock.h"
#include "game/base/mode.h"
#include "game/base/modes.h"
#include "game/base/save_game.h"
#include "game/objects/building.h"
#include "game/objects/game_object.h"
#include "game/tavern/room.h"
#include "game/tavern/tavern_state.h"
#include "game/content/scenario.h"
#include "game/world/local_map.h"
#include "game/world/location.h"
#include "support/held_furniture.h"
#include "support/play_session.h"

using namespace Ko;

namespace SavesPlay {
namespace {
std::string U8(const String &s) { return Platform::ToUtf8(s()); }

// The text is what gets compared, so a move shows up only when it changes the third decimal.
std::string At(const Vec &p) {
  char t[96];
  std::snprintf(t, sizeof t, "%.3f %.3f %.3f", double(p.x), double(p.y), double(p.z));
  return t;
}

// A catalogue entry that stands on the floor, bought as the decorate window buys it.
bool BuyAt(const ObjectBase &entry, const Vec &at) {
  // Success is read from the object count, which must grow by exactly one. The hand is emptied
  // before the count is taken, whether or not the piece was placed.
  if (!Play::Hold(entry, at)) return false;
  Int before = GameObjects.count();
  modeDecorate.placeHeld(at);
  Play::PutAway();
  return GameObjects.count() == before + 1;
}
}  // namespace

// The steps run in this order and stop at the first that fails. Speed 0 comes last, once the
// sandbox is running, and five frames pass under it.
bool StartStoppedSandbox(Play::Session &game) {
  return game.started() && game.toMenu() && game.startSandbox() && game.steps("script GameSpeed(0)\nframes 5\n");
}

// Fills `why` only when it returns false. What was built, bought or hired before a failure stays
// in the game.
bool BuildPlayedGame(std::string &why) {
  tavernState.addGold(100000, 0);
  // A room of 4 x 3 cells on the ground storey, on the first free cells of the land.
  setMode(4);
  Mode_build &build = modeBuild;
  build.freeBuild = false;
  build.roomId = 7;
  build.style = 1;
  build.stroke = false;
  const TavernState &t = tavernState;
  bool placed = false;
  // A cell is 2 units wide, so the room covers 8 by 6 units from its corner. With minX 0 and maxX
  // 20, x tries 4, 6 and 8, and the last room spans 8 to 16.
  for (Int z = Int(t.minZ) + 4; z < Int(t.maxZ) - 8 && !placed; z += 2)
    for (Int x = Int(t.minX) + 4; x < Int(t.maxX) - 10 && !placed; x += 2) {
      // Rounds down to an even coordinate: 5 becomes 4 and -3 becomes -4. The step of 2 keeps x
      // even from then on.
      x &= ~1;
      z &= ~1;
      // All 12 cells are asked about before any is laid, so a spot that is only partly free leaves
      // no stray tiles behind.
      bool free = true;
      for (Int dz = 0; dz < 6 && free; dz += 2)
        for (Int dx = 0; dx < 8 && free; dx += 2)
          if (!build.canPlaceFloor(CellKey(x + dx, 0, z + dz))) free = false;
      if (!free) continue;
      for (Int dz = 0; dz < 6; dz += 2)
        for (Int dx = 0; dx < 8; dx += 2) build.placeFloorTile(Vec(Flt(x + dx), 0, Flt(z + dz)));
      placed = true;
    }
  build.stroke = false;
  setMode(1);
  if (!placed || FloorTiles.count() < 12) {
    why = "no room of 4 x 3 cells could be built";
    return false;
  }
  // Two pieces of furniture of the catalogue on the room's middle cells.
  setMode(3);
  Int bought = 0;
  const FloorTile &first = FloorTiles[0];
  // Spots are counted from the first floor tile: with it at x 10, z 20, the pieces go to x 12 and
  // x 14, both at z 22.
  Vec corner = first.placement.pos;
  for (Int i = 0; i < scenario.furniture.count() && bought < 2; ++i) {
    const ObjectBase &entry = scenario.furniture[i];
    if (entry.locked || !entry.objectId.valid()) continue;
    Vec at = corner + Vec(Flt(2 + 2 * bought), 0, 2);
    // A refused entry leaves `bought` as it was, so the next entry of the catalogue is tried on
    // the same spot.
    if (BuyAt(entry, at)) ++bought;
  }
  setMode(1);
  if (bought < 2) {
    why = "the catalogue gave " + std::to_string(bought) + " pieces of furniture";
    return false;
  }
  // Two workers from the job market.
  Int hired = 0;
  while (hired < 2 && jobApplicants.count()) {
    if (!hireApplicant(&jobApplicants[0])) break;
    ++hired;
  }
  if (hired < 2) {
    why = "the job market gave " + std::to_string(hired) + " workers";
    return false;
  }
  // A place of the world map discovered and dealt with; the sandbox's map may have none.
  Memx<Location> &places = scenario.localMap.locations;
  if (!places.count()) places.New().key = u"savesVillage";
  Location &place = places[places.count() - 1];
  // These three fields are all printed by Checks, so a load that loses one of them changes the
  // place's line.
  place.locked = 0;
  place.influence += 12.5f;
  place.discount = 7;
  return true;
}

// Lines follow the containers' own order, so the same things in another order count as a
// difference. Applicants are covered by their number alone.
std::vector<std::string> Checks() {
  std::vector<std::string> c;
  char line[160];
  std::snprintf(line, sizeof line, "clock day %d hour %.3f total %.3f", int(gameClock.day),
                double(gameClock.hourOfDay), double(gameClock.totalHours));
  c.push_back(line);
  c.push_back("gold " + std::to_string(tavernState.gold) + " fame " + std::to_string(double(tavernState.fame)));
  c.push_back("scenario " + U8(scenario.name));
  c.push_back("floor tiles " + std::to_string(FloorTiles.count()) + " walls " + std::to_string(Walls.count()) +
              " ceilings " + std::to_string(Ceilings.count()) + " pillars " + std::to_string(Pillars.count()) +
              " doors " + std::to_string(Doors.count()));
  for (Int i = 0; i < FloorTiles.count(); ++i) {
    const CellKey &k = FloorTiles.key(i);
    c.push_back("tile " + std::to_string(k.x) + " " + std::to_string(k.y) + " " + std::to_string(k.z) + " room " +
                std::to_string(FloorTiles[i].room));
  }
  for (Int i = 0; i < Walls.count(); ++i) {
    const CellKey &k = Walls.key(i);
    c.push_back("wall " + std::to_string(k.x) + " " + std::to_string(k.y) + " " + std::to_string(k.z) + " kind " +
                std::to_string(Walls[i].kind));
  }
  for (Int i = 0; i < Rooms.count(); ++i)
    c.push_back("room " + std::to_string(Rooms.key(i)) + " cells " + std::to_string(Rooms[i].cells.count()) +
                " type " + std::to_string(Rooms[i].typeId));
  c.push_back("objects " + std::to_string(GameObjects.count()));
  for (Int i = 0; i < GameObjects.count(); ++i) {
    GameObject &o = GameObjects[i];
    c.push_back("object " + U8(o.key()) + " at " + At(o.pos()) + " room " + std::to_string(o.roomId()) + " items " +
                std::to_string(o.items.count()));
  }
  c.push_back("workers " + std::to_string(Workers.count()));
  for (Int i = 0; i < Workers.count(); ++i) {
    Worker &w = Workers[i];
    std::string tasks;
    for (Int k = 0; k < w.tasks.count(); ++k)
      if (const Task *task = w.tasks[k].get()) tasks += " " + U8(task->prototype ? task->prototype->key : String());
    c.push_back("worker " + U8(w.name()) + " " + U8(w.professionKey) + " level " + std::to_string(w.level) + " at " +
                At(w.pos()) + " state " + U8(w.ai.state.currentKey) + " tasks" + tasks);
  }
  c.push_back("guests " + std::to_string(Guests.count()));
  for (Int i = 0; i < Guests.count(); ++i)
    c.push_back("guest " + U8(Guests[i].name()) + " at " + At(Guests[i].pos()) + " state " +
                U8(Guests[i].ai.state.currentKey));
  const LocalMap &map = scenario.localMap;
  c.push_back("map " + U8(map.name) + " places " + std::to_string(map.locations.count()));
  for (Int i = 0; i < map.locations.count(); ++i) {
    const Location &l = map.locations[i];
    char line2[200];
    std::snprintf(line2, sizeof line2, "place %s locked %d visible %d influence %.3f discount %d",
                  U8(l.key).c_str(), int(l.locked), int(l.visible), double(l.influence), int(l.discount));
    c.push_back(line2);
  }
  c.push_back("applicants " + std::to_string(jobApplicants.count()));
  c.push_back("challenge " + U8(tavernState.currentChallengeKey));
  c.push_back("quests " + std::to_string(tavernState.adventurerQuests.count()));
  for (Int i = 0; i < tavernState.adventurerQuests.count(); ++i) {
    const QuestAdventurer &q = tavernState.adventurerQuests[i];
    c.push_back("quest " + U8(q.baseKey) + " " + U8(q.location) + " assigned " + std::to_string(q.assigned) +
                " result " + std::to_string(q.result));
  }
  return c;
}

// A file that does not open gives an empty string, just as an empty file does.
std::string FileBytes(const String &path) {
  std::ifstream in(U8(path), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces what the file held. The temporary stream closes at the end of the statement, so the
// bytes are written out before a caller reads the file again.
void WriteBytes(const String &path, const std::string &bytes) {
  std::ofstream(U8(path), std::ios::binary) << bytes;
}

// The header is read only to learn where it ends: a file of 1000 bytes with a header of 40 gives
// the last 960. An empty result means the file was empty or its header did not read.
std::string StateBytes(const String &path) {
  std::string all = FileBytes(path);
  if (all.empty()) return std::string();
  File f(all.data(), Int(all.size()));
  SaveHeader header;
  if (!readSaveHeader(f, header)) return std::string();
  return all.substr(size_t(f.pos()));
}

std::string Differences(const std::vector<std::string> &a, const std::vector<std::string> &b) {
  std::string out;
  int shown = 0;
  for (size_t i = 0; (i < a.size() || i < b.size()) && shown < 12; ++i) {
    std::string x = i < a.size() ? a[i] : "(none)", y = i < b.size() ? b[i] : "(none)";
    if (x == y) continue;
    out += "line " + std::to_string(i) + ": before \"" + x + "\", after \"" + y + "\"\n";
    ++shown;
  }
  return out.empty() ? "none" : out;
}

// Gives the first differing offset, counted from 0. When one string begins the other, that is the
// shorter length: "abc" and "abcd" give "at byte 3 of 3 and 4".
std::string ByteDifference(const std::string &a, const std::string &b) {
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  if (i == a.size() && i == b.size()) return "none";
  return "at byte " + std::to_string(i) + " of " + std::to_string(a.size()) + " and " + std::to_string(b.size());
}
}  // namespace SavesPlay
