#pragma once
// The manifest's "Sound" ids by key: the bank's names and the pickers' lists find their assets
// here, by the keys they form ("VedadeL1", "VedadeL1.polish", "fightHurt.female.3").
#include "engine/core/map.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"

class SoundIds {
 public:
  SoundIds();
  // The key's id. The keys are the program's own, so one the manifest lacks is fatal.
  const Ko::UID &operator()(const Ko::String &key) const;

 private:
  // Keys compare with their letter case: the manifest keeps it.
  Ko::Map<Ko::String, Ko::UID> ids_;
};
