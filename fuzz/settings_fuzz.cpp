// "Settings.txt" from arbitrary bytes: whatever text data it holds is applied with the quality
// levels and the preset and language operations; the values then stay inside their ranges.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/io/text_data.h"
#include "fuzz/fuzz_seeds.h"
#include "game/base/settings.h"

// The file the game writes with its defaults and with every quality changed.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Ko::Fuzz::WriteSeedsWhenAsked([] {
    auto written = [] {
      return Ko::Fuzz::WrittenFile([](const std::string &path) { writeSettings(Ko::String(path.c_str())); });
    };
    Ko::Fuzz::Seeds out = {written()};
    UserSettings &s = userSettings;
    s.shadowQuality = 4;
    s.antialiasQuality = 2;
    s.textureQuality = 3;
    s.lightsQuality = 1;
    s.outlineEnabled = false;
    s.viewRange = 123.25f;
    setLanguageName(u"polish");
    gameOptions.volumeSounds.apply(0.25f);
    gameOptions.grassRange.apply(80);
    out.push_back(written());
    return out;
  });
  return 0;
}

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
