#pragma once
// The named sound bank: the advisor's notifications, the barks, the challenge sound, the lines
// scripts ask for and the cutscenes' narration and music, requested by name with a cooldown.
// A request plays the recording of the settings' language (the default one when the name has
// none of its own), never while the name's cooldown runs or its sound still plays, and at the
// voice's natural pitch when the game runs faster. Main thread only.
#include "engine/core/map.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/uid.h"
#include "engine/sound/sound.h"

struct SoundVariant {
  Ko::String language;  // empty for the default recording, else a settings language ("polish")
  Ko::UID id;
};

struct SoundBankEntry {
  Ko::String name;
  // By language name, letter case ignored; the empty name is the default.
  Ko::Map<Ko::String, SoundVariant> variants{2};
  // Seconds; the sound may start only while this is below 0.
  Ko::Flt cooldown = -1;
  // The last sound the entry started.
  Ko::Sound sound;

  void setDefault(const Ko::UID &id);
  void setVariant(const Ko::String &language, const Ko::UID &id);
};

// Names compare without regard to letter case ("Cutscenes_10a" is "Cutscenes_10A").
class SoundBank : public Ko::Map<Ko::String, SoundBankEntry> {
 public:
  SoundBank() : Map(64) {}

  // Nothing for a name the bank lacks; otherwise the cooldown is set whether or not a sound
  // started.
  void play(Ko::String name, Ko::Flt cooldown);
  // Stops and rewinds; cooldowns stay as they are.
  void stop(Ko::String name);
  void stopAll();
  // Once a frame: the running cooldowns count down in real seconds.
  void tick();
  // After the game speed changed: the sounds keep their natural speed above a factor of 0.5.
  void applyGameSpeed();
  // The game's voice lines, their default and their Polish recordings, from the manifest.
  void defineVoiceLines();
  // A voice notification: played as play() does, only while the player's settings allow them.
  void playVoice(Ko::String name, Ko::Flt cooldown);
};
extern SoundBank soundBank;
