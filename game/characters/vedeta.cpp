#include "game/characters/vedeta.h"

#include "engine/io/file.h"
#include "engine/math/random.h"
#include "game/ai/record_io.h"
#include "game/characters/bard_repertoire.h"
#include "game/frame/game_helpers.h"
#include "game/objects/part_assets.h"
#include "game/script/game_links.h"

using namespace Ko;
using namespace AIRecord;

namespace {
const Char ActionTag[] = u"VedetaAction";
// A service of an unknown version: its version and an empty tag.
constexpr Int LeastService = 4 + LeastText;

struct DefaultService {
  const Char *name;
  Flt low, high;
  Bool adjacent;
};
constexpr DefaultService Defaults[] = {
    {u"Sex", 0.4f, 6, false}, {u"Massage", 0.7f, 0.3f, true}, {u"Dance", 0.7f, 0.4f, true},
    {u"Flirt", 0, 0, true},   {u"Lapdance", 0.5f, 3, true},
};

void PutRef(File &f, const TulRef<TulObject> &ref) { Put(f, ref.storedId()); }

void GetRef(File &f, TulRef<TulObject> &ref) {
  UID stored;
  Get(f, stored);
  ref.setId(stored);
}
}  // namespace

void VedetaAction::set(const String &service, Flt low, Flt high, Bool adjacent, const UID &owner) {
  name = service;
  lowWeight = low;
  highWeight = high;
  sideBySide = adjacent ? 1 : 0;
  ownerId = owner;
}

Bool VedetaAction::save(File &f) const {
  Put(f, Int(1));
  f.putStr(name);
  Put(f, weight);
  Put(f, lowWeight);
  Put(f, highWeight);
  Put(f, ownerId);
  Put(f, sideBySide);
  f.putStr(tag);
  return f.ok;
}

Bool VedetaAction::load(File &f) {
  Int version = -1;
  Get(f, version);
  if (f.ok && (version == 0 || version == 1)) {
    f.getStr(name);
    Get(f, weight);
    Get(f, lowWeight);
    Get(f, highWeight);
    Get(f, ownerId);
    if (version == 0) f.getRaw(nullptr, 8);
    Get(f, sideBySide);
  }
  return ReadEndTag(f, ActionTag);
}

void Vedeta::buildDefaultServices() {
  if (services.count()) return;
  for (const DefaultService &d : Defaults) services.New().set(d.name, d.low, d.high, d.adjacent, id);
}

void Vedeta::updateWeights() {
  for (Int i = 0; i < services.count(); ++i) {
    VedetaAction &s = services[i];
    Flt w = score;
    remapClamped(w, 0, 5, s.lowWeight, s.highWeight);
    s.weight = w;
  }
}

VedetaAction *Vedeta::pickService() {
  if (murder) {
    for (Int i = services.count() - 1; i >= 0; --i)
      if (Equal(services[i].name, u"Sex")) return &services[i];
    return nullptr;
  }
  if (!services.count()) return nullptr;
  Flt sum = 0;
  for (Int i = 0; i < services.count(); ++i) sum += services[i].weight;
  const Flt r = Random.randomFloat(sum);
  for (Int i = services.count() - 1; i >= 0; --i) {
    sum -= services[i].weight;
    if (r >= sum) return &services[i];
  }
  return &services[0];  // what rounding left of the sum
}

Bool Vedeta::save(File &f) const {
  Put(f, Int(5));
  Put(f, id);
  Put(f, lastServiceTime);
  Put(f, cooldownHours);
  Put(f, Int(groupFactors.count()));
  for (Int i = 0; i < groupFactors.count(); ++i) {
    f.putStr(groupFactors.key(i));
    if (!groupFactors[i].save(f)) return false;
  }
  Put(f, engaged);
  Put(f, busy);
  PutRef(f, client);
  PutRef(f, lady);
  PutRef(f, bed);
  Put(f, seated);
  Put(f, ready);
  Put(f, undressed);
  Put(f, stepDelay);
  Put(f, lastStepTime);
  Put(f, score);
  f.putUInt(UInt(services.count()));
  // A service that cannot be written fails the record rather than shortening the list.
  for (Int i = 0; i < services.count(); ++i)
    if (!services[i].save(f)) return false;
  const VedetaAction *chosen = currentService >= 0 && currentService < services.count() ? &services[currentService] : nullptr;
  f.putStr(chosen ? chosen->name : String());
  Put(f, ladySlot);
  Put(f, clientSlot);
  Put(f, clientLookSwapped);
  Put(f, menuIconA);
  Put(f, menuIconB);
  Put(f, reservedByte1);
  Put(f, reservedByte2);
  Put(f, murder);
  f.putStr(tag);
  return f.ok;
}

Bool Vedeta::load(File &f) {
  Int v = -1;
  Get(f, v);
  if (f.ok && v >= 0 && v <= 5) {
    if (v >= 4) Get(f, id);
    Get(f, lastServiceTime);
    Get(f, cooldownHours);
    if (!BardRepertoire::loadValues(groupFactors, f)) return false;
    if (v >= 1) {
      Get(f, engaged);
      Get(f, busy);
      GetRef(f, client);
      GetRef(f, lady);
      GetRef(f, bed);
      Get(f, seated);
      Get(f, ready);
      Get(f, undressed);
      Get(f, stepDelay);
      Get(f, lastStepTime);
      Get(f, score);
      UInt count = 0;
      f.getUInt(count);
      if (!CountFits(f, Long(count), LeastService)) {
        f.ok = false;
        LogWarning(String(u"Loading failed at data: ") + ActionTag);
        return false;
      }
      services.clear();
      for (UInt i = 0; i < count; ++i)
        if (!services.New().load(f)) {
          services.clear();
          return false;
        }
      const String chosen = f.getStr();
      currentService = -1;
      for (Int i = 0; chosen.is() && i < services.count(); ++i)
        if (Equal(services[i].name, chosen)) currentService = i;
      Get(f, ladySlot);
      Get(f, clientSlot);
      Get(f, clientLookSwapped);
      if (v >= 5) Get(f, menuIconA);
      Get(f, menuIconB);
    }
    if (v >= 2) {
      Get(f, reservedByte1);
      Get(f, reservedByte2);
    }
    if (v >= 3) Get(f, murder);
  }
  return ReadEndTag(f, tag());
}
