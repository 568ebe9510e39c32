#include "game/base/states.h"

// MenuState lives with the campaign's screens (menu_states.cpp).
Ko::State ExitState(nullptr, nullptr);
