#pragma once
// The entrances guests walk in by: each open one counts down to its next ordinary guest,
// notice-board visitor and returning patron, and brings them bound to a resident.
#include "engine/core/memb.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "engine/math/random.h"
#include "engine/math/vec.h"
#include "game/base/tul_object.h"

namespace Ko {
class File;
class LinkedRef;
}  // namespace Ko
class Guest;
struct Resident;
struct SocialGroup;

class Portal : public TulObject {
 public:
  void set(const Ko::Vec &at, Ko::Bool isOpen, const Ko::String &label);
  // The countdowns of an open entrance, and the spawns of those that ran out.
  void update();

  Ko::Vec pos() const override { return position; }
  Ko::Int roomId() const override { return -1; }

  // The editor's marker mesh at the entrance (its transform kept), and the label "Portal: " with
  // the name at its screen point.
  void drawMarker();
  void drawLabel() const;

  // Version 0: the id, position, open flag, the guest and notice-board countdowns, "portal".
  Ko::Bool save(Ko::File &f) const;
  // Reads the fields of version 0 only, then the tag; false, logged, at a wrong tag.
  Ko::Bool load(Ko::File &f);

  Ko::Vec position;
  Ko::Byte open = 0;
  Ko::Byte defaultOpen = 0;  // what opening the entrances by script restores
  Ko::Flt markerScale = 1;
  Ko::Vec markerPos;
  Ko::Flt guestCountdown = 2.4f;  // game seconds
  Ko::Flt noticeBoardCountdown = 5;
  Ko::Flt patronCountdown = 15;  // never stored
};

// Every entrance; the open ones are the tavern state's list.
extern Ko::Memx<Portal> Portals;
// Every portal's frame. What decides the arrivals (when the next comes, who he is, what he comes
// for) is drawn from their own generator: the one the rest of the game shares is drawn each frame
// by everyone present, so who came would depend on how the game's time fell into frames.
void updatePortals();
extern Ko::RandomGenerator arrivalRandom;
// A uniformly drawn open entrance; null when none is open.
Portal *randomSpawnPortal();
// Both lists emptied with their memory, at shut-down.
void freePortals();
// The scene's two open entrances, "Left" and "Right", when the list has none.
void addSceneEntrances();
// The world editor's two open entrances without names at the same points; each call adds two.
void addEditorEntrances();

// How a spawned guest looks: its model, and for a group's body the draw variation, part flags,
// the outfit's mesh and variant and the head.
struct GuestLook {
  Ko::UID model;
  Ko::Bool custom = false;  // the resident's own model: nothing else applies
  Ko::Int drawVariation = 0;
  Ko::Int parts = 0;
  Ko::UID outfitMesh;  // zero: no outfit
  Ko::Int outfitVariant = 0;
  Ko::UID head;  // zero: no separate head
  Ko::Int headVariant = 0;
};
// The resident's custom model, else the group's body of its gender with one of that gender's
// outfits and, unless the outfit has its own head, one of its heads. Without a group: the bare
// custom model or nothing.
GuestLook chooseGuestLook(const Resident &resident, const SocialGroup *group);

// The mesh of an object named by an outfit, head or accessory list into the slot; one missing
// from the archives, or without a mesh, is logged and worn as nothing.
void wearObjectMesh(Ko::LinkedRef &slot, const Ko::UID &object);

// The look on a guest made in its model: the draw variation, the parts drawn, the outfit's mesh
// and variant and the head's; nothing more for a custom model.
void dressGuest(Guest &guest, const GuestLook &look);

// The entrance of the list with the id; null for none.
Portal *findPortal(const Ko::UID &id);
// Every entrance's marker and its label ("Portal: " and the name), as the world editor shows them.
void drawPortalMarkers();
void drawPortalLabels();
// Kind 1 an ordinary guest, 2 a notice-board visitor, 3 a returning patron; an empty group or
// resident key means any. Null, and no guest, when no resident or group can come.
Guest *spawnGuest(Portal *entrance, Ko::Int kind, const Ko::String &group, const Ko::String &residentKey);
// One given resident, its welcome script run; null for an unknown key.
Guest *spawnGuestFromResident(Portal *entrance, const Ko::String &residentKey);
// A resident of that special kind who is neither locked nor present, through the entrance; null
// when there is none or no entrance.
Guest *spawnSpecialGuest(Portal *entrance, const Ko::String &special);

// The entrances' save row.
void fillPortalSaveRow();
