/*
 * Checks the look-ups that turn game values into icons, texts, fade strengths and rooms, mainly at
 * the borders where the answer changes. Most tests run a table of inputs against expected results,
 * with IdOf() reducing an icon to its id so that no icon compares as zero. Texts are put into
 * langTexts first, and the room test lays its own tiles and rooms.
 */
#include <cmath>
#include <limits>

#include "content/asset_ids.h"
#include "furniture_fixture.h"
#include "game/objects/display_lookups.h"

namespace FurnitureTest {
namespace {
namespace I = AssetIds::Image;

// The icon's id; zero for none.
UID IdOf(const CacheRef<Image> &icon) { return icon.is() ? icon.id() : UID(); }

class Lookups : public Furniture {};

TEST_F(Lookups, IconsByFractionMoodPriorityAndLevel) {
  // NaN fails every ordered comparison, so range checks can let it slip through; the tables pin
  // what it gives.
  const Flt nan = std::numeric_limits<Flt>::quiet_NaN();
  const struct {
    Flt fraction;
    UID icon;
  } progress[] = {{0.1f, UID()},         {0.12f, I::progress_1}, {0.5f, I::progress_4}, {0.9f, I::progress_8},
                  {1.0f, I::progress_8}, {1.2f, UID()},          {-0.5f, UID()},        {nan, UID()}};
  // The first icon starts between 0.1 and 0.12 and the eighth still holds at exactly 1. Past 1,
  // below 0 and for NaN there is none.
  for (const auto &c : progress) EXPECT_EQ(IdOf(progressIcon(c.fraction)), c.icon) << c.fraction;

  const struct {
    Flt mood;
    UID icon;
    const char *text;
  } moods[] = {{-10.5f, I::mood_angry, "Angry"},    {-10, I::mood_annoyed, "Annoyed"},
               {-0.01f, I::mood_annoyed, "Annoyed"}, {0, I::mood_neutral, "Neutral"},
               {19.99f, I::mood_pleased, "Pleased"}, {20, I::mood_happy, "Happy"},
               {1000, I::mood_happy, "Happy"},       {-1000, I::mood_angry, "Angry"}};
  langTexts.set(String(u"mood.angry"), String(u"Angry"), false);
  langTexts.set(String(u"mood.annoyed"), String(u"Annoyed"), false);
  langTexts.set(String(u"mood.neutral"), String(u"Neutral"), false);
  langTexts.set(String(u"mood.pleased"), String(u"Pleased"), false);
  langTexts.set(String(u"mood.happy"), String(u"Happy"), false);
  // A border belongs to the mood above it: -10 is annoyed, 0 neutral and 20 happy, while -10.5 is
  // angry.
  for (const auto &c : moods) {
    EXPECT_EQ(IdOf(moodIcon(c.mood)), c.icon) << c.mood;
    EXPECT_EQ(Text(moodText(c.mood)), c.text) << c.mood;
  }

  EXPECT_EQ(IdOf(priorityIcon(0)), I::priority_0);
  EXPECT_EQ(IdOf(priorityIcon(4)), I::priority_4);
  EXPECT_EQ(IdOf(priorityIcon(5)), UID());
  EXPECT_EQ(IdOf(priorityIcon(-1)), UID());
  EXPECT_EQ(IdOf(levelIcon(10)), I::level_10);
  EXPECT_EQ(IdOf(levelIcon(11)), UID());
  const struct {
    Flt value;
    UID icon;
  } levels[] = {{0, I::level_0}, {5, I::level_1}, {10, I::level_1}, {10.5f, I::level_2},
                {100, I::level_10}, {100.5f, I::level_0}, {-5, I::level_0}, {nan, I::level_0}};
  // The rows in range fit a tenth of the value rounded up: 10 gives level 1, 10.5 gives level 2.
  // Out of range the answer is level_0, unlike levelIcon(11), which gives no icon.
  for (const auto &c : levels) EXPECT_EQ(IdOf(levelIconOfValue(c.value)), c.icon) << c.value;
}

TEST_F(Lookups, IconsByNameIgnoreLetterCase) {
  EXPECT_EQ(IdOf(cookingStationIcon(String(u"Ovens"))), I::station_ovens);
  EXPECT_EQ(IdOf(cookingStationIcon(String(u"GRILL"))), I::station_grill);
  // Letter case is ignored, but the whole name has to match: the singular finds nothing.
  EXPECT_EQ(IdOf(cookingStationIcon(String(u"oven"))), UID());
  EXPECT_EQ(IdOf(regionIcon(String(u"Sambria"))), I::icon_sambria);
  EXPECT_EQ(IdOf(regionIcon(String(u"Nobles"))), UID());
  // A region's style has the region's icon.
  EXPECT_EQ(IdOf(styleIcon(String(u"SAMBRIA"))), I::icon_sambria);
  // Nobles is a style without being a region, so regionIcon() has no icon for it and styleIcon()
  // does.
  EXPECT_EQ(IdOf(styleIcon(String(u"nobles"))), I::icon_nobles);
  EXPECT_EQ(IdOf(styleIcon(String(u"Plain"))), UID());
}

TEST_F(Lookups, TimeSpansInDaysHoursOrMinutes) {
  langTexts.set(String(u"basic.timeday"), String(u"days "), false);
  langTexts.set(String(u"basic.timehours"), String(u"hours "), false);
  langTexts.set(String(u"basic.timeminutes"), String(u"minutes "), false);
  const struct {
    Flt hours;
    const char *text;
  } cases[] = {{24, "hours 24"},      {24.5f, "days 1"},       {36, "days 2"},     {1, "minutes 60"},
               {0.0083f, "minutes 0"}, {1.5f, "hours 2"},      {2.5f, "hours 3"},  {0.5f, "minutes 30"},
               {-0.5f, "minutes -30"}};
  // A unit starts above its border: 24 is still hours and 1 still minutes. Halves round up, so 36
  // hours, 1.5 days, read 2 and 2.5 hours read 3; 0.0083 hours is 0.498 minutes and reads 0.
  for (const auto &c : cases) EXPECT_EQ(Text(timeSpanText(c.hours)), c.text) << c.hours;
}

TEST_F(Lookups, FadeEnvelopeRisesAndFalls) {
  // 0.3 into a rise of 0.6 is half way up.
  EXPECT_FLOAT_EQ(fadeEnvelope(0.3f, 7, 0.6f, 0.6f), 0.5f);
  EXPECT_FLOAT_EQ(fadeEnvelope(3, 7, 0.6f, 0.6f), 1);
  // 0.3 before the end at 7 is half way down. The subtraction loses float precision, hence the
  // wider tolerance.
  EXPECT_NEAR(fadeEnvelope(6.7f, 7, 0.6f, 0.6f), 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(fadeEnvelope(8, 7, 0.6f, 0.6f), 0);
  // Fades of zero length must not divide by zero: full strength inside the span, nothing before
  // it.
  EXPECT_FLOAT_EQ(fadeEnvelope(1, 7, 0, 0), 1);
  EXPECT_FLOAT_EQ(fadeEnvelope(-1, 7, 0, 0), 0);
}

TEST_F(Lookups, TheRoomAtAPointIsItsCellsTileRoom) {
  Room &bar = *Rooms(4);
  bar.id = 4;
  Room &cellar = *Rooms(9);
  cellar.id = 9;
  // Cells are 2 wide and keyed by their centre, so cell 0 spans x from -1 to 1. The points at
  // exactly 1 and -1 below go to the outer cells.
  FloorTiles(CellKey(0, 0, 0))->room = 4;
  FloorTiles(CellKey(2, 0, 0))->room = 9;
  FloorTiles(CellKey(-2, 0, 0))->room = 9;
  FloorTiles(CellKey(0, 0, 2))->room = 12;  // names no room
  EXPECT_EQ(roomAt(Vec(-0.5f, 0, 0)), &bar);
  EXPECT_EQ(roomAt(Vec(0.9f, 0.3f, -0.9f)), &bar);
  EXPECT_EQ(roomAt(Vec(1.0f, 0, 0)), &cellar);
  EXPECT_EQ(roomAt(Vec(-1.0f, 0, 0)), &cellar);
  EXPECT_EQ(roomAt(Vec(0, 0, 1.5f)), nullptr);
  EXPECT_EQ(roomAt(Vec(0, 2, 0)), nullptr);  // no tile on the storey above
  EXPECT_EQ(roomById(9), &cellar);
  EXPECT_EQ(roomById(12), nullptr);

  // The id look-up answers the found room's id, and an object keeps the room of its cell.
  EXPECT_EQ(roomIdUnder(Vec(1.5f, 0, 0.2f)), 9);
  EXPECT_EQ(roomIdUnder(Vec(0, 0, 2)), -1);
  GameObject &g = place(u"decor", Vec(-1.5f, 0, 0));
  EXPECT_EQ(g.updateRoomId(), 9);
  EXPECT_EQ(g.roomId(), 9);
  // No tile was laid here, so the object must lose room 9 and not keep it.
  g.pos(Vec(5, 0, 5));
  EXPECT_EQ(g.updateRoomId(), -1);
}
}  // namespace
}  // namespace FurnitureTest
