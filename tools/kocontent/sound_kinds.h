#pragma once
// The songs and sounds of the archive: music composed and played by the tunes, clips made by the
// synthesis, each encoded as the engine's Opus sound file. A key whose clip another key shares
// (a cutscene's music in both languages) holds the same bytes, which the archive stores once.
#include <string>

#include "tools/kocontent/content_build.h"

namespace Ko::Tool {
// Every song and sound of the manifest made at once, on a few threads: each clip is made alone
// (a synthesizer of its own, reset for every song), so the bytes do not depend on the threads.
bool MakeSounds(Build &b, std::string &error);
// One entry's file.
bool MakeSoundPayload(const ManifestEntry &e, std::string &payload, std::string &error);
bool WriteSong(Build &b, const ManifestEntry &e, std::string &payload, std::string &error);
bool WriteSound(Build &b, const ManifestEntry &e, std::string &payload, std::string &error);
// The sound reader opens it and reads its first samples.
bool ReadSound(const std::string &payload, std::string &reason);

// The seconds a sound file plays, 0 when the reader refuses it.
double SoundSeconds(const std::string &payload);
// Songs and pieces of music last at least this long.
constexpr double MinSongSeconds = 60;
// Whether a manifest entry holds music that must last a song's length: every Song, and the bards'
// Sounds. A cutscene's music lasts as long as its cutscenes.
bool IsSong(const ManifestEntry &e);
// The key whose bytes an entry's must equal (its own for most).
std::string SharedKey(const ManifestEntry &e);
}  // namespace Ko::Tool
