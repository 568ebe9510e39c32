#pragma once
// The nine pictures of a hold-to-act control, from empty to full.
#include "engine/core/types.h"
#include "engine/core/uid.h"

// The step for a fraction 0..1 of the hold: int(fraction x 8.99), kept within 0..8.
Ko::Int holdProgressStep(Ko::Flt fraction);
const Ko::UID &holdProgressPicture(Ko::Flt fraction);
