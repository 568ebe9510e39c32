#pragma once
// What the world has to show on screen: an emote or a coin strip over a point, a text rising from
// a point. The simulation puts them here and never reaches for the screen; the presentation takes
// them out each frame before it ages its overlays and again before it draws them, so each shows in
// the frame it was put in, in the order it was put in.
#include "engine/core/cache.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/uid.h"
#include "engine/graphics/image.h"
#include "engine/math/vec.h"

struct WorldShow {
  enum class Kind : Ko::Byte { Emote, Strip, Text };
  Kind kind = Kind::Emote;
  Ko::Vec at;
  Ko::CacheRef<Ko::Image> image;  // the emote's; none: an empty bubble
  Ko::UID strip;                  // the strip's sheet
  Ko::Int frames = 0;
  Ko::Flt speed = 0;
  Ko::Bool pingPong = false;
  Ko::String text;
};

inline Ko::Memc<WorldShow> worldShows;

// A still bubble with the image over the point; the id's form shows none for a zero id.
void queueEmote(const Ko::CacheRef<Ko::Image> &image, const Ko::Vec &at);
void queueEmote(const Ko::UID &icon, const Ko::Vec &at);
// A bubble over the point running the strip's frames.
void queueStrip(const Ko::UID &strip, Ko::Int frames, Ko::Flt speed, Ko::Bool pingPong, const Ko::Vec &at);
// A styled text rising from the world point.
void queueFloatingText(const Ko::String &text, const Ko::Vec &at);
