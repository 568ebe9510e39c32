#pragma once
// The part of the running scenario record that the script interface uses: the script catalogue.
#include "engine/core/map.h"
#include "engine/core/string.h"
#include "game/script/script_records.h"

class Scenario {
 public:
  Scenario();

  // The catalogue entry of the key, made when missing; its record carries the key.
  Script *addScript(const Ko::String &key);

  // Key to script, ordered by key ignoring letter case.
  Ko::Map<Ko::String, Script> scripts;
};

// The running scenario.
extern Scenario scenario;
