#pragma once
// The built-in upgrade catalogue as its build steps: 78 steps for the spiral indexes 2 to 79, in
// index order. The key at index 74 comes again at 79, whose step sets its final place.
#include "engine/core/types.h"
#include "engine/core/uid.h"

struct UpgradeRow {
  Ko::Int index;            // on the square spiral of the upgrade grid
  const Ko::Char8 *key;
  Ko::Bool shown;           // revealed from the start (the first ring)
  const Ko::Char8 *desc;    // English; the language texts replace it when the window opens
  const Ko::Char8 *script;  // one call per line; empty for none
  Ko::UID icon, icon2;      // "Image": bought, not bought
};

inline constexpr Ko::Int UpgradeTableCount = 78;
extern const UpgradeRow UpgradeTable[UpgradeTableCount];
