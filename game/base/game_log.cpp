/*
 * Prefixes a warning and passes it to the engine's log.
 */
#include "game/base/game_log.h"

#include "engine/core/log.h"

void LogWarning(const Ko::String &text) { Ko::WriteLogLine(Ko::String(u"WARRINING: ") + text); }
