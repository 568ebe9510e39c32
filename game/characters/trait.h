#pragma once
// A trait a character holds, copied from a trait catalogue entry.
#include "engine/core/cache.h"
#include "engine/core/string.h"
#include "engine/graphics/image.h"

struct Trait {
  Ko::CacheRef<Ko::Image> icon;
  Ko::String key;
  Ko::String name;
  Ko::String desc;
  Ko::Byte hidden = 0;
};
