#pragma once
// What the script interface needs of the game modules around it, declared as narrowly as the
// scripts use it; the modules that own these types extend them.
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "game/base/game_log.h"
#include "game/characters/character.h"
#include "game/objects/tul_object.h"
#include "game/world/location.h"
