#pragma once
// The crops a garden bed or a trellis can grow, each with the models of its growth stages: built
// in code at start-up and never stored.
#include "engine/core/map.h"
#include "engine/core/memb.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"

struct Crop {
  Ko::String key;
  Ko::Memx<Ko::UID> stages{8};  // first stage first; the zero id shows no model

  Ko::Int stageCount() const { return stages.count(); }
};

// Crop keys compare without regard to letter case.
inline Ko::Map<Ko::String, Crop> cropCatalogue;

// The table's rows in their order: the root crops start with an empty stage, the trellis crops
// do not.
void buildCropCatalogue();
// The crop of the key; null for a key the table lacks.
const Crop *findCrop(const Ko::String &key);
