#include "support/busy_tavern.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <thread>
#include <utility>

#include "engine/app/application.h"
#include "engine/core/text.h"
#include "engine/math/random.h"
#include "engine/platform/os/system_linux.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/ai.h"
#include "game/ai/task.h"
#include "game/characters/character.h"
#include "game/characters/guest.h"
#include "game/characters/job_market.h"
#include "game/characters/portal.h"
#include "game/characters/profession.h"
#include "game/characters/wannabe_worker.h"
#include "game/content/scenario.h"
#include "game/base/game_camera.h"
#include "game/base/game_clock.h"
#include "game/base/mode.h"
#include "game/base/modes.h"
#include "game/objects/building.h"
#include "game/objects/door.h"
#include "game/objects/floor_tile.h"
#include "game/objects/game_object.h"
#include "game/tavern/room.h"
#include "game/tavern/recipe.h"
#include "game/tavern/room_types.h"
#include "game/tavern/item.h"
#include "game/tavern/storage.h"
#include "game/tavern/tavern_state.h"
#include "support/held_furniture.h"
#include "support/play_session.h"

using namespace Ko;

namespace BusyTavern {
namespace {
// Cells of 2 x 2 units. The halls are large, as a busy house's are: many small halls, one door
// each, spread the house so wide that no order was brought within the timed frames.
struct Cells {
  Int x, z;
};
constexpr Int Hall = 1;  // the room type where the guests eat and drink
constexpr Cells HallCells{8, 6}, OtherCells{5, 4};
constexpr int FurnitureWanted = 500, WorkersWanted = 30, GuestsWanted = 100;
constexpr Int FurnitureCosts = 3;  // the statistics' category of the decorate mode's purchases

std::string U8(const String &s) { return Platform::ToUtf8(s()); }

const ObjectBase *Entry(const Char *key) {
  for (Int i = 0; i < scenario.furniture.count(); ++i)
    if (Equal(scenario.furniture[i].key, String(key)) && scenario.furniture[i].objectId.valid())
      return &scenario.furniture[i];
  return nullptr;
}

// As the decorate window takes a catalogue entry and a click puts it down: held, checked where it
// would stand, paid, placed.
bool BuyAt(const ObjectBase &entry, const Vec &at) {
  GameObject *held = Play::Hold(entry, at);
  if (!held) return false;
  bool bought = false;
  if (Mode_decorate::canPlace(*held, false) && tavernState.spendGold(modeDecorate.price, FurnitureCosts)) {
    modeDecorate.placeHeld(at);
    bought = true;
  }
  Play::PutAway();
  return bought;
}

bool Steps(const std::string &text, std::string &why) {
  std::string error;
  if (Game(why)->steps(text, &error)) return true;
  why = "steps \"" + text + "\": " + error;
  return false;
}

// The door ids of the room with the id.
Int RoomDoors(Int id) {
  const Room *room = Rooms.find(id);
  return room ? room->doors.count() : 0;
}

// A room of the type on the block of cells from (x0, z0), with a door in one of its outer walls,
// painted and clicked as the build mode's room and door tools take them. The click's ray may
// meet a wall of a room in front before the one aimed at, so the door counts only once it stands
// in this room's own wall; the far wall comes first, as no room stands beyond it yet.
bool BuildRoom(Int x0, Int z0, const Cells &c, Int type, Int id, Int doorsWanted, std::string &why) {
  Mode_build &build = modeBuild;
  setMode(4);
  build.tool = 1;
  build.freeBuild = false;
  build.roomId = id;
  build.style = type;
  build.stroke = false;
  for (Int dz = 0; dz < c.z; ++dz)
    for (Int dx = 0; dx < c.x; ++dx) build.placeFloorTile(Vec(Flt(x0 + 2 * dx), 0, Flt(z0 + 2 * dz)));
  build.stroke = false;
  // The middle of each outer wall in turn, until one takes the door.
  const Int midX = x0 + 2 * (c.x / 2), midZ = z0 + 2 * (c.z / 2);
  const Vec sides[] = {Vec(Flt(midX), 0, Flt(z0 + 2 * c.z - 1)), Vec(Flt(midX), 0, Flt(z0 - 1)),
                       Vec(Flt(x0 - 1), 0, Flt(midZ)), Vec(Flt(x0 + 2 * c.x - 1), 0, Flt(midZ))};
  build.tool = 2;
  build.style = 1;
  for (const Vec &at : sides) {
    gameCamera.jumpTo(at);
    char line[160];
    std::snprintf(line, sizeof line, "frames 3\nclick world %.1f %.1f\nframes 2\n", double(at.x), double(at.z));
    if (!Steps(line, why)) return false;
    if (RoomDoors(id) >= doorsWanted) break;
  }
  build.tool = 1;
  setMode(1);
  if (!RoomDoors(id)) {
    why = "room " + std::to_string(id) + " took no door";
    return false;
  }
  return true;
}

// The land's free blocks of a room's size, two cells of walkway between them, kept off the open
// entrances: a room over one takes in the guests it brings, and they may find no way out. With
// one cell between the rooms the crowd jams the lanes and nobody reaches a seat or a guest.
constexpr Int Walkway = 2;
bool FreeBlock(Int x0, Int z0, const Cells &c) {
  constexpr Flt Clearance = 3;
  for (Int i = 0; i < tavernState.openPortals.count(); ++i) {
    const Vec at = tavernState.openPortals[i]->position;
    if (at.x > Flt(x0 - 1) - Clearance && at.x < Flt(x0 + 2 * c.x - 1) + Clearance &&
        at.z > Flt(z0 - 1) - Clearance && at.z < Flt(z0 + 2 * c.z - 1) + Clearance)
      return false;
  }
  Mode_build &build = modeBuild;
  build.stroke = false;
  for (Int dz = -Walkway; dz < c.z + Walkway; ++dz)
    for (Int dx = -Walkway; dx < c.x + Walkway; ++dx)
      if (!build.canPlaceFloor(CellKey(x0 + 2 * dx, 0, z0 + 2 * dz))) return false;
  return true;
}

// Whether the floor cell is one inside a door of the room or the next one in, which stay free
// to walk through.
bool ByDoor(Int id, const CellKey &cell) {
  const Room *room = Rooms.find(id);
  if (!room) return false;
  for (Int d = 0; d < room->doors.count(); ++d) {
    const Door *door = Doors.find(room->doors[d]);
    if (!door) continue;
    const CellKey e = door->cell;
    for (Int side : {1, -1}) {
      const Int dx = door->orientation ? 0 : side, dz = door->orientation ? side : 0;
      const FloorTile *inner = FloorTiles.find(e.offset(dx, 0, dz));
      if (!inner || inner->room != id) continue;
      if (cell == e.offset(dx, 0, dz) || cell == e.offset(3 * dx, 0, 3 * dz)) return true;
    }
  }
  return false;
}

// Two rooms in three are halls where the guests eat and drink; the others are of every other
// type in turn.
Int TypeOf(const Memc<Int> &types, int room) {
  Memc<Int> others;
  for (Int i = 0; i < types.count(); ++i)
    if (types[i] != Hall) others.add(types[i]);
  const bool hall = room % 3 != 2 && others.count() < types.count();
  return hall || !others.count() ? Hall : others[(room / 3) % others.count()];
}

// The furniture of a room: what its type is for first (a hall's counter, barrel, shelf and
// dishwasher, a kitchen's stove, chest, wood holder and shelf, a storage room's chest, barrel,
// shelf and wood holder), then tables with a chair each (in a hall nothing else) and whatever
// else the catalogue sells, on the middles of the cells.
int Furnish(Int x0, Int z0, const Cells &c, Int id, Int type, int room, int wanted) {
  static const Char *const hall[] = {u"counterBar1", u"barrel", u"shelf", u"dishwasher"},
                              *const kitchen[] = {u"stove1", u"chest", u"woodholder", u"shelf"},
                              *const storage[] = {u"chest", u"barrel", u"shelf", u"woodholder"};
  const Char *const *firsts = type == Hall ? hall : type == 2 ? kitchen : type == 3 ? storage : nullptr;
  // Whatever burns fuel stands where it is wanted, not in every room at random.
  static const Char *const burning[] = {u"fireplaces", u"larders",  u"fuelCandles", u"fuelFat", u"fuelWood",  u"ovens",
                                        u"cauldrons",  u"stoves",   u"Grill",       u"brewery", u"smokehouses"};
  Memc<const ObjectBase *> others;
  for (Int i = 0; i < scenario.furniture.count(); ++i) {
    const ObjectBase &e = scenario.furniture[i];
    if (e.locked || !e.objectId.valid() || e.hasGroup(String(u"plot"))) continue;
    bool burns = false;
    for (const Char *g : burning) burns |= bool(e.hasGroup(String(g)));
    if (!burns) others.add(&e);
  }
  const ObjectBase *table = Entry(u"table"), *chair = Entry(u"nChair1");
  setMode(3);
  int bought = 0, next = 0;
  static int other = 0;
  // Every other row of cells stays an aisle, on the side the chairs face their tables from:
  // packed wall to wall, nobody reached a counter, a store or a seat.
  for (Int dz = 1; dz < c.z && bought < wanted; dz += 2)
    for (Int dx = 0; dx < c.x && bought < wanted; ++dx) {
      const Vec at(Flt(x0 + 2 * dx), 0, Flt(z0 + 2 * dz) + 0.3f);
      if (ByDoor(id, CellKey(x0 + 2 * dx, 0, z0 + 2 * dz))) continue;
      if (firsts && next < 4) {
        if (const ObjectBase *e = Entry(firsts[next]); e && BuyAt(*e, at)) ++bought;
        ++next;
        continue;
      }
      if ((type == Hall || (dx + dz + room) % 2 == 0) && table && chair) {
        if (BuyAt(*table, at)) {
          ++bought;
          if (BuyAt(*chair, at + Vec(0, 0, -0.8f))) ++bought;
        }
        continue;
      }
      for (int tries = 0; tries < 8 && others.count(); ++tries) {
        const ObjectBase &e = *others[other++ % others.count()];
        if (BuyAt(e, at)) {
          ++bought;
          break;
        }
      }
    }
  setMode(1);
  return bought;
}

void SetDuty(Worker &w, const Char *duty, Int level) {
  for (Int i = 0; i < w.duties.count(); ++i)
    if (Equal(w.duties[i].name, duty, true)) w.duties[i].slots[0] = level;
}

int StoredUnits() {
  int units = 0;
  for (Int i = 0; i < GameObjects.count(); ++i) {
    GameObject &o = GameObjects[i];
    if (!o.inGroup(u"storages")) continue;
    for (Int s = 0; s < o.storages.count(); ++s) units += int(o.storages[s].totalCount());
  }
  return units;
}
// Units of the resource in the stores.
int Stored(const String &key) {
  int units = 0;
  for (Int i = 0; i < GameObjects.count(); ++i)
    for (Int p = 0; p < GameObjects[i].storages.count(); ++p)
      for (Int k = 0; k < GameObjects[i].storages[p].items.count(); ++k) {
        Item &item = GameObjects[i].storages[p].items[k];
        if (item.isResource(key)) units += int(item.value);
      }
  return units;
}

bool Stocked(const Recipe &recipe) {
  for (const String &ingredient : recipe.ingredients)
    if (!Stored(ingredient)) return false;
  return Stored(String(recipe.kind == 2 ? u"mugs" : u"plates")) > 0;
}
}  // namespace

std::string Scene::text() const {
  std::string t = "rooms " + std::to_string(rooms) + ", floor tiles " + std::to_string(floorTiles) + ", walls " +
                  std::to_string(walls) + ", doors " + std::to_string(doors) + ", furniture " +
                  std::to_string(furniture) + ", objects " + std::to_string(objects) + ", workers " +
                  std::to_string(workers) + " of " + std::to_string(professions) + " professions, guests " +
                  std::to_string(guests) + ", goods in stores " + std::to_string(goods) + "; guest states:";
  for (const auto &[key, n] : guestStates) t += " " + key + " " + std::to_string(n);
  t += "; guest actions:";
  for (const auto &[key, n] : guestActions) t += " " + key + " " + std::to_string(n);
  t += "; worker states:";
  for (const auto &[key, n] : workerStates) t += " " + key + " " + std::to_string(n);
  t += "; worker actions:";
  for (const auto &[key, n] : workerActions) t += " " + key + " " + std::to_string(n);
  t += "; menu positions " + std::to_string(menu);
  return t;
}

namespace {
Play::Session *game = nullptr;
}  // namespace

Play::Session *Game(std::string &why) {
  static std::string failed;
  if (!game && failed.empty()) {
    game = new Play::Session(false);
    if (!game->started()) failed = "the start-up failed";
    else if (!game->toMenu()) failed = "the main menu was not reached";
    else if (!game->startSandbox()) failed = "the sandbox did not start";
  }
  if (!failed.empty()) {
    why = failed;
    return nullptr;
  }
  return game;
}

void End() {
  delete game;
  game = nullptr;
}

void TopUpGuests(int count) {
  for (int tries = 0; Guests.count() < count && tries < 2 * count; ++tries)
    spawnGuest(randomSpawnPortal(), 1, String(), String());
}

Scene Count() {
  Scene s;
  s.rooms = int(Rooms.count());
  s.floorTiles = int(FloorTiles.count());
  s.walls = int(Walls.count());
  s.doors = int(Doors.count());
  s.objects = int(GameObjects.count());
  for (Int i = 0; i < GameObjects.count(); ++i) s.furniture += GameObjects[i].bought ? 1 : 0;
  s.workers = int(Workers.count());
  std::map<std::string, int> professions;
  for (Int i = 0; i < Workers.count(); ++i) {
    ++professions[U8(Workers[i].professionKey)];
    ++s.workerStates[U8(Workers[i].ai.state.currentKey)];
    const AI &ai = Workers[i].ai;
    const Action *top = ai.actions.count() ? &ai.actions[ai.actions.count() - 1] : nullptr;
    ++s.workerActions[U8(Workers[i].professionKey) + ":" +
                      (top && top->prototype ? U8(top->prototype->key) : std::string("-"))];
  }
  s.menu = int(tavernState.menuPositions.count());
  s.professions = int(professions.size());
  s.guests = int(Guests.count());
  for (Int i = 0; i < Guests.count(); ++i) {
    const AI &ai = Guests[i].ai;
    ++s.guestStates[U8(ai.state.currentKey)];
    const Action *top = ai.actions.count() ? &ai.actions[ai.actions.count() - 1] : nullptr;
    ++s.guestActions[top && top->prototype ? U8(top->prototype->key) : std::string("-")];
  }
  s.goods = StoredUnits();
  s.gameHour = double(gameClock.totalHours);
  return s;
}

bool Build(Scene &scene, std::string &why) {
  static bool built = false;
  static Scene made;
  static std::string failed;
  if (built) {
    scene = made;
    why = failed;
    return failed.empty();
  }
  built = true;
  auto fail = [&](const std::string &reason) {
    failed = reason;
    why = reason;
    return false;
  };
  Play::Session *session = Game(why);
  if (!session) return fail(why);
  // The same choices of the crowd in every run, so that runs of two builds compare;
  // KO_BENCH_SEED seeds them differently.
  UInt crowd = 1;
  if (const char *seed = std::getenv("KO_BENCH_SEED")) crowd = UInt(std::strtoul(seed, nullptr, 10));
  Random.seed(UID(crowd, 2, 3, 4));
  tavernState.addGold(10000000, 0);
  tavernState.tavernOpen = 1;
  // The sandbox owns a plot of 10 x 8 cells; the land inside the bounds is opened as a script
  // of the content opens it.
  if (!Steps("script LandAvalible(true, 0, 0, 32, 32)\nframes 1\n", why)) return fail(why);

  // Rooms of every type that can be built, in turn, on the free blocks of the land, each
  // furnished as it stands.
  Memc<Int> types;
  for (Int i = 0; i < roomTypeCatalogue.count(); ++i)
    if (!roomTypeCatalogue[i].locked && roomTypeCatalogue[i].id > 0) types.add(roomTypeCatalogue[i].id);
  if (!types.count()) return fail("no room type can be built");
  Int nextId = 1;
  for (Int i = 0; i < Rooms.count(); ++i) nextId = Max(nextId, Rooms.key(i) + 1);
  const TavernState &t = tavernState;
  int furniture = 0, room = 0;
  for (Int z = (Int(t.minZ) + 4) & ~1; z < Int(t.maxZ) - 2 * OtherCells.z && furniture < FurnitureWanted; z += 2)
    for (Int x = (Int(t.minX) + 4) & ~1; x < Int(t.maxX) - 2 * OtherCells.x && furniture < FurnitureWanted; x += 2) {
      const Int type = TypeOf(types, room);
      // A hall's two doors let its guests and waiters in and out without a queue at one.
      const Cells &cells = type == Hall ? HallCells : OtherCells;
      if (!FreeBlock(x, z, cells)) continue;
      const Int id = nextId++;
      if (!BuildRoom(x, z, cells, type, id, type == Hall ? 2 : 1, why)) return fail(why);
      if (!session->frames(2)) return fail("the game quit");
      furniture += Furnish(x, z, cells, id, type, room, FurnitureWanted - furniture);
      if (!session->frames(2)) return fail("the game quit");
      ++room;
    }
  if (!room) return fail("no free block of land for a room");

  // Workers hired with the hire button's function, as a player staffs a busy house: innkeepers
  // for the counters, waiters, cooks for the stoves, laborers to carry and wash.
  // The innkeeper is the one profession the market does not offer, and the counter's keeper.
  Memc<String> professions;
  for (Int i = 0; i < scenario.professions.count(); ++i)
    if (!scenario.professions[i].locked || TextStartsWith(scenario.professions.key(i), u"innkeeper", false))
      professions.add(scenario.professions.key(i));
  if (!professions.count()) return fail("no profession to hire");
  static const std::pair<const Char *, int> staff[] = {
      {u"innkeeper", 4}, {u"waiter", 10}, {u"cook", 7}, {u"laborer", 9}};
  for (const auto &[kind, wanted] : staff) {
    const String *profession = nullptr;
    for (Int i = 0; i < professions.count() && !profession; ++i)
      if (TextStartsWith(professions[i], kind, false)) profession = &professions[i];
    if (!profession) {
      std::string known;
      for (Int i = 0; i < professions.count(); ++i) known += " " + U8(professions[i]);
      return fail("no profession " + U8(String(kind)) + " to hire among" + known);
    }
    for (int hired = 0, tries = 0; hired < wanted && tries < 3 * wanted; ++tries) {
      WannabeWorker &applicant = jobApplicants.New();
      applicant.generate(*profession, 1);
      if (hireApplicant(&applicant)) ++hired;
      else jobApplicants.removeElement(&applicant);
    }
  }
  // The duties set as the worker card's boxes set them (0 off to 3 first): the waiters take
  // orders and serve first and most leave the sweeping to three of them; the counter and the
  // stoves come first for the innkeepers and cooks, carrying and washing for the laborers.
  for (Int i = 0, waiters = 0; i < Workers.count(); ++i) {
    Worker &w = Workers[i];
    const String &p = w.professionKey;
    if (TextStartsWith(p, u"waiter", false)) {
      SetDuty(w, u"waitres", 3);
      SetDuty(w, u"cleaning", waiters++ < 3 ? 1 : 0);
    } else if (TextStartsWith(p, u"innkeeper", false)) {
      SetDuty(w, u"innkeep", 3);
      SetDuty(w, u"cleaning", 0);
    } else if (TextStartsWith(p, u"cook", false)) {
      SetDuty(w, u"cooking", 3);
      SetDuty(w, u"innkeep", 3);
    } else if (TextStartsWith(p, u"laborer", false)) {
      SetDuty(w, u"carring", 3);
      SetDuty(w, u"kitchen", 3);
    }
  }
  if (Workers.count() < WorkersWanted) return fail("only " + std::to_string(Workers.count()) + " workers hired");

  // The menu as the service menu's chooser fills it, through the script function that does the
  // same: known drinks and dishes, their goods in the stores, mugs and plates among them. The
  // menu's goods and the dishware go first into every store that takes them, as a busy house
  // keeps each bar's barrel and shelf full: with the stores' places taken by goods of every kind,
  // one far barrel held the lager and every cook crossed the whole house for each mug drawn.
  Memc<const Recipe *> menu;
  Memc<String> served;
  served.add(String(u"mugs"));
  served.add(String(u"plates"));
  int drinks = 0, dishes = 0;
  for (Int i = 0; i < tavernState.knownRecipes.known.count() && (drinks < 3 || dishes < 2); ++i) {
    const Recipe *recipe = scenario.recipes.find(tavernState.knownRecipes.known[i]);
    if (!recipe || (recipe->kind != 1 && recipe->kind != 2) || !recipe->ingredients.count()) continue;
    int &count = recipe->kind == 2 ? drinks : dishes;
    if (count >= (recipe->kind == 2 ? 3 : 2)) continue;
    bool goods = true;
    for (const String &ingredient : recipe->ingredients) goods &= scenario.resources.find(ingredient) != nullptr;
    if (!goods) continue;
    menu.add(recipe);
    ++count;
    for (const String &ingredient : recipe->ingredients) served.add(ingredient);
  }
  // Stocked from the tavern's edge, as goods the tavern gets come in; one search a pack, and
  // none is dropped when the stores are full.
  const Vec Edge(0, 0, -5);
  for (bool more = true; more;) {
    more = false;
    for (const String &key : served)
      if (putInStore(key, 5, 2, Edge)) more = true;
  }
  // Then goods of every other resource, as many as the stores still take.
  for (int round = 0; round < 4; ++round)
    for (Int i = 0; i < scenario.resources.count(); ++i) {
      const String &key = scenario.resources.key(i);
      putInStore(key, 5, 2, Edge);
    }
  drinks = dishes = 0;
  for (const Recipe *recipe : menu) {
    if (!Stocked(*recipe)) continue;
    if (!Steps("script AddToMenu(\"" + U8(recipe->key) + "\")\nframes 1\n", why)) return fail(why);
    ++(recipe->kind == 2 ? drinks : dishes);
  }
  if (!drinks || !dishes)
    return fail("the menu took " + std::to_string(drinks) + " drinks and " + std::to_string(dishes) + " dishes");

  if (!Settle(GuestsWanted, why)) return fail(why);
  made = Count();
  scene = made;
  return true;
}

bool Settle(int guests, std::string &why) {
  // The guests come through the entrances with the clock running; the house fills and they go
  // through their visits for two game hours at double speed, topped up as some leave: an order
  // goes from the seat to the bar and back in about an hour in a house this size, so the timed
  // frames start with the service under way.
  if (!Steps("script GameSpeed(2)\nframes 1\n", why)) return false;
  const Dbl until = gameClock.totalHours + 2;
  for (int frame = 0; gameClock.totalHours < until && frame < 20000; ++frame) {
    TopUpGuests(guests);
    if (!Frame(false)) {
      why = "the game quit";
      return false;
    }
  }
  TopUpGuests(guests);
  return Steps("script GameSpeed(1)\nframes 2\n", why);
}

bool Frame(bool paced, double *turnSeconds) {
  using Clock = std::chrono::steady_clock;
  static Clock::time_point last = Clock::now();
  MainApp.minimizedFlag = true;
  const Clock::time_point start = Clock::now();
  const bool on = game && game->frame();
  if (turnSeconds) *turnSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  MainApp.minimizedFlag = false;
  if (paced) std::this_thread::sleep_until(last + std::chrono::microseconds(16667));
  last = Clock::now();
  return on;
}

namespace {
using Key = std::pair<ULong, ULong>;
Key KeyOf(const UID &id) { return {id.l[0], id.l[1]}; }

struct Watched {
  std::set<Key> before;  // orders standing when the span started
  std::set<Key> closedBefore;  // of those, the ones already closed
  std::set<Key> taken, completed, failed, seated, served;
  long idle = 0;
  int frames = 0;
  double fromHour = 0;
} watched;

// Standing about with nothing to do; the counter is an innkeeper's duty, not a waiter's or a
// cook's.
bool Idle(Worker &w) {
  const Action *top = w.ai.topAction();
  if (!top || !top->prototype) return true;
  const String &key = top->prototype->key;
  for (const Char *k : {u"doNothing", u"randomMove", u"wanderAimlessly", u"lean", u"lookThroughWindow"})
    if (Equal(key, k, true)) return true;
  return (Equal(key, u"counterStand", true) || Equal(key, u"counter", true)) &&
         !TextStartsWith(w.professionKey, u"innkeeper", false);
}
}  // namespace

std::string Service::text() const {
  char line[500];
  std::snprintf(line, sizeof line,
                "over %d frames (%.2f game hours): orders taken %d, completed %d, failed %d, open at the end %d taken, "
                "%d preparing, %d to serve; guests seated %d, served %d (%.0f %%), waiting at the end %d; idle workers "
                "%.1f a frame",
                frames, gameHours, ordersTaken, ordersCompleted, ordersFailed, openTaken, openPreparing, openToServe,
                guestsSeated, guestsServed, guestsSeated ? 100.0 * guestsServed / guestsSeated : 0.0, waiting,
                idleWorkers);
  std::string t = line;
  if (!failures.empty()) t += "; failed:";
  for (const auto &[reason, n] : failures) t += " \"" + reason + "\" " + std::to_string(n);
  return t;
}

void StartService() {
  watched = Watched();
  watched.fromHour = double(gameClock.totalHours);
  for (Int i = 0; i < orderList.count(); ++i) {
    watched.before.insert(KeyOf(orderList[i].id));
    if (orderList[i].status >= 4) watched.closedBefore.insert(KeyOf(orderList[i].id));
  }
}

void WatchService() {
  ++watched.frames;
  for (Int i = 0; i < orderList.count(); ++i) {
    const Order &o = orderList[i];
    const Key key = KeyOf(o.id);
    if (!watched.before.count(key)) watched.taken.insert(key);
    if (o.status < 4 || watched.closedBefore.count(key)) continue;
    if (o.status == 4 && watched.completed.insert(key).second) watched.served.insert(KeyOf(o.guest.storedId()));
    if (o.status == 5) watched.failed.insert(key);
  }
  for (Int i = 0; i < Guests.count(); ++i)
    if (Guests[i].occupiesSlotOf(String(u"seats"))) watched.seated.insert(KeyOf(Guests[i].id()));
  for (Int i = 0; i < Workers.count(); ++i) watched.idle += Idle(Workers[i]);
}

Service ServiceSoFar() {
  Service s;
  s.frames = watched.frames;
  s.gameHours = double(gameClock.totalHours) - watched.fromHour;
  s.ordersTaken = int(watched.taken.size());
  s.ordersCompleted = int(watched.completed.size());
  s.ordersFailed = int(watched.failed.size());
  s.guestsSeated = int(watched.seated.size());
  for (const Key &k : watched.seated) s.guestsServed += int(watched.served.count(k));
  for (Int i = 0; i < Guests.count(); ++i) s.waiting += Equal(Guests[i].ai.state.currentKey, u"waitingGuest", true);
  for (Int i = 0; i < orderList.count(); ++i) {
    const Order &o = orderList[i];
    if (!watched.taken.count(KeyOf(o.id))) continue;
    s.openTaken += o.status == 1;
    s.openPreparing += o.status == 2;
    s.openToServe += o.status == 3;
    if (o.status == 5) ++s.failures[o.text2.is() ? U8(o.text2) : std::string("-")];
  }
  s.idleWorkers = watched.frames ? double(watched.idle) / watched.frames : 0;
  return s;
}

long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  if (!(statm >> pages >> resident)) return 0;
  return resident * sysconf(_SC_PAGESIZE);
}
}  // namespace BusyTavern
