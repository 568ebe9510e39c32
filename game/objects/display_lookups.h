#pragma once
// Small lookups the objects, the characters and the windows share: the icon of a progress
// fraction, a mood, a priority, a level, a cooking station, a region or a guest style; the text
// of a mood or a time span; and the room at a world position.
#include "engine/core/cache.h"
#include "engine/core/string.h"
#include "engine/graphics/image.h"
#include "engine/math/vec.h"

class Room;

// Index fraction x 8.99 truncated: 1 to 7 give those icons, 8 and 9 the eighth; none otherwise.
Ko::CacheRef<Ko::Image> progressIcon(Ko::Flt fraction);
// Index value x 0.1 + 3 within 1..5, truncated: 1 angry up to 5 happy.
Ko::CacheRef<Ko::Image> moodIcon(Ko::Flt mood);
// 0 to 4; none otherwise.
Ko::CacheRef<Ko::Image> priorityIcon(Ko::Int priority);
// 0 to 10; none otherwise.
Ko::CacheRef<Ko::Image> levelIcon(Ko::Int level);
// A value of 0..100 in tenths rounded up: 1 to 10 give that level, anything else level 0.
Ko::CacheRef<Ko::Image> levelIconOfValue(Ko::Flt value);
// By name, letter case ignored; none for other names.
Ko::CacheRef<Ko::Image> cookingStationIcon(const Ko::String &group);
Ko::CacheRef<Ko::Image> regionIcon(const Ko::String &region);
Ko::CacheRef<Ko::Image> styleIcon(const Ko::String &style);

// The translated mood word of the moodIcon index: below -10 angry, below 0 annoyed, below 10
// neutral, below 20 pleased, else happy.
Ko::String moodText(Ko::Flt mood);
// Over 24 hours in days, over 1 hour in hours, else in minutes: the translated unit with the
// whole number (halves away from zero) appended.
Ko::String timeSpanText(Ko::Flt hours);
// The smaller of the fade-out left before end and the fade-in done since 0, each within 0..1; a
// length of 0 or less fades at once.
Ko::Flt fadeEnvelope(Ko::Flt time, Ko::Flt end, Ko::Flt fadeIn, Ko::Flt fadeOut);

// The room whose id the floor tile of the point's cell records; null without a tile or room.
Room *roomAt(const Ko::Vec &pos);
// The id of roomAt's room; -1 without one.
Ko::Int roomIdUnder(const Ko::Vec &pos);
// The room of the id; null when none has it.
Room *roomById(Ko::Int id);
