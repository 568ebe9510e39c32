// The save's picture: the quick save of the save benches' tavern with the picture taken from the
// last frame of a 1920 x 1080 OpenGL display, against the same save with a picture of zeros and
// no capture. Each iteration runs both, taking turns at going first; "ratio" is the mean of ours
// over theirs (target: at most 1.3). Run with SDL_VIDEODRIVER=offscreen where there is no display.
#include <benchmark/benchmark.h>

#include "engine/core/datetime.h"
#include "engine/core/sync.h"
#include "engine/graphics/display.h"
#include "engine/graphics/image.h"
#include "engine/graphics/render_target.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/io/file.h"
#include "engine/io/filesystem.h"
#include "game/base/save_game.h"
#include "support/alternate.h"
#include "support/gl_display.h"
#include "support/save_tavern.h"

namespace {
using namespace Ko;
constexpr Int kW = 1920, kH = 1080;

// A frame of colour bands and ramps in the back buffer, drawn from a device image once.
Bool DrawFrame() {
  RenderTarget *back = RendererBackBuffer();
  Image pattern;
  if (!back || !pattern.create(kW, kH, 1, R8G8B8A8_SRGB, IMAGE_SOFT, 1) || !pattern.lock(LOCK_WRITE)) return false;
  for (Int y = 0; y < kH; ++y)
    for (Int x = 0; x < kW; ++x) pattern.color(x, y, Color(Byte(x * 255 / kW), Byte(y * 255 / kH), Byte((x ^ y) & 255), 255));
  pattern.unlock();
  if (!pattern.copy(pattern, -1, -1, -1, -1, IMAGE_2D, 1)) return false;
  pattern.drawCopy(*back, true);
  return true;
}

// writeSaveFile with a picture of zeros in place of the captured one.
Bool SaveWithoutPicture(const String &path) {
  File f;
  Bool ok = BeginSafeSave(f, path);
  if (ok) {
    Int version = SaveVersion;
    f.put(&version, 4);
    f.putStr(String(u"QuickSave"));
    DateTime now;
    now.getLocal().save(f);
    Image picture;
    ok = picture.create(SavePictureWidth, SavePictureHeight, 1, R8G8B8A8, IMAGE_SOFT, 1);
    if (ok) picture.clear();
    ok = ok && picture.save(f) && saveGameState(f) && f.ok;
    ok = EndSafeSave(f, path, ok);
  }
  return ok;
}

// The display, the tavern and its folder, made once: the benchmark's function runs more than once.
struct Setting {
  Bool ok = false;
  KoBench::BenchFolder folder;
  Test::SaveRowsFixture rows;
  Setting() {
    if (!KoBench::OpenGlDisplay(kW, kH, RendererInstall)) return;
    D.lock().enter();
    KoBench::FillTavern(rows);
    Image picture;
    ok = DrawFrame() &&
         Renderer.capture(picture, SavePictureWidth, SavePictureHeight, R8G8B8A8, IMAGE_SOFT, 1, false);
    D.lock().leave();
  }
};
Setting &Ready() {
  static Setting setting;
  return setting;
}

void SaveWithPicture(benchmark::State &state) {
  if (!Ready().ok) return state.SkipWithError("no OpenGL display, or no picture of its frame");
  const String plain = saveFolder() + u"plain.sav";
  SyncLocker locker(D.lock());
  KoBench::Alternate(
      state, "no_picture_ms", [] { return saveGame(String()); }, [&] { return SaveWithoutPicture(plain); },
      "the save failed", "the save without a picture failed");
}
BENCHMARK(SaveWithPicture)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
}  // namespace

BENCHMARK_MAIN();
