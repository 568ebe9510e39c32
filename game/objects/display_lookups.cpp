/*
 * Turns plain values into what the interface shows: icons, translated texts, fade strengths and
 * the room under a position. Numbers are first brought to a small index, and group, region and
 * style names are looked up in a list beside their icons. Input without a match mostly gives an
 * empty image, a null room or -1, so callers have to allow for that. The room lookups go from
 * position to floor tile, from there to the tile's room id, and then to the room.
 */
#include "game/objects/display_lookups.h"

#include <cmath>

#include "content/asset_ids.h"
#include "game/base/lang_texts.h"
#include "game/base/text_keys.h"
#include "game/base/cell_key.h"
#include "game/objects/floor_tile.h"
#include "game/tavern/room.h"

using namespace Ko;

namespace {
namespace I = AssetIds::Image;

CacheRef<Image> Icon(const UID &id) { return CacheRef<Image>(id); }

// The first name of the list equal to the text (letter case ignored), as its index; -1 for none.
template <Int N> Int NameIndex(const String &text, const Char *const (&names)[N]) {
  for (Int i = 0; i < N; ++i)
    if (Equal(text, names[i])) return i;
  return -1;
}

// The mood's index 1..5; a value that is not a number counts as the lowest.
Int MoodIndex(Flt mood) {
  // Ten mood points make one step around the middle: -20 gives 1, 0 gives 3, 15 gives 4.5 and so
  // 4, and 20 or more gives 5.
  Flt index = mood * 0.1f + 3;
  if (!(index >= 1)) index = 1;
  if (index > 5) index = 5;
  return Int(index);
}

// Halves away from zero; numbers beyond an int's range stop at its ends.
Int RoundedCount(Dbl value) {
  Dbl r = std::round(value);
  // NaN and the limits are handled before the cast, because converting a double outside an int's
  // range is undefined.
  if (!(r == r)) return 0;
  if (r > 2147483647.0) return 2147483647;
  if (r < -2147483648.0) return -2147483647 - 1;
  return Int(r);
}

Flt Fade(Flt done, Flt length) {
  // A length of zero or less makes a hard step, full from zero on, and avoids the division. A NaN
  // ends as 0 in the next line.
  Flt f = length > 0 ? done / length : (done >= 0 ? 1.0f : 0.0f);
  if (!(f > 0)) return 0;
  return f < 1 ? f : 1;
}
}  // namespace

CacheRef<Image> progressIcon(Flt fraction) {
  static const UID icons[8] = {I::progress_1, I::progress_2, I::progress_3, I::progress_4,
                               I::progress_5, I::progress_6, I::progress_7, I::progress_8};
  // The factor just under 9 keeps a full fraction on the last icon: 1.0 gives 8.99 and progress_8,
  // 0.5 gives 4.495 and progress_4. Below about 0.111 there is no icon, and a NaN gives none
  // either.
  const Flt scaled = fraction * 8.99f;
  if (!(scaled >= 1 && scaled < 10)) return CacheRef<Image>();
  const Int index = Int(scaled);
  return Icon(icons[index >= 8 ? 7 : index - 1]);
}

CacheRef<Image> moodIcon(Flt mood) {
  static const UID icons[5] = {I::mood_angry, I::mood_annoyed, I::mood_neutral, I::mood_pleased, I::mood_happy};
  return Icon(icons[MoodIndex(mood) - 1]);
}

CacheRef<Image> priorityIcon(Int priority) {
  static const UID icons[5] = {I::priority_0, I::priority_1, I::priority_2, I::priority_3, I::priority_4};
  if (priority < 0 || priority > 4) return CacheRef<Image>();
  return Icon(icons[priority]);
}

CacheRef<Image> levelIcon(Int level) {
  static const UID icons[11] = {I::level_0, I::level_1, I::level_2, I::level_3, I::level_4, I::level_5,
                                I::level_6, I::level_7, I::level_8, I::level_9, I::level_10};
  if (level < 0 || level > 10) return CacheRef<Image>();
  return Icon(icons[level]);
}

CacheRef<Image> levelIconOfValue(Flt value) {
  // Each started ten counts as a level: 41 gives 5, 95 gives 10. Zero, negative values and
  // anything above 100 show level 0.
  const Flt tenths = std::ceil(value * 0.1f);
  return levelIcon(tenths >= 1 && tenths <= 10 ? Int(tenths) : 0);
}

CacheRef<Image> cookingStationIcon(const String &group) {
  static const Char *const names[] = {u"kitchentables", u"ovens", u"stoves", u"cauldrons", u"counters", u"grill"};
  // Matched to the names by position, so an entry added to one list needs its partner at the same
  // place in the other.
  static const UID icons[] = {I::station_kitchentables, I::station_ovens,    I::station_stoves,
                              I::station_cauldrons,     I::station_counters, I::station_grill};
  const Int i = NameIndex(group, names);
  return i < 0 ? CacheRef<Image>() : Icon(icons[i]);
}

CacheRef<Image> regionIcon(const String &region) {
  static const Char *const names[] = {u"yorevale", u"sambria", u"untermarch"};
  static const UID icons[] = {I::icon_yorevale, I::icon_sambria, I::icon_untermarch};
  const Int i = NameIndex(region, names);
  return i < 0 ? CacheRef<Image>() : Icon(icons[i]);
}

CacheRef<Image> styleIcon(const String &style) {
  // The first three are the names regionIcon knows, with the same icons; the rest exist only as
  // styles.
  static const Char *const names[] = {u"yorevale",  u"sambria", u"untermarch", u"Distressed",
                                      u"Travelers", u"Nobles",  u"Outlaws",    u"Townfolks"};
  static const UID icons[] = {I::icon_yorevale,  I::icon_sambria, I::icon_untermarch, I::icon_distressed,
                              I::icon_travelers, I::icon_nobles,  I::icon_outlaws,    I::icon_townfolks};
  const Int i = NameIndex(style, names);
  return i < 0 ? CacheRef<Image>() : Icon(icons[i]);
}

String moodText(Flt mood) {
  static const Char *const keys[5] = {u"mood.angry"_tk, u"mood.annoyed"_tk, u"mood.neutral"_tk, u"mood.pleased"_tk,
                                      u"mood.happy"_tk};
  return langTexts.get(String(keys[MoodIndex(mood) - 1]), false);
}

String timeSpanText(Flt hours) {
  String text;
  // The bounds are exclusive: exactly 24 is shown as 24 hours and exactly 1 as 60 minutes.
  // Rounding comes after the unit is chosen, so 36 hours become 2 days.
  if (hours > 24) {
    text = langTexts.get(String(u"basic.timeday"_tk), false);
    text += RoundedCount(Dbl(hours) / 24);
  } else if (hours > 1) {
    text = langTexts.get(String(u"basic.timehours"_tk), false);
    text += RoundedCount(hours);
  } else {
    text = langTexts.get(String(u"basic.timeminutes"_tk), false);
    text += RoundedCount(Dbl(hours) * 60);
  }
  return text;
}

Flt fadeEnvelope(Flt time, Flt end, Flt fadeIn, Flt fadeOut) {
  // The weaker of the two fades wins. At time 1 of 10, with a fade-in of 2 and a fade-out of 4,
  // they are 0.5 and 1, giving 0.5. Before the start and after the end the result is 0.
  const Flt out = Fade(end - time, fadeOut), in = Fade(time, fadeIn);
  return out < in ? out : in;
}

Room *roomAt(const Vec &pos) {
  const FloorTile *tile = FloorTiles.find(CellKey::fromPosition(pos));
  // Null both where there is no floor tile and where the tile's id belongs to no room.
  return tile ? roomById(tile->room) : nullptr;
}

Int roomIdUnder(const Vec &pos) {
  const Room *room = roomAt(pos);
  return room ? room->id : Int(-1);
}

Room *roomById(Int id) {
  // Searched from the end, so the room added last would win if two shared an id.
  for (Int i = Rooms.count() - 1; i >= 0; --i)
    if (Rooms[i].id == id) return &Rooms[i];
  return nullptr;
}
