// An adventurer quest from its start to its removal: the steps through its threats, the way home,
// its report, and its stored records with the old quest records of early tavern states.
#include "game/base/text_keys.h"
#include "game/base/quest_adventurer.h"

#include <climits>
#include <cmath>

#include "engine/io/file.h"
#include "engine/math/random.h"
#include "game/characters/character.h"
#include "game/characters/guest.h"
#include "game/characters/resident.h"
#include "game/content/scenario.h"
#include "game/base/game_clock.h"
#include "game/base/lang_texts.h"
#include "game/base/notifications.h"
#include "game/objects/object_hooks.h"
#include "game/tavern/tavern_state.h"
#include "game/world/map/map_io.h"
#include "game/world/map/transport.h"
#include "game/world/quests/quest_hooks.h"
#include "game/base/quest_manager.h"

using namespace Ko;
using MapIo::Get;
using MapIo::Put;
using MapIo::Fail;
using MapIo::EndTag;

namespace {
// Each tag closes its kind of record and is compared on loading, so changing the text makes
// existing saves fail.
const Char8 QuestTag[] = "QuestAdventurer";
const Char8 JournalTag[] = "QuestJournalLog";
const Char8 LegacyTag[] = "Quest";
// Written by save and the upper bound in load. A new stored field needs a higher number here and a
// version test around its read.
constexpr Int QuestVersion = 9;
// The least a stored record takes: its version and an end tag's length.
constexpr ULong RecordMinBytes = 5;
// A loaded quest keeps at most this many threats, as the adventurer window shows.
constexpr Int MaxThreats = 5;
// The end time a loaded finished quest gets at its first tick.
constexpr Dbl EndAtNextTick = -1;

// An empty key and a key the map lacks both give null, so callers handle a quest without a place
// with one test.
Location *MapPlace(const String &key) { return key.is() ? scenario.localMap.findLocation(key) : nullptr; }

// Whether a way home of the quest is under way.
Bool OnWayHome(const UID &quest) {
  for (Int i = transports.count() - 1; i >= 0; --i)
    if (transports[i].kind == Transport::FROM_QUEST && transports[i].questId == quest) return true;
  return false;
}
}  // namespace

// True means that the script was found and run, not that it succeeded. A null place or character
// leaves the script list's current one as it was.
Bool runQuestScript(const String &key, Location *place, Character *character) {
  if (!key.is()) return false;
  Script *script = scenario.scripts.find(key);
  if (!script) return false;
  if (place) scriptList.currentSpot.set(place);
  if (character) scriptList.currentCharacter.set(character);
  script->run();
  return true;
}

String QuestAdventurer::adventurerName() const {
  Character *c = adventurer.get();
  return c ? c->name() : String();
}

// The line always enters the journal; only the notification depends on notify. The portrait needs
// bound stats and a guest with a valid resident, otherwise it stays empty.
void QuestAdventurer::addJournalLine(const String &text, Image *image) {
  QuestJournalLog &line = journal.New();
  line.time = Flt(gameClock.timeUnits);
  if (image) line.icon.set(image);
  line.text = text;
  if (!notify) return;
  Character *c = adventurer.get();
  CacheRef<Image> portrait;
  if (c && stats) {
    Guest *guest = dynamic_cast<Guest *>(c);
    if (Resident *r = guest ? guest->validResident() : nullptr) portrait = r->portrait;
  }
  Notification &n = addNotification(text, NotificationKind::Journal, portrait, {}, c);
  n.flag = 6;
}

// Returns false when the quest is over, by expiry or a day after its end. Both ways first clear
// the place's quest id, because randomQuestSite passes over sites that still carry one. While an
// adventurer is assigned the expiry countdown rests.
Bool QuestAdventurer::update() {
  const Flt hours = gameClock.frameHours;
  if (assigned) {
    // No steps while the adventurer walks home.
    if (arrived && !finished && !OnWayHome(id)) {
      stepTimer -= hours;
      // Written as a negation so that a NaN timer also counts as run out. Since reset leaves the
      // timer at 0, the first threat comes on the first tick with time passing after the arrival,
      // later ones about 3 hours apart.
      if (!(stepTimer >= 0)) {
        stepTimer = 3;
        resolveThreat();
      }
    }
  } else if (!noExpiry) {
    expiryHours -= hours;
    if (!(expiryHours >= 0)) {
      if (Location *place = MapPlace(location)) place->questId.zero();
      if (questHooks.hideQuestWindow) questHooks.hideQuestWindow(id);
      return false;
    }
  }
  // A finished quest waits for its adventurer to be home, so that its finish script runs.
  if (finished && !assigned) {
    // The load marker is swapped for the current hour before the comparison below; left at -1, the
    // quest would look long finished and vanish at once.
    if (finishHour == EndAtNextTick) finishHour = gameClock.totalHours;
    // Keeps the finished quest for 24 game hours: one that ended at hour 100 stays until the clock
    // has passed 124.
    if (finishHour + 24.0 >= gameClock.totalHours) return true;
    if (Location *place = MapPlace(location)) place->questId.zero();
    return false;
  }
  return true;
}

// The adventurer and his stats are bound before the journal line is added, since that line takes
// the name and portrait from them. The resident also gets the quest's id, which ties the two
// together from his side.
void QuestAdventurer::assign(Character *guest) {
  if (!guest) return;
  adventurer.set(guest);
  if (Flt *s = residentStats(*guest)) stats = s;
  setResidentQuest(*guest, id);
  assigned = 1;
  addJournalLine(langTexts.getWithName(adventurerName(), u"quest.report_prep"_tk), nullptr);
}

// Opens the way for update, which takes no steps through the threats before this flag is set.
void QuestAdventurer::arrive() {
  arrived = 1;
  addJournalLine(langTexts.getWithName(adventurerName(), u"quest.report_arrive"_tk), nullptr);
}

// Only records the outcome: 1 is a win, which payRewards and returnHome test for, 0 a loss. The
// quest stays assigned until reset, so the 24 hours before removal do not start to be checked
// here.
void QuestAdventurer::end(Int outcome) {
  finished = 1;
  finishHour = gameClock.totalHours;
  result = outcome;
}

// Handles one threat per call. A won threat, or a lost one without giving up, moves on to the
// next, so even a lost last threat can end in victory. Giving up sends the adventurer home with
// the remaining threats unmet.
void QuestAdventurer::resolveThreat() {
  const String who = adventurerName();
  if (currentThreat < 0) currentThreat = 0;
  // A quest without threats (left) is won at once.
  if (currentThreat < threats.count()) {
    const QuestThreat &threat = threats[currentThreat];
    if (QuestThreat::roll(threat, stats)) {
      addJournalLine(langTexts.getWithName(who, u"quest.report_win"_tk) + QuestThreat::text(threat), nullptr);
    } else {
      addJournalLine(langTexts.getWithName(who, u"quest.report_lose1"_tk) + QuestThreat::text(threat), nullptr);
      if (Random(UInt(100)) < 50) addJournalLine(langTexts.getWithName(who, u"quest.report_injury"_tk), nullptr);
      // The chance to give up grows with the progress: 50% at the first threat, 80% at the third
      // (2 * 15 + 50), and certain at the fifth, where 110 exceeds any roll.
      if (Long(Random(UInt(100))) < Long(currentThreat) * 15 + 50) {
        addJournalLine(langTexts.getWithName(who, u"quest.report_giveUp"_tk), nullptr);
        // The count starts at the base's repeat. With 2, the first time giving up leaves the quest
        // open and the second ends it as lost. The INT_MIN test keeps the decrement from
        // overflowing.
        if (attemptsLeft > INT_MIN) --attemptsLeft;
        if (attemptsLeft <= 0) end(0);
        returnHome();
        return;
      }
    }
    ++currentThreat;
  }
  // More threats wait for a later call, after update's timer has run out again.
  if (currentThreat < threats.count()) return;
  // The result must be set before returnHome, which may pay the rewards in the same call.
  end(1);
  if (baseKey.is())
    if (QuestBase *base = scenario.quests.find(baseKey)) ++base->completions;
  addJournalLine(langTexts.getWithName(who, u"quest.report_victory"_tk), nullptr);
  returnHome();
}

// With a place on the map, a transport carries the adventurer back and the rest of this method is
// skipped. Until that transport is gone, OnWayHome holds back further steps of a quest that is
// still open.
void QuestAdventurer::returnHome() {
  if (Location *place = MapPlace(location)) {
    Transport &t = transports.New();
    t.startQuestReturn(adventurer.get(), *place, scenario.localMap.home, id);
    t.alwaysVisible = 1;
    return;
  }
  // No place on the map: he is back at once.
  Character *c = adventurer.get();
  if (c) {
    c->hidden = false;
    setResidentQuest(*c, UID());
  }
  reset();
  // Relies on result, which reset leaves alone. It pays nothing when the scenario has the
  // scriptFinishS script, so a won quest gets either that script or the listed rewards, not both.
  payRewards();
  if (!(result == 1 && runQuestScript(scriptFinishS, nullptr, nullptr))) runQuestScript(scriptFinishF, nullptr, nullptr);
}

// Frees the quest from its adventurer's journey but keeps finished, result and attemptsLeft. A
// finished quest can then run out its last day in update; an open one starts again from the first
// threat.
void QuestAdventurer::reset() {
  stepTimer = 0;
  currentThreat = 0;
  assigned = 0;
  arrived = 0;
}

// Turns the stored id back into a live guest. Records before version 9 carry no such id, so the
// second try looks for a guest who is on this quest. The stats pointer is not stored and is
// fetched again last.
void QuestAdventurer::relink() {
  if (!adventurer.valid() && adventurer.storedId().valid())
    if (Character *c = findGuestById(adventurer.storedId())) adventurer.set(c);
  if (!adventurer.valid())
    if (Character *c = guestOnQuest(id)) adventurer.set(c);
  // No match leaves the quest unbound rather than tied to an unrelated guest.
  if (Character *c = adventurer.get())
    if (Flt *s = residentStats(*c)) stats = s;
}

// Makes a running quest from a definition by copying, so later changes to the quest's threats do
// not touch the base. The base's own place is preferred, then a random free site; with neither,
// the quest has no place.
void QuestAdventurer::fromBase(QuestAdventurer &quest, QuestBase &base) {
  quest.id.makeNew();
  quest.baseKey = base.key;
  Location *place = MapPlace(base.questLocation);
  if (!place) place = randomQuestSite();
  quest.attemptsLeft = base.repeat;
  quest.noExpiry = base.noExpiry;
  quest.rewards = base.rewards;
  quest.threats = base.threats;
  for (Int i = quest.threats.count() - 1; i >= 0; --i) {
    QuestThreat &t = quest.threats[i];
    // A negative difficulty means "roll within the threat's range". The roll goes into the quest's
    // copy, so the next quest from the same base rolls anew.
    if (t.difficulty < 0) t.difficulty = Random(t.minDifficulty, t.maxDifficulty);
  }
  if (place) {
    quest.location = place->key;
    place->questId = quest.id;
  }
  quest.name = base.name;
  quest.scriptArrival = base.scriptArrival;
  quest.scriptFinishS = base.scriptFinishS;
  quest.scriptFinishF = base.scriptFinishF;
  addNotification(langTexts.get(u"adventurer.noteNewQuest"_tk, false), NotificationKind::QuestStarted);
  if (questHooks.refreshQuestList) questHooks.refreshQuestList();
}

namespace {
// An empty catalogue gives null, which the callers skip. The pointer leads into the catalogue
// itself, so it must not outlive it.
template <typename T> const T *RandomEntry(const Map<String, T> &catalogue) {
  if (catalogue.count() <= 0) return nullptr;
  return &catalogue[Int(Random(UInt(catalogue.count())))];
}

// A catalogue entry by weight, or a uniformly random one without weights or for a key the
// catalogue lacks.
template <typename T> const T *Pick(const Map<String, T> &catalogue, const Memc<WeightedName> *weights) {
  if (weights && weights->count() > 0)
    if (const T *entry = catalogue.find(WeightedChoice::pickName(*weights))) return entry;
  return RandomEntry(catalogue);
}
}  // namespace

// Fills a fresh quest: threats with spread difficulty points, then rewards by level. An empty
// location key asks for a free site. An empty or unknown place key leaves the name as the caller
// set it and drops the weights.
void QuestAdventurer::generate(QuestAdventurer &quest, Int level, const String &locationKey, const String &placeKey) {
  quest.id.makeNew();
  quest.location = locationKey;
  if (!quest.location.is())
    if (Location *site = randomQuestSite()) quest.location = site->key;
  if (Location *place = MapPlace(quest.location)) place->questId = quest.id;
  quest.level = level;
  const QuestPlace *place = placeKey.is() ? questPlaceCatalogue.find(placeKey) : nullptr;
  if (place) quest.name = langTexts.get(String(u"quest.") + placeKey, false);
  const Int n = Random(2, 5);
  for (Int i = 0; i < n; ++i)
    if (const QuestThreat *entry = Pick(questThreatCatalogue, place ? &place->threatWeights : nullptr))
      quest.threats.add(*entry).difficulty = 1;
  // Spread the points; a level from a script is bounded so the spread stays short.
  const Long points = Long(Random(1, 8)) + 2 * Long(level < 0 ? 0 : level > 1000 ? 1000 : level);
  for (Long i = 0; i < points && quest.threats.count() > 0; ++i)
    ++quest.threats[Int(Random(UInt(quest.threats.count())))].difficulty;
  // Integer division: levels 1 and 2 give one reward, 3 to 5 two, and 9 four. The loop stops at
  // 1000 for very high levels.
  const Int rewards = level / 3 + 1;
  for (Int i = 0; i < rewards && i < 1000; ++i)
    if (const QuestReward *entry = Pick(questRewardCatalogue, place ? &place->rewardWeights : nullptr))
      quest.rewards.add(*entry);
}

void QuestJournalLog::saveList(File &f, const Memc<QuestJournalLog> &list) {
  f.putUInt(UInt(list.count()));
  for (const QuestJournalLog &line : list) {
    Put<Int>(f, 1);
    Put(f, line.time);
    f.putUID(line.icon.id());
    f.putStr(line.text);
    f.putStr(JournalTag);
  }
}

// A line of another version keeps its defaults and must be followed directly by the tag. Any
// failure empties the whole list, so callers do not see half a journal.
Bool QuestJournalLog::loadList(Memc<QuestJournalLog> &list, File &f) {
  list.clear();
  Int n = 0;
  if (!MapIo::GetCount(f, n, RecordMinBytes)) return Fail(JournalTag);
  for (Int i = 0; i < n; ++i) {
    QuestJournalLog &line = list.New();
    if (Get<Int>(f) == 1 && f.ok) {
      line.time = Get<Flt>(f);
      const UID id = f.getUID();
      if (f.ok) MapIo::SetImage(line.icon, id);
      f.getStr(line.text);
    }
    if (!EndTag(f, JournalTag)) {
      list.clear();
      return false;
    }
  }
  return true;
}

// Reads version 0 alone; another version passes only if the end tag comes right after it. The
// title is not in the record but built from the key.
Bool LegacyQuest::load(File &f) {
  const Int version = Get<Int>(f);
  if (f.ok && version == 0) {
    f.getStr(key);
    f1 = Get<Flt>(f);
    value = Get<Int>(f);
    flag = Get<Byte>(f);
    f.get(raw, sizeof(raw));
    title = langTexts.getWithName(u"0", String(u"quest.") + key);
  }
  return EndTag(f, LegacyTag);
}

Bool LegacyQuest::loadList(File &f, Memc<LegacyQuest> &list) {
  list.clear();
  Int n = 0;
  if (!MapIo::GetCount(f, n, RecordMinBytes)) return Fail(LegacyTag);
  for (Int i = 0; i < n; ++i)
    if (!list.New().load(f)) return false;
  return true;
}

// The order of the writes is the file format and must match load field by field. Neither
// finishHour nor the stats pointer is written; load and relink restore them.
void QuestAdventurer::save(File &f) const {
  Put<Int>(f, QuestVersion);
  f.put(&id, sizeof(id));
  f.putStr(scriptArrival);
  f.putStr(scriptFinishS);
  f.putStr(scriptFinishF);
  f.putStr(location);
  Put(f, level);
  f.putStr(name);
  Put(f, expiryHours);
  Put(f, noExpiry);
  Put(f, assigned);
  Put(f, arrived);
  Put(f, finished);
  Put(f, spare1);
  Put(f, notify);
  Put(f, spare2);
  Put(f, result);
  QuestReward::saveList(f, rewards);
  QuestThreat::saveList(f, threats);
  QuestJournalLog::saveList(f, journal);
  Put(f, revealedRewards);
  Put(f, revealedThreats);
  f.putStr(extraText);
  Put(f, stepTimer);
  Put(f, currentThreat);
  Put(f, attemptsLeft);
  f.putStr(baseKey);
  // The adventurer goes out as an id, because a pointer means nothing after a load; relink looks
  // the guest up.
  const UID who = adventurer.storedId();
  f.put(&who, sizeof(who));
  f.putStr(QuestTag);
}

// Versions 3 to 5 yield just the id and location, versions 6 to 9 the full layout with fields
// added at 7, 8 and 9. Fields a version lacks keep their defaults.
Bool QuestAdventurer::load(File &f) {
  const Int version = Get<Int>(f);
  if (!f.ok) return Fail(QuestTag);
  if (version >= 3 && version <= 5) {
    f.get(&id, sizeof(id));
    // Version 5 has one number to skip here, version 4 four and version 3 five; skipping a wrong
    // count would misplace the location.
    for (Int i = version == 5 ? 1 : version == 4 ? 4 : 5; i > 0; --i) Get<Int>(f);  // dropped
    f.getStr(location);
  } else if (version >= 6 && version <= QuestVersion) {
    f.get(&id, sizeof(id));
    f.getStr(scriptArrival);
    f.getStr(scriptFinishS);
    if (version >= 7) f.getStr(scriptFinishF);
    f.getStr(location);
    level = Get<Int>(f);
    f.getStr(name);
    expiryHours = Get<Flt>(f);
    noExpiry = Get<Byte>(f);
    assigned = Get<Byte>(f);
    arrived = Get<Byte>(f);
    finished = Get<Byte>(f);
    spare1 = Get<Byte>(f);
    notify = Get<Byte>(f);
    spare2 = Get<Byte>(f);
    result = Get<Int>(f);
    // A list that fails is emptied and the record reads on; only its end tag decides.
    if (f.ok) QuestReward::loadList(f, rewards);
    if (f.ok) QuestThreat::loadList(f, threats);
    if (f.ok) QuestJournalLog::loadList(journal, f);
    revealedRewards = Get<Int>(f);
    revealedThreats = Get<Int>(f);
    f.getStr(extraText);
    stepTimer = Get<Flt>(f);
    currentThreat = Get<Int>(f);
    if (version >= 8) attemptsLeft = Get<Int>(f);
    if (version >= 9) {
      f.getStr(baseKey);
      UID who;
      f.get(&who, sizeof(who));
      adventurer.setId(who);
    }
    if (threats.count() > MaxThreats) threats.setNum(MaxThreats);
    // Matches the cut to five threats, giving an index of 0 to 4. If the list is shorter than the
    // index, resolveThreat finds no threat left and ends the quest as won.
    if (currentThreat > MaxThreats - 1) currentThreat = MaxThreats - 1;
    if (currentThreat < 0) currentThreat = 0;
    // An infinite timer would never run down and the quest would stand still; 0 lets the next step
    // come at once.
    if (!std::isfinite(stepTimer)) stepTimer = 0;
    if (!std::isfinite(expiryHours)) expiryHours = 0;
    // Its end time is not stored: it counts from the first tick after the load.
    if (finished) finishHour = EndAtNextTick;
  }
  if (version >= 3 && version <= QuestVersion && questHooks.refreshQuestList) questHooks.refreshQuestList();
  return EndTag(f, QuestTag);
}

void QuestAdventurer::saveList(File &f, const Memx<QuestAdventurer> &list) {
  f.putUInt(UInt(list.count()));
  for (Int i = 0; i < list.count(); ++i) list[i].save(f);
}

// Stops at the first failed record, since the position of the next one is then unknown.
Bool QuestAdventurer::loadList(File &f, Memx<QuestAdventurer> &list) {
  list.clear();
  Int n = 0;
  if (!MapIo::GetCount(f, n, RecordMinBytes)) return Fail(QuestTag);
  for (Int i = 0; i < n; ++i)
    if (!list.New().load(f)) return false;
  return true;
}
