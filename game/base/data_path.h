#pragma once
// Names that outside data (saves, scenarios) give for files of the package set or the data
// folder.
#include "engine/core/string.h"

// A relative name with no ".." part, drive prefix or control character: it cannot leave the
// data folders.
Ko::Bool InsideDataFolder(const Ko::String &path);
