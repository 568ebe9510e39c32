#pragma once
// A named, timed change of a character's mood: its text, value, the game hours it lasts (or for
// good), the icon its giver chose and the sign icon of its direction.
#include "engine/core/cache.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/graphics/image.h"

namespace Ko {
class File;
}

struct Mood {
  // The key's text ("mood." + key), the value, the duration in game hours (0 or less: for good)
  // and the icon; the sign icon follows the value's direction beyond 0.5.
  Mood &set(const Ko::String &mood_key, Ko::Int mood_value, Ko::Flt duration, const Ko::CacheRef<Ko::Image> &mood_icon);
  // The sign icon of the direction; none for neither.
  Ko::CacheRef<Ko::Image> signIcon() const;
  // Letter case ignored.
  Ko::Bool hasKey(const Ko::String &other) const { return Ko::Equal(key, other); }
  // The frame's game hours off the time left; false once a timed mood has run out.
  Ko::Bool update();

  // Key, int32 value, float32 time left and the icon's id. A mood for good is stored with its
  // time left at 0 or below and reads back for good; the texts and the sign icon are made again.
  Ko::Bool save(Ko::File &f) const;
  Ko::Bool load(Ko::File &f);

  Ko::String text;
  Ko::Int value = 0;
  Ko::Flt timeLeft = 0;  // game hours
  Ko::String timeText;   // empty for a mood for good
  Ko::CacheRef<Ko::Image> icon;
  Ko::Int sign = 0;  // 1 positive, -1 negative, 0 neither
  Ko::String key;
  Ko::Byte permanent = 0;

 private:
  void refreshTexts();
};
