/*
 * Turns a bare object into a working piece of furniture. setupFromTemplate first reads named
 * points from the mesh skeleton into slots for lights, particles, actions, guests, items, table
 * spots and seats. It then tests the object's groups one after another, and each match sets
 * variables, the switch state, the sound and the storages. The helpers above it fill the storages'
 * lists of resources and their presets. An object may match several groups, so the order of the
 * blocks decides which value stands in the end.
 */
#include "content/asset_ids.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/skeleton.h"
#include "engine/math/random.h"
#include "engine/world/game_obj.h"
#include "game/content/scenario.h"
#include "game/objects/game_object.h"
#include "game/base/game_log.h"

using namespace Ko;

namespace {
// The named point of the skeleton; null without the skeleton or the point.
const SkelSlot *Point(const Skeleton *skeleton, const Char8 *name) {
  return skeleton ? skeleton->findSlotOrNull(name) : nullptr;
}

void Add(Memc<String> &list, const Char *name) { list.add(String(name)); }
void Add(Memc<String> &list, std::initializer_list<const Char *> names) {
  for (const Char *n : names) Add(list, n);
}

// Its last occurrence out of the list; nothing when it is not there.
void RemoveLast(Memc<String> &list, const Char *name) {
  for (Int i = list.count() - 1; i >= 0; --i)
    if (Equal(list[i], name)) {
      list.remove(i, true);
      return;
    }
}

// Enters the resource in both lists; code that adds to only one of them does so directly through
// Add.
void Accepts(Storage &s, const Char *resource) {
  Add(s.accepted, resource);
  Add(s.allowed, resource);
}

// A preset of resources; only the barrels' presets have icons.
StorageTemplate &Preset(Storage &s, const Char *name, const UID &icon = UID()) {
  // Presets are numbered in the order they are made here, and setTemplate later picks one by that
  // number. Callers finish filling one preset before they make the next.
  StorageTemplate &t = s.templates.New();
  t.name = name;
  if (icon.valid()) t.icon.set(icon);
  return t;
}

// The catalogue's resources whose tags hold the tag, from the last to the first.
Memc<String> ResourcesTagged(const Char *tag) {
  Memc<String> keys;
  for (Int i = scenario.resources.count() - 1; i >= 0; --i) {
    const BaseResources &r = scenario.resources[i];
    for (Int g = 0; g < r.groups.count(); ++g)
      if (Equal(r.groups[g], tag)) {
        keys.add(scenario.resources.key(i));
        // One match is enough; going on would list a resource twice if it carried the tag twice.
        break;
      }
  }
  return keys;
}

void DishLists(Storage &s) {
  Add(s.allowed, {u"plates", u"dirtyPlates", u"mugs", u"dirtyMugs"});
  Add(s.accepted, {u"plates", u"mugs", u"dirtyPlates", u"dirtyMugs"});
}

void ShelfLists(Storage &s) {
  // Works by exclusion: the whole catalogue goes in and the names below come out, so a resource
  // new to the catalogue is allowed on shelves unless it is named here.
  for (Int i = scenario.resources.count() - 1; i >= 0; --i) s.allowed.add(scenario.resources.key(i));
  for (const Char *name : {u"ice", u"wood", u"fertilizer", u"firewood", u"water", u"wine", u"tableWine", u"lager",
                           u"ale", u"cider", u"mead", u"beef", u"lamb", u"pork", u"poultry", u"seafood", u"vanison",
                           u"fish"})
    RemoveLast(s.allowed, name);
  // Taken after the removals, so the excluded names are missing from this preset too.
  Preset(s, u"All").resources = s.allowed;
  Add(Preset(s, u"Artisan").resources, {u"eggs", u"fat", u"bread", u"flour", u"cheese"});
  Add(Preset(s, u"Vegetables").resources, {u"garlic", u"onion"});
  s.setTemplate(0);
}

void LarderLists(Storage &s) {
  Add(s.allowed, {u"sausage", u"beef", u"lamb", u"pork", u"poultry", u"seafood", u"fish", u"vanison"});
  Preset(s, u"All").resources = s.allowed;
  s.setTemplate(0);
}

// The allowed list is the wider one here: fat and cereals are in it but not in the accepted list.
void BoxLists(Storage &s) {
  Add(s.allowed, {u"eggs", u"bread", u"cheese", u"candle", u"soap", u"fat", u"cereals", u"ice"});
  Add(s.accepted, {u"cheese", u"eggs", u"bread", u"candle", u"soap", u"ice"});
}

void BarrelLists(Storage &s) {
  // Gathered once and used twice, for the allowed list and for the drinks preset, so both follow
  // the catalogue's tags.
  const Memc<String> alcohols = ResourcesTagged(u"alcohols");
  Add(s.allowed, {u"water", u"flour", u"cereals", u"beans", u"fish"});
  for (const String &key : alcohols) s.allowed.add(key);
  Preset(s, u"All", AssetIds::Image::storage_All).resources = s.allowed;
  StorageTemplate &drinks = Preset(s, u"Drinks", AssetIds::Image::storage_Drinks);
  Add(drinks.resources, u"wine");
  for (const String &key : alcohols) drinks.resources.add(key);
  Add(Preset(s, u"Water", AssetIds::Image::storage_Water).resources, u"water");
  Add(Preset(s, u"Dry", AssetIds::Image::storage_Dry).resources, {u"flour", u"cereals", u"beans"});
  Add(Preset(s, u"Fish", AssetIds::Image::storage_Fish).resources, u"fish");
  // Index 1 is the drinks preset, because the one for everything was made first as index 0. A
  // preset inserted before it would shift the choice.
  s.setTemplate(1);
}

void DugoutLists(Storage &s) {
  Add(s.allowed, {u"eggs",      u"fat",         u"bread",   u"beans",      u"flour",    u"cheese",  u"candle",
                  u"plates",    u"mugs",        u"soap",    u"sausage",    u"cereals",  u"honey",   u"apples",
                  u"garlic",    u"onion",       u"blackTears", u"fish",    u"pumpkin",  u"strangeMeat",
                  u"potato",    u"carrot",      u"turnip",  u"nuts",       u"mushroom", u"leaves",  u"beef",
                  u"berries",   u"cabbage",     u"citrus",  u"cream",      u"grapes",   u"herbs",   u"hop",
                  u"hotSpice",  u"lamb",        u"milk",    u"mustard",    u"pork",     u"poultry", u"rootSpice",
                  u"salt",      u"southernFruit", u"tomato", u"vanison",   u"vinegar",  u"ice"});
  // Holds everything allowed except ice, which gets a preset of its own below.
  StorageTemplate &all = Preset(s, u"All");
  for (const String &key : s.allowed)
    if (!Equal(key, u"ice")) all.resources.add(key);
  Add(Preset(s, u"Ice").resources, u"ice");
  s.setTemplate(0);
}

// Three to five books: a new draw in [3, 5] before each, and a book while fewer lie there.
void AddBooks(Storage &s) {
  // The first three draws always pass, as none is below 3. With even draws the fourth book comes
  // with a chance of 2 in 3 and the fifth with 1 in 3, so three books have 1/3, four 4/9 and five
  // 2/9. At five books no draw is higher and the loop ends.
  for (Int books = 0; Random(3, 5) > books; ++books) {
    Item &book = s.items.New();
    book.name = u"Book ";
    // The number starts at 0, so three books are numbered 0, 1 and 2.
    book.name += books;
    book.key = u"book";
    book.kind = ITEM_BOOK;
    book.value = 1;
    book.icon.set(AssetIds::Image::item_book);
  }
}
}  // namespace

Storage &GameObject::storagePart(Int part) {
  // Looked up before getOrCreate, which would make the part exist and hide whether it is new.
  // Groups that ask for the same part share one storage: an object in both fuelWood and fireplaces
  // first gets a stack limit of 5 and ends with 10.
  const Bool made = !storages.find(part);
  Storage &s = *storages.getOrCreate(part);
  if (made) s.partKind = part;
  return s;
}

void GameObject::setupFromTemplate(const Object &object) {
  var(String(u"updateFuel")).set(24.0f);

  // The cast to Mesh holds only while the mesh service is the engine's own cache. Otherwise drawn
  // stays null and the whole block of slots is skipped, leaving the slot lists as they were.
  const Mesh *drawn = mesh.is() && MeshAssetServices.meshes == &Meshes ? static_cast<const Mesh *>(mesh.get()) : nullptr;
  if (const Skeleton *points = drawn ? drawn->skeleton : nullptr) {
    lights.clear();
    // A missing point is skipped and leaves no gap, so a skeleton with only the second light puts
    // it at index 0.
    for (const Char8 *name : {"Light 0", "Light 1"})
      if (const SkelSlot *p = Point(points, name)) lights.New().position = p->pos;

    if (const ObjParam *particles = object.findParam(u"particles")) {
      const ObjParam *size = object.findParam(u"particleSize");
      // Without a particleSize parameter the source shrinks to 0.35 of its size.
      const Flt sourceScale = size ? size->asFloat() : 0.35f;
      // The reference taken here is given back after the loop. When the effect can't be found, a
      // warning is logged and the loop doesn't run at all.
      Object *effect = Objects.acquire(particles->asID());
      if (!effect) LogWarning(String(u"Particles object not found: ") + particles->asID().toText());
      Char8 name[] = "Particles 0";
      for (Int i = 0; i < 8 && effect; ++i) {
        // Index 10 is the digit, after nine letters and a space. The name must keep this length if
        // it is ever changed.
        name[10] = Char8('0' + i);
        const SkelSlot *p = Point(points, name);
        if (!p) continue;
        // A temporary object built on the effect carries the scale, so the shared effect itself
        // stays unchanged. An object scale of 2 gives 0.52.
        Object scaled;
        scaled.flags |= OBJ_OWN_SCALE;
        scaled.matrix = Matrix(object.scale() * 0.26f);
        scaled.setBase(effect);
        Game::ObjParticles emitter;
        emitter.create(scaled);
        SlotParticle &slot = particleSlots.New();
        slot.emitter = emitter.particles;
        slot.image.set(emitter.image.get());
        slot.paletteImage.set(emitter.paletteImage.get());
        // Scaling comes before the move. The other way round, the point's position would shrink
        // too: x = 2 with a scale of 0.35 would land at 0.7.
        slot.emitter.source *= sourceScale;
        slot.emitter.source += p->pos;
      }
      if (effect) Objects.releaseRef(effect);
    }

    actionPoints.clear();
    for (const Char8 *name : {"Action0", "Action1", "Action2"})
      if (const SkelSlot *p = Point(points, name)) actionPoints.New().position = p->pos;
    guestPoints.clear();
    for (const Char8 *name : {"guest", "guest1", "guest2"})
      if (const SkelSlot *p = Point(points, name)) guestPoints.New().position = p->pos;
    animalPoints.clear();
    if (const SkelSlot *p = Point(points, "Animal")) animalPoints.New().position = p->pos;
    items.clear();
    Char8 res[] = "Res0";
    // Res0 to Res8 are tried in turn. With only Res0 and Res2 present, the latter becomes item 1,
    // so an index here is not the digit in the point's name.
    for (Int i = 0; i < 9; ++i) {
      res[3] = Char8('0' + i);
      if (const SkelSlot *p = Point(points, res)) items.New().position = p->pos;
    }
    tableSpots.clear();
    Char8 spot[] = "Table 0";
    for (Int i = 0; i < 9; ++i) {
      spot[6] = Char8('0' + i);
      if (const SkelSlot *p = Point(points, spot)) {
        SlotTable &t = tableSpots.New();
        t.position = p->pos;
        t.setOwner(this);
      }
    }
    seats.clear();
    Char8 seat[] = "Seat0";
    for (Int i = 0; i < 4; ++i) {
      seat[4] = Char8('0' + i);
      if (const SkelSlot *p = Point(points, seat)) {
        SlotSeat &s = seats.New();
        s.position = p->pos;
        s.owner = this;
        s.direction = p->dir;
        // Takes the point's position together with its orientation, where the position and
        // direction above hold them apart.
        s.placement = Matrix(static_cast<const OrientP &>(*p));
        // Each run of the setup gives the seat a fresh id, so an id noted before a second run no
        // longer finds it.
        s.setId(UID().makeNew());
      }
    }
  }

  auto flt = [&](const Char *name, Flt value) { var(String(name)).set(value); };
  // Reads the actor's position, so the actor must be in place before the setup runs. It only
  // creates the sound; playing it is a separate step.
  auto sound_at = [&](const UID &id, Flt volume, Byte group) {
    sound.create(id, actor.pos(), 1.0f, true, volume, group);
  };
  const UID workstation = AssetIds::Sound::object_workstation;

  // The last ray call wins: chairs rest without collision like a frozen actor, but rays still hit
  // them.
  if (inGroup(u"chairs")) actor.collision(false).ray(false).kinematic(true).sleep(true).ray(true);
  if (inGroup(u"tables")) {
    flt(u"dirtness", 10);
    storagePart(STORAGE_OUTPUT);
  }
  if (inGroup(u"beds")) {
    flt(u"dirtness", 10);
    flt(u"quality", 10);
    flt(u"fee", 30);
  }
  if (inGroup(u"baths")) flt(u"dirtness", 10);
  if (inGroup(u"lights")) switchedOn = 1;
  if (inGroup(u"fuelCandles")) {
    Storage &s = storagePart(STORAGE_SUPPLY);
    s.stackLimit = 5;
    Accepts(s, u"candle");
  }
  if (inGroup(u"fuelFat")) {
    Storage &s = storagePart(STORAGE_SUPPLY);
    s.stackLimit = 5;
    Accepts(s, u"fat");
  }
  if (inGroup(u"fuelWood")) {
    Storage &s = storagePart(STORAGE_SUPPLY);
    s.stackLimit = 5;
    Accepts(s, u"firewood");
  }
  if (inGroup(u"shrines") || inGroup(u"outhouse")) switchedOn = 1;
  if (inGroup(u"beehives")) {
    flt(u"update", 48);
    flt(u"updateMax", 48);
    sound_at(AssetIds::Sound::object_beehive, 0.7f, 0);
    // The block sets switchedOn directly and doesn't go through switchOn, so the sound needs its
    // own start.
    sound.play();
    storagePart(STORAGE_OUTPUT);
    switchedOn = 1;
  }
  if (inGroup(u"chickencoops")) {
    flt(u"update", 24);
    flt(u"updateMax", 24);
    storagePart(STORAGE_OUTPUT);
    switchedOn = 1;
    Storage &s = storagePart(STORAGE_SUPPLY);
    s.stackLimit = 10;
    Accepts(s, u"cereals");
  }
  if (inGroup(u"fireplaces")) {
    flt(u"update", 8);
    switchedOn = 1;
    sound_at(workstation, 1.0f, 2);
    Storage &s = storagePart(STORAGE_SUPPLY);
    s.stackLimit = 10;
    Accepts(s, u"firewood");
  }
  if (inGroup(u"smokehouses") || inGroup(u"candlemakers") || inGroup(u"breadovens")) {
    flt(u"update", 8);
    flt(u"updateMax", 8);
    // Overrides the blocks above: an object that is also in lights was switched on there and ends
    // up off.
    switchedOn = 0;
    sound_at(workstation, 1.0f, 2);
    Storage &s = storagePart(STORAGE_SUPPLY);
    s.stackLimit = 10;
    Accepts(s, u"firewood");
    storagePart(STORAGE_OUTPUT);
  }
  // Sets no supply storage, so unlike the ovens above a quern gets no place for firewood from this
  // block.
  if (inGroup(u"querns")) {
    flt(u"update", 8);
    flt(u"updateMax", 8);
    switchedOn = 0;
    sound_at(workstation, 1.0f, 2);
    storagePart(STORAGE_OUTPUT);
  }
  if (inGroup(u"stoves")) {
    flt(u"dirtness", 10);
    switchedOn = 0;
    sound_at(workstation, 0.5f, 2);
    storagePart(STORAGE_OUTPUT);
    Storage &s = storagePart(STORAGE_SUPPLY);
    s.stackLimit = 10;
    Accepts(s, u"firewood");
  }
  if (inGroup(u"Grill") || inGroup(u"ovens") || inGroup(u"cauldrons")) {
    flt(u"dirtness", 10);
    switchedOn = 0;
    sound_at(workstation, 1.0f, 2);
    storagePart(STORAGE_OUTPUT);
    // The same parts as for stoves, but with half the supply limit, 5 in place of 10.
    Storage &s = storagePart(STORAGE_SUPPLY);
    s.stackLimit = 5;
    Accepts(s, u"firewood");
  }
  if (inGroup(u"kitchenTables")) {
    flt(u"dirtness", 10);
    switchedOn = 0;
    storagePart(STORAGE_OUTPUT);
  }
  if (inGroup(u"Exhibits")) flt(u"opulance", 10);
  if (inGroup(u"woodholders")) {
    Storage &s = storagePart(STORAGE_STOCK);
    s.stackLimit = 40;
    Accepts(s, u"firewood");
  }
  if (inGroup(u"counters")) {
    Storage &s = storagePart(STORAGE_STOCK);
    s.stackLimit = 20;
    s.maxStacks = 4;
    DishLists(s);
  }
  if (inGroup(u"storageShelfs")) {
    Storage &s = storagePart(STORAGE_STOCK);
    s.stackLimit = 20;
    s.maxStacks = 9;
    ShelfLists(s);
  }
  if (inGroup(u"larders")) {
    Storage &s = storagePart(STORAGE_STOCK);
    s.stackLimit = 20;
    s.maxStacks = 4;
    LarderLists(s);
    // Ice goes into the supply part, apart from the food in stock, and consumeSupply draws from
    // that part.
    Storage &ice = storagePart(STORAGE_SUPPLY);
    ice.stackLimit = 10;
    Accepts(ice, u"ice");
  }
  if (inGroup(u"storageBoxes")) {
    Storage &s = storagePart(STORAGE_STOCK);
    s.stackLimit = 80;
    s.maxStacks = 1;
    BoxLists(s);
  }
  if (inGroup(u"bookshelf")) {
    Storage &s = storagePart(STORAGE_STOCK);
    s.stackLimit = 3;
    // Books are only allowed, not entered as accepted; the first ones are put straight into the
    // storage by AddBooks.
    Add(s.allowed, u"book");
    AddBooks(s);
  }
  if (inGroup(u"barrels")) {
    Storage &s = storagePart(STORAGE_STOCK);
    s.stackLimit = 60;
    BarrelLists(s);
  }
  // Sets limits only; this block leaves the resource lists and presets alone.
  if (inGroup(u"multipleBarrels") || inGroup(u"multipleCrates")) {
    Storage &s = storagePart(STORAGE_STOCK);
    s.stackLimit = 40;
    s.maxStacks = 6;
  }
  if (inGroup(u"waterbarrels")) {
    Storage &s = storagePart(STORAGE_STOCK);
    s.stackLimit = 60;
    Accepts(s, u"water");
    Add(Preset(s, u"Water").resources, u"water");
  }
  if (inGroup(u"woodSheds")) {
    Storage &s = storagePart(STORAGE_STOCK);
    s.stackLimit = 100;
    s.maxStacks = 9;
    Add(s.allowed, {u"firewood", u"wood"});
    Add(s.accepted, {u"firewood", u"wood"});
  }
  if (inGroup(u"dugouts")) {
    Storage &s = storagePart(STORAGE_STOCK);
    s.stackLimit = 100;
    s.maxStacks = 9;
    DugoutLists(s);
  }
  if (inGroup(u"dishWashers")) {
    Storage &s = storagePart(STORAGE_STOCK);
    s.stackLimit = 40;
    s.maxStacks = 2;
    DishLists(s);
    storagePart(STORAGE_OUTPUT);
    // Water and soap need separate parts, as each has its own limit and list. consumeSupply
    // reaches only the water, since it looks up STORAGE_SUPPLY.
    Storage &water = storagePart(STORAGE_SUPPLY);
    water.stackLimit = 10;
    Accepts(water, u"water");
    Storage &soap = storagePart(STORAGE_SECOND_SUPPLY);
    soap.stackLimit = 10;
    Accepts(soap, u"soap");
  }
  if (inGroup(u"washStands")) {
    Storage &s = storagePart(STORAGE_SUPPLY);
    s.stackLimit = 5;
    Accepts(s, u"water");
  }
  if (inGroup(u"brewery")) {
    storagePart(STORAGE_OUTPUT);
    switchedOn = 1;
  }
  if (inGroup(u"Buffet")) storagePart(STORAGE_OUTPUT);
  if (inGroup(u"chopingStands")) {
    storagePart(STORAGE_OUTPUT);
    switchedOn = 1;
    Storage &s = storagePart(STORAGE_STOCK);
    s.stackLimit = 20;
    Accepts(s, u"wood");
  }
  if (inGroup(u"waters")) {
    flt(u"update", 6);
    Storage &s = storagePart(STORAGE_STOCK);
    s.priority = 1;
    s.stackLimit = 200;
    Accepts(s, u"water");
    // Runs after the limit is set to 200, so the starting amount matches a full stack.
    s.putResource(String(u"water"), 200, 2);
    switchedOn = 1;
  }
  if (inGroup(u"ratTraps")) {
    storagePart(STORAGE_OUTPUT);
    switchedOn = 1;
  }
  if (inGroup(u"composters")) {
    flt(u"update", 6);
    flt(u"updateMax", 6);
    storagePart(STORAGE_OUTPUT);
    switchedOn = 1;
    Storage &s = storagePart(STORAGE_STOCK);
    s.stackLimit = 100;
    s.maxStacks = 9;
    Accepts(s, u"fertilizer");
  }
  if (inGroup(u"gardens") || inGroup(u"trellis")) {
    switchedOn = 0;
    flt(u"update", 24);
    flt(u"updateMax", 24);
    storagePart(STORAGE_OUTPUT);
  }
  // Only ever clears the flag; an object outside the group keeps the value it had.
  if (inGroup(u"cantSell")) canSell = 0;

  // Comes last, once the slots, storages and switch state are settled.
  updateLook();
}
