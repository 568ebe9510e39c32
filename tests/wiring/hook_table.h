#pragma once
// The members of every hooks struct as they are now.
#include <string>
#include <vector>

#include "wiring/hook_check.h"

namespace Wiring {
Members AllHooks();
// The structs AllHooks visits, by name.
std::vector<std::string> HookStructs();
}  // namespace Wiring
