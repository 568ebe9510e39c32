#pragma once
// The built-in gossips in creation order: key, group, picture group (1 to 4) and text.
#include "engine/core/types.h"

struct LoreRow {
  const Ko::Char8 *key;
  const Ko::Char8 *category;
  Ko::Int picture;
  const char16_t *text;
};

extern const LoreRow LoreTable[];
extern const Ko::Int LoreTableCount;
