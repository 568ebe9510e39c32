// The guest card and the guest list from the game's archive: the mood face, the capped rows of
// traits, items and tenant bars, the tabs a guest is offered, a stale resident, the social-group
// toggles, the rows of guests who leave and the selection of guests sharing a resident's name.
#include <gtest/gtest.h>

#include "engine/gui/controls/button.h"
#include "engine/gui/controls/progress.h"
#include "engine/gui/controls/text.h"
#include "guest_windows_fixture.h"
#include "tests/game/script/script_test_support.h"

namespace {
using namespace Ko;
using GuestWindowsTest::GuestWindows;
using MenuTest::Text8;

class GuestCard : public GuestWindows {
 protected:
  // Tells whether the slot holds a picture, whatever its visibility.
  static Bool hasImage(const Char *name) { return guiGuest.get<GuiImage>(name, GO_IMAGE).image.get() != nullptr; }
  // Bars are named by number from 1, so k = 3 reads "n3".
  static Bool barShows(Int k) { return guiGuest.get((String(u"n") + k)(), GO_PROGRESS).visible != 0; }
};

TEST_F(GuestCard, TheMoodFaceFollowsTheMoodIndex) {
  // 25 and 90 give the same face: the top step has no upper end.
  const struct {
    Flt mood;
    const char *key;
  } cases[] = {{-25, "mood.angry"}, {-5, "mood.annoyed"}, {0, "mood.neutral"},
               {10, "mood.pleased"}, {25, "mood.happy"}, {90, "mood.happy"}};
  Guest &g = visitor(person(u"ada"));
  for (const auto &c : cases) {
    // The added '!' makes the text differ from its key, so the check proves that the description
    // came through the language table.
    langTexts.map(String(c.key))->text = String(c.key) + u"!";
    g.mood = c.mood;
    guiGuest.showFor(g);
    EXPECT_EQ(Text8(guiGuest.get(u"mood", GO_IMAGE).desc), std::string(c.key) + "!") << c.mood;
  }
}

TEST_F(GuestCard, TraitsItemsAndTenantBarsAreCappedAndARequirementOfFiftyFillsItsBar) {
  Guest &g = visitor(person(u"ada"));
  // More of everything than the card has slots for: 8 traits for 6, 7 items for 5 and, further
  // down, 12 requirements for 9 bars. Filling the card must stop at the last slot.
  for (Int i = 0; i < 8; ++i) {
    Trait &t = g.traits.New();
    t.key = String(u"t") + i;
    t.icon = AssetIds::Image::mark_done;
  }
  for (Int i = 0; i < 7; ++i) g.inventory.New().icon = AssetIds::Image::mark_done;
  // The bars belong to tenants, so the guest needs a room for them to show.
  g.rentedRoom = 2;
  for (Int i = 0; i < 12; ++i) {
    Need &n = g.requirements.needs.New();
    n.weight = i == 0 ? 50.0f : i == 1 ? -3.0f : 20.0f;
    n.icon = AssetIds::Image::mark_open;
  }
  guiGuest.showFor(g);
  for (Int k = 1; k <= 6; ++k) EXPECT_TRUE(hasImage((String(u"t") + k)())) << k;
  for (Int k = 1; k <= 5; ++k) EXPECT_TRUE(hasImage((String(u"item") + k)())) << k;
  for (Int k = 1; k <= 9; ++k) EXPECT_TRUE(barShows(k)) << k;
  // Weights 50, -3 and 20 give 1, 0 and 0.5. The bar is thus already full below 50, as a scale of
  // weight / 50 would give 0.4 for the 20, and a negative weight leaves it empty.
  EXPECT_FLOAT_EQ(guiGuest.get<Progress>(u"n1", GO_PROGRESS).value, 1);
  EXPECT_FLOAT_EQ(guiGuest.get<Progress>(u"n2", GO_PROGRESS).value, 0);
  EXPECT_FLOAT_EQ(guiGuest.get<Progress>(u"n3", GO_PROGRESS).value, 0.5f);
  // Three requirements leave the last six bars hidden.
  g.requirements.needs.setNum(3);
  // An update is enough to follow the shorter list; the card is not shown anew.
  guiGuest.update();
  EXPECT_TRUE(barShows(3));
  EXPECT_FALSE(barShows(4));
  // The icon beside a bar shares its name and differs by kind, and has to be emptied along with
  // it.
  EXPECT_FALSE(hasImage(u"n4"));
}

TEST_F(GuestCard, OnlyATenantIsOfferedTheTenantAndSkillsTabsAndNeverStatsOrMood) {
  Guest &g = visitor(person(u"ada"));
  // -1 means no room, while 0 is a valid room. A test for non-zero would wrongly deny the tabs to
  // the tenant of room 0.
  for (Int room : {-1, 0}) {
    SCOPED_TRACE(room);
    g.rentedRoom = room;
    guiGuest.showFor(g);
    EXPECT_TRUE(guiGuest.isOpen());
    for (const Char *b : {u"b4", u"b5"}) EXPECT_EQ(shows(guiGuest, b, GO_BUTTON), room >= 0);
    for (const Char *i : {u"ic4", u"ic5"}) EXPECT_EQ(shows(guiGuest, i, GO_IMAGE), room >= 0);
    // These two tabs stay hidden for tenants and others alike.
    for (const Char *b : {u"b2", u"b3"}) EXPECT_FALSE(shows(guiGuest, b, GO_BUTTON));
    for (const Char *i : {u"ic2", u"ic3"}) EXPECT_FALSE(shows(guiGuest, i, GO_IMAGE));
  }
}

TEST_F(GuestCard, AStaleResidentIsLoggedAndItsFieldsStayEmpty) {
  ScriptTest::LogCapture log;
  Resident &r = person(u"ada");
  r.watched = 1;
  r.patron = 1;
  r.nation = u"sambria";
  Guest &g = visitor(r);
  // Shown first with a matching resident, so the fields are known to be filled before they are
  // expected to go empty.
  guiGuest.showFor(g);
  EXPECT_TRUE(hasImage(u"watch"));
  EXPECT_TRUE(hasImage(u"nation"));
  EXPECT_TRUE(shows(guiGuest, u"reg", GO_TEXT));
  // The resident stays in the map under "ada" but no longer carries that key, so the guest's link
  // to it counts as broken.
  r.key = u"someone else";
  guiGuest.update();
  // At least one line: more than one field may ask for the resident during an update.
  EXPECT_GE(log.count("WARRINING: NULL POINTER ERROR"), 1);
  EXPECT_FALSE(hasImage(u"watch"));
  EXPECT_FALSE(hasImage(u"nation"));
  EXPECT_FALSE(shows(guiGuest, u"reg", GO_TEXT));
  EXPECT_FALSE(shows(guiGuest, u"reg", GO_IMAGE));
  EXPECT_EQ(text(guiGuest, u"from"), "");
  // The watch button has nothing to flip.
  guiGuest.toggleWatch();
  // The flag keeps its value because the card does not write to a resident whose key no longer
  // matches.
  EXPECT_EQ(r.watched, 1);
}

TEST_F(GuestCard, TheCardClosesOnceItsGuestHasLeft) {
  Guest &g = visitor(person(u"ada"));
  showGuestCardFor(g);
  EXPECT_EQ(guestCardCharacter(), &g);
  // The guest object stays in the list; only its id changes. The card has to notice through its
  // reference, during the next update.
  g.setId(UID().makeNew());  // the visit ended
  gameGui.update();
  EXPECT_FALSE(guiGuest.isOpen());
  EXPECT_EQ(guestCardCharacter(), nullptr);
}

class GuestList : public GuestWindows {
 protected:
  // Counts the visible rows, whereas `rows` also holds those that the filters hide.
  static Int listed() { return guiGuestList.list.visCount; }
  // Flips a filter button and runs a frame, so the list has reacted by the time this returns.
  void toggle(Int filter) {
    Button &b = guiGuestList.get<Button>((String(u"w") + filter)(), GO_BUTTON);
    b.set(!b.on);
    frame();
  }
};

TEST_F(GuestList, TheTogglesFilterByGroupWhateverItsLetterCase) {
  group(u"nobles");
  Resident &lower = person(u"low", u"nobles");
  visitor(lower);
  visitor(person(u"town", u"Townfolks"));
  visitor(person(u"nobody", u"Pirates"));
  guiGuestList.open();
  // A row is made for each of the three guests, but only a guest whose social group exists in the
  // scenario is visible.
  EXPECT_EQ(guiGuestList.rows.count(), 3);
  EXPECT_EQ(listed(), 1);  // no group "Townfolks" yet
  group(u"Townfolks");
  guiGuestList.refresh();
  EXPECT_EQ(listed(), 2);
  // The toggles start switched on. With these four off, only the nobles' filter, number 3, is
  // left, and the guest whose group is written in lower case still passes it.
  for (Int f : {1, 2, 4, 5}) toggle(f);
  // Fatal on purpose: the next line reads the first visible row, which has to exist.
  ASSERT_EQ(listed(), 1);
  EXPECT_EQ(Text8(guiGuestList.list.visToData(0)->key), "low");
  toggle(3);
  EXPECT_EQ(listed(), 0);
  EXPECT_EQ(guiGuestList.rows.count(), 3);  // the rows stay, hidden
}

TEST_F(GuestList, AGuestNoLongerVisitingLeavesWithinAFrame) {
  group(u"Nobles");
  Resident &r = person(u"ada");
  visitor(r);
  guiSideMenu.onWindowButton(u"gossip");
  EXPECT_EQ(listed(), 1);
  // The guest object remains; the resident's flag alone takes the row away.
  r.visiting = 0;
  gameGui.update();
  EXPECT_EQ(listed(), 0);
}

TEST_F(GuestList, OfGuestsSharingAResidentsNameEitherRowSelectsTheFrontOne) {
  group(u"Nobles");
  Resident &a = person(u"a1");
  Resident &b = person(u"a2");
  // The keys differ and only the shown name is shared, which is the case where a choice by name
  // cannot tell the two apart.
  a.name = b.name = u"Twin";
  Guest &front = visitor(a);
  Guest &back = visitor(b);
  front.description = u"front";
  back.description = u"back";
  guiGuestList.open();
  ASSERT_EQ(listed(), 2);
  for (Int row : {0, 1}) {
    // Moves the cursor and then reports the selection by hand. Row 1 belongs to the second guest,
    // yet the guest found is again the first one created.
    guiGuestList.list.cursor = row;
    guiGuestList.onSelect();
    EXPECT_EQ(guiGuestList.selected.get(), &front) << row;
    EXPECT_EQ(text(guiGuestList, u"desc"), "front");
  }
  guiGuestList.details();
  EXPECT_TRUE(guiGuest.isOpen());
  EXPECT_EQ(guiGuest.guest.get(), &front);
  // Once the guest has left, "details" and "locate" do nothing.
  guiGuest.hide();
  // The selection still refers to the old id, so it no longer leads to a guest, although the
  // object is still in the list.
  front.setId(UID().makeNew());
  guiGuestList.details();
  guiGuestList.locate();
  EXPECT_FALSE(guiGuest.isOpen());
  // Without a guest to locate, the camera is given nothing to follow.
  EXPECT_FALSE(gameCamera.follow.valid());
}
}  // namespace
