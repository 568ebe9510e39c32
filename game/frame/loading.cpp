#include "game/base/loading.h"

#include <chrono>
#include <thread>

#include "content/asset_ids.h"
#include "engine/core/exit.h"
#include "engine/core/timer.h"
#include "engine/graphics/display.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/renderer/environment.h"
#include "engine/math/random.h"
#include "engine/world/game_obj.h"
#include "engine/world/world.h"
#include "game/base/game_camera.h"
#include "game/base/game_hooks.h"
#include "game/base/lang_texts.h"
#include "game/base/mode.h"
#include "game/base/path_manager.h"
#include "game/base/save_game.h"
#include "game/frame/starters.h"
#include "game/base/text_keys.h"
#include "game/objects/load_obj.h"
#include "game/gui/game_windows.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

namespace {
constexpr Int LoadingImages = 6;
constexpr Int SpinnerFrames = 12;
constexpr Flt SpinnerRate = 12;  // frames a second

thread_local Bool on_loading_thread = false;

// The lights of the loaded areas.
Game::ObjMap<Game::ObjLightPoint> lightPoints;

// The loading scene's look: the defaults, also what a world without an environment shows.
Environment loadingEnvironment;

const UID &LoadingImageId(Int i) {
  static const UID ids[LoadingImages] = {AssetIds::Image::loading_image0, AssetIds::Image::loading_image1,
                                         AssetIds::Image::loading_image2, AssetIds::Image::loading_image3,
                                         AssetIds::Image::loading_image4, AssetIds::Image::loading_image5};
  return ids[i];
}

Bool GameLoadThread(Thread &) {
  on_loading_thread = true;
  Loading &l = loading;
  l.setNextImage(nextLoadingImage());
  advanceLoadingTip();
  Cam.setSpherical(VecD(80, 0, 140), 0, -PiHalf / 2, 0, 10);
  gameCameraView = Cam;

  Game::World &world = Game::TheWorld;
  world.setMode(0);
  Initializer &starter = currentStarter();
  world.load(starter.worldId);
  world.setObjType(lightPoints, OBJ_TYPE_MAP);
  registerLoadObjType(world);
  world.update(Flt(gameCameraView.at.x), Flt(gameCameraView.at.z));

  starter.run();

  convertPlaceholders();
  tavernState.rebuildOpenPortalList();
  // The loaded game starts running, its speed toggles set as the HUD's play sets them.
  runOnMainThread(GUI_Hud::play);
  pathManager.areaPathsDirty = 1;
  on_loading_thread = false;
  return false;
}
}  // namespace

Bool onLoadingThread() { return on_loading_thread; }

void applyWorldEnvironment() {
  if (!D.created()) return;
  const auto *own = static_cast<const Environment *>(Game::TheWorld.settings.environment.get());
  SyncLocker locker(D.lock());
  (own ? *own : loadingEnvironment).set();
}

void runOnMainThread(void (*step)()) {
  if (!step) return;
  if (on_loading_thread) loading.mainCalls.add(step);
  else step();
}

Image *nextLoadingImage() {
  Int i = loading.imageIndex;
  Int shown;
  if (i >= 0 && i < LoadingImages - 1) {
    loading.imageIndex = i + 1;
    shown = i;
  } else {
    loading.imageIndex = 0;
    shown = LoadingImages - 1;
  }
  return Images.acquireOrExit(LoadingImageId(shown));
}

void advanceLoadingTip() {
  Int t = loading.tipIndex;
  loading.tipIndex = t >= 8 ? 0 : t + 1;
}

String loadingTipText() {
  static const Char *const Tips[8] = {u"gui.loadingTip1"_tk, u"gui.loadingTip2"_tk, u"gui.loadingTip3"_tk,
                                      u"gui.loadingTip4"_tk, u"gui.loadingTip5"_tk, u"gui.loadingTip6"_tk,
                                      u"gui.loadingTip7"_tk, u"gui.loadingTip8"_tk};
  const Int t = loading.tipIndex;
  return langTexts.get(String(Tips[t >= 0 && t <= 7 ? t : 0]), false);
}

void Loading::setNextImage(Image *image) {
  Image *old;
  {
    SyncLocker locker(lock_);
    old = next_;
    next_ = image;
  }
  if (old) Images.releaseRef(old);
}

void Loading::takeNextImage() {
  Image *taken;
  {
    SyncLocker locker(lock_);
    taken = next_;
    next_ = nullptr;
  }
  if (!taken) return;
  image.set(taken);
  Images.releaseRef(taken);
}

Int Loading::spinnerFrame() const {
  // Forth over the frames and back again, without repeating the turning frames.
  Int cycle = 2 * SpinnerFrames - 2;
  Int step = Int(spinnerTime * SpinnerRate) % cycle;
  return step < SpinnerFrames ? step : cycle - step;
}

void startGameLoad() {
  Loading &l = loading;
  l.tipIndex = Random(0, 5);
  l.imageIndex = Random(0, 5);
  Image *first = nextLoadingImage();
  l.image.set(first);
  Images.releaseRef(first);
  {
    CacheRef<TextStyle> style(AssetIds::TextStyle::loading_tip);
    l.tipStyle = *style;
  }
  l.tipStyle.size = Vec2(0.055f, 0.055f);
  advanceLoadingTip();

  fillLoadingModels();
  if (loadingModels.count()) {
    CacheRef<Object> model(loadingModels[Random(0, loadingModels.count() - 1)]);
    l.mesh.set(model->mesh.get());
  }
  if (D.created()) {
    SyncLocker locker(D.lock());
    loadingEnvironment.set();
  }
  Cam.setSpherical(VecD(-0.75, 0.75, 0), Pi, 0, 0, 1.5f);

  l.spinnerImage.set(AssetIds::Image::loading_spinner);
  l.spinnerTime = 0;

  // The mode that ran is left before the load replaces what it may point into; the starter's
  // mode follows when the load is released.
  if (currentMode) {
    currentMode->leave();
    currentMode = nullptr;
  }
  l.startFrame = Time.frame();
  if (!l.thread.start(GameLoadThread, nullptr, 0, false)) Exit(u"Can't create the loading thread");
}

Bool isGameLoading() {
  if (!loading.thread.created()) return false;
  // On fixed frames the load is waited for anyway when it is released.
  if (!loading.fixedFrames) std::this_thread::sleep_for(std::chrono::milliseconds(41));
  return true;
}

void Loading::releaseOnFixedFrames() {
  if (!fixedFrames || !thread.created() || Time.frame() == startFrame) return;
  release();
  releaseFrame = Time.frame();
}

Bool Loading::draw() {
  // On fixed frames the frame that released the load still shows its screen.
  if (!thread.created() && !(fixedFrames && releaseFrame == Time.frame())) return false;
  takeNextImage();
  spinnerTime += Flt(Time.step());
  if (D.created()) {
    Flt w = D.half.x, h = D.half.y;
    if (image) image->drawFullscreen(1, -1);
    if (spinnerImage) {
      Int frame = spinnerFrame();
      Flt u = 1.0f / SpinnerFrames;
      Vec2 c(w - 0.31f, 0.35f - h);
      spinnerImage->drawPart(Rect(c.x - 0.1f, c.y - 0.1f, c.x + 0.1f, c.y + 0.1f), Rect(frame * u, 0, (frame + 1) * u, 1));
    }
    String text = langTexts.get(String(u"gui.loadingTip"_tk), false) + u"\n" + loadingTipText();
    tipStyle.drawWrapped(Rect(w * 0.5f - 1.025f, 0.22f - h, w * 0.5f + 0.325f, 0.42f - h), text(), 1);
  }
  if (!fixedFrames && !thread.active()) release();
  return true;
}

void Loading::release() {
  // Waited for to its end: a stop asked for before it began would skip the load.
  while (thread.active()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  thread.kill();
  mainCalls.update();
  if (D.created()) D.fade(0.5f, false);
  // The loaded world's sky and sun; the day clock moves the sun from here on.
  applyWorldEnvironment();
}

void endGameLoad() {
  loading.image.clear();
  loading.spinnerImage.clear();
  loading.setNextImage(nullptr);
  Game::TheWorld.freeze();
  loading.thread.kill();
  loading.mainCalls.del();
  loading.mesh.clear();
  loading.tipStyle = TextStyle();
}

void shutLoading() {
  endGameLoad();
  lightPoints.map.freeAll();
}
