// The advert and bank windows made from the game's archive at a place on the map: paging the
// criers and hiring one, and the loan's terms, payments, the day bought with gossip and the
// panel a place opens on.
#include <gtest/gtest.h>

#include <string>

#include "engine/gui/controls/progress.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/window.h"
#include "game/content/scenario.h"
#include "game/base/notifications.h"
#include "game/tavern/bank.h"
#include "game/tavern/tavern_state.h"
#include "game/world/location.h"
#include "menu_fixture.h"

namespace {
using namespace Ko;

// Opens the advert and bank windows on a place with three criers and presses their buttons,
// checking the effect on gold, loans, adverts, statistics and the notification log. The advert
// window takes its place from a location pointer set before open, while the bank is opened with
// the place and then told to show a panel. That panel depends on whether the place's key already
// has a loan. All this state is global, so it is reset both before and after a test.
class PlaceWindows : public MenuTest::MenuWindows {
 protected:
  void SetUp() override {
    MenuWindows::SetUp();
    tavernState.resetState();
    statistics.clear();
    bank.loans.clear();
    notificationLog.clear();
    place_ = &scenario.localMap.locations.New();
    place_->key = u"mill";
    place_->criers.clear();
    for (Int i = 0; i < 3; ++i) {
      TownCrier &c = place_->criers.New();
      c.crierName = String(u"Crier ") + i;
      // The criers cost 100, 200 and 300 and bring 5, 6 and 7 guests, so a name, cost or power
      // text tells which one is shown.
      c.price = 100 * (i + 1);
      c.guests = 5 + i;
    }
    // Fixed words make the expected texts independent of the language data. They are set before
    // setTexts hands texts to the windows.
    langTexts.set(String(u"basic.loan"), String(u"Loan"), false);
    langTexts.set(String(u"basic.debt"), String(u"Debt"), false);
    create({GameWindowId::GUI_Advert, GameWindowId::GUI_Bank});
    gameGui.setTexts();
  }
  void TearDown() override {
    // The advert window holds a plain pointer to the place, which is dropped before the locations
    // it points into are cleared.
    guiAdvert.location = nullptr;
    bank.loans.clear();
    notificationLog.clear();
    scenario.localMap.locations.clear();
    tavernState.resetState();
    statistics.clear();
    MenuWindows::TearDown();
  }
  void openAdvert() {
    guiAdvert.location = place_;
    guiAdvert.open();
    frame();
  }
  static bool shown(GuiObjs &w, const Char *window) { return w.get(window, GO_WINDOW).visible; }

  Location *place_ = nullptr;
};

TEST_F(PlaceWindows, AdvertPagesRoundInBothDirections) {
  openAdvert();
  EXPECT_EQ(text(guiAdvert, u"name"), "Crier 0");
  EXPECT_EQ(text(guiAdvert, u"cost"), "100");
  // Going back from the first crier wraps to the last, whose power is 5 + 2 = 7; going forward
  // from there wraps to the first.
  press(guiAdvert.get(u"prev", GO_BUTTON));
  EXPECT_EQ(text(guiAdvert, u"name"), "Crier 2");
  EXPECT_EQ(text(guiAdvert, u"power"), "7");
  press(guiAdvert.get(u"next", GO_BUTTON));
  EXPECT_EQ(text(guiAdvert, u"name"), "Crier 0");
  // Each open starts on the first offer again.
  press(guiAdvert.get(u"next", GO_BUTTON));
  openAdvert();
  EXPECT_EQ(text(guiAdvert, u"name"), "Crier 0");
}

TEST_F(PlaceWindows, AdvertStartHiresOnlyWhenPaidAndAlwaysCloses) {
  struct Case {
    const char *what;
    Int gold;
    Byte running;
    Flt influence;  // afterwards
    Int adverts;
  };
  // The first case has gold enough but an advert already running, the second is 50 short of the
  // price of 100, and the third pays: 1000 - 100 = 900.
  for (const Case &c : {Case{"running", 1000, 1, 0, 0}, Case{"short of gold", 50, 0, 0, 0},
                        Case{"paid", 1000, 0, 2.5f, 1}}) {
    SCOPED_TRACE(c.what);
    tavernState.gold = c.gold;
    // The cases share one place and one tavern, so counts and messages left by an earlier case
    // must go before the next is checked.
    tavernState.adverts.clear();
    tavernState.simpleStats.clear();
    statistics.clear();
    notificationLog.clear();
    place_->influence = 0;
    place_->advertRunning = c.running;
    openAdvert();
    press(guiAdvert.get(u"start", GO_BUTTON));
    EXPECT_FALSE(shown(guiAdvert, u"bg"));
    EXPECT_FLOAT_EQ(place_->influence, c.influence);
    EXPECT_EQ(tavernState.adverts.count(), c.adverts);
    if (c.adverts) {
      EXPECT_EQ(tavernState.gold, 900);
      ASSERT_NE(statistics.costs.find(6), nullptr);
      EXPECT_EQ(statistics.costs.find(6)->today(), 100);
      EXPECT_EQ(tavernState.simpleStats.find(String(u"criersHired"))->value, 1);
      ASSERT_EQ(notificationLog.entries.count(), 1);
      EXPECT_EQ(notificationLog.entries[0].kind, 13);
    } else {
      EXPECT_EQ(tavernState.gold, c.gold);
      EXPECT_EQ(notificationLog.entries.count(), 0);
    }
  }
}

TEST_F(PlaceWindows, LoanSliderEndsGiveTheSmallestAndLargestTerms) {
  guiBank.open(place_);
  guiBank.showPanel();
  frame();
  Slider &slider = guiBank.get<Slider>(u"loan", GO_SLIDER);
  // The open set it to 0 already: the texts follow changes.
  for (const auto &[value, amount, debt] : {std::tuple{1.0f, "Loan 20000", "Debt 22000"},
                                            std::tuple{0.0f, "Loan 1000", "Debt 1100"},
                                            std::tuple{1.0f, "Loan 20000", "Debt 22000"}}) {
    // The debt is the loan plus a tenth: 1000 becomes 1100 and 20000 becomes 22000. The last value
    // is 1, so the "take" button below borrows the largest loan.
    slider.set(value);
    EXPECT_EQ(text(guiBank, u"loan"), amount);
    EXPECT_EQ(text(guiBank, u"debt"), debt);
  }
  tavernState.gold = 0;
  press(guiBank.get(u"take", GO_BUTTON));
  EXPECT_EQ(tavernState.gold, 20000);
  ASSERT_EQ(bank.loans.count(), 1);
  EXPECT_EQ(bank.loans[0].left, 22000);
  EXPECT_EQ(bank.loans[0].daysLeft, 20);
  EXPECT_EQ(MenuTest::Text8(bank.loans[0].key), "mill");
  // The panel fades away after the loan is taken, so the test looks for the fade and not for a
  // hidden window.
  EXPECT_EQ(guiBank.get(u"takeLoan", GO_WINDOW).fading(), GUI_FADE_OUT);
}

TEST_F(PlaceWindows, APlaceWithALoanOpensOnThePayments) {
  guiBank.open(place_);
  guiBank.showPanel();
  EXPECT_TRUE(shown(guiBank, u"takeLoan"));
  EXPECT_FALSE(shown(guiBank, u"payBack"));
  // The fraction means the same as the slider's: 0 borrows the smallest loan, with a debt of 1100.
  // The window is hidden and opened anew because the panel is chosen on opening.
  bank.borrow(0, String(u"mill"));
  guiBank.hide();
  guiBank.open(place_);
  guiBank.showPanel();
  EXPECT_TRUE(shown(guiBank, u"payBack"));
  EXPECT_FALSE(shown(guiBank, u"takeLoan"));
  EXPECT_EQ(text(guiBank, u"desc2"), "Debt: 1100");
  EXPECT_EQ(text(guiBank, u"left"), "Days left: 20");
}

TEST_F(PlaceWindows, PaymentsTakeWhatGoldThereIsAndDeferCostsTwoPoints) {
  Loan &loan = bank.borrow(1, String(u"mill"));  // owes 22,000
  guiBank.open(place_);
  guiBank.showPanel();
  frame();
  tavernState.gold = 3000;
  press(guiBank.get(u"pb5", GO_BUTTON));
  // The button asks for more than the 3000 at hand, so the payment shrinks to that: 22000 - 3000 =
  // 19000.
  EXPECT_EQ(loan.left, 19000);
  EXPECT_EQ(tavernState.gold, 0);
  // With negative gold, paying "what there is" would raise the debt and the gold; the button must
  // do nothing.
  tavernState.gold = -200;
  press(guiBank.get(u"pbA", GO_BUTTON));
  EXPECT_EQ(loan.left, 19000);
  EXPECT_EQ(tavernState.gold, -200);
  tavernState.gossipEconomic = 1;
  // One point is too few: neither the days nor the points may change. With two, the term grows
  // from 20 to 21 days and both points go.
  press(guiBank.get(u"defer", GO_BUTTON));
  EXPECT_EQ(loan.daysLeft, 20);
  EXPECT_EQ(tavernState.gossipEconomic, 1);
  tavernState.gossipEconomic = 2;
  press(guiBank.get(u"defer", GO_BUTTON));
  EXPECT_EQ(loan.daysLeft, 21);
  EXPECT_EQ(tavernState.gossipEconomic, 0);
  EXPECT_EQ(text(guiBank, u"left"), "Days left: 21");
  tavernState.gold = 50000;
  press(guiBank.get(u"pbA", GO_BUTTON));
  EXPECT_EQ(loan.left, 0);
  // Paying everything takes what is owed and no more: 50000 - 19000 = 31000.
  EXPECT_EQ(tavernState.gold, 31000);
  // The settled loan goes when the window closes.
  press(guiBank.get(u"close", GO_BUTTON));
  EXPECT_EQ(bank.loans.count(), 0);
}

TEST_F(PlaceWindows, ALoanSettledByTheNewDayLeavesTheOpenPanelSafe) {
  Loan &loan = bank.borrow(0, String(u"mill"));
  guiBank.open(place_);
  guiBank.showPanel();
  // A loan with nothing left is removed by newDay, so the loan reference must not be used after
  // that call.
  loan.left = 0;
  bank.newDay();  // frees the loan while the panel is open
  ASSERT_EQ(bank.loans.count(), 0);
  // Enough gold that a payment on the removed loan would show as a change.
  tavernState.gold = 5000;
  press(guiBank.get(u"pb1", GO_BUTTON));
  press(guiBank.get(u"defer", GO_BUTTON));
  EXPECT_EQ(tavernState.gold, 5000);
}
}  // namespace
