#pragma once
// The voice lines the game asks the sound bank for. Every entry carries a cooldown that no
// request sets, so an asked line shows by the cooldown it was asked with; reading marks it again.
// Lines asked between two reads come in the bank's order.
#include <string>
#include <utility>
#include <vector>

#include "game/base/sound_bank.h"
#include "support/utf8_text.h"

namespace Ko::Test {
class VoiceLines {
 public:
  static constexpr Flt Unasked = -5;
  using Line = std::pair<std::string, Int>;
  ~VoiceLines() { forget(); }

  // The bank as listen() found it: one it defined goes, one it found is freed to play again.
  void forget() {
    if (defined_) soundBank.freeAll();
    else stop();
    defined_ = false;
  }

  // The bank's own lines (defined when it has none), all marked unasked, nothing heard.
  void listen() {
    if (!soundBank.count()) {
      soundBank.defineVoiceLines();
      defined_ = true;
    }
    clear();
  }
  void clear() {
    lines_.clear();
    mark();
  }
  // Every line heard since listen() or clear(), with its cooldown.
  const std::vector<Line> &heard() {
    for (Int i = 0; i < soundBank.count(); ++i)
      if (soundBank[i].cooldown != Unasked) lines_.push_back({Text(soundBank[i].name), Int(soundBank[i].cooldown)});
    mark();
    return lines_;
  }
  // The lines free to play again, as the bank keeps them between games.
  static void stop() {
    for (Int i = 0; i < soundBank.count(); ++i) soundBank[i].cooldown = -1;
  }

 private:
  static void mark() {
    for (Int i = 0; i < soundBank.count(); ++i) soundBank[i].cooldown = Unasked;
  }
  std::vector<Line> lines_;
  bool defined_ = false;
};
}  // namespace Ko::Test
