// Loans at the map's banks and the town criers' adverts: their terms, days, guests and records.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/ai/record_io.h"
#include "game/characters/guest.h"
#include "game/characters/portal.h"
#include "game/characters/resident.h"
#include "game/characters/social_group.h"
#include "game/content/lore.h"
#include "game/content/scenario.h"
#include "game/base/game_clock.h"
#include "game/base/lang_texts.h"
#include "game/base/notifications.h"
#include "game/script/scripted_event.h"
#include "game/tavern/bank.h"
#include "game/tavern/tavern_state.h"
#include "game/world/location.h"
#include "support/file_bytes.h"
#include "support/placeholder_assets.h"
#include "tests/game/characters/guest_bodies.h"
#include "tests/game/script/script_test_support.h"
#include "support/utf8_text.h"

using namespace Ko;
using AIRecord::Put;

namespace {
using Ko::Test::Text;

// Holds the setting shared by the loan, advert and gossip tests, which all work on global state:
// the bank, the tavern, the notes, the events and the statistics. Tests move time by hand, a day
// with bank.newDay or some hours with an advert's update, and then look at what those globals
// hold.
class LoansAdverts : public ::testing::Test {
 protected:
  void SetUp() override {
    // A copy, put back in TearDown, so a hook replaced during a test does not outlast it.
    hooks_ = tavernHooks;
    tavernState.resetState();
    bank.loans.clear();
    notificationLog.clear();
    scriptedEvents.clear();
    statistics.clear();
  }
  // SetUp leaves the scenario and the texts alone, so clearing them here is what keeps one test's
  // groups, residents and places out of the next.
  void TearDown() override {
    tavernHooks = hooks_;
    Guests.clear();
    bank.loans.clear();
    notificationLog.clear();
    scriptedEvents.clear();
    scenario.events.clear();
    scenario.socialGroups.clear();
    scenario.residents.clear();
    scenario.localMap.locations.clear();
    langTexts.map.clear();
    tavernState.resetState();
    statistics.clear();
  }

  Ko::Test::PlaceholderAssets assets_;
  // Collects the log, which the tests of damaged records search for their warnings.
  ScriptTest::LogCapture log_;
  TavernHooks hooks_;
};

// Loans -------------------------------------------------------------------------------------

TEST_F(LoansAdverts, ALoanRemindsFiveThreeAndOneDayBeforeAndStartsItsEventOnTheDay) {
  // The placeholder is filled with the days left, which lets the test read the day count from the
  // note's text.
  langTexts.set(String(u"basic.loanRemainder"), String(u"Due in #name1"), false);
  // The loan starts its event by this key when its last day is reached.
  scenario.events.getOrCreate(String(u"loan"))->key = u"loan";
  bank.loans.New().init(1100, String(u"bank1"));
  std::vector<std::pair<int, std::string>> reminders;
  for (int day = 1; day <= 22; ++day) {
    // Remembering the count first ties each new note to the day that wrote it.
    const Int before = notificationLog.entries.count();
    bank.newDay();
    for (Int i = before; i < notificationLog.entries.count(); ++i) {
      EXPECT_EQ(notificationLog.entries[i].kind, 25);
      reminders.emplace_back(day, Text(notificationLog.entries[i].text));
    }
    // The term is 20 days, so the event starts on day 20. The count stays at 1 on days 21 and 22:
    // an overdue loan does not start it again.
    EXPECT_EQ(scriptedEvents.count(), day >= 20 ? 1 : 0) << "day " << day;
  }
  // After 15 days 20 - 15 = 5 are left, and days 17 and 19 leave 3 and 1.
  EXPECT_EQ(reminders, (std::vector<std::pair<int, std::string>>{{15, "Due in 5"}, {17, "Due in 3"}, {19, "Due in 1"}}));
  ASSERT_EQ(scriptedEvents.count(), 1);
  EXPECT_TRUE(Equal(scriptedEvents[0].key, u"loan"));
  // The counter runs on below zero: 20 - 22 = -2.
  EXPECT_EQ(bank.loans[0].daysLeft, -2);
}

TEST_F(LoansAdverts, ARepaidLoanGoesSilentlyAtTheNextDay) {
  Loan &paid = bank.loans.New();
  paid.init(1100, String(u"bank1"));
  bank.loans.New().init(2200, String(u"bank2"));
  paid.left = 0;
  paid.daysLeft = 6;  // would remind at 5
  bank.newDay();
  // The paid loan is taken out before it can remind, and the other one moves up to index 0.
  ASSERT_EQ(bank.loans.count(), 1);
  EXPECT_TRUE(Equal(bank.loans[0].key, u"bank2"));
  EXPECT_EQ(notificationLog.entries.count(), 0);
  // The search ignores case and gives the list's own entry, or null for a loan that is gone.
  EXPECT_EQ(bank.find(String(u"BANK2")), &bank.loans[0]);
  EXPECT_EQ(bank.find(String(u"bank1")), nullptr);
}

TEST_F(LoansAdverts, BorrowingAddsTheSumAndOwesTenPercentMore) {
  struct Case {
    Flt slider;
    Int gold, owed;
  };
  // The slider runs evenly from 1000 to 20000: at 0.5 it gives 1000 + 0.5 * 19000 = 10500, and a
  // tenth more, 11550, is owed. A slider below 0 counts as 0.
  for (const Case &c : {Case{0, 1000, 1100}, Case{1, 20000, 22000}, Case{0.5f, 10500, 11550}, Case{-3, 1000, 1100}}) {
    SCOPED_TRACE(c.slider);
    tavernState.gold = 0;
    // Each case needs a bank without loans, as all of them borrow under the same key.
    bank.loans.clear();
    Loan &loan = bank.borrow(c.slider, String(u"bank1"));
    EXPECT_EQ(tavernState.gold, c.gold);
    // Both the rest and the full amount start with the interest included.
    EXPECT_EQ(loan.left, c.owed);
    EXPECT_EQ(loan.amount, c.owed);
    EXPECT_EQ(loan.daysLeft, 20);
    // Borrowed gold is not income.
    EXPECT_EQ(statistics.income.count(), 0);
  }
}

TEST_F(LoansAdverts, RepayingTakesWhatGoldThereIsAndNothingBelowZero) {
  Loan &loan = bank.loans.New();
  loan.init(5500, String(u"bank1"));
  tavernState.gold = 8000;
  // The result is the sum really paid, which can be less than the sum asked for.
  EXPECT_EQ(Bank::repay(loan, 1000), 1000);
  EXPECT_EQ(tavernState.gold, 7000);
  EXPECT_EQ(loan.left, 4500);
  tavernState.gold = 3000;
  // 4500 is asked for but 3000 is there: all of it goes and 1500 stays owed.
  EXPECT_EQ(Bank::repay(loan, loan.left), 3000);
  EXPECT_EQ(tavernState.gold, 0);
  EXPECT_EQ(loan.left, 1500);
  ASSERT_NE(statistics.costs.find(8), nullptr);
  // Both payments are booked as costs of the same day: 1000 + 3000.
  EXPECT_EQ(statistics.costs.find(8)->today(), 4000);
  // Debt must not become a negative payment, which would add to the loan.
  tavernState.gold = -50;
  EXPECT_EQ(Bank::repay(loan, loan.left), 0);
  EXPECT_EQ(tavernState.gold, -50);
  EXPECT_EQ(loan.left, 1500);
}

TEST_F(LoansAdverts, TheBankRecordKeepsItsLoansAndItsOwnTagDecides) {
  bank.loans.New().init(1100, String(u"bank1"));
  bank.loans.New().init(3300, String(u"bank2"));
  // Differs from the 20 that init sets, so the check after loading shows the value came from the
  // record.
  bank.loans[1].daysLeft = 7;
  File f;
  f.writeMem();
  ASSERT_TRUE(bank.save(f));
  // The bytes are kept because each damaged record below starts from a good one.
  const std::vector<Byte> bytes = Ko::Test::RewoundBytes(f);
  bank.loans.clear();
  ASSERT_TRUE(bank.load(f));
  ASSERT_EQ(bank.loans.count(), 2);
  EXPECT_EQ(bank.loans[1].left, 3300);
  EXPECT_EQ(bank.loans[1].daysLeft, 7);
  EXPECT_TRUE(Equal(bank.loans[1].key, u"bank2"));

  struct Case {
    const char *tag;
    char into;
    bool loads;
    Int loans;
    const char *warning;
  };
  // A broken loan tag loses the loans, yet the bank still loads; a broken bank tag fails the load
  // although both loans were read and stay in the list.
  for (const Case &c : {Case{"Loan", 'X', true, 0, "Loan"}, Case{"bank", 'X', false, 2, "bank"}}) {
    SCOPED_TRACE(c.tag);
    std::vector<Byte> damaged = bytes;
    // The keys bank1 and bank2 contain the text bank too, so the search has to take the last match
    // to hit the tag.
    const std::string tag = c.tag;
    // The last loan's tag, then the bank's own reads next; the bank's tag is the last text.
    auto at = std::find_end(damaged.begin(), damaged.end(), tag.begin(), tag.end());
    ASSERT_NE(at, damaged.end());
    *at = Byte(c.into);
    File in(damaged.data(), Int(damaged.size()));
    EXPECT_EQ(bank.load(in), c.loads);
    EXPECT_EQ(bank.loans.count(), c.loans);
    EXPECT_GE(log_.count(std::string("WARRINING: Loading failed at data: ") + c.warning), 1);
  }
  // A count beyond the bytes left makes no loans.
  File huge;
  huge.writeMem();
  Put(huge, Int(1));
  // The largest positive Int as the count, with nothing but the tag behind it.
  huge.putUInt(0x7FFFFFFF);
  huge.putStr(u"bank");
  huge.pos(0);
  EXPECT_FALSE(bank.load(huge));
  // The last case above left two loans in the bank, so zero also shows that this failed load drops
  // the old ones.
  EXPECT_EQ(bank.loans.count(), 0);
}

// Adverts -----------------------------------------------------------------------------------

SocialGroup &Group(const char16_t *key, Byte locked = 0, Byte scripted = 0) {
  // Calling this again for a key resets both flags on the same group, which is how a test locks or
  // unlocks farmers midway.
  SocialGroup &g = *scenario.socialGroups.getOrCreate(String(key));
  g.key = key;
  g.locked = locked;
  g.special = scripted;
  return g;
}

TEST_F(LoansAdverts, AnOfferIsPricedByItsGroupsNeedsAndGuests) {
  TownCrier one;
  one.targetGroups.add(String(u"farmers"));
  one.wantedNeeds.add(String(u"Eating"));
  one.wantedNeeds.add(String(u"Drink"));
  one.guests = 10;
  EXPECT_EQ(TownCrier::priceOf(1, 2, 10, 2.0f), 330);
  // An offer without groups or needs still costs something for its guests.
  EXPECT_EQ(TownCrier::priceOf(0, 0, 5, 2.0f), 100);
  EXPECT_EQ(TownCrier::priceOf(2, 3, 20, 1.0f), 440);

  Group(u"farmers");
  // Nobles are locked and questers are kept for scripts, which leaves farmers as the one group an
  // offer may name.
  Group(u"nobles", 1);
  Group(u"questers", 0, 1);
  // Offers are random, so many are drawn to try the ranges of guests, days, groups and needs.
  for (int i = 0; i < 200; ++i) {
    TownCrier offer;
    offer.generate();
    ASSERT_GE(offer.guests, 5);
    ASSERT_LE(offer.guests, 20);
    ASSERT_GE(offer.days, 2);
    ASSERT_LE(offer.days, 5);
    ASSERT_LE(offer.targetGroups.count(), 2);
    ASSERT_LE(offer.wantedNeeds.count(), 3);
    for (Int g = 0; g < offer.targetGroups.count(); ++g) ASSERT_TRUE(Equal(offer.targetGroups[g], u"farmers"));
    // The price has to follow from the offer's own final counts, whatever was drawn.
    ASSERT_EQ(offer.price, TownCrier::priceOf(offer.targetGroups.count(), offer.wantedNeeds.count(), offer.guests,
                                              tavernState.advertPriceFactor));
  }
  // With every group locked or kept for scripts, no offer targets one.
  Group(u"farmers", 1);
  for (int i = 0; i < 50; ++i) {
    TownCrier offer;
    offer.generate();
    ASSERT_EQ(offer.targetGroups.count(), 0);
  }
}

// Adds a place with a single offer: 20 farmers over 2 days for 300 gold. The helpers drive an
// advert frame by frame, note who came and send each guest off at once, so the tests can count
// arrivals and see which residents were used.
class Adverts : public LoansAdverts {
 protected:
  void SetUp() override {
    // The base has to run first, since it resets the state this setup builds on.
    LoansAdverts::SetUp();
    Group(u"farmers");
    place_ = &scenario.localMap.locations.New();
    place_->key = u"mill";
    // Emptied first so that the offer below is the one at index 0.
    place_->criers.clear();
    TownCrier &offer = place_->criers.New();
    offer.guests = 20;
    offer.days = 2;
    offer.price = 300;
    offer.targetGroups.add(String(u"farmers"));
    bodies_.dress(Group(u"farmers"));
    // The list is static and outlives a test, so it may still hold an earlier test's names.
    spawned().clear();
  }
  // The residents who came as guests, in their order.
  static std::vector<std::string> &spawned() {
    static std::vector<std::string> s;
    return s;
  }
  // Each guest the advert brought is noted, ends its visit and leaves the list.
  static void SeeOff() {
    for (Int i = 0; i < Guests.count(); ++i) {
      // The key is noted while the visit still lasts. Ending the visit frees the resident to come
      // again.
      spawned().push_back(Text(Guests[i].validResident()->key));
      Guests[i].endVisit();
    }
    Guests.clear();
  }
  // Game hours in frames of a quarter of an hour (exact in binary, so the timer meets 0).
  static void Hours(Advert &advert, Flt hours, Bool &running) {
    gameClock.frameHours = 0.25f;
    // Adding 0.5 rounds to the nearest frame count, so 1 hour is 4 frames. The loop stops as soon
    // as the advert reports its end, and the caller sees that through running.
    for (Int i = 0; i < Int(hours * 4 + 0.5f) && running; ++i) {
      running = advert.update();
      SeeOff();
    }
  }
  Location *place_ = nullptr;
  Ko::Test::GuestBodies bodies_;
};

TEST_F(Adverts, HiringPaysFirstAndOnlyThenGainsInfluence) {
  tavernState.gold = 100;
  // 100 gold cannot pay 300, and the refusal must leave influence, adverts and the running mark
  // untouched.
  EXPECT_FALSE(hireAdvert(*place_, 0));
  EXPECT_EQ(place_->influence, 0);
  EXPECT_EQ(tavernState.adverts.count(), 0);
  EXPECT_EQ(place_->advertRunning, 0);
  tavernState.gold = 1000;
  ASSERT_TRUE(hireAdvert(*place_, 0));
  EXPECT_EQ(tavernState.gold, 700);
  EXPECT_FLOAT_EQ(place_->influence, 2.5f);
  EXPECT_EQ(place_->advertRunning, 1);
  ASSERT_EQ(tavernState.adverts.count(), 1);
  EXPECT_EQ(tavernState.simpleStats.find(String(u"criersHired"))->value, 1);
  ASSERT_EQ(notificationLog.entries.count(), 1);
  EXPECT_EQ(notificationLog.entries[0].kind, 13);
  // One advert per place at a time.
  EXPECT_FALSE(hireAdvert(*place_, 0));
  // The refused second hiring costs nothing.
  EXPECT_EQ(tavernState.gold, 700);
}

TEST_F(Adverts, GuestsComeAtEvenIntervalsAndTheLastFreesThePlace) {
  struct Case {
    Int guests, days;
    Flt interval;
  };
  // Two days are 48 hours, and 48 / 20 = 2.4 becomes a whole 2; five days for five guests give 120
  // / 5 = 24.
  for (const Case &c : {Case{20, 2, 2}, Case{5, 5, 24}}) {
    SCOPED_TRACE(c.guests);
    Advert advert;
    // A copy, so the place's own offer stays the same for the next case.
    TownCrier offer = place_->criers[0];
    offer.guests = c.guests;
    offer.days = c.days;
    advert.hire(offer, *place_);
    EXPECT_EQ(advert.interval, c.interval);
    // The first wait is one hour, whatever the interval.
    EXPECT_EQ(advert.timer, 1.0f);
    spawned().clear();
    Bool running = true;
    // The timer runs out just after the first hour, then each interval after it ran out.
    Hours(advert, 1.0f, running);
    // Four frames bring the timer to 0, and a guest comes only on the frame after that.
    EXPECT_EQ(spawned().size(), 0u);
    Hours(advert, 0.25f, running);
    EXPECT_EQ(spawned().size(), 1u);
    // With an interval of 2, seven frames pass without a guest and the eighth brings the second
    // one.
    Hours(advert, c.interval - 0.25f, running);
    EXPECT_EQ(spawned().size(), 1u);
    Hours(advert, 0.25f, running);
    EXPECT_EQ(spawned().size(), 2u);
    EXPECT_EQ(place_->advertRunning, 1);
    // More time than the remaining guests need: for 20 guests 2.25 * 20 = 45 hours, while the 18
    // still to come take 36.
    Hours(advert, (c.interval + 0.25f) * Flt(c.guests), running);
    EXPECT_FALSE(running);
    EXPECT_EQ(Int(spawned().size()), c.guests);
    EXPECT_EQ(place_->advertRunning, 0);
  }
}

TEST_F(Adverts, FewerThanFiveFreeResidentsBringANewOneAtEachSpawn) {
  Resident &busy = *scenario.residents.getOrCreate(String(u"ann"));
  busy.key = u"ann";
  busy.socialGroup = u"farmers";
  // Ann lives here and is of the right group, but she is already visiting and so does not count as
  // free.
  busy.visiting = 1;
  place_->residents.add(String(u"ann"));
  Advert advert;
  advert.hire(place_->criers[0], *place_);
  gameClock.frameHours = 3.0f;  // beyond the interval: a guest at every update
  for (Int i = 0; i < 8; ++i) {
    advert.update();
    SeeOff();
  }
  // The new ones are free and of the group; from the fifth on the place has enough.
  EXPECT_EQ(place_->residents.count(), 1 + 5);
  // Five new residents and ann. The last three of the eight guests are drawn from those five.
  EXPECT_EQ(scenario.residents.count(), 1 + 5);
  EXPECT_EQ(spawned().size(), 8u);
  for (const std::string &key : spawned()) EXPECT_NE(key, "ann");
}

TEST_F(Adverts, TheRecordReversesTheNeedsAndReadsOldCriers) {
  Advert advert;
  advert.hire(place_->criers[0], *place_);
  advert.crier.crierName = u"Bram";
  // Two different needs are required to see the order turn round: Eating, Smoke comes back as
  // Smoke, Eating.
  advert.crier.wantedNeeds.add(String(u"Eating"));
  advert.crier.wantedNeeds.add(String(u"Smoke"));
  // Neither the starting hour nor the interval, so the check shows that the timer itself is
  // stored.
  advert.timer = 0.5f;
  File f;
  f.writeMem();
  ASSERT_TRUE(advert.save(f));
  f.pos(0);
  Advert back;
  ASSERT_TRUE(back.load(f));
  EXPECT_TRUE(Equal(back.locationKey, u"mill"));
  EXPECT_TRUE(Equal(back.crier.crierName, u"Bram"));
  ASSERT_EQ(back.crier.wantedNeeds.count(), 2);
  EXPECT_TRUE(Equal(back.crier.wantedNeeds[0], u"Smoke"));
  EXPECT_EQ(back.crier.targetGroups.count(), 1);
  EXPECT_EQ(back.guestsLeft, 20);
  EXPECT_EQ(back.interval, 2.0f);
  EXPECT_EQ(back.timer, 0.5f);

  // A version-1 crier: numeric needs, skipped.
  File old;
  old.writeMem();
  Put(old, Int(1));
  old.putStr(u"Cora");
  Put(old, Int(6));
  Put(old, Int(3));
  Put(old, Int(120));
  // The count of the needs and then their two numbers, which the reader must step over to find the
  // groups behind them.
  Put(old, Int(2));
  Put(old, Int(4));
  Put(old, Int(5));
  old.putUInt(1);
  old.putStr(u"farmers");
  old.putStr(u"TownCrier");
  old.pos(0);
  TownCrier crier;
  // Loading must drop a need the crier already had, not just skip those in the record.
  crier.wantedNeeds.add(String(u"Dance"));
  ASSERT_TRUE(crier.load(old));
  EXPECT_EQ(crier.wantedNeeds.count(), 0);
  EXPECT_EQ(crier.guests, 6);
  EXPECT_EQ(crier.price, 120);
  ASSERT_EQ(crier.targetGroups.count(), 1);

  // A wrong advert tag fails the advert.
  std::vector<Byte> bytes = Ko::Test::FileBytes(f);
  // The tag is the record's last text, so its last letter is the last byte.
  bytes[bytes.size() - 1] = 'X';
  File damaged(bytes.data(), Int(bytes.size()));
  EXPECT_FALSE(back.load(damaged));
  EXPECT_EQ(log_.count("WARRINING: Loading failed at data: Advert"), 1);
}

// Legacy gossips ----------------------------------------------------------------------------

TEST_F(LoansAdverts, LegacyGossipsReadInBothForms) {
  File f;
  f.writeMem();
  // A leading 1 is followed by the tag alone. A leading 0 brings the older form with a key, a
  // number, a byte and a text before its tag.
  Put(f, Int(1));
  f.putStr(u"gossip");
  Put(f, Int(0));
  f.putStr(u"gossip.old");
  Put(f, Int(5));
  Put(f, Byte(1));
  f.putStr(u"said");
  // The capital letter is accepted, since tags are compared without regard to case.
  f.putStr(u"Gossip");
  Put(f, Int(1));
  f.putStr(u"gossipX");
  f.pos(0);
  LegacyGossipRecord first, second, third;
  EXPECT_TRUE(first.load(f));
  // The records lie back to back, so this works only if the first load stopped exactly at its own
  // end.
  EXPECT_TRUE(second.load(f));
  EXPECT_EQ(second.number, 5);
  EXPECT_TRUE(Equal(second.extra, u"said"));
  // A wrong tag fails.
  EXPECT_FALSE(third.load(f));
  // Exactly one warning: the two good records logged none.
  EXPECT_EQ(log_.count("WARRINING: Loading failed at data: gossip"), 1);
}
}  // namespace
