/*
 * Runs the state in which a game is played, from the start of its load to its shutdown. init
 * starts the load on another thread, and update and draw hand their frames to the loading screen
 * until that load is released. After that, update advances scripts, world, GUI and paths before it
 * handles the global keys, while draw renders the world through renderStage and lays texts, colour
 * effects and GUI over it. The current mode can be null, so each use of it is guarded.
 */
#include "game/base/game_state.h"
#include "game/base/text_keys.h"
#include "game/base/world_overlays.h"

#include "engine/app/keyboard.h"
#include "engine/app/mouse.h"
#include "engine/core/timer.h"
#include "engine/graphics/display.h"
#include "engine/graphics/renderer/camera.h"
#include "engine/graphics/renderer/effects_2d.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/graphics/renderer/water.h"
#include "engine/gui/gui.h"
#include "engine/gui/text_style.h"
#include "engine/math/area_link.h"
#include "engine/sound/music.h"
#include "engine/world/game_obj.h"
#include "engine/world/world.h"
#include "game/editor/editor_windows.h"
#include "game/content/scenario.h"
#include "game/base/game_clock.h"
#include "game/base/game_hooks.h"
#include "game/base/lang_texts.h"
#include "game/base/mode.h"
#include "game/base/modes.h"
#include "game/base/notifications.h"
#include "game/base/settings.h"
#include "game/base/shortcuts.h"
#include "game/base/steam.h"
#include "game/base/tutorial_pointer.h"
#include "game/gui/game_gui.h"
#include "game/script/script_records.h"
#include "game/tavern/room.h"
#include "game/tavern/tavern_state.h"
#include "game/base/loading.h"
#include "game/base/path_manager.h"
#include "game/base/save_game.h"
#include "game/frame/starters.h"
#include "game/frame/world_lists.h"
#include "game/characters/animal.h"
#include "game/characters/character.h"
#include "game/characters/guest.h"
#include "game/objects/door.h"
#include "game/objects/floor_tile.h"
#include "game/objects/game_object.h"
#include "game/objects/tul_particles.h"
#include "game/objects/static_part.h"
#include "game/objects/wall.h"
#include "game/base/sound_bank.h"

using namespace Ko;

namespace {
constexpr Byte KeyEscape = 27, KeyOne = 49, KeyTwo = 50, KeyF7 = 118, KeyF9 = 120, KeyF10 = 121, KeyF12 = 123,
               KeyGrave = 192;

// A game is loading; once it has, its scenario's season music plays.
Bool loadPending = false;

// Each list's elements in turn, each list from its last element to its first.
template <typename... Lists> void DrawEach(void (*draw)(Game::Obj &), Lists &...lists) {
  (WorldLists::each(lists, draw), ...);
}

// The effects that lie below the top of the viewed storey (nothing switches an effect off).
void DrawParticles(void (*draw)(Game::Obj &)) {
  // Storeys are 2 units high: with storey 1 viewed the top is 4, so an effect at 3.9 is drawn and
  // one at 4 is not.
  Flt top = Flt(2 * tavernState.viewedStorey + 2);
  WorldLists::each(effectList, [top, draw](Game::Obj &o) {
    if (o.pos().y < top) draw(o);
  });
}

void DrawPausedBanner() {
  TextStyle style;
  style.align = Vec2(0, 0);
  String text = langTexts.get(String(u"basic.gamePaused"_tk), false);
  style.drawText(0, 0.9f, text());
}

// Each of the three vectors holds what one source channel adds to red, green and blue; the first
// is the share of source red. The matrix is built once, on first use.
const Matrix &SepiaMatrix() {
  static const Matrix m(Matrix3(Vec(0.393f, 0.349f, 0.272f), Vec(0.769f, 0.686f, 0.534f), Vec(0.189f, 0.168f, 0.131f)),
                        Vec(0, 0, 0));
  return m;
}
}  // namespace

namespace GameState {
State state(update, draw, init, shut);

Bool init() {
  Music.play(&screenEffects.gamePlaylist);
  notificationLog.popup.loadImages();
  pathManager.init();
  shortcuts.reset();
  // update returns early during the load, so this request waits and the rebuild starts in the
  // first update that sees the loaded world.
  pathRebuildPending = 1;
  loadPending = true;
  // The load thread marks the path manager's area paths dirty, so the manager is initialised
  // before the thread starts.
  startGameLoad();
  hideWindowByName(u"GUI_SaveLoad");
  return true;
}

Bool update() {
  // Nothing below may run while the load thread is still filling the world. On fixed frames the
  // release happens here, from the frame after the load began; otherwise loading.draw releases the
  // load once its thread has ended.
  if (isGameLoading()) {
    loading.releaseOnFixedFrames();
    return true;
  }
  if (loadPending) {
    loadPending = false;
    scenario.playMusicTheme();
  }
  // Scripts run ahead of the rebuild check, so a request raised while they run is picked up in the
  // same update.
  scriptList.runAll();
  if (pathRebuildPending) {
    pathManager.rebuildInBackground();
    pathRebuildPending = 0;
  }
  if (Keyboard.bp(KeyF7)) quickLoad();
  if (Keyboard.bp(KeyF9)) showDevTemplateWindow();
  if (gameWindow(GameWindowId::GUI_Gambling).created) guiGambling.update();
  if (currentMode) currentMode->update();
  TheWater.advance(Vec2(0.02f, 0.02f));
  Game::TheWorld.update(Flt(Cam.at.x), Flt(Cam.at.z));
  soundBank.tick();
  GUI.update();
  gameGui.update();
  shortcuts.update();
  pathManager.update();
  steamRunCallbacks();

  // Escape opens Options from Play and leads back to Play from other modes. Conversation and the
  // editor are left out, so the key does not change the mode there.
  if (Keyboard.bp(KeyEscape) && currentModeId() != ModeId::Conversation && !inEditor) {
    if (currentModeId() == ModeId::Play) {
      setMode(ModeId::Options);
    } else {
      setMode(ModeId::Play);
      sideMenuBackToPlay();
      showPlayPanels();
    }
  }
  // Unlike Escape, F10 has no exception for conversations or the editor: it opens Options from any
  // other mode and closes it again.
  if (Keyboard.bp(KeyF10)) {
    if (currentModeId() == ModeId::Options) {
      setMode(ModeId::Play);
      showPlayPanels();
    } else {
      setMode(ModeId::Options);
    }
  }
  if (Keyboard.ctrl && Keyboard.bp(KeyOne)) tavernState.wallsVisible ^= 1;
  if (Keyboard.alt && Keyboard.bp(KeyGrave)) showDevScriptWindow();
  if (Keyboard.ctrl && Keyboard.bp(KeyTwo)) {
    hideGui ^= 1;
    Mouse.setVisible(!Mouse.visible);
  }
  return true;
}

// Moves the sepia strength towards its target at a steady rate, by spreading the remaining
// distance over the remaining time. From 0 to 1 with 2 seconds left, a step of 0.5 adds 0.25 and
// leaves 1.5 seconds; the next adds 0.75 / 1.5 * 0.5, again 0.25. Steps are in game time.
void stepScreenEffects() {
  ScreenEffects &s = screenEffects;
  if (s.sepia != s.sepiaTarget) {
    // The fade time runs down with the step, so the strength lands on the target when it ends.
    Flt dt = Flt(Time.gameStep());
    // A tenth of a millisecond left is rounding, not time.
    if (s.sepiaFadeTime <= dt + 1e-4f) {
      // A fade time of zero also ends here, so the target is taken at once and the division below
      // never meets a zero.
      s.sepia = s.sepiaTarget;
      s.sepiaFadeTime = 0;
    } else {
      s.sepia += (s.sepiaTarget - s.sepia) / s.sepiaFadeTime * dt;
      s.sepiaFadeTime -= dt;
    }
  }
  if (s.sepia < 0) s.sepia = 0;
  if (s.sepia > 1) s.sepia = 1;
}

void drawScreenEffects() {
  const ScreenEffects &s = screenEffects;
  if (s.sepia > 0) {
    ColTransFx sepia;
    sepia.matrix = SepiaMatrix();
    sepia.draw(s.sepia);
  }
  if (s.mono > 0) ColTransFx().draw(s.mono);
  if (s.blackWhite > 0) {
    ColTransFx bw;
    // Each output channel becomes 1.5 * (r + g + b) - 1, which pushes colours towards black or
    // white. A grey of 0.2 gives -0.1 and one of 0.5 gives 1.25, both beyond the range from 0 to
    // 1.
    bw.matrix = Matrix(Matrix3(Vec(1.5f, 1.5f, 1.5f), Vec(1.5f, 1.5f, 1.5f), Vec(1.5f, 1.5f, 1.5f)), Vec(-1, -1, -1));
    bw.draw(s.blackWhite);
  }
}

// Decorate and Build show the banner whatever the clock speed is.
Bool pausedBannerShown() {
  Int id = currentModeId();
  return !hideGui && (gameClock.speed == 0 || id == ModeId::Decorate || id == ModeId::Build);
}

void draw() {
  // This check comes first because the load thread may still be filling the lists that renderStage
  // walks.
  if (loading.draw()) return;
  Int id = currentModeId();
  if (id == ModeId::Cutscene) {
    drawCutsceneScreen();
    return;
  }
  // The map mode skips the world and draws only what follows. The renderer calls renderStage back
  // for its stages.
  if (id != ModeId::Map && D.created()) Renderer(renderStage);
  if (Keyboard.bp(KeyF12)) Renderer.screenshot(u"Screenshot/", u"png", false);
  if (!hideGui) {
    drawFloatingTexts();
    drawBubbles();
    drawScreenTexts();
    if (currentMode) currentMode->draw();
    notificationLog.popup.draw();
  }
  // The fade is stepped here and not in update, so it stands still during loading screens and
  // cutscenes, which return earlier. The effects come before the GUI, which therefore keeps its
  // own colours.
  stepScreenEffects();
  drawScreenEffects();
  if (!hideGui) {
    GUI.draw();
    gameGui.draw();
    if (id != 5) drawSideMenuClock();
    drawResourceBar();
    if (currentMode) currentMode->drawGui();
    if (pausedBannerShown()) DrawPausedBanner();
    Tutorial.draw();
  }
}

// Called by the renderer with Renderer.stage telling which pass is running. An object type shows
// up in a pass only if its list is named in that case, so a new type has to be added to each pass
// it needs.
void renderStage() {
  Game::TheWorld.draw();
  Mode *mode = currentMode;
  auto prepare = [](Game::Obj &o) { o.drawPrepare(); };
  auto shadow = [](Game::Obj &o) { o.drawShadow(); };
  switch (Renderer.stage) {
    case RS_PREPARE:
      DrawEach(prepare, Doors, FloorTiles, Walls, Pillars, SpecialItems, Ceilings, GameObjects, Workers, Guests,
               Animals);
      if (mode) mode->drawPrepare();
      break;
    case RS_PALETTE:
      DrawEach([](Game::Obj &o) { o.drawPalette(); }, GameObjects);
      DrawParticles([](Game::Obj &o) { o.drawPalette(); });
      DrawEach([](Game::Obj &o) { o.drawPalette(); }, Animals);
      break;
    case RS_PALETTE1:
      DrawEach([](Game::Obj &o) { o.drawPalette1(); }, GameObjects);
      DrawParticles([](Game::Obj &o) { o.drawPalette1(); });
      DrawEach([](Game::Obj &o) { o.drawPalette1(); }, Animals);
      break;
    case RS_BLEND:
      if (mode) mode->drawBlend();
      DrawEach([](Game::Obj &o) { o.drawBlend(); }, GameObjects, FloorTiles);
      DrawParticles([](Game::Obj &o) { o.drawBlend(); });
      DrawEach([](Game::Obj &o) { o.drawBlend(); }, Animals);
      break;
    case RS_OUTLINE:
      if (mode) mode->drawOutline();
      // A character's outline is its highlight; a game object's is drawn as not selected.
      DrawEach([](Game::Obj &o) { o.drawOutline(); }, Workers, Guests, GameObjects);
      break;
    case RS_SHADOW:
      if (mode) mode->drawShadow();
      DrawEach(shadow, FloorTiles, Walls, Doors, Pillars, SpecialItems, Ceilings, GameObjects, Workers, Guests,
               Animals);
      break;
    case RS_OVERLAY:
      DrawEach([](Game::Obj &o) { o.drawOverlay(); }, FloorTiles);
      drawRoomStainOverlays();
      break;
    default: break;
  }
}

// Stops the path manager first, since it may be rebuilding in the background while the content
// below is taken down. The mode is left while the scripts and the world content still exist.
void shut() {
  pathManager.stop();
  if (currentMode) currentMode->leave();
  scriptList.clear();
  endGameLoad();
  shutBaseContent();
  gameGui.hideAll();
  guiTipPages.reset();
  writeSettings(SettingsFileName);
  Music.play(nullptr);
}
}  // namespace GameState
