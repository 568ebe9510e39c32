// The ways a guest's visit fails, on the real start-up: a guest comes in by the script function
// the game's own events spawn with, wanting one thing, into a tavern that cannot give it (no
// seat, nobody to take the order, the dish's goods gone, the door closed). He must leave, not
// satisfied, and what the tavern shows the player afterwards must name the failure: the
// notification panel, the day's guest summary that the new-day report lists with why he went,
// and the opinion his departure posts.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "engine/core/string.h"
#include "game/characters/character.h"
#include "game/characters/guest.h"
#include "game/characters/portal.h"
#include "game/characters/resident.h"
#include "game/characters/social_group.h"
#include "game/content/scenario.h"
#include "game/base/game_clock.h"
#include "game/base/lang_texts.h"
#include "game/base/notification_messages.h"
#include "game/play/played_day.h"
#include "game/script/script_records.h"
#include "support/play_session.h"
#include "support/utf8_text.h"

namespace {
using namespace Ko;

using Ko::Test::Text;

// The panel's rows that read as the text key does.
Int PanelRows(const String &textKey) {
  const String text = langTexts.get(textKey, false);
  Int n = 0;
  for (Int i = 0; i < notificationMessages.entries.count(); ++i) n += Equal(notificationMessages.entries[i].text, text);
  return n;
}

// The guest whose visit is this one; its id changes when the visit ends.
Guest *Visiting(const UID &id) {
  for (Int i = 0; i < Guests.count(); ++i)
    if (Guests[i].id() == id) return &Guests[i];
  return nullptr;
}

struct Way {
  const char *name;
  bool tavern;         // the played day's tavern (a room of seats, its staff and menu); else the bare plot
  bool staff;          // the tavern keeps its staff; else every worker is sent away
  const char *before;  // steps that make the tavern fail, before the guest comes
  const char *need;    // the guest's one need
  const Char *opinion; // what he holds against the tavern; null: nothing
  const Char *notice;  // the text key of the panel's note on it; null: none
  bool sits;           // he gets as far as a seat
  const Char *reason;  // why he went, as the day's report lists him
};

const Way Ways[] = {
    // The bare plot has no room, so no seat; the player is told to put more seats up.
    {"NoSeat", false, true, "script OpenTavern()\n", "Drink", nullptr, u"suggestions.moreSits", false, u"noSeat"},
    // Seated, nobody to take the order: he gives up once his patience is out.
    {"NoStaff", true, false, "script OpenTavern()\nscript GuestsPatience(0)\n", "Drink", u"longWaiting", nullptr, true, u"longWaiting"},
    // The waiter comes, the menu's dish lacks its bread: nothing to eat.
    {"GoodsOut", true, true, "script OpenTavern()\nscript NeedLock('Eat', false)\nscript ResourcesTake('bread', 1000)\n", "Eat",
     u"noFood", nullptr, true, u"noMenu"},
    // A closed tavern sends him away before he wants anything; his visit still counts, as it
    // does from the door on, with nothing said.
    {"Closed", true, true, "script CloseTavern()\n", "Drink", nullptr, nullptr, false, u"closed"},
};

void PrintTo(const Way &way, std::ostream *out) { *out << way.name; }

class VisitFailures : public ::testing::TestWithParam<Way> {};

TEST_P(VisitFailures, TheGuestLeavesUnsatisfiedAndTheReportsNameWhy) {
  const Way &way = GetParam();
  Play::Session game;
  ASSERT_TRUE(game.started());
  std::string error;
  if (way.tavern) {
    const std::string setUp = PlayedDay::SetUp();
    ASSERT_FALSE(setUp.empty()) << "the played day's step file is missing";
    ASSERT_TRUE(game.steps(setUp, &error)) << error;
  } else {
    ASSERT_TRUE(game.toMenu());
    ASSERT_TRUE(game.startSandbox());
  }
  std::string before = way.before;
  if (!way.staff)
    for (Int i = 0; i < Workers.count(); ++i) before += "script RemoveWorker('" + Text(Workers[i].name()) + "')\n";

  // The distressed, the sandbox's one open group, here mind only the failure: every other like
  // of theirs is ignored by all (a roll never passes 100), the failure's by none. So what he
  // holds against the tavern is that alone, and the opinion his departure picks is it.
  SocialGroup *group = scenario.socialGroups.find(String(u"Distressed"));
  ASSERT_TRUE(group);
  for (Int i = 0; i < group->likes.count(); ++i) {
    LikeBase &like = group->likes[i];
    like.indifference = way.opinion && Equal(group->likes.key(i), String(way.opinion)) ? 0.0f : 100.0f;
  }
  if (way.opinion) {
    ASSERT_TRUE(group->likes.find(String(way.opinion))) << "the distressed have no like " << Text(way.opinion);
  }

  // The doors' own arrivals held back, so the seats stay free for the row's guest.
  for (Int i = 0; i < Portals.count(); ++i) Portals[i].guestCountdown = Portals[i].noticeBoardCountdown = Portals[i].patronCountdown = 1e9f;

  const Int summaries = newDayReport.today.count();
  const Int noticed = way.notice ? PanelRows(String(way.notice)) : 0;
  const Int opined = way.opinion ? PanelRows(String(u"opinion.") + way.opinion) : 0;
  ASSERT_TRUE(game.steps("script GameSpeed(4)\n" + before + "frames 2\n" +
                             "script SpawnGuest('Distressed', '') ChrClearNeeds() ChrAddNeed('" + way.need + "')\n" +
                             "frames 1\n",
                         &error))
      << error;
  Guest *guest = asGuest(dynamic_cast<Character *>(scriptList.currentCharacter.get()));
  ASSERT_TRUE(guest) << "no guest came";
  ASSERT_EQ(guest->needs.count(), 1);
  const UID visit = guest->id();
  const String resident = guest->residentKey;
  Resident *person = guest->validResident();
  ASSERT_TRUE(person);
  const Int loyalty = person->loyalty;
  Flt lowest = 0;
  Bool sat = false;

  // He goes within a game day.
  const Dbl until = gameClock.totalHours + 24;
  game.until(
      [&] {
        if (Guest *g = Visiting(visit)) {
          lowest = Min(lowest, g->mood);
          sat |= g->occupiesSlotOf(String(u"seats"));
        }
        return !Visiting(visit) || gameClock.totalHours >= until;
      },
      200000);
  ASSERT_FALSE(Visiting(visit)) << "the guest is still there after a game day";
  EXPECT_EQ(sat, way.sits);
  std::printf("[ %s ] left after %.1f game hours, lowest mood %.1f\n", way.name, gameClock.totalHours - (until - 24), lowest);

  // Not satisfied: the visit cost his loyalty instead of adding to it.
  EXPECT_EQ(person->loyalty, loyalty > 0 ? 0 : loyalty - 1);

  // The day's summary, which the new-day report lists: one line for his visit, with his opinion.
  const GuestSummary *summary = nullptr;
  Int lines = 0;
  for (Int i = summaries; i < newDayReport.today.count(); ++i)
    if (Equal(newDayReport.today[i].key, resident)) summary = &newDayReport.today[i], ++lines;
  ASSERT_EQ(lines, 1) << "the visit is not summed up once";
  EXPECT_EQ(Text(summary->text2), way.opinion ? Text(way.opinion) : std::string());
  // Why he went, in words the report's page shows.
  EXPECT_EQ(Text(summary->reason), Text(way.reason));
  EXPECT_TRUE(langTexts.get(String(u"leave.") + way.reason, false).is()) << "no words for it";
  EXPECT_LE(summary->number, way.opinion ? -1 : 0);
  // The panel: the opinion and the tavern's note.
  if (way.opinion) {
    EXPECT_TRUE(langTexts.get(String(u"opinion.") + way.opinion, false).is()) << "the opinion has no words";
    EXPECT_GE(PanelRows(String(u"opinion.") + way.opinion), opined + 1);
  }
  if (way.notice) {
    EXPECT_GE(PanelRows(String(way.notice)), noticed + 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, VisitFailures, ::testing::ValuesIn(Ways),
                         [](const ::testing::TestParamInfo<Way> &info) { return std::string(info.param.name); });
}  // namespace
