#include "engine/app/mouse.h"
#include "engine/core/timer.h"
#include "engine/graphics/color.h"
#include "engine/graphics/display.h"
#include "engine/graphics/renderer/camera.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/graphics/renderer/shader_constants.h"
#include "engine/gui/text_style.h"
#include "engine/core/text.h"
#include "engine/math/matrix.h"
#include "game/frame/game_hooks.h"
#include "game/frame/lang_texts.h"
#include "game/frame/modes.h"
#include "game/frame/settings.h"
#include "game/objects/hold_progress.h"
#include "game/presentation/cutscenes.h"
#include "game/presentation/sound_bank.h"

using namespace Ko;

namespace {
void StopCutsceneSounds() {
  if (currentCutscene) {
    soundBank.stop(currentCutscene->narration);
    soundBank.stop(currentCutscene->music);
  }
  soundBank.stopAll();
}
}  // namespace

void Mode_conversation::applyReplacements(String &text) const {
  for (const Memc<TextReplacement> *list : {&lineReplacements, &replacements})
    for (Int i = list->count() - 1; i >= 0; i--) {
      const TextReplacement &r = (*list)[i];
      if (r.pattern.is()) text = TextReplace(text, r.pattern(), r.replacement(), false, false);
    }
}

void Mode_conversation::enter() {
  if (gameStateHooks.hideAllWindows) gameStateHooks.hideAllWindows();
  // Nothing to talk about: straight back to play.
  if (!conversation) {
    setMode(1);
    if (gameStateHooks.showPlayPanels) gameStateHooks.showPlayPanels();
    return;
  }
  hideGameWindows();
  freezeCharacters();
  modeId = 10;
  fade = 0;
  portrait.clear();
}

// Nothing fills a narration with pictures yet, so one that is entered ends at once.
void Mode_Narration::update() {
  updatePresentation();
  setMode(1);
}

void Mode_Cutscene::enter() {
  freezeCharacters();
  modeId = 22;
  elapsed = 0;
  holdTime = 0;
  lineTime = 0;
  subtitle.free();
  if (currentCutscene) {
    soundBank.play(currentCutscene->narration, 0);
    soundBank.play(currentCutscene->music, 0);
    currentCutscene->duration = currentCutscene->narrationLength() + 2.0f;
  }
  gameOptions.viewFov.apply(1.134464f);
  gameOptions.edgeSoften.apply(0);
  gameOptions.viewRange.apply(500);
  Camera().setSpherical(VecD(0, 0, 0), 3.1415927f, 0, 0, 25.0f).set();
  if (overlayId.valid())
    overlayImage.set(overlayId);
  else
    overlayImage.clear();
}

void Mode_Cutscene::leave() {
  StopCutsceneSounds();
  gameOptions.viewFov.apply(0.7853982f);
  gameOptions.edgeSoften.apply(2);
}

Bool Mode_Cutscene::holdToSkip(Flt dt, Bool held) {
  if (!held) {
    holdTime = 0;
    return false;
  }
  holdTime += dt;
  return holdTime > 1.0f;
}

void Mode_Cutscene::finish() {
  StopCutsceneSounds();
  // A queued key the catalogue lacks is passed over.
  while (queue.count()) {
    String key = queue[0];
    queue.remove(0, true);
    if (Cutscene *next = cutscenes.find(key)) {
      currentCutscene = next;
      setMode(22);
      return;
    }
  }
  setMode(1);
}

void Mode_Cutscene::update() {
  Flt dt = Flt(Time.gameStep());
  elapsed += dt;
  // The picture shifts with the mouse.
  Camera().setFromAt(VecD(Mouse.position.x, Mouse.position.y, 3.0), Vec(0, 0, -1)).set();
  Bool skip = holdToSkip(dt, Mouse.b(MOUSE_LEFT));
  // Nothing times a cutscene that never started; Esc still returns to play.
  if (!currentCutscene) return;
  if (skip || elapsed > currentCutscene->duration) {
    finish();
    return;
  }
  // The latest line that has started, and the gap to its neighbour.
  const Memc<CutsceneSubtitle> *lines = currentCutscene->subtitles.find(userSettings.languageName);
  if (!lines) return;
  const CutsceneSubtitle *shown = nullptr;
  Flt next = 0;
  for (const CutsceneSubtitle &line : *lines) {
    if (line.start < elapsed && (!shown || line.start > shown->start)) shown = &line;
  }
  if (!shown) return;
  for (const CutsceneSubtitle &line : *lines)
    if (line.start > shown->start && (next == 0 || line.start < next)) next = line.start;
  lineTime = next > 0 ? next - shown->start : 120.0f;
  subtitle = langTexts.get(shown->textKey + String(u"."), false);
}

void drawCutsceneScreen() {
  if (!D.created()) return;
  D.clear(Color(0, 0, 0, 255));
  SetMatrix(Matrix(1.0f));
  if (currentCutscene) Renderer(Cutscene::drawLayers);
  Flt w = D.screenSize.x / 2, h = D.screenSize.y / 2;
  if (modeCutscene.overlayImage) modeCutscene.overlayImage->drawFullscreen(3, -1);
  if (modeCutscene.holdTime > 0) {
    CacheRef<Image> step(holdProgressPicture(modeCutscene.holdTime));
    Vec2 c(w - 0.1f, 0.06f - h);
    step->draw(Color(0, 0, 0, 255), Color(0, 0, 0, 0), Rect(c.x - 0.0375f, c.y - 0.0375f, c.x + 0.0375f, c.y + 0.0375f));
  }
  TextStyle style;
  style.drawText(w - 0.55f, 0.06f - h, langTexts.get(String(u"gui.holdMouseAlert"), false)());
  if (modeCutscene.subtitle.is()) {
    TextStyle centred;
    centred.align = Vec2(0, 0);
    centred.drawText(0, 0.1f - h, modeCutscene.subtitle());
  }
}
