/*
 * Counts each open entrance down to its next arrivals and turns a countdown that has run out into
 * a guest. A resident is picked or generated, a look is chosen from his own model or his social
 * group, and the guest is made, dressed, started on its visit and placed near the entrance. Spawns
 * of a given or special resident share the steps of look and making. The entrances live in one
 * shared list and the open ones also in the tavern state's list, which has to be emptied before
 * the first and rebuilt after entrances are added.
 */
#include "game/characters/portal.h"

#include <utility>

#include "content/asset_ids.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/renderer/camera.h"
#include "engine/gui/text_style.h"
#include "engine/io/file.h"
#include "engine/math/random.h"
#include "engine/world/object.h"
#include "game/ai/record_io.h"
#include "game/characters/guest.h"
#include "game/characters/resident.h"
#include "game/characters/social_group.h"
#include "game/content/scenario.h"
#include "game/content/special_guests.h"
#include "game/base/game_clock.h"
#include "game/base/game_hooks.h"
#include "game/base/save_rows.h"
#include "game/base/weighted_choice.h"
#include "game/objects/load_obj.h"
#include "game/base/part_assets.h"
#include "game/objects/static_part.h"
#include "game/base/game_log.h"
#include "game/script/script_records.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;
using namespace AIRecord;

Memx<Portal> Portals;

// Randomized once during static initialisation; updatePortals then swaps it in and out, so its
// sequence carries on from frame to frame.
RandomGenerator arrivalRandom = [] {
  RandomGenerator r;
  r.randomize();
  return r;
}();

void updatePortals() {
  // The shared generator stands aside while the entrances draw.
  std::swap(Random, arrivalRandom);
  for (Int i = 0; i < Portals.count(); ++i) Portals[i].update();
  // This swap must be reached: it puts the shared generator back and keeps the advanced state of
  // the arrivals' one. A return between the two swaps would leave them exchanged for the rest of
  // the game.
  std::swap(Random, arrivalRandom);
}

namespace {
const Char Tag[] = u"portal";
const Vec LeftEntrance(-24.613f, 0, -3.686f), RightEntrance(27.029f, 0, -3.867f);
constexpr Int ChanceResidents = 80;  // below this many residents a chance guest may be new

// The pace of the countdowns by quarter of the day. At 19:30 the index is Int(19.5 / 6) = 3, the
// factor 0.8, and a countdown of 2.4 lasts 3 game seconds; in the first six hours, at 0.1, it
// lasts 24.
Flt DayFactor() {
  constexpr Flt Factor[] = {0.1f, 0.2f, 0.4f, 0.8f};
  Int period = Int(gameClock.hourOfDay / 6);
  // Keeps the index inside the table: an hour of 24 would give 4.
  period = period < 0 ? 0 : (period > 3 ? 3 : period);
  return Factor[period];
}

// [1, G]: with no guest present the draw lies in [0, 1], so the next try comes soon.
Flt GuestFactor() { return Random.randomFloat(1, Flt(Guest::count())); }

// A new resident of the group, under a fresh key.
Resident *NewResident(const SocialGroup &group) {
  const String key = UID().makeNew().toText();
  Resident *r = scenario.residents.getOrCreate(key);
  // Set before generate, which enters this key in the lists of the group and of the home location.
  r->key = key;
  r->generate(group.key, String());
  return r;
}

// The fewer residents there are, the likelier a new one: with 20 of them the draw from 1 to 80
// lies above 20 in 60 of 80 cases, and from 80 residents on it never does. A group without a
// member to pick also gets a new one, so the caller uses the result without a null check.
Resident *ChanceResident(SocialGroup &group) {
  if (Int(scenario.residents.count()) < Random(1, ChanceResidents)) return NewResident(group);
  Resident *member = group.pickMember();
  return member ? member : NewResident(group);
}

// The script of the key run with the guest as the script character; false when there is none.
Bool RunWelcome(Guest &guest, const String &key) {
  Script *script = scenario.scripts.find(key);
  if (!script) return false;
  scriptList.currentCharacter.set(&guest);
  script->run();
  return true;
}

// A new guest of the list bound to the resident, then made in the look's model (so that its
// requirements are set up for that resident) and dressed as it says; null when it cannot be made.
Guest *MakeGuest(const GuestLook &look, Resident &resident) {
  if (!look.model.valid()) return nullptr;
  // A model missing from the archives, or without a mesh, brings nobody rather than ending the game.
  Object *model = Objects.acquire(look.model);
  if (!model || !model->mesh.is()) {
    // An object without a mesh was acquired too, so its reference goes back on this path as well.
    if (model) Objects.releaseRef(model);
    LogWarning(String(u"No guest model ") + look.model.toHex());
    return nullptr;
  }
  Guest &g = Guests.New();
  g.setId(UID().makeNew());
  g.bindResident(&resident);
  g.create(*model);
  // Given back only now, since create still works from the model.
  Objects.releaseRef(model);
  dressGuest(g, look);
  return &g;
}

// The guest is placed after arrive, up to 1 unit off the entrance along x and z, so that two
// arrivals rarely share a point. Without an entrance no position is set here.
Guest *Bring(Portal *entrance, Resident &resident, const SocialGroup *group, Int kind) {
  Guest *g = MakeGuest(chooseGuestLook(resident, group), resident);
  if (!g) return nullptr;
  g->beginVisit(kind == 2);
  g->arrive();
  if (entrance) {
    const Vec at = entrance->position + Vec(Random.randomFloat(-1, 1), 0, Random.randomFloat(-1, 1));
    g->pos(at);
  }
  g->entrance.set(entrance);
  return g;
}
}  // namespace

// Does not enter the portal in the tavern's open list or take it out; whoever changes the flag
// rebuilds that list afterwards.
void Portal::set(const Vec &at, Bool isOpen, const String &label) {
  position = at;
  open = isOpen ? 1 : 0;
  name_ = label;
}

void Portal::update() {
  if (!open) return;
  const Flt step = gameClock.frameTime * DayFactor();
  // Ordinary guests wait while the tavern is closed; the other two countdowns run on.
  if (tavernState.tavernOpen) guestCountdown -= step;
  noticeBoardCountdown -= step;
  patronCountdown -= step;  // patrons come back by themselves, like chance guests
  if (guestCountdown < 0) {
    spawnGuest(this, 1, String(), String());
    const Flt fame = tavernState.fame > 1 ? tavernState.fame : 1;
    // Restarted even when nobody came, so a failed spawn is not tried again each frame. Fame
    // counts as at least 1, which keeps the divisor above zero: with 10 guests and a fame of 4 the
    // new value lies between 1 * 2 / 4 = 0.5 and 10 * 2 / 4 = 5.
    restartCountdown(guestCountdown, GuestFactor() * 2 / fame);
  }
  if (noticeBoardCountdown < 0) {
    spawnGuest(this, 2, String(), String());
    restartCountdown(noticeBoardCountdown, GuestFactor() * Random.randomFloat(5, 15));
  }
  if (patronCountdown < 0) {
    if (Guest::patronCount() > 0) spawnGuest(this, 3, String(), String());
    restartCountdown(patronCountdown, GuestFactor() * Random.randomFloat(5, 15));
  }
}

// The order of these writes is the format that load follows; a field added here needs a new
// version there.
Bool Portal::save(File &f) const {
  Put(f, Int(0));
  Put(f, id());
  Put(f, position);
  Put(f, open);
  Put(f, guestCountdown);
  Put(f, noticeBoardCountdown);
  f.putStr(Tag);
  return f.ok;
}

Bool Portal::load(File &f) {
  // A version that could not be read stays -1, skips the fields and leaves the tag check to decide
  // the result.
  Int version = -1;
  Get(f, version);
  if (f.ok && version == 0) {
    UID stored;
    Get(f, stored);
    setId(stored);
    Get(f, position);
    Get(f, open);
    Get(f, guestCountdown);
    Get(f, noticeBoardCountdown);
  }
  return ReadEndTag(f, Tag);
}

void Portal::drawMarker() {
  // Reset on each call, so a changed marker transform does not outlast the next draw.
  markerScale = 1;
  markerPos = position;
  LinkedRef marker(MeshAssetServices.meshes);
  marker.set(AssetIds::Mesh::portal_marker, nullptr);
  if (Mesh *mesh = MeshOf(marker)) mesh->draw(Matrix(Vec(markerScale), markerPos));
}

void Portal::drawLabel() const {
  Vec2 at;
  if (PosToScreen(position, at)) drawText(at.x, at.y, (String(u"Portal: ") + name_)());
}

void freePortals() {
  // The open list goes first, since its entries refer to elements of Portals.
  tavernState.openPortals.freeAll();
  Portals.freeAll();
}

void addSceneEntrances() {
  if (Portals.count()) return;
  Portals.New().set(LeftEntrance, true, u"Left");
  Portals.New().set(RightEntrance, true, u"Right");
  tavernState.rebuildOpenPortalList();
}

void addEditorEntrances() {
  Portals.New().set(LeftEntrance, true, String());
  Portals.New().set(RightEntrance, true, String());
  tavernState.rebuildOpenPortalList();
}

Portal *randomSpawnPortal() {
  return tavernState.openPortals.count() ? tavernState.openPortals[Int(Random(UInt(tavernState.openPortals.count())))] : nullptr;
}

// A custom model ends the choice at once. Without a group the model stays invalid, which MakeGuest
// answers with null.
GuestLook chooseGuestLook(const Resident &resident, const SocialGroup *group) {
  GuestLook look;
  if (resident.customModel.valid()) {
    look.model = resident.customModel;
    look.custom = true;
    return look;
  }
  if (!group) return look;
  const Bool male = resident.isMale != 0;
  look.model = male ? group->maleBody : group->femaleBody;
  look.drawVariation = resident.appearance;
  // The part bit that goes with the body's appearance, kept whatever the outfit covers: outfit
  // parts of 304 on appearance 5 give 304 | 8 = 312.
  const Int base = resident.appearance == 3 || resident.appearance == 4   ? 4
                   : resident.appearance == 5 || resident.appearance == 6 ? 8
                                                                          : 2;
  look.parts = base;
  const Memc<Outfit> &outfits = male ? group->maleOutfits : group->femaleOutfits;
  if (!outfits.count()) return look;
  const Outfit &outfit = outfits[Int(Random(UInt(outfits.count())))];
  look.outfitMesh = outfit.meshId;
  // A layer of 4 draws variant 0 to 3; a layer of 0 or less takes variant 0 instead of drawing
  // from an empty range.
  look.outfitVariant = outfit.layer > 0 ? Int(Random(UInt(outfit.layer))) : 0;
  look.parts = outfit.parts | base;
  const Memc<UID> &heads = male ? group->maleHeads : group->femaleHeads;
  if (!outfit.enabled && heads.count()) {
    look.head = heads[Int(Random(UInt(heads.count())))];
    // The head mesh is drawn anew for each look, but its variant is the one stored with the
    // resident.
    look.headVariant = resident.appearanceVariant;
  }
  return look;
}

// Kind 3 ignores both keys, and a resident key goes before a group. In these two cases the
// resident's group may be unknown; he then comes only if he has a custom model.
Guest *spawnGuest(Portal *entrance, Int kind, const String &group, const String &residentKey) {
  Resident *resident = nullptr;
  SocialGroup *social = nullptr;
  if (kind == 3) {
    resident = Guest::randomFreePatron();
    if (!resident) return nullptr;
    social = scenario.socialGroups.find(resident->socialGroup);
  } else if (residentKey.is()) {
    resident = scenario.residents.find(residentKey);
    // One who is already here is refused, so this path does not give him a second guest.
    if (!resident || resident->visiting) return nullptr;
    social = scenario.socialGroups.find(resident->socialGroup);
  } else {
    if (group.is()) {
      social = scenario.socialGroups.find(group);
    } else {
      Memc<WeightedOption> options;
      socialGroupWeights(options, false);
      // The choice is the option's value, the group's index in the map.
      const Int pick = WeightedChoice::pickIndex(options);
      // An index outside the map, such as a negative one, leaves the group null and brings nobody.
      if (pick >= 0 && pick < scenario.socialGroups.count()) social = &scenario.socialGroups[pick];
    }
    if (!social) return nullptr;
    resident = ChanceResident(*social);
  }
  return Bring(entrance, *resident, social, kind);
}

// Does not look at whether the resident is already visiting; a caller to whom that matters checks
// it first.
Guest *spawnGuestFromResident(Portal *entrance, const String &residentKey) {
  Resident *resident = scenario.residents.find(residentKey);
  if (!resident) return nullptr;
  const SocialGroup *social = scenario.socialGroups.find(resident->socialGroup);
  // Dressed from its own gender's outfits, not always the men's; the bare body without them.
  Guest *g = MakeGuest(chooseGuestLook(*resident, social), *resident);
  if (!g) return nullptr;
  // Runs when the guest is dressed but before the visit begins and before it stands at the
  // entrance.
  if (resident->welcome.is()) RunWelcome(*g, resident->welcome);
  if (resident->customModel.valid() && resident->portrait.get() != g->icon.get()) g->icon = resident->portrait;
  g->beginVisit(false);
  g->arrive();
  if (entrance) g->pos(entrance->position + Vec(Random.randomFloat(-1, 1), 0, Random.randomFloat(-1, 1)));
  g->entrance.set(entrance);
  return g;
}

Guest *spawnSpecialGuest(Portal *entrance, const String &special) {
  // Without an open entrance nobody comes, rather than appearing wherever the model stands.
  if (!entrance) return nullptr;
  String key;
  if (!pickSpecialGuestKey(key, special).is()) return nullptr;
  return spawnGuestFromResident(entrance, key);
}

void wearObjectMesh(LinkedRef &slot, const UID &object) {
  // Cleared first, so that an invalid or missing object leaves the slot empty and not with its
  // former mesh.
  slot.clear();
  if (!object.valid()) return;
  Object *o = Objects.acquire(object);
  if (o && o->mesh.is())
    slot.set(o->mesh.get());
  else
    LogWarning(String(u"No look mesh ") + object.toHex());
  // Released only after the slot has been given the mesh, and on the warning path too.
  if (o) Objects.releaseRef(o);
}

void dressGuest(Guest &guest, const GuestLook &look) {
  if (look.custom) return;
  guest.meshVariation = look.drawVariation;
  guest.bodyDrawMask = look.parts;
  wearObjectMesh(guest.clothesMesh, look.outfitMesh);
  // Back to 0 without an outfit, so no variant of an earlier look stays behind.
  guest.clothesVariation = look.outfitMesh.valid() ? look.outfitVariant : 0;
  wearObjectMesh(guest.thirdMesh, look.head);
  guest.thirdVariation = look.head.valid() ? look.headVariant : 0;
}

// The result points at an element of Portals and must not be kept across a clear of the list, such
// as the save row's resize.
Portal *findPortal(const UID &id) {
  for (Int i = 0; i < Portals.count(); ++i)
    if (Portals[i].id() == id) return &Portals[i];
  return nullptr;
}

void drawPortalMarkers() {
  for (Int i = 0; i < Portals.count(); ++i) Portals[i].drawMarker();
}

void drawPortalLabels() {
  for (Int i = 0; i < Portals.count(); ++i) Portals[i].drawLabel();
}

void fillPortalSaveRow() {
  SaveListRow &row = gameStateRows.portals;
  // A count callback already in place means the row is filled, so repeated calls change nothing.
  if (!row.count) {
    row.count = [] { return Portals.count(); };
    row.save = [](Int i, File &f) { return Portals[i].save(f); };
    // Makes n default entrances for the load callback to fill by index. The open list stays empty
    // here, because the open flags are not known until then.
    row.resize = [](Int n) {
      tavernState.openPortals.clear();
      Portals.clear();
      for (Int i = 0; i < n; ++i) Portals.New();
    };
    row.load = [](Int i, File &f) { return Portals[i].load(f); };
    row.leastBytes = 4 + 1;  // a version and an empty tag
  }
}
