#pragma once
// A played sandbox game for the save tests: a room built in build mode, furniture bought in
// decorate mode, workers hired from the job market, and the checks taken on a game before a save
// and after its load.
#include <string>
#include <vector>

#include "engine/core/string.h"

namespace Ko {
class File;
}
namespace Play {
class Session;
}

namespace SavesPlay {
// From the real start-up through the menu into a sandbox game in play mode, the clock stopped.
bool StartStoppedSandbox(Play::Session &game);

// In play mode of a running sandbox game: a room of floor tiles (its walls, ceilings and pillars
// follow), two pieces of furniture in it and two hired workers; false, with the reason, when a
// step does not take.
bool BuildPlayedGame(std::string &why);

// What the loaded game must hold again: every line one fact (counts, positions, states, money).
std::vector<std::string> Checks();

// The bytes of a save file after its header (version, name, date and picture); empty when the
// file does not open or its header does not read.
std::string StateBytes(const Ko::String &path);
std::string FileBytes(const Ko::String &path);
void WriteBytes(const Ko::String &path, const std::string &bytes);

// The lines that differ, for a failure's message.
std::string Differences(const std::vector<std::string> &a, const std::vector<std::string> &b);
// Where two byte strings part, for a failure's message.
std::string ByteDifference(const std::string &a, const std::string &b);
}  // namespace SavesPlay
