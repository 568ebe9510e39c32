#pragma once
// The wrapper over the platform's user statistics: the application id, the achievement table and
// whether the statistics are available.
#include "engine/core/types.h"

struct Achievement {
  Ko::Int number;
  const Ko::Char8 *name;  // the platform's name for it
};

class SteamStats {
 public:
  Ko::UInt appId = 0;
  const Achievement *table = nullptr;
  Ko::Int count = 0;
  Ko::Bool initialized = false;

  // Stores the application id, the table and its count and marks the wrapper initialised; then,
  // when the user is logged on, asks for the user's current statistics.
  void init(const Achievement *table, Ko::Int count);
  Ko::Bool isInitialized() const { return initialized; }
  // Sets the achievement and stores the statistics; false when that fails.
  Ko::Bool unlock(const Ko::Char8 *name);
  // Back to the state before init.
  void reset() { *this = SteamStats(); }
};
extern SteamStats steamStats;
