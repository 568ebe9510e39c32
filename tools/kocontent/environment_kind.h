#pragma once
// The Environment kind: every entry holds the engine's default environment, with the sun's image
// its description names (`sun=<Image key>`).
#include <string>

#include "tools/kocontent/content_build.h"

namespace Ko::Tool {
bool WriteEnvironment(Build &b, const ManifestEntry &e, std::string &payload, std::string &error);
bool ReadEnvironment(const std::string &payload, std::string &reason);
}  // namespace Ko::Tool
