// The room window and the sleeping rooms made from the game's archive: every window file of the
// set complete, the ratings, names through type changes, ending a rent, services switched by a
// double click, and the fee slider.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/mouse.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/window.h"
#include "game/characters/guest.h"
#include "game/base/game_camera.h"
#include "room_fixture.h"

namespace {
using namespace Ko;
using MenuTest::Text8;
using RoomTest::RoomWindows;
using W = GameWindowId;

using RoomWindow = RoomWindows;

// The controls are looked up by name and kind together, because one name can stand for a picture,
// a bar and a text at once.
TEST_F(RoomWindow, EveryWindowOfTheSetIsMadeFromTheArchiveWithAllItsControls) {
  create({W::GUI_Room, W::GUI_ServiceMenu, W::GUI_SelectRecipe, W::GUI_SleepRoom, W::GUI_StorageList,
          W::GUI_StorageSettings, W::GUI_SocialGroups, W::GUI_Stains, W::GUI_Stats, W::GUI_Upgrades,
          W::GUI_Gambling});
  // The starting supplies are the menu state's: made with the main menu, gone with it.
  GUI_MainMenu::openFromMenuState();
  // The list is the one created above plus GUI_StartingItems, which create() was not asked for; it
  // counts as created only because the menu state was opened first.
  for (W id : {W::GUI_Room, W::GUI_ServiceMenu, W::GUI_SelectRecipe, W::GUI_SleepRoom, W::GUI_StorageList,
               W::GUI_StorageSettings, W::GUI_SocialGroups, W::GUI_Stains, W::GUI_Stats, W::GUI_Upgrades,
               W::GUI_Gambling, W::GUI_StartingItems})
    EXPECT_EQ(gameWindow(id).created, 1) << GuiTest::NameOf(*gameWindow(id).window);
  // One name, two or three kinds.
  for (const Char *name : {u"s1", u"s4"}) {
    EXPECT_NE(guiRoom.find(name, GO_IMAGE), nullptr);
    EXPECT_NE(guiRoom.find(name, GO_PROGRESS), nullptr);
    EXPECT_NE(guiRoom.find(name, GO_TEXT), nullptr);
  }
  EXPECT_NE(guiRoom.find(u"access", GO_COMBOBOX), nullptr);
  EXPECT_NE(guiRoom.find(u"access", GO_TEXT), nullptr);
  EXPECT_NE(guiRoom.find(u"rent", GO_IMAGE), nullptr);
  EXPECT_NE(guiSleepRoom.find(u"fee", GO_SLIDER), nullptr);
  EXPECT_NE(guiSleepRoom.find(u"fee", GO_TEXT), nullptr);
  // Every window created hidden.
  EXPECT_FALSE(visible(guiRoom, u"bg"));
  EXPECT_FALSE(visible(guiStats, u""));
  GUI_MainMenu::closeFromMenuState();
  // Closing the menu state unmakes this window, so the count falls back to 0 and is not merely a
  // hidden window.
  EXPECT_EQ(gameWindow(W::GUI_StartingItems).created, 0);
}

// The cases fit five points for each tile above four: 1 tile gives -15, 10 give 30 and 24 give
// 100. Forty tiles would give 180 and are held at 100. The number may go below zero, but the bar
// stays between 0 and 1.
TEST_F(RoomWindow, TheSizeRatingRunsBelowZeroForSmallRoomsAndStopsAt100) {
  create({W::GUI_Room});
  struct Case {
    Int tiles;
    const char *number;
    Flt bar;
  } cases[] = {{1, "-15", 0}, {4, "0", 0}, {10, "30", 0.3f}, {24, "100", 1}, {40, "100", 1}};
  for (const Case &c : cases) {
    // room() adds cells to whatever the id already holds, so the previous case's room must go
    // first. The window's pointer is stale until the next line sets it again.
    Rooms.clear();
    guiRoom.room = &room(2, c.tiles);
    guiRoom.open();
    EXPECT_EQ(text(guiRoom, u"s2"), c.number) << c.tiles;
    EXPECT_FLOAT_EQ(guiRoom.get<Progress>(u"s2", GO_PROGRESS).value, c.bar) << c.tiles;
  }
}

TEST_F(RoomWindow, ANamedRoomKeepsItsNameThroughATypeChangeAndAnUnnamedOneTakesTheTypes) {
  langTexts.set(String(u"basic.sleepRoom"), String(u"Bedroom"), false);
  // SetUp has already built the catalogue, before this text was set; building it again lets the
  // type take the new label.
  buildRoomTypeCatalogue();
  create({W::GUI_Room});
  Room &named = room(2, 6);
  Room &plain = room(3, 6);
  guiRoom.room = &named;
  guiRoom.open();
  frame();
  // Typed into the name line, as the player names it.
  TextLine &line = guiRoom.get<TextLine>(u"name", GO_TEXTLINE);
  line.set(String(u"The Snug"));
  frame();
  // Typing marks the name as the player's own, and this mark separates the two rooms of the test.
  EXPECT_EQ(named.customName, 1);
  ComboBox &type = guiRoom.get<ComboBox>(u"type", GO_COMBOBOX);
  // The box is set by position in guiRoom.types, not by type id. typeIndex() gives -1 for a
  // missing key, so that is ruled out before the value is used.
  const Int sleep = typeIndex(u"sleepRoom");
  ASSERT_GE(sleep, 0);
  type.set(sleep);
  frame();
  EXPECT_EQ(Text8(named.typeKey), "sleepRoom");
  EXPECT_EQ(Text8(named.name), "The Snug");

  guiRoom.room = &plain;
  guiRoom.open();
  type.set(sleep);
  frame();
  EXPECT_EQ(Text8(plain.name), "Bedroom");
  // The name line has to follow as well, or it would go on showing the room's earlier name.
  EXPECT_EQ(Text8(line.text), "Bedroom");
  // The box lists the types from the highest id down.
  for (Int i = 1; i < guiRoom.types.count(); ++i) EXPECT_GT(guiRoom.types[i - 1].id, guiRoom.types[i].id);
}

// The rent is recorded on both sides, in the guest's rentedRoom and in the room's renter, and
// ending it must undo both. The guest also loses its needs and changes its default and its current
// state.
TEST_F(RoomWindow, EndingARentLeavesTheGuestWanderingWithoutARoom) {
  langTexts.set(String(u"gui.RoomNotRented"), String(u"Nobody rents it"), false);
  langTexts.set(String(u"gui.RoomRent"), String(u"Rented by"), false);
  create({W::GUI_Room});
  Room &r = room(2, 6, 5);
  Guest guest;
  UID id;
  guest.setId(id.makeNew());
  guest.name_ = u"Wilma";
  guest.rentedRoom = 2;
  guest.setDefaultState(String(u"rent"));
  // One need is put in so that the count of 0 below shows a real clearing.
  guest.requirements.needs.New();
  r.renter.set(&guest);
  guiRoom.room = &r;
  guiRoom.open();
  EXPECT_EQ(text(guiRoom, u"rent"), "Rented by Wilma");
  ASSERT_TRUE(guiRoom.get(u"terminate", GO_BUTTON).visible);
  call(guiRoom, u"terminate");
  EXPECT_EQ(Text8(guest.defaultState), "wonderGuest");
  EXPECT_EQ(Text8(guest.ai.state.currentKey), "wonderGuest");
  EXPECT_EQ(guest.rentedRoom, -1);
  EXPECT_EQ(guest.requirements.needs.count(), 0);
  EXPECT_FALSE(r.renter.valid());
  // Opened again so that the texts and the button are read from the room as it is now, without a
  // tenant.
  guiRoom.open();
  EXPECT_EQ(text(guiRoom, u"rent"), "Nobody rents it");
  EXPECT_FALSE(guiRoom.get(u"terminate", GO_BUTTON).visible);
  EXPECT_FALSE(guiRoom.get(u"rent", GO_IMAGE).visible);

  // A tenant that is no longer the character it was counts as none.
  r.renter.set(&guest);
  // The guest is still the same object at the same address; only its id has changed. The room's
  // link must therefore compare ids and not trust the pointer alone.
  guest.setId(id.makeNew());
  guiRoom.refresh();
  EXPECT_EQ(text(guiRoom, u"rent"), "Nobody rents it");
}

TEST_F(RoomWindow, ADoubleClickOnAServiceSwitchesItUnlessTheNameLineHasTheKeys) {
  create({W::GUI_Room});
  Room &r = room(2, 6);
  guiRoom.room = &r;
  guiRoom.open();
  frame();
  const Vec2 row = guiRoom.services.elementScreenRect(2).center();  // sleep
  // The press and the release each get a frame of their own, with the room window updated in it,
  // so the double click comes about from the mouse input as it does in play.
  auto doubleClick = [&] {
    pointAt(row);
    frameThen([] { guiRoom.update(); });
    for (Int i = 0; i < 2; ++i) {
      button(true);
      frameThen([] { guiRoom.update(); });
      button(false);
      frameThen([] { guiRoom.update(); });
    }
  };
  // The switch turns over whatever state it finds, so the checks below hold only if the service
  // starts switched off.
  ASSERT_EQ(r.services[2].enabled, 0);
  doubleClick();
  EXPECT_EQ(r.services[2].enabled, 1);
  EXPECT_EQ(r.services[2].tint, ServiceTintOn);
  // The fixture's hook counts these calls: one for each switch, so two after the second double
  // click.
  EXPECT_EQ(innMenuRefreshes, 1);
  doubleClick();
  EXPECT_EQ(r.services[2].enabled, 0);
  EXPECT_EQ(r.services[2].tint, ServiceTintOff);

  // With the name line holding the keys nothing switches.
  guiRoom.services.cursor = 2;
  GUI.keyboard = &guiRoom.get(u"name", GO_TEXTLINE);
  // The double click is written straight into the button's state, without a press that could take
  // the keyboard from the name line. The cursor already stands on the service, so the keyboard's
  // owner is what holds the switch back.
  Mouse.buttons[MOUSE_LEFT] |= INPUT_DOUBLE;
  guiRoom.update();
  Mouse.clear();
  EXPECT_EQ(r.services[2].enabled, 0);
  // Still the two from the real double clicks: a refused switch does not refresh the inn menu
  // either.
  EXPECT_EQ(innMenuRefreshes, 2);
}

// Moving the frame is followed by layout(), which places the other parts by fixed offsets from its
// left top corner. With the corner at -1, 0.8 the close frame starts at x -0.3, the main panel at
// -0.99, and b4 has its top at 0.03.
TEST_F(RoomWindow, TheCloseFrameAndThePanelsFollowTheFrame) {
  create({W::GUI_Room});
  guiRoom.get(u"bg", GO_WINDOW).moveLeftTopTo(Vec2(-1, 0.8f));
  guiRoom.layout();
  EXPECT_FLOAT_EQ(guiRoom.get(u"close", GO_WINDOW).rect_.min.x, -1 + 0.7f);
  EXPECT_FLOAT_EQ(guiRoom.get(u"close", GO_WINDOW).rect_.max.y, 0.8f);
  EXPECT_FLOAT_EQ(guiRoom.get(u"main", GO_WINDOW).rect_.min.x, -1 + 0.01f);
  EXPECT_NEAR(guiRoom.get(u"b4", GO_BUTTON).rect_.max.y, 0.8f - 0.77f, 1e-6f);
  // Opened, only the main panel shows.
  guiRoom.room = &room(2, 6);
  guiRoom.open();
  EXPECT_TRUE(visible(guiRoom, u"main"));
  for (const Char *panel : {u"manage", u"secret", u"hidden"}) EXPECT_FALSE(visible(guiRoom, panel));
  EXPECT_FALSE(guiRoom.get(u"b1", GO_BUTTON).visible);
}

// The sleeping rooms ------------------------------------------------------------------------------

using SleepRoom = RoomWindows;

TEST_F(SleepRoom, TheFeeSliderRunsFromNothingToTwiceTheQualityAndSnapsBack) {
  create({W::GUI_SleepRoom});
  Room &r = room(2, 10, 5);  // quality 20 from the size, and furniture worth 10 more
  GameObject &o = GameObjects.New();
  // Furniture belongs to a room by the room's id, and that is how its value enters the quality.
  o.room = 2;
  o.value = 30;
  // The fees below hold for a quality of 30 only, so the test stops here if it differs.
  ASSERT_FLOAT_EQ(r.computeQuality(), 30);
  guiSleepRoom.open();
  guiSleepRoom.list.cursor = 0;
  guiSleepRoom.onSelect();
  Slider &fee = guiSleepRoom.get<Slider>(u"fee", GO_SLIDER);
  struct Case {
    Flt slider;
    Int fee;
  } cases[] = {{0.5f, 50}, {1.0f, 100}, {0.0f, 0}};
  // The middle of the slider asks for 50 and its end for twice that. Setting the slider changes
  // the room's fee at once, with no frame in between.
  for (const Case &c : cases) {
    fee.set(c.slider);
    EXPECT_EQ(r.fee, c.fee) << c.slider;
    EXPECT_EQ(text(guiSleepRoom, u"fee"), std::to_string(c.fee));
  }
  // 0.333 asks for 33.3 gold: 33 is kept and the slider shows 33's place.
  fee.set(0.333f);
  EXPECT_EQ(r.fee, 33);
  // The fee is a whole number, so the slider is put back from 0.333 to 33 / 50 * 0.5 = 0.33, the
  // place that belongs to the fee kept.
  EXPECT_FLOAT_EQ(fee.value, 33.0f / 50 * 0.5f);
}

TEST_F(SleepRoom, ARoomForAnotherUseShowsItsNameAndQualityButNoFee) {
  langTexts.set(String(u"basic.gameRoom"), String(u"Gaming hall"), false);
  // The order matters: the text, then the catalogue, then the rooms, since an unnamed room takes
  // its name from its type.
  buildRoomTypeCatalogue();
  create({W::GUI_SleepRoom});
  room(2, 10, 5);
  room(3, 10, 7);
  guiSleepRoom.open();
  ASSERT_EQ(guiSleepRoom.list.visCount, 2);  // every room is listed
  click(guiSleepRoom.list.elementScreenRect(1).center());
  ASSERT_NE(guiSleepRoom.room, nullptr);
  EXPECT_EQ(guiSleepRoom.room->id, 3);
  EXPECT_EQ(text(guiSleepRoom, u"name"), "Gaming hall");
  EXPECT_TRUE(guiSleepRoom.get<GuiImage>(u"rq", GO_IMAGE).image.is());
  // The fee is a text and a slider under one name, and both have to be hidden.
  for (Byte kind : {GO_TEXT, GO_SLIDER}) EXPECT_FALSE(guiSleepRoom.get(u"fee", kind).visible);
  EXPECT_FALSE(guiSleepRoom.get(u"feeT", GO_TEXT).visible);
  EXPECT_FALSE(guiSleepRoom.get(u"mood", GO_IMAGE).visible);

  // Choosing the sleeping room afterwards brings the slider back, so the hiding follows the
  // selection and does not stick.
  click(guiSleepRoom.list.elementScreenRect(0).center());
  EXPECT_TRUE(guiSleepRoom.get(u"fee", GO_SLIDER).visible);
}

TEST_F(SleepRoom, FindMovesTheCameraToTheRoomAndAboutOpensTheRoomWindow) {
  create({W::GUI_SleepRoom, W::GUI_Room});
  Room &r = room(2, 10, 5);
  // Set by hand to a point that the camera can be compared with below.
  r.centre = Vec(4, 1.5f, 6);
  const VecD before = gameCameraView.at;
  guiSleepRoom.open();
  // Without a selection neither does anything.
  call(guiSleepRoom, u"find");
  EXPECT_EQ(gameCameraView.at.x, before.x);
  guiSleepRoom.list.cursor = 0;
  guiSleepRoom.onSelect();
  call(guiSleepRoom, u"find");
  EXPECT_DOUBLE_EQ(gameCameraView.at.x, 4);
  EXPECT_DOUBLE_EQ(gameCameraView.at.z, 6);
  call(guiSleepRoom, u"about");
  EXPECT_EQ(guiRoom.room, &r);
  EXPECT_TRUE(visible(guiRoom, u"bg"));
  // The camera view is global and outlives the test, so it is put back.
  gameCameraView.at = before;
}
}  // namespace
