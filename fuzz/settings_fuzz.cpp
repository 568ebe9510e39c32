// "Settings.txt" from arbitrary bytes: whatever text data it holds is applied with the quality
// levels and the preset and language operations; the values then stay inside their ranges.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/io/text_data.h"
#include "game/frame/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > (1u << 20)) return 0;
  userSettings = UserSettings();
  gameOptions = StartGameOptions();
  Ko::FileText in;
  in.readMem(data, Ko::Int(size));
  Ko::TextData file;
  if (!file.load(in)) return 0;
  applySettings(file);
  applyShadows();
  applyTextures();
  applyAntialiasing();
  applyLights();
  applyOutline();
  applyPreset(userSettings.shadowQuality);
  applyLanguage(userSettings.languageId);
  const GameOptions &o = gameOptions;
  for (const OwnedSetting<Ko::Flt> *v : {&o.volumeGlobal, &o.volumeSounds, &o.volumeMusic, &o.volumeAmbient})
    if (!(v->value >= 0 && v->value <= 1)) __builtin_trap();
  if (!(o.grassRange.value >= 0) && !std::isnan(o.grassRange.value)) __builtin_trap();
  if (userSettings.languageId < 0 || userSettings.languageId > 2) __builtin_trap();
  if (o.shadowMapSize.value < 0 || o.shadowMapSize.value > 4096 || o.edgeSoften.value > 2) __builtin_trap();
  return 0;
}
