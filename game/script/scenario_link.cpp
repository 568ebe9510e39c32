#include "game/script/scenario_link.h"

namespace {
// A new catalogue entry carries its key.
Ko::Bool MakeScript(Script &script, const Ko::String &key, void *) {
  script.key = key;
  return true;
}
}  // namespace

Scenario::Scenario() : scripts(64, &Ko::MapCompare<Ko::String>, &MakeScript) {}

Script *Scenario::addScript(const Ko::String &key) { return scripts.getOrCreate(key); }

Scenario scenario;
