#pragma once
// The game's own log lines, below every module that reports into the log.
#include "engine/core/string.h"

// One warning line of the game log: "WARRINING: " and the text.
void LogWarning(const Ko::String &text);
