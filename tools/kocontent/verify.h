#pragma once
// The check of written archives: each entry's stored bytes against the CRC-32 written with it,
// then every manifest entry of a kind the tool writes, and every engine image, read back by id
// or name through the engine's readers.
#include <string>
#include <vector>

#include "tools/kocontent/content_build.h"

namespace Ko::Tool {
// One line per fault, naming the entry ("Image/Cursor (<id>): ..."); none for whole archives.
std::vector<std::string> VerifyArchives(const Build &b, const std::string &projectPak, const std::string &enginePak);
}  // namespace Ko::Tool
