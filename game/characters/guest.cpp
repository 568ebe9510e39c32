/*
 * Runs a guest's tick, overlay, needs and room lookups, and ties the guest to its resident. The
 * tie is a pointer plus a copy of the resident's key: bindResident sets both, and validResident
 * gives the pointer only while the two agree, so the methods here ask it before they use resident
 * data. When the database is replaced, rebindGuestResidents renews the tie from the key alone. A
 * rentedRoom below 0 means no room, which turns off the tenant's requirements and the room
 * lookups.
 */
#include "game/characters/guest.h"

#include <cmath>

#include "content/asset_ids.h"
#include "engine/core/timer.h"
#include "engine/graphics/render_services.h"
#include "engine/math/random.h"
#include "game/ai/ai.h"
#include "game/ai/fighting_module.h"
#include "game/characters/portal.h"
#include "game/characters/resident.h"
#include "game/characters/social_group.h"
#include "game/content/scenario.h"
#include "game/base/game_camera.h"
#include "game/objects/game_object.h"
#include "game/base/path_manager.h"
#include "game/base/game_log.h"
#include "game/tavern/room.h"

using namespace Ko;

Memx<Guest> Guests;

Guest *findGuestById(const UID &id) {
  if (!id.valid()) return nullptr;
  for (Int i = Guests.count() - 1; i >= 0; --i)
    if (Guests[i].id() == id) return &Guests[i];
  return nullptr;
}

// Only raises a flag, so code that is walking Guests can call this without the list changing under
// it.
void removeGuest(Guest &guest) { guest.removalPending = 1; }

void markForRemoval(Character &character) {
  if (Guest *guest = asGuest(&character)) removeGuest(*guest);
  else if (Worker *worker = dynamic_cast<Worker *>(&character)) worker->removalPending = 1;
}

void rebindGuestResidents() {
  for (Int i = Guests.count() - 1; i >= 0; --i) {
    Guest &g = Guests[i];
    // The old pointer may lead into the database that was replaced: only the stored key is read.
    Resident *r = g.residentKey.is() ? scenario.residents.find(g.residentKey) : nullptr;
    // Set here as well because bindResident returns at once on null and would leave the old
    // pointer in place. The stored key stays, so a later rebind can still find the resident.
    g.resident = r;
    g.bindResident(r);
  }
}

namespace {
// The overlay's size in screen units before the zoom's share.
constexpr Flt OverlayBase = 0.1f;

// The strip's frame by the time, back and forth when it ping-pongs.
void DrawStrip(const ActivityStrip &strip, const Rect &rect) {
  if (!strip.image || strip.frames <= 0) return;
  const Int n = strip.frames;
  const Int step = Int(Time.appTime() * strip.speed + strip.startOffset * Flt(n));
  Int frame = step % n;
  if (strip.pingPong && n > 1) {
    // A cycle runs up and back without repeating either end. With 4 frames it is 6 steps, shown as
    // 0, 1, 2, 3, 2, 1: step 4 becomes 6 - 4 = 2. A single frame is kept out because its cycle
    // would be 0 and the remainder undefined.
    const Int cycle = 2 * n - 2;
    frame = step % cycle;
    if (frame >= n) frame = cycle - frame;
  }
  // The frames lie side by side in one image; of 4 frames, frame 2 covers 0.5 to 0.75 of the
  // width.
  const Flt w = 1.0f / Flt(n);
  strip.image->drawPart(rect, Rect(Flt(frame) * w, 0, Flt(frame + 1) * w, 1));
}
}  // namespace

Guest::Guest() { readiness = Random(20, 30); }

Guest::~Guest() = default;

void Guest::create(const Object &object) {
  Character::create(object);
  ai.bindOwner(this);
  // The default state has to be named before switchToDefault can enter it.
  setDefaultState(String(u"wonderGuest"));
  ai.state.switchToDefault(false);
  ai.addEvent(guestTimeEvent);
  setupRequirements();
}

Bool Guest::update() {
  if (hidden) return true;
  // The fighting module runs before the character and does not depend on its result; the
  // requirements and the AI run only when Character::update returns true.
  if (validResident())
    if (FightingModule *module = fightingModule()) module->update();
  if (Character::update()) {
    if (rentedRoom >= 0) requirements.update(needs, hidden, false);
    ai.update();
  }
  return true;
}

String Guest::nation() const {
  const Resident *r = validResident();
  return r ? r->nation : String();
}

String Guest::specialKey() const {
  const Resident *r = validResident();
  return r ? r->special : String();
}

void Guest::bark() {
  const Flt now = Flt(Time.appTime());
  if (now - barkTimer <= 5) return;
  // The timer restarts before the resident is checked, so a guest without a valid one also waits
  // out the 5 seconds.
  barkTimer = now;
  if (Resident *r = validResident()) r->playRandomBark();
}

UID Guest::overlayIcon() const {
  if (hidden) return UID();
  const Resident *r = validResident();
  if (!r) return UID();
  if (r->tenant && rentedRoom < 0) return AssetIds::Image::guest_rentRequest;
  if (r->watched) return AssetIds::Image::guest_watched;
  return UID();
}

void Guest::drawScreenOverlay() {
  Character::drawScreenOverlay();
  if (hidden) return;
  Vec2 at;
  if (!PosToScreen(skeleton.root.matrix.pos + Vec(0, 1.5f, 0), at)) return;
  const Flt zoom = gameCamera.zoomCurrent;
  // While the guest has events the strip takes the place of the icon.
  if (events.count()) {
    const Flt s = ((50 - zoom) * 0.01f + 0.5f) * OverlayBase;
    DrawStrip(activityStrip, Rect(at.x - s / 2, at.y, at.x + s / 2, at.y + s));
    return;
  }
  const UID id = overlayIcon();
  if (!id.valid()) return;
  CacheRef<Image> image(id);
  if (!image) return;
  // The icon shrinks from 0.1 at zoom 0 to 0.05 at zoom 50 and keeps that size beyond it.
  const Flt c = OverlayBase * (0.5f + Min(Max(0.5f - zoom * 0.01f, 0.0f), 0.5f));
  const Flt w = std::sin(2 * Flt(Time.appTime())) * 0.015f;
  image->draw(Rect(at.x - c / 2, at.y + w, at.x + c / 2, at.y + c + w));
}

// The resident ------------------------------------------------------------------------------------

Resident *Guest::validResident() const {
  // The key is read through the pointer, so the resident must still exist in memory; after a
  // database change the guests have to be rebound before this is called.
  if (!resident) return nullptr;
  // The key was copied from the resident when bound, so a resident still the same one holds the
  // very same characters and needs no text compare. A changed key goes by the usual compare.
  const String &key = resident->key;
  if (SameChars(key, residentKey.data(), residentKey.length())) return resident;
  return Equal(key, residentKey) ? resident : nullptr;
}

Resident *Guest::checkedResident() const {
  if (!resident) {
    LogWarning(String(u"NULL POINTER ERROR"));
    return nullptr;
  }
  return validResident();
}

void Guest::bindResident(Resident *bound) {
  if (!bound) return;
  // Pointer and key change together, since validResident compares them.
  resident = bound;
  residentKey = bound->key;
  name_ = bound->name;
  description = bound->desc;
  male = bound->isMale;
  tenantEntries = bound->requirements;
  // Cleared first so that binding again does not double the traits. They are added from the end,
  // so a, b, c arrive as c, b, a.
  traits.clear();
  for (Int i = bound->traits.count() - 1; i >= 0; --i) traits.New() = bound->traits[i];
  // Unlike the fields above, an icon the guest already has survives a new binding.
  if (!icon) icon = bound->portrait;
  kind = bound->special;
}

void Guest::linkAfterLoad() {
  linkReferences();
  order.relink();
  // An entrance that is still unresolved but has a stored id is looked up among the portals.
  if (!entrance.valid() && entrance.storedId().valid())
    if (TulObject *portal = findPortal(entrance.storedId())) entrance.relink(portal);
  // The resident must be bound by now, or a lady's dress step is skipped.
  Resident *r = validResident();
  if (r && Equal(kind, u"lady", true)) {
    if (!r->hostess.applyClothesState()) bodyDrawMask = 2;
    r->hostess.relink();
  }
}

SocialGroup *Guest::socialGroup() const {
  const Resident *r = validResident();
  return r ? scenario.socialGroups.find(r->socialGroup) : nullptr;
}

void Guest::updateMood() {
  mood = Flt(impressionSum(impressions));
}

// Needs ---------------------------------------------------------------------------------------------

Int Guest::findNeed(const String &key) const {
  for (Int i = needs.count() - 1; i >= 0; --i)
    if (needs[i].base && Equal(needs[i].base->key, key)) return i;
  return -1;
}

Int Guest::openNeedCount() const {
  Int open = 0;
  for (Int i = needs.count() - 1; i >= 0; --i)
    if (!needs[i].satisfied) ++open;
  return open;
}

void Guest::markNeedDone(const String &key) {
  if (rentedRoom >= 0) return;
  for (Int i = 0; i < needs.count(); ++i) {
    Need &need = needs[i];
    if (!need.base) {
      LogWarning(String(u"Wololo"));
      continue;
    }
    // Closes every need with the key, where findNeed reports only the last one.
    if (Equal(need.base->key, key)) need.satisfied = 1;
  }
}

// The rented room -------------------------------------------------------------------------------------

namespace {
const Memc<GameObject *> *NamedObjects(Int roomId, const String &name) {
  if (roomId < 0) return nullptr;
  const Room *room = Rooms.find(roomId);
  return room ? &room->furnitureOfGroup(name) : nullptr;
}

// The list must not be empty; both callers check that. Only element 0 is looked at, so with
// needSeat a first object without seats gives null whatever follows it.
GameObject *FirstWithSeat(const Memc<GameObject *> &objects, Bool needSeat) {
  GameObject *first = objects[0];
  return !needSeat || (first && first->seats.count()) ? first : nullptr;
}
}  // namespace

GameObject *Guest::roomObject(const String &name, Bool needSeat) const {
  const Memc<GameObject *> *objects = NamedObjects(rentedRoom, name);
  return objects && objects->count() ? FirstWithSeat(*objects, needSeat) : nullptr;
}

GameObject *Guest::roomObjectFrom(const Memc<String> &names, Bool needSeat) const {
  for (Int i = 0; i < names.count(); ++i) {
    const Memc<GameObject *> *objects = NamedObjects(rentedRoom, names[i]);
    // The first name with objects ends the search even when the result is null: if its first
    // object lacks a needed seat, later names are not tried.
    if (objects && objects->count()) return FirstWithSeat(*objects, needSeat);
  }
  return nullptr;
}

Bool Guest::canReachChangingArea() const {
  const GameObject *screen = roomObject(String(u"changingScreens"), false);
  const GameObject *bed = roomObject(String(u"vedetaBeds"), false);
  if (!screen || !bed) return false;
  const Vec from = pos();
  // Both paths start where the guest stands now; the way from the screen to the bed is not tested.
  for (const GameObject *object : {screen, bed}) {
    Memc<Vec> points;
    if (!pathManager.findPath(from, object->pos(), points)) return false;
  }
  return true;
}

void Guest::setRentedRoomTenant() {
  if (rentedRoom < 0) return;
  if (Room *room = Rooms.find(rentedRoom))
    room->renter.set(this);
}
