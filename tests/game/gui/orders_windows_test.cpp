// The guests' orders and the patron groups from the game's archive: the details of an order by
// its age and quality, a guest who has left, an order that leaves the list, and the patron
// toggles' groups in their order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui/controls/button.h"
#include "engine/gui/controls/text.h"
#include "guest_windows_fixture.h"

namespace {
using namespace Ko;
using GuestWindowsTest::GuestWindows;
using MenuTest::Text8;

class Orders : public GuestWindows {
 protected:
  void SetUp() override {
    GuestWindows::SetUp();
    langTexts.map(String(u"basic.timeminutes"))->text = u"min ";
    langTexts.map(String(u"basic.timehours"))->text = u"h ";
    langTexts.map(String(u"basic.timeday"))->text = u"days ";
  }
  static Order &order(Flt taken, Int quality) {
    Order &o = orderList.New();
    o.name = u"Stew";
    o.time = taken;
    o.quality = quality;
    o.status = 2;
    return o;
  }
  static void select(const Order &o) {
    guiOrders.open();
    for (Int v = 0; v < guiOrders.list.visCount; ++v)
      if (guiOrders.list.visToData(v) == &o) guiOrders.list.cursor = v;
    guiOrders.onSelect();
  }
};

TEST_F(Orders, TheDetailsTellTheAgeAndTheQuality) {
  const struct {
    Flt age;
    Byte closed;
    Int quality;
    const char *time, *q;
  } cases[] = {
      {0.5f, 0, 0, "Time: min 30", "Quality: "},   {30, 0, 1, "Time: days 1", "Quality: Bad"},
      {36, 0, 2, "Time: days 2", "Quality: Normal"}, {5, 1, 3, "Time: h 5", "Quality: Great"},
  };
  gameClock.totalHours = 100;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.time);
    Order &o = order(c.closed ? 10 : 100 - c.age, c.quality);
    o.closed = c.closed;
    o.endTime = 10 + c.age;
    select(o);
    EXPECT_EQ(text(guiOrders, u"time"), c.time);
    EXPECT_EQ(text(guiOrders, u"q"), c.q);
    EXPECT_EQ(text(guiOrders, u"status"), "Status:Preparing");
    EXPECT_EQ(text(guiOrders, u"gold"), "Price:0");
  }
}

TEST_F(Orders, AGuestWhoLeftLeavesTheNameEmptyAndFindDoesNothing) {
  Guest &g = visitor(person(u"ada"));
  g.name_ = u"Ada";
  Order &o = order(0, 2);
  o.guest.set(&g);
  select(o);
  EXPECT_EQ(text(guiOrders, u"orderG"), "Ada");
  g.setId(UID().makeNew());
  g.flash = 0;
  guiOrders.fillDetails();
  EXPECT_EQ(text(guiOrders, u"orderG"), "");
  guiOrders.find();
  EXPECT_EQ(g.flash, 0);
}

TEST_F(Orders, AnOrderThatLeavesTheListTakesTheSelection) {
  Order &o = order(0, 2);
  select(o);
  ASSERT_NE(guiOrders.selected(), nullptr);
  orderList.clear();
  gameGui.update();  // the window's frame fills the list again
  EXPECT_EQ(guiOrders.selected(), nullptr);
  EXPECT_EQ(guiOrders.list.cursor, -1);
}

TEST_F(Orders, PatronTogglesKeepTheirOrderWhateverTheLetterCase) {
  const struct {
    const char16_t *key, *group;
    Byte patron;
  } people[] = {{u"ann", u"Travelers", 1}, {u"bob", u"outlaws", 1}, {u"cid", u"Travelers", 0}, {u"dan", u"Pirates", 1}};
  for (const auto &p : people) person(p.key, p.group).patron = p.patron;
  guiOrdersGroups.open();
  auto listed = [] {
    std::vector<std::string> out;
    for (const ListElm &r : guiOrdersGroups.rows) out.push_back(Text8(r.key));
    return out;
  };
  EXPECT_EQ(listed(), (std::vector<std::string>{"ann", "bob"}));
  for (Int f : {1, 2, 3, 5}) {
    Button &b = guiOrdersGroups.get<Button>((String(u"w") + f)(), GO_BUTTON);
    b.set(false);
    frame();
  }
  EXPECT_EQ(listed(), std::vector<std::string>{"ann"});  // "w4" is the travellers'
  Button &w4 = guiOrdersGroups.get<Button>(u"w4", GO_BUTTON);
  w4.set(false);
  frame();
  EXPECT_TRUE(listed().empty());
}

TEST_F(Orders, TheTabsSwitchBetweenTheThreeWindows) {
  guiOrders.open();
  guiOrders.get<Button>(u"sb2", GO_BUTTON).call(false);
  frame();
  EXPECT_FALSE(shows(guiOrders, u"bg", GO_WINDOW));
  EXPECT_TRUE(shows(guiOrdersGroups, u"bg", GO_WINDOW));
  guiOrdersGroups.get<Button>(u"sb1", GO_BUTTON).call(false);
  frame();
  EXPECT_FALSE(shows(guiOrdersGroups, u"bg", GO_WINDOW));
  EXPECT_TRUE(shows(guiGuestList, u"bg", GO_WINDOW));
  toggleOrdersWindow();
  EXPECT_TRUE(shows(guiOrders, u"bg", GO_WINDOW));
  toggleOrdersWindow();
  EXPECT_FALSE(shows(guiOrders, u"bg", GO_WINDOW));
}

TEST_F(Orders, EveryWindowComesFromTheArchiveWithItsElements) {
  // The creates find every element they use; a missing one would have ended the program.
  for (GameWindowId id : GuestWindowsTest::Windows) {
    GameWindow &w = gameWindow(id);
    EXPECT_TRUE(w.created) << Text8(String(w.name));
    EXPECT_GT(w.window->container(GO_WINDOW)->count(), 0) << Text8(String(w.name));
  }
}
}  // namespace
