#pragma once
// Case and letter data of the 16-bit characters, from a fixed UTF-8 locale of the C library,
// so the engine's character tables are the same whatever the user's locale.
#include "engine/core/types.h"

namespace Ko::Platform {
// Fills lower[c], upper[c] and letter[c] for every 16-bit c (65536 entries each).
// Returns false when the fixed locale is missing; the tables then hold the ASCII rules.
Bool FillCaseTables(Char *lower, Char *upper, Bool *letter);
}  // namespace Ko::Platform
