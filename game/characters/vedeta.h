#pragma once
// A lady's service state: the services she offers with weights that follow the running score of
// an engagement, the client, her bed and how far the engagement has come, stored with her
// resident as the record "Vedeta".
#include "engine/core/map.h"
#include "engine/core/memb.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "game/base/flt32.h"
#include "game/base/tul_object.h"

namespace Ko {
class File;
}
class Character;
struct Vedeta;

// One service. The owner is kept by id, so a copied lady's services never point at another's.
struct VedetaAction {
  void set(const Ko::String &service, Ko::Flt low, Ko::Flt high, Ko::Bool adjacent, const Ko::UID &owner);

  // Version 1 and the tag "VedetaAction"; version 0 carries 8 more bytes, others only the tag.
  Ko::Bool save(Ko::File &f) const;
  Ko::Bool load(Ko::File &f);
  // The service's actions for the lady and the client (the last given runs first); busy set.
  void perform(Vedeta &hostess) const;

  Ko::String tag = u"VedetaAction";
  Ko::String name;  // "Sex", "Massage", "Dance", "Flirt", "Lapdance"
  Ko::Flt weight = 0;
  Ko::Flt lowWeight = 0, highWeight = 0;
  Ko::UID ownerId;
  Ko::Byte sideBySide = 1;  // the lady and the client sit in neighbouring slots
};

struct Vedeta {
  Vedeta() { id.makeNew(); }

  // The five services, when the list is empty.
  void buildDefaultServices();
  // Each weight from the score, 0..5 mapped onto its low..high weight.
  void updateWeights();
  // "Sex" while a murder runs, else one drawn by weight from the last; null for no services.
  VedetaAction *pickService();
  // The service chosen and waiting for the right seats; null for none.
  // The engagement -------------------------------------------------------------------------------
  // A new engagement: steps, score, seats and the current service cleared, defaults rebuilt.
  void reset();
  // The step's score, raised by the lady's "Perfumed" and "DolledUp" moods and the client's
  // group factor.
  void addScore(Ko::Flt x);
  // A service ended: its score (with a client), a pause of 2 to 3 time units, busy cleared.
  void serviceStep(Ko::Flt x);
  Ko::Bool seatsAdjacent() const { return ladySlot - clientSlot < 2 && clientSlot - ladySlot < 2; }
  // Sends the character to a bed seat (slot -1: seat 0); nobody sits without a dresser.
  void sitOnBed(Character &who, Ko::Int slot);
  // Calls the client in while one of the two is out of the lady's room.
  void beckon();
  // A change of clothes at the changing screen (with the partner unless alone); none without
  // one. The side is 1 to undress, -1 to dress again.
  void sendToChangingScreen(Character &who, Ko::Bool alone = false, Ko::Int side = -1);
  void stripAtScreen(Character &who, Ko::Int slot, Ko::Bool alone);
  void setUndressed(Ko::Bool undress, Ko::Bool withClient);
  // The lady's body dressed or undressed for the engagement; false when her character is not
  // linked (nothing changes then).
  Ko::Bool applyClothesState();
  // One frame of the lady's escort: false once it is over. countdown is the escort's limit in
  // game hours (0: not running), elapsed the time in the state, target its client.
  Ko::Bool escortStep(Ko::Flt &countdown, Ko::Flt elapsed, TulObject *target);
  // Both dressed, settled and released, the bed freed; nothing unless both are valid.
  void finish();
  // Mood and pay of the client from the score.
  void settle();
  // After a load: the references by id, the defaults rebuilt, the current service by name.
  void relink();
  Character *clientChr() const;
  Character *ladyChr() const;

  VedetaAction *current() { return currentService >= 0 && currentService < services.count() ? &services[currentService] : nullptr; }

  // Version 5 and the tag; false when the stream or a service fails (no shortened list).
  Ko::Bool save(Ko::File &f) const;
  // Versions 0 to 5, others only the tag; the references keep their ids until relinked, the
  // current service is found again by name. False, logged, at a damaged list or a wrong tag.
  Ko::Bool load(Ko::File &f);

  Ko::UID id;
  Ko::String tag = u"Vedeta";
  Ko::Map<Ko::String, Flt32> groupFactors;  // score factor by the client's social group
  Ko::Flt lastServiceTime = -40;  // game hours
  Ko::Flt cooldownHours = 6;
  Ko::Byte engaged = 0;
  Ko::Byte busy = 0;
  TulRef<TulObject> client, lady, bed;
  Ko::Byte seated = 0;
  Ko::Byte ready = 0;
  Ko::Byte undressed = 0;
  Ko::Byte murder = 0;
  Ko::Flt stepDelay = 1;  // time units
  Ko::Flt lastStepTime = 0;
  Ko::Flt score = 0;
  Ko::Memx<VedetaAction> services{8};
  Ko::Int currentService = -1;  // index into services
  Ko::Int ladySlot = 0, clientSlot = 0;
  Ko::Byte clientLookSwapped = 0;
  Ko::UID menuIconA, menuIconB;
  Ko::Byte reservedByte1 = 0, reservedByte2 = 0;
  // Who lay down first on the bed: 0 nobody yet, 1 the client, 2 the lady (not stored).
  Ko::Byte bedToggle = 0;
};
