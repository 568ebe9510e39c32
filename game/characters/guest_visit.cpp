// The four points of a visit's bookkeeping: its start, the arrival, the tenancy check and its end.
#include "engine/math/random.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/fighting_module.h"
#include "game/characters/guest.h"
#include "game/characters/resident.h"
#include "game/characters/social_group.h"
#include "game/content/scenario.h"
#include "game/base/game_clock.h"
#include "game/base/lang_texts.h"
#include "game/base/notifications.h"
#include "game/base/settings.h"
#include "game/base/text_keys.h"
#include "game/objects/display_lookups.h"
#include "game/script/script_records.h"
#include "game/tavern/room.h"
#include "game/tavern/tavern_state.h"
#include "game/world/location.h"
#include "game/base/sound_bank.h"
#include "content/asset_ids.h"

using namespace Ko;

namespace {

// Either picture may be null; its reference then stays empty and the notice goes out without it.
void Notify(const String &text, Int kind, const Image *image, const Image *image2, TulObject *target) {
  CacheRef<Image> icon, picture;
  if (image) icon.set(const_cast<Image *>(image));
  if (image2) picture.set(const_cast<Image *>(image2));
  addNotification(text, kind, icon, picture, target);
}

// Finds the group's counter, or creates it on first use. The labels are written on every call, so
// a fresh counter is named too.
Statistic &GroupSeries(Map<String, Statistic> &series, const String &group) {
  Statistic &s = *series.getOrCreate(group);
  s.key = group;
  s.name = group;
  return s;
}

// Does nothing when the resident's home is not on the local map.
void AddInfluence(const Resident &resident, Flt amount) {
  if (Location *home = scenario.localMap.findLocation(resident.homePlace)) home->addInfluence(amount);
}
}  // namespace

// Prepares a guest for a new visit. The resident's variables are copied in here and copied back by
// endVisit, so changes made during the visit carry over to the next one.
void Guest::beginVisit(Bool secondKindGuest) {
  Resident *r = checkedResident();
  if (r) {
    if (FightingModule *module = fightingModule()) module->initGuest(*this, true);
    variables = r->variables;
  }
  secondKind = secondKindGuest ? 1 : 0;
  // The wonder state sends the guest off once this falls below zero.
  timeLeft = Random.randomFloat(4, 12);
  mood = 0;
  leaveReason.clear();
  if (r && Equal(r->special, u"bard", true)) bodyDrawMask = 10;
  else if (r && Equal(r->special, u"lady", true)) bodyDrawMask = 2;
  rollLoot();
  if (SocialGroup *group = socialGroup()) group->initGuest(*this, secondKindGuest);
}

// Counts and announces the visit. The wonder state calls this before each need it serves, so the
// resident's visiting flag lets only the first call through until endVisit clears it.
void Guest::arrive() {
  Resident *r = validResident();
  if (!r || r->visiting) return;
  r->visiting = 1;
  const String &special = r->special;
  const Char *specialVoice = Equal(special, u"bard", true)         ? u"VedadeL16"
                             : Equal(special, u"lady", true)       ? u"VedadeL17"
                             : Equal(special, u"adventurer", true) ? u"VedadeL18"
                                                                   : nullptr;
  // The three kinds above get a notice and their own voice; any other special resident gets only
  // the common voice.
  if (specialVoice) {
    Notify(langTexts.getWithName(name(), String(u"notes.Visit"_tk)), NotificationKind::Visit, icon.get(), nullptr,
           this);
    soundBank.playVoice(specialVoice, -1);
  } else if (special.is()) {
    soundBank.playVoice(u"VedadeL19", -1);
  }
  ++r->visits;
  SocialGroup *group = socialGroup();
  if (group) {
    // Tested before the count goes up, so only a group's first visit is announced.
    if (group->visits == 0 && group->title.is())
      Notify(langTexts.getWithName(group->title, String(u"notes.newGuestType"_tk)), NotificationKind::NewGuestType,
             group->icon.get(), nullptr, this);
    ++group->visits;
  }
  // The pool is rebuilt for each visit: mf0 to mf24, then the group's key with 0 to 9, which makes
  // 35 entries, or 25 without a group.
  chat.clear();
  for (Int i = 0; i < 25; ++i) chat.randomPool.New() = String(u"mf") + i;
  if (group)
    for (Int i = 0; i < 10; ++i) chat.randomPool.New() = group->key + i;
  statistics.guestVisits.add(1);
  GroupSeries(statistics.visitsByGroup, r->socialGroup).add(1);
  if (r->watched) {
    CacheRef<Image> watch(AssetIds::Image::guest_watched);
    Notify(langTexts.getWithName(r->name, String(u"notes.watchedGuestVisit"_tk)), NotificationKind::WatchedGuest,
           r->portrait.get(), watch.get(), this);
  }
}

void Guest::setupRequirements() {
  const Resident *r = validResident();
  requirements.setup(needs, r && Equal(r->special, u"bard"));
}

// The chance of moving out grows as satisfaction falls: a score of -12.5 gives x = 0 and no
// chance, -30 gives 35, so a roll below 35 out of 100 ends the tenancy. A complaint that goes
// through takes the place of the roll this time.
void Guest::checkTenancyEnd() {
  const Flt score = requirements.satisfaction();
  const Flt x = -25 - 2 * score;
  if (x > 0 && requirements.complain(*this)) return;
  if (!(x > Random.randomFloat(100)) || tenancyLocked || rentedRoom < 0) return;
  Room *room = Rooms.find(rentedRoom);
  if (!room) return;
  room->renter.clear();
  // The default has to change before the switch, which goes to whatever the default is. The rent
  // state sees the switch and stops its own update.
  setDefaultState(String(u"wonderGuest"));
  ai.state.switchToDefault(false);
  rentedRoom = -1;
  // The tenant needs stay for a later stay; the player hears of the move.
  requirements.notifyLeft(*this);
}

// Picks one impression that matches the mood and also posts it as a message, so each call has a
// visible effect. A mood from 0 to 10 yields an empty key.
String Guest::opinionText() {
  Memc<WeightedOption> candidates;
  for (Int i = 0; i < impressions.count(); ++i) {
    const Flt value = impressions[i].value;
    // The sign is turned so that bad impressions have positive weights too.
    if (mood > 10 && value > 0) candidates.New().set(i, value);
    else if (mood < 0 && value < 0) candidates.New().set(i, -value);
  }
  const Int pick = WeightedChoice::pickIndex(candidates);
  if (pick < 0) return String();
  const String key = impressions[pick].key;
  const Resident *r = validResident();
  // The saved key stands in when the resident is no longer valid, and there is no portrait then.
  postOpinionMessage(r ? r->portrait.get() : nullptr, r ? r->key : residentKey, String(u"opinion.") + key);
  return key;
}

void Guest::endVisit() {
  const String opinion = opinionText();
  const Int m = Int(Min(Max(mood, -25.0f), 25.0f));
  const Flt now = Flt(gameClock.totalHours);
  Resident *r = checkedResident();
  if (r) {
    r->variables = variables;
    r->lastVisitEnd = now;
    // The clamped mood shifts the 48 hours, giving 23 to 73: a mood of 10 makes it 58.
    r->returnUntil = now + 48 + Flt(m);
    if (fromAdvert) AddInfluence(*r, 1.0f);
    // A poor visit wipes out positive loyalty at once and only then counts down: 3 goes to 0, then
    // -1, -2, -3. Good visits mirror this upwards.
    if (mood <= tavernState.patronThreshold) {
      if (r->loyalty > 0) r->loyalty = 0;
      else r->loyalty -= 1;
    } else {
      statistics.guestsHappy.add(1);
      GroupSeries(statistics.happyByGroup, r->socialGroup).add(1);
      // Below a fame of 0.1 the gain is that of 0.1, so no visit adds without bound.
      tavernState.addFame(1.1f / (100 * Max(tavernState.fame, 0.1f)), false);
      if (r->loyalty < 0) r->loyalty = 0;
      else r->loyalty += 1;
      AddInfluence(*r, 1.0f);
      if (mood > 24) {
        AddInfluence(*r, 1.0f);
        r->loyalty += 1;
      }
    }
    // Between -2 and 3 the patron flag keeps its value, so a patron is not lost after one poor
    // visit.
    if (r->loyalty > 3) {
      if (!r->patron)
        Notify(langTexts.getWithName(r->name, String(u"notes.newPatron"_tk)), NotificationKind::NewPatron,
               r->portrait.get(), nullptr, nullptr);
      r->patron = 1;
    } else if (r->loyalty < -2) {
      if (r->patron) {
        r->patron = 0;
        Notify(langTexts.getWithName(r->name, String(u"notes.lostPatron"_tk)), NotificationKind::LostPatron,
               r->portrait.get(), nullptr, nullptr);
      }
      r->returnUntil += 72;
    }
    // A mood of 5 changes favour by 0.5; from 10 up or -10 down the change stays at one point.
    changeFavor(r->socialGroup, Min(Max(mood * 0.1f, -1.0f), 1.0f));
  }
  // An order still open when its guest goes (a cook who failed, a dish never brought) would keep
  // its status for ever and never leave the list.
  for (Int i = 0; i < orderList.count(); ++i)
    if (!orderList[i].closed && orderList[i].guest.get() == this) orderList[i].fail(String(u"Guest left"));
  UID fresh;
  setId(fresh.makeNew());
  // Only a guest who went through arrive gets a line in the report.
  if (r && r->visiting) {
    // The report keeps its own copies: the guest is gone before the day ends.
    GuestSummary &summary = newDayReport.today.New();
    summary.text = r->name;
    summary.image = r->portrait;
    summary.number = m;
    summary.text2 = opinion;
    summary.reason = leaveReason.is() ? leaveReason : String(u"visitOver");
    summary.key = r->key;
    summary.moodImage = ::moodIcon(Flt(m));
    if (SocialGroup *group = scenario.socialGroups.find(r->socialGroup)) summary.groupIcon = group->icon;
    r->visiting = 0;
  }
  for (Int i = 0; i < sicknesses.count(); ++i) sicknesses[i].end();
  for (Int i = 0; i < positiveStatuses.count(); ++i) positiveStatuses[i].end();
  // Runs last, when loyalty and the report are settled. The current character must be set before
  // the script runs.
  if (r && r->goodbye.is())
    if (Script *departure = scenario.scripts.find(r->goodbye)) {
      scriptList.currentCharacter.set(this);
      departure->run();
    }
}
