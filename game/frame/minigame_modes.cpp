#include <cmath>

#include "engine/app/keyboard.h"
#include "engine/core/string.h"
#include "game/frame/modes.h"

using namespace Ko;

void Mode_minigameDarts::update() { Keyboard.eat(27); }

Int Mode_PersuassionMinigame::sectorOf(Flt angle) {
  const Flt Pi = 3.14159265f, Turn = 2 * Pi;
  Flt a = fmodf(angle, Turn);
  if (a < 0) a += Turn;
  if (a > 1.6f * Pi) return 0;
  if (a > 1.2f * Pi) return 4;
  if (a > 0.8f * Pi) return 3;
  if (a > 0.4f * Pi) return 2;
  return 1;
}

Int Mode_PersuassionMinigame::sectorAt() {
  Int sector = sectorOf(angle);
  if (sector != lastSector) {
    if (tickSound) tickSound();
    lastSector = sector;
  }
  return sector;
}

Int Mode_PersuassionMinigame::bandPicture(Flt value) const {
  const Flt r = bandRange;
  if (value > 0.3f * r) return 4;
  if (value > 0.1f * r) return 3;
  if (value > -0.1f * r) return 2;
  if (value > -0.3f * r) return 1;
  return 0;
}

String Mode_PersuassionMinigameCards::multiplierLabel(Flt value) {
  if (value == 0) return String();
  String text(value);  // three decimals
  Bool fraction = false;
  for (Int i = 0; i < text.length(); i++) fraction |= text[i] == u'.';
  if (fraction) {
    Int cut = 0;
    while (cut < text.length() && text[text.length() - 1 - cut] == u'0') cut++;
    if (cut < text.length() && text[text.length() - 1 - cut] == u'.') cut++;
    text.removeLastChars(cut);
  }
  return String(u"x") + text;
}
