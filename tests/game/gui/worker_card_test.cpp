// The worker card made from the game's archive: its gauges, opening and following its frame, the
// health page with its effect window, and the duties page with shifts and focus.
#include <gtest/gtest.h>

#include <string>

#include "engine/gui/controls/button.h"
#include "engine/gui/controls/progress.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/window.h"
#include "staff_fixture.h"

namespace {
using namespace Ko;
using MenuTest::Text8;
using StaffTest::StaffWindows;
using W = GameWindowId;

// Opens the worker card on workers made by the fixture, changes the worker or works the controls,
// and reads the outcome from the controls by name or from the worker itself. Data written straight
// into a worker reaches the card through showFor, refresh or gameGui.update, so one of these
// stands between the change and the check. In the other direction a box or slider is set, a frame
// runs, and the worker's duties or focus are read. The card, the GUI and the tavern state are
// shared globals, so a test that needs shifts sets their unlock itself.
class WorkerCard : public StaffWindows {
 protected:
  static Flt gauge(const Char *name) { return guiWorker.get<Progress>(name, GO_PROGRESS).value; }
  static bool shown(const Char *name, Byte kind = GO_WINDOW) { return guiWorker.get(name, kind).visible != 0; }
  static bool on(const Char *name) { return guiWorker.get<CheckBox>(name, GO_CHECKBOX).on != 0; }
  static UID imageId(const Char *name, Byte kind = GO_IMAGE) {
    // Buttons and image controls hold their picture in different types, so the kind decides the
    // cast. A control without a picture gives a null UID, because an empty reference is not asked
    // for its id.
    const CacheRef<Image> &image =
        kind == GO_BUTTON ? guiWorker.get<Button>(name, kind).image : guiWorker.get<GuiImage>(name, kind).image;
    return image.is() ? image.id() : UID();
  }
  static Vec2 leftTop(const Char *name, Byte kind = GO_WINDOW) {
    const Rect &r = guiWorker.get(name, kind).rect_;
    // The y axis points up, so the top edge is max.y.
    return Vec2(r.min.x, r.max.y);
  }
  static Worker &withDuties(Int count) {
    Worker &w = worker();
    for (Int i = 0; i < count; ++i) w.duties.New().set(u"watch", i + 1, 0);
    return w;
  }
};

// The expected values fit energy = 1 - tiredness / 20, held at 0 from below (24 gives 0, not
// -0.2), mood = (moodSum + 25) / 50, and level * 1000 experience for the next level (350 of 2000
// gives 0.175). The salary is the wage times the pay percentage with the fraction cut off: 25 *
// 99% = 24.75 shows as "24".
TEST_F(WorkerCard, GaugesFollowTheWorker) {
  struct Case {
    const char *what;
    Flt tiredness, mood;
    Int level, experience;
    Flt wage, percent;
    Flt energy, moodBar, exp;
    const char *expTip, *salary;
  } cases[] = {
      {"rested", 0, -25, 3, 1500, 30, 150, 1, 0, 0.5f, "1500/3000", "45"},
      {"worn out", 20, 0, 2, 350, 25, 99, 0, 0.5f, 0.175f, "350/2000", "24"},
      {"past worn out, glad", 24, 25, 1, 0, 30, 100, 0, 1, 0, "0/1000", "30"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Worker &w = worker();
    w.tiredness = c.tiredness;
    w.moodSum = c.mood;
    w.level = c.level;
    w.experience = c.experience;
    w.baseWage = c.wage;
    w.payLevel = c.percent;
    guiWorker.showFor(w);
    EXPECT_FLOAT_EQ(gauge(u"tiredness"), c.energy);
    EXPECT_FLOAT_EQ(gauge(u"mood"), c.moodBar);
    EXPECT_FLOAT_EQ(gauge(u"exp"), c.exp);
    EXPECT_EQ(Text8(guiWorker.get(u"exp", GO_PROGRESS).desc), c.expTip);
    EXPECT_EQ(MenuTest::MenuWindows::text(guiWorker, u"salary"), c.salary);
    EXPECT_EQ(MenuTest::MenuWindows::text(guiWorker, u"level"), std::to_string(c.level));
  }
}

TEST_F(WorkerCard, AnEternalWorkerHasNoFireButton) {
  Worker &w = worker();
  guiWorker.showFor(w);
  EXPECT_TRUE(shown(u"fire", GO_BUTTON));
  w.eternal = 1;
  // The flag is written behind the card's back, so the button goes only once the card is
  // refreshed.
  guiWorker.refresh();
  EXPECT_FALSE(shown(u"fire", GO_BUTTON));
}

TEST_F(WorkerCard, OpeningClosesTheOtherCardsAndStartsOnTheMainPage) {
  // The casts give the three windows one common pointer type, which the braced list needs to be
  // iterated.
  for (GuiObjs *other : {static_cast<GuiObjs *>(&guiGuest), static_cast<GuiObjs *>(&guiRoom),
                         static_cast<GuiObjs *>(&guiObject)}) {
    // A bare "bg" window is enough here, and it must be shown first, or the check that opening the
    // card closes it would pass without proving anything.
    ASSERT_TRUE(GuiTest::Load(*other, "Window bg\n"));
    other->show();
  }
  Worker &w = worker();
  // The sickness makes the health tab available, so the card can be left on page 4. Opening it
  // again must then start on the main page and not on the page it was closed on.
  w.sicknesses.New().text = u"cold";
  guiWorker.showFor(w);
  guiWorker.showPage(4);
  guiWorker.hide();
  EXPECT_FALSE(guiWorker.isOpen());

  guiWorker.showFor(w);
  EXPECT_TRUE(guiWorker.isOpen());
  for (GuiObjs *other : {static_cast<GuiObjs *>(&guiGuest), static_cast<GuiObjs *>(&guiRoom),
                         static_cast<GuiObjs *>(&guiObject)})
    EXPECT_FALSE(other->get(u"bg", GO_WINDOW).visible);
  EXPECT_TRUE(shown(u"main"));
  for (const Char *page : {u"duties", u"mood", u"sicknessWindow", u"relations", u"debug", u"sicknessEffectWindow"})
    EXPECT_FALSE(shown(page)) << Text8(String(page));
  EXPECT_TRUE(guiWorker.get<Button>(u"b1", GO_BUTTON).on);
  EXPECT_FALSE(guiWorker.get<Button>(u"b4", GO_BUTTON).on);
  EXPECT_EQ(imageId(u"ic1"), AssetIds::Image::workerCard_tab_active);
  EXPECT_EQ(imageId(u"ic4"), AssetIds::Image::workerCard_tab_idle);
  // The mood tab is offered nowhere, though showing the card shows its frame.
  EXPECT_FALSE(shown(u"b3", GO_BUTTON));
}

// The pages keep fixed offsets from the frame's left top corner. With the frame at (-0.3, 0.7),
// the main page lies 0.01 right and 0.448 below at (-0.29, 0.252), the health page 0.015 right,
// and the close frame 0.74 right and 0.01 above at (0.44, 0.71). One update after the move must be
// enough, or the pages would trail behind the frame while it is dragged.
TEST_F(WorkerCard, ThePagesFollowTheFrameInTheFrameItIsDragged) {
  guiWorker.showFor(worker());
  GuiObj &frame = guiWorker.get(u"MovingWindowWorker", GO_WINDOW);
  frame.moveLeftTopTo(Vec2(-0.3f, 0.7f));
  gameGui.update();
  const Vec2 main = leftTop(u"main"), health = leftTop(u"sicknessWindow"), close = leftTop(u"CloseWindow");
  EXPECT_NEAR(main.x, -0.29f, 1e-5);
  EXPECT_NEAR(main.y, 0.252f, 1e-5);
  EXPECT_NEAR(leftTop(u"duties").x, -0.29f, 1e-5);
  EXPECT_NEAR(health.x, -0.285f, 1e-5);
  EXPECT_NEAR(close.x, 0.44f, 1e-5);
  EXPECT_NEAR(close.y, 0.71f, 1e-5);
  // A closed card gets no update and stays where it was.
  guiWorker.hide();
  // Had the page followed this move, its left edge would be at -0.99 instead of the old -0.29.
  frame.moveLeftTopTo(Vec2(-1, 0.5f));
  gameGui.update();
  EXPECT_NEAR(leftTop(u"main").x, -0.29f, 1e-5);
}

// The health page ------------------------------------------------------------------------------

TEST_F(WorkerCard, LosingTheLastSicknessOnTheHealthPageReturnsToTheMainPage) {
  Worker &w = worker();
  w.sicknesses.New().text = u"cold";
  guiWorker.showFor(w);
  gameGui.update();
  EXPECT_TRUE(shown(u"b4", GO_BUTTON));
  guiWorker.showPage(4);
  EXPECT_TRUE(shown(u"sicknessWindow"));
  // Nothing tells the card about the change: the next update has to notice the empty list, take
  // the tab and its icon away, and leave the page that no longer has a tab.
  w.sicknesses.clear();
  gameGui.update();
  EXPECT_FALSE(shown(u"b4", GO_BUTTON));
  EXPECT_FALSE(shown(u"ic4", GO_IMAGE));
  EXPECT_FALSE(shown(u"sicknessWindow"));
  EXPECT_TRUE(shown(u"main"));
  EXPECT_TRUE(guiWorker.get<Button>(u"b1", GO_BUTTON).on);
}

TEST_F(WorkerCard, TheEffectWindowOfAPositiveStatusIsSizedByItsLongestEffect) {
  Worker &w = worker();
  StatusEffect &e = w.positiveStatuses.New().activeEffects.New();
  e.displayName = u"Luck";                                       // 4 characters
  e.text = u"Every game of dice goes a little better.";           // 40 characters
  // The widths expected below belong to a text of 40 characters, so an edited text stops the test
  // here instead of failing on a size.
  ASSERT_EQ(e.text.length(), 40);
  w.positiveStatuses.New();  // one without effects
  guiWorker.showFor(w);
  guiWorker.showFortunes();
  guiWorker.showFortuneEffects(0);
  const Rect region = guiWorker.get(u"sicknessEffectRegion", GO_REGION).rect_,
             background = guiWorker.get(u"sicknessEffectRegionBG", GO_REGION).rect_,
             window = guiWorker.get(u"sicknessEffectWindow", GO_WINDOW).rect_;
  EXPECT_NEAR(region.w(), 1.1f, 1e-5);
  EXPECT_NEAR(region.h(), 0.08f, 1e-5);
  EXPECT_NEAR(background.w(), 1.1f, 1e-5);
  EXPECT_NEAR(background.h(), 0.14f, 1e-5);
  EXPECT_NEAR(window.w(), 1.14f, 1e-5);
  EXPECT_FALSE(shown(u"noSymptomsText", GO_TEXT));
  EXPECT_EQ(guiWorker.effectList.visCount, 1);

  // Going from a filled status to an empty one in the same open window shows that the size is
  // worked out anew: the width drops from 1.14 to 0.93, and the region keeps a height of 0.06 for
  // the text that stands in for the rows.
  guiWorker.showFortuneEffects(1);
  EXPECT_TRUE(shown(u"noSymptomsText", GO_TEXT));
  EXPECT_NEAR(guiWorker.get(u"sicknessEffectWindow", GO_WINDOW).rect_.w(), 0.93f, 1e-5);
  EXPECT_NEAR(guiWorker.get(u"sicknessEffectRegion", GO_REGION).rect_.h(), 0.06f, 1e-5);
}

// The first sickness has one effect and the second has two, so the number of listed rows tells
// which status the mouse was matched to. The points go down in steps of 0.05 from the region's
// top: 0.025 hits no status, 0.075 the first and 0.125 the second.
TEST_F(WorkerCard, TheMouseOnAStatusRowBandShowsThatStatusesEffects) {
  Worker &w = worker();
  Sickness &first = w.sicknesses.New();
  first.activeEffects.New().text = u"sneezing";
  Sickness &second = w.sicknesses.New();
  second.activeEffects.New().text = u"aches";
  second.activeEffects.New().text = u"fever";
  guiWorker.showFor(w);
  guiWorker.showPage(4);
  guiWorker.showIllnesses();
  frame();
  // The mouse is placed in screen coordinates, so the region is asked for its screen rectangle and
  // not for rect_, which the size checks use.
  const Rect region = guiWorker.get(u"sicknessRegion", GO_REGION).screenRect();
  const Flt x = region.min.x + 0.1f;
  struct Case {
    Flt below;
    Int rows;  // the effect rows listed; -1: no window
  } cases[] = {{0.025f, -1}, {0.075f, 1}, {0.125f, 2}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.below);
    // The window and its rows are emptied before each point. Otherwise a window left open by the
    // case before could satisfy this one.
    guiWorker.get(u"sicknessEffectWindow", GO_WINDOW).hide();
    guiWorker.effectList.clearData(1);
    pointAt(Vec2(x, region.max.y - c.below));
    frameThen([] { gameGui.update(); });
    if (c.rows < 0) {
      EXPECT_FALSE(shown(u"sicknessEffectWindow"));
    } else {
      EXPECT_TRUE(shown(u"sicknessEffectWindow"));
      EXPECT_EQ(guiWorker.effectList.visCount, c.rows);
    }
  }
}

// Duties, shifts and focus --------------------------------------------------------------------

TEST_F(WorkerCard, TheDutyRowsFollowTheWorkersDutiesUpToEight) {
  // Three duties leave rows 4 to 8 hidden. Nine are one more than the card has rows, so all eight
  // show and the ninth duty must not reach for a control that isn't there.
  for (Int count : {3, 9}) {
    SCOPED_TRACE(count);
    guiWorker.showFor(withDuties(count));
    for (Int row = 1; row <= GUI_Worker::DutyRows; ++row) {
      const bool expected = row <= count;
      // The name is built in a temporary String that lives to the end of the full expression, so
      // the pointer taken from it is good for this call but must not be kept.
      EXPECT_EQ(guiWorker.get((String(u"h") + row)(), GO_BUTTON).visible != 0, expected) << row;
      EXPECT_EQ(guiWorker.get((String(u"d") + row)(), GO_TEXT).visible != 0, expected) << row;
      // Without shifts the first row's boxes stay hidden.
      if (row > 1) {
        EXPECT_EQ(guiWorker.get((String(u"bn") + row)(), GO_CHECKBOX).visible != 0, expected) << row;
      }
    }
  }
}

// Slot 0 holds the level for the whole day and slots 1 to 6 those of the shifts. The box prefixes
// stand for the levels written: "bh" 3, "bn" 2, "bl" 1 and "bo" 0. The duties start with 2 in the
// slots checked here, so a write to a wrong slot or row shows up as a changed 2.
TEST_F(WorkerCard, ALevelBoxWritesTheWholeDayOrTheSelectedShift) {
  tavernState.shiftsUnlocked = 1;
  Worker &w = withDuties(3);
  guiWorker.showFor(w);
  // Shifts off: the whole day of row 2 only.
  guiWorker.get<CheckBox>(u"bh2", GO_CHECKBOX).set(true);
  frame();
  EXPECT_EQ(w.duties[1].slots[0], 3);
  for (Int s = 1; s < 7; ++s) EXPECT_EQ(w.duties[1].slots[s], 2) << s;
  EXPECT_EQ(w.duties[0].slots[0], 2);
  EXPECT_EQ(w.duties[2].slots[0], 2);
  EXPECT_TRUE(on(u"bh2"));
  EXPECT_FALSE(on(u"bn2"));

  // Shifts on: slot 1 until a shift button picks another.
  guiWorker.get<CheckBox>(u"shifts", GO_CHECKBOX).set(true);
  frame();
  ASSERT_EQ(w.shiftsEnabled, 1);
  guiWorker.get<CheckBox>(u"bl2", GO_CHECKBOX).set(true);
  frame();
  EXPECT_EQ(w.duties[1].slots[1], 1);
  EXPECT_EQ(w.duties[1].slots[0], 3);
  EXPECT_EQ(w.duties[0].slots[1], 2);

  // Slot 3 still holds 2 while slot 1 now holds 1, so a lit "bn2" after this press proves that the
  // boxes were reloaded from the chosen slot.
  call(guiWorker, u"sh3");
  EXPECT_EQ(guiWorker.shiftSlot, 3);
  EXPECT_EQ(imageId(u"sh3", GO_BUTTON), AssetIds::Image::workerCard_shift3_selected);
  EXPECT_EQ(imageId(u"sh1", GO_BUTTON), AssetIds::Image::workerCard_shift1_normal);
  // The boxes show the chosen shift's levels, and edits go there.
  EXPECT_TRUE(on(u"bn2"));
  guiWorker.get<CheckBox>(u"bo2", GO_CHECKBOX).set(true);
  frame();
  EXPECT_EQ(w.duties[1].slots[3], 0);
  EXPECT_EQ(w.duties[1].slots[1], 1);
  // Four six-hour shifts: the fifth and sixth buttons stay hidden.
  for (Int i = 1; i <= 6; ++i) EXPECT_EQ(shown((String(u"sh") + i)(), GO_BUTTON), i <= 4) << i;
}

TEST_F(WorkerCard, WithoutShiftEditingTheShiftControlsAndTheFirstRowsBoxesGo) {
  Worker &w = withDuties(2);
  // The worker's own shift setting stays on through the whole test. The controls must still go
  // when the tavern's unlock does, so the unlock outranks the setting.
  w.shiftsEnabled = 1;
  tavernState.shiftsUnlocked = 1;
  guiWorker.showFor(w);
  EXPECT_TRUE(shown(u"shifts", GO_CHECKBOX));
  EXPECT_TRUE(shown(u"sh1", GO_BUTTON));
  EXPECT_TRUE(shown(u"bl1", GO_CHECKBOX));
  tavernState.shiftsUnlocked = 0;
  guiWorker.refresh();
  EXPECT_FALSE(shown(u"shifts", GO_CHECKBOX));
  for (Int i = 1; i <= 6; ++i) EXPECT_FALSE(shown((String(u"sh") + i)(), GO_BUTTON));
  for (const Char *box : {u"bo1", u"bl1", u"bn1", u"bh1"}) EXPECT_FALSE(shown(box, GO_CHECKBOX));
  EXPECT_TRUE(shown(u"bn2", GO_CHECKBOX));
}

// The expected weights fit this rule: the other two share the slider's change equally, stop at 0,
// and the sum is then brought back to 1. In the second case the slider goes up by 0.5, so the
// others lose 0.25 each: 0.1 becomes 0 and 0.4 becomes 0.15. Dividing by the sum 1.15 gives
// 0.8696, 0 and 0.1304.
TEST_F(WorkerCard, AFocusSliderMovesTheWeightsAndTheSlidersShowTheResult) {
  struct Case {
    Flt start[3], expected[3];
  } cases[] = {
      {{1.0f / 3, 1.0f / 3, 1.0f / 3}, {1, 0, 0}},
      {{0.5f, 0.1f, 0.4f}, {0.8696f, 0, 0.1304f}},
  };
  for (const Case &c : cases) {
    Worker &w = worker();
    for (Int i = 0; i < 3; ++i) w.focus[i] = c.start[i];
    guiWorker.showFor(w);
    guiWorker.get<Slider>(u"f1", GO_SLIDER).set(1.0f);
    frame();
    for (Int i = 0; i < 3; ++i) {
      EXPECT_NEAR(w.focus[i], c.expected[i], 1e-4) << i;
      // The slider that was set to 1 has to move back to 0.8696 as well, so that it agrees with
      // the stored weight.
      EXPECT_NEAR(guiWorker.get<Slider>((String(u"f") + (i + 1))(), GO_SLIDER).value, c.expected[i], 1e-4) << i;
    }
  }
}
}  // namespace
