/*
 * Gives a mood its texts, sign and remaining time, counts that time down and stores it. set() and
 * load() both end in refreshTexts(), which derives texts and sign from key, value and time left.
 */
#include "game/characters/mood.h"

#include "content/asset_ids.h"
#include "engine/io/file.h"
#include "game/base/game_clock.h"
#include "game/base/lang_texts.h"
#include "game/objects/display_lookups.h"
#include "game/objects/object_traits.h"

using namespace Ko;

Mood &Mood::set(const String &mood_key, Int mood_value, Flt duration, const CacheRef<Image> &mood_icon) {
  key = mood_key;
  value = mood_value;
  if (duration > 0) {
    timeLeft = duration;
    permanent = 0;
  } else {
    // timeLeft keeps its earlier value here, possibly above 0, which is why save() writes 0 for
    // such a mood.
    permanent = 1;
  }
  icon = mood_icon;
  refreshTexts();
  return *this;
}

void Mood::refreshTexts() {
  text = langTexts.get(String(u"mood.") + key, false);
  // value is whole, so 1 already counts as positive and 0 alone has no sign.
  sign = value > 0.5f ? 1 : value < -0.5f ? -1 : 0;
  timeText = permanent ? String() : timeSpanText(timeLeft);
}

CacheRef<Image> Mood::signIcon() const {
  if (sign > 0) return CacheRef<Image>(AssetIds::Image::mood_positive);
  if (sign < 0) return CacheRef<Image>(AssetIds::Image::mood_negative);
  return CacheRef<Image>();
}

Bool Mood::update() {
  // Permanent moods count down as well, but their result does not depend on it.
  timeLeft -= gameClock.frameHours;
  timeText = permanent ? String() : timeSpanText(timeLeft);
  return permanent || timeLeft > 0;
}

Bool Mood::save(File &f) const {
  // A mood for good reads back as one only with a time left of 0 or below.
  const Flt stored = permanent && timeLeft > 0 ? 0.0f : timeLeft;
  f.putStr(key);
  f.put(&value, 4);
  f.put(&stored, 4);
  f.putUID(icon.id());
  return f.ok;
}

Bool Mood::load(File &f) {
  f.getStr(key);
  f.get(&value, 4);
  f.get(&timeLeft, 4);
  const UID id = f.getUID();
  if (!f.ok) return false;
  SetStoredImage(icon, id);
  permanent = timeLeft <= 0;
  refreshTexts();
  return true;
}
