/*
 * Keeps the state a room derives from its type, cells, dirt and stains, and answers questions
 * about what is in it. A room keeps no list of its furniture or guests: the queries scan the
 * global lists and compare room ids, so their cost grows with the whole world. Stains are owned by
 * their room until updateStains finds them cleaned and moves them to a list that freeCleanedStains
 * empties. The hooks installed at the end let the world save store the rooms and show their dirt
 * after loading.
 */
#include "game/tavern/room.h"

#include "engine/graphics/render_services.h"
#include "engine/io/file.h"
#include "engine/math/random.h"
#include "game/ai/task_manager.h"
#include "game/characters/guest.h"
#include "game/base/world_objects.h"
#include "game/objects/door.h"
#include "game/objects/floor_tile.h"
#include "game/objects/game_object.h"
#include "game/objects/stain.h"
#include "game/base/path_manager.h"
#include "game/objects/wall.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

namespace {
// A NaN fails both comparisons and comes back unchanged, which is why computeQuality and applyDirt
// test for it themselves.
Flt Clamp(Flt v, Flt low, Flt high) { return v < low ? low : (v > high ? high : v); }

Bool Reachable(const Vec &from, const Vec &to) {
  Memc<Vec> points;
  return pathManager.findPath(from, to, points);
}
}  // namespace

// The counter holds the last id given out. The save hooks store and restore it, so numbering goes
// on after a load.
Int newRoomId() { return ++roomCounter; }

void Room::setType(Int type) {
  typeId = type;
  const RoomType &t = findRoomType(type);
  // A room with customName set keeps its name through a change of type.
  if (!customName) name = t.name;
  typeKey = t.key;
  icon = t.icon;
  access = t.access;
  services.clear();
  // Every service gets an entry, enabled or not, so an entry's place in the list equals its
  // service number.
  for (Int i = 0; i < RoomServiceCount; ++i) {
    RoomService &entry = services.New();
    entry.init(i);
    if (t.serviceFlags[i]) {
      entry.enabled = 1;
      entry.tint = ServiceTintOn;
    }
  }
  // Removed first, so a room set again keeps one position of each kind.
  for (Int kind : {ServiceSleep, ServiceBath}) {
    tavernState.removeRoomService(*this, kind);
    if (t.serviceFlags[kind]) tavernState.addRoomService(*this, kind);
  }
}

// The centre is the mean of the cells raised by 1.5: cells at x 2 and 3 on y 0 give x 2.5 and y
// 1.5. Without cells the old centre stays, which also avoids dividing by zero.
Vec Room::updateBounds() {
  if (!cells.count()) return centre;
  Dbl x = 0, y = 0, z = 0;
  for (const CellKey &c : cells) x += c.x, y += c.y, z += c.z;
  Dbl n = cells.count();
  centre = Vec(Flt(x / n), Flt(y / n) + 1.5f, Flt(z / n));
  return centre;
}

// Each round tries every tile of the room once in random order, with a new offset each time. With
// tries at 3 there are up to three rounds; 0 or 1 still gives one. Failure returns the zero
// vector, so a caller has to read that as no point.
Vec Room::randomReachablePoint(const Vec &start, Int tries) const {
  for (;;) {
    Memc<const FloorTile *> tiles;
    for (Int i = cells.count() - 1; i >= 0; --i)
      if (const FloorTile *t = FloorTiles.find(cells[i])) tiles.add(t);
    // Shuffles by swapping each place with a random one at or below it.
    for (Int i = tiles.count() - 1; i > 0; --i) {
      Int k = Int(Random(UInt(i + 1)));
      const FloorTile *swap = tiles[i];
      tiles[i] = tiles[k];
      tiles[k] = swap;
    }
    for (Int i = tiles.count() - 1; i >= 0; --i) {
      Vec dir(Random.randomFloat(-1, 1), 0, Random.randomFloat(-1, 1));
      Flt length = dir.length();
      // Scales the direction to a length of 0.3: (0.3, 0, 0.4) has length 0.5 and becomes (0.18,
      // 0, 0.24). The test keeps a zero direction from dividing by zero.
      Vec offset = length > 0 ? dir * (0.3f / length) : Vec();
      Vec candidate = tiles[i]->pos() + offset;
      if (Reachable(start, candidate)) return candidate;
    }
    if (tries < 2) return Vec();
    --tries;
  }
}

// Only a side without a wall leads to another attempt; the first wall found decides, and null
// comes back when it is of the wrong kind or out of reach. A kind of -1 accepts any wall, and a
// zero start skips the path test. With cells present, direction is written even when the result is
// null.
Wall *Room::randomWall(Vec &direction, Int kind, const Vec &start) const {
  static const Vec sides[4] = {Vec(1, 0, 0), Vec(-1, 0, 0), Vec(0, 0, 1), Vec(0, 0, -1)};
  if (!cells.count()) return nullptr;
  for (Int attempt = 0; attempt < 11; ++attempt) {
    const CellKey &cell = cells[Int(Random(UInt(cells.count())))];
    Int side = Int(Random(4u));
    direction = sides[side];
    Wall *wall = Walls.find(cell.offset(Int(direction.x), 0, Int(direction.z)));
    if (!wall) continue;
    if (kind != -1 && wall->kind != kind) return nullptr;
    if (start == Vec()) return wall;
    // Where a character stands in front of the wall.
    Vec stand = wall->pos() - direction * 0.58823526f;
    return Reachable(start, stand) ? wall : nullptr;
  }
  return nullptr;
}

void Room::postPatrolTask() {
  Task *task = postTaskOfKey(u"patrolAuto");
  if (!task) return;
  task->roomId = id;
  tasks.New().set(task);
}

// What stands in the room ---------------------------------------------------------------------

namespace {
// Runs from the last object to the first, so lists built with it are in reverse order of
// GameObjects.
template <typename Visit> void ForObjectsIn(Int room_id, Visit visit) {
  for (Int i = GameObjects.count() - 1; i >= 0; --i)
    if (GameObjects[i].room == room_id) visit(GameObjects[i]);
}

Bool InGroup(const GameObject &object, const String &group) {
  for (const String &g : object.groups)
    if (Equal(g, group)) return true;
  return false;
}
}  // namespace

Flt Room::furnitureValue() const {
  Flt sum = 0;
  ForObjectsIn(id, [&](GameObject &o) { sum += o.value; });
  return sum;
}

// Six cells give 4 * 6 - 16 = 8 for size, and furniture worth 44 adds 44 / 2.2 = 20, together 28;
// exactly one bed in a sleepRoom makes it 38. The size part stops growing at nine cells and is
// negative below four. Dividing by the size means a larger room needs more furniture for the same
// gain.
Flt Room::computeQuality() const {
  const Int n = cells.count();
  Flt quality = Min(Flt(4 * n - 16), 20.0f) + furnitureValue() / (Flt(n) * 0.2f + 1);
  if (Equal(typeKey, u"sleepRoom") && objectsOfGroup(String(u"beds")).count() == 1) quality += 10;
  if (!(quality == quality)) return 0;
  return Clamp(quality, 0.0f, 100.0f);
}

// Each object adds 10 points to its style, and the list is sorted upwards, so the strongest style
// comes last, where styleName takes it.
Memc<std::pair<Flt, String>> Room::styles() const {
  Memc<std::pair<Flt, String>> list;
  ForObjectsIn(id, [&](GameObject &o) {
    if (o.styleNumber <= 0) return;
    for (auto &entry : list)
      if (Equal(entry.second, o.style)) {
        entry.first += 10;
        return;
      }
    list.New() = {10.0f, o.style};
  });
  // Few styles: a plain insertion sort keeps equal points in their first order.
  for (Int i = 1; i < list.count(); ++i)
    for (Int k = i; k > 0 && list[k].first < list[k - 1].first; --k) std::swap(list[k], list[k - 1]);
  return list;
}

String Room::styleName(Flt threshold) const {
  Memc<std::pair<Flt, String>> list = styles();
  // The points must exceed the threshold: two objects make 20, which at a threshold of 20 still
  // gives Plain.
  if (list.count() && list.last().first > threshold) return list.last().second;
  return String(u"Plain");
}

// The sum is not limited to 100, unlike the room's own dirt, and stains with negative amounts are
// left out.
Flt Room::dirtiness() const {
  Flt sum = dirt;
  for (const RoomStain &s : stains)
    if (s.amount > 0) sum += s.amount;
  return sum;
}

void Room::addDirt(Flt delta) {
  dirt = Clamp(dirt + delta, 0.0f, 100.0f);
  applyDirt();
}

void Room::applyDirt() {
  if (!(dirt == dirt)) dirt = 0;
  dirt = Clamp(dirt, 0.0f, 100.0f);
  for (const CellKey &cell : cells) {
    FloorTile *tile = FloorTiles.find(cell);
    if (!tile) continue;
    // Each tile starts to show dirt at its own threshold: dirt 50 gives 0.7, and a threshold of
    // 0.2 leaves 0.5.
    tile->dirt = Clamp(dirt * 0.014f - tile->dirtThreshold, 0.0f, 1.0f);
    if (tile->dirt < 0.1f) tile->refreshDecoration();
  }
}

void Room::spawnStains(Int kind, const Matrix &transform, Int max_count, Int spread, Flt size, Flt min_count) {
  Bool live = false;
  // Looks for an unfinished cleaning task of this room, so that further stains do not post a
  // second one.
  for (const TaskRef &ref : tasks)
    if (const Task *task = ref.get(); task && !task->finished && task->prototype && Equal(task->prototype->key, u"cleanStains"))
      live = true;
  const Int low = Int(min_count);
  // Both ends are included: 2 and 5 give 2 plus a random 0 to 3. A maximum not above the minimum
  // gives the minimum.
  const Int count = max_count > low ? low + Int(Random(UInt(max_count - low + 1))) : low;
  (void)spread;  // the stain spreads by its own decal
  for (Int i = 0; i < count; ++i) {
    auto stain = std::make_shared<Stain>();
    stain->kind = kind;
    if (!stain->create(kind, transform, size)) continue;
    // ownedStains keeps the stain alive, while the entry in stains only refers to it; updateStains
    // needs both.
    ownedStains.push_back(stain);
    stains.New().stain.set(stain.get());
  }
  if (live) return;
  if (Task *task = postTaskOfKey(u"cleanStains")) {
    task->roomId = id;
    tasks.New().set(task);
  }
}

Int Room::doorCount() const {
  Int n = 0;
  for (Int i = 0; i < Doors.count(); ++i) {
    Door &door = Doors[i];
    // The door works out its two rooms anew first, so the ids compared are current.
    door.refreshRooms();
    if (door.roomA == id || door.roomB == id) ++n;
  }
  return n;
}

Bool Room::hasDoor() const { return access != ROOM_CLOSED && doorCount() > 0; }

Bool Room::hasObjectOfGroup(const String &group) const { return objectsOfGroup(group).count() > 0; }

Memc<GameObject *> Room::objectsOfGroup(const String &group) const {
  Memc<GameObject *> found;
  ForObjectsIn(id, [&](GameObject &o) {
    if (InGroup(o, group)) found.add(&o);
  });
  return found;
}

// The returned list is one static shared by all rooms, and the next call on any room empties it.
// Finish with it, or copy it, before calling again.
const Memc<GameObject *> &Room::furnitureOfGroup(const String &group) const {
  static Memc<GameObject *> found;
  found.clear();
  for (Int i = 0; i < GameObjects.count(); ++i)
    if (GameObjects[i].room == id && GameObjects[i].inGroup(group)) found.add(&GameObjects[i]);
  return found;
}

Memc<GameObject *> Room::objectsNamed(const String &object_name) const {
  Memc<GameObject *> found;
  ForObjectsIn(id, [&](GameObject &o) {
    if (Equal(o.name(), object_name)) found.add(&o);
  });
  return found;
}

// Beds are catalogued in the group "beds"; there is no group "bed".
Bool Room::isRentable() const { return cells.count() >= 4 && hasObjectOfGroup(String(u"beds")); }

Int Room::litLights() const {
  Int n = 0;
  ForObjectsIn(id, [&](GameObject &o) {
    if (o.switchedOn && InGroup(o, String(u"lights"))) ++n;
  });
  return n;
}

Memc<Character *> Room::guestsInside() const {
  Memc<Character *> inside;
  for (Int i = 0; i < Guests.count(); ++i)
    if (Guests[i].room == id) inside.add(&Guests[i]);
  return inside;
}

CellKey Room::randomCell() const { return cells.count() ? cells[Int(Random(UInt(cells.count())))] : CellKey(); }

// The room map ----------------------------------------------------------------------------------

Int roomIdAt(const Vec &pos) {
  const FloorTile *tile = FloorTiles.find(CellKey::fromPosition(pos));
  return tile ? tile->room : -1;
}

Int roomsOfType(const String &key) {
  // An empty key counts the rooms of every type.
  if (!key.is()) return Rooms.count();
  Int n = 0;
  for (Int i = 0; i < Rooms.count(); ++i)
    if (Equal(Rooms[i].typeKey, key)) ++n;
  return n;
}

// Closed rooms are never chosen, not even for ROOM_ANY, and a room needs at least one door. The
// access test comes first because doorCount goes through all doors.
Room *findSpawnArea(Int wanted) {
  Memc<Room *> areas;
  for (Int i = 0; i < Rooms.count(); ++i) {
    Room &r = Rooms[i];
    if (r.access == ROOM_CLOSED || (wanted != ROOM_ANY && r.access != wanted)) continue;
    if (r.doorCount() > 0) areas.add(&r);
  }
  return areas.count() ? areas[Int(Random(UInt(areas.count())))] : nullptr;
}

namespace {
// A cleaned stain is out of every room but stays allocated: actions and windows hold references
// to it by pointer and id, and its id, zeroed here, is what makes those references fail.
std::vector<std::shared_ptr<Stain>> cleanedStains;
}  // namespace

void Room::updateStains() {
  // Goes backwards because entries are removed on the way.
  for (Int i = stains.count() - 1; i >= 0; --i) {
    TulObject *object = stains[i].stain.get();
    Stain *stain = nullptr;
    // The reference yields only a base object, so the stain is found by comparing pointers with
    // the owned ones; an entry without a match is passed over.
    for (const std::shared_ptr<Stain> &owned : ownedStains)
      if (owned.get() == object) stain = owned.get();
    if (!stain) continue;
    stain->update();
    if (!stain->cleaned) continue;
    stains.remove(i, true);
    for (size_t k = 0; k < ownedStains.size(); ++k)
      if (ownedStains[k].get() == stain) {
        stain->actor.del();
        stain->setId(UID());
        // Handed over before the erase, so the stain always has an owner and is not freed here.
        cleanedStains.push_back(ownedStains[k]);
        ownedStains.erase(ownedStains.begin() + std::ptrdiff_t(k));
        break;
      }
  }
}

void Room::drawIcon() const {
  // The height is checked because the aspect ratio below divides by it.
  if (!icon.is() || icon->h() <= 0) return;
  Vec2 at;
  if (!PosToScreen(centre, at)) return;
  const Rect square(at.x - 0.05f, at.y - 0.05f, at.x + 0.05f, at.y + 0.05f);
  icon->draw(Rect::fitAspect(square, Flt(icon->w()) / Flt(icon->h()), 0));
}

void updateRoomStains() {
  for (Int i = Rooms.count() - 1; i >= 0; --i) Rooms[i].updateStains();
}

void drawRoomStainOverlays() {
  for (Int i = 0; i < Rooms.count(); ++i)
    for (const std::shared_ptr<Stain> &stain : Rooms[i].ownedStains) stain->drawOverlay();
}

void drawRoomIcons() {
  for (Int i = 0; i < Rooms.count(); ++i) Rooms[i].drawIcon();
}

// This frees the stains kept for old references, so it may run only when nothing can still look at
// one through its pointer.
void freeCleanedStains() {
  cleanedStains.clear();
  cleanedStains.shrink_to_fit();
}

Int countPeopleAbove(Int storey) {
  Int sum = 0;
  for (Int i = 0; i < Rooms.count(); ++i) {
    Room &r = Rooms[i];
    // The centre lies 1.5 above the cells, so for storey 1 the limit of 2 leaves out cells at y 0
    // (centre 1.5) and takes those at y 2 (3.5). Rooms left out keep their old peopleCount.
    if (r.centre.y <= 2.0f * Flt(storey)) continue;
    r.peopleCount = r.guestsInside().count();
    sum += r.peopleCount;
  }
  return sum;
}

void installRoomHooks() {
  // The world block: the room counter, then each room by id with its record; dirt shows after.
  SaveIdMapRow &r = worldObjectRows.rooms;
  // Hooks already filled in are left alone, so calling this again changes nothing.
  if (!r.filled()) {
    r.count = [] { return Rooms.count(); };
    r.keyAt = [](Int i) { return Rooms.key(i); };
    r.save = [](Int i, File &f) { return Rooms[i].save(f); };
    r.clear = [] { Rooms.clear(); };
    r.load = [](Int key, File &f) {
      Room *room = Rooms(key);
      if (!room) return false;
      room->id = key;
      return room->load(f);
    };
    r.nextId = [] { return roomCounter; };
    r.setNextId = [](Int counter) { roomCounter = counter; };
    r.leastBytes = 4 + 1;  // a version and an empty tag at the least
  }
  // applyDirt passes over cells without a floor tile, so it waits for the hook that runs after
  // loading.
  if (!worldObjectRows.roomsAfterLoad) worldObjectRows.roomsAfterLoad = [] {
    for (Int i = Rooms.count() - 1; i >= 0; --i) Rooms[i].applyDirt();
  };
}
