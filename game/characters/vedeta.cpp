/*
 * Runs an engagement between a lady and a client as a series of steps, from her call to the
 * payment. escortStep drives it: it calls the client to the bed, picks a service by weights that
 * shift with the score, and lets the service hand actions to both characters. The flag busy marks
 * a step under way; serviceStep ends the step, adds to the score and sets the pause before the
 * next one. finish turns the score into a mood and gold and frees the characters, the bed and the
 * room. After a load, relink must find the objects again, since only their ids are read.
 */
#include "game/characters/vedeta.h"

#include "content/asset_ids.h"
#include "engine/io/file.h"
#include "engine/math/random.h"
#include "game/ai/record_io.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_registry.h"
#include "game/characters/bard_repertoire.h"
#include "game/characters/guest.h"
#include "game/characters/social_group.h"
#include "game/content/scenario.h"
#include "game/base/game_clock.h"
#include "game/objects/game_object.h"
#include "game/tavern/room.h"
#include "game/tavern/tavern_state.h"
#include "game/base/game_helpers.h"
#include "game/base/game_lookups.h"
#include "game/characters/world_shows.h"
#include "game/base/part_assets.h"
#include "game/base/game_log.h"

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
// The two numbers are the weights at scores 0 and 5, so a rising score moves the choice from
// massage and dance towards the first and last entries. Flirt has 0 at both ends and is not drawn
// while another service has weight. The names must match those compared in perform and
// pickService.
constexpr DefaultService Defaults[] = {
    {u"Sex", 0.4f, 6, false}, {u"Massage", 0.7f, 0.3f, true}, {u"Dance", 0.7f, 0.4f, true},
    {u"Flirt", 0, 0, true},   {u"Lapdance", 0.5f, 3, true},
};

void PutRef(File &f, const TulRef<TulObject> &ref) { Put(f, ref.storedId()); }

// Restores the id alone; the object may not exist yet and is looked up in Vedeta::relink.
void GetRef(File &f, TulRef<TulObject> &ref) {
  UID stored;
  Get(f, stored);
  ref.setId(stored);
}
Character *AsChr(TulObject *object) { return dynamic_cast<Character *>(object); }

// An Action of the key for the character, aimed at the target with a number, a partner and the
// animation it plays (none: its own).
void Give(Character &who, const Char *key, TulObject *target, Int number = 0, TulObject *partner = nullptr,
          const UID &animation = UID()) {
  const ActionBase *kind = findAction(String(key));
  // An unknown key hands out nothing. If the lady is left without any action, escortStep notices
  // and ends the step, so the engagement does not hang.
  if (!kind) return;
  Action &action = who.ai.pushAction();
  // Target, number, partner and animation are filled in between setup and start, so that the
  // action finds them when it begins.
  action.setup(*kind, who, true);
  action.setTarget(target);
  action.extra.number = number;
  action.extra.other.set(partner);
  action.animation = animation;
  who.controller.actor.group(10);
  // Begun at once, so its own set-up (a seat, a walking spot) is in place before it runs.
  action.start(true);
}

// The flirt's or the massage's animation for the lady's sex and the client's.
UID PairAnimation(Bool massage, const Character &lady, const Character &client) {
  using namespace AssetIds::Animation;
  if (massage)
    return lady.male ? (client.male ? vedeta_massageMaleMale : vedeta_massageMaleFemale)
                     : (client.male ? vedeta_massageFemaleMale : vedeta_massageFemaleFemale);
  return lady.male ? (client.male ? vedeta_flirtMaleMale : vedeta_flirtMaleFemale)
                   : (client.male ? vedeta_flirtFemaleMale : vedeta_flirtFemaleFemale);
}

// One of the four looks an undressed client wears when he has none of his own.
void WearSubstituteLook(Character &client) {
  const UID looks[] = {AssetIds::Object::vedeta_substituteLook1, AssetIds::Object::vedeta_substituteLook2,
                       AssetIds::Object::vedeta_substituteLook3, AssetIds::Object::vedeta_substituteLook4};
  CacheRef<Object> look(looks[Random(4u)]);
  client.underwearMesh.set(look ? look->mesh.get() : nullptr);
}

Room *LadyRoom(Character *lady) {
  const Guest *g = asGuest(lady);
  return g && g->rentedRoom >= 0 ? Rooms.find(g->rentedRoom) : nullptr;
}

// The client's mood of the engagement, with the service icon.
void ServiceMood(Character &client, const Char *key, Int value) {
  client.setMood(String(key), value, 24);
  if (Mood *mood = client.findMood(String(key))) mood->icon = CacheRef<Image>(AssetIds::Image::vedeta_service);
}

GameObject *LadyRoomObject(Character *lady, const Char *name) {
  Guest *g = asGuest(lady);
  return g ? g->roomObject(String(name), false) : nullptr;
}

Bool InLadyRoom(const Character &c, const Guest &lady) {
  // The first test keeps a lady without a room from matching a character whose room id has the
  // same negative value.
  return lady.rentedRoom >= 0 && c.roomId() == lady.rentedRoom;
}

void Release(Character &c) {
  c.dropCarried();
  c.releaseTargets(false);
  c.stopMove();
}
}  // namespace

void VedetaAction::perform(Vedeta &v) const {
  Character *lady = v.ladyChr(), *client = v.clientChr();
  if (!lady || !client) return;
  // Set before the actions are handed out and kept until serviceStep clears it; meanwhile
  // escortStep starts no other service.
  v.busy = 1;
  if (Equal(name, u"Dance")) {
    v.sitOnBed(*lady, -1);
    Give(*lady, u"vedetaDance", client);
  } else if (Equal(name, u"Flirt")) {
    Give(*client, u"getFlirt", lady);
    Give(*lady, u"vedetaFlirt", client, 0, nullptr, PairAnimation(false, *lady, *client));
  } else if (Equal(name, u"Massage")) {
    Give(*client, u"getMassage", lady);
    Give(*lady, u"massage", client, 0, nullptr, PairAnimation(true, *lady, *client));
  } else if (Equal(name, u"Lapdance")) {
    v.sitOnBed(*lady, 0);
    Give(*lady, u"vedetaLapDance", client, 1);
    if (!v.undressed) v.stripAtScreen(*lady, 0, true);
  } else if (Equal(name, u"Sex")) {
    for (Character *c : {lady, client}) {
      const Bool isLady = c == lady;
      Give(*c, u"vedetaSex", isLady ? client : lady, isLady ? 1 : -1, isLady ? client : lady);
      // Has to stand directly after Give: sitOnBed and stripAtScreen below push further actions,
      // and last() would then rename the wrong one.
      if (isLady && v.murder && c->ai.actions.count()) c->ai.actions.last().key = u"Murder";
      v.sitOnBed(*c, isLady ? 3 : 1);
      if (!v.undressed) v.stripAtScreen(*c, isLady ? 3 : 1, false);
    }
  }
}

void VedetaAction::set(const String &service, Flt low, Flt high, Bool adjacent, const UID &owner) {
  // The current weight is not set here; updateWeights derives it from the two limits and the
  // score.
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
    // Version 0 has eight more bytes at this place; unless they are read past, the flag and the
    // end tag would be taken from the wrong position.
    if (version == 0) f.getRaw(nullptr, 8);
    Get(f, sideBySide);
  }
  return ReadEndTag(f, ActionTag);
}

void Vedeta::buildDefaultServices() {
  // An existing list is kept, so reset and relink clear it first to get the defaults.
  if (services.count()) return;
  for (const DefaultService &d : Defaults) services.New().set(d.name, d.low, d.high, d.adjacent, id);
}

void Vedeta::updateWeights() {
  for (Int i = 0; i < services.count(); ++i) {
    VedetaAction &s = services[i];
    Flt w = score;
    // Scores outside 0 to 5 are clamped. For Sex with 0.4 and 6, a score of 2.5 gives 3.2 and a
    // score of 8 still gives 6.
    remapClamped(w, 0, 5, s.lowWeight, s.highWeight);
    s.weight = w;
  }
}

VedetaAction *Vedeta::pickService() {
  // A murder draws no lots: it needs the one service whose action perform can turn into it, and
  // without that service there is none to perform.
  if (murder) {
    for (Int i = services.count() - 1; i >= 0; --i)
      if (Equal(services[i].name, u"Sex")) return &services[i];
    return nullptr;
  }
  if (!services.count()) return nullptr;
  Flt sum = 0;
  for (Int i = 0; i < services.count(); ++i) sum += services[i].weight;
  // The list is walked from the back, each service taking the upper part of what is left of the
  // sum. At score 0 the defaults add up to 2.3: a draw of 2.0 lies above 1.8 and gives Lapdance,
  // while 1.5 passes Lapdance and the weightless Flirt and gives Dance, which begins at 1.1.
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
  // Stored by name and not by index, so that load can find the service by what it is, wherever it
  // stands in the list.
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
    // Each later version added fields in the middle or at the end, so each read is tied to the
    // version that brought it: 1 the engagement, 2 the reserved bytes, 3 murder, 4 the id, 5
    // menuIconA. A new field needs a higher version in save and a test of its own here. With an
    // unknown version the fields are left alone and only the end tag is read.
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
      // Checked against the file before the loop, as a damaged count could otherwise ask for
      // billions of entries.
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
      // Stays at -1 when no name was stored or none matches; escortStep then draws a service
      // itself.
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

// The engagement --------------------------------------------------------------------------------

Character *Vedeta::clientChr() const { return AsChr(client.get()); }
Character *Vedeta::ladyChr() const { return AsChr(lady.get()); }

void Vedeta::reset() {
  lastStepTime = 0;
  score = 0;
  stepDelay = 0;
  seated = ready = busy = 0;
  ladySlot = clientSlot = 0;
  currentService = -1;
  clientLookSwapped = 0;
  // Kept out of cleaning while she serves.
  if (Room *room = LadyRoom(ladyChr())) room->serviceBusy = 1;
  services.clear();
  // Builds only into an empty list, hence the clear before it; the weights follow because they
  // need both the new services and the score of 0.
  buildDefaultServices();
  updateWeights();
}

void Vedeta::addScore(Flt x) {
  // Each of these moods multiplies the step by 1 plus a twentieth of its value: Perfumed at 4 and
  // DolledUp at 2 turn 1 into 1 * 1.2 * 1.1 = 1.32.
  if (Character *l = ladyChr())
    for (Int i = 0; i < l->moods.count(); ++i)
      if (l->moods[i].hasKey(String(u"Perfumed")) || l->moods[i].hasKey(String(u"DolledUp")))
        x *= Flt(l->moods[i].value) * 0.05f + 1;
  Guest *g = asGuest(clientChr());
  Resident *r = g ? g->checkedResident() : nullptr;
  // Without a resident there is no group to weigh the step by; the step still counts.
  if (!g) LogWarning(String(u"NULL POINTER ERROR"));
  if (r)
    if (const Flt32 *factor = groupFactors.find(r->socialGroup)) x *= factor->value * Random.randomFloat(0, 3);
  score += x;
}

// Closes a step. The score comes before updateWeights, so the next choice already reflects it, and
// clearing busy lets escortStep go on once the random pause of 2 to 3 time units is over. Without
// a client the score stays as it is.
void Vedeta::serviceStep(Flt x) {
  if (client.valid()) addScore(x);
  stepDelay = Random.randomFloat(2, 3);
  lastStepTime = Flt(gameClock.timeUnits);
  busy = 0;
  updateWeights();
}

void Vedeta::sitOnBed(Character &who, Int slot) {
  Character *l = ladyChr();
  if (!LadyRoomObject(l, u"dressers")) return;
  // A negative slot asks for the default seat, 0 for the lady and 1 for the client, but the slot
  // remembered below stays negative. It is noted when the action is handed out, not when the
  // character sits.
  const Int seat = slot < 0 ? 0 : slot;
  if (&who == l) {
    ladySlot = slot;
    Give(who, u"sitOnBed", bed.get(), seat, client.get());
  } else {
    clientSlot = slot;
    Give(who, u"sitOnBed", bed.get(), slot < 0 ? 1 : slot, lady.get());
  }
}

void Vedeta::beckon() {
  busy = 1;
  if (!bed.valid()) {
    busy = 0;
    return;
  }
  Guest *l = asGuest(ladyChr());
  Character *c = clientChr();
  if (!l || !c || (InLadyRoom(*c, *l) && InLadyRoom(*l, *l))) return;
  sitOnBed(*l, -1);
  Give(*l, u"vedetaBeckon", c);
  // Nothing is pushed for the client; he is only freed from what he was doing. The users of the
  // bed are stopped as well, so that it becomes free.
  c->ai.cancelAllActions(true);
  c->stopMove();
  if (GameObject *b = dynamic_cast<GameObject *>(bed.get()))
    for (Int i = 0; i < b->users.count(); ++i)
      if (Character *user = b->users[i].get()) user->ai.cancelAllActions(true);
}

void Vedeta::sendToChangingScreen(Character &who, Bool alone, Int side) {
  GameObject *screen = LadyRoomObject(ladyChr(), u"changingScreens");
  // Leaves before busy is set, since no action follows for which the engagement would have to
  // wait.
  if (!screen) return;
  busy = 1;
  Character *partner = &who == ladyChr() ? clientChr() : ladyChr();
  Give(who, u"strip", screen, side, alone ? nullptr : partner);
}

void Vedeta::stripAtScreen(Character &who, Int slot, Bool alone) {
  if (!LadyRoomObject(ladyChr(), u"changingScreens")) return;
  if (&who == ladyChr()) who.bodyDrawMask = 8;
  sendToChangingScreen(who, alone, 1);
  (void)slot;
}

void Vedeta::setUndressed(Bool undress, Bool withClient) {
  // Has to be set before applyClothesState, which chooses the lady's mask from it.
  undressed = undress ? 1 : 0;
  applyClothesState();
  Character *c = withClient ? clientChr() : nullptr;
  if (!c) return;
  c->undressed = undressed;
  if (undress && !c->underwearMesh.is()) {
    WearSubstituteLook(*c);
    clientLookSwapped = 1;
  } else if (!undress && clientLookSwapped) {
    // Only the look this engagement gave him goes; one of his own stays.
    c->underwearMesh.clear();
    clientLookSwapped = 0;
  }
}

Bool Vedeta::applyClothesState() {
  Character *l = ladyChr();
  if (!l) return false;
  l->bodyDrawMask = undressed ? 8 : 2;
  return true;
}

Bool Vedeta::escortStep(Flt &countdown, Flt elapsed, TulObject *target) {
  // Stamped on every call, so in the end it holds the time of the last one.
  lastServiceTime = Flt(gameClock.totalHours);
  Character *target_chr = AsChr(target);
  if ((countdown != 0 && elapsed > countdown) || !target_chr) {
    // Ending takes two calls if they are undressed: the first sends both to the screen, clears the
    // flag and returns true; a later one finds them dressed, puts the lady back to her rent state
    // and returns false.
    if (!undressed) {
      if (Character *l = ladyChr()) l->setDefaultState(String(u"rent"));
      return false;
    }
    if (Character *l = ladyChr()) sendToChangingScreen(*l);
    if (Character *c = clientChr()) sendToChangingScreen(*c);
    setUndressed(false, true);
    return true;
  }
  if (!client.valid()) client.set(target);
  // A step whose actions all ended without a word (her walk to the bed failed, say) is over:
  // she would wait on it for good.
  if (busy)
    if (Character *l = ladyChr(); l && !l->ai.actions.count()) serviceStep(0);
  if (busy || Flt(gameClock.timeUnits) - lastStepTime <= stepDelay) return true;
  // The hours run from her first call, so that a client who never gets to the bed ends it too.
  if (countdown == 0) countdown = 4;
  if (!seated) {
    beckon();
    return true;
  }
  if (!ready) return true;
  // A service chosen before a change of seats is still current and goes first; a new one is drawn
  // only when there is none.
  VedetaAction *service = current();
  if (!service) service = pickService();
  if (!service) return true;
  // The seats do not suit the service, so both are moved first: the lady to 0 for one side by side
  // or to 3 for the others, the client to 1. Keeping the index makes a later call perform this
  // service and not draw another.
  if (Bool(service->sideBySide) != seatsAdjacent()) {
    Character *l = ladyChr(), *c = clientChr();
    if (l) sitOnBed(*l, service->sideBySide ? 0 : 3);
    if (c) sitOnBed(*c, 1);
    // The list's elements are not contiguous: the index is looked up, not computed.
    for (Int i = 0; i < services.count(); ++i)
      if (&services[i] == service) currentService = i;
    return true;
  }
  service->perform(*this);
  currentService = -1;
  return true;
}

void Vedeta::finish() {
  Character *l = ladyChr(), *c = clientChr();
  if (!l || !c) return;
  setUndressed(false, !murder);
  engaged = busy = 0;
  ladySlot = clientSlot = 0;
  currentService = -1;
  seated = ready = undressed = 0;
  l->chat.say(String(u"vedetaEnd"));
  // Needs the client and the score, so it runs before the reference to him is cleared.
  settle();
  Release(*l);
  Release(*c);
  client.clear();
  clientLookSwapped = 0;
  if (GameObject *b = dynamic_cast<GameObject *>(bed.get())) {
    b->canSell = 1;
    b->fixedInPlace = 0;
  }
  if (Room *room = LadyRoom(l)) room->serviceBusy = 0;
}

void Vedeta::settle() {
  Guest *g = asGuest(clientChr());
  if (!g) return;
  Resident *r = g->checkedResident();
  if (score <= 2) {
    ServiceMood(*g, u"vedetaServicePoor", -3);
    return;
  }
  // A client without a resident has no group to pay by: he pays nothing but keeps his mood.
  if (r) {
    queueStrip(AssetIds::Image::guest_coinStrip, 12, 12, true, g->pos() + Vec(0, 1.5f, 0));
    Flt v = score;
    remapClamped(v, 0, 6, -0.7f, 0.7f);
    Int m = 0;
    if (const SocialGroup *group = scenario.socialGroups.find(r->socialGroup))
      m = (group->budgetMin + group->budgetMax) / 2 / 2;
    // A score of 3 maps to 0 and pays the plain amount, 6 or more pays 1.7 times it. With a budget
    // of 40 to 80, m is 120 / 2 / 2 = 30, so score 3 brings about 24 to 36 gold. An unknown group
    // leaves m at 0, and nothing is booked.
    const Int gold = Int(Random.randomFloat(0.8f, 1.2f) * (v + 1) * Flt(m));
    if (gold) tavernState.addGold(gold, IncomeKind::Vedeta, r->socialGroup);
  }
  ServiceMood(*g, u"vedetaService", Int(score));
}

void Vedeta::relink() {
  for (TulRef<TulObject> *ref : {&client, &lady, &bed})
    if (!ref->valid() && ref->storedId().valid()) ref->relink(findTulObjectById(ref->storedId()));
  // Copied before the clear, because current() points into the list that is emptied next. The
  // choice is then found again by name in the rebuilt list.
  const String keep = current() ? current()->name : String();
  services.clear();
  buildDefaultServices();
  currentService = -1;
  for (Int i = 0; keep.is() && i < services.count(); ++i)
    if (Equal(services[i].name, keep)) currentService = i;
  // Puts the lady's mask in line with the loaded flag, now that her reference has been looked up.
  applyClothesState();
}
