// The rent-room window made from the game's archive over a small tavern: the private rooms
// listed with their status, the requirements shown and tested, a room without a door or with a
// living tenant refused, the rent itself, and a guest that left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui/controls/button.h"
#include "engine/gui/controls/text.h"
#include "game/characters/guest.h"
#include "game/objects/game_object.h"
#include "game/tavern/room.h"
#include "menu_fixture.h"
#include "support/fixture_tavern.h"

namespace {
using namespace Ko;
using MenuTest::Text8;

class RentRoom : public MenuTest::MenuWindows {
 protected:
  void SetUp() override {
    MenuWindows::SetUp();
    tavern_ = std::make_unique<Ko::Test::FixtureTavern>();
    langTexts.set(String(u"gui.RRmeetReqT"), String(u"Not every wish is met"), false);
    langTexts.set(String(u"gui.RRmeetReqTNO"), String(u"Someone lives here"), false);
    langTexts.set(String(u"basic.empty"), String(u"Empty"), false);
    langTexts.set(String(u"basic.noRequirements"), String(u"Unfit"), false);
    create({GameWindowId::GUI_RentRoom});
  }
  void TearDown() override {
    guiRentRoom.release();
    tavern_.reset();
    MenuWindows::TearDown();
  }

  // A private room of four cells from x0 with a bed, and a door to the outside unless asked.
  Room &room(Int x0, bool door = true, bool bed = true) {
    Room &r = tavern_->room(-1, x0, 0, x0 + 2, 2);
    r.typeKey = u"privateRoom";
    r.name = String(u"Room ") + r.id;
    if (bed) tavern_->object(Vec(Flt(x0), 0, 0), {u"beds"});
    if (door) tavern_->door(CellKey(x0, 0, 0), CellKey(x0, 0, -2));
    return r;
  }
  // A guest wishing for these requirements: true ones are met by any room, false ones never.
  Guest &guest(std::initializer_list<bool> met) {
    Guest &g = tavern_->guest(Vec(30, 0, 30));
    g.name_ = u"Tenant";
    for (bool m : met) {
      Requirement &r = g.tenantEntries.New();
      r.kind = m ? 4 : 9;
      r.text = String(u"wish ") + g.tenantEntries.count();
      r.icon = AssetIds::Image::level_3;
    }
    return g;
  }
  void choose(const Room &r) {
    for (Int v = 0; v < guiRentRoom.list.visCount; ++v)
      if (guiRentRoom.list.visToData(v)->number == r.id) guiRentRoom.list.cursor = v;
    guiRentRoom.onSelect();
  }
  static std::string verdict() { return text(guiRentRoom, u"meetReqT"); }
  static bool crossed(Int i) {
    return guiRentRoom.get<GuiImage>((String(u"c") + i)(), GO_IMAGE).image.id() == AssetIds::Image::rentRoom_cross;
  }
  static bool rentEnabled() { return !guiRentRoom.get(u"rent", GO_BUTTON).isDisabled(); }

  std::unique_ptr<Ko::Test::FixtureTavern> tavern_;
};

TEST_F(RentRoom, OnlyPrivateRoomsAreListedWithTheirStatus) {
  Room &empty = room(0);
  Room &unfit = room(10, true, false);
  Room &taken = room(20);
  Room &hall = room(30);
  hall.typeKey = u"diningRoom";
  Guest &other = guest({});
  taken.renter.set(&other);
  Guest &g = guest({true});
  guiRentRoom.setGuest(g);
  std::vector<std::string> rows;
  for (Int v = 0; v < guiRentRoom.list.visCount; ++v) {
    const ListElm &row = *guiRentRoom.list.visToData(v);
    rows.push_back(Text8(row.text) + ":" + Text8(row.key) + ":" + Text8(row.text2));
  }
  EXPECT_EQ(rows, (std::vector<std::string>{Text8(taken.name) + ":owned:Tenant", Text8(unfit.name) + ":noR:Unfit",
                                            Text8(empty.name) + ":empty:Empty"}));
}

TEST_F(RentRoom, SixOfEightRequirementsAreShownAndTested) {
  Room &r = room(0);
  Guest &g = guest({true, true, false, true, true, true, false, false});
  g.tenantEntries[1].icon = AssetIds::Image::rentRoom_defaultRequirement;
  guiRentRoom.setGuest(g);
  for (Int i = 1; i <= 6; ++i) {
    const GuiImage &icon = guiRentRoom.get<GuiImage>((String(u"r") + i)(), GO_IMAGE);
    EXPECT_EQ(icon.image.id().valid(), i != 2) << "r" << i;  // the default icon is not shown
    EXPECT_EQ(Text8(icon.desc), "wish " + std::to_string(i));
  }
  choose(r);
  // Only the third of the six fails; the seventh and eighth are never tested.
  for (Int i = 1; i <= 6; ++i) EXPECT_EQ(crossed(i), i == 3) << "c" << i;
  EXPECT_EQ(verdict(), "Not every wish is met");
  EXPECT_FALSE(rentEnabled());

  g.tenantEntries[2].kind = 4;
  choose(r);
  EXPECT_EQ(verdict(), "");
  EXPECT_TRUE(rentEnabled());
}

TEST_F(RentRoom, ARoomWithoutADoorFailsWithoutCrosses) {
  Room &r = room(0, false);
  Guest &g = guest({false});
  guiRentRoom.setGuest(g);
  choose(r);
  EXPECT_FALSE(guiRentRoom.testRoom(r));
  EXPECT_EQ(verdict(), "Not every wish is met");
  EXPECT_FALSE(crossed(1));
}

TEST_F(RentRoom, RentingMakesTheGuestATenantAndTheRoomIsTakenForTheNext) {
  Room &r = room(0);
  Guest &g = guest({true});
  for (const char16_t *key : {u"guestLeave", u"guestWalk", u"guestFlee"}) g.ai.actions.New().key = key;
  guiRentRoom.setGuest(g);
  guiRentRoom.show();
  choose(r);
  ASSERT_TRUE(rentEnabled());
  call(guiRentRoom, u"rent");
  EXPECT_EQ(g.rentedRoom, r.id);
  ASSERT_EQ(g.ai.actions.count(), 1);
  EXPECT_EQ(Text8(g.ai.actions[0].key), "guestWalk");
  EXPECT_EQ(Text8(g.defaultState), "rent");
  EXPECT_EQ(r.renter.get(), &g);
  EXPECT_FALSE(visible(guiRentRoom, u""));

  // The same room for another guest, whose wishes it meets: taken.
  Guest &next = guest({true});
  guiRentRoom.setGuest(next);
  choose(r);
  EXPECT_EQ(verdict(), "Someone lives here");
  EXPECT_FALSE(rentEnabled());
  call(guiRentRoom, u"rent");
  EXPECT_EQ(next.rentedRoom, -1);
}

TEST_F(RentRoom, AGuestWhoLeftClosesTheWindowAndCannotRent) {
  Room &r = room(0);
  Guest &g = guest({true});
  guiRentRoom.setGuest(g);
  guiRentRoom.show();
  choose(r);
  // Its slot now holds another guest.
  Guests.removeElement(&g);
  ASSERT_EQ(&guest({true}), &g);
  guiRentRoom.refresh();
  EXPECT_FALSE(visible(guiRentRoom, u""));
  guiRentRoom.rent();
  EXPECT_FALSE(r.renter.storedId().valid());
}
}  // namespace
