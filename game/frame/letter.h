#pragma once
// A letter the tavern received: its text key and two flags.
#include "engine/core/string.h"

struct Letter {
  Ko::String key;
  Ko::Byte flag1 = 0;
  Ko::Byte flag2 = 0;
};
